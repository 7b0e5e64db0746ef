#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "cfdi/DocumentoSellado.h"
#include "cfdi/XmlCfdi40.h"

struct Sesion;

// Reads the sealed document whose stamped file is written: nothing, with *error
// set, when it cannot be written; *final gets the final file's name once known.
using CargaSellado = std::function<std::optional<DocumentoSellado>(QString* error, QString* final)>;

// The stamped file of (serie, folio), common to every version and kind: the
// sealed document that `carga` gives, its stored stamp as the last child of
// cfdi:Complemento and the customer addenda in cfdi:Addenda, written to a
// temporary file and put in place of the final one only when complete (see
// GeneraXMLTimbrado40). A stamped document whose file could not be written is
// reported to the user as stamped, with the reason and `aviso` after it.
ResultadoXML EscribeArchivoTimbrado(Sesion& sesion, const QString& serie, int folio, const QString& archivo,
                                    const CargaSellado& carga, const QString& aviso = {});
