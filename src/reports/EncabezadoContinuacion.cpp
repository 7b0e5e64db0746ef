/*
 * Gives a report a page header that shows from page 2 on, its texts filled in whenever the section
 * is formatted. The section's design is a JSON resource, parsed on first use and shared by later
 * reports.
 */
#include "reports/EncabezadoContinuacion.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/reports/Reporte.h"

// Kept outside the namespaces because Q_INIT_RESOURCE cannot be used inside one.
static void IniciaRecursosContinuacion() { Q_INIT_RESOURCE(disenos); }

namespace {

const QString kSeccionContinuacion = QStringLiteral("PageContinuation");

const QJsonObject& DisenoContinuacion() {
  // A throw here leaves the static unset, so the next call tries again.
  static const QJsonObject d = [] {
    IniciaRecursosContinuacion();
    QFile f(QStringLiteral(":/disenos/EncabezadoContinuacion.json"));
    if (!f.open(QIODevice::ReadOnly)) throw ErrorReporte{QStringLiteral("No se encontró el diseño del encabezado de página.")};
    return QJsonDocument::fromJson(f.readAll()).object();
  }();
  return d;
}

}  // namespace

QString TextoSerieFolio(const QString& serie, qint32 folio) {
  // The outer trim drops the leading blank of an empty series: "" and 10 give "10".
  return (serie.trimmed() + QLatin1Char(' ') + QString::number(folio)).trimmed();
}

void AgregaEncabezadoContinuacion(Reporte& r, const QString& controlTitulo, std::function<QString()> serieFolio) {
  // A repeated call changes nothing: the first title control and callback stay.
  if (r.TieneSeccion(kSeccionContinuacion)) return;
  Seccion& s = r.AgregaSeccion(TipoSeccion::EncabezadoPagina, kSeccionContinuacion, 0);
  r.CambiaDiseno(QJsonObject{{kSeccionContinuacion, DisenoContinuacion()}});
  s.alFormatear = [controlTitulo, serieFolio = std::move(serieFolio)](Reporte& x) {
    Seccion& propia = x.SeccionDe(kSeccionContinuacion);
    propia.visible = x.PaginaActual() > 1;
    if (!propia.visible) return;
    x.ControlDe(QStringLiteral("lblTituloContinuacion")).texto =
        x.TieneControl(controlTitulo) ? x.ControlDe(controlTitulo).texto.trimmed() : QString();
    x.ControlDe(QStringLiteral("txtSerieFolioContinuacion")).texto = serieFolio ? serieFolio() : QString();
  };
}
