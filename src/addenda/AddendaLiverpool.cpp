#include "addenda/AddendaLiverpool.h"

#include "addenda/MarcoAddenda.h"
#include "addenda/TextoAddenda.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/numeros/Formato.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/xml/EscapaXml.h"

namespace AddendaLiverpool {

namespace {

const QString kBorra = QStringLiteral("DELETE FROM TEMP_ADDENDA WHERE SERIE = ? AND FOLIO = ? AND QUIEN = ?");
const QStringList kColumnas = {"FOLIO", "SERIE", "PARTIDA", "NOMBREADDENDA", "NOMCAMPO", "VALORCAMPO", "QUIEN", "FOLIO_TEMP"};

QString X(const QString& t) { return EscapaXML(t); }

}  // namespace

const QStringList& EntradasEstatus() {
  static const QStringList l = {"ORIGINAL", "COPY", "REEMPLAZA", "DELETE"};
  return l;
}
const QStringList& EntradasToken() {
  static const QStringList l = {"CK  = NUMERO DE CHEQUE", "ACE = NUMERO DE DOCUMENTO O REMISION", "ATZ = NUMERO DE APROBACION",
                                "AWR = NUMERO DE DOCUMENTO QUE SE REEMPLAZA", "ON  = NUMERO DE PEDIDO COMPRADOR",
                                "DQ  = NUMERO DE RECIBO DE MERCANCIAS ", "IV  = NUMERO DE FACTURA"};
  return l;
}
const QStringList& EntradasGenerado() {
  static const QStringList l = {"BILL_BACK =  Reclamacion", "OFF_INVOICE = Fuera de Factura"};
  return l;
}
const QStringList& EntradasTipoDescuento() {
  static const QStringList l = {"AJ = Ajustes", "CAC = Descuento en efectivo", "COD = Efectivo a la entrega",
                                "EAB = Descuento por pronto pago", "FC = Costes del Flete", "FI = Costes financieros",
                                "HD = Manipulado", "QD = Descuento por Cantidad", "AA = Abono por Publicidad",
                                "ADS = Pedido de un pallet completo", "ADT = Recogida"};
  return l;
}
const QStringList& EntradasDescuentoGlobal() {
  static const QStringList l = {"AA  = Abono por Publicidad", "ABZ = Rebaja o descuento", "ADS = Pedido de un palet completo",
                                "ADT = Recoleccion", "ADO = Descuento Logistico", "AJ    = Ajustes", "CAC = Descuento/efectivo",
                                "COD = Pago contra entrega", "DA   = Descuento defectuoso", "DI    = Descuento",
                                "EAA = Descuento por pronta compra de los clietnes", "EAA = Desucento por pronto pago",
                                "FA   = Descuento por flete", "FC  = Cargo por flete", "FG  = Desuento por Mercancias gratuitas",
                                "FI   = Cargo Financiero", "HD  = CArgo por manejo de mercancia", "QD  =Cantidad de descuento",
                                "PAD = Descuento promocional", "PI   = Desucento por recoleccion", "QD  = Cantidad descontada",
                                "RAA =Rebaja", "SAB  = Descuentos Especiales", "TAE = Descuento por Camioneta",
                                "TD   = Descuento comercial", "TS   = Impuesto Estatal", "TX   = Impuestos",
                                "TX   = Descuento Temporal", "UM  = descuento de mercancia invendible",
                                "VAB = Descuento por volumen", "ZZZ = Mutuamente definido"};
  return l;
}

QString Falta(const Captura& c, const Documento& d) {
  if (!EntradasEstatus().contains(c.cmbfac)) return QStringLiteral("Seleccione el \"Tipo de Documento\" de la addenda.");
  if (d.cmbDocumento == QLatin1String("Traslado"))
    return QStringLiteral("La addenda LIVERPOOL (detallista) no se admite en un Traslado.");
  return {};
}

QStringList Lineas(const Captura& c, const Documento& d, const QStringList& sinParentesis) {
  const QString tipoEntidad = d.cmbDocumento == QStringLiteral("Nota de Crédito") ? QStringLiteral("CREDIT_NOTE")
                                                                                   : QStringLiteral("INVOICE");
  QString letra = d.txtImporteLetra;
  if (sinParentesis.contains(d.sRFCEmisor)) letra.remove(u'(').remove(u')');
  const QString uri = QStringLiteral("http://www.sat.gob.mx/detallista");
  auto n = [](const Decimal& v, const char* mascara) { return FormatoMascara(v, QLatin1String(mascara)); };
  QStringList l;
  l << Tabs(2, QStringLiteral("<detallista:detallista  contentVersion=\"1.3.1\" documentStatus=\"%1\" "
                              "documentStructureVersion=\"AMC8.1\" type=\"SimpleInvoiceType\"")
                   .arg(X(c.cmbfac)))
    << QStringLiteral(" xmlns:detallista=\"%1\" xsi:schemaLocation=\"%1 "
                      "http://www.sat.gob.mx/sitio_internet/cfd/detallista/detallista.xsd\" >")
           .arg(uri)
    << Tabs(2, QStringLiteral("<detallista:requestForPaymentIdentification> "))
    << Tabs(3, QStringLiteral("<detallista:entityType> %1</detallista:entityType>").arg(tipoEntidad))
    << Tabs(2, QStringLiteral("</detallista:requestForPaymentIdentification>"))
    << Tabs(3, QStringLiteral("<detallista:specialInstruction code=\"ZZZ\">"))
    << Tabs(4, QStringLiteral("<detallista:text>%1</detallista:text>").arg(X(letra)))
    << Tabs(3, QStringLiteral("</detallista:specialInstruction>"))
    << Tabs(3, QStringLiteral("<detallista:orderIdentification>"))
    << Tabs(4, QStringLiteral("<detallista:referenceIdentification type=\"ON\">%1</detallista:referenceIdentification>")
                   .arg(X(c.TxtOrden)))
    << Tabs(4, QStringLiteral("<detallista:ReferenceDate>%1</detallista:ReferenceDate>").arg(FechaAddenda(c.DTFecRef)))
    << Tabs(3, QStringLiteral("</detallista:orderIdentification>"))
    << Tabs(3, QStringLiteral("<detallista:AdditionalInformation>"))
    << Tabs(3, QStringLiteral("<detallista:referenceIdentification type=\"%1\">%2</detallista:referenceIdentification>")
                   .arg(X(QuitaBlancos(c.CMBTOKEN.left(3))), X(c.TXTTOKEN)))
    << Tabs(3, QStringLiteral("</detallista:AdditionalInformation>"))
    << Tabs(3, QStringLiteral("<detallista:DeliveryNote>"))
    << Tabs(4, QStringLiteral("<detallista:referenceIdentification>%1</detallista:referenceIdentification>")
                   .arg(X(c.TxtContraRecibo)))
    << Tabs(4, QStringLiteral("<detallista:ReferenceDate>%1</detallista:ReferenceDate>").arg(FechaAddenda(c.DTPCRecibo)))
    << Tabs(3, QStringLiteral("</detallista:DeliveryNote>"))
    << Tabs(3, QStringLiteral("<detallista:buyer>"))
    << Tabs(4, QStringLiteral("<detallista:gln>%1</detallista:gln>").arg(X(Gln(c.Txtglnbuyer))))
    << Tabs(4, QStringLiteral("<detallista:contactInformation>"))
    << Tabs(5, QStringLiteral("<detallista:personOrDepartmentName>"))
    << Tabs(6, QStringLiteral("<detallista:text>%1</detallista:text>").arg(X(c.TxtCtoCompras)))
    << Tabs(5, QStringLiteral("</detallista:personOrDepartmentName>"))
    << Tabs(4, QStringLiteral("</detallista:contactInformation>"))
    << Tabs(3, QStringLiteral("</detallista:buyer>"))
    << Tabs(3, QStringLiteral("<detallista:seller>"))
    << Tabs(4, QStringLiteral("<detallista:gln>%1</detallista:gln>").arg(X(Gln(c.TxtglnVendedor))))
    << Tabs(4, QStringLiteral("<detallista:alternatePartyIdentification type=\"SELLER_ASSIGNED_IDENTIFIER_FOR_A_PARTY\">"
                              "%1</detallista:alternatePartyIdentification>")
                   .arg(X(c.Text1)))
    << Tabs(3, QStringLiteral("</detallista:seller>"))
    << Tabs(3, QStringLiteral("<detallista:allowanceCharge allowanceChargeType=\"%1\" settlementType=\"%2\">")
                   .arg(X(c.Txtcargo), X(CodigoLista(c.cmbgenerado, 11))))
    << Tabs(4, QStringLiteral("<detallista:specialServicesType>%1</detallista:specialServicesType>")
                   .arg(X(CodigoLista(c.CmbTDes, 3))))
    << Tabs(5, QStringLiteral("<detallista:monetaryAmountOrPercentage>"))
    << Tabs(6, QStringLiteral("<detallista:rate base=\"INVOICE_VALUE\">"))
    << Tabs(7, QStringLiteral("<detallista:percentage>%1</detallista:percentage>").arg(n(c.TDBNdesc, "####0.00")))
    << Tabs(6, QStringLiteral("</detallista:rate>"))
    << Tabs(5, QStringLiteral("</detallista:monetaryAmountOrPercentage>"))
    << Tabs(3, QStringLiteral("</detallista:allowanceCharge>"));
  int k = 0;
  for (const Linea& p : d.lineas) {
    const QString precio = n(p.precio, "######.00");
    const QString importe = n(p.importe, "######.00");
    l << Tabs(3, QStringLiteral("<detallista:lineItem type=\"SimpleInvoiceLineItemType\" number = \"%1\">").arg(++k))
      << Tabs(4, QStringLiteral("<detallista:tradeItemIdentification>"))
      << Tabs(5, QStringLiteral("<detallista:gtin>%1</detallista:gtin>").arg(X(p.articulo)))
      << Tabs(4, QStringLiteral("</detallista:tradeItemIdentification>"))
      << Tabs(4, QStringLiteral("<detallista:alternateTradeItemIdentification type=\"BUYER_ASSIGNED\">%1"
                                "</detallista:alternateTradeItemIdentification>")
                     .arg(X(p.articulo)))
      << Tabs(5, QStringLiteral("<detallista:tradeItemDescriptionInformation language=\"ES\">"))
      << Tabs(6, QStringLiteral("<detallista:longText>%1</detallista:longText>").arg(X(p.descripcion.left(32))))
      << Tabs(5, QStringLiteral("</detallista:tradeItemDescriptionInformation>"))
      << Tabs(4, QStringLiteral("<detallista:invoicedQuantity unitOfMeasure=\"%1\">%2</detallista:invoicedQuantity>")
                     .arg(X(p.unidad), p.cantidad.TextoMinimo()))
      << Tabs(4, QStringLiteral("<detallista:grossPrice>"))
      << Tabs(5, QStringLiteral("<detallista:Amount>%1</detallista:Amount>").arg(precio))
      << Tabs(4, QStringLiteral("</detallista:grossPrice>"))
      << Tabs(4, QStringLiteral("<detallista:netPrice>"))
      << Tabs(5, QStringLiteral("<detallista:Amount>%1</detallista:Amount>").arg(precio))
      << Tabs(4, QStringLiteral("</detallista:netPrice>"))
      << Tabs(4, QStringLiteral("<detallista:totalLineAmount>"))
      << Tabs(5, QStringLiteral("<detallista:grossAmount>"))
      << Tabs(6, QStringLiteral("<detallista:Amount>%1</detallista:Amount>").arg(importe))
      << Tabs(5, QStringLiteral("</detallista:grossAmount>"))
      << Tabs(5, QStringLiteral("<detallista:netAmount>"))
      << Tabs(6, QStringLiteral("<detallista:Amount>%1</detallista:Amount>").arg(importe))
      << Tabs(5, QStringLiteral("</detallista:netAmount>"))
      << Tabs(4, QStringLiteral("</detallista:totalLineAmount>"))
      << Tabs(3, QStringLiteral("</detallista:lineItem>"));
  }
  l << Tabs(3, QStringLiteral("<detallista:totalAmount>"))
    << Tabs(4, QStringLiteral("<detallista:Amount>%1</detallista:Amount>").arg(n(d.tdbSubtotal, "########0.00")))
    << Tabs(3, QStringLiteral("</detallista:totalAmount>"))
    << Tabs(5, QStringLiteral("<detallista:TotalAllowanceCharge allowanceOrChargeType=\"ALLOWANCE\">"))
    << Tabs(5, QStringLiteral("<detallista:specialServicesType>%1</detallista:specialServicesType>")
                   .arg(X(QuitaBlancos(c.CmbDescCGlobal.left(3)))))
    << Tabs(5, QStringLiteral("<detallista:Amount>%1</detallista:Amount>").arg(n(c.TDBNdescglobal, "#####0.00")))
    << Tabs(4, QStringLiteral("</detallista:TotalAllowanceCharge>"))
    << Tabs(2, QStringLiteral("</detallista:detallista>"));
  return l;
}

QStringList RfcsSinParentesis(Sesion& s) {
  if (!s.instalacion) return {};
  QStringList r;
  for (const QString& x : s.instalacion->Valor(QStringLiteral("RFCImporteLetraSinParentesis")).split(u';', Qt::SkipEmptyParts))
    r << x.trimmed();
  return r;
}

bool Parquea(Sesion& s, qint32 folioTemp, const QStringList& lineas) {
  if (!MarcoAddenda::RevisaLineas(s, kNombre, lineas)) return false;
  Conexion& con = *s.oConexion;
  try {
    Transaccion t(con);
    con.Ejecuta(kBorra, {kSerieTemporal, folioTemp, s.sUsuario});
    int partida = 0;
    for (const QString& l : lineas)
      con.Inserta(QStringLiteral("TEMP_ADDENDA"), kColumnas,
                  {folioTemp, kSerieTemporal, ++partida, kNombre, QString(), l, s.sUsuario, folioTemp});
    t.Confirma();
  } catch (const ErrorBD& e) {
    s.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return false;
  }
  return true;
}

}  // namespace AddendaLiverpool
