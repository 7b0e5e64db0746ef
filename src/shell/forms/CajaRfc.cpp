#include "shell/forms/CajaRfc.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>

#include "platform/ui/EntradasPersona.h"
#include "shell/forms/CamposNoGuardables.h"

namespace {

// The paste of an RFC box: the RFC as written goes in whole or not at all.
void PegaRfc(QLineEdit& linea, const QString& texto) {
  const QString rfc = RfcEscrito(texto);
  if (rfc.isEmpty()) return;
  const qsizetype libre = linea.maxLength() - (linea.text().size() - linea.selectedText().size());
  if (rfc.size() > libre) {
    const QString cita = rfc.size() > 40 ? rfc.left(40) + QStringLiteral("…") : rfc;
    EntradasPersona::Avisa(QStringLiteral("El RFC pegado \"%1\" no cabe en el campo %2, que lleva hasta %3 caracteres: un "
                                          "RFC tiene 12 o 13. El campo conserva lo que tenía.")
                               .arg(cita, EtiquetaDeCampo(linea))
                               .arg(linea.maxLength()));
    return;
  }
  linea.insert(rfc);
}

class PegadoRfc : public QObject {
public:
  PegadoRfc(QLineEdit& linea, QObject* padre) : QObject(padre), linea_(&linea) {}

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (!linea_ || linea_->isReadOnly()) return false;
    switch (evento->type()) {
      case QEvent::KeyPress:
        if (!static_cast<QKeyEvent*>(evento)->matches(QKeySequence::Paste)) return false;
        PegaRfc(*linea_, QGuiApplication::clipboard()->text());
        return true;
      case QEvent::MouseButtonRelease:
        // The middle button pastes the text selected elsewhere, as X11 does.
        if (objeto != linea_ || static_cast<QMouseEvent*>(evento)->button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection())
          return false;
        PegaRfc(*linea_, QGuiApplication::clipboard()->text(QClipboard::Selection));
        return true;
      case QEvent::ContextMenu: {
        if (objeto != linea_) return false;
        // The box's own menu, its "Pegar" pasting as Ctrl+V does.
        QMenu* menu = linea_->createStandardContextMenu();
        for (QAction* a : menu->actions())
          if (disconnect(a, &QAction::triggered, linea_, &QLineEdit::paste) ||
              disconnect(a, SIGNAL(triggered()), linea_, SLOT(paste())))
            connect(a, &QAction::triggered, this, [l = linea_] {
              if (l) PegaRfc(*l, QGuiApplication::clipboard()->text());
            });
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(evento)->globalPos());
        return true;
      }
      default:
        return false;
    }
  }

private:
  QPointer<QLineEdit> linea_;
};

}  // namespace

QString RfcEscrito(const QString& texto) { return texto.trimmed().toUpper(); }

void CajaRfc(QWidget& caja) {
  QLineEdit* linea = qobject_cast<QLineEdit*>(&caja);
  if (auto* combo = qobject_cast<QComboBox*>(&caja)) linea = combo->lineEdit();
  if (!linea) return;
  auto* pegado = new PegadoRfc(*linea, linea);
  linea->installEventFilter(pegado);
  // The keys of an editable list reach the list, not its box.
  if (linea != &caja) caja.installEventFilter(pegado);
  // Whatever else edits it (a drop, a key no filter changed) leaves the RFC as written.
  QObject::connect(linea, &QLineEdit::textEdited, linea, [linea](const QString& texto) {
    const QString rfc = RfcEscrito(texto);
    if (rfc == texto) return;
    // The cursor keeps its place among the characters that stay.
    int inicio = 0;
    while (inicio < texto.size() && texto.at(inicio).isSpace()) ++inicio;
    const int cursor = std::clamp(linea->cursorPosition() - inicio, 0, static_cast<int>(rfc.size()));
    linea->setText(rfc);
    linea->setCursorPosition(cursor);
    linea->setModified(true);
    // Those who follow the typing see the text as it now stands.
    emit linea->textEdited(rfc);
  });
}
