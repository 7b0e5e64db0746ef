#include "addenda/AddendasRejilla.h"
#include "addenda/TextoAddenda.h"
#include "platform/db/Conexion.h"
#include "platform/numeros/Formato.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/EscapaXml.h"

namespace {

using Tipo = CampoFormaAddenda::Tipo;
const auto a = AtributoXml;

QString Importe(const QString& celda) {
  return celda.trimmed().isEmpty() ? QString() : FormatoMascara(NumeroTexto(celda), QStringLiteral("###0.00"));
}

// Each tax row of the document with the line it belongs to (by CONTROL).
const QString kImpuestos = QStringLiteral(
    "SELECT DT.ARTICULO, DT.PARTIDA, IM.RETENCIONOTRASLADO, IM.IMPORTE FROM IMPUESTOS IM "
    "JOIN %1 DT ON DT.SERIE = IM.SERIE AND DT.FOLIO = IM.FOLIO AND DT.CONTROL = IM.CONTROL "
    "WHERE IM.SERIE = ? AND IM.FOLIO = ? ORDER BY DT.PARTIDA, IM.PARTIDA");

FilasAddenda Impuestos(Sesion& s, const DocumentoAddenda& d) {
  FilasAddenda f;
  Registros r = s.oConexion->Consulta(kImpuestos.arg(d.sTablaDetalle), {d.sSerieDoc, d.lFolioDoc});
  while (r.Siguiente()) {
    const QString tipo = r.Texto("RETENCIONOTRASLADO");
    const QString importe = r.DecimalDe("IMPORTE").TextoMinimo();
    f.push_back({r.Texto("ARTICULO"), QString::number(r.Entero("PARTIDA")), tipo,
                 tipo == QLatin1String("Traslado") ? importe : QStringLiteral("0"),
                 tipo == QLatin1String("Retencion") ? importe : QStringLiteral("0"), QStringLiteral("0")});
  }
  return f;
}

const QString kSucursal = QStringLiteral(
    "SELECT SERIEFACTURA, SERIENOTACREDITO, SERIENOTACARGO, SERIENOTADESCUENTO FROM SUCURSALES WHERE SUCURSAL = '1'");

// The branch's series columns in the order they are compared (a later match wins),
// with the tables of their kind; charge and discount notes have none here.
const struct {
  const char* columna;
  const char* encabezado;
  const char* detalle;
} kSeries[] = {
    {"SERIEFACTURA", "FACTURAS", "DETFAC"},
    {"SERIENOTACREDITO", "NOTASCRED", "DETNCRED"},
    {"SERIENOTACARGO", nullptr, nullptr},
    {"SERIENOTADESCUENTO", nullptr, nullptr},
};

}  // namespace

std::optional<AddendaAsofarma::TablasSerie> AddendaAsofarma::TablasDeSerie(Conexion& con, const QString& serie) {
  std::optional<TablasSerie> t;
  Registros r = con.Consulta(kSucursal);
  if (r.Siguiente())
    for (const auto& s : kSeries)
      if (r.Texto(QLatin1String(s.columna)).trimmed() == serie && !r.EsNulo(QLatin1String(s.columna)))
        t = TablasSerie{QLatin1String(s.encabezado), QLatin1String(s.detalle)};
  return t;
}

QStringList AddendaAsofarma::Lineas(const ValoresAddenda& v, const FilasAddenda& filas, const DocumentoAddenda& d) {
  QStringList l;
  l << Tabs(2, QStringLiteral("<ASONIOSCOC") + a("tipoProveedor", v.value("txtTipoProveedor")) +
                   a("noProveedor", v.value("txtNoProveedor")) + a("serie", d.sSerieDoc) +
                   a("folio", QString::number(d.lFolioDoc)) + a("ordenCompra", v.value("txtOrdenCompra")) + u'>')
    << Tabs(4, QStringLiteral("<Partidas>"));
  int i = 0;
  for (const QStringList& f : filas)
    l << Tabs(5, QStringLiteral("<Partida") + a("noPartida", QString::number(++i)) + a("ivaAcreditable", Importe(f.value(3))) +
                     a("ivaDevengado", Importe(f.value(4))) +
                     QStringLiteral(" Otros = \"%1\"/>").arg(EscapaAtributoXML(f.value(5))));
  l << Tabs(4, QStringLiteral("</Partidas>")) << Tabs(2, QStringLiteral("</ASONIOSCOC>"));
  return l;
}

const DefinicionAddenda& DefinicionAsofarma() {
  DefinicionRejilla partidas{"MSFGFactura",
                             "Datos Partida",
                             {{"TDBNIvaAcreditable", "IVA Acreditable: :", Tipo::Numero, {}, "0"},
                              {"TDBNIvaDevengado", "Iva Denegado:", Tipo::Numero, {}, "0"},
                              {"txtOtros", "Otros :", Tipo::Texto, {}, "0"}},
                             {{"Artículo", 1200}, {"Partida", 800}, {"Ret/Tras", 1000}, {"Iva Acreditable", 1200},
                              {"Iva Denegado", 1200}, {"Otros", 800}},
                             {"cmdRegistrar", "Registrar"},
                             {"cmdModificar", "Modificar"},
                             {"cmdElimina", "Eliminar"}};
  partidas.primeraCelda = 3;
  partidas.celdas = [](const ValoresAddenda& e, int numero) {
    const Decimal acreditable = NumeroTexto(e.value("TDBNIvaAcreditable"));
    const Decimal devengado = NumeroTexto(e.value("TDBNIvaDevengado"));
    const Decimal cero;
    return QStringList{QStringLiteral("ARTICULO %1").arg(numero), QString::number(numero),
                       acreditable > cero  ? QStringLiteral("Traslado")
                       : devengado > cero ? QStringLiteral("Retencion")
                                          : QString(),
                       acreditable.TextoMinimo(), devengado.TextoMinimo(), e.value("txtOtros")};
  };
  static const DefinicionAddenda d{
      "frmAddendaAsofarma",
      "Addenda Asofarma",
      "Datos Addenda Asofarma",
      "ASOFARMA",
      "Información de Addenda ASOFARMA Almacenada.",
      {{"txtNoProveedor", "No. Proveedor:"}, {"txtTipoProveedor", "Tipo de Proveedor:"}, {"txtOrdenCompra", "Orden de Compra:"}},
      ExistenciaAddenda::TimbradoVigente,
      {},
      [](Sesion&, const DocumentoAddenda& d, const ValoresAddenda& v, const std::vector<FilasAddenda>& f) {
        return AddendaAsofarma::Lineas(v, f.at(0), d);
      },
      false,
      {partidas},
      {},
      Impuestos};
  return d;
}
