#include "platform/db/CamposSentencia.h"

#include <QRegularExpression>

namespace {

// Splits `texto` at commas outside parentheses and quotes.
QStringList PartesDeNivel(const QString& texto) {
  QStringList partes;
  int nivel = 0;
  QChar comilla;
  qsizetype inicio = 0;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar c = texto[i];
    if (!comilla.isNull()) {
      if (c == comilla) comilla = QChar();
    } else if (c == QChar('\'') || c == QChar('"')) {
      comilla = c;
    } else if (c == QChar('(')) {
      ++nivel;
    } else if (c == QChar(')')) {
      --nivel;
    } else if (c == QChar(',') && nivel == 0) {
      partes << texto.mid(inicio, i - inicio);
      inicio = i + 1;
    }
  }
  partes << texto.mid(inicio);
  return partes;
}

// Parameter marks outside quotes.
int Marcas(const QString& texto) {
  int n = 0;
  QChar comilla;
  for (QChar c : texto) {
    if (!comilla.isNull()) {
      if (c == comilla) comilla = QChar();
    } else if (c == QChar('\'') || c == QChar('"')) {
      comilla = c;
    } else if (c == QChar('?')) {
      ++n;
    }
  }
  return n;
}

QString NombreLimpio(QString nombre) { return nombre.trimmed().remove(QChar('"')).toUpper(); }

// Adds one column per parameter mark of `expresion`: the column when the
// expression is the mark alone, else nothing.
void Asigna(CamposSentencia& r, const QString& columna, const QString& expresion) {
  const int marcas = Marcas(expresion);
  if (marcas == 1 && expresion.trimmed() == QLatin1String("?")) r.columnas << NombreLimpio(columna);
  else
    for (int i = 0; i < marcas; ++i) r.columnas << QString();
}

}  // namespace

CamposSentencia AnalizaCamposSentencia(const QString& sql) {
  static const QRegularExpression insercion(
      QStringLiteral(R"(^\s*INSERT\s+INTO\s+("?[\w$#]+"?)\s*\(([^()]*)\)\s*VALUES\s*\((.*)\)\s*(RETURNING\s+.*)?$)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption |
          QRegularExpression::UseUnicodePropertiesOption);
  static const QRegularExpression actualizacion(
      QStringLiteral(R"(^\s*UPDATE\s+("?[\w$#]+"?)\s+SET\s+(.*?)(\s+WHERE\s+.*)?$)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption |
          QRegularExpression::UseUnicodePropertiesOption);
  // A statement that empties a table on its way (WITH ... AS (DELETE FROM T))
  // writes what the statement after that clause writes.
  static const QRegularExpression previa(QStringLiteral(R"(^\s*WITH\s+\w+\s+AS\s*\((DELETE\s+FROM\s+"?[\w$#]+"?)\)\s*)"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::UseUnicodePropertiesOption);
  if (const auto m = previa.match(sql); m.hasMatch()) return AnalizaCamposSentencia(sql.mid(m.capturedEnd()));
  CamposSentencia r;
  // Only an INSERT or an UPDATE writes columns: any other statement (a query with
  // parameters) is told apart by its first word, without the expressions.
  const QStringView inicio = QStringView(sql).trimmed().left(6);
  if (inicio.compare(QLatin1String("INSERT"), Qt::CaseInsensitive) != 0 &&
      inicio.compare(QLatin1String("UPDATE"), Qt::CaseInsensitive) != 0)
    return r;
  if (auto m = insercion.match(sql); m.hasMatch()) {
    const QStringList columnas = PartesDeNivel(m.captured(2));
    const QStringList valores = PartesDeNivel(m.captured(3));
    if (columnas.size() != valores.size()) return {};
    r.tabla = NombreLimpio(m.captured(1));
    for (qsizetype i = 0; i < columnas.size(); ++i) Asigna(r, columnas[i], valores[i]);
  } else if (auto m = actualizacion.match(sql); m.hasMatch()) {
    r.tabla = NombreLimpio(m.captured(1));
    for (const QString& asignacion : PartesDeNivel(m.captured(2))) {
      const qsizetype igual = asignacion.indexOf(QChar('='));
      if (igual < 0) return {};
      Asigna(r, asignacion.left(igual), asignacion.mid(igual + 1));
    }
  }
  return r;
}

qsizetype CaracteresDe(const QString& valor) {
  qsizetype n = 0;
  for (qsizetype i = 0; i < valor.size(); ++i)
    if (!valor[i].isLowSurrogate()) ++n;
  return n;
}

QString TextoConControl(const QString& columna, const QString& valor) {
  const char16_t* p = reinterpret_cast<const char16_t*>(valor.constData());
  const qsizetype i = PrimeraUnidadRechazada(p, 0, valor.size());
  if (i >= valor.size()) return {};
  const char16_t c = p[i];
  const QString que = columna.isEmpty() ? QStringLiteral("Un texto capturado") : QStringLiteral("El campo ") + columna;
  const QString clase = EsCaracterDeControl(c) ? QStringLiteral("un carácter de control")
                        : EsNoCaracter(c)      ? QStringLiteral("un carácter no válido")
                                               : QStringLiteral("un carácter incompleto");
  return que + QStringLiteral(" contiene %1 (código %2) que no se puede guardar. Bórrelo y escriba el texto de nuevo.")
                   .arg(clase)
                   .arg(int(c));
}

QString TextoDemasiadoLargo(const QString& columna, int maximo, qsizetype caracteres) {
  return QStringLiteral("El campo %1 admite como máximo %2 caracteres y el valor capturado tiene %3.")
      .arg(columna)
      .arg(maximo)
      .arg(caracteres);
}

QString MensajeSinSentencia(const QString& mensaje, const QString& codigo) {
  QString texto = mensaje.trimmed().section(QChar('\n'), 0, 0).trimmed();
  for (const char* prefijo : {"ERROR:", "FATAL:"})
    if (texto.startsWith(QLatin1String(prefijo))) texto = texto.mid(qstrlen(prefijo)).trimmed();
  for (const char* corte : {" at or near ", " at end of input"})
    if (const qsizetype i = texto.indexOf(QLatin1String(corte)); i > 0) texto.truncate(i);
  if (!codigo.isEmpty())
    if (const qsizetype i = texto.lastIndexOf(QStringLiteral("(%1)").arg(codigo)); i > 0) texto.truncate(i);
  return texto.trimmed();
}
