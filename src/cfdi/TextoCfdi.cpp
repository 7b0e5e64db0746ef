#include "cfdi/TextoCfdi.h"

#include "shell/LimpiezaTexto.h"

namespace cfdi {

namespace {
bool EsBlancoXml(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
}  // namespace

QString NormalizaEspacios(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  bool blanco = false;
  for (QChar c : texto) {
    if (EsBlancoXml(c)) {
      blanco = true;
      continue;
    }
    if (blanco && !r.isEmpty()) r += u' ';
    blanco = false;
    r += c;
  }
  return r;
}

QString EscapaXML(const QString& texto) {
  QString r = texto;
  r.replace(u'&', QStringLiteral("&amp;"));
  r.replace(u'>', QStringLiteral("&gt;"));
  r.replace(u'<', QStringLiteral("&lt;"));
  r.replace(u'"', QStringLiteral("&quot;"));
  r.replace(u'\'', QStringLiteral("&apos;"));
  return r;
}

QString EscapaAtributoXML(const QString& texto) {
  QString r = EscapaXML(texto);
  r.replace(u'\r', QStringLiteral("&#13;"));
  r.replace(u'\n', QStringLiteral("&#10;"));
  r.replace(u'\t', QStringLiteral("&#9;"));
  return r;
}

QString Limpia(const QString& texto) { return LimpiaTexto(texto).trimmed(); }

QString Numero(const Decimal& valor, int decimales) {
  return decimales < 0 ? valor.TextoMinimo() : valor.Texto(decimales);
}

QString ClaveImpuesto(const QString& clave) {
  const QString c = clave.trimmed();
  bool ok = false;
  const int n = c.toInt(&ok);
  return ok && n >= 0 ? QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) : c;
}

bool EsTasaOCuota(const QString& factor) {
  return factor == QLatin1String("Tasa") || factor == QLatin1String("Cuota");
}

}  // namespace cfdi
