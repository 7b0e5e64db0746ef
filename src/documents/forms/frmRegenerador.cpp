/*
 * Collects a branch, a series, a folio range, a folder and print options, and runs either an
 * export or a regeneration over that range. Form_Load fills the branches and, through the first
 * one, the series; the constructor only builds the widgets, so the lists stay empty until it is
 * called. cmdRegenerar_Click gathers the input into a PeticionRegeneracion, has it validated, and
 * passes it to one of the two runs with the table name and modulo_. Both runs report through
 * AgregaEstatus, which adds lines to the list on the form.
 */
#include "documents/forms/frmRegenerador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "documents/AlmacenDocumentos.h"
#include "documents/RegeneraDocumentos.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"

frmRegenerador::frmRegenerador(Sesion& sesion, QWidget* padre) : QWidget(padre), sesion_(sesion), modulo_(sesion) {
  setObjectName(QStringLiteral("frmRegenerador"));
  setWindowTitle(QStringLiteral("Regenerador de Documentos"));
  cmbSucursal = new QComboBox(this);
  cmbSucursal->setObjectName(QStringLiteral("cmbSucursal"));
  cmbSerie = new QComboBox(this);
  cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
  cmbSerie->setEditable(true);
  // A typed series can be used, since the run reads the current text, but it is not added to the
  // list.
  cmbSerie->setInsertPolicy(QComboBox::NoInsert);
  auto folio = [this](const char* nombre) {
    auto* n = new QSpinBox(this);
    n->setObjectName(QLatin1String(nombre));
    // The upper limit of nine digits still fits in an int, the type of the spin box's value. Both
    // boxes start at 0 and go back to it after a run.
    n->setRange(0, 999999999);
    n->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return n;
  };
  TDBNFolioInicial = folio("TDBNFolioInicial");
  TDBNFolioFinal = folio("TDBNFolioFinal");
  txtUbicacion = new QLineEdit(this);
  txtUbicacion->setObjectName(QStringLiteral("txtUbicacion"));
  txtUbicacion->setReadOnly(true);
  auto boton = [this](const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QLatin1String(nombre));
    return b;
  };
  cmdBrowser = boton("cmdBrowser", QStringLiteral("..."));
  cmdBrowser->setToolTip(QStringLiteral("Seleccione la carpeta"));
  cmdRegenerar = boton("cmdRegenerar", QStringLiteral("Regenerar"));
  cmdSalir = boton("cmdSalir", QStringLiteral("Salir"));
  auto casilla = [this](const char* nombre, const QString& texto, const QString& ayuda = {}) {
    auto* c = new QCheckBox(texto, this);
    c->setObjectName(QLatin1String(nombre));
    c->setToolTip(ayuda);
    return c;
  };
  const QString ayuda = QStringLiteral("Exporta los PDF y XML Unicamente los Timbrados,");
  chkDesgloceIva = casilla("chkDesgloceIva", QStringLiteral("Desglose de iva para contribuyentes genéricos"));
  chkImpuestoPartida = casilla("chkImpuestoPartida", QStringLiteral("Impuesto por partida?"));
  chkRegenera = casilla("chkRegenera", QStringLiteral("Regenera Sello, Cadena, XML y PDF"));
  ChkExportar = casilla("ChkExportar", QStringLiteral("Exportar XML y PDF (Crea Img CBB)"), ayuda);
  chkAddendaPdf = casilla("chkAddendaPdf", QStringLiteral("Incluir Addenda En PDF (Si Contiene Addenda)"), ayuda);
  ListStatus = new QListWidget(this);
  ListStatus->setObjectName(QStringLiteral("ListStatus"));

  auto* datos = new QGridLayout;
  datos->addWidget(new QLabel(QStringLiteral("Sucursal:"), this), 0, 0);
  datos->addWidget(cmbSucursal, 0, 1);
  datos->addWidget(new QLabel(QStringLiteral("Serie:"), this), 0, 2);
  datos->addWidget(cmbSerie, 0, 3);
  datos->addWidget(new QLabel(QStringLiteral("Folio Inicial:"), this), 1, 0);
  datos->addWidget(TDBNFolioInicial, 1, 1);
  datos->addWidget(new QLabel(QStringLiteral("Folio Final:"), this), 1, 2);
  datos->addWidget(TDBNFolioFinal, 1, 3);
  datos->addWidget(new QLabel(QString::fromUtf8("Ubicación de los documentos:"), this), 2, 0);
  auto* ubicacion = new QHBoxLayout;
  ubicacion->addWidget(txtUbicacion, 1);
  ubicacion->addWidget(cmdBrowser);
  datos->addLayout(ubicacion, 2, 1, 1, 3);
  int fila = 3;
  for (QCheckBox* c : {chkDesgloceIva, chkImpuestoPartida, chkRegenera, ChkExportar, chkAddendaPdf})
    datos->addWidget(c, fila++, 0, 1, 4);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(cmdRegenerar);
  botones->addWidget(cmdSalir);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(datos);
  todo->addWidget(ListStatus, 1);
  todo->addLayout(botones);
  resize(TwipsAPixeles(9000), TwipsAPixeles(7500));

  // Default chooser. getExistingDirectory returns an empty string when the user cancels, which
  // cmdBrowser_Click takes as no choice.
  pideCarpeta = [this] {
    return QFileDialog::getExistingDirectory(this, QStringLiteral("(Seleccione la carpeta)"));
  };
  // activated fires only when the user picks an entry, not when code sets the index, so
  // LlenaComboSucursales has to load the series itself.
  connect(cmbSucursal, &QComboBox::activated, this, &frmRegenerador::cmbSucursal_Click);
  connect(cmdBrowser, &QPushButton::clicked, this, &frmRegenerador::cmdBrowser_Click);
  connect(cmdRegenerar, &QPushButton::clicked, this, &frmRegenerador::cmdRegenerar_Click);
  connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
  // The two runs exclude each other; both may be clear.
  connect(chkRegenera, &QCheckBox::toggled, this, [this](bool marcada) {
    if (marcada) ChkExportar->setChecked(false);
  });
  connect(ChkExportar, &QCheckBox::toggled, this, [this](bool marcada) {
    if (marcada) chkRegenera->setChecked(false);
  });
  OrdenTabulador::SigueLaPantalla(*this);
}

void frmRegenerador::Aviso(const QString& texto) {
  sesion_.mensajes->Muestra(texto, QStringLiteral("YOQFAC"), Icono::Informacion);
}

// The new line becomes the current row, so the list follows the progress of a run.
void frmRegenerador::AgregaEstatus(const QString& texto) {
  ListStatus->addItem(texto);
  ListStatus->setCurrentRow(ListStatus->count() - 1);
}

// Can be called again: it empties the status list, checks the tax breakdown box and reloads
// branches and series, but leaves the folios, the folder and the other boxes as they are.
void frmRegenerador::Form_Load() {
  chkDesgloceIva->setChecked(true);
  ListStatus->clear();
  LlenaComboSucursales();
}

// A database error is shown as a message and leaves the branch list empty; the series are then not
// loaded.
void frmRegenerador::LlenaComboSucursales() {
  cmbSucursal->clear();
  try {
    cmbSucursal->addItems(AlmacenDocumentos::Sucursales(*sesion_.oConexion));
  } catch (const ErrorBD& e) {
    Aviso(QStringLiteral("No se pudieron leer las sucursales: ") + e.texto);
  }
  if (cmbSucursal->count() > 0) {
    cmbSucursal->setCurrentIndex(0);
    LlenaComboSeries();
  }
}

void frmRegenerador::cmbSucursal_Click() {
  // Text that is not a number converts to 0 and is refused like an empty one: "", "abc" and "0"
  // give the message, "3" goes on. After a refusal the series list keeps its contents.
  if (cmbSucursal->currentText().trimmed().toInt() < 1) {
    Aviso(QStringLiteral("Debe especificar una sucursal"));
    return;
  }
  LlenaComboSeries();
}

void frmRegenerador::LlenaComboSeries() {
  cmbSerie->clear();
  try {
    for (const QVariant& v : AlmacenDocumentos::SeriesDeSucursal(*sesion_.oConexion, cmbSucursal->currentText())) {
      // Null series are skipped, but a blank one is a real series and must stay selectable, so it
      // is listed as a single space. Other values are listed exactly as read, without trimming,
      // because the current text is what goes into the request.
      if (!v.isValid() || v.isNull()) continue;
      cmbSerie->addItem(v.toString().trimmed().isEmpty() ? QStringLiteral(" ") : v.toString());
    }
  } catch (const ErrorBD& e) {
    Aviso(QStringLiteral("No se pudieron leer las series: ") + e.texto);
  }
  if (cmbSerie->count() > 0) cmbSerie->setCurrentIndex(0);
}

// Cancelling keeps the folder already chosen. cleanPath drops a trailing separator before one is
// added, so "/datos/salida" and "/datos/salida/" both become "/datos/salida/". Resetting the style
// removes the yellow mark left by a refused folder.
void frmRegenerador::cmdBrowser_Click() {
  const QString carpeta = pideCarpeta ? pideCarpeta() : QString();
  if (carpeta.isEmpty()) return;
  txtUbicacion->setText(QDir::cleanPath(carpeta) + QLatin1Char('/'));
  txtUbicacion->setStyleSheet(QString());
}

// Validation comes first and an empty falla means it passed; a database error during it is turned
// into a refusal too. On refusal the input stays in place for correction, and the focus moves to
// the folder when that is empty or is the one reported through rutaIgual.
void frmRegenerador::cmdRegenerar_Click() {
  PeticionRegeneracion p;
  p.sucursal = cmbSucursal->currentText();
  p.serie = cmbSerie->currentText();
  p.folioInicial = TDBNFolioInicial->value();
  p.folioFinal = TDBNFolioFinal->value();
  p.carpeta = txtUbicacion->text();
  p.impresion.impuestoPartida = chkImpuestoPartida->isChecked() ? 1 : 0;
  p.impresion.desglose = chkDesgloceIva->isChecked() ? 1 : 0;
  p.impresion.addendaPdf = chkAddendaPdf->isChecked() ? 1 : 0;
  // Handed to the validation by reference and then to whichever run follows, so the run must not
  // start before ValidaRegeneracion has returned.
  QString tabla;
  bool rutaIgual = false;
  QString falla;
  try {
    falla = ValidaRegeneracion(sesion_, p, tabla, &rutaIgual);
  } catch (const ErrorBD& e) {
    falla = QStringLiteral("No se pudo validar la serie: ") + e.texto;
  }
  if (!falla.isEmpty()) {
    if (rutaIgual) txtUbicacion->setStyleSheet(QStringLiteral("background-color: #ffff80;"));
    Aviso(falla);
    if (p.carpeta.isEmpty() || rutaIgual) txtUbicacion->setFocus();
    return;
  }
  // Disabled for the length of the run, so that a second click cannot start another one.
  cmdRegenerar->setEnabled(false);
  const auto estatus = [this](const QString& texto) { AgregaEstatus(texto); };
  // Export is decided first. Otherwise RegeneraRango runs, even with both boxes clear; chkRegenera
  // only sets its flag.
  if (ChkExportar->isChecked())
    ExportaRango(sesion_, p, tabla, modulo_, estatus);
  else
    RegeneraRango(sesion_, p, tabla, chkRegenera->isChecked(), modulo_, estatus);
  cmdRegenerar->setEnabled(true);
  // Folder and folios are cleared so that the next run needs them entered afresh; branch, series
  // and options remain.
  txtUbicacion->clear();
  TDBNFolioInicial->setValue(0);
  TDBNFolioFinal->setValue(0);
}
