#pragma once
#include <QString>
#include <QStringList>

// The columns that the parameters of an INSERT or UPDATE write to, so that a
// value too long for its column is refused naming the column and its limit.
struct CamposSentencia {
  QString tabla;         // upper case; empty when the statement writes no known column
  QStringList columnas;  // one per '?' of the statement; empty where it is not a plain value
};

// "INSERT INTO T (A, B) VALUES (?, ?)" and "UPDATE T SET A = ?, B = ? WHERE ...";
// parameters in other places (WHERE, expressions, sub-queries) map to nothing.
CamposSentencia AnalizaCamposSentencia(const QString& sql);

// Number of characters as the server counts them (code points, not UTF-16 units).
qsizetype CaracteresDe(const QString& valor);
