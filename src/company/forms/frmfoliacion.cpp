/*
 * Lists the series in a grid and starts adding, modifying or deleting them, each behind its own
 * permission. cmbBusqueda decides which search control is shown and which column Busca filters by.
 * Busca refills the grid from the database on the search button, when the window is shown or
 * activated, after a deletion and when the frmFiel window closes. That window is held in fiel_,
 * which empties itself once the window is destroyed.
 */
#include "company/forms/frmfoliacion.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

#include "company/Permisos.h"
#include "company/Series.h"
#include "company/forms/FiltroTeclas.h"
#include "company/forms/frmFiel.h"
#include "company/forms/Rejillas.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"

frmfoliacion::frmfoliacion(Sesion& sesion, QWidget* padre) : QWidget(padre, Qt::Window), sesion_(sesion) {
  setObjectName("frmfoliacion");
  OrdenTabulador::SigueLaPantalla(*this);
  setWindowTitle("Registro de Folios de Hacienda");
  setFixedSize(TwipsAPixeles(8865), TwipsAPixeles(5400));
  cmbBusqueda = new QComboBox;
  cmbBusqueda->setObjectName("cmbBusqueda");
  cmbBusqueda->addItems({"Serie", "TipoDocumento"});
  txtBusqueda = new QLineEdit;
  txtBusqueda->setObjectName("txtBusqueda");
  InstalaFiltro(txtBusqueda, {}, true);
  cmbTipoDocumento = new QComboBox;
  cmbTipoDocumento->setObjectName("cmbTipoDocumento");
  cmbTipoDocumento->setEditable(true);
  FIELES = NuevaRejilla("FIELES", "R E G I S T R O   D E   F O L I O S",
                        {"Sucursal", "Tipo Documento", "Serie", "Ubicación de los documentos"});

  auto* rejilla = new QGridLayout(this);
  rejilla->addWidget(new QLabel("Búsqueda por:"), 0, 0);
  rejilla->addWidget(cmbBusqueda, 0, 1);
  rejilla->addWidget(txtBusqueda, 0, 2);
  // Shares the cell of txtBusqueda; cmbBusqueda_Click hides one of the two, so they do not
  // overlap.
  rejilla->addWidget(cmbTipoDocumento, 0, 2);
  auto* cmdBuscar = new QPushButton("Buscar");
  cmdBuscar->setObjectName("cmdBuscar");
  rejilla->addWidget(cmdBuscar, 0, 3);
  rejilla->addWidget(FIELES, 1, 0, 1, 4);
  // A row's position here is both the button's grid column and its case in the switch below, so
  // reordering the rows means renumbering the cases.
  const char* botones[][2] = {{"cmdAgregar", "&Agregar"}, {"cmdModificar", "&Modificar"}, {"cmdEliminar", "&Eliminar"}, {"cmdSalir", "&Salir"}};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(botones[i][1]);
    b->setObjectName(botones[i][0]);
    rejilla->addWidget(b, 2, i);
    connect(b, &QPushButton::clicked, this, [this, i] {
      switch (i) {
        case 0: if (PermiteOMuestraNegativa(sesion_, "p_agregar_series")) AbreFiel(1); break;
        // The row count is checked because AbreFiel(2) reads the series from the current row, and
        // an empty grid has none.
        case 1: if (PermiteOMuestraNegativa(sesion_, "p_modificar_series") && FIELES->rowCount() > 0) AbreFiel(2); break;
        case 2: Elimina(); break;
        default: close();
      }
    });
  }
  new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });
  connect(cmbBusqueda, &QComboBox::activated, this, &frmfoliacion::cmbBusqueda_Click);
  connect(cmdBuscar, &QPushButton::clicked, this, &frmfoliacion::Busca);
  // The activated signal comes from the user's choice, not from filling the combo, so the first
  // state is set by this call: "Serie" is current and the kind combo is hidden.
  cmbBusqueda_Click();
}

bool frmfoliacion::event(QEvent* evento) {
  // Filled when shown as well: inside the main window's area a form is not
  // activated while the main window already is.
  if (evento->type() == QEvent::WindowActivate || evento->type() == QEvent::Show) Activa();
  return QWidget::event(evento);
}

void frmfoliacion::cmbBusqueda_Click() {
  const bool porSerie = cmbBusqueda->currentText() == QLatin1String("Serie");
  txtBusqueda->clear();
  txtBusqueda->setVisible(porSerie);
  txtBusqueda->setEnabled(porSerie);
  cmbTipoDocumento->clear();
  cmbTipoDocumento->setVisible(!porSerie);
  cmbTipoDocumento->setEnabled(!porSerie);
  if (!porSerie) {
    cmbTipoDocumento->addItems(TiposDocumentoSerie());
    cmbTipoDocumento->setCurrentIndex(0);
  }
}

// Can run several times in a row, as one opening may bring both a show and an activation event, so
// it must stay repeatable.
void frmfoliacion::Activa() {
  CargaPermisos(sesion_);
  Busca();
}

void frmfoliacion::Busca() {
  const bool porSerie = cmbBusqueda->currentText() == QLatin1String("Serie");
  const auto series = porSerie ? BuscaSeries(sesion_, "SERIE", txtBusqueda->text())
                               : BuscaSeries(sesion_, "TIPO_DOCUMENTO", cmbTipoDocumento->currentText().trimmed());
  QList<QStringList> filas;
  // The values follow the headings given to FIELES. AbreFiel and Elimina read the series from
  // column 2, so moving it here means changing them too.
  for (const auto& s : series) filas.append({s.sucursal, s.tipoDocumento, s.serie, s.ruta});
  LlenaRejilla(*FIELES, filas);
}

void frmfoliacion::AbreFiel(int accion) {
  if (!fiel_) {
    fiel_ = new frmFiel(sesion_, this);
    // Connected only when the window is created; connecting on each opening would run Activa
    // several times per close.
    connect(fiel_, &frmFiel::Cerrado, this, &frmfoliacion::Activa);
  }
  // ACTION and serie must be set before Carga, which reads them to choose between an empty entry
  // and the stored series. If the window is already open, it is reloaded for the new action.
  fiel_->ACTION = accion;
  fiel_->serie = accion == 2 ? FIELES->item(FIELES->currentRow(), 2)->text() : QString();
  fiel_->Carga();
  fiel_->show();
  fiel_->raise();
}

void frmfoliacion::Elimina() {
  if (!PermiteOMuestraNegativa(sesion_, "p_eliminar_series") || FIELES->rowCount() == 0) return;
  const QString serie = FIELES->item(FIELES->currentRow(), 2)->text();
  if (!sesion_.mensajes->Pregunta("¿Desea Eliminar la Serie " + serie + "? ", "Confirmación")) return;
  // When the deletion does not succeed, neither the success message nor the new search runs.
  if (!EliminaSerie(sesion_, serie)) return;
  sesion_.mensajes->Muestra("La Serie ha sido eliminada.", kTituloAplicacion, Icono::Ninguno);
  Busca();
}
