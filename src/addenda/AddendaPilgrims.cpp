#include "addenda/AddendasRejilla.h"
#include "addenda/TextoAddenda.h"
#include "platform/numeros/Formato.h"
#include "platform/xml/EscapaXml.h"

namespace {

using Tipo = CampoFormaAddenda::Tipo;

QString Linea(const char* elemento, const QString& valor) { return ElementoXml(elemento, QuitaBlancos(valor)); }

}  // namespace

QStringList AddendaPilgrims::Lineas(const ValoresAddenda& v, const FilasAddenda& filas, const DocumentoAddenda& d) {
  QStringList l = {QStringLiteral("<Pilgrims>"), Linea("Proveedor", v.value("txtProveedor"))};
  if (!QuitaBlancos(v.value("txtComprador")).isEmpty()) l << Linea("Comprador", v.value("txtComprador"));
  l << Linea("Proceso", v.value("txtProceso"));
  const Decimal cero;
  for (auto f = filas.rbegin(); f != filas.rend(); ++f) {
    const QStringList& c = *f;
    auto opcional = [&](const char* elemento, int celda) {
      if (!QuitaBlancos(c.value(celda)).isEmpty()) l << Linea(elemento, c.value(celda));
    };
    l << QStringLiteral("<Partida  Pedido=\"%1\" Posicion=\"%2\">")
             .arg(EscapaAtributoXML(c.value(0)), EscapaAtributoXML(c.value(1)));
    opcional("Material", 2);
    if (NumeroTexto(c.value(3)) > cero)
      l << Linea("Cantidad", FormatoMascara(NumeroTexto(c.value(3)), QStringLiteral("###,##0.000")));
    if (NumeroInicial(c.value(4)) > cero) l << Linea("UdeM", c.value(4));
    if (NumeroTexto(c.value(5)) > cero)
      l << Linea("Precio", FormatoMascara(NumeroTexto(c.value(5)), QStringLiteral("###,###,##0.00")));
    if (NumeroTexto(c.value(6)) > cero) l << Linea("Entrada", c.value(6));
    l << Linea("Referencia", QuitaBlancos(d.sSerieDoc) + QString::number(d.lFolioDoc));
    opcional("Pedimento", 8);
    opcional("FacturaPedimento", 9);
    opcional("Boletas", 10);
    l << QStringLiteral("</Partida>");
  }
  l << QStringLiteral("</Pilgrims>");
  return l;
}

const DefinicionAddenda& DefinicionPilgrims() {
  auto texto = [](const char* objeto, const char* etiqueta, int largo, const char* tip) {
    return CampoFormaAddenda{objeto, etiqueta, Tipo::Texto, {}, "", nullptr, tip, nullptr, nullptr, largo};
  };
  auto numero = [](const char* objeto, const char* etiqueta, const char* mascara, const char* inicial, const char* tip) {
    return CampoFormaAddenda{objeto, etiqueta, Tipo::Numero, {}, inicial, nullptr, tip, nullptr, mascara};
  };
  DefinicionRejilla lineas{
      "MSFGAddendaPilGrims",
      "",
      {texto("txtPedido", "* Pedido:", 10,
             "Número de la orden de compra ó pedido a la que se hace referencia en la posición de la addenda."),
       numero("tdbPosicion", "* Posicion:", "#0", "0",
              "Número de la partida del pedido a la que se hace referencia en la posición de la addenda"),
       texto("txtMaterial", "Material:", 30,
             "Identificador o código asignado al material o servicio por Pilgrim's Pride en el sistema SAP."),
       numero("tdbCantidadAddenda", "Cantidad", "#,###,##0.000", "0",
              "Cantidad facturada en referencia a la posición del pedido."),
       texto("txtUdeM", "U. de M.:", 2, "Unidad de Medida de Facturación"),
       numero("tdbPrecioAddenda", "Precio:", "###,###,##0.00###", "0",
              "Precio unitario facturado en referencia a la posición del pedido."),
       numero("tdbEntrada", "Entrada", "##########", "",
              "Número de documento que corresponde a la entrada de la mercancía al almacén o confirmación de la "
              "recepción del servicio."),
       texto("txtReferencia", "* Referencia:", 0, "Serie y Folio Interno de Facturación"),
       texto("txtPedimento", "Pedimento:", 15, "Número de pedimento del agente aduanal."),
       texto("txtFacturaPedimiento", "Factura Pedimento:", 15, "Número de la factura del material o servicio de importación."),
       texto("txtBoletas", "Boletas:", 10, "Número de documento de recepción de ingredientes.")},
      {{"Pedido", 1000}, {"Posición", 1000}, {"Material", 1000}, {"Cantidad", 1000}, {"UdeM", 1000}, {"Precio", 1000},
       {"Entrada", 1000}, {"Referencia", 1000}, {"Pedimento", 500}, {"Factura P.", 500}, {"Boletas", 500}},
      {"cmdAgregarAddenda", "Agregar"},
      {},
      {"cmdBorrarAddenda", "Borrar"}};
  lineas.tituloSinLineas = "YOQFAC (validando partidas)";
  lineas.revisa = [](const ValoresAddenda& v) -> std::optional<std::pair<QString, QString>> {
    const struct {
      const char* objeto;
      const char* mensaje;
    } requeridos[] = {{"txtProveedor", "Ingrese el Proveedor"}, {"txtProceso", "Ingrese el Proceso"},
                      {"txtPedido", "Ingrese el Pedido"}};
    for (const auto& r : requeridos)
      if (QuitaBlancos(v.value(QLatin1String(r.objeto))).isEmpty())
        return std::pair{QString::fromUtf8(r.mensaje), QString::fromLatin1(r.objeto)};
    if (NumeroTexto(v.value("tdbPosicion")).EsCero())
      return std::pair{QStringLiteral("Ingrese la posición"), QStringLiteral("tdbPosicion")};
    return std::nullopt;
  };
  static const DefinicionAddenda d{
      "frmAddendaPilgrims",
      "Addenda Pilgrim's",
      "Datos Addenda  Pilgrim's (*) Obligatorios",
      "PILGRIMS",
      "Información de Addenda PILGRIMS Almacenada.",
      {{"txtProveedor", "* Proveedor:", Tipo::Texto, {}, "", "El campo \"Proveedor\" es requerido",
        "Número o clave de proveedor asignado por Pilgrim's Pride en el sistema SAP", nullptr, nullptr, 6},
       {"txtComprador", "Comprador:", Tipo::Texto, {}, "", nullptr,
        "Nombre del Contacto con quien se negoció la compra o cosignación en Pilgrim's", nullptr, nullptr, 35},
       {"txtProceso", "* Proceso:", Tipo::Texto, {}, "", "El campo \"Proceso\" es requerido",
        "Para proceso de compras Generales debe ser 01", nullptr, nullptr, 2},
       {"MSFGAddendaPilGrims", "", Tipo::Rejilla, {}, "", "Es necesario agregar Partidas en la Tabla"}},
      ExistenciaAddenda::Timbrado,
      {},
      [](Sesion&, const DocumentoAddenda& d, const ValoresAddenda& v, const std::vector<FilasAddenda>& f) {
        return AddendaPilgrims::Lineas(v, f.at(0), d);
      },
      false,
      {lineas}};
  return d;
}
