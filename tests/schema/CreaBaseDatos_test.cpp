/*
 * Creates databases through CreaBaseDatos and then inspects them over connections opened
 * afterwards, so the checks see what was really stored. The tests cover the declared tables and
 * seed rows, the unique series and folio, a repeated call on an existing database, a missing
 * administrator setting and an unreachable destination. Each outcome is read from both the
 * returned result and the session or the destination, since the call reports through them all. A
 * last test covers the password hashes on their own, with no database.
 */
#include <QFileInfo>

#include "schema/Contrasenas.h"
#include "schema/Tablas.h"
#include "EsquemaPrueba.h"

namespace {

// destino is built from base, so base has to stay declared before it.
class CreaBaseDatosTest : public ::testing::Test {
protected:
  BaseDatosPrueba base;
  DestinoCreacion destino{base};
  SesionPrueba s;
};

TEST_F(CreaBaseDatosTest, NuevaBaseTieneCadaTablaDeclaradaLasSemillasYElAdministrador) {
  const ResultadoCreaBaseDatos r = CreaBaseDatos(s.sesion, destino.Parametros());
  ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
  EXPECT_TRUE(r.creada);
  EXPECT_TRUE(r.conexionMaster);
  EXPECT_TRUE(s.sesion.bConexionMaster);
  EXPECT_LE(s.sesion.sNombrePC.size(), 15);
  // The mask joins the group and other bits, so a single one of them makes the result non-zero and
  // fails the check. PostgreSQL is left out because there the database is not a file of this
  // process.
  if (!BaseDatosPrueba::EsPostgreSQL())  // hashes and encrypted secrets: readable by its owner only
    EXPECT_FALSE(QFileInfo(destino.Parametros().archivo).permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));

  auto con = Conexion::Abre(destino.Parametros());
  ASSERT_TRUE(con);
  for (const DefTabla& t : TablasDelSistema()) {
    ASSERT_TRUE(con->ExisteTabla(t.nombre)) << t.nombre.toStdString();
    for (const DefColumna& c : t.columnas) {
      const InfoColumna i = con->Columna(t.nombre, c.nombre);
      // An identity column is compared as int whatever type text its declaration carries. The
      // length compared is the stored one, which the parsed type works out, and not the number
      // written in the declaration.
      const TipoSql declarado = TipoSql::Analiza(c.identidad ? QStringLiteral("int") : c.tipo);
      EXPECT_TRUE(i.existe) << t.nombre.toStdString() << "." << c.nombre.toStdString();
      EXPECT_EQ(i.tipo, declarado.nombre) << t.nombre.toStdString() << "." << c.nombre.toStdString();
      EXPECT_EQ(i.longitud, declarado.LongitudAlmacenada()) << t.nombre.toStdString() << "." << c.nombre.toStdString();
    }
  }

  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM CAT_PAISES").toInt(), 247);
  EXPECT_EQ(con->Escalar("SELECT CLAVE FROM CAT_PAISES WHERE ID = ?", {148}).toString(), "MX");
  EXPECT_EQ(con->Escalar("SELECT CLAVE FROM CAT_PAISES WHERE ID = ?", {169}).toString(), "PIK");
  // The Ñ shows that seed text outside ASCII survives the trip to the database and back.
  EXPECT_EQ(con->Escalar("SELECT DESCRIPCION FROM CAT_PAISES WHERE CLAVE = ?", {"ES"}).toString(), QString::fromUtf8("ESPAÑA (REINO DE)"));
  // The same 247 as the plain count above, so no two countries share a description.
  EXPECT_EQ(con->Escalar("SELECT COUNT(DISTINCT DESCRIPCION) FROM CAT_PAISES").toInt(), 247);
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM CAT_TIPOCONTRIBUYENTE").toInt(), 9);
  EXPECT_EQ(con->Escalar("SELECT DESCRIPCION FROM CAT_TIPOCONTRIBUYENTE WHERE ID = ?", {3}).toString(), "Persona moral");

  Registros u = con->Consulta("SELECT * FROM USUARIOS");
  ASSERT_TRUE(u.Siguiente());
  EXPECT_EQ(u.Texto("login"), "ADMIN");
  EXPECT_EQ(u.Texto("nombre"), "Administrador");
  EXPECT_TRUE(u.Texto("password").startsWith("pbkdf2$"));
  // The installation setting holds this password in upper case; the lower case form passes because
  // verification ignores case.
  EXPECT_TRUE(VerificaContrasena("admin", u.Texto("password")));
  EXPECT_EQ(u.Entero("Activado"), 1);
  EXPECT_EQ(u.Entero("p_todo"), 1);
  EXPECT_EQ(u.Entero("sucursal"), 1);
  for (const QString& b : BanderasPermiso()) EXPECT_EQ(u.Entero(b), 1) << b.toStdString();
  // The administrator is the only user of a new database.
  EXPECT_FALSE(u.Siguiente());
  base.GuardaArtefacto("KESTRALIM.db");
}

TEST_F(CreaBaseDatosTest, UnaSerieYFolioNoSeRepiteNiEnOtraSucursal) {
  ASSERT_TRUE(CreaBaseDatos(s.sesion, destino.Parametros()).creada);
  auto con = Conexion::Abre(destino.Parametros());
  ASSERT_TRUE(con);
  for (const char* tabla : {"FACTURAS", "NOTASCRED", "NOTASCARGO", "NOTASDESC", "TRASLADOS"}) {
    const QStringList cols{"SUCURSAL", "SERIE", "FOLIO"};
    con->Inserta(tabla, cols, {"MATRIZ", "A", 1});
    EXPECT_THROW(con->Inserta(tabla, cols, {"MATRIZ", "A", 1}), ErrorBD) << tabla;
    // Another branch with the same series and folio is refused too, so SUCURSAL is not part of the
    // key. Folio 2 is then accepted, which also shows that the connection still works after two
    // refused inserts.
    EXPECT_THROW(con->Inserta(tabla, cols, {"NORTE", "A", 1}), ErrorBD) << tabla;
    EXPECT_NO_THROW(con->Inserta(tabla, cols, {"MATRIZ", "A", 2})) << tabla;
    EXPECT_TRUE(con->TieneClaveUnica(tabla, {"FOLIO", "SERIE"})) << tabla;
  }
}

TEST_F(CreaBaseDatosTest, UnaBaseExistenteNoSeCambia) {
  ASSERT_TRUE(CreaBaseDatos(s.sesion, destino.Parametros()).creada);
  {
    auto con = Conexion::Abre(destino.Parametros());
    ASSERT_TRUE(con);
    // Leaves the database in a state that seeding would visibly alter: with no users and one
    // branch, a second creation that wrote anything there would change the counts checked at the
    // end. The inner block closes this connection before the second call.
    con->Ejecuta("DELETE FROM USUARIOS");
    con->Inserta("SUCURSALES", {"SUCURSAL"}, {"MATRIZ"});
  }
  const ResultadoCreaBaseDatos r = CreaBaseDatos(s.sesion, destino.Parametros());
  EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
  // Finding the database already there is not an error: creada is false, the error stays empty and
  // the connection counts as good.
  EXPECT_FALSE(r.creada);
  EXPECT_TRUE(r.conexionMaster);
  auto con = Conexion::Abre(destino.Parametros());
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM USUARIOS").toInt(), 0);
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM SUCURSALES").toInt(), 1);
}

TEST_F(CreaBaseDatosTest, SinAdministradorEnLaInstalacionNoQuedaBaseAMedias) {
  // The settings live in a static map shared by the whole test program, so the login is kept here
  // and put back right after the call; otherwise later tests would find no administrator.
  const QString login = s.instalacion.Valor(kAjusteAdministradorLogin);
  s.instalacion.FijaValor(kAjusteAdministradorLogin, "");
  const ResultadoCreaBaseDatos r = CreaBaseDatos(s.sesion, destino.Parametros());
  s.instalacion.FijaValor(kAjusteAdministradorLogin, login);
  EXPECT_FALSE(r.creada);
  EXPECT_FALSE(r.error.isEmpty());
  // A failed creation must leave nothing behind, because an existing database is not seeded again
  // and would stay without its administrator.
  EXPECT_FALSE(destino.Existe());
  // The next start creates it whole.
  EXPECT_TRUE(CreaBaseDatos(s.sesion, destino.Parametros()).creada);
  EXPECT_TRUE(destino.Existe());
}

TEST_F(CreaBaseDatosTest, ServidorOCarpetaInalcanzable) {
  ParametrosConexion p = destino.Parametros();
  if (BaseDatosPrueba::EsPostgreSQL()) p.puerto = 1;
  else p.archivo = QStringLiteral("/dev/null/datos/KESTRALIM.db");
  // Set to true beforehand, so that the false checked below proves the call cleared it.
  s.sesion.bConexionMaster = true;
  const ResultadoCreaBaseDatos r = CreaBaseDatos(s.sesion, p);
  EXPECT_FALSE(r.conexionMaster);
  EXPECT_FALSE(r.creada);
  EXPECT_FALSE(s.sesion.bConexionMaster);
  EXPECT_FALSE(r.error.isEmpty());
}

TEST(ContrasenasTest, HashSaladoQueIgnoraMayusculas) {
  const QString h1 = HashContrasena("Secreta1");
  const QString h2 = HashContrasena("Secreta1");
  EXPECT_NE(h1, h2);  // a new salt each time
  EXPECT_TRUE(h1.startsWith("pbkdf2$"));
  EXPECT_FALSE(h1.contains("SECRETA1", Qt::CaseInsensitive));
  struct Caso { const char* nombre; QString password; QString almacenada; bool valida; };
  // Malformed stored values must give false and not an error. The row with non-numeric iterations
  // relies on the hash containing $210000$: with another count the replacement would change
  // nothing, the password would verify and the row would fail. The plain text row shows that a
  // stored value equal to the typed password is still refused when it is not a hash.
  const Caso casos[] = {
      {"igual", "Secreta1", h1, true},
      {"mayusculas", "SECRETA1", h1, true},
      {"minusculas", "secreta1", h2, true},
      {"otra", "Secreta2", h1, false},
      {"vacia", "", h1, false},
      {"texto plano", "Secreta1", "Secreta1", false},
      {"partes de menos", "Secreta1", "pbkdf2$1000$abc", false},
      {"iteraciones no numericas", "Secreta1", QString(h1).replace("$210000$", "$x$"), false},
      {"hash alterado", "Secreta1", h1.left(h1.size() - 4) + "AAA=", false},
  };
  for (const auto& c : casos) EXPECT_EQ(VerificaContrasena(c.password, c.almacenada), c.valida) << c.nombre;
}

}  // namespace
