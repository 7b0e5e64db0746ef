/*
 * Fills an editable combo with the colonias of one postal code and judges the text in it against
 * them. ColoniasDelNuevoCodigo refills through LlenaColonias and then settles what becomes of the
 * old text; RechazoColonia and NotaColonia leave the combo alone and give a message, where an
 * empty string means there is nothing to tell.
 */
#include "catalogs/forms/ListaColonias.h"

#include <QComboBox>
#include <QCompleter>
#include <QSignalBlocker>
#include <QTimer>

#include "catalogs/CatalogosSat.h"
#include "catalogs/ItemsCatalogo.h"

void LlenaColonias(QComboBox& combo, const std::vector<ColoniaSat>& colonias) {
  const QString texto = combo.currentText();
  {
    const QSignalBlocker b(combo);
    combo.clear();
    for (const ColoniaSat& f : colonias) combo.addItem(ItemCatalogo(f.clave, f.nombre), f.clave);
    // Adding the first item to an empty combo selects it, so the choice is undone here, still
    // under the blocker.
    combo.setCurrentIndex(-1);
  }
  if (combo.isEditable()) {
    combo.setEditText(texto);
    CompletaPorContenido(combo);
  }
}

void CompletaPorContenido(QComboBox& combo) {
  // A combo that already matches by content keeps its completer, so repeated fills do not pile up
  // new ones.
  if (!combo.isEditable() || (combo.completer() && combo.completer()->filterMode() == Qt::MatchContains)) return;
  auto* completa = new QCompleter(combo.model(), &combo);
  completa->setCaseSensitivity(Qt::CaseInsensitive);
  completa->setFilterMode(Qt::MatchContains);
  completa->setCompletionMode(QCompleter::PopupCompletion);
  combo.setCompleter(completa);
}

void MuestraColonia(QComboBox& combo, const QString& clave, const QString& texto) {
  int i = -1;
  // An empty key matches nothing, and the first match ends the loop.
  for (int n = 0; n < combo.count() && i < 0 && !clave.isEmpty(); ++n)
    if (combo.itemData(n).toString() == clave || ObtenerClaveTexto(combo.itemText(n)) == clave) i = n;
  if (i >= 0) combo.setCurrentIndex(i);
  if (i < 0 || combo.currentText() != combo.itemText(i)) combo.setEditText(i >= 0 ? combo.itemText(i) : texto);
}

QString RechazoColonia(Conexion& c, const QString& cp, const QString& texto, const QString& caja) {
  if (texto.trimmed().isEmpty() || ColoniasDelCodigoPostal(c, cp).empty()) return {};
  if (!ClaveColonia(c, cp, texto).isEmpty()) return {};
  return TextoColoniaRechazada(c, cp, texto, caja);
}

QString ColoniasDelNuevoCodigo(Conexion& c, QComboBox& combo, const QString& cp, bool soloDelCodigo) {
  const QString texto = combo.currentText().trimmed();
  // Must be read before the refill: afterwards the old items are gone.
  const bool deLaLista = combo.findText(combo.currentText()) >= 0;
  const auto colonias = ColoniasDelCodigoPostal(c, cp);
  LlenaColonias(combo, colonias);
  QString nota;
  if (!texto.isEmpty()) {
    const QString clave = ClaveColonia(c, cp, texto);
    if (!clave.isEmpty()) {
      MuestraColonia(combo, clave, texto);
      return {};
    }
    if (!soloDelCodigo && !deLaLista) return {};
    // A name the new code's colonias share is kept for the person to choose.
    if (ColoniasDelNombre(colonias, texto).size() > 1) return {};
    combo.setEditText(QString());
    if (!colonias.empty()) nota = TextoColoniaQuitada(texto, cp);
  }
  // The box is empty by now, since a text that is kept returned above. This note replaces the one
  // about a removed text.
  if (soloDelCodigo && colonias.size() == 1 && combo.isEditable()) {
    combo.setCurrentIndex(0);
    nota = TextoColoniaUnica(cp, colonias.front());
  }
  return nota;
}

QString NotaColonia(Conexion& c, const QString& cp, const QString& texto) {
  if (texto.trimmed().isEmpty() || ColoniasDelCodigoPostal(c, cp).empty() || !ClaveColonia(c, cp, texto).isEmpty())
    return {};
  if (ColoniasDelNombre(c, cp, texto).size() > 1) return TextoColoniaRechazada(c, cp, texto, QStringLiteral("la lista"));
  return QStringLiteral("\"%1\" no es una colonia del código postal %2 en el catálogo de colonias del SAT: se guarda como "
                        "está escrita (Comercio Exterior y Carta Porte piden una de las de la lista).")
      .arg(texto.trimmed(), cp.trimmed());
}

void OfreceColoniasDelNombre(QComboBox& combo) {
  // The zero timer fires once control is back in the event loop; with the combo as context object,
  // the call is dropped if the combo dies first, so the captured reference stays valid.
  QTimer::singleShot(0, &combo, [&combo] {
    QCompleter* completa = combo.completer();
    if (!completa || !combo.isVisible()) return;
    combo.setFocus(Qt::OtherFocusReason);
    completa->setCompletionPrefix(combo.currentText().trimmed());
    completa->complete();
  });
}
