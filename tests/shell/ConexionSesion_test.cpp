#include "ArranquePrueba.h"
#include "platform/db/SentenciasConexion.h"
#include "schema/CreaBaseDatos.h"
#include "shell/ConexionSesion.h"

TEST(ConexionSesion, DireccionConNumeros) {
  struct Caso { const char* exterior; const char* interior; const char* esperado; };
  const Caso casos[] = {
      {"", "", "AV REFORMA"},
      {"12", "3", "AV REFORMA Num. Ext. 12 Num. Int. 3"},
      {"", "3", "AV REFORMA Num. Int. 3"},
      {"12", "", "AV REFORMA Num. Ext. 12"},
      {" 12 ", " 3", "AV REFORMA Num. Ext. 12 Num. Int. 3"},
      {"  ", "   ", "AV REFORMA"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ComponeDireccion(QStringLiteral("AV REFORMA"), c.exterior, c.interior), c.esperado) << c.exterior << "|" << c.interior;
}

TEST(ConexionSesion, ParametrosDeLosValores) {
  const auto embebida = ParametrosDe({QString(), QString(), QString(), QStringLiteral("KESTRALIM")}, QStringLiteral("/datos"));
  ASSERT_TRUE(embebida);
  EXPECT_EQ(embebida->motor, ParametrosConexion::Motor::SQLite);
  EXPECT_EQ(embebida->archivo, "/datos/KESTRALIM.db");
  const auto servidor = ParametrosDe({QStringLiteral("db.oficina:6543"), QStringLiteral("ana"), QStringLiteral("x"), QStringLiteral(" KESTRALIM ")}, {});
  ASSERT_TRUE(servidor);
  EXPECT_EQ(servidor->motor, ParametrosConexion::Motor::PostgreSQL);
  EXPECT_EQ(servidor->servidor, "db.oficina");
  EXPECT_EQ(servidor->puerto, 6543);
  EXPECT_EQ(servidor->usuario, "ana");
  EXPECT_EQ(servidor->baseDatos, "KESTRALIM");
  EXPECT_EQ(ParametrosDe({QStringLiteral("db"), {}, {}, {}}, {})->baseDatos, "KESTRALIM");  // empty: the default
  // Names that would leave the data folder or change a statement are refused.
  for (const char* malo : {"../otra", "KESTRA LIM", "a;DROP", "x/y"})
    EXPECT_FALSE(ParametrosDe({QString(), {}, {}, QString::fromLatin1(malo)}, QStringLiteral("/datos"))) << malo;
  EXPECT_FALSE(ParametrosDe({QStringLiteral("db:puerto"), {}, {}, {}}, {}));
}

namespace {
class SincronizaTest : public SesionSobreBase {
protected:
  Sesion& s = sesion;
  void SetUp() override {
    CreaEsquema();
    s.sContribuyente = QStringLiteral("O'HARA SA");
    s.sRFCContribuyente = QStringLiteral("OHA010101AB1");
    s.sDireccionContribuyente = QStringLiteral("CALLE NUEVA");
    s.sCPContribuyente = QStringLiteral("01000");
    s.sCorreoContribuyente = QStringLiteral("a@b.mx");
  }
  Registros Fila() {
    Registros r = con->Consulta(QStringLiteral("SELECT * FROM VARSIS"));
    EXPECT_TRUE(r.Siguiente());
    return r;
  }
};
}  // namespace

TEST_F(SincronizaTest, CreaOActualizaElRegistroDeLaEmpresa) {
  SincronizaVarsis(s);  // empty: the record is created from the session
  {
    Registros r = Fila();
    EXPECT_EQ(r.Texto("CONTRIBUYENTE"), "O'HARA SA");
    EXPECT_EQ(r.Texto("DIRECCION"), "CALLE NUEVA");
    EXPECT_FALSE(r.Siguiente());
  }
  // The same taxpayer (stored with a doubled apostrophe by an older version): the
  // address is copied, EMPRESA filled.
  con->Ejecuta(QStringLiteral("UPDATE VARSIS SET CONTRIBUYENTE = ?, EMPRESA = NULL"), {QStringLiteral("O''HARA SA")});
  s.sDireccionContribuyente = QStringLiteral("OTRA CALLE");
  SincronizaVarsis(s);
  {
    Registros r = Fila();
    EXPECT_EQ(r.Texto("DIRECCION"), "OTRA CALLE");
    EXPECT_EQ(r.Texto("EMPRESA"), "O'HARA SA");
  }
  // Another taxpayer: nothing changes.
  s.sRFCContribuyente = QStringLiteral("XAXX010101000");
  s.sDireccionContribuyente = QStringLiteral("NO DEBE");
  SincronizaVarsis(s);
  EXPECT_EQ(Fila().Texto("DIRECCION"), "OTRA CALLE");
}

// A start whose taxpayer and address are those of the record writes nothing. A
// field the record holds as NULL differs from an empty text, which is written.
TEST_F(SincronizaTest, SinCambiosNoEscribe) {
  SincronizaVarsis(s);
  SincronizaVarsis(s);  // the record made above still lacks EMPRESA
  QStringList escritas;
  ObservaSentencias(*con, [&](const QString& sql, const QVariantList&) {
    if (!sql.startsWith(QLatin1String("SELECT"))) escritas << sql;
  });
  SincronizaVarsis(s);
  EXPECT_TRUE(escritas.isEmpty()) << escritas.join('\n').toStdString();
  ASSERT_TRUE(Fila().EsNulo("COLONIA"));
  s.sColoniaContribuyente = QStringLiteral("");
  SincronizaVarsis(s);
  EXPECT_FALSE(escritas.isEmpty());
  EXPECT_FALSE(Fila().EsNulo("COLONIA"));
  ObservaSentencias(*con, {});
}
