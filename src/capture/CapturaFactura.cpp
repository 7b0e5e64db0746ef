#include "capture/CapturaFactura.h"

namespace {

// Document kinds of both capture forms. "Traslado" has no table pair here: the
// save chooses the transfer tables with its folio.
constexpr TipoDocumentoCaptura kTiposDocumento[] = {
    {"Factura", "Facturas", "VENTA", "FACTURAS", "DETFAC"},
    {"Factura Global", "Facturas", "VENTA GLOBAL", "FACTURAS", "DETFAC"},
    {"Nota de Crédito", "NotasCred", "DEVOLUCION", "NOTASCRED", "DETNCRED"},
    {"Nota de Cargo", "", "", "NOTASCARGO", "DETNCARGO"},
    {"Nota de Descuento", "", "", "NOTASDESC", "DETNDESC"},
    {"Traslado", "Traslados", "TRASLADO", "", ""},
    {"Recibo de Pago", "Pagos", "PAGO", "PAGOS", "DETPAGOS"},
};

}  // namespace

const TipoDocumentoCaptura* BuscaTipoDocumento(const QString& documento) {
  for (const auto& t : kTiposDocumento)
    if (documento == QString::fromUtf8(t.documento)) return &t;
  return nullptr;
}

QString CapturaFactura::Clave(const QString& item) {
  const int guion = item.indexOf(QLatin1Char('-'));
  return (guion < 0 ? item : item.left(guion)).trimmed();
}
