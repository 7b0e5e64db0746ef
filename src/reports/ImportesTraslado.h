#pragma once
#include <QString>

class Reporte;

// A transfer's stamped XML states a SubTotal and a Total of 0 (the SAT asks so)
// and no discount, tax summary, withholding or IEPS of its own, whatever its
// rows kept from the capture or from an older program: its printout states the
// same. Its lines print as stored, which is what their concepts carry.

// Whether `tablaEncabezado` is the transfers' header table.
bool EsTablaTraslados(const QString& tablaEncabezado);

// Whether a document is a transfer, which promises no payment and so prints no
// promissory note: one of the transfers' table, or one whose stored kind
// (TIPODECOMPROBANTE: "T", "Traslado", "T - Traslado") is a transfer's.
bool EsTraslado(const QString& tablaEncabezado, const QString& tipoDeComprobante);

// The closing band's amounts as the transfer's XML holds them: the subtotal
// and the total fields (Field18, Field28) take the value 0 in their own format,
// and every other amount field of the band is emptied. Call before the band
// re-formats its amounts (in euros), which then starts from these values.
void ImportesDeTraslado(Reporte& r);

// Hides what the band shows of amounts the transfer's XML does not carry: the
// discount row, the rate line, the withholding and IEPS rows, the tax totals
// and the tax summary. Call after the band has shown what it shows.
void OcultaImpuestosDeTraslado(Reporte& r);
