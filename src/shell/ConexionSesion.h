#pragma once
#include <functional>
#include <QString>
#include <memory>
#include <optional>

#include "platform/db/Conexion.h"
#include "schema/CreaBaseDatos.h"

struct Sesion;
class AlmacenUsuario;

// Connection values as the first-run form and the settings store hold them. An
// empty server is the embedded SQLite database in the user's data folder; a
// server ("host" or "host:port") is PostgreSQL with the typed login.
struct ValoresConexion {
  QString servidor, usuario, password, baseDatos;
};

// The taxpayer's identity kept in the settings store.
struct IdentidadContribuyente {
  QString nombre, rfc, direccion, colonia, ciudad, delegacion, estado, pais, cp, correo;
};

inline const QString kBaseDatosPredeterminada = QStringLiteral("KESTRALIM");

// ~/.local/share/TRAMELOX: the folder of the embedded databases.
QString CarpetaDatosEmbebidos();

// The connection parameters of the values; nullopt (and *error) for a database
// name that is not a plain name (letters, digits, _) or a bad port.
std::optional<ParametrosConexion> ParametrosDe(const ValoresConexion& v, const QString& carpetaDatos,
                                               QString* error = nullptr);

// The data folder of the session's embedded databases: sCarpetaDatos, or the
// user's own (CarpetaDatosEmbebidos).
QString CarpetaDatosDe(const Sesion& sesion);

// Creates the database of the values when its place lacks it (CreaBaseDatos);
// the embedded databases' folder is made on first use. conexionMaster false when
// the values name no valid database or the server (or folder) cannot be reached.
ResultadoCreaBaseDatos CreaBaseDatosDe(Sesion& sesion, const ValoresConexion& valores);

// The street with its house numbers, as the settings store keeps "sDireccion"
// and the company record its DIRECCION: "street Num. Ext. 12 Num. Int. 3",
// a blank between each marker and its number, the absent ones left out.
QString ComponeDireccion(const QString& calle, const QString& exterior, const QString& interior);

// The fourteen values of the settings store.
struct ValoresGuardados {
  ValoresConexion conexion;
  IdentidadContribuyente identidad;
  bool passwordIlegible = false;  // the stored database password did not decrypt
  bool Vacios() const { return conexion.baseDatos.trimmed().isEmpty(); }
};
ValoresGuardados LeeValoresGuardados(const AlmacenUsuario& almacen);
inline const QString kPasswordBDIlegible = QStringLiteral(
    "No se pudo descifrar la contraseña guardada de la base de datos: la llave de este usuario no es la que la cifró. "
    "Escríbala de nuevo en los datos de conexión.");
// Writes them in the store's order (the address already composed).
void GuardaValores(AlmacenUsuario& almacen, const ValoresGuardados& valores);

// The session's one connection. Opening replaces the previous one.
class ConexionSesion {
public:
  // Opens the connection, brings VARSIS in line with the session's taxpayer and
  // reads it into the session. False (and the connection closed) when the server
  // does not answer, the login is refused, the database is missing, or the
  // company record can be neither read nor created.
  // A workstation whose installation key is not the database's (a second
  // workstation joining a shared database) is asked for it through `pideLlave`
  // until it gives the right one or gives up (an empty answer): then the
  // connection is refused with kMsgLlaveInstalacionAjena.
  bool AbreConexion(Sesion& sesion, const ValoresConexion& valores, QString* error = nullptr);
  void Cierra(Sesion& sesion);
  Conexion* Actual() const { return conexion_.get(); }

  // Asks the user for the installation key (its exported text or file); empty to give up.
  std::function<QString(const QString& motivo)> pideLlave;

private:
  std::unique_ptr<Conexion> conexion_;
};

// Creates the company record from the session's taxpayer when VARSIS is empty, or
// copies the session's address into it when the record names the same taxpayer
// and RFC. Throws ErrorBD.
void SincronizaVarsis(Sesion& sesion);
