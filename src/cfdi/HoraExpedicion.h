#pragma once
// The local time of a place of issue, as c_CodigoPostal describes each postal
// code's time zone: the SAT's documents write their dates in it.
#include <QDateTime>
#include <QString>
#include <optional>

#include "cfdi/reglas/CatalogosReglas.h"

class Conexion;

// When summer or winter time starts: a month, a day ("Primer domingo" ...
// "Último domingo") and an hour of the time in force until then.
struct CambioHorario {
  int mes = 0;
  int semana = 0;  // 1 to 4, or -1 for the last
  int minutos = 0;
  int diferencia = 0;  // seconds from UTC from then on
};

// A postal code's zone: its offset from UTC, and the summer time it keeps, if any.
struct HusoHorario {
  int diferencia = 0;  // seconds from UTC in winter (all year without summer time)
  std::optional<CambioHorario> verano, invierno;
};

// The zone of a row of c_CodigoPostal (its columns DIFERENCIAINVIERNO,
// MESVERANO ...); nullopt when the row has none or writes it otherwise.
std::optional<HusoHorario> HusoDeCodigoPostal(const FilaCatalogo& fila);

// The local time of the zone at `instante`, at its offset from UTC.
QDateTime HoraLocal(const HusoHorario& huso, const QDateTime& instante);

// The date a document issued at `codigoPostal` writes for `ahora` (a time of
// Conexion::Ahora, the installation's wall clock): its local time by the stored
// c_CodigoPostal, as the same kind of wall clock; `ahora` as given when the
// catalog lacks the code or its zone.
QDateTime HoraDeExpedicion(Conexion& con, const QString& codigoPostal, const QDateTime& ahora);
