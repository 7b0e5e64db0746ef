#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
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
class ImportadorCatalogos {
public:
  // Rows written so far of the catalog under way and its total; return false to
  // cancel (the table then keeps its rows).
  using Progreso = std::function<bool(qint64 hechos, qint64 total)>;

  explicit ImportadorCatalogos(Sesion& sesion);
  ~ImportadorCatalogos();
  void FijaProgreso(Progreso progreso) { progreso_ = std::move(progreso); }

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
  QStringList EncabezadosLibro();
  bool Lee(const DefCatalogo& def, Lectura* lectura);
  bool Escribe(const DefCatalogo& def, std::vector<QVariant>&& valores);
  void Muestra(const QString& texto, const QString& titulo);

  Sesion& s_;
  Progreso progreso_;
  // The workbook stays open between imports of one file while the file is
  // unchanged, so a run of many catalogs parses it once.
  std::unique_ptr<LibroTrabajo> libro_;
  QString rutaLibro_;
  QDateTime modificacionLibro_;
  qint64 tamanoLibro_ = -1;
  QStringList encabezados_;
  bool hayEncabezados_ = false;
};

// Numeric keys get their leading zeros back: a value that reads as a whole
// number is written with at least `ceros` digits; other values stay as they are.
QString AplicaMascara(const QString& valor, bool esNumero, double numero, int ceros);
