#pragma once
#include <QMdiSubWindow>
#include <functional>

#include "shell/RegistroModulos.h"
#include "shell/forms/MIDYOQ.h"

// Opener of a form shown, not modal, as a child window of the main window's
// area. A form of the same class that is already open is brought forward
// instead of opened twice. `prepara` runs on a new form before it shows (its
// load, and members set before the load).
template <typename Forma>
RegistroModulos::AbreForma FormaHija(bool arriba = false, std::function<void(Forma&)> prepara = {}) {
  return [arriba, prepara](Sesion& s, QWidget* principal) {
    auto* m = qobject_cast<MIDYOQ*>(principal);
    if (m) {
      if (QMdiSubWindow* abierta = m->VentanaDe(Forma::staticMetaObject)) {
        m->TraeAlFrente(abierta);
        return;
      }
    }
    auto* f = new Forma(s);
    if (prepara) prepara(*f);
    if (m) {
      m->MuestraHija(f, arriba);
      return;
    }
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->setParent(principal, f->windowFlags() | Qt::Window);
    f->show();
  };
}
