#pragma once
#include <QString>
#include <initializer_list>

class Conexion;
class Reporte;

// Values a printout states only where the document's stamped XML carries them,
// decided by the same rule the XML writers follow.

// The key of a currency as a report reads it ("KEY - text", or the key alone).
QString ClaveMonedaImpresa(const QString& moneda);

// Empties the exchange-rate fields of the report (`campos`, those it has) when
// the document's currency carries none (LlevaTipoCambio, the writer's rule);
// their captions go with them.
void QuitaTipoCambioSinXml(Reporte& r, const QString& moneda, std::initializer_list<const char*> campos);

// Empties a line band's discount field `campo` (when bound to a discount
// column) when the line's concept is written with no Descuento: its
// DESCUENTOART as the writer writes it is not above zero.
void QuitaDescuentoLineaSinXml(Reporte& r, const QString& campo = QStringLiteral("txtDescuentoArt"));

// Hides the closing band's rows of amounts a 4.0 document's XML does not carry,
// each field with its caption: the discount (Field21, Field25) when the
// document's is not above zero, the total of withheld taxes when no withholding
// row has an amount, and the total of transferred taxes when no transfer is at
// a rate or quota.
void QuitaTotalesSinXml(Reporte& r, Conexion& con, const QString& serie, qint32 folio);

// Empties every field of the report bound to RESIDENCIAFISCAL (its caption goes
// with it) when the document's XML carries no ResidenciaFiscal
// (LlevaResidenciaFiscal, the writers' rule), as the current row tells: its
// COMPLEMENTO, RFC, NOMBRE, RESIDENCIAFISCAL and NUMREGIDTRIB, and on a 3.3
// document (`cfdi40` false) its INGRESOPOR where the row has it. Call at the
// end of the header band, after its catalog texts.
void QuitaResidenciaSinXml(Reporte& r, bool cfdi40);

// A transfer whose receiver is the issuer itself (its Receptor/@Rfc the
// Emisor's, as CP107 asks of every transfer with Carta Porte) prints the
// issuer's address as the receiver's, from the company record as of the
// document; its name, RFC and postal code stay as the stamp holds them. A
// document stored with another address beside the issuer's RFC prints no
// other party's address under the issuer's name.
void DomicilioEmisorComoReceptor(Reporte& r, Conexion& con, const QString& serie, qint32 folio);
