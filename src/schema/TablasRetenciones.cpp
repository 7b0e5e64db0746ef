// Withholding documents and their complements.
#include "schema/Tablas.h"

// Five tables tied together by FOLIO and SERIE, which have the same types in each of them. Only
// RETENCIONES declares the pair unique; the detail table adds PARTIDA because a document can have
// several lines, and the three complement tables state no key, so keeping one row per document
// there is up to the code that writes them.
std::vector<DefTabla> TablasRetenciones() {
  // In RETENCIONES the empty braces hold the place of the list that PAGOS fills with its serie and
  // folio; without them the unique key would land in the wrong member. CLIENTE is an int and
  // SUCURSAL a varchar here, the reverse of PAGOS, so a query across both has to convert.
  // EJERCICIO is a smalldatetime, so it takes a date and not a bare year number. The money columns
  // keep four decimals, as do the two decimal(18,4) columns of DIVIDENDOS: a proportion of 0.12345
  // is rounded there.
  return {
      DefTabla{QStringLiteral("RETENCIONES"),
               {Col("CANCELADA", "int"), Col("SUCURSAL", "varchar(10)"), Col("FOLIO", "int"), Col("SERIE", "varchar(10)"),
                Col("FECHA", "smalldatetime"), Col("CVERETENC", "varchar(20)"), Col("DESCRETENC", "varchar(200)"),
                Col("CLIENTE", "int"), Col("NACIONALIDAD", "varchar(20)"), Col("RFCRECEP", "varchar(15)"),
                Col("NOMBDENRAZSOCR", "varchar(300)"), Col("CURP", "varchar(20)"), Col("NUMREGIDTRIB", "varchar(25)"),
                Col("MESINI", "smalldatetime"), Col("MESFIN", "smalldatetime"), Col("EJERCICIO", "smalldatetime"),
                Col("MONTOTOTOPERACION", "money"), Col("MONTOTOTGRAV", "money"), Col("MONTOTOTEXENT", "money"),
                Col("MONTOTOTRET", "money"), Col("QUE", "char(1)"), Col("QUIEN", "varchar(15)"), Col("CUANDO", "datetime"),
                Col("DONDE", "varchar(20)"), Col("GENFACTURA", "varchar(2)"),
                // Added by the withholding upkeep for documents 2.0.
                Col("VERSION", "varchar(10)"), Col("REGIMENFISCALE", "varchar(100)"),
                Col("DOMICILIOFISCALR", "varchar(30)"), Col("UTILIDADBIMESTRAL", "money"),
                Col("ISRCORRESPONDIENTE", "money"), Col("LUGAREXPRETENC", "varchar(20)")},
               {},
               // One document per series and folio.
               {{QStringLiteral("SERIE"), QStringLiteral("FOLIO")}}},
      DefTabla{QStringLiteral("DETRETENCIONES"),
               {Col("FOLIO", "int"), Col("SERIE", "varchar(10)"), Col("FOLIOREF", "int"), Col("SERIEREF", "varchar(10)"),
                Col("PARTIDA", "int"), Col("BASERET", "money"), Col("IMPUESTO", "varchar(30)"), Col("MONTORET", "money"),
                Col("TIPOPAGRET", "varchar(30)"), Col("QUE", "char(1)"), Col("QUIEN", "varchar(15)"), Col("CUANDO", "datetime"),
                Col("DONDE", "varchar(20)")}},
      DefTabla{QStringLiteral("DIVIDENDOS"),
               {Col("FOLIO", "int"), Col("SERIE", "varchar(10)"), Col("CVETIPDIVOUTIL", "varchar(20)"),
                Col("MONTORETDIVNAC", "money"), Col("MONTORETDIVEXT", "money"), Col("MONTORETSDIVEXT", "money"),
                Col("TIPOSOCDISTRDIV", "varchar(25)"), Col("MONTOISRACREDNAC", "money"), Col("MONTODIVACUMNAC", "money"),
                Col("MONTODIVACUMEXT", "money"), Col("PROPORCIONREM", "decimal(18,4)"), Col("TIPOSIMPLEGLOBAL", "decimal(18,4)")}},
      DefTabla{QStringLiteral("COMP_INTERESES"),
               {Col("FOLIO", "int"), Col("SERIE", "varchar(10)"), Col("SistFinanciero", "varchar(20)"),
                Col("RetiroAORESRetInt", "varchar(20)"), Col("OperFinancDerivad", "varchar(20)"), Col("MontIntNominal", "money"),
                Col("MontIntReal", "money"), Col("Perdida", "money")}},
      DefTabla{QStringLiteral("COMP_PAGOS_EXTRANJERO"),
               {Col("FOLIO", "int"), Col("SERIE", "varchar(10)"), Col("EsBenefEfectDelCobro", "varchar(20)"),
                Col("PaisDeResidParaEfecFisc", "varchar(20)"), Col("ConceptoPagoNoBeneficiario", "varchar(500)"),
                Col("DescripcionConceptoNoBeneficiario", "varchar(1500)"), Col("RFCBeneficiario", "varchar(14)"),
                Col("CURPBeneficiario", "varchar(20)"), Col("NomDenRazSocB", "varchar(350)"),
                Col("ConceptoPagoBeneficiario", "varchar(500)"), Col("DescripcionConceptoBeneficiario", "varchar(1500)")}},
  };
}
