#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "common/Pruebas.h"
#include "common/TecladoPrueba.h"
#include "platform/sesion/Sesion.h"
#include "shell/ErroresFormas.h"
#include "shell/forms/CamposNoGuardables.h"
#include "shell/forms/UtileriasControles.h"

namespace {
QColor Fondo(const QWidget& w) { return w.palette().color(QPalette::Base); }

// The program's date rule, installed as the program installs it; what it
// refuses is recorded here.
MensajesGrabados& FechasDeLaPrueba() {
  static QObject dueno;
  static MensajesGrabados grabados;
  static Mensajes* sumidero = &grabados;
  FechasComoSeTeclean(dueno, sumidero);
  grabados.mensajes.clear();
  return grabados;
}
}  // namespace

TEST(UtileriasFormas, CampoRequerido) {
  MensajesGrabados mensajes;
  QWidget forma;
  auto* caja = new QLineEdit(&forma);
  caja->setObjectName(QStringLiteral("txtNombreCliente"));
  forma.show();
  caja->setText(QStringLiteral("   "));
  EXPECT_TRUE(ValidaCampoRequerido(mensajes, *caja));
  EXPECT_EQ(Fondo(*caja), kColorAviso);
  ASSERT_EQ(mensajes.mensajes.size(), 1u);
  EXPECT_EQ(mensajes.mensajes[0].texto, "El campo NombreCliente es requerido");
  EXPECT_EQ(mensajes.mensajes[0].titulo, "YOQFAC (Validando  el campo NombreCliente)");
  EXPECT_EQ(mensajes.mensajes[0].icono, Icono::Exclamacion);
  caja->setText(QStringLiteral("ACME"));
  EXPECT_FALSE(ValidaCampoRequerido(mensajes, *caja));
  EXPECT_EQ(Fondo(*caja), kColorValido);
  EXPECT_EQ(mensajes.mensajes.size(), 1u);
  // Any control with a text: an editable combo box.
  auto* combo = new QComboBox(&forma);
  combo->setObjectName(QStringLiteral("cmbSucursal"));
  EXPECT_TRUE(ValidaCampoRequerido(mensajes, *combo));
  EXPECT_EQ(mensajes.mensajes.back().texto, "El campo Sucursal es requerido");
}

TEST(UtileriasFormas, TextoConPatron) {
  QLineEdit caja;
  EXPECT_TRUE(ValidaTextoPatron(caja, QStringLiteral("^(OR[0-9]{6})$")));
  EXPECT_EQ(Fondo(caja), kColorValido);
  caja.setText(QStringLiteral("OR12"));
  EXPECT_FALSE(ValidaTextoPatron(caja, QStringLiteral("^(OR[0-9]{6})$")));
  EXPECT_EQ(Fondo(caja), kColorAviso);
  caja.setText(QStringLiteral("OR123456"));
  EXPECT_TRUE(ValidaTextoPatron(caja, QStringLiteral("^(OR[0-9]{6})$")));
  EXPECT_EQ(Fondo(caja), kColorValido);
}

TEST(UtileriasFormas, DeshabilitaPorPosicionDeTabulador) {
  QWidget forma;
  auto crea = [&](QWidget* w, int tab) {
    w->setParent(&forma);
    w->setProperty("TabIndex", tab);
    return w;
  };
  QWidget* t0 = crea(new QLineEdit, 0);
  QWidget* etiqueta0 = crea(new QLabel(QStringLiteral("Clave")), 0);
  auto* linea = new QFrame;
  linea->setFrameShape(QFrame::HLine);
  crea(linea, 1);
  QWidget* c1 = crea(new QCheckBox, 1);
  QWidget* t2 = crea(new QLineEdit, 2);
  QWidget* sinTab = new QLineEdit(&forma);
  DeshabilitaControles(forma, 0, 0);
  EXPECT_FALSE(t0->isEnabled());
  EXPECT_TRUE(etiqueta0->isEnabled());
  EXPECT_TRUE(c1->isEnabled());
  DeshabilitaControles(forma, 1, 30);
  EXPECT_FALSE(c1->isEnabled());
  EXPECT_FALSE(t2->isEnabled());
  EXPECT_TRUE(linea->isEnabled());
  EXPECT_TRUE(sinTab->isEnabled());
  // Nothing is enabled again.
  DeshabilitaControles(forma, 5, 9);
  EXPECT_FALSE(t0->isEnabled());
}

TEST(UtileriasFormas, BotonIzquierdo) {
  QWidget w;
  w.resize(100, 100);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_FALSE(BotonIzquierdoPresionado());
  QTest::mousePress(&w, Qt::RightButton);
  EXPECT_FALSE(BotonIzquierdoPresionado());
  QTest::mouseRelease(&w, Qt::RightButton);
  QTest::mousePress(&w, Qt::LeftButton);
  EXPECT_TRUE(BotonIzquierdoPresionado());
  QTest::mouseRelease(&w, Qt::LeftButton);
  EXPECT_FALSE(BotonIzquierdoPresionado());
}

TEST(UtileriasFormas, ReportaErrorInsercion) {
  MensajesGrabados mensajes;
  Sesion sesion;
  sesion.mensajes = &mensajes;
  ReportaErrorInsercion(sesion, QStringLiteral("  -2147217900 "), QStringLiteral("-2147217900"), QStringLiteral("x"));
  EXPECT_EQ(sesion.sErrorInsercion, "-2147217900");
  ASSERT_EQ(mensajes.mensajes.size(), 1u);
  EXPECT_EQ(mensajes.mensajes[0].titulo, "Insertando Partidas");
  EXPECT_EQ(mensajes.mensajes[0].texto,
            QStringLiteral("Hay más columnas INSERT que columnas VALUES, ó Cambie en su Sistema Operativo la "
                           "Configuración de Idioma Regional a México, e inténtelo nuevamente"));
  sesion.sErrorInsercion.clear();
  ReportaErrorInsercion(sesion, QStringLiteral("Validate del Splash"), QStringLiteral("3265"),
                        QStringLiteral("No existe la columna"));
  EXPECT_TRUE(sesion.sErrorInsercion.isEmpty());
  ASSERT_EQ(mensajes.mensajes.size(), 2u);
  EXPECT_EQ(mensajes.mensajes[1].texto, "Ha ocurrido un error, inténtelo nuevamente 3265: No existe la columna");
  EXPECT_EQ(mensajes.mensajes[1].titulo, "TRAMELOX");
}

TEST(UtileriasFormas, AbreArchivoAsociado) {
  const QString carpeta = CarpetaTemporal();
  const QString archivo = carpeta + QStringLiteral("/documento.xyz");
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // A stand-in for the desktop's opener that ends with a chosen exit code.
  auto abridor = [&](int codigo) {
    const QString ruta = carpeta + QStringLiteral("/abre%1.sh").arg(codigo);
    QFile s(ruta);
    EXPECT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(QStringLiteral("#!/bin/sh\nexit %1\n").arg(codigo).toUtf8());
    s.close();
    s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ruta;
  };
  struct Caso { const char* nombre; QString ruta; QString programa; int esperado; const char* texto; };
  const Caso casos[] = {
      {"abierto", archivo, abridor(0), -1, nullptr},
      {"sin programa asociado", archivo, abridor(4), 0, nullptr},
      {"archivo faltante", carpeta + QStringLiteral("/no.pdf"), abridor(0), 2, "Error: Archivo no encontrado."},
      {"carpeta faltante", carpeta + QStringLiteral("/no/no.pdf"), abridor(0), 3, "Error: Ruta no encontrada."},
      {"abridor ausente", archivo, carpeta + QStringLiteral("/no-existe"), 0, "Error: Insuficiente Memoria o Recursos."},
      {"direccion", QStringLiteral("https://example.invalid/"), abridor(0), -1, nullptr},
  };
  for (const auto& c : casos) {
    MensajesGrabados mensajes;
    EXPECT_EQ(AbreArchivoAsociado(mensajes, c.ruta, 1, c.programa), c.esperado) << c.nombre;
    if (c.texto) {
      ASSERT_EQ(mensajes.mensajes.size(), 1u) << c.nombre;
      EXPECT_EQ(mensajes.mensajes[0].texto, c.texto);
    } else {
      EXPECT_TRUE(mensajes.mensajes.empty()) << c.nombre;
    }
  }
}

// A date typed in part and then Tab: the date keeps what was typed and the next
// keys go to the next box, as Shift+Tab goes to the one before, from any section.
TEST(UtileriasFormas, TabSaleDeLaCajaDeFecha) {
  FechasDeLaPrueba();
  const struct {
    const char* nombre;
    const char* formato;
    const char* tecleo;
    Qt::Key tecla;
    QDate esperada;
  } casos[] = {
      {"dia y Tab", "dd/MM/yyyy", "15", Qt::Key_Tab, QDate(2026, 12, 15)},
      {"dia y mes y Tab", "dd/MM/yyyy", "1503", Qt::Key_Tab, QDate(2026, 3, 15)},
      {"año y Tab", "yyyy-MM-dd", "2025", Qt::Key_Tab, QDate(2025, 12, 29)},
      {"dia y Shift+Tab", "dd/MM/yyyy", "15", Qt::Key_Backtab, QDate(2026, 12, 15)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    QWidget forma;
    auto* antes = new QLineEdit(&forma);
    auto* fecha = new QDateEdit(QDate(2026, 12, 29), &forma);
    fecha->setDisplayFormat(QString::fromLatin1(c.formato));
    auto* despues = new QLineEdit(&forma);
    antes->move(0, 0);
    fecha->move(0, 40);
    despues->move(0, 80);
    ActivaVentana(forma);
    ASSERT_FALSE(HasFatalFailure());
    fecha->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(fecha, QString::fromLatin1(c.tecleo));
    QTest::keyClick(fecha, c.tecla, c.tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QLineEdit* siguiente = c.tecla == Qt::Key_Tab ? despues : antes;
    ASSERT_TRUE(siguiente->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0900"));
    EXPECT_EQ(siguiente->text(), QStringLiteral("0900"));
    EXPECT_EQ(fecha->date(), c.esperada);
  }
}

// A click in a date box selects the day, month or year clicked: the digits
// typed then replace it, as they would after Tab, instead of being dropped.
TEST(UtileriasFormas, ElClicEnUnaFechaSeleccionaSuParte) {
  FechasDeLaPrueba();
  QWidget forma;
  auto* fecha = new QDateEdit(QDate(2026, 12, 29), &forma);
  fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  fecha->resize(200, fecha->sizeHint().height());
  ActivaVentana(forma);
  ASSERT_FALSE(HasFatalFailure());
  QLineEdit* texto = fecha->findChild<QLineEdit*>();
  ASSERT_NE(texto, nullptr);
  const struct {
    const char* antes;  // the text left of the click
    const char* tecleo;
    QDate esperada;
  } clics[] = {{"2", "01", QDate(2026, 12, 1)}, {"01/1", "03", QDate(2026, 3, 1)}, {"01/03/20", "2025", QDate(2025, 3, 1)}};
  for (const auto& c : clics) {
    SCOPED_TRACE(c.antes);
    const int x = texto->fontMetrics().horizontalAdvance(QString::fromLatin1(c.antes)) + 3;
    QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(x, texto->height() / 2));
    QApplication::processEvents();
    QTest::keyClicks(fecha, QString::fromLatin1(c.tecleo));
    EXPECT_EQ(fecha->date(), c.esperada) << fecha->text().toStdString();
  }
}

// A whole date typed is that date, in a date box and in a date-time box that
// shows a date only, whether the click left the cursor in the day, the month,
// the year or past the text, with separators or without; the box shows what is
// typed while it is typed, and the date once Tab, Enter or a click ends it.
TEST(UtileriasFormas, UnaFechaEnteraTecleadaEsEsaFecha) {
  MensajesGrabados& mensajes = FechasDeLaPrueba();
  enum Fin { Tab, Enter, ClicFuera };
  const struct {
    bool conHora;  // a QDateTimeEdit
    const char* clic;
    const char* tecleo;
    Fin fin;
  } casos[] = {
      {false, "3", "05/03/2024", Tab},        {false, "30/1", "05/03/2024", Tab},
      {false, "30/12/20", "05/03/2024", Tab}, {false, nullptr, "05/03/2024", Tab},
      {false, "3", "05032024", Enter},        {false, nullptr, "5-3-24", ClicFuera},
      {true, "3", "05/03/2024", Tab},         {true, nullptr, "05.03.2024", Enter},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.conHora ? "fecha y hora, " : "fecha, ") + (c.clic ? c.clic : "tras el texto") + ", " +
                 c.tecleo);
    QWidget forma;
    auto* fecha = c.conHora ? new QDateTimeEdit(QDateTime(QDate(2026, 12, 30), QTime(9, 15)), &forma)
                            : new QDateEdit(QDate(2026, 12, 30), &forma);
    fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    fecha->resize(200, fecha->sizeHint().height());
    auto* despues = new QLineEdit(&forma);
    despues->move(0, 60);
    ActivaVentana(forma);
    ASSERT_FALSE(HasFatalFailure());
    ClicEnFecha(*fecha, c.clic);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(fecha->hasFocus());
    const QString tecleo = QString::fromLatin1(c.tecleo);
    QTest::keyClicks(fecha, tecleo.left(4));
    EXPECT_EQ(fecha->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)->text(), tecleo.left(4));
    QTest::keyClicks(fecha, tecleo.mid(4));
    if (c.fin == ClicFuera)
      QTest::mouseClick(despues, Qt::LeftButton);
    else
      QTest::keyClick(fecha, c.fin == Tab ? Qt::Key_Tab : Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(fecha->date(), QDate(2024, 3, 5));
    EXPECT_EQ(fecha->text(), QStringLiteral("05/03/2024"));
    if (c.fin != Enter) EXPECT_TRUE(despues->hasFocus());
    EXPECT_TRUE(mensajes.mensajes.empty()) << mensajes.mensajes.front().texto.toStdString();
  }
}

// What cannot be read as a date, typed or pasted, is refused in words; the box
// keeps the date it held and, when Tab or Enter ended the typing, the focus.
TEST(UtileriasFormas, UnaFechaQueNoSeLeeSeRechazaConUnaPalabra) {
  MensajesGrabados& mensajes = FechasDeLaPrueba();
  enum Entrada { Tecleada, TecleadaYClicFuera, Pegada };
  const struct {
    const char* texto;
    Entrada entrada;
    const char* aviso;
  } casos[] = {
      {"31/02/2024", Tecleada, "La fecha \"31/02/2024\" no se puede leer: febrero de 2024 no tiene día 31. "
                               "Escríbala como 05/03/2024; la caja conserva 30/12/2026."},
      {"32/01/2024", TecleadaYClicFuera, "La fecha \"32/01/2024\" no se puede leer: el día va de 1 a 31. "
                                         "Escríbala como 05/03/2024; la caja conserva 30/12/2026."},
      {"mañana", Pegada, "La fecha \"mañana\" no se puede leer: una fecha se escribe con números. "
                         "Escríbala como 05/03/2024; la caja conserva 30/12/2026."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    mensajes.mensajes.clear();
    QWidget forma;
    auto* fecha = new QDateEdit(QDate(2026, 12, 30), &forma);
    fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    fecha->resize(200, fecha->sizeHint().height());
    auto* despues = new QLineEdit(&forma);
    despues->move(0, 60);
    ActivaVentana(forma);
    ASSERT_FALSE(HasFatalFailure());
    ClicEnFecha(*fecha, "3");
    ASSERT_FALSE(HasFatalFailure());
    const QString texto = QString::fromUtf8(c.texto);
    if (c.entrada == Pegada) {
      QApplication::clipboard()->setText(texto);
      QTest::keyClick(fecha, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(fecha, texto);
      if (c.entrada == TecleadaYClicFuera)
        QTest::mouseClick(despues, Qt::LeftButton);
      else
        QTest::keyClick(fecha, Qt::Key_Tab);
    }
    QApplication::processEvents();
    ASSERT_EQ(mensajes.mensajes.size(), 1u);
    EXPECT_EQ(mensajes.mensajes[0].texto.toStdString(), c.aviso);
    EXPECT_EQ(mensajes.mensajes[0].icono, Icono::Exclamacion);
    EXPECT_EQ(fecha->date(), QDate(2026, 12, 30));
    EXPECT_EQ(fecha->text(), QStringLiteral("30/12/2026"));
    EXPECT_TRUE(fecha->hasFocus());
    // The form goes on: the date typed next is taken.
    QTest::keyClicks(fecha, QStringLiteral("05/03/2024"));
    QTest::keyClick(fecha, Qt::Key_Tab);
    EXPECT_EQ(fecha->date(), QDate(2024, 3, 5));
  }
}

// A box is named by the caption the form shows for it, whatever the layout puts
// it in; the first box of a form whose text no database stores is the one told,
// in its tab order, with its tab brought forward; the box inside a combo or a
// number box is told as that control, once.
TEST(UtileriasFormas, CampoNoGuardableSeNombraPorSuEtiqueta) {
  QWidget forma;
  auto* rejilla = new QGridLayout(&forma);
  auto caja = [&](const char* nombre) {
    auto* c = new QLineEdit(&forma);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
  };
  const struct {
    const char* etiqueta;  // the label at its left ("" none)
    const char* nombre;
    const char* campo;     // the caption the message takes
  } casos[] = {
      {"* Peso en KG.:", "txtPesoEnKg", "Peso en KG"},
      {"Plazo: (Dias)", "txtPlazo", "Plazo"},
      {"Frac. Aranc.", "txtFraccion", "Frac. Aranc."},
      {"&País:", "txtPais", "País"},
      {"", "txtSinEtiqueta", "SinEtiqueta"},
  };
  int fila = 0;
  for (const auto& c : casos) {
    if (*c.etiqueta) rejilla->addWidget(new QLabel(QString::fromUtf8(c.etiqueta)), fila, 0);
    rejilla->addWidget(caja(c.nombre), fila++, 1);
  }
  // A caption above its box; a buddy; an accessible name.
  rejilla->addWidget(new QLabel(QStringLiteral("Unidad")), fila, 2);
  rejilla->addWidget(caja("txtUnidad"), fila + 1, 2);
  auto* amigo = new QLabel(QStringLiteral("Correo Electrónico:"), &forma);
  amigo->setBuddy(caja("txtCorreo"));
  caja("txtNombre")->setAccessibleName(QStringLiteral("Nombre/Razón Social"));
  const std::pair<const char*, const char*> otros[] = {
      {"txtUnidad", "Unidad"}, {"txtCorreo", "Correo Electrónico"}, {"txtNombre", "Nombre/Razón Social"}};
  for (const auto& c : casos)
    EXPECT_EQ(EtiquetaDeCampo(*forma.findChild<QLineEdit*>(c.nombre)), QString::fromUtf8(c.campo)) << c.nombre;
  for (const auto& [nombre, campo] : otros)
    EXPECT_EQ(EtiquetaDeCampo(*forma.findChild<QLineEdit*>(nombre)), QString::fromUtf8(campo)) << nombre;

  // The refusal: the first box in tab order, coloured and focused, on its tab.
  QTabWidget pestanas;
  auto* uno = new QWidget;
  auto* dos = new QWidget;
  pestanas.addTab(uno, QStringLiteral("Uno"));
  pestanas.addTab(dos, QStringLiteral("Dos"));
  auto* l = new QFormLayout(dos);
  auto* combo = new QComboBox;
  combo->setEditable(true);
  auto* segunda = new QLineEdit;
  l->addRow(QStringLiteral("Moneda:"), combo);
  l->addRow(QStringLiteral("Fracción Arancelaria:"), segunda);
  auto* numero = new QSpinBox;
  l->addRow(QStringLiteral("Cantidad:"), numero);
  pestanas.show();
  MensajesGrabados mensajes;
  EXPECT_FALSE(AvisaCampoNoGuardable(mensajes, pestanas));
  segunda->setText(QStringLiteral("84") + QChar(0xFFFF));
  combo->setEditText(QStringLiteral("U") + QChar(0x1B) + QStringLiteral("SD"));
  EXPECT_TRUE(AvisaCampoNoGuardable(mensajes, pestanas));
  ASSERT_EQ(mensajes.mensajes.size(), 1u);
  EXPECT_EQ(mensajes.mensajes[0].texto, QString::fromUtf8("El campo Moneda contiene un carácter de control (código 27) que "
                                                          "no se puede guardar. Bórrelo y escriba el texto de nuevo."));
  EXPECT_EQ(mensajes.mensajes[0].titulo, QStringLiteral("TRAMELOX (Validando el campo Moneda)"));
  EXPECT_EQ(pestanas.currentWidget(), dos);
  EXPECT_EQ(Fondo(*combo), kColorAviso);
  EXPECT_TRUE(pestanas.focusWidget() == combo || combo->isAncestorOf(pestanas.focusWidget()));
  QString aviso;
  combo->setEditText(QStringLiteral("USD"));
  EXPECT_EQ(PrimerCampoNoGuardable(pestanas, &aviso), segunda);
  EXPECT_TRUE(aviso.startsWith(QString::fromUtf8("El campo Fracción Arancelaria contiene un carácter no válido (código 65535)")))
      << aviso.toStdString();
}
