// The location, goods and transport-figure sub-forms of the Carta Porte
// capture with their address block, offscreen.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include "capture/CapturaCartaPorte.h"
#include "capture/CartaPortePrueba.h"
#include "common/RecorridoTab.h"
#include "platform/ui/EntradasPersona.h"
#include "common/TecladoPrueba.h"
#include "capture/cartaporte/forms/AbreSubformasCP.h"
#include "capture/cartaporte/forms/ControlesSubformaCP.h"
#include "capture/cartaporte/forms/DomicilioCP.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteFiguraTransporte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteMercancia.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteUbicacion.h"
#include "capture/cartaporte/forms/frmSeleccionCatalogoCP.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "shell/forms/CajaHora.h"
#include "shell/forms/CamposNoGuardables.h"

namespace {

using CapturaCartaPorte::ListaCP;
using Hija = frmComplementoCartaPorteMercancia::Hija;
using SubformaCP::Marcado;

// The owner under which rows are stored. Filas binds it to QUIEN and the tests pass it when they
// insert rows by hand, so both sides must use this same constant: a row put in under another owner
// would not be counted.
const QString kA = QStringLiteral("CAPTURA_A");
// Built with fromUtf8 because of its accented letter. It is the text of the affirmative choice,
// compared with combo texts and also written straight into a sub-form's TransporteInternacional.
const QString kSi = QString::fromUtf8("Sí");

// A picker that accepts the row whose key is `clave` (the first row of an
// empty search when the key is empty); it records the parameters it was given.
struct Eleccion {
  // Tests change this between clicks. The lambdas that call the Eleccion hold it by reference, so
  // the next picker opened already looks for the new key.
  QString clave;
  // Overwritten each time a picker opens, so it describes the last one. The order is transport
  // type, country, state, postal code, and the expected lists in the tests follow that order.
  QStringList parametros;
  // Takes the place of showing the picker to a person: it loads the form, selects a row and ends
  // it through cmdAceptar_Click or reject, so the code that opened it goes on as after a real
  // answer.
  void operator()(frmSeleccionCatalogoCP& s) {
    // Read before Form_Load runs, so these are the values the opener set on the picker.
    parametros = {s.ParameterTipoTransporte, s.ParameterPais, s.ParameterEstado, s.ParameterCodigoPostal};
    // The picker is driven without being shown, so its load handler is called by hand; the grid
    // has to be filled before the search below.
    s.Form_Load();
    // The scan does not stop at the first match, so with repeated keys the last matching row ends
    // up current. Empty cells have no item, hence the null test before the text is read.
    for (int f = 0; f < s.DataGrid->rowCount(); ++f)
      if (s.DataGrid->item(f, 0) && s.DataGrid->item(f, 0)->text() == clave) s.DataGrid->setCurrentCell(f, 0);
    // The current row is compared once more because a row may be current without having matched.
    // Without this, a key that is not in the list, such as "NINGUNA" in the filter test, would
    // accept whichever row happened to be current instead of rejecting the picker.
    if (s.DataGrid->currentRow() >= 0 && s.DataGrid->item(s.DataGrid->currentRow(), 0)->text() == clave)
      s.cmdAceptar_Click();
    else
      s.reject();
  }
};

// The ground for the tests here: the base supplies the session, the connection and the recorded
// messages, and this type adds a loaded capture form. Table-driven tests mostly build a new one
// for each case, so that rows and messages of one case do not reach the next.
struct Captura : EntornoCartaPorte {
  // The base is constructed before the members, so its session exists when the form receives it.
  // The catalog marks are then written before Form_Load, and the folio is read after it.
  Captura() : forma(sesion) {
    Transaccion t(*con);
    // The three hazard marks the goods tests depend on: 01010101 is not hazardous ("0"), 10101500
    // may be ("0,1") and 10101501 is ("1"). Changing a mark here changes what the goods sub-form
    // opens, closes and refuses for that product.
    const std::pair<const char*, const char*> marcas[] = {{"01010101", "0"}, {"10101500", "0,1"}, {"10101501", "1"}};
    // The pair holds key then mark, while the statement wants the mark first for SET and the key
    // second for WHERE, so the bound list is reversed.
    for (const auto& [clave, marca] : marcas)
      con->Ejecuta("UPDATE CAT_CLAVEPRODSERVCP_CP SET M_PELIGROSO = ? WHERE C_PRODUCTO = ?", {marca, clave});
    // The three marks are confirmed together, and before the form loads, so the form and its
    // sub-forms work with the marked catalog.
    t.Confirma();
    forma.Form_Load();
    // Taken after Form_Load, which is when the form has its folio. Rows inserted by hand and the
    // counts in Filas use this copy, so it has to match the form's.
    folio = forma.FOLIOCP;
  }
  // Opens a list's sub-form through the capture form and runs `prueba` on it.
  template <typename D>
  void Abre(ListaCP lista, int partida, const std::function<void(D&)>& prueba) {
    // D must be the dialog that `lista` opens, because the static_cast does not check it. Number 0
    // opens a new row and a positive one opens the stored row with that number. The assertion ends
    // this helper alone: a test that calls it carries on with its next statement after a failure.
    ASSERT_TRUE(AbreSubformaCP(forma, sesion, lista, partida, [&](QDialog& d) { prueba(static_cast<D&>(d)); }));
  }
  // Reads one value as text; a NULL comes back as an empty string. Several columns are usually
  // joined with ||, where one NULL makes the whole result NULL, which is why some queries wrap
  // columns in COALESCE.
  QString Valor(const QString& sql, const QVariantList& p = {}) { return con->Escalar(sql, p).toString(); }
  // Counts this capture's rows in a table. With `donde` as "PARTIDATIPOSFIG = 2" the statement
  // ends in " AND PARTIDATIPOSFIG = 2"; with none it ends at the folio. The table and the
  // condition are pasted in as text, so they have to be literals of the tests, while values can go
  // in `p`.
  int Filas(const QString& tabla, const QString& donde = {}, const QVariantList& p = {}) {
    // The owner and the folio fill the first two placeholders. Values in `p` are added after them
    // because the extra condition comes last in the statement.
    QVariantList q{kA, folio};
    q << p;
    return int(Cuenta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?%2")
                          .arg(tabla, donde.isEmpty() ? QString() : QStringLiteral(" AND ") + donde),
                      q));
  }
  // A stored location of the capture.
  void Ubicacion(int partida, const char* tipo, const char* id) {
    // Writes straight to the table without passing through the sub-form's checks, so a test can
    // set up what the form would refuse or would need several steps to reach, such as two
    // destinations of which one has no ID.
    EntornoCartaPorte::Fila(*con, "TEMP_CP2_UBICACIONES", kA, "", folio, {"PARTIDAUBICACIONES", "TIPOUBICACION", "IDUBICACION"},
                            {partida, tipo, id});
  }
  // Stays open for the fixture's life and is the parent capture of the sub-forms: tests set its
  // transport type and combos before opening one, and read its grids after one closes.
  frmComplementoCartaPorte forma;
  // Zero until the constructor has loaded the form.
  int folio = 0;
};

// The texts of a grid's row.
QStringList FilaGrid(const QTableWidget& g, int fila) {
  // Walks the columns in order and keeps the empty ones, so an expected list needs one entry per
  // column: a document without importer's RFC still ends in "".
  QStringList r;
  for (int col = 0; col < g.columnCount(); ++col) r << Celda(g, fila, col);
  return r;
}

// Runs a box's leaving checks without moving the real focus, so the window need not be shown.
// sendEvent delivers at once, which lets the event live on the stack and means that any message
// has been recorded when this returns.
void Sal(QWidget* w) {
  QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(w, &e);
}

// Saves a picture of the widget and hands it over as a test artifact. It leaves the widget shown,
// and a failed save stops it before the artifact is registered.
void Captura_(QWidget& w, const QString& nombre) {
  w.show();
  // Lets pending layout and paint events run, so that the picture shows the finished window.
  QApplication::processEvents();
  const QString archivo = CarpetaTemporal() + u'/' + nombre;
  ASSERT_TRUE(w.grab().save(archivo, "PNG"));
  GuardaArtefacto(archivo, nombre);
}

// ---- Address block ----

TEST(DomicilioCP, CascadaDelPaisYCodigoPostal) {
  Captura c;
  // The address block is built on its own, outside a location form, with the capture form's
  // selector. What it does here therefore comes from the block itself.
  DomicilioCP d(c.sesion, *c.forma.Selector(), DomicilioCP::Variante::Ubicacion);
  Eleccion pais;
  // Replaces the step that would show the picker and wait for a person. `pais` is captured by
  // reference, so setting its key before a click decides that click.
  d.muestraSelector = [&](frmSeleccionCatalogoCP& s) { pais(s); };
  const struct {
    const char* clave;
    const char* texto;
    // botonEstado stands for the state's catalog button, and botonesCp for the other four at once:
    // postal code, colony, locality and municipality.
    bool botonEstado, botonesCp;
  } casos[] = {
      {"USA", "USA Estados Unidos (los)", true, false},
      {"MEX", "MEX México", true, true},
      {"ESP", "ESP España", false, false},
      {"CAN", "CAN Canadá", true, false},
  };
  // The countries run one after another on the same block, so the transitions are tested too:
  // Mexico opens the postal code buttons that the United States left closed, and Spain after
  // Mexico closes them again together with the state's.
  for (const auto& k : casos) {
    SCOPED_TRACE(k.clave);
    // "X" is neither a state nor a postal code of these countries, so choosing the country has to
    // clear it. Boxes left empty would pass the check for emptiness below without proving
    // anything.
    for (QLineEdit* e : {d.TxtEstadoDomicilio, d.CodigoPostalDomicilio, d.TxtColoniaDomicilio, d.TxtLocalidadDomicilio,
                         d.TxtMunicipioDomicilio})
      e->setText(QStringLiteral("X"));
    pais.clave = QString::fromLatin1(k.clave);
    d.CmdBuscarPais->click();
    EXPECT_EQ(d.CmbPaisDomicilio->currentText(), QString::fromUtf8(k.texto));
    EXPECT_EQ(d.CmdBuscarEstado->isEnabled(), k.botonEstado);
    // Every box is typed whatever the country, so that what a catalog filled can be
    // corrected; its catalog's buttons help where there is one.
    for (QWidget* w : std::initializer_list<QWidget*>{d.CmbPaisDomicilio, d.TxtEstadoDomicilio, d.CodigoPostalDomicilio,
                                                      d.TxtColoniaDomicilio, d.TxtLocalidadDomicilio, d.TxtMunicipioDomicilio})
      EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    for (QPushButton* b : {d.CmdBuscarCodigoPostal, d.CmdBuscarColonia, d.CmdBuscarLocalidad, d.CmdBuscarMunicipio})
      EXPECT_EQ(b->isEnabled(), k.botonesCp) << b->objectName().toStdString();
    for (QLineEdit* e : {d.TxtEstadoDomicilio, d.CodigoPostalDomicilio, d.TxtColoniaDomicilio, d.TxtLocalidadDomicilio,
                         d.TxtMunicipioDomicilio})
      EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    // The postal code fills municipality and locality only for Mexico.
    d.CodigoPostalDomicilio->setText(QStringLiteral("44100"));
    // Decides which half of the expectations applies: for Mexico 44100 must give municipality 039
    // and locality 03, and for the others the same digits must leave both boxes empty.
    const bool mex = QLatin1String(k.clave) == QLatin1String("MEX");
    EXPECT_EQ(d.TxtMunicipioDomicilio->text(), mex ? QStringLiteral("039") : QString());
    EXPECT_EQ(d.TxtLocalidadDomicilio->text(), mex ? QStringLiteral("03") : QString());
    if (mex) {
      // What the code filled can be picked again.
      EXPECT_TRUE(d.CmdBuscarMunicipio->isEnabled());
      EXPECT_TRUE(d.CmdBuscarLocalidad->isEnabled());
      // A code the catalog lacks keeps nothing of the code before.
      d.CodigoPostalDomicilio->setText(QStringLiteral("00500"));
      EXPECT_TRUE(d.TxtMunicipioDomicilio->text().isEmpty());
      EXPECT_TRUE(d.TxtLocalidadDomicilio->text().isEmpty());
      // The catalog buttons narrow the picker by country, state and postal code (86930 of
      // Balancán, Tabasco, whose colonies in c_Colonia include 1808).
      d.TxtEstadoDomicilio->setText(QStringLiteral("TAB"));
      d.CodigoPostalDomicilio->setText(QStringLiteral("86930"));
      // The four texts follow the order of Eleccion::parametros. The state's picker is narrowed by
      // the country, the postal code's by the state TAB, and the colony's by the code 86930.
      const std::pair<QPushButton*, QStringList> filtros[] = {
          {d.CmdBuscarEstado, {"", "MEX", "", ""}},
          {d.CmdBuscarCodigoPostal, {"", "", "TAB", ""}},
          {d.CmdBuscarColonia, {"", "", "", "86930"}},
      };
      for (const auto& [boton, parametros] : filtros) {
        // No row has this key, so the picker is rejected and the boxes keep TAB and 86930 for the
        // next button. Accepting a row here would change the filters that the following clicks are
        // checked against.
        pais.clave = QStringLiteral("NINGUNA");
        boton->click();
        EXPECT_EQ(pais.parametros, parametros) << boton->objectName().toStdString();
      }
      // Now a key that is in the narrowed list: the picker is accepted and the colony's box
      // receives the key alone, without its description.
      pais.clave = QStringLiteral("1808");
      d.CmdBuscarColonia->click();
      EXPECT_EQ(d.TxtColoniaDomicilio->text(), QStringLiteral("1808"));
    }
  }
  // A bare key the catalog lacks stays as written and changes nothing else.
  d.TxtEstadoDomicilio->setText(QStringLiteral("ONT"));
  // The text is typed, not picked, and its key is unknown, so the cascade that clears the state
  // must not run: ONT has to survive it.
  d.CmbPaisDomicilio->setEditText(QStringLiteral("ZZZ"));
  EXPECT_EQ(d.CmbPaisDomicilio->currentText(), QStringLiteral("ZZZ"));
  EXPECT_EQ(d.TxtEstadoDomicilio->text(), QStringLiteral("ONT"));
}

// Choosing the country keeps the state and postal code already typed while they
// hold for it (a state of its catalog; for Mexico a postal code of that state),
// and clears them otherwise.
TEST(DomicilioCP, ElPaisConservaEstadoYCodigoPostalQueSiguenValidos) {
  // The first three texts are what goes in and the last three what must be left. JAL with 44100
  // stays whole for Mexico, 99999 goes because it is not a code of JAL, and under the United
  // States JAL itself goes and takes the code with it.
  const struct {
    const char* nombre;
    const char* pais;
    const char* estado;
    const char* cp;
    const char* estadoQueda;
    const char* cpQueda;
    const char* municipio;
  } casos[] = {
      {"estado y codigo de Mexico", "MEX", "JAL", "44100", "JAL", "44100", "039"},
      {"codigo de otro estado", "MEX", "JAL", "99999", "JAL", "", ""},
      {"estado de otro pais", "USA", "JAL", "44100", "", "", ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Captura c;
    DomicilioCP d(c.sesion, *c.forma.Selector(), DomicilioCP::Variante::Ubicacion);
    Eleccion pais;
    d.muestraSelector = [&](frmSeleccionCatalogoCP& s) { pais(s); };
    // State and code go in before the country, against the usual order, because the point is what
    // the country's choice does to values that are already there.
    d.TxtEstadoDomicilio->setText(QString::fromLatin1(k.estado));
    d.CodigoPostalDomicilio->setText(QString::fromLatin1(k.cp));
    pais.clave = QString::fromLatin1(k.pais);
    d.CmdBuscarPais->click();
    EXPECT_EQ(d.TxtEstadoDomicilio->text(), QString::fromLatin1(k.estadoQueda));
    EXPECT_EQ(d.CodigoPostalDomicilio->text(), QString::fromLatin1(k.cpQueda));
    // The municipality was not typed in any case. The expected 039 shows that a postal code that
    // is kept also fills the boxes that depend on it, while a cleared one leaves the municipality
    // empty.
    EXPECT_EQ(d.TxtMunicipioDomicilio->text(), QString::fromLatin1(k.municipio));
  }
}

// The block's checks run in the order country, state, postal code and stop at the first failure: a
// row with all three empty expects the country's message alone, and Spain with nothing else
// expects the state's alone.
TEST(DomicilioCP, ValidaPaisEstadoYCodigoPostal) {
  Captura c;
  const struct {
    // The same block serves locations and transport figures. The rows with an empty state show a
    // difference: the figure's variant moves the focus to the state's box, while the location's
    // marks the box and leaves the focus where it was.
    DomicilioCP::Variante variante;
    const char* pais;
    const char* estado;
    const char* cp;
    const char* mensaje;  // null: passes
    // The object name of the box that must be marked, looked up with findChild; null skips that
    // check.
    const char* marcado;
    // Compared in both directions: false requires that the state's box does not have the focus.
    bool focoEstado;
  } casos[] = {
      {DomicilioCP::Variante::Figura, "", "", "", "EL campo \"País\" de la sección Domicilio es requerido", "CmbPaisDomicilio", false},
      // A foreign or unknown country kept as a bare text would be stored empty.
      {DomicilioCP::Variante::Ubicacion, "ZZZ", "X", "1", "EL campo \"País\" de la sección Domicilio es requerido", "CmbPaisDomicilio", false},
      {DomicilioCP::Variante::Figura, "ESP", "", "", "EL campo \"Estado\" de la sección Domicilio es requerido", "TxtEstadoDomicilio", true},
      {DomicilioCP::Variante::Ubicacion, "USA", "", "", "EL campo \"Estado\" de la sección Domicilio es requerido", "TxtEstadoDomicilio", false},
      {DomicilioCP::Variante::Ubicacion, "ESP", "Madrid", "", "EL campo \"Código Postal\" de la sección Domicilio es requerido", "CodigoPostalDomicilio", false},
      {DomicilioCP::Variante::Figura, "ESP", "Madrid", "28001", nullptr, nullptr, false},
      // A typed country that c_Pais lacks.
      {DomicilioCP::Variante::Ubicacion, "ZZZ Zetalandia", "X", "1",
       "El valor \"ZZZ Zetalandia\" del campo \"País\" no es una clave de su catálogo; elija un valor de la lista", "CmbPaisDomicilio",
       false},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(std::string(k.pais) + "/" + k.estado);
    DomicilioCP d(c.sesion, *c.forma.Selector(), k.variante);
    // Set as typed text, without the picker. A bare unknown key such as ZZZ is treated as no
    // country, while "ZZZ Zetalandia", a key with its description, is refused as a key that is not
    // in the catalog.
    d.CmbPaisDomicilio->setEditText(QString::fromLatin1(k.pais));
    d.TxtEstadoDomicilio->setText(QString::fromUtf8(k.estado));
    d.CodigoPostalDomicilio->setText(QString::fromLatin1(k.cp));
    c.mensajes.mensajes.clear();
    EXPECT_EQ(d.ValidaDomicilioCP(), k.mensaje == nullptr);
    // Compares the whole list, so a second message after the expected one fails the case as well.
    EXPECT_EQ(c.mensajes.Textos(), k.mensaje ? QStringList{QString::fromUtf8(k.mensaje)} : QStringList{});
    if (k.marcado) EXPECT_TRUE(Marcado(d.findChild<QWidget*>(QString::fromLatin1(k.marcado))));
    // QWidget::focusWidget gives the child that last asked for the focus even though the block is
    // not shown, so no active window is needed.
    EXPECT_EQ(d.focusWidget() == d.TxtEstadoDomicilio, k.focoEstado);
  }
}

// ---- Location ----

// A federal location that passes every check: a Mexican origin with its address.
void LlenaOrigen(frmComplementoCartaPorteUbicacion& u) {
  // Index 0 is the origin and 1 the destination. The country goes in before the state and the
  // state before the postal code: choosing a country clears what does not hold for it, and the
  // code can fill the municipality and locality only once the country is Mexico.
  u.cbTipoUbicacion->setCurrentIndex(0);
  u.txtIDUbicaciones->setText(QStringLiteral("OR000001"));
  u.TxtRFCRemitenteDestinatarios->setText(QStringLiteral("EKU9003173C9"));
  u.FrameDomicilio->CmbPaisDomicilio->setEditText(QStringLiteral("MEX"));
  u.FrameDomicilio->TxtEstadoDomicilio->setText(QStringLiteral("JAL"));
  u.FrameDomicilio->CodigoPostalDomicilio->setText(QStringLiteral("44100"));
}

// Each row starts from an origin that passes, changes it with `ajuste` and validates without
// saving. The expected text is therefore the first refusal met after that change, and a new check
// placed earlier in the validation can alter the message of several rows.
TEST(UbicacionCP, CadaPasoDeLaValidacion) {
  using Ajuste = std::function<void(frmComplementoCartaPorteUbicacion&)>;
  const struct {
    // Not just a label: the loop compares it, or its beginning, to store extra locations and to
    // make extra checks. Renaming a case can silently drop its setup.
    const char* nombre;
    // The value given to the capture form's TipoCartaPorte, which decides whether station,
    // navigation or distance is asked for.
    const char* seccion;
    Ajuste ajuste;
    std::vector<bool> respuestas;  // to the questions asked, in order
    // Null means the validation must return true and say nothing; otherwise it must return false
    // with exactly this one text.
    const char* mensaje;
    const char* marcado;
    // Null here means the focus is not checked, not that no box may have it.
    const char* foco;
  } casos[] = {
      {"sin tipo", "Federal", [](auto& u) { u.cbTipoUbicacion->setCurrentIndex(-1); u.TxtRFCRemitenteDestinatarios->clear(); }, {},
       "El campo \"Tipo Ubicación\" es requerido", "cbTipoUbicacion", nullptr},
      {"segundo origen", "Federal", [](auto&) {}, {}, "No puede existir más de un Tipo de Ubicación \"Origen\" ", nullptr, nullptr},
      {"destino sin distancia", "Federal", [](auto& u) { u.cbTipoUbicacion->setCurrentIndex(1); }, {},
       "El campo \"Distancia Recorrida\" es requerido cuando el Tipo de Ubicación es Destino", "txtDistanciaRecorrida",
       "txtDistanciaRecorrida"},
      // By air or sea a destination carries no distance (the SAT refuses one there).
      {"aéreo destino sin distancia", "Aereo",
       [](auto& u) {
         // Turned into a destination with a destination's ID. The station type and number are
         // filled because air transport asks for them, which leaves the missing distance as the
         // thing under test.
         u.cbTipoUbicacion->setCurrentIndex(1);
         u.txtIDUbicaciones->setText("DE000001");
         u.CmbTipoEstacion->setCurrentIndex(1);
         u.CmbNumEstacion->setEditText("EA0440");
       },
       {}, nullptr, nullptr, nullptr},
      // An origin is not asked whether more destinations follow; beside two stored ones it needs its ID.
      {"sin id, origen con dos destinos guardados", "Federal", [](auto& u) { u.txtIDUbicaciones->clear(); }, {},
       "Al existir más de un Destino, el campo \"ID Ubicación\" es requerido para todas las ubicaciones. Corrobore que "
       "exista información en \"ID Ubicación\" en todas sus Partidas Ubicación. ",
       "txtIDUbicaciones", "txtIDUbicaciones"},
      {"sin rfc ni registro, residencia vacía", "Federal", [](auto& u) { u.TxtRFCRemitenteDestinatarios->clear(); }, {},
       "El campo \"RFC Remitente Destinario\" es requerido cuando la Residencia es Diferente de México.",
       "TxtRFCRemitenteDestinatarios", "TxtRFCRemitenteDestinatarios"},
      // Blanks alone count as no RFC.
      {"rfc en blanco, residencia vacía", "Federal", [](auto& u) { u.TxtRFCRemitenteDestinatarios->setText("   "); }, {},
       "El campo \"RFC Remitente Destinario\" es requerido cuando la Residencia es Diferente de México.",
       "TxtRFCRemitenteDestinatarios", "TxtRFCRemitenteDestinatarios"},
      {"sin rfc, registro sin residencia", "Federal",
       [](auto& u) { u.TxtRFCRemitenteDestinatarios->clear(); u.txtNumRegIdTrib->setText("123456789"); }, {},
       "El campo \"Residencia Fiscal\" es requerido si el RFC no está Ingresado. ", "CmbResidenciaFiscal", nullptr},
      {"sin rfc ni registro, residencia MEX", "Federal",
       [](auto& u) { u.TxtRFCRemitenteDestinatarios->clear(); u.CmbResidenciaFiscal->setEditText("MEX"); }, {},
       "El campo \"NumRegIdTrib\" es requerido si el RFC no está Ingresado. ", "txtNumRegIdTrib", "txtNumRegIdTrib"},
      {"ferroviario nacional sin tipo de estación", "Ferroviario", [](auto&) {}, {},
       "Cuando el tipo de transporte es Ferroviario, Maritimo o Aereo el campo \"Tipo Estación\" es requerido",
       "CmbTipoEstacion", nullptr},
      {"aéreo sin estación", "Aereo", [](auto& u) { u.CmbTipoEstacion->setCurrentIndex(1); }, {},
       "Cuando el tipo de transporte es Ferroviario, Maritimo o Aereo el campo \"Número Estación\" de la sección Origen es requerido",
       nullptr, nullptr},
      // A station key its catalog lacks would be stored empty.
      {"aéreo con estación desconocida", "Aereo",
       [](auto& u) { u.CmbTipoEstacion->setCurrentIndex(1); u.CmbNumEstacion->setEditText("PM001"); }, {},
       "Cuando el tipo de transporte es Ferroviario, Maritimo o Aereo el campo \"Número Estación\" de la sección Origen es requerido",
       nullptr, nullptr},
      {"aéreo con nombre de estación en blanco", "Aereo",
       [](auto& u) {
         // The station type and number are valid, so the validation gets as far as the name, where
         // three blanks count as an empty box.
         u.CmbTipoEstacion->setCurrentIndex(1);
         u.CmbNumEstacion->setEditText("EA0001");
         u.txtNombreEstacion->setText("   ");
       },
       {}, "El campo \"Nombre Estación\" de la sección Origen es requerido", "txtNombreEstacion", "txtNombreEstacion"},
      {"marítimo sin navegación", "Maritimo",
       [](auto& u) { u.CmbTipoEstacion->setCurrentIndex(1); u.CmbNumEstacion->setEditText("PM001"); }, {},
       "Cuando el tipo de transporte es Maritimo el campo Navegación Tráfico de la sección Origen es requerido",
       "CmbNavegacionTrafico", nullptr},
      {"federal sin estado", "Federal", [](auto& u) { u.FrameDomicilio->TxtEstadoDomicilio->clear(); }, {},
       "EL campo \"Estado\" de la sección Domicilio es requerido", "TxtEstadoDomicilio", nullptr},
      {"federal pasa", "Federal", [](auto&) {}, {}, nullptr, nullptr, nullptr},
      {"federal con tipo de estación sin número", "Federal", [](auto& u) { u.CmbTipoEstacion->setCurrentIndex(1); }, {},
       "El campo \"Número Estación\" es requerido.", "CmbNumEstacion", nullptr},
      // International with a foreign address: the station type is cleared, so a
      // station number goes without it.
      {"internacional con domicilio extranjero", "Maritimo",
       [](auto& u) {
         // The station is filled while the address is still Mexican and the country is changed
         // afterwards. The loop then checks that the station type ended empty and that the
         // location passes all the same. The country goes in before the state and code because its
         // choice clears those that do not hold for it.
         u.CmbTrasporteInternacional->setCurrentIndex(0);
         u.CmbTipoEstacion->setCurrentIndex(1);
         u.CmbNumEstacion->setEditText("PM001");
         u.CmbNavegacionTrafico->setCurrentIndex(1);
         u.FrameDomicilio->CmbPaisDomicilio->setEditText("USA");
         u.FrameDomicilio->TxtEstadoDomicilio->setText("TX");
         u.FrameDomicilio->CodigoPostalDomicilio->setText("75001");
       },
       {}, nullptr, nullptr, nullptr},
      // A key combo keeps only a key of its catalog.
      {"residencia que el catálogo no tiene", "Federal", [](auto& u) { u.CmbResidenciaFiscal->setEditText("EUA"); }, {},
       "El valor \"EUA\" del campo \"Residencia Fiscal\" no es una clave de su catálogo; elija un valor de la lista", "CmbResidenciaFiscal", nullptr},
      // Any other location, an intermediate port included, keeps its address.
      {"marítimo intermedio sin domicilio", "Maritimo",
       [](auto& u) {
         // Index 2 is the intermediate station. LlenaOrigen leaves the address box ticked, so the
         // click unticks it and the location is validated without an address.
         u.CmbTipoEstacion->setCurrentIndex(2);
         u.CmbNumEstacion->setEditText("PM001");
         u.CmbNavegacionTrafico->setCurrentIndex(1);
         u.ChkConsiderarDomicilio->click();
       },
       {},
       "La ubicación Origen OR000001 no tiene Domicilio, que el SAT pide en toda ubicación salvo en una estación "
       "intermedia (Tipo Estación \"02\") del transporte ferroviario. Marque \"Considerar Domicilio\" y capture su País, "
       "Estado y Código Postal.",
       "ChkConsiderarDomicilio", "ChkConsiderarDomicilio"},
      {"marítimo intermedio con domicilio", "Maritimo",
       [](auto& u) {
         // The same intermediate port with the address still ticked. Beside the row above it shows
         // that the address was the one thing missing.
         u.CmbTipoEstacion->setCurrentIndex(2);
         u.CmbNumEstacion->setEditText("PM001");
         u.CmbNavegacionTrafico->setCurrentIndex(1);
       },
       {}, nullptr, nullptr, nullptr},
      {"ferroviario intermedia sin domicilio", "Ferroviario",
       [](auto& u) {
         // By rail an intermediate station may go without an address, so emptying the country and
         // the state must not bring the address messages. The tick itself is not touched.
         u.CmbTipoEstacion->setCurrentIndex(2);
         u.CmbNumEstacion->setEditText("Q0736");
         u.FrameDomicilio->CmbPaisDomicilio->setEditText("");
         u.FrameDomicilio->TxtEstadoDomicilio->clear();
       },
       {}, nullptr, nullptr, nullptr},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Captura c;
    // Index 1 is "No". It is set before the sub-form opens because an empty choice makes the
    // location ask whether the transport is international, and these rows expect no question.
    c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
    c.forma.TipoCartaPorte = QString::fromLatin1(k.seccion);
    // A stored origin makes the one being typed the second, which is refused. The row goes in
    // before the sub-form opens.
    if (QLatin1String(k.nombre) == QLatin1String("segundo origen")) c.Ubicacion(1, "Origen", "OR000009");
    // Two stored destinations, the first without an ID. The origin under test then has to carry an
    // ID, which is what the case with this beginning leaves out.
    if (QLatin1String(k.nombre).startsWith(QLatin1String("sin id"))) {
      c.Ubicacion(1, "Destino", "");
      c.Ubicacion(2, "Destino", "DE000002");
    }
    c.Abre<frmComplementoCartaPorteUbicacion>(ListaCP::Ubicaciones, 0, [&](frmComplementoCartaPorteUbicacion& u) {
      LlenaOrigen(u);
      // Applied after the valid filling, so that it overrides it; the other way round LlenaOrigen
      // would undo the change.
      k.ajuste(u);
      c.mensajes.Responde(k.respuestas);
      // Filling the boxes may already have brought messages, so the list is emptied and holds just
      // what the validation says.
      c.mensajes.mensajes.clear();
      EXPECT_EQ(u.ValidaUbicacion(), k.mensaje == nullptr);
      EXPECT_EQ(c.mensajes.Textos(), k.mensaje ? QStringList{QString::fromUtf8(k.mensaje)} : QStringList{});
      if (QLatin1String(k.nombre).startsWith(QLatin1String("internacional")))
        EXPECT_TRUE(u.CmbTipoEstacion->currentText().isEmpty());
      if (QLatin1String(k.nombre) == QLatin1String("federal pasa")) EXPECT_TRUE(u.ChkConsiderarDomicilio->isChecked());
      // findChild goes by object name, so these cases rely on each box carrying its member's name.
      if (k.marcado) EXPECT_TRUE(Marcado(u.findChild<QWidget*>(QString::fromLatin1(k.marcado))));
      if (k.foco) EXPECT_EQ(u.focusWidget(), u.findChild<QWidget*>(QString::fromLatin1(k.foco)));
    });
  }
}

// One location followed all the way: the checks on leaving a box, the question about international
// transport, the save, what both tables hold, and the values that come back on reopening.
TEST(UbicacionCP, PreguntaInternacionalYGuardaConDomicilio) {
  Captura c;
  c.forma.TipoCartaPorte = QStringLiteral("Federal");
  // The precondition for the question answered further down: with a choice already made the
  // sub-form would have nothing to ask.
  ASSERT_TRUE(c.forma.CmbTrasporteInternacional->currentText().isEmpty());
  c.Abre<frmComplementoCartaPorteUbicacion>(ListaCP::Ubicaciones, 0, [&](frmComplementoCartaPorteUbicacion& u) {
    // A federal transport without a station type leaves the station number closed.
    EXPECT_FALSE(u.CmbNumEstacion->isEnabled());
    LlenaOrigen(u);
    // An RFC whose date no calendar has (29 February 2001) is refused as its box is left.
    u.TxtRFCRemitenteDestinatarios->setText(QStringLiteral("EKU010229AB1"));
    Sal(u.TxtRFCRemitenteDestinatarios);
    EXPECT_EQ(c.mensajes.Textos(),
              QStringList{QString::fromUtf8("Valor no válido, se requiere un valor de RFC de persona física o moral")});
    EXPECT_TRUE(Marcado(u.TxtRFCRemitenteDestinatarios));
    u.TxtRFCRemitenteDestinatarios->setText(QStringLiteral("EKU9003173C9"));
    // Emptied so that the next comparison sees the message of the name alone and not the RFC's
    // again.
    c.mensajes.mensajes.clear();
    // The vertical bar is outside the pattern a name may follow, so leaving the box refuses it and
    // marks it. The valid name set below lets the save go through.
    u.TxtNombreRemitenteDestinatario->setText(QStringLiteral("ORIGEN|UNO"));
    Sal(u.TxtNombreRemitenteDestinatario);
    EXPECT_EQ(c.mensajes.Textos(),
              QStringList{QString::fromUtf8("Valor no válido, el valor no cumple con el patrón requerido máximo 254")});
    EXPECT_TRUE(Marcado(u.TxtNombreRemitenteDestinatario));
    u.TxtNombreRemitenteDestinatario->setText(QStringLiteral("ORIGEN UNO"));
    u.FrameDomicilio->TxtCalleDomicilio->setText(QStringLiteral("AV. PATRIA"));
    u.TxtFechaSalidaLlegada->setDate(QDate(2026, 12, 1));
    u.TxtHoraSalidaLlegada->setTime(QTime(8, 30, 5));
    // Queued before the click because the question is asked during the save. The answer is also
    // written back to the capture form, which is checked once the sub-form has closed.
    c.mensajes.Responde({true});  // international
    u.cmdAgregar->click();
    EXPECT_TRUE(u.Guardada());
  });
  EXPECT_EQ(c.forma.CmbTrasporteInternacional->currentText(), kSi);
  EXPECT_EQ(c.Valor("SELECT TIPOUBICACION || '|' || IDUBICACION || '|' || RFCREMITENTEDESTINATARIO || '|' || "
                    "NOMBREREMITENTEDESTINATARIO FROM TEMP_CP2_UBICACIONES WHERE FOLIO = ? AND PARTIDAUBICACIONES = 1",
                    {c.folio}),
            QStringLiteral("Origen|OR000001|EKU9003173C9|ORIGEN UNO"));
  // Date and time come from two boxes but share one column. It is read as a date and time, not as
  // text, so the comparison does not depend on how the database prints it.
  Registros fecha = c.con->Consulta("SELECT FECHAHORASALIDALLEGADA FROM TEMP_CP2_UBICACIONES WHERE FOLIO = ?", {c.folio});
  ASSERT_TRUE(fecha.Siguiente());
  EXPECT_EQ(fecha.FechaHora("FECHAHORASALIDALLEGADA"), QDateTime(QDate(2026, 12, 1), QTime(8, 30, 5)));
  // 039 and 03 were not typed: the postal code 44100 put them in their boxes, and the save stored
  // them with the rest of the address.
  EXPECT_EQ(c.Valor("SELECT PAIS || '|' || ESTADO || '|' || CODIGOPOSTAL || '|' || MUNICIPIO || '|' || LOCALIDAD || '|' || "
                    "CALLE FROM TEMP_CP2_U_UBICACIONESDOMICILIO WHERE FOLIO = ? AND PARTIDAUBIC = 1",
                    {c.folio}),
            QStringLiteral("MEX|JAL|44100|039|03|AV. PATRIA"));
  EXPECT_EQ(Celda(*c.forma.Grid(ListaCP::Ubicaciones), 0, 1), QStringLiteral("Origen"));
  // Reopened: the stored values come back; unticking the address removes it.
  c.Abre<frmComplementoCartaPorteUbicacion>(ListaCP::Ubicaciones, 1, [&](frmComplementoCartaPorteUbicacion& u) {
    // On a stored row the saving button reads "Guardar", which tells a change from a new row.
    EXPECT_EQ(u.cmdAgregar->text(), QStringLiteral("Guardar"));
    EXPECT_EQ(u.FrameDomicilio->CmbPaisDomicilio->currentText(), QString::fromUtf8("MEX México"));
    EXPECT_EQ(u.FrameDomicilio->TxtMunicipioDomicilio->text(), QStringLiteral("039"));
    EXPECT_EQ(u.TxtHoraSalidaLlegada->time(), QTime(8, 30, 5));
    Captura_(u, QStringLiteral("frmComplementoCartaPorteUbicacion.png"));
  });
}

// ---- Goods ----

// A federal, national goods row that passes every check.
void LlenaMercancia(frmComplementoCartaPorteMercancia& m) {
  // The product is one marked "0", so no hazard data are asked for. With a quantity of 5, a known
  // unit and a weight of 10 the row meets every federal, national rule, and the cases then break
  // one of them. It overwrites these boxes, so it has to run before an adjustment.
  m.CmbBienesTransp->setEditText(QStringLiteral("01010101"));
  m.txtDescripcion->setText(QStringLiteral("Cajas de cartón"));
  m.txtCantidad->setValor(Decimal(5));
  m.CmbClaveUnidad->setEditText(QStringLiteral("H87"));
  m.txtPesoEnKg->setValor(Decimal(10));
}

// Every row opens a new sub-form, fills valid goods, applies one change and validates. Because the
// validation stops at its first refusal, the maritime and hazard rows climb step by step: each
// fills what the one before lacked and expects the message of the next missing datum.
TEST(MercanciaCP, CadaReglaDeLaValidacion) {
  using Ajuste = std::function<void(frmComplementoCartaPorteMercancia&)>;
  const struct {
    const char* nombre;
    const char* seccion;
    int internacional;  // index of the capture form's combo: 0 "Sí", 1 "No"
    // How many destinations are stored beforehand. With two, the goods must say how much goes to
    // each, so the same filling that passes with one is refused.
    int destinos;
    Ajuste ajuste;
    const char* mensaje;
    const char* marcado;
    // Compared as an exact value: true requires the focus in the marked box and false requires it
    // elsewhere. It is checked just in rows that name a box.
    bool foco;
  } casos[] = {
      {"todo vacío", "Federal", 1, 0, [](auto& m) { m.CmbBienesTransp->setEditText(""); m.txtDescripcion->clear(); },
       "El campo \"Bienes Transp\" es requerido.", "CmbBienesTransp", false},
      {"producto que el catálogo no tiene", "Federal", 1, 0, [](auto& m) { m.CmbBienesTransp->setEditText("99999999"); },
       "El valor \"99999999\" del campo \"Bienes Transp\" no es una clave del catálogo c_ClaveProdServCP; elija un "
       "valor de la lista.",
       "CmbBienesTransp", false},
      {"sin descripción", "Federal", 1, 0, [](auto& m) { m.txtDescripcion->clear(); },
       "El campo \"Descripción\" es requerido.", "txtDescripcion", true},
      {"descripción en blanco", "Federal", 1, 0, [](auto& m) { m.txtDescripcion->setText("   "); },
       "El campo \"Descripción\" es requerido.", "txtDescripcion", true},
      {"cantidad cero", "Federal", 1, 0, [](auto& m) { m.txtCantidad->setValor(Decimal()); },
       "El campo \"Cantidad\" es requerido.", "txtCantidad", true},
      {"cantidad negativa", "Federal", 1, 0, [](auto& m) { m.txtCantidad->setValor(Decimal(-1)); },
       "El campo \"Cantidad\" es requerido.", "txtCantidad", true},
      {"clave de unidad desconocida", "Federal", 1, 0, [](auto& m) { m.CmbClaveUnidad->setEditText("ZZZ"); },
       "El valor \"ZZZ\" del campo \"Clave Unidad\" no es una clave del catálogo c_ClaveUnidad; elija un valor de la "
       "lista.",
       "CmbClaveUnidad", false},
      {"clave de unidad en minúsculas", "Federal", 1, 0, [](auto& m) { m.CmbClaveUnidad->setEditText("kgm"); },
       "El valor \"kgm\" del campo \"Clave Unidad\" no es una clave del catálogo c_ClaveUnidad; elija un valor de la "
       "lista.",
       "CmbClaveUnidad", false},
      {"clave de unidad vacía", "Federal", 1, 0, [](auto& m) { m.CmbClaveUnidad->setEditText(""); },
       "El campo \"Clave Unidad\" es requerido.", "CmbClaveUnidad", false},
      // A key marked "1" is hazardous whatever the choice says.
      {"siempre peligroso respondido No", "Federal", 1, 0,
       [](auto& m) { m.CmbBienesTransp->setEditText("10101501"); m.CmbMaterialPeligroso->setCurrentIndex(2); },
       "El campo \"Material Peligroso\" debe ser \"Sí\": el catálogo c_ClaveProdServCP marca la clave de Bienes Transp "
       "como material peligroso siempre",
       "CmbMaterialPeligroso", false},
      {"peligroso sin respuesta", "Federal", 1, 0,
       [](auto& m) { m.CmbBienesTransp->setEditText("10101501"); m.CmbMaterialPeligroso->setCurrentIndex(0); },
       "El campo \"Material Peligroso\" es requerido ya que el valor de Bienes Transp se considera Material Peligroso",
       "CmbMaterialPeligroso", false},
      // A key marked "0,1" starts as not hazardous; "Sí" is the person's answer.
      {"peligroso sin clave", "Federal", 1, 0, [](auto& m) { m.CmbBienesTransp->setEditText("10101500"); m.CmbMaterialPeligroso->setCurrentIndex(1); },
       "El campo \"Clave Material Peligroso\" es requerido cuando el valor de Material Peligroso es \"Sí\"",
       "CmbClaveMaterialPeligroso", false},
      {"peligroso con clave desconocida", "Federal", 1, 0,
       [](auto& m) { m.CmbBienesTransp->setEditText("10101500"); m.CmbMaterialPeligroso->setCurrentIndex(1); m.CmbClaveMaterialPeligroso->setEditText("9999"); },
       "El campo \"Clave Material Peligroso\" es requerido cuando el valor de Material Peligroso es \"Sí\"",
       "CmbClaveMaterialPeligroso", false},
      {"peligroso sin embalaje", "Federal", 1, 0,
       [](auto& m) { m.CmbBienesTransp->setEditText("10101500"); m.CmbMaterialPeligroso->setCurrentIndex(1); m.CmbClaveMaterialPeligroso->setEditText("0004"); },
       "El campo \"Embalaje\" es requerido cuando es Material Peligroso", "CmbEmbalaje", true},
      {"embalaje desconocido", "Federal", 1, 0,
       [](auto& m) {
         // For a product marked "0,1", index 1 is the answer "Sí", which makes the hazard key and
         // packaging compulsory. ZZ9 is not a packaging key and gets the same message as an empty
         // box.
         m.CmbBienesTransp->setEditText("10101500"); m.CmbMaterialPeligroso->setCurrentIndex(1);
         m.CmbClaveMaterialPeligroso->setEditText("0004");
         m.CmbEmbalaje->setEditText("ZZ9");
       },
       "El campo \"Embalaje\" es requerido cuando es Material Peligroso", "CmbEmbalaje", true},
      {"embalaje sin descripción", "Federal", 1, 0,
       [](auto& m) {
         // Choosing 1A1 fills the description by itself, so the description has to be cleared
         // afterwards; cleared earlier it would be filled again and the case would pass.
         m.CmbBienesTransp->setEditText("10101500"); m.CmbMaterialPeligroso->setCurrentIndex(1);
         m.CmbClaveMaterialPeligroso->setEditText("0004");
         m.CmbEmbalaje->setEditText("1A1");
         m.TxtDescripcionEmbalaje->clear();
       },
       "El campo \"Descripción Embalaje\" es requerido cuando es Material Peligroso", "TxtDescripcionEmbalaje", true},
      {"peso cero", "Federal", 1, 0, [](auto& m) { m.txtPesoEnKg->setValor(Decimal()); }, "El campo Peso En KG es requerido",
       "txtPesoEnKg", true},
      {"peso negativo", "Federal", 1, 0, [](auto& m) { m.txtPesoEnKg->setValor(Decimal(-2)); },
       "El campo Peso En KG es requerido", "txtPesoEnKg", true},
      {"aéreo sin valor", "Aereo", 1, 0, [](auto&) {}, "El campo Valor Mercancía es requerido para el tipo de Transporte Aéreo",
       "TxtValorMencancia", true},
      {"aéreo con valor negativo", "Aereo", 1, 0, [](auto& m) { m.TxtValorMencancia->setValor(Decimal(-3)); },
       "El campo Valor Mercancía es requerido para el tipo de Transporte Aéreo", "TxtValorMencancia", true},
      {"aéreo sin moneda", "Aereo", 1, 0, [](auto& m) { m.TxtValorMencancia->setValor(Decimal(3)); },
       "El campo Moneda es requerido para el tipo de Transporte Aéreo", "CmbMoneda", true},
      // The tariff fraction is optional, international transport included.
      {"internacional sin fracción pasa", "Federal", 0, 0,
       [](auto& m) { SeleccionaItemPorClaveEspacio(*m.CmbTipoMateria, "01"); }, nullptr, nullptr, false},
      {"marítimo sin unidad de peso", "Maritimo", 1, 0, [](auto&) {},
       "El campo Unidad Peso de Detalle Mercancía es requerido cuando es Transporte Marítimo", "CmbUnidadPeso", true},
      {"marítimo sin bruto", "Maritimo", 1, 0, [](auto& m) { m.CmbUnidadPeso->setEditText("KGM"); },
       "El campo Peso Bruto de Detalle Mercancía es requerido cuando es Transporte Marítimo", "TxtPesoBruto", true},
      {"marítimo sin neto", "Maritimo", 1, 0,
       [](auto& m) { m.CmbUnidadPeso->setEditText("KGM"); m.TxtPesoBruto->setValor(Decimal(12)); },
       "El campo Peso Neto de Detalle Mercancía es requerido cuando es Transporte Marítimo", "TxtPesoNeto", true},
      {"marítimo sin tara", "Maritimo", 1, 0,
       [](auto& m) {
         // The unit, the gross 12 and the net 10 are given, so of the maritime weights the tare
         // alone is missing. The rows above stop at the unit, the gross and the net in turn.
         m.CmbUnidadPeso->setEditText("KGM");
         m.TxtPesoBruto->setValor(Decimal(12));
         m.TxtPesoNeto->setValor(Decimal(10));
       },
       "El campo Peso Tara de Detalle Mercancía es requerido cuando es Transporte Marítimo", "TxtPesoTara", true},
      // A key combo keeps only a key of its catalog.
      {"moneda que el catálogo no tiene", "Aereo", 1, 0,
       [](auto& m) { m.TxtValorMencancia->setValor(Decimal(3)); m.CmbMoneda->setEditText("PESOS"); },
       "El valor \"PESOS\" del campo \"Moneda\" no es una clave de su catálogo; elija un valor de la lista", "CmbMoneda", false},
      {"fracción que el catálogo no tiene", "Federal", 0, 0,
       [](auto& m) {
         // The type of matter is filled as well, since international goods need it; the refusal is
         // then for the unknown fraction and not for a missing type.
         m.CmbFraccionArancelaria->setEditText("LAPTOPS");
         SeleccionaItemPorClaveEspacio(*m.CmbTipoMateria, "01");
       },
       "El valor \"LAPTOPS\" del campo \"Fracción Arancelaria\" no es una clave de su catálogo; elija un valor de la lista", "CmbFraccionArancelaria", false},
      // Carta Porte 3.1: the type of matter of international goods, described when it is "05".
      {"internacional sin tipo de materia", "Federal", 0, 0,
       [](auto& m) { m.CmbFraccionArancelaria->setEditText("0101210100"); },
       "El campo Tipo Materia es requerido cuando es Transporte Internacional", "CmbTipoMateria", false},
      {"materia otra sin descripción", "Federal", 0, 0,
       [](auto& m) {
         // Type 05 is the one that wants a description of its own, and three blanks count as none.
         m.CmbFraccionArancelaria->setEditText("0101210100");
         SeleccionaItemPorClaveEspacio(*m.CmbTipoMateria, "05");
         m.TxtDescripcionMateria->setText("   ");
       },
       "El campo Descripción Materia es requerido cuando el Tipo Materia es 05 (Otra)", "TxtDescripcionMateria", true},
      {"dos destinos sin cantidades", "Federal", 1, 2, [](auto&) {},
       "Sí es más de un Destino, Debe de Ingresar Información en la Pestaña Cantidad Transporta.", nullptr, false},
      {"federal pasa", "Federal", 1, 1, [](auto&) {}, nullptr, nullptr, false},
      // "No" empties the hazard key, and with it the packaging and its description.
      {"peligroso respondido No", "Federal", 1, 0,
       [](auto& m) {
         // setEditText reaches the hazard key and the packaging even when a person could not open
         // them. Index 2 is "No", and the loop then requires these boxes to be empty although they
         // were filled here.
         m.CmbBienesTransp->setEditText("10101500");
         m.CmbClaveMaterialPeligroso->setEditText("0004");
         m.CmbEmbalaje->setEditText("1A1");
         m.CmbMaterialPeligroso->setCurrentIndex(2);
       },
       nullptr, nullptr, false},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Captura c;
    c.forma.TipoCartaPorte = QString::fromLatin1(k.seccion);
    // Index 0 makes the transport international, which brings in the type of matter. It is set on
    // the capture form before the sub-form opens.
    c.forma.CmbTrasporteInternacional->setCurrentIndex(k.internacional);
    // Numbers the destinations from 1 and gives the first and the second different IDs. The IDs
    // are told apart for two at most, which is the largest number a row asks for.
    for (int d = 1; d <= k.destinos; ++d) c.Ubicacion(d, "Destino", d == 1 ? "DE000001" : "DE000002");
    c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
      LlenaMercancia(m);
      k.ajuste(m);
      c.mensajes.mensajes.clear();
      EXPECT_EQ(m.ValidaMercancia(), k.mensaje == nullptr);
      EXPECT_EQ(c.mensajes.Textos(), k.mensaje ? QStringList{QString::fromUtf8(k.mensaje)} : QStringList{});
      if (k.marcado) {
        QWidget* w = m.findChild<QWidget*>(QString::fromLatin1(k.marcado));
        EXPECT_TRUE(Marcado(w));
        // Holds in both directions, so a refusal that starts taking the focus, or stops doing so,
        // fails the case.
        EXPECT_EQ(m.focusWidget() == w, k.foco);
      }
      // For goods that pass, the hazard key, packaging, its description and the STCC key are
      // joined and compared with nothing, so one check covers the four boxes.
      if (!k.mensaje)
        EXPECT_EQ(m.CmbClaveMaterialPeligroso->currentText() + m.CmbEmbalaje->currentText() +
                      m.TxtDescripcionEmbalaje->text() + m.CmbClaveSTCC->currentText(),
                  QString());
    });
  }
}

// Starts from a complete medicine and takes away one datum at a time. The text boxes are reached
// through CampoCofepris by column name, and the date and the lists through their own members.
TEST(MercanciaCP, DatosSanitariosDeUnMedicamento) {
  using Ajuste = std::function<void(frmComplementoCartaPorteMercancia&)>;
  const struct {
    const char* nombre;
    Ajuste ajuste;
    const char* mensaje;
    const char* marcado;
  } casos[] = {
      {"medicamento completo", [](auto&) {}, nullptr, nullptr},
      {"sin denominación genérica", [](auto& m) { m.CampoCofepris("DenominacionGenericaProd")->setText("  "); },
       "El campo \"Denominación Genérica\" es requerido cuando el Sector COFEPRIS es 01 (Medicamento).",
       "TxtDenominacionGenericaProd"},
      {"sin lote", [](auto& m) { m.CampoCofepris("LoteMedicamento")->clear(); },
       "El campo \"Lote Medicamento\" es requerido cuando el Sector COFEPRIS es 01 (Medicamento).",
       "TxtLoteMedicamento"},
      {"sin registro sanitario", [](auto& m) { m.CampoCofepris("RegistroSanitarioFolioAutorizacion")->clear(); },
       "El campo \"Registro Sanitario/Folio Autorización\" es requerido cuando el Sector COFEPRIS es 01 (Medicamento).",
       "TxtRegistroSanitarioFolioAutorizacion"},
      {"sin caducidad", [](auto& m) { m.TxtFechaCaducidad->clear(); },
       "El campo \"Fecha Caducidad\" es requerido cuando el Sector COFEPRIS es 01 (Medicamento).", "TxtFechaCaducidad"},
      {"sin forma farmacéutica", [](auto& m) { m.CmbFormaFarmaceutica->setCurrentIndex(0); },
       "El campo \"Forma Farmacéutica\" es requerido cuando el Sector COFEPRIS es 01 (Medicamento).",
       "CmbFormaFarmaceutica"},
      {"sin condiciones de transporte", [](auto& m) { m.CmbCondicionesEspTransp->setCurrentIndex(0); },
       "El campo \"Condiciones Esp. Transporte\" es requerido cuando el Sector COFEPRIS es 01 (Medicamento).",
       "CmbCondicionesEspTransp"},
      {"caducidad al modo día/mes/año", [](auto& m) { m.TxtFechaCaducidad->setText("30/06/2027"); },
       "El campo \"Fecha Caducidad\" debe ser una fecha válida de la forma aaaa-mm-dd (por ejemplo 2027-06-30).",
       "TxtFechaCaducidad"},
      {"caducidad que no existe", [](auto& m) { m.TxtFechaCaducidad->setText("2027-02-30"); },
       "El campo \"Fecha Caducidad\" debe ser una fecha válida de la forma aaaa-mm-dd (por ejemplo 2027-06-30).",
       "TxtFechaCaducidad"},
      {"texto con barra vertical", [](auto& m) { m.CampoCofepris("Fabricante")->setText("Lab|Norte"); },
       "El campo \"Fabricante\" no admite el carácter \"|\".", "TxtFabricante"},
      // Another sector does not ask for a medicine's data (nor takes them).
      {"plaguicida sin datos de medicamento",
       [](auto& m) {
         // The sector is changed first and then the data the medicine filling left are emptied,
         // because a value in a field that belongs to another sector is itself refused. Index 0 of
         // the two lists is the empty choice.
         SeleccionaItemPorClaveEspacio(*m.CmbSectorCOFEPRIS, "05");
         for (const char* c : {"DenominacionGenericaProd", "DenominacionDistintivaProd", "Fabricante", "LoteMedicamento",
                               "RegistroSanitarioFolioAutorizacion"})
           m.CampoCofepris(c)->clear();
         m.TxtFechaCaducidad->clear();
         m.CmbFormaFarmaceutica->setCurrentIndex(0);
         m.CmbCondicionesEspTransp->setCurrentIndex(0);
       },
       nullptr, nullptr},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Captura c;
    c.forma.TipoCartaPorte = QStringLiteral("Federal");
    c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
    c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
      LlenaMercancia(m);
      capturacp::Medicamento(m);
      k.ajuste(m);
      c.mensajes.mensajes.clear();
      EXPECT_EQ(m.ValidaMercancia(), k.mensaje == nullptr);
      EXPECT_EQ(c.mensajes.Textos(), k.mensaje ? QStringList{QString::fromUtf8(k.mensaje)} : QStringList{});
      if (k.marcado) {
        QWidget* w = m.findChild<QWidget*>(QString::fromLatin1(k.marcado));
        EXPECT_TRUE(Marcado(w));
        // A refusal has to bring the sanitary tab to the front; otherwise the marked box would sit
        // on a tab the person is not looking at.
        EXPECT_EQ(m.SSTMercancias->currentWidget(), m.frmCofepris);
      }
    });
  }
}

// Each sector's own fields, as the SAT's schema describes each sanitary datum
// for the goods of some sectors: a value in a field of another sector is
// refused, and the import permit and VUCEM folio go only with goods that enter
// the country.
TEST(MercanciaCP, DatosSanitariosDeCadaSector) {
  using Ajuste = std::function<void(frmComplementoCartaPorteMercancia&)>;
  // Makes an adjustment that puts a text in the field of a given column. The inner lambda copies
  // the two pointers, which is sound because they point at string literals that last as long as
  // the program.
  auto texto = [](const char* columna, const char* valor) {
    return [=](frmComplementoCartaPorteMercancia& m) { m.CampoCofepris(columna)->setText(QString::fromUtf8(valor)); };
  };
  const struct {
    const char* nombre;
    const char* sector;
    // When true, the loop turns the goods into an import and fills the type of matter that imports
    // must have.
    bool entrada;  // international transport with the goods' entry
    // Applied in the order listed, after the sector has been chosen. A row can therefore begin
    // with the whole medicine filling and add single fields to it.
    std::vector<Ajuste> ajustes;
    const char* mensaje;
    const char* marcado;
  } casos[] = {
      {"sustancia tóxica con nombre químico y CAS", "04", false,
       {texto("NomQuimico", "Cianuro de sodio"), texto("NumCAS", "143-33-9"), texto("RazonSocialEmpImp", "QUIMICA SA")},
       nullptr, nullptr},
      {"sustancia tóxica con denominación de medicamento", "04", false,
       {texto("NumCAS", "143-33-9"), texto("DenominacionGenericaProd", "Paracetamol")},
       "El campo \"Denominación Genérica\" no corresponde al Sector COFEPRIS 04: es un dato de los sectores 01 y 03. "
       "Déjelo vacío.",
       "TxtDenominacionGenericaProd"},
      {"plaguicida con forma farmacéutica", "05", false,
       {texto("NumRegSanPlagCOFEPRIS", "RSCO-123"), [](auto& m) { SeleccionaItemPorClaveEspacio(*m.CmbFormaFarmaceutica, "01"); }},
       "El campo \"Forma Farmacéutica\" no corresponde al Sector COFEPRIS 05: es un dato de los sectores 01, 02 y 03. "
       "Déjelo vacío.",
       "CmbFormaFarmaceutica"},
      {"plaguicida con sus datos", "05", false,
       {texto("NombreIngredienteActivo", "Glifosato"), texto("NumRegSanPlagCOFEPRIS", "RSCO-123"),
        texto("DatosFabricante", "MEX AGRO SA"), texto("UsoAutorizado", "Agrícola")},
       nullptr, nullptr},
      {"precursor con su fecha de reanálisis", "02", false,
       {texto("NombreIngredienteActivo", "Efedrina"), texto("NomQuimico", "Efedrina"),
        [](auto& m) { m.TxtFechaCaducidad->setText("2028-01-15"); }},
       nullptr, nullptr},
      {"precursor con número CAS", "02", false, {texto("NumCAS", "299-42-3")},
       "El campo \"Número CAS\" no corresponde al Sector COFEPRIS 02: es un dato del sector 04. Déjelo vacío.",
       "TxtNumCAS"},
      {"psicotrópico con folio VUCEM en la entrada", "03", true, {texto("FolioImpoVUCEM", "VUCEM-0001")},
       "El campo \"Folio Importación VUCEM\" no corresponde al Sector COFEPRIS 03: es un dato de los sectores 01, 02, "
       "04 y 05. Déjelo vacío.",
       "TxtFolioImpoVUCEM"},
      {"medicamento con permiso de importación en traslado nacional", "01", false,
       {capturacp::Medicamento, texto("PermisoImportacion", "123456")},
       "El campo \"Permiso Importación\" sólo se registra en la importación (Transporte Internacional \"Sí\" con "
       "entrada de las mercancías). Déjelo vacío.",
       "TxtPermisoImportacion"},
      {"medicamento importado con permiso y folio VUCEM", "01", true,
       {capturacp::Medicamento, texto("PermisoImportacion", "123456"), texto("FolioImpoVUCEM", "VUCEM-0001")}, nullptr,
       nullptr},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Captura c;
    c.forma.TipoCartaPorte = QStringLiteral("Federal");
    c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
    c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
      LlenaMercancia(m);
      if (k.entrada) {
        // The capture form was set to national, so these two fields of the sub-form itself are
        // what make the goods an import. The type of matter goes with them because without it the
        // validation would stop there before reaching the sanitary data.
        m.TransporteInternacional = kSi;
        m.EntradaOSalida = QStringLiteral("Entrada");
        m.CmbFraccionArancelaria->setEditText(QStringLiteral("0101210100"));
        SeleccionaItemPorClaveEspacio(*m.CmbTipoMateria, QStringLiteral("01"));
      }
      // Chosen before the values go in, so a value of another sector is one that arrives after the
      // choice and has to be caught by the validation. For example, sector 02 with a CAS number is
      // refused because that datum belongs to 04.
      SeleccionaItemPorClaveEspacio(*m.CmbSectorCOFEPRIS, QString::fromLatin1(k.sector));
      for (const Ajuste& a : k.ajustes) a(m);
      c.mensajes.mensajes.clear();
      EXPECT_EQ(m.ValidaMercancia(), k.mensaje == nullptr);
      EXPECT_EQ(c.mensajes.Textos(), k.mensaje ? QStringList{QString::fromUtf8(k.mensaje)} : QStringList{});
      if (k.marcado) {
        QWidget* w = m.findChild<QWidget*>(QString::fromLatin1(k.marcado));
        EXPECT_TRUE(Marcado(w));
        EXPECT_EQ(m.SSTMercancias->currentWidget(), m.frmCofepris);
        // The field stays open, to be emptied.
        EXPECT_TRUE(w->isEnabled());
      }
    });
  }
}

// A medicine is saved, compared column by column, reopened and then left without a sector, to show
// that dropping the sector clears its data in the table too.
TEST(MercanciaCP, DatosSanitariosSeGuardanYVuelven) {
  Captura c;
  c.forma.TipoCartaPorte = QStringLiteral("Federal");
  c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
  c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
    // The catalogs' lists, and nothing to type before a sector is chosen.
    EXPECT_EQ(m.CmbSectorCOFEPRIS->itemText(1), QStringLiteral("01 Medicamento"));
    // Item 0 of these lists is the empty choice, so item 2 is the key 02.
    EXPECT_EQ(m.CmbCondicionesEspTransp->itemText(2), QStringLiteral("02 Refrigerados"));
    EXPECT_EQ(m.CmbFormaFarmaceutica->itemText(1), QStringLiteral("01 Tableta"));
    // Closed until a sector is chosen. The same field is checked again after the medicine filling,
    // when it must be open.
    EXPECT_FALSE(m.CampoCofepris("Fabricante")->isEnabled());
    EXPECT_FALSE(m.TxtFechaCaducidad->isEnabled());
    LlenaMercancia(m);
    capturacp::Medicamento(m);
    EXPECT_TRUE(m.CampoCofepris("Fabricante")->isEnabled());
    // A medicine's tab opens its own fields only.
    EXPECT_FALSE(m.CampoCofepris("NumCAS")->isEnabled());
    EXPECT_FALSE(m.CampoCofepris("PermisoImportacion")->isEnabled());
    // Saved from the sanitary tab, where the buttons stay.
    m.SSTMercancias->setCurrentWidget(m.frmCofepris);
    // isHidden tells whether the button itself was hidden, and so gives the right answer even if
    // the window is not on screen, where isVisible would be false for every child.
    ASSERT_FALSE(m.cmdAgregar->isHidden());
    Captura_(m, QStringLiteral("frmComplementoCartaPorteMercancia_cofepris.png"));
    m.cmdAgregar->click();
    EXPECT_TRUE(m.Guardada()) << c.mensajes.Textos().join("|").toStdString();
  });
  // The empty piece between the maker and the registration is the CAS number, which a medicine
  // does not carry. It must be stored as an empty text: a NULL would turn the whole joined value
  // into NULL.
  EXPECT_EQ(c.Valor("SELECT SECTORCOFEPRIS || '|' || FORMAFARMACEUTICA || '|' || CONDICIONESESPTRANSP || '|' || "
                    "FECHACADUCIDAD || '|' || LOTEMEDICAMENTO || '|' || FABRICANTE || '|' || NUMCAS || '|' || "
                    "REGISTROSANITARIOFOLIOAUTORIZACION FROM TEMP_CP2_M_MERCANCIA WHERE FOLIO = ?",
                    {c.folio}),
            QString::fromUtf8("01|01|02|2027-06-30|L-2026-07|Laboratorios del Bajío||123M2020 SSA"));
  // Opened again it shows them; without a sector they are emptied on save.
  c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 1, [&](frmComplementoCartaPorteMercancia& m) {
    // Returns the part before the first blank: "01 Medicamento" gives "01".
    EXPECT_EQ(ObtenerClaveComboEspacio(*m.CmbSectorCOFEPRIS), "01");
    EXPECT_EQ(ObtenerClaveComboEspacio(*m.CmbCondicionesEspTransp), "02");
    EXPECT_EQ(m.TxtFechaCaducidad->text(), "2027-06-30");
    EXPECT_EQ(m.CampoCofepris("DenominacionDistintivaProd")->text(), "Dolorex");
    EXPECT_TRUE(m.CampoCofepris("DenominacionDistintivaProd")->isEnabled());
    // Back to the empty choice without touching the sanitary boxes, so it is the save that has to
    // empty their columns.
    m.CmbSectorCOFEPRIS->setCurrentIndex(0);
    m.cmdAgregar->click();
    EXPECT_TRUE(m.Guardada()) << c.mensajes.Textos().join("|").toStdString();
  });
  // COALESCE makes NULL and empty text count alike: the check is that no datum is left, whichever
  // way its absence is stored.
  EXPECT_EQ(c.Valor("SELECT COALESCE(SECTORCOFEPRIS, '') || '|' || COALESCE(FABRICANTE, '') || '|' || "
                    "COALESCE(FECHACADUCIDAD, '') FROM TEMP_CP2_M_MERCANCIA WHERE FOLIO = ?",
                    {c.folio}),
            QStringLiteral("||"));
}

// Follows one product box through the three hazard marks and back, then saves, modifies and
// reopens the goods. The steps share one sub-form, so each starts from the state the one before
// left.
TEST(MercanciaCP, PeligrosoPestanasYGuardado) {
  Captura c;
  c.forma.TipoCartaPorte = QStringLiteral("Federal");
  c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
  c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
    // The first goods row of the capture takes number 1 as soon as its sub-form opens, before it
    // is saved.
    EXPECT_EQ(m.Partida, 1);
    // National transport of an invoice: no customs documents (the SAT refuses them), no
    // guides (only a transfer takes them), quantities or sea details.
    for (int t : {1, 2, 3, 4}) EXPECT_FALSE(m.SSTMercancias->isTabVisible(t)) << t;
    // The STCC key is closed on a federal transport; the test of pasted characters uses this box
    // on a rail one.
    EXPECT_FALSE(m.CmbClaveSTCC->isEnabled());
    // A product marked "0,1" may be hazardous: it starts as not hazardous, and the
    // hazard data open when the person answers "Sí"; one marked "0" empties them.
    m.CmbBienesTransp->setEditText(QStringLiteral("10101500"));
    EXPECT_EQ(m.CmbMaterialPeligroso->currentText(), QStringLiteral("No"));
    EXPECT_TRUE(m.CmbMaterialPeligroso->isEnabled());
    EXPECT_FALSE(m.CmbClaveMaterialPeligroso->isEnabled());
    // Index 1 is "Sí". The answer alone opens the hazard key, with no change of product.
    m.CmbMaterialPeligroso->setCurrentIndex(1);
    EXPECT_TRUE(m.CmbClaveMaterialPeligroso->isEnabled());
    // One marked "1" is hazardous: the choice is "Sí" and cannot be changed.
    m.CmbBienesTransp->setEditText(QStringLiteral("10101501"));
    EXPECT_EQ(m.CmbMaterialPeligroso->currentText(), kSi);
    EXPECT_FALSE(m.CmbMaterialPeligroso->isEnabled());
    EXPECT_TRUE(m.CmbClaveMaterialPeligroso->isEnabled());
    // From a product that is hazardous by mark back to one that may be: the "Sí" that had been
    // imposed must not remain as if the person had given it.
    m.CmbBienesTransp->setEditText(QStringLiteral("10101500"));
    EXPECT_EQ(m.CmbMaterialPeligroso->currentText(), QStringLiteral("No"));
    // The same value is expected after the product marked "0" further down, so this field does not
    // follow the answer shown in the combo.
    EXPECT_EQ(m.VMPeligroso, 1);
    m.CmbMaterialPeligroso->setCurrentIndex(1);
    m.CmbClaveMaterialPeligroso->setEditText(QStringLiteral("0004"));
    // Choosing the packaging fills its description from the catalog, which is what the next check
    // reads.
    m.CmbEmbalaje->setEditText(QStringLiteral("1A1"));
    EXPECT_EQ(m.TxtDescripcionEmbalaje->text(), QStringLiteral("Bidones (Tambores) de Acero 1 de tapa no desmontable"));
    // Changing to a product marked "0" has to empty the key and packaging just typed and close
    // them; left in place they would be saved with goods that are not hazardous.
    m.CmbBienesTransp->setEditText(QStringLiteral("01010101"));
    EXPECT_EQ(m.CmbMaterialPeligroso->currentText(), QStringLiteral("No"));
    EXPECT_TRUE(m.CmbEmbalaje->currentText().isEmpty());
    EXPECT_FALSE(m.CmbEmbalaje->isEnabled());
    EXPECT_EQ(m.VMPeligroso, 1);
    // Filled again because the product box has been through several values and the remaining
    // compulsory boxes have not been touched yet.
    LlenaMercancia(m);
    m.CmbFraccionArancelaria->setEditText(QStringLiteral("0101210100"));
    m.TxtUUIDComercioExterior->setText(QStringLiteral("6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B"));
    // The quantity goes over to the quantities tab when it is positive.
    m.txtCantidad_Validate();
    // The leaving check of the quantity was called directly, without moving the focus, and has to
    // copy 5 to the box of the quantities tab.
    EXPECT_EQ(m.TxtCantidadCantidadTrasporta->Valor(), Decimal(5));
    m.cmdAgregar->click();
    EXPECT_TRUE(m.Guardada());
  });
  // The empty piece after "No" is the packaging, emptied by the change of product. The fraction
  // and the related invoice's folio are kept although the transport is national.
  EXPECT_EQ(c.Valor("SELECT BIENESTRANSP || '|' || CLAVEUNIDAD || '|' || MATERIALPELIGROSO || '|' || EMBALAJE || '|' || "
                    "FRACCIONARANCELARIA || '|' || UUIDCOMERCIOEXT FROM TEMP_CP2_M_MERCANCIA WHERE FOLIO = ?",
                    {c.folio}),
            QStringLiteral("01010101|H87|No||0101210100|6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B"));
  // The save writes a row of maritime detail for federal goods too, with a zero weight and no
  // unit.
  EXPECT_EQ(c.Filas("TEMP_CP2_M_MERCANCIADETALLEMERCANCIA", "PESOBRUTO = 0 AND UNIDADPESOMERC = ''"), 1);
  // The capture form's grid must show the new row once the sub-form has closed, with the
  // description in column 3.
  EXPECT_EQ(Celda(*c.forma.Grid(ListaCP::Mercancias), 0, 3), QString::fromUtf8("Cajas de cartón"));
  // Modify, then save: the number stays.
  c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 1, [&](frmComplementoCartaPorteMercancia& m) {
    EXPECT_EQ(m.cmdAgregar->text(), QStringLiteral("Guardar"));
    EXPECT_EQ(m.txtCantidad->Valor(), Decimal(5));
    // One box is changed on the reopened row. "1Otra" below is the goods number followed by the
    // new description, so it proves that the row was updated under its own number.
    m.txtDescripcion->setText(QStringLiteral("Otra"));
    m.cmdAgregar->click();
  });
  EXPECT_EQ(c.Valor("SELECT PARTIDAMERCANCIA || DESCRIPCION FROM TEMP_CP2_M_MERCANCIA WHERE FOLIO = ?", {c.folio}),
            QStringLiteral("1Otra"));
  // Goods that hold a customs document from an international capture keep the tab on a
  // national one, so that it can be removed.
  EntornoCartaPorte::Fila(*c.con, "TEMP_CP2_M_MERCANCIADOCUMENTACIONADUANERA", kA, "", c.folio,
                          {"PARTIDAMERCANCIA", "PARTIDAMERCDOCADUANERA", "TIPODOCUMENTO"}, {1, 1, "01"});
  // The document was inserted by hand after the last save, and tab 1, which the first part of this
  // test found hidden, has to show now.
  c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 1, [&](frmComplementoCartaPorteMercancia& m) {
    EXPECT_TRUE(m.SSTMercancias->isTabVisible(1));
    m.CmdCancelar->click();
  });
}

// The folio of a related foreign-trade invoice is optional on every transport: it is
// kept as typed (blanks around it aside) on a national one as on an entry or an exit,
// and one the schema's UUID pattern refuses is refused at the save, kept in its box.
TEST(MercanciaCP, UUIDComercioExteriorSeConservaOSeRechaza) {
  // One text for every refusal, whatever is wrong with the folio, so the rows below do not carry
  // messages of their own.
  const char* kRechazo =
      "El campo \"UUID Comercio Exterior\" debe ser el folio fiscal (UUID) de un comprobante: 32 dígitos o letras de la A "
      "a la F en grupos de 8, 4, 4, 4 y 12 separados por guiones (por ejemplo 6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B).";
  const struct {
    const char* caso;
    int internacional;  // 0 "Sí", 1 "No"
    // Empty on the national rows, where the direction of the goods does not apply.
    const char* entradaSalida;
    const char* tecleado;
    const char* guardado;  // nullptr: refused
  } casos[] = {
      {"nacional", 1, "", "6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B", "6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B"},
      {"nacional en minúsculas", 1, "", "6f0b2e3a-1c2d-4e5f-8a9b-0c1d2e3f4a5b", "6f0b2e3a-1c2d-4e5f-8a9b-0c1d2e3f4a5b"},
      {"internacional de entrada", 0, "Entrada", "6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B",
       "6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B"},
      {"internacional de salida con blancos", 0, "Salida", "  6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B ",
       "6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B"},
      {"vacío", 1, "", "", ""},
      {"sin guiones", 1, "", "6F0B2E3A1C2D4E5F8A9B0C1D2E3F4A5B", nullptr},
      {"letra que no es hexadecimal", 0, "Salida", "6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5G", nullptr},
      {"entre llaves", 1, "", "{6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B}", nullptr},
      {"un grupo corto", 1, "", "6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5", nullptr},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    Captura c;
    c.forma.TipoCartaPorte = QStringLiteral("Federal");
    c.forma.CmbTrasporteInternacional->setCurrentIndex(k.internacional);
    // Chosen on the capture form before the sub-form opens, together with whether the transport is
    // international.
    SeleccionaItemPorTexto(*c.forma.CmbEntradaOSalidaMercancia, QString::fromLatin1(k.entradaSalida));
    c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
      LlenaMercancia(m);
      // Filled in every case because the international rows need it; without it they would be
      // refused for the type of matter and not for the folio.
      SeleccionaItemPorClaveEspacio(*m.CmbTipoMateria, "01");
      m.TxtUUIDComercioExterior->setText(QString::fromLatin1(k.tecleado));
      c.mensajes.mensajes.clear();
      m.cmdAgregar->click();
      // The save itself is tested, through its button, so the folio's check is shown to be part of
      // what prevents saving.
      EXPECT_EQ(m.Guardada(), k.guardado != nullptr);
      EXPECT_EQ(c.mensajes.Textos(), k.guardado ? QStringList{} : QStringList{QString::fromUtf8(kRechazo)});
      // After a refusal the box keeps the text exactly as typed, marked and with the focus, so
      // that it can be corrected. The sub-form is then cancelled, and no goods row may remain.
      if (!k.guardado) {
        EXPECT_EQ(m.TxtUUIDComercioExterior->text(), QString::fromLatin1(k.tecleado));
        EXPECT_TRUE(Marcado(m.TxtUUIDComercioExterior));
        EXPECT_EQ(m.focusWidget(), m.TxtUUIDComercioExterior);
        m.CmdCancelar->click();
      }
    });
    // The stored folio loses the blanks around it but is otherwise as typed: the one in small
    // letters stays in small letters.
    if (k.guardado)
      EXPECT_EQ(c.Valor("SELECT UUIDCOMERCIOEXT FROM TEMP_CP2_M_MERCANCIA WHERE FOLIO = ?", {c.folio}),
                QString::fromLatin1(k.guardado));
    else
      EXPECT_EQ(c.Filas("TEMP_CP2_M_MERCANCIA"), 0);
  }
}

// The goods row is typed box after box with Tab, its keys typed as a person knows
// them: each is completed from its catalog to key and description on leaving its box
// (a key that begins another, E4 of E48, waits for the whole key), and a key its
// catalog lacks is refused at the save, kept in its box.
TEST(MercanciaCP, SeTecleaEnOrdenDeTabConSusClaves) {
  // The two cases differ in the unit key alone. Everything else typed is valid, so the refusal of
  // the second can come from nothing but E4X.
  const struct {
    const char* caso;
    const char* claveUnidad;
    const char* rechazo;  // nullptr: saved
  } casos[] = {
      {"claves del catálogo", "E48", nullptr},
      {"clave de unidad que el catálogo no tiene", "E4X",
       "El valor \"E4X\" del campo \"Clave Unidad\" no es una clave del catálogo c_ClaveUnidad; elija un valor de la "
       "lista."},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    Captura c;
    c.forma.TipoCartaPorte = QStringLiteral("Aereo");
    c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
    c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
      // Keys go to the widget that has the focus, so the window must be shown for Tab to move from
      // box to box.
      m.show();
      // The list is both the text to type and the expected tab order: moving a box in the form
      // means moving its pair here.
      const std::pair<const char*, const char*> tecleos[] = {
          {"CmbBienesTransp", "01010101"},  {"txtDescripcion", "CAJAS DE CARTON"}, {"txtCantidad", "5"},
          {"CmbClaveUnidad", k.claveUnidad}, {"CmbUnidad", "KGS"},                  {"txtDimensiones", "30/20/10cm"},
          {"txtPesoEnKg", "12.5"},          {"TxtValorMencancia", "150"},          {"CmbMoneda", "mxn"},
          {"CmbFraccionArancelaria", "0101210100"},
          {"TxtUUIDComercioExterior", "6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B"},
      };
      bool primero = true;
      for (const auto& [caja, texto] : tecleos) {
        SCOPED_TRACE(caja);
        // The first box is entered with a click that types nothing, and from then on Tab does the
        // moving, which also runs the leaving step of the box before.
        if (primero) {
          ClicYEscribe(m.CmbBienesTransp->lineEdit(), QString());
          primero = false;
        } else {
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QWidget* esperada = m.findChild<QWidget*>(QString::fromLatin1(caja));
        // An editable combo may give the focus to its inner line box, so an ancestor with the
        // expected name is accepted as well. On a mismatch the loop stops, since the text would go
        // into the wrong box.
        ASSERT_TRUE(foco == esperada || esperada->isAncestorOf(foco))
            << "the focus went to " << foco->objectName().toStdString();
        QTest::keyClicks(foco, QString::fromUtf8(texto));
      }
      // A last Tab leaves the final box, so that its leaving step also runs before the checks.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      // The box now shows key and description; section cuts at the first blank and leaves the key.
      EXPECT_EQ(m.CmbBienesTransp->currentText().section(u' ', 0, 0), QStringLiteral("01010101"));
      // E48 is completed with its description, while E4X, which the catalog lacks, stays as typed
      // and is not refused until the save.
      EXPECT_EQ(m.CmbClaveUnidad->currentText(),
                k.rechazo ? QString::fromLatin1(k.claveUnidad) : QStringLiteral("E48 Unidad de servicio"));
      // Typed as "mxn": the catalog supplies both the capitals and the description.
      EXPECT_EQ(m.CmbMoneda->currentText(), QStringLiteral("MXN Peso Mexicano"));
      c.mensajes.mensajes.clear();
      m.cmdAgregar->click();
      EXPECT_EQ(c.mensajes.Textos(), k.rechazo ? QStringList{QString::fromUtf8(k.rechazo)} : QStringList{});
      EXPECT_EQ(m.Guardada(), k.rechazo == nullptr);
      if (k.rechazo) {
        EXPECT_EQ(m.CmbClaveUnidad->currentText(), QString::fromLatin1(k.claveUnidad));
        EXPECT_TRUE(Marcado(m.CmbClaveUnidad));
        Captura_(m, QStringLiteral("frmComplementoCartaPorteMercancia_tecleada.png"));
        m.CmdCancelar->click();
      }
    });
    if (!k.rechazo)
      EXPECT_EQ(c.Valor("SELECT BIENESTRANSP || '|' || DESCRIPCION || '|' || CLAVEUNIDAD || '|' || UNIDAD || '|' || "
                        "DIMENSIONES || '|' || MONEDA || '|' || FRACCIONARANCELARIA || '|' || UUIDCOMERCIOEXT "
                        "FROM TEMP_CP2_M_MERCANCIA WHERE FOLIO = ?",
                        {c.folio}),
                QString::fromUtf8("01010101|CAJAS DE CARTON|E48|KGS|30/20/10cm|MXN|0101210100|"
                                  "6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B"));
    // Checked for both cases: the refused goods must have left no row behind, and the accepted
    // ones exactly one.
    EXPECT_EQ(c.Filas("TEMP_CP2_M_MERCANCIA"), k.rechazo ? 0 : 1);
  }
}

// The identification guides are offered on a transfer, national or international, and
// on no other kind of document, as the SAT takes them; goods of an invoice that hold
// some from before keep the tab, so that they can be removed.
TEST(MercanciaCP, GuiasEnTodoTraslado) {
  const struct {
    const char* tipo;
    int internacional;  // 0 "Sí", 1 "No"
    // Whether the guides tab, number 2, must show. The four rows combine transfer or invoice with
    // national or international, and the outcome changes with the document type alone.
    bool guias;
  } casos[] = {{"T", 1, true}, {"T", 0, true}, {"I", 1, false}, {"I", 0, false}};
  for (const auto& k : casos) {
    SCOPED_TRACE(std::string(k.tipo) + (k.internacional ? " nacional" : " internacional"));
    Captura c;
    c.forma.TipoCartaPorte = QStringLiteral("Federal");
    c.forma.TipoComprobante = QString::fromLatin1(k.tipo);
    c.forma.CmbTrasporteInternacional->setCurrentIndex(k.internacional);
    c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
      EXPECT_EQ(m.SSTMercancias->isTabVisible(2), k.guias);
      m.CmdCancelar->click();
    });
  }
  // A second capture for the exception: an invoice whose goods already hold a guide. The kind of
  // document would hide the tab, and the stored guide keeps it.
  Captura c;
  c.forma.TipoCartaPorte = QStringLiteral("Federal");
  c.forma.TipoComprobante = QStringLiteral("I");
  c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
  // The goods row goes in before its guide, and both carry goods number 1, the number opened
  // below.
  EntornoCartaPorte::Fila(*c.con, "TEMP_CP2_M_MERCANCIA", kA, "", c.folio, {"PARTIDAMERCANCIA"}, {1});
  EntornoCartaPorte::Fila(*c.con, "TEMP_CP2_M_MERCANCIAGUIASIDENTIFICACION", kA, "", c.folio,
                          {"PARTIDAMERCANCIA", "PARTIDAMERCGUIA", "NUMEROGUIAIDENTIFICACION"}, {1, 1, "GUIA000001"});
  c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 1, [&](frmComplementoCartaPorteMercancia& m) {
    EXPECT_TRUE(m.SSTMercancias->isTabVisible(2));
    m.CmdCancelar->click();
  });
}

// Works through the three lists inside one unsaved goods row: documents, guides and quantities are
// added, modified and deleted, and cancelling at the end must remove them all.
TEST(MercanciaCP, ListasNumeroPedimentoYCantidades) {
  Captura c;
  c.forma.TipoCartaPorte = QStringLiteral("Federal");
  // A transfer opens the guides tab, and the international entry set below opens the customs
  // documents. Both choices have to be made before the sub-form opens.
  c.forma.TipoComprobante = QStringLiteral("T");
  c.forma.CmbTrasporteInternacional->setCurrentIndex(0);
  c.forma.CmbEntradaOSalidaMercancia->setCurrentIndex(1);
  // One origin and two destinations, so that the quantities have locations to refer to and a
  // destination's ID is at hand to try as an origin.
  c.Ubicacion(1, "Origen", "OR000001");
  c.Ubicacion(2, "Destino", "DE000001");
  c.Ubicacion(3, "Destino", "DE000002");
  // The two digits a pedimento begins with, padded on the left: 2026 gives "26" and 2005 would
  // give "05".
  const QString anio = QString::number(QDate::currentDate().year() % 100).rightJustified(2, u'0');
  c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
    for (int t : {1, 2, 3}) EXPECT_TRUE(m.SSTMercancias->isTabVisible(t)) << t;
    // Customs documents: a pedimento (the picker opens on today; the four parts
    // with two blanks; on this import, the importer's RFC) and a document of
    // another type with its identifier alone.
    EXPECT_EQ(m.DTPFecha->date(), QDate::currentDate());
    // Nothing has been chosen yet, so the document is refused for its type. The message names the
    // goods by number alone because they have no description; with one, the number is followed by
    // the description in brackets.
    m.Agrega(Hija::Documentos);
    EXPECT_EQ(c.mensajes.Textos(), QStringList{QString::fromUtf8("Mercancía 1: el campo \"Tipo Documento\" es requerido.")});
    // Type 01 opens the pedimento and importer boxes and closes the free identifier; the types
    // that follow do the reverse.
    SeleccionaItemPorClaveEspacio(*m.CmbTipoDocumento, QStringLiteral("01"));
    EXPECT_TRUE(m.txtPedimentos->isEnabled() && m.TxtRFCImpo->isEnabled());
    EXPECT_FALSE(m.TxtIdentDocAduanero->isEnabled());
    // The office's key typed alone takes its item.
    m.txtAduana->setEditText(QStringLiteral("01"));
    m.txtPatente->setCurrentIndex(2);
    m.txtPedimentos->setText(QStringLiteral("1234567"));
    m.TxtRFCImpo->setText(QStringLiteral("EKU9003173C9"));
    m.Agrega(Hija::Documentos);
    // The second pedimento changes the date and the number alone. Office 01 and patent 0074 are
    // still in their boxes, as its row shows, and 2019 gives the leading 19.
    m.DTPFecha->setDate(QDate(2019, 5, 5));
    m.txtPedimentos->setText(QStringLiteral("7654321"));
    m.Agrega(Hija::Documentos);
    EXPECT_EQ(c.Filas("TEMP_CP2_M_MERCANCIADOCUMENTACIONADUANERA", "TIPODOCUMENTO = '01'"), 2);
    EXPECT_EQ(FilaGrid(*m.GridDocumentos, 0),
              (QStringList{"1", "01 Pedimento", anio + QStringLiteral("  01  0074  1234567"), "EKU9003173C9"}));
    EXPECT_EQ(Celda(*m.GridDocumentos, 1, 2), QStringLiteral("19  01  0074  7654321"));
    // Modify puts the stored year back, so that a save keeps it.
    m.DTPFecha->setDate(QDate::currentDate());
    // The date was set to today just before, so the 2019 expected after modifying can have come
    // from nowhere but the stored document.
    m.GridDocumentos->setCurrentCell(1, 0);
    m.Modifica(Hija::Documentos);
    EXPECT_EQ(m.DTPFecha->date().year(), 2019);
    EXPECT_EQ(m.txtAduana->currentText(), QStringLiteral("01 ACAPULCO, ACAPULCO DE JUAREZ, GUERRERO."));
    EXPECT_EQ(m.BotonAgregar(Hija::Documentos)->text(), QStringLiteral("Guardar"));
    // Saving the modified document untouched has to give back the same text, and the button
    // returns to "Agregar", ready for a new one.
    m.Agrega(Hija::Documentos);
    EXPECT_EQ(Celda(*m.GridDocumentos, 1, 2), QStringLiteral("19  01  0074  7654321"));
    EXPECT_EQ(m.BotonAgregar(Hija::Documentos)->text(), QStringLiteral("Agregar"));
    SeleccionaItemPorClaveEspacio(*m.CmbTipoDocumento, QStringLiteral("02"));
    EXPECT_FALSE(m.txtPedimentos->isEnabled() || m.TxtRFCImpo->isEnabled());
    // The blanks at both ends go and the run of blanks inside becomes one: the list shows "AUT-IMP
    // 778".
    m.TxtIdentDocAduanero->setText(QStringLiteral("  AUT-IMP   778 "));
    m.Agrega(Hija::Documentos);
    EXPECT_EQ(FilaGrid(*m.GridDocumentos, 2),
              (QStringList{"3", QString::fromUtf8("02 Autorización de importación temporal"), "AUT-IMP 778", ""}));
    // The boxes still had a pedimento number and an RFC from the earlier documents, and neither
    // may be stored with a type 02 document. COALESCE makes NULL and empty text equal here.
    EXPECT_EQ(c.Valor("SELECT COALESCE(NUMPEDIMENTO, '') || '|' || COALESCE(RFCIMPO, '') FROM "
                      "TEMP_CP2_M_MERCANCIADOCUMENTACIONADUANERA WHERE PARTIDAMERCDOCADUANERA = 3"),
              QStringLiteral("|"));
    // The pedimentos typed here are stored as customs documents, so the separate pedimento table
    // stays empty.
    EXPECT_EQ(c.Filas("TEMP_CP2_M_MERCANCIAPEDIMENTOS"), 0);
    c.mensajes.mensajes.clear();

    // Guides: numbering follows the highest number left; modify and delete work.
    for (const char* g : {"G1", "G2", "G3"}) {
      m.txtNumGuia->setText(QString::fromLatin1(g));
      m.Agrega(Hija::Guias);
    }
    // One answer for each of the two deletions that follow. They are queued in advance because
    // each deletion asks before it acts.
    c.mensajes.Responde({true, true});
    // Deletes the third guide and then the first, so that number 2 alone is left. The grid's rows
    // count from 0, and the list has two rows when the second deletion selects row 0.
    m.GridGuiasIdentificacion->setCurrentCell(2, 0);
    m.Elimina(Hija::Guias);
    m.GridGuiasIdentificacion->setCurrentCell(0, 0);
    m.Elimina(Hija::Guias);
    // The highest number left is 2, so G4 receives 3. Numbering by the count of rows would give it
    // 2 again, the number G2 already has.
    m.txtNumGuia->setText(QStringLiteral("G4"));
    m.Agrega(Hija::Guias);
    m.GridGuiasIdentificacion->setCurrentCell(0, 0);
    m.Modifica(Hija::Guias);
    EXPECT_EQ(m.txtNumGuia->text(), QStringLiteral("G2"));
    m.txtNumGuia->setText(QStringLiteral("G2B"));
    m.Agrega(Hija::Guias);
    // The sum tells the numbers apart: G2B kept 2 and G4 got 3, which makes 5.
    EXPECT_EQ(c.Valor("SELECT MIN(NUMEROGUIAIDENTIFICACION) || '|' || MAX(NUMEROGUIAIDENTIFICACION) || '|' || "
                      "SUM(PARTIDAMERCGUIA) FROM TEMP_CP2_M_MERCANCIAGUIASIDENTIFICACION"),
              QStringLiteral("G2B|G4|5"));

    // Quantities: a positive quantity between an origin and a destination of the capture.
    c.mensajes.mensajes.clear();
    // Wrong in three ways at once: a quantity of zero, a destination's ID used as the origin, and
    // a destination that does not exist. Unlike the validation of the goods, this list reports the
    // three together.
    m.TxtCantidadCantidadTrasporta->setValor(Decimal());
    m.TxtIdOrigenCantidadTrasporta->setText(QStringLiteral("DE000001"));
    m.TxtIdDestinoCantidadTrasporta->setText(QStringLiteral("XX"));
    m.Agrega(Hija::Cantidades);
    EXPECT_EQ(c.mensajes.Textos(),
              (QStringList{"El campo \"Cantidad\" es requerido.",
                           QString::fromUtf8("El campo \"Id Origen\" debe ser el ID de una Ubicación de tipo \"Origen\"."),
                           QString::fromUtf8("El campo \"Id Destino\" debe ser el ID de una Ubicación de tipo \"Destino\".")}));
    EXPECT_EQ(c.Filas("TEMP_CP2_M_MERCANCIACANTIDADTRANSPORTA"), 0);
    for (const char* destino : {"DE000001", "DE000002"}) {
      m.TxtCantidadCantidadTrasporta->setValor(Decimal(2));
      m.TxtIdOrigenCantidadTrasporta->setText(QStringLiteral("OR000001"));
      m.TxtIdDestinoCantidadTrasporta->setText(QString::fromLatin1(destino));
      m.CmbClaveTrasporteCantidadTrasporta->setCurrentIndex(1);
      m.Agrega(Hija::Cantidades);
    }
    // Modifies the second quantity. It has to keep its number 2 and show the new amount with six
    // decimals.
    m.GridCantidadTrasporta->setCurrentCell(1, 0);
    m.Modifica(Hija::Cantidades);
    m.TxtCantidadCantidadTrasporta->setValor(Decimal(3));
    m.Agrega(Hija::Cantidades);
    EXPECT_EQ(Celda(*m.GridCantidadTrasporta, 1, 0), QStringLiteral("2"));
    EXPECT_EQ(Celda(*m.GridCantidadTrasporta, 1, 1), QStringLiteral("3.000000"));
    // Key and description are shown together with no blank between them.
    EXPECT_EQ(Celda(*m.GridCantidadTrasporta, 1, 4), QStringLiteral("01Autotransporte"));
    // A row whose transport key left its catalog is still listed.
    EntornoCartaPorte::Fila(*c.con, "TEMP_CP2_M_MERCANCIACANTIDADTRANSPORTA", kA, "", c.folio,
                            {"PARTIDAMERCANCIA", "PARTIDAMERCCANTTRANSP", "CVETRANSPORTE"}, {m.Partida, 3, "99"});
    // The row with key 99 was written behind the form's back, so the grid has to be filled again
    // to see it. It shows the bare key because there is no description to add to it.
    m.LlenaGrid(Hija::Cantidades);
    ASSERT_EQ(m.GridCantidadTrasporta->rowCount(), 3);
    EXPECT_EQ(Celda(*m.GridCantidadTrasporta, 2, 4), QStringLiteral("99"));
    m.SSTMercancias->setCurrentIndex(0);
    Captura_(m, QStringLiteral("frmComplementoCartaPorteMercancia.png"));
    // On the documents tab the goods' own "Agregar" is hidden, and it returns on going back to the
    // first tab.
    m.SSTMercancias->setCurrentIndex(1);
    EXPECT_TRUE(m.cmdAgregar->isHidden());
    Captura_(m, QStringLiteral("frmComplementoCartaPorteMercancia_pedimentos.png"));
    m.SSTMercancias->setCurrentIndex(0);
    EXPECT_FALSE(m.cmdAgregar->isHidden());
    // Cancel: the new row was never saved, its child rows go with it.
    m.CmdCancelar->click();
  });
  // Goods that were not saved must leave nothing in their own table nor in those of their lists,
  // although the guides and quantities had already been written while the sub-form was open.
  for (const char* t : {"TEMP_CP2_M_MERCANCIAPEDIMENTOS", "TEMP_CP2_M_MERCANCIAGUIASIDENTIFICACION",
                        "TEMP_CP2_M_MERCANCIACANTIDADTRANSPORTA", "TEMP_CP2_M_MERCANCIA"})
    EXPECT_EQ(c.Filas(QString::fromLatin1(t)), 0) << t;
}

// The pedimentos of a goods row copied from an earlier Carta Porte show in the
// customs documents' list as documents of type 01, and are kept as such.
TEST(MercanciaCP, PedimentosDeUnaCartaPorteAnteriorSonDocumentos) {
  Captura c;
  c.forma.TipoCartaPorte = QStringLiteral("Federal");
  c.forma.CmbTrasporteInternacional->setCurrentIndex(0);
  c.forma.CmbEntradaOSalidaMercancia->setCurrentIndex(1);
  // The goods row the pedimentos hang from, with the data an earlier capture would have left.
  EntornoCartaPorte::Fila(*c.con, "TEMP_CP2_M_MERCANCIA", kA, "", c.folio,
                          {"PARTIDAMERCANCIA", "BIENESTRANSP", "DESCRIPCION", "CANTIDAD", "CLAVEUNIDAD", "PESOENKG"},
                          {1, "01010101", "CAJAS", 2, "H87", 10});
  // Each text holds year, office, patent and number with two blanks between them: "21  47  3807
  // 1000003". The sub-form has to take it apart along those blanks.
  for (const auto& [n, pedimento] : {std::pair{1, "21  47  3807  1000003"}, {2, "21  47  3807  1000004"}})
    EntornoCartaPorte::Fila(*c.con, "TEMP_CP2_M_MERCANCIAPEDIMENTOS", kA, "", c.folio,
                            {"PARTIDAMERCANCIA", "PARTIDAMERCPEDIMENTO", "PEDIMENTO"}, {1, n, pedimento});
  c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 1, [&](frmComplementoCartaPorteMercancia& m) {
    EXPECT_EQ(FilaGrid(*m.GridDocumentos, 0), (QStringList{"1", "01 Pedimento", "21  47  3807  1000003", ""}));
    EXPECT_EQ(Celda(*m.GridDocumentos, 1, 2), QStringLiteral("21  47  3807  1000004"));
    // Modifying the second one shows the text divided among its boxes: 3807 goes to the patent and
    // 1000004 to the number.
    m.GridDocumentos->setCurrentCell(1, 0);
    m.Modifica(frmComplementoCartaPorteMercancia::Hija::Documentos);
    EXPECT_EQ(m.txtPedimentos->text(), QStringLiteral("1000004"));
    EXPECT_EQ(m.txtPatente->currentText(), QStringLiteral("3807"));
  });
  // The sub-form was closed without saving, and the pedimentos have nevertheless moved: the old
  // table is empty and the documents' table has both as type 01. In the pattern the underscore
  // stands for the last digit, 3 or 4.
  EXPECT_EQ(c.Filas("TEMP_CP2_M_MERCANCIAPEDIMENTOS"), 0);
  EXPECT_EQ(c.Filas("TEMP_CP2_M_MERCANCIADOCUMENTACIONADUANERA",
                    "TIPODOCUMENTO = '01' AND NUMPEDIMENTO LIKE '21  47  3807  100000_'"),
            2);
}

// Each refused customs document names the good and the field, marks the field
// and writes nothing.
TEST(MercanciaCP, DocumentosAduanerosRechazados) {
  Captura c;
  c.forma.TipoCartaPorte = QStringLiteral("Federal");
  c.forma.CmbTrasporteInternacional->setCurrentIndex(0);
  c.forma.CmbEntradaOSalidaMercancia->setCurrentIndex(1);
  using M = frmComplementoCartaPorteMercancia;
  // The fields typed: type, office (its row in the list), patent, number,
  // importer's RFC and identifier.
  struct Caso {
    const char* nombre;
    const char* tipo;
    // The item to choose in the office list: 0 is the empty one and a positive number a real
    // office. -1 asks the loop to type 99, a key the catalog lacks.
    int aduana;
    const char *patente, *numero, *rfc, *identificador;
    // A pointer to a member, so the table can name a box before any sub-form exists; null where
    // the field is not a plain text box, and the mark is then not checked.
    QLineEdit* M::*caja;  // the field marked when it is a text box
    const char* texto;
  };
  const char* const k7 =
      "el campo \"Número de Pedimento\" debe ser de 7 dígitos: el último dígito del año y los 6 de la numeración "
      "progresiva de la aduana.";
  const Caso casos[] = {
      {"pedimento sin aduana", "01", 0, "0074", "4000123", "", "", nullptr,
       "el campo \"Aduana\" de un Pedimento es requerido; elija una aduana de la lista."},
      {"aduana que no es del catálogo", "01", -1, "0074", "4000123", "", "", nullptr,
       "El valor \"99\" del campo \"Aduana\" no es una clave de su catálogo; elija un valor de la lista"},
      {"patente de dos dígitos", "01", 1, "74", "4000123", "", "", nullptr,
       "el campo \"Patente\" de un Pedimento debe ser de 4 dígitos (por ejemplo 0074)."},
      {"número de seis dígitos", "01", 1, "0074", "400012", "", "", &M::txtPedimentos, k7},
      {"número con letra", "01", 1, "0074", "40O0123", "", "", &M::txtPedimentos, k7},
      {"RFC del importador que no es RFC", "01", 1, "0074", "4000123", "EKU900317", "", &M::TxtRFCImpo,
       "el campo \"RFC Importador\" no es un RFC válido: \"EKU900317\"."},
      {"otro tipo sin identificador", "02", 0, "", "", "", "   ", &M::TxtIdentDocAduanero,
       "el campo \"Ident. Doc. Aduanero\" es requerido para el tipo de documento 02."},
      {"identificador con barra", "20", 0, "", "", "", "AVISO|7", &M::TxtIdentDocAduanero,
       "el campo \"Ident. Doc. Aduanero\" no admite el carácter \"|\"."},
  };
  // All the cases share one sub-form. That works because each sets the type and every other field
  // before adding, so no value of the case before is left.
  c.Abre<M>(ListaCP::Mercancias, 0, [&](M& m) {
    // The description is what puts "(LECHE EN POLVO)" in the expected messages after the number of
    // the goods.
    m.txtDescripcion->setText(QStringLiteral("LECHE EN POLVO"));
    for (const Caso& k : casos) {
      SCOPED_TRACE(k.nombre);
      c.mensajes.mensajes.clear();
      SeleccionaItemPorClaveEspacio(*m.CmbTipoDocumento, QString::fromLatin1(k.tipo));
      // max turns -1 into 0, so the combo is first left on its empty item; the next line then
      // types the unknown key over it.
      m.txtAduana->setCurrentIndex(std::max(k.aduana, 0));
      if (k.aduana < 0) m.txtAduana->setEditText(QStringLiteral("99"));
      // Typed as text and not completed with zeros: "74" has to be refused for not having four
      // digits.
      m.txtPatente->setEditText(QString::fromLatin1(k.patente));
      m.txtPedimentos->setText(QString::fromLatin1(k.numero));
      m.TxtRFCImpo->setText(QString::fromLatin1(k.rfc));
      m.TxtIdentDocAduanero->setText(QString::fromLatin1(k.identificador));
      m.Agrega(Hija::Documentos);
      EXPECT_EQ(c.mensajes.Textos(),
                QStringList{QString::fromUtf8("Mercancía 1 (LECHE EN POLVO): ") + QString::fromUtf8(k.texto)});
      if (k.caja) EXPECT_TRUE(Marcado(m.*k.caja));
      // Checked after every case, so a row written by one refusal is reported under that case's
      // name.
      EXPECT_EQ(c.Filas("TEMP_CP2_M_MERCANCIADOCUMENTACIONADUANERA"), 0);
    }
  });
}

// ---- Transport figure ----

TEST(FiguraCP, CadaChequeo) {
  using Ajuste = std::function<void(frmComplementoCartaPorteFiguraTransporte&)>;
  // Chooses the figure's type by its key. The adjustments below use it too, which is why some of
  // them capture by reference.
  auto tipo = [](frmComplementoCartaPorteFiguraTransporte& f, const char* clave) {
    SeleccionaItemPorClaveEspacio(*f.cmbTiposFigura, QString::fromLatin1(clave));
  };
  // Each row starts from an operator, type 01, with RFC, licence and name, and changes one thing.
  // The save itself is called, so a null message also means that the figure was stored.
  const struct {
    const char* nombre;
    Ajuste ajuste;
    const char* mensaje;
    const char* marcado;
  } casos[] = {
      {"sin tipo", [](auto& f) { f.cmbTiposFigura->setCurrentIndex(-1); }, "El campo \"Tipos Figura\" es requerido. ",
       "cmbTiposFigura"},
      {"sin rfc", [](auto& f) { f.txtRFCFigura->clear(); }, "El campo \"RFC Figura\" es requerido. ", "txtRFCFigura"},
      {"sin rfc, residencia MEX",
       [](auto& f) {
         // A foreign registration number does not replace the RFC when the residence is Mexico.
         f.txtRFCFigura->clear();
         f.TxtNumRegIdTribFigura->setText("123456789");
         f.CmbResidenciaFiscalFigura->setEditText("MEX");
       },
       "El campo \"RFC Figura\" es requerido. ", "txtRFCFigura"},
      {"sin rfc, residencia MEX como la deja la lista",
       [](auto& f) {
         // The same refusal with the description beside the key, as the list leaves it: what
         // counts is the key MEX and not the whole text.
         f.txtRFCFigura->clear();
         f.TxtNumRegIdTribFigura->setText("123456789");
         f.CmbResidenciaFiscalFigura->setEditText(QString::fromUtf8("MEX México"));
       },
       "El campo \"RFC Figura\" es requerido. ", "txtRFCFigura"},
      {"residencia de dos palabras que el catálogo no tiene",
       [](auto& f) {
         // A key with a description that c_Pais lacks is refused as a wrong key, before the
         // missing RFC comes into question.
         f.txtRFCFigura->clear();
         f.TxtNumRegIdTribFigura->setText("123456789");
         f.CmbResidenciaFiscalFigura->setEditText("ZZZ Atlantida");
       },
       "El valor \"ZZZ Atlantida\" del campo \"Residencia Fiscal Figura\" no es una clave de su catálogo; elija un valor de la lista", "CmbResidenciaFiscalFigura"},
      {"extranjera sin rfc",
       [](auto& f) {
         // With a registration number and a residence outside Mexico the RFC may be missing, and
         // the figure is saved.
         f.txtRFCFigura->clear();
         f.TxtNumRegIdTribFigura->setText("123456789");
         f.CmbResidenciaFiscalFigura->setEditText("USA Estados Unidos (los)");
       },
       nullptr, nullptr},
      {"residencia que el catálogo no tiene",
       [](auto& f) {
         // A bare unknown key gets the same answer here as one with a description.
         f.txtRFCFigura->clear();
         f.TxtNumRegIdTribFigura->setText("123456789");
         f.CmbResidenciaFiscalFigura->setEditText("EUA");
       },
       "El valor \"EUA\" del campo \"Residencia Fiscal Figura\" no es una clave de su catálogo; elija un valor de la lista", "CmbResidenciaFiscalFigura"},
      {"operador sin licencia", [](auto& f) { f.TxtNumeroLicenciaFigura->clear(); },
       "El campo \"Número Licencia\" es requerido. ", "TxtNumeroLicenciaFigura"},
      // The SAT takes the licence on the operator only.
      {"notificado sin licencia", [&](auto& f) { tipo(f, "04"); f.TxtNumeroLicenciaFigura->clear(); }, nullptr, nullptr},
      // A licence left from before the type changed (a row loaded, a box typed while it was open).
      {"notificado con licencia", [&](auto& f) { tipo(f, "04"); f.TxtNumeroLicenciaFigura->setText("LIC-1"); },
       "El campo \"Número Licencia\" solo se captura en la figura 01 (Operador): déjelo vacío. ", "TxtNumeroLicenciaFigura"},
      {"propietario con licencia",
       [&](auto& f) {
         // The licence box is closed for an owner, yet setText can still fill it, which stands for
         // a licence left from before. A part is added so that the owner is not refused for having
         // none. The address is also empty, so the expected text shows that the licence is looked
         // at before the address.
         tipo(f, "02");
         EXPECT_FALSE(f.TxtNumeroLicenciaFigura->isEnabled());
         f.TxtNumeroLicenciaFigura->setText("LIC-1");
         f.cmbPartesFigura->setCurrentIndex(2);
         f.cmdAgregarPartesFigura_Click();
       },
       "El campo \"Número Licencia\" solo se captura en la figura 01 (Operador): déjelo vacío. ", "TxtNumeroLicenciaFigura"},
      {"sin nombre, que 3.1 pide", [](auto& f) { f.txtNombreFigura->setText("   "); },
       "El campo \"Nombre Figura\" es requerido. ", "txtNombreFigura"},
      {"propietario sin partes", [&](auto& f) { tipo(f, "02"); f.TxtNumeroLicenciaFigura->clear(); },
       "Sí Tipo Figura es Igual a Propietario o Arrendatario, Debe Ingresar Partes Figura. ", nullptr},
      {"propietario sin país",
       [&](auto& f) {
         // The licence is cleared and a part is added, so the checks get as far as the address,
         // whose country is empty.
         tipo(f, "02");
         f.TxtNumeroLicenciaFigura->clear();
         f.cmbPartesFigura->setCurrentIndex(2);
         f.cmdAgregarPartesFigura_Click();
       },
       "EL campo \"País\" de la sección Domicilio es requerido", "CmbPaisDomicilio"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Captura c;
    c.Abre<frmComplementoCartaPorteFiguraTransporte>(ListaCP::TiposFigura, 0, [&](frmComplementoCartaPorteFiguraTransporte& f) {
      // The valid operator is filled first and the adjustment runs over it. The type goes in
      // before the licence because the licence box is open for an operator.
      tipo(f, "01");
      f.txtRFCFigura->setText(QStringLiteral("EKU9003173C9"));
      f.TxtNumeroLicenciaFigura->setText(QStringLiteral("LIC-1"));
      f.txtNombreFigura->setText(QStringLiteral("JUAN OPERADOR"));
      k.ajuste(f);
      c.mensajes.mensajes.clear();
      f.cmdAgregar_Click();
      EXPECT_EQ(f.Guardada(), k.mensaje == nullptr);
      EXPECT_EQ(c.mensajes.Textos(), k.mensaje ? QStringList{QString::fromUtf8(k.mensaje)} : QStringList{});
      if (k.marcado) EXPECT_TRUE(Marcado(f.findChild<QWidget*>(QString::fromLatin1(k.marcado))));
      // An owner has to be captured with an address, so the tick that asks for one must be on.
      if (QLatin1String(k.nombre) == QLatin1String("propietario sin país"))
        EXPECT_TRUE(f.Domicilio->checkConsiderarDomicilio->isChecked());
    });
  }
}

// The residence chosen with the picker shows key and description and is stored
// as its key.
TEST(FiguraCP, ResidenciaElegidaEnLaListaGuardaSuClave) {
  Captura c;
  // The key is given from the start, since one picker is opened in this test.
  Eleccion pais{QStringLiteral("USA")};
  c.Abre<frmComplementoCartaPorteFiguraTransporte>(ListaCP::TiposFigura, 0, [&](frmComplementoCartaPorteFiguraTransporte& f) {
    f.muestraSelector = [&](frmSeleccionCatalogoCP& s) { pais(s); };
    SeleccionaItemPorClaveEspacio(*f.cmbTiposFigura, QStringLiteral("01"));
    f.TxtNumeroLicenciaFigura->setText(QStringLiteral("LIC-1"));
    f.txtNombreFigura->setText(QStringLiteral("JOHN DRIVER"));
    // There is a registration number and no RFC, which is accepted because the residence picked
    // below is not Mexico.
    f.TxtNumRegIdTribFigura->setText(QStringLiteral("123456789"));
    f.CmdBuscarResidenciaFiscalFigura->click();
    EXPECT_EQ(f.CmbResidenciaFiscalFigura->currentText(), QStringLiteral("USA Estados Unidos (los)"));
    Captura_(f, QStringLiteral("frmComplementoCartaPorteFiguraTransporte_residencia.png"));
    c.mensajes.mensajes.clear();
    f.cmdAgregar_Click();
    EXPECT_TRUE(f.Guardada()) << c.mensajes.Textos().join("|").toStdString();
  });
  // The box showed "USA Estados Unidos (los)", while the column must hold the three letters alone.
  EXPECT_EQ(c.Filas("TEMP_CP2_FT_TIPOSFIGURA", "RESIDENCIAFISCALFIGURA = 'USA'"), 1);
}

// Where a key combo has no list (a picker fills it, or its catalog had no rows
// when the form opened), a "key description" text is looked up where its keys
// come from.
TEST(ClavesCP, SinListaSeBuscaEnSuCatalogo) {
  Captura c;
  // Removes a key before any combo is tried, so that TPAF02 is well formed but unknown at the
  // moment it is looked up.
  c.con->Ejecuta("DELETE FROM CAT_TIPOPERMISO_CP WHERE CLAVE = 'TPAF02'");
  // Where a combo's keys come from: the catalog behind a picker, a list of the complement, or no
  // source at all.
  enum Fuente { Picker, Lista, Ninguna };
  const struct {
    Fuente fuente;
    const char* texto;
    // Beyond unknown keys, the rows fix two rules: a bare key in a combo without items is refused
    // even when the catalog has it, as with "USA", and an empty text passes without any source.
    bool pasa;
  } casos[] = {
      {Picker, "USA Estados Unidos (los)", true}, {Picker, "ZZZ Otro", false},   {Picker, "USA", false},
      {Lista, "TPAF01 Autotransporte", true},     {Lista, "TPAF02 Borrado", false}, {Ninguna, "TPAF01 X", false},
      {Ninguna, "", true},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.texto);
    // The combo receives no items, so the key cannot be found in the control and has to be looked
    // up through the source given to it.
    ComboCaptura combo(true);
    if (k.fuente == Picker) SubformaCP::FijaCatalogoClaves(&combo, 10);
    if (k.fuente == Lista) SubformaCP::FijaListaClaves(&combo, ListaComplemento::PermisoAutotransporteCP);
    combo.setEditText(QString::fromUtf8(k.texto));
    // The answer is the text of the refusal; an empty one means that the key is accepted.
    const QString rechazo = SubformaCP::ClaveFueraDeCatalogo(c.sesion, combo);
    EXPECT_EQ(rechazo.isEmpty(), k.pasa) << rechazo.toStdString();
  }
}

// An owner's parts and address from beginning to end: numbering after a deletion, saving, changing
// the type of a stored figure, and cancelling a new one.
TEST(FiguraCP, PartesDomicilioYCancelar) {
  Captura c;
  Eleccion pais{QStringLiteral("MEX")};
  c.Abre<frmComplementoCartaPorteFiguraTransporte>(ListaCP::TiposFigura, 0, [&](frmComplementoCartaPorteFiguraTransporte& f) {
    f.muestraSelector = [&](frmSeleccionCatalogoCP& s) { pais(s); };
    EXPECT_EQ(f.Partida, 1);
    // The parts stay closed until a type that takes them is chosen; the owner, 02, opens them.
    EXPECT_FALSE(f.frmPartesFigura->isEnabled());
    SeleccionaItemPorClaveEspacio(*f.cmbTiposFigura, QStringLiteral("02"));
    EXPECT_TRUE(f.frmPartesFigura->isEnabled());
    f.txtRFCFigura->setText(QStringLiteral("EKU9003173C9"));
    // A licence is the operator's only: the owner's box is closed.
    EXPECT_FALSE(f.TxtNumeroLicenciaFigura->isEnabled());
    // The RFC may have filled the name already, so it is typed just when it is missing.
    if (f.txtNombreFigura->text().isEmpty()) f.txtNombreFigura->setText(QStringLiteral("PROPIETARIO SA"));
    // Parts: 1 and 2, delete 1, the next is 3; modify 2 keeps its number.
    f.cmdAgregarPartesFigura_Click();
    // Adding without having chosen a part is refused, and no number is spent: the next two parts
    // get 1 and 2.
    EXPECT_EQ(c.mensajes.Textos(), QStringList{QStringLiteral("Debe seleccionar al menos un \"Partes Figura\" ")});
    for (int i : {1, 2}) {
      f.cmbPartesFigura->setCurrentIndex(i);
      f.cmdAgregarPartesFigura_Click();
    }
    // Queued before the deletion, whose question must name the part by its own number.
    c.mensajes.Responde({true});
    f.GridPartesTransporte->setCurrentCell(0, 0);
    f.cmdEliminarPartesFigura_Click();
    EXPECT_EQ(c.mensajes.preguntas.back().texto, QString::fromUtf8("¿Seguro de eliminar partida 1 de Partes Figura?"));
    // With part 1 gone the highest number is 2, so this one gets 3. The item at index 4 is PT05
    // and the one at index 0 is PT01.
    f.cmbPartesFigura->setCurrentIndex(4);
    f.cmdAgregarPartesFigura_Click();
    // Row 0 of the grid is now part 2. Changing it to PT01 must keep its number, so the two rows
    // read 2 PT01 and 3 PT05.
    f.GridPartesTransporte->setCurrentCell(0, 0);
    f.cmdModificarPartesFigura_Click();
    EXPECT_EQ(f.cmdAgregarPartesFigura->text(), QStringLiteral("Guardar"));
    f.cmbPartesFigura->setCurrentIndex(0);
    f.cmdAgregarPartesFigura_Click();
    EXPECT_EQ(f.cmdAgregarPartesFigura->text(), QStringLiteral("Agregar"));
    EXPECT_EQ(Celda(*f.GridPartesTransporte, 0, 0) + Celda(*f.GridPartesTransporte, 0, 1) +
                  Celda(*f.GridPartesTransporte, 1, 0) + Celda(*f.GridPartesTransporte, 1, 1),
              QStringLiteral("2PT013PT05"));
    // The country comes before the state and the postal code; with Mexico chosen, 44100 fills the
    // municipality 039 found in the table below.
    f.Domicilio->CmdBuscarPais->click();
    f.Domicilio->TxtEstadoDomicilio->setText(QStringLiteral("JAL"));
    f.Domicilio->CodigoPostalDomicilio->setText(QStringLiteral("44100"));
    f.Domicilio->TxtCalleDomicilio->setText(QStringLiteral("JUAREZ 10"));
    Captura_(f, QStringLiteral("frmComplementoCartaPorteFiguraTransporte.png"));
    f.cmdAgregar_Click();
    EXPECT_TRUE(f.Guardada());
  });
  // The address is stored with a part of the figure, here number 2, since part 1 was deleted
  // before the save.
  EXPECT_EQ(c.Valor("SELECT PARTIDATFPARTESTRANSPORTE || '|' || PAIS || '|' || MUNICIPIO || '|' || CALLE FROM "
                    "TEMP_CP2_FT_TF_PARTESTRANSPORTEDOMICILIO WHERE FOLIO = ? AND PARTIDATIPOSFIG = 1",
                    {c.folio}),
            QStringLiteral("2|MEX|039|JUAREZ 10"));
  // Reopened and changed to an operator: its address goes, its parts stay.
  c.Abre<frmComplementoCartaPorteFiguraTransporte>(ListaCP::TiposFigura, 1, [&](frmComplementoCartaPorteFiguraTransporte& f) {
    EXPECT_EQ(f.Domicilio->CodigoPostalDomicilio->text(), QStringLiteral("44100"));
    EXPECT_EQ(f.Domicilio->TxtMunicipioDomicilio->text(), QStringLiteral("039"));
    SeleccionaItemPorClaveEspacio(*f.cmbTiposFigura, QStringLiteral("01"));
    EXPECT_TRUE(f.TxtNumeroLicenciaFigura->isEnabled());
    // An operator needs a licence, and the owner was stored without one, so the change of type
    // cannot be saved until it is typed.
    f.TxtNumeroLicenciaFigura->setText(QStringLiteral("LIC-2"));
    f.cmdAgregar_Click();
    EXPECT_TRUE(f.Guardada()) << c.mensajes.Textos().join("|").toStdString();
  });
  EXPECT_EQ(c.Filas("TEMP_CP2_FT_TF_PARTESTRANSPORTEDOMICILIO"), 0);
  EXPECT_EQ(c.Filas("TEMP_CP2_FT_TF_PARTESTRANSPORTE"), 2);
  // A new figure cancelled after saving a part leaves no part behind.
  c.Abre<frmComplementoCartaPorteFiguraTransporte>(ListaCP::TiposFigura, 0, [&](frmComplementoCartaPorteFiguraTransporte& f) {
    // One figure is stored, so the new one takes number 2 on opening.
    EXPECT_EQ(f.Partida, 2);
    SeleccionaItemPorClaveEspacio(*f.cmbTiposFigura, QStringLiteral("03"));
    f.cmbPartesFigura->setCurrentIndex(1);
    f.cmdAgregarPartesFigura_Click();
    // The part is already in the table while its figure has not been saved, so cancelling has to
    // delete it explicitly.
    EXPECT_EQ(c.Filas("TEMP_CP2_FT_TF_PARTESTRANSPORTE", "PARTIDATIPOSFIG = 2"), 1);
    f.CmdCancelar->click();
  });
  EXPECT_EQ(c.Filas("TEMP_CP2_FT_TF_PARTESTRANSPORTE", "PARTIDATIPOSFIG = 2"), 0);
  // The first figure must survive the cancelling of the second: the clean-up touches the rows of
  // the cancelled number alone.
  EXPECT_EQ(c.Filas("TEMP_CP2_FT_TIPOSFIGURA"), 1);
}

// ---- Transactions ----

TEST(SubformasCP, UnaInsercionFallidaDejaLaFilaComoEstaba) {
  Captura c;
  c.forma.TipoCartaPorte = QStringLiteral("Federal");
  c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
  // A stored location and its address, each with a value that can be recognised afterwards, so
  // that a partial save would show.
  EntornoCartaPorte::Fila(*c.con, "TEMP_CP2_UBICACIONES", kA, "", c.folio,
                          {"PARTIDAUBICACIONES", "TIPOUBICACION", "IDUBICACION"}, {1, "Origen", "OR000001"});
  EntornoCartaPorte::Fila(*c.con, "TEMP_CP2_U_UBICACIONESDOMICILIO", kA, "", c.folio, {"PARTIDAUBIC", "PAIS"}, {1, "MEX"});
  // The observer sees each statement and throws at the insertion of the address, which makes the
  // save fail partway through its work.
  c.con->FijaObservador([](const QString& sql) {
    if (sql.startsWith(QLatin1String("INSERT INTO TEMP_CP2_U_UBICACIONESDOMICILIO"))) throw ErrorBD{"falla inyectada", "99"};
  });
  c.Abre<frmComplementoCartaPorteUbicacion>(ListaCP::Ubicaciones, 1, [&](frmComplementoCartaPorteUbicacion& u) {
    LlenaOrigen(u);
    // An ID different from the stored one. Should the failed save leave its change behind, the
    // query at the end would find OR000777.
    u.txtIDUbicaciones->setText(QStringLiteral("OR000777"));
    u.cmdAgregar->click();
    EXPECT_FALSE(u.Guardada());
  });
  // Removed before the checks, so that the queries below run without it.
  c.con->FijaObservador({});
  // The error of the database reaches the person as a message; it is looked for last because
  // others may have come before it.
  EXPECT_EQ(c.mensajes.Textos().last(), QStringLiteral("falla inyectada"));
  EXPECT_EQ(c.Valor("SELECT IDUBICACION FROM TEMP_CP2_UBICACIONES WHERE FOLIO = ?", {c.folio}), QStringLiteral("OR000001"));
  // The old address is still there. A save that replaces it and then fails must not leave the
  // location without one.
  EXPECT_EQ(c.Filas("TEMP_CP2_U_UBICACIONESDOMICILIO"), 1);
}

}  // namespace

// The location and figure sub-forms' boxes, their address block included, stop
// typing no later than their column's length.
TEST(SubformasCP, CajasSeDetienenEnElLargoDeSuColumna) {
  Captura c;
  // Types past the end of each box listed and compares the length left with the column's. The
  // pairs are box and column, and `tabla` is where those columns are.
  auto revisa = [&](QDialog& d, const QString& tabla, std::initializer_list<std::pair<const char*, const char*>> cajas) {
    for (const auto& [caja, columna] : cajas) {
      SCOPED_TRACE(caja);
      // The limit is read from the database and not written here, so a column that grows or
      // shrinks changes the test with it. The next check ensures that it is a text column with a
      // length.
      const InfoColumna info = c.con->Columna(tabla, QString::fromLatin1(columna));
      ASSERT_TRUE(info.tipo == QLatin1String("varchar") && info.longitud > 0) << columna << " " << info.tipo.toStdString();
      auto* linea = d.findChild<QLineEdit*>(QString::fromLatin1(caja));
      ASSERT_NE(linea, nullptr);
      // A closed box takes no keys, and neither does an open one inside a closed frame, so
      // everything from the box up to the dialog is enabled, whatever the form's own state.
      for (QWidget* w = linea; w != &d; w = w->parentWidget()) w->setEnabled(true);
      linea->clear();
      // Five characters more than the column holds. Digits are used because boxes for names,
      // postal codes and licences alike accept them; the check below would fail if a box accepted
      // none.
      QTest::keyClicks(linea, QString(info.longitud + 5, QLatin1Char('7')));
      // A box may stop sooner by the SAT attribute's own length.
      EXPECT_TRUE(!linea->text().isEmpty() && linea->text().size() <= info.longitud)
          << columna << ": " << linea->text().size() << " de " << info.longitud;
    }
  };
  // Shared by the location and the figure, whose address columns have the same names. The array
  // behind an initializer_list lives as long as this variable, so both lambdas can use it.
  const std::initializer_list<std::pair<const char*, const char*>> domicilio = {
      {"TxtCalleDomicilio", "CALLE"},         {"TxtNumExteriorDomicilio", "NUMEROEXTERIOR"},
      {"TxtColoniaDomicilio", "COLONIA"},     {"TxtReferenciaDomicilio", "REFERENCIA"},
      {"TxtEstadoDomicilio", "ESTADO"},       {"CodigoPostalDomicilio", "CODIGOPOSTAL"}};
  c.Abre<frmComplementoCartaPorteUbicacion>(ListaCP::Ubicaciones, 0, [&](frmComplementoCartaPorteUbicacion& u) {
    revisa(u, "TEMP_CP2_UBICACIONES",
           {{"txtIDUbicaciones", "IDUBICACION"},
            {"TxtNombreRemitenteDestinatario", "NOMBREREMITENTEDESTINATARIO"},
            {"txtNombreEstacion", "NOMBREESTACION"}});
    revisa(u, "TEMP_CP2_U_UBICACIONESDOMICILIO", domicilio);
  });
  c.Abre<frmComplementoCartaPorteFiguraTransporte>(ListaCP::TiposFigura, 0, [&](frmComplementoCartaPorteFiguraTransporte& f) {
    revisa(f, "TEMP_CP2_FT_TIPOSFIGURA",
           {{"txtRFCFigura", "RFCFIGURA"}, {"TxtNumeroLicenciaFigura", "NUMLICENCIA"}, {"txtNombreFigura", "NOMBREFIGURA"}});
    // The figure's address is in another table, whose columns may have other lengths, so the same
    // boxes are checked against it too.
    revisa(f, "TEMP_CP2_FT_TF_PARTESTRANSPORTEDOMICILIO", domicilio);
  });
}

// The address is typed from the country on, each box reached with Tab, over what
// the boxes held: the country's key (in small letters too) is completed from
// c_Pais, the state of Mexico, the United States and Canada goes in as its
// c_Estado key, and for Mexico the postal code fills the municipality and the
// locality, whose boxes Tab reaches as it reaches the colony's. What is typed is
// what the location stores.
TEST(UbicacionCP, ElDomicilioSeTecleaEnOrdenDeTab) {
  const struct {
    const char* caso;
    // In tab order. An empty text means that the box is reached and left without typing, so it
    // keeps what the catalogs put in it.
    std::vector<std::pair<const char*, const char*>> tecleos;  // box reached, what is typed into it
    QStringList fila;  // PAIS|ESTADO|CODIGOPOSTAL|MUNICIPIO|LOCALIDAD|COLONIA|CALLE|NUMEROEXTERIOR|NUMEROINTERIOR|REFERENCIA
  } casos[] = {
      // The state's key typed in small letters goes in as its key; Tab passes through the
      // municipality and locality the postal code filled, and the colony.
      {"México",
       {{"CmbPaisDomicilio", "mex"}, {"TxtEstadoDomicilio", "jal"}, {"CodigoPostalDomicilio", "44100"},
        {"TxtMunicipioDomicilio", ""}, {"TxtLocalidadDomicilio", ""}, {"TxtColoniaDomicilio", ""},
        {"TxtCalleDomicilio", "AV. PATRIA"}, {"TxtNumExteriorDomicilio", "120"}, {"TxtNumInteriorDomicilio", "4B"},
        {"TxtReferenciaDomicilio", "FRENTE AL PARQUE"}},
       {"MEX", "JAL", "44100", "039", "03", "", "AV. PATRIA", "120", "4B", "FRENTE AL PARQUE"}},
      {"México, la colonia de su código postal",
       {{"CmbPaisDomicilio", "MEX"}, {"TxtEstadoDomicilio", "Tab"}, {"CodigoPostalDomicilio", "86930"},
        {"TxtMunicipioDomicilio", ""}, {"TxtLocalidadDomicilio", ""}, {"TxtColoniaDomicilio", "1809"},
        {"TxtCalleDomicilio", "CALLE 5"}, {"TxtNumExteriorDomicilio", "8"}, {"TxtNumInteriorDomicilio", "A"},
        {"TxtReferenciaDomicilio", "BODEGA"}},
       {"MEX", "TAB", "86930", "001", "", "1809", "CALLE 5", "8", "A", "BODEGA"}},
      {"Canadá",
       {{"CmbPaisDomicilio", "can"}, {"TxtEstadoDomicilio", "on"}, {"CodigoPostalDomicilio", "K1A 0B1"},
        {"TxtMunicipioDomicilio", "Ottawa"}, {"TxtLocalidadDomicilio", ""}, {"TxtColoniaDomicilio", ""},
        {"TxtCalleDomicilio", "Wellington St"}, {"TxtNumExteriorDomicilio", "111"}, {"TxtNumInteriorDomicilio", "2"},
        {"TxtReferenciaDomicilio", "Parliament"}},
       {"CAN", "ON", "K1A 0B1", "Ottawa", "", "", "Wellington St", "111", "2", "Parliament"}},
      {"Estados Unidos",
       {{"CmbPaisDomicilio", "USA"}, {"TxtEstadoDomicilio", "TX"}, {"CodigoPostalDomicilio", "75001"},
        {"TxtMunicipioDomicilio", "DALLAS"}, {"TxtLocalidadDomicilio", "ADDISON"}, {"TxtColoniaDomicilio", "BELT LINE"},
        {"TxtCalleDomicilio", "MAIN ST"}, {"TxtNumExteriorDomicilio", "15"}, {"TxtNumInteriorDomicilio", "2"},
        {"TxtReferenciaDomicilio", "DOCK 3"}},
       {"USA", "TX", "75001", "DALLAS", "ADDISON", "BELT LINE", "MAIN ST", "15", "2", "DOCK 3"}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    Captura c;
    ASSERT_NO_FATAL_FAILURE(capturacp::CargaCatalogos(*c.con));  // the states and municipalities of Tabasco
    c.forma.TipoCartaPorte = QStringLiteral("Federal");
    c.Abre<frmComplementoCartaPorteUbicacion>(ListaCP::Ubicaciones, 0, [&](frmComplementoCartaPorteUbicacion& u) {
      u.show();
      DomicilioCP& d = *u.FrameDomicilio;
      // Boxes that held something: what is typed replaces it.
      for (QLineEdit* e : {d.TxtCalleDomicilio, d.TxtNumExteriorDomicilio, d.TxtNumInteriorDomicilio, d.TxtReferenciaDomicilio})
        e->setText(QStringLiteral("ANTERIOR"));
      // The first box is entered with a click and the rest with Tab, so each arrival also proves
      // the tab order.
      bool primero = true;
      for (const auto& [caja, texto] : k.tecleos) {
        SCOPED_TRACE(caja);
        if (primero) {
          ClicYEscribe(d.CmbPaisDomicilio->lineEdit(), QString());
          primero = false;
        } else {
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        // Looked up inside the address block, so the names are those of its boxes and not others
        // of the location.
        QWidget* esperada = d.findChild<QWidget*>(QString::fromLatin1(caja));
        ASSERT_TRUE(foco == esperada || esperada->isAncestorOf(foco))
            << "the focus went to " << foco->objectName().toStdString();
        // When the arrival selects something it must select the whole text; a partial selection
        // would leave part of "ANTERIOR" beside what is typed.
        if (auto* e = qobject_cast<QLineEdit*>(foco); e && e->hasSelectedText()) EXPECT_EQ(e->selectedText(), e->text());
        QTest::keyClicks(foco, QString::fromUtf8(texto));
      }
      // The last box has to be left too before the row is read.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      // The row the block would store, taken without saving, so it holds keys and not the
      // descriptions shown. 86930, for example, gives municipality 001 and no locality.
      const SubformasCP::FilaCP f = d.Fila();
      QStringList fila;
      for (const char* col : {"PAIS", "ESTADO", "CODIGOPOSTAL", "MUNICIPIO", "LOCALIDAD", "COLONIA", "CALLE", "NUMEROEXTERIOR",
                              "NUMEROINTERIOR", "REFERENCIA"})
        fila << f.value(QString::fromLatin1(col)).toString();
      EXPECT_EQ(fila, k.fila);
      c.mensajes.mensajes.clear();
      EXPECT_TRUE(d.ValidaDomicilioCP()) << c.mensajes.Textos().join("|").toStdString();
      // The file is named after the country's key, so the two Mexican cases write to the same
      // name.
      Captura_(u, QStringLiteral("frmComplementoCartaPorteUbicacion_domicilio_%1.png").arg(fila.front()));
    });
  }
}

// Keys typed one by one into the control that has the focus (into `fijo` when
// given): "{Tab}", "{ShiftTab}", "{Right}", "{Left}", "{Home}", "{BS}" and
// "{Pegar}" (Ctrl+V) name keys; ":" goes with Shift pressed first when
// `mayusculas`, as a keyboard sends it.
void Teclea(const QString& teclas, QWidget* fijo = nullptr, bool mayusculas = false) {
  // The names are matched as text at the current position, braces included, and each stands for
  // one key with its modifiers.
  const std::pair<const char*, std::pair<Qt::Key, Qt::KeyboardModifiers>> nombradas[] = {
      {"{Tab}", {Qt::Key_Tab, Qt::NoModifier}},     {"{ShiftTab}", {Qt::Key_Backtab, Qt::ShiftModifier}},
      {"{Right}", {Qt::Key_Right, Qt::NoModifier}}, {"{Left}", {Qt::Key_Left, Qt::NoModifier}},
      {"{Home}", {Qt::Key_Home, Qt::NoModifier}},   {"{BS}", {Qt::Key_Backspace, Qt::NoModifier}},
      {"{Pegar}", {Qt::Key_V, Qt::ControlModifier}}};
  // Has no step of its own: the position moves by the length of a name, five for "{Tab}", or by
  // one for a plain character.
  for (qsizetype i = 0; i < teclas.size();) {
    // Asked again before every key, because a Tab just typed may have moved the focus to another
    // box.
    QWidget* w = fijo ? fijo : QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    bool nombrada = false;
    for (const auto& [nombre, tecla] : nombradas)
      if (teclas.mid(i).startsWith(QLatin1String(nombre))) {
        QTest::keyClick(w, tecla.first, tecla.second);
        i += qsizetype(qstrlen(nombre));
        nombrada = true;
        break;
      }
    if (nombrada) continue;
    const QChar ch = teclas[i++];
    // Shift goes down as a separate key event before the colon and up after it, so the box must
    // not take the lone Shift for something typed.
    if (ch == u':' && mayusculas) {
      QTest::keyPress(w, Qt::Key_Shift);
      QTest::keyClick(w, ':', Qt::ShiftModifier);
      QTest::keyRelease(w, Qt::Key_Shift);
    } else {
      QTest::keyClicks(w, QString(ch));
    }
  }
}

// The departure or arrival time is typed as a person types it, over the time the
// box holds (18:30:15): entered by a click anywhere on the box, by Tab, or by Tab
// and Home, what is typed is the whole time. Backspace takes back the last
// character (all of them taken back, the box shows 18:30:15 again) and Right goes
// on to the next section as ":" does; Left and Home start the time again. What cannot be a time is refused in words, once, and the
// box keeps 18:30:15 whatever else of it is typed.
TEST(UbicacionCP, LaHoraSeTeclea) {
  Captura c;
  c.forma.TipoCartaPorte = QStringLiteral("Federal");
  c.Abre<frmComplementoCartaPorteUbicacion>(ListaCP::Ubicaciones, 0, [&](frmComplementoCartaPorteUbicacion& u) {
    u.show();
    QTimeEdit* hora = u.TxtHoraSalidaLlegada;
    // The line box inside the time box. Clicks go to it because it covers the digits, while the
    // focus belongs to the time box, as checked further down.
    QLineEdit* interna = hora->findChild<QLineEdit*>();
    ASSERT_NE(interna, nullptr);
    // ConMayusculas: a click, and the keys sent to the inner line box, ":" with Shift pressed first.
    enum Entrada { ClicAlCentro, ClicAlFinal, ClicAlInicio, Tab, TabEInicio, ConMayusculas };
    // The time put back before every typing. Its hour, minutes and seconds all differ from zero,
    // so a typing that replaces just one section shows in the result.
    const QTime conserva(18, 30, 15);
    const struct {
      const char* tecleo;
      // What the box must hold after it is left. Sections that were not typed become zero, so "7"
      // gives 07:00:00 and not 07:30:15.
      QTime hora;
      const char* aviso;  // the refusal, when the typing cannot be a time
    } tecleos[] = {
        {"09:00", QTime(9, 0)},
        {"0900", QTime(9, 0)},
        {"0945", QTime(9, 45)},
        {"945", QTime(9, 45)},
        {"7", QTime(7, 0)},
        {"07:00:00", QTime(7, 0)},
        {"08:30:00", QTime(8, 30)},
        {"18:30:15", QTime(18, 30, 15)},
        {"183015", QTime(18, 30, 15)},
        {"8:5", QTime(8, 5)},
        {"0930{BS}{BS}15", QTime(9, 15)},
        {"7{BS}", conserva},
        {"07{BS}{BS}{BS}9", QTime(9, 0)},
        {"10{Right}20", QTime(10, 20)},
        {"1{Right}5", QTime(1, 5)},
        {"10:{Right}20", QTime(10, 20)},
        {"10{Home}20", QTime(20, 0)},
        {"10{Left}7", QTime(7, 0)},
        {"25", conserva, "La hora \"25\" no es válida: las horas van de 00 a 23. La caja conserva la hora 18:30:15."},
        // An hour of one digit with one more after it and no separator reads as an hour of two.
        {"99", conserva, "La hora \"99\" no es válida: las horas van de 00 a 23. La caja conserva la hora 18:30:15."},
        {"35", conserva, "La hora \"35\" no es válida: las horas van de 00 a 23. La caja conserva la hora 18:30:15."},
        {"9:9", QTime(9, 9)},
        {"9{Right}9", QTime(9, 9)},
        {"24:00", conserva, "La hora \"24\" no es válida: las horas van de 00 a 23. La caja conserva la hora 18:30:15."},
        {"18:61", conserva,
         "La hora \"18:61\" no es válida: los minutos van de 00 a 59. La caja conserva la hora 18:30:15."},
        {"0975", conserva, "La hora \"0975\" no es válida: los minutos van de 00 a 59. La caja conserva la hora 18:30:15."},
        {"18:30:75", conserva,
         "La hora \"18:30:75\" no es válida: los segundos van de 00 a 59. La caja conserva la hora 18:30:15."},
        {"12:00:00:00", conserva,
         "La hora \"12:00:00:0\" no es válida: una hora lleva horas, minutos y segundos, nada más. La caja conserva la "
         "hora 18:30:15."},
        {"7a", conserva,
         "La hora \"7a\" no es válida: una hora se escribe con números, como 18:30:15. La caja conserva la hora "
         "18:30:15."},
        {"25{BS}{BS}9", conserva,
         "La hora \"25\" no es válida: las horas van de 00 a 23. La caja conserva la hora 18:30:15."},
    };
    // Every typing is repeated for each way of entering the box, because a click, a Tab and Home
    // leave the cursor or the selection in different places and the result must not depend on it.
    for (const Entrada entrada : {ClicAlCentro, ClicAlFinal, ClicAlInicio, Tab, TabEInicio, ConMayusculas}) {
      for (const auto& k : tecleos) {
        SCOPED_TRACE(std::to_string(int(entrada)) + " " + k.tecleo);
        const QString texto = QString::fromLatin1(k.tecleo);
        hora->setTime(conserva);
        // The focus is first taken to the date, so that each round enters the time box anew and
        // not in the middle of the last typing.
        u.TxtFechaSalidaLlegada->setFocus();
        QApplication::processEvents();
        c.mensajes.mensajes.clear();
        if (entrada == Tab || entrada == TabEInicio) {
          hora->setFocus(Qt::TabFocusReason);
          QApplication::processEvents();
          if (entrada == TabEInicio) QTest::keyClick(hora, Qt::Key_Home);
          Teclea(texto);
        } else if (entrada == ConMayusculas) {
          // The empty text makes this a click alone; the keys then go to the inner line box,
          // whoever has the focus.
          ClicYEscribe(interna, QString());
          Teclea(texto, interna, true);
        } else {
          // The centre, three pixels from the right edge and two from the left, so that the click
          // falls on different sections of the time.
          const QPoint punto = entrada == ClicAlCentro ? interna->rect().center()
                               : entrada == ClicAlFinal ? QPoint(interna->width() - 3, interna->height() / 2)
                                                        : QPoint(2, interna->height() / 2);
          ClicYEscribe(interna, QString(), punto);
          Teclea(texto);
        }
        // No typing may leave the box by itself, even after seconds or a refusal.
        EXPECT_EQ(QApplication::focusWidget(), hora);
        // Leaving the box ends the typing, and the time is read after that.
        u.TxtFechaSalidaLlegada->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(hora->time(), k.hora) << hora->text().toStdString();
        EXPECT_EQ(hora->text(), k.hora.toString(QStringLiteral("HH:mm:ss")));
        // Exactly one message for a refused typing. "25{BS}{BS}9" is refused at 25 and the keys
        // after it bring no other, and "12:00:00:00" is refused at the first digit too many, which
        // is why its text quotes "12:00:00:0".
        EXPECT_EQ(c.mensajes.Textos(), k.aviso ? QStringList{QString::fromUtf8(k.aviso)} : QStringList{});
        if (k.aviso) EXPECT_EQ(c.mensajes.mensajes.front().icono, Icono::Exclamacion);
      }
    }
  });
}

// What the location stores is what the time and distance boxes showed when a
// person typed into them with Tab between, over 18:30:15 and a distance of 250.50:
// Tab leaves the time box for the distance, Shift+Tab for the date, the time typed
// before it kept; a pasted time is the time; a time refused keeps the box's own.
TEST(UbicacionCP, LaHoraYLaDistanciaSeTecleanConTab) {
  const struct {
    const char* caso;
    // Put on the clipboard for "{Pegar}"; it is empty in the cases that do not paste.
    const char* portapapeles;
    const char* teclas;  // from a click on the time box
    // An object name, compared with the widget that has the focus when the last key has been
    // handled.
    const char* foco;    // where the last key left the focus
    QTime hora;
    const char* distancia;
    bool rechazo;
  } casos[] = {
      {"7, Tab, 150", "", "7{Tab}150", "txtDistanciaRecorrida", QTime(7, 0), "150", false},
      {"09, Tab, 30", "", "09{Tab}30", "txtDistanciaRecorrida", QTime(9, 0), "30", false},
      {"10, Right, 20, Tab, 5", "", "10{Right}20{Tab}5", "txtDistanciaRecorrida", QTime(10, 20), "5", false},
      {"pegada, Tab, 150", "09:00:30", "{Pegar}{Tab}150", "txtDistanciaRecorrida", QTime(9, 0, 30), "150", false},
      {"7, Shift+Tab", "", "7{ShiftTab}", "TxtFechaSalidaLlegada", QTime(7, 0), "250.5", false},
      {"24:00 rechazada, Tab, 150", "", "24:00{Tab}150", "txtDistanciaRecorrida", QTime(18, 30, 15), "150", true},
      {"pegada inválida, Tab, 150", "09:00 hrs", "{Pegar}{Tab}150", "txtDistanciaRecorrida", QTime(18, 30, 15), "150",
       true},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    Captura c;
    c.forma.TipoCartaPorte = QStringLiteral("Federal");
    c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(k.portapapeles));
    c.Abre<frmComplementoCartaPorteUbicacion>(ListaCP::Ubicaciones, 0, [&](frmComplementoCartaPorteUbicacion& u) {
      LlenaOrigen(u);
      // Made a destination because a federal destination needs a distance, so both boxes matter to
      // the save.
      u.cbTipoUbicacion->setCurrentIndex(1);
      u.txtIDUbicaciones->setText(QStringLiteral("DE000001"));
      u.TxtFechaSalidaLlegada->setDate(QDate(2026, 12, 2));
      u.TxtHoraSalidaLlegada->setTime(QTime(18, 30, 15));
      // A distance already present, so that the typed one has to replace it whole: 150 and not
      // 250.5 with more digits. In the Shift+Tab case it must stay.
      u.txtDistanciaRecorrida->setValor(Decimal::De("250.5"));
      c.mensajes.mensajes.clear();
      ClicYEscribe(u.TxtHoraSalidaLlegada->findChild<QLineEdit*>(), QString());
      Teclea(QString::fromLatin1(k.teclas));
      QWidget* foco = QApplication::focusWidget();
      EXPECT_EQ(foco ? foco->objectName() : QString(), QString::fromLatin1(k.foco));
      EXPECT_EQ(c.mensajes.Textos().size(), k.rechazo ? 1 : 0) << c.mensajes.Textos().join("|").toStdString();
      // click() does not move the focus, so the box last typed into is left here, before the save
      // reads it.
      u.txtIDUbicaciones->setFocus();
      c.mensajes.mensajes.clear();
      // The save is accepted even after a refused time, since the box still holds a valid one,
      // 18:30:15.
      u.cmdAgregar->click();
      EXPECT_TRUE(u.Guardada()) << c.mensajes.Textos().join("|").toStdString();
    });
    Registros r = c.con->Consulta(
        "SELECT FECHAHORASALIDALLEGADA, DISTANCIARECORRIDA FROM TEMP_CP2_UBICACIONES WHERE FOLIO = ? AND QUIEN = ?",
        {c.folio, kA});
    ASSERT_TRUE(r.Siguiente());
    EXPECT_EQ(r.FechaHora("FECHAHORASALIDALLEGADA"), QDateTime(QDate(2026, 12, 2), k.hora));
    // Compared as numbers, so the decimals the column adds do not matter.
    EXPECT_EQ(Decimal::DeVariant(r.Valor("DISTANCIARECORRIDA")), Decimal::De(QString::fromLatin1(k.distancia)));
  }
}

// A time pasted into the box over 18:30:15, by Ctrl+V, Shift+Insert or the box's
// menu, "Pegar": a time is the time, whatever its separators and the blanks
// around it; any other text is refused in words and the box keeps 18:30:15.
TEST(UbicacionCP, LaHoraSePega) {
  Captura c;
  c.forma.TipoCartaPorte = QStringLiteral("Federal");
  c.Abre<frmComplementoCartaPorteUbicacion>(ListaCP::Ubicaciones, 0, [&](frmComplementoCartaPorteUbicacion& u) {
    u.show();
    QTimeEdit* hora = u.TxtHoraSalidaLlegada;
    QLineEdit* interna = hora->findChild<QLineEdit*>();
    ASSERT_NE(interna, nullptr);
    // Three ways to the same paste: two key combinations and the context menu. Each has to give
    // the same times and the same refusals.
    enum Via { CtrlV, ShiftInsert, Menu };
    const struct {
      const char* texto;
      QTime hora;
      const char* aviso;
    } casos[] = {
        {"09:00:30", QTime(9, 0, 30)},
        {" 7:05\n", QTime(7, 5)},
        {"0945", QTime(9, 45)},
        {"24:00", QTime(18, 30, 15),
         "El texto pegado \"24:00\" no es una hora válida: las horas van de 00 a 23. La caja conserva la hora 18:30:15."},
        {"99", QTime(18, 30, 15),
         "El texto pegado \"99\" no es una hora válida: las horas van de 00 a 23. La caja conserva la hora 18:30:15."},
        {"hola", QTime(18, 30, 15),
         "El texto pegado \"hola\" no es una hora válida: una hora se escribe con números, como 18:30:15. La caja "
         "conserva la hora 18:30:15."},
    };
    for (const Via via : {CtrlV, ShiftInsert, Menu})
      for (const auto& k : casos) {
        SCOPED_TRACE(std::to_string(int(via)) + " " + k.texto);
        hora->setTime(QTime(18, 30, 15));
        c.mensajes.mensajes.clear();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(k.texto));
        ClicYEscribe(interna, QStringLiteral("1"));  // a typing begun is replaced by the paste
        if (via == CtrlV) {
          QTest::keyClick(hora, Qt::Key_V, Qt::ControlModifier);
        } else if (via == ShiftInsert) {
          QTest::keyClick(hora, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
          // The menu a right click opens; its "Pegar" clicked as a person does.
          bool pegado = false;
          // Queued before the menu opens because the menu runs its own event loop and the event
          // sent below does not return until it closes. `pegado` outlives the callback for the
          // same reason.
          QTimer::singleShot(0, [&pegado] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            // The action is found by its text, in English or Spanish according to the translation
            // loaded, with the "&" of its shortcut letter removed. A disabled one does not count.
            for (QAction* a : menu->actions())
              if ((a->text().remove(u'&').startsWith(QLatin1String("Paste")) || a->text().remove(u'&').startsWith(QLatin1String("Pegar"))) && a->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                pegado = true;
                return;
              }
            // When no action matched, the menu is closed so that the test fails at the check below
            // instead of waiting for ever.
            menu->close();
          });
          QContextMenuEvent menu(QContextMenuEvent::Mouse, interna->rect().center(),
                                 interna->mapToGlobal(interna->rect().center()));
          // Sent to the time box, whose own menu is the one under test. It returns when the menu
          // has closed.
          QApplication::sendEvent(hora, &menu);
          EXPECT_TRUE(pegado);
        }
        // The paste is judged after leaving the box, like a typed time, so a refusal repeated on
        // leaving would show as a second message.
        u.TxtFechaSalidaLlegada->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(hora->time(), k.hora);
        EXPECT_EQ(hora->text(), k.hora.toString(QStringLiteral("HH:mm:ss")));
        EXPECT_EQ(c.mensajes.Textos(), k.aviso ? QStringList{QString::fromUtf8(k.aviso)} : QStringList{});
      }
  });
}

// "Guardar" of the Carta Porte warns of an arrival that is not after the
// departure of the origin before it, naming both with their times: answered
// no, nothing is stored and the locations tab shows.
TEST(UbicacionCP, LlegadaNoPosteriorASalidaSeAdvierteAlGuardar) {
  struct Caso {
    const char* nombre;
    // In the order of their numbers. The beginning of the ID decides the type: "OR" makes an
    // origin and anything else a destination.
    std::vector<std::pair<const char*, const char*>> ubicaciones;  // id, date and time
    const char* aviso;
  };
  // A destination is compared with the origin just before it. In the last case 07:00 follows 06:00
  // and is fine, while 08:30 against the second origin's 09:00 brings the warning, which names
  // that pair alone. An equal time counts as not later.
  const Caso casos[] = {
      {"llegada después", {{"OR000001", "2026-12-28 08:00:00"}, {"DE000001", "2026-12-28 18:00:00"}}, nullptr},
      {"llegada a la misma hora",
       {{"OR000001", "2026-12-28 08:00:00"}, {"DE000001", "2026-12-28 08:00:00"}},
       "La llegada al destino DE000001 (2026-12-28 08:00:00) no es posterior a la salida del origen OR000001 "
       "(2026-12-28 08:00:00)."},
      {"llegada antes",
       {{"OR000001", "2026-12-28 18:00:00"}, {"DE000001", "2026-12-28 08:00:00"}},
       "La llegada al destino DE000001 (2026-12-28 08:00:00) no es posterior a la salida del origen OR000001 "
       "(2026-12-28 18:00:00)."},
      {"segundo tramo",
       {{"OR000001", "2026-12-28 06:00:00"}, {"DE000001", "2026-12-28 07:00:00"}, {"OR000002", "2026-12-28 09:00:00"},
        {"DE000002", "2026-12-28 08:30:00"}},
       "La llegada al destino DE000002 (2026-12-28 08:30:00) no es posterior a la salida del origen OR000002 "
       "(2026-12-28 09:00:00)."},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Captura c;
    // Increased before each insertion, so the numbers start at 1 and follow the order of the list.
    int partida = 0;
    for (const auto& [id, fecha] : k.ubicaciones)
      EntornoCartaPorte::Fila(*c.con, "TEMP_CP2_UBICACIONES", kA, "", c.folio,
                              {"PARTIDAUBICACIONES", "TIPOUBICACION", "IDUBICACION", "FECHAHORASALIDALLEGADA"},
                              {++partida, QLatin1String(id).startsWith(QLatin1String("OR")) ? "Origen" : "Destino", id,
                               QDateTime::fromString(QString::fromLatin1(fecha), QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    c.mensajes.preguntas.clear();
    // The answer is "no". Where a warning is expected it must stop the save; in the first case it
    // stays unused because nothing is asked.
    c.mensajes.Responde({false});
    c.forma.cmdGuardar_Click();
    // With dates in order the check is just that no question was asked; whether the rest of the
    // Carta Porte is complete enough to be saved is not looked at.
    if (!k.aviso) {
      EXPECT_TRUE(c.mensajes.preguntas.empty()) << c.mensajes.preguntas[0].texto.toStdString();
      continue;
    }
    ASSERT_EQ(c.mensajes.preguntas.size(), 1u);
    EXPECT_EQ(c.mensajes.preguntas[0].texto,
              QString::fromLatin1(k.aviso) + QStringLiteral(" ¿Desea guardar la Carta Porte con esas fechas?"));
    EXPECT_FALSE(c.forma.Guardada());
    // The title is the same in the case with four locations, so the number in it is not their
    // count.
    EXPECT_EQ(c.forma.SSCartaPorte->tabText(c.forma.SSCartaPorte->currentIndex()), QStringLiteral("Ubicaciones (2)"));
  }
}

// A character no database stores, pasted into each key box of a goods row (one
// its catalog is looked up for, as it is left and at the save): leaving the box
// tells one box naming it, the form stays open with what was pasted, and
// "Agregar" refuses it naming it again; nothing is saved.
TEST(MercanciaCP, CaracterPegadoEnUnaClaveSeNombraYLaFormaSigue) {
  using Caja = std::function<QComboBox*(frmComplementoCartaPorteMercancia&)>;
  const struct {
    const char* campo;
    const char* seccion;
    // Returns the box to test after making it usable: the hazard boxes need a product that may be
    // hazardous and the answer "Sí", and the weight unit needs its tab in front.
    Caja caja;
  } cajas[] = {
      {"Bienes Transp", "Federal", [](auto& m) { return m.CmbBienesTransp; }},
      {"Clave Unidad", "Federal", [](auto& m) { return m.CmbClaveUnidad; }},
      {"Moneda", "Federal", [](auto& m) { return m.CmbMoneda; }},
      {"Fracción Arancelaria", "Federal", [](auto& m) { return m.CmbFraccionArancelaria; }},
      {"Clave STCC", "Ferroviario", [](auto& m) { return m.CmbClaveSTCC; }},
      {"Clave Material Peligroso", "Federal",
       [](auto& m) {
         m.CmbBienesTransp->setEditText(QStringLiteral("10101500"));  // hazardous or not, at choice
         SeleccionaItemPorTexto(*m.CmbMaterialPeligroso, QString::fromUtf8("Sí"));
         return m.CmbClaveMaterialPeligroso;
       }},
      {"Embalaje", "Federal",
       [](auto& m) {
         m.CmbBienesTransp->setEditText(QStringLiteral("10101500"));  // packed when it is hazardous
         SeleccionaItemPorTexto(*m.CmbMaterialPeligroso, QString::fromUtf8("Sí"));
         return m.CmbEmbalaje;
       }},
      {"Unidad Peso", "Maritimo",
       [](auto& m) {
         // The paste goes to a box that has to be on the visible tab, and this one is on the
         // maritime detail's.
         m.SSTMercancias->setCurrentWidget(m.frmDetalleMercancia);
         return m.CmbUnidadPeso;
       }},
  };
  for (const auto& k : cajas) {
    Captura c;
    c.forma.TipoCartaPorte = QString::fromLatin1(k.seccion);
    c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
    // One capture serves all the characters of a box, with a new goods row opened for each. This
    // works because none of them is saved.
    for (const CaracterNoGuardable& car : CaracteresNoGuardables()) {
      SCOPED_TRACE(std::string(k.campo) + " " + car.nombre);
      c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
        // Valid goods first, so that the pasted character is the one reason for the refusal. The
        // box is prepared after this because the filling also sets the product.
        LlenaMercancia(m);
        QComboBox* caja = k.caja(m);
        ASSERT_TRUE(caja->isEnabled());
        c.mensajes.mensajes.clear();
        // Ordinary letters with the character at the end, so the text looks like a harmless key on
        // screen.
        const QString pegado = QStringLiteral("KGM") + QChar(car.codigo);
        ASSERT_NO_FATAL_FAILURE(Pega(caja, pegado));
        EXPECT_EQ(caja->currentText(), pegado);
        // Pasting says nothing by itself; the message comes when the box is left.
        EXPECT_TRUE(c.mensajes.Textos().isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The same text is expected on leaving the box and at the save, so the caption and the
        // character are named alike both times.
        const QStringList aviso{AvisoDeCaracter(QString::fromUtf8(k.campo), car)};
        EXPECT_EQ(c.mensajes.Textos(), aviso);
        EXPECT_TRUE(m.isVisible());
        EXPECT_EQ(caja->currentText(), pegado);
        EXPECT_TRUE(Marcado(caja));
        // Emptied so that the refusal of the save is counted on its own and not together with the
        // one on leaving.
        c.mensajes.mensajes.clear();
        QTest::mouseClick(m.cmdAgregar, Qt::LeftButton);
        EXPECT_EQ(c.mensajes.Textos(), aviso);
        EXPECT_FALSE(m.Guardada());
        EXPECT_TRUE(m.isVisible());
        EXPECT_EQ(caja->currentText(), pegado);
        // Closed without saving, so that the count of stored goods below stays at zero for the
        // next character.
        m.reject();
      });
      EXPECT_EQ(c.Filas(QStringLiteral("TEMP_CP2_M_MERCANCIA")), 0);
    }
  }
}

// A character no database stores, pasted into any box of a goods row's customs
// document, identification guide or quantity transported, is refused on that
// list's "Agregar" in one box naming the caption the person sees (never its
// column or object name); nothing of the row is written and the form stays open.
TEST(MercanciaCP, CaracterPegadoEnUnaListaDeLaMercanciaNombraSuEtiqueta) {
  using Hija = frmComplementoCartaPorteMercancia::Hija;
  const struct {
    Hija hija;
    // The object name of the frame that holds the list's boxes. The boxes are found inside it, so
    // one added to the frame later is tested without touching this table.
    const char* marco;
    const char* tabla;
  } listas[] = {
      {Hija::Documentos, "frmDocumentos", "TEMP_CP2_M_MERCANCIADOCUMENTACIONADUANERA"},
      {Hija::Guias, "frmGuias", "TEMP_CP2_M_MERCANCIAGUIASIDENTIFICACION"},
      {Hija::Cantidades, "FrmCantidadTransporta", "TEMP_CP2_M_MERCANCIACANTIDADTRANSPORTA"},
  };
  // Column names that must not appear in a message to the person. All of them are tried against
  // every message, whichever list it comes from.
  const QStringList columnas = {"TIPODOCUMENTO", "NUMPEDIMENTO", "IDENTDOCADUANERO", "RFCIMPO",
                                "NUMEROGUIAIDENTIFICACION", "DESCRIPGUIAIDENTIFICACION", "PESOGUIAIDENTIFICACION",
                                "CANTIDAD", "IDORIGEN", "IDDESTINO", "CVETRANSPORTE"};
  Captura c;
  c.forma.TipoCartaPorte = QStringLiteral("Federal");
  // A transfer offers the guides, and an international entry the customs documents, so the lists
  // under test are open.
  c.forma.TipoComprobante = QStringLiteral("T");
  c.forma.CmbTrasporteInternacional->setCurrentIndex(0);
  c.forma.CmbEntradaOSalidaMercancia->setCurrentIndex(1);
  // Counts the boxes tried, for the check at the end.
  int revisadas = 0;
  for (const auto& l : listas)
    // A pedimento's boxes, then another document's identifier.
    for (const char* tipo : l.hija == Hija::Documentos ? std::vector<const char*>{"01", "02"}
                                                       : std::vector<const char*>{""}) {
      c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
        auto* marco = m.findChild<QWidget*>(QString::fromLatin1(l.marco));
        ASSERT_NE(marco, nullptr);
        // Brings forward the tab that contains the frame, whatever its position, since the boxes
        // have to be on screen to take the paste and the click.
        for (int t = 0; t < m.SSTMercancias->count(); ++t)
          if (m.SSTMercancias->widget(t)->isAncestorOf(marco)) m.SSTMercancias->setCurrentIndex(t);
        if (*tipo) SeleccionaItemPorClaveEspacio(*m.CmbTipoDocumento, QString::fromLatin1(tipo));
        // Gathered before anything is pasted, so the set of boxes is the one that is open for the
        // chosen document type.
        QList<QWidget*> cajas;
        for (QWidget* w : marco->findChildren<QWidget*>()) {
          auto* linea = qobject_cast<QLineEdit*>(w);
          // Leaves out line boxes that are the inside of a combo or of a date or number spinner,
          // because the outer control stands for them, and numeric boxes, which are not free text.
          // Read-only boxes cannot be pasted into.
          const bool propia = linea && !linea->isReadOnly() && !qobject_cast<QComboBox*>(w->parentWidget()) &&
                              !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && !qobject_cast<CajaNumero*>(w);
          auto* combo = qobject_cast<QComboBox*>(w);
          if ((propia || (combo && combo->isEditable())) && w->isEnabled()) cajas << w;
        }
        for (QWidget* caja : cajas) {
          SCOPED_TRACE(caja->objectName().toStdString());
          ++revisadas;
          // Kept to be put back afterwards.
          const QString antes = TextoDeControl(*caja);
          // The character U+0001 goes in the middle, between ordinary letters, so it is not
          // removed with the blanks at the ends.
          ASSERT_NO_FATAL_FAILURE(Pega(caja, QStringLiteral("AB") + QChar(0x0001) + QStringLiteral("C")));
          c.mensajes.mensajes.clear();
          QTest::mouseClick(m.BotonAgregar(l.hija), Qt::LeftButton);
          // Exactly one message: the bad character must be told before, and without, the list's
          // other refusals, although most of its boxes are still empty.
          ASSERT_EQ(c.mensajes.mensajes.size(), 1u) << c.mensajes.Textos().join("|").toStdString();
          const QString texto = c.mensajes.Textos().front();
          const QString etiqueta = EtiquetaVisible(*caja);
          EXPECT_FALSE(etiqueta.isEmpty());
          // The blank after the caption makes the match whole, so a caption that merely begins
          // like another does not pass.
          EXPECT_TRUE(texto.startsWith(QStringLiteral("El campo ") + etiqueta + u' ')) << texto.toStdString();
          for (const QString& columna : columnas) EXPECT_FALSE(texto.contains(columna)) << texto.toStdString();
          // Without its first three letters an object name such as TxtRFCImpo reads RFCImpo, which
          // must not reach the person. The check is skipped when the caption is that very word.
          if (etiqueta != caja->objectName().mid(3))
            EXPECT_FALSE(texto.contains(caja->objectName().mid(3))) << texto.toStdString();
          EXPECT_TRUE(m.isVisible());
          EXPECT_EQ(c.Filas(QString::fromLatin1(l.tabla)), 0);
          // The earlier text goes back, or the next box would be refused on account of this one
          // and the caption would not match.
          if (auto* combo = qobject_cast<QComboBox*>(caja)) combo->setEditText(antes);
          else qobject_cast<QLineEdit*>(caja)->setText(antes);
        }
        m.reject();
      });
    }
  // Guards the search itself: if a frame's boxes stopped being found, the loops would run empty
  // and the test would pass without having checked anything.
  EXPECT_GE(revisadas, 8);
}

// Tab follows the screen on the Carta Porte form and its sub-forms: each box in
// view reached where it stands, the address's and the goods' "B" buttons after
// their boxes, the ending buttons last.
TEST(SubformasCP, TabSigueLaPantalla) {
  EntradasPersona::FechasComoSeTeclean();  // as the program runs
  Captura c;
  c.forma.TipoCartaPorte = QStringLiteral("Federal");
  c.forma.show();
  // The capture form is given the names in their expected order and, apart, the buttons that must
  // come last.
  RevisaQueSigueLaPantalla(c.forma, RecorridoTab(c.forma),
                           {"CmbTrasporteInternacional", "CmbEntradaOSalidaMercancia", "CmbViaEntradaOSalida",
                            "cmbPaisOrigenDestino", "CmbRegimenAduanero", "CmdAgregarRegimen", "GridRegimenes",
                            "TxtTotalDistanciaRecorrida", "CmbRegistroISTMO", "TxtSeriePlantilla", "TxtFolioPlantilla",
                            "CmdCargarPlantilla", "cmdGuardar", "cmdCancelar"},
                           {"cmdGuardar", "cmdCancelar"});
  // The exact stops of Tab on a new federal location. A box that is closed in that state is not
  // among them, so opening one more by default changes this list as well as adding a box does.
  const QStringList ubicacion = {
      "cbTipoUbicacion", "txtIDUbicaciones", "TxtRFCRemitenteDestinatarios", "TxtNombreRemitenteDestinatario",
      "txtNumRegIdTrib", "CmdBuscarResidenciaFiscal", "CmbNavegacionTrafico", "TxtFechaSalidaLlegada",
      "TxtHoraSalidaLlegada", "txtDistanciaRecorrida", "ChkConsiderarDomicilio", "CmbPaisDomicilio",
      "TxtEstadoDomicilio", "CodigoPostalDomicilio", "TxtMunicipioDomicilio", "TxtLocalidadDomicilio",
      "TxtColoniaDomicilio", "TxtCalleDomicilio", "TxtNumExteriorDomicilio", "TxtNumInteriorDomicilio",
      "TxtReferenciaDomicilio", "CmdBuscarPais", "CmdBuscarEstado", "CmdBuscarCodigoPostal", "CmdBuscarMunicipio",
      "CmdBuscarLocalidad", "CmdBuscarColonia", "cmdAgregar", "CmdCancelar"};
  // The goods' boxes down one column, then down the other, then their "B" buttons.
  const QStringList mercancia = {
      "qt_tabwidget_tabbar", "CmbBienesTransp", "txtDescripcion", "txtCantidad", "CmbClaveUnidad", "CmbUnidad",
      "txtDimensiones", "txtPesoEnKg", "TxtValorMencancia", "CmbMoneda", "CmbFraccionArancelaria",
      "TxtUUIDComercioExterior", "CmdBuscarClavePordServ", "CmdBuscarClaveUnidad", "CmdBuscarMoneda",
      "CmdBuscarFraccionArancelaria", "cmdAgregar", "CmdCancelar"};
  // Names are compared letter by letter, capitals included, so these are the object names and not
  // the members' spelling.
  const QStringList figura = {"cmbTiposFigura", "txtRFCFigura", "TxtNumeroLicenciaFigura", "txtNombreFigura",
                              "TxtNumRegIdTribFigura", "CmdBuscarResidenciaFiscalFigura", "CmdAgregar", "CmdCancelar"};
  c.Abre<frmComplementoCartaPorteUbicacion>(ListaCP::Ubicaciones, 0, [&](frmComplementoCartaPorteUbicacion& u) {
    u.show();
    // The route is taken after showing the sub-form and compared whole, so a missing stop, an
    // extra one or two exchanged ones all fail.
    EXPECT_EQ(NombresDe(RecorridoTab(u)), ubicacion);
    u.reject();
  });
  c.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
    m.show();
    // Goods on their first tab: the route begins at the tab bar and then goes down the boxes.
    EXPECT_EQ(NombresDe(RecorridoTab(m)), mercancia);
    m.reject();
  });
  c.Abre<frmComplementoCartaPorteFiguraTransporte>(ListaCP::TiposFigura, 0,
                                                    [&](frmComplementoCartaPorteFiguraTransporte& f) {
                                                      f.show();
                                                      EXPECT_EQ(NombresDe(RecorridoTab(f)), figura);
                                                      // Closed without saving, like the other two: this
                                                      // test looks at the order of the boxes and stores
                                                      // nothing.
                                                      f.reject();
                                                    });
}
