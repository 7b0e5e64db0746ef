#include "catalogs/importacion/forms/frmImportaCatalogos33.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "catalogs/importacion/ImportacionCatalogos33.h"

frmImportaCatalogos33::frmImportaCatalogos33(Sesion& sesion, QWidget* padre)
    : FormaImportacion(sesion,
                       // The form is 300 twips taller than its caption area needs, for the
                       // bar of the rows written.
                       {{45, 435, 5910, 3240}, {0, 0, 0, 0}, {70, 0, 5775, 2055}, {240, 2280, 4455, 495},
                        {4920, 2280, 800, 600}, {240, 2700, 4455, 150}, "cmbCatalogos33", true, QString()},
                       padre) {
  setObjectName(QStringLiteral("frmImportaCatalogos33"));
  setWindowTitle(QStringLiteral("Importar Catálogos CFDI 3.3"));
  cmdDescargarPlantilla->hide();
  cmdDescargarPlantilla->setEnabled(false);
  cmbCatalogos33 = lista_;
  cmbCatalogos33->addItems(ImportacionCatalogos33::Catalogos());
  cmbCatalogos33->setCurrentIndex(-1);
  cmbCatalogos33->setEditText(QString());
}

void frmImportaCatalogos33::Importa() {
  ImportacionCatalogos33 importacion(s_, *importador_);
  importacion.Importa(txtArchivoExcel->text(), cmbCatalogos33->currentText(), chkTodos->isChecked());
  // After a run the list shows its last name, as the run went through the list.
  if (chkTodos->isChecked() && !txtArchivoExcel->text().isEmpty())
    cmbCatalogos33->setCurrentIndex(int(ImportacionCatalogos33::Catalogos().size()) - 1);
}
