#pragma once
#include <QDate>
#include <QMap>
#include <QString>
#include <vector>

#include "platform/numeros/Decimal.h"

// A withheld-tax line of the capture: the invoice it comes from (folio 1 and
// series "R" for a typed line), base, tax item ("001 - ISR"), amount withheld and
// payment-type item ("04 - Pago provisional ISR").
struct LineaCapturaRetencion {
  qint64 folioRef = 1;
  QString serieRef = QStringLiteral("R");
  Decimal base;
  QString impuesto;
  Decimal monto;
  QString tipoPago;
};

// The withholding document that the form holds when it is saved: the text of
// each control by its object name (combos as they show, "key - description"),
// the amount boxes, the check and option buttons, the period pickers, the chosen
// client and the line buffer. The save may change texts (it empties the fields of
// an unticked beneficiary block); the form shows them back.
struct CapturaRetencion {
  QMap<QString, QString> textos;
  QMap<QString, Decimal> valores;
  QMap<QString, bool> marcas;
  QDate inicial, final, anio;  // DTPInicial, DTPFinal, DTPAnio
  qint64 iIdCliente = 0;       // CLIENTES.ID, as wide as the column
  std::vector<LineaCapturaRetencion> partidas;
  int iOpcionRetencion = 1;    // 1 generate, 2 preview

  QString Texto(const QString& control) const { return textos.value(control); }
  Decimal Valor(const QString& control) const { return valores.value(control); }
  bool Marca(const QString& control) const { return marcas.value(control); }
  bool Vacio(const QString& control) const { return Texto(control).trimmed().isEmpty(); }
};
