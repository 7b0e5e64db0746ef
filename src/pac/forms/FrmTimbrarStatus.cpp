#include "pac/forms/FrmTimbrarStatus.h"

#include <QCloseEvent>
#include <QPainter>

#include "platform/mensajes/Mensajes.h"
#include "platform/ui/Twips.h"

FrmTimbrarStatus::FrmTimbrarStatus(QWidget* padre)
    : QWidget(padre, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("FrmTimbrarStatus"));
  setWindowTitle(kTituloAplicacion);
  setFixedSize(TwipsAPixeles(3300), TwipsAPixeles(285));
}

void FrmTimbrarStatus::FijaLinea(const QString& linea) {
  linea_ = linea;
  update();
}

void FrmTimbrarStatus::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (!linea_.isEmpty()) p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, linea_);
}

void FrmTimbrarStatus::closeEvent(QCloseEvent* e) {
  emit Descargada();
  e->accept();
}
