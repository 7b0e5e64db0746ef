// The small complements' capture forms, offscreen: their checks with messages
// and captions, what they store for the capture, and a screenshot of each.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QTabWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "capture/EmisionPrueba.h"
#include "capture/complementos/AlmacenComplementos.h"
#include "capture/complementos/forms/frmComplementoIEDU.h"
#include "capture/complementos/forms/frmComplementoINE.h"
#include "capture/complementos/forms/frmImpLocales.h"
#include "capture/complementos/forms/frmNotariosPublicos.h"
#include "capture/complementos/forms/frmServParConstruccion.h"
#include "capture/forms/CajaNumero.h"
#include "common/RecorridoTab.h"
#include "common/TecladoPrueba.h"
#include "company/forms/frmDatosNotario.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/EntradasPersona.h"

namespace {

using Mensaje = MensajesGrabados::Mensaje;

// The form is shown first so the picture has its real layout. ASSERT_TRUE returns from this helper
// alone: when the save fails the artifact is not recorded, the failure counts, and the calling
// test goes on with its next line.
void Pantallazo(QWidget& forma, const QString& nombre) {
  forma.show();
  const QString archivo = CarpetaTemporal() + u'/' + nombre + QStringLiteral(".png");
  ASSERT_TRUE(forma.grab().save(archivo, "PNG"));
  GuardaArtefacto(archivo, nombre + QStringLiteral(".png"));
}

// findText gives -1 for a text the list lacks, and setCurrentIndex(-1) then clears the choice, so
// the check after it catches a misspelt or missing entry. The assertion leaves this helper, not
// the test that called it. Form handlers that a test needs are called by the test itself.
void Elige(QComboBox* c, const QString& texto) {
  c->setCurrentIndex(c->findText(texto));
  ASSERT_GE(c->currentIndex(), 0) << texto.toStdString();
}

// Base fixture of the tests below. The environment's e gives the connection, the session and the
// list of recorded messages; the helpers read the last message and count the stored rows of the
// session's user. Notarios and ImpLocales build on it.
class FormasComplementos : public EntornoEmision {
protected:
  // Loading in the constructor puts the notary catalogs in place before a derived fixture's
  // members or a test body run, so a form opened on the first line of a test already finds them.
  FormasComplementos() { CargaCatalogosNotarios(e.con()); }
  // With no message recorded this gives an empty text, which compares equal to the "" that the
  // case tables use for "accepted". That works only if the list is cleared before the action under
  // test; otherwise an older message would be read as the new one.
  QString Ultimo() const { return e.mensajes.mensajes.empty() ? QString() : e.mensajes.mensajes.back().texto; }
  QString UltimoTitulo() const { return e.mensajes.mensajes.empty() ? QString() : e.mensajes.mensajes.back().titulo; }
  // A table name cannot be a bound parameter, so it is put into the SQL text, while the user is
  // bound. Pass literal names. Rows of other users are not counted, but rows under every folio of
  // this user are.
  int Filas(const char* tabla) {
    return e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE QUIEN = ?").arg(QLatin1String(tabla)),
                           {e.sesion.sUsuario}).toInt();
  }
};

// Each case drives a new form from process to committee, accounting id and entities, then presses
// Aceptar. A refusal must give its message and title, no folio and no rows; an acceptance must be
// silent, report a folio above 0 and store the rows given in filas.
TEST_F(FormasComplementos, INE) {
  const struct {
    const char* nombre;
    const char* proceso;
    const char* comite;
    const char* contabilidad;
    int entidades;
    const char* mensaje;  // "" when it is added
    const char* titulo;
    // Rows expected after Aceptar. A national committee without entities still stores one row
    // (caso_a), and with entities there is one per entity: caso_b_dos_entidades registers two and
    // expects 2.
    int filas;
  } casos[] = {
      {"ordinario_sin_comite", "Ordinario", "", "", 1,
       "Si selecciona Tipo de Proceso \"Ordinario\", debe seleccionar valor para el campo Tipo Comite",
       "Validando Complemento", 0},
      {"nacional_sin_contabilidad", "Ordinario", "Ejecutivo Nacional", "", 0,
       "Los datos no están correctos, no puede agregar el complemento a la Factura", "Validando Complemento", 0},
      {"campana_sin_entidades", "Campaña", "", "", 0, "No Hay Partidas Agregadas", "Insertando Complemento INE", 0},
      {"caso_a", "Ordinario", "Ejecutivo Nacional", "123456", 0, "", "", 1},
      {"caso_b_dos_entidades", "Ordinario", "Ejecutivo Estatal", "", 2, "", "", 2},
      {"campana_una_entidad", "Campaña", "", "", 1, "", "", 1},
  };
  for (const auto& c : casos) {
    // The cases share one database, so leftovers of the previous case would spoil the row count.
    // Clearing the messages matters as much, since an accepted case expects an empty list.
    e.con().Ejecuta("DELETE FROM TEMP_REGINE");
    e.mensajes.mensajes.clear();
    // -1 is a value the form does not report: it stays when the callback is not called, which is
    // how a refused case shows that no folio was handed out.
    int folio = -1;
    frmComplementoINE f(e.sesion);
    f.fijaFolioTempINE = [&](int n) { folio = n; };
    Elige(f.cmboperacion, QString::fromUtf8(c.proceso));
    // Choosing an entry from code does not emit QComboBox's activated signal, so the handler is
    // run by hand to bring the form to the state a user's choice would leave.
    f.cmboperacion_Click();
    // An empty text means the case leaves the committee list as the process handler set it.
    if (*c.comite) {
      Elige(f.cmbcomite, QString::fromUtf8(c.comite));
      f.cmbcomite_Click();
    }
    QTest::keyClicks(f.txtcontabilidad, QString::fromLatin1(c.contabilidad));
    for (int i = 0; i < c.entidades; ++i) {
      // Two different entities, so the second is not a repeat of the first. The accounting ids
      // differ too: "10%1" gives "100" for i = 0 and "101" for i = 1.
      f.cmbentidad->setCurrentIndex(i == 0 ? 8 : 22);  // "DIF  - CIUDAD DE MEXICO", "ROO -QUINTANA ROO"
      f.cmbambito->setCurrentIndex(0);
      f.txtclaveContabilidad->setText(QStringLiteral("10%1").arg(i));
      f.cmdRegistrar->click();
    }
    f.cmdAceptar->click();
    // Tests the first character: "" starts with the terminating zero and so means accepted.
    if (*c.mensaje) {
      EXPECT_EQ(Ultimo(), QString::fromUtf8(c.mensaje)) << c.nombre;
      EXPECT_EQ(UltimoTitulo(), QString::fromUtf8(c.titulo)) << c.nombre;
      EXPECT_EQ(folio, -1) << c.nombre;
    } else {
      EXPECT_TRUE(e.mensajes.mensajes.empty()) << c.nombre << ": " << Ultimo().toStdString();
      EXPECT_GT(folio, 0) << c.nombre;
    }
    EXPECT_EQ(Filas("TEMP_REGINE"), c.filas) << c.nombre;
  }
  // Entities are stored by their three-letter key; a second add replaces the rows.
  EXPECT_EQ(e.con().Escalar("SELECT CLAVEENTIDAD FROM TEMP_REGINE").toString(), "DIF");
  // The committee's rule with "Precampaña": its own message, the application's title.
  frmComplementoINE f(e.sesion);
  Elige(f.cmboperacion, QStringLiteral("Precampaña"));
  f.cmbcomite->setCurrentIndex(1);
  e.mensajes.mensajes.clear();
  // The check is called directly instead of through cmdAceptar, so its return value can be seen
  // and the rule is tested apart from the saving.
  EXPECT_FALSE(f.validardatos());
  EXPECT_EQ(Ultimo(), QString::fromUtf8("Si elige el tipo de proceso \"Precampaña\" el campo Tipo Comité debe quedar vació."));
  EXPECT_EQ(UltimoTitulo(), "TRAMELOX");
  // Accounting ids take digits only; the lists, their entries only.
  QTest::keyClicks(f.txtcontabilidad, "12a45678");
  // Shows two limits at once: the "a" is dropped, and of the seven digits left, 1 2 4 5 6 7 8, the
  // last does not fit, as the box holds six characters.
  EXPECT_EQ(f.txtcontabilidad->text(), "124567");
  QTest::keyClicks(f.txtclaveContabilidad, "x9");
  EXPECT_EQ(f.txtclaveContabilidad->text(), "9");
  EXPECT_FALSE(f.cmboperacion->isEditable());
  EXPECT_FALSE(f.cmbentidad->isEditable());
  Pantallazo(f, "frmComplementoINE");
}

// The folio of the first Aceptar is handed to a second form, as when a user reopens the complement
// of the same capture. The second save has to replace the stored row; if it added one, the count
// would be 2.
TEST_F(FormasComplementos, INESegundoAceptarNoDuplica) {
  int folio = 0;
  for (int vez = 0; vez < 2; ++vez) {
    frmComplementoINE f(e.sesion);
    // Pass 0 starts with folio 0, meaning nothing stored yet; pass 1 starts with the number the
    // callback received in pass 0.
    f.FolioTempINE = folio;
    f.fijaFolioTempINE = [&](int n) { folio = n; };
    Elige(f.cmboperacion, QString::fromUtf8("Campaña"));
    f.cmboperacion_Click();
    f.cmbentidad->setCurrentIndex(0);
    f.cmdRegistrar->click();
    f.cmdAceptar->click();
  }
  EXPECT_EQ(Filas("TEMP_REGINE"), 1);
}

// Each refused case has one bad field, so its message points to that check. The level must match
// in upper and lower case ("primaria" is refused, "Primaria" passes), the CURP must have 18
// characters, and the RFC may be empty but is refused with 10 characters.
TEST_F(FormasComplementos, IEDU) {
  const struct {
    const char* nombre;
    const char *version, *alumno, *curp, *nivel, *rvoe, *rfc;
    const char* mensaje;
  } casos[] = {
      {"version_con_blanco", "1.0 ", "ANA", "GORM100101MDFRRR01", "Primaria", "R1", "", ""},
      {"version_2", "2.0", "ANA", "GORM100101MDFRRR01", "Primaria", "R1", "", "La versión debe ser 1.0"},
      {"nombre_en_blanco", "1.0", "   ", "GORM100101MDFRRR01", "Primaria", "R1", "", "Debe ingresar el nombre del Alumno"},
      {"curp_17", "1.0", "ANA", "GORM100101MDFRRR0", "Primaria", "R1", "",
       "La CURP debe tener un tamaño de 18 carcteres"},
      {"sin_nivel", "1.0", "ANA", "GORM100101MDFRRR01", " ", "R1", "", "Debes ingresar el nivel educativo"},
      {"nivel_otro", "1.0", "ANA", "GORM100101MDFRRR01", "primaria", "R1", "", "Debes ingresar un nivel educativo valido"},
      {"sin_rvoe", "1.0", "ANA", "GORM100101MDFRRR01", "Primaria", "  ", "", "Debes ingresar AutRtvoe valido"},
      {"rfc_10", "1.0", "ANA", "GORM100101MDFRRR01", "Primaria", "R1", "ABCD800101", "Debes ingresar un RFC valido"},
      {"completo", "1.0", "  ANA  PEÑA ", "GORM100101MDFRRR01", "Profesional técnico", "R1", "GORM800101AB1", ""},
  };
  for (const auto& c : casos) {
    e.mensajes.mensajes.clear();
    frmComplementoIEDU f(e.sesion, 7);
    // setText goes past the keyboard handling, so blanks and lower case reach the checks as
    // written in the table. "1.0 " is accepted, which shows that the version is trimmed before it
    // is compared.
    f.txtVersion->setText(QString::fromUtf8(c.version));
    f.TxtNomAlm->setText(QString::fromUtf8(c.alumno));
    f.txtCurp->setText(QString::fromLatin1(c.curp));
    // The level list is editable, so a text outside its entries can be put in and has to be
    // refused by the form's own check.
    f.CmbNEducativo->setEditText(QString::fromUtf8(c.nivel));
    f.TxtAutRtvoe->setText(QString::fromLatin1(c.rvoe));
    f.TxtRfcPago->setText(QString::fromLatin1(c.rfc));
    f.cmdAceptar->click();
    EXPECT_EQ(Ultimo(), QString::fromUtf8(c.mensaje)) << c.nombre;
    if (*c.mensaje) EXPECT_EQ(UltimoTitulo(), "Validando Complemento") << c.nombre;
  }
  // Two valid adds: one row, the trimmed texts of the last.
  EXPECT_EQ(Filas("TEMP_REGIEDU"), 1);
  // "  ANA  PEÑA " loses its outer blanks but keeps the two inside: the text is trimmed, not
  // simplified. The value belongs to the last accepted case, so completo has to stay last in the
  // table.
  EXPECT_EQ(e.con().Escalar("SELECT NOMBREALUMNO FROM TEMP_REGIEDU").toString(), QString::fromUtf8("ANA  PEÑA"));
  frmComplementoIEDU f(e.sesion, 7);
  for (const QChar ch : QString::fromUtf8("josé ñ")) {
    // The key event carries the character as its text and no real key code, so é and ñ reach the
    // box whatever the keyboard layout. Upper case is applied while typing, which is why this part
    // sends keys instead of using setText.
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(f.TxtNomAlm, &tecla);
  }
  EXPECT_EQ(f.TxtNomAlm->text(), QString::fromUtf8("JOSÉ Ñ"));
  Pantallazo(f, "frmComplementoIEDU");
}

// One field is missing or wrong in each refused case. The titles come in two kinds: required
// fields name the field in theirs, with two blanks after "Validando", while both state checks use
// "TRAMELOX". A blank text counts as missing, as sin_permiso and estado_en_blanco show.
TEST_F(FormasComplementos, Construccion) {
  const struct {
    const char* nombre;
    const char *version, *permiso, *calle, *municipio, *estado, *cp;
    const char* mensaje;
    const char* titulo;
  } casos[] = {
      {"sin_version", "", "L1", "JUAREZ", "ZAPOPAN", "JALISCO", "45000", "El campo Version es requerido",
       "YOQFAC (Validando  el campo Version)"},
      {"sin_permiso", "1.0", " ", "JUAREZ", "ZAPOPAN", "JALISCO", "45000", "El campo NumPerLicoAut es requerido",
       "YOQFAC (Validando  el campo NumPerLicoAut)"},
      {"sin_municipio", "1.0", "L1", "JUAREZ", "", "JALISCO", "45000", "El campo ImbMunicipio es requerido",
       "YOQFAC (Validando  el campo ImbMunicipio)"},
      {"estado_en_blanco", "1.0", "L1", "JUAREZ", "ZAPOPAN", "  ", "45000", "El Estado es requerido.", "TRAMELOX"},
      {"estado_fuera_de_catalogo", "1.0", "L1", "JUAREZ", "ZAPOPAN", "Xalisco", "45000", "El Estado no es válido.",
       "TRAMELOX"},
      {"sin_cp", "1.0", "L1", "JUAREZ", "ZAPOPAN", "jalisco", "", "El campo ImbCodigoPostal es requerido",
       "YOQFAC (Validando  el campo ImbCodigoPostal)"},
      {"completo", "1.0", "L1", "JUAREZ", "ZAPOPAN", "jalisco", "45000", "", ""},
  };
  for (const auto& c : casos) {
    e.mensajes.mensajes.clear();
    frmServParConstruccion f(e.sesion, 7);
    f.txtVersion->setText(QString::fromLatin1(c.version));
    f.txtNumPerLicoAut->setText(QString::fromLatin1(c.permiso));
    f.txtImbDireccion->setText(QString::fromLatin1(c.calle));
    f.TxtImbMunicipio->setText(QString::fromLatin1(c.municipio));
    f.TxtImbEstado->setEditText(QString::fromUtf8(c.estado));
    f.TxtImbCodigoPostal->setText(QString::fromLatin1(c.cp));
    f.cmdAlmacenar->click();
    EXPECT_EQ(Ultimo(), QString::fromUtf8(c.mensaje)) << c.nombre;
    // Compared for the accepted case too: no message means an empty title, and that row of the
    // table has "" there.
    EXPECT_EQ(UltimoTitulo(), QString::fromUtf8(c.titulo)) << c.nombre;
  }
  // Only completo gets through the checks, so one row also shows that no refused case stored
  // something before its message.
  EXPECT_EQ(Filas("TEMP_REGSPCONSTRUCCION"), 1);
  // The state is stored as the catalog names it.
  EXPECT_EQ(e.con().Escalar("SELECT IMBESTADO FROM TEMP_REGSPCONSTRUCCION").toString(), "JALISCO");
  frmServParConstruccion f(e.sesion, 7);
  EXPECT_EQ(f.txtImbDireccion->maxLength(), 150);
  EXPECT_EQ(f.txtVersion->maxLength(), 5);
  EXPECT_EQ(f.TxtImbEstado->count(), 32);
  Pantallazo(f, "frmServParConstruccion");
}

// The CURP and entity are required, the number has to be a whole one ("17a" and "1.5" are refused)
// and the entity must be in the catalog. The last two cases are both accepted, the second changing
// the number from 17 to 18.
TEST_F(FormasComplementos, DatosNotario) {
  const struct {
    const char* nombre;
    const char *curp, *numero, *entidad;
    const char* mensaje;
  } casos[] = {
      {"sin_curp", " ", "17", "JALISCO", "El campo CURP del Notario es requerido."},
      {"sin_numero", "GOMA800101HDFRRL09", "", "JALISCO", "El campo Num. Notaria es requerido."},
      {"numero_con_letra", "GOMA800101HDFRRL09", "17a", "JALISCO", "El campo Num. Notaria debe ser un número entero."},
      {"numero_decimal", "GOMA800101HDFRRL09", "1.5", "JALISCO", "El campo Num. Notaria debe ser un número entero."},
      {"sin_entidad", "GOMA800101HDFRRL09", "17", " ", "El campo Entidad Federativa es requerido."},
      {"entidad_otra", "GOMA800101HDFRRL09", "17", "Xalisco", "El campo Entidad Federativa no es válido."},
      {"completo", " GOMA800101HDFRRL09 ", " 17 ", " jalisco ", ""},
      {"otra_vez", "GOMA800101HDFRRL09", "18", "JALISCO", ""},
  };
  for (const auto& c : casos) {
    e.mensajes.mensajes.clear();
    frmDatosNotario f(e.sesion);
    // A new form may open with the data stored by an earlier case, so the three fields under test
    // are written over in each pass.
    f.txtCURP->setText(QString::fromLatin1(c.curp));
    f.txtNumNotaria->setText(QString::fromLatin1(c.numero));
    f.txtEntidadFederativa->setEditText(QString::fromUtf8(c.entidad));
    f.cmdAceptar->click();
    EXPECT_EQ(Ultimo(), QString::fromUtf8(c.mensaje)) << c.nombre;
    if (*c.mensaje) EXPECT_EQ(UltimoTitulo(), "TRAMELOX") << c.nombre;
  }
  // completo and otra_vez both saved, yet the table holds one row: accepting replaces the notary's
  // data. The count has no user filter and covers the whole table.
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSNOTARIO").toInt(), 1);
  // A failing insert keeps the stored row.
  e.con().FijaObservador([](const QString& sql) {
    // The error is thrown at the INSERT alone, so the statements sent before it do run. The stored
    // row can survive only if the save undoes what it did before the failure or has not touched
    // the row yet.
    if (sql.startsWith(QLatin1String("INSERT INTO DATOSNOTARIO"))) throw ErrorBD{"falla inyectada", "99"};
  });
  {
    frmDatosNotario f(e.sesion);
    // Opened with stored data, the form is complete once the number changes, so the save reaches
    // the INSERT instead of stopping at a check.
    f.txtNumNotaria->setText("99");
    f.cmdAceptar->click();
    EXPECT_EQ(Ultimo(), "falla inyectada");
  }
  // The observer belongs to the connection, not to the form, and stays until it is replaced. It is
  // taken off before the next steps so that they run without the injected error.
  e.con().FijaObservador({});
  frmDatosNotario f(e.sesion);
  // Read back through a new form: the values of otra_vez are still there, with 18 and not the 99
  // of the failed save.
  EXPECT_EQ(f.txtCURP->text(), "GOMA800101HDFRRL09");
  EXPECT_EQ(f.txtNumNotaria->text(), "18");
  EXPECT_EQ(f.txtEntidadFederativa->currentText(), "JALISCO");
  Pantallazo(f, "frmDatosNotario");
}

// The notaries capture: a property, one seller and two co-owning buyers.
class Notarios : public FormasComplementos {
protected:
  using Lado = frmNotariosPublicos::Lado;
  // Fills the property boxes and presses Agregar. The defaults test the clean-up: type and state
  // in another case than the catalog's, blanks around the street and number, and an apostrophe,
  // ampersand and angle brackets that must come through unchanged. Exterior number and
  // municipality are fixed. Note the parameter order: type, state, country, street, postal code.
  void Inmueble(frmNotariosPublicos& f, const char* tipo = "casa habitación", const char* estado = "jalisco",
                const char* pais = "México", const char* calle = " Av. O'Higgins  & <Sur> ", const char* cp = "44100") {
    f.txtTipoInmueble->setEditText(QString::fromUtf8(tipo));
    f.txtCalle->setText(QString::fromUtf8(calle));
    f.txtNoExterior->setText(QStringLiteral(" 5 "));
    f.txtMunicipio->setText(QString::fromUtf8("Zapopan"));
    f.txtEstado->setEditText(QString::fromUtf8(estado));
    f.txtPais->setEditText(QString::fromUtf8(pais));
    f.txtCodigoPostal->setText(QString::fromLatin1(cp));
    f.cmdAgregaInmueble->click();
  }
  // Fills one side, sellers or buyers, and presses its Agrega. The maternal surname is not
  // written, so its column stays empty. Co-ownership and "Persona Moral" are not touched here; set
  // them before the call, because the checks depend on them.
  void Persona(Lado& l, const char* nombre, const char* paterno, const char* rfc, const char* curp,
               const char* porcentaje = "0") {
    l.txtNombre->setText(QString::fromUtf8(nombre));
    l.txtApellidoPat->setText(QString::fromUtf8(paterno));
    l.txtRfc->setText(QString::fromLatin1(rfc));
    l.txtCurp->setText(QString::fromLatin1(curp));
    l.tdbPorcentaje->setValor(Decimal::De(QString::fromLatin1(porcentaje)));
    l.cmdAgrega->click();
  }
  // A complete capture, ready for Aceptar.
  void Completa(frmNotariosPublicos& f) {
    // Expects a newly opened form. Some texts carry outer blanks on purpose: the save must store
    // 4521 for " 4521 ", and the tests that read the rows back rely on it.
    f.txtNumInstNotarial->setText(QStringLiteral(" 4521 "));
    f.dtpFechaInsNotarial->setDate(QDate(2026, 2, 27));
    f.tdbMontoOperacion->setValor(Decimal::De("1500000"));
    f.tdbSubtotal->setValor(Decimal::De("12.1"));
    f.tdbIVA->setValor(Decimal::De("1.94"));
    // Writes over the notary data the form may have filled in on opening, so what is stored must
    // come from the boxes. The lower-case entity is expected back as "CIUDAD DE MEXICO".
    f.txtCURP->setText(QStringLiteral("GOMA800101HDFRRL09"));
    f.txtNumNotaria->setText(QStringLiteral("17"));
    f.txtEntidadFederativa->setEditText(QStringLiteral("ciudad de mexico"));
    f.txtAdscripcion->setText(QString::fromUtf8(" Notaría  17 & \"asociados\" "));
    Inmueble(f);
    Persona(f.enajenantes, " José  Ñúñez ", "O'Neil", " NUPJ800101AB1 ", "NUPJ800101HDFXXX01");
    // Co-ownership is ticked before the first buyer because it enables the percentage box and lets
    // the side take a second person. The two shares, 33.33 and 66.67, add up to 100.
    f.adquirientes.chkCopropiedad->click();
    Persona(f.adquirientes, "Ana \"Mary\"", "López", "LOPA900101AB2", "LOPA900101MDFXXX02", "33.33");
    // Ticked after the first buyer and before the second: a legal person is accepted without
    // surname and CURP, while Ana above needs both.
    f.adquirientes.chkPersonaMoral->setChecked(true);
    Persona(f.adquirientes, "Inmobiliaria & Co", "", "ICO010101AB3", "", "66.67");
  }
  QStringList Renglon(QTableWidget* g, int fila) {
    QStringList r;
    // A cell without an item reads as an empty text, so a row of missing cells and a row of empty
    // ones compare as the same blank row.
    for (int c = 0; c < g->columnCount(); ++c) r << (g->item(fila, c) ? g->item(fila, c)->text() : QString());
    return r;
  }
  // The refused field holds the focus (an editable list through its text box).
  static bool Enfocado(QWidget& f, const char* campo) {
    // The window's own focusWidget names the child that holds or would take the focus, even when
    // the window is not shown or active. That fits here, as these forms are checked without being
    // shown.
    const QWidget* w = f.focusWidget();
    const QWidget* esperado = f.findChild<QWidget*>(QString::fromLatin1(campo));
    // A name that finds no widget gives false, so a renamed box fails the check instead of passing
    // it.
    return w && esperado && (w == esperado || esperado->isAncestorOf(w));
  }
  // The folio the invoice would keep between openings: 0 until a save reports one. Each form from
  // Abre starts with it and writes it back through the callback, so a second Abre in the same test
  // reopens what the first stored.
  int folio = 0;
  std::unique_ptr<frmNotariosPublicos> Abre() {
    auto f = std::make_unique<frmNotariosPublicos>(e.sesion, folio);
    // The callback holds the fixture's address. The forms are locals of the test body and are
    // destroyed before the fixture, so the address stays valid for as long as a form can call it.
    f->fijaFolioTempNotarios = [this](int n) { folio = n; };
    return f;
  }
};

// Every row is refused, and where several values are wrong the expected message gives the order of
// the checks. tipo_otro has a bad type, state and country and reports the type; estado_otro has a
// bad state and country and reports the state. The municipality is tested apart, since Inmueble
// writes "Zapopan" each time.
TEST_F(Notarios, ChequeosDeInmueble) {
  const struct {
    const char* nombre;
    const char *tipo, *calle, *estado, *pais, *cp;
    const char* mensaje;
    const char* campo;
  } casos[] = {
      {"sin_tipo", " ", "JUAREZ", "JALISCO", "México", "44100", "El campo Tipo Inmueble es requerido.", "txtTipoInmueble"},
      {"sin_calle", "Terreno", "  ", "JALISCO", "México", "44100", "El campo Calle es requerido.", "txtCalle"},
      {"sin_estado", "Terreno", "JUAREZ", "", "México", "44100", "El campo Estado es requerido.", "txtEstado"},
      {"sin_pais", "Terreno", "JUAREZ", "JALISCO", " ", "44100", "El campo País es requerido.", "txtPais"},
      {"sin_cp", "Terreno", "JUAREZ", "JALISCO", "México", "", "El campo Código Postal es requerido.", "txtCodigoPostal"},
      {"tipo_otro", "Palacio", "JUAREZ", "Xalisco", "Narnia", "44100", "El campo Tipo Inmueble no es válido.",
       "txtTipoInmueble"},
      {"estado_otro", "Terreno", "JUAREZ", "Xalisco", "Narnia", "44100", "El campo Estado no es válido.", "txtEstado"},
      {"pais_otro", "Terreno", "JUAREZ", "JALISCO", "Narnia", "44100", "El campo País no es válido.", "txtPais"},
  };
  for (const auto& c : casos) {
    e.mensajes.mensajes.clear();
    auto f = Abre();
    // The struct lists type, street, state, country and postal code, while Inmueble takes the
    // street fourth. Keep this mapping in mind when adding a column: all are plain strings, and
    // the compiler will not notice two swapped.
    Inmueble(*f, c.tipo, c.estado, c.pais, c.calle, c.cp);
    EXPECT_EQ(Ultimo(), QString::fromUtf8(c.mensaje)) << c.nombre;
    EXPECT_EQ(UltimoTitulo(), "TRAMELOX") << c.nombre;
    EXPECT_EQ(e.mensajes.mensajes.back().icono, Icono::Exclamacion) << c.nombre;
    EXPECT_TRUE(Enfocado(*f, c.campo)) << c.nombre;
    EXPECT_EQ(f->PartidaInmuebles, 0) << c.nombre;
  }
  // Municipio is required too; the typed values stay for a correction.
  auto f = Abre();
  f->txtMunicipio->setText(" ");
  f->txtTipoInmueble->setEditText("Terreno");
  f->txtCalle->setText("JUAREZ");
  f->cmdAgregaInmueble->click();
  EXPECT_EQ(Ultimo(), "El campo Municipio es requerido.");
  EXPECT_EQ(f->txtCalle->text(), "JUAREZ");

  // Accepted: catalog values as the catalogs name them, texts trimmed; the
  // country stays for the next property, every other box is emptied.
  Inmueble(*f);
  // An assertion that ends the test, because the lines below read cells of row 0.
  ASSERT_EQ(f->PartidaInmuebles, 1);
  // The street loses its outer blanks but keeps the double one inside, and " 5 " becomes "5".
  // "casa habitación" and "jalisco" come out in the catalog's spelling. The four empty cells are
  // the optional boxes that Inmueble leaves alone.
  EXPECT_EQ(Renglon(f->MSFGInmuebles, 0),
            (QStringList{QString::fromUtf8("Casa habitación"), "Av. O'Higgins  & <Sur>", "5", "", "", "", "", "Zapopan",
                         "44100", "JALISCO", QString::fromUtf8("México")}));
  EXPECT_EQ(f->txtPais->currentText(), QString::fromUtf8("México"));
  for (QLineEdit* t : {f->txtCalle, f->txtNoExterior, f->txtMunicipio, f->txtCodigoPostal}) EXPECT_TRUE(t->text().isEmpty());
  EXPECT_TRUE(f->txtTipoInmueble->currentText().isEmpty());
  // Modificar loads the row; Agregar then overwrites it.
  f->MSFGInmuebles->setCurrentCell(0, 0);
  f->cmdModificaInmueble->click();
  EXPECT_EQ(f->txtCalle->text(), "Av. O'Higgins  & <Sur>");
  // 2 means that a row is loaded for editing, and 0 that none is. The next Agregar then writes
  // into that row, which is why count and row total both stay at 1 below.
  EXPECT_EQ(f->OpcionInmuebles, 2);
  f->txtCalle->setText("HIDALGO");
  f->cmdAgregaInmueble->click();
  EXPECT_EQ(f->PartidaInmuebles, 1);
  EXPECT_EQ(f->MSFGInmuebles->rowCount(), 1);
  EXPECT_EQ(f->MSFGInmuebles->item(0, 1)->text(), "HIDALGO");
  // Eliminar of the last row leaves one blank row; on an empty grid, the same box.
  for (int vez = 0; vez < 2; ++vez) {
    // The first pass deletes the one property, the second presses Eliminar with none left. Both
    // must end in the same state.
    e.mensajes.mensajes.clear();
    f->cmdEliminaInmueble->click();
    EXPECT_EQ(Ultimo(), "No existen Inmuebles");
    EXPECT_EQ(UltimoTitulo(), "TRAMELOX");
    EXPECT_EQ(e.mensajes.mensajes.back().icono, Icono::Informacion);
    // The counter, not rowCount, tells how many properties there are: with none the grid still has
    // one blank row, so the two differ by one.
    EXPECT_EQ(f->PartidaInmuebles, 0);
    EXPECT_EQ(f->MSFGInmuebles->rowCount(), 1);
    EXPECT_EQ(Renglon(f->MSFGInmuebles, 0).join(""), "");
  }
  // Modificar on a grid without rows does nothing.
  f->cmdModificaInmueble->click();
  // The blank row of an empty grid cannot be taken for editing, so the form does not enter the
  // state in which Agregar overwrites a row.
  EXPECT_EQ(f->OpcionInmuebles, 0);
}

// The table tests one person per new form. An RFC passes with 12 or 13 characters after trimming
// and fails with 11 or 14. The CURP only has to be filled in here, so "C" is enough. A legal
// person needs neither surname nor CURP, but a seller can be one only under co-ownership.
TEST_F(Notarios, ChequeosDeEnajenantesYAdquirientes) {
  const struct {
    const char* nombre;
    bool enajenante, copropiedad, moral;
    const char *nom, *paterno, *rfc, *curp;
    const char* mensaje;  // "" when added
  } casos[] = {
      {"sin_nombre", true, false, false, " ", "PEREZ", "PEPJ800101AB1", "C", "El campo Nombre Enajenante es requerido."},
      {"sin_paterno", true, false, false, "JUAN", "", "PEPJ800101AB1", "C",
       "El campo Apellido Paterno Enajenante es requerido."},
      {"sin_rfc", true, false, false, "JUAN", "PEREZ", "  ", "C", "El campo RFC Enajenante es requerido."},
      {"rfc_11", true, false, false, "JUAN", "PEREZ", "PEP800101AB", "C", "El campo RFC Enajenante no es correcto."},
      {"rfc_14", true, false, false, "JUAN", "PEREZ", "PEPJ800101AB12", "C", "El campo RFC Enajenante no es correcto."},
      {"sin_curp", true, false, false, "JUAN", "PEREZ", "PEPJ800101AB1", "", "El campo CURP Enajenante es requerido."},
      // Without co-ownership a seller cannot be a legal person.
      {"moral_sin_copropiedad", true, false, true, "ACME", "", "ACM010101AB1", "",
       "El campo Apellido Paterno Enajenante es requerido."},
      {"moral_en_copropiedad", true, true, true, "ACME", "", "ACM010101AB1", "", ""},
      {"rfc_12_con_blancos", true, false, false, "JUAN", "PEREZ", "  PEP800101AB1  ", "C", ""},
      {"adquiriente_sin_paterno", false, false, false, "ANA", "", "LOPA900101AB2", "C",
       "El campo Apellido Paterno Adquiriente es requerido."},
      {"adquiriente_rfc_11", false, false, false, "ANA", "LOPEZ", "LOP900101AB", "C",
       "El campo RFC Adquiriente no es correcto."},
      {"adquiriente_sin_curp", false, true, false, "ANA", "LOPEZ", "LOPA900101AB2", "",
       "El campo CURP Adquiriente es requerido."},
      {"adquiriente_moral", false, false, true, "ACME", "", "ACM010101AB1", "", ""},
  };
  for (const auto& c : casos) {
    e.mensajes.mensajes.clear();
    auto f = Abre();
    Lado& l = c.enajenante ? f->enajenantes : f->adquirientes;
    // click() runs the handlers of a user's click, which plain setChecked does not do for the
    // clicked signal. It comes before "Persona Moral" because that box depends on co-ownership on
    // the sellers' side.
    if (c.copropiedad) l.chkCopropiedad->click();
    // setChecked also works on a disabled box, so moral_sin_copropiedad has a seller with the box
    // ticked while co-ownership is off. The form must still ask for the surname.
    l.chkPersonaMoral->setChecked(c.moral);
    Persona(l, c.nom, c.paterno, c.rfc, c.curp);
    EXPECT_EQ(Ultimo(), QString::fromUtf8(c.mensaje)) << c.nombre;
    EXPECT_EQ(l.partida, *c.mensaje ? 0 : 1) << c.nombre;
    // An accepted row is checked in column 3, the RFC, which must be stored without its outer
    // blanks: "  PEP800101AB1  " becomes twelve characters.
    if (*c.mensaje) EXPECT_EQ(UltimoTitulo(), "TRAMELOX") << c.nombre;
    else EXPECT_EQ(l.MSFG->item(0, 3)->text(), QString::fromLatin1(c.rfc).trimmed()) << c.nombre;
  }

  auto f = Abre();
  // At open: co-ownership off, percentage and the seller's "Persona Moral" disabled.
  EXPECT_FALSE(f->enajenantes.chkPersonaMoral->isEnabled());
  EXPECT_TRUE(f->adquirientes.chkPersonaMoral->isEnabled());
  EXPECT_FALSE(f->enajenantes.tdbPorcentaje->isEnabled());
  EXPECT_FALSE(f->findChild<QLabel*>("Label33")->isEnabled());
  // A second seller without co-ownership is refused and the typed values stay.
  Persona(f->enajenantes, "JUAN", "PEREZ", "PEPJ800101AB1", "PEPJ800101HDFXXX01");
  // Cleared between the two sellers so that the message read next can only belong to the second.
  e.mensajes.mensajes.clear();
  Persona(f->enajenantes, "LUIS", "PEREZ", "PELJ800101AB1", "PELJ800101HDFXXX01");
  EXPECT_EQ(Ultimo(), QString::fromUtf8("No puede agregar más de un Enajenante si no está seleccionada la opción "
                                        "Copropiedad o Sociedad Conyugal."));
  EXPECT_EQ(UltimoTitulo(), "Mensaje");
  EXPECT_EQ(f->enajenantes.txtNombre->text(), "LUIS");
  EXPECT_EQ(f->enajenantes.partida, 1);
  // With co-ownership the second is added, with its percentage (0 to 100, two decimals).
  f->enajenantes.chkCopropiedad->click();
  EXPECT_TRUE(f->enajenantes.tdbPorcentaje->isEnabled());
  Persona(f->enajenantes, "LUIS", "PEREZ", "PELJ800101AB1", "PELJ800101HDFXXX01", "150");
  EXPECT_EQ(f->enajenantes.partida, 2);
  // The box limits the value to its range: 150 was set, 100 is kept, and the grid writes it with
  // two decimals. Row 1 is the second seller.
  EXPECT_EQ(f->enajenantes.MSFG->item(1, 5)->text(), "100.00");
  // Two sellers: co-ownership cannot be unchecked.
  e.mensajes.mensajes.clear();
  // The click would untick the box, and the form has to put the tick back. The percentage box must
  // stay enabled with it, or the two sellers could not be edited with their shares.
  f->enajenantes.chkCopropiedad->click();
  EXPECT_EQ(Ultimo(), QString::fromUtf8("Ya se ha ingresado más de un Enajenante."));
  EXPECT_EQ(UltimoTitulo(), "Mensaje");
  EXPECT_TRUE(f->enajenantes.chkCopropiedad->isChecked());
  EXPECT_TRUE(f->enajenantes.tdbPorcentaje->isEnabled());
  // Modificar infers "Persona Moral" of a buyer without CURP.
  f->adquirientes.chkPersonaMoral->setChecked(true);
  Persona(f->adquirientes, "ACME", "", "ACM010101AB1", "");
  // Unticked by hand first, so that the tick found after Modificar can only come from the row's
  // missing CURP.
  f->adquirientes.chkPersonaMoral->setChecked(false);
  f->adquirientes.cmdModifica->click();
  EXPECT_TRUE(f->adquirientes.chkPersonaMoral->isChecked());
  EXPECT_EQ(f->adquirientes.txtRfc->text(), "ACM010101AB1");
  // Eliminar down to none: the seller grid keeps one blank row and says so.
  f->enajenantes.cmdElimina->click();
  // Two sellers were listed, so the first Eliminar leaves one. The blank row and the message
  // belong to the second, which takes the count from 1 to 0.
  EXPECT_EQ(f->enajenantes.partida, 1);
  e.mensajes.mensajes.clear();
  f->enajenantes.cmdElimina->click();
  EXPECT_EQ(Ultimo(), "No existen Enajenantes");
  EXPECT_EQ(f->enajenantes.partida, 0);
  EXPECT_EQ(f->enajenantes.MSFG->rowCount(), 1);
}

// Follows one capture through its life: refused saves that write nothing, a first save under a new
// folio, reopening, cancelling, saving twice more, and a save that fails. The steps build on each
// other through folio and the stored rows, so their order matters.
TEST_F(Notarios, AceptarGuardaYRecarga) {
  // The CURP is stored with blanks around it, so the first check in the loop also shows that the
  // form trims what it loads.
  Fila(e.con(), "DATOSNOTARIO", {{"CURP", " GOMA800101HDFRRL09 "}, {"NUMNOTARIA", 17},
                                 {"ENTIDADFEDERATIVA", "JALISCO"}, {"ADSCRIPCION", ""}});
  const struct {
    const char* nombre;
    // Each case starts from a complete capture and spoils one thing with this function, so the
    // message can be put down to that change.
    std::function<void(frmNotariosPublicos&)> cambia;
    const char* mensaje;
    const char* campo;
  } casos[] = {
      {"sin_version", [](frmNotariosPublicos& f) { f.txtVersion->setText(" "); }, "El campo Versión es requerido.",
       "txtVersion"},
      {"sin_instrumento", [](frmNotariosPublicos& f) { f.txtNumInstNotarial->clear(); },
       "El campo Num. Instrumento Notarial es requerido.", "txtNumInstNotarial"},
      {"instrumento_con_letra", [](frmNotariosPublicos& f) { f.txtNumInstNotarial->setText("45A"); },
       "El campo Num. Instrumento Notarial debe ser un número entero.", "txtNumInstNotarial"},
      {"sin_curp", [](frmNotariosPublicos& f) { f.txtCURP->setText("  "); }, "El campo CURP del Notario es requerido.",
       "txtCURP"},
      {"sin_notaria", [](frmNotariosPublicos& f) { f.txtNumNotaria->clear(); }, "El campo Num. Notaria es requerido.",
       "txtNumNotaria"},
      {"notaria_decimal", [](frmNotariosPublicos& f) { f.txtNumNotaria->setText("1.5"); },
       "El campo Num. Notaria debe ser un número entero.", "txtNumNotaria"},
      {"sin_entidad", [](frmNotariosPublicos& f) { f.txtEntidadFederativa->setEditText(" "); },
       "El campo Entidad Federativa es requerido.", "txtEntidadFederativa"},
      {"entidad_otra", [](frmNotariosPublicos& f) { f.txtEntidadFederativa->setEditText("Xalisco"); },
       "El campo Entidad Federativa no es válido.", "txtEntidadFederativa"},
      {"sin_inmuebles", [](frmNotariosPublicos& f) { f.cmdEliminaInmueble->click(); },
       "No se han insertado partidas de Inmuebles.", "txtTipoInmueble"},
      {"sin_enajenantes", [](frmNotariosPublicos& f) { f.enajenantes.cmdElimina->click(); },
       "No se han insertado partidas de Enajenantes.", "txtNombreEnajenante"},
      {"sin_adquirientes",
       [](frmNotariosPublicos& f) {
         // Completa adds two buyers, so it takes two presses to empty the list.
         f.adquirientes.cmdElimina->click();
         f.adquirientes.cmdElimina->click();
       },
       "No se han insertado partidas de Adquirientes.", "txtNombreAdquiriente"},
  };
  for (const auto& c : casos) {
    auto f = Abre();
    // The notary's default data pre-fill the form.
    EXPECT_EQ(f->txtCURP->text(), "GOMA800101HDFRRL09") << c.nombre;
    EXPECT_EQ(f->txtEntidadFederativa->currentText(), "JALISCO") << c.nombre;
    Completa(*f);
    c.cambia(*f);
    // Cleared after the change and not before: deleting the last property or person raises a
    // message of its own, which must not be mistaken for the one from Aceptar.
    e.mensajes.mensajes.clear();
    f->cmdAceptar->click();
    EXPECT_EQ(Ultimo(), QString::fromUtf8(c.mensaje)) << c.nombre;
    EXPECT_EQ(UltimoTitulo(), "TRAMELOX") << c.nombre;
    EXPECT_TRUE(Enfocado(*f, c.campo)) << c.nombre;
    EXPECT_EQ(folio, 0) << c.nombre;
    // The three counts are added and must be 0 together: a refused Aceptar may not leave part of
    // the capture in one of the tables.
    EXPECT_EQ(Filas("TEMP_NOTARIOSPUBLICOS") + Filas("TEMP_DESCINMUEBLES") + Filas("TEMP_ENAJENANTESYADQUIRIENTES"), 0)
        << c.nombre;
  }
  // The login's highest notaries folio is 7 (an earlier run's rows): this capture takes 8.
  Fila(e.con(), "TEMP_NOTARIOSPUBLICOS", {{"QUIEN", e.sesion.sUsuario}, {"FOLIO_TEMP", 7}, {"VERSION", "1.0"}});
  {
    // The form lives in its own block and is gone before the rows are read, so the later checks
    // rest on what was stored and not on an open form.
    auto f = Abre();
    Completa(*f);
    Pantallazo(*f, "frmNotariosPublicos");
    // Turns to the second tab so the next picture shows the people; the saving below works
    // whichever tab is in front.
    f->SSTab1->setCurrentIndex(1);
    Pantallazo(*f, "frmNotariosPublicos-enajenantes");
    e.mensajes.mensajes.clear();
    f->cmdAceptar->click();
    EXPECT_TRUE(e.mensajes.mensajes.empty()) << Ultimo().toStdString();
  }
  // The highest stored folio, 7, plus one. The queries below have 8 written into them, so the test
  // stops here if another number was given.
  ASSERT_EQ(folio, 8);
  // Unlike the fixture's Filas, with a capital F, this counts folio 8 alone, and so leaves out the
  // row stored under folio 7.
  const auto filas = [&](const char* tabla) {
    return e.con()
        .Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE QUIEN = ? AND FOLIO_TEMP = 8").arg(tabla),
                 {e.sesion.sUsuario})
        .toInt();
  };
  EXPECT_EQ(filas("TEMP_NOTARIOSPUBLICOS"), 1);
  EXPECT_EQ(filas("TEMP_DESCINMUEBLES"), 1);
  // Sellers and buyers share one table: one seller and two buyers make three rows.
  EXPECT_EQ(filas("TEMP_ENAJENANTESYADQUIRIENTES"), 3);
  Registros h = e.con().Consulta("SELECT NUMINSTRUMENTONOTARIAL, NUMNOTARIA, ENTIDADFEDERATIVA, ADSCRIPCION, "
                                 "COPROPIEDADENAJENANTE, COPROPIEDADADQUIRIENTE, IVA FROM TEMP_NOTARIOSPUBLICOS "
                                 "WHERE FOLIO_TEMP = 8");
  ASSERT_TRUE(h.Siguiente());
  EXPECT_EQ(h.Entero("NUMINSTRUMENTONOTARIAL"), 4521);
  EXPECT_EQ(h.Entero("NUMNOTARIA"), 17);
  EXPECT_EQ(h.Texto("ENTIDADFEDERATIVA"), "CIUDAD DE MEXICO");  // as the catalog names it
  // Outer blanks are gone, while the double blank, the ampersand and the quotes are stored as
  // typed, without escaping.
  EXPECT_EQ(h.Texto("ADSCRIPCION"), QString::fromUtf8("Notaría  17 & \"asociados\""));
  EXPECT_EQ(h.Texto("COPROPIEDADENAJENANTE"), "0");
  EXPECT_EQ(h.Texto("COPROPIEDADADQUIRIENTE"), "1");
  EXPECT_EQ(h.DecimalDe("IVA"), Decimal::De("1.94"));
  // Buyers are numbered from 1 again; empty optional texts are empty, not NULL.
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM TEMP_ENAJENANTESYADQUIRIENTES WHERE FOLIO_TEMP = 8 AND PARTIDA = 1").toInt(), 2);
  // A comparison with '' is not true for NULL, so this count would be 0 if the empty interior
  // number had been stored as NULL.
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM TEMP_DESCINMUEBLES WHERE FOLIO_TEMP = 8 AND NOINTERIOR = ''").toInt(), 1);

  // Opened again it shows what was stored; Cancelar keeps the rows; a second
  // Aceptar rewrites them under the same folio, without duplicates.
  {
    auto f = Abre();
    // folio is 8 by now, so Abre hands the form the stored capture. The instrument number comes
    // from it, and so does the entity, in place of the default notary's "JALISCO".
    EXPECT_EQ(f->txtNumInstNotarial->text(), "4521");
    EXPECT_EQ(f->txtEntidadFederativa->currentText(), "CIUDAD DE MEXICO");
    EXPECT_EQ(f->dtpFechaInsNotarial->date(), QDate(2026, 2, 27));
    EXPECT_EQ(f->tdbMontoOperacion->Valor(), Decimal::De("1500000"));
    EXPECT_TRUE(f->adquirientes.chkCopropiedad->isChecked());
    // The tick is loaded from the table and not clicked, so this checks that loading also enables
    // the percentage box that depends on it.
    EXPECT_TRUE(f->adquirientes.tdbPorcentaje->isEnabled());
    EXPECT_FALSE(f->enajenantes.chkCopropiedad->isChecked());
    EXPECT_EQ(f->PartidaInmuebles, 1);
    EXPECT_EQ(f->adquirientes.partida, 2);
    EXPECT_EQ(Renglon(f->adquirientes.MSFG, 1), (QStringList{"Inmobiliaria & Co", "", "", "ICO010101AB3", "", "66.67"}));
    EXPECT_EQ(Renglon(f->enajenantes.MSFG, 0),
              (QStringList{QString::fromUtf8("José  Ñúñez"), "O'Neil", "", "NUPJ800101AB1", "NUPJ800101HDFXXX01", "0.00"}));
    // A change that Cancelar must throw away: the next opening expects 4521 and not 99.
    f->txtNumInstNotarial->setText("99");
    f->cmdCancelar->click();
  }
  for (int vez = 0; vez < 2; ++vez) {
    auto f = Abre();
    // The first pass finds the number from before the cancelled change, the second the 4522 that
    // the first pass saved.
    EXPECT_EQ(f->txtNumInstNotarial->text(), vez == 0 ? "4521" : "4522");
    f->txtNumInstNotarial->setText("4522");
    f->cmdAceptar->click();
  }
  EXPECT_EQ(folio, 8);
  // Still 3 after three saves of the same capture; if the old rows were kept there would be 9.
  EXPECT_EQ(filas("TEMP_ENAJENANTESYADQUIRIENTES"), 3);
  EXPECT_EQ(filas("TEMP_DESCINMUEBLES"), 1);
  // A failing insert keeps the stored rows.
  e.con().FijaObservador([](const QString& sql) {
    // The error strikes at the people's table, one of the three the capture fills. The header and
    // the properties must then keep their earlier content as well, so the save has to succeed or
    // fail as a whole.
    if (sql.startsWith(QLatin1String("INSERT INTO TEMP_ENAJENANTESYADQUIRIENTES"))) throw ErrorBD{"falla inyectada", "99"};
  });
  {
    auto f = Abre();
    f->txtNumInstNotarial->setText("1");
    e.mensajes.mensajes.clear();
    f->cmdAceptar->click();
    EXPECT_EQ(Ultimo(), "falla inyectada");
  }
  e.con().FijaObservador({});
  // The failed save carried the number 1. Finding 4522 shows that the header was not left changed
  // while the people's rows failed.
  EXPECT_EQ(e.con().Escalar("SELECT NUMINSTRUMENTONOTARIAL FROM TEMP_NOTARIOSPUBLICOS WHERE FOLIO_TEMP = 8").toInt(), 4522);
  EXPECT_EQ(filas("TEMP_ENAJENANTESYADQUIRIENTES"), 3);
  // The earlier run's rows under folio 7 stay as they are.
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM TEMP_NOTARIOSPUBLICOS WHERE FOLIO_TEMP = 7").toInt(), 1);
}

TEST_F(Notarios, ListasYLargos) {
  // México is chosen by its key, wherever it falls in the list.
  for (int i = 0; i < 160; ++i)
    Fila(e.con(), "CAT_PAIS", {{"C_PAIS", QStringLiteral("Z%1").arg(i, 2, 36, QLatin1Char('0')).toUpper()},
                               {"DESCRIPCION", QStringLiteral("Alfa %1").arg(i, 3, 10, QLatin1Char('0'))}});
  // The 160 extra countries go in before the form opens and fills its list. Their names, "Alfa
  // 000" to "Alfa 159", come before "México" in alphabetical order and their keys run from "Z00"
  // to "Z4F", so a choice by fixed position would land on another country.
  auto f = Abre();
  EXPECT_EQ(f->txtPais->currentText(), QString::fromUtf8("México"));
  EXPECT_EQ(f->txtTipoInmueble->count(), 2);
  EXPECT_EQ(f->txtEstado->count(), 32);
  EXPECT_EQ(f->txtEntidadFederativa->count(), 32);
  EXPECT_EQ(f->dtpFechaInsNotarial->date(), QDate::currentDate());
  EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Notarios Públicos"));
  EXPECT_EQ(f->SSTab1->tabText(0), QString::fromUtf8("Datos Operación"));
  // A filler appends to what the list holds.
  QComboBox lista;
  LlenaComboTipoInmueble(e.sesion, lista);
  LlenaComboTipoInmueble(e.sesion, lista);
  // The catalog gives two types and the filler ran twice on the same list, so 2 + 2 = 4. It does
  // not clear the list, and a caller that fills one again has to do that first.
  EXPECT_EQ(lista.count(), 4);
  // No box holds more than its column or the complement.
  const std::pair<QLineEdit*, int> largos[] = {
      {f->txtCalle, 150}, {f->txtNoExterior, 55}, {f->txtNoInterior, 30}, {f->txtCodigoPostal, 5},
      {f->txtAdscripcion, 255}, {f->txtCURP, 18}, {f->enajenantes.txtNombre, 254}, {f->adquirientes.txtRfc, 50}};
  // The box's object name goes into the failure text, as the pairs carry no case name of their
  // own.
  for (const auto& [caja, largo] : largos) EXPECT_EQ(caja->maxLength(), largo) << caja->objectName().toStdString();
}

// Tab follows the screen on each complement's form: every box in view reached
// where it stands, the ending buttons last.
TEST_F(Notarios, TabSigueLaPantallaEnCadaComplemento) {
  EntradasPersona::FechasComoSeTeclean();  // as the program runs
  // The forms are created before the table and outlive it, because the table keeps plain pointers
  // to them. The notaries form stays owned by its unique_ptr.
  frmComplementoINE ine(e.sesion);
  frmComplementoIEDU iedu(e.sesion, 7);
  frmServParConstruccion construccion(e.sesion, 7);
  frmDatosNotario notario(e.sesion);
  auto notarios = Abre();
  const struct {
    QWidget* forma;
    // esperados is the Tab order written out in full, and finales the buttons that must close it.
    // The notaries form is walked with its first tab in front, so the boxes of sellers and buyers
    // are not listed.
    QStringList esperados, finales;
  } casos[] = {
      {&ine,
       {"cmboperacion", "cmbcomite", "txtcontabilidad", "cmbentidad", "cmbambito", "txtclaveContabilidad",
        "cmdRegistrar", "cmdElimina", "MSFlexGridINE", "cmdAceptar", "CmdCancelar"},
       {"cmdAceptar", "CmdCancelar"}},
      {&iedu,
       {"TxtNomAlm", "txtCurp", "CmbNEducativo", "TxtAutRtvoe", "TxtRfcPago", "txtVersion", "cmdAceptar", "CmdCancelar"},
       {"cmdAceptar", "CmdCancelar"}},
      {&construccion,
       {"txtVersion", "txtNumPerLicoAut", "txtImbDireccion", "TxtImbNumExt", "TxtImbNumInt", "txtImbColonia",
        "TxtImbLocalidad", "TxtImbMunicipio", "TxtImbEstado", "TxtImbRef", "TxtImbCodigoPostal", "cmdAlmacenar",
        "cmdSalir"},
       {"cmdAlmacenar", "cmdSalir"}},
      {&notario,
       {"txtCURP", "txtNumNotaria", "txtEntidadFederativa", "txtAdscripcion", "cmdAceptar", "cmdCancelar"},
       {"cmdAceptar", "cmdCancelar"}},
      {notarios.get(),
       {"txtVersion", "txtTipoInmueble", "txtCalle", "txtNoExterior", "txtNoInterior", "txtColonia", "txtLocalidad",
        "txtReferencia", "txtMunicipio", "txtEstado", "txtPais", "txtCodigoPostal", "cmdAgregaInmueble",
        "MSFGInmuebles", "txtNumInstNotarial", "dtpFechaInsNotarial", "tdbMontoOperacion", "tdbSubtotal", "tdbIVA",
        "txtCURP", "txtNumNotaria", "txtEntidadFederativa", "txtAdscripcion", "cmdAceptar", "cmdCancelar"},
       {"cmdAceptar", "cmdCancelar"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.forma->objectName().toStdString());
    // Hidden widgets take no Tab focus, so the form is shown before the walk. Closing it
    // afterwards leaves the screen to the next one.
    c.forma->show();
    RevisaQueSigueLaPantalla(*c.forma, RecorridoTab(*c.forma), c.esperados, c.finales);
    c.forma->close();
  }
}

// Stands on an invoice held in memory: the form reads amounts by box name and the currency through
// callbacks, and writes total and amount in words back into the fixture, where the tests look at
// them.
class ImpLocales : public FormasComplementos {
protected:
  FacturaImpLocales Factura() {
    FacturaImpLocales f;
    // A box name that is not in the map gives a default Decimal and no error, so a misspelt key
    // shows up as a wrong sum.
    f.valor = [this](const QString& caja) { return cajas.value(caja); };
    // The currency is read when the form asks for it and not copied here, so a test may change
    // moneda and have the next calculation use it.
    f.moneda = [this] { return moneda; };
    f.fijaTotal = [this](const Decimal& t, const QString& l) {
      total = t;
      letra = l;
    };
    return f;
  }
  // Before local taxes these amounts make 1000 - 100 + 144 - 0 = 1044, the base of the totals
  // expected below.
  QMap<QString, Decimal> cajas{{"tdbSubtotal", Decimal::De("1000.00")},
                               {"tdbDescuento", Decimal::De("100.00")},
                               {"TDBTotalImpuestosTraslados", Decimal::De("144.00")},
                               {"TDBTotalImpuestosRetenidos", Decimal()}};
  QString moneda = QStringLiteral("MXN - Peso Mexicano");
  Decimal total;
  QString letra;
};

// Adds a 3% transferred line and a 2.5% withheld one, edits the first, stores both and opens them
// again. The argument of TasaPierdeFoco picks the side: true for transferred taxes, false for
// withheld ones.
TEST_F(ImpLocales, TasaSobreElSubtotalYGuardar) {
  frmImpLocales f(e.sesion, 7, Factura());
  f.TDBNTasaTraslados->setValor(Decimal(3));
  // Setting a rate from code moves no focus, so the handler that works out the amount is called by
  // hand. 3% of 1000.00 is 30.00; taken after the discount it would be 27.00.
  f.TasaPierdeFoco(true);
  EXPECT_EQ(f.TDBNImporteTraslado->Valor(), Decimal::De("30.00"));  // the base is the subtotal, before discount
  f.txtDescTraslados->setText(QStringLiteral("Hospedaje & <2%>"));
  f.cmdAgregarTraslados->click();
  f.TDBNTasaRetencion->setValor(Decimal::De("2.5"));
  f.TasaPierdeFoco(false);
  f.txtDescRetencion->setText(QStringLiteral("ISN"));
  f.cmdAgregarRetenciones->click();
  EXPECT_EQ(f.TDBNTotalTraslados->Valor(), Decimal::De("30.00"));
  EXPECT_EQ(f.TDBNTotalRetencion->Valor(), Decimal::De("25.00"));
  Pantallazo(f, "frmImpLocales");
  // While a line is taken, only its own frame's Agregar runs.
  f.MSFGImpLocales->setCurrentCell(0, 1);
  // Row 0 is the transferred line, added first. Its own Agregar is therefore cmdAgregarTraslados,
  // the one button missing from the loop below.
  f.cmdModificarPartida->click();
  const QString aviso = QString::fromUtf8("Está modificando una partida, asegurese de guardar la partida y vuelva a intentarlo");
  for (QPushButton* b : {f.cmdAlmacenar, f.cmdModificarPartida, f.cmdEliminaParitda, f.cmdAgregarRetenciones}) {
    e.mensajes.mensajes.clear();
    b->click();
    EXPECT_EQ(Ultimo(), aviso) << b->objectName().toStdString();
    EXPECT_EQ(UltimoTitulo(), "") << b->objectName().toStdString();
  }
  // None of the refused buttons added or removed a line.
  EXPECT_EQ(f.iNumPartidas, 2);
  f.TDBNTasaTraslados->setValor(Decimal::De("3.5"));
  f.TasaPierdeFoco(true);
  f.cmdAgregarTraslados->click();
  // The edited line replaces its old amount: 3.5% of 1000.00 is 35.00, where a line added beside
  // the old one would give 65.00.
  EXPECT_EQ(f.TDBNTotalTraslados->Valor(), Decimal::De("35.00"));
  e.mensajes.mensajes.clear();
  f.cmdAlmacenar->click();
  EXPECT_EQ(Ultimo(), QString::fromUtf8("Información de Impuestos Locales Almacenada."));
  // 1000 - 100 + 144 + 35 - 25
  EXPECT_EQ(total, Decimal::De("1054.00"));
  EXPECT_TRUE(letra.startsWith(QStringLiteral("(UN MIL CINCUENTA Y CUATRO PESOS"))) << letra.toStdString();
  // The stored net is transferred minus withheld, 35.00 - 25.00, and is read from the store and
  // not from the form.
  EXPECT_EQ(AlmacenComplementos::NetoImpLocales(e.sesion, 7), Decimal::De("10.00"));
  // Opened again, it lists the stored lines.
  frmImpLocales otra(e.sesion, 7, Factura());
  EXPECT_EQ(otra.iNumPartidas, 2);
  EXPECT_EQ(otra.TDBNTotalTraslados->Valor(), Decimal::De("35.00"));
}

// The complement writes a rate with two decimals: a rate with more is refused
// at "Agregar", on either side, rather than written other than the amount's.
TEST_F(ImpLocales, TasaConMasDeDosDecimalesSeRechaza) {
  const struct {
    bool traslados;
    const char* tasa;
    bool aceptada;
  } casos[] = {{false, "2.125", false}, {true, "0.005", false}, {false, "2.13", true}, {true, "3", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tasa);
    frmImpLocales f(e.sesion, 7, Factura());
    CajaNumero* tasa = c.traslados ? f.TDBNTasaTraslados : f.TDBNTasaRetencion;
    tasa->setValor(Decimal::De(c.tasa));
    // Fills in the amount that goes with the rate, so an accepted case is not stopped for an
    // amount that does not match.
    f.TasaPierdeFoco(c.traslados);
    (c.traslados ? f.txtDescTraslados : f.txtDescRetencion)->setText(QStringLiteral("ISN"));
    e.mensajes.mensajes.clear();
    (c.traslados ? f.cmdAgregarTraslados : f.cmdAgregarRetenciones)->click();
    EXPECT_EQ(f.iNumPartidas, c.aceptada ? 1 : 0);
    if (c.aceptada) {
      EXPECT_TRUE(e.mensajes.mensajes.empty()) << Ultimo().toStdString();
    } else {
      // The message quotes the rate as it was given, with all its decimals, and not rounded to
      // two.
      EXPECT_EQ(Ultimo(), QStringLiteral("La tasa del impuesto local admite hasta dos decimales (%1)").arg(c.tasa));
      EXPECT_EQ(UltimoTitulo(), QStringLiteral("TRAMELOX (validando partidas)"));
    }
  }
}

// The amount of a local tax is its rate of the subtotal: typed over the one the
// rate gave, on either side, an amount that does not match is refused at
// "Agregar" with what the rate gives, and no line is added; the rate's own amount
// passes.
TEST_F(ImpLocales, ImporteTecleadoQueNoCorrespondeALaTasaSeRechaza) {
  const struct {
    bool traslados;
    const char* tasa;
    const char* importe;  // typed after the rate ("" keeps the rate's)
    // Here a null pointer means accepted, and the checks test the pointer itself; the other tables
    // of this group use "" and test its first character.
    const char* mensaje;  // nullptr: accepted
  } casos[] = {
      {true, "3", "99", "El Importe del impuesto local (99.00) no corresponde a su tasa: el 3.00% del subtotal "
                        "(1000.00) es 30.00."},
      {false, "0.5", "5.01", "El Importe del impuesto local (5.01) no corresponde a su tasa: el 0.50% del subtotal "
                             "(1000.00) es 5.00."},
      {true, "3", "30", nullptr},
      {false, "0.5", "", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tasa) + " " + c.importe);
    frmImpLocales f(e.sesion, 7, Factura());
    // Shown because the values are typed with real key events into a box that has the focus.
    f.show();
    auto teclea = [](CajaNumero* caja, const char* texto) {
      caja->setFocus();
      // Selecting what is there makes the typing replace it; otherwise the new digits would join
      // the formatted value already in the box.
      SeleccionaTodo(caja);
      QTest::keyClicks(caja, QString::fromLatin1(texto));
      // The focus-out event is sent by hand so the box takes in the typed text at a known moment,
      // without relying on the window system to move the focus.
      QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(caja, &sale);
    };
    teclea(c.traslados ? f.TDBNTasaTraslados : f.TDBNTasaRetencion, c.tasa);
    // Has to run before the amount is typed: it writes the rate's amount into the box and would
    // otherwise cover the typed one.
    f.TasaPierdeFoco(c.traslados);
    if (*c.importe) teclea(c.traslados ? f.TDBNImporteTraslado : f.TDBNImporteRetencion, c.importe);
    QTest::keyClicks(c.traslados ? f.txtDescTraslados : f.txtDescRetencion, "ISH");
    e.mensajes.mensajes.clear();
    (c.traslados ? f.cmdAgregarTraslados : f.cmdAgregarRetenciones)->click();
    EXPECT_EQ(f.iNumPartidas, c.mensaje ? 0 : 1);
    // The whole list of messages is compared, so a refusal must give exactly one and an acceptance
    // none. 5.01 against 5.00 is refused, so a difference of one cent is already too much.
    EXPECT_EQ(e.mensajes.Textos(), c.mensaje ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList{});
  }
}

// The amount in words has an upper limit: 999999999.99 still gets it and one billion does not,
// though the total is delivered in both cases. A currency outside those the form can spell, here
// GBP, leaves the words empty too.
TEST_F(ImpLocales, ImporteConLetraHastaNovecientosNoventaYNueveMillones) {
  const struct {
    const char* subtotal;
    bool conLetra;
  } casos[] = {{"999999999.99", true}, {"1000000000.00", false}};
  for (const auto& c : casos) {
    frmImpLocales f(e.sesion, 7, Factura());
    // The first argument is the subtotal and the rest are zero, so the total must equal it.
    f.CalculaTotal(Decimal::De(c.subtotal), Decimal(), Decimal(), Decimal(), Decimal(), Decimal());
    EXPECT_EQ(total, Decimal::De(c.subtotal));
    // letra still holds the words of the first case when the second runs, so an empty value here
    // shows that the form writes the empty text over the old one.
    EXPECT_EQ(!letra.isEmpty(), c.conLetra) << c.subtotal << " " << letra.toStdString();
  }
  moneda = QStringLiteral("GBP - Libra");
  frmImpLocales f(e.sesion, 7, Factura());
  f.CalculaTotal(Decimal(10), Decimal(), Decimal(), Decimal(), Decimal(), Decimal());
  EXPECT_TRUE(letra.isEmpty());
}

}  // namespace
