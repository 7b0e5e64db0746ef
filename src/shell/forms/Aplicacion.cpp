#include "shell/forms/Aplicacion.h"

#include <QGuiApplication>
#include <QScreen>
#include <QInputDialog>

#include "platform/mensajes/Mensajes.h"
#include "platform/settings/AlmacenUsuario.h"
#include "platform/ui/EntradasPersona.h"
#include "shell/BaseDanada.h"
#include "shell/ConexionSesion.h"
#include "shell/forms/MIDYOQ.h"
#include "shell/forms/UtileriasControles.h"
#include "shell/forms/VentanasAlFrente.h"
#include "shell/forms/frmAltaAteb.h"
#include "shell/forms/frmSplash.h"

Aplicacion::Aplicacion(Sesion& sesion, RegistroModulos registro) : sesion_(sesion), registro_(std::move(registro)) {
  // The seal certificates and keys are copied to and read from the data folder:
  // without one named, the user's own, never the folder the program was started in.
  if (sesion_.sCarpetaDatos.isEmpty()) sesion_.sCarpetaDatos = CarpetaDatosEmbebidos();
  // From the first window on (login, first run), a passing wheel changes no box.
  RuedaSoloConFoco();
  // The boxes' own words (a number or a date they cannot read) go to the session's sink.
  FechasComoSeTeclean(*this, sesion_.mensajes);
  TextoVisibleEnCajas();
  VentanasDeSuDueno();
  splash_ = std::make_unique<frmSplash>(sesion_, registro_);
  connect(splash_.get(), &frmSplash::sesionIniciada, this, &Aplicacion::IniciaSesion);
  connect(splash_.get(), &frmSplash::salir, this, &Aplicacion::terminar);
}

Aplicacion::~Aplicacion() {
  principal_.reset();
  conexion_.Cierra(sesion_);
}

bool Aplicacion::Inicia() {
  splash_->IniciarProyecto();
  const bool conectado = IniciaConexion();
  if (!conectado) return false;
  // The update check; its failures end the load without a message.
  const auto actualiza = registro_.pasos.find(QStringLiteral("VerificaActualizacion"));
  if (actualiza != registro_.pasos.end()) {
    try {
      actualiza->second(sesion_);
    } catch (...) {
    }
  }
  return true;
}

bool Aplicacion::IniciaConexion() {
  // A workstation joining a shared database is asked for the installation key.
  conexion_.pideLlave = [](const QString& motivo) {
    return QInputDialog::getText(nullptr, QStringLiteral("Llave de la instalación"), motivo);
  };
  const ValoresGuardados guardados = sesion_.almacen ? LeeValoresGuardados(*sesion_.almacen) : ValoresGuardados{};
  // Told before it is used: an empty password would fail without saying why.
  if (guardados.passwordIlegible)
    sesion_.mensajes->Muestra(kPasswordBDIlegible, QStringLiteral("Conectando a la Base de Datos"), Icono::Exclamacion);
  const IdentidadContribuyente& i = guardados.identidad;
  sesion_.sDireccionContribuyente = i.direccion;
  sesion_.sColoniaContribuyente = i.colonia;
  sesion_.sCiudadContribuyente = i.ciudad;
  sesion_.sDelegacionContribuyente = i.delegacion;
  sesion_.sEstadoContribuyente = i.estado;
  sesion_.sPaisContribuyente = i.pais;
  sesion_.sCPContribuyente = i.cp;
  sesion_.sCorreoContribuyente = i.correo;
  auto fijaConexion = [this](const ValoresConexion& c) {
    sesion_.sServidor = c.servidor;
    sesion_.sUsuarioBD = c.usuario;
    sesion_.sPasswordBD = c.password;
    sesion_.sBaseDatos = c.baseDatos.trimmed();
    sesion_.sNombreBD = sesion_.sBaseDatos;
  };
  // A damaged embedded database is named, and the first-run form is never
  // offered over it.
  const ValoresConexion usados =
      guardados.Vacios() ? ValoresConexion{{}, {}, {}, kBaseDatosPredeterminada} : guardados.conexion;
  if (RevisaBaseAlIniciar(sesion_, usados) == BaseAlIniciar::Danada) {
    conexion_.Cierra(sesion_);
    emit terminar();
    return false;
  }
  if (!guardados.Vacios()) {
    fijaConexion(guardados.conexion);
    sesion_.sContribuyente = i.nombre;
    sesion_.sRFCContribuyente = i.rfc;
    // The stored database is opened first: the creation (on PostgreSQL, through
    // the server's own database) runs only when that fails.
    if (conexion_.AbreConexion(sesion_, guardados.conexion)) {
      sesion_.sNombrePC = NombreEquipo();
      sesion_.bConexionMaster = true;
      return true;
    }
  }
  // The database creation runs on the stored connection, or on the defaults of a
  // first run; a database it made is then opened as the stored one.
  const ResultadoCreaBaseDatos creacion = CreaBaseDatosDe(sesion_, usados);
  sesion_.bConexionMaster = creacion.conexionMaster;
  if (!guardados.Vacios() && creacion.creada && conexion_.AbreConexion(sesion_, guardados.conexion)) return true;
  // The first-run form is built only when it is shown.
  frmAltaAteb alta(sesion_, registro_, conexion_);
  if (!creacion.conexionMaster) alta.MuestraSinConexion();
  alta.FijaValores(guardados);
  if (guardados.Vacios() && sesion_.bConexionMaster) alta.FijaDefaultsConexion();
  alta.exec();
  if (!alta.OKCFDi) {
    sesion_.mensajes->Muestra(kSinConexion, QStringLiteral("Conectando a la Base de Datos"), Icono::Critico);
    conexion_.Cierra(sesion_);
    emit terminar();
    return false;
  }
  const ValoresGuardados nuevos = alta.Valores();
  if (sesion_.almacen) GuardaValores(*sesion_.almacen, nuevos);
  fijaConexion(nuevos.conexion);
  sesion_.sContribuyente = nuevos.identidad.nombre;
  sesion_.sRFCContribuyente = nuevos.identidad.rfc;
  return true;
}

void Aplicacion::IniciaSesion() {
  IniciaConexion();
  principal_ = std::make_unique<MIDYOQ>(sesion_, registro_);
  connect(principal_.get(), &MIDYOQ::terminar, this, &Aplicacion::terminar);
  conexion_.AbreConexion(sesion_, {sesion_.sServidor, sesion_.sUsuarioBD, sesion_.sPasswordBD, sesion_.sBaseDatos});
  // Without a window manager (kiosk sessions) a maximise request is ignored:
  // the window takes the screen's free area itself.
  if (QScreen* pantalla = QGuiApplication::primaryScreen()) principal_->setGeometry(pantalla->availableGeometry());
  principal_->showMaximized();
  principal_->Carga();
}
