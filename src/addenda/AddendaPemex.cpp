#include "addenda/AddendaPemex.h"

#include "addenda/TextoAddenda.h"
#include "platform/xml/EscapaXml.h"

namespace AddendaPemex {

QStringList Lineas(const QString& datos) { return {EscapaXML(QuitaBlancos(datos))}; }

}  // namespace AddendaPemex
