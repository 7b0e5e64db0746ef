#include <gtest/gtest.h>

#include "cfdi/EstadoDocumento.h"

TEST(EstadoDocumento, SigueLaReglaDeEstados) {
  const struct {
    bool cancelada;
    const char* uuid;
    const char* codigo;
    const char* estado;
  } casos[] = {
      {true, "", "", "Cancelada"},
      {true, "5D6E1A2B-0000-4000-8000-000000000001", "201", "Cancelada"},
      {false, "", "211", "Sin Timbrar"},
      {false, "  ", "", "Sin Timbrar"},
      {false, "5D6E1A2B-0000-4000-8000-000000000001", "211", "En Proceso De Cancelación"},
      {false, "5D6E1A2B-0000-4000-8000-000000000001", "214", "En Proceso De Cancelación"},
      {false, "5D6E1A2B-0000-4000-8000-000000000001", "202", "Timbrada"},
      {false, "5D6E1A2B-0000-4000-8000-000000000001", "", "Timbrada"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(EstadoDocumento(c.cancelada, QString::fromUtf8(c.uuid), QString::fromUtf8(c.codigo)), QString::fromUtf8(c.estado)) << c.uuid << " " << c.codigo;
}
