// The CFDI 3.3 columns of the document tables and the widths CFDI 3.3 needs.
#include "platform/sesion/Sesion.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosArranque.h"
#include "schema/Tablas.h"

namespace {
const QStringList kEncabezados{"FACTURAS", "NOTASCRED", "NOTASCARGO", "NOTASDESC"};
const QStringList kLineas{"DETFAC", "DETNCRED", "DETNCARGO", "DETNDESC"};

// Older databases made the maximum amounts of c_TipoDeComprobante int, which
// cannot hold the SAT's own value (999999999999999999.999999). The small table is
// made again with its declared columns and given back its rows, since SQLite
// keeps the storage kind that a column was created with.
void EnsanchaMaximosTipoDeComprobante(PasoEsquema& paso) {
  const QString tabla = QStringLiteral("CAT_TIPODECOMPROBANTE");
  const DefTabla* def = BuscaTabla(tabla);
  if (!def || !paso.ExisteTabla(tabla)) return;
  bool entero = false;
  for (const char* c : {"VALORMAXIMO", "VALORMAXIMONDS"}) {
    const QString tipo = paso.Columna(tabla, c).tipo;
    entero = entero || tipo == "int" || tipo == "bigint" || tipo == "smallint";
  }
  if (!entero) return;
  paso.Intenta([&] {
    Conexion& con = paso.Con();
    QStringList columnas;
    for (const DefColumna& c : def->columnas)
      if (con.Columna(tabla, c.nombre).existe) columnas << c.nombre;
    std::vector<QVariantList> filas;
    Registros r = con.Consulta(QStringLiteral("SELECT %1 FROM %2").arg(columnas.join(QStringLiteral(", ")), tabla));
    while (r.Siguiente()) {
      QVariantList f;
      for (int i = 0; i < columnas.size(); ++i)
        f << (r.Valor(i).isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r.Valor(i).toString()));
      filas.push_back(f);
    }
    Transaccion t(con);
    QString error;
    if (!con.BorraTabla(tabla, &error) || !con.CreaTabla(*def, &error)) throw ErrorBD{error, {}};
    for (const QVariantList& f : filas) con.Inserta(tabla, columnas, f);
    t.Confirma();
  });
}

}  // namespace

bool ActualizaColumnas33(Sesion& sesion) {
  PasoEsquema paso(sesion);
  for (const char* c : {"FORMAPAGO", "TIPODECOMPROBANTE", "CONFIRMACION", "COMP_RELACIONADOS", "RESIDENCIAFISCAL",
                        "NUMREGIDTRIB", "USOCFDI", "TOTALIMPUESTOSTRASLADADOS", "TOTALIMPUESTOSRETENIDOS", "ADDENDA",
                        "COMPLEMENTO"})
    for (const QString& t : kEncabezados) paso.AgregaSiFalta(t, c);
  for (const char* c : {"CLAVEPRODSERV", "CLAVEUNIDAD", "CONTROL", "CLAVEPREDIAL"})
    for (const QString& t : kLineas) paso.AgregaSiFalta(t, c);
  // Keys of the articles and the line and order of each customs row.
  for (const char* c : {"ClaveProdServ", "CLAVEUNIDAD"}) paso.AgregaSiFalta("ARTICULOS", c);
  for (const char* c : {"PATENTE", "CONTROL", "PARTIDA", "NOPEDIMENTOCONCATENADO"}) paso.AgregaSiFalta("DATOSADUANALES", c);
  // The payment receipt's total, which its original string and XML carry: 0 for
  // every receipt, as their seals signed it.
  paso.AgregaYLlena("PAGOS", "TOTAL", 0);
  if (paso.ExisteTabla("PAGOS") && paso.ExisteColumna("PAGOS", "TOTAL"))
    paso.Intenta([&] { paso.Con().Ejecuta(QStringLiteral("UPDATE PAGOS SET TOTAL = 0 WHERE TOTAL IS NULL")); });
  return paso.Termina();
}

bool AmpliaColumnas33(Sesion& sesion) {
  PasoEsquema paso(sesion);
  for (const QString& t : kEncabezados) paso.AmpliaSiAngosta(t, "MONEDA");
  for (const QString& t : kLineas) {
    paso.AmpliaSiAngosta(t, "CANTIDAD");
    paso.AmpliaSiAngosta(t, "PRECIO");
  }
  if (paso.ExisteTabla("CAT_TASAOCUOTA")) paso.AmpliaSiAngosta("CAT_TASAOCUOTA", "IMPUESTO");
  EnsanchaMaximosTipoDeComprobante(paso);
  return paso.Termina();
}
