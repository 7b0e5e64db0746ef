#include "capture/forms/CajaNumero.h"

#include <QFocusEvent>

#include "platform/numeros/Formato.h"

CajaNumero::CajaNumero(QWidget* padre) : QLineEdit(padre) {
  setAlignment(Qt::AlignRight);
  Muestra();
}

void CajaNumero::setValor(const Decimal& valor) {
  valor_ = valor;
  Muestra();
  emit valorCambiado();
}

void CajaNumero::setFormato(const QString& formato) {
  formato_ = formato;
  Muestra();
}

QString CajaNumero::Formatea(const Decimal& valor, const QString& formato) {
  return formato.isEmpty() ? valor.TextoMinimo() : FormatoMascara(valor, formato);
}

void CajaNumero::Muestra() { setText(Formatea(valor_, formato_)); }

void CajaNumero::focusOutEvent(QFocusEvent* e) {
  if (isModified()) {
    QString t = text();
    t.remove(QLatin1Char('$')).remove(QLatin1Char(','));
    if (const auto v = Decimal::Analiza(t.trimmed())) valor_ = *v;
    Muestra();
    setModified(false);
    emit valorCambiado();
  }
  QLineEdit::focusOutEvent(e);
}
