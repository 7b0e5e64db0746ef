/*
 * Drives the company form and the branch editor through their widgets, then reads VARSIS and
 * SUCURSALES to see what was stored. Each test builds its own EmpresaPrueba, whose session is
 * handed to the forms, whose connection seeds and queries the tables, and whose recorder keeps
 * messages and questions. Rows a form must show are inserted before Carga, and the answer to a
 * question is set with Responde before the action that asks it. Widgets are found by object name,
 * so renaming one in a form shows up here when the tests run, not when they compile.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "common/RecorridoTab.h"
#include "EmpresaPrueba.h"
#include "company/forms/frmDatosSucursales.h"
#include "company/forms/frmEmpresasuc.h"

namespace {

// Picks an item as a user would. setCurrentIndex alone does not emit activated, which Qt keeps for
// a choice made by the user, so the signal is emitted by hand for the form's handler to run. A
// text that is not in the list gives index -1, which clears the selection.
void Elige(QComboBox* combo, const QString& texto) {
  combo->setCurrentIndex(combo->findText(texto));
  emit combo->activated(combo->currentIndex());
}
}  // namespace

TEST(FormasEmpresa, CargaPreajustesDeCorreoYGuardado) {
  EmpresaPrueba p;
  // Values pair with columns by position, fifteen of each. The telephone and the postal code begin
  // with zero, so a column or box that treated them as numbers would lose digits: 0055 must come
  // back as 0055 both on screen and after the save.
  p.con->Inserta("VARSIS", {"EMPRESA", "CONTRIBUYENTE", "Denominacion", "DIRECCION", "COLONIA", "CIUDAD", "CP",
                            "DELEGACION", "ESTADO", "PAIS", "RFC", "TELEFONO", "DOMINIO", "REMITENTE", "PUERTOCORREO"},
                 {"ESCUELA", "ESCUELA KEMPER URGATE SA DE CV", "ESCUELA KEMPER URGATE", "CALLE 1", "CENTRO", "MEXICO",
                  "06300", "CUAUHTEMOC", "CDMX", "MEXICO", "EKU9003173C9", "0055", "smtp.viejo.mx", "a@empresa.mx", "25"});
  frmEmpresasuc forma(p.sesion);
  forma.Carga();
  forma.show();
  // With a row already in VARSIS, Carga must leave opcion at 2.
  EXPECT_EQ(forma.opcion, 2);
  EXPECT_FALSE(Control<QLineEdit>(forma, "txtRFC")->isEnabled());
  EXPECT_EQ(Control<QLineEdit>(forma, "txtTelefono")->text(), "0055");
  EXPECT_TRUE(Control<QCheckBox>(forma, "chckip")->isChecked());
  // The mail user's box starts disabled. It has to be enabled by the preset below before keys can
  // be typed into it.
  EXPECT_FALSE(Control<QLineEdit>(forma, "txtUsuarioCorreo")->isEnabled());

  auto* proveedor = Control<QComboBox>(forma, "CmbProveedor");
  Elige(proveedor, "Gmail");
  EXPECT_EQ(Control<QLineEdit>(forma, "txtServer")->text(), "smtp.gmail.com");
  // A second choice replaces what the first one filled in. The port goes from the 25 loaded from
  // the row to 587, and authentication comes on, which in turn enables the user's box.
  Elige(proveedor, "Prodigy Telmex");
  EXPECT_EQ(Control<QLineEdit>(forma, "txtPuerto")->text(), "587");
  EXPECT_FALSE(Control<QCheckBox>(forma, "ChkSSL")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(forma, "chckAutenticacion")->isChecked());
  EXPECT_TRUE(Control<QLineEdit>(forma, "txtUsuarioCorreo")->isEnabled());

  // Keys typed into the boxes pass their filters upper-cased, every Spanish
  // letter kept.
  auto* colonia = Control<QLineEdit>(forma, "txtColonia");
  // The loaded row put CENTRO here. Emptying the box first leaves only the typed keys to compare.
  colonia->clear();
  Teclea(colonia, QStringLiteral("niño 5"));
  EXPECT_EQ(colonia->text(), "NIÑO 5");

  QTest::keyClicks(Control<QLineEdit>(forma, "txtUsuarioCorreo"), "ventas");
  QTest::keyClicks(Control<QLineEdit>(forma, "txtPasswordCorreo"), "clave-correo");
  Captura(forma, "frmEmpresasuc.png");
  QTest::mouseClick(Control<QPushButton>(forma, "CmdGuardar"), Qt::LeftButton);
  // No message means the save was accepted. If one was shown, its text is printed with the
  // failure.
  EXPECT_TRUE(p.mensajes.Textos().isEmpty()) << p.mensajes.Textos().join('|').toStdString();
  auto r = p.con->Consulta("SELECT * FROM VARSIS");
  ASSERT_TRUE(r.Siguiente());
  EXPECT_EQ(r.Texto("COLONIA"), "NIÑO 5");
  EXPECT_EQ(r.Texto("PUERTOCORREO"), "587");
  EXPECT_EQ(r.Texto("PROVEEDORCORREO"), "Prodigy Telmex");
  EXPECT_EQ(r.Texto("TELEFONO"), "0055");
  // Checks only that the typed password cannot be read in the column, whatever form it is stored
  // in.
  EXPECT_FALSE(r.Texto("PASSWORDCORREO").contains("clave-correo"));
  // The save must update the row that was loaded; a count of 2 would mean it inserted another.
  EXPECT_EQ(p.con->Escalar("SELECT COUNT(*) FROM VARSIS").toInt(), 1);
}

// A company whose RFC holds Ñ (or &) is set up through the company form: the
// first-run form left its name and RFC in VARSIS; the user fills the form's
// boxes, as typed, and saves. An RFC that is none (a month 13, a day that 2001
// did not have) is refused with its message and nothing more is stored.
TEST(FormasEmpresa, UnaEmpresaConEnieEnSuRFCSeDaDeAlta) {
  // An empty mensaje marks an RFC that must be accepted; otherwise it is the exact text of the
  // refusal.
  struct Caso { const char* rfc; const char* mensaje; };
  // After the three leading letters come six digits read as year, month and day: 801231 is 31
  // December, while 801331 asks for month 13. The two February cases differ only in the year, 04
  // against 01, so the day must be checked against its own year and not just against 29.
  const Caso casos[] = {
      {"AÑÑ801231JK0", ""},
      {"Ñ&A8001019X5", ""},
      {"AÑÑ801331JK0", "Configuración del RFC no válida"},
      {"AÑÑ040229JK0", ""},  // incorporated on 29 February of a leap year
      {"AÑÑ010229JK0", "Configuración del RFC no válida"},  // 2001 had no 29 February
  };
  for (const Caso& c : casos) {
    // A new company for each case, so that a row saved by one case cannot be loaded by the next.
    EmpresaPrueba p;
    // The literals are UTF-8, where Ñ takes two bytes: AÑÑ801231JK0 is 14 bytes but 12 characters.
    // Without fromUtf8 a Latin-1 reading would give the wrong letters and length.
    const QString rfc = QString::fromUtf8(c.rfc);
    p.con->Inserta("VARSIS", {"CONTRIBUYENTE", "RFC"}, {QStringLiteral("AÑIL Y CÍA SA DE CV"), rfc});
    frmEmpresasuc forma(p.sesion);
    forma.Carga();
    forma.show();
    EXPECT_EQ(Control<QLineEdit>(forma, "txtRFC")->text(), rfc);
    const std::pair<const char*, const char*> datos[] = {
        {"txtEmpresa", "Añil y Cía"},      {"txtDenominacion", "AÑIL Y CIA"}, {"txtDireccion", "Calle Ñandú 5"},
        {"txtColonia", "Centro"},          {"txtCiudad", "Mexico"},         {"txtDelegacion", "Cuauhtemoc"},
        {"txtEstado", "CDMX"},             {"txtPais", "Mexico"},           {"txtCP", "06300"}};
    for (const auto& [control, texto] : datos) Teclea(Control<QLineEdit>(forma, control), QString::fromUtf8(texto));
    if (!*c.mensaje) Captura(forma, "frmEmpresasuc-alta.png");
    QTest::mouseClick(Control<QPushButton>(forma, "CmdGuardar"), Qt::LeftButton);
    const QString mensaje = QString::fromUtf8(c.mensaje);
    // The whole list is compared, so a refusal must give its one message and an accepted save none
    // at all.
    EXPECT_EQ(p.mensajes.Textos(), mensaje.isEmpty() ? QStringList{} : QStringList{mensaje}) << c.rfc;
    auto r = p.con->Consulta("SELECT * FROM VARSIS");
    ASSERT_TRUE(r.Siguiente());
    EXPECT_EQ(r.Texto("RFC"), rfc);
    // The address tells whether the save wrote anything. It was not inserted above, so after a
    // refusal it still reads as empty; after a save it holds the typed text in capitals.
    EXPECT_EQ(r.Texto("DIRECCION"), mensaje.isEmpty() ? QStringLiteral("CALLE ÑANDÚ 5") : QString()) << c.rfc;
    // No second row: the save completes the row that was there before.
    EXPECT_FALSE(r.Siguiente());
  }
}

// A regime typed in full, as the list's completion leaves it, is saved with its
// key without being picked from the list.
TEST(FormasEmpresa, RegimenTecleadoSeGuardaConSuClave) {
  EmpresaPrueba p;
  p.con->Inserta("CAT_REGIMENFISCAL", {"C_REGIMENFISCAL", "DESCRIPCION"}, {"601", "GENERAL DE LEY PERSONAS MORALES"});
  // The regime expected below is the second one inserted, so falling back on the first entry would
  // store 601 and fail.
  p.con->Inserta("CAT_REGIMENFISCAL", {"C_REGIMENFISCAL", "DESCRIPCION"}, {"612", "PERSONAS FISICAS CON ACTIVIDADES EMPRESARIALES"});
  frmDatosSucursales editor(p.sesion);
  editor.opcion = "NUEVO";
  editor.Carga();
  const std::pair<const char*, const char*> datos[] = {
      {"txtSucursalSuc", "01"},    {"txtEmpresaSuc", "MATRIZ"},     {"txtDireccionSuc", "AV. JUAREZ 12"},
      {"txtColoniaSuc", "CENTRO"}, {"txtCiudadSuc", "MEXICO"},      {"txtDelegacionSuc", "CUAUHTEMOC"},
      {"txtEstadoSuc", "CDMX"},    {"txtCPSuc", "06300"},           {"txtSerieFactura", "A"},
      {"txtPaisSuc", "MEXICO"}};
  // setText sends no key events and so skips the key filters, which is why these values are
  // already in capitals.
  for (const auto& [control, texto] : datos) Control<QLineEdit>(editor, control)->setText(texto);
  // setEditText changes the text but neither moves the current index nor emits activated. The save
  // must therefore find the key from the text itself, here in lower case: "612 - personas
  // fisicas..." has to give 612.
  Control<QComboBox>(editor, "CmbRegimen")->setEditText("612 - personas fisicas con actividades empresariales");
  Control<QSpinBox>(editor, "TDBNImpuesto")->setValue(16);
  // A completed save asks whether to add another branch; the answer no is set beforehand.
  p.mensajes.Responde({false});
  editor.cmdGuardarSuc_Click();
  // That one question shows that the save reached its end. A refusal would give a message instead,
  // printed here.
  EXPECT_EQ(p.mensajes.preguntas.size(), 1u) << p.mensajes.Textos().join('|').toStdString();
  EXPECT_EQ(p.con->Escalar("SELECT REGIMEN FROM SUCURSALES").toString(), "612");
}

TEST(FormasEmpresa, EditorDeSucursales) {
  EmpresaPrueba p;
  p.con->Inserta("CAT_REGIMENFISCAL", {"C_REGIMENFISCAL", "DESCRIPCION"}, {"601", "GENERAL DE LEY PERSONAS MORALES"});
  frmDatosSucursales editor(p.sesion);
  editor.opcion = "NUEVO";
  editor.Carga();
  const std::pair<const char*, const char*> datos[] = {
      {"txtSucursalSuc", "01"},      {"txtEmpresaSuc", "MATRIZ"},
      {"txtColoniaSuc", "CENTRO"},   {"txtCiudadSuc", "MEXICO"},  {"txtDelegacionSuc", "CUAUHTEMOC"},
      {"txtEstadoSuc", "CDMX"},      {"txtCPSuc", "06300"}};
  for (const auto& [control, texto] : datos) Control<QLineEdit>(editor, control)->setText(texto);
  // Typed keys are upper-cased and keep every Spanish letter.
  const std::pair<const char*, const char*> tecleados[] = {
      {"txtDireccionSuc", "Av. Juárez 12"}, {"txtPaisSuc", "México"}, {"txtSerieFactura", "a1ñ"}};
  for (const auto& [control, texto] : tecleados) Teclea(Control<QLineEdit>(editor, control), QString::fromUtf8(texto));
  EXPECT_EQ(Control<QLineEdit>(editor, "txtDireccionSuc")->text(), "AV. JUÁREZ 12");
  EXPECT_EQ(Control<QLineEdit>(editor, "txtPaisSuc")->text(), "MÉXICO");
  // "a1ñ" loses its digit: a becomes A, 1 is dropped and ñ becomes Ñ.
  EXPECT_EQ(Control<QLineEdit>(editor, "txtSerieFactura")->text(), "AÑ");
  // A regime typed but not picked is refused with a message; the one picked
  // from the catalog is saved with its key.
  auto* regimen = Control<QComboBox>(editor, "CmbRegimen");
  regimen->setEditText("NO IDENTIFICADO");
  editor.cmdGuardarSuc_Click();
  // Asserted, not just expected, because the next line indexes the list.
  ASSERT_EQ(p.mensajes.Textos().size(), 1);
  EXPECT_TRUE(p.mensajes.Textos()[0].startsWith(QStringLiteral("El régimen fiscal \"NO IDENTIFICADO\" no está")));
  EXPECT_EQ(p.con->Escalar("SELECT COUNT(*) FROM SUCURSALES").toInt(), 0);
  // Index 0 must be regime 601, the one row put in the catalog. As in Elige, activated is emitted
  // by hand after the index is set.
  regimen->setCurrentIndex(0);
  emit regimen->activated(0);
  Control<QSpinBox>(editor, "TDBNImpuesto")->setValue(16);
  p.mensajes.Responde({false});
  editor.cmdGuardarSuc_Click();
  ASSERT_EQ(p.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(p.mensajes.preguntas[0].texto, "Datos de Sucursal registrados...¿Desea Agregar otra Sucursal?");
  auto r = p.con->Consulta("SELECT * FROM SUCURSALES");
  ASSERT_TRUE(r.Siguiente());
  EXPECT_EQ(r.Texto("SERIEFACTURA"), "AÑ");
  EXPECT_EQ(r.Texto("DIRECCION"), "AV. JUÁREZ 12");
  EXPECT_EQ(r.Texto("PAIS"), "MÉXICO");
  EXPECT_EQ(r.Entero("IVA"), 16);
  EXPECT_EQ(r.Texto("REGIMEN"), "601");
  // The boxes are emptied after a save even when the answer is not to add another branch.
  EXPECT_TRUE(Control<QLineEdit>(editor, "txtSucursalSuc")->text().isEmpty());

  // The company form lists it; deleting asks first.
  frmEmpresasuc forma(p.sesion);
  // The grid is filled by calling its method directly, without Carga or show.
  forma.VisualizarGridSucursales();
  auto* grid = Control<QTableWidget>(forma, "DataGridSucursales");
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 1)->text(), "MATRIZ");
  p.mensajes.Responde({true});
  // No row is selected here beforehand, yet the question must name branch 01.
  forma.EliminaSucursal_Click();
  // back() is used because the question from the save above is still first in the list.
  EXPECT_EQ(p.mensajes.preguntas.back().texto, "¿Está seguro de Eliminar la Sucursal: -- 01 --");
  // The same grid must be refreshed by the deletion, not only the table.
  EXPECT_EQ(grid->rowCount(), 0);
}

// Tab follows the screen in the company form and the branch editor.
TEST(FormasEmpresa, TabSigueLaPantalla) {
  EmpresaPrueba p;
  frmEmpresasuc forma(p.sesion);
  forma.Carga();
  // A fixed size set before show gives the form the same room on every run.
  forma.resize(1300, 740);
  forma.show();
  frmDatosSucursales editor(p.sesion);
  editor.opcion = "NUEVO";
  editor.Carga();
  editor.show();
  struct Caso {
    QWidget* forma;
    // esperados lists some of the stops in their order, not all of them: the editor's txtFaxSuc,
    // for one, is left out. finales names the buttons that end the round.
    QStringList esperados, finales;
  };
  const Caso casos[] = {
      {&forma,
       {"txtEmpresa", "txtDenominacion", "txtDireccion", "txtColonia", "txtCiudad", "txtDelegacion", "txtEstado", "txtPais",
        "txtCP", "txtTelefono", "txtFax", "CmdGuardar", "CmdCancelar"},
       {"CmdGuardar", "CmdCancelar"}},
      {&editor,
       {"txtSucursalSuc", "txtEmpresaSuc", "txtDireccionSuc", "txtCPSuc", "CmbRegimen", "txtSerieFactura",
        "txtSeriePago", "TDBNImpuesto", "cmdGuardarSuc", "cmdCancelarSuc"},
       {"cmdGuardarSuc", "cmdCancelarSuc"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.forma->objectName().toStdString());
    RevisaQueSigueLaPantalla(*c.forma, RecorridoTab(*c.forma), c.esperados, c.finales);
  }
}

// Enter in a box of the company form or the branch editor presses its save
// button; Esc over something typed in the company form asks before leaving,
// and answered no the form stays with it.
TEST(FormasEmpresa, EnterGuardaYEscPregunta) {
  EmpresaPrueba p;
  frmEmpresasuc forma(p.sesion);
  forma.Carga();
  forma.show();
  frmDatosSucursales editor(p.sesion);
  editor.opcion = "NUEVO";
  editor.Carga();
  editor.show();
  // Window, box that receives Enter, and button that must be pressed.
  const std::tuple<QWidget*, const char*, const char*> casos[] = {
      {&forma, "txtEmpresa", "CmdGuardar"},
      {&forma, "txtTelefono", "CmdGuardar"},
      {&editor, "txtSucursalSuc", "cmdGuardarSuc"},
      {&editor, "txtFaxSuc", "cmdGuardarSuc"},
  };
  for (const auto& [ventana, caja, boton] : casos) {
    SCOPED_TRACE(caja);
    int pulsado = 0;
    const auto con = QObject::connect(ventana->findChild<QPushButton*>(QString::fromLatin1(boton)), &QPushButton::clicked,
                                      [&] { ++pulsado; });
    ventana->activateWindow();
    // Keyboard focus needs an active window, and activation may arrive late, so it is awaited
    // before setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    auto* w = ventana->findChild<QWidget*>(QString::fromLatin1(caja));
    ASSERT_NE(w, nullptr);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Return);
    // The lambda holds a reference to pulsado, which ends with this turn of the loop while the
    // button lives on. Still connected, the next click on CmdGuardar would write to a variable
    // that no longer exists.
    QObject::disconnect(con);
    EXPECT_EQ(pulsado, 1);
  }
  editor.close();
  auto* empresa = forma.findChild<QLineEdit*>(QStringLiteral("txtEmpresa"));
  forma.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&forma));
  empresa->setFocus();
  QTest::keyClicks(empresa, QStringLiteral("NUEVA"));
  // Forgets any question asked so far, so that the count of 1 below belongs to this Esc alone.
  p.mensajes.preguntas.clear();
  p.mensajes.Responde({false});
  QTest::keyClick(empresa, Qt::Key_Escape);
  ASSERT_EQ(p.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(p.mensajes.preguntas[0].texto, QStringLiteral("¿Está seguro de salir sin Guardar Cambios?"));
  EXPECT_TRUE(forma.isVisible());
  // endsWith allows for text the box may have held before the typed word.
  EXPECT_TRUE(empresa->text().endsWith(QStringLiteral("NUEVA")));
  // The same key, now answered yes, closes the form.
  p.mensajes.Responde({true});
  QTest::keyClick(empresa, Qt::Key_Escape);
  EXPECT_FALSE(forma.isVisible());
}
