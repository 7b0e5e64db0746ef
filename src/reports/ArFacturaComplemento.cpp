#include "reports/ArFacturaComplemento.h"

#include "reports/LetraImpresa.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>

#include "platform/archivos/RutaEnCarpeta.h"
#include "platform/db/Conexion.h"
#include "platform/numeros/Decimal.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/FormatoReporte.h"
#include "platform/reports/forms/VisorReporte.h"
#include "platform/sesion/Sesion.h"
#include "reports/ArFactura.h"
#include "reports/CatalogosPDF.h"
#include "reports/ConsultaReporteCE.h"
#include "reports/EmisorTimbrado.h"
#include "reports/EncabezadoContinuacion.h"
#include "reports/GeneraReporte.h"
#include "reports/ValoresDelXml.h"
#include "reports/ImportesTraslado.h"
#include "reports/PieTotales.h"
#include "reports/VarianteDiseno.h"

static void IniciaRecursosComplemento() { Q_INIT_RESOURCE(disenos); }

// Names of this file are its own, so that a unity batch with the other layouts finds no clash.
namespace {

const QJsonObject& DisenosComplemento() {
  static const QJsonObject d = [] {
    IniciaRecursosComplemento();
    QFile f(QStringLiteral(":/disenos/FacturaComplemento.json"));
    if (!f.open(QIODevice::ReadOnly)) throw ErrorReporte{QStringLiteral("No se encontró el diseño de las facturas con complemento.")};
    return QJsonDocument::fromJson(f.readAll()).object();
  }();
  return d;
}

// A layout's definition; one designed as another ("base") takes the base's
// page width, caption and local-tax rows unless it gives its own.
QJsonObject DefinicionComplemento(const QString& layout) {
  QJsonObject def = DisenosComplemento().value("layouts").toObject().value(layout).toObject();
  if (def.isEmpty()) throw ErrorReporte{QStringLiteral("No se encontró el diseño %1.").arg(layout)};
  const QString base = def.value("base").toString();
  if (!base.isEmpty()) {
    const QJsonObject b = DefinicionComplemento(base);
    for (const char* k : {"caption", "anchoImpresion", "locales"})
      if (!def.contains(QLatin1String(k)) && b.contains(QLatin1String(k))) def.insert(QLatin1String(k), b.value(QLatin1String(k)));
  }
  return def;
}

// The description of a layout: each section takes the controls of its blocks
// and its own, then the layout's changes by control name ("nombre" renames). A
// layout designed as another is the base's description with its "variante"
// applied (AplicaVariante).
QJsonObject DescripcionLayoutComplemento(const QString& layout) {
  const QJsonObject def = DefinicionComplemento(layout);
  const QString base = DisenosComplemento().value("layouts").toObject().value(layout).toObject().value("base").toString();
  const QJsonObject bloques = DisenosComplemento().value("bloques").toObject();
  if (!base.isEmpty()) {
    // "agregaBloques" of a section adds the controls of those blocks.
    QJsonObject variante = def.value("variante").toObject();
    QJsonObject secs = variante.value("secciones").toObject();
    for (auto it = secs.begin(); it != secs.end(); ++it) {
      QJsonObject sec = it.value().toObject();
      QJsonArray agrega = sec.value("agrega").toArray();
      for (const QJsonValue& b : sec.value("agregaBloques").toArray())
        for (const QJsonValue& c : bloques.value(b.toString()).toArray()) agrega.append(c);
      sec.remove("agregaBloques");
      sec.insert("agrega", agrega);
      it.value() = sec;
    }
    variante.insert("secciones", secs);
    return AplicaVariante(DescripcionLayoutComplemento(base), variante, layout);
  }
  const QJsonObject cambios = def.value("cambios").toObject();
  QSet<QString> quita;
  for (const QJsonValue& q : def.value("quita").toArray()) quita.insert(q.toString());
  const QJsonObject extra = def.value("extra").toObject();
  std::function<QJsonObject(QJsonObject)> cambia = [&](QJsonObject c) {
    const QJsonObject m = cambios.value(c.value("nombre").toString()).toObject();
    for (auto it = m.begin(); it != m.end(); ++it) c.insert(it.key(), it.value());
    if (c.contains("controles")) {
      QJsonArray hijos;
      for (const QJsonValue& h : c.value("controles").toArray()) hijos.append(cambia(h.toObject()));
      c.insert("controles", hijos);
    }
    return c;
  };
  QJsonArray secciones;
  for (const QJsonValue& v : def.value("secciones").toArray()) {
    QJsonObject s = v.toObject();
    QJsonArray controles;
    auto agrega = [&](const QJsonObject& c) {
      if (!quita.contains(c.value("nombre").toString())) controles.append(c);
    };
    for (const QJsonValue& b : s.value("bloques").toArray())
      for (const QJsonValue& c : bloques.value(b.toString()).toArray()) agrega(cambia(c.toObject()));
    for (const QJsonValue& c : s.value("controles").toArray()) agrega(cambia(c.toObject()));
    for (const QJsonValue& c : extra.value(s.value("nombre").toString()).toArray()) agrega(c.toObject());
    s.remove("bloques");
    s.insert("controles", controles);
    secciones.append(s);
  }
  // Letter, margins of 200 twips at the sides and half an inch above and below
  // (a document of a few lines fits on one page); the right margin leaves the
  // layout's print width.
  const int ancho = def.value("anchoImpresion").toInt(11700);
  QJsonObject pagina{{"ancho", 12240}, {"alto", 15840}, {"margenes", QJsonArray{200, 720, 12240 - 200 - ancho, 720}}};
  return QJsonObject{{"pagina", pagina}, {"secciones", secciones}};
}

const QString kFormatoEurosComplemento = QStringLiteral("€###,###,##0.00");
const QStringList kRfcGenericosComplemento = {QStringLiteral("XEXX010101000"), QStringLiteral("XAXX010101000")};

// The local-tax rows: row 1 is designed, rows 2 to 4 are copies below it (a
// document with more local taxes of a kind gets more copies when it prints).
struct FilaLocalComplemento {
  QString desc, tasa, porc, importe;
};
std::vector<FilaLocalComplemento> FilasLocalesComplemento() {
  std::vector<FilaLocalComplemento> r;
  for (int i = 1; i <= 4; ++i) {
    const QString n = i == 1 ? QString() : QString::number(i);
    r.push_back({"txtDescTraslados" + n, "txtTasaTraslado" + n, "lblporc1" + n, "txtTotalTraslados" + n});
  }
  for (int i = 1; i <= 4; ++i) {
    const QString n = i == 1 ? QString() : QString::number(i);
    r.push_back({"txtDescRetenciones" + n, "txtTasaRetenciones" + n, "lblporc2" + n, "txtRetenciones" + n});
  }
  return r;
}

bool EsCeroComplemento(const QVariant& v) { return !v.isNull() && Decimal::DeVariant(v).EsCero(); }

}  // namespace

ArFacturaComplemento::ArFacturaComplemento(Sesion& sesion, const QString& layout, VarianteBanda banda, QString complemento)
    : sesion_(sesion), v40_(layout.contains(QLatin1String("40"))), banda_(banda), complemento_(std::move(complemento)) {
  CargaDescripcion(DescripcionLayoutComplemento(layout));
  const QJsonObject def = DefinicionComplemento(layout);
  caption = def.value("caption").toString();
  const QJsonObject locales = def.value("locales").toObject();
  arribaLocales_ = locales.value("arriba").toInt(arribaLocales_);
  pasoLocales_ = locales.value("paso").toInt(pasoLocales_);
  marcaAgua = ImagenMarcaAgua(QStringLiteral("CANCELADA"));

  // Local-tax rows 2 to 4 of each kind, copies of the designed row 1.
  Seccion& pie = SeccionDe(QStringLiteral("ReportFooter"));
  const auto filas = FilasLocalesComplemento();
  for (size_t f = 0; f < filas.size(); ++f) {
    if (f == 0 || f == 4) continue;
    const FilaLocalComplemento& modelo = filas[f < 4 ? 0 : 4];
    const FilaLocalComplemento& fila = filas[f];
    const std::pair<const QString*, const QString*> nombres[] = {
        {&modelo.desc, &fila.desc}, {&modelo.tasa, &fila.tasa}, {&modelo.porc, &fila.porc}, {&modelo.importe, &fila.importe}};
    for (const auto& [de, a] : nombres) {
      auto c = std::make_unique<Control>();
      static_cast<PropiedadesControl&>(*c) = ControlDe(*de);
      c->nombre = *a;
      pie.controles.push_back(std::move(c));
    }
  }

  // Controls right of the print width never show.
  for (Seccion* sec : Secciones())
    for (auto& c : sec->controles)
      if (c->izquierda >= AnchoImpresion()) c->visible = false;

  AgregaEncabezadoContinuacion(*this, QStringLiteral("lblFactura"), [this] { return TextoSerieFolio(sSerie, lFolio); });
  alIniciar = [this](Reporte&) {
    lineasFormateadas_ = 0;
    ConfiguraVisorReporte(*this);
  };
  // Once every line is out, the pages that follow (the rest of a complement's
  // block, the totals) carry no column titles of the lines.
  SeccionDe(QStringLiteral("PageHeader")).alFormatear = [this](Reporte&) {
    if (registros > 0 && lineasFormateadas_ >= registros) SeccionDe(QStringLiteral("PageHeader")).visible = false;
  };
  alTerminar = [this](Reporte&) { AlTerminar(); };
  alPulsarTecla = [](Reporte& r, int tecla) {
    if (tecla == 27) CierraVisor(r);
  };
  alPulsarHerramienta = [](Reporte& r, int id) {
    auto* v = qobject_cast<VisorReporte*>(r.visor);
    if (v && (id == kHerramientaExportar || id == kHerramientaRegla || id == kHerramientaInicio || id == kHerramientaFin))
      v->AccionEstandar(id);
  };
  SeccionDe(QStringLiteral("Detail")).alFormatear = [this](Reporte&) { Detalle(); };
  SeccionDe(QStringLiteral("ReportFooter")).alFormatear = [this](Reporte&) { PieReporte(); };
}

QVariantList ArFacturaComplemento::Clave() const { return {lFolio, sSerie}; }

std::shared_ptr<Reporte> ArFacturaComplemento::Subreporte(const QString& nombre) {
  auto& s = subreportes_[nombre];
  if (s) return s;
  const QJsonObject propio = DisenosComplemento().value("subreportes").toObject().value(nombre).toObject();
  if (propio.isEmpty()) {
    s = CreaSubreporteFactura(sesion_, nombre);
  } else {
    s = std::make_shared<Reporte>();
    s->CargaDescripcion(propio);
  }
  return s;
}

void ArFacturaComplemento::Alimenta(const QString& control, const QString& subreporte, const QString& sql,
                                    const QVariantList& parametros) {
  auto s = Subreporte(subreporte);
  s->FijaConsulta(*sesion_.oConexion, sql, parametros);
  Control& c = ControlDe(control);
  // A shared sub-report designed wider than this layout's area is narrowed to it,
  // so that its columns do not run over their neighbours.
  int derecha = 0;
  for (Seccion* sec : s->Secciones())
    for (const auto& k : sec->controles) derecha = std::max(derecha, k->izquierda + k->ancho);
  if (derecha > c.ancho && c.ancho > 0)
    for (Seccion* sec : s->Secciones())
      for (auto& k : sec->controles) {
        k->izquierda = k->izquierda * c.ancho / derecha;
        k->ancho = k->ancho * c.ancho / derecha;
      }
  c.subreporte = s;
  c.visible = true;
}

// ---- line band -------------------------------------------------------------

void ArFacturaComplemento::Detalle() {
  Conexion& con = *sesion_.oConexion;
  // Each step stands alone: one that fails is passed over and the line still prints.
  auto paso = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const ErrorBD&) {
    } catch (const ErrorReporte&) {
    }
  };
  auto numero = [&](const char* columna) { return Decimal::DeVariant(Valor(QLatin1String(columna))); };
  ++lineasFormateadas_;
  paso([&] { paginas = registros > 16 ? std::ceil(registros / 16.0) : 1; });
  paso([&] {
    const QVariant cantidad = Valor(QStringLiteral("CANTIDAD")), precio = Valor(QStringLiteral("PRECIO")),
                   importe = Valor(QStringLiteral("IMPORTE"));
    if (EsCeroComplemento(cantidad) && EsCeroComplemento(precio))
      for (const char* c : {"Field27", "txtPrecio", "Field25"}) ControlDe(QLatin1String(c)).texto.clear();
    if (EsCeroComplemento(cantidad) && EsCeroComplemento(importe))
      for (const char* c : {"Field27", "Field25"}) ControlDe(QLatin1String(c)).texto.clear();
  });
  // Captions of the report footer from the document's columns; a NULL or blank
  // one leaves the designed caption, so that no amount prints without its label.
  const std::pair<const char*, const char*> captions[] = {
      {"Label68", "DESCRIPRET1"}, {"lblLetra", "LETRA"}, {"Label69", "DESCRIPRET2"}, {"Label40", "DESCRIPDESCUENTO"}, {"Label70", "PORIEPS"}};
  const bool traslado = EsTablaTraslados(tablaEncabezado_);
  for (const auto& [control, columna] : captions) {
    if (nota_ && QLatin1String(control) == QLatin1String("Label69")) break;  // a note copies only the first two
    // The words are those of the document's total, as the layout was given
    // them; the stored ones only stand in for a currency without words (a
    // transfer's, those of its XML's total, never).
    const bool letra = QLatin1String(control) == QLatin1String("lblLetra");
    if (traslado && letra) continue;
    paso([&] {
      Control& c = ControlDe(QLatin1String(control));
      if (letra && !LetraPorFijar(c.texto)) return;
      if (!Texto(QLatin1String(columna)).trimmed().isEmpty()) c.texto = Texto(QLatin1String(columna));
    });
  }
  if (!nota_ && !anterior_) paso([&] { ReglaLineaTotal(); });
  paso([&] {
    // The addenda text goes on a page of its own after the document; no text
    // (NULL included) means no addenda and no break.
    if (Texto(QStringLiteral("ADDENDA")).isEmpty()) {
      ControlDe(QStringLiteral("PageBreak1")).habilitado = false;
      Control& f = ControlDe(QStringLiteral("Field19"));
      f.visible = false;
      f.alto = 0;
    } else {
      ControlDe(QStringLiteral("PageBreak1")).habilitado = true;
    }
  });
  qint64 control = 0;
  paso([&] { control = static_cast<qint16>(Valor(QStringLiteral("CONTROL")).toInt()); });
  const QVariantList claveLinea = {lFolio, sSerie, control};
  // A line shows its own sub-reports or none: nothing stays from the line before.
  for (const char* s : {"SubClavPredial", "SubImpuestos", "SubAduanales"}) ControlDe(QLatin1String(s)).subreporte.reset();
  paso([&] {
    Control& sub = ControlDe(QStringLiteral("SubClavPredial"));
    if (nota_ || anterior_ || Texto(QStringLiteral("CLAVEPREDIAL")).isEmpty()) {
      sub.visible = false;
      SeccionDe(QStringLiteral("Detail")).alto = 585;
      return;
    }
    const QString sql = QStringLiteral("SELECT CLAVEPREDIAL FROM DETFAC WHERE FOLIO = ? AND SERIE = ? AND CONTROL = ? ORDER BY PARTIDA");
    sub.visible = true;
    if (!con.Consulta(sql, claveLinea).Vacio()) Alimenta(sub.nombre, QStringLiteral("ArCuentaPredial"), sql, claveLinea);
  });
  if (banda_ == VarianteBanda::Claves40) {
    const std::pair<const char*, const char*> claves[] = {{"Field42", "CAT_CLAVEUNIDAD"}, {"Field43", "CAT_CLAVEPRODSERV"}};
    for (const auto& [campo, tabla] : claves)
      paso([&, campo = campo, tabla = tabla] {
        const QString nombre = TieneControl(QLatin1String(campo)) ? QLatin1String(campo)
                               : QLatin1String(campo) == QLatin1String("Field42") ? QStringLiteral("txtClaveUnidad")
                                                                                  : QStringLiteral("txtClaveProdServ");
        Control& c = ControlDe(nombre);
        if (!c.texto.isEmpty()) c.texto = TraeClaveDescripcionPDF40(con, QLatin1String(tabla), QStringLiteral("Clave"), c.texto);
      });
  }
  if (banda_ == VarianteBanda::VehiculoUsado)
    paso([&] {
      if (Texto(QStringLiteral("COMPLEMENTO")) == QLatin1String("VEHICULOSUSADOS")) DComplementoVU = 1;
    });
  // A line whose concept carries no discount prints none.
  paso([&] { QuitaDescuentoLineaSinXml(*this); });
  const QString sqlImpuestos = QStringLiteral("SELECT * FROM IMPUESTOS WHERE FOLIO = ? AND SERIE = ? AND CONTROL = ? ORDER BY PARTIDA");
  if (banda_ != VarianteBanda::Cfdi33 && Datos().Indice(QStringLiteral("C_OBJETOIMP")) >= 0)
    paso([&] {
      // The object of tax of a query that carries its bare key.
      const QString objeto = Texto(QStringLiteral("C_OBJETOIMP"));
      if (banda_ == VarianteBanda::Claves40 && !objeto.isEmpty())
        ControlDe(QStringLiteral("txtObjetoImp")).texto =
            TraeClaveDescripcionPDF40(con, QStringLiteral("CAT_OBJETOIMP"), QStringLiteral("Clave"), objeto);
      if (objeto == QLatin1String("02")) Alimenta(QStringLiteral("SubImpuestos"), QStringLiteral("ArImpuestosPartida"), sqlImpuestos, claveLinea);
    });
  const QString sqlAduanales = QStringLiteral("SELECT * FROM DATOSADUANALES WHERE FOLIO = ? AND SERIE = ? AND CONTROL = ?");
  auto aduanales = [&] {
    if (DAduanales != 1) return;
    if (!con.Consulta(sqlAduanales, claveLinea).Vacio())
      Alimenta(QStringLiteral("SubAduanales"), QStringLiteral("ArDatosAduanales"), sqlAduanales, claveLinea);
  };
  if (banda_ == VarianteBanda::Plano40) {
    paso(aduanales);
    return;
  }
  if (sesion_.bDetalleImpuestosPDF != 1) return;
  paso([&] {
    if (!con.Consulta(sqlImpuestos, claveLinea).Vacio())
      Alimenta(QStringLiteral("SubImpuestos"), QStringLiteral("ArImpuestosPartida"), sqlImpuestos, claveLinea);
  });
  paso(aduanales);
}

void ArFacturaComplemento::ReglaLineaTotal() {
  auto numero = [&](const char* columna) { return Decimal::DeVariant(Valor(QLatin1String(columna))); };
  // Where the total goes: under the withholdings, or under the IEPS row.
  const QVariant ieps = Valor(QStringLiteral("IEPS"));
  const QVariant ret2 = Valor(QStringLiteral("RETENCION2"));
  const QVariant desc2 = Valor(QStringLiteral("DESCRIPRET2"));
  const bool ret2Cero = EsCeroComplemento(ret2);
  const bool descVacia = !desc2.isNull() && (desc2.toString().isEmpty() || desc2.toString() == QLatin1String("Otras Retenciones"));
  // A transfer carries neither, whatever its row kept.
  const bool traslado = EsTablaTraslados(tablaEncabezado_);
  if (traslado || ((ieps.isNull() || EsCeroComplemento(ieps)) && ret2Cero && (desc2.isNull() || descVacia))) {
    ControlDe(QStringLiteral("Label20")).arriba = ControlDe(QStringLiteral("Field28")).arriba = 1270;
    for (const char* c : {"Label69", "Label70", "Field31", "Field32"}) ControlDe(QLatin1String(c)).visible = false;
  } else if (!ieps.isNull() && numero("IEPS") > Decimal() && ret2Cero && descVacia) {
    ControlDe(QStringLiteral("Label20")).arriba = ControlDe(QStringLiteral("Field28")).arriba = 1620;
  }
}

// ---- header steps ----------------------------------------------------------

void ArFacturaComplemento::Relacionados() {
  // Without related documents the area takes no room.
  if (DRelacionados == 1)
    Alimenta(QStringLiteral("SubRelacionados"), QStringLiteral("ArDocRelacionados"),
             QStringLiteral("SELECT * FROM COMP_RELACIONADOS WHERE FOLIO = ? AND SERIE = ?"), Clave());
  else ControlDe(QStringLiteral("SubRelacionados")).visible = false;
}

void ArFacturaComplemento::EncabezadoComun() {
  Control& expedido = ControlDe(QStringLiteral("txtExpedidoEn"));
  const OrigenEmisor sucursales = SucursalesDelDocumento(*sesion_.oConexion, sSerie, lFolio);
  Registros suc = sesion_.oConexion->Consulta(QStringLiteral("SELECT CIUDAD, ESTADO FROM %1 B WHERE CP = ?").arg(sucursales.sql),
                                              sucursales.parametros + QVariantList{expedido.valor.toString().trimmed()});
  if (suc.Siguiente())
    expedido.texto = TextoLugarExpedicion(expedido.valor.toString(), suc.Texto(QStringLiteral("CIUDAD")), suc.Texto(QStringLiteral("ESTADO")));
  QuitaResidenciaSinXml(*this, banda_ != VarianteBanda::Cfdi33);
}

void ArFacturaComplemento::FacAtrAdquirente() {
  const OrigenEmisor empresa = EmpresaDelDocumento(*sesion_.oConexion, sSerie, lFolio);
  Registros v = sesion_.oConexion->Consulta(QStringLiteral("SELECT FACATRADQUIRENTE FROM %1 E").arg(empresa.sql), empresa.parametros);
  if (v.Siguiente()) MuestraFacAtrAdquirente(*this, v.Texto(QStringLiteral("FACATRADQUIRENTE")));
}

void ArFacturaComplemento::InformacionGlobal(int altoConBloque) {
  Conexion& con = *sesion_.oConexion;
  Registros g = con.Consulta(QStringLiteral("SELECT PERIODICIDAD, MESES, AÑO FROM INFORMACIONGLOBAL WHERE SERIE = ? AND FOLIO = ?"),
                             {sSerie, lFolio});
  if (!g.Siguiente()) return;
  SeccionDe(QStringLiteral("ReportHeader")).alto = altoConBloque;
  ControlDe(QStringLiteral("frameGlobal")).visible = true;
  ControlDe(QStringLiteral("txtAnio")).texto = g.Texto(QStringLiteral("AÑO"));
  const QString periodo = g.Texto(QStringLiteral("PERIODICIDAD")), meses = g.Texto(QStringLiteral("MESES"));
  if (!periodo.isEmpty())
    ControlDe(QStringLiteral("txtPeriodicidad")).texto = TraeClaveDescripcionPDF40(con, QStringLiteral("CAT_PERIODICIDAD"), QStringLiteral("Clave"), periodo);
  if (!meses.isEmpty())
    ControlDe(QStringLiteral("txtMeses")).texto = TraeClaveDescripcionPDF40(con, QStringLiteral("CAT_MESES"), QStringLiteral("Clave"), meses);
}

void ArFacturaComplemento::TextosCatalogoEncabezado() { TextosCatalogo(*this, *sesion_.oConexion, kCatalogosEncabezado); }

void ArFacturaComplemento::TextoRegimenReceptor() {
  static constexpr CampoCatalogo regimen[] = {{"txtRegimenFiscalReceptor", "CAT_REGIMENFISCAL"}};
  TextosCatalogo(*this, *sesion_.oConexion, regimen);
}

void ArFacturaComplemento::TextosCatalogoPago() {
  static constexpr CampoCatalogo pago[] = {{"txtFormaPago", "CAT_FORMAPAGO"}, {"txtMetodoPago", "CAT_METODOPAGO"}};
  TextosCatalogo(*this, *sesion_.oConexion, pago);
}

// ---- footer ------------------------------------------------------------------

void ArFacturaComplemento::PieComun(const QStringList& euros, const QStringList& camposEuro, bool locales) {
  Conexion& con = *sesion_.oConexion;
  if (ControlDe(QStringLiteral("PageBreak1")).habilitado) SeccionDe(QStringLiteral("PageHeader")).visible = false;
  // The SAT key "EUR" is the euro too. Amounts come from their values, never from the text shown.
  Registros m = con.Consulta(QStringLiteral("SELECT MONEDA FROM %1 WHERE SERIE = ? AND FOLIO = ?").arg(tablaEncabezado_), {sSerie, lFolio});
  bool euro = false;
  QString moneda;
  while (m.Siguiente()) {
    if (m.EsNulo(QStringLiteral("MONEDA")))
      throw ErrorReporte{QStringLiteral("El documento %1 %2 no tiene moneda: no se puede imprimir.").arg(sSerie).arg(lFolio)};
    moneda = m.Texto(QStringLiteral("MONEDA")).trimmed();
    euro = euro || euros.contains(moneda) || moneda == QLatin1String("EUR");
  }
  // A 4.0 document in pesos or in no currency carries no exchange rate (nor a 3.3 one
  // in no currency), and a transfer no payment form or method: the printout states
  // none of them, whatever the row kept.
  if (v40_ || moneda == QLatin1String("XXX")) QuitaTipoCambioSinXml(*this, moneda, {"Field35", "Field47"});
  if (EsTablaTraslados(tablaEncabezado_)) {
    for (const char* c : {"txtFormaPago", "txtMetodoPago", "Field54"})
      if (TieneControl(QLatin1String(c))) ControlDe(QLatin1String(c)).texto.clear();
    if (TieneControl(QStringLiteral("Label23"))) ControlDe(QStringLiteral("Label23")).visible = false;
  }
  if (euro && !euros.isEmpty())
    for (const QString& c : camposEuro) {
      Control& f = ControlDe(c);
      f.texto = AplicaFormato(f.valor, kFormatoEurosComplemento);
    }
  if (!locales) return;
  LlenaImpuestosLocales(con, *this, sSerie, lFolio);
  AcomodaImpuestosLocales();
}

void ArFacturaComplemento::AcomodaImpuestosLocales() {
  // The rows shown stack from the first row's place; when they take more room
  // than the two rows designed, what lies below them moves down and the frame grows.
  const int fin = arribaLocales_ + 2 * pasoLocales_;
  int y = arribaLocales_;
  std::vector<Control*> filas;
  for (const QStringList& f : FilasImpuestosLocales(*this)) {
    Control& importe = ControlDe(f.last());
    if (!importe.visible) continue;
    for (const QString& n : f) {
      Control& c = ControlDe(n);
      c.arriba = y;
      filas.push_back(&c);
    }
    y += pasoLocales_;
  }
  const int extra = std::max(0, y - fin);
  Seccion& pie = SeccionDe(QStringLiteral("ReportFooter"));
  if (extra > 0) {
    for (auto& c : pie.controles)
      if (c->arriba >= fin && std::find(filas.begin(), filas.end(), c.get()) == filas.end()) c->arriba += extra;
    ControlDe(QStringLiteral("Shape6")).alto += extra;
    pie.alto += extra;
  }
  // The total never sits on a local-tax row.
  Control& total = ControlDe(QStringLiteral("Field28"));
  if (!filas.empty() && total.arriba < y && total.arriba + total.alto > arribaLocales_)
    total.arriba = ControlDe(QStringLiteral("Label20")).arriba = y;
}

void ArFacturaComplemento::PieReporte() {
  // Every layout of the family, before its own footer rules (which may format the totals in euros).
  TotalesImpuestosNulosEnCero(*this);
  const bool traslado = EsTablaTraslados(tablaEncabezado_);
  if (traslado) ImportesDeTraslado(*this);
  // The document's own version says what its XML holds (a 4.0 export prints on
  // the foreign-trade layout of 3.3); a header without it goes by the layout's.
  try {
    Registros v = sesion_.oConexion->Consulta(
        QStringLiteral("SELECT VersionCFDI FROM %1 WHERE SERIE = ? AND FOLIO = ?").arg(tablaEncabezado_), {sSerie, lFolio});
    if (v.Siguiente() && !v.Texto(QStringLiteral("VersionCFDI")).trimmed().isEmpty())
      v40_ = v.Texto(QStringLiteral("VersionCFDI")).trimmed() == QLatin1String("4.0");
  } catch (const ErrorBD&) {
  }
  if (pieLayout_) pieLayout_();
  ReglasUltimaPagina();
  if (traslado) OcultaImpuestosDeTraslado(*this);
  else if (v40_) QuitaTotalesSinXml(*this, *sesion_.oConexion, sSerie, lFolio);
  AcomodaSellos();
}

void ArFacturaComplemento::AcomodaSellos() {
  // The seals and the stamp string take their wrapped height, stacked from the
  // first caption's place; a text above them that wraps to more lines pushes
  // them down on paper. The frame keeps its design margin under what it holds,
  // and what lies under the frame moves down with its bottom rule.
  Seccion& pie = SeccionDe(QStringLiteral("ReportFooter"));
  static const char* const kSellos[] = {"Label30", "Field9", "LabelSelloSat", "FieldSelloSat", "Label35", "Field16"};
  for (const char* n : kSellos)
    if (!TieneControl(QLatin1String(n))) return;
  Control& marco = ControlDe(QStringLiteral("Shape6"));
  const int fondoMarco = marco.arriba + marco.alto;
  const Control* previo = nullptr;
  std::vector<const Control*> bloque;
  for (const char* n : kSellos) {
    Control& c = ControlDe(QLatin1String(n));
    if (previo) c.arriba = previo->arriba + previo->alto;
    if (c.tipo == TipoControl::Campo) c.alto = std::max(c.alto, AltoTexto(c.texto, c.letra, c.ancho));
    previo = &c;
    bloque.push_back(&c);
  }
  const Control& primero = *bloque.front();
  int crecimiento = 0;
  for (const auto& c : pie.controles)
    if (c->visible && c->crece && (c->tipo == TipoControl::Etiqueta || c->tipo == TipoControl::Campo) && c->arriba >= marco.arriba &&
        c->arriba + c->alto <= primero.arriba)
      crecimiento = std::max(crecimiento, AltoTexto(c->texto, c->letra, c->ancho) - c->alto);
  int contenido = previo->arriba + previo->alto;
  const Control& qr = ControlDe(QStringLiteral("imgCBB"));
  if (qr.visible) contenido = std::max(contenido, qr.arriba + qr.alto);
  constexpr int kMargenMarco = 30;  // as designed under the stamp string
  const int extra = contenido + crecimiento + kMargenMarco - fondoMarco;
  if (extra <= 0) return;
  for (auto& c : pie.controles)
    if (c->arriba >= fondoMarco && std::find(bloque.begin(), bloque.end(), c.get()) == bloque.end()) c->arriba += extra;
  marco.alto += extra;
  pie.alto += extra;
}

void ArFacturaComplemento::ReglasUltimaPagina() {
  // The report footer closes the document: it prints on its real last page,
  // which carries the amount in words, the seals (with their captions) and the
  // totals. Controls right of the print width never show; "Pago en una sola
  // exhibición" (Label23) is a 30-twip sliver in the design and stays hidden.
  const int ancho = AnchoImpresion();
  for (const char* n : {"Label28", "lblLetra", "Field9", "Label35", "Field16", "Label18", "Label40", "Label19", "Label20",
                        "txtIva", "Label5", "Label30", "Field18", "Field21", "Field17"}) {
    Control& c = ControlDe(QLatin1String(n));
    c.visible = c.izquierda < ancho;
  }
  if (!nota_ && kRfcGenericosComplemento.contains(ControlDe(QStringLiteral("txtRFC")).texto) && DESGLOCE == 0)
    for (const char* n : {"Field18", "Field21", "Field17"}) ControlDe(QLatin1String(n)).texto = QStringLiteral("0.00");
}

// ---- end of the run ------------------------------------------------------------

void ArFacturaComplemento::esporto() {
  if (!PaginasGeneradas()) return;
  if (!EsNombreArchivoSeguro(sSerie + QString::number(lFolio) + QStringLiteral(".PDF")))
    throw ErrorReporte{QStringLiteral("No se escribió el PDF: el nombre de la serie %1 no sirve como nombre de archivo.").arg(sSerie)};
  const ResultadoExportacion r = Esporto(*this, RUTA, sSerie, lFolio);
  if (!r.ok) throw ErrorReporte{QStringLiteral("No se pudo escribir el PDF %1: %2").arg(RutaPdfDocumento(RUTA, sSerie, lFolio), r.texto)};
}

void ArFacturaComplemento::AlTerminar() {
  if (IsPreview) LimpiaVistaPreviaFactura(sesion_, sSerie, lFolio, complemento_);
  if (opcion != 1 || MustStateOpen) return;
  try {
    esporto();
  } catch (const ErrorReporte&) {
    CierraVisor(*this);
    throw;
  }
  CierraVisor(*this);
}

// ---- the four layouts ------------------------------------------------------------

ArFactura40INE::ArFactura40INE(Sesion& sesion) : ArFactura40INE(sesion, QStringLiteral("ArFactura40INE"), VarianteBanda::Claves40) {}

ArFactura40INE::ArFactura40INE(Sesion& sesion, const QString& layout, VarianteBanda banda)
    : ArFacturaComplemento(sesion, layout, banda, QStringLiteral("INE")) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) { EncabezadoReporte(); };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) {
    Relacionados();
  };
  pieLayout_ = [this] {
    PieComun({QStringLiteral("Euro"), QStringLiteral("EUROS"), QStringLiteral("E")},
             {"Field18", "Field21", "Field17", "Field29", "Field30", "Field31", "Field32", "Field28", "txtTotalImpuestosRetenidos",
              "txtTotalImpuestosTrasladados"});
  };
}

void ArFactura40INE::EncabezadoReporte() {
  EncabezadoComun();
  FacAtrAdquirente();
  BloqueINE();
  InformacionGlobal(6465);
  TextoRegimenReceptor();
}

void ArFacturaComplemento::BloqueINE() {
  // Process, committee and accounting id once (the id as the original string
  // carries it), then one line per entity, in the order the rows were captured.
  Registros r = sesion_.oConexion->Consulta(
      QStringLiteral("SELECT TIPOPROCESO, TIPOCOMITE, CONTABILIDAD, CLAVEENTIDAD, AMBITO, IDCONTABILIDAD FROM REGINE "
                     "WHERE FOLIO = ? AND SERIE = ? ORDER BY PARTIDA"),
      Clave());
  auto guion = [](const QString& t) { return t.isEmpty() ? QStringLiteral("-") : t; };
  DatosReporte entidades({QStringLiteral("CLAVEENTIDAD"), QStringLiteral("AMBITO"), QStringLiteral("IDCONTABILIDAD")});
  bool primera = true;
  while (r.Siguiente()) {
    if (primera) {
      const QString proceso = r.Texto(QStringLiteral("TIPOPROCESO")), comite = r.Texto(QStringLiteral("TIPOCOMITE"));
      ControlDe(QStringLiteral("Field55")).texto = proceso;
      ControlDe(QStringLiteral("Field57")).texto = guion(comite);
      const bool conId = proceso == QLatin1String("Ordinario") && comite == QLatin1String("Ejecutivo Nacional");
      ControlDe(QStringLiteral("Field45")).texto = conId ? r.Texto(QStringLiteral("CONTABILIDAD")) : QString();
      primera = false;
    }
    entidades.filas.push_back({guion(r.Texto(QStringLiteral("CLAVEENTIDAD"))), guion(r.Texto(QStringLiteral("AMBITO"))),
                               r.Texto(QStringLiteral("IDCONTABILIDAD"))});
  }
  Control& sub = ControlDe(QStringLiteral("SubEntidadesINE"));
  if (entidades.filas.empty()) {
    sub.visible = false;
    return;
  }
  auto s = Subreporte(QStringLiteral("ArEntidadesINE"));
  const int lineas = static_cast<int>(entidades.filas.size());
  s->FijaFilas(std::move(entidades));
  sub.subreporte = s;
  // The box closes under the last entity.
  ControlDe(QStringLiteral("Shape7")).alto += std::max(0, 195 * (lineas + 1) - sub.alto);
}

ArFacturaSPC40::ArFacturaSPC40(Sesion& sesion) : ArFacturaSPC40(sesion, QStringLiteral("ArFacturaSPC40"), VarianteBanda::Claves40) {}

ArFacturaSPC40::ArFacturaSPC40(Sesion& sesion, const QString& layout, VarianteBanda banda)
    : ArFacturaComplemento(sesion, layout, banda, QStringLiteral("SPCONSTRUCCION")) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) {
    EncabezadoComun();
    FacAtrAdquirente();
    InformacionGlobal(5625);
    TextosCatalogoEncabezado();
  };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) {
    Relacionados();
    Alimenta(QStringLiteral("SubSPConstruccion"), QStringLiteral("ArSPConstruccion"),
             QStringLiteral("SELECT * FROM REGSPCONSTRUCCION WHERE FOLIO = ? AND SERIE = ?"), Clave());
  };
  pieLayout_ = [this] {
    PieComun({QStringLiteral("EUROS"), QStringLiteral("E")}, {"Field18", "Field21", "Field17", "Field29", "Field30", "Field31", "Field32", "Field28"});
    TextosCatalogoPago();
  };
}

ArFactura40VU::ArFactura40VU(Sesion& sesion) : ArFactura40VU(sesion, QStringLiteral("ArFactura40VU")) {}

ArFactura40VU::ArFactura40VU(Sesion& sesion, const QString& layout)
    : ArFacturaComplemento(sesion, layout, VarianteBanda::VehiculoUsado, QStringLiteral("VEHICULOSUSADOS")) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) {
    EncabezadoComun();
    FacAtrAdquirente();
  };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) {
    Relacionados();
    if (DComplementoVU != 1) return;
    Alimenta(QStringLiteral("SubComplementoVU"), QStringLiteral("ArComplementoVU"),
             QStringLiteral("SELECT * FROM VEHICULOS_USADOS WHERE FOLIO = ? AND SERIE = ?"), Clave());
    Alimenta(QStringLiteral("SubComplementoVA"), QStringLiteral("ArDatosAduanalesVU"),
             QStringLiteral("SELECT * FROM VEHICULOS_ADUANEROS WHERE FOLIO = ? AND SERIE = ?"), Clave());
  };
  pieLayout_ = [this] {
    PieComun({QStringLiteral("Euro"), QStringLiteral("EUROS"), QStringLiteral("E")},
             {"Field18", "Field21", "Field17", "Field29", "Field30", "Field31", "Field32", "Field28", "txtTotalImpuestosRetenidos",
              "txtTotalImpuestosTrasladados"});
  };
}

ArFacturaCe33::ArFacturaCe33(Sesion& sesion) : ArFacturaCe33(sesion, QStringLiteral("ArFacturaCe33"), VarianteBanda::Cfdi33) {}

ArFacturaCe33::ArFacturaCe33(Sesion& sesion, const QString& layout, VarianteBanda banda)
    : ArFacturaComplemento(sesion, layout, banda, QStringLiteral("CExterior")) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) {
    EncabezadoComun();
    EncabezadoComercioExterior();
  };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) {
    Relacionados();
    PieGrupoComercioExterior();
  };
  pieLayout_ = [this] {
    PieComun({QStringLiteral("EUROS"), QStringLiteral("E")}, {"Field18", "Field21", "Field17", "Field29", "Field30", "Field31", "Field32", "Field28"});
  };
}

void ArFacturaComplemento::EncabezadoComercioExterior() {
  Conexion& con = *sesion_.oConexion;
  // This printout's own values: empty when the document has no such row.
  Registros ce = con.Consulta(
      QStringLiteral("SELECT VERSION, TIPOOPERACION, MOTIVOTRASLADO, DCALLE FROM COMERCIOEXTERIOR WHERE FOLIO = ? AND SERIE = ?"), Clave());
  const bool hay = ce.Siguiente();
  sTipoOperacionCE = hay ? ce.Texto(QStringLiteral("TIPOOPERACION")) : QString();
  sMotivoTrasladoCE = hay ? ce.Texto(QStringLiteral("MOTIVOTRASLADO")) : QString();
  const QString subreporte = SubreporteComercioExterior(hay ? ce.Texto(QStringLiteral("VERSION")) : QString());
  Registros f = con.Consulta(QStringLiteral("SELECT TIPODECOMPROBANTE FROM %1 WHERE FOLIO = ? AND SERIE = ?").arg(tablaEncabezado_), Clave());
  sTipoComprobanteCE = f.Siguiente() ? f.Texto(QStringLiteral("TIPODECOMPROBANTE")) : QString();
  if (hay && sTipoOperacionCE != QLatin1String("A"))
    Alimenta(QStringLiteral("SubCE"), subreporte, QStringLiteral("SELECT * FROM COMERCIOEXTERIOR WHERE FOLIO = ? AND SERIE = ?"), Clave());
  else ControlDe(QStringLiteral("SubCE")).visible = false;
  // Owner and addressee only from this document's own foreign-trade row.
  if (hay && sMotivoTrasladoCE == QLatin1String("05"))
    Alimenta(QStringLiteral("SubPropietario"), QStringLiteral("ArPropietario"),
             QStringLiteral("SELECT PNUMREGIDTRIB, PRESIDENCIAFISCAL FROM COMERCIOEXTERIOR WHERE FOLIO = ? AND SERIE = ?"), Clave());
  // The addressee as the element carries it: whenever its street was captured.
  if (hay && !ce.Texto(QStringLiteral("DCALLE")).trimmed().isEmpty())
    Alimenta(QStringLiteral("SubDestinatario"), QStringLiteral("ArDestinatarios"),
             ConsultaDestinatarioCE(),
             Clave());
}

void ArFacturaComplemento::PieGrupoComercioExterior() {
  Conexion& con = *sesion_.oConexion;
  Registros ce = con.Consulta(QStringLiteral("SELECT TIPOOPERACION FROM COMERCIOEXTERIOR WHERE FOLIO = ? AND SERIE = ?"), Clave());
  const bool hay = ce.Siguiente();
  sTipoOperacionCE = hay ? ce.Texto(QStringLiteral("TIPOOPERACION")) : QString();
  if (!hay || sTipoOperacionCE == QLatin1String("A")) {
    ControlDe(QStringLiteral("SubMerca")).visible = false;
    return;
  }
  Alimenta(QStringLiteral("SubMerca"), QStringLiteral("ArMercancias"), QStringLiteral("SELECT * FROM COMERCIOEXTERIORMERCANCIA WHERE FOLIO = ? AND SERIE = ?"), Clave());
  const QString descripciones = QStringLiteral("SELECT * FROM DESCRIPCIONESESPECIFICAS WHERE FOLIO = ? AND SERIE = ?");
  if (!con.Consulta(descripciones, Clave()).Vacio())
    Alimenta(QStringLiteral("SubDescEspe"), QStringLiteral("ArDescEspecificas"), descripciones + QStringLiteral(" ORDER BY PARTIDA"), Clave());
}

// ---- the layouts designed as variants of the ones above ---------------------------

ArFacturaSPC33::ArFacturaSPC33(Sesion& sesion) : ArFacturaSPC40(sesion, QStringLiteral("ArFacturaSPC33"), VarianteBanda::Cfdi33) {
  // 3.3: keys as stored, no 4.0 receiver data.
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) { EncabezadoComun(); };
  pieLayout_ = [this] {
    PieComun({QStringLiteral("EUROS"), QStringLiteral("E")}, {"Field18", "Field21", "Field17", "Field29", "Field30", "Field31", "Field32", "Field28"});
  };
}

ArFactura33INE::ArFactura33INE(Sesion& sesion) : ArFactura40INE(sesion, QStringLiteral("ArFactura33INE"), VarianteBanda::Cfdi33) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) {
    EncabezadoComun();
    BloqueINE();
  };
}

ArFactura33VU::ArFactura33VU(Sesion& sesion) : ArFactura40VU(sesion, QStringLiteral("ArFactura33VU")) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) { EncabezadoComun(); };
}

ArFacturaCe40::ArFacturaCe40(Sesion& sesion) : ArFacturaCe33(sesion, QStringLiteral("ArFacturaCe40"), VarianteBanda::Claves40) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) {
    EncabezadoComun();
    EncabezadoComercioExterior();
    // The foreign-trade query carries no receiver regime: it is read from the document.
    Registros f = sesion_.oConexion->Consulta(QStringLiteral("SELECT REGIMENFISCALRECEPTOR FROM FACTURAS WHERE FOLIO = ? AND SERIE = ?"), Clave());
    ControlDe(QStringLiteral("txtRegimenFiscalReceptor")).texto = f.Siguiente() ? f.Texto(QStringLiteral("REGIMENFISCALRECEPTOR")) : QString();
    FacAtrAdquirente();
    InformacionGlobal(ControlDe(QStringLiteral("frameGlobal")).arriba + ControlDe(QStringLiteral("frameGlobal")).alto + 30);
    TextosCatalogoEncabezado();
  };
  pieLayout_ = [this] {
    PieComun({QStringLiteral("EUROS"), QStringLiteral("E")}, {"Field18", "Field21", "Field17", "Field29", "Field30", "Field31", "Field32", "Field28"});
    TextosCatalogoPago();
  };
}

ArFacturaIEDU33::ArFacturaIEDU33(Sesion& sesion)
    : ArFacturaComplemento(sesion, QStringLiteral("ArFacturaIEDU33"), VarianteBanda::Cfdi33, QStringLiteral("IEDU")) {
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) { EncabezadoComun(); };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) {
    Relacionados();
    Alimenta(QStringLiteral("SubIEDU"), QStringLiteral("ArIEDU"), QStringLiteral("SELECT * FROM REGIEDU WHERE FOLIO = ? AND SERIE = ?"), Clave());
  };
  // The totals block with the tax summary: transferred, exempt and withheld rows
  // without gaps, the local taxes and the total under them, the seal block under
  // the lower of total and observations.
  pieLayout_ = [this] {
    const std::vector<ImpuestoLocal> locales = LeeImpuestosLocales(*sesion_.oConexion, sSerie, lFolio);
    AgregaFilasLocales(*this, locales);
    OpcionesPieTotales o;
    o.locales = [this, &locales] { ColocaImpuestosLocales(*this, locales); };
    o.filasLocales = FilasImpuestosLocales(*this);
    PieTotales(*this, *sesion_.oConexion, sSerie, lFolio, o);
  };
}
