#pragma once
#include <QString>
#include <optional>

#include "cfdi/DocumentoCfdi.h"

struct Sesion;

// The namespace of the payments complement 1.0 and its schema location.
EspacioCfdi EspacioPagos10();

// Reads the saved CFDI 3.3 payment receipt (serie, folio) once, in the order of the
// SAT's original-string transform, into the tree that its original string, its
// XML and its stamped file all come from: the header (SubTotal and Total as whole
// numbers), related CFDI, issuer, receiver, the fixed payment concept and, for
// the complement kind "CRPagos", the pago10:Pagos element of its payment rows
// (RECEPCION_PAGOS by PARTIDA, each with its related documents of PAGOS_DETDR by
// PARTIDA). Catalog descriptions are turned into their keys; each value is
// rendered once. Nothing, with *error set, when the receipt cannot be built whole:
// a series that is not a payment series of one branch, a missing header or
// required value, a description that names no catalog key or more than one, the
// approval's certificate number differing from the series' certificate.
// Database errors throw ErrorBD.
std::optional<DocumentoCfdi> CargaPago33(Sesion& sesion, const QString& serie, int folio, QString* error);

// Builds the original string of the saved 3.3 payment receipt and stores it in a
// new DATOSELECTRONICA row with its DATOS_RESPONSE row, in one transaction; a
// receipt that already has its row keeps it. False, with the message shown and
// nothing stored, when the receipt cannot be built whole. Database errors throw ErrorBD.
bool GeneraCadenaOriginalPago33(Sesion& sesion, const QString& serie, int folio);
