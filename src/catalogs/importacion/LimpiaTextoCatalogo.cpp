#include "catalogs/importacion/LimpiaTextoCatalogo.h"

#include <algorithm>

namespace {

QString QuitaBlancosExtremos(const QString& t) {
  qsizetype i = 0, j = t.size();
  while (i < j && t[i] == QChar(' ')) ++i;
  while (j > i && t[j - 1] == QChar(' ')) --j;
  return t.mid(i, j - i);
}

// A character and the text that replaces it (an empty text removes it).
struct Reemplazo {
  char16_t de;
  const char16_t* a;
};

template <size_t N>
constexpr const Reemplazo* Busca(char16_t c, const Reemplazo (&tabla)[N]) {
  // Printable ASCII other than the two quote marks is never replaced: most
  // characters of a catalog are only those.
  if (c >= 0x20 && c < 0x7F && c != u'`' && c != u'\'') return nullptr;
  for (const Reemplazo& x : tabla)
    if (c == x.de) return &x;
  return nullptr;
}

// What a table makes of each Latin-1 character, looked up at once: the
// character itself (left as it is), 0 (removed) or the one that replaces it.
// Characters beyond Latin-1 are looked up in the table itself.
struct Latin1 {
  char16_t a[256] = {};
  template <size_t N>
  constexpr explicit Latin1(const Reemplazo (&tabla)[N]) {
    for (int c = 0; c < 256; ++c) {
      const Reemplazo* x = Busca(char16_t(c), tabla);
      a[c] = x ? x->a[0] : char16_t(c);
    }
  }
};

template <size_t N>
char16_t Destino(char16_t c, const Reemplazo (&tabla)[N], const Latin1& latin1) {
  if (c < 0x100) return latin1.a[c];
  const Reemplazo* x = Busca(c, tabla);
  return x ? x->a[0] : c;
}

// Trims blanks, replaces characters by `tabla`, collapses runs of blanks and
// trims blanks again, in one pass (an import cleans every cell). No replacement
// text holds a blank, so a run of blanks is judged on what is written. A text
// that needs none of it comes back as it is, without a copy.
template <size_t N>
QString Limpia(const QString& texto, const Reemplazo (&tabla)[N], const Latin1& latin1) {
  const char16_t* p = reinterpret_cast<const char16_t*>(texto.constData());
  const qsizetype n = texto.size();
  qsizetype i = 0, j = n;
  while (i < j && p[i] == u' ') ++i;
  while (j > i && p[j - 1] == u' ') --j;
  // The first character that changes anything: the text before it is copied
  // as it is.
  qsizetype k = i;
  while (k < j && Destino(p[k], tabla, latin1) == p[k] && !(p[k] == u' ' && k + 1 < j && p[k + 1] == u' ')) ++k;
  if (k == j && i == 0 && j == n) return texto;

  // No replacement is longer than the character it replaces, so the result
  // fits in the trimmed text's length and is written in place.
  QString r(j - i, Qt::Uninitialized);
  char16_t* const inicio = reinterpret_cast<char16_t*>(r.data());
  std::copy(p + i, p + k, inicio);
  char16_t* o = inicio + (k - i);
  // Whether the last character written is a blank: a removed character
  // between two blanks leaves one.
  bool blanco = o > inicio && o[-1] == u' ';
  for (; k < j; ++k) {
    const char16_t d = Destino(p[k], tabla, latin1);
    if (d == u' ') {
      if (!blanco) *o++ = d;
      blanco = true;
    } else if (d || !p[k]) {  // 0 removes a character, but a NUL maps to itself
      *o++ = d;
      blanco = false;
    }
  }
  // A removed character may leave a blank at either end.
  const char16_t* a = inicio;
  while (a < o && *a == u' ') ++a;
  while (o > a && o[-1] == u' ') --o;
  r.truncate(o - inicio);
  if (a > inicio) r.remove(0, a - inicio);
  return r;
}

// Whether every replacement text of a table is at most one character long,
// which Limpia relies on.
template <size_t N>
constexpr bool UnCaracter(const Reemplazo (&tabla)[N]) {
  for (const Reemplazo& x : tabla)
    if (x.a[0] && x.a[1]) return false;
  return true;
}

// Steps 2 to 6 of each cleaner, in order, as one table each (a later step sees
// the result of an earlier one, which these tables never feed back into).
constexpr Reemplazo kCatalogo[] = {
    {u'\r', u""}, {u'\t', u""}, {u'\v', u""}, {u'\u00F8', u""}, {u'\b', u""}, {u'`', u""}, {u'\n', u""},
    {u'Á', u"A"}, {u'É', u"E"}, {u'Í', u"I"}, {u'Ó', u"O"}, {u'Ú', u"U"},
    {u'À', u"A"}, {u'È', u"E"}, {u'Ì', u"I"}, {u'Ò', u"O"}, {u'Ù', u"U"},
    {u'á', u"a"}, {u'é', u"e"}, {u'í', u"i"}, {u'ó', u"o"}, {u'ú', u"u"},
    {u'°', u"o"}, {u'ª', u"a"}, {u'º', u"o"},
    {u'\'', u""}, {u'´', u""}, {u'\u2019', u""}, {u'\u201C', u""}, {u'\u201D', u""},
};

constexpr Reemplazo kComercioExterior[] = {
    {u'\r', u""}, {u'\t', u""}, {u'\v', u""}, {u'\u00F8', u""}, {u'\b', u""}, {u'`', u""}, {u'\n', u""},
    {u'Á', u"á"}, {u'À', u"á"}, {u'É', u"é"}, {u'È', u"é"}, {u'Í', u"í"}, {u'Ì', u"í"},
    {u'Ó', u"ó"}, {u'Ò', u"ó"}, {u'Ú', u"ú"}, {u'Ù', u"ú"},
    {u'°', u"o"}, {u'ª', u"a"}, {u'º', u"o"},
    {u'´', u"'"}, {u'\u2019', u"'"}, {u'\u201C', u"\""}, {u'\u201D', u"\""},
};

static_assert(UnCaracter(kCatalogo) && UnCaracter(kComercioExterior));

constexpr Latin1 kLatin1Catalogo(kCatalogo);
constexpr Latin1 kLatin1ComercioExterior(kComercioExterior);

}  // namespace

QString LimpiaTextoCatalogo(const QString& texto) {
  return Limpia(texto, kCatalogo, kLatin1Catalogo);
}

QString LimpiaTextoCatalogoCE(const QString& texto) {
  return Limpia(texto, kComercioExterior, kLatin1ComercioExterior);
}

QString LimpiaValorCP(const QString& texto) { return QuitaBlancosExtremos(texto); }
