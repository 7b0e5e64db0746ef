#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogs/importacion/CatalogosSat.h"
#include "catalogs/importacion/ImportadorCatalogos.h"
#include "platform/workbook/LibroTrabajo.h"

// The catalog sheets' reader: it finds each sheet's heading row, converts its
// rows into the catalog's columns and leaves out the rows whose key an earlier
// row had.
namespace importacion_detalle {

// Rows above the headers that a sheet may have: the SAT publishes its catalogs
// with title rows above each sheet's column names.
constexpr size_t kRenglonesTitulo = 10;

// A heading's text folded for comparison: letter case, accents and blanks do not matter.
QString PliegaEncabezado(const QString& texto);

// Key columns: a catalog's key, a masked column or a SAT key column (C_...).
// Their blanks around are dropped, leading ones as trailing ones.
bool EsClave(const DefCatalogo& def, const ColumnaCatalogo& col);

// The keys of the rows kept so far, for the repeat test: each row's key columns
// compared as the catalogs' server compared them (letter case and trailing
// blanks ignored). The keys' texts share one store and the table holds their
// numbers, so a row costs no allocation of its own.
class ClavesVistas {
public:
  explicit ClavesVistas(std::vector<int> indices) : indices_(std::move(indices)) {}

  // Adds the key of `fila` (one value per catalog column); false when an
  // earlier row had it.
  bool Agrega(const QVariant* fila);

  size_t Cuantas() const { return inicios_.size(); }
  // Room for `n` more keys.
  void Reserva(size_t n);
  // Forgets the keys added after the first `n`, the latest first (which leaves
  // the table as it was when it held `n`).
  void Recorta(size_t n);

private:
  // A value's key text: without trailing blanks, in capitals.
  void Pon(const QVariant& x);
  std::u16string_view Texto(size_t n) const;
  static size_t Hash(std::u16string_view t) { return qHash(QStringView(t.data(), qsizetype(t.size()))); }
  // Leaves the ascending order: every key kept so far goes into the table,
  // made as large as the keys room was made for.
  void LlenaTabla();
  void Crece() { Reparte(std::max<size_t>(64, tabla_.size() * 2)); }
  void Reparte(size_t tamano);
  // A slot: the key's number + 1 below, the high bits of its hash above.
  static uint64_t Entrada(size_t n, size_t hash) { return (uint64_t(hash >> 32) << 32) | uint64_t(n + 1); }

  std::vector<int> indices_;
  std::u16string clave_;          // the key under way
  std::u16string textos_;         // every key kept, one after another
  std::vector<size_t> inicios_;   // where each kept key starts in textos_
  std::vector<size_t> hashes_;    // each kept key's hash
  std::vector<uint64_t> tabla_;   // open addressing (Entrada); 0 free
  bool enOrden_ = true;           // every key kept so far came above the one before; no table yet
};


// The headings a catalog column answers to, folded: the template's (the table
// column's own name) and those of the SAT's workbooks.
struct NombresColumna {
  QStringList plegados;
  QString visible;     // the heading named in messages about a template sheet
  QString visibleSat;  // and about a SAT sheet
  EncabezadoSat::Presencia presencia = EncabezadoSat::Presencia::Encabezada;
  int tras = -1;    // TrasColumna: the catalog column it follows
  // Stored NULL when the sheet lacks it: a Nueva column, or one that follows a Nueva column.
  bool nueva = false;
};

// The fields of the SAT's version rows: a row of labels ("Versión CFDI",
// "Versión catálogo", "Revisión", "Fecha de publicación", "Fecha inicio de
// vigencia ...") over a row of values.
enum class CampoEdicion { Ninguno, VersionCfdi, Version, Revision, Publicacion, Inicio };

// Takes one sheet's rows as the reader gives them: finds the header row among
// the first ones, then converts each later row into the catalog's columns,
// leaving out a row whose key an earlier row had. After the first failure the
// rest of the sheet is only read: a sheet that cannot be read tells that first.
//
// A template sheet has the table's column names in its first row. The SAT's
// own sheets have title and version rows above their headings, which may take
// two rows, name the columns in words ("Descripción") and leave one blank
// (EncabezadosSat); below them, rows without a key (a sub-heading, the second
// line of the row above), notes ("Continúa en c_CodigoPostal_2") and rows whose
// validity has ended are not catalog rows.
class FilasCatalogo : public ReceptorFilas {
public:
  enum class Fin { Bien, SinColumna, Lectura, Valor };

  FilasCatalogo(const DefCatalogo& def, const QString& hoja, const std::vector<int>& longitudes,
                const std::vector<bool>& claves, ClavesVistas& vistas, std::vector<QVariant>& valores,
                const QDate& corte, size_t hojasRestantes = 1);

  void Reinicia() override;

  // Room is made for this sheet and for the catalog's later ones as if each
  // were as long: the parts of a catalog split across sheets are alike, and
  // growing the store for each would move every value read before it.
  void Previstas(int filas) override;

  void Fila(const FilaHoja& fila) override;

  // How the sheet ended once all its rows came.
  Fin Termina();
  // No catalog row at all (a sheet whose rows all ended is a catalog with none current).
  bool SinRegistros() const { return registros_ == 0 && vencidas_ == 0; }
  size_t Vencidas() const { return vencidas_; }
  const QString& Detalle() const { return detalle_; }
  // The sheet's edition: its version rows, or else its rows' validity starts.
  EdicionCatalogo Edicion() const;

private:
  // The version rows above a SAT sheet's headings: the labels' row, then the
  // values' row below it. The publication date dates the edition, else the
  // catalog's validity start.
  void LeeEdicion(const FilaHoja& fila, size_t renglon);

  // The header row is the first row, or one of the kRenglonesTitulo below it,
  // that names every column of the catalog, alone or under the row above it
  // (letter case, accents and blanks do not matter); the rows above it are left
  // out. Below the first row the sheet is in the SAT's layout, where columns
  // that some of its sheets lack may be missing.
  void BuscaEncabezados(const FilaHoja& fila, size_t renglon);

  // A heading row with every catalog column but some new ones, until the row below it.
  struct Incompleto {
    std::vector<int> indices;
    std::map<int, QStringList> etiquetas;
    FilaHoja fila;
  };

  // The heading row found: its columns become the catalog's, and below the
  // first row the sheet is read in the SAT's layout.
  void Adopta(std::vector<int> indices, const std::map<int, QStringList>& etiquetas, const FilaHoja& fila, bool sat);

  // A heading row whose key and description were placed by PorLugar in a sheet
  // without version rows, until the next row that is not blank.
  struct Pendiente {
    std::vector<int> indices;   // every catalog column's, the placed ones included
    std::vector<int> nombradas; // only those its headings name (-1 for the rest)
    std::map<int, QStringList> etiquetas;
    FilaHoja fila;
  };

  // Whether the row below a row headed by place reads as the sheet's first
  // catalog row: its key has the shape of a key while the row's own key cell
  // has not, or it holds a number or a date in a column that the row names by
  // its heading (a heading is text).
  bool ConfirmaEncabezado(const Pendiente& p, const FilaHoja& siguiente) const;

  // Whether a cell holds a value of the key's shape: a number, or one word that
  // fits the key's column and is no heading of the catalog's columns.
  bool FormaDeClave(const Celda& c) const;

  static bool EnBlanco(const FilaHoja& fila);

  // Puts in indices_ the sheet column of each catalog column; the headings not
  // found.
  QStringList Asigna(const std::map<int, QStringList>& etiquetas, bool sat);

  // The catalog columns that the row does not head take the row's first headed
  // column (the SAT's key) and, a description or name, the one right after it,
  // when no other catalog column is there and the row heads as many columns as
  // the catalog needs; true when every missing one was placed so.
  bool PorLugar(const std::map<int, QStringList>& etiquetas);

  // The column of each row's validity start ("Fecha inicio de vigencia"); -1 when none.
  static int ColumnaInicioVigencia(const std::map<int, QStringList>& etiquetas);

  // The column that holds the end of each row's validity ("Fecha fin de vigencia"); -1 when none.
  static int ColumnaFinVigencia(const std::map<int, QStringList>& etiquetas);

  // Whether a row of a SAT sheet is a catalog row. A row without a key right
  // below a catalog row completes it (the SAT writes the maximum amounts of
  // "N" on a second line); other rows without a key, notes and ended rows are
  // left out.
  bool Clasifica(const FilaHoja& fila);

  static bool EnBlanco(const Celda& c);

  // Fills the values of the last catalog row with the cells of its second line.
  void Completa(const FilaHoja& fila);

  // Converts a catalog row; true when it was kept (not a repeat, no failure).
  bool ConvierteFila(const FilaHoja& fila, size_t renglon);

  // Masked whole numbers repeat (a state's municipalities, a town's
  // localities): each column keeps the texts it wrote for the latest ones, and
  // a repeat shares that text instead of writing another.
  static constexpr size_t kEnmascarados = 256;
  struct Enmascarado {
    qint64 numero = -1;
    QString texto;
  };

  const DefCatalogo& def_;
  const QString hoja_;
  const std::vector<int>& longitudes_;
  const std::vector<bool>& claves_;
  ClavesVistas& vistas_;
  std::vector<QVariant>& valores_;
  const size_t inicioValores_, inicioClaves_;
  const std::vector<NombresColumna> nombres_;
  const QDate corte_;
  const size_t hojasRestantes_;  // this sheet and the catalog's sheets after it
  std::vector<int> indices_; // the sheet column of each catalog column (-1: absent), once the header row is found
  QStringList faltan_;       // headers missing from the row that came closest
  FilaHoja anterior_;        // the row above the one under way, while the header is looked for
  std::map<int, QStringList> anteriorPlegadas_;  // and its headings, folded
  std::optional<Pendiente> pendiente_;  // a heading row by place that the next row confirms
  std::optional<Incompleto> incompleto_;  // a heading row whose new columns may head the row below
  bool sat_ = false;         // the sheet is in the SAT's layout
  int columnaFin_ = -1;      // the validity end's column of a SAT sheet
  int columnaInicio_ = -1;   // and the validity start's
  EdicionCatalogo edicion_;  // as the version rows tell it
  QDate publicacion_;        // the version rows' publication date
  QDate inicioFilas_;        // the latest validity start of the catalog rows
  std::map<int, CampoEdicion> camposEdicion_;  // the labels' row just read, until the values' row
  size_t renglonValores_ = 0;                  // the version values' row; 0 until read
  QStringList nombresHoja_;  // each catalog column's heading in a SAT sheet
  bool ultimaEsDato_ = false;
  size_t renglon_ = 0, registros_ = 0, vencidas_ = 0;
  Fin fin_ = Fin::Bien;
  QString detalle_;
  std::vector<std::array<Enmascarado, kEnmascarados>> enmascarados_{def_.columnas.size()};
};

}  // namespace importacion_detalle
