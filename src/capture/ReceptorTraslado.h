#pragma once
#include <QString>
#include <optional>
#include <utility>
#include <vector>

class Conexion;

// The receiver of a transfer with Carta Porte. The SAT asks that it be the issuer
// itself (CP107: Receptor/@Rfc = Emisor/@Rfc): its RFC, its name, its fiscal
// postal code and its address come from the company record, and its fiscal
// regime is the issuer's regime of the document. A client chosen is never taken
// in its place.

// Whether a document of that kind (cmbDocumento), voucher type item
// (txtTipoDeComprobante) and complement entry (txtComplementos) is such a
// transfer.
bool ReceptorEsElEmisor(const QString& documento, const QString& tipoComprobante, const QString& complemento);

// The receiver boxes of such a transfer, each with its text (the box's object
// name first), or the refusal that names what the company record lacks and
// where to give it.
struct ReceptorDelEmisor {
  std::vector<std::pair<QString, QString>> cajas;
  QString falta;  // empty when `cajas` holds the receiver
};
// `regimenEmisor` is the issuer's regime key of the document (txtRegimen).
ReceptorDelEmisor ReceptorDeTraslado(Conexion& con, const QString& regimenEmisor);

// The message a client chosen on such a transfer gets.
QString ClienteNoTomadoEnTraslado();
