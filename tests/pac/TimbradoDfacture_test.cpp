/*
 * Runs the Dfacture stamping adapter against a local HTTP handler and checks what ends up in the
 * database, in the session and on the wire. A fixture test sets `responde`, calls the adapter
 * directly or through the rotation, then compares columns of DATOSELECTRONICA and DATOS_RESPONSE,
 * the session's error fields and the requests kept in `peticiones`. The file cfdi40-real.xml plays
 * two parts, the document that is sent and the source of the stamp expected back, so the answers
 * and the expectations cannot drift apart. The SolicitudDfacture tests post nothing: they check
 * the request builder and the file reader alone.
 */
#include "pac/EntornoPac.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>

#include "cfdi/ReglasPac.h"
#include "cfdi/AyudaCfdi.h"
#include "cfdi/TimbreSat.h"
#include "pac/RotacionPacs.h"
#include "pac/ServicioDfacture.h"
#include "pac/TimbradoDfacture.h"
#include "platform/xml/DocumentoXml.h"

namespace {

// A file that cannot be opened gives an empty array and no failure of its own, so a wrong name
// shows up later, as empty attributes or an answer without a stamp.
QByteArray Archivo(const QString& nombre) {
  QFile f(DatoPrueba("pac/" + nombre));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The real document's seal, stored as the seal of every document here; its last
// eight characters end the QR text.
QString Sello() { return AtributoXml(Archivo("cfdi40-real.xml"), "Sello"); }
QString FinSello() { return Sello().right(8); }

// The fixture's own stamp element: the reference for what is stored.
QString AtributoTFD(const QString& nombre) {
  // The stamp is cut out before the attribute is looked up because some names, Version among them,
  // also stand on the invoice's root, which comes first in the document.
  return AtributoDeTexto(CortaTimbre(QString::fromUtf8(Archivo("cfdi40-real.xml"))), nombre);
}


// Code 100 brings the stamp as loose members and no XML, so the adapter has to build the tfd
// element itself. Version is not among the six members, yet EsperaTimbreGuardado asks for it: the
// adapter must supply it.
std::string TimbreCodigo100() {
  QString timbre;
  // Both %1 places take the name and %2 the value, so one pass gives, for example,
  // <a:UUID>...</a:UUID> with the fixture's UUID inside.
  for (const char* n : {"FechaTimbrado", "NoCertificadoSAT", "RfcProvCertif", "SelloCFD", "SelloSAT", "UUID"})
    timbre += QStringLiteral("<a:%1>%2</a:%1>").arg(n, AtributoTFD(n));
  return RespuestaDfacture("TimbrarCFDI40", "<a:Timbre>" + timbre + "</a:Timbre><a:codigo>100</a:codigo>");
}

// Code 506 brings no loose members but the whole stamped document in base64, from which the
// adapter has to take the stamp. It is the same document that feeds TimbreCodigo100, so both
// answers must leave the same row behind.
std::string TimbreCodigo506() {
  return RespuestaDfacture("TimbrarCFDI40", "<a:codigo>506</a:codigo><a:mensaje>Previamente timbrado</a:mensaje><a:xml>" +
                                        QString::fromLatin1(Archivo("cfdi40-real.xml").toBase64()) + "</a:xml>");
}

}  // namespace

// Gives each test one unstamped invoice, O 52375239, as a database row and as a file at rutaXml.
// Tests on other documents add their own rows and mostly keep sending this same file, since the
// handlers here answer without comparing the file with the row.
class TimbradoDfacture : public EntornoPac {
protected:
  void SetUp() override {
    // The base goes first: the folder and the database used by the next lines come from it.
    EntornoPac::SetUp();
    // In order: the header table, the branch column that declares the series, the series and
    // folio, the receiver's RFC, the total and the seal. An empty column name means that no branch
    // declares the series.
    AgregaDocumento("FACTURAS", "SERIEFACTURA", "O", 52375239, "XAXX010101000", "1160", Sello());
    rutaXml = carpeta.path() + "/O52375239.xml";
    QFile f(rutaXml);
    // A fatal failure inside SetUp keeps the test body from running, so no test goes on without
    // its file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The fixture's line ends become CR LF, the form the adapter's reader strips, so that the
    // first test can compare the bytes sent with the fixture on a single line. The file is flushed
    // when f goes out of scope, before a test reads it.
    f.write(Archivo("cfdi40-real.xml").replace("\n", "\r\n"));
  }
  // The id comes from the stamp received, while receiver and total follow the database row and not
  // the file: the stored "1160" is printed as 1160.0, and a transfer stamped with this same file
  // gets its own receiver and 0.0.
  QString TextoQREsperado() {
    return "https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=" + AtributoTFD("UUID") +
           "&re=EKU9003173C9&rr=XAXX010101000&tt=1160.0&fe=" + FinSello();
  }
  // Checks the stored row field by field, then as XML, then as an image. `caso` also names the
  // bitmap file, so callers pass distinct texts that are valid in a file name. An ASSERT here
  // leaves only this helper; the calling test goes on.
  void EsperaTimbreGuardado(const char* caso) {
    EXPECT_EQ(Columna("DATOSELECTRONICA", "UUID", "O", 52375239).toString(), AtributoTFD("UUID")) << caso;
    EXPECT_EQ(Columna("DATOSELECTRONICA", "SELLOSAT", "O", 52375239).toString(), AtributoTFD("SelloSAT")) << caso;
    EXPECT_EQ(Columna("DATOSELECTRONICA", "CERTIFICADOSAT", "O", 52375239).toString(), AtributoTFD("NoCertificadoSAT"));
    EXPECT_EQ(Columna("DATOSELECTRONICA", "FECHATIMBRADO", "O", 52375239).toString(), AtributoTFD("FechaTimbrado"));
    const QString timbrado = Columna("DATOSELECTRONICA", "TIMBRADO", "O", 52375239).toString();
    // The element is stored apart from its document, so it must declare the tfd prefix itself or
    // it would not load alone. The opening and the ending are compared as text because the parse
    // below accepts other spacing too.
    EXPECT_TRUE(timbrado.startsWith("<tfd:TimbreFiscalDigital xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\""));
    EXPECT_TRUE(timbrado.endsWith("  />"));
    // The stored element is well formed and carries the fixture's values.
    DocumentoXml d;
    ASSERT_TRUE(d.Carga(timbrado)) << caso;
    for (const char* n : {"Version", "UUID", "FechaTimbrado", "RfcProvCertif", "SelloCFD", "NoCertificadoSAT", "SelloSAT"})
      EXPECT_EQ(d.Raiz().Atributo(n), AtributoTFD(n)) << caso << " " << n;
    const QByteArray imagen = Columna("DATOSELECTRONICA", "IMGCBBPAC", "O", 52375239).toByteArray();
    // "BM" are the two bytes that open a BMP file; this tells a wrong image format apart from a QR
    // code with the wrong text.
    EXPECT_TRUE(imagen.startsWith("BM")) << caso;
    EXPECT_EQ(LeeQR(imagen, QString("qr-%1.bmp").arg(caso)), TextoQREsperado()) << caso;
  }
  QString rutaXml;
};

TEST_F(TimbradoDfacture, Codigos100Y506GuardanElTimbreYSuImagenQR) {
  struct Caso { const char* nombre; std::string respuesta; };
  // The answers are built once, before the loop, and one set of expectations serves both: a first
  // stamp and one that had been made earlier must look the same to the user.
  const Caso casos[] = {{"100", TimbreCodigo100()}, {"506", TimbreCodigo506()}};
  for (const auto& c : casos) {
    // Without this the 506 case could pass on the UUID, stamp and image that the 100 case stored.
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = NULL, TIMBRADO = NULL, IMGCBBPAC = NULL");
    // The handler keeps `c` by reference, so it is good only for posts made during this pass; the
    // next pass puts a new handler in its place.
    responde = [&](const httplib::Request&, httplib::Response& r) { r.set_content(c.respuesta, "text/xml"); };
    // Read anew for each case because the counter goes on growing: 506 adds one to today's stamps
    // just as 100 does.
    const qint64 antes = TimbresDeHoy();
    ASSERT_TRUE(TimbraCFDIMultiPac(s, rutaXml, "O", 52375239)) << c.nombre << s.sErrorPAC.toStdString();
    EXPECT_TRUE(s.bTimbrado);
    EXPECT_EQ(s.sErrorPAC, "") << c.nombre;
    EXPECT_EQ(s.sStatusHTTP, "200");
    EXPECT_EQ(TimbresDeHoy(), antes + 1) << c.nombre;
    EXPECT_EQ(Columna("DATOS_RESPONSE", "PROVEEDORTIMBRADO", "O", 52375239).toString(), "DFACTURE");
    EsperaTimbreGuardado(c.nombre);
  }
  bd.GuardaArtefacto("timbrado.sqlite");

  // The request: a CFDI 4.0 to TimbrarCFDI40 with its action, the account and the
  // sealed file without its line ends, in base64.
  ASSERT_EQ(Peticiones(), 2u);
  EXPECT_EQ(peticiones[0].soapAction, "http://tempuri.org/IWSTimbradoSOAP/TimbrarCFDI40");
  DocumentoXml peticion;
  ASSERT_TRUE(peticion.Carga(peticiones[0].cuerpo));
  EXPECT_EQ(peticion.TextoDe("/s:Envelope/s:Body/TimbrarCFDI40/user").value_or(""), "usuario.pruebas");
  // The ampersand has to be escaped on its way into the request; reading the same value back
  // through the parser shows that it was.
  EXPECT_EQ(peticion.TextoDe("/s:Envelope/s:Body/TimbrarCFDI40/password").value_or(""), "clave&secreta");
  const QByteArray enviado = QByteArray::fromBase64(peticion.TextoDe("//xml").value_or("").toLatin1());
  // SetUp wrote CR LF, the reader drops both characters, and so the bytes equal the fixture with
  // no line ends left at all.
  EXPECT_EQ(enviado, Archivo("cfdi40-real.xml").replace("\r", "").replace("\n", ""));
  // The root is the Envelope, its first child the Body, and that one's first child the operation,
  // which must declare the service's namespace itself. A Header placed before the Body would break
  // this path.
  EXPECT_EQ(peticion.Raiz().PrimerHijo().PrimerHijo().Atributo("xmlns"), "http://tempuri.org/");
}

// Each row goes through the rotation, and its text must reach the session and ERRORTIMBRADO while
// no box is shown. The number of posts tells whether the answer was taken as final (1) or asked
// again (4).
TEST_F(TimbradoDfacture, RespuestasMalasDejanSuTextoYNadaTimbrado) {
  // Only Dfacture is in the rotation: a definite 200 answer ends the dispatch at
  // once; a refusal with another status, or an answer that leaves unknown whether
  // the document was stamped, is tried four times.
  struct Caso {
    const char* nombre;
    std::function<void(httplib::Response&)> respuesta;
    // Start of the adapter's own text. In an uncertain case it may come after the warning, on the
    // line below it.
    QString inicioError;
    QString status;
    size_t posts;
    // True when the answer leaves open whether a stamp exists; it must agree with TimbreIncierto
    // and with the warning at the head of the error.
    bool incierto = false;
  };
  const Caso casos[] = {
      // A status but 200 is Dfacture's own refusal only with its SOAP fault; a
      // gateway's status or another page leaves the outcome unknown.
      {"http 500 with a SOAP fault",
       [](httplib::Response& r) {
         r.status = 500;
         r.set_content("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultstring>x</faultstring></s:Fault></s:Body></s:Envelope>", "text/xml");
       },
       "Error Código de Estado Web Service Status: 500: Internal Server ErrorAl Timbrar la Factura: O52375239", "500", 4},
      {"http 500 with another page", [](httplib::Response& r) { r.status = 500; r.set_content("<fault/>", "text/xml"); },
       "Error Código de Estado Web Service Status: 500: Internal Server ErrorAl Timbrar la Factura: O52375239", "500", 4,
       true},
      {"http 504 from a gateway",
       [](httplib::Response& r) {
         // This row expects the opening of the warning itself, so it meets the first half of the
         // text check below; the other uncertain rows meet the second half.
         r.status = 504;
         r.set_content("<html>Gateway Time-out</html>", "text/html");
       },
       "No se recibió una respuesta completa del PAC DFACTURE", "504", 4,
       true},
      {"refusal 301",
       [](httplib::Response& r) {
         // The single quotes around "no" are there for the stored copy: the session keeps 'no',
         // while ERRORTIMBRADO must hold "no" in double quotes.
         r.set_content(RespuestaDfacture("TimbrarCFDI40", "<a:codigo>301</a:codigo><a:mensaje>XML mal formado</a:mensaje>"
                                                  "<a:mensajedetallado>Sello 'no' valido</a:mensajedetallado>"),
                       "text/xml");
       },
       "Problema: \r\nDocumento: O52375239\r\n Código: 301\r\n Mensaje: XML mal formado\r\n Detalle: Sello 'no' valido",
       "200", 1},
      {"garbage", [](httplib::Response& r) { r.set_content("<html><body>Oops", "text/html"); },
       "Ocurrió un error al procesar la respuesta XML del Web Service Error Code: ", "200", 4, true},
      {"empty body", [](httplib::Response& r) { r.set_content("", "text/xml"); },
       "Ocurrió un error al procesar la respuesta XML del Web Service Error Code: ", "200", 4, true},
      {"soap fault with 200",
       [](httplib::Response& r) {
         // With status 200 the message is made of faultstring and faultcode, prefix included. A
         // fault is a definite answer, so there is one post and no uncertainty.
         r.set_content("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
                       "<faultcode>s:Client</faultcode><faultstring>Usuario no autorizado</faultstring></s:Fault>"
                       "</s:Body></s:Envelope>", "text/xml");
       },
       "El PAC DFACTURE respondió con una falla SOAP: Usuario no autorizado (código s:Client). El documento "
       "O52375239 quedó sin timbrar; vuelva a timbrarlo desde Documentos con \"Visualizar PDF\" en su renglón.",
       "200", 1},
      {"SOAP 1.2 fault with 200",
       [](httplib::Response& r) {
         // SOAP 1.2 has another namespace and other names, Code/Value and Reason/Text in place of
         // faultcode and faultstring, and here another prefix too. The message must still come out
         // in the same form as for 1.1.
         r.set_content("<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><e:Fault><e:Code>"
                       "<e:Value>e:Receiver</e:Value></e:Code><e:Reason><e:Text xml:lang=\"es\">Servicio en "
                       "mantenimiento</e:Text></e:Reason></e:Fault></e:Body></e:Envelope>", "text/xml");
       },
       "El PAC DFACTURE respondió con una falla SOAP: Servicio en mantenimiento (código e:Receiver). El documento "
       "O52375239 quedó sin timbrar; vuelva a timbrarlo desde Documentos con \"Visualizar PDF\" en su renglón.",
       "200", 1},
      {"code 100 without stamp", [](httplib::Response& r) {
         // The code claims success but there is nothing to store. Dfacture may hold a stamp for
         // the document, so the outcome is uncertain and the adapter asks again.
         r.set_content(RespuestaDfacture("TimbrarCFDI40", "<a:codigo>100</a:codigo>"), "text/xml"); },
       "Error al obtener los datos del timbre", "200", 4, true},
  };
  for (const auto& c : casos) {
    // Each case is a document never sent before.
    con->Ejecuta("UPDATE DATOS_RESPONSE SET PROVEEDORTIMBRADO = NULL");
    {
      // The server's thread adds to `peticiones` under this same mutex. Emptying the list here
      // makes the count below that of this case alone.
      std::lock_guard<std::mutex> l(candado);
      peticiones.clear();
    }
    responde = [&](const httplib::Request&, httplib::Response& r) { c.respuesta(r); };
    EXPECT_FALSE(TimbraCFDIMultiPac(s, rutaXml, "O", 52375239)) << c.nombre;
    EXPECT_FALSE(s.bTimbrado) << c.nombre;
    // An unknown outcome is told first, with the PAC's own text after it.
    const QString aviso = "No se recibió una respuesta completa del PAC DFACTURE para el documento O52375239: ";
    EXPECT_EQ(TimbreIncierto(s), c.incierto) << c.nombre;
    // Compared with the flag and not just tested, so a definite refusal that carried the warning
    // by mistake would fail as well.
    EXPECT_EQ(s.sErrorPAC.startsWith(aviso), c.incierto) << c.nombre;
    EXPECT_TRUE(s.sErrorPAC.startsWith(c.inicioError) || (c.incierto && s.sErrorPAC.contains("\r\n" + c.inicioError)))
        << c.nombre << ": " << s.sErrorPAC.toStdString();
    EXPECT_EQ(s.sStatusHTTP, c.status) << c.nombre;
    EXPECT_EQ(Peticiones(), c.posts) << c.nombre;
    QString guardado = s.sErrorPAC;
    // The stored copy is the session's text with each single quote turned into a double one; the
    // rest must match exactly, the line breaks included.
    EXPECT_EQ(Columna("DATOS_RESPONSE", "ERRORTIMBRADO", "O", 52375239).toString(), guardado.replace('\'', '"'))
        << c.nombre;
    EXPECT_TRUE(Columna("DATOSELECTRONICA", "UUID", "O", 52375239).isNull()) << c.nombre;
  }
  EXPECT_EQ(TimbresDeHoy(), 0);
  // The list is not emptied between cases, so this covers them all: through the rotation, failures
  // are left in sErrorPAC for the caller to show.
  EXPECT_TRUE(mensajes.mensajes.empty());
}

TEST_F(TimbradoDfacture, UnPacQueContestaTardeSeVuelveAPreguntarYNoSePruebaElSiguiente) {
  // Dfacture stamps the first post but answers after the client's time-out; asked
  // again, it answers "already stamped" (506) with that stamp. The next PAC of the
  // rotation would stamp the same sale a second time: it is never asked.
  std::atomic<int> posts = 0;
  // The counter is atomic because the second post can be served on another thread while the first
  // is still asleep.
  responde = [&posts](const httplib::Request&, httplib::Response& r) {
    if (++posts == 1) {
      // The pause must be longer than the client's time-out in this setup. If that time-out were
      // raised above 2500 ms, the first answer would arrive in time and the test would see one
      // post, not two.
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      r.set_content(TimbreCodigo100(), "text/xml");
    } else {
      r.set_content(TimbreCodigo506(), "text/xml");
    }
  };
  // The row says "Dfacture" and PROVEEDORTIMBRADO ends as "DFACTURE": the name is brought to
  // capitals on the way.
  AgregaPac(1, "Dfacture", 1, 1);
  AgregaPac(2, "prodigia", 1, 2);
  con->Inserta("PACS", {"PAC", "URLSOAP", "URLPOST"}, {"PRODIGIA", "accion-prodigia", "https://prodigia.example/t"});
  QStringList llamadas;
  AdaptadoresPac adaptadores = AdaptadoresPac::Predeterminados();
  adaptadores.cfdi["PRODIGIA"] = [&](Sesion& ses, const QString&, const QString& serie, int folio, const QString& soap,
                                     const QString& url) {
    llamadas << soap + " " + url;
    ses.sStatusHTTP = "200";
    // Success means exactly one row changed, so a series and folio that matched no row would not
    // be told as stamped.
    ses.bTimbrado = con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = 'U-2' WHERE SERIE = ? AND FOLIO = ?",
                                 {serie, folio}) == 1;
    return ses.bTimbrado;
  };
  EXPECT_TRUE(TimbraCFDIMultiPac(s, rutaXml, "O", 52375239, adaptadores)) << s.sErrorPAC.toStdString();
  EXPECT_EQ(llamadas, QStringList{});
  EXPECT_EQ(posts, 2);
  // The lost first answer made the outcome uncertain; recovering the stamp on the second post must
  // take that mark away.
  EXPECT_FALSE(TimbreIncierto(s));
  EXPECT_EQ(Columna("DATOS_RESPONSE", "PROVEEDORTIMBRADO", "O", 52375239).toString(), "DFACTURE");
  EsperaTimbreGuardado("tarde");
}

TEST_F(TimbradoDfacture, GuardiaDeLaCuentaDemo) {
  // The installation's account is "usuario.pruebas"; naming that same user as the demo one is what
  // makes the guard act.
  instalacion->FijaValor("DfactureUsuarioDemo", "usuario.pruebas");
  responde = [](const httplib::Request&, httplib::Response& r) { r.set_content(TimbreCodigo100(), "text/xml"); };
  // The guard acts before any post, hence the empty HTTP status and the count of zero. Called
  // directly, without the rotation, the adapter shows its message itself.
  EXPECT_FALSE(TimbraDfacture(s, rutaXml, "O", 52375239, "a", "u"));
  EXPECT_EQ(s.sErrorPAC, "Error en UsuarioPacDfacture. Contacte a soporte Técnico YOQ.");
  EXPECT_EQ(mensajes.Textos(), QStringList{s.sErrorPAC});
  EXPECT_EQ(s.sStatusHTTP, "");
  EXPECT_EQ(Peticiones(), 0u);
  // The SAT's test RFC may use the demo account.
  con->Ejecuta("UPDATE VARSIS SET RFC = 'AAA010101AAA'");
  EXPECT_TRUE(TimbraDfacture(s, rutaXml, "O", 52375239, "a", "u"));
  EXPECT_EQ(Peticiones(), 1u);
}

TEST_F(TimbradoDfacture, UnTrasladoTambienRecibeSuImagenQR) {
  // Same file and same stamp as the invoice, but the QR must take this row's receiver and total:
  // "0" is printed as 0.0.
  AgregaDocumento("TRASLADOS", "SERIETRASLADO", "T", 7, "XEXX010101000", "0", Sello());
  responde = [](const httplib::Request&, httplib::Response& r) { r.set_content(TimbreCodigo100(), "text/xml"); };
  EXPECT_TRUE(TimbraDfacture(s, rutaXml, "T", 7, "a", "u"));
  EXPECT_EQ(s.sErrorPAC, "");
  const QByteArray imagen = Columna("DATOSELECTRONICA", "IMGCBBPAC", "T", 7).toByteArray();
  EXPECT_TRUE(LeeQR(imagen, "traslado.bmp").endsWith("&rr=XEXX010101000&tt=0.0&fe=" + FinSello()));
}

TEST_F(TimbradoDfacture, RetencionGuardaElTimbreTalComoVieneYSuQR) {
  QByteArray devuelto = Archivo("retenciones10.xml");
  const QString sello = AtributoXml(devuelto, "Sello");
  AgregaDocumento("RETENCIONES", "", "R", 7, "XAXX010101000", "1234.5", sello);
  const TimbreSat timbre =
      TimbreSat::De(sello, "1.0", "6128396F-C09B-4EC6-8699-43C5F7E3B230", "2024-03-01T10:00:00");
  const QString tfd = timbre.Elemento();
  // The returned document is the fixture with a stamp put in just before its closing tag. The
  // replaced text must match that tag exactly, or the document would go back without a stamp.
  devuelto.replace("</retenciones:Retenciones>",
                   "<retenciones:Complemento>" + tfd.toUtf8() + "</retenciones:Complemento></retenciones:Retenciones>");
  responde = [&](const httplib::Request&, httplib::Response& r) {
    r.set_content(RespuestaDfacture("TimbrarRetenciones",
                            "<a:codigo>506</a:codigo><a:xml>" + QString::fromLatin1(devuelto.toBase64()) + "</a:xml>"),
                  "text/xml");
  };
  // Withholdings report in sErrorPACRet. This marker shows that a successful one leaves the
  // invoices' error text as it was.
  s.sErrorPAC = "anterior";
  // The file sent is still the invoice: the handler does not look at it, and the operation follows
  // from the function that is called.
  ASSERT_TRUE(TimbraRetencionMultiPac(s, rutaXml, "R", 7)) << s.sErrorPACRet.toStdString();
  EXPECT_TRUE(s.bTimbradoRet);
  EXPECT_EQ(s.sErrorPACRet, "");
  EXPECT_EQ(s.sErrorPAC, "anterior");
  // The withholding's stamp is stored letter for letter as it came, so the text compared is the
  // very one put into the answer.
  EXPECT_EQ(Columna("DATOSELECTRONICA", "TIMBRADO", "R", 7).toString(), tfd);
  EXPECT_EQ(Columna("DATOSELECTRONICA", "SELLOSAT", "R", 7).toString(), timbre.selloSAT);
  EXPECT_EQ(Columna("DATOSELECTRONICA", "CERTIFICADOSAT", "R", 7).toString(), timbre.noCertificadoSAT);
  EXPECT_EQ(Columna("DATOSELECTRONICA", "UUID", "R", 7).toString(), "6128396F-C09B-4EC6-8699-43C5F7E3B230");
  // A withholding's QR has its own form: no address, no end of the seal, the id last, and the
  // total with ten digits before the point and six after it. 1234.5 becomes 0000001234.500000.
  EXPECT_EQ(LeeQR(Columna("DATOSELECTRONICA", "IMGCBBPAC", "R", 7).toByteArray(), "retencion.bmp"),
            "?re=EKU9003173C9&rr=XAXX010101000&tt=0000001234.500000&id=6128396F-C09B-4EC6-8699-43C5F7E3B230");
  EXPECT_EQ(peticiones.back().soapAction, "http://tempuri.org/IWSTimbradoSOAP/TimbrarRetenciones");
  EXPECT_TRUE(peticiones.back().cuerpo.contains("<TimbrarRetenciones xmlns=\"http://tempuri.org/\">"));

  responde = [](const httplib::Request&, httplib::Response& r) { r.status = 404; };
  // The flag is still true from the stamp above, so the check after this call shows that a failure
  // resets it. The action and address given here are not the ones that count: the post still
  // reaches the local handler, under the operation's own action.
  EXPECT_FALSE(TimbraRetencionDfacture(s, rutaXml, "R", 7, "accion", "https://otro.example/x"));
  EXPECT_FALSE(s.bTimbradoRet);
  EXPECT_EQ(s.sErrorPACRet, "Error Código de Estado Web Service Status: 404: Not FoundAl Timbrar el Recibo: R7");
  // The action is the operation's, whatever the endpoint row holds.
  EXPECT_EQ(peticiones.back().soapAction, "http://tempuri.org/IWSTimbradoSOAP/TimbrarRetenciones");
}

// A withholding stamp is read in either version's spelling (1.1: SelloSAT and
// NoCertificadoSAT; 1.0: selloSAT and noCertificadoSAT), and one that lacks the
// SAT's seal or certificate is not stored nor told as a success.
TEST_F(TimbradoDfacture, RetencionLeeLasDosVersionesDelTimbreYNoGuardaUnoIncompleto) {
  const QByteArray original = Archivo("retenciones10.xml");
  const QString sello = AtributoXml(original, "Sello");
  AgregaDocumento("RETENCIONES", "", "R", 7, "XAXX010101000", "1234.5", sello);
  struct Caso {
    const char* nombre;
    const char* version;
    const char* quita;  // attribute left empty in the answer's stamp
    bool guardado;
  };
  const Caso casos[] = {
      {"1.1", "1.1", "", true},
      {"1.0", "1.0", "", true},
      {"1.1 sin SelloSAT", "1.1", "SelloSAT", false},
      {"1.1 sin NoCertificadoSAT", "1.1", "NoCertificadoSAT", false},
      {"1.0 sin selloSAT", "1.0", "selloSAT", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The incomplete cases expect empty columns and the complete ones store into this same row, so
    // what an earlier case left has to go first.
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = NULL, TIMBRADO = NULL, SELLOSAT = NULL, CERTIFICADOSAT = NULL");
    const TimbreSat timbre = TimbreSat::De(sello, c.version);
    QString tfd = timbre.Elemento();
    // An empty string starts with the nul character, so the first two rows send the stamp whole.
    // In the others the attribute stays, with an empty value. The match is case-sensitive, which
    // is why each row spells the name as its version does.
    if (*c.quita)
      tfd.replace(QRegularExpression(QStringLiteral(" %1=\"[^\"]*\"").arg(c.quita)), QStringLiteral(" %1=\"\"").arg(c.quita));
    QByteArray devuelto = original;
    devuelto.replace("</retenciones:Retenciones>", "<retenciones:Complemento>" + tfd.toUtf8() +
                                                       "</retenciones:Complemento></retenciones:Retenciones>");
    responde = [&](const httplib::Request&, httplib::Response& r) {
      // For a withholding, code 100 comes with the document in base64, where the invoice's answer
      // with that code above has loose members.
      r.set_content(RespuestaDfacture("TimbrarRetenciones",
                                      "<a:codigo>100</a:codigo><a:xml>" + QString::fromLatin1(devuelto.toBase64()) + "</a:xml>"),
                    "text/xml");
    };
    s.sErrorPACRet.clear();
    EXPECT_EQ(TimbraRetencionDfacture(s, rutaXml, "R", 7, "a", "u"), c.guardado) << s.sErrorPACRet.toStdString();
    EXPECT_EQ(s.bTimbradoRet, c.guardado);
    // A NULL column reads as an empty string, which Qt compares as equal to the null QString()
    // expected when nothing was stored.
    EXPECT_EQ(Columna("DATOSELECTRONICA", "UUID", "R", 7).toString(), c.guardado ? timbre.uuid : QString());
    EXPECT_EQ(Columna("DATOSELECTRONICA", "SELLOSAT", "R", 7).toString(), c.guardado ? timbre.selloSAT : QString());
    EXPECT_EQ(Columna("DATOSELECTRONICA", "CERTIFICADOSAT", "R", 7).toString(),
              c.guardado ? timbre.noCertificadoSAT : QString());
    if (!c.guardado) EXPECT_EQ(s.sErrorPACRet, "Error al obtener los datos del timbre");
  }
}

// The QR image follows the document wherever its series is declared: by its kind
// in CLAFIEL only, by no branch column nor CLAFIEL row at all (found in its header
// table), or by a branch column; a document found nowhere keeps its stamp and the
// user is told that its QR image is missing.
TEST_F(TimbradoDfacture, LaImagenQRNoDependeDeLaSerieDeLaSucursal) {
  con->Inserta("CLAFIEL", {"SERIE", "TIPO_DOCUMENTO"}, {"FX", "Facturas"});
  // The ampersand in the receiver's RFC is the point of this row: left as it is, it would start a
  // new parameter in the QR's address, so it has to be written as %26.
  AgregaDocumento("FACTURAS", "", "FX", 3, "K&T870512QRB", "99.5", Sello());
  AgregaDocumento("PAGOS", "", "PX", 4, "XAXX010101000", "0", Sello());
  AgregaDocumento("TRASLADOS", "SERIETRASLADO", "TX", 5, "XEXX010101000", "0", Sello());
  // Only the stamp's row exists, with no header in any table, so there is no receiver or total to
  // make a QR text from.
  Inserta("DATOSELECTRONICA", {{"SERIE", "SIN"}, {"FOLIO", 6}, {"SELLO", Sello()}});
  struct Caso {
    const char* serie;
    int folio;
    QString finQR;  // empty: no image
  };
  const Caso casos[] = {{"FX", 3, "&re=EKU9003173C9&rr=K%26T870512QRB&tt=99.5&fe=" + FinSello()},
                        {"PX", 4, "&rr=XAXX010101000&tt=0.0&fe=" + FinSello()},
                        {"TX", 5, "&rr=XEXX010101000&tt=0.0&fe=" + FinSello()},
                        {"SIN", 6, ""}};
  responde = [](const httplib::Request&, httplib::Response& r) { r.set_content(TimbreCodigo100(), "text/xml"); };
  for (const Caso& c : casos) {
    mensajes.mensajes.clear();
    // True for the document without a header as well: the stamp is stored, and only its image is
    // missing.
    EXPECT_TRUE(TimbraDfacture(s, rutaXml, c.serie, c.folio, "a", "u")) << c.serie;
    EXPECT_TRUE(s.bTimbrado) << c.serie;
    EXPECT_EQ(Columna("DATOSELECTRONICA", "UUID", c.serie, c.folio).toString(), AtributoTFD("UUID")) << c.serie;
    const QByteArray imagen = Columna("DATOSELECTRONICA", "IMGCBBPAC", c.serie, c.folio).toByteArray();
    if (!c.finQR.isEmpty()) {
      EXPECT_EQ(s.sErrorPAC, "") << c.serie;
      EXPECT_TRUE(mensajes.mensajes.empty()) << c.serie;
      const QString leido = LeeQR(imagen, QString("qr-serie-%1.bmp").arg(c.serie));
      EXPECT_TRUE(leido.startsWith("https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=" +
                                   AtributoTFD("UUID")))
          << leido.toStdString();
      EXPECT_TRUE(leido.endsWith(c.finQR)) << leido.toStdString();
    } else {
      EXPECT_TRUE(imagen.isEmpty()) << c.serie;
      // Here the call returned true and still left a text in sErrorPAC, so a text in that field
      // does not by itself mean that the document is unstamped.
      EXPECT_TRUE(s.sErrorPAC.contains("imagen QR")) << s.sErrorPAC.toStdString();
      // Fatal because the next line reads the first message, which an empty list does not have.
      ASSERT_EQ(mensajes.mensajes.size(), 1u) << c.serie;
      EXPECT_TRUE(mensajes.Textos().front().contains("quedó timbrado y su timbre está guardado"))
          << mensajes.Textos().front().toStdString();
    }
  }
}

// The account's password was encrypted by another workstation's key: nothing is
// sent, and the message names the account and the setting to type it again in.
TEST_F(TimbradoDfacture, ContrasenaQueNoSeDescifraNoSeEnvia) {
  // The password was stored under the previous key, so changing the key afterwards makes it
  // unreadable, as on another workstation.
  instalacion->FijaLlave(QByteArray(32, 'k'));
  EXPECT_FALSE(TimbraDfacture(s, rutaXml, "O", 52375239, "a", "u"));
  const QString texto = "No se pudo descifrar la contraseña de la cuenta Dfacture usuario.pruebas guardada: la llave de "
                        "la instalación de este equipo no es la que la cifró. Escríbala de nuevo en el ajuste "
                        "DfacturePassword del archivo de instalación " + instalacion->Archivo() + ".";
  EXPECT_EQ(s.sErrorPAC, texto);
  EXPECT_EQ(mensajes.Textos(), QStringList{texto});
  EXPECT_EQ(s.sStatusHTTP, "");
  EXPECT_EQ(Peticiones(), 0u);
  EXPECT_TRUE(Columna("DATOSELECTRONICA", "UUID", "O", 52375239).isNull());
  // Through the rotation with Dfacture alone: the password will not decrypt on a
  // retry either, so the message shows once and Dfacture is not asked again.
  AgregaPac(1, "DFACTURE", 1, 1);
  // Both rotations share this signature. A default argument is not part of a function pointer's
  // type, so the adapters are passed by hand below.
  struct Caso { const char* nombre; bool (*timbra)(Sesion&, const QString&, const QString&, int, const AdaptadoresPac&); };
  for (const Caso& c : {Caso{"CFDI", &TimbraCFDIMultiPac}, Caso{"retenciones", &TimbraRetencionMultiPac}}) {
    mensajes.mensajes.clear();
    EXPECT_FALSE(c.timbra(s, rutaXml, "O", 52375239, AdaptadoresPac::Predeterminados())) << c.nombre;
    EXPECT_EQ(mensajes.Textos(), QStringList{texto}) << c.nombre;
    EXPECT_EQ(Peticiones(), 0u) << c.nombre;
  }
}

// The document goes into the request as bytes: escaped as the same value given as text would be.
TEST(SolicitudDfacture, UnValorEnBytesSaleComoElMismoValorEnTexto) {
  ServicioDfacture::Cuenta c;
  c.espacio = QStringLiteral("http://tempuri.org/\"a&b\"");
  // Holds the characters that need escaping and two letters outside ASCII, which show a wrong
  // encoding. The "&amp;" is plain text here, so its own ampersand must be escaped again, giving
  // &amp;amp;.
  const QString valor = QStringLiteral("PD94<bWw>\"&amp;\" ñá");
  const QList<QPair<QString, QString>> antes = {{"user", "usuario"}, {"password", "<clave>"}};
  using ContratoDfacture::Op;
  // One form takes the last field as a name and its bytes, the other as one more pair of texts;
  // the two results must be equal byte for byte.
  EXPECT_EQ(ServicioDfacture::Solicitud(c, Op::TimbrarCFDI33, antes, QStringLiteral("xml"), valor.toUtf8()),
            ServicioDfacture::Solicitud(c, Op::TimbrarCFDI33, antes + QList<QPair<QString, QString>>{{"xml", valor}}));
  // Both escaped as Qt escapes HTML text.
  EXPECT_TRUE(ServicioDfacture::Solicitud(c, Op::TimbrarCFDI33, antes, QStringLiteral("xml"), valor.toUtf8())
                  .contains("<xml>" + valor.toHtmlEscaped().toUtf8() + "</xml>"));
}

// The file sent loses each CR and the LF after it; a lone LF stays.
TEST(SolicitudDfacture, ElArchivoSeLeeSinSaltosDeLineaDeWindows) {
  // In "\r\r\n\n" the first CR goes alone, the second takes the LF after it, and the last LF has
  // no CR before it and stays: the result is "\n".
  const std::pair<QByteArray, QByteArray> casos[] = {
      {"<a>\r\n<b/>\r\n</a>\r\n", "<a><b/></a>"}, {"a\rb", "ab"}, {"a\nb", "a\nb"},
      {"\r\n\r\n", ""}, {"\r\r\n\n", "\n"}, {"x\r", "x"}, {"", ""}};
  QTemporaryDir carpeta;
  const QString ruta = carpeta.path() + "/d.xml";
  for (const auto& [escrito, leido] : casos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(escrito);
    f.close();
    // An empty array is the right result for two of the rows, so a file that could not be read is
    // given as "?" to keep the two apart.
    EXPECT_EQ(ServicioDfacture::LeeSinSaltos(ruta).value_or("?"), leido) << escrito.toStdString();
  }
  EXPECT_FALSE(ServicioDfacture::LeeSinSaltos(carpeta.path() + "/no-existe.xml"));
}

// The request's elements are the contract's, in its order, whatever order the
// values come in; a value the operation lacks, or one missing, is refused
// before anything is sent.
TEST(SolicitudDfacture, LosElementosSonLosDelContratoEnSuOrden) {
  ServicioDfacture::Cuenta c;
  c.espacio = kEspacioDfacturePruebas;
  using ContratoDfacture::Op;
  // The values come in reverse and mixed order, and uuidRelacionado is empty: an empty value
  // counts as given, and only a name that is left out is refused.
  const QByteArray solicitud = ServicioDfacture::Solicitud(
      c, Op::CancelacionRetenciones,
      {{"uuidRelacionado", ""}, {"motivo", "02"}, {"password_pfx", "p"}, {"uuid", "6128396F-C09B-4EC6-8699-43C5F7E3B230"},
       {"rfc", "EKU9003173C9"}, {"password", "c"}, {"user", "u"}});
  // Reads the request the way the service's side does, from its content type, action and body.
  // Being accepted is the proof that the elements follow the contract.
  const SolicitudDfacture leida = LeeSolicitudDfacture(
      "text/xml; charset=utf-8", "http://tempuri.org/IWSTimbradoSOAP/CancelacionRetenciones", solicitud);
  ASSERT_TRUE(leida.Aceptada()) << leida.cuerpo;
  EXPECT_EQ(leida.Valor("motivo"), "02");
  EXPECT_EQ(leida.Valor("rfc"), "EKU9003173C9");
  EXPECT_FALSE(RechazoDfacture(leida));
  // uuid is left out here. In the next call it is given, so that the extra folio is the only
  // reason left to refuse.
  EXPECT_THROW(ServicioDfacture::Solicitud(c, Op::AcuseCancelacion, {{"user", "u"}, {"password", "c"}}),
               std::logic_error);
  EXPECT_THROW(ServicioDfacture::Solicitud(c, Op::AcuseCancelacion,
                                           {{"user", "u"}, {"password", "c"}, {"uuid", "x"}, {"folio", "1"}}),
               std::logic_error);
}

// A CFDI 3.3 goes to TimbrarCFDI33 with its action; a document of a version the
// service has no operation for is not posted.
TEST_F(TimbradoDfacture, CadaVersionVaASuOperacion) {
  // A stored 3.3 document was stamped before the SAT stopped taking 3.3.
  const PacAntesDeAbril2023 epoca;
  QByteArray cfdi33;
  {
    QFile f(DatoPrueba("cfdi/cfdi33-real-editado.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    cfdi33 = f.readAll();
  }
  // This form takes the request and answers for the operation asked for. It may also refuse the
  // document by itself, which is how the 3.3 row gets CFDI33102 although the text here says 301.
  responde = [](const httplib::Request& req, httplib::Response& r) {
    r.set_content(RespuestaDfacture(req, "<a:codigo>301</a:codigo><a:mensaje>XML mal formado</a:mensaje>"), "text/xml");
  };
  struct Caso {
    const char* nombre;
    QByteArray documento;
    QString accion;  // empty: nothing posted
    QString codigo;  // of the service's refusal
  };
  // The edited 3.3 copy no longer matches its published seal: the service refuses it for that.
  const Caso casos[] = {
      {"3.3", cfdi33, "http://tempuri.org/IWSTimbradoSOAP/TimbrarCFDI33", "CFDI33102"},
      {"4.0", Archivo("cfdi40-real.xml"), "http://tempuri.org/IWSTimbradoSOAP/TimbrarCFDI40", "301"},
      {"3.2", QByteArray(cfdi33).replace("Version=\"3.3\"", "Version=\"3.2\""), "", ""},
  };
  for (const Caso& c : casos) {
    QFile f(rutaXml);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.documento);
    f.close();
    const size_t antes = Peticiones();
    // The action given is that of TimbrarCFDI33 for all three rows, and the 4.0 row still expects
    // TimbrarCFDI40: the document's version decides, not the argument.
    EXPECT_FALSE(TimbraDfacture(s, rutaXml, "O", 52375239, "http://tempuri.org/IWSTimbradoSOAP/TimbrarCFDI33", "u"));
    if (c.accion.isEmpty()) {
      EXPECT_EQ(Peticiones(), antes) << c.nombre;
      EXPECT_TRUE(s.sErrorPAC.startsWith("Dfacture no timbra comprobantes de la versión \"3.2\"")) << c.nombre;
      // Nothing was posted, so the last entry of `peticiones` would belong to an earlier case.
      continue;
    }
    // Fatal because the next line reads the last request, which must be the one of this case.
    ASSERT_EQ(Peticiones(), antes + 1) << c.nombre;
    EXPECT_EQ(peticiones.back().soapAction, c.accion) << c.nombre;
    // The service read it and answered for that operation: its refusal reached the adapter.
    EXPECT_TRUE(s.sErrorPAC.startsWith("Problema: ")) << c.nombre << s.sErrorPAC.toStdString();
    EXPECT_TRUE(s.sErrorPAC.contains("Código: " + c.codigo)) << c.nombre << s.sErrorPAC.toStdString();
  }
}
