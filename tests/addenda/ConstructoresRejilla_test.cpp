// The lines of the companies whose addenda carries lines, built from captured
// values, grid lines and the document's lines alone.
#include <gtest/gtest.h>

#include <functional>

#include "addenda/AddendasRejilla.h"

namespace {

// A Sanofi grid line as the form's inputs write it.
QStringList LineaSanofi(const char* unidad, const char* disponible = "0") {
  // Eleven cells whose order is the column order that the builder reads by position, so a cell
  // cannot be moved or dropped. The figures agree with one another: 2.00 at 10.50 is 21.00, and
  // 16% of that is 3.36.
  QStringList c = {"Articulo 1", "", "0001", "0000000000", "0000000000", "2.00", "10.50", "21.00",
                   QString::fromUtf8(unidad), "16.00", "3.36"};
  // The last six cells share one value, which brings the row to 17 cells.
  for (int i = 0; i < 6; ++i) c << QString::fromUtf8(disponible);
  return c;
}

// Numbers arrive here already formatted as text, with their leading zeros and decimals, and the
// expected lines show them unchanged. The spaces and the "&" in the notes are there to exercise
// trimming and escaping.
ValoresAddenda EncabezadoSanofi() {
  return {{"cmbTipoDocto", "01-Factura"}, {"tdbNumOrden", "0000012345"}, {"tdbNumProveedor", "0000000077"},
          {"TxtMoneda", "MXN"}, {"tdbRetImpuesto", "0.00"}, {"tdbImporteTotal", "1234.50"},
          {"txtObservacionesSanofi", "  A & B  "}, {"txtCuentaCorreo", "a@b.mx"}, {"txtDisponibleEnc1", "0"},
          {"txtDisponibleEnc2", "0"}, {"txtDisponibleEnc3", "0"}, {"txtDisponibleEnc4", "0"}};
}

// Price and amount are the same for every line and unrelated to the quantity. They are picked for
// their decimals: 1234.5 has to be filled to 1234.50, and 0.125 rounded to 0.13.
LineaDocumentoAddenda LineaMabe(int partida, const char* articulo, const char* descripcion, const char* unidad,
                                const char* cantidad) {
  LineaDocumentoAddenda l;
  l.partida = partida;
  l.articulo = QString::fromUtf8(articulo);
  l.descripcion = QString::fromUtf8(descripcion);
  l.unidad = QString::fromUtf8(unidad);
  l.cantidad = Decimal::De(cantidad);
  l.precio = Decimal::De("1234.5");
  l.importe = Decimal::De("0.125");
  return l;
}

// The base for both tests of this builder. The postal code holds only spaces and the other address
// fields are absent, so the delivery line carries the plant alone. The currency and the supplier
// have spaces around them that must not reach the output.
ValoresAddenda ValoresMabe() {
  return {{"txtTipoDocumento", "FACTURA"}, {"txtVersion", "2.0"}, {"txtOrdenCompra", "A&B"},
          {"txtreferencia1", "R1"}, {"txtreferencia2", ""}, {"txtcodigoproveedor", " P9 "},
          {"txtplantaentrega", "PL"}, {"txtCP", "   "}, {"txttipotraslado", "I.V.A"}, {"TDBNtasatraslado", "16"},
          {"TDBNImporteTraslado", "160"}, {"txtMoneda", " USD "}, {"tdbTipoCambio", "17.5"},
          {"txtImporteLetra", "MIL PESOS"}, {"TDBNSubTotalImporte", "1234.5"}, {"TDBNTotalImporte", "0.125"}};
}

// A line expected at its place (counted from 1).
struct Linea {
  int partida;
  const char* texto;
};
// Reads by index with no check of the length, so the caller must have asserted the size of the
// list before. The case name and the position go into the message because many lines are compared
// by this one statement.
void RevisaLineas(const QStringList& l, std::initializer_list<Linea> esperadas, const char* caso = "") {
  for (const auto& e : esperadas) EXPECT_EQ(l[e.partida - 1].toStdString(), e.texto) << caso << " " << e.partida;
}

// Captured values changed from a base: the line they give at its place.
struct CasoCambio {
  const char* nombre;
  // Key and new value. A key that the base does not have is added, which is how the address fields
  // get in.
  std::vector<std::pair<const char*, const char*>> cambios;
  // Counted from 1, like the positions in Linea.
  int partida;
  const char* linea;
};
// Each case builds its lines from the base with its changes: as many as
// `tamano`, its line, and the lines every case keeps.
void RevisaCambios(const ValoresAddenda& base, std::initializer_list<CasoCambio> casos, qsizetype tamano,
                   const std::function<QStringList(const ValoresAddenda&)>& lineas,
                   std::initializer_list<Linea> fijas = {}) {
  // The cases run in order. A wrong size leaves this function at the ASSERT below, so the
  // remaining cases are not run, but the test that called it goes on.
  for (const auto& c : casos) {
    // Works on a copy, so the base is the same for every case.
    ValoresAddenda v = base;
    for (const auto& [k, val] : c.cambios) v[k] = QString::fromUtf8(val);
    const QStringList l = lineas(v);
    // Protects the two reads by index that follow.
    ASSERT_EQ(l.size(), tamano) << c.nombre;
    EXPECT_EQ(l[c.partida - 1].toStdString(), c.linea) << c.nombre;
    // The fixed lines are compared again in every case, to show that a change does not disturb its
    // surroundings.
    RevisaLineas(l, fijas, c.nombre);
  }
}

}  // namespace

// Seventeen lines up to the end of the header, seventeen for each grid line and two to close: 17 +
// 2 * 17 + 2 = 53. The second group therefore opens at 18 + 17 = 35, and its unit is at 25 + 17 =
// 42.
TEST(AddendaSanofi, CincuentaYTresLineasConSuOrden) {
  // The two units differ in form: one has a code and a description and gives just "KG", the other
  // has no separator and is written whole.
  const QStringList l = AddendaSanofi::Lineas(EncabezadoSanofi(), {LineaSanofi("KG - KILOGRAMO"), LineaSanofi("CAJA")},
                                              "urn:sanofi");
  ASSERT_EQ(l.size(), 53);
  RevisaLineas(l, {
      {1, "<sanofi:sanofi xmlns:sanofi=\"urn:sanofi\" version=\"1.0\" xsi:schemaLocation=\"urn:sanofi urn:sanofi/sanofi.xsd\">"},
      {2, "\t<sanofi:Documento>"},
      {4, "\t\t\t<sanofi:TIPO_DOCTO>01</sanofi:TIPO_DOCTO>"},
      {5, "\t\t\t<sanofi:NUM_ORDEN>0000012345</sanofi:NUM_ORDEN>"},
      {7, "\t\t\t<sanofi:FCTCONV>1.0000</sanofi:FCTCONV>"},
      {10, "\t\t\t<sanofi:IMP_TOTAL>1234.50</sanofi:IMP_TOTAL>"},
      {11, "\t\t\t<sanofi:OBSERVACIONES>A &amp; B</sanofi:OBSERVACIONES>"},
      {17, "\t\t</sanofi:header>"},
      {18, "\t\t<sanofi:details>"},
      {25, "\t\t\t<sanofi:UNIDAD_MEDIDA>KG</sanofi:UNIDAD_MEDIDA>"},
      {34, "\t\t</sanofi:details>"},
      {35, "\t\t<sanofi:details>"},
      {42, "\t\t\t<sanofi:UNIDAD_MEDIDA>CAJA</sanofi:UNIDAD_MEDIDA>"},
      {51, "\t\t</sanofi:details>"},
      {52, "\t</sanofi:Documento>"},
      {53, "</sanofi:sanofi>"},
  });
}

// Without grid lines the result has 17 + 2 = 19 lines, whatever the header holds. An empty order
// number keeps its element, and a document type of "02-Nota" leaves its element empty, while
// "01-Factura" gives 01.
TEST(AddendaSanofi, ValoresDelEncabezadoYUnidades) {
  RevisaCambios(
      EncabezadoSanofi(),
      {
          {"otro tipo de documento", {{"cmbTipoDocto", "02-Nota"}}, 4, "\t\t\t<sanofi:TIPO_DOCTO></sanofi:TIPO_DOCTO>"},
          {"moneda escapada", {{"TxtMoneda", "M<N"}}, 8, "\t\t\t<sanofi:MONEDA>M&lt;N</sanofi:MONEDA>"},
          {"disponible recortado", {{"txtDisponibleEnc3", " 'x' "}}, 15,
           "\t\t\t<sanofi:DISPONIBLE_3>&apos;x&apos;</sanofi:DISPONIBLE_3>"},
          {"orden vacia", {{"tdbNumOrden", ""}}, 5, "\t\t\t<sanofi:NUM_ORDEN></sanofi:NUM_ORDEN>"},
      },
      19, [](const ValoresAddenda& v) { return AddendaSanofi::Lineas(v, {}, "urn:sanofi"); });
  // The code is what comes before the first " - ", so "A - B - C" gives A. A text without that
  // separator is kept whole, including its outer spaces, and comes back already escaped: " C&J "
  // becomes " C&amp;J ".
  const struct {
    const char* celda;
    const char* codigo;
  } unidades[] = {{"KG - KILOGRAMO", "KG"}, {"PZ - PIEZA", "PZ"}, {"CAJA", "CAJA"}, {"A - B - C", "A"},
                  {" C&J ", " C&amp;J "}, {"", ""}};
  for (const auto& u : unidades)
    EXPECT_EQ(AddendaSanofi::CodigoUnidad(QString::fromUtf8(u.celda)).toStdString(), u.codigo) << u.celda;
}

// Twelve fixed lines plus one for each document line, 12 + 3 = 15. The folio and the date come in
// as arguments and not from the captured values.
TEST(AddendaMabe, QuinceLineasConSusValores) {
  // Each line tests other limits. Quantities are written whole, so 2.5 gives 3 and 0.4 gives 0. An
  // empty article and a blank unit become "-", but an empty description stays empty. The unit is
  // trimmed and cut to three letters (PIE), the article keeps its leading spaces, and the long
  // description ends after 35 characters.
  const std::vector<LineaDocumentoAddenda> lineas = {
      LineaMabe(1, "", "", "  ", "2.5"), LineaMabe(2, "  ART-2", "Descripción de cincuenta caracteres exactos, sí 123",
                                                   " PIEZA ", "1"),
      LineaMabe(3, "A\"3", "x<y", "KG", "0.4")};
  const QStringList l = AddendaMabe::Lineas(ValoresMabe(), 52375239, lineas, QDate(2024, 3, 5), "urn:mabe");
  ASSERT_EQ(l.size(), 15);
  RevisaLineas(l, {
      {1, "<mabe:Factura xmlns:mabe=\"urn:mabe\" xsi:schemaLocation=\"urn:mabe urn:mabe/mabev1.xsd\" version=\"1.0\" "
          "tipoDocumento=\"FACTURA\" folio=\"52375239\" fecha=\"2024-03-05\" ordenCompra=\"A&amp;B\" referencia1=\"R1\" "
          "referencia2=\"\"> "},
      {2, "<mabe:Moneda tipoMoneda=\"USD\" tipoCambio=\"17.5000\" importeConLetra=\"MIL PESOS\"/>"},
      {3, "  <mabe:Proveedor codigo=\"P9\"/>"},
      {4, "  <mabe:Entrega plantaEntrega=\"PL\"/>"},
      {5, "<mabe:Detalles>"},
      {6, "<mabe:Detalle noLineaArticulo=\"1\" codigoArticulo=\"-\" descripcion=\"\" unidad=\"-\" cantidad=\"3\" "
          "precioSinIva=\"1234.50\" importeSinIva=\"0.13\"/>"},
      {7, "<mabe:Detalle noLineaArticulo=\"2\" codigoArticulo=\"  ART-2\" descripcion=\"Descripción de cincuenta caracteres\" "
          "unidad=\"PIE\" cantidad=\"1\" precioSinIva=\"1234.50\" importeSinIva=\"0.13\"/>"},
      {8, "<mabe:Detalle noLineaArticulo=\"3\" codigoArticulo=\"A&quot;3\" descripcion=\"x&lt;y\" unidad=\"KG\" "
          "cantidad=\"0\" precioSinIva=\"1234.50\" importeSinIva=\"0.13\"/>"},
      {9, "</mabe:Detalles>"},
      {10, "<mabe:Subtotal importe=\"1234.50\"/>"},
      {11, "<mabe:Traslados>"},
      {12, "<mabe:Traslado tipo=\"I.V.A\" tasa=\"16\" importe=\"160.00\"/>"},
      {13, "</mabe:Traslados>"},
      {14, "<mabe:Total importe=\"0.13\"/>"},
      {15, "</mabe:Factura>"},
  });
}

// With no document lines there are 12 lines, so the tax line moves from 12 to 9. Pesos always
// write an exchange rate of 1, even with 20 captured, while dollars with a rate of 0 leave the
// attribute out. In the address the outer number is trimmed and the street is not. The tax rate is
// written without decimals: 16 stays 16, and 0.16 gives 0.
TEST(AddendaMabe, TipoDeCambioEntregaYTasa) {
  RevisaCambios(
      ValoresMabe(),
      {
          {"pesos: cambio 1", {{"txtMoneda", "MXN"}, {"tdbTipoCambio", "20"}}, 2,
           "<mabe:Moneda tipoMoneda=\"MXN\" tipoCambio=\"1\" importeConLetra=\"MIL PESOS\"/>"},
          {"dolares sin cambio", {{"tdbTipoCambio", "0"}}, 2,
           "<mabe:Moneda tipoMoneda=\"USD\" importeConLetra=\"MIL PESOS\"/>"},
          {"entrega completa",
           {{"txtCalle", " Reforma "}, {"txtNoExterior", " 10 "}, {"txtNoInterior", "B"}, {"txtCP", "06600"}}, 4,
           "  <mabe:Entrega plantaEntrega=\"PL\" calle=\" Reforma \" noInterior=\"B\" noExterior=\"10\" "
           "codigoPostal=\"06600\"/>"},
          {"tasa como fraccion", {{"TDBNtasatraslado", "0.16"}}, 9,
           "<mabe:Traslado tipo=\"I.V.A\" tasa=\"0\" importe=\"160.00\"/>"},
      },
      12, [](const ValoresAddenda& v) { return AddendaMabe::Lineas(v, 7, {}, QDate(2024, 3, 5), "urn:mabe"); },
      {{5, "<mabe:Detalles>"}, {6, "</mabe:Detalles>"}});
}

namespace {
// The document's identity for the builders that print it; the tests vary only the series and the
// folio.
DocumentoAddenda Doc(const char* serie, qint32 folio) {
  DocumentoAddenda d;
  d.sSerieDoc = serie;
  d.lFolioDoc = folio;
  d.sTablaDoc = "FACTURAS";
  d.sTablaDetalle = "DETFAC";
  return d;
}
// A Pilgrim's grid line: Pedido, Posición, Material, Cantidad, UdeM, Precio, Entrada,
// Referencia, Pedimento, Factura P., Boletas.
QStringList LineaPilgrims(const char* pedido, const char* cantidad = "0.000", const char* udem = "",
                          const char* precio = "0.00", const char* entrada = "", const char* material = "") {
  // The defaults are the values that make an optional element disappear: zero for quantity and
  // price, empty for the texts. A case thus passes only the cell it is about. The position is
  // fixed at "1".
  return {pedido, "1", material, cantidad, udem, precio, entrada, "", "", "", ""};
}
}  // namespace

// Four lines around the grid lines and three for each one: its start tag, its reference and its
// end tag. The buyer is blank and writes nothing, so the groups start at index 3. The series " A "
// is trimmed before it is joined to the folio.
TEST(AddendaPilgrims, LineasEnOrdenInversoYOpcionales) {
  const ValoresAddenda v = {{"txtProveedor", " 123 "}, {"txtComprador", "   "}, {"txtProceso", "01"}};
  const QStringList l = AddendaPilgrims::Lineas(v, {LineaPilgrims("P1"), LineaPilgrims("P2"), LineaPilgrims("P3")},
                                                Doc(" A ", 125));
  ASSERT_EQ(l.size(), 4 + 3 * 3);
  EXPECT_EQ(l[0], "<Pilgrims>");
  EXPECT_EQ(l[1], "<Proveedor>123</Proveedor>");
  EXPECT_EQ(l[2], "<Proceso>01</Proceso>");
  // The line added last goes first.
  EXPECT_EQ(l[3], "<Partida  Pedido=\"P3\" Posicion=\"1\">");
  EXPECT_EQ(l[4], "<Referencia>A125</Referencia>");
  EXPECT_EQ(l[5], "</Partida>");
  EXPECT_EQ(l[6], "<Partida  Pedido=\"P2\" Posicion=\"1\">");
  // The first line added ends up last, at 3 + 2 * 3 = 9.
  EXPECT_EQ(l[9], "<Partida  Pedido=\"P1\" Posicion=\"1\">");
  EXPECT_EQ(l.last(), "</Pilgrims>");

  // An optional element is written only when its cell says something. A quantity must be above
  // zero and keeps its thousands comma; a unit must be a number other than zero and is copied as
  // typed, so "01" and ".5" pass while "KG" and "00" do not; an entry of "0" is left out.
  const struct {
    const char* nombre;
    QStringList linea;
    QStringList esperadas;  // between the start tag and the Referencia line
  } casos[] = {
      {"cantidad con miles", LineaPilgrims("P", "1,234.500"), {"<Cantidad>1,234.500</Cantidad>"}},
      {"cantidad negativa", LineaPilgrims("P", "-1.000"), {}},
      {"precio a dos decimales", LineaPilgrims("P", "0.000", "", "12.345"), {"<Precio>12.35</Precio>"}},
      {"udem numerica", LineaPilgrims("P", "0.000", "01"), {"<UdeM>01</UdeM>"}},
      {"udem .5", LineaPilgrims("P", "0.000", ".5"), {"<UdeM>.5</UdeM>"}},
      {"udem con letra", LineaPilgrims("P", "0.000", "KG"), {}},
      {"udem 00", LineaPilgrims("P", "0.000", "00"), {}},
      {"entrada", LineaPilgrims("P", "0.000", "", "0.00", "998"), {"<Entrada>998</Entrada>"}},
      {"entrada cero", LineaPilgrims("P", "0.000", "", "0.00", "0"), {}},
      {"material escapado", LineaPilgrims("P", "0.000", "", "0.00", "", " M&1 "), {"<Material>M&amp;1</Material>"}},
  };
  for (const auto& c : casos) {
    const QStringList r = AddendaPilgrims::Lineas(v, {c.linea}, Doc("A", 125));
    // Takes off the first four lines (root, supplier, process, start tag) and the last three
    // (reference and the two end tags), hence size - 7. With no optional element the list has
    // exactly 7 lines and the middle is empty.
    EXPECT_EQ(r.mid(4, r.size() - 7), c.esperadas) << c.nombre;
  }
  // A buyer shifts the numbering by one; a quote in the order is escaped.
  const QStringList conComprador = AddendaPilgrims::Lineas({{"txtProveedor", "1"}, {"txtComprador", "Ana"}, {"txtProceso", "01"}},
                                                          {LineaPilgrims("P\"1")}, Doc("A", 1));
  EXPECT_EQ(conComprador[2], "<Comprador>Ana</Comprador>");
  EXPECT_EQ(conComprador[4], "<Partida  Pedido=\"P&quot;1\" Posicion=\"1\">");
}

// Seven fixed lines, two for each group of orders and one for each reception. The combos give only
// their code: "S001", and for the division its first four characters, so "DIV " keeps a space.
// DOLARES is written as USD.
TEST(AddendaCommsa, GruposDePedidoYSecciones) {
  ValoresAddenda v = {{"CmbEnviar", "1 - Factura con pedido"}, {"CmbClase", "PE - Factura con pedido de compra"},
                      {"CmbSociedad", "S001 - Altos Hornos de Mexico"}, {"CmbNumDivision", "DIV   - DIVISION"},
                      {"TxtNumProv", "0000000123"}, {"TxtCorreo", "a&b@c.mx"}, {"cmbTipoMoneda", "DOLARES"},
                      {"DTPinicio", "2024-03-05"}, {"DTPfin", "2024-03-31"}};
  // P1 comes back after P2, and it opens a new group instead of joining the first: 3 groups and 3
  // receptions make 7 + 6 + 3 = 16. Receptions keep the order of the grid.
  const QStringList tres = AddendaCommsa::Lineas(v, {{"P1", "R1"}, {"P2", "R2"}, {"P1", "R3"}}, {}, "urn:ahmsa");
  ASSERT_EQ(tres.size(), 7 + 2 * 3 + 3);
  EXPECT_EQ(tres[0], "<ahmsa:AddendaAHM xmlns:ahmsa=\"urn:ahmsa\" xsi:schemaLocation=\"urn:ahmsa urn:ahmsa/AddendaAHM.xsd\" "
                     "Version=\"1.0\">");
  EXPECT_EQ(tres[1], "<ahmsa:Documento Tipo=\"1\" Clase=\"PE\">");
  EXPECT_EQ(tres[2], "<ahmsa:Encabezado NumSociedad=\"S001\" NumDivision=\"DIV \" NumProveedor=\"0000000123\" "
                     "Correo=\"a&amp;b@c.mx\" Moneda=\"USD\"/>");
  EXPECT_EQ(tres.mid(3, 11),
            (QStringList{"<ahmsa:Detalle>", "<ahmsa:Pedido Num=\"P1\">", "<ahmsa:Recepcion>R1</ahmsa:Recepcion>",
                         "</ahmsa:Pedido>", "<ahmsa:Pedido Num=\"P2\">", "<ahmsa:Recepcion>R2</ahmsa:Recepcion>",
                         "</ahmsa:Pedido>", "<ahmsa:Pedido Num=\"P1\">", "<ahmsa:Recepcion>R3</ahmsa:Recepcion>",
                         "</ahmsa:Pedido>", "</ahmsa:Detalle>"}));
  // Equal consecutive orders share a group; "p1" is another order.
  EXPECT_EQ(AddendaCommsa::Lineas(v, {{"P1", "R1"}, {"P1", "R2"}, {"p1", "R3"}}, {}, "u").size(), 7 + 2 * 2 + 3);
  // The smallest case, one group with one reception: 7 + 2 + 1 = 10. The positions below are
  // counted from it.
  EXPECT_EQ(AddendaCommsa::Lineas(v, {{"P1", "R1"}}, {}, "u").size(), 10);

  // The five boxes switch on the optional sections. Four add one line each, and the attachments
  // add a pair of tags plus one line for each file: 10 + 4 + 2 + 2 = 18.
  for (const char* k : {"ChkHServicio", "ChkTransporte", "ChkCxPagar", "ChkLiquidacion", "ChkAnxs"}) v[k] = "1";
  const QStringList todo = AddendaCommsa::Lineas(v, {{"P1", "R<1>"}}, {{"a.pdf"}, {"b.xml"}}, "u");
  ASSERT_EQ(todo.size(), 18);
  EXPECT_EQ(todo[5], "<ahmsa:Recepcion>R&lt;1&gt;</ahmsa:Recepcion>");
  // The number was not captured, but a checked box writes its element all the same, with the
  // attribute empty.
  EXPECT_EQ(todo[7], "<ahmsa:HojaServicio Num=\"\"/>");
  EXPECT_EQ(todo[9], "<ahmsa:CtaxPag Num=\"\" Ejercicio=\"\"/>");
  // The dates are captured as year-month-day and written as day.month.year.
  EXPECT_EQ(todo[10], "<ahmsa:Liquidacion FechaInicio=\"05.03.2024\" FechaFin=\"31.03.2024\"/>");
  // The attachments follow the end of the detail at index 11, unlike the other sections, which sit
  // inside it.
  EXPECT_EQ(todo.mid(12, 4), (QStringList{"<ahmsa:Anexos>", "<ahmsa:Anexo>a.pdf</ahmsa:Anexo>",
                                          "<ahmsa:Anexo>b.xml</ahmsa:Anexo>", "</ahmsa:Anexos>"}));
  // The attachments box stays on with an empty list, and the pair of tags is still written, right
  // after the detail.
  v["ChkHServicio"] = v["ChkTransporte"] = v["ChkCxPagar"] = v["ChkLiquidacion"] = "0";
  EXPECT_EQ(AddendaCommsa::Lineas(v, {{"P1", "R1"}}, {}, "u").mid(7, 3),
            (QStringList{"</ahmsa:Detalle>", "<ahmsa:Anexos>", "</ahmsa:Anexos>"}));
}

// Twenty-one fixed lines plus one for each order reference, 21 + 3 = 24. The references start at
// index 6.
TEST(AddendaDupont, VeinticuatroLineasConTresOrdenes) {
  ValoresAddenda v = {{"TxtRequestForPaymentType", " SimpleInvoiceType "}, {"TxtcontentVersion", "1.3.1"},
                      {"TxtdocumentStructureVersion", "AMC7.1"}, {"CmbdocumentStatus", "ORIGINAL"},
                      {"DTPDeliveryDate", "2024-03-05"}, {"CmbentityType", "1 - INVOICE = Factura"},
                      {"Txttext", " a@b.mx "}, {"Txtname", "Ana & Co"}, {"CmbCurrencyISOCoder", "USD = Dolar"}};
  // The third reference has no type, and it is written anyway with the attribute empty. The blanks
  // around 45001 are removed.
  const QStringList l = AddendaDupont::Lineas(v, {{"ON", " 45001 "}, {"ON", "Memo Order"}, {"", "Consigna"}}, Doc("A", 125));
  ASSERT_EQ(l.size(), 24);
  EXPECT_EQ(l[0], "<requestForPayment type=\"SimpleInvoiceType\" contentVersion=\"1.3.1\" documentStructureVersion=\"AMC7.1\" "
                  "documentStatus=\"ORIGINAL\" DeliveryDate=\"2024-03-05\">");
  EXPECT_EQ(l[2], "<entityType>INVOICE</entityType>");
  EXPECT_EQ(l[3], "<uniqueCreatorIdentification>A125</uniqueCreatorIdentification>");
  EXPECT_EQ(l[6], "<referenceIdentification type=\"ON\">45001</referenceIdentification>");
  EXPECT_EQ(l[8], "<referenceIdentification type=\"\">Consigna</referenceIdentification>");
  EXPECT_EQ(l[9], "</orderIdentification>");
  EXPECT_EQ(l[13], "<text>a@b.mx</text>");
  EXPECT_EQ(l[19], "<name>Ana &amp; Co</name>");
  EXPECT_EQ(l[22], "<currency currencyISOCode=\"USD\"/>");
  EXPECT_EQ(l[23], "</requestForPayment>");
  // Each entry writes the type it names; typed currencies outside the list give none.
  const struct {
    const char* entrada;
    const char* tipo;
  } entidades[] = {{"3 - LEASE_RECEIPT = Recibo de arrendamiento", "LEASE_RECEIPT"},
                   {"7 - TRANSPORT_DOCUMENT = Carta porte", "TRANSPORT_DOCUMENT"},
                   {" 5 - AUTO_INVOICE= Auto Factura", "AUTO_INVOICE"},
                   {"8", ""},
                   {"", ""}};
  // The type is the text between the dash and the equals sign, with or without a space before the
  // sign. An entry with no such text, such as "8", gives an empty type.
  for (const auto& e : entidades) EXPECT_EQ(AddendaDupont::TipoEntidad(e.entrada).toStdString(), e.tipo) << e.entrada;
  for (const char* moneda : {"mxn", "Pesos"}) {
    v["CmbCurrencyISOCoder"] = moneda;
    // Without references the currency line moves up from index 22 to 22 - 3 = 19. The code is
    // matched by case, so "mxn" gives an empty attribute, but the element remains.
    EXPECT_EQ(AddendaDupont::Lineas(v, {}, Doc("A", 1))[19], "<currency currencyISOCode=\"\"/>") << moneda;
  }
}

// Four fixed lines and one for each grid line, placed between the Partidas tags. The supplier
// number keeps its outer spaces here.
TEST(AddendaAsofarma, CuatroLineasMasUnaPorPartida) {
  const ValoresAddenda v = {{"txtTipoProveedor", "T1"}, {"txtNoProveedor", " 77 "}, {"txtOrdenCompra", "O&C"}};
  const QStringList vacia = AddendaAsofarma::Lineas(v, {}, Doc("A", 125));
  ASSERT_EQ(vacia.size(), 4);
  EXPECT_EQ(vacia[0], "\t\t<ASONIOSCOC tipoProveedor=\"T1\" noProveedor=\" 77 \" serie=\"A\" folio=\"125\" "
                      "ordenCompra=\"O&amp;C\">");
  EXPECT_EQ(vacia[1], "\t\t\t\t<Partidas>");
  EXPECT_EQ(vacia[2], "\t\t\t\t</Partidas>");
  EXPECT_EQ(vacia[3], "\t\t</ASONIOSCOC>");
  // The second row carries "3" in its number cell but is written as 2: the numbering follows the
  // position in the grid. Tax amounts take two decimals, so 16 gives 16.00, yet an empty one stays
  // empty and does not become 0.00. The last cell is free text, copied as it is and escaped.
  const QStringList l = AddendaAsofarma::Lineas(
      v, {{"ARTICULO 1", "1", "Traslado", "16", "0", "0"}, {"X", "3", "", "1234.5", "", "a\"b"}}, Doc("A", 125));
  ASSERT_EQ(l.size(), 6);
  EXPECT_EQ(l[2], "\t\t\t\t\t<Partida noPartida=\"1\" ivaAcreditable=\"16.00\" ivaDevengado=\"0.00\" Otros = \"0\"/>");
  EXPECT_EQ(l[3], "\t\t\t\t\t<Partida noPartida=\"2\" ivaAcreditable=\"1234.50\" ivaDevengado=\"\" Otros = \"a&quot;b\"/>");
}
