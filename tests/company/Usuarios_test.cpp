#include "EmpresaPrueba.h"
#include "company/Usuarios.h"
#include "schema/Contrasenas.h"

namespace {
DatosUsuario Usuario(const QString& login, const QString& password, const QStringList& banderas = {}) {
  DatosUsuario u;
  u.login = login;
  u.password = password;
  u.nombre = "NOMBRE DE " + login;
  u.activado = true;
  for (const QString& b : banderas) u.banderas[b] = 1;
  return u;
}

QString Hash(Conexion& c, const QString& login) {
  return c.Escalar("SELECT password FROM USUARIOS WHERE login=?", {login}).toString();
}
}  // namespace

TEST(Usuarios, AltaYCambioGuardanSoloElHash) {
  EmpresaPrueba p;
  ASSERT_TRUE(GuardaUsuario(p.sesion, 1, {}, Usuario("CAJA1", "secreta", {"p_visualizar_clientes", "p_importar_documentos"})).ok);
  EXPECT_EQ(p.mensajes.Textos(), QStringList{kMsgCambiosRealizados});
  const QString hash = Hash(*p.con, "CAJA1");
  EXPECT_FALSE(hash.contains("secreta", Qt::CaseInsensitive));
  EXPECT_TRUE(VerificaContrasena("secreta", hash));
  auto r = p.con->Consulta("SELECT * FROM USUARIOS WHERE login='CAJA1'");
  ASSERT_TRUE(r.Siguiente());
  EXPECT_EQ(r.Entero("p_visualizar_clientes"), 1);
  EXPECT_EQ(r.Entero("p_importar_documentos"), 0);
  EXPECT_EQ(r.Entero("p_todo"), 0);
  EXPECT_EQ(r.Entero("Activado"), 1);

  // An empty password keeps the stored one; a new one replaces it.
  ASSERT_TRUE(GuardaUsuario(p.sesion, 2, "CAJA1", Usuario("OTRO", "")).ok);
  EXPECT_EQ(Hash(*p.con, "CAJA1"), hash);
  EXPECT_FALSE(p.con->Escalar("SELECT 1 FROM USUARIOS WHERE login='OTRO'").isValid());
  ASSERT_TRUE(GuardaUsuario(p.sesion, 2, "CAJA1", Usuario("CAJA1", "nueva")).ok);
  EXPECT_TRUE(VerificaContrasena("nueva", Hash(*p.con, "CAJA1")));
  EXPECT_EQ(p.con->Escalar("SELECT p_visualizar_clientes FROM USUARIOS WHERE login='CAJA1'").toInt(), 0);

  ASSERT_TRUE(GuardaUsuario(p.sesion, 3, "CAJA1", {}).ok);
  EXPECT_FALSE(p.con->Escalar("SELECT 1 FROM USUARIOS WHERE login='CAJA1'").isValid());
  p.base.GuardaArtefacto("usuarios.db");
}

TEST(Usuarios, RechazosNoEscribenNada) {
  struct Caso {
    const char* nombre;
    QStringList banderasFirmado;
    int accion;
    QString login;
    DatosUsuario usuario;
    QString mensaje;
  };
  const Caso casos[] = {
      {"login repetido", {"p_todo"}, 1, {}, Usuario("ADMIN", "x"), "El login ADMIN ya está registrado"},
      {"login largo", {"p_todo"}, 1, {}, Usuario(QString(21, 'A'), "x"), "El campo Login admite 20 caracteres como máximo"},
      {"contraseña larga", {"p_todo"}, 1, {}, Usuario("B", QString(21, 'x')), "El campo Contraseña admite 20 caracteres como máximo"},
      {"modificar sin permiso", {"p_visualizar_usuarios"}, 2, "ADMIN", Usuario("ADMIN", "x"),
       "JUAN no tiene permisos para este modulo"},
      {"eliminar sin permiso", {"p_modificar_usuarios"}, 3, "ADMIN", {}, "JUAN no tiene permisos para este modulo"},
      {"otorga derechos que no tiene", {"p_agregar_usuarios", "p_visualizar_clientes"}, 1, {},
       Usuario("B", "x", {"p_visualizar_clientes", "p_todo"}), "JUAN no puede otorgar permisos que no tiene: p_todo"},
      {"se otorga a sí mismo", {"p_modificar_usuarios"}, 2, "JUAN", Usuario("JUAN", "", {"p_modificar_usuarios", "p_eliminar_usuarios"}),
       "JUAN no puede otorgar permisos que no tiene: p_eliminar_usuarios"},
  };
  for (const auto& c : casos) {
    EmpresaPrueba p;
    p.EntraComo("JUAN", c.banderasFirmado);
    EXPECT_FALSE(GuardaUsuario(p.sesion, c.accion, c.login, c.usuario).ok) << c.nombre;
    EXPECT_EQ(p.mensajes.Textos(), QStringList{c.mensaje}) << c.nombre;
    EXPECT_EQ(p.con->Escalar("SELECT COUNT(*) FROM USUARIOS").toInt(), 2) << c.nombre;
    EXPECT_EQ(p.con->Escalar("SELECT p_eliminar_usuarios FROM USUARIOS WHERE login='JUAN'").toInt(), 0) << c.nombre;
  }
}

TEST(Usuarios, PermisosYBusqueda) {
  EmpresaPrueba p;
  p.EntraComo("JUAN", {"p_visualizar_usuarios"});
  p.con->Ejecuta("UPDATE USUARIOS SET p_agregar_usuarios=2, p_eliminar_usuarios=-1 WHERE login='JUAN'");
  CargaPermisos(p.sesion);
  EXPECT_TRUE(p.sesion.TienePermiso("p_visualizar_usuarios"));
  EXPECT_FALSE(p.sesion.TienePermiso("p_agregar_usuarios"));
  EXPECT_FALSE(p.sesion.TienePermiso("p_eliminar_usuarios"));
  EXPECT_FALSE(PermiteOMuestraNegativa(p.sesion, "p_agregar_usuarios"));
  ASSERT_EQ(p.mensajes.mensajes.size(), 1u);
  EXPECT_EQ(p.mensajes.mensajes[0].texto, "JUAN no tiene permisos para este modulo");
  EXPECT_EQ(p.mensajes.mensajes[0].titulo, "TRAMELOX");
  EXPECT_EQ(p.mensajes.mensajes[0].icono, Icono::Informacion);

  // Rights taken away elsewhere are seen at the next load; a deleted login has none.
  p.con->Ejecuta("UPDATE USUARIOS SET p_visualizar_usuarios=0 WHERE login='JUAN'");
  CargaPermisos(p.sesion);
  EXPECT_FALSE(p.sesion.TienePermiso("p_visualizar_usuarios"));
  p.sesion.sUsuario = "NADIE";
  CargaPermisos(p.sesion);
  EXPECT_FALSE(p.sesion.TienePermiso("p_todo"));

  p.con->Inserta("USUARIOS", {"login", "password", "nombre", "sucursal", "Activado"}, {"SINNOMBRE", "x", QVariant(), 0, 1});
  p.con->Inserta("USUARIOS", {"login", "password", "nombre", "sucursal", "Activado"}, {"P100", "x", "AL 100% SEGURO", 0, 1});
  struct Caso { QString columna, texto; QStringList logins; };
  const Caso casos[] = {
      {"Nombre", "", {"P100", "ADMIN", "JUAN"}},  // by name: "AL 100% SEGURO", "Administrador", "JUAN"
      {"", "JU", {"JUAN"}},
      {"LOGIN", "SIN", {"SINNOMBRE"}},
      {"Nombre", "100%", {"P100"}},
      {"Nombre", "1_0", {}},
  };
  for (const auto& c : casos) {
    QStringList logins;
    for (const auto& [login, nombre] : BuscaUsuarios(p.sesion, c.columna, c.texto)) logins << login;
    EXPECT_EQ(logins, c.logins) << c.columna.toStdString() << " " << c.texto.toStdString();
  }
}
