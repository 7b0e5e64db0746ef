#pragma once
#include <QString>
#include <QStringList>

#include "capture/emision/CapturaDocumento.h"

struct Sesion;
class Conexion;

// The complements whose capture the invoice form keeps as scratch rows: each
// one's check before the save, its move under the document's key inside the
// save's transaction, and the clear of the capture's rows after the issue. One
// row of the table in ComplementosCaptura.cpp per complement.
namespace ComplementosCaptura {

// Where a complement's scratch rows are: their table, the final table and the
// data columns copied from one to the other (the final table adds SERIE and
// FOLIO).
struct TablaComplemento {
  const char* temporal;
  const char* final;
  const char* columnas;  // comma separated
  const char* orden;     // ORDER BY of the copy, "" for none
};

// Which scratch key a complement's rows carry, besides the login in QUIEN.
enum class Clave { Captura, INE, Notarios };

// The key of the capture's rows of that kind (0: the capture holds none).
int ClaveDe(const CapturaDocumento& c, Clave clave);

// The text that refuses the capture's complement (naming the missing or unknown
// value), or empty when it may be saved. Runs before anything is saved.
QString Revisa(Sesion& s, const CapturaDocumento& c, const QString& tipoComplemento);

// Copies the capture's rows of every complement that goes with a document of
// that kind under (serie, folio); the caller's transaction holds them.
void Guarda(Sesion& s, const CapturaDocumento& c, const QString& tipoComplemento, const QString& serie, int folio);

// Deletes the capture's complement scratch rows and frees its INE and notaries
// folios (the issue reset).
void BorraTemporales(Sesion& s, const CapturaDocumento& c);

// The FOLIOS_TEMP reservations of the INE and notaries folios: each names the
// scratch table whose rows the folio keys.
inline constexpr const char* kReservaINE = "TEMP_REGINE";
inline constexpr const char* kReservaNotarios = "TEMP_NOTARIOSPUBLICOS";
// The user's next folio of that reservation (past the user's reserved folios and
// rows), reserved for this program.
int TomaFolio(Sesion& s, const char* reserva);

// The user's rows of one scratch table under a key: the copy's source.
int CopiaFilas(Conexion& con, const TablaComplemento& t, const QString& quien, int clave, const QString& serie,
               int folio);

}  // namespace ComplementosCaptura
