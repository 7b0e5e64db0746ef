#pragma once
#include <vector>

#include "addenda/DefinicionAddenda.h"

// The builders of the companies whose addenda is a set of fields, from the
// captured values alone (values escaped as XML text or attribute).
namespace AddendaGamesa {
QStringList Lineas(const ValoresAddenda& v);
}
namespace AddendaVazed {
QStringList Lineas(const ValoresAddenda& v);
}
namespace AddendaSanmina {
QStringList Lineas(const ValoresAddenda& v, const DocumentoAddenda& d, const QString& espacio);
}
namespace AddendaPepsico {
QStringList Lineas(const ValoresAddenda& v, const std::vector<LineaDocumentoAddenda>& lineas);
}
