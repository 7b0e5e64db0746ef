#pragma once
#include <QMainWindow>
#include <memory>

#include "shell/forms/frmAyuda.h"

class QMdiArea;
class QMdiSubWindow;
class QToolBar;
struct Sesion;
struct RegistroModulos;

// The main window: the command toolbar, the status bar and the area where the
// session's forms open.
class MIDYOQ : public QMainWindow {
  Q_OBJECT
public:
  MIDYOQ(Sesion& sesion, const RegistroModulos& registro, QWidget* padre = nullptr);
  ~MIDYOQ() override;

  // The load: the start-up upkeep sequence. Returns the registry steps that ran.
  QStringList Carga();
  // A toolbar button (by caption) or menu entry (by text).
  void EjecutaComando(const QString& id);
  // Opens a form by name: the shell's own, or one of the registry.
  void AbreForma(const QString& forma);
  QMdiArea* Area() const { return area_; }

  // The child window that holds a form of exactly this class, or null when none
  // is open.
  QMdiSubWindow* VentanaDe(const QMetaObject& clase) const;
  // Brings an open child window forward, restored when it was minimised.
  void TraeAlFrente(QMdiSubWindow* ventana);
  // Shows a form as a child window of the area. The window goes when the form
  // closes (its save or exit button, or the window's own close box); `arriba`
  // places it at the area's top left corner.
  QMdiSubWindow* MuestraHija(QWidget* forma, bool arriba = false);

signals:
  void terminar();  // the program must end

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  void CreaBarra();
  Sesion& sesion_;
  const RegistroModulos& registro_;
  QMdiArea* area_;
  bool cerrando_ = false;
  // The capture forms' context help, reached through sesion.ayuda.
  std::unique_ptr<AyudaContextual> ayuda_;
};
