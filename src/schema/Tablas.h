#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/Esquema.h"

// Every table of the system, declared once as data in its current layout. The
// one declaration drives the creation on both dialects, the upkeep steps (which
// take the type of a column they add or widen from it) and the scratch twins.

// All declared tables, in creation order.
const std::vector<DefTabla>& TablasDelSistema();
// The declaration of a table, by name without regard to case; nullptr if none.
const DefTabla* BuscaTabla(const QString& nombre);
// The declaration of one column; nullptr if the table or column is not declared.
const DefColumna* BuscaColumna(const QString& tabla, const QString& columna);

// The scratch twin of a final table: the same columns, no keys, plus QUIEN (the
// user's login) and FOLIO_TEMP (the user's temporary folio) when missing.
DefTabla GemelaTemporal(const DefTabla& final, const QString& nombre);

// The same columns under another name, nothing added: the Carta Porte twins,
// which keep their users apart by Quien and their capture by Folio.
DefTabla Gemela(const DefTabla& final, const QString& nombre);

// Columns from a list "SERIE varchar(10), FOLIO int, ...", all admitting NULL.
std::vector<DefColumna> ListaColumnas(const char* lista);

// The 36 permission flags of USUARIOS (p_todo aside), in column order.
const QStringList& BanderasPermiso();

// Shorthands for declarations.
inline DefColumna Col(const char* nombre, const char* tipo) { return DefColumna{QString::fromUtf8(nombre), QString::fromUtf8(tipo)}; }
inline DefColumna ColNoNula(const char* nombre, const char* tipo, const char* defecto = "") {
  return DefColumna{QString::fromUtf8(nombre), QString::fromUtf8(tipo), false, QString::fromUtf8(defecto)};
}
inline DefColumna ColIdentidad(const char* nombre) { return DefColumna{QString::fromUtf8(nombre), QStringLiteral("int"), false, {}, true}; }

// The lists of declarations, one per theme; TablasDelSistema concatenates them
// (Tablas.cpp holds the one list of sources).
std::vector<DefTabla> TablasBase();
std::vector<DefTabla> TablasDocumentos();
std::vector<DefTabla> TablasCatalogos();
std::vector<DefTabla> TablasPagos();
std::vector<DefTabla> TablasRetenciones();
std::vector<DefTabla> TablasComercioExterior();
std::vector<DefTabla> TablasCatalogosCartaPorte();
std::vector<DefTabla> TablasComplementos();
std::vector<DefTabla> TablasCartaPorte();
std::vector<DefTabla> TablasCancelacionReceptor();  // created by the cancellation steps
