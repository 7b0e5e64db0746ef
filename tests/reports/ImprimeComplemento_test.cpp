/*
 * Prints invoice 1087 through ImprimeDocumento, with the launcher named in a PeticionImpresion,
 * and checks the PDF text, the messages shown and the rows left in the database. A printing test
 * builds its own EntornoCfdi, calls Documento to stamp the invoice and set the company's data,
 * seeds the complement's table and prints last, so the launcher finds the changed rows. One
 * parameterised suite runs the complement launchers and another runs bad data found after
 * stamping. The single tests cover a company that moved, the place of issue, the text helpers, the
 * coupon picture and the previews, which must leave no rows behind.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include "AyudaImpresion.h"
#include "capture/emision/ImpresionEmision.h"
#include "company/Empresa.h"
#include "platform/reports/forms/VisorReporte.h"
#include "reports/GeneraReporte.h"
#include "reports/ImprimeComplemento.h"

namespace {

QString Str(const char* s) { return QString::fromUtf8(s); }

// The stamped invoice "" 1087 with three lines, the company's full data and the
// complement kind in its header.
void Documento(EntornoCfdi& e, const char* complemento) {
  // Stamping comes first and the rows are changed afterwards. The updates below have no WHERE and
  // touch every row of their tables, so a second invoice or branch must be added after this call,
  // not before it.
  TimbraFacturaValida(e, 3);
  Conexion& c = e.con();
  c.Ejecuta(QStringLiteral("UPDATE FACTURAS SET COMPLEMENTO = ?"), {Str(complemento)});
  c.Ejecuta(QStringLiteral("UPDATE VARSIS SET CONTRIBUYENTE = EMPRESA, RFC = 'EKU9003173C9', LOGOTIPO = ''"));
  // The two columns print joined as "VILLAHERMOSA, TABASCO", the text several tests search for.
  c.Ejecuta(QStringLiteral("UPDATE SUCURSALES SET CIUDAD = 'VILLAHERMOSA', ESTADO = 'TABASCO'"));
}

void SiembraINE(Conexion& c) {
  // Columns are PARTIDA, CLAVEENTIDAD and AMBITO. Two rows are needed: the INE case looks for both
  // JAL and COL, and it also proves that two complement rows do not repeat the invoice lines.
  const char* const entidades[][3] = {{"1", "JAL", "Local"}, {"2", "COL", "Federal"}};
  for (const auto& f : entidades)
    Fila(c, "REGINE", {{"SERIE", ""}, {"FOLIO", 1087}, {"PARTIDA", QString::fromLatin1(f[0]).toInt()}, {"TIPOPROCESO", "Campaña"},
                       {"TIPOCOMITE", ""}, {"CONTABILIDAD", ""}, {"CLAVEENTIDAD", f[1]}, {"AMBITO", f[2]}, {"IDCONTABILIDAD", "123456"}});
}
void SiembraIEDU(Conexion& c) {
  // SERIE and FOLIO repeat the key that Peticion asks for; the other seeders do the same.
  Fila(c, "REGIEDU", {{"SERIE", ""}, {"FOLIO", 1087}, {"NOMBREALUMNO", "MARIA LOPEZ RUIZ"}, {"CURP", "LORM100101MTCPZR09"},
                      {"NIVELEDUCATIVO", "Primaria"}, {"AUTRVOE", "1234567"}, {"RFCPAGO", "MCI7306249Y1"}});
}
void SiembraSPC(Conexion& c) {
  // The licence number and the street are the values the SPC case searches for. The bad-data suite
  // starts from this row too.
  Fila(c, "REGSPCONSTRUCCION", {{"SERIE", ""}, {"FOLIO", 1087}, {"VERSION", "1.0"}, {"NUMPERLICOAUT", "LIC-2025-0042"}, {"IMBCALLE", "CALLE ROBLE"},
                                {"IMBNUMEXTERIOR", "120"}, {"IMBCOLONIA", "CENTRO"}, {"IMBMUNICIPIO", "CENTRO"}, {"IMBESTADO", "TAB"},
                                {"IMBCODIGOPOSTAL", "86000"}});
}
void SiembraVU(Conexion& c) {
  Fila(c, "VEHICULOS_USADOS", {{"SERIE", ""}, {"FOLIO", 1087}, {"VERSION", "1.0"}, {"MONTOADQUISICION", D("150000")}, {"MONTOENAJENACION", D("120000")},
                               {"CLAVEVEHICULAR", "0012345"}, {"MARCA", "NISSAN"}, {"TIPO", "SEDAN"}, {"MODELO", "2015"}, {"NUMEROMOTOR", "MTR998877"},
                               {"NUMEROSERIE", "SER0042"}, {"NIV", "NIV0042"}, {"VALOR", D("118500")}});
}
// A document stamped with the 1.1 complement, as it was stored.
void SiembraCE(Conexion& c) {
  // TIPOOPERACION and SUBDIVISION hold values here because the CE case expects both on the page,
  // as "T. OPERACIÓN: 2" and "SUBDIVISIÓN: 0".
  Fila(c, "COMERCIOEXTERIOR", {{"SERIE", ""}, {"FOLIO", 1087}, {"VERSION", "1.1"}, {"MOTIVOTRASLADO", ""}, {"TIPOOPERACION", "2"},
                               {"CLAVEDEPEDIMENTO", "A1"}, {"CERTIFICADOORIGEN", "0"}, {"INCOTERM", "FOB"}, {"SUBDIVISION", "0"},
                               {"TIPOCAMBIOUSD", D("17.250000")}, {"TOTALUSD", D("192.87")}});
}
// One with the 2.0 complement: no operation type, no subdivision; its dollar rate
// with the six decimals the element may carry.
void SiembraCE20(Conexion& c) {
  // QVariant() stores NULL, unlike the empty text in MOTIVOTRASLADO. The rate 17.251234 has to
  // print whole: rounded to two decimals it would read 17.25 and the CE20 case would fail.
  Fila(c, "COMERCIOEXTERIOR", {{"SERIE", ""}, {"FOLIO", 1087}, {"VERSION", "2.0"}, {"MOTIVOTRASLADO", ""}, {"TIPOOPERACION", QVariant()},
                               {"CLAVEDEPEDIMENTO", "A1"}, {"CERTIFICADOORIGEN", "1"}, {"NUMEROCERTIFICADOORIGEN", "CO-778899"},
                               {"INCOTERM", "FOB"}, {"SUBDIVISION", QVariant()}, {"TIPOCAMBIOUSD", D("17.251234")},
                               {"TOTALUSD", D("192.87")}});
}

// The request that prints (or previews) the invoice 1087 of the series through the launcher.
PeticionImpresion Peticion(const char* lanzador, const QString& serie = QStringLiteral("")) {
  // The header table and the folio are fixed, so a test varies just the launcher and the series.
  PeticionImpresion p;
  p.lanzador = Str(lanzador);
  p.encabezado = QStringLiteral("FACTURAS");
  p.serie = serie;
  p.folio = 1087;
  return p;
}

// The value in complemento goes into FACTURAS.COMPLEMENTO and may differ from nombre: the case SPC
// stores SPCONSTRUCCION. The seeder is a plain function pointer, so a lambda with captures does
// not fit. The texts in muestra are compared with blanks removed.
struct CasoLanzador {
  const char* nombre;
  const char* lanzador;
  const char* complemento;
  void (*siembra)(Conexion&);
  std::vector<const char*> muestra;
};
// GoogleTest finds this overload through the type's namespace and shows the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const CasoLanzador& c, std::ostream* os) { *os << c.nombre; }

class LanzadorComplemento : public ::testing::TestWithParam<CasoLanzador> {};

TEST_P(LanzadorComplemento, UnPdfConEmisorLugarYCadaPartidaUnaVez) {
  const CasoLanzador& c = GetParam();
  EntornoCfdi e;
  Documento(e, c.complemento);
  c.siembra(e.con());
  ImprimeDocumento(e.sesion, Peticion(c.lanzador));
  // Messages are checked before the file, so a launcher that fails reports its own reason and not
  // just a missing PDF.
  ASSERT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join('|').toStdString();
  const QString pdf = RutaPdfImpresion(e.sesion, QStringLiteral(""), 1087);
  ASSERT_TRUE(QFileInfo::exists(pdf));
  GuardaArtefacto(pdf, QStringLiteral("%1.pdf").arg(Str(c.nombre)));
  // Only the document's PDF is in the folder.
  EXPECT_EQ(QDir(QFileInfo(pdf).path()).entryList({QStringLiteral("*.PDF")}, QDir::Files).size(), 1);
  // Two forms of the text are used. The issuer and the invoice lines are searched in the text as
  // extracted. The complement's texts are searched with blanks removed on both sides, so "T.
  // OPERACIÓN: 2" is compared as "T.OPERACIÓN:2" and the gap between caption and value does not
  // matter.
  const QString texto = TextoPdf(pdf);
  const QString compacto = SinBlancos(texto);
  for (const char* m : {"EKU-900317-3C9", "VILLAHERMOSA, TABASCO", "ESCUELA KEMPER URGATE"})
    EXPECT_TRUE(texto.contains(Str(m))) << m << "\n" << texto.toStdString();
  for (const char* m : c.muestra) EXPECT_TRUE(compacto.contains(SinBlancos(Str(m)))) << m << "\n" << texto.toStdString();
  // Counting catches lines multiplied by the complement's rows: joining three lines with the two
  // INE rows would give six, and each description would appear twice.
  for (const char* linea : {"GAMEPAD007", "PARTIDA NUMERO 2", "PARTIDA NUMERO 3"})
    EXPECT_EQ(texto.count(Str(linea)), 1) << linea << "\n" << texto.toStdString();
  // An empty result means the check found nothing; joining the list puts every finding in the
  // failure text.
  EXPECT_EQ(RevisaImpresion(pdf, TimbrePrueba().uuid).join(QLatin1Char('\n')).toStdString(), "");
}

// CE and CE20 use the same launcher and the same complement kind, and differ in the seeded row and
// the texts expected from it. The names become part of the test names, so they must be unique and
// free of blanks and hyphens.
INSTANTIATE_TEST_SUITE_P(
    Facturas, LanzadorComplemento,
    ::testing::Values(CasoLanzador{"INE", "ImprimeFacturaINE", "INE", SiembraINE, {"JAL", "COL", "Campaña"}},
                      CasoLanzador{"IEDU", "ImprimeFacturaIEDU", "IEDU", SiembraIEDU, {"DATOS COMPLEMENTO IEDU", "MARIA LOPEZ RUIZ"}},
                      CasoLanzador{"SPC", "ImprimeFacturaSPC", "SPCONSTRUCCION", SiembraSPC, {"LIC-2025-0042", "CALLE ROBLE"}},
                      CasoLanzador{"VU", "ImprimeFacturaVU", "VEHICULOSUSADOS", SiembraVU, {"NISSAN", "NIV0042"}},
                      CasoLanzador{"CE", "ImprimeFacturaCE", "CExterior", SiembraCE,
                                   {"DATOS COMPLEMENTO COMERCIO EXTERIOR", "FOB", "T. OPERACIÓN: 2", "SUBDIVISIÓN: 0",
                                    "T. DE CAMBIO: $ 17.25"}},
                      CasoLanzador{"CE20", "ImprimeFacturaCE", "CExterior", SiembraCE20,
                                   {"DATOS COMPLEMENTO COMERCIO EXTERIOR", "VERSIÓN: 2.0", "NUM. CERT. ORIGEN: CO-778899",
                                    "CLAV. PEDIMENTO: A1", "TOTAL USD: $ 192.87", "T. DE CAMBIO: $ 17.251234"}}),
    [](const auto& i) { return std::string(i.param.nombre); });

// A stamped invoice reprinted through a complement launcher after the company
// and its branch moved states the issuer and the place of its stamp.
TEST(LanzadorComplementoSucursal, ReimpresionConElEmisorDelTimbre) {
  EntornoCfdi e;
  Documento(e, "INE");
  SiembraINE(e.con());
  // The helper takes the printing step as a callable that returns the PDF's path, and gives back
  // the text of the printouts before and after the move.
  const auto [antes, despues] = ImprimeAntesYDespuesDeMudarse(
      e, QStringLiteral(""), 1087,
      [&] {
        ImprimeDocumento(e.sesion, Peticion("ImprimeFacturaINE"));
        return RutaPdfImpresion(e.sesion, QStringLiteral(""), 1087);
      },
      QStringLiteral("INE-reimpresion"));
  // The first text is checked by itself because two printouts that both lacked the address would
  // still be equal below.
  for (const char* m : {"AV. INSURGENTES SUR 1234", "VILLAHERMOSA, TABASCO"})
    EXPECT_TRUE(antes.contains(Str(m))) << m << "\n" << antes.toStdString();
  EXPECT_EQ(despues.toStdString(), antes.toStdString());
  EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join('|').toStdString();
}

// The place of issue is the document's own branch, by the name the branch was
// given, not a branch "1" that another office may hold.
TEST(LanzadorComplementoSucursal, LugarDeLaSucursalDelDocumento) {
  EntornoCfdi e;
  Documento(e, "CExterior");
  SiembraCE20(e.con());
  Conexion& c = e.con();
  // The rename has to come before the INSERT. It has no WHERE, so run afterwards it would rename
  // branch '1' as well and there would be no second branch to confuse with the document's own.
  c.Ejecuta(QStringLiteral("UPDATE SUCURSALES SET SUCURSAL = 'MATRIZ'"));
  c.Ejecuta(QStringLiteral("UPDATE FACTURAS SET SUCURSAL = 'MATRIZ'"));
  c.Ejecuta(QStringLiteral("INSERT INTO SUCURSALES (SUCURSAL, CIUDAD, ESTADO) VALUES ('1', 'MERIDA', 'YUCATAN')"));
  ImprimeDocumento(e.sesion, Peticion("ImprimeFacturaCE"));
  ASSERT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join('|').toStdString();
  const QString texto = TextoPdf(RutaPdfImpresion(e.sesion, QStringLiteral(""), 1087));
  EXPECT_TRUE(texto.contains(QStringLiteral("VILLAHERMOSA, TABASCO"))) << texto.toStdString();
  // MERIDA on the page would mean the place was read from branch '1' and not from MATRIZ.
  EXPECT_FALSE(texto.contains(QStringLiteral("MERIDA"))) << texto.toStdString();
}

TEST(LanzadorComplementoTextos, PalabraDeMonedaYRfcConGuiones) {
  // Blanks and case are ignored, so " usd " gives DOLARES, while a key without a word of its own,
  // such as JPY, comes back as it is.
  const char* const monedas[][2] = {{"MXN", "PESOS"}, {"USD", "DOLARES"}, {"EUR", "EUROS"}, {" usd ", "DOLARES"}, {"JPY", "JPY"}, {"", ""}};
  for (const auto& m : monedas) EXPECT_EQ(PalabraMoneda(Str(m[0])), Str(m[1])) << m[0];
  // The last six characters before the three-character ending form the middle group: 12 characters
  // split 3-6-3 and 13 split 4-6-3. An empty text still gets both hyphens, and the 17 characters
  // of the last pair are cut to 13 before the split.
  const char* const rfcs[][2] = {{"EKU9003173C9", "EKU-900317-3C9"}, {"XAXX010101000", "XAXX-010101-000"}, {"", "--"},
                                 {"ABCD0101010001234", "ABCD-010101-000"}};
  for (const auto& r : rfcs) EXPECT_EQ(RfcConGuiones(Str(r[0])), Str(r[1])) << r[0];
}

// What a printout after stamping does with bad data: a PDF, or the message that
// the document is stamped and its PDF was not written; the stamp always stays.
struct CasoDato {
  const char* nombre;
  // Runs on the stamped and seeded document, just before it is printed.
  std::function<void(EntornoCfdi&)> cambia;
  bool pdf;
  // The defaults let most cases stop at pdf. The fields are filled by position, so a case that
  // names another launcher must write its series too.
  QString serie = QStringLiteral("");
  const char* lanzador = "ImprimeFacturaSPC";
};
void PrintTo(const CasoDato& c, std::ostream* os) { *os << c.nombre; }

class DatosDeImpresion : public ::testing::TestWithParam<CasoDato> {};

TEST_P(DatosDeImpresion, PdfOMensajeDeTimbradoSinPdf) {
  const CasoDato& c = GetParam();
  EntornoCfdi e;
  Documento(e, "SPCONSTRUCCION");
  SiembraSPC(e.con());
  c.cambia(e);
  ImprimeDocumento(e.sesion, Peticion(c.lanzador, c.serie));
  // The folder is read after the change, so a case that rewrites RUTA is checked at its new path.
  // The file name is the series followed by the folio: the case with two blanks expects "
  // 1087.PDF".
  const QString carpeta = e.con().Escalar(QStringLiteral("SELECT RUTA FROM CLAFIEL WHERE SERIE = ''")).toString();
  const QString pdf = carpeta + c.serie + QStringLiteral("1087.PDF");
  const QString mensajes = e.mensajes.Textos().join('|');
  if (c.pdf) {
    EXPECT_TRUE(QFileInfo::exists(pdf)) << mensajes.toStdString();
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.toStdString();
    GuardaArtefacto(pdf, QStringLiteral("documento.pdf"));
  } else {
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // Two fragments are compared, which leaves the rest of the message free to differ from case to
    // case.
    EXPECT_TRUE(mensajes.contains(QStringLiteral("El documento 1087 quedó timbrado y su timbre está guardado, pero no se generó su PDF")))
        << mensajes.toStdString();
    EXPECT_TRUE(mensajes.contains(QStringLiteral("regenere su PDF"))) << mensajes.toStdString();
  }
  // Checked for both outcomes, since a printout that fails must leave the stored stamp as it was.
  EXPECT_EQ(e.con().Escalar(QStringLiteral("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = '' AND FOLIO = 1087")).toString(),
            QStringLiteral("9FB6ED1A-5F37-4FEF-980A-7F8C83F51894"));
}

void Pagare(EntornoCfdi& e, const char* pagare) {
  // PLAZO is set along with the note, because a note without it gives no PDF.
  e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET PAGARE = ?, PLAZO = 30"), {Str(pagare)});
}
// Stores the name alone; the picture exists only if the test creates it.
void Cupon(EntornoCfdi& e, const char* nombre) { e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET CUPON = ?"), {Str(nombre)}); }

// Odd notes such as "/30" or "1/2/3" still print, while missing data stops the PDF. The plain
// invoice launcher runs with and without a total, which ties its failure to the NULL and not to
// the launcher.
INSTANTIATE_TEST_SUITE_P(
    Casos, DatosDeImpresion,
    ::testing::Values(
        CasoDato{"serie_con_blancos", [](EntornoCfdi&) {}, true, QStringLiteral("  ")},
        CasoDato{"pagare_5_30", [](EntornoCfdi& e) { Pagare(e, "5/30"); }, true},
        CasoDato{"pagare_12", [](EntornoCfdi& e) { Pagare(e, "12"); }, true},
        CasoDato{"pagare_sin_interes", [](EntornoCfdi& e) { Pagare(e, "/30"); }, true},
        CasoDato{"pagare_dos_barras", [](EntornoCfdi& e) { Pagare(e, "1/2/3"); }, true},
        CasoDato{"pagare_sin_plazo",
                 [](EntornoCfdi& e) {
                   // Pagare sets PLAZO to 30, so the NULL must follow it; in the other order this
                   // would be the pagare_5_30 case, which prints.
                   Pagare(e, "5/30");
                   e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET PLAZO = NULL"));
                 },
                 false},
        CasoDato{"cupon_ausente", [](EntornoCfdi& e) { Cupon(e, "cupon.png"); }, false},
        CasoDato{"cupon_con_ruta", [](EntornoCfdi& e) { Cupon(e, "../cupon.png"); }, false},
        // Without its total there is no amount to print nor to put in words.
        CasoDato{"total_nulo", [](EntornoCfdi& e) { e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET TOTAL = NULL")); }, false},
        CasoDato{"total_nulo_factura_simple", [](EntornoCfdi& e) { e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET TOTAL = NULL")); },
                 false, QStringLiteral(""), "GeneraReporteFactura"},
        CasoDato{"factura_simple", [](EntornoCfdi&) {}, true, QStringLiteral(""), "GeneraReporteFactura"},
        CasoDato{"empresa_nula", [](EntornoCfdi& e) { e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET EMPRESA = NULL")); }, false},
        CasoDato{"sin_serie_en_certificados", [](EntornoCfdi& e) { e.con().Ejecuta(QStringLiteral("DELETE FROM CLAFIEL")); }, false},
        CasoDato{"carpeta_sin_escritura",
                 [](EntornoCfdi& e) {
                   // A folder under a plain file cannot be created, not even by root.
                   const QString archivo = QDir(CarpetaTemporal()).filePath(QStringLiteral("no-es-carpeta"));
                   QFile f(archivo);
                   // A fatal assertion here returns from the lambda, not from the test that called
                   // it.
                   ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                   // The final slash is needed because the test appends the file name directly to
                   // RUTA.
                   e.con().Ejecuta(QStringLiteral("UPDATE CLAFIEL SET RUTA = ?"), {archivo + QStringLiteral("/salida/")});
                 },
                 false}),
    [](const auto& i) { return std::string(i.param.nombre); });

// A coupon picture in the images folder prints.
TEST(DatosDeImpresionCupon, CuponEnLaCarpetaDeImagenes) {
  EntornoCfdi e;
  Documento(e, "VEHICULOSUSADOS");
  SiembraVU(e.con());
  QDir().mkpath(CarpetaImagenes(e.sesion));
  QImage i(60, 20, QImage::Format_RGB32);
  i.fill(Qt::blue);
  // The save is asserted because a missing picture would stop the PDF, as in cupon_ausente, and
  // hide the real cause.
  ASSERT_TRUE(i.save(QDir(CarpetaImagenes(e.sesion)).filePath(QStringLiteral("cupon.png"))));
  Cupon(e, "cupon.png");
  Pagare(e, "3/30");
  ImprimeDocumento(e.sesion, Peticion("ImprimeFacturaVU"));
  const QString pdf = RutaPdfImpresion(e.sesion, QStringLiteral(""), 1087);
  ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf, QStringLiteral("cupon.pdf"));
  const QString texto = TextoPdf(pdf);
  // The note "3/30" prints its rate as 3%, and its amount is the invoice's total.
  for (const char* m : {"BUENO POR", "$ 3,327.01", "3%"}) EXPECT_TRUE(texto.contains(Str(m))) << m << "\n" << texto.toStdString();
}

// An INE invoice not stamped yet, as a preview finds it.
void IneSinTimbrar(EntornoCfdi& e) {
  // Documento leaves the invoice stamped, so the stamp is cleared afterwards. The DATOSELECTRONICA
  // row itself stays, which gives the preview one more row to remove.
  Documento(e, "INE");
  SiembraINE(e.con());
  e.con().Ejecuta(QStringLiteral("UPDATE DATOSELECTRONICA SET UUID = NULL, TIMBRADO = NULL"));
}

// None of the tables keeps a row of the document.
void SinFilas(EntornoCfdi& e, std::initializer_list<const char*> tablas) {
  // A table name cannot be bound as a parameter, so it is written into the SQL; pass fixed names.
  // EXPECT lets the loop go on and report each table that still has rows.
  for (const char* tabla : tablas)
    EXPECT_EQ(e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SERIE = '' AND FOLIO = 1087").arg(QLatin1String(tabla))).toInt(), 0)
        << tabla;
}

// The preview of an INE invoice opens the viewer, writes no PDF and, once the
// viewer is closed, leaves no row of the document.
TEST(VistaPreviaComplemento, IneAbreElVisorSinPdfYSinFilas) {
  EntornoCfdi e;
  IneSinTimbrar(e);
  const PeticionImpresion p = Peticion("VistaPreviaFacturaINE");
  const QString pdf = RutaPdfImpresion(e.sesion, QStringLiteral(""), 1087);
  ImprimeDocumento(e.sesion, p);
  EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join('|').toStdString();
  VisorReporte* visor = nullptr;
  // The visibility test skips viewers that earlier tests closed but that still exist as widgets.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<VisorReporte*>(w); v && v->isVisible()) visor = v;
  ASSERT_NE(visor, nullptr);
  // The title is the series, two blanks and the folio; with the empty series that leaves "  1087".
  EXPECT_EQ(visor->windowTitle(), QStringLiteral(" 1087").prepend(QStringLiteral(" ")));
  const QString png = QDir(CarpetaTemporal()).filePath(QStringLiteral("vista-previa-ine.png"));
  visor->grab().save(png);
  GuardaArtefacto(png, QStringLiteral("vista-previa-ine.png"));
  EXPECT_FALSE(QFileInfo::exists(pdf));
  // Counted while the viewer is still open: the rows are already gone when ImprimeDocumento
  // returns.
  SinFilas(e, {"FACTURAS", "DETFAC", "REGINE", "DATOSELECTRONICA", "IMPUESTOS"});
  visor->close();
  // Handles the events left by the close, before a later test looks through the top-level widgets.
  QApplication::processEvents();
}

// A preview whose launcher fails removes the previewed document at once.
TEST(VistaPreviaComplemento, LanzadorQueFallaNoDejaFilas) {
  EntornoCfdi e;
  IneSinTimbrar(e);
  // Set after Documento, which copies EMPRESA into CONTRIBUYENTE; in this order only EMPRESA is
  // missing, the column the message names.
  e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET EMPRESA = NULL"));
  const PeticionImpresion p = Peticion("VistaPreviaFacturaINE");
  ImprimeDocumento(e.sesion, p);
  EXPECT_TRUE(e.mensajes.Textos().join('|').contains(QStringLiteral("Faltan datos de la empresa (EMPRESA)")))
      << e.mensajes.Textos().join('|').toStdString();
  SinFilas(e, {"FACTURAS", "DETFAC", "REGINE", "DATOSELECTRONICA"});
  EXPECT_FALSE(QFileInfo::exists(RutaPdfImpresion(e.sesion, QStringLiteral(""), 1087)));
}

}  // namespace
