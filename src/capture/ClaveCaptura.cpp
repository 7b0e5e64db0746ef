/*
 * Reserves a capture's temporary key through FoliosTemp and deletes scratch rows by that key. One
 * table list drives both deletions: Suelta removes the rows of a single held key, while
 * LimpiaSobrantes sweeps the rows whose key has no reservation. Toma must come before rows are
 * written, or a sweep would take them for leftovers.
 */
#include "capture/ClaveCaptura.h"

#include "capture/FoliosTemp.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"

namespace {

// The reservation name of the capture key in FOLIOS_TEMP.
const QString kReserva = QStringLiteral("CAPTURA");

// Statements; %1 is a table name from the fixed lists of this file.
const QString kBorraClave = QStringLiteral("DELETE FROM %1 WHERE QUIEN = ? AND FOLIO_TEMP = ?");
// NULL needs its own test because NULL NOT IN (...) is not true in SQL. The parameters are user,
// reservation name, user.
const QString kBorraSobrantes = QStringLiteral(
    "DELETE FROM %1 WHERE QUIEN = ? AND (FOLIO_TEMP IS NULL OR FOLIO_TEMP NOT IN "
    "(SELECT FOLIO_TEMP FROM FOLIOS_TEMP WHERE TABLA = ? AND QUIEN = ?))");

// Each scratch table with the reservation that holds its keys.
struct Reservada {
  const char* tabla;
  const QString& reserva;
};
const QString kReservaINE = QStringLiteral("TEMP_REGINE");
const Reservada kSobrantes[] = {
    {"TEMP_IMPLOCALES", kReserva},        {"TEMP_COMERCIOEXTERIOR", kReserva},    {"TEMP_CE_MERCANCIA", kReserva},
    {"TEMP_CE_DESCESPECIFICAS", kReserva}, {"TEMP_REGSPCONSTRUCCION", kReserva},  {"TEMP_REGIEDU", kReserva},
    {"TEMP_VEHICULOS_USADOS", kReserva},  {"TEMP_VEHICULOS_ADUANEROS", kReserva}, {"TEMP_REGINE", kReservaINE},
};

}  // namespace

namespace ClaveCaptura {

const QStringList& Tablas() {
  static const QStringList t = [] {
    QStringList r;
    // Compared by address: the eight entries bound to kReserva pass, TEMP_REGINE does not.
    for (const Reservada& s : kSobrantes)
      if (&s.reserva == &kReserva) r << QString::fromLatin1(s.tabla);
    return r;
  }();
  return t;
}

int Toma(Sesion& s) { return FoliosTemp::Reserva(*s.oConexion, s.sUsuario, kReserva); }

void Suelta(Sesion& s, int& clave) {
  if (clave == 0) return;
  Conexion& con = *s.oConexion;
  Transaccion t(con);
  for (const QString& tabla : Tablas())
    if (con.ExisteTabla(tabla)) con.Ejecuta(kBorraClave.arg(tabla), {s.sUsuario, clave});
  FoliosTemp::Libera(con, s.sUsuario, kReserva, clave);
  // The key is zeroed after this commit, so an error earlier leaves the caller holding it.
  t.Confirma();
  clave = 0;
}

void LimpiaSobrantes(Sesion& s) {
  Conexion& con = *s.oConexion;
  for (const Reservada& r : kSobrantes) {
    const QString tabla = QString::fromLatin1(r.tabla);
    if (!con.ExisteTabla(tabla) || !con.Columna(tabla, QStringLiteral("QUIEN")).existe) continue;
    con.Ejecuta(kBorraSobrantes.arg(tabla), {s.sUsuario, r.reserva, s.sUsuario});
  }
}

}  // namespace ClaveCaptura
