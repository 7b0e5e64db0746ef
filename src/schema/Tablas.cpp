#include "schema/Tablas.h"

namespace {

// The one list of declaration sources. A new theme adds its function here.
using Fuente = std::vector<DefTabla> (*)();
const Fuente kFuentes[] = {
    TablasBase, TablasDocumentos, TablasCatalogos, TablasPagos, TablasRetenciones, TablasComercioExterior,
    TablasCatalogosCartaPorte, TablasComplementos, TablasCartaPorte, TablasCancelacionReceptor,
};

std::vector<DefTabla> Reune() {
  std::vector<DefTabla> r;
  for (Fuente f : kFuentes) {
    auto lista = f();
    for (auto& t : lista) r.push_back(std::move(t));
  }
  return r;
}

}  // namespace

const std::vector<DefTabla>& TablasDelSistema() {
  static const std::vector<DefTabla> tablas = Reune();
  return tablas;
}

const DefTabla* BuscaTabla(const QString& nombre) {
  for (const auto& t : TablasDelSistema())
    if (t.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

const DefColumna* BuscaColumna(const QString& tabla, const QString& columna) {
  const DefTabla* t = BuscaTabla(tabla);
  return t ? t->Columna(columna) : nullptr;
}

DefTabla GemelaTemporal(const DefTabla& final, const QString& nombre) {
  DefTabla t;
  t.nombre = nombre;
  t.columnas = final.columnas;
  for (auto& c : t.columnas) {
    c.identidad = false;
    if (c.tipo.isEmpty()) c.tipo = QStringLiteral("int");
  }
  if (!t.Columna(QStringLiteral("QUIEN"))) t.columnas.push_back(Col("QUIEN", "varchar(20)"));
  if (!t.Columna(QStringLiteral("FOLIO_TEMP"))) t.columnas.push_back(Col("FOLIO_TEMP", "int"));
  return t;
}

DefTabla Gemela(const DefTabla& final, const QString& nombre) {
  DefTabla t;
  t.nombre = nombre;
  t.columnas = final.columnas;
  return t;
}

std::vector<DefColumna> ListaColumnas(const char* lista) {
  std::vector<DefColumna> r;
  const QString texto = QString::fromUtf8(lista);
  QString actual;
  int parentesis = 0;
  auto cierra = [&] {
    const QString c = actual.trimmed();
    actual.clear();
    if (c.isEmpty()) return;
    const qsizetype blanco = c.indexOf(QChar(' '));
    r.push_back(DefColumna{c.left(blanco), c.mid(blanco + 1).trimmed()});
  };
  for (QChar ch : texto) {
    if (ch == QChar('(')) ++parentesis;
    else if (ch == QChar(')')) --parentesis;
    if (ch == QChar(',') && parentesis == 0) cierra();
    else actual += ch;
  }
  cierra();
  return r;
}
