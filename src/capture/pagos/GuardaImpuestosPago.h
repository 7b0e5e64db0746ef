#pragma once
#include <QString>

class Conexion;

// The payment-level tax summary of one payment of a saved receipt: the taxes of
// its related documents (Impuestos_pagos_dr, selected by the payment's key) of one
// kind, grouped by tax, factor and rate in that order, each amount divided by its
// document's equivalence (PAGOS_DETDR; 1 when none or zero), summed and rounded to
// six decimals half to even. Transfers go to Impuestos_trasladosp, withholdings to
// Impuestos_retencionesp, filed under the payment's position (Partida_rp) and
// numbered from 1. Runs in one transaction; throws ErrorBD on failure.
void GuardaImpuestosPago(Conexion& con, const QString& serie, int folio, int controlRP, int partidaRP, bool retencion);
