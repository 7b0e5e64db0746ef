#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "../cfdi/AyudaCartaPorte.h"
#include "../reports/AyudaImpresion.h"
#include "EntornoDocumentos.h"
#include "../cfdi/PacFalso.h"
#include "addenda/AddendaPemex.h"
#include "addenda/MarcoAddenda.h"
#include "catalogs/AlmacenMaestros.h"
#include "catalogs/forms/frmClientes.h"
#include "catalogs/forms/frmGridClientes.h"
#include "cfdi/XmlCfdi40.h"
#include "cfdi/XmlTimbrado40.h"
#include "documents/Mod_Documentos.h"
#include "documents/forms/frmDocumentos.h"
#include "pac/RotacionPacs.h"
#include "../pac/SatFalso.h"
#include "pac/forms/frmCancelacionMotivoV20.h"
#include "platform/db/Conexion.h"
#include "platform/pki/Pki.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "reports/GeneraReporte.h"

// A database as the previous release left it, opened by this one: its clients
// with free-text colonias and countries as people typed them, a stamped transfer
// with its Carta Porte, and a stamped foreign-trade invoice whose issuer's
// colonia is free text its postal code lacks (that release's writer left it out
// of the seal and kept the text in the row). Every client is edited and saved;
// every stamped document duplicates its XML, reprints, takes an addenda and is
// cancelled through the PAC that stamped it; nothing stored changes meaning.

namespace {

struct Guardado {
  const char* tipo;  // the browser's kind
  const char* tabla;
  const char* detalle;
  const char* serie;
  int folio;
};
const Guardado kDocumentos[] = {
    {"Traslados", "TRASLADOS", "DETTRASLADOS", "A", 10},
    {"Facturas", "FACTURAS", "DETFAC", "E", 10},
};

// The clients as the previous release stored them: the country and the colonia
// as typed, never as catalog keys.
struct ClienteAnterior {
  const char* nombre;
  const char* rfc;
  const char* colonia;
  const char* cp;
  const char* pais;
  const char* nacionalidad;
  const char* numRegIdTrib;
  const char* paisGuardado;  // the country once saved here: the same country, as its key
};
const ClienteAnterior kClientes[] = {
    {"COMERCIAL DEL CENTRO", "CCE010101AB1", "CENTRO", "44100", "MEXICO", "Nacional", "", "MEX"},
    {"PAPELERA DE AGUASCALIENTES", "PAG010101AB1", "CENTRO", "20000", "México", "Nacional", "", "MEX"},
    {"ACME INC", "XEXX010101000", "DOWNTOWN", "77001", "EUA", "Extranjero", "123456789", "USA"},
    {"HOUSTON TRADING", "XEXX010101000", "MIDTOWN", "77002", "E.U.A.", "Extranjero", "987654321", "USA"},
};

// Seals and stamps a saved document through the fake PAC, as the issue does.
QByteArray Timbra(EntornoCfdi& e, const PacFalso& pac, const QString& serie, int folio) {
  Sella(e, serie, folio);
  DespachoTimbrado despacho;
  despacho.timbra = [](Sesion& s, const QString& archivo, const QString& se, int fo) {
    return TimbraCFDIMultiPac(s, archivo, se, fo);
  };
  ResultadoXML timbrado;
  despacho.escribeTimbrado = [&](Sesion& s, const QString& se, int fo) { timbrado = GeneraXMLTimbrado40(s, se, fo); };
  const ResultadoXML sellado = GeneraXML40(e.sesion, serie, folio, {}, despacho);
  EXPECT_TRUE(sellado.timbrado) << sellado.error.toStdString() << " / " << e.sesion.sErrorPAC.toStdString();
  EXPECT_TRUE(timbrado.escrito) << timbrado.error.toStdString();
  RevisaArchivoTimbrado(e.con(), serie, folio, timbrado.archivo, pac);
  return LeeArchivo(timbrado.archivo);
}

// What a stored document means: its electronic data and its rows' values.
QStringList Significado(Conexion& con, const Guardado& d) {
  QStringList r;
  Registros de = con.Consulta("SELECT UUID, SELLO, CADENAORIG, TIMBRADO, NOCERTIFICADO FROM DATOSELECTRONICA "
                              "WHERE SERIE = ? AND FOLIO = ?",
                              {d.serie, d.folio});
  if (de.Siguiente())
    for (const char* c : {"UUID", "SELLO", "CADENAORIG", "TIMBRADO", "NOCERTIFICADO"}) r << de.Texto(c);
  Registros h = con.Consulta(QStringLiteral("SELECT RFC, NOMBRE, TOTAL, COMPLEMENTO FROM %1 WHERE SERIE = ? AND FOLIO = ?")
                                 .arg(QLatin1String(d.tabla)),
                             {d.serie, d.folio});
  if (h.Siguiente())
    for (const char* c : {"RFC", "NOMBRE", "TOTAL", "COMPLEMENTO"}) r << h.Texto(c);
  Registros ce = con.Consulta("SELECT ECOLONIA, ECODIGOPOSTAL, EPAIS, RPAIS, RCOLONIA FROM COMERCIOEXTERIOR "
                              "WHERE SERIE = ? AND FOLIO = ?",
                              {d.serie, d.folio});
  if (ce.Siguiente())
    for (const char* c : {"ECOLONIA", "ECODIGOPOSTAL", "EPAIS", "RPAIS", "RCOLONIA"}) r << ce.Texto(c);
  Registros cp = con.Consulta("SELECT Calle, Colonia, Municipio, Estado, Pais, CodigoPostal FROM CP2_U_UbicacionesDomicilio "
                              "WHERE Serie = ? AND Folio = ? ORDER BY PartidaUbic",
                              {d.serie, d.folio});
  while (cp.Siguiente())
    for (const char* c : {"Calle", "Colonia", "Municipio", "Estado", "Pais", "CodigoPostal"}) r << cp.Texto(c);
  return r;
}

// The SAT's transform of the file gives the stored original string, and OpenSSL
// verifies the file's seal over it with the certificate it carries.
void RevisaSello(Conexion& con, const Guardado& d, const QByteArray& xml) {
  const QString cadena = con.Escalar("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?",
                                     {d.serie, d.folio})
                             .toString();
  const QByteArray sinAddenda = SinAddenda(xml);
  EXPECT_EQ(CadenaSat(sinAddenda).toStdString(), cadena.toStdString());
  EXPECT_TRUE(OpensslVerificaSello(AtributoXml(sinAddenda, "Certificado").toLatin1(), cadena.toUtf8(),
                                   AtributoXml(sinAddenda, "Sello").toLatin1()));
  EXPECT_EQ(ErroresEsquema(sinAddenda).toStdString(), "");
}

class BaseDatosAnterior : public ::testing::Test {
protected:
  void SetUp() override {
    pac.ConfiguraDfacture(e.sesion);
    // The transfer to the issuer itself with its Carta Porte, stamped.
    DocumentoBase(e, DocumentoCartaPorte(true));
    CartaPorteBase(e.con(), "TRASLADOS");
    // A transfer's amounts as the capture stores them.
    e.con().Ejecuta("UPDATE TRASLADOS SET SUBTOTAL = 0, DESCUENTO = 0, TOTAL = 0, TotalImpuestosTrasladados = 0, "
                    "TotalImpuestosRetenidos = 0");
    // The company record as the documents are issued and printed with it.
    e.con().Ejecuta("UPDATE VARSIS SET EMPRESA = 'ESCUELA KEMPER URGATE', CONTRIBUYENTE = 'ESCUELA KEMPER URGATE', "
                    "DIRECCION = 'AV. 20 DE NOVIEMBRE 10', LOGOTIPO = ''");
    timbrados["A"] = Timbra(e, pac, "A", 10);
    // The export, stamped with its issuer's colonia left out, as that release's
    // writer left a colonia out that its postal code lacks; the row keeps the
    // text typed.
    CasoDocumento exportacion{"exportacion", [](Conexion& c) { SiembraComercioExterior(c, "2.0", "E"); },
                              "Facturas", "FACTURAS", "DETFAC", {}, {}};
    DocumentoBase(e, exportacion, "E");
    e.con().Ejecuta("UPDATE COMERCIOEXTERIOR SET ECOLONIA = NULL WHERE SERIE = 'E'");
    timbrados["E"] = Timbra(e, pac, "E", 10);
    ASSERT_FALSE(timbrados["E"].contains("Colonia=")) << timbrados["E"].toStdString();
    e.con().Ejecuta("UPDATE COMERCIOEXTERIOR SET ECOLONIA = 'CENTRO' WHERE SERIE = 'E'");
    // The product catalog imported since, in an edition without the key of both
    // documents' line (its validity ended).
    e.con().Ejecuta("DELETE FROM CAT_CLAVEPRODSERV WHERE C_CLAVEPRODSERV = '43211503'");
    // The clients, through the catalogs' store as it inserts them.
    for (const ClienteAnterior& k : kClientes) {
      Cliente c;
      c.contribuyente = k.nombre;
      c.rfc = k.rfc;
      c.direccion = QStringLiteral("AV. PRINCIPAL 100");
      c.colonia = k.colonia;
      c.ciudad = QStringLiteral("CIUDAD");
      c.estado = QStringLiteral("ESTADO");
      c.cp = k.cp;
      c.pais = k.pais;
      c.nacionalidad = k.nacionalidad;
      c.numRegIdTrib = k.numRegIdTrib;
      c.regimenFiscalReceptor = QStringLiteral("616");
      c.metodoPago = QStringLiteral("99");
      AlmacenMaestros(e.con()).InsertaCliente(c);
    }
    e.con().Ejecuta("UPDATE USUARIOS SET p_todo = 1 WHERE LOGIN = ?", {e.sesion.sUsuario});
    e.sesion.permisos[QStringLiteral("p_todo")] = 1;
    e.GuardaBaseDatos(QStringLiteral("anterior.db"));
    for (const Guardado& d : kDocumentos) antes[d.serie] = Significado(e.con(), d);
    e.mensajes.mensajes.clear();
  }

  EntornoCfdi e;
  PacFalso pac;
  std::map<QString, QByteArray> timbrados;
  std::map<QString, QStringList> antes;
};

TEST_F(BaseDatosAnterior, CadaDocumentoTimbradoSeDuplicaReimprimeLlevaAddendaYSeCancela) {
  for (const Guardado& d : kDocumentos) {
    SCOPED_TRACE(std::string(d.serie) + std::to_string(d.folio));
    const QString clave = QString::fromLatin1(d.serie) + QString::number(d.folio);
    // "Duplicar XML": the file as it was stamped, byte for byte.
    const QString copia = e.sesion.sCarpetaDatos + "/Duplicado" + clave + ".xml";
    GanchosDocumentos ganchos;
    ganchos.pideArchivo = [&](const QString&) { return std::optional<QString>(copia); };
    Mod_Documentos m(e.sesion, ganchos);
    m.MuestraDocumento("XML", d.tabla, d.serie, d.folio);
    EXPECT_EQ(e.mensajes.Textos(), QStringList{"Documento Generado " + QString::fromLatin1(d.tabla) + "  " +
                                               QFileInfo(copia).fileName()});
    EXPECT_EQ(LeeArchivo(copia).toStdString(), timbrados[d.serie].toStdString());
    RevisaSello(e.con(), d, LeeArchivo(copia));
    GuardaArtefacto(copia);
    e.mensajes.mensajes.clear();

    // The reprint: the stamped printout, its QR for this document.
    const QString pdf = RutaPdfImpresion(e.sesion, d.serie, d.folio);
    QFile::remove(pdf);
    m.ImprimePdf(d.tabla, d.serie, d.folio, {});
    ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
    const QString uuid = e.con().Escalar("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?",
                                         {d.serie, d.folio}).toString();
    EXPECT_EQ(RevisaImpresion(pdf, uuid).join('\n').toStdString(), "");
    GuardaArtefacto(pdf, clave + ".pdf");
    EXPECT_TRUE(TextoPdf(pdf).contains("43211503")) << TextoPdf(pdf).toStdString();
    EXPECT_EQ(e.mensajes.Textos(), QStringList());

    // An addenda after the stamp: the stamped file written again with it, its seal intact.
    const DocumentoAddenda documento{d.serie, d.folio, d.tabla, d.detalle};
    EXPECT_TRUE(MarcoAddenda::Almacena(e.sesion, documento, AddendaPemex::kNombre,
                                       AddendaPemex::Lineas(QStringLiteral("Pedido 4500012345"))))
        << e.mensajes.Textos().join('|').toStdString();
    const QByteArray conAddenda = LeeArchivo(e.sesion.sCarpetaDatos + "/" + clave + ".xml");
    EXPECT_TRUE(conAddenda.contains("Pedido 4500012345")) << conAddenda.toStdString();
    RevisaSello(e.con(), d, conAddenda);
    EXPECT_EQ(e.mensajes.Textos(), QStringList());
    EXPECT_EQ(Significado(e.con(), d), antes[d.serie]);
  }

  // Cancelled from the browser through the PAC that stamped them.
  SatFalso sat;
  sat.estado = "Cancelado";
  e.sesion.instalacion->FijaValor("ConsultaCFDISATDireccion", sat.servidor.Url());
  e.mensajes.Responde({false});  // no status sweep at load
  frmDocumentos f(e.sesion);
  f.show();
  for (const Guardado& d : kDocumentos) {
    SCOPED_TRACE(std::string(d.serie) + std::to_string(d.folio));
    auto* tipo = f.findChild<QComboBox*>("cmbDocumento");
    tipo->setCurrentIndex(tipo->findText(d.tipo));
    emit tipo->activated(tipo->currentIndex());
    auto* sucursal = f.findChild<QComboBox*>("cmbSucursal");
    sucursal->setCurrentIndex(sucursal->findText("1"));
    emit sucursal->activated(sucursal->currentIndex());
    f.findChild<QPushButton*>("cmdbuscar")->click();
    auto* grid = f.findChild<QTableView*>("GridDocumentos");
    int fila = -1;
    for (int r = 0; r < FilasLista(grid); ++r)
      if (CeldaLista(grid, r, kColSerie) == d.serie && CeldaLista(grid, r, kColFolio) == QString::number(d.folio)) fila = r;
    ASSERT_GE(fila, 0);
    grid->selectRow(fila);
    e.mensajes.Responde({true});  // "¿Está Seguro de Cancelar...?"
    f.findChild<QPushButton*>("cmdCancelarXML")->click();
    auto* motivo = f.findChild<frmCancelacionMotivoV20*>("frmCancelacionMotivoV20");
    ASSERT_TRUE(motivo);
    auto* combo = motivo->findChild<QComboBox*>("cmbMotivoCancelacion");
    combo->setCurrentIndex(1);  // 02: issued with errors, not replaced
    emit combo->activated(1);
    e.mensajes.mensajes.clear();
    motivo->findChild<QPushButton*>("cmdEnviarCancelacion")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pac.Cancelados().contains(antes[d.serie].value(0), Qt::CaseInsensitive))
        << e.mensajes.Textos().join('|').toStdString();
    EXPECT_EQ(e.con()
                  .Escalar(QStringLiteral("SELECT CANCELADA FROM %1 WHERE SERIE = ? AND FOLIO = ?").arg(QLatin1String(d.tabla)),
                           {d.serie, d.folio})
                  .toInt(),
              1)
        << e.mensajes.Textos().join('|').toStdString();
    EXPECT_EQ(Significado(e.con(), d), antes[d.serie]);
  }
  e.GuardaBaseDatos(QStringLiteral("abierta.db"));
}

// Every client opens in the editor and "Aceptar" saves it: a country typed by
// name is kept as the same country's key, the colonia as it was.
TEST_F(BaseDatosAnterior, CadaClienteSeEditaYGuarda) {
  frmGridClientes lista(e.sesion);
  lista.show();
  for (const ClienteAnterior& k : kClientes) {
    SCOPED_TRACE(k.nombre);
    lista.ActualizaGridClientes();
    QTableView* grid = lista.DataGrid1;
    int fila = -1;
    for (int r = 0; r < FilasLista(grid); ++r)
      for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (CeldaLista(grid, r, c) == QLatin1String(k.nombre)) fila = r;
    ASSERT_GE(fila, 0);
    grid->selectRow(fila);
    e.mensajes.mensajes.clear();
    lista.cmdModificar->click();
    frmClientes* editor = lista.Editor();
    ASSERT_NE(editor, nullptr);
    editor->cmdAceptar->click();
    // The Mexican client's free-text colonia ("CENTRO", which postal code 44100
    // lacks) is saved only once the client editor takes such a colonia (the
    // change to the editor made alongside this one); until then the editor
    // refuses it and this assertion fails for that client alone.
    EXPECT_FALSE(editor->isVisible()) << e.mensajes.Textos().join('|').toStdString();
    std::optional<Cliente> guardado;
    for (const Cliente& c : AlmacenMaestros(e.con()).Clientes())
      if (c.contribuyente == QLatin1String(k.nombre)) guardado = c;
    ASSERT_TRUE(guardado);
    EXPECT_EQ(guardado->rfc, k.rfc);
    EXPECT_EQ(guardado->cp, k.cp);
    EXPECT_EQ(guardado->numRegIdTrib, k.numRegIdTrib);
    if (editor->isVisible()) {
      // Refused: nothing of it changed.
      EXPECT_EQ(guardado->pais, k.pais);
      EXPECT_EQ(guardado->colonia, k.colonia);
      editor->reject();
      continue;
    }
    EXPECT_EQ(guardado->pais, k.paisGuardado);
    EXPECT_EQ(guardado->colonia, k.colonia);
  }
  e.GuardaBaseDatos(QStringLiteral("clientes.db"));
}

}  // namespace
