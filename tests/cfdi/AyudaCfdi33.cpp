/*
 * Fills a test database with the rows of CFDI 3.3 documents and checks the resulting XML against
 * the SAT's schemas. Each loader first describes the catalog codes and sets up the company and its
 * series, then writes a header, its lines and their taxes; the rows mostly hold catalog
 * descriptions, and the codes come from the catalogs. DocumentoBase33 builds one plain document,
 * series A folio 10, and hands the connection to the case, whose function alters those rows or
 * adds complements. Casos33 lists these cases with the texts expected in the result and those that
 * must not appear. The compiled schemas are kept in two static pointers, one without and one with
 * Carta Porte, shared by both ErroresEsquema33 overloads.
 */
#include "AyudaCfdi33.h"

#include <QUrl>
#include <optional>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include "platform/db/Conexion.h"
#include "schema/Tablas.h"

namespace {

// Key, description as the SAT publishes them.
struct Fila33 {
  // The code that ends up in the document, such as "PPD" for the payment method.
  const char* clave;
  // The text that document rows store in place of the code, so it has to agree with what the
  // loaders write in their headers and lines. Letter case may differ: a case stores "DÓLAR
  // AMERICANO" and still expects USD.
  const char* descripcion;
};

// Gives each code its description without duplicating it: an existing row is updated, a missing
// one is added. It can therefore run over an already filled catalog, and again later with more
// codes, as CargaReciboPago33 does to add "P" to the document types.
void Describe(Conexion& con, const char* tabla, const char* columnaClave, const char* columnaDescripcion,
              const std::vector<Fila33>& filas) {
  for (const auto& f : filas) {
    // Table and column names can't be bound as parameters, so they go into the text of the
    // statement; the code and description are bound. The descriptions are UTF-8 literals with
    // accents, hence fromUtf8, while the names are plain ASCII.
    const int n = con.Ejecuta(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                  .arg(QLatin1String(tabla), QLatin1String(columnaDescripcion), QLatin1String(columnaClave)),
                              {QString::fromUtf8(f.descripcion), QString::fromUtf8(f.clave)});
    // No row had the code, so it is added with just these two columns. When the update did match,
    // the row's other columns stay as they were.
    if (n == 0)
      Fila(con, QLatin1String(tabla),
           {{QLatin1String(columnaClave), QString::fromUtf8(f.clave)},
            {QLatin1String(columnaDescripcion), QString::fromUtf8(f.descripcion)}});
  }
}

// Gives the schema's location as a file URL, since schemaLocation takes a URI. The wrapper built
// in Esquema33 is parsed from memory and has no directory of its own from which a relative
// location could be resolved.
QString RutaSat(const char* relativo) {
  return QUrl::fromLocalFile(DatoPrueba(QStringLiteral("cfdi/sat/sitio_internet/cfd/") + QLatin1String(relativo))).toString();
}


// Adds a tax to a line of the base document; series A and folio 10 are fixed, so it serves only
// that document. control must equal the line's CONTROL, which ties the two tables, and partida
// numbers the taxes within the line. tipo is "Traslado" or "Retencion", and the figures come as
// text for D to convert.
void Impuesto(Conexion& c, int control, int partida, const char* tipo, const char* base, const char* impuesto,
              const char* factor, const char* tasa, const char* importe) {
  Fila(c, "IMPUESTOS", {{"SERIE", "A"}, {"FOLIO", 10}, {"CONTROL", control}, {"PARTIDA", partida},
                        {"RETENCIONOTRASLADO", tipo}, {"BASE", D(base)}, {"IMPUESTO", impuesto},
                        {"TIPOFACTOR", factor}, {"TASAOCUOTA", D(tasa)}, {"IMPORTE", D(importe)}});
}

}  // namespace

// Covers the descriptions the documents here share. A document that stores a text missing from
// these lists has to describe its code itself, as egreso_relacionado does with G02.
void CargaCatalogos33(Conexion& con) {
  // The text of 01010101 is an ordinary description here: the lines of CargaFacturaValida33 store
  // it to get that code.
  Describe(con, "CAT_CLAVEPRODSERV", "C_CLAVEPRODSERV", "DESCRIPCION",
           {{"90111501", "Hoteles"}, {"90101501", "Restaurantes"}, {"01010101", "No existe en el catálogo"},
            {"43211503", "Computadores notebook"}});
  Describe(con, "CAT_CLAVEUNIDAD", "C_CLAVEUNIDAD", "NOMBRE",
           {{"E48", "Unidad de servicio"}, {"F52", "Metro por kelvin"}, {"H87", "Pieza"}, {"ACT", "Actividad"}});
  // "Por definir" is the text of 99 here and of P01 in CAT_USOCFDI, so a description identifies a
  // code only within its own catalog.
  Describe(con, "CAT_FORMAPAGO", "C_FORMAPAGO", "DESCRIPCION",
           {{"01", "Efectivo"}, {"03", "Transferencia electrónica de fondos"}, {"04", "Tarjeta de crédito"},
            {"99", "Por definir"}});
  // The long text of XXX is what traslado_xxx and the payment receipt store as their currency.
  Describe(con, "CAT_MONEDA", "C_MONEDA", "DESCRIPCION",
           {{"MXN", "Peso Mexicano"}, {"USD", "Dólar americano"},
            {"XXX", "Los códigos asignados para las transacciones en que intervenga ninguna moneda"}});
  Describe(con, "CAT_TIPODECOMPROBANTE", "C_TIPODECOMPROBANTE", "DESCRIPCION",
           {{"I", "Ingreso"}, {"E", "Egreso"}, {"T", "Traslado"}});
  Describe(con, "CAT_METODOPAGO", "C_METODOPAGO", "DESCRIPCION",
           {{"PUE", "Pago en una sola exhibición"}, {"PPD", "Pago en parcialidades o diferido"}});
  Describe(con, "CAT_REGIMENFISCAL", "C_REGIMENFISCAL", "DESCRIPCION",
           {{"601", "General de Ley Personas Morales"}, {"612", "Personas Físicas con Actividades Empresariales y Profesionales"}});
  Describe(con, "CAT_USOCFDI", "C_USOCFDI", "DESCRIPCION",
           {{"G01", "Adquisición de mercancías"}, {"G03", "Gastos en general"}, {"P01", "Por definir"}});
  Describe(con, "CAT_IMPUESTO", "C_IMPUESTO", "DESCRIPCION", {{"001", "ISR"}, {"002", "IVA"}, {"003", "IEPS"}});
  Describe(con, "CAT_TIPORELACION", "C_TIPORELACION", "DESCRIPCION",
           {{"01", "Nota de crédito de los documentos relacionados"}, {"04", "Sustitución de los CFDI previos"}});
  Describe(con, "CAT_PAIS", "C_PAIS", "DESCRIPCION", {{"USA", "Estados Unidos (los)"}});
}

// Registers branch 1 with the series in the column that says which documents it numbers:
// SERIEFACTURA for invoices, SERIENOTACREDITO for credit notes. The same certificate number goes
// to the series and to its approval, so the two agree. The branch keeps the regime as a code, 601,
// while the headers keep its description.
void Serie33(EntornoCfdi& e, const QString& serie, const char* columna, const QString& noCertificado) {
  Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "1"}, {"CP", "42501"}, {"REGIMEN", "601"}, {QLatin1String(columna), serie}});
  e.AgregaSerie(serie, "Facturas", noCertificado);
  Fila(e.con(), "APROBACION", {{"SERIE", serie}, {"ANIOAPROB", 2017}, {"NOAPROB", "1"}, {"CERTIFICADO", noCertificado}});
}

// Creates the local taxes table when the database lacks it, so loaders and cases can call this
// without checking. It returns void because ASSERT_TRUE needs that: on failure it leaves this
// function, not its caller.
void TablaImpuestosLocales(Conexion& con) {
  if (con.ExisteTabla(QStringLiteral("IMPLOCALES"))) return;
  // A row has room for a transferred tax and a retained one, each with its total. The transferred
  // rate keeps two decimals and the retained one six, so a transferred 2.5 is held as 2.50.
  DefTabla t{QStringLiteral("IMPLOCALES"),
             {Col("SERIE", "varchar(20)"), Col("FOLIO", "int"), Col("VERSION", "varchar(50)"),
              Col("TOTALTRASLADADOS", "decimal(19,2)"), Col("IMPORTETRASLADADOS", "decimal(19,2)"),
              Col("TASATRASLADADOS", "decimal(19,2)"), Col("DESCTRASLADADOS", "varchar(100)"),
              Col("TOTALRETENCIONES", "decimal(19,2)"), Col("IMPORTERETENCIONES", "decimal(19,2)"),
              Col("TASARETENCIONES", "decimal(19,6)"), Col("DESCRETENCIONES", "varchar(100)")}};
  QString error;
  ASSERT_TRUE(con.CreaTabla(t, &error)) << error.toStdString();
}

// Creates the INE table when it is missing, like TablaImpuestosLocales. PARTIDA numbers the
// entities of a document, and the process and committee are repeated in each of its rows.
void TablaIne(Conexion& con) {
  if (con.ExisteTabla(QStringLiteral("REGINE"))) return;
  DefTabla t{QStringLiteral("REGINE"),
             {Col("SERIE", "varchar(10)"), Col("FOLIO", "int"), Col("PARTIDA", "int"), Col("TIPOPROCESO", "varchar(50)"),
              Col("TIPOCOMITE", "varchar(50)"), Col("CONTABILIDAD", "varchar(50)"), Col("CLAVEENTIDAD", "varchar(50)"),
              Col("AMBITO", "varchar(50)"), Col("IDCONTABILIDAD", "varchar(50)")}};
  QString error;
  ASSERT_TRUE(con.CreaTabla(t, &error)) << error.toStdString();
}

void CargaFacturaReal33(EntornoCfdi& e) {
  CargaCatalogos33(e.con());
  TablaImpuestosLocales(e.con());
  Fila(e.con(), "VARSIS", {{"RFC", "POT9207213D6"}, {"CONTRIBUYENTE", "PROMOTORA OTIR SA DE CV"}});
  Serie33(e, "H", "SERIEFACTURA", "00001000000401220451");
  Conexion& c = e.con();
  // The real invoice's unit text ("UNIDAD DE SERVICIO") is longer than the ten
  // characters the line tables keep; PostgreSQL would refuse it.
  QString error;
  // The column is widened before the lines are written. If that fails, the function ends here,
  // before the header and its lines are stored.
  ASSERT_TRUE(c.CambiaTipoColumna(QStringLiteral("DETFAC"), QStringLiteral("UNIDAD"), QStringLiteral("varchar(50)"), &error))
      << error.toStdString();
  Fila(c, "FACTURAS", {{"SUCURSAL", "1"}, {"SERIE", "H"}, {"FOLIO", 11541}, {"FECHA", F("2018-01-12T08:15:01")},
                       {"FORMAPAGO", "Tarjeta de crédito"}, {"MONEDA", "Peso Mexicano"}, {"TIPOCAMBIO", D("1")},
                       {"SUBTOTAL", D("1709.12")}, {"DESCUENTO", D("0")}, {"TOTAL", D("2010.01")},
                       {"TIPODECOMPROBANTE", "Ingreso"}, {"METODOPAGO", "Pago en una sola exhibición"},
                       {"LUGAREXPEDICION", "76802"}, {"REGIMEN", "General de Ley Personas Morales"},
                       {"RFC", "DIM8701081LA"}, {"NOMBRE", "DAY INTERNATIONAL DE MEXICO SA DE CV"},
                       {"USOCFDI", "Gastos en general"}, {"COMP_RELACIONADOS", 0}, {"COMPLEMENTO", ""},
                       {"TOTALIMPUESTOSTRASLADADOS", D("273.46")}, {"TOTALIMPUESTOSRETENIDOS", D("0")},
                       {"CANCELADA", 0}});
  // The first line's amount is a cent above quantity times price: 2 × 677.83 = 1355.66, stored as
  // 1355.67. The VAT follows the stored amount: 1355.67 × 0.16 = 216.9072, so 216.91.
  const struct {
    int partida;
    const char *producto, *descripcion, *cantidad, *precio, *importe, *iva;
  } lineas[] = {{1, "Hoteles", "Paquete", "2", "677.83", "1355.67", "216.91"},
                {2, "Restaurantes", "Restaurante", "1", "353.45", "353.45", "56.55"}};
  for (const auto& l : lineas) {
    // UNIDAD is the free text of the unit, while CLAVEUNIDAD holds the catalog description that
    // leads to E48; they look alike but are read differently. CONTROL equals the line number here,
    // and the tax row below repeats it.
    Fila(c, "DETFAC", {{"FOLIO", 11541}, {"SERIE", "H"}, {"PARTIDA", l.partida}, {"ARTICULO", ""},
                       {"DESCRIPCION", l.descripcion}, {"CANTIDAD", D(l.cantidad)}, {"UNIDAD", "UNIDAD DE SERVICIO"},
                       {"PRECIO", D(l.precio)}, {"DESCUENTOART", D("0")}, {"IMPORTE", D(l.importe)},
                       {"CONTROL", l.partida}, {"CLAVEPRODSERV", l.producto}, {"CLAVEUNIDAD", "Unidad de servicio"}});
    Fila(c, "IMPUESTOS", {{"SERIE", "H"}, {"FOLIO", 11541}, {"CONTROL", l.partida}, {"PARTIDA", 1},
                          {"RETENCIONOTRASLADO", "Traslado"}, {"BASE", D(l.importe)}, {"IMPUESTO", "IVA"},
                          {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D("0.16")}, {"IMPORTE", D(l.iva)}});
  }
  // The 27.43 is in the invoice total but not in TOTALIMPUESTOSTRASLADADOS, which holds just the
  // VAT. It can't be recomputed from the line amounts: 2.50 % of 1355.67 would be 33.89.
  Fila(c, "IMPLOCALES", {{"SERIE", "H"}, {"FOLIO", 11541}, {"VERSION", "1.0"}, {"TOTALTRASLADADOS", D("27.43")},
                         {"IMPORTETRASLADADOS", D("27.43")}, {"TASATRASLADADOS", D("2.50")}, {"DESCTRASLADADOS", "IH"},
                         {"TOTALRETENCIONES", D("0")}, {"IMPORTERETENCIONES", D("0")}, {"TASARETENCIONES", D("0")},
                         {"DESCRETENCIONES", ""}});
}

// Loads invoice A 167 with a related document, three lines, retentions, customs data and a
// property account. The totals add up: 2250000 + 2400 + 17000 = 2269400, plus 363104 transferred,
// less 249634 retained, gives 2382870.
void CargaFacturaValida33(EntornoCfdi& e) {
  CargaCatalogos33(e.con());
  Fila(e.con(), "VARSIS", {{"RFC", "EKU9003173C9"}, {"CONTRIBUYENTE", "ESCUELA KEMPER URGATE SA DE CV"}});
  Serie33(e, "A", "SERIEFACTURA", "30001000000400002434");
  Conexion& c = e.con();
  Fila(c, "FACTURAS", {{"SUCURSAL", "1"}, {"SERIE", "A"}, {"FOLIO", 167}, {"FECHA", F("2021-01-13T14:15:16")},
                       {"FORMAPAGO", "Efectivo"}, {"MONEDA", "Peso Mexicano"}, {"TIPOCAMBIO", D("1")},
                       {"SUBTOTAL", D("2269400")}, {"DESCUENTO", D("0")}, {"TOTAL", D("2382870")},
                       {"TIPODECOMPROBANTE", "Ingreso"}, {"METODOPAGO", "Pago en una sola exhibición"},
                       {"LUGAREXPEDICION", "45079"}, {"REGIMEN", "General de Ley Personas Morales"},
                       {"RFC", "COSC8001137NA"}, {"NOMBRE", "CARLOS CORTES SOTO"}, {"USOCFDI", "Adquisición de mercancías"},
                       {"COMP_RELACIONADOS", 1}, {"COMPLEMENTO", ""}, {"TOTALIMPUESTOSTRASLADADOS", D("363104")},
                       {"TOTALIMPUESTOSRETENIDOS", D("249634")}, {"CANCELADA", 0}});
  // Goes with the COMP_RELACIONADOS flag set to 1 in the header; the documents without relations
  // leave that flag at 0.
  Fila(c, "COMP_RELACIONADOS", {{"SERIE", "A"}, {"FOLIO", 167},
                                {"TIPORELACION", "Nota de crédito de los documentos relacionados"},
                                {"UUID", "A39DA66B-52CA-49E3-879B-5C05185B0EF7"}});
  // Amounts are exact here: 1.5 × 1500000 = 2250000, whose 16 % is 360000 and whose 11 % is
  // 247500. The other two lines follow the same rule.
  const struct {
    int partida;
    const char *articulo, *descripcion, *cantidad, *precio, *importe, *iva, *retencion;
  } lineas[] = {{1, "00001", "ACERO", "1.5", "1500000", "2250000", "360000", "247500"},
                {2, "00002", "ALUMINIO", "1.6", "1500", "2400", "384", "264"},
                {3, "00003", "ZAMAC", "1.7", "10000", "17000", "2720", "1870"}};
  for (const auto& l : lineas) {
    // CONTROL runs 11, 12, 13 while PARTIDA runs 1, 2, 3, so taxes or customs data looked up by
    // line number instead of CONTROL would not be found. The property account is set on the first
    // line and left empty on the others.
    Fila(c, "DETFAC", {{"FOLIO", 167}, {"SERIE", "A"}, {"PARTIDA", l.partida}, {"ARTICULO", l.articulo},
                       {"DESCRIPCION", l.descripcion}, {"CANTIDAD", D(l.cantidad)}, {"UNIDAD", "TONELADA"},
                       {"PRECIO", D(l.precio)}, {"DESCUENTOART", D("0")}, {"IMPORTE", D(l.importe)},
                       {"CONTROL", 10 + l.partida}, {"CLAVEPRODSERV", "No existe en el catálogo"},
                       {"CLAVEUNIDAD", "Metro por kelvin"}, {"CLAVEPREDIAL", l.partida == 1 ? "51888" : ""}});
    // Every line gets a transferred ISR and a retained IVA. Both rows carry PARTIDA 1, so
    // RETENCIONOTRASLADO is what tells them apart within a CONTROL.
    for (const auto& [tipo, impuesto, tasa, importe] :
         {std::tuple{"Traslado", "ISR", "0.16", l.iva}, std::tuple{"Retencion", "IVA", "0.11", l.retencion}})
      Fila(c, "IMPUESTOS", {{"SERIE", "A"}, {"FOLIO", 167}, {"CONTROL", 10 + l.partida}, {"PARTIDA", 1},
                            {"RETENCIONOTRASLADO", tipo}, {"BASE", D(l.importe)}, {"IMPUESTO", impuesto},
                            {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D(tasa)}, {"IMPORTE", D(importe)}});
  }
  // CONTROL 12 attaches the customs number to the second line. Its groups are separated by two
  // spaces, which have to be kept in the row.
  Fila(c, "DATOSADUANALES", {{"SERIE", "A"}, {"FOLIO", 167}, {"CONTROL", 12}, {"PARTIDA", 1},
                             {"NOPEDIMENTOCONCATENADO", "15  48  4567  6001234"}});
}

// Loads payment receipt PB 7: a header without amounts, two payments under it and two settled
// invoices under each payment. RECEPCION_PAGOS and PAGOS_DETDR are joined by CONTROL_RP, 11 for
// the peso payment and 12 for the dollar one.
void CargaReciboPago33(EntornoCfdi& e) {
  Conexion& c = e.con();
  CargaCatalogos33(c);
  // Adds the receipt's document type, which the shared catalogs leave out, and the payment chain
  // type used by both payments.
  Describe(c, "CAT_TIPODECOMPROBANTE", "C_TIPODECOMPROBANTE", "DESCRIPCION", {{"P", "Pago"}});
  Describe(c, "CAT_TIPOCADENAPAGO", "C_TIPOCADENA", "DESCRIPCION", {{"01", "SPEI"}});
  Fila(c, "VARSIS", {{"RFC", "EKU9003173C9"}, {"CONTRIBUYENTE", "ESCUELA KEMPER URGATE SA DE CV"}});
  // Branch 1 owns series A, the one most of the settled invoices name, and branch 2 owns the
  // receipts' series PB. Serie33 would put the series on branch 1, so the branch, series and
  // approval of PB are written out here.
  Fila(c, "SUCURSALES", {{"SUCURSAL", "1"}, {"CP", "42501"}, {"REGIMEN", "601"}, {"SERIEFACTURA", "A"}});
  Fila(c, "SUCURSALES", {{"SUCURSAL", "2"}, {"CP", "42501"}, {"REGIMEN", "601"}, {"SERIEPAGO", "PB"}});
  e.AgregaSerie("PB", "Pagos", "30001000000500003416");
  Fila(c, "APROBACION", {{"SERIE", "PB"}, {"ANIOAPROB", 2017}, {"NOAPROB", "1"}, {"CERTIFICADO", "30001000000500003416"}});
  // A receipt has zero subtotal and total, currency XXX and no payment method of its own; the
  // money is in the RECEPCION_PAGOS rows.
  Fila(c, "PAGOS", {{"SUCURSAL", 2}, {"SERIE", "PB"}, {"FOLIO", 7}, {"FECHA", F("2026-03-05T10:11:12")},
                    {"MONEDA", "Los códigos asignados para las transacciones en que intervenga ninguna moneda"},
                    {"SUBTOTAL", D("0")}, {"TOTAL", D("0")}, {"TIPODECOMPROBANTE", "Pago"}, {"METODOPAGO", ""},
                    {"LUGAREXPEDICION", "42501"}, {"REGIMEN", "General de Ley Personas Morales"},
                    {"RFC", "URE180429TM6"}, {"NOMBRE", "UNIVERSIDAD ROBOTICA ESPAÑOLA"}, {"USOCFDI", "Por definir"},
                    {"COMP_RELACIONADOS", 0}, {"COMPLEMENTO", "CRPagos"}, {"CANCELADA", 0}, {"TOTALIMPUESTO", D("0")},
                    {"CLIENTE", "C1"}, {"COLONIA", ""}, {"CIUDAD", ""}, {"ESTADO", ""}, {"CP", "42501"},
                    {"NUMCTAPAG", ""}});
  // The peso payment brings the whole bank data: both accounts, and the certificate, chain and
  // seal of the transfer. The blanks around the certificate and the "&" in the operation number
  // are there to be handled by whatever writes them out.
  Fila(c, "RECEPCION_PAGOS",
       {{"SERIE", "PB"}, {"FOLIO", 7}, {"PARTIDA", 1}, {"CONTROL_RP", 11}, {"FECHAPAGO", F("2026-03-04T13:05:09")},
        {"FORMADEPAGOP", "Transferencia electrónica de fondos"}, {"MONEDAP", "Peso Mexicano"}, {"TIPOCAMBIOP", D("1")},
        {"MONTO", D("1500")}, {"NUMOPERACION", "OP-7 & 8"}, {"RFCEMISORCTAORD", "BMI9704113PA"},
        {"CTAORDENANTE", "0001970000"}, {"RFCEMISORCTABEN", "BBA830831LJ2"}, {"CTABENEFICIARIO", "0198005000"},
        {"TIPOCADPAGO", "SPEI"}, {"CERTPAGO", "  certificado del banco  "}, {"CADPAGO", "||1|20260304|cadena del pago||"},
        {"SELLOPAGO", "c2VsbG8gZGVsIGJhbmNv"}});
  // The dollar payment has a chain but neither certificate nor seal, and no accounts. The "<", ">"
  // and "&" in its texts have to be escaped in XML.
  Fila(c, "RECEPCION_PAGOS",
       {{"SERIE", "PB"}, {"FOLIO", 7}, {"PARTIDA", 2}, {"CONTROL_RP", 12}, {"FECHAPAGO", F("2026-03-05T09:00:00")},
        {"FORMADEPAGOP", "Transferencia electrónica de fondos"}, {"MONEDAP", "Dólar americano"},
        {"TIPOCAMBIOP", D("19.5")}, {"MONTO", D("100")}, {"NUMOPERACION", "X<9"},
        {"NOMBANEXTORD", "Banco <Extranjero> & Cía"}, {"TIPOCADPAGO", "SPEI"}, {"CADPAGO", "sin sello"}});
  // The amounts paid, turned into the payment's currency by dividing by tipoCambio, add up to its
  // MONTO. For payment 11: 25 dollars / 0.05 = 500 pesos, plus 1000, is 1500. For payment 12: 80
  // dollars, plus 390 pesos / 19.5 = 20, is 100. In each row anterior less pagado gives insoluto,
  // as in 1160 - 1000 = 160.
  const struct {
    int control, partida;
    const char *uuid, *serie;
    std::optional<int> folio;
    const char *moneda, *tipoCambio, *metodo;
    int parcialidad;
    const char *anterior, *pagado, *insoluto;
  } docs[] = {
      {11, 1, "B2C3D4E5-0000-4000-8000-000000000003", "", std::nullopt, "Dólar americano", "0.05",
       "Pago en una sola exhibición", 1, "25", "25", "0"},
      {11, 2, "B2C3D4E5-0000-4000-8000-000000000002", "A", 10, "Peso Mexicano", "1", "Pago en parcialidades o diferido", 1,
       "1160", "1000", "160"},
      {12, 1, "B2C3D4E5-0000-4000-8000-000000000004", "A", 11, "Dólar americano", "1", "Pago en parcialidades o diferido",
       2, "80", "80", "0"},
      {12, 2, "B2C3D4E5-0000-4000-8000-000000000005", "A", 12, "Peso Mexicano", "19.5", "Pago en una sola exhibición", 1,
       "390", "390", "0"},
  };
  // A missing folio is stored as a null integer, not as 0, which would read as a folio; its series
  // is an empty text.
  for (const auto& d : docs)
    Fila(c, "PAGOS_DETDR",
         {{"SERIE", "PB"}, {"FOLIO", 7}, {"PARTIDA", d.partida}, {"CONTROL_RP", d.control}, {"IDDOCUMENTO", d.uuid},
          {"SERIEF", d.serie}, {"FOLIOF", d.folio ? QVariant(*d.folio) : QVariant(QMetaType(QMetaType::Int))},
          {"MONEDADR", QString::fromUtf8(d.moneda)}, {"TIPOCAMBIODR", D(d.tipoCambio)},
          {"METODOPAGODR", QString::fromUtf8(d.metodo)}, {"NUMPARCIALIDAD", d.parcialidad},
          {"IMPSALDOANT", D(d.anterior)}, {"IMPPAGADO", D(d.pagado)}, {"IMPSALDOINSOLUTO", D(d.insoluto)}});
}

namespace {
// The complements whose element CFDI 3.3 and 4.0 documents share.
QString ImportaComplementos33() {
  // Returns the import elements as text, to be placed in the wrapper of Esquema33 as its last
  // argument.
  QString r;
  // The first name completes the namespace and the second locates its schema; both have to match
  // what the schema declares, or its elements stay unknown to the validator.
  for (const auto& [espacio, archivo] :
       {std::pair{"ComercioExterior11", "ComercioExterior11/ComercioExterior11.xsd"},
        std::pair{"notariospublicos", "notariospublicos/notariospublicos.xsd"},
        std::pair{"servicioparcialconstruccion", "servicioparcialconstruccion/servicioparcialconstruccion.xsd"},
        std::pair{"vehiculousado", "vehiculousado/vehiculousado.xsd"}})
    r += QStringLiteral("<xs:import namespace=\"http://www.sat.gob.mx/%1\" schemaLocation=\"%2\"/>")
             .arg(QLatin1String(espacio), RutaSat(archivo));
  return r;
}

// The 3.3 schemas; the Carta Porte 1.0 one (with its large catalogs) only for
// documents that carry it.
xmlSchemaPtr Esquema33(bool cartaPorte) {
  {
    // The wrapper declares nothing itself: it only imports, so one compiled schema accepts the
    // document together with its complements. The numbers follow the argument list, not the order
    // in the text: %5 is the fifth argument, the catalogs, yet it stands first. %9 is empty unless
    // Carta Porte is asked for.
    const QString envoltura =
        QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                       // The 3.3 catalog types (with "P01") are read before cfdv33.xsd imports
                       // the 4.0 ones: the first import of a namespace is the one kept.
                       "<xs:import namespace=\"http://www.sat.gob.mx/sitio_internet/cfd/catalogos\" schemaLocation=\"%5\"/>"
                       "<xs:import namespace=\"http://www.sat.gob.mx/cfd/3\" schemaLocation=\"%1\"/>"
                       "<xs:import namespace=\"http://www.sat.gob.mx/implocal\" schemaLocation=\"%2\"/>"
                       "<xs:import namespace=\"http://www.sat.gob.mx/iedu\" schemaLocation=\"%3\"/>"
                       "<xs:import namespace=\"http://www.sat.gob.mx/TimbreFiscalDigital\" schemaLocation=\"%4\"/>"
                       "<xs:import namespace=\"http://www.sat.gob.mx/detallista\" schemaLocation=\"%6\"/>"
                       "<xs:import namespace=\"http://www.sat.gob.mx/ine\" schemaLocation=\"%7\"/>"
                       "<xs:import namespace=\"http://www.sat.gob.mx/Pagos\" schemaLocation=\"%8\"/>"
                       "%9%10</xs:schema>")
            .arg(RutaSat("3/cfdv33.xsd"), RutaSat("implocal/implocal.xsd"), RutaSat("iedu/iedu.xsd"),
                 RutaSat("TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd"), RutaSat("catalogos/catCFDI33.xsd"),
                 RutaSat("detallista/detallista.xsd"), RutaSat("ine/ine11.xsd"), RutaSat("Pagos/Pagos10.xsd"),
                 cartaPorte ? QStringLiteral("<xs:import namespace=\"http://www.sat.gob.mx/CartaPorte\" "
                                             "schemaLocation=\"%1\"/>")
                                  .arg(RutaSat("CartaPorte/CartaPorte.xsd"))
                            : QString(),
                 ImportaComplementos33());
    // The parser context points into this buffer without copying it, so it has to live until the
    // parse is over. The size is in bytes of the UTF-8 text.
    const QByteArray b = envoltura.toUtf8();
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(b.constData(), int(b.size()));
    // Gives null when the wrapper or a schema it needs can't be compiled; that null is passed on
    // for the callers to report.
    xmlSchemaPtr s = xmlSchemaParse(pc);
    // The compiled schema doesn't depend on the parser context, which can go now. The schema
    // belongs to the caller, and EsquemaDe33 keeps it for the rest of the process.
    xmlSchemaFreeParserCtxt(pc);
    return s;
  }
}
}  // namespace

namespace {
// Chooses the schemas by looking for the Carta Porte 1.0 namespace in the raw bytes. The closing
// quote is part of the search, so a namespace that continues after the name, as ".../CartaPorte20"
// does, isn't taken for 1.0.
xmlSchemaPtr EsquemaDe33(const QByteArray& xml) {
  const bool cartaPorte = xml.contains("http://www.sat.gob.mx/CartaPorte\"");
  // Compiled on first use and then shared by all the validations of the process, as reading the
  // SAT's catalogs again for each document would be slow.
  static xmlSchemaPtr base = nullptr;
  static xmlSchemaPtr conCartaPorte = nullptr;
  // A reference, so that the assignment below fills the static pointer itself. With a plain copy
  // the schemas would be compiled on every call.
  xmlSchemaPtr& esquema = cartaPorte ? conCartaPorte : base;
  // A failed load leaves the pointer null, so the next call tries again.
  if (!esquema) esquema = Esquema33(cartaPorte);
  return esquema;
}
}  // namespace

// Validates from the bytes. Schemas that can't be read give a message of their own, so that
// failure isn't taken for a valid document.
QString ErroresEsquema33(const QByteArray& xml) {
  xmlSchemaPtr esquema = EsquemaDe33(xml);
  if (!esquema) return QStringLiteral("no se pudieron leer los esquemas del SAT");
  return ErroresContraEsquema(esquema, xml, "documento.xml");
}

// Validates an already parsed document. The bytes serve just to choose the schemas, so xml and doc
// must be the same document.
QString ErroresEsquema33(const QByteArray& xml, xmlDocPtr doc) {
  xmlSchemaPtr esquema = EsquemaDe33(xml);
  if (!esquema) return QStringLiteral("no se pudieron leer los esquemas del SAT");
  return ErroresContraEsquema(esquema, doc);
}

// The complement as it is kept in the addenda table, one string per line with its tabs; adjacent
// literals without a comma between them form a single line. The prefix "detallista" isn't declared
// in these lines, so they are no document by themselves: the element that holds them has to bind
// it. The detallista case expects values from here, so a change must be made in both places.
const QStringList& LineasDetallista() {
  static const QStringList lineas = {
      "<detallista:detallista type=\"SimpleInvoiceType\" contentVersion=\"1.3.1\" documentStructureVersion=\"AMC8.1\" "
      "documentStatus=\"ORIGINAL\">",
      "\t<detallista:requestForPaymentIdentification>",
      "\t\t<detallista:entityType>INVOICE</detallista:entityType>",
      "\t</detallista:requestForPaymentIdentification>",
      "\t<detallista:orderIdentification>",
      "\t\t<detallista:referenceIdentification type=\"ON\">4500123456</detallista:referenceIdentification>",
      "\t\t<detallista:ReferenceDate>2026-02-27</detallista:ReferenceDate>",
      "\t</detallista:orderIdentification>",
      "\t<detallista:AdditionalInformation>",
      "\t\t<detallista:referenceIdentification type=\"ATZ\">A10</detallista:referenceIdentification>",
      "\t</detallista:AdditionalInformation>",
      "\t<detallista:buyer>",
      "\t\t<detallista:gln>0007504000019</detallista:gln>",
      "\t</detallista:buyer>",
      "\t<detallista:seller>",
      "\t\t<detallista:gln>0000000012345</detallista:gln>",
      "\t\t<detallista:alternatePartyIdentification type=\"SELLER_ASSIGNED_IDENTIFIER_FOR_A_PARTY\">"
      "123456</detallista:alternatePartyIdentification>",
      "\t</detallista:seller>",
      "\t<detallista:totalAmount>",
      "\t\t<detallista:Amount>1000.00</detallista:Amount>",
      "\t</detallista:totalAmount>",
      "\t<detallista:TotalAllowanceCharge allowanceOrChargeType=\"ALLOWANCE\">",
      "\t\t<detallista:specialServicesType>AJ</detallista:specialServicesType>",
      "\t\t<detallista:Amount>0.00</detallista:Amount>",
      "\t</detallista:TotalAllowanceCharge>",
      "</detallista:detallista>",
  };
  return lineas;
}

// Stores each line in its own row, in order, under the name of the addenda it belongs to. The rows
// go to series A folio 10, the base document.
void AgregaLineasAddenda(Conexion& c, const char* addenda, const QStringList& lineas) {
  // Numbering goes on from the rows already there, so a second call appends: after one stored
  // line, the next one gets 2. This relies on the table being numbered from 1 without gaps.
  int partida = c.Escalar("SELECT COUNT(*) FROM ADDENDA").toInt();
  for (const QString& l : lineas)
    Fila(c, "ADDENDA", {{"SERIE", "A"}, {"FOLIO", 10}, {"PARTIDA", ++partida}, {"NOMBREADDENDA", addenda},
                        {"NOMCAMPO", "LINEA"}, {"VALORCAMPO", l}});
}

// Builds the document the cases start from: 2 × 500 = 1000, 16 % VAT of 160, total 1160. The
// header and line tables come from the case, so the same rows serve invoices and credit notes.
void DocumentoBase33(EntornoCfdi& e, const Caso33& caso) {
  Conexion& c = e.con();
  CargaCatalogos33(c);
  Fila(c, "VARSIS", {{"RFC", "EKU9003173C9"}, {"CONTRIBUYENTE", "ESCUELA KEMPER URGATE SA DE CV"}});
  Serie33(e, "A", caso.columnaSerie, "30001000000500003416");
  const QString encabezado = QString::fromLatin1(caso.encabezado);
  const QString detalle = QString::fromLatin1(caso.detalle);
  // Currency, payment form and method, use and regime are stored as descriptions that
  // CargaCatalogos33 has just loaded; ingreso shows them turned into MXN, 03, PPD, G03 and 601.
  Fila(c, encabezado,
       {{"SUCURSAL", "1"}, {"SERIE", "A"}, {"FOLIO", 10}, {"FECHA", F("2026-03-02T09:05:07")},
        {"FORMAPAGO", "Transferencia electrónica de fondos"}, {"MONEDA", "Peso Mexicano"}, {"TIPOCAMBIO", D("1")},
        {"SUBTOTAL", D("1000.00")}, {"DESCUENTO", D("0")}, {"TOTAL", D("1160.00")}, {"TIPODECOMPROBANTE", "Ingreso"},
        {"METODOPAGO", "Pago en parcialidades o diferido"}, {"LUGAREXPEDICION", "42501"},
        {"REGIMEN", "General de Ley Personas Morales"}, {"RFC", "URE180429TM6"},
        {"NOMBRE", "UNIVERSIDAD ROBOTICA ESPAÑOLA"}, {"USOCFDI", "Gastos en general"}, {"COMP_RELACIONADOS", 0},
        {"COMPLEMENTO", ""}, {"INGRESOPOR", "VENTA"}, {"TOTALIMPUESTOSTRASLADADOS", D("160.00")},
        {"TOTALIMPUESTOSRETENIDOS", D("0")}, {"CANCELADA", 0}});
  Fila(c, detalle,
       {{"FOLIO", 10}, {"SERIE", "A"}, {"PARTIDA", 1}, {"ARTICULO", "ART-1"}, {"DESCRIPCION", "Servicio de soporte"},
        {"CANTIDAD", D("2")}, {"UNIDAD", "Servicio"}, {"PRECIO", D("500")}, {"DESCUENTOART", D("0")},
        {"IMPORTE", D("1000")}, {"CONTROL", 1}, {"CLAVEPRODSERV", "Computadores notebook"}, {"CLAVEUNIDAD", "Pieza"}});
  // CONTROL 1 is that of the line above. Cases that add taxes to the line continue with partida 2.
  Impuesto(c, 1, 1, "Traslado", "1000", "IVA", "Tasa", "0.16", "160");
  // Runs last because the cases update or delete rows that must already exist. Their statements
  // need no WHERE, as this document is the only one in its tables.
  caso.cambia(c);
}

namespace {
// Puts the document's key in front of the given columns, so each Carta Porte table refers to the
// base document. The list is taken by value because it is changed here.
void FilaCp10(Conexion& c, const char* tabla, Columnas columnas) {
  columnas.insert(columnas.begin(), {{"Sucursal", "1"}, {"Serie", "A"}, {"Folio", 10}});
  Fila(c, QString::fromLatin1(tabla), columnas);
}

}  // namespace

// A federal 1.0 document: an origin, two destinations (12.50 and 13.50 km), one
// goods line carried to both, trucking with vehicle and trailer, an operator
// with address and a lessee.
void CargaCartaPorte10(Conexion& c) {
  // The total distance must be the sum of the destinations': 12.50 + 13.50 = 26.00. The case
  // expects it as "26", without trailing zeros.
  FilaCp10(c, "CP_CartaPorte", {{"Version", "1.0"}, {"TranspInternac", "No"}, {"TotalDistRec", D("26.00")},
                          {"TipoCartaPorte", "Federal"}});
  // A location is a row here plus a row for its role, joined by PartidaUbicaciones and
  // PartidaUbic. The origin is number 1 and has no distance.
  FilaCp10(c, "CP_Ubicaciones", {{"PartidaUbicaciones", 1}});
  FilaCp10(c, "CP_U_UbicacionOrigen", {{"PartidaUbic", 1}, {"PartidaUbicOrig", 1}, {"IDOrigen", "OR000001"},
                                 {"RFCRemitente", "EKU9003173C9"}, {"NombreRemitente", "ESCUELA KEMPER URGATE"},
                                 {"FechaSalida", F("2021-11-05T14:30:00")}});
  // Tied to location 1 by PartidaUbic, so it is the origin's address; the destinations have none.
  FilaCp10(c, "CP_U_UbicacionDomicilio", {{"PartidaUbic", 1}, {"PartidaUbicDomic", 1}, {"Calle", "Av. Juárez"},
                                    {"NumeroExterior", "120"}, {"Estado", "JAL"}, {"Pais", "MEX"}, {"CodigoPostal", "44100"}});
  // Destinations take numbers 2 and 3, after the origin, and their identifiers are the ones the
  // carried quantities name below.
  for (auto [n, id, distancia] : {std::tuple{2, "DE000002", "12.50"}, std::tuple{3, "DE000003", "13.50"}}) {
    FilaCp10(c, "CP_Ubicaciones", {{"PartidaUbicaciones", n}, {"DistanciaRecorrida", D(distancia)}});
    FilaCp10(c, "CP_U_UbicacionDestino", {{"PartidaUbic", n}, {"PartidaUbicDest", 1}, {"IDDestino", id},
                                    {"RFCDestinatario", "URE180429TM6"}, {"NombreDestinatario", "UNIVERSIDAD ROBÓTICA & CÍA"},
                                    {"FechaHoraProgLlegada", F("2021-11-06T09:00:00")}});
  }
  // The count has to match the goods rows, one here.
  FilaCp10(c, "CP_Mercancias", {{"NumTotalMercancias", 1}});
  FilaCp10(c, "CP_M_Mercancia", {{"PartidaMercancia", 1}, {"BienesTransp", "10101500"}, {"Descripcion", "Ganado 'vivo'"},
                           {"Cantidad", D("10")}, {"ClaveUnidad", "H87"}, {"PesoEnKg", D("1500")}});
  // The quantities add up to those of the goods line, 6 + 4 = 10. They are inserted with number 2
  // first, so insertion order and PartidaMercCantTransp differ.
  for (auto [n, destino, cantidad] : {std::tuple{2, "DE000003", "4"}, std::tuple{1, "DE000002", "6"}})
    FilaCp10(c, "CP_M_MercanciaCantidadTransporta", {{"PartidaMercancia", 1}, {"PartidaMercCantTransp", n},
                                               {"Cantidad", D(cantidad)}, {"IDOrigen", "OR000001"}, {"IDDestino", destino}});
  // The trucking, vehicle and trailer rows have no number of their own: the document's key alone
  // joins them.
  FilaCp10(c, "CP_M_AutotransporteFederal", {{"PermSCT", "TPAF01"}, {"NumPermisoSCT", "0X2XTXZ0X5X0X3X2X1X0"},
                                       {"NombreAseg", "SEGUROS DEL NORTE"}, {"NumPolizaSeg", "154647"}});
  FilaCp10(c, "CP_M_AutotransporteFederalIdentificacionVehicular",
     {{"ConfigVehicular", "T3S2"}, {"PlacasVM", "501AAA"}, {"AnioModeloV", 2020}});
  FilaCp10(c, "CP_M_AutotransporteFederalRemolques", {{"SubTipoRem", "CTR004"}, {"Placas", "AB123CD"}});
  FilaCp10(c, "CP_FiguraTransporte", {{"CveTransporte", "01"}});
  // The operator and the address below share PartidaFTOperad, which keeps addresses apart when
  // there are several operators.
  FilaCp10(c, "CP_FT_Operadores", {{"PartidaFTOperad", 1}, {"RFCOperador", "VAAM130719H60"}, {"NumLicencia", "a234567890"},
                             {"NombreOperador", "OPERADOR UNO"}, {"ResidenciaFiscalOperador", "MEX"}});
  FilaCp10(c, "CP_FT_OperadoresDomicilio", {{"PartidaFTOperad", 1}, {"Calle", "Calle 1"}, {"Estado", "JAL"}, {"Pais", "MEX"},
                                      {"CodigoPostal", "44100"}});
  // A foreign lessee: it has a foreign tax number and a country of residence instead of an RFC.
  FilaCp10(c, "CP_FT_Arrendatario", {{"PartidaFTArrend", 1}, {"NombreArrendatario", "LEASING INC"},
                               {"NumRegIdTribArrendatario", "121585958"}, {"ResidenciaFiscalArrendatario", "USA"}});
}

// Each case gives its name, the change to the base rows, the branch's series column, the header
// and line tables, the texts the result must contain and those it must not. The order of the
// columns in the rows doesn't matter, but the order of the values in the expected texts does.
// ingreso changes nothing and shows the whole string, so it is the reference for reading the
// others.
const std::vector<Caso33>& Casos33() {
  static const std::vector<Caso33> casos = {
      {"carta_porte_10",
       [](Conexion& c) {
         // The kind of complement is stored in the header, and its rows are loaded next. In the
         // expected text they come after the tax summary.
         c.Ejecuta("UPDATE FACTURAS SET COMPLEMENTO = 'CPorte'");
         CargaCartaPorte10(c);
       },
       "SERIEFACTURA", "FACTURAS", "DETFAC",
       {"|0.160000|160.00|160.00|1.0|No|26|OR000001|EKU9003173C9|", "|01|VAAM130719H60|a234567890|OPERADOR UNO|Calle 1|"
        "JAL|MEX|44100|LEASING INC|121585958|USA||"},
       {}},
      {"ingreso", [](Conexion&) {}, "SERIEFACTURA", "FACTURAS", "DETFAC",
       {"||3.3|A|10|2026-03-02T09:05:07|03|30001000000500003416|CREDITO|1000.00|MXN|1160.00|I|PPD|42501|EKU9003173C9|"
        "ESCUELA KEMPER URGATE SA DE CV|601|URE180429TM6|UNIVERSIDAD ROBOTICA ESPAÑOLA|G03|43211503|ART-1|2.000000|H87|"
        "Servicio|Servicio de soporte|500.000000|1000.000000|1000.000000|002|Tasa|0.160000|160.000000|002|Tasa|"
        "0.160000|160.00|160.00||"},
       {}},
      {"egreso_relacionado",
       [](Conexion& c) {
         // The use of a return isn't among the shared descriptions, so its G02 is added below for
         // the header's text to be found.
         c.Ejecuta("UPDATE NOTASCRED SET TIPODECOMPROBANTE = 'Egreso', COMP_RELACIONADOS = 1, USOCFDI = ?",
                   {QStringLiteral("Devoluciones, descuentos o bonificaciones")});
         Fila(c, "CAT_USOCFDI", {{"C_USOCFDI", "G02"}, {"DESCRIPCION", "Devoluciones, descuentos o bonificaciones"}});
         // The identifiers are inserted in descending order, yet the expected text has A1B2 before
         // B2C3, so the output can't depend on insertion order. The relation type is in capitals,
         // with an accented one, and must still give 01.
         for (const char* u : {"B2C3D4E5-0000-4000-8000-000000000002", "A1B2C3D4-0000-4000-8000-000000000001"})
           Fila(c, "COMP_RELACIONADOS", {{"FOLIO", 10}, {"SERIE", "A"},
                                         {"TIPORELACION", "NOTA DE CRÉDITO DE LOS DOCUMENTOS RELACIONADOS"}, {"UUID", u}});
       },
       "SERIENOTACREDITO", "NOTASCRED", "DETNCRED",
       {"|1160.00|E|PPD|42501|01|A1B2C3D4-0000-4000-8000-000000000001|B2C3D4E5-0000-4000-8000-000000000002|"
        "EKU9003173C9|", "|G02|"},
       {}},
      {"traslado_xxx",
       [](Conexion& c) {
         // The header keeps its 1000 and 1160, but with type T and currency XXX both are expected
         // as 0. Payment form, method, conditions and exchange rate must be absent. The receiver
         // is the company itself.
         c.Ejecuta("UPDATE FACTURAS SET TIPODECOMPROBANTE = 'Traslado', MONEDA = ?, TOTALIMPUESTOSTRASLADADOS = 0, "
                   "RFC = 'EKU9003173C9', NOMBRE = 'ESCUELA KEMPER URGATE SA DE CV', USOCFDI = 'Por definir'",
                   {QStringLiteral("Los códigos asignados para las transacciones en que intervenga ninguna moneda")});
         // Removes the line's tax along with the header's total, so the expected text ends right
         // after the line amount.
         c.Ejecuta("DELETE FROM IMPUESTOS");
       },
       "SERIEFACTURA", "FACTURAS", "DETFAC",
       {"|A|10|2026-03-02T09:05:07|30001000000500003416|0|XXX|0|T|42501|", "|P01|43211503|", "|1000.000000||"},
       {"|03|", "CREDITO", "|PPD|", "TipoCambio"}},
      {"dolares",
       [](Conexion& c) { c.Ejecuta("UPDATE FACTURAS SET MONEDA = ?, TIPOCAMBIO = ?", {QStringLiteral("DÓLAR AMERICANO"), D("19.5")}); },
       "SERIEFACTURA", "FACTURAS", "DETFAC", {"|1000.00|USD|19.500000|1160.00|I|"}, {}},
      {"venta_global",
       [](Conexion& c) {
         // A global sale drops what an ordinary one carries: the receiver's name, the unit text
         // and the payment conditions are absent from the expected texts, though the rows still
         // hold the first two.
         c.Ejecuta("UPDATE FACTURAS SET INGRESOPOR = 'VENTA GLOBAL', RFC = 'XAXX010101000', NOMBRE = 'PUBLICO EN GENERAL', "
                   "USOCFDI = 'Por definir', METODOPAGO = ?", {QStringLiteral("Pago en una sola exhibición")});
       },
       "SERIEFACTURA", "FACTURAS", "DETFAC",
       {"|03|30001000000500003416|1000.00|MXN|", "|601|XAXX010101000|P01|43211503|ART-1|2.000000|H87|Servicio de soporte|"},
       {"CONTADO", "PUBLICO", "|Servicio|"}},
      {"solo_exentos",
       [](Conexion& c) {
         // An exempt tax is expected with base, tax and factor but neither rate nor amount, and
         // without a zero total in the summary.
         c.Ejecuta("UPDATE IMPUESTOS SET TIPOFACTOR = 'Exento', TASAOCUOTA = 0, IMPORTE = 0");
         // The total loses the 160 of VAT, leaving just the subtotal.
         c.Ejecuta("UPDATE FACTURAS SET TOTAL = ?, TOTALIMPUESTOSTRASLADADOS = 0", {D("1000")});
       },
       "SERIEFACTURA", "FACTURAS", "DETFAC", {"|1000.000000|1000.000000|002|Exento||"}, {"|0.00|"}},
      {"textos",
       [](Conexion& c) {
         // Covers how texts are cleaned: outer blanks go, inner runs become one space, the acute
         // accent and the curly quote become a plain apostrophe, and "ñ" becomes "Ñ" while "é"
         // stays. The string keeps "&", "<" and quotes as they are, without XML escapes or doubled
         // apostrophes.
         c.Ejecuta("UPDATE DETFAC SET DESCRIPCION = ?, ARTICULO = ?, UNIDAD = ?",
                   {QStringLiteral("  Tornillo d\u00B4acero  &  <tuerca> \"grande\" ni\u00F1o   caf\u00E9   "),
                    QStringLiteral("O'HARA\u2019S"), QStringLiteral("Pieza   ")});
         // A tab between spaces counts as part of the same run and also ends as one space.
         c.Ejecuta("UPDATE FACTURAS SET NOMBRE = ?", {QStringLiteral("Pe\u00F1a & O'Brien \t  Asociados")});
         // The issuer's name comes from VARSIS, not from the invoice, so it is checked separately.
         c.Ejecuta("UPDATE VARSIS SET CONTRIBUYENTE = ?", {QStringLiteral("ESCUELA KEMPER   URGATE´S")});
       },
       "SERIEFACTURA", "FACTURAS", "DETFAC",
       {"|43211503|O'HARA'S|2.000000|", "|Tornillo d'acero & <tuerca> \"grande\" ni\u00D1o café|",
        "|Pe\u00D1a & O'Brien Asociados|",
        "|ESCUELA KEMPER URGATE'S|", "|Pieza|"},
       {"''", "&amp;", "&lt;", "  "}},
      {"retenciones_aduanas_predial",
       [](Conexion& c) {
         // Retentions follow the transferred tax as numbers 2 and 3 of the same line.
         Impuesto(c, 1, 2, "Retencion", "1000", "ISR", "Tasa", "0.10", "100");
         // 1000 × 0.106667 = 106.667. The line shows it with six decimals, 106.667000, and the
         // summary with two, 106.67.
         Impuesto(c, 1, 3, "Retencion", "1000", "IVA", "Tasa", "0.106667", "106.667");
         // Retained: 100 + 106.667 = 206.667, rounded to 206.67. Total: 1160 - 206.67 = 953.33.
         c.Ejecuta("UPDATE FACTURAS SET TOTAL = ?, TOTALIMPUESTOSRETENIDOS = ?", {D("953.33"), D("206.67")});
         // Two customs numbers for one line, in order of PARTIDA. They are stored with two spaces
         // between groups and expected in the string with one.
         for (int p : {1, 2})
           Fila(c, "DATOSADUANALES", {{"SERIE", "A"}, {"FOLIO", 10}, {"CONTROL", 1}, {"PARTIDA", p},
                                      {"NOPEDIMENTOCONCATENADO", p == 1 ? "23  47  3807  3002321" : "23  47  3807  3002322"}});
         c.Ejecuta("UPDATE DETFAC SET CLAVEPREDIAL = '12345678'");
       },
       "SERIEFACTURA", "FACTURAS", "DETFAC",
       {"|1000.000000|001|Tasa|0.100000|100.000000|1000.000000|002|Tasa|0.106667|106.667000|23 47 3807 3002321|"
        "23 47 3807 3002322|12345678|001|100.00|002|106.67|206.67|002|Tasa|0.160000|160.00|160.00||"},
       {}},
      {"impuestos_locales",
       [](Conexion& c) {
         TablaImpuestosLocales(c);
         // A row with the transferred tax alone; its retained half is zero and must not produce an
         // entry.
         Fila(c, "IMPLOCALES", {{"SERIE", "A"}, {"FOLIO", 10}, {"VERSION", "1.0"}, {"TOTALTRASLADADOS", D("25")},
                                {"IMPORTETRASLADADOS", D("25")}, {"TASATRASLADADOS", D("2.5")},
                                {"DESCTRASLADADOS", "ISH"}, {"TOTALRETENCIONES", D("0")}, {"IMPORTERETENCIONES", D("0")},
                                {"TASARETENCIONES", D("0")}, {"DESCRETENCIONES", ""}});
         // The opposite row, just a retention. The expected text puts both totals first and then
         // the retention before the transfer, whatever the order of the rows.
         Fila(c, "IMPLOCALES", {{"SERIE", "A"}, {"FOLIO", 10}, {"VERSION", "1.0"}, {"TOTALTRASLADADOS", D("0")},
                                {"IMPORTETRASLADADOS", D("0")}, {"TASATRASLADADOS", D("0")}, {"DESCTRASLADADOS", ""},
                                {"TOTALRETENCIONES", D("10")}, {"IMPORTERETENCIONES", D("10")},
                                {"TASARETENCIONES", D("1")}, {"DESCRETENCIONES", "CEDULAR & CO"}});
         // Local taxes move the total as well: 1160 + 25 - 10 = 1175.
         c.Ejecuta("UPDATE FACTURAS SET TOTAL = ?", {D("1175.00")});
       },
       "SERIEFACTURA", "FACTURAS", "DETFAC", {"|160.00|160.00|1.0|10.00|25.00|CEDULAR & CO|1.00|10.00|ISH|2.50|25.00||"},
       {}},
      {"ine_con_impuestos_locales",
       [](Conexion& c) {
         TablaIne(c);
         TablaImpuestosLocales(c);
         // The blanks around the kind are intended: it has to be recognized all the same.
         c.Ejecuta("UPDATE FACTURAS SET COMPLEMENTO = ' INE '");
         // Entity 2 is inserted before entity 1, but JAL, number 1, is expected first. The empty
         // accounting identifier of COL leaves no field in the string.
         for (const auto& [p, entidad, contabilidad] : {std::tuple{2, "COL", ""}, std::tuple{1, "JAL", "123456"}})
           Fila(c, "REGINE", {{"SERIE", "A"}, {"FOLIO", 10}, {"PARTIDA", p}, {"TIPOPROCESO", "Ordinario"},
                              {"TIPOCOMITE", "Ejecutivo Estatal"}, {"CONTABILIDAD", ""}, {"CLAVEENTIDAD", entidad},
                              {"AMBITO", "Local"}, {"IDCONTABILIDAD", contabilidad}});
         Fila(c, "IMPLOCALES", {{"SERIE", "A"}, {"FOLIO", 10}, {"VERSION", "1.0"}, {"TOTALTRASLADADOS", D("25")},
                                {"IMPORTETRASLADADOS", D("25")}, {"TASATRASLADADOS", D("2.5")},
                                {"DESCTRASLADADOS", "ISH"}, {"TOTALRETENCIONES", D("0")}, {"IMPORTERETENCIONES", D("0")},
                                {"TASARETENCIONES", D("0")}, {"DESCRETENCIONES", ""}});
         // 1160 plus the 25 of local tax; the INE data carries no money.
         c.Ejecuta("UPDATE FACTURAS SET TOTAL = ?", {D("1185.00")});
       },
       "SERIEFACTURA", "FACTURAS", "DETFAC",
       // Local taxes first, then INE: its first row gives the committee, every row an
       // entity; "Local" is no scope of an ordinary process.
       {"|160.00|160.00|1.0|0.00|25.00|ISH|2.50|25.00|1.1|Ordinario|Ejecutivo Estatal|JAL|123456|COL||"},
       {"Local"}},
      // The complements whose element is the one 4.0 documents carry.
      {"iedu",
       [](Conexion& c) {
         c.Ejecuta("UPDATE FACTURAS SET COMPLEMENTO = 'IEDU'");
         // The name and the authorization carry an apostrophe, quotes, "&" and angle brackets,
         // which the string is expected to show unescaped.
         Fila(c, "REGIEDU", {{"SERIE", "A"}, {"FOLIO", 10}, {"VERSION", "1.0"},
                             {"NOMBREALUMNO", QString::fromUtf8("María José O'Connor & \"Peña\"")},
                             {"CURP", "GORM100101MDFRRR01"}, {"NIVELEDUCATIVO", "Primaria"},
                             {"AUTRVOE", "RVOE <2019>"}, {"RFCPAGO", "GORM800101AB1"}});
       },
       "SERIEFACTURA", "FACTURAS", "DETFAC",
       // Inside the concept, after its taxes and before the summary.
       {"|0.160000|160.000000|1.0|María José O'Connor & \"Peña\"|GORM100101MDFRRR01|Primaria|RVOE <2019>|"
        "GORM800101AB1|002|Tasa|0.160000|160.00|160.00||"},
       {}},
      {"comercio_exterior",
       [](Conexion& c) {
         // Loads more catalog rows before the complement's own, which store countries and states
         // by description.
         CargaCatalogosNotarios(c);
         Fila(c, "CAT_ESTADOS", {{"C_ESTADO", "JAL"}, {"C_PAIS", "MEX"}, {"C_DESCRIPCION", "Jalisco"}});
         // The receiver is foreign: the generic RFC goes with a residence, stored by description
         // and expected as USA, and a foreign tax number.
         c.Ejecuta("UPDATE FACTURAS SET COMPLEMENTO = 'CExterior', RFC = 'XEXX010101000', NOMBRE = 'ACME INC', "
                   "RESIDENCIAFISCAL = 'Estados Unidos (los)', NUMREGIDTRIB = '123456789', USOCFDI = 'Por definir'");
         // The sender's state and country are expected as codes, JAL and MEX, while the
         // addressee's "TX" passes through as it is. The empty transfer reason leaves no field.
         Fila(c, "COMERCIOEXTERIOR",
              {{"SERIE", "A"}, {"FOLIO", 10}, {"VERSION", "1.1"}, {"MOTIVOTRASLADO", ""}, {"TIPOOPERACION", "2"},
               {"CLAVEDEPEDIMENTO", "A1"}, {"CERTIFICADOORIGEN", "0"}, {"INCOTERM", "FOB"}, {"SUBDIVISION", "0"},
               {"TIPOCAMBIOUSD", D("17.25")}, {"TOTALUSD", D("57.97")}, {"ECALLE", "Av. Patria"},
               {"ENUMEXTERIOR", "100"}, {"EESTADO", "Jalisco"}, {"EPAIS", QString::fromUtf8("México")},
               {"ECODIGOPOSTAL", "44100"}, {"DNUMREGIDTRIB", "987654321"}, {"DNOMBRE", "ACME & SONS"},
               {"DCALLE", "Elm Street"}, {"DESTADO", "TX"}, {"DPAIS", "Estados Unidos (los)"},
               {"DCODIGOPOSTAL", "75001"}});
         // NOIDENTIFICACION repeats the article of the invoice line. The dollar value comes from
         // the invoice, 1000 / 17.25 = 57.97, and the unit value from halving it, 28.99;
         // multiplying back would give 57.98.
         Fila(c, "COMERCIOEXTERIORMERCANCIA",
              {{"SERIE", "A"}, {"FOLIO", 10}, {"PARTIDA", 1}, {"NOIDENTIFICACION", "ART-1"},
               {"FRACCIONARANCELARIA", "84713001"}, {"CANTIDADADUANA", D("2")}, {"UNIDADADUANA", "06"},
               {"VALORUNITARIOADUANA", D("28.99")}, {"VALORDOLARES", D("57.97")}});
         // Joined to the goods row by PARTIDA and NOIDENTIFICACION. The empty submodel is left out
         // of the string.
         Fila(c, "DESCRIPCIONESESPECIFICAS",
              {{"SERIE", "A"}, {"FOLIO", 10}, {"PARTIDA", 1}, {"NOIDENTIFICACION", "ART-1"}, {"MARCA", "ACME"},
               {"MODELO", "X1"}, {"SUBMODELO", ""}, {"NUMEROSERIE", "SN-001"}});
       },
       "SERIEFACTURA", "FACTURAS", "DETFAC",
       {"|XEXX010101000|ACME INC|USA|123456789|P01|", "|160.00|160.00|1.1|2|A1|0|FOB|0|17.25|57.97|Av. Patria|100|JAL|"
        "MEX|44100|987654321|ACME & SONS|Elm Street|TX|USA|75001|ART-1|84713001|2.000|06|28.99|57.97|ACME|X1|SN-001||"},
       {}},
      {"notarios",
       [](Conexion& c) {
         CargaCatalogosNotarios(c);
         // The header's complement kind stays empty in this case. The "0" of each co-ownership
         // flag is expected as "No", and the state without its accent must still give 09.
         Fila(c, "NOTARIOSPUBLICOS",
              {{"SERIE", "A"}, {"FOLIO", 10}, {"VERSION", "1.0"}, {"NUMINSTRUMENTONOTARIAL", 4521},
               {"FECHAINSTNOTARIAL", F("2026-02-27T00:00:00")}, {"MONTOOPERACION", D("1500000")},
               {"SUBTOTAL", D("1000")}, {"IVA", D("160")}, {"CURP", "GOMA800101HDFRRL09"}, {"NUMNOTARIA", 17},
               {"ENTIDADFEDERATIVA", "Ciudad de Mexico"}, {"ADSCRIPCION", ""}, {"COPROPIEDADENAJENANTE", "0"},
               {"COPROPIEDADADQUIRIENTE", "0"}});
         // The state is in capitals here and must give the same 09; the property type is stored by
         // description and expected as 03.
         Fila(c, "DESCINMUEBLES", {{"SERIE", "A"}, {"FOLIO", 10}, {"PARTIDA", 1},
                                   {"TIPOINMUEBLE", QString::fromUtf8("Casa habitación")}, {"CALLE", "Av. Insurgentes"},
                                   {"MUNICIPIO", QString::fromUtf8("Coyoacán")}, {"ESTADO", "CIUDAD DE MEXICO"},
                                   {"PAIS", QString::fromUtf8("México")}, {"CODIGOPOSTAL", "04000"}});
         // Seller and buyer share PARTIDA 1 and differ by ENAJENANTEOADQUIRIENTE. The buyer's
         // empty CURP leaves no field, and without co-ownership the percentage isn't expected
         // either.
         for (const auto& [lado, nombre, apellido, rfc, curp] :
              {std::tuple{"Enajenante", "JOSE", "NUNEZ", "NUPJ800101AB1", "NUPJ800101HDFXXX01"},
               std::tuple{"Adquiriente", "ANA", "LOPEZ", "LOPA900101AB2", ""}})
           Fila(c, "ENAJENANTESYADQUIRIENTES",
                {{"SERIE", "A"}, {"FOLIO", 10}, {"PARTIDA", 1}, {"ENAJENANTEOADQUIRIENTE", lado}, {"NOMBRE", nombre},
                 {"APELLIDOPATERNO", apellido}, {"RFC", rfc}, {"CURP", curp}, {"PORCENTAJE", D("100")}});
       },
       "SERIEFACTURA", "FACTURAS", "DETFAC",
       // Whatever the complement kind: the document has the notaries' rows.
       {"|160.00|160.00|1.0|03|Av. Insurgentes|Coyoacán|09|MEX|04000|4521|2026-02-27|1500000.00|1000.00|160.00|"
        "GOMA800101HDFRRL09|17|09|No|JOSE|NUNEZ|NUPJ800101AB1|NUPJ800101HDFXXX01|No|ANA|LOPEZ|LOPA900101AB2||"},
       {}},
      {"construccion",
       [](Conexion& c) {
         // Loaded before the building site's row, whose state is stored as "Hidalgo" and expected
         // as 13.
         CargaCatalogosNotarios(c);
         c.Ejecuta("UPDATE FACTURAS SET COMPLEMENTO = 'SPCONSTRUCCION'");
         Fila(c, "REGSPCONSTRUCCION",
              {{"SERIE", "A"}, {"FOLIO", 10}, {"VERSION", "1.0"}, {"NUMPERLICOAUT", "LIC-77"},
               {"IMBCALLE", "Calle Hidalgo"}, {"IMBNUMEXTERIOR", "12"}, {"IMBCOLONIA", "Centro"},
               {"IMBMUNICIPIO", "Pachuca"}, {"IMBESTADO", "Hidalgo"}, {"IMBCODIGOPOSTAL", "42000"}});
       },
       "SERIEFACTURA", "FACTURAS", "DETFAC",
       {"|160.00|160.00|1.0|LIC-77|Calle Hidalgo|12|Centro|Pachuca|13|42000||"},
       {}},
      {"vehiculo_usado",
       [](Conexion& c) {
         c.Ejecuta("UPDATE FACTURAS SET COMPLEMENTO = 'VEHICULOSUSADOS'");
         // The amounts are expected with six decimals, so 118000.25 becomes 118000.250000. The
         // empty engine number and NIV are left out.
         Fila(c, "VEHICULOS_USADOS",
              {{"SERIE", "A"}, {"FOLIO", 10}, {"VERSION", "1.0"}, {"MONTOADQUISICION", D("150000")},
               {"MONTOENAJENACION", D("120000")}, {"CLAVEVEHICULAR", "0040105"}, {"MARCA", "NISSAN"},
               {"TIPO", "SEDAN"}, {"MODELO", "2019"}, {"NUMEROMOTOR", ""}, {"NUMEROSERIE", "SER0042"}, {"NIV", ""},
               {"VALOR", D("118000.25")}});
         // The customs data of the vehicle, joined to it by series and folio alone; the date is
         // expected without its time.
         Fila(c, "VEHICULOS_ADUANEROS", {{"SERIE", "A"}, {"FOLIO", 10}, {"NUMERO", "19 47 3807 9000"},
                                         {"FECHA", F("2019-03-04T00:00:00")}, {"ADUANA", "NUEVO LAREDO"}});
       },
       "SERIEFACTURA", "FACTURAS", "DETFAC",
       {"|160.00|160.00|1.0|150000.000000|120000.000000|0040105|NISSAN|SEDAN|2019|SER0042|118000.250000|"
        "19 47 3807 9000|2019-03-04|NUEVO LAREDO||"},
       {}},
      {"detallista",
       [](Conexion& c) {
         // Lines of another company's addenda are not part of the complement.
         AgregaLineasAddenda(c, "SORIANA", {"<soriana>1</soriana>"});
         // These lines are numbered from 2, after the foreign one. The header's complement kind
         // isn't set, so the addenda name is what singles them out.
         AgregaLineasAddenda(c, "LIVERPOOL", LineasDetallista());
       },
       "SERIEFACTURA", "FACTURAS", "DETFAC",
       {"|160.00|160.00|AMC8.1|4500123456|2026-02-27|0007504000019|0000000012345|123456|1000.00|AJ|0.00||"},
       {"soriana", "INVOICE", "ATZ"}},
  };
  return casos;
}
