/*
 * Turns a report value into the text shown for it, choosing the route from the format alone. A
 * format is tried first as a date pattern, then as a number mask, and both tests ignore what
 * stands between double quotes. The value is then read as a date or a number to match; if that
 * reading fails, or the format is neither kind, the plain text is returned instead of an error.
 */
#include "platform/reports/FormatoReporte.h"

#include <QDateTime>
#include <vector>

#include "platform/numeros/Decimal.h"
#include "platform/numeros/Formato.h"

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
  // The quotes count as literal too: "No "0 gives five true entries and then false for the 0. An
  // unclosed quote makes the rest of the mask literal.
  std::vector<bool> r(f.size(), false);
  bool dentro = false;
  for (int i = 0; i < f.size(); ++i) {
    if (f[i] == QLatin1Char('"')) { dentro = !dentro; r[i] = true; }
    else r[i] = dentro;
  }
  return r;
}


bool EsMascaraNumerica(const QString& f) {
  const auto literal = Literales(f);
  for (int i = 0; i < f.size(); ++i)
    if (!literal[i] && (f[i] == QLatin1Char('#') || f[i] == QLatin1Char('0'))) return true;
  return false;
}


// Literals are dropped first, so letters in a quoted caption cannot turn a number mask into a date
// pattern. Minutes or seconds alone, as in "nn:ss", do not qualify.
bool EsPatronFecha(const QString& f) {
  QString m;
  const auto literal = Literales(f);
  for (int i = 0; i < f.size(); ++i)
    if (!literal[i]) m += f[i].toLower();
  // "MM" alone is the two-digit month.
  return m.contains(QLatin1String("dd")) || m.contains(QLatin1String("yy")) || m.contains(QLatin1String("hh")) ||
         m == QLatin1String("mm");
}

std::optional<Decimal> Numero(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::Short:
      return Decimal::DeVariant(v);
    default: break;
  }
  // The id of a registered type is known only at run time, so it cannot be a case label above.
  if (v.typeId() == QMetaType::fromType<Decimal>().id()) return v.value<Decimal>();
  return Decimal::Analiza(v.toString().trimmed());
}

QString FormateaFecha(const QDateTime& f, const QString& patron) {
  QString r;
  const QString p = patron;
  for (int i = 0; i < p.size();) {
    auto empieza = [&](const char* t) { return p.mid(i).startsWith(QLatin1String(t), Qt::CaseInsensitive); };
    // The four-letter year must be tested before "yy", or "yyyy" would print the short year twice.
    if (empieza("yyyy")) { r += f.toString(QStringLiteral("yyyy")); i += 4; }
    else if (empieza("yy")) { r += f.toString(QStringLiteral("yy")); i += 2; }
    else if (empieza("dd")) { r += f.toString(QStringLiteral("dd")); i += 2; }
    else if (empieza("hh")) { r += f.toString(QStringLiteral("HH")); i += 2; }
    else if (empieza("nn")) { r += f.toString(QStringLiteral("mm")); i += 2; }
    else if (empieza("ss")) { r += f.toString(QStringLiteral("ss")); i += 2; }
    else if (empieza("mm")) {
      // minutes right after an hour, month otherwise
      const bool minutos = r.endsWith(QLatin1Char(':'));
      // For 5 March 2024 at 14:07, "dd/mm/yyyy" gives 05/03/2024 and "hh:mm" gives 14:07.
      r += f.toString(minutos ? QStringLiteral("mm") : QStringLiteral("MM"));
      i += 2;
    } else { r += p[i]; ++i; }
  }
  return r;
}

QDateTime Fecha(const QVariant& v) {
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  // A date without a time counts as the start of its day, so hour patterns still work.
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
  // A format that passes both tests is treated as a date.
  if (EsPatronFecha(formato)) {
    const QDateTime f = Fecha(valor);
    return f.isValid() ? FormateaFecha(f, formato) : ComoTexto(valor);
  }
  if (EsMascaraNumerica(formato)) {
    const auto n = Numero(valor);
    return n ? FormatoMascara(*n, formato) : ComoTexto(valor);
  }
  return ComoTexto(valor);
}
