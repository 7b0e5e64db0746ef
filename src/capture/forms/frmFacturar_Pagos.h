#pragma once
#include <QPointer>

#include "capture/forms/FormaCaptura.h"

class QDateEdit;
class QTableView;
class PagosFacturar;
class EmisionPagos;

// The payment-receipt capture form ("Insertar un documento", "Recibo de Pago"):
// the invoice form's header, receptor and related CFDIs with a payments tab. The
// payment fields, the payment list and the issue steps are wired in through the
// hooks below; the form itself runs no SQL.
class frmFacturar_Pagos : public FormaCaptura {
  Q_OBJECT
public:
  explicit frmFacturar_Pagos(Sesion& sesion, QWidget* padre = nullptr);
  ~frmFacturar_Pagos() override;

  void Form_Load() override;
  void cmdSalir_Click();
  void CargaListasPago();
  void CargaSeriesPago();
  // Kept with the invoice form's shape; nothing to do on this form.
  void InicializarGridImpuestos() {}
  void LimpiarGridImpuestos() {}
  void BorraPartidas() {}

  struct Ganchos {
    std::function<void(frmFacturar_Pagos&)> InicializarGrids;      // MSFGDR and the payment list headers
    std::function<QWidget*(frmFacturar_Pagos&)> ListaPagos;        // the payment list panel to embed
    std::function<void(frmFacturar_Pagos&)> AgregaRenglonPago;
    std::function<void(frmFacturar_Pagos&)> LimpiaCamposPago;
    std::function<void(frmFacturar_Pagos&)> ActualizaRenglonPago;
    std::function<void(frmFacturar_Pagos&)> GeneraRecibo;          // cmdGenerar
    std::function<void(frmFacturar_Pagos&)> VistaPreviaRecibo;     // cmdPreview
    std::function<void(frmFacturar_Pagos&)> CargaTerminada;        // the lists are filled: show the payment
  };
  Ganchos ganchos;

  // Public members of the payment capture.
  short PartidaPago = 0;
  short Control_RP = 0;
  short partidaIDPago = 0;
  int FolioTempDRPago = 0;
  short partidaDR = 0;
  int partidaIDDR = 0;
  short INDICE = 0;

  // Payments tab.
  QScrollArea* frameFondoPagos;
  QWidget* frameMovilPagos;
  QWidget* framePagosBuscar;
  QRadioButton* optAgregaPagoUUID;
  QRadioButton* optBuscaPagoFolio;
  QLineEdit* txtUUIDPagoRel;
  QLineEdit* txtSerieDR;
  QLineEdit* txtFolioDR;
  QPushButton* CmdBuscarDR;
  QWidget* framePagosGridRelacionados;
  QTableView* MSFGDR;
  QPushButton* cmdEliminarPartidaDR;
  QWidget* framePagosDatosPag;
  QDateEdit* DTPFechaPago;
  ComboCaptura* txtFormaDePagoP;
  ComboCaptura* txtMonedaP;
  CajaNumero* TDBTipoCambioP;
  CajaNumero* TDBMontoP;
  QLineEdit* txtNumOperacion;
  QLineEdit* txtVersion;
  PanelPlegable* framePagoBancario;
  QLabel* lblFramePagoBancario;
  QLineEdit* txtRFCEmisorCtaOrd;
  QLineEdit* txtNomBancoOrdExt;
  QLineEdit* txtCtaOrdenante;
  QLineEdit* txtRFCEmisorCtaBen;
  QLineEdit* txtCtaBeneficiario;
  PanelPlegable* framePagoSPEI;
  QLabel* lblFramePagoSPEI;
  ComboCaptura* txtTipoCadPago;
  QLabel* lblCertPago;
  QLabel* lblCadPago;
  QLabel* lblSelloPago;
  QLineEdit* txtCertPago;
  QLineEdit* txtCadPago;
  QLineEdit* txtSelloPago;
  PanelPlegable* framePagosListaPagos;

  PagosFacturar* pagos = nullptr;  // the payments, their documents and totals
  EmisionPagos* emision = nullptr; // "Generar Documento" and "Vista Previa"

  void cmbDocumento_Click() override;
  void cmbSucursal_Click();

protected:
  void LlenaRegimenDelCliente(const QString& regimen) override;
  QString TituloCuenta() const override { return QStringLiteral("TRAMELOX"); }
  QString RegimenSucursal(const QString& regimen) override;
  void closeEvent(QCloseEvent* e) override;

private:
  void ConstruyePagos();
  void Form_Unload();
  bool descargada_ = false;
  QPointer<QWidget> listaPagos_;
};
