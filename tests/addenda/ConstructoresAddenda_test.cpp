// The lines each company's addenda stores, built from captured values alone.
#include <gtest/gtest.h>

#include "addenda/AddendaLiverpool.h"
#include "addenda/AddendaPemex.h"

namespace {

using namespace AddendaLiverpool;

// Builds one invoice line. The amount is not taken from the caller but computed as quantity times
// price, so "2" at "0.5" gives 1. The texts go through fromUtf8 so that accented descriptions in
// the cases survive.
Linea LineaDe(const char* articulo, const char* descripcion, const char* cantidad, const char* precio) {
  Linea l;
  l.articulo = QString::fromUtf8(articulo);
  l.descripcion = QString::fromUtf8(descripcion);
  l.unidad = QStringLiteral("PIEZA");
  l.cantidad = Decimal::De(cantidad);
  l.precio = Decimal::De(precio);
  l.importe = l.cantidad * l.precio;
  return l;
}

// The form values that the cases start from. The combo texts hold a code, an equals sign and a
// description, with uneven spaces around the sign ("ON  = ...", "BILL_BACK =  ...", "QD  =...").
// The expected lines carry just the code, so these spacings must stay as they are to prove the
// trimming.
Captura CapturaBase() {
  Captura c;
  c.cmbfac = "ORIGINAL";
  c.TxtOrden = "4500123";
  c.DTFecRef = QDate(2024, 3, 5);
  c.CMBTOKEN = "ON  = NUMERO DE PEDIDO COMPRADOR";
  c.TXTTOKEN = "77";
  c.DTPCRecibo = QDate(2024, 3, 6);
  c.TxtglnVendedor = "123";
  c.Text1 = "998";
  c.cmbgenerado = "BILL_BACK =  Reclamacion";
  c.CmbTDes = "AJ = Ajustes";
  c.TDBNdesc = Decimal(10);
  c.CmbDescCGlobal = "QD  =Cantidad de descuento";
  c.TDBNdescglobal = Decimal::De("0.5");
  return c;
}

// Gives `lineas` identical lines, and 0 is a valid count. The subtotal stays at 0.5 whatever the
// count, while one line alone amounts to 1, so the subtotal expected later can come only from the
// captured field and not from a sum of the lines.
Documento DocumentoBase(int lineas) {
  Documento d;
  d.cmbDocumento = "Factura";
  d.txtImporteLetra = "(CIENTO DIECISEIS PESOS 00/100 M.N.)";
  d.tdbSubtotal = Decimal::De("0.5");
  d.sRFCEmisor = "EKU9003173C9";
  for (int i = 0; i < lineas; ++i) d.lineas.push_back(LineaDe("A1", "x", "2", "0.5"));
  return d;
}

// Line `partida` (from 1) of the built lines.
QString En(const QStringList& l, int partida) { return l.value(partida - 1); }

}  // namespace

// Fixes the layout that the positions in the next test rest on: 39 lines of heading, 24 for an
// invoice line and 8 to close. No invoice lines give 39 + 8 = 47, and three give 47 + 3 * 24 =
// 119.
TEST(AddendaLiverpool, CuentasYPosiciones) {
  const QStringList cero = Lineas(CapturaBase(), DocumentoBase(0), {});
  ASSERT_EQ(cero.size(), 47);
  EXPECT_EQ(En(cero, 40), "\t\t\t<detallista:totalAmount>");
  EXPECT_EQ(En(cero, 47), "\t\t</detallista:detallista>");

  const QStringList tres = Lineas(CapturaBase(), DocumentoBase(3), {});
  ASSERT_EQ(tres.size(), 119);
  // The second invoice line opens at 39 + 24 + 1 = 64, and its number attribute counts from 1.
  EXPECT_EQ(En(tres, 64), "\t\t\t<detallista:lineItem type=\"SimpleInvoiceLineItemType\" number = \"2\">");
  EXPECT_EQ(En(tres, 119), "\t\t</detallista:detallista>");
  EXPECT_EQ(En(tres, 1),
            "\t\t<detallista:detallista  contentVersion=\"1.3.1\" documentStatus=\"ORIGINAL\" "
            "documentStructureVersion=\"AMC8.1\" type=\"SimpleInvoiceType\"");
  EXPECT_EQ(En(tres, 2), " xmlns:detallista=\"http://www.sat.gob.mx/detallista\" xsi:schemaLocation=\""
                         "http://www.sat.gob.mx/detallista "
                         "http://www.sat.gob.mx/sitio_internet/cfd/detallista/detallista.xsd\" >");
  // The fixed line 2 is the longest fixed one.
  EXPECT_EQ(En(tres, 2).size(), 175);
}

TEST(AddendaLiverpool, Valores) {
  // One case: a change to the base values and the single line of the result where its effect
  // shows.
  struct Caso {
    const char* nombre;
    std::function<void(Captura&, Documento&)> cambia;
    // Issuer RFCs whose amount in words loses its parentheses. The two cases that use it pass the
    // same list and differ only in the issuer, so the match is made on the issuer's RFC.
    QStringList sinParentesis;
    // Counted from 1. A position written 39 + k is line k of the first invoice line, and 39 + 24 +
    // k is line k after it. If the builder gains or loses a heading line, these sums move with it.
    int partida;
    const char* esperado;
  };
  // Some results are easy to misread. A GLN is brought to 13 digits: "123" is filled with zeros on
  // the left, and a 15-digit one keeps its last 13. A price below one has no leading zero (".50"),
  // whereas the subtotal does ("0.50"). The description is cut before it is escaped: 32 characters
  // remain of the text and they take 52 once escaped, so no entity is split.
  const Caso casos[] = {
      {"copia", [](Captura& c, Documento&) { c.cmbfac = "COPY"; }, {}, 1,
       "\t\t<detallista:detallista  contentVersion=\"1.3.1\" documentStatus=\"COPY\" "
       "documentStructureVersion=\"AMC8.1\" type=\"SimpleInvoiceType\""},
      {"nota", [](Captura&, Documento& d) { d.cmbDocumento = QStringLiteral("Nota de Crédito"); }, {}, 4,
       "\t\t\t<detallista:entityType> CREDIT_NOTE</detallista:entityType>"},
      {"global", [](Captura&, Documento& d) { d.cmbDocumento = QStringLiteral("Factura Global"); }, {}, 4,
       "\t\t\t<detallista:entityType> INVOICE</detallista:entityType>"},
      {"con parentesis", [](Captura&, Documento&) {}, {"LMT970321QH4"}, 7,
       "\t\t\t\t<detallista:text>(CIENTO DIECISEIS PESOS 00/100 M.N.)</detallista:text>"},
      {"sin parentesis", [](Captura&, Documento& d) { d.sRFCEmisor = "LMT970321QH4"; }, {"LMT970321QH4"}, 7,
       "\t\t\t\t<detallista:text>CIENTO DIECISEIS PESOS 00/100 M.N.</detallista:text>"},
      {"fecha", [](Captura&, Documento&) {}, {}, 11, "\t\t\t\t<detallista:ReferenceDate>2024-03-05</detallista:ReferenceDate>"},
      {"token", [](Captura&, Documento&) {}, {}, 14,
       "\t\t\t<detallista:referenceIdentification type=\"ON\">77</detallista:referenceIdentification>"},
      {"gln comprador", [](Captura&, Documento&) {}, {}, 21, "\t\t\t\t<detallista:gln>7504000107903</detallista:gln>"},
      {"gln vendedor corto", [](Captura&, Documento&) {}, {}, 29, "\t\t\t\t<detallista:gln>0000000000123</detallista:gln>"},
      {"gln vendedor largo", [](Captura& c, Documento&) { c.TxtglnVendedor = "991234567890123"; }, {}, 29,
       "\t\t\t\t<detallista:gln>1234567890123</detallista:gln>"},
      {"generado", [](Captura&, Documento&) {}, {}, 32,
       "\t\t\t<detallista:allowanceCharge allowanceChargeType=\"ALLOWANCE_GLOBAL\" settlementType=\"BILL_BACK\">"},
      {"tipo descuento", [](Captura&, Documento&) {}, {}, 33,
       "\t\t\t\t<detallista:specialServicesType>AJ</detallista:specialServicesType>"},
      {"porcentaje", [](Captura&, Documento&) {}, {}, 36, "\t\t\t\t\t\t\t<detallista:percentage>10.00</detallista:percentage>"},
      {"precio bajo uno", [](Captura&, Documento&) {}, {}, 39 + 11, "\t\t\t\t\t<detallista:Amount>.50</detallista:Amount>"},
      {"cantidad simple", [](Captura&, Documento&) {}, {}, 39 + 9,
       "\t\t\t\t<detallista:invoicedQuantity unitOfMeasure=\"PIEZA\">2</detallista:invoicedQuantity>"},
      {"cantidad decimal", [](Captura&, Documento& d) { d.lineas[0].cantidad = Decimal::De("1.5"); }, {}, 39 + 9,
       "\t\t\t\t<detallista:invoicedQuantity unitOfMeasure=\"PIEZA\">1.5</detallista:invoicedQuantity>"},
      {"descripcion cortada y escapada",
       [](Captura&, Documento& d) { d.lineas[0].descripcion = "Tornillo & tuerca <acero> \"inox\" 'M8' de precisión extra"; },
       {}, 39 + 7,
       "\t\t\t\t\t\t<detallista:longText>Tornillo &amp; tuerca &lt;acero&gt; &quot;inox&quot;</detallista:longText>"},
      {"subtotal", [](Captura&, Documento&) {}, {}, 39 + 24 + 2, "\t\t\t\t<detallista:Amount>0.50</detallista:Amount>"},
      {"descuento global", [](Captura&, Documento&) {}, {}, 39 + 24 + 5,
       "\t\t\t\t\t<detallista:specialServicesType>QD</detallista:specialServicesType>"},
      {"importe descuento global", [](Captura&, Documento&) {}, {}, 39 + 24 + 6,
       "\t\t\t\t\t<detallista:Amount>0.50</detallista:Amount>"},
      {"orden escapada", [](Captura& c, Documento&) { c.TxtOrden = "A&B"; }, {}, 10,
       "\t\t\t\t<detallista:referenceIdentification type=\"ON\">A&amp;B</detallista:referenceIdentification>"},
  };
  for (const Caso& caso : casos) {
    // A new base for every case, so a change made by one cannot reach the next.
    Captura c = CapturaBase();
    // A single invoice line is what makes the sums with 39 and 39 + 24 hold.
    Documento d = DocumentoBase(1);
    caso.cambia(c, d);
    const QStringList l = Lineas(c, d, caso.sinParentesis);
    // En gives an empty string for a position past the end, so a result that is too short fails
    // here with the case's name instead of stopping the program.
    EXPECT_EQ(En(l, caso.partida).toStdString(), caso.esperado) << caso.nombre;
  }
}

// Falta answers with the message for the user, and an empty text means that the addenda can be
// built. The untouched base must pass first, otherwise the later messages could come from some
// other value.
TEST(AddendaLiverpool, RequiereEstatusYNoAdmiteTraslados) {
  Captura c = CapturaBase();
  Documento d = DocumentoBase(1);
  EXPECT_EQ(Falta(c, d), "");
  c.cmbfac.clear();
  EXPECT_EQ(Falta(c, d), QStringLiteral("Seleccione el \"Tipo de Documento\" de la addenda."));
  // The status is compared with its case: "copy" in lower case is refused. Only the presence of a
  // message is checked here, not its wording.
  c.cmbfac = "copy";
  EXPECT_NE(Falta(c, d), "");
  // A status in capitals is put back so that the document type is the one reason left for the
  // message.
  c.cmbfac = "DELETE";
  d.cmbDocumento = "Traslado";
  EXPECT_EQ(Falta(c, d), QStringLiteral("La addenda LIVERPOOL (detallista) no se admite en un Traslado."));
}

// The whole text becomes one entry, with its own line breaks inside it. Only the spaces at both
// ends are removed: the tab at the start and the "\r\n" at the end stay. A text of spaces alone
// still gives one entry, an empty one, and not an empty list.
TEST(AddendaPemex, UnaLineaEscapadaConSusSaltos) {
  const struct {
    const char* texto;
    const char* linea;
  } casos[] = {
      {"500012345|1000098765|USD\n", "500012345|1000098765|USD\n"},
      {"  \tA & B <c> \"d\" 'e' Ñandú\r\n  ", "\tA &amp; B &lt;c&gt; &quot;d&quot; &apos;e&apos; Ñandú\r\n"},
      {"   ", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(AddendaPemex::Lineas(QString::fromUtf8(c.texto)), QStringList{QString::fromUtf8(c.linea)}) << c.texto;
}

// ---- Companies whose addenda is a set of fields ----

#include "addenda/AddendasCampos.h"

// Values are trimmed before they are escaped, so "  OC&7  " becomes "OC&amp;7". A blank delivery
// note keeps its element with nothing inside, which is why the count stays at four.
TEST(AddendaGamesa, CuatroLineasConValoresRecortadosYEscapados) {
  const QStringList l = AddendaGamesa::Lineas({{"txtVersion", "1.0"}, {"txtTipoDocumento", "1"},
                                               {"txtOrdenCompra", "  OC&7  "}, {"txtNotaDeEntrega", "   "}});
  ASSERT_EQ(l.size(), 4);
  // The opening tag is checked at its end and at its start only; what lies between is left free by
  // this test.
  EXPECT_TRUE(l[0].endsWith("TipoDocumento=\"1\" Version=\"1.0\">"));
  EXPECT_TRUE(l[0].startsWith("<AddendaCFDServicios xmlns=\"http://www.sat.gob.mx/cfd/2\" "));
  EXPECT_EQ(l[1], "<OrdendeCompra>OC&amp;7</OrdendeCompra>");
  EXPECT_EQ(l[2], "<NotadeEntrega></NotadeEntrega>");
  EXPECT_EQ(l[3], "</AddendaCFDServicios>");
}

TEST(AddendaVazed, VeinteLineasCentroYPeriodo) {
  const struct {
    const char* nombre;
    // Either an entry of the list or typed text; from " 2x" only the 2 is kept.
    const char* clase;
    // The value of ChkConsignacion, as the form stores a check box: "1" or "0".
    const char* consignacion;
    int partida;
    const char* esperado;
  } casos[] = {
      {"consignacion usa centro", "2=Consignación", "0", 12, "<centro>CC1</centro>"},
      {"factura usa centroCostos", "1=Factura", "0", 12, "<centroCostos>CC1</centroCostos>"},
      {"clase tecleada", " 2x", "0", 4, "<claseDoc>2</claseDoc>"},
      {"periodo con diagonales", "1=Factura", "1", 13, "<iniPerLiq>01/03/2024</iniPerLiq>"},
      {"periodo sin separador", "1=Factura", "0", 13, "<iniPerLiq>01032024</iniPerLiq>"},
      {"fin vacio con diagonales", "1=Factura", "1", 14, "<finPerLiq>//</finPerLiq>"},
      {"opcional vacio", "1=Factura", "0", 16, "<retencion2></retencion2>"},
      {"escapado", "1=Factura", "0", 18, "<datosAdicionales>a &lt;b&gt; &amp; &quot;c&quot;</datosAdicionales>"},
  };
  for (const auto& c : casos) {
    // The end of the period and the second withholding are left out on purpose. A key that is not
    // in the map counts as empty, so the end date comes out as "//" when the separator is on, and
    // the optional element is written empty.
    const QStringList l = AddendaVazed::Lineas({{"CmbClaseDeDocumento", QString::fromUtf8(c.clase)},
                                               {"ChkConsignacion", c.consignacion},
                                               {"TxtCentroDeCosto", " CC1 "},
                                               {"CmbDiaInicio", "01"}, {"CmbMesInicio", "03"}, {"CmbAnoInicio", "2024"},
                                               {"txtdatosadicionales", "a <b> & \"c\""}});
    // Comes before the access by index, which needs the list to be long enough. The count is the
    // same in all the cases, since empty values do not drop their lines.
    ASSERT_EQ(l.size(), 20) << c.nombre;
    EXPECT_EQ(l[c.partida - 1].toStdString(), c.esperado) << c.nombre;
    EXPECT_EQ(l.first(), "<Documento>");
    EXPECT_EQ(l.last(), "</Documento>");
  }
}

// The exchange rate carries at least four decimals and at most six: "1" is filled to 1.0000, and
// 18.1234567 is rounded to 18.123457.
TEST(AddendaSanmina, UnaLineaConTipoDeCambioYClave) {
  const struct {
    const char* tipoCambio;
    const char* esperado;
  } casos[] = {{"1", "1.0000"}, {"19.5", "19.5000"}, {"18.1234567", "18.123457"}};
  // Series and folio are joined with nothing between them, so "A" and 15 must give the invoice
  // number A15.
  DocumentoAddenda d;
  d.sSerieDoc = "A";
  d.lFolioDoc = 15;
  for (const auto& c : casos) {
    const QStringList l = AddendaSanmina::Lineas({{"txtTipoCambio", c.tipoCambio}, {"txtTipoMoneda", "USD"},
                                                 {"txtNoCliente", "C1"}, {"txtNomEnLegal", "Hierro & \"Acero\""},
                                                 {"txtMail", "a@b.mx"}, {"txtPoNumber", "PO9"}},
                                                d, "urn:s");
    // The whole addenda is one element that closes itself, so a second entry would mean that the
    // tag had been split.
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].toStdString(),
              QStringLiteral("<SANMINA:AP xsi:schemaLocation=\"urn:s urn:s/addenda-sanmina.xsd\" xmlns:SANMINA=\"urn:s\" "
                             "InternalInvoiceNumber=\"A15\" ExchangeRate=\"%1\" Currency=\"USD\" CustomerCode=\"C1\" "
                             "LegalEntityName=\"Hierro &amp; &quot;Acero&quot;\" email=\"a@b.mx\" PONumber=\"PO9\"/>")
                  .arg(QLatin1String(c.esperado))
                  .toStdString());
  }
}

// Eight fixed lines plus one for each concept, hence 8 + 3 = 11 here and 8 when the document has
// no lines.
TEST(AddendaPepsico, ConceptosPorLinea) {
  // The amount is given apart from quantity and price and need not agree with them: 3 at 0.125
  // goes with 1234.5. The expected 1234.50 thus shows that the builder copies the amount and does
  // not work it out.
  auto linea = [](const char* unidad, const char* cantidad, const char* precio, const char* importe, const char* desc) {
    LineaDocumentoAddenda l;
    l.unidad = unidad;
    l.cantidad = Decimal::De(cantidad);
    l.precio = Decimal::De(precio);
    l.importe = Decimal::De(importe);
    l.descripcion = desc;
    return l;
  };
  const ValoresAddenda v = {{"txtversion", "1.0"}, {"txtIdPedido", "P&1"}, {"txtnombreaddenda", "AD"},
                            {"txtUUID", "U-1"}, {"TDBNTipoDoc", "1"}, {"TDBNIDProveedor", "-5"}, {"TDBNIDRecepcion", "9"}};
  // Quantities run from two to four decimals: 3 becomes 3.00, 2.125 stays, and 1.23456 is rounded
  // to 1.2346. A unit of spaces turns into "-", and " KG " is trimmed.
  const QStringList l = AddendaPepsico::Lineas(v, {linea("  ", "3", "0.125", "1234.5", "A&B"),
                                                   linea(" KG ", "1.23456", "1", "1", "x\"y"),
                                                   linea("PZ", "2.125", "1", "1", "z")});
  ASSERT_EQ(l.size(), 11);
  EXPECT_EQ(l[0], "\t\t<RequestCFD version=\"1.0\" idPedido=\"P&amp;1\" tipo=\"AD\">");
  EXPECT_EQ(l[2], "\t\t<Proveedor idProveedor=\"-5\"/>");
  // Concepts start at index 5, in the order of the document. The price of 0.125 shows that a half
  // is rounded up, to 0.13.
  EXPECT_EQ(l[5], "\t\t\t\t<Concepto importe=\"1234.50\" valorUnitario=\"0.13\" descripcion=\"A&amp;B\" unidad=\"-\" "
                  "cantidad=\"3.00\"/>");
  EXPECT_EQ(l[6], "\t\t\t\t<Concepto importe=\"1.00\" valorUnitario=\"1.00\" descripcion=\"x&quot;y\" unidad=\"KG\" "
                  "cantidad=\"1.2346\"/>");
  EXPECT_TRUE(l[7].endsWith("cantidad=\"2.125\"/>"));
  EXPECT_EQ(l[8], "\t\t\t</Recepcion>");
  EXPECT_EQ(l[10], "\t\t</RequestCFD>");
  // Without lines the wrapping elements are still written.
  EXPECT_EQ(AddendaPepsico::Lineas(v, {}).size(), 8);
}
