#pragma once
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/reports/Reporte.h"

class Mensajes;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolBar;
class VistaPaginas;
class ReglaVisor;

// Identifiers of the tools that ConfiguraVisorReporte inserts.
enum IdHerramientaVisor { kHerramientaExportar = 5, kHerramientaRegla = 8, kHerramientaInicio = 17, kHerramientaFin = 20 };

// Modeless window that shows a report's pages, with its toolbar: table of
// contents, print, copy, find, single and multiple pages, zoom, page
// navigation, back and forward. It keeps the report alive while it is open.
class VisorReporte : public QWidget {
  Q_OBJECT
public:
  explicit VisorReporte(std::shared_ptr<Reporte> reporte, Mensajes* mensajes = nullptr, QWidget* padre = nullptr);
  ~VisorReporte() override;

  Reporte& ReporteVisto() { return *reporte_; }
  std::shared_ptr<Reporte> CompartidoReporte() const { return reporte_; }
  QToolBar* Barra() const { return barra_; }
  // Tools by position, as the toolbar stands (separators count).
  QAction* Herramienta(int posicion) const;
  QAction* InsertaHerramienta(int posicion, int id, const QString& caption);
  void FijaTooltip(int posicion, const QString& texto);
  void FijaCaption(int posicion, const QString& texto);

  // Shows the pages of the last run of the report.
  void ActualizaPaginas();
  int PaginaActual() const { return pagina_; }  // from 0
  int TotalPaginas() const;
  void MuestraPagina(int indice, bool recuerda = true);
  int Zoom() const { return zoom_; }
  void FijaZoom(int porcentaje);
  bool VariasPaginas() const { return variasPaginas_; }
  void MuestraRegla(bool visible);
  bool ReglaMostrada() const;

  // Find: the next occurrence of the text from the current one on; false when
  // there is none (the find bar says so).
  bool BuscaSiguiente(const QString& texto);
  QLineEdit* CajaBuscar() const { return txtBuscar_; }

  // What a click on a tool with an identifier does when the report has no
  // handler of its own: export dialog, ruler, first and last page.
  void AccionEstandar(int id);

protected:
  void keyPressEvent(QKeyEvent* e) override;

private:
  void CreaBarra();
  void PulsaHerramienta(int id);
  void Imprime();
  void Copia();
  void Navega(int paso);
  void Historia(bool atras);
  void Refresca();

  std::shared_ptr<Reporte> reporte_;
  Mensajes* mensajes_;
  QToolBar* barra_ = nullptr;
  QComboBox* cboZoom_ = nullptr;
  QSpinBox* spnPagina_ = nullptr;
  VistaPaginas* vista_ = nullptr;
  ReglaVisor* regla_ = nullptr;
  QScrollArea* desplazable_ = nullptr;
  QWidget* barraBuscar_ = nullptr;
  QLineEdit* txtBuscar_ = nullptr;
  QLabel* lblBuscar_ = nullptr;
  int pagina_ = 0;
  int zoom_ = 100;
  bool variasPaginas_ = false;
  std::vector<int> atras_, adelante_;
  int encontradoPagina_ = -1, encontradoElemento_ = -1;
};

// Dresses the viewer toolbar of a layout in Spanish and inserts the export,
// ruler, first-page and last-page tools; then sets the printer range to all
// pages. Does nothing for a layout that has no viewer.
void ConfiguraVisorReporte(Reporte& reporte);

// Opens the viewer of a layout and runs the report in it (report start may set
// up the viewer). A failing run is reported through `mensajes` and leaves the
// viewer closed; returns the viewer, or null when the report closed it.
VisorReporte* MuestraReporte(std::shared_ptr<Reporte> reporte, Mensajes& mensajes);

// Closes the viewer of a layout (what a layout does at report end when its
// viewer is not to stay open).
void CierraVisor(Reporte& reporte);
