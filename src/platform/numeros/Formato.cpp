#include "platform/numeros/Formato.h"

#include <QStringList>

namespace {

bool EsMarcador(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

// Splits the mask into sections at ';' outside quotes and escapes.
QStringList Secciones(const QString& mascara) {
  QStringList r;
  QString actual;
  bool comillas = false;
  for (int i = 0; i < mascara.size(); ++i) {
    const QChar c = mascara.at(i);
    if (c == QLatin1Char('\\') && i + 1 < mascara.size() && !comillas) {
      actual += c;
      actual += mascara.at(++i);
      continue;
    }
    if (c == QLatin1Char('"')) comillas = !comillas;
    if (c == QLatin1Char(';') && !comillas) {
      r << actual;
      actual.clear();
      continue;
    }
    actual += c;
  }
  r << actual;
  return r;
}

// One section taken apart.
struct Seccion {
  QString prefijo, sufijo;
  int enterosMinimos = 0;
  bool miles = false;
  int decimalesRequeridos = 0;
  int decimalesTotales = 0;
};

// Copies a literal run, removing the quotes and escapes.
QString Literal(const QString& texto) {
  QString r;
  for (int i = 0; i < texto.size(); ++i) {
    const QChar c = texto.at(i);
    if (c == QLatin1Char('\\') && i + 1 < texto.size()) r += texto.at(++i);
    else if (c != QLatin1Char('"')) r += c;
  }
  return r;
}

Seccion Analiza(const QString& s) {
  Seccion r;
  // The placeholders run from the first '0', '#' or '.' followed by one, to the last
  // '0' or '#'; quoted or escaped characters never count as placeholders.
  int inicio = -1, fin = -1;
  bool comillas = false;
  for (int i = 0; i < s.size(); ++i) {
    const QChar c = s.at(i);
    if (c == QLatin1Char('\\') && !comillas) { ++i; continue; }
    if (c == QLatin1Char('"')) { comillas = !comillas; continue; }
    if (comillas) continue;
    const bool puntoConMarcador = c == QLatin1Char('.') && i + 1 < s.size() && EsMarcador(s.at(i + 1));
    if (inicio < 0 && (EsMarcador(c) || puntoConMarcador)) inicio = i;
    if (inicio >= 0 && EsMarcador(c)) fin = i;
    if (inicio >= 0 && !EsMarcador(c) && c != QLatin1Char(',') && c != QLatin1Char('.')) break;
  }
  if (inicio < 0) {
    r.prefijo = Literal(s);
    return r;
  }
  r.prefijo = Literal(s.left(inicio));
  r.sufijo = Literal(s.mid(fin + 1));
  const QString numero = s.mid(inicio, fin - inicio + 1);
  const int punto = numero.indexOf(QLatin1Char('.'));
  const QString entero = punto < 0 ? numero : numero.left(punto);
  const QString fraccion = punto < 0 ? QString() : numero.mid(punto + 1);
  r.miles = entero.contains(QLatin1Char(','));
  r.enterosMinimos = static_cast<int>(entero.count(QLatin1Char('0')));
  for (int i = 0; i < fraccion.size(); ++i) {
    if (!EsMarcador(fraccion.at(i))) continue;
    ++r.decimalesTotales;
    if (fraccion.at(i) == QLatin1Char('0')) r.decimalesRequeridos = r.decimalesTotales;
  }
  return r;
}

QString Escribe(const Decimal& absoluto, const Seccion& f, Redondeo modo) {
  const QString texto = absoluto.Redondea(f.decimalesTotales, modo).Texto(f.decimalesTotales);
  const int punto = texto.indexOf(QLatin1Char('.'));
  QString entero = punto < 0 ? texto : texto.left(punto);
  QString fraccion = punto < 0 ? QString() : texto.mid(punto + 1);
  while (fraccion.size() > f.decimalesRequeridos && fraccion.endsWith(QLatin1Char('0'))) fraccion.chop(1);
  if (entero == QLatin1String("0")) entero.clear();
  while (entero.size() < f.enterosMinimos) entero.prepend(QLatin1Char('0'));
  if (f.miles) {
    for (int i = static_cast<int>(entero.size()) - 3; i > 0; i -= 3) entero.insert(i, QLatin1Char(','));
  }
  QString r = f.prefijo + entero;
  if (!fraccion.isEmpty()) r += QLatin1Char('.') + fraccion;
  return r + f.sufijo;
}

}  // namespace

QString FormatoMascara(const Decimal& valor, const QString& mascara, Redondeo modo) {
  const QStringList secciones = Secciones(mascara);
  const Seccion primera = Analiza(secciones.at(0));
  const Decimal redondeado = valor.Redondea(primera.decimalesTotales, modo);
  if (redondeado.EsCero()) {
    const bool propia = secciones.size() > 2 && !secciones.at(2).isEmpty();
    return Escribe(Decimal(), propia ? Analiza(secciones.at(2)) : primera, modo);
  }
  if (!valor.EsNegativo()) return Escribe(valor, primera, modo);
  if (secciones.size() > 1 && !secciones.at(1).isEmpty()) return Escribe(valor.Abs(), Analiza(secciones.at(1)), modo);
  return QLatin1Char('-') + Escribe(valor.Abs(), primera, modo);
}
