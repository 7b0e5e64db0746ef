#pragma once
#include <QString>

class QWidget;

// The RFC as a box shows and uses it: in capitals, without the blanks, tabs or
// line breaks around it (a copied cell brings them along).
QString RfcEscrito(const QString& texto);

// Makes `caja` (a line box, or an editable list whose box is typed into) an RFC
// box: whatever is typed or pasted shows in capitals and without blanks around
// it, so that the RFC checked and saved is the one in view; nothing is cut, an
// RFC longer than 13 characters showing whole for the check to refuse.
void CajaRfc(QWidget& caja);
