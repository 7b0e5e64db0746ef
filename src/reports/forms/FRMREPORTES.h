#pragma once
#include <QWidget>
#include <functional>
#include <memory>

#include "reports/ConsultasGestion.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class Reporte;
struct Sesion;

// "Reportes": lists of issued documents by period (one kind, one month) or by
// series, folio range, dates and client, shown in the summary, detailed or
// payments layout. Reads only.
class FRMREPORTES : public QWidget {
  Q_OBJECT
public:
  explicit FRMREPORTES(Sesion& sesion, QWidget* padre = nullptr);

  QTabWidget* SSTab1;
  // Period report.
  QRadioButton *optFacturas, *optNotasCred, *optNotasCargo, *optNotasDesc, *optRecPag;
  QComboBox* CmbPeriodo;
  QDateEdit* dtpAnio;
  QCheckBox *chkDetallePeriodo, *chkDetalleImpuestosPeriodo;
  QPushButton *CmdSHP, *cmdsalir;
  // General report.
  QComboBox *TXTSERIE, *txtRFC, *txtNombreCliente;
  QSpinBox *TDBFOLIO, *TDBFOLIOF;
  QCheckBox* CHKFECHA;
  QDateEdit *dtpfecha, *dtpfechafin;
  QCheckBox *chkDetalle, *chkDetalleImpuestos;
  QPushButton *CmdExportarPDF, *CmdSalirReporte;

  void Form_Load();
  void CmdSHP_Click();
  void CmdExportarPDF_Click();
  void LlenarCampos_txtRFC(QComboBox* caja);
  void LlenarCampos_txtNombreCliente(QComboBox* caja);
  void AutoCompletar_txtRFC(QComboBox* caja);
  void AutoCompletar_txtNombreCliente(QComboBox* caja);
  void BorrarAutoCompletar_txtRFC(QComboBox* caja);
  void BorrarAutoCompletar_txtNombreCliente(QComboBox* caja);

  // Shows a layout ready to run (its viewer by default); tests take it instead.
  std::function<void(std::shared_ptr<Reporte>)> muestra;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void LlenaCombosFiltros();
  void LlenaCliente(bool porRfc, QComboBox* caja);
  void Ejecuta(const ConsultaGestion& c, bool detalle, bool impuestos);
  Sesion& s_;
  bool bBorrando = false;
};
