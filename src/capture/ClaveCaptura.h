#pragma once
#include <QString>
#include <QStringList>

struct Sesion;

// The capture key: one FOLIO_TEMP per document in capture, under which the
// complement scratch tables keep the user's rows. The key is reserved in
// FOLIOS_TEMP (unique per login) while its program holds it, so two programs
// signed in with one login never share a key, and rows under a key that no
// program holds are what a closed or failed capture left behind.
namespace ClaveCaptura {

// The scratch tables whose rows belong to the capture key.
const QStringList& Tablas();
// Reserves the user's next key.
int Toma(Sesion& s);
// Deletes the user's rows under the key and frees it; the key becomes 0.
void Suelta(Sesion& s, int& clave);
// Deletes the user's rows under keys that no program holds (the capture key's
// tables, and the INE rows under INE folios no program holds).
void LimpiaSobrantes(Sesion& s);

}  // namespace ClaveCaptura
