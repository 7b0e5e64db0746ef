/*
 * Checks the Prodigia stamping adapter against an HTTP server that the fixture runs itself, with
 * one route for invoices and one for withholdings. A test puts the answer in `cuerpo` and
 * `status`, calls the adapter directly or through the rotation, then compares the database, the
 * session and the requests kept in `recibidas`. The server first reviews the document it gets, so
 * the prepared answer goes out only for one that passes. One test uses a separate server that
 * speaks Prodigia's contract, and another builds requests without posting them.
 */
#include "pac/EntornoPac.h"

#include <QRegularExpression>

#include "pac/PacConFallas.h"

#include "cfdi/AyudaCfdi.h"
#include "cfdi/RevisionPacFalso.h"
#include "pac/ContratoProdigia.h"
#include "cfdi/TimbreSat.h"
#include "pac/RotacionPacs.h"
#include "pac/ServicioProdigia.h"
#include "pac/TimbradoDfacture.h"
#include "pac/TimbradoProdigia.h"
#include "platform/xml/DocumentoXml.h"

namespace {

// The unnamed namespace keeps this function private to its file, so a function of the same name in
// another test does not clash when both are linked together. A file that cannot be opened gives an
// empty array.
QByteArray Archivo(const QString& nombre) {
  QFile f(DatoPrueba("pac/" + nombre));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QString AtributoTFD(const QString& nombre) {
  return AtributoDeTexto(CortaTimbre(QString::fromUtf8(Archivo("cfdi40-real.xml"))), nombre);
}

// A Prodigia answer: the inner servicioTimbrado document as the escaped text of "return";
// the stamp's members are those of the stamp inside the returned document.
std::string Respuesta(const QString& ok, const QString& codigo, const QString& mensaje, const QByteArray& timbrado) {
  // The message is escaped twice, here as text of the inner document and again when that document
  // becomes the text of "return": a "<" travels as "&amp;lt;".
  QString interno = "<servicioTimbrado><timbradoOk>" + ok + "</timbradoOk><codigo>" + codigo + "</codigo><mensaje>" +
                    mensaje.toHtmlEscaped() + "</mensaje>";
  // With no document there are no stamp members at all, which is the form of a refusal.
  if (!timbrado.isEmpty()) {
    const QString tfd = CortaTimbre(QString::fromUtf8(timbrado));
    // TFD 1.1 names; a 1.0 stamp (withholding) starts them in lower case.
    auto dato = [&](const QString& nombre) {
      // For a 1.0 stamp "SelloSAT" finds nothing, and the second try reads "selloSAT". The
      // answer's own members keep one spelling whatever the version.
      const QString v = AtributoDeTexto(tfd, nombre);
      return v.isEmpty() ? AtributoDeTexto(tfd, nombre.left(1).toLower() + nombre.mid(1)) : v;
    };
    interno += "<UUID>" + dato("UUID") + "</UUID><FechaTimbrado>" + dato("FechaTimbrado") +
               "</FechaTimbrado><noCertificadoSAT>" + dato("NoCertificadoSAT") + "</noCertificadoSAT><selloSAT>" +
               dato("SelloSAT") + "</selloSAT><xmlBase64>" + QString::fromLatin1(timbrado.toBase64()) +
               "</xmlBase64>";
  }
  interno += "</servicioTimbrado>";
  // The reader has to parse twice: first the envelope, then the text of "return" as a document of
  // its own.
  return ("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
          "<ns2:timbradoResponse xmlns:ns2=\"urn:prodigia\"><return>" +
          interno.toHtmlEscaped() + "</return></ns2:timbradoResponse></soap:Body></soap:Envelope>")
      .toStdString();
}

}  // namespace

// Holds the invoice's row and file, the local server with the answer it is to give, and the
// account's settings. The handler reads `status` and `cuerpo` at the moment of each post, so a
// test can change them between calls.
class TimbradoProdigia : public EntornoPac {
protected:
  void SetUp() override {
    EntornoPac::SetUp();
    // Receiver and total here differ from those the Dfacture tests store for the same XML, which
    // lets the QR check show that they come from the row.
    AgregaDocumento("FACTURAS", "SERIEFACTURA", "O", 52375239, "COSC8001137NA", "1000",
                    AtributoXml(Archivo("cfdi40-real.xml"), "Sello"));
    rutaXml = carpeta.path() + "/O52375239.xml";
    QFile f(rutaXml);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Archivo("cfdi40-real.xml"));
    f.close();
    // Both routes share one handler; the path tells which operation of the contract applies, and
    // that operation's first field tells where in the request the document is.
    for (const char* ruta : {"/servicio/Timbrado4.0", "/PadeApp/TimbradoRet2.0"})
      prodigia.servidor.Post(ruta, [this](const httplib::Request& req, httplib::Response& res) {
        // The handler runs on the server's own thread, and the request list is shared with the
        // test.
        std::lock_guard<std::mutex> l(candado);
        // Recorded before the review, so a request that the review refuses is still counted.
        recibidas.push_back({QString::fromStdString(req.get_header_value("SOAPAction")),
                             QString::fromUtf8(req.body.c_str())});
        // What a PAC checks before it stamps; a refusal in Prodigia's servicioTimbrado.
        if (const RechazoPac r = RevisaAntesDeTimbrar(DocumentoDeSolicitud(
                req.body, ContratoProdigia::Busca(req.path == "/servicio/Timbrado4.0" ? "TIMBRADO" : "TIMBRADORETENCION")
                              ->campos.value(0))); !r.codigo.isEmpty())
          return res.set_content(Respuesta("false", r.codigo, MensajeRechazo(r), {}), "text/xml;charset=UTF-8");
        // Reached only when the review found nothing. A refusal from the review has already gone
        // out above, without the status the test prepared.
        res.status = status;
        res.set_content(cuerpo, "text/xml;charset=UTF-8");
      });
    // The routes are set before the server starts, and Url is asked for only afterwards, when
    // there is an address to give.
    prodigia.Inicia();
    // The password has characters that XML must escape, so that the tests see it survive the trip
    // through the request.
    const std::pair<const char*, QString> ajustes[] = {
        {"ProdigiaContrato", "1f2e3d4c-0000-4abc-8def-0123456789ab"}, {"ProdigiaUsuario", "usuarioprod1"},
        {"ProdigiaPassword", "clave<&>ok1"},                         {"ProdigiaEspacioTimbrado", "urn:tim"},
        {"ProdigiaEspacioRetenciones", "urn:timret"}};
    for (const auto& [nombre, valor] : ajustes) instalacion->FijaValor(nombre, valor);
  }
  // Calls the adapter directly, without the rotation. The action given is not sent: for invoices
  // the request carries an empty SOAPAction header, which the first test checks.
  bool Timbra() { return TimbraProdigia(s, rutaXml, "O", 52375239, "accion", prodigia.Url("/servicio/Timbrado4.0")); }
  QVariant Dato(const QString& columna) { return Columna("DATOSELECTRONICA", columna, "O", 52375239); }

  struct Recibida {
    QString soapAction, cuerpo;
  };
  QString rutaXml;
  int status = 200;
  // Body of the next answers, sent with `status`. It stays until the test changes it, so a test
  // with several cases sets it before each call.
  std::string cuerpo;
  std::vector<Recibida> recibidas;
  // Declared last and so destroyed first, before the list and the answer that its handler uses.
  ServidorHttpPrueba prodigia;
};

// The second answer has timbradoOk "false" and still counts as a stamp: code 307 comes with the
// stamped document. It is stored and counted like a new one, and the only difference is the box
// that warns of test mode.
TEST_F(TimbradoProdigia, TimbreNuevoY307SeGuardanConSuImagenQR) {
  struct Caso {
    const char* nombre;
    std::string respuesta;
    QStringList avisos;
  };
  const QString prueba = "El Comprobante se ha timbrado correctamente pero se ha detectado que ha sido en modo pruebas "
                         "por lo que el comprobante posiblemente no sea válido, si es usted cliente final contacte a "
                         "soporte técnico YOQ";
  const Caso casos[] = {
      {"nuevo", Respuesta("true", "200", "OK", Archivo("cfdi40-real.xml")), {}},
      {"307", Respuesta("false", "307", "  *** generado en modo de pruebas *** ", Archivo("cfdi40-real.xml")),
       {prueba}},
  };
  for (const auto& c : casos) {
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = NULL, TIMBRADO = NULL, IMGCBBPAC = NULL");
    // The boxes are compared as a whole list, so one left from the case before would make this one
    // fail.
    mensajes.mensajes.clear();
    cuerpo = c.respuesta;
    const qint64 antes = TimbresDeHoy();
    EXPECT_TRUE(Timbra()) << c.nombre << s.sErrorPAC.toStdString();
    EXPECT_TRUE(s.bTimbrado);
    EXPECT_EQ(s.sErrorPAC, "") << c.nombre;
    EXPECT_EQ(TimbresDeHoy(), antes + 1);
    EXPECT_EQ(mensajes.Textos(), c.avisos) << c.nombre;
    // Pairs each column with the stamp's attribute that fills it, as the names differ in more than
    // their case: CERTIFICADOSAT holds NoCertificadoSAT.
    for (const auto& [columna, atributo] : {std::pair{"UUID", "UUID"}, {"FECHATIMBRADO", "FechaTimbrado"},
                                            {"CERTIFICADOSAT", "NoCertificadoSAT"}, {"SELLOSAT", "SelloSAT"}})
      EXPECT_EQ(Dato(columna).toString(), AtributoTFD(atributo)) << c.nombre << columna;
    DocumentoXml tfd;
    ASSERT_TRUE(tfd.Carga(Dato("TIMBRADO").toString())) << c.nombre;
    EXPECT_EQ(tfd.Raiz().Nombre(), "tfd:TimbreFiscalDigital");
    EXPECT_EQ(tfd.Raiz().Atributo("SelloCFD"), AtributoTFD("SelloCFD"));
    // The receiver and the total are those of the row added in SetUp, with 1000 printed as 1000.0,
    // and fe is the last eight characters of the fixture's seal.
    EXPECT_EQ(LeeQR(Dato("IMGCBBPAC").toByteArray(), QString("prodigia-%1.bmp").arg(c.nombre)),
              "https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=" + AtributoTFD("UUID") +
                  "&re=ISD950921HE5&rr=COSC8001137NA&tt=1000.0&fe=hNjeNw==");
  }
  // The request: empty SOAPAction header, the account, the document in CDATA.
  const Recibida& r = recibidas.front();
  EXPECT_EQ(r.soapAction, "");
  EXPECT_FALSE(r.cuerpo.section("<![CDATA[", 0, 0).contains('\n'));  // the frame is one line
  DocumentoXml d;
  ASSERT_TRUE(d.Carga(r.cuerpo));
  const QString base = "/soapenv:Envelope/soapenv:Body/tim:timbrado/";
  EXPECT_EQ(d.TextoDe(base + "contrato").value_or(""), "1f2e3d4c-0000-4abc-8def-0123456789ab");
  EXPECT_EQ(d.TextoDe(base + "usuario").value_or(""), "usuarioprod1");
  // Read back through the parser, the password must be the plain one; sent without escaping, its
  // "<" would have broken the document that was just loaded.
  EXPECT_EQ(d.TextoDe(base + "passwd").value_or(""), "clave<&>ok1");
  QFile ini(instalacion->Archivo());  // kept encrypted in the settings
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_FALSE(ini.readAll().contains("clave<&>ok1"));
  EXPECT_EQ(d.TextoDe(base + "opciones").value_or(""), "REGRESAR_CON_ERROR_307_XML");
  EXPECT_TRUE(r.cuerpo.contains("<cfdiXml><![CDATA["));
  DocumentoXml enviado;
  // CDATA makes the invoice plain text to the outer document, so it has to be parsed again before
  // its attributes can be compared.
  ASSERT_TRUE(enviado.Carga(d.TextoDe(base + "cfdiXml").value_or("")));
  DocumentoXml original;
  ASSERT_TRUE(original.CargaBytes(Archivo("cfdi40-real.xml")));
  EXPECT_EQ(enviado.Raiz().Atributo("Sello"), original.Raiz().Atributo("Sello"));
  EXPECT_EQ(enviado.Raiz().Atributo("xsi:schemaLocation"), original.Raiz().Atributo("xsi:schemaLocation"));
}

// Runs the failures through the rotation, with one PAC whose address comes from the PACS row. It
// separates three outcomes: a refusal with its own box, a definite failure left for the caller to
// show, and an uncertain one that opens with the warning.
TEST_F(TimbradoProdigia, FallasQuedanEnElErrorYNuncaEnTimbrado) {
  const QString kIlegible = "No se pudo leer la respuesta del PAC PRODIGIA: no trae el resultado del timbrado. El documento "
                            "O52375239 quedó sin timbrar; vuelva a timbrarlo desde Documentos con \"Visualizar PDF\" en su renglón.";
  const std::string kFallaSoap = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultstring>x</faultstring></s:Fault></s:Body></s:Envelope>";
  AgregaPac(1, "PRODIGIA", 1, 1);
  Inserta("PACS", {{"ID", 1}, {"PAC", "PRODIGIA"}, {"URLPOST", prodigia.Url("/servicio/Timbrado4.0")}});
  struct Caso {
    const char* nombre;
    int status;
    std::string cuerpo;
    QString error;  // exact, or its start when it ends in "..."
    // Whether the adapter shows a box of its own; among these rows only the plain refusal does.
    bool mensaje;
    bool incierto = false;  // Prodigia may have stamped it: asked again, no box
  };
  const Caso casos[] = {
      {"rechazo con True", 200, Respuesta("True", "301", "Sello inválido", {}),
       "Error al timbrar\r\nCódigo de respuesta: 301.\r\n Mensaje de respuesta: Sello inválido", true},
      // A status but 200 is Prodigia's own refusal only with its SOAP fault; a
      // gateway's status or another page leaves the outcome unknown.
      // Told by the fault's text or the HTTP status, once; the page goes to the log.
      {"500 con falla SOAP", 500, kFallaSoap, "El PAC PRODIGIA respondió con una falla SOAP: x...", false},
      {"500 con otra página", 500, "<fault/>",
       "El PAC PRODIGIA respondió algo inesperado (HTTP 500), que no es la respuesta de su servicio: una respuesta "
       "sin texto...",
       false, true},
      {"504 de la pasarela", 504, "<html>Gateway Time-out</html>",
       "El PAC PRODIGIA respondió algo inesperado (HTTP 504), que no es la respuesta de su servicio: \"Gateway "
       "Time-out\"...",
       false, true},
      {"no es XML", 200, "Service Unavailable",
       "Ocurrió un error al procesar la respuesta XML del Web Service Error Code: ...", false, true},
      {"200 sin cuerpo", 200, "", "Ocurrió un error al procesar la respuesta XML del Web Service Error Code: ...", false,
       true},
      // An answer without its result names the PAC, leaves the document
      // unstamped and shows no box of its own: the issue shows it, once.
      {"sin return", 200, "<a><b/></a>", kIlegible, false},
      {"sin codigo", 200, "<a><return>&lt;servicioTimbrado/&gt;</return></a>", kIlegible, false},
  };
  for (const auto& c : casos) {
    // Each case is a document never sent before.
    con->Ejecuta("UPDATE DATOS_RESPONSE SET PROVEEDORTIMBRADO = NULL");
    mensajes.mensajes.clear();
    // Some rows answer 500 or 504 and others 200, so the status is set for each case and never
    // carried over.
    status = c.status;
    cuerpo = c.cuerpo;
    EXPECT_FALSE(TimbraCFDIMultiPac(s, rutaXml, "O", 52375239)) << c.nombre;
    EXPECT_FALSE(s.bTimbrado);
    const QString registrado = Columna("DATOS_RESPONSE", "ERRORTIMBRADO", "O", 52375239).toString();
    EXPECT_EQ(TimbreIncierto(s), c.incierto) << c.nombre;
    // An unknown outcome is told first, with Prodigia's own text after it.
    const QString propio = c.incierto ? s.sErrorPAC.mid(s.sErrorPAC.indexOf("\r\n") + 2) : s.sErrorPAC;
    if (c.incierto)
      EXPECT_TRUE(s.sErrorPAC.startsWith("No se recibió una respuesta completa del PAC PRODIGIA")) << c.nombre;
    // The three dots are a mark of this table and not part of the message: chopped(3) takes them
    // off and the rest is compared as a beginning.
    if (c.error.endsWith("...")) {
      EXPECT_TRUE(propio.startsWith(c.error.chopped(3))) << c.nombre << ": " << s.sErrorPAC.toStdString();
    } else {
      EXPECT_EQ(s.sErrorPAC, c.error) << c.nombre;
    }
    // The stored copy differs from the session's text only in its quotes, where a single one
    // becomes a double one.
    EXPECT_EQ(registrado, QString(s.sErrorPAC).replace('\'', '"')) << c.nombre;
    EXPECT_TRUE(Dato("TIMBRADO").isNull()) << c.nombre;
    EXPECT_TRUE(Dato("UUID").isNull()) << c.nombre;
    EXPECT_EQ(mensajes.mensajes.size(), c.mensaje ? 1u : 0u) << c.nombre;
  }
  EXPECT_EQ(TimbresDeHoy(), 0);
  // With the server stopped there is no HTTP answer, so sStatusHTTP holds the connection's error
  // code in place of a status, and the text opens with that same number.
  prodigia.Detiene();
  EXPECT_FALSE(Timbra());
  EXPECT_EQ(s.sStatusHTTP, "12029");
  EXPECT_TRUE(s.sErrorPAC.startsWith("Error: 12029")) << s.sErrorPAC.toStdString();
}

// An answer whose selloSAT and noCertificadoSAT members come empty: the stamp
// inside the returned document gives them, in its version's spelling; a stamp
// that lacks them as well is not stored nor told as a success.
TEST_F(TimbradoProdigia, RetencionSinSelloEnLaRespuestaLoLeeDelTimbreONoLaGuarda) {
  const QByteArray original = Archivo("retenciones10.xml");
  const QString sello = AtributoXml(original, "Sello");
  AgregaDocumento("RETENCIONES", "", "R", 7, "XAXX010101000", "1160.5", sello);
  // The withholding needs a file of its own because the server reviews what it receives, and the
  // invoice's file would not fit this route's operation.
  const QString ruta = carpeta.path() + "/R7.xml";
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(original);
  f.close();
  const QString url = prodigia.Url("/PadeApp/TimbradoRet2.0");
  struct Caso {
    const char* version;
    bool conSello;
  };
  for (const Caso& c : {Caso{"1.1", true}, Caso{"1.0", true}, Caso{"1.1", false}}) {
    SCOPED_TRACE(std::string(c.version) + (c.conSello ? " con sello" : " sin sello"));
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = NULL, TIMBRADO = NULL, SELLOSAT = NULL, CERTIFICADOSAT = NULL");
    // The stamp takes the UUID of the invoice fixture, so the value expected in the column below
    // is known beforehand.
    const TimbreSat timbre = TimbreSat::De(sello, c.version, AtributoTFD("UUID"));
    QString tfd = timbre.Elemento();
    // Takes both attributes out entirely, in either spelling. Together with the emptied members
    // below, this leaves the seal and the certificate nowhere in the answer.
    if (!c.conSello)
      tfd.remove(QRegularExpression(QStringLiteral(" [sS]elloSAT=\"[^\"]*\""))).remove(
          QRegularExpression(QStringLiteral(" [nN]oCertificadoSAT=\"[^\"]*\"")));
    QByteArray devuelto = original;
    devuelto.replace("</retenciones:Retenciones>",
                     "<retenciones:Complemento>" + tfd.toUtf8() + "</retenciones:Complemento></retenciones:Retenciones>");
    QString respuesta = QString::fromStdString(Respuesta("true", "200", "OK", devuelto));
    // The inner document is escaped, so the tags are looked for as &lt; and &gt;. The returned
    // document is in base64 and holds no such text, so the stamp inside it is not touched.
    respuesta.replace(QRegularExpression(QStringLiteral("&lt;selloSAT&gt;.*&lt;/selloSAT&gt;")), "&lt;selloSAT/&gt;");
    respuesta.replace(QRegularExpression(QStringLiteral("&lt;noCertificadoSAT&gt;.*&lt;/noCertificadoSAT&gt;")),
                      "&lt;noCertificadoSAT/&gt;");
    cuerpo = respuesta.toStdString();
    s.sErrorPACRet.clear();
    // With both members empty, the two complete cases can succeed only by reading the stamp inside
    // xmlBase64, and the last one has nowhere left to read from.
    EXPECT_EQ(TimbraRetencionProdigia(s, ruta, "R", 7, "accionRet", url), c.conSello) << s.sErrorPACRet.toStdString();
    EXPECT_EQ(s.bTimbradoRet, c.conSello);
    EXPECT_EQ(Columna("DATOSELECTRONICA", "SELLOSAT", "R", 7).toString(), c.conSello ? timbre.selloSAT : QString());
    EXPECT_EQ(Columna("DATOSELECTRONICA", "CERTIFICADOSAT", "R", 7).toString(),
              c.conSello ? timbre.noCertificadoSAT : QString());
    EXPECT_EQ(Columna("DATOSELECTRONICA", "UUID", "R", 7).toString(), c.conSello ? AtributoTFD("UUID") : QString());
    // Prodigia holds a stamp this program did not store: asking again recovers it.
    EXPECT_EQ(TimbreIncierto(s), !c.conSello);
    // The uncertain mark lives in the session; it is dropped here so that one case does not pass
    // its mark on to the next.
    OlvidaTimbreIncierto(s);
  }
}

// One withholding is stamped and then refused, in that order, so that the second half can show
// that a refusal leaves the stored stamp alone.
TEST_F(TimbradoProdigia, RetencionConSuAccionSoapYSusDosErrores) {
  QByteArray devuelto = Archivo("retenciones10.xml");
  const QString sello = AtributoXml(devuelto, "Sello");
  AgregaDocumento("RETENCIONES", "", "R", 7, "XAXX010101000", "1160.5", sello);
  const TimbreSat timbre = TimbreSat::De(sello, "1.0", AtributoTFD("UUID"), "2024-03-01T10:00:00");
  const QString tfd = timbre.Elemento();
  devuelto.replace("</retenciones:Retenciones>",
                   "<retenciones:Complemento>" + tfd.toUtf8() + "</retenciones:Complemento></retenciones:Retenciones>");
  const QString ruta = carpeta.path() + "/R7.xml";
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Archivo("retenciones10.xml"));
  f.close();
  const QString url = prodigia.Url("/PadeApp/TimbradoRet2.0");
  // Only the answer is set, since `status` still has the 200 that the fixture starts with.
  cuerpo = Respuesta("true", "200", "OK", devuelto);
  ASSERT_TRUE(TimbraRetencionProdigia(s, ruta, "R", 7, "accionRet", url)) << s.sErrorPACRet.toStdString();
  EXPECT_TRUE(s.bTimbradoRet);
  DocumentoXml guardado;
  ASSERT_TRUE(guardado.Carga(Columna("DATOSELECTRONICA", "TIMBRADO", "R", 7).toString()));
  // The stamp is of version 1.0, and its lower-case attribute names must be stored as they came.
  EXPECT_EQ(guardado.Raiz().Atributo("selloSAT"), timbre.selloSAT);
  EXPECT_EQ(Columna("DATOSELECTRONICA", "SELLOSAT", "R", 7).toString(), timbre.selloSAT);
  // The total is padded to ten digits before the point and six after it: 1160.5 becomes
  // 0000001160.500000.
  EXPECT_EQ(LeeQR(Columna("DATOSELECTRONICA", "IMGCBBPAC", "R", 7).toByteArray(), "prodigia-ret.bmp"),
            "?re=EKU9003173C9&rr=XAXX010101000&tt=0000001160.500000&id=" + AtributoTFD("UUID"));
  // Unlike an invoice, a withholding sends the action it was given.
  EXPECT_EQ(recibidas.back().soapAction, "accionRet");
  DocumentoXml d;
  ASSERT_TRUE(d.Carga(recibidas.back().cuerpo));
  const QString base = "/soapenv:Envelope/soapenv:Body/timret:timbradoRet/";
  // The withholding operation names its fields differently: "password" and "xml" here, where the
  // invoice has "passwd" and "cfdiXml".
  EXPECT_EQ(d.TextoDe(base + "password").value_or(""), "clave<&>ok1");
  EXPECT_EQ(d.TextoDe(base + "modoPrueba").value_or(""), "false");
  EXPECT_TRUE(d.TextoDe(base + "xml").value_or("").contains("retenciones:Retenciones"));

  cuerpo = Respuesta("false", "301", "Rechazado", {});
  EXPECT_FALSE(TimbraRetencionProdigia(s, ruta, "R", 7, "accionRet", url));
  EXPECT_FALSE(s.bTimbradoRet);
  const QString rechazo = "Error al timbrar\r\nCódigo de respuesta: 301.\r\n Mensaje de respuesta: Rechazado";
  EXPECT_EQ(s.sErrorPACRet, rechazo);
  // On a refusal the text is left in both error fields, the withholdings' and the invoices'.
  EXPECT_EQ(s.sErrorPAC, rechazo);
  // The stored stamp stays.
  EXPECT_EQ(Columna("DATOSELECTRONICA", "TIMBRADO", "R", 7).toString(), tfd);
  EXPECT_EQ(Columna("DATOSELECTRONICA", "SELLOSAT", "R", 7).toString(), timbre.selloSAT);
}

// Checks the names and the request text as pure functions. Spaces and order are compared
// literally, so a change to a template has to be repeated here.
TEST(ServicioProdigia, NombresDeOperacionYPlantillas) {
  using namespace ServicioProdigia;
  EXPECT_EQ(ElementoSolicitudProdigia("TIMBRADO"), "tim:timbrado");
  EXPECT_EQ(ElementoSolicitudProdigia("TIMBRADO", kPrueba), "tim:timbradoPrueba");
  EXPECT_EQ(ElementoRespuestaProdigia("CANCELACIONRETENCIONES"), "ns2:cancelarRetResponse");
  // Operation names are matched with their case: "timbrado" is not "TIMBRADO", and an unknown name
  // gives an empty text.
  EXPECT_EQ(ElementoRespuestaProdigia("timbrado"), "");
  // In order: contract, user, password, and the namespaces for invoices and for withholdings.
  const Cuenta c{"c", "u", "p", "urn:tim", "urn:timret"};
  const QByteArray t = SolicitudProdigia("TIMBRADO", c, {});
  EXPECT_TRUE(t.startsWith("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                           "xmlns:tim=\"urn:tim\"><soapenv:Header/><soapenv:Body>    <tim:timbrado>"
                           "        <contrato>c</contrato>        <usuario>u</usuario>        <passwd>p</passwd>"));
  EXPECT_TRUE(t.endsWith("    </tim:timbrado></soapenv:Body></soapenv:Envelope>"));
  // Stamping has a separate operation for tests, timbradoPrueba; for a cancellation, test mode
  // shows up as an option inside the request.
  EXPECT_TRUE(SolicitudProdigia("CANCELACION", c, {}, kPrueba)
                  .endsWith("    <opciones>MODO_PRUEBA:3</opciones>    </tim:cancelarConOpciones></soapenv:Body>"
                            "</soapenv:Envelope>"));
  // An unknown operation gives an empty request, not an exception, so a caller has to look at the
  // result before it posts.
  EXPECT_TRUE(SolicitudProdigia("OTRA", c, {}).isEmpty());
}

// The account's password was encrypted by another workstation's key: nothing is
// sent, and the message names the account and the setting to type it again in.
TEST_F(TimbradoProdigia, ContrasenaQueNoSeDescifraNoSeEnvia) {
  // The settings were stored in SetUp under the earlier key. Changing it now leaves the password
  // in place but unreadable.
  instalacion->FijaLlave(QByteArray(32, 'k'));
  EXPECT_FALSE(Timbra());
  const QString texto = "No se pudo descifrar la contraseña de la cuenta Prodigia usuarioprod1 guardada: la llave de "
                        "la instalación de este equipo no es la que la cifró. Escríbala de nuevo en el ajuste "
                        "ProdigiaPassword del archivo de instalación " + instalacion->Archivo() + ".";
  EXPECT_EQ(s.sErrorPAC, texto);
  EXPECT_EQ(mensajes.Textos(), QStringList{texto});
  // The refusal comes before the request is posted, so the server has nothing recorded, not even a
  // request turned down by its review.
  EXPECT_TRUE(recibidas.empty());
  EXPECT_TRUE(Dato("UUID").isNull());
}

// Prodigia's answer names the folio fiscal as "UUID", as "uuid" (its older pages)
// or not at all: the stamp is stored whole either way, its UUID the one of the
// stamp inside "xmlBase64", and nothing is left uncertain. The service speaks its
// contract: a request out of it would be refused and nothing stored.
TEST_F(TimbradoProdigia, ElUUIDSeTomaDelTimbreCuandoLaRespuestaNoLoNombra) {
  for (const char* elemento : {"UUID", "uuid", ""}) {
    SCOPED_TRACE(elemento);
    // A new server for each pass, so the count of stamps below starts from zero. It is used in
    // place of the fixture's own, whose answers are fixed texts.
    PacConFallas pac(PacConFallas::Protocolo::Prodigia);
    // The name of the element that carries the UUID; the empty one leaves it out of the answer. It
    // has to be set before the post.
    pac.ElementoUUIDProdigia(elemento);
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = NULL, TIMBRADO = NULL, IMGCBBPAC = NULL");
    mensajes.mensajes.clear();
    EXPECT_TRUE(TimbraProdigia(s, rutaXml, "O", 52375239, "accion", pac.Url(PacConFallas::kRutaProdigia)))
        << s.sErrorPAC.toStdString();
    EXPECT_TRUE(s.bTimbrado);
    EXPECT_FALSE(TimbreIncierto(s));
    // One stamp exactly: the adapter was content with the first answer and did not ask for the
    // document again.
    EXPECT_EQ(pac.Timbres(), 1);
    EXPECT_EQ(Dato("UUID").toString(), AtributoTFD("UUID"));
    DocumentoXml tfd;
    ASSERT_TRUE(tfd.Carga(Dato("TIMBRADO").toString()));
    EXPECT_EQ(tfd.Raiz().Atributo("UUID"), AtributoTFD("UUID"));
    // The column and the stored element must agree with each other, so a row put together from two
    // different sources would fail here.
    EXPECT_EQ(Dato("SELLOSAT").toString(), tfd.Raiz().Atributo("SelloSAT"));
    EXPECT_TRUE(mensajes.mensajes.empty());
  }
}
