#include "shell/forms/GuardiaCambios.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QWidget>

#include "platform/mensajes/Mensajes.h"
#include "platform/ui/EntradasPersona.h"

namespace {
// A click into a text only places the cursor there.
bool SoloColocaCursor(const QWidget& receptor) {
  const QObject* padre = receptor.parent();
  return qobject_cast<const QLineEdit*>(&receptor) ||
         (padre && (qobject_cast<const QPlainTextEdit*>(padre) || qobject_cast<const QTextEdit*>(padre)));
}
}  // namespace

GuardiaCambios::GuardiaCambios(QWidget& dialogo, Mensajes& mensajes, std::function<void()> salir)
    : QObject(&dialogo), dialogo_(dialogo), mensajes_(mensajes), salir_(std::move(salir)) {
  dialogo_.installEventFilter(this);
  // The person's keys, clicks and wheel turns anywhere in the program: those
  // that reach the guarded form touch what they reached.
  if (qApp)
    EntradasPersona::Escucha(*this, [this](const EntradaPersona& e) {
      switch (e.tipo) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
          // (The window system's click reaches the window first, then its widget.)
          if (!SoloColocaCursor(*e.receptor)) Toca(e.cadena);
          break;
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::Drop:
          Toca(e.cadena);
          break;
        default:
          break;
      }
    });
  Marca();
}

void GuardiaCambios::Toca(const std::vector<QWidget*>& receptorYPadres) {
  QSet<const QWidget*> cadena;
  bool otraVentana = false;
  // Up through the widgets that hold it, to the form or to no form of this guard.
  for (const QWidget* w : receptorYPadres) {
    if (w == &dialogo_) {
      if (otraVentana) tocadaVentanaHija_ = true;
      else tocados_.unite(cadena);
      return;
    }
    cadena.insert(w);
    // A list's drop-down belongs to its list; any other window is one the form opened.
    if (w->isWindow() && w->windowType() != Qt::Popup) otraVentana = true;
  }
}

void GuardiaCambios::Protege(QDialog& dialogo, Mensajes* mensajes) {
  if (!mensajes) return;
  auto* guardia = new GuardiaCambios(dialogo, *mensajes, [&dialogo] { dialogo.reject(); });
  guardia->marcaAlMostrar_ = true;
}

GuardiaCambios* GuardiaCambios::ProtegeSalida(QWidget& forma, Mensajes* mensajes, std::function<void()> salir) {
  if (!mensajes) return nullptr;
  auto* guardia = new GuardiaCambios(forma, *mensajes, std::move(salir));
  guardia->marcaAlMostrar_ = true;
  return guardia;
}

void GuardiaCambios::Marca() {
  marca_ = Estado();
  tocados_.clear();
  tocadaVentanaHija_ = false;
  confirmada_ = false;
}

bool GuardiaCambios::ConfirmaSalida() {
  if (confirmada_) return true;
  if (HayCambios() &&
      !mensajes_.Pregunta(QStringLiteral("¿Está seguro de salir sin Guardar Cambios?"), kTituloAplicacion, Icono::Exclamacion))
    return false;
  confirmada_ = true;
  return true;
}

bool GuardiaCambios::HayCambios() const {
  const EstadoControles ahora = Estado();
  for (auto i = ahora.cbegin(); i != ahora.cend(); ++i) {
    const auto antes = marca_.constFind(i.key());
    const bool cambio = antes == marca_.cend() ? tocados_.contains(i.key()) : *antes != i.value();
    if (cambio && (tocadaVentanaHija_ || tocados_.contains(i.key()) || qobject_cast<const QTableWidget*>(i.key())))
      return true;
  }
  // What is typed in an open window of the form (a line dialog) goes with it.
  for (const GuardiaCambios* g : dialogo_.findChildren<GuardiaCambios*>())
    if (g != this && g->dialogo_.isVisible() && g->HayCambios()) return true;
  return false;
}

GuardiaCambios::EstadoControles GuardiaCambios::Estado() const {
  EstadoControles estado;
  for (const QWidget* w : dialogo_.findChildren<QWidget*>()) {
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
      estado.insert(w, c->currentText());
    } else if (const auto* l = qobject_cast<const QLineEdit*>(w)) {
      // The line edits inside combo and spin boxes are read through their owner.
      if (!qobject_cast<const QComboBox*>(l->parentWidget()) && !qobject_cast<const QAbstractSpinBox*>(l->parentWidget()))
        estado.insert(w, l->text());
    } else if (const auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
      estado.insert(w, p->toPlainText());
    } else if (const auto* t = qobject_cast<const QTextEdit*>(w)) {
      estado.insert(w, t->toPlainText());
    } else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
      estado.insert(w, s->text());
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable()) {
      estado.insert(w, b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } else if (const auto* g = qobject_cast<const QTableWidget*>(w)) {
      QString celdas = QString::number(g->rowCount());
      for (int f = 0; f < g->rowCount(); ++f)
        for (int c = 0; c < g->columnCount(); ++c)
          if (const QTableWidgetItem* i = g->item(f, c)) celdas += QLatin1Char('|') + i->text();
      estado.insert(w, celdas);
    }
  }
  return estado;
}

bool GuardiaCambios::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto != &dialogo_) return false;
  if (evento->type() == QEvent::Show) {
    confirmada_ = false;
    if (marcaAlMostrar_) {
      marcaAlMostrar_ = false;
      Marca();
    }
  }
  // The window's close button (the window system's close of a window of its own).
  if (evento->type() == QEvent::Close && evento->spontaneous() && !ConfirmaSalida()) {
    evento->ignore();
    return true;
  }
  if (evento->type() != QEvent::KeyPress || !salir_) return false;
  const auto* tecla = static_cast<QKeyEvent*>(evento);
  if (tecla->key() != Qt::Key_Escape || tecla->modifiers() != Qt::NoModifier) return false;
  if (ConfirmaSalida()) salir_();
  return true;
}
