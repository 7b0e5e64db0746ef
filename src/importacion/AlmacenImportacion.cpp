/*
 * Read-only lookups in the database: branches, series, settings, catalogue keys, rates and
 * document UUIDs. Each method runs one query on c_ and copies the rows into plain values. Lists
 * come back empty when nothing matches, and the lookups of a single value return nullopt. Values
 * to search for are bound as parameters, while table and column names are part of the SQL text.
 */
#include "importacion/AlmacenImportacion.h"

#include "platform/db/Conexion.h"

// There is no ORDER BY, so callers must not rely on the order of the list.
QStringList AlmacenImportacion::Sucursales() {
  QStringList r;
  Registros f = c_.Consulta(QStringLiteral("SELECT SUCURSAL FROM SUCURSALES"));
  while (f.Siguiente()) r << f.Texto(QStringLiteral("SUCURSAL"));
  return r;
}

// The document type is trimmed on both sides, so " I " finds rows stored as "I". A null branch in
// the table counts as empty and matches an empty `sucursal`.
QStringList AlmacenImportacion::Series(const QString& sucursal, const QString& tipoDocumento) {
  QStringList r;
  Registros f = c_.Consulta(
      QStringLiteral("SELECT SERIE FROM CLAFIEL WHERE COALESCE(SUCURSAL, '') = ? AND TRIM(COALESCE(TIPO_DOCUMENTO, '')) = ?"),
      {sucursal, tipoDocumento.trimmed()});
  while (f.Siguiente()) r << f.Texto(QStringLiteral("SERIE"));
  return r;
}

// Returns the series as stored, not the argument. A null series counts as empty in the comparison,
// so a result holding an empty text still means that a row was found; only nullopt means none.
std::optional<QString> AlmacenImportacion::SerieValida(const QString& sucursal, const QString& tipoDocumento,
                                                       const QString& serie) {
  Registros f = c_.Consulta(QStringLiteral("SELECT SERIE FROM CLAFIEL WHERE COALESCE(SUCURSAL, '') = ? AND "
                                           "COALESCE(TIPO_DOCUMENTO, '') = ? AND COALESCE(SERIE, '') = ? LIMIT 1"),
                            {sucursal, tipoDocumento, serie});
  if (!f.Siguiente()) return std::nullopt;
  return f.Texto(QStringLiteral("SERIE"));
}

// Takes a single row of settings. Without one, the result keeps the defaults of Extras; a null
// flag or a null DESGLOCE likewise leaves its own default in place.
AlmacenImportacion::Extras AlmacenImportacion::LeeExtras() {
  Extras e;
  Registros f = c_.Consulta(QStringLiteral(
      "SELECT GARANTIA, TGARANTIA, SERVICIO, TSERVICIO, PROMOCIONES, TPROMOCIONES, CUPONES, TCUPONES, PAGARE, "
      "PINTERES, PPLAZO, DESGLOCE FROM VARSIS LIMIT 1"));
  if (!f.Siguiente()) return e;
  auto elemento = [&f](const char* bandera, const char* texto) {
    Extras::Elemento r;
    if (!f.EsNulo(QLatin1String(bandera))) r.activo = f.Entero(QLatin1String(bandera)) != 0;
    r.texto = f.Texto(QLatin1String(texto));
    return r;
  };
  e.garantia = elemento("GARANTIA", "TGARANTIA");
  e.servicio = elemento("SERVICIO", "TSERVICIO");
  e.promocion = elemento("PROMOCIONES", "TPROMOCIONES");
  e.cupon = elemento("CUPONES", "TCUPONES");
  if (!f.EsNulo(QStringLiteral("PAGARE"))) e.pagare.activo = f.Entero(QStringLiteral("PAGARE")) != 0;
  const QString interes =
      f.EsNulo(QStringLiteral("PINTERES")) ? QString() : f.DecimalDe(QStringLiteral("PINTERES")).TextoMinimo();
  // Joins both values with a slash that is present even when one is missing: a null PINTERES with
  // a PPLAZO of "12" gives "/12".
  e.pagare.texto = interes + QLatin1Char('/') + f.Texto(QStringLiteral("PPLAZO"));
  if (!f.EsNulo(QStringLiteral("DESGLOCE"))) e.desgloce = int(f.Entero(QStringLiteral("DESGLOCE")));
  return e;
}

// Finds the first row where at least one of the columns equals `valor`. For columns A and B the
// condition is "A = ? OR B = ?", with each side passed through Pliega so both are compared in the
// same form, and the value is bound twice. `columnas` needs at least one name, or the WHERE would
// be empty. Names go into the SQL unescaped, so pass only fixed identifiers. When several rows
// match, which one is returned is not defined.
std::optional<QString> AlmacenImportacion::BuscaClave(const char* tabla, const char* clave,
                                                      std::initializer_list<const char*> columnas, const QString& valor) {
  QStringList condiciones;
  QVariantList parametros;
  for (const char* c : columnas) {
    condiciones << c_.Pliega(QLatin1String(c)) + QStringLiteral(" = ") + c_.Pliega(QStringLiteral("?"));
    parametros << valor;
  }
  Registros f = c_.Consulta(QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
                                .arg(QLatin1String(clave), QLatin1String(tabla), condiciones.join(QStringLiteral(" OR "))),
                            parametros);
  if (!f.Siguiente()) return std::nullopt;
  return f.Texto(QLatin1String(clave));
}

std::vector<AlmacenImportacion::Tasa> AlmacenImportacion::Tasas(const QString& impuesto, const QString& factor) {
  std::vector<Tasa> r;
  // The parameters follow the order of the placeholders: first the tax, then the factor. As in
  // BuscaClave, column and placeholder both go through Pliega.
  Registros f = c_.Consulta(
      QStringLiteral("SELECT RANGOOFIJO, TRASLADO, RETENCION, C_TASAOCUOTA_VALORMAXIMO FROM CAT_TASAOCUOTA WHERE %1 = %2 "
                     "AND %3 = %4")
          .arg(c_.Pliega(QStringLiteral("IMPUESTO")), c_.Pliega(QStringLiteral("?")), c_.Pliega(QStringLiteral("FACTOR")),
               c_.Pliega(QStringLiteral("?"))),
      {impuesto, factor});
  while (f.Siguiente())
    r.push_back({f.Texto(QStringLiteral("RANGOOFIJO")), f.Texto(QStringLiteral("TRASLADO")),
                 f.Texto(QStringLiteral("RETENCION")), f.DecimalDe(QStringLiteral("C_TASAOCUOTA_VALORMAXIMO"))});
  return r;
}

// nullopt means there is no row for the series and folio; a row whose UUID is empty still gives a
// value, so callers must check both cases.
std::optional<QString> AlmacenImportacion::UUIDDocumento(const QString& serie, qint64 folio) {
  Registros f = c_.Consulta(QStringLiteral("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ? LIMIT 1"),
                            {serie, folio});
  if (!f.Siguiente()) return std::nullopt;
  return f.Texto(QStringLiteral("UUID"));
}
