// The lines each company's addenda stores, built from captured values alone.
#include <gtest/gtest.h>

#include "addenda/AddendaLiverpool.h"
#include "addenda/AddendaPemex.h"

namespace {

using namespace AddendaLiverpool;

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

TEST(AddendaLiverpool, CuentasYPosiciones) {
  const QStringList cero = Lineas(CapturaBase(), DocumentoBase(0), {});
  ASSERT_EQ(cero.size(), 47);
  EXPECT_EQ(En(cero, 40), "\t\t\t<detallista:totalAmount>");
  EXPECT_EQ(En(cero, 47), "\t\t</detallista:detallista>");

  const QStringList tres = Lineas(CapturaBase(), DocumentoBase(3), {});
  ASSERT_EQ(tres.size(), 119);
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
  struct Caso {
    const char* nombre;
    std::function<void(Captura&, Documento&)> cambia;
    QStringList sinParentesis;
    int partida;
    const char* esperado;
  };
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
    Captura c = CapturaBase();
    Documento d = DocumentoBase(1);
    caso.cambia(c, d);
    const QStringList l = Lineas(c, d, caso.sinParentesis);
    EXPECT_EQ(En(l, caso.partida).toStdString(), caso.esperado) << caso.nombre;
  }
}

TEST(AddendaLiverpool, RequiereEstatusYNoAdmiteTraslados) {
  Captura c = CapturaBase();
  Documento d = DocumentoBase(1);
  EXPECT_EQ(Falta(c, d), "");
  c.cmbfac.clear();
  EXPECT_EQ(Falta(c, d), QStringLiteral("Seleccione el \"Tipo de Documento\" de la addenda."));
  c.cmbfac = "copy";
  EXPECT_NE(Falta(c, d), "");
  c.cmbfac = "DELETE";
  d.cmbDocumento = "Traslado";
  EXPECT_EQ(Falta(c, d), QStringLiteral("La addenda LIVERPOOL (detallista) no se admite en un Traslado."));
}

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
