#pragma once
#include <QDate>
#include <QString>
#include <vector>

#include "platform/numeros/Decimal.h"

// What a capture form holds of the document in progress, read from its controls
// in one piece. Field names follow the controls they come from. The lines, taxes
// and totals live in the form's grids and in the users' scratch rows; the issue
// steps read those themselves.

// The document kinds of the capture forms and what each one sets.
struct TipoDocumentoCaptura {
  const char* documento;       // text of cmbDocumento
  const char* tipoSerie;       // TIPO_DOCUMENTO of the series register
  const char* ingresoPor;      // header INGRESOPOR
  const char* encabezado;      // header table ("" when the save chooses it)
  const char* detalle;         // detail table
};
// "Factura", "Factura Global", "Nota de Crédito", "Traslado", "Recibo de Pago"
// (and the two notes only the payment form lists); nullptr for any other text.
const TipoDocumentoCaptura* BuscaTipoDocumento(const QString& documento);

inline const QString kRFCGenericoNacional = QStringLiteral("XAXX010101000");
inline const QString kRFCGenericoExtranjero = QStringLiteral("XEXX010101000");

// The receptor boxes.
struct ReceptorCaptura {
  QString txtRFC;
  QString txtNombreCliente;
  QString txtCodigoPostal;
  QString txtDireccion;
  QString txtColonia;
  QString txtCiudad;
  QString txtEstado;
  QString txtDelegacion;
  QString txtPais;
  QString txtPlazo;                  // invoice form only; credit term in days
  QString txtCorreoElectronico;
  QString txtNumCtaPag;
  QString txtRegimenFiscalReceptor;  // catalog item ("616 - Sin obligaciones fiscales")
  QString txtResidenciaFiscal;
  QString txtNumIdentificadorReceptor;
};

// One related CFDI: the relation-type item as the grid shows it and the UUID.
struct CfdiRelacionado {
  QString tipoRelacion;  // column 0; its first two characters are the key
  QString uuid;          // column 1
  QString ClaveTipoRelacion() const { return tipoRelacion.left(2); }
};

// One generic addenda row.
struct CampoAddenda {
  QString etiqueta;   // column 0
  QString contenido;  // column 1
};

// The five document legends (active texts; empty when the option is off).
struct LeyendasDocumento {
  QString sTextoPagare, sTextoGarantia, sTextoServicio, sTextoPromocion, sTextoCupon;
};

struct CapturaFactura {
  // Kind, branch and series.
  QString cmbDocumento;
  QString cmbSucursal;
  QString txtSerie;            // text of the series box
  QString sSerieDocumento;     // series taken by the last check (trimmed)
  QString sTipoDocumentoSerie; // "Facturas", "NotasCred", "Traslados", "Pagos"
  QString tablaEncabezado;     // table pair of the kind (kept from the last kind
  QString tablaDetalle;        // for "Traslado", which the save chooses)

  // Header fields.
  QString txtTipoDeComprobante;  // catalog item ("I - Ingreso")
  QString txtIngresoPor;
  QString txtRegimen;            // issuer's regime key
  QString txtLugarExpedicion;    // branch postal code
  QString txtMetodoPago;
  QString txtFormaPago;
  QString txtUsoCFDI;
  QString txtExportacion;
  QString txtMoneda;             // invoice form
  Decimal tdbTipoCambio;         // invoice form
  Decimal tdbPorcentajeIva;      // the chosen branch's IVA rate
  QString txtObservaciones;
  QString txtSerieAnterior;      // reference series and folio
  QString txtFolioAnterior;
  bool chckDetallado = false;    // tax detail in the PDF
  LeyendasDocumento leyendas;

  // Global-invoice data (enabled for "Factura Global" only).
  QString txtPeriodicidad;
  QString txtMeses;
  int dtpAnio = 0;  // year of the date picker dtpAño

  ReceptorCaptura receptor;

  // Related CFDIs: rows 1 to PartidaRelacionados of the grid.
  bool chkTipoRelacion = false;
  QString txtTipoRelacion;
  std::vector<CfdiRelacionado> relacionados;

  // Addenda and complement sections (invoice form).
  bool chkAddenda = false;
  QString txtTitulo;
  std::vector<CampoAddenda> addenda;  // rows 1 to PartidaAddenda
  bool chkAddendaPdf = false;
  bool chkComplemento = false;
  QString txtComplementos;

  // Key before the first "-" of an item text, trimmed ("I - Ingreso" -> "I").
  static QString Clave(const QString& item);
};
