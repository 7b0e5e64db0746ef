#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cfdi/NodoCfdi.h"
#include "platform/numeros/Decimal.h"

class Conexion;

// The rows of one document's Carta Porte, read once per table and matched to
// their parents in memory, and the descriptors from which its element and its
// original-string piece are both made.
namespace cartaporte {

// Names looked up in any letter case (ASCII), without copying the name asked for.
struct HashSinMayusculas {
  using is_transparent = void;
  size_t operator()(std::string_view s) const;
};
struct IgualSinMayusculas {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};
template <typename T>
using PorNombre = std::unordered_map<std::string, T, HashSinMayusculas, IgualSinMayusculas>;

// One row of a Carta Porte table; columns by name, in any letter case.
class FilaCp {
public:
  bool Nulo(const char* columna) const;
  QString Texto(const char* columna) const;   // NULL as ""
  Decimal Numero(const char* columna) const;  // exact; NULL as 0
  qint64 Entero(const char* columna) const;   // NULL as 0
  QDateTime Fecha(const char* columna) const; // NULL as an invalid date

  struct Valor {
    QVariant exacto;
    QString texto;
    QDateTime fecha;
  };
  // The read's columns by name -> position in `valores`, shared by its rows.
  std::shared_ptr<const PorNombre<int>> columnas;
  std::vector<Valor> valores;
};

using FilasCp = std::vector<FilaCp>;

// A table of the document's Carta Porte and the line-number columns its rows are
// read in; `unaFila` for a table where most documents keep exactly one row (only
// its first row is read: Primera). Every column of such a table comes in the
// first statement's row, empty or not, so tables most documents leave empty (a
// transport kind's own) are better asked for by whether they hold rows.
struct TablaCp {
  const char* nombre;
  std::vector<const char*> orden;
  bool unaFila = false;
};

// The document's rows of each table.
class RenglonesCp {
public:
  // One statement for the row of every one-row table and for which other tables
  // hold the document's rows, then one per such table, filtered by series and
  // folio. Database errors throw.
  void Lee(Conexion& con, const std::vector<TablaCp>& tablas, const QString& serie, int folio);
  const FilasCp& De(const char* tabla) const;
  const FilaCp* Primera(const char* tabla) const;
  // The rows of `tabla` whose `columna` holds `valor`, in their read order.
  std::vector<const FilaCp*> Con(const char* tabla, const char* columna, qint64 valor) const;

private:
  PorNombre<FilasCp> tablas_;
};

// What the conditions of the descriptors look at beyond the row itself.
struct ContextoCp {
  QString tipo;            // TipoCartaPorte: "Federal", "Maritimo", "Aereo", "Ferroviario"
  QString transpInternac;  // "Sí" or "No"
  QString marcaPeligro;    // hazard mark of the current goods line's key ("0", "1", "0,1", "")
  bool peligroso = false;  // some goods key of the document is hazardous in the catalog
  QString tipoComprobante; // "I", "E", "T", "P"
  qint64 lineas = 0;       // the document's lines (1.0 goods)
};

using Condicion = bool (*)(const ContextoCp&, const FilaCp&);

enum class Formato {
  Tal,       // as stored, trimmed
  Crudo,     // as stored
  Limpio,    // LimpiaTexto and trimmed (after the cut, trimmed again)
  Fecha,     // yyyy-MM-ddTHH:mm:ss
  Dec2,      // 0.00
  Dec3,      // 0.000
  Dec6,      // 0.000000
  General,   // shortest decimal form
  EnteroPar, // whole number, halves to the even neighbour
};

// One attribute: its SAT name, its column, whether the SAT transform takes it as
// required (written always, also when empty) or optional (written when `cuando`
// holds, or always when it is null, and its value is not empty), its format and
// the length it is cut to.
struct AtributoCp {
  const char* nombre;
  const char* columna;
  bool requerido;
  Formato formato = Formato::Tal;
  int corte = 0;
  Condicion cuando = nullptr;
  const char* siNulo = nullptr;  // what a NULL column reads as; "" when null
};

struct ElementoCp {
  const char* nombre;
  std::vector<AtributoCp> atributos;
};

// The value of one attribute as written.
QString ValorCp(const AtributoCp& a, const FilaCp& fila);
// The element with the attributes of its descriptor, in the order of the SAT
// transform.
NodoCfdi ElementoDe(const ElementoCp& e, const ContextoCp& c, const FilaCp& fila);

// The rows an element cannot go without: its header, its goods header and the
// main row of its transport kind (TipoCartaPorte "Federal", "Maritimo", "Aereo",
// "Ferroviario", in this order).
struct RequeridasCp {
  const char* cabecera;
  const char* totales;
  const char* principales[4];
};
// What the document's Carta Porte lacks, as the refusal to seal it says it; ""
// when it lacks nothing.
QString FaltaEnCartaPorte(const RenglonesCp& r, const RequeridasCp& q, const QString& tipo, const QString& serie,
                          int folio);

// The rows of the document's Carta Porte when the complement is `clave` and it
// lacks nothing its type needs, with the type (TipoCartaPorte of its header) in
// c.tipo; nothing otherwise, *error saying what is missing (empty for another
// complement). Database errors throw.
std::optional<RenglonesCp> LeeCartaPorte(Conexion& con, const std::vector<TablaCp>& tablas, const RequeridasCp& q,
                                         const char* clave, const QString& complemento, const QString& serie,
                                         int folio, ContextoCp& c, QString* error);

// A builder of a document's element (nothing, with *error, when there is none).
using NodoCp = std::optional<NodoCfdi> (*)(Conexion& con, const QString& serie, int folio, const QString& complemento,
                                           const QString& tipoComprobante, QString* error);
// The builder's element as XML lines, one tab before the root, or as its
// original-string values; empty when there is none, and *error (when given) says why.
QString XmlCp(NodoCp nodo, Conexion& con, const QString& serie, int folio, const QString& complemento,
              const QString& tipoComprobante, QString* error);
QString CadenaCp(NodoCp nodo, Conexion& con, const QString& serie, int folio, const QString& complemento,
                 const QString& tipoComprobante, QString* error);

// Whether the column, as read, has characters.
inline bool Lleno(const FilaCp& f, const char* columna) { return !f.Texto(columna).isEmpty(); }

}  // namespace cartaporte
