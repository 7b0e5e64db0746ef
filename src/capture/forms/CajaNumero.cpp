/*
 * Keeps a decimal value apart from the text that shows it, and reads typed text back into the
 * value when the focus leaves. Muestra always writes from the value to the text; focusOutEvent
 * goes the other way through LeeCajaNumero.
 */
#include "capture/forms/CajaNumero.h"

#include <QFocusEvent>
#include <algorithm>

#include "platform/numeros/Formato.h"
#include "platform/numeros/LecturaNumero.h"
#include "shell/forms/CamposNoGuardables.h"
#include "shell/forms/UtileriasControles.h"

CajaNumero::CajaNumero(QWidget* padre) : QLineEdit(padre) {
  setAlignment(Qt::AlignRight);
  SeleccionaAlEnfocar(*this);
  Muestra();
}

void CajaNumero::setValor(const Decimal& valor) {
  valor_ = valor;
  Muestra();
  emit valorCambiado();
}

// Only the display changes: the value stays and valorCambiado is not emitted.
void CajaNumero::setFormato(const QString& formato) {
  formato_ = formato;
  Muestra();
}

QString CajaNumero::Formatea(const Decimal& valor, const QString& formato) {
  return formato.isEmpty() ? valor.TextoMinimo() : FormatoMascara(valor, formato);
}

QSize CajaNumero::minimumSizeHint() const {
  QSize m = QLineEdit::minimumSizeHint();
  // Amounts up to 13 whole digits; unformatted boxes (rates, percentages) take
  // smaller numbers with six decimals.
  const QString mayor = formato_.isEmpty() ? QStringLiteral("9999999.999999")
                                           : Formatea(Decimal::De(QStringLiteral("-9999999999999.99")), formato_);
  const QMargins margenes = textMargins() + contentsMargins();
  // Text plus the frame and the line edit's inner margins on both sides.
  m.setWidth(std::max(m.width(), fontMetrics().horizontalAdvance(mayor) + margenes.left() + margenes.right() + 12));
  return m;
}

QSize CajaNumero::sizeHint() const { return QLineEdit::sizeHint().expandedTo(minimumSizeHint()); }

void CajaNumero::Muestra() { setText(Formatea(valor_, formato_)); }

void CajaNumero::focusOutEvent(QFocusEvent* e) {
  // Only text the user edited is read back. A value of 1.23456 shown with two decimals therefore
  // keeps its other decimals when the focus merely passes through.
  if (isModified()) {
    bool rechazado = false;
    const auto v = LeeCajaNumero(*this, SaleDeLaCaja(e->reason()), &rechazado);
    if (!rechazado) {
      // An emptied box gives no value and no rejection, so the previous value stays and is shown
      // again.
      if (v) valor_ = *v;
      Muestra();
      setModified(false);
      emit valorCambiado();
    }
  }
  QLineEdit::focusOutEvent(e);
}

std::optional<Decimal> LeeCajaNumero(QLineEdit& caja, bool avisa, bool* rechazado) {
  const QString texto = caja.text();
  const LecturaNumero l = LeeNumero(texto);
  // No value with a reason means rejected; no value without a reason is an empty box. The flag is
  // set even when avisa is false, so the caller still keeps the typed text.
  if (rechazado) *rechazado = !l.valor && !l.motivo.isEmpty();
  if (l.valor || l.motivo.isEmpty() || !avisa) return l.valor;
  RechazaNumero(caja, texto, l.motivo);
  return std::nullopt;
}
