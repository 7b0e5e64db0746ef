// The local time of a place of issue as c_CodigoPostal describes its zone,
// checked against the system's time-zone database, which no one here wrote.
#include <gtest/gtest.h>

#include <QFile>
#include <QTimeZone>

#include "catalogs/CatalogosPrueba.h"
#include "cfdi/HoraExpedicion.h"
#include "common/Pruebas.h"
#include "platform/db/Conexion.h"

namespace {

// The rows of the tests' c_CodigoPostal (the SAT workbook's, as published) by key.
FilaCatalogo FilaCodigoPostal(const QString& clave) {
  QFile f(DatoPrueba(QStringLiteral("catalogs/maestros/CAT_CODIGOPOSTAL.tsv")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList nombres = QString::fromUtf8(f.readLine()).trimmed().split(u'\t');
  while (!f.atEnd()) {
    const QStringList v = QString::fromUtf8(f.readLine()).chopped(1).split(u'\t');
    if (v.value(0) != clave) continue;
    FilaCatalogo fila;
    for (int i = 0; i < nombres.size(); ++i) fila.insert(nombres[i], v.value(i));
    return fila;
  }
  ADD_FAILURE() << clave.toStdString();
  return {};
}

}  // namespace

// Every hour of 2025 and 2026, and the minutes around each change of time, give in each zone of the catalog the
// local time that the zone's city keeps: Mexicali with the summer time of the border, Aguascalientes without any
// since 2022, Hermosillo, Chetumal, and the border cities of Coahuila and Tamaulipas.
TEST(HoraExpedicion, CadaHusoDelCatalogoDaLaHoraDeSuCiudad) {
  const struct {
    const char* codigo;
    const char* ciudad;
  } casos[] = {{"21000", "America/Tijuana"},    {"20000", "America/Mexico_City"}, {"83400", "America/Hermosillo"},
               {"77000", "America/Cancun"},     {"26425", "America/Matamoros"},   {"88805", "America/Matamoros"}};
  for (const auto& c : casos) {
    const auto huso = HusoDeCodigoPostal(FilaCodigoPostal(QString::fromLatin1(c.codigo)));
    ASSERT_TRUE(huso) << c.codigo;
    const QTimeZone zona(QByteArray(c.ciudad));
    ASSERT_TRUE(zona.isValid()) << c.ciudad;
    int distintas = 0;
    for (QDateTime t(QDate(2025, 1, 1), QTime(0, 30), Qt::UTC); t.date().year() < 2027; t = t.addSecs(3600)) {
      for (qint64 s : {0, 1799, 1800, 1801}) {
        const QDateTime i = t.addSecs(s);
        const QDateTime local = HoraLocal(*huso, i);
        if (local.offsetFromUtc() != zona.offsetFromUtc(i) && ++distintas < 4)
          ADD_FAILURE() << c.codigo << " " << i.toString(Qt::ISODate).toStdString() << ": "
                        << local.offsetFromUtc() << " en vez de " << zona.offsetFromUtc(i);
      }
    }
    EXPECT_EQ(distintas, 0) << c.codigo;
  }
}

// The CFDI 3.3 catalog's rules of before 2022 (April's first Sunday to October's last) are read as written: Mexico
// City's summer time of 2015.
TEST(HoraExpedicion, LasReglasDelCatalogo33SeLeenComoLasEscribe) {
  const FilaCatalogo fila{{"DIFERENCIAINVIERNO", "-6"}, {"MESVERANO", "Abril"},         {"DIAVERANO", "Primer domingo"},
                          {"HORAVERANO", "02:00"},      {"DIFERENCIAVERANO", "-5"},     {"MESINVIERNO", "Octubre"},
                          {"DIAINVIERNO", "Último domingo"}, {"HORAINVIERNO", "02:00"}};
  const auto huso = HusoDeCodigoPostal(fila);
  ASSERT_TRUE(huso);
  const QTimeZone zona(QByteArrayLiteral("America/Mexico_City"));
  for (QDateTime t(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC); t.date().year() < 2016; t = t.addSecs(1800))
    ASSERT_EQ(HoraLocal(*huso, t).offsetFromUtc(), zona.offsetFromUtc(t)) << t.toString(Qt::ISODate).toStdString();
}

// A row without its zone (an import of before the zones, a code the catalog lacks) decides nothing: the document
// keeps the installation's time.
TEST(HoraExpedicion, SinHusoQuedaLaHoraDeLaInstalacion) {
  EXPECT_FALSE(HusoDeCodigoPostal(FilaCodigoPostal(QStringLiteral("01000"))));
  EXPECT_FALSE(HusoDeCodigoPostal({}));
  BaseMaestros b;
  const QDateTime ahora = b.con->Ahora();
  EXPECT_EQ(HoraDeExpedicion(*b.con, QStringLiteral("01000"), ahora), ahora);
  EXPECT_EQ(HoraDeExpedicion(*b.con, QStringLiteral("99999"), ahora), ahora);
  // Mexicali's, as Tijuana keeps it.
  const QDateTime mexicali = HoraDeExpedicion(*b.con, QStringLiteral("21000"), ahora);
  const QDateTime esperada = b.con->EnSuZona(ahora).toTimeZone(QTimeZone(QByteArrayLiteral("America/Tijuana")));
  EXPECT_EQ(mexicali.toString(Qt::ISODate), esperada.toString(Qt::ISODate).left(19));
}
