// Accounts of an older users table, rebuilt at start-up: who can sign in
// afterwards, with which rights, and what a failed rebuild tells.
#include "ArranquePrueba.h"
#include "company/Permisos.h"
#include "schema/Contrasenas.h"
#include "schema/EsquemaInicial.h"
#include "schema/PasosArranque.h"
#include "shell/Acceso.h"

namespace {

// The first layout of USUARIOS, with its active flag in ACTIVADO, in ACTIVO, or
// in ACTIVO beside an ACTIVADO that nothing fills.
enum class Bandera { Activado, Activo, Ambas };

// Copies the USUARIOS definition from EsquemaInicial() and changes only its flag columns: Activado
// keeps the copy as it is, Activo swaps the last column for ACTIVO, and Ambas appends ACTIVO after
// ACTIVADO. The swap drops by position, so ACTIVADO has to stay last in that schema.
DefTabla TablaAnterior(Bandera bandera) {
  DefTabla t;
  for (const DefTabla& d : EsquemaInicial())
    if (d.nombre == "USUARIOS") t = d;
  if (bandera != Bandera::Activado) {
    if (bandera == Bandera::Activo) t.columnas.pop_back();  // ACTIVADO is the last column
    t.columnas.push_back(Col("ACTIVO", "int"));
  }
  return t;
}

struct Cuenta {
  QString login;
  QVariant password;  // in clear; NULL for an account without one
  int activo;
  QStringList banderas;  // first-layout flags set to 1
};

struct Caso {
  const char* nombre;
  Bandera bandera;
  std::vector<Cuenta> cuentas;
  // After the rebuild: login -> password it signs in with; the others cannot.
  QMap<QString, QString> entran;
  // Tried with "dos" and with an empty password, so an account listed here to prove its inactive
  // flag must have "dos" as its real password, as BAJA does; otherwise the refusal would prove
  // nothing.
  QStringList sinEntrada;
  // login -> a right it keeps and one it does not get.
  QMap<QString, std::pair<QString, QString>> derechos;
};

class CuentasAnterioresTest : public SesionSobreBase {
protected:
  QTemporaryDir carpeta;
  ConfiguracionInstalacion instalacion{carpeta.filePath(QStringLiteral("instalacion.ini"))};
  void SetUp() override {
    sesion.instalacion = &instalacion;
    instalacion.FijaValor(kAjusteAdministradorLogin, QStringLiteral("ADMIN"));
    instalacion.FijaValor(kAjusteAdministradorPassword, QStringLiteral("semilla"));
  }
  void CreaAnterior(Bandera bandera, const std::vector<Cuenta>& cuentas) {
    ASSERT_TRUE(con->CreaTabla(TablaAnterior(bandera)));
    // With Ambas the value goes to ACTIVO and ACTIVADO is left out of the insert, which gives the
    // rebuild an unfilled flag beside the real one.
    const QString columnaActivo = bandera == Bandera::Activado ? QStringLiteral("ACTIVADO") : QStringLiteral("ACTIVO");
    for (const Cuenta& c : cuentas) {
      // PDOCUMENTOS is written as 0 in each row and is a different column from the PDOCUMENTO flag
      // that pepe sets; listing PDOCUMENTOS in banderas would name the column twice.
      QStringList cols{"LOGIN", "PASSWORD", "NOMBRE", "PDOCUMENTOS", columnaActivo};
      // A NULL password stays NULL instead of becoming the hash of an empty text. Others are
      // hashed in the case written in the table, while Entra checks them in capitals.
      QVariantList vals{c.login, c.password.isNull() ? QVariant() : QVariant(HashContrasena(c.password.toString())),
                        "Nombre " + c.login, 0, c.activo};
      for (const QString& b : c.banderas) {
        cols << b;
        vals << 1;
      }
      con->Inserta("USUARIOS", cols, vals);
    }
  }
  // Sign-in as the login form does it: the active row, then its password.
  bool Entra(const QString& login, const QString& password) {
    // The empty test comes before the hash check, so an account without a password is refused
    // whatever is typed, even nothing.
    const auto u = BuscaUsuarioActivo(*con, login);
    return u && !u->password.isEmpty() && VerificaContrasena(password.toUpper(), u->password);
  }
};

TEST_F(CuentasAnterioresTest, CadaCuentaActivaEntraConSuContrasenaYSusDerechos) {
  // ADMIN keeps its own password when it has one ("viejo"), takes "semilla" when its password is
  // NULL, and is added with "semilla" when absent. The four cases therefore end with 4, 3 + 1 = 4,
  // 2 + 1 = 3 and 2 rows. An empty second right in derechos skips the denial check.
  const Caso casos[] = {
      {"ACTIVADO, con administrador",
       Bandera::Activado,
       {{"ADMIN", "viejo", 1, {"PTODOS"}},
        {"pepe", "uno", 1, {"PDOCUMENTO", "PUSUARIOS"}},
        {"BAJA", "dos", 0, {"PTODOS"}},
        {"SINCLAVE", QVariant(), 1, {"PREPORTES"}}},
       {{"ADMIN", "viejo"}, {"pepe", "uno"}},
       {"BAJA", "SINCLAVE"},
       {{"ADMIN", {"p_cancelar_documentos", ""}},
        {"pepe", {"p_generar_documentos", "p_reportes"}},
        {"SINCLAVE", {"p_reportes", "p_todo"}}}},
      {"ACTIVO, sin administrador",
       Bandera::Activo,
       {{"PEPE", "uno", 1, {"PMAIL"}}, {"BAJA", "dos", 0, {}}, {"SINCLAVE", QVariant(), 1, {}}},
       {{"PEPE", "uno"}, {"ADMIN", "semilla"}},
       {"BAJA", "SINCLAVE"},
       {{"PEPE", {"p_enviar_documentos", "p_todo"}}, {"ADMIN", {"p_todo", ""}}}},
      {"ACTIVO junto a un ACTIVADO vacío",
       Bandera::Ambas,
       {{"PEPE", "uno", 1, {"PFOLIACION"}}, {"BAJA", "dos", 0, {}}},
       {{"PEPE", "uno"}, {"ADMIN", "semilla"}},
       {"BAJA"},
       {{"PEPE", {"p_modificar_series", "p_visualizar_usuarios"}}}},
      {"administrador sin contraseña",
       Bandera::Activado,
       {{"ADMIN", QVariant(), 1, {"PTODOS"}}, {"PEPE", "uno", 1, {}}},
       {{"ADMIN", "semilla"}, {"PEPE", "uno"}},
       {},
       {{"ADMIN", {"p_todo", ""}}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A database per case keeps accounts from mixing. The swap makes the fixture's helpers, which
    // use con, work on it, and the session's pointer is set separately because the swap does not
    // touch it. conPropia is declared after propia, so the case's connection, once swapped back,
    // is destroyed before its database.
    BaseDatosPrueba propia;
    auto conPropia = propia.Abre();
    con.swap(conPropia);
    sesion.oConexion = con.get();
    mensajes.mensajes.clear();
    CreaAnterior(c.bandera, c.cuentas);

    EXPECT_TRUE(RecreaTablaUsuarios(sesion));
    EXPECT_TRUE(mensajes.mensajes.empty()) << mensajes.Textos().join(" | ").toStdString();
    EXPECT_TRUE(con->Columna("USUARIOS", "p_visualizar_documentos").existe);
    for (auto it = c.entran.cbegin(); it != c.entran.cend(); ++it) {
      EXPECT_TRUE(Entra(it.key(), it.value())) << it.key().toStdString();
      EXPECT_FALSE(Entra(it.key(), "otra")) << it.key().toStdString();
    }
    for (const QString& login : c.sinEntrada) {
      EXPECT_FALSE(Entra(login, "dos")) << login.toStdString();
      EXPECT_FALSE(Entra(login, "")) << login.toStdString();
    }
    for (auto it = c.derechos.cbegin(); it != c.derechos.cend(); ++it) {
      // The rights are loaded for the login in sesion.sUsuario without signing in, which is why
      // SINCLAVE can be checked although Entra refuses it.
      sesion.sUsuario = it.key();
      CargaPermisos(sesion);
      EXPECT_TRUE(sesion.TienePermiso(it.value().first)) << it.key().toStdString();
      if (!it.value().second.isEmpty())
        EXPECT_FALSE(sesion.TienePermiso(it.value().second)) << it.key().toStdString();
    }
    // Every old account is still there, the administrator once.
    EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM USUARIOS").toInt(),
              static_cast<int>(c.cuentas.size()) + (c.entran.contains("ADMIN") &&
                                                     std::none_of(c.cuentas.begin(), c.cuentas.end(),
                                                                  [](const Cuenta& k) { return k.login == "ADMIN"; })));
    propia.GuardaArtefacto(QStringLiteral("usuarios-reconstruidos.db"));
    con.swap(conPropia);
  }
}

TEST_F(CuentasAnterioresTest, UnaReconstruccionFallidaSeInformaYNoCambiaNada) {
  // Nothing to carry and no administrator to seed: the table would be left
  // without any account.
  instalacion.FijaValor(kAjusteAdministradorLogin, QString());
  CreaAnterior(Bandera::Activo, {});
  RecreaTablaUsuarios(sesion);
  ASSERT_EQ(mensajes.mensajes.size(), 1u);
  EXPECT_TRUE(mensajes.mensajes[0].texto.startsWith("No se pudo actualizar la tabla de usuarios"));
  EXPECT_TRUE(mensajes.mensajes[0].texto.endsWith("La configuración de la instalación no tiene el usuario administrador"));
  EXPECT_EQ(mensajes.mensajes[0].icono, Icono::Critico);
  EXPECT_FALSE(con->Columna("USUARIOS", "p_visualizar_documentos").existe);
  EXPECT_TRUE(con->Columna("USUARIOS", "ACTIVO").existe);
}

// "pepe" and "PEPE " count as one login, since case and the trailing blank are ignored. The row
// with a password wins although it comes second and the other holds PTODOS, and it is stored as
// "PEPE"; the message names the dropped row as it was written. Accents do count: JOSÉ and JOSE
// stay two accounts with their own passwords.
TEST_F(CuentasAnterioresTest, LoginsRepetidosSeUnenEnLaQuePuedeEntrar) {
  CreaAnterior(Bandera::Activado, {{"pepe", QVariant(), 1, {"PTODOS"}}, {"PEPE ", "uno", 1, {"PMAIL"}}, {"JOSÉ", "dos", 1, {}},
                                   {"JOSE", "tres", 1, {}}});
  EXPECT_TRUE(RecreaTablaUsuarios(sesion));
  ASSERT_EQ(mensajes.Textos(),
            QStringList{"Estas cuentas repetían el login de otra cuenta y no se conservaron: pepe"});
  EXPECT_TRUE(Entra("pepe", "uno"));
  EXPECT_TRUE(Entra("josé", "dos"));
  EXPECT_TRUE(Entra("jose", "tres"));
  EXPECT_EQ(con->Escalar("SELECT login FROM USUARIOS WHERE p_enviar_documentos = 1").toString(), "PEPE");
}

}  // namespace
