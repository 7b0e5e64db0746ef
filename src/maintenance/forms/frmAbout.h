#pragma once
#include <QWidget>
#include <functional>

struct Sesion;

// The about box: what program this is and whose data it holds, and the
// maintenance commands that are not on the toolbar.
class frmAbout : public QWidget {
  Q_OBJECT
public:
  explicit frmAbout(Sesion& sesion, QWidget* padre = nullptr);
  // Its fixed size (the controls are placed without a layout).
  QSize sizeHint() const override { return minimumSize(); }
  void ImportarCatalogos();  // the migration form, modal (all rights)
  void Regenerador(const QString& comando);
  void Restaurar();
  void Reinicializar();
  void StartSysInfo();

  std::function<QString()> eligeArchivo;  // open dialog of the restore; "" cancelled

private:
  bool Autoriza(const QString& comando);
  Sesion& sesion_;
};
