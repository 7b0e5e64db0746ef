#pragma once
#include <QWidget>
#include <functional>

#include "importacion/ImportacionDatos.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
struct Sesion;

// "Importación de Datos ": imports invoices or credit notes from a workbook
// made on the import template and has them issued in one run ("Generar").
class frmImportacionDatos : public QWidget {
  Q_OBJECT
public:
  explicit frmImportacionDatos(Sesion& sesion, QWidget* padre = nullptr);

  ImportacionDatos& Datos() { return datos_; }
  // The form is laid out by position: its size is its fixed size.
  QSize sizeHint() const override { return size(); }
  // The open-file dialog of "Buscar": the chosen path, empty when cancelled.
  // Tests replace it.
  std::function<QString(const QString& carpeta)> eligeArchivo;
  // Where "Descargar Plantilla" writes the template when no template server is
  // set (the save-file dialog, from the suggested path): empty when cancelled.
  // Tests replace it.
  std::function<QString(const QString& sugerido)> eligeDestino;

  bool ValidaSeleccion();
  void LlenaComboSeries();
  void AgregaEstatus(const QString& texto);
  void cmdGenerar_Click();
  void cmdArchivo_Click();

private:
  void Form_Load();
  void cmbDocumento_Click();
  void txtSerie_Change();
  void cmdDescargarPlantilla_Click();
  void Avanza(int fila, int filas);

  Sesion& s_;
  ImportacionDatos datos_;
  QString ultimoArchivo_;  // the name the file dialog still holds

  QComboBox* cmbsucursal;
  QComboBox* cmbDocumento;
  QComboBox* txtSerie;
  QLineEdit* txtNomArchivo;
  QPushButton* cmdArchivo;
  QPushButton* cmdDescargarPlantilla;
  QCheckBox* chkgarantia;
  QCheckBox* CHKSERVICIO;
  QCheckBox* CHKPROMOCION;
  QCheckBox* CHKCUPON;
  QCheckBox* CHKPAGARE;
  QCheckBox* ChkDesgloce;
  QCheckBox* chkDesgloceIva;
  QCheckBox* chkAddendaPdf;
  QCheckBox* chkReporteDetallado;
  QListWidget* ListStatus;
  QProgressBar* PBAvance;
  QPushButton* cmdGenerar;
  QPushButton* Command2;
};
