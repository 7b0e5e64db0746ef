// The Carta Porte address block as a changed postal code, a picker with nothing to
// offer and the keys of its catalogs leave it; the destinations' question of the
// location sub-form; the hazardous-material answer of the goods sub-form and the
// refusal of a key outside its catalog. Offscreen, over the SAT's catalogs of
// tests/data (c_CodigoPostal, c_Estado, c_Municipio, c_Localidad, c_Colonia).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "shell/forms/CamposNoGuardables.h"
#include "capture/CapturaCartaPorte.h"
#include "capture/CartaPortePrueba.h"
#include "capture/cartaporte/forms/AbreSubformasCP.h"
#include "capture/cartaporte/forms/ControlesSubformaCP.h"
#include "capture/cartaporte/forms/DomicilioCP.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteMercancia.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteUbicacion.h"
#include "capture/cartaporte/forms/frmSeleccionCatalogoCP.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "common/TecladoPrueba.h"

namespace {

using CapturaCartaPorte::ListaCP;
using SubformaCP::Marcado;

const QString kSi = QString::fromUtf8("Sí");

// The capture form over the Carta Porte fixtures and the SAT's address catalogs.
struct Entorno : EntornoCartaPorte {
  Entorno() : forma(sesion) {
    capturacp::CargaCatalogos(*con);
    const std::pair<const char*, const char*> marcas[] = {{"01010101", "0"}, {"10101500", "0,1"}, {"10101501", "1"}};
    for (const auto& [clave, marca] : marcas)
      con->Ejecuta("UPDATE CAT_CLAVEPRODSERVCP_CP SET M_PELIGROSO = ? WHERE C_PRODUCTO = ?", {marca, clave});
    forma.Form_Load();
    forma.TipoCartaPorte = QStringLiteral("Federal");
    forma.CmbTrasporteInternacional->setCurrentIndex(1);
    folio = forma.FOLIOCP;
  }
  template <typename D>
  void Abre(ListaCP lista, int partida, const std::function<void(D&)>& prueba) {
    ASSERT_TRUE(AbreSubformaCP(forma, sesion, lista, partida, [&](QDialog& d) { prueba(static_cast<D&>(d)); }));
  }
  QString Valor(const QString& sql) { return con->Escalar(sql, {folio}).toString(); }
  frmComplementoCartaPorte forma;
  int folio = 0;
};

// A Mexican address put in as the picker and a load put it: country, state and
// postal code, then what `despues` sets.
void Mexicana(DomicilioCP& d, const char* estado, const char* cp) {
  d.CmbPaisDomicilio->setEditText(QStringLiteral("MEX"));
  d.TxtEstadoDomicilio->setText(QString::fromLatin1(estado));
  d.CodigoPostalDomicilio->setText(QString::fromLatin1(cp));
}

QString Claves(const DomicilioCP& d) {
  return QStringList{d.TxtEstadoDomicilio->text(), d.TxtMunicipioDomicilio->text(), d.TxtLocalidadDomicilio->text(),
                     d.TxtColoniaDomicilio->text()}
      .join(u'|');
}

// ---- The postal code decides the rest ----

TEST(DomicilioCP, CambiarElCodigoPostalQuitaLoDelAnteriorYPoneLoDelNuevo) {
  const struct {
    const char* nombre;
    const char* estado;
    const char* cp;
    const char* colonia;    // chosen for `cp`
    const char* localidad;  // chosen after the code filled its own
    const char* nuevo;
    const char* queda;  // state|municipality|locality|colony
  } casos[] = {
      {"colonia de otro código se borra", "TAB", "86930", "1808", "", "86967", "TAB|001||"},
      {"código con una sola colonia la pone", "TAB", "86930", "1808", "", "86974", "TAB|001||1807"},
      {"colonia que también es del nuevo código se queda", "CMX", "01000", "0001", "", "20000", "CMX|001|01|0001"},
      {"municipio y localidad del nuevo código", "JAL", "44100", "", "", "86900", "JAL|017|08|"},
      {"código que el catálogo no tiene no guarda nada del anterior", "TAB", "86930", "1808", "02", "44199", "TAB|||"},
      {"localidad de su estado se queda donde el código no da una", "TAB", "86930", "1808", "02", "86967", "TAB|001|02|"},
      {"localidad de otro estado se borra", "TAB", "86930", "", "06", "86967", "TAB|001||"},
      {"sin estado el código da el suyo", "", "", "", "", "86930", "TAB|001||"},
  };
  Entorno e;
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    DomicilioCP d(e.sesion, *e.forma.Selector(), DomicilioCP::Variante::Ubicacion);
    Mexicana(d, k.estado, k.cp);
    d.TxtColoniaDomicilio->setText(QString::fromLatin1(k.colonia));
    if (*k.localidad) d.TxtLocalidadDomicilio->setText(QString::fromLatin1(k.localidad));
    d.CodigoPostalDomicilio->setText(QString::fromLatin1(k.nuevo));
    EXPECT_EQ(Claves(d), QString::fromLatin1(k.queda));
  }
}

// What a changed postal code does to the colonia with no one choosing is said
// under its box: the only colonia of the code filled in, a colonia of another
// code taken out; a colonia the new code also has, or one typed, says nothing.
TEST(DomicilioCP, LaColoniaQueNadieEligioSeDiceBajoSuCaja) {
  const struct {
    const char* nombre;
    const char* cp;
    const char* colonia;  // chosen for `cp`
    const char* nuevo;
    const char* queda;
    QString nota;
  } casos[] = {
      {"código con una sola colonia", "", "", "20000", "0001",
       QStringLiteral("El código postal 20000 tiene una sola colonia en el catálogo del SAT: se llenó con 0001 - Zona "
                      "Centro.")},
      {"colonia de otro código en uno con una sola", "86930", "1808", "86974", "1807",
       QStringLiteral("El código postal 86974 tiene una sola colonia en el catálogo del SAT: se llenó con 1807 - San "
                      "Marcos.")},
      {"colonia de otro código en uno con varias", "86930", "1808", "86967", "",
       QStringLiteral("La colonia \"1808\" no es del código postal 86967: se quitó; elija en la lista una de las de ese "
                      "código postal.")},
      {"colonia de otro código en uno que el catálogo no tiene", "86930", "1808", "44199", "",
       QStringLiteral("La colonia \"1808\" no es del código postal 44199: se quitó.")},
      {"colonia que también es del nuevo código", "01000", "0001", "20000", "0001", QString()},
      {"sin colonia en un código con varias", "", "", "86967", "", QString()},
  };
  Entorno e;
  for (const auto variante : {DomicilioCP::Variante::Ubicacion, DomicilioCP::Variante::Figura})
    for (const auto& k : casos) {
      SCOPED_TRACE(k.nombre);
      DomicilioCP d(e.sesion, *e.forma.Selector(), variante);
      Mexicana(d, "", k.cp);
      d.TxtColoniaDomicilio->setText(QString::fromLatin1(k.colonia));
      d.CodigoPostalDomicilio->setText(QString::fromLatin1(k.nuevo));
      EXPECT_EQ(d.TxtColoniaDomicilio->text(), QString::fromLatin1(k.queda));
      EXPECT_EQ(d.lblNotaColonia->text(), k.nota);
      EXPECT_EQ(d.lblNotaColonia->isVisibleTo(&d), !k.nota.isEmpty());
      // The word goes once the person puts another colonia in the box.
      d.TxtColoniaDomicilio->setFocus();
      QTest::keyClicks(d.TxtColoniaDomicilio, QStringLiteral("9"));
      EXPECT_FALSE(d.lblNotaColonia->isVisibleTo(&d));
    }
  // Typed key by key the code passes through codes of no colonia: the word names
  // the code at its end, and the colonia chosen comes back with its own code.
  {
    DomicilioCP d(e.sesion, *e.forma.Selector(), DomicilioCP::Variante::Ubicacion);
    Mexicana(d, "TAB", "86930");
    d.TxtColoniaDomicilio->setText(QStringLiteral("1808"));
    const struct {
      const char* tecleado;
      const char* queda;
      QString nota;
    } pasos[] = {
        {"86967", "",
         QStringLiteral("La colonia \"1808\" no es del código postal 86967: se quitó; elija en la lista una de las de "
                        "ese código postal.")},
        {"86930", "1808", QString()},
    };
    for (const auto& p : pasos) {
      SCOPED_TRACE(p.tecleado);
      d.CodigoPostalDomicilio->setFocus();
      d.CodigoPostalDomicilio->selectAll();
      QTest::keyClicks(d.CodigoPostalDomicilio, QString::fromLatin1(p.tecleado));
      QTest::keyClick(d.CodigoPostalDomicilio, Qt::Key_Tab);
      EXPECT_EQ(d.TxtColoniaDomicilio->text(), QString::fromLatin1(p.queda));
      EXPECT_EQ(d.lblNotaColonia->text(), p.nota);
      EXPECT_EQ(d.lblNotaColonia->isVisibleTo(&d), !p.nota.isEmpty());
    }
  }
  // A stored address put back is no change to tell, even where its code has one colonia.
  DomicilioCP d(e.sesion, *e.forma.Selector(), DomicilioCP::Variante::Figura);
  d.Carga({{"PAIS", "MEX"}, {"ESTADO", "AGU"}, {"CODIGOPOSTAL", "20000"}, {"COLONIA", "0001"}});
  EXPECT_EQ(d.TxtColoniaDomicilio->text(), QStringLiteral("0001"));
  EXPECT_FALSE(d.lblNotaColonia->isVisibleTo(&d));
}

// A colonia typed by a name two colonias of its postal code share (33593 has "El
// Aguaje" as 5802 and 5803): leaving the box opens the picker with those two, and
// the one chosen there is its key.
TEST(DomicilioCP, ColoniaDeNombreCompartidoSeEligeEnElSelector) {
  Entorno e;
  for (const char* clave : {"5802", "5803"})
    e.con->Inserta("CAT_COLONIA", {"CLAVECOLONIA", "CLAVECP", "DESCOLONIA"}, {clave, "33593", "El Aguaje"});
  DomicilioCP d(e.sesion, *e.forma.Selector(), DomicilioCP::Variante::Ubicacion);
  Mexicana(d, "CHH", "33593");
  QString parametro;
  QStringList ofrecidas;
  d.muestraSelector = [&](frmSeleccionCatalogoCP& s) {
    parametro = s.ParameterCodigoPostal;
    s.Form_Load();
    for (int r = 0; r < s.DataGrid->rowCount(); ++r)
      ofrecidas << s.DataGrid->item(r, 0)->text() + " - " + s.DataGrid->item(r, 1)->text();
    for (int r = 0; r < s.DataGrid->rowCount(); ++r)
      if (s.DataGrid->item(r, 0)->text() == QLatin1String("5803")) s.DataGrid->setCurrentCell(r, 0);
    s.cmdAceptar_Click();
  };
  d.TxtColoniaDomicilio->setFocus();
  QTest::keyClicks(d.TxtColoniaDomicilio, QStringLiteral("el aguaje"));
  QTest::keyClick(d.TxtColoniaDomicilio, Qt::Key_Return);
  EXPECT_EQ(parametro, QStringLiteral("33593"));
  EXPECT_EQ(ofrecidas, (QStringList{QStringLiteral("5802 - El Aguaje"), QStringLiteral("5803 - El Aguaje")}));
  EXPECT_EQ(d.TxtColoniaDomicilio->text(), QStringLiteral("5803"));
  // A key of the code, or a name no colonia of it has, opens nothing.
  ofrecidas.clear();
  for (const char* tecleado : {"5802", "San Angel"}) {
    d.TxtColoniaDomicilio->clear();
    QTest::keyClicks(d.TxtColoniaDomicilio, QString::fromLatin1(tecleado));
    QTest::keyClick(d.TxtColoniaDomicilio, Qt::Key_Return);
  }
  EXPECT_TRUE(ofrecidas.isEmpty()) << ofrecidas.join(u'|').toStdString();
}

// What the code filled is corrected in its box or with its picker, each always at hand.
TEST(DomicilioCP, LoQueElCodigoPostalLlenaSeCorrige) {
  Entorno e;
  DomicilioCP d(e.sesion, *e.forma.Selector(), DomicilioCP::Variante::Ubicacion);
  Mexicana(d, "JAL", "44100");
  ASSERT_EQ(Claves(d), QStringLiteral("JAL|039|03|"));
  for (QWidget* w : std::initializer_list<QWidget*>{d.TxtMunicipioDomicilio, d.TxtLocalidadDomicilio, d.TxtColoniaDomicilio,
                                                    d.CmdBuscarMunicipio, d.CmdBuscarLocalidad, d.CmdBuscarColonia})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  QString parametro;
  d.muestraSelector = [&](frmSeleccionCatalogoCP& s) {
    parametro = s.ParameterEstado;
    s.Form_Load();
    for (int r = 0; r < s.DataGrid->rowCount(); ++r)
      if (s.DataGrid->item(r, 0)->text() == QLatin1String("120")) s.DataGrid->setCurrentCell(r, 0);
    s.cmdAceptar_Click();
  };
  d.CmdBuscarMunicipio->click();
  EXPECT_EQ(parametro, QStringLiteral("JAL"));
  EXPECT_EQ(d.TxtMunicipioDomicilio->text(), QStringLiteral("120"));
  // Zapopan is of Jalisco, not of 44100: the address says which box to correct.
  e.mensajes.mensajes.clear();
  EXPECT_FALSE(d.ValidaDomicilioCP());
  EXPECT_EQ(e.mensajes.Textos(),
            QStringList{QString::fromUtf8("El valor \"120\" del campo \"Municipio\" de la sección Domicilio no es una clave "
                                          "del catálogo c_Municipio del código postal 44100; elija un valor con su botón "
                                          "\"B\" o deje el campo vacío.")});
  EXPECT_TRUE(Marcado(d.TxtMunicipioDomicilio));
  SeleccionaTodo(d.TxtMunicipioDomicilio);
  QTest::keyClicks(d.TxtMunicipioDomicilio, QStringLiteral("039"));
  EXPECT_FALSE(Marcado(d.TxtMunicipioDomicilio));
  e.mensajes.mensajes.clear();
  EXPECT_TRUE(d.ValidaDomicilioCP()) << e.mensajes.Textos().join(u'|').toStdString();
}

// A catalog read that fails while the postal code is typed is told; nothing leaves the handler.
TEST(DomicilioCP, UnaLecturaQueFallaSeDice) {
  Entorno e;
  DomicilioCP d(e.sesion, *e.forma.Selector(), DomicilioCP::Variante::Ubicacion);
  Mexicana(d, "JAL", "");
  e.con->FijaObservador([](const QString& sql) {
    if (sql.contains(QLatin1String("FROM CAT_CODIGOPOSTAL"))) throw ErrorBD{"conexión perdida", "08006"};
  });
  e.mensajes.mensajes.clear();
  QTest::keyClicks(d.CodigoPostalDomicilio, QStringLiteral("4"));
  EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8("conexión perdida")});
  EXPECT_EQ(d.CodigoPostalDomicilio->text(), QStringLiteral("4"));
  e.mensajes.mensajes.clear();
  EXPECT_FALSE(d.ValidaDomicilioCP());
  EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8("conexión perdida")});
  e.con->FijaObservador({});
}

// A picker with nothing under its parent value says so, and "Aceptar" empties the box.
TEST(DomicilioCP, ElSelectorSinValoresLoDiceYVaciaLaCaja) {
  const struct {
    const char* nombre;
    const char* estado;
    const char* cp;
    QPushButton* DomicilioCP::*boton;
    QLineEdit* DomicilioCP::*caja;
    const char* previo;
    const char* leyenda;
    const char* queda;
  } casos[] = {
      {"colonias de un código que no tiene", "TAB", "86900", &DomicilioCP::CmdBuscarColonia,
       &DomicilioCP::TxtColoniaDomicilio, "1808",
       "No hay colonias del código postal 86900 en el catálogo. \"Aceptar\" deja el campo vacío.", ""},
      {"colonias sin código postal", "TAB", "", &DomicilioCP::CmdBuscarColonia, &DomicilioCP::TxtColoniaDomicilio, "1808",
       "No hay colonias sin código postal en el catálogo: capture primero el Código Postal. \"Aceptar\" deja el campo "
       "vacío.",
       ""},
      {"municipios de un estado que el catálogo no tiene", "ZZZ", "86930", &DomicilioCP::CmdBuscarMunicipio,
       &DomicilioCP::TxtMunicipioDomicilio, "001",
       "No hay municipios del estado ZZZ en el catálogo. \"Aceptar\" deja el campo vacío.", ""},
      {"colonias de un código que sí tiene", "TAB", "86930", &DomicilioCP::CmdBuscarColonia,
       &DomicilioCP::TxtColoniaDomicilio, "", "Seleccionar valor del catálogo Colonia", "1808"},
  };
  Entorno e;
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    DomicilioCP d(e.sesion, *e.forma.Selector(), DomicilioCP::Variante::Ubicacion);
    Mexicana(d, k.estado, k.cp);
    (d.*k.caja)->setText(QString::fromLatin1(k.previo));
    QString leyenda;
    d.muestraSelector = [&](frmSeleccionCatalogoCP& s) {
      s.Form_Load();
      leyenda = s.Label1->text();
      if (QLatin1String(k.nombre) == QLatin1String("colonias de un código que no tiene")) {
        s.show();
        QApplication::processEvents();
        const QString archivo = CarpetaTemporal() + QStringLiteral("/frmSeleccionCatalogoCP_sin_colonias.png");
        ASSERT_TRUE(s.grab().save(archivo, "PNG"));
        GuardaArtefacto(archivo, QStringLiteral("frmSeleccionCatalogoCP_sin_colonias.png"));
      }
      s.cmdAceptar_Click();
    };
    (d.*k.boton)->click();
    EXPECT_EQ(leyenda, QString::fromUtf8(k.leyenda));
    EXPECT_EQ((d.*k.caja)->text(), QString::fromLatin1(k.queda));
  }
}

// The keys of the address are those of the catalogs the SAT checks them against
// (CP143 to CP147); a wrong one is refused at its box, which is named and marked.
TEST(DomicilioCP, CadaClaveDelDomicilioEsDeSuCatalogo) {
  const struct {
    const char* nombre;
    const char* pais;
    const char* estado;
    const char* cp;
    const char* municipio;
    const char* localidad;
    const char* colonia;
    const char* mensaje;  // null: passes
    QLineEdit* DomicilioCP::*marcada;
    const char* estadoQueda;
  } casos[] = {
      {"colonia de su código", "MEX", "TAB", "86930", "001", "", "1808", nullptr, nullptr, "TAB"},
      {"estado en minúsculas", "MEX", "jal", "44100", "039", "03", "", nullptr, nullptr, "JAL"},
      {"estado que no es clave", "MEX", "JALISCO", "44100", "", "", "",
       "El valor \"JALISCO\" del campo \"Estado\" de la sección Domicilio no es una clave del catálogo c_Estado del país "
       "MEX; elija un valor con su botón \"B\".",
       &DomicilioCP::TxtEstadoDomicilio, "JALISCO"},
      {"código postal de otro estado", "MEX", "JAL", "06600", "", "", "",
       "El valor \"06600\" del campo \"Código Postal\" de la sección Domicilio no es una clave del catálogo "
       "c_CodigoPostal del estado JAL; elija un valor con su botón \"B\".",
       &DomicilioCP::CodigoPostalDomicilio, "JAL"},
      {"municipio de otro estado", "MEX", "JAL", "44100", "126", "", "",
       "El valor \"126\" del campo \"Municipio\" de la sección Domicilio no es una clave del catálogo c_Municipio del "
       "estado JAL; elija un valor con su botón \"B\" o deje el campo vacío.",
       &DomicilioCP::TxtMunicipioDomicilio, "JAL"},
      {"localidad de otro estado", "MEX", "TAB", "86930", "001", "06", "",
       "El valor \"06\" del campo \"Localidad\" de la sección Domicilio no es una clave del catálogo c_Localidad del "
       "estado TAB; elija un valor con su botón \"B\" o deje el campo vacío.",
       &DomicilioCP::TxtLocalidadDomicilio, "TAB"},
      {"localidad del estado que no es la del código", "MEX", "JAL", "44100", "039", "12", "",
       "El valor \"12\" del campo \"Localidad\" de la sección Domicilio no es una clave del catálogo c_Localidad del "
       "código postal 44100; elija un valor con su botón \"B\" o deje el campo vacío.",
       &DomicilioCP::TxtLocalidadDomicilio, "JAL"},
      {"colonia de otro código", "MEX", "TAB", "86967", "001", "", "1808",
       "El valor \"1808\" del campo \"Colonia\" de la sección Domicilio no es una clave del catálogo c_Colonia del código "
       "postal 86967; elija un valor con su botón \"B\" o deje el campo vacío.",
       &DomicilioCP::TxtColoniaDomicilio, "TAB"},
      {"Estados Unidos en minúsculas", "USA", "tx", "75001", "DALLAS", "", "", nullptr, nullptr, "TX"},
      {"Canadá en minúsculas", "CAN", "bc", "V5K 0A1", "", "", "", nullptr, nullptr, "BC"},
      {"estado de otro país", "USA", "ON", "75001", "", "", "",
       "El valor \"ON\" del campo \"Estado\" de la sección Domicilio no es una clave del catálogo c_Estado del país USA; "
       "elija un valor con su botón \"B\".",
       &DomicilioCP::TxtEstadoDomicilio, "ON"},
      {"otro país, texto libre", "ESP", "Madrid", "28001", "Centro", "", "Sol", nullptr, nullptr, "Madrid"},
  };
  Entorno e;
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    DomicilioCP d(e.sesion, *e.forma.Selector(), DomicilioCP::Variante::Figura);
    d.CmbPaisDomicilio->setEditText(QString::fromLatin1(k.pais));
    d.TxtEstadoDomicilio->setText(QString::fromUtf8(k.estado));
    d.CodigoPostalDomicilio->setText(QString::fromLatin1(k.cp));
    d.TxtMunicipioDomicilio->setText(QString::fromLatin1(k.municipio));
    d.TxtLocalidadDomicilio->setText(QString::fromLatin1(k.localidad));
    d.TxtColoniaDomicilio->setText(QString::fromLatin1(k.colonia));
    e.mensajes.mensajes.clear();
    EXPECT_EQ(d.ValidaDomicilioCP(), k.mensaje == nullptr);
    EXPECT_EQ(e.mensajes.Textos(), k.mensaje ? QStringList{QString::fromUtf8(k.mensaje)} : QStringList{});
    if (k.marcada) EXPECT_TRUE(Marcado(d.*k.marcada));
    EXPECT_EQ(d.Fila().value(QStringLiteral("ESTADO")).toString(), QString::fromUtf8(k.estadoQueda));
  }
}

// Typed, the state of Mexico, the United States and Canada goes in as capitals, as its
// c_Estado key reads; another country's is free text, kept as typed. A key pasted in
// small letters is completed as the box is left.
TEST(DomicilioCP, ElEstadoTecleadoEsSuClaveDeCEstado) {
  const struct {
    const char* pais;
    const char* tecleado;
    const char* pegado;
    const char* queda;
  } casos[] = {
      {"MEX", "jal", "jal", "JAL"},
      {"USA", "tx", "tx", "TX"},
      {"CAN", "on", " on", "ON"},
      {"ESP", "madrid", "madrid", "madrid"},
  };
  Entorno e;
  for (const auto& k : casos) {
    SCOPED_TRACE(k.pais);
    DomicilioCP d(e.sesion, *e.forma.Selector(), DomicilioCP::Variante::Ubicacion);
    d.CmbPaisDomicilio->setEditText(QString::fromLatin1(k.pais));
    QTest::keyClicks(d.TxtEstadoDomicilio, QString::fromLatin1(k.tecleado));
    EXPECT_EQ(d.TxtEstadoDomicilio->text(), QString::fromLatin1(k.queda));
    d.TxtEstadoDomicilio->setText(QString::fromLatin1(k.pegado));
    QTest::keyClick(d.TxtEstadoDomicilio, Qt::Key_Return);
    EXPECT_EQ(d.TxtEstadoDomicilio->text(), QString::fromLatin1(k.queda));
  }
}

// ---- Location: "¿Ingresará más de un Destino?" ----

// The question belongs to the first destination without its ID: an origin is not
// asked, and a destination beside another one needs its ID without a question.
TEST(UbicacionCP, SePreguntaPorMasDestinosAlPrimerDestinoSinId) {
  const struct {
    const char* nombre;
    int tipo;  // 0 "Origen", 1 "Destino"
    const char* id;
    std::vector<std::pair<const char*, const char*>> guardadas;  // stored locations 1, 2...: type, ID
    int partida;                                                 // 0: a new location
    std::vector<bool> respuestas;
    int preguntas;
    const char* mensaje;  // null: saved
    bool marcaId;
  } casos[] = {
      {"origen sin id", 0, "", {}, 0, {}, 0, nullptr, false},
      {"primer destino sin id, no habrá más", 1, "", {{"Origen", ""}}, 0, {false}, 1, nullptr, false},
      {"primer destino sin id, habrá más", 1, "", {{"Origen", ""}}, 0, {true}, 1,
       "El campo \"ID Ubicacion\" es requerido cuando va más de un Tipo Ubicación Destino.", false},
      {"segundo destino sin id", 1, "", {{"Origen", "OR000001"}, {"Destino", "DE000001"}}, 0, {}, 0,
       "El campo \"ID Ubicacion\" es requerido cuando va más de un Tipo Ubicación Destino.", true},
      {"el único destino, modificado sin id", 1, "", {{"Origen", ""}, {"Destino", ""}}, 2, {false}, 1, nullptr, false},
      {"destino con id", 1, "DE000002", {{"Origen", "OR000001"}, {"Destino", "DE000001"}}, 0, {}, 0, nullptr, false},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Entorno e;
    int n = 0;
    for (const auto& [tipo, id] : k.guardadas)
      EntornoCartaPorte::Fila(*e.con, "TEMP_CP2_UBICACIONES", e.sesion.sUsuario, "", e.folio,
                              {"PARTIDAUBICACIONES", "TIPOUBICACION", "IDUBICACION"}, {++n, tipo, id});
    e.Abre<frmComplementoCartaPorteUbicacion>(ListaCP::Ubicaciones, k.partida, [&](frmComplementoCartaPorteUbicacion& u) {
      u.cbTipoUbicacion->setCurrentIndex(k.tipo);
      u.txtIDUbicaciones->setText(QString::fromLatin1(k.id));
      u.TxtRFCRemitenteDestinatarios->setText(QStringLiteral("EKU9003173C9"));
      u.txtDistanciaRecorrida->setValor(Decimal(k.tipo == 1 ? 120 : 0));
      Mexicana(*u.FrameDomicilio, "JAL", "44100");
      e.mensajes.Responde(k.respuestas);
      e.mensajes.mensajes.clear();
      e.mensajes.preguntas.clear();
      u.cmdAgregar->click();
      EXPECT_EQ(u.Guardada(), k.mensaje == nullptr);
      EXPECT_EQ(e.mensajes.Textos(), k.mensaje ? QStringList{QString::fromUtf8(k.mensaje)} : QStringList{});
      QStringList preguntas;
      for (const auto& p : e.mensajes.preguntas) preguntas << p.texto;
      EXPECT_EQ(preguntas, QStringList(k.preguntas, QString::fromUtf8("¿Ingresará más de un Destino?")));
      EXPECT_EQ(Marcado(u.txtIDUbicaciones), k.marcaId);
    });
  }
}

// ---- Goods: the hazardous-material answer and keys outside their catalog ----

// c_ClaveProdServCP marks each key "0" (not hazardous), "1" (always) or "0,1" (the
// goods may be): the SAT takes "Sí" or "No" for "0,1", so the form starts at "No" and
// the person may say "Sí"; the answer saved is the one shown when the goods open again.
TEST(MercanciaCP, MaterialPeligrosoComoLoMarcaSuCatalogo) {
  const struct {
    const char* nombre;
    const char* clave;
    bool eligeSi;
    const char* muestra;
    bool eligible;
    const char* guardado;
  } casos[] = {
      {"0,1 sin elegir", "10101500", false, "No", true, "No"},
      {"0,1 elegido Sí", "10101500", true, "No", true, "Sí"},
      {"1", "10101501", false, "Sí", false, "Sí"},
      {"0", "01010101", false, "No", false, "No"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Entorno e;
    e.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
      m.CmbBienesTransp->setEditText(QString::fromLatin1(k.clave));
      EXPECT_EQ(m.CmbMaterialPeligroso->currentText(), QString::fromUtf8(k.muestra));
      EXPECT_EQ(m.CmbMaterialPeligroso->isEnabled(), k.eligible);
      EXPECT_EQ(m.CmbClaveMaterialPeligroso->isEnabled(), m.CmbMaterialPeligroso->currentText() == kSi);
      if (k.eligeSi) SeleccionaItemPorTexto(*m.CmbMaterialPeligroso, kSi);
      if (m.CmbMaterialPeligroso->currentText() == kSi) {
        EXPECT_TRUE(m.CmbClaveMaterialPeligroso->isEnabled());
        m.CmbClaveMaterialPeligroso->setEditText(QStringLiteral("0004"));
        m.CmbEmbalaje->setEditText(QStringLiteral("1A1"));
      }
      m.txtDescripcion->setText(QStringLiteral("MERCANCIA"));
      m.txtCantidad->setValor(Decimal(1));
      m.CmbClaveUnidad->setEditText(QStringLiteral("H87"));
      m.txtPesoEnKg->setValor(Decimal(5));
      m.cmdAgregar->click();
      EXPECT_TRUE(m.Guardada()) << e.mensajes.Textos().join(u'|').toStdString();
    });
    EXPECT_EQ(e.Valor("SELECT MATERIALPELIGROSO || '|' || CVEMATERIALPELIGROSO FROM TEMP_CP2_M_MERCANCIA WHERE FOLIO = ?"),
              QString::fromUtf8(k.guardado) + (QString::fromUtf8(k.guardado) == kSi ? "|0004" : "|"));
    e.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 1, [&](frmComplementoCartaPorteMercancia& m) {
      EXPECT_EQ(m.CmbMaterialPeligroso->currentText(), QString::fromUtf8(k.guardado));
      EXPECT_EQ(ObtenerClaveComboEspacio(*m.CmbClaveMaterialPeligroso),
                QString::fromUtf8(k.guardado) == kSi ? QStringLiteral("0004") : QString());
    });
  }
}

// A key its catalog lacks on this computer ("KGM" where c_ClaveUnidadPeso was imported
// without it) is refused with the name of its box.
TEST(MercanciaCP, LaClaveFueraDeSuCatalogoNombraSuCampo) {
  Entorno e;
  e.con->Ejecuta("DELETE FROM CAT_CLAVEUNIDADPESO_CP WHERE C_UNIDAD = 'KGM'");
  const QString kgm = QStringLiteral(
      "El valor \"KGM\" del campo \"Unidad Peso\" no es una clave de su catálogo; elija un valor de la lista");
  e.forma.TipoCartaPorte = QStringLiteral("Maritimo");
  e.Abre<frmComplementoCartaPorteMercancia>(ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
    m.CmbBienesTransp->setEditText(QStringLiteral("01010101"));
    m.txtDescripcion->setText(QStringLiteral("MERCANCIA"));
    m.txtCantidad->setValor(Decimal(1));
    m.CmbClaveUnidad->setEditText(QStringLiteral("H87"));
    m.txtPesoEnKg->setValor(Decimal(5));
    m.CmbUnidadPeso->setEditText(QStringLiteral("KGM"));
    for (CajaNumero* c : {m.TxtPesoBruto, m.TxtPesoNeto, m.TxtPesoTara}) c->setValor(Decimal(5));
    e.mensajes.mensajes.clear();
    m.cmdAgregar->click();
    EXPECT_FALSE(m.Guardada());
    EXPECT_EQ(e.mensajes.Textos(), QStringList{kgm});
    EXPECT_TRUE(Marcado(m.CmbUnidadPeso));
  });
  // The goods' weight unit of the complement's header, on its "Guardar".
  frmComplementoCartaPorte f(e.sesion);
  f.Form_Load();
  f.CmbUnidadPesoMercancias->setEditText(QStringLiteral("KGM"));
  e.mensajes.mensajes.clear();
  f.cmdGuardar_Click();
  EXPECT_FALSE(f.Guardada());
  EXPECT_EQ(e.mensajes.Textos(), QStringList{kgm});
  EXPECT_TRUE(Marcado(f.CmbUnidadPesoMercancias));
  EXPECT_EQ(EtiquetaVisible(*f.CmbUnidadPesoMercancias), QStringLiteral("Unidad Peso"));
}

}  // namespace
