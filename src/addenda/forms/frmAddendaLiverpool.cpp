#include "addenda/forms/frmAddendaLiverpool.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "addenda/MarcoAddenda.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/forms/CajasGiratorias.h"
#include "shell/forms/UtileriasControles.h"

namespace {

template <typename T>
T* Control(QWidget* padre, const char* nombre) {
  auto* w = new T(padre);
  w->setObjectName(QLatin1String(nombre));
  return w;
}

QComboBox* Lista(QWidget* padre, const char* nombre, const QStringList& entradas) {
  auto* c = Control<QComboBox>(padre, nombre);
  c->addItems(entradas);
  c->setCurrentIndex(-1);
  c->setMinimumContentsLength(28);
  return c;
}

QDoubleSpinBox* Numero(QWidget* padre, const char* nombre, double limite) {
  auto* n = Control<CajaDecimalGiratoria>(padre, nombre);
  n->setRange(-limite, limite);
  n->setDecimals(2);
  SeleccionaAlEnfocar(*n);  // typing replaces the "0.00" shown
  return n;
}

// A date box (a QDateEdit, as every date box of the program: Tab leaves it).
QDateTimeEdit* Fecha(QWidget* padre, const char* nombre) {
  auto* d = Control<QDateEdit>(padre, nombre);
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  d->setDateTime(QDateTime::currentDateTime());
  return d;
}

Decimal Valor(const QDoubleSpinBox* n) { return Decimal::De(QString::number(n->value(), 'f', n->decimals())); }

}  // namespace

frmAddendaLiverpool::frmAddendaLiverpool(Sesion& sesion, QWidget* padre)
    : QWidget(padre, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      sesion_(sesion) {
  using namespace AddendaLiverpool;
  setObjectName(QStringLiteral("frmAddendaLiverpool"));
  OrdenTabulador::SigueLaPantalla(*this);
  setWindowTitle(QStringLiteral("Addenda Liverpol"));
  auto* columna = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  cmbfac = Lista(this, "cmbfac", EntradasEstatus());
  TxtOrden = Control<QLineEdit>(this, "TxtOrden");
  DTFecRef = Fecha(this, "DTFecRef");
  CMBTOKEN = Lista(this, "CMBTOKEN", EntradasToken());
  TXTTOKEN = Control<QLineEdit>(this, "TXTTOKEN");
  TxtContraRecibo = Control<QLineEdit>(this, "TxtContraRecibo");
  DTPCRecibo = Fecha(this, "DTPCRecibo");
  Txtglnbuyer = Control<QLineEdit>(this, "Txtglnbuyer");
  Txtglnbuyer->setText(QStringLiteral("7504000107903"));
  TxtCtoCompras = Control<QLineEdit>(this, "TxtCtoCompras");
  TxtglnVendedor = Control<QLineEdit>(this, "TxtglnVendedor");
  Text1 = Control<QLineEdit>(this, "Text1");
  f->addRow(QStringLiteral("Tipo de Documento:"), cmbfac);
  f->addRow(QStringLiteral("Número de Orden de Compra o Pedido:"), TxtOrden);
  f->addRow(QStringLiteral("Fecha de la Orden o Pedido"), DTFecRef);
  f->addRow(QStringLiteral("Tipo:"), CMBTOKEN);
  f->addRow(QStringLiteral("Folio:"), TXTTOKEN);
  f->addRow(QStringLiteral("Folio ContraRecibo"), TxtContraRecibo);
  f->addRow(QStringLiteral("Fecha ContraRecibo"), DTPCRecibo);
  f->addRow(QStringLiteral("GLN Liverpool: 2"), Txtglnbuyer);
  f->addRow(QStringLiteral("Número Contacto Compras:4"), TxtCtoCompras);
  f->addRow(QStringLiteral("GLN Vendedor:3"), TxtglnVendedor);
  auto* clave = new QHBoxLayout;
  clave->addWidget(Text1);
  clave->addWidget(new QLabel(QStringLiteral("1"), this));
  f->addRow(QString(), clave);
  columna->addLayout(f);

  auto* marco = new QGroupBox(QStringLiteral("Cargos y Descuentos Globales"), this);
  auto* g = new QFormLayout(marco);
  Txtcargo = Control<QLineEdit>(marco, "Txtcargo");
  Txtcargo->setText(QStringLiteral("ALLOWANCE_GLOBAL"));
  cmbgenerado = Lista(marco, "cmbgenerado", EntradasGenerado());
  CmbTDes = Lista(marco, "CmbTDes", EntradasTipoDescuento());
  TDBNdesc = Numero(marco, "TDBNdesc", 99999.99);
  g->addRow(QStringLiteral("Indicador de Cargo:"), Txtcargo);
  g->addRow(QStringLiteral("Generado por:"), cmbgenerado);
  g->addRow(QStringLiteral("Tipo de Descuento:"), CmbTDes);
  g->addRow(QStringLiteral("Pordentaje de Descuento:"), TDBNdesc);
  columna->addWidget(marco);

  auto* h = new QFormLayout;
  CmbDescCGlobal = Lista(this, "CmbDescCGlobal", EntradasDescuentoGlobal());
  TDBNdescglobal = Numero(this, "TDBNdescglobal", 99999);
  h->addRow(QStringLiteral("Tipo de Descuento o Cargo Global:"), CmbDescCGlobal);
  h->addRow(QStringLiteral("Importe Descuento Global:"), TDBNdescglobal);
  columna->addLayout(h);

  auto* botones = new QHBoxLayout;
  cmdGuardar = new QPushButton(QStringLiteral("Guardar"), this);
  cmdGuardar->setObjectName(QStringLiteral("cmdGuardar"));
  cmdCancelar = new QPushButton(QStringLiteral("Salir"), this);
  cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
  botones->addStretch(1);
  botones->addWidget(cmdGuardar);
  botones->addWidget(cmdCancelar);
  columna->addLayout(botones);
  columna->setSizeConstraint(QLayout::SetFixedSize);
  connect(cmdGuardar, &QPushButton::clicked, this, &frmAddendaLiverpool::cmdGuardar_Click);
  connect(cmdCancelar, &QPushButton::clicked, this, &frmAddendaLiverpool::CmdCancelar_Click);
}

AddendaLiverpool::Captura frmAddendaLiverpool::Captura() const {
  AddendaLiverpool::Captura c;
  c.cmbfac = cmbfac->currentText();
  c.TxtOrden = TxtOrden->text();
  c.DTFecRef = DTFecRef->date();
  c.CMBTOKEN = CMBTOKEN->currentText();
  c.TXTTOKEN = TXTTOKEN->text();
  c.TxtContraRecibo = TxtContraRecibo->text();
  c.DTPCRecibo = DTPCRecibo->date();
  c.Txtglnbuyer = Txtglnbuyer->text();
  c.TxtCtoCompras = TxtCtoCompras->text();
  c.TxtglnVendedor = TxtglnVendedor->text();
  c.Text1 = Text1->text();
  c.Txtcargo = Txtcargo->text();
  c.cmbgenerado = cmbgenerado->currentText();
  c.CmbTDes = CmbTDes->currentText();
  c.TDBNdesc = Valor(TDBNdesc);
  c.CmbDescCGlobal = CmbDescCGlobal->currentText();
  c.TDBNdescglobal = Valor(TDBNdescglobal);
  return c;
}

void frmAddendaLiverpool::cmdGuardar_Click() {
  const AddendaLiverpool::Captura c = Captura();
  const AddendaLiverpool::Documento d = documento ? documento() : AddendaLiverpool::Documento{};
  if (const QString falta = AddendaLiverpool::Falta(c, d); !falta.isEmpty()) {
    sesion_.mensajes->Muestra(falta, TextosAddenda::kValidando, Icono::Exclamacion);
    return;
  }
  const QStringList lineas = AddendaLiverpool::Lineas(c, d, AddendaLiverpool::RfcsSinParentesis(sesion_));
  qint32 folio = FolioTemp;
  if (folio == 0 && tomaFolio) folio = tomaFolio();
  if (folio == 0 || !AddendaLiverpool::Parquea(sesion_, folio, lineas)) return;
  FolioTemp = folio;
  if (guardado) guardado(folio, c);
  close();
}
