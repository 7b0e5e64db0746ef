/*
 * Checks the update service's client from the first start to the download, talking to a local HTTP
 * server instead of the real one. The fixtures write the fake server's address into the
 * installation settings, and Arranque plays one program start and answers the dialog. State passes
 * from one start to the next through the single row of YOQ_DATOS_REGISTROCLIENTE, which holds the
 * postponements left and the last offer. That table must exist before a start will ask the service
 * anything. Other tests cover the dialog, the updater files, the version report and the choice of
 * http or https.
 */
#include <QFile>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <mutex>

#include "maintenance/Actualizaciones.h"
#include "maintenance/forms/FrmActualizacion.h"
#include "pac/TablasMultiPac.h"
#include "platform/ServidorHttpPrueba.h"
#include "platform/xml/DocumentoXml.h"
#include "EntornoMantenimiento.h"

namespace {

// Puts the text into the SOAP reply as it is, without escaping, so it must not contain characters
// that XML reserves, such as < or &.
QString Respuesta(const QString& resp) {
  return QStringLiteral(
             "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
             "xmlns:ns1=\"urn:x\"><SOAP-ENV:Body><ns1:ConsultaActualizacionResponse><Resp>%1</Resp>"
             "</ns1:ConsultaActualizacionResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>")
      .arg(resp);
}

// A fake update service: the reply of the query, what it received, and the two
// updater files.
struct ServicioFalso {
  ServidorHttpPrueba http;
  // The handlers run on the server's threads, not the test's, so both POST handlers take this lock
  // while they touch the shared fields.
  std::mutex m;
  // Read at the moment of each request, so a test can change the reply between two starts without
  // a new server.
  int status = 200;
  std::string cuerpo;
  std::string recibido, accion, recibidoRegistro, accionRegistro;
  explicit ServicioFalso(const QString& respuesta = Respuesta("NULL")) : cuerpo(respuesta.toStdString()) {
    // The routes are registered before Inicia, so the server has them all when it takes its first
    // request.
    http.servidor.Post("/yoqfac/yoq/ConsultaActualizacion.php", [this](const httplib::Request& q, httplib::Response& r) {
      std::lock_guard<std::mutex> l(m);
      recibido = q.body;
      accion = q.get_header_value("SOAPAction");
      r.status = status;
      r.set_content(cuerpo, "text/xml");
    });
    http.servidor.Post("/yoqfac/vazed/webservice_cfdi2.php", [this](const httplib::Request& q, httplib::Response& r) {
      std::lock_guard<std::mutex> l(m);
      recibidoRegistro = q.body;
      accionRegistro = q.get_header_value("SOAPAction");
      r.set_content("<x/>", "text/xml");
    });
    http.servidor.Get("/exes/YOQUPDATER.exe", [](const httplib::Request&, httplib::Response& r) {
      // The length is given because the content has a null byte: 2 letters, 2 control bytes and 7
      // letters make 11. Without it the string would end after "MZ".
      r.set_content(std::string("MZ\0\1updater", 11), "application/octet-stream");
    });
    http.servidor.Get("/exes/loader.gif", [](const httplib::Request&, httplib::Response& r) {
      // A failed download that still carries a body, to check that the body is not saved under the
      // file's name.
      r.status = 404;
      r.set_content("<html>no existe</html>", "text/html");
    });
    http.Inicia();
  }
  // The port is the one the running server reports, so this is of use only once the constructor
  // has called Inicia.
  QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(http.Puerto()); }
};

// A database as the first run makes it, before the main window ever loaded.
struct PrimerArranque : ::testing::Test {
  EmpresaPrueba e;
  ServicioFalso servicio;
  PrimerArranque() {
    // This RFC is the one the query must carry to the service.
    e.con->Inserta("VARSIS", {"CONTRIBUYENTE", "RFC"}, {"EMPRESA DE PRUEBA", "EKU9003173C9"});
    e.instalacion.FijaValor("ActualizacionServidor", servicio.Host());
    e.instalacion.FijaValor("ActualizacionSegundosEspera", "3");
  }
  // Reads the stored state in the column order that the expected lists use: counter, version,
  // description, address. A missing row is recorded as a failure of the calling test.
  QVariantList Fila() {
    Registros r = e.con->Consulta(
        "SELECT ACTUALIZACION_DISPONIBLE, VERSION_ACTUALIZACION, DESCRIPCION_ACTUALIZACION, URL_ACTUALIZACION "
        "FROM YOQ_DATOS_REGISTROCLIENTE");
    EXPECT_TRUE(r.Siguiente());
    return {r.Entero("ACTUALIZACION_DISPONIBLE"), r.Texto("VERSION_ACTUALIZACION"), r.Texto("DESCRIPCION_ACTUALIZACION"),
            r.Texto("URL_ACTUALIZACION")};
  }
  // One start: the counters the dialog was shown with; `pospone` answers it.
  std::vector<int> Arranque(bool pospone = true, bool* termina = nullptr) {
    // Stays empty when the start showed no dialog, which is how the tests recognise a silent
    // start.
    std::vector<int> vistos;
    // Passes "4.0.17" as the running version. The result is true when the program must end, which
    // happens when the dialog callback returned false; postponing, or having no dialog at all,
    // lets the start go on.
    const bool fin = VerificaActualizacion(
        e.sesion,
        [&](const OfertaActualizacion& o) {
          vistos.push_back(o.iActualizacionDisponible);
          // An obligatory offer cannot be postponed even if the test asks for it, so the callback
          // then answers false like a user who does not postpone.
          if (pospone && !o.Obligatoria()) {
            PosponeActualizacion(e.sesion);
            return true;
          }
          return false;
        },
        "4.0.17");
    if (termina) *termina = fin;
    return vistos;
  }
};

// The same after the main window's first load, which leaves the update-state table.
struct Actualizaciones : PrimerArranque {
  Actualizaciones() { CreaTablasMultiPac(e.sesion); }
};

// Fields are split at the bars and counted from 0: 3 is the version, 4 the description and 5 the
// address. The version's spaces are trimmed before it is stored, giving "4.1.2", and the quotes in
// the description must reach the database unchanged.
const QString kOferta = "a|b|c| 4.1.2 |Corrige la cancelación de 'pagos'|https://yoq.example/descarga";

TEST_F(PrimerArranque, LaCargaDeLaVentanaPrincipalDejaLaTablaQueLaConsultaNecesita) {
  servicio.cuerpo = Respuesta(kOferta).toStdString();
  // The very first start asks nothing: the main window has not loaded yet.
  EXPECT_TRUE(Arranque().empty());
  // Without the table the start must not even contact the service, although an offer is waiting
  // there.
  EXPECT_TRUE(servicio.recibido.empty());
  // The main window's load creates the table and its row with no offer pending,
  // once: a second load leaves them.
  for (int vez = 0; vez < 2; ++vez) CreaTablasMultiPac(e.sesion);
  EXPECT_TRUE(e.mensajes.Textos().filter("Create Table").isEmpty()) << e.mensajes.Textos().join('|').toStdString();
  // A counter of -1 means no offer is pending, as distinct from 0, where the offer can no longer
  // be postponed.
  EXPECT_EQ(Fila(), (QVariantList{-1, "", "", ""}));
  EXPECT_EQ(e.con->Escalar("SELECT COUNT(*) FROM YOQ_DATOS_REGISTROCLIENTE").toInt(), 1);
  // The next start reaches the service and keeps the offer, postponed once.
  EXPECT_EQ(Arranque(), std::vector<int>{5});
  EXPECT_FALSE(servicio.recibido.empty());
  EXPECT_EQ(Fila(), (QVariantList{4, "4.1.2", "Corrige la cancelación de 'pagos'", "https://yoq.example/descarga"}));
  // The service sends the same version again, and the counter goes on from the stored 4 instead of
  // returning to 5.
  EXPECT_EQ(Arranque(), std::vector<int>{4});
}

TEST_F(Actualizaciones, LaConsultaLlevaAplicacionRfcYAccionDelServicio) {
  Arranque();
  DocumentoXml doc;
  ASSERT_TRUE(doc.CargaBytes(QByteArray::fromStdString(servicio.recibido)));
  EXPECT_EQ(doc.TextoDe("/SOAP-ENV:Envelope/SOAP-ENV:Body/ConsultaActualizacion/Aplicacion"), "TRAMELOX");
  EXPECT_EQ(doc.TextoDe("/SOAP-ENV:Envelope/SOAP-ENV:Body/ConsultaActualizacion/Rfc"), "EKU9003173C9");
  // The action is the service's address with the operation after a "#", while the namespace below
  // is the address alone. Both use http because the fake server is on the loopback address.
  EXPECT_EQ(QString::fromStdString(servicio.accion),
            "http://" + servicio.Host() + "/yoqfac/yoq/ConsultaActualizacion.php#ConsultaActualizacion");
  EXPECT_EQ(doc.Raiz().Atributo("xmlns:ns1"), "http://" + servicio.Host() + "/yoqfac/yoq/ConsultaActualizacion.php");
}

TEST_F(Actualizaciones, RespuestasDelServicio) {
  struct Caso {
    const char* nombre;
    int status;
    QString cuerpo;
    std::vector<int> dialogos;
    QVariantList fila;  // the row after the start
  };
  // Unlike any reply below, so finding it afterwards proves that the start left the row alone.
  const QVariantList previa{2, "4.0.9", "antes", "https://antes"};
  // NULL clears the stored offer, while the running version 4.0.17, a SOAP fault, a bad status,
  // broken XML and a blank reply leave it as it was. An HTTP 500 is rejected even with a valid
  // offer in its body. With "a|b" the missing fields count as empty; that differs from the running
  // version, so it is offered with a new counter of 5.
  const std::vector<Caso> casos = {
      {"nada publicado", 200, Respuesta("NULL"), {}, {-1, "", "", ""}},
      {"version nueva", 200, Respuesta(kOferta), {5}, {5, "4.1.2", "Corrige la cancelación de 'pagos'", "https://yoq.example/descarga"}},
      {"misma version", 200, Respuesta("a|b|c|4.0.17|d|e"), {}, previa},
      {"sin campo 3", 200, Respuesta("a|b"), {5}, {5, "", "", ""}},
      {"falla SOAP", 200,
       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault><faultstring>x"
       "</faultstring></soap:Fault></soap:Body></soap:Envelope>",
       {}, previa},
      {"HTTP 500", 500, Respuesta(kOferta), {}, previa},
      {"basura", 200, "esto no es XML <", {}, previa},
      {"Resp vacio", 200, Respuesta("  "), {}, previa},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Restores the row before each case, because the one before may have rewritten it. No WHERE is
    // needed, as the table has one row.
    e.con->Ejecuta("UPDATE YOQ_DATOS_REGISTROCLIENTE SET ACTUALIZACION_DISPONIBLE = ?, VERSION_ACTUALIZACION = ?, "
                   "DESCRIPCION_ACTUALIZACION = ?, URL_ACTUALIZACION = ?",
                   previa);
    servicio.status = c.status;
    servicio.cuerpo = c.cuerpo.toStdString();
    EXPECT_EQ(Arranque(), c.dialogos);
    QVariantList esperada = c.fila;
    // The table gives the counter as the dialog shows it; Arranque then postpones once, so 5 is
    // stored as 4.
    if (!c.dialogos.empty()) esperada[0] = 4;  // postponed once
    EXPECT_EQ(Fila(), esperada);
  }
}

TEST_F(Actualizaciones, SinRespuestaNiTablaElArranqueSigue) {
  // First a server that does not answer, then a missing table: in both the start must go on, with
  // no dialog and no message box.
  servicio.http.Detiene();
  bool termina = true;
  EXPECT_TRUE(Arranque(true, &termina).empty());
  EXPECT_FALSE(termina);
  e.con->BorraTabla("YOQ_DATOS_REGISTROCLIENTE");
  EXPECT_TRUE(Arranque(true, &termina).empty());
  EXPECT_TRUE(e.mensajes.mensajes.empty());
}

TEST_F(Actualizaciones, CincoAplazamientosLuegoSoloDescargar) {
  servicio.cuerpo = Respuesta(kOferta).toStdString();
  std::vector<int> vistos;
  // Five starts can be postponed, with the counter at 5, 4, 3, 2 and 1. The sixth shows 0, which
  // makes the offer obligatory, and only that one ends the program.
  for (int i = 0; i < 6; ++i) {
    bool termina = false;
    const auto v = Arranque(true, &termina);
    ASSERT_EQ(v.size(), 1u);
    vistos.push_back(v[0]);
    EXPECT_EQ(termina, i == 5);
  }
  EXPECT_EQ(vistos, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  // Another version brings the counter back to 5.
  servicio.cuerpo = Respuesta("a|b|c|4.2.0|d|https://x.example").toStdString();
  EXPECT_EQ(Arranque(false), std::vector<int>{5});
}

TEST_F(Actualizaciones, ElDialogoMuestraAmbosBotonesOSoloDescargar) {
  for (int contador : {5, 0}) {
    SCOPED_TRACE(contador);
    OfertaActualizacion o;
    o.iActualizacionDisponible = contador;
    o.sDescripcionActualizacion = "Corrige la cancelación de 'pagos'";
    o.sURLActualizacion = "https://yoq.example/descarga";
    FrmActualizacion f(e.sesion, o);
    // isVisible is false for every button of a form that is not shown, so the form has to be shown
    // before the buttons are checked.
    f.show();
    auto* posponer = Control<QPushButton>(f, "CmdPosponer");
    auto* descargar = Control<QPushButton>(f, "CmdDescargar");
    const QString texto = Control<QLabel>(f, "LblMensaje")->text();
    EXPECT_TRUE(texto.contains("Corrige la cancelación de 'pagos'"));
    EXPECT_EQ(posponer->isVisible(), contador > 0);
    // With the postpone button hidden, the download button moves right from 2760 to 3960 twips.
    EXPECT_EQ(descargar->x(), TwipsAPixeles(contador > 0 ? 2760 : 3960));
    EXPECT_TRUE(texto.endsWith(contador > 0 ? "¿Desea actualizar ahora?"
                                            : "Es necesario instalar la actualización para poder continuar."));
    EXPECT_EQ(f.windowTitle(), "TRAMELOX - Actualización disponible");
    Captura(f, QStringLiteral("FrmActualizacion-%1.png").arg(contador));
  }
}

TEST_F(Actualizaciones, DescargaGuardaSoloRespuestas200) {
  // Gives one future for each file not yet on disk: 2 here, and 1 in the second call below,
  // because the updater is now there and the refused loader.gif was not kept.
  auto descargas = DescargaArchivosActualizador(e.sesion);
  ASSERT_EQ(descargas.size(), 2u);
  // The downloads run in the background, so the files can be read only after all have finished.
  for (auto& d : descargas) d.waitForFinished();
  const QString updater = e.sesion.sCarpetaDatos + "/YOQUPDATER.exe";
  QFile f(updater);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("MZ\0\1updater", 11));
  // The updater is stored as plain data, without permission to run.
  EXPECT_FALSE(QFileInfo(updater).isExecutable());
  EXPECT_FALSE(QFile::exists(e.sesion.sCarpetaDatos + "/loader.gif"));  // a 404 body is never kept
  EXPECT_TRUE(descargas[1].result().error.isEmpty());
  // Only missing files are fetched.
  EXPECT_EQ(DescargaArchivosActualizador(e.sesion).size(), 1u);
}

TEST_F(Actualizaciones, DescargarMuestraLaRutaYNoEjecutaNada) {
  OfertaActualizacion o;
  o.sURLActualizacion = "https://yoq.example/descarga";
  std::vector<QUrl> abiertas;
  auto abre = [&](const QUrl& u) { abiertas.push_back(u); };
  // Without the updater: the manual-download question; the address opens only if https.
  struct Caso {
    QString url;
    bool si;
    size_t abiertas;
  };
  // The address is opened only when the user says yes and it is https: yes with https opens one,
  // yes with http none, and no with https none. These cases come before the download because the
  // question appears only while the updater is absent.
  for (const Caso& c : {Caso{"https://yoq.example/descarga", true, 1}, Caso{"http://yoq.example/descarga", true, 0},
                        Caso{"https://yoq.example/descarga", false, 0}}) {
    SCOPED_TRACE(c.url.toStdString());
    abiertas.clear();
    e.mensajes.preguntas.clear();
    // The answer must be queued before the call, which asks its question straight away.
    e.mensajes.Responde({c.si});
    o.sURLActualizacion = c.url;
    DescargaActualizacion(e.sesion, o, abre);
    ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
    EXPECT_TRUE(e.mensajes.preguntas[0].texto.startsWith(
        "No se ha encontrado el gestor de Actualizaciones Automáticas en la ubicación: "));
    EXPECT_EQ(abiertas.size(), c.abiertas);
  }
  // With the updater downloaded: its path is shown, nothing is run or opened.
  for (auto& d : DescargaArchivosActualizador(e.sesion)) d.waitForFinished();
  // Clears what the last case above left, so the checks below see only this call.
  e.mensajes.preguntas.clear();
  abiertas.clear();
  DescargaActualizacion(e.sesion, o, abre);
  EXPECT_TRUE(e.mensajes.preguntas.empty());
  EXPECT_TRUE(abiertas.empty());
  ASSERT_FALSE(e.mensajes.mensajes.empty());
  EXPECT_TRUE(e.mensajes.mensajes.back().texto.contains(e.sesion.sCarpetaDatos + "/YOQUPDATER.exe"));
}

TEST_F(Actualizaciones, ReporteDeVersionConSusCuatroCampos) {
  // Set by hand, since the fixture writes the RFC to VARSIS and not to the session.
  e.sesion.sRFCContribuyente = "EKU9003173C9";
  RegistraVersionInstalada(e.sesion);
  DocumentoXml doc;
  // The body is read right after the call, so the test relies on the report having been sent by
  // the time it returns.
  ASSERT_TRUE(doc.CargaBytes(QByteArray::fromStdString(servicio.recibidoRegistro)));
  const QString base = "/SOAP-ENV:Envelope/SOAP-ENV:Body/RegistroActualizacion/";
  EXPECT_EQ(doc.TextoDe(base + "rfc"), "EKU9003173C9");
  EXPECT_EQ(doc.TextoDe(base + "version"), VersionEnEjecucion());
  EXPECT_EQ(doc.TextoDe(base + "aplicacion"), "TRAMELOX");
  EXPECT_EQ(doc.TextoDe(base + "fecha"), FechaEjecutable());
  EXPECT_TRUE(QDateTime::fromString(FechaEjecutable(), "yyyy-MM-dd HH:mm:ss").isValid());
  EXPECT_EQ(QString::fromStdString(servicio.accionRegistro), "http://" + servicio.Host() + "/yoqfac/vazed/webservice_cfdi2.php");
  // The namespace names a different script from the one the report is posted to, and unlike the
  // query's action, the one above has no "#" part.
  EXPECT_EQ(doc.Raiz().Atributo("xmlns:ns1"), "http://" + servicio.Host() + "/yoqfac/vazed/xmlservidor.php");
  // Three groups of digits joined by dots, as in 4.0.17.
  EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(VersionEnEjecucion()).hasMatch());
}

// A named host gets https, while a loopback address gets plain http and keeps its port. That is
// what lets the tests above reach their fake server, which has no certificate.
TEST(DireccionActualizaciones, HttpsSalvoLoopback) {
  ServidorActualizaciones s;
  s.host = "yoq.example";
  EXPECT_EQ(s.Direccion("/exes/YOQUPDATER.exe"), "https://yoq.example/exes/YOQUPDATER.exe");
  s.host = "127.0.0.1:8080";
  EXPECT_EQ(s.Direccion("/x"), "http://127.0.0.1:8080/x");
}

}  // namespace
