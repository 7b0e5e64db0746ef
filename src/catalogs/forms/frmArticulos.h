/*
 * Declares the editor window of one article and of the tax rows shown in its table widget. Its
 * controls are public members, so other code can fill or read them directly, whereas the tax
 * editing state stays private. The session is held by reference and must outlive the window.
 */
#pragma once
#include <QWidget>
#include <vector>

#include "catalogs/AlmacenMaestros.h"

class GuardiaCambios;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;
struct Sesion;

// Article editor ("Catálogo de Artículos"): one ARTICULOS row and its preset taxes.
// The list gives the mode (ACTION: 1 add, 2 modify, 3 delete) and, to modify or
// delete, the article's ID (ClaveArt) before the editor loads.
class frmArticulos : public QWidget {
  Q_OBJECT
public:
  frmArticulos(Sesion& sesion, int accion, qint64 claveArt = 0, QWidget* padre = nullptr);

  // The body is empty, so calling this changes nothing on the screen.
  void DespliegaCampos() {}
  void cmdAceptar_Click();
  void cmdAgregaImpuesto_Click();
  void cmdModificaImpuesto_Click();
  void cmdEliminaImpuesto_Click();
  // Returns the article by value, and being const it cannot reassign the form's own fields.
  Articulo ArticuloCapturado() const;

  int ACTION = 0;
  qint64 ClaveArt = 0;
  QString ObjetoImp;

  // None of these pointers has an initializer here; the constructor has to assign each one before
  // it is read.
  QSpinBox* tdbClave;
  QLineEdit *txtArticulo, *tdbPrecio, *txtDescuento, *txtClaveProdServ, *txtClaveUnidad;
  QPlainTextEdit* txtDescripcion;
  QComboBox *cmbUnidad, *txtObjetoImp, *txtTipoImpuesto, *txtImpuesto, *txtTipoFactor, *txtTasaOCuota;
  QCheckBox* ChkGrabado;
  QSpinBox *tdbPorcentajeIva, *tdbPorcentajeDscto;
  QDoubleSpinBox* tdbRangoTasaOCuota;
  QWidget* updRangoTasaOCuota;
  QLabel* lblRangoTasaOCuota;
  QTableWidget* MSFGImpuestosArticulo;
  QPushButton *cmdBuscarClaveProdServ, *cmdBuscarClaveUnidad, *cmdAgregaImpuesto, *cmdModificaImpuesto,
      *cmdEliminaImpuesto, *cmdAceptar, *cmdCancelar;

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  void CargaImpuestosArticulo();
  void EscribeRenglon(int renglon, const QStringList& valores, bool conPartida);
  void LimpiaCamposImpuesto();
  void CambiaTipoImpuesto();
  void CambiaTasas(bool porFactor);
  void CambiaTasa();
  void FijaRango(bool activo);
  void AbreClaves(const QString& catalogo);
  bool Falla(QWidget* control, const QString& texto, const QString& titulo = QStringLiteral("TRAMELOX"));

  Sesion& sesion_;
  int modoImpuesto_ = 0;
  int renglonesImpuesto_ = 0;
  int renglonModifica_ = 0;
  std::vector<int> partidasEliminadas_;
  // Starts null, so code that can run before it is assigned has to test it.
  GuardiaCambios* guardia_ = nullptr;
};
