/*
 * Builds the window that lists issued documents and runs commands on the selected one. The chosen
 * kind sets the title, the table name and the client and series lists; the filter boxes are then
 * gathered into one value, checked, and turned into rows for the grid's model. A command button
 * packs the kind and the selected row into a context and passes it on with the replaceable service
 * callbacks, several of which lead back to the search so the list is read again. Loading the lists
 * needs both a kind and a branch, so choosing either one leads through the same routine.
 */
#include "documents/forms/frmDocumentos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "cfdi/EstadoDocumento.h"
#include "company/Permisos.h"
#include "documents/AlmacenDocumentos.h"
#include "documents/CorreoDocumento.h"
#include "documents/TiposDocumento.h"
#include "documents/forms/ModeloDocumentos.h"
#include "documents/forms/frmEMail.h"
#include "pac/ConsultaEstatusSAT.h"
#include "pac/forms/frmCancelacionMotivoV20.h"
#include "platform/db/Conexion.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/forms/TeclaCliente.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/Twips.h"
#include "shell/ValidacionCampos.h"

namespace {

const QColor kAmarillo(255, 255, 128);
// Rows measured for the columns' widths: the first screenfuls, not every row.
constexpr int kFilasMuestraAnchos = 100;

// White means "no mark": it removes the widget's style sheet, so the control returns to its normal
// look instead of being painted white. Any other colour replaces the whole style sheet of the
// widget.
void Colorea(QWidget* w, const QColor& c) {
  w->setStyleSheet(c == Qt::white ? QString() : QStringLiteral("background-color: %1;").arg(c.name()));
}

QLabel* Etiqueta(const QString& texto, QWidget* padre) { return new QLabel(texto, padre); }

}  // namespace

// Widgets come first, then layout, signals, default services and finally the data. The last part
// reads the database through the services and boxes made before it, so it has to stay at the end.
frmDocumentos::frmDocumentos(Sesion& sesion, QWidget* padre)
    : QWidget(padre), sesion_(sesion), modulo_(sesion, {}) {
  setObjectName(QStringLiteral("frmDocumentos"));
  setWindowTitle(QStringLiteral("Documentos Electrónicos"));
  auto combo = [this](const char* nombre, bool editable) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(nombre));
    c->setEditable(editable);
    // Text typed in an editable box is a search value, so pressing Enter must not add it to the
    // list read from the database.
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
  };
  auto boton = [this](const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QLatin1String(nombre));
    return b;
  };
  cmbDocumento = combo("cmbDocumento", false);
  for (const TipoDocumento& t : TiposDocumento()) cmbDocumento->addItem(t.texto);
  cmbDocumento->setCurrentIndex(-1);
  cmbDocumento->setToolTip(QStringLiteral("Seleccione el Tipo de Documento Factura, Nota de Crédito, etc."));
  cmbSucursal = combo("cmbSucursal", false);
  txtSerie = combo("txtSerie", true);
  TDBFolio = new QSpinBox(this);
  TDBFolio->setObjectName(QStringLiteral("TDBFolio"));
  TDBFolio->setRange(0, 999999999);
  TDBFolio->setButtonSymbols(QAbstractSpinBox::NoButtons);
  txtRFC = combo("txtRFC", true);
  txtNombreCliente = combo("txtNombreCliente", true);
  // An editable combo box brings its own completer. It is removed because these two boxes complete
  // through AutoCompletar_*, and two completions would compete for the same text.
  for (QComboBox* c : {txtRFC, txtNombreCliente}) c->setCompleter(nullptr);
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
  cmdbuscar = boton("cmdbuscar", QStringLiteral("Buscar"));
  lblTitulo = new QLabel(this);
  lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
  QFont grande = lblTitulo->font();
  grande.setBold(true);
  grande.setPointSize(grande.pointSize() + 2);
  lblTitulo->setFont(grande);
  lblTitulo->setAlignment(Qt::AlignCenter);
  lblTotalDocumentos = new QLabel(this);
  lblTotalDocumentos->setObjectName(QStringLiteral("lblTotalDocumentos"));
  GridDocumentos = new QTableView(this);
  GridDocumentos->setObjectName(QStringLiteral("GridDocumentos"));
  modeloDocumentos_ = new ModeloDocumentos(GridDocumentos);
  GridDocumentos->setModel(modeloDocumentos_);
  GridDocumentos->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridDocumentos->setSelectionMode(QAbstractItemView::SingleSelection);
  GridDocumentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridDocumentos->verticalHeader()->hide();
  GridDocumentos->setWordWrap(false);
  // One button per entry of the command table, named after its entry. The init capture copies the
  // command because the reference d ends with each turn of the loop, long before a click.
  for (const DefComandoDocumento& d : ComandosDocumentos()) {
    QPushButton* b = boton(d.boton, QString::fromUtf8(d.titulo));
    connect(b, &QPushButton::clicked, this, [this, c = d.comando] { Ejecuta(c); });
  }
  // The buttons just made are found again by object name, so these names must match the ones in
  // the command table; the pointers are used below without a check.
  cmdCancelarXML = findChild<QPushButton*>(QStringLiteral("cmdCancelarXML"));
  cmdStatusXML = findChild<QPushButton*>(QStringLiteral("cmdStatusXML"));
  cmdDuplicadoXML = findChild<QPushButton*>(QStringLiteral("cmdDuplicadoXML"));
  cmdVisualizarPDF = findChild<QPushButton*>(QStringLiteral("cmdVisualizarPDF"));
  cmdEnviarDocto = findChild<QPushButton*>(QStringLiteral("cmdEnviarDocto"));
  cmdSalir = boton("cmdSalir", QStringLiteral("&Salir"));

  // Layout: filters above, title and list, count and commands below.
  auto* filtros = new QGridLayout;
  filtros->addWidget(Etiqueta(QStringLiteral("Tipo de Documento"), this), 0, 0);
  filtros->addWidget(cmbDocumento, 0, 1);
  filtros->addWidget(Etiqueta(QStringLiteral("Sucursal:"), this), 0, 2);
  filtros->addWidget(cmbSucursal, 0, 3);
  filtros->addWidget(Etiqueta(QStringLiteral("Serie:"), this), 1, 0);
  filtros->addWidget(txtSerie, 1, 1);
  filtros->addWidget(Etiqueta(QStringLiteral("Folio:"), this), 1, 2);
  filtros->addWidget(TDBFolio, 1, 3);
  auto* cliente = new QGroupBox(QStringLiteral("Búsqueda de Documentos por:"), this);
  auto* lc = new QGridLayout(cliente);
  lc->addWidget(Etiqueta(QStringLiteral("RFC:"), cliente), 0, 0);
  lc->addWidget(txtRFC, 0, 1);
  lc->addWidget(Etiqueta(QStringLiteral("Nombre/Razón Social:"), cliente), 1, 0);
  lc->addWidget(txtNombreCliente, 1, 1);
  lc->setColumnStretch(1, 1);
  filtros->addWidget(cliente, 0, 4, 2, 1);
  auto* fechas = new QHBoxLayout;
  fechas->addWidget(Etiqueta(QStringLiteral("Considerar fecha?:"), this));
  fechas->addWidget(CHKFECHA);
  fechas->addWidget(Etiqueta(QStringLiteral("Desde:"), this));
  fechas->addWidget(dtpfecha);
  fechas->addWidget(Etiqueta(QStringLiteral("Hasta:"), this));
  fechas->addWidget(dtpfechafin);
  fechas->addStretch();
  fechas->addWidget(cmdbuscar);
  filtros->addLayout(fechas, 2, 0, 1, 5);
  filtros->setColumnStretch(4, 1);
  auto* comandos = new QHBoxLayout;
  comandos->addWidget(lblTotalDocumentos);
  comandos->addStretch();
  for (QPushButton* b : {cmdCancelarXML, cmdStatusXML, cmdDuplicadoXML, cmdVisualizarPDF, cmdEnviarDocto, cmdSalir})
    comandos->addWidget(b);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(filtros);
  todo->addWidget(lblTitulo);
  todo->addWidget(GridDocumentos, 1);
  todo->addLayout(comandos);
  resize(TwipsAPixeles(16800), TwipsAPixeles(9000));

  connect(cmdbuscar, &QPushButton::clicked, this, &frmDocumentos::cmdbuscar_Click);
  connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
  // The activated signal comes only from a choice by the user. Setting the index in code, as the
  // loading steps do, does not run these handlers.
  connect(cmbDocumento, &QComboBox::activated, this, &frmDocumentos::cmbDocumento_Click);
  connect(cmbSucursal, &QComboBox::activated, this, &frmDocumentos::cmbSucursal_Click);
  connect(txtRFC, &QComboBox::activated, this, [this] {
    if (!TipoRequerido()) return;
    if (!txtRFC->currentText().trimmed().isEmpty()) LlenarCampos_txtRFC(txtRFC);
  });
  connect(txtNombreCliente, &QComboBox::activated, this, [this] {
    if (!TipoRequerido()) return;
    if (!txtNombreCliente->currentText().trimmed().isEmpty()) LlenarCampos_txtNombreCliente(txtNombreCliente);
  });
  // textEdited fires for typing but not for text set by code, so the text that completion or
  // LlenaCampos writes into a box does not start this step again. The old completion is removed
  // before a new one is sought.
  connect(txtRFC->lineEdit(), &QLineEdit::textEdited, this, [this] {
    BorrarAutoCompletar_txtRFC(txtRFC);
    AutoCompletar_txtRFC(txtRFC);
  });
  // The name box completes inline like the RFC box.
  connect(txtNombreCliente->lineEdit(), &QLineEdit::textEdited, this, [this] {
    BorrarAutoCompletar_txtNombreCliente(txtNombreCliente);
    AutoCompletar_txtNombreCliente(txtNombreCliente);
  });
  // Focus, key and mouse events of an editable combo box reach its inner line edit, so the filter
  // is installed there and not on the combo box.
  for (QComboBox* c : {txtRFC, txtNombreCliente, txtSerie}) c->lineEdit()->installEventFilter(this);
  CHKFECHA->setChecked(false);

  // Must run before the status sweep at the end of the constructor, which receives these services.
  PonServiciosPredeterminados();

  // Load.
  try {
    CargaPermisos(sesion_);
  } catch (const ErrorBD&) {
    // When the permissions cannot be read the set is emptied, so nothing from an earlier or
    // partial load stays in the session.
    sesion_.permisos.clear();
  }
  const QDate hoy = sesion_.oConexion ? sesion_.oConexion->Ahora().date() : QDate::currentDate();
  dtpfecha->setDate(hoy);
  dtpfechafin->setDate(hoy);
  ConfiguraGridDocumentos();
  try {
    // Branches go before the kind because AplicaTipo loads the client and series lists only when a
    // branch is already chosen.
    LlenaComboSucursales();
    // The first kind is chosen, with its lists when the branch is too.
    cmbDocumento->setCurrentIndex(0);
    // The result is ignored on purpose of opening quietly: with several branches none is chosen
    // yet, and cmbDocumento_Click would answer that with a warning.
    AplicaTipo();
    lblTotalDocumentos->setText(QStringLiteral("TOTAL DE DOCUMENTOS TIMBRADOS: ") +
                                QString::number(AlmacenDocumentos::TotalTimbrados(*sesion_.oConexion)));
  } catch (const ErrorBD& e) {
    ReportaError(QStringLiteral("cargar las sucursales"), e.texto);
  }
  BarridoEstatusCancelacion(sesion_, servicios);
  OrdenTabulador::SigueLaPantalla(*this);
}

// The callbacks are plain members, so a caller can replace any of them after construction. They
// capture this and are therefore valid only while the form lives.
void frmDocumentos::PonServiciosPredeterminados() {
  ganchos.buscar = [this] { cmdbuscar_Click(); };
  ganchos.pideArchivo = [this](const QString& sugerido) -> std::optional<QString> {
    const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar XML"), sugerido,
                                                   QStringLiteral("Archivos XML (*.xml *.XML)"));
    // The file dialog returns an empty name when the user cancels; that becomes "no value", so it
    // cannot be taken for a path.
    if (f.isEmpty()) return std::nullopt;
    return f;
  };
  servicios.buscar = [this] { cmdbuscar_Click(); };
  servicios.consultaEstatusSAT = ConsultaEstatusSAT;
  servicios.abreCancelacion = [this](Sesion& s, const DatosCancelacion& d) {
    // The cancellation form calls this when it finishes, possibly after the browser is gone. The
    // QPointer turns null in that case and the refresh is skipped.
    AbreCancelacionMotivo(s, d, this, [navegador = QPointer<frmDocumentos>(this)] {
      if (navegador) navegador->cmdbuscar_Click();
    });
  };
  servicios.muestraDocumento = [this](Sesion&, const QString& modo, const QString& tabla, const QString& serie,
                                      int folio) {
    // The form's current hooks; the module keeps its state between actions.
    modulo_.FijaGanchos(ganchos);
    modulo_.MuestraDocumento(modo, tabla, serie, folio);
  };
  servicios.enviaCorreo = [this](Sesion& s, const QString& tabla, const QString& serie, int folio,
                                 const QString& nombre, const QString& correo) {
    // A document whose issue stopped between its stored stamp and its files is
    // finished first; one that cannot be is not offered for mailing.
    modulo_.FijaGanchos(ganchos);
    // An empty text means the document is ready to mail. Any other text is the reason it is not,
    // shown to the user in place of the mail form.
    const QString falta = modulo_.PreparaCorreo(tabla, serie, folio);
    if (!falta.isEmpty()) {
      s.mensajes->Muestra(falta, kTituloAplicacion, Icono::Exclamacion);
      return;
    }
    EnviaDocumentoCorreo(s, QStringLiteral("Enviar"), tabla, serie, folio, nombre, correo, MuestraFrmEMail);
  };
}

// The data fields and the callback must be set before Form_Load, which runs on the filled form.
// The call returns at once, without waiting for the user; alTerminar is how the caller learns of
// the end.
void AbreCancelacionMotivo(Sesion& s, const DatosCancelacion& d, QWidget* origen, std::function<void()> alTerminar) {
  // A dialog of the documents window, in front of it and modal to it: the
  // browser cannot change the selected document while its reason is chosen.
  auto* f = new frmCancelacionMotivoV20(s, origen);
  f->SucursalCan = d.SucursalCan;
  f->SerieCan = d.SerieCan;
  f->FolioCan = d.FolioCan;
  f->TotalFacCan = d.TotalFacCan;
  f->UUIDCan = d.UUIDCan;
  f->TipoDocumentoCan = d.TipoDocumentoCan;
  f->RFCReceptorCan = d.RFCReceptorCan;
  f->alTerminar = std::move(alTerminar);
  f->Form_Load();
  // Nobody keeps the pointer, so the form deletes itself on closing. The modality is set before
  // show() because changing it on a visible window has no effect.
  f->setAttribute(Qt::WA_DeleteOnClose);
  f->setWindowModality(Qt::WindowModal);
  // The size has to be settled before centring, which uses it. With the origin at (100, 100)
  // measuring 800 x 600, the centre is (499, 399), and a 400 x 300 form is moved to (299, 249).
  f->adjustSize();
  const QRect sobre(origen->mapToGlobal(QPoint(0, 0)), origen->size());
  f->move(sobre.center() - QPoint(f->width() / 2, f->height() / 2));
  f->show();
  f->raise();
  f->activateWindow();
}

// Looks the kind up by the text shown in the box. The result is null when no kind matches, as with
// nothing chosen, so callers test it before use.
const TipoDocumento* frmDocumentos::Tipo() const { return TipoPorTexto(cmbDocumento->currentText()); }

void frmDocumentos::ReportaError(const QString& que, const QString& texto) {
  sesion_.mensajes->Muestra(QStringLiteral("No se pudo ") + que + QStringLiteral(": ") + texto, kTituloAplicacion,
                            Icono::Exclamacion);
}

void frmDocumentos::ConfiguraGridDocumentos() {
  // The titles come from the model; the list starts with one empty row.
  FilasDocumentos vacia;
  // EsGridVacio counts a single row of blank cells as an empty list, so this placeholder is not
  // mistaken for a document.
  vacia.Agrega({});
  modeloDocumentos_->Reemplaza(std::move(vacia));
  const ColumnaGridDocumentos* c = ColumnasGridDocumentos();
  for (int i = 0; i < kColumnasDocumentos; ++i) {
    GridDocumentos->setColumnWidth(i, TwipsAPixeles(c[i].ancho));
    // A design width of 0 marks a column that carries data but is not shown. Its cells are still
    // part of the row handed to the commands.
    GridDocumentos->setColumnHidden(i, c[i].ancho == 0);
  }
  // A column fitted to its contents by the view (a double click on its edge)
  // measures the same sample of rows.
  GridDocumentos->verticalHeader()->setResizeContentsPrecision(kFilasMuestraAnchos);
  AjustaColumnas();
}

// Takes the largest of three widths for each column: design, title and sampled texts. With a focus
// margin of 2 pixels and the grid drawn, margen is 2 * (2 + 1) + 1 + 1 = 8, so a text of 90 pixels
// asks for 98. Values after the first 100 rows can still be wider than their column.
void frmDocumentos::AjustaColumnas() {
  // Each shown column is at least as wide as the form's design, and wide enough
  // for its title and the values of the first rows (a sample: a long list is not
  // measured row by row), so nothing shows cut. A value repeated in the sample is
  // measured once.
  const QFontMetrics letra(GridDocumentos->font());
  // The room the item delegate leaves each side of a text, a pixel of rounding
  // and the grid's line.
  const int margen =
      2 * (GridDocumentos->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, GridDocumentos) + 1) + 1 +
      (GridDocumentos->showGrid() ? 1 : 0);
  const int filas = std::min(kFilasMuestraAnchos, modeloDocumentos_->rowCount());
  const ColumnaGridDocumentos* c = ColumnasGridDocumentos();
  for (int i = 0; i < kColumnasDocumentos; ++i) {
    if (c[i].ancho == 0) continue;
    int ancho = std::max(TwipsAPixeles(c[i].ancho), GridDocumentos->horizontalHeader()->sectionSizeHint(i));
    // The set holds views of the texts, not copies, so the model's rows must not change while a
    // column is being measured.
    QSet<QStringView> medidos;
    // The status column takes every status there is, wherever it first appears.
    if (i == kColStatus)
      for (const QString& estado : TextosEstadoDocumento()) ancho = std::max(ancho, letra.horizontalAdvance(estado) + margen);
    for (int r = 0; r < filas; ++r) {
      const QStringView texto = modeloDocumentos_->Celda(r, i);
      if (texto.isEmpty() || medidos.contains(texto)) continue;
      medidos.insert(texto);
      ancho = std::max(ancho, letra.horizontalAdvance(texto.toString()) + margen);
    }
    GridDocumentos->setColumnWidth(i, ancho);
  }
}

void frmDocumentos::LlenaComboSucursales() {
  cmbSucursal->clear();
  txtNombreCliente->clear();
  txtRFC->clear();
  cmbSucursal->addItems(AlmacenDocumentos::Sucursales(*sesion_.oConexion));
  // A company of one branch has it chosen.
  cmbSucursal->setCurrentIndex(cmbSucursal->count() == 1 ? 0 : -1);
}

void frmDocumentos::Advierte(QWidget* control, const QString& texto) {
  Colorea(control, kAmarillo);
  sesion_.mensajes->Muestra(texto, kTituloAplicacion, Icono::Exclamacion);
}

// Returns true only when both a kind and a branch are chosen. A database error while the lists
// load is reported here and still gives true, so callers do not add a warning about the branch to
// it.
bool frmDocumentos::AplicaTipo() {
  Colorea(cmbDocumento, Qt::white);
  cmdStatusXML->setEnabled(true);
  const TipoDocumento* t = Tipo();
  if (!t) return false;
  lblTitulo->setText(t->titulo);
  // Set before the branch is checked: Ejecuta finds the kind by this table, and LlenaCombosCliente
  // loads nothing while it is empty.
  sTablaDocumento = t->tabla;
  // The status button follows the kind. The earlier call that enables it covers the return without
  // a kind.
  cmdStatusXML->setEnabled(t->estatusSat);
  if (cmbSucursal->currentIndex() < 0) return false;
  try {
    LlenaCombosCliente();
    LlenaComboSeries();
  } catch (const ErrorBD& e) {
    ReportaError(QStringLiteral("cargar los clientes y las series"), e.texto);
  }
  return true;
}

// AplicaTipo returns false for a missing kind as well as for a missing branch. The second test
// keeps the branch warning for the case where the kind is there.
void frmDocumentos::cmbDocumento_Click() {
  if (!AplicaTipo() && Tipo()) Advierte(cmbSucursal, TextoFallaFiltros(FallaFiltros::Sucursal));
}

void frmDocumentos::cmbSucursal_Click() {
  Colorea(cmbSucursal, Qt::white);
  // A new branch goes through the kind's handler because the series depend on both. Without a kind
  // there is nothing to load and no message is shown.
  if (cmbSucursal->currentIndex() >= 0 && Tipo()) cmbDocumento_Click();
}

// Called by eventFilter on a mouse press in the series box, whose list cannot be filled until a
// branch is chosen.
void frmDocumentos::txtSerie_Click() {
  if (cmbSucursal->currentIndex() < 0) Advierte(cmbSucursal, TextoFallaFiltros(FallaFiltros::Sucursal));
}

// The two client lists depend on the kind alone; the branch is not passed to their queries.
void frmDocumentos::LlenaCombosCliente() {
  const TipoDocumento* t = Tipo();
  if (!t || sTablaDocumento.isEmpty()) return;
  for (QComboBox* c : {txtRFC, txtNombreCliente}) {
    const QString texto = c->currentText();
    c->clear();
    c->setEditText(texto);
  }
  txtRFC->addItems(AlmacenDocumentos::Rfcs(*sesion_.oConexion, *t));
  txtNombreCliente->addItems(AlmacenDocumentos::Nombres(*sesion_.oConexion, *t));
  for (QComboBox* c : {txtRFC, txtNombreCliente}) c->setCurrentIndex(-1);
}

void frmDocumentos::LlenaComboSeries() {
  txtSerie->clear();
  const TipoDocumento* t = Tipo();
  if (!t) return;
  // The empty series is listed as one space so that it can be picked. Filtros does not trim the
  // text, so the search receives " " for that choice and an empty text for a box left blank.
  for (const QString& s : AlmacenDocumentos::Series(*sesion_.oConexion, cmbSucursal->currentText(), t->tipoSerie))
    txtSerie->addItem(s.isEmpty() ? QStringLiteral(" ") : s);
  txtSerie->setCurrentIndex(-1);
  txtSerie->setEditText(QString());
}

// Takes the boxes as they stand, without trimming or checking: tipo may be null and an unchosen
// branch is an empty text. The dates are filled in even when conFecha is false, so that flag has
// to be read before them. ValidaFiltrosBusqueda must see the result before it is used for a query.
FiltrosDocumentos frmDocumentos::Filtros() const {
  FiltrosDocumentos f;
  f.sucursal = cmbSucursal->currentIndex() >= 0 ? cmbSucursal->currentText() : QString();
  f.tipo = Tipo();
  f.nombre = txtNombreCliente->currentText();
  f.rfc = txtRFC->currentText();
  f.serie = txtSerie->currentText();
  f.folio = TDBFolio->value();
  f.conFecha = CHKFECHA->isChecked();
  f.desde = dtpfecha->date();
  f.hasta = dtpfechafin->date();
  return f;
}

// Besides the button, the hooks, the services and the end of a cancellation call this to refresh
// the list. The button is off during the search, so each way out has to enable it again.
void frmDocumentos::cmdbuscar_Click() {
  cmdbuscar->setEnabled(false);
  const FiltrosDocumentos f = Filtros();
  lblTitulo->setText(cmbDocumento->currentText().toUpper());
  // Permission is checked before the filters, so a user without it gets that message alone and no
  // box is marked.
  if (!sesion_.TienePermiso(QStringLiteral("p_visualizar_documentos"))) {
    sesion_.mensajes->Muestra(sesion_.sUsuario + QStringLiteral(" no tiene permisos para Consultar Documentos"),
                              kTituloAplicacion, Icono::Informacion);
    cmdbuscar->setEnabled(true);
    return;
  }
  const FallaFiltros falla = ValidaFiltrosBusqueda(f);
  if (falla != FallaFiltros::Ninguna) {
    // SucursalYTipo marks both boxes. The yellow goes away when the user chooses again, in
    // cmbSucursal_Click or AplicaTipo.
    if (falla == FallaFiltros::Sucursal || falla == FallaFiltros::SucursalYTipo) Colorea(cmbSucursal, kAmarillo);
    if (falla == FallaFiltros::Tipo || falla == FallaFiltros::SucursalYTipo) Colorea(cmbDocumento, kAmarillo);
    sesion_.mensajes->Muestra(TextoFallaFiltros(falla), kTituloAplicacion, Icono::Exclamacion);
    cmdbuscar->setEnabled(true);
    return;
  }
  try {
    // The query runs before the model is touched, so if it throws, the rows listed earlier stay in
    // the grid.
    FilasDocumentos filas = BuscaDocumentos(*sesion_.oConexion, f);
    // Painting stops while rows and widths change, which spares the user the intermediate states.
    // The catch block turns it on again too, since an error would otherwise leave the grid frozen.
    GridDocumentos->setUpdatesEnabled(false);
    if (filas.empty()) {
      lblTitulo->setText(QStringLiteral("No se encontró Información del Documento de ") + cmbDocumento->currentText());
      // A search without results leaves one blank row, the same placeholder the window opens with,
      // so EsGridVacio answers true.
      filas.Agrega({});
    }
    modeloDocumentos_->Reemplaza(std::move(filas));
    AjustaColumnas();
    GridDocumentos->setUpdatesEnabled(true);
  } catch (const ErrorBD& e) {
    GridDocumentos->setUpdatesEnabled(true);
    ReportaError(QStringLiteral("consultar los documentos"), e.texto);
  }
  cmdbuscar->setEnabled(true);
}

// Two or more rows count as content without looking at them. With exactly one, a single cell
// holding more than spaces is enough to make the list not empty.
bool frmDocumentos::EsGridVacio() const {
  if (modeloDocumentos_->rowCount() > 1) return false;
  if (modeloDocumentos_->rowCount() == 0) return true;
  for (const QString& celda : modeloDocumentos_->Fila(0))
    if (!celda.trimmed().isEmpty()) return false;
  return true;
}

// The kind is found through the table stored by AplicaTipo, while the text comes from the box as
// it is now. An empty list or a missing selection is not handled here: both travel in the context
// to EjecutaComandoDocumento.
void frmDocumentos::Ejecuta(ComandoDocumento comando) {
  ContextoComando c;
  c.tipo = TipoPorTabla(sTablaDocumento);
  c.textoTipo = cmbDocumento->currentText();
  c.listaVacia = EsGridVacio();
  const int fila = GridDocumentos->currentIndex().row();
  // The current cell and the selection are separate in Qt, and a row can stay current after being
  // deselected. Both are required, so a command gets a row only if the user sees it highlighted;
  // otherwise c.fila stays unset.
  if (fila >= 0 && GridDocumentos->selectionModel()->isRowSelected(fila, {}))
    c.fila = FilaDocumento::DeCeldas(modeloDocumentos_->Fila(fila));
  EjecutaComandoDocumento(sesion_, comando, c, servicios);
}

// Besides answering, this marks the kind box, shows a message and moves the focus to that box.
// Code that must stay silent tests Tipo() instead.
bool frmDocumentos::TipoRequerido() {
  if (Tipo()) return true;
  Colorea(cmbDocumento, kAmarillo);
  // Drops the three-letter prefix of the object name: "cmbDocumento" becomes "Documento", and the
  // message reads "El campo Documento es requerido".
  const QString nombre = cmbDocumento->objectName().mid(3);
  sesion_.mensajes->Muestra(QStringLiteral("El campo ") + nombre + QStringLiteral(" es requerido"),
                            QStringLiteral("YOQ (Validando  el campo ") + nombre + u')', Icono::Exclamacion);
  cmbDocumento->setFocus();
  return false;
}

// Fills both client boxes from the one the user worked in, given by porRfc. If no client matches,
// the loop does not run and both boxes keep their text.
void frmDocumentos::LlenaCampos(QComboBox* caja, bool porRfc) {
  if (!TipoRequerido()) return;
  // Tipo() cannot be null here, because TipoRequerido has just returned true for the same box.
  const TipoDocumento& t = *Tipo();
  try {
    const QString texto = caja->currentText().trimmed();
    const auto clientes = porRfc ? AlmacenDocumentos::ClientesPorRfc(*sesion_.oConexion, t, texto)
                                 : AlmacenDocumentos::ClientesPorNombre(*sesion_.oConexion, t, texto);
    // The last row read wins.
    for (const auto& [rfc, nombre] : clientes) {
      txtRFC->setEditText(rfc);
      txtNombreCliente->setEditText(nombre);
    }
  } catch (const ErrorBD& e) {
    ReportaError(QStringLiteral("consultar los clientes"), e.texto);
  }
}

void frmDocumentos::LlenarCampos_txtRFC(QComboBox* caja) { LlenaCampos(caja, true); }
void frmDocumentos::LlenarCampos_txtNombreCliente(QComboBox* caja) { LlenaCampos(caja, false); }

void frmDocumentos::BorrarAutoCompletar_txtRFC(QComboBox* caja) {
  VaciaCajasCliente(caja, txtRFC, txtNombreCliente);
}

void frmDocumentos::BorrarAutoCompletar_txtNombreCliente(QComboBox* caja) {
  VaciaCajasCliente(caja, txtRFC, txtNombreCliente);
}

// bBorrando is shared with TeclaCajaCliente. The key press passes through eventFilter before the
// edit it causes arrives here, so both helpers work with the same flag for one keystroke.
void frmDocumentos::Completa(QComboBox* caja) {
  CompletaCajaCliente(caja, bBorrando);
}

void frmDocumentos::AutoCompletar_txtRFC(QComboBox* caja) { Completa(caja); }
void frmDocumentos::AutoCompletar_txtNombreCliente(QComboBox* caja) { Completa(caja); }

// Returning false lets the event go on to the line edit; true consumes it. Only the key handling
// of the two client boxes can return true, and objects other than the three line edits go to the
// base class.
bool frmDocumentos::eventFilter(QObject* objeto, QEvent* evento) {
  QComboBox* caja = nullptr;
  for (QComboBox* c : {txtRFC, txtNombreCliente, txtSerie})
    if (objeto == c->lineEdit()) caja = c;
  if (!caja) return QWidget::eventFilter(objeto, evento);
  if (caja == txtSerie) {
    if (evento->type() == QEvent::MouseButtonPress) txtSerie_Click();
    return false;
  }
  const bool rfc = caja == txtRFC;
  if (evento->type() == QEvent::FocusOut) {
    // Leaving a client box completes the other one. Tipo() is tested first because TipoRequerido,
    // called inside LlenaCampos, would show a message and pull the focus to the kind box each time
    // the user left with no kind chosen.
    if (!caja->currentText().trimmed().isEmpty() && Tipo()) LlenaCampos(caja, rfc);
    return false;
  }
  if (evento->type() != QEvent::KeyPress) return false;
  auto* tecla = static_cast<QKeyEvent*>(evento);
  // Combinations with Ctrl, Alt or Meta, such as Ctrl+C, are left to the line edit. Shift is not
  // in the mask, so capitals are handled like other typing.
  if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (!TipoRequerido()) return false;
  // The helper decides whether the key is consumed. It receives the lookup as a callback, so it
  // can fill both boxes without knowing this form.
  return TeclaCajaCliente(caja, rfc, tecla, bBorrando, [&] { LlenaCampos(caja, rfc); });
}
