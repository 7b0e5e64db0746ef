#pragma once
#include <QString>
#include <QVariantList>

#include "platform/db/Conexion.h"

// A query whose rows are read through once, in order, before any other
// statement runs on the connection: PostgreSQL then sends them as they are
// read, so that a large result is never held whole (SQLite always steps through
// its rows). A failure of the server while they come throws ErrorBD from
// Siguiente instead of ending them early.
Registros ConsultaContinua(Conexion& con, const QString& sql, const QVariantList& parametros = {});
