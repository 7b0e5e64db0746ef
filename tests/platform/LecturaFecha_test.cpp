#include <gtest/gtest.h>

#include "platform/ui/LecturaFecha.h"

namespace {
const QLocale kEspanol(QLocale::Spanish, QLocale::Mexico);
const FormaFecha kDiaMesAnio{{SeccionFecha::Dia, SeccionFecha::Mes, SeccionFecha::Anio}, kEspanol};
const FormaFecha kAnioMesDia{{SeccionFecha::Anio, SeccionFecha::Mes, SeccionFecha::Dia}, kEspanol};
const FormaFecha kMes{{SeccionFecha::Mes}, kEspanol};
const FormaFecha kAnio{{SeccionFecha::Anio}, kEspanol};
const QDate kAntes(2026, 12, 30);
}  // namespace

// A whole date is that date from whichever part the typing began in; fewer
// parts replace the part begun in and those after it, the rest kept.
TEST(LecturaFecha, UnaFechaEnteraEsEsaFechaDesdeCualquierParte) {
  const struct {
    const char* tecleo;
    const FormaFecha* forma;
    int desde;
    QDate esperada;
  } casos[] = {
      {"05/03/2024", &kDiaMesAnio, 0, QDate(2024, 3, 5)},
      {"05/03/2024", &kDiaMesAnio, 1, QDate(2024, 3, 5)},
      {"05/03/2024", &kDiaMesAnio, 2, QDate(2024, 3, 5)},
      {"05032024", &kDiaMesAnio, 2, QDate(2024, 3, 5)},
      {"5-3-24", &kDiaMesAnio, 1, QDate(2024, 3, 5)},
      {"5.3.2024", &kDiaMesAnio, 0, QDate(2024, 3, 5)},
      {"532024", &kDiaMesAnio, 0, QDate(2024, 3, 5)},
      {"29/02/2024", &kDiaMesAnio, 0, QDate(2024, 2, 29)},  // no day cut to a February of 2026 on the way
      {"31/03/2024", &kDiaMesAnio, 1, QDate(2024, 3, 31)},
      {"5 mar 2024", &kDiaMesAnio, 0, QDate(2024, 3, 5)},
      {"5/Marzo/2024", &kDiaMesAnio, 0, QDate(2024, 3, 5)},
      {"2024-03-05", &kAnioMesDia, 2, QDate(2024, 3, 5)},
      // Parts: over the day, the month or the year begun in.
      {"15", &kDiaMesAnio, 0, QDate(2026, 12, 15)},
      {"1503", &kDiaMesAnio, 0, QDate(2026, 3, 15)},
      {"15/3", &kDiaMesAnio, 0, QDate(2026, 3, 15)},
      {"03", &kDiaMesAnio, 1, QDate(2026, 3, 30)},
      {"2025", &kDiaMesAnio, 2, QDate(2025, 12, 30)},
      {"05/03", &kDiaMesAnio, 2, QDate(2026, 3, 5)},  // day and month, wherever begun
      {"2025", &kAnioMesDia, 0, QDate(2025, 12, 30)},
      // Boxes of one part: the day kept as far as the month has it.
      {"2", &kMes, 0, QDate(2026, 2, 28)},
      {"abril", &kMes, 0, QDate(2026, 4, 30)},
      {"2024", &kAnio, 0, QDate(2024, 12, 30)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tecleo) + " desde " + std::to_string(c.desde));
    const LecturaFecha l = LeeFecha(QString::fromUtf8(c.tecleo), *c.forma, c.desde, kAntes);
    ASSERT_TRUE(l.fecha) << l.motivo.toStdString();
    EXPECT_EQ(*l.fecha, c.esperada);
  }
}

// What no date can be is refused, with the reason in words.
TEST(LecturaFecha, LoQueNoEsFechaSeRechazaConSuMotivo) {
  const struct {
    const char* tecleo;
    int desde;
    const char* motivo;
  } casos[] = {
      {"31/02/2024", 0, "febrero de 2024 no tiene día 31"},
      {"32/01/2024", 0, "el día va de 1 a 31"},
      {"05/13/2024", 1, "el mes va de 1 a 12"},
      {"05/03/202", 0, "el año lleva cuatro cifras"},
      {"05/03/20245", 0, "sobran cifras"},
      {"hoy", 0, "una fecha se escribe con números"},
      {"05/xyz/2024", 0, "\"xyz\" no es un mes"},
      {"0/03/2024", 2, "el día va de 1 a 31"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tecleo);
    const LecturaFecha l = LeeFecha(QString::fromUtf8(c.tecleo), kDiaMesAnio, c.desde, kAntes);
    EXPECT_FALSE(l.fecha) << l.fecha->toString(Qt::ISODate).toStdString();
    EXPECT_EQ(l.motivo, QString::fromUtf8(c.motivo));
  }
}
