#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct Sesion;

// The SAT catalogs that the Carta Porte forms look values up in, by the number
// the picker is given: title, table, shown columns (caption and column; the
// first is the key) and the parent column that narrows some of them.
namespace CatalogosCP {

struct Columna {
  const char* titulo;
  const char* columna;
};
struct Catalogo {
  const char* titulo;
  const char* tabla;
  std::vector<Columna> columnas;
  const char* padre;  // null when the catalog hangs under no other choice
};
// The catalog of a number (0 to 18); null for another number.
const Catalogo* Busca(int numero);

enum class Condicion { Inicia, Termina, Contiene };
inline const QStringList kCondiciones = {QStringLiteral("Que Inicie Con.."), QStringLiteral("Que Termine Con..."),
                                         QStringLiteral("Que Contenga...")};

// The parent values the caller passes.
struct Parametros {
  QString tipoTransporte, pais, estado, codigoPostal;
};

// Rows of a catalog under its parent value: every row when the trimmed text is
// empty, else those whose column `columna` matches the text under the
// condition, without regard to letter case or accents. Ordered by the key.
std::vector<QStringList> Lista(Sesion& s, int numero, const Parametros& p, int columna, Condicion condicion,
                               const QString& texto);
// The row whose key equals `clave` under the parent value.
std::optional<QStringList> PorClave(Sesion& s, int numero, const Parametros& p, const QString& clave);
// Whether a row of the catalog, under any parent value, has the key `clave`.
bool ExisteClave(Sesion& s, int numero, const QString& clave);
// What the picker says when a catalog has no row under its parent value (no
// colonies of a postal code, no municipalities of a state...).
QString SinValores(int numero, const Parametros& p);

// Whether the Carta Porte catalogs are imported: their transport list has rows.
bool Importados(Sesion& s);
// The description and the operation (IMPOEXPO: "Entrada", "Salida" or both,
// comma-separated) of a customs regime of CAT_REGIMENADUANERO_CP; empty text
// when the catalog lacks the key.
QString DescripcionRegimenAduanero(Sesion& s, const QString& clave);
QString OperacionRegimenAduanero(Sesion& s, const QString& clave);

}  // namespace CatalogosCP
