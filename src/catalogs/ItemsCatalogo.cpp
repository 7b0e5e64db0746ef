#include "catalogs/ItemsCatalogo.h"

#include "platform/numeros/Decimal.h"

QString ItemCatalogo(const QString& clave, const QString& descripcion) { return clave + kSeparadorItem + descripcion; }

QString TextoTasa(const Decimal& valor) { return valor.Redondea(6).Texto(6); }

QString ObtenerClaveTexto(const QString& texto, const QString& delimitador, int ancho) {
  if (texto.isEmpty() || ancho != -1) return {};
  const int pos = texto.indexOf(delimitador);
  return (pos < 0 ? texto : texto.left(pos)).trimmed();
}

QString DescripcionDeItem(const QString& texto, const QString& delimitador) {
  const int pos = texto.lastIndexOf(delimitador);
  return (pos < 0 ? texto : texto.mid(pos + delimitador.size())).trimmed();
}

int IndicePorClaveODescripcion(const QStringList& items, const QString& valor, const QString& delimitador) {
  for (int i = 0; i < items.size(); ++i) {
    if (items[i].isEmpty()) continue;
    if (ObtenerClaveTexto(items[i], delimitador) == valor || DescripcionDeItem(items[i], delimitador) == valor) return i;
  }
  return -1;
}

namespace {

// A text as the key boxes compare it: trimmed, capitals, accents dropped.
QString Pliegue(const QString& texto) {
  QString r;
  for (const QChar c : texto.trimmed().normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) r += c.toUpper();
  return r;
}

struct PartesItem {
  QString clave, descripcion;
};

PartesItem Partes(const QString& texto, const QString& separador) {
  // Blanks before the key are no separator; those at the end belong to an item
  // without description ("01 - ").
  qsizetype inicio = 0;
  while (inicio < texto.size() && texto.at(inicio).isSpace()) ++inicio;
  const QString t = texto.mid(inicio);
  const int pos = t.indexOf(separador);
  if (pos < 0) return {Pliegue(t), Pliegue(t)};
  return {Pliegue(t.left(pos)), Pliegue(t.mid(pos + separador.size()))};
}

}  // namespace

int IndiceItemCatalogo(const QStringList& items, const QString& texto, const QString& separador) {
  const QString entero = Pliegue(texto);
  if (entero.isEmpty()) return -1;
  const QString clave = Partes(texto, separador).clave;
  // The whole text first, then the key, then the description: a key that is
  // also another item's description ("Tasa") names its own item.
  for (int i = 0; i < items.size(); ++i)
    if (!items[i].isEmpty() && Pliegue(items[i]) == entero) return i;
  for (int i = 0; i < items.size(); ++i)
    if (!items[i].isEmpty() && Partes(items[i], separador).clave == clave) return i;
  for (int i = 0; i < items.size(); ++i)
    if (!items[i].isEmpty() && Partes(items[i], separador).descripcion == entero) return i;
  return -1;
}

std::vector<int> IndicesPorClaveGuion(const QStringList& items, const QString& clave) {
  std::vector<int> indices;
  for (int i = 0; i < items.size(); ++i)
    if (!items[i].isEmpty() && ObtenerClaveTexto(items[i]) == clave) indices.push_back(i);
  return indices;
}

QString ClaveEspacio(const QString& texto, int ancho) {
  if (texto.isEmpty()) return {};
  if (ancho >= 0) return texto.size() >= ancho ? texto.left(ancho) : QString();
  const int pos = texto.indexOf(QLatin1Char(' '));
  return pos < 0 ? QString() : texto.left(pos);
}

QString DescripcionEspacio(const QString& texto) {
  const int pos = texto.indexOf(QLatin1Char(' '));
  return pos < 0 ? QString() : texto.mid(pos + 1).trimmed();
}

int IndicePorClaveEspacio(const QStringList& items, const QString& valor) {
  for (int i = 0; i < items.size(); ++i) {
    const int pos = items[i].indexOf(QLatin1Char(' '));
    if ((pos < 0 ? QString() : items[i].left(pos)) == valor) return i;
  }
  return -1;
}

int IndicePorTexto(const QStringList& items, const QString& texto) { return items.indexOf(texto); }

int MayusculaTecla(int codigo) {
  if (codigo < 0 || codigo > 0xFFFF) return codigo;
  const QChar c{char16_t(codigo)};
  return c.isLower() ? c.toUpper().unicode() : codigo;
}
