#include "pac/CancelacionAteb.h"

#include "pac/CancelacionMultiPac.h"
#include "pac/EntornoCancelacion.h"
#include "schema/PasosArranque.h"

namespace {

const QString kAcuse = "<Acuse Fecha=\"2024-03-01\" RfcEmisor=\"EKU9003173C9\">\n<Folios>\n<UUID>U-1</UUID>\n"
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

class CancelacionAteb : public EntornoCancelacion {
protected:
  void SetUp() override {
    EntornoCancelacion::SetUp();
    con->Ejecuta("UPDATE VARSIS SET USUARIOPAC = ?, PASSWORDPAC = ?", {"usuario&1", instalacion->Cifra("clave<secreta>")});
    instalacion->FijaValor("AtebEspacioCancelacion", "https://ateb.invalid/cancelaservices");
    instalacion->FijaValor("AtebEspacioCancelacionRetenciones", "https://ateb.invalid/cancelaret/");
    instalacion->FijaValor("AtebCancelacionDireccion", ateb.servidor.Url("/CancelacionServices/CancelacionServices.asmx"));
  }
  bool CancelaCFDI() {
    return CancelaCFDIATEB(s, EscribeSolicitud("A", 5), "A", 5, "urn:CancelaCFDIs", ateb.servidor.Url("/cancela"));
  }
  bool CancelaRetencion() {
    return CancelaRetencionATEB(s, EscribeSolicitud("R", 7), "R", 7, "urn:CancelacionSimple",
                                ateb.servidor.Url("/cancelaret"));
  }
  // What every post must carry: the SOAP 1.1 headers, the account in the header
  // (password in clear) and the signed request, without line ends, as base64.
  void RevisaSolicitud(const ServicioFalso::Recibida& r, const QString& operacion, const QString& espacio,
                       const QString& accion) {
    EXPECT_EQ(r.contentType, "text/xml; charset=utf-8");
    EXPECT_EQ(QString::fromStdString(r.soapAction), accion);
    DocumentoXml d;
    ASSERT_TRUE(d.CargaBytes(r.cuerpo)) << r.cuerpo.toStdString();
    EXPECT_TRUE(r.cuerpo.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    const NodoXml cabecera = d.SeleccionaNodo("/soap:Envelope/soap:Header/AuthenticationHeader");
    ASSERT_TRUE(cabecera);
    EXPECT_EQ(cabecera.Atributo("xmlns"), espacio);
    EXPECT_EQ(d.TextoDe("UserName", cabecera), "usuario&1");
    EXPECT_EQ(d.TextoDe("Password", cabecera), "clave<secreta>");
    const NodoXml cuerpo = d.SeleccionaNodo("/soap:Envelope/soap:Body/" + operacion);
    ASSERT_TRUE(cuerpo);
    EXPECT_EQ(cuerpo.Atributo("xmlns"), espacio);
    QByteArray esperado = kSolicitud;
    esperado.replace("\r\n", "");
    EXPECT_EQ(QByteArray::fromBase64(d.TextoDe("xmlBytes", cuerpo).value_or("").toLatin1()), esperado);
  }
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
    QString error;
  };
  const QString aceptado = QString(kAcuse).arg("201"), previo = QString(kAcuse).arg("202");
  const std::string rechazo = RespuestaCFDI("305", "Certificado revocado & 'caduco'", "");
  const Caso casos[] = {
      {"201 en proceso", 200, RespuestaCFDI("", "", aceptado), true, "211", QString(aceptado).remove('\n'), true,
       {"El Documento Electronico ha sido Cancelado"}, 1, ""},
      {"202 previamente", 200, RespuestaCFDI("", "", previo), true, "202", QString(previo).remove('\n'), true,
       {"El UUID ha sido Previamente Cancelado"}, 1, ""},
      {"203", 200, RespuestaCFDI("", "", QString(kAcuse).arg("203")), true, "203", "previo", false,
       {"UUID No aplicable para cancelación"}, 1, ""},
      {"205", 200, RespuestaCFDI("", "", QString(kAcuse).arg("205")), true, "205", "previo", false, {"UUID No existe"}, 1, ""},
      {"rechazo de Ateb", 200, rechazo, true, "305",
       QString::fromStdString(rechazo).replace("&amp;", "&").replace("&apos;", "'"), false,
       {"Error al Procesar la Cancelacion: Detalles: 305 Mensaje: Certificado revocado & 'caduco'"}, 1, ""},
      {"estatus desconocido", 200, RespuestaCFDI("", "", QString(kAcuse).arg("204")), true, "", "previo", false,
       {"Error al procesar la cancelacion, consulte soporte tecnico YOQ: Detalles: " +
        QString::fromStdString(RespuestaCFDI("", "", QString(kAcuse).arg("204")))},
       1, ""},
      {"falla SOAP", 500, kFalla, false, "", "previo", false, {}, 3, "Error al obtener los datos del timbre"},
      {"respuesta mal formada", 200, "<html><body>Service Unavailable", false, "", "Sin conexión a internet", false, {},
       3, "Sin conexión a internet"},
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
    RevisaSolicitud(ateb.recibidas[0], "CancelaCFDIs", "https://ateb.invalid/cancelaservices", "urn:CancelaCFDIs");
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
    QString aviso;
  };
  auto sat = [](const char* codigo) {
    return QString("<Acuse><CodEstatus>%1</CodEstatus><Folios><UUID>U-1</UUID></Folios></Acuse>").arg(codigo);
  };
  const Caso casos[] = {
      {"201", 200, RespuestaRetencion(sat("201")), "201", true, true, "El Documento Electronico ha sido Cancelado"},
      {"1202", 200, RespuestaRetencion(sat("1202")), "202", true, true, "El UUID ha sido Previamente Cancelado"},
      {"1203", 200, RespuestaRetencion(sat("1203")), "203", false, false, "UUID No encontrado o no corresponde en el emisor"},
      {"205", 200, RespuestaRetencion(sat("205")), "205", false, false, "UUID No existe"},
      {"1204 con resultado", 200, RespuestaRetencion(sat("1204")), "500", true, false,
       "Error al Procesar la Cancelacion: Detalles: <Acuse>;<CodEstatus>;1204</CodEstatus>;<Folios>;<UUID>;U-1</UUID>;"
       "</Folios>;</Acuse>;"},
      {"falla SOAP", 500, kFalla, "", false, false,
       "Error al procesar la cancelacion, consulte soporte tecnico YOQ: Detalles: " + QString::fromStdString(kFalla)},
      {"respuesta mal formada", 200, "Service Unavailable <CodEstatus", "", false, false,
       "Error al procesar la cancelacion, consulte soporte tecnico YOQ: Detalles: Service Unavailable <CodEstatus"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '', ACUSECANCELACION = 'previo'");
    QFile::remove(salida + "CancelXMLAcuseR7.xml");
    mensajes.mensajes.clear();
    ateb.recibidas.clear();
    ateb.status = c.status;
    ateb.cuerpo = c.respuesta;
    EXPECT_TRUE(CancelaRetencion());  // every reply is processed as text
    const QString restaurada = DesescapaXMLAcuseRet(QString::fromStdString(c.respuesta));
    EXPECT_EQ(Dato("DATOSELECTRONICA", "CODIGOCANCELACION", "R", 7), c.codigo);
    EXPECT_EQ(Dato("DATOSELECTRONICA", "ACUSECANCELACION", "R", 7), c.guardaRespuesta ? restaurada : "previo");
    EXPECT_EQ(QFile::exists(salida + "CancelXMLAcuseR7.xml"), c.archivo);
    if (c.archivo) EXPECT_EQ(QString::fromUtf8(Acuse("R", 7)), restaurada);
    EXPECT_EQ(mensajes.Textos(), QStringList{c.aviso});
    ASSERT_EQ(ateb.Recibidas(), 1u);
    RevisaSolicitud(ateb.recibidas[0], "CancelacionSimple", "https://ateb.invalid/cancelaret/", "urn:CancelacionSimple");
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
  const QString ruta = EscribeSolicitud("A", 5);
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
  EXPECT_FALSE(CancelaCFDIATEB(s, EscribeSolicitud("A", 5), "A", 5, "", ateb.servidor.Url("/cancela")));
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
  EXPECT_FALSE(CancelaRetencionATEB(s, EscribeSolicitud("R", 7), "R", 7, "", url));
  EXPECT_EQ(s.sErrorPAC, "Sin conexión a internet");
  EXPECT_EQ(Dato("DATOSELECTRONICA", "CODIGOCANCELACION", "R", 7), "");
  EXPECT_FALSE(QFile::exists(salida + "CancelXMLR7.xml"));
}

TEST_F(CancelacionAteb, ConsultaRelacionadosUnaVezAlServicioDeLosAjustes) {
  ateb.cuerpo = "<respuesta/>";
  QString leida;
  const QString ruta = EscribeSolicitud("A", 5);
  EXPECT_TRUE(ConsultaRelacionadosATEB(s, ruta, [&](Sesion&, const QString& r) {
    leida = r;
    return true;
  }));
  EXPECT_EQ(leida, "<respuesta/>");
  EXPECT_EQ(s.sStatusHTTP, "200");
  EXPECT_FALSE(QFile::exists(ruta));
  ASSERT_EQ(ateb.Recibidas(), 1u);
  EXPECT_EQ(ateb.recibidas[0].ruta, "/CancelacionServices/CancelacionServices.asmx");
  RevisaSolicitud(ateb.recibidas[0], "ConsultaRelacionados", "https://ateb.invalid/cancelaservices",
                  "https://ateb.invalid/cancelaservices/ConsultaRelacionados");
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
    EscribeSolicitud(serie, folio);
    return true;
  };
  EXPECT_TRUE(CancelaRetencionMultiPac(s, salida + "CancelXMLR7.xml", "R", 7, "RETENCIONES", op));
  EXPECT_EQ(generadas, 1);
  EXPECT_EQ(Columna("RETENCIONES", "CANCELADA", "R", 7).toInt(), 1);
  ASSERT_EQ(ateb.Recibidas(), 1u);
  EXPECT_EQ(ateb.recibidas[0].soapAction, "urn:ret");
}
