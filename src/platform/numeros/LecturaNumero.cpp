#include "platform/numeros/LecturaNumero.h"

#include <algorithm>

namespace {

const char* const kComaDecimal =
    "use el punto para los decimales (1.5); la coma solo separa los miles en grupos de tres cifras (1,234.50)";

bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// The whole part as written with grouping commas, without them: "1,234" gives
// "1234"; a comma out of a group of three gives nothing.
std::optional<QString> SinSeparadores(const QString& entero) {
  if (!entero.contains(u',')) return entero;
  const QStringList grupos = entero.split(u',');
  const QString& primero = grupos.first();
  if (primero.isEmpty() || primero.size() > 3) return std::nullopt;
  QString sin;
  for (qsizetype i = 0; i < grupos.size(); ++i) {
    const QString& g = grupos[i];
    if ((i > 0 && g.size() != 3) || !std::all_of(g.begin(), g.end(), EsDigito)) return std::nullopt;
    sin += g;
  }
  return sin;
}

}  // namespace

LecturaNumero LeeNumero(const QString& texto) {
  QString t = texto.trimmed();
  if (t.isEmpty()) return {};
  // The sign before or after the currency sign, as masks and people write it.
  QString signo;
  if (t.startsWith(u'-') || t.startsWith(u'+')) {
    signo = t.left(1);
    t = t.mid(1).trimmed();
  }
  if (t.startsWith(u'$')) t = t.mid(1).trimmed();
  if (signo.isEmpty() && (t.startsWith(u'-') || t.startsWith(u'+'))) {
    signo = t.left(1);
    t = t.mid(1);
  }
  const qsizetype punto = t.indexOf(u'.');
  const QString entero = punto < 0 ? t : t.left(punto);
  const QString fraccion = punto < 0 ? QString() : t.mid(punto);
  if (fraccion.contains(u',')) return {std::nullopt, QString::fromUtf8(kComaDecimal)};
  const std::optional<QString> sin = SinSeparadores(entero);
  if (!sin) return {std::nullopt, QString::fromUtf8(kComaDecimal)};
  if (const auto v = Decimal::Analiza(signo + *sin + fraccion)) return {v, {}};
  return {std::nullopt, QStringLiteral("un número se escribe con cifras y el punto decimal, como 1234.50")};
}

QString AvisoNumeroRechazado(const QString& campo, const QString& texto, const QString& motivo) {
  QString cita = texto.trimmed();
  if (cita.size() > 40) cita = cita.left(40) + QStringLiteral("…");
  const QString caja = campo.isEmpty() ? QStringLiteral("El valor \"%1\"").arg(cita)
                                       : QStringLiteral("El valor \"%1\" del campo %2").arg(cita, campo);
  return QStringLiteral("%1 no es un número: %2. Corríjalo; la caja conserva lo escrito.").arg(caja, motivo);
}
