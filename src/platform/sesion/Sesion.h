#pragma once
#include <QMap>
#include <QString>
#include <memory>

class Conexion;
class Mensajes;
class ConfiguracionInstalacion;
class AlmacenUsuario;
class EsperaPac;
class QWidget;
class AyudaContextual;

// The session values of one running program for one signed-in user. Passed by
// reference to every routine that needs them; tests build one per case.
struct Sesion {
  // Connection and its values.
  Conexion* oConexion = nullptr;
  QString sServidor;
  QString sUsuarioBD;
  QString sPasswordBD;
  QString sBaseDatos = QStringLiteral("KESTRALIM");
  QString sNombreBD = QStringLiteral("KESTRALIM");
  bool bConexionMaster = false;

  // Program, user and workstation.
  QString sNombreProyecto = QStringLiteral("TRAMELOX");
  QString sUsuario;
  QString sNombrePC;

  // Issuer (company record) and the taxpayer identity kept in the settings store.
  QString sRFCEmisor;
  QString sNombreEmisor;
  QString sContribuyente;
  QString sRFCContribuyente;
  QString sDireccionContribuyente;
  QString sColoniaContribuyente;
  QString sCiudadContribuyente;
  QString sDelegacionContribuyente;
  QString sEstadoContribuyente;
  QString sPaisContribuyente;
  QString sCPContribuyente;
  QString sCorreoContribuyente;

  // Permission flags loaded by CargaPermisos ("p_todo" and the p_ flags), by name
  // in lower case.
  QMap<QString, int> permisos;
  bool TienePermiso(const QString& bandera) const {
    return permisos.value(bandera.toLower()) == 1 || permisos.value(QStringLiteral("p_todo")) == 1;
  }

  // Shared state of the forms.
  // Receiver regime and CFDI use last chosen on the invoice form (kept while the
  // program runs; read by the regime and use filters).
  QString sClaveRegimenReceptor;
  QString sClaveUsoCFDI;
  QString sErrorInsercion;
  int iOpcionCaptura = 1;
  QString sRutaRegeneracion;
  // 1 when the user asked for the tax and customs detail of the lines in the PDF
  // ("Incluir detalle de impuestos en PDF"); read by the invoice printouts.
  int bDetalleImpuestosPDF = 0;

  // Stamping state of the document in hand (PAC adapters and dispatchers).
  QString sStatusHTTP;
  QString sErrorPAC;
  QString sErrorPACRet;
  bool bTimbrado = false;
  bool bTimbradoRet = false;
  QString sRutaAcuse;
  // The code of the refusal a PAC just answered to a cancellation request (the
  // SAT's, relayed, or the PAC's own); empty when the request was taken or no
  // answer came. The cancellation dispatcher reads it rather than the stored
  // code, so that a refusal (the SAT's 211 among them) never reads as the "211"
  // stored for a request in process.
  QString sCodigoRechazo;

  // Services of the session.
  Mensajes* mensajes = nullptr;
  ConfiguracionInstalacion* instalacion = nullptr;
  AlmacenUsuario* almacen = nullptr;
  // Runs a PAC post off the user-interface thread behind the wait window; null
  // runs it on the calling thread (tests, tools).
  EsperaPac* esperaPac = nullptr;
  // Folder of the installation's data (certificates, images, generated files).
  QString sCarpetaDatos;

  // The main window (MIDYOQ), parent of every form of the session.
  QWidget* oPrincipal = nullptr;
  // The context help of the capture forms (bAyudaActiva and its panel).
  AyudaContextual* ayuda = nullptr;
};
