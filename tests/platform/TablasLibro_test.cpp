#include <gtest/gtest.h>

#include "catalogs/ImportaLibrosPrueba.h"
#include "platform/workbook/TablasLibro.h"

namespace {

// A sheet whose column mixes numbers, texts, blanks and dates: every cell keeps
// its own type, an empty cell is null and a cell of blanks is not.
TEST(TablasLibro, CeldasConSuTipoYTextoDeImportacion) {
  const QJsonArray hojas{
      HojaLibro("DATOS", QJsonArray{QJsonArray{"Folio", "Valor"},
                                    QJsonArray{1234, 1234},
                                    QJsonArray{2, "A-7"},
                                    QJsonArray{3, QJsonValue::Null},
                                    QJsonArray{4, "   "},
                                    QJsonArray{5, QJsonObject{{"fecha", "2024-03-15"}}},
                                    QJsonArray{6, QJsonObject{{"fechahora", "2023-12-01 10:20:30"}}},
                                    QJsonArray{7, 0.16},
                                    QJsonArray{8, "01000"}}),
      HojaLibro("OTRA", QJsonArray{QJsonArray{"AÑO", " serie "}}),
  };
  for (const char* archivo : {"mezcla.xls", "mezcla.xlsx"}) {
    SCOPED_TRACE(archivo);
    auto libro = LibroTrabajo::Abre(GeneraLibro(hojas, archivo));
    ASSERT_TRUE(libro);
    EXPECT_EQ(TablasDelLibro(*libro), (QStringList{"DATOS$", "OTRA$"}));
    QStringList columnas;
    ASSERT_TRUE(ColumnasDelLibro(*libro, &columnas));
    EXPECT_EQ(columnas, (QStringList{"Folio", "Valor", "AÑO", " serie "}));

    Hoja h;
    ASSERT_TRUE(libro->LeeHoja("datos", &h));
    const int valor = h.Columna("VALOR");
    struct Caso {
      QMetaType::Type tipo;
      QString texto;
    };
    const Caso casos[] = {
        {QMetaType::Double, "1234"},        {QMetaType::QString, "A-7"},       {QMetaType::UnknownType, ""},
        {QMetaType::QString, "   "},        {QMetaType::QDateTime, "15/03/2024"}, {QMetaType::QDateTime, "01/12/2023"},
        {QMetaType::Double, "0.16"},        {QMetaType::QString, "01000"},
    };
    ASSERT_EQ(h.filas.size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
      SCOPED_TRACE(i + 1);
      const QVariant v = ValorCelda(h.Valor(i, valor));
      EXPECT_EQ(v.isNull(), casos[i].tipo == QMetaType::UnknownType);
      if (!v.isNull()) EXPECT_EQ(v.typeId(), int(casos[i].tipo));
      EXPECT_EQ(TextoValorLibro(v), casos[i].texto);
    }
  }
}

}  // namespace
