#pragma once
#include <QLineEdit>

#include <optional>

#include "platform/numeros/Decimal.h"

// A number box: holds a decimal value and shows it with a display format such as
// "$##,###,###,##0.00" (currency sign, thousands separators, as many decimals as
// zeros after the point). Typing is taken as a number when the box is left, as
// LeeNumero reads it: a text that is no number ("1,5") is told and kept, the
// value held before staying, and the focus goes back into the box.
class CajaNumero : public QLineEdit {
  Q_OBJECT
public:
  explicit CajaNumero(QWidget* padre = nullptr);
  Decimal Valor() const { return valor_; }
  void setValor(const Decimal& valor);
  QString Formato() const { return formato_; }
  void setFormato(const QString& formato);
  // The value as the format shows it.
  static QString Formatea(const Decimal& valor, const QString& formato);
  // Wide enough for an amount of thirteen whole digits in the box's format, so
  // that a layout never cuts the value shown.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

signals:
  void valorCambiado();

protected:
  void focusOutEvent(QFocusEvent* e) override;

private:
  void Muestra();
  Decimal valor_;
  QString formato_;
};

// The number the text of `caja` gives, as LeeNumero reads it; no value for an
// empty box. A text that is no number is told through the boxes' sink, naming
// the box by its caption, the text kept and the focus sent back to the box (with
// `avisa` false nothing is told); the result then is no value and `*rechazado`
// true.
std::optional<Decimal> LeeCajaNumero(QLineEdit& caja, bool avisa, bool* rechazado);
