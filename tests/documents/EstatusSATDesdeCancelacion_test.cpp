// "Estatus SAT" as a user runs it from the cancellation browser: a document in
// process of cancellation, double-clicked, asks SAT's status service again; the
// answer settles the document or, when the service does not answer, the user is
// told that nothing changed.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTableWidget>
#include <QTcpServer>

#include "EntornoDocumentos.h"
#include "documents/forms/frmCancelacionV20.h"
#include "pac/SatFalso.h"
#include "platform/db/Conexion.h"

namespace {

const QString kUuidA5 = "11111111-2222-4333-8444-555555555505";

class EstatusSATDesdeCancelacion : public ::testing::Test {
protected:
  void SetUp() override {
    SiembraDocumentos(e);
    e.con().Ejecuta("UPDATE USUARIOS SET p_todo = 1 WHERE LOGIN = ?", {e.sesion.sUsuario});
    e.con().Ejecuta("UPDATE SUCURSALES SET SERIEFACTURA = CASE WHEN SUCURSAL = '1' THEN 'A' ELSE '' END");
    e.sesion.instalacion->FijaValor("PacSegundosEspera", "5");
    // SAT knows A5: its issuer, receiver, total and folio fiscal.
    sat.documento = ContratoSat::Expresion{"EKU9003173C9", "PSU020202BB2", "1160.00", kUuidA5, ""};
  }
  int Fila(frmCancelacionV20& f, const QString& serieFolio) {
    for (int i = 0; i < f.GridDocumentos->rowCount(); ++i)
      if (f.GridDocumentos->item(i, 1)->text() + f.GridDocumentos->item(i, 2)->text() == serieFolio) return i;
    return -1;
  }
  QString Codigo() {
    return e.con().Escalar("SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 5").toString();
  }
  EntornoCfdi e;
  SatFalso sat;
};

TEST_F(EstatusSATDesdeCancelacion, ElEstatusDelSATAsientaLaCancelacionEnProceso) {
  struct Caso {
    const char* nombre;
    const char* estado;  // nullptr: SAT's service does not answer (at `direccion`)
    const char* estatus;
    const char* codigo;
    const char* muestra;
    QString mensaje;
    Icono icono;
    QString direccion = {};
  };
  // A service that takes the connection and never answers: each attempt waits 10 s,
  // not the PAC calls' 120 s of the settings.
  QTcpServer callado;
  ASSERT_TRUE(callado.listen(QHostAddress::LocalHost));
  const QString direccionCallada = QStringLiteral("http://127.0.0.1:%1").arg(callado.serverPort());
  e.sesion.instalacion->FijaValor("PacSegundosEspera", "120");
  auto sinRespuesta = [](const QString& direccion) {
    return "El servicio de consulta de estatus del SAT no respondió en 3 intentos (hasta 30 segundos en total; " +
           direccion + "/ConsultaCFDIService.svc?wsdl). El estatus del documento A5 no ha cambiado.";
  };
  const Caso casos[] = {
      {"cancelado", "Cancelado", "", "201", "Cancelada",
       "Comprobante: " + kUuidA5 + "\r\nEstado: Cancelado.\r\nInformación del comprobante: Cancelable sin aceptación.",
       Icono::Informacion},
      // "Vigente" without a request status: the SAT does not reflect the request
      // yet; it stays in process until the SAT says cancelled or refused.
      {"vigente", "Vigente", "", "211", "En Proceso De Cancelación",
       "Comprobante: " + kUuidA5 + "\r\nEstado: Vigente.\r\nInformación del comprobante: Cancelable sin aceptación.",
       Icono::Informacion},
      {"rechazada", "Vigente", "Solicitud rechazada", "", "Timbrada",
       "Comprobante: " + kUuidA5 + "\r\nEstado: Vigente.\r\nEstado de cancelación: Solicitud rechazada.\r\n"
       "Información del comprobante: Cancelable sin aceptación.",
       Icono::Informacion},
      {"sigue en proceso", "Vigente", "En proceso", "211", "En Proceso De Cancelación",
       "Comprobante: " + kUuidA5 + "\r\nEstado: Vigente.\r\nEstado de cancelación: En proceso.\r\n"
       "Información del comprobante: Cancelable sin aceptación.",
       Icono::Informacion},
      {"sin respuesta", nullptr, "", "211", "En Proceso De Cancelación", sinRespuesta("http://127.0.0.1:1"),
       Icono::Exclamacion, "http://127.0.0.1:1"},
      {"acepta la conexión y calla", nullptr, "", "211", "En Proceso De Cancelación", sinRespuesta(direccionCallada),
       Icono::Exclamacion, direccionCallada},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    e.con().Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '211' WHERE SERIE = 'A' AND FOLIO = 5");
    e.con().Ejecuta("UPDATE FACTURAS SET CANCELADA = 0 WHERE SERIE = 'A' AND FOLIO = 5");
    e.sesion.instalacion->FijaValor("ConsultaCFDISATDireccion", c.estado ? sat.servidor.Url() : c.direccion);
    sat.estado = c.estado ? c.estado : "";
    sat.estatus = c.estatus;
    e.mensajes.Responde({false});  // no status sweep at load
    frmCancelacionV20 f(e.sesion);
    f.Form_Load();
    f.show();
    f.cmbDocumento->setCurrentIndex(f.cmbDocumento->findText("Factura"));
    f.cmbDocumento_Click();
    f.cmdbuscar->click();
    ASSERT_EQ(f.GridDocumentos->item(Fila(f, "A5"), 5)->text(), QString::fromUtf8("En Proceso De Cancelación"));
    const size_t consultas = sat.Consultas();
    e.mensajes.mensajes.clear();
    e.mensajes.Responde({true});  // ask SAT again
    QElapsedTimer reloj;
    reloj.start();
    f.GridDocumentos_DblClick(Fila(f, "A5"));
    // Three attempts of 10 s, not of the PAC calls' 120 s (a loaded machine is given room).
    EXPECT_LT(reloj.elapsed(), 100000);
    EXPECT_TRUE(e.mensajes.preguntas.back().texto.startsWith(
        QString::fromUtf8("El Documento se encuentra en Proceso de Cancelación. ¿Desea Consultar el Nuevo Status")));
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << e.mensajes.Textos().join(" | ").toStdString();
    EXPECT_EQ(e.mensajes.mensajes[0].texto, c.mensaje);
    EXPECT_EQ(e.mensajes.mensajes[0].icono, c.icono);
    EXPECT_EQ(Codigo(), c.codigo);
    EXPECT_EQ(f.GridDocumentos->item(Fila(f, "A5"), 5)->text(), QString::fromUtf8(c.muestra));
    if (c.estado) {
      // SAT answered for A5 itself.
      ASSERT_EQ(sat.Consultas(), consultas + 1);
      ASSERT_TRUE(sat.leidas.back());
      EXPECT_EQ(sat.leidas.back()->id, kUuidA5);
    }
  }
}

}  // namespace
