/*
 * Builds and runs the SQL for clients, articles and the SAT catalog tables over the Conexion held
 * in c_. A read composes its SELECT, binds the values and hands the cursor to a helper that walks
 * it into plain structs; a write pairs a constant column list with a value list built in the same
 * order. Nothing is cached here, so a caller that wants fresh data simply asks again. The preset
 * taxes of an article live in their own table under the article's id and a partida number, so they
 * are read and written by separate calls, once the article has its id.
 */
#include "catalogs/AlmacenMaestros.h"

#include "platform/db/Conexion.h"

namespace {

// The order here is free, because LeeCliente picks each column by name. A column dropped from this
// list must also leave LeeCliente, which would otherwise ask the row for a name it does not have.
const QString kColumnasCliente = QStringLiteral(
    "ID, CONTRIBUYENTE, RFC, DIRECCION, COLONIA, CIUDAD, DELEGACION, CP, ESTADO, PAIS, PLAZO, CORREO, "
    "METODOPAGO, NUMCTAPAG, NACIONALIDAD, CURP, NUMREGIDTRIB, REGIMENFISCALRECEPTOR");
// Paired by position with ValoresCliente: 17 names here, 17 values there. A column added, removed
// or moved in one must change in the other at the same place, or values land in the wrong columns.
// ID is left out because it is never written, only matched in a WHERE.
const QStringList kEscritasCliente = {
    QStringLiteral("CONTRIBUYENTE"), QStringLiteral("RFC"), QStringLiteral("DIRECCION"), QStringLiteral("COLONIA"),
    QStringLiteral("CIUDAD"), QStringLiteral("DELEGACION"), QStringLiteral("CP"), QStringLiteral("ESTADO"),
    QStringLiteral("PAIS"), QStringLiteral("PLAZO"), QStringLiteral("CORREO"), QStringLiteral("METODOPAGO"),
    QStringLiteral("NUMCTAPAG"), QStringLiteral("NACIONALIDAD"), QStringLiteral("CURP"), QStringLiteral("NUMREGIDTRIB"),
    QStringLiteral("REGIMENFISCALRECEPTOR")};

// UNIDAD and PRECIO stand in a different order here than in kEscritasArticulo. That does no harm,
// since reads go by column name and only the written list is positional.
const QString kColumnasArticulo = QStringLiteral(
    "ID, ARTICULO, DESCRIPCION, PRECIO, UNIDAD, GRAVADO, PGRAVADO, DESCRIPDESCUENTO, PDESCUENTO, "
    "CLAVEPRODSERV, CLAVEUNIDAD, ObjetoImp");
// Paired by position with ValoresArticulo, 11 names for 11 values, under the same rule as the
// client lists.
const QStringList kEscritasArticulo = {
    QStringLiteral("ARTICULO"), QStringLiteral("DESCRIPCION"), QStringLiteral("UNIDAD"), QStringLiteral("PRECIO"),
    QStringLiteral("GRAVADO"), QStringLiteral("PGRAVADO"), QStringLiteral("DESCRIPDESCUENTO"),
    QStringLiteral("PDESCUENTO"), QStringLiteral("CLAVEPRODSERV"), QStringLiteral("CLAVEUNIDAD"),
    QStringLiteral("ObjetoImp")};

// The columns a list may search, by the text of its "Buscar por" entry.
const QStringList kBuscablesCliente = {QStringLiteral("CONTRIBUYENTE"), QStringLiteral("RFC")};
// The names are kept in capitals because Clientes and Articulos compare them with the upper-cased
// request. They also act as the gate for text that goes into the SQL itself, where a bound
// parameter cannot stand for a column name.
const QStringList kBuscablesArticulo = {QStringLiteral("ARTICULO"), QStringLiteral("DESCRIPCION")};

// Follows kEscritasCliente item by item and leaves out the id, so one list serves both the insert
// and the update; the update appends the id itself for its WHERE.
QVariantList ValoresCliente(const Cliente& c) {
  return {c.contribuyente, c.rfc, c.direccion, c.colonia, c.ciudad, c.delegacion, c.cp, c.estado, c.pais, c.plazo,
          c.correo, c.metodoPago, c.numCtaPag, c.nacionalidad, c.curp, c.numRegIdTrib, c.regimenFiscalReceptor};
}

// Follows kEscritasArticulo item by item. Decimal has to be wrapped with QVariant::fromValue,
// unlike the strings and the int, which convert to QVariant on their own. The impuestos vector is
// not part of the row.
QVariantList ValoresArticulo(const Articulo& a) {
  return {a.articulo, a.descripcion, a.unidad, QVariant::fromValue(a.precio), a.gravado, QVariant::fromValue(a.pGravado),
          a.descripDescuento, QVariant::fromValue(a.pDescuento), a.clavePRODSERV, a.claveUnidad, a.objetoImp};
}

// Builds the SET part of an UPDATE with one placeholder for each column: RFC and CP give "RFC = ?,
// CP = ?". The values must then be bound in the order of the list.
QString Asignaciones(const QStringList& columnas) {
  QStringList a;
  for (const auto& c : columnas) a << c + QStringLiteral(" = ?");
  return a.join(QStringLiteral(", "));
}

// "<column> LIKE <pattern>" without regard to case and accents; the caller escapes
// the typed % and _ (Conexion::EscapaLike).
QString CondicionPrefijo(const Conexion& c, const QString& columna) {
  // The column and the placeholder are folded by the same function, so both sides of the LIKE
  // compare in the same form. The two backslashes in the source are a single one in the SQL, and
  // it must stay the escape character that EscapaLike writes.
  return QStringLiteral("%1 LIKE %2 ESCAPE '\\'").arg(c.Pliega(columna), c.Pliega(QStringLiteral("?")));
}

// Works for a query that names its key column CLAVE and, with conDescripcion, its second column
// DESCRIPCION. The flag must match the SELECT: with false the description is left empty and the
// column is not asked for, as the query may not have it.
std::vector<FilaCatalogo> Filas(Registros r, bool conDescripcion) {
  std::vector<FilaCatalogo> filas;
  while (r.Siguiente()) filas.push_back({r.Texto(QStringLiteral("CLAVE")), conDescripcion ? r.Texto(QStringLiteral("DESCRIPCION")) : QString()});
  return filas;
}

// The aliases let Filas read any catalog, whatever its own column names are: C_MONEDA comes out as
// CLAVE, NOMBRE as DESCRIPCION. The names are joined into the statement as text, so they must be
// constants of the program and not typed input.
QString SelectClaveDescripcion(const char* tabla, const char* clave, const char* descripcion) {
  return descripcion ? QStringLiteral("SELECT %1 AS CLAVE, %2 AS DESCRIPCION FROM %3").arg(QLatin1String(clave), QLatin1String(descripcion), QLatin1String(tabla))
                     : QStringLiteral("SELECT %1 AS CLAVE FROM %2").arg(QLatin1String(clave), QLatin1String(tabla));
}

// Reads the current row and does not move the cursor, so the caller must have had true from
// Siguiente first.
Cliente LeeCliente(const Registros& r) {
  Cliente c;
  c.id = r.Entero(QStringLiteral("ID"));
  c.contribuyente = r.Texto(QStringLiteral("CONTRIBUYENTE"));
  c.rfc = r.Texto(QStringLiteral("RFC"));
  c.direccion = r.Texto(QStringLiteral("DIRECCION"));
  c.colonia = r.Texto(QStringLiteral("COLONIA"));
  c.ciudad = r.Texto(QStringLiteral("CIUDAD"));
  c.delegacion = r.Texto(QStringLiteral("DELEGACION"));
  c.cp = r.Texto(QStringLiteral("CP"));
  c.estado = r.Texto(QStringLiteral("ESTADO"));
  c.pais = r.Texto(QStringLiteral("PAIS"));
  c.plazo = int(r.Entero(QStringLiteral("PLAZO")));
  c.correo = r.Texto(QStringLiteral("CORREO"));
  c.metodoPago = r.Texto(QStringLiteral("METODOPAGO"));
  c.numCtaPag = r.Texto(QStringLiteral("NUMCTAPAG"));
  c.nacionalidad = r.Texto(QStringLiteral("NACIONALIDAD"));
  c.curp = r.Texto(QStringLiteral("CURP"));
  c.numRegIdTrib = r.Texto(QStringLiteral("NUMREGIDTRIB"));
  c.regimenFiscalReceptor = r.Texto(QStringLiteral("REGIMENFISCALRECEPTOR"));
  return c;
}

// Fills the article's own columns from the current row. The impuestos vector stays empty;
// ImpuestosDe reads it when it is needed.
Articulo LeeArticulo(const Registros& r) {
  Articulo a;
  a.id = r.Entero(QStringLiteral("ID"));
  a.articulo = r.Texto(QStringLiteral("ARTICULO"));
  a.descripcion = r.Texto(QStringLiteral("DESCRIPCION"));
  a.precio = r.DecimalDe(QStringLiteral("PRECIO"));
  a.unidad = r.Texto(QStringLiteral("UNIDAD"));
  a.gravado = int(r.Entero(QStringLiteral("GRAVADO")));
  a.pGravado = r.DecimalDe(QStringLiteral("PGRAVADO"));
  // Only a NULL takes the default label "Descuento:", the same one a new Articulo starts with. A
  // stored text, even an empty one, is read as it is.
  a.descripDescuento = r.EsNulo(QStringLiteral("DESCRIPDESCUENTO")) ? QStringLiteral("Descuento:") : r.Texto(QStringLiteral("DESCRIPDESCUENTO"));
  a.pDescuento = r.DecimalDe(QStringLiteral("PDESCUENTO"));
  a.clavePRODSERV = r.Texto(QStringLiteral("CLAVEPRODSERV"));
  a.claveUnidad = r.Texto(QStringLiteral("CLAVEUNIDAD"));
  a.objetoImp = r.Texto(QStringLiteral("ObjetoImp"));
  return a;
}

std::vector<TasaCatalogo> Tasas(Registros r) {
  std::vector<TasaCatalogo> t;
  while (r.Siguiente()) t.push_back({r.Texto(QStringLiteral("RANGOOFIJO")), r.DecimalDe(QStringLiteral("C_TASAOCUOTA_VALORMAXIMO"))});
  return t;
}

// The argument ends up in the SQL as a column name, so just the two known names pass. Any other
// text, the empty one included, gives an empty string and the query runs without this condition.
// Both spellings of yes, with and without the accent, count.
QString CondicionAplica(const QString& aplica) {
  if (aplica != QLatin1String("TRASLADO") && aplica != QLatin1String("RETENCION")) return {};
  return QStringLiteral(" AND %1 IN ('Si', 'Sí')").arg(aplica);
}

}  // namespace

// Runs a list definition: the optional filter first, then the optional order, since WHERE has to
// come before ORDER BY in the statement.
std::vector<FilaCatalogo> AlmacenMaestros::LeeCatalogo(const ConsultaLista& q) {
  QString sql = SelectClaveDescripcion(q.tabla, q.clave, q.descripcion);
  QVariantList p;
  if (q.filtro) {
    // Commas are put around the stored list, and its blanks removed, so that a key matches only as
    // a whole item. "01, 02" becomes ",01,02," and is found by "%,02,%", while a search for "2"
    // looks for "%,2,%" and finds nothing. A column with a single key works the same way.
    sql += QStringLiteral(" WHERE ',' || REPLACE(%1, ' ', '') || ',' LIKE ? ESCAPE '\\'").arg(QLatin1String(q.filtro));
    p << QStringLiteral("%,") + Conexion::EscapaLike(QString::fromLatin1(q.valorFiltro)) + QStringLiteral(",%");
  }
  if (q.orden) sql += QStringLiteral(" ORDER BY %1").arg(QLatin1String(q.orden));
  return Filas(c_.Consulta(sql, p), q.descripcion != nullptr);
}

std::optional<QString> AlmacenMaestros::BuscaClave(const char* tabla, const char* clave, const char* descripcion,
                                                   const QString& valor) {
  const QString k = QLatin1String(clave);
  const QString t = QLatin1String(tabla);
  // The key as the catalog spells it, first by the index, then in any case
  // ("h87" is H87); the description in any case and without accents.
  auto r = c_.Consulta(QStringLiteral("SELECT %1 AS CLAVE FROM %2 WHERE %1 = ? LIMIT 1").arg(k, t), {valor});
  if (r.Siguiente()) return r.Texto(QStringLiteral("CLAVE"));
  // The folded comparison is kept as text because it is used twice below, once to select and once
  // to rank. Each use brings its own placeholder.
  const QString clavePlegada = QStringLiteral("%1 = %2").arg(c_.Pliega(k), c_.Pliega(QStringLiteral("?")));
  if (!descripcion) {
    r = c_.Consulta(QStringLiteral("SELECT %1 AS CLAVE FROM %2 WHERE %3 LIMIT 1").arg(k, t, clavePlegada), {valor});
  } else {
    // A key in any case comes before a description that happens to read the same.
    const QString condicion =
        QStringLiteral("%1 OR %2 = %3").arg(clavePlegada, c_.Pliega(QLatin1String(descripcion)), c_.Pliega(QStringLiteral("?")));
    // The value is bound three times: for the key, for the description and for the key again
    // inside the CASE. The CASE ranks key matches 0 and description matches 1, so LIMIT 1 takes a
    // description only when no key matched.
    r = c_.Consulta(QStringLiteral("SELECT %1 AS CLAVE FROM %2 WHERE %3 ORDER BY CASE WHEN %4 THEN 0 ELSE 1 END LIMIT 1")
                        .arg(k, t, condicion, clavePlegada),
                    {valor, valor, valor});
  }
  if (!r.Siguiente()) return std::nullopt;
  return r.Texto(QStringLiteral("CLAVE"));
}

std::vector<FilaCatalogo> AlmacenMaestros::ColoniasDe(const QString& cp) {
  std::vector<FilaCatalogo> filas;
  // A database that never took the foreign-trade catalogs has no colonias to offer.
  if (!c_.ExisteTabla(QStringLiteral("CAT_COLONIA"))) return filas;
  // The second sort column settles the order of colonias that share a name. Keys and names are
  // trimmed on the way out, so callers can compare them directly with trimmed text.
  Registros r = c_.Consulta(
      QStringLiteral("SELECT CLAVECOLONIA, DESCOLONIA FROM CAT_COLONIA WHERE CLAVECP = ? ORDER BY DESCOLONIA, CLAVECOLONIA"), {cp});
  while (r.Siguiente())
    filas.push_back({r.Texto(QStringLiteral("CLAVECOLONIA")).trimmed(), r.Texto(QStringLiteral("DESCOLONIA")).trimmed()});
  return filas;
}

std::optional<FilaCatalogo> AlmacenMaestros::FilaPorClave(const char* tabla, const char* clave, const char* descripcion,
                                                          const QString& valor) {
  // The key is compared with a plain equals, without the folding of BuscaClave, so callers should
  // pass the catalog's own spelling.
  const auto filas = Filas(c_.Consulta(SelectClaveDescripcion(tabla, clave, descripcion) +
                                           QStringLiteral(" WHERE %1 = ?").arg(QLatin1String(clave)), {valor}),
                           descripcion != nullptr);
  if (filas.empty()) return std::nullopt;
  // Should several rows carry the key, the last one read is returned; the query sets no order
  // among them.
  return filas.back();
}

// Looks for the text anywhere in the column, not for a whole item as LeeCatalogo's filter does:
// "60" would find a list holding "601". Pass a complete key to select one regime.
std::vector<FilaCatalogo> AlmacenMaestros::UsosConRegimen(const QString& regimen) {
  return Filas(c_.Consulta(QStringLiteral("SELECT C_USOCFDI AS CLAVE, DESCRIPCION FROM CAT_USOCFDI "
                                          "WHERE C_REGIMENFISCALRECEPTOR LIKE ? ESCAPE '\\' ORDER BY C_USOCFDI"),
                           {QStringLiteral("%") + Conexion::EscapaLike(regimen) + QStringLiteral("%")}),
               true);
}

// No row gives nullopt, while a row with an empty list gives an empty text. RegimenesPorUso
// depends on that difference, so the two must not be merged.
std::optional<QString> AlmacenMaestros::RegimenesDeUso(const QString& uso) {
  auto r = c_.Consulta(QStringLiteral("SELECT C_REGIMENFISCALRECEPTOR FROM CAT_USOCFDI WHERE C_USOCFDI LIKE ? ESCAPE '\\' "
                                      "ORDER BY C_REGIMENFISCALRECEPTOR LIMIT 1"),
                       {QStringLiteral("%") + Conexion::EscapaLike(uso) + QStringLiteral("%")});
  if (!r.Siguiente()) return std::nullopt;
  return r.Texto(QStringLiteral("C_REGIMENFISCALRECEPTOR"));
}

// Both ends are included: "13" and "18" bring the rows for both of those keys too.
std::vector<FilaCatalogo> AlmacenMaestros::MesesEntre(const QString& desde, const QString& hasta) {
  return Filas(c_.Consulta(QStringLiteral("SELECT C_MESES AS CLAVE, DESCRIPCION FROM CAT_MESES "
                                          "WHERE C_MESES >= ? AND C_MESES <= ? ORDER BY C_MESES"),
                           {desde, hasta}),
               true);
}

// The tax must match exactly and the factor by its beginning, so "Ta" is enough for "Tasa".
// CondicionAplica adds its text after the last condition, and it binds nothing, so the two values
// keep their places.
std::vector<TasaCatalogo> AlmacenMaestros::TasasPorImpuesto(const QString& impuesto, const QString& prefijoFactor,
                                                            const QString& aplica) {
  return Tasas(c_.Consulta(QStringLiteral("SELECT RANGOOFIJO, C_TASAOCUOTA_VALORMAXIMO FROM CAT_TASAOCUOTA "
                                          "WHERE IMPUESTO = ? AND FACTOR LIKE ? ESCAPE '\\'%1")
                               .arg(CondicionAplica(aplica)),
                           {impuesto, Conexion::EscapaLike(prefijoFactor) + QStringLiteral("%")}));
}

// The mirror of TasasPorImpuesto: here the tax is the prefix and the factor is exact, and the
// bound values change order accordingly.
std::vector<TasaCatalogo> AlmacenMaestros::TasasPorFactor(const QString& prefijoImpuesto, const QString& factor,
                                                          const QString& aplica) {
  return Tasas(c_.Consulta(QStringLiteral("SELECT RANGOOFIJO, C_TASAOCUOTA_VALORMAXIMO FROM CAT_TASAOCUOTA "
                                          "WHERE IMPUESTO LIKE ? ESCAPE '\\' AND FACTOR = ?%1")
                               .arg(CondicionAplica(aplica)),
                           {Conexion::EscapaLike(prefijoImpuesto) + QStringLiteral("%"), factor}));
}

// The pattern is bound just as it arrives. Unlike Clientes and Articulos, this method neither
// escapes it nor adds a "%", so the caller decides where the wildcards go and must escape typed
// ones.
std::vector<FilaCatalogo> AlmacenMaestros::BuscaEnCatalogo(const char* tabla, const char* clave, const char* descripcion,
                                                           const char* columnaBuscada, const QString& patron,
                                                           const char* orden) {
  QString sql = SelectClaveDescripcion(tabla, clave, descripcion) +
                QStringLiteral(" WHERE ") + CondicionPrefijo(c_, QLatin1String(columnaBuscada));
  if (orden) sql += QStringLiteral(" ORDER BY %1").arg(QLatin1String(orden));
  return Filas(c_.Consulta(sql, {patron}), descripcion != nullptr);
}

std::optional<std::pair<QString, QString>> AlmacenMaestros::CPRegimenSucursal(const QString& sucursal) {
  auto r = c_.Consulta(QStringLiteral("SELECT CP, REGIMEN FROM SUCURSALES WHERE SUCURSAL = ?"), {sucursal});
  if (!r.Siguiente()) return std::nullopt;
  return std::make_pair(r.Texto(QStringLiteral("CP")), r.Texto(QStringLiteral("REGIMEN")));
}

// Changes each client row that carries the RFC, not just one, and returns the result of Ejecuta.
int AlmacenMaestros::FijaRegimenCliente(const QString& rfc, const QString& regimen) {
  return c_.Ejecuta(QStringLiteral("UPDATE CLIENTES SET REGIMENFISCALRECEPTOR = ? WHERE RFC = ?"), {regimen, rfc});
}

std::vector<std::pair<QString, QString>> AlmacenMaestros::ClientesDe(const QString& valor, bool porRfc) {
  std::vector<std::pair<QString, QString>> l;
  Registros r = c_.Consulta(porRfc ? QStringLiteral("SELECT RFC, CONTRIBUYENTE FROM CLIENTES WHERE RFC = ?")
                                   : QStringLiteral("SELECT RFC, CONTRIBUYENTE FROM CLIENTES WHERE CONTRIBUYENTE = ?"),
                            {valor});
  while (r.Siguiente()) l.emplace_back(r.Texto(QStringLiteral("RFC")), r.Texto(QStringLiteral("CONTRIBUYENTE")));
  return l;
}

// "rfc" is raised to "RFC" and accepted. A column outside kBuscablesCliente, such as the empty
// default, drops the condition and ignores the prefix, so the whole table comes back by ID.
std::vector<Cliente> AlmacenMaestros::Clientes(const QString& columnaBuscada, const QString& prefijo) {
  QString sql = QStringLiteral("SELECT %1 FROM CLIENTES").arg(kColumnasCliente);
  QVariantList p;
  const QString columna = columnaBuscada.toUpper();
  if (kBuscablesCliente.contains(columna)) {
    sql += QStringLiteral(" WHERE ") + CondicionPrefijo(c_, columna);
    p << Conexion::EscapaLike(prefijo) + QStringLiteral("%");
  }
  sql += QStringLiteral(" ORDER BY ID");
  std::vector<Cliente> v;
  auto r = c_.Consulta(sql, p);
  while (r.Siguiente()) v.push_back(LeeCliente(r));
  return v;
}

// c.id is not sent; the value returned by Inserta is what the caller should keep as the id.
qint64 AlmacenMaestros::InsertaCliente(const Cliente& c) {
  return c_.Inserta(QStringLiteral("CLIENTES"), kEscritasCliente, ValoresCliente(c));
}

void AlmacenMaestros::ActualizaCliente(const Cliente& c) {
  QVariantList p = ValoresCliente(c);
  // The id goes last because the WHERE placeholder follows all those of the SET part.
  p << c.id;
  c_.Ejecuta(QStringLiteral("UPDATE CLIENTES SET %1 WHERE ID = ?").arg(Asignaciones(kEscritasCliente)), p);
}

void AlmacenMaestros::BorraCliente(qint64 id) { c_.Ejecuta(QStringLiteral("DELETE FROM CLIENTES WHERE ID = ?"), {id}); }

std::vector<Articulo> AlmacenMaestros::Articulos(const QString& columnaBuscada, const QString& prefijo) {
  QString sql = QStringLiteral("SELECT %1 FROM ARTICULOS").arg(kColumnasArticulo);
  QVariantList p;
  const QString columna = columnaBuscada.toUpper();
  if (kBuscablesArticulo.contains(columna)) {
    sql += QStringLiteral(" WHERE ") + CondicionPrefijo(c_, columna);
    p << Conexion::EscapaLike(prefijo) + QStringLiteral("%");
  }
  sql += QStringLiteral(" ORDER BY ID");
  std::vector<Articulo> v;
  auto r = c_.Consulta(sql, p);
  while (r.Siguiente()) v.push_back(LeeArticulo(r));
  return v;
}

std::vector<ImpuestoArticulo> AlmacenMaestros::ImpuestosDe(qint64 idArticulo) {
  std::vector<ImpuestoArticulo> v;
  auto r = c_.Consulta(QStringLiteral("SELECT PARTIDA, RETENCIONOTRASLADO, IMPUESTO, TIPOFACTOR, TASAOCUOTA "
                                      "FROM IMPUESTOS_ARTICULOS WHERE IDARTICULO = ? ORDER BY PARTIDA"),
                       {idArticulo});
  while (r.Siguiente())
    v.push_back({int(r.Entero(QStringLiteral("PARTIDA"))), r.Texto(QStringLiteral("RETENCIONOTRASLADO")),
                 r.Texto(QStringLiteral("IMPUESTO")), r.Texto(QStringLiteral("TIPOFACTOR")),
                 r.DecimalDe(QStringLiteral("TASAOCUOTA"))});
  return v;
}

// salvoId leaves out the article being edited, which would otherwise clash with its own code when
// saved unchanged.
bool AlmacenMaestros::ExisteCodigo(const QString& articulo, qint64 salvoId) {
  return c_.Escalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULOS WHERE ARTICULO = ? AND ID <> ?"), {articulo, salvoId})
             .toLongLong() > 0;
}

qint64 AlmacenMaestros::InsertaArticulo(const Articulo& a) {
  return c_.Inserta(QStringLiteral("ARTICULOS"), kEscritasArticulo, ValoresArticulo(a));
}

// Leaves the tax rows alone. They hold a copy of the article code, so after a change of code each
// one needs ActualizaImpuesto to carry the new text.
void AlmacenMaestros::ActualizaArticulo(const Articulo& a) {
  QVariantList p = ValoresArticulo(a);
  p << a.id;
  c_.Ejecuta(QStringLiteral("UPDATE ARTICULOS SET %1 WHERE ID = ?").arg(Asignaciones(kEscritasArticulo)), p);
}

// An article without taxes gets 1, through COALESCE; one with partidas 1, 2 and 4 gets 5, so gaps
// are not refilled. The number is not reserved: store the row before asking for the next one.
int AlmacenMaestros::SiguientePartida(qint64 idArticulo) {
  return int(c_.Escalar(QStringLiteral("SELECT COALESCE(MAX(PARTIDA), 0) + 1 FROM IMPUESTOS_ARTICULOS WHERE IDARTICULO = ?"),
                        {idArticulo}).toLongLong());
}

// i.partida is stored as given, so a new row needs its number from SiguientePartida first. The
// rate goes through Redondea(6) here and in ActualizaImpuesto; keep both alike so that saving a
// row again does not change its rate.
void AlmacenMaestros::InsertaImpuesto(qint64 idArticulo, const QString& articulo, const ImpuestoArticulo& i) {
  c_.Inserta(QStringLiteral("IMPUESTOS_ARTICULOS"),
             {QStringLiteral("PARTIDA"), QStringLiteral("IDARTICULO"), QStringLiteral("ARTICULO"),
              QStringLiteral("RETENCIONOTRASLADO"), QStringLiteral("IMPUESTO"), QStringLiteral("TIPOFACTOR"),
              QStringLiteral("TASAOCUOTA")},
             {i.partida, idArticulo, articulo, i.retencionOTraslado, i.impuesto, i.tipoFactor,
              QVariant::fromValue(i.tasaOCuota.Redondea(6))});
}

// A row is found by article id and partida together, as partida numbers repeat from one article to
// another. Neither of the two is changed.
void AlmacenMaestros::ActualizaImpuesto(qint64 idArticulo, const QString& articulo, const ImpuestoArticulo& i) {
  c_.Ejecuta(QStringLiteral("UPDATE IMPUESTOS_ARTICULOS SET ARTICULO = ?, RETENCIONOTRASLADO = ?, IMPUESTO = ?, "
                            "TIPOFACTOR = ?, TASAOCUOTA = ? WHERE IDARTICULO = ? AND PARTIDA = ?"),
             {articulo, i.retencionOTraslado, i.impuesto, i.tipoFactor, QVariant::fromValue(i.tasaOCuota.Redondea(6)),
              idArticulo, i.partida});
}

void AlmacenMaestros::BorraImpuesto(qint64 idArticulo, int partida) {
  c_.Ejecuta(QStringLiteral("DELETE FROM IMPUESTOS_ARTICULOS WHERE IDARTICULO = ? AND PARTIDA = ?"), {idArticulo, partida});
}

// The taxes go first. If the second statement does not run, an article without taxes remains, but
// no tax row is left pointing at an article that is gone.
void AlmacenMaestros::BorraArticulo(qint64 id) {
  c_.Ejecuta(QStringLiteral("DELETE FROM IMPUESTOS_ARTICULOS WHERE IDARTICULO = ?"), {id});
  c_.Ejecuta(QStringLiteral("DELETE FROM ARTICULOS WHERE ID = ?"), {id});
}
