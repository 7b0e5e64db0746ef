// The foreign-trade form, offscreen: the store's rules with their messages and
// titles, its writes, the postal-code rules, the two fills and its tabs.
#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>
#include <QTableWidget>

#include "capture/ComercioExteriorPrueba.h"
#include "capture/comercioexterior/forms/frmComercioExterior.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "catalogs/forms/CajasClaveSat.h"
#include "common/RecorridoTab.h"
#include "common/TecladoPrueba.h"
#include "platform/ui/LargoColumnas.h"
#include "shell/forms/CamposNoGuardables.h"
#include "shell/forms/UtileriasControles.h"

namespace {

constexpr int kClave = 9;

class FormaComercioExterior : public EntornoEmision {
protected:
  FormaComercioExterior() {
    CargaCatalogosCE(e.con());
    forma = std::make_unique<frmComercioExterior>(e.sesion);
    forma->ClaveCaptura = kClave;
    forma->documento = [this] { return documento; };
    forma->tipoComprobante = [this] { return tipo; };
    forma->rfcReceptor = [this] { return rfcReceptor; };
    forma->uuidsRelacionados = [this] { return uuids; };
  }

  // A capture that every rule accepts: an export with one good, the issuer in
  // Monterrey filled from its postal code, no recipient.
  void Valida() {
    forma->Form_Load();
    const std::pair<QWidget*, const char*> textos[] = {
        {forma->CmbCPedimento, "A1-IMPORTACION O EXPORTACION DEFINITIVA"},
        {forma->CmbCerOr, "0 - No funge como certificado de origen"}, {forma->Cmbincoterm, "FOB-FRANCO A BORDO"},
        {forma->txtEDireccion, "Av. Patria 1"},
        {forma->txtEPais, "México"}, {forma->txtECodigoPostal, "64103"}, {forma->txtEColonia, "5801 - Ignacio Altamirano"}};
    for (const auto& [w, t] : textos) Escribe(w, t);
    forma->TDBNcambio->setValor(Decimal::De("20.5"));
    forma->TDBNTUSD->setValor(Decimal::De("1000"));  // the goods' sum
    forma->txtECurp->setEnabled(false);
    AgregaMercancia("LAP-01", "8471300199-Las demás", "06-PIEZA", "2", "500", "1000");
    e.mensajes.mensajes.clear();
  }
  static void Escribe(QWidget* w, const QString& t) {
    if (auto* c = qobject_cast<ComboCaptura*>(w)) c->setEditText(t);
    else if (auto* n = qobject_cast<CajaNumero*>(w)) n->setValor(Decimal::De(t));
    else if (auto* l = qobject_cast<QLineEdit*>(w)) l->setText(t);
  }
  void AgregaMercancia(const QString& id, const QString& fraccion, const QString& unidad, const char* cantidad,
                       const char* unitario, const char* dolares) {
    forma->TxtMerIden->setText(id);
    forma->Cmbmercfrac->setEditText(fraccion);
    forma->Cmbmeruni->setEditText(unidad);
    forma->TDBNmercan->setValor(Decimal::De(cantidad));
    forma->TDBNmervalun->setValor(Decimal::De(unitario));
    forma->TDBNmervausd->setValor(Decimal::De(dolares));
    forma->cmdAgregaDetCe_Click();
  }
  int Filas(const char* tabla, const QString& quien = QStringLiteral("ADMIN")) {
    return e.con()
        .Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE QUIEN = ?").arg(QLatin1String(tabla)), {quien})
        .toInt();
  }
  QString Columna(const char* columna, const char* tabla = "TEMP_COMERCIOEXTERIOR") {
    return e.con()
        .Escalar(QStringLiteral("SELECT %1 FROM %2 WHERE QUIEN = 'ADMIN' AND FOLIO_TEMP = ? ORDER BY PARTIDA")
                     .arg(QLatin1String(columna), QLatin1String(tabla))
                     .replace(QStringLiteral(" ORDER BY PARTIDA"),
                              QLatin1String(tabla) == QLatin1String("TEMP_COMERCIOEXTERIOR") ? QString() : QStringLiteral(" ORDER BY PARTIDA")),
                 {kClave})
        .toString();
  }
  QStringList Items(ComboCaptura* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    return r;
  }

  std::unique_ptr<frmComercioExterior> forma;
  QString documento = QStringLiteral("Factura");
  QString tipo = QStringLiteral("I - Ingreso");
  QString rfcReceptor = QStringLiteral("XEXX010101000");
  QStringList uuids;
};

// Types over a number box's value and leaves it, as a person does.
void TecleaNumero(CajaNumero* caja, const char* texto) {
  caja->setFocus();
  SeleccionaTodo(caja);
  QTest::keyClicks(caja, QString::fromLatin1(texto));
  QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(caja, &sale);
}

TEST_F(FormaComercioExterior, ReglasDelGuardar) {
  const QString A = "TRAMELOX (Validando campo)", B = "TRAMELOX", C = "YOQFAC",
                V = "Validando Complemento Comercio Exterior";
  using Cambios = std::vector<std::pair<const char*, const char*>>;
  const struct {
    int regla;
    Cambios cambios;  // control, text ("" empties it)
    const char* mensaje;
    QString titulo;
    int pestana;     // upper tab shown after the refusal (-1: not checked)
  } casos[] = {
      {2, {{"CmbCPedimento", ""}}, "La Clave Pedimento es requerida", A, 0},
      {3, {{"CmbCerOr", ""}}, "El Certificado Origen es requerido", A, 0},
      {35, {{"CmbCerOr", "1 - Funge como certificado de origen"}, {"Txtncer", "  "}},
       "El Certificado Origen es 1 (funge como certificado de origen): escriba su Num. Certificado Origen", A, 0},
      {4, {{"Cmbincoterm", ""}}, "El campo Incoterm es requerido", A, 0},
      {6, {{"TDBNcambio", "0"}}, "El campo Tipo Cambio es requerido", A, 0},
      {7, {{"TDBNTUSD", "0"}}, "El campo Total USD es requerido", A, 0},
      {8, {{"txtVersion", ""}}, "La versión del complemento es \"2.0\"", B, 0},
      {10, {{"@traslado", ""}, {"cmbMtraslado", ""}}, "El campo Motivo Traslado es requerido.", B, 0},
      {11, {{"cmbMtraslado", "05-Envío de mercancías propiedad de terceros"}, {"txtPResidenciaFiscal", ""}},
       "El campo Residencia Fiscal del Propietario es requerido.", B, -1},
      {12, {{"cmbMtraslado", "05-Envío"}, {"txtPResidenciaFiscal", "Estados Unidos (los)"}},
       "El campo Num. Reg. Id Trib. del Propietario es requerido", B, -1},
      {13, {{"cmbMtraslado", "05-Envío"}, {"txtPResidenciaFiscal", "Atlántida"}, {"TxtPNumRegIdTrib", "REG123"}},
       "La Residencia Fiscal no es válida.", B, -1},
      {14, {{"@curp", ""}}, "El campo CURP es requerido.", B, 1},
      {15, {{"txtEDireccion", "  "}}, "El campo Dirección del emisor es requerido.", B, 1},
      {16, {{"txtEPais", ""}}, "El campo País del emisor es requerido.", B, 1},
      {17, {{"txtEPais", "Mexicalia"}}, "El campo País del emisor no es Válido.", B, 1},
      {18, {{"txtECodigoPostal", ""}}, "El campo Código Postal del emisor es requerido.", B, 1},
      {19, {{"txtECodigoPostal", "00500"}}, "El campo Código Postal del emisor no es Válido.", B, 1},
      {20, {{"txtEEstado", ""}}, "El campo Estado del emisor es requerido.", B, 1},
      {21, {{"txtEEstado", "Jaliscos"}}, "El campo Estado del emisor no es Válido.", C, 1},
      // A colonia is one of its postal code's, by key or name.
      {22, {{"txtEColonia", "Colonia Inventada"}},
       "La colonia \"Colonia Inventada\" no es una colonia del código postal 64103 en el catálogo de colonias del SAT: "
       "elija en la lista Colonia de los Datos Emisor una de las de ese código postal, o déjela vacía.", B, 1},
      {23, {{"txtECiudad", "Pueblo Inventado"}}, "El campo Localidad del emisor no es Válido.", B, 1},
      {24, {{"txtEDelegacion", "Municipio Inventado"}}, "El campo Municipio del emisor no es Válido.", B, 1},
      {25, {{"TxtDDireccion", "Elm 5"}, {"txtDPais", "Tejas"}}, "El país del Destinatario no es Válido.", B, 2},
      {26, {{"TxtDDireccion", "Orizaba 10"}, {"txtDPais", "México"}, {"TxtDCodigoPostal", "00500"}},
       "El Código Postal del Destinatario no es Válido.", B, 2},
      {27, {{"TxtDDireccion", "Orizaba 10"}, {"txtDPais", "México"}, {"TxtDCodigoPostal", "06600"}, {"txtDEstado", "Narnia"}},
       "El Estado del Destinatario no es Válido.", C, 2},
      {28, {{"TxtDDireccion", "Orizaba 10"}, {"txtDPais", "México"}, {"TxtDCodigoPostal", "06600"}, {"txtDColonia", "Nada"}},
       "La colonia \"Nada\" no es una colonia del código postal 06600 en el catálogo de colonias del SAT: elija en la "
       "lista Colonia de los Datos Destinatario una de las de ese código postal, o déjela vacía.", B, 2},
      {29, {{"TxtDDireccion", "Orizaba 10"}, {"txtDPais", "México"}, {"TxtDCodigoPostal", "06600"}, {"txtDCiudad", "Nada"}},
       "El Campo Localidad del Destinatario no es Válido.", B, 2},
      {30, {{"TxtDDireccion", "Orizaba 10"}, {"txtDPais", "México"}, {"TxtDCodigoPostal", "06600"}, {"txtDDelegacion", "Nada"}},
       "El Campo Municipio del Destinatario no es Válido.", B, 2},
      // The total the goods left (none: 0) typed over, so that the goods rule is the one that speaks.
      {31, {{"@sinMercancias", ""}, {"TDBNTUSD", "1000"}}, "Falta Ingresar Valor ya sea en Cantidad, Unidad o Valor USD", V, -1},
      {31, {{"@sinValorUSD", ""}}, "Falta Ingresar Valor ya sea en Cantidad, Unidad o Valor USD", V, -1},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.regla);
    tipo = "I - Ingreso";
    Valida();
    for (const auto& [control, texto] : caso.cambios) {
      const QString c = QLatin1String(control);
      if (c == "@traslado") tipo = "T - Traslado";
      else if (c == "@curp") forma->txtECurp->setEnabled(true);
      else if (c == "@sinMercancias") forma->cmdEliminaDetCe_Click();
      else if (c == "@sinValorUSD") forma->MSFlexMerc->item(0, 5)->setText("");
      else Escribe(forma->findChild<QWidget*>(c), QString::fromUtf8(texto));
    }
    forma->SSTab1->setCurrentIndex(caso.pestana == 0 ? 1 : 0);
    e.mensajes.mensajes.clear();
    forma->cmdAlmacenar_Click();
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << e.mensajes.Textos().join("|").toStdString();
    EXPECT_EQ(e.mensajes.mensajes[0].texto, QString::fromUtf8(caso.mensaje));
    EXPECT_EQ(e.mensajes.mensajes[0].titulo, caso.titulo);
    EXPECT_EQ(e.mensajes.mensajes[0].icono, caso.regla == 8 ? Icono::Ninguno : Icono::Exclamacion);
    if (caso.pestana >= 0) EXPECT_EQ(forma->SSTab1->currentIndex(), caso.pestana);
    EXPECT_EQ(Filas("TEMP_COMERCIOEXTERIOR"), 0);
  }
  // A transfer sells nothing: it is saved without an INCOTERM, and with a
  // certificate of origin that has its number.
  tipo = "T - Traslado";
  Valida();
  Escribe(forma->cmbMtraslado, QStringLiteral("02-Reubicación de mercancías propias"));
  Escribe(forma->Cmbincoterm, QString());
  Escribe(forma->Txtncer, QStringLiteral("CO-778899"));
  Escribe(forma->CmbCerOr, QStringLiteral("1 - Funge como certificado de origen"));
  forma->cmdAlmacenar_Click();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Información de Comercio Exterior Almacenada."});
  EXPECT_EQ(Columna("INCOTERM"), "");
  EXPECT_EQ(Columna("NUMEROCERTIFICADOORIGEN"), "CO-778899");
}

// The store replaces this capture's rows as a whole, with the keys of its lists.
TEST_F(FormaComercioExterior, GuardarEscribeLaCapturaDelUsuario) {
  GuardaCapturaCE(e.con(), CapturaCE{{{"VERSION", "1.1"}}, {}, {}}, "VENTAS", kClave);
  for (int vez = 0; vez < 2; ++vez) {
    Valida();
    AgregaMercancia("JUG-02", "9503009999-Los demás", "6", "1", "50", "50");
    AgregaMercancia("VAC-03", "0101210100-Reproductores de raza pura", "99-SERVICIO", "1", "0", "10");
    forma->TxtDEIden->setText("LAP-01");
    forma->Txtmermarca->setText("Acme");
    forma->AgregaDesc_Click();
    forma->TDBNTUSD->setValor(Decimal::De("1060"));
    forma->cmdAlmacenar_Click();
    EXPECT_EQ(e.mensajes.Textos(), QStringList{"Información de Comercio Exterior Almacenada."});
    EXPECT_EQ(forma->PartidaCE, 0);
  }
  EXPECT_EQ(Filas("TEMP_COMERCIOEXTERIOR"), 1);
  EXPECT_EQ(Filas("TEMP_CE_MERCANCIA"), 3);
  EXPECT_EQ(Filas("TEMP_CE_DESCESPECIFICAS"), 1);
  EXPECT_EQ(Filas("TEMP_COMERCIOEXTERIOR", "VENTAS"), 1);
  const std::pair<const char*, const char*> columnas[] = {
      {"VERSION", "2.0"}, {"TIPOOPERACION", ""}, {"CLAVEDEPEDIMENTO", "A1"}, {"INCOTERM", "FOB"}, {"SUBDIVISION", ""},
      {"CERTIFICADOORIGEN", "0"}, {"ECODIGOPOSTAL", "64103"}, {"EESTADO", "Nuevo León"}, {"ECOLONIA", "5801"}};
  for (const auto& [c, v] : columnas) EXPECT_EQ(Columna(c), QString::fromUtf8(v)) << c;
  Registros m = e.con().Consulta("SELECT FRACCIONARANCELARIA, UNIDADADUANA, VALORDOLARES FROM TEMP_CE_MERCANCIA "
                                 "WHERE QUIEN = 'ADMIN' ORDER BY PARTIDA");
  QStringList filas;
  while (m.Siguiente())
    filas << m.Texto("FRACCIONARANCELARIA") + "/" + m.Texto("UNIDADADUANA") + "/" + m.DecimalDe("VALORDOLARES").Texto(2);
  EXPECT_EQ(filas, (QStringList{"8471300199/06/1000.00", "9503009999/06/50.00", "0101210100/99/10.00"}));
}

// Grid edits: a change rewrites its row; removing rows cancels a pending change.
TEST_F(FormaComercioExterior, RenglonesDeMercancias) {
  Valida();
  AgregaMercancia("B", "84713001-M", "06-PIEZA", "1", "1", "1");
  AgregaMercancia("C", "84713001-M", "06-PIEZA", "1", "1", "1");
  EXPECT_EQ(forma->PartidaCE, 3);
  forma->MSFlexMerc->setCurrentCell(1, 0);
  forma->cmdModificaDetCe_Click();
  EXPECT_EQ(forma->TxtMerIden->text(), "B");
  forma->TxtMerIden->setText("B2");
  forma->cmdAgregaDetCe_Click();
  EXPECT_EQ(forma->MSFlexMerc->item(1, 0)->text(), "B2");
  EXPECT_EQ(forma->PartidaCE, 3);
  // A change pending while its grid loses rows is dropped: the next Agregar adds.
  forma->MSFlexMerc->setCurrentCell(2, 0);
  forma->cmdModificaDetCe_Click();
  forma->cmdEliminaDetCe_Click();
  EXPECT_EQ(forma->PartidaCE, 2);
  forma->cmdAgregaDetCe_Click();
  EXPECT_EQ(forma->PartidaCE, 3);
  EXPECT_EQ(forma->MSFlexMerc->rowCount(), 3);
  // The required boxes.
  e.mensajes.mensajes.clear();
  forma->TxtMerIden->clear();
  forma->cmdAgregaDetCe_Click();
  forma->TxtMerIden->setText("D");
  forma->Cmbmercfrac->setEditText("");
  forma->cmdAgregaDetCe_Click();
  EXPECT_EQ(e.mensajes.Textos(), (QStringList{"El campo MerIden es requerido", "El campo fracción Arancelaria es Requerido."}));
}

// "Total USD" follows the goods as they are added, changed and removed; a
// second "Modificar" on the row being changed keeps what was typed into it,
// and "Guardar" stores the total of the goods kept.
TEST_F(FormaComercioExterior, TotalUsdSigueALasMercancias) {
  Valida();
  forma->TDBNTUSD->setValor(Decimal());
  AgregaMercancia("JUG-02", "9503009999-Los demás", "06-PIEZA", "1", "50", "50");
  EXPECT_EQ(forma->TDBNTUSD->Valor(), Decimal::De("1050"));
  forma->MSFlexMerc->setCurrentCell(0, 0);
  forma->cmdModificaDetCe_Click();
  ASSERT_EQ(forma->TxtMerIden->text(), "LAP-01");
  forma->TxtMerIden->setText("LAP-01B");
  forma->TDBNmervausd->setValor(Decimal::De("999.80"));
  forma->cmdModificaDetCe_Click();
  EXPECT_EQ(forma->TxtMerIden->text(), "LAP-01B");
  EXPECT_EQ(forma->TDBNmervausd->Valor(), Decimal::De("999.80"));
  forma->cmdAgregaDetCe_Click();
  EXPECT_EQ(forma->MSFlexMerc->item(0, 0)->text(), "LAP-01B");
  EXPECT_EQ(forma->PartidaCE, 2);
  EXPECT_EQ(forma->TDBNTUSD->Valor(), Decimal::De("1049.80"));
  forma->MSFlexMerc->setCurrentCell(1, 0);
  forma->cmdEliminaDetCe_Click();
  EXPECT_EQ(forma->TDBNTUSD->Valor(), Decimal::De("999.80"));
  e.mensajes.mensajes.clear();
  forma->cmdAlmacenar_Click();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Información de Comercio Exterior Almacenada."});
  EXPECT_EQ(Decimal::De(Columna("TOTALUSD")), Decimal::De("999.80"));
}

// A goods row typed into its boxes and added with "Agregar": its value in
// dollars must lie within the SAT's bounds of quantity times unit value (each as
// the document writes it, give or take half its last decimal: 999.74 to 1000.27
// for 2 x 500.00); a value of 1 and a good of customs unit 99 are not held to
// them. A refused row is not added, and "Guardar" refuses the same value written
// into the grid.
TEST_F(FormaComercioExterior, ElValorUsdSigueACantidadPorValorUnitario) {
  const QString fuera = QStringLiteral(
      "El Valor USD de la mercancía LAP-01 (%1) no corresponde a su Cantidad por su Valor Unit (2 × 500.00 = "
      "1000.00): el SAT lo acepta de 999.74 a 1000.27.");
  const struct {
    const char* unidad;
    const char* dolares;
    bool aceptado;
  } casos[] = {{"06-PIEZA", "999", false},    {"06-PIEZA", "999.73", false}, {"06-PIEZA", "999.74", true},
               {"06-PIEZA", "1000", true},    {"06-PIEZA", "1000.27", true}, {"06-PIEZA", "1000.28", false},
               {"06-PIEZA", "1", true},       {"99-SERVICIO", "10", true}};
  const auto teclea = TecleaNumero;
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.unidad) + " " + caso.dolares);
    Valida();
    forma->cmdEliminaDetCe_Click();
    e.mensajes.mensajes.clear();
    QTest::keyClicks(forma->TxtMerIden, "LAP-01");
    forma->Cmbmercfrac->setEditText("84713001-Máquinas");
    forma->Cmbmeruni->setEditText(QString::fromLatin1(caso.unidad));
    teclea(forma->TDBNmercan, "2");
    teclea(forma->TDBNmervalun, "500");
    // The dollars follow the quantity and the unit value as they are typed.
    EXPECT_EQ(forma->TDBNmervausd->Valor(), Decimal::De("1000"));
    teclea(forma->TDBNmervausd, caso.dolares);
    forma->cmdAgregaDetCe->click();
    if (caso.aceptado) {
      EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join("|").toStdString();
      ASSERT_TRUE(forma->MSFlexMerc->item(0, 5));
      EXPECT_EQ(forma->MSFlexMerc->item(0, 5)->text(), QString::fromLatin1(caso.dolares));
      continue;
    }
    const QString mensaje = fuera.arg(Decimal::De(caso.dolares).Texto(2));
    EXPECT_EQ(e.mensajes.Textos(), QStringList{mensaje});
    if (QLatin1String(caso.dolares) == QLatin1String("999")) {
      forma->SSTab2->setCurrentIndex(0);
      forma->show();
      const QString ruta = CarpetaTemporal() + QStringLiteral("/mercancia-rechazada.png");
      forma->grab().save(ruta);
      GuardaArtefacto(ruta, QStringLiteral("mercancia-rechazada.png"));
    }
    EXPECT_FALSE(forma->MSFlexMerc->item(0, 0) && !forma->MSFlexMerc->item(0, 0)->text().isEmpty());
    // Written into the grid past "Agregar", "Guardar" refuses it and stores nothing.
    AgregaMercancia("LAP-01", "84713001-Máquinas", caso.unidad, "2", "500", "1000");
    forma->MSFlexMerc->item(0, 5)->setText(QString::fromLatin1(caso.dolares));
    forma->TDBNTUSD->setValor(Decimal::De(caso.dolares));
    e.mensajes.mensajes.clear();
    forma->cmdAlmacenar_Click();
    EXPECT_EQ(e.mensajes.Textos(), QStringList{mensaje});
    EXPECT_EQ(Filas("TEMP_COMERCIOEXTERIOR"), 0);
  }
}

// Postal-code rules of the recipient and the tax-identification warning: a
// Mexican code fills the address lists; abroad the code is no Mexican one (77001
// is Houston's and one of Quintana Roo's), the state comes from the country's
// states and the rest stays as typed.
TEST_F(FormaComercioExterior, DomicilioPorCodigoPostal) {
  const QStringList previo{"previo"};
  const struct {
    const char* nombre;
    const char* pais;
    const char* cp;
    const char* estado;  // typed before the code
    bool salir;          // the box loses the focus after the code is typed
    QStringList estados, municipios, localidades, colonias;
    const char* elegido;
  } casos[] = {
      // 44100 has no colony in the SAT's c_Colonia.
      {"México al teclear (todas las localidades del estado)", "México", "44100", "", false, {"Jalisco"}, {"Guadalajara"},
       {}, {}, "Jalisco"},
      {"México al salir (la localidad del código)", "México", "44100", "", true, {"Jalisco"}, {"Guadalajara"},
       {"Guadalajara"}, {}, "Jalisco"},
      {"México con las colonias del código", "México", "64103", "", true, {"Nuevo León"}, {"Monterrey"}, {"Monterrey"},
       {"5801 - Ignacio Altamirano", "5802 - Mejía Barrón", "5803 - Periodistas", "5805 - Unión Antorchista"}, "Nuevo León"},
      {"Estados Unidos: los estados del país", "Estados Unidos (los)", "77001", "TX", false, {}, previo, previo, previo,
       "Texas"},
      {"Estados Unidos al salir", "Estados Unidos (los)", "77001", "Texas", true, {}, previo, previo, previo, "Texas"},
      {"país no declarado: lo tecleado", "Países no declarados", "44100", "previo", false, previo, previo, previo, previo,
       "previo"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    forma->Form_Load();
    for (ComboCaptura* c : {forma->txtDEstado, forma->txtDDelegacion, forma->txtDCiudad, forma->txtDColonia}) {
      c->clear();
      c->addItem("previo");
      c->setEditText("previo");
    }
    forma->txtDEstado->setEditText(QString::fromUtf8(caso.estado));
    forma->txtDPais->setEditText(QString::fromUtf8(caso.pais));
    forma->TxtDCodigoPostal->setText(QString::fromLatin1(caso.cp));
    if (caso.salir) forma->TxtDCodigoPostal_LostFocus();
    EXPECT_EQ(forma->txtDEstado->currentText(), QString::fromUtf8(caso.elegido));
    if (caso.estados.isEmpty()) {
      // Every state of the country, none of Mexico's.
      const QStringList estados = Items(forma->txtDEstado);
      EXPECT_EQ(estados.size(), 50);
      EXPECT_TRUE(estados.contains("Texas") && estados.contains("Kansas") && !estados.contains("Quintana Roo"));
    } else {
      EXPECT_EQ(Items(forma->txtDEstado), caso.estados);
    }
    EXPECT_EQ(Items(forma->txtDDelegacion), caso.municipios);
    if (caso.salir || caso.estados.isEmpty() || caso.municipios.isEmpty() || caso.municipios == previo)
      EXPECT_EQ(Items(forma->txtDCiudad), caso.localidades);
    else
      EXPECT_GT(Items(forma->txtDCiudad).size(), 10);  // every locality of Jalisco
    EXPECT_EQ(Items(forma->txtDColonia), caso.colonias);
    // A Mexican code's lookup keeps no colonia of another code and chooses none.
    EXPECT_EQ(forma->txtDColonia->currentText(), caso.colonias == previo ? QStringLiteral("previo") : QString());
  }
  // A Mexican code missing from the catalog changes nothing.
  forma->txtDPais->setEditText(QStringLiteral("México"));
  forma->TxtDCodigoPostal->setText("00500");
  EXPECT_EQ(Items(forma->txtDColonia), previo);
  // XEXX010101000: emptying the recipient's tax number warns.
  e.mensajes.mensajes.clear();
  forma->TxtDNumRegIdTrib->setText("1");
  forma->TxtDNumRegIdTrib->setText("");
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Si el RFC del Receptor es \"XEXX010101000\" entonces es necesario agregar un "
                                             "valor en Num Reg ID Trib del Receptor"});
}

// The issuer tab is prefilled from the document's branch (its place of issue)
// with the entries of the SAT's lists its postal code gives, whatever the case
// and accents of the stored names; a name no entry has leaves its box empty to
// choose from the list rather than a text "Guardar" would refuse. Without a
// branch address the company's is used the same way.
TEST_F(FormaComercioExterior, EmisorPrellenadoConLasEntradasDelCatalogo) {
  e.con().Ejecuta("UPDATE VARSIS SET DIRECCION = 'Calle 5', COLONIA = 'Colonia Inventada', CIUDAD = 'monterrey', "
                  "DELEGACION = 'MONTERREY', ESTADO = 'nuevo león', CP = '64103'");
  e.con().Ejecuta("UPDATE SUCURSALES SET DIRECCION = 'Av. Patria 1', COLONIA = 'periodistas', CIUDAD = 'MONTERREY', "
                  "DELEGACION = 'monterrey', ESTADO = 'NUEVO LEON', CP = '64103' WHERE SUCURSAL = '1'");
  const struct {
    const char* sucursal;
    const char* direccion;
    const char* colonia;
  } casos[] = {{"1", "Av. Patria 1", "5803 - Periodistas"}, {"", "Calle 5", ""}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.sucursal);
    forma->Form_Load();
    forma->PrellenaFormaCE(PrellenaCE(e.con(), "USD - Dólar americano", Decimal::De("20.5"), Decimal::De("1000"),
                                      {{"LAP-01", Decimal::De("2"), Decimal::De("500"), Decimal::De("1000")}},
                                      QString::fromLatin1(caso.sucursal)));
    EXPECT_EQ(forma->txtECodigoPostal->text(), "64103");
    EXPECT_EQ(forma->txtEDireccion->text(), QString::fromUtf8(caso.direccion));
    EXPECT_EQ(forma->txtEColonia->currentText(), QString::fromUtf8(caso.colonia));
    EXPECT_EQ(forma->txtECiudad->currentText(), "Monterrey");
    EXPECT_EQ(forma->txtEDelegacion->currentText(), "Monterrey");
    EXPECT_EQ(forma->txtEEstado->currentText(), "Nuevo León");
  }
  // The branch's prefill is stored as it stands once the rest is captured.
  forma->Form_Load();
  forma->PrellenaFormaCE(PrellenaCE(e.con(), "USD - Dólar americano", Decimal::De("20.5"), Decimal::De("1000"),
                                    {{"LAP-01", Decimal::De("2"), Decimal::De("500"), Decimal::De("1000")}}, "1"));
  const std::pair<QWidget*, const char*> textos[] = {
      {forma->CmbCPedimento, "A1-IMPORTACION O EXPORTACION DEFINITIVA"},
      {forma->CmbCerOr, "0 - No funge como certificado de origen"}, {forma->Cmbincoterm, "FOB-FRANCO A BORDO"},
      {forma->txtEPais, "México"}, {forma->Cmbmercfrac, "8471300199-Las demás"}};
  for (const auto& [w, t] : textos) Escribe(w, t);
  forma->txtECurp->setEnabled(false);
  forma->MSFlexMerc->setItem(0, 1, new QTableWidgetItem("8471300199-Las demás"));
  forma->MSFlexMerc->setItem(0, 3, new QTableWidgetItem("06-PIEZA"));
  e.mensajes.mensajes.clear();
  forma->cmdAlmacenar_Click();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Información de Comercio Exterior Almacenada."});
  EXPECT_EQ(Columna("ECOLONIA"), "5803");  // its c_Colonia key
  EXPECT_EQ(Columna("ECALLE"), "Av. Patria 1");
}

// Pre-fill: dollar values from the lines, at once for an invoice in dollars, for
// one in pesos once the dollar's rate is typed; reload of a stored capture.
TEST_F(FormaComercioExterior, Llenados) {
  const std::vector<LineaPrellenadoCE> lineas = {{"LAP-01", Decimal::De("2"), Decimal::De("500.5"), Decimal::De("1001")},
                                                 {"JUG-02", Decimal::De("1"), Decimal::De("50"), Decimal::De("50")}};
  const struct {
    const char* moneda;
    const char* tipoCambioFactura;
    const char* tipoCambio;
    const char* total;
    const char* unitario;  // first good
    const char* tecleado;  // the dollar's rate typed then ("": none)
    const char* unitarios[2];  // the goods' unit values and dollars after it
    const char* dolares[2];
    const char* totalTecleado;
  } casos[] = {
      {"USD - Dólar americano", "20.5", "20.5", "1051", "500.5", "", {}, {}, ""},
      // 500.5 / 20.5 and 1001 / 20.5; 50 / 20.5.
      {"MXN - Peso Mexicano", "1", "0", "0", "0", "20.5", {"24.414634", "2.439024"}, {"48.83", "2.44"}, "51.27"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.moneda);
    forma->Form_Load();
    forma->PrellenaFormaCE(
        PrellenaCE(e.con(), caso.moneda, Decimal::De(caso.tipoCambioFactura), Decimal::De("1051"), lineas));
    EXPECT_EQ(forma->TDBNcambio->Valor(), Decimal::De(caso.tipoCambio));
    EXPECT_EQ(forma->TDBNTUSD->Valor(), Decimal::De(caso.total));
    EXPECT_EQ(forma->PartidaCE, 2);
    EXPECT_EQ(forma->MSFlexMerc->item(0, 4)->text(), caso.unitario);
    // The rate shows the decimals the element carries, two to six.
    for (const auto& [valor, texto] : {std::pair{"17.251234", "$17.251234"}, std::pair{"20.5", "$20.50"}}) {
      forma->TDBNcambio->setValor(Decimal::De(valor));
      EXPECT_EQ(forma->TDBNcambio->text(), texto);
    }
    forma->TDBNcambio->setValor(Decimal::De(caso.tipoCambio));
    EXPECT_EQ(forma->MSFlexMerc->item(0, 0)->text(), "LAP-01");
    EXPECT_EQ(forma->MSFlexMerc->item(0, 2)->text(), "2");
    // A company RFC of 12 characters: no CURP.
    EXPECT_FALSE(forma->txtECurp->isEnabled());
    EXPECT_FALSE(forma->cmbMtraslado->isEnabled());
    if (!*caso.tecleado) continue;
    TecleaNumero(forma->TDBNcambio, caso.tecleado);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(forma->MSFlexMerc->item(i, 4)->text(), caso.unitarios[i]) << i;
      EXPECT_EQ(forma->MSFlexMerc->item(i, 5)->text(), caso.dolares[i]) << i;
    }
    EXPECT_EQ(forma->TDBNTUSD->Valor(), Decimal::De(caso.totalTecleado));
  }
  CapturaCE ce = CapturaExportacion();
  ce.mercancias.resize(2);
  ce.descripciones.push_back({{"NOIDENTIFICACION", "JUG-02"}, {"MARCA", "Toy"}});
  for (auto& [c, v] : ce.general)
    if (c == QLatin1String("PNUMREGIDTRIB")) v = "REG9";
  GuardaCapturaCE(e.con(), ce, "ADMIN", kClave);
  forma->Form_Load();
  forma->CargaFormaCEDesdeTemp();
  EXPECT_EQ(forma->PartidaCE, 2);
  EXPECT_EQ(forma->DescEspeCE, 3);
  EXPECT_EQ(forma->TDBNTUSD->Valor(), Decimal::De("1050"));
  EXPECT_EQ(forma->txtEColonia->currentText(), "5803 - Periodistas");
  EXPECT_EQ(forma->TxtPNumRegIdTrib->text(), "REG9");
  EXPECT_FALSE(forma->TxtPNumRegIdTrib->isVisible());
}

// A Mexican recipient's colonia is one of its postal code's: typed by its name it
// completes to its item and is stored as its c_Colonia key; one of another
// postal code is refused on leaving the box, naming it, and at "Guardar". A
// recipient abroad keeps its colonia as typed.
TEST_F(FormaComercioExterior, ColoniaDelDestinatarioEsDeSuCodigoPostal) {
  auto sale = [](QWidget* w) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
  };
  const QString rechazo = QStringLiteral(
      "La colonia \"San Ángel\" no es una colonia del código postal 64103 en el catálogo de colonias del SAT: elija en la "
      "lista Colonia de los Datos Destinatario una de las de ese código postal, o déjela vacía.");
  const struct {
    const char* pais;
    const char* tecleado;
    const char* mostrado;   // after leaving the box
    const char* mensaje;    // on leaving and at "Guardar" ("": none)
    const char* guardado;   // DCOLONIA
  } casos[] = {
      {"México", "periodistas", "5803 - Periodistas", "", "5803"},
      {"México", "5802", "5802 - Mejía Barrón", "", "5802"},
      {"México", "San Ángel", "San Ángel", "rechazo", "5802"},  // nothing stored: the earlier capture stays
      {"Estados Unidos (los)", "Uptown", "Uptown", "", "Uptown"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.tecleado);
    Valida();
    for (const auto& [w, t] : {std::pair<QWidget*, const char*>{forma->TxtDNombre, "Almacenes del Norte"},
                               {forma->txtDPais, caso.pais}, {forma->TxtDDireccion, "Padre Mier 200"},
                               {forma->TxtDCodigoPostal, *caso.mensaje || caso.pais[0] == 'M' ? "64103" : "75001"}})
      Escribe(w, QString::fromUtf8(t));
    if (caso.pais[0] != 'M') Escribe(forma->txtDEstado, "Texas");
    Escribe(forma->txtDColonia, QString::fromUtf8(caso.tecleado));
    e.mensajes.mensajes.clear();
    sale(forma->txtDColonia);
    const QStringList esperado = *caso.mensaje ? QStringList{rechazo} : QStringList{};
    EXPECT_EQ(e.mensajes.Textos(), esperado);
    EXPECT_EQ(forma->txtDColonia->currentText(), QString::fromUtf8(caso.mostrado));
    e.mensajes.mensajes.clear();
    forma->cmdAlmacenar_Click();
    EXPECT_EQ(e.mensajes.Textos(), *caso.mensaje ? esperado : QStringList{"Información de Comercio Exterior Almacenada."});
    EXPECT_EQ(Columna("DCOLONIA"), QString::fromUtf8(caso.guardado));
    if (!*caso.mensaje) EXPECT_EQ(forma->SSTab1->currentIndex(), 0);
    else EXPECT_EQ(forma->SSTab1->currentIndex(), 2);
  }
}

// A recipient's postal code retyped after its colonia was chosen: a colonia the
// new code lacks goes, told under the address, and none is chosen in its place;
// one the new code has stays; a code of one colonia takes it and says so. What
// "Guardar" stores is what the box then shows.
TEST_F(FormaComercioExterior, CodigoPostalCambiadoNoEligeColoniaPorNadie) {
  const struct {
    const char* caso;
    const char* cp;
    const char* elegida;  // from the first code's list
    const char* nuevo;    // the code retyped
    const char* mostrada;
    const char* nota;     // under the address ("": hidden)
    const char* guardada;
  } casos[] = {
      {"otra colonia del nuevo código", "20000", "0001 - Zona Centro", "64103", "",
       "La colonia \"0001 - Zona Centro\" no es del código postal 64103: se quitó; elija en la lista una de las de ese "
       "código postal.",
       ""},
      {"el mismo código tecleado de nuevo", "64103", "5803 - Periodistas", "64103", "5803 - Periodistas", "", "5803"},
      {"un código de una sola colonia", "64103", "5803 - Periodistas", "20000", "0001 - Zona Centro",
       "El código postal 20000 tiene una sola colonia en el catálogo del SAT: se llenó con 0001 - Zona Centro.", "0001"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    Valida();
    for (const auto& [w, t] : {std::pair<QWidget*, const char*>{forma->TxtDNombre, "Almacenes del Norte"},
                               {forma->txtDPais, "México"}, {forma->TxtDDireccion, "Padre Mier 200"}})
      Escribe(w, QString::fromUtf8(t));
    forma->TxtDCodigoPostal->clear();
    QTest::keyClicks(forma->TxtDCodigoPostal, QString::fromLatin1(k.cp));
    forma->TxtDCodigoPostal_LostFocus();
    const int i = forma->txtDColonia->findText(QString::fromUtf8(k.elegida));
    ASSERT_GE(i, 0);
    forma->txtDColonia->setCurrentIndex(i);
    emit forma->txtDColonia->activated(i);
    // Retyped key by key, then left with Tab.
    forma->TxtDCodigoPostal->selectAll();
    QTest::keyClicks(forma->TxtDCodigoPostal, QString::fromLatin1(k.nuevo));
    forma->TxtDCodigoPostal_LostFocus();
    EXPECT_EQ(forma->txtDColonia->currentText(), QString::fromUtf8(k.mostrada));
    EXPECT_EQ(forma->lblDColonia->isHidden(), !*k.nota);
    EXPECT_EQ(forma->lblDColonia->text(), QString::fromUtf8(k.nota));
    e.mensajes.mensajes.clear();
    forma->cmdAlmacenar_Click();
    EXPECT_EQ(e.mensajes.Textos(), QStringList{"Información de Comercio Exterior Almacenada."});
    EXPECT_EQ(Columna("DCOLONIA"), QString::fromUtf8(k.guardada));
  }
}

// A colonia of another postal code, then the postal code's box: nothing is refused
// on the way there, and the corrected code keeps the colonia that is its own.
TEST_F(FormaComercioExterior, ColoniaYCodigoPostalSeCorrigenEnCualquierOrden) {
  Valida();
  forma->show();
  forma->SSTab1->setCurrentIndex(2);
  for (const auto& [w, t] : {std::pair<QWidget*, const char*>{forma->TxtDNombre, "Almacenes del Norte"},
                             {forma->txtDPais, "México"}, {forma->TxtDDireccion, "Padre Mier 200"},
                             {forma->TxtDCodigoPostal, "64103"}})
    Escribe(w, QString::fromUtf8(t));
  forma->TxtDCodigoPostal_LostFocus();
  ClicYEscribe(forma->txtDColonia, QStringLiteral("San Angel"));
  e.mensajes.mensajes.clear();
  // A click into the postal code, which is typed anew.
  ClicYEscribe(forma->TxtDCodigoPostal, QString());
  EXPECT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join("|").toStdString();
  SeleccionaTodo(forma->TxtDCodigoPostal);
  QTest::keyClicks(forma->TxtDCodigoPostal, QStringLiteral("01000"));
  forma->TxtDCodigoPostal_LostFocus();
  EXPECT_EQ(forma->txtDColonia->currentText(), QString::fromUtf8("0001 - San Ángel"));
  // Left for any other box, a colonia the code lacks is still refused there.
  ClicYEscribe(forma->txtDColonia, QString());
  SeleccionaTodo(forma->txtDColonia->lineEdit());
  QTest::keyClicks(forma->txtDColonia->lineEdit(), QStringLiteral("Periodistas"));
  if (QWidget* lista = QApplication::activePopupWidget()) lista->hide();
  QTest::mouseClick(forma->TxtDDireccion, Qt::LeftButton);
  EXPECT_EQ(e.mensajes.Textos().size(), 1);
  EXPECT_TRUE(forma->txtDColonia->hasFocus());
}

// A name two colonias of the recipient's postal code share completes to neither:
// leaving the box names both and opens the list of the two.
TEST_F(FormaComercioExterior, ColoniaDeNombreCompartidoOfreceAmbas) {
  for (const char* clave : {"5802", "5803"})
    e.con().Inserta("CAT_COLONIA", {"CLAVECOLONIA", "CLAVECP", "DESCOLONIA"}, {clave, "33593", "El Aguaje"});
  e.con().Inserta("CAT_CODIGOPOSTAL", {"C_CODIGOPOSTAL", "C_ESTADO", "C_MUNICIPIO", "C_LOCALIDAD"}, {"33593", "CHH", "", ""});
  Valida();
  forma->show();
  forma->SSTab1->setCurrentIndex(2);
  forma->txtDPais->setEditText(QStringLiteral("México"));
  forma->TxtDNombre->setText(QStringLiteral("Agrícola del Valle"));
  forma->TxtDDireccion->setText(QStringLiteral("Camino Real 5"));
  forma->TxtDCodigoPostal->setText(QStringLiteral("33593"));
  forma->TxtDCodigoPostal_LostFocus();
  ASSERT_EQ(Items(forma->txtDColonia), (QStringList{"5802 - El Aguaje", "5803 - El Aguaje"}));
  forma->txtDColonia->setEditText(QStringLiteral("el aguaje"));
  e.mensajes.mensajes.clear();
  QFocusEvent f(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(forma->txtDColonia, &f);
  EXPECT_EQ(forma->txtDColonia->currentText(), QStringLiteral("el aguaje"));
  EXPECT_EQ(e.mensajes.Textos(),
            QStringList{"\"el aguaje\" es el nombre de 2 colonias del código postal 33593 en el catálogo de colonias del "
                        "SAT (5802 - El Aguaje, 5803 - El Aguaje): elija en la lista Colonia de los Datos Destinatario la "
                        "que corresponda."});
  QApplication::processEvents();
  QCompleter* completa = forma->txtDColonia->completer();
  EXPECT_TRUE(completa->popup()->isVisible());
  EXPECT_EQ(completa->completionCount(), 2);
  completa->popup()->hide();
  // "Guardar" refuses it the same way, naming both.
  e.mensajes.mensajes.clear();
  forma->cmdAlmacenar_Click();
  EXPECT_TRUE(e.mensajes.Textos().value(0).startsWith("\"el aguaje\" es el nombre de 2 colonias")) << e.mensajes.Textos().join("|").toStdString();
}

// The form's tabs as the user sees them, for review.
TEST_F(FormaComercioExterior, PestanasDeLaForma) {
  Valida();
  forma->show();
  for (int i = 0; i < 3; ++i) {
    forma->SSTab1->setCurrentIndex(i);
    forma->SSTab2->setCurrentIndex(i == 2 ? 1 : 0);
    const QString png = CarpetaTemporal() + QStringLiteral("/comercio-exterior-%1.png").arg(i + 1);
    ASSERT_TRUE(forma->grab().toImage().save(png));
    GuardaArtefacto(png, QStringLiteral("comercio-exterior-%1.png").arg(i + 1));
  }
}

// Tab follows the screen on each pair of tabs shown: the upper tab's boxes top
// to bottom and left to right, then the lower tab's, the ending buttons last.
TEST_F(FormaComercioExterior, TabSigueLaPantalla) {
  Valida();
  forma->show();
  const QStringList mercancias = {"TxtMerIden", "Cmbmercfrac", "Cmbmeruni", "TDBNmercan", "TDBNmervalun",
                                  "TDBNmervausd", "cmdAgregaDetCe", "MSFlexMerc"};
  const struct {
    int arriba, abajo;  // the tabs shown
    QStringList esperados;
  } casos[] = {
      {0, 0, QStringList{"CmbCPedimento", "CmbCerOr", "Txtncer", "Txtnconf", "Cmbincoterm", "TDBNcambio", "TDBNTUSD",
                         "Txtobscom", "txtVersion"} + mercancias},
      {1, 0, QStringList{"txtEPais", "txtECodigoPostal", "txtEDireccion", "TxtENumInt", "TxtENumExt", "txtEColonia",
                         "txtECiudad", "TxtERef", "txtEDelegacion", "txtEEstado"} + mercancias},
      {2, 1, {"TxtDNumRegIdTrib", "TxtDNombre", "txtDPais", "TxtDCodigoPostal", "TxtDDireccion", "TxtDNumInt",
              "TxtDNumExt", "txtDColonia", "txtDCiudad", "TxtDRef", "txtDDelegacion", "txtDEstado",
              "cmdDestinatarioCliente", "TxtDEIden", "Txtmermarca", "Txtmermodelo", "Txtmersubmodelo", "Txtmerserie",
              "AgregaDesc", "MSFlexDet"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arriba);
    forma->SSTab1->setCurrentIndex(c.arriba);
    forma->SSTab2->setCurrentIndex(c.abajo);
    RevisaQueSigueLaPantalla(*forma, RecorridoTab(*forma), c.esperados + QStringList{"cmdAlmacenar", "cmdSalir"},
                             {"cmdAlmacenar", "cmdSalir"});
  }
}

}  // namespace

// A character no database stores, pasted into a box whose key the form looks up
// (a tariff fraction, a customs unit, a country, a postal code) or into a good's
// identification, then the button that takes it: the form stays open with the
// paste, one box names the field, nothing is added or stored.
TEST_F(FormaComercioExterior, CaracterPegadoSeNombraYLaFormaSigue) {
  const struct {
    const char* campo;
    std::function<QWidget*(frmComercioExterior&)> caja;
    std::function<QPushButton*(frmComercioExterior&)> boton;
  } cajas[] = {
      {"Identificación", [](auto& f) { return f.TxtMerIden; }, [](auto& f) { return f.cmdAgregaDetCe; }},
      {"Frac. Aranc.", [](auto& f) { return f.Cmbmercfrac; }, [](auto& f) { return f.cmdAgregaDetCe; }},
      {"Unidad", [](auto& f) { return f.Cmbmeruni; }, [](auto& f) { return f.cmdAgregaDetCe; }},
      {"País", [](auto& f) { return f.txtEPais; }, [](auto& f) { return f.cmdAlmacenar; }},
      {"Código Postal", [](auto& f) { return f.txtECodigoPostal; }, [](auto& f) { return f.cmdAlmacenar; }},
  };
  for (const auto& k : cajas)
    for (const CaracterNoGuardable& c : CaracteresNoGuardables()) {
      SCOPED_TRACE(std::string(k.campo) + " " + c.nombre);
      Valida();
      forma->show();
      QWidget* caja = k.caja(*forma);
      forma->TxtMerIden->setText("LAP-02");
      forma->Cmbmercfrac->setEditText("8471300199-Las demás");
      forma->Cmbmeruni->setEditText("06-PIEZA");
      const int partidas = forma->PartidaCE;
      for (int i = 0; i < forma->SSTab1->count(); ++i)
        if (forma->SSTab1->widget(i)->isAncestorOf(caja)) forma->SSTab1->setCurrentIndex(i);
      const QString pegado = TextoDeControl(*caja).left(3) + QChar(c.codigo);
      ASSERT_NO_FATAL_FAILURE(Pega(caja, pegado));
      ASSERT_EQ(TextoDeControl(*caja), pegado);
      QTest::mouseClick(k.boton(*forma), Qt::LeftButton);
      EXPECT_EQ(e.mensajes.Textos(), QStringList{AvisoDeCaracter(QString::fromUtf8(k.campo), c)});
      EXPECT_TRUE(forma->isVisible());
      EXPECT_EQ(TextoDeControl(*caja), pegado);
      EXPECT_EQ(forma->PartidaCE, partidas);
      EXPECT_EQ(Filas("TEMP_COMERCIOEXTERIOR"), 0);
      e.mensajes.mensajes.clear();
    }
}

// The complement's keys typed in lower case, key by key with Tab out of each box:
// a text that is no key is refused at its box and kept as typed; a key shows as
// the catalog's item ("fob" is "FOB-FRANCO A BORDO ...") and is stored as its key.
TEST_F(FormaComercioExterior, ClavesTecleadasEnMinusculasSonLasDelCatalogo) {
  Valida();
  forma->show();
  forma->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(forma.get()));
  const auto teclea = [](ComboCaptura* combo, const char* texto) {
    combo->setEditText(QString());
    combo->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(combo, QString::fromLatin1(texto));
    QTest::keyClick(combo, Qt::Key_Tab);
  };
  teclea(forma->Cmbincoterm, "fobx");
  EXPECT_EQ(e.mensajes.Textos(), QStringList{TextoNoEsClaveDeLista("fobx", "Clave INCOTERM")});
  EXPECT_EQ(forma->Cmbincoterm->currentText(), "fobx");
  e.mensajes.mensajes.clear();

  const struct {
    ComboCaptura* combo;
    const char* tecleado;
    const char* clave;  // its item is the list's "KEY-..."
  } casos[] = {{forma->Cmbincoterm, "fob", "FOB"}, {forma->CmbCPedimento, "a1", "A1"}};
  for (const auto& c : casos) {
    const int item = c.combo->findText(QString::fromLatin1(c.clave) + u'-', Qt::MatchStartsWith);
    ASSERT_GE(item, 0) << c.clave;
    teclea(c.combo, c.tecleado);
    EXPECT_EQ(c.combo->currentText(), c.combo->itemText(item)) << c.tecleado;
  }
  EXPECT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join("|").toStdString();
  forma->cmdAlmacenar_Click();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Información de Comercio Exterior Almacenada."});
  EXPECT_EQ(Columna("INCOTERM"), "FOB");
  EXPECT_EQ(Columna("CLAVEDEPEDIMENTO"), "A1");
}

// Every box the store writes names its caption in each refusal, never its column
// or its object name: a character no database stores, pasted into it, is refused
// on the box's own button; a line box takes no more than its column holds (a
// 10,000-character paste keeps that many), and a list, which takes its catalog's
// names, is refused on "Guardar" with its caption and the column's length.
TEST_F(FormaComercioExterior, CadaRechazoNombraLaEtiquetaDeSuCaja) {
  QStringList columnas;
  for (const CajaDeColumnaCE& c : CajasDeColumnasCE()) columnas << QString::fromLatin1(c.columna);
  const auto nombraSoloLaEtiqueta = [&](const QString& texto, const QWidget& caja) {
    const QString etiqueta = EtiquetaVisible(caja);
    EXPECT_FALSE(etiqueta.isEmpty()) << caja.objectName().toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("El campo ") + etiqueta + u' ')) << texto.left(500).toStdString();
    for (const QString& columna : columnas)
      EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(columna)))) << texto.toStdString();
    if (etiqueta != caja.objectName().mid(3)) EXPECT_FALSE(texto.contains(caja.objectName().mid(3))) << texto.toStdString();
  };
  const QString largo(10000, u'A');
  int revisadas = 0;
  for (const CajaDeColumnaCE& c : CajasDeColumnasCE()) {
    SCOPED_TRACE(c.caja);
    Valida();
    forma->show();
    QWidget* caja = forma->findChild<QWidget*>(QString::fromLatin1(c.caja));
    ASSERT_NE(caja, nullptr);
    for (int i = 0; i < forma->SSTab1->count(); ++i)
      if (forma->SSTab1->widget(i)->isAncestorOf(caja)) forma->SSTab1->setCurrentIndex(i);
    for (int i = 0; i < forma->SSTab2->count(); ++i)
      if (forma->SSTab2->widget(i)->isAncestorOf(caja)) forma->SSTab2->setCurrentIndex(i);
    // A box the form does not show now (another kind of operation's) is not typed into.
    if (!caja->isEnabled() || !caja->isVisible()) continue;
    ++revisadas;
    // The box gets its text back for the next one's refusals.
    const QString antes = TextoDeControl(*caja);
    const auto restaura = qScopeGuard([&] { Escribe(caja, antes); });
    const QString tabla = QString::fromLatin1(c.tabla);
    QPushButton* boton = tabla == "TEMP_CE_MERCANCIA"         ? forma->cmdAgregaDetCe
                         : tabla == "TEMP_CE_DESCESPECIFICAS" ? forma->AgregaDesc
                                                              : forma->cmdAlmacenar;
    const int limite = LargoDeColumna(e.con(), tabla, QString::fromLatin1(c.columna));
    ASSERT_GT(limite, 0);

    ASSERT_NO_FATAL_FAILURE(Pega(caja, QStringLiteral("AB") + QChar(0x0001) + QStringLiteral("C")));
    e.mensajes.mensajes.clear();
    QTest::mouseClick(boton, Qt::LeftButton);
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << e.mensajes.Textos().join("|").toStdString();
    nombraSoloLaEtiqueta(e.mensajes.Textos().front(), *caja);
    EXPECT_EQ(Filas("TEMP_COMERCIOEXTERIOR"), 0);

    // A colonia is refused, as it is left, as none of its postal code's.
    if (!c.talCual) continue;
    e.mensajes.mensajes.clear();
    ASSERT_NO_FATAL_FAILURE(Pega(caja, largo));
    if (auto* lista = qobject_cast<ComboCaptura*>(caja)) {
      EXPECT_EQ(lista->currentText(), largo);
      QTest::mouseClick(forma->cmdAlmacenar, Qt::LeftButton);
      ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << e.mensajes.Textos().join("|").left(500).toStdString();
      EXPECT_EQ(e.mensajes.Textos().front(), QStringLiteral("El campo %1 admite como máximo %2 caracteres y el valor "
                                                            "capturado tiene 10000.")
                                                 .arg(EtiquetaVisible(*caja))
                                                 .arg(limite));
      nombraSoloLaEtiqueta(e.mensajes.Textos().front(), *caja);
      EXPECT_EQ(Filas("TEMP_COMERCIOEXTERIOR"), 0);
    } else {
      auto* linea = qobject_cast<QLineEdit*>(caja);
      ASSERT_NE(linea, nullptr);
      EXPECT_LE(linea->maxLength(), limite);
      EXPECT_LE(linea->text().size(), limite);
    }
  }
  EXPECT_GT(revisadas, 20);
}
