#pragma once
#include <QDateTime>
#include <utility>
#include <QString>
#include <optional>
#include <vector>

#include "platform/numeros/Decimal.h"

class Conexion;

// One withholding document as its rows give it, read once for its original
// string and its XML so that both carry the same values: texts trimmed with
// their inner runs of blanks made one (as the SAT transform reads them), the
// issuer's name and the lines' tax and payment type cleaned (LimpiaTexto), the
// lines in PARTIDA order.
struct LineaRetencion {
  std::optional<Decimal> base;  // none when BASERET is NULL
  QString impuesto;
  Decimal monto;
  QString tipoPago;
};

struct DividendosRetencion {
  QString cveTipDivOUtil, tipoSocDistrDiv;
  Decimal retDivNac, retDivExt, retSDivExt, isrAcredNac, divAcumNac, divAcumExt, proporcionRem;
};

struct InteresesRetencion {
  QString sistFinanciero, retiroAORESRetInt, operFinancDerivad;
  Decimal nominal, real, perdida;
};

struct PagosExtranjeroRetencion {
  QString esBenefEfectDelCobro, pais, conceptoNoBeneficiario, descripcionNoBeneficiario;
  QString rfcBeneficiario, curpBeneficiario, nombreBeneficiario, conceptoBeneficiario, descripcionBeneficiario;
};

struct DocumentoRetencion {
  QString serie;
  int folio = 0;
  QDateTime fecha;
  QString lugarExpedicion, cveRetenc, descRetenc, regimenFiscalE;
  QString nacionalidad, rfcReceptor, nombreReceptor, curpReceptor, domicilioFiscalR, numRegIdTrib;
  QDateTime mesIni, mesFin, ejercicio;
  Decimal totalOperacion, totalGravado, totalExento, totalRetenido, utilidadBimestral, isrCorrespondiente;
  std::optional<std::pair<QString, QString>> relacionado;  // TipoRelacion, UUID
  std::vector<LineaRetencion> lineas;
  std::optional<DividendosRetencion> dividendos;
  std::optional<InteresesRetencion> intereses;
  std::optional<PagosExtranjeroRetencion> pagosExtranjero;
  QString rfcEmisor, nombreEmisor, curpEmisor;  // VARSIS
  QString noCertificado;                        // CLAFIEL.CERTIFICADO of the series, as stored
};

// Reads the document; nullopt and `*error` when its header, its series' CLAFIEL
// row or the company row is missing. Throws ErrorBD on a database failure.
std::optional<DocumentoRetencion> LeeDocumentoRetencion(Conexion& con, const QString& serie, int folio,
                                                        QString* error);

// Renderings of the document's numbers: an amount with two to four decimals
// (1500 -> 1500.00, 0.125 -> 0.125), a proportion with six to eight, a month
// with two digits.
QString ImporteRetencion(const Decimal& valor);
// The totals and lines of a 2.0 document are amounts in pesos of two decimals
// (the schema's t_ImporteMXN), rounded half away from zero.
QString ImporteMXNRetencion(const Decimal& valor);
QString ProporcionRetencion(const Decimal& valor);
QString MesRetencion(const QDateTime& fecha);
QString AnioRetencion(const QDateTime& fecha);
// The issue date as the standard writes it: "yyyy-MM-ddThh:mm:ss".
QString FechaRetencion(const QDateTime& fecha);
