#pragma once
#include <QDialog>
#include <functional>

#include "capture/cartaporte/SubformasCP.h"
#include "capture/cartaporte/forms/ControlesSubformaCP.h"

class CajaNumero;
class ComboCaptura;
class DomicilioCP;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class CajaHora;
class frmSeleccionCatalogoCP;
struct Sesion;

// "Complemento Carta Porte - Ubicaciones - Ubicación": one origin or
// destination of the capture with its sender or addressee, station, date and
// time, distance and, when "Considerar Domicilio" is ticked, its address.
class frmComplementoCartaPorteUbicacion : public QDialog {
  Q_OBJECT
public:
  frmComplementoCartaPorteUbicacion(Sesion& sesion, frmSeleccionCatalogoCP& selector, QWidget* padre = nullptr);

  // Set by the opener.
  QString sucursal, SERIECP;
  int FOLIOCP = 0;
  int Partida = 0;
  QString TipoTransporte;  // the saved section; the load turns it into its SAT code
  // The capture form's international-transport combo (items "Sí", "No") and its
  // locations grid refill.
  ComboCaptura* CmbTrasporteInternacional = nullptr;
  std::function<void()> LLenarGridUbicaciones;
  SubformaCP::MuestraSelector muestraSelector;

  void Form_Load();
  void cmdAgregar_Click();
  bool ValidaUbicacion();
  void CmbNumEstacion_Change();
  void CmbResidenciaFiscal_Change();
  void CmbTipoEstacion_Click();
  void CmdBuscarEstacion_Click();
  void CmdBuscarResidenciaFiscal_Click();
  bool Guardada() const { return guardada_; }

  ComboCaptura* cbTipoUbicacion;
  QLineEdit* txtIDUbicaciones;
  QLineEdit* TxtRFCRemitenteDestinatarios;
  QLineEdit* TxtNombreRemitenteDestinatario;
  QLineEdit* txtNumRegIdTrib;
  ComboCaptura* CmbResidenciaFiscal;
  QPushButton* CmdBuscarResidenciaFiscal;
  ComboCaptura* CmbTipoEstacion;
  ComboCaptura* CmbNumEstacion;
  QPushButton* CmdBuscarEstacion;
  QLineEdit* txtNombreEstacion;
  ComboCaptura* CmbNavegacionTrafico;
  QDateEdit* TxtFechaSalidaLlegada;
  CajaHora* TxtHoraSalidaLlegada;
  CajaNumero* txtDistanciaRecorrida;
  QCheckBox* ChkConsiderarDomicilio;
  DomicilioCP* FrameDomicilio;
  QPushButton* cmdAgregar;
  QPushButton* CmdCancelar;

protected:
  void done(int r) override;

private:
  void HabilitaCamposEstacion();
  void CargaUbicacion();
  bool Rechaza(const QString& texto, QWidget* campo, bool foco);
  SubformasCP::ClaveCP Clave() const { return {SERIECP, FOLIOCP}; }

  Sesion& sesion_;
  frmSeleccionCatalogoCP& selector_;
  QStringList patrones_;
  bool guardada_ = false;
};
