/*
 * Shows help texts for the capture forms in one floating panel and keeps track of whether help is
 * on. MostrarAyuda creates the panel on first use, inside the main window's MDI area when there is
 * one, and OcultarAyuda drops it; closing the panel by hand reaches OcultarAyuda too, through the
 * cerrado signal.
 */
#include "shell/forms/frmAyuda.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include "platform/ui/Twips.h"
#include "shell/TextosAyuda.h"

frmAyuda::frmAyuda(QWidget* padre) : QWidget(padre, Qt::Tool) {
  setObjectName(QStringLiteral("frmAyuda"));
  setWindowTitle(QStringLiteral("Ayuda"));
  setFixedSize(TwipsAPixeles(4275), TwipsAPixeles(2715));
  auto* marco = new QFrame(this);
  marco->setGeometry(RectTwips(120, 120, 3855, 2415));
  lblTextoAyuda_ = new QLabel(kTextoAyudaInicial, marco);
  lblTextoAyuda_->setObjectName(QStringLiteral("lblTextoAyuda"));
  lblTextoAyuda_->setGeometry(RectTwips(0, 0, 3735, 12015));
  lblTextoAyuda_->setWordWrap(true);
  lblTextoAyuda_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FlatScrollBar1_ = new QScrollBar(Qt::Vertical, this);
  FlatScrollBar1_->setObjectName(QStringLiteral("FlatScrollBar1"));
  FlatScrollBar1_->setGeometry(RectTwips(3960, 120, 255, 2535));
  FlatScrollBar1_->setRange(0, TwipsAPixeles(12015));
  // The label is taller than its frame, which clips it: a scroll value of 100 moves the label to y
  // = -100 and brings lower lines into view.
  connect(FlatScrollBar1_, &QScrollBar::valueChanged, this, [this](int v) { lblTextoAyuda_->move(0, -v); });
}

void frmAyuda::MostrarMensaje(const QString& texto) { lblTextoAyuda_->setText(texto); }

QString frmAyuda::Texto() const { return lblTextoAyuda_->text(); }

void frmAyuda::closeEvent(QCloseEvent* e) {
  e->accept();
  emit cerrado();
}

// The sub-window owns the panel as its child, so deleting it deletes both; the panel is deleted by
// itself only when it has no sub-window.
AyudaContextual::~AyudaContextual() {
  if (contenedor_) delete contenedor_;
  else delete panel_;
}

void AyudaContextual::MostrarAyuda(QWidget& formaCaptura) {
  // The capture form's place inside the main window (its sub-window, when it has one).
  QWidget* ventana = qobject_cast<QMdiSubWindow*>(formaCaptura.parentWidget()) ? formaCaptura.parentWidget() : &formaCaptura;
  auto* area = principal_ ? principal_->findChild<QMdiArea*>() : nullptr;
  if (!panel_) {
    panel_ = new frmAyuda;
    QObject::connect(panel_, &frmAyuda::cerrado, panel_, [this] { OcultarAyuda(); });
    if (area) {
      QMdiSubWindow* sub = area->addSubWindow(panel_, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
      contenedor_ = sub;
    }
  }
  QWidget* marco = contenedor_ ? contenedor_ : panel_.data();
  marco->move(ventana->x() + ventana->width() + TwipsAPixeles(10), 0);
  marco->showNormal();
  panel_->show();
  activa_ = true;
}

// May run inside the panel's own closeEvent, so the widget is deleted later, once that event is
// over. The pointers are cleared at once, so the next MostrarAyuda builds a new panel.
void AyudaContextual::OcultarAyuda() {
  activa_ = false;
  QWidget* marco = contenedor_ ? contenedor_ : panel_.data();
  contenedor_ = nullptr;
  if (marco) marco->deleteLater();
  panel_ = nullptr;
}

void AyudaContextual::MuestraAyudaControl(const QString& clave) {
  if (!activa_ || clave == ultimaClave_) return;
  if (const auto texto = TextoAyuda(clave); texto && panel_) panel_->MostrarMensaje(*texto);
  // Remembered even when the table has no text for it, which spares a second lookup.
  ultimaClave_ = clave;
}
