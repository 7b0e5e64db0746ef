#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

// A PAC's refusal: the SAT's validation code (CFDI40xxx, CRP20xxx, or the PAC
// code of Anexo 20 for a document it cannot read or whose schema fails), the
// SAT's text for it, and where it failed.
struct RechazoPac {
  QString codigo, texto, detalle;
};

// What a PAC checks before it stamps a CFDI 4.0 (3.3: schema, certificate and
// seal), in the order a PAC checks it; the first failure, or an empty code when
// the document may be stamped:
// - the SAT schemas of the document and each complement (301);
// - Certificado readable and NoCertificado equal to its number (CFDI40106);
// - Sello: the SAT transform's string verifies with that certificate (CFDI40102);
// - the arithmetic of CFDI 4.0 and Pagos 2.0 (FallasAritmetica).
RechazoPac RevisaComoPac(const QByteArray& xml);

// The SAT's arithmetic rules of CFDI 4.0 and Pagos 2.0 that a document breaks,
// one entry each: each concept's Importe within the bounds of Cantidad x
// ValorUnitario (CFDI40167) and each of its taxes' Importe within those of Base x
// TasaOCuota (CFDI40180, CFDI40186), computed at the decimals each value is
// written with (lower bound rounded down, upper bound up, at the Importe's
// decimals); SubTotal, Descuento, the tax summary, the tax totals and Total equal
// their sums at the currency's decimals (CFDI40108 to CFDI40221); in each
// payment, ImpSaldoInsoluto = ImpSaldoAnt - ImpPagado (CRP20244), the amounts paid
// within Monto (CRP20217), and MontoTotalPagos the sum of the payments (CRP20211).
std::vector<RechazoPac> FallasAritmetica(const QByteArray& xml);

// The validation against the SAT schemas alone (ErroresEsquema without the arithmetic).
QString ErroresDeEsquemaSat(const QByteArray& xml);
// The SAT's withholding 2.0 original-string transform (tests/data/withholding/sat).
QString CadenaSatRetencion20(const QByteArray& xml);
