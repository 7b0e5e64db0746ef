#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct Sesion;
class ImportadorCatalogos;
struct ResultadoCatalogo;

// What a run over one workbook did, for its one message.
struct ResumenCorrida {
  QStringList importados, erroneos, motivos, ausentes;
  QStringList ajenas;       // catalogs with a sheet in the workbook that it does not replace
  QStringList conservadas;  // catalogs kept because the stored edition is newer, with both dates
  QStringList nombresConservados;  // their names, for a run that replaces them
  QStringList ilegibles;    // catalogs imported whose edition could not be read
  QStringList renglones;    // each catalog imported with the rows written, the sheets they came from and the
                            // rows left out because their validity ended
  QString clase;            // how messages name the workbook ("de catálogos de pagos")
  // The catalogs the workbook is published with, the only ones named as missing
  // from it; unset: every catalog of the run.
  std::optional<QStringList> publicados;
  // `conRenglones` false for a further entry of a catalog of several sheets,
  // whose rows the first entry already counted.
  void Agrega(const QString& nombre, const ResultadoCatalogo& r, bool importado, bool conRenglones = true);
  bool NadaDelLibro() const {
    return importados.isEmpty() && erroneos.isEmpty() && ajenas.isEmpty() && conservadas.isEmpty() && motivos.isEmpty();
  }
  // The lines that follow a run's summary: why each catalog failed, naming its
  // sheet; the catalogs the workbook lacks.
  QString Detalle(const QString& libro) const;
};

// Why a place of issue is refused when the postal code is not among those
// imported into c_CodigoPostal: it names the catalog and the workbook to import.
QString LugarExpedicionFueraDeCatalogo(const QString& codigo);

// What the CFDI 4.0 catalog form does with a workbook path and a catalog name,
// without its widgets.
class ImportacionCatalogos40 {
public:
  // Called before each catalog of an "Importar Todos" run: its position from 1
  // and its name.
  using Avance = std::function<void(int posicion, const QString& nombre)>;

  ImportacionCatalogos40(Sesion& sesion, ImportadorCatalogos& importador) : s_(sesion), imp_(importador) {}

  // The 34 catalog names of the form's list, in their stored order.
  static const QStringList& Catalogos();

  // Sends one catalog name to its importer; true when its table was rewritten.
  bool ImportaCatalogo(const QString& ruta, const QString& catalogo);

  // The "Importar" command: path and name already trimmed. With `todos` every
  // catalog of the list is imported in order and a summary is shown.
  void Importa(const QString& ruta, const QString& catalogo, bool todos, const Avance& avance = {});

  // Summary of a run.
  static QString Resumen(const QStringList& importados, const QStringList& erroneos);

  // The "Importar" command of a catalog form over its own list and routing:
  // the path and name checks, the single import or the run with its summary.
  // `version` is the form's CFDI version ("4.0", "3.3"): a workbook of the
  // other one is refused.
  static void ImportaConLista(Sesion& sesion, ImportadorCatalogos& importador, const QStringList& lista,
                              const std::function<bool(const QString&)>& importa, const QString& ruta,
                              const QString& catalogo, bool todos, const Avance& avance, const QString& version);

private:
  Sesion& s_;
  ImportadorCatalogos& imp_;
};
