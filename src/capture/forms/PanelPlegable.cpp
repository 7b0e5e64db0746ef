/*
 * Builds a title row, a grey line and a body, and folds by hiding the body alone, whose hidden
 * flag is the sole record of the state. The button runs Alterna, which goes through Pliega and
 * then emits alternado; a click on the frame, or on a title that is a label, emits clicPlegado
 * while the panel is folded.
 */
#include "capture/forms/PanelPlegable.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Twips.h"

PanelPlegable::PanelPlegable(const QString& nombre, QWidget* titulo, const QString& nombreBoton, bool opcional,
                             QWidget* padre)
    : QFrame(padre), titulo_(titulo) {
  setObjectName(nombre);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(TwipsAPixeles(120), TwipsAPixeles(60), TwipsAPixeles(120), TwipsAPixeles(60));
  auto* fila = new QHBoxLayout;
  fila->addWidget(titulo);
  if (opcional) {
    auto* o = new QLabel(QStringLiteral("(opcional)"), this);
    o->setStyleSheet(QStringLiteral("color: grey"));
    fila->addWidget(o);
  }
  fila->addStretch();
  boton_ = new QPushButton(QStringLiteral("v"), this);
  boton_->setObjectName(nombreBoton);
  boton_->setFixedSize(TwipsAPixeles(255), TwipsAPixeles(255));
  QFont f = boton_->font();
  f.setBold(true);
  f.setPointSizeF(8.25);
  boton_->setFont(f);
  fila->addWidget(boton_);
  columna->addLayout(fila);
  auto* linea = new QFrame(this);
  linea->setFrameShape(QFrame::HLine);
  linea->setStyleSheet(QStringLiteral("color: silver"));
  columna->addWidget(linea);
  cuerpo_ = new QWidget(this);
  columna->addWidget(cuerpo_);
  titulo->installEventFilter(this);
  connect(boton_, &QPushButton::clicked, this, &PanelPlegable::Alterna);
}

// isHidden reads the flag Pliega sets. isVisible would not do: it is also false for an unfolded
// body whose form is not on screen yet.
bool PanelPlegable::Plegado() const { return cuerpo_->isHidden(); }

// Emits nothing, so code can fold or unfold without alternado being heard. With flechaArriba off
// the button keeps its "v" in both states.
void PanelPlegable::Pliega(bool plegado) {
  cuerpo_->setHidden(plegado);
  if (flechaArriba) boton_->setText(plegado ? QStringLiteral("v") : QStringLiteral("^"));
}

void PanelPlegable::Alterna() {
  Pliega(!Plegado());
  emit alternado();
}

bool PanelPlegable::eventFilter(QObject* objeto, QEvent* evento) {
  // Only a title label asks for help; a check box's click is its own.
  if (objeto == titulo_ && evento->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(titulo_) &&
      Plegado())
    emit clicPlegado();
  return QFrame::eventFilter(objeto, evento);
}

void PanelPlegable::mouseReleaseEvent(QMouseEvent* e) {
  if (Plegado()) emit clicPlegado();
  QFrame::mouseReleaseEvent(e);
}
