#pragma once
// The invoice form over the test database, with its lines and issue commands
// wired, and the helpers its tests type with.
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <functional>
#include <memory>

#include "capture/CapturaCartaPorte.h"
#include "capture/EmisionPrueba.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteMercancia.h"
#include "capture/emision/forms/EmisionFacturar.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/frmFacturar.h"
#include "capture/partidas/forms/PartidasFacturar.h"
#include "capture/partidas/forms/frmDetFactura.h"
#include "catalogs/CatalogosPrueba.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "capture/partidas/forms/CajaNumerica.h"
#include "cfdi/PacFalso.h"
#include "platform/sesion/Sesion.h"

// Chooses an item of a combo as the user does (the item's click).
inline void EligeConClic(QComboBox* c, const QString& texto) {
  const int i = c->findText(texto);
  ASSERT_GE(i, 0) << texto.toStdString();
  c->setCurrentIndex(i);
  emit c->activated(i);
}

inline void Elige(QComboBox* c, const QString& texto) {
  const int i = c->findText(texto);
  if (i >= 0) c->setCurrentIndex(i);
  else c->setEditText(texto);
}


// The text of a PDF as pdftotext reads it, every run of blanks as one blank.
inline QString TextoDelPdf(const QString& pdf) {
  QProcess texto;
  texto.start("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(texto.waitForFinished(30000));
  return QString::fromUtf8(texto.readAllStandardOutput()).simplified();
}

// The invoice form with its lines and the issue commands wired, over the test
// database; stamping always succeeds.
class EmisionFacturarPrueba : public EntornoEmision {
protected:
  void SetUp() override {
    e.sesion.sRFCEmisor = "EKU9003173C9";
    ASSERT_NO_FATAL_FAILURE(AbreForma());
    emision->ganchos.timbra = [](Sesion& s, const QString&, const QString&, int) { return s.bTimbrado = true; };
  }

  // The invoice form as a user opens it on the test database.
  void AbreForma() {
    forma = std::make_unique<frmFacturar>(e.sesion);
    forma->Form_Load();
    partidas = forma->partidas;
    emision = forma->emision;
    ASSERT_TRUE(partidas && emision);
  }

  // Issues through the fake PAC, with the stamped file written and no printout.
  void EmiteConPacFalso(PacFalso& pac) {
    pac.ConfiguraDfacture(e.sesion);
    emision->ganchos.timbra = nullptr;
    emision->ganchos.escribeTimbrado = nullptr;
    emision->ganchos.imprime = [](Sesion&, const PeticionImpresion&) {};
  }

  // Types the fixture's invoice into the form, its line into the line buffer and
  // its tax into the user's scratch rows.
  void Captura(const QString& rfc) {
    CapturaEncabezado(rfc);
    const CapturaDocumento c = EntornoEmision::Captura();
    TemporalesDe("ADMIN");
    partidas->Captura().oPartidas = c.partidas;
    partidas->Captura().FolioTempImpuestos = 7;
    partidas->Captura().FolioTempAduanas = 7;
    partidas->partidaImpuesto = 1;
    partidas->PintaPartidas();
  }

  // The header of the fixture's invoice typed into the form, on a branch and one
  // of its series (the branch brings its regime and place of issue).
  void CapturaEncabezado(const QString& rfc, const QString& sucursal = QStringLiteral("1"),
                         const QString& serie = QStringLiteral("A"), const QString& documento = QStringLiteral("Factura")) {
    const CapturaDocumento c = EntornoEmision::Captura();
    Elige(forma->cmbDocumento, documento);
    forma->cmbDocumento_Click();
    Elige(forma->cmbSucursal, sucursal);
    forma->cmbSucursal_Click();
    Elige(forma->txtSerie, serie);
    for (const char* control :
         {"txtTipoDeComprobante", "txtMetodoPago", "txtFormaPago", "txtUsoCFDI", "txtExportacion", "txtMoneda",
          "txtRegimenFiscalReceptor", "txtNombreCliente", "txtCodigoPostal", "txtDireccion", "txtColonia"}) {
      QWidget* w = forma->findChild<QWidget*>(control);
      ASSERT_TRUE(w) << control;
      if (auto* combo = qobject_cast<QComboBox*>(w)) Elige(combo, c.Texto(control));
      else qobject_cast<QLineEdit*>(w)->setText(c.Texto(control));
    }
    Elige(forma->txtRFC, rfc);
    for (auto i = c.valores.begin(); i != c.valores.end(); ++i)
      if (auto* caja = forma->findChild<CajaNumero*>(i.key())) caja->setValor(i.value());
  }

  // The header of a transfer of one's own goods on series TR: the issuer receives
  // it, without effects, in no currency.
  void CapturaTrasladoPropio() {
    // The company's fiscal postal code: the receiver's of a transfer with Carta Porte.
    e.con().Ejecuta("UPDATE VARSIS SET CP = '86000'");
    CapturaEncabezado("EKU9003173C9", "1", "TR", "Traslado");
    Elige(forma->txtTipoDeComprobante, "T - Traslado");
    Elige(forma->txtUsoCFDI, "S01 - Sin efectos fiscales.");
    Elige(forma->txtMoneda, "XXX - Los códigos asignados para las transacciones en que intervenga ninguna moneda");
    SeleccionaItemPorClaveODescripcion(*forma->txtRegimenFiscalReceptor, QStringLiteral("601"));
    Elige(forma->txtNombreCliente, QStringLiteral("ESCUELA KEMPER URGATE"));
  }

  // One line with IVA 16% (or exempt) through the line-item dialog, as a user adds it.
  void AgregaLinea(const QString& descripcion, const char* cantidad, const char* precio, const char* unidad = "E48",
                   bool exento = false, const char* clave = "01010101") {
    forma->cmdAgregar->click();
    frmDetFactura* d = partidas->Dialogo();
    ASSERT_NE(d, nullptr);
    d->txtDescripcion->setPlainText(descripcion);
    d->tdbCantidad->FijaValor(Decimal::De(QString::fromLatin1(cantidad)));
    d->tdbPrecio->FijaValor(Decimal::De(QString::fromLatin1(precio)));
    d->txtClaveProdServ->setText(QString::fromLatin1(clave));
    d->txtClaveUnidad->setText(QString::fromLatin1(unidad));
    EligeConClic(d->txtTipoImpuesto, "Traslado");
    d->txtImpuesto->setEditText("IVA");
    d->txtTipoFactor->setEditText(exento ? "Exento" : "Tasa");
    if (!exento) EligeConClic(d->txtTasaOCuota, "0.160000");
    d->cmdAgregaImpuesto->click();
    d->cmdAceptar->click();
    d->close();
  }

  // One line without taxes (ObjetoImp 01) through the line-item dialog.
  void AgregaLineaSinImpuestos(const QString& articulo, const char* cantidad, const char* precio,
                               const char* clave = "01010101") {
    forma->cmdAgregar->click();
    frmDetFactura* d = partidas->Dialogo();
    ASSERT_NE(d, nullptr);
    d->txtArticulo->setText(articulo);
    d->txtDescripcion->setPlainText(articulo);
    d->tdbCantidad->FijaValor(Decimal::De(QString::fromLatin1(cantidad)));
    d->tdbPrecio->FijaValor(Decimal::De(QString::fromLatin1(precio)));
    d->txtClaveProdServ->setText(QString::fromLatin1(clave));
    d->txtClaveUnidad->setText("H87");
    SeleccionaItemPorClaveODescripcion(*d->txtObjetoImp, QStringLiteral("01"));
    d->cmdAceptar->click();
    d->close();
  }

  // The header typed for a document stamped through the rotation below, on a
  // branch whose own invoice series is "B" ("A" is an invoice series of its own).
  void CapturaParaTimbrar(PacFalso& pac) {
    TimbraConPacFalso(pac);
    e.con().Ejecuta("UPDATE SUCURSALES SET SERIEFACTURA = 'B' WHERE SUCURSAL = '1'");
    CapturaEncabezado("MCI7306249Y1");
    e.mensajes.mensajes.clear();
  }

  // "Generar Documento" refused before the folio: one box naming the SAT's rule `codigo` and `detalle`, nothing
  // of the invoice stored and nothing sent to the PAC.
  void GeneraYRechaza(PacFalso& pac, const char* codigo, const char* detalle) {
    e.mensajes.mensajes.clear();
    QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << e.mensajes.Textos().join("|").toStdString();
    const QString caja = e.mensajes.Textos().front();
    EXPECT_TRUE(caja.contains(QStringLiteral("• %1: ").arg(QLatin1String(codigo)))) << caja.toStdString();
    EXPECT_TRUE(caja.contains(QString::fromUtf8(detalle))) << caja.toStdString();
    for (const char* tabla : {"FACTURAS", "DETFAC", "IMPUESTOS", "DATOSELECTRONICA"})
      EXPECT_EQ(Cuenta(QString::fromLatin1(tabla)), 0) << tabla;
    EXPECT_TRUE(pac.Timbres().empty());
  }

  // "Generar Documento" pressed as a user does: invoice `folio` of series A issued,
  // its stamped file checked as the PAC stamped it and kept as `artefacto`; its bytes.
  QByteArray GeneraYRevisa(PacFalso& pac, int folio, const QString& artefacto) {
    e.mensajes.mensajes.clear();
    QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
    EXPECT_TRUE(e.mensajes.Textos().contains(QStringLiteral("Factura %1 GENERADA EXITOSAMENTE").arg(folio)))
        << e.mensajes.Textos().join("|").toStdString();
    const QString archivo = e.sesion.sCarpetaDatos + QStringLiteral("/A%1.xml").arg(folio);
    RevisaArchivoTimbrado(e.con(), "A", folio, archivo, pac);
    GuardaArtefacto(archivo, artefacto);
    return LeeArchivo(archivo);
  }

  // The form of a complement opened from the invoice's complement list.
  template <typename F>
  F* AbreComplemento(const char* nombre) {
    forma->chkComplemento->click();
    EligeConClic(forma->txtComplementos, nombre);
    return forma->findChild<F*>();
  }

  // Stamping through the real PAC rotation: the first PAC is down, the second (a
  // fake on 127.0.0.1) stamps; the stamped file and the PDF are written.
  void TimbraConPacFalso(PacFalso& pac) {
    pac.ConfiguraDfacture(e.sesion);
    PacFalso::FijaRotacion(e.sesion, {"PRODIGIA", "DFACTURE"});
    PacFalso::ProdigiaCaido(e.sesion);
    emision->ganchos.timbra = nullptr;
    emision->ganchos.escribeTimbrado = nullptr;
    emision->ganchos.imprime = nullptr;
    for (const char* catalogo : {"CAT_TASAOCUOTA", "CAT_TIPOFACTOR"})
      if (e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM ") + catalogo).toInt() == 0)
        CargaCatalogo(e.con(), catalogo);
  }

  // An income invoice with Carta Porte 3.1 by road captured through the forms
  // (`ajusta` completes each goods row), issued through the fake PAC, and its
  // stamped file and printout checked.
  // `encabezado`, when given, fills the complement's header before the capture.
  void EmiteFacturaConCartaPorte(PacFalso& pac,
                                 const std::function<void(frmComplementoCartaPorteMercancia&, int)>& ajusta = {},
                                 const std::function<void(frmComplementoCartaPorte&)>& encabezado = {});

  std::unique_ptr<frmFacturar> forma;
  PartidasFacturar* partidas = nullptr;
  EmisionFacturar* emision = nullptr;
};
