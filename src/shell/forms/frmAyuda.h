#pragma once
#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollBar;

// The floating help panel of the capture forms.
class frmAyuda : public QWidget {
  Q_OBJECT
public:
  explicit frmAyuda(QWidget* padre = nullptr);
  void MostrarMensaje(const QString& texto);
  QString Texto() const;

signals:
  void cerrado();

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  QLabel* lblTextoAyuda_;
  QScrollBar* FlatScrollBar1_;
};

// The help module's state: on or off, the one panel, the last key handled.
class AyudaContextual {
public:
  explicit AyudaContextual(QWidget* principal = nullptr) : principal_(principal) {}
  ~AyudaContextual();
  // Turns help on beside the capture form (to its right, at the top of the main
  // window's area).
  void MostrarAyuda(QWidget& formaCaptura);
  void OcultarAyuda();
  // Shows the text of a control's key while help is on; a key handled just
  // before, or one the table lacks, leaves the panel as it is.
  void MuestraAyudaControl(const QString& clave);
  bool bAyudaActiva() const { return activa_; }
  frmAyuda* Panel() const { return panel_; }

private:
  QWidget* principal_;
  QPointer<frmAyuda> panel_;
  QWidget* contenedor_ = nullptr;  // the panel's sub-window inside the main window
  bool activa_ = false;
  QString ultimaClave_;
};
