#pragma once
#include <QString>

// A PostgreSQL server on this machine (loopback address, "localhost", or a
// local socket folder) may be reached without TLS.
bool EsServidorLocal(const QString& servidor);

// libpq options of a connection to `servidor`: a time-out, and for a server on
// another machine TLS that verifies the server's certificate and host name
// against the CA file of the installation setting "PostgreSQLCertificadoCA"
// (empty: libpq's ~/.postgresql/root.crt).
QString OpcionesPostgreSQL(const QString& servidor);

// The message of a failed connection: for a remote server, says that the secure
// connection could not be made.
QString ErrorConexionPostgreSQL(const QString& servidor, const QString& error);
