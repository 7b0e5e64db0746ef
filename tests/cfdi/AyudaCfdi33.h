#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <ostream>
#include <vector>

#include "AyudaCfdi.h"

// CFDI 3.3 documents as 3.3 stores them: catalog values as their descriptions,
// the series in its branch's column and an APROBACION row with the series'
// certificate number.

// The SAT catalog rows of the fixtures with their published descriptions.
void CargaCatalogos33(Conexion& con);
// Series `serie` in the branch column `columna` (SERIEFACTURA, SERIENOTACREDITO ...)
// with the test key and certificate, and its approval with `noCertificado`.
void Serie33(EntornoCfdi& e, const QString& serie, const char* columna, const QString& noCertificado);
// The local-taxes table, until the complement tables are created by the schema.
void TablaImpuestosLocales(Conexion& con);
// The INE table, likewise.
void TablaIne(Conexion& con);

// The rows of the edited real documents (see tests/data/cfdi/README.md).
void CargaFacturaReal33(EntornoCfdi& e);    // series "H", folio 11541, local taxes
void CargaFacturaValida33(EntornoCfdi& e);  // series "A", folio 167

// A 3.3 payment receipt (series "PB", folio 7, Pagos 1.0) on the payment series of
// the second branch, the first branch holding series "A": a payment in MXN and
// one in USD, related documents in both currencies, PPD and PUE, one with a Null
// FOLIOF, one payment chain, "&" and "<" in bank values.
void CargaReciboPago33(EntornoCfdi& e);

// Validation against cfdv33.xsd and the complements' SAT schemas (libxml2); ""
// when valid, else the errors.
QString ErroresEsquema33(const QByteArray& xml);
// The same of `xml` already parsed from memory as "documento.xml" (`doc`).
QString ErroresEsquema33(const QByteArray& xml, xmlDocPtr doc);

// One 3.3 invoice of series "A", folio 10 (sealed with EKU9003173C9), and a change
// made to it: the cases that the string and the XML writer are tried on.
struct Caso33 {
  const char* nombre;
  std::function<void(Conexion&)> cambia;
  const char* columnaSerie;  // branch column of the series
  const char* encabezado;
  const char* detalle;
  std::vector<const char*> contiene;    // pieces the string must show
  std::vector<const char*> noContiene;  // and must not
};
inline void PrintTo(const Caso33& c, std::ostream* os) { *os << c.nombre; }
const std::vector<Caso33>& Casos33();
void DocumentoBase33(EntornoCfdi& e, const Caso33& caso);
// The CP_ rows of a federal Carta Porte 1.0 of document A 10: an origin, two
// destinations (12.50 and 13.50 km), one goods line carried to both, trucking
// with vehicle and trailer, an operator with address and a lessee.
void CargaCartaPorte10(Conexion& c);
// The lines of a detallista complement as the LIVERPOOL addenda capture stores
// them, and the storing of addenda lines for the document A 10.
const QStringList& LineasDetallista();
void AgregaLineasAddenda(Conexion& c, const char* addenda, const QStringList& lineas);
