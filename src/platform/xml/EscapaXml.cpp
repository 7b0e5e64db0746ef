#include "platform/xml/EscapaXml.h"

namespace {
const QString kMarcaUtf8Leida = QString(QChar(0x00EF)) + QChar(0x00BB) + QChar(0x00BF);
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

QString EscapaAtributoXML(const QString& texto) { return EscapaXML(texto); }

QString LimpiaTextoXML(const QString& texto, int modo) {
  QString r = texto;
  if (modo == 2) return r.remove(kMarcaUtf8Leida);
  r.replace(u'&', QStringLiteral("&amp;"));
  r.replace(u'>', QStringLiteral("&gt;"));
  r.replace(u'<', QStringLiteral("&lt;"));
  r.replace(u'\'', QStringLiteral("&apos;"));
  r.remove(kMarcaUtf8Leida);
  r.remove(u'\t');
  return r;
}
