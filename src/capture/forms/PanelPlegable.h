#pragma once
#include <QFrame>

class QAbstractButton;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A section of a capture form's scroll column: a title row (a label, or the
// section's check box), the grey "(opcional)" caption on optional sections, and
// the fold button "v" at its right end; below it the body. Folded, only the title
// row shows; the column below moves up with it (the layout does that).
class PanelPlegable : public QFrame {
  Q_OBJECT
public:
  // `titulo` is a QLabel or a QCheckBox placed in the title row; the button gets
  // `nombreBoton` as its object name.
  PanelPlegable(const QString& nombre, QWidget* titulo, const QString& nombreBoton, bool opcional, QWidget* padre);
  QWidget* Cuerpo() const { return cuerpo_; }
  QPushButton* Boton() const { return boton_; }
  bool Plegado() const;
  // The fold button's click: unfolds a folded panel, folds an unfolded one.
  void Alterna();
  void Pliega(bool plegado);
  // The button shows "^" while the panel is unfolded (payment form's panels).
  bool flechaArriba = false;

signals:
  void alternado();
  // A click on the frame or on its title while the panel is folded.
  void clicPlegado();

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  QWidget* titulo_;
  QPushButton* boton_;
  QWidget* cuerpo_;
};
