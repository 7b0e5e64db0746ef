#include "addenda/AddendasRejilla.h"
#include "addenda/TextoAddenda.h"
#include "platform/xml/EscapaXml.h"

namespace {

using Tipo = CampoFormaAddenda::Tipo;
const auto a = AtributoXml;

// The list's entries; each names the entity type it writes.
const QStringList kEntidades = {"1 - INVOICE = Factura",
                                "2 - DEBIT_NOTE = Nota de debito",
                                "3 - LEASE_RECEIPT = Recibo de arrendamiento",
                                "4 - HONORARY_RECEIPT = Recibo de honorarios",
                                "5 - AUTO_INVOICE= Auto Factura",
                                "6 - PARTIAL_INVOICE = Comprobante de pago a plazos",
                                "7 - TRANSPORT_DOCUMENT = Carta porte"};

}  // namespace

QString AddendaDupont::TipoEntidad(const QString& entrada) {
  static const char* const kTipos[] = {"INVOICE", "DEBIT_NOTE", "LEASE_RECEIPT", "HONORARY_RECEIPT",
                                       "AUTO_INVOICE", "PARTIAL_INVOICE", "TRANSPORT_DOCUMENT"};
  const QString t = QuitaBlancos(entrada);
  const int n = t.isEmpty() ? 0 : t[0].digitValue();
  return n >= 1 && n <= 7 ? QLatin1String(kTipos[n - 1]) : QString();
}

QStringList AddendaDupont::Lineas(const ValoresAddenda& v, const FilasAddenda& ordenes, const DocumentoAddenda& d) {
  auto r = [&](const char* objeto) { return QuitaBlancos(v.value(QLatin1String(objeto))); };
  const QString moneda = v.value("CmbCurrencyISOCoder").left(3);
  QStringList l;
  l << QStringLiteral("<requestForPayment") + a("type", r("TxtRequestForPaymentType")) +
           a("contentVersion", r("TxtcontentVersion")) + a("documentStructureVersion", r("TxtdocumentStructureVersion")) +
           a("documentStatus", r("CmbdocumentStatus")) + a("DeliveryDate", v.value("DTPDeliveryDate")) + u'>'
    << QStringLiteral("<requestForPaymentIdentification>")
    << ElementoXml("entityType", TipoEntidad(v.value("CmbentityType")))
    << ElementoXml("uniqueCreatorIdentification", d.sSerieDoc + QString::number(d.lFolioDoc))
    << QStringLiteral("</requestForPaymentIdentification>") << QStringLiteral("<orderIdentification>");
  for (const QStringList& o : ordenes)
    l << QStringLiteral("<referenceIdentification") + a("type", QuitaBlancos(o.value(0))) + u'>' +
             EscapaXML(QuitaBlancos(o.value(1))) + QStringLiteral("</referenceIdentification>");
  l << QStringLiteral("</orderIdentification>") << QStringLiteral("<buyer>") << QStringLiteral("<contactInformation>")
    << QStringLiteral("<personOrDepartmentName>") << ElementoXml("text", r("Txttext"))
    << QStringLiteral("</personOrDepartmentName>") << QStringLiteral("</contactInformation>")
    << QStringLiteral("</buyer>") << QStringLiteral("<InvoiceCreator>") << QStringLiteral("<nameAndAddress>")
    << ElementoXml("name", r("Txtname")) << QStringLiteral("</nameAndAddress>") << QStringLiteral("</InvoiceCreator>")
    << QStringLiteral("<currency") +
           a("currencyISOCode",
             QStringList{"MXN", "USD", "EUR"}.contains(moneda) ? moneda : QString()) +
           QStringLiteral("/>")
    << QStringLiteral("</requestForPayment>");
  return l;
}

const DefinicionAddenda& DefinicionDupont() {
  auto campo = [](const char* objeto, const char* etiqueta, const char* inicial, const char* grupo = nullptr,
                  Tipo tipo = Tipo::Texto, QStringList lista = {}) {
    return CampoFormaAddenda{objeto, etiqueta, tipo, std::move(lista), inicial, nullptr, nullptr, grupo};
  };
  DefinicionRejilla ordenes{"MSFlexGridOrdenDeCompra",
                            "orderIdentification",
                            {campo("TxtType", "Type:", "ON"),
                             campo("CmdreferenceIdentification", "Orden De Compra:", "", nullptr, Tipo::Lista,
                                   {"Memo Order", "Consigna"})},
                            {{"type", 1000}, {"Valor", 3000}},
                            {"CmdAgregarOrdenDeCompra", "Agregar"},
                            {},
                            {"CmdEliminarOrdenDeCompra", "Eliminar"}};
  ordenes.sinLineas = "No existen Ordenes de Compra Agregadas";
  ordenes.tituloSinLineas = "YOQFAC (validando partidaDUPONTS)";
  ordenes.limpiaTrasAgregar = false;
  ordenes.notas = {QStringLiteral("* Para los documentos por consignación, se debe poner el valor \"Consigna\"."),
                   QStringLiteral("* Para los documentos con Memo Order, se debe poner el valor \"Memo Order\".")};
  ordenes.celdas = [](const ValoresAddenda& e, int) {
    return QStringList{QuitaBlancos(e.value("TxtType")), e.value("CmdreferenceIdentification")};
  };
  const char* identificacion = "Identification";
  static const DefinicionAddenda d{
      "frmAddendaDupont",
      "Addenda Dupont",
      "requestForPayment / Campos Encabezado de la Addenda",
      "DUPONT",
      "Información de Addenda DUPONT Almacenada.",
      {campo("TxtRequestForPaymentType", "Type:", "SimpleInvoiceType"),
       campo("TxtcontentVersion", "contentVersion:", "1.3.1"),
       campo("TxtdocumentStructureVersion", "documentStructureVersion:", "AMC7.1"),
       campo("CmbdocumentStatus", "documentStatus:", "ORIGINAL", nullptr, Tipo::Lista,
             {"ORIGINAL", "DELETE", "COPY", "REEMPLAZA"}),
       campo("DTPDeliveryDate", "DeliveryDate:", "", nullptr, Tipo::Fecha),
       campo("CmbentityType", "entityType:", "1 - INVOICE = Factura", identificacion, Tipo::Lista, kEntidades),
       campo("TxtuniqueCreatorIdentification", "uniqueCreatorIdentification:", "", identificacion),
       campo("Txttext", "text: /Correo Electrónico de Proveedor:text:", "", "buyer / contactInformation / "),
       campo("Txtname", "name:", "", "InvoiceCreator / name"),
       campo("CmbCurrencyISOCoder", "CurrencyISOCoder:", "MXN = Peso Mexicano", "currency / currencyISOCode",
             Tipo::Lista, {"MXN = Peso Mexicano", "USD = Dolar", "EUR = Euro"}),
       {"MSFlexGridOrdenDeCompra", "", Tipo::Rejilla, {}, "", "El \"Orden de Identificación\" es requerida"}},
      ExistenciaAddenda::Timbrado,
      {},
      [](Sesion&, const DocumentoAddenda& d, const ValoresAddenda& v, const std::vector<FilasAddenda>& f) {
        return AddendaDupont::Lineas(v, f.at(0), d);
      },
      false,
      {ordenes}};
  return d;
}
