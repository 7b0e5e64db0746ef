/*
 * Loads the stored stamp of one document into an editable box and regenerates the document from
 * the text in that box. The constructor builds the widgets and then reads the branches, which in
 * turn loads the series of the first one, so the session needs a usable connection from the start.
 * CmdMostrarTimbre_Click and cmdRegTimbre_Click both get their folio through Folio, which reports
 * bad input itself. Showing the stamp first is optional, because the text may also be typed or
 * pasted.
 */
#include "documents/forms/frmRegeneradorCBB.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "documents/AlmacenDocumentos.h"
#include "documents/RegeneraTimbre.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"

frmRegeneradorCBB::frmRegeneradorCBB(Sesion& sesion, QWidget* padre) : QWidget(padre), s_(sesion) {
  setWindowTitle(QStringLiteral("Regenerador de Documentos"));
  setObjectName(QStringLiteral("frmRegeneradorCBB"));
  auto* rejilla = new QGridLayout(this);

  rejilla->addWidget(new QLabel(QStringLiteral("Sucursal:")), 0, 0);
  cmbSucursal = new QComboBox;
  rejilla->addWidget(cmbSucursal, 0, 1);
  rejilla->addWidget(new QLabel(QStringLiteral("Serie:")), 0, 2);
  cmbSerie = new QComboBox;
  // The minimum lengths give both lists a usable width even when they are empty, which matters
  // because the window size is fixed below.
  cmbSucursal->setMinimumContentsLength(6);
  cmbSerie->setMinimumContentsLength(8);
  rejilla->addWidget(cmbSerie, 0, 3);
  rejilla->addWidget(new QLabel(QStringLiteral("Folio:")), 0, 4);
  txtFolio = new QLineEdit;
  rejilla->addWidget(txtFolio, 0, 5);
  CmdMostrarTimbre = new QToolButton;
  CmdMostrarTimbre->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  CmdMostrarTimbre->setToolTip(QStringLiteral("Mostrar el timbre guardado"));
  rejilla->addWidget(CmdMostrarTimbre, 0, 6);

  lblTimbre = new QLabel(QStringLiteral("Timbre Fiscal:"));
  QFont negrita = lblTimbre->font();
  negrita.setBold(true);
  lblTimbre->setFont(negrita);
  rejilla->addWidget(lblTimbre, 1, 0, 1, 7);
  txtTimbre = new QPlainTextEdit;
  rejilla->addWidget(txtTimbre, 2, 0, 1, 7);
  cmdRegTimbre = new QPushButton(QStringLiteral("Regenerar"));
  rejilla->addWidget(cmdRegTimbre, 3, 6);

  resize(640, 320);
  setFixedSize(size());

  // Runs after both combo boxes exist, since it fills them. The activated signal answers only to
  // the user's choice, so CargaSucursales calls CargaSeries directly.
  CargaSucursales();
  connect(cmbSucursal, qOverload<int>(&QComboBox::activated), this, [this] { cmbSucursal_Click(); });
  connect(CmdMostrarTimbre, &QToolButton::clicked, this, [this] { CmdMostrarTimbre_Click(); });
  connect(cmdRegTimbre, &QPushButton::clicked, this, [this] { cmdRegTimbre_Click(); });
  OrdenTabulador::SigueLaPantalla(*this);
}

void frmRegeneradorCBB::CargaSucursales() {
  cmbSucursal->addItems(AlmacenDocumentos::Sucursales(*s_.oConexion));
  if (cmbSucursal->count() > 0) {
    cmbSucursal->setCurrentIndex(0);
    CargaSeries();
  }
}

void frmRegeneradorCBB::cmbSucursal_Click() {
  if (cmbSucursal->currentText() < QLatin1String("1")) {
    s_.mensajes->Muestra(QStringLiteral("Debe especificar una sucursal"), QStringLiteral("YOQFAC"), Icono::Informacion);
    return;
  }
  CargaSeries();
}

// The old entries go first, so no series of the previous branch can remain selected. A branch
// without series leaves the current text empty, which cmdRegTimbre_Click refuses.
void frmRegeneradorCBB::CargaSeries() {
  cmbSerie->clear();
  cmbSerie->addItems(AlmacenDocumentos::SeriesComprobantesDeSucursal(*s_.oConexion, cmbSucursal->currentText()));
  if (cmbSerie->count() > 0) cmbSerie->setCurrentIndex(0);
}

// Accepts a whole number above zero, with surrounding blanks ignored: " 125 " gives 125. An empty
// box, "12a", "0", "-3" or a number too large for an int gives the message, puts the focus on the
// box and returns nullopt, so callers just return without a message of their own.
std::optional<int> frmRegeneradorCBB::Folio() {
  bool numero = false;
  const int folio = txtFolio->text().trimmed().toInt(&numero);
  if (numero && folio > 0) return folio;
  s_.mensajes->Muestra(QStringLiteral("Escriba el folio del documento (un número mayor que cero)"), kTituloAplicacion,
                       Icono::Exclamacion);
  txtFolio->setFocus();
  return std::nullopt;
}

void frmRegeneradorCBB::CmdMostrarTimbre_Click() {
  const auto folio = Folio();
  if (!folio) return;
  // Looked up by series and folio; the branch takes no part. A missing record and an empty stamp
  // give the same message, and the text box then keeps what it held.
  const auto timbre = AlmacenDocumentos::TimbreDe(*s_.oConexion, cmbSerie->currentText(), *folio);
  if (!timbre || timbre->timbrado.isEmpty()) {
    s_.mensajes->Muestra(QStringLiteral("No Contiene Timbrado"), kTituloAplicacion, Icono::Ninguno);
    return;
  }
  txtTimbre->setPlainText(timbre->timbrado);
}

void frmRegeneradorCBB::cmdRegTimbre_Click() {
  const auto folio = Folio();
  if (!folio) return;
  if (cmbSerie->currentText().isEmpty()) {
    s_.mensajes->Muestra(QStringLiteral("Debe especificar una serie"), kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  // RegeneraTimbre's failure is reported with this session-wide text, so it is emptied first to
  // keep an earlier operation's error from being shown.
  s_.sErrorPAC.clear();
  // The stamp comes from the box and is not read again from the database, so edits made by the
  // user are what gets processed.
  if (RegeneraTimbre(s_, txtTimbre->toPlainText(), cmbSerie->currentText(), *folio, cmbSucursal->currentText()))
    s_.mensajes->Muestra(QStringLiteral("Documento Regenerado Exitosamente"), kTituloAplicacion, Icono::Informacion);
  else
    s_.mensajes->Muestra(s_.sErrorPAC, kTituloAplicacion, Icono::Exclamacion);
}
