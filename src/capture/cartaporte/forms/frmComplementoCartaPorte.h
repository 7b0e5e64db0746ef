#pragma once
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <vector>

#include "capture/cartaporte/CapturaCartaPorte.h"

class CajaNumero;
class ComboCaptura;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QGroupBox;
class RegimenesAduanerosCP;
class frmSeleccionCatalogoCP;
class frmFacturar;
struct Sesion;

// "Complemento Carta Porte ": the Carta Porte 2.0 capture of the document that
// the invoice form is capturing, kept in the scratch rows under the capture's
// temporary folio FOLIOCP. Modeless over the invoice form.
class GuardiaCambios;
class frmComplementoCartaPorte : public QWidget {
  Q_OBJECT
public:
  explicit frmComplementoCartaPorte(Sesion& sesion, QWidget* padre = nullptr);
  ~frmComplementoCartaPorte() override;

  // Set by the invoice form before the opening.
  int FOLIOCP = 0;
  QString TipoComprobante;
  // The saved transport section ("Federal", "Maritimo", "Aereo", "Ferroviario").
  QString TipoCartaPorte;
  int CantConceptos = 0;
  QString sRemolque;

  // What the form asks of its neighbours. The invoice form's FolioTempCP, set by
  // Guardar and emptied by Cancelar; the document's lines for the goods prefill.
  std::function<void(int folio)> fijaFolioTempCP;
  std::function<std::vector<CapturaCartaPorte::LineaDocumento>()> lineasDocumento;
  // The list sub-forms (add with partida 0, modify with the row's number).
  std::function<void(frmComplementoCartaPorte&, CapturaCartaPorte::ListaCP, int partida)> abreSubforma;
  // The section save of the chosen option, the load of the stored section and
  // the whole-capture check before Guardar (true when it passes).
  std::function<void(frmComplementoCartaPorte&, const QString& seccion)> guardaSeccion;
  std::function<void(frmComplementoCartaPorte&)> cargaSeccion;
  std::function<bool(frmComplementoCartaPorte&)> validaCartaPorte;
  // Opens an address in the browser.
  std::function<void(const QUrl&)> abreDireccion;
  // Opens the Carta Porte catalog import, pointed at the SAT's workbook when the
  // user has one (no templates server).
  std::function<void()> abreImportacionCatalogos;

  // The opening (the form's load).
  void Form_Load();
  void RefrescaCartaPorte();
  void LLenarGridUbicaciones();
  void LLenarGridMercancias();
  void LlenarGridTiposFigura();
  void LLenarGridCarroFerroviario();
  void LLenarGridDerechosDePasoFerroviario();
  void LLenarGridContenedoresMaritimo();
  void UpdateHeadersMercancias();

  void cmdGuardar_Click();
  void CmdCancelar_Click();
  void CmdCargarPlantilla_Click();
  void CmdGuardarTipoDeTransporte_Click();
  void CmbTrasporteInternacional_Click();
  // The poles' regions are captured only for a move inside them.
  void CmbRegistroISTMO_Click();
  // The three buttons of a list.
  void Agrega(CapturaCartaPorte::ListaCP lista);
  void Modifica(CapturaCartaPorte::ListaCP lista);
  void Elimina(CapturaCartaPorte::ListaCP lista);
  QTableWidget* Grid(CapturaCartaPorte::ListaCP lista) const;

  frmSeleccionCatalogoCP* Selector() const { return selector_; }
  Sesion& SesionCP() const { return sesion_; }
  bool Guardada() const { return guardado_; }

  QTabWidget* SSCartaPorte;
  QTabWidget* TabTipoDeTransporte;
  QPushButton* cmdGuardar;
  QPushButton* cmdCancelar;
  // Header.
  ComboCaptura* CmbTrasporteInternacional;
  ComboCaptura* CmbEntradaOSalidaMercancia;
  ComboCaptura* CmbViaEntradaOSalida;
  ComboCaptura* cmbPaisOrigenDestino;
  // The customs regimes, and the chooser of the one to add.
  RegimenesAduanerosCP* Regimenes;
  ComboCaptura* CmbRegimenAduanero;
  CajaNumero* TxtTotalDistanciaRecorrida;
  ComboCaptura* CmbRegistroISTMO;
  ComboCaptura* CmbUbicacionPoloOrigen;
  ComboCaptura* CmbUbicacionPoloDestino;
  QLineEdit* TxtSeriePlantilla;
  CajaNumero* TxtFolioPlantilla;
  QPushButton* CmdCargarPlantilla;
  // Transport section.
  QRadioButton* OptAutotrasportefederal;
  QRadioButton* OptTrasporteMaritimo;
  QRadioButton* OptTrasporteAereo;
  QRadioButton* OptTrasporteFerroviario;
  QPushButton* CmdGuardarTipoDeTransporte;
  ComboCaptura* CmbPermisoSCTFederal;
  ComboCaptura* CmbConfiguracionVehicular;
  QGroupBox* FrameRemolques;
  ComboCaptura* CmbSubtipoRemolque1;
  ComboCaptura* CmbSubtipoRemolque2;
  ComboCaptura* CmbPermisoSCTMaritimo;
  ComboCaptura* CmbTipoEmbarcacionMaritimo;
  ComboCaptura* CmbNacionalidadEmbarcacionMaritimo;
  ComboCaptura* CmbTipoCargaMaritimo;
  ComboCaptura* CmbNumAutorizacionNavieroMaritimo;
  ComboCaptura* CmbPermisoSCTAereo;
  ComboCaptura* CmbCodigoTransportistaAereo;
  ComboCaptura* CmbResidenciaFiscalEmbarcador;
  ComboCaptura* CmbTipoDeServicio;
  ComboCaptura* CmbTipoDeTrafico;
  // The section boxes, found by their object names (TxtNumeroPermisoSCTFederal,
  // TxtAñoModeloFederal, tdbPrimaSeguro, ChkConsiderarRemolque1, ...).
  QLineEdit* Caja(const char* nombre) const;
  CajaNumero* Numero(const char* nombre) const;
  // Goods header.
  ComboCaptura* CmbUnidadPesoMercancias;
  CajaNumero* TxtPesoBrutoTotalMercancias;
  CajaNumero* TxtPesoNetoTotalMercancias;
  CajaNumero* TxtNumTotalMercancias;
  CajaNumero* TxtCargoPorTasacionMercancias;
  QCheckBox* ChkLogisticaInversa;

protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  // The catalog import asked for while this form was not yet on screen.
  bool importacionPendiente_ = false;
  QPointer<QWidget> importacion_;
  void AbreImportacionPendiente();
  QWidget* ConstruyeEncabezado();
  QWidget* ConstruyeTransporte();
  QWidget* ConstruyeMercancias();
  QWidget* ConjuntoLista(QWidget* padre, CapturaCartaPorte::ListaCP lista);
  void LlenaCombosCartaPorte();
  void LlenaGrid(CapturaCartaPorte::ListaCP lista);
  void Busqueda(ComboCaptura* combo, int catalogo);
  void Completa(ComboCaptura* combo, int catalogo);
  void ConfiguracionVehicular();
  void MuestraSeccion(int pestana);
  QString SeccionElegida() const;
  void Deshabilita();
  bool HayCatalogos() const;
  void HabilitaSiHayCatalogos();

  Sesion& sesion_;
  frmSeleccionCatalogoCP* selector_;
  bool guardado_ = false;      // Guardar wrote the capture
  bool almacenada_ = false;    // the capture was stored when the form opened
  bool descartada_ = false;    // Cancelar discarded it
  bool cerrada_ = false;
  GuardiaCambios* guardia_ = nullptr;
};

// Installs the "CARTA PORTE" entry of the invoice form's complement list.
void InstalaCartaPorte(frmFacturar& forma);
