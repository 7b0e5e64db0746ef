#include "pac/EntornoPac.h"

#include <QDir>

#include "cfdi/AyudaCfdi.h"
#include "pac/CancelacionDfacture.h"
#include "pac/CancelacionMultiPac.h"
#include "pac/ConsultaEstatusSAT.h"
#include "pac/SatFalso.h"
#include "platform/xml/DocumentoXml.h"
#include "schema/PasosArranque.h"

namespace {

// The document's folio fiscal and seal, as SAT's status service reads them.
const QString kUuid = "C2832671-DA6D-11EF-A83D-00155D012007";
QString Sello() {
  QFile f(DatoPrueba("pac/cfdi40-real.xml"));
  return f.open(QIODevice::ReadOnly) ? AtributoXml(f.readAll(), "Sello") : QString();
}
const QString kAcuse = "<Acuse Fecha=\"2024-03-01\"><Folios><UUID>U-5</UUID><EstatusUUID>201</EstatusUUID></Folios>"
                       "<Nota>it's ok</Nota></Acuse>";

// Invoice A-5 stamped, with its cancellation request, the series' signing
// material in CLAFIEL, a fake Dfacture service and a fake SAT status service.
class CancelacionCFDI : public EntornoPac {
protected:
  void SetUp() override {
    EntornoPac::SetUp();
    ASSERT_TRUE(CreaTablaCancelacion(s));
    ASSERT_NO_FATAL_FAILURE(CarpetaDatosConCertificado());
    salida = carpeta.path() + "/salida/";
    QDir().mkpath(salida);
    AgregaDocumento("FACTURAS", "SERIEFACTURA", "A", 5, "COSC8001137NA", "1160.5", Sello());
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = ?, CODIGOCANCELACION = '', ACUSECANCELACION = 'previo'", {kUuid});
    con->Ejecuta("UPDATE FACTURAS SET CANCELADA = 0");
    con->Inserta("CLAFIEL", {"SERIE", "RUTA", "TIPO_DOCUMENTO", "ARCHIVOCER", "ARCHIVO", "CLAVE"},
                 {"A", salida, "Facturas", "EKU9003173C9.cer", "EKU9003173C9.key", instalacion->Cifra(" 12345678a ")});
    con->Inserta("CANCELACION", {"SERIE", "FOLIO", "PARTIDA", "MOTIVO", "CODIGOCANCELACION"}, {"A", 5, 1, "02", ""});
    instalacion->FijaValor("ConsultaCFDISATDireccion", sat.servidor.Url());
    responde = [this](const httplib::Request& req, httplib::Response& r) {
      const QString accion = QString::fromStdString(req.get_header_value("SOAPAction"));
      if (accion.endsWith("AcuseCancelacion")) {
        r.set_content(acuseFalla ? std::string("<html>error</html>")
                                 : RespuestaDfacture("AcuseCancelacion",
                                                     "<a:acuse>" + ("\xEF\xBB\xBF\r\n" + kAcuse.toUtf8()).toBase64() +
                                                         "</a:acuse>"),
                      "text/xml");
        return;
      }
      r.status = statusCancelacion;
      r.set_content(respuestaCancelacion.toStdString(), "text/xml");
    };
  }

  bool Cancela() { return CancelaCFDIDfacture(s, salida + "CancelXMLA5.xml", "A", 5, "FACTURAS", "urn:cancela",
                                              dfacture.Url("/WSTimbradoSOAP.svc")); }
  QString Dato(const char* tabla, const char* columna) { return Columna(tabla, columna, "A", 5).toString(); }
  QString Codigo() { return Dato("DATOSELECTRONICA", "CODIGOCANCELACION"); }
  QByteArray ArchivoAcuse() {
    QFile f(salida + "CancelXMLAcuseA5.xml");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sin archivo)");
  }
  static QString Respuesta(const QString& codigo, const QString& mensaje = "detalle") {
    return QString::fromStdString(RespuestaDfacture(
        "CancelarCFDI", "<a:codigo>" + codigo + "</a:codigo><a:mensaje>" + mensaje + "</a:mensaje>"));
  }

  QString salida;
  QString respuestaCancelacion;
  int statusCancelacion = 200;
  bool acuseFalla = false;
  SatFalso sat;
};

TEST_F(CancelacionCFDI, EstatusSATTransicionesDelCodigo) {
  struct Caso {
    const char* nombre;
    const char* estado;
    const char* estatus;
    QVariant codigo;  // invalid: NULL
    int cancelada;
    QVariant nuevoCodigo;
    int nuevaCancelada;
  };
  const QVariant nulo;
  const Caso casos[] = {
      {"cancelado sin codigo", "Cancelado", "", "", 0, "201", 1},
      {"cancelado en proceso 211", "Cancelado", "", "211", 0, "201", 1},
      {"cancelado en proceso 214", "Cancelado", "", "214", 0, "201", 1},
      {"cancelado con codigo nulo", "Cancelado", "", nulo, 0, nulo, 0},
      {"cancelado y en proceso", "Cancelado", "En proceso", "", 0, "211", 0},
      // "Vigente" without a request's status: the SAT does not reflect the
      // request yet, which stays in process; only a refusal ends it.
      {"vigente tras 211", "Vigente", "", "211", 0, "211", 0},
      {"vigente tras 214", "Vigente", "", "214", 0, "214", 0},
      {"rechazada tras 211", "Vigente", "Solicitud rechazada", "211", 0, "", 0},
      {"rechazada tras 214", "Vigente", "Solicitud rechazada", "214", 1, "", 0},
      {"vigente no toca 201", "Vigente", "", "201", 1, "201", 1},
      {"vigente sin codigo", "Vigente", "", "", 0, "", 0},
      {"en proceso con cualquier codigo", "Vigente", "En proceso", "201", 1, "211", 0},
      {"otro estado", "No Encontrado", "", "211", 0, "211", 0},
  };
  for (const Caso& c : casos) {
    con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ?", {c.codigo});
    con->Ejecuta("UPDATE CANCELACION SET CODIGOCANCELACION = ?", {c.codigo});
    con->Ejecuta("UPDATE FACTURAS SET CANCELADA = ?", {c.cancelada});
    sat.estado = c.estado;
    sat.estatus = c.estatus;
    mensajes.mensajes.clear();
    EXPECT_TRUE(ConsultaEstatusSAT(s, "A", 5, "MASIVO")) << c.nombre;
    // The code in both tables; NULL stays NULL.
    for (const char* tabla : {"DATOSELECTRONICA", "CANCELACION"}) {
      const QVariant v = Columna(tabla, "CODIGOCANCELACION", "A", 5);
      EXPECT_EQ(v.isNull(), c.nuevoCodigo.isNull()) << c.nombre << " " << tabla;
      EXPECT_EQ(v.toString(), c.nuevoCodigo.toString()) << c.nombre << " " << tabla;
    }
    EXPECT_EQ(Columna("FACTURAS", "CANCELADA", "A", 5).toInt(), c.nuevaCancelada) << c.nombre;
    EXPECT_TRUE(mensajes.mensajes.empty()) << c.nombre;
  }
  ASSERT_EQ(sat.Consultas(), std::size(casos));
  EXPECT_EQ(sat.acciones[0], "http://tempuri.org/IConsultaCFDIService/Consulta");
}

TEST_F(CancelacionCFDI, EstatusSATExpresionMensajesYFallas) {
  // The total with two to six decimals; the kind of the series in any case.
  struct Caso {
    const char* total;
    const char* tt;
  };
  for (const Caso& c : {Caso{"1160", "1160.00"}, Caso{"1160.123", "1160.123"}, Caso{"0.5", "0.50"}}) {
    con->Ejecuta("UPDATE FACTURAS SET TOTAL = ?", {QVariant::fromValue(Decimal::De(c.total))});
    con->Ejecuta("UPDATE CLAFIEL SET TIPO_DOCUMENTO = 'FACTURAS'");
    EXPECT_TRUE(ConsultaEstatusSAT(s, "A", 5, "MASIVO"));
    EXPECT_EQ(sat.expresiones.back(),
              QString("?re=EKU9003173C9&rr=COSC8001137NA&tt=") + c.tt + "&id=" + kUuid + "&fe=hNjeNw==");
  }
  // The interactive mode shows SAT's answer.
  mensajes.mensajes.clear();
  sat.estado = "Vigente";
  EXPECT_TRUE(ConsultaEstatusSAT(s, "A", 5, "PASIVA"));
  ASSERT_EQ(mensajes.mensajes.size(), 1u);
  EXPECT_EQ(mensajes.mensajes[0].texto, QString::fromUtf8("Comprobante: C2832671-DA6D-11EF-A83D-00155D012007\r\nEstado: Vigente.\r\n"
                                                          "Información del comprobante: Cancelable sin aceptación."));
  EXPECT_EQ(mensajes.mensajes[0].icono, Icono::Informacion);
  // An error page in either mode: the message, nothing changed, true.
  con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '211'");
  sat.cuerpo = "<html><body>Servicio no disponible</body></html>";
  sat.status = 500;
  for (const char* modo : {"MASIVO", "PASIVA"}) {
    mensajes.mensajes.clear();
    EXPECT_TRUE(ConsultaEstatusSAT(s, "A", 5, modo));
    EXPECT_EQ(mensajes.Textos(), QStringList{"Ocurrieron problemas al consultar los documentos pendientes: "});
    EXPECT_EQ(Codigo(), "211");
  }
  // No reply at all: false and "Sin conexión a internet", nothing changed; asked
  // by the user, the user is told so.
  sat.servidor.Detiene();
  for (const char* modo : {"MASIVO", "PASIVA"}) {
    mensajes.mensajes.clear();
    EXPECT_FALSE(ConsultaEstatusSAT(s, "A", 5, modo));
    EXPECT_EQ(s.sErrorPAC, "Sin conexión a internet");
    EXPECT_EQ(mensajes.mensajes.size(), QString(modo) == "PASIVA" ? 1u : 0u) << modo;
    EXPECT_EQ(Codigo(), "211");
  }
}

TEST_F(CancelacionCFDI, EstatusSATSoloParaLosCincoTiposYNuncaParaRetenciones) {
  AgregaDocumento("RETENCIONES", "SERIERET", "R", 7, "XAXX010101000", "10", "");
  con->Inserta("CLAFIEL", {"SERIE", "TIPO_DOCUMENTO"}, {"R", "Retenciones"});
  s.sErrorPAC = "anterior";
  EXPECT_FALSE(ConsultaEstatusSAT(s, "R", 7, "PASIVA"));
  // A kind that is not one of the five never names a table.
  for (const char* tipo : {"VARSIS", "Facturas;DROP", ""}) {
    con->Ejecuta("UPDATE CLAFIEL SET TIPO_DOCUMENTO = ? WHERE SERIE = 'A'", {tipo});
    EXPECT_FALSE(ConsultaEstatusSAT(s, "A", 5, "PASIVA")) << tipo;
  }
  EXPECT_FALSE(ConsultaEstatusSAT(s, "SIN", 1, "PASIVA"));
  EXPECT_EQ(sat.Consultas(), 0u);
  EXPECT_EQ(s.sErrorPAC, "anterior");
  EXPECT_TRUE(mensajes.mensajes.empty());
}

TEST_F(CancelacionCFDI, DfactureCadaCodigoDeRespuesta) {
  struct Caso {
    const char* codigo;
    const char* guardado;
    const char* acuse;
    bool archivo;
    const char* mensaje;  // nullptr: no box of the adapter's own (the form that asked tells the outcome)
    Icono icono;
    const char* titulo;   // with no box: the code and text left for the form
  };
  const Caso casos[] = {
      // Taken by the SAT: in process, as with every PAC, until the SAT's status settles it.
      {"201", "211", "acuse", true, nullptr, Icono::Ninguno, "TRAMELOX"},
      {"202", "202", "acuse", true, "El UUID ha sido Previamente Cancelado", Icono::Ninguno, "TRAMELOX"},
      // 203 is the SAT's: the UUID was not found or is not the issuer's.
      {"203", "203", "previo", false,
       "UUID No encontrado o no corresponde en el emisor. Revise que el certificado (CSD) de la serie y el RFC del "
       "emisor sean los del documento.", Icono::Ninguno, "TRAMELOX"},
      {"204", "204", "previo", false, "UUID No aplicable para cancelación", Icono::Ninguno, "TRAMELOX"},
      {"205", "205", "previo", false, "UUID No existe", Icono::Ninguno, "TRAMELOX"},
      {"402", "402", "previo", false, "El UUID enviado no tiene un formato correcto", Icono::Ninguno, "TRAMELOX"},
      {"602", "602", "previo", false, "Comprobante no encontrado.", Icono::Critico, "TRAMELOX"},
      {"211", "211", "previo", false, "Comprobante enviado a Cancelar, Pendiente de respuesta.", Icono::Exclamacion,
       "TRAMELOX"},
      {"214", "214", "previo", false, "Comprobante en Proceso de cancelación.", Icono::Exclamacion, "TRAMELOX"},
      // A refusal shows no box here: its code and text go in the form's one message.
      {"301", "301", "", false, nullptr, Icono::Ninguno, "Código 301: detalle"},
      {" 201", " 201", "", false, nullptr, Icono::Ninguno, "Código  201: detalle"},
  };
  // The request the reason form recorded: reason 01 and the UUID that replaces it.
  con->Ejecuta("UPDATE CANCELACION SET MOTIVO = '01', UUIDSUSTITUYE = '1474B7D3-61FC-41C4-A8B8-3F22E1161BB4'");
  for (const Caso& c : casos) {
    con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '', ACUSECANCELACION = 'previo'");
    QFile::remove(salida + "CancelXMLAcuseA5.xml");
    QFile solicitud(salida + "CancelXMLA5.xml");
    ASSERT_TRUE(solicitud.open(QIODevice::WriteOnly));
    solicitud.close();
    respuestaCancelacion = Respuesta(c.codigo);
    mensajes.mensajes.clear();
    EXPECT_TRUE(Cancela()) << c.codigo;
    EXPECT_EQ(Codigo(), c.guardado) << c.codigo;
    EXPECT_EQ(Dato("DATOSELECTRONICA", "ACUSECANCELACION"), QString(c.acuse) == "acuse" ? kAcuse : c.acuse) << c.codigo;
    EXPECT_EQ(ArchivoAcuse(), c.archivo ? kAcuse.toUtf8() : QByteArray("(sin archivo)")) << c.codigo;
    if (!c.mensaje) {
      EXPECT_TRUE(mensajes.mensajes.empty()) << c.codigo << mensajes.Textos().join('|').toStdString();
      // A refusal leaves its code and text for the form's one message.
      if (QString::fromUtf8(c.titulo).startsWith("Código")) EXPECT_EQ(s.sErrorPAC, QString::fromUtf8(c.titulo)) << c.codigo;
      EXPECT_FALSE(solicitud.exists()) << c.codigo;
      continue;
    }
    ASSERT_EQ(mensajes.mensajes.size(), 1u) << c.codigo;
    EXPECT_EQ(mensajes.mensajes[0].texto, QString::fromUtf8(c.mensaje)) << c.codigo;
    EXPECT_EQ(mensajes.mensajes[0].icono, c.icono) << c.codigo;
    EXPECT_EQ(mensajes.mensajes[0].titulo, c.titulo) << c.codigo;
    EXPECT_FALSE(solicitud.exists()) << c.codigo;  // the request file goes once an answer is recorded
  }
  GuardaArtefacto(salida + "CancelXMLAcuseA5.xml", "CancelXMLAcuseA5.xml");
  // The request: members in order, signing material of the series, total as plain text.
  std::lock_guard<std::mutex> l(candado);
  const Peticion& p = peticiones[0];
  // The operation's action of the contract, whatever the endpoint row holds.
  EXPECT_EQ(p.soapAction, "http://tempuri.org/IWSTimbradoSOAP/CancelarCFDI");
  DocumentoXml d;
  ASSERT_TRUE(d.Carga(p.cuerpo));
  QStringList nombres;
  for (const NodoXml& n : d.SeleccionaNodo("/s:Envelope/s:Body/CancelarCFDI").Hijos()) nombres << n.Nombre();
  EXPECT_EQ(nombres, (QStringList{"user", "password", "rfcEmisor", "rfcReceptor", "uuid", "total", "certificado", "llave",
                                  "password_llave", "motivo", "uuidRelacionado"}));
  auto miembro = [&](const char* n) { return d.TextoDe(QString("/s:Envelope/s:Body/CancelarCFDI/") + n).value_or(""); };
  EXPECT_EQ(miembro("password"), "clave&secreta");
  EXPECT_EQ(miembro("rfcEmisor") + miembro("rfcReceptor") + miembro("uuid") + miembro("total"),
            "EKU9003173C9COSC8001137NA" + kUuid + "1160.5");
  QFile cer(s.sCarpetaDatos + "/EKU9003173C9.cer");
  ASSERT_TRUE(cer.open(QIODevice::ReadOnly));
  EXPECT_EQ(QByteArray::fromBase64(miembro("certificado").toLatin1()), cer.readAll());
  EXPECT_EQ(miembro("password_llave"), "12345678a");
  // The SAT's cancellation reason and the replacing UUID.
  EXPECT_EQ(miembro("motivo"), "01");
  EXPECT_EQ(miembro("uuidRelacionado"), "1474B7D3-61FC-41C4-A8B8-3F22E1161BB4");
}

TEST_F(CancelacionCFDI, DfactureRespuestaSinCodigoNoCambiaNada) {
  // A stored cancellation, then answers that carry no code.
  respuestaCancelacion = Respuesta("201");
  ASSERT_TRUE(Cancela());
  const QByteArray archivo = ArchivoAcuse();
  ASSERT_EQ(archivo, kAcuse.toUtf8());
  // Each is told as what Dfacture answered, never as a lost connection.
  struct Caso {
    const char* nombre;
    int status;
    QString cuerpo;
    QString error;  // how the text starts
  };
  const Caso casos[] = {
      {"falla SOAP", 500,
       "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultcode>s:Client</faultcode>"
       "<faultstring>Usuario invalido</faultstring></s:Fault></s:Body></s:Envelope>",
       "El PAC DFACTURE respondió con una falla SOAP: Usuario invalido (código s:Client)."},
      {"pagina HTML", 502, "<html><body><h1>Bad Gateway</h1></body></html>",
       "El PAC DFACTURE respondió algo inesperado (HTTP 502), que no es la respuesta de su servicio: \"Bad Gateway\""},
      {"cuerpo vacio", 200, "",
       "El PAC DFACTURE respondió algo inesperado (HTTP 200), que no es la respuesta de su servicio: una respuesta vacía"},
      {"codigo vacio", 200, Respuesta(""), "El PAC DFACTURE respondió algo inesperado (HTTP 200), que no es la"},
  };
  for (const Caso& c : casos) {
    statusCancelacion = c.status;
    respuestaCancelacion = c.cuerpo;
    mensajes.mensajes.clear();
    const size_t antes = Peticiones();
    EXPECT_FALSE(Cancela()) << c.nombre;
    EXPECT_EQ(Peticiones() - antes, 3u) << c.nombre;  // the attempts end
    EXPECT_TRUE(s.sErrorPAC.startsWith(c.error)) << c.nombre << ": " << s.sErrorPAC.toStdString();
    EXPECT_EQ(Codigo(), "211") << c.nombre;
    EXPECT_EQ(Dato("DATOSELECTRONICA", "ACUSECANCELACION"), kAcuse) << c.nombre;
    EXPECT_EQ(ArchivoAcuse(), archivo) << c.nombre;
    EXPECT_TRUE(mensajes.mensajes.empty()) << c.nombre;
  }
}

TEST_F(CancelacionCFDI, DfactureSinAcuseNiSellos) {
  // 202 whose acknowledgement cannot be fetched: the code is stored, the stored
  // acknowledgement stays, no empty file, and the cancellation form tells the
  // user in its one message (the adapter shows no box of its own).
  respuestaCancelacion = Respuesta("202");
  acuseFalla = true;
  EXPECT_TRUE(Cancela());
  EXPECT_EQ(Codigo(), "202");
  EXPECT_EQ(Dato("DATOSELECTRONICA", "ACUSECANCELACION"), "previo");
  EXPECT_EQ(ArchivoAcuse(), QByteArray("(sin archivo)"));
  EXPECT_TRUE(mensajes.mensajes.empty()) << mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(s.sErrorPAC, "No se pudo obtener su Acuse de Cancelación; consulte su estatus más tarde.");
  // No signing material for the series: the message, nothing posted.
  const size_t antes = Peticiones();
  mensajes.mensajes.clear();
  con->Ejecuta("DELETE FROM CLAFIEL");
  EXPECT_FALSE(Cancela());
  EXPECT_EQ(mensajes.Textos(), QStringList{"Ocurrió un error al obtener los sellos digitales"});
  // A key file that is gone: nothing posted either.
  con->Inserta("CLAFIEL", {"SERIE", "RUTA", "ARCHIVOCER", "ARCHIVO", "CLAVE"},
               {"A", salida, "EKU9003173C9.cer", "otra.key", instalacion->Cifra("12345678a")});
  EXPECT_FALSE(Cancela());
  EXPECT_EQ(Peticiones(), antes);
}

TEST_F(CancelacionCFDI, DespachoDfactureConsultaAlSATYMarcaLaFactura) {
  AgregaPac(1, "DFACTURE", 1, 1);
  con->Inserta("PACS", {"PAC", "URLSOAPCAN", "URLPOSTCAN"}, {"DFACTURE", "urn:cancela", dfacture.Url("/WSTimbradoSOAP.svc")});
  const OperacionesCancelacion op = OperacionesCancelacion::Predeterminadas();
  // In process at the receiver: SAT says so too, the invoice stays.
  respuestaCancelacion = Respuesta("211");
  sat.estatus = "En proceso";
  EXPECT_FALSE(CancelaCFDIMultiPac(s, salida + "CancelXMLA5.xml", "A", 5, "FACTURAS", op));
  EXPECT_EQ(Codigo(), "211");
  EXPECT_EQ(Columna("FACTURAS", "CANCELADA", "A", 5).toInt(), 0);
  // Accepted: SAT reports it cancelled.
  respuestaCancelacion = Respuesta("201");
  sat.estado = "Cancelado";
  sat.estatus = "";
  EXPECT_TRUE(CancelaCFDIMultiPac(s, salida + "CancelXMLA5.xml", "A", 5, "FACTURAS", op));
  EXPECT_EQ(Codigo(), "201");
  EXPECT_EQ(Columna("FACTURAS", "CANCELADA", "A", 5).toInt(), 1);
  EXPECT_EQ(sat.Consultas(), 2u);
}

}  // namespace
