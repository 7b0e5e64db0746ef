#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>

#include "EntornoDocumentos.h"
#include "cfdi/PacFalso.h"
#include "documents/forms/frmDocumentos.h"
#include "pac/DfactureFalso.h"
#include "pac/SatFalso.h"
#include "pac/forms/frmCancelacionMotivoV20.h"
#include "platform/db/Conexion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "schema/PasosArranque.h"
#include "shell/RegistroModulos.h"
#include "shell/forms/MIDYOQ.h"

namespace {

// Dfacture's cancellation service on 127.0.0.1, taking requests as the service
// does: CancelarCFDI answers the scripted code, AcuseCancelacion the
// acknowledgement.
struct DfactureCancelacion {
  DfactureCancelacion() {
    servidor.servidor.Post("/WSTimbradoSOAP.svc", [this](const httplib::Request& req, httplib::Response& res) {
      SolicitudDfacture solicitud;
      if (!AtiendeContratoDfacture(req, res, &solicitud)) return;
      const bool acuse = solicitud.Es(ContratoDfacture::Op::AcuseCancelacion);
      const QString miembros = acuse ? "<a:acuse>" + QString::fromLatin1(kAcuse.toUtf8().toBase64()) + "</a:acuse>"
                                     : "<a:codigo>" + codigo + "</a:codigo><a:mensaje>" + mensaje + "</a:mensaje>";
      res.set_content(RespuestaContratoDfacture(*solicitud.operacion, miembros), "text/xml");
    });
    servidor.Inicia();
  }
  static inline const QString kAcuse = "<Acuse><Folios><UUID>U</UUID><EstatusUUID>201</EstatusUUID></Folios></Acuse>";
  QString codigo;
  QString mensaje = "ok";
  ServidorHttpPrueba servidor;
};

class CancelacionDesdeNavegador : public ::testing::Test {
protected:
  void SetUp() override {
    SiembraDocumentos(e);
    e.con().Ejecuta("UPDATE USUARIOS SET p_todo = 1 WHERE LOGIN = ?", {e.sesion.sUsuario});
    PacFalso::FijaRotacion(e.sesion, {"DFACTURE"});
    Fila(e.con(), "PACS", {{"PAC", "DFACTURE"}, {"URLSOAPCAN", "http://tempuri.org/IWSTimbradoSOAP/CancelarCFDI"},
                           {"URLPOSTCAN", dfacture.servidor.Url("/WSTimbradoSOAP.svc")}});
    const std::pair<const char*, QString> ajustes[] = {
        {"DfactureDireccion", dfacture.servidor.Url()}, {"DfactureEspacio", "http://tempuri.org/"},
        {"DfactureUsuario", "usuario"},                 {"DfacturePassword", "clave"},
        {"ConsultaCFDISATDireccion", sat.servidor.Url()}, {"PacSegundosEspera", "5"}};
    for (const auto& [nombre, valor] : ajustes) e.sesion.instalacion->FijaValor(nombre, valor);
  }
  // Lists the invoices of branch 1 and selects A1.
  void SeleccionaA1(frmDocumentos& f) {
    f.cmbDocumento->setCurrentIndex(f.cmbDocumento->findText("Facturas"));
    f.cmbDocumento_Click();
    f.cmbSucursal->setCurrentIndex(f.cmbSucursal->findText("1"));
    f.cmbSucursal_Click();
    f.cmdbuscar->click();
    for (int r = 0; r < FilasLista(f.GridDocumentos); ++r)
      if (CeldaLista(f.GridDocumentos, r, kColSerie) == "A" && CeldaLista(f.GridDocumentos, r, kColFolio) == "1")
        f.GridDocumentos->selectRow(r);
  }
  QString StatusA1(frmDocumentos& f) {
    for (int r = 0; r < FilasLista(f.GridDocumentos); ++r)
      if (CeldaLista(f.GridDocumentos, r, kColSerie) == "A" && CeldaLista(f.GridDocumentos, r, kColFolio) == "1")
        return CeldaLista(f.GridDocumentos, r, kColStatus);
    return "(sin fila)";
  }
  // The reason form of A1, opened from the browser's "Cancelar Documento".
  frmCancelacionMotivoV20* AbreMotivoA1(frmDocumentos& f) {
    SeleccionaA1(f);
    f.Ejecuta(ComandoDocumento::Cancelar);
    return f.findChild<frmCancelacionMotivoV20*>();
  }
  QString Solicitud(const char* columna) {
    return e.con().Escalar(QString("SELECT %1 FROM CANCELACION WHERE SERIE = 'A' AND FOLIO = 1").arg(columna)).toString();
  }
  void Captura(QWidget& w, const QString& nombre) {
    const QString png = CarpetaTemporal() + u'/' + nombre;
    w.grab().save(png);
    GuardaArtefacto(png, nombre);
  }

  EntornoCfdi e;
  DfactureCancelacion dfacture;
  SatFalso sat;
};

TEST_F(CancelacionDesdeNavegador, MotivoSustitutoEnProcesoYCancelada) {
  e.mensajes.Responde({false});  // no status sweep at load
  frmDocumentos f(e.sesion);
  f.show();
  auto* motivo = AbreMotivoA1(f);
  ASSERT_TRUE(motivo);
  EXPECT_EQ(motivo->txtUUID->text(), kUuidA1);
  EXPECT_EQ(motivo->cmdEnviarCancelacion->text(), QString::fromUtf8("&Enviar a Cancelar Documento"));
  // Reason 01: the substitute is found by series and folio among documents never
  // sent to cancellation.
  motivo->cmbMotivoCancelacion->setCurrentIndex(0);
  motivo->cmbMotivoCancelacion_Click();
  EXPECT_TRUE(motivo->txtUUIDSustituye->isEnabled());
  motivo->txtSerieBuscar->setText("A");
  motivo->TDBNFolioBuscar->setValue(8);
  motivo->cmdbuscar->click();
  EXPECT_EQ(motivo->txtUUIDSustituye->text(), "11111111-2222-4333-8444-555555555508");
  Captura(*motivo, "frmCancelacionMotivoV20.png");
  // Dfacture leaves it pending the receiver's answer; SAT agrees.
  dfacture.codigo = "211";
  sat.estatus = "En proceso";
  e.mensajes.mensajes.clear();
  motivo->cmdEnviarCancelacion->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Pending is not a failure: the form says so in one box, with the PAC's code
  // and text and the adapter's notice of it.
  EXPECT_EQ(e.mensajes.Textos(),
            (QStringList{QString::fromUtf8("La solicitud de cancelación fue enviada y espera la respuesta del "
                                           "receptor: el documento queda En Proceso de Cancelación hasta que el "
                                           "receptor la acepte o venza su plazo (entonces queda cancelado) o la "
                                           "rechace. Consulte su \"Estatus SAT\" más tarde.\r\nPAC DFACTURE (") +
                         dfacture.servidor.Url("/WSTimbradoSOAP.svc") +
                         "): Código 211: ok\r\nComprobante enviado a Cancelar, Pendiente de respuesta."}))
      << e.mensajes.Textos().join(" | ").toStdString();
  EXPECT_EQ(e.mensajes.mensajes.back().icono, Icono::Informacion);
  EXPECT_EQ(StatusA1(f), QString::fromUtf8("En Proceso De Cancelación"));
  EXPECT_EQ(Solicitud("QUE") + Solicitud("MOTIVO") + Solicitud("PARTIDA"), "A011");
  EXPECT_EQ(Solicitud("UUIDSUSTITUYE"), "11111111-2222-4333-8444-555555555508");
  EXPECT_EQ(Solicitud("QUIEN") + Solicitud("DONDE") + Solicitud("SUCURSAL"), "ADMINPRUEBAS1");
  EXPECT_EQ(sat.expresiones.back(), "?re=EKU9003173C9&rr=CNO010101AA1&tt=1160.00&id=" + kUuidA1);

  // In process: the browser asks whether to query the SAT; "No" sends nothing
  // again and opens no form.
  SeleccionaA1(f);
  e.mensajes.Responde({false, true});
  e.mensajes.mensajes.clear();
  const size_t consultas = sat.expresiones.size();
  f.Ejecuta(ComandoDocumento::Cancelar);
  EXPECT_EQ(e.mensajes.preguntas.back().texto.left(55),
            QString::fromUtf8("El Documento se encuentra en Proceso de Cancelación. ¿D"));
  EXPECT_EQ(f.findChild<frmCancelacionMotivoV20*>(), nullptr);
  EXPECT_EQ(sat.expresiones.size(), consultas);
  EXPECT_EQ(Solicitud("QUE"), "A");
  // "Sí": the SAT now reports it cancelled, and so does the list.
  sat.estado = "Cancelado";
  sat.estatus = "";
  e.mensajes.Responde({true});
  e.mensajes.mensajes.clear();
  f.Ejecuta(ComandoDocumento::Cancelar);
  EXPECT_EQ(sat.expresiones.size(), consultas + 1);
  EXPECT_EQ(StatusA1(f), "Cancelada");
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM CANCELACION").toInt(), 1);
  e.GuardaBaseDatos("cancelacion.db");
}

// Reason 01 from the browser: the button reads as what it does before and after
// a request. The PAC takes the first (stored 211 with its acknowledgement, in
// process); a second request for the same document that the PAC refuses (205)
// is told in one box and leaves the document in process with its code and
// acknowledgement as they were.
TEST_F(CancelacionDesdeNavegador, SegundaSolicitudRechazadaNoPierdeLaPrimera) {
  e.mensajes.Responde({false});  // no status sweep at load
  frmDocumentos f(e.sesion);
  f.show();
  auto* motivo = AbreMotivoA1(f);
  ASSERT_TRUE(motivo);
  const QString enviar = QString::fromUtf8("&Enviar a Cancelar Documento");
  EXPECT_EQ(motivo->cmdEnviarCancelacion->text(), enviar);
  motivo->cmbMotivoCancelacion->setCurrentIndex(0);
  motivo->cmbMotivoCancelacion_Click();
  motivo->txtSerieBuscar->setText("A");
  motivo->TDBNFolioBuscar->setValue(8);
  motivo->cmdbuscar->click();
  EXPECT_EQ(motivo->cmdEnviarCancelacion->text(), enviar);
  dfacture.codigo = "201";
  sat.estatus = "En proceso";
  motivo->cmdEnviarCancelacion->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const QString enProceso = QString::fromUtf8("En Proceso De Cancelación");
  ASSERT_EQ(StatusA1(f), enProceso) << e.mensajes.Textos().join(" | ").toStdString();
  auto dato = [&](const char* sql) { return e.con().Escalar(QString::fromLatin1(sql)).toString(); };
  const char* const kCodigo = "SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1";
  const char* const kAcuse = "SELECT ACUSECANCELACION FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1";
  ASSERT_EQ(dato(kCodigo), "211");
  const QString acuse = dato(kAcuse);
  ASSERT_EQ(acuse, DfactureCancelacion::kAcuse);

  // The reason form of the same document again, as the browser opens it: the
  // earlier reason and substitute, under the same caption.
  AbreCancelacionMotivo(e.sesion, {"1", "A", 1, 1160, kUuidA1, "FACTURAS", "CNO010101AA1"}, &f, [&] { f.cmdbuscar->click(); });
  motivo = f.findChild<frmCancelacionMotivoV20*>();
  ASSERT_TRUE(motivo);
  EXPECT_EQ(motivo->cmdEnviarCancelacion->text(), enviar);
  EXPECT_EQ(motivo->cmbMotivoCancelacion->currentIndex(), 0);
  EXPECT_EQ(motivo->txtUUIDSustituye->text(), "11111111-2222-4333-8444-555555555508");
  Captura(*motivo, "frmCancelacionMotivoV20-segunda.png");
  dfacture.codigo = "205";
  dfacture.mensaje = "UUID No existe";
  e.mensajes.mensajes.clear();
  motivo->cmdEnviarCancelacion->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(e.mensajes.Textos(),
            QStringList{QString::fromUtf8("No se pudo Cancelar el Documento: el documento no se canceló y sigue como "
                                          "estaba.\r\nPAC DFACTURE (") +
                        dfacture.servidor.Url("/WSTimbradoSOAP.svc") + "): Código 205: UUID No existe"});
  EXPECT_EQ(dato(kCodigo), "211");
  EXPECT_EQ(dato(kAcuse), acuse);
  EXPECT_EQ(StatusA1(f), enProceso);
  EXPECT_EQ(Solicitud("QUE") + Solicitud("MOTIVO") + Solicitud("PARTIDA"), "C011");
  e.GuardaBaseDatos("segunda-solicitud-rechazada.db");
}

// Dfacture refuses the cancellation (code 305, a revoked certificate): one
// message, which says the document stays as it was and gives the PAC's code and
// text; the document stays stamped.
TEST_F(CancelacionDesdeNavegador, RechazoDelPacEnUnSoloMensaje) {
  e.mensajes.Responde({false});  // no status sweep at load
  frmDocumentos f(e.sesion);
  f.show();
  auto* motivo = AbreMotivoA1(f);
  ASSERT_TRUE(motivo);
  motivo->cmbMotivoCancelacion->setCurrentIndex(1);
  motivo->cmbMotivoCancelacion_Click();
  dfacture.codigo = "305";
  dfacture.mensaje = "El certificado del emisor está revocado o caducó";
  e.mensajes.mensajes.clear();
  motivo->cmdEnviarCancelacion->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(e.mensajes.Textos(),
            QStringList{QString::fromUtf8("No se pudo Cancelar el Documento: el documento no se canceló y sigue como "
                                          "estaba.\r\nPAC DFACTURE (") +
                        dfacture.servidor.Url("/WSTimbradoSOAP.svc") +
                        QString::fromUtf8("): Código 305: El certificado del emisor está revocado o caducó")});
  EXPECT_EQ(StatusA1(f), "Timbrada");
}

// Inside the main window, the reason form opens in front of the documents
// window: a dialog of that window, modal to it and active, over it and on the
// screen.
TEST_F(CancelacionDesdeNavegador, MotivoAlFrenteDeLaVentanaDeDocumentos) {
  e.mensajes.Responde({false});
  RegistroModulos registro;
  MIDYOQ principal(e.sesion, registro);
  principal.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  principal.show();
  auto* f = new frmDocumentos(e.sesion);
  principal.MuestraHija(f, true);
  QApplication::processEvents();
  SeleccionaA1(*f);
  f->Ejecuta(ComandoDocumento::Cancelar);
  QApplication::processEvents();
  auto* motivo = f->findChild<frmCancelacionMotivoV20*>();
  ASSERT_TRUE(motivo);
  EXPECT_EQ(motivo->parentWidget(), f);
  EXPECT_TRUE(motivo->isWindow());
  EXPECT_TRUE(motivo->isVisible());
  EXPECT_NE(motivo->windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::activeModalWidget(), motivo);
  EXPECT_EQ(QApplication::activeWindow(), motivo);
  const QRect documentos(f->mapToGlobal(QPoint(0, 0)), f->size());
  EXPECT_TRUE(documentos.contains(motivo->geometry().center()));
  EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(motivo->frameGeometry()));
  const QString png = CarpetaTemporal() + QStringLiteral("/MotivoSobreDocumentos.png");
  QGuiApplication::primaryScreen()->grabWindow(0).save(png);
  GuardaArtefacto(png, QStringLiteral("MotivoSobreDocumentos.png"));
  motivo->close();
}

TEST_F(CancelacionDesdeNavegador, ValidacionesDelMotivo) {
  e.mensajes.Responde({false});
  frmDocumentos f(e.sesion);
  SeleccionaA1(f);
  f.Ejecuta(ComandoDocumento::Cancelar);
  auto* motivo = f.findChild<frmCancelacionMotivoV20*>();
  ASSERT_TRUE(motivo);
  struct Caso {
    int motivo;  // -1: none
    const char* sustituye;
    const char* mensaje;
  };
  const Caso casos[] = {
      {-1, "", "Seleccione un Tipo de Motivo para realizar la Cancelación."},
      {0, "", "Debe Ingresar un Folio Fiscal que va a Sustituir el Documento que Cancelara."},
      {0, "no-es-uuid", "El Folio Fiscal que está ingresando no cuenta con el patrón recomendado por el SAT."},
  };
  for (const Caso& c : casos) {
    motivo->cmbMotivoCancelacion->setCurrentIndex(c.motivo);
    motivo->cmbMotivoCancelacion_Click();
    motivo->txtUUIDSustituye->setText(c.sustituye);
    e.mensajes.mensajes.clear();
    motivo->cmdEnviarCancelacion->click();
    EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8(c.mensaje)}) << c.mensaje;
  }
  // A substitute already in cancellation is not offered; reason 02 clears the search.
  motivo->cmbMotivoCancelacion->setCurrentIndex(0);
  motivo->cmbMotivoCancelacion_Click();
  motivo->txtSerieBuscar->setText("A");
  motivo->TDBNFolioBuscar->setValue(5);
  e.mensajes.mensajes.clear();
  motivo->cmdbuscar->click();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8(
                                     "Es posible que el Documento no Exista o que sea un Documento en Proceso de "
                                     "Cancelación.")});
  motivo->cmbMotivoCancelacion->setCurrentIndex(1);
  motivo->cmbMotivoCancelacion_Click();
  EXPECT_FALSE(motivo->frameBuscador->isEnabled());
  EXPECT_EQ(motivo->txtSerieBuscar->text() + QString::number(motivo->TDBNFolioBuscar->value()), "0");
  EXPECT_TRUE(motivo->TDBFolio->isReadOnly());
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM CANCELACION").toInt(), 0);
}

}  // namespace
