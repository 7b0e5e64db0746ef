#include "pac/EntornoPac.h"

#include "cfdi/AyudaCfdi.h"
#include "cfdi/RevisionPacFalso.h"
#include "pac/PacConFallas.h"
#include "pac/RotacionPacs.h"
#include "pac/TimbradoAteb.h"
#include "pac/TimbradoDfacture.h"
#include "company/Empresa.h"
#include "platform/xml/DocumentoXml.h"

namespace {

const QString kEspacio = "https://ateb.example/timbradov2";

QByteArray Archivo(const QString& nombre) {
  QFile f(DatoPrueba("pac/" + nombre));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixture's own stamp element, as Ateb returns it, and its values.
QString Timbre() { return CortaTimbre(QString::fromUtf8(Archivo("cfdi40-real.xml"))); }
QString AtributoTFD(const QString& nombre) { return AtributoDeTexto(Timbre(), nombre); }
// The fixture's seal, stored as the document's.
QString Sello() { return AtributoXml(Archivo("cfdi40-real.xml"), "Sello"); }

const QString kEncabezado =
    "<soap:Header><ResponseHeader trackId=\"T-1\" RequestDateTime=\"2026-12-16T10:00:00\" IPCaller=\"10.0.0.9\" "
    "ClienteId=\"77\" Estatus=\"OK\" ID=\"5\" Detail=\"Sin detalle\" Ambiente=\"PROD\" "
    "xmlns=\"https://ateb.example/h\"><CFDI Id=\"C9\" FechaHora=\"2026-12-16T10:00:01\" RFCEmisor=\"EKU9003173C9\" "
    "RFCReceptor=\"XAXX010101000\" /></ResponseHeader></soap:Header>";

// A GeneraTimbre reply whose result holds `resultado` (escaped as element text).
std::string Respuesta(const QString& resultado, const QString& encabezado = {}) {
  return ("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
          "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">" +
          encabezado + "<soap:Body><GeneraTimbreResponse xmlns=\"" + kEspacio + "\"><GeneraTimbreResult>" +
          resultado.toHtmlEscaped() + "</GeneraTimbreResult></GeneraTimbreResponse></soap:Body></soap:Envelope>")
      .toStdString();
}

QString Rechazo(const QStringList& descripciones) {
  QString r = "<Error Codigo=\"301\">";
  for (const QString& d : descripciones) r += "<Problema Descripcion=\"" + d + "\"/>";
  return r + "</Error>";
}

// The other form of Ateb's refusal, the one its public clients read.
QString RechazoElemento(const QString& codigo, const QString& descripcion) {
  return "<Error Codigo=\"" + codigo + "\"><DescripcionError>" + descripcion.toHtmlEscaped() +
         "</DescripcionError></Error>";
}

}  // namespace

class TimbradoAteb : public EntornoPac {
protected:
  void SetUp() override {
    EntornoPac::SetUp();
    AgregaDocumento("FACTURAS", "SERIEFACTURA", "O", 52375239, "XAXX010101000", "1160.5", Sello());
    Inserta("CLAFIEL", {{"serie", "O"}, {"TIPO_DOCUMENTO", "Facturas"}});
    rutaXml = carpeta.path() + "/O52375239.xml";
    QFile f(rutaXml);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Archivo("cfdi40-real.xml").replace("\n", "\r\n"));
    f.close();
    for (const char* ruta : {"/timbradov2/wsTimbrado.asmx", "/wsTimbradoRec.asmx"})
      ateb.servidor.Post(ruta, [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> l(candado);
        recibidas.push_back({QString::fromStdString(req.get_header_value("SOAPAction")),
                             QString::fromStdString(req.get_header_value("Content-Type")),
                             QString::fromUtf8(req.body.c_str())});
        const bool recuperacion = req.path == "/wsTimbradoRec.asmx";
        // What a PAC checks before it stamps; a refusal in Ateb's Error form.
        if (!recuperacion)
          if (const RechazoPac r = RevisaAntesDeTimbrar(DocumentoDeSolicitud(
                  req.body, ContratoAteb::De(ContratoAteb::Operacion::GeneraTimbre).elementos.value(0)));
              !r.codigo.isEmpty())
            return res.set_content(Respuesta(ErrorAtebDe(r)), "text/xml; charset=utf-8");
        res.status = recuperacion ? 200 : status;
        res.set_content(recuperacion ? recuperado : cuerpo, "text/xml; charset=utf-8");
      });
    ateb.Inicia();
    instalacion->FijaValor("AtebEspacioTimbrado", kEspacio);
    instalacion->FijaValor("AtebRecuperacionDireccion", ateb.Url("/wsTimbradoRec.asmx"));
    con->Ejecuta("UPDATE VARSIS SET USUARIOPAC = 'ateb.user', PASSWORDPAC = ?", {instalacion->Cifra("p&ss<1>")});
  }
  bool Timbra() {
    return TimbraATEB(s, rutaXml, "O", 52375239, kEspacio + "/GeneraTimbre", ateb.Url("/timbradov2/wsTimbrado.asmx"));
  }
  void Limpia() {
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = NULL, TIMBRADO = NULL, SELLOSAT = NULL, IMGCBBPAC = NULL");
    con->Ejecuta("UPDATE DATOS_RESPONSE SET ENCABEZADO = NULL, TRACKID = NULL");
    recibidas.clear();
    s.sErrorPAC = "previo";
    s.sStatusHTTP.clear();
  }
  QVariant Dato(const QString& tabla, const QString& columna) { return Columna(tabla, columna, "O", 52375239); }

  struct Recibida {
    QString soapAction, contentType, cuerpo;
  };
  QString rutaXml;
  int status = 200;
  std::string cuerpo, recuperado;
  std::vector<Recibida> recibidas;
  ServidorHttpPrueba ateb;
};

TEST_F(TimbradoAteb, TimbreNuevoYRecuperadoSeGuardanCuentanYDanImagenQR) {
  struct Caso {
    const char* nombre;
    std::string respuesta, recuperacion;
    QString error;  // sErrorPAC after success
    size_t peticiones;
  };
  const QString yaTimbrado = "Problema: \r\nDocumento: O52375239\r\n\"El documento ya fue timbrado.\"";
  const std::string recuperacion =
      QStringLiteral("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                     "<GeneraTimbreRecResponse xmlns=\"%1\"><GeneraTimbreRecResult>%2</GeneraTimbreRecResult>"
                     "</GeneraTimbreRecResponse></soap:Body></soap:Envelope>")
          .arg(kEspacio, Timbre().toHtmlEscaped())
          .toStdString();
  const Caso casos[] = {
      {"ya timbrado, en DescripcionError", Respuesta(RechazoElemento("307", "El documento ya fue timbrado.")),
       recuperacion, "Problema: \r\nDocumento: O52375239\r\nEl documento ya fue timbrado.", 2},
      {"código 307 con otras palabras", Respuesta(RechazoElemento("307", "Ya existe un timbre para el CFDI")),
       recuperacion, "Problema: \r\nDocumento: O52375239\r\nYa existe un timbre para el CFDI", 2},
      {"nuevo", Respuesta(Timbre(), kEncabezado), "", "", 1},
      {"ya timbrado", Respuesta(Rechazo({"El documento ya fue timbrado."})),
       QStringLiteral("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                      "<GeneraTimbreRecResponse xmlns=\"%1\"><GeneraTimbreRecResult>%2</GeneraTimbreRecResult>"
                      "</GeneraTimbreRecResponse></soap:Body></soap:Envelope>")
           .arg(kEspacio, Timbre().toHtmlEscaped())
           .toStdString(),
       yaTimbrado, 2},
  };
  for (const auto& c : casos) {
    Limpia();
    cuerpo = c.respuesta;
    recuperado = c.recuperacion;
    const qint64 antes = TimbresDeHoy();
    EXPECT_TRUE(Timbra()) << c.nombre << s.sErrorPAC.toStdString();
    EXPECT_TRUE(s.bTimbrado) << c.nombre;
    EXPECT_EQ(s.sErrorPAC, c.error) << c.nombre;
    EXPECT_EQ(s.sStatusHTTP, "200");
    EXPECT_EQ(TimbresDeHoy(), antes + 1) << c.nombre;
    EXPECT_EQ(recibidas.size(), c.peticiones) << c.nombre;
    EXPECT_EQ(Dato("DATOSELECTRONICA", "TIMBRADO").toString(), Timbre()) << c.nombre;
    for (const auto& [columna, atributo] : {std::pair{"UUID", "UUID"}, {"FECHATIMBRADO", "FechaTimbrado"},
                                            {"CERTIFICADOSAT", "NoCertificadoSAT"}, {"SELLOSAT", "SelloSAT"}})
      EXPECT_EQ(Dato("DATOSELECTRONICA", columna).toString(), AtributoTFD(atributo)) << c.nombre << columna;
    const QByteArray imagen = Dato("DATOSELECTRONICA", "IMGCBBPAC").toByteArray();
    EXPECT_EQ(LeeQR(imagen, QString("qr-ateb-%1.bmp").arg(c.peticiones)),
              "https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=" + AtributoTFD("UUID") +
                  "&re=EKU9003173C9&rr=XAXX010101000&tt=1160.5&fe=" + Sello().right(8))
        << c.nombre;
  }
  bd.GuardaArtefacto("timbrado-ateb.sqlite");

  // The stamping request: SOAP 1.1 headers, the account in clear, the sealed file
  // without its line ends in base64.
  const Recibida& r = recibidas.front();
  EXPECT_EQ(r.soapAction, kEspacio + "/GeneraTimbre");
  EXPECT_EQ(r.contentType, "text/xml; charset=utf-8");
  DocumentoXml d;
  ASSERT_TRUE(d.Carga(r.cuerpo));
  EXPECT_EQ(d.TextoDe("/soap:Envelope/soap:Header/AuthenticationHeader/UserName").value_or(""), "ateb.user");
  EXPECT_EQ(d.TextoDe("/soap:Envelope/soap:Header/AuthenticationHeader/Password").value_or(""), "p&ss<1>");
  EXPECT_EQ(d.SeleccionaNodo("/soap:Envelope/soap:Body/GeneraTimbre").Atributo("xmlns"), kEspacio);
  EXPECT_EQ(QByteArray::fromBase64(d.TextoDe("/soap:Envelope/soap:Body/GeneraTimbre/cfdiBytes").value_or("").toLatin1()),
            Archivo("cfdi40-real.xml").replace("\r", "").replace("\n", ""));
}

TEST_F(TimbradoAteb, EncabezadoDeRespuestaSeGuardaAunEnUnRechazo) {
  cuerpo = Respuesta(Rechazo({"CFDI40101 Fecha fuera de rango", "CFDI40102 Sello inválido"}), kEncabezado);
  EXPECT_FALSE(Timbra());
  EXPECT_FALSE(s.bTimbrado);
  EXPECT_EQ(s.sErrorPAC, "Problema: \r\nDocumento: O52375239\r\n\"CFDI40101 Fecha fuera de rango\"\r\n"
                         "\"CFDI40102 Sello inválido\"");
  EXPECT_TRUE(Dato("DATOSELECTRONICA", "TIMBRADO").isNull());
  EXPECT_EQ(TimbresDeHoy(), 0);
  EXPECT_EQ(Dato("DATOS_RESPONSE", "ENCABEZADO").toString(), kEncabezado);
  const std::pair<const char*, const char*> esperados[] = {
      {"TRACKID", "T-1"},       {"REQUESTDATETIME", "2026-12-16T10:00:00"}, {"IPCALLER", "10.0.0.9"},
      {"CLIENTEID", "77"},      {"ESTATUS", "OK"},                          {"ID", "5"},
      {"DETAIL", "Sin detalle"}, {"AMBIENTE", "PROD"},                      {"XMLNS", "https://ateb.example/h"},
      {"CFDIID", "C9"},         {"FECHAHORA", "2026-12-16T10:00:01"},       {"RFCEMISOR", "EKU9003173C9"},
      {"RFCRECEPTOR", "XAXX010101000"}};
  for (const auto& [columna, valor] : esperados) EXPECT_EQ(Dato("DATOS_RESPONSE", columna).toString(), valor) << columna;
}

TEST_F(TimbradoAteb, FallasDejanSuTextoYNadaGuardado) {
  const QString kIlegible = "No se pudo leer la respuesta del PAC ATEB: no trae el resultado del timbrado. El documento O52375239 "
                            "quedó sin timbrar; vuelva a timbrarlo desde Documentos con \"Visualizar PDF\" en su renglón.";
  struct Caso {
    const char* nombre;
    int status;
    std::string cuerpo;
    QString error;  // exact, or the start when it ends in "..."
    QString statusHTTP;
  };
  const Caso casos[] = {
      {"falla SOAP", 500, "<soap:Envelope><soap:Body><soap:Fault/></soap:Body></soap:Envelope>",
       "Error Código de Estado Web Service Status: 500: Internal Server ErrorAl Timbrar la Factura: O52375239", "500"},
      {"no es XML", 200, "Service Unavailable",
       "Ocurrió un error al procesar la respuesta XML del Web Service Error Code: ...", "200"},
      // An answer without the stamp's result names the PAC and leaves the
      // document unstamped; a SOAP fault sent with status 200 is told with the
      // fault's own text and code.
      {"sin resultado", 200, "<soap:Envelope xmlns:soap=\"x\"><soap:Body/></soap:Envelope>", kIlegible, "200"},
      {"falla SOAP con 200", 200,
       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault><faultcode>soap:Server"
       "</faultcode><faultstring>Server was unable to process request.</faultstring></soap:Fault></soap:Body></soap:Envelope>",
       "El PAC ATEB respondió con una falla SOAP: Server was unable to process request. (código soap:Server). El "
       "documento O52375239 quedó sin timbrar...",
       "200"},
      {"encabezado sin cierre", 200, Respuesta(Timbre(), "<soap:Header><ResponseHeader trackId=\"1\"/></soap:Header>"),
       " Error: 424\r\nDescripción...", "200"},
      {"timbre sin UUID", 200, Respuesta("<tfd:TimbreFiscalDigital FechaTimbrado=\"x\" />"),
       "Error al obtener los datos del timbre", "200"},
      {"un solo rechazo", 200, Respuesta(Rechazo({"Emisor no registrado"})),
       "Problema: \r\nDocumento: O52375239\r\n\"Emisor no registrado\"", "200"},
      // A description quoting a value reads as the PAC wrote it, its entities restored.
      {"rechazo que cita un valor", 200,
       Respuesta(Rechazo({"El campo Exportacion contiene el valor &quot;02&quot;, Comercio &amp; Exterior"})),
       "Problema: \r\nDocumento: O52375239\r\n\"El campo Exportacion contiene el valor \"02\", Comercio & Exterior\"", "200"},
      {"rechazo en DescripcionError", 200, Respuesta(RechazoElemento("301", "CFDI40102 Sello <inválido>")),
       "Problema: \r\nDocumento: O52375239\r\nCFDI40102 Sello <inválido>", "200"},
  };
  for (const auto& c : casos) {
    Limpia();
    status = c.status;
    cuerpo = c.cuerpo;
    EXPECT_FALSE(Timbra()) << c.nombre;
    EXPECT_FALSE(s.bTimbrado) << c.nombre;
    if (c.error.endsWith("..."))
      EXPECT_TRUE(s.sErrorPAC.startsWith(c.error.chopped(3))) << c.nombre << ": " << s.sErrorPAC.toStdString();
    else
      EXPECT_EQ(s.sErrorPAC, c.error) << c.nombre;
    EXPECT_EQ(s.sStatusHTTP, c.statusHTTP) << c.nombre;
    EXPECT_TRUE(Dato("DATOSELECTRONICA", "UUID").isNull()) << c.nombre;
    EXPECT_TRUE(Dato("DATOS_RESPONSE", "ENCABEZADO").isNull()) << c.nombre;
  }
  EXPECT_EQ(TimbresDeHoy(), 0);
  // The recovery fails: its own text, nothing stored.
  Limpia();
  cuerpo = Respuesta(Rechazo({"El documento ya fue timbrado."}));
  recuperado = "no es XML";
  EXPECT_FALSE(Timbra());
  EXPECT_TRUE(s.sErrorPAC.startsWith("ProblemaRec: \r\nDocumento: O52375239")) << s.sErrorPAC.toStdString();
  EXPECT_TRUE(Dato("DATOSELECTRONICA", "UUID").isNull());
  // Unreachable server.
  Limpia();
  ateb.Detiene();
  EXPECT_FALSE(Timbra());
  EXPECT_EQ(s.sStatusHTTP, "12029");
  EXPECT_TRUE(s.sErrorPAC.startsWith("Error: 12029")) << s.sErrorPAC.toStdString();
}

TEST_F(TimbradoAteb, CuentaFaltanteNoEnviaNada) {
  con->Ejecuta("UPDATE VARSIS SET USUARIOPAC = NULL");
  EXPECT_FALSE(Timbra());
  EXPECT_EQ(s.sErrorPAC, "Debe especificar usuario y contraseña para timbrado, TRAMELOX");
  // Empty texts are an account and are sent as they are.
  con->Ejecuta("UPDATE VARSIS SET USUARIOPAC = '', PASSWORDPAC = ''");
  cuerpo = Respuesta(Rechazo({"Usuario invalido"}));
  EXPECT_FALSE(Timbra());
  ASSERT_EQ(recibidas.size(), 1u);
  DocumentoXml d;
  ASSERT_TRUE(d.Carga(recibidas[0].cuerpo));
  EXPECT_EQ(d.TextoDe("/soap:Envelope/soap:Header/AuthenticationHeader/UserName").value_or("?"), "");
}

// A stored stamp is a success even when its QR image cannot be made (the
// document is in no header table, whatever its series' kind says): the stamp is
// kept and counted, and the user is told that the QR image is missing.
TEST_F(TimbradoAteb, TimbreGuardadoEsExitoAunSinImagenQR) {
  con->Ejecuta("UPDATE CLAFIEL SET TIPO_DOCUMENTO = 'facturas'");
  con->Ejecuta("DELETE FROM FACTURAS");
  cuerpo = Respuesta(Timbre());
  EXPECT_TRUE(Timbra());
  EXPECT_TRUE(s.bTimbrado);
  EXPECT_EQ(Dato("DATOSELECTRONICA", "UUID").toString(), AtributoTFD("UUID"));
  EXPECT_TRUE(Dato("DATOSELECTRONICA", "IMGCBBPAC").isNull());
  EXPECT_EQ(TimbresDeHoy(), 1);
  EXPECT_TRUE(s.sErrorPAC.contains("imagen QR")) << s.sErrorPAC.toStdString();
  ASSERT_EQ(mensajes.mensajes.size(), 1u);
  EXPECT_TRUE(mensajes.Textos().front().contains("quedó timbrado y su timbre está guardado"));
}

// The rotation reaches Ateb through the PAC list's post address.
TEST_F(TimbradoAteb, LaRotacionLlamaAlAdaptadorDeAteb) {
  AgregaPac(1, "ATEB", 1, 1);
  Inserta("PACS", {{"ID", 1}, {"PAC", "ATEB"}, {"URLSOAP", kEspacio + "/GeneraTimbre"},
                   {"URLPOST", ateb.Url("/timbradov2/wsTimbrado.asmx")}});
  cuerpo = Respuesta(Timbre());
  EXPECT_TRUE(TimbraCFDIMultiPac(s, rutaXml, "O", 52375239)) << s.sErrorPAC.toStdString();
  EXPECT_EQ(Dato("DATOS_RESPONSE", "PROVEEDORTIMBRADO").toString(), "ATEB");
  EXPECT_EQ(recibidas.size(), 1u);
}

TEST_F(TimbradoAteb, ContrasenaAnteriorEnClaroSobreviveAUnGuardadoDeLaEmpresa) {
  // An earlier installation kept the account's password in clear.
  con->Ejecuta("UPDATE VARSIS SET PASSWORDPAC = 'p&ss<1>', EMPRESA = 'E', CONTRIBUYENTE = 'ESCUELA KEMPER URGATE', "
               "Denominacion = 'ESCUELA KEMPER URGATE', DIRECCION = 'D', COLONIA = 'C', CIUDAD = 'C', CP = '86400', "
               "DELEGACION = 'D', ESTADO = 'E', PAIS = 'MEX', TELEFONO = '5550000000'");
  s.permisos["p_modificar_contribuyente"] = 1;
  s.sUsuario = "ADMIN";
  s.sCarpetaDatos = carpeta.path() + "/datos";
  EntradaEmpresa e = LeeEntradaEmpresa(s);
  EXPECT_EQ(e.textos.value("txtPasswordPac"), "p&ss<1>");
  e.textos["txtTelefono"] = "5551112222";  // the only change
  ASSERT_TRUE(GuardaEmpresa(s, e).ok) << mensajes.Textos().join('|').toStdString();
  EXPECT_TRUE(mensajes.mensajes.empty());
  EXPECT_EQ(con->Escalar("SELECT TELEFONO FROM VARSIS").toString(), "5551112222");
  EXPECT_FALSE(con->Escalar("SELECT PASSWORDPAC FROM VARSIS").toString().contains("p&ss"));  // stored encrypted now

  // The stamping adapter sends the original password.
  cuerpo = Respuesta(Timbre());
  ASSERT_TRUE(Timbra()) << s.sErrorPAC.toStdString();
  ASSERT_EQ(recibidas.size(), 1u);
  DocumentoXml d;
  ASSERT_TRUE(d.Carga(recibidas.front().cuerpo));
  EXPECT_EQ(d.TextoDe("/soap:Envelope/soap:Header/AuthenticationHeader/Password").value_or(""), "p&ss<1>");
  bd.GuardaArtefacto("empresa-contrasena-pac.sqlite");
}

TEST_F(TimbradoAteb, ContrasenaQueNoSeDescifraSeInformaAlAbrirLaEmpresa) {
  ConfiguracionInstalacion otra(carpeta.path() + "/otra/instalacion.ini");
  con->Ejecuta("UPDATE VARSIS SET PASSWORDPAC = ?", {otra.Cifra("p&ss<1>")});
  const EntradaEmpresa e = LeeEntradaEmpresa(s);
  EXPECT_EQ(e.textos.value("txtPasswordPac"), "");
  EXPECT_EQ(mensajes.Textos(),
            QStringList{"No se pudo descifrar la contraseña del PAC guardada: la llave de la instalación de este "
                        "equipo no es la que la cifró. Escríbala de nuevo."});
}

// Ateb takes only the requests of its contract: a stamping post under another
// SOAP action, or a recovery in another namespace, gets the service's fault and
// stamps nothing; the contract's own request is stamped.
TEST_F(TimbradoAteb, AtebRechazaLoQueSeApartaDeSuContrato) {
  struct Caso {
    const char* nombre;
    QString accion, espacio;
    bool timbrado;
    int rechazados, timbres;
  };
  const Caso casos[] = {
      {"acción de otra operación", PacConFallas::kEspacioAteb + "/GeneraTimbreRec", PacConFallas::kEspacioAteb, false, 1,
       0},
      {"otro espacio de nombres", PacConFallas::kEspacioAteb + "/GeneraTimbre", "https://ateb.example/otro", false, 1, 0},
      {"la del contrato", PacConFallas::kEspacioAteb + "/GeneraTimbre", PacConFallas::kEspacioAteb, true, 0, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Limpia();
    PacConFallas pac(PacConFallas::Protocolo::Ateb);
    instalacion->FijaValor("AtebEspacioTimbrado", c.espacio);
    EXPECT_EQ(TimbraATEB(s, rutaXml, "O", 52375239, c.accion, pac.Url(PacConFallas::kRutaAteb)), c.timbrado);
    EXPECT_EQ(pac.Rechazados(), c.rechazados);
    EXPECT_EQ(pac.Timbres(), c.timbres);
    if (!c.timbrado)
      EXPECT_TRUE(s.sErrorPAC.startsWith("Error Código de Estado Web Service Status: 500")) << s.sErrorPAC.toStdString();
    EXPECT_EQ(Dato("DATOSELECTRONICA", "UUID").isNull(), !c.timbrado);
  }
}
