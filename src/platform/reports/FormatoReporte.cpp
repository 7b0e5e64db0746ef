#include "platform/reports/FormatoReporte.h"

#include <QDateTime>
#include <vector>

#include "platform/numeros/Decimal.h"

namespace {
QString ComoTexto(const QVariant& v) {
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
    return Decimal::DeDouble(v.toDouble()).TextoMinimo();
  if (v.canConvert<Decimal>() && v.typeId() == QMetaType::fromType<Decimal>().id())
    return v.value<Decimal>().TextoMinimo();
  return v.toString();
}

// Characters of a mask outside quoted literals ("Documento "0): true where a
// character is part of a literal.
std::vector<bool> Literales(const QString& f) {
  std::vector<bool> r(f.size(), false);
  bool dentro = false;
  for (int i = 0; i < f.size(); ++i) {
    if (f[i] == QLatin1Char('"')) { dentro = !dentro; r[i] = true; }
    else r[i] = dentro;
  }
  return r;
}

QString SinComillas(QString s) { return s.remove(QLatin1Char('"')); }

bool EsMascaraNumerica(const QString& f) {
  const auto literal = Literales(f);
  for (int i = 0; i < f.size(); ++i)
    if (!literal[i] && (f[i] == QLatin1Char('#') || f[i] == QLatin1Char('0'))) return true;
  return false;
}


bool EsPatronFecha(const QString& f) {
  QString m;
  const auto literal = Literales(f);
  for (int i = 0; i < f.size(); ++i)
    if (!literal[i]) m += f[i].toLower();
  return m.contains(QLatin1String("dd")) || m.contains(QLatin1String("yy")) || m.contains(QLatin1String("hh"));
}

std::optional<Decimal> Numero(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::Short:
      return Decimal::DeVariant(v);
    default: break;
  }
  if (v.typeId() == QMetaType::fromType<Decimal>().id()) return v.value<Decimal>();
  return Decimal::Analiza(v.toString().trimmed());
}

QString AgrupaMiles(const QString& entero) {
  QString r;
  const int n = entero.size();
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) r += QLatin1Char(',');
    r += entero[i];
  }
  return r;
}

// A number mask: literal prefix, digits with optional thousands comma and
// decimal point, literal suffix; a second section after ';' is used for
// negative numbers.
QString FormateaNumero(const Decimal& numero, const QString& formatoCompleto) {
  const QStringList secciones = formatoCompleto.split(QLatin1Char(';'));
  const bool usaNegativa = numero.EsNegativo() && secciones.size() > 1 && !secciones[1].isEmpty();
  const QString f = usaNegativa ? secciones[1] : secciones[0];
  int inicio = -1, fin = -1;
  const auto literal = Literales(f);
  for (int i = 0; i < f.size(); ++i) {
    const QChar c = f[i];
    if (literal[i]) {
      if (inicio >= 0) break;
      continue;
    }
    if (c == QLatin1Char('#') || c == QLatin1Char('0')) {
      if (inicio < 0) inicio = i;
      fin = i;
    } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && inicio >= 0) {
      fin = i;
    }
  }
  const QString prefijo = SinComillas(f.left(inicio)), sufijo = SinComillas(f.mid(fin + 1)), mascara = f.mid(inicio, fin - inicio + 1);
  const int punto = mascara.indexOf(QLatin1Char('.'));
  const QString parteEntera = punto < 0 ? mascara : mascara.left(punto);
  const QString parteDecimal = punto < 0 ? QString() : mascara.mid(punto + 1);
  const bool miles = parteEntera.contains(QLatin1Char(','));
  const int minEnteros = parteEntera.count(QLatin1Char('0'));
  const int minDecimales = parteDecimal.count(QLatin1Char('0'));
  const int maxDecimales = minDecimales + parteDecimal.count(QLatin1Char('#'));

  const Decimal redondeado = numero.Abs().Redondea(maxDecimales);
  QString texto = redondeado.Texto(maxDecimales);
  QString entero = texto.section(QLatin1Char('.'), 0, 0);
  QString fraccion = texto.section(QLatin1Char('.'), 1);
  while (fraccion.size() > minDecimales && fraccion.endsWith(QLatin1Char('0'))) fraccion.chop(1);
  if (entero == QLatin1String("0") && minEnteros == 0) entero.clear();
  while (entero.size() < minEnteros) entero.prepend(QLatin1Char('0'));
  if (miles) entero = AgrupaMiles(entero);
  QString r = prefijo + entero + (fraccion.isEmpty() ? QString() : QLatin1Char('.') + fraccion) + sufijo;
  if (numero.EsNegativo() && !usaNegativa && !redondeado.EsCero()) r.prepend(QLatin1Char('-'));
  return r;
}

QString FormateaFecha(const QDateTime& f, const QString& patron) {
  QString r;
  const QString p = patron;
  for (int i = 0; i < p.size();) {
    auto empieza = [&](const char* t) { return p.mid(i).startsWith(QLatin1String(t), Qt::CaseInsensitive); };
    if (empieza("yyyy")) { r += f.toString(QStringLiteral("yyyy")); i += 4; }
    else if (empieza("yy")) { r += f.toString(QStringLiteral("yy")); i += 2; }
    else if (empieza("dd")) { r += f.toString(QStringLiteral("dd")); i += 2; }
    else if (empieza("hh")) { r += f.toString(QStringLiteral("HH")); i += 2; }
    else if (empieza("nn")) { r += f.toString(QStringLiteral("mm")); i += 2; }
    else if (empieza("ss")) { r += f.toString(QStringLiteral("ss")); i += 2; }
    else if (empieza("mm")) {
      // minutes right after an hour, month otherwise
      const bool minutos = r.endsWith(QLatin1Char(':'));
      r += f.toString(minutos ? QStringLiteral("mm") : QStringLiteral("MM"));
      i += 2;
    } else { r += p[i]; ++i; }
  }
  return r;
}

QDateTime Fecha(const QVariant& v) {
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
  const QString t = v.toString().trimmed();
  QDateTime f = QDateTime::fromString(t, Qt::ISODate);
  if (!f.isValid()) f = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!f.isValid()) f = QDate::fromString(t, Qt::ISODate).startOfDay();
  return f;
}
}  // namespace

QString AplicaFormato(const QVariant& valor, const QString& formato) {
  if (!valor.isValid() || valor.isNull()) return {};
  if (formato.isEmpty()) return ComoTexto(valor);
  if (EsPatronFecha(formato)) {
    const QDateTime f = Fecha(valor);
    return f.isValid() ? FormateaFecha(f, formato) : ComoTexto(valor);
  }
  if (EsMascaraNumerica(formato)) {
    const auto n = Numero(valor);
    return n ? FormateaNumero(*n, formato) : ComoTexto(valor);
  }
  return ComoTexto(valor);
}
