#include "pac/CancelacionDfacture.h"

#include <QDir>

#include "pac/EntornoPac.h"
#include "pac/ServicioDfacture.h"
#include "platform/xml/DocumentoXml.h"
#include "schema/PasosArranque.h"

namespace {

const QString kUuidFactura = "0F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0";
const QString kUuidRetencion = "6128396F-C09B-4EC6-8699-43C5F7E3B230";
const QString kUuidSustituto = "1474B7D3-61FC-41C4-A8B8-3F22E1161BB4";
const QString kAcuse = "<Acuse Fecha=\"2024-03-01T10:00:00\"><Folios><EstatusUUID>201</EstatusUUID></Folios></Acuse>";

// Invoice A-5 and withholding document R-7, stamped, each with the request the
// cancellation form recorded and its series' signing material; the Dfacture test
// service takes each request as the service does and answers the scripted code.
class CancelacionDfacture : public EntornoPac {
protected:
  void SetUp() override {
    EntornoPac::SetUp();
    ASSERT_TRUE(CreaTablaCancelacion(s));
    ASSERT_NO_FATAL_FAILURE(CarpetaDatosConCertificado());
    salida = carpeta.path() + "/salida/";
    QDir().mkpath(salida);
    AgregaDocumento("FACTURAS", "SERIEFACTURA", "A", 5, "COSC8001137NA", "1160.5", "sello");
    AgregaDocumento("RETENCIONES", "", "R", 7, "XAXX010101000", "10", "");
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = ?, CODIGOCANCELACION = '', ACUSECANCELACION = 'previo' "
                 "WHERE SERIE = 'A'", {kUuidFactura});
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = ?, CODIGOCANCELACION = '', ACUSECANCELACION = 'previo' "
                 "WHERE SERIE = 'R'", {kUuidRetencion});
    for (const char* serie : {"A", "R"}) {
      con->Inserta("CLAFIEL", {"SERIE", "RUTA", "ARCHIVOCER", "ARCHIVO", "CLAVE"},
                   {serie, salida, "EKU9003173C9.cer", "EKU9003173C9.key", instalacion->Cifra("12345678a")});
      con->Inserta("CANCELACION", {"SERIE", "FOLIO", "PARTIDA", "MOTIVO", "CODIGOCANCELACION"},
                   {serie, QString(serie) == "A" ? 5 : 7, 1, "02", ""});
    }
    responde = [this](const httplib::Request& req, httplib::Response& r) {
      const QString accion = QString::fromStdString(req.get_header_value("SOAPAction"));
      if (accion.endsWith("/AcuseCancelacion"))
        r.set_content(RespuestaDfacture(req, "<a:acuse>" + (sinAcuse ? QByteArray() : kAcuse.toUtf8().toBase64()) +
                                                 "</a:acuse>"),
                      "text/xml");
      else if (accion.endsWith("/SubirPFX"))
        r.set_content(RespuestaDfacture(req, "<a:codigo>100</a:codigo>"), "text/xml");
      else
        r.set_content(RespuestaDfacture(req, miembros), "text/xml");
    };
  }

  void Pide(const QString& serie, const QString& motivo, const QString& sustituto) {
    con->Ejecuta("UPDATE CANCELACION SET MOTIVO = ?, UUIDSUSTITUYE = ? WHERE SERIE = ?", {motivo, sustituto, serie});
  }
  bool CancelaFactura() {
    return CancelaCFDIDfacture(s, salida + "CancelXMLA5.xml", "A", 5, "FACTURAS", "urn:otra-accion",
                               dfacture.Url("/WSTimbradoSOAP.svc"));
  }
  // The dispatcher's order for a withholding document: PFX, upload, cancellation.
  bool CancelaRetencion() {
    ArchivoPFX pfx;
    if (!CreaPFXDfacture(s, "R", pfx) || !SubePFXDfacture(s, "R", 7, pfx)) return false;
    return CancelaRetencionDfacture(s, "R", 7, "urn:otra-accion", dfacture.Url("/WSTimbradoSOAP.svc"));
  }
  // The last cancellation request as the service received it.
  struct Recibida {
    QString accion;
    QStringList elementos;
    QString motivo, relacionado;
  };
  Recibida UltimaCancelacion() {
    std::lock_guard<std::mutex> l(candado);
    for (auto p = peticiones.rbegin(); p != peticiones.rend(); ++p) {
      if (!p->soapAction.endsWith("/CancelarCFDI") && !p->soapAction.endsWith("/CancelacionRetenciones")) continue;
      DocumentoXml d;
      if (!d.Carga(p->cuerpo)) break;
      Recibida r{p->soapAction, {}, {}, {}};
      const NodoXml op = d.SeleccionaNodo("/s:Envelope/s:Body/*");
      for (const NodoXml& n : op.Hijos()) r.elementos << n.Nombre();
      r.motivo = d.TextoDe("/s:Envelope/s:Body/*/motivo").value_or("(falta)");
      r.relacionado = d.TextoDe("/s:Envelope/s:Body/*/uuidRelacionado").value_or("(falta)");
      return r;
    }
    return {};
  }
  QString Dato(const char* serie, const char* columna) {
    return Columna("DATOSELECTRONICA", columna, serie, QString(serie) == "A" ? 5 : 7).toString();
  }

  QString salida;
  QString miembros = "<a:codigo>201</a:codigo><a:mensaje>Cancelado</a:mensaje>";
  bool sinAcuse = false;  // AcuseCancelacion answers no acknowledgement yet
};

// The reason the form recorded goes as "motivo", and for reason 01 only the
// replacing UUID as "uuidRelacionado", with the elements and action of each
// operation as the service publishes them; a reason 01 without its replacing UUID
// is refused by the service, and the user's document keeps the refusal's code.
TEST_F(CancelacionDfacture, MotivoYSustitutoVanComoLosNombraElServicio) {
  const QString kAccionCFDI = "http://tempuri.org/IWSTimbradoSOAP/CancelarCFDI";
  const QString kAccionRetencion = "http://tempuri.org/IWSTimbradoSOAP/CancelacionRetenciones";
  const QStringList kElementosCFDI = {"user",   "password",    "rfcEmisor", "rfcReceptor",    "uuid",  "total",
                                      "certificado", "llave", "password_llave", "motivo", "uuidRelacionado"};
  const QStringList kElementosRetencion = {"user",         "password", "rfc",           "uuid",
                                           "password_pfx", "motivo",   "uuidRelacionado"};
  struct Caso {
    const char* nombre;
    const char* serie;
    QString motivo, sustituto;  // as recorded
    QString relacionado;        // as sent
    const char* codigo;         // stored
  };
  const Caso casos[] = {
      // An invoice's request the SAT took stays in process until its status settles it.
      {"factura 02", "A", "02", kUuidSustituto, "", "211"},
      {"factura 01", "A", "01", kUuidSustituto, kUuidSustituto, "211"},
      {"factura 01 sin sustituto", "A", "01", "", "", "215"},
      {"retencion 02", "R", "02", "", "", "201"},
      {"retencion 01", "R", "01", kUuidSustituto, kUuidSustituto, "201"},
  };
  for (const Caso& c : casos) {
    const bool factura = QString(c.serie) == "A";
    Pide(c.serie, c.motivo, c.sustituto);
    con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ''");
    mensajes.mensajes.clear();
    EXPECT_TRUE(factura ? CancelaFactura() : CancelaRetencion()) << c.nombre;
    const Recibida r = UltimaCancelacion();
    EXPECT_EQ(r.accion.toStdString(), (factura ? kAccionCFDI : kAccionRetencion).toStdString()) << c.nombre;
    EXPECT_EQ(r.elementos.join(' ').toStdString(), (factura ? kElementosCFDI : kElementosRetencion).join(' ').toStdString())
        << c.nombre;
    EXPECT_EQ(r.motivo.toStdString(), c.motivo.toStdString()) << c.nombre;
    EXPECT_EQ(r.relacionado.toStdString(), c.relacionado.toStdString()) << c.nombre;
    EXPECT_EQ(Dato(c.serie, "CODIGOCANCELACION"), c.codigo) << c.nombre;
    if (QString(c.codigo) != "215") {
      EXPECT_EQ(Dato(c.serie, "ACUSECANCELACION"), kAcuse) << c.nombre;
      // A request in process is told by the SAT's meaning of 201 (Dfacture's
      // words of it go to the log); a cancelled one leaves no text.
      EXPECT_EQ(s.sErrorPAC, factura ? QString::fromUtf8("Código 201: Solicitud de cancelación recibida") : "")
          << c.nombre;
    } else {
      EXPECT_EQ(s.sErrorPAC, QString::fromUtf8("Código 215: Alguno de los parámetros de entrada no es válido"))
          << c.nombre;
    }
  }
}

// A pending answer (211, waiting for the receiver; 201, taken and in process)
// and every refusal keep the PAC's code and its text for the form that asked.
TEST_F(CancelacionDfacture, RespuestaPendienteORechazoGuardanCodigoYTextoDelPac) {
  struct Caso {
    const char* nombre;
    const char* serie;
    QString miembros;
    const char* codigo;  // stored
    QString error;       // sErrorPAC afterwards
    bool sinAcuse = false;
  };
  const Caso casos[] = {
      {"211 con texto", "A", "<a:codigo>211</a:codigo><a:mensaje>En espera de la respuesta del receptor</a:mensaje>",
       "211", QString::fromUtf8("Código 211: En espera de la respuesta del receptor")},
      {"211 sin texto", "A", "<a:codigo>211</a:codigo><a:mensaje/>", "211",
       QString::fromUtf8("Código 211: Comprobante enviado a Cancelar, Pendiente de respuesta.")},
      {"codigo desconocido", "A", "<a:codigo>987</a:codigo><a:mensaje>Servicio en mantenimiento</a:mensaje>", "987",
       QString::fromUtf8("Código 987: Servicio en mantenimiento")},
      // Taken by the SAT: in process until its status settles it, told by the
      // SAT's meaning of 201 whatever words Dfacture gives it.
      {"201", "A", "<a:codigo>201</a:codigo><a:mensaje>Cancelado sin aceptación</a:mensaje>", "211",
       QString::fromUtf8("Código 201: Solicitud de cancelación recibida")},
      // Its acknowledgement not given yet: said after the code's meaning, the earlier one kept.
      {"201 sin acuse", "A", "<a:codigo>201</a:codigo><a:mensaje>Solicitud recibida</a:mensaje>", "211",
       QString::fromUtf8("Código 201: Solicitud de cancelación recibida\r\nNo se pudo obtener su Acuse de "
                         "Cancelación; consulte su estatus más tarde."),
       true},
      {"retencion 205", "R", "<a:codigo>205</a:codigo><a:mensaje>UUID no encontrado</a:mensaje>", "205",
       QString::fromUtf8("Código 205: UUID no encontrado")},
  };
  for (const Caso& c : casos) {
    const bool factura = QString(c.serie) == "A";
    con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '', ACUSECANCELACION = 'previo'");
    miembros = c.miembros;
    sinAcuse = c.sinAcuse;
    s.sErrorPAC = "anterior";
    EXPECT_TRUE(factura ? CancelaFactura() : CancelaRetencion()) << c.nombre;
    EXPECT_EQ(Dato(c.serie, "CODIGOCANCELACION"), c.codigo) << c.nombre;
    EXPECT_EQ(s.sErrorPAC, c.error) << c.nombre;
    if (QString(c.nombre).startsWith("211") || c.sinAcuse)
      EXPECT_EQ(Dato(c.serie, "ACUSECANCELACION"), "previo") << c.nombre;
  }
  sinAcuse = false;
  // A 211 whose record fails to be written still tells the PAC's answer.
  miembros = "<a:codigo>211</a:codigo><a:mensaje>En espera</a:mensaje>";
  con->FijaObservador([](const QString& sql) {
    if (sql.startsWith("UPDATE DATOSELECTRONICA")) throw ErrorBD{"bloqueada"};
  });
  EXPECT_TRUE(CancelaFactura());
  con->FijaObservador({});
  EXPECT_EQ(s.sErrorPAC, QString::fromUtf8("Código 211: En espera\r\nError al obtener los datos del timbre"));
}

// What the service does with requests that depart from its contract: the fault
// of an unknown action, of a body that is not the operation's elements in their
// order, of a content type that is not XML; only a request as published passes.
TEST(ServicioDfactureDePrueba, RechazaLoQueNoEsDeSuContrato) {
  ServicioDfacture::Cuenta c;
  c.espacio = kEspacioDfacturePruebas;
  c.usuario = "usuario";
  c.password = "clave";
  const QString kAccion = "http://tempuri.org/IWSTimbradoSOAP/";
  const QByteArray cancelacion = ServicioDfacture::Solicitud(
      c, ContratoDfacture::Op::CancelarCFDI,
      {{"user", "u"}, {"password", "p"}, {"rfcEmisor", "EKU9003173C9"}, {"rfcReceptor", "COSC8001137NA"},
       {"uuid", kUuidFactura}, {"total", "1160.5"}, {"certificado", "MIIF"}, {"llave", "MIIE"},
       {"password_llave", "12345678a"}, {"motivo", "01"}, {"uuidRelacionado", kUuidSustituto}});
  struct Caso {
    const char* nombre;
    QString tipo, accion;
    QByteArray cuerpo;
    int status;
    QString falla;  // in the body; empty: taken
  };
  const Caso casos[] = {
      {"tal cual", "text/xml; charset=utf-8", kAccion + "CancelarCFDI", cancelacion, 200, ""},
      {"accion entre comillas", "text/xml; charset=utf-8", "\"" + kAccion + "CancelarCFDI\"", cancelacion, 200, ""},
      {"operacion que no existe", "text/xml; charset=utf-8", kAccion + "AceptacionRechazoCFDI", cancelacion, 500,
       "a:ActionNotSupported"},
      {"otro espacio", "text/xml; charset=utf-8", "http://otro.example/IWSTimbradoSOAP/CancelarCFDI", cancelacion,
       500, "a:ActionNotSupported"},
      {"elemento de otro nombre", "text/xml; charset=utf-8", kAccion + "CancelarCFDI",
       QByteArray(cancelacion).replace("uuidRelacionado>", "folioSustitucion>"), 500,
       "a:DeserializationFailed"},
      {"elementos en otro orden", "text/xml; charset=utf-8", kAccion + "CancelarCFDI",
       QByteArray(cancelacion).replace("<uuid>", "<x>").replace("</uuid>", "</x>").replace("<total>", "<uuid>")
           .replace("</total>", "</uuid>").replace("<x>", "<total>").replace("</x>", "</total>"),
       500, "a:DeserializationFailed"},
      {"elemento de mas", "text/xml; charset=utf-8", kAccion + "CancelarCFDI",
       QByteArray(cancelacion).replace("</CancelarCFDI>", "<folioSustitucion/></CancelarCFDI>"), 500,
       "a:DeserializationFailed"},
      {"cuerpo de otra operacion", "text/xml; charset=utf-8", kAccion + "CancelacionRetenciones", cancelacion, 500,
       "a:DeserializationFailed"},
      {"no es XML", "text/plain", kAccion + "CancelarCFDI", cancelacion, 415, "content type"},
  };
  for (const Caso& k : casos) {
    const SolicitudDfacture r = LeeSolicitudDfacture(k.tipo, k.accion, k.cuerpo);
    EXPECT_EQ(r.Aceptada(), k.falla.isEmpty()) << k.nombre;
    EXPECT_EQ(r.status, k.status) << k.nombre;
    EXPECT_TRUE(QString::fromStdString(r.cuerpo).contains(k.falla)) << k.nombre << ": " << r.cuerpo;
    if (r.Aceptada()) {
      EXPECT_EQ(r.Valor("uuidRelacionado"), kUuidSustituto) << k.nombre;
      EXPECT_FALSE(RechazoDfacture(r)) << k.nombre;
    }
  }
}

}  // namespace
