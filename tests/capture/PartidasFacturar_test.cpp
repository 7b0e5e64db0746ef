#include "capture/partidas/forms/PartidasFacturar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <tuple>
#include <QComboBox>
#include <QFormLayout>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTableWidget>
#include <QVBoxLayout>

#include "PartidasPrueba.h"
#include "common/TecladoPrueba.h"
#include "capture/partidas/forms/CajaNumerica.h"
#include "capture/forms/CajaNumero.h"
#include "common/Pruebas.h"
#include "platform/ui/EntradasPersona.h"
#include "shell/forms/CajasGiratorias.h"
#include "catalogs/forms/CombosCatalogo.h"

namespace {

// An invoice form with the controls the lines, taxes and totals work on.
struct FormaFactura {
  QWidget forma;
  FormaFactura() {
    forma.setObjectName(QStringLiteral("frmFacturar"));
    auto* l = new QVBoxLayout(&forma);
    auto combo = [&](const char* nombre, QStringList items) {
      auto* c = new QComboBox(&forma);
      c->setObjectName(QString::fromLatin1(nombre));
      c->addItems(items);
      l->addWidget(c);
    };
    combo("cmbDocumento", {QStringLiteral("Factura"), kFacturaGlobal, kTraslado});
    combo("txtMoneda", {QStringLiteral("MXN - Peso Mexicano"), QStringLiteral("USD - Dólar americano"),
                        QStringLiteral("JPY - Yen")});
    for (const char* g : {"MSFGfactura", "MSFGImpuestos", "MSFGaddenda"}) {
      auto* t = new QTableWidget(&forma);
      t->setObjectName(QString::fromLatin1(g));
      l->addWidget(t);
    }
    for (const char* b : {"cmdAgregar", "cmdModificar", "cmdEliminar"}) {
      auto* p = new QPushButton(QString::fromLatin1(b), &forma);
      p->setObjectName(QString::fromLatin1(b));
      l->addWidget(p);
    }
    for (const char* c : {"tdbSubtotal", "tdbDescuento", "TDBTotalImpuestosTraslados", "TDBTotalImpuestosRetenidos",
                          "tdbTotal", "tdbImpuesto", "tdbPorcentajeIva", "tdbIeps", "tdbRetencionISR", "tdbRetencionIVA",
                          "tdbOtrasRetenciones"})
      l->addWidget(new CajaNumerica(QString::fromLatin1(c), QStringLiteral("$##,###,###,##0.00"), &forma));
    auto* letra = new QLineEdit(&forma);
    letra->setObjectName(QStringLiteral("txtImporteLetra"));
    l->addWidget(letra);
    auto* chk = new QCheckBox(QStringLiteral("Impuesto por partida?"), &forma);
    chk->setObjectName(QStringLiteral("chkImpuestoPartida"));
    l->addWidget(chk);
  }
  template <typename T>
  T* C(const char* n) { return forma.findChild<T*>(QString::fromLatin1(n)); }
  Decimal Valor(const char* n) { return C<CajaNumerica>(n)->Valor(); }
  QString Celda(const char* grid, int r, int c) {
    auto* i = C<QTableWidget>(grid)->item(r, c);
    return i ? i->text() : QString();
  }
};

int Filas(Conexion& c, const QString& condicion = QStringLiteral("1 = 1")) {
  return c.Escalar(QStringLiteral("SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE ") + condicion).toInt();
}

void AgregaIva16(frmDetFactura* d) {
  EligeTextoCombo(d->txtTipoImpuesto, QStringLiteral("Traslado"));
  d->txtImpuesto->setEditText(QStringLiteral("IVA"));
  d->txtTipoFactor->setEditText(QStringLiteral("Tasa"));
  EligeTextoCombo(d->txtTasaOCuota, QStringLiteral("0.160000"));
  d->cmdAgregaImpuesto->click();
}

TEST(PartidasFacturar, AgregarModificarYEliminarUnaLinea) {
  BasePartidas b;
  FormaFactura f;
  PartidasFacturar p(b.sesion, &f.forma);

  f.C<QPushButton>("cmdAgregar")->click();
  frmDetFactura* d = p.Dialogo();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->txtObjetoImp->currentText().left(2), QStringLiteral("02"));
  d->txtArticulo->setText(QStringLiteral("A1"));
  d->txtDescripcion->setPlainText(QStringLiteral("CAJA"));
  d->tdbCantidad->FijaValor(Decimal(2));
  d->tdbPrecio->FijaValor(Decimal(50));
  d->txtClaveProdServ->setText(QStringLiteral("01010101"));
  d->txtClaveUnidad->setText(QStringLiteral("pieza"));
  AgregaIva16(d);
  EXPECT_EQ(d->partidaDetImpuesto(), 1);
  d->cmdAceptar->click();
  ASSERT_TRUE(b.mensajes.mensajes.empty()) << b.mensajes.Textos().join(QLatin1Char('|')).toStdString();

  // The line is in the grid, its tax in the scratch table and the tax grid, the
  // totals follow; the dialog stays open, cleared.
  EXPECT_EQ(p.Captura().Partida(), 1);
  EXPECT_EQ(f.Celda("MSFGfactura", 0, 1), QStringLiteral("CAJA"));
  EXPECT_EQ(f.Celda("MSFGfactura", 0, 7), QStringLiteral("$100.000000"));
  EXPECT_EQ(f.Celda("MSFGfactura", 0, 12), QStringLiteral("H87"));
  EXPECT_EQ(Filas(*b.con, QStringLiteral("CONTROL = 1 AND IMPORTE = 16")), 1);
  EXPECT_EQ(f.Celda("MSFGImpuestos", 0, 6), QStringLiteral("16.000000"));
  EXPECT_EQ(f.Valor("tdbSubtotal"), Decimal(100));
  EXPECT_EQ(f.Valor("TDBTotalImpuestosTraslados"), Decimal(16));
  EXPECT_EQ(f.Valor("tdbTotal"), Decimal(116));
  EXPECT_EQ(f.C<QLineEdit>("txtImporteLetra")->text(), QStringLiteral("(CIENTO DIECISEIS PESOS 00/100 M.N.)"));
  EXPECT_FALSE(f.C<QCheckBox>("chkImpuestoPartida")->isEnabled());
  EXPECT_TRUE(d->isVisible());
  EXPECT_TRUE(d->txtArticulo->text().isEmpty());
  EXPECT_EQ(d->partidaDetImpuesto(), 0);

  // The currency changes the words; a currency with no decimals rounds the totals.
  f.C<QComboBox>("txtMoneda")->setCurrentIndex(1);
  EXPECT_EQ(f.C<QLineEdit>("txtImporteLetra")->text(), QStringLiteral("CIENTO DIECISEIS 00/100 DOLARES"));
  f.C<QComboBox>("txtMoneda")->setCurrentIndex(0);

  // Change the quantity: the dialog closes, grid, scratch rows and totals follow.
  d->close();
  f.C<QTableWidget>("MSFGfactura")->setCurrentCell(0, 0);
  f.C<QPushButton>("cmdModificar")->click();
  d = p.Dialogo();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->partidaDetImpuesto(), 1);
  EXPECT_EQ(d->partidasel, 0);
  EXPECT_EQ(d->tdbBaseImpuesto->Valor(), Decimal(100));
  d->tdbCantidad->FijaValor(Decimal(3));
  d->CalcularValores();
  d->cmdAceptar->click();
  EXPECT_FALSE(d != nullptr && p.Dialogo() && p.Dialogo()->isVisible());
  EXPECT_EQ(f.Celda("MSFGfactura", 0, 2), QStringLiteral("3"));
  EXPECT_EQ(Filas(*b.con, QStringLiteral("CONTROL = 1 AND PARTIDA = 1 AND IMPORTE = 24")), 1);
  EXPECT_EQ(f.Valor("tdbTotal"), Decimal(174));

  // Delete it: grid, scratch rows and totals are empty.
  f.C<QPushButton>("cmdEliminar")->click();
  EXPECT_EQ(p.Captura().Partida(), 0);
  EXPECT_EQ(f.C<QTableWidget>("MSFGfactura")->rowCount(), 1);
  EXPECT_TRUE(f.Celda("MSFGfactura", 0, 0).isEmpty());
  EXPECT_EQ(Filas(*b.con), 0);
  EXPECT_EQ(p.Captura().FolioTempImpuestos, 0);
  EXPECT_EQ(f.Valor("tdbTotal"), Decimal(0));
  EXPECT_EQ(f.Valor("TDBTotalImpuestosTraslados"), Decimal(0));
  EXPECT_EQ(b.mensajes.Textos(), QStringList{QStringLiteral("No existen partidas en la factura")});
}

TEST(PartidasFacturar, RechazosDelDialogoYRangoDeTasa) {
  BasePartidas b;
  FormaFactura f;
  PartidasFacturar p(b.sesion, &f.forma);
  f.C<QPushButton>("cmdAgregar")->click();
  frmDetFactura* d = p.Dialogo();
  d->txtDescripcion->setPlainText(QStringLiteral("CAJA"));
  d->tdbCantidad->FijaValor(Decimal(1));
  d->tdbPrecio->FijaValor(Decimal(10));
  d->txtClaveProdServ->setText(QStringLiteral("01010101"));
  d->txtClaveUnidad->setText(QStringLiteral("NO ES UNIDAD"));
  d->cmdAceptar->click();
  EXPECT_EQ(b.mensajes.Textos().value(0), QStringLiteral("La Clave Unidad no es válida."));
  EXPECT_EQ(d->txtClaveUnidad->palette().color(QPalette::Base), QColor(255, 255, 128));
  EXPECT_EQ(p.Captura().Partida(), 0);
  d->txtClaveUnidad->setText(QStringLiteral("H87"));
  d->cmdAceptar->click();  // tax object 02 without taxes
  EXPECT_TRUE(b.mensajes.Textos().value(1).startsWith(QStringLiteral("Si el valor de Objeto De Imp es \"02")));

  // A withheld IVA at a range rate: the spinner moves by 0.001 inside the range.
  EligeTextoCombo(d->txtTipoImpuesto, QStringLiteral("Retencion"));
  EXPECT_EQ(d->txtTipoFactor->findText(QStringLiteral("Exento")), -1);
  d->txtImpuesto->setEditText(QStringLiteral("IVA"));
  d->txtTipoFactor->setEditText(QStringLiteral("Tasa"));
  EligeTextoCombo(d->txtTasaOCuota, QStringLiteral("Rango"));
  EXPECT_EQ(d->lblRangoTasaOCuota->text(), QStringLiteral("0.000000 - 0.160000"));
  EXPECT_TRUE(d->tdbRangoTasaOCuota->isEnabled());
  d->tdbBaseImpuesto->FijaValor(Decimal(1000));
  for (int i = 0; i < 3; ++i) d->updRangoTasaOCuota->stepBy(1);
  d->updRangoTasaOCuota->stepBy(-5);
  EXPECT_EQ(Decimal::DeDouble(d->tdbRangoTasaOCuota->value()), Decimal(0));
  d->tdbRangoTasaOCuota->setValue(0.106667);
  EXPECT_EQ(d->tdbImporteImpuesto->Valor(), D("106.667"));
  d->cmdAgregaImpuesto->click();
  ASSERT_EQ(d->partidaDetImpuesto(), 1);
  EXPECT_EQ(d->Impuestos()[0].tasa, D("0.106667"));
  const QString captura = CarpetaTemporal() + QStringLiteral("/frmDetFactura.png");
  d->grab().save(captura);
  GuardaArtefacto(captura, QStringLiteral("frmDetFactura.png"));

  // On a global invoice a withholding is refused and so is customs data.
  f.C<QComboBox>("cmbDocumento")->setCurrentText(kFacturaGlobal);
  d->txtTipoImpuesto->setCurrentText(QStringLiteral("Retencion"));
  d->cmdAgregaImpuesto->click();
  d->cmdAgregarAduana->click();
  EXPECT_EQ(b.mensajes.Textos().mid(2),
            (QStringList{QStringLiteral("El tipo de Impuesto Retención no está permitido para una Factura Global."),
                         QStringLiteral("No está permitido ingresar Información Aduanera para una Factura Global.")}));
}

TEST(PartidasFacturar, ArticuloBuscadoYElegidoConSusImpuestos) {
  BasePartidas b;
  const qint64 id = b.con->Inserta(
      QStringLiteral("ARTICULOS"),
      {"ARTICULO", "DESCRIPCION", "UNIDAD", "PRECIO", "CLAVEPRODSERV", "CLAVEUNIDAD", "OBJETOIMP", "PDESCUENTO"},
      {"CAJA-1", "CAJA DE CARTON", "PZA", QVariant::fromValue(D("12.5")), "Animales vivos de granja", "H87", "02",
       QVariant::fromValue(D("10"))});
  b.con->Inserta(QStringLiteral("ARTICULOS"), {"ARTICULO", "DESCRIPCION"}, {"XCAJA", "OTRA"});
  for (const auto& [partida, tipo, impuesto, tasa] :
       std::vector<std::tuple<int, const char*, const char*, const char*>>{{1, "Traslado", "IVA", "0.16"},
                                                                          {2, "Traslado", "IEPS", "0.08"}})
    b.con->Inserta(QStringLiteral("IMPUESTOS_ARTICULOS"),
                   {"IDARTICULO", "PARTIDA", "ARTICULO", "RETENCIONOTRASLADO", "IMPUESTO", "TIPOFACTOR", "TASAOCUOTA"},
                   {id, partida, "CAJA-1", tipo, impuesto, "Tasa", QVariant::fromValue(D(tasa))});
  FormaFactura f;
  PartidasFacturar p(b.sesion, &f.forma);
  f.C<QPushButton>("cmdAgregar")->click();
  frmDetFactura* d = p.Dialogo();
  d->TxtBusqueda->setText(QStringLiteral("CAJA"));
  EXPECT_EQ(d->DataGridPartidas->rowCount(), 1);  // begins with CAJA
  d->cmbBuscarFiltros->setCurrentText(QStringLiteral("Buscar en Medio"));
  d->TxtBusqueda->setText(QStringLiteral("CAJ"));
  ASSERT_EQ(d->DataGridPartidas->rowCount(), 2);
  d->EligeArticulo(0);
  EXPECT_EQ(d->txtDescripcion->toPlainText(), QStringLiteral("CAJA DE CARTON"));
  EXPECT_EQ(d->txtClaveProdServ->text(), QStringLiteral("10101500"));
  ASSERT_EQ(d->partidaDetImpuesto(), 2);
  EXPECT_EQ(d->MSFGDetImpuestos->item(1, 5)->text(), QStringLiteral("0.080000"));
  d->tdbCantidad->FijaValor(Decimal(4));
  d->CalcularValores();  // 50 less 10 % discount: base 45
  EXPECT_EQ(d->Impuestos()[1].base, D("45"));
  EXPECT_EQ(d->Impuestos()[1].importe, D("3.6"));
  d->cmdAceptar->click();
  ASSERT_EQ(p.Captura().Partida(), 1);
  EXPECT_EQ(p.Captura().oPartidas[0].descripcion, QStringLiteral("CAJA DE CARTON\r - 10 % Desc $5.00"));
  EXPECT_EQ(f.Valor("TDBTotalImpuestosTraslados"), D("10.80"));
  EXPECT_EQ(f.Valor("tdbTotal"), D("55.80"));
}

TEST(PartidasFacturar, DatosAduanalesDeLaLinea) {
  BasePartidas b;
  b.con->Inserta(QStringLiteral("CAT_NUMPEDIMENTOADUANA"), {"C_ADUANA", "PATENTE", "EJERCICIO"}, {"01", "3420", "2023"});
  FormaFactura f;
  PartidasFacturar p(b.sesion, &f.forma);
  f.C<QPushButton>("cmdAgregar")->click();
  frmDetFactura* d = p.Dialogo();
  EligeTextoCombo(d->txtAduana, QStringLiteral("ACAPULCO, ACAPULCO DE JUAREZ, GUERRERO."));
  EXPECT_EQ(d->txtPatente->count(), 1);
  d->txtPatente->setEditText(QStringLiteral("123"));
  d->txtNumPedimento->setText(QStringLiteral("12345678"));
  EXPECT_EQ(d->txtNumPedimento->text(), QStringLiteral("1234567"));
  d->DTPFecha->setDate(QDate(2023, 3, 1));
  d->cmdAgregarAduana->click();
  ASSERT_EQ(d->partidaDetAduana(), 1);
  EXPECT_EQ(d->Aduanas()[0].patente, QStringLiteral("0123"));
  EXPECT_TRUE(d->txtNumPedimento->text().isEmpty());
  d->cmdAgregarAduana->click();  // nothing typed
  EXPECT_EQ(b.mensajes.Textos(), QStringList{QStringLiteral("Ingrese la información faltante.")});
  EXPECT_EQ(d->partidaDetAduana(), 1);
  d->cmdModificarAduana->click();
  d->txtNumPedimento->clear();
  d->cmdAgregarAduana->click();
  EXPECT_EQ(b.mensajes.Textos().value(1), QStringLiteral("Ingrese un Número de Pedimento."));
  EXPECT_EQ(d->VAduana, 2);

  d->txtDescripcion->setPlainText(QStringLiteral("CAJA"));
  d->tdbCantidad->FijaValor(Decimal(1));
  d->tdbPrecio->FijaValor(Decimal(1));
  d->txtClaveProdServ->setText(QStringLiteral("01010101"));
  d->txtClaveUnidad->setText(QStringLiteral("H87"));
  SeleccionaItemPorClaveODescripcion(*d->txtObjetoImp, QStringLiteral("01"));
  d->cmdAceptar->click();
  EXPECT_EQ(b.con->Escalar(QStringLiteral("SELECT NOPEDIMENTOCONCATENADO FROM TEMP_DATOSADUANALES")).toString(),
            QStringLiteral("23  01  0123  1234567"));
  EXPECT_EQ(p.Captura().FolioTempAduanas, 1);
  EXPECT_EQ(p.Captura().FolioTempImpuestos, 0);
}

}  // namespace

// A character no database stores, pasted into a key box of the line dialog (a
// key its catalog is looked up for), then "Aceptar": the dialog stays open with
// the paste, one box names the field, no line is added.
TEST(PartidasFacturar, CaracterPegadoEnUnaClaveSeNombraYElDialogoSigue) {
  BasePartidas b;
  FormaFactura f;
  PartidasFacturar p(b.sesion, &f.forma);
  f.C<QPushButton>("cmdAgregar")->click();
  frmDetFactura* d = p.Dialogo();
  ASSERT_NE(d, nullptr);
  const std::pair<const char*, QLineEdit* frmDetFactura::*> cajas[] = {
      {"ClaveProdServ", &frmDetFactura::txtClaveProdServ}, {"ClaveUnidad", &frmDetFactura::txtClaveUnidad}};
  for (const auto& [campo, caja] : cajas)
    for (const CaracterNoGuardable& c : CaracteresNoGuardables()) {
      SCOPED_TRACE(std::string(campo) + " " + c.nombre);
      d->txtDescripcion->setPlainText(QStringLiteral("CAJA"));
      d->tdbCantidad->FijaValor(Decimal(1));
      d->tdbPrecio->FijaValor(Decimal(10));
      d->txtClaveProdServ->setText(QStringLiteral("01010101"));
      d->txtClaveUnidad->setText(QStringLiteral("H87"));
      b.mensajes.mensajes.clear();
      const QString pegado = (d->*caja)->text() + QChar(c.codigo);
      ASSERT_NO_FATAL_FAILURE(Pega(d->*caja, pegado));
      EXPECT_EQ((d->*caja)->text(), pegado);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
      EXPECT_EQ(b.mensajes.Textos(), QStringList{AvisoDeCaracter(QString::fromLatin1(campo), c)});
      EXPECT_TRUE(d->isVisible());
      EXPECT_EQ((d->*caja)->text(), pegado);
      EXPECT_EQ(p.Captura().Partida(), 0);
    }
}

// Both number boxes read what is typed by one rule, whatever their mask: a comma
// groups three digits of the whole part only; any other text that is no number
// is refused when the box is left, naming it, the text kept and the focus back
// in the box, and the value it held stays.
TEST(CajasNumericas, LaComaSoloAgrupaMilesAlSalirDeLaCaja) {
  QWidget forma;
  auto* rejilla = new QFormLayout(&forma);
  auto* cantidad = new CajaNumerica(QStringLiteral("tdbCantidad"), QStringLiteral("#########.######"), &forma);
  auto* tipoCambio = new CajaNumero(&forma);
  tipoCambio->setFormato(QStringLiteral("$##,###,###,##0.00####"));
  auto* despues = new QLineEdit(&forma);
  rejilla->addRow(QStringLiteral("Cantidad:"), cantidad);
  rejilla->addRow(QStringLiteral("Tipo de Cambio:"), tipoCambio);
  rejilla->addRow(QStringLiteral("Otra:"), despues);
  MensajesGrabados mensajes;
  Mensajes* sumidero = &mensajes;
  EntradasPersona::AvisosEn(forma, sumidero);
  forma.show();
  const struct {
    const char* tecleado;
    const char* valor;  // null: refused, the value before kept
  } casos[] = {
      {"1,234.50", "1234.50"}, {"1.5", "1.5"}, {"$2,000", "2000"}, {"17", "17"},
      {"1,5", nullptr},        {"12,3456", nullptr}, {"1.234,5", nullptr}, {"uno", nullptr},
  };
  const Decimal antes = Decimal::De("3");
  for (QLineEdit* caja : {static_cast<QLineEdit*>(cantidad), static_cast<QLineEdit*>(tipoCambio)}) {
    const QString campo = caja == cantidad ? QStringLiteral("Cantidad") : QStringLiteral("Tipo de Cambio");
    for (const auto& c : casos) {
      SCOPED_TRACE(campo.toStdString() + " " + c.tecleado);
      FijaValorDe(caja, antes);
      mensajes.mensajes.clear();
      ClicYEscribe(caja, QString());
      SeleccionaTodo(caja);
      QTest::keyClicks(caja, QString::fromLatin1(c.tecleado));
      QTest::keyClick(caja, Qt::Key_Tab);
      QApplication::processEvents();
      if (c.valor) {
        EXPECT_EQ(ValorDe(caja), Decimal::De(QString::fromLatin1(c.valor)));
        EXPECT_TRUE(mensajes.Textos().isEmpty()) << mensajes.Textos().join("|").toStdString();
        EXPECT_FALSE(caja->hasFocus());
        continue;
      }
      EXPECT_EQ(ValorDe(caja), antes);
      EXPECT_EQ(caja->text(), QString::fromLatin1(c.tecleado));
      EXPECT_TRUE(caja->hasFocus());
      ASSERT_EQ(mensajes.Textos().size(), 1);
      EXPECT_TRUE(mensajes.Textos().front().startsWith(
          QStringLiteral("El valor \"%1\" del campo %2 no es un número: ").arg(QString::fromLatin1(c.tecleado), campo)))
          << mensajes.Textos().front().toStdString();
    }
    // A box holding a refused text says so at every leave: set, it lets go.
    FijaValorDe(caja, antes);
  }
}

// A rate's spin box reads as the number boxes do, and drops no key: "0,5" and a
// rate out of its range stay in view and are told when the box is left, the
// rate it held kept; "0.3" is the rate.
TEST(CajasNumericas, LaTasaGiratoriaNoSueltaTeclas) {
  QWidget forma;
  auto* rejilla = new QFormLayout(&forma);
  auto* tasa = new CajaDecimalGiratoria(&forma);
  tasa->setDecimals(6);
  tasa->setRange(0, 0.35);
  tasa->setButtonSymbols(QAbstractSpinBox::NoButtons);
  rejilla->addRow(QStringLiteral("Tasa o Cuota:"), tasa);
  rejilla->addRow(QStringLiteral("Otra:"), new QLineEdit(&forma));
  MensajesGrabados mensajes;
  Mensajes* sumidero = &mensajes;
  EntradasPersona::AvisosEn(forma, sumidero);
  forma.show();
  const struct {
    const char* tecleado;
    double valor;
    const char* motivo;  // null: taken
  } casos[] = {
      {"0.3", 0.3, nullptr},
      {"0,5", 0.1, "use el punto para los decimales"},
      {"0.5", 0.1, "el campo admite de 0.000000 a 0.350000"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tecleado);
    tasa->setValue(0.1);
    mensajes.mensajes.clear();
    ClicYEscribe(tasa, QString());
    tasa->selectAll();
    QTest::keyClicks(tasa, QString::fromLatin1(c.tecleado));
    EXPECT_EQ(tasa->text(), QString::fromLatin1(c.tecleado));
    QTest::keyClick(tasa, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(tasa->value(), c.valor);
    if (!c.motivo) {
      EXPECT_TRUE(mensajes.Textos().isEmpty()) << mensajes.Textos().join("|").toStdString();
      EXPECT_EQ(tasa->text(), QStringLiteral("0.300000"));
      continue;
    }
    EXPECT_EQ(tasa->text(), QString::fromLatin1(c.tecleado));
    EXPECT_TRUE(tasa->hasFocus());
    ASSERT_EQ(mensajes.Textos().size(), 1);
    EXPECT_TRUE(mensajes.Textos().front().contains(QString::fromUtf8(c.motivo))) << mensajes.Textos().front().toStdString();
    EXPECT_TRUE(mensajes.Textos().front().contains(QStringLiteral("del campo Tasa o Cuota"))) << mensajes.Textos().front().toStdString();
  }
}

// A box of whole numbers (a percentage, a term in days) reads "1,5" as no
// number, never 15, and a decimal as none of its values; "1,000" groups
// thousands. Each refusal names the box and keeps what it held.
TEST(CajasNumericas, LaCajaEnteraNoLeeLaComaComoMiles) {
  QWidget forma;
  auto* rejilla = new QFormLayout(&forma);
  auto* plazo = new CajaEnteraGiratoria(&forma);
  plazo->setRange(0, 5000);
  rejilla->addRow(QStringLiteral("Plazo:"), plazo);
  rejilla->addRow(QStringLiteral("Otra:"), new QLineEdit(&forma));
  MensajesGrabados mensajes;
  Mensajes* sumidero = &mensajes;
  EntradasPersona::AvisosEn(forma, sumidero);
  forma.show();
  const struct {
    const char* tecleado;
    int valor;
    const char* motivo;  // null: taken
  } casos[] = {
      {"12", 12, nullptr},
      {"1,000", 1000, nullptr},
      {"1,5", 30, "use el punto para los decimales"},
      {"1.5", 30, "el campo lleva números enteros, sin decimales"},
      {"6000", 30, "el campo admite de 0 a 5000"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tecleado);
    plazo->setValue(30);
    mensajes.mensajes.clear();
    ClicYEscribe(plazo, QString());
    plazo->selectAll();
    QTest::keyClicks(plazo, QString::fromLatin1(c.tecleado));
    EXPECT_EQ(plazo->text(), QString::fromLatin1(c.tecleado));
    QTest::keyClick(plazo, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(plazo->value(), c.valor);
    if (!c.motivo) {
      EXPECT_TRUE(mensajes.Textos().isEmpty()) << mensajes.Textos().join("|").toStdString();
      continue;
    }
    EXPECT_EQ(plazo->text(), QString::fromLatin1(c.tecleado));
    ASSERT_EQ(mensajes.Textos().size(), 1);
    EXPECT_TRUE(mensajes.Textos().front().contains(QString::fromUtf8(c.motivo))) << mensajes.Textos().front().toStdString();
    EXPECT_TRUE(mensajes.Textos().front().contains(QStringLiteral("del campo Plazo"))) << mensajes.Textos().front().toStdString();
    plazo->setValue(30);  // set, the box lets go of the refused text
  }
}
