#include "pac/ReceptorDfacture.h"

#include "pac/CancelacionMultiPac.h"
#include "pac/EntornoPac.h"
#include "platform/xml/DocumentoXml.h"
#include "schema/Tablas.h"

namespace {

// A UUID of the SAT's form, the n-th of the tests.
QString Uuid(int n) { return QStringLiteral("5E2FE482-BDE7-43B2-96AF-%1").arg(n, 12, 10, QLatin1Char('0')); }

// The company as receiver: invoice series A of a branch with its signing
// material, the three receiver tables, and Dfacture answering by operation.
class ReceptorDfacture : public EntornoPac {
protected:
  void SetUp() override {
    EntornoPac::SetUp();
    for (const char* t : {"PPENDIENTES", "ARECHAZO", "CRELACIONADO"}) ASSERT_TRUE(con->CreaTabla(*BuscaTabla(t)));
    ASSERT_NO_FATAL_FAILURE(CarpetaDatosConCertificado());
    Inserta("SUCURSALES", {{"SUCURSAL", "1"}, {"SERIEFACTURA", "A"}});
    con->Inserta("CLAFIEL", {"SERIE", "RUTA", "ARCHIVOCER", "ARCHIVO", "CLAVE"},
                 {"A", carpeta.path() + "/", "EKU9003173C9.cer", "EKU9003173C9.key", instalacion->Cifra("12345678a")});
    responde = [this](const httplib::Request& req, httplib::Response& r) {
      const QString accion = QString::fromStdString(req.get_header_value("SOAPAction"));
      const QString op = accion.mid(accion.lastIndexOf('/') + 1);
      r.status = status;
      r.set_content(cuerpo.isEmpty() ? RespuestaDfacture(op, miembros) : cuerpo.toStdString(), "text/xml");
      operaciones << op;
    };
  }
  QStringList Filas(const QString& sql) {
    QStringList r;
    Registros f = con->Consulta(sql);
    while (f.Siguiente()) {
      QStringList celdas;
      for (int i = 0; i < f.Columnas(); ++i) celdas << f.Valor(i).toString();
      r << celdas.join('|');
    }
    return r;
  }
  QString Miembro(const QString& op, const QString& nombre) {
    std::lock_guard<std::mutex> l(candado);
    DocumentoXml d;
    d.Carga(peticiones.back().cuerpo);
    return d.TextoDe("/s:Envelope/s:Body/" + op + "/" + nombre).value_or("(falta)");
  }
  // The pending list as the service writes it: an array of uuids, each holding its uuid.
  static QString Pendientes(const QStringList& uuids) {
    QString r;
    for (const QString& u : uuids)
      r += u.isEmpty() ? QString("<a:uuids/>") : "<a:uuids><a:uuid>" + u + "</a:uuid></a:uuids>";
    return "<a:respuesta>" + r + "</a:respuesta>";
  }
  QString miembros, cuerpo;
  int status = 200;
  QStringList operaciones;  // answered, in order
};

TEST_F(ReceptorDfacture, PendientesReemplazaLaLista) {
  miembros = "<a:codigo>1100</a:codigo><a:mensaje/>" + Pendientes({Uuid(1), "", Uuid(2)});
  con->Inserta("PPENDIENTES", {"UUID", "STATUS"}, {"VIEJO", "Pendientes"});
  for (int vez = 0; vez < 2; ++vez) EXPECT_TRUE(ConsultaPendientesDfacture(s, "EKU9003173C9"));
  EXPECT_EQ(Filas("SELECT UUID, RESPUESTA, STATUS FROM PPENDIENTES ORDER BY UUID"),
            (QStringList{Uuid(1) + "||Pendientes", Uuid(2) + "||Pendientes"}));
  EXPECT_TRUE(Peticiones() == 2u && Miembro("ConsultarPendientesCFDI", "rfcReceptor") == "EKU9003173C9");
  EXPECT_TRUE(mensajes.mensajes.empty());
  // Other answers show their message and keep the list.
  struct Caso {
    const char* miembros;
    const char* texto;
  };
  const Caso casos[] = {
      {"<a:codigo>1101</a:codigo><a:mensaje/>", "No hay documentos pendientes"},
      {"<a:codigo>1101</a:codigo><a:mensaje>Sin peticiones</a:mensaje>", "Sin peticiones"},
      {"<a:codigo>301</a:codigo><a:mensaje>RFC invalido</a:mensaje>",
       "Ocurrieron problemas al consultar los documentos pendientes: RFC invalido"},
  };
  for (const Caso& c : casos) {
    miembros = c.miembros;
    mensajes.mensajes.clear();
    EXPECT_TRUE(ConsultaPendientesDfacture(s, "EKU9003173C9")) << c.texto;
    EXPECT_EQ(mensajes.Textos(), QStringList{QString::fromUtf8(c.texto)});
  }
  // A list that cannot be stored leaves the old one.
  miembros = "<a:codigo>1100</a:codigo>" + Pendientes({Uuid(3)});
  con->FijaObservador([](const QString& sql) {
    if (sql.startsWith("INSERT INTO PPENDIENTES")) throw ErrorBD{"sin espacio"};
  });
  EXPECT_FALSE(ConsultaPendientesDfacture(s, "EKU9003173C9"));
  con->FijaObservador({});
  EXPECT_EQ(Filas("SELECT UUID FROM PPENDIENTES ORDER BY UUID"), (QStringList{Uuid(1), Uuid(2)}));
  // Without RFC nothing is posted; without a service, the attempts end.
  const size_t antes = Peticiones();
  EXPECT_FALSE(ConsultaPendientesDfacture(s, ""));
  EXPECT_EQ(Peticiones(), antes);
  dfacture.Detiene();
  EXPECT_FALSE(ConsultaPendientesDfacture(s, "EKU9003173C9"));
  EXPECT_EQ(s.sErrorPAC, "Sin conexión a internet");
}

TEST_F(ReceptorDfacture, RespuestasDejanPendientesLasNoAtendidas) {
  for (const QString& u : {Uuid(1), Uuid(2), Uuid(3)})
    con->Inserta("PPENDIENTES", {"UUID", "STATUS"}, {u, "Pendientes"});
  miembros = "<a:Resultado><a:ListaResultado><a:codigo>1000</a:codigo><a:respuesta>A</a:respuesta><a:uuid>" +
             Uuid(1) +
             "</a:uuid></a:ListaResultado>"
             "<a:ListaResultado><a:codigo>1003</a:codigo><a:respuesta>A</a:respuesta><a:uuid>" +
             Uuid(2) +
             "</a:uuid></a:ListaResultado>"
             "<a:ListaResultado><a:codigo/><a:uuid>" +
             Uuid(3) + "</a:uuid></a:ListaResultado></a:Resultado><a:codigo>1000</a:codigo><a:mensaje/>";
  // An acceptance goes through AceptacionCFDI, whatever the letter case of the word.
  EXPECT_TRUE(RespondeSolicitudDfacture(s, "EKU9003173C9", Uuid(1), "aceptacion"));
  EXPECT_EQ(operaciones, QStringList{"AceptacionCFDI"});
  EXPECT_EQ(Miembro("AceptacionCFDI", "uuid"), Uuid(1));
  EXPECT_EQ(Miembro("AceptacionCFDI", "rfc"), "EKU9003173C9");
  EXPECT_EQ(Miembro("AceptacionCFDI", "password_llave"), "12345678a");
  EXPECT_EQ(Filas("SELECT UUID, RESPUESTA, STATUS FROM ARECHAZO ORDER BY UUID"),
            (QStringList{Uuid(1) + QString::fromUtf8("|1000|Aceptación"),
                         Uuid(2) + "|1003|Sello No Corresponde al RFC Receptor."}));
  EXPECT_EQ(Filas("SELECT UUID FROM PPENDIENTES ORDER BY UUID"), (QStringList{Uuid(2), Uuid(3)}));
  // Top-level codes: their warnings; "1001" is the general error.
  struct Caso {
    const char* codigo;
    const char* texto;
  };
  const Caso casos[] = {
      {"1101", "No existen peticiones de cancelación en espera de respuesta para el UUID."},
      {"1002", "Ya se recibió una respuesta para la petición de cancelación del UUID."},
      {"1006", "Se rebaso el número máximo de solicitudes permitidas."},
      {"1001", "Ocurrieron problemas al consultar los documentos pendientes: falla"},
  };
  for (const Caso& c : casos) {
    miembros = QString("<a:codigo>%1</a:codigo><a:mensaje>%2</a:mensaje>").arg(c.codigo, c.codigo == QString("1101") ? "" : "falla");
    mensajes.mensajes.clear();
    EXPECT_TRUE(RespondeSolicitudDfacture(s, "EKU9003173C9", Uuid(2), "Rechazo")) << c.codigo;
    EXPECT_EQ(mensajes.Textos(), QStringList{QString::fromUtf8(c.texto)}) << c.codigo;
    EXPECT_EQ(operaciones.last(), "RechazoCFDI") << c.codigo;
  }
  EXPECT_EQ(Miembro("RechazoCFDI", "uuid"), Uuid(2));
  EXPECT_EQ(Filas("SELECT UUID FROM ARECHAZO").size(), 2);
  // The service refuses a UUID that is not one (its code 1005).
  mensajes.mensajes.clear();
  EXPECT_TRUE(RespondeSolicitudDfacture(s, "EKU9003173C9", "U-2", "Rechazo"));
  EXPECT_EQ(mensajes.Textos(), QStringList{QString::fromUtf8("El UUID es nulo no posee el formato correcto.")});
  // A word that is neither sends nothing.
  size_t enviadas = Peticiones();
  EXPECT_FALSE(RespondeSolicitudDfacture(s, "EKU9003173C9", Uuid(2), "Quizas"));
  EXPECT_EQ(Peticiones(), enviadas);
  // No signing material: the message, nothing posted.
  con->Ejecuta("DELETE FROM CLAFIEL");
  mensajes.mensajes.clear();
  const size_t antes = Peticiones();
  EXPECT_FALSE(RespondeSolicitudDfacture(s, "EKU9003173C9", Uuid(2), "Rechazo"));
  EXPECT_EQ(mensajes.Textos(), QStringList{QString::fromUtf8("Ocurrió un error al obtener los sellos digitales")});
  EXPECT_EQ(Peticiones(), antes);
}

TEST_F(ReceptorDfacture, RelacionadosPorElementos) {
  con->Inserta("CRELACIONADO", {"UUID", "UUIDREL"}, {"ANTES", "X"});
  miembros = "<a:codigo>2000</a:codigo><a:Resultado>ok</a:Resultado>"
             "<a:UuidsRelacionadosHijos><a:UuidHijo/></a:UuidsRelacionadosHijos>"
             "<a:UuidsRelacionadosPadres>"
             "<a:value><a:RfcEmisor>AAA010101AAA</a:RfcEmisor><a:RfcReceptor>EKU9003173C9</a:RfcReceptor>"
             "<a:Uuid>" + Uuid(21) + "</a:Uuid></a:value>"
             "<a:value><a:RfcEmisor>BBB010101BBB</a:RfcEmisor><a:RfcReceptor>EKU9003173C9</a:RfcReceptor>"
             "<a:Uuid>" + Uuid(22) + "</a:Uuid></a:value></a:UuidsRelacionadosPadres>";
  OperacionesCancelacion op = OperacionesCancelacion::Predeterminadas();
  EXPECT_TRUE(ConsultaRelacionadosMultiPac(s, "EKU9003173C9", Uuid(9), op));
  EXPECT_EQ(Filas("SELECT RELACIONADOS, UUID, UUIDREL, RFCEMISOR, STATUS, TIPORELACIONADO FROM CRELACIONADO "
                  "ORDER BY UUIDREL"),
            (QStringList{"2000|" + Uuid(9) + "|" + Uuid(21) + "|AAA010101AAA|2000|PADRE",
                         "2000|" + Uuid(9) + "|" + Uuid(22) + "|BBB010101BBB|2000|PADRE"}));
  EXPECT_EQ(s.sStatusHTTP, "200");
  // 2001: the list stays, the message is shown and kept; the dispatcher stops on 200.
  miembros = "<a:codigo>2001</a:codigo>";
  const size_t antes = Peticiones();
  EXPECT_FALSE(ConsultaRelacionadosMultiPac(s, "EKU9003173C9", Uuid(9), op));
  EXPECT_EQ(Peticiones() - antes, 1u);
  EXPECT_EQ(s.sErrorPAC, "No existen documentos relacionados al Folio Fiscal '" + Uuid(9) + "'");
  EXPECT_EQ(mensajes.Textos().last(), s.sErrorPAC);
  EXPECT_EQ(Filas("SELECT UUIDREL FROM CRELACIONADO ORDER BY UUIDREL"), (QStringList{Uuid(21), Uuid(22)}));
  // A fault with HTTP 500: four attempts, nothing changed.
  cuerpo = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
           "<faultstring>error</faultstring></s:Fault></s:Body></s:Envelope>";
  status = 500;
  EXPECT_FALSE(ConsultaRelacionadosMultiPac(s, "EKU9003173C9", Uuid(9), op));
  EXPECT_EQ(Peticiones() - antes, 5u);
  EXPECT_EQ(Filas("SELECT UUIDREL FROM CRELACIONADO ORDER BY UUIDREL"), (QStringList{Uuid(21), Uuid(22)}));
}

TEST_F(ReceptorDfacture, EstatusDfactureConfirmaLaCancelacionEnSuTabla) {
  // Credit note A-5 (series A of kind NotasCred) and an invoice A-5 that is
  // another document: only the note's header may be marked.
  ASSERT_TRUE(con->CreaTabla(*BuscaTabla("NOTASCRED")));
  con->Ejecuta("UPDATE CLAFIEL SET TIPO_DOCUMENTO = 'NotasCred'");
  AgregaDocumento("NOTASCRED", "", "A", 5, "XAXX010101000", "10", "");
  Inserta("FACTURAS", {{"SERIE", "A"}, {"FOLIO", 5}, {"CANCELADA", 0}});
  const QString acuseSat = "<Acuse Fecha=\"2024-03-01\"><Folios><UUID>" + Uuid(5) + "</UUID></Folios></Acuse>";
  bool hayAcuse = true;
  responde = [&](const httplib::Request& req, httplib::Response& r) {
    const QString accion = QString::fromStdString(req.get_header_value("SOAPAction"));
    const QString op = accion.mid(accion.lastIndexOf('/') + 1);
    if (op == "AcuseCancelacion") {
      r.status = hayAcuse ? 200 : 500;
      r.set_content(hayAcuse ? RespuestaDfacture(op, "<a:acuse>" + ("\xEF\xBB\xBF" + acuseSat.toUtf8()).toBase64() +
                                                         "</a:acuse>")
                             : std::string("<html>error</html>"),
                    "text/xml");
    }
  };
  auto estatus = [](const QString& codigo, const QString& estado, const QString& proceso) {
    return QString::fromStdString(RespuestaDfacture(
        "ConsultarEstatusCFDI", "<a:codigo>" + codigo + "</a:codigo><a:mensaje/><a:estado>" + estado +
                                    "</a:estado><a:EsCancelable>Cancelable sin aceptación</a:EsCancelable>"
                                    "<a:EstatusCancelacion>" + proceso + "</a:EstatusCancelacion>"));
  };
  const QString archivo = carpeta.path() + "/CancelXMLAcuseA5.xml";
  struct Caso {
    const char* nombre;
    const char* codigo;  // stored before
    QString respuesta;
    bool acuse;
    const char* modo;
    bool resultado;
    const char* codigoFinal;
    QString acuseFinal;
    int cancelada;
    QStringList textos;
  };
  const QString kCompleto = QString::fromUtf8(
      "Comprobante: NC A-5\r\nEstado: Cancelado.\r\nEstado de cancelación: Cancelado sin aceptación."
      "\r\nInformación del comprobante: Cancelable sin aceptación.");
  const Caso casos[] = {
      {"214 cancelado", "214", estatus("100", "Cancelado", QString::fromUtf8("Cancelado sin aceptación")), true,
       "PASIVA", true, "201", acuseSat, 1, {kCompleto}},
      {"201 ya cancelado", "201", estatus("100", "Cancelado", ""), true, "MASIVO", true, "201", "previo", 0, {}},
      {"211 sin acuse", "211", estatus("100", "Cancelado", ""), false, "MASIVO", true, "201", "previo", 1, {}},
      // "Vigente" without a request's status: the SAT does not reflect it yet.
      {"211 vigente", "211", estatus("100", "Vigente", ""), true, "MASIVO", true, "211", "previo", 0, {}},
      {"211 rechazada", "211", estatus("100", "Vigente", "Solicitud rechazada"), true, "MASIVO", true, "", "previo", 0,
       {}},
      {"211 en proceso", "211", estatus("100", "Vigente", "En proceso"), true, "PASIVA", true, "211", "previo", 0,
       {"Comprobante: NC A-5\r\nEstado: Vigente.\r\nEstado de cancelación: En proceso.\r\nInformación del "
        "comprobante: Cancelable sin aceptaci\u00f3n."}},
      {"602", "211", estatus("602", "", ""), true, "PASIVA", true, "211", "previo", 0, {"Comprobante no encontrado"}},
      {"602 silencioso", "211", estatus("602", "", ""), true, "MASIVO", true, "211", "previo", 0, {}},
      {"otro codigo", "211", estatus("300", "", ""), true, "MASIVO", true, "211", "previo", 0,
       {"Ocurrieron problemas al consultar los documentos pendientes: "}},
      {"falla sin codigo", "214",
       "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault/></s:Body></s:Envelope>",
       true, "MASIVO", false, "214", "previo", 0, {"Ocurrieron problemas al consultar los documentos pendientes: "}},
      {"HTML", "214", "<html><body>Error", true, "PASIVA", false, "214", "previo", 0, {}},
  };
  for (const Caso& c : casos) {
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = ?, CODIGOCANCELACION = ?, ACUSECANCELACION = 'previo'",
                 {Uuid(5), c.codigo});
    con->Ejecuta("UPDATE NOTASCRED SET CANCELADA = 0");
    QFile::remove(archivo);
    mensajes.mensajes.clear();
    hayAcuse = c.acuse;
    EXPECT_EQ(LeeRespuestaEstatusDfacture(s, c.respuesta, "NC A-5", "A", 5, c.modo), c.resultado) << c.nombre;
    EXPECT_EQ(Columna("DATOSELECTRONICA", "CODIGOCANCELACION", "A", 5).toString(), c.codigoFinal) << c.nombre;
    EXPECT_EQ(Columna("DATOSELECTRONICA", "ACUSECANCELACION", "A", 5).toString(), c.acuseFinal) << c.nombre;
    EXPECT_EQ(Columna("NOTASCRED", "CANCELADA", "A", 5).toInt(), c.cancelada) << c.nombre;
    EXPECT_EQ(Columna("FACTURAS", "CANCELADA", "A", 5).toInt(), 0) << c.nombre;
    EXPECT_EQ(mensajes.Textos(), c.textos) << c.nombre;
    QFile f(archivo);
    EXPECT_EQ(f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("(sin archivo)"),
              c.cancelada && c.acuse ? acuseSat : QString("(sin archivo)"))
        << c.nombre;
  }
  EXPECT_EQ(s.sErrorPAC, QString::fromUtf8("Sin conexión a internet"));
  // The three writes go together: a failing mark keeps the code and the acknowledgement.
  con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '214', ACUSECANCELACION = 'previo'");
  con->FijaObservador([](const QString& sql) {
    if (sql.startsWith("UPDATE NOTASCRED")) throw ErrorBD{"bloqueada"};
  });
  hayAcuse = true;
  EXPECT_TRUE(LeeRespuestaEstatusDfacture(s, estatus("100", "Cancelado", ""), "NC A-5", "A", 5, "MASIVO"));
  con->FijaObservador({});
  EXPECT_EQ(Columna("DATOSELECTRONICA", "CODIGOCANCELACION", "A", 5).toString(), "214");
  EXPECT_EQ(Columna("DATOSELECTRONICA", "ACUSECANCELACION", "A", 5).toString(), "previo");
}

}  // namespace
