#include "shell/forms/GuardiaCambios.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QWidget>

#include "platform/mensajes/Mensajes.h"

GuardiaCambios::GuardiaCambios(QWidget& dialogo, Mensajes& mensajes, std::function<void()> salir)
    : QObject(&dialogo), dialogo_(dialogo), mensajes_(mensajes), salir_(std::move(salir)) {
  dialogo_.installEventFilter(this);
  Marca();
}

void GuardiaCambios::Protege(QDialog& dialogo, Mensajes* mensajes) {
  if (!mensajes) return;
  auto* guardia = new GuardiaCambios(dialogo, *mensajes, [&dialogo] { dialogo.reject(); });
  guardia->marcaAlMostrar_ = true;
}

GuardiaCambios* GuardiaCambios::ProtegeSalida(QWidget& forma, Mensajes* mensajes) {
  if (!mensajes) return nullptr;
  auto* guardia = new GuardiaCambios(forma, *mensajes, {});
  guardia->marcaAlMostrar_ = true;
  return guardia;
}

void GuardiaCambios::Marca() {
  marca_ = Estado();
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

bool GuardiaCambios::HayCambios() const { return Estado() != marca_; }

QStringList GuardiaCambios::Estado() const {
  QStringList estado;
  for (const QWidget* w : dialogo_.findChildren<QWidget*>()) {
    const QString nombre = w->objectName() + QLatin1Char('=');
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
      estado << nombre + c->currentText();
    } else if (const auto* l = qobject_cast<const QLineEdit*>(w)) {
      // The line edits inside combo and spin boxes are read through their owner.
      if (!qobject_cast<const QComboBox*>(l->parentWidget()) && !qobject_cast<const QAbstractSpinBox*>(l->parentWidget()))
        estado << nombre + l->text();
    } else if (const auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
      estado << nombre + p->toPlainText();
    } else if (const auto* t = qobject_cast<const QTextEdit*>(w)) {
      estado << nombre + t->toPlainText();
    } else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
      estado << nombre + s->text();
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable()) {
      estado << nombre + (b->isChecked() ? QLatin1Char('1') : QLatin1Char('0'));
    } else if (const auto* g = qobject_cast<const QTableWidget*>(w)) {
      QString celdas = QString::number(g->rowCount());
      for (int f = 0; f < g->rowCount(); ++f)
        for (int c = 0; c < g->columnCount(); ++c)
          if (const QTableWidgetItem* i = g->item(f, c)) celdas += QLatin1Char('|') + i->text();
      estado << nombre + celdas;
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
