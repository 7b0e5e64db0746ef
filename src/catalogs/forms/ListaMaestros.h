#pragma once
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
struct Sesion;

// The twin list windows of clients and articles: a search row, a read-only grid of
// the whole table narrowed while the user types, and the buttons that open the
// record editor. Every activation reloads the whole table.
class ListaMaestros : public QWidget {
  Q_OBJECT
public:
  ListaMaestros(Sesion& sesion, const QStringList& columnasBusqueda, QWidget* padre);

  QLabel* Label1;
  QComboBox* cmbBuscar;
  QLineEdit* Text1;
  QTableView* DataGrid1;
  QPushButton *cmdAgregar, *cmdModificar, *cmdEliminar, *Command1;

  // The full load (every row, cmbBuscar back on its first entry).
  void CargaCompleta();

protected:
  bool event(QEvent* e) override;
  // Rows of the table, all or those whose column begins with the text.
  virtual void Carga(const QString& columna, const QString& texto, bool completa) = 0;
  virtual void AbreEditor(int modo) = 0;
  virtual QString PermisoAgregar() const = 0;
  bool GridVacio() const;

  Sesion& sesion_;
  QStandardItemModel* modelo_;
};
