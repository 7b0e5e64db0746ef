#include "shell/ImporteLetra.h"

#include <QStringList>
#include <array>

#include "shell/LimpiezaTexto.h"

namespace {

const std::array<const char*, 20> kUnidades = {
    "", "UN", "DOS", "TRES", "CUATRO", "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE",
    "DIEZ", "ONCE", "DOCE", "TRECE", "CATORCE", "QUINCE", "DIECISEIS", "DIECISIETE", "DIECIOCHO", "DIECINUEVE"};
const std::array<const char*, 10> kDecenas = {
    "", "", "VEINTE", "TREINTA", "CUARENTA", "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
const std::array<const char*, 10> kCentenas = {
    "", "CIENTO", "DOSCIENTOS", "TRESCIENTOS", "CUATROCIENTOS", "QUINIENTOS",
    "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};

// Words of 1 to 999.
QString Grupo(int g) {
  QStringList partes;
  const int c = g / 100, r = g % 100;
  if (c == 1 && r == 0) partes << QStringLiteral("CIEN");
  else if (c > 0) partes << QString::fromLatin1(kCentenas[c]);
  if (r > 0 && r < 20) partes << QString::fromLatin1(kUnidades[r]);
  else if (r == 20) partes << QStringLiteral("VEINTE");
  else if (r > 20 && r < 30) partes << QStringLiteral("VEINTI") + QString::fromLatin1(kUnidades[r % 10]);
  else if (r >= 30 && r % 10 == 0) partes << QString::fromLatin1(kDecenas[r / 10]);
  else if (r > 30) partes << QString::fromLatin1(kDecenas[r / 10]) + QStringLiteral(" Y ") + QString::fromLatin1(kUnidades[r % 10]);
  return partes.join(QLatin1Char(' '));
}

QString Palabras(long long n) {
  if (n == 0) return QStringLiteral("CERO");
  const int millones = static_cast<int>(n / 1000000), miles = static_cast<int>((n / 1000) % 1000),
            unidades = static_cast<int>(n % 1000);
  QStringList partes;
  // Groups of millions above one take MILLONES, also those ending in UN
  // (VEINTIUN MILLONES).
  if (millones == 1) partes << QStringLiteral("UN MILLON");
  else if (millones > 1) partes << Grupo(millones) + QStringLiteral(" MILLONES");
  if (miles > 0) partes << Grupo(miles) + QStringLiteral(" MIL");
  if (unidades > 0) partes << Grupo(unidades);
  return partes.join(QLatin1Char(' '));
}

}  // namespace

QString ConvierteImporteALetra(const Decimal& importe, const QString& moneda) {
  const Decimal redondeado = importe.Abs().Redondea(2);
  if (redondeado > Decimal::De(QStringLiteral("999999999.99"))) return {};
  const QString texto = redondeado.Texto(2);
  const QString centavos = texto.right(2);
  const QString palabras = Palabras(redondeado.ParteEntera());
  const QString nombre = RecortaBlancos(moneda).toUpper();
  if (nombre == QLatin1String("PESOS"))
    return QStringLiteral("(") + palabras + QStringLiteral(" PESOS ") + centavos + QStringLiteral("/100 M.N.)");
  return palabras + QLatin1Char(' ') + centavos + QStringLiteral("/100 ") + nombre;
}
