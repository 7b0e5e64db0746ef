#pragma once
#include <QWidget>
#include <vector>

#include "capture/partidas/LineasFactura.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class CajaNumerica;
class Girador;
struct Sesion;

// What the line dialog needs of the invoice form that opened it.
class AnfitrionPartidas {
public:
  virtual ~AnfitrionPartidas() = default;
  virtual QString Documento() const = 0;  // the document kind (cmbDocumento)
  virtual int OpcionCaptura() const = 0;  // 1 add, 2 change (iOpcionCaptura)
  enum class Guardado { Guardada, Rechazada, Fallida };
  // Stores the accepted line (a new one, or row `fila` in change mode) and
  // refreshes the grids and totals.
  virtual Guardado GuardaPartida(const PartidaCapturada& p, int fila) = 0;
};

// The line dialog "Partida del documento": one line with its taxes and customs
// documents, filled by hand or from the article catalog. Modeless; adding keeps
// it open and cleared for the next line, changing closes it.
class GuardiaCambios;

class frmDetFactura : public QWidget {
  Q_OBJECT
public:
  frmDetFactura(Sesion& sesion, AnfitrionPartidas& anfitrion, QWidget* padre = nullptr);

  // Fills the dialog with a stored line for a change.
  void LlenaPartida(const PartidaGuardada& g, int fila);

  void cmdAceptar_Click();
  void CmdCancelar_Click();
  void CalcularValores();
  void CalcularImpuesto();
  void cmdAgregaImpuesto_Click();
  void cmdModificaImpuesto_Click();
  void cmdEliminaImpuesto_Click();
  void cmdAgregarAduana_Click();
  void cmdModificarAduana_Click();
  void cmdEliminarAduana_Click();
  void Busca();
  void Ordena(int columna);
  void EligeArticulo(int renglon);
  void BuscaArticuloTecleado();
  void LimpiaPartida();

  int partidasel = -1;  // 0-based row of the line being changed
  int partidaDet = 0, VImpuestos = 0, partidaDetA = 0, VAduana = 0;
  int partidaDetImpuesto() const { return static_cast<int>(impuestos_.size()); }
  int partidaDetAduana() const { return static_cast<int>(aduanas_.size()); }
  const std::vector<ImpuestoPartida>& Impuestos() const { return impuestos_; }
  const std::vector<AduanaPartida>& Aduanas() const { return aduanas_; }

  QTabWidget* SSTab1;
  QLineEdit *txtArticulo, *txtDescuento, *txtClaveProdServ, *txtClaveUnidad, *txtCuentaPredial, *TxtBusqueda,
      *txtNumPedimento;
  QPlainTextEdit* txtDescripcion;
  QComboBox *CmbUnidad, *txtObjetoImp, *txtTipoImpuesto, *txtImpuesto, *txtTipoFactor, *txtTasaOCuota, *txtAduana,
      *txtPatente, *cmbBuscar, *cmbBuscarFiltros;
  CajaNumerica *tdbCantidad, *tdbPrecio, *tdbPorcentajeIva, *tdbImpuesto, *tdbPorcentajeDscto, *tdbDescuentoArt,
      *tdbImporte, *tdbBaseImpuesto, *tdbImporteImpuesto;
  QDoubleSpinBox* tdbRangoTasaOCuota;
  Girador* updRangoTasaOCuota;
  QLabel* lblRangoTasaOCuota;
  QCheckBox* ChkGrabado;
  QDateEdit* DTPFecha;
  QTableWidget *MSFGDetImpuestos, *MSFGAduana, *DataGridPartidas;
  QPushButton *cmdAceptar, *CmdCancelar, *cmdAgregaImpuesto, *cmdModificaImpuesto, *cmdEliminaImpuesto,
      *cmdAgregarAduana, *cmdModificarAduana, *cmdEliminarAduana, *cmdBuscarClaveProdServ, *CmdBuscarClaveUnidad,
      *CmdNuevo;

protected:
  void showEvent(QShowEvent* e) override;

private:
  QWidget* CreaArticulo();
  QWidget* CreaImpuestos();
  QWidget* CreaAduana();
  QWidget* CreaBusqueda();
  void Conecta();
  void Carga();
  void InicializarGrids();
  void PintaImpuestos();
  void PintaAduanas();
  void RecalculaImpuestosPartida();
  void CambiaTipoImpuesto();
  void CambiaTasas(bool porFactor);
  void CambiaTasa();
  void FijaRango(bool activo);
  void LimpiaCapturaImpuesto();
  void LimpiaCapturaAduana();
  void LimpiaCamposCaptura();
  void PresetGlobal();
  bool Rechaza(const QString& control, const QString& texto, const QString& titulo, bool colorea);
  int RenglonElegido(QTableWidget* grid) const;
  template <typename Fila>
  void QuitaRenglon(std::vector<Fila>& filas, std::vector<int>& eliminadas, int r, const QString& vacio,
                    const QString& titulo);

  Sesion& sesion_;
  AnfitrionPartidas& anfitrion_;
  GuardiaCambios* guardia_ = nullptr;
  std::vector<ImpuestoPartida> impuestos_;
  std::vector<AduanaPartida> aduanas_;
  std::vector<int> impuestosEliminados_, aduanasEliminadas_;
  std::vector<ArticuloBuscado> articulos_;
};
