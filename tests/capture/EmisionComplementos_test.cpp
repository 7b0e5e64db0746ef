/*
 * Saves captured documents of three lines through GuardaDocumento, stamps them against a fake PAC
 * and checks what remains: messages, PDF and stored UUID. The parameterized test takes its
 * document, complement rows and expected texts from a CasoEmision; a hook writes those rows during
 * the save, with the series and folio the save hands it. The second test reuses the same fixture
 * with no complement and blocks the PDF's path, so that stamping succeeds and printing fails. In
 * both, the temporary rows must be in place before the save.
 */
#include <QDir>
#include <QFileInfo>

#include "capture/EmisionPrueba.h"
#include "capture/emision/EmiteDocumento.h"
#include "capture/emision/ImpresionEmision.h"
#include "capture/emision/GuardaDocumento.h"
#include "cfdi/PacFalso.h"
#include "pac/RotacionPacs.h"
#include "platform/sesion/Sesion.h"
#include "reports/AyudaImpresion.h"

namespace {

// Decodes as UTF-8 because the literals carry accents: read as Latin-1, "Nota de Crédito" would
// become a different kind of document.
QString Str(const char* s) { return QString::fromUtf8(s); }

// One row of the parameterized test. `encabezado` is the header table whose COMPLEMENTO is
// updated, and it also decides the voucher type; `siembra` inserts the complement's rows for the
// saved series and folio; `muestra` holds texts the PDF must show, compared without blanks.
struct CasoEmision {
  const char* nombre;
  const char* documento;  // the capture's kind
  const char* serie;
  const char* encabezado;
  const char* detalle;
  const char* complemento;
  void (*siembra)(Conexion&, const QString& serie, int folio);
  std::vector<const char*> muestra;
};
// GoogleTest finds this by argument-dependent lookup and shows a case by its name instead of
// dumping the struct's bytes.
void PrintTo(const CasoEmision& c, std::ostream* os) { *os << c.nombre; }

// Two entities for one document, told apart by PARTIDA 1 and 2, so a printout that joined them to
// the lines would repeat each line. PARTIDA is converted to an integer before it is bound.
void SiembraINE(Conexion& c, const QString& serie, int folio) {
  const char* const entidades[][3] = {{"1", "JAL", "Local"}, {"2", "COL", "Federal"}};
  for (const auto& f : entidades)
    Fila(c, "REGINE", {{"SERIE", serie}, {"FOLIO", folio}, {"PARTIDA", QString::fromLatin1(f[0]).toInt()}, {"TIPOPROCESO", "Campaña"},
                       {"TIPOCOMITE", ""}, {"CONTABILIDAD", ""}, {"CLAVEENTIDAD", f[1]}, {"AMBITO", f[2]}, {"IDCONTABILIDAD", ""}});
}
void SiembraIEDU(Conexion& c, const QString& serie, int folio) {
  Fila(c, "REGIEDU", {{"SERIE", serie}, {"FOLIO", folio}, {"VERSION", "1.0"}, {"NOMBREALUMNO", "MARIA LOPEZ RUIZ"},
                      {"CURP", "LORM100101MTCPZR09"}, {"NIVELEDUCATIVO", "Primaria"}, {"AUTRVOE", "1234567"}});
}
void SiembraSPC(Conexion& c, const QString& serie, int folio) {
  Fila(c, "REGSPCONSTRUCCION", {{"SERIE", serie}, {"FOLIO", folio}, {"VERSION", "1.0"}, {"NUMPERLICOAUT", "LIC-2025-0042"},
                                {"IMBCALLE", "CALLE ROBLE"}, {"IMBNUMEXTERIOR", "120"}, {"IMBMUNICIPIO", "CENTRO"}, {"IMBESTADO", "Tabasco"},
                                {"IMBCODIGOPOSTAL", "86000"}});
}
void SiembraVU(Conexion& c, const QString& serie, int folio) {
  Fila(c, "VEHICULOS_USADOS", {{"SERIE", serie}, {"FOLIO", folio}, {"VERSION", "1.0"}, {"MONTOADQUISICION", D("150000")},
                               {"MONTOENAJENACION", D("120000")}, {"CLAVEVEHICULAR", "0012345"}, {"MARCA", "NISSAN"}, {"TIPO", "SEDAN"},
                               {"MODELO", "2015"}, {"NUMEROMOTOR", "MTR998877"}, {"NUMEROSERIE", "SER0042"}, {"NIV", "NIV0042"},
                               {"VALOR", D("118500")}});
}

// Gives each test its own issuer data, catalogs and fake PAC. The city and state set on SUCURSALES
// are the ones expected in the PDF as "VILLAHERMOSA, TABASCO".
class EmisionComplementos : public EntornoEmision, public ::testing::WithParamInterface<CasoEmision> {
protected:
  EmisionComplementos() {
    e.con().Ejecuta("UPDATE VARSIS SET EMPRESA = 'ESCUELA KEMPER URGATE', CONTRIBUYENTE = 'ESCUELA KEMPER URGATE', "
                    "DIRECCION = 'AV. REFORMA 10', COLONIA = 'CENTRO', LOGOTIPO = '', CP = '86000'");
    e.con().Ejecuta("UPDATE SUCURSALES SET CIUDAD = 'VILLAHERMOSA', ESTADO = 'TABASCO'");
    CargaCatalogosNotarios(e.con());
  }
  // Three lines of two pieces at 50 with their VAT.
  CapturaDocumento TresPartidas(const char* documento) {
    CapturaDocumento c = Captura(Str(documento));
    for (int i = 2; i <= 3; ++i) {
      // Copied by value: push_back may reallocate the vector, which would leave a reference to its
      // first element dangling.
      LineaPartida l = c.partidas.front();
      l.articulo = QStringLiteral("ART%1").arg(i);
      l.descripcion = QStringLiteral("PARTIDA NUMERO %1").arg(i);
      l.control = i;
      c.partidas.push_back(l);
      // The tax row carries the same CONTROL as its line, 2 or 3. Only the added lines get one
      // here, and each call inserts them again, so a caller that repeats in one database has to
      // empty the table first.
      Fila(e.con(), "TEMP_IMPUESTOS", {{"CONTROL", i}, {"PARTIDA", 1}, {"ARTICULO", l.articulo}, {"RETENCIONOTRASLADO", "Traslado"},
                                       {"BASE", D("100")}, {"IMPUESTO", "IVA"}, {"DESCRIPCIONIMPUESTO", ""}, {"TIPOFACTOR", "Tasa"},
                                       {"TASAOCUOTA", D("0.16")}, {"IMPORTE", D("16")}, {"FOLIO_TEMP", 7}, {"QUIEN", "ADMIN"}});
    }
    // The capture's totals must follow the added lines: 3 × 100 = 300 of subtotal, 3 × 16 = 48 of
    // VAT, 348 in all. The amount in words below states the same 348.
    for (const auto& [control, valor] : {std::pair{"tdbSubtotal", "300"}, std::pair{"tdbImpuesto", "48"},
                                         std::pair{"TDBTotalImpuestosTraslados", "48"}, std::pair{"tdbTotal", "348"}})
      c.valores[QLatin1String(control)] = Decimal::De(QLatin1String(valor));
    c.textos["txtImporteLetra"] = "(TRESCIENTOS CUARENTA Y OCHO PESOS 00/100 M.N.)";
    return c;
  }
  PacFalso pac;
};

TEST_P(EmisionComplementos, UnPdfTimbradoConEmisorLugarYPartidas) {
  const CasoEmision& c = GetParam();
  TemporalesDe("ADMIN");
  CapturaDocumento captura = TresPartidas(c.documento);
  captura.textos["txtSerie"] = Str(c.serie);
  // Wrapped in QLatin1String to compare the text; two bare `const char*` would compare addresses.
  // Invoices match neither test and keep the type that Captura gave them.
  if (QLatin1String(c.encabezado) == QLatin1String("TRASLADOS")) captura.textos["txtTipoDeComprobante"] = "T - Traslado";
  if (QLatin1String(c.encabezado) == QLatin1String("NOTASCRED")) captura.textos["txtTipoDeComprobante"] = "E - Egreso";
  // The complement rows as the complement's save leaves them, inside the document's save.
  ganchos.trasEncabezado = [&c](Sesion& s, const QString& serie, int folio) {
    // Runs inside the save, so the rows take the series and folio passed in, not values assumed by
    // the test. Capturing `c` by reference is sound because the parameter outlives the call.
    c.siembra(*s.oConexion, serie, folio);
    // A table name cannot be a bound parameter, so it is put into the text with arg; the values
    // are bound.
    s.oConexion->Ejecuta(QStringLiteral("UPDATE %1 SET COMPLEMENTO = ? WHERE SERIE = ? AND FOLIO = ?").arg(QLatin1String(c.encabezado)),
                         {Str(c.complemento), serie, folio});
  };
  pac.ConfiguraDfacture(e.sesion);
  // With a single PAC in the rotation, the multi-PAC stamping called by the hook below has just
  // the fake one to use.
  PacFalso::FijaRotacion(e.sesion, {kPacDfacture});
  ganchos.timbra = [](Sesion& s, const QString& a, const QString& se, int fo) { return TimbraCFDIMultiPac(s, a, se, fo); };
  e.sesion.iOpcionCaptura = 1;
  const ResultadoGuardado guardado = GuardaDocumento(e.sesion, captura, Str(c.serie), ganchos);
  ASSERT_EQ(guardado.folio, 1) << e.mensajes.Textos().join('|').toStdString();
  const ResultadoEmision& r = guardado.emision;
  ASSERT_TRUE(r.timbrado) << r.error.toStdString() << e.mensajes.Textos().join('|').toStdString();
  // A complete issue is silent: even a warning beside a valid stamp fails the case.
  EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join('|').toStdString();

  // One PDF, named as every printout names its PDF.
  const QStringList pdfs = QDir(e.sesion.sCarpetaDatos).entryList({QStringLiteral("*.PDF")}, QDir::Files);
  // Comparing the whole list catches a missing PDF, a second one and a wrong name alike. Series NC
  // with folio 1 gives "NC1.PDF".
  ASSERT_EQ(pdfs, QStringList{Str(c.serie) + QStringLiteral("1.PDF")});
  const QString pdf = QDir(e.sesion.sCarpetaDatos).filePath(pdfs.front());
  // Kept under the case's name because three cases produce "A1.PDF". It comes before the text
  // checks, so a failure there still leaves the file to look at.
  GuardaArtefacto(pdf, QStringLiteral("%1.pdf").arg(Str(c.nombre)));
  const QString texto = TextoPdf(pdf);
  // Blanks are removed from both the PDF's text and the expected one, so a phrase that the layout
  // splits or spaces differently still matches.
  const QString compacto = SinBlancos(texto);
  for (const char* m : {"EKU-900317-3C9", "VILLAHERMOSA, TABASCO"}) EXPECT_TRUE(texto.contains(Str(m))) << m << "\n" << texto.toStdString();
  for (const char* m : c.muestra) EXPECT_TRUE(compacto.contains(SinBlancos(Str(m)))) << m << "\n" << texto.toStdString();
  // Counted rather than just found: a line printed once per complement row would give 2 with the
  // two INE entities.
  for (const char* linea : {"GAMEPAD007", "PARTIDA NUMERO 2", "PARTIDA NUMERO 3"})
    EXPECT_EQ(texto.count(Str(linea)), 1) << linea << "\n" << texto.toStdString();
  const QString uuid = e.con().Escalar(QStringLiteral("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = 1"), {Str(c.serie)}).toString();
  ASSERT_FALSE(uuid.isEmpty());
  // An empty list means no findings; joining it makes a failure show all of them at once.
  EXPECT_EQ(RevisaImpresion(pdf, uuid).join(QLatin1Char('\n')).toStdString(), "") << texto.toStdString();
}

// The last argument turns `nombre` into the test's suffix, so names must be unique and hold only
// letters, digits and underscores, as in "factura_ine".
INSTANTIATE_TEST_SUITE_P(
    Documentos, EmisionComplementos,
    ::testing::Values(
        CasoEmision{"factura_ine", "Factura", "A", "FACTURAS", "DETFAC", "INE", SiembraINE, {"COMPLEMENTO INE", "JAL", "COL", "Local", "Federal"}},
        // Each line once, whatever the number of INE entities.
        CasoEmision{"nota_ine", "Nota de Crédito", "NC", "NOTASCRED", "DETNCRED", "INE", SiembraINE, {"NOTA CREDITO", "JAL", "COL"}},
        CasoEmision{"factura_iedu", "Factura", "A", "FACTURAS", "DETFAC", "IEDU", SiembraIEDU, {"DATOS COMPLEMENTO IEDU", "MARIA LOPEZ RUIZ"}},
        CasoEmision{"factura_spc", "Factura", "A", "FACTURAS", "DETFAC", "SPCONSTRUCCION", SiembraSPC, {"LIC-2025-0042", "CALLE ROBLE"}},
        CasoEmision{"traslado_vu", "Traslado", "TR", "TRASLADOS", "DETTRASLADOS", "VEHICULOSUSADOS", SiembraVU, {"TRASLADO"}}),
    [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace

namespace {

// A plain document whose PDF cannot be written once it is stamped (a folder
// holds the PDF's name): one message says it is stamped and its PDF is missing;
// the stamp stays.
class PdfNoEscritoTrasTimbrar : public EmisionComplementos {};

// A TEST_F on a fixture that derives from a parameterized one: it has the constructor,
// TresPartidas and `pac`, but no parameter, so GetParam must not be called here. Its cases are
// looped over instead.
TEST_F(PdfNoEscritoTrasTimbrar, MensajeDeTimbradoSinPdf) {
  const struct {
    const char *documento, *serie, *tipo;
  } casos[] = {{"Factura", "A", "I - Ingreso"}, {"Nota de Crédito", "NC", "E - Egreso"}, {"Traslado", "TR", "T - Traslado"}};
  pac.ConfiguraDfacture(e.sesion);
  PacFalso::FijaRotacion(e.sesion, {kPacDfacture});
  ganchos.timbra = [](Sesion& s, const QString& a, const QString& se, int fo) { return TimbraCFDIMultiPac(s, a, se, fo); };
  e.sesion.iOpcionCaptura = 1;
  for (const auto& c : casos) {
    // The three documents share one test, so the trace tells which one failed. A failed ASSERT
    // also ends the loop for those after it.
    SCOPED_TRACE(c.documento);
    const QString serie = Str(c.serie);
    const QString pdf = QDir(e.sesion.sCarpetaDatos).filePath(serie + QStringLiteral("1.PDF"));
    // Creates a directory at the exact path of the PDF, such as "A1.PDF", before the save. The
    // path can then not be opened as a file, while stamping is not touched.
    ASSERT_TRUE(QDir().mkpath(pdf));
    // All passes share one database. Without these deletes, the credit note would find the
    // invoice's tax rows for controls 2 and 3 next to its own.
    e.con().Ejecuta("DELETE FROM TEMP_IMPUESTOS");
    e.con().Ejecuta("DELETE FROM TEMP_DATOSADUANALES");
    TemporalesDe("ADMIN");
    CapturaDocumento captura = TresPartidas(c.documento);
    captura.textos["txtSerie"] = serie;
    captura.textos["txtTipoDeComprobante"] = Str(c.tipo);
    // Cleared on each pass so that the count of one below covers this document alone.
    e.mensajes.mensajes.clear();
    const ResultadoGuardado guardado = GuardaDocumento(e.sesion, captura, serie, ganchos);
    // Each case has its own series, which is why the folio is 1 every time and the blocked name is
    // the right one.
    ASSERT_EQ(guardado.folio, 1);
    EXPECT_TRUE(guardado.emision.timbrado) << guardado.emision.error.toStdString();
    // Must stop on failure, since the next line takes the first message of the list.
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << e.mensajes.Textos().join('|').toStdString();
    const QString m = e.mensajes.Textos().front();
    EXPECT_TRUE(m.startsWith(QStringLiteral("El documento %1 quedó timbrado y su timbre está guardado, pero no se generó su PDF").arg(serie + "1")))
        << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("regenere su PDF desde Documentos."))) << m.toStdString();
    // The obstacle is still a directory, so the printout neither replaced nor removed it, and the
    // message was about a PDF that truly is not there.
    EXPECT_TRUE(QFileInfo(pdf).isDir());
    // The UUID is read back from the database: the failed printout must not undo the stored stamp.
    EXPECT_FALSE(e.con().Escalar(QStringLiteral("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = 1"), {serie}).toString().isEmpty());
  }
}

}  // namespace
