#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

class Conexion;

// A row of a SAT catalog: its columns by the names the catalog table stores
// them under, in upper case.
using FilaCatalogo = QHash<QString, QString>;

// A SAT catalog as the rules read it: the SAT's name, said to a person who must
// import it, the table the catalog import fills and its key's columns (one, or
// two whose values a key joins with '/': "01000/0001" is postal code and colony).
// When the rules read columns that imports of an earlier edition did not store,
// `leidas` names them: the catalog is available only once imported with them.
struct CatalogoRegla {
  const char* nombreSat;
  const char* tabla;
  std::array<const char*, 2> clave;
  std::array<const char*, 2> leidas{};

  int Columnas() const { return clave[1] ? 2 : 1; }
  // The columns the catalog's availability is told by: `leidas`, or the key's.
  const std::array<const char*, 2>& Disponibilidad() const { return leidas[0] ? leidas : clave; }
};

// The rows a block of keys found, by key as stored; `completa` when the keys with
// no row are known to have none (false when the engine matched some key otherwise
// than as written, as a number: those are read one by one).
struct FilasDeClaves {
  std::unordered_map<QString, FilaCatalogo> filas;
  bool completa = true;
};

// Where the rules read the SAT catalogs: the program's database, or a PAC's own.
// No row is kept here: the check that asks (RevisionReglas) keeps what it read.
class CatalogosReglas {
public:
  virtual ~CatalogosReglas() = default;
  // Whether the catalog holds any row with its availability columns filled: one
  // never imported decides nothing.
  virtual bool Disponible(const CatalogoRegla& catalogo) = 0;
  // The row keyed `clave`, nullopt when there is none.
  virtual std::optional<FilaCatalogo> Fila(const CatalogoRegla& catalogo, const QString& clave) = 0;
  // Every row (for the small catalogs read by other columns than the key, as c_TasaOCuota).
  virtual std::vector<FilaCatalogo> Filas(const CatalogoRegla& catalogo) = 0;
  // The rows of the distinct keys `claves` (of a catalog keyed by one column); by
  // default one Fila each.
  virtual FilasDeClaves Lee(const CatalogoRegla& catalogo, const QStringList& claves);
};

// The catalogs stored in the program's database by the catalog import, read
// with bound statements: a block of keys up to kBloque to a statement, a key of
// two columns by both columns, so that an index of them serves it.
class CatalogosEnBase : public CatalogosReglas {
public:
  explicit CatalogosEnBase(Conexion& con) : con_(con) {}
  bool Disponible(const CatalogoRegla& catalogo) override;
  std::optional<FilaCatalogo> Fila(const CatalogoRegla& catalogo, const QString& clave) override;
  std::vector<FilaCatalogo> Filas(const CatalogoRegla& catalogo) override;
  FilasDeClaves Lee(const CatalogoRegla& catalogo, const QStringList& claves) override;
  static constexpr int kBloque = 500;

private:
  // Whether the catalog's table exists; those found are kept (a save runs the
  // rules inside its transaction, where the connection asks the server each time).
  bool Existe(const CatalogoRegla& catalogo);
  Conexion& con_;
  QSet<QString> existentes_;
};
