// The transport sections of the Carta Porte capture form (saves, box checks,
// reload), the whole-capture check run by Guardar, offscreen.
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "capture/CartaPortePrueba.h"
#include "capture/cartaporte/forms/AbreSubformasCP.h"
#include "capture/cartaporte/forms/TransporteCartaPorte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteMercancia.h"
#include <QPushButton>
#include "capture/cartaporte/forms/RegimenesAduanerosCP.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorte.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "common/TecladoPrueba.h"
#include "platform/mensajes/Mensajes.h"
#include "shell/forms/UtileriasControles.h"

namespace {

using CapturaCartaPorte::ListaCP;

// The QUIEN under which Fila stores its rows and under which Filas and Principales look for them.
// It has to be the one the form itself writes with, or the rows of a save would not be found.
const QString kA = QStringLiteral("CAPTURA_A");

// An open Carta Porte form over its own test environment. The environment is the base class, so
// the session and the connection exist before the form is built on them and outlive it when the
// test ends.
struct Captura : EntornoCartaPorte {
  Captura() : forma(sesion) {
    // The transport sections are installed before Form_Load, the order that the reopened form in
    // GuardadaYReabiertaVuelveCompleta follows as well.
    InstalaTransporteCartaPorte(forma);
    // Stands in for the window that would receive the folio of the stored capture. It writes into
    // folioTempCP, so a test can tell whether Guardar went through: 0 means that it handed over
    // nothing.
    forma.fijaFolioTempCP = [this](int f) { folioTempCP = f; };
    forma.Form_Load();
  }
  // A row of the capture.
  void Fila(const char* tabla, QStringList cols, QVariantList vals) {
    // The base is named in full because this shorter Fila hides the one it inherits; without it
    // the call would look only at this struct and not match. The folio is read at each call, so
    // rows go to whatever capture the form holds then.
    EntornoCartaPorte::Fila(*con, QString::fromLatin1(tabla), kA, "", forma.FOLIOCP, cols, vals);
  }
  frmComplementoCartaPorte forma;
  int folioTempCP = 0;
};

// Finds a control by its object name, read as UTF-8 because some names carry an "ñ", such as
// TxtAñoModeloFederal. It reports an unknown name with EXPECT_NE, since the ASSERT macros can be
// used only in functions that return nothing.
QWidget* W(const QWidget& f, const char* n) {
  auto* w = f.findChild<QWidget*>(QString::fromUtf8(n));
  EXPECT_NE(w, nullptr) << n;
  return w;
}

// A value put in as the user would: a number box takes the number, a list combo
// the item of that key, other combos and boxes the text, a check box "1" or "0".
void Pone(const QWidget& f, const char* n, const QString& v) {
  QWidget* w = W(f, n);
  // The number box is tried before the plain text box, so that a control that is both gets a
  // Decimal through setValor. An empty text becomes a default Decimal rather than being parsed.
  if (auto* c = qobject_cast<CajaNumero*>(w)) c->setValor(v.isEmpty() ? Decimal() : Decimal::De(v));
  else if (auto* t = qobject_cast<QLineEdit*>(w)) t->setText(v);
  else if (auto* k = qobject_cast<QCheckBox*>(w)) k->setChecked(v == QLatin1String("1"));
  else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // A filled list that cannot be typed in is set by key, as its items also carry a description.
    // An editable or still empty combo gets the text itself, which is how a test can put in a
    // value the list does not have.
    if (c->count() > 0 && !c->isEditable()) SeleccionaItemPorClaveEspacio(*c, v);
    else c->setEditText(v);
  }
}

// The reading side of Pone, with the same "1" and "0" for a check box. A number comes back in its
// shortest form, so 120.50 is read as "120.5", and a combo gives its whole text, key and
// description, not the key alone.
QString Lee(const QWidget& f, const char* n) {
  QWidget* w = W(f, n);
  if (auto* c = qobject_cast<CajaNumero*>(w)) return c->Valor().TextoMinimo();
  if (auto* k = qobject_cast<QCheckBox*>(w)) return k->isChecked() ? "1" : "0";
  return TextoDeControl(*w);
}

bool Marcado(QWidget* w) {
  // Combos are coloured through their style sheet and the other controls through the base colour
  // of their palette, so the mark has to be looked for in two places. The text sought is the
  // colour as the style sheet spells it, blanks included.
  if (qobject_cast<QComboBox*>(w)) return w->styleSheet().contains(QStringLiteral("255, 255, 128"));
  return w->palette().color(QPalette::Base) == kColorAviso;
}

// A section check: what the save says, the box it marks (none for the sections
// that mark nothing), the inner tab it shows (-1: unchanged) and how the user
// then mends it.
struct Paso {
  const char* mensaje;
  const char* marca;
  int pestana;
  std::function<void()> arregla;
};

// Saves the section again and again: each refusal is the next step's message,
// with its mark and tab, and nothing is written; the mend lets the next save go
// further, until it passes.
void Recorre(Captura& c, QRadioButton* opcion, const std::vector<Paso>& pasos) {
  // The option is chosen once, before the first save, and then stays: the steps only fill in its
  // section. As each save stops at the first thing it refuses, the steps must be listed in the
  // order in which the form checks.
  opcion->click();
  for (const Paso& p : pasos) {
    c.mensajes.mensajes.clear();
    // Put back to the first inner tab before each save, so that a tab shown by the save can be
    // told from one left over by the step before. That is why a step with -1 expects 0.
    c.forma.TabTipoDeTransporte->setCurrentIndex(0);
    // The outer tab and the transport type are noted before the save, because a refusal must leave
    // both alone; only a save that passes may change them.
    const int antes = c.forma.SSCartaPorte->currentIndex();
    const QString tipo = c.forma.TipoCartaPorte;
    c.forma.CmdGuardarTipoDeTransporte_Click();
    // Exactly one message, so a save that went on to a second check after the first refusal would
    // fail here. The ASSERT leaves only this function: the test that called it goes on with its
    // next statement.
    ASSERT_EQ(c.mensajes.Textos(), QStringList{QStringLiteral("Ha ocurrido un error: ") + QString::fromUtf8(p.mensaje)});
    EXPECT_EQ(c.mensajes.mensajes[0].titulo, QStringLiteral("Error guardando los datos de Tipo De Transporte"));
    EXPECT_EQ(c.forma.TabTipoDeTransporte->currentIndex(), p.pestana < 0 ? 0 : p.pestana) << p.mensaje;
    if (p.marca) EXPECT_TRUE(Marcado(W(c.forma, p.marca))) << p.marca;
    EXPECT_EQ(c.forma.SSCartaPorte->currentIndex(), antes);
    EXPECT_EQ(c.forma.TipoCartaPorte, tipo);
    p.arregla();
  }
  c.mensajes.mensajes.clear();
  // All the steps are mended by now, so this save has to pass. It also catches a step missing from
  // the table, whose message would appear here in place of the confirmation.
  c.forma.CmdGuardarTipoDeTransporte_Click();
  ASSERT_EQ(c.mensajes.Textos(), QStringList{"Datos de Tipo De Transporte Guardados"});
  EXPECT_EQ(c.mensajes.mensajes[0].titulo, QStringLiteral("Guardando Datos"));
}

// A step that puts one value.
Paso En(Captura& c, const char* mensaje, const char* control, const char* valor, int pestana, bool marca = true) {
  // Makes a step whose control is both the one expected to be marked and the one mended. With
  // marca false the mend still goes to that control, but no mark is looked for. The lambda keeps
  // the pointers and a reference to the capture, so the texts must be literals and the capture
  // must outlive the step.
  return {mensaje, marca ? control : nullptr, pestana, [&c, control, valor] { Pone(c.forma, control, QString::fromUtf8(valor)); }};
}

// Runs a query with the capture's QUIEN and folio, so the SQL needs exactly two placeholders, in
// that order. Each row becomes one text with its columns joined by "|", as in "TS02|TT03".
QStringList Filas(Captura& c, const QString& sql) {
  QStringList r;
  Registros q = c.con->Consulta(sql, {kA, c.forma.FOLIOCP});
  while (q.Siguiente()) {
    QStringList f;
    // A null column is written as NULL, so that it cannot pass for one that holds an empty text.
    for (int i = 0; i < q.Columnas(); ++i) f << (q.EsNulo(q.NombreColumna(i)) ? "NULL" : q.Texto(q.NombreColumna(i)));
    r << f.join('|');
  }
  return r;
}

// The capture's rows in the four section tables.
QStringList Principales(Captura& c) {
  // Gives the counts as texts in the order road, sea, air, rail. A capture has a single means of
  // transport, so after a good save one of them is "1" and the rest are "0"; {"0", "1", "0", "0"}
  // is a maritime capture.
  QStringList r;
  for (const char* t : {"TEMP_CP2_M_AUTOTRANSPORTE", "TEMP_CP2_M_TRANSPORTEMARITIMO", "TEMP_CP2_M_TRANSPORTEAEREO",
                        "TEMP_CP2_M_TRANSPORTEFERROVIARIO"})
    r << QString::number(c.Cuenta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?")
                                      .arg(QLatin1String(t)),
                                  {kA, c.forma.FOLIOCP}));
  return r;
}

// A screenshot of a section's tab.
void Captura_(const QString& archivo, frmComplementoCartaPorte& w, int pestana) {
  const int antes = w.SSCartaPorte->currentIndex();
  w.SSCartaPorte->setCurrentIndex(1);
  w.TabTipoDeTransporte->setCurrentIndex(pestana);
  // Lets the tab change be laid out and painted before the window is grabbed.
  QApplication::processEvents();
  const QString ruta = CarpetaTemporal() + u'/' + archivo;
  const bool guardada = w.grab().save(ruta, "PNG");
  // The outer tab goes back before the result is asserted, so that a picture that could not be
  // saved does not leave the form on another tab for the checks that follow. The inner tab stays
  // on the section shown.
  w.SSCartaPorte->setCurrentIndex(antes);
  ASSERT_TRUE(guardada);
  GuardaArtefacto(ruta, archivo);
}

// Takes one capture through the four means of transport in turn, without starting afresh. This
// shows what a change of transport leaves behind: the main row of the former section goes, while
// its detail rows stay.
TEST(SeccionesTransporte, CadaSeccionRevisaEnOrdenYGuardaSoloLaSuya) {
  Captura c;
  // The second item is national transport; the first one, international, would bring in the
  // customs fields.
  c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
  // With both trailer boxes ticked the save asks for the type and plate of each trailer, so those
  // four checks come into the chain too.
  Pone(c.forma, "ChkConsiderarRemolque1", "1");
  Pone(c.forma, "ChkConsiderarRemolque2", "1");
  // Two characters each, below the minimum of three. They are put in beforehand because these
  // boxes are optional: left empty, they would be passed over and their length checks never
  // reached.
  Pone(c.forma, "txtAseguraCarga", "CS");
  Pone(c.forma, "txtPolizaCarga", "P1");
  // Some mends are wrong on purpose, to reach a later check of the same box. The insurer first
  // becomes " SE ", which is not empty but has only two characters without its blanks, then gets a
  // "|", and only then a good name. "C  S" passes since its blanks collapse to one, giving three
  // characters.
  Recorre(c, c.forma.OptAutotrasportefederal,
          {En(c, "Debe seleccionar el valor para Permiso SCT", "CmbPermisoSCTFederal", "TPAF01", 1),
           // Blanks alone are no permit number.
           En(c, "Debe ingresar el valor para Número Permiso SCT", "TxtNumeroPermisoSCTFederal", "   ", 1),
           En(c, "Debe ingresar el valor para Número Permiso SCT", "TxtNumeroPermisoSCTFederal", " 0X2XTXZ0X5X0X3X2X1X0 ", 1),
           En(c, "Debe seleccionar el valor para Configuración Vehicular", "CmbConfiguracionVehicular", "VL", 1),
           En(c, "Debe ingresar el valor para Placa Vehículo Motor", "TxtPlacaVehiculoMotor", "501AAA", 1),
           En(c, "Debe ingresar el valor para Año Modelo", "TxtAñoModeloFederal", "2020", 1),
           En(c, "Debe ingresar el valor para Peso Bruto Vehicular", "TxtPesoBrutoVehicular", "3.5", 1),
           // The civil-liability insurance, with or without hazardous goods.
           En(c, "Debe ingresar el valor para Nombre Aseguradora", "TxtNombreAseguradoraFederal", " SE ", 1),
           En(c, "Debe ingresar el valor para Num Poliza Seguro", "TxtNumPolizaSeguroFederal", "154647", 1),
           // The insurers' names and policies are refused at the save where the schema
           // would refuse them at sealing: a name of two characters, blanks aside; a
           // "|"; an optional one too short. Three with blanks collapsed pass.
           En(c, "Valor no válido para \"Nombre Aseguradora\", mínimo 3 caracteres y máximo 50 caracteres, sin \"|\"",
              "TxtNombreAseguradoraFederal", "SEGUROS|NORTE", 1),
           En(c, "Valor no válido para \"Nombre Aseguradora\", mínimo 3 caracteres y máximo 50 caracteres, sin \"|\"",
              "TxtNombreAseguradoraFederal", "SEGUROS DEL NORTE", 1),
           En(c, "Valor no válido para \"Asegura Carga\", mínimo 3 caracteres y máximo 50 caracteres, sin \"|\"",
              "txtAseguraCarga", "C  S", 1),
           En(c, "Valor no válido para \"Poliza Carga\", mínimo 3 caracteres y máximo 30 caracteres, sin \"|\"",
              "txtPolizaCarga", "PC-778", 1),
           En(c, "Debe seleccionar el valor para Subtipo Remolque de la sección Remolque 1\r\nSi no desea incluir datos de "
                 "Remolque 1 desmarque la casilla Considerar Remolque 1",
              "CmbSubtipoRemolque1", "CTR001", 1),
           En(c, "Debe ingresar el valor para Placa Remolque de la sección Remolque 1\r\nSi no desea incluir datos de "
                 "Remolque 1 desmarque la casilla Considerar Remolque 1",
              "TxtPlacaRemolque1", "AB123CD", -1),
           En(c, "Debe seleccionar el valor para Subtipo Remolque de la sección Remolque 2\r\nSi no desea incluir datos de "
                 "Remolque 2 desmarque la casilla Considerar Remolque 2",
              "CmbSubtipoRemolque2", "CTR002", 1),
           {"Debe ingresar el valor para Placa Remolque de la sección Remolque 2\r\nSi no desea incluir datos de Remolque 2 "
            "desmarque la casilla Considerar Remolque 2",
            "TxtPlacaRemolque2", 1, [&] {
              // The last mend also fills boxes no step asks for, the premium and a longer cargo
              // insurer, so that the stored row can be checked with them below.
              Pone(c.forma, "TxtPlacaRemolque2", "XY987ZW");
              Pone(c.forma, "tdbPrimaSeguro", "1234.56");
              Pone(c.forma, "txtAseguraCarga", "CARGA SEGURA");
            }}});
  EXPECT_EQ(c.forma.TipoCartaPorte, QStringLiteral("Federal"));
  // A trucking save moves the form on to the third outer tab. The maritime save further down stays
  // on the tab where it was made.
  EXPECT_EQ(c.forma.SSCartaPorte->currentIndex(), 2);
  EXPECT_EQ(Principales(c), (QStringList{"1", "0", "0", "0"}));
  // Written once, trimmed, the premium with its cents; a second save rewrites them.
  c.forma.CmdGuardarTipoDeTransporte_Click();
  // The permit number was typed with a blank at each end and is stored without them. The same list
  // is used again after the failed save, as the proof that nothing changed.
  const QStringList federal = {"TPAF01|0X2XTXZ0X5X0X3X2X1X0"};
  EXPECT_EQ(Filas(c, "SELECT PERMSCT, NUMPERMISOSCT FROM TEMP_CP2_M_AUTOTRANSPORTE WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?"),
            federal);
  EXPECT_EQ(Filas(c, "SELECT CONFIGVEHICULAR, PLACASVM, ANIOMODELOV FROM TEMP_CP2_M_AUTOTRANSPORTEIDENTIFICACIONVEHICULAR "
                     "WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?"),
            QStringList{"VL|501AAA|2020"});
  // The environmental insurer was left empty and is stored as an empty text, not as a null, which
  // Filas would have written as NULL.
  EXPECT_EQ(Filas(c, "SELECT ASEGURARESPCIVIL, POLIZARESPCIVIL, ASEGURAMEDAMBIENTE, ASEGURACARGA, POLIZACARGA, SUCURSAL, "
                     "QUE, DONDE FROM TEMP_CP2_M_AUTOTRANSPORTESEGUROS WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?"),
            QStringList{"SEGUROS DEL NORTE|154647||CARGA SEGURA|PC-778||A|ESTACION-DE-CAPTURA-"});
  // Read as a decimal and written with two places, so that the check does not depend on how the
  // column would turn into text.
  EXPECT_EQ(c.con->EscalarDecimal("SELECT PRIMASEGURO FROM TEMP_CP2_M_AUTOTRANSPORTESEGUROS").Texto(2), QStringLiteral("1234.56"));
  EXPECT_EQ(Filas(c, "SELECT SUBTIPOREM, PLACAS FROM TEMP_CP2_M_AUTOTRANSPORTEREMOLQUES WHERE QUIEN = ? AND SERIE = '' AND "
                     "FOLIO = ? ORDER BY SUBTIPOREM"),
            (QStringList{"CTR001|AB123CD", "CTR002|XY987ZW"}));

  // A failure in the insurance insert leaves the stored section as it was.
  Pone(c.forma, "TxtNumeroPermisoSCTFederal", "OTRO");
  // The observer sees each statement and throws at the insurance insert, which makes the save fail
  // halfway. The new permit number "OTRO" must then not be found in the main row, which only holds
  // if the statements of a save are undone together.
  c.con->FijaObservador([](const QString& sql) {
    if (sql.startsWith("INSERT INTO TEMP_CP2_M_AUTOTRANSPORTESEGUROS", Qt::CaseInsensitive)) throw ErrorBD{"disco lleno", ""};
  });
  c.mensajes.mensajes.clear();
  c.forma.CmdGuardarTipoDeTransporte_Click();
  // The observer is taken off before the queries below, so that later saves can write the
  // insurance again.
  c.con->FijaObservador({});
  EXPECT_EQ(c.mensajes.Textos(), QStringList{"Ha ocurrido un error: disco lleno"});
  EXPECT_EQ(Filas(c, "SELECT PERMSCT, NUMPERMISOSCT FROM TEMP_CP2_M_AUTOTRANSPORTE WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?"),
            federal);
  // One insurance row and two trailers, as after the earlier saves: the failed save has neither
  // lost the old detail rows nor added to them.
  EXPECT_EQ(c.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_M_AUTOTRANSPORTESEGUROS"), 1);
  EXPECT_EQ(c.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_M_AUTOTRANSPORTEREMOLQUES"), 2);
  // The form is shown only from here on, since the checks up to this point do not need a visible
  // window but the pictures do.
  c.forma.resize(1100, 640);
  c.forma.show();
  QApplication::processEvents();
  Captura_("SeccionAutotransporte.png", c.forma, 1);

  // Maritime: no mark, no tab change; its save removes the trucking main row only.
  c.forma.SSCartaPorte->setCurrentIndex(1);
  // A short insurer's name is left in the box from the start, to show that it is refused only
  // after the required fields: its message comes ninth in the steps below.
  Pone(c.forma, "TxtNombreAseguradoraMaritimo", "SE");
  Recorre(c, c.forma.OptTrasporteMaritimo,
          {En(c, "Debe seleccionar el valor para Tipo Embarcación", "CmbTipoEmbarcacionMaritimo", "B01", -1, false),
           En(c, "Debe ingresar el valor para Matrícula", "TxtMatriculaMaritimo", "ABC1234", -1, false),
           En(c, "Debe ingresar el valor para Número OMI", "TxtNumeroOMIMaritimo", "IMO1234567", -1, false),
           En(c, "Debe seleccionar el valor para Nacionalidad Embarcación", "CmbNacionalidadEmbarcacionMaritimo", "MEX", -1,
              false),
           En(c, "Debe seleccionar el valor para Unidades Arqueo Bruto", "TxtUnidadesArqueoBrutoMaritimo", "1234.5", -1, false),
           En(c, "Debe seleccionar el valor para Tipo Carga", "CmbTipoCargaMaritimo", "CGS", -1, false),
           En(c, "Debe ingresar el valor para Nombre Agente Naviero", "TxtNombreAgenteNaviero", " AGENCIA ", -1, false),
           En(c, "Debe seleccionar el valor para Núm. Autorización Naviero", "CmbNumAutorizacionNavieroMaritimo",
              "SCT418/020/2016", -1, false),
           // A short insurer's name is refused at the save too, with its box marked on its tab.
           En(c, "Valor no válido, mínimo 3 caracteres y máximo 50 caracteres", "TxtNombreAseguradoraMaritimo", " SE ", 2),
           En(c, "Valor no válido, mínimo 3 caracteres y máximo 50 caracteres", "TxtNombreAseguradoraMaritimo",
              "SEGUROS DEL MAR", 2),
           {"Debe indicar partidas de Contenedores", nullptr, -1, [&] {
              // A section's containers are rows of their own table, so the mend stores one and
              // then has the form refill its grid. The maritime save is refused until there is
              // one.
              c.Fila("TEMP_CP2_M_TRANSPORTEMARITIMOCONTENEDOR", {"PARTIDATRANSMARITCONT", "MATRICULACONTENEDOR"},
                     {1, "ABCU1234567"});
              c.forma.LLenarGridContenedoresMaritimo();
            }}});
  EXPECT_EQ(c.forma.TipoCartaPorte, QStringLiteral("Maritimo"));
  EXPECT_EQ(c.forma.SSCartaPorte->currentIndex(), 1);
  // The main row of the trucking section is gone now that the maritime one is stored, so the
  // capture has a single means of transport.
  EXPECT_EQ(Principales(c), (QStringList{"0", "1", "0", "0"}));
  // Texts go as typed, the authorization number whole.
  EXPECT_EQ(Filas(c, "SELECT NACIONALIDADEMBARC, NOMBREAGENTENAVIERO, NUMAUTORIZACIONAVIERO, ANIOEMBARCACION "
                     "FROM TEMP_CP2_M_TRANSPORTEMARITIMO WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?"),
            QStringList{"MEX| AGENCIA |SCT418/020/2016|0"});
  // The vehicle and insurance rows of the trucking section are still there after the maritime
  // save. The presence of detail rows therefore does not tell which transport a capture has; the
  // main rows do.
  for (const char* t : {"TEMP_CP2_M_AUTOTRANSPORTEIDENTIFICACIONVEHICULAR", "TEMP_CP2_M_AUTOTRANSPORTESEGUROS"})
    EXPECT_EQ(c.Cuenta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 1) << t;
  Captura_("SeccionMaritimo.png", c.forma, 2);

  // The shipper takes four steps. An RFC of blanks counts as empty, so the same message comes
  // twice; a registration number then calls for a residence; "MEX" is refused because the number
  // is for a foreign shipper; "USA" passes.
  Recorre(c, c.forma.OptTrasporteAereo,
          {En(c, "Debe seleccionar el valor para Permiso SCT de Transporte Aéreo", "CmbPermisoSCTAereo", "TPTA01", -1, false),
           En(c, "Debe ingresar el valor para Número Permiso SCT de Transporte Aéreo", "TxtNumeroPermisoSCTAereo", "PERM-AER",
              -1, false),
           En(c, "Debe ingresar el valor para Matrícula Aereonave de Transporte Aéreo", "TxtMatriculaAereonaveAereo", "XA-ABC",
              -1, false),
           En(c, "Debe ingresar el valor para Número Guía de Transporte Aéreo", "TxtNumeroGuiaAereo", "123456789012", -1, false),
           En(c, "Debe seleccionar el valor para Código Transportista de Transporte Aéreo", "CmbCodigoTransportistaAereo",
              "CA001", -1, false),
           // The shipper: by RFC or, abroad, by its registration with a residence other than Mexico.
           En(c, "Debe ingresar el valor para RFC Embarcador o, si el embarcador es extranjero, para Num Reg Id Trib "
                 "Embarcador de Transporte Aéreo",
              "TxtRFCEmbarcador", "   ", -1, false),
           En(c, "Debe ingresar el valor para RFC Embarcador o, si el embarcador es extranjero, para Num Reg Id Trib "
                 "Embarcador de Transporte Aéreo",
              "TxtNumRegIdtTribEmbarcador", " 121585958 ", -1, false),
           En(c, "Debe seleccionar el valor para Residencia Fiscal Embarcador de Transporte Aéreo, requerido con Num Reg "
                 "Id Trib Embarcador",
              "CmbResidenciaFiscalEmbarcador", "MEX", -1, false),
           En(c, "La Residencia Fiscal Embarcador de Transporte Aéreo debe ser distinta de MEX cuando se registra Num Reg "
                 "Id Trib Embarcador",
              "CmbResidenciaFiscalEmbarcador", "USA", -1, false)});
  EXPECT_EQ(Principales(c), (QStringList{"0", "0", "1", "0"}));
  // The RFC of three blanks is stored empty and the registration number without the blanks around
  // it.
  EXPECT_EQ(Filas(c, "SELECT RFCEMBARCADOR, NUMREGIDTRIBEMBARC, RESIDENCIAFISCALEMBARC FROM TEMP_CP2_M_TRANSPORTEAEREO "
                     "WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?"),
            QStringList{"|121585958|USA"});
  // With an RFC, no registration nor residence is asked for.
  Pone(c.forma, "TxtNumRegIdtTribEmbarcador", "");
  // The residence is emptied along with the registration number, so the save below passes on the
  // RFC alone.
  Pone(c.forma, "CmbResidenciaFiscalEmbarcador", "");
  Pone(c.forma, "TxtRFCEmbarcador", "EKU9003173C9");
  c.mensajes.mensajes.clear();
  c.forma.CmdGuardarTipoDeTransporte_Click();
  EXPECT_EQ(c.mensajes.Textos(), QStringList{"Datos de Tipo De Transporte Guardados"});
  EXPECT_EQ(Filas(c, "SELECT RFCEMBARCADOR, NUMREGIDTRIBEMBARC FROM TEMP_CP2_M_TRANSPORTEAEREO "
                     "WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?"),
            QStringList{"EKU9003173C9|"});
  // The container stored for the maritime section outlives the air save too.
  EXPECT_EQ(c.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_M_TRANSPORTEMARITIMOCONTENEDOR"), 1);
  Captura_("SeccionAereo.png", c.forma, 3);

  // The rail section needs at least one car row, stored and reloaded like the containers, besides
  // its two lists.
  Recorre(c, c.forma.OptTrasporteFerroviario,
          {En(c, "Debe seleccionar el valor para Tipo De Servicio de Transporte Ferroviario", "CmbTipoDeServicio", "TS02", -1,
              false),
           En(c, "Debe seleccionar el valor para Tipo De Tráfico de Transporte Ferroviario", "CmbTipoDeTrafico", "TT03", -1,
              false),
           {"Debe ingresar partidas de Carro de Transporte Ferroviario", nullptr, -1, [&] {
              c.Fila("TEMP_CP2_M_TRANSPORTEFERROVIARIOCARRO", {"PARTIDATRANSPFERROVCARRO", "TIPOCARRO"}, {1, "TC01"});
              c.forma.LLenarGridCarroFerroviario();
            }}});
  EXPECT_EQ(Principales(c), (QStringList{"0", "0", "0", "1"}));
  EXPECT_EQ(Filas(c, "SELECT TIPODESERVICIO, TIPODETRAFICO FROM TEMP_CP2_M_TRANSPORTEFERROVIARIO WHERE QUIEN = ? AND "
                     "SERIE = '' AND FOLIO = ?"),
            QStringList{"TS02|TT03"});
  // The traffic list: key, blank, description, from the SAT catalog.
  EXPECT_EQ(c.forma.CmbTipoDeTrafico->currentText(), QStringLiteral("TT03 Tráfico interlineal recibido"));
  EXPECT_EQ(c.forma.CmbTipoDeTrafico->count(), 5);
  Captura_("SeccionFerroviario.png", c.forma, 4);
  // A value longer than its column cannot be typed.
  EXPECT_EQ(static_cast<QLineEdit*>(W(c.forma, "TxtMatriculaMaritimo"))->maxLength(), 30);
  EXPECT_EQ(static_cast<QLineEdit*>(W(c.forma, "TxtConcesionarioFerroviario"))->maxLength(), 15);
}

TEST(SeccionesTransporte, ChequeosDeCajasYColores) {
  Captura c;
  // A plate has six or seven letters and digits with no blank, dash or dot, so ABC12 is too short
  // and ABC12345 too long. An empty plate passes here, as it is the section's save that requires
  // it. Permit and policy numbers may have a dash but no "|", and policies and insurers need three
  // characters.
  const struct {
    const char* caja;
    const char* texto;
    bool valido;
  } casos[] = {
      {"TxtPlacaVehiculoMotor", "ABC12", false},     {"TxtPlacaVehiculoMotor", "ABC123", true},
      {"TxtPlacaVehiculoMotor", "ABC1234", true},    {"TxtPlacaVehiculoMotor", "ABC12345", false},
      {"TxtPlacaVehiculoMotor", "AB 123", false},    {"TxtPlacaVehiculoMotor", "AB-123", false},
      {"TxtPlacaVehiculoMotor", "AB.123", false},    {"TxtPlacaVehiculoMotor", "", true},
      {"TxtPlacaRemolque1", "AB-1234", false},       {"TxtPlacaRemolque2", "AB1234", true},
      {"TxtNumeroPermisoSCTFederal", "PER|123", false}, {"TxtNumeroPermisoSCTMaritimo", "PERM-77", true},
      {"TxtNumeroPermisoSCTMaritimo", "P|M", false}, {"TxtNumPolizaSeguroFederal", "PO|123", false},
      {"TxtNumPolizaSeguroFederal", "PO", false},    {"TxtNumPolizaSeguroMaritimo", "POL-1", true},
      {"TxtNumPolizaSeguroMaritimo", "P|1234", false}, {"TxtNombreAseguradoraFederal", "AB", false},
      {"TxtNombreAseguradoraFederal", "ABC", true},
  };
  // Gives the expected message from the name of the box. For the trailers the last character of
  // the name is the number in the text: TxtPlacaRemolque2 gives "Remolque 2".
  const auto mensaje = [](const QString& caja) -> QString {
    if (caja.startsWith("TxtPlacaRemolque")) return QStringLiteral("Valor para \"Placa\" del Remolque %1 no válido").arg(caja.right(1));
    if (caja == "TxtPlacaVehiculoMotor") return QStringLiteral("Valor para \"Placa Vehículo Motor\" no válido");
    if (caja.startsWith("TxtNumeroPermiso")) return QStringLiteral("Valor no válido, máximo 50 caracteres");
    if (caja.startsWith("TxtNumPoliza")) return QStringLiteral("Valor no válido, mínimo 3 caracteres y máximo 30 caracteres");
    return QStringLiteral("Valor no válido, mínimo 3 caracteres y máximo 50 caracteres");
  };
  for (const auto& k : casos) {
    c.mensajes.mensajes.clear();
    QWidget* w = W(c.forma, k.caja);
    Pone(c.forma, k.caja, QString::fromUtf8(k.texto));
    // The check runs as the box loses the focus. Sending the event straight to the box does that
    // without a visible, active window, which these cases do not have.
    QFocusEvent sale(QEvent::FocusOut);
    QApplication::sendEvent(w, &sale);
    EXPECT_EQ(Marcado(w), !k.valido) << k.caja << " " << k.texto;
    EXPECT_EQ(c.mensajes.Textos(), k.valido ? QStringList{} : QStringList{mensaje(QString::fromLatin1(k.caja))})
        << k.caja << " " << k.texto;
    // The value stays as typed.
    EXPECT_EQ(Lee(c.forma, k.caja), QString::fromUtf8(k.texto));
    // Asked only for a refused value: an accepted one leaves the list empty, and there is no first
    // message to read.
    if (!k.valido) EXPECT_EQ(c.mensajes.mensajes[0].titulo, kTituloAplicacion);
  }
  // A click whitens a marked federal box without checking it.
  QWidget* placa = W(c.forma, "TxtPlacaRemolque1");
  // A one-letter plate, too short, gets the box marked so that there is something for the click to
  // clear.
  Pone(c.forma, "TxtPlacaRemolque1", "X");
  QFocusEvent sale(QEvent::FocusOut);
  QApplication::sendEvent(placa, &sale);
  ASSERT_TRUE(Marcado(placa));
  // Only the press is sent. The box still holds the bad plate afterwards, so losing its mark shows
  // that the click clears the colour without looking at the value.
  QMouseEvent clic(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(placa, &clic);
  EXPECT_FALSE(Marcado(placa));
  // The maritime insurer is typed key by key with no message on the way (a message
  // box would take the keys that follow); a short name is told on leaving the box.
  auto* aseguradora = static_cast<QLineEdit*>(W(c.forma, "TxtNombreAseguradoraMaritimo"));
  // The long name passes through "S" and "SE" as it is typed, which are too short. A check at each
  // key would put up a message there, so the list of messages must still be empty when the last
  // key is in.
  for (const char* t : {"SEGUROS DEL MAR", "SE"}) {
    c.mensajes.mensajes.clear();
    aseguradora->clear();
    QTest::keyClicks(aseguradora, QString::fromLatin1(t));
    EXPECT_EQ(aseguradora->text(), QString::fromLatin1(t));
    EXPECT_EQ(c.mensajes.Textos(), QStringList{}) << t;
    // The same text is checked only now: the full name passes, and "SE" gets one message and the
    // mark, with the text left as typed.
    QFocusEvent deja(QEvent::FocusOut);
    QApplication::sendEvent(aseguradora, &deja);
    const bool corto = std::string(t) == "SE";
    EXPECT_EQ(c.mensajes.Textos(), corto ? QStringList{"Valor no válido, mínimo 3 caracteres y máximo 50 caracteres"}
                                         : QStringList{})
        << t;
    EXPECT_EQ(Marcado(aseguradora), corto) << t;
    EXPECT_EQ(aseguradora->text(), QString::fromLatin1(t));
  }
  // A changed model year turns its box white again.
  QWidget* anio = W(c.forma, "TxtAñoModeloFederal");
  // The colour is put on directly, so that the case does not depend on a check refusing the year
  // first.
  ColoreaControl(*anio, kColorAviso);
  Pone(c.forma, "TxtAñoModeloFederal", "2019");
  EXPECT_FALSE(Marcado(anio));
}

// The rows a capture needs besides its section: two locations (the destination
// with its distance), each with its address, one goods row, one driver, and the weight unit.
void Resto(Captura& c, const char* bienes = "10101500") {
  // The rows are written straight into the tables, not through the sub-forms, so a test can then
  // change or delete one to reach a single rule. Only the destination has a distance: 0 at the
  // origin and 120.50 here make the total 120.5.
  c.Fila("TEMP_CP2_UBICACIONES",
         {"PARTIDAUBICACIONES", "TIPOUBICACION", "IDUBICACION", "RFCREMITENTEDESTINATARIO", "NOMBREREMITENTEDESTINATARIO",
          "FECHAHORASALIDALLEGADA", "DISTANCIARECORRIDA"},
         {1, "Origen", "OR000001", "EKU9003173C9", "ESCUELA KEMPER URGATE", QDateTime(QDate(2026, 3, 2), QTime(8, 0)), 0});
  c.Fila("TEMP_CP2_UBICACIONES",
         {"PARTIDAUBICACIONES", "TIPOUBICACION", "IDUBICACION", "RFCREMITENTEDESTINATARIO", "NOMBREREMITENTEDESTINATARIO",
          "FECHAHORASALIDALLEGADA", "DISTANCIARECORRIDA"},
         {2, "Destino", "DE000002", "URE180429TM6", "UNIVERSIDAD ROBOTICA ESPAÑOLA", QDateTime(QDate(2026, 3, 3), QTime(18, 30)),
          QVariant::fromValue(Decimal::De("120.50"))});
  // Both addresses are needed, because a location without one is refused by Guardar.
  EntornoCartaPorte::DomicilioOrigen(*c.con, kA, c.forma.FOLIOCP);
  EntornoCartaPorte::DomicilioDestino(*c.con, kA, c.forma.FOLIOCP);
  c.Fila("TEMP_CP2_M_MERCANCIA",
         {"PARTIDAMERCANCIA", "BIENESTRANSP", "DESCRIPCION", "CANTIDAD", "CLAVEUNIDAD", "UNIDAD", "PESOENKG",
          "MATERIALPELIGROSO", "CVEMATERIALPELIGROSO", "VALORMERCANCIA"},
         {1, bienes, "Ganado vivo", 10, "H87", "Pieza", 1500, "No", "", 0});
  c.Fila("TEMP_CP2_FT_TIPOSFIGURA", {"PARTIDATIPOSFIG", "TIPOFIGURA", "RFCFIGURA", "NUMLICENCIA", "NOMBREFIGURA"},
         {1, "01", "VAAM130719H60", "a234567890", "OPERADOR UNO"});
  // Makes the form read the rows just inserted. The weight unit is a value of the form and is not
  // among them, so it is put into its combo afterwards.
  c.forma.RefrescaCartaPorte();
  Pone(c.forma, "CmbUnidadPesoMercancias", "KGM");
}

// What Guardar says of a stored location without its address.
QString SinDomicilio(const char* ubicacion) {
  // The text takes the location's type and identifier together, as in "Destino DE000002", which is
  // how the user finds it in the list.
  return QStringLiteral("La ubicación %1 de la Pestaña Ubicaciones no tiene Domicilio, que el SAT pide en toda ubicación "
                        "salvo en una estación intermedia (Tipo Estación \"02\") del transporte ferroviario. Ábrala con "
                        "\"Modificar Ubicación\", marque \"Considerar Domicilio\" y capture su País, Estado y Código Postal.")
      .arg(QString::fromUtf8(ubicacion));
}

// Starts from an empty capture and mends one thing at a time, so the table is also the order in
// which Guardar checks. A new rule has to be put at its place in the table, or the step after it
// gets the wrong message.
TEST(ValidaCartaPorte, ReglasEnOrdenConSuMarcaYPestana) {
  Captura c;
  // A goods key that the catalog marks as possibly hazardous.
  c.con->Ejecuta("UPDATE CAT_CLAVEPRODSERVCP_CP SET M_PELIGROSO = '1' WHERE C_PRODUCTO = '10101501'");
  // Changes the goods row in the table and refills the grid. There is no WHERE because this test
  // stores a single goods row, and the text goes into the SQL as it is, so text values carry their
  // own quotes.
  auto mercancia = [&](const char* sets) {
    c.con->Ejecuta(QStringLiteral("UPDATE TEMP_CP2_M_MERCANCIA SET %1").arg(QLatin1String(sets)));
    c.forma.LLenarGridMercancias();
  };
  const QString sufijo = QStringLiteral(" de la partida 1 de la Pestaña Mercancias es requerido.");
  struct Regla {
    QString mensaje;
    const char* marca;
    bool federal;  // the trucking tab is shown
    std::function<void()> arregla;
  };
  // Many mends do only enough to uncover the next rule: the goods row starts with no key and no
  // weight and is completed field by field, and a figure of type 04 is stored just to see it
  // refused. The mend of "Material Peligroso" writes to the table without refilling the grid, and
  // the next save must still see the answer.
  const std::vector<Regla> reglas = {
      {"El campo \"Transporte Internacional\" es requerido", nullptr, false,
       [&] { c.forma.CmbTrasporteInternacional->setCurrentIndex(0); }},
      {"Si el campo \"Transporte Internacional\" contiene el valor \"Sí\", los campos \"Vía de Entrada o Salida\" y "
       "\"Entrada o salida de Mercancías\" deben contener un valor",
       nullptr, false,
       [&] {
         c.forma.CmbViaEntradaOSalida->setCurrentIndex(1);
         // The third item is the exit of goods. The regime IMD that the next mend adds is for
         // entries, so the two disagree and the rule on regimes is reached.
         c.forma.CmbEntradaOSalidaMercancia->setCurrentIndex(2);
       }},
      {"Si el campo \"Transporte Internacional\" contiene el valor \"Sí\", debe agregar al menos un Régimen Aduanero a la "
       "lista \"Regímenes Aduaneros\"",
       nullptr, false, [&] { c.forma.Regimenes->PonClaves({"IMD"}); }},
      {"El Régimen Aduanero IMD es de Entrada y no corresponde a la Salida de Mercancías; elimínelo de la lista "
       "\"Regímenes Aduaneros\" o cambie \"Entrada o salida de Mercancías\".",
       nullptr, false,
       [&] {
         // Empties the list first, as IMD would otherwise still be refused, then adds the export
         // regime EXD through the combo and its button, as a user would.
         c.forma.Regimenes->PonClaves({});
         c.forma.CmbRegimenAduanero->setCurrentIndex(c.forma.CmbRegimenAduanero->findText("EXD", Qt::MatchStartsWith));
         c.forma.Regimenes->CmdAgregarRegimen->click();
       }},
      {"Debe elegir un medio de transporte de la sección \"Tipo De Transporte\" y dar click en el botón \"Guardar Sección "
       "Tipo De Transporte\" de la pestaña General en dicha sección",
       nullptr, false,
       [&] {
         // Filling the section is not enough: Guardar asks for a saved one, so the mend ends by
         // saving it. The section's save accepts the configuration VL without a trailer, and it is
         // Guardar that asks for the trailer's type and plate later on.
         c.forma.OptAutotrasportefederal->click();
         for (auto [n, v] : {std::pair{"CmbPermisoSCTFederal", "TPAF01"}, {"TxtNumeroPermisoSCTFederal", "PERM1"},
                             {"CmbConfiguracionVehicular", "VL"}, {"TxtPlacaVehiculoMotor", "501AAA"},
                             {"TxtAñoModeloFederal", "2020"}, {"TxtPesoBrutoVehicular", "3.5"},
                             {"TxtNombreAseguradoraFederal", "SEGUROS DEL NORTE"},
                             {"TxtNumPolizaSeguroFederal", "154647"}})
           Pone(c.forma, n, QString::fromUtf8(v));
         c.forma.CmdGuardarTipoDeTransporte_Click();
       }},
      {"El campo \"Total Distancia Recorrida\" es requerido para los tipos de transporte \"Autotransporte Federal\" y "
       "\"Transporte Ferroviario\"",
       nullptr, false,
       [&] {
         // The destination brings a distance of 120, which meets the rule on the total once the
         // grid is refilled. It has no address yet, so the rule on addresses stops Guardar a few
         // steps later.
         c.Fila("TEMP_CP2_UBICACIONES", {"PARTIDAUBICACIONES", "TIPOUBICACION", "IDUBICACION", "DISTANCIARECORRIDA"},
                {2, "Destino", "DE000002", 120});
         c.forma.LLenarGridUbicaciones();
       }},
      {"El campo \"Tipo Remolque\" es requerido por el Tipo de Clave seleccionada en Config. Vehicular\"",
       "CmbSubtipoRemolque1", true, [&] { Pone(c.forma, "CmbSubtipoRemolque1", "CTR001"); }},
      {"El campo \"Placa Remolque\" es requerido por el Tipo de Clave seleccionada en Config. Vehicular\"",
       "TxtPlacaRemolque1", true, [&] { Pone(c.forma, "TxtPlacaRemolque1", "AB123CD"); }},
      {SinDomicilio("Destino DE000002"), nullptr, false,
       [&] { EntornoCartaPorte::DomicilioDestino(*c.con, kA, c.forma.FOLIOCP); }},
      {"Se deben ingresar al menos una Mercancía", nullptr, false,
       [&] {
         // An empty key and a weight of 0 make the row fail on each of its fields in turn.
         c.Fila("TEMP_CP2_M_MERCANCIA", {"PARTIDAMERCANCIA", "BIENESTRANSP", "PESOENKG"}, {1, "", 0});
         c.forma.LLenarGridMercancias();
       }},
      {"El campo \"BienesTransp\"" + sufijo, nullptr, false, [&] { mercancia("BIENESTRANSP = '10101501'"); }},
      {"El campo \"Clave Unidad\"" + sufijo, nullptr, false, [&] { mercancia("CLAVEUNIDAD = 'H87'"); }},
      {"El campo \"Material Peligroso\"" + sufijo, nullptr, false,
       [&] { c.con->Ejecuta("UPDATE TEMP_CP2_M_MERCANCIA SET MATERIALPELIGROSO = ?, CVEMATERIALPELIGROSO = ''", {"Sí"}); }},
      {"El campo \"Clave Material Peligroso\"" + sufijo, nullptr, false, [&] { mercancia("CVEMATERIALPELIGROSO = '1266'"); }},
      {"El campo \"PesoEnKg\"" + sufijo, nullptr, false, [&] { mercancia("PESOENKG = 100"); }},
      // Hazardous goods stored by any means call for the environmental insurance.
      {"Los Campos \"Asegura Med Ambiente\" es requerido.", "txtAseguraMedAmbiente", true,
       [&] { Pone(c.forma, "txtAseguraMedAmbiente", "ECO SEGUROS"); }},
      {"Los Campos \"Poliza Med Ambiente\" es requerido.", "txtPolizaMedAmbiente", true,
       [&] { Pone(c.forma, "txtPolizaMedAmbiente", "MA-77"); }},
      {"El campo \"Unidad Peso\" de mercancías es requerido.", "CmbUnidadPesoMercancias", false,
       [&] { Pone(c.forma, "CmbUnidadPesoMercancias", "KGM"); }},
      // Road transport asks for its operator (01), not any figure.
      {"Se deben ingresar al menos un Tipo Figura con clave 01 de Opereadores", nullptr, false,
       [&] {
         // Type 04 is a figure but not an operator, so the same message must come again. The next
         // mend adds the 01 as a second row.
         c.Fila("TEMP_CP2_FT_TIPOSFIGURA", {"PARTIDATIPOSFIG", "TIPOFIGURA"}, {1, "04"});
         c.forma.LlenarGridTiposFigura();
       }},
      {"Se deben ingresar al menos un Tipo Figura con clave 01 de Opereadores", nullptr, false,
       [&] {
         c.Fila("TEMP_CP2_FT_TIPOSFIGURA", {"PARTIDATIPOSFIG", "TIPOFIGURA"}, {2, "01"});
         c.forma.LlenarGridTiposFigura();
       }},
      {"Se deben registrar al menos 2 Ubicaciones de la sección \"Ubicaciones\"", nullptr, false,
       [&] {
         // The origin is left until now and comes without its address. It first makes up the two
         // locations and is then refused by the rule on addresses, which found nothing to say
         // while only the destination was stored.
         c.Fila("TEMP_CP2_UBICACIONES", {"PARTIDAUBICACIONES", "TIPOUBICACION", "IDUBICACION"}, {1, "Origen", "OR000001"});
         c.forma.LLenarGridUbicaciones();
       }},
      {SinDomicilio("Origen OR000001"), nullptr, false,
       [&] { EntornoCartaPorte::DomicilioOrigen(*c.con, kA, c.forma.FOLIOCP); }},
  };
  for (const Regla& r : reglas) {
    c.mensajes.mensajes.clear();
    // Both tabs are put back before each save, so that the trucking tab is seen only when that
    // very save showed it.
    c.forma.SSCartaPorte->setCurrentIndex(0);
    c.forma.TabTipoDeTransporte->setCurrentIndex(0);
    c.forma.cmdGuardar_Click();
    ASSERT_EQ(c.mensajes.Textos(), QStringList{r.mensaje});
    EXPECT_EQ(c.mensajes.mensajes[0].titulo, QStringLiteral("Validando Complemento Carta Porte"));
    EXPECT_EQ(c.mensajes.mensajes[0].icono, Icono::Exclamacion);
    EXPECT_EQ(c.forma.SSCartaPorte->currentIndex(), r.federal ? 1 : 0) << r.mensaje.toStdString();
    EXPECT_EQ(c.forma.TabTipoDeTransporte->currentIndex(), r.federal ? 1 : 0) << r.mensaje.toStdString();
    if (r.marca) EXPECT_TRUE(Marcado(W(c.forma, r.marca))) << r.marca;
    // A refused capture must not reach the invoice: no folio is handed over and the capture is not
    // recorded as stored.
    EXPECT_EQ(c.folioTempCP, 0);
    EXPECT_FALSE(CapturaCartaPorte::CapturaGuardada(c.sesion, c.forma.FOLIOCP));
    // The mends may speak too, such as the section's save with its confirmation. Clearing here
    // also leaves the list empty for the last save after the loop, where no further turn clears
    // it.
    c.mensajes.mensajes.clear();
    r.arregla();
  }
  // With the whole table mended Guardar says nothing, hands its folio over and records the capture
  // as stored.
  c.forma.cmdGuardar_Click();
  EXPECT_EQ(c.mensajes.Textos(), QStringList{});
  EXPECT_EQ(c.folioTempCP, c.forma.FOLIOCP);
  EXPECT_TRUE(CapturaCartaPorte::CapturaGuardada(c.sesion, c.forma.FOLIOCP));
}

TEST(ValidaCartaPorte, DistanciaPesoYDosUbicacionesPorTipo) {
  // The field distancia is the total expected after the check, with 120.5 put in before it. By sea
  // and by air the check sets it to 0, even when it then refuses the capture over its weight; by
  // road and rail it stays.
  const struct {
    const char* tipo;
    int ubicaciones;
    int peso;
    const char* mensaje;  // null: passes
    const char* distancia;
    bool sinFiguras = false;  // the operator of the capture removed
  } casos[] = {
      {"Maritimo", 2, 0, nullptr, "0"},
      {"Ferroviario", 2, 0,
       "El campo \"Peso Bruto Total\" de mercancías es requerido para los tipos de transporte \"Transporte Aéreo\" o "
       "\"Transporte Ferroviario\"",
       "120.5"},
      {"Aereo", 2, 0,
       "El campo \"Peso Bruto Total\" de mercancías es requerido para los tipos de transporte \"Transporte Aéreo\" o "
       "\"Transporte Ferroviario\"",
       "0"},
      {"Ferroviario", 1, 100, "Se deben registrar al menos 2 Ubicaciones de la sección \"Ubicaciones\"", "120.5"},
      {"Maritimo", 1, 100, "Se deben registrar al menos 2 Ubicaciones de la sección \"Ubicaciones\"", "0"},
      {"Ferroviario", 2, 100, nullptr, "120.5"},
      // Only road transport asks for a figure (its operator): by air, rail or sea the
      // figures go where the carrier is not the issuer.
      {"Aereo", 2, 100, nullptr, "0", true},
      {"Maritimo", 2, 100, nullptr, "0", true},
      {"Ferroviario", 2, 100, nullptr, "120.5", true},
      {"Federal", 2, 100, "Se deben ingresar al menos un Tipo Figura con clave 01 de Opereadores", "120.5", true},
      {"Federal", 2, 100, nullptr, "120.5"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(std::string(k.tipo) + (k.sinFiguras ? " sin figuras" : ""));
    // A new capture for each case, since the cases delete locations and figures.
    Captura c;
    Resto(c);
    if (k.ubicaciones == 1) c.con->Ejecuta("DELETE FROM TEMP_CP2_UBICACIONES WHERE PARTIDAUBICACIONES = 1");
    if (k.sinFiguras) c.con->Ejecuta("DELETE FROM TEMP_CP2_FT_TIPOSFIGURA");
    // A case with a weight of 0 still gives the goods row 1 kg. With 0 in the row, the rule on the
    // row's own weight would refuse it first and the rule on the total would never be reached; the
    // total is emptied further down.
    c.con->Ejecuta("UPDATE TEMP_CP2_M_MERCANCIA SET PESOENKG = ?", {k.peso ? k.peso : 1});
    c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
    // The type is set directly in place of filling and saving a section, so only the rules that
    // depend on the type come into play.
    c.forma.TipoCartaPorte = QString::fromLatin1(k.tipo);
    c.forma.RefrescaCartaPorte();
    // Done after the refresh, which reads the rows again; the total has to be the empty one at the
    // moment of the check.
    if (k.peso == 0) c.forma.TxtPesoBrutoTotalMercancias->setValor(Decimal());
    c.forma.TxtTotalDistanciaRecorrida->setValor(Decimal::De("120.5"));
    EXPECT_EQ(ValidaCartaPorte(c.forma), k.mensaje == nullptr) << k.tipo << k.ubicaciones;
    EXPECT_EQ(c.mensajes.Textos(), k.mensaje ? QStringList{QString::fromUtf8(k.mensaje)} : QStringList{}) << k.tipo;
    EXPECT_EQ(c.forma.TxtTotalDistanciaRecorrida->Valor().TextoMinimo(), QString::fromLatin1(k.distancia)) << k.tipo;
  }
}

// Every stored location has its address but an intermediate rail station: a
// destination without one is named by Guardar by sea, air, road or at a rail station
// of another type, and passes as a rail station of type 02.
TEST(ValidaCartaPorte, UbicacionSinDomicilioSalvoEstacionFerroviariaIntermedia) {
  // Only the pair of rail and station type 02 goes without an address. The maritime case with the
  // same 02 is refused, so the station type is not enough by itself, and with its address that
  // same case passes.
  const struct {
    const char* tipo;
    const char* tipoEstacion;
    bool domicilio;
    bool pasa;
  } casos[] = {
      {"Ferroviario", "02", false, true},  {"Ferroviario", "01", false, false}, {"Ferroviario", "", false, false},
      {"Maritimo", "02", false, false},    {"Maritimo", "02", true, true},      {"Aereo", "03", false, false},
      {"Federal", "", false, false},       {"Federal", "", true, true},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(std::string(k.tipo) + " " + k.tipoEstacion + (k.domicilio ? " con domicilio" : " sin domicilio"));
    Captura c;
    Resto(c);
    // Gives the goods a weight that suits each of the types, so that no case is refused over it
    // before its address is looked at.
    c.con->Ejecuta("UPDATE TEMP_CP2_M_MERCANCIA SET PESOENKG = 100");
    c.con->Ejecuta("UPDATE TEMP_CP2_UBICACIONES SET TIPOESTACION = ? WHERE PARTIDAUBICACIONES = 2",
                   {QString::fromLatin1(k.tipoEstacion)});
    // Resto stores both addresses and only the destination's is taken away, which is why the
    // message names DE000002.
    if (!k.domicilio) c.con->Ejecuta("DELETE FROM TEMP_CP2_U_UBICACIONESDOMICILIO WHERE PARTIDAUBIC = 2");
    c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
    c.forma.TipoCartaPorte = QString::fromLatin1(k.tipo);
    c.forma.RefrescaCartaPorte();
    c.forma.TxtTotalDistanciaRecorrida->setValor(Decimal::De("120.5"));
    EXPECT_EQ(ValidaCartaPorte(c.forma), k.pasa);
    EXPECT_EQ(c.mensajes.Textos(), k.pasa ? QStringList{} : QStringList{SinDomicilio("Destino DE000002")});
  }
}

// The controls of each section, with a value each, as a stored capture brings
// them back.
struct SeccionGuardada {
  const char* tipo;
  // A pointer to the member, not to a button, so the same entry finds the option in the form that
  // saves and in the one that opens the capture again.
  QRadioButton* frmComplementoCartaPorte::*opcion;
  // Control names with the value to put in. They are used in this order, so a check box comes
  // before the controls that depend on it, as with the trailers.
  std::vector<std::pair<const char*, const char*>> valores;
  // May be empty, for the sections without lists of their own; it is tested before it is called.
  std::function<void(Captura&)> filas;  // the section's list rows
};

// Fills a section, saves it, stores the whole capture and opens it in a second form, which must
// show the same values. A control added to a section belongs in this table; otherwise a value lost
// between saving and reading would go unnoticed.
TEST(SeccionesTransporte, GuardadaYReabiertaVuelveCompleta) {
  const std::vector<SeccionGuardada> secciones = {
      {"Federal", &frmComplementoCartaPorte::OptAutotrasportefederal,
       {{"CmbPermisoSCTFederal", "TPAF02"}, {"TxtNumeroPermisoSCTFederal", "PERM-1"}, {"CmbConfiguracionVehicular", "VL"},
        {"TxtPlacaVehiculoMotor", "501AAA"}, {"TxtAñoModeloFederal", "2020"}, {"TxtPesoBrutoVehicular", "3.5"},
        {"TxtNombreAseguradoraFederal", "SEGUROS DEL NORTE"}, {"TxtNumPolizaSeguroFederal", "154647"},
        {"txtAseguraMedAmbiente", "ECO SEGUROS"}, {"txtPolizaMedAmbiente", "MA-77"}, {"txtAseguraCarga", "CARGA SEGURA"},
        {"txtPolizaCarga", "C-1"}, {"tdbPrimaSeguro", "1234.56"}, {"ChkConsiderarRemolque1", "1"},
        {"CmbSubtipoRemolque1", "CTR001"}, {"TxtPlacaRemolque1", "AB123CD"}, {"ChkConsiderarRemolque2", "1"},
        {"CmbSubtipoRemolque2", "CTR002"}, {"TxtPlacaRemolque2", "XY987ZW"}},
       {}},
      {"Maritimo", &frmComplementoCartaPorte::OptTrasporteMaritimo,
       {{"CmbPermisoSCTMaritimo", "TPTM01"}, {"TxtNumeroPermisoSCTMaritimo", "PERM-77"},
        {"TxtNombreAseguradoraMaritimo", "SEGUROS DEL MAR"}, {"TxtNumPolizaSeguroMaritimo", "P-100"},
        {"CmbTipoEmbarcacionMaritimo", "B02"}, {"TxtMatriculaMaritimo", "ABC1234"}, {"TxtNumeroOMIMaritimo", "IMO1234567"},
        {"TxtAñoEmbarcacionMaritimo", "2015"}, {"TxtNombreEmbarcacionMaritimo", "LA ESPERANZA"},
        {"CmbNacionalidadEmbarcacionMaritimo", "MEX"}, {"TxtUnidadesArqueoBrutoMaritimo", "1234.5"},
        {"CmbTipoCargaMaritimo", "CGC"}, {"TxtEsloraMaritimo", "12.3"}, {"TxtPuntalMaritimo", "2.5"},
        {"TxtMangaMaritimo", "4.25"}, {"TxtCaladoMaritimo", "3.1"}, {"TxtLineaNavieraMaritimo", "NAVIERA SUR"},
        {"TxtNombreAgenteNaviero", "AGENCIA NAVIERA"}, {"CmbNumAutorizacionNavieroMaritimo", "SCT418/020/2016"},
        {"TxtNumViajeMaritimo", "V-9"}, {"TxtNumConocEmbarque", "CE-1"}, {"TxtPermisoTempNavegacion", "PTN-1"}},
       [](Captura& c) {
         c.Fila("TEMP_CP2_M_TRANSPORTEMARITIMOCONTENEDOR", {"PARTIDATRANSMARITCONT", "MATRICULACONTENEDOR", "TIPOCONTENEDOR"},
                {1, "ABCU1234567", "CM001"});
       }},
      {"Aereo", &frmComplementoCartaPorte::OptTrasporteAereo,
       {{"CmbPermisoSCTAereo", "TPTA02"}, {"TxtNumeroPermisoSCTAereo", "PERM-AER"}, {"TxtMatriculaAereonaveAereo", "XA-ABC"},
        {"TxtNombreAseguradoraAereo", "SEGUROS AEREOS"}, {"TxtNumPolizaSeguroAereo", "PA-1"},
        {"TxtNumeroGuiaAereo", "123456789012"}, {"TxtLugarContratoAereo", "GUADALAJARA"},
        {"CmbCodigoTransportistaAereo", "CA002"}, {"TxtRFCEmbarcador", "XEXX010101000"},
        {"TxtNumRegIdtTribEmbarcador", "121585958"}, {"CmbResidenciaFiscalEmbarcador", "USA"},
        {"TxtNombreEmbarcador", "SHIPPER INC"}},
       {}},
      {"Ferroviario", &frmComplementoCartaPorte::OptTrasporteFerroviario,
       {{"CmbTipoDeServicio", "TS01"}, {"CmbTipoDeTrafico", "TT02"}, {"TxtNombreAseguradoraFerroviario", "SEGUROS RIEL"},
        {"TxtNumPolizaSeguroFerroviario", "PR-1"}, {"TxtConcesionarioFerroviario", "KCS"}},
       [](Captura& c) {
         c.Fila("TEMP_CP2_M_TRANSPORTEFERROVIARIOCARRO",
                {"PARTIDATRANSPFERROVCARRO", "TIPOCARRO", "MATRICULACARRO", "GUIACARRO", "TONELADASNETASCARRO"},
                {1, "TC01", "CARRO1", "GUIA", 10});
       }},
  };
  for (const SeccionGuardada& s : secciones) {
    Captura c;
    Resto(c);
    c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
    // The list rows go in before the refresh, so that the form has them when the section is saved;
    // without a container or a car the save is refused.
    if (s.filas) s.filas(c);
    c.forma.RefrescaCartaPorte();
    (c.forma.*s.opcion)->click();
    for (const auto& [n, v] : s.valores) Pone(c.forma, n, QString::fromUtf8(v));
    QStringList antes;
    // What the controls show is compared, not what was put in: a combo given "USA" reads "USA
    // Estados Unidos (los)", so the table's values would not match.
    for (const auto& [n, v] : s.valores) antes << Lee(c.forma, n);
    c.forma.CmdGuardarTipoDeTransporte_Click();
    EXPECT_EQ(c.mensajes.Textos(), QStringList{"Datos de Tipo De Transporte Guardados"}) << s.tipo;
    // Refills the locations before Guardar, which asks for a total distance by road and rail, as
    // the mend of that rule does in ReglasEnOrdenConSuMarcaYPestana.
    c.forma.LLenarGridUbicaciones();
    c.mensajes.mensajes.clear();
    c.forma.cmdGuardar_Click();
    // Both are asserted because the rest opens the capture by this folio; without a stored capture
    // each value below would fail and hide the reason.
    ASSERT_EQ(c.mensajes.Textos(), QStringList{}) << s.tipo;
    ASSERT_EQ(c.folioTempCP, c.forma.FOLIOCP);

    frmComplementoCartaPorte otra(c.sesion);
    InstalaTransporteCartaPorte(otra);
    // The folio is set before Form_Load, which loads the capture of that folio. Set afterwards, it
    // would come too late for the controls to be filled.
    otra.FOLIOCP = c.folioTempCP;
    otra.Form_Load();
    QStringList despues;
    for (const auto& [n, v] : s.valores) despues << Lee(otra, n);
    EXPECT_EQ(despues, antes) << s.tipo;
    EXPECT_TRUE((otra.*s.opcion)->isChecked()) << s.tipo;
    EXPECT_EQ(otra.TipoCartaPorte, QString::fromLatin1(s.tipo));
    // The type is checked in two ways: as the reopened form keeps it and as ObtenerTipoCartaPorte
    // works it out from the form.
    EXPECT_EQ(ObtenerTipoCartaPorte(otra), QString::fromLatin1(s.tipo));
    // A key shows whole with its description, however long.
    if (QString::fromLatin1(s.tipo) == "Aereo")
      EXPECT_EQ(Lee(otra, "CmbResidenciaFiscalEmbarcador"), QStringLiteral("USA Estados Unidos (los)"));
    if (QString::fromLatin1(s.tipo) == "Federal") {
      EXPECT_TRUE(otra.FrameRemolques->isEnabled());
      EXPECT_EQ(otra.sRemolque, QStringLiteral("0, 1"));
    }
    otra.close();
    c.forma.close();
  }
}

}  // namespace

namespace {

// A key combo of a section stores a key its catalog has: a text its catalog does
// not complete is refused at the section's save, with the combo marked and
// nothing written.
TEST(SeccionesTransporte, CombosDeClaveGuardanSoloClavesDeSuCatalogo) {
  // The key is taken from the start of the text. "VL LIGERO" is stored as VL even though its
  // description is not the catalog's, while "ZZ9 INVENTADA" is refused because ZZ9 is no key,
  // although it is written like one with its description.
  const struct {
    const char* nombre;
    const char* control;
    const char* texto;
    const char* guardado;  // CONFIGVEHICULAR stored; nullptr: refused
  } casos[] = {
      {"configuracion que el catalogo no tiene", "CmbConfiguracionVehicular", "c2", nullptr},
      {"configuracion de su catalogo", "CmbConfiguracionVehicular", "VL", "VL"},
      {"configuracion de dos palabras que el catalogo no tiene", "CmbConfiguracionVehicular", "ZZ9 INVENTADA", nullptr},
      {"configuracion de su catalogo con otra descripcion", "CmbConfiguracionVehicular", "VL LIGERO", "VL"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Captura c;
    c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
    c.forma.OptAutotrasportefederal->click();
    // A complete section that would be saved as it is, so that the text put in next is the only
    // thing that can be refused.
    const std::pair<const char*, const char*> valores[] = {
        {"CmbPermisoSCTFederal", "TPAF02"}, {"TxtNumeroPermisoSCTFederal", "PERM-1"}, {"CmbConfiguracionVehicular", "VL"},
        {"TxtPlacaVehiculoMotor", "501AAA"}, {"TxtAñoModeloFederal", "2020"}, {"TxtPesoBrutoVehicular", "3.5"},
        {"TxtNombreAseguradoraFederal", "SEGUROS DEL NORTE"}, {"TxtNumPolizaSeguroFederal", "154647"}};
    for (const auto& [n, v] : valores) Pone(c.forma, n, QString::fromUtf8(v));
    // Typed into the combo after its good value, in place of choosing an item, because only typed
    // text can be something the list does not have.
    static_cast<QComboBox*>(W(c.forma, k.control))->setEditText(QString::fromUtf8(k.texto));
    c.mensajes.mensajes.clear();
    c.forma.CmdGuardarTipoDeTransporte_Click();
    if (k.guardado) {
      EXPECT_EQ(c.mensajes.Textos(), QStringList{"Datos de Tipo De Transporte Guardados"});
      EXPECT_EQ(Filas(c, "SELECT CONFIGVEHICULAR FROM TEMP_CP2_M_AUTOTRANSPORTEIDENTIFICACIONVEHICULAR "
                         "WHERE QUIEN = ? AND FOLIO = ?"),
                QStringList{QString::fromLatin1(k.guardado)});
    } else {
      EXPECT_EQ(c.mensajes.Textos(),
                QStringList{QStringLiteral("Ha ocurrido un error: El valor \"%1\" del campo \"Configuración "
                                           "Vehicular\" no es una clave de su catálogo; elija un valor de la lista")
                                .arg(QString::fromUtf8(k.texto))});
      EXPECT_TRUE(Marcado(W(c.forma, k.control)));
      // No main row in any section: the refusal comes before anything is written.
      EXPECT_EQ(Principales(c), (QStringList{"0", "0", "0", "0"}));
    }
  }
}

}  // namespace

// Goods rows as the document's lines prefill them (no unit the weight catalog
// has, no weight, no hazard answer) and as a refused edit of the goods form
// leaves them: the goods form says what it refused (a unit that is no key of
// c_ClaveUnidad), and the capture's "Guardar" names what the row lacks, never a
// hazard answer that a product the catalog marks not hazardous carries not.
// Customs documents are refused once the header says national transport, and a
// pedimento that carries the importer's RFC once it says an exit; without them the
// capture passes.
TEST(ValidaCartaPorte, DocumentacionAduaneraSoloInternacionalYRfcSoloEnUnaImportacion) {
  Captura c;
  // With the product marked as not hazardous, the empty hazard answer set below is accepted, and
  // the rules on customs documents can be reached.
  c.con->Ejecuta("UPDATE CAT_CLAVEPRODSERVCP_CP SET M_PELIGROSO = '0' WHERE C_PRODUCTO = '01010101'");
  Resto(c, "01010101");
  c.con->Ejecuta("UPDATE TEMP_CP2_M_MERCANCIA SET MATERIALPELIGROSO = '', CLAVEUNIDAD = 'H87', PESOENKG = 100");
  // One document that breaks both rules: it must not exist in national transport, and its
  // importer's RFC must not be there on an exit. The two refusals are then reached by changing
  // only the header.
  c.Fila("TEMP_CP2_M_MERCANCIADOCUMENTACIONADUANERA",
         {"PARTIDAMERCANCIA", "PARTIDAMERCDOCADUANERA", "TIPODOCUMENTO", "NUMPEDIMENTO", "RFCIMPO"},
         {1, 1, "01", "26  07  1234  6000123", "EKU9003173C9"});
  c.forma.LLenarGridMercancias();
  c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
  c.forma.TipoCartaPorte = QStringLiteral("Maritimo");
  c.forma.RefrescaCartaPorte();
  c.mensajes.mensajes.clear();
  // The header says national transport, so the document itself is refused and its RFC is not
  // mentioned.
  EXPECT_FALSE(ValidaCartaPorte(c.forma));
  EXPECT_EQ(c.mensajes.Textos(),
            QStringList{QString::fromUtf8("La partida 1 de la Pestaña Mercancias lleva \"Documentación Aduanera\", que solo se "
                                          "captura en un Transporte Internacional \"Sí\"; quítela en su pestaña "
                                          "\"Documentación Aduanera\".")});
  // An international exit by sea under a definitive export.
  c.forma.CmbTrasporteInternacional->setCurrentIndex(0);
  c.forma.CmbViaEntradaOSalida->setCurrentIndex(1);
  SeleccionaItemPorTexto(*c.forma.CmbEntradaOSalidaMercancia, QStringLiteral("Salida"));
  // The regime has to agree with the exit chosen above, or Guardar would stop at the regimes
  // before it came to the documents.
  c.forma.Regimenes->PonClaves({"EXD"});
  c.mensajes.mensajes.clear();
  EXPECT_FALSE(ValidaCartaPorte(c.forma));
  EXPECT_EQ(c.mensajes.Textos(),
            QStringList{QString::fromUtf8("El Pedimento de la partida 1 de la Pestaña Mercancias lleva \"RFC Importador\", que "
                                          "solo se captura en una importación (Transporte Internacional \"Sí\" y Entrada de "
                                          "Mercancías); quítelo en su pestaña \"Documentación Aduanera\".")});
  // Without the importer's RFC the same document is accepted on the exit, so it was the RFC that
  // was refused and not the document.
  c.con->Ejecuta("UPDATE TEMP_CP2_M_MERCANCIADOCUMENTACIONADUANERA SET RFCIMPO = ''");
  c.mensajes.mensajes.clear();
  EXPECT_TRUE(ValidaCartaPorte(c.forma)) << c.mensajes.Textos().join("|").toStdString();
  // Back to national transport, now without documents: the check passes, which shows that the
  // first refusal came from the document alone.
  c.con->Ejecuta("DELETE FROM TEMP_CP2_M_MERCANCIADOCUMENTACIONADUANERA");
  c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
  c.mensajes.mensajes.clear();
  EXPECT_TRUE(ValidaCartaPorte(c.forma)) << c.mensajes.Textos().join("|").toStdString();
}

TEST(ValidaCartaPorte, MercanciaPrellenadaYRechazadaNombraLoQueLeFalta) {
  // In each case the goods form refuses a unit and is closed, and then Guardar checks the stored
  // row. The second case keeps its stored H87 although "QQ9" was typed, so only the weight is
  // named. In the third, the row is complete and passes although the box was emptied in the form.
  const struct {
    const char* unidad;
    const char* peso;
    const char* tecleada;  // typed as the unit in the goods form, refused
    const char* subforma;
    const char* mensaje;  // "" passes
  } casos[] = {
      {"", "0", "kgm",
       "El valor \"kgm\" del campo \"Clave Unidad\" no es una clave del catálogo c_ClaveUnidad; elija un valor de la lista.",
       "El campo \"Clave Unidad\" de la partida 1 de la Pestaña Mercancias es requerido."},
      {"H87", "0", "QQ9",
       "El valor \"QQ9\" del campo \"Clave Unidad\" no es una clave del catálogo c_ClaveUnidad; elija un valor de la lista.",
       "El campo \"PesoEnKg\" de la partida 1 de la Pestaña Mercancias es requerido."},
      {"H87", "100", "", "El campo \"Clave Unidad\" es requerido.", ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.tecleada);
    Captura c;
    c.con->Ejecuta("UPDATE CAT_CLAVEPRODSERVCP_CP SET M_PELIGROSO = '0' WHERE C_PRODUCTO = '01010101'");
    Resto(c, "01010101");
    c.con->Ejecuta("UPDATE TEMP_CP2_M_MERCANCIA SET MATERIALPELIGROSO = '', CLAVEUNIDAD = ?, PESOENKG = ?",
                   {k.unidad, k.peso});
    c.forma.LLenarGridMercancias();
    c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
    c.forma.TipoCartaPorte = QStringLiteral("Maritimo");
    c.forma.RefrescaCartaPorte();
    c.forma.TxtTotalDistanciaRecorrida->setValor(Decimal::De("120.5"));
    c.mensajes.mensajes.clear();
    // Opens the goods row in its sub-form and lets the function play the user. The refused form is
    // left with reject, so it never counts as saved and the row must be as it was.
    ASSERT_TRUE(AbreSubformaCP(c.forma, c.sesion, ListaCP::Mercancias, 1, [&](QDialog& d) {
      auto& m = static_cast<frmComplementoCartaPorteMercancia&>(d);
      m.CmbClaveUnidad->setEditText(QString::fromLatin1(k.tecleada));
      m.cmdAgregar->click();
      EXPECT_FALSE(m.Guardada());
      m.reject();
    }));
    EXPECT_EQ(c.mensajes.Textos(), QStringList{QString::fromUtf8(k.subforma)});
    c.mensajes.mensajes.clear();
    // An empty expected message stands for a capture that passes, so the first character decides
    // both the result and the list of messages.
    EXPECT_EQ(ValidaCartaPorte(c.forma), !*k.mensaje);
    EXPECT_EQ(c.mensajes.Textos(), *k.mensaje ? QStringList{QString::fromUtf8(k.mensaje)} : QStringList{});
  }
}

namespace {

// The box a message opens, read and closed as soon as it shows: its text and the
// window it belongs to.
struct CajaVista {
  QString texto;
  // Stays null when no box was seen or when the box had no parent, so comparing it with a window
  // fails in both cases.
  QWidget* ventana = nullptr;
};
void Vigila(CajaVista& vista, const std::function<void()>& accion) {
  // A message box blocks the code that opened it, so nothing after accion could close it. The box
  // runs an event loop of its own, in which this timer goes on firing, and the timer closes the
  // box so that accion can return.
  QTimer espera;
  espera.setInterval(5);
  QObject::connect(&espera, &QTimer::timeout, [&] {
    // Other modal windows are left alone: a sub-form may be the active one while the box has not
    // yet opened.
    if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      vista.texto = caja->text();
      // The parent may be a control inside a form, so its window is what is kept for the
      // comparison.
      vista.ventana = caja->parentWidget() ? caja->parentWidget()->window() : nullptr;
      caja->done(QMessageBox::Yes);
    }
  });
  // Started before the action, as the action may not return until a box is closed. The timer ends
  // with this function, so it cannot write to vista afterwards.
  espera.start();
  accion();
}

}  // namespace

// Each box of the Carta Porte forms belongs to the window it speaks of, whatever
// window is active when it shows: a plate left wrong as another window takes the
// focus (the invoice form clicked) is told over the Carta Porte form, and a
// location's refusal over the location sub-form, while the window manager still
// has the Carta Porte form active.
TEST(MensajesCartaPorte, CadaCajaSobreLaVentanaDeLaQueHabla) {
  Captura c;
  // Real message boxes in place of the recorder used by the other tests, because the owner of a
  // box can only be seen on the box itself.
  MensajesQt cajas;
  c.sesion.mensajes = &cajas;
  QWidget otra;  // the invoice form, in front of which the Carta Porte form opened
  otra.setObjectName(QStringLiteral("frmFacturar"));
  auto* caja = new QLineEdit(&otra);
  otra.resize(300, 80);
  otra.show();
  c.forma.show();
  c.forma.activateWindow();
  // The form has to be active before the plate is typed in, as only then does activating another
  // window take the focus away from it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&c.forma));
  c.forma.CmbTrasporteInternacional->setCurrentIndex(1);
  c.forma.OptAutotrasportefederal->click();
  auto* placa = c.forma.findChild<QLineEdit*>(QStringLiteral("TxtPlacaVehiculoMotor"));
  ASSERT_NE(placa, nullptr);
  // Brings the plate's box into view; a box on a hidden tab can be neither clicked nor given the
  // focus.
  c.forma.SSCartaPorte->setCurrentIndex(1);
  c.forma.TabTipoDeTransporte->setCurrentIndex(1);
  ClicYEscribe(placa, QStringLiteral("A-"));
  CajaVista placaMala;
  // Activating the other window makes the plate lose the focus and its check put up a box. The
  // wait keeps events running until that box has been read and closed, and only then does the
  // other window's box ask for the focus.
  Vigila(placaMala, [&] {
    otra.activateWindow();
    QTest::qWaitFor([&] { return !placaMala.texto.isEmpty(); });
    caja->setFocus();
  });
  EXPECT_EQ(placaMala.texto, QString::fromUtf8("Valor para \"Placa Vehículo Motor\" no válido"));
  // The box belongs to the Carta Porte form, although the invoice window was the one being
  // activated when it came up.
  EXPECT_EQ(placaMala.ventana, &c.forma);
  placa->setText(QStringLiteral("501AAA"));  // mended, so that leaving it again says nothing

  c.forma.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&c.forma));
  ASSERT_TRUE(AbreSubformaCP(c.forma, c.sesion, CapturaCartaPorte::ListaCP::Ubicaciones, 0, [&](QDialog& d) {
    d.show();
    // Clicked before the window manager made it the active window.
    auto* agregar = d.findChild<QPushButton*>(QStringLiteral("cmdAgregar"));
    // Leaves only this function if the button is not found; the test itself goes on after
    // AbreSubformaCP.
    ASSERT_NE(agregar, nullptr);
    CajaVista vacia;
    // The click on the empty form does not return until the refusal is closed, so it needs the
    // watcher as well. The text is not compared, only that there is one and that its window is the
    // sub-form.
    Vigila(vacia, [&] { QTest::mouseClick(agregar, Qt::LeftButton); });
    EXPECT_FALSE(vacia.texto.isEmpty());
    EXPECT_EQ(vacia.ventana, &d) << vacia.texto.toStdString();
    d.close();
  }));
  // The recorder goes back in place because cajas was created after the capture and is destroyed
  // before it; the session must not keep pointing to it while the form closes.
  c.sesion.mensajes = &c.mensajes;
}
