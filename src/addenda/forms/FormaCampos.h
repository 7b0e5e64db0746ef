#pragma once
#include <map>

#include "addenda/DefinicionAddenda.h"
#include "addenda/forms/FormaAddenda.h"

class QTableWidget;

// The addenda form of a company whose addenda is a set of fields: its inputs,
// checks, search load and lines come from its definition.
class FormaCampos : public FormaAddenda {
  Q_OBJECT
public:
  FormaCampos(Sesion& sesion, const DefinicionAddenda& definicion, QWidget* padre = nullptr);

  // The input named `objeto` (a QLineEdit, QComboBox or QCheckBox).
  QWidget* Control(const QString& objeto) const;
  void FijaValor(const QString& objeto, const QString& valor);
  ValoresAddenda Valores() const;
  // The document's lines as the search found them (forms that show them).
  QTableWidget* MSFGFactura = nullptr;

protected:
  QString NombreAddenda() const override { return QLatin1String(def_.clave); }
  QString MensajeExito() const override { return QString::fromUtf8(def_.exito); }
  ExistenciaAddenda Existencia() const override { return def_.existencia; }
  void AntesDeBuscar() override;
  bool TrasBuscar() override;
  bool ValidaPropios() override;
  QStringList Lineas() override;

private:
  const DefinicionAddenda& def_;
  std::map<QString, QWidget*> controles_;
};
