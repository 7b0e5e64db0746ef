#pragma once
#include <QDialog>
#include <functional>
#include <utility>
#include <vector>

#include "capture/cartaporte/SubformasCP.h"
#include "capture/cartaporte/forms/ControlesSubformaCP.h"

class CajaNumero;
class ComboCaptura;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class frmSeleccionCatalogoCP;
struct Sesion;

// "Carta Porte - Mercancías - Mercancía": one goods row of the capture with its
// detail (maritime weights) and its three child lists (customs documents,
// identification guides, quantities per origin and destination). The child
// rows are written as each is added; the goods row and its detail by
// "Agregar"/"Guardar". A new goods row left unsaved takes its child rows along.
class frmComplementoCartaPorteMercancia : public QDialog {
  Q_OBJECT
public:
  frmComplementoCartaPorteMercancia(Sesion& sesion, frmSeleccionCatalogoCP& selector, QWidget* padre = nullptr);

  // Set by the opener.
  QString sucursal, SERIECP;
  int FOLIOCP = 0;
  int Partida = 0;
  // The capture form's transport section, international-transport answer and
  // entry or exit of the goods.
  QString TipoCartaPorte, TransporteInternacional, EntradaOSalida;
  // The document's TipoDeComprobante ("T" a transfer), which decides the guides.
  QString TipoComprobante;
  std::function<void()> LLenarGridMercancias;
  SubformaCP::MuestraSelector muestraSelector;
  // 1 once a hazardous product key was entered since the last opening.
  int VMPeligroso = 0;

  void Form_Load();
  void cmdAgregar_Click();
  bool ValidaMercancia();
  void CmbBienesTransp_Change();
  void txtCantidad_Validate();
  // The three lists.
  enum class Hija { Documentos, Guias, Cantidades };
  void Agrega(Hija h);
  void Modifica(Hija h);
  void Elimina(Hija h);
  void LlenaGrid(Hija h);
  bool Guardada() const { return guardada_; }

  QTabWidget* SSTMercancias;
  ComboCaptura* CmbBienesTransp;
  ComboCaptura* CmbClaveSTCC;
  ComboCaptura* CmbClaveUnidad;
  ComboCaptura* CmbClaveMaterialPeligroso;
  ComboCaptura* CmbEmbalaje;
  ComboCaptura* CmbMoneda;
  ComboCaptura* CmbFraccionArancelaria;
  ComboCaptura* CmbUnidadPeso;
  QPushButton* CmdBuscarClavePordServ;
  QPushButton* CmdBuscarClaveSTCC;
  QPushButton* CmdBuscarClaveUnidad;
  QPushButton* CmdBuscarClaveMaterialPeligroso;
  QPushButton* CmdBuscarEmbalaje;
  QPushButton* CmdBuscarMoneda;
  QPushButton* CmdBuscarFraccionArancelaria;
  QPushButton* CmdBuscarClaveUnidadPeso;
  QLineEdit* txtDescripcion;
  CajaNumero* txtCantidad;
  ComboCaptura* CmbUnidad;
  QLineEdit* txtDimensiones;
  ComboCaptura* CmbMaterialPeligroso;
  QLineEdit* TxtDescripcionEmbalaje;
  CajaNumero* txtPesoEnKg;
  CajaNumero* TxtValorMencancia;
  QLineEdit* TxtUUIDComercioExterior;
  ComboCaptura* CmbTipoMateria;        // c_TipoMateria, for international transport
  QLineEdit* TxtDescripcionMateria;    // when the type is "05" (other)
  // Sanitary data, captured once a COFEPRIS sector is chosen.
  QGroupBox* frmCofepris;
  ComboCaptura* CmbSectorCOFEPRIS;
  ComboCaptura* CmbFormaFarmaceutica;
  ComboCaptura* CmbCondicionesEspTransp;
  QLineEdit* TxtFechaCaducidad;  // aaaa-mm-dd
  // The sanitary text box whose value goes to `columna` (e.g. "LoteMedicamento").
  QLineEdit* CampoCofepris(const char* columna) const;
  QGroupBox* frmDetalleMercancia;
  CajaNumero* TxtPesoBruto;
  CajaNumero* TxtPesoNeto;
  CajaNumero* TxtPesoTara;
  CajaNumero* TxtNumeroPiezas;
  // Customs documents: the type of c_DocumentoAduanero; a pedimento's office,
  // patent, year of validation, number and importer's RFC; the other types'
  // identifier.
  ComboCaptura* CmbTipoDocumento;
  ComboCaptura* txtAduana;
  ComboCaptura* txtPatente;
  QDateEdit* DTPFecha;
  QLineEdit* txtPedimentos;
  QLineEdit* TxtRFCImpo;
  QLineEdit* TxtIdentDocAduanero;
  QTableWidget* GridDocumentos;
  // Guides.
  QLineEdit* txtNumGuia;
  QLineEdit* txtDescripGuia;
  CajaNumero* txtPesoGuiaIdentificacion;
  QTableWidget* GridGuiasIdentificacion;
  // Quantities.
  CajaNumero* TxtCantidadCantidadTrasporta;
  QLineEdit* TxtIdOrigenCantidadTrasporta;
  QLineEdit* TxtIdDestinoCantidadTrasporta;
  ComboCaptura* CmbClaveTrasporteCantidadTrasporta;
  QTableWidget* GridCantidadTrasporta;
  QPushButton* cmdAgregar;
  QPushButton* CmdCancelar;
  QPushButton* BotonAgregar(Hija h) const;

protected:
  void done(int r) override;

private:
  struct DefHija;
  const DefHija& Def(Hija h) const;
  int& Actual(Hija h);
  QTableWidget* Grid(Hija h) const;
  QWidget* ConstruyeMercancia();
  QWidget* ConstruyeDetalle();
  QWidget* ConstruyeCofepris();
  void CmbSectorCOFEPRIS_Change();
  bool ValidaCofepris();
  QWidget* ConstruyeLista(Hija h);
  void ConfiguraPestanasMercancia();
  void CargaMercancia();
  void Completa(ComboCaptura* combo, int catalogo, bool ahora = false);
  void Deja(ComboCaptura* combo, int catalogo);
  bool ValidaDocumento();
  void CmbTipoDocumento_Change();
  bool Importacion() const;
  void TraePedimentos();
  bool ValidaCantidadTrasporta();
  bool Falla(const QString& texto, QWidget* campo, bool foco);
  SubformasCP::ClaveCP Clave() const { return {SERIECP, FOLIOCP}; }
  SubformasCP::FiltroCP FiltroPartida() const;
  void LlenaCatalogo(ComboCaptura* combo, ListaComplemento lista);

  Sesion& sesion_;
  frmSeleccionCatalogoCP& selector_;
  QString marcaPeligroso_;
  QString productoPeligro_;  // the product key whose mark set Material Peligroso last
  void HabilitaPeligroso();
  // The key boxes and their catalogs' numbers.
  std::vector<std::pair<ComboCaptura*, int>> claves_;
  int partidaDocumentoActual_ = 0, partidaGuiaActual_ = 0, partidaCantidadActual_ = 0;
  bool nueva_ = false;
  bool guardada_ = false;
  bool muestraCantidades_ = false;
};
