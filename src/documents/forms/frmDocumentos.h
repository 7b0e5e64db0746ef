#pragma once
#include <QWidget>

#include "documents/BusquedaDocumentos.h"
#include "documents/ComandosDocumentos.h"
#include "documents/Mod_Documentos.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class ModeloDocumentos;
struct Sesion;
struct TipoDocumento;

// Shows the cancellation-reason form for the document as a dialog of `origen`
// (the documents window), modal to it, in front of it and active; `alTerminar`
// runs after its send.
void AbreCancelacionMotivo(Sesion& s, const DatosCancelacion& d, QWidget* origen, std::function<void()> alTerminar);

// "Documentos Electrónicos": the documents browser. Lists the issued documents of
// one kind and branch with their status, filtered by series, folio, receiver and
// dates, and acts on the selected row (cancel, SAT status, duplicate XML, view PDF,
// send by e-mail).
class frmDocumentos : public QWidget {
  Q_OBJECT
public:
  explicit frmDocumentos(Sesion& sesion, QWidget* padre = nullptr);

  QComboBox* cmbDocumento;
  QComboBox* cmbSucursal;
  QComboBox* txtSerie;
  QSpinBox* TDBFolio;
  QComboBox* txtRFC;
  QComboBox* txtNombreCliente;
  QCheckBox* CHKFECHA;
  QDateEdit* dtpfecha;
  QDateEdit* dtpfechafin;
  QPushButton* cmdbuscar;
  QLabel* lblTitulo;
  QLabel* lblTotalDocumentos;
  QTableView* GridDocumentos;  // a view over ModeloDocumentos
  QPushButton* cmdCancelarXML;
  QPushButton* cmdStatusXML;
  QPushButton* cmdDuplicadoXML;
  QPushButton* cmdVisualizarPDF;
  QPushButton* cmdEnviarDocto;
  QPushButton* cmdSalir;

  QString sTablaDocumento;
  bool bBorrando = false;

  // The services of the commands and of the document actions; the defaults are
  // the program's, tests replace them.
  ServiciosDocumentos servicios;
  GanchosDocumentos ganchos;
  Mod_Documentos& Modulo() { return modulo_; }

  void cmdbuscar_Click();
  void LlenarCampos_txtRFC(QComboBox* caja);
  void LlenarCampos_txtNombreCliente(QComboBox* caja);
  void AutoCompletar_txtRFC(QComboBox* caja);
  void AutoCompletar_txtNombreCliente(QComboBox* caja);
  void BorrarAutoCompletar_txtRFC(QComboBox* caja);
  void BorrarAutoCompletar_txtNombreCliente(QComboBox* caja);

  void cmbDocumento_Click();
  void cmbSucursal_Click();
  void txtSerie_Click();
  // Runs a command button on the selected row.
  void Ejecuta(ComandoDocumento comando);
  bool EsGridVacio() const;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  const TipoDocumento* Tipo() const;
  FiltrosDocumentos Filtros() const;
  void ConfiguraGridDocumentos();
  void AjustaColumnas();
  void LlenaComboSucursales();
  // The chosen kind's title, table and lists (these once a branch is chosen);
  // false when a kind or a branch is missing.
  bool AplicaTipo();
  void LlenaCombosCliente();
  void LlenaComboSeries();
  bool TipoRequerido();
  void Advierte(QWidget* control, const QString& texto);
  void Completa(QComboBox* caja);
  void LlenaCampos(QComboBox* caja, bool porRfc);
  void ReportaError(const QString& que, const QString& texto);
  void PonServiciosPredeterminados();

  Sesion& sesion_;
  Mod_Documentos modulo_;
  ModeloDocumentos* modeloDocumentos_ = nullptr;
};
