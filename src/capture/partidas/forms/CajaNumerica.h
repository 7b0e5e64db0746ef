#pragma once
#include <QAbstractSpinBox>
#include <QLineEdit>

#include "platform/numeros/Decimal.h"

// A numeric box: holds a Decimal, shows it in its display mask while the focus is
// elsewhere and as plain text while it is edited. A value set by code raises the
// same change signal as a typed one; leaving the box raises `validar` (the
// box's validation event) after the value is taken. A text that is no number
// ("1,5") is told and kept, as a CajaNumero does, and raises nothing.
class CajaNumerica : public QLineEdit {
  Q_OBJECT
public:
  CajaNumerica(const QString& nombre, const QString& mascara, QWidget* padre = nullptr);
  Decimal Valor() const { return valor_; }
  void FijaValor(const Decimal& v);
  void FijaMascara(const QString& mascara);

signals:
  void valorCambiado();
  void validar();

protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

private:
  bool TomaTexto(bool avisa);
  void Muestra();
  Decimal valor_;
  QString mascara_;
  bool rechazado_ = false;  // the text shown is one refused, kept to be corrected
};

// The up-down spinner of a box: reports each step (+1 up, -1 down).
class Girador : public QAbstractSpinBox {
  Q_OBJECT
public:
  Girador(const QString& nombre, QWidget* padre = nullptr);
  void stepBy(int pasos) override { emit paso(pasos); }

signals:
  void paso(int pasos);

protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

// Value of a numeric box of any kind (CajaNumerica, CajaNumero, spin box, or a text box
// holding an amount with "$" and thousands commas), and writing it.
Decimal ValorDe(const QWidget* caja);
void FijaValorDe(QWidget* caja, const Decimal& v);
