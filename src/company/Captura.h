#pragma once
#include <QString>

class Mensajes;
struct ErrorBD;

// Result of a check: `control` names the box at fault (empty when none).
struct ResultadoCaptura {
  bool ok = true;
  QString control;
  static ResultadoCaptura Falla(const QString& control = {}) { return {false, control}; }
};


// "El campo <word> es requerido" under "YOQFAC (Validando  el campo <word>)",
// the word being the control's name less its three-letter prefix; returns the
// failed result naming the control.
ResultadoCaptura MuestraRequerido(Mensajes& mensajes, const QString& control);
// The company form's form of it: the same text under the application's title.
ResultadoCaptura MuestraCampoRequerido(Mensajes& mensajes, const QString& control);
// A statement the database refused: its text, and nothing written.
void MuestraErrorBD(Mensajes& mensajes, const ErrorBD& error);

// A series names a folder and files and fills a 10-character column: 1 to 10
// letters, digits or "-" (so no path separator, blank or "..").
bool EsNombreSerie(const QString& serie);
// Tells the user why `serie` is refused; returns the failed result naming the control.
ResultadoCaptura MuestraSerieInvalida(Mensajes& mensajes, const QString& serie, const QString& control);
