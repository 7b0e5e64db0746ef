#include "platform/db/Esquema.h"

#include <QRegularExpression>

const DefColumna* DefTabla::Columna(const QString& n) const {
  for (const auto& c : columnas)
    if (c.nombre.compare(n, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

TipoSql TipoSql::Analiza(const QString& tipo) {
  static const QRegularExpression patron(
      QStringLiteral("^\\s*([A-Za-z][A-Za-z0-9_ ]*?)\\s*(?:\\(\\s*(MAX|max|\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
  TipoSql t;
  const auto m = patron.match(tipo);
  if (!m.hasMatch()) {
    t.nombre = tipo.trimmed().toLower();
    return t;
  }
  t.nombre = m.captured(1).toLower();
  const QString a = m.captured(2);
  const QString b = m.captured(3);
  if (t.nombre == "decimal" || t.nombre == "numeric") {
    t.precision = a.isEmpty() ? 18 : a.toInt();
    t.escala = b.isEmpty() ? 0 : b.toInt();
  } else if (!a.isEmpty()) {
    t.longitud = a.compare("max", Qt::CaseInsensitive) == 0 ? -1 : a.toInt();
  } else if (t.nombre == "varchar" || t.nombre == "char" || t.nombre == "nvarchar" || t.nombre == "nchar") {
    t.longitud = 1;
  }
  return t;
}

int TipoSql::LongitudAlmacenada() const {
  if (nombre == "varchar" || nombre == "char" || nombre == "varbinary" || nombre == "binary") return longitud;
  if (nombre == "nvarchar" || nombre == "nchar") return longitud < 0 ? -1 : longitud * 2;
  if (nombre == "decimal" || nombre == "numeric") {
    if (precision <= 9) return 5;
    if (precision <= 19) return 9;
    if (precision <= 28) return 13;
    return 17;
  }
  if (nombre == "money" || nombre == "datetime" || nombre == "bigint" || nombre == "float") return 8;
  if (nombre == "int" || nombre == "smallmoney" || nombre == "smalldatetime" || nombre == "real") return 4;
  if (nombre == "smallint") return 2;
  if (nombre == "tinyint" || nombre == "bit") return 1;
  if (nombre == "date") return 3;
  if (nombre == "text" || nombre == "ntext" || nombre == "image") return 16;
  return 0;
}

QString TipoSql::Texto() const {
  if (nombre == "decimal" || nombre == "numeric") return QStringLiteral("%1(%2,%3)").arg(nombre).arg(precision).arg(escala);
  if (nombre == "varchar" || nombre == "char" || nombre == "nvarchar" || nombre == "nchar" || nombre == "varbinary")
    return QStringLiteral("%1(%2)").arg(nombre, longitud < 0 ? QStringLiteral("MAX") : QString::number(longitud));
  return nombre;
}
