#pragma once
#include "addenda/forms/FormaCampos.h"

class QRadioButton;

// The Sanofi addenda: the form of its definition with the two kinds of document
// the addenda refers to, which rewrite the grid's lines and choose the inputs typed into.
class frmAddendaSanofi : public FormaCampos {
  Q_OBJECT
public:
  explicit frmAddendaSanofi(Sesion& sesion, QWidget* padre = nullptr);

  QRadioButton* optOrdenCompra;
  QRadioButton* optSolicitudPago;

  void optOrdenCompra_Click();
  void optSolicitudPago_Click();

private:
  void Habilita(bool ordenCompra);
};
