#pragma once
#include "addenda/forms/FormaCampos.h"

// The Asofarma addenda: the form of its definition with a search of its own,
// which takes the document's kind from the series of branch 1 and admits only
// stamped, uncancelled invoices and credit notes.
class frmAddendaAsofarma : public FormaCampos {
  Q_OBJECT
public:
  explicit frmAddendaAsofarma(Sesion& sesion, QWidget* padre = nullptr);

protected:
  DocumentoAddenda BuscaDocumento() override;
  QString MensajeSinFolio() const override {
    return QStringLiteral("Ingrese el Folio de un Documento Relacionado.");
  }
};
