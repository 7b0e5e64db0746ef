#include "shell/forms/CamposNoGuardables.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/db/CamposSentencia.h"
#include "platform/mensajes/Mensajes.h"
#include "shell/forms/UtileriasControles.h"

namespace {

// A label's text as a caption: without its accelerator mark, what follows its
// colon (a hint such as "(Dias)"), a leading "*" of a required field and a
// closing full stop.
QString Limpia(QString texto) {
  texto.remove(u'&');
  if (const qsizetype dos = texto.indexOf(u':'); dos >= 0) texto.truncate(dos);
  texto = texto.trimmed();
  while (texto.startsWith(u'*')) texto = texto.mid(1).trimmed();
  while (texto.endsWith(u'.')) texto.chop(1);
  return texto.trimmed();
}

// The label to the left of `campo` in the grid or form layout that holds it
// (searched through the nested layouts of its parent).
QLabel* EtiquetaEnRejilla(QLayout* layout, const QWidget& campo) {
  if (!layout) return nullptr;
  if (auto* forma = qobject_cast<QFormLayout*>(layout))
    if (QWidget* e = forma->labelForField(const_cast<QWidget*>(&campo))) return qobject_cast<QLabel*>(e);
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == &campo) {
      auto* rejilla = qobject_cast<QGridLayout*>(layout);
      if (!rejilla) return nullptr;
      int fila = 0, columna = 0, filas = 0, columnas = 0;
      rejilla->getItemPosition(i, &fila, &columna, &filas, &columnas);
      if (columna == 0) return nullptr;
      QLayoutItem* izquierda = rejilla->itemAtPosition(fila, columna - 1);
      return izquierda ? qobject_cast<QLabel*>(izquierda->widget()) : nullptr;
    }
    if (QLabel* e = EtiquetaEnRejilla(item->layout(), campo)) return e;
  }
  return nullptr;
}

// The box a person types into: a line edit of its own (not the one inside a
// combo or a number box, which is told as that control), an editable combo, a
// text editor.
bool EsCaja(const QWidget& w) {
  if (auto* linea = qobject_cast<const QLineEdit*>(&w)) {
    const QWidget* padre = linea->parentWidget();
    return !linea->isReadOnly() && !qobject_cast<const QComboBox*>(padre) && !qobject_cast<const QAbstractSpinBox*>(padre);
  }
  if (auto* combo = qobject_cast<const QComboBox*>(&w)) return combo->isEditable();
  return qobject_cast<const QTextEdit*>(&w) || qobject_cast<const QPlainTextEdit*>(&w);
}

}  // namespace

QString EtiquetaDeCampo(const QWidget& campo) {
  if (!campo.accessibleName().isEmpty()) return campo.accessibleName();
  if (const QWidget* ventana = campo.window())
    for (const QLabel* e : ventana->findChildren<QLabel*>())
      if (e->buddy() == &campo && !Limpia(e->text()).isEmpty()) return Limpia(e->text());
  if (campo.parentWidget())
    if (const QLabel* e = EtiquetaEnRejilla(campo.parentWidget()->layout(), campo); e && !Limpia(e->text()).isEmpty())
      return Limpia(e->text());
  return campo.objectName().mid(3);
}

QString AvisoNoGuardable(const QWidget& campo) {
  const QString texto = TextoDeControl(campo);
  const auto* p = reinterpret_cast<const char16_t*>(texto.constData());
  if (PrimeraUnidadRechazada(p, 0, texto.size()) >= texto.size()) return {};
  return TextoConControl(EtiquetaDeCampo(campo), texto);
}

bool AvisaNoGuardable(Mensajes& mensajes, QWidget& campo, bool enfoca) {
  const QString aviso = AvisoNoGuardable(campo);
  if (aviso.isEmpty()) return false;
  ColoreaControl(campo, kColorAviso);
  mensajes.Muestra(aviso, QStringLiteral("TRAMELOX (Validando el campo %1)").arg(EtiquetaDeCampo(campo)),
                   Icono::Exclamacion);
  if (enfoca) campo.setFocus();
  return true;
}

QWidget* PrimerCampoNoGuardable(QWidget& forma, QString* aviso) {
  // The tab order first, then any box outside it.
  QList<QWidget*> cajas;
  for (QWidget* w = forma.nextInFocusChain(); w && w != &forma; w = w->nextInFocusChain())
    if (forma.isAncestorOf(w) && !cajas.contains(w)) cajas << w;
  for (QWidget* w : forma.findChildren<QWidget*>())
    if (!cajas.contains(w)) cajas << w;
  for (QWidget* w : cajas) {
    if (!w->isEnabled() || !EsCaja(*w)) continue;
    const QString texto = AvisoNoGuardable(*w);
    if (texto.isEmpty()) continue;
    if (aviso) *aviso = texto;
    return w;
  }
  return nullptr;
}

bool AvisaCampoNoGuardable(Mensajes& mensajes, QWidget& forma) {
  QWidget* campo = PrimerCampoNoGuardable(forma, nullptr);
  return campo && AvisaNoGuardable(mensajes, *campo, true);
}
