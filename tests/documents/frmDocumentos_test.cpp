#include <gtest/gtest.h>

#include "cfdi/ReglasPac.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include "EntornoDocumentos.h"
#include "cfdi/AyudaCfdi33.h"
#include "cfdi/CadenaOriginal33.h"
#include "cfdi/PacFalso.h"
#include "cfdi/Sello.h"
#include "cfdi/XmlCfdi33.h"
#include "documents/TiposDocumento.h"
#include "documents/forms/frmDocumentos.h"
#include "platform/db/Conexion.h"
#include "common/RecorridoTab.h"
#include "platform/ui/EntradasPersona.h"

namespace {

class FormaDocumentos : public ::testing::Test {
protected:
  void SetUp() override {
    SiembraDocumentos(e);
    e.con().Ejecuta("UPDATE USUARIOS SET p_todo = 1 WHERE LOGIN = ?", {e.sesion.sUsuario});
  }
  static void Elige(QComboBox* c, const QString& texto) {
    c->setCurrentIndex(c->findText(texto));
    ASSERT_GE(c->currentIndex(), 0) << texto.toStdString();
  }
  static QStringList Entradas(QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
  }
  void Captura(QWidget& w, const QString& nombre) {
    const QString png = CarpetaTemporal() + u'/' + nombre;
    w.grab().save(png);
    GuardaArtefacto(png, nombre);
  }
  EntornoCfdi e;
};

TEST_F(FormaDocumentos, CargaTipoSucursalYBusqueda) {
  e.mensajes.Responde({false});
  frmDocumentos f(e.sesion);
  f.show();
  // The load: the count of stamped documents of every kind and branch, and the
  // offer to query the document left in cancellation.
  EXPECT_EQ(f.lblTotalDocumentos->text(), "TOTAL DE DOCUMENTOS TIMBRADOS: 9");
  ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_TRUE(e.mensajes.preguntas[0].texto.startsWith("Tiene Documentos con Estatus"));
  EXPECT_EQ(Entradas(f.cmbSucursal), (QStringList{"1", "2"}));
  EXPECT_EQ(f.dtpfecha->date(), e.con().Ahora().date());

  // A kind before a branch: the branch message, no lists.
  Elige(f.cmbDocumento, "Facturas");
  f.cmbDocumento_Click();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Seleccione una Sucursal para realizar la búsqueda del Documento Fiscal."});
  EXPECT_EQ(f.txtRFC->count(), 0);
  Elige(f.cmbSucursal, "1");
  f.cmbSucursal_Click();
  EXPECT_EQ(Entradas(f.txtRFC), (QStringList{"CNO010101AA1", "OHA030303CC3", "PSU020202BB2"}));
  EXPECT_EQ(Entradas(f.txtNombreCliente), (QStringList{"COMERCIAL DEL NORTE", "O'HARA Y ASOCIADOS", "PAPELERA DEL SUR"}));
  QStringList series = Entradas(f.txtSerie);
  series.sort();
  EXPECT_EQ(series, (QStringList{" ", "A", "B"}));
  EXPECT_EQ(f.sTablaDocumento, "FACTURAS");

  f.cmdbuscar->click();
  EXPECT_EQ(FilasLista(f.GridDocumentos), 7);
  EXPECT_EQ(f.lblTitulo->text(), "FACTURAS");
  EXPECT_EQ(CeldaLista(f.GridDocumentos, 1, kColStatus), "Timbrada");
  EXPECT_EQ(f.GridDocumentos->model()->headerData(kColSerieReferencia, Qt::Horizontal).toString(), "Serie Referencia");
  EXPECT_TRUE(f.GridDocumentos->isColumnHidden(kColUUID));
  EXPECT_TRUE(f.cmdbuscar->isEnabled());
  f.GridDocumentos->selectRow(1);
  Captura(f, "frmDocumentos.png");

  // Withholding documents disable "Estatus SAT"; any other kind enables it again.
  Elige(f.cmbDocumento, "Retenciones");
  f.cmbDocumento_Click();
  EXPECT_FALSE(f.cmdStatusXML->isEnabled());
  f.cmdbuscar->click();
  EXPECT_EQ(FilasLista(f.GridDocumentos), 1);
  EXPECT_EQ(CeldaLista(f.GridDocumentos, 0, kColTotal), "0");
  Elige(f.cmbDocumento, "Facturas");
  f.cmbDocumento_Click();
  EXPECT_TRUE(f.cmdStatusXML->isEnabled());
}

// "Buscar" right after the form opens: the first kind is chosen, and so is the
// branch of a company with one; what is missing is told in one message.
// Tab follows the screen in the documents browser: the search boxes row by row,
// the grid, then the commands under it, "Salir" last.
TEST_F(FormaDocumentos, TabSigueLaPantalla) {
  EntradasPersona::FechasComoSeTeclean();  // as the program runs
  e.mensajes.Responde({false});
  frmDocumentos f(e.sesion);
  f.show();
  RevisaQueSigueLaPantalla(f, RecorridoTab(f),
                           {"cmbDocumento", "cmbSucursal", "txtRFC", "txtNombreCliente", "txtSerie", "TDBFolio",
                            "CHKFECHA", "dtpfecha", "dtpfechafin", "cmdbuscar", "GridDocumentos", "cmdCancelarXML",
                            "cmdStatusXML", "cmdDuplicadoXML", "cmdVisualizarPDF", "cmdEnviarDocto", "cmdSalir"},
                           {"cmdSalir"});
}

TEST_F(FormaDocumentos, BuscarConLaUnicaSucursalYElPrimerTipo) {
  const struct {
    const char* nombre;
    bool unaSucursal;
    bool sinTipo;  // the user clears the kind
    QStringList mensajes;
    int filas;
  } casos[] = {
      {"dos_sucursales", false, false, {"Seleccione una Sucursal para realizar la búsqueda del Documento Fiscal."}, 0},
      {"dos_sucursales_sin_tipo", false, true,
       {"Seleccione una Sucursal y un Tipo de Documento para realizar la búsqueda del Documento Fiscal."}, 0},
      {"una_sucursal", true, false, {}, 7},  // last: it removes the second branch
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.unaSucursal) e.con().Ejecuta("DELETE FROM SUCURSALES WHERE SUCURSAL <> '1'");
    e.mensajes.Responde({false});
    frmDocumentos f(e.sesion);
    f.show();
    e.mensajes.mensajes.clear();
    EXPECT_EQ(f.cmbDocumento->currentText(), TiposDocumento().front().texto);
    EXPECT_EQ(f.cmbSucursal->currentText(), c.unaSucursal ? QStringLiteral("1") : QString());
    if (c.sinTipo) f.cmbDocumento->setCurrentIndex(-1);
    f.cmdbuscar->click();
    EXPECT_EQ(e.mensajes.Textos(), c.mensajes);
    int filas = 0;  // rows with a document (an empty grid holds one blank row)
    for (int r = 0; r < FilasLista(f.GridDocumentos); ++r)
      filas += !CeldaLista(f.GridDocumentos, r, kColStatus).isEmpty();
    EXPECT_EQ(filas, c.filas);
  }
}

// A long result: every document is a row of the list in the query's order, past
// the rows the column widths are measured on; the shown columns fit their titles
// and the first rows' values; a command takes the cells of the row chosen, the
// last one too.
TEST_F(FormaDocumentos, ListaLargaCompletaYLegible) {
  constexpr int kSerieC = 260;
  // Far past the rows the widths are measured on, the widest status.
  constexpr int kEnProceso = 258;
  {
    Transaccion t(e.con());
    for (int folio = 1; folio <= kSerieC; ++folio) {
      const bool cancelada = folio % 7 == 0;
      Fila(e.con(), "FACTURAS",
           {{"SUCURSAL", "1"}, {"SERIE", "C"}, {"FOLIO", folio}, {"CANCELADA", cancelada ? 1 : 0},
            {"FECHA", F("2026-04-30T23:59:59")}, {"NOMBRE", QStringLiteral("DISTRIBUIDORA REGIONAL DE MATERIALES %1").arg(folio)},
            {"RFC", "DRM050505EE5"}, {"CORREO", folio % 2 ? "compras@example.com" : ""}, {"TOTAL", D("2320.50")}});
      Fila(e.con(), "DATOSELECTRONICA",
           {{"SERIE", "C"}, {"FOLIO", folio},
            {"UUID", QStringLiteral("22222222-3333-4444-8555-%1").arg(folio, 12, 10, QChar('0'))},
            {"CODIGOCANCELACION", folio == kEnProceso ? "211" : ""}});
    }
    t.Confirma();
  }
  e.mensajes.Responde({false, false});
  frmDocumentos f(e.sesion);
  f.resize(1366, 700);
  f.show();
  Elige(f.cmbSucursal, "1");
  f.cmbSucursal_Click();
  Elige(f.cmbDocumento, "Facturas");
  f.cmbDocumento_Click();
  f.cmdbuscar->click();
  QApplication::processEvents();
  Captura(f, "frmDocumentosLista.png");

  // The seeded documents of series "", A and B, then every one of series C by folio.
  const int previas = 7;
  ASSERT_EQ(FilasLista(f.GridDocumentos), previas + kSerieC);
  for (int folio = 1; folio <= kSerieC; ++folio) {
    const int r = previas + folio - 1;
    ASSERT_EQ(CeldaLista(f.GridDocumentos, r, kColSerie) + CeldaLista(f.GridDocumentos, r, kColFolio),
              QStringLiteral("C%1").arg(folio));
    EXPECT_EQ(CeldaLista(f.GridDocumentos, r, kColStatus),
              folio % 7 == 0 ? "Cancelada" : folio == kEnProceso ? "En Proceso De Cancelación" : "Timbrada")
        << folio;
    EXPECT_EQ(CeldaLista(f.GridDocumentos, r, kColFecha), "2026-04-30") << folio;
    EXPECT_EQ(CeldaLista(f.GridDocumentos, r, kColTotal), "2320.5") << folio;
  }
  const QFontMetrics letra(f.GridDocumentos->font());
  for (int c = 0; c < kColumnasDocumentos; ++c) {
    if (f.GridDocumentos->isColumnHidden(c)) continue;
    const QString titulo = f.GridDocumentos->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_GE(f.GridDocumentos->columnWidth(c), letra.horizontalAdvance(titulo)) << titulo.toStdString();
    // What the view's own delegate asks for the first rows.
    EXPECT_GE(f.GridDocumentos->columnWidth(c), static_cast<QAbstractItemView*>(f.GridDocumentos)->sizeHintForColumn(c))
        << titulo.toStdString();
    for (int r = 0; r < 100; ++r)
      EXPECT_GT(f.GridDocumentos->columnWidth(c), letra.horizontalAdvance(CeldaLista(f.GridDocumentos, r, c)))
          << titulo.toStdString() << ' ' << r;
  }

  EXPECT_GT(f.GridDocumentos->columnWidth(kColStatus),
            letra.horizontalAdvance(CeldaLista(f.GridDocumentos, previas + kEnProceso - 1, kColStatus)));

  e.mensajes.preguntas.clear();
  f.GridDocumentos->selectRow(previas + kSerieC - 1);
  f.cmdCancelarXML->click();
  ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_TRUE(e.mensajes.preguntas[0].texto.endsWith(
      QStringLiteral("Seguro de Cancelar el Documento con Serie C y Folio %1 de Facturas ?").arg(kSerieC)))
      << e.mensajes.preguntas[0].texto.toStdString();
}

TEST_F(FormaDocumentos, SinDocumentosLosComandosNoHacenNada) {
  e.mensajes.Responde({false});
  frmDocumentos f(e.sesion);
  QStringList llamadas;
  f.servicios.muestraDocumento = [&](Sesion&, const QString& modo, const QString&, const QString&, int) {
    llamadas << modo;
  };
  // Before any search.
  for (QPushButton* b : {f.cmdCancelarXML, f.cmdStatusXML, f.cmdDuplicadoXML, f.cmdVisualizarPDF, f.cmdEnviarDocto})
    b->click();
  Elige(f.cmbSucursal, "1");
  f.cmbSucursal_Click();
  Elige(f.cmbDocumento, "Nota de Crédito");
  f.cmbDocumento_Click();
  e.mensajes.mensajes.clear();
  f.cmdbuscar->click();
  EXPECT_EQ(f.lblTitulo->text(), "No se encontró Información del Documento de Nota de Crédito");
  EXPECT_EQ(FilasLista(f.GridDocumentos), 1);
  EXPECT_TRUE(f.EsGridVacio());
  for (QPushButton* b : {f.cmdCancelarXML, f.cmdStatusXML, f.cmdDuplicadoXML, f.cmdVisualizarPDF, f.cmdEnviarDocto})
    b->click();
  EXPECT_TRUE(llamadas.isEmpty());
  EXPECT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join('|').toStdString();

  // A chosen row goes to its command.
  Elige(f.cmbDocumento, "Facturas");
  f.cmbDocumento_Click();
  f.cmdbuscar->click();
  f.GridDocumentos->selectRow(0);
  f.cmdVisualizarPDF->click();
  EXPECT_EQ(llamadas, QStringList{"PDF"});
}

TEST_F(FormaDocumentos, CajasDeClienteCompletanYSeLlenan) {
  e.mensajes.Responde({false});
  frmDocumentos f(e.sesion);
  f.show();
  // Without a kind (the first one is chosen at the start; the user cleared it)
  // the boxes refuse.
  f.cmbDocumento->setCurrentIndex(-1);
  f.txtRFC->setFocus();
  QTest::keyClick(f.txtRFC->lineEdit(), Qt::Key_P);
  ASSERT_FALSE(e.mensajes.mensajes.empty());
  EXPECT_EQ(e.mensajes.mensajes.back().texto, "El campo Documento es requerido");
  EXPECT_EQ(e.mensajes.mensajes.back().titulo, "YOQ (Validando  el campo Documento)");

  Elige(f.cmbSucursal, "1");
  f.cmbSucursal_Click();
  Elige(f.cmbDocumento, "Facturas");
  f.cmbDocumento_Click();
  f.txtRFC->setEditText(QString());
  f.txtRFC->lineEdit()->setFocus();
  QTest::keyClicks(f.txtRFC->lineEdit(), "ps");
  EXPECT_EQ(f.txtRFC->currentText(), "PSU020202BB2");
  EXPECT_EQ(f.txtRFC->lineEdit()->selectedText(), "U020202BB2");
  // Backspace skips the next completion.
  QTest::keyClick(f.txtRFC->lineEdit(), Qt::Key_Backspace);
  EXPECT_EQ(f.txtRFC->currentText(), "PS");
  QTest::keyClick(f.txtRFC->lineEdit(), Qt::Key_Return);
  // Emptying the RFC box empties the name box.
  f.txtNombreCliente->setEditText("X");
  f.txtRFC->lineEdit()->selectAll();
  QTest::keyClick(f.txtRFC->lineEdit(), Qt::Key_Delete);
  EXPECT_EQ(f.txtNombreCliente->currentText(), "");

  // Picking a name fills the RFC box with its RFC.
  f.txtNombreCliente->setEditText("PAPELERA DEL SUR");
  f.LlenarCampos_txtNombreCliente(f.txtNombreCliente);
  EXPECT_EQ(f.txtRFC->currentText(), "PSU020202BB2");
  // The name box completes inline too.
  f.txtNombreCliente->setEditText(QString());
  f.txtNombreCliente->lineEdit()->setFocus();
  QTest::keyClicks(f.txtNombreCliente->lineEdit(), "com");
  EXPECT_EQ(f.txtNombreCliente->currentText(), "COMERCIAL DEL NORTE");
}

class DuplicarXml33 : public ::testing::TestWithParam<const char*> {};

// A stamped 3.3 invoice, plain or with each complement its 3.3 writer shares with
// 4.0, duplicated from the browser as a user does it: branch, kind, search, its
// row, "Duplicar XML" and the file chosen in the save dialog. The copy is the
// issued stamped file; it validates against cfdv33.xsd and its complement's
// schema, the SAT 3.3 transform gives the stored original string and OpenSSL
// verifies its seal.
TEST_P(DuplicarXml33, DesdeElNavegador) {
  // A stored 3.3 document was stamped before the SAT stopped taking 3.3.
  const PacAntesDeAbril2023 epoca;
  const QString nombre = QString::fromLatin1(GetParam());
  const auto& casos = Casos33();
  const auto caso = std::find_if(casos.begin(), casos.end(), [&](const Caso33& c) { return nombre == c.nombre; });
  ASSERT_NE(caso, casos.end());
  EntornoCfdi e;
  PacFalso pac;
  pac.ConfiguraDfacture(e.sesion);
  DocumentoBase33(e, *caso);
  e.con().Ejecuta("UPDATE FACTURAS SET CANCELADA = 0, VERSIONCFDI = NULL");
  e.con().Ejecuta("UPDATE USUARIOS SET p_todo = 1 WHERE LOGIN = ?", {e.sesion.sUsuario});
  ASSERT_TRUE(GeneraCadenaOriginal33(e.sesion, "A", 10)) << e.mensajes.Textos().join('\n').toStdString();
  GeneraSello(e.sesion, "A", 10);
  const ResultadoXML emitido = GeneraXML33(e.sesion, "A", 10);
  ASSERT_TRUE(emitido.escrito && emitido.timbrado) << emitido.error.toStdString();

  frmDocumentos f(e.sesion);
  f.show();
  for (const auto& [combo, texto] : {std::pair{f.cmbSucursal, "1"}, std::pair{f.cmbDocumento, "Facturas"}}) {
    combo->setCurrentIndex(combo->findText(QString::fromUtf8(texto)));
    ASSERT_GE(combo->currentIndex(), 0) << texto;
  }
  f.cmbSucursal_Click();
  f.cmbDocumento_Click();
  f.cmdbuscar->click();
  ASSERT_EQ(FilasLista(f.GridDocumentos), 1);
  EXPECT_EQ(CeldaLista(f.GridDocumentos, 0, kColStatus), "Timbrada");
  f.GridDocumentos->selectRow(0);
  const QString destino = CarpetaTemporal() + QStringLiteral("/copia-") + nombre + QStringLiteral(".xml");
  QFile::remove(destino);
  QStringList sugeridos;
  f.ganchos.pideArchivo = [&](const QString& sugerido) -> std::optional<QString> {
    sugeridos << sugerido;
    return destino;
  };
  e.mensajes.mensajes.clear();
  f.cmdDuplicadoXML->click();
  const QString png = CarpetaTemporal() + QStringLiteral("/frmDocumentos-") + nombre + QStringLiteral(".png");
  f.grab().save(png);
  GuardaArtefacto(png, QStringLiteral("frmDocumentos.png"));
  e.GuardaBaseDatos(QStringLiteral("KESTRALIM.db"));
  EXPECT_EQ(sugeridos, QStringList{"DuplicadoA10.XML"});
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Documento Generado FACTURAS  " + QFileInfo(destino).fileName()});
  const QByteArray xml = LeeArchivo(destino);
  GuardaArtefacto(destino, QStringLiteral("Duplicado33-") + nombre + QStringLiteral(".xml"));
  EXPECT_EQ(xml, LeeArchivo(emitido.archivo));
  RevisaArchivoTimbrado(e.con(), "A", 10, destino, pac, true);
  const QString guardada =
      e.con().Escalar("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?", {"A", 10}).toString();
  EXPECT_TRUE(OpensslVerificaSello(AtributoXml(xml, "Certificado").toLatin1(), guardada.toUtf8(),
                                   AtributoXml(xml, "Sello").toLatin1()));
  // The complement is in the copy, not lost on the way.
  const QByteArray elemento = nombre == QLatin1String("iedu")                ? "<iedu:instEducativas"
                              : nombre == QLatin1String("comercio_exterior") ? "<cce11:ComercioExterior"
                              : nombre == QLatin1String("notarios")          ? "<notariospublicos:NotariosPublicos"
                              : nombre == QLatin1String("construccion")      ? "<servicioparcial:parcialesconstruccion"
                                                                             : "<vehiculousado:VehiculoUsado";
  EXPECT_EQ(xml.count(elemento), 1) << elemento.constData();
}

INSTANTIATE_TEST_SUITE_P(Complementos, DuplicarXml33,
                         ::testing::Values("iedu", "comercio_exterior", "notarios", "construccion", "vehiculo_usado"),
                         [](const auto& i) { return std::string(i.param); });

}  // namespace
