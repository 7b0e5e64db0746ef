#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "capture/emision/GanchosEmision.h"
#include "importacion/TablaVariante.h"

struct Sesion;
class LibroTrabajo;

// Titles and texts the import shows in more than one place.
inline const QString kTituloImportacionDocumentos = QStringLiteral("Importación de Documentos");
inline const QString kTituloImportacionNotas = QStringLiteral("Importación de Notas de Crédito");
inline const QString kTituloImportacionDatos = QStringLiteral("Importación de Datos");
inline const QString kTituloResumenImportacion = QStringLiteral("Importación Documentos");
// The status line of a pending document another workstation's run claimed (or
// that was cancelled) before this run reached it; series and folio follow.
inline const QString kEstatusOtraEstacion =
    QStringLiteral("Documento emitido por otra estación o cancelado, no se emite aquí:");

// The summary's line of a document an earlier run of `estacion` claimed and left
// when it ended, taken over and issued (or still unstamped) by this run.
QString TextoRetomado(const QString& serie, int folio, const QString& estacion, bool timbrado);

// The import of invoices and credit notes from a workbook made on the import
// template: the state of the import window (its choices, buffers, counters and
// sheet flags), the load driver with its sheet loaders, and the run of
// "Generar". It touches no widget: the window copies its choices into the
// members before a run and reads the outcome back.
//
// Counters, folios and row numbers are 32-bit: a workbook of more than 32,767
// rows or documents counts right.
class ImportacionDatos {
public:
  explicit ImportacionDatos(Sesion& sesion);
  ~ImportacionDatos();

  // Choices of the window: txtNomArchivo, cmbDocumento, cmbsucursal, txtSerie.
  QString sNomArchivo, sDocumento, sSucursal, sSerie;

  // Document kind and its tables, set by the kind's handlers and by the run.
  QString sTipoDocumento = QStringLiteral("Facturas");
  QString sTablaDocumento, sTablaDetalle;
  QString sSerieValida;

  // Extra elements of the company record and the printing options, copied into
  // every document the generation saves.
  QString PGARANTIA, PSERVICIO, PPROMOCION, PCUPON, PPAGARE;
  quint8 PDESGLOCE = 0;
  qint16 pdesgloza = 0;
  bool bAddendaPdf = false;  // chkAddendaPdf

  // Buffers (rows and columns from 1).
  TablaVariante REGEXCEL{72};
  TablaVariante REGERRORES{72};  // per-column fault flags; column 1: faults of the row
  TablaVariante REGFOLIOS{1};    // workbook folios of the documents still to be generated
  TablaVariante regadenda{6};
  TablaVariante REGIMPUESTOS{11};
  TablaVariante REGRELACIONADOS{4};
  TablaVariante REGPAGOS{27};
  TablaVariante REGINFOGLOBAL{6};
  TablaVariante REGEXCELNC{51};  // the older notes sheet (CargarDatos2)

  qint32 totalfolios = 0;
  qint32 totalregistros = 0, totalduplicados = 0, totalmalregistrados = 0, totalregistrados = 0;
  qint32 totalfilas = 0;       // rows of the document sheet
  qint32 totalfilasimportadas = 0;  // of them, rows of a saved document
  // Pending documents of the issue loop that another run had claimed (or that
  // were cancelled) by the time this run reached them: left to it.
  qint32 totalotraestacion = 0;
  // Claimed documents of an earlier run that ended before it issued them,
  // taken over by this run's issue loop; each is named in Mensaje.
  qint32 totalretomados = 0;
  qint32 opi = 0;
  QString Mensaje;

  // "SI" when the sheet was found with its columns and loaded, else "NO".
  QString sHojaInformacionGlobal = QStringLiteral("NO"), sHojaAddenda = QStringLiteral("NO"),
          sHojaImpuestos = QStringLiteral("NO"), sHojaRelacionados = QStringLiteral("NO"),
          sHojaPagos = QStringLiteral("NO");

  // The open workbook (the workbook connection cnn) while a load runs.
  std::unique_ptr<LibroTrabajo> cnn;

  // The generation of the loaded documents (GeneraDocumentosImportados unless
  // replaced), and the older note-sheet loader (CargarDatos2 unless replaced).
  std::function<void(ImportacionDatos&)> generaDocumentos;
  std::function<void(ImportacionDatos&)> cargarDatos2;
  // Progress of a sheet being read (row, rows); the window shows it.
  std::function<void(int, int)> avance;
  // A status line of the generation (the window's AgregaEstatus).
  std::function<void(const QString&)> estatus;
  // The issue of one saved document (original string, seal, XML with its stamp,
  // the issue mark once the stamp is stored, the printout): true with the stamp
  // stored, else false and the PAC's or the failed step's text. Empty: the
  // program's issue pipeline.
  std::function<bool(const QString& serie, int folio, QString& error)> emiteDocumento;
  // What that pipeline calls through (stamping, stamped file, printout); its
  // defaults are the program's.
  GanchosEmision ganchosEmision;

  // Kind choice: sets sTipoDocumento and the table pair for "FACTURA",
  // "NOTACREDITO" and "PAGO" (exact text); true when the text was one of them.
  bool FijaTipoDocumento(const QString& documento);

  // What a run resets before it loads: the counters, Mensaje and the table pair.
  void IniciaCorrida();
  // The run of "Generar". True when it reached the load of the workbook (the
  // window then empties the file box and moves the focus to "Buscar").
  bool Generar();
  // Series check: true (stop) when CLAFIEL has no such series for the branch and kind.
  bool ValidaCampoDocumento();

  // Load driver and its steps.
  bool AbrirConexion(const QString& ruta);
  void CerrarConexion();
  static bool FileExists(const QString& ruta);
  void CargarLibro();
  void CargarLibroNotas(int tipoNota);
  // The older notes sheet that CargarLibroNotas found for the note kind, into
  // REGEXCELNC, with its faults in REGERRORES and Mensaje.
  void CargarDatos2();
  QString sHojaNotas;  // the sheet CargarDatos2 reads: NOTACREDITO, NOTACARGO or NOTADESCUENTO
  void CargarDatos();
  void CargarAdendas();
  void CargarImpuestos();
  void CargarRelacionados();
  void CargarRecepcionPagos();
  void CargarInformacionGlobal();

  // Required columns of the template's sheets: the columns each load reads, by
  // their headings.
  static const QStringList& ColumnasDocumento();
  // The sheets of the import template, in its order: the two document sheets
  // (FACTURA, NOTACREDITO: one row per line, the rows of a FOLIO one document),
  // then the taxes of the lines, the global-invoice data, the related CFDIs and
  // the addenda, each with its columns. The load checks each sheet by these.
  struct HojaPlantilla {
    QString nombre;
    QStringList columnas;
  };
  static const std::vector<HojaPlantilla>& HojasPlantilla();
  // The columns of one of those sheets, or of RECEPCION_PAGOS; none for another name.
  static const QStringList& ColumnasHoja(const QString& hoja);
  static const QStringList& ColumnasPagos();
  static const QStringList& ColumnasNotas();

private:
  // Buffer column -> length of the text column where the generation step stores
  // its value as loaded, for the chosen kind; empty when the lengths cannot be read.
  std::map<int, int> LongitudesDestino();
  // The length of a text column; none when it is no bounded text column.
  std::optional<int> LongitudTexto(const QString& tabla, const QString& columna);
  // Each value longer than its column of `tabla`, as the message's text.
  QString ExcesosDeLongitud(const QString& hoja, const QString& tabla,
                            const std::vector<std::pair<QString, QVariant>>& valores);
  // Tells `texto` in Mensaje after "Folio " and the folio, and refuses the document.
  void RechazaFolioSecundario(const QVariant& folio, const QString& texto);
  // A workbook of invoices or notes whose RECEPCION_PAGOS sheet has rows: their
  // payments cannot be imported with them, so each row is told in Mensaje and
  // the document it names is refused.
  void RechazaPagosAjenos();
  // Refuses every folio whose rows name more than one receiver or give one
  // PARTIDA to rows that are not one line (a line with several customs entries
  // takes consecutive rows that repeat it), each told in Mensaje with its sheet
  // rows. `filaHoja`: the sheet row of each buffer row.
  void RechazaFoliosIncoherentes(const std::vector<int>& filaHoja);
  struct HojaSecundaria;
  void CargaHojaSecundaria(const HojaSecundaria& h);
  // Column check: every required name is among the column names of the
  // workbook's sheets. Null when the workbook could not be read.
  std::optional<bool> TieneColumnas(const QStringList& requeridas);
  void Muestra(const QString& texto, const QString& titulo, bool informacion = true);
  // Stops the load on a workbook that cannot be read through: one box with what
  // failed (`que`), the file's name and the reason, and nothing of the workbook
  // is issued (opi 0; CargarLibro loads no further sheet).
  void DetieneCarga(const QString& que, const QString& motivo, const QString& titulo, bool notas = false);
  bool EsPago() const { return sDocumento == QLatin1String("PAGO"); }

  Sesion& s_;
  bool detenida_ = false;  // DetieneCarga ran in this load
  std::map<QString, std::optional<int>> longitudes_;  // LongitudTexto's answers by "table.column"
};
