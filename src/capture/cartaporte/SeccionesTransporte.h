#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "platform/numeros/Decimal.h"

struct Sesion;

// The transport section of a Carta Porte capture and the rows of its lists
// (rail cars and their containers, rights of way, maritime containers), kept in
// the TEMP_CP2_ tables under the capture's key: the login in QUIEN, the empty
// SERIE and the temporary folio.
namespace SeccionesTransporte {

// Column values of one row, by column name.
using ValoresCP = std::vector<std::pair<QString, QVariant>>;

struct FilaSeccion {
  QString tabla;
  ValoresCP valores;
};

// The main tables of the four sections, in the order they are cleared.
const QStringList& TablasSeccionTransporte();

// Rewrites a section in one transaction: clears the main rows of the four
// sections, deletes the capture's rows of `borra`, then inserts `filas` with the
// key and audit columns. A failing statement leaves everything as it was.
void GuardaSeccion(Sesion& s, int folio, const QStringList& borra, const std::vector<FilaSeccion>& filas);

// The capture's rows of a table, every column by its upper-case name, in the
// order the database returns them.
std::vector<QVariantMap> LeeFilas(Sesion& s, const QString& tabla, int folio);

// Whether a goods row of the capture carries a key that the goods catalog marks
// as possibly hazardous ("1" or "0,1").
bool HayMercanciaPeligrosa(Sesion& s, int folio);

// REMOLQUE of a vehicle configuration (trimmed, "" when null); nothing when the
// catalog lacks the key.
std::optional<QString> RemolqueDeConfiguracion(Sesion& s, const QString& clave);

// Whether `clave` is a key of the catalog table's key column.
bool EsClaveCatalogo(Sesion& s, const QString& tabla, const QString& columna, const QString& clave);

// ---- List rows of the sub-forms ----

// A list table: its item-number column and the key columns that narrow the
// numbering (a car's containers are numbered per car).
struct ListaFila {
  const char* tabla;
  const char* partida;
};
extern const ListaFila kCarro, kContenedorCarro, kDerechoDePaso, kContenedorMaritimo;

// The row of a list under `padre` (extra key columns) and item number.
std::optional<QVariantMap> LeePartida(Sesion& s, const ListaFila& l, int folio, const ValoresCP& padre, int partida);
// The rows of a list under `padre`, by item number.
std::vector<QVariantMap> LeePartidas(Sesion& s, const ListaFila& l, int folio, const ValoresCP& padre);
// The next item number of a list under `padre` (highest plus 1).
int SiguientePartida(Sesion& s, const ListaFila& l, int folio, const ValoresCP& padre);
// Rewrites one row in one transaction: deletes the row under its number and
// inserts it with the key and audit columns; a new row (partida 0) takes the
// next number. Returns the row's number.
int GuardaPartida(Sesion& s, const ListaFila& l, int folio, const ValoresCP& padre, int partida,
                  const ValoresCP& valores);
// Deletes the rows of a list under `padre` and, when not 0, that item number.
void BorraPartidas(Sesion& s, const ListaFila& l, int folio, const ValoresCP& padre, int partida = 0);

// The number a new rail car takes when its dialog opens: past every car and every
// container's car number of the capture.
int NuevaPartidaCarro(Sesion& s, int folio);
// Whether the capture holds the car.
bool ExisteCarro(Sesion& s, int folio, int partida);

}  // namespace SeccionesTransporte
