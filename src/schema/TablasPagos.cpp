// Payment receipts: header, concept lines, payments, paid documents, their taxes
// and totals, with the scratch tables of the capture.
#include "schema/Tablas.h"

namespace {

// SERIE, FOLIO and CONTROL_RP appear in PAGOS_DETDR as well, so a change to their types here has
// to be weighed against that table. The definition names no key and builds each column with Col,
// so it asks for neither unique rows nor required values; code that writes the rows has to see to
// both.
DefTabla RecepcionPagos() {
  // Amounts keep two decimals but TIPOCAMBIOP keeps six. A rate of 17.123456 is stored whole and
  // turns a payment of 1000.00 into 17123.46; cut to two decimals it would be 17.12 and give
  // 17120.00.
  return DefTabla{QStringLiteral("RECEPCION_PAGOS"),
                  {Col("SERIE", "varchar(50)"), Col("FOLIO", "int"), Col("VERSION", "varchar(5)"), Col("FECHAPAGO", "datetime"),
                   Col("FORMADEPAGOP", "varchar(200)"), Col("MONEDAP", "varchar(100)"), Col("TIPOCAMBIOP", "decimal(18,6)"),
                   Col("MONTO", "decimal(18,2)"), Col("NUMOPERACION", "varchar(50)"), Col("RFCEMISORCTAORD", "varchar(13)"),
                   Col("NOMBANEXTORD", "varchar(500)"), Col("CTAORDENANTE", "varchar(500)"), Col("RFCEMISORCTABEN", "varchar(15)"),
                   Col("CTABENEFICIARIO", "varchar(500)"), Col("TIPOCADPAGO", "varchar(50)"), Col("CERTPAGO", "text"),
                   Col("CADPAGO", "varchar(8000)"), Col("SELLOPAGO", "varchar(8000)"),
                   Col("TOTALIMPUESTOSTRASLADADOS", "decimal(18,2)"), Col("TOTALIMPUESTOSRETENIDOS", "decimal(18,2)"),
                   Col("PARTIDA", "int"), Col("CONTROL_RP", "int")}};
}

// The paid documents; the receipt's series is as wide as a series of CLAFIEL.
DefTabla PagosDetDr() {
  // SERIE and FOLIO belong to the receipt, SERIEF and FOLIOF to the document being paid. The
  // previous balance, the amount paid and the balance left are three plain columns that nothing
  // here ties together: for 300.00 paid on 1000.00 the writer has to store the 700.00 itself.
  return DefTabla{QStringLiteral("PAGOS_DETDR"),
                  {Col("SERIE", "varchar(10)"), Col("FOLIO", "int"), Col("PARTIDA", "int"), Col("IDDOCUMENTO", "varchar(50)"),
                   Col("SERIEF", "varchar(10)"), Col("FOLIOF", "int"), Col("MONEDADR", "varchar(200)"),
                   Col("TIPOCAMBIODR", "decimal(18,6)"), Col("METODOPAGODR", "varchar(200)"), Col("NUMPARCIALIDAD", "int"),
                   Col("IMPSALDOANT", "decimal(18,2)"), Col("IMPPAGADO", "decimal(18,2)"), Col("IMPSALDOINSOLUTO", "decimal(18,2)"),
                   Col("CONTROL_RP", "int"), Col("EQUIVALENCIA_DR", "decimal(18,6)"), Col("OBJETO_IMP_DR", "varchar(10)")}};
}

// Scratch counterpart of PAGOS_DETDR: it drops the receipt's SERIE and FOLIO and adds
// ESTA_EN_EL_SISTEMA, FOLIO_TEMP and QUIEN. The common columns are written out in both functions,
// so a new column or a wider type has to be changed in both, or a captured value may not fit the
// permanent table.
DefTabla TempPagosDetDr() {
  // The added columns stand in the middle of the list, so positions do not line up with
  // PAGOS_DETDR. A copy between the two tables has to name its columns.
  return DefTabla{QStringLiteral("TEMP_PAGOS_DETDR"),
                  {Col("PARTIDA", "int"), Col("IDDOCUMENTO", "varchar(50)"), Col("SERIEF", "varchar(10)"), Col("FOLIOF", "int"),
                   Col("MONEDADR", "varchar(200)"), Col("TIPOCAMBIODR", "decimal(18,6)"), Col("METODOPAGODR", "varchar(200)"),
                   Col("NUMPARCIALIDAD", "int"), Col("IMPSALDOANT", "decimal(18,2)"), Col("IMPPAGADO", "decimal(18,2)"),
                   Col("IMPSALDOINSOLUTO", "decimal(18,2)"), Col("ESTA_EN_EL_SISTEMA", "int"), Col("CONTROL_RP", "int"),
                   Col("FOLIO_TEMP", "int"), Col("QUIEN", "varchar(20)"), Col("EQUIVALENCIA_DR", "decimal(18,6)"),
                   Col("OBJETO_IMP_DR", "varchar(10)")}};
}

// The receipt header holds every column that the receipt save writes (the
// invoice header's list); the not-null columns it leaves out have defaults.
DefTabla Pagos() {
  // The last list names serie and folio, both declared not null, which together identify a
  // receipt. A not-null column added here needs either a default, as tipoimpuesto and almacen
  // have, or a value in each insert; otherwise saving a receipt fails. The two decimal(12,2) tax
  // totals hold at most 9,999,999,999.99, less than the decimal(18,2) columns of the same names in
  // RECEPCION_PAGOS.
  return DefTabla{
      QStringLiteral("PAGOS"),
      {ColNoNula("cancelada", "bit"), ColNoNula("sucursal", "int"), ColNoNula("serie", "varchar(10)"), ColNoNula("folio", "int"),
       ColNoNula("tipoimpuesto", "char(1)", "''"), Col("moneda", "varchar(200)"), ColNoNula("almacen", "varchar(3)", "''"),
       Col("tipocambio", "money"), Col("fecha", "datetime"), ColNoNula("subtotal", "money"), ColNoNula("totalimpuesto", "money"),
       ColNoNula("cliente", "varchar(30)"), ColNoNula("nombre", "varchar(200)"), Col("direccion", "varchar(200)"),
       ColNoNula("colonia", "varchar(200)"), ColNoNula("ciudad", "varchar(200)"), ColNoNula("estado", "varchar(100)"),
       ColNoNula("cp", "varchar(6)"), ColNoNula("rfc", "varchar(15)"), Col("plazo", "smallint"), Col("vendedor", "int"),
       Col("quien", "varchar(20)"), Col("que", "varchar(1)"), Col("cuando", "datetime"), Col("donde", "varchar(20)"),
       Col("atiende", "varchar(200)"), Col("descuento", "float"), Col("ticket", "int"), Col("folioanterior", "int"),
       Col("correo", "varchar(500)"), Col("fechaticket", "datetime"), Col("almcot", "varchar(3)"), Col("folcot", "int"),
       Col("almpre", "varchar(3)"), Col("folpre", "int"), Col("almped", "varchar(3)"), Col("lada", "smallint"),
       Col("tel1", "varchar(15)"), Col("tel2", "varchar(15)"), Col("fax", "varchar(15)"), Col("nombreemb", "varchar(70)"),
       Col("direccionemb", "varchar(50)"), Col("coloniaemb", "varchar(30)"), Col("ciudademb", "varchar(30)"),
       Col("estadoemb", "varchar(3)"), Col("cpemb", "int"), Col("ladaemb", "smallint"), Col("tel1emb", "varchar(15)"),
       Col("tel2emb", "varchar(15)"), Col("faxemb", "varchar(15)"), Col("observaciones", "text"), Col("consignacion", "bit"),
       Col("genfactura", "varchar(2)"), Col("almtic", "varchar(2)"), Col("foltic", "int"), Col("surtido", "tinyint"),
       Col("poliza", "varchar(15)"), ColNoNula("regimen", "varchar(100)"), ColNoNula("numctapag", "varchar(100)"),
       ColNoNula("metodopago", "varchar(100)"), ColNoNula("lugarexpedicion", "varchar(100)"), Col("calle", "varchar(200)"),
       Col("numext", "varchar(100)"), Col("numint", "varchar(100)"), Col("delegacion", "varchar(200)"),
       Col("letra", "varchar(500)"), Col("pais", "varchar(50)"), Col("RetIva", "money"), Col("FormaPago", "varchar(200)"),
       Col("TipoDeComprobante", "varchar(50)"), Col("Confirmacion", "varchar(100)"), Col("Comp_Relacionados", "int"),
       Col("ResidenciaFiscal", "varchar(100)"), Col("NumRegIdTrib", "varchar(50)"), Col("UsoCFDI", "varchar(500)"),
       Col("TotalImpuestosTrasladados", "decimal(12,2)"), Col("TotalImpuestosRetenidos", "decimal(12,2)"),
       Col("Addenda", "varchar(20)"), Col("Complemento", "varchar(20)"),
       // Written by the receipt save with the invoice header's column list.
       Col("ieps", "money"), Col("porcentajeieps", "money"), Col("descripdescuento", "varchar(50)"), Col("total", "money"),
       Col("nomvendedor", "varchar(200)"), Col("serieanterior", "varchar(10)"), Col("ingresopor", "varchar(200)"),
       Col("porcentajeiva", "int"), Col("impuestopartida", "int"), Col("pagare", "varchar(100)"),
       Col("garantia", "varchar(2500)"), Col("servicio", "varchar(2500)"), Col("promocion", "varchar(500)"),
       Col("cupon", "varchar(500)"), Col("Desgloce", "int"), Col("retisr", "money"), Col("retencion1", "money"),
       Col("retencion2", "money"), Col("descripret1", "varchar(50)"), Col("descripret2", "varchar(50)"),
       Col("VersionCFDI", "varchar(20)"), Col("RegimenFiscalReceptor", "varchar(20)"), Col("Exportacion", "varchar(20)")},
      {QStringLiteral("serie"), QStringLiteral("folio")}};
}

// Concept lines refer to their receipt through serie and folio, typed as in PAGOS so that the two
// compare without conversion. No key is named, so the definition itself does not stop two lines
// with the same partida.
DefTabla DetPagos() {
  // The numeric types set different limits: partida is a smallint and ends at 32767, impuesto1 and
  // impuesto2 reach 99.9999 with four decimals, and impuesto keeps nine decimals. A value moved
  // from impuesto to one of the other two is rounded.
  return DefTabla{QStringLiteral("DETPAGOS"),
                  {ColNoNula("almacen", "varchar(3)", "''"), ColNoNula("tipo", "char(1)", "''"), ColNoNula("serie", "varchar(10)"),
                   ColNoNula("folio", "int"), Col("partida", "smallint"), ColNoNula("descripart", "varchar(1500)", "''"),
                   ColNoNula("articulo", "varchar(25)"), ColNoNula("cantidad", "float"), ColNoNula("precio", "money"),
                   Col("costo", "money"), Col("impuesto1", "decimal(6,4)"), Col("impuesto2", "decimal(6,4)"),
                   Col("tipoprecio", "char(1)"), Col("descuento", "money"), Col("que", "char(1)"), Col("quien", "varchar(15)"),
                   Col("cuando", "datetime"), Col("donde", "varchar(20)"), Col("consignacion", "int"),
                   Col("impuesto", "numeric(18,9)"), ColNoNula("unidad", "varchar(15)"), Col("ClaveProdServ", "varchar(200)"),
                   Col("ClaveUnidad", "varchar(200)"), Col("Control", "varchar(200)"), Col("ClavePredial", "varchar(200)"),
                   // Written by the receipt save with the invoice lines' column list.
                   Col("descripcion", "varchar(1500)"), Col("descuentoart", "money"), Col("importe", "money"),
                   Col("ObjetoImp", "varchar(20)")}};
}

// Column list common to the permanent and the scratch tax tables of the paid documents. Each call
// returns a fresh vector, so a caller can add its own columns without touching the other table,
// while a column added here reaches both.
std::vector<DefColumna> ImpuestosDr() {
  // Base, rate and amount all keep six decimals. A rate such as 0.106667 survives as it is, where
  // two decimals would leave 0.11 and change the tax worked out from it.
  return {Col("Tipo_impuesto", "varchar(30)"), Col("Base", "decimal(18,6)"), Col("Impuesto", "varchar(30)"),
          Col("Tipo_factor", "varchar(30)"), Col("Tasa_ocuota", "decimal(18,6)"), Col("Importe", "decimal(18,6)"),
          Col("Control_rp", "int"), Col("Partida_dr", "int"), Col("Partida_impuesto", "int")};
}

// The receipt's Serie and Folio come first and the nine common columns follow, eleven in all.
DefTabla ImpuestosPagosDr() {
  DefTabla t{QStringLiteral("Impuestos_pagos_dr"), {Col("Serie", "varchar(50)"), Col("Folio", "int")}};
  // Appending keeps the order of the common list, so Base ends up as the fourth column here but is
  // the second one in the scratch table. Copies between them have to go by name.
  for (const auto& c : ImpuestosDr()) t.columnas.push_back(c);
  return t;
}

// Rows of a capture have no Serie or Folio columns; FOLIO_Temp and QUIEN take their place, the
// same pair of names that TEMP_PAGOS_DETDR uses.
DefTabla TempImpuestosPagosDr() {
  DefTabla t{QStringLiteral("Temp_Impuestos_pagos_dr"), ImpuestosDr()};
  t.columnas.push_back(Col("FOLIO_Temp", "int"));
  t.columnas.push_back(Col("QUIEN", "varchar(20)"));
  return t;
}

// Builds seventeen columns in three steps: the receipt's series and folio, eleven amounts, and
// four columns on who made the change and when.
DefTabla TotalesPagos() {
  DefTabla t{QStringLiteral("Totales_pagos"), {Col("Serie", "varchar(50)"), Col("Folio", "int")}};
  // The amounts share one type, so only their names are listed. The exempt base has no tax column
  // beside it, unlike the 16, 8 and 0 groups. Totals keep two decimals while the tax rows keep
  // six: a sum of 10.005333 is stored as 10.01.
  for (const char* c : {"Total_retenciones_iva", "Total_retenciones_isr", "Total_retenciones_ieps", "Total_traslado_base_iva16",
                        "Total_traslado_iva16", "Total_traslado_base_iva8", "Total_traslado_iva8", "Total_traslado_base_iva0",
                        "Total_traslado_iva0", "Total_traslado_base_iva_exento", "Monto_total_pagos"})
    t.columnas.push_back(Col(c, "decimal(18,2)"));
  // These four have differing types and so are built one by one, after the amounts.
  for (auto c : {Col("Que", "varchar(1)"), Col("Quien", "varchar(20)"), Col("Cuando", "datetime"), Col("Donde", "varchar(20)")})
    t.columnas.push_back(c);
  return t;
}

}  // namespace

// The functions above are local to this file, so a table reaches the rest of the program only by
// being listed here; one that is defined but not added would be left out without any error.
std::vector<DefTabla> TablasPagos() {
  // The last two tables are defined in place. Both number their rows with Partida_rp and Partida,
  // but only the transferred taxes carry a base, a factor type and a rate; a withheld tax has just
  // its code and amount.
  return {
      RecepcionPagos(),
      PagosDetDr(),
      Pagos(),
      DetPagos(),
      TempPagosDetDr(),
      TotalesPagos(),
      ImpuestosPagosDr(),
      TempImpuestosPagosDr(),
      DefTabla{QStringLiteral("Impuestos_retencionesp"),
               {Col("Serie", "varchar(50)"), Col("Folio", "int"), Col("Partida_rp", "int"), Col("Partida", "int"),
                Col("Impuestop", "varchar(10)"), Col("Importep", "decimal(18,6)")}},
      DefTabla{QStringLiteral("Impuestos_trasladosp"),
               {Col("Serie", "varchar(50)"), Col("Folio", "int"), Col("Partida_rp", "int"), Col("Partida", "int"),
                Col("Basep", "decimal(18,6)"), Col("Tipofactorp", "varchar(20)"), Col("Impuestop", "varchar(50)"),
                Col("Tasaocuotap", "decimal(18,6)"), Col("Importep", "decimal(18,6)")}},
  };
}
