#pragma once
#include <QString>
#include <vector>

#include "pac/AlmacenCancelacion.h"

class DocumentoXml;

// What the receiver's related-documents answers of the PACs have in common.

// The related documents of an answer with code "2000": the children, then the
// parents, each entry read by its members. `prefijo` goes before each element
// name (the answer's namespace prefix, or empty); `entrada` names an entry of a
// list.
std::vector<AlmacenCancelacion::Relacionado> RelacionadosDeRespuesta(const DocumentoXml& d, const QString& prefijo,
                                                                     const QString& entrada);
// The notice of the other codes: "2001" (no related documents), "2002" (the UUID
// is not the receiver's) and "1101" (no requests for the RFC); empty otherwise.
QString AvisoRelacionados(const QString& codigo, const QString& uuid);
