#pragma once
#include <QHash>
#include <QString>
#include <map>
#include <optional>
#include <vector>

class Conexion;

// A row of a SAT catalog: its columns by the names the catalog table stores
// them under, in upper case.
using FilaCatalogo = QHash<QString, QString>;

// A SAT catalog as the rules read it: the SAT's name, said to a person who must
// import it, the table the catalog import fills and its key column; and, when the
// rule reads a column that imports of an earlier edition did not store, that
// column: the catalog is available only once imported with it.
struct CatalogoRegla {
  const char* nombreSat;
  const char* tabla;
  const char* clave;
  const char* leida = nullptr;
  // The column the catalog's availability is told by.
  const char* Leida() const { return leida ? leida : clave; }
};

// Where the rules read the SAT catalogs: the program's database, or a PAC's own.
class CatalogosReglas {
public:
  virtual ~CatalogosReglas() = default;
  // Whether the catalog holds any row: one never imported decides nothing.
  virtual bool Disponible(const CatalogoRegla& catalogo) = 0;
  // The row keyed `clave`, nullopt when there is none.
  virtual std::optional<FilaCatalogo> Fila(const CatalogoRegla& catalogo, const QString& clave) = 0;
  // Every row (for the small catalogs read by other columns than the key, as c_TasaOCuota).
  virtual const std::vector<FilaCatalogo>& Filas(const CatalogoRegla& catalogo) = 0;
};

// The catalogs stored in the program's database by the catalog import. Rows are
// read by key with a bound statement and kept for the life of the object (one
// document's check).
class CatalogosEnBase : public CatalogosReglas {
public:
  explicit CatalogosEnBase(Conexion& con) : con_(con) {}
  bool Disponible(const CatalogoRegla& catalogo) override;
  std::optional<FilaCatalogo> Fila(const CatalogoRegla& catalogo, const QString& clave) override;
  const std::vector<FilaCatalogo>& Filas(const CatalogoRegla& catalogo) override;

private:
  Conexion& con_;
  std::map<QString, bool> disponibles_;
  std::map<QString, std::optional<FilaCatalogo>> filas_;  // by table and key
  std::map<QString, std::vector<FilaCatalogo>> todas_;
};
