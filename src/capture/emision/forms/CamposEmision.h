#pragma once
#include <QString>

class FormaCaptura;
class QWidget;
struct CapturaDocumento;
struct CapturaFactura;

// The capture fields that the issue forms hand to the checks and show back.
// `soloPropios` keeps to the form's own controls (Control, EsPropio), leaving out
// those of the complement windows opened over it.

// Each number box, check box and text field by its name, with the document
// legends (sTextoPagare ...) as texts and the related CFDIs of `f`, the form's
// Captura().
CapturaDocumento LeeCamposEmision(const FormaCaptura& forma, const CapturaFactura& f, bool soloPropios);
// The texts written back into the text fields of those names; a field already
// showing its text is left as it is, a combo picks the item or shows the text.
void MuestraTextosEmision(FormaCaptura& forma, const CapturaDocumento& c, bool soloPropios);
