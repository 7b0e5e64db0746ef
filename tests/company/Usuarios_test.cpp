#include "EmpresaPrueba.h"
#include "company/AlmacenEmpresa.h"
#include "company/Usuarios.h"
#include "schema/Contrasenas.h"
#include "schema/CreaBaseDatos.h"
#include "schema/PasosArranque.h"
#include "schema/Tablas.h"
#include "shell/Acceso.h"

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
      {"agregar sin permiso", {"p_visualizar_usuarios"}, 1, {}, Usuario("B", "x"), "JUAN no tiene permisos para este modulo"},
      {"agregar sin ningún permiso", {}, 1, {}, Usuario("B", "x"), "JUAN no tiene permisos para este modulo"},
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
      {"", "ju", {"JUAN"}},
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

TEST(Usuarios, UnaSolaReglaDeLogins) {
  // Sign-in and rights: the login typed finds the stored one under the rule
  // (blanks at the ends and letter case do not count, accents do).
  struct Caso {
    const char* nombre;
    QString tecleado;
    QString encontrado;  // stored login of the row found; empty: none
  };
  const Caso casos[] = {
      {"minúsculas guardadas, mayúsculas tecleadas", "PEPE", "pepe"},
      {"blanco final guardado", "juan", "juan "},
      {"blancos tecleados", "  Juan  ", "juan "},
      {"mayúsculas guardadas", "admin", "ADMIN"},
      {"acento que coincide", "josé", "JOSÉ"},
      {"sin acento halla la cuenta sin acento", "JOSE", "JOSE"},
      {"acento sin cuenta", "PEPÉ", ""},
  };
  EmpresaPrueba p;
  for (const char* login : {"pepe", "juan ", "JOSÉ", "JOSE"}) {
    p.con->Inserta("USUARIOS", {"login", "password", "nombre", "sucursal", "Activado", "p_visualizar_clientes"},
                   {login, HashContrasena("clave"), QString("Nombre de ") + login, 0, 1, 1});
  }
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto u = BuscaUsuarioActivo(*p.con, c.tecleado);
    EXPECT_EQ(u ? u->login : QString(), c.encontrado.trimmed());
    if (u) EXPECT_TRUE(VerificaContrasena("CLAVE", u->password) || u->login == "ADMIN");
    p.sesion.sUsuario = c.tecleado;
    CargaPermisos(p.sesion);
    EXPECT_EQ(p.sesion.TienePermiso("p_visualizar_clientes"), !c.encontrado.isEmpty());
  }

  // Uniqueness under the same rule: the editor (used by the administrator, who
  // holds the right to add) and the seeded administrator.
  p.sesion.sUsuario = QStringLiteral("ADMIN");
  CargaPermisos(p.sesion);
  struct Alta {
    QString login;
    bool aceptado;
  };
  const Alta altas[] = {{"Pepe", false}, {" pepe", false}, {"admin", false}, {"josé", false}, {"JOSÈ", true}, {"PEPA", true}};
  for (const auto& a : altas) {
    p.mensajes.mensajes.clear();
    EXPECT_EQ(GuardaUsuario(p.sesion, 1, {}, Usuario(a.login, "x")).ok, a.aceptado) << a.login.toStdString();
    if (!a.aceptado)
      EXPECT_EQ(p.mensajes.Textos(), QStringList{"El login " + a.login.trimmed() + " ya está registrado"});
  }
  EXPECT_FALSE(InsertaAdministrador(*p.con, "Admin", "otra"));
  EXPECT_FALSE(InsertaAdministrador(*p.con, "PEPE", "otra"));
  EXPECT_EQ(p.con->Escalar("SELECT COUNT(*) FROM USUARIOS").toInt(), 7);

  // Letters beyond Spanish fold as well (the server's lower() of a C locale
  // knows ASCII only), and changes and deletions reach the stored row.
  ASSERT_TRUE(GuardaUsuario(p.sesion, 1, {}, Usuario("ÇELIK ØRSTED", "x")).ok);
  EXPECT_EQ(BuscaUsuarioActivo(*p.con, "çelik ørsted")->login, "ÇELIK ØRSTED");
  EXPECT_FALSE(GuardaUsuario(p.sesion, 1, {}, Usuario("çelik ØRSTED", "x")).ok);
  EXPECT_TRUE(GuardaUsuario(p.sesion, 2, "josé", Usuario("josé", "nueva", {"p_visualizar_clientes"})).ok);
  EXPECT_TRUE(VerificaContrasena("nueva", Hash(*p.con, "JOSÉ")));
  EXPECT_TRUE(GuardaUsuario(p.sesion, 3, "José", {}).ok);
  EXPECT_FALSE(p.con->Escalar("SELECT 1 FROM USUARIOS WHERE login = ?", {"JOSÉ"}).isValid());
  EXPECT_TRUE(BuscaUsuarioActivo(*p.con, "JOSE"));
}

TEST(Usuarios, DosCuentasDeUnLoginGuardadasAntesSiguenEntrando) {
  // A server that compared otherwise may have taken "josé" and "JOSÉ" as two
  // accounts: each is still reached by the login stored exactly as typed.
  EmpresaPrueba p;
  for (const char* login : {"josé", "JOSÉ"})
    p.con->Inserta("USUARIOS", {"login", "password", "nombre", "sucursal", "Activado"},
                   {QString::fromUtf8(login), HashContrasena(login), QString::fromUtf8(login), 0, 1});
  EXPECT_EQ(BuscaUsuarioActivo(*p.con, "josé")->nombre, "josé");
  EXPECT_EQ(BuscaUsuarioActivo(*p.con, " JOSÉ ")->nombre, "JOSÉ");
  EXPECT_TRUE(BuscaUsuarioActivo(*p.con, "José"));
  EXPECT_TRUE(GuardaUsuario(p.sesion, 3, "JOSÉ", {}).ok);
  EXPECT_EQ(BuscaUsuarioActivo(*p.con, "JOSÉ")->nombre, "josé");
}

TEST(Usuarios, CaracterDeControlSeRechazaSinEscribirNada) {
  EmpresaPrueba p;
  DatosUsuario u = Usuario("CAJA2", "secreta");
  u.nombre = QStringLiteral("CAJA") + QChar(0) + QStringLiteral(" DOS");
  EXPECT_FALSE(GuardaUsuario(p.sesion, 1, {}, u).ok);
  ASSERT_EQ(p.mensajes.mensajes.size(), 1u);
  EXPECT_EQ(p.mensajes.Textos().front(),
            "No se guardaron los cambios: El campo NOMBRE contiene un carácter de control (código 0) que no se puede "
            "guardar. Bórrelo y escriba el texto de nuevo.");
  EXPECT_FALSE(p.con->Escalar("SELECT 1 FROM USUARIOS WHERE login = 'CAJA2'").isValid());
  p.base.GuardaArtefacto("usuarios-control.db");
}

TEST(Usuarios, SoloSeCambiaUnaCuentaCuyosDerechosSeTienen) {
  EmpresaPrueba p;
  const QString hashAdmin = Hash(*p.con, "ADMIN");
  p.EntraComo("JUAN", {"p_modificar_usuarios", "p_eliminar_usuarios", "p_visualizar_clientes"});
  p.con->Inserta("USUARIOS", {"login", "password", "nombre", "sucursal", "Activado", "p_visualizar_clientes"},
                 {"CAJA", HashContrasena("caja"), "Caja", 0, 1, 1});

  // Neither the administrator's password nor his rights, nor deleting him.
  struct Intento {
    const char* nombre;
    int accion;
    DatosUsuario usuario;
  };
  DatosUsuario admin = Usuario("ADMIN", "tomada");
  admin.banderas["p_todo"] = 1;
  const Intento intentos[] = {
      {"contraseña", 2, Usuario("ADMIN", "tomada")},
      {"derechos", 2, Usuario("ADMIN", "", {"p_visualizar_clientes"})},
      {"conservando sus derechos", 2, admin},
      {"eliminar", 3, {}},
  };
  for (const auto& i : intentos) {
    p.mensajes.mensajes.clear();
    EXPECT_FALSE(GuardaUsuario(p.sesion, i.accion, "ADMIN", i.usuario).ok) << i.nombre;
    ASSERT_EQ(p.mensajes.mensajes.size(), 1u) << i.nombre;
    const QString texto = p.mensajes.mensajes[0].texto;
    EXPECT_TRUE(texto.startsWith("JUAN no puede cambiar ni eliminar al usuario ADMIN, que tiene permisos que JUAN no "
                                 "tiene: p_agregar_contribuyente, "))
        << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(", p_reportes, p_todo")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("p_modificar_usuarios")) << i.nombre;
    EXPECT_EQ(Hash(*p.con, "ADMIN"), hashAdmin) << i.nombre;
    EXPECT_EQ(p.con->Escalar("SELECT p_todo FROM USUARIOS WHERE login='ADMIN'").toInt(), 1) << i.nombre;
  }
  // An account within his own rights he may change.
  p.mensajes.mensajes.clear();
  EXPECT_TRUE(GuardaUsuario(p.sesion, 2, "CAJA", Usuario("CAJA", "nueva", {"p_visualizar_clientes"})).ok);
  EXPECT_TRUE(VerificaContrasena("nueva", Hash(*p.con, "CAJA")));

  // The administrator may change anyone, and a new password of his lets him in.
  p.sesion.sUsuario = "ADMIN";
  CargaPermisos(p.sesion);
  EXPECT_TRUE(GuardaUsuario(p.sesion, 2, "JUAN", Usuario("JUAN", "juan", {"p_visualizar_clientes"})).ok);
  EXPECT_EQ(p.con->Escalar("SELECT p_modificar_usuarios FROM USUARIOS WHERE login='JUAN'").toInt(), 0);
  EXPECT_TRUE(GuardaUsuario(p.sesion, 2, "ADMIN", admin).ok);
  EXPECT_TRUE(VerificaContrasena("tomada", Hash(*p.con, "ADMIN")));
  p.base.GuardaArtefacto("usuarios-derechos.db");
}

TEST(Usuarios, NuncaSeQuedaSinQuienAdministreUsuarios) {
  EmpresaPrueba p;
  DatosUsuario inactivo = Usuario("ADMIN", "");
  inactivo.activado = false;
  inactivo.banderas["p_todo"] = 1;
  const std::pair<const char*, std::pair<int, DatosUsuario>> intentos[] = {
      {"eliminarse", {3, {}}},
      {"desactivarse", {2, inactivo}},
      {"quitarse el permiso", {2, Usuario("ADMIN", "", {"p_visualizar_clientes"})}},
  };
  const QString ultimo = "El usuario ADMIN es el último que puede administrar usuarios: no se puede eliminar, "
                         "desactivar ni quitarle ese permiso";
  for (const auto& [nombre, intento] : intentos) {
    p.mensajes.mensajes.clear();
    EXPECT_FALSE(GuardaUsuario(p.sesion, intento.first, "ADMIN", intento.second).ok) << nombre;
    EXPECT_EQ(p.mensajes.Textos(), QStringList{ultimo}) << nombre;
    EXPECT_EQ(p.con->Escalar("SELECT p_todo + Activado FROM USUARIOS WHERE login='ADMIN'").toInt(), 2) << nombre;
  }
  // With a second one (an inactive or password-less account does not count) it can go.
  p.con->Inserta("USUARIOS", {"login", "password", "nombre", "sucursal", "Activado", "p_todo"}, {"OTRO", "", "Otro", 0, 1, 1});
  p.mensajes.mensajes.clear();
  EXPECT_FALSE(GuardaUsuario(p.sesion, 3, "ADMIN", {}).ok);
  ASSERT_TRUE(GuardaUsuario(p.sesion, 1, {}, Usuario("SEGUNDO", "x", {"p_modificar_usuarios"})).ok);
  EXPECT_TRUE(GuardaUsuario(p.sesion, 3, "ADMIN", {}).ok);
  EXPECT_FALSE(p.con->Escalar("SELECT 1 FROM USUARIOS WHERE login='ADMIN'").isValid());
}

// Two workstations add one login at once: each checked that it was free, the
// unique key of the folded login lets only the first insert through.
TEST(Usuarios, DosEstacionesNoAgreganElMismoLogin) {
  EmpresaPrueba p;
  std::unique_ptr<Conexion> otra = p.base.Abre();
  AlmacenEmpresa estacion1(*p.con), estacion2(*otra);
  ASSERT_FALSE(estacion1.ExisteLogin("josé"));
  ASSERT_FALSE(estacion2.ExisteLogin("JOSÉ "));
  estacion1.InsertaUsuario(Usuario("josé", ""), HashContrasena("uno"));
  EXPECT_THROW(estacion2.InsertaUsuario(Usuario("JOSÉ", ""), HashContrasena("dos")), ErrorBD);
  EXPECT_EQ(p.con->Escalar("SELECT COUNT(*) FROM USUARIOS WHERE LOGINCLAVE = ?", {QString("josé")}).toInt(), 1);
  EXPECT_EQ(BuscaUsuarioActivo(*otra, "José")->login, "josé");
  p.base.GuardaArtefacto("usuarios-clave-unica.db");
}

// A database of an earlier release: the start-up step adds the folded login to
// every account and its unique key; where two stored logins fold alike it keeps
// both accounts and leaves the key off.
TEST(Usuarios, ClaveUnicaDeLoginsEnUnaBaseAnterior) {
  const struct {
    const char* nombre;
    QStringList logins;
    bool clave;
  } casos[] = {
      {"logins distintos", {"pepe ", "JOSÉ", "Ørsted"}, true},
      {"dos logins iguales bajo la regla", {"josé", "JOSÉ", "pepe"}, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EmpresaPrueba p;
    DefTabla anterior = *BuscaTabla("USUARIOS");
    anterior.unicos.clear();
    std::erase_if(anterior.columnas, [](const DefColumna& col) { return col.nombre == "LOGINCLAVE"; });
    ASSERT_TRUE(p.con->BorraTabla("USUARIOS"));
    ASSERT_TRUE(p.con->CreaTabla(anterior));
    for (const QString& login : c.logins)
      p.con->Inserta("USUARIOS", {"login", "password", "nombre", "sucursal", "Activado", "p_todo"},
                     {login, HashContrasena("clave"), login, 0, 1, 1});
    EXPECT_TRUE(ClaveUnicaLogins(p.sesion));
    EXPECT_TRUE(p.mensajes.mensajes.empty()) << p.mensajes.Textos().join('|').toStdString();
    for (const QString& login : c.logins)
      EXPECT_EQ(p.con->Escalar("SELECT LOGINCLAVE FROM USUARIOS WHERE login = ?", {login}).toString(), ClaveLogin(login));
    EXPECT_EQ(p.con->TieneClaveUnica("USUARIOS", {"LOGINCLAVE"}), c.clave);
    EXPECT_EQ(p.con->Escalar("SELECT COUNT(*) FROM USUARIOS").toInt(), c.logins.size());
    if (c.clave)
      EXPECT_THROW(AlmacenEmpresa(*p.con).InsertaUsuario(Usuario("PEPE", ""), HashContrasena("x")), ErrorBD);
    // Run again, it changes nothing.
    EXPECT_TRUE(ClaveUnicaLogins(p.sesion));
    EXPECT_EQ(p.con->TieneClaveUnica("USUARIOS", {"LOGINCLAVE"}), c.clave);
  }
}
