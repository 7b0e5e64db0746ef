#include "reports/ImportesTraslado.h"

#include "platform/numeros/Decimal.h"
#include "platform/reports/FormatoReporte.h"
#include "platform/reports/Reporte.h"

namespace {

// The amounts the XML carries: SubTotal and Total, both 0.
constexpr const char* kEnCero[] = {"Field18", "Field28"};

// The controls of the amounts it leaves out, captions with their fields.
constexpr const char* kSinNodo[] = {
    // discount
    "Label40", "Field21",
    // the rate line: "IVA", the rate, "%:", the tax total
    "Label19", "txtIva", "Label5", "Field17",
    // withheld ISR, the two other withholdings, IEPS
    "Label67", "Field29", "Label68", "Field30", "Label69", "Field31", "Label70", "Field32",
    // the tax totals
    "Label81", "txtTotalImpuestosTrasladados", "Label82", "txtTotalImpuestosRetenidos",
    // the tax summary
    "lblImpuestosTrasladados", "lblTituloIvaTras", "txtIvaTras", "lblIvaExento", "txtIvaExento", "lblTituloIepsTras",
    "txtIepsTras", "lblIepsExento", "txtIepsExento", "lblTituloIsrTras", "txtIsrTras", "lblIsrExento", "txtIsrExento",
    "lblImpuestosRetenidos", "lblTituloIvaRet", "txtIvaRet", "lblTituloIepsRet", "txtIepsRet", "lblTituloIsrRet", "txtIsrRet"};

}  // namespace

bool EsTablaTraslados(const QString& tablaEncabezado) {
  return tablaEncabezado.compare(QLatin1String("TRASLADOS"), Qt::CaseInsensitive) == 0;
}

bool EsTraslado(const QString& tablaEncabezado, const QString& tipoDeComprobante) {
  const QString tipo = tipoDeComprobante.section(QStringLiteral(" - "), 0, 0).trimmed();
  return EsTablaTraslados(tablaEncabezado) || tipo.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ||
         tipo.compare(QLatin1String("Traslado"), Qt::CaseInsensitive) == 0;
}

void ImportesDeTraslado(Reporte& r) {
  for (const char* n : kEnCero) {
    if (!r.TieneControl(QLatin1String(n))) continue;
    Control& c = r.ControlDe(QLatin1String(n));
    c.valor = QVariant::fromValue(Decimal());
    c.texto = AplicaFormato(c.valor, c.formato);
  }
  for (const char* n : kSinNodo) {
    if (!r.TieneControl(QLatin1String(n))) continue;
    Control& c = r.ControlDe(QLatin1String(n));
    if (c.tipo != TipoControl::Campo) continue;
    c.valor = QVariant();
    c.texto.clear();
  }
}

void OcultaImpuestosDeTraslado(Reporte& r) {
  for (const char* n : kSinNodo)
    if (r.TieneControl(QLatin1String(n))) r.ControlDe(QLatin1String(n)).visible = false;
}
