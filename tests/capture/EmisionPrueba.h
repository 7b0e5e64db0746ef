/*
 * Test fixture that prepares a database for issuing documents and hands tests a capture they can
 * adjust before issuing it. The constructor inserts the rows that captures refer to and sets a
 * stamping hook that refuses. Captura only builds a value in memory, while TemporalesDe writes the
 * matching tax and customs rows, so a test that needs those rows calls both. The two agree through
 * temporary folio 7 and control 1. Cuenta then tells how many rows of a series a table holds.
 */
#pragma once
#include <gtest/gtest.h>

#include "capture/emision/CapturaDocumento.h"
#include "capture/emision/GanchosEmision.h"
#include "cfdi/AyudaCfdi.h"
#include "platform/db/Conexion.h"

// A database with the whole schema, the SAT test certificate, the issuer and its
// branch "1", the series "A" (invoices), "NC" (credit notes) and "TR" (transfers)
// of that branch, and the catalog rows the captures use.
class EntornoEmision : public ::testing::Test {
protected:
  // Seeding happens here and not in SetUp, so a derived fixture that overrides SetUp finds these
  // rows already in place.
  EntornoEmision() {
    Fila(e.con(), "VARSIS", {{"RFC", "EKU9003173C9"}, {"Denominacion", "ESCUELA KEMPER URGATE"}});
    // CP and REGIMEN match txtLugarExpedicion (86000) and txtRegimen (601) in Captura; change both
    // places together.
    Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "1"}, {"CP", "86000"}, {"REGIMEN", "601"}});
    e.AgregaSerie("A", "Facturas", "30001000000500003416");
    e.AgregaSerie("NC", "NotasCred", "30001000000500003416");
    e.AgregaSerie("TR", "Traslados", "30001000000500003416");
    const std::vector<std::pair<const char*, Columnas>> catalogo = {
        {"CAT_PAIS", {{"C_PAIS", "MEX"}, {"DESCRIPCION", "México"}}},
        {"CAT_PAIS", {{"C_PAIS", "USA"}, {"DESCRIPCION", "Estados Unidos"}}},
        {"CAT_TIPORELACION", {{"C_TIPORELACION", "04"}, {"DESCRIPCION", "Sustitución de los CFDI previos"}}},
        {"CAT_PERIODICIDAD", {{"C_PERIODICIDAD", "04"}, {"DESCRIPCION", "Mensual"}}},
        {"CAT_MESES", {{"C_MESES", "01"}, {"DESCRIPCION", "Enero"}}},
    };
    for (const auto& [tabla, fila] : catalogo) Fila(e.con(), tabla, fila);
    // These four are updates, not inserts: the catalog rows must already exist, since an UPDATE
    // that matches nothing leaves the table as it was. The text 'IVA' is also the IMPUESTO value
    // that TemporalesDe writes.
    e.con().Ejecuta("UPDATE CAT_IMPUESTO SET DESCRIPCION = 'IVA' WHERE C_IMPUESTO = '002'");
    e.con().Ejecuta("UPDATE CAT_FORMAPAGO SET DESCRIPCION = 'Efectivo' WHERE C_FORMAPAGO = '01'");
    e.con().Ejecuta("UPDATE CAT_METODOPAGO SET DESCRIPCION = 'Pago en una sola exhibición' WHERE C_METODOPAGO = 'PUE'");
    e.con().Ejecuta("UPDATE CAT_REGIMENFISCAL SET DESCRIPCION = 'Sin obligaciones fiscales' WHERE C_REGIMENFISCAL = '616'");
    // Stamping does nothing and answers false until a test assigns its own function to this hook.
    ganchos.timbra = [](Sesion&, const QString&, const QString&, int) { return false; };
  }

  // A complete invoice of series "A" with one line and its VAT in the user's
  // scratch rows (temporary folio 7).
  CapturaDocumento Captura(const QString& documento = QStringLiteral("Factura")) {
    CapturaDocumento c;
    const std::pair<const char*, const char*> textos[] = {
        {"cmbSucursal", "1"}, {"txtSerie", "A"}, {"txtIngresoPor", "VENTA"},
        {"txtNombreCliente", "MUNICIPIO DE CUAUTITLAN IZCALLI"}, {"txtRFC", "MCI7306249Y1"},
        {"txtRegimenFiscalReceptor", "603 - Personas Morales con Fines no Lucrativos"},
        {"txtTipoDeComprobante", "I - Ingreso"}, {"txtFormaPago", "01 - Efectivo"},
        {"txtMetodoPago", "PUE - Pago en una sola exhibición"}, {"txtUsoCFDI", "G03 - Gastos en general."},
        {"txtExportacion", "01 - No aplica"}, {"txtMoneda", "MXN - Peso Mexicano"}, {"txtLugarExpedicion", "86000"},
        {"txtRegimen", "601"}, {"txtCodigoPostal", "54700"}, {"txtDireccion", "av. juárez  12"},
        {"txtColonia", "centro"}, {"txtCiudad", "Cuautitlán"}, {"txtEstado", "México"}, {"txtPais", "MEX - México"},
        {"txtDescuento", "Descuento:"}, {"txtDescripRet1", "Retención IVA:"},
        {"txtDescripRet2", "Otras Retenciones:"}, {"txtImporteLetra", "(CIENTO DIECISEIS PESOS 00/100 M.N.)"},
        {"txtObservaciones", "entrega en almacén"}, {"txtPlazo", "30"}, {"sTextoPagare", "2%/30"},
    };
    c.textos[QStringLiteral("cmbDocumento")] = documento;
    for (const auto& [control, texto] : textos) c.textos[QString::fromLatin1(control)] = QString::fromUtf8(texto);
    const std::pair<const char*, const char*> valores[] = {
        {"tdbTipoCambio", "1"}, {"tdbSubtotal", "100"}, {"tdbDescuento", "0"}, {"tdbImpuesto", "16"},
        {"TDBTotalImpuestosTraslados", "16"}, {"TDBTotalImpuestosRetenidos", "0"}, {"tdbTotal", "116"},
        {"tdbPorcentajeIva", "16"}, {"tdbRetencionIVA", "1.5"}, {"tdbOtrasRetenciones", "0.25"},
    };
    // Amounts are parsed from decimal text, so 0.25 or 1.5 never passes through a double.
    for (const auto& [control, valor] : valores)
      c.valores[QString::fromLatin1(control)] = Decimal::De(QString::fromLatin1(valor));
    // The line has to add up with the totals above: 2 x 50 = 100 is the subtotal, 16% of it is 16,
    // and 100 + 16 = 116 is the total, also spelled out in txtImporteLetra.
    LineaPartida l;
    l.articulo = "GAMEPAD007";
    l.descripcion = QStringLiteral("control de juego  ñandú");
    l.cantidad = Decimal::De("2");
    l.unidad = "PIEZA";
    l.precio = Decimal::De("50");
    l.impuesto = Decimal::De("16");
    l.importe = Decimal::De("100");
    l.claveProdServ = "52161557";
    l.claveUnidad = "H87";
    l.control = 1;
    // A transfer carries no taxes: its goods are not objects of tax (ObjetoImp 01).
    l.objetoImp = documento == QLatin1String("Traslado") ? "01" : "02";
    c.partidas = {l};
    c.partidasImpuesto = 1;
    // Both folios must equal FOLIO_TEMP in TemporalesDe, or the capture points at rows that are
    // not there.
    c.folioTempImpuestos = 7;
    c.folioTempAduanas = 7;
    return c;
  }

  // The VAT of line 1 in `quien`'s scratch rows.
  void TemporalesDe(const QString& quien) {
    // BASE 100 x TASAOCUOTA 0.16 = IMPORTE 16, the same tax the capture's line and totals carry.
    // CONTROL 1 is that line's control.
    Fila(e.con(), "TEMP_IMPUESTOS", {{"CONTROL", 1}, {"PARTIDA", 1}, {"ARTICULO", "GAMEPAD007"},
                                     {"RETENCIONOTRASLADO", "Traslado"}, {"BASE", D("100")}, {"IMPUESTO", "IVA"},
                                     {"DESCRIPCIONIMPUESTO", ""}, {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D("0.16")},
                                     {"IMPORTE", D("16")}, {"FOLIO_TEMP", 7}, {"QUIEN", quien}});
    // The joined customs number repeats PATENTE and NOPEDIMENTO as its last two groups, so edit
    // the three together.
    Fila(e.con(), "TEMP_DATOSADUANALES", {{"ARTICULO", "GAMEPAD007"}, {"NOPEDIMENTO", "5003421"},
                                          {"ADUANA", "AGUASCALIENTES"}, {"PATENTE", "3429"}, {"CONTROL", 1},
                                          {"PARTIDA", 1}, {"NOPEDIMENTOCONCATENADO", "23  01  3429  5003421"},
                                          {"FOLIO_TEMP", 7}, {"QUIEN", quien}});
  }

  // The table name is spliced into the SQL because a placeholder cannot stand for an identifier;
  // the series is bound. The table needs a SERIE column, and no match gives 0.
  qint64 Cuenta(const QString& tabla, const QString& serie = QStringLiteral("A")) {
    return e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SERIE = ?").arg(tabla), {serie}).toLongLong();
  }

  // Members are built before the constructor body runs, which lets the body insert through this
  // one.
  EntornoCfdi e;
  GanchosEmision ganchos;
};
