#pragma once
#include <QDialog>
#include <functional>

#include "capture/cartaporte/SubformasCP.h"
#include "capture/cartaporte/forms/ControlesSubformaCP.h"

class ComboCaptura;
class DomicilioCP;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class frmSeleccionCatalogoCP;
struct Sesion;

// "Carta Porte - Figura Transporte - Partes Transporte": one transport figure of
// the capture with, for owners and lessors (types 02 and 03), its parts of
// transport and its address. The parts are written as each is saved; the figure
// and its address by "Agregar"/"Guardar". A new figure left unsaved takes the
// parts written for it along.
class frmComplementoCartaPorteFiguraTransporte : public QDialog {
  Q_OBJECT
public:
  frmComplementoCartaPorteFiguraTransporte(Sesion& sesion, frmSeleccionCatalogoCP& selector, QWidget* padre = nullptr);

  // Set by the opener.
  QString sucursal, SERIECP;
  int FOLIOCP = 0;
  int Partida = 0;
  QString TipoTransporte;
  // The capture form's figures grid refill, after a save.
  std::function<void()> LlenarGridTiposFigura;
  SubformaCP::MuestraSelector muestraSelector;

  void Form_Load();
  void cmdAgregar_Click();
  void CmdCancelar_Click();
  void cmbTiposFigura_Click();
  void CmdBuscarResidenciaFiscalFigura_Click();
  // Parts of transport.
  void cmdAgregarPartesFigura_Click();
  void cmdModificarPartesFigura_Click();
  void cmdEliminarPartesFigura_Click();
  void LlenarGridPartesTransporte();
  bool Guardada() const { return guardada_; }
  int PartidaParteActual() const { return partidaParteActual_; }

  ComboCaptura* cmbTiposFigura;
  QLineEdit* txtRFCFigura;
  QLineEdit* TxtNumeroLicenciaFigura;
  QLineEdit* txtNombreFigura;
  QLineEdit* TxtNumRegIdTribFigura;
  ComboCaptura* CmbResidenciaFiscalFigura;
  QPushButton* CmdBuscarResidenciaFiscalFigura;
  QGroupBox* frmPartesFigura;
  ComboCaptura* cmbPartesFigura;
  QPushButton* cmdAgregarPartesFigura;
  QPushButton* cmdModificarPartesFigura;
  QPushButton* cmdEliminarPartesFigura;
  QTableWidget* GridPartesTransporte;
  DomicilioCP* Domicilio;
  QPushButton* CmdAgregar;
  QPushButton* CmdCancelar;

protected:
  void done(int r) override;

private:
  bool ValidaFiguraTransporte();
  void CargaFiguraTransporte();
  SubformasCP::ClaveCP Clave() const { return {SERIECP, FOLIOCP}; }
  bool Falla(const QString& texto, QWidget* campo, bool foco);

  Sesion& sesion_;
  frmSeleccionCatalogoCP& selector_;
  int partidaParteActual_ = 0;
  bool nueva_ = false;
  bool guardada_ = false;
};
