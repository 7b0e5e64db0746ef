#pragma once
#include <QString>
#include <optional>

#include "cfdi/DocumentoCfdi.h"

struct Sesion;
class Conexion;

// Header and detail tables of a CFDI 3.x series, from the branch column that
// names it (SERIEFACTURA -> FACTURAS, DETFAC; SERIENOTACREDITO -> NOTASCRED,
// DETNCRED; SERIENOTACARGO; SERIENOTADESCUENTO; SERIEPAGO -> PAGOS, DETPAGOS). A
// series belongs to one branch and one kind: false, with *error naming the series,
// when no branch names it or more than one branch or kind does.
bool TablasSerie3x(Conexion& con, const QString& serie, QString* encabezado, QString* detalle, QString* error);

// Why a CFDI 3.3 document cannot be built; carried out of its reader to the caller.
struct FallaCfdi33 {
  QString texto;
};

// Reads into d the series' approval certificate number, which must be that of the
// certificate the series seals with; FallaCfdi33 otherwise.
void LeeCertificadoAprobacion33(Conexion& con, const QString& serie, DocumentoCfdi& d);

// The document's related CFDIs as one cfdi:CfdiRelacionados group, of the first
// row's relation type, under raiz; FallaCfdi33 for a type the catalog lacks or repeats.
void AgregaRelacionados33(Conexion& con, const DocumentoCfdi& d, NodoCfdi& raiz);

// The namespace of CFDI 3.3 documents and its schema location.
EspacioCfdi EspacioCfdi33();

// Reads the saved CFDI 3.3 invoice or note (serie, folio) once, in the order of
// the SAT's original-string transform, into the tree that its original string and
// its XML both come from. The rows keep catalog values as descriptions; each is
// turned into its key through the catalog. Nothing, with *error set, when the
// document cannot be built whole: a series without its table pair, a missing
// header, a description that names no catalog key or more than one, the series'
// approval certificate number differing from its certificate's, detallista lines
// that are not XML, a complement missing a required value or its rows (the
// complements 3.3 shares with 4.0 come from the 4.0 writers). Database errors
// throw ErrorBD.
std::optional<DocumentoCfdi> CargaDocumentoCfdi33(Sesion& sesion, const QString& serie, int folio, QString* error,
                                                  const ComplementosCfdi* complementos = nullptr);
