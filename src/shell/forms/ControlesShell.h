#pragma once
#include <QLabel>
#include <QLineEdit>
#include <functional>

// A label that acts as a button (the underlined "Aceptar", "Iniciar", "Salir").
class EtiquetaBoton : public QLabel {
  Q_OBJECT
public:
  EtiquetaBoton(const QString& nombre, const QString& texto, QWidget* padre);
signals:
  void clicked();
  void apuntado();  // the pointer entered the label

protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
};

// How a text box treats each typed key: into capitals first, then a key filter
// (FiltraCaracteres, FiltraNumeros, ...) that gives the key to keep or 0.
struct ReglaTeclas {
  bool mayusculas = false;
  std::function<int(int)> filtro;
};
// Installs the rule on the box: a dropped key never reaches it, a changed key is
// typed in its new form.
void AplicaReglaTeclas(QLineEdit* caja, ReglaTeclas regla);
