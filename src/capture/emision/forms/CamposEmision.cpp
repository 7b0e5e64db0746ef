/*
 * Gathers the controls of an issue form into a CapturaDocumento and writes its texts back into
 * them. The object name is the key in both directions, so renaming a control changes what the
 * checks and the save find. Writing back covers texts only; number boxes and check boxes are left
 * to the caller.
 */
#include "capture/emision/forms/CamposEmision.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "capture/emision/CapturaDocumento.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/FormaCaptura.h"
#include "shell/forms/UtileriasControles.h"

namespace {

// The header and receptor fields: line edits and combos named txt... or cmb...,
// not the line edit inside a combo.
bool EsCampoDeTexto(const QWidget* w) {
  const QString n = w->objectName();
  return (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)) &&
         (n.startsWith(QLatin1String("txt")) || n.startsWith(QLatin1String("cmb"))) &&
         !qobject_cast<const QComboBox*>(w->parentWidget());
}

void FijaTexto(QWidget* w, const QString& texto) {
  if (auto* l = qobject_cast<QLineEdit*>(w)) {
    // Setting an equal text would still move the cursor and clear the undo history and the
    // modified flag.
    if (l->text() != texto) l->setText(texto);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->currentText() == texto) return;
    // A text that is not among the items goes to the edit part, which Qt ignores in a combo that
    // is not editable.
    const int i = c->findText(texto);
    if (i >= 0) c->setCurrentIndex(i);
    else c->setEditText(texto);
  }
}

}  // namespace

CapturaDocumento LeeCamposEmision(const FormaCaptura& forma, const CapturaFactura& f, bool soloPropios) {
  CapturaDocumento c;
  for (QWidget* w : forma.findChildren<QWidget*>()) {
    if (soloPropios && !forma.EsPropio(w)) continue;
    // The number box must be tested first: it is also a QLineEdit, and one named txt... would
    // otherwise be read as formatted text instead of its held value.
    if (auto* n = qobject_cast<CajaNumero*>(w)) c.valores[n->objectName()] = n->Valor();
    else if (auto* k = qobject_cast<QCheckBox*>(w)) c.marcas[k->objectName()] = k->isChecked();
    else if (EsCampoDeTexto(w)) c.textos[w->objectName()] = TextoDeControl(*w);
  }
  const std::pair<const char*, QString> leyendas[] = {
      {"sTextoPagare", f.leyendas.sTextoPagare},     {"sTextoGarantia", f.leyendas.sTextoGarantia},
      {"sTextoServicio", f.leyendas.sTextoServicio}, {"sTextoPromocion", f.leyendas.sTextoPromocion},
      {"sTextoCupon", f.leyendas.sTextoCupon}};
  // The legends are stored after the controls, so they win over a control of the same name.
  for (const auto& [nombre, texto] : leyendas) c.textos[QString::fromLatin1(nombre)] = texto;
  for (const CfdiRelacionado& r : f.relacionados) c.relacionados.push_back({r.tipoRelacion, r.uuid});
  return c;
}

void MuestraTextosEmision(FormaCaptura& forma, const CapturaDocumento& c, bool soloPropios) {
  for (auto i = c.textos.begin(); i != c.textos.end(); ++i) {
    QWidget* w = soloPropios ? forma.Control(i.key()) : forma.findChild<QWidget*>(i.key());
    if (w && EsCampoDeTexto(w)) FijaTexto(w, i.value());
  }
}
