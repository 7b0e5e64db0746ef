/*
 * A window with two tabs that gathers filters, turns them into a query and opens the report that
 * fits. Both report buttons build a ConsultaGestion and end in Ejecuta, which checks it, picks the
 * report class and passes the result to muestra. The RFC and name boxes work as a pair: typing
 * runs the completion, while choosing an entry, pressing Enter or leaving the box looks up the
 * client and fills both. eventFilter holds the focus and key rules this depends on. The
 * constructor reads no data, so Form_Load has to run before the lists have entries.
 */
#include "reports/forms/FRMREPORTES.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "catalogs/AlmacenMaestros.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/reports/forms/VisorReporte.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "reports/ArRepCobranzaPag.h"
#include "reports/ArRepDoc.h"
#include "reports/ArRepDocDetalle.h"
#include "shell/forms/CajasGiratorias.h"
#include "shell/forms/TeclaCliente.h"

namespace {

// In calendar order, because CmdSHP_Click takes the month number from the position in the list.
const char* const kMeses[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                              "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// An editable box whose typed text stays out of the list (NoInsert). Qt's own completer is
// switched off so that it does not compete with the completion this form runs on each edit.
QComboBox* Editable(const QString& tooltip = {}) {
  auto* c = new QComboBox;
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setCompleter(nullptr);
  c->setMinimumContentsLength(28);
  if (!tooltip.isEmpty()) c->setToolTip(tooltip);
  return c;
}

QDateEdit* Fecha(const QString& formato) {
  auto* d = new QDateEdit(QDate::currentDate());
  d->setDisplayFormat(formato);
  // A calendar helps to pick a day; with the year-only format the arrows are left to step the
  // year.
  d->setCalendarPopup(formato != QLatin1String("yyyy"));
  return d;
}

}  // namespace

FRMREPORTES::FRMREPORTES(Sesion& sesion, QWidget* padre) : QWidget(padre), s_(sesion) {
  setWindowTitle(QStringLiteral("Reportes"));
  setObjectName(QStringLiteral("FRMREPORTES"));
  auto* raiz = new QVBoxLayout(this);
  SSTab1 = new QTabWidget;
  raiz->addWidget(SSTab1);

  // Period report.
  auto* tab0 = new QWidget;
  auto* g0 = new QGridLayout(tab0);
  auto* FrameReporteSHCP = new QGroupBox(QStringLiteral("Reporte Facturas"));
  auto* v0 = new QVBoxLayout(FrameReporteSHCP);
  optFacturas = new QRadioButton(QStringLiteral("Facturas"));
  optNotasCred = new QRadioButton(QStringLiteral("Notas de Crédito"));
  optNotasCargo = new QRadioButton(QStringLiteral("Notas de Cargo"));
  optNotasDesc = new QRadioButton(QStringLiteral("Notas de Descuento"));
  optRecPag = new QRadioButton(QStringLiteral("Recibo de Pagos"));
  for (QRadioButton* o : {optFacturas, optNotasCred, optNotasCargo, optNotasDesc, optRecPag}) v0->addWidget(o);
  optFacturas->setChecked(true);
  g0->addWidget(FrameReporteSHCP, 0, 0, 4, 1);
  g0->addWidget(new QLabel(QStringLiteral("Periodo")), 0, 1);
  CmbPeriodo = new QComboBox;
  for (const char* m : kMeses) CmbPeriodo->addItem(QString::fromUtf8(m));
  // A filled combo box selects its first entry by itself. Clearing the selection leaves the text
  // empty, which is how CmdSHP_Click knows that no month was chosen.
  CmbPeriodo->setCurrentIndex(-1);
  g0->addWidget(CmbPeriodo, 0, 2);
  g0->addWidget(new QLabel(QStringLiteral("Año")), 1, 1);
  dtpAnio = Fecha(QStringLiteral("yyyy"));
  g0->addWidget(dtpAnio, 1, 2);
  chkDetallePeriodo = new QCheckBox(QStringLiteral("Reporte Detallado"));
  chkDetalleImpuestosPeriodo = new QCheckBox(QStringLiteral("Reporte Detallado Con Impuestos"));
  g0->addWidget(chkDetallePeriodo, 2, 1, 1, 2);
  g0->addWidget(chkDetalleImpuestosPeriodo, 3, 1, 1, 2);
  auto* b0 = new QHBoxLayout;
  CmdSHP = new QPushButton(QStringLiteral("Documentos Emitidos"));
  cmdsalir = new QPushButton(QStringLiteral("Salir"));
  b0->addStretch();
  b0->addWidget(CmdSHP);
  b0->addWidget(cmdsalir);
  g0->addLayout(b0, 4, 0, 1, 3);
  SSTab1->addTab(tab0, QStringLiteral("Reporte Facturas"));

  // General report.
  auto* tab1 = new QWidget;
  auto* v1 = new QVBoxLayout(tab1);
  auto* FrameFacturas = new QGroupBox(QStringLiteral("Reporte Facturas General"));
  auto* g1 = new QGridLayout(FrameFacturas);
  g1->addWidget(new QLabel(QStringLiteral("Serie")), 0, 0);
  TXTSERIE = Editable();
  TXTSERIE->setMinimumContentsLength(8);
  g1->addWidget(TXTSERIE, 0, 1);
  g1->addWidget(new QLabel(QStringLiteral("Folio Inicial:")), 1, 0);
  TDBFOLIO = new CajaEnteraGiratoria;
  TDBFOLIOF = new CajaEnteraGiratoria;
  // A spin box stops at 99 by default; the upper limit here is the largest 32-bit signed integer.
  for (QSpinBox* s : {TDBFOLIO, TDBFOLIOF}) s->setRange(0, 2147483647);
  g1->addWidget(TDBFOLIO, 1, 1);
  g1->addWidget(new QLabel(QStringLiteral("Folio Final:")), 1, 2);
  g1->addWidget(TDBFOLIOF, 1, 3);
  g1->addWidget(new QLabel(QStringLiteral("RFC:")), 2, 0);
  txtRFC = Editable(QStringLiteral("Escriba y Busque a su Cliente por su RFC"));
  txtRFC->setMinimumContentsLength(15);
  g1->addWidget(txtRFC, 2, 1, 1, 3);
  g1->addWidget(new QLabel(QStringLiteral("Nombre/Razón Social:")), 3, 0);
  txtNombreCliente = Editable(QStringLiteral("Escriba y Busque a su Cliente por su Nombre"));
  g1->addWidget(txtNombreCliente, 3, 1, 1, 3);
  CHKFECHA = new QCheckBox(QStringLiteral("Considerar fecha?:"));
  g1->addWidget(CHKFECHA, 4, 0);
  dtpfecha = Fecha(QStringLiteral("dd/MM/yyyy"));
  dtpfechafin = Fecha(QStringLiteral("dd/MM/yyyy"));
  g1->addWidget(dtpfecha, 4, 1);
  g1->addWidget(dtpfechafin, 4, 3);
  v1->addWidget(FrameFacturas);
  chkDetalle = new QCheckBox(QStringLiteral("Reporte Detallado"));
  chkDetalleImpuestos = new QCheckBox(QStringLiteral("Reporte Detallado Con Impuestos"));
  v1->addWidget(chkDetalle);
  v1->addWidget(chkDetalleImpuestos);
  auto* b1 = new QHBoxLayout;
  CmdExportarPDF = new QPushButton(QStringLiteral("Reporte"));
  CmdSalirReporte = new QPushButton(QStringLiteral("Salir"));
  b1->addStretch();
  b1->addWidget(CmdExportarPDF);
  b1->addWidget(CmdSalirReporte);
  v1->addLayout(b1);
  SSTab1->addTab(tab1, QStringLiteral("Reporte Detallado de Facturas"));

  // Ejecuta shows its reports through this callable, so it must be set before a report button can
  // be used.
  muestra = [this](std::shared_ptr<Reporte> r) { MuestraReporte(std::move(r), *s_.mensajes); };

  // The two detailed boxes of a tab exclude each other.
  for (auto [a, b] : {std::pair{chkDetalle, chkDetalleImpuestos}, std::pair{chkDetallePeriodo, chkDetalleImpuestosPeriodo}}) {
    // The exclusion works through focus, so the filter has to sit on all four boxes; eventFilter
    // knows which one is the partner of which.
    a->installEventFilter(this);
    b->installEventFilter(this);
  }
  // In an editable combo box the typing happens in the inner line edit, so the filter goes there
  // and not on the combo itself.
  for (QComboBox* c : {txtRFC, txtNombreCliente}) c->lineEdit()->installEventFilter(this);
  // textEdited answers to the user's typing and not to setEditText, so filling the boxes from
  // LlenaCliente does not start another completion. The old contents are cleared before the new
  // completion is made.
  connect(txtRFC->lineEdit(), &QLineEdit::textEdited, this, [this] {
    BorrarAutoCompletar_txtRFC(txtRFC);
    AutoCompletar_txtRFC(txtRFC);
  });
  connect(txtNombreCliente->lineEdit(), &QLineEdit::textEdited, this, [this] {
    BorrarAutoCompletar_txtNombreCliente(txtNombreCliente);
    AutoCompletar_txtNombreCliente(txtNombreCliente);
  });
  // activated comes from a choice made by the user, unlike currentIndexChanged, so loading the
  // list does not trigger a client lookup.
  connect(txtRFC, qOverload<int>(&QComboBox::activated), this, [this] {
    if (!txtRFC->currentText().trimmed().isEmpty()) LlenarCampos_txtRFC(txtRFC);
  });
  connect(txtNombreCliente, qOverload<int>(&QComboBox::activated), this, [this] {
    if (!txtNombreCliente->currentText().trimmed().isEmpty()) LlenarCampos_txtNombreCliente(txtNombreCliente);
  });
  // Covers leaving the box with Tab or the mouse. Enter is handled in eventFilter, which keeps the
  // key from the line edit.
  connect(txtRFC->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (!txtRFC->currentText().trimmed().isEmpty()) LlenarCampos_txtRFC(txtRFC);
  });
  connect(txtNombreCliente->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (!txtNombreCliente->currentText().trimmed().isEmpty()) LlenarCampos_txtNombreCliente(txtNombreCliente);
  });
  connect(CmdSHP, &QPushButton::clicked, this, [this] { CmdSHP_Click(); });
  connect(CmdExportarPDF, &QPushButton::clicked, this, [this] { CmdExportarPDF_Click(); });
  connect(cmdsalir, &QPushButton::clicked, this, &QWidget::close);
  connect(CmdSalirReporte, &QPushButton::clicked, this, &QWidget::close);
  OrdenTabulador::SigueLaPantalla(*this);
}

// Returning true consumes the event; whatever is not handled here goes on to QWidget.
bool FRMREPORTES::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::FocusIn) {
    // Reaching a box clears its partner, even before the box itself is ticked. This follows focus
    // and not the tick, which is why Ejecuta still tests for both being set.
    if (objeto == chkDetalle) chkDetalleImpuestos->setChecked(false);
    else if (objeto == chkDetalleImpuestos) chkDetalle->setChecked(false);
    else if (objeto == chkDetallePeriodo) chkDetalleImpuestosPeriodo->setChecked(false);
    else if (objeto == chkDetalleImpuestosPeriodo) chkDetallePeriodo->setChecked(false);
  } else if (evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(evento);
    for (QComboBox* c : {txtRFC, txtNombreCliente}) {
      if (objeto != c->lineEdit()) continue;
      // Notes that the user is erasing, for the completion that follows the edit. The key itself
      // is not consumed, so the line edit still removes the text.
      if ((k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) && !c->currentText().isEmpty()) bBorrando = true;
      // Enter closes the list and looks up the client at once; an empty box is not looked up, but
      // the key is consumed all the same.
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        c->hidePopup();
        if (!c->currentText().trimmed().isEmpty()) {
          if (c == txtRFC) LlenarCampos_txtRFC(c);
          else LlenarCampos_txtNombreCliente(c);
        }
        return true;
      }
      // Typed letters go in upper case.
      const QString t = k->text();
      // Only a key that yields one lower-case letter is replaced. Digits, capitals and control
      // keys take the normal way.
      if (t.size() == 1 && t.at(0).isLower()) {
        // insert puts the capital at the cursor and replaces any selected text, so typing "a" over
        // a selected ending leaves "A" in its place. The signal then runs the completion with the
        // new text, and returning true stops the small letter from being typed as well.
        c->lineEdit()->insert(t.toUpper());
        emit c->lineEdit()->textEdited(c->lineEdit()->text());
        return true;
      }
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

// Loads the lists and sets the three dates to today. Calling it again reloads the clients and
// series and drops what those boxes held.
void FRMREPORTES::Form_Load() {
  move(0, 0);
  dtpAnio->setDate(QDate::currentDate());
  dtpfecha->setDate(QDate::currentDate());
  dtpfechafin->setDate(QDate::currentDate());
  LlenaCombosFiltros();
}

void FRMREPORTES::LlenaCombosFiltros() {
  // The old entries go first, since addItems appends and a second load would double the lists.
  txtRFC->clear();
  txtNombreCliente->clear();
  // A client without RFC or name lists as an empty entry.
  txtRFC->addItems(ColumnaClientesReporte(*s_.oConexion, true));
  txtNombreCliente->addItems(ColumnaClientesReporte(*s_.oConexion, false));
  // Adding entries to an empty combo box selects the first one; without this the form would open
  // with a client already in the filters.
  txtRFC->setEditText(QString());
  txtNombreCliente->setEditText(QString());
  TXTSERIE->clear();
  TXTSERIE->addItems(SeriesReporte(*s_.oConexion));
  // Unlike the client boxes, the series starts on its first entry; with no series the selection
  // and the text are both empty.
  TXTSERIE->setCurrentIndex(TXTSERIE->count() > 0 ? 0 : -1);
  if (TXTSERIE->count() == 0) TXTSERIE->setEditText(QString());
}

// Looks up the text of one box, as RFC or as name, and writes both. With several matches the last
// one stays; with none the boxes keep what was typed.
void FRMREPORTES::LlenaCliente(bool porRfc, QComboBox* caja) {
  for (const auto& [rfc, nombre] : AlmacenMaestros(*s_.oConexion).ClientesDe(caja->currentText().trimmed(), porRfc)) {
    txtRFC->setEditText(rfc);
    txtNombreCliente->setEditText(nombre);
  }
}
void FRMREPORTES::LlenarCampos_txtRFC(QComboBox* caja) { LlenaCliente(true, caja); }
void FRMREPORTES::LlenarCampos_txtNombreCliente(QComboBox* caja) { LlenaCliente(false, caja); }

// Both boxes are passed along with the edited one, because a change in either makes the client
// shown in the other out of date.
void FRMREPORTES::BorrarAutoCompletar_txtRFC(QComboBox* caja) { VaciaCajasCliente(caja, txtRFC, txtNombreCliente); }
void FRMREPORTES::BorrarAutoCompletar_txtNombreCliente(QComboBox* caja) {
  VaciaCajasCliente(caja, txtRFC, txtNombreCliente);
}
// bBorrando tells the completion that the last key was an erasing one, as noted by eventFilter.
void FRMREPORTES::AutoCompletar_txtRFC(QComboBox* caja) { CompletaCajaCliente(caja, bBorrando); }
void FRMREPORTES::AutoCompletar_txtNombreCliente(QComboBox* caja) { CompletaCajaCliente(caja, bBorrando); }

void FRMREPORTES::CmdSHP_Click() {
  // The year box holds a date from the start, so the month is what can be missing.
  if (CmbPeriodo->currentText().isEmpty()) {
    s_.mensajes->Muestra(QStringLiteral("No se ha especificado Periodo y Año"));
    return;
  }
  // Invoices are the fallback: optFacturas is not tested, and any state without one of the other
  // four options gives FACTURAS.
  const QString tabla = optNotasCred->isChecked()    ? QStringLiteral("NOTASCRED")
                        : optNotasCargo->isChecked() ? QStringLiteral("NOTASCARGO")
                        : optNotasDesc->isChecked()  ? QStringLiteral("NOTASDESC")
                        : optRecPag->isChecked()     ? QStringLiteral("PAGOS")
                                                     : QStringLiteral("FACTURAS");
  // List positions start at 0 and months at 1: Enero is 0 + 1 = 1 and Diciembre 11 + 1 = 12.
  Ejecuta(ConsultaReportePeriodo(tabla, CmbPeriodo->currentIndex() + 1, dtpAnio->date().year()), chkDetallePeriodo->isChecked(),
          chkDetalleImpuestosPeriodo->isChecked());
}

void FRMREPORTES::CmdExportarPDF_Click() {
  FiltrosGeneral f;
  // The texts go as they stand in the boxes, without trimming. Both dates are passed as well, and
  // conFechas says whether they were asked for.
  f.rfc = txtRFC->currentText();
  f.nombre = txtNombreCliente->currentText();
  f.serie = TXTSERIE->currentText();
  f.folioInicial = TDBFOLIO->value();
  f.folioFinal = TDBFOLIOF->value();
  f.conFechas = CHKFECHA->isChecked();
  f.desde = dtpfecha->date();
  f.hasta = dtpfechafin->date();
  Ejecuta(ConsultaReporteGeneral(*s_.oConexion, f), chkDetalle->isChecked(), chkDetalleImpuestos->isChecked());
}

// Shared end of both tabs. The order matters: a message from the query builder comes first, then
// the test for rows, and only then is a report created, so an empty result opens no viewer.
void FRMREPORTES::Ejecuta(const ConsultaGestion& c, bool detalle, bool impuestos) {
  if (!c.mensaje.isEmpty()) {
    s_.mensajes->Muestra(c.mensaje);
    return;
  }
  try {
    if (!TieneFilas(*s_.oConexion, c)) return;
  } catch (const ErrorBD& e) {
    // A failed statement is reported here and ends the request; errors of other types pass on to
    // the caller.
    s_.mensajes->Muestra(QStringLiteral("No se pudo consultar los documentos: %1").arg(e.texto), kTituloAplicacion, Icono::Critico);
    return;
  }
  std::shared_ptr<Reporte> r;
  // Payments have a single layout, so the detail boxes have no effect on them, not even when both
  // are ticked.
  if (c.pagos) {
    r = std::make_shared<ARREPCOBRANZAPAG>();
  } else if (detalle || impuestos) {
    if (detalle && impuestos) {
      s_.mensajes->Muestra(QStringLiteral("Seleccione Sólo una opción de reporte detallado"));
      return;
    }
    // Kept under its own type until IMPUESTOS and Tabla are set, since r is a pointer to the base
    // class; both are in place before the query is fixed.
    auto d = std::make_shared<ARREPDOCDETALLE>(s_);
    d->IMPUESTOS = impuestos ? 1 : 0;
    d->Tabla = c.tabla;  // empty for a combined list
    r = d;
  } else {
    r = std::make_shared<ARREPDOC>();
  }
  // The report gets the same SQL and parameters that were tested for rows above, so the test and
  // the printout go by the same filters.
  r->FijaConsulta(*s_.oConexion, c.sql, c.parametros);
  muestra(r);
}
