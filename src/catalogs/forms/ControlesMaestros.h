#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <functional>
#include <vector>

class Conexion;
class QComboBox;

class QAbstractItemModel;
class QGridLayout;
class QLabel;
class QStandardItemModel;
class QTableView;
class QWidget;

// Small pieces shared by the master-data forms.

// Filters the keys typed into a box: optionally turned to capitals first, then
// passed through `filtro` (0 drops the key). Text that arrives by program is not
// filtered.
class FiltroTeclasCatalogo : public QObject {
public:
  FiltroTeclasCatalogo(QWidget* caja, std::function<int(int)> filtro, bool mayusculas);

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  std::function<int(int)> filtro_;
  bool mayusculas_;
};
void FiltraTeclas(QWidget* caja, std::function<int(int)> filtro, bool mayusculas);

// Empties a combo, items and text, without raising its change events.
void VaciaComboSinEventos(QComboBox& combo);
// Adds the tax factors of a tax kind ("Traslado", "Retencion") to the factor
// combo with none chosen, without raising its change events.
void AgregaFactoresSinEventos(Conexion& c, QComboBox& txtTipoFactor, const QString& tipoImpuesto);

// A read-only grid bound to a list of rows: headers, texts, widths in twips
// (0 hides a column but keeps its value), and for amounts a display mask (the
// cell keeps the plain value for whoever reads it back).
struct ColumnaGrid {
  const char* titulo;
  int anchoTwips;
  const char* mascara = nullptr;
};
void CargaGrid(QTableView& grid, QStandardItemModel& modelo, const std::vector<ColumnaGrid>& columnas,
               const std::vector<QStringList>& filas);
// The value of a cell of the current row ("" when the grid is empty).
QString CeldaActual(const QTableView& grid, int columna);

// A control with its object name and its tab position (the "TabIndex" property
// that DeshabilitaControles reads).
template <typename T>
T* Control(QWidget* padre, const char* nombre, int tab) {
  auto* w = new T(padre);
  w->setObjectName(QString::fromLatin1(nombre));
  w->setProperty("TabIndex", tab);
  return w;
}

// A label and a control in the next row of a two-column layout.
void AgregaFila(QGridLayout& rejilla, const QString& etiqueta, QWidget* control);
