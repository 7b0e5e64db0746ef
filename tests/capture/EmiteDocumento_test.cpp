/*
 * Runs GuardaDocumento on a captured document and checks what sealing, stamping, marking, writing
 * and printing leave behind, with an HTTP service in the test process playing the PAC. The
 * fixture's hooks record print requests instead of printing and count the calls to the XML writer.
 * A test sets its conditions, calls Emite, then compares the returned result with the database
 * rows, the recorded requests and the file on disk. The service answers on the server's own
 * thread, so what it shares with the test body is atomic or guarded by a mutex. The last test does
 * without the fixture and checks as a table which launcher a document class and complement get.
 */
#include "capture/EmisionPrueba.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <mutex>

#include "capture/emision/EmiteDocumento.h"
#include "capture/emision/GuardaDocumento.h"
#include "cfdi/ConsultasCfdi.h"
#include "cfdi/PacFalso.h"
#include "cfdi/XmlTimbrado40.h"
#include "platform/db/SentenciasConexion.h"
#include "pac/EntornoPac.h"
#include "pac/TablasMultiPac.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "reports/ArFactura.h"
#include "reports/AyudaImpresion.h"
#include "reports/GeneraReporte.h"

namespace {

// Both values come back inside the fake stamp: the expected CADENATIMBRE has the first after the
// stamp date and the second after the seal.
const QString kRfcProveedor = QStringLiteral("SPR190613I52");
const QString kCertificadoSat = QStringLiteral("30001000000500003416");  // the SAT test certificate

// The CFDI the stamping request carries in base64, and its Sello attribute.
QByteArray DocumentoDeLaSolicitud(const std::string& cuerpo) {
  // Base64 has no "<", so the capture ends at the closing tag. With no match the captured text is
  // empty, and so are the bytes returned.
  const auto xml = QRegularExpression("<xml>([^<]*)</xml>").match(QString::fromStdString(cuerpo)).captured(1);
  return QByteArray::fromBase64(xml.toLatin1());
}
QString SelloDeSolicitud(const std::string& cuerpo) {
  const QString documento = QString::fromUtf8(DocumentoDeLaSolicitud(cuerpo));
  // The leading space and the `="` make the whole attribute name match, so a longer name that
  // merely contains "Sello" is not taken. The first match wins; none gives an empty seal.
  return QRegularExpression(" Sello=\"([^\"]*)\"").match(documento).captured(1);
}

}  // namespace

// A fake Dfacture service on 127.0.0.1 that stamps what it is sent (code 100) or
// refuses it; the session's installation points at it.
class EmiteDocumentoPrueba : public EntornoEmision {
protected:
  // The order matters: the route is registered before the service starts, so no request finds it
  // without a handler, and the address goes into the settings only after the start.
  void SetUp() override {
    CreaTablasMultiPac(e.sesion);
    pac.servidor.Post("/WSTimbradoSOAP.svc", [this](const httplib::Request& req, httplib::Response& res) {
      // Counted before any check, so refused requests count too; the preview test relies on this
      // when it expects 0.
      ++solicitudes;
      // Goes on only when the first helper returns true and the second false; otherwise the
      // response stays as they left it.
      if (!AtiendeContratoDfacture(req, res) || RechazaComoDfacture(req, res)) return;
      if (!timbra) {
        // The detailed message is the part SinTimbreNoSeMarcaNiSeImprime later looks for in the
        // error of the emission.
        res.set_content(RespuestaDfacture(req, "<a:codigo>301</a:codigo><a:mensaje>XML mal formado</a:mensaje>"
                                                           "<a:mensajedetallado>Sello no valido</a:mensajedetallado>"),
                        "text/xml");
        return;
      }
      // Stamped at the PACs' clock, never before the document.
      // A UUID of its own, as a PAC gives each stamp.
      const TimbreSat timbre =
          TimbreSat::De(SelloDeSolicitud(req.body), "1.1", {}, FechaTimbradoDe(DocumentoDeLaSolicitud(req.body)));
      {
        // The inner block holds the lock just for the two assignments, so date and UUID change
        // together and the answer is built without it.
        std::lock_guard<std::mutex> l(candadoFecha);
        fechaTimbrado = timbre.fecha;
        uuid = timbre.uuid;
      }
      res.set_content(RespuestaDfacture(req, MiembrosTimbreDfacture(timbre) + "<a:codigo>100</a:codigo>"),
                      "text/xml");
    });
    pac.Inicia();
    const std::pair<const char*, QString> ajustes[] = {
        {"DfactureDireccion", pac.Url()}, {"DfactureUsuario", "usuario.pruebas"}, {"DfacturePassword", "secreto"},
        {"PacSegundosEspera", "5"},       {"PacSegundosConexion", "5"}};
    for (const auto& [n, v] : ajustes) e.sesion.instalacion->FijaValor(n, v);
    ganchos.timbra = nullptr;  // the PAC rotation
    // Keeps a copy of the request, so a test can run its query after the save has returned.
    ganchos.imprime = [this](Sesion&, const PeticionImpresion& p) { impresiones.push_back(p); };
    // The program's stamped-file writer, counted.
    ganchos.escribeTimbrado = [this](Sesion& s, const QString& serie, int folio) {
      // Counted before the writer runs, so a call that throws is counted as well.
      ++escritos;
      GeneraXMLTimbrado40(s, serie, folio);
    };
  }

  // Refills the scratch rows for each call, so a test may call it twice: the second document gets
  // folio 2. Option 1 issues the document and 2 only previews it. The title and the two addenda
  // pairs are what the printout's ADDENDA text is later checked against.
  ResultadoGuardado Emite(int opcion = 1) {
    TemporalesDe("ADMIN");
    CapturaDocumento c = Captura();
    c.marcas["chkAddendaPdf"] = true;
    c.textos["txtTitulo"] = "SORIANA";
    c.addenda = {{"PEDIDO", "123"}, {"TIENDA", "9"}};
    e.sesion.iOpcionCaptura = opcion;
    return GuardaDocumento(e.sesion, c, "A", ganchos);
  }

  // Both names are spliced into the SQL, so pass literals only. The document is fixed to A1. A
  // null column reads as empty text, so a comparison with "" does not tell null from empty.
  QString Columna(const QString& tabla, const QString& columna) {
    return e.con().Escalar(QStringLiteral("SELECT %1 FROM %2 WHERE SERIE = 'A' AND FOLIO = 1").arg(columna, tabla))
        .toString();
  }
  QString ArchivoXml() { return e.sesion.sCarpetaDatos + QStringLiteral("/A1.xml"); }

  ServidorHttpPrueba pac;
  std::mutex candadoFecha;
  QString fechaTimbrado, uuid;  // of the last stamp
  QString FechaTimbrado() {
    // The returned copy is made before the guard is released, so the caller never holds a
    // reference to the shared text.
    std::lock_guard<std::mutex> l(candadoFecha);
    return fechaTimbrado;
  }
  QString Uuid() {
    std::lock_guard<std::mutex> l(candadoFecha);
    return uuid;
  }
  std::atomic<bool> timbra{true};
  std::atomic<int> solicitudes{0};
  std::vector<PeticionImpresion> impresiones;
  int escritos = 0;
};

TEST_F(EmiteDocumentoPrueba, FacturaCapturadaSeSellaTimbraMarcaEImprime) {
  int lecturas = 0;
  // The lambda refers to a local counter, so the observer is taken off again right after Emite;
  // this also keeps the test's own queries out of the count.
  ObservaSentencias(e.con(), [&](const QString& sql, const QVariantList&) {
    lecturas += sql == consultas_cfdi::kEncabezado.arg("FACTURAS") ? 1 : 0;
  });
  const ResultadoGuardado r = Emite();
  ObservaSentencias(e.con(), {});
  EXPECT_EQ(lecturas, 1);  // the original string and the XML take one read of the document
  ASSERT_EQ(r.folio, 1);
  EXPECT_TRUE(r.emision.timbrado) << r.emision.error.toStdString() << e.mensajes.Textos().join("|").toStdString();
  EXPECT_TRUE(e.sesion.bTimbrado);
  // "A" needs the whole path: the tests with no stamp, with a failed file write and with a preview
  // all find "S" here.
  EXPECT_EQ(Columna("FACTURAS", "GENFACTURA"), "A");
  EXPECT_EQ(Columna("DATOSELECTRONICA", "UUID"), Uuid());
  EXPECT_EQ(escritos, 1);
  e.GuardaBaseDatos("emision.sqlite");

  // The written XML is the stamped one, which the SAT's schema and transform
  // accept for the stored original string.
  QFile f(ArchivoXml());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray xml = f.readAll();
  GuardaArtefacto(ArchivoXml(), "A1.xml");
  EXPECT_TRUE(xml.contains("<tfd:TimbreFiscalDigital"));
  EXPECT_EQ(ErroresEsquema(SinAddenda(xml)), "");
  EXPECT_EQ(CadenaSat(xml), Columna("DATOSELECTRONICA", "CADENAORIG"));

  // An ASSERT, because the reference to the first element below needs it to exist.
  ASSERT_EQ(impresiones.size(), 1u);
  const PeticionImpresion& p = impresiones[0];
  EXPECT_EQ(p.lanzador, "GeneraReporteFactura");
  EXPECT_EQ(p.addendaPdf, 1);
  EXPECT_FALSE(p.vistaPrevia);
  EXPECT_FALSE(p.mantenAbierto);
  EXPECT_EQ(p.serie + QString::number(p.folio), "A1");
  // The document query the printout reads: one row per line, the stamp text and
  // the addenda text first of their names.
  Registros q = e.con().Consulta(p.consulta, p.parametros);
  ASSERT_TRUE(q.Siguiente());
  // Fields in order: version, UUID, date, provider's RFC, seal, SAT certificate. The UUID and date
  // are those the service kept for its last stamp, so a mix-up between stored and printed values
  // shows here.
  EXPECT_EQ(q.Texto("CADENATIMBRE"), "||1.1|" + Uuid() + "|" + FechaTimbrado() + "|" + kRfcProveedor + "|" +
                                         Columna("DATOSELECTRONICA", "SELLO") + "|" + kCertificadoSat + "||");
  // Each line ends in \r, the last one included, and the pairs keep the order of the capture.
  EXPECT_EQ(q.Texto("ADDENDA"), "ADDENDA SORIANA\rPEDIDO = 123\rTIENDA = 9\r");
  EXPECT_EQ(q.Texto("COMPLEMENTO"), "SORIANA");
  EXPECT_EQ(q.Texto("DESCRIPCION"), QStringLiteral("CONTROL DE JUEGO ÑANDÚ"));
  EXPECT_EQ(q.Texto("CERTIFICADO"), "30001000000500003416");
  // Pins the width of the print query: a column added or dropped fails here.
  EXPECT_EQ(q.Columnas(), 84);
  EXPECT_FALSE(q.Siguiente());
}

TEST_F(EmiteDocumentoPrueba, SinTimbreNoSeMarcaNiSeImprime) {
  timbra = false;
  const ResultadoGuardado r = Emite();
  ASSERT_EQ(r.folio, 1);
  EXPECT_FALSE(r.emision.timbrado);
  EXPECT_FALSE(e.sesion.bTimbrado);
  EXPECT_TRUE(r.emision.error.contains("Sello no valido")) << r.emision.error.toStdString();
  EXPECT_EQ(r.emision.error, e.sesion.sErrorPAC);
  EXPECT_EQ(Columna("FACTURAS", "GENFACTURA"), "S");
  EXPECT_EQ(Columna("DATOSELECTRONICA", "UUID"), "");
  EXPECT_TRUE(impresiones.empty());
  EXPECT_EQ(escritos, 0);
  // A lower bound, so the test does not depend on how many attempts the rotation makes.
  EXPECT_GE(solicitudes.load(), 1);
}

TEST_F(EmiteDocumentoPrueba, UnaFallaTrasElTimbreNoLoDeshace) {
  // Replaces the counting writer, so `escritos` says nothing in this test. The failure comes when
  // the stamp is already stored, which is why the UUID is found below while the mark is still "S".
  ganchos.escribeTimbrado = [](Sesion&, const QString&, int) {
    throw ErrorBD{QStringLiteral("disco lleno"), QStringLiteral("28")};
  };
  const ResultadoGuardado r = Emite();
  ASSERT_EQ(r.folio, 1);
  EXPECT_EQ(Columna("DATOSELECTRONICA", "UUID"), Uuid());
  EXPECT_EQ(Columna("FACTURAS", "GENFACTURA"), "S");
  EXPECT_TRUE(impresiones.empty());
  // The save shows no box of its own: the command's one box tells this word,
  // without the engine's code.
  EXPECT_FALSE(e.mensajes.Textos().join("|").contains("disco lleno")) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(r.emision.error, QStringLiteral("El documento A1 quedó guardado, pero su emisión no terminó: disco lleno. No "
                                            "lo capture de nuevo: búsquelo en \"Documentos\", que termina su emisión."));
}

TEST_F(EmiteDocumentoPrueba, VistaPreviaNoEscribeXmlNiTimbra) {
  const ResultadoGuardado r = Emite(2);
  ASSERT_EQ(r.folio, 1);
  EXPECT_EQ(r.emision.error, "");
  EXPECT_FALSE(QFile::exists(ArchivoXml()));
  EXPECT_EQ(solicitudes.load(), 0);
  EXPECT_EQ(Columna("FACTURAS", "GENFACTURA"), "S");
  // The seal is stored for a preview too; only the stamp, the mark and the file are left out.
  EXPECT_FALSE(Columna("DATOSELECTRONICA", "SELLO").isEmpty());
  ASSERT_EQ(impresiones.size(), 1u);
  EXPECT_EQ(impresiones[0].lanzador, "GeneraReporteFactura");
  EXPECT_TRUE(impresiones[0].vistaPrevia);
  EXPECT_TRUE(impresiones[0].mantenAbierto);
  // Before the stamp the stamp text carries only the seal.
  EXPECT_EQ(impresiones[0].parametros.value(0).toString(),
            "||1.1||||" + Columna("DATOSELECTRONICA", "SELLO") + "|||");
}

// Invoice A1 is stamped while the company is in Villahermosa; then the company
// moves to Monterrey, its branch takes another postal code and city, and a new
// branch opens at the old postal code. The reprint of A1 states the issuer, its
// postal code and the place of issue as they were at the stamp; the preview of
// A2, not stamped, today's.
TEST_F(EmiteDocumentoPrueba, LaReimpresionDiceElEmisorDelTimbre) {
  // Company and branch get different postal codes on purpose: the issuer's line must show the
  // company's (86050) and the place of issue the branch's (86000). The branch UPDATE has no WHERE,
  // so it changes every branch there is at that moment.
  auto empresa = [&](const char* direccion, const char* colonia, const char* ciudad, const char* estado, const char* cp,
                     const char* cpSucursal) {
    e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET EMPRESA = 'ESCUELA KEMPER URGATE', DIRECCION = ?, COLONIA = ?, CIUDAD = ?, "
                                   "ESTADO = ?, CP = ?"),
                    {direccion, colonia, ciudad, estado, cp});
    e.con().Ejecuta(QStringLiteral("UPDATE SUCURSALES SET CP = ?, CIUDAD = ?, ESTADO = ?"), {cpSucursal, ciudad, estado});
  };
  empresa("AV. PASEO TABASCO 1203", "LINDAVISTA", "VILLAHERMOSA", "TABASCO", "86050", "86000");
  const ResultadoGuardado timbrada = Emite();
  ASSERT_TRUE(timbrada.emision.timbrado) << timbrada.emision.error.toStdString();
  EXPECT_EQ(e.con().Escalar("SELECT CP FROM EMISOR_TIMBRADO WHERE SERIE = 'A' AND FOLIO = 1").toString(), "86050");
  empresa("AV. CONSTITUCION 400", "CENTRO", "MONTERREY", "NUEVO LEON", "64000", "64099");
  // Added after the move, or the UPDATE of all branches would overwrite it. From here on 86000
  // belongs to CARDENAS, so a reprint of A1 that looked the city up today would print CARDENAS
  // instead of VILLAHERMOSA.
  Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "2"}, {"CP", "86000"}, {"CIUDAD", "CARDENAS"}, {"ESTADO", "TABASCO"}, {"REGIMEN", "601"}});
  const ResultadoGuardado vista = Emite(2);
  ASSERT_EQ(vista.folio, 2) << vista.emision.error.toStdString();

  // 86000 is right in both printouts, so it is in neither list of absent values; the city beside
  // it tells the two times apart.
  const struct {
    int folio;
    bool vistaPrevia;
    const char *archivo, *direccion, *rfc, *ciudad, *lugar;
    std::vector<const char*> ausentes;  // the issuer's values of the other time
  } casos[] = {
      {1, false, "reimpresion-timbrada.PDF", "AV. PASEO TABASCO 1203 COL. LINDAVISTA", "RFC: EKU9003173C9 C.P. 86050",
       "VILLAHERMOSA,TABASCO", "86000 - VILLAHERMOSA, TABASCO", {"MONTERREY", "CARDENAS", "64099"}},
      {2, true, "vista-previa-sin-timbre.PDF", "AV. CONSTITUCION 400 COL. CENTRO", "RFC: EKU9003173C9 C.P. 64000",
       "MONTERREY,NUEVO LEON", "86000 - CARDENAS, TABASCO", {"VILLAHERMOSA", "LINDAVISTA", "86050"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.archivo);
    PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QStringLiteral("A"), c.folio, 1, 0, 0, c.vistaPrevia, false)->Ejecuta();
    const QString pdf = RutaPdfImpresion(e.sesion, QStringLiteral("A"), c.folio);
    ASSERT_TRUE(QFile::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
    GuardaArtefacto(pdf, QString::fromLatin1(c.archivo));
    const QString texto = TextoPdf(pdf);
    // Blanks are removed from both sides, so the spacing of the text taken from the PDF does not
    // matter.
    for (const char* linea : {c.direccion, c.rfc, c.ciudad, c.lugar})
      EXPECT_TRUE(SinBlancos(texto).contains(SinBlancos(QString::fromLatin1(linea)))) << linea << "\n" << texto.toStdString();
    // The label's value is the postal code alone: "86000 - VILLAHERMOSA, TABASCO" is cut to
    // "86000". Comparing whole lists also requires the label to give exactly one value.
    EXPECT_EQ(ValoresDeRotulo(pdf, QStringLiteral("Lugar de Expedición:")), QStringList{QString::fromLatin1(c.lugar).left(5)});
    for (const char* otra : c.ausentes) EXPECT_FALSE(texto.contains(QLatin1String(otra))) << otra << "\n" << texto.toStdString();
  }
}

TEST(ImpresionDe, ElLanzadorDeCadaClaseYComplemento) {
  // A complement without a launcher of its own (LIVERPOOL) falls back to the plain report, and so
  // does CExterior on a transfer, which then does not use the foreign-trade query either.
  // NOTASCARGO and NOTASDESC get an empty launcher.
  const struct {
    const char* encabezado;
    const char* complemento;
    bool vistaPrevia;
    const char* lanzador;
    int tipoNota;
    int addendaPdf;
    bool comercioExterior;
  } casos[] = {
      {"FACTURAS", "", false, "GeneraReporteFactura", 0, 1, false},
      {"FACTURAS", "LIVERPOOL", true, "GeneraReporteFactura", 0, 1, false},
      {"FACTURAS", "INE", false, "ImprimeFacturaINE", 0, 0, false},
      {"FACTURAS", "CExterior", true, "VistaPreviaFacturaCE", 0, 0, true},
      {"FACTURAS", "IEDU", false, "ImprimeFacturaIEDU", 0, 0, false},
      {"NOTASCRED", "CExterior", false, "ImprimeNotaCE", 1, 0, true},
      {"NOTASCRED", "INE", true, "VistaPreviaNotaINE", 1, 0, false},
      {"NOTASCRED", "", false, "GeneraReporteNota", 1, 0, false},
      {"TRASLADOS", "CExterior", false, "GeneraReporteTraslado", 0, 1, false},
      {"TRASLADOS", "INE", false, "ImprimeFacturaINE", 0, 0, false},
      {"TRASLADOS", "VEHICULOSUSADOS", true, "VistaPreviaFacturaVU", 0, 0, false},
      {"NOTASCARGO", "", false, "", 0, 0, false},
      {"NOTASDESC", "INE", false, "", 0, 0, false},
  };
  for (const auto& c : casos) {
    // The last argument is true for every row, yet addendaPdf comes out 1 only with the plain
    // invoice and transfer reports.
    const PeticionImpresion p = ImpresionDe(c.encabezado, c.complemento, c.vistaPrevia, true);
    const std::string nombre = std::string(c.encabezado) + "/" + c.complemento;
    EXPECT_EQ(p.lanzador, c.lanzador) << nombre;
    EXPECT_EQ(p.tipoNota, c.tipoNota) << nombre;
    EXPECT_EQ(p.addendaPdf, c.addendaPdf) << nombre;
    EXPECT_EQ(UsaConsultaComercioExterior(c.encabezado, c.complemento), c.comercioExterior) << nombre;
    // The plain reports take the preview as a flag, while the others have it in their name, so
    // their flag must stay false: with a preview asked for, LIVERPOOL gives GeneraReporteFactura
    // and true, CExterior gives VistaPreviaFacturaCE and false.
    const bool plano = p.lanzador.startsWith("GeneraReporte");
    EXPECT_EQ(p.vistaPrevia, plano && c.vistaPrevia) << nombre;
  }
}
