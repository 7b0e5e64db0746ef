#include "addenda/TextoAddenda.h"

QString QuitaBlancos(const QString& texto) {
  qsizetype a = 0, b = texto.size();
  while (a < b && texto[a] == u' ') ++a;
  while (b > a && texto[b - 1] == u' ') --b;
  return texto.mid(a, b - a);
}

QString Tabs(int n, const QString& texto) { return QString(n, u'\t') + texto; }

QString Gln(const QString& texto) { return texto.size() > 13 ? texto.right(13) : texto.rightJustified(13, u'0'); }

QString FechaAddenda(const QDate& fecha) { return fecha.toString(QStringLiteral("yyyy-MM-dd")); }

QString CodigoLista(const QString& entrada, int n) { return QuitaBlancos(entrada.left(n).remove(u'=')); }
