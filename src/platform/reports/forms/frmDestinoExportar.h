#pragma once
#include <QDialog>
#include <QPointer>
#include <memory>

class Mensajes;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class Reporte;

// Export dialog of the report viewers (caption "Exportar"): writes the pages of
// the report it is bound to in one of the formats that this engine writes
// (Rich Text, PDF, HTML, Excel workbook, TIFF and plain text). One shared window serves every
// viewer; the last viewer that opens it binds it to its report.
class frmDestinoExportar : public QDialog {
  Q_OBJECT
public:
  // Indexes of the formats in the list's data (the panel and file box of each).
  enum FormatoExportacion { kRtf = 0, kPdf = 1, kHtml = 2, kExcel = 3, kTiff = 4, kTexto = 5 };

  // Shows the shared window bound to `reporte` (modeless), creating it when it
  // is not open; an open window comes to the front with its entries unchanged.
  static frmDestinoExportar* Abre(std::shared_ptr<::Reporte> reporte, Mensajes* mensajes = nullptr);
  static frmDestinoExportar* Abierto();

  // The report whose pages it exports.
  std::shared_ptr<::Reporte> Reporte;

  // Replaces (or adds) the extension of a file name: the text up to its last
  // '.' and `extension`; a path separator met first means there is none.
  static QString ChangeFileExtension(const QString& fileName, const QString& extension, bool addIfMissing);
  // The whole number at the start of a size box: leading blanks skipped, "." as
  // the decimal point, halves to the even neighbour, 0 without a number; false
  // in *cabe when it does not fit a 32-bit integer.
  static int NumeroDeCaja(const QString& texto, bool* cabe = nullptr);

  void cboExportFormat_Click();
  void btnBrowse_Click(int indice);
  void btnOK_Click();
  void btnCarpeta_Click(QLineEdit* caja, const QString& titulo);

private:
  explicit frmDestinoExportar(Mensajes* mensajes);
  QWidget* CreaPanel(int indice);
  QLineEdit* Archivo(int indice) const;
  QLineEdit* Caja(const char* nombre) const;
  bool Marcada(const char* nombre) const;
  QWidget* FilaCarpeta(QWidget* panel, const char* caja, const char* boton, const QString& titulo);

  Mensajes* mensajes_;
  QComboBox* cboExportFormat_ = nullptr;
  QWidget* areaOpciones_ = nullptr;
  QLabel* lblOpciones_ = nullptr;
};
