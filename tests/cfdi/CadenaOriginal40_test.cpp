/*
 * Runs the CFDI 4.0 string builders on rows loaded into a test database and compares the string
 * they store in DATOSELECTRONICA with the SAT transform of matching XML. The XML is either a fixed
 * data file or one written from the same rows, so a wrong value shows up as a byte difference.
 * Rows are altered before the builder runs, because a string already stored is not built again.
 * The builders return just a success flag: the string is read back by SQL, and the reason for a
 * refusal is read from the messages that the environment collects.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AyudaCfdi.h"
#include "cfdi/CadenaOriginal40.h"
#include "cfdi/DocumentoCfdi.h"
#include "platform/db/Conexion.h"

namespace {

QString CadenaGuardada(Conexion& con, const QString& serie, int folio) {
  return con.Escalar("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?", {serie, folio}).toString();
}

// The edited real documents: the string built from their rows is, byte for byte,
// what the SAT's transform gives for the edited XML.
struct Dorado {
  // Names both the test instance and the saved database file, so it must be unique and keep to
  // letters, digits and underscores, as GoogleTest requires of parameter names.
  const char* nombre;
  void (*carga)(EntornoCfdi&);
  // Also picks the builder: "P" goes to the payment one, any other series to the invoice one.
  const char* serie;
  int folio;
  const char* xml;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Dorado; without it a failing case would be shown as raw bytes.
void PrintTo(const Dorado& c, std::ostream* os) { *os << c.nombre; }

class CadenaDorada : public ::testing::TestWithParam<Dorado> {};

TEST_P(CadenaDorada, IgualALaTransformacionDelSat) {
  const Dorado& c = GetParam();
  EntornoCfdi e;
  c.carga(e);
  // For the case "pago20" the series is "P", so GeneraCadenaOriginalPago40 runs; "O" and the empty
  // series of "valida" go to GeneraCadenaOriginal40.
  const bool pago = QString::fromLatin1(c.serie) == QLatin1String("P");
  ASSERT_TRUE(pago ? GeneraCadenaOriginalPago40(e.sesion, c.serie, c.folio)
                   : GeneraCadenaOriginal40(e.sesion, c.serie, c.folio));
  const QByteArray fijo = LeeDato(QStringLiteral("cfdi/") + QLatin1String(c.xml));
  // Checks the sums of the data file itself first, so that a mistake made while editing it is not
  // taken for one of the builder.
  EXPECT_EQ(ErroresAritmetica(fijo).toStdString(), "");
  const QString esperada = CadenaSat(fijo);
  ASSERT_FALSE(esperada.isEmpty());
  EXPECT_EQ(CadenaGuardada(e.con(), c.serie, c.folio).toStdString(), esperada.toStdString());
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ?", {c.serie, c.folio}).toInt(), 1);
  // The folio alone is enough here, since this environment is new and one document has been built
  // in it.
  Registros r = e.con().Consulta("SELECT NOCERTIFICADO, QUIEN, DONDE, SELLO FROM DATOSELECTRONICA WHERE FOLIO = ?", {c.folio});
  ASSERT_TRUE(r.Siguiente());
  EXPECT_EQ(r.Texto("QUIEN"), "ADMIN");
  EXPECT_EQ(r.Texto("DONDE"), "PRUEBAS");
  // The builder stores the string without signing it, so the seal is still empty at this point.
  EXPECT_TRUE(r.Texto("SELLO").isEmpty());
  EXPECT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join('\n').toStdString();
  // Reached even when an EXPECT above fails, but not after a failed ASSERT, which leaves the test
  // at once.
  e.GuardaBaseDatos(QStringLiteral("%1.db").arg(c.nombre));
}

INSTANTIATE_TEST_SUITE_P(DocumentosReales, CadenaDorada,
                         ::testing::Values(Dorado{"real", CargaFacturaReal, "O", 52375239, "factura-real-editada.xml"},
                                           Dorado{"valida", CargaFacturaValida, "", 1087, "factura-valida-editada.xml"},
                                           Dorado{"pago20", CargaPago20, "P", 15, "pago20-editado.xml"}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// The total is changed to 5.00 between two passes. The second pass still returns true, yet the
// string keeps the first total and neither table gains a row.
TEST(CadenaOriginal40, UnaFilaExistenteNoSeReescribe) {
  EntornoCfdi e;
  CargaFacturaReal(e);
  ASSERT_TRUE(GeneraCadenaOriginal40(e.sesion, "O", 52375239));
  const QString primera = CadenaGuardada(e.con(), "O", 52375239);
  e.con().Ejecuta("UPDATE FACTURAS SET TOTAL = ? WHERE FOLIO = ?", {D("5.00"), 52375239});
  ASSERT_TRUE(GeneraCadenaOriginal40(e.sesion, "O", 52375239));
  EXPECT_EQ(CadenaGuardada(e.con(), "O", 52375239), primera);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA").toInt(), 1);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOS_RESPONSE").toInt(), 1);
}

// A line whose keys or tax rows do not resolve in the SAT catalogs stops the
// build with a message naming the line (the first such line): nothing is
// stored, so nothing is sealed.
TEST(CadenaOriginal40, PartidaFueraDeCatalogoSeRechaza) {
  const struct {
    const char* cambio;
    const char* falta;
    int partida;
  } casos[] = {
      {"UPDATE DETFAC SET CLAVEUNIDAD = 'ZZZ' WHERE PARTIDA = 2",
       "la clave de unidad \"ZZZ\", que no está en el catálogo c_ClaveUnidad del SAT guardado", 2},
      {"UPDATE DETFAC SET CLAVEPRODSERV = '99999999' WHERE PARTIDA = 1",
       "la clave de producto o servicio \"99999999\", que no está en el catálogo c_ClaveProdServ del SAT guardado", 1},
      {"UPDATE IMPUESTOS SET IMPUESTO = 'IVA' WHERE CONTROL = 102",
       "un impuesto que no está en el catálogo c_Impuesto del SAT guardado", 2},
      {"UPDATE IMPUESTOS SET IMPUESTO = 'IVA'", "un impuesto que no está en el catálogo c_Impuesto del SAT guardado", 1},
  };
  for (const auto& c : casos) {
    EntornoCfdi e;
    CargaFacturaReal(e);
    e.con().Ejecuta(c.cambio);
    EXPECT_FALSE(GeneraCadenaOriginal40(e.sesion, "O", 52375239)) << c.cambio;
    // An ASSERT, because the checks below index the first message and would read past the end of
    // an empty list.
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << c.cambio;
    const QString inicio = QStringLiteral("La partida %1 tiene").arg(c.partida);
    EXPECT_TRUE(e.mensajes.mensajes[0].texto.startsWith(inicio)) << e.mensajes.mensajes[0].texto.toStdString();
    EXPECT_TRUE(e.mensajes.mensajes[0].texto.contains(c.falta)) << e.mensajes.mensajes[0].texto.toStdString();
    EXPECT_EQ(e.mensajes.mensajes[0].titulo, "TRAMELOX (generando cadena original)");
    EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA").toInt(), 0);
    // Loading the document directly must fail with the very text shown to the user, so both paths
    // have to report the same error.
    QString error;
    EXPECT_FALSE(CargaDocumentoCfdi(e.sesion, "O", 52375239, &error));
    EXPECT_EQ(error, e.mensajes.mensajes[0].texto);
  }
}

// A global invoice whose stored catalogs lack the keys every global invoice
// carries (01010101, ACT) asks for the catalog, not for the article's key.
TEST(CadenaOriginal40, GlobalFueraDeCatalogoPideElCatalogo) {
  const struct {
    const char* borra;
    const char* texto;
  } casos[] = {
      {"DELETE FROM CAT_CLAVEPRODSERV WHERE C_CLAVEPRODSERV = '01010101'",
       "La partida 1 tiene la clave de producto o servicio \"01010101\", que no está en el catálogo c_ClaveProdServ del "
       "SAT guardado; una factura global lleva siempre esa clave: importe de nuevo el catálogo c_ClaveProdServ del SAT "
       "(Importación Catálogos)."},
      {"DELETE FROM CAT_CLAVEUNIDAD WHERE C_CLAVEUNIDAD = 'ACT'",
       "La partida 1 tiene la clave de unidad \"ACT\", que no está en el catálogo c_ClaveUnidad del SAT guardado; una "
       "factura global lleva siempre esa clave: importe de nuevo el catálogo c_ClaveUnidad del SAT (Importación "
       "Catálogos)."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.borra);
    EntornoCfdi e;
    CargaFacturaReal(e);
    // This and the next update turn the real invoice into a global one: the generic RFC with its
    // public name, and the fixed keys on its lines. The catalog row is then deleted, so the key is
    // right and only the catalog is at fault.
    e.con().Ejecuta("UPDATE FACTURAS SET RFC = 'XAXX010101000', NOMBRE = 'PUBLICO EN GENERAL'");
    e.con().Ejecuta("UPDATE DETFAC SET CLAVEPRODSERV = '01010101', CLAVEUNIDAD = 'ACT'");
    e.con().Ejecuta(c.borra);
    EXPECT_FALSE(GeneraCadenaOriginal40(e.sesion, "O", 52375239));
    // Comparing the whole list checks the full wording and also that there is exactly one message.
    EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8(c.texto)});
    EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA").toInt(), 0);
  }
}

TEST(CadenaOriginal40, ReciboSinComplementoDePagos) {
  EntornoCfdi e;
  CargaPago20(e);
  e.con().Ejecuta("UPDATE PAGOS SET COMPLEMENTO = 'CRPagos', PLAZO = NULL, SUBTOTAL = ?", {D("12.5")});
  ASSERT_TRUE(GeneraCadenaOriginalPago40(e.sesion, "P", 15));
  const QString cadena = CadenaGuardada(e.con(), "P", 15);
  // The subtotal of 12.5 appears as 13 in both amounts, because currency XXX has no decimals and
  // the half rounds up. With PLAZO null the string still carries CREDITO.
  EXPECT_TRUE(cadena.startsWith("||4.0|P|15|2023-06-13T14:15:16|30001000000500003416|CREDITO|13|XXX|13|P|01|52000|"))
      << cadena.toStdString();
  // The string ends right after the single payment concept, which shows that no payment complement
  // was added.
  EXPECT_TRUE(cadena.endsWith("|84111506|1|ACT|Pago|0|0|01||")) << cadena.toStdString();
  // The receipt's builder leaves series of other kinds alone.
  EntornoCfdi f;
  CargaFacturaReal(f);
  EXPECT_TRUE(GeneraCadenaOriginalPago40(f.sesion, "O", 52375239));
  EXPECT_EQ(f.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA").toInt(), 0);
}

// A series whose type gives no tables, or that does not exist, is passed over: the result is true,
// with no message and no row. A true result therefore does not prove that a string was stored.
TEST(CadenaOriginal40, SerieSinTablasNoEscribeNada) {
  EntornoCfdi e;
  CargaFacturaReal(e);
  e.con().Ejecuta("UPDATE CLAFIEL SET TIPO_DOCUMENTO = 'facturas'");
  EXPECT_TRUE(GeneraCadenaOriginal40(e.sesion, "O", 52375239));
  EXPECT_TRUE(GeneraCadenaOriginal40(e.sesion, "SINSERIE", 1));
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA").toInt(), 0);
  EXPECT_TRUE(e.mensajes.Textos().isEmpty());
}

// Variations of one invoice: for each, the stored string equals the SAT transform
// of the XML built from the same rows, the XML is valid, and the string shows the
// piece the case is about.
class CadenaCasos : public ::testing::TestWithParam<CasoDocumento> {};

TEST_P(CadenaCasos, CadenaIgualALaDelXml) {
  const CasoDocumento& c = GetParam();
  EntornoCfdi e;
  DocumentoBase(e, c);
  ASSERT_TRUE(GeneraCadenaOriginal40(e.sesion, "A", 10));
  const QString cadena = CadenaGuardada(e.con(), "A", 10);
  QString error;
  // Loads the document again from the same rows, apart from the stored string, so the two results
  // can be compared.
  const auto doc = CargaDocumentoCfdi(e.sesion, "A", 10, &error);
  ASSERT_TRUE(doc) << error.toStdString();
  NodoCfdi raiz = doc->comprobante;  // seal and certificate as the writer adds them
  // The 4.0 schema requires both attributes, so the validation below would fail without them. The
  // SAT transform leaves them out of the string, so placeholder values do not disturb the
  // comparison.
  raiz.InsertaDespues("Fecha", "Sello", "c2VsbG8=");
  raiz.InsertaDespues("NoCertificado", "Certificado", "Y2VydGlmaWNhZG8=");
  const QByteArray xml = XmlDeNodo(raiz, doc->espacios).toUtf8();
  // The direct UTF-8 writer and the text writer must give the same bytes for each document.
  EXPECT_EQ(XmlUtf8DeNodo(raiz, doc->espacios).toStdString(), xml.toStdString());
  EXPECT_EQ(cadena.toStdString(), CadenaSat(xml).toStdString()) << xml.toStdString();
  EXPECT_EQ(ErroresEsquema(xml).toStdString(), "");
  for (const char* t : c.contiene) EXPECT_TRUE(cadena.contains(QString::fromUtf8(t))) << t << "\n" << cadena.toStdString();
  for (const char* t : c.noContiene) EXPECT_FALSE(cadena.contains(QString::fromUtf8(t))) << t;
}

INSTANTIATE_TEST_SUITE_P(Documentos, CadenaCasos, ::testing::ValuesIn(CasosDocumento()),
                         [](const auto& i) { return std::string(i.param.nombre); });

// The writer's UTF-8 is its text's, whatever the values and stored XML hold.
TEST(CadenaOriginal40, XmlEnUtf8EsElDeSuTexto) {
  NodoCfdi raiz{"cfdi:Comprobante", {}, {}, {}};
  // Mixes characters that need escaping, white space that attributes would otherwise normalize,
  // and letters of two to four UTF-8 bytes; the clef takes a surrogate pair in QString.
  raiz.Atributo("Nombre", QString::fromUtf8("Ñandú & \"pingüino\" <ártico> 'x' \t\r\n 𝄞 €"));
  // A high surrogate without its partner has no valid UTF-8 form, so both writers must replace it
  // in the same way.
  raiz.Atributo("Suelto", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"));
  raiz.Hijo("cfdi:Conceptos").Hijo("cfdi:Concepto").Atributo("Descripcion", QString::fromUtf8("ü"));
  // A ready-made XML piece with CRLF, a plain LF and a lone CR at the end, to try line breaks
  // outside attributes as well.
  raiz.Hijo("cfdi:Addenda").hijos.push_back(NodoCfdi::Literal(QString::fromUtf8("<a>\r\n<b c=\"ñ\"/>\n</a>\r")));
  const std::vector<EspacioCfdi> espacios{{"cfdi", "http://www.sat.gob.mx/cfd/4", "http://www.sat.gob.mx/cfd/4/cfdv40.xsd"}};
  EXPECT_EQ(XmlUtf8DeNodo(raiz, espacios).toStdString(), XmlDeNodo(raiz, espacios).toUtf8().toStdString());
}

}  // namespace
