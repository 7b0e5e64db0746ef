/*
 * Corrects controls after their band has been filled: texts are emptied or rewritten and rows
 * hidden, while the report's data are read but not changed. The decision comes from shared rules
 * such as LlevaTipoCambio, DescuentoConcepto and LlevaResidenciaFiscal, or from a query by series
 * and folio. Controls are looked for before they are touched, so one routine serves layouts that
 * differ. Each call belongs after the band has set its texts, since a later fill would put back
 * what was taken out.
 */
#include "reports/ValoresDelXml.h"

#include "cfdi/ConsultasCfdi.h"
#include "cfdi/DocumentoCfdi.h"
#include "platform/db/Conexion.h"
#include "platform/numeros/Decimal.h"
#include "platform/reports/Reporte.h"
#include "reports/EmisorTimbrado.h"

// Keeps what stands before the first " - ": "usd - Dolar" gives "USD". A text without that
// separator comes back whole, trimmed and in upper case.
QString ClaveMonedaImpresa(const QString& moneda) {
  return moneda.section(QStringLiteral(" - "), 0, 0).trimmed().toUpper();
}

void QuitaTipoCambioSinXml(Reporte& r, const QString& moneda, std::initializer_list<const char*> campos) {
  if (LlevaTipoCambio(ClaveMonedaImpresa(moneda))) return;
  for (const char* c : campos)
    if (r.TieneControl(QLatin1String(c))) r.ControlDe(QLatin1String(c)).texto.clear();
}

void QuitaDescuentoLineaSinXml(Reporte& r, const QString& campo) {
  // At the end of the data there is no line to judge, and without DESCUENTOART nothing to decide
  // by, so the field keeps its text.
  if (r.FinDeDatos() || !r.TieneControl(campo) || r.Datos().Indice(QStringLiteral("DESCUENTOART")) < 0) return;
  Control& c = r.ControlDe(campo);
  // A control of this name bound to some other column is not a discount and is left alone.
  if (c.campo.compare(QLatin1String("DESCUENTOART"), Qt::CaseInsensitive) != 0 &&
      c.campo.compare(QLatin1String("DESCUENTO"), Qt::CaseInsensitive) != 0)
    return;
  // A column the query lacks counts as zero, so layouts with shorter queries can use the same
  // rule.
  const auto n = [&r](const char* columna) {
    return r.Datos().Indice(QLatin1String(columna)) < 0 ? Decimal() : Decimal::DeVariant(r.Valor(QLatin1String(columna)));
  };
  if (DescuentoConcepto(n("CANTIDAD"), n("PRECIO"), n("IMPORTE"), n("DESCUENTOART"), -1) > Decimal(0)) return;
  c.texto.clear();
}

namespace {

// Hides the field `campo` and its caption `rotulo`, those the report has.
void Oculta(Reporte& r, const char* campo, const char* rotulo) {
  for (const char* c : {campo, rotulo})
    if (r.TieneControl(QLatin1String(c))) r.ControlDe(QLatin1String(c)).visible = false;
}

// Empties the fields among `controles` (frames' included) bound to `columna`.
void VaciaCamposDe(std::vector<std::unique_ptr<Control>>& controles, const QString& columna) {
  for (auto& c : controles) {
    // A frame holds its own list of controls, so the search goes down into it at whatever depth;
    // the frame's own binding is not looked at.
    if (c->tipo == TipoControl::Marco) VaciaCamposDe(c->controles, columna);
    else if (c->campo.compare(columna, Qt::CaseInsensitive) == 0) c->texto.clear();
  }
}

}  // namespace

void QuitaResidenciaSinXml(Reporte& r, bool cfdi40) {
  // A column the row lacks reads as empty text, and so does every column at the end of the data.
  const auto t = [&r](const char* columna) {
    return r.FinDeDatos() || r.Datos().Indice(QLatin1String(columna)) < 0 ? QString() : r.Texto(QLatin1String(columna));
  };
  // The 3.3 writer's global sale is marked by its capture; the 4.0 one's by its receiver.
  const bool global = cfdi40 ? ReceptorGlobal(t("RFC"), t("NOMBRE")) : t("INGRESOPOR") == QLatin1String("VENTA GLOBAL");
  // A global sale does not count as foreign trade here, even when its COMPLEMENTO says CExterior.
  const bool exterior = !global && t("COMPLEMENTO") == QLatin1String("CExterior");
  if (LlevaResidenciaFiscal(exterior, cfdi40, t("RFC"), t("RESIDENCIAFISCAL"), t("NUMREGIDTRIB"))) return;
  for (Seccion* s : r.Secciones()) VaciaCamposDe(s->controles, QStringLiteral("RESIDENCIAFISCAL"));
}

void QuitaTotalesSinXml(Reporte& r, Conexion& con, const QString& serie, qint32 folio) {
  for (const auto& [campo, rotulo] : {std::pair{"Field21", "Label40"}, std::pair{"Field25", "Label85"}}) {
    if (!r.TieneControl(QLatin1String(campo))) continue;
    const Control& c = r.ControlDe(QLatin1String(campo));
    // The names alone prove nothing: the pair is judged as a discount only when its field is bound
    // to that column.
    if (c.campo.compare(QLatin1String("descuento"), Qt::CaseInsensitive) != 0) continue;
    // Zero and negative discounts both go: 0.00 hides the row, 0.01 keeps it.
    if (!(Decimal::DeVariant(c.valor) > Decimal(0))) Oculta(r, campo, rotulo);
  }
  if (!r.TieneControl(QStringLiteral("txtTotalImpuestosRetenidos")) && !r.TieneControl(QStringLiteral("txtTotalImpuestosTrasladados")))
    return;
  // Series and folio repeat four times because the parameters are positional; this list must
  // change together with the placeholders of kHayImpuestos.
  const QVariantList clave = {serie, folio, serie, folio, serie, folio, serie, folio};
  // Tax rows that cannot be read leave the totals as the band printed them.
  try {
    Registros h = con.Consulta(QStringLiteral("SELECT ") + consultas_cfdi::kHayImpuestos, clave);
    if (!h.Siguiente()) return;
    if (h.Entero("RETENCIONES") == 0) Oculta(r, "txtTotalImpuestosRetenidos", "Label82");
    if (h.Entero("TASADOS") == 0) Oculta(r, "txtTotalImpuestosTrasladados", "Label81");
  } catch (const ErrorBD&) {
  }
}

void DomicilioEmisorComoReceptor(Reporte& r, Conexion& con, const QString& serie, qint32 folio) {
  if (!r.TieneControl(QStringLiteral("txtRFC"))) return;
  // The origin's SQL becomes the FROM source below and its parameters travel with it, so the two
  // must stay together.
  const OrigenEmisor empresa = EmpresaDelDocumento(con, serie, folio);
  const DatosReporte e = r.Lee(con,
                               QStringLiteral("SELECT RFC, DIRECCION, COLONIA, CIUDAD, ESTADO, DELEGACION FROM %1 E").arg(empresa.sql),
                               empresa.parametros);
  if (e.filas.empty()) return;
  const QString rfc = e.Texto(0, QStringLiteral("RFC")).trimmed();
  // Without the empty test, a company with no RFC would match a receiver with none and lend it its
  // address.
  if (rfc.isEmpty() ||
      r.ControlDe(QStringLiteral("txtRFC")).texto.trimmed().compare(rfc, Qt::CaseInsensitive) != 0)
    return;
  const std::pair<const char*, const char*> domicilio[] = {{"txtDireccion", "DIRECCION"}, {"txtColonia", "COLONIA"},
                                                           {"txtCiudad", "CIUDAD"},       {"txtEstado", "ESTADO"},
                                                           {"txtDelegacion", "DELEGACION"}};
  for (const auto& [campo, columna] : domicilio) {
    if (!r.TieneControl(QLatin1String(campo))) continue;
    Control& c = r.ControlDe(QLatin1String(campo));
    // The municipality keeps the caption its query writes before it.
    const bool conRotulo = c.texto.startsWith(QLatin1String("DELEG. "));
    const QString valor = e.Texto(0, QLatin1String(columna)).trimmed().toUpper();
    // With "DELEG. " in the field, "Centro" gives "DELEG. CENTRO"; an empty value leaves the field
    // empty instead of a caption alone.
    c.texto = conRotulo && !valor.isEmpty() ? QStringLiteral("DELEG. ") + valor : valor;
  }
}
