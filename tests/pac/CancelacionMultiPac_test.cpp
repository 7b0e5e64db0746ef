#include "pac/EntornoPac.h"

#include <QDir>

#include "pac/CancelacionDfacture.h"
#include "pac/CancelacionMultiPac.h"
#include "platform/xml/DocumentoXml.h"
#include "schema/PasosArranque.h"

namespace {
// The apostrophe in the note would end a quoted SQL literal, so the exact comparison in the first
// test also covers how the text reaches the database.
const QString kAcuse = "<Acuse Fecha=\"2024-03-01\"><Folios><UUID>U-1</UUID><EstatusUUID>201</EstatusUUID></Folios>"
                       "<Nota>it's ok</Nota></Acuse>";

// Gives the names of the PFX working files in the system's temporary folder. Taken before and
// after a cancellation, the two lists are equal when the run removed what it created; files
// already there appear in both and do not disturb the comparison.
QStringList TemporalesPFX() {
  return QDir(QDir::tempPath()).entryList({"pfxpkcs12-*"}, QDir::Files);
}
}  // namespace

// Holds one withholding, R 7, with a certificate, an encrypted key password and a PACS row for
// DFACTURE. Tests that need an invoice add A 1 themselves. GoogleTest builds a new fixture object
// for each test, so changed answers do not leak into the next one.
class CancelacionMultiPac : public EntornoPac {
protected:
  void SetUp() override {
    EntornoPac::SetUp();
    // A fatal failure inside a helper ends just that helper; the macro makes SetUp stop as well,
    // before it builds paths on a folder that was not prepared.
    ASSERT_NO_FATAL_FAILURE(CarpetaDatosConCertificado());
    // The trailing slash matters: the tests append file names to this string directly.
    salida = carpeta.path() + "/salida/";
    QDir().mkpath(salida);
    AgregaDocumento("RETENCIONES", "", "R", 7, "XAXX010101000", "10", "");
    // The request as the cancellation form records it: reason 02.
    ASSERT_TRUE(CreaTablaCancelacion(s));
    con->Inserta("CANCELACION", {"SERIE", "FOLIO", "PARTIDA", "MOTIVO", "CODIGOCANCELACION"}, {"R", 7, 1, "02", ""});
    // 'previo' marks an acknowledgement from before the call, so that a test can tell a kept value
    // from a cleared or a replaced one.
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = 'U-1', ACUSECANCELACION = 'previo'");
    // The password is encrypted with two trailing spaces. The request is later expected to carry
    // 12345678a without them, so the padding has to go after decrypting and before the PFX is
    // made.
    con->Inserta("CLAFIEL", {"SERIE", "RUTA", "ARCHIVOCER", "ARCHIVO", "CLAVE"},
                 {"R", salida, "EKU9003173C9.cer", "EKU9003173C9.key", instalacion->Cifra("12345678a  ")});
    // The row gives the action and address for withholdings and nothing for invoices. The
    // dispatcher hands "urn:cancela" to the operation, as a later test shows, while the request
    // that Dfacture's own operation posts carries the full tempuri.org action.
    con->Inserta("PACS", {"PAC", "URLSOAPRETCAN", "URLPOSTRETCAN"},
                 {"DFACTURE", "urn:cancela", dfacture.Url("/WSTimbradoSOAP.svc")});
    respuestaCancelacion = "<a:codigo>201</a:codigo><a:mensaje>ok</a:mensaje>";
    // Answers by the end of the SOAPAction. The lambda reads codigoSubida and respuestaCancelacion
    // through this at each request, so a test changes the service's behaviour by assigning to
    // them, without installing a new handler.
    responde = [this](const httplib::Request& req, httplib::Response& r) {
      const QString accion = QString::fromStdString(req.get_header_value("SOAPAction"));
      if (accion.endsWith("SubirPFX")) {
        DocumentoXml d;
        d.Carga(QString::fromUtf8(req.body.c_str()));
        // A request without a pfx element leaves this empty rather than failing here; the openssl
        // check of the first test is what would then fail.
        pfxSubido = QByteArray::fromBase64(d.TextoDe("//pfx").value_or("").toLatin1());
        r.set_content(RespuestaDfacture("SubirPFX", "<a:codigo>" + codigoSubida + "</a:codigo>"), "text/xml");
      } else if (accion.endsWith("AcuseCancelacion")) {
        // The acknowledgement goes out with a byte order mark and a line break in front. The tests
        // expect the stored text to begin at the Acuse element, so both must be stripped before
        // the column and the file are written.
        r.set_content(RespuestaDfacture("AcuseCancelacion",
                                "<a:acuse>" + ("\xEF\xBB\xBF\r\n" + kAcuse.toUtf8()).toBase64() + "</a:acuse>"),
                      "text/xml");
      } else {
        // Any action not matched above lands here, so a wrong cancellation action would still get
        // an answer; the first test compares the action itself for that reason.
        r.set_content(RespuestaDfacture("CancelacionRetenciones", respuestaCancelacion), "text/xml");
      }
    };
  }
  QString salida;
  // Inner XML of the cancellation answer. An empty string gives a well-formed answer that has no
  // code.
  QString respuestaCancelacion;
  // The upload's code: "100" lets the run go on at once, and "300" makes the client post the
  // upload again.
  QString codigoSubida = "100";
  // Bytes of the latest upload; a repeated upload overwrites them.
  QByteArray pfxSubido;
};

// Follows one withholding through the whole chain: PFX made from the certificate and key, upload,
// cancellation, acknowledgement, and finally the flag, code and file. The list of temporary files
// is taken first because the PFX is created within the call.
TEST_F(CancelacionMultiPac, RetencionPorDfactureConPFXYAcuse) {
  const QStringList antes = TemporalesPFX();
  const ResultadoCancelacion r =
      CancelaRetencionMultiPac(s, "", "R", 7, "RETENCIONES", OperacionesCancelacion::Predeterminadas());
  EXPECT_TRUE(r);
  EXPECT_EQ(Columna("RETENCIONES", "CANCELADA", "R", 7).toInt(), 1);
  EXPECT_EQ(Columna("DATOSELECTRONICA", "CODIGOCANCELACION", "R", 7).toString(), "201");
  EXPECT_EQ(Columna("DATOSELECTRONICA", "ACUSECANCELACION", "R", 7).toString(), kAcuse);
  // The file name is built from series and folio, here R and 7, in the folder that CLAFIEL names
  // as RUTA.
  QFile acuse(salida + "CancelXMLAcuseR7.xml");
  ASSERT_TRUE(acuse.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(acuse.readAll()), kAcuse);
  GuardaArtefacto(acuse.fileName(), "CancelXMLAcuseR7.xml");
  // The adapter's notice goes with the answer, for the form's one message.
  EXPECT_EQ(mensajes.Textos(), QStringList{});
  // The success text travels in the result, and the message recorder stays empty, so a form can
  // show one box that it composes itself.
  EXPECT_EQ(r.texto, "El Documento Electronico ha sido Cancelado");
  // Upload, cancellation (to the endpoint's URL and action) and acknowledgement.
  ASSERT_EQ(Peticiones(), 3u);
  // The order is fixed: the service needs the PFX before it can sign a cancellation, and the
  // acknowledgement exists after it. The fatal count above keeps these indexes within the vector.
  EXPECT_TRUE(peticiones[0].soapAction.endsWith("IWSTimbradoSOAP/SubirPFX"));
  EXPECT_EQ(peticiones[1].soapAction, "http://tempuri.org/IWSTimbradoSOAP/CancelacionRetenciones");
  EXPECT_TRUE(peticiones[1].cuerpo.contains("<password_pfx>12345678a</password_pfx>"));
  EXPECT_TRUE(peticiones[1].cuerpo.contains("<uuid>U-1</uuid>"));
  // The reason the form recorded; no replacing UUID but for reason 01.
  EXPECT_TRUE(peticiones[1].cuerpo.contains("<motivo>02</motivo><uuidRelacionado></uuidRelacionado>"));
  // The uploaded PFX opens with the key password, and its file is gone.
  const QString pfx = carpeta.path() + "/subido.pfx";
  QFile f(pfx);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(pfxSubido);
  // Closing flushes the buffered bytes; openssl is another process and would otherwise read a
  // short file.
  f.close();
  QProcess openssl;
  // Reading a PKCS#12 container checks its integrity with the password, so exit code 0 means that
  // 12345678a is the one it was made with. The openssl program must be on the path.
  openssl.start("openssl", {"pkcs12", "-in", pfx, "-passin", "pass:12345678a", "-nokeys"});
  // A failed start or a timeout stops the test here, since the exit code means something just for
  // a process that has finished.
  ASSERT_TRUE(openssl.waitForFinished(30000));
  EXPECT_EQ(openssl.exitCode(), 0);
  EXPECT_EQ(TemporalesPFX(), antes);
}

// The rows run in order on one document and the stored code is not reset between them. The row for
// 211 leaves that code behind, and the two after it expect to find it untouched.
TEST_F(CancelacionMultiPac, CodigosDeRespuestaDeLaCancelacion) {
  // One answer of the service and what must remain: the code and acknowledgement columns and the
  // start of s.sErrorPAC.
  struct Caso {
    const char* nombre;
    QString respuesta;
    QString codigo, acuse, mensaje;
  };
  // A refusal leaves the document as it was and its code and text for the
  // form's one message, without a box here; an answer in process is stored.
  const Caso casos[] = {
      {"203", "<a:codigo>203</a:codigo>", "", "previo",
       "Código 203: UUID No encontrado o no corresponde en el emisor. Revise que el certificado (CSD) de la serie y "
       "el RFC del emisor sean los del documento."},
      {"205", "<a:codigo>205</a:codigo>", "", "previo", "Código 205: UUID No existe"},
      {"211", "<a:codigo>211</a:codigo><a:mensaje>En proceso</a:mensaje>", "211", "", "Código 211: En proceso"},
      // Refused after the request in process: that one's code and acknowledgement stay.
      {"205 tras 211", "<a:codigo>205</a:codigo>", "211", "previo", "Código 205: UUID No existe"},
      {"sin código", "", "211", "previo", ""},
  };
  for (const auto& c : casos) {
    // Only the acknowledgement goes back to its marker. The 211 row then expects it empty, and the
    // refusals expect 'previo'.
    con->Ejecuta("UPDATE DATOSELECTRONICA SET ACUSECANCELACION = 'previo'");
    mensajes.mensajes.clear();
    respuestaCancelacion = c.respuesta;
    // A 211 is false too: the result converts to true for a cancelled document, not for one in
    // process.
    EXPECT_FALSE(CancelaRetencionMultiPac(s, "", "R", 7, "RETENCIONES", OperacionesCancelacion::Predeterminadas()))
        << c.nombre;
    EXPECT_EQ(Columna("DATOSELECTRONICA", "CODIGOCANCELACION", "R", 7).toString(), c.codigo) << c.nombre;
    EXPECT_EQ(Columna("DATOSELECTRONICA", "ACUSECANCELACION", "R", 7).toString(), c.acuse) << c.nombre;
    EXPECT_TRUE(mensajes.mensajes.empty()) << c.nombre << ": " << mensajes.Textos().join("|").toStdString();
    // A prefix is compared, so a row may give the fixed part of a text. The row without a code
    // gives "", which every text starts with, and so leaves the message open.
    EXPECT_TRUE(s.sErrorPAC.startsWith(c.mensaje)) << c.nombre << ": " << s.sErrorPAC.toStdString();
    EXPECT_EQ(Columna("RETENCIONES", "CANCELADA", "R", 7).toInt(), 0) << c.nombre;
  }
}

// Goes from a failure that is survived to those that stop the run. The request count reached in
// the first step, 5 against 3 in an ordinary run, is the base: the local failures after it must
// leave it at 5.
TEST_F(CancelacionMultiPac, FallasAntesDeCancelar) {
  // A refused upload is posted again three times; the cancellation still goes.
  codigoSubida = "300";
  const ResultadoCancelacion r =
      CancelaRetencionMultiPac(s, "", "R", 7, "RETENCIONES", OperacionesCancelacion::Predeterminadas());
  EXPECT_TRUE(r);
  EXPECT_EQ(Peticiones(), 5u);
  // No certificate file named for the series: nothing is posted, nothing shown.
  con->Ejecuta("UPDATE CLAFIEL SET ARCHIVOCER = NULL");
  // The run before stored a code that counts as cancelled. It is cleared so that the next call is
  // judged on its own and not by that leftover.
  con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = NULL");
  mensajes.mensajes.clear();
  EXPECT_FALSE(CancelaRetencionMultiPac(s, "", "R", 7, "RETENCIONES", OperacionesCancelacion::Predeterminadas()));
  EXPECT_EQ(Peticiones(), 5u);
  EXPECT_TRUE(mensajes.mensajes.empty());
  // A key that does not open: no post, and both texts for the form's one message.
  con->Ejecuta("UPDATE CLAFIEL SET ARCHIVOCER = 'EKU9003173C9.cer', CLAVE = ?", {instalacion->Cifra("otra")});
  const ResultadoCancelacion sinPfx =
      CancelaRetencionMultiPac(s, "", "R", 7, "RETENCIONES", OperacionesCancelacion::Predeterminadas());
  EXPECT_FALSE(sinPfx);
  EXPECT_TRUE(mensajes.mensajes.empty());
  // The two causes are joined by a CR LF pair: first the file that could not be opened, then the
  // PFX that could not be made from it.
  const QStringList lineas = sinPfx.texto.split("\r\n");
  ASSERT_EQ(lineas.size(), 2) << sinPfx.texto.toStdString();
  EXPECT_TRUE(lineas[0].startsWith("El Archivo Especificado en : "));
  EXPECT_EQ(lineas[1], "Error al crear el Archivo PFX");
  EXPECT_EQ(Peticiones(), 5u);
  // A header table outside the list is refused.
  EXPECT_FALSE(CancelaRetencionMultiPac(s, "", "R", 7, "VARSIS; --", OperacionesCancelacion::Predeterminadas()));
  // A service that does not answer: "Sin conexión a internet", not cancelled;
  // a document in process keeps that request's code and acknowledgement and
  // does not read as a request taken now.
  con->Ejecuta("UPDATE CLAFIEL SET CLAVE = ?", {instalacion->Cifra("12345678a")});
  // Puts the document in the state of an earlier request that the PAC accepted, with its
  // acknowledgement, so that the checks can show that both survive a dead connection.
  con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '211', ACUSECANCELACION = 'previo'");
  // From here on nothing answers, which is why this case comes last in the test.
  dfacture.Detiene();
  const ResultadoCancelacion sinRespuesta =
      CancelaRetencionMultiPac(s, "", "R", 7, "RETENCIONES", OperacionesCancelacion::Predeterminadas());
  // The state is NoCancelada although the column holds 211: the old code must not be taken for the
  // answer to this call.
  EXPECT_EQ(sinRespuesta.estado, ResultadoCancelacion::Estado::NoCancelada);
  EXPECT_EQ(s.sErrorPAC, "Sin conexión a internet");
  EXPECT_EQ(sinRespuesta.texto, "Sin conexión a internet");
  EXPECT_EQ(Columna("DATOSELECTRONICA", "CODIGOCANCELACION", "R", 7).toString(), "211");
  EXPECT_EQ(Columna("DATOSELECTRONICA", "ACUSECANCELACION", "R", 7).toString(), "previo");
}

// Replaces the PACs' operations by recorders to check two decisions of the dispatcher: which PAC
// is asked, and which stored codes count as cancelled for the kind of document.
TEST_F(CancelacionMultiPac, PrimerPacDeLaListaYCodigosQueCuentan) {
  AgregaDocumento("FACTURAS", "SERIEFACTURA", "A", 1, "XAXX010101000", "10", "");
  AgregaPac(1, "ATEB", 1, 2);
  // PRODIGIA is added second but has 1 as its last argument against 2 for ATEB, and it is the one
  // called: that number sets the order, not the insertion.
  AgregaPac(2, "PRODIGIA", 1, 1);
  QString codigo;
  QStringList llamadas;
  OperacionesCancelacion op;
  // Builds an operation that notes its call, stores the current codigo and returns sigue. The
  // parameters pac and sigue are captured by copy because they end when guarda returns; codigo and
  // llamadas are captured by reference, so the loop can change the code afterwards.
  auto guarda = [&](const QString& pac, bool sigue) {
    return [&, pac, sigue](Sesion& ses, const QString&, const QString& serie, int folio, const QString&,
                           const QString&, const QString& url) {
      llamadas << pac + " " + url;
      // Does what a real operation does with an answer. The dispatcher takes its verdict from this
      // column, not from the return value alone.
      ses.oConexion->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ? WHERE SERIE = ? AND FOLIO = ?",
                             {codigo, serie, folio});
      return sigue;
    };
  };
  op.cfdi["PRODIGIA"] = guarda("PRODIGIA", true);
  op.retencion["PRODIGIA"] = guarda("PRODIGIA", true);
  op.cfdi["ATEB"] = guarda("ATEB", false);
  struct Caso { bool retencion; QString codigo; bool cancelada; };
  // 202 cancels an invoice and 1202 a withholding, but not the other way round: 1202 on the
  // invoice is false. Nor does 201 cancel a withholding at PRODIGIA, although it does at DFACTURE
  // in the first test.
  const Caso casos[] = {{false, "202", true}, {false, "1202", false}, {true, "1202", true}, {true, "201", false}};
  for (const auto& c : casos) {
    codigo = c.codigo;
    const QString serie = c.retencion ? "R" : "A";
    const int folio = c.retencion ? 7 : 1;
    const QString tabla = c.retencion ? "RETENCIONES" : "FACTURAS";
    // The flag of the row before would otherwise be read as this row's outcome.
    con->Ejecuta(QString("UPDATE %1 SET CANCELADA = 0").arg(tabla));
    EXPECT_EQ(static_cast<bool>(c.retencion ? CancelaRetencionMultiPac(s, "x.xml", serie, folio, tabla, op)
                                            : CancelaCFDIMultiPac(s, "x.xml", serie, folio, tabla, op)),
              c.cancelada)
        << c.codigo.toStdString();
    EXPECT_EQ(Columna(tabla, "CANCELADA", serie, folio).toInt(), c.cancelada ? 1 : 0);
  }
  // Four rows, four calls: a code that does not count as cancelled is not followed by an attempt
  // at the next PAC.
  EXPECT_EQ(llamadas.size(), 4);
  EXPECT_TRUE(llamadas.first().startsWith("PRODIGIA "));
  // With ATEB first and its request not built, nothing follows.
  con->Ejecuta("UPDATE YOQ_MULTIPAC SET PRINCIPAL = 0 WHERE PAC = 'ATEB'");
  // Turns true if the dispatcher goes on to the SAT query, which must not happen after an
  // operation that returned false.
  bool consultado = false;
  op.consultaEstatusSAT = [&](Sesion&, const QString&, int) {
    consultado = true;
    return std::optional<ContratoSat::EstatusCfdi>();
  };
  // ATEB's operation will store 201 and still return false. The expected result is false, so the
  // failed operation outweighs the code it left.
  codigo = "201";
  EXPECT_FALSE(CancelaCFDIMultiPac(s, "x.xml", "A", 1, "FACTURAS", op));
  EXPECT_FALSE(consultado);
}

// Covers the receiver's side: related documents, answering a request and listing pending ones. The
// operation's result is false throughout the first part, so the number of calls depends on the
// HTTP status it leaves in the session.
TEST_F(CancelacionMultiPac, OperacionesDelReceptor) {
  int llamadas = 0;
  QString status;
  OperacionesCancelacion op;
  op.consultaRelacionados = [&](Sesion& ses, const QString& rfc, const QString& uuid) {
    ++llamadas;
    // Joining both values checks with one comparison that they arrive unchanged and in order.
    EXPECT_EQ(rfc + uuid, "EKU9003173C9U-9");
    ses.sStatusHTTP = status;
    return false;
  };
  status = "200";
  EXPECT_FALSE(ConsultaRelacionadosMultiPac(s, "EKU9003173C9", "U-9", op));
  EXPECT_EQ(llamadas, 1);
  status = "12029";
  EXPECT_FALSE(ConsultaRelacionadosMultiPac(s, "EKU9003173C9", "U-9", op));
  // The count goes from 1 to 5: with status 12029 the query was made four times, where status 200
  // needed one.
  EXPECT_EQ(llamadas, 5);
  // Returning the comparison shows that the answer text reaches the operation and that its result
  // comes back to the caller.
  op.respondeSolicitud = [&](Sesion&, const QString&, const QString&, const QString& r) { return r == "Aceptacion"; };
  EXPECT_TRUE(RespondePendientesMultiPac(s, "EKU9003173C9", "U-9", "Aceptacion", op));
  // The test sets no operation for this query, and the outcome is then false.
  EXPECT_FALSE(ConsultaPendientesMultiPac(s, "EKU9003173C9", op));
}

// A document goes to the PAC that stamped it, whatever the rotation's order, at
// the address the user configured for it: the PAC list row, else the PAC's own
// address in the installation settings. The outcome tells cancelled, pending
// and not cancelled apart.
TEST_F(CancelacionMultiPac, ElPacQueTimbroEnSuDireccionYElResultado) {
  AgregaDocumento("FACTURAS", "SERIEFACTURA", "A", 1, "XAXX010101000", "10", "");
  AgregaPac(1, "ATEB", 1, 1);
  AgregaPac(2, "PRODIGIA", 1, 2);
  // Gives PRODIGIA a host and no PACS row, so the dispatcher has to add the path for each kind of
  // document itself. ATEB gets neither.
  instalacion->FijaValor("ProdigiaDireccion", "http://127.0.0.1:7");
  QStringList llamadas;
  QString codigo;
  OperacionesCancelacion op;
  // Registers the same recorder six times, for three PACs in the invoice and the withholding maps.
  // The pointer pac is copied into the lambda, and the literals it points to live as long as the
  // program.
  for (const char* pac : {"ATEB", "DFACTURE", "PRODIGIA"})
    for (auto* operaciones : {&op.cfdi, &op.retencion})
      operaciones->insert(pac, [&, pac](Sesion& ses, const QString&, const QString& serie, int folio, const QString&,
                                        const QString& soap, const QString& url) {
        llamadas << QString(pac) + " " + soap + " " + url;
        ses.oConexion->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ? WHERE SERIE = ? AND FOLIO = ?",
                               {codigo, serie, folio});
        // The text that an operation leaves in the session is what the caller later finds in
        // r.texto.
        ses.sErrorPAC = "Código " + codigo + ": texto del PAC";
        return true;
      });
  // Takes the place of building the request file, so the made-up path x.xml is enough.
  op.generaSolicitudCancelacion = [](Sesion&, const QString&, int, const QString&) { return true; };
  const QString dfactureCan = dfacture.Url("/WSTimbradoSOAP.svc");
  using E = ResultadoCancelacion::Estado;
  // llamada is PAC, action and address joined by single spaces. PRODIGIA has an empty action,
  // hence the two spaces in its rows.
  struct Caso {
    const char* nombre;
    const char* timbro;  // PROVEEDORTIMBRADO
    bool retencion;
    QString codigo;
    QString llamada;  // "" when nothing may be posted
    E estado;
  };
  // The recorded PAC matches without regard to case, as "prodigia" shows. An empty or an unknown
  // name falls back to the first in the list, ATEB, which has no address, so those rows end
  // unposted like ATEB's own.
  const Caso casos[] = {
      {"Dfacture por sus ajustes", "DFACTURE", false, "201",
       "DFACTURE http://tempuri.org/IWSTimbradoSOAP/CancelarCFDI " + dfactureCan, E::Cancelada},
      {"Dfacture, retención", "DFACTURE", true, "201",
       "DFACTURE urn:cancela " + dfactureCan, E::Cancelada},
      {"Prodigia sin fila: su host", "prodigia", false, "211", "PRODIGIA  http://127.0.0.1:7/servicio/Timbrado4.0",
       E::Pendiente},
      {"Prodigia, retención", "PRODIGIA", true, "1201", "PRODIGIA  http://127.0.0.1:7/PadeApp/TimbradoRet2.0",
       E::Cancelada},
      {"Ateb sin fila: sin dirección", "ATEB", false, "201", "", E::NoCancelada},
      {"sin PAC anotado: el primero de la lista", "", false, "987", "", E::NoCancelada},
      {"PAC desconocido anotado", "OTRO", false, "201", "", E::NoCancelada},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Without a WHERE both documents get the PAC, so a row can pick the invoice or the
    // withholding.
    con->Ejecuta("UPDATE DATOS_RESPONSE SET PROVEEDORTIMBRADO = ?", {c.timbro});
    con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ''");
    con->Ejecuta("UPDATE FACTURAS SET CANCELADA = 0");
    con->Ejecuta("UPDATE RETENCIONES SET CANCELADA = 0");
    codigo = c.codigo;
    llamadas.clear();
    const ResultadoCancelacion r = c.retencion ? CancelaRetencionMultiPac(s, "x.xml", "R", 7, "RETENCIONES", op)
                                               : CancelaCFDIMultiPac(s, "x.xml", "A", 1, "FACTURAS", op);
    EXPECT_EQ(llamadas, c.llamada.isEmpty() ? QStringList{} : QStringList{c.llamada});
    EXPECT_EQ(r.estado, c.estado);
    EXPECT_EQ(Columna(c.retencion ? "RETENCIONES" : "FACTURAS", "CANCELADA", c.retencion ? "R" : "A",
                      c.retencion ? 7 : 1)
                  .toInt(),
              c.estado == E::Cancelada ? 1 : 0);
    if (c.llamada.isEmpty()) {
      // Not posted: the PAC asked (ATEB, the rotation's first) and why.
      EXPECT_EQ(r.pac, "ATEB");
      EXPECT_TRUE(r.url.isEmpty());
      EXPECT_TRUE(r.texto.contains("El PAC ATEB no tiene configurada la dirección")) << r.texto.toStdString();
    } else {
      // The address is the last field when splitting at spaces, which holds with one space before
      // it or two.
      EXPECT_EQ(r.url, c.llamada.section(' ', -1));
      EXPECT_EQ(r.codigo, c.codigo);
      EXPECT_EQ(r.texto, "Código " + c.codigo + ": texto del PAC");
    }
  }
}

// After the PAC took the request, the SAT's status decides what is told: still
// "Vigente" without a request status, the request stays in process (the SAT
// lags); "En proceso", it waits for the receiver; refused by the receiver, the
// document is not cancelled and the box says so, not that the request was
// received; no answer, the SAT could not be asked.
TEST_F(CancelacionMultiPac, ElEstatusDelSATDecideLaEspera) {
  AgregaDocumento("FACTURAS", "SERIEFACTURA", "A", 1, "XAXX010101000", "10", "");
  AgregaPac(1, "PRODIGIA", 1, 1);
  instalacion->FijaValor("ProdigiaDireccion", "http://127.0.0.1:7");
  OperacionesCancelacion op;
  // Stands for a PAC that accepted the request: it stores 211, in process, with an
  // acknowledgement. What differs between the rows is the SAT's answer alone.
  op.cfdi["PRODIGIA"] = [](Sesion& ses, const QString&, const QString& serie, int folio, const QString&,
                           const QString&, const QString&) {
    ses.oConexion->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '211', ACUSECANCELACION = 'acuse' "
                           "WHERE SERIE = ? AND FOLIO = ?",
                           {serie, folio});
    ses.sErrorPAC = ContratoSat::CodigoYAviso("201", false);
    return true;
  };
  using E = ResultadoCancelacion::Estado;
  using W = ResultadoCancelacion::Espera;
  // sat without a value means that the query got no answer. codigo is what the column must hold
  // after the call.
  struct Caso {
    const char* nombre;
    std::optional<ContratoSat::EstatusCfdi> sat;
    E estado;
    W espera;
    QString codigo, texto;
  };
  const QString recibida = QString::fromUtf8("Código 201: Solicitud de cancelación recibida");
  // "Not found" ends like no answer at all, since neither tells how the request stands. In the
  // refused row espera is a filler: the loop compares it for pending results.
  const Caso casos[] = {
      {"vigente", ContratoSat::EstatusCfdi{ContratoSat::kExito, "Vigente", "", ""}, E::Pendiente, W::SatSinReflejar,
       "211", recibida},
      {"en proceso", ContratoSat::EstatusCfdi{ContratoSat::kExito, "Vigente", "", "En proceso"}, E::Pendiente,
       W::Receptor, "211", recibida},
      {"sin respuesta", std::nullopt, E::Pendiente, W::SinEstatusSAT, "211", recibida},
      {"no encontrado", ContratoSat::EstatusCfdi{ContratoSat::kNoEncontrado, "", "", ""}, E::Pendiente,
       W::SinEstatusSAT, "211", recibida},
      {"rechazada", ContratoSat::EstatusCfdi{ContratoSat::kExito, "Vigente", "", "Solicitud rechazada"},
       E::NoCancelada, W::Receptor, "",
       QString::fromUtf8("El receptor rechazó la solicitud de cancelación (Estatus SAT: \"Solicitud rechazada\").")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '', ACUSECANCELACION = ''");
    // Replaced in each pass because it captures the current row by reference; the call below
    // finishes before that row goes away.
    op.consultaEstatusSAT = [&](Sesion& ses, const QString& serie, int folio) {
      // As the status query stores it: a refusal ends the request in process.
      if (c.sat && ContratoSat::DesenlaceDe(*c.sat) == ContratoSat::Desenlace::Rechazada)
        ses.oConexion->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '' WHERE SERIE = ? AND FOLIO = ?",
                               {serie, folio});
      return c.sat;
    };
    const ResultadoCancelacion r = CancelaCFDIMultiPac(s, "x.xml", "A", 1, "FACTURAS", op);
    EXPECT_EQ(r.estado, c.estado);
    if (c.estado == E::Pendiente) EXPECT_EQ(r.espera, c.espera);
    EXPECT_EQ(r.texto, c.texto);
    // In the refused row the code is empty, so the document no longer counts as in process and can
    // be requested again.
    EXPECT_EQ(Columna("DATOSELECTRONICA", "CODIGOCANCELACION", "A", 1).toString(), c.codigo);
    EXPECT_EQ(Columna("FACTURAS", "CANCELADA", "A", 1).toInt(), 0);
  }
}
