/*
 * Turns the SAT catalog tables into what the forms show and store: list items with their keys, the
 * key behind a typed text, and the Spanish messages for a country or colonia that could not be
 * settled. Constant tables describe the lists and the searchable catalogs, and the template
 * CargaDe reads lists of either enum. Typed text is tried from the strictest match to the loosest;
 * a country or colonia name shared by several rows yields no key, so the person can choose. No
 * state is kept between calls: functions that need data build a short-lived AlmacenMaestros over
 * the given Conexion.
 */
#include "catalogs/CatalogosSat.h"

#include "catalogs/AlmacenMaestros.h"
#include "catalogs/ItemsCatalogo.h"
#include "platform/db/Conexion.h"

#include <algorithm>

namespace {

// Describes one catalog that ObtenerClaveCatalogo can search. Callers choose it by its position in
// kIndices, so new entries belong at the end; moving one would silently send callers to another
// table.
struct DefIndice {
  const char* tabla;
  const char* clave;
  const char* descripcion;  // nullptr: the key is compared without regard to case
};

// Catalog indexes 0 to 14, in their fixed order.
constexpr DefIndice kIndices[] = {
    {"CAT_FORMAPAGO", "C_FORMAPAGO", "DESCRIPCION"},
    {"CAT_METODOPAGO", "C_METODOPAGO", "DESCRIPCION"},
    {"CAT_MONEDA", "C_MONEDA", "DESCRIPCION"},
    {"CAT_CLAVEPRODSERV", "C_CLAVEPRODSERV", "DESCRIPCION"},
    {"CAT_CLAVEUNIDAD", "C_CLAVEUNIDAD", "NOMBRE"},
    {"CAT_TIPODECOMPROBANTE", "C_TIPODECOMPROBANTE", "DESCRIPCION"},
    {"CAT_USOCFDI", "C_USOCFDI", "DESCRIPCION"},
    {"CAT_TIPORELACION", "C_TIPORELACION", "DESCRIPCION"},
    {"CAT_PAIS", "C_PAIS", "DESCRIPCION"},
    {"CAT_CODIGOPOSTAL", "C_CODIGOPOSTAL", nullptr},
    {"CAT_REGIMENFISCAL", "C_REGIMENFISCAL", "DESCRIPCION"},
    {"CAT_OBJETOIMP", "C_OBJETOIMP", "DESCRIPCION"},
    {"CAT_PERIODICIDAD", "C_PERIODICIDAD", "DESCRIPCION"},
    {"CAT_MESES", "C_MESES", "DESCRIPCION"},
    {"CAT_IMPUESTO", "C_IMPUESTO", "DESCRIPCION"},
};

// Catalogo "key - description"; Espacio "key description" (the blank even
// without a description); EspacioOClave the key alone without a description;
// Guion "key-description".
enum class Forma { Catalogo, Descripcion, Clave, Tasa, Espacio, EspacioOClave, Guion };
// How CargaDe sets the default of a list: Ninguno leaves the value ListaCatalogo starts with,
// Primero takes the first item if there is one, and PorClave takes the position of claveDefecto.
enum class Defecto { Ninguno, Primero, PorClave };

// One entry ties an enum value to its query and its presentation. It is a template over the enum
// so that the general lists and those of the Carta Porte and foreign-trade forms share this layout
// and the one loader.
template <class L>
struct DefListaDe {
  L lista;
  ConsultaLista consulta;
  Forma forma;
  // Only passed on to the caller. No blank item is added to items or claves, so the default index
  // does not count one either.
  bool vaciaPrimero = false;
  Defecto defecto = Defecto::Ninguno;
  // Must be set when defecto is PorClave, as CargaDe then reads it without a further check. It has
  // to be spelled as the catalog spells the key.
  const char* claveDefecto = nullptr;
  bool sinPorDefinir = false;  // leaves out rows described exactly "Por definir" or without description
};
using DefLista = DefListaDe<Lista>;

// Lists for which the forms ask no order are read by key, so they always come
// out the same.
constexpr DefLista kListas[] = {
    {Lista::FormaPagoP, {"CAT_FORMAPAGO", "C_FORMAPAGO", "DESCRIPCION", "C_FORMAPAGO"}, Forma::Catalogo, false, Defecto::Ninguno, nullptr, true},
    {Lista::MonedaP, {"CAT_MONEDA", "C_MONEDA", "DESCRIPCION", "DESCRIPCION"}, Forma::Catalogo, false, Defecto::PorClave, "MXN", false},
    {Lista::AduanaPartida, {"CAT_ADUANA", "C_ADUANA", "DESCRIPCION", "DESCRIPCION"}, Forma::Descripcion, false, Defecto::Ninguno, nullptr, false},
    {Lista::PatentePartida, {"CAT_PATENTEADUANAL", "C_PATENTEADUANAL", nullptr, "C_PATENTEADUANAL"}, Forma::Clave, false, Defecto::Ninguno, nullptr, false},
    {Lista::RegimenReceptorFactura, {"CAT_REGIMENFISCAL", "C_REGIMENFISCAL", "DESCRIPCION", "C_REGIMENFISCAL"}, Forma::Catalogo, false, Defecto::Ninguno, nullptr, false},
    {Lista::ExportacionFactura, {"CAT_EXPORTACION", "C_EXPORTACION", "DESCRIPCION", "C_EXPORTACION"}, Forma::Catalogo, false, Defecto::Primero, nullptr, false},
    {Lista::PeriodicidadFactura, {"CAT_PERIODICIDAD", "C_PERIODICIDAD", "DESCRIPCION", "C_PERIODICIDAD"}, Forma::Catalogo, false, Defecto::Ninguno, nullptr, false},
    {Lista::MesesFactura, {"CAT_MESES", "C_MESES", "DESCRIPCION", "C_MESES"}, Forma::Catalogo, false, Defecto::Ninguno, nullptr, false},
    {Lista::FormaPagoFactura, {"CAT_FORMAPAGO", "C_FORMAPAGO", "DESCRIPCION", "C_FORMAPAGO"}, Forma::Catalogo, false, Defecto::Ninguno, nullptr, false},
    {Lista::MonedaFactura, {"CAT_MONEDA", "C_MONEDA", "DESCRIPCION", "DESCRIPCION"}, Forma::Catalogo, false, Defecto::PorClave, "MXN", false},
    {Lista::MetodoPagoFactura, {"CAT_METODOPAGO", "C_METODOPAGO", "DESCRIPCION", "C_METODOPAGO"}, Forma::Catalogo, true, Defecto::Ninguno, nullptr, false},
    {Lista::TipoRelacion, {"CAT_TIPORELACION", "C_TIPORELACION", "DESCRIPCION", "C_TIPORELACION"}, Forma::Catalogo, false, Defecto::Ninguno, nullptr, false},
    {Lista::PaisFactura, {"CAT_PAIS", "C_PAIS", "DESCRIPCION", "DESCRIPCION"}, Forma::Catalogo, false, Defecto::PorClave, "MEX", false},
    {Lista::UsoCFDIFactura, {"CAT_USOCFDI", "C_USOCFDI", "DESCRIPCION", "C_USOCFDI"}, Forma::Catalogo, false, Defecto::Ninguno, nullptr, false},
    {Lista::ObjetoImpPartida, {"CAT_OBJETOIMP", "C_OBJETOIMP", "DESCRIPCION", "C_OBJETOIMP"}, Forma::Catalogo, false, Defecto::Primero, nullptr, false},
    {Lista::TasaOCuotaPartida, {"CAT_TASAOCUOTA", "C_TASAOCUOTA_VALORMAXIMO", nullptr, "IMPUESTO"}, Forma::Tasa, false, Defecto::Ninguno, nullptr, false},
    {Lista::TipoFactorPartida, {"CAT_TIPOFACTOR", "C_TIPOFACTOR", nullptr, "C_TIPOFACTOR"}, Forma::Clave, false, Defecto::Ninguno, nullptr, false},
    {Lista::ImpuestoPartida, {"CAT_IMPUESTO", "C_IMPUESTO", "DESCRIPCION", "C_IMPUESTO"}, Forma::Descripcion, false, Defecto::Ninguno, nullptr, false},
    {Lista::Pais, {"CAT_PAIS", "C_PAIS", "DESCRIPCION", "DESCRIPCION"}, Forma::Descripcion, false, Defecto::PorClave, "MEX", false},
    {Lista::TipoCadenaPago, {"CAT_TIPOCADENAPAGO", "C_TIPOCADENA", "DESCRIPCION", "DESCRIPCION"}, Forma::Catalogo, false, Defecto::Ninguno, nullptr, false},
    {Lista::RegimenFiscal, {"CAT_REGIMENFISCAL", "C_REGIMENFISCAL", "DESCRIPCION", "C_REGIMENFISCAL"}, Forma::Catalogo, true, Defecto::Ninguno, nullptr, false},
    {Lista::Exportacion, {"CAT_EXPORTACION", "C_EXPORTACION", "DESCRIPCION", "C_EXPORTACION"}, Forma::Catalogo, false, Defecto::Ninguno, nullptr, false},
    {Lista::UsoCFDI, {"CAT_USOCFDI", "C_USOCFDI", "DESCRIPCION", "C_USOCFDI"}, Forma::Catalogo, true, Defecto::Ninguno, nullptr, false},
    {Lista::Impuesto, {"CAT_IMPUESTO", "C_IMPUESTO", "DESCRIPCION", "C_IMPUESTO"}, Forma::Descripcion, false, Defecto::Ninguno, nullptr, false},
    {Lista::Moneda, {"CAT_MONEDA", "C_MONEDA", "DESCRIPCION", "C_MONEDA"}, Forma::Catalogo, false, Defecto::PorClave, "MXN", false},
    {Lista::MetodoPago, {"CAT_METODOPAGO", "C_METODOPAGO", "DESCRIPCION", "C_METODOPAGO"}, Forma::Catalogo, false, Defecto::Ninguno, nullptr, false},
    {Lista::ObjetoImp, {"CAT_OBJETOIMP", "C_OBJETOIMP", "DESCRIPCION", "C_OBJETOIMP"}, Forma::Catalogo, false, Defecto::Ninguno, nullptr, false},
};

// Makes the visible text of a row. With key "01" and no description, Espacio gives "01 " with its
// trailing blank, EspacioOClave gives "01" and Guion gives "01-". Code that takes the key back out
// of an item depends on these exact forms.
QString Item(Forma forma, const FilaCatalogo& f) {
  switch (forma) {
    case Forma::Catalogo: return ItemCatalogo(f.clave, f.descripcion);
    case Forma::Descripcion: return f.descripcion;
    case Forma::Clave: return f.clave;
    // For the rate list the key column is the rate itself, so it is parsed as a Decimal and
    // written by TextoTasa instead of being shown as the table holds it.
    case Forma::Tasa: return TextoTasa(Decimal::De(f.clave));
    case Forma::Espacio: return f.clave + u' ' + f.descripcion;
    case Forma::EspacioOClave: return f.descripcion.isEmpty() ? f.clave : f.clave + u' ' + f.descripcion;
    case Forma::Guion: return f.clave + u'-' + f.descripcion;
  }
  // Reached only by a value outside the enum, since each Forma has its case above.
  return {};
}

QStringList Items(const std::vector<FilaCatalogo>& filas) {
  QStringList items;
  for (const auto& f : filas) items << ItemCatalogo(f.clave, f.descripcion);
  return items;
}

// The list `lista` of a table of lists: its rows as items and keys, and its default.
template <class L, size_t N>
ListaCatalogo CargaDe(Conexion& c, const DefListaDe<L> (&tabla)[N], L lista) {
  // A list that the table does not define returns this object as it starts, without items or keys.
  ListaCatalogo r;
  for (const DefListaDe<L>& d : tabla) {
    if (d.lista != lista) continue;
    r.vaciaPrimero = d.vaciaPrimero;
    for (const FilaCatalogo& f : AlmacenMaestros(c).LeeCatalogo(d.consulta)) {
      // A NULL description reads as empty text: such a row is no "Por definir".
      if (d.sinPorDefinir && (f.descripcion.isEmpty() || f.descripcion == QLatin1String("Por definir"))) continue;
      // Items and keys are added together, after the skip above, so that position i in one is
      // position i in the other. The form gets the key of a chosen item from that match.
      r.items << Item(d.forma, f);
      r.claves << f.clave;
    }
    // An empty list keeps its starting default, so index 0 is never set without an item behind it.
    if (d.defecto == Defecto::Primero && !r.items.isEmpty()) r.defecto = 0;
    // indexOf gives -1 when the catalog lacks the key, which means no preselected item. Skipped
    // rows are not counted, because the search runs over the keys already kept.
    if (d.defecto == Defecto::PorClave) r.defecto = int(r.claves.indexOf(QLatin1String(d.claveDefecto)));
    break;
  }
  return r;
}

// Gives the list item for an exact key, or an empty text if no row has it. It serves only tables
// whose description column is called DESCRIPCION.
QString TraeTexto(Conexion& c, const char* tabla, const char* clave, const QString& valor) {
  const auto fila = AlmacenMaestros(c).FilaPorClave(tabla, clave, "DESCRIPCION", valor);
  return fila ? ItemCatalogo(fila->clave, fila->descripcion) : QString();
}

}  // namespace

// Tries the whole text first, as key or description, and splits it only if that fails. In this way
// a description that itself contains the separator is still found. An empty result stands for both
// an unknown index and an unknown value.
QString ObtenerClaveCatalogo(Conexion& c, const QString& valor, int indice) {
  if (indice < 0 || indice >= int(std::size(kIndices))) return {};
  const DefIndice& d = kIndices[indice];
  AlmacenMaestros almacen(c);
  if (auto clave = almacen.BuscaClave(d.tabla, d.clave, d.descripcion, valor)) return *clave;
  // A list item typed or pasted whole, "KEY - Description", names its key.
  const int separador = valor.indexOf(kSeparadorItem);
  // Covers both a text without separator (-1) and one that begins with it (0), where there is no
  // key to the left.
  if (separador <= 0) return {};
  // The left part is compared with keys alone, hence the nullptr: "g03 - Gastos" asks for the key
  // "g03" and returns it as the catalog spells it. What stands to the right of the separator is
  // not checked.
  return almacen.BuscaClave(d.tabla, d.clave, nullptr, valor.left(separador).trimmed()).value_or(QString());
}

// Normalizes typed text to the item the lists show. ObtenerClaveCatalogo must come first: it
// returns the catalog's spelling, which the exact search of FilaPorClave needs.
QString ItemDeCatalogo(Conexion& c, const QString& valor, int indice) {
  const QString clave = ObtenerClaveCatalogo(c, valor, indice);
  if (clave.isEmpty()) return {};
  // The index needs no second check here, because a key that is not empty proves it was in range.
  const DefIndice& d = kIndices[indice];
  // A catalog without a description column, such as the postal codes, has the bare key as its
  // item.
  if (!d.descripcion) return clave;
  const auto fila = AlmacenMaestros(c).FilaPorClave(d.tabla, d.clave, d.descripcion, clave);
  return fila ? ItemCatalogo(fila->clave, fila->descripcion) : clave;
}

bool ExisteClaveCatalogo(Conexion& c, const QString& valor, int indice) {
  return !ObtenerClaveCatalogo(c, valor, indice).isEmpty();
}

namespace {

// A country's text as compared: capitals without accents, punctuation or blanks
// ("E.U.A." and "EUA" read alike), with or without what the SAT puts in brackets
// ("Estados Unidos (los)" reads "ESTADOSUNIDOS" without them).
QString FormaPais(const QString& texto, bool conParentesis) {
  QString r;
  int parentesis = 0;
  // Form D splits an accented letter into the letter and a combining mark. The mark is neither
  // letter nor number, so the test below drops it: "Bretaña" ends as "BRETANA".
  for (const QChar ch : texto.normalized(QString::NormalizationForm_D)) {
    // The brackets themselves are dropped in both modes; conParentesis only decides whether the
    // text inside stays. A closing bracket without its opening one leaves the depth at 0, so the
    // text after it still counts.
    if (ch == u'(') ++parentesis;
    else if (ch == u')') parentesis = std::max(0, parentesis - 1);
    else if ((conParentesis || parentesis == 0) && ch.isLetterOrNumber()) r += ch.toUpper();
  }
  return r;
}

// The names people write for a country that are neither its key nor the
// catalog's description, in the compared form.
constexpr std::pair<const char*, const char*> kNombresPais[] = {
    {"EUA", "USA"}, {"EEUU", "USA"}, {"US", "USA"}, {"ESTADOSUNIDOSDEAMERICA", "USA"},
    {"ESTADOSUNIDOSDENORTEAMERICA", "USA"}, {"UNITEDSTATES", "USA"}, {"UNITEDSTATESOFAMERICA", "USA"},
    {"ESTADOSUNIDOSMEXICANOS", "MEX"}, {"MX", "MEX"}, {"MEJICO", "MEX"},
    {"UK", "GBR"}, {"UNITEDKINGDOM", "GBR"}, {"GRANBRETANA", "GBR"}, {"INGLATERRA", "GBR"},
    {"GERMANY", "DEU"}, {"SPAIN", "ESP"}, {"JAPAN", "JPN"},
};

// A colonia's name as compared: capitals without accents or doubled blanks.
QString FormaColonia(const QString& texto) {
  // Unlike FormaPais, this keeps punctuation and inner blanks, so "Sta. Fe" and "Sta Fe" remain
  // different names. Only the combining marks go.
  QString r;
  for (const QChar ch : texto.normalized(QString::NormalizationForm_D))
    if (ch.category() != QChar::Mark_NonSpacing) r += ch;
  // simplified trims the ends and turns each run of blanks into one: "  San   José " reads "SAN
  // JOSE".
  return r.simplified().toUpper();
}

// Ordered by key so that the countries named in a message always come out in the same order.
const ConsultaLista kPaises{"CAT_PAIS", "C_PAIS", "DESCRIPCION", "C_PAIS"};

// The countries whose catalog name is `texto`: the whole name first, then
// without its brackets ("Corea" is "Corea (la República de)" and "Corea (la
// República Popular Democrática de)").
std::vector<FilaCatalogo> PaisesDelNombre(const std::vector<FilaCatalogo>& paises, const QString& texto) {
  // The second pass runs only when the first finds nothing, so an exact whole name is never made
  // ambiguous by the looser comparison. The text must hold a letter or digit outside brackets,
  // otherwise its form is empty and would equal that of an empty description; both callers check
  // this first.
  for (const bool conParentesis : {true, false}) {
    std::vector<FilaCatalogo> r;
    for (const FilaCatalogo& f : paises)
      if (FormaPais(f.descripcion, conParentesis) == FormaPais(texto, conParentesis)) r.push_back(f);
    if (!r.empty()) return r;
  }
  return {};
}

}  // namespace

// Finds the key of a country written as a list item, a key, a catalog name or one of the names in
// kNombresPais, in that order. An empty result means nothing matched or the name is shared;
// PaisesQueComparten tells the two apart.
QString ClavePais(Conexion& c, const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return {};
  const auto paises = AlmacenMaestros(c).LeeCatalogo(kPaises);
  // The catalog is read once above and searched in memory, as up to three different texts are
  // tested as keys.
  auto esClave = [&](const QString& clave) {
    return std::any_of(paises.begin(), paises.end(), [&](const FilaCatalogo& f) { return f.clave.trimmed() == clave; });
  };
  const qsizetype guion = t.indexOf(QLatin1String(" - "));
  // The left part counts only if it is a real key: "mex - México" gives "MEX". Otherwise the whole
  // text goes on as a name, since a name may contain a dash of its own.
  if (guion > 0 && esClave(t.left(guion).trimmed().toUpper())) return t.left(guion).trimmed().toUpper();
  // Without brackets or punctuation, "mex." and "E.U.A." become "MEX" and "EUA". The first is then
  // found as a key and the second further down in kNombresPais.
  const QString buscado = FormaPais(t, false);
  // A text made of punctuation, or wholly inside brackets, leaves nothing to compare.
  if (buscado.isEmpty()) return {};
  if (esClave(buscado)) return buscado;
  // The catalog's whole name first ("Congo"), then without its brackets; a name
  // two countries share that way ("Corea") names neither.
  const std::vector<FilaCatalogo> nombrados = PaisesDelNombre(paises, t);
  if (nombrados.size() == 1) return nombrados.front().clave.trimmed();
  // Returns at once, so that a name the catalog finds ambiguous is not decided by the list of
  // other names.
  if (nombrados.size() > 1) return {};
  // The key from the constant table must also exist in the catalog that was read; a key the
  // database lacks is not returned.
  for (const auto& [nombre, clave] : kNombresPais)
    if (buscado == QLatin1String(nombre) && esClave(QLatin1String(clave))) return QLatin1String(clave);
  return {};
}

// Explains an empty result of ClavePais by listing the countries that share the name. It searches
// catalog names alone, not keys or the names in kNombresPais, and stays empty unless at least two
// rows match.
QStringList PaisesQueComparten(Conexion& c, const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty() || FormaPais(t, false).isEmpty()) return {};
  const std::vector<FilaCatalogo> nombrados = PaisesDelNombre(AlmacenMaestros(c).LeeCatalogo(kPaises), t);
  if (nombrados.size() < 2) return {};
  QStringList r;
  for (const FilaCatalogo& f : nombrados) r << f.clave.trimmed() + kSeparadorItem + f.descripcion.trimmed();
  return r;
}

QString AvisoPaisAmbiguo(const QString& texto, const QStringList& paises) {
  // Everything but the last country is joined with commas and the last is added with " y ": three
  // items read "A, B y C", two read "A y B".
  QString lista = paises.mid(0, paises.size() - 1).join(QStringLiteral(", "));
  lista += (paises.size() > 1 ? QStringLiteral(" y ") : QString()) + paises.value(paises.size() - 1);
  // The three texts go in through a single arg call, which replaces the markers in one pass. With
  // chained calls, a "%2" inside the typed text would be taken for a marker.
  return QStringLiteral("El País \"%1\" nombra a %2 países del catálogo del SAT: %3. Elija de la lista el que corresponda.")
      .arg(texto.trimmed(), paises.size() == 2 ? QStringLiteral("dos") : QString::number(paises.size()), lista);
}

// Expects the key itself, as ClavePais returns it; blanks around it are the only thing removed. An
// unknown key gives an empty name.
QString NombrePais(Conexion& c, const QString& clave) {
  const auto fila = AlmacenMaestros(c).FilaPorClave(kPaises.tabla, kPaises.clave, kPaises.descripcion, clave.trimmed());
  return fila ? fila->descripcion : QString();
}

// A blank postal code is answered without going to the database.
std::vector<ColoniaSat> ColoniasDelCodigoPostal(Conexion& c, const QString& cp) {
  std::vector<ColoniaSat> r;
  if (cp.trimmed().isEmpty()) return r;
  for (const FilaCatalogo& f : AlmacenMaestros(c).ColoniasDe(cp.trimmed())) r.push_back({f.clave, f.descripcion});
  return r;
}

// Accepts a bare key, an item "key - name" or just the name, always within one postal code. Keys
// are compared before names and exactly as written, apart from outer blanks.
QString ClaveColonia(Conexion& c, const QString& cp, const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return {};
  const auto colonias = ColoniasDelCodigoPostal(c, cp);
  // The key part is taken out in advance, but it is used below only if the text really holds the
  // item separator, so a name with a simple hyphen is not mistaken for an item.
  const QString clave = ObtenerClaveTexto(t, QStringLiteral("-"), -1);
  for (const ColoniaSat& f : colonias)
    if (f.clave == t || (t.contains(kSeparadorItem) && f.clave == clave)) return f.clave;
  // A name two settlements of the code share names neither: the person chooses.
  const auto delNombre = ColoniasDelNombre(colonias, t);
  return delNombre.size() == 1 ? delNombre.front().clave : QString();
}

std::vector<ColoniaSat> ColoniasDelNombre(const std::vector<ColoniaSat>& colonias, const QString& texto) {
  const QString t = texto.trimmed();
  // The 3 is the length of the item separator, so "0001 - Centro" is searched as "Centro". If the
  // separator ever changes length, this number must change with it.
  const QString nombre = FormaColonia(t.contains(kSeparadorItem) ? t.mid(t.indexOf(kSeparadorItem) + 3) : t);
  std::vector<ColoniaSat> r;
  // Without this, an empty name would match any colonia stored without one.
  if (nombre.isEmpty()) return r;
  for (const ColoniaSat& f : colonias)
    if (FormaColonia(f.nombre) == nombre) r.push_back(f);
  return r;
}

// Checks the text before loading the colonias, which saves the query when there is nothing to
// search.
std::vector<ColoniaSat> ColoniasDelNombre(Conexion& c, const QString& cp, const QString& texto) {
  return texto.trimmed().isEmpty() ? std::vector<ColoniaSat>{} : ColoniasDelNombre(ColoniasDelCodigoPostal(c, cp), texto);
}

// Chooses the message by the reason for the rejection: two or more colonias with that name ask the
// person to pick one and list the candidates; otherwise the text is reported as not belonging to
// the postal code. The argument caja names the field to choose in.
QString TextoColoniaRechazada(Conexion& c, const QString& cp, const QString& texto, const QString& caja) {
  const auto delNombre = ColoniasDelNombre(c, cp, texto);
  if (delNombre.size() < 2) return TextoColoniaFuera(texto, cp, caja);
  QStringList items;
  for (const ColoniaSat& f : delNombre) items << ItemCatalogo(f.clave, f.nombre);
  return QStringLiteral("\"%1\" es el nombre de %2 colonias del código postal %3 en el catálogo de colonias del SAT (%4): "
                        "elija en %5 la que corresponda.")
      .arg(texto.trimmed())
      .arg(delNombre.size())
      .arg(cp.trimmed(), items.join(QStringLiteral(", ")), caja);
}

QString TextoColoniaFuera(const QString& colonia, const QString& cp, const QString& caja) {
  return QStringLiteral("La colonia \"%1\" no es una colonia del código postal %2 en el catálogo de colonias del SAT: "
                        "elija en %3 una de las de ese código postal, o déjela vacía.")
      .arg(colonia.trimmed(), cp.trimmed(), caja);
}

// The hint to choose from the list appears only when hayColonias is true, because for a postal
// code without colonias there would be no list to choose from.
QString TextoColoniaQuitada(const QString& colonia, const QString& cp, bool hayColonias) {
  return QStringLiteral("La colonia \"%1\" no es del código postal %2: se quitó%3.")
      .arg(colonia.trimmed(), cp.trimmed(),
           hayColonias ? QStringLiteral("; elija en la lista una de las de ese código postal") : QString());
}

// The caller must already know that the postal code has exactly one colonia; the text states it
// and nothing here counts them.
QString TextoColoniaUnica(const QString& cp, const ColoniaSat& colonia) {
  return QStringLiteral("El código postal %1 tiene una sola colonia en el catálogo del SAT: se llenó con %2.")
      .arg(cp.trimmed(), ItemCatalogo(colonia.clave, colonia.nombre));
}

// The key is looked up among the colonias of this postal code alone, so a key that belongs to
// another code gives an empty name.
QString NombreColonia(Conexion& c, const QString& cp, const QString& clave) {
  for (const ColoniaSat& f : ColoniasDelCodigoPostal(c, cp))
    if (f.clave == clave.trimmed()) return f.nombre;
  return {};
}

QString TraeTextoRegimenFiscal(Conexion& c, const QString& clave) {
  return TraeTexto(c, "CAT_REGIMENFISCAL", "C_REGIMENFISCAL", clave);
}
QString TraeTextoUsoCFDI(Conexion& c, const QString& clave) { return TraeTexto(c, "CAT_USOCFDI", "C_USOCFDI", clave); }
QString TraeTextoMetodoPago(Conexion& c, const QString& clave) {
  return TraeTexto(c, "CAT_METODOPAGO", "C_METODOPAGO", clave);
}

// The enum type selects the table: Lista reads kListas here, ListaComplemento has its own overload
// at the end.
ListaCatalogo CargaLista(Conexion& c, Lista lista) { return CargaDe(c, kListas, lista); }

QStringList UsosPorRegimen(Conexion& c, const QString& regimen) { return Items(AlmacenMaestros(c).UsosConRegimen(regimen)); }

// Gives the regimes allowed for a use, as list items. An unknown use gives none.
QStringList RegimenesPorUso(Conexion& c, const QString& uso) {
  AlmacenMaestros a(c);
  const auto lista = a.RegimenesDeUso(uso);
  if (!lista) return {};
  const auto todos = a.LeeCatalogo({"CAT_REGIMENFISCAL", "C_REGIMENFISCAL", "DESCRIPCION", "C_REGIMENFISCAL"});
  // An empty regime list is read as no restriction and returns all the regimes. CN01 is the
  // exception and returns none.
  if (lista->trimmed().isEmpty()) return uso == QLatin1String("CN01") ? QStringList() : Items(todos);
  QStringList permitidos;
  // Blanks after the commas are removed, so "601, 603" allows "601" and "603". Without the trim, "
  // 603" would not equal the catalog's key.
  for (const QString& k : lista->split(QLatin1Char(','))) permitidos << k.trimmed();
  std::vector<FilaCatalogo> filas;
  // Going through the catalog instead of the permitted list keeps the order by key, brings the
  // descriptions and drops permitted keys the catalog does not have.
  for (const auto& f : todos)
    if (permitidos.contains(f.clave)) filas.push_back(f);
  return Items(filas);
}

// Periodicity "05" is limited to months 13 to 18, both included. Any other value, the empty one
// too, gets the whole month catalog, with those rows in it.
QStringList MesesPorPeriodicidad(Conexion& c, const QString& periodicidad) {
  AlmacenMaestros a(c);
  if (periodicidad == QLatin1String("05")) return Items(a.MesesEntre(QStringLiteral("13"), QStringLiteral("18")));
  return Items(a.LeeCatalogo({"CAT_MESES", "C_MESES", "DESCRIPCION", "C_MESES"}));
}

// Lists the voucher types that suit a kind of document, matching catalog rows by description
// because the pairs below hold names and not keys. "Nota de Crédito" gives the row described
// "Egreso"; a document in none of the pairs gives an empty list.
QStringList TiposComprobante(Conexion& c, const QString& documento, VarianteTipoComprobante variante) {
  struct Par {
    const char* descripcion;
    QStringList documentos;
  };
  // "Factura Global" belongs to Ingreso in the Factura variant alone; with the others it finds no
  // type.
  const bool conGlobal = variante == VarianteTipoComprobante::Factura;
  const Par pares[] = {
      {"Ingreso", conGlobal ? QStringList{QStringLiteral("Factura"), QStringLiteral("Factura Global"), QStringLiteral("Nota de Cargo")}
                            : QStringList{QStringLiteral("Factura"), QStringLiteral("Nota de Cargo")}},
      {"Egreso", {QStringLiteral("Nota de Crédito"), QStringLiteral("Nota de Descuento")}},
      {"Traslado", {QStringLiteral("Traslado")}},
      {"Pago", {QStringLiteral("Recibo de Pago")}},
  };
  QStringList items;
  for (const FilaCatalogo& f :
       AlmacenMaestros(c).LeeCatalogo({"CAT_TIPODECOMPROBANTE", "C_TIPODECOMPROBANTE", "DESCRIPCION", "C_TIPODECOMPROBANTE"})) {
    for (const Par& p : pares) {
      const QString d = QString::fromUtf8(p.descripcion);
      // The Carga variant ignores case, so a row described "INGRESO" also matches there. The other
      // variants need the exact description.
      const bool igual = variante == VarianteTipoComprobante::Carga ? f.descripcion.toUpper() == d.toUpper() : f.descripcion == d;
      if (igual && p.documentos.contains(documento)) items << ItemCatalogo(f.clave, f.descripcion);
    }
  }
  return items;
}

// Tells an unknown branch (nullopt) from a branch whose postal code or regime is empty, and gives
// names to the two members of the pair.
std::optional<CPRegimen> TraeCPRegimenSucursal(Conexion& c, const QString& sucursal) {
  const auto r = AlmacenMaestros(c).CPRegimenSucursal(sucursal);
  if (!r) return std::nullopt;
  return CPRegimen{r->first, r->second};
}

// The result of the update is dropped, so a caller does not learn from here whether a client had
// that RFC.
void ActualizaRegimenCliente(Conexion& c, const QString& rfc, const QString& regimen) {
  AlmacenMaestros(c).FijaRegimenCliente(rfc, regimen);
}

// ---- The lists of the Carta Porte and foreign-trade forms ----

namespace {

using DefListaComplemento = DefListaDe<ListaComplemento>;
using L = ListaComplemento;

// Each list reads its table as its form always has, in the table's order where
// it asks none. A transport's permits are those whose transports include it: the
// SAT's TPXX00 ("Permiso no contemplado en el catálogo") is every transport's.
constexpr DefListaComplemento kListasComplemento[] = {
    {L::ViaEntradaSalidaCP, {"CAT_TRANSPORTE_CP", "C_TRANSPORTE", "DESCRIPCION", nullptr, "C_TRANSPORTE", "01"}, Forma::Espacio},
    {L::PaisCP, {"CAT_PAIS", "C_PAIS", "DESCRIPCION", "C_PAIS"}, Forma::Espacio},
    {L::NacionalidadEmbarcacionCP, {"CAT_PAIS", "C_PAIS", "DESCRIPCION", nullptr}, Forma::Espacio},
    {L::UnidadPesoCP, {"CAT_CLAVEUNIDADPESO_CP", "C_UNIDAD", "NOMBRE", nullptr}, Forma::Espacio},
    {L::RegistroIstmoCP, {"CAT_REGISTROISTMO_CP", "CLAVE", "DESCRIPCION", "CLAVE"}, Forma::Espacio},
    {L::PermisoAutotransporteCP, {"CAT_TIPOPERMISO_CP", "CLAVE", "DESCRIPCION", nullptr, "C_TRANSPORTE", "01"}, Forma::Espacio},
    {L::PermisoMaritimoCP, {"CAT_TIPOPERMISO_CP", "CLAVE", "DESCRIPCION", nullptr, "C_TRANSPORTE", "02"}, Forma::Espacio},
    {L::PermisoAereoCP, {"CAT_TIPOPERMISO_CP", "CLAVE", "DESCRIPCION", nullptr, "C_TRANSPORTE", "03"}, Forma::Espacio},
    {L::SubtipoRemolqueCP, {"CAT_TIPOREMOLQUE_CP", "C_TIPOREMOLQUE", "DESCRIPCION", nullptr}, Forma::Espacio},
    {L::ConfigMaritimaCP, {"CAT_CONFMARITIMA_CP", "C_CONFIGMARITIMA", "DESCRIPCION", nullptr}, Forma::Espacio},
    {L::TipoCargaCP, {"CAT_TIPOCARGA_CP", "C_TIPOCARGA", "DESCRIPCION", nullptr}, Forma::Espacio},
    {L::TipoServicioCP, {"CAT_TIPOSERVICIOS_CP", "CLAVE", "DESCRIPCION", nullptr}, Forma::Espacio},
    {L::TipoTraficoCP, {"CAT_TIPODETRAFICO_CP", "CLAVE", "DESCRIPCION", nullptr}, Forma::Espacio},
    {L::RegimenAduaneroCP, {"CAT_REGIMENADUANERO_CP", "C_REGIMENADUANERO", "DESCRIPCION", "C_REGIMENADUANERO"}, Forma::Espacio},
    {L::TipoMateriaCP, {"CAT_TIPOMATERIA_CP", "CLAVE", "DESCRIPCION", "CLAVE"}, Forma::Espacio},
    {L::SectorCofeprisCP, {"CAT_SECTORCOFEPRIS_CP", "CLAVE", "DESCRIPCION", "CLAVE"}, Forma::Espacio},
    {L::FormaFarmaceuticaCP, {"CAT_FORMAFARMACEUTICA_CP", "CLAVE", "DESCRIPCION", "CLAVE"}, Forma::Espacio},
    {L::CondicionesEspecialesCP, {"CAT_CONDICIONESESPECIALES_CP", "CLAVE", "DESCRIPCION", "CLAVE"}, Forma::Espacio},
    {L::TransporteCP, {"CAT_TRANSPORTE_CP", "C_TRANSPORTE", "DESCRIPCION", nullptr}, Forma::EspacioOClave},
    {L::DocumentoAduaneroCP, {"CAT_DOCUMENTOADUANERO_CP", "C_DOCUMENTOADUANERO", "DESCRIPCION", nullptr}, Forma::EspacioOClave},
    {L::AduanaCP, {"CAT_ADUANA", "C_ADUANA", "DESCRIPCION", nullptr}, Forma::EspacioOClave},
    {L::PatenteCP, {"CAT_PATENTEADUANAL", "C_PATENTEADUANAL", nullptr, nullptr}, Forma::EspacioOClave},
    {L::FiguraTransporteCP, {"CAT_FIGURATRANSPORTE_CP", "CLAVE", "DESCRIPCION", nullptr}, Forma::EspacioOClave},
    {L::ParteTransporteCP, {"CAT_PARTETRANSPORTE_CP", "CLAVE", "DESCRIPCION", nullptr}, Forma::EspacioOClave},
    {L::TipoEstacionCP, {"CAT_TIPOESTACION_CP", "C_ESTACION", "DESCRIPCION", nullptr}, Forma::EspacioOClave},
    {L::TipoContenedorCP, {"CAT_CONTENEDOR_CP", "CLAVE", "TIPO_CONTENEDOR", nullptr}, Forma::Espacio},
    {L::ContenedorMaritimoCP, {"CAT_CONTENEDORMARITIMO_CP", "C_CONTENEDORMARITIMO", "DESCRIPCION", nullptr}, Forma::Espacio},
    {L::DerechoDePasoCP, {"CAT_DERECHOSDEPASO_CP", "C_DERECHOSDEPASO", "DERECHO_PASO", nullptr}, Forma::Espacio},
    {L::TipoCarroCP, {"CAT_TIPOCARRO_CP", "CLAVE", "TIPO_CARRO", nullptr}, Forma::Espacio},
    {L::MotivoTrasladoCE, {"CAT_MOTIVOTRASLADO", "C_MOTIVOTRASLADO", "C_DESCRIPCION", "C_MOTIVOTRASLADO"}, Forma::Guion},
    {L::ClavePedimentoCE, {"CAT_CLAVEPEDIMENTO", "C_CLAVEPEDIMENTO", "C_DESCRIPCION", "C_CLAVEPEDIMENTO"}, Forma::Guion},
    {L::IncotermCE, {"CAT_INCOTERM", "C_INCOTERM", "DESCRIPCION", "C_INCOTERM"}, Forma::Guion},
    {L::FraccionArancelariaCE, {"CAT_FRACCIONARANCELARIA", "C_FRACCIONARANCELARIA", "C_DESCRIPCION", "C_FRACCIONARANCELARIA"}, Forma::Guion},
    {L::UnidadAduanaCE, {"CAT_UNIDADADUANA", "C_UNIDADMEDIDA", "C_DESCRIPCION", "C_UNIDADMEDIDA"}, Forma::Guion},
};

}  // namespace

// Entries of kListasComplemento stop after the form, so the remaining members keep their defaults:
// no leading blank entry, no default item and no skipped rows. Where the order is nullptr, rows
// come in the order the database returns them, with no order promised. The filtered lists keep
// rows whose C_TRANSPORTE holds the given key, alone or inside a comma-separated list.
ListaCatalogo CargaLista(Conexion& c, ListaComplemento lista) { return CargaDe(c, kListasComplemento, lista); }
