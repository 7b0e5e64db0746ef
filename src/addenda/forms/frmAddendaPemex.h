#pragma once
#include "addenda/forms/FormaAddenda.h"

class QLabel;
class QPlainTextEdit;

// The Pemex addenda: free text stored as one line, then the document reprinted.
class frmAddendaPemex : public FormaAddenda {
  Q_OBJECT
public:
  explicit frmAddendaPemex(Sesion& sesion, QWidget* padre = nullptr);

  QLabel* lblEtiqueta;
  QPlainTextEdit* txtDatos;
  // The reprint after the store; by default the document's own printout.
  std::function<bool(Sesion&, const DocumentoAddenda&)> imprime = MarcoAddenda::ImprimeDocumento;

protected:
  QString NombreAddenda() const override;
  QString MensajeExito() const override { return QStringLiteral("Información de Addenda PEMEX Almacenada."); }
  bool ValidaPropios() override;
  QStringList Lineas() override;
  bool TrasAlmacenar() override { return !imprime || imprime(sesion_, documento_); }
};
