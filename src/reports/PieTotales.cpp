#include "reports/PieTotales.h"

#include <cmath>
#include <optional>

#include "platform/db/Conexion.h"
#include "platform/numeros/Decimal.h"
#include "platform/numeros/Formato.h"
#include "platform/reports/FormatoReporte.h"
#include "platform/reports/PaginaReporte.h"
#include "platform/reports/Reporte.h"

namespace {

const QString kPatronPesosTotales = QStringLiteral("$###,###,##0.00");
const QString kPatronEurosTotales = QStringLiteral("€###,###,##0.00");

// The nine rows in their design order: caption, value.
struct RenglonPie {
  const char *etiqueta, *campo;
};
constexpr RenglonPie kTrasladados[] = {{"lblTituloIvaTras", "txtIvaTras"},   {"lblIvaExento", "txtIvaExento"},
                                       {"lblTituloIepsTras", "txtIepsTras"}, {"lblIepsExento", "txtIepsExento"},
                                       {"lblTituloIsrTras", "txtIsrTras"},   {"lblIsrExento", "txtIsrExento"}};
constexpr RenglonPie kRetenidos[] = {{"lblTituloIvaRet", "txtIvaRet"}, {"lblTituloIepsRet", "txtIepsRet"}, {"lblTituloIsrRet", "txtIsrRet"}};

int AbajoPie(const Control& c) { return c.arriba + c.alto; }

// A text shown as an amount with `patron`; a text that is no number stays.
QString ReformateaPie(const QString& texto, const QString& patron) {
  QString limpio = texto.trimmed();
  limpio.remove(QLatin1Char(',')).remove(QLatin1Char('$')).remove(QStringLiteral("€"));
  const auto d = Decimal::Analiza(limpio.trimmed());
  return d ? FormatoMascara(*d, patron) : texto;
}

// A bound field shows its value with `patron` (NULL as nothing); an unbound one its text.
void MuestraConPatron(Control& c, const QString& patron) {
  c.texto = c.campo.isEmpty() ? ReformateaPie(c.texto, patron) : AplicaFormato(c.valor, patron);
}

// The document's currency: empty optional when the header has no row.
std::optional<bool> EsDocumentoEnEuros(Conexion& con, const OpcionesPieTotales& o, const QString& sSerie, qint32 lFolio) {
  Registros m = con.Consulta(QStringLiteral("SELECT MONEDA FROM %1 WHERE SERIE = ? AND FOLIO = ?").arg(o.tablaMoneda), {sSerie, lFolio});
  std::optional<bool> euro;
  while (m.Siguiente()) {
    if (m.EsNulo(QStringLiteral("MONEDA")))
      throw ErrorReporte{QStringLiteral("El documento %1 %2 no tiene moneda: no se puede imprimir.").arg(sSerie).arg(lFolio)};
    const QString moneda = m.Texto(QStringLiteral("MONEDA")).trimmed();
    euro = o.euros.contains(moneda) || moneda == QLatin1String("EUR");
  }
  return euro;
}

// The rows that follow `anterior`: at its bottom when it shows, at its top when hidden.
int BajoDePie(const Control& anterior) { return anterior.visible ? AbajoPie(anterior) : anterior.arriba; }

}  // namespace

ResumenImpuestosDocumento LeeResumenImpuestos(Conexion& con, const QString& sSerie, qint32 lFolio) {
  ResumenImpuestosDocumento r;
  Decimal tras[3], ret[3];
  // A tax row counts whether it stores the catalog's description or its key
  // (imported documents store keys); it is named by the catalog's description.
  const QString consulta = QStringLiteral(
      "SELECT B.DESCRIPCION AS IMPUESTO, %1SUM(A.IMPORTE) AS IMPORTE, COUNT(*) AS FILAS, COUNT(A.IMPORTE) AS CONIMPORTE "
      "FROM IMPUESTOS A INNER JOIN CAT_IMPUESTO B ON (A.IMPUESTO = B.DESCRIPCION OR A.IMPUESTO = B.C_IMPUESTO) "
      "WHERE A.SERIE = ? AND A.FOLIO = ? AND A.RETENCIONOTRASLADO = ? GROUP BY %2B.DESCRIPCION");
  auto cual = [](const QString& impuesto, bool ivaContenido) {
    if (ivaContenido ? impuesto.contains(QLatin1String("IVA")) : impuesto == QLatin1String("IVA")) return int(ResumenImpuestosDocumento::IVA);
    if (impuesto == QLatin1String("IEPS")) return int(ResumenImpuestosDocumento::IEPS);
    if (impuesto == QLatin1String("ISR")) return int(ResumenImpuestosDocumento::ISR);
    return -1;
  };
  auto nulo = [](const Registros& q) { return q.DecimalDe(QStringLiteral("CONIMPORTE")) != q.DecimalDe(QStringLiteral("FILAS")); };

  Registros t = con.Consulta(consulta.arg(QStringLiteral("A.TIPOFACTOR, "), QStringLiteral("A.TIPOFACTOR, ")),
                             {sSerie, lFolio, QStringLiteral("Traslado")});
  while (t.Siguiente()) {
    const int i = cual(t.Texto(QStringLiteral("IMPUESTO")), true);
    if (i < 0 || t.EsNulo(QStringLiteral("TIPOFACTOR"))) continue;
    if (t.Texto(QStringLiteral("TIPOFACTOR")) == QLatin1String("Exento")) {
      r.exento[i].presente = true;
      continue;
    }
    r.traslado[i].presente = true;
    r.traslado[i].nulo = r.traslado[i].nulo || nulo(t);
    tras[i] += t.DecimalDe(QStringLiteral("IMPORTE"));
  }
  Registros q = con.Consulta(consulta.arg(QString(), QString()), {sSerie, lFolio, QStringLiteral("Retencion")});
  while (q.Siguiente()) {
    const int i = cual(q.Texto(QStringLiteral("IMPUESTO")), false);
    if (i < 0) continue;
    r.retencion[i].presente = true;
    r.retencion[i].nulo = nulo(q);
    ret[i] = q.DecimalDe(QStringLiteral("IMPORTE"));
  }
  for (int i = 0; i < 3; ++i) {
    r.traslado[i].importe = tras[i].TextoMinimo();
    r.retencion[i].importe = ret[i].TextoMinimo();
    r.exento[i].importe = QStringLiteral("0");
  }
  return r;
}

void SinTasaSinRotulos(Reporte& r) {
  if (!r.TieneControl(QStringLiteral("txtIva")) || !r.ControlDe(QStringLiteral("txtIva")).texto.trimmed().isEmpty()) return;
  for (const char* c : {"Label19", "Label5"})
    if (r.TieneControl(QLatin1String(c))) r.ControlDe(QLatin1String(c)).visible = false;
}

void TotalesImpuestosNulosEnCero(Reporte& r) {
  for (const char* n : {"txtTotalImpuestosTrasladados", "txtTotalImpuestosRetenidos"}) {
    if (!r.TieneControl(QLatin1String(n))) continue;
    Control& c = r.ControlDe(QLatin1String(n));
    if (!c.valor.isNull() || !c.texto.isEmpty()) continue;
    c.valor = QVariant::fromValue(Decimal());
    c.texto = AplicaFormato(c.valor, c.formato);
  }
}

void PieTotales(Reporte& r, Conexion& con, const QString& sSerie, qint32 lFolio, const OpcionesPieTotales& o) {
  if (r.ControlDe(QStringLiteral("PageBreak1")).habilitado) r.SeccionDe(QStringLiteral("PageHeader")).visible = false;

  // Totals in euros for a euro document; other currencies keep the fields' own formats.
  const std::optional<bool> euro = EsDocumentoEnEuros(con, o, sSerie, lFolio);
  if (euro.value_or(false))
    for (const QString& c : o.camposEuro) MuestraConPatron(r.ControlDe(c), kPatronEurosTotales);

  if (o.locales) o.locales();

  // The nine rows: shown when the document has a row of their kind.
  const ResumenImpuestosDocumento resumen = LeeResumenImpuestos(con, sSerie, lFolio);
  const ResumenImpuestosDocumento::Renglon* const renglones[] = {
      &resumen.traslado[0], &resumen.exento[0], &resumen.traslado[1], &resumen.exento[1], &resumen.traslado[2],
      &resumen.exento[2],   &resumen.retencion[0], &resumen.retencion[1], &resumen.retencion[2]};
  std::vector<std::pair<Control*, Control*>> filas;
  for (const RenglonPie& f : kTrasladados) filas.push_back({&r.ControlDe(QLatin1String(f.etiqueta)), &r.ControlDe(QLatin1String(f.campo))});
  for (const RenglonPie& f : kRetenidos) filas.push_back({&r.ControlDe(QLatin1String(f.etiqueta)), &r.ControlDe(QLatin1String(f.campo))});
  for (size_t i = 0; i < filas.size(); ++i) {
    const auto& renglon = *renglones[i];
    auto [etiqueta, campo] = filas[i];
    if (!renglon.presente) etiqueta->visible = campo->visible = false;
    if (renglon.nulo) campo->texto.clear();
    else if (!euro) campo->texto = renglon.importe;
    else campo->texto = FormatoMascara(Decimal::De(renglon.importe), *euro ? kPatronEurosTotales : kPatronPesosTotales);
  }
  Control& tituloRetenidos = r.ControlDe(QStringLiteral("lblImpuestosRetenidos"));
  if (!filas[6].first->visible && !filas[7].first->visible && !filas[8].first->visible) tituloRetenidos.visible = false;

  // Stacking: captions under captions and values under values, a hidden row
  // giving its place to the next; the withheld block starts one exempt-ISR
  // caption under that row whether it shows or not.
  auto sigue = [](const std::pair<Control*, Control*>& a, const std::pair<Control*, Control*>& b) {
    const bool ve = a.first->visible;
    b.first->arriba = ve ? AbajoPie(*a.first) : a.first->arriba;
    b.second->arriba = ve ? AbajoPie(*a.second) : a.second->arriba;
  };
  for (size_t i = 1; i < 6; ++i) sigue(filas[i - 1], filas[i]);
  const int retenidos = AbajoPie(*filas[5].first);
  tituloRetenidos.arriba = filas[6].first->arriba = filas[6].second->arriba = retenidos;
  sigue(filas[6], filas[7]);
  sigue(filas[7], filas[8]);
  const Control* anterior = filas[8].first;
  for (const QStringList& local : o.filasLocales) {
    const int y = BajoDePie(*anterior);
    for (const QString& n : local) r.ControlDe(n).arriba = y;
    anterior = &r.ControlDe(local.first());
  }
  Control& total = r.ControlDe(QStringLiteral("Field28"));
  total.arriba = r.ControlDe(QStringLiteral("Label20")).arriba = BajoDePie(*anterior) + 50;

  // The seal block starts under the lower of the total and the observations;
  // empty observations take no room, long ones their wrapped height.
  Control& notas = r.ControlDe(QStringLiteral("Field33"));
  int y = AbajoPie(total);
  if (notas.texto.isEmpty()) notas.alto = 0;
  else {
    notas.alto = std::max(notas.alto, AltoTexto(notas.texto, notas.letra, notas.ancho));
    y = std::max(y, AbajoPie(notas));
  }
  Control& metodo = r.ControlDe(QStringLiteral("Label78"));
  metodo.arriba = r.ControlDe(QStringLiteral("Field54")).arriba = y + 90;
  const Control* previo = &metodo;
  for (const char* n : {"Label30", "Field9", "LabelSelloSat", "FieldSelloSat", "Label35", "Field16"}) {
    Control& c = r.ControlDe(QLatin1String(n));
    c.arriba = AbajoPie(*previo);
    // Seals and the stamp string print whole: the field takes their wrapped height.
    if (c.tipo == TipoControl::Campo) c.alto = std::max(c.alto, AltoTexto(c.texto, c.letra, c.ancho));
    previo = &c;
  }
  Control& qr = r.ControlDe(QStringLiteral("imgCBB"));
  qr.arriba = metodo.arriba + 60;
  Control& marco = r.ControlDe(QStringLiteral("Shape6"));
  marco.alto = std::max(AbajoPie(*previo), qr.visible ? AbajoPie(qr) : 0) + 200;
  if (!o.seccion.isEmpty()) r.SeccionDe(o.seccion).alto = marco.arriba + marco.alto + 30;

  for (const QString& n : o.ocultar) r.ControlDe(n).visible = false;
}
