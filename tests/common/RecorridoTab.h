#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

// The controls a person goes through in `forma` pressing Tab (or Shift+Tab when
// `atras`) from `desde`, its window made active: each key goes to the widget
// holding the focus, and the walk ends when the focus comes back to where it
// started or leaves the form. A control that Tab does not leave fails the
// test. The inner box of a list, number or date box counts as its box.
std::vector<QWidget*> RecorridoTab(QWidget& forma, QWidget* desde, bool atras = false);
// The walk from the form's first control in view (the top left one, as the
// form orders them).
std::vector<QWidget*> RecorridoTab(QWidget& forma);
// The object names of the controls.
QStringList NombresDe(const std::vector<QWidget*>& controles);
// Checks the walk against the screen: `esperados` are met in that order; no box
// (a text, list, number or date box, check or option) that is in view and
// enabled is left out or met after the first of `finales`; and from each
// control to the next one of the same section (the same parent widget) the walk
// never goes back up a row, nor to the left within a row.
void RevisaQueSigueLaPantalla(QWidget& forma, const std::vector<QWidget*>& recorrido, const QStringList& esperados,
                              const QStringList& finales);
