#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "platform/numeros/Decimal.h"

// The values of a payment receipt in capture, typed. The grids show them through
// their display masks; what is stored is the value the cell shows.

// One payment of the receipt (a row of the payment list).
struct PagoCapturado {
  QDate fecha;
  Decimal monto;
  QString formaPago;  // "03 - Transferencia electrónica de fondos"
  QString moneda;     // "MXN - Peso Mexicano"
  Decimal tipoCambio;
  QString numOperacion, rfcEmisorCtaOrd, nomBancoOrdExt, ctaOrdenante, rfcEmisorCtaBen, ctaBeneficiario;
  QString tipoCadPago, certPago, cadPago, selloPago;
  int controlRP = 0;  // the payment's key: never reused within a receipt
};

// One related document of a payment (a row of TEMP_PAGOS_DETDR).
struct DocumentoPago {
  QString idDocumento;  // folio fiscal
  QString serieF;
  qint64 folioF = 0;
  int numParcialidad = 0;
  Decimal impSaldoAnt, impPagado, impSaldoInsoluto;
  QString monedaDR;
  Decimal tipoCambioDR;
  QString metodoPagoDR;
  int estaEnElSistema = 0;  // 1: a document of this system
  Decimal equivalenciaDR = Decimal(1);
  QString objetoImpDR;
  int partida = 0;  // PARTIDA within the payment; its taxes' PARTIDA_DR
};

// One tax of a related document (a row of TEMP_IMPUESTOS_PAGOS_DR or of the
// editor's tax grid).
struct ImpuestoDR {
  QString tipo;      // "Traslado" or "Retencion"
  Decimal base;
  QString impuesto;  // SAT key ("002") or name ("IVA")
  QString tipoFactor;
  Decimal tasa;
  Decimal importe;
  int partida = 0;                // the grid's "Partida": the counter when the row was filled
  std::optional<Decimal> baseF;   // base of the same tax in the whole invoice
  std::optional<Decimal> totalF;  // total of the invoice
};

// The eleven totals of the receipt.
struct TotalesPago {
  Decimal retencionesIVA, retencionesISR, retencionesIEPS;
  Decimal trasBaseIVA16, trasImpIVA16, trasBaseIVA8, trasImpIVA8, trasBaseIVA0, trasImpIVA0, trasBaseIVAEx;
  Decimal montoTotalPagos;
};

// Display masks shared by the grids and the scratch rows.
inline const QString kMascaraImporteDR = QStringLiteral("$###,###,###,##0.00");
inline const QString kMascaraTipoCambioDR = QStringLiteral("###,###,###,##0.00####");
inline const QString kMascaraImpuestoDR = QStringLiteral("$###,###,##0.000000");
inline const QString kMascaraTasaDR = QStringLiteral("###,###,##0.000000");
