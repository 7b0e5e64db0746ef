#include "cfdi/CatalogosPorImportar.h"

#include <QByteArray>
#include <map>

#include "catalogs/importacion/CatalogosSat.h"
#include "cfdi/reglas/CatalogosReglas.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

namespace {

// The SAT's workbooks, as the import forms take them.
enum Libro { kCfdi40, kRetenciones20, kCartaPorte31, kFracciones20 };
const char* const kLibros[] = {
    "cfdi_40 (catCFDI_V_4_ con la fecha de su edición, en Importación Catálogos 4.0)",
    "ret_20 (los catálogos de Retenciones 2.0, en Importación Catálogos 4.0)",
    "CatalogosCartaPorte31 (en Catálogos Carta Porte)",
    "las fracciones arancelarias 2.0 (c_FraccionArancelaria de Comercio Exterior 2.0, en Importación Catálogos 4.0)",
};

// Catalogs the upgrade left to import beyond the columns the catalog definitions
// mark as added after earlier editions: columns the withholding rules read, and
// tables the upgrade creates empty (`columna` null: the table itself).
struct Agregado {
  const char* tabla;
  const char* columna;
};
const Agregado kAgregados[] = {
    {"CAT_CVERETENC", "NOMBRECOMPLEMENTO"}, {"CAT_TIPOPAGORET", "TIPOIMPUESTO"},
    {"CAT_CVERETENC", nullptr},             {"CAT_TIPOPAGORET", nullptr},
    {"CAT_REGIMENADUANERO_CP", nullptr},
};

Libro LibroDe(const DefCatalogo& d) {
  if (d.tabla == QLatin1String("CAT_CVERETENC") || d.tabla == QLatin1String("CAT_TIPOPAGORET")) return kRetenciones20;
  if (d.tabla == QLatin1String("CAT_FRACCIONARANCELARIA")) return kFracciones20;
  if (d.familia == FamiliaCatalogo::CartaPorte) return kCartaPorte31;
  return kCfdi40;
}

const DefCatalogo* DefinicionDe(const QString& tabla) {
  for (const DefCatalogo& d : CatalogosSat())
    if (d.tabla == tabla) return &d;
  return nullptr;
}

}  // namespace

QStringList LibrosPorImportar(Conexion& con) {
  CatalogosEnBase catalogos(con);
  // The rules' catalog record of `d`, read by `columna` (its key when null).
  auto disponible = [&](const DefCatalogo& d, const char* columna) {
    const QByteArray tabla = d.tabla.toLatin1();
    const QByteArray clave = d.clave.value(0, d.columnas.empty() ? QString() : d.columnas.front().columna).toLatin1();
    return catalogos.Disponible(CatalogoRegla{"", tabla.constData(), {clave.constData()}, {columna}});
  };
  // A database in use: its product keys were imported.
  const DefCatalogo* productos = DefinicionDe(QStringLiteral("CAT_CLAVEPRODSERV"));
  const bool enUso = productos && disponible(*productos, nullptr);

  std::map<int, QStringList> faltan;
  auto agrega = [&](const DefCatalogo& d) {
    QStringList& l = faltan[LibroDe(d)];
    const QString nombre = d.hojas.value(0).section(QStringLiteral("_Parte"), 0, 0);
    if (!l.contains(nombre)) l << nombre;
  };
  auto revisa = [&](const QString& tabla, const QByteArray& columna) {
    const DefCatalogo* d = DefinicionDe(tabla);
    if (!d) return;
    const bool conFilas = disponible(*d, nullptr);
    if (columna.isEmpty() ? (!conFilas && enUso) : (conFilas && !disponible(*d, columna.constData()))) agrega(*d);
  };
  for (const EncabezadoSat& e : EncabezadosSat())
    if (e.presencia == EncabezadoSat::Presencia::Nueva) revisa(e.tabla, e.columna.toLatin1());
  for (const Agregado& a : kAgregados) revisa(QString::fromLatin1(a.tabla), QByteArray(a.columna));

  QStringList lineas;
  for (const auto& [libro, nombres] : faltan)
    lineas << QStringLiteral("• %1: %2").arg(QString::fromUtf8(kLibros[libro]), nombres.join(QStringLiteral(", ")));
  return lineas;
}

bool AvisaCatalogosPorImportar(Sesion& s) {
  if (!s.oConexion || !s.mensajes) return true;
  const QStringList libros = LibrosPorImportar(*s.oConexion);
  if (libros.isEmpty()) return true;
  s.mensajes->Muestra(
      QStringLiteral("La base de datos se actualizó y algunos catálogos del SAT que revisan los documentos quedaron "
                     "sin los datos de su edición vigente. Importe de nuevo estos libros del SAT, tal como el SAT los "
                     "publica, antes de emitir; mientras no se importen, los documentos que los usan no se generan:\n") +
          libros.join(u'\n'),
      QStringLiteral("Catálogos del SAT por importar"), Icono::Exclamacion);
  return true;
}
