#pragma once
#include <QWidget>
#include <vector>

#include "documents/BusquedaDocumentos.h"
#include "documents/ComandosDocumentos.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
struct Sesion;
struct TipoDocumento;

// "Cancelación de Documentos V20": the issued documents of one kind, of every
// branch, filtered by client, series, folio and dates; a double-click on a row
// runs the documents browser's cancellation steps on it (SAT status query of a
// document in process, internal cancellation of one without stamp, or the
// cancellation-reason form). No command opens it.
class frmCancelacionV20 : public QWidget {
  Q_OBJECT
public:
  explicit frmCancelacionV20(Sesion& sesion, QWidget* padre = nullptr);

  // The services of the cancellation steps; the program's unless a test sets others.
  ServiciosDocumentos servicios;

  void Form_Load();
  void cmbDocumento_Click();
  void cmdbuscar_Click();
  void GridDocumentos_DblClick(int fila);
  bool EsGridVacio() const;
  void LlenarCampos_txtNombreCliente(QComboBox* caja);
  void LlenarCampos_txtRFC(QComboBox* caja);
  void AutoCompletar_txtNombreCliente(QComboBox* caja);
  void AutoCompletar_txtRFC(QComboBox* caja);
  void BorrarAutoCompletar_txtNombreCliente(QComboBox* caja);
  void BorrarAutoCompletar_txtRFC(QComboBox* caja);

  QComboBox *cmbDocumento, *txtNombreCliente, *txtRFC, *txtSerie;
  QSpinBox* TDBFolio;
  QCheckBox* CHKFECHA;
  QDateEdit *dtpfecha, *dtpfechafin;
  QPushButton *cmdbuscar, *cmdSalir;
  QLabel* lblTitulo;
  QTableWidget* GridDocumentos;
  QString sTabla;
  bool bBorrando = false;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  const TipoDocumento* Tipo() const;
  void VaciaGrid();
  void LlenaCampos(QComboBox* caja, bool porRfc);
  void Completa(QComboBox* caja);
  void ReportaError(const QString& que, const QString& texto);

  Sesion& sesion_;
  // The rows listed, in the browser's cell order.
  FilasDocumentos filas_;
};
