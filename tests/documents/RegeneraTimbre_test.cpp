#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <chrono>
#include <cstdarg>
#include <future>
#include <thread>
#include <cstdio>
#include <libxml/xmlschemas.h>

#include "cfdi/AyudaCfdi.h"
#include "cfdi/AyudaCfdi32.h"
#include "cfdi/Sello.h"
#include "cfdi/TimbreSat.h"
#include "documents/RegeneraTimbre.h"
#include "documents/forms/frmRegeneradorCBB.h"
#include "pac/AjustesPac.h"

namespace {

// A real document's seal (the stamped fixture's), as SelloCFD of every stamp here.
QString Sello() {
  QFile f(DatoPrueba(QStringLiteral("pac/cfdi40-real.xml")));
  return f.open(QIODevice::ReadOnly) ? AtributoXml(f.readAll(), "Sello") : QString();
}
const QString kUuid = QStringLiteral("6128396F-C09B-4EC6-8699-43C5F7E3B230");

// Stamps of a document's seal as a PAC returns them, signed with the SAT test key.
TimbreSat Sat11(const QString& uuid, const QString& selloCFD) {
  return TimbreSat::De(selloCFD, QStringLiteral("1.1"), uuid, QStringLiteral("2026-03-02T10:11:12"));
}
TimbreSat Sat10(const QString& uuid, const QString& selloCFD) {
  return TimbreSat::De(selloCFD, QStringLiteral("1.0"), uuid, QStringLiteral("2012-01-01T00:10:00"));
}
QString Timbre11(const QString& uuid, const QString& selloCFD) { return Sat11(uuid, selloCFD).Elemento(); }
QString Timbre10(const QString& uuid, const QString& selloCFD) { return Sat10(uuid, selloCFD).Elemento(); }
// The number of the SAT test certificate whose key signs those stamps.
const QString kNumeroSat = QStringLiteral("30001000000500003416");

// What zbarimg reads from the stored image.
QString LeeQR(const QByteArray& imagen, const QString& nombre) {
  const QString archivo = CarpetaTemporal() + "/" + nombre;
  QFile f(archivo);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(imagen);
  f.close();
  GuardaArtefacto(archivo, nombre);
  return LeeQrConZbar({archivo});
}

// Errors of the stamp text against the SAT's TimbreFiscalDigital.xsd (1.0); "" when valid.
void AnotaError(void* destino, const char* formato, ...) {
  va_list args;
  va_start(args, formato);
  char buf[1024];
  vsnprintf(buf, sizeof buf, formato, args);
  va_end(args);
  *static_cast<QString*>(destino) += QString::fromUtf8(buf);
}
QString ErroresTimbre10(const QString& timbre) {
  const QByteArray xsd = QFile::encodeName(
      DatoPrueba("withholding/sat/sitio_internet/cfd/TimbreFiscalDigital/TimbreFiscalDigital.xsd"));
  xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(xsd.constData());
  xmlSchemaPtr esquema = xmlSchemaParse(pc);
  xmlSchemaFreeParserCtxt(pc);
  if (!esquema) return QStringLiteral("no se pudo leer el esquema");
  const QByteArray b = timbre.toUtf8();
  xmlDocPtr doc = xmlReadMemory(b.constData(), int(b.size()), "timbre.xml", nullptr, 0);
  QString errores;
  if (!doc) {
    errores = QStringLiteral("no es XML");
  } else {
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(esquema);
    xmlSchemaSetValidErrors(vc, AnotaError, AnotaError, &errores);
    if (xmlSchemaValidateDoc(vc, doc) != 0 && errores.isEmpty()) errores = QStringLiteral("no valido");
    xmlSchemaFreeValidCtxt(vc);
    xmlFreeDoc(doc);
  }
  xmlSchemaFree(esquema);
  return errores;
}

// Branch 1: invoice series A, charge-note series C, withholding series R; branch
// 2 names series A as its payment series (not looked at for branch 1).
class RegeneraTimbreTest : public ::testing::Test {
protected:
  void SetUp() override {
    Fila(e.con(), "VARSIS", {{"RFC", "EKU9003173C9"}});
    Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "1"}, {"SERIEFACTURA", "A"}, {"SERIENOTACARGO", "C"}, {"SERIERET", "R"}});
    Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "2"}, {"SERIEPAGO", "A"}});
  }
  void Documento(const char* tabla, const QString& serie, int folio, const char* total, const QVariant& uuid = {}) {
    if (QString::fromLatin1(tabla) == "RETENCIONES")
      Fila(e.con(), tabla, {{"SERIE", serie}, {"FOLIO", folio}, {"RFCRECEP", "XAXX010101000"}});
    else
      Fila(e.con(), tabla,
           {{"SUCURSAL", "1"}, {"SERIE", serie}, {"FOLIO", folio}, {"RFC", "XAXX010101000"}, {"TOTAL", D(total)}});
    Fila(e.con(), "DATOSELECTRONICA", {{"SERIE", serie}, {"FOLIO", folio}, {"SELLO", Sello()}, {"UUID", uuid}});
  }
  Registros Electronica(const QString& serie, int folio) {
    Registros f = e.con().Consulta(
        "SELECT TIMBRADO, SELLOSAT, CERTIFICADOSAT, FECHATIMBRADO, UUID, IMGCBBPAC FROM DATOSELECTRONICA "
        "WHERE SERIE = ? AND FOLIO = ?",
        {serie, folio});
    EXPECT_TRUE(f.Siguiente());
    return f;
  }
  QString Pagina() { return AjustesPac::Valor(e.sesion, AjustesPac::kVerificacionSAT); }
  EntornoCfdi e;
};

}  // namespace

// A 1.1 stamp writes the stamp fields and a QR that reads back as the
// verification text, the total with two to six decimals.
TEST_F(RegeneraTimbreTest, TimbreEscribeCamposYQR) {
  Documento("FACTURAS", "A", 1, "1234.5");
  const QString timbre = Timbre11(kUuid, Sello());
  ASSERT_TRUE(ActualizaTimbreCBB(e.sesion, timbre, "A", 1, "1")) << e.sesion.sErrorPAC.toStdString();
  Registros f = Electronica("A", 1);
  EXPECT_EQ(f.Texto("TIMBRADO"), timbre);
  EXPECT_EQ(f.Texto("UUID"), kUuid);
  EXPECT_EQ(f.Texto("FECHATIMBRADO"), "2026-03-02T10:11:12");
  EXPECT_EQ(f.Texto("CERTIFICADOSAT"), kNumeroSat);
  EXPECT_EQ(f.Texto("SELLOSAT"), Sat11(kUuid, Sello()).selloSAT);
  EXPECT_EQ(f.Texto("SELLOSAT").size(), 344);
  // The first stamp keeps the issuer's lines and branch for the document's reprints.
  EXPECT_EQ(e.con().Escalar("SELECT RFC || '|' || SUCURSAL FROM EMISOR_TIMBRADO WHERE SERIE = 'A' AND FOLIO = 1").toString(),
            "EKU9003173C9|1");
  EXPECT_EQ(LeeQR(f.Valor("IMGCBBPAC").toByteArray(), "A1.bmp"),
            Pagina() + "?id=" + kUuid + "&re=EKU9003173C9&rr=XAXX010101000&tt=1234.5&fe=" + Sello().right(8));

  // Six decimals at most: the QR maker stores what it is given.
  const QString texto =
      Pagina() + "?id=" + kUuid + "&re=EKU9003173C9&rr=XAXX010101000&tt=12.345679&fe=" + Sello().right(8);
  ASSERT_TRUE(GeneraCBB(e.sesion, texto, "A", "1"));
  EXPECT_EQ(LeeQR(Electronica("A", 1).Valor("IMGCBBPAC").toByteArray(), "A1-seis.bmp"), texto);
}

// Every refused stamp writes nothing and says why; a withholding series gets
// its stamp fields but no image.
TEST_F(RegeneraTimbreTest, TimbresRechazados) {
  struct Caso {
    const char* nombre;
    const char* tabla;
    QString serie;
    QVariant uuidGuardado;
    QString timbre;
    QString error;  // start of sErrorPAC
    bool escribeCampos;
  };
  const QString otroUuid = QStringLiteral("AAAAAAAA-C09B-4EC6-8699-43C5F7E3B230");
  const Caso casos[] = {
      {"timbre 1.0", "FACTURAS", "A", {}, Timbre10(kUuid, Sello()), "Error al obtener los datos del timbre", false},
      {"sin SelloSAT", "FACTURAS", "A", {}, Timbre11(kUuid, Sello()).replace(" SelloSAT=", " Sello="),
       "Error al obtener los datos del timbre", false},
      {"respuesta de error", "FACTURAS", "A", {},
       "<Error Descripcion=\"El documento ya fue timbrado.\"/>",
       "ProblemaRec: \r\nDocumento: A%1\r\n\"El documento ya fue timbrado.\"", false},
      {"otro UUID guardado", "FACTURAS", "A", otroUuid, Timbre11(kUuid, Sello()),
       "El timbre no corresponde al documento A%1: el documento ya está timbrado", false},
      {"otro sello", "FACTURAS", "A", {}, Timbre11(kUuid, "OTROSELLO"),
       "El timbre no corresponde al documento A%1: el sello del timbre no es el", false},
      {"serie de retenciones", "RETENCIONES", "R", {}, Timbre11(kUuid, Sello()), "", true},
      {"serie de otra sucursal", "FACTURAS", "Z", {}, Timbre11(kUuid, Sello()), "", true},
  };
  int folio = 0;
  for (const Caso& c : casos) {
    ++folio;
    Documento(c.tabla, c.serie, folio, "10", c.uuidGuardado);
    e.sesion.sErrorPAC.clear();
    EXPECT_FALSE(ActualizaTimbreCBB(e.sesion, c.timbre, c.serie, folio, "1")) << c.nombre;
    const QString error = QString(c.error).replace("%1", QString::number(folio));
    EXPECT_TRUE(error.isEmpty() ? e.sesion.sErrorPAC.isEmpty() : e.sesion.sErrorPAC.startsWith(error)) << c.nombre << ": " << e.sesion.sErrorPAC.toStdString();
    Registros f = Electronica(c.serie, folio);
    EXPECT_EQ(f.Texto("TIMBRADO"), c.escribeCampos ? c.timbre : QString()) << c.nombre;
    EXPECT_EQ(f.Texto("UUID"), c.escribeCampos ? kUuid : c.uuidGuardado.toString()) << c.nombre;
    EXPECT_TRUE(f.EsNulo("IMGCBBPAC")) << c.nombre;
  }
}

// The same UUID already stored is the document's own stamp: it is rewritten.
TEST_F(RegeneraTimbreTest, MismoUuidSeReescribe) {
  Documento("FACTURAS", "A", 1, "10", kUuid.toLower());
  EXPECT_TRUE(ActualizaTimbreCBB(e.sesion, Timbre11(kUuid, Sello()), "A", 1, "1")) << e.sesion.sErrorPAC.toStdString();
  EXPECT_FALSE(Electronica("A", 1).EsNulo("IMGCBBPAC"));
}

// Another workstation writes between the check of the stored row and the
// stamp's write: the stamp is stored all the same (the check's read is closed
// first, and the write waits for the other workstation).
TEST_F(RegeneraTimbreTest, OtraEstacionEscribeEntreLaLecturaYElTimbre) {
  Documento("FACTURAS", "A", 1, "10");
  std::future<void> otra;
  e.con().FijaObservador([&](const QString& sql) {
    if (otra.valid() || !sql.startsWith(QLatin1String("UPDATE DATOSELECTRONICA SET TIMBRADO"))) return;
    otra = std::async(std::launch::async, [&] {
      std::unique_ptr<Conexion> con = e.bd().Abre();
      con->Ejecuta("UPDATE SUCURSALES SET CP = '86000' WHERE SUCURSAL = '2'");
    });
    // The other write goes in at once unless this connection holds the database.
    otra.wait_for(std::chrono::seconds(2));
  });
  const bool escrito = ActualizaTimbreCBB(e.sesion, Timbre11(kUuid, Sello()), "A", 1, "1");
  e.con().FijaObservador({});
  ASSERT_TRUE(otra.valid());
  otra.get();
  EXPECT_TRUE(escrito) << e.sesion.sErrorPAC.toStdString();
  EXPECT_EQ(Electronica("A", 1).Texto("UUID").toStdString(), kUuid.toStdString());
  EXPECT_EQ(e.con().Escalar("SELECT CP FROM SUCURSALES WHERE SUCURSAL = '2'").toString(), "86000");
}

TEST_F(RegeneraTimbreTest, GuardaImagen) {
  Documento("FACTURAS", "A", 1, "10");
  struct Caso {
    const char* nombre;
    QString folio;
    QByteArray imagen;
    bool ok;
  };
  const Caso casos[] = {
      {"sin fila", "2", "BM", false},
      {"folio no numerico", "x", "BM", false},
      {"imagen vacia: nada se guarda", "1", {}, true},
      {"guardada", "1", "BM", true},
  };
  for (const Caso& c : casos) {
    e.sesion.sErrorPAC.clear();
    EXPECT_EQ(GuardaCBBPAC(e.sesion, "A", c.folio, c.imagen), c.ok) << c.nombre;
    EXPECT_EQ(e.sesion.sErrorPAC, c.ok ? QString() : QStringLiteral("Error al generar imagen CBB")) << c.nombre;
  }
  EXPECT_EQ(Electronica("A", 1).Valor("IMGCBBPAC").toByteArray(), QByteArray("BM"));
}

namespace {
class FormaRegeneradorCBB : public RegeneraTimbreTest {
protected:
  void Captura(QWidget& w, const QString& nombre) {
    const QString png = CarpetaTemporal() + u'/' + nombre;
    w.grab().save(png);
    GuardaArtefacto(png, nombre);
  }
  QStringList Entradas(QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
  }
};
}  // namespace

// Branches and their series (invoice, credit, charge, discount note columns, in
// that order, empty ones skipped); the show-stamp button.
TEST_F(FormaRegeneradorCBB, SucursalesSeriesYTimbreGuardado) {
  Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "3"}});
  Documento("FACTURAS", "A", 1, "10", kUuid);
  e.con().Ejecuta("UPDATE DATOSELECTRONICA SET TIMBRADO = ? WHERE SERIE = 'A'", {Timbre10(kUuid, Sello())});
  frmRegeneradorCBB f(e.sesion);
  EXPECT_EQ(Entradas(f.cmbSucursal), QStringList({"1", "2", "3"}));
  EXPECT_EQ(Entradas(f.cmbSerie), QStringList({"A", "C"}));
  f.cmbSucursal->setCurrentIndex(2);
  f.cmbSucursal_Click();
  EXPECT_TRUE(Entradas(f.cmbSerie).isEmpty());
  f.cmbSucursal->setCurrentIndex(0);
  f.cmbSucursal_Click();

  struct Caso {
    const char* folio;
    QString timbre, mensaje;
  };
  const Caso casos[] = {
      {"1", Timbre10(kUuid, Sello()), ""},
      {"2", "", "No Contiene Timbrado"},
      {"x", "", "Escriba el folio del documento (un número mayor que cero)"},
  };
  for (const Caso& c : casos) {
    f.txtTimbre->clear();
    e.mensajes.mensajes.clear();
    f.txtFolio->setText(c.folio);
    f.CmdMostrarTimbre->click();
    EXPECT_EQ(f.txtTimbre->toPlainText(), c.timbre) << c.folio;
    EXPECT_EQ(e.mensajes.Textos(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje}) << c.folio;
  }
  f.txtFolio->setText("1");
  f.CmdMostrarTimbre->click();
  Captura(f, "frmRegeneradorCBB.png");
}

// "Regenerar": a 1.0 stamp writes the fields and a QR of the older layout, and
// only then says so; every other outcome shows why and writes nothing.
TEST_F(FormaRegeneradorCBB, Regenerar) {
  const QString otroUuid = QStringLiteral("AAAAAAAA-C09B-4EC6-8699-43C5F7E3B230");
  ASSERT_EQ(ErroresTimbre10(Timbre10(kUuid, Sello())), "");
  struct Caso {
    const char* nombre;
    const char* tabla;
    QString serie;
    QVariant uuidGuardado;
    QString timbre, mensaje, qr;
  };
  const QString qr = "?re=EKU9003173C9&rr=XAXX010101000&tt=0000001234.500000&id=" + kUuid;
  const Caso casos[] = {
      {"1.0", "FACTURAS", "A", {}, Timbre10(kUuid, Sello()), "Documento Regenerado Exitosamente", qr},
      {"1.0 de nota de cargo", "NOTASCARGO", "C", {}, Timbre10(kUuid, Sello()), "Documento Regenerado Exitosamente",
       qr},
      {"mismo UUID guardado", "FACTURAS", "A", kUuid, Timbre10(kUuid, Sello()), "Documento Regenerado Exitosamente",
       qr},
      {"1.1", "FACTURAS", "A", {}, Timbre11(kUuid, Sello()), "Error al obtener los datos del timbre", ""},
      {"vacio", "FACTURAS", "A", {}, "", "Error al obtener los datos del timbre", ""},
      {"otro UUID guardado", "FACTURAS", "A", otroUuid, Timbre10(kUuid, Sello()),
       "El timbre no corresponde al documento A%1: el documento ya está timbrado con el UUID " + otroUuid +
           " y el timbre trae el UUID " + kUuid,
       ""},
      {"otro sello", "FACTURAS", "A", {}, Timbre10(kUuid, "OTRO"),
       "El timbre no corresponde al documento A%1: el sello del timbre no es el sello guardado del documento", ""},
      {"respuesta de error", "FACTURAS", "A", {},
       "<Error><DescripcionError>Sello invalido</DescripcionError></Error>", "Problema: Sello invalido", ""},
  };
  frmRegeneradorCBB f(e.sesion);
  int folio = 0;
  for (const Caso& c : casos) {
    ++folio;
    Documento(c.tabla, c.serie, folio, "1234.5", c.uuidGuardado);
    f.cmbSerie->setCurrentIndex(f.cmbSerie->findText(c.serie));
    f.txtFolio->setText(QString::number(folio));
    f.txtTimbre->setPlainText(c.timbre);
    e.mensajes.mensajes.clear();
    f.cmdRegTimbre->click();
    EXPECT_EQ(e.mensajes.Textos(), QStringList{QString(c.mensaje).replace("%1", QString::number(folio))}) << c.nombre;
    Registros r = Electronica(c.serie, folio);
    if (c.qr.isEmpty()) {
      EXPECT_TRUE(r.EsNulo("IMGCBBPAC")) << c.nombre;
      EXPECT_EQ(r.Texto("TIMBRADO"), "") << c.nombre;
      EXPECT_EQ(r.Texto("UUID"), c.uuidGuardado.toString()) << c.nombre;
    } else {
      EXPECT_EQ(LeeQR(r.Valor("IMGCBBPAC").toByteArray(), QStringLiteral("cbb-%1.bmp").arg(folio)), c.qr) << c.nombre;
      EXPECT_EQ(r.Texto("TIMBRADO"), c.timbre) << c.nombre;
      EXPECT_EQ(r.Texto("UUID"), kUuid) << c.nombre;
      EXPECT_EQ(r.Texto("CERTIFICADOSAT"), kNumeroSat) << c.nombre;
      EXPECT_EQ(r.Texto("SELLOSAT"), Sat10(kUuid, Sello()).selloSAT) << c.nombre;
      EXPECT_EQ(r.Texto("SELLOSAT").size(), 344) << c.nombre;
      EXPECT_EQ(r.Texto("FECHATIMBRADO"), "2012-01-01T00:10:00") << c.nombre;
    }
  }
}

// A 3.2 credit note sealed here and given a 1.0 stamp of its seal: "Regenerar"
// stores the stamp and rewrites the note's file with the 3.2 stamped writer; the
// file validates against the SAT's 3.2 schema, the SAT transform of it is the
// stored string and openssl verifies its seal.
TEST(RegeneradorCBBNotas32, ReescribeElArchivoDeLaNotaDeCredito) {
  EntornoCfdi e;
  EmpresaNotas32(e);
  Nota32(e, TipoNota32::Credito, "NC", 2);
  ASSERT_TRUE(GeneraCadenaNotaCredito32(e.sesion, "NC", 2));
  GeneraSello(e.sesion, "NC", 2);
  auto dato = [&](const char* columna) {
    return e.con().Escalar(QStringLiteral("SELECT %1 FROM DATOSELECTRONICA WHERE SERIE = 'NC' AND FOLIO = 2").arg(columna)).toString();
  };
  const QString archivo = e.sesion.sCarpetaDatos + "/NC2.xml";
  ASSERT_FALSE(QFile::exists(archivo));
  frmRegeneradorCBB f(e.sesion);
  f.cmbSucursal->setCurrentIndex(f.cmbSucursal->findText("1"));
  f.cmbSucursal_Click();
  f.cmbSerie->setCurrentIndex(f.cmbSerie->findText("NC"));
  f.txtFolio->setText("2");
  f.txtTimbre->setPlainText(Timbre10(kUuid, dato("SELLO")));
  f.cmdRegTimbre->click();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Documento Regenerado Exitosamente"});
  EXPECT_EQ(dato("UUID"), kUuid);
  const QByteArray xml = LeeArchivo(archivo);
  ASSERT_FALSE(xml.isEmpty());
  GuardaArtefacto(archivo, "NC2-regenerada.xml");
  EXPECT_TRUE(xml.contains("UUID=\"" + kUuid.toUtf8() + "\"")) << xml.toStdString();
  EXPECT_EQ(ErroresEsquema3x(xml, false), "");
  EXPECT_EQ(CadenaSat3x(xml, false), dato("CADENAORIG"));
  EXPECT_EQ(VerificaSelloNota32(dato("CADENAORIG"), AtributoXml(xml, "sello")), "Verified OK");
}
