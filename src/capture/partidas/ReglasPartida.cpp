/*
 * Checks what the line dialog holds before it is accepted, and supplies the small calculations and
 * the key filter its boxes use. Each check stops at the first failure and returns a Rechazo naming
 * the box, or nullopt when all is well. RevisaPartida also rewrites the fields it receives, and
 * those changes remain even when a later step refuses the line. For a tax entry, RevisaImpuesto
 * tests the plain texts without a connection, and RevisaImpuestoCatalogo then compares them with
 * the catalogs.
 */
#include "capture/partidas/ReglasPartida.h"

#include "cfdi/DocumentoCfdi.h"

#include <QRegularExpression>

#include "capture/partidas/Partidas.h"
#include "catalogs/CatalogosSat.h"
#include "catalogs/AlmacenMaestros.h"
#include "catalogs/ItemsCatalogo.h"
#include "catalogs/Maestros.h"
#include "cfdi/DocumentoCfdi.h"
#include "platform/numeros/Formato.h"

namespace {

const QString kTituloCampo = QStringLiteral("TRAMELOX (Validando campo)");

std::optional<Rechazo> Requerido(const QString& control, const QString& texto) {
  if (!texto.trimmed().isEmpty()) return std::nullopt;
  // Drops the three-letter prefix of the control name to get the field name for the message:
  // "txtDescripcion" becomes "Descripcion". A control passed here therefore needs such a prefix.
  const QString nombre = control.mid(3);
  return Rechazo{control, QStringLiteral("El campo %1 es requerido").arg(nombre),
                 QStringLiteral("YOQFAC (Validando  el campo %1)").arg(nombre)};
}

// A SAT key box: its text is a key or a description of the catalog; the box then
// holds the key.
std::optional<Rechazo> ClaveCatalogo(Conexion& c, QString& valor, int catalogo, const QString& control,
                                     const QString& mensaje) {
  const QString clave = ObtenerClaveCatalogo(c, valor, catalogo);
  // The box text is replaced only after a successful lookup, so a refused text stays as the user
  // wrote it.
  if (clave.isEmpty()) return Rechazo{control, mensaje, QStringLiteral("TRAMELOX")};
  valor = clave;
  return std::nullopt;
}

}  // namespace

// The order of the steps matters: the presets come before the checks that read them, and the
// tax-object key is set before the two tests at the end that depend on it.
std::optional<Rechazo> RevisaPartida(Conexion& c, CamposPartida& p) {
  const bool global = p.documento == kFacturaGlobal;
  // Price and discount are not preset, so they still go through the checks below like those of any
  // other line.
  if (global) {
    p.claveProdServ = QStringLiteral("01010101");
    p.claveUnidad = QStringLiteral("ACT");
    p.unidad.clear();
    p.descripcion = QStringLiteral("Venta");
    p.cantidad = Decimal(1);
    p.cuentaPredial.clear();
  }
  // The preset has just cleared the unit of a global invoice, so this test has to leave that
  // document out.
  if (!global && p.unidad.isEmpty())
    return Rechazo{QStringLiteral("CmbUnidad"), QStringLiteral("El campo Unidad es requerido"), kTituloCampo};
  if (auto r = Requerido(QStringLiteral("txtDescripcion"), p.descripcion)) return r;
  // The CFDI takes no "|" in a description (typed, pasted or from an article) and
  // at most 1,000 characters, counted on the text the line store writes (the
  // discount note included).
  if (p.descripcion.contains(QLatin1Char('|')))
    return Rechazo{QStringLiteral("txtDescripcion"),
                   QStringLiteral("La Descripción no puede contener el caracter \"|\"."), kTituloCampo};
  // The IVA percentage is not copied because only the discount, amount and base are read from the
  // results. CalcularValores takes v by value, so v keeps the typed discount for each of the calls
  // below.
  ValoresLinea v;
  v.cantidad = p.cantidad;
  v.precio = p.precio;
  v.porcentajeDescuento = p.porcentajeDescuento;
  v.descuento = p.descuento;
  // A description of 995 characters passes when agregar is false, but on a new line with a
  // discount the note takes it over the limit. On a global invoice the text is just "Venta".
  const QString escrita = p.agregar ? DescripcionLineaAgregada(p.descripcion, p.porcentajeDescuento,
                                                               CalcularValores(v).descuento, global)
                                    : p.descripcion;
  const int longitud = LongitudDescripcion(escrita);
  if (longitud > kMaximoDescripcion)
    return Rechazo{QStringLiteral("txtDescripcion"),
                   QStringLiteral("Descripción muy grande, Reduzca el tamaño hasta %1 letras, a capturado: %2")
                       .arg(kMaximoDescripcion)
                       .arg(longitud),
                   QStringLiteral("YOQFAC"), Icono::Critico, false};
  // A transfer document may have a zero quantity or price. The discount test below still applies
  // to it, so with an amount of 0 a typed discount above 0 is refused.
  if (p.documento != kTraslado) {
    if (p.cantidad <= Decimal(0))
      return Rechazo{QStringLiteral("tdbCantidad"), QStringLiteral("La Cantidad debe ser mayor a cero."), kTituloCampo};
    if (p.precio <= Decimal(0))
      return Rechazo{QStringLiteral("tdbPrecio"), QStringLiteral("El Precio debe ser mayor a cero."), kTituloCampo};
  }
  // The SAT takes a line's discount up to its amount (Descuento <= Importe).
  if (const ValoresLinea calculada = CalcularValores(v); calculada.descuento > calculada.importe) {
    const QString mascara = QStringLiteral("$###,###,##0.00####");
    // Points at the box the discount came from, following the same choice as CalcularValores: the
    // percentage when it is above 0, otherwise the typed amount.
    return Rechazo{p.porcentajeDescuento > Decimal(0) ? QStringLiteral("tdbPorcentajeDscto") : QStringLiteral("tdbDescuentoArt"),
                   QStringLiteral("El Descuento de la partida (%1) no puede ser mayor que su Importe (%2: Cantidad por "
                                  "Precio); corrija el Descuento o el Precio.")
                       .arg(FormatoMascara(calculada.descuento, mascara), FormatoMascara(calculada.importe, mascara)),
                   QStringLiteral("Validando Partida")};
  }
  // On a transfer document the key is "01" whatever the combo says, so neither of the "02" tests
  // below can refuse it.
  p.claveObjetoImp = p.documento == kTraslado ? QStringLiteral("01") : ObtenerClaveTexto(p.objetoImp, QStringLiteral("-"), -1);
  p.claveProdServ = p.claveProdServ.trimmed();
  p.claveUnidad = p.claveUnidad.trimmed();
  // Both keys are tested for blanks before either is looked up, so a missing unit key is reported
  // ahead of a wrong product key.
  if (auto r = Requerido(QStringLiteral("txtClaveProdServ"), p.claveProdServ)) return r;
  if (auto r = Requerido(QStringLiteral("txtClaveUnidad"), p.claveUnidad)) return r;
  // A global invoice's keys are the SAT's: only its catalog imported again mends them.
  auto fija = [&](const QString& clave, const char* catalogo, const char* otra) {
    return global ? QStringLiteral("La clave \"%1\" no está en el catálogo %2 del SAT guardado; %3.")
                        .arg(clave, QLatin1String(catalogo), RemedioClaveFija(QStringLiteral("una factura global"),
                                                                               QLatin1String(catalogo)))
                  : QString::fromUtf8(otra);
  };
  // The message is built before the call, so it quotes the key as it was looked up and not a
  // replacement.
  if (auto r = ClaveCatalogo(c, p.claveProdServ, kCatClaveProdServ, QStringLiteral("txtClaveProdServ"),
                             fija(p.claveProdServ, "c_ClaveProdServ", "La Clave Producto/Servicio no es válida.")))
    return r;
  if (auto r = ClaveCatalogo(c, p.claveUnidad, kCatClaveUnidad, QStringLiteral("txtClaveUnidad"),
                             fija(p.claveUnidad, "c_ClaveUnidad", "La Clave Unidad no es válida.")))
    return r;
  // Only the number of tax rows counts here; their contents are checked when each one is entered.
  if (p.claveObjetoImp == QStringLiteral("02") && p.impuestos == 0) {
    const QChar q = QLatin1Char('"');
    return Rechazo{QStringLiteral("txtObjetoImp"),
                   QStringLiteral("Si el valor de Objeto De Imp es ") + q + p.objetoImp + q +
                       QStringLiteral(" se deben agregar Impuestos, si no agregará impuestos puede indicar el valor ") +
                       q + QStringLiteral("01 - No objeto de impuesto") + q + QStringLiteral(" en el campo Objeto De Imp"),
                   QStringLiteral("Validando Partida"), Icono::Exclamacion, false};
  }
  // A discount of the whole amount leaves the taxes without a base, which the
  // SAT refuses: such a line is no object of tax.
  if (p.claveObjetoImp == QStringLiteral("02") && CalcularValores(v).base <= Decimal(0)) {
    const QChar q = QLatin1Char('"');
    return Rechazo{QStringLiteral("txtObjetoImp"),
                   QStringLiteral("Un descuento del total del importe deja sin base a los impuestos; para esta partida "
                                  "indique el valor ") +
                       q + QStringLiteral("01 - No objeto de impuesto") + q +
                       QStringLiteral(" en el campo Objeto De Imp, sin impuestos"),
                   QStringLiteral("Validando Partida"), Icono::Exclamacion, false};
  }
  return std::nullopt;
}

std::optional<Rechazo> RevisaImpuesto(const QString& documento, const QString& tipo, const QString& impuesto,
                                      const QString& factor, const QString& tasa) {
  const QString titulo = QStringLiteral("TRAMELOX");
  if (documento == kFacturaGlobal && tipo == QStringLiteral("Retencion"))
    return Rechazo{QStringLiteral("txtTipoImpuesto"),
                   QStringLiteral("El tipo de Impuesto Retención no está permitido para una Factura Global."), titulo,
                   Icono::Exclamacion, false};
  // The type must match one of the two unaccented words exactly; the same words select the tax
  // groups when the totals are computed.
  if (tipo != QStringLiteral("Traslado") && tipo != QStringLiteral("Retencion"))
    return Rechazo{QStringLiteral("txtTipoImpuesto"), QStringLiteral("El tipo de Impuesto es requerido."), titulo};
  if (impuesto.trimmed().isEmpty())
    return Rechazo{QStringLiteral("txtImpuesto"), QStringLiteral("El Impuesto es requerido."), titulo};
  if (factor.trimmed().isEmpty())
    return Rechazo{QStringLiteral("txtTipoFactor"), QStringLiteral("El Tipo Factor es requerido."), titulo};
  // An exempt tax has no rate, so its rate box may stay blank.
  if (factor != QStringLiteral("Exento") && tasa.trimmed().isEmpty())
    return Rechazo{QStringLiteral("txtTasaOCuota"), QStringLiteral("La Tasa O Cuota es requerido."), titulo};
  return std::nullopt;
}

std::optional<Rechazo> RevisaImpuestoCatalogo(Conexion& c, const QString& tipo, const QString& impuesto,
                                              const QString& factor, const QString& tasa) {
  const QString titulo = QStringLiteral("TRAMELOX");
  bool existe = false;
  for (const FilaCatalogo& f : AlmacenMaestros(c).LeeCatalogo({"CAT_IMPUESTO", "C_IMPUESTO", "DESCRIPCION", nullptr}))
    existe = existe || f.descripcion == impuesto;
  if (!existe) return Rechazo{QStringLiteral("txtImpuesto"), QStringLiteral("El Impuesto no es Válido."), titulo};
  if (!FactoresPorTipo(c, tipo).contains(factor))
    return Rechazo{QStringLiteral("txtTipoFactor"), QStringLiteral("El Tipo Factor no es Válido."), titulo};
  // Leaves only after the factor check, so "Exento" itself must be offered for this tax type; the
  // rate lists are not needed for it.
  if (factor == QStringLiteral("Exento")) return std::nullopt;
  // The rates the cascade lists after a change of the tax and after a change of
  // the factor type.
  QStringList tasas = TasasDeImpuesto(c, tipo, impuesto, factor).items;
  tasas << TasasDeFactor(c, tipo, impuesto, factor).items;
  const QString texto = tasa.trimmed();
  const std::optional<Decimal> valor = Decimal::Analiza(texto);
  // "Rango" is compared as text and other rates as numbers, so the way a rate is written need not
  // match the list. The test on valor is needed because an unreadable text and an unreadable list
  // entry would both parse to nullopt and count as equal.
  for (const QString& t : tasas)
    if (texto == QStringLiteral("Rango") ? t == texto : (valor && Decimal::Analiza(t) == valor)) return std::nullopt;
  return Rechazo{QStringLiteral("txtTasaOCuota"), QStringLiteral("La Tasa O Cuota no es Válida."), titulo};
}

int LongitudDescripcion(const QString& descripcion) {
  static const QRegularExpression kBlancos(QStringLiteral("[ \\t\\r\\n]+"));
  // Counts code points and not QString's 16-bit units, so an emoji stored as a surrogate pair
  // counts once. A run of blanks counts as one: "A", two blanks, a line break and "B" have length
  // 3.
  return static_cast<int>(QString(descripcion).replace(kBlancos, QStringLiteral(" ")).trimmed().toUcs4().size());
}

// The rate is a fraction, not a percentage: "0.16" on a base of 200 gives 32. The result is not
// rounded.
Decimal ImporteImpuesto(const QString& tasa, const Decimal& valorRango, const Decimal& base) {
  if (auto n = Decimal::Analiza(tasa.trimmed())) return *n * base;
  if (tasa == QStringLiteral("Rango")) return valorRango * base;
  return Decimal(0);
}

// With a maximum of 0.35, 0.5 becomes 0.35, -1 becomes 0 and 0.2 stays.
Decimal AcotaRango(const Decimal& valor, const Decimal& maximo) {
  if (valor > maximo) return maximo;
  if (valor < Decimal(0)) return Decimal(0);
  return valor;
}

int SoloLetras(int tecla, const QString& unidadActual) {
  // Tested before the length limit, so that Backspace still works in a full box.
  if (tecla == 13 || tecla == 8) return tecla;
  static const QString kPermitidos = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-. ");
  // The range is tested before the conversion because a QChar holds only 16 bits. The length is
  // that of the text before this key, so with nine characters a tenth still passes. Lower-case
  // letters are not in the list and give 0.
  if (tecla > 0 && tecla < 0x10000 && kPermitidos.contains(QChar(tecla)) && unidadActual.trimmed().size() < 10)
    return tecla;
  return 0;
}
