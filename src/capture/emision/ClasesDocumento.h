#pragma once
#include <QString>

// The document kinds of the invoice form and the tables each one is stored in.
struct ClaseDocumento {
  const char* texto;        // as cmbDocumento shows it
  const char* encabezado;   // header table
  const char* detalle;      // line table
  const char* etiqueta;     // name in the series message
  const char* tipoSerie;    // CLAFIEL.TIPO_DOCUMENTO of its series
};

inline const QString kDocFactura = QStringLiteral("Factura");
inline const QString kDocFacturaGlobal = QStringLiteral("Factura Global");
inline const QString kDocNotaCredito = QStringLiteral("Nota de Crédito");
inline const QString kDocTraslado = QStringLiteral("Traslado");

// The kind of a cmbDocumento text (exact); nullptr when none.
const ClaseDocumento* BuscaClaseDocumento(const QString& texto);
// The kind whose header table is `encabezado` (any case); nullptr when none.
const ClaseDocumento* ClasePorEncabezado(const QString& encabezado);
const ClaseDocumento* ClasePorDetalle(const QString& detalle);

// TraeTablas: the pair of the kind; "Traslado" and unknown texts leave both as
// they were (the save sets the transfer pair).
void TraeTablas(const QString& documento, QString& encabezado, QString& detalle);

// The complement kind stored in the header's COMPLEMENTO for a txtComplementos
// text: the known complements, otherwise the addenda title.
QString TipoComplemento(const QString& complementos, const QString& tituloAddenda);
