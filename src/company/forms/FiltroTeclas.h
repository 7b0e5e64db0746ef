#pragma once
#include <QObject>
#include <QString>

class QWidget;

// Key handler of a master-data box: upper-cases the key when asked, then passes
// it through the named key filter; a dropped key never reaches the box.
class FiltroTeclas : public QObject {
public:
  FiltroTeclas(QWidget* caja, const QString& filtro, bool mayusculas);
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  QString filtro_;
  bool mayusculas_;
};

// Installs the handler on a line edit or an editable combo box.
void InstalaFiltro(QWidget* caja, const QString& filtro, bool mayusculas);
