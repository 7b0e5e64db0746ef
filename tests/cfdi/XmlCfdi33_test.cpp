#include <gtest/gtest.h>

#include "ReglasPac.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "AyudaCfdi33.h"
#include "PacFalso.h"
#include "cfdi/CadenaOriginal33.h"
#include "cfdi/Sello.h"
#include "cfdi/XmlCfdi33.h"
#include "platform/db/Conexion.h"

namespace {

// The stored 3.3 documents whose files these tests write were stamped before the SAT stopped taking 3.3.
const PacAntesDeAbril2023 kPacAntesDeAbril2023;


QString Dato(EntornoCfdi& e, const char* columna, const QString& serie = "A", int folio = 10) {
  return e.con()
      .Escalar(QStringLiteral("SELECT %1 FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?").arg(QLatin1String(columna)),
               {serie, folio})
      .toString();
}

void Sella33(EntornoCfdi& e, const QString& serie = "A", int folio = 10) {
  ASSERT_TRUE(GeneraCadenaOriginal33(e.sesion, serie, folio)) << e.mensajes.Textos().join('\n').toStdString();
  GeneraSello(e.sesion, serie, folio);
  ASSERT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join('\n').toStdString();
  ASSERT_FALSE(Dato(e, "SELLO", serie, folio).isEmpty());
}

// What every written 3.3 file must satisfy, against what no one here wrote.
void RevisaXml33(EntornoCfdi& e, const ResultadoXML& r, const QString& serie = "A", int folio = 10) {
  ASSERT_TRUE(r.escrito) << r.error.toStdString();
  const QByteArray xml = LeeArchivo(r.archivo);
  EXPECT_TRUE(xml.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<cfdi:Comprobante "));
  EXPECT_TRUE(xml.endsWith("</cfdi:Comprobante>\r\n"));
  EXPECT_EQ(xml.count("\n"), xml.count("\r\n"));
  EXPECT_LE(xml.count("<cfdi:Complemento>"), 1);
  EXPECT_FALSE(QFile::exists(QString(r.archivo).replace(".xml", "Temp.xml")));
  EXPECT_EQ(ErroresEsquema33(xml).toStdString(), "");
  const QString sat = CadenaSat33(xml);
  EXPECT_EQ(sat.toStdString(), Dato(e, "CADENAORIG", serie, folio).toStdString());
  EXPECT_TRUE(OpensslVerificaSello(AtributoXml(xml, "Certificado").toLatin1(), sat.toUtf8(), AtributoXml(xml, "Sello").toLatin1()));
  EXPECT_EQ(AtributoXml(xml, "NoCertificado"), Dato(e, "NOCERTIFICADO", serie, folio));
}

class Xml33Casos : public ::testing::TestWithParam<Caso33> {};

// Each document is sealed with EKU9003173C9, written, valid against the SAT
// schemas, and stamped by the fake PAC, which receives the very file.
TEST_P(Xml33Casos, ValidoConLaCadenaElSelloYTimbrado) {
  EntornoCfdi e;
  PacFalso pac;
  pac.ConfiguraDfacture(e.sesion);
  DocumentoBase33(e, GetParam());
  Sella33(e);
  int rescritos = 0;
  const ResultadoXML r = GeneraXML33(e.sesion, "A", 10, {}, nullptr, [&](Sesion& x, const QString& s, int f) {
    EXPECT_EQ(s, "A");
    EXPECT_EQ(f, 10);
    ++rescritos;
    return ResultadoXML{true, true, x.sCarpetaDatos + "/A10.xml", {}};
  });
  RevisaXml33(e, r);
  EXPECT_EQ(r.archivo, e.sesion.sCarpetaDatos + "/A10.xml");
  EXPECT_TRUE(r.timbrado) << e.sesion.sErrorPAC.toStdString();
  EXPECT_TRUE(e.sesion.bTimbrado);
  EXPECT_EQ(rescritos, 1);
  ASSERT_EQ(pac.Timbres().size(), 1u);
  EXPECT_EQ(Dato(e, "UUID"), pac.Timbres().front().uuid);
  GuardaArtefacto(r.archivo, QString::fromLatin1(GetParam().nombre) + ".xml");
}

INSTANTIATE_TEST_SUITE_P(Documentos, Xml33Casos, ::testing::ValuesIn(Casos33()),
                         [](const auto& i) { return std::string(i.param.nombre); });

// Values escaped in the file come back whole through the SAT transform.
TEST(XmlCfdi33, TextosEscapados) {
  EntornoCfdi e;
  const auto& casos = Casos33();
  DocumentoBase33(e, *std::find_if(casos.begin(), casos.end(), [](const Caso33& c) { return QLatin1String(c.nombre) == "textos"; }));
  Sella33(e);
  PacFalso pac;
  pac.FallaConEstado(500);
  pac.ConfiguraDfacture(e.sesion);
  const ResultadoXML r = GeneraXML33(e.sesion, "A", 10);
  RevisaXml33(e, r);
  const QByteArray xml = LeeArchivo(r.archivo);
  EXPECT_TRUE(xml.contains("Descripcion=\"Tornillo d&apos;acero &amp; &lt;tuerca&gt; &quot;grande&quot; "));
  EXPECT_TRUE(xml.contains("NoIdentificacion=\"O&apos;HARA&apos;S\""));
  EXPECT_FALSE(r.timbrado);
  EXPECT_FALSE(e.sesion.bTimbrado);
}

class XmlCfdi33Fallas : public ::testing::Test {
protected:
  void SetUp() override {
    pac.ConfiguraDfacture(e.sesion);
    DocumentoBase33(e, Casos33().front());
    Sella33(e);
    final = e.sesion.sCarpetaDatos + "/A10.xml";
  }
  // A written, unstamped final file, as a run whose stamping failed leaves it.
  QByteArray EscritoSinTimbre() {
    pac.FallaConEstado(500);
    const ResultadoXML r = GeneraXML33(e.sesion, "A", 10);
    EXPECT_TRUE(r.escrito) << r.error.toStdString();
    EXPECT_FALSE(r.timbrado);
    pac.FallaConEstado(0);
    e.mensajes.mensajes.clear();
    return LeeArchivo(final);
  }
  EntornoCfdi e;
  PacFalso pac;
  QString final;
};

// A document whose stamp is stored is neither written over nor sent again.
TEST_F(XmlCfdi33Fallas, TimbreGuardado) {
  const QByteArray antes = EscritoSinTimbre();
  const int peticiones = pac.Peticiones();
  e.con().Ejecuta("UPDATE DATOSELECTRONICA SET UUID = ?, TIMBRADO = ?",
                  {"CEE4BE01-ADFA-4DEB-8421-ADD60F0BEDAC", "<tfd:TimbreFiscalDigital/>"});
  QFile::remove(final);
  const ResultadoXML r = GeneraXML33(e.sesion, "A", 10);
  EXPECT_FALSE(r.escrito);
  EXPECT_FALSE(QFile::exists(final));
  EXPECT_EQ(pac.Peticiones(), peticiones);
  EXPECT_FALSE(e.sesion.bTimbrado);
  EXPECT_TRUE(r.error.contains("ya está timbrado")) << r.error.toStdString();
  EXPECT_EQ(Dato(e, "UUID"), "CEE4BE01-ADFA-4DEB-8421-ADD60F0BEDAC");
  EXPECT_FALSE(antes.isEmpty());
}

// Each failing step stops the run with its message; flags of an earlier document
// are cleared; nothing goes to the PAC and the previous final file stays.
TEST_F(XmlCfdi33Fallas, PasoFallidoDetieneLaCorrida) {
  const struct {
    const char* nombre;
    std::function<void(EntornoCfdi&)> cambia;
    const char* mensaje;
  } casos[] = {
      {"sin_certificado", [](EntornoCfdi& x) { QFile::remove(x.sesion.sCarpetaDatos + "/EKU9003173C9.cer"); },
       "No se pudo leer el certificado de la serie A"},
      {"datos_cambiados_tras_sellar",
       [](EntornoCfdi& x) { x.con().Ejecuta("UPDATE DETFAC SET DESCRIPCION = 'Otro servicio'"); },
       "ya no corresponden a su cadena original"},
      {"sin_sello", [](EntornoCfdi& x) { x.con().Ejecuta("UPDATE DATOSELECTRONICA SET SELLO = ''"); }, "no está sellado"},
      {"descripcion_desconocida", [](EntornoCfdi& x) { x.con().Ejecuta("UPDATE DETFAC SET CLAVEUNIDAD = 'Piezas'"); },
       "\"Piezas\""},
      // The series now holds another certificate than the one that sealed the
      // document (still in the data folder): no stamp the file could not carry.
      {"certificado_de_la_serie_cambiado",
       [](EntornoCfdi& x) {
         QFile::copy(DatoPrueba("pki/CSD01_AAA010101AAA.cer"), x.sesion.sCarpetaDatos + "/CSD01_AAA010101AAA.cer");
         x.con().Ejecuta("UPDATE CLAFIEL SET ARCHIVOCER = 'CSD01_AAA010101AAA.cer'");
       },
       "el certificado actual de la serie A es el número"},
      // Last: its lines stay.
      {"detallista_no_xml", [](EntornoCfdi& x) { AgregaLineasAddenda(x.con(), "LIVERPOOL", {"<detallista:detallista>"}); },
       "addenda LIVERPOOL"},
  };
  const QByteArray antes = EscritoSinTimbre();
  ASSERT_FALSE(antes.isEmpty());
  const QByteArray cer = LeeArchivo(e.sesion.sCarpetaDatos + "/EKU9003173C9.cer");
  for (const auto& c : casos) {
    const int peticiones = pac.Peticiones();
    e.con().Ejecuta("UPDATE DETFAC SET DESCRIPCION = 'Servicio de soporte', CLAVEUNIDAD = 'Pieza'");
    const QString sello = Dato(e, "SELLO");
    c.cambia(e);
    e.sesion.bTimbrado = true;
    e.sesion.sErrorPAC = "de otro documento";
    e.mensajes.mensajes.clear();
    const ResultadoXML r = GeneraXML33(e.sesion, "A", 10);
    EXPECT_FALSE(r.escrito) << c.nombre;
    EXPECT_FALSE(e.sesion.bTimbrado) << c.nombre;
    EXPECT_TRUE(e.sesion.sErrorPAC.contains(QString::fromUtf8(c.mensaje))) << c.nombre << ": " << e.sesion.sErrorPAC.toStdString();
    ASSERT_EQ(e.mensajes.Textos().size(), 1) << c.nombre;
    EXPECT_EQ(e.mensajes.Textos().first(), e.sesion.sErrorPAC) << c.nombre;
    EXPECT_EQ(pac.Peticiones(), peticiones) << c.nombre;
    EXPECT_EQ(LeeArchivo(final), antes) << c.nombre;
    EXPECT_FALSE(QFile::exists(e.sesion.sCarpetaDatos + "/A10Temp.xml")) << c.nombre;
    // Back to a sound document for the next case.
    QFile f(e.sesion.sCarpetaDatos + "/EKU9003173C9.cer");
    if (!f.exists() && f.open(QIODevice::WriteOnly)) f.write(cer);
    e.con().Ejecuta("UPDATE DATOSELECTRONICA SET SELLO = ?", {sello});
    e.con().Ejecuta("UPDATE CLAFIEL SET ARCHIVOCER = 'EKU9003173C9.cer'");
  }
}

// A document the SAT schemas refuse does not reach a PAC nor replace the final file.
TEST_F(XmlCfdi33Fallas, EsquemaRechazado) {
  const QByteArray antes = EscritoSinTimbre();
  // A receiver RFC of a form the SAT refuses, sealed as it stands.
  e.con().Ejecuta("DELETE FROM DATOSELECTRONICA");
  e.con().Ejecuta("DELETE FROM DATOS_RESPONSE");
  e.con().Ejecuta("UPDATE FACTURAS SET RFC = 'NO-ES-RFC'");
  Sella33(e);
  const int peticiones = pac.Peticiones();
  const ResultadoXML r = GeneraXML33(e.sesion, "A", 10);
  EXPECT_FALSE(r.escrito);
  EXPECT_TRUE(r.error.contains("Rfc")) << r.error.toStdString();
  EXPECT_EQ(pac.Peticiones(), peticiones);
  EXPECT_EQ(LeeArchivo(final), antes);
}

}  // namespace
