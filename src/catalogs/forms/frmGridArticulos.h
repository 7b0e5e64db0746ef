#pragma once
#include <QPointer>

#include "catalogs/forms/ListaMaestros.h"

class frmArticulos;

// The article list ("Catálogo de Artículos"); opens the article editor.
class frmGridArticulos : public ListaMaestros {
  Q_OBJECT
public:
  explicit frmGridArticulos(Sesion& sesion, QWidget* padre = nullptr);
  frmArticulos* Editor() const { return editor_; }

protected:
  void Carga(const QString& columna, const QString& texto, bool completa) override;
  void AbreEditor(int modo) override;
  QString PermisoAgregar() const override { return QStringLiteral("p_agregar_articulos"); }

private:
  QPointer<frmArticulos> editor_;
};
