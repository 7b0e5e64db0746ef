#include "capture/partidas/forms/CajaNumerica.h"

#include <QDoubleSpinBox>
#include <QFocusEvent>

#include "capture/forms/CajaNumero.h"
#include "platform/numeros/Formato.h"
#include "platform/numeros/LecturaNumero.h"
#include "shell/forms/CamposNoGuardables.h"
#include "shell/forms/UtileriasControles.h"

namespace {
// A text box's amount as LeeNumero reads it; 0 when it holds none.
Decimal DeTexto(const QString& t) { return LeeNumero(t).valor.value_or(Decimal()); }
}  // namespace

CajaNumerica::CajaNumerica(const QString& nombre, const QString& mascara, QWidget* padre)
    : QLineEdit(padre), mascara_(mascara) {
  setObjectName(nombre);
  setAlignment(Qt::AlignRight);
  SeleccionaAlEnfocar(*this);
  Muestra();
}

void CajaNumerica::FijaValor(const Decimal& v) {
  valor_ = v;
  Muestra();
  emit valorCambiado();
}

void CajaNumerica::FijaMascara(const QString& mascara) {
  mascara_ = mascara;
  Muestra();
}

void CajaNumerica::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // A text refused on leaving stays to be corrected.
  if (!rechazado_) setText(valor_.TextoMinimo());
}

void CajaNumerica::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (TomaTexto(SaleDeLaCaja(e->reason()))) emit validar();
}

bool CajaNumerica::TomaTexto(bool avisa) {
  bool rechazado = false;
  // An emptied box holds 0.
  const Decimal v = LeeCajaNumero(*this, avisa, &rechazado).value_or(Decimal());
  rechazado_ = rechazado;
  if (rechazado) return false;  // told, and kept as typed
  if (!(v == valor_)) {
    valor_ = v;
    emit valorCambiado();
  }
  Muestra();
  return true;
}

void CajaNumerica::Muestra() {
  rechazado_ = false;
  setText(hasFocus() ? valor_.TextoMinimo() : FormatoMascara(valor_, mascara_));
}

Girador::Girador(const QString& nombre, QWidget* padre) : QAbstractSpinBox(padre) {
  setObjectName(nombre);
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setFixedWidth(18);
}

Decimal ValorDe(const QWidget* caja) {
  if (auto* c = qobject_cast<const CajaNumerica*>(caja)) return c->Valor();
  if (auto* c = qobject_cast<const CajaNumero*>(caja)) return c->Valor();
  if (auto* d = qobject_cast<const QDoubleSpinBox*>(caja)) return Decimal::DeDouble(d->value());
  if (auto* l = qobject_cast<const QLineEdit*>(caja)) return DeTexto(l->text());
  return Decimal(0);
}

void FijaValorDe(QWidget* caja, const Decimal& v) {
  if (auto* c = qobject_cast<CajaNumerica*>(caja)) c->FijaValor(v);
  else if (auto* n = qobject_cast<CajaNumero*>(caja)) n->setValor(v);
  else if (auto* d = qobject_cast<QDoubleSpinBox*>(caja)) d->setValue(v.ADouble());
  else if (auto* l = qobject_cast<QLineEdit*>(caja)) l->setText(FormatoMascara(v, QStringLiteral("$##,###,###,##0.00####")));
}
