#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

struct Sesion;

// The one read query of a stored withholding document, for its layouts: header,
// lines (one row each, in PARTIDA order; one row without lines), complements
// and electronic data. `valores` are bound to the statement's '?' in order.
struct ConsultaRetencion {
  QString sql;
  QVariantList valores;
};

// Version "1.0" (exactly) gives the 64 columns of a 1.0 document; any other, the
// 70 of a 2.0 one (VERSION to ISRCORRESPONDIENTE after FECHATIMBRADO). The
// stamp chain CADENATIMBRE is that of the stored stamp's own version (see
// CadenaTimbreRetencion), NULL without a stamp.
ConsultaRetencion ConsultaReporteRetencion(Sesion& sesion, const QString& version, const QString& serie, int folio);

// The SAT original string of a stored stamp element: for a TimbreFiscalDigital
// 1.0 "||1.0|UUID|FechaTimbrado|selloCFD|noCertificadoSAT||", for a 1.1 what the
// SAT's TFD 1.1 transform gives; a null value when the text is no stamp.
QVariant CadenaTimbreRetencion(const QString& timbrado);
