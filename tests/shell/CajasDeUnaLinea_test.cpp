#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "common/Pruebas.h"
#include "common/TecladoPrueba.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/ui/EntradasPersona.h"
#include "shell/forms/CajaRfc.h"
#include "shell/forms/UtileriasControles.h"

// The text a one-line box keeps of what was pasted into it: a tab or line break
// is one blank, a character that shows nothing is taken out and named.
TEST(CajasDeUnaLinea, LoInvisibleSeVuelveBlancoOSeQuita) {
  const struct {
    const char* nombre;
    QString texto, guardado;
    QStringList quitados;
  } casos[] = {
      {"tab", QStringLiteral("CLIENTE\tCON TAB"), QStringLiteral("CLIENTE CON TAB"), {}},
      {"CR LF es un blanco", QStringLiteral("UNO\r\nDOS"), QStringLiteral("UNO DOS"), {}},
      {"LF y CR sueltos", QStringLiteral("A\nB\rC"), QStringLiteral("A B C"), {}},
      {"separadores de línea y párrafo", QStringLiteral("A\u2028B\u2029C"), QStringLiteral("A B C"), {}},
      {"marca de derecha a izquierda", QStringLiteral("AV. JUAREZ\u200F 100"), QStringLiteral("AV. JUAREZ 100"), {"U+200F"}},
      {"BOM y espacio de ancho cero", QStringLiteral("\uFEFFABC\u200BD\u200B"), QStringLiteral("ABCD"), {"U+FEFF", "U+200B"}},
      {"aislamiento bidireccional", QStringLiteral("\u2066X\u2069"), QStringLiteral("X"), {"U+2066", "U+2069"}},
      {"etiqueta fuera del plano básico", QStringLiteral("A") + QString::fromUcs4(U"\U000E0041") + QStringLiteral("B"),
       QStringLiteral("AB"), {"U+E0041"}},
      {"acentos y eñes se quedan", QStringLiteral("PEÑA JUÁREZ"), QStringLiteral("PEÑA JUÁREZ"), {}},
      {"emoji fuera del plano básico se queda", QString::fromUcs4(U"A\U0001F600"), QString::fromUcs4(U"A\U0001F600"), {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TextoUnaLinea t = TextoDeUnaLinea(c.texto);
    EXPECT_EQ(t.texto, c.guardado);
    EXPECT_EQ(t.quitados, c.quitados);
  }
}

namespace {

// A form with a captioned line box, an editable list, an RFC box of 13 and a
// password box.
struct FormaPegado : QWidget {
  QLineEdit* direccion = new QLineEdit(this);
  QComboBox* colonia = new QComboBox(this);
  QLineEdit* rfc = new QLineEdit(this);
  QLineEdit* clave = new QLineEdit(this);
  MensajesGrabados mensajes;
  Mensajes* sumidero = &mensajes;
  FormaPegado() {
    colonia->setEditable(true);
    rfc->setMaxLength(13);
    clave->setEchoMode(QLineEdit::Password);
    auto* f = new QFormLayout(this);
    f->addRow(QStringLiteral("Dirección:"), direccion);
    f->addRow(QStringLiteral("Colonia:"), colonia);
    f->addRow(QStringLiteral("RFC:"), rfc);
    f->addRow(QStringLiteral("Contraseña:"), clave);
    CajaRfc(*rfc);
    TextoVisibleEnCajas();
    EntradasPersona::AvisosEn(*this, sumidero);
    show();
  }
};

}  // namespace

// Pasted with Ctrl+V, the box shows what it keeps and the typing goes on after
// it; the list's own box is a one-line box too.
TEST(CajasDeUnaLinea, LoPegadoSeMuestraComoSeGuarda) {
  FormaPegado f;
  const struct {
    QWidget* caja;
    QString pegado, mostrado;
    const char* aviso;
  } casos[] = {
      {f.direccion, QStringLiteral("AV. JUAREZ\u200F 100"), QStringLiteral("AV. JUAREZ 100X"),
       "Del texto del campo Dirección se quitaron caracteres que no se ven (U+200F): el campo guarda el texto tal como lo "
       "muestra."},
      {f.colonia->lineEdit(), QStringLiteral("CENTRO\tNORTE"), QStringLiteral("CENTRO NORTEX"), nullptr},
      // A password is taken as pasted: it shows nothing to match.
      {f.clave, QStringLiteral("se\tcreta"), QStringLiteral("se\tcretaX"), nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pegado.toStdString());
    f.mensajes.mensajes.clear();
    ASSERT_NO_FATAL_FAILURE(Pega(c.caja, c.pegado));
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(c.caja)->text(), c.mostrado);
    EXPECT_EQ(f.mensajes.Textos(), c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList{});
  }
}

// An RFC pasted with blanks around it, by Ctrl+V or Shift+Insert, is the RFC
// in capitals, its last character kept; one that does not fit even so is
// refused in words and the box keeps what it held.
TEST(CajasDeUnaLinea, ElRfcPegadoNoSeCorta) {
  FormaPegado f;
  const struct {
    const char* nombre;
    QString pegado, mostrado;
    bool shiftInsert;
    const char* aviso;
  } casos[] = {
      {"blancos alrededor", QStringLiteral("  mci7306249y1 "), QStringLiteral("MCI7306249Y1"), false, nullptr},
      {"tab y salto de línea de una celda", QStringLiteral("\teku9003173c9\r\n"), QStringLiteral("EKU9003173C9"), true,
       nullptr},
      {"demasiado largo", QStringLiteral("MCI7306249Y1XX"), QStringLiteral("AAA010101AAA"), false,
       "El RFC pegado \"MCI7306249Y1XX\" no cabe en el campo RFC, que lleva hasta 13 caracteres: un RFC tiene 12 o 13. El "
       "campo conserva lo que tenía."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    f.rfc->setText(QStringLiteral("AAA010101AAA"));
    f.mensajes.mensajes.clear();
    ClicYEscribe(f.rfc, QString());
    SeleccionaTodo(f.rfc);
    QGuiApplication::clipboard()->setText(c.pegado);
    if (c.shiftInsert) QTest::keyClick(f.rfc, Qt::Key_Insert, Qt::ShiftModifier);
    else QTest::keyClick(f.rfc, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(f.rfc->text(), c.mostrado);
    EXPECT_EQ(f.mensajes.Textos(), c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList{});
  }
}
