#pragma once
#include <QList>
#include <QPair>
#include <QString>

struct Sesion;

// What the about box's system information shows: program, platform, database and
// folders, as label and value.
QList<QPair<QString, QString>> InformacionSistema(const Sesion& s);

// Reads one value of a settings file (an INI file as QSettings writes it):
// `seccion` may be empty for the top level. True when the value was there; a
// number is given in decimal. On failure the output is emptied.
bool GetKeyValue(const QString& archivo, const QString& seccion, const QString& nombre, QString* valor);
