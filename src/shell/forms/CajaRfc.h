#pragma once
#include <QString>

class QWidget;

// The RFC as a box shows and uses it: in capitals, without the blanks, tabs or
// line breaks around it (a copied cell brings them along).
QString RfcEscrito(const QString& texto);

// Makes `caja` (a line box, or an editable list whose box is typed into) an RFC
// box: whatever is typed or pasted (Ctrl+V, Shift+Insert, the middle button, the
// menu's "Pegar") shows in capitals and without blanks around it, so that the
// RFC checked and saved is the one in view. A paste is trimmed before the box's
// length limit applies, so the blanks never push the RFC's end out; one that
// still does not fit is refused in words, never cut.
void CajaRfc(QWidget& caja);
