#pragma once
#include <QWidget>

// "Guía de Imagenes": the sizes and formats the invoice images should have.
class frmFormatoImagenes : public QWidget {
public:
  explicit frmFormatoImagenes(QWidget* padre = nullptr);
  // Shows the one guide window (not modal).
  static void Muestra(QWidget* padre);

protected:
  void changeEvent(QEvent* evento) override;
};
