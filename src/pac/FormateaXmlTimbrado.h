#pragma once
#include <QString>

class NodoXml;

// Final form of a stamped CFDI file: the complements' namespace declarations and
// schema-location pairs move to the root, one XML declaration, two blanks of
// indentation per level and CR LF line ends. A file that does not load is left
// as it is.
void FormateaXMLTimbrado(const QString& ruta);

// The namespace move on a text; a text that is not well formed comes back as it is.
QString MueveNamespacesRaiz(const QString& xml);

// Indents `nodo` and everything below it with whitespace text nodes: `profundidad`
// blanks before it, line ends ("\n"; the file writer makes them CR LF) after.
void IndentaNodoXML(NodoXml nodo, int profundidad);
