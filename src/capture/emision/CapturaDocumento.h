#pragma once
#include <QMap>
#include <QString>
#include <vector>

#include "capture/partidas/Partidas.h"
#include "platform/numeros/Decimal.h"

// A related CFDI of the related-documents grid.
struct CfdiRelacionadoDocumento {
  QString tipoRelacion;  // as the grid shows it: key, " - ", description
  QString uuid;
};

// A row of the free addenda grid.
struct FilaAddenda {
  QString nombre;
  QString valor;
};

// The document that the invoice form holds when it is issued or previewed: the
// text of each control by its object name (combos as "key - description"), the
// numeric boxes, the check boxes (the option texts of the pagaré, guarantee,
// service, promotion and coupon go in `textos` as sTextoPagare, sTextoGarantia,
// sTextoServicio, sTextoPromocion and sTextoCupon, empty while not ticked), the grids and the temporary folios of the
// user's scratch rows. The checks may change texts (presets, cleaning) and the
// save may zero amounts; the form shows them back.
struct CapturaDocumento {
  QMap<QString, QString> textos;
  QMap<QString, Decimal> valores;
  QMap<QString, bool> marcas;

  std::vector<LineaPartida> partidas;  // the line buffer, rows in grid order
  int partidasImpuesto = 0;  // rows of the tax grid
  std::vector<CfdiRelacionadoDocumento> relacionados;
  std::vector<FilaAddenda> addenda;
  int anioGlobal = 0;        // year of a global invoice (dtpAño)

  qint32 folioTempImpuestos = 0;
  qint32 folioTempAduanas = 0;
  qint32 folioTempAddLiverpool = 0;
  qint32 folioTempINE = 0;
  qint32 folioTempNotarios = 0;  // lFolioTempNotarios of the capture
  qint32 folioTempCP = 0;
  qint32 folioTempDRPago = 0;
  qint32 folioTempCaptura = 0;  // the capture key of the complement scratch rows

  QString Texto(const QString& control) const { return textos.value(control); }
  Decimal Valor(const QString& control) const { return valores.value(control); }
  bool Marca(const QString& control) const { return marcas.value(control); }
};
