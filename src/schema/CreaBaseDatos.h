#pragma once
#include <QString>

#include "platform/db/Conexion.h"

struct Sesion;

// Names of the installation settings that hold the seeded administrator.
inline const QString kAjusteAdministradorLogin = QStringLiteral("AdministradorLogin");
inline const QString kAjusteAdministradorPassword = QStringLiteral("AdministradorPassword");

struct ResultadoCreaBaseDatos {
  bool conexionMaster = false;  // the server (or the data folder) could be reached
  bool creada = false;          // the database was created by this call
  QString error;                // why the creation failed; empty when it did not
};

// The embedded database file of a data folder: <carpeta>/<nombre>.db.
QString ArchivoBaseDatosLocal(const QString& carpetaDatos, const QString& nombre = QStringLiteral("KESTRALIM"));

// The workstation's name as the session keeps it (sNombrePC).
QString NombreEquipo();

// Creates the program's database when it is missing: on SQLite the file
// p.archivo, on PostgreSQL the database p.baseDatos of the server (reached
// through its "postgres" database with p's login). The new database gets every
// declared table, the seeded country and taxpayer-type catalogs and the seeded
// administrator (login and password from the installation settings). The
// creation is all or nothing: a failure leaves no database behind, so the next
// start creates it again. An existing database is never dropped or changed.
// Sets sesion.sNombrePC and sesion.bConexionMaster.
ResultadoCreaBaseDatos CreaBaseDatos(Sesion& sesion, const ParametrosConexion& p);

// Creates every declared table and fills the seeds and the administrator on an
// empty database (used by CreaBaseDatos). Throws ErrorBD.
void CreaEsquemaCompleto(Conexion& con, const QString& loginAdministrador, const QString& passwordAdministrador);

// Adds the administrator (all rights, active) unless a user already has its
// login (letter case ignored). True when a row was added. Throws ErrorBD.
bool InsertaAdministrador(Conexion& con, const QString& login, const QString& password);
