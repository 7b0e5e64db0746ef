#include "reports/ArNotas.h"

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
    LugarExpedicion();
    FacAtrAdquirente();
    BloqueINE();
    TextosCatalogo({{"txtRegimen", "CAT_REGIMENFISCAL"},
                    {"txtRegimenFiscalReceptor", "CAT_REGIMENFISCAL"},
                    {"txtUsoCFDI", "CAT_USOCFDI"},
                    {"txtResidenciaFiscal", "CAT_PAIS"}});
  };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) { Relacionados(); };
  pieLayout_ = [this] {
    PieNota(true);
    TextosCatalogo({{"txtFormaPago", "CAT_FORMAPAGO"}, {"txtMetodoPago", "CAT_METODOPAGO"}});
  };
}

ArNotasCe33::ArNotasCe33(Sesion& sesion)
    : ArNotaComplemento(sesion, QStringLiteral("ArNotasCe33"), VarianteBanda::Cfdi33, QStringLiteral("CExterior")) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) {
    LugarExpedicion();
    EncabezadoComercioExterior();
  };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) {
    Relacionados();
    PieGrupoComercioExterior();
  };
  pieLayout_ = [this] { PieNota(false); };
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
    LugarExpedicion();
    FacAtrAdquirente();
    TextosCatalogo({{"txtRegimenFiscalReceptor", "CAT_REGIMENFISCAL"}});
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
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) { LugarExpedicion(); };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) { Relacionados(); };
}
