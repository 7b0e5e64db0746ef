/*
 * Text helpers for building addenda lines: they trim, pad and escape values, read numbers out of
 * typed text and look up an installation setting.
 */
#include "addenda/TextoAddenda.h"

#include <QRegularExpression>

#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/xml/EscapaXml.h"

// Strips only U+0020, so tabs and line breaks at the ends stay, unlike with trimmed(); a text of
// spaces gives an empty one.
QString QuitaBlancos(const QString& texto) {
  qsizetype a = 0, b = texto.size();
  while (a < b && texto[a] == u' ') ++a;
  while (b > a && texto[b - 1] == u' ') --b;
  return texto.mid(a, b - a);
}

QString Tabs(int n, const QString& texto) { return QString(n, u'\t') + texto; }

// "123" becomes "0000000000123"; a longer text keeps its last 13 characters.
QString Gln(const QString& texto) { return texto.size() > 13 ? texto.right(13) : texto.rightJustified(13, u'0'); }

QString FechaAddenda(const QDate& fecha) { return fecha.toString(QStringLiteral("yyyy-MM-dd")); }

// Cuts first and cleans afterwards: "AB = x" with n = 4 gives "AB =", then "AB".
QString CodigoLista(const QString& entrada, int n) { return QuitaBlancos(entrada.left(n).remove(u'=')); }

QString AtributoXml(const char* nombre, const QString& valor) {
  return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(nombre), EscapaAtributoXML(valor));
}

QString ElementoXml(const char* nombre, const QString& valor) {
  return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nombre), EscapaXML(valor));
}

Decimal NumeroTexto(const QString& texto) { return Decimal::De(QString(texto).remove(u',').trimmed()); }

// Reads only a number at the very start: "12.5 kg" gives 12.5, while "kg 12" or a leading space
// gives the default Decimal.
Decimal NumeroInicial(const QString& texto) {
  static const QRegularExpression kNumero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
  const QRegularExpressionMatch m = kNumero.match(texto);
  return m.hasMatch() ? Decimal::De(m.captured(0)) : Decimal();
}

QString AjusteAddenda(Sesion& s, const char* nombre) {
  return s.instalacion ? s.instalacion->Valor(QLatin1String(nombre)) : QString();
}
