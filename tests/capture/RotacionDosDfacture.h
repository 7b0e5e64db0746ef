#pragma once
// A PAC rotation of two fake Dfacture services for the retry tests: "DFACTURE"
// is the configured one, and "PRODIGIA" is played by another at `otra`, so that
// any stamp it made would be a second CFDI of the sale.
#include "pac/RotacionPacs.h"
#include "pac/TimbradoDfacture.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"

inline bool TimbraConDosDfacture(Sesion& s, const QString& archivo, const QString& serie, int folio,
                                 const QString& otra) {
  AdaptadoresPac a;
  a.cfdi.insert(kPacDfacture, &TimbraDfacture);
  a.cfdi.insert(kPacProdigia, [otra](Sesion& s, const QString& archivo, const QString& serie, int folio,
                                     const QString& soap, const QString& url) {
    const QString propio = s.instalacion->Valor(QStringLiteral("DfactureDireccion"));
    s.instalacion->FijaValor(QStringLiteral("DfactureDireccion"), otra);
    const bool r = TimbraDfacture(s, archivo, serie, folio, soap, url);
    s.instalacion->FijaValor(QStringLiteral("DfactureDireccion"), propio);
    return r;
  });
  return TimbraCFDIMultiPac(s, archivo, serie, folio, a);
}
