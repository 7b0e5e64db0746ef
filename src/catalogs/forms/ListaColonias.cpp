#include "catalogs/forms/ListaColonias.h"

#include <QComboBox>
#include <QCompleter>
#include <QSignalBlocker>

#include "catalogs/CatalogosSat.h"
#include "catalogs/ItemsCatalogo.h"

void LlenaColonias(QComboBox& combo, const std::vector<ColoniaSat>& colonias) {
  const QString texto = combo.currentText();
  {
    const QSignalBlocker b(combo);
    combo.clear();
    for (const ColoniaSat& f : colonias) combo.addItem(ItemCatalogo(f.clave, f.nombre), f.clave);
    combo.setCurrentIndex(-1);
  }
  if (combo.isEditable()) {
    combo.setEditText(texto);
    CompletaPorContenido(combo);
  }
}

void CompletaPorContenido(QComboBox& combo) {
  if (!combo.isEditable() || (combo.completer() && combo.completer()->filterMode() == Qt::MatchContains)) return;
  auto* completa = new QCompleter(combo.model(), &combo);
  completa->setCaseSensitivity(Qt::CaseInsensitive);
  completa->setFilterMode(Qt::MatchContains);
  completa->setCompletionMode(QCompleter::PopupCompletion);
  combo.setCompleter(completa);
}

void MuestraColonia(QComboBox& combo, const QString& clave, const QString& texto) {
  int i = -1;
  for (int n = 0; n < combo.count() && i < 0 && !clave.isEmpty(); ++n)
    if (combo.itemData(n).toString() == clave || ObtenerClaveTexto(combo.itemText(n)) == clave) i = n;
  if (i >= 0) combo.setCurrentIndex(i);
  if (i < 0 || combo.currentText() != combo.itemText(i)) combo.setEditText(i >= 0 ? combo.itemText(i) : texto);
}

QString RechazoColonia(Conexion& c, const QString& cp, const QString& texto, const QString& caja) {
  if (texto.trimmed().isEmpty() || ColoniasDelCodigoPostal(c, cp).empty()) return {};
  if (!ClaveColonia(c, cp, texto).isEmpty()) return {};
  return TextoColoniaFuera(texto, cp, caja);
}
