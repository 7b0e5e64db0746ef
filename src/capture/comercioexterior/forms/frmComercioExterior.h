#pragma once
#include <QStringList>
#include <QWidget>
#include <functional>

#include "capture/comercioexterior/AlmacenCE.h"
#include "capture/comercioexterior/ModComplementoCE.h"

class CajaNumero;
class GuardiaCambios;
class ComboCaptura;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class frmFacturar;
struct Sesion;

// "Complemento de Comercio Exterior": the foreign-trade capture of the document
// that the invoice form is capturing, stored in the scratch rows of the user's
// capture key. Modeless over the invoice form.
class frmComercioExterior : public QWidget {
  Q_OBJECT
public:
  explicit frmComercioExterior(Sesion& sesion, QWidget* padre = nullptr);

  // Set by the invoice form before the opening.
  int ClaveCaptura = 0;
  // What the form reads of the invoice form: its document kind, comprobante
  // type, receiver RFC, and the UUIDs of its related documents up to the current row.
  std::function<QString()> documento;
  std::function<QString()> tipoComprobante;
  std::function<QString()> rfcReceptor;
  std::function<QStringList()> uuidsRelacionados;
  // The invoice's receiver (the client) as the recipient of the goods: its
  // name and its address as the invoice form holds them.
  struct Cliente {
    QString nombre;
    ModComplementoCE::ReceptorCE domicilio;  // its country as its key ("" when it names none)
    QString pais;                             // the country as the invoice form shows it
  };
  std::function<Cliente()> cliente;
  // The invoice's currency, its TipoCambio as written and its concepts, which
  // bound the goods' dollars.
  struct Factura {
    QString moneda, tipoCambio;
    std::vector<ConceptoCE> conceptos;
  };
  std::function<Factura()> factura;
  // Run as the form closes (after "Salir", the close button or a store).
  std::function<void()> alCerrar;

  int PartidaCE = 0;
  int DescEspeCE = 0;

  void Form_Load();
  void EncabezadosGridsCE();
  // The fills (before the form is shown).
  void PrellenaFormaCE(const PrellenadoCE& p);
  void CargaFormaCEDesdeTemp();
  // What the form shows once filled is its unchanged state: "Salir" and the
  // close button ask only when something was typed after it.
  void MarcaSinCambios();

  // Handlers.
  void CheckPropietario_Click();
  void cmbMtraslado_Change();
  void CmbCerOr_Change();
  void txtECurp_Change();
  void cmdAgregaDetCe_Click();
  void cmdModificaDetCe_Click();
  void cmdEliminaDetCe_Click();
  void AgregaDesc_Click();
  void ModificaDesc_Click();
  void EliminaDesc_Click();
  void cmdAlmacenar_Click();
  void cmdSalir_Click();
  void txtECodigoPostal_Change();
  void txtECodigoPostal_LostFocus();
  void TxtDCodigoPostal_Change();
  void TxtDCodigoPostal_LostFocus();
  void TxtDNumRegIdTrib_Change();
  void cmdDestinatarioCliente_Click();
  // The dollar's rate typed: the goods of an invoice in another currency take
  // their dollars from its lines at that rate.
  void TDBNcambio_Change();
  // A good's quantity or unit value typed: its dollars follow them.
  void ValorUsdDeLoTecleado();

  // The form's content as the store reads it.
  FormaCE Contenido() const;

  QTabWidget* SSTab1;
  QTabWidget* SSTab2;
  ComboCaptura *cmbMtraslado, *CmbCPedimento, *CmbCerOr, *Cmbincoterm;
  QLineEdit *Txtncer, *Txtnconf, *Txtobscom, *txtVersion;
  CajaNumero *TDBNcambio, *TDBNTUSD;
  QLineEdit *txtECurp, *txtECodigoPostal, *txtEDireccion, *TxtENumInt, *TxtENumExt, *TxtERef;
  ComboCaptura *txtEPais, *txtEColonia, *txtECiudad, *txtEDelegacion, *txtEEstado;
  QLineEdit *TxtDNumRegIdTrib, *TxtDNombre, *TxtDCodigoPostal, *TxtDDireccion, *TxtDNumInt, *TxtDNumExt, *TxtDRef;
  ComboCaptura *txtDPais, *txtDColonia, *txtDCiudad, *txtDDelegacion, *txtDEstado;
  QPushButton* cmdDestinatarioCliente;
  QLineEdit* TxtMerIden;
  ComboCaptura *Cmbmercfrac, *Cmbmeruni;
  CajaNumero *TDBNmercan, *TDBNmervalun, *TDBNmervausd;
  QPushButton *cmdAgregaDetCe, *cmdModificaDetCe, *cmdEliminaDetCe;
  QTableWidget* MSFlexMerc;
  QLineEdit *TxtDEIden, *Txtmermarca, *Txtmermodelo, *Txtmersubmodelo, *Txtmerserie;
  QPushButton *AgregaDesc, *ModificaDesc, *EliminaDesc;
  QTableWidget* MSFlexDet;
  QCheckBox* CheckPropietario;
  QLabel *lblResidenciaFiscal, *lblRegIdReceptor;
  // What a changed postal code did to the issuer's and the recipient's colonia.
  QLabel *lblEColonia, *lblDColonia;
  ComboCaptura* txtPResidenciaFiscal;
  QLineEdit* TxtPNumRegIdTrib;
  QPushButton *cmdAlmacenar, *cmdSalir;

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  void SumaTotalUsd();
  QWidget* ConstruyeGenerales();
  QWidget* ConstruyeDomicilio(bool emisor);
  QWidget* ConstruyeMercancias();
  QWidget* ConstruyeDescripciones();
  void Aviso(const QString& texto);
  void LlenaDomicilio(bool emisor, bool estado, bool mexico, bool todasLasLocalidades);
  QString PaisDestinatario() const;
  // A colonia of a Mexican address: shown as its postal code's item, or refused
  // at its box, naming it, when the code lacks it (true).
  bool RevisaColonia(bool emisor);
  void MuestraColoniaDe(bool emisor);
  // The word under the address of what its postal code did to its colonia.
  void NotaColoniaDe(bool emisor, const QString& texto);
  bool revisandoColonia_ = false;
  void EscribeFila(QTableWidget& grid, int fila, const QStringList& celdas);
  void EliminaFila(QTableWidget& grid, int& contador, bool& cambiando, int& filaCambio);
  void Reinicia();

  Sesion& sesion_;
  GuardiaCambios* guardia_ = nullptr;
  PrellenadoCE prellenado_;  // the invoice's lines and rate the pre-fill took
  bool cambiandoMerc_ = false;
  int filaMerc_ = 0;
  bool cambiandoDesc_ = false;
  int filaDesc_ = 0;
};

// Puts the foreign-trade form behind the invoice form's complement list.
void InstalaComercioExterior(frmFacturar& forma);
