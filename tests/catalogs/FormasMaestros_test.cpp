#include <algorithm>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

#include "common/RecorridoTab.h"
#include "platform/ui/EntradasPersona.h"
#include "catalogs/CatalogosPrueba.h"
#include "common/TecladoPrueba.h"
#include "catalogs/Maestros.h"
#include "catalogs/forms/CajasClaveSat.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "catalogs/forms/frmArticulos.h"
#include "catalogs/forms/frmCatalogoClaves33.h"
#include "catalogs/forms/frmClientes.h"
#include "catalogs/forms/frmGridArticulos.h"
#include "catalogs/forms/frmGridClientes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/EntradasPersona.h"
#include "shell/forms/UtileriasControles.h"

namespace {

struct SesionFormas : SesionMaestros {
  SesionFormas() { sesion.permisos[QStringLiteral("p_todo")] = 1; }
};

// The receptor boxes of a capture form, with a postal-code reaction that fills the
// colonia as the capture form's lookup would.
struct CapturaFalsa : QWidget {
  QComboBox* Combo(const char* nombre) {
    auto* c = new QComboBox(this);
    c->setEditable(true);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
  }
  QLineEdit* Caja(const char* nombre) {
    auto* l = new QLineEdit(this);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
  }
  CapturaFalsa() {
    for (const char* n : {"txtRFC", "txtNombreCliente", "txtColonia", "txtCiudad", "txtEstado", "txtDelegacion", "txtPais"}) Combo(n);
    for (const char* n : {"txtCodigoPostal", "txtDireccion", "txtPlazo", "txtCorreoElectronico", "txtNumCtaPag"}) Caja(n);
    connect(findChild<QLineEdit*>(QStringLiteral("txtCodigoPostal")), &QLineEdit::textChanged, this,
            [this] { findChild<QComboBox*>(QStringLiteral("txtColonia"))->setEditText(QStringLiteral("DEL CODIGO POSTAL")); });
  }
  QString Texto(const char* nombre) const {
    const QWidget* w = findChild<QWidget*>(QString::fromLatin1(nombre));
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    return qobject_cast<const QLineEdit*>(w)->text();
  }
};

// Types a text key by key (QTest::keyClicks takes ASCII only).
void Teclea(QWidget* caja, const QString& texto) {
  for (QChar c : texto) {
    if (c.unicode() < 128) {
      QTest::keyClick(caja, char(c.unicode()));
    } else {
      QTest::sendKeyEvent(QTest::Press, caja, Qt::Key_unknown, QString(c), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, caja, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

void Escribe(QLineEdit* caja, const QString& texto) {
  caja->clear();
  Teclea(caja, texto);
}

void Escribe(QComboBox* caja, const QString& texto) {
  caja->clearEditText();
  Teclea(caja->lineEdit(), texto);
}

void Elige(QComboBox* combo, const QString& prefijo) {
  const int i = combo->findText(prefijo, Qt::MatchStartsWith);
  ASSERT_GE(i, 0) << prefijo.toStdString();
  combo->setCurrentIndex(i);
  emit combo->activated(i);
}

}  // namespace

TEST(FormasMaestros, ClienteGuardadoSeEncuentraYElSelectorLoEntrega) {
  SesionFormas s;
  frmGridClientes lista(s.sesion);
  lista.show();
  lista.cmdAgregar->click();
  frmClientes* e = lista.Editor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->windowTitle(), QStringLiteral("Agregando un cliente"));
  Escribe(e->txtNombreCliente, QStringLiteral("comercializadora peña"));
  EXPECT_EQ(e->txtNombreCliente->text(), QStringLiteral("COMERCIALIZADORA PEÑA"));
  Escribe(e->txtRFC, QStringLiteral("cpe0101019a1"));
  Escribe(e->txtDireccion, QStringLiteral("av. juárez 10"));
  Escribe(e->txtColonia, QStringLiteral("centro"));
  Escribe(e->txtCiudad, QStringLiteral("guadalajara"));
  Escribe(e->txtEstado, QStringLiteral("jalisco"));
  e->tdbPlazo->setValue(30);
  Escribe(e->txtCorreoElectronico, QStringLiteral("pagos@pena.mx"));
  Escribe(e->txtNumCtaPag, QStringLiteral("1234"));
  Elige(e->txtMetodoPago, QStringLiteral("03 "));
  Elige(e->txtRegimenFiscalReceptor, QStringLiteral("601 "));

  // A required box left empty stops the save with its message.
  e->cmdAceptar->click();
  EXPECT_EQ(s.mensajes.Textos().value(0), QStringLiteral("El campo CodigoPostal es requerido"));
  Escribe(e->txtCodigoPostal, QStringLiteral("44100"));
  e->cmdAceptar->click();
  EXPECT_EQ(s.mensajes.Textos().size(), 1);
  EXPECT_FALSE(e->isVisible());
  s.bd.GuardaArtefacto(QStringLiteral("clientes.db"));

  const auto guardados = AlmacenMaestros(*s.con).Clientes();
  ASSERT_EQ(guardados.size(), 1u);
  EXPECT_EQ(guardados[0].rfc, QStringLiteral("CPE0101019A1"));
  EXPECT_EQ(guardados[0].metodoPago, QStringLiteral("03"));
  EXPECT_EQ(guardados[0].regimenFiscalReceptor, QStringLiteral("601"));

  // The list's search finds it by RFC as typed in small letters.
  lista.cmbBuscar->setCurrentIndex(1);
  Teclea(lista.Text1, QStringLiteral("cpe01"));
  EXPECT_EQ(lista.Text1->text(), QStringLiteral("CPE01"));
  ASSERT_EQ(lista.DataGrid1->model()->rowCount(), 1);
  EXPECT_EQ(lista.DataGrid1->model()->index(0, 2).data().toString(), QStringLiteral("COMERCIALIZADORA PEÑA"));
  // Each shown value fits its column: a column as laid out that is too narrow widens.
  for (int c = 0; c < lista.DataGrid1->model()->columnCount(); ++c)
    if (!lista.DataGrid1->isColumnHidden(c))
      EXPECT_GE(lista.DataGrid1->columnWidth(c),
                lista.DataGrid1->fontMetrics().horizontalAdvance(lista.DataGrid1->model()->index(0, c).data().toString()))
          << c;
  lista.Text1->setText(QStringLiteral("XAXX"));
  EXPECT_EQ(lista.DataGrid1->model()->rowCount(), 0);

  // The picker writes the receptor boxes, the postal code before the address.
  CapturaFalsa captura;
  frmGridClientes selector(s.sesion, 5, &captura);
  selector.show();
  EXPECT_FALSE(selector.cmdAgregar->isVisible());
  Teclea(selector.Text1, QStringLiteral("comer"));
  ASSERT_EQ(selector.DataGrid1->model()->rowCount(), 1);
  selector.Elige();
  EXPECT_FALSE(selector.isVisible());
  const std::pair<const char*, const char*> esperados[] = {
      {"txtRFC", "CPE0101019A1"}, {"txtNombreCliente", "COMERCIALIZADORA PEÑA"}, {"txtCodigoPostal", "44100"},
      {"txtDireccion", "AV. JUÁREZ 10"}, {"txtColonia", "CENTRO"}, {"txtCiudad", "GUADALAJARA"}, {"txtEstado", "JALISCO"},
      {"txtDelegacion", ""}, {"txtPais", "MEX"}, {"txtPlazo", "30"}, {"txtCorreoElectronico", "pagos@pena.mx"},
      {"txtNumCtaPag", "1234"}};
  for (const auto& [caja, valor] : esperados) EXPECT_EQ(captura.Texto(caja), QString::fromUtf8(valor)) << caja;
}

// Esc in the client editor: with something typed it asks first, and answered
// no the editor stays as it is; answered yes it closes.
TEST(FormasMaestros, EscEnElClienteConTextoPreguntaAntesDeSalir) {
  SesionFormas s;
  frmGridClientes lista(s.sesion);
  lista.show();
  lista.cmdAgregar->click();
  frmClientes* e = lista.Editor();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->isVisible());
  Escribe(e->txtNombreCliente, QStringLiteral("comercializadora"));
  s.mensajes.Responde({false});
  QTest::keyClick(e->txtNombreCliente, Qt::Key_Escape);
  ASSERT_EQ(s.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(s.mensajes.preguntas[0].texto, QStringLiteral("¿Está seguro de salir sin Guardar Cambios?"));
  EXPECT_TRUE(e->isVisible());
  EXPECT_EQ(e->txtNombreCliente->text(), QStringLiteral("COMERCIALIZADORA"));
  s.mensajes.Responde({true});
  QTest::keyClick(e->txtNombreCliente, Qt::Key_Escape);
  EXPECT_FALSE(e->isVisible());
}

// The nationality of a new client: "Nacional" asks a CURP only of a person's
// 13-character RFC, never of a company's 12-character one; a second click on
// the chosen option clears it, and the client is stored without nationality.
// "Salir" with something typed asks first, as Esc does.
TEST(FormasMaestros, NacionalidadPideCurpSoloAUnaPersonaYSePuedeQuitar) {
  struct Caso {
    const char* nombre;
    const char* rfc;
    int clicsNacional;    // clicks on "Nacional" in the frame "Nacionalidad"
    const char* curp;     // typed after the first "Aceptar", when refused
    const char* rechazo;  // the first "Aceptar"'s message, or none
    const char* nacionalidad;
  };
  const Caso casos[] = {
      {"EMPRESA NACIONAL", "CPE0101019A1", 1, "", nullptr, "Nacional"},
      {"PERSONA NACIONAL", "GOMA800101AB1", 1, "GOMA800101HJCMRN09", "El campo Curp es requerido", "Nacional"},
      {"SIN NACIONALIDAD", "GOMA800101AB2", 2, "", nullptr, ""},
  };
  SesionFormas s;
  frmGridClientes lista(s.sesion);
  lista.show();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    s.mensajes.mensajes.clear();
    lista.cmdAgregar->click();
    frmClientes* e = lista.Editor();
    ASSERT_NE(e, nullptr);
    Escribe(e->txtNombreCliente, QString::fromLatin1(c.nombre));
    Escribe(e->txtRFC, QString::fromLatin1(c.rfc));
    for (QLineEdit* caja : {e->txtDireccion, e->txtCiudad, e->txtEstado}) Escribe(caja, QStringLiteral("X"));
    Escribe(e->txtColonia, QStringLiteral("X"));
    Escribe(e->txtCodigoPostal, QStringLiteral("44100"));
    auto* nacional = e->findChild<QRadioButton*>(QStringLiteral("opttnacional"));
    ASSERT_NE(nacional, nullptr);
    for (int i = 0; i < c.clicsNacional; ++i) nacional->click();
    EXPECT_EQ(nacional->isChecked(), c.clicsNacional == 1);
    EXPECT_EQ(e->txtCurp->isEnabled(), c.clicsNacional == 1);
    e->cmdAceptar->click();
    if (c.rechazo) {
      EXPECT_EQ(s.mensajes.Textos().value(0), QString::fromLatin1(c.rechazo));
      ASSERT_TRUE(e->isVisible());
      Escribe(e->txtCurp, QString::fromLatin1(c.curp));
      e->cmdAceptar->click();
    }
    EXPECT_FALSE(e->isVisible()) << s.mensajes.Textos().join("|").toStdString();
  }
  s.bd.GuardaArtefacto(QStringLiteral("clientes-nacionalidad.db"));
  const auto guardados = AlmacenMaestros(*s.con).Clientes();
  ASSERT_EQ(guardados.size(), std::size(casos));
  for (const Caso& c : casos) {
    const auto g = std::find_if(guardados.begin(), guardados.end(), [&](const Cliente& x) { return x.rfc == QLatin1String(c.rfc); });
    ASSERT_NE(g, guardados.end()) << c.rfc;
    EXPECT_EQ(g->nacionalidad, QString::fromLatin1(c.nacionalidad)) << c.rfc;
    EXPECT_EQ(g->curp, QString::fromLatin1(c.curp)) << c.rfc;
  }

  // "Salir" with a name typed asks; answered no, the editor stays.
  lista.cmdAgregar->click();
  frmClientes* e = lista.Editor();
  ASSERT_NE(e, nullptr);
  Escribe(e->txtNombreCliente, QStringLiteral("comercializadora"));
  s.mensajes.preguntas.clear();
  s.mensajes.Responde({false, true});
  e->Command2->click();
  ASSERT_EQ(s.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(s.mensajes.preguntas[0].texto, QStringLiteral("¿Está seguro de salir sin Guardar Cambios?"));
  EXPECT_TRUE(e->isVisible());
  e->Command2->click();
  EXPECT_EQ(s.mensajes.preguntas.size(), 2u);
  EXPECT_FALSE(e->isVisible());
}

// The generic RFC frame is captioned; its options fill an empty RFC box or
// one holding the other generic RFC at once, and ask before replacing an RFC
// the user typed (answered no, the typed RFC and no option stay).
TEST(FormasMaestros, RFCGenericoPreguntaAntesDeReemplazarElTecleado) {
  SesionFormas s;
  frmGridClientes lista(s.sesion);
  lista.show();
  lista.cmdAgregar->click();
  frmClientes* e = lista.Editor();
  ASSERT_NE(e, nullptr);
  auto* marco = e->findChild<QGroupBox*>(QStringLiteral("fraGenerico"));
  ASSERT_NE(marco, nullptr);
  EXPECT_EQ(marco->title(), QStringLiteral("RFC Genérico"));
  struct Caso {
    const char* antes;
    bool extranjero;
    std::vector<bool> respuesta;  // the answer to the question, when one is asked
    const char* despues;
  };
  const Caso casos[] = {
      {"", false, {}, "XAXX010101000"},
      {"XAXX010101000", true, {}, "XEXX010101000"},
      {"AAA010101AAA", false, {false}, "AAA010101AAA"},
      {"AAA010101AAA", true, {true}, "XEXX010101000"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.antes);
    e->txtRFC->setText(QString::fromLatin1(c.antes));
    s.mensajes.preguntas.clear();
    s.mensajes.Responde(c.respuesta);
    QRadioButton* opcion = c.extranjero ? e->optExtranjero : e->optNacional;
    opcion->click();
    EXPECT_EQ(e->txtRFC->text(), QString::fromLatin1(c.despues));
    ASSERT_EQ(s.mensajes.preguntas.size(), c.respuesta.size());
    const QString rfcOpcion = QLatin1String(c.extranjero ? "XEXX010101000" : "XAXX010101000");
    if (!c.respuesta.empty())
      EXPECT_EQ(s.mensajes.preguntas[0].texto,
                QStringLiteral("¿Desea reemplazar el RFC %1 por el RFC genérico %2?").arg(QLatin1String(c.antes), rfcOpcion));
    EXPECT_EQ(opcion->isChecked(), e->txtRFC->text() != QLatin1String("AAA010101AAA"));
  }
}

// The client's payment form typed, key in any case or description, and never
// picked from the list: the box shows the catalog's item as the focus leaves it
// and the client keeps its key; a text that is no key is refused at the box.
TEST(FormasMaestros, FormaDePagoTecleadaSeGuardaConSuClave) {
  SesionFormas s;
  frmGridClientes lista(s.sesion);
  lista.show();
  const struct {
    const char* tecleado;
    const char* mostrado;
    const char* guardado;  // nullptr: refused at the box
  } casos[] = {{"03", "03 - Transferencia electrónica de fondos", "03"},
               {"efectivo", "01 - Efectivo", "01"},
               {"TARJETA", nullptr, nullptr}};  // the start of three descriptions: no key
  int guardados = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tecleado);
    s.mensajes.mensajes.clear();
    lista.cmdAgregar->click();
    frmClientes* e = lista.Editor();
    ASSERT_NE(e, nullptr);
    ASSERT_NO_FATAL_FAILURE(ActivaVentana(*e));
    Escribe(e->txtNombreCliente, QStringLiteral("cliente %1").arg(guardados));
    Escribe(e->txtRFC, QStringLiteral("CPE010101%1A1").arg(guardados));
    for (QLineEdit* caja : {e->txtDireccion, e->txtCiudad, e->txtEstado}) Escribe(caja, QStringLiteral("x"));
    Escribe(e->txtColonia, QStringLiteral("centro"));
    Escribe(e->txtCodigoPostal, QStringLiteral("44100"));
    Elige(e->txtRegimenFiscalReceptor, QStringLiteral("601 "));
    e->txtMetodoPago->setFocus();
    Escribe(e->txtMetodoPago, QString::fromUtf8(c.tecleado));
    e->txtNumCtaPag->setFocus(Qt::TabFocusReason);
    if (!c.guardado) {
      EXPECT_EQ(s.mensajes.Textos(), QStringList{TextoNoEsClaveDeLista(QString::fromUtf8(c.tecleado),
                                                                       QStringLiteral("Forma de Pago"))});
      EXPECT_EQ(e->txtMetodoPago->currentText(), QString::fromUtf8(c.tecleado));
      e->close();
      continue;
    }
    EXPECT_EQ(e->txtMetodoPago->currentText(), QString::fromUtf8(c.mostrado));
    e->cmdAceptar->click();
    EXPECT_TRUE(s.mensajes.Textos().isEmpty()) << s.mensajes.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(AlmacenMaestros(*s.con).Clientes().at(guardados++).metodoPago, QString::fromUtf8(c.guardado));
  }
}

TEST(FormasMaestros, ClienteModificadoConDescripcionGuardadaYPermisos) {
  SesionFormas s;
  Cliente c;
  c.contribuyente = QStringLiteral("OTRO CLIENTE");
  c.rfc = QStringLiteral("OCL010101AB1");
  c.direccion = c.colonia = c.ciudad = c.estado = QStringLiteral("X");
  c.cp = QStringLiteral("06600");
  c.pais = QStringLiteral("MEXICO");
  c.metodoPago = QStringLiteral("Efectivo");           // a description stored by an older version
  c.regimenFiscalReceptor = QStringLiteral("999");     // a key the catalog lacks
  AlmacenMaestros(*s.con).InsertaCliente(c);
  frmGridClientes lista(s.sesion);
  lista.show();
  lista.cmdModificar->click();
  frmClientes* e = lista.Editor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->txtMetodoPago->currentText(), QStringLiteral("01 - Efectivo"));
  EXPECT_EQ(e->txtRegimenFiscalReceptor->currentText(), QStringLiteral("999"));
  s.sesion.permisos.clear();
  e->cmdAceptar->click();
  EXPECT_EQ(s.mensajes.Textos().value(0), QStringLiteral("CAPTURISTA no tiene permisos para este modulo"));
  s.sesion.permisos[QStringLiteral("p_modificar_clientes")] = 1;
  e->cmdAceptar->click();
  const auto guardado = AlmacenMaestros(*s.con).Clientes().at(0);
  EXPECT_EQ(guardado.metodoPago, QStringLiteral("01"));
  EXPECT_EQ(guardado.regimenFiscalReceptor, QStringLiteral("999"));
}

// The client's country is one of the SAT's c_Pais, stored as its key, so that a
// foreign-trade document can carry it: chosen from the list, typed as older rows
// hold it, or refused with its box named. Older rows reopen with their entry.
TEST(FormasMaestros, PaisDelClienteEsDelCatalogo) {
  const struct {
    const char* caso;
    const char* guardado;  // an older row's PAIS ("": a new client)
    const char* tecleado;  // typed over the box ("": left as shown)
    const char* mostrado;  // what the editor shows first
    const char* clave;     // stored ("": refused)
  } casos[] = {
      {"nuevo, México por omisión", "", "", "MEX - México", "MEX"},
      {"nuevo en Houston, elegido de la lista", "", "USA - Estados Unidos (los)", "MEX - México", "USA"},
      {"nuevo, escrito a mano", "", "ESTADOS UNIDOS", "MEX - México", "USA"},
      {"fila antigua escrita a mano", "ESTADOS UNIDOS", "", "USA - Estados Unidos (los)", "USA"},
      {"fila antigua EUA", "EUA", "", "USA - Estados Unidos (los)", "USA"},
      {"fila antigua E.U.A.", "E.U.A.", "", "USA - Estados Unidos (los)", "USA"},
      {"fila antigua ESTADOS UNIDOS DE AMERICA", "ESTADOS UNIDOS DE AMERICA", "", "USA - Estados Unidos (los)", "USA"},
      {"fila antigua sin país del catálogo", "TEXAS", "", "TEXAS", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    SesionFormas s;
    if (*c.guardado) {
      Cliente cliente;
      cliente.contribuyente = QStringLiteral("GLOBAL TOYS INC");
      cliente.rfc = QStringLiteral("XEXX010101000");
      cliente.direccion = QStringLiteral("MAIN ST 1200");
      cliente.colonia = QStringLiteral("DOWNTOWN");
      cliente.ciudad = QStringLiteral("HOUSTON");
      cliente.estado = QStringLiteral("TX");
      cliente.cp = QStringLiteral("77001");
      cliente.pais = QString::fromUtf8(c.guardado);
      AlmacenMaestros(*s.con).InsertaCliente(cliente);
    }
    frmGridClientes lista(s.sesion);
    lista.show();
    (*c.guardado ? lista.cmdModificar : lista.cmdAgregar)->click();
    frmClientes* e = lista.Editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->txtPais->currentText(), QString::fromUtf8(c.mostrado));
    if (!*c.guardado) {
      const std::pair<QLineEdit*, const char*> cajas[] = {
          {e->txtNombreCliente, "GLOBAL TOYS INC"}, {e->txtRFC, "XEXX010101000"}, {e->txtDireccion, "MAIN ST 1200"},
          {e->txtCiudad, "HOUSTON"}, {e->txtEstado, "TX"}, {e->txtCodigoPostal, "77001"}};
      for (const auto& [caja, texto] : cajas) Escribe(caja, QString::fromUtf8(texto));
      Escribe(e->txtColonia, QStringLiteral("DOWNTOWN"));
    }
    if (*c.tecleado) {
      const int i = e->txtPais->findText(QString::fromUtf8(c.tecleado));
      if (i >= 0) e->txtPais->setCurrentIndex(i);
      else e->txtPais->setEditText(QString::fromUtf8(c.tecleado));
    }
    s.mensajes.mensajes.clear();
    e->cmdAceptar->click();
    if (!*c.clave) {
      EXPECT_EQ(s.mensajes.Textos(), QStringList{QStringLiteral("El País \"TEXAS\" no está en el catálogo de países del "
                                                               "SAT: elíjalo de la lista.")});
      EXPECT_TRUE(e->isVisible());
      EXPECT_EQ(AlmacenMaestros(*s.con).Clientes().at(0).pais, QStringLiteral("TEXAS"));
      continue;
    }
    EXPECT_TRUE(s.mensajes.Textos().isEmpty()) << s.mensajes.Textos().join("|").toStdString();
    ASSERT_EQ(AlmacenMaestros(*s.con).Clientes().size(), 1u);
    EXPECT_EQ(AlmacenMaestros(*s.con).Clientes().at(0).pais, QString::fromUtf8(c.clave));
  }
}

// Leaves a box as Tab does.
// Leaves a box as Tab does: a completer's list open over it closes first.
void Sale(QWidget* caja) {
  if (QWidget* lista = QApplication::activePopupWidget()) lista->hide();
  QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(caja, &e);
}

// A Mexican client's colonia is one of its postal code's c_Colonia rows: typed by
// its name it is kept as its key and reopens as its item; one of another code is
// told beside the box, not refused (no CFDI 4.0 receiver seals it); the list
// follows the postal code. Abroad the colonia is free text.
TEST(FormasMaestros, ColoniaDelClienteEsDeSuCodigoPostal) {
  SesionFormas s;
  const DefTabla* t = BuscaTabla(QStringLiteral("CAT_COLONIA"));
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(s.con->CreaTabla(*t));
  for (const auto& [clave, cp, nombre] : {std::tuple{"5803", "64103", "Periodistas"}, std::tuple{"5802", "64103", "Mejía Barrón"},
                                          std::tuple{"0001", "01000", "San Ángel"}})
    s.con->Inserta("CAT_COLONIA", {"CLAVECOLONIA", "CLAVECP", "DESCOLONIA"}, {clave, cp, QString::fromUtf8(nombre)});
  frmGridClientes lista(s.sesion);
  lista.show();
  lista.cmdAgregar->click();
  frmClientes* e = lista.Editor();
  ASSERT_NE(e, nullptr);
  const std::pair<QLineEdit*, const char*> cajas[] = {
      {e->txtNombreCliente, "COMERCIAL NORTE"}, {e->txtRFC, "CNO010101AB1"}, {e->txtDireccion, "PADRE MIER 200"},
      {e->txtCiudad, "MONTERREY"}, {e->txtEstado, "NUEVO LEON"}, {e->txtCodigoPostal, "64103"}};
  for (const auto& [caja, texto] : cajas) Escribe(caja, QString::fromUtf8(texto));
  auto items = [&e] {
    QStringList r;
    for (int i = 0; i < e->txtColonia->count(); ++i) r << e->txtColonia->itemText(i);
    return r;
  };
  EXPECT_EQ(items(), (QStringList{QStringLiteral("5802 - Mejía Barrón"), QStringLiteral("5803 - Periodistas")}));
  // Another code's colonia: told beside the box on leaving it, with no box to close.
  Escribe(e->txtColonia, QStringLiteral("san angel"));
  s.mensajes.mensajes.clear();
  Sale(e->txtColonia);
  EXPECT_TRUE(s.mensajes.Textos().isEmpty()) << s.mensajes.Textos().join("|").toStdString();
  EXPECT_FALSE(e->lblColonia->isHidden());
  EXPECT_EQ(e->lblColonia->text(),
            QStringLiteral("\"SAN ANGEL\" no es una colonia del código postal 64103 en el catálogo de colonias del SAT: "
                           "se guarda como está escrita (Comercio Exterior y Carta Porte piden una de las de la lista)."));
  EXPECT_EQ(e->txtColonia->currentText(), QStringLiteral("SAN ANGEL"));
  // Its name typed in capitals, without its accents: its item, kept as its key.
  Escribe(e->txtColonia, QStringLiteral("mejia barron"));
  s.mensajes.mensajes.clear();
  Sale(e->txtColonia);
  EXPECT_TRUE(s.mensajes.Textos().isEmpty()) << s.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(e->txtColonia->currentText(), QStringLiteral("5802 - Mejía Barrón"));
  EXPECT_TRUE(e->lblColonia->isHidden());
  e->cmdAceptar->click();
  EXPECT_FALSE(e->isVisible()) << s.mensajes.Textos().join("|").toStdString();
  ASSERT_EQ(AlmacenMaestros(*s.con).Clientes().size(), 1u);
  EXPECT_EQ(AlmacenMaestros(*s.con).Clientes().at(0).colonia, QStringLiteral("5802"));
  // Reopened, it shows its item; a code of another colonia list empties the chosen one.
  lista.ActualizaGridClientes();
  lista.cmdModificar->click();
  e = lista.Editor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->txtColonia->currentText(), QStringLiteral("5802 - Mejía Barrón"));
  e->txtCodigoPostal->setText(QStringLiteral("01000"));
  EXPECT_EQ(items(), QStringList{QStringLiteral("0001 - San Ángel")});
  EXPECT_EQ(e->txtColonia->currentText(), QString());
  // Abroad it is free text, kept as typed.
  e->txtPais->setCurrentIndex(e->txtPais->findText(QStringLiteral("USA - Estados Unidos (los)")));
  e->txtCodigoPostal->setText(QStringLiteral("77001"));
  e->txtRFC->setText(QStringLiteral("XEXX010101000"));
  Escribe(e->txtColonia, QStringLiteral("downtown"));
  EXPECT_TRUE(items().isEmpty());
  s.mensajes.mensajes.clear();
  e->cmdAceptar->click();
  EXPECT_FALSE(e->isVisible()) << s.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(AlmacenMaestros(*s.con).Clientes().at(0).colonia, QStringLiteral("DOWNTOWN"));
  s.bd.GuardaArtefacto(QStringLiteral("clientes-colonias.db"));
}

// The c_Colonia rows of the colonia tests: a code's own colonias and a name two
// settlements of one code share (33593 has "El Aguaje" as 5802 and 5803).
void CreaColonias(SesionFormas& s, std::initializer_list<std::tuple<const char*, const char*, const char*>> filas) {
  const DefTabla* t = BuscaTabla(QStringLiteral("CAT_COLONIA"));
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(s.con->CreaTabla(*t));
  for (const auto& [clave, cp, nombre] : filas)
    s.con->Inserta("CAT_COLONIA", {"CLAVECOLONIA", "CLAVECP", "DESCOLONIA"}, {clave, cp, QString::fromUtf8(nombre)});
}

// A client stored by an older version with a colonia typed by hand ("CENTRO",
// which 21000's catalog colonias do not include) is edited and saved whatever
// is done to its colonia: kept as it was (told beside the box), emptied, or
// corrected after its postal code, leaving the colonia box for the code first.
TEST(FormasMaestros, ClienteConColoniaDeTextoLibreSeModificaYSeGuarda) {
  SesionFormas s;
  ASSERT_NO_FATAL_FAILURE(CreaColonias(s, {{"0001", "21000", "Centro Cívico"}, {"0001", "20000", "Zona Centro"}}));
  const struct {
    const char* caso;
    std::function<void(frmClientes&)> cambia;  // after the e-mail typed anew
    const char* colonia;                       // stored
    const char* cp;
  } casos[] = {
      {"solo el correo", [](frmClientes&) {}, "CENTRO", "21000"},
      {"la colonia vaciada", [](frmClientes& e) { Escribe(e.txtColonia, QString()); Sale(e.txtColonia); }, "", "21000"},
      {"el código postal primero y luego la colonia",
       [](frmClientes& e) {
         e.txtColonia->setFocus();
         Sale(e.txtColonia);
         Escribe(e.txtCodigoPostal, QStringLiteral("20000"));
         Escribe(e.txtColonia, QStringLiteral("zona centro"));
         Sale(e.txtColonia);
         EXPECT_EQ(e.txtColonia->currentText(), QStringLiteral("0001 - Zona Centro"));
         EXPECT_TRUE(e.lblColonia->isHidden());
       },
       "0001", "20000"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    s.con->Ejecuta("DELETE FROM CLIENTES");
    s.con->Inserta("CLIENTES",
                   {"CONTRIBUYENTE", "RFC", "DIRECCION", "COLONIA", "CIUDAD", "DELEGACION", "CP", "ESTADO", "PAIS",
                    "PLAZO", "CORREO", "REGIMENFISCALRECEPTOR"},
                   {"FERRETERA DEL PACIFICO", "FPA010101AB1", "AV. REFORMA 100", "CENTRO", "MEXICALI", "MEXICALI",
                    "21000", "BAJA CALIFORNIA", "MEXICO", 0, "antes@ferretera.mx", "601"});
    frmGridClientes lista(s.sesion);
    lista.show();
    lista.cmdModificar->click();
    frmClientes* e = lista.Editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->txtColonia->currentText(), QStringLiteral("CENTRO"));
    EXPECT_FALSE(e->lblColonia->isHidden());
    EXPECT_TRUE(e->lblColonia->text().startsWith(QStringLiteral("\"CENTRO\" no es una colonia del código postal 21000")))
        << e->lblColonia->text().toStdString();
    Escribe(e->txtCorreoElectronico, QStringLiteral("pagos@ferretera.mx"));
    k.cambia(*e);
    s.mensajes.mensajes.clear();
    e->cmdAceptar->click();
    EXPECT_TRUE(s.mensajes.Textos().isEmpty()) << s.mensajes.Textos().join("|").toStdString();
    EXPECT_FALSE(e->isVisible());
    const auto guardados = AlmacenMaestros(*s.con).Clientes();
    ASSERT_EQ(guardados.size(), 1u);
    EXPECT_EQ(guardados[0].correo, QStringLiteral("pagos@ferretera.mx"));
    EXPECT_EQ(guardados[0].colonia, QString::fromUtf8(k.colonia));
    EXPECT_EQ(guardados[0].cp, QString::fromUtf8(k.cp));
  }
  s.bd.GuardaArtefacto(QStringLiteral("clientes-colonia-libre.db"));
}

// A name two colonias of the postal code share is completed to neither: leaving
// the box keeps it, names both beside it and opens the list of the two; the one
// chosen there is stored as its key.
TEST(FormasMaestros, ColoniaDeNombreCompartidoSeEligeEntreLasDelNombre) {
  SesionFormas s;
  ASSERT_NO_FATAL_FAILURE(
      CreaColonias(s, {{"5802", "33593", "El Aguaje"}, {"5803", "33593", "El Aguaje"}, {"5801", "33593", "Bajío de Enmedio"}}));
  frmGridClientes lista(s.sesion);
  lista.show();
  lista.cmdAgregar->click();
  frmClientes* e = lista.Editor();
  ASSERT_NE(e, nullptr);
  const std::pair<QLineEdit*, const char*> cajas[] = {
      {e->txtNombreCliente, "AGRICOLA DEL VALLE"}, {e->txtRFC, "AVA010101AB1"}, {e->txtDireccion, "CAMINO REAL 5"},
      {e->txtCiudad, "TEPIC"}, {e->txtEstado, "NAYARIT"}, {e->txtCodigoPostal, "33593"}};
  for (const auto& [caja, texto] : cajas) Escribe(caja, QString::fromUtf8(texto));
  Escribe(e->txtColonia, QStringLiteral("el aguaje"));
  Sale(e->txtColonia);
  EXPECT_EQ(e->txtColonia->currentText(), QStringLiteral("EL AGUAJE"));
  EXPECT_EQ(e->lblColonia->text(),
            QStringLiteral("\"EL AGUAJE\" es el nombre de 2 colonias del código postal 33593 en el catálogo de colonias "
                           "del SAT (5802 - El Aguaje, 5803 - El Aguaje): elija en la lista la que corresponda."));
  QCoreApplication::processEvents();
  QCompleter* completa = e->txtColonia->completer();
  ASSERT_TRUE(completa);
  EXPECT_TRUE(completa->popup()->isVisible());
  QStringList ofrecidas;
  for (int i = 0; i < completa->completionCount(); ++i) {
    completa->setCurrentRow(i);
    ofrecidas << completa->currentCompletion();
  }
  EXPECT_EQ(ofrecidas, (QStringList{QStringLiteral("5802 - El Aguaje"), QStringLiteral("5803 - El Aguaje")}));
  // Left again as it is, the name is not offered a second time.
  Sale(e->txtColonia);
  QCoreApplication::processEvents();
  EXPECT_FALSE(completa->popup()->isVisible());
  e->txtColonia->setCurrentIndex(e->txtColonia->findText(QStringLiteral("5803 - El Aguaje")));
  Sale(e->txtColonia);
  EXPECT_TRUE(e->lblColonia->isHidden());
  s.mensajes.mensajes.clear();
  e->cmdAceptar->click();
  EXPECT_FALSE(e->isVisible()) << s.mensajes.Textos().join("|").toStdString();
  ASSERT_EQ(AlmacenMaestros(*s.con).Clientes().size(), 1u);
  EXPECT_EQ(AlmacenMaestros(*s.con).Clientes().at(0).colonia, QStringLiteral("5803"));
}

TEST(FormasMaestros, ArticuloConImpuestosSeGuardaYSeReabreIgual) {
  SesionFormas s;
  frmGridArticulos lista(s.sesion);
  lista.show();
  lista.cmdAgregar->click();
  frmArticulos* e = lista.Editor();
  ASSERT_NE(e, nullptr);
  Escribe(e->txtArticulo, QStringLiteral("lap-14"));
  Teclea(e->txtDescripcion, QStringLiteral("laptop de 14 pulgadas"));
  e->tdbPrecio->setText(QStringLiteral("15999.90"));
  e->txtClaveProdServ->setText(QStringLiteral("  43211503 "));
  e->txtClaveUnidad->setText(QStringLiteral("H87"));
  e->tdbPorcentajeDscto->setValue(5);
  SeleccionaItemPorClaveODescripcion(*e->txtObjetoImp, QStringLiteral("02"));

  auto agrega = [&](const char* tipo, const char* impuesto, const char* factor, const char* tasa) {
    e->txtTipoImpuesto->setCurrentText(QString::fromLatin1(tipo));
    e->txtImpuesto->setEditText(QString::fromLatin1(impuesto));
    e->txtTipoFactor->setEditText(QString::fromLatin1(factor));
    if (tasa) {
      const int i = e->txtTasaOCuota->findText(QString::fromLatin1(tasa));
      ASSERT_GE(i, 0) << tasa;
      e->txtTasaOCuota->setCurrentIndex(i);
    }
    e->cmdAgregaImpuesto->click();
  };
  agrega("Traslado", "IVA", "Tasa", "0.160000");
  // Withholding: no "Exento"; the ISR rate is a range up to 0.35.
  e->txtTipoImpuesto->setCurrentText(QStringLiteral("Retencion"));
  EXPECT_EQ(e->txtTipoFactor->findText(QStringLiteral("Exento")), -1);
  e->txtImpuesto->setEditText(QStringLiteral("ISR"));
  e->txtTipoFactor->setEditText(QStringLiteral("Tasa"));
  e->txtTasaOCuota->setCurrentIndex(e->txtTasaOCuota->findText(QStringLiteral("Rango")));
  EXPECT_TRUE(e->tdbRangoTasaOCuota->isEnabled());
  EXPECT_EQ(e->lblRangoTasaOCuota->text(), QStringLiteral("0.000000 - 0.350000"));
  e->tdbRangoTasaOCuota->setValue(0.9);  // beyond the maximum: brought back to it
  EXPECT_DOUBLE_EQ(e->tdbRangoTasaOCuota->value(), 0.35);
  e->tdbRangoTasaOCuota->setValue(0.0125);
  e->cmdAgregaImpuesto->click();
  agrega("Traslado", "IEPS", "Exento", nullptr);
  EXPECT_EQ(e->MSFGImpuestosArticulo->rowCount(), 3);
  e->cmdAceptar->click();
  EXPECT_TRUE(s.mensajes.Textos().isEmpty()) << s.mensajes.Textos().join(QLatin1Char('|')).toStdString();
  s.bd.GuardaArtefacto(QStringLiteral("articulos.db"));

  const Articulo guardado = [&] {
    Articulo a = AlmacenMaestros(*s.con).Articulos().at(0);
    a.impuestos = AlmacenMaestros(*s.con).ImpuestosDe(a.id);
    return a;
  }();
  EXPECT_EQ(guardado.articulo, QStringLiteral("LAP-14"));
  EXPECT_EQ(guardado.clavePRODSERV, QStringLiteral("43211503"));
  EXPECT_EQ(guardado.objetoImp, QStringLiteral("02"));
  ASSERT_EQ(guardado.impuestos.size(), 3u);
  EXPECT_EQ(guardado.impuestos[1].tasaOCuota.Texto(6), QStringLiteral("0.012500"));
  EXPECT_EQ(guardado.impuestos[2].tasaOCuota.Texto(6), QStringLiteral("0.000000"));

  // Reopened from the list, the editor shows exactly what was stored.
  lista.CargaCompleta();
  EXPECT_EQ(lista.DataGrid1->model()->index(0, 3).data().toString(), QStringLiteral("$15,999.90"));
  lista.cmdModificar->click();
  frmArticulos* m = lista.Editor();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m, e);
  const QString imagen = CarpetaTemporal() + QStringLiteral("/frmArticulos.png");
  ASSERT_TRUE(m->grab().save(imagen));
  GuardaArtefacto(imagen, QStringLiteral("frmArticulos.png"));
  const Articulo visto = m->ArticuloCapturado();
  EXPECT_EQ(visto.id, guardado.id);
  EXPECT_EQ(visto.articulo, guardado.articulo);
  EXPECT_EQ(visto.descripcion, guardado.descripcion);
  EXPECT_EQ(visto.precio, guardado.precio);
  EXPECT_EQ(visto.pDescuento, guardado.pDescuento);
  EXPECT_EQ(visto.unidad, guardado.unidad);
  EXPECT_EQ(visto.clavePRODSERV, guardado.clavePRODSERV);
  EXPECT_EQ(visto.claveUnidad, guardado.claveUnidad);
  EXPECT_EQ(visto.objetoImp, guardado.objetoImp);
  ASSERT_EQ(visto.impuestos.size(), guardado.impuestos.size());
  for (size_t i = 0; i < visto.impuestos.size(); ++i) {
    EXPECT_EQ(visto.impuestos[i].partida, guardado.impuestos[i].partida);
    EXPECT_EQ(visto.impuestos[i].retencionOTraslado, guardado.impuestos[i].retencionOTraslado);
    EXPECT_EQ(visto.impuestos[i].impuesto, guardado.impuestos[i].impuesto);
    EXPECT_EQ(visto.impuestos[i].tipoFactor, guardado.impuestos[i].tipoFactor);
    EXPECT_EQ(visto.impuestos[i].tasaOCuota, guardado.impuestos[i].tasaOCuota);
  }
  // Saved again untouched: nothing changes.
  m->cmdAceptar->click();
  EXPECT_EQ(AlmacenMaestros(*s.con).ImpuestosDe(guardado.id).size(), 3u);
  m->close();
}

// A click into the article's numeric boxes and typing replace what they show:
// the price "0.00" of a new article, then the price typed before, and the
// discount percentage (a spin box); a plain click, and one with the tremble of
// a hand (the mouse moved a pixel while its button is down).
TEST(FormasMaestros, UnClicEnLasCajasNumericasDelArticuloYTeclearReemplaza) {
  SesionFormas s;
  frmGridArticulos lista(s.sesion);
  lista.show();
  lista.cmdAgregar->click();
  frmArticulos* e = lista.Editor();
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->tdbPrecio->text(), QStringLiteral("0.00"));
  const struct {
    QWidget* caja;
    const char* tecleado;
    std::function<QString()> queda;
  } casos[] = {
      {e->tdbPrecio, "15999.90", [e] { return e->tdbPrecio->text(); }},
      {e->tdbPrecio, "250", [e] { return e->tdbPrecio->text(); }},
      {e->tdbPorcentajeDscto, "5", [e] { return QString::number(e->tdbPorcentajeDscto->value()); }},
      {e->tdbPorcentajeDscto, "12", [e] { return QString::number(e->tdbPorcentajeDscto->value()); }},
  };
  for (const bool temblor : {false, true}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(c.caja->objectName().toStdString() + " " + c.tecleado + (temblor ? " temblor" : ""));
      if (temblor) ClicTemblorosoYEscribe(c.caja, QString::fromLatin1(c.tecleado));
      else ClicYEscribe(c.caja, QString::fromLatin1(c.tecleado));
      e->txtArticulo->setFocus();
      EXPECT_EQ(c.queda(), QString::fromLatin1(c.tecleado));
    }
  }
}

TEST(FormasMaestros, TasaGuardadaFueraDeLaListaSeConserva) {
  SesionFormas s;
  Articulo a;
  a.articulo = QStringLiteral("X1");
  a.impuestos = {{0, QStringLiteral("Traslado"), QStringLiteral("IVA"), QStringLiteral("Tasa"), Decimal::De("0.123456")}};
  ASSERT_EQ(GuardaArticulo(s.sesion, ModoEdicion::Agregar, a), ResultadoArticulo::Guardado);
  frmArticulos e(s.sesion, 2, a.id);
  e.MSFGImpuestosArticulo->setCurrentCell(0, 0);
  e.cmdModificaImpuesto->click();
  EXPECT_EQ(e.txtTasaOCuota->currentText(), QStringLiteral("0.123456"));
  e.cmdAgregaImpuesto->click();
  EXPECT_EQ(e.MSFGImpuestosArticulo->item(0, 3)->text(), QStringLiteral("0.123456"));
  EXPECT_EQ(e.MSFGImpuestosArticulo->rowCount(), 1);
}

TEST(FormasMaestros, BusquedaDeClavesYRellenosDeCombos) {
  SesionFormas s;
  QWidget origen;
  auto* caja = new QLineEdit(&origen);
  caja->setObjectName(QStringLiteral("txtClaveUnidad"));
  caja->setText(QStringLiteral("previa"));
  {
    frmCatalogoClaves33 d(s.sesion, QStringLiteral("claveunidad"), &origen);
    d.cmbBuscarPor->setEditText(QStringLiteral("Buscar por Clave"));
    d.Text1->setText(QStringLiteral("H8"));
    ASSERT_GT(d.DataGrid1->model()->rowCount(), 0);
    for (int r = 0; r < d.DataGrid1->model()->rowCount(); ++r)
      EXPECT_TRUE(d.DataGrid1->model()->index(r, 0).data().toString().startsWith(QStringLiteral("H8")));
    d.Text1->setText(QStringLiteral("ZZZZ"));
    d.cmdAceptar_Click();
    EXPECT_EQ(caja->text(), QStringLiteral("previa"));
  }
  {
    frmCatalogoClaves33 d(s.sesion, QStringLiteral("ClaveUnidad"), &origen);
    d.Text1->setText(QStringLiteral("Pieza"));  // names that begin with it, in name order
    ASSERT_GT(d.DataGrid1->model()->rowCount(), 0);
    EXPECT_EQ(d.DataGrid1->model()->index(0, 1).data().toString(), QStringLiteral("Pieza"));
    d.cmdAceptar_Click();
    EXPECT_EQ(caja->text(), QStringLiteral("H87"));
  }
  {
    caja->setObjectName(QStringLiteral("txtClaveProdServ"));
    frmCatalogoClaves33 d(s.sesion, QStringLiteral("ClaveProdServ"), &origen);
    d.Text1->setText(QStringLiteral("escritorio"));  // anywhere in the description
    EXPECT_EQ(d.DataGrid1->model()->rowCount(), 2);
    d.Text1->setText(QStringLiteral("100%"));
    EXPECT_EQ(d.DataGrid1->model()->rowCount(), 0);
  }

  QComboBox moneda, pais, residencia;
  QSignalSpy elecciones(&moneda, &QComboBox::currentIndexChanged);
  LlenaComboMonedaFactura(s.sesion, moneda);
  EXPECT_EQ(moneda.currentText(), QStringLiteral("MXN - Peso Mexicano"));
  EXPECT_EQ(elecciones.count(), 1);
  LlenaCombosPaisFactura(s.sesion, residencia, pais);
  EXPECT_EQ(pais.currentText(), QStringLiteral("MEX - México"));
  EXPECT_EQ(residencia.currentText(), QStringLiteral("MEX - México"));
  QComboBox formas;
  LlenaComboFormaPagoP(s.sesion, formas);
  EXPECT_EQ(formas.currentIndex(), -1);
  EXPECT_EQ(formas.findText(QStringLiteral("99 - Por definir")), -1);

  QComboBox uso, regimen;
  uso.setEditable(true);
  regimen.setEditable(true);
  s.sesion.sClaveRegimenReceptor = QStringLiteral("616");
  s.sesion.sClaveUsoCFDI = QStringLiteral("G01");
  FiltraUsoCFDIPorRegimen(s.sesion, uso, regimen, QStringLiteral("616"));
  QStringList items;
  for (int i = 0; i < uso.count(); ++i) items << uso.itemText(i);
  EXPECT_EQ(items, (QStringList{QStringLiteral("CP01 - Pagos"), QStringLiteral("G02 - Devoluciones, descuentos o bonificaciones."),
                                QStringLiteral("S01 - Sin efectos fiscales.")}));
  // The use chosen before stays shown, even when the regime does not allow it.
  EXPECT_EQ(uso.currentText(), QStringLiteral("G01 - Adquisición de mercancías."));
  EXPECT_EQ(regimen.currentText(), QStringLiteral("616 - Sin obligaciones fiscales"));
}

// A character no database stores, pasted into the client's country (a key the
// editor looks up in c_Pais) or into its name, then "Aceptar": the editor stays
// open with what was pasted, one box names the field, nothing is saved.
TEST(FormasMaestros, CaracterPegadoQueNoSeGuardaSeNombraYElEditorSigue) {
  SesionFormas s;
  frmGridClientes lista(s.sesion);
  lista.show();
  const struct {
    const char* campo;
    std::function<QWidget*(frmClientes&)> caja;
    const char* antes;
  } cajas[] = {
      {"País", [](frmClientes& e) { return e.txtPais; }, "MEX"},
      {"Nombre/Razón Social", [](frmClientes& e) { return e.txtNombreCliente; }, "COMERCIAL"},
  };
  for (const auto& caja : cajas)
    for (const CaracterNoGuardable& c : CaracteresNoGuardables()) {
      SCOPED_TRACE(std::string(caja.campo) + " " + c.nombre);
      s.mensajes.mensajes.clear();
      lista.cmdAgregar->click();
      frmClientes* e = lista.Editor();
      ASSERT_NE(e, nullptr);
      Escribe(e->txtNombreCliente, QStringLiteral("comercializadora"));
      Escribe(e->txtRFC, QStringLiteral("cpe0101019a1"));
      for (QLineEdit* l : {e->txtDireccion, e->txtCiudad, e->txtEstado}) Escribe(l, QStringLiteral("X"));
      e->txtColonia->setEditText(QStringLiteral("X"));
      Escribe(e->txtCodigoPostal, QStringLiteral("44100"));
      const QString pegado = QString::fromUtf8(caja.antes) + QChar(c.codigo);
      QWidget* w = caja.caja(*e);
      ASSERT_NO_FATAL_FAILURE(Pega(w, pegado));
      EXPECT_EQ(TextoDeControl(*w), pegado);
      QTest::mouseClick(e->cmdAceptar, Qt::LeftButton);
      EXPECT_TRUE(e->isVisible());
      EXPECT_EQ(s.mensajes.Textos(), QStringList{AvisoDeCaracter(QString::fromUtf8(caja.campo), c)});
      EXPECT_EQ(TextoDeControl(*w), pegado);
      EXPECT_TRUE(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
      EXPECT_TRUE(AlmacenMaestros(*s.con).Clientes().empty());
      e->reject();  // "Salir" asked, answered yes
      EXPECT_FALSE(e->isVisible());
    }
}

// The same through the article editor's catalog keys, then "Aceptar".
TEST(FormasMaestros, CaracterPegadoEnUnaClaveDelArticuloSeNombra) {
  SesionFormas s;
  frmGridArticulos lista(s.sesion);
  lista.show();
  const std::pair<const char*, QLineEdit* frmArticulos::*> cajas[] = {
      {"ClaveProdServ", &frmArticulos::txtClaveProdServ}, {"ClaveUnidad", &frmArticulos::txtClaveUnidad}};
  for (const auto& [campo, caja] : cajas)
    for (const CaracterNoGuardable& c : CaracteresNoGuardables()) {
      SCOPED_TRACE(std::string(campo) + " " + c.nombre);
      s.mensajes.mensajes.clear();
      lista.cmdAgregar->click();
      frmArticulos* e = lista.Editor();
      ASSERT_NE(e, nullptr);
      Escribe(e->txtArticulo, QStringLiteral("lap-14"));
      Teclea(e->txtDescripcion, QStringLiteral("laptop"));
      e->txtClaveProdServ->setText(QStringLiteral("43211503"));
      e->txtClaveUnidad->setText(QStringLiteral("H87"));
      SeleccionaItemPorClaveODescripcion(*e->txtObjetoImp, QStringLiteral("01"));
      const QString pegado = (e->*caja)->text() + QChar(c.codigo);
      ASSERT_NO_FATAL_FAILURE(Pega(e->*caja, pegado));
      QTest::mouseClick(e->cmdAceptar, Qt::LeftButton);
      EXPECT_TRUE(e->isVisible());
      EXPECT_EQ(s.mensajes.Textos(), QStringList{AvisoDeCaracter(QString::fromLatin1(campo), c)});
      EXPECT_EQ((e->*caja)->text(), pegado);
      EXPECT_EQ(s.con->Escalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULOS")).toInt(), 0);
      e->close();
      EXPECT_FALSE(e->isVisible());
    }
}

// An article's SAT keys written in any case, whole as the list writes them or by
// their description, are stored as the catalog writes its key, also when
// "Aceptar" is pressed without leaving the box; a text that is no key is refused
// and nothing is stored.
TEST(FormasMaestros, ClavesDelArticuloSeGuardanComoLasDelCatalogo) {
  SesionFormas s;
  frmGridArticulos lista(s.sesion);
  lista.show();
  const struct {
    const char* nombre;
    const char* prodServ;
    const char* unidad;
    const char* guardadaProdServ;  // nullptr: refused
    const char* guardadaUnidad;
  } casos[] = {
      {"minúsculas", "43211503", "h87", "43211503", "H87"},
      {"item de la lista", "43211503 - Computadores portátiles", "e48 - unidad de servicio", "43211503", "E48"},
      {"descripción", "43211503", "pieza", "43211503", "H87"},
      {"no es clave", "43211503", "h8", nullptr, nullptr},
  };
  int guardados = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    s.mensajes.mensajes.clear();
    lista.cmdAgregar->click();
    frmArticulos* e = lista.Editor();
    ASSERT_NE(e, nullptr);
    Escribe(e->txtArticulo, QStringLiteral("art-%1").arg(guardados));
    Teclea(e->txtDescripcion, QStringLiteral("laptop"));
    e->txtClaveProdServ->setText(QString::fromUtf8(c.prodServ));
    e->txtClaveUnidad->setText(QString::fromUtf8(c.unidad));
    SeleccionaItemPorClaveODescripcion(*e->txtObjetoImp, QStringLiteral("01"));
    QTest::mouseClick(e->cmdAceptar, Qt::LeftButton);
    if (!c.guardadaUnidad) {
      EXPECT_EQ(s.mensajes.Textos(), QStringList{QStringLiteral("La Clave Unidad no es válida.")});
      EXPECT_EQ(e->txtClaveUnidad->text(), QString::fromUtf8(c.unidad));
      e->close();
      continue;
    }
    EXPECT_TRUE(s.mensajes.Textos().isEmpty()) << s.mensajes.Textos().join(QLatin1Char('|')).toStdString();
    const Articulo a = AlmacenMaestros(*s.con).Articulos().at(guardados++);
    EXPECT_EQ(a.clavePRODSERV, QString::fromUtf8(c.guardadaProdServ));
    EXPECT_EQ(a.claveUnidad, QString::fromUtf8(c.guardadaUnidad));
  }
  EXPECT_EQ(s.con->Escalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULOS")).toInt(), guardados);
}

// Tab follows the screen in the client and article editors.
TEST(FormasMaestros, TabSigueLaPantalla) {
  EntradasPersona::FechasComoSeTeclean();  // as the program runs
  SesionFormas s;
  frmGridClientes clientes(s.sesion);
  clientes.show();
  clientes.cmdAgregar->click();
  frmGridArticulos articulos(s.sesion);
  articulos.show();
  articulos.cmdAgregar->click();
  const std::pair<QWidget*, QStringList> casos[] = {
      {clientes.Editor(),
       {"txtNombreCliente", "txtRFC", "txtDireccion", "txtColonia", "txtCodigoPostal", "txtPais", "txtCorreoElectronico",
        "txtRegimenFiscalReceptor", "cmdAceptar"}},
      {articulos.Editor(),
       {"txtArticulo", "cmbUnidad", "txtClaveProdServ", "txtClaveUnidad", "txtDescripcion", "tdbPrecio", "txtObjetoImp",
        "tdbPorcentajeDscto", "txtTipoImpuesto", "txtImpuesto", "txtTipoFactor", "txtTasaOCuota", "cmdAgregaImpuesto",
        "cmdAceptar"}},
  };
  for (const auto& [editor, esperados] : casos) {
    ASSERT_NE(editor, nullptr);
    SCOPED_TRACE(editor->objectName().toStdString());
    RevisaQueSigueLaPantalla(*editor, RecorridoTab(*editor), esperados, {"cmdAceptar"});
  }
}

// Enter in a box of the client or article editor presses its "Aceptar" (which
// names the first box missing); a push button holding the focus takes Enter
// itself; a box of several lines keeps Enter for its text.
TEST(FormasMaestros, EnterAceptaElEditor) {
  SesionFormas s;
  frmGridClientes clientes(s.sesion);
  clientes.show();
  clientes.cmdAgregar->click();
  frmGridArticulos articulos(s.sesion);
  articulos.show();
  articulos.cmdAgregar->click();
  struct Caso {
    QWidget* editor;
    const char* caja;   // where Enter is pressed
    const char* boton;  // what it presses
  };
  const Caso casos[] = {
      {clientes.Editor(), "txtNombreCliente", "cmdAceptar"},
      {clientes.Editor(), "txtCorreoElectronico", "cmdAceptar"},
      {articulos.Editor(), "txtArticulo", "cmdAceptar"},
      {articulos.Editor(), "cmdAgregaImpuesto", "cmdAgregaImpuesto"},
      {articulos.Editor(), "txtDescripcion", nullptr},
  };
  for (const Caso& c : casos) {
    ASSERT_NE(c.editor, nullptr);
    SCOPED_TRACE(c.caja);
    std::map<QString, int> pulsados;
    std::vector<QMetaObject::Connection> conexiones;
    for (QPushButton* b : c.editor->findChildren<QPushButton*>())
      conexiones.push_back(QObject::connect(b, &QPushButton::clicked, [&pulsados, b] { ++pulsados[b->objectName()]; }));
    ASSERT_NO_FATAL_FAILURE(ActivaVentana(*c.editor));
    auto* caja = c.editor->findChild<QWidget*>(QString::fromLatin1(c.caja));
    ASSERT_NE(caja, nullptr);
    caja->setFocus();
    s.mensajes.mensajes.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    for (const auto& con : conexiones) QObject::disconnect(con);
    if (c.boton) {
      EXPECT_EQ(pulsados, (std::map<QString, int>{{QString::fromLatin1(c.boton), 1}}));
    } else {
      EXPECT_TRUE(pulsados.empty());
    }
    EXPECT_TRUE(c.editor->isVisible());
  }
  // The client's "Aceptar" pressed by Enter said what is missing.
  frmClientes* e = clientes.Editor();
  e->txtNombreCliente->setFocus();
  s.mensajes.mensajes.clear();
  QTest::keyClick(e->txtNombreCliente, Qt::Key_Return);
  EXPECT_FALSE(s.mensajes.mensajes.empty());
}

// What a person pastes into the client editor is stored as the boxes show it:
// a tab or line break as one blank, a direction mark or zero-width character
// taken out with a word naming the box, an RFC in capitals without the blanks
// around it and never cut; a country name two countries share is told with both.
TEST(FormasMaestros, LoPegadoEnElClienteSeGuardaComoSeVe) {
  SesionFormas s;
  TextoVisibleEnCajas();
  QObject dueno;
  EntradasPersona::AvisosEn(dueno, s.sesion.mensajes);
  frmGridClientes lista(s.sesion);
  lista.show();
  lista.cmdAgregar->click();
  frmClientes* e = lista.Editor();
  ASSERT_NE(e, nullptr);
  const struct {
    QLineEdit* caja;
    QString pegado, mostrado;
    const char* aviso;  // the word, when characters were taken out
  } pegados[] = {
      {e->txtNombreCliente, QStringLiteral("CLIENTE\tCON TAB"), QStringLiteral("CLIENTE CON TAB"), nullptr},
      {e->txtRFC, QStringLiteral("  mci7306249y1 "), QStringLiteral("MCI7306249Y1"), nullptr},
      {e->txtDireccion, QStringLiteral("AV. JUÁREZ \u200F100"), QStringLiteral("AV. JUÁREZ 100"),
       "Del texto del campo Dirección se quitaron caracteres que no se ven (U+200F): el campo guarda el texto tal como lo "
       "muestra."},
      {e->txtCiudad, QStringLiteral("\uFEFFCUAUTITLÁN\r\nIZCALLI\u200B"), QStringLiteral("CUAUTITLÁN IZCALLI"),
       "Del texto del campo Ciudad se quitaron caracteres que no se ven (U+FEFF, U+200B): el campo guarda el texto tal "
       "como lo muestra."},
      {e->txtEstado, QStringLiteral("MÉXICO\n"), QStringLiteral("MÉXICO "), nullptr},
      {e->txtCodigoPostal, QStringLiteral("54700"), QStringLiteral("54700"), nullptr},
  };
  for (const auto& p : pegados) {
    SCOPED_TRACE(p.caja->objectName().toStdString());
    s.mensajes.mensajes.clear();
    ASSERT_NO_FATAL_FAILURE(Pega(p.caja, p.pegado));
    QApplication::processEvents();  // the word comes once the paste is over
    EXPECT_EQ(p.caja->text(), p.mostrado);
    EXPECT_EQ(s.mensajes.Textos(), p.aviso ? QStringList{QString::fromUtf8(p.aviso)} : QStringList{});
    // The typing goes on where the paste ended.
    EXPECT_EQ(p.caja->cursorPosition(), p.mostrado.size());
  }
  e->txtColonia->setEditText(QStringLiteral("CENTRO"));
  Elige(e->txtRegimenFiscalReceptor, QStringLiteral("603 "));

  // "Corea" names two countries of c_Pais: both are named and nothing is saved.
  e->txtPais->setEditText(QStringLiteral("Corea"));
  s.mensajes.mensajes.clear();
  QTest::mouseClick(e->cmdAceptar, Qt::LeftButton);
  EXPECT_EQ(s.mensajes.Textos(),
            QStringList{QStringLiteral("El País \"Corea\" nombra a dos países del catálogo del SAT: KOR - Corea (la República "
                                       "de) y PRK - Corea (la República Democrática Popular de). Elija de la lista el que "
                                       "corresponda.")});
  EXPECT_TRUE(AlmacenMaestros(*s.con).Clientes().empty());

  e->txtPais->setCurrentIndex(e->txtPais->findText(QStringLiteral("MEX"), Qt::MatchStartsWith));
  s.mensajes.mensajes.clear();
  QTest::mouseClick(e->cmdAceptar, Qt::LeftButton);
  ASSERT_TRUE(s.mensajes.Textos().isEmpty()) << s.mensajes.Textos().join("|").toStdString();
  s.bd.GuardaArtefacto(QStringLiteral("clientes-pegados.db"));
  const auto guardados = AlmacenMaestros(*s.con).Clientes();
  ASSERT_EQ(guardados.size(), 1u);
  EXPECT_EQ(guardados[0].contribuyente, QStringLiteral("CLIENTE CON TAB"));
  EXPECT_EQ(guardados[0].rfc, QStringLiteral("MCI7306249Y1"));
  EXPECT_EQ(guardados[0].direccion, QStringLiteral("AV. JUÁREZ 100"));
  EXPECT_EQ(guardados[0].ciudad, QStringLiteral("CUAUTITLÁN IZCALLI"));
}

// The article's price typed with a comma: one that groups thousands ("1,234.50")
// is the price; any other ("1,5") stays in the box as typed and is refused at
// "Aceptar" with a word, never saved as 15.
TEST(FormasMaestros, PrecioDelArticuloConComa) {
  const struct {
    const char* tecleado;
    const char* guardado;  // null: refused
  } casos[] = {{"1,234.50", "1234.50"}, {"1,5", nullptr}, {"1500", "1500"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tecleado);
    SesionFormas s;
    frmGridArticulos lista(s.sesion);
    lista.show();
    lista.cmdAgregar->click();
    frmArticulos* e = lista.Editor();
    ASSERT_NE(e, nullptr);
    Escribe(e->txtArticulo, QStringLiteral("lap-14"));
    Teclea(e->txtDescripcion, QStringLiteral("laptop de 14 pulgadas"));
    e->txtClaveProdServ->setText(QStringLiteral("43211503"));
    e->txtClaveUnidad->setText(QStringLiteral("H87"));
    SeleccionaItemPorClaveODescripcion(*e->txtObjetoImp, QStringLiteral("01"));
    ClicYEscribe(e->tdbPrecio, QString::fromLatin1(c.tecleado));
    EXPECT_EQ(e->tdbPrecio->text(), QString::fromLatin1(c.tecleado));  // no key dropped
    s.mensajes.mensajes.clear();
    QTest::mouseClick(e->cmdAceptar, Qt::LeftButton);
    if (!c.guardado) {
      EXPECT_EQ(s.mensajes.Textos(),
                QStringList{QStringLiteral("El valor \"1,5\" del campo Precio no es un número: use el punto para los "
                                           "decimales (1.5); la coma solo separa los miles en grupos de tres cifras "
                                           "(1,234.50). Corríjalo; la caja conserva lo escrito.")});
      EXPECT_TRUE(e->isVisible());
      EXPECT_TRUE(AlmacenMaestros(*s.con).Articulos().empty());
      continue;
    }
    EXPECT_TRUE(s.mensajes.Textos().isEmpty()) << s.mensajes.Textos().join("|").toStdString();
    ASSERT_EQ(AlmacenMaestros(*s.con).Articulos().size(), 1u);
    EXPECT_EQ(AlmacenMaestros(*s.con).Articulos().at(0).precio, Decimal::De(QString::fromLatin1(c.guardado)));
  }
}
