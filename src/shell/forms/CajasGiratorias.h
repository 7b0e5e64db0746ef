#pragma once
#include <QDoubleSpinBox>
#include <QSpinBox>

// Spin boxes that read what is typed as every number box of the program does
// (LeeNumero): the point is the decimal mark and a comma groups three digits
// only, so "1,5" is never 15. Nothing typed is dropped: a text that is no value
// of the box ("0,5", a decimal in a box of whole numbers, a value out of its
// range) stays in view while it is typed and, when the box is left, is told in
// words naming the box, the focus going back to it and the value it held kept.
// The value is taken when the box is left (or Enter pressed), as the number
// boxes take theirs, not at every key.

class CajaDecimalGiratoria : public QDoubleSpinBox {
  Q_OBJECT
public:
  explicit CajaDecimalGiratoria(QWidget* padre = nullptr);
  QValidator::State validate(QString& texto, int& posicion) const override;
  double valueFromText(const QString& texto) const override;
  // The value with the point and its decimals, as the boxes read it back.
  QString textFromValue(double valor) const override;
  void fixup(QString& texto) const override;

protected:
  void focusOutEvent(QFocusEvent* e) override;
};

class CajaEnteraGiratoria : public QSpinBox {
  Q_OBJECT
public:
  explicit CajaEnteraGiratoria(QWidget* padre = nullptr);
  QValidator::State validate(QString& texto, int& posicion) const override;
  int valueFromText(const QString& texto) const override;
  QString textFromValue(int valor) const override;
  void fixup(QString& texto) const override;

protected:
  void focusOutEvent(QFocusEvent* e) override;
};
