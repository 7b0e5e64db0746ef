#include "catalogs/importacion/LimpiaTextoCatalogo.h"

namespace {

QString QuitaBlancosExtremos(const QString& t) {
  qsizetype i = 0, j = t.size();
  while (i < j && t[i] == QChar(' ')) ++i;
  while (j > i && t[j - 1] == QChar(' ')) --j;
  return t.mid(i, j - i);
}

QString ColapsaBlancos(const QString& t) {
  QString r;
  r.reserve(t.size());
  for (const QChar c : t)
    if (!(c == QChar(' ') && r.endsWith(QChar(' ')))) r += c;
  return r;
}

// One pass of character replacements: each character found in `de` becomes the
// text at the same place of `a` (an empty text removes it).
struct Reemplazo {
  char16_t de;
  const char16_t* a;
};

template <size_t N>
QString Reemplaza(const QString& t, const Reemplazo (&tabla)[N]) {
  QString r;
  r.reserve(t.size());
  for (const QChar c : t) {
    const Reemplazo* hallado = nullptr;
    for (const Reemplazo& x : tabla)
      if (c.unicode() == x.de) { hallado = &x; break; }
    if (hallado) r += QString::fromUtf16(hallado->a);
    else r += c;
  }
  return r;
}

// Steps 2 to 6 of each cleaner, in order, as one table each (a later step sees
// the result of an earlier one, which these tables never feed back into).
const Reemplazo kCatalogo[] = {
    {u'\r', u""}, {u'\t', u""}, {u'\v', u""}, {u'\u00F8', u""}, {u'\b', u""}, {u'`', u""}, {u'\n', u""},
    {u'Á', u"A"}, {u'É', u"E"}, {u'Í', u"I"}, {u'Ó', u"O"}, {u'Ú', u"U"},
    {u'À', u"A"}, {u'È', u"E"}, {u'Ì', u"I"}, {u'Ò', u"O"}, {u'Ù', u"U"},
    {u'á', u"a"}, {u'é', u"e"}, {u'í', u"i"}, {u'ó', u"o"}, {u'ú', u"u"},
    {u'°', u"o"}, {u'ª', u"a"}, {u'º', u"o"},
    {u'\'', u""}, {u'´', u""}, {u'\u2019', u""}, {u'\u201C', u""}, {u'\u201D', u""},
};

const Reemplazo kComercioExterior[] = {
    {u'\r', u""}, {u'\t', u""}, {u'\v', u""}, {u'\u00F8', u""}, {u'\b', u""}, {u'`', u""}, {u'\n', u""},
    {u'Á', u"á"}, {u'À', u"á"}, {u'É', u"é"}, {u'È', u"é"}, {u'Í', u"í"}, {u'Ì', u"í"},
    {u'Ó', u"ó"}, {u'Ò', u"ó"}, {u'Ú', u"ú"}, {u'Ù', u"ú"},
    {u'°', u"o"}, {u'ª', u"a"}, {u'º', u"o"},
    {u'´', u"'"}, {u'\u2019', u"'"}, {u'\u201C', u"\""}, {u'\u201D', u"\""},
};

}  // namespace

QString LimpiaTextoCatalogo(const QString& texto) {
  return QuitaBlancosExtremos(ColapsaBlancos(Reemplaza(QuitaBlancosExtremos(texto), kCatalogo)));
}

QString LimpiaTextoCatalogoCE(const QString& texto) {
  return QuitaBlancosExtremos(ColapsaBlancos(Reemplaza(QuitaBlancosExtremos(texto), kComercioExterior)));
}

QString LimpiaValorCP(const QString& texto) { return QuitaBlancosExtremos(texto); }
