#include <gtest/gtest.h>

#include "common/Pruebas.h"
#include "pac/TablasMultiPac.h"
#include "platform/sesion/Sesion.h"

static QStringList Mayusculas(QStringList l) {
  for (QString& x : l) x = x.toUpper();
  return l;
}

TEST(TablasMultiPac, CreaLoQueFaltaYNoTocaLoQueExiste) {
  BaseDatosPrueba bd;
  auto con = bd.Abre();
  MensajesGrabados mensajes;
  Sesion s;
  s.oConexion = con.get();
  s.mensajes = &mensajes;

  // Without DATOS_RESPONSE: the tables are created and each column addition reports.
  CreaTablasMultiPac(s);
  EXPECT_TRUE(con->ExisteTabla("YOQ_MULTIPAC"));
  EXPECT_TRUE(con->ExisteTabla("YOQ_CONSUMOTIMBRADO"));
  EXPECT_EQ(mensajes.Textos(), QStringList(3, "Ha ocurrido un Error al procesar el Alter Table para DATOS_RESPONSE"));
  EXPECT_EQ(mensajes.mensajes[0].titulo, "TRAMELOX");

  // With DATOS_RESPONSE: the columns added, no message; a second run changes nothing.
  mensajes.mensajes.clear();
  ASSERT_TRUE(con->CreaTabla({"DATOS_RESPONSE", {{"SERIE", "varchar(25)"}, {"FOLIO", "int"}}}));
  ASSERT_TRUE(con->BorraTabla("YOQ_MULTIPAC"));
  ASSERT_TRUE(con->CreaTabla({"YOQ_MULTIPAC", {{"OTRA", "int"}}}));
  for (int vez = 0; vez < 2; ++vez) {
    CreaTablasMultiPac(s);
    EXPECT_TRUE(mensajes.mensajes.empty());
    const InfoColumna error = con->Columna("DATOS_RESPONSE", "ERRORTIMBRADO");
    EXPECT_TRUE(error.existe);
    EXPECT_EQ(error.longitud, -1);
    EXPECT_EQ(con->Columna("DATOS_RESPONSE", "PROVEEDORTIMBRADO").longitud, 50);
    EXPECT_TRUE(con->Columna("DATOS_RESPONSE", "ENVIOINCIERTO").existe);
    EXPECT_EQ(Mayusculas(con->ColumnasDe("YOQ_MULTIPAC")), QStringList{"OTRA"});
    EXPECT_EQ(Mayusculas(con->ColumnasDe("YOQ_CONSUMOTIMBRADO")),
              (QStringList{"ID", "RFC", "FOLIOSCONSUMIDOS", "FECHA", "DONDE"}));
  }
  bd.GuardaArtefacto("multipac.sqlite");
}
