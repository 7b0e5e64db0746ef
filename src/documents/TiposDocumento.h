#pragma once
#include <QString>
#include <vector>

// The document kinds the documents browser lists, in the order of its kind box.
struct TipoDocumento {
  QString texto;        // entry of cmbDocumento
  QString tabla;        // header table (sTablaDocumento)
  QString detalle;      // lines table
  QString titulo;       // lblTitulo when the kind is chosen
  bool estatusSat;      // "Estatus SAT" enabled
  QString tipoSerie;    // CLAFIEL.TIPO_DOCUMENTO of its series
  QString columnaNombre;  // receiver name column
  QString columnaRfc;     // receiver RFC column
  bool retencion() const { return tabla == QLatin1String("RETENCIONES"); }
};

const std::vector<TipoDocumento>& TiposDocumento();
// The kind of a cmbDocumento entry, or of a header table (any case); nullptr when none.
const TipoDocumento* TipoPorTexto(const QString& texto);
const TipoDocumento* TipoPorTabla(const QString& tabla);
