// The company form inside the main window: opened once, its mode set by its
// load, its window gone after a save or an exit, its branch list filled at
// once; the branch editor's Esc; typing in the company boxes.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "EmpresaPrueba.h"
#include "common/TecladoPrueba.h"
#include "company/forms/FormasEmpresa.h"
#include "company/forms/frmDatosSucursales.h"
#include "company/forms/frmEmpresasuc.h"
#include "company/forms/frmFiel.h"
#include "company/forms/frmfoliacion.h"
#include "shell/RegistroModulos.h"
#include "shell/forms/FormasHijas.h"
#include "shell/forms/MIDYOQ.h"

namespace {

void FilaEmpresa(Conexion& con) {
  con.Inserta("VARSIS", {"EMPRESA", "CONTRIBUYENTE", "Denominacion", "DIRECCION", "COLONIA", "CIUDAD", "CP", "DELEGACION",
                         "ESTADO", "PAIS", "RFC", "TELEFONO"},
              {"ESCUELA", "ESCUELA KEMPER URGATE SA DE CV", "ESCUELA KEMPER URGATE", "CALLE 1", "CENTRO", "MEXICO",
               "06300", "CUAUHTEMOC", "CDMX", "MEXICO", "EKU9003173C9", "0"});
}

// Runs the deferred deletions of closed forms and of their windows.
void Asienta() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

// The main window of a session signed in as ADMIN (every permission), with the
// company form and the series register in its form map.
struct Principal {
  EmpresaPrueba p;
  RegistroModulos registro;
  std::unique_ptr<MIDYOQ> m;
  Principal() {
    FilaEmpresa(*p.con);
    registro.cargaPermisos = CargaPermisos;
    RegistraFormasEmpresa(registro);
    registro.formas[QStringLiteral("frmfoliacion")] = FormaHija<frmfoliacion>();
    m = std::make_unique<MIDYOQ>(p.sesion, registro);
    m->resize(1280, 800);
    m->show();
    QApplication::setActiveWindow(m.get());
  }
  QList<QMdiSubWindow*> Ventanas() {
    Asienta();
    return m->Area()->subWindowList();
  }
  frmEmpresasuc* Empresa() {
    for (QMdiSubWindow* w : Ventanas())
      if (auto* f = qobject_cast<frmEmpresasuc*>(w->widget())) return f;
    return nullptr;
  }
};

TEST(VentanasEmpresa, ContribuyenteDosVecesDejaUnaVentanaTraidaAlFrente) {
  Principal x;
  x.m->EjecutaComando(QStringLiteral("Contribuyente"));
  frmEmpresasuc* forma = x.Empresa();
  ASSERT_NE(forma, nullptr);
  // The toolbar sets mode 1 before the load; the load finds the row: mode 2.
  EXPECT_EQ(forma->opcion, 2);
  auto* empresa = Control<QLineEdit>(*forma, "txtEmpresa");
  empresa->setText("ESCUELA EN EDICION");

  x.m->EjecutaComando(QStringLiteral("Sellos Digitales"));
  ASSERT_EQ(x.Ventanas().size(), 2);
  EXPECT_NE(x.m->Area()->currentSubWindow()->widget(), forma);

  x.m->EjecutaComando(QStringLiteral("Contribuyente"));
  ASSERT_EQ(x.Ventanas().size(), 2);
  int empresas = 0;
  for (QMdiSubWindow* w : x.Ventanas()) empresas += qobject_cast<frmEmpresasuc*>(w->widget()) ? 1 : 0;
  EXPECT_EQ(empresas, 1);
  ASSERT_NE(x.m->Area()->currentSubWindow(), nullptr);
  EXPECT_EQ(x.m->Area()->currentSubWindow()->widget(), forma);
  // The same form, with what was being typed, and still in mode 2.
  EXPECT_EQ(empresa->text(), "ESCUELA EN EDICION");
  EXPECT_EQ(forma->opcion, 2);
  EXPECT_TRUE(x.p.mensajes.Textos().isEmpty()) << x.p.mensajes.Textos().join('|').toStdString();

  // A minimised company window comes back restored.
  x.m->Area()->currentSubWindow()->showMinimized();
  x.m->EjecutaComando(QStringLiteral("Contribuyente"));
  EXPECT_FALSE(x.m->Area()->currentSubWindow()->isMinimized());
  EXPECT_EQ(x.Ventanas().size(), 2);
}

TEST(VentanasEmpresa, GuardarSalirYCerrarNoDejanMarcoVacio) {
  // By each way out of the form: its two buttons and the window's close box.
  const char* const salidas[] = {"CmdGuardar", "CmdCancelar", "cierre de la ventana"};
  for (const char* salida : salidas) {
    SCOPED_TRACE(salida);
    Principal x;
    x.m->EjecutaComando(QStringLiteral("Contribuyente"));
    frmEmpresasuc* forma = x.Empresa();
    ASSERT_NE(forma, nullptr);
    Control<QLineEdit>(*forma, "txtEmpresa")->setText("ESCUELA NUEVA");
    if (auto* boton = forma->findChild<QPushButton*>(salida)) QTest::mouseClick(boton, Qt::LeftButton);
    else x.m->Area()->currentSubWindow()->close();
    EXPECT_TRUE(x.p.mensajes.Textos().isEmpty()) << x.p.mensajes.Textos().join('|').toStdString();
    EXPECT_TRUE(x.Ventanas().isEmpty());
    EXPECT_EQ(x.p.con->Escalar("SELECT EMPRESA FROM VARSIS").toString(),
              QString(salida) == "CmdGuardar" ? "ESCUELA NUEVA" : "ESCUELA");
    // The command opens it again afterwards.
    x.m->EjecutaComando(QStringLiteral("Contribuyente"));
    EXPECT_EQ(x.Ventanas().size(), 1);
  }
}

TEST(VentanasEmpresa, SucursalesListadasDesdeLaCarga) {
  EmpresaPrueba p;
  FilaEmpresa(*p.con);
  p.con->Inserta("SUCURSALES", {"SUCURSAL", "DESCRIPCION", "CIUDAD", "ESTADO"}, {"01", "MATRIZ", "MEXICO", "CDMX"});
  // The load alone, before the window was ever shown or activated.
  frmEmpresasuc forma(p.sesion);
  forma.Carga();
  auto* grid = Control<QTableWidget>(forma, "DataGridSucursales");
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 1)->text(), "MATRIZ");

  // And through the toolbar, inside the main window.
  Principal x;
  x.p.con->Inserta("SUCURSALES", {"SUCURSAL", "DESCRIPCION", "CIUDAD", "ESTADO"}, {"02", "NORTE", "MONTERREY", "NL"});
  x.m->EjecutaComando(QStringLiteral("Contribuyente"));
  ASSERT_NE(x.Empresa(), nullptr);
  EXPECT_EQ(Control<QTableWidget>(*x.Empresa(), "DataGridSucursales")->rowCount(), 1);
  Captura(*x.m, "MIDYOQ_frmEmpresasuc.png");
}

void RevisaCtrlA(QWidget& forma) {
  ::RevisaCtrlA(forma, [&forma](const QLineEdit& l) {
    return l.echoMode() == QLineEdit::Normal && l.isEnabled() && l.isVisibleTo(&forma);
  });
}

TEST(VentanasEmpresa, TecleoEnLasCajas) {
  EmpresaPrueba p;
  FilaEmpresa(*p.con);
  frmEmpresasuc forma(p.sesion);
  forma.Carga();
  forma.show();
  RevisaCtrlA(forma);

  frmDatosSucursales editor(p.sesion);
  editor.Carga();
  editor.show();
  RevisaCtrlA(editor);
  editor.hide();

  // A number box holding "0" takes the focus by a click on its left side:
  // what is typed replaces the "0".
  forma.Carga();
  QApplication::setActiveWindow(&forma);
  for (const char* nombre : {"txtTelefono", "txtLimiteDiaArchivo"}) {
    SCOPED_TRACE(nombre);
    auto* caja = Control<QLineEdit>(forma, nombre);
    caja->setText("0");
    auto* tab = Control<QTabWidget>(forma, "TabContribuyente");
    tab->setCurrentWidget(caja->parentWidget());
    QTest::mouseClick(caja, Qt::LeftButton, {}, QPoint(3, caja->height() / 2));
    QCoreApplication::processEvents();
    QTest::keyClicks(caja, "2");
    EXPECT_EQ(caja->text(), "2");
  }
}

// A character no database stores, pasted into a box of the company form or the
// branch editor, is named at the save by the caption the form shows ("Razón
// Comercial", not the column EMPRESA); the form stays open and nothing is saved.
TEST(VentanasEmpresa, CaracterPegadoSeNombraPorSuEtiqueta) {
  EmpresaPrueba p;
  FilaEmpresa(*p.con);
  const CaracterNoGuardable& nulo = CaracteresNoGuardables().front();
  frmEmpresasuc forma(p.sesion);
  forma.Carga();
  forma.show();
  forma.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&forma));
  auto* empresa = Control<QLineEdit>(forma, "txtEmpresa");
  empresa->setFocus();
  ASSERT_NO_FATAL_FAILURE(Pega(empresa, QStringLiteral("ESCUELA") + QChar(nulo.codigo)));
  QTest::mouseClick(Control<QPushButton>(forma, "CmdGuardar"), Qt::LeftButton);
  EXPECT_EQ(p.mensajes.Textos(), QStringList{AvisoDeCaracter(QString::fromUtf8("Razón Comercial"), nulo)});
  EXPECT_TRUE(forma.isVisible());
  EXPECT_EQ(p.con->Escalar("SELECT EMPRESA FROM VARSIS").toString(), "ESCUELA");

  p.mensajes.mensajes.clear();
  frmDatosSucursales editor(p.sesion);
  editor.Carga();
  editor.show();
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  auto* sucursal = Control<QLineEdit>(editor, "txtSucursalSuc");
  sucursal->setFocus();
  QApplication::clipboard()->setText(QStringLiteral("MATRIZ") + QChar(nulo.codigo));
  QTest::keyClick(sucursal, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(sucursal->text(), QStringLiteral("MATRIZ") + QChar(nulo.codigo));
  QTest::mouseClick(Control<QPushButton>(editor, "cmdGuardarSuc"), Qt::LeftButton);
  EXPECT_EQ(p.mensajes.Textos(), QStringList{AvisoDeCaracter(QStringLiteral("Sucursal"), nulo)});
  EXPECT_EQ(p.con->Escalar("SELECT COUNT(*) FROM SUCURSALES").toInt(), 0);
}

TEST(VentanasEmpresa, EscEnElEditorDeSucursales) {
  struct Caso {
    const char* nombre;
    const char* modo;
    bool teclea;
    std::vector<bool> respuestas;
    size_t preguntas;
    bool sigueAbierto;
  };
  const Caso casos[] = {
      {"nueva sin cambios", "NUEVO", false, {}, 0, false},
      {"nueva con cambios, no", "NUEVO", true, {false}, 1, true},
      {"nueva con cambios, si", "NUEVO", true, {true}, 1, false},
      {"cambio de una sucursal, no", "ACTUALIZAR", true, {false}, 1, true},
      {"cambio de una sucursal, si", "ACTUALIZAR", true, {true}, 1, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EmpresaPrueba p;
    p.con->Inserta("SUCURSALES", {"SUCURSAL", "DESCRIPCION", "IVA"}, {"01", "MATRIZ", 16});
    frmDatosSucursales editor(p.sesion);
    editor.opcion = c.modo;
    editor.IDSUCURSAL = "01";
    editor.Carga();
    editor.show();
    auto* ciudad = Control<QLineEdit>(editor, "txtCiudadSuc");
    ciudad->setFocus();
    if (c.teclea) QTest::keyClicks(ciudad, "PUEBLA");
    p.mensajes.Responde(c.respuestas);
    QTest::keyClick(ciudad, Qt::Key_Escape);
    ASSERT_EQ(p.mensajes.preguntas.size(), c.preguntas);
    if (c.preguntas) EXPECT_EQ(p.mensajes.preguntas[0].texto, "¿Está seguro de salir sin Guardar Cambios?");
    EXPECT_EQ(editor.isVisible(), c.sigueAbierto);
    if (c.sigueAbierto) EXPECT_EQ(ciudad->text(), "PUEBLA");
    EXPECT_EQ(p.con->Escalar("SELECT COUNT(*) FROM SUCURSALES").toInt(), 1);
  }
}

}  // namespace
