#include "addenda/forms/frmAddendaPemex.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "addenda/AddendaPemex.h"

namespace {
// The sample the text box starts with: ten fields separated by "|" and a line break.
const QString kMuestra = QStringLiteral("500012345|1000098765|2024|0000012345|4500067890|2024|AB123|100200|100200|USD\n");
const QString kTip = QStringLiteral("Dato fijo, debe ser el valor: 1");
}  // namespace

frmAddendaPemex::frmAddendaPemex(Sesion& sesion, QWidget* padre)
    : FormaAddenda(sesion, "frmAddendaPemex", QStringLiteral("Addenda Pemex"),
                   QStringLiteral("Buscar la Serie y Folio que contrentra la Addenda de Pemex"), padre) {
  txtSerie->setToolTip(kTip);
  txtFolio->setToolTip(kTip);
  cmdBuscar->setToolTip(QStringLiteral("Buscar por cliente"));
  lblEtiqueta = new QLabel(QStringLiteral("Ingrese Datos de la Addenda:"), this);
  lblEtiqueta->setObjectName(QStringLiteral("lblEtiqueta"));
  txtDatos = new QPlainTextEdit(this);
  txtDatos->setObjectName(QStringLiteral("txtDatos"));
  txtDatos->setPlainText(kMuestra);
  txtDatos->setMinimumSize(560, 140);
  cuerpo->addWidget(lblEtiqueta);
  cuerpo->addWidget(txtDatos);
}

QString frmAddendaPemex::NombreAddenda() const { return AddendaPemex::kNombre; }

bool frmAddendaPemex::ValidaPropios() { return Requerido(txtDatos->toPlainText(), QStringLiteral("Datos")); }

QStringList frmAddendaPemex::Lineas() { return AddendaPemex::Lineas(txtDatos->toPlainText()); }
