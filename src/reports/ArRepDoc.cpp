#include "reports/ArRepDoc.h"

#include <QFile>
#include <QJsonDocument>

#include "platform/numeros/Formato.h"
#include "platform/reports/forms/VisorReporte.h"

static void IniciaRecursosDisenosGestion() { Q_INIT_RESOURCE(disenos); }

namespace {
const QString& kMoneda = kMonedaGestion;
}  // namespace

QJsonObject DisenoGestion(const QString& archivo) {
  IniciaRecursosDisenosGestion();
  QFile f(QStringLiteral(":/disenos/") + archivo);
  if (!f.open(QIODevice::ReadOnly)) throw ErrorReporte{QStringLiteral("No se encontró el diseño %1.").arg(archivo)};
  return QJsonDocument::fromJson(f.readAll()).object();
}

Decimal ImporteFila(const Reporte& r, const QString& columna) {
  const QVariant v = r.Valor(columna);
  return v.isNull() ? Decimal() : Decimal::DeVariant(v);
}

QColor FondoEstatus(bool cancelado) { return cancelado ? QColor(255, 128, 128) : QColor(Qt::white); }

ARREPDOC::ARREPDOC() {
  CargaDescripcion(DisenoGestion(QStringLiteral("ArRepDoc.json")));
  caption = QStringLiteral("Reporte Mensual");
  alIniciar = [this](Reporte& r) {
    subtotal_ = descuento_ = traslados_ = retenciones_ = total_ = Decimal();
    ConfiguraVisorReporte(r);
  };
  SeccionDe(QStringLiteral("Detail")).alFormatear = [this](Reporte&) { Detalle(); };
  SeccionDe(QStringLiteral("ReportFooter")).alFormatear = [this](Reporte&) { PieReporte(); };
}

void ARREPDOC::Detalle() {
  const struct {
    const char* control;
    const char* columna;
  } importes[] = {{"txtSubtotal", "SUBTOTAL"}, {"TxtDesc", "DESCUENTO"}, {"txtIVA", "IVATRAS"}, {"TxtIvaRet", "IVARET"}, {"txtTotal", "TOTAL"}};
  for (const auto& i : importes)
    if (Valor(QLatin1String(i.columna)).isNull()) ControlDe(QLatin1String(i.control)).texto = FormatoMascara(Decimal(), kMoneda);
  const bool cancelado = Texto(QStringLiteral("STATUS")) == QLatin1String("C");
  for (auto& c : SeccionDe(QStringLiteral("Detail")).controles) c->fondo = FondoEstatus(cancelado);
  if (cancelado) return;
  subtotal_ = subtotal_ + ImporteFila(*this, QStringLiteral("SUBTOTAL"));
  descuento_ = descuento_ + ImporteFila(*this, QStringLiteral("DESCUENTO"));
  traslados_ = traslados_ + ImporteFila(*this, QStringLiteral("IVATRAS"));
  retenciones_ = retenciones_ + ImporteFila(*this, QStringLiteral("IVARET"));
  total_ = total_ + ImporteFila(*this, QStringLiteral("TOTAL"));
}

void ARREPDOC::PieReporte() {
  ControlDe(QStringLiteral("TSubtotal")).texto = FormatoMascara(subtotal_, kMoneda);
  ControlDe(QStringLiteral("TDesc")).texto = FormatoMascara(descuento_, kMoneda);
  ControlDe(QStringLiteral("TIVA")).texto = FormatoMascara(traslados_, kMoneda);
  ControlDe(QStringLiteral("TRet")).texto = FormatoMascara(retenciones_, kMoneda);
  ControlDe(QStringLiteral("TTotal")).texto = FormatoMascara(total_, kMoneda);
}
