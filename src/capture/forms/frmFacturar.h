#pragma once
#include <utility>
#include <vector>
#include <QDate>
#include <QPointer>

#include "capture/forms/FormaCaptura.h"

class PartidasFacturar;
class EmisionFacturar;

// The invoice capture form ("Insertar un documento"): "Factura", "Factura Global",
// "Nota de Crédito" and "Traslado". The line dialog, the totals and the issue
// steps are wired in through the hooks below; the form itself runs no SQL.
class frmFacturar : public FormaCaptura {
  Q_OBJECT
public:
  explicit frmFacturar(Sesion& sesion, QWidget* padre = nullptr);
  ~frmFacturar() override;

  // The load sequence (also run by the first showing).
  void Form_Load() override;
  // "&Salir": this user's scratch rows of the capture, then close.
  void cmdSalir_Click();

  // Lists and series (the issue steps call CargaListasFactura after a document).
  void CargaListasFactura();
  void CargaSeriesFactura();
  void CargaDatosEmisor();
  void LimpiarGridDocPagos();

  // Hooks of the line, tax, totals and issue pieces. Each gets this form.
  struct Ganchos {
    std::function<void(frmFacturar&)> InicializarGrids;         // line, tax and addenda grid headers
    std::function<void(frmFacturar&)> InicializarGridImpuestos;
    std::function<void(frmFacturar&)> CalculaTotales;           // totals, taxes and amount in words
    std::function<void(frmFacturar&)> AgregarPartida;           // cmdAgregar
    std::function<void(frmFacturar&)> EliminarPartida;          // cmdEliminar
    std::function<void(frmFacturar&, int fila)> ModificarPartida;  // cmdModificar, double-click on MSFGfactura
    std::function<void(frmFacturar&)> GeneraDocumento;          // cmdGenerar
    std::function<void(frmFacturar&)> VistaPreviaDocumento;     // cmdPreview
  };
  Ganchos ganchos;
  // The lines, tax grid and totals (set up by the constructor through the hooks).
  PartidasFacturar* partidas = nullptr;
  // "Generar Documento" and "Vista Previa" (set up by the constructor through the hooks).
  EmisionFacturar* emision = nullptr;

  // Opening a complement or addenda form by its list entry: given this form and
  // the entry's form when it is still open (null otherwise), returns the form to
  // show. An entry without an opener tells the user that the module is not
  // available yet.
  using AbreModulo = std::function<QWidget*(frmFacturar&, QWidget* abierta)>;
  std::map<QString, AbreModulo> formasComplemento;
  std::map<QString, AbreModulo> formasAddenda;

  // Header fields of the invoice form.
  ComboCaptura* txtMetodoPago;
  ComboCaptura* txtFormaPago;
  ComboCaptura* txtPeriodicidad;
  ComboCaptura* txtMeses;
  QDateEdit* dtpAnio;  // object name "dtpAño"
  QLineEdit* txtPlazo;
  QLineEdit* txtDescuento;
  QLineEdit* txtDescripRet1;
  QLineEdit* txtDescripRet2;

  // Addenda and complement sections.
  PanelPlegable* frameAddendas;
  QCheckBox* chkAddenda;
  QLabel* lblTitulo;
  ComboCaptura* txtTitulo;
  QLineEdit* txtNombreCampo;
  QLineEdit* txtValorCampo;
  QPushButton* cmdAgregaCampo;
  QPushButton* cmdEliminaCampo;
  QTableWidget* MSFGaddenda;
  QCheckBox* chkAddendaPdf;
  PanelPlegable* frameComplementos;
  QCheckBox* chkComplemento;
  QLabel* lblTipoComplemento;
  ComboCaptura* txtComplementos;
  short PartidaAddenda = 0;

  // Detail tab: lines, taxes and totals.
  QScrollArea* frameFondoDetalle;
  QWidget* frameMovilDetalle;
  QWidget* framePartidas;
  QTableWidget* MSFGfactura;
  QPushButton* cmdAgregar;
  QPushButton* cmdModificar;
  QPushButton* cmdEliminar;
  QCheckBox* chkImpuestoPartida;  // the document tax as the sum of the lines' taxes
  PanelPlegable* frameImpuestos;
  QLabel* lblFrameImpuestos;
  QTableWidget* MSFGImpuestos;
  QWidget* frameTotales;
  ComboCaptura* txtMoneda;
  CajaNumero* tdbTipoCambio;
  CajaNumero* tdbSubtotal;
  CajaNumero* tdbDescuento;
  CajaNumero* tdbImpuesto;
  CajaNumero* tdbIeps;
  CajaNumero* tdbRetencionISR;
  CajaNumero* tdbRetencionIVA;
  CajaNumero* tdbOtrasRetenciones;
  CajaNumero* TDBTotalImpuestosTraslados;
  CajaNumero* TDBTotalImpuestosRetenidos;
  CajaNumero* tdbTotal;
  CajaNumero* tdbPorcentajeIva;
  QLineEdit* txtImporteLetra;

  // Liverpool detallista values, set by its addenda form.
  QString Orden, ClaveVend, glnBuyer, glnVendedor, DescCargoGlobal, ImporteDescGlobal;
  QDate FechRef;

  // Handlers the chains run (public so that the other pieces and tests reach them).
  void cmbDocumento_Click() override;
  void txtSerie_Click();
  void cmbSucursal_Click();
  void txtPeriodicidad_Click();
  void txtRegimenFiscalReceptor_Click(bool clic);
  void txtUsoCFDI_Click();
  void txtExportacion_Click();
  void txtMetodoPago_Change();
  void txtMetodoPago_Click();
  void txtMoneda_Change();
  void txtMoneda_LostFocus();
  // A new document's currency (the filler's default, pesos at rate 1) and no
  // receiver: the client, its regime and its colonia, city, state and municipality.
  void IniciaMonedaYReceptor();
  void txtTipoDeComprobante_Click();
  // A transfer with Carta Porte: the receiver boxes hold the issuer (its RFC,
  // name, fiscal postal code, address and regime) and are closed to clients, with
  // the word that says why; otherwise they are open again.
  void AplicaReceptorTraslado();
  bool ReceptorFijo() const override;
  QLabel* lblReceptorEmisor;
  void chkComplemento_Click();
  void chkAddenda_Click();
  void txtComplementos_Click();
  void txtTitulo_Click();
  void cmdAgregaCampo_Click();
  void cmdEliminaCampo_Click();

  QString sRFCEmisorCE;  // the company's RFC for the foreign-trade checks
  // The notaries capture's scratch folio (0: none taken yet); the issue reset
  // frees it with its rows.
  int lFolioTempNotarios = 0;

protected:
  CajaNumero* CajaIva() const override { return tdbPorcentajeIva; }
  void CompletaCaptura(CapturaFactura& c) const override;
  QLineEdit* CajaPlazo() const override { return txtPlazo; }
  void LlenaRegimenDelCliente(const QString& regimen) override;
  void UsoDeRfcGenerico() override;
  QString TituloCuenta() const override { return QStringLiteral("YOQFAC"); }
  void closeEvent(QCloseEvent* e) override;

private:
  void ConstruyeDetalle();
  void ConstruyeAddendasComplementos(QVBoxLayout* columna);
  void Form_Unload();
  void AbreDe(std::map<QString, AbreModulo>& tabla, const QString& entrada);
  // Shows `texto` in "Exportación" again (the choice before the foreign-trade form).
  void DevuelveExportacion(const QString& texto);
  void ContraerSecciones();
  int SoloLetras(int tecla) const;
  bool descargada_ = false;
  bool receptorFijo_ = false;
  std::vector<std::pair<QString, QString>> receptorDelEmisor_;  // what the fixed receiver wrote, box by box
  std::map<QString, QPointer<QWidget>> abiertas_;
};
