#pragma once
#include <QString>

struct Sesion;

// The one form of the secrets kept in the shared database (key passwords of the
// series, mail and stamping passwords): encrypted with the installation key.
QString CifraSecreto(const Sesion& sesion, const QString& claro);
// The one reader of those secrets. A value that an earlier installation kept as
// bare base64 text (no encryption) still reads.
QString DescifraSecreto(const Sesion& sesion, const QString& guardado);
