#pragma once
#include <QColor>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/reports/PaginaReporte.h"

class Conexion;
class LoteLecturas;
class Registros;
class PdfPorPaginas;
class QWidget;

// Error of a layout or of its run: a missing control, section or column, a
// description that does not parse, a sub-report nested into itself.
struct ErrorReporte {
  QString texto;
};

enum class TipoControl { Etiqueta, Campo, Linea, Forma, Imagen, Marco, SaltoPagina, SubReporte };
enum class TipoForma { Rectangulo, RectanguloRedondeado, Elipse };

class Reporte;

// What a control shows and where. Positions and sizes are in twips, relative to
// the section (or to the frame that holds the control).
struct PropiedadesControl {
  TipoControl tipo = TipoControl::Etiqueta;
  QString nombre;
  int izquierda = 0, arriba = 0, ancho = 0, alto = 0;
  bool visible = true;

  // Label caption or field text. A bound field gets the formatted value of its
  // column for every row; code may write it afterwards.
  QString texto;
  QString campo;     // bound column (fields and images)
  QString formato;   // output format of a bound field's value
  QVariant valor;    // value bound to the field for the current row
  // The label that names a field: a field that prints nothing (no text, or
  // only blanks) leaves its label out too, unless another field that the label
  // names prints. The label is a control of the same section or frame. A label
  // may name its heading the same way: a heading whose captions all are left
  // out is left out too.
  QString rotulo;
  // A heading kept with what follows it: no page ends right under it.
  bool conSiguiente = false;
  bool ceroSinValor = false;  // a bound value of zero is no value (an exchange rate), and prints nothing
  ResumenCampo resumen = ResumenCampo::Ninguno;  // page number or page count fields

  Letra letra;
  Alineacion alineacion = Alineacion::Izquierda;
  QColor color = Qt::black;
  QColor fondo = Qt::transparent;
  bool crece = true;  // a label or field grows downwards to show all its wrapped text

  // Lines run from (izquierda, arriba) to (izquierda + ancho, arriba + alto).
  int grosor = 15;
  TipoForma forma = TipoForma::Rectangulo;

  QImage imagen;  // loaded from a file or from the bound column
  AjusteImagen ajuste = AjusteImagen::Recorta;

  bool habilitado = true;  // page break: when enabled the section goes on on a new page
  std::shared_ptr<Reporte> subreporte;             // sub-report area
};

// One control of a section; a frame holds its children.
struct Control : PropiedadesControl {
  std::vector<std::unique_ptr<Control>> controles;

  // Loads the picture of a file; false (and the picture emptied) when it cannot be read.
  bool CargaImagen(const QString& archivo);
};

enum class TipoSeccion { EncabezadoReporte, EncabezadoPagina, EncabezadoGrupo, Detalle, PieGrupo, PiePagina, PieReporte };

using EventoReporte = std::function<void(Reporte&)>;

struct Seccion {
  TipoSeccion tipo = TipoSeccion::Detalle;
  QString nombre;
  int alto = 0;        // set by code it is a minimum: the section grows to its visible controls
  bool visible = true;
  QString columnaCorte;  // group header: the column whose change breaks the group
  // Report footer: printed at the foot of its page, right above the page footer
  // (on a new page when it does not fit under what is already there).
  bool alFondo = false;
  std::vector<std::unique_ptr<Control>> controles;
  EventoReporte alFormatear;
};

// Rows that feed a layout: column names (found without regard to case, the
// first of two equal names wins) and values.
struct DatosReporte {
  DatosReporte() = default;
  DatosReporte(QStringList c, std::vector<QVariantList> f = {}) : columnas(std::move(c)), filas(std::move(f)) {}
  QStringList columnas;
  std::vector<QVariantList> filas;
  int Indice(const QString& columna) const;  // -1 when absent
  // The value of a row's column as text: NULL or a missing column as "".
  QString Texto(int fila, const QString& columna) const;

private:
  mutable QStringList indexadas_;            // the columns `indices_` was built for
  mutable QHash<QString, int> indices_;      // folded name -> first column
  mutable QHash<QString, int> asPedidas_;    // name as asked -> its column, -1 when absent
};

// A data source of one row per line that repeats its header's columns on every
// row, read as two statements: the header's columns once (a statement of one
// row, or of identical rows) and the lines' columns, each line's row taking the
// header's values. The rows are those of the one statement that joins both:
// `deEncabezado` tells, column by column in their order, whether a column comes
// from the header's statement. No line, no row.
struct ConsultaEncabezadoYLineas {
  QString sqlEncabezado;
  QVariantList parametrosEncabezado;
  QString sqlLineas;
  QVariantList parametrosLineas;
  std::vector<bool> deEncabezado;
};

// A report layout: its sections in layout order, its data source, its events
// and, after a run, its pages.
//
// A run lays the report out twice, so that the page count is known while the
// pages are laid out the second time (page N of M, the last page): before the
// second pass every section and control gets back the state it had when the run
// began, and report start runs again, where handlers set up what they keep for
// a run. Report end runs once, after the second pass.
//
// Order of events of each pass:
//   1. alIniciar (report start);
//   2. the format event of the report header, then of the page header of page 1;
//   3. for each data row: the group headers that open (outermost first), then
//      Detail; when a break column changes, the group footers that close
//      (innermost first) run before the headers that open again;
//   4. after the last row the group footers (innermost first), then the report footer;
//   5. the page footer's format event runs when its page is complete, and the
//      page header's when a new page starts (a layout's further page-header
//      sections, after the first in layout order, print above it);
//   6. alTerminar (report end), once every page is laid out (second pass only).
// A section's format event runs even when the section is hidden, so that it can
// show it; what a handler changes stays so for the rest of the run. Bound fields
// take the current row before their section's event runs (the last row for
// group footers and the report footer). With no data row no group section and
// no Detail is printed.
//
// A sub-report area runs its layout completely each time its section is laid
// out (report start, its sections, report end) and prints it in place: the
// area grows to the rows, the controls under it move down, and its rows may go
// on on the next page between two of its sections. Page header and footer of a
// sub-report are not printed.
class Reporte {
public:
  Reporte();
  ~Reporte();
  Reporte(const Reporte&) = delete;
  Reporte& operator=(const Reporte&) = delete;

  // Loads sections and controls from a description (see DescripcionReporte.h).
  void CargaDescripcion(const QJsonObject& descripcion);
  void CargaDescripcion(const QString& jsonTexto);
  // Changes a loaded layout, per section (by name): "alto", "visible", "alFondo",
  // controls removed ("quita": names), changed ("cambia": name -> the keys of a
  // control description to set) and added ("agrega": control descriptions). A
  // name the layout lacks is an error.
  void CambiaDiseno(const QJsonObject& secciones);

  Seccion& AgregaSeccion(TipoSeccion tipo, const QString& nombre, int alto);
  Seccion& SeccionDe(const QString& nombre);
  bool TieneSeccion(const QString& nombre) const;
  // Takes a section, with its controls, out of the layout (a name it lacks is an error).
  void QuitaSeccion(const QString& nombre);
  Control& ControlDe(const QString& nombre);
  bool TieneControl(const QString& nombre) const;
  std::vector<Seccion*> Secciones();

  // Data source: a SELECT with bound parameters on a connection, or rows in memory.
  void FijaConsulta(Conexion& conexion, const QString& sql, const QVariantList& parametros = {});
  void FijaConsulta(Conexion& conexion, const ConsultaEncabezadoYLineas& consulta);
  void FijaFilas(DatosReporte filas);
  // The rows of a statement, read once per run: while the layout runs, the first
  // read runs the statement and later reads of the same statement with the same
  // values (the second pass, the lines that ask the same, its sub-reports) take
  // the rows read then. The data source and the sub-reports' sources are read
  // this way. Outside a run the statement runs every time.
  DatosReporte Lee(Conexion& conexion, const QString& sql, const QVariantList& parametros = {});
  // As Lee, for a statement that reads a few rows by key (FilasPorClave).
  DatosReporte LeePorClave(Conexion& conexion, const QString& sql, const QVariantList& parametros = {});
  // Reads of the next run sent to the engine ahead of it on `conexion`, once
  // their values are known: that run takes the rows of each where it first
  // reads its statement with the same values, instead of running it then.
  void Anticipa(Conexion& conexion, std::unique_ptr<LoteLecturas> lote);
  // While the layout runs: the rows of a read sent ahead for this run with the
  // same statement and values, as the connection gives them, taken once; none
  // when it was not sent or the engine refused it. It never runs the statement.
  std::optional<Registros> TomaAnticipada(Conexion& conexion, const QString& sql, const QVariantList& parametros);
  // The rows of that read: those sent ahead (TomaAnticipada), or else the
  // connection's Consulta of it, run now (its errors thrown there).
  Registros TomaOConsulta(Conexion& conexion, const QString& sql, const QVariantList& parametros);

  // Current row, for event handlers.
  bool FinDeDatos() const;  // no current row
  QVariant Valor(const QString& columna) const;  // a missing column is an error
  QString Texto(const QString& columna) const;   // NULL as ""
  const DatosReporte& Datos() const { return datos_; }

  // Runs the layout and keeps its pages (or writes them: EscribePdfAlEjecutar). An error thrown by a handler, by the
  // data source or by the layout ends the run with no pages and is passed on;
  // report end sees the finished pages, which stay when its handler fails.
  void Ejecuta();
  // While it runs: the page being laid out (from 1), the number of pages (known
  // in the second pass; the pages so far in the first) and the pass (1 or 2).
  int PaginaActual() const { return paginaActual_; }
  int TotalPaginas() const { return Consultada(totalPaginas_); }
  int Pasada() const { return Consultada(pasada_); }
  bool EsUltimaPagina() const { return Consultada(pasada_) == 2 && paginaActual_ == totalPaginas_; }
  // Whether the first pass runs, for data a layout keeps across both passes.
  // Unlike Pasada(), asking it does not hold a one-page run to two passes.
  bool PrimeraPasada() const { return pasada_ <= 1; }
  // Set by a layout whose handlers lay out the same pages on either pass: a
  // run whose first pass comes to a few pages (kPaginasPrimeraPasada), never
  // asks for the pass or the page count and binds no page count to a control
  // whose height grows with it (or binds each as the final count) keeps the
  // pages of that pass, since the second would lay them out again the same.
  bool unaPasadaSiCabe = false;
  static constexpr int kPaginasPrimeraPasada = 4;
  const Paginas* PaginasGeneradas() const { return paginas_ ? &*paginas_ : nullptr; }
  std::shared_ptr<const Paginas> CompartePaginas() const { return paginas_; }
  // Pages of the last run, kept or written.
  int NumeroPaginas() const { return numeroPaginas_; }

  // Set before Ejecuta: the run draws its pages into the PDF `archivo` as it
  // lays them out and lets each go once drawn, so that a long document is never
  // held whole (an empty name keeps the pages again). Report end then puts the
  // file in place through Esporto to the same path; PaginasGeneradas stays null.
  // A run whose second pass gives another page count than the first lays its
  // pages out again and keeps them, since the count they show was wrong.
  void EscribePdfAlEjecutar(const QString& archivo) { archivoPdf_ = archivo; }
  // The PDF the last run drew its pages into, unfinished until its Termina.
  PdfPorPaginas* PdfEscrito() const { return pdf_.get(); }

  // Page geometry in twips (Letter by default, margins of one inch).
  int anchoPagina = 12240, altoPagina = 15840;
  int margenIzquierdo = 1440, margenDerecho = 1440, margenSuperior = 1440, margenInferior = 1440;
  int AnchoImpresion() const { return anchoPagina - margenIzquierdo - margenDerecho; }

  QString caption;        // title of the viewer window
  QImage marcaAgua;       // drawn behind every page; a null image means none
  bool reglaVisible = false;
  int desdePagina = -1, hastaPagina = -1;  // printer range; -1 = all

  EventoReporte alIniciar;
  EventoReporte alTerminar;
  // Viewer: a tool with an identifier was clicked / a key was pressed.
  std::function<void(Reporte&, int idHerramienta)> alPulsarHerramienta;
  std::function<void(Reporte&, int codigoTecla)> alPulsarTecla;

  // The viewer window showing this layout, when there is one.
  QWidget* visor = nullptr;

private:
  friend class MotorReporte;
  std::vector<std::unique_ptr<Seccion>> secciones_;
  DatosReporte datos_;
  int filaActual_ = -1;
  struct Consulta;
  std::unique_ptr<Consulta> consulta_;
  struct Lecturas;
  std::shared_ptr<Lecturas> lecturas_;  // rows read during the run this layout takes part in
  struct Anticipadas;
  std::shared_ptr<Anticipadas> anticipadas_;  // for the next run
  using LectorFilas = DatosReporte (*)(Conexion&, const QString&, const QVariantList&);
  DatosReporte Lee(Conexion& conexion, const QString& sql, const QVariantList& parametros, LectorFilas lee);
  // Where the last run found and left each section and control, so that the next
  // run starts from the design and not from the last run's moves (see Ejecuta).
  struct CorridaAnterior;
  std::unique_ptr<CorridaAnterior> anterior_;
  void DeshaceCorridaAnterior();
  std::shared_ptr<Paginas> paginas_;
  int numeroPaginas_ = 0;
  QString archivoPdf_;
  std::unique_ptr<PdfPorPaginas> pdf_;
  int paginaActual_ = 0, totalPaginas_ = 0, pasada_ = 0;
  // First pass: a handler asked for the pass or the page count; the lowest page
  // count bound to a control; a page count bound to a control that grows with
  // it (whose height differs between counts up to kPaginasPrimeraPasada).
  mutable bool pasadaConsultada_ = false;
  int menorTotalEnlazado_ = 0;
  bool totalEnControlQueCrece_ = false;
  int Consultada(int valor) const {
    pasadaConsultada_ = true;
    return valor;
  }
  // The controls by folded name (the first of two equal names), built on the
  // first search and again when a section gains or loses controls.
  mutable QHash<QString, Control*> controles_;
  mutable QHash<QString, Control*> comoPedidos_;  // name as asked -> its control (null when absent), kept with controles_
  mutable size_t formaControles_ = 0;
  size_t FormaControles() const;
  Control* Busca(const QString& nombre) const;
  void CargaDatos();
};

// The picture of a watermark: a text written diagonally across a page, in a pale colour.
QImage ImagenMarcaAgua(const QString& texto, const QColor& color = QColor(255, 160, 160));
