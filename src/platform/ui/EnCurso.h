#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// A handler's run, from its start to however it ends (a return, or an exception
// that leaves it for the event loop's last guard): while it lasts, its flag is
// set (a second click that comes meanwhile is ignored), the given controls are
// disabled and, when asked, the wait cursor is shown; at its end each of them is
// put back as it was, so the next click works.
class EnCurso {
public:
  // Null `bandera`: no flag, only the controls and the cursor.
  explicit EnCurso(bool* bandera, std::initializer_list<QWidget*> controles = {}, bool cursorEspera = false);
  ~EnCurso();
  EnCurso(const EnCurso&) = delete;
  EnCurso& operator=(const EnCurso&) = delete;

  // One more thing to put back at the end (run before the controls and the
  // cursor, the last one added first).
  void AlTerminar(std::function<void()> deshace) { deshaces_.push_back(std::move(deshace)); }

private:
  bool* bandera_;
  bool anterior_ = false;
  QList<QPair<QPointer<QWidget>, bool>> controles_;
  bool cursor_;
  std::vector<std::function<void()>> deshaces_;
};
