/*
 * Joins a customer set's name to fixed design prefixes, sets the switches that go with it, and
 * hands the result to the standard 3.3 invoice, credit-note and payment reports. The set is either
 * fixed by a class constructor or read from the installation setting by the factory functions at
 * each call. Credit-note forms start from the same set's invoice form and override parts of it, so
 * a change to the invoice form can reach the notes too.
 */
#include "reports/ArClientes.h"

#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"

namespace {
FormaPago33 FormaCliente(const char* cliente, FormaPago33::Lugar lugar) {
  FormaPago33 f;
  const QString c = QLatin1String(cliente);
  f.diseno = QStringLiteral("ArPago33") + c;
  f.docPagados = QStringLiteral("ArDocRelPagos") + c;
  f.relacionados = QStringLiteral("ArDocRelacionados") + c;
  f.lugar = lugar;
  f.exportaPorOpcion = true;
  return f;
}

// The set the installation names, as the table below spells it; "" for none.
QString JuegoCliente(Sesion& s) {
  if (!s.instalacion) return {};
  const QString nombre = s.instalacion->Valor(QLatin1String(kAjusteDisenosCliente)).trimmed();
  // Case and outer blanks are ignored, but the table's spelling is returned: " marvisa " gives
  // "Marvisa". The exact comparisons in the callers rely on this.
  for (const char* juego : {"QULR850317KT2", "BelmaCargos", "Marvisa"})
    if (nombre.compare(QLatin1String(juego), Qt::CaseInsensitive) == 0) return QLatin1String(juego);
  return {};
}
}  // namespace

static FormaFactura FormaFacturaDe(const char* cliente, bool lugarSinCodigo) {
  FormaFactura f{QStringLiteral("ArFactura33") + QLatin1String(cliente), QStringLiteral("ArDocRelacionados") + QLatin1String(cliente),
                 lugarSinCodigo};
  // Marvisa closes the invoice in its report footer and counts lines per page.
  f.totalesEnPieReporte = f.cuentaPorPagina = QLatin1String(cliente) == QLatin1String("Marvisa");
  // With this on, Totales hands the band to PieTotales and returns early. When the report footer
  // closes the document, Totales is not attached at all.
  f.resumenPieTotales = !f.totalesEnPieReporte;
  return f;
}

// The customer's design is applied after the base constructor's 3.3 renames, so it meets the
// renamed controls.
ArFactura33QULR850317KT2::ArFactura33QULR850317KT2(Sesion& sesion)
    : ArFactura(sesion, Version::V33, QString(), FormaFacturaDe("QULR850317KT2", false)) {}

ArFactura33BelmaCargos::ArFactura33BelmaCargos(Sesion& sesion)
    : ArFactura(sesion, Version::V33, QString(), FormaFacturaDe("BelmaCargos", true)) {}

ArFactura33Marvisa::ArFactura33Marvisa(Sesion& sesion)
    : ArFactura(sesion, Version::V33, QString(), FormaFacturaDe("Marvisa", true)) {}

// The place-of-issue flags repeat those of the constructors above; change both together.
FormaFactura FormaFactura33Cliente(Sesion& sesion) {
  const QString juego = JuegoCliente(sesion);
  if (juego == QLatin1String("QULR850317KT2")) return FormaFacturaDe("QULR850317KT2", false);
  if (juego == QLatin1String("BelmaCargos")) return FormaFacturaDe("BelmaCargos", true);
  if (juego == QLatin1String("Marvisa")) return FormaFacturaDe("Marvisa", true);
  return {};
}

// Credit notes.
static FormaFactura FormaNotaDe(const char* cliente) {
  FormaFactura f = FormaFacturaDe(cliente, QLatin1String(cliente) == QLatin1String("Marvisa"));
  f.diseno = QStringLiteral("ArNotas33") + QLatin1String(cliente);
  f.impuestosPartida = QStringLiteral("ArImpuestosPartida") + QLatin1String(cliente);
  f.aduanales = QStringLiteral("ArDatosAduanales") + QLatin1String(cliente);
  // Works only while totalesEnPieReporte is false, as the base constructor attaches the legend
  // handler in that branch alone.
  f.leyendaPrimeraPagina = true;
  f.lineaIva33 = false;
  // Marvisa's note closes in a totals box of its own at the foot of the page
  // (its lines are counted per page as on its invoice).
  f.totalesEnPieReporte = false;
  // Marvisa keeps resumenPieTotales false from its invoice form, so Totales takes its longer path.
  f.totalesAlPie = QLatin1String(cliente) == QLatin1String("Marvisa");
  return f;
}

ArNotas33QULR850317KT2::ArNotas33QULR850317KT2(Sesion& sesion)
    : ArFactura(sesion, Version::V33, QString(), FormaNotaDe("QULR850317KT2")) {
  // Handlers read this as the report runs; Complementos, for one, derives the Carta Porte kind "E"
  // from it.
  tablaEncabezado = QStringLiteral("NOTASCRED");
}

ArNotas33Marvisa::ArNotas33Marvisa(Sesion& sesion) : ArFactura(sesion, Version::V33, QString(), FormaNotaDe("Marvisa")) {
  tablaEncabezado = QStringLiteral("NOTASCRED");
}

FormaFactura FormaNota33Cliente(Sesion& sesion) {
  const QString juego = JuegoCliente(sesion);
  // The temporary Latin-1 bytes live until the call returns, by which time the form holds its own
  // strings.
  if (juego == QLatin1String("QULR850317KT2") || juego == QLatin1String("Marvisa")) return FormaNotaDe(juego.toLatin1().constData());
  return {};
}

ArPago33QULR850317KT2::ArPago33QULR850317KT2(Sesion& sesion)
    : ArPago33(sesion, FormaCliente("QULR850317KT2", FormaPago33::Lugar::CodigoCiudadEstado)) {}

ArPago33BelmaCargos::ArPago33BelmaCargos(Sesion& sesion)
    : ArPago33(sesion, FormaCliente("BelmaCargos", FormaPago33::Lugar::CiudadEstado)) {}

std::shared_ptr<ArPago33> CreaPago33Cliente(Sesion& sesion) {
  const QString juego = JuegoCliente(sesion);
  if (juego == QLatin1String("QULR850317KT2")) return std::make_shared<ArPago33QULR850317KT2>(sesion);
  if (juego == QLatin1String("BelmaCargos")) return std::make_shared<ArPago33BelmaCargos>(sesion);
  // Marvisa also ends here.
  return nullptr;
}
