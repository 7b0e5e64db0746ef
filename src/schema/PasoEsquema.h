#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"

struct Sesion;

// The working frame of one start-up upkeep step: it runs probes and statements
// on the session's connection, notes failures instead of stopping, shows the
// step's own messages at its checks, and tells at the end whether a failure was
// left unreported. Types of what it creates, adds or widens come from the table
// declarations.
class PasoEsquema {
public:
  explicit PasoEsquema(Sesion& sesion);

  bool Conectado() const { return con_ != nullptr; }
  Conexion& Con() { return *con_; }

  // Probes. A probe that cannot run counts as a failure and answers false.
  bool ExisteTabla(const QString& tabla);
  bool ExisteColumna(const QString& tabla, const QString& columna);
  InfoColumna Columna(const QString& tabla, const QString& columna);

  // Creates a declared table when it is missing; true when it was created here.
  bool CreaSiFalta(const QString& tabla);
  // Adds a declared column when the table exists and lacks it; true when added.
  bool AgregaSiFalta(const QString& tabla, const QString& columna);
  // Adds the column and, right after, sets it in every existing row.
  void AgregaYLlena(const QString& tabla, const QString& columna, const QVariant& valor);
  // Changes a column to its declared type when it is still narrower (or xml);
  // true when it was changed.
  bool AmpliaSiAngosta(const QString& tabla, const QString& columna);
  // Every declared column of an existing table: added when missing, widened when narrower.
  void CompletaTabla(const QString& tabla);
  // The declared unique keys of an existing table, created when missing.
  void CreaClavesUnicas(const QString& tabla);

  // Runs any other work; an ErrorBD counts as a failure. False on failure.
  bool Intenta(const std::function<void()>& trabajo);
  void Falla() { pendiente_ = true; }

  // A check: when something failed since the previous check, shows the message
  // (critical icon) and counts the failure as reported.
  void Revisa(const QString& texto, const QString& titulo);
  // The end of the step: true unless a failure was left unreported.
  bool Termina();

private:
  Sesion& sesion_;
  Conexion* con_;
  bool pendiente_ = false;
};

// True when a column of type `actual` cannot hold every value of `declarado`
// (shorter text, fewer integer digits or decimals, an xml column for text).
bool EsMasAngosta(const InfoColumna& actual, const TipoSql& declarado);
