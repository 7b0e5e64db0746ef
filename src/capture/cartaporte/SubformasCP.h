#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <utility>
#include <vector>

struct Sesion;

// The rows that the Carta Porte sub-forms (locations, goods, transport figures)
// read and write in the scratch tables. Every statement is narrowed to the
// signed-in login (QUIEN), the capture's SERIE and its temporary folio, so two
// logins that hold the same temporary folio never touch each other's rows.
namespace SubformasCP {

// The capture a sub-form works on.
struct ClaveCP {
  QString serie;  // the empty text while the document is unsaved
  int folio = 0;  // the temporary folio
};

// A row as column name (upper case) to value.
using FilaCP = QVariantMap;
// Equalities that narrow a statement beyond the capture's key.
using FiltroCP = std::vector<std::pair<QString, QVariant>>;

// Highest value of `columna` among the capture's rows of `tabla` that match the
// filter, plus 1 (1 when there is none).
int SiguientePartida(Sesion& s, const QString& tabla, const QString& columna, const ClaveCP& k,
                     const FiltroCP& filtro = {});
// The capture's rows of `tabla` that match the filter, ordered by `orden` when given.
std::vector<FilaCP> Lee(Sesion& s, const QString& tabla, const ClaveCP& k, const FiltroCP& filtro,
                        const QString& orden = {});
std::optional<FilaCP> LeeUna(Sesion& s, const QString& tabla, const ClaveCP& k, const FiltroCP& filtro);
int Cuenta(Sesion& s, const QString& tabla, const ClaveCP& k, const FiltroCP& filtro);

struct Borrado {
  QString tabla;
  FiltroCP filtro;
};
struct Insercion {
  QString tabla;
  FilaCP fila;  // without the key and audit columns, which are added here
};
// The deletes, then the inserts, in one transaction: a failed statement leaves
// the stored rows as they were. Rethrows the database's error.
void Reemplaza(Sesion& s, const ClaveCP& k, const std::vector<Borrado>& borrados,
               const std::vector<Insercion>& inserciones);

// A postal code of CAT_CODIGOPOSTAL: its state, municipality and locality (either
// of the last two may be empty).
struct CodigoPostalCP {
  QString estado, municipio, localidad;
};
std::optional<CodigoPostalCP> CodigoPostal(Sesion& s, const QString& codigo);
// Whether a state key is one of a country's in CAT_ESTADOS, and a postal code
// one of a state's in CAT_CODIGOPOSTAL.
bool EstadoDelPais(Sesion& s, const QString& estado, const QString& pais);
bool CodigoPostalDelEstado(Sesion& s, const QString& codigo, const QString& estado);
// Whether a municipality or a locality key is one of a state's (CAT_MUNICIPIO,
// CAT_LOCALIDAD), and a colony key one of a postal code's (CAT_COLONIA).
bool MunicipioDelEstado(Sesion& s, const QString& municipio, const QString& estado);
bool LocalidadDelEstado(Sesion& s, const QString& localidad, const QString& estado);
bool ColoniaDelCodigoPostal(Sesion& s, const QString& colonia, const QString& codigo);
// The catalogs of an address, and whether one holds any row (one not yet imported
// decides nothing: the SAT's rules report it).
enum class CatalogoDomicilio { Estados, CodigosPostales, Municipios, Localidades, Colonias };
bool CatalogoConFilas(Sesion& s, CatalogoDomicilio catalogo);
// M_PELIGROSO of a product key of CAT_CLAVEPRODSERVCP_CP ("" when null); none
// when the catalog lacks the key.
std::optional<QString> MarcaPeligroso(Sesion& s, const QString& producto);
// A mark of a product that is or may be hazardous ("1", "0,1"): its goods say
// whether they are hazardous; goods of any other product carry no such answer.
inline bool MarcaDePeligroso(const QString& marca) {
  return marca == QLatin1String("1") || marca == QLatin1String("0,1");
}
// The mark "1": the key's goods are always hazardous.
inline bool SiemprePeligroso(const QString& marca) { return marca.trimmed() == QLatin1String("1"); }
// Whether a location carries its address, as the SAT asks of every one but an
// intermediate rail station (station type "02" on a rail transport), which has none.
inline bool UbicacionLlevaDomicilio(bool ferroviario, const QString& tipoEstacion) {
  return !(ferroviario && tipoEstacion.trimmed() == QLatin1String("02"));
}
// The refusal of a location without the address it carries, named by its type and
// ID; `enLista` when it is a stored row of the locations' tab.
QString MensajeUbicacionSinDomicilio(const QString& tipoUbicacion, const QString& id, bool enLista);
// The description of a customs office.
std::optional<QString> DescripcionAduana(Sesion& s, const QString& clave);
// The quantity rows of a goods row as the list shows them: number, quantity,
// origin, destination and the transport key followed by its catalog
// description (the key alone when the catalog lacks it).
std::vector<QStringList> FilasCantidadTransporta(Sesion& s, const ClaveCP& k, int partida);

}  // namespace SubformasCP
