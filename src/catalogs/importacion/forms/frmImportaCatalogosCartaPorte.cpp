/*
 * Imports the Carta Porte catalogs, one picked from the list or the whole set, on top of the
 * window, run state and progress bars of FormaImportacion. The base's import button leads to
 * Importa, which checks the input and hands the work to ImportacionCartaPorte; each position
 * reported back goes to Avanza. The tick box and the list exclude each other.
 */
#include "catalogs/importacion/forms/frmImportaCatalogosCartaPorte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "catalogs/importacion/ImportacionCartaPorte.h"
#include "shell/MantenimientoInicio.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

frmImportaCatalogosCartaPorte::frmImportaCatalogosCartaPorte(Sesion& sesion, QWidget* padre)
    : FormaImportacion(sesion,
                       {{0, 0, 6105, 4305}, {3480, 120, 2535, 615}, {240, 720, 5775, 2055}, {405, 3000, 4455, 495},
                        {5085, 3000, 800, 600}, {960, 3600, 4095, 255}, "cmbCatalogosCartaPorte", false,
                        QStringLiteral("/templates/Plantilla_CatCartaPorteSAT.xls"), kLibroSatCartaPorte},
                       padre) {
  setObjectName(QStringLiteral("frmImportaCatalogosCartaPorte"));
  setWindowTitle(QStringLiteral("Importar Catálogos Carta Porte"));
  cmbCatalogosCartaPorte = lista_;
  cmbCatalogosCartaPorte->addItems(ImportacionCartaPorte::Catalogos());
  // Filling an empty combo box selects its first name; -1 undoes that, so no catalog is imported
  // without having been picked.
  cmbCatalogosCartaPorte->setCurrentIndex(-1);
  connect(chkTodos, &QCheckBox::toggled, this, &frmImportaCatalogosCartaPorte::chkTodos_Click);
  // Pointed at the SAT's workbook, the form opens with "Importar Todos" ticked.
  if (chkTodos->isChecked()) chkTodos_Click();
}

// Runs on ticking and on unticking: both clear the choice, so after unticking a name must be
// picked again.
void frmImportaCatalogosCartaPorte::chkTodos_Click() {
  cmbCatalogosCartaPorte->setCurrentIndex(-1);
  cmbCatalogosCartaPorte->setEnabled(!chkTodos->isChecked());
}

void frmImportaCatalogosCartaPorte::Importa() {
  const QString titulo = QStringLiteral("Importación de Catálogos Carta Porte");
  const QString ruta = txtArchivoExcel->text();
  if (ruta.isEmpty()) {
    s_.mensajes->Muestra(QStringLiteral("Se debe especificar el nombre del Archivo."), titulo, Icono::Informacion);
    return;
  }
  // A ticked box leaves the index at -1, so testing the index alone would refuse a run of all
  // catalogs.
  if (cmbCatalogosCartaPorte->currentIndex() < 0 && !chkTodos->isChecked()) {
    s_.mensajes->Muestra(QStringLiteral("Seleccione un catálogo de la lista o marque la casilla para importar todos."),
                         titulo, Icono::Informacion);
    return;
  }
  ImportacionCartaPorte importacion(s_, *importador_);
  importacion.Importa(ruta, cmbCatalogosCartaPorte->currentText(), chkTodos->isChecked(),
                      [this](int posicion, const QString&) {
                        Avanza(posicion, int(ImportacionCartaPorte::Catalogos().size()));
                      });
}
