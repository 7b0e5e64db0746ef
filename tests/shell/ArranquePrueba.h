#pragma once
// Shared by the shell's start-up tests: a fake sign-up service on 127.0.0.1 and an
// installation with empty settings whose databases live in a scratch folder (SQLite)
// or on the test server under names of their own (PostgreSQL).
#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <QDir>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

#include "common/Pruebas.h"
#include "platform/ServidorHttpPrueba.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/AlmacenUsuario.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "schema/Contrasenas.h"
#include "schema/CreaBaseDatos.h"
#include "shell/AltaAteb.h"
#include "shell/ConexionSesion.h"

inline const char* kRazonRevendedor = "COMERCIALIZADORA PRUEBA SA DE CV";

inline std::string FallaSoap(const std::string& texto) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>" + texto +
         "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
}

inline const std::string kClienteCreado =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<soap:Body><ClienteAdd2Response xmlns=\"http://admin.pac.prueba/ws/\"><ClienteAdd2Result><TimbradoUsr>U123</TimbradoUsr>"
    "</ClienteAdd2Result></ClienteAdd2Response></soap:Body></soap:Envelope>";

// The PAC's administration service, answering what the test sets.
struct ServicioAlta {
  ServidorHttpPrueba http;
  int status = 200;
  std::string respuesta = kClienteCreado;
  int demora = 0;
  int llamadas = 0;
  std::string cuerpo, accion, tipo;
  ServicioAlta() {
    http.servidor.Post("/ws/AppAdmin.asmx", [this](const httplib::Request& req, httplib::Response& res) {
      ++llamadas;
      cuerpo = req.body;
      accion = req.get_header_value("SOAPAction");
      tipo = req.get_header_value("Content-Type");
      if (demora) QThread::msleep(demora);
      res.status = status;
      res.set_content(respuesta, "text/xml; charset=utf-8");
    });
    http.Inicia();
  }
  CuentaAltaAteb Cuenta() const {
    return {"REVENDEDOR", "secreto", kRazonRevendedor, http.Url("/ws/AppAdmin.asmx"), "http://admin.pac.prueba/ws/"};
  }
};

// A new installation: empty per-user store, installation settings pointing at the
// fake service, a session with recorded messages.
struct InstalacionPrueba {
  QTemporaryDir carpeta;
  ConfiguracionInstalacion instalacion{carpeta.filePath(QStringLiteral("instalacion.ini"))};
  AlmacenUsuario almacen{carpeta.filePath(QStringLiteral("usuario")), QStringLiteral("Tq7#YoQx")};
  MensajesGrabados mensajes;
  Sesion sesion;
  QString baseDatos;  // the database the first-run form is given
  QStringList basesCreadas;

  // With `servicio` the installation names the fake sign-up service; without it,
  // the installation settings are the defaults of a new installation.
  explicit InstalacionPrueba(const ServicioAlta* servicio) {
    if (servicio) {
      const CuentaAltaAteb c = servicio->Cuenta();
      instalacion.FijaValor(QStringLiteral("AtebUsuario"), c.usuario);
      instalacion.FijaValor(QStringLiteral("AtebPassword"), c.password);
      instalacion.FijaValor(QStringLiteral("AtebRazonSocial"), c.razonSocial);
      instalacion.FijaValor(QStringLiteral("AtebServicioAdmin"), c.direccion);
      instalacion.FijaValor(QStringLiteral("AtebNamespaceAdmin"), c.espacioNombres);
    }
    sesion.mensajes = &mensajes;
    sesion.instalacion = &instalacion;
    sesion.almacen = &almacen;
    sesion.sCarpetaDatos = carpeta.filePath(QStringLiteral("datos"));
    baseDatos = BaseDatosPrueba::EsPostgreSQL() ? NombreUnico(QStringLiteral("KESTRALIM_")) : kBaseDatosPredeterminada;
    basesCreadas << baseDatos;
  }
  explicit InstalacionPrueba(const ServicioAlta& servicio) : InstalacionPrueba(&servicio) {}
  ~InstalacionPrueba() {
    if (!BaseDatosPrueba::EsPostgreSQL()) return;
    if (auto admin = Conexion::Abre(Servidor(QStringLiteral("postgres")))) {
      for (const QString& b : basesCreadas) {
        try {
          admin->Ejecuta(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(b));
        } catch (const ErrorBD&) {
        }
      }
    }
  }
  static QString NombreUnico(const QString& prefijo) {
    return prefijo + QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
  }
  // What the user types in the connection fields: nothing for the embedded
  // database, the test server's host and login for PostgreSQL.
  ValoresConexion Conexion() const {
    if (!BaseDatosPrueba::EsPostgreSQL()) return {QString(), QString(), QString(), baseDatos};
    const QString host = qEnvironmentVariable("TRAMELOX_PG_HOST", QStringLiteral("127.0.0.1"));
    const QString puerto = qEnvironmentVariable("TRAMELOX_PG_PORT", QStringLiteral("5432"));
    return {host + QLatin1Char(':') + puerto, qEnvironmentVariable("TRAMELOX_PG_USER", QStringLiteral("postgres")),
            qEnvironmentVariable("TRAMELOX_PG_PASSWORD"), baseDatos};
  }
  ParametrosConexion Servidor(const QString& base) const {
    ValoresConexion v = Conexion();
    v.baseDatos = base;
    return *ParametrosDe(v, sesion.sCarpetaDatos);
  }
};

// Copies the administrator's row as another user with the given flags.
inline void AgregaUsuario(Conexion& con, const QString& login, int activo, const QMap<QString, int>& banderas) {
  Registros r = con.Consulta(QStringLiteral("SELECT * FROM USUARIOS"));
  ASSERT_TRUE(r.Siguiente());
  QStringList columnas;
  QVariantList valores;
  for (int i = 0; i < r.Columnas(); ++i) {
    const QString c = r.NombreColumna(i);
    const QString n = c.toLower();
    if (n == QLatin1String("id")) continue;
    columnas << c;
    if (n == QLatin1String("login")) valores << login;
    else if (n == QLatin1String("loginclave")) valores << ClaveLogin(login);
    else if (n == QLatin1String("nombre")) valores << QStringLiteral("Usuario ") + login;
    else if (n == QLatin1String("activado") || n == QLatin1String("activo")) valores << activo;
    else if (n.startsWith(QLatin1String("p_"))) valores << banderas.value(n, 0);
    else valores << r.Valor(i);
  }
  con.Inserta(QStringLiteral("USUARIOS"), columnas, valores);
}


// A session over a fresh test database with recorded messages; CreaEsquema()
// gives it the tables of a new installation.
class SesionSobreBase : public ::testing::Test {
protected:
  std::unique_ptr<BaseDatosPrueba> base = std::make_unique<BaseDatosPrueba>();
  std::unique_ptr<Conexion> con = base->Abre();
  MensajesGrabados mensajes;
  Sesion sesion;
  SesionSobreBase() {
    sesion.oConexion = con.get();
    sesion.mensajes = &mensajes;
  }
  // The session moves to a copy of the new installation's database, whose schema
  // is built once per test program.
  void CreaEsquema() {
    con.reset();
    base = std::make_unique<BaseDatosPrueba>(QStringLiteral("esquema"), [](Conexion& c) {
      CreaEsquemaCompleto(c, QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    });
    con = base->Abre();
    sesion.oConexion = con.get();
  }
};

// Runs `accion` on the first modal dialog that opens while `bloque` runs.
template <typename Accion, typename Bloque>
bool ConDialogoModal(Accion accion, Bloque bloque) {
  bool visto = false;
  QTimer vigia;
  vigia.setInterval(20);
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    if (QWidget* w = QApplication::activeModalWidget(); w && !visto) {
      visto = true;
      vigia.stop();
      accion(w);
    }
  });
  vigia.start();
  bloque();
  return visto;
}

// Leaves a screenshot of the widget in the test's artefact folder.
inline void GuardaCaptura(QWidget& w, const QString& nombre) {
  const QString archivo = QDir(CarpetaTemporal()).filePath(nombre);
  w.grab().save(archivo);
  GuardaArtefacto(archivo, nombre);
}
