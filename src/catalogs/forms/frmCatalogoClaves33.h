#pragma once
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
struct Sesion;

// Key search of the SAT product/service and unit catalogs ("Catálogo de Claves").
// The chosen key goes into FORMULARIO's txtClaveProdServ or txtClaveUnidad.
class frmCatalogoClaves33 : public QWidget {
  Q_OBJECT
public:
  frmCatalogoClaves33(Sesion& sesion, const QString& catalogo, QWidget* formulario, QWidget* padre = nullptr);
  void cmdAceptar_Click();

  QString CATALOGO;
  QPointer<QWidget> FORMULARIO;
  QComboBox* cmbBuscarPor;
  QLineEdit* Text1;
  QTableView* DataGrid1;
  QPushButton *cmdAceptar, *cmdCerrar;

private:
  void Busca(const QString& texto, bool todo);
  Sesion& sesion_;
  QStandardItemModel* modelo_;
};
