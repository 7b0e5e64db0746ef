#include "reports/ArRepDocDetalle.h"

#include <optional>

#include "platform/db/Conexion.h"
#include "platform/numeros/Formato.h"
#include "platform/reports/FilasConsulta.h"
#include "platform/reports/forms/VisorReporte.h"
#include "platform/sesion/Sesion.h"
#include "reports/ArFactura.h"
#include "reports/ArRepDoc.h"

namespace {

// Line table of each header table the detailed list reads.
const std::pair<const char*, const char*> kLineas[] = {
    {"FACTURAS", "DETFAC"}, {"NOTASCRED", "DETNCRED"}, {"NOTASCARGO", "DETNCARGO"}, {"NOTASDESC", "DETNDESC"}};

QString TablaLineas(const QString& tabla) {
  for (const auto& [encabezado, lineas] : kLineas)
    if (tabla == QLatin1String(encabezado)) return QLatin1String(lineas);
  return {};
}

// The rows of a statement, read here so that a failing read leaves the
// document or line without its sub-report instead of ending the run.
std::optional<DatosReporte> LeeFilas(Conexion& con, const QString& sql, const QVariantList& parametros) {
  try {
    DatosReporte d = FilasDeConsulta(con, sql, parametros);
    if (d.filas.empty()) return std::nullopt;
    return d;
  } catch (const ErrorBD&) {
    return std::nullopt;
  }
}

const QJsonObject& DisenosDetalle() {
  static const QJsonObject d = DisenoGestion(QStringLiteral("ArRepDocDetalle.json"));
  return d;
}

}  // namespace

ARDetalleFactura::ARDetalleFactura(Sesion& sesion) : s_(sesion) {
  CargaDescripcion(DisenosDetalle().value(QStringLiteral("ARDetalleFactura")).toObject());
  caption = QStringLiteral("Documento Electrónico");
  alIniciar = [this](Reporte&) {
    lineas_ = 0;
    ControlDe(QStringLiteral("SubImpuestos")).alto = 0;
  };
  SeccionDe(QStringLiteral("Detail")).alFormatear = [this](Reporte&) { Detalle(); };
}

void ARDetalleFactura::Detalle() {
  Control& sub = ControlDe(QStringLiteral("SubImpuestos"));
  sub.subreporte.reset();
  if (IMPUESTOS == 1) {
    const QVariant control = Valor(QStringLiteral("CONTROL"));
    auto filas = LeeFilas(*s_.oConexion,
                          QStringLiteral("SELECT * FROM IMPUESTOS WHERE FOLIO = ? AND SERIE = ? AND CONTROL = ? ORDER BY PARTIDA"),
                          {Valor(QStringLiteral("FOLIO")), Valor(QStringLiteral("SERIE")), control.isNull() ? QVariant(0) : control});
    if (filas) {
      if (!impuestos_) impuestos_ = CreaSubreporteFactura(s_, QStringLiteral("ArImpuestosPartida"));
      impuestos_->FijaFilas(std::move(*filas));
      sub.subreporte = impuestos_;
    }
  }
  ControlDe(QStringLiteral("Line2")).visible = lineas_ > 0;
  ++lineas_;
  SeccionDe(QStringLiteral("Detail")).alto = sub.arriba + sub.alto;
}

ARREPDOCDETALLE::ARREPDOCDETALLE(Sesion& sesion) : s_(sesion) {
  CargaDescripcion(DisenosDetalle().value(QStringLiteral("ARREPDOCDETALLE")).toObject());
  caption = QStringLiteral("Reporte Mensual");
  EnlazaListaDocumentos(*this, sumas_, [this] { Detalle(); }, [this] { PieReporte(); });
}

void ARREPDOCDETALLE::Detalle() {
  Control& sub = ControlDe(QStringLiteral("SubReporteDetFac"));
  sub.subreporte.reset();
  const bool cancelado = Texto(QStringLiteral("STATUS")) == QLatin1String("C");
  ControlDe(QStringLiteral("Field8")).texto = cancelado ? QStringLiteral("C") : QStringLiteral("A");
  for (auto& c : SeccionDe(QStringLiteral("Detail")).controles) c->fondo = FondoEstatus(cancelado);
  if (cancelado) return;
  if (!MarcaSinTipoCambio(*this, {"txtSubtotal", "txtDescuento", "txtImpTras", "txtImpRet", "txtTotal"})) sumas_.Suma(*this);
  // A document issued without series is summed and shows its lines like any other.
  const QString tabla = TablaLineas(Tabla);
  if (tabla.isEmpty() || Valor(QStringLiteral("SERIE")).isNull()) return;
  // Lines that cannot be read, or none, leave the document without lines.
  auto filas = LeeFilas(*s_.oConexion,
                        QStringLiteral("SELECT SERIE, FOLIO, CONTROL, ARTICULO, DESCRIPCION, CLAVEPRODSERV, CLAVEUNIDAD, PARTIDA, "
                                       "CANTIDAD, PRECIO, DESCUENTOART, IMPORTE FROM %1 WHERE FOLIO = ? AND SERIE = ?")
                            .arg(tabla),
                        {Valor(QStringLiteral("FOLIO")), Valor(QStringLiteral("SERIE"))});
  if (!filas) return;
  if (!lineas_) lineas_ = std::make_shared<ARDetalleFactura>(s_);
  lineas_->IMPUESTOS = IMPUESTOS;
  lineas_->FijaFilas(std::move(*filas));
  sub.subreporte = lineas_;
}

void ARREPDOCDETALLE::PieReporte() {
  sumas_.Muestra(*this, {"totalSubtotal", "totalDescuento", "totalImpTras", "totalImpRet", "totalTotal"});
}
