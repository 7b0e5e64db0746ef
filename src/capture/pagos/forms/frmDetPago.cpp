#include "capture/pagos/forms/frmDetPago.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "capture/forms/CajaNumero.h"
#include "capture/forms/ControlesCaptura.h"
#include "capture/pagos/AlmacenPagos.h"
#include "capture/pagos/CapturaPagos.h"
#include "capture/pagos/forms/RejillaModelo.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "platform/db/Conexion.h"
#include "platform/numeros/Formato.h"
#include "platform/sesion/Sesion.h"
#include "catalogs/forms/CajasClaveSat.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/forms/UtileriasControles.h"
#include "shell/forms/frmAyuda.h"
#include "shell/forms/GuardiaCambios.h"
#include "platform/ui/EnCurso.h"

namespace {

const QString kMascaraImporte = QStringLiteral("$###,###,###,###,##0.00");
const QColor kAmarillo(255, 255, 128);

void Fila(QGridLayout* g, int fila, int col, const QString& etiqueta, QWidget* w) {
  if (!etiqueta.isEmpty()) g->addWidget(new QLabel(etiqueta, w->parentWidget()), fila, col);
  g->addWidget(w, fila, col + 1);
}

}  // namespace

frmDetPago::frmDetPago(CapturaPagos& captura, QWidget* padre) : QDialog(padre), detalle(captura), captura_(captura) {
  GuardiaCambios::Protege(*this, captura.sesion().mensajes);
  setObjectName(QStringLiteral("frmDetPago"));
  OrdenTabulador::SigueLaPantalla(*this);
  setWindowTitle(QStringLiteral("Detalle de Documento"));
  setModal(false);
  Sesion& s = captura.sesion();

  auto* datos = new QGroupBox(QStringLiteral("Documento Relacionado"), this);
  lblUUID = Nuevo<QLabel>(datos, "lblUUID");
  txtSerieDR = Nuevo<QLineEdit>(datos, "txtSerieDR");
  tdbFolioDR = Nuevo<CajaNumero>(datos, "tdbFolioDR");
  txtNumParcialidad = Nuevo<QLineEdit>(datos, "txtNumParcialidad");
  txtNumParcialidad->setValidator(new QIntValidator(0, 9999, txtNumParcialidad));
  SeleccionaAlEnfocar(*txtNumParcialidad);
  TDBImpSaldoAnt = Nuevo<CajaNumero>(datos, "TDBImpSaldoAnt");
  TDBImpPagado = Nuevo<CajaNumero>(datos, "TDBImpPagado");
  TDBImpSaldoInsoluto = Nuevo<CajaNumero>(datos, "TDBImpSaldoInsoluto");
  for (CajaNumero* c : {TDBImpSaldoAnt, TDBImpPagado, TDBImpSaldoInsoluto}) c->setFormato(kMascaraImporte);
  txtMonedaDR = Combo(datos, "txtMonedaDR", false);
  TDBTCambioDR = Nuevo<CajaNumero>(datos, "TDBTCambioDR");
  TDBTCambioDR->setFormato(QStringLiteral("###,###,###,##0.000000"));
  txtMetodoPagoDR = Combo(datos, "txtMetodoPagoDR", false);
  TDBEquivalenciaDR = Nuevo<CajaNumero>(datos, "TDBEquivalenciaDR");
  txtObjetoImp = Combo(datos, "txtObjetoImp", false);
  cmdAgregarPartidaDR = Nuevo<QPushButton>(this, "cmdAgregarPartidaDR", QStringLiteral("Aceptar"));
  {
    auto* g = new QGridLayout(datos);
    g->addWidget(new QLabel(QStringLiteral("UUID:"), datos), 0, 0);
    g->addWidget(lblUUID, 0, 1, 1, 3);
    Fila(g, 1, 0, QStringLiteral("Serie:"), txtSerieDR);
    Fila(g, 1, 2, QStringLiteral("Folio:"), tdbFolioDR);
    Fila(g, 2, 0, QStringLiteral("Num Parcialidad:"), txtNumParcialidad);
    Fila(g, 2, 2, QStringLiteral("Importe Saldo Anterior:"), TDBImpSaldoAnt);
    Fila(g, 3, 0, QStringLiteral("Importe Pagado:"), TDBImpPagado);
    Fila(g, 3, 2, QStringLiteral("Importe Saldo Insoluto:"), TDBImpSaldoInsoluto);
    Fila(g, 4, 0, QStringLiteral("Moneda DR:"), txtMonedaDR);
    Fila(g, 4, 2, QStringLiteral("Tipo de Cambio DR:"), TDBTCambioDR);
    Fila(g, 5, 0, QStringLiteral("Método de Pago DR:"), txtMetodoPagoDR);
    Fila(g, 5, 2, QStringLiteral("Equivalencia DR:"), TDBEquivalenciaDR);
    Fila(g, 6, 0, QStringLiteral("Objeto de Imp.:"), txtObjetoImp);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
  }

  auto* impuestos = new QGroupBox(QStringLiteral("Impuestos"), this);
  txtTipoImpuesto = Combo(impuestos, "txtTipoImpuesto", false);
  LlenaSinElegir(*txtTipoImpuesto, {QStringLiteral("Retencion"), QStringLiteral("Traslado")});
  txtImpuesto = Combo(impuestos, "txtImpuesto");
  txtTipoFactor = Combo(impuestos, "txtTipoFactor");
  txtTasaOCuota = Combo(impuestos, "txtTasaOCuota");
  for (auto [combo, nombre] : {std::pair{txtImpuesto, "Impuesto"}, std::pair{txtTipoFactor, "Tipo Factor"}})
    TomaClaveDeLista(*combo, *s.mensajes, QString::fromUtf8(nombre));
  tdbRangoTasaOCuota = Nuevo<CajaNumero>(impuestos, "tdbRangoTasaOCuota");
  tdbRangoTasaOCuota->setFormato(QStringLiteral("###0.000000"));
  lblRangoTasaOCuota = Nuevo<QLabel>(impuestos, "lblRangoTasaOCuota", QStringLiteral("- - -"));
  tdbBaseImpuesto = Nuevo<CajaNumero>(impuestos, "tdbBaseImpuesto");
  tdbImporteImpuesto = Nuevo<CajaNumero>(impuestos, "tdbImporteImpuesto");
  for (CajaNumero* c : {tdbBaseImpuesto, tdbImporteImpuesto}) c->setFormato(QStringLiteral("$###,###,##0.00####"));
  cmdAgregaImpuesto = Nuevo<QPushButton>(impuestos, "cmdAgregaImpuesto", QStringLiteral("Agregar"));
  cmdModificaImpuesto = Nuevo<QPushButton>(impuestos, "cmdModificaImpuesto", QStringLiteral("Modificar"));
  cmdEliminaImpuesto = Nuevo<QPushButton>(impuestos, "cmdEliminaImpuesto", QStringLiteral("Eliminar"));
  modelo_ = new ModeloImpuestosDR(detalle.impuestos, this);
  MSFGDetImpuestos = RejillaModelo(impuestos, "MSFGDetImpuestos", modelo_, 1500);
  {
    auto* g = new QGridLayout(impuestos);
    Fila(g, 0, 0, QStringLiteral("Tipo de Impuesto:"), txtTipoImpuesto);
    Fila(g, 0, 2, QStringLiteral("Impuesto:"), txtImpuesto);
    Fila(g, 1, 0, QStringLiteral("Tipo Factor:"), txtTipoFactor);
    Fila(g, 1, 2, QStringLiteral("Tasa o Cuota:"), txtTasaOCuota);
    g->addWidget(lblRangoTasaOCuota, 2, 0);
    g->addWidget(tdbRangoTasaOCuota, 2, 1);
    Fila(g, 2, 2, QStringLiteral("Base:"), tdbBaseImpuesto);
    Fila(g, 3, 2, QStringLiteral("Importe:"), tdbImporteImpuesto);
    auto* b = new QHBoxLayout;
    b->addWidget(cmdAgregaImpuesto);
    b->addWidget(cmdModificaImpuesto);
    b->addWidget(cmdEliminaImpuesto);
    b->addStretch();
    g->addLayout(b, 4, 0, 1, 4);
    g->addWidget(MSFGDetImpuestos, 5, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
  }
  auto* v = new QVBoxLayout(this);
  v->addWidget(datos);
  v->addWidget(impuestos);
  v->addWidget(cmdAgregarPartidaDR, 0, Qt::AlignRight);
  resize(TwipsAPixeles(13500), TwipsAPixeles(8000));
  // Context help of the fields as they take the focus (and of "Aceptar" under the mouse).
  for (QWidget* w : std::initializer_list<QWidget*>{txtSerieDR, tdbFolioDR, txtNumParcialidad, txtMetodoPagoDR, txtMonedaDR,
                                                   TDBTCambioDR, TDBImpSaldoAnt, TDBImpPagado, TDBImpSaldoInsoluto,
                                                   cmdAgregarPartidaDR})
    w->installEventFilter(this);

  LlenaComboImpuesto(s, *txtImpuesto);
  LlenaComboMoneda(s, *txtMonedaDR);
  LlenaComboMetodoPago(s, *txtMetodoPagoDR);
  LlenaComboObjetoImp(s, *txtObjetoImp);
  ReiniciaTasa();

  connect(TDBImpSaldoAnt, &CajaNumero::valorCambiado, this, [this] {
    if (llenando_) return;
    detalle.CambiaSaldoAnterior(TDBImpSaldoAnt->Valor());
    const QSignalBlocker b(TDBImpSaldoInsoluto);
    TDBImpSaldoInsoluto->setValor(detalle.documento.impSaldoInsoluto);
  });
  connect(TDBImpPagado, &CajaNumero::valorCambiado, this, [this] {
    if (llenando_) return;
    const Decimal base = detalle.CambiaImportePagado(TDBImpPagado->Valor());
    {
      const QSignalBlocker b(TDBImpSaldoInsoluto);
      TDBImpSaldoInsoluto->setValor(detalle.documento.impSaldoInsoluto);
    }
    tdbBaseImpuesto->setValor(base);
    MuestraImpuestos();
  });
  connect(TDBImpSaldoInsoluto, &CajaNumero::valorCambiado, this,
          [this] { detalle.documento.impSaldoInsoluto = TDBImpSaldoInsoluto->Valor(); });
  connect(txtTipoImpuesto, &ComboCaptura::clic, this, [this] { CascadaFactor(); });
  for (auto senal : {&ComboCaptura::clic, &ComboCaptura::cambio}) {
    connect(txtImpuesto, senal, this, [this] { CascadaTasaPorImpuesto(); });
    connect(txtTipoFactor, senal, this, [this] { CascadaTasaPorFactor(); });
    connect(txtTasaOCuota, senal, this, [this] { EligeTasa(); });
  }
  connect(tdbBaseImpuesto, &CajaNumero::valorCambiado, this, [this] { CalcularImpuesto(); });
  connect(tdbRangoTasaOCuota, &CajaNumero::valorCambiado, this, [this] {
    const Decimal v = tdbRangoTasaOCuota->Valor();
    const Decimal maximo = tdbRangoTasaOCuota->property("maximo").value<Decimal>();
    if (v > maximo || v < Decimal(0)) {
      tdbRangoTasaOCuota->setValor(v > maximo ? maximo : Decimal(0));
      return;
    }
    CalcularImpuesto();
  });
  connect(cmdAgregaImpuesto, &QPushButton::clicked, this, &frmDetPago::cmdAgregaImpuesto_Click);
  connect(cmdModificaImpuesto, &QPushButton::clicked, this, &frmDetPago::cmdModificaImpuesto_Click);
  connect(cmdEliminaImpuesto, &QPushButton::clicked, this, &frmDetPago::cmdEliminaImpuesto_Click);
  connect(cmdAgregarPartidaDR, &QPushButton::clicked, this, &frmDetPago::cmdAgregarPartidaDR_Click);
}

bool frmDetPago::eventFilter(QObject* o, QEvent* e) {
  const bool boton = o == cmdAgregarPartidaDR;
  if ((boton && e->type() == QEvent::Enter) || (!boton && e->type() == QEvent::FocusIn)) {
    Sesion& s = captura_.sesion();
    // The folio box shares the help text of the folio.
    const QString nombre = o == tdbFolioDR ? QStringLiteral("txtFolioDR") : o->objectName();
    if (s.ayuda) s.ayuda->MuestraAyudaControl(QStringLiteral("FRMDETPAGO_") + nombre.toUpper());
  }
  return QDialog::eventFilter(o, e);
}

bool frmDetPago::Abre(int fila) {
  if (!detalle.Abre(fila)) return false;
  fila_ = fila;
  const DocumentoPago& d = detalle.documento;
  {
    const EnCurso llenando(&llenando_);
    txtSerieDR->setText(d.serieF);
    tdbFolioDR->setValor(Decimal(static_cast<long long>(d.folioF)));
    lblUUID->setText(d.idDocumento);
    txtMetodoPagoDR->setCurrentIndex(-1);
    SeleccionaItemPorClaveODescripcion(*txtMetodoPagoDR, d.metodoPagoDR);
    // An empty or unknown currency selects nothing: the store then refuses it.
    txtMonedaDR->setCurrentIndex(-1);
    if (!d.monedaDR.isEmpty()) SeleccionaItemPorClaveODescripcion(*txtMonedaDR, d.monedaDR);
    TDBTCambioDR->setValor(d.tipoCambioDR);
    txtNumParcialidad->setText(QString::number(d.numParcialidad));
    TDBImpSaldoAnt->setValor(d.impSaldoAnt);
    TDBImpPagado->setValor(d.impPagado);
    TDBImpSaldoInsoluto->setValor(d.impSaldoInsoluto);
    TDBEquivalenciaDR->setValor(d.equivalenciaDR);
    txtObjetoImp->setCurrentIndex(-1);
    SeleccionaItemPorClaveODescripcion(*txtObjetoImp, d.objetoImpDR);
    const bool externo = d.estaEnElSistema == 0;
    txtSerieDR->setEnabled(externo);
    tdbFolioDR->setEnabled(externo);
  }
  MuestraImpuestos();
  return true;
}

void frmDetPago::EnfocaColumna(int columna) {
  // The boxes of the related-document grid's columns (0, the folio fiscal, and
  // 10, whether the document is this system's, have none to type into).
  const std::pair<int, QWidget*> cajas[] = {
      {1, txtSerieDR},          {2, tdbFolioDR},          {3, txtNumParcialidad}, {4, TDBImpSaldoAnt},
      {5, TDBImpPagado},        {6, TDBImpSaldoInsoluto}, {7, txtMonedaDR},       {8, TDBTCambioDR},
      {9, txtMetodoPagoDR},     {11, TDBEquivalenciaDR},  {12, txtObjetoImp}};
  QWidget* caja = nullptr;
  for (const auto& [c, w] : cajas)
    if (c == columna && w->isEnabled()) caja = w;
  if (!caja) {
    for (const auto& [c, w] : cajas)
      if (w->isEnabled()) {
        caja = w;
        break;
      }
  }
  if (!caja) return;
  auto* texto = qobject_cast<QLineEdit*>(caja);
  if (auto* lista = qobject_cast<QComboBox*>(caja)) texto = lista->lineEdit();
  if (texto) texto->selectAll();
  caja->setFocus(Qt::OtherFocusReason);
}

bool frmDetPago::Suelta() {
  auto* guardia = findChild<GuardiaCambios*>(QString(), Qt::FindDirectChildrenOnly);
  if (guardia && !guardia->ConfirmaSalida()) return false;
  close();
  return true;
}

void frmDetPago::MuestraImpuestos() {
  modelo_->Refresca();
  AjustaColumnas(MSFGDetImpuestos);
}

void frmDetPago::TomaCampos() {
  DocumentoPago& d = detalle.documento;
  d.serieF = txtSerieDR->text().trimmed();
  d.folioF = tdbFolioDR->Valor().ParteEntera();
  d.numParcialidad = txtNumParcialidad->text().trimmed().toInt();
  d.impSaldoAnt = TDBImpSaldoAnt->Valor();
  d.impPagado = TDBImpPagado->Valor();
  d.impSaldoInsoluto = TDBImpSaldoInsoluto->Valor();
  d.monedaDR = txtMonedaDR->currentIndex() < 0 ? QString() : ObtenerClaveCombo(*txtMonedaDR);
  d.tipoCambioDR = TDBTCambioDR->Valor();
  d.metodoPagoDR = txtMetodoPagoDR->currentIndex() < 0 ? QString() : ObtenerClaveCombo(*txtMetodoPagoDR);
  d.equivalenciaDR = TDBEquivalenciaDR->Valor();
  d.objetoImpDR = txtObjetoImp->currentIndex() < 0 ? QString() : ObtenerClaveCombo(*txtObjetoImp);
}

void frmDetPago::Marca(const Rechazo& r) {
  if (r.control.isEmpty()) return;
  QWidget* w = findChild<QWidget*>(r.control);
  if (!w) return;
  if (r.colorea) ColoreaControl(*w, kAmarillo);
  w->setFocus();
}

void frmDetPago::cmdAgregarPartidaDR_Click() {
  if (!detalle.Abierto()) {
    close();
    return;
  }
  TomaCampos();
  if (const auto r = detalle.Acepta(txtObjetoImp->currentText())) {
    Marca(*r);
    return;
  }
  ColoreaControl(*txtNumParcialidad, palette().color(QPalette::Base));
  if (alGuardar) alGuardar();
  close();
}

void frmDetPago::CalcularImpuesto() {
  const QSignalBlocker b(tdbImporteImpuesto);
  tdbImporteImpuesto->setValor(
      ::CalcularImpuesto(txtTasaOCuota->currentText(), tdbRangoTasaOCuota->Valor(), tdbBaseImpuesto->Valor()));
}

void frmDetPago::cmdAgregaImpuesto_Click() {
  EntradaImpuesto e;
  e.tipo = txtTipoImpuesto->currentText();
  e.impuesto = txtImpuesto->currentText();
  e.tipoFactor = txtTipoFactor->currentText();
  e.tasa = txtTasaOCuota->currentText();
  e.rango = tdbRangoTasaOCuota->Valor();
  e.base = tdbBaseImpuesto->Valor();
  e.importe = tdbImporteImpuesto->Valor();
  detalle.documento.impPagado = TDBImpPagado->Valor();
  for (QWidget* w : std::initializer_list<QWidget*>{txtTipoImpuesto, txtImpuesto, txtTipoFactor, txtTasaOCuota})
    ColoreaControl(*w, Qt::white);
  if (const auto r = detalle.AgregaImpuesto(e)) {
    Marca(*r);
    return;
  }
  tdbBaseImpuesto->setValor(Decimal(0));
  MuestraImpuestos();
  txtImpuesto->setEditText(QString());
  txtTipoFactor->setEditText(QString());
  txtTasaOCuota->setEditText(QString());
  tdbImporteImpuesto->setValor(Decimal(0));
}

void frmDetPago::cmdModificaImpuesto_Click() {
  const auto e = detalle.ModificaImpuesto(FilaElegida(MSFGDetImpuestos));
  if (!e) return;
  const int i = txtTipoImpuesto->findText(e->tipo);
  if (i >= 0) {
    txtTipoImpuesto->setCurrentIndex(i);
    CascadaFactor();
  }
  tdbBaseImpuesto->setValor(e->base);
  txtImpuesto->setEditText(e->impuesto);
  txtTipoFactor->setEditText(e->tipoFactor);
  const int t = txtTasaOCuota->findText(e->tasa);
  if (t >= 0) {
    txtTasaOCuota->setCurrentIndex(t);
  } else if (txtTasaOCuota->findText(QStringLiteral("Rango")) >= 0) {
    txtTasaOCuota->setCurrentIndex(txtTasaOCuota->findText(QStringLiteral("Rango")));
    tdbRangoTasaOCuota->setValor(Decimal::De(e->tasa));
  } else {
    txtTasaOCuota->setEditText(e->tasa);
  }
  EligeTasa();
  tdbImporteImpuesto->setValor(e->importe);
  detalle.VImpuestos = 2;
}

void frmDetPago::cmdEliminaImpuesto_Click() {
  detalle.EliminaImpuesto(FilaElegida(MSFGDetImpuestos));
  MuestraImpuestos();
  txtImpuesto->setEditText(QString());
  txtTipoFactor->setEditText(QString());
  txtTasaOCuota->setEditText(QString());
  tdbImporteImpuesto->setValor(Decimal(0));
}

// ---- Catalog cascade ----

void frmDetPago::CascadaFactor() {
  {
    const QSignalBlocker b(txtTipoFactor);
    txtTipoFactor->clear();
    txtTipoFactor->setEditText(QString());
    txtTipoFactor->Sincroniza();
  }
  txtImpuesto->setEditText(QString());
  try {
    const QStringList factores =
        captura_.Almacen().TiposFactor(txtTipoImpuesto->currentText() == QLatin1String("Retencion"));
    const QSignalBlocker b(txtTipoFactor);
    txtTipoFactor->addItems(factores);
    txtTipoFactor->setCurrentIndex(-1);
    txtTipoFactor->setEditText(QString());
    txtTipoFactor->Sincroniza();
  } catch (const ErrorBD& e) {
    captura_.ReportaError(e);
  }
}

void frmDetPago::ReiniciaTasa() {
  {
    const QSignalBlocker b(txtTasaOCuota);
    txtTasaOCuota->clear();
    txtTasaOCuota->setEditText(QString());
    txtTasaOCuota->Sincroniza();
  }
  {
    const QSignalBlocker b(tdbImporteImpuesto);
    tdbImporteImpuesto->setValor(Decimal(0));
  }
  {
    const QSignalBlocker b(tdbRangoTasaOCuota);
    tdbRangoTasaOCuota->setValor(Decimal(0));
  }
  tdbRangoTasaOCuota->setProperty("maximo", QVariant::fromValue(Decimal(0)));
  lblRangoTasaOCuota->setText(QStringLiteral("- - -"));
  tdbRangoTasaOCuota->setEnabled(false);
  lblRangoTasaOCuota->setEnabled(false);
}

void frmDetPago::LlenaTasas(const std::vector<TasaCatalogoPago>& tasas) {
  const QSignalBlocker b(txtTasaOCuota);
  for (const TasaCatalogoPago& t : tasas) {
    if (t.rango) {
      tdbRangoTasaOCuota->setProperty("maximo", QVariant::fromValue(t.maximo));
      txtTasaOCuota->addItem(QStringLiteral("Rango"));
    } else {
      txtTasaOCuota->addItem(FormatoMascara(t.maximo, QStringLiteral("###0.000000")));
    }
  }
  txtTasaOCuota->setCurrentIndex(-1);
  txtTasaOCuota->setEditText(QString());
  txtTasaOCuota->Sincroniza();
}

void frmDetPago::CascadaTasaPorImpuesto() {
  ReiniciaTasa();
  try {
    LlenaTasas(captura_.Almacen().Tasas(txtImpuesto->currentText(), txtTipoFactor->currentText(), false,
                                        txtTipoImpuesto->currentText()));
  } catch (const ErrorBD& e) {
    captura_.ReportaError(e);
  }
}

void frmDetPago::CascadaTasaPorFactor() {
  ReiniciaTasa();
  try {
    LlenaTasas(captura_.Almacen().Tasas(txtImpuesto->currentText(), txtTipoFactor->currentText(), true,
                                        txtTipoImpuesto->currentText()));
  } catch (const ErrorBD& e) {
    captura_.ReportaError(e);
  }
  const bool exento = txtTipoFactor->currentText() == QLatin1String("Exento");
  txtTasaOCuota->setEnabled(!exento);
  tdbImporteImpuesto->setEnabled(!exento);
}

void frmDetPago::EligeTasa() {
  const bool rango = txtTasaOCuota->currentText() == QLatin1String("Rango");
  if (rango)
    lblRangoTasaOCuota->setText(QStringLiteral("0.000000 - ") +
                                FormatoMascara(tdbRangoTasaOCuota->property("maximo").value<Decimal>(),
                                               QStringLiteral("###0.000000")));
  tdbRangoTasaOCuota->setEnabled(rango);
  lblRangoTasaOCuota->setEnabled(rango);
  CalcularImpuesto();
}
