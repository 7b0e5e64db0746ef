#pragma once
#include <QWidget>
#include <functional>
#include <vector>

#include "withholding/CapturaRetencion.h"
#include "withholding/GuardaRetencion.h"

class CajaNumero;
class ComboCaptura;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
struct Sesion;

// The withholding capture form: branch, series, key, receptor, period, the
// withheld-tax lines and totals, the complements and one related document. It
// holds the document until "Generar Documento" or "Vista Previa" hands it, as a
// CapturaRetencion, to the save (GeneraRetencion), which runs no widget.
class GuardiaCambios;

class frmRetenciones : public QWidget {
  Q_OBJECT
public:
  explicit frmRetenciones(Sesion& sesion, QWidget* padre = nullptr);

  // Members read by the save and the searches.
  int Partida = 0;
  qint64 iIdCliente = 0;
  QString sRFCCliente;
  QString sSerieRet;
  qint32 lFolioRet = 0;
  std::vector<LineaCapturaRetencion> oPartidasRet;  // rows in grid order
  int iDetalleRet = 0;
  int iOpcionRetencion = 1;
  // The neighbours of the issue step (tests replace them).
  GanchosRetencion ganchos;
  // Opens the series form when the branch has no withholding series.
  std::function<void()> abreFoliacion;

  void Form_Load();
  // Handlers.
  void cmbSucursal_Click();
  void txtClavRet_Click();
  void optNacional_Click();
  void optExtranjero_Click();
  void txtNombreCliente_Click();
  void chckDetalle_Click();
  void cmdAgregarPartida_Click();
  void cmdEliminar_Click();
  void cmdBuscar_Click();
  void BuscaUUIDRelacionado();
  void cmdGenerar_Click();
  void cmdPreview_Click();
  void cmdSalir_Click();
  // Public operations.
  void LlenarCampos_txtNombreCliente();
  void InicializarGrids();
  void BorraPartidas();
  void CalculaImporteRet();
  bool ConfiguraRFC(const QString& texto);
  void TraeLugarExpedicion();
  // The capture as the save takes it.
  CapturaRetencion Captura() const;

  QTabWidget* SSTab1 = nullptr;
  QTableWidget* MSFGRetencion = nullptr;
  QTableWidget* MSFGDocumentosRelacionados = nullptr;

private:
  void CreaControles();
  QWidget* PestanaRetenciones();
  QWidget* PestanaDividendos();
  QWidget* PestanaIntereses();
  QWidget* PestanaExtranjeros();
  QWidget* PestanaRelacionados();
  QWidget* PanelInferior();
  void LlenaSeriesRetencion();
  void MuestraPestana(int indice, bool visible);
  void AgregaLinea(const LineaCapturaRetencion& linea);
  void Genera(int opcion);
  void ReiniciaCaptura(bool generado);
  void ReiniciaComplementos();
  void LimpiaCamposCaptura();
  void Marca(QWidget* w, bool error);
  template <typename T>
  T* Hijo(const char* nombre) const { return findChild<T*>(QString::fromLatin1(nombre)); }

  Sesion& sesion_;
  bool cargada_ = false;
  QString clienteLlenado_;  // the client name whose data last filled the receiver

  GuardiaCambios* guardia_ = nullptr;  // "Salir" and the close button ask before dropping a capture

protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
};
