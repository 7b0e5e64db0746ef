#pragma once
#include <QString>

class Conexion;
class ConfiguracionInstalacion;

// The installation key that encrypts the secrets kept in a shared database is the
// same on every workstation of the installation. The database keeps a test value
// encrypted with it, so that a workstation whose key is another one is found out
// at sign-in instead of reading every secret as empty.
enum class EstadoLlaveInstalacion {
  Nueva,     // the database had no test value: this workstation's key is now the installation's
  Coincide,  // this workstation holds the installation's key
  Ajena,     // this workstation's key is another one: it must be given the installation's key
};

// Compares this workstation's key with the database's test value (writing one
// when there is none). Throws ErrorBD.
EstadoLlaveInstalacion RevisaLlaveInstalacion(Conexion& con, ConfiguracionInstalacion& instalacion);

// The key as an administrator hands it to another workstation (base64 text, as
// the key file holds it).
QString ExportaLlaveInstalacion(ConfiguracionInstalacion& instalacion);

// Takes `exportada` (the exported text, or the path of the exported key file) as
// this workstation's key when it opens the database's test value; false, and the
// key left as it was, otherwise. Throws ErrorBD.
bool AdoptaLlaveInstalacion(Conexion& con, ConfiguracionInstalacion& instalacion, const QString& exportada);

inline const QString kMsgLlaveInstalacionAjena = QStringLiteral(
    "Este equipo no tiene la llave de la instalación con la que se cifraron las contraseñas guardadas en la base de "
    "datos. Pida al administrador la llave exportada desde un equipo de la instalación (archivo "
    "TRAMELOX-instalacion.llave) y escríbala o indique la ruta de ese archivo.");
