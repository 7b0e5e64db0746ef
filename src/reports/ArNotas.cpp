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

ArNotas33INE::ArNotas33INE(Sesion& sesion)
    : ArNotaComplemento(sesion, QStringLiteral("ArNotas33INE"), VarianteBanda::Cfdi33, QStringLiteral("INE")) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) {
    LugarExpedicion();
    BloqueINE();
  };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) { Relacionados(); };
  pieLayout_ = [this] { PieNota(true); };
}

ArNotasCe40::ArNotasCe40(Sesion& sesion)
    : ArNotaComplemento(sesion, QStringLiteral("ArNotasCe40"), VarianteBanda::Claves40, QStringLiteral("CExterior")) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) {
    LugarExpedicion();
    EncabezadoComercioExterior();
    FacAtrAdquirente();
    TextosCatalogo({{"txtRegimen", "CAT_REGIMENFISCAL"},
                    {"txtRegimenFiscalReceptor", "CAT_REGIMENFISCAL"},
                    {"txtUsoCFDI", "CAT_USOCFDI"},
                    {"txtResidenciaFiscal", "CAT_PAIS"}});
  };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) {
    Relacionados();
    PieGrupoComercioExterior();
  };
  pieLayout_ = [this] {
    PieNota(false);
    TextosCatalogo({{"txtFormaPago", "CAT_FORMAPAGO"}, {"txtMetodoPago", "CAT_METODOPAGO"}});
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
