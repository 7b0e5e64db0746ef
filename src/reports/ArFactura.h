#pragma once
#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/numeros/Decimal.h"

#include "platform/reports/Reporte.h"
#include "reports/CatalogosPDF.h"

class ArCartaPorte;
class Conexion;
class Registros;
struct Sesion;

// The invoice and credit-note layout of CFDI 3.3 and 4.0 (ArFactura33 and
// ArFactura40): one design (disenos/ArFactura.json) completed by the band
// handlers of this class. A launcher creates it for one document, sets its data
// source and members, and runs it; at report end it removes a previewed
// document's rows and, unless its viewer is to stay open, writes the PDF and
// closes the viewer (a PDF that cannot be written throws ErrorReporte).
//
// The transfer layouts ArTraslado40 and ArTraslado33 are variants of that design
// (disenos/ArTrasladoVariantes.json: the invoice design with their own receiver
// box, columns without discount, line rows and, in 4.0, a totals band of
// subtotal and total only), run by the same handlers.
//
// A customer's form of the 3.3 invoice (ArClientes.h) is this layout with the
// changes of its design and the switches of FormaFactura.
struct FormaFactura {
  QString diseno;  // an entry of disenos/ArClientes.json whose "secciones" change the loaded layout
  QString relacionados = QStringLiteral("ArDocRelacionados");  // sub-report of the related CFDI
  bool lugarSinCodigo = false;  // place of issue as city and state alone (no postal code)
  // Sub-reports of a line's taxes and customs data.
  QString impuestosPartida = QStringLiteral("ArImpuestosPartida");
  QString aduanales = QStringLiteral("ArDatosAduanales");
  bool leyendaPrimeraPagina = false;  // the CFDI legend of the page footer on page 1 only
  bool lineaIva33 = true;  // 3.3: the rate line (IVA, rate, "%:", tax total) above the total
  // The closing band is a totals box without the tax summary, printed as the
  // report footer at the foot of its page (above the page footer).
  bool totalesAlPie = false;
  // The totals, seals, stamp and closing texts stand in the report footer (no
  // group footers): it prints at the foot of its page, unless the page that ends
  // before it laid out no line and every line is out.
  bool totalesEnPieReporte = false;
  // Lines are counted per page too (RegistroActual, RegistrosIterados) in place
  // of RegistrosImpresos.
  bool cuentaPorPagina = false;
  // The totals band is closed by PieTotales: the federal tax rows found by the
  // catalog's key or description, the four transferred and four withheld local
  // rows stacked under them, the total and the seal block under the rows.
  bool resumenPieTotales = false;
};

// A local tax of a document (IMPLOCALES), transferred or withheld, as a totals band prints it.
struct ImpuestoLocal {
  bool retencion = false;
  QString descripcion, tasa;
  Decimal importe;
};

class ArFactura : public Reporte {
public:
  enum class Version { V33, V40 };
  // `variante`: "" for the invoice layout, else a layout of ArTrasladoVariantes.json.
  ArFactura(Sesion& sesion, Version version, const QString& variante = QString(), FormaFactura forma = {});
  const FormaFactura& Forma() const { return forma_; }
  Version Cual() const { return version_; }

  // Public members the launchers set and the bands read.
  QString sSerie;
  qint32 lFolio = 0;
  double registros = 0;   // line rows of the document
  double paginas = 0;     // pages of lines, 16 a page (set by the line band)
  QString RUTA;           // folder of the PDF; the file name is appended directly
  int mostrarimg = 0;
  int DESGLOCE = 0;        // tax breakdown flag of the launcher (amounts print in full either way)
  int INCLUIRADDENDA = 0;  // 1 = print the addenda band
  int DRelacionados = 0;   // 1 = print the related documents
  int DAduanales = 0;      // 1 = the lines may carry customs data
  // Lines laid out in this run: in all (RegistrosImpresos, or RegistrosIterados
  // when the form counts per page) and on the current page (RegistroActual).
  // Every run starts them at 0; the page header starts RegistroActual again.
  qint32 RegistrosImpresos = 0;
  qint32 RegistroActual = 0;
  qint32 RegistrosIterados = 0;
  QString TipoDeComprobante;
  QString Complemento;
  bool IsPreview = false;
  bool MustStateOpen = false;
  int opcion = 0;
  int VCartaPorte = 0;

  // Foreign-trade values of the document being printed.
  QString sTipoOperacionCE, sMotivoTrasladoCE, sTipoComprobanteCE;

  // Undoes the Carta Porte save of a previewed Carta Porte document (series,
  // folio); set by the capture side that owns those rows. Unset, the preview
  // clean-up leaves Carta Porte rows alone.
  std::function<void(const QString&, qint32)> borraCartaPorte;

  // Header table of the document printed ("FACTURAS", "NOTASCRED" or, for the
  // transfer layout, "TRASLADOS"): where its currency and lines are read.
  QString tablaEncabezado = QStringLiteral("FACTURAS");

  // What the launcher read already, so that the bands do not read it again:
  // the company's FacAtrAdquirente (VARSIS) and the currency stored in a
  // header table for this layout's series and folio. Unset, the bands read them.
  std::optional<QString> facAtrAdquirente;
  struct MonedaLeida {
    QString tabla, moneda;
  };
  std::optional<MonedaLeida> monedaLeida;
  // False when the launcher found no local taxes (IMPLOCALES) for this
  // layout's series and folio. Unset, the bands read them.
  std::optional<bool> hayImpuestosLocales;
  // The branch at a 4.0 layout's place of issue and its global invoice's
  // period, as the report header reads them (CIUDAD, ESTADO, DESCRIPCION,
  // HAY_SUCURSAL, PERIODICIDAD, MESES, AÑO, HAY_GLOBAL), read by the launcher
  // for this layout's series and folio and the postal code `cp`. The header
  // reads them itself when unset or when it prints another postal code.
  struct LugarLeido {
    QString cp;
    DatosReporte fila;
  };
  std::optional<LugarLeido> lugarLeido;
  // The rows of the document's tax sums (SumasImpuestosSql of a 4.0 layout) as
  // the launcher read them with the header for this layout's series and folio,
  // in their order. Unset, the totals band reads them.
  struct FilaSumaImpuesto {
    QString clase, impuesto, tipoFactor;
    bool sinTipoFactor = true;
    Decimal importe;
  };
  std::optional<std::vector<FilaSumaImpuesto>> sumasLeidas;
  // Or that read (SumasImpuestosSql with its values) as the launcher sent it
  // ahead of the run; the totals band takes its rows from there.
  std::optional<LoteLecturas::Lectura> lecturaSumas;
  // The catalog texts of the document's keys (LecturaCatalogosDocumento) as
  // the launcher sent them ahead of the run: a band takes a key's text from
  // there when that catalog and key were read, and reads the others itself.
  std::optional<LoteLecturas::Lectura> lecturaCatalogos;
  // The statement of the tax sums: transferred sums by factor and tax, then
  // withheld sums by tax, told apart by CLASE ('T', 'R'), with IMPUESTO,
  // TIPOFACTOR and IMPORTE; its parameters are series, folio, series, folio.
  static QString SumasImpuestosSql(bool v40);
  // The statement of the lines' taxes, read by folio and series.
  static inline const QString kImpuestosLinea =
      QStringLiteral("SELECT * FROM IMPUESTOS WHERE FOLIO = ? AND SERIE = ? ORDER BY CONTROL, PARTIDA");
  // A row of that statement whose columns are named `prefijo` + their name.
  static FilaSumaImpuesto FilaSumaDe(const Registros& r, const QString& prefijo = {});

private:
  // The document's local taxes, read once per run.
  const std::vector<ImpuestoLocal>& ImpuestosLocalesLeidos();
  // The sub-report instance of a name (created on first use, then reused).
  std::shared_ptr<Reporte> Subreporte(const QString& nombre);
  void AlIniciar();
  void AlTerminar();
  void LeyendaPrimeraPagina();
  void AplicaDisenoCliente(const QString& nombre, int profundidad = 0);
  void EncabezadoReporte();
  void EncabezadoPagina();
  void Detalle();
  void Complementos();
  void Totales();
  // The payment terms and amount in words the document itself carries.
  void TerminosDePago();
  void TotalesEnEuros();
  void PieReporteTotales();
  void AcomodaCajaTotales();
  void PiePagina();
  qint32 LineasFormateadas() const { return forma_.cuentaPorPagina ? RegistrosIterados : RegistrosImpresos; }
  void ImpuestosLocales();
  void ResumenImpuestos();
  // The document's transferred and withheld sums (IVA, IEPS, ISR) of the summary column.
  struct SumasImpuestos {
    Decimal tras[3], ret[3];
    bool ceroTras[3] = {}, presente[3] = {}, exento[3] = {}, ceroRet[3] = {};
  };
  SumasImpuestos LeeSumasImpuestos();
  void ResumenImpuestos40();
  void AcomodaImpuestos();
  void AcomodaBloqueInferior();
  void ApilaImpuestosLocalesEnCaja();
  void ApilaImpuestosLocalesBajoRetenidos();
  void Addenda();
  void LimpiaVistaPrevia();
  // Gives a sub-report its query and places it in a sub-report control.
  void Alimenta(const QString& control, const QString& subreporte, const QString& sql, const QVariantList& parametros);
  // The same with rows already read.
  void Alimenta(const QString& control, const QString& subreporte, DatosReporte filas);
  // The document's rows of a line table (`sql` reads them by folio and series)
  // that belong to the line `control`: the table is read once per run.
  DatosReporte FilasDeLinea(const QString& sql, qint64 control);
  // Catalog keys as key " - " description, each looked up once per run (those
  // not looked up yet in one statement).
  QStringList TextosCatalogoLinea(const std::vector<ClaveCatalogo>& claves);
  // The controls of `campos` that hold a key show key " - " description, taken
  // from the run's catalog texts (TextosCatalogoLinea).
  void TextosCatalogoDeCampos(std::span<const CampoCatalogo> campos);
  // At the report header: the keys of the header's controls, and those that the
  // lines and the totals will bind from the rows, read in one statement into the
  // run's catalog texts; a band whose keys turn out otherwise reads its own then.
  void LeeTextosCatalogoDocumento();
  bool EsEuro();

  // 4.0 transfer: the total's place from the line's retention and IEPS values.
  void LugarTotal();

  Sesion& sesion_;
  Version version_;
  FormaFactura forma_;
  bool resumenImpuestos_ = true;  // the totals band has the tax summary column
  QString seccionTotales_ = QStringLiteral("GroupFooter2");  // the band that closes the document
  int arribaSubsLinea_ = 0;       // where the line's sub-reports start without a tax sub-report
  QMap<QString, std::shared_ptr<Reporte>> subreportes_;
  std::shared_ptr<ArCartaPorte> cartaPorte_;  // created for the first Carta Porte document
  // Read in the first pass of a run, taken again by the second.
  std::optional<std::vector<ImpuestoLocal>> impuestosLocales_;
  std::optional<SumasImpuestos> sumasImpuestos_;
  // Line tables by statement: their columns and each line's rows.
  struct FilasPorLinea {
    QStringList columnas;
    QHash<qint64, std::vector<QVariantList>> filas;
  };
  QHash<QString, FilasPorLinea> filasPorLinea_;
  QHash<QString, QString> textosCatalogo_;  // table and key -> text
  std::optional<QHash<QString, QString>> textosLeidos_;  // of lecturaCatalogos, once taken in a run
};

// One of the shared sub-reports (disenos/Subreportes.json: "ArDocRelacionados",
// "ArAddenda", "ArDatosAduanales", ...) with its handlers.
std::shared_ptr<Reporte> CreaSubreporteFactura(Sesion& sesion, const QString& nombre);

// The company's FacAtrAdquirente in the header of a 4.0 layout: caption and
// value shown when the company has one, both hidden when it has none.
// `valor` is VARSIS.FacAtrAdquirente as read by the caller.
void MuestraFacAtrAdquirente(Reporte& r, const QString& valor);

// Picture of a file named by the database, inside the installation's images
// folder: null when the name is not a bare file name or the file cannot be read.
QImage ImagenDeCarpeta(const Sesion& sesion, const QString& nombre);

// The local-tax rows of a totals band (designed: four transferred, four withheld:
// txtDescTraslados..4, txtTasaTraslado..4, lblporc1..14, txtTotalTraslados..4 and
// txtDescRetenciones..4, txtTasaRetenciones..4, lblporc2..24, txtRetenciones..4)
// filled and shown from the document's IMPLOCALES rows, each entry in the first
// free row of its kind; the amounts in pesos. A document with more entries of a
// kind than rows gets more rows (txtDescTraslados5, ...), copies of the kind's
// first row in its section: every entry prints.
void LlenaImpuestosLocales(Conexion& con, Reporte& r, const QString& sSerie, qint32 lFolio);
// The same in two steps: the document's entries read, then placed.
std::vector<ImpuestoLocal> LeeImpuestosLocales(Conexion& con, const QString& sSerie, qint32 lFolio);
void ColocaImpuestosLocales(Reporte& r, const std::vector<ImpuestoLocal>& impuestos);
// Adds the rows the entries need beyond those of the layout (none placed yet).
void AgregaFilasLocales(Reporte& r, const std::vector<ImpuestoLocal>& impuestos);
// The layout's local-tax rows in stacking order, transferred then withheld, four
// controls each: description, rate, "%" and amount.
std::vector<QStringList> FilasImpuestosLocales(const Reporte& r);

// Report end of a previewed document: its rows (and the complement rows saved
// with it) removed in one transaction; a stamped document is never removed.
void LimpiaVistaPreviaFactura(Sesion& sesion, const QString& sSerie, qint32 lFolio, const QString& Complemento,
                              const std::function<void(const QString&, qint32)>& borraCartaPorte = {});
