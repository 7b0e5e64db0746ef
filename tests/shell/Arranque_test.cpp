#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QMenu>
#include <QToolButton>
#include <QSignalSpy>
#include <QElapsedTimer>

#include "ArranquePrueba.h"
#include "shell/forms/Aplicacion.h"
#include "shell/forms/MIDYOQ.h"
#include "shell/forms/frmAltaAteb.h"
#include "shell/forms/frmSplash.h"

namespace {

const QString kErrorAlta = QStringLiteral("No se pudo Generar el Registro de Alta con el PAC, intente nuevamente: \n"
                                          " Descripción del Error: ");

QLineEdit* Caja(QWidget* forma, const char* nombre) {
  auto* c = forma->findChild<QLineEdit*>(QString::fromLatin1(nombre));
  EXPECT_NE(c, nullptr) << nombre;
  return c;
}

// Types the taxpayer and, for a server, the connection into the first-run form.
void LlenaAlta(QWidget* forma, const InstalacionPrueba& inst) {
  const ValoresConexion c = inst.Conexion();
  Caja(forma, "txtServerName")->setText(c.servidor);
  Caja(forma, "txtUserName")->setText(c.usuario);
  Caja(forma, "txtPassword")->setText(c.password);
  Caja(forma, "txtDatabase")->setText(c.baseDatos);
  QTest::keyClicks(Caja(forma, "txtRFC"), QStringLiteral("eku9003173c9"));
  const std::pair<const char*, const char*> campos[] = {
      {"txtanombrede", "ESCUELA KEMPER URGATE"}, {"txtDireccion", "AV REFORMA"}, {"txtNumExterior", "12"},
      {"txtNumInterior", "3"}, {"txtColonia", "CENTRO"}, {"txtCiudad", "CUAUHTEMOC"}, {"txtDelegacion", "CUAUHTEMOC"},
      {"txtEstado", "CIUDAD DE MEXICO"}, {"txtCodigoPostal", "06000"}, {"txtPais", "MEXICO"},
      {"txtEmail", "facturas@kemper.mx"}};
  for (const auto& [n, v] : campos) Caja(forma, n)->setText(QString::fromUtf8(v));
}

// Types a text key by key, accented letters included.
void Teclea(QLineEdit* caja, const QString& texto) {
  for (const QChar c : texto) {
    QKeyEvent presiona(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(caja, &presiona);
  }
}

// A first run accepted with the fake service answering as set.
bool PrimeraEjecucion(Aplicacion& app, InstalacionPrueba& inst, ClienteHttp::Opciones opciones = {5, 2},
                      const std::function<void()>& antesDeAceptar = {}) {
  bool resultado = false;
  const bool visto = ConDialogoModal(
      [&](QWidget* w) {
        auto* alta = qobject_cast<frmAltaAteb*>(w);
        ASSERT_NE(alta, nullptr);
        alta->opcionesAlta = opciones;
        LlenaAlta(alta, inst);
        if (antesDeAceptar) antesDeAceptar();
        QTest::mouseClick(alta->findChild<QWidget*>(QStringLiteral("lblAceptar")), Qt::LeftButton);
      },
      [&] { resultado = app.IniciaConexion(); });
  EXPECT_TRUE(visto);
  return resultado;
}

}  // namespace

TEST(Arranque, PrimeraEjecucionMuestraLosValoresPredeterminados) {
  ServicioAlta servicio;
  InstalacionPrueba inst(servicio);
  Aplicacion app(inst.sesion, {});
  const bool visto = ConDialogoModal(
      [&](QWidget* w) {
        EXPECT_EQ(w->objectName(), "frmAltaAteb");
        EXPECT_EQ(w->windowTitle(), " Registro Datos de Alta de Usuario");
        EXPECT_EQ(Caja(w, "txtServerName")->text(), "");
        EXPECT_EQ(Caja(w, "txtDatabase")->text(), "KESTRALIM");
        EXPECT_EQ(Caja(w, "txtRFC")->text(), "");
        EXPECT_EQ(Caja(w, "txtPais")->text(), "");
        // The database password is labelled as a password.
        for (const QLabel* l : w->findChildren<QLabel*>())
          if (l->buddy() == Caja(w, "txtPassword")) EXPECT_EQ(l->text(), QStringLiteral("&Contraseña:"));
        // Tab goes through the boxes in reading order; the RFC search button
        // beside its box and the unseen keyboard buttons are out of the chain.
        Caja(w, "txtServerName")->setFocus();
        QStringList cadena{QStringLiteral("txtServerName")};
        for (int i = 0; i < 20 && w->focusWidget(); ++i) {
          QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
          if (!w->focusWidget() || w->focusWidget() == Caja(w, "txtServerName")) break;
          cadena << w->focusWidget()->objectName();
        }
        EXPECT_EQ(cadena, (QStringList{"txtServerName", "txtUserName", "txtPassword", "txtDatabase", "txtRFC",
                                       "txtanombrede", "txtDireccion", "txtNumExterior", "txtNumInterior",
                                       "txtColonia", "txtCiudad", "txtDelegacion", "txtEstado", "txtCodigoPostal",
                                       "txtPais", "txtEmail"}))
            << cadena.join(' ').toStdString();
        GuardaCaptura(*w, QStringLiteral("frmAltaAteb.png"));
        QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("lblCancelar")), Qt::LeftButton);
      },
      [&] { EXPECT_FALSE(app.IniciaConexion()); });
  EXPECT_TRUE(visto);
  EXPECT_EQ(servicio.llamadas, 0);
  ASSERT_FALSE(inst.mensajes.mensajes.empty());
  EXPECT_EQ(inst.mensajes.mensajes.back().texto, kSinConexion);
  EXPECT_EQ(inst.mensajes.mensajes.back().titulo, "Conectando a la Base de Datos");
  EXPECT_TRUE(inst.almacen.Lee(AlmacenUsuario::kDatabase).isEmpty());
}

// Records when the first message showed, counted from the click on "Aceptar".
struct MensajesConReloj : MensajesGrabados {
  QElapsedTimer reloj;
  qint64 alPrimero = -1;
  void Muestra(const QString& texto, const QString& titulo, Icono icono) override {
    if (alPrimero < 0) alPrimero = reloj.elapsed();
    MensajesGrabados::Muestra(texto, titulo, icono);
  }
};

// The database and the company record are created whatever the sign-up's outcome;
// a failed sign-up shows its cause once, and no database failure is reported.
TEST(Arranque, AltaConElPacYConexion) {
  struct Caso { const char* nombre; int status; std::string respuesta; int demora; bool alta; QString error; };
  const std::string yaExiste =
      std::string("Server was unable to process request. ---&gt; El RFC ya existe como cliente para ") + kRazonRevendedor + ".";
  const Caso casos[] = {
      {"cliente creado", 200, kClienteCreado, 0, true, {}},
      {"RFC ya existe", 500, FallaSoap(yaExiste), 0, true, {}},
      {"falla del servicio", 500, FallaSoap("Usuario de revendedor bloqueado"), 0, false,
       QStringLiteral("Usuario de revendedor bloqueado")},
      {"HTTP 500 sin SOAP", 500, "Internal Server Error", 0, false, QStringLiteral("ErrDescription: Internal Server Error")},
      {"HTTP 404", 404, "", 0, false, QStringLiteral("Error Código de Estado Web Service Status: 404")},
      {"sin respuesta", 200, kClienteCreado, 2500, false, QStringLiteral("Error: 12002: ")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ServicioAlta servicio;
    servicio.status = c.status;
    servicio.respuesta = c.respuesta;
    servicio.demora = c.demora;
    InstalacionPrueba inst(servicio);
    MensajesConReloj mensajes;
    inst.sesion.mensajes = &mensajes;
    Aplicacion app(inst.sesion, {});
    EXPECT_TRUE(PrimeraEjecucion(app, inst, {1, 1}, [&] { mensajes.reloj.start(); }));
    EXPECT_EQ(servicio.llamadas, 1);
    ASSERT_NE(inst.sesion.oConexion, nullptr);
    EXPECT_EQ(inst.sesion.sRFCContribuyente, "EKU9003173C9");
    EXPECT_EQ(inst.almacen.Lee(AlmacenUsuario::kDatabase), inst.baseDatos);
    EXPECT_EQ(inst.almacen.LeeCifrado(AlmacenUsuario::kDireccion), "AV REFORMA Num. Ext. 12 Num. Int. 3");
    Registros r = inst.sesion.oConexion->Consulta(QStringLiteral("SELECT RFC, CONTRIBUYENTE, DIRECCION FROM VARSIS"));
    ASSERT_TRUE(r.Siguiente());
    EXPECT_EQ(r.Texto("RFC"), "EKU9003173C9");
    EXPECT_EQ(r.Texto("CONTRIBUYENTE"), "ESCUELA KEMPER URGATE");
    EXPECT_EQ(r.Texto("DIRECCION"), "AV REFORMA Num. Ext. 12 Num. Int. 3");
    if (c.alta) {
      EXPECT_TRUE(mensajes.mensajes.empty());
    } else {
      ASSERT_EQ(mensajes.mensajes.size(), 1u) << mensajes.Textos().join("|").toStdString();
      EXPECT_TRUE(mensajes.mensajes[0].texto.startsWith(kErrorAlta + c.error)) << mensajes.mensajes[0].texto.toStdString();
      // The sign-up's own time-out bounds the wait, not the platform's defaults.
      EXPECT_LT(mensajes.alPrimero, 20000);
    }
  }
}

// A new user's first run with the installation's defaults (no sign-up service):
// nothing is sent, the database and the company are created, no message names a
// database failure, and the login form leads to the main window. A second start
// finds the stored values and does not show the first-run form again.
TEST(Arranque, PrimeraEjecucionSinServicioDeAlta) {
  ServicioAlta servicio;  // running, but not named in the installation
  InstalacionPrueba inst(nullptr);
  {
    Aplicacion app(inst.sesion, {});
    bool iniciado = false;
    const bool visto = ConDialogoModal(
        [&](QWidget* w) {
          LlenaAlta(w, inst);
          // The address keeps every Spanish letter typed, upper-cased.
          Caja(w, "txtDireccion")->clear();
          Teclea(Caja(w, "txtDireccion"), QStringLiteral("Av. Juárez, Güemes y Ñu"));
          EXPECT_EQ(Caja(w, "txtDireccion")->text(), "AV. JUÁREZ, GÜEMES Y ÑU");
          GuardaCaptura(*w, QStringLiteral("frmAltaAteb-lleno.png"));
          QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("lblAceptar")), Qt::LeftButton);
        },
        [&] { iniciado = app.Inicia(); });
    ASSERT_TRUE(visto);
    ASSERT_TRUE(iniciado);
    EXPECT_EQ(servicio.llamadas, 0);
    EXPECT_TRUE(inst.mensajes.mensajes.empty()) << inst.mensajes.Textos().join("|").toStdString();
    ASSERT_NE(inst.sesion.oConexion, nullptr);
    Registros r = inst.sesion.oConexion->Consulta(QStringLiteral("SELECT RFC, CONTRIBUYENTE, DIRECCION FROM VARSIS"));
    ASSERT_TRUE(r.Siguiente());
    EXPECT_EQ(r.Texto("RFC"), "EKU9003173C9");
    EXPECT_EQ(r.Texto("CONTRIBUYENTE"), "ESCUELA KEMPER URGATE");
    EXPECT_TRUE(r.Texto("DIRECCION").startsWith("AV. JUÁREZ, GÜEMES Y ÑU ")) << r.Texto("DIRECCION").toStdString();
    frmSplash& splash = *app.Splash();
    splash.show();
    GuardaCaptura(splash, QStringLiteral("frmSplash-primera.png"));
    QTest::keyClicks(Caja(&splash, "txtUserName"), QStringLiteral("admin"));
    QTest::keyClicks(Caja(&splash, "txtPassword"), QStringLiteral("admin"));
    splash.Iniciar();
    ASSERT_TRUE(splash.OK);
    ASSERT_NE(app.Principal(), nullptr);
    EXPECT_FALSE(inst.mensajes.Textos().contains(kSinConexion));
    app.Principal()->resize(1280, 800);
    GuardaCaptura(*app.Principal(), QStringLiteral("MIDYOQ-primera.png"));
  }
  inst.mensajes.mensajes.clear();
  Aplicacion otra(inst.sesion, {});
  bool correcto = false;
  EXPECT_FALSE(ConDialogoModal([](QWidget* w) { w->close(); }, [&] { correcto = otra.Inicia(); }));
  EXPECT_TRUE(correcto);
  EXPECT_EQ(inst.sesion.sRFCContribuyente, "EKU9003173C9");
}

// "Aceptar" with an RFC of the wrong shape says so and leaves the form open.
TEST(Arranque, AceptarConRFCInvalidoLoDice) {
  InstalacionPrueba inst(nullptr);
  Aplicacion app(inst.sesion, {});
  ConDialogoModal(
      [&](QWidget* w) {
        LlenaAlta(w, inst);
        Caja(w, "txtRFC")->setText(QStringLiteral("EKU90031"));
        QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("lblAceptar")), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(inst.mensajes.Textos(), QStringList{QStringLiteral("Configuración del RFC no válida")});
        qobject_cast<QDialog*>(w)->reject();
      },
      [&] { app.IniciaConexion(); });
  EXPECT_TRUE(inst.almacen.Lee(AlmacenUsuario::kDatabase).isEmpty());
}

// "Aceptar" with a required box empty names the box by its caption and leaves
// the form open.
TEST(Arranque, AceptarSinUnCampoRequeridoLoNombraPorSuEtiqueta) {
  InstalacionPrueba inst(nullptr);
  Aplicacion app(inst.sesion, {});
  ConDialogoModal(
      [&](QWidget* w) {
        LlenaAlta(w, inst);
        Caja(w, "txtanombrede")->clear();
        QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("lblAceptar")), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(inst.mensajes.Textos(), QStringList{QStringLiteral("El campo Registrado a nombre de es requerido")});
        qobject_cast<QDialog*>(w)->reject();
      },
      [&] { app.IniciaConexion(); });
  EXPECT_TRUE(inst.almacen.Lee(AlmacenUsuario::kDatabase).isEmpty());
}

// A company whose RFC holds Ñ and & is set up at the first run: the RFC typed
// key by key is taken, upper-cased, into the session and the company record.
TEST(Arranque, PrimeraEjecucionConEnieEnElRFC) {
  InstalacionPrueba inst(nullptr);
  Aplicacion app(inst.sesion, {});
  bool conectado = false;
  const bool visto = ConDialogoModal(
      [&](QWidget* w) {
        LlenaAlta(w, inst);
        Caja(w, "txtRFC")->clear();
        Teclea(Caja(w, "txtRFC"), QStringLiteral("añ&801231jk0"));
        EXPECT_EQ(Caja(w, "txtRFC")->text(), "AÑ&801231JK0");
        QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("lblAceptar")), Qt::LeftButton);
      },
      [&] { conectado = app.IniciaConexion(); });
  ASSERT_TRUE(visto);
  ASSERT_TRUE(conectado) << inst.mensajes.Textos().join("|").toStdString();
  EXPECT_TRUE(inst.mensajes.mensajes.empty()) << inst.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(inst.sesion.sRFCContribuyente, "AÑ&801231JK0");
  ASSERT_NE(inst.sesion.oConexion, nullptr);
  EXPECT_EQ(inst.sesion.oConexion->Escalar(QStringLiteral("SELECT RFC FROM VARSIS")).toString(), "AÑ&801231JK0");
}

// A session that names no data folder takes the user's own, where the seal
// certificates and keys are copied, not the folder the program started in.
TEST(Arranque, SinCarpetaDeDatosTomaLaDelUsuario) {
  ServicioAlta servicio;
  InstalacionPrueba inst(servicio);
  inst.sesion.sCarpetaDatos.clear();
  Aplicacion app(inst.sesion, {});
  const QString esperada =
      QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("TRAMELOX"));
  EXPECT_EQ(QDir::cleanPath(inst.sesion.sCarpetaDatos), QDir::cleanPath(esperada));
}

TEST(Arranque, ConexionGuardadaNoMuestraElFormulario) {
  ServicioAlta servicio;
  InstalacionPrueba inst(servicio);
  {
    Aplicacion app(inst.sesion, {});
    ASSERT_TRUE(PrimeraEjecucion(app, inst));
  }
  // The next start: the stored values work, no form; the stored address replaces
  // the record's.
  inst.almacen.EscribeCifrado(AlmacenUsuario::kDireccion, QStringLiteral("CALLE NUEVA Num. Ext.5"));
  inst.sesion.bConexionMaster = false;
  inst.sesion.sNombrePC.clear();
  Aplicacion app(inst.sesion, {});
  bool correcto = false;
  EXPECT_FALSE(ConDialogoModal([](QWidget* w) { w->close(); }, [&] { correcto = app.IniciaConexion(); }));
  EXPECT_TRUE(correcto);
  EXPECT_EQ(inst.sesion.sDireccionContribuyente, "CALLE NUEVA Num. Ext.5");
  EXPECT_EQ(servicio.llamadas, 1);
  EXPECT_TRUE(inst.sesion.bConexionMaster);
  EXPECT_EQ(inst.sesion.sNombrePC, NombreEquipo());
}

// A start whose stored taxpayer is not the record's writes nothing and takes the
// record's taxpayer and address; an unchanged start takes them as they are.
TEST(Arranque, ConexionGuardadaTomaElRegistroDeLaEmpresa) {
  ServicioAlta servicio;
  InstalacionPrueba inst(servicio);
  {
    Aplicacion app(inst.sesion, {});
    ASSERT_TRUE(PrimeraEjecucion(app, inst));
  }
  QString direccion;
  {
    Aplicacion app(inst.sesion, {});
    ASSERT_TRUE(app.IniciaConexion());
    direccion = inst.sesion.oConexion->Escalar(QStringLiteral("SELECT DIRECCION FROM VARSIS")).toString();
    EXPECT_EQ(inst.sesion.sDireccionContribuyente, direccion);
    EXPECT_EQ(inst.sesion.sRFCContribuyente, "EKU9003173C9");
  }
  inst.almacen.EscribeCifrado(AlmacenUsuario::kRFC, QStringLiteral("XAXX010101000"));
  inst.almacen.EscribeCifrado(AlmacenUsuario::kDireccion, QStringLiteral("NO DEBE"));
  Aplicacion app(inst.sesion, {});
  ASSERT_TRUE(app.IniciaConexion());
  EXPECT_EQ(inst.sesion.sRFCContribuyente, "EKU9003173C9");
  EXPECT_EQ(inst.sesion.sDireccionContribuyente, direccion);
  EXPECT_EQ(inst.sesion.oConexion->Escalar(QStringLiteral("SELECT DIRECCION FROM VARSIS")).toString(), direccion);
}

// A stored connection whose database is gone (its file deleted, the database
// dropped): the start creates it again and opens it, without the form.
TEST(Arranque, BaseGuardadaQueFaltaSeCreaDeNuevo) {
  ServicioAlta servicio;
  InstalacionPrueba inst(servicio);
  {
    Aplicacion app(inst.sesion, {});
    ASSERT_TRUE(PrimeraEjecucion(app, inst));
  }
  if (BaseDatosPrueba::EsPostgreSQL()) {
    auto admin = Conexion::Abre(inst.Servidor(QStringLiteral("postgres")));
    ASSERT_TRUE(admin);
    admin->Ejecuta(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(inst.baseDatos));
  } else {
    const QString archivo = ArchivoBaseDatosLocal(inst.sesion.sCarpetaDatos, inst.baseDatos);
    for (const char* sufijo : {"-wal", "-shm"}) QFile::remove(archivo + QLatin1String(sufijo));
    ASSERT_TRUE(QFile::remove(archivo));
  }
  Aplicacion app(inst.sesion, {});
  bool correcto = false;
  EXPECT_FALSE(ConDialogoModal([](QWidget* w) { w->close(); }, [&] { correcto = app.IniciaConexion(); }));
  ASSERT_TRUE(correcto);
  ASSERT_NE(inst.sesion.oConexion, nullptr);
  EXPECT_TRUE(inst.sesion.bConexionMaster);
  EXPECT_EQ(inst.sesion.oConexion->Escalar(QStringLiteral("SELECT RFC FROM VARSIS")).toString(), "EKU9003173C9");
  EXPECT_EQ(inst.sesion.oConexion->Escalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInt(), 1);
}

TEST(Arranque, ContrasenaGuardadaQueNoSeDescifraSeInforma) {
  ServicioAlta servicio;
  InstalacionPrueba inst(servicio);
  {
    Aplicacion app(inst.sesion, {});
    ASSERT_TRUE(PrimeraEjecucion(app, inst));
  }
  // Protected with a key this user no longer has.
  inst.almacen.Escribe(AlmacenUsuario::kPassword, QStringLiteral("gcm1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"));
  inst.mensajes.mensajes.clear();
  Aplicacion app(inst.sesion, {});
  ConDialogoModal([](QWidget* w) { w->close(); }, [&] { app.IniciaConexion(); });
  ASSERT_FALSE(inst.mensajes.mensajes.empty());
  EXPECT_EQ(inst.mensajes.mensajes[0].texto, kPasswordBDIlegible);
  EXPECT_EQ(inst.mensajes.mensajes[0].icono, Icono::Exclamacion);
}

TEST(Arranque, BuscaElContribuyenteEnBasesAnteriores) {
  ServicioAlta servicio;
  InstalacionPrueba inst(servicio);
  // An earlier product's database beside this one, with the taxpayer's record.
  const QString anterior = InstalacionPrueba::NombreUnico(QStringLiteral("YOQFAC_"));
  inst.basesCreadas << anterior;
  {
    const ParametrosConexion p = inst.Servidor(anterior);
    if (BaseDatosPrueba::EsPostgreSQL()) {
      auto admin = Conexion::Abre(inst.Servidor(QStringLiteral("postgres")));
      ASSERT_TRUE(admin);
      admin->CreaBaseDatos(anterior);
    } else {
      QDir().mkpath(inst.sesion.sCarpetaDatos);
    }
    auto con = Conexion::Abre(p);
    ASSERT_TRUE(con);
    DefTabla varsis{QStringLiteral("VARSIS"), {}};
    for (const char* c : {"EMPRESA", "CONTRIBUYENTE", "DIRECCION", "COLONIA", "CIUDAD", "DELEGACION", "ESTADO", "PAIS", "CP",
                          "LADA", "TELEFONO", "TELEFONO2", "FAX", "RFC", "REMITENTE"})
      varsis.columnas.push_back({QString::fromLatin1(c), QStringLiteral("varchar(200)")});
    ASSERT_TRUE(con->CreaTabla(varsis));
    con->Inserta(QStringLiteral("VARSIS"),
                 {"CONTRIBUYENTE", "DIRECCION", "COLONIA", "CIUDAD", "DELEGACION", "ESTADO", "PAIS", "CP", "RFC", "REMITENTE"},
                 {"EMPRESA ANTERIOR", "CALLE 1", "COL", "CD", "DEL", "EDO", "MEXICO", "01000", "EKU9003173C9", "a@b.mx"});
  }
  Aplicacion app(inst.sesion, {});
  ConDialogoModal(
      [&](QWidget* w) {
        const ValoresConexion c = inst.Conexion();
        Caja(w, "txtServerName")->setText(c.servidor);
        Caja(w, "txtUserName")->setText(c.usuario);
        Caja(w, "txtPassword")->setText(c.password);
        // An RFC of the wrong shape is refused before any search.
        Caja(w, "txtRFC")->setText(QStringLiteral("EKU900317"));
        QTest::keyClick(Caja(w, "txtRFC"), Qt::Key_Return);
        ASSERT_FALSE(inst.mensajes.mensajes.empty());
        EXPECT_EQ(inst.mensajes.mensajes.back().texto, QStringLiteral("Configuración del RFC no válida"));
        Caja(w, "txtRFC")->setText(QStringLiteral("EKU9003173C9"));
        QTest::keyClick(Caja(w, "txtRFC"), Qt::Key_Return);
        EXPECT_EQ(Caja(w, "txtanombrede")->text(), "EMPRESA ANTERIOR");
        EXPECT_EQ(Caja(w, "txtCodigoPostal")->text(), "01000");
        EXPECT_EQ(Caja(w, "txtEmail")->text(), "a@b.mx");
        qobject_cast<QDialog*>(w)->reject();
      },
      [&] { app.IniciaConexion(); });
}

// From the first run to the main window, then the login's refusals.
TEST(Arranque, AccesoYVentanaPrincipal) {
  ServicioAlta servicio;
  InstalacionPrueba inst(servicio);
  Aplicacion app(inst.sesion, {});
  ASSERT_TRUE(PrimeraEjecucion(app, inst));
  frmSplash& splash = *app.Splash();
  splash.show();
  GuardaCaptura(splash, QStringLiteral("frmSplash.png"));
  auto* usuario = Caja(&splash, "txtUserName");
  auto* password = Caja(&splash, "txtPassword");
  // The seeded administrator (ADMIN / ADMIN) typed in small letters and blanks.
  AgregaUsuario(*inst.sesion.oConexion, QStringLiteral("INACTIVO"), 0, {{"p_todo", 1}});
  struct Caso { const char* nombre; const char* login; const char* clave; QString mensaje; };
  const Caso casos[] = {
      {"usuario inexistente", "nadie", "admin", QStringLiteral("¡No existe el Usuario! o Está Inactivo\nInténtelo nuevamente")},
      {"usuario inactivo", "inactivo", "admin", QStringLiteral("¡No existe el Usuario! o Está Inactivo\nInténtelo nuevamente")},
      {"password incorrecto", "admin", "otra", QStringLiteral("¡Password inválido!\nInténtelo nuevamente")},
  };
  for (const auto& c : casos) {
    usuario->clear();
    password->clear();
    QTest::keyClicks(usuario, QString::fromUtf8(c.login));
    QTest::keyClicks(password, QString::fromUtf8(c.clave));
    inst.mensajes.mensajes.clear();
    splash.Iniciar();
    ASSERT_EQ(inst.mensajes.mensajes.size(), 1u) << c.nombre;
    EXPECT_EQ(inst.mensajes.mensajes[0].texto, c.mensaje) << c.nombre;
    EXPECT_EQ(inst.mensajes.mensajes[0].titulo, "TRAMELOX");
    EXPECT_FALSE(splash.OK);
    EXPECT_EQ(app.Principal(), nullptr);
  }
  usuario->clear();
  password->clear();
  QTest::keyClicks(usuario, QStringLiteral(" aDmIn "));
  QTest::keyClicks(password, QStringLiteral("admin"));
  inst.mensajes.mensajes.clear();
  QTest::keyClick(password, Qt::Key_Return);
  ASSERT_TRUE(splash.OK);
  EXPECT_EQ(inst.sesion.sUsuario, "ADMIN");
  ASSERT_NE(app.Principal(), nullptr);
  MIDYOQ& principal = *app.Principal();
  EXPECT_EQ(principal.windowTitle(), "TRAMELOX - FACTURACIÓN");
  auto* barra = principal.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
  ASSERT_NE(barra, nullptr);
  EXPECT_EQ(barra->findChildren<QToolButton*>(QRegularExpression("^Toolbar1_")).size(), 14);
  // A new database: the upkeep reported no error; the readiness prompts showed.
  const QStringList textos = inst.mensajes.Textos();
  EXPECT_FALSE(textos.contains(QStringLiteral("Hubo un error al crear el AlterTable, Consulte con Soporte Tenico por favor")));
  // The catalog import is a question with its answers, and on a new database
  // it is the one box: it also says that the company's name comes next.
  ASSERT_EQ(inst.mensajes.preguntas.size(), 1u);
  EXPECT_TRUE(inst.mensajes.preguntas[0].texto.startsWith("Para el uso del Sistema CFDI Versión 4.0, es necesario importar"));
  EXPECT_TRUE(inst.mensajes.preguntas[0].texto.contains("Nombre sin Régimen Societario"));
  // "Formulario" opens its list wherever it is clicked: it has no action of its own.
  auto* formulario = barra->findChild<QToolButton*>(QStringLiteral("Toolbar1_4"));
  ASSERT_NE(formulario, nullptr);
  EXPECT_EQ(formulario->popupMode(), QToolButton::InstantPopup);
  ASSERT_NE(formulario->menu(), nullptr);
  EXPECT_EQ(formulario->menu()->actions().size(), 3);
  // No box of its own for the name, nor the catalogs' notice over the question
  // (this registry lacks the two forms, and says so).
  EXPECT_FALSE(textos.join('|').contains("Para el uso")) << textos.join('|').toStdString();
  EXPECT_FALSE(textos.join('|').contains("Algunos catálogos")) << textos.join('|').toStdString();
  EXPECT_EQ(inst.sesion.sRFCEmisor, "EKU9003173C9");
  EXPECT_EQ(inst.sesion.sNombreEmisor, "ESCUELA KEMPER URGATE");
  principal.resize(1024, 700);
  GuardaCaptura(principal, QStringLiteral("MIDYOQ.png"));
  inst.mensajes.mensajes.clear();
  inst.mensajes.preguntas.clear();
  // "Cerrar" answered No goes on; closing the window ends the program.
  QSignalSpy fin(&app, &Aplicacion::terminar);
  inst.mensajes.Responde({false});
  principal.EjecutaComando(QStringLiteral("Cerrar"));
  EXPECT_EQ(fin.count(), 0);
  ASSERT_EQ(inst.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(inst.mensajes.preguntas[0].texto, "En estos momentos se cerrará la aplicación");
  principal.close();
  EXPECT_EQ(fin.count(), 1);
}

TEST(Arranque, ServidorErroneoOLoginRechazado) {
  struct Caso { const char* nombre; QString servidor; QString usuario; };
  std::vector<Caso> casos = {{"servidor que no responde", QStringLiteral("127.0.0.1:1"), QStringLiteral("postgres")}};
  if (BaseDatosPrueba::EsPostgreSQL()) {
    const ValoresConexion c = InstalacionPrueba(ServicioAlta()).Conexion();
    casos.push_back({"login rechazado", c.servidor, QStringLiteral("usuario_que_no_existe")});
  }
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ServicioAlta servicio;
    InstalacionPrueba inst(servicio);
    Aplicacion app(inst.sesion, {});
    bool resultado = true;
    ConDialogoModal(
        [&](QWidget* w) {
          LlenaAlta(w, inst);
          Caja(w, "txtServerName")->setText(c.servidor);
          Caja(w, "txtUserName")->setText(c.usuario);
          QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("lblAceptar")), Qt::LeftButton);
        },
        [&] { resultado = app.IniciaConexion(); });
    EXPECT_FALSE(resultado);
    EXPECT_EQ(inst.sesion.oConexion, nullptr);
    EXPECT_EQ(inst.mensajes.Textos(), QStringList{kSinConexion});
    EXPECT_TRUE(inst.almacen.Lee(AlmacenUsuario::kServer).isEmpty());
  }
}
