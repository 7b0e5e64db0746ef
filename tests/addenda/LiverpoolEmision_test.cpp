// The Liverpool detallista from "Guardar" on the form to the stamped invoice:
// parked under the user's capture key, moved by the invoice's save, sealed with
// the document and stamped by the fake PAC.
#include "common/RecorridoTab.h"
#include "platform/ui/EntradasPersona.h"
#include "capture/EmisionPrueba.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include "addenda/forms/frmAddendaLiverpool.h"
#include "capture/emision/ComandosEmision.h"
#include "cfdi/CadenaOriginal40.h"
#include "cfdi/DocumentoCfdi.h"
#include "cfdi/PacFalso.h"
#include "common/TecladoPrueba.h"
#include "pac/RotacionPacs.h"
#include "platform/sesion/Sesion.h"
#include "shell/forms/UtileriasControles.h"

namespace {

class LiverpoolEmision : public EntornoEmision {
protected:
  qint64 Parqueadas(const QString& quien) {
    return e.con().Escalar("SELECT COUNT(*) FROM TEMP_ADDENDA WHERE SERIE = 'TEMPO' AND QUIEN = ?", {quien}).toLongLong();
  }
  // "Guardar" on the form over the capture's invoice, as `quien`; with
  // `tecleada`, the order's date typed whole over the day of the date shown, as
  // a person types it, instead of set.
  bool Guarda(const QString& quien, qint32 folioTemp, const QString& orden, qint32* folio = nullptr,
              bool tecleada = false) {
    const QString usuario = e.sesion.sUsuario;
    e.sesion.sUsuario = quien;
    frmAddendaLiverpool f(e.sesion);
    f.FolioTemp = folioTemp;
    f.tomaFolio = [] { return 7; };
    f.documento = [this] {
      const CapturaDocumento c = Captura();
      AddendaLiverpool::Documento d;
      d.cmbDocumento = c.Texto("cmbDocumento");
      d.txtImporteLetra = c.Texto("txtImporteLetra");
      d.tdbSubtotal = c.Valor("tdbSubtotal");
      for (const LineaPartida& l : c.partidas)
        d.lineas.push_back({l.articulo, l.descripcion, l.unidad, l.cantidad, l.precio, l.importe});
      return d;
    };
    bool guardado = false;
    f.guardado = [&](qint32 fo, const AddendaLiverpool::Captura&) {
      guardado = true;
      if (folio) *folio = fo;
    };
    f.cmbfac->setCurrentText("ORIGINAL");
    f.TxtOrden->setText(orden);
    if (tecleada) {
      FechasComoSeTeclean(f, e.sesion.mensajes);
      f.DTFecRef->setDate(QDate(2026, 12, 30));
      ActivaVentana(f);
      if (HasFatalFailure()) return false;
      ClicEnFecha(*f.DTFecRef, "3");
      QTest::keyClicks(f.DTFecRef, QStringLiteral("05/03/2024"));
      QTest::keyClick(f.DTFecRef, Qt::Key_Tab);
      EXPECT_EQ(f.DTFecRef->text(), "05/03/2024");
      EXPECT_EQ(QApplication::focusWidget(), f.CMBTOKEN);
    } else {
      f.DTFecRef->setDate(QDate(2024, 3, 5));
    }
    f.TxtglnVendedor->setText("123");
    f.Text1->setText("PROV-9");
    f.CMBTOKEN->setCurrentIndex(4);
    f.TXTTOKEN->setText("77");
    f.TxtContraRecibo->setText("CR-5");
    f.TxtCtoCompras->setText("Compras");
    f.cmbgenerado->setCurrentIndex(0);
    f.CmbTDes->setCurrentIndex(0);
    f.CmbDescCGlobal->setCurrentIndex(17);
    f.cmdGuardar_Click();
    e.sesion.sUsuario = usuario;
    return guardado;
  }
  PacFalso pac;
};

}  // namespace

TEST_F(LiverpoolEmision, DelFormularioAlCfdiTimbrado) {
  pac.ConfiguraDfacture(e.sesion);
  ganchos.timbra = [](Sesion& s, const QString& a, const QString& se, int fo) { return TimbraCFDIMultiPac(s, a, se, fo); };
  ganchos.imprime = [](Sesion&, const PeticionImpresion&) {};
  TemporalesDe("ADMIN");
  // Another workstation's user parks its own lines under the same number.
  ASSERT_TRUE(Guarda("OTRO", 0, "999"));
  qint32 folioTemp = 0;
  ASSERT_TRUE(Guarda("ADMIN", 0, "1"));
  // A second "Guardar" replaces the first, under the folio drawn then; its
  // order's date typed.
  ASSERT_TRUE(Guarda("ADMIN", 7, "4500 & 12", &folioTemp, true));
  EXPECT_EQ(folioTemp, 7);
  EXPECT_EQ(Parqueadas("ADMIN"), 47 + 24);
  EXPECT_EQ(Parqueadas("OTRO"), 47 + 24);

  CapturaDocumento c = Captura();
  c.textos["txtTitulo"] = "LIVERPOOL";
  c.folioTempAddLiverpool = folioTemp;
  EstadoCampos estado;
  const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
  ASSERT_TRUE(r.emitido) << e.mensajes.Textos().join(" / ").toStdString();
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM ADDENDA WHERE SERIE = 'A' AND FOLIO = 1 AND NOMBREADDENDA = 'LIVERPOOL'").toInt(),
            71);
  EXPECT_EQ(Parqueadas("ADMIN"), 0);
  EXPECT_EQ(Parqueadas("OTRO"), 47 + 24);

  // The stamped file: valid against cfdv40.xsd, the TFD schema and detallista.xsd,
  // its SAT string the stored one, its seal and stamp verified.
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  GuardaArtefacto(archivo, "liverpool.xml");
  const QByteArray xml = LeeArchivo(archivo);
  EXPECT_TRUE(xml.contains("<detallista:detallista")) << "sin detallista";
  EXPECT_FALSE(xml.contains("<cfdi:Addenda"));
  const QString cadena =
      e.con().Escalar("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1").toString();
  EXPECT_TRUE(cadena.contains("|AMC8.1|4500 & 12|2024-03-05|7504000107903|0000000000123|PROV-9|100.00|QD|0.00|"))
      << cadena.toStdString();

  // Rebuilt in a new session, on its own connection, without the invoice form.
  auto con = e.bd().Abre();
  Sesion otra;
  otra.oConexion = con.get();
  otra.mensajes = &e.mensajes;
  otra.instalacion = e.sesion.instalacion;
  otra.sCarpetaDatos = e.sesion.sCarpetaDatos;
  QString error;
  const auto d = CargaDocumentoCfdi(otra, "A", 1, &error);
  ASSERT_TRUE(d) << error.toStdString();
  EXPECT_EQ(CadenaOriginal40(*d), cadena);
}

// "Guardar" refuses a capture without status and a transfer, and parks nothing.
TEST_F(LiverpoolEmision, SinEstatusOTrasladoNoParquea) {
  for (const char* documento : {"Factura", "Traslado"}) {
    frmAddendaLiverpool f(e.sesion);
    f.tomaFolio = [] { return 7; };
    f.documento = [&] {
      AddendaLiverpool::Documento d;
      d.cmbDocumento = documento;
      return d;
    };
    bool guardado = false;
    f.guardado = [&](qint32, const AddendaLiverpool::Captura&) { guardado = true; };
    if (QString(documento) == "Traslado") f.cmbfac->setCurrentText("COPY");
    e.mensajes.mensajes.clear();
    f.cmdGuardar_Click();
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << documento;
    EXPECT_EQ(e.mensajes.mensajes[0].titulo, "Validando Controles");
    EXPECT_FALSE(guardado);
    EXPECT_EQ(Parqueadas("ADMIN"), 0);
  }
}

// Tab follows the screen in the Liverpool form: its boxes top to bottom, each
// date box left by Tab as any box, "Guardar" and "Salir" last.
TEST_F(LiverpoolEmision, TabSigueLaPantalla) {
  EntradasPersona::FechasComoSeTeclean();  // as the program runs
  frmAddendaLiverpool f(e.sesion);
  f.show();
  RevisaQueSigueLaPantalla(f, RecorridoTab(f),
                           {"cmbfac", "TxtOrden", "DTFecRef", "CMBTOKEN", "TXTTOKEN", "TxtContraRecibo", "DTPCRecibo",
                            "cmdGuardar"},
                           {"cmdGuardar", "cmdCancelar"});
}
