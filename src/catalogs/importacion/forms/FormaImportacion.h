#pragma once
#include <QElapsedTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
struct Sesion;
class ImportadorCatalogos;

// What the two catalog import forms share: the workbook path with its file
// dialog, the catalog list, "Importar Todos", the template download, the
// progress bars and an import that keeps the window responsive. While an import
// runs, the buttons are disabled; closing the window cancels the import (the
// catalog under way keeps its previous rows) and closes it when it has stopped.
// The bars take each catalog's and each batch's count as it comes, but the
// window paints them and takes clicks only a few times a second and once when
// a run ends, not after every batch: painting then costs the import little
// while the window still shows the progress and stays usable.
class FormaImportacion : public QWidget {
  Q_OBJECT
public:
  // Places in twips (left, top, width, height) of the controls that differ.
  struct Disposicion {
    QRect forma, descargar, marco, etiquetaAviso, salir, avance;
    const char* nombreLista;
    bool listaEditable;
    QString rutaPlantilla;  // path of the template on the templates server
    // The SAT's own workbook of these catalogs ("catCFDI.xls"), which the user
    // imports when no template server is configured; empty when none is named.
    QString libroSat = {};
    // The CFDI version of the form's catalogs ("4.0"): a workbook of another
    // version is not put into the path box.
    QString versionCfdi = {};
  };

  FormaImportacion(Sesion& sesion, const Disposicion& d, QWidget* padre = nullptr);
  ~FormaImportacion() override;
  bool Importando() const { return importando_; }

protected:
  // The form's own import, after the path and list texts were trimmed, with the
  // buttons an import must not retrigger disabled.
  virtual void Importa() = 0;
  // Shows the position of a run in PBStatus (the catalog that starts). What
  // else the form shows of it (MuestraPosicion) waits until the window catches
  // up: laying out a text for every catalog would cost more than painting.
  void Avanza(int posicion, int total);
  // The form's own display of the catalog under way at `posicion` (from 1).
  virtual void MuestraPosicion(int posicion) { (void)posicion; }
  // Brings that display up to the run's latest position, if it is behind.
  void MuestraPendiente();
  void closeEvent(QCloseEvent* e) override;

  Sesion& s_;
  ImportadorCatalogos* importador_;
  QPushButton* cmdDescargarPlantilla;
  QFrame* Frame1;
  QLabel* Label1;
  QLineEdit* txtArchivoExcel;
  QPushButton* cmdCargar;
  QLabel* Label2;
  QComboBox* lista_;
  QPushButton* cmdImportar;
  QCheckBox* chkTodos;
  QLabel* Label3;
  QPushButton* cmdSalir;
  QProgressBar* PBStatus;
  QProgressBar* PBRegistros;  // rows written of the catalog under way

private:
  void cmdCargar_Click();
  void cmdImportar_Click();
  void cmdDescargarPlantilla_Click();
  bool Progreso(qint64 hechos, qint64 total);
  // Whether the window is due to catch up: the first time in an import, then
  // once kIntervaloPintado has passed since it last did.
  bool TocaPintar() const;
  // Lets the window repaint and take clicks, and starts the interval again.
  void AtiendeVentana();
  // Puts the SAT workbook found in the user's download or home folder into the
  // path box, with "Importar Todos" ticked.
  void ApuntaLibroLocal();

  QString rutaPlantilla_;
  QString libroSat_;
  QString versionCfdi_;
  bool importando_ = false;
  bool cancelar_ = false;
  bool cerrarAlTerminar_ = false;
  int posicion_ = 0;        // the run's latest position (Avanza)
  int posicionVista_ = 0;   // the one MuestraPosicion last showed
  QElapsedTimer pintado_;  // since the window last caught up; invalid before an import's first time
  static constexpr qint64 kIntervaloPintado = 150;  // ms
};
