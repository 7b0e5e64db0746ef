#include "platform/ui/EnCurso.h"

#include <QApplication>
#include <QDebug>

EnCurso::EnCurso(bool* bandera, std::initializer_list<QWidget*> controles, bool cursorEspera)
    : bandera_(bandera), cursor_(cursorEspera) {
  if (bandera_) {
    anterior_ = *bandera_;
    *bandera_ = true;
  }
  for (QWidget* c : controles) {
    if (!c) continue;
    // Its own state, not its parent's: a control inside a disabled panel stays enabled of its own.
    controles_.append({QPointer<QWidget>(c), !c->testAttribute(Qt::WA_ForceDisabled)});
    c->setEnabled(false);
  }
  if (cursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
}

EnCurso::~EnCurso() {
  // Nothing thrown here: the end may run while an exception unwinds.
  for (auto d = deshaces_.rbegin(); d != deshaces_.rend(); ++d) {
    try {
      (*d)();
    } catch (...) {
      qWarning() << "No se pudo deshacer un paso al terminar";
    }
  }
  for (const auto& [control, activo] : controles_)
    if (control) control->setEnabled(activo);
  if (cursor_) QApplication::restoreOverrideCursor();
  if (bandera_) *bandera_ = anterior_;
}
