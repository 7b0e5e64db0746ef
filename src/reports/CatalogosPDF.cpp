#include "reports/CatalogosPDF.h"

#include "platform/db/Conexion.h"
#include "platform/reports/FilasConsulta.h"
#include "platform/reports/Reporte.h"

namespace {

struct Par {
  const char* titulo;
  const char* columna;
};
struct DefCatalogo {
  const char* tabla;
  std::vector<Par> pares;  // first the key, then the description, then columns only selected
};

const std::vector<DefCatalogo>& Definiciones() {
  static const std::vector<DefCatalogo> d = {
      {"CAT_CLAVEPRODSERV", {{"Clave", "C_CLAVEPRODSERV"}, {"Descripcion", "DESCRIPCION"}}},
      {"CAT_CLAVEUNIDAD", {{"Clave", "C_CLAVEUNIDAD"}, {"Descripcion", "NOMBRE"}}},
      {"CAT_CODIGOPOSTAL", {{"Clave", "C_CODIGOPOSTAL"}, {"Estado", "C_ESTADO"}, {"Municipio", "C_MUNICIPIO"}, {"Localidad", "C_LOCALIDAD"}}},
      {"CAT_COLONIA", {{"Clave", "CLAVECOLONIA"}, {"Descripcion", "DESCOLONIA"}, {"CP", "CLAVECP"}}},
      {"CAT_ESTADOS", {{"Clave", "C_ESTADO"}, {"Descripcion", "C_DESCRIPCION"}}},
      {"CAT_EXPORTACION", {{"Clave", "C_EXPORTACION"}, {"Descripcion", "DESCRIPCION"}}},
      {"CAT_FORMAPAGO", {{"Clave", "C_FORMAPAGO"}, {"Descripcion", "DESCRIPCION"}}},
      {"CAT_IMPUESTO", {{"Clave", "C_IMPUESTO"}, {"Descripcion", "DESCRIPCION"}}},
      {"CAT_MESES", {{"Clave", "C_MESES"}, {"Descripcion", "DESCRIPCION"}}},
      {"CAT_METODOPAGO", {{"Clave", "C_METODOPAGO"}, {"Descripcion", "DESCRIPCION"}}},
      {"CAT_MONEDA", {{"Clave", "C_MONEDA"}, {"Descripcion", "DESCRIPCION"}}},
      {"CAT_NUMPEDIMENTOADUANA", {{"Aduana", "C_ADUANA"}, {"Patente", "PATENTE"}, {"Ejercicio", "EJERCICIO"}, {"Cantidad", "CANTIDAD"}}},
      {"CAT_OBJETOIMP", {{"Clave", "C_OBJETOIMP"}, {"Descripcion", "DESCRIPCION"}}},
      {"CAT_PAIS", {{"Clave", "C_Pais"}, {"Descripcion", "DESCRIPCION"}}},
      {"CAT_PATENTEADUANAL", {{"Clave", "C_PATENTEADUANAL"}}},
      {"CAT_PERIODICIDAD", {{"Clave", "C_PERIODICIDAD"}, {"Descripcion", "DESCRIPCION"}}},
      {"CAT_REGIMENFISCAL", {{"Clave", "C_REGIMENFISCAL"}, {"Descripcion", "DESCRIPCION"}}},
      {"CAT_TIPOCADENAPAGO", {{"Clave", "C_TIPOCADENA"}, {"Descripcion", "DESCRIPCION"}}},
      {"CAT_TIPODECOMPROBANTE", {{"Clave", "C_TIPODECOMPROBANTE"}, {"Descripcion", "DESCRIPCION"}}},
      {"CAT_TIPORELACION", {{"Clave", "C_TIPORELACION"}, {"Descripcion", "DESCRIPCION"}}},
      {"CAT_USOCFDI", {{"Clave", "C_USOCFDI"}, {"Descripcion", "DESCRIPCION"}, {"RegimenFiscalReceptor", "C_RegimenFiscalReceptor"}}},
  };
  return d;
}

}  // namespace

QString TraeClaveDescripcionPDF40(Conexion& con, const QString& tabla, const QString& titulo, const QString& valor,
                                  Reporte* lector) {
  const DefCatalogo* def = nullptr;
  for (const auto& d : Definiciones())
    if (tabla == QLatin1String(d.tabla)) def = &d;
  const QString sinBlancos = valor.trimmed();
  if (!def || def->pares.size() < 2) return sinBlancos;
  // Only the key or the description is matched; any other caption matches nothing
  // (an unfiltered lookup would print the first row of the whole catalog).
  const Par* filtro = nullptr;
  for (const auto& p : def->pares)
    if (titulo == QLatin1String(p.titulo) && (titulo == QLatin1String("Clave") || titulo == QLatin1String("Descripcion")))
      filtro = &p;
  if (!filtro) return sinBlancos;
  QStringList columnas;
  for (const auto& p : def->pares) columnas << QStringLiteral("%1 AS %2").arg(QLatin1String(p.columna), QLatin1String(p.titulo));
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                          .arg(columnas.join(QStringLiteral(", ")), QLatin1String(def->tabla), QLatin1String(filtro->columna));
  const DatosReporte d = lector ? lector->Lee(con, sql, {sinBlancos}) : FilasDeConsulta(con, sql, {sinBlancos});
  if (d.filas.empty()) return sinBlancos;
  return d.filas.front().value(0).toString() + QStringLiteral(" - ") + d.filas.front().value(1).toString();
}

void TextosCatalogo(Reporte& r, Conexion& con, std::span<const CampoCatalogo> campos, Reporte* lector) {
  for (const CampoCatalogo& c : campos) {
    Control& control = r.ControlDe(QLatin1String(c.campo));
    if (!control.texto.isEmpty())
      control.texto = TraeClaveDescripcionPDF40(con, QLatin1String(c.tabla), QStringLiteral("Clave"), control.texto, lector);
  }
}
