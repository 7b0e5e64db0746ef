#include "cfdi/CatalogosPorImportar.h"

#include <map>

#include "catalogs/importacion/CatalogosSat.h"
#include "cfdi/reglas/CatalogosReglas.h"
#include "cfdi/reglas/TablaCatalogosReglas.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/AlmacenUsuario.h"

namespace {

// The SAT's workbooks, as the import forms take them.
enum Libro { kCfdi40, kRetenciones20, kCartaPorte31, kExterior20 };
const char* const kLibros[] = {
    "cfdi_40 (catCFDI_V_4_ con la fecha de su edición, en Importación Catálogos 4.0)",
    "ret_20 (los catálogos de Retenciones 2.0, en Importación Catálogos 4.0)",
    "CatalogosCartaPorte31 (en Catálogos Carta Porte)",
    "los de Comercio Exterior 2.0 (un libro por catálogo, como c_FraccionArancelaria con su fecha o c_UnidadAduana20, "
    "en Importación Catálogos 4.0)",
};

// The workbook a catalog table comes from.
Libro LibroDe(const QString& tabla) {
  if (tabla == QLatin1String("CAT_CVERETENC") || tabla == QLatin1String("CAT_TIPOPAGORET")) return kRetenciones20;
  if (tabla == QLatin1String("CAT_FRACCIONARANCELARIA") || tabla == QLatin1String("CAT_UNIDADADUANA")) return kExterior20;
  for (const DefCatalogo& d : CatalogosSat())
    if (d.tabla == tabla) return d.familia == FamiliaCatalogo::CartaPorte ? kCartaPorte31 : kCfdi40;
  return kCfdi40;
}

// The per-user value that keeps the list last told, so that it is told again
// only when it changes.
const QString kAvisados = QStringLiteral("CatalogosSatAvisados");

}  // namespace

QStringList LibrosPorImportar(Conexion& con) {
  CatalogosEnBase catalogos(con);
  // A database whose CFDI 4.0 workbook was never imported is asked for it at
  // start-up already: its catalogs are not named again.
  const bool cfdiPedido = !catalogos.Disponible(reglas::kExportacion);
  std::map<int, QStringList> faltan;
  QStringList nombrados;
  for (const reglas::CatalogoLeido& c : reglas::kCatalogosLeidos) {
    const CatalogoRegla& r = *c.catalogo;
    const QString nombre = QString::fromLatin1(r.nombreSat);
    const QString tabla = QString::fromLatin1(r.tabla);
    const Libro libro = LibroDe(tabla);
    if (nombrados.contains(nombre) || (cfdiPedido && libro == kCfdi40) || catalogos.Disponible(r)) continue;
    nombrados << nombre;
    QString estado;
    if (!con.ExisteTabla(tabla)) estado = QStringLiteral("no está en la base de datos");
    else if (!catalogos.Disponible(CatalogoRegla{r.nombreSat, r.tabla, r.clave})) estado = QStringLiteral("está vacío");
    else estado = QStringLiteral("no tiene las columnas de su edición vigente");
    faltan[libro] << QStringLiteral("%1 (%2; sin él no se generan %3)").arg(nombre, estado, QString::fromUtf8(c.documentos));
  }
  QStringList lineas;
  for (const auto& [libro, nombres] : faltan)
    lineas << QStringLiteral("• %1: %2").arg(QString::fromUtf8(kLibros[libro]), nombres.join(QStringLiteral(", ")));
  return lineas;
}

bool AvisaCatalogosPorImportar(Sesion& s) {
  if (!s.oConexion || !s.mensajes) return true;
  const QStringList libros = LibrosPorImportar(*s.oConexion);
  const QString lista = libros.join(u'\n');
  // Told once for each list: a start-up with the same catalogs missing says nothing.
  if (s.almacen) {
    if (s.almacen->Lee(kAvisados) == lista) return true;
    s.almacen->Escribe(kAvisados, lista);
  }
  if (libros.isEmpty()) return true;
  s.mensajes->Muestra(
      QStringLiteral("Algunos catálogos del SAT con los que se revisan los documentos antes de emitirlos faltan, están "
                     "vacíos o no tienen las columnas de su edición vigente. Importe estos libros del SAT, tal como el SAT "
                     "los publica; mientras no se importen, los documentos que los usan no se generan:\n") +
          lista,
      QStringLiteral("Catálogos del SAT por importar"), Icono::Exclamacion);
  return true;
}
