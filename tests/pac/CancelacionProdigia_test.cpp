/*
 * Checks the Prodigia adapter at two levels: called directly with canned answers, and through the
 * dispatcher with services that follow the contract. Direct calls cover how an answer is read,
 * stored in DATOSELECTRONICA and CANCELACION and reported, and what the posted request contains.
 * Through the dispatcher, the code that the adapter stored is settled by the SAT's status, and the
 * header table's CANCELADA flag follows. An adapter call starts from a request file written by
 * EscribeSolicitud, which is deleted once an answer has been handled, so a new one is written for
 * each call.
 */
#include "pac/CancelacionProdigia.h"

#include "cfdi/AyudaCfdi.h"
#include "cfdi/EstadoDocumento.h"
#include "pac/CancelacionMultiPac.h"
#include "pac/EntornoCancelacion.h"
#include "pac/ProdigiaCancelacionFalso.h"
#include "pac/SatFalso.h"

namespace {

// One line without indentation, so that the tests can tell the stored text from the indented file.
// The letter ñ shows whether the bytes are decoded as UTF-8.
const QString kAcuseSAT = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Acuse Fecha=\"2024-03-01\" RfcEmisor=\"EKU9003173C9\">"
                          "<Folios><UUID>U-1</UUID><EstatusUUID>201</EstatusUUID></Folios><Nota>año</Nota></Acuse>";

// A Prodigia answer: the inner servicioCancel document as the escaped text of "return".
std::string Respuesta(const QString& respuesta, const QString& interno) {
  // Escaping makes the inner document plain text for the outer parser; the adapter has to take
  // that text out and parse it a second time.
  return ("<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><ns2:" + respuesta +
          " xmlns:ns2=\"urn:prodigia\"><return>" + interno.toHtmlEscaped() + "</return></ns2:" + respuesta +
          "></S:Body></S:Envelope>")
      .toStdString();
}
// An accepted answer, with the code inside cancelacion and the acknowledgement in base64. The
// spaces around the code are deliberate: 205 is expected in the columns without them.
QString Aceptada(const QString& codigo) {
  return "<servicioCancel><statusOk>true</statusOk><cancelaciones><cancelacion><codigo> " + codigo +
         " </codigo><mensaje>ok</mensaje></cancelacion></cancelaciones><acuseCancelBase64>" +
         QString::fromLatin1(kAcuseSAT.toUtf8().toBase64()) + "</acuseCancelBase64></servicioCancel>";
}
// A refusal has its code and message at the top level and no acknowledgement. Here the spaces
// stay, and " 305 " is stored as it came. The ampersand is escaped once here and again by
// Respuesta, so it takes both parses to read "revocado & caduco".
const QString kRechazada = "<servicioCancel><statusOk>false</statusOk><codigo> 305 </codigo><mensaje>Certificado "
                           "revocado &amp; caduco</mensaje></servicioCancel>";

// A file that cannot be opened gives empty bytes. The checks for an acknowledgement rely on it: an
// absent file simply does not contain the expected text.
QByteArray Bytes(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Adds the Prodigia account settings and a service with a canned answer to the cancellation
// environment, whose documents are the invoice A 5 and the withholding R 7.
class CancelacionProdigia : public EntornoCancelacion {
protected:
  void SetUp() override {
    EntornoCancelacion::SetUp();
    // The password has characters that XML reserves. If it were pasted into the request without
    // escaping, the request would not parse; the first test reads it back whole.
    const std::pair<const char*, QString> ajustes[] = {
        {"ProdigiaContrato", "contrato-1"},     {"ProdigiaUsuario", "usuarioprod1"},
        {"ProdigiaPassword", "clave<&>ok1"},    {"ProdigiaEspacioTimbrado", "urn:tim"},
        {"ProdigiaEspacioRetenciones", "urn:timret"}};
    for (const auto& [nombre, valor] : ajustes) instalacion->FijaValor(nombre, valor);
  }
  // Calls the adapter without the dispatcher, so the returned value is the adapter's own and no
  // SAT query follows. The text "accion" is passed to show that it does not reach the wire: the
  // SOAPAction header is expected empty.
  bool Cancela(bool retencion) {
    const QString serie = retencion ? "R" : "A";
    const int folio = retencion ? 7 : 5;
    const QString ruta = EscribeSolicitud(serie, folio);
    return retencion ? CancelaRetencionProdigia(s, ruta, serie, folio, "RETENCIONES", "accion",
                                                prodigia.servidor.Url("/PadeApp/TimbradoRet2.0"))
                     : CancelaCFDIProdigia(s, ruta, serie, folio, "FACTURAS", "accion",
                                           prodigia.servidor.Url("/servicio/Timbrado4.0"));
  }
  // Answers on both paths, for invoices and for withholdings, with the status and body that the
  // test assigns.
  ServicioFalso prodigia{{"/servicio/Timbrado4.0", "/PadeApp/TimbradoRet2.0"}};
};

// Sends each canned answer through the adapter and then looks at everything it touches: return
// value, both tables, acknowledgement file, message box, request file and the request itself.
TEST_F(CancelacionProdigia, RespuestasSeGuardanEnAmbasTablas) {
  // acuse tells whether an acknowledgement must be stored. An empty aviso with an icon means one
  // box whose text is not compared; with Ninguno it means no box.
  struct Caso {
    const char* nombre;
    bool retencion;
    int status;
    std::string respuesta;
    bool resultado;
    QString codigo;
    bool acuse;
    QString aviso;
    Icono icono;
  };
  // The refusal text for invoices has a space before "Mensaje", which the withholding text lacks.
  // The two spaces before 305 are one from the sentence and one from the code itself.
  const QString refusal = "Error al cancelar\r\nCódigo de respuesta:  305 .\r\n Mensaje de respuesta: Certificado "
                          "revocado & caduco";
  // An accepted 201 is stored as 211, because the SAT has yet to confirm it. 205 returns true for
  // an invoice, as the dispatcher judges the code later, while 1205 returns false for a
  // withholding but still stores its code and acknowledgement. Answers with no readable result
  // leave both columns empty.
  const Caso casos[] = {
      {"CFDI 201 en proceso", false, 200, Respuesta("cancelarResponse", Aceptada("201")), true, "211", true, "",
       Icono::Ninguno},
      {"CFDI 205", false, 200, Respuesta("cancelarResponse", Aceptada("205")), true, "205", true, "", Icono::Ninguno},
      {"CFDI rechazo", false, 200, Respuesta("cancelarResponse", kRechazada), false, " 305 ", false, refusal,
       Icono::Critico},
      // An answer that is not Prodigia's stores no code: it is told once, by its HTTP status.
      {"CFDI falla HTTP", false, 500, "<fault/>", false, "", false,
       "El PAC PRODIGIA respondió algo inesperado (HTTP 500), que no es la respuesta de su servicio: una respuesta "
       "sin texto",
       Icono::Exclamacion},
      {"CFDI mal formada", false, 200, "<S:Envelope", false, "", false, "", Icono::Critico},
      {"CFDI sin return", false, 200, "<S:Envelope xmlns:S=\"urn:s\"><S:Body/></S:Envelope>", false,
       "", false,
       "El PAC PRODIGIA respondió algo inesperado, que no es la respuesta de su servicio: una respuesta sin texto",
       Icono::Critico},
      {"CFDI return que no es XML", false, 200,
       "<S:Envelope xmlns:S=\"urn:s\"><S:Body><return>no es xml</return></S:Body></S:Envelope>", false,
       "", false,
       "Ocurrió un error al procesar la respuesta XML del Web Service Error: La respuesta no contiene el estado de la "
       "cancelación",
       Icono::Critico},
      {"retención 1201", true, 200, Respuesta("cancelarRetResponse", Aceptada("1201")), true, "1201", true, "",
       Icono::Ninguno},
      {"retención 1205", true, 200, Respuesta("cancelarRetResponse", Aceptada("1205")), false, "1205", true,
       "Error al cancelar\r\nCódigo de respuesta: 1205.\r\nMensaje de respuesta: UUID No existe", Icono::Critico},
      {"retención rechazo", true, 200, Respuesta("cancelarRetResponse", kRechazada), false, " 305 ", false,
       "Error al cancelar\r\nCódigo de respuesta:  305 .\r\nMensaje de respuesta: Certificado revocado & caduco",
       Icono::Critico},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString serie = c.retencion ? "R" : "A";
    const int folio = c.retencion ? 7 : 5;
    // Several rows share A 5, so the file of an earlier row would make a row without
    // acknowledgement look as if it had written one.
    QFile::remove(salida + "CancelXMLAcuse" + serie + QString::number(folio) + ".xml");
    for (const char* tabla : {"DATOSELECTRONICA", "CANCELACION"})
      con->Ejecuta(QString("UPDATE %1 SET CODIGOCANCELACION = '', ACUSECANCELACION = ''").arg(tabla));
    mensajes.mensajes.clear();
    // Keeps index 0 below for this row's request.
    prodigia.recibidas.clear();
    prodigia.status = c.status;
    prodigia.cuerpo = c.respuesta;
    EXPECT_EQ(Cancela(c.retencion), c.resultado);
    // The same code and acknowledgement on both rows.
    for (const char* tabla : {"DATOSELECTRONICA", "CANCELACION"}) {
      // The code is compared exactly, spaces included, so " 305 " and "305" are different results
      // here.
      EXPECT_EQ(Dato(tabla, "CODIGOCANCELACION", serie, folio), c.codigo) << tabla;
      const QString acuse = Dato(tabla, "ACUSECANCELACION", serie, folio);
      if (c.acuse) {
        DocumentoXml guardado;
        // Parsing again proves that the column holds a usable document, not just some text that
        // resembles it.
        ASSERT_TRUE(guardado.Carga(acuse)) << tabla;
        EXPECT_EQ(guardado.TextoDe("/Acuse/Nota"), "año");
        // The database keeps the acknowledgement as it came; the indentation belongs to the file.
        EXPECT_FALSE(acuse.contains("\n  <Folios>"));
      } else {
        EXPECT_EQ(acuse, "") << tabla;
      }
    }
    // The acknowledgement file, indented, in the request's folder.
    const QByteArray archivo = Bytes(salida + "CancelXMLAcuse" + serie + QString::number(folio) + ".xml");
    // Works in both directions: the indented text must be there when an acknowledgement is
    // expected and must be missing otherwise.
    EXPECT_EQ(archivo.contains("\n  <Folios>\n    <UUID>U-1</UUID>"), c.acuse) << archivo.toStdString();
    if (c.aviso.isEmpty() && c.icono == Icono::Ninguno) {
      EXPECT_TRUE(mensajes.mensajes.empty());
    } else {
      ASSERT_EQ(mensajes.mensajes.size(), 1u);
      if (!c.aviso.isEmpty()) EXPECT_EQ(mensajes.mensajes[0].texto, c.aviso);
      EXPECT_EQ(mensajes.mensajes[0].titulo, "Error al Cancelar");
      EXPECT_EQ(mensajes.mensajes[0].icono, c.icono);
    }
    // The request file goes away after a refusal or a malformed answer as well as after an
    // acceptance. It stays when nothing was posted, as a later test checks.
    EXPECT_FALSE(QFile::exists(salida + "CancelXML" + serie + QString::number(folio) + ".xml"));

    // The request: empty SOAPAction, the account and the cancellation fields.
    ASSERT_EQ(prodigia.Recibidas(), 1u);
    const auto& r = prodigia.recibidas[0];
    EXPECT_EQ(r.contentType, "text/xml; charset=utf-8");
    EXPECT_EQ(r.soapAction, "");
    DocumentoXml d;
    // Parsing the posted bytes instead of searching them shows that the escaping is right, since
    // the values are read back as an XML parser sees them.
    ASSERT_TRUE(d.CargaBytes(r.cuerpo)) << r.cuerpo.toStdString();
    // The operation's name and prefix differ between the services; the fields under it have the
    // same names.
    const QString elemento = c.retencion ? "timret:cancelarRet" : "tim:cancelar";
    const NodoXml op = d.SeleccionaNodo("/soapenv:Envelope/soapenv:Body/" + elemento);
    ASSERT_TRUE(op);
    EXPECT_EQ(d.TextoDe("contrato", op), "contrato-1");
    EXPECT_EQ(d.TextoDe("usuario", op), "usuarioprod1");
    EXPECT_EQ(d.TextoDe("passwd", op), "clave<&>ok1");
    EXPECT_EQ(d.TextoDe("rfcEmisor", op), "EKU9003173C9");
    // An invoice is listed with receiver, issuer, total and reason, a withholding with UUID and
    // reason. The total has two decimals.
    EXPECT_EQ(d.TextoDe("arregloUUID", op), c.retencion ? "U-1|02" : "U-1|COSC8001137NA|EKU9003173C9|12.50|02");
    // The certificate and the key travel as the exact bytes of their files in base64, with no
    // conversion in between.
    EXPECT_EQ(QByteArray::fromBase64(d.TextoDe("cert", op).value_or("").toLatin1()),
              Bytes(DatoPrueba("pac/EKU9003173C9.cer")));
    EXPECT_EQ(QByteArray::fromBase64(d.TextoDe("key", op).value_or("").toLatin1()),
              Bytes(DatoPrueba("pac/EKU9003173C9.key")));
    // The key password goes in clear text inside the request, decrypted from the series' record.
    EXPECT_EQ(d.TextoDe("keyPass", op), "12345678a");
  }
  GuardaArtefacto(salida + "CancelXMLAcuseA5.xml");
}

// Checks the text lists alone, without any request, and the folder that is cut from a request's
// path.
TEST_F(CancelacionProdigia, ListasDeCancelacion) {
  struct Caso {
    const char* motivo;
    const char* sustituye;
    const char* cfdi;
    const char* retencion;
  };
  // Reason 01 adds a field for the replacing UUID and keeps its separator even when there is none,
  // as in "U-1|01|". With 03 the recorded U-2 is dropped, so a leftover value does not reach the
  // PAC.
  const Caso casos[] = {
      {"02", "", "U-1|COSC8001137NA|EKU9003173C9|12.50|02", "U-1|02"},
      {"01", "U-2", "U-1|COSC8001137NA|EKU9003173C9|12.50|01|U-2", "U-1|01|U-2"},
      {"01", "", "U-1|COSC8001137NA|EKU9003173C9|12.50|01|", "U-1|01|"},
      {"03", "U-2", "U-1|COSC8001137NA|EKU9003173C9|12.50|03", "U-1|03"},
  };
  for (const Caso& c : casos) {
    // Updates both documents at once, so one row serves the two functions.
    con->Ejecuta("UPDATE CANCELACION SET MOTIVO = ?, UUIDSUSTITUYE = ?", {c.motivo, c.sustituye});
    EXPECT_EQ(ArmaUUIDsCancelacion(s, "A", 5), c.cfdi);
    EXPECT_EQ(ArmaUUIDsCancelacionRet(s, "R", 7), c.retencion);
  }
  con->Ejecuta("DELETE FROM CANCELACION");
  // Without the cancellation row the fields stay in place but empty, and the total reads 0.00. The
  // issuer is still there, as it does not come from that row.
  EXPECT_EQ(ArmaUUIDsCancelacion(s, "A", 5), "||EKU9003173C9|0.00|");
  // The folder keeps its final separator, so that a file name can be appended. Both kinds of slash
  // count, and a bare name gives an empty folder.
  EXPECT_EQ(CarpetaDeRuta("/a/b/CancelXMLA5.xml"), "/a/b/");
  EXPECT_EQ(CarpetaDeRuta("C:\\yoq\\CancelXMLA5.xml"), "C:\\yoq\\");
  EXPECT_EQ(CarpetaDeRuta("CancelXMLA5.xml"), "");
}

// The certificate's name comes from the database and has to be a plain name inside the series'
// folder. A parent path, an absolute path, a backslash, an empty name and a missing file all end
// before anything is posted.
TEST_F(CancelacionProdigia, ArchivosDeLaSerieFueraDeLaCarpetaNoSeLeen) {
  for (const char* nombre : {"../datos/EKU9003173C9.cer", "/etc/hostname", "sub\\EKU9003173C9.cer", "", "falta.cer"}) {
    SCOPED_TRACE(nombre);
    con->Ejecuta("UPDATE CLAFIEL SET ARCHIVOCER = ?", {nombre});
    const QString ruta = EscribeSolicitud("A", 5);
    // Interrumpida tells that the run stopped on this side. That differs from a refusal by the
    // PAC: there is no code to store, no box is shown and the request file remains.
    EXPECT_EQ(CancelaProdigia(s, ruta, "A", 5, prodigia.servidor.Url("/servicio/Timbrado4.0"), false),
              ResultadoProdigia::Interrumpida);
    EXPECT_EQ(prodigia.Recibidas(), 0u);
    EXPECT_TRUE(QFile::exists(ruta));
    EXPECT_TRUE(mensajes.mensajes.empty());
    EXPECT_EQ(Dato("DATOSELECTRONICA", "CODIGOCANCELACION", "A", 5), "");
  }
}

// Joins the adapter to the dispatcher with a canned answer and a replaced SAT query, to show who
// writes what: the adapter stores 211, the query turns it into the final code, and the dispatcher
// sets the flag.
TEST_F(CancelacionProdigia, ElDespachoConsultaAlSATYMarcaLaFactura) {
  AgregaPac(1, "PRODIGIA", 1, 1);
  con->Inserta("PACS", {"PAC", "URLSOAPCAN", "URLPOSTCAN"}, {"PRODIGIA", "", prodigia.servidor.Url("/servicio/Timbrado4.0")});
  prodigia.cuerpo = Respuesta("cancelarResponse", Aceptada("201"));
  OperacionesCancelacion op = OperacionesCancelacion::Predeterminadas();
  op.consultaEstatusSAT = [&](Sesion& ses, const QString& serie, int folio) {
    // What Prodigia stored is "in process" until SAT settles it.
    EXPECT_EQ(Dato("DATOSELECTRONICA", "CODIGOCANCELACION", serie, folio), "211");
    // The replaced query writes the settled code itself, as the dispatcher expects it in the
    // column and not just in the returned status.
    ses.oConexion->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '201' WHERE SERIE = ? AND FOLIO = ?",
                           {serie, folio});
    return std::optional(ContratoSat::EstatusCfdi{ContratoSat::kExito, ContratoSat::kEstadoCancelado, {}, {}});
  };
  EXPECT_TRUE(CancelaCFDIMultiPac(s, EscribeSolicitud("A", 5), "A", 5, "FACTURAS", op));
  EXPECT_EQ(Columna("FACTURAS", "CANCELADA", "A", 5).toInt(), 1);
  // A refusal goes through the SAT query too, and the document stays.
  con->Ejecuta("UPDATE FACTURAS SET CANCELADA = 0");
  prodigia.cuerpo = Respuesta("cancelarResponse", kRechazada);
  // A new lambda is needed because the first one expects 211 in the column, which a refused answer
  // does not leave.
  op.consultaEstatusSAT = [](Sesion&, const QString&, int) {
    return std::optional(ContratoSat::EstatusCfdi{ContratoSat::kExito, ContratoSat::kEstadoVigente, {}, {}});
  };
  // The earlier call consumed its request file, hence a second EscribeSolicitud.
  EXPECT_FALSE(CancelaCFDIMultiPac(s, EscribeSolicitud("A", 5), "A", 5, "FACTURAS", op));
  EXPECT_EQ(Columna("FACTURAS", "CANCELADA", "A", 5).toInt(), 0);
  bd.GuardaArtefacto("cancelacion.db");
}

// Prodigia's answer codes through the dispatcher, SAT's status query after each:
// the code stored, the cancelled flag and the status the document shows. The
// services are the contract's: a request out of its form would get code 3 and
// leave nothing stored.
TEST_F(CancelacionProdigia, CodigosDeProdigiaYEstatusDelSAT) {
  ProdigiaCancelacionFalso pade;
  SatFalso sat;
  // The UUID and the seal come from a stamped document, since the services in this test check the
  // form of what they receive; the short "U-1" used elsewhere would not do.
  QFile fixture(DatoPrueba("pac/cfdi40-real.xml"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  const QByteArray xml = fixture.readAll();
  const QString sello = AtributoXml(xml, "Sello");
  DocumentoXml timbrado;
  ASSERT_TRUE(timbrado.CargaBytes(xml));
  const QString uuid = timbrado.SeleccionaNodo("//tfd:TimbreFiscalDigital").Atributo("UUID");
  // A UUID in its usual written form has 36 characters. If the stamp was not found, the test stops
  // here and not at a confusing answer from the service.
  ASSERT_EQ(uuid.size(), 36);
  con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = ?, SELLO = ? WHERE SERIE = 'A'", {uuid, sello});
  con->Ejecuta("UPDATE CANCELACION SET UUID = ? WHERE SERIE = 'A'", {uuid});
  con->Ejecuta("UPDATE CLAFIEL SET TIPO_DOCUMENTO = 'Facturas' WHERE SERIE = 'A'");
  sat.documento = ContratoSat::Expresion{"EKU9003173C9", "COSC8001137NA", "12.50", uuid, sello.right(8)};
  AgregaPac(1, "PRODIGIA", 1, 1);
  con->Inserta("PACS", {"PAC", "URLSOAPCAN", "URLPOSTCAN"},
               {"PRODIGIA", "", pade.servidor.Url(ProdigiaCancelacionFalso::kRuta)});
  // codigo is the PAC's answer, estado and estatus the SAT's. guardado, cancelada and muestra are
  // the three places where the outcome must agree.
  struct Caso {
    const char* codigo;  // Prodigia's, for the UUID
    const char* estado;  // SAT's; nullptr: SAT's service does not answer
    const char* estatus;
    const char* guardado;
    bool cancelada;
    const char* muestra;
  };
  // 201 needs the SAT: "Cancelado" leaves it as 201, while a pending status or silence leaves 211.
  // With 202, 95 and 98 the document ends cancelled, for 95 and 98 even when the SAT is silent. 96
  // ends as 211 and waits for the receiver, and 97 stores nothing.
  const Caso casos[] = {
      {"201", "Cancelado", "", "201", true, "Cancelada"},
      {"201", "Vigente", "En proceso", "211", false, "En Proceso De Cancelación"},
      {"201", nullptr, "", "211", false, "En Proceso De Cancelación"},
      {"202", "Cancelado", "", "202", true, "Cancelada"},
      {"95", "Cancelado", "", "95", true, "Cancelada"},
      {"95", nullptr, "", "95", true, "Cancelada"},
      {"98", "Cancelado", "", "98", true, "Cancelada"},
      {"98", nullptr, "", "98", true, "Cancelada"},
      {"96", "Vigente", "En proceso", "211", false, "En Proceso De Cancelación"},
      // Refused: the document stays as it was, and the SAT is not asked.
      {"97", "Vigente", "", "", false, "Timbrada"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.codigo) + " " + (c.estado ? c.estado : "SAT sin respuesta"));
    // Codes are cleared in both tables, so that the refused row can expect an empty one. The
    // acknowledgement is not cleared and stays until another replaces it.
    for (const char* tabla : {"DATOSELECTRONICA", "CANCELACION"})
      con->Ejecuta(QString("UPDATE %1 SET CODIGOCANCELACION = ''").arg(tabla));
    con->Ejecuta("UPDATE FACTURAS SET CANCELADA = 0");
    pade.codigo = c.codigo;
    sat.estado = c.estado ? c.estado : "";
    sat.estatus = c.estatus;
    instalacion->FijaValor("ConsultaCFDISATDireccion", c.estado ? sat.servidor.Url() : "http://127.0.0.1:1");
    const size_t antes = pade.Recibidas();
    EXPECT_EQ(bool(CancelaCFDIMultiPac(s, EscribeSolicitud("A", 5), "A", 5, "FACTURAS",
                                       OperacionesCancelacion::Predeterminadas())),
              c.cancelada);
    EXPECT_EQ(pade.Recibidas(), antes + 1);
    for (const char* tabla : {"DATOSELECTRONICA", "CANCELACION"})
      EXPECT_EQ(Dato(tabla, "CODIGOCANCELACION", "A", 5), c.guardado) << tabla;
    EXPECT_EQ(Columna("FACTURAS", "CANCELADA", "A", 5).toInt(), c.cancelada ? 1 : 0);
    // The shown status is derived from the database, so it must follow from the code and the flag
    // checked above: 211 without the flag reads as in process.
    EXPECT_EQ(EstadoDocumento(*con, "FACTURAS", "A", 5), QString::fromUtf8(c.muestra));
    // SAT's acknowledgement of that UUID is stored with the code.
    DocumentoXml acuse;
    ASSERT_TRUE(acuse.Carga(Dato("DATOSELECTRONICA", "ACUSECANCELACION", "A", 5)));
    EXPECT_EQ(acuse.TextoDe("/Acuse/Folios/UUID"), uuid);
    EXPECT_TRUE(mensajes.mensajes.empty()) << mensajes.Textos().join(" | ").toStdString();
  }
  // The request as Prodigia's contract gives it: the list of the document's UUID,
  // receiver, issuer, total and reason.
  DocumentoXml d;
  // The last body belongs to the row with 97; the list in it does not depend on the answer.
  ASSERT_TRUE(d.CargaBytes(pade.cuerpos.back()));
  EXPECT_EQ(d.TextoDe("/soapenv:Envelope/soapenv:Body/tim:cancelar/arregloUUID"),
            uuid + "|COSC8001137NA|EKU9003173C9|12.50|02");
  // The namespace is the contract's, not the "urn:tim" that SetUp puts into
  // ProdigiaEspacioTimbrado.
  EXPECT_EQ(d.Raiz().Atributo("xmlns:tim"), "timbrado.ws.pade.mx");
}

// The withholding service the same way: its operation in the namespace of the
// account, the list of UUID and reason, 1201 and 1202 cancelled.
TEST_F(CancelacionProdigia, RetencionPorElServicioDeRetenciones) {
  ProdigiaCancelacionFalso pade;
  instalacion->FijaValor("ProdigiaEspacioRetenciones", ProdigiaCancelacionFalso::kEspacioRetenciones);
  const QString uuid = "8A6F2B41-3C2D-4E5F-9A7B-1C2D3E4F5A6B";
  con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = ? WHERE SERIE = 'R'", {uuid});
  con->Ejecuta("UPDATE CANCELACION SET UUID = ? WHERE SERIE = 'R'", {uuid});
  AgregaPac(1, "PRODIGIA", 1, 1);
  con->Inserta("PACS", {"PAC", "URLSOAPRETCAN", "URLPOSTRETCAN"},
               {"PRODIGIA", "", pade.servidor.Url(ProdigiaCancelacionFalso::kRutaRetenciones)});
  struct Caso {
    const char* codigo;
    bool cancelada;
    const char* guardado;
    QString texto;  // what the form's one message says of the answer
  };
  // The rows depend on their order, as the stored code is not cleared between them. The refused
  // row finds the 1202 of the row before and must leave it. Called directly, the adapter stores
  // 1205; through the dispatcher the previous code is back afterwards. The result is false even
  // so: a leftover 1202 is not read as this answer.
  const Caso casos[] = {
      {"1201", true, "1201", ""},
      {"1202", true, "1202", ""},
      // Refused: the code stays as it was, and the refusal is the form's to tell.
      {"1205", false, "1202", "Error al cancelar\r\nCódigo de respuesta: 1205.\r\nMensaje de respuesta: UUID No existe"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    // The flag does start at 0 in each row, so a refusal can show that it was not set.
    con->Ejecuta("UPDATE RETENCIONES SET CANCELADA = 0");
    mensajes.mensajes.clear();
    pade.codigo = c.codigo;
    const ResultadoCancelacion r = CancelaRetencionMultiPac(s, EscribeSolicitud("R", 7), "R", 7, "RETENCIONES",
                                                            OperacionesCancelacion::Predeterminadas());
    EXPECT_EQ(bool(r), c.cancelada);
    EXPECT_EQ(Dato("DATOSELECTRONICA", "CODIGOCANCELACION", "R", 7), c.guardado);
    EXPECT_EQ(Columna("RETENCIONES", "CANCELADA", "R", 7).toInt(), c.cancelada ? 1 : 0);
    // The adapter shows its own box when called directly. Through the dispatcher that text comes
    // back in r.texto, and the recorder stays empty.
    EXPECT_TRUE(mensajes.mensajes.empty()) << mensajes.Textos().join(" | ").toStdString();
    if (!c.texto.isEmpty()) EXPECT_TRUE(r.texto.contains(c.texto)) << r.texto.toStdString();
  }
  DocumentoXml d;
  ASSERT_TRUE(d.CargaBytes(pade.cuerpos.back()));
  // A withholding is listed by UUID and reason alone, here ending in "|02".
  EXPECT_EQ(d.TextoDe("/soapenv:Envelope/soapenv:Body/timret:cancelarRet/arregloUUID"), uuid + "|02");
}
