#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "catalogs/importacion/CatalogosSat.h"

struct Sesion;
class LibroTrabajo;
struct Hoja;

// Imports SAT catalogs from a catalog workbook into their tables.
//
// Every import checks the workbook (sheets and headers) and the table, reads
// and converts every row, and only then replaces the table's rows: one DELETE
// and batched INSERTs in one transaction, so a failure or a cancellation at any
// point leaves the rows the table had. Catalogs of several sheets (postal codes,
// colonies) are read whole and written together. Later rows that repeat an
// earlier row's key are left out.
//
// Messages go through the session's message sink; each Importa* returns true
// only when the table was rewritten.
// The edition of a catalog as its sheet tells it: the SAT writes the catalog's
// version, revision and dates in the rows above the heading row.
struct EdicionCatalogo {
  QString version, revision;  // as the SAT writes them; empty when not read
  // The publication date, else the catalog's validity start, else the latest
  // validity start of its rows; invalid when none is written.
  QDate fecha;
  bool legible = false;       // the version rows were found and read
  bool plantilla = false;     // sheets in the template's layout (names in the first row), which have none
  QString Texto() const;      // "versión 2, revisión 0, del 05/01/2024"
  // Whether it is older than `otra`: both dated, and dated before it.
  bool AnteriorA(const EdicionCatalogo& otra) const {
    return fecha.isValid() && otra.fecha.isValid() && fecha < otra.fecha;
  }
};

// How the last import of one catalog ended, for a run's summary.
struct ResultadoCatalogo {
  enum class Estado {
    Error,
    Importado,
    NoEnLibro,   // the workbook has no sheet of it
    NoEsLibro,
    Ajena,       // the workbook has a sheet of it but is not the workbook that replaces it
    Conservada,  // the stored edition is newer than the workbook's: the table kept its rows
  } estado = Estado::Error;
  QString motivo;      // why it was not imported, naming the sheet (NoEnLibro: whose the sheet is, if any)
  QStringList hojas;   // the workbook's sheets it was read from
  qint64 filas = 0;    // rows written
  qint64 vencidas = 0; // rows left out because their validity ended
  EdicionCatalogo edicion;   // the workbook's
  EdicionCatalogo guardada;  // the stored one (Conservada)
  bool avisado = false;      // the importer told the user why, in a message of its own
  bool porClaves = false;    // Conservada because the user kept the keys an equal edition would drop
};

class ImportadorCatalogos {
public:
  // Rows written so far of the catalog under way and its total; return false to
  // cancel (the table then keeps its rows).
  using Progreso = std::function<bool(qint64 hechos, qint64 total)>;

  explicit ImportadorCatalogos(Sesion& sesion);
  ~ImportadorCatalogos();
  void FijaProgreso(Progreso progreso) { progreso_ = std::move(progreso); }
  // Quiet: messages are kept as the result's reason instead of shown (a run
  // shows one summary).
  void FijaSilencio(bool silencio) { silencio_ = silencio; }
  // Rows of the SAT's sheets whose validity ended before this day are left
  // out (today unless set).
  void FijaFechaCorte(const QDate& corte) { corte_ = corte; }
  // A catalog whose stored edition is newer than the sheet's is replaced all the
  // same (the user confirmed it, naming both editions); by default it is kept.
  void FijaReemplazaGuardadas(bool reemplaza) { reemplazaGuardadas_ = reemplaza; }
  const ResultadoCatalogo& Resultado() const { return resultado_; }
  // Whether the path is a workbook that opens; else *error names the file and why.
  bool CompruebaLibro(const QString& ruta, QString* error);
  // What the workbook last opened holds (CompruebaLibro first).
  ClaseLibro Clase();
  // Whether a form of the CFDI version `version` ("4.0", "3.3") takes the
  // workbook last opened; else *error names the file and the version it holds.
  bool AdmiteLibro(const QString& version, QString* error);

  // The 21 CFDI catalogs (Aduana ... ObjetoImp).
  bool ImportaHojaCatalogo33(const QString& ruta, const QString& catalogo);
  // The ten foreign-trade catalogs (ClavePedimento ... UnidadAduana).
  bool ImportaHojaCatalogoCE(const QString& ruta, const QString& catalogo);
  // c_TipoCadenaPago, whatever the name given.
  bool ImportaCatalogoTipoCadenaPago(const QString& ruta, const QString& catalogo);
  // TipoInmueble or EntidadesFederativas.
  bool ImportaCatalogoNotarios(const QString& ruta, const QString& catalogo);

  // Carta Porte workbook: opens it (showing the provider messages when it
  // cannot), then each catalog of it is loaded by name; on failure `motivo`
  // tells why, for the form's messages.
  bool AbreLibroCP(const QString& ruta);
  bool CargaHojaCatalogoCP(const QString& catalogo, QString* motivo);

  // The reason text of a Carta Porte sheet that is missing or has no rows.
  static QString MotivoHojaNoValida();

private:
  struct Lectura;
  bool Importa(FamiliaCatalogo familia, const QString& ruta, const QString& catalogo);
  LibroTrabajo* AbreLibro(const QString& ruta);
  // The workbook's sheet of that name, blanks around it and letter case aside; "" when none.
  QString HojaDelLibro(const QString& nombre) const;
  // The sheets a catalog is read from, as the workbook names them: the
  // template's or the SAT's; empty when the workbook lacks one of them.
  QStringList HojasDe(const DefCatalogo& def) const;
  void Falla(ResultadoCatalogo::Estado estado, const QString& motivo);
  QStringList EncabezadosLibro();
  // Whether every column of the catalog heads a column in the workbook's first rows.
  bool ColumnasEnPrimerRenglon(const DefCatalogo& def);
  // The sheets of the catalog that the workbook lacks, as the template names them.
  QStringList HojasFaltantes(const DefCatalogo& def) const;
  // Whether the sheet's first rows head a column with a text that folds to `marca`.
  bool HojaTieneEncabezado(const QString& hoja, const QString& marca);
  // Refuses the catalog when the workbook is not the one that replaces it, or
  // when the stored edition is newer than the workbook's; true when refused.
  bool Ajena(const DefCatalogo& def, const QString& ruta);
  bool Conserva(const DefCatalogo& def, const EdicionCatalogo& edicion, const std::vector<QVariant>& valores);
  bool Lee(const DefCatalogo& def, Lectura* lectura);
  bool Escribe(const DefCatalogo& def, std::vector<QVariant>&& valores, const EdicionCatalogo& edicion);
  void Muestra(const QString& texto, const QString& titulo);

  Sesion& s_;
  Progreso progreso_;
  bool silencio_ = false;
  bool reemplazaGuardadas_ = false;
  QDate corte_;
  ResultadoCatalogo resultado_;
  QString errorLibro_;
  // The workbook stays open between imports of one file while the file is
  // unchanged, so a run of many catalogs parses it once.
  std::unique_ptr<LibroTrabajo> libro_;
  QString rutaLibro_;
  QDateTime modificacionLibro_;
  qint64 tamanoLibro_ = -1;
  QStringList encabezados_;
  bool hayEncabezados_ = false;
  ClaseLibro clase_ = ClaseLibro::Otro;
  bool hayClase_ = false;
  // The stored editions, read at a run's first look at one and kept up to date
  // by its own writes: one query for a run's catalogs. Each run reads them again.
  std::optional<QHash<QString, EdicionCatalogo>> ediciones_;
};

// Numeric keys get their leading zeros back: a value that reads as a whole
// number is written with at least `ceros` digits; other values stay as they are.
QString AplicaMascara(const QString& valor, bool esNumero, double numero, int ceros);
