#include "pac/CancelacionAteb.h"

#include "pac/AtebCancelacionFalsa.h"
#include "pac/CancelacionMultiPac.h"
#include "pac/EntornoCancelacion.h"
#include "pac/SolicitudesFirmadas.h"
#include "schema/PasosArranque.h"

namespace {

// The invoice's and the withholding document's UUIDs, and the one that replaces the invoice.
const QString kUuidA5 = "3B5E2C71-9D4A-4F08-8C6E-1A2B3C4D5E6F";
const QString kUuidR7 = "8E1D0F2A-6B3C-4D5E-9F70-A1B2C3D4E5F6";
const QString kUuidNuevo = "C0FFEE00-1234-4ABC-8DEF-0123456789AB";
const QString kEspacioCFDI = "https://ateb.invalid/cancelaservices";
const QString kEspacioRet = "https://ateb.invalid/cancelaret/";

const QString kAcuse = "<Acuse Fecha=\"2024-03-01\" RfcEmisor=\"EKU9003173C9\">\n<Folios>\n<UUID>" + kUuidA5 + "</UUID>\n"
                       "<EstatusUUID>%1</EstatusUUID>\n</Folios><Nota>it's ok</Nota></Acuse>";

// A CancelaCFDIs reply; the acknowledgement travels escaped as element text.
std::string RespuestaCFDI(const QString& codigo, const QString& mensaje, const QString& acuse) {
  return ("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
          "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
          "<CancelaCFDIsResponse xmlns=\"https://ateb.invalid/cancelaservices\"><CancelaCFDIsResult>"
          "<CodigoError>" + codigo.toHtmlEscaped() + "</CodigoError><Mensaje>" + mensaje.toHtmlEscaped() +
          "</Mensaje><XmlAcuseSAT>" + acuse.toHtmlEscaped() +
          "</XmlAcuseSAT></CancelaCFDIsResult></CancelaCFDIsResponse></soap:Body></soap:Envelope>")
      .toStdString();
}

// A CancelacionSimple reply: the result text carries the SAT answer escaped.
std::string RespuestaRetencion(const QString& resultado) {
  return ("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
          "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
          "<CancelacionSimpleResponse xmlns=\"https://ateb.invalid/cancelaret/\"><CancelacionSimpleResult>" +
          resultado.toHtmlEscaped() + "</CancelacionSimpleResult></CancelacionSimpleResponse></soap:Body></soap:Envelope>")
      .toStdString();
}

const std::string kFalla =
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
    "<faultcode>soap:Server</faultcode><faultstring>Server was unable to process request.</faultstring>"
    "</soap:Fault></soap:Body></soap:Envelope>";

}  // namespace

// Invoice A-5 and withholding R-7 stamped with real UUIDs, each with its
// cancellation row (motive 02), the Ateb account and Ateb's namespaces.
class CancelacionAteb : public EntornoCancelacion {
protected:
  void SetUp() override {
    EntornoCancelacion::SetUp();
    for (const auto& [serie, uuid] : {std::pair{"A", kUuidA5}, {"R", kUuidR7}}) {
      con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = ? WHERE SERIE = ?", {uuid, serie});
      con->Ejecuta("UPDATE CANCELACION SET UUID = ? WHERE SERIE = ?", {uuid, serie});
    }
    con->Ejecuta("UPDATE VARSIS SET USUARIOPAC = ?, PASSWORDPAC = ?", {"usuario&1", instalacion->Cifra("clave<secreta>")});
    instalacion->FijaValor("AtebEspacioCancelacion", kEspacioCFDI);
    instalacion->FijaValor("AtebEspacioCancelacionRetenciones", kEspacioRet);
    instalacion->FijaValor("AtebCancelacionDireccion", ateb.servidor.Url("/CancelacionServices/CancelacionServices.asmx"));
  }
  // The signed request of a document, as the dispatcher has it written before the call.
  QString Solicitud(const QString& serie, int folio) {
    const QString tabla = serie == "R" ? "RETENCIONES" : "FACTURAS";
    EXPECT_TRUE(GeneraSolicitudCancelacion(s, serie, folio, tabla));
    const QString ruta = salida + "CancelXML" + serie + QString::number(folio) + ".xml";
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    escrita = f.readAll();
    return ruta;
  }
  bool CancelaCFDI() {
    return CancelaCFDIATEB(s, Solicitud("A", 5), "A", 5, ContratoAteb::AccionSoap(kEspacioCFDI, "CancelaCFDIs"),
                           ateb.servidor.Url("/cancela"));
  }
  bool CancelaRetencion() {
    return CancelaRetencionATEB(s, Solicitud("R", 7), "R", 7, ContratoAteb::AccionSoap(kEspacioRet, "CancelacionSimple"),
                                ateb.servidor.Url("/cancelaret"));
  }
  // What every post must carry, as Ateb's contract has it: the SOAP 1.1 headers,
  // the account in the header (password in clear) and the signed request that
  // was written, without line ends, as base64, which the SAT takes.
  void RevisaSolicitud(const ServicioFalso::Recibida& r, ContratoAteb::Operacion operacion, const QString& espacio) {
    EXPECT_EQ(r.contentType, "text/xml; charset=utf-8");
    EXPECT_TRUE(r.cuerpo.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    QStringList valores;
    const auto falla = RevisionAteb::RevisaSobre(ContratoAteb::De(operacion), espacio, r.soapAction,
                                                 r.cuerpo.toStdString(), &valores);
    EXPECT_FALSE(falla) << (falla ? falla->cuerpo : std::string());
    DocumentoXml d;
    ASSERT_TRUE(d.CargaBytes(r.cuerpo));
    EXPECT_EQ(d.TextoDe("/soap:Envelope/soap:Header/AuthenticationHeader/UserName"), "usuario&1");
    EXPECT_EQ(d.TextoDe("/soap:Envelope/soap:Header/AuthenticationHeader/Password"), "clave<secreta>");
    ASSERT_EQ(valores.size(), 1);
    QByteArray esperado = escrita;
    esperado.replace("\r\n", "");
    const QByteArray enviada = QByteArray::fromBase64(valores[0].toLatin1());
    EXPECT_EQ(enviada, esperado);
    if (operacion != ContratoAteb::Operacion::ConsultaRelacionados) {
      const auto rechazo = RevisionAteb::RevisaCancelacion(
          enviada, operacion == ContratoAteb::Operacion::CancelacionSimple ? kEspacioCancelacionRetencion
                                                                          : kEspacioCancelacionCFDI);
      EXPECT_FALSE(rechazo) << (rechazo ? rechazo->codigo.toStdString() + " " + rechazo->mensaje.toStdString() : "");
    }
  }
  QByteArray escrita;
  ServicioFalso ateb{{"/cancela", "/cancelaret", "/CancelacionServices/CancelacionServices.asmx"}};
};

TEST_F(CancelacionAteb, CFDIRespuestasDeAtebYDelSAT) {
  struct Caso {
    const char* nombre;
    int status;
    std::string respuesta;
    bool resultado;
    QString codigo, acuse;  // stored afterwards
    bool archivo;
    QStringList avisos;
    size_t intentos;
    QString error;  // what the cancellation form shows of the answer beside its code
  };
  const QString aceptado = QString(kAcuse).arg("201"), previo = QString(kAcuse).arg("202");
  const QString kMalFormada = QString::fromUtf8(
      "El PAC ATEB respondió algo inesperado, que no es la respuesta de su servicio: \"Service Unavailable\"");
  const std::string rechazo = RespuestaCFDI("305", "Certificado revocado & 'caduco'", "");
  const QString kNoEncontrado = QString::fromUtf8(
      "UUID No encontrado o no corresponde en el emisor. Revise que el certificado (CSD) de la serie y el RFC del "
      "emisor sean los del documento.");
  const Caso casos[] = {
      // Taken by the SAT, in process until its status settles it: the form that asked tells it, once.
      // Told by the SAT's meaning of 201, the status the document keeps, not by words of another status.
      {"201 en proceso", 200, RespuestaCFDI("", "", aceptado), true, "211", QString(aceptado).remove('\n'), true, {}, 1,
       QString::fromUtf8("Código 201: Solicitud de cancelación recibida")},
      {"202 previamente", 200, RespuestaCFDI("", "", previo), true, "202", QString(previo).remove('\n'), true,
       {"El UUID ha sido Previamente Cancelado"}, 1, ""},
      // 203: the UUID is not found or not the issuer's; the person looks at the certificate and RFC.
      {"203", 200, RespuestaCFDI("", "", QString(kAcuse).arg("203")), true, "203", "previo", false,
       {kNoEncontrado}, 1, ""},
      {"204", 200, RespuestaCFDI("", "", QString(kAcuse).arg("204")), true, "204", "previo", false,
       {"UUID No aplicable para cancelación"}, 1, ""},
      {"205", 200, RespuestaCFDI("", "", QString(kAcuse).arg("205")), true, "205", "previo", false, {"UUID No existe"}, 1, ""},
      {"rechazo de Ateb", 200, rechazo, true, "305",
       QString::fromStdString(rechazo).replace("&amp;", "&").replace("&apos;", "'"), false,
       {"Error al procesar la cancelación: Detalles: 305 Mensaje: Certificado revocado & 'caduco'"}, 1,
       "Certificado revocado & 'caduco'"},
      // Stored as this answer's code: an earlier request's 211 must not read as this one's.
      // Its whole answer goes to the log, not to a box.
      {"estatus desconocido", 200, RespuestaCFDI("", "", QString(kAcuse).arg("299")), true, "299", "previo", false,
       {}, 1, QString::fromUtf8("El SAT respondió el estatus 299, que no es de una cancelación.")},
      // Answers that came are told as what came, never as a lost connection.
      {"falla SOAP", 500, kFalla, false, "", "previo", false, {}, 3,
       "El PAC ATEB respondió con una falla SOAP: Server was unable to process request. (código soap:Server)."},
      {"respuesta mal formada", 200, "<html><body>Service Unavailable", false, "", kMalFormada, false, {}, 3,
       kMalFormada},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '', ACUSECANCELACION = 'previo'");
    QFile::remove(salida + "CancelXMLAcuseA5.xml");
    mensajes.mensajes.clear();
    ateb.recibidas.clear();
    ateb.status = c.status;
    ateb.cuerpo = c.respuesta;
    EXPECT_EQ(CancelaCFDI(), c.resultado);
    EXPECT_EQ(Dato("DATOSELECTRONICA", "CODIGOCANCELACION", "A", 5), c.codigo);
    EXPECT_EQ(Dato("DATOSELECTRONICA", "ACUSECANCELACION", "A", 5), c.acuse);
    EXPECT_EQ(QFile::exists(salida + "CancelXMLAcuseA5.xml"), c.archivo);
    if (c.archivo) EXPECT_EQ(QString::fromUtf8(Acuse("A", 5)), c.acuse);
    EXPECT_EQ(mensajes.Textos(), c.avisos);
    // The SAT statuses are plain notices; Ateb's refusals and the unknown ones are critical.
    if (!c.avisos.isEmpty())
      EXPECT_EQ(mensajes.mensajes[0].icono,
                c.avisos[0].startsWith("Error") ? Icono::Critico : Icono::Ninguno);
    EXPECT_EQ(s.sErrorPAC, c.error);
    ASSERT_EQ(ateb.Recibidas(), c.intentos);
    RevisaSolicitud(ateb.recibidas[0], ContratoAteb::Operacion::CancelaCFDIs, kEspacioCFDI);
    // The signed request is gone once the exchange ends.
    EXPECT_FALSE(QFile::exists(salida + "CancelXMLA5.xml"));
  }
  GuardaArtefacto(salida + "CancelXMLAcuseA5.xml");
}

TEST_F(CancelacionAteb, RetencionLeeElEstatusEscapadoDelTexto) {
  struct Caso {
    const char* nombre;
    int status;
    std::string respuesta;
    QString codigo;
    bool guardaRespuesta, archivo;
    QString aviso;  // the adapter's box; empty: none
    bool resultado = true;
    size_t intentos = 1;
    QString error;  // what the form's one box names of an answer that is not the operation's
  };
  auto sat = [](const char* codigo) {
    return QString("<Acuse><CodEstatus>%1</CodEstatus><Folios><UUID>%2</UUID></Folios></Acuse>").arg(codigo, kUuidR7);
  };
  const std::string pagina = "<html><head><title>503 Service Unavailable</title></head><body><h1>Service "
                             "Unavailable</h1></body></html>";
  const Caso casos[] = {
      {"201", 200, RespuestaRetencion(sat("201")), "201", true, true, "El Documento Electronico ha sido Cancelado"},
      {"1202", 200, RespuestaRetencion(sat("1202")), "202", true, true, "El UUID ha sido Previamente Cancelado"},
      {"1203", 200, RespuestaRetencion(sat("1203")), "203", false, false,
       "UUID No encontrado o no corresponde en el emisor. Revise que el certificado (CSD) de la serie y el RFC del "
       "emisor sean los del documento."},
      {"205", 200, RespuestaRetencion(sat("205")), "205", false, false, "UUID No existe"},
      // Every refusal of the SAT's table is told by its meaning, stored as its code.
      {"1204", 200, RespuestaRetencion(sat("1204")), "204", false, false, "UUID No aplicable para cancelación"},
      {"1308", 200, RespuestaRetencion(sat("1308")), "1308", false, false, "Certificado revocado o caduco"},
      // Answers that are not the operation's are named by Ateb's fault or the
      // HTTP status, never shown raw; nothing is stored and they are tried again.
      {"falla SOAP", 500, kFalla, "", false, false, "", false, 3,
       "El PAC ATEB respondió con una falla SOAP: Server was unable to process request. (código soap:Server)."},
      {"página HTML 503", 503, pagina, "", false, false, "", false, 3,
       QString::fromUtf8("El PAC ATEB respondió algo inesperado (HTTP 503), que no es la respuesta de su servicio: "
                         "\"503 Service Unavailable Service Unavailable\"")},
      {"respuesta mal formada", 200, "Service Unavailable <CodEstatus", "", false, false, "", false, 3,
       QString::fromUtf8("El PAC ATEB respondió algo inesperado, que no es la respuesta de su servicio: \"Service "
                         "Unavailable\"")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '', ACUSECANCELACION = 'previo'");
    QFile::remove(salida + "CancelXMLAcuseR7.xml");
    mensajes.mensajes.clear();
    ateb.recibidas.clear();
    ateb.status = c.status;
    ateb.cuerpo = c.respuesta;
    s.sErrorPAC.clear();
    EXPECT_EQ(CancelaRetencion(), c.resultado);
    const QString restaurada = DesescapaXMLAcuseRet(QString::fromStdString(c.respuesta));
    EXPECT_EQ(Dato("DATOSELECTRONICA", "CODIGOCANCELACION", "R", 7), c.codigo);
    EXPECT_EQ(Dato("DATOSELECTRONICA", "ACUSECANCELACION", "R", 7), c.guardaRespuesta ? restaurada : "previo");
    EXPECT_EQ(QFile::exists(salida + "CancelXMLAcuseR7.xml"), c.archivo);
    if (c.archivo) EXPECT_EQ(QString::fromUtf8(Acuse("R", 7)), restaurada);
    EXPECT_EQ(mensajes.Textos(), c.aviso.isEmpty() ? QStringList{} : QStringList{c.aviso});
    if (!c.error.isEmpty()) EXPECT_EQ(s.sErrorPAC, c.error);
    ASSERT_EQ(ateb.Recibidas(), c.intentos);
    RevisaSolicitud(ateb.recibidas[0], ContratoAteb::Operacion::CancelacionSimple, kEspacioRet);
  }
  // Every escaped ">" keeps its semicolon in the restored reply.
  EXPECT_EQ(DesescapaXMLAcuseRet("&lt;a&gt;x&amp;amp;y&lt;/a&gt;&apos;&quot;"), "<a>;x&amp;y</a>;'\"");
  EXPECT_EQ(DesescapaXMLAcuse("&lt;a&gt;x&amp;amp;y&lt;/a&gt;"), "<a>x&amp;y</a>");
  // One pass: what a restored ampersand starts is not restored again.
  EXPECT_EQ(DesescapaXMLAcuse("&amp;lt;b&amp;gt; &amp;quot;&amp;amp;"), "&lt;b&gt; &quot;&amp;");
  // A closing marker without its opening one gives no status.
  EXPECT_EQ(ExtraeCodEstatus("0123456789abcdef</CodEstatus>"), "");
  EXPECT_EQ(ExtraeCodEstatus("<CodEstatus></CodEstatus>"), "");
}

TEST_F(CancelacionAteb, SinCuentaOSinServicioNoSeGuardaNada) {
  // No password: nothing is posted and the request file stays.
  con->Ejecuta("UPDATE VARSIS SET PASSWORDPAC = NULL");
  const QString ruta = Solicitud("A", 5);
  EXPECT_FALSE(CancelaCFDIATEB(s, ruta, "A", 5, "", ateb.servidor.Url("/cancela")));
  EXPECT_EQ(s.sErrorPAC, "Debe especificar usuario y contraseña para timbrado");
  EXPECT_TRUE(QFile::exists(ruta));
  EXPECT_EQ(ateb.Recibidas(), 0u);
  EXPECT_EQ(Dato("DATOSELECTRONICA", "ACUSECANCELACION", "A", 5), "previo");

  // A password kept in clear by an older installation is still sent as it is.
  con->Ejecuta("UPDATE VARSIS SET PASSWORDPAC = 'anterior'");
  ateb.cuerpo = RespuestaCFDI("", "", QString(kAcuse).arg("205"));
  EXPECT_TRUE(CancelaCFDIATEB(s, ruta, "A", 5, "", ateb.servidor.Url("/cancela")));
  ASSERT_EQ(ateb.Recibidas(), 1u);
  EXPECT_TRUE(ateb.recibidas[0].cuerpo.contains("<Password>anterior</Password>"));
  // The first start that holds the installation's key encrypts it in place; it
  // is still the one sent.
  EXPECT_TRUE(CifraPasswordsPacAnteriores(s));
  const QString cifrada = con->Escalar("SELECT PASSWORDPAC FROM VARSIS").toString();
  EXPECT_TRUE(cifrada.startsWith("gcm1:")) << cifrada.toStdString();
  EXPECT_EQ(instalacion->Descifra(cifrada), "anterior");

  // One that does not decrypt here is not sent empty: the user is told which
  // account to type again and where.
  con->Ejecuta("UPDATE VARSIS SET PASSWORDPAC = ?", {QStringLiteral("gcm1:") + QString::fromLatin1(QByteArray(40, 'x').toBase64())});
  const size_t enviadas = ateb.Recibidas();
  EXPECT_FALSE(CancelaCFDIATEB(s, Solicitud("A", 5), "A", 5, "", ateb.servidor.Url("/cancela")));
  EXPECT_EQ(s.sErrorPAC, "No se pudo descifrar la contraseña de la cuenta de timbrado usuario&1 guardada: la llave de "
                         "la instalación de este equipo no es la que la cifró. Escríbala de nuevo en \"Contribuyente\", "
                         "pestaña \"Configuración de Timbrado\".");
  EXPECT_EQ(ateb.Recibidas(), enviadas);
  con->Ejecuta("UPDATE VARSIS SET PASSWORDPAC = ?", {cifrada});

  // Nobody listening: three attempts, nothing stored, the request file deleted.
  con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ''");
  ServidorHttpPrueba cerrado;
  cerrado.Inicia();
  const QString url = cerrado.Url("/cancela");
  cerrado.Detiene();
  EXPECT_FALSE(CancelaRetencionATEB(s, Solicitud("R", 7), "R", 7, "", url));
  EXPECT_EQ(s.sErrorPAC, "Sin conexión a internet");
  EXPECT_EQ(Dato("DATOSELECTRONICA", "CODIGOCANCELACION", "R", 7), "");
  EXPECT_FALSE(QFile::exists(salida + "CancelXMLR7.xml"));
}

TEST_F(CancelacionAteb, ConsultaRelacionadosUnaVezAlServicioDeLosAjustes) {
  ateb.cuerpo = "<respuesta/>";
  QString leida;
  ASSERT_TRUE(GeneraPeticionRelacionados(s, "A", kUuidA5));
  const QString ruta = salida + "RelCR" + kUuidA5 + ".xml";
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  escrita = f.readAll();
  f.close();
  EXPECT_TRUE(ConsultaRelacionadosATEB(s, ruta, [&](Sesion&, const QString& r) {
    leida = r;
    return true;
  }));
  EXPECT_EQ(leida, "<respuesta/>");
  EXPECT_EQ(s.sStatusHTTP, "200");
  EXPECT_FALSE(QFile::exists(ruta));
  ASSERT_EQ(ateb.Recibidas(), 1u);
  EXPECT_EQ(ateb.recibidas[0].ruta, "/CancelacionServices/CancelacionServices.asmx");
  RevisaSolicitud(ateb.recibidas[0], ContratoAteb::Operacion::ConsultaRelacionados, kEspacioCFDI);
}

TEST_F(CancelacionAteb, ElDespachoMarcaLaRetencionCancelada) {
  AgregaPac(1, "ATEB", 1, 1);
  con->Inserta("PACS", {"PAC", "URLSOAPRETCAN", "URLPOSTRETCAN"}, {"ATEB", "urn:ret", ateb.servidor.Url("/cancelaret")});
  ateb.cuerpo = RespuestaRetencion("<Acuse><CodEstatus>1201</CodEstatus></Acuse>");
  OperacionesCancelacion op = OperacionesCancelacion::Predeterminadas();
  int generadas = 0;
  op.generaSolicitudCancelacion = [&](Sesion&, const QString& serie, int folio, const QString& tabla) {
    ++generadas;
    EXPECT_EQ(serie + QString::number(folio) + tabla, "R7RETENCIONES");
    Solicitud(serie, folio);
    return true;
  };
  EXPECT_TRUE(CancelaRetencionMultiPac(s, salida + "CancelXMLR7.xml", "R", 7, "RETENCIONES", op));
  EXPECT_EQ(generadas, 1);
  EXPECT_EQ(Columna("RETENCIONES", "CANCELADA", "R", 7).toInt(), 1);
  ASSERT_EQ(ateb.Recibidas(), 1u);
  EXPECT_EQ(ateb.recibidas[0].soapAction, "urn:ret");
}

// Through a fake Ateb that checks what Ateb and the SAT check: the contract's
// operation, namespace and elements, and the SAT's 2022 request (namespace,
// Folio with UUID, Motivo, FolioSustitucion only with 01, Fecha of the request,
// signature verifying with its own certificate).
TEST_F(CancelacionAteb, AtebYElSatRevisanLaSolicitud) {
  AtebCancelacionFalsa sat(kEspacioCFDI, kEspacioRet);
  struct Caso {
    const char* nombre;
    bool retencion;
    QString motivo, sustituye;
    std::function<void(QByteArray&)> altera;  // the signed file, changed after signing
    QString accion, espacio;                   // empty: the contract's
    bool resultado;
    QString codigo;   // CODIGOCANCELACION afterwards
    QString aviso;    // the first message
    size_t posts;
    QString estatus = {};  // the SAT's status for the UUID; empty: accepted
  };
  const auto cambia = [](const char* de, QString a) {
    return [de, a](QByteArray& b) { b.replace(de, a.toUtf8()); };
  };
  const QString hace1h = con->Ahora().addSecs(-3600).toString("yyyy-MM-ddTHH:mm:ss");
  const Caso casos[] = {
      // A CFDI request the SAT took stays in process, told by the form that asked.
      {"CFDI motivo 02", false, "02", "", {}, "", "", true, "211", "", 1},
      {"CFDI motivo 01 con su sustituto", false, "01", kUuidNuevo, {}, "", "", true, "211", "", 1},
      {"retención motivo 02", true, "02", "", {}, "", "", true, "201", "El Documento Electronico ha sido Cancelado", 1},
      {"CFDI cancelado antes", false, "03", "", {}, "", "", true, "202", "El UUID ha sido Previamente Cancelado", 1, "202"},
      {"retención cancelada antes", true, "04", "", {}, "", "", true, "202", "El UUID ha sido Previamente Cancelado", 1,
       "1202"},
      {"firma que no corresponde", false, "02", "", cambia("Motivo=\"02\"", "Motivo=\"03\""), "", "", true, "302",
       "Error al procesar la cancelación: Detalles: 302 Mensaje: Sello mal formado o inválido", 1},
      {"FolioSustitucion con motivo 02", false, "02", "", cambia("<Folio ", "<Folio FolioSustitucion=\"" + kUuidNuevo + "\" "),
       "", "", true, "301", "Error al procesar la cancelación: Detalles: 301 Mensaje: XML mal formado", 1},
      {"Fecha de hace una hora", false, "02", "",
       [&](QByteArray& b) {
         const int i = b.indexOf("Fecha=\"") + 7;
         b.replace(i, 19, hace1h.toUtf8());
       },
       "", "", true, "301",
       "Error al procesar la cancelación: Detalles: 301 Mensaje: XML mal formado: la fecha de la solicitud no es la de "
       "su envío",
       1},
      {"retención con firma alterada", true, "02", "", cambia("Motivo=\"02\"", "Motivo=\"04\""), "", "", true, "1309",
       "Firma mal formada o inválida", 1},
      {"acción SOAP ajena", false, "02", "", {}, "urn:CancelaCFDIs", "", false, "", "", 3},
      {"espacio ajeno", false, "02", "", {}, "", "https://ateb.invalid/otro", false, "", "", 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString serie = c.retencion ? "R" : "A";
    const int folio = c.retencion ? 7 : 5;
    con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '', ACUSECANCELACION = 'previo'");
    con->Ejecuta("UPDATE CANCELACION SET MOTIVO = ?, UUIDSUSTITUYE = ? WHERE SERIE = ?", {c.motivo, c.sustituye, serie});
    instalacion->FijaValor(c.retencion ? "AtebEspacioCancelacionRetenciones" : "AtebEspacioCancelacion",
                           c.espacio.isEmpty() ? (c.retencion ? kEspacioRet : kEspacioCFDI) : c.espacio);
    mensajes.mensajes.clear();
    sat.Estatus(c.retencion ? kUuidR7 : kUuidA5, c.estatus.isEmpty() ? (c.retencion ? "1201" : "201") : c.estatus);
    const QString ruta = Solicitud(serie, folio);
    if (c.altera) {
      QByteArray b = escrita;
      c.altera(b);
      ASSERT_NE(b, escrita);
      QFile f(ruta);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(b);
    }
    const size_t antes = sat.Recibidas().size();
    const QString accion = c.accion.isEmpty() ? ContratoAteb::AccionSoap(c.retencion ? kEspacioRet : kEspacioCFDI,
                                                                         c.retencion ? "CancelacionSimple" : "CancelaCFDIs")
                                              : c.accion;
    const bool r = c.retencion
                       ? CancelaRetencionATEB(s, ruta, serie, folio, accion, sat.Url(AtebCancelacionFalsa::kRutaRetencion))
                       : CancelaCFDIATEB(s, ruta, serie, folio, accion, sat.Url(AtebCancelacionFalsa::kRutaCFDI));
    EXPECT_EQ(r, c.resultado);
    EXPECT_EQ(Dato("DATOSELECTRONICA", "CODIGOCANCELACION", serie, folio), c.codigo);
    if (c.aviso.isEmpty())
      EXPECT_TRUE(mensajes.mensajes.empty()) << mensajes.Textos().join('|').toStdString();
    else if (c.aviso.endsWith("..."))
      EXPECT_TRUE(mensajes.Textos().value(0).startsWith(c.aviso.chopped(3))) << mensajes.Textos().join('|').toStdString();
    else
      EXPECT_EQ(mensajes.Textos().value(0), c.aviso);
    const auto recibidas = sat.Recibidas();
    ASSERT_EQ(recibidas.size() - antes, c.posts);
    // The request that reached the service is the signed one, whole.
    if (!c.altera && c.resultado) {
      DocumentoXml d;
      ASSERT_TRUE(d.CargaBytes(recibidas.back().solicitud));
      const NodoXml folioXml = d.SeleccionaNodo("/Cancelacion/Folios/Folio");
      EXPECT_EQ(RevisionAteb::Espacio(d.Raiz()), c.retencion ? kEspacioCancelacionRetencion : kEspacioCancelacionCFDI);
      EXPECT_EQ(folioXml.Atributo("UUID"), c.retencion ? kUuidR7 : kUuidA5);
      EXPECT_EQ(folioXml.Atributo("Motivo"), c.motivo);
      EXPECT_EQ(folioXml.TieneAtributo("FolioSustitucion"), !c.sustituye.isEmpty());
      EXPECT_EQ(folioXml.Atributo("FolioSustitucion"), c.sustituye);
      GuardaArtefacto(salida + "CancelXMLAcuse" + serie + QString::number(folio) + ".xml",
                      QString("acuse-ateb-%1.xml").arg(serie));
    }
  }
}
