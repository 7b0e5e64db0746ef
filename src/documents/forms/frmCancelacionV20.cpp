#include "documents/forms/frmCancelacionV20.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "catalogs/AlmacenMaestros.h"
#include "company/Permisos.h"
#include "documents/AlmacenDocumentos.h"
#include "documents/BusquedaDocumentos.h"
#include "documents/TiposDocumento.h"
#include "documents/forms/frmDocumentos.h"
#include "pac/ConsultaEstatusSAT.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/TeclaCliente.h"

namespace {

// The kinds of the type box: item, header table, title and the branches' series column.
struct TipoCancelacion {
  const char* item;
  const char* tabla;
  const char* titulo;
  const char* columnaSerie;
};
const TipoCancelacion kTipos[] = {
    {"Factura", "FACTURAS", "FACTURAS", "SERIEFACTURA"},
    {"Nota de Crédito", "NOTASCRED", "NOTAS  DE  CRÉDITO", "SERIENOTACREDITO"},
    {"Nota de Descuento", "NOTASDESC", "NOTAS  DE  DESCUENTO", "SERIENOTADESCUENTO"},
    {"Recibo de Pago", "PAGOS", "RECEPCIÓN  DE  PAGOS", "SERIEPAGO"},
    {"Retención", "RETENCIONES", "RETENCIONES", "SERIERET"},
    {"Traslado", "TRASLADOS", "TRASLADOS", "SERIETRASLADO"},
};

// Discount notes are not among the browser's kinds; they are read as credit notes are.
const TipoDocumento kNotasDescuento{QStringLiteral("Nota de Descuento"), QStringLiteral("NOTASDESC"),
                                    QStringLiteral("DETNDESC"), QStringLiteral("NOTAS  DE  DESCUENTO"), true,
                                    QStringLiteral("NotasDesc"), QStringLiteral("NOMBRE"), QStringLiteral("RFC")};

const TipoCancelacion* TipoDeItem(const QString& item) {
  for (const TipoCancelacion& t : kTipos)
    if (item == QString::fromUtf8(t.item)) return &t;
  return nullptr;
}

// The grid: heading, width (twips) and the browser's cell shown (-1: "Cancelar").
struct ColumnaGrid {
  const char* titulo;
  int ancho;
  int celda;
};
const ColumnaGrid kColumnas[] = {
    {"Acción", 800, -1},          {"Serie", 800, kColSerie},        {"Folio", 800, kColFolio},
    {"Fecha", 1500, kColFecha},   {"Nombre", 5000, kColNombre},     {"Status", 3000, kColStatus},
    {"Sucursal", 0, kColSucursal}, {"Total", 0, kColTotal},          {"UUID", 0, kColUUID},
    {"RFCReceptor", 0, kColRFCReceptor},
};
constexpr int kNumColumnas = int(std::size(kColumnas));

const QColor kAmarillo(255, 255, 128);

}  // namespace

frmCancelacionV20::frmCancelacionV20(Sesion& sesion, QWidget* padre) : QWidget(padre), sesion_(sesion) {
  setObjectName(QStringLiteral("frmCancelacionV20"));
  setWindowTitle(QString::fromUtf8("Cancelación de Documentos V20"));
  auto combo = [this](const char* nombre, bool editable, const QString& ayuda) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(nombre));
    c->setEditable(editable);
    c->setToolTip(ayuda);
    if (editable) {
      c->setInsertPolicy(QComboBox::NoInsert);
      c->setCompleter(nullptr);
    }
    return c;
  };
  cmbDocumento = combo("cmbDocumento", false,
                       QStringLiteral("Seleccione el Tipo de Documento Factura, Nota de Crédito, etc."));
  for (const TipoCancelacion& t : kTipos) cmbDocumento->addItem(QString::fromUtf8(t.item));
  cmbDocumento->setCurrentIndex(-1);
  txtNombreCliente = combo("txtNombreCliente", true, QStringLiteral("Escriba y Busque a su Cliente por su Nombre"));
  txtRFC = combo("txtRFC", true, QStringLiteral("Escriba y Busque a su Cliente por su RFC"));
  txtSerie = combo("txtSerie", true, QString());
  TDBFolio = new QSpinBox(this);
  TDBFolio->setObjectName(QStringLiteral("TDBFolio"));
  TDBFolio->setRange(0, 999999999);
  TDBFolio->setButtonSymbols(QAbstractSpinBox::NoButtons);
  CHKFECHA = new QCheckBox(QStringLiteral("FECHA"), this);
  CHKFECHA->setObjectName(QStringLiteral("CHKFECHA"));
  dtpfecha = new QDateEdit(this);
  dtpfecha->setObjectName(QStringLiteral("dtpfecha"));
  dtpfechafin = new QDateEdit(this);
  dtpfechafin->setObjectName(QStringLiteral("dtpfechafin"));
  for (QDateEdit* d : {dtpfecha, dtpfechafin}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  }
  cmdbuscar = new QPushButton(QStringLiteral("Buscar"), this);
  cmdbuscar->setObjectName(QStringLiteral("cmdbuscar"));
  cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
  cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
  lblTitulo = new QLabel(this);
  lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
  lblTitulo->setAlignment(Qt::AlignCenter);
  lblTitulo->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold, true));
  lblTitulo->setStyleSheet(QStringLiteral("color: rgb(0, 64, 0);"));
  GridDocumentos = new QTableWidget(0, kNumColumnas, this);
  GridDocumentos->setObjectName(QStringLiteral("GridDocumentos"));
  GridDocumentos->setToolTip(QStringLiteral("Para Cancelar un Documento, Debe dar \" Doble Click\" sobre el Registro a "
                                            "Cancelar."));
  GridDocumentos->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridDocumentos->setSelectionMode(QAbstractItemView::SingleSelection);
  GridDocumentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridDocumentos->verticalHeader()->hide();
  for (int i = 0; i < kNumColumnas; ++i) {
    GridDocumentos->setHorizontalHeaderItem(i, new QTableWidgetItem(QString::fromUtf8(kColumnas[i].titulo)));
    GridDocumentos->setColumnWidth(i, TwipsAPixeles(kColumnas[i].ancho));
    GridDocumentos->setColumnHidden(i, kColumnas[i].ancho == 0);
  }
  GridDocumentos->horizontalHeader()->setStretchLastSection(false);

  auto* busqueda = new QGroupBox(QStringLiteral("Búsqueda de Documentos por:"), this);
  busqueda->setObjectName(QStringLiteral("LblBusquedaPor"));
  auto* b = new QGridLayout(busqueda);
  b->addWidget(new QLabel(QStringLiteral("Tipo de Documento"), busqueda), 0, 0);
  b->addWidget(cmbDocumento, 0, 1);
  b->addWidget(new QLabel(QString::fromUtf8("Nombre/Razón Social:"), busqueda), 1, 0);
  b->addWidget(txtNombreCliente, 1, 1);
  b->addWidget(new QLabel(QStringLiteral("RFC:"), busqueda), 2, 0);
  b->addWidget(txtRFC, 2, 1);
  b->addWidget(new QLabel(QStringLiteral("Serie:"), busqueda), 0, 2);
  b->addWidget(txtSerie, 0, 3);
  b->addWidget(new QLabel(QStringLiteral("Folio:"), busqueda), 1, 2);
  b->addWidget(TDBFolio, 1, 3);
  b->addWidget(new QLabel(QStringLiteral("Considerar fecha?:"), busqueda), 0, 4);
  b->addWidget(CHKFECHA, 0, 5);
  b->addWidget(new QLabel(QStringLiteral("Desde:"), busqueda), 1, 4);
  b->addWidget(dtpfecha, 1, 5);
  b->addWidget(new QLabel(QStringLiteral("Hasta:"), busqueda), 2, 4);
  b->addWidget(dtpfechafin, 2, 5);
  b->addWidget(cmdbuscar, 0, 6);
  b->addWidget(cmdSalir, 2, 6);
  b->setColumnStretch(1, 1);
  auto* nota = new QLabel(QStringLiteral("<b>Importante:</b> Para Cancelar, debe dar \"Doble Click\" sobre el Registro."),
                          this);
  nota->setObjectName(QStringLiteral("lblNota"));
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(busqueda);
  todo->addWidget(lblTitulo);
  todo->addWidget(nota);
  todo->addWidget(GridDocumentos, 1);
  resize(TwipsAPixeles(13000), TwipsAPixeles(7305));

  connect(cmbDocumento, &QComboBox::activated, this, &frmCancelacionV20::cmbDocumento_Click);
  connect(cmdbuscar, &QPushButton::clicked, this, &frmCancelacionV20::cmdbuscar_Click);
  connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
  connect(GridDocumentos, &QTableWidget::cellDoubleClicked, this, [this](int f, int) { GridDocumentos_DblClick(f); });
  for (auto [caja, rfc] : {std::pair{txtNombreCliente, false}, std::pair{txtRFC, true}}) {
    connect(caja, &QComboBox::activated, this, [this, caja, rfc] {
      if (!caja->currentText().trimmed().isEmpty()) LlenaCampos(caja, rfc);
    });
    connect(caja->lineEdit(), &QLineEdit::textEdited, this, [this, caja, rfc] {
      if (rfc) {
        BorrarAutoCompletar_txtRFC(caja);
        AutoCompletar_txtRFC(caja);
      } else {
        BorrarAutoCompletar_txtNombreCliente(caja);
        AutoCompletar_txtNombreCliente(caja);
      }
    });
    caja->lineEdit()->installEventFilter(this);
  }

  servicios.buscar = [this] { cmdbuscar_Click(); };
  servicios.consultaEstatusSAT = ConsultaEstatusSAT;
  servicios.abreCancelacion = [this](Sesion& s, const DatosCancelacion& d) {
    // Once sent, this list is searched again.
    AbreCancelacionMotivo(s, d, this, [lista = QPointer<frmCancelacionV20>(this)] {
      if (lista) lista->cmdbuscar_Click();
    });
  };
  OrdenTabulador::SigueLaPantalla(*this);
}

void frmCancelacionV20::ReportaError(const QString& que, const QString& texto) {
  sesion_.mensajes->Muestra(QStringLiteral("No se pudo ") + que + QStringLiteral(": ") + texto, kTituloAplicacion,
                            Icono::Exclamacion);
}

void frmCancelacionV20::Form_Load() {
  try {
    CargaPermisos(sesion_);
  } catch (const ErrorBD&) {
    sesion_.permisos.clear();
  }
  const QDate hoy = sesion_.oConexion->Ahora().date();
  dtpfecha->setDate(hoy);
  dtpfechafin->setDate(hoy);
  txtNombreCliente->clear();
  txtRFC->clear();
  try {
    txtRFC->addItems(AlmacenDocumentos::ColumnaClientes(*sesion_.oConexion, true));
    txtNombreCliente->addItems(AlmacenDocumentos::ColumnaClientes(*sesion_.oConexion, false));
  } catch (const ErrorBD& e) {
    ReportaError(QStringLiteral("cargar los clientes"), e.texto);
  }
  for (QComboBox* c : {txtRFC, txtNombreCliente}) {
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
  BarridoEstatusCancelacion(sesion_, servicios);
}

const TipoDocumento* frmCancelacionV20::Tipo() const {
  const TipoCancelacion* t = TipoDeItem(cmbDocumento->currentText());
  if (!t) return nullptr;
  if (QLatin1String(t->tabla) == kNotasDescuento.tabla) return &kNotasDescuento;
  return TipoPorTabla(QString::fromLatin1(t->tabla));
}

void frmCancelacionV20::VaciaGrid() {
  GridDocumentos->clearContents();
  GridDocumentos->setRowCount(0);
  filas_.clear();
}

void frmCancelacionV20::cmbDocumento_Click() {
  cmbDocumento->setStyleSheet(QString());
  const TipoCancelacion* t = TipoDeItem(cmbDocumento->currentText());
  if (!t) return;
  lblTitulo->setText(QString::fromUtf8(t->titulo));
  sTabla = QString::fromLatin1(t->tabla);
  // The rows of another kind would be cancelled as this one: the list goes.
  VaciaGrid();
  txtSerie->clear();
  txtSerie->setEditText(QString());
  try {
    const bool factura = sTabla == QLatin1String("FACTURAS");
    for (const QString& s : AlmacenDocumentos::SeriesDeSucursales(*sesion_.oConexion, QLatin1String(t->columnaSerie))) {
      if (!s.trimmed().isEmpty())
        txtSerie->addItem(s);
      else if (factura)
        txtSerie->addItem(QStringLiteral(" "));
    }
  } catch (const ErrorBD& e) {
    ReportaError(QStringLiteral("cargar las series"), e.texto);
  }
  txtSerie->setCurrentIndex(-1);
  txtSerie->setEditText(QString());
}

void frmCancelacionV20::cmdbuscar_Click() {
  FiltrosDocumentos f;
  f.tipo = Tipo();
  f.nombre = txtNombreCliente->currentText();
  f.rfc = txtRFC->currentText();
  f.serie = txtSerie->currentText();
  f.folio = TDBFolio->value();
  f.conFecha = CHKFECHA->isChecked();
  f.desde = dtpfecha->date();
  f.hasta = dtpfechafin->date();
  if (!f.tipo) {
    cmbDocumento->setStyleSheet(QStringLiteral("background-color: %1;").arg(kAmarillo.name()));
    sesion_.mensajes->Muestra(TextoFallaFiltros(FallaFiltros::Tipo), kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  if (f.conFecha && f.desde > f.hasta) {
    sesion_.mensajes->Muestra(TextoFallaFiltros(FallaFiltros::Fechas), kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  try {
    FilasDocumentos filas = BuscaDocumentos(*sesion_.oConexion, f);
    VaciaGrid();
    if (filas.empty()) {
      lblTitulo->setText(QString::fromUtf8("No se encontró Información del Documento de ") +
                         cmbDocumento->currentText());
      GridDocumentos->setRowCount(1);
      return;
    }
    filas_ = std::move(filas);
    GridDocumentos->setRowCount(int(filas_.size()));
    for (int r = 0; r < int(filas_.size()); ++r)
      for (int c = 0; c < kNumColumnas; ++c)
        GridDocumentos->setItem(r, c, new QTableWidgetItem(kColumnas[c].celda < 0 ? QStringLiteral("Cancelar")
                                                                                  : filas_.Celda(size_t(r), kColumnas[c].celda).toString()));
    for (int c = 0; c < kNumColumnas; ++c)
      if (kColumnas[c].ancho > 0) {
        GridDocumentos->resizeColumnToContents(c);
        GridDocumentos->setColumnWidth(c, std::max(TwipsAPixeles(kColumnas[c].ancho), GridDocumentos->columnWidth(c)));
      }
  } catch (const ErrorBD& e) {
    ReportaError(QStringLiteral("consultar los documentos"), e.texto);
  }
}

bool frmCancelacionV20::EsGridVacio() const { return filas_.empty(); }

void frmCancelacionV20::GridDocumentos_DblClick(int fila) {
  if (EsGridVacio() || fila < 0 || fila >= int(filas_.size())) return;
  ContextoComando c;
  c.tipo = Tipo();
  c.textoTipo = cmbDocumento->currentText();
  c.listaVacia = false;
  c.fila = FilaDocumento::DeCeldas(filas_.Celdas(size_t(fila)));
  EjecutaComandoDocumento(sesion_, ComandoDocumento::Cancelar, c, servicios);
}

void frmCancelacionV20::LlenaCampos(QComboBox* caja, bool porRfc) {
  try {
    // The last client read wins.
    for (const auto& [rfc, nombre] :
         AlmacenMaestros(*sesion_.oConexion).ClientesDe(caja->currentText().trimmed(), porRfc)) {
      txtRFC->setEditText(rfc);
      txtNombreCliente->setEditText(nombre);
    }
  } catch (const ErrorBD& e) {
    ReportaError(QStringLiteral("consultar los clientes"), e.texto);
  }
}

void frmCancelacionV20::LlenarCampos_txtNombreCliente(QComboBox* caja) { LlenaCampos(caja, false); }
void frmCancelacionV20::LlenarCampos_txtRFC(QComboBox* caja) { LlenaCampos(caja, true); }

void frmCancelacionV20::Completa(QComboBox* caja) {
  CompletaCajaCliente(caja, bBorrando);
}

void frmCancelacionV20::AutoCompletar_txtNombreCliente(QComboBox* caja) { Completa(caja); }
void frmCancelacionV20::AutoCompletar_txtRFC(QComboBox* caja) { Completa(caja); }

void frmCancelacionV20::BorrarAutoCompletar_txtNombreCliente(QComboBox* caja) {
  VaciaCajasCliente(caja, txtRFC, txtNombreCliente);
}
void frmCancelacionV20::BorrarAutoCompletar_txtRFC(QComboBox* caja) { BorrarAutoCompletar_txtNombreCliente(caja); }

bool frmCancelacionV20::eventFilter(QObject* objeto, QEvent* evento) {
  QComboBox* caja = objeto == txtRFC->lineEdit() ? txtRFC : objeto == txtNombreCliente->lineEdit() ? txtNombreCliente
                                                                                                     : nullptr;
  if (!caja || evento->type() != QEvent::KeyPress) return QWidget::eventFilter(objeto, evento);
  auto* tecla = static_cast<QKeyEvent*>(evento);
  if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const bool rfc = caja == txtRFC;
  return TeclaCajaCliente(caja, rfc, tecla, bBorrando, [&] { LlenaCampos(caja, rfc); });
}
