#pragma once
#include <QMap>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QTableWidget;
struct Sesion;

// The company form: the company record, its mail and stamping accounts, invoice
// images and legends, alert limits, promissory note and the branch list.
class frmEmpresasuc : public QWidget {
  Q_OBJECT
public:
  frmEmpresasuc(Sesion& sesion, QWidget* padre = nullptr);
  int opcion = 1;  // 1 the table has no row, 2 it has one
  QString sRutaLogotipo, sRutaPromociones, sRutaCupones;

  void Carga();
  void VisualizarGridSucursales();
  void cmdGuardar_Click();
  // What the image pickers do with the file the dialog gave (0 logo, 1 promotions, 2 coupons).
  void EligeImagen(int imagen, const QString& ruta);
  // Opens the branch editor in a mode ("NUEVO" or "ACTUALIZAR"), after the permission test.
  void AbreSucursal(const QString& modo);
  void EliminaSucursal_Click();

protected:
  bool event(QEvent* evento) override;

private:
  QWidget* C(const QString& nombre) const;
  QString Texto(const QString& nombre) const;
  void FijaTexto(const QString& nombre, const QString& texto);
  void AplicaOpcion(const QString& opcion);
  void Proveedor(const QString& proveedor);

  Sesion& sesion_;
  QMap<QString, QCheckBox*> opciones_;
  QTableWidget* DataGridSucursales;
};
