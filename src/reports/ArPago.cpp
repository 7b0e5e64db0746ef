#include "reports/ArPago.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "platform/archivos/RutaEnCarpeta.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/numeros/Decimal.h"
#include "platform/numeros/Formato.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/forms/VisorReporte.h"
#include "platform/sesion/Sesion.h"
#include "reports/ArFactura.h"
#include "reports/CatalogosPDF.h"
#include "reports/ConsultasReporte.h"
#include "reports/EmisorTimbrado.h"
#include "reports/EncabezadoContinuacion.h"
#include "reports/GeneraReporte.h"
#include "reports/ValoresDelXml.h"
#include "reports/VarianteDiseno.h"

static void IniciaRecursosDisenosPago() { Q_INIT_RESOURCE(disenos); }

namespace {

QJsonObject LeeJson(const QString& recurso) {
  IniciaRecursosDisenosPago();
  QFile f(recurso);
  if (!f.open(QIODevice::ReadOnly)) throw ErrorReporte{QStringLiteral("No se encontró el diseño %1.").arg(recurso)};
  return QJsonDocument::fromJson(f.readAll()).object();
}

const QJsonObject& DisenoPago40() {
  static const QJsonObject d = LeeJson(QStringLiteral(":/disenos/ArPago40.json"));
  return d;
}
const QJsonObject& DisenoPago33() {
  static const QJsonObject d = LeeJson(QStringLiteral(":/disenos/ArPago33.json"));
  return d;
}
const QJsonObject& DisenosSubPagos() {
  static const QJsonObject d = LeeJson(QStringLiteral(":/disenos/SubreportesPagos.json"));
  return d;
}

// The design of a variant (disenos/ArPagosVariantes.json, disenos/ArClientes.json)
// whose base is a receipt layout or a payments sub-report.
QJsonObject DisenoBasePago(const QString& base) {
  if (base == QLatin1String("ArPago40")) return DisenoPago40();
  if (base == QLatin1String("ArPago33")) return DisenoPago33();
  return DisenosSubPagos().value(base).toObject();
}
QJsonObject DisenoVariante(const QString& nombre, QString* raiz = nullptr) {
  const QJsonObject d = DisenoDeVariante(nombre, DisenoBasePago, raiz);
  if (d.isEmpty()) throw ErrorReporte{QStringLiteral("No se encontró el diseño %1.").arg(nombre)};
  return d;
}

// A 3.3 receipt's amounts are in euros when its currency is the euro, by its
// catalog description or its SAT key.
bool EsEuro(const QString& moneda) {
  const QString m = moneda.trimmed();
  return m == QLatin1String("Euro") || m == QLatin1String("EUR");
}

QString Clave(Conexion& con, const char* catalogo, const QString& valor) {
  return valor.isEmpty() ? valor : TraeClaveDescripcionPDF40(con, QLatin1String(catalogo), QStringLiteral("Clave"), valor);
}

// A column's value under a mask, or the text given for an empty column.
QString Mascara(const QVariant& v, const char* mascara, const char* vacio) {
  if (v.isNull()) return QString::fromUtf8(vacio);
  if (v.typeId() == QMetaType::QString) {
    const auto d = Decimal::Analiza(v.toString().trimmed());
    if (v.toString().trimmed().isEmpty()) return QString::fromUtf8(vacio);
    return d ? FormatoMascara(*d, QLatin1String(mascara)) : v.toString();
  }
  return FormatoMascara(Decimal::DeVariant(v), QLatin1String(mascara));
}

QDateTime Fecha(const QVariant& v) {
  if (v.isNull()) return {};
  QDateTime f = v.toDateTime();
  if (!f.isValid()) f = QDateTime::fromString(v.toString().left(19).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
  return f;
}

// A box filled from a column of the current row.
struct Relleno {
  const char* control;
  const char* columna;
  const char* mascara;  // nullptr: the text as stored
  const char* vacio;
};
void Rellena(Reporte& r, const Relleno* desde, const Relleno* hasta) {
  for (const Relleno* x = desde; x != hasta; ++x) {
    const QVariant v = r.Valor(QLatin1String(x->columna));
    r.ControlDe(QLatin1String(x->control)).texto =
        x->mascara ? Mascara(v, x->mascara, x->vacio) : (v.isNull() ? QString::fromUtf8(x->vacio) : v.toString());
  }
}

// Attaches a child to a sub-report control when its statement yields rows (one
// instance per parent, created on first use); hides the control otherwise.
void Adjunta(Sesion& s, Reporte& padre, const QString& control, std::shared_ptr<Reporte>& hijo, const char* nombreHijo,
             const QString& sql, const QVariantList& parametros) {
  Conexion& con = *s.oConexion;
  Control& c = padre.ControlDe(control);
  if (con.Consulta(sql, parametros).Vacio()) {
    c.visible = false;
    return;
  }
  if (!hijo) hijo = CreaSubreportePagos(s, QLatin1String(nombreHijo));
  hijo->FijaConsulta(con, sql, parametros);
  c.subreporte = hijo;
  c.visible = true;
}

const Relleno kTrasP[] = {{"txtBaseP", "BASEP", "$#,##0.000000", "0"},
                          {"txtImpuestoP", "IMPUESTOP", nullptr, ""},
                          {"txtTipoFactorP", "TIPOFACTORP", nullptr, ""},
                          {"txtTasaoCuotaP", "TASAOCUOTAP", "0.000000", "0"},
                          {"txtImporteP", "IMPORTEP", "$#,##0.000000", "0"}};
const Relleno kRetP[] = {{"txtImpuestoP", "IMPUESTOP", nullptr, ""}, {"txtImporteP", "IMPORTEP", "$#,##0.000000", "0"}};
const Relleno kImpDR[] = {{"txtBaseDR", "BASE", "$#,##0.000000", "1E-06"},
                          {"txtImpuestoDR", "IMPUESTO", nullptr, ""},
                          {"txtTipoFactorDR", "TIPO_FACTOR", nullptr, ""},
                          {"txtTasaoCuotaDR", "TASA_OCUOTA", "0.000000", "0"},
                          {"txtImporteDR", "IMPORTE", "$#,##0.000000", "0.000000"}};
const Relleno kDocRel[] = {{"txtIdDocumento", "IDDOCUMENTO", nullptr, ""},
                           {"txtSerieF", "SERIEF", nullptr, ""},
                           {"txtFolioF", "FOLIOF", nullptr, ""},
                           {"txtMonedaDR", "MONEDADR", nullptr, ""},
                           {"txtEquivalenciaDR", "EQUIVALENCIADR", "0.000000", ""},
                           {"txtNumparcialidad", "NUMPARCIALIDAD", nullptr, ""},
                           {"txtImpSaldoAnt", "IMPSALDOANT", "$#,##0.00", "$0.00"},
                           {"txtImpPagado", "IMPPAGADO", "$#,##0.00", "$0.00"},
                           {"txtImpSaldoInsoluto", "IMPSALDOINSOLUTO", "$#,##0.00", "$0.00"},
                           {"txtObjetoImpDR", "OBJETOIMPDR", nullptr, ""}};
const Relleno kRecepcion[] = {{"txtTipoCambioP", "TIPOCAMBIOP", "$#,##0.000000", "$0.000000"},
                              {"txtMonto", "MONTO", "$#,##0.00", "$0.00"},
                              {"txtNumOperacion", "NUMOPERACION", nullptr, ""},
                              {"txtRfcEmisorCtaOrd", "RFCEMISORCTAORD", nullptr, ""},
                              {"txtNomBancoOrdExt", "NOMBANEXTORD", nullptr, ""},
                              {"txtCtaOrdenante", "CTAORDENANTE", nullptr, ""},
                              {"txtRfcEmisorCtaBen", "RFCEMISORCTABEN", nullptr, ""},
                              {"txtCtaBeneficiario", "CTABENEFICIARIO", nullptr, ""},
                              {"txtTipoCadPago", "TIPOCADPAGO", nullptr, ""},
                              {"txtCertPago", "CERTPAGO", nullptr, ""},
                              {"txtCadPago", "CADPAGO", nullptr, ""},
                              {"txtSelloPago", "SELLOPAGO", nullptr, ""}};
// The totals' slots: frame, amount box and column, in packing order.
const struct {
  const char *marco, *campo, *columna;
} kTotales[] = {{"frm1", "txtTotalRetencionesIVA", "Total_retenciones_iva"},
                {"frm2", "txtTotalRetencionesISR", "Total_retenciones_isr"},
                {"frm3", "txtTotalRetencionesIEPS", "Total_retenciones_ieps"},
                {"frm4", "txtTotalTrasladosBaseIVA16", "Total_traslado_base_iva16"},
                {"frm5", "txtTotalTrasladosImpuestoIVA16", "Total_traslado_iva16"},
                {"frm6", "txtTotalTrasladosBaseIVA8", "Total_traslado_base_iva8"},
                {"frm7", "txtTotalTrasladosImpuestoIVA8", "Total_traslado_iva8"},
                {"frm8", "txtTotalTrasladosBaseIVA0", "Total_traslado_base_iva0"},
                {"frm9", "txtTotalTrasladosImpuestoIVA0", "Total_traslado_iva0"},
                {"frm10", "txtTotalTrasladosBaseIVAExento", "Total_traslado_base_iva_exento"},
                {"frm11", "txtMontoTotalPagos", "Monto_total_pagos"}};
constexpr int kAltoMarcoTotal = 285;

// The slots of the totals as designed: the frames' places before any packing.
struct Ranura {
  int izquierda, arriba;
};
std::vector<Ranura> RanurasTotales() {
  static const std::vector<Ranura> r = [] {
    Reporte diseno;
    diseno.CargaDescripcion(DisenosSubPagos().value(QStringLiteral("ArSubTotalesPagos")).toObject());
    std::vector<Ranura> v;
    for (const auto& t : kTotales) {
      const Control& c = diseno.ControlDe(QLatin1String(t.marco));
      v.push_back({c.izquierda, c.arriba});
    }
    return v;
  }();
  return r;
}

void ConfiguraSubreporte(Sesion& s, const QString& nombre, Reporte& r) {
  Reporte* self = &r;
  auto detalle = [&](auto f) { r.SeccionDe(QStringLiteral("Detail")).alFormatear = [self, f](Reporte&) {
                                 if (!self->FinDeDatos()) f(*self);
                               }; };
  auto hijos = std::make_shared<QMap<QString, std::shared_ptr<Reporte>>>();
  Sesion* ps = &s;
  if (nombre == QLatin1String("ArSubPagos")) {
    auto clave = std::make_shared<std::pair<QString, qint32>>();
    r.SeccionDe(QStringLiteral("GroupHeader1")).alFormatear = [self, ps, hijos, clave](Reporte&) {
      if (self->FinDeDatos()) return;
      *clave = {self->Texto(QStringLiteral("SERIE")), self->Valor(QStringLiteral("FOLIO")).toInt()};
      Control& c = self->ControlDe(QStringLiteral("SubTotalesPagos"));
      auto& hijo = (*hijos)[QStringLiteral("t")];
      if (!hijo) hijo = CreaSubreportePagos(*ps, QStringLiteral("ArSubTotalesPagos"));
      hijo->FijaConsulta(*ps->oConexion, QStringLiteral("SELECT * FROM Totales_pagos WHERE FOLIO = ? AND SERIE = ?"),
                         {clave->second, clave->first});
      c.subreporte = hijo;
    };
    detalle([ps, hijos, clave](Reporte& x) {
      auto& hijo = (*hijos)[QStringLiteral("r")];
      if (!hijo) hijo = CreaSubreportePagos(*ps, QStringLiteral("ArSubRecepcionPagos"));
      hijo->FijaConsulta(*ps->oConexion, QStringLiteral("SELECT * FROM RECEPCION_PAGOS WHERE FOLIO = ? AND SERIE = ? AND PARTIDA = ?"),
                         {clave->second, clave->first, x.Valor(QStringLiteral("PARTIDA"))});
      x.ControlDe(QStringLiteral("SubRecepcionPagosP")).subreporte = hijo;
    });
  } else if (nombre == QLatin1String("ArSubTotalesPagos")) {
    detalle([](Reporte& x) {
      const std::vector<Ranura> ranuras = RanurasTotales();
      size_t libre = 0;
      for (size_t i = 0; i < std::size(kTotales); ++i) {
        const QVariant v = x.Valor(QLatin1String(kTotales[i].columna));
        const Decimal monto = v.isNull() ? Decimal() : Decimal::DeVariant(v);
        x.ControlDe(QLatin1String(kTotales[i].campo)).texto = FormatoMascara(monto, QStringLiteral("$#,##0.00"));
        Control& marco = x.ControlDe(QLatin1String(kTotales[i].marco));
        // Only the amounts above zero take a slot, packed in this order.
        marco.visible = monto > Decimal();
        if (!marco.visible) continue;
        marco.izquierda = ranuras[libre].izquierda;
        marco.arriba = ranuras[libre].arriba;
        libre = std::min(libre + 1, ranuras.size() - 1);
      }
      x.SeccionDe(QStringLiteral("Detail")).alto = ranuras[libre].arriba + kAltoMarcoTotal + 50;
    });
  } else if (nombre == QLatin1String("ArSubRecepcionPagos")) {
    detalle([ps, hijos](Reporte& x) {
      Conexion& con = *ps->oConexion;
      const QString serie = x.Texto(QStringLiteral("SERIE"));
      const QVariant folio = x.Valor(QStringLiteral("FOLIO"));
      const QVariant partida = x.Valor(QStringLiteral("PARTIDA")).isNull() ? QVariant(1) : x.Valor(QStringLiteral("PARTIDA"));
      const QVariant control = x.Valor(QStringLiteral("CONTROL_RP")).isNull() ? QVariant(1) : x.Valor(QStringLiteral("CONTROL_RP"));
      const QDateTime fecha = Fecha(x.Valor(QStringLiteral("FECHAPAGO")));
      x.ControlDe(QStringLiteral("txtFechaPago")).texto = fecha.isValid() ? fecha.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
      x.ControlDe(QStringLiteral("txtFormaDePagoP")).texto = Clave(con, "CAT_FORMAPAGO", x.Texto(QStringLiteral("FORMADEPAGOP")));
      x.ControlDe(QStringLiteral("txtMonedaP")).texto = Clave(con, "CAT_MONEDA", x.Texto(QStringLiteral("MONEDAP")));
      Rellena(x, std::begin(kRecepcion), std::end(kRecepcion));
      Control& banco = x.ControlDe(QStringLiteral("frmBanco"));
      banco.visible = !x.ControlDe(QStringLiteral("txtNumOperacion")).texto.isEmpty();
      banco.alto = banco.visible ? 2295 : 0;
      Adjunta(*ps, x, QStringLiteral("SubImpP"), (*hijos)[QStringLiteral("i")], "ArSubImpuestosP",
              QStringLiteral("SELECT Partida_rp, Serie, Folio FROM Impuestos_trasladosp WHERE Serie = ? AND Folio = ? AND Partida_rp = ? "
                             "UNION SELECT Partida_rp, Serie, Folio FROM Impuestos_retencionesp WHERE Serie = ? AND Folio = ? AND Partida_rp = ?"),
              {serie, folio, partida, serie, folio, partida});
      Adjunta(*ps, x, QStringLiteral("subDoctosRelPagados"), (*hijos)[QStringLiteral("d")], "ArDocRelPagos40",
              QStringLiteral("SELECT SERIE, FOLIO, PARTIDA, CONTROL_RP, IDDOCUMENTO, SERIEF, FOLIOF, MONEDADR, "
                             "EQUIVALENCIA_DR AS EQUIVALENCIADR, NUMPARCIALIDAD, IMPSALDOANT, IMPPAGADO, IMPSALDOINSOLUTO, "
                             "OBJETO_IMP_DR AS OBJETOIMPDR, TIPOCAMBIODR, METODOPAGODR FROM PAGOS_DETDR "
                             "WHERE SERIE = ? AND FOLIO = ? AND CONTROL_RP = ? ORDER BY PARTIDA"),
              {serie, folio, control});
      Control& imp = x.ControlDe(QStringLiteral("frmImpP"));
      Control& docs = x.ControlDe(QStringLiteral("frmDoctosPagadosRel"));
      imp.arriba = banco.arriba + banco.alto;
      docs.arriba = imp.arriba + imp.alto + 100;
      x.SeccionDe(QStringLiteral("Detail")).alto = docs.arriba + docs.alto;
    });
  } else if (nombre == QLatin1String("ArSubImpuestosP")) {
    detalle([ps, hijos](Reporte& x) {
      const QVariantList p = {x.Valor(QStringLiteral("FOLIO")), x.Texto(QStringLiteral("SERIE")), x.Valor(QStringLiteral("PARTIDA_RP"))};
      Adjunta(*ps, x, QStringLiteral("SubImpRP"), (*hijos)[QStringLiteral("r")], "ArSubImpRetP",
              QStringLiteral("SELECT * FROM Impuestos_retencionesp WHERE Folio = ? AND Serie = ? AND Partida_rp = ? ORDER BY Partida"), p);
      Adjunta(*ps, x, QStringLiteral("SubImpTP"), (*hijos)[QStringLiteral("t")], "ArSubImpTrasP",
              QStringLiteral("SELECT * FROM Impuestos_trasladosp WHERE Folio = ? AND Serie = ? AND Partida_rp = ? ORDER BY Partida"), p);
    });
  } else if (nombre == QLatin1String("ArSubImpuestosDR")) {
    detalle([ps, hijos](Reporte& x) {
      const QString sql = QStringLiteral("SELECT * FROM Impuestos_pagos_dr WHERE Folio = ? AND Serie = ? AND Control_rp = ? "
                                         "AND Partida_dr = ? AND Tipo_impuesto = ? ORDER BY Partida_impuesto");
      QVariantList p = {x.Valor(QStringLiteral("FOLIO")), x.Texto(QStringLiteral("SERIE")), x.Valor(QStringLiteral("CONTROL_RP")),
                        x.Valor(QStringLiteral("PARTIDA")), QStringLiteral("Retencion")};
      Adjunta(*ps, x, QStringLiteral("SubImpRDR"), (*hijos)[QStringLiteral("r")], "ArSubImpRetDR", sql, p);
      p[4] = QStringLiteral("Traslado");
      Adjunta(*ps, x, QStringLiteral("SubImpTDR"), (*hijos)[QStringLiteral("t")], "ArSubImpTrasDR", sql, p);
    });
  } else if (nombre == QLatin1String("ArDocRelPagos40")) {
    detalle([ps, hijos](Reporte& x) {
      Conexion& con = *ps->oConexion;
      Rellena(x, std::begin(kDocRel), std::end(kDocRel));
      // A folio of 0 is a document without one: its XML carries no Folio.
      if (x.Valor(QStringLiteral("FOLIOF")).toLongLong() <= 0) x.ControlDe(QStringLiteral("txtFolioF")).texto.clear();
      Control& moneda = x.ControlDe(QStringLiteral("txtMonedaDR"));
      moneda.texto = Clave(con, "CAT_MONEDA", moneda.texto);
      Control& objeto = x.ControlDe(QStringLiteral("txtObjetoImpDR"));
      objeto.texto = Clave(con, "CAT_OBJETOIMP", objeto.texto);
      const QVariant partida = x.Valor(QStringLiteral("PARTIDA")).isNull() ? QVariant(0) : x.Valor(QStringLiteral("PARTIDA"));
      Adjunta(*ps, x, QStringLiteral("SubImpDR"), (*hijos)[QStringLiteral("i")], "ArSubImpuestosDR",
              QStringLiteral("SELECT * FROM PAGOS_DETDR WHERE FOLIO = ? AND SERIE = ? AND CONTROL_RP = ? AND PARTIDA = ?"),
              {x.Valor(QStringLiteral("FOLIO")), x.Texto(QStringLiteral("SERIE")), x.Valor(QStringLiteral("CONTROL_RP")), partida});
    });
  } else if (nombre == QLatin1String("ArDocRelPagos")) {
    detalle([](Reporte& x) {
      const QString mascara = EsEuro(x.ControlDe(QStringLiteral("Field47")).texto)
                                  ? QStringLiteral("€###,###,###,##0.00####")
                                  : QStringLiteral("$###,###,###,##0.00####");
      for (const char* c : {"Field50", "Field51", "Field52"}) {
        Control& f = x.ControlDe(QLatin1String(c));
        f.texto = f.valor.isNull() ? QString() : FormatoMascara(Decimal::DeVariant(f.valor), mascara);
      }
    });
  } else if (nombre == QLatin1String("ArDocRelPago_OLD")) {
    // The earlier form: the amounts always carry the dollar sign.
    detalle([](Reporte& x) {
      for (const char* c : {"Field50", "Field51", "Field52"}) {
        Control& f = x.ControlDe(QLatin1String(c));
        f.texto = f.valor.isNull() ? QString() : FormatoMascara(Decimal::DeVariant(f.valor), QStringLiteral("$###,###,###,##0.00####"));
      }
    });
  } else if (nombre == QLatin1String("ArSubImpTrasP")) {
    detalle([](Reporte& x) { Rellena(x, std::begin(kTrasP), std::end(kTrasP)); });
  } else if (nombre == QLatin1String("ArSubImpRetP")) {
    detalle([](Reporte& x) { Rellena(x, std::begin(kRetP), std::end(kRetP)); });
  } else if (nombre == QLatin1String("ArSubImpTrasDR") || nombre == QLatin1String("ArSubImpRetDR")) {
    detalle([](Reporte& x) { Rellena(x, std::begin(kImpDR), std::end(kImpDR)); });
  }
}

}  // namespace

const QStringList& TablasVistaPreviaPago() {
  static const QStringList t = {"PAGOS", "DETPAGOS", "CADENAS", "DATOSELECTRONICA", "DATOS_RESPONSE", "ADDENDA",
                                "COMP_RELACIONADOS", "RECEPCION_PAGOS", "PAGOS_IMPUESTOS", "PAGOS_DETDR",
                                "Impuestos_pagos_dr", "Totales_pagos", "Impuestos_retencionesp", "Impuestos_trasladosp"};
  return t;
}

std::shared_ptr<Reporte> CreaSubreportePagos(Sesion& sesion, const QString& nombre) {
  // A variant takes the handlers of its base; the earlier paid-documents form has its own.
  QString base = nombre;
  QJsonObject d = DisenosSubPagos().value(nombre).toObject();
  if (d.isEmpty()) d = DisenoVariante(nombre, &base);
  if (nombre == QLatin1String("ArDocRelPago_OLD")) base = nombre;
  auto r = std::make_shared<Reporte>();
  r->CargaDescripcion(d);
  ConfiguraSubreporte(sesion, base, *r);
  return r;
}

void TerminaImpresion(Sesion& s, Reporte& r, const QStringList& tablas, const std::function<void()>& trasLimpieza,
                      bool IsPreview, bool MustStateOpen, const QString& ruta, const QString& serie, qint32 folio) {
  auto avisa = [&](const QString& texto, Icono icono) {
    if (s.mensajes) s.mensajes->Muestra(texto, QStringLiteral("TRAMELOX"), icono);
  };
  if (IsPreview) {
    try {
      if (!ConsultasReporte::BorraVistaPrevia(*s.oConexion, serie, folio, tablas, trasLimpieza))
        avisa(QStringLiteral("El documento %1 %2 está timbrado; la vista previa no lo borra.").arg(serie).arg(folio), Icono::Exclamacion);
    } catch (const ErrorBD& e) {
      avisa(QStringLiteral("No se pudo quitar la vista previa %1 %2: %3").arg(serie).arg(folio).arg(e.texto), Icono::Critico);
    }
  }
  if (MustStateOpen) return;
  // The caller tells the user that the PDF is missing.
  const QString nombre = serie + QString::number(folio) + QStringLiteral(".PDF");
  QString error;
  if (!EsNombreArchivoSeguro(nombre)) {
    error = QStringLiteral("No se escribió el PDF: el nombre %1 no es válido.").arg(nombre);
  } else {
    const ResultadoExportacion e = Esporto(r, ruta, serie, folio);
    if (!e.ok) error = QStringLiteral("No se pudo escribir el PDF %1: %2").arg(RutaPdfDocumento(ruta, serie, folio), e.texto);
  }
  CierraVisor(r);
  if (!error.isEmpty()) throw ErrorReporte{error};
}

ArPago40::ArPago40(Sesion& sesion) : sesion_(sesion) {
  CargaDescripcion(DisenoPago40());
  AgregaEncabezadoContinuacion(*this, QStringLiteral("lblFactura"), [this] { return TextoSerieFolio(sSerie, lFolio); });
  alIniciar = [this](Reporte&) {
    ConfiguraVisorReporte(*this);
    paginas = 1;
  };
  alTerminar = [this](Reporte&) { AlTerminar(); };
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) { EncabezadoReporte(); };
  SeccionDe(QStringLiteral("Detail")).alFormatear = [this](Reporte&) { Detalle(); };
  SeccionDe(QStringLiteral("GroupFooter2")).alFormatear = [this](Reporte&) { Complemento(); };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) { Relacionados(); };
  SeccionDe(QStringLiteral("PageFooter")).alFormatear = [this](Reporte&) { PiePagina(); };
  SeccionDe(QStringLiteral("ReportFooter")).alFormatear = [this](Reporte&) { PieReporte(); };
}

namespace {
// The texts joined by `separador`, the blank ones left out: an empty value
// leaves no dangling separator.
QString UneNoVacios(const QStringList& partes, const QString& separador) {
  QStringList llenas;
  for (const QString& p : partes)
    if (!p.trimmed().isEmpty()) llenas << p;
  return llenas.join(separador);
}

// Place of issue and branch: the branch of that postal code, as of the
// receipt's series and folio (SucursalesDelDocumento), completes both.
void LugarYSucursal(Conexion& con, Reporte& r, const QString& serie, qint32 folio) {
  Control& expedido = r.ControlDe(QStringLiteral("txtExpedidoEn"));
  const OrigenEmisor sucursales = SucursalesDelDocumento(con, serie, folio);
  Registros suc =
      con.Consulta(QStringLiteral("SELECT CIUDAD, ESTADO, DESCRIPCION FROM %1 B WHERE CP = ? ORDER BY SUCURSAL").arg(sucursales.sql),
                   sucursales.parametros + QVariantList{expedido.texto.trimmed()});
  if (!suc.Siguiente()) return;
  const QString ciudadEstado =
      UneNoVacios({suc.Texto(QStringLiteral("CIUDAD")), suc.Texto(QStringLiteral("ESTADO"))}, QStringLiteral(", "));
  expedido.texto = UneNoVacios({expedido.texto, ciudadEstado}, QStringLiteral(" - "));
  Control& sucursal = r.ControlDe(QStringLiteral("txtSucursal"));
  sucursal.texto = UneNoVacios({sucursal.texto, suc.Texto(QStringLiteral("DESCRIPCION"))}, QStringLiteral(" - "));
}

// The related CFDI band of a receipt: hidden, with no height, when there are none.
void RelacionadosRecibo(Sesion& s, Reporte& r, const QString& banda, const QString& linea, const QString& serie, qint32 folio,
                        const QString& subreporte = QStringLiteral("ArDocRelacionados")) {
  const QString sql = QStringLiteral("SELECT * FROM COMP_RELACIONADOS WHERE SERIE = ? AND FOLIO = ?");
  Control& c = r.ControlDe(QStringLiteral("SubReportRelacionados"));
  if (s.oConexion->Consulta(sql, {serie, folio}).Vacio()) {
    c.visible = false;
    r.SeccionDe(banda).alto = 0;
    r.ControlDe(linea).visible = false;
    return;
  }
  auto sub = CreaSubreporteFactura(s, subreporte);
  sub->FijaConsulta(*s.oConexion, sql + QStringLiteral(" ORDER BY UUID"), {serie, folio});
  c.subreporte = sub;
  c.visible = true;
}

// The stamp block of a receipt prints whole, its fields grown to their text;
// the promissory note and the optional items follow, what is hidden taking no room.
void PieRecibo(Reporte& r, const QString& campoMetodo = QStringLiteral("Field43"), bool v40 = true) {
  Seccion& pie = r.SeccionDe(QStringLiteral("ReportFooter"));
  pie.alto = 2620;
  Control& metodo = r.ControlDe(campoMetodo);
  metodo.texto = metodo.texto.toUpper();
  // A 4.0 receipt's XML carries no payment method: whatever its row kept is not printed.
  if (v40) metodo.texto.clear();
  int y = r.ControlDe(QStringLiteral("Label30")).arriba;
  for (const char* n : {"Label30", "Field9", "LabelSelloSat", "FieldSelloSat", "Label35", "Field16"}) {
    Control& c = r.ControlDe(QLatin1String(n));
    c.visible = true;
    c.arriba = y;
    if (c.tipo == TipoControl::Campo) c.alto = std::max(c.alto, AltoTexto(c.texto, c.letra, c.ancho));
    y += c.alto;
  }
  Control& marco = r.ControlDe(QStringLiteral("Shape6"));
  const Control& qr = r.ControlDe(QStringLiteral("imgCBB"));
  marco.alto = std::max(y, qr.arriba + qr.alto) + 60 - marco.arriba;
  y = marco.arriba + marco.alto + 60;
  const int inicioPagare = r.ControlDe(QStringLiteral("Shape4")).arriba;
  const int finPagare = r.ControlDe(QStringLiteral("Shape5")).arriba + r.ControlDe(QStringLiteral("Shape5")).alto;
  const QStringList opcionales = {QStringLiteral("LBLGARANTIA"), QStringLiteral("IMGCUPON"), QStringLiteral("LBLSERVICIO"),
                                  QStringLiteral("ImgPromocion")};
  if (r.ControlDe(QStringLiteral("Shape4")).visible) {
    const int desplaza = y - inicioPagare;
    for (auto& c : pie.controles)
      if (c->arriba >= inicioPagare && c->arriba < finPagare && !opcionales.contains(c->nombre)) c->arriba += desplaza;
    y = finPagare + desplaza + 60;
  }
  for (const QString& n : opcionales) {
    Control& c = r.ControlDe(n);
    if (c.tipo == TipoControl::Imagen && c.imagen.isNull()) c.visible = false;
    if (!c.visible) continue;
    c.arriba = y;
    y += c.alto + 60;
  }
}
}  // namespace

namespace {
// Header of the 4.0 receipt layouts: place of issue and branch, the buyer's
// trust attribute of the company (hidden when it has none) and the catalog
// texts of the keys.
void EncabezadoRecibo40(Conexion& con, Reporte& r, const QString& serie, qint32 folio,
                        std::initializer_list<std::pair<const char*, const char*>> catalogos) {
  LugarYSucursal(con, r, serie, folio);
  const OrigenEmisor empresa = EmpresaDelDocumento(con, serie, folio);
  MuestraFacAtrAdquirente(
      r, con.Escalar(QStringLiteral("SELECT FacAtrAdquirente FROM %1 E").arg(empresa.sql), empresa.parametros).toString());
  for (const auto& [campo, tabla] : catalogos) {
    Control& c = r.ControlDe(QLatin1String(campo));
    c.texto = Clave(con, tabla, c.texto);
  }
  QuitaResidenciaSinXml(r, true);
}

// The amount fields of a concept line: quantity, price, amount.
struct CamposLinea {
  const char *cantidad, *precio, *importe;
};

// A concept line: amounts blanked when the line has none (when `blanquea`), then
// the catalog texts of its keys.
void DetalleRecibo(Conexion& con, Reporte& r, const CamposLinea* blanquea) {
  // Each step stands alone: a failing one is passed over and the line still prints.
  auto paso = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const ErrorBD&) {
    } catch (const ErrorReporte&) {
    }
  };
  // The receipt's concept carries no discount of its own unless its line has one.
  paso([&] { QuitaDescuentoLineaSinXml(r, QStringLiteral("Field87")); });
  if (blanquea) paso([&] {
    auto cero = [&](const char* c) {
      const QVariant v = r.Valor(QLatin1String(c));
      return v.isNull() || Decimal::DeVariant(v).EsCero();
    };
    if (cero("CANTIDAD") && cero("PRECIO"))
      for (const char* c : {blanquea->cantidad, blanquea->precio, blanquea->importe}) r.ControlDe(QLatin1String(c)).texto.clear();
    if (cero("CANTIDAD") && cero("IMPORTE"))
      for (const char* c : {blanquea->cantidad, blanquea->importe}) r.ControlDe(QLatin1String(c)).texto.clear();
  });
  paso([&] {
    for (const auto& [campo, tabla] : {std::pair{"txtClaveUnidad", "CAT_CLAVEUNIDAD"}, std::pair{"txtClaveProdServ", "CAT_CLAVEPRODSERV"}}) {
      Control& c = r.ControlDe(QLatin1String(campo));
      c.texto = Clave(con, tabla, c.texto);
    }
  });
  paso([&] { r.ControlDe(QStringLiteral("txtObjetoImp")).texto = Clave(con, "CAT_OBJETOIMP", r.Texto(QStringLiteral("OBJETOIMP")).trimmed()); });
}

// The payments complement of a receipt, one row per payment, attached to
// SubComplementoPagos (one ArSubPagos per run).
void ComplementoRecibo(Sesion& s, Reporte& r, std::shared_ptr<Reporte>& sub, const QString& serie, qint32 folio) {
  if (!sub) sub = CreaSubreportePagos(s, QStringLiteral("ArSubPagos"));
  sub->FijaConsulta(*s.oConexion,
                    QStringLiteral("SELECT B.SERIE, B.FOLIO, E.PARTIDA FROM PAGOS B INNER JOIN RECEPCION_PAGOS E "
                                   "ON E.SERIE = B.SERIE AND E.FOLIO = B.FOLIO WHERE B.FOLIO = ? AND B.SERIE = ? ORDER BY E.PARTIDA"),
                    {folio, serie});
  r.ControlDe(QStringLiteral("SubComplementoPagos")).subreporte = sub;
}

// Page footer of the 4.0 receipts: the seal captions on the real last page only.
void PiePaginaRecibo(Reporte& r, double& paginas) {
  if (r.Pasada() == 2) paginas = r.TotalPaginas();
  const int pagina = r.PaginaActual();
  if (pagina == paginas)
    for (const char* c : {"Field9", "Label35", "Field16"}) r.ControlDe(QLatin1String(c)).visible = true;
  else if (pagina < paginas) r.ControlDe(QStringLiteral("Label30")).visible = false;
}

// Writes the PDF `nombre` into `carpeta`; a name with a path separator or a
// failed write ends in a message.
void EscribePdf(Sesion& s, const Reporte& r, const QString& carpeta, const QString& nombre) {
  auto avisa = [&](const QString& texto) {
    if (s.mensajes) s.mensajes->Muestra(texto, QStringLiteral("TRAMELOX"), Icono::Critico);
  };
  if (!EsNombreArchivoSeguro(nombre)) return avisa(QStringLiteral("No se escribió el PDF: el nombre %1 no es válido.").arg(nombre));
  const Paginas* paginas = r.PaginasGeneradas();
  if (!paginas) return;
  const QString archivo = carpeta + nombre;
  const ResultadoExportacion e = ExportaPdf(*paginas, archivo, r.caption);
  if (!e.ok) avisa(QStringLiteral("No se pudo escribir el PDF %1: %2").arg(archivo, e.texto));
}
}  // namespace

void ArPago40::EncabezadoReporte() {
  EncabezadoRecibo40(*sesion_.oConexion, *this, sSerie, lFolio,
                     {{"txtRegimen", "CAT_REGIMENFISCAL"}, {"txtRegimenFiscalReceptor", "CAT_REGIMENFISCAL"}, {"txtUsoCFDI", "CAT_USOCFDI"}});
}

void ArPago40::Detalle() {
  static const CamposLinea campos{"txtCantidad", "txtPrecio", "txtImporte"};
  DetalleRecibo(*sesion_.oConexion, *this, &campos);
}

void ArPago40::Complemento() { ComplementoRecibo(sesion_, *this, subPagos_, sSerie, lFolio); }

void ArPago40::Relacionados() {
  RelacionadosRecibo(sesion_, *this, QStringLiteral("GroupFooter1"), QStringLiteral("Line13"), sSerie, lFolio);
}

void ArPago40::PiePagina() { PiePaginaRecibo(*this, paginas); }

void ArPago40::PieReporte() { PieRecibo(*this); }

void ArPago40::AlTerminar() {
  TerminaImpresion(sesion_, *this, TablasVistaPreviaPago(), {}, IsPreview, MustStateOpen, RUTA, sSerie, lFolio);
}

ArPago33::ArPago33(Sesion& sesion, FormaPago33 forma) : sesion_(sesion), forma_(std::move(forma)) {
  CargaDescripcion(forma_.diseno.isEmpty() ? DisenoPago33() : DisenoVariante(forma_.diseno));
  AgregaEncabezadoContinuacion(*this, QStringLiteral("lblFactura"), [this] { return TextoSerieFolio(sSerie, lFolio); });
  for (const auto& c : SeccionDe(QStringLiteral("GroupHeader1")).controles) {
    disenoPago_.push_back({c->nombre, c->visible});
    if (c->tipo == TipoControl::Linea && c->ancho == 0) lineasPago_.push_back({c->nombre, c->alto});
  }
  alIniciar = [this](Reporte&) { ConfiguraVisorReporte(*this); };
  alTerminar = [this](Reporte&) {
    const bool abierto = MustStateOpen || (forma_.exportaPorOpcion && opcion != 1);
    TerminaImpresion(sesion_, *this, TablasVistaPreviaPago(), {}, IsPreview, abierto, RUTA, sSerie, lFolio);
  };
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) { EncabezadoReporte(); };
  SeccionDe(QStringLiteral("GroupHeader1")).alFormatear = [this](Reporte&) { Pago(); };
  SeccionDe(QStringLiteral("Detail")).alFormatear = [this](Reporte&) { Detalle(); };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) { Relacionados(); };
  // The page count the caller gave becomes the real one: the stamp block
  // prints whole in the report footer, on whichever page that lands.
  SeccionDe(QStringLiteral("PageFooter")).alFormatear = [this](Reporte&) {
    if (Pasada() == 2) paginas = TotalPaginas();
  };
  SeccionDe(QStringLiteral("ReportFooter")).alFormatear = [this](Reporte&) { PieReporte(); };
}

void ArPago33::EncabezadoReporte() {
  QuitaResidenciaSinXml(*this, false);
  if (forma_.lugar == FormaPago33::Lugar::ConSucursal) return LugarYSucursal(*sesion_.oConexion, *this, sSerie, lFolio);
  // The branch of the place of issue's postal code gives its city and state.
  Control& expedido = ControlDe(QStringLiteral("txtExpedidoEn"));
  const OrigenEmisor sucursales = SucursalesDelDocumento(*sesion_.oConexion, sSerie, lFolio);
  Registros suc = sesion_.oConexion->Consulta(
      QStringLiteral("SELECT CIUDAD, ESTADO FROM %1 B WHERE CP = ? ORDER BY SUCURSAL").arg(sucursales.sql),
      sucursales.parametros + QVariantList{expedido.texto.trimmed()});
  if (!suc.Siguiente()) return;
  expedido.texto = TextoLugarExpedicion(expedido.texto, suc.Texto(QStringLiteral("CIUDAD")), suc.Texto(QStringLiteral("ESTADO")),
                                        forma_.lugar != FormaPago33::Lugar::CiudadEstado);
}

void ArPago33::Pago() {
  // Every payment starts from the block as designed.
  for (const auto& [nombre, visible] : disenoPago_) ControlDe(nombre).visible = visible;
  for (const auto& [nombre, alto] : lineasPago_) ControlDe(nombre).alto = alto;
  Seccion& banda = SeccionDe(QStringLiteral("GroupHeader1"));
  Control& monto = ControlDe(QStringLiteral("Field74"));
  const bool euro = EsEuro(ControlDe(QStringLiteral("Field75")).texto);
  monto.texto = monto.valor.isNull() ? QString()
                                     : FormatoMascara(Decimal::DeVariant(monto.valor),
                                                      euro ? QStringLiteral("€###,###,###,##0.00####") : QStringLiteral("$###,###,###,##0.00####"));
  auto vacios = [&](std::initializer_list<const char*> campos) {
    for (const char* c : campos)
      if (!ControlDe(QLatin1String(c)).texto.trimmed().isEmpty()) return false;
    return true;
  };
  auto oculta = [&](std::initializer_list<const char*> controles) {
    for (const char* c : controles) ControlDe(QLatin1String(c)).visible = false;
  };
  auto corta = [&](int alto) {
    for (const char* l : {"Line22", "Line23"}) ControlDe(QLatin1String(l)).alto = alto;
    banda.alto = alto;
  };
  const auto cadena = {"Label119", "Label120", "Label121", "Label122", "Field79", "Field80", "Field81", "Field82", "Line21"};
  if (vacios({"Field68", "Field69", "Field70", "Field71", "Field72"})) {
    oculta({"Label108", "Label109", "Label110", "Label111", "Label112", "Field68", "Field69", "Field70", "Field71", "Field72", "Line24"});
    oculta(cadena);
    corta(1230);
  } else if (vacios({"Field79", "Field80", "Field81", "Field82"})) {
    oculta(cadena);
    corta(2085);
  } else {
    // The side rules end with the band (a longer design would run into the next one).
    corta(3075);
  }
}

void ArPago33::Detalle() {
  const QString sql = QStringLiteral("SELECT * FROM PAGOS_DETDR WHERE SERIE = ? AND FOLIO = ? AND CONTROL_RP = ? ORDER BY PARTIDA");
  const QVariantList p = {sSerie, lFolio, ControlDe(QStringLiteral("txtControl_RP")).valor};
  Control& c = ControlDe(QStringLiteral("SubReportPagosRel"));
  if (sesion_.oConexion->Consulta(sql, p).Vacio()) {
    c.visible = false;
    SeccionDe(QStringLiteral("Detail")).alto = 0;
    return;
  }
  auto sub = CreaSubreportePagos(sesion_, forma_.docPagados);
  sub->FijaConsulta(*sesion_.oConexion, sql, p);
  c.subreporte = sub;
  c.visible = true;
  SeccionDe(QStringLiteral("Detail")).alto = 195;
}

void ArPago33::Relacionados() {
  RelacionadosRecibo(sesion_, *this, QStringLiteral("GroupFooter1"), QStringLiteral("Line25"), sSerie, lFolio, forma_.relacionados);
}

void ArPago33::PieReporte() { PieRecibo(*this, QStringLiteral("Field43"), false); }

ArPagos::ArPagos(Sesion& sesion) : sesion_(sesion) {
  CargaDescripcion(DisenoVariante(QStringLiteral("ArPagos")));
  alIniciar = [this](Reporte&) {
    ConfiguraVisorReporte(*this);
    paginas = 1;
  };
  alTerminar = [this](Reporte&) {
    if (TIPO != QLatin1String("1")) return;
    const QString nombre = client.trimmed() + sSerie.trimmed() + QString::number(lFolio) + QStringLiteral(".PDF");
    EscribePdf(sesion_, *this, RUTA, nombre);
    if (!RUTA2.isEmpty()) EscribePdf(sesion_, *this, RUTA2, nombre);
    CierraVisor(*this);
  };
  Conexion& con = *sesion_.oConexion;
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this, &con](Reporte&) {
    EncabezadoRecibo40(con, *this, sSerie, lFolio,
                       {{"txtRegimen", "CAT_REGIMENFISCAL"}, {"txtRegimenFiscalReceptor", "CAT_REGIMENFISCAL"}, {"txtUsoCFDI", "CAT_USOCFDI"}});
  };
  SeccionDe(QStringLiteral("Detail")).alFormatear = [this, &con](Reporte&) {
    if (FinDeDatos()) return;
    static const CamposLinea campos{"Field27", "txtPrecio", "Field25"};
    DetalleRecibo(con, *this, &campos);
    // A receipt sealed with a test certificate (its number starts with "3").
    certificadoPrueba_ = Texto(QStringLiteral("CERTIFICADO")).startsWith(QLatin1Char('3'));
  };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) { ComplementoRecibo(sesion_, *this, subPagos_, sSerie, lFolio); };
  SeccionDe(QStringLiteral("PageFooter")).alFormatear = [this](Reporte&) { PiePaginaRecibo(*this, paginas); };
  SeccionDe(QStringLiteral("ReportFooter")).alFormatear = [this](Reporte&) {
    PieRecibo(*this);
    Control& leyenda = ControlDe(QStringLiteral("lblLeyendaPrueba"));
    leyenda.visible = certificadoPrueba_;
    // Last in the footer, under whatever shows.
    int fondo = 0;
    for (const auto& c : SeccionDe(QStringLiteral("ReportFooter")).controles)
      if (c->visible && c.get() != &leyenda) fondo = std::max(fondo, c->arriba + c->alto);
    leyenda.arriba = fondo + 60;
  };
}

ArPagos40::ArPagos40(Sesion& sesion) : sesion_(sesion) {
  CargaDescripcion(DisenoVariante(QStringLiteral("ArPagos40")));
  alIniciar = [this](Reporte&) { ConfiguraVisorReporte(*this); };
  alTerminar = [this](Reporte&) {
    if (opcion != 1) return;
    EscribePdf(sesion_, *this, RUTA, sSerie + QString::number(lFolio) + QStringLiteral(".pdf"));
    CierraVisor(*this);
  };
  Conexion& con = *sesion_.oConexion;
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this, &con](Reporte&) {
    if ((ControlDe(QStringLiteral("txtRFC")).texto.trimmed() == QLatin1String("XAXX010101000") ||
         ControlDe(QStringLiteral("txtRFC")).texto.trimmed() == QLatin1String("XEXX010101000")) &&
        ControlDe(QStringLiteral("txtNombre")).texto.trimmed() == QLatin1String("PUBLICO EN GENERAL"))
      ControlDe(QStringLiteral("lblFactura")).texto = QStringLiteral("FACTURA GLOBAL");
    Seccion& banda = SeccionDe(QStringLiteral("ReportHeader"));
    banda.alto = 4605;
    Registros g = con.Consulta(QStringLiteral("SELECT PERIODICIDAD, MESES, AÑO FROM INFORMACIONGLOBAL WHERE SERIE = ? AND FOLIO = ?"),
                               {sSerie, lFolio});
    // The global-information block shows only for a receipt that has it.
    const bool global = g.Siguiente();
    for (const char* c : {"lblInformacionGlobal", "lblPeriodicidad", "txtPeriodicidad", "lblMeses", "txtMeses", "lblAnio", "txtAnio"})
      ControlDe(QLatin1String(c)).visible = global;
    if (global) {
      banda.alto = 5205;
      ControlDe(QStringLiteral("txtAnio")).texto = g.Texto(QStringLiteral("AÑO"));
      ControlDe(QStringLiteral("txtPeriodicidad")).texto = Clave(con, "CAT_PERIODICIDAD", g.Texto(QStringLiteral("PERIODICIDAD")).trimmed());
      ControlDe(QStringLiteral("txtMeses")).texto = Clave(con, "CAT_MESES", g.Texto(QStringLiteral("MESES")).trimmed());
    }
    EncabezadoRecibo40(con, *this, sSerie, lFolio, {{"txtRegimen", "CAT_REGIMENFISCAL"}, {"txtRegimenFiscalReceptor", "CAT_REGIMENFISCAL"},
                                    {"txtUsoCFDI", "CAT_USOCFDI"}, {"txtResidenciaFiscal", "CAT_PAIS"}});
  };
  SeccionDe(QStringLiteral("Detail")).alFormatear = [this, &con](Reporte&) {
    if (!FinDeDatos()) DetalleRecibo(con, *this, nullptr);
  };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) { ComplementoRecibo(sesion_, *this, subPagos_, sSerie, lFolio); };
  SeccionDe(QStringLiteral("ReportFooter")).alFormatear = [this, &con](Reporte&) {
    Control& metodo = ControlDe(QStringLiteral("txtMetodoPago"));
    metodo.texto = Clave(con, "CAT_METODOPAGO", metodo.texto.trimmed());
    PieRecibo(*this, QStringLiteral("txtMetodoPago"));
  };
}
