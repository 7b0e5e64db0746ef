// The invoice form's way into the foreign-trade form: the receiver's address
// lists from its postal code by the receiver's country, the question about a
// stored capture and the fill that follows, and another user's form.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

#include "capture/ComercioExteriorPrueba.h"
#include "capture/EntornoCaptura.h"
#include "capture/comercioexterior/ModComplementoCE.h"
#include "catalogs/CatalogosSat.h"
#include "capture/comercioexterior/forms/frmComercioExterior.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/frmFacturar.h"

namespace {

class FacturaComercioExterior : public ::testing::Test {
protected:
  FacturaComercioExterior() {
    for (const char* t : {"TEMP_COMERCIOEXTERIOR", "TEMP_CE_MERCANCIA", "TEMP_CE_DESCESPECIFICAS", "CAT_MOTIVOTRASLADO",
                          "CAT_TIPOOPERACION", "CAT_CLAVEPEDIMENTO", "CAT_INCOTERM", "CAT_FRACCIONARANCELARIA",
                          "CAT_UNIDADADUANA"})
      e.Crea(QString::fromLatin1(t));
    e.con->Inserta("CAT_PAIS", {"C_PAIS", "DESCRIPCION"}, {"ZZZ", QStringLiteral("Países no declarados")});
    forma = std::make_unique<frmFacturar>(e.sesion);
    forma->abreFoliacion = [] {};
    forma->Form_Load();
  }
  QStringList Items(ComboCaptura* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    return r;
  }
  frmComercioExterior* Abre() {
    if (!forma->chkComplemento->isChecked()) forma->chkComplemento->click();
    const int i = forma->txtComplementos->findText(QStringLiteral("COMERCIO EXTERIOR"));
    forma->txtComplementos->setCurrentIndex(i);
    forma->txtComplementos_Click();
    return forma->findChild<frmComercioExterior*>();
  }

  EntornoCaptura e;
  std::unique_ptr<frmFacturar> forma;
};

// A Mexican receiver's address lists come from its postal code; a receiver
// abroad keeps its address as typed and its state is offered from its
// country's states (Houston's ZIP 77001 is also a postal code of Quintana Roo).
TEST_F(FacturaComercioExterior, DomicilioDelReceptorPorSuPais) {
  for (const auto& [clave, pais, nombre] : {std::tuple{"ROO", "MEX", "Quintana Roo"}, std::tuple{"TX", "USA", "Texas"},
                                            std::tuple{"KS", "USA", "Kansas"}})
    e.con->Inserta("CAT_ESTADOS", {"C_ESTADO", "C_PAIS", "C_DESCRIPCION"}, {clave, pais, QString::fromUtf8(nombre)});
  const QStringList previo{"previo"};
  const struct {
    const char* pais;
    const char* cp;
    const char* estado;    // the state typed (the client's)
    QStringList estados, municipios, localidades, colonias;
    const char* elegido;   // the state shown after
  } casos[] = {
      // 44100 has no colony in the SAT's c_Colonia.
      {"MEX - México", "44100", "previo", {"Jalisco"}, {"Guadalajara"}, {"Guadalajara"}, {}, "Jalisco"},
      {"USA - Estados Unidos (los)", "77001", "TX", {"Kansas", "Texas"}, previo, previo, previo, "Texas"},
      {"USA - Estados Unidos (los)", "77001", "texas", {"Kansas", "Texas"}, previo, previo, previo, "Texas"},
      {"USA - Estados Unidos (los)", "77001", "Tejas", {"Kansas", "Texas"}, previo, previo, previo, "Tejas"},
      {"ZZZ - Países no declarados", "44100", "previo", previo, previo, previo, previo, "previo"},
      {"México", "44100", "previo", {"Jalisco"}, {"Guadalajara"}, {"Guadalajara"}, {}, "Jalisco"},
      {"MEX - México", "", "previo", previo, previo, previo, previo, "previo"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.pais) + " " + caso.estado);
    for (ComboCaptura* c : {forma->txtEstado, forma->txtDelegacion, forma->txtCiudad, forma->txtColonia}) {
      c->clear();
      c->addItem(QStringLiteral("previo"));
      c->setEditText(QStringLiteral("previo"));
    }
    forma->txtEstado->setEditText(QString::fromUtf8(caso.estado));
    forma->txtPais->setEditText(QString::fromUtf8(caso.pais));
    forma->txtCodigoPostal->setText(QString::fromLatin1(caso.cp));
    frmComercioExterior* ce = Abre();
    ASSERT_NE(ce, nullptr);
    EXPECT_TRUE(forma->txtExportacion->currentText().startsWith(QStringLiteral("02")));
    EXPECT_EQ(Items(forma->txtEstado), caso.estados);
    EXPECT_EQ(forma->txtEstado->currentText(), QString::fromUtf8(caso.elegido));
    if (caso.municipios == previo)
      for (ComboCaptura* c : {forma->txtDelegacion, forma->txtCiudad, forma->txtColonia})
        EXPECT_EQ(c->currentText(), QStringLiteral("previo")) << c->objectName().toStdString();
    EXPECT_EQ(Items(forma->txtDelegacion), caso.municipios);
    EXPECT_EQ(Items(forma->txtCiudad), caso.localidades);
    EXPECT_EQ(Items(forma->txtColonia), caso.colonias);
    ce->close();
    QApplication::processEvents();
  }
}

// The country chosen after the postal code: what the code filled in as a
// Mexican one (77001 is Bacalar's too) gives way to the country's states, and a
// value typed since stays.
TEST_F(FacturaComercioExterior, PaisElegidoTrasElCodigoPostal) {
  for (const auto& [clave, pais, nombre] : {std::tuple{"ROO", "MEX", "Quintana Roo"}, std::tuple{"TX", "USA", "Texas"},
                                            std::tuple{"KS", "USA", "Kansas"}})
    e.con->Inserta("CAT_ESTADOS", {"C_ESTADO", "C_PAIS", "C_DESCRIPCION"}, {clave, pais, QString::fromUtf8(nombre)});
  for (const char* localidad : {"Bacalar", "Chetumal"})
    e.con->Inserta("CAT_LOCALIDAD", {"C_LOCALIDAD", "C_ESTADO", "C_DESCRIPCION"}, {"01", "ROO", localidad});
  const struct {
    const char* estado;  // typed after the lookup (nullptr: as the lookup left it)
    const char* ciudad;
    const char* estadoDespues;
    const char* ciudadDespues;
  } casos[] = {
      {nullptr, nullptr, "", ""},
      {nullptr, "Houston", "", "Houston"},
      {"TX", nullptr, "Texas", ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.estado ? caso.estado : "-") + " " + (caso.ciudad ? caso.ciudad : "-"));
    forma->txtPais->setEditText(QStringLiteral("MEX - México"));
    forma->txtCodigoPostal->clear();
    forma->txtCodigoPostal->setText(QStringLiteral("77001"));
    ASSERT_EQ(forma->txtEstado->currentText(), QStringLiteral("Quintana Roo"));
    ASSERT_EQ(Items(forma->txtCiudad), (QStringList{"Bacalar", "Chetumal"}));
    if (caso.estado) forma->txtEstado->setEditText(QString::fromLatin1(caso.estado));
    if (caso.ciudad) forma->txtCiudad->setEditText(QString::fromLatin1(caso.ciudad));
    forma->txtPais->setEditText(QStringLiteral("USA - Estados Unidos (los)"));
    EXPECT_EQ(Items(forma->txtEstado), (QStringList{"Kansas", "Texas"}));
    EXPECT_EQ(forma->txtEstado->currentText(), QString::fromLatin1(caso.estadoDespues));
    EXPECT_EQ(Items(forma->txtCiudad), QStringList());
    EXPECT_EQ(forma->txtCiudad->currentText(), QString::fromLatin1(caso.ciudadDespues));
    // Back to Mexico, the code is Quintana Roo's again.
    forma->txtPais->setEditText(QStringLiteral("MEX - México"));
    EXPECT_EQ(forma->txtEstado->currentText(), QStringLiteral("Quintana Roo"));
  }
}

// A stored capture: "Sí" reloads it; "No" pre-fills from the invoice and keeps
// the stored rows. Another user's form leaves this capture alone.
TEST_F(FacturaComercioExterior, CapturaGuardadaSeEditaOSeConserva) {
  const int clave = forma->FolioTempCaptura;
  ASSERT_GT(clave, 0);
  const QStringList cg{"SERIE", "FOLIO", "TIPOOPERACION", "TOTALUSD", "QUIEN", "FOLIO_TEMP"};
  e.con->Inserta("TEMP_COMERCIOEXTERIOR", cg, {"", 0, "2", "777", e.sesion.sUsuario, clave});
  for (int i = 1; i <= 2; ++i)
    e.con->Inserta("TEMP_CE_MERCANCIA", {"SERIE", "FOLIO", "PARTIDA", "NOIDENTIFICACION", "QUIEN", "FOLIO_TEMP"},
                   {"", 0, i, QStringLiteral("ART-%1").arg(i), e.sesion.sUsuario, clave});
  for (int i = 1; i <= 3; ++i)
    e.con->Inserta("TEMP_CE_DESCESPECIFICAS", {"SERIE", "FOLIO", "PARTIDA", "NOIDENTIFICACION", "MARCA", "QUIEN", "FOLIO_TEMP"},
                   {"", 0, i, "ART-1", QStringLiteral("M%1").arg(i), e.sesion.sUsuario, clave});
  {
    // User B opens and leaves the invoice form on the same database.
    Sesion b = e.sesion;
    b.sUsuario = QStringLiteral("CAPTURA_B");
    frmFacturar formaB(b);
    formaB.abreFoliacion = [] {};
    formaB.Form_Load();
    formaB.cmdSalir_Click();
  }
  EXPECT_EQ(e.Cuenta("SELECT COUNT(*) FROM TEMP_CE_MERCANCIA WHERE QUIEN = ?", {e.sesion.sUsuario}), 2);

  e.mensajes.Responde({true});
  frmComercioExterior* ce = Abre();
  ASSERT_NE(ce, nullptr);
  ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(e.mensajes.preguntas[0].texto, QStringLiteral("Tienes datos Guardados en este modulo, ¿Desea editarlo?"));
  EXPECT_EQ(e.mensajes.preguntas[0].titulo, QStringLiteral("Comercio Exterior"));
  EXPECT_EQ(ce->PartidaCE, 2);
  EXPECT_EQ(ce->DescEspeCE, 3);
  EXPECT_EQ(ce->TDBNTUSD->Valor(), Decimal::De("777"));
  ce->cmdSalir_Click();
  QApplication::processEvents();

  e.mensajes.Responde({false});
  ce = Abre();
  ASSERT_NE(ce, nullptr);
  EXPECT_EQ(ce->PartidaCE, 0);  // the invoice has no lines
  EXPECT_EQ(ce->DescEspeCE, 0);
  EXPECT_EQ(e.Cuenta("SELECT COUNT(*) FROM TEMP_CE_MERCANCIA WHERE QUIEN = ?", {e.sesion.sUsuario}), 2);
  ce->cmdSalir_Click();
}

// The complement chooses "02" in "Exportación" as it opens; closed with no
// complement stored for the capture, the invoice shows the choice made before
// it again, as the document would seal it. A stored complement keeps "02".
TEST_F(FacturaComercioExterior, ExportacionVuelveAlCerrarSinGuardar) {
  const int clave = forma->FolioTempCaptura;
  const struct {
    const char* nombre;
    const char* antes;  // the key chosen before opening
    bool guardado;      // a complement is stored for the capture
    bool salir;         // "Salir", else the window closed
    const char* despues;
  } casos[] = {
      {"Salir sin guardar", "01", false, true, "01"},
      {"ventana cerrada sin guardar", "03", false, false, "03"},
      {"complemento guardado", "01", true, true, "02"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    int i = 0;
    while (i < forma->txtExportacion->count() && !forma->txtExportacion->itemText(i).startsWith(caso.antes)) ++i;
    ASSERT_LT(i, forma->txtExportacion->count());
    forma->txtExportacion->setCurrentIndex(i);
    const QString antes = forma->txtExportacion->currentText();
    e.con->Ejecuta("DELETE FROM TEMP_COMERCIOEXTERIOR");
    if (caso.guardado)
      e.con->Inserta("TEMP_COMERCIOEXTERIOR", {"SERIE", "FOLIO", "TIPOOPERACION", "TOTALUSD", "QUIEN", "FOLIO_TEMP"},
                     {"", 0, "2", "777", e.sesion.sUsuario, clave});
    e.mensajes.Responde({true});
    frmComercioExterior* ce = Abre();
    ASSERT_NE(ce, nullptr);
    EXPECT_TRUE(forma->txtExportacion->currentText().startsWith(QStringLiteral("02")));
    if (caso.salir)
      ce->cmdSalir_Click();
    else
      ce->close();
    QApplication::processEvents();
    EXPECT_EQ(forma->findChild<frmComercioExterior*>(), nullptr);
    EXPECT_TRUE(forma->txtExportacion->currentText().startsWith(QString::fromLatin1(caso.despues)))
        << forma->txtExportacion->currentText().toStdString();
    if (!caso.guardado) EXPECT_EQ(forma->txtExportacion->currentText(), antes);
  }
}

// "Copiar los datos del cliente" fills the recipient of the goods from the
// invoice's receiver: name, tax number, address (a ZIP+4 code whole), country and
// its state.
TEST_F(FacturaComercioExterior, DestinatarioDesdeElCliente) {
  e.con->Inserta("CAT_ESTADOS", {"C_ESTADO", "C_PAIS", "C_DESCRIPCION"}, {"TX", "USA", "Texas"});
  forma->txtNombreCliente->setEditText(QStringLiteral("GLOBAL TOYS INC"));
  forma->txtNumIdentificadorReceptor->setText(QStringLiteral("123456789"));
  forma->txtPais->setEditText(QStringLiteral("USA - Estados Unidos (los)"));
  forma->txtCodigoPostal->setText(QStringLiteral("77001-1234"));
  forma->txtDireccion->setText(QStringLiteral("Main St 1200"));
  forma->txtColonia->setEditText(QStringLiteral("Downtown"));
  forma->txtCiudad->setEditText(QStringLiteral("Houston"));
  forma->txtDelegacion->setEditText(QStringLiteral("Harris"));
  forma->txtEstado->setEditText(QStringLiteral("TX"));
  frmComercioExterior* ce = Abre();
  ASSERT_NE(ce, nullptr);
  ce->cmdDestinatarioCliente->click();
  const std::pair<QWidget*, const char*> esperados[] = {
      {ce->TxtDNombre, "GLOBAL TOYS INC"}, {ce->TxtDNumRegIdTrib, "123456789"}, {ce->txtDPais, "Estados Unidos (los)"},
      {ce->TxtDCodigoPostal, "77001-1234"}, {ce->TxtDDireccion, "Main St 1200"}, {ce->txtDColonia, "Downtown"},
      {ce->txtDCiudad, "Houston"},         {ce->txtDDelegacion, "Harris"},     {ce->txtDEstado, "Texas"}};
  for (const auto& [w, t] : esperados) {
    const QString texto = qobject_cast<QComboBox*>(w) ? qobject_cast<QComboBox*>(w)->currentText()
                                                       : qobject_cast<QLineEdit*>(w)->text();
    EXPECT_EQ(texto, QString::fromUtf8(t)) << w->objectName().toStdString();
  }
  ce->cmdSalir_Click();
}

// "Copiar los datos del cliente" from a client whose country names no catalog
// country copies nothing and names the client's País box, never taking Mexico;
// a Mexican client's colonia is its postal code's item, by name, and one its
// code lacks is told, naming the client's Colonia box.
TEST_F(FacturaComercioExterior, CopiaDelClienteNombraLaCajaACorregir) {
  CargaCatalogosCE(*e.con);
  const struct {
    const char* pais;
    const char* colonia;
    const char* mensaje;       // "": none
    const char* nombre;        // the recipient's name after the copy
    const char* coloniaCopiada;
  } casos[] = {
      {"NARNIA", "Centro", "pais", "", ""},
      {"MEX - México", "Centro", "colonia", "COMERCIAL NORTE", "Centro"},
      {"MEX - México", "periodistas", "", "COMERCIAL NORTE", "5803 - Periodistas"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.pais) + " " + caso.colonia);
    forma->txtNombreCliente->setEditText(QStringLiteral("COMERCIAL NORTE"));
    forma->txtPais->setEditText(QString::fromUtf8(caso.pais));
    forma->txtCodigoPostal->setText(QStringLiteral("64103"));
    forma->txtDireccion->setText(QStringLiteral("Padre Mier 200"));
    forma->txtColonia->setEditText(QString::fromUtf8(caso.colonia));
    frmComercioExterior* ce = Abre();
    ASSERT_NE(ce, nullptr);
    e.mensajes.mensajes.clear();
    ce->cmdDestinatarioCliente->click();
    const QString mensaje =
        QLatin1String(caso.mensaje) == QLatin1String("pais") ? ModComplementoCE::TextoPaisFuera(QStringLiteral("NARNIA"))
        : *caso.mensaje ? TextoColoniaFuera(QString::fromUtf8(caso.colonia), QStringLiteral("64103"),
                                            QStringLiteral("la lista Colonia de los datos del cliente"))
                        : QString();
    EXPECT_EQ(e.mensajes.Textos(), mensaje.isEmpty() ? QStringList{} : QStringList{mensaje});
    EXPECT_EQ(ce->TxtDNombre->text(), QString::fromUtf8(caso.nombre));
    EXPECT_EQ(ce->txtDColonia->currentText(), QString::fromUtf8(caso.coloniaCopiada));
    if (*caso.nombre) EXPECT_EQ(ce->txtDPais->currentText(), QStringLiteral("México"));
    ce->close();
    QApplication::processEvents();
  }
  EXPECT_EQ(ModComplementoCE::TextoPaisFuera(QStringLiteral("NARNIA")),
            QStringLiteral("El País \"NARNIA\" de los datos del cliente no es ninguno del catálogo de países del SAT: "
                           "elíjalo de la lista País de los datos del cliente."));
}

}  // namespace
