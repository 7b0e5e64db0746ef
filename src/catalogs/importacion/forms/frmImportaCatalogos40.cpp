#include "catalogs/importacion/forms/frmImportaCatalogos40.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

#include "catalogs/importacion/ImportacionCatalogos40.h"
#include "platform/ui/EnCurso.h"
#include "shell/MantenimientoInicio.h"

frmImportaCatalogos40::frmImportaCatalogos40(Sesion& sesion, QWidget* padre)
    : FormaImportacion(sesion,
                       {{5400, 1500, 5865, 4020}, {3300, 0, 2535, 615}, {70, 600, 5775, 2055}, {240, 2880, 4455, 495},
                        {4920, 2880, 800, 600}, {240, 3360, 4095, 255}, "cmbCatalogos40", true,
                        QStringLiteral("/templates/PlantillaCatalogosCFDI4.0.xls"), kLibroSatCfdi, QStringLiteral("4.0")},
                       padre) {
  setObjectName(QStringLiteral("frmImportaCatalogos40"));
  setWindowTitle(QStringLiteral("Importar Catálogos CFDI 4.0"));
  cmbCatalogos40 = lista_;
  cmbCatalogos40->addItems(ImportacionCatalogos40::Catalogos());
  cmbCatalogos40->setCurrentIndex(-1);
  cmbCatalogos40->setEditText(QString());
}

void frmImportaCatalogos40::Importa() {
  // While a run shows the catalog under way in the list, its completer (which
  // would match the names again for each one shown) is set aside, held by the
  // list meanwhile: the line edit deletes a completer of its own that it drops.
  QLineEdit* texto = cmbCatalogos40->lineEdit();
  QCompleter* completer = texto ? texto->completer() : nullptr;
  QObject* dueno = completer ? completer->parent() : nullptr;
  EnCurso apartado(nullptr);
  if (completer) {
    completer->setParent(cmbCatalogos40);
    texto->setCompleter(nullptr);
    // It comes back however the run ends.
    apartado.AlTerminar([this, texto, completer, dueno] {
      texto->setCompleter(completer);
      completer->setParent(dueno);
      completer->setWidget(cmbCatalogos40);
      completer->setCompletionPrefix(cmbCatalogos40->currentText());
    });
  }
  ImportacionCatalogos40 importacion(s_, *importador_);
  importacion.Importa(txtArchivoExcel->text(), cmbCatalogos40->currentText(), chkTodos->isChecked(),
                      [this](int posicion, const QString&) {
                        Avanza(posicion, int(ImportacionCatalogos40::Catalogos().size()));
                      });
  MuestraPendiente();  // the list ends the run at the last catalog it reached
}

void frmImportaCatalogos40::MuestraPosicion(int posicion) { cmbCatalogos40->setCurrentIndex(posicion - 1); }
