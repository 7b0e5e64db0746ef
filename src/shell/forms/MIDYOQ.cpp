#include "shell/forms/MIDYOQ.h"

#include "shell/forms/UtileriasControles.h"
#include "shell/forms/VentanasAlFrente.h"

#include <algorithm>
#include <cstdlib>

#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "shell/Comandos.h"
#include "shell/MantenimientoInicio.h"
#include "shell/RegistroModulos.h"
#include "shell/forms/ColocaVentanas.h"
#include "shell/forms/frmDescargas.h"

namespace {
// A long caption takes two lines under its button's icon, split at the space
// nearest its middle, so that the fourteen buttons fit a 1366-pixel-wide screen.
QString CaptionEnDosLineas(const QString& titulo) {
  if (titulo.size() < 12) return titulo;
  int corte = -1;
  for (int i = 0; i < titulo.size(); ++i)
    if (titulo.at(i) == QLatin1Char(' ') && (corte < 0 || std::abs(i - titulo.size() / 2) < std::abs(corte - titulo.size() / 2)))
      corte = i;
  if (corte < 0) return titulo;
  QString partido = titulo;
  partido[corte] = QLatin1Char('\n');
  return partido;
}
}  // namespace

MIDYOQ::MIDYOQ(Sesion& sesion, const RegistroModulos& registro, QWidget* padre)
    : QMainWindow(padre), sesion_(sesion), registro_(registro) {
  setObjectName(QStringLiteral("MIDYOQ"));
  setWindowTitle(QStringLiteral("TRAMELOX - FACTURACIÓN"));
  RuedaSoloConFoco();
  FechasComoSeTeclean(*this, sesion_.mensajes);
  TextoVisibleEnCajas();
  VentanasDeSuDueno();
  area_ = new QMdiArea(this);
  area_->setObjectName(QStringLiteral("logotipo"));
  area_->setBackground(Qt::white);
  setCentralWidget(area_);
  CreaBarra();

  auto* barra = new QStatusBar(this);
  barra->setObjectName(QStringLiteral("StatusBar1"));
  auto* fecha = new QLabel(barra);
  fecha->setObjectName(QStringLiteral("StatusBar1_Fecha"));
  fecha->setToolTip(QStringLiteral("Fecha Actual"));
  auto* hora = new QLabel(barra);
  hora->setObjectName(QStringLiteral("StatusBar1_Hora"));
  hora->setToolTip(QStringLiteral("Hora Actual"));
  barra->addWidget(fecha);
  barra->addWidget(new QLabel(barra), 1);
  barra->addWidget(new QLabel(barra), 1);
  barra->addPermanentWidget(hora);
  setStatusBar(barra);
  auto actualiza = [fecha, hora] {
    const QDateTime ahora = QDateTime::currentDateTime();
    fecha->setText(ahora.toString(QStringLiteral("dd/MM/yyyy")));
    hora->setText(ahora.toString(QStringLiteral("HH:mm")));
  };
  actualiza();
  auto* reloj = new QTimer(this);
  connect(reloj, &QTimer::timeout, this, actualiza);
  reloj->start(1000);
  sesion_.oPrincipal = this;
  new ColocaVentanas(*this);
  ayuda_ = std::make_unique<AyudaContextual>(this);
  sesion_.ayuda = ayuda_.get();
}

MIDYOQ::~MIDYOQ() {
  if (sesion_.ayuda == ayuda_.get()) sesion_.ayuda = nullptr;
  if (sesion_.oPrincipal == this) sesion_.oPrincipal = nullptr;
}

void MIDYOQ::CreaBarra() {
  auto* Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setMovable(false);
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  for (const BotonBarra& b : BotonesBarra()) {
    auto* boton = new QToolButton(Toolbar1);
    boton->setObjectName(QStringLiteral("Toolbar1_%1").arg(b.posicion));
    boton->setText(CaptionEnDosLineas(b.titulo));
    boton->setToolTip(b.ayuda);
    boton->setEnabled(b.disponible);
    boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(boton, &QToolButton::clicked, this, [this, t = b.titulo] { EjecutaComando(t); });
    if (!b.entradas.isEmpty()) {
      auto* menu = new QMenu(boton);
      for (const QString& e : b.entradas) {
        QAction* a = menu->addAction(e);
        a->setObjectName(e);
        connect(a, &QAction::triggered, this, [this, e] { EjecutaComando(e); });
      }
      boton->setMenu(menu);
      // A button that is only its list opens the list wherever it is clicked.
      const Comando* propio = BuscaComando(b.titulo);
      boton->setPopupMode(propio && propio->accion == AccionComando::Menu ? QToolButton::InstantPopup
                                                                           : QToolButton::MenuButtonPopup);
    }
    Toolbar1->addWidget(boton);
  }
  addToolBar(Qt::TopToolBarArea, Toolbar1);
}

QStringList MIDYOQ::Carga() {
  return EjecutaMantenimientoInicio(sesion_, registro_, [this](const QString& forma) { AbreForma(forma); });
}

QMdiSubWindow* MIDYOQ::VentanaDe(const QMetaObject& clase) const {
  for (QMdiSubWindow* w : area_->subWindowList())
    if (w->widget() && w->widget()->metaObject() == &clase) return w;
  return nullptr;
}

void MIDYOQ::TraeAlFrente(QMdiSubWindow* ventana) {
  if (ventana->isMinimized()) ventana->showNormal();
  ventana->show();
  area_->setActiveSubWindow(ventana);
  ventana->raise();
  if (ventana->widget()) ventana->widget()->setFocus();
}

QMdiSubWindow* MIDYOQ::MuestraHija(QWidget* forma, bool arriba) {
  // A form closed by its own buttons is deleted, and its window with it, so
  // that no empty frame stays in the area.
  forma->setAttribute(Qt::WA_DeleteOnClose);
  const bool conTamano = forma->testAttribute(Qt::WA_Resized);
  const QSize tamano = forma->size();
  QMdiSubWindow* ventana = area_->addSubWindow(forma);
  ventana->setAttribute(Qt::WA_DeleteOnClose);
  connect(forma, &QObject::destroyed, ventana, &QObject::deleteLater);
  if (arriba) ventana->move(0, 0);
  ventana->show();
  // A form that gave itself a starting size opens at that size; none opens
  // taller or wider than the area where it can be helped.
  // The window's title bar and borders: what it adds to the form's own size,
  // taken as the window's layout takes it (a form placed by geometry, with no
  // layout, has no size hint of its own but its fixed or minimum size).
  const QSize propio = forma->sizeHint().expandedTo(forma->minimumSize()).boundedTo(forma->maximumSize());
  const QSize marco = ventana->sizeHint() - (propio.isValid() ? propio : forma->size());
  QSize medida = conTamano ? tamano + marco : ventana->size();
  if (isVisible()) medida = medida.boundedTo(area_->viewport()->size());
  ventana->resize(medida.expandedTo(ventana->minimumSizeHint()));
  // The area's own placement can put a later window partly past its right or
  // bottom edge: it is moved back inside, whole where it fits.
  if (isVisible()) {
    const QSize area = area_->viewport()->size();
    const int x = std::max(0, std::min(ventana->x(), area.width() - ventana->width()));
    const int y = std::max(0, std::min(ventana->y(), area.height() - ventana->height()));
    ventana->move(x, y);
  }
  area_->setActiveSubWindow(ventana);
  return ventana;
}

void MIDYOQ::AbreForma(const QString& forma) {
  if (forma == QLatin1String("frmDescargas")) {
    if (QMdiSubWindow* w = VentanaDe(frmDescargas::staticMetaObject)) {
      TraeAlFrente(w);
      return;
    }
    auto* descargas = new frmDescargas(sesion_);
    QMdiSubWindow* sub = MuestraHija(descargas);
    sub->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    connect(descargas, &frmDescargas::cerrar, descargas, &QWidget::close);
    sub->show();
    return;
  }
  const auto f = registro_.formas.find(forma);
  if (f != registro_.formas.end()) f->second(sesion_, this);
  else sesion_.mensajes->Muestra(TextoModuloNoDisponible(forma), kTituloAplicacion, Icono::Informacion);
}

void MIDYOQ::EjecutaComando(const QString& id) {
  const Comando* c = BuscaComando(id);
  if (!c) return;
  if (!AutorizaComando(sesion_, *c, registro_.cargaPermisos)) return;
  switch (c->accion) {
    case AccionComando::Ninguna: return;
    case AccionComando::Menu: return;
    case AccionComando::Cerrar:
      if (sesion_.mensajes->Pregunta(kPreguntaCerrar, kTituloAplicacion, Icono::Ninguno)) {
        cerrando_ = true;
        emit terminar();
      }
      return;
    case AccionComando::Forma:
      if (c->forma == QLatin1String("frmDescargas") || registro_.TieneForma(c->forma)) AbreForma(c->forma);
      else sesion_.mensajes->Muestra(TextoModuloNoDisponible(id), kTituloAplicacion, Icono::Informacion);
      return;
  }
}

void MIDYOQ::closeEvent(QCloseEvent* e) {
  // Closing the main window ends the program at once, without a question.
  e->accept();
  if (!cerrando_) {
    cerrando_ = true;
    emit terminar();
  }
}
