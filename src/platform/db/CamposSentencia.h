#pragma once
#include <QString>
#include <QStringList>

// The columns that the parameters of an INSERT or UPDATE write to, so that a
// value too long for its column is refused naming the column and its limit.
struct CamposSentencia {
  QString tabla;         // upper case; empty when the statement writes no known column
  QStringList columnas;  // one per '?' of the statement; empty where it is not a plain value
};

// "INSERT INTO T (A, B) VALUES (?, ?)" and "UPDATE T SET A = ?, B = ? WHERE ...",
// also after "WITH name AS (DELETE FROM T2)";
// parameters in other places (WHERE, expressions, sub-queries) map to nothing.
CamposSentencia AnalizaCamposSentencia(const QString& sql);

// Number of characters as the server counts them (code points, not UTF-16 units).
qsizetype CaracteresDe(const QString& valor);

// The messages of the two checks every text value passes before it is written,
// the same on both engines and for every way of writing, naming the column
// (`columna` empty: a value of no known column). A control character other than
// tab, line feed and carriage return (those belong to multi-line texts) is
// refused: the server's driver would cut the text at a NUL, the embedded
// database would keep it, and no XML can carry it. So is a lone surrogate (half
// of a character outside the basic plane without its other half): the embedded
// database would take the next letter with it, and no encoding can carry it.
// So are the non-characters U+FFFE and U+FFFF: the embedded database would keep
// U+FFFD in their place, the server the character itself, and the XML neither,
// so the sealed text and the stored one would differ. Empty when the value passes.
QString TextoConControl(const QString& columna, const QString& valor);
// Whether a UTF-16 unit is such a control character.
inline bool EsCaracterDeControl(char16_t c) { return c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; }
// Whether a UTF-16 unit is one of those non-characters.
inline bool EsNoCaracter(char16_t c) { return c >= 0xFFFE; }
// The position of the first unit of p[desde, n) that is refused (a control
// character, a lone surrogate or a non-character), n when none is.
inline qsizetype PrimeraUnidadRechazada(const char16_t* p, qsizetype desde, qsizetype n) {
  for (qsizetype i = desde; i < n; ++i) {
    const char16_t c = p[i];
    if (c < 0xD800 || c > 0xDFFF) {
      if (EsCaracterDeControl(c) || EsNoCaracter(c)) return i;
      continue;
    }
    if (c > 0xDBFF || i + 1 >= n || p[i + 1] < 0xDC00 || p[i + 1] > 0xDFFF) return i;
    ++i;  // a whole pair
  }
  return n;
}
QString TextoDemasiadoLargo(const QString& columna, int maximo, qsizetype caracteres);

// A database's error message as the user sees it: without the statement or its
// values, which the server quotes near a fault (and its driver runs prepared
// statements as EXECUTE with the values written out): the first line, up to
// any quotation, without the severity and the SQLSTATE `codigo`.
QString MensajeSinSentencia(const QString& mensaje, const QString& codigo);
