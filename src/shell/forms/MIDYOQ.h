#pragma once
#include <QMainWindow>

class QMdiArea;
class QToolBar;
struct Sesion;
struct RegistroModulos;

// The main window: the command toolbar, the status bar and the area where the
// session's forms open.
class MIDYOQ : public QMainWindow {
  Q_OBJECT
public:
  MIDYOQ(Sesion& sesion, const RegistroModulos& registro, QWidget* padre = nullptr);

  // The load: the start-up upkeep sequence. Returns the registry steps that ran.
  QStringList Carga();
  // A toolbar button (by caption) or menu entry (by text).
  void EjecutaComando(const QString& id);
  // Opens a form by name: the shell's own, or one of the registry.
  void AbreForma(const QString& forma);
  QMdiArea* Area() const { return area_; }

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
};
