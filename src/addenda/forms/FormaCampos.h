#pragma once
#include <map>
#include <vector>

#include "addenda/DefinicionAddenda.h"
#include "addenda/forms/FormaAddenda.h"

class QTableWidget;
class RejillaAddenda;

// The addenda form of a company whose addenda comes from a definition: its
// inputs, capture grids, checks, search load and lines.
class FormaCampos : public FormaAddenda {
  Q_OBJECT
public:
  FormaCampos(Sesion& sesion, const DefinicionAddenda& definicion, QWidget* padre = nullptr);

  // The input named `objeto` (a QLineEdit, QComboBox, QCheckBox or QDateEdit).
  QWidget* Control(const QString& objeto) const;
  void FijaValor(const QString& objeto, const QString& valor);
  ValoresAddenda Valores() const;
  // The document's lines as the search found them (forms that show them).
  QTableWidget* MSFGFactura = nullptr;
  // The capture grids, in the order of the definition.
  std::vector<RejillaAddenda*> rejillas;
  RejillaAddenda* Rejilla(const QString& objeto) const;

protected:
  QString NombreAddenda() const override { return QLatin1String(def_.clave); }
  QString MensajeExito() const override { return QString::fromUtf8(def_.exito); }
  ExistenciaAddenda Existencia() const override { return def_.existencia; }
  void AntesDeBuscar() override;
  bool TrasBuscar() override;
  bool ValidaPropios() override;
  QStringList Lineas() override;
  bool CierraTrasAlmacenar() const override { return def_.cierraTrasAlmacenar; }

  const DefinicionAddenda& def_;

private:
  std::map<QString, QWidget*> controles_;
};

// The form of a definition: the generic one, or the company's own where it adds controls.
FormaCampos* CreaFormaAddenda(Sesion& sesion, const DefinicionAddenda& definicion, QWidget* padre = nullptr);
