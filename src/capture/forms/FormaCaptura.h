#pragma once
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <functional>
#include <type_traits>
#include <vector>

#include "capture/CapturaFactura.h"

class CajaNumero;
class ComboCaptura;
class PanelPlegable;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class AlmacenCaptura;
struct Sesion;
class GuardiaCambios;

// What the two capture forms share: the header (kind, branch, series, voucher
// type, use, regime, export), the receptor with its type-ahead and postal-code
// lookup, the related CFDIs, the general-data panel, the document legends, the
// folding panels of the header column, the key filters and the context help.
// Object names are the controls' names; help keys are "FRMFACTURAR_" and the
// name in capitals on both forms.
class FormaCaptura : public QWidget {
  Q_OBJECT
public:
  ~FormaCaptura() override;

  // The load sequence; the first showing runs it.
  virtual void Form_Load() = 0;

  // Leaving the form ("Salir", its window's close): true when nothing was
  // typed since the load or the last document, or when the user agrees to lose
  // it. The load and the clearing after each document mark the form unchanged.
  bool ConfirmaSalida();
  void MarcaSinCambios();

  // The document in progress as the controls hold it.
  CapturaFactura Captura() const;
  // The type-ahead fill of a stored client: the RFC written into the RFC box and
  // confirmed (as Enter does), filling the receptor from the client record.
  void CargaClientePorRFC(const QString& rfc);

  // Header.
  QTabWidget* TabControl;
  ComboCaptura* cmbDocumento;
  ComboCaptura* cmbSucursal;
  ComboCaptura* txtSerie;
  ComboCaptura* txtTipoDeComprobante;
  ComboCaptura* txtUsoCFDI;
  ComboCaptura* txtRegimenFiscalReceptor;
  ComboCaptura* txtExportacion;
  QLineEdit* txtLugarExpedicion;
  QCheckBox* chckDetallado;
  QLineEdit* txtObservaciones;
  QPushButton* cmdGenerar;
  QPushButton* cmdPreview;
  QPushButton* cmdSalir;
  QPushButton* cmdAyuda;

  // Receptor.
  ComboCaptura* txtRFC;
  ComboCaptura* txtNombreCliente;
  QPushButton* cmdBuscar;
  QGroupBox* frameRFC;
  QRadioButton* optNacional;
  QRadioButton* optExtranjero;
  PanelPlegable* frameDatosCliente;
  QLabel* lblFrameDatosCliente;
  QLineEdit* txtCodigoPostal;
  QLineEdit* txtDireccion;
  ComboCaptura* txtColonia;
  ComboCaptura* txtCiudad;
  ComboCaptura* txtEstado;
  ComboCaptura* txtDelegacion;
  ComboCaptura* txtPais;
  QLineEdit* txtCorreoElectronico;
  QLineEdit* txtNumCtaPag;
  ComboCaptura* txtResidenciaFiscal;
  QLineEdit* txtNumIdentificadorReceptor;

  // Related CFDIs.
  PanelPlegable* frameRelacionados;
  QCheckBox* chkTipoRelacion;
  QLabel* lblTipoRelacion;
  ComboCaptura* txtTipoRelacion;
  QGroupBox* frmTipoRel;
  QLineEdit* txtSerieRelacionado;
  QLineEdit* txtFolioRelacionado;
  QLineEdit* txtUUID;
  QPushButton* cmdBuscaRelacionado;
  QPushButton* cmdAgregaRelacionado;
  QPushButton* cmdModificaRelacionado;
  QPushButton* cmdEliminaRelacionado;
  QTableWidget* MSFGrelacionados;

  // General data (placed out of view) and the document legends.
  PanelPlegable* frameDatosGenerales;
  QLineEdit* txtSerieAnterior;
  QLineEdit* txtFolioAnterior;
  QLineEdit* txtIngresoPor;
  QLineEdit* txtRegimen;
  QCheckBox* chkPagare;
  QCheckBox* chkGarantia;
  QCheckBox* chkServicio;
  QCheckBox* chkPromocion;
  QCheckBox* chkCupon;

  // Header scroll column.
  QScrollArea* frameFondoEncabezado;
  QWidget* frameMovilEncabezado;

  // Public members other modules read and write.
  short Partida = 0;
  short partidaImpuesto = 0;
  int partidaID = 0;
  short PartidaRelacionados = 0;
  int FolioTempImpuestos = 0;
  int FolioTempAduanas = 0;
  int FolioTempINE = 0;
  short FolioTempAddLiverpool = 0;
  int FolioTempCP = 0;
  // The capture key (ClaveCaptura): drawn at load and at each issue reset, freed
  // with the user's rows under it at close. Complement forms take it from here.
  int FolioTempCaptura = 0;
  // The issue reset: the key's rows deleted, the key freed and a new one drawn.
  void RenuevaClaveCaptura();
  bool bGenerando = false;  // "Generar Documento" or "Vista Previa" running

  QString sSerieDocumento;
  QString sTipoDocumentoSerie;
  QString tablaEncabezado, tablaDetalle;
  LeyendasDocumento leyendas;
  LeyendasDocumento leyendasGuardadas;
  QString sFormatoMoneda = QStringLiteral("$##,###,###,##0.00");
  int bDetalleImpuestosPDF = 0;

  // The form's own control of that name. Complement windows opened over the form
  // are its children and reuse some names (txtCodigoPostal, tdbSubtotal): reads
  // and writes of the capture go through these, never through findChild.
  QWidget* Control(const QString& nombre) const;
  template <typename T>
  T* Control(const QString& nombre) const {
    return qobject_cast<T*>(Control(nombre));
  }
  // Whether the control lies in this window, not in a window opened over it.
  bool EsPropio(const QWidget* control) const;

  // Shared procedures.
  void TraeTablas();
  // Checks the series shown against the series register; true means stop.
  bool ValidaCampoDocumento();
  void LimpiarGridRelacionados();
  // The related-documents section open and its boxes enabled, or folded and disabled.
  void MuestraRelacionados(bool marcada);
  void BuscaCodigoPostal();
  // Blanks the form's text boxes and zeroes its number boxes, except the tagged
  // ones (Ingresopor, Descuento, DescripRet1, DescripRet2, Impuesto).
  void LimpiaCamposCaptura();

  // Opens the series register when a branch has no series for the kind.
  std::function<void()> abreFoliacion;
  QWidget* UltimaListaClientes() const { return ultimaLista_; }

  // Related-CFDI operations (their hidden buttons' clicks).
  // The UUID of the document of the related series and folio typed, into its
  // box (added to the grid when `agrega`); false, after its message, when there is none.
  bool BuscaUUIDRelacionado(bool agrega);
  void cmdBuscaRelacionado_Click();
  void cmdAgregaRelacionado_Click();
  void cmdModificaRelacionado_Click();
  void cmdEliminaRelacionado_Click();
  void cmdBuscar_Click();

  // The session, for the complement forms this form opens.
  Sesion& SesionCaptura() { return sesion_; }

  // Whether the receiver is fixed by the document (a transfer with Carta Porte
  // goes to the issuer itself): no client is taken into the receiver boxes.
  virtual bool ReceptorFijo() const { return false; }

protected:
  FormaCaptura(Sesion& sesion, QWidget* padre);

  // Each form's own pieces.
  virtual void cmbDocumento_Click() = 0;
  virtual QLineEdit* CajaPlazo() const { return nullptr; }
  // The receiver's regime box takes a client's regime (empty: none), as the
  // form takes a choice in it.
  virtual void LlenaRegimenDelCliente(const QString& regimen) = 0;
  // A generic receiver's use of CFDI where the form's document asks one (the
  // invoice form: S01).
  virtual void UsoDeRfcGenerico() {}
  virtual QString TituloCuenta() const = 0;  // title of the account-number warning

  // Builders used by the forms' constructors: the fixed header fields (the
  // common ones and the form's own, label and control), the client and related
  // panels; then the column's end and the form's buttons.
  void ConstruyeEncabezado(QVBoxLayout* columna, const std::vector<std::pair<QString, QWidget*>>& propios);
  void TerminaColumna(QVBoxLayout* columna);
  // The form's starting size: its twips height, and a third more than its twips
  // width, which was laid out for a narrower font than Linux offers (the header's
  // catalog combos then show their descriptions). The window can grow further.
  void TamanoInicial(int anchoTwips, int altoTwips);
  void ConectaComunes();
  void InstalaAyuda();
  // Branches and clients: the first branch chosen (its click handling runs), its
  // regime, place of issue and IVA rate shown, `trasSucursal` run, the RFC and
  // name boxes emptied, the client lists filled.
  void CargaSucursalesYClientes(std::function<void()> trasSucursal);
  void CargaOpciones();
  // The client lists read again, keeping what the boxes show.
  void RefrescaClientes();
  // The chosen branch's regime, place of issue and IVA rate shown.
  void MuestraSucursal();
  // The series of the branch for sTipoDocumentoSerie; none: the message and the
  // series register (once for the same branch and kind in a row); otherwise the
  // first one chosen.
  void LlenaSeries(const QString& documento);
  QString sinSerieAvisada_;
  void InicializarGridRelacionados();
  // Empties the current user's rows of the scratch tables at load.
  void BorraTemporalesAlCargar(const QStringList& tablas);
  // Load: the user's complement rows under keys no program holds are deleted and
  // the capture key drawn. Close: the key's rows deleted and the key freed.
  void CargaClaveCaptura();
  void SueltaClaveCaptura();
  virtual QString RegimenSucursal(const QString& regimen) { return regimen; }
  virtual CajaNumero* CajaIva() const { return nullptr; }
  virtual void CompletaCaptura(CapturaFactura&) const {}

  void MuestraAyuda(const QString& control);
  void showEvent(QShowEvent* e) override;

  // Rows of the captured grids, counted beside them: an append uses the empty
  // row while the count is 0; removing the last row leaves one empty row and
  // tells the user there are none.
  static void AgregaRenglon(QTableWidget& grid, short& contador, const QString& columna0, const QString& columna1);
  void EliminaRenglon(QTableWidget& grid, short& contador, const QString& aviso);

  // Runs a handler; a failed statement stops it and is reported, and the form
  // stays open.
  void Protegido(const std::function<void()>& f);
  template <typename M>
  struct ClaseDe;
  template <typename C>
  struct ClaseDe<void (C::*)()> {
    using tipo = C;
  };
  // Connects a signal to a handler without arguments (a lambda or a member of
  // the form) that runs protected.
  template <typename Emisor, typename Senal, typename F>
  void Conecta(Emisor* emisor, Senal senal, F f) {
    if constexpr (std::is_member_function_pointer_v<F>)
      connect(emisor, senal, this, [this, f] {
        Protegido([this, f] { (static_cast<typename ClaseDe<F>::tipo*>(this)->*f)(); });
      });
    else
      connect(emisor, senal, this, [this, f] { Protegido(f); });
  }

  Sesion& sesion_;
  std::unique_ptr<AlmacenCaptura> almacen_;
  bool bTeclaBorrado = false;
  bool bModificaRelacionado = false;
  bool cargada_ = false;
  bool completando_ = false;
  GuardiaCambios* guardiaSalida_ = nullptr;
  QPointer<QWidget> ultimaLista_;  // the client list last opened
  QString ultimoCP_;  // last postal code looked up
  QString ultimoPais_;  // the country key of that lookup (empty: none named)
  // The state, municipality, locality and colonia lists that the last lookup of
  // a Mexican postal code filled in (none: empty).
  QList<QStringList> domicilioMexicano_;
  // A receiver abroad: the state, municipality, locality and colonia lists that
  // a Mexican postal code filled in are emptied, with the value each shows
  // while it is still one of the lookup's; what was typed stays.
  void OlvidaDomicilioMexicano();

  // Receptor handling.
  void AutoCompletar(ComboCaptura* caja);
  void BorrarAutoCompletar(ComboCaptura* vigilada);
  // The client the RFC box or the name box names, into the receptor boxes. The
  // RFC box naming no stored client lets go of what the previous client left.
  void LlenarCampos(bool porNombre);
  // A generic RFC chosen by its option: the previous client's values let go,
  // the generic receiver's values in.
  void EligeRfcGenerico(const QString& rfc);
  // What the SAT fixes for a generic RFC in the RFC box (CFDI40159: regime 616;
  // CFDI40149: the national one's fiscal postal code is the place of issue; the
  // use as UsoDeRfcGenerico gives it).
  void AplicaRfcGenerico();
  // The receptor boxes a client fill writes, the RFC box aside.
  std::vector<QWidget*> CajasDelCliente() const;
  // What the client fill (or the generic-RFC rule) wrote, box by box, and the
  // RFC it was written for. Once the RFC box names another receiver, the boxes
  // that still show it are emptied; a box the user changed since keeps its text.
  QHash<QWidget*, QString> escritoDelCliente_;
  QString rfcDelCliente_;
  void RecuerdaEscrito(const std::vector<QWidget*>& cajas);
  void OlvidaClienteAnterior();
  // The client of that ID chosen in the RFC and name lists (no fill follows), so
  // both boxes show exactly its RFC and name whatever the type-ahead completed.
  void EligeCliente(qint64 id);
  void EscribeReceptor(const struct ClienteCaptura& c);
  // Writes a box of the form by its name as code does, without the type-ahead
  // completing what is written.
  void EscribeCaja(const QString& nombre, const QString& texto);
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  bool FiltraEvento(QObject* objeto, QEvent* evento);
};

// A foreign address's state list: its country's states (AlmacenCaptura::
// EstadosDelPais), showing the one its text names; a text that names none stays
// for the user to correct, and a country the SAT lists no states for keeps its
// free text.
void OfreceEstadosDelPais(ComboCaptura& estado, AlmacenCaptura& almacen, const QString& pais);
