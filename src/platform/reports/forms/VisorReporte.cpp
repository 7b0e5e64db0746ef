/*
 * Shows a finished report on screen and lets the user page, zoom, search, print, copy and export
 * it. MuestraReporte builds the window first, runs the report and then hands its pages over with
 * ActualizaPaginas, so that report start can dress the toolbar through ConfiguraVisorReporte.
 * Page, zoom and layout changes meet in Refresca, which resizes the page view and repaints the
 * ruler; both widgets read the state back from the viewer. Page indices count from 0 inside and
 * from 1 wherever the user sees them. Report and viewer know each other: the viewer shares
 * ownership of the report, which holds only a plain pointer back.
 */
#include "platform/reports/forms/VisorReporte.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/forms/frmDestinoExportar.h"
#include "platform/ui/OrdenTabulador.h"

namespace {
// Must stay in ascending order: the zoom tools look for the next step in list order, and FijaZoom
// takes the first and last entries as its limits.
constexpr int kZooms[] = {25, 50, 75, 100, 150, 200, 300, 400};
constexpr int kMargenVista = 12;  // pixels around the pages on screen

// Pixels on screen for twips at a zoom.
double Escala(int zoom) { return zoom / 100.0 / 15.0; }
}  // namespace

// The pages on screen: the current one, or up to four from it in two columns.
class VistaPaginas : public QWidget {
public:
  // The dark background fills itself before paintEvent, which then has only the white pages to
  // draw.
  explicit VistaPaginas(VisorReporte* visor) : visor_(visor) { setBackgroundRole(QPalette::Dark); setAutoFillBackground(true); }
  std::shared_ptr<const Paginas> paginas;
  // In twips, as the page elements are; paintEvent draws it under the page's own scale.
  QRect resaltado;  // the found text, on page `paginaResaltada`
  int paginaResaltada = -1;

  // Indices of the pages to draw, fewer than four near the end: from index 6 of 8 pages it gives 6
  // and 7. Empty without pages.
  std::vector<int> Visibles() const {
    std::vector<int> r;
    if (!paginas || paginas->empty()) return r;
    const int n = visor_->VariasPaginas() ? 4 : 1;
    for (int i = visor_->PaginaActual(); i < static_cast<int>(paginas->size()) && static_cast<int>(r.size()) < n; ++i)
      r.push_back(i);
    return r;
  }
  // The first page gives the size for all of them, so the grid has equal cells. At 100 % a Letter
  // page of 12240 x 15840 twips takes 816 x 1056 pixels.
  QSize TamPagina() const {
    const double e = Escala(visor_->Zoom());
    return paginas && !paginas->empty() ? QSize(int((*paginas)[0].ancho * e), int((*paginas)[0].alto * e)) : QSize(0, 0);
  }
  // The scroll area does not resize its widget, so the size set here decides how far it scrolls.
  // Call it after a change of page, zoom or layout.
  void Ajusta() {
    const QSize t = TamPagina();
    const int columnas = visor_->VariasPaginas() && Visibles().size() > 1 ? 2 : 1;
    // Rounded up: three pages in two columns need two rows. On Letter at 100 % that makes 2 * 828
    // + 12 = 1668 pixels by 2 * 1068 + 12 = 2148.
    const int filas = (static_cast<int>(Visibles().size()) + columnas - 1) / columnas;
    resize(columnas * (t.width() + kMargenVista) + kMargenVista, std::max(1, filas) * (t.height() + kMargenVista) + kMargenVista);
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!paginas) return;
    const QSize t = TamPagina();
    const double e = Escala(visor_->Zoom());
    const auto visibles = Visibles();
    // The same column rule as in Ajusta; if they differed, pages would fall outside the widget's
    // size.
    const int columnas = visor_->VariasPaginas() && visibles.size() > 1 ? 2 : 1;
    for (size_t k = 0; k < visibles.size(); ++k) {
      const int i = visibles[k];
      // Filled row by row: on Letter at 100 %, the fourth page (k = 3) goes to column 1, row 1, at
      // (840, 1080).
      const QPoint origen(kMargenVista + int(k % columnas) * (t.width() + kMargenVista),
                          kMargenVista + int(k / columnas) * (t.height() + kMargenVista));
      p.fillRect(QRect(origen, t), Qt::white);
      p.save();
      p.translate(origen);
      // From here to restore the painter works in twips, with the page's top left corner as
      // origin.
      p.scale(e, e);
      PintaPagina(p, (*paginas)[i], i + 1, static_cast<int>(paginas->size()));
      // Painted after the page and half transparent, so the found text shows through.
      if (i == paginaResaltada && !resaltado.isNull()) p.fillRect(resaltado, QColor(255, 230, 0, 110));
      p.restore();
    }
  }

private:
  VisorReporte* visor_;
};

// Inch marks over the page, shown while the report's ruler is on.
class ReglaVisor : public QWidget {
public:
  explicit ReglaVisor(VisorReporte* visor) : visor_(visor) { setFixedHeight(18); }
  // Horizontal scroll position in pixels, kept up to date by the viewer so that the marks move
  // with the page.
  int desplazamiento = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().windowText().color());
    const double e = Escala(visor_->Zoom());
    // One mark per eighth of an inch, 180 twips or 12 pixels at 100 %. The loop has no count: it
    // ends at the first mark past the right edge.
    for (int octavo = 0;; ++octavo) {
      // Zero lies on the left edge of the first page, which starts after the view's margin;
      // scrolling to the right moves it left, even out of sight.
      const int x = kMargenVista - desplazamiento + int(octavo * 180 * e);
      if (x > width()) break;
      // Long marks for whole inches, middle ones for halves, short ones for the other eighths.
      const int alto = octavo % 8 == 0 ? 12 : octavo % 4 == 0 ? 8 : 4;
      p.drawLine(x, height() - alto, x, height());
      if (octavo % 8 == 0 && octavo > 0) p.drawText(x + 2, 10, QString::number(octavo / 8));
    }
  }

private:
  VisorReporte* visor_;
};

namespace {
// The viewer's own tools before ConfiguraVisorReporte: name (empty for a
// separator), tooltip and caption.
struct DefHerramienta {
  const char* nombre;
  const char* tooltip;
  const char* caption;
  // Not used for separators, for the zoom and page boxes, or for Imprimir, whose icon CreaBarra
  // picks itself.
  QStyle::StandardPixmap icono;
};
// The order is a contract: ConfiguraVisorReporte addresses these tools by position, separators
// included, so adding or moving an entry means renumbering its steps. The names are what CreaBarra
// matches to attach the actions.
constexpr DefHerramienta kBarra[] = {
    {"TablaContenido", "Tabla de contenido", "", QStyle::SP_FileDialogListView},
    {"", "", "", QStyle::SP_CustomBase},
    {"Imprimir", "Imprimir", "Imprimir", QStyle::SP_DialogSaveButton},
    {"", "", "", QStyle::SP_CustomBase},
    {"Copiar", "Copiar", "", QStyle::SP_FileDialogContentsView},
    {"", "", "", QStyle::SP_CustomBase},
    {"Buscar", "Buscar", "", QStyle::SP_FileDialogDetailedView},
    {"", "", "", QStyle::SP_CustomBase},
    {"UnaPagina", "Una página", "", QStyle::SP_FileIcon},
    {"MultiplesPaginas", "Varias páginas", "", QStyle::SP_DirIcon},
    {"", "", "", QStyle::SP_CustomBase},
    {"Alejar", "Alejar", "", QStyle::SP_ArrowDown},
    {"Acercar", "Acercar", "", QStyle::SP_ArrowUp},
    {"Tamano", "Tamaño", "", QStyle::SP_CustomBase},
    {"", "", "", QStyle::SP_CustomBase},
    {"PaginaAnterior", "Página anterior", "", QStyle::SP_ArrowLeft},
    {"PaginaSiguiente", "Página siguiente", "", QStyle::SP_ArrowRight},
    {"IrAPagina", "Ir a la página", "", QStyle::SP_CustomBase},
    {"", "", "", QStyle::SP_CustomBase},
    {"Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"Adelante", "Adelante", "Adelante", QStyle::SP_ArrowForward},
};
}  // namespace

VisorReporte::VisorReporte(std::shared_ptr<Reporte> reporte, Mensajes* mensajes, QWidget* padre)
    : QWidget(padre, Qt::Window), reporte_(std::move(reporte)), mensajes_(mensajes) {
  // Closing the window destroys it, so code that keeps a pointer to a viewer across a close needs
  // a QPointer.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("VisorReporte"));
  // Set before the report runs, so that its handlers can reach the viewer.
  reporte_->visor = this;
  auto* capas = new QVBoxLayout(this);
  capas->setContentsMargins(0, 0, 0, 0);
  capas->setSpacing(0);
  barra_ = new QToolBar(this);
  barra_->setObjectName(QStringLiteral("BarraVisor"));
  barra_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  capas->addWidget(barra_);
  CreaBarra();

  barraBuscar_ = new QWidget(this);
  auto* fila = new QHBoxLayout(barraBuscar_);
  fila->setContentsMargins(6, 2, 6, 2);
  fila->addWidget(new QLabel(QStringLiteral("Buscar:"), barraBuscar_));
  txtBuscar_ = new QLineEdit(barraBuscar_);
  txtBuscar_->setObjectName(QStringLiteral("txtBuscar"));
  fila->addWidget(txtBuscar_, 1);
  auto* siguiente = new QPushButton(QStringLiteral("Buscar &siguiente"), barraBuscar_);
  fila->addWidget(siguiente);
  lblBuscar_ = new QLabel(barraBuscar_);
  fila->addWidget(lblBuscar_);
  barraBuscar_->hide();
  connect(siguiente, &QPushButton::clicked, this, [this] { BuscaSiguiente(txtBuscar_->text()); });
  connect(txtBuscar_, &QLineEdit::returnPressed, this, [this] { BuscaSiguiente(txtBuscar_->text()); });
  capas->addWidget(barraBuscar_);

  regla_ = new ReglaVisor(this);
  regla_->hide();
  capas->addWidget(regla_);
  desplazable_ = new QScrollArea(this);
  desplazable_->setBackgroundRole(QPalette::Dark);
  vista_ = new VistaPaginas(this);
  desplazable_->setWidget(vista_);
  capas->addWidget(desplazable_, 1);
  connect(desplazable_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    regla_->desplazamiento = v;
    regla_->update();
  });
  // Its first size, held to the screen's free area with room for a window
  // manager's title bar and border.
  const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
  resize(QSize(1040, 780).boundedTo(pantalla->availableGeometry().size() - QSize(8, 34)));
  OrdenTabulador::SigueLaPantalla(*this);
}

VisorReporte::~VisorReporte() {
  // Cleared only if it still points here: CierraVisor may have emptied it already, or a later
  // viewer of the same report may have taken its place.
  if (reporte_ && reporte_->visor == this) reporte_->visor = nullptr;
}

// Builds the toolbar in two rounds: the first creates the tools of kBarra in order, the second
// connects them by object name. The zoom and page boxes are connected as they are created.
void VisorReporte::CreaBarra() {
  // An action group is exclusive by default, so checking one of the two page layouts unchecks the
  // other.
  auto* vistas = new QActionGroup(this);
  for (const auto& d : kBarra) {
    const QString nombre = QLatin1String(d.nombre);
    if (nombre.isEmpty()) {
      barra_->addSeparator();
      continue;
    }
    QAction* a = nullptr;
    if (nombre == QLatin1String("Tamano")) {
      cboZoom_ = new QComboBox(barra_);
      cboZoom_->setObjectName(QStringLiteral("cboZoom"));
      for (int z : kZooms) cboZoom_->addItem(QStringLiteral("%1%").arg(z), z);
      cboZoom_->setCurrentIndex(cboZoom_->findData(100));
      // activated fires only on the user's choice, so FijaZoom can set the box's index without
      // being called again.
      connect(cboZoom_, &QComboBox::activated, this, [this](int i) { FijaZoom(cboZoom_->itemData(i).toInt()); });
      a = barra_->addWidget(cboZoom_);
    } else if (nombre == QLatin1String("IrAPagina")) {
      spnPagina_ = new QSpinBox(barra_);
      spnPagina_->setObjectName(QStringLiteral("spnPagina"));
      spnPagina_->setRange(1, 1);
      // Waits for Enter or loss of focus, so typing 12 does not go to page 1 on the way.
      connect(spnPagina_, &QSpinBox::editingFinished, this, [this] { MuestraPagina(spnPagina_->value() - 1); });
      a = barra_->addWidget(spnPagina_);
    } else {
      const QIcon icono = nombre == QLatin1String("Imprimir")
                              ? QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_ComputerIcon))
                              : style()->standardIcon(d.icono);
      a = barra_->addAction(icono, QString::fromUtf8(d.caption));
    }
    a->setObjectName(nombre);
    // The tool just added is the last one on the bar.
    FijaTooltip(barra_->actions().size() - 1, QString::fromUtf8(d.tooltip));
    if (nombre == QLatin1String("UnaPagina") || nombre == QLatin1String("MultiplesPaginas")) {
      a->setCheckable(true);
      a->setChecked(nombre == QLatin1String("UnaPagina"));
      vistas->addAction(a);
    }
  }
  // The layouts carry no table of contents: the tool stays there, disabled.
  for (QAction* a : barra_->actions()) {
    // Empty for a separator, which then matches no branch below.
    const QString n = a->objectName();
    if (n == QLatin1String("TablaContenido")) a->setEnabled(false);
    else if (n == QLatin1String("Imprimir")) connect(a, &QAction::triggered, this, &VisorReporte::Imprime);
    else if (n == QLatin1String("Copiar")) connect(a, &QAction::triggered, this, &VisorReporte::Copia);
    else if (n == QLatin1String("Buscar"))
      connect(a, &QAction::triggered, this, [this] {
        barraBuscar_->setVisible(!barraBuscar_->isVisible());
        if (barraBuscar_->isVisible()) txtBuscar_->setFocus();
      });
    else if (n == QLatin1String("UnaPagina")) connect(a, &QAction::triggered, this, [this] { variasPaginas_ = false; Refresca(); });
    else if (n == QLatin1String("MultiplesPaginas")) connect(a, &QAction::triggered, this, [this] { variasPaginas_ = true; Refresca(); });
    else if (n == QLatin1String("Alejar") || n == QLatin1String("Acercar")) {
      const bool acerca = n == QLatin1String("Acercar");
      // Goes to the neighbouring step of kZooms: from 100 up to 150 or down to 75. From a value
      // between steps, such as 120, it goes to 150 or 100. At either end the zoom stays as it is.
      connect(a, &QAction::triggered, this, [this, acerca] {
        int nuevo = zoom_;
        if (acerca) { for (int z : kZooms) if (z > zoom_) { nuevo = z; break; } }
        else { for (int z : kZooms) if (z < zoom_) nuevo = z; }
        FijaZoom(nuevo);
      });
    } else if (n == QLatin1String("PaginaAnterior")) connect(a, &QAction::triggered, this, [this] { Navega(-1); });
    else if (n == QLatin1String("PaginaSiguiente")) connect(a, &QAction::triggered, this, [this] { Navega(1); });
    else if (n == QLatin1String("Atras")) connect(a, &QAction::triggered, this, [this] { Historia(true); });
    else if (n == QLatin1String("Adelante")) connect(a, &QAction::triggered, this, [this] { Historia(false); });
  }
}

// Separators count as positions. Null when out of range.
QAction* VisorReporte::Herramienta(int posicion) const {
  const auto acciones = barra_->actions();
  return posicion >= 0 && posicion < acciones.size() ? acciones[posicion] : nullptr;
}

// Tools from this position on move one place to the right. A position past the end appends the
// tool, since insertAction does so when given no action to insert before.
QAction* VisorReporte::InsertaHerramienta(int posicion, int id, const QString& caption) {
  auto* a = new QAction(caption, barra_);
  a->setData(id);
  // AccionEstandar and ConfiguraVisorReporte look the tool up by this name among the toolbar's
  // children, so the name and the parent must both stay.
  a->setObjectName(QStringLiteral("Herramienta%1").arg(id));
  a->setIcon(style()->standardIcon(id == kHerramientaExportar ? QStyle::SP_DialogSaveButton
                                   : id == kHerramientaRegla  ? QStyle::SP_TitleBarShadeButton
                                   : id == kHerramientaInicio ? QStyle::SP_MediaSkipBackward
                                                              : QStyle::SP_MediaSkipForward));
  barra_->insertAction(Herramienta(posicion), a);
  connect(a, &QAction::triggered, this, [this, id] { PulsaHerramienta(id); });
  return a;
}

void VisorReporte::FijaTooltip(int posicion, const QString& texto) {
  if (QAction* a = Herramienta(posicion)) {
    a->setToolTip(texto);
    // The zoom and page boxes are widgets of their own and do not take over their action's
    // tooltip.
    if (QWidget* w = barra_->widgetForAction(a)) w->setToolTip(texto);
  }
}

void VisorReporte::FijaCaption(int posicion, const QString& texto) {
  if (QAction* a = Herramienta(posicion)) {
    // An action with no tooltip of its own derives it from its text, so changing the caption could
    // change the tooltip as well; it is read first and put back.
    const QString tooltip = a->toolTip();
    a->setText(texto);
    a->setToolTip(tooltip);
  }
}

// Reached only from inserted tools. A report's handler replaces the standard action for all of
// them, export included.
void VisorReporte::PulsaHerramienta(int id) {
  if (reporte_->alPulsarHerramienta) reporte_->alPulsarHerramienta(*reporte_, id);
  else AccionEstandar(id);
}

void VisorReporte::AccionEstandar(int id) {
  switch (id) {
    case kHerramientaExportar: frmDestinoExportar::Abre(reporte_, mensajes_); break;
    case kHerramientaRegla: {
      // The click has already inverted the tool's pressed state.
      QAction* a = barra_->findChild<QAction*>(QStringLiteral("Herramienta%1").arg(kHerramientaRegla));
      // Without the tool on the bar there is no pressed state to read, so the ruler is simply
      // switched over.
      MuestraRegla(a ? a->isChecked() : !reporte_->reglaVisible);
      break;
    }
    case kHerramientaInicio: MuestraPagina(0); break;
    // With no pages this asks for index -1, which MuestraPagina raises to 0.
    case kHerramientaFin: MuestraPagina(TotalPaginas() - 1); break;
    default: break;
  }
}

void VisorReporte::keyPressEvent(QKeyEvent* e) {
  // The code handed on is 27 for Escape, otherwise the first character the key types, and 0 for
  // keys that type nothing, such as the arrows.
  const int codigo = e->key() == Qt::Key_Escape ? 27 : e->text().isEmpty() ? 0 : e->text().at(0).unicode();
  // A handler gets all the keys that arrive here, Escape too, which then no longer closes the
  // window by itself.
  if (reporte_->alPulsarTecla) reporte_->alPulsarTecla(*reporte_, codigo);
  else if (codigo == 27) close();
  else QWidget::keyPressEvent(e);
}

// 0 before the first run, and also when the run wrote its pages to a PDF instead of keeping them.
int VisorReporte::TotalPaginas() const {
  const Paginas* p = reporte_->PaginasGeneradas();
  return p ? static_cast<int>(p->size()) : 0;
}

// To be called after a run: the view goes on showing the earlier pages until it gets the new ones
// here.
void VisorReporte::ActualizaPaginas() {
  // Shared ownership keeps the pages alive for painting even if the report lets go of them.
  vista_->paginas = reporte_->CompartePaginas();
  setWindowTitle(reporte_->caption);
  // At least 1, so the box has a valid range when there are no pages.
  spnPagina_->setRange(1, std::max(1, TotalPaginas()));
  spnPagina_->setSuffix(QStringLiteral(" de %1").arg(TotalPaginas()));
  pagina_ = 0;
  // The remembered indices belong to the earlier pages and could lie beyond the new last one.
  atras_.clear();
  adelante_.clear();
  Refresca();
}

// Accepts any index and brings it into range, so callers such as Navega need not check the ends.
void VisorReporte::MuestraPagina(int indice, bool recuerda) {
  indice = std::clamp(indice, 0, std::max(0, TotalPaginas() - 1));
  // Staying on the same page, as when going back from the first, leaves no trace in the history. A
  // real move drops the pages kept for Adelante.
  if (recuerda && indice != pagina_) {
    atras_.push_back(pagina_);
    adelante_.clear();
  }
  pagina_ = indice;
  Refresca();
}

// Moves by a single page even when four are shown.
void VisorReporte::Navega(int paso) { MuestraPagina(pagina_ + paso); }

// Two stacks, as in a browser. After pages 0, 4 and 9, atras_ holds 0 and 4; going back puts 9 on
// adelante_, takes 4 off and shows it.
void VisorReporte::Historia(bool atras) {
  auto& desde = atras ? atras_ : adelante_;
  auto& hacia = atras ? adelante_ : atras_;
  // "Atrás" with no page to go back to leaves the preview, back to its form.
  if (atras && desde.empty()) {
    close();
    return;
  }
  if (desde.empty()) return;
  hacia.push_back(pagina_);
  const int p = desde.back();
  desde.pop_back();
  // Not remembered: recording this move would push the page again and empty adelante_, leaving
  // nothing to go forward to.
  MuestraPagina(p, false);
}

void VisorReporte::FijaZoom(int porcentaje) {
  // Held between 25 and 400. A value between the steps is accepted, and the box then keeps its
  // earlier entry.
  zoom_ = std::clamp(porcentaje, kZooms[0], kZooms[std::size(kZooms) - 1]);
  const int i = cboZoom_->findData(zoom_);
  if (i >= 0) cboZoom_->setCurrentIndex(i);
  Refresca();
}

void VisorReporte::MuestraRegla(bool visible) {
  // Kept in the report as well, where ConfiguraVisorReporte reads it to set up the tool.
  reporte_->reglaVisible = visible;
  regla_->setVisible(visible);
}

// isVisible would be false while the window itself is not yet shown; isHidden tells the ruler's
// own setting.
bool VisorReporte::ReglaMostrada() const { return !regla_->isHidden(); }

void VisorReporte::Refresca() {
  spnPagina_->blockSignals(true);
  spnPagina_->setValue(pagina_ + 1);
  spnPagina_->blockSignals(false);
  vista_->Ajusta();
  regla_->update();
}

bool VisorReporte::BuscaSiguiente(const QString& texto) {
  const Paginas* paginas = reporte_->PaginasGeneradas();
  if (!paginas || texto.isEmpty()) return false;
  const int total = static_cast<int>(paginas->size());
  // From the element after the last one found (or the start of the current page), wrapping once.
  int p = encontradoPagina_ >= 0 ? encontradoPagina_ : pagina_;
  int e = encontradoPagina_ >= 0 ? encontradoElemento_ + 1 : 0;
  // One round more than there are pages, so the starting page is searched again from its top. With
  // 3 pages and the last hit at element 4 of page 1, it searches page 1 from element 5, then pages
  // 2 and 0, then page 1 from 0. A single match is thus found again.
  for (int vuelta = 0; vuelta <= total; ++vuelta) {
    const auto& elementos = (*paginas)[p].elementos;
    for (; e < static_cast<int>(elementos.size()); ++e)
      if (elementos[e].tipo == Elemento::Tipo::Texto &&
          TextoElemento(elementos[e], p + 1, total).contains(texto, Qt::CaseInsensitive)) {
        encontradoPagina_ = p;
        encontradoElemento_ = e;
        vista_->paginaResaltada = p;
        vista_->resaltado = elementos[e].rect;
        lblBuscar_->clear();
        MuestraPagina(p);
        return true;
      }
    p = (p + 1) % total;
    e = 0;
  }
  // Forgotten, so that the next search starts from the page on screen.
  encontradoPagina_ = encontradoElemento_ = -1;
  vista_->resaltado = QRect();
  lblBuscar_->setText(QStringLiteral("No se encontró «%1».").arg(texto));
  vista_->update();
  return false;
}

void VisorReporte::Imprime() {
  const Paginas* paginas = reporte_->PaginasGeneradas();
  if (!paginas || paginas->empty()) return;
  QPrinter impresora(QPrinter::HighResolution);
  impresora.setDocName(reporte_->caption);
  QPrintDialog dialogo(&impresora, this);
  dialogo.setMinMax(1, static_cast<int>(paginas->size()));
  // The report's range is only a proposal that the user can change in the dialog; -1 in either end
  // proposes none.
  if (reporte_->desdePagina > 0 && reporte_->hastaPagina > 0) {
    dialogo.setPrintRange(QAbstractPrintDialog::PageRange);
    impresora.setFromTo(reporte_->desdePagina, reporte_->hastaPagina);
  }
  if (dialogo.exec() != QDialog::Accepted) return;
  // The dialog leaves its choices in the printer, so the range is read back from there after it is
  // accepted.
  const bool rango = impresora.printRange() == QPrinter::PageRange;
  const auto r = ImprimePaginas(*paginas, impresora, rango ? impresora.fromPage() : 0, rango ? impresora.toPage() : 0);
  if (!r.ok && mensajes_) mensajes_->Muestra(r.texto, QStringLiteral("Imprimir el Reporte"), Icono::Exclamacion);
}

void VisorReporte::Copia() {
  const Paginas* paginas = reporte_->PaginasGeneradas();
  if (!paginas || paginas->empty()) return;
  const Pagina& p = (*paginas)[pagina_];
  // Carries the page both as picture and as text, and the pasting program takes the one it can
  // use. The clipboard becomes its owner.
  auto* datos = new QMimeData;
  datos->setImageData(ImagenPagina(p, pagina_ + 1, static_cast<int>(paginas->size()), 96));
  // A copy, because the report's pages are shared and must not change.
  Pagina conTexto = p;
  for (Elemento& e : conTexto.elementos) {
    e.texto = TextoElemento(e, pagina_ + 1, static_cast<int>(paginas->size()));
    // The number now stands in the text, so the element stops being a page number or page count
    // field.
    e.resumen = ResumenCampo::Ninguno;
  }
  datos->setText(LineasDePagina(conTexto, QStringLiteral(" ")).join(QLatin1Char('\n')));
  QApplication::clipboard()->setMimeData(datos);
}

// Meant to be called from a report's start handler. Without a viewer it only resets the print
// range.
void ConfiguraVisorReporte(Reporte& reporte) {
  auto* v = qobject_cast<VisorReporte*>(reporte.visor);
  // Report start runs in both passes of a run: the toolbar is dressed once.
  const bool hecho = v && v->Barra()->findChild<QAction*>(QStringLiteral("Herramienta%1").arg(kHerramientaExportar));
  if (v && !hecho) {
    // Each position refers to the toolbar as it stands at that step.
    struct Paso {
      int posicion;
      const char* tooltip;
      int inserta;         // id of an inserted tool, 0 for the viewer's own
      const char* caption; // caption of an inserted tool
    };
    // The steps must run in this order. Buscar starts at position 6 and stands at 7 once Exportar
    // is inserted at 5; Página anterior starts at 15 and ends at 18 after Exportar, Regla and
    // Inicio.
    static const Paso kPasos[] = {
        {0, "Tabla de Contenido", 0, nullptr},
        {2, "Imprimir el Reporte", 0, nullptr},
        {4, "Copiar al Portapapeles", 0, nullptr},
        {5, "Exportar a Excel, PDF, RTF o Texto", kHerramientaExportar, "Exportar"},
        {7, "Buscar", 0, nullptr},
        {8, "Ver/Ocultar la regla", kHerramientaRegla, "Regla"},
        {10, "Una Página", 0, nullptr},
        {11, "Múltiples Páginas", 0, nullptr},
        {13, "Alejar", 0, nullptr},
        {14, "Acercar", 0, nullptr},
        {15, "Tamaño", 0, nullptr},
        {17, "Ir al Inicio del Reporte", kHerramientaInicio, "Inicio"},
        {18, "Página Anterior", 0, nullptr},
        {19, "Página Siguiente", 0, nullptr},
        {20, "Ir al Final del Reporte", kHerramientaFin, "Fin"},
        {21, "Ir a la página", 0, nullptr},
        {23, "Atrás", 0, nullptr},
        {24, "Adelante", 0, nullptr},
    };
    for (const Paso& p : kPasos) {
      // Inserted first, so that the tooltip and caption below reach the new tool and not the one
      // it pushed aside.
      if (p.inserta) v->InsertaHerramienta(p.posicion, p.inserta, QString::fromUtf8(p.caption));
      v->FijaTooltip(p.posicion, QString::fromUtf8(p.tooltip));
      if (p.inserta == kHerramientaRegla) {
        QAction* a = v->Herramienta(p.posicion);
        a->setCheckable(true);
        a->setChecked(reporte.reglaVisible);
        // The ruler is created hidden, so it has to be brought in line with the report's setting.
        v->MuestraRegla(reporte.reglaVisible);
      }
      // Imprimir and the inserted tools other than Exportar show only their icon; the tooltip set
      // above survives in FijaCaption.
      if (p.posicion == 2 || (p.inserta && p.inserta != kHerramientaExportar)) v->FijaCaption(p.posicion, QString());
      if (p.posicion >= 23) v->FijaCaption(p.posicion, QString::fromUtf8(p.tooltip));
    }
  }
  // Back to all pages at each call, so a handler that wants a range has to set it after this one.
  reporte.desdePagina = -1;
  reporte.hastaPagina = -1;
}

// Runs the report and shows it. Null when the run failed, which the user has then been told, or
// when the viewer was closed meanwhile. The returned window deletes itself on closing.
VisorReporte* MuestraReporte(std::shared_ptr<Reporte> reporte, Mensajes& mensajes) {
  // Created before the run, so that report start finds it, but not shown until the pages are
  // ready. The QPointer turns null if the window is destroyed meanwhile.
  QPointer<VisorReporte> v = new VisorReporte(reporte, &mensajes);
  QString error;
  try {
    reporte->Ejecuta();
  } catch (const ErrorReporte& e) {
    error = e.texto;
  } catch (const ErrorBD& e) {
    error = e.texto;
  } catch (const std::exception& e) {
    error = QString::fromLocal8Bit(e.what());
  }
  if (!error.isEmpty()) {
    mensajes.Muestra(QStringLiteral("No se pudo generar el reporte: %1").arg(error), kTituloAplicacion, Icono::Critico);
    if (v) v->deleteLater();
    return nullptr;
  }
  // A handler may have called CierraVisor during the run. Deletion is deferred there, so the
  // pointer can still be set and the mark has to be checked too.
  if (!v || v->property("cerrado").toBool()) return nullptr;
  v->ActualizaPaginas();
  v->show();
  return v;
}

void CierraVisor(Reporte& reporte) {
  if (auto* v = qobject_cast<VisorReporte*>(reporte.visor)) {
    // Tells MuestraReporte, if it is still running the report, not to show this window.
    v->setProperty("cerrado", true);
    // Cleared at once, without waiting for the destructor, so that handlers still to run find no
    // viewer.
    reporte.visor = nullptr;
    v->close();
    v->deleteLater();
  }
}
