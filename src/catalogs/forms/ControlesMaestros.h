#pragma once
#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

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
class FiltroTeclas : public QObject {
public:
  FiltroTeclas(QWidget* caja, std::function<int(int)> filtro, bool mayusculas);

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  std::function<int(int)> filtro_;
  bool mayusculas_;
};
void FiltraTeclas(QWidget* caja, std::function<int(int)> filtro, bool mayusculas);

// A read-only grid bound to a list of rows: headers, texts, widths in twips
// (0 hides a column but keeps its value).
struct ColumnaGrid {
  const char* titulo;
  int anchoTwips;
};
void CargaGrid(QTableView& grid, QStandardItemModel& modelo, const std::vector<ColumnaGrid>& columnas,
               const std::vector<QStringList>& filas);
// The text of a cell of the current row ("" when the grid is empty).
QString CeldaActual(const QTableView& grid, int columna);

// A label and a control in the next row of a two-column layout.
void AgregaFila(QGridLayout& rejilla, const QString& etiqueta, QWidget* control);
