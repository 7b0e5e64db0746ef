#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The SAT catalogs that the imports load: which sheets feed which table, how
// each sheet column becomes a table value, and which columns make a row's key.

// Importer family: each has its own cleaner, messages and catalog names.
enum class FamiliaCatalogo { Cfdi, ComercioExterior, TipoCadenaPago, Notarios, CartaPorte };

// How a cell becomes the value written.
enum class FormaValor {
  Texto,       // the cell as text (numbers in plain decimal form)
  Entero,      // a whole number (int column)
  EnteroONulo, // a whole number, or NULL for an empty cell
  Decimal,     // an exact decimal (decimal column)
  Porcentaje,  // a currency's variation: empty 0, a fraction below 1 times 100, rounded half to even
  Fecha,       // a day as yyyy-MM-dd: a date cell, a serial day number or a text as written; empty ""
};

struct ColumnaCatalogo {
  QString encabezado;  // header looked up in the sheet (letter case and blanks around do not matter)
  QString columna;     // table column written
  int mascara = 0;     // zeros of the key mask ("00" is 2); 0 for none
  bool limpia = false; // passes through the family's cleaner
  FormaValor forma = FormaValor::Texto;
};

struct DefCatalogo {
  QString nombre;           // catalog name as the forms list it
  FamiliaCatalogo familia;
  QStringList hojas;        // sheets read, in order, into one table
  QString tabla;
  std::vector<ColumnaCatalogo> columnas;
  // Columns of a row's key: a later row with the same key is left out. Empty:
  // the whole row is the key.
  QStringList clave;
  QString tituloError = QStringLiteral("Importación de Catálogo");
  // The sheets of the SAT's own workbook when it names them otherwise
  // (c_Estado for c_Estados); empty when the names are the same.
  QStringList hojasSat = {};
};

// How the SAT's own workbooks head a table column that the template heads with
// the column's name ("Descripción" for C_DESCRIPCION): one row per column, for
// one table or (tabla empty) for every table.
struct EncabezadoSat {
  enum class Presencia {
    Encabezada,   // some sheets head it with one of `encabezados`
    Opcional,     // headed so, or absent from the SAT's sheet (then stored empty)
    // A column stored after the templates and workbooks of earlier editions:
    // headed so, or absent from any sheet, then stored NULL (the catalog is to
    // be imported again from a sheet that has it).
    Nueva,
    // The column right after the one of table column `encabezados`, with no
    // heading or that column's heading repeated; stored NULL when that column
    // is a Nueva one the sheet lacks.
    TrasColumna,
  };
  QString tabla;
  QString columna;
  QStringList encabezados;
  Presencia presencia = Presencia::Encabezada;
};
const std::vector<EncabezadoSat>& EncabezadosSat();
// The SAT's heading row of a table column; nullptr when the SAT heads it with its name.
const EncabezadoSat* BuscaEncabezadoSat(const QString& tabla, const QString& columna);

// What a catalog workbook is, told by the sheets and columns it holds.
enum class ClaseLibro {
  Otro,         // none of the kinds below: every catalog sheet of it is imported
  Cfdi40,       // the CFDI 4.0 catalogs: c_ObjetoImp, c_Exportacion or the receiver regimes of c_UsoCFDI
  Cfdi33,       // the CFDI 3.3 catalogs: c_UsoCFDI without any of the marks of 4.0
  Pagos,        // the payment-chain catalogs (c_TipoCadenaPago)
  Retenciones,  // the withholding catalogs (c_CveRetenc)
};

struct DefClaseLibro {
  ClaseLibro clase;
  QString nombre;         // how messages name it ("de catálogos de CFDI 4.0")
  QStringList reemplaza;  // the only catalogs it may replace; empty: every catalog it has a sheet of
  // The catalogs the SAT publishes in a workbook of the kind, the only ones its
  // summary names as missing from it; none for a workbook of one catalog.
  QStringList publicados;
};
const DefClaseLibro& DefinicionClase(ClaseLibro clase);

// The catalog of a family by its exact name (letter case included); nullptr
// when the family has none of that name.
const DefCatalogo* BuscaCatalogo(FamiliaCatalogo familia, const QString& nombre);
const std::vector<DefCatalogo>& CatalogosSat();
