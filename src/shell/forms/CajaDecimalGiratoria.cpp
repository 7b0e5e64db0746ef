#include "shell/forms/CajaDecimalGiratoria.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "platform/numeros/LecturaNumero.h"
#include "platform/ui/EntradasPersona.h"
#include "shell/forms/CamposNoGuardables.h"

namespace {
QString SinAdornos(const QDoubleSpinBox& caja, QString texto) {
  if (!caja.prefix().isEmpty() && texto.startsWith(caja.prefix())) texto = texto.mid(caja.prefix().size());
  if (!caja.suffix().isEmpty() && texto.endsWith(caja.suffix())) texto.chop(caja.suffix().size());
  return texto.trimmed();
}
}  // namespace

CajaDecimalGiratoria::CajaDecimalGiratoria(QWidget* padre) : QDoubleSpinBox(padre) {
  // A value typed in part ("0" of "0,5") is not the value while it is typed.
  setKeyboardTracking(false);
}

QValidator::State CajaDecimalGiratoria::validate(QString& texto, int&) const {
  const LecturaNumero l = LeeNumero(SinAdornos(*this, texto));
  if (!l.valor) return QValidator::Intermediate;  // kept in view, told when the box is left
  const double v = l.valor->ADouble();
  return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

double CajaDecimalGiratoria::valueFromText(const QString& texto) const {
  const LecturaNumero l = LeeNumero(SinAdornos(*this, texto));
  return l.valor ? l.valor->ADouble() : value();
}

QString CajaDecimalGiratoria::textFromValue(double valor) const { return QLocale::c().toString(valor, 'f', decimals()); }

void CajaDecimalGiratoria::fixup(QString&) const {
  // A text that is no value is not rewritten: it is told, and stays to be corrected.
}

QString CajaDecimalGiratoria::Rechazo() const {
  const QString texto = SinAdornos(*this, lineEdit()->text());
  const LecturaNumero l = LeeNumero(texto);
  if (!l.valor && l.motivo.isEmpty()) return {};  // emptied: the box shows its value again
  if (!l.valor) return AvisoNumeroRechazado(EtiquetaDeCampo(*this), texto, l.motivo);
  const double v = l.valor->ADouble();
  if (v >= minimum() && v <= maximum()) return {};
  return AvisoNumeroRechazado(EtiquetaDeCampo(*this), texto,
                              QStringLiteral("el campo admite de %1 a %2")
                                  .arg(locale().toString(minimum(), 'f', decimals()),
                                       locale().toString(maximum(), 'f', decimals())));
}

void CajaDecimalGiratoria::focusOutEvent(QFocusEvent* e) {
  const QString rechazo = Rechazo();
  if (rechazo.isEmpty()) return QDoubleSpinBox::focusOutEvent(e);
  // The text stays as typed: the spin box would put back its value unseen.
  QWidget::focusOutEvent(e);
  if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
  EntradasPersona::Avisa(rechazo);
  QTimer::singleShot(0, this, [c = QPointer<CajaDecimalGiratoria>(this)] {
    if (!c || !c->isVisible() || !c->isEnabled()) return;
    c->setFocus(Qt::OtherFocusReason);
    c->selectAll();
  });
}
