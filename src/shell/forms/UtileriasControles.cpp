#include "shell/forms/UtileriasControles.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "platform/mensajes/Mensajes.h"
#include "shell/ValidacionCampos.h"
#include "shell/LimpiezaTexto.h"

bool BotonIzquierdoPresionado() { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); }

QString TextoDeControl(const QWidget& control) {
  for (const char* propiedad : {"text", "plainText", "currentText"}) {
    const QVariant v = control.property(propiedad);
    if (v.isValid()) return v.toString();
  }
  return {};
}

void ColoreaControl(QWidget& control, const QColor& color) {
  QPalette p = control.palette();
  p.setColor(QPalette::Base, color);
  control.setPalette(p);
}

bool ValidaCampoRequerido(Mensajes& mensajes, QWidget& caja) {
  if (!RecortaBlancos(TextoDeControl(caja)).isEmpty()) {
    ColoreaControl(caja, kColorValido);
    return false;
  }
  ColoreaControl(caja, kColorAviso);
  const QString nombre = caja.objectName().mid(3);
  mensajes.Muestra(QStringLiteral("El campo ") + nombre + QStringLiteral(" es requerido"),
                   QStringLiteral("YOQFAC (Validando  el campo ") + nombre + QStringLiteral(")"), Icono::Exclamacion);
  caja.setFocus();
  return true;
}

bool ValidaTextoPatron(QWidget& caja, const QString& patron) {
  const bool cumple = CumplePatron(patron, TextoDeControl(caja));
  ColoreaControl(caja, cumple ? kColorValido : kColorAviso);
  return cumple;
}

namespace {
bool SinEstado(const QWidget* w) {
  if (qobject_cast<const QLabel*>(w)) return true;
  const auto* marco = qobject_cast<const QFrame*>(w);
  return marco && (marco->frameShape() == QFrame::HLine || marco->frameShape() == QFrame::VLine);
}
}  // namespace

void DeshabilitaControles(QWidget& forma, int menor, int mayor) {
  for (QWidget* control : forma.findChildren<QWidget*>()) {
    if (SinEstado(control)) continue;
    bool ok = false;
    const int tab = control->property("TabIndex").toInt(&ok);
    if (ok && tab >= menor && tab <= mayor) control->setEnabled(false);
  }
}
