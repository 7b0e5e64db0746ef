#pragma once
#include <QLineEdit>

#include "platform/numeros/Decimal.h"

// A number box: holds a decimal value and shows it with a display format such as
// "$##,###,###,##0.00" (currency sign, thousands separators, as many decimals as
// zeros after the point). Typing is taken as a plain number when the box is left.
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
