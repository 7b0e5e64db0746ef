#include "reports/ArNotas.h"

#include "reports/LetraImpresa.h"

#include <cmath>

#include "platform/db/Conexion.h"
#include "platform/numeros/Decimal.h"

#include "platform/reports/forms/VisorReporte.h"
#include "platform/sesion/Sesion.h"
#include "reports/ArFactura.h"
#include "reports/PieTotales.h"

namespace {

const QStringList kEurosNota = {QStringLiteral("Euro"), QStringLiteral("EUROS"), QStringLiteral("E")};
const QStringList kCamposEuroNota = {QStringLiteral("Field18"), QStringLiteral("Field21"), QStringLiteral("Field17"),
                                     QStringLiteral("Field29"), QStringLiteral("Field30"), QStringLiteral("Field31"),
                                     QStringLiteral("Field32"), QStringLiteral("Field28"),
                                     QStringLiteral("txtTotalImpuestosRetenidos"), QStringLiteral("txtTotalImpuestosTrasladados")};

}  // namespace

ArNotaComplemento::ArNotaComplemento(Sesion& sesion, const QString& layout, VarianteBanda banda, QString complemento)
    : ArFacturaComplemento(sesion, layout, banda, std::move(complemento)) {
  nota_ = true;
  tablaEncabezado_ = QStringLiteral("NOTASCRED");
  // A line without tax or customs rows shows no sub-report, and its closing rule
  // moves up to where they would start.
  auto detalle = SeccionDe(QStringLiteral("Detail")).alFormatear;
  SeccionDe(QStringLiteral("Detail")).alFormatear = [this, detalle](Reporte& r) {
    detalle(r);
    Control& aduanales = ControlDe(QStringLiteral("SubAduanales"));
    Control& impuestos = ControlDe(QStringLiteral("SubImpuestos"));
    aduanales.visible = aduanales.subreporte != nullptr;
    impuestos.visible = impuestos.subreporte != nullptr;
    const int arriba = std::min(aduanales.arriba, impuestos.arriba);
    Control& regla = ControlDe(QStringLiteral("Line13"));
    regla.arriba = aduanales.visible || impuestos.visible ? arriba + std::max(aduanales.alto, impuestos.alto) + 45 : arriba;
    SeccionDe(QStringLiteral("Detail")).alto = regla.arriba + 30;
  };
  // The legend prints on the first page only.
  SeccionDe(QStringLiteral("PageFooter")).alFormatear = [this](Reporte&) {
    ControlDe(QStringLiteral("Label34")).visible = PaginaActual() == 1;
  };
}

void ArNotaComplemento::PieNota(bool euros) {
  if (euros) {
    PieComun(kEurosNota, kCamposEuroNota, false);
  } else if (ControlDe(QStringLiteral("PageBreak1")).habilitado) {
    SeccionDe(QStringLiteral("PageHeader")).visible = false;
  }
}

ArNotas40INE::ArNotas40INE(Sesion& sesion)
    : ArNotaComplemento(sesion, QStringLiteral("ArNotas40INE"), VarianteBanda::Claves40, QStringLiteral("INE")) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) {
    EncabezadoComun();
    FacAtrAdquirente();
    BloqueINE();
    TextosCatalogoEncabezado();
  };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) { Relacionados(); };
  pieLayout_ = [this] {
    PieNota(true);
    TextosCatalogoPago();
  };
}

ArNotasCe33::ArNotasCe33(Sesion& sesion)
    : ArNotaComplemento(sesion, QStringLiteral("ArNotasCe33"), VarianteBanda::Cfdi33, QStringLiteral("CExterior")) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) {
    EncabezadoComun();
    EncabezadoComercioExterior();
  };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) {
    Relacionados();
    PieGrupoComercioExterior();
  };
  pieLayout_ = [this] { PieNota(false); };
}

ArNotas33INE::ArNotas33INE(Sesion& sesion)
    : ArNotaComplemento(sesion, QStringLiteral("ArNotas33INE"), VarianteBanda::Cfdi33, QStringLiteral("INE")) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) {
    EncabezadoComun();
    BloqueINE();
  };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) { Relacionados(); };
  pieLayout_ = [this] { PieNota(true); };
}

ArNotasCe40::ArNotasCe40(Sesion& sesion)
    : ArNotaComplemento(sesion, QStringLiteral("ArNotasCe40"), VarianteBanda::Claves40, QStringLiteral("CExterior")) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) {
    EncabezadoComun();
    EncabezadoComercioExterior();
    FacAtrAdquirente();
    TextosCatalogoEncabezado();
  };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) {
    Relacionados();
    PieGrupoComercioExterior();
  };
  pieLayout_ = [this] {
    PieNota(false);
    TextosCatalogoPago();
  };
}

ArNotas32::ArNotas32(Sesion& sesion) : ArNotaComplemento(sesion, QStringLiteral("ArNotas32"), VarianteBanda::Cfdi33, QString()) {
  // The header prints as laid out and bound; no related documents.
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = nullptr;
  SeccionDe(QStringLiteral("Detail")).alFormatear = [this](Reporte&) {
    // No addenda text (NULL included): no page break and no room for it.
    if (!FinDeDatos() && Texto(QStringLiteral("ADDENDA")).isEmpty()) {
      ControlDe(QStringLiteral("PageBreak1")).habilitado = false;
      Control& addenda = ControlDe(QStringLiteral("Field19"));
      addenda.visible = false;
      addenda.alto = 0;
    }
    if (!FinDeDatos() && !Valor(QStringLiteral("DESCRIPRET1")).isNull())
      ControlDe(QStringLiteral("Label68")).texto = Texto(QStringLiteral("DESCRIPRET1"));
  };
  // The legend on the first page; the totals, amount in words and seal caption
  // on the first page and whole on the last.
  SeccionDe(QStringLiteral("PageFooter")).alFormatear = [this](Reporte&) {
    ControlDe(QStringLiteral("Label34")).visible = PaginaActual() == 1;
    const bool totales = PaginaActual() == 1 || EsUltimaPagina();
    for (const char* n : {"Label30", "lblLetra", "Label28", "Label23", "Label18", "Label19", "Label20", "txtIva", "Label5", "Field18", "Field17"})
      ControlDe(QLatin1String(n)).visible = totales;
    SinTasaSinRotulos(*this);
  };
  SeccionDe(QStringLiteral("ReportFooter")).alFormatear = [this](Reporte&) {
    if (ControlDe(QStringLiteral("PageBreak1")).habilitado) SeccionDe(QStringLiteral("PageHeader")).visible = false;
  };
}

QString TablaNota(int Tabla) {
  static const char* const kTablas[] = {"NOTASCRED", "NOTASCARGO", "NOTASDESC"};
  if (Tabla < 1 || Tabla > 3)
    throw ErrorReporte{QStringLiteral("No se puede imprimir la nota: su tabla (%1) no es 1 (crédito), 2 (cargo) ni 3 (descuento).").arg(Tabla)};
  return QLatin1String(kTablas[Tabla - 1]);
}

ArNotasPlana::ArNotasPlana(Sesion& sesion, const QString& layout, VarianteBanda banda)
    : ArNotaComplemento(sesion, layout, banda, QString()) {
  auto inicio = alIniciar;
  alIniciar = [this, inicio](Reporte& r) {
    iPartidasImpresas_ = 0;
    sComplemento_.clear();
    if (inicio) inicio(r);
  };
  auto detalle = SeccionDe(QStringLiteral("Detail")).alFormatear;
  SeccionDe(QStringLiteral("Detail")).alFormatear = [this, detalle](Reporte& r) {
    detalle(r);
    sComplemento_ = Datos().Indice(QStringLiteral("Complemento")) >= 0 ? Texto(QStringLiteral("Complemento")) : QString();
    ++iPartidasImpresas_;
  };
  // Once every line is laid out the later pages print without the column captions;
  // the legend prints on the first page only.
  SeccionDe(QStringLiteral("PageFooter")).alFormatear = [this](Reporte&) {
    if (registros == iPartidasImpresas_) SeccionDe(QStringLiteral("PageHeader")).visible = false;
    ControlDe(QStringLiteral("Label34")).visible = PaginaActual() == 1;
  };
  pieLayout_ = [this] {
    OpcionesPieTotales o;
    o.tablaMoneda = TablaNota(Tabla);
    o.seccion = QStringLiteral("ReportFooter");
    o.ocultar = {QStringLiteral("Label19"), QStringLiteral("Label67"), QStringLiteral("Label68"), QStringLiteral("Label69"),
                 QStringLiteral("Label70"), QStringLiteral("Label5"),  QStringLiteral("Field17"), QStringLiteral("Field29"),
                 QStringLiteral("Field30"), QStringLiteral("Field31"), QStringLiteral("Field32"), QStringLiteral("txtIva"),
                 QStringLiteral("Field19"), QStringLiteral("Label23"), QStringLiteral("Field41")};
    // The page header ends with the closing section; the addenda field never
    // prints, so no page is started for it.
    ControlDe(QStringLiteral("PageBreak1")).habilitado = true;
    PieTotales(*this, *sesion_.oConexion, sSerie, lFolio, o);
    ControlDe(QStringLiteral("PageBreak1")).habilitado = false;
  };
}

ArNotas40::ArNotas40(Sesion& sesion) : ArNotasPlana(sesion, QStringLiteral("ArNotas40"), VarianteBanda::Plano40) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) {
    EncabezadoComun();
    FacAtrAdquirente();
    TextoRegimenReceptor();
  };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) { Relacionados(); };
  // End of the run: a previewed note is removed (never a stamped one), then the
  // PDF is written and the viewer closed unless it is to stay open.
  alTerminar = [this](Reporte&) {
    if (IsPreview) LimpiaVistaPreviaFactura(sesion_, sSerie, lFolio, sComplemento_, borraCartaPorte);
    if (MustStateOpen) return;
    try {
      esporto();
    } catch (const ErrorReporte&) {
      CierraVisor(*this);
      throw;
    }
    CierraVisor(*this);
  };
}

ArNotas33::ArNotas33(Sesion& sesion) : ArNotasPlana(sesion, QStringLiteral("ArNotas33"), VarianteBanda::Cfdi33) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) { EncabezadoComun(); };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) { Relacionados(); };
}

ARFACTURA::ARFACTURA(Sesion& sesion) : ArFacturaComplemento(sesion, QStringLiteral("ARFACTURA"), VarianteBanda::Cfdi33, QString()) {
  marcaAgua = QImage();
  auto inicio = alIniciar;
  alIniciar = [this, inicio](Reporte& r) {
    filasOcultas_ = false;
    if (inicio) inicio(r);
  };
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = nullptr;
  SeccionDe(QStringLiteral("Detail")).alFormatear = [this](Reporte&) { Detalle(); };
  SeccionDe(QStringLiteral("PageFooter")).alFormatear = [this](Reporte&) { PiePagina(); };
  SeccionDe(QStringLiteral("ReportFooter")).alFormatear = [this](Reporte&) {
    TotalesImpuestosNulosEnCero(*this);
    if (ControlDe(QStringLiteral("PageBreak1")).habilitado) SeccionDe(QStringLiteral("PageHeader")).visible = false;
    if (promo == 1) ControlDe(QStringLiteral("ImgPromocion")).visible = true;
    CierreSinEncimar();
  };
}

void ARFACTURA::Detalle() {
  // Each step stands alone: one that fails is passed over and the line still prints.
  auto paso = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const ErrorBD&) {
    } catch (const ErrorReporte&) {
    }
  };
  auto cero = [&](const char* columna) {
    const QVariant v = Valor(QLatin1String(columna));
    return !v.isNull() && Decimal::DeVariant(v).EsCero();
  };
  paso([&] { paginas = registros > 23 ? std::ceil(registros / 24.0) : 1; });
  Control& salto = ControlDe(QStringLiteral("PageBreak1"));
  paso([&] { salto.habilitado = !(Texto(QStringLiteral("ADDENDA")).isEmpty() && mostrarimg == 0); });
  paso([&] {
    if (cero("CANTIDAD") && cero("PRECIO"))
      for (const char* c : {"txtCantidad", "txtPrecio", "fldimpuesto", "Field27"}) ControlDe(QLatin1String(c)).texto.clear();
    if (cero("IMPORTE") && cero("CANTIDAD"))
      for (const char* c : {"txtCantidad", "fldimpuesto", "Field27"}) ControlDe(QLatin1String(c)).texto.clear();
  });
  const std::pair<const char*, const char*> captions[] = {
      {"Label68", "DESCRIPRET1"}, {"Label69", "DESCRIPRET2"}, {"Label40", "DESCRIPDESCUENTO"}, {"lblLetra", "LETRA"}, {"Label70", "PORIEPS"}};
  for (const auto& [control, columna] : captions)
    paso([&, control = control, columna = columna] {
      // A blank caption keeps the designed one: no amount prints without its label.
      // The words are those of the note's total, as the layout was given them;
      // the stored ones only stand in for a currency without words.
      Control& c = ControlDe(QLatin1String(control));
      if (QLatin1String(control) == QLatin1String("lblLetra") && !LetraPorFijar(c.texto)) return;
      if (!Texto(QLatin1String(columna)).trimmed().isEmpty()) c.texto = Texto(QLatin1String(columna));
    });
  paso([&] {
    ReglaLineaTotal();
    filasOcultas_ = !ControlDe(QStringLiteral("Label69")).visible;
  });
  paso([&] {
    if (!Texto(QStringLiteral("ADDENDA")).isEmpty()) return;
    salto.habilitado = false;
    Control& addenda = ControlDe(QStringLiteral("Field19"));
    addenda.visible = false;
    addenda.alto = 0;
  });
  if (mostrarimg == 1) salto.habilitado = true;
  paso([&] {
    // An original string longer than 800 characters goes on after the break.
    const QString cadena = Texto(QStringLiteral("CADENAORIG"));
    ControlDe(QStringLiteral("Field16")).texto = cadena.left(800);
    ControlDe(QStringLiteral("Field34")).texto = cadena.mid(800);
    if (cadena.size() > 800) salto.habilitado = true;
  });
}

// The closing section after the break holds the addenda and the rest of a long
// original string: when both print, the string goes on under the addenda's
// wrapped text, and the section grows to hold it.
void ARFACTURA::CierreSinEncimar() {
  Seccion& cierre = SeccionDe(QStringLiteral("ReportFooter"));
  Control& addenda = ControlDe(QStringLiteral("Field19"));
  Control& resto = ControlDe(QStringLiteral("Field34"));
  if (!addenda.visible || addenda.texto.isEmpty() || resto.texto.isEmpty()) return;
  addenda.alto = std::max(addenda.alto, AltoTexto(addenda.texto, addenda.letra, addenda.ancho));
  resto.arriba = std::max(resto.arriba, addenda.arriba + addenda.alto);
  resto.alto = std::max(resto.alto, AltoTexto(resto.texto, resto.letra, resto.ancho));
  cierre.alto = std::max(cierre.alto, resto.arriba + resto.alto);
}

void ARFACTURA::PiePagina() {
  // The totals, the seal (with its caption) and the original string print in the
  // footer of the real last page, also when the addenda or the rest of a long
  // original string start a page after the lines; the other pages hide them.
  static const char* const kTotales[] = {"Label28", "lblLetra", "Label23", "Field9",  "Label35", "Field16", "Label18", "Label40", "Label19",
                                         "Label20", "Label67",  "Label68", "Label69", "Label70", "txtIva",  "Label5",  "Label30", "Field18",
                                         "Field21", "Field17",  "Field28", "Field29", "Field30", "Field31", "Field32", "Field33"};
  const bool totales = EsUltimaPagina();
  for (const char* n : kTotales) ControlDe(QLatin1String(n)).visible = totales;
  SinTasaSinRotulos(*this);
  if (totales && filasOcultas_)
    for (const char* n : {"Label69", "Label70", "Field31", "Field32"}) ControlDe(QLatin1String(n)).visible = false;
  if (totales && DESGLOCE == 0 &&
      QStringList({QStringLiteral("XEXX010101000"), QStringLiteral("XAXX010101000")}).contains(ControlDe(QStringLiteral("txtRFC")).texto))
    for (const char* n : {"Field18", "Field21", "Field17"}) ControlDe(QLatin1String(n)).texto = QStringLiteral("0.00");
}

ArFacturaAnterior::ArFacturaAnterior(Sesion& sesion, const QString& layout)
    : ArFacturaComplemento(sesion, layout, VarianteBanda::Cfdi33, QString()) {
  anterior_ = true;
  pieLayout_ = [this] {
    PieComun({QStringLiteral("EUROS"), QStringLiteral("E")},
             {QStringLiteral("Field18"), QStringLiteral("Field21"), QStringLiteral("Field17"), QStringLiteral("Field29"),
              QStringLiteral("Field30"), QStringLiteral("Field31"), QStringLiteral("Field32"), QStringLiteral("Field28")},
             false);
  };
}

ArFactura32::ArFactura32(Sesion& sesion) : ArFacturaAnterior(sesion, QStringLiteral("ArFactura32")) {}

ARFACTURAMODBDR::ARFACTURAMODBDR(Sesion& sesion) : ArFacturaAnterior(sesion, QStringLiteral("ARFACTURAMODBDR")) {
  // Each line's taxes under it (none for a line without tax rows).
  auto detalle = SeccionDe(QStringLiteral("Detail")).alFormatear;
  SeccionDe(QStringLiteral("Detail")).alFormatear = [this, detalle](Reporte& r) {
    detalle(r);
    const qint16 control = FinDeDatos() ? 0 : static_cast<qint16>(Valor(QStringLiteral("CONTROL")).toInt());
    const QVariantList clave = {lFolio, sSerie, control};
    const QString sql = QStringLiteral("SELECT * FROM IMPUESTOS WHERE FOLIO = ? AND SERIE = ? AND CONTROL = ? ORDER BY PARTIDA");
    if (!sesion_.oConexion->Consulta(sql, clave).Vacio()) Alimenta(QStringLiteral("SubImpuestos"), QStringLiteral("ArImpuestosPartida"), sql, clave);
    else ControlDe(QStringLiteral("SubImpuestos")).visible = false;
  };
  auto pie = pieLayout_;
  pieLayout_ = [this, pie] {
    Alimenta(QStringLiteral("SubReport2"), QStringLiteral("ArSubDR"), QStringLiteral("SELECT * FROM COMP_RELACIONADOS WHERE FOLIO = ? AND SERIE = ?"),
             Clave());
    pie();
  };
}
