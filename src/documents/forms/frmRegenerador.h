#pragma once
#include <QWidget>
#include <functional>

#include "documents/Mod_Documentos.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
struct Sesion;

// "Regenerador de Documentos": for one branch, one series and a range of folios,
// stamps the documents left unstamped, or exports the stamped XML and the PDF of
// the stamped ones, into a folder the user chooses (never the series' own).
class frmRegenerador : public QWidget {
  Q_OBJECT
public:
  explicit frmRegenerador(Sesion& sesion, QWidget* padre = nullptr);

  // The folder chooser; none when cancelled. Tests replace it.
  std::function<QString()> pideCarpeta;
  Mod_Documentos& Modulo() { return modulo_; }

  void Form_Load();
  void cmbSucursal_Click();
  void cmdBrowser_Click();
  void cmdRegenerar_Click();
  void AgregaEstatus(const QString& texto);

  QComboBox *cmbSucursal, *cmbSerie;
  QSpinBox *TDBNFolioInicial, *TDBNFolioFinal;
  QLineEdit* txtUbicacion;
  QPushButton *cmdBrowser, *cmdRegenerar, *cmdSalir;
  QCheckBox *chkDesgloceIva, *chkImpuestoPartida, *chkRegenera, *ChkExportar, *chkAddendaPdf;
  QListWidget* ListStatus;

private:
  void LlenaComboSucursales();
  void LlenaComboSeries();
  void Aviso(const QString& texto);

  Sesion& sesion_;
  Mod_Documentos modulo_;
};
