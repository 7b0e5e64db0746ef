#include "cfdi/CatalogosPorImportar.h"

#include <algorithm>
#include <map>
#include <vector>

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

namespace {

// Why a catalog cannot serve, said of one catalog or of several.
enum class Estado { Falta, Vacio, SinColumnas };
QString Dice(Estado e, bool varios) {
  switch (e) {
    case Estado::Falta: return varios ? QStringLiteral("no están en la base de datos") : QStringLiteral("no está en la base de datos");
    case Estado::Vacio: return varios ? QStringLiteral("están vacíos") : QStringLiteral("está vacío");
    case Estado::SinColumnas:
      break;
  }
  return varios ? QStringLiteral("no tienen las columnas de su edición vigente")
                : QStringLiteral("no tiene las columnas de su edición vigente");
}

// "a", "a y b", "a, b y c".
QString Enumera(const QStringList& nombres) {
  if (nombres.size() < 2) return nombres.value(0);
  return nombres.mid(0, nombres.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + nombres.back();
}

// The catalogs of one workbook that cannot serve, grouped by why and by the
// documents they stop, in the order the checks declare them.
struct Grupo {
  Estado estado;
  QString documentos;
  QStringList nombres;
};

}  // namespace

QStringList LibrosPorImportar(Conexion& con) {
  CatalogosEnBase catalogos(con);
  // A database whose CFDI 4.0 workbook was never imported is asked for it at
  // start-up already: its catalogs are not named again.
  const bool cfdiPedido = !catalogos.Disponible(reglas::kExportacion);
  std::map<int, std::vector<Grupo>> faltan;
  QStringList nombrados;
  for (const reglas::CatalogoLeido& c : reglas::kCatalogosLeidos) {
    const CatalogoRegla& r = *c.catalogo;
    const QString nombre = QString::fromLatin1(r.nombreSat);
    const QString tabla = QString::fromLatin1(r.tabla);
    const Libro libro = LibroDe(tabla);
    if (nombrados.contains(nombre) || (cfdiPedido && libro == kCfdi40) || catalogos.Disponible(r)) continue;
    nombrados << nombre;
    const Estado estado = !con.ExisteTabla(tabla)                                          ? Estado::Falta
                          : !catalogos.Disponible(CatalogoRegla{r.nombreSat, r.tabla, r.clave}) ? Estado::Vacio
                                                                                               : Estado::SinColumnas;
    const QString documentos = QString::fromUtf8(c.documentos);
    std::vector<Grupo>& grupos = faltan[libro];
    auto g = std::find_if(grupos.begin(), grupos.end(),
                          [&](const Grupo& x) { return x.estado == estado && x.documentos == documentos; });
    if (g == grupos.end()) g = grupos.insert(grupos.end(), Grupo{estado, documentos, {}});
    g->nombres << nombre;
  }
  QStringList lineas;
  for (const auto& [libro, grupos] : faltan) {
    QStringList partes;
    for (const Grupo& g : grupos) {
      const bool varios = g.nombres.size() > 1;
      partes << QStringLiteral("%1 %2; sin %3 no se generan %4")
                    .arg(Enumera(g.nombres), Dice(g.estado, varios), varios ? QStringLiteral("ellos") : QStringLiteral("él"),
                         g.documentos);
    }
    lineas << QStringLiteral("• %1: %2.").arg(QString::fromUtf8(kLibros[libro]), partes.join(QStringLiteral(". ")));
  }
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
