#include "reports/ArFactura.h"

#include "reports/LetraImpresa.h"
#include "reports/VarianteDiseno.h"

#include <QFile>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "cfdi/cartaporte/CartaPorte31.h"
#include "company/Empresa.h"
#include "platform/archivos/RutaEnCarpeta.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/numeros/Decimal.h"
#include "platform/numeros/Formato.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/FormatoReporte.h"
#include "platform/reports/forms/VisorReporte.h"
#include "platform/sesion/Sesion.h"
#include "reports/ArCartaPorte.h"
#include "reports/CatalogosPDF.h"
#include "reports/ConsultaReporteCE.h"
#include "reports/ConsultasReporte.h"
#include "reports/EmisorTimbrado.h"
#include "reports/EncabezadoContinuacion.h"
#include "reports/ImportesTraslado.h"
#include "reports/PieTotales.h"
#include "reports/VarianteDiseno.h"
#include "reports/ValoresDelXml.h"

static void IniciaRecursosDisenos() { Q_INIT_RESOURCE(disenos); }

namespace {

QJsonObject LeeJson(const QString& recurso) {
  IniciaRecursosDisenos();
  QFile f(recurso);
  if (!f.open(QIODevice::ReadOnly)) throw ErrorReporte{QStringLiteral("No se encontró el diseño %1.").arg(recurso)};
  return QJsonDocument::fromJson(f.readAll()).object();
}

const QJsonObject& DisenoFactura() {
  static const QJsonObject d = LeeJson(QStringLiteral(":/disenos/ArFactura.json"));
  return d;
}
// The design of a transfer layout (disenos/ArTrasladoVariantes.json): the invoice
// design with its variant's changes.
QJsonObject DisenoVariante(const QString& nombre) {
  const QJsonObject d = DisenoDeVariante(nombre, [](const QString& base) {
    return base == QLatin1String("ArFactura") ? DisenoFactura() : QJsonObject();
  });
  if (d.isEmpty()) throw ErrorReporte{QStringLiteral("No se encontró el diseño %1.").arg(nombre)};
  return d;
}
const QJsonObject& DisenosSubreportes() {
  static const QJsonObject d = LeeJson(QStringLiteral(":/disenos/Subreportes.json"));
  return d;
}

const QString kMonedaPesos = QStringLiteral("$###,###,##0.00");
const QString kMonedaEuros = QStringLiteral("€###,###,##0.00");
const QStringList kRfcGenericos = {QStringLiteral("XAXX010101000"), QStringLiteral("XEXX010101000")};

// Controls the 3.3 layout names apart from the 4.0 design, and the 4.0 controls it lacks.
const std::pair<const char*, const char*> kNombres33[] = {
    {"txtClaveUnidad", "Field42"}, {"txtClaveProdServ", "Field43"}, {"Label99", "lblClaveUnidad"},
    {"Label100", "Label80"},       {"txtUsoCFDI", "Field53"},       {"txtResidenciaFiscal", "Field52"},
    {"txtTipoDeComprobante", "Field37"}, {"txtMoneda", "Field36"}, {"txtMetodoPago", "Field54"},
    {"txtFormaPago", "txtMetodoPago"}};
// The 3.3 tax line of the totals band, in the right-hand column above the total.
struct LugarLineaIva {
  const char* nombre;
  int izquierda, ancho;
};
constexpr LugarLineaIva kLineaIva33[] = {{"Label19", 6315, 450}, {"txtIva", 6765, 400}, {"Label5", 7200, 300}, {"Field17", 9945, 1380}};
constexpr int kAltoLineaIva33 = 195;
const char* const kSolo40[] = {"lblObjetoImp", "txtObjetoImp", "lblRegimenFiscalReceptor", "txtRegimenFiscalReceptor",
                               "lblFacAtrAdquierente", "txtFacAtrAdquierente", "frameGlobal"};

enum { kIva, kIeps, kIsr };  // the taxes of the summary column, as SumasImpuestos counts them

Decimal Numero(const QVariant& v) { return v.isNull() ? Decimal() : Decimal::DeVariant(v); }
QString Formatea(const QString& texto, const QString& mascara) {
  const auto d = Decimal::Analiza(texto.trimmed().remove(QLatin1Char(',')).remove(QLatin1Char('$')).remove(QStringLiteral("€")).trimmed());
  return d ? FormatoMascara(*d, mascara) : texto;
}
int Abajo(const Control& c) { return c.arriba + c.alto; }

// Seals and stamp strings are long runs without blanks: they are cut into lines
// of the field's width here, so that no part runs off the page. Each line takes
// the most characters that fit (at least one). A text only widens as characters
// are added, so each line's end is searched from where the characters' own
// widths put it, measuring the line only a few times.
QString CortaPorAncho(const QString& texto, const Letra& letra, int ancho) {
  const QFontMetricsF m(letra.Fuente());
  // A seal uses a few dozen characters: each one's width is asked of the font once.
  QHash<char16_t, qreal> anchos;
  auto anchoDe = [&](QChar c) {
    auto it = anchos.constFind(c.unicode());
    if (it == anchos.constEnd()) it = anchos.insert(c.unicode(), m.horizontalAdvance(c));
    return *it;
  };
  QString r;
  for (int desde = 0; desde < texto.size();) {
    const int resto = static_cast<int>(texto.size()) - desde;
    auto cabe = [&](int n) { return n <= 1 || m.horizontalAdvance(texto.mid(desde, n)) <= ancho; };
    int n = 0;
    for (double suma = 0; n < resto && (suma += anchoDe(texto[desde + n])) <= ancho;) ++n;
    n = std::max(1, n);
    // The largest count in [1, resto] that fits: `bajo` fits, `alto` does not (or is past the end).
    // Kerning mostly narrows a line, so one character more than the estimate is
    // tried first: when it fits, so does the estimate, unmeasured.
    int bajo, alto, paso = 1;
    if (n < resto && cabe(n + 1)) {
      bajo = n + 1;
      while (bajo < resto && cabe(std::min(resto, bajo + paso))) {
        bajo = std::min(resto, bajo + paso);
        paso *= 2;
      }
      alto = bajo < resto ? std::min(resto, bajo + paso) : resto + 1;
    } else if (cabe(n)) {
      bajo = n;
      alto = n + 1;
    } else {
      alto = n;
      while (!cabe(std::max(1, alto - paso))) {
        alto = std::max(1, alto - paso);
        paso *= 2;
      }
      bajo = std::max(1, alto - paso);
    }
    while (alto - bajo > 1) {
      const int medio = bajo + (alto - bajo) / 2;
      (cabe(medio) ? bajo : alto) = medio;
    }
    r += texto.mid(desde, bajo);
    desde += bajo;
    if (desde < texto.size()) r += QLatin1Char('\n');
  }
  return r;
}

}  // namespace

void MuestraFacAtrAdquirente(Reporte& r, const QString& valor) {
  Control& campo = r.ControlDe(QStringLiteral("txtFacAtrAdquierente"));
  campo.visible = r.ControlDe(QStringLiteral("lblFacAtrAdquierente")).visible = !valor.trimmed().isEmpty();
  campo.texto = valor.trimmed();
}

QImage ImagenDeCarpeta(const Sesion& sesion, const QString& nombre) {
  const QString ruta = RutaEnCarpeta(CarpetaImagenes(sesion), nombre);
  return ruta.isEmpty() ? QImage() : ImagenDeArchivo(ruta);
}

ArFactura::ArFactura(Sesion& sesion, Version version, const QString& variante, FormaFactura forma)
    : sesion_(sesion), version_(version), forma_(std::move(forma)) {
  const QJsonObject diseno = variante.isEmpty() ? DisenoFactura() : DisenoVariante(variante);
  CargaDescripcion(diseno);
  // The handlers lay out the same pages on either pass: what they keep across
  // passes are the document's reads.
  unaPasadaSiCabe = true;
  if (version_ == Version::V33) {
    for (const auto& [de, a] : kNombres33) ControlDe(QLatin1String(de)).nombre = QLatin1String(a);
    for (const char* n : kSolo40) {
      Control& c = ControlDe(QLatin1String(n));
      c.visible = false;
      c.campo.clear();  // the 3.3 query has no such column
    }
    SeccionDe(QStringLiteral("ReportHeader")).alto = 4500;
    SeccionDe(QStringLiteral("Detail")).alto = 1065;
    SeccionDe(QStringLiteral("GroupFooter1")).alto = 465;
    SeccionDe(QStringLiteral("GroupFooter3")).alto = 120;
    SeccionDe(QStringLiteral("GroupFooter8")).visible = false;
    ControlDe(QStringLiteral("Field33")).arriba = 1170;
    // The tax line (IVA, its rate, "%:", the tax total) and the withholding
    // fields lie hidden in the totals band; the last page shows the tax line.
    Seccion& pie = SeccionDe(QStringLiteral("ReportFooter"));
    auto& totales = SeccionDe(QStringLiteral("GroupFooter2")).controles;
    for (auto& c : pie.controles) {
      c->visible = false;
      totales.push_back(std::move(c));
    }
    pie.controles.clear();
    for (const auto& [nombre, izquierda, ancho] : kLineaIva33) {
      Control& c = ControlDe(QLatin1String(nombre));
      c.izquierda = izquierda;
      c.ancho = ancho;
      c.alto = kAltoLineaIva33;
    }
    ControlDe(QStringLiteral("txtIva")).alineacion = ControlDe(QStringLiteral("Field17")).alineacion = Alineacion::Derecha;
  }
  if (!forma_.diseno.isEmpty()) AplicaDisenoCliente(forma_.diseno);
  if (forma_.totalesAlPie) {
    // The closing band's controls go to the report footer, which prints at the
    // foot of its page; the band itself takes no room.
    Seccion& banda = SeccionDe(QStringLiteral("GroupFooter2"));
    Seccion& pie = SeccionDe(QStringLiteral("ReportFooter"));
    for (auto& c : banda.controles) pie.controles.push_back(std::move(c));
    banda.controles.clear();
    pie.alto = banda.alto;
    pie.visible = pie.alFondo = true;
    banda.visible = false;
    banda.alto = 0;
    seccionTotales_ = pie.nombre;
  }
  if (!variante.isEmpty()) {
    // A variant's band heights are its own: those of the 3.3 form above are undone.
    for (const QJsonValue& v : diseno.value(QStringLiteral("secciones")).toArray()) {
      const QJsonObject sec = v.toObject();
      if (sec.contains(QStringLiteral("alto")))
        SeccionDe(sec.value(QStringLiteral("nombre")).toString()).alto = sec.value(QStringLiteral("alto")).toInt();
    }
  }
  resumenImpuestos_ = TieneControl(QStringLiteral("lblImpuestosTrasladados"));
  arribaSubsLinea_ = ControlDe(QStringLiteral("SubAduanales")).arriba;
  alIniciar = [this](Reporte&) { AlIniciar(); };
  alTerminar = [this](Reporte&) { AlTerminar(); };
  SeccionDe(QStringLiteral("ReportHeader")).alFormatear = [this](Reporte&) { EncabezadoReporte(); };
  SeccionDe(QStringLiteral("PageHeader")).alFormatear = [this](Reporte&) { EncabezadoPagina(); };
  AgregaEncabezadoContinuacion(*this, QStringLiteral("lblFactura"), [this] { return TextoSerieFolio(sSerie, lFolio); });
  SeccionDe(QStringLiteral("Detail")).alFormatear = [this](Reporte&) { Detalle(); };
  SeccionDe(QStringLiteral("GroupFooter1")).alFormatear = [this](Reporte&) { Complementos(); };
  if (forma_.totalesEnPieReporte) {
    SeccionDe(QStringLiteral("ReportFooter")).alFormatear = [this](Reporte&) { PieReporteTotales(); };
    SeccionDe(QStringLiteral("PageFooter")).alFormatear = [this](Reporte&) { PiePagina(); };
  } else {
    SeccionDe(seccionTotales_).alFormatear = [this](Reporte&) { Totales(); };
    if (forma_.leyendaPrimeraPagina)
      SeccionDe(QStringLiteral("PageFooter")).alFormatear = [this](Reporte&) { LeyendaPrimeraPagina(); };
    SeccionDe(QStringLiteral("GroupFooter3")).alFormatear = [this](Reporte&) { Addenda(); };
  }
}

void ArFactura::AplicaDisenoCliente(const QString& nombre, int profundidad) {
  // A customer's design may start from another one's changes ("base").
  const QJsonObject d = EntradaVariante(nombre);
  if (d.isEmpty() || profundidad > 8) throw ErrorReporte{QStringLiteral("No se encontró el diseño %1.").arg(nombre)};
  const QString base = d.value(QStringLiteral("base")).toString();
  if (!base.isEmpty()) AplicaDisenoCliente(base, profundidad + 1);
  for (const QJsonValue& s : d.value(QStringLiteral("quitaSecciones")).toArray()) QuitaSeccion(s.toString());
  CambiaDiseno(d.value(QStringLiteral("secciones")).toObject());
}

void ArFactura::LeyendaPrimeraPagina() {
  // The CFDI legend closes the first page only; the page number prints on all.
  ControlDe(QStringLiteral("Label34")).visible = PaginaActual() == 1;
}

std::shared_ptr<Reporte> CreaSubreporteFactura(Sesion& sesion, const QString& nombreDado) {
  // A variant (a customer's copy) takes the handlers of its base.
  QString nombre = nombreDado;
  QJsonObject d = DisenosSubreportes().value(nombre).toObject();
  if (d.isEmpty()) d = DisenoDeVariante(nombreDado, [](const QString& b) { return DisenosSubreportes().value(b).toObject(); }, &nombre);
  auto s = std::make_shared<Reporte>();
  s->CargaDescripcion(d);
  Sesion* ps = &sesion;
  if (nombre == QLatin1String("ArDocRelacionados")) {
    Reporte* sub = s.get();
    sub->SeccionDe(QStringLiteral("Detail")).alFormatear = [ps, sub](Reporte&) {
      // Series and folio of a related document issued here; blank for one issued elsewhere.
      const DatosReporte d = sub->Lee(*ps->oConexion, QStringLiteral("SELECT SERIE, FOLIO FROM DATOSELECTRONICA WHERE UUID = ?"),
                                      {sub->Texto(QStringLiteral("UUID"))});
      sub->ControlDe(QStringLiteral("fldSerie")).texto = d.Texto(0, QStringLiteral("SERIE"));
      sub->ControlDe(QStringLiteral("fldFolio")).texto = d.Texto(0, QStringLiteral("FOLIO"));
    };
  }
  if (nombre == QLatin1String("ArImpuestosPartida")) {
    Reporte* sub = s.get();
    sub->SeccionDe(QStringLiteral("Detail")).alFormatear = [sub](Reporte&) {
      // An exempt tax carries no rate and no amount in its XML: its row prints neither.
      if (sub->FinDeDatos() || sub->Datos().Indice(QStringLiteral("TIPOFACTOR")) < 0) return;
      const QString factor = sub->Texto(QStringLiteral("TIPOFACTOR")).trimmed();
      if (factor == QLatin1String("Tasa") || factor == QLatin1String("Cuota")) return;
      for (const char* c : {"txtTasaOCuota", "txtImporteImpuesto"}) sub->ControlDe(QLatin1String(c)).texto.clear();
    };
  }
  if (nombre == QLatin1String("ArAddenda")) {
    Reporte* sub = s.get();
    sub->SeccionDe(QStringLiteral("Detail")).alFormatear = [sub](Reporte&) {
      // A line of plain XML text runs across the whole row.
      const bool soloTexto = !sub->Valor(QStringLiteral("NOMCAMPO")).isNull() && sub->Texto(QStringLiteral("NOMCAMPO")).isEmpty();
      Control& nombre = sub->ControlDe(QStringLiteral("Field2"));
      Control& valor = sub->ControlDe(QStringLiteral("txtAddenda"));
      nombre.visible = !soloTexto;
      valor.izquierda = soloTexto ? 0 : 2409;
      valor.ancho = soloTexto ? 11480 : 9071;
      // The Pemex text is stored as XML text; the printout shows it as typed.
      if (sub->Texto(QStringLiteral("NOMBREADDENDA")) == QLatin1String("PEMEX"))
        valor.texto = QString(valor.texto)
                          .replace(QLatin1String("&lt;"), QLatin1String("<"))
                          .replace(QLatin1String("&gt;"), QLatin1String(">"))
                          .replace(QLatin1String("&quot;"), QLatin1String("\""))
                          .replace(QLatin1String("&apos;"), QLatin1String("'"))
                          .replace(QLatin1String("&amp;"), QLatin1String("&"));
    };
  }
  return s;
}

std::shared_ptr<Reporte> ArFactura::Subreporte(const QString& nombre) {
  auto& s = subreportes_[nombre];
  if (!s) s = CreaSubreporteFactura(sesion_, nombre);
  return s;
}

void ArFactura::Alimenta(const QString& control, const QString& subreporte, const QString& sql, const QVariantList& parametros) {
  auto s = Subreporte(subreporte);
  s->FijaConsulta(*sesion_.oConexion, sql, parametros);
  ControlDe(control).subreporte = s;
}

void ArFactura::Alimenta(const QString& control, const QString& subreporte, DatosReporte filas) {
  auto s = Subreporte(subreporte);
  s->FijaFilas(std::move(filas));
  ControlDe(control).subreporte = s;
}

DatosReporte ArFactura::FilasDeLinea(const QString& sql, qint64 control) {
  auto tabla = filasPorLinea_.find(sql);
  if (tabla == filasPorLinea_.end()) {
    DatosReporte todas = Lee(*sesion_.oConexion, sql, {lFolio, sSerie});
    FilasPorLinea porLinea{todas.columnas, {}};
    const int columna = todas.Indice(QStringLiteral("CONTROL"));
    for (QVariantList& f : todas.filas)
      if (!f.value(columna).isNull()) porLinea.filas[f.value(columna).toLongLong()].push_back(std::move(f));
    tabla = filasPorLinea_.insert(sql, std::move(porLinea));
  }
  return DatosReporte(tabla->columnas, tabla->filas.value(control));
}

QStringList ArFactura::TextosCatalogoLinea(const std::vector<ClaveCatalogo>& claves) {
  auto llave = [](const ClaveCatalogo& c) { return c.tabla + QChar(0x1f) + c.valor; };
  if (lecturaCatalogos && !textosLeidos_) {
    std::optional<Registros> leidos = TomaAnticipada(*sesion_.oConexion, lecturaCatalogos->sql, lecturaCatalogos->parametros);
    textosLeidos_ = leidos ? TextosCatalogoLeidos(*leidos) : QHash<QString, QString>();
  }
  // A text read ahead serves only the very catalog and key it was read for.
  auto leidoDe = [&](const ClaveCatalogo& c) -> const QString* {
    if (!textosLeidos_) return nullptr;
    const auto it = textosLeidos_->constFind(LlaveTextoLeido(c.tabla, c.valor.trimmed()));
    return it == textosLeidos_->constEnd() ? nullptr : &*it;
  };
  std::vector<ClaveCatalogo> faltan;
  for (const ClaveCatalogo& c : claves) {
    if (textosCatalogo_.contains(llave(c))) continue;
    if (const QString* leido = leidoDe(c)) textosCatalogo_.insert(llave(c), *leido);
    else faltan.push_back(c);
  }
  const QStringList leidos = TextosClaveDescripcionPDF40(*sesion_.oConexion, faltan, this);
  for (size_t i = 0; i < faltan.size(); ++i) textosCatalogo_.insert(llave(faltan[i]), leidos[qsizetype(i)]);
  QStringList textos;
  for (const ClaveCatalogo& c : claves) textos << textosCatalogo_.value(llave(c));
  return textos;
}

void ArFactura::TextosCatalogoDeCampos(std::span<const CampoCatalogo> campos) {
  std::vector<Control*> controles;
  std::vector<ClaveCatalogo> claves;
  for (const CampoCatalogo& c : campos) {
    Control& control = ControlDe(QLatin1String(c.campo));
    if (control.texto.isEmpty()) continue;
    controles.push_back(&control);
    claves.push_back({QLatin1String(c.tabla), control.texto});
  }
  const QStringList textos = TextosCatalogoLinea(claves);
  for (size_t i = 0; i < controles.size(); ++i) controles[i]->texto = textos[qsizetype(i)];
}

void ArFactura::LeeTextosCatalogoDocumento() {
  const DatosReporte& d = Datos();
  std::vector<ClaveCatalogo> claves;
  // The text a bound control will show on row `fila`, as the engine binds it;
  // an unbound one keeps its text.
  auto agrega = [&](const char* tabla, const QString& valor) {
    if (!valor.isEmpty()) claves.push_back({QLatin1String(tabla), valor});
  };
  auto ligado = [&](const char* nombre, size_t fila) -> QString {
    if (!TieneControl(QLatin1String(nombre))) return {};
    const Control& c = ControlDe(QLatin1String(nombre));
    if (c.campo.isEmpty() || c.tipo != TipoControl::Campo) return c.texto;
    const int i = d.Indice(c.campo);
    if (i < 0 || fila >= d.filas.size()) return {};
    const QVariant v = d.filas[fila].value(i);
    if (c.ceroSinValor && !v.isNull() && Decimal::DeVariant(v).EsCero()) return {};
    return AplicaFormato(v, c.formato);
  };
  for (const CampoCatalogo& c : kCatalogosEncabezado) agrega(c.tabla, ControlDe(QLatin1String(c.campo)).texto);
  const int objeto = d.Indice(QStringLiteral("OBJETOIMP"));
  for (size_t f = 0; f < d.filas.size(); ++f) {
    agrega("CAT_CLAVEUNIDAD", ligado("txtClaveUnidad", f));
    agrega("CAT_CLAVEPRODSERV", ligado("txtClaveProdServ", f));
    if (objeto >= 0) agrega("CAT_OBJETOIMP", d.filas[f].value(objeto).toString());
  }
  if (!d.filas.empty())
    for (const CampoCatalogo& c : kCatalogosTotales) agrega(c.tabla, ligado(c.campo, d.filas.size() - 1));
  // Each key once.
  std::vector<ClaveCatalogo> unicas;
  QSet<QString> vistas;
  for (const ClaveCatalogo& c : claves)
    if (!vistas.contains(c.tabla + QChar(0x1f) + c.valor)) {
      vistas.insert(c.tabla + QChar(0x1f) + c.valor);
      unicas.push_back(c);
    }
  TextosCatalogoLinea(unicas);
}

void ArFactura::AlIniciar() {
  // The document's tax sums and line rows are read once per run: the second pass takes them again.
  if (PrimeraPasada()) {
    impuestosLocales_.reset();
    sumasImpuestos_.reset();
    filasPorLinea_.clear();
    textosCatalogo_.clear();
    textosLeidos_.reset();
  }
  ConfiguraVisorReporte(*this);
  RegistrosImpresos = RegistroActual = RegistrosIterados = 0;
}

void ArFactura::AlTerminar() {
  if (IsPreview) LimpiaVistaPrevia();
  if (!MustStateOpen) {
    const ResultadoExportacion r = Esporto(*this, RUTA, sSerie, lFolio);
    CierraVisor(*this);
    // The caller tells the user that the PDF is missing.
    if (!r.ok) throw ErrorReporte{QStringLiteral("No se pudo escribir el PDF %1: %2").arg(RutaPdfDocumento(RUTA, sSerie, lFolio), r.texto)};
  }
}

void ArFactura::LimpiaVistaPrevia() { LimpiaVistaPreviaFactura(sesion_, sSerie, lFolio, Complemento, borraCartaPorte); }

void LimpiaVistaPreviaFactura(Sesion& sesion, const QString& sSerie, qint32 lFolio, const QString& Complemento,
                              const std::function<void(const QString&, qint32)>& borraCartaPorte) {
  Conexion& con = *sesion.oConexion;
  // The complement rows go in the same transaction as the document's own.
  auto complementos = [&] {
    if (LlevaCartaPorte(Complemento) && borraCartaPorte) borraCartaPorte(sSerie, lFolio);
    if (Complemento == QLatin1String("CExterior"))
      for (const char* t : {"TEMP_COMERCIOEXTERIOR", "TEMP_CE_MERCANCIA", "TEMP_CE_DESCESPECIFICAS"})
        if (con.ExisteTabla(QLatin1String(t)))
          con.Ejecuta(QStringLiteral("UPDATE %1 SET SERIE = '', FOLIO = 0 WHERE SERIE = ? AND FOLIO = ?").arg(QLatin1String(t)),
                      {ConsultasReporte::Serie(sSerie), lFolio});
  };
  // A stamped document is an issued one: its rows stay whatever the caller asked.
  if (!ConsultasReporte::BorraVistaPrevia(con, sSerie, lFolio, ConsultasReporte::TablasLimpiezaVistaPrevia(), complementos, true)) {
    if (sesion.mensajes)
      sesion.mensajes->Muestra(QStringLiteral("El documento %1 %2 está timbrado; la vista previa no lo borra.").arg(sSerie).arg(lFolio),
                               QStringLiteral("TRAMELOX"), Icono::Exclamacion);
  }
}

void ArFactura::EncabezadoReporte() {
  Conexion& con = *sesion_.oConexion;
  const bool v40 = version_ == Version::V40;
  // Place of issue: the postal code, then the city and state of a branch there
  // (as the document's stamp left the branches, SucursalesDelDocumento).
  // A 4.0 layout reads the global invoice's period in the same statement: one
  // row, with HAY_SUCURSAL and HAY_GLOBAL set when each was found (or that row
  // as the launcher read it, for the same postal code).
  Control& expedido = ControlDe(QStringLiteral("txtExpedidoEn"));
  const bool leido = v40 && lugarLeido && lugarLeido->cp == expedido.texto.trimmed();
  const OrigenEmisor sucursales = leido ? OrigenEmisor{} : SucursalesDelDocumento(con, sSerie, lFolio);
  const DatosReporte suc =
      leido ? lugarLeido->fila
      : v40 ? Lee(con,
                QStringLiteral("SELECT S.CIUDAD, S.ESTADO, S.DESCRIPCION, S.HAY AS HAY_SUCURSAL, G.PERIODICIDAD, G.MESES, G.AÑO, "
                               "G.HAY AS HAY_GLOBAL FROM (SELECT 1 AS UNO) U "
                               "LEFT JOIN (SELECT CIUDAD, ESTADO, DESCRIPCION, 1 AS HAY FROM %1 B WHERE CP = ? LIMIT 1) S ON 1 = 1 "
                               "LEFT JOIN (SELECT PERIODICIDAD, MESES, AÑO, 1 AS HAY FROM INFORMACIONGLOBAL WHERE SERIE = ? AND "
                               "FOLIO = ? LIMIT 1) G ON 1 = 1")
                    .arg(sucursales.sql),
                sucursales.parametros + QVariantList{expedido.texto.trimmed(), sSerie, lFolio})
          : Lee(con, QStringLiteral("SELECT CIUDAD, ESTADO, DESCRIPCION FROM %1 B WHERE CP = ?").arg(sucursales.sql),
                sucursales.parametros + QVariantList{expedido.texto.trimmed()});
  const auto hay = [&](const char* columna) { return !suc.filas.empty() && !suc.Texto(0, QLatin1String(columna)).isEmpty(); };
  if (v40 ? hay("HAY_SUCURSAL") : !suc.filas.empty()) {
    expedido.texto = TextoLugarExpedicion(expedido.texto, suc.Texto(0, QStringLiteral("CIUDAD")), suc.Texto(0, QStringLiteral("ESTADO")),
                                          !forma_.lugarSinCodigo);
    // The 3.3 transfer names the branch of that place.
    if (TieneControl(QStringLiteral("txtSucursal")))
      ControlDe(QStringLiteral("txtSucursal")).texto += QStringLiteral(" - ") + suc.Texto(0, QStringLiteral("DESCRIPCION"));
  }
  const QString tipo = FinDeDatos() ? QString() : Texto(QStringLiteral("TipodeComprobante"));
  if (v40) {
    Control& titulo = ControlDe(QStringLiteral("lblFactura"));
    if (tablaEncabezado == QLatin1String("TRASLADOS")) {
      // The transfer's title is set for both versions below.
    } else if (tipo == QLatin1String("I")) {
      TipoDeComprobante = tipo;
      const bool global = kRfcGenericos.contains(ControlDe(QStringLiteral("txtRFC")).texto) &&
                          ControlDe(QStringLiteral("txtNombre")).texto == QLatin1String("PUBLICO EN GENERAL");
      titulo.texto = global ? QStringLiteral("FACTURA GLOBAL") : QStringLiteral("FACTURA");
    } else if (tipo == QLatin1String("E")) {
      TipoDeComprobante = tipo;
      titulo.texto = QStringLiteral("NOTA DE CRÉDITO");
    }
    const DatosReporte& g = suc;
    if (hay("HAY_GLOBAL")) {
      ControlDe(QStringLiteral("frameGlobal")).visible = true;
      ControlDe(QStringLiteral("txtAnio")).texto = g.Texto(0, QStringLiteral("AÑO"));
      const QString periodo = g.Texto(0, QStringLiteral("PERIODICIDAD")), meses = g.Texto(0, QStringLiteral("MESES"));
      if (!periodo.isEmpty())
        ControlDe(QStringLiteral("txtPeriodicidad")).texto = TraeClaveDescripcionPDF40(con, QStringLiteral("CAT_PERIODICIDAD"), QStringLiteral("Clave"), periodo, this);
      if (!meses.isEmpty())
        ControlDe(QStringLiteral("txtMeses")).texto = TraeClaveDescripcionPDF40(con, QStringLiteral("CAT_MESES"), QStringLiteral("Clave"), meses, this);
    }
    LeeTextosCatalogoDocumento();
    TextosCatalogoDeCampos(kCatalogosEncabezado);
    const OrigenEmisor empresa = facAtrAdquirente ? OrigenEmisor{} : EmpresaDelDocumento(con, sSerie, lFolio);
    MuestraFacAtrAdquirente(*this, facAtrAdquirente ? *facAtrAdquirente
                                                    : Lee(con, QStringLiteral("SELECT FacAtrAdquirente FROM %1 E").arg(empresa.sql),
                                                          empresa.parametros)
                                                          .Texto(0, QStringLiteral("FacAtrAdquirente")));
  }
  if (tablaEncabezado == QLatin1String("TRASLADOS")) {
    // A transfer keeps its title but for a global receiver.
    const bool global = kRfcGenericos.contains(ControlDe(QStringLiteral("txtRFC")).texto) &&
                        ControlDe(QStringLiteral("txtNombre")).texto == QLatin1String("PUBLICO EN GENERAL");
    ControlDe(QStringLiteral("lblFactura")).texto = global ? QStringLiteral("FACTURA GLOBAL") : QStringLiteral("TRASLADO");
    if (!global) DomicilioEmisorComoReceptor(*this, con, sSerie, lFolio);
  }
  Control& marcoCE = ControlDe(QStringLiteral("frameCE"));
  if (Complemento == QLatin1String("CExterior")) {
    const DatosReporte ce =
        Lee(con, QStringLiteral("SELECT VERSION, TIPOOPERACION, MOTIVOTRASLADO, DCALLE FROM COMERCIOEXTERIOR WHERE FOLIO = ? AND SERIE = ?"),
            {lFolio, sSerie});
    sTipoOperacionCE = ce.Texto(0, QStringLiteral("TIPOOPERACION"));
    sMotivoTrasladoCE = ce.Texto(0, QStringLiteral("MOTIVOTRASLADO"));
    sTipoComprobanteCE = tipo;
    marcoCE.visible = true;
    const QVariantList clave = {lFolio, sSerie};
    if (sTipoOperacionCE != QLatin1String("A"))
      Alimenta(QStringLiteral("SubCE"), SubreporteComercioExterior(ce.Texto(0, QStringLiteral("VERSION"))),
               QStringLiteral("SELECT * FROM COMERCIOEXTERIOR WHERE FOLIO = ? AND SERIE = ?"), clave);
    else ControlDe(QStringLiteral("SubCE")).visible = false;
    if (sMotivoTrasladoCE == QLatin1String("05"))
      Alimenta(QStringLiteral("SubPropietario"), QStringLiteral("ArPropietario"),
               QStringLiteral("SELECT PNUMREGIDTRIB, PRESIDENCIAFISCAL FROM COMERCIOEXTERIOR WHERE FOLIO = ? AND SERIE = ?"), clave);
    else if (!v40) ControlDe(QStringLiteral("SubPropietario")).visible = false;
    // The addressee as the element carries it: whenever its street was captured.
    if (!ce.Texto(0, QStringLiteral("DCALLE")).trimmed().isEmpty())
      Alimenta(QStringLiteral("SubDestinatario"), QStringLiteral("ArDestinatarios"),
               ConsultaDestinatarioCE(),
               clave);
    else if (!v40) ControlDe(QStringLiteral("SubDestinatario")).visible = false;
  }
  // Both layouts: hidden frames take no room; the foreign-trade frame follows the
  // receiver box, or the global-invoice frame when that shows.
  Control& global = ControlDe(QStringLiteral("frameGlobal"));
  const Control& caja = ControlDe(QStringLiteral("Shape3"));
  for (Control* m : {&global, &marcoCE})
    if (!m->visible) m->alto = m->arriba = 0;
  if (marcoCE.visible) marcoCE.arriba = (global.visible ? Abajo(global) : Abajo(caja)) + 100;
  SeccionDe(QStringLiteral("ReportHeader")).alto = marcoCE.visible ? Abajo(marcoCE) : (global.visible ? Abajo(global) : Abajo(caja));
  QuitaResidenciaSinXml(*this, v40);
}

void ArFactura::EncabezadoPagina() {
  // Once every line is out, the pages that follow carry no column titles.
  if (registros > 0 && LineasFormateadas() >= registros) SeccionDe(QStringLiteral("PageHeader")).visible = false;
  RegistroActual = 0;
}

void ArFactura::PiePagina() {
  // The closing footer stays at the foot of its page but when the page now
  // ending laid out no line and every line is out.
  SeccionDe(QStringLiteral("ReportFooter")).alFondo = RegistrosIterados != registros || RegistroActual != 0;
}

void ArFactura::Detalle() {
  const bool v40 = version_ == Version::V40;
  // Each step stands alone: a failing one is passed over and the line still prints.
  auto paso = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const ErrorBD&) {
    } catch (const ErrorReporte&) {
    }
  };
  paso([&] { paginas = registros > 16 ? std::ceil(registros / 16.0) : 1; });
  // A line whose concept carries no discount prints none.
  paso([&] { QuitaDescuentoLineaSinXml(*this); });
  paso([&] {
    if (Texto(QStringLiteral("ADDENDA")).isEmpty()) {
      ControlDe(QStringLiteral("PageBreak1")).habilitado = false;
      Control& f = ControlDe(QStringLiteral("Field19"));
      f.visible = false;
      f.alto = 0;
    } else {
      ControlDe(QStringLiteral("PageBreak1")).habilitado = true;
    }
  });
  paso([&] {
    const QVariant cantidad = Valor(QStringLiteral("CANTIDAD")), precio = Valor(QStringLiteral("PRECIO")), importe = Valor(QStringLiteral("importe"));
    auto cero = [](const QVariant& v) { return !v.isNull() && Numero(v).EsCero(); };
    if (cero(precio) && cero(cantidad))
      for (const char* c : {"Field27", "txtPrecio", "Field25"}) ControlDe(QLatin1String(c)).texto.clear();
    if (cero(importe) && cero(cantidad))
      for (const char* c : {"Field27", "Field25"}) ControlDe(QLatin1String(c)).texto.clear();
  });
  paso([&] {
    // A caption left blank (NULL or empty) keeps the designed one: an amount never prints without its label.
    if (!Texto(QStringLiteral("DESCRIPDESCUENTO")).trimmed().isEmpty() && TieneControl(QStringLiteral("Label40")))
      ControlDe(QStringLiteral("Label40")).texto = Texto(QStringLiteral("DESCRIPDESCUENTO"));
    // The words are those of the document's total, as the layout was given
    // them; the stored ones only stand in for a currency without words (a
    // transfer's, those of its XML's total, never).
    Control& letra = ControlDe(QStringLiteral("lblLetra"));
    if (!EsTablaTraslados(tablaEncabezado) && LetraPorFijar(letra.texto))
      letra.texto = Texto(QStringLiteral("LETRA"));
  });
  const qint64 control = FinDeDatos() ? 0 : Valor(QStringLiteral("control")).toLongLong();
  // Each per-line sub-report shows this line's rows or nothing: an instance left
  // from the line before is always taken out first. The line tables are read
  // once per run, ordered as each line's rows print.
  for (const char* s : {"SubClavPredial", "SubImpuestos", "SubAduanales"})
    if (TieneControl(QLatin1String(s))) ControlDe(QLatin1String(s)).subreporte.reset();
  const QString detalle = ConsultasReporte::TablaDetalleDe(tablaEncabezado);
  paso([&] {
    Control& sub = ControlDe(QStringLiteral("SubClavPredial"));
    if (Texto(QStringLiteral("clavepredial")).isEmpty()) {
      sub.visible = false;
      return;
    }
    DatosReporte filas = FilasDeLinea(
        QStringLiteral("SELECT CLAVEPREDIAL, CONTROL FROM %1 WHERE FOLIO = ? AND SERIE = ? ORDER BY CONTROL, PARTIDA").arg(detalle),
        control);
    sub.visible = !filas.filas.empty();
    if (sub.visible) Alimenta(sub.nombre, QStringLiteral("ArCuentaPredial"), std::move(filas));
  });
  paso([&] {
    if (!v40) return;
    // The line's keys are looked up together; a line without the tax-object
    // column still shows its unit and product texts.
    const std::pair<const char*, const char*> campos[] = {{"txtClaveUnidad", "CAT_CLAVEUNIDAD"}, {"txtClaveProdServ", "CAT_CLAVEPRODSERV"}};
    std::vector<Control*> controles;
    std::vector<ClaveCatalogo> claves;
    for (const auto& [campo, tabla] : campos) {
      Control& c = ControlDe(QLatin1String(campo));
      if (c.texto.isEmpty()) continue;
      controles.push_back(&c);
      claves.push_back({QLatin1String(tabla), c.texto});
    }
    std::optional<ErrorReporte> falla;
    try {
      const QString objeto = Texto(QStringLiteral("OBJETOIMP"));
      if (!objeto.isEmpty()) {
        controles.push_back(&ControlDe(QStringLiteral("txtObjetoImp")));
        claves.push_back({QStringLiteral("CAT_OBJETOIMP"), objeto});
      }
    } catch (const ErrorReporte& e) {
      falla = e;
    }
    const QStringList textos = TextosCatalogoLinea(claves);
    for (size_t i = 0; i < controles.size(); ++i) controles[i]->texto = textos[qsizetype(i)];
    if (falla) throw *falla;
  });
  paso([&] {
    if (!TieneControl(QStringLiteral("SubImpuestos"))) return;  // the transfer layouts list no line taxes
    const bool traslado = tablaEncabezado == QLatin1String("TRASLADOS");
    DatosReporte impuestos;
    if (!traslado)
      impuestos = FilasDeLinea(kImpuestosLinea, control);
    const bool muestra = traslado ? false
                         : v40  ? Texto(QStringLiteral("OBJETOIMP")) == QLatin1String("02")
                                : sesion_.bDetalleImpuestosPDF == 1 && !impuestos.filas.empty();
    ControlDe(QStringLiteral("SubImpuestos")).visible = muestra;
    if (muestra) Alimenta(QStringLiteral("SubImpuestos"), forma_.impuestosPartida, std::move(impuestos));
  });
  paso([&] {
    // A transfer always lists the customs data of its lines.
    if ((sesion_.bDetalleImpuestosPDF != 1 && tablaEncabezado != QLatin1String("TRASLADOS")) || DAduanales != 1) {
      ControlDe(QStringLiteral("SubAduanales")).visible = false;
      return;
    }
    DatosReporte filas = FilasDeLinea(QStringLiteral("SELECT * FROM DATOSADUANALES WHERE FOLIO = ? AND SERIE = ?"), control);
    const bool muestra = !filas.filas.empty();
    ControlDe(QStringLiteral("SubAduanales")).visible = muestra;
    if (muestra) Alimenta(QStringLiteral("SubAduanales"), forma_.aduanales, std::move(filas));
  });
  paso([&] {
    if (v40) return;
    // 3.3: the withholding and IEPS rows of the totals band.
    ControlDe(QStringLiteral("Label68")).texto = Texto(QStringLiteral("DESCRIPRET1"));
    ControlDe(QStringLiteral("Label69")).texto = Texto(QStringLiteral("DESCRIPRET2"));
    ControlDe(QStringLiteral("Label70")).texto = Texto(QStringLiteral("PORIEPS"));
  });
  if (!resumenImpuestos_ && !forma_.totalesAlPie) paso([&] { LugarTotal(); });
  Complemento.clear();
  paso([&] { Complemento = Texto(QStringLiteral("Complemento")); });
  // The rows under the tax-object row close up over the sub-reports this line does not show.
  const bool conImpuestos = TieneControl(QStringLiteral("SubImpuestos"));
  int y = conImpuestos ? ControlDe(QStringLiteral("SubImpuestos")).arriba + 195 : arribaSubsLinea_;
  for (const char* n : {"SubAduanales", "SubClavPredial"}) {
    Control& c = ControlDe(QLatin1String(n));
    c.arriba = y;
    if (c.visible) y += c.alto + 45;
  }
  // A transfer line without customs data or cuenta predial ends under its key row.
  if (!conImpuestos && y == arribaSubsLinea_) y = Abajo(ControlDe(QStringLiteral("lblClaveUnidad"))) + 60;
  ControlDe(QStringLiteral("Line13")).arriba = y;
  SeccionDe(QStringLiteral("Detail")).alto = y;
  if (forma_.cuentaPorPagina) {
    ++RegistroActual;
    ++RegistrosIterados;
  } else {
    ++RegistrosImpresos;
  }
}

void ArFactura::LugarTotal() {
  // Without other retentions or IEPS the total stands lower, under the place of
  // the hidden retention rows; with IEPS lower still.
  const QString otras = Texto(QStringLiteral("DESCRIPRET2"));
  const bool sinOtras = otras.isEmpty() || otras == QLatin1String("Otras Retenciones");
  const QVariant ret2 = Valor(QStringLiteral("RETENCION2")), ieps = Valor(QStringLiteral("IEPS"));
  const bool ret2Cero = !ret2.isNull() && Numero(ret2).EsCero();
  Control& etiqueta = ControlDe(QStringLiteral("Label20"));
  Control& total = ControlDe(QStringLiteral("Field28"));
  // A transfer carries neither, whatever its row kept.
  const bool traslado = EsTablaTraslados(tablaEncabezado);
  if (traslado || (ret2Cero && sinOtras && (ieps.isNull() || Numero(ieps).EsCero()))) {
    etiqueta.arriba = total.arriba = 1270;
    for (const char* c : {"Label69", "Label70", "Field31", "Field32"}) ControlDe(QLatin1String(c)).visible = false;
  }
  if (!traslado && sinOtras && ret2Cero && !ieps.isNull() && Numero(ieps) > Decimal()) etiqueta.arriba = total.arriba = 1620;
}

void ArFactura::Complementos() {
  Conexion& con = *sesion_.oConexion;
  const QVariantList clave = {lFolio, sSerie};
  const QString filtro = QStringLiteral(" WHERE FOLIO = ? AND SERIE = ?");
  if (DRelacionados == 1)
    Alimenta(QStringLiteral("SubRelacionados"), forma_.relacionados, QStringLiteral("SELECT * FROM COMP_RELACIONADOS") + filtro, clave);
  else ControlDe(QStringLiteral("SubRelacionados")).visible = false;
  // The Carta Porte section of a "CPorte3.1" or "CPorte2.0" document, under its related documents.
  Control& cartaPorte = ControlDe(QStringLiteral("SubCartaPorte"));
  cartaPorte.visible = LlevaCartaPorte(Complemento);
  cartaPorte.subreporte.reset();
  if (cartaPorte.visible) {
    if (!cartaPorte_) cartaPorte_ = std::make_shared<ArCartaPorte>(sesion_);
    const QString tipo = tablaEncabezado == QLatin1String("TRASLADOS")   ? QStringLiteral("T")
                         : tablaEncabezado == QLatin1String("NOTASCRED") ? QStringLiteral("E")
                                                                          : QStringLiteral("I");
    cartaPorte_->FijaDocumento(sSerie, lFolio, TipoDeComprobante, Complemento, tipo);
    cartaPorte.subreporte = cartaPorte_;
  }
  if (Complemento == QLatin1String("IEDU") && TieneControl(QStringLiteral("SubIEDU")) && con.ExisteTabla(QStringLiteral("REGIEDU"))) {
    ControlDe(QStringLiteral("SubIEDU")).visible = true;
    Alimenta(QStringLiteral("SubIEDU"), QStringLiteral("ArIEDU"), QStringLiteral("SELECT * FROM REGIEDU") + filtro, clave);
  }
  if (Complemento != QLatin1String("CExterior")) return;
  const DatosReporte ce = Lee(con, QStringLiteral("SELECT TIPOOPERACION FROM COMERCIOEXTERIOR") + filtro, clave);
  if (!ce.filas.empty()) sTipoOperacionCE = ce.Texto(0, QStringLiteral("TIPOOPERACION"));
  if (sTipoOperacionCE == QLatin1String("A")) {
    ControlDe(QStringLiteral("SubMerca")).visible = false;
    return;
  }
  ControlDe(QStringLiteral("SubMerca")).visible = true;
  Alimenta(QStringLiteral("SubMerca"), QStringLiteral("ArMercancias"), QStringLiteral("SELECT * FROM COMERCIOEXTERIORMERCANCIA") + filtro, clave);
  const QString descripciones = QStringLiteral("SELECT * FROM DESCRIPCIONESESPECIFICAS") + filtro;
  if (!Lee(con, descripciones, clave).filas.empty()) {
    ControlDe(QStringLiteral("SubDescEspe")).visible = true;
    Alimenta(QStringLiteral("SubDescEspe"), QStringLiteral("ArDescEspecificas"), descripciones + QStringLiteral(" ORDER BY PARTIDA"), clave);
  }
}

bool ArFactura::EsEuro() {
  // The document's own header holds its currency (a note's is in NOTASCRED on both layouts).
  const QString tabla = tablaEncabezado == QLatin1String("NOTASCRED") || tablaEncabezado == QLatin1String("TRASLADOS")
                            ? tablaEncabezado
                            : QStringLiteral("FACTURAS");
  const QString moneda =
      (monedaLeida && monedaLeida->tabla == tabla
           ? monedaLeida->moneda
           : Lee(*sesion_.oConexion, QStringLiteral("SELECT MONEDA FROM %1 WHERE SERIE = ? AND FOLIO = ?").arg(tabla), {sSerie, lFolio})
                 .Texto(0, QStringLiteral("MONEDA")))
          .trimmed();
  static const QStringList euros = {QStringLiteral("Euro"), QStringLiteral("EUROS"), QStringLiteral("E"), QStringLiteral("EUR")};
  return euros.contains(moneda);
}

void ArFactura::Totales() {
  Conexion& con = *sesion_.oConexion;
  TotalesImpuestosNulosEnCero(*this);
  const bool v40 = version_ == Version::V40;
  const bool traslado = EsTablaTraslados(tablaEncabezado);
  if (traslado) ImportesDeTraslado(*this);
  if (forma_.resumenPieTotales) {
    // Seals and the stamp string cut to their width first, so that the block is sized to their lines.
    for (const char* n : {"Field9", "FieldSelloSat", "Field16"}) {
      Control& c = ControlDe(QLatin1String(n));
      c.texto = CortaPorAncho(c.texto, c.letra, c.ancho - 30);
    }
    OpcionesPieTotales o;
    o.tablaMoneda = tablaEncabezado;
    o.locales = [this] { ImpuestosLocales(); };
    AgregaFilasLocales(*this, ImpuestosLocalesLeidos());
    o.filasLocales = FilasImpuestosLocales(*this);
    o.seccion = QStringLiteral("GroupFooter2");
    PieTotales(*this, con, sSerie, lFolio, o);
    for (const char* c : {"Label28", "lblLetra", "Field9", "Label35", "Field16", "Label18", "Label40", "Label20", "Label30", "Field18", "Field21"})
      ControlDe(QLatin1String(c)).visible = true;
    TerminosDePago();
    return;
  }
  if (ControlDe(QStringLiteral("PageBreak1")).habilitado) SeccionDe(QStringLiteral("PageHeader")).visible = false;
  const bool euro = EsEuro();
  if (euro) TotalesEnEuros();
  if (resumenImpuestos_) {
    ImpuestosLocales();
    // A transfer's XML has no tax summary: its rows close up.
    if (traslado) OcultaImpuestosDeTraslado(*this);
    else ResumenImpuestos();
    AcomodaImpuestos();
    for (const char* c : {"txtIvaTras", "txtIepsTras", "txtIsrTras", "txtIvaRet", "txtIepsRet", "txtIsrRet", "txtIvaExento",
                          "txtIepsExento", "txtIsrExento"}) {
      Control& f = ControlDe(QLatin1String(c));
      f.texto = Formatea(f.texto, euro ? kMonedaEuros : kMonedaPesos);
    }
  } else if (forma_.totalesAlPie && TieneControl(QStringLiteral("txtDescTraslados"))) {
    ApilaImpuestosLocalesBajoRetenidos();
  }
  if (v40) TextosCatalogoDeCampos(kCatalogosTotales);
  // This band closes the document, so it carries what belongs to the last page:
  // the amount in words, the seals, the stamp string and the totals (and in 3.3
  // the tax line). The amounts are the document's own whoever the receiver is: a
  // generic RFC without breakdown still prints the subtotal and discount that
  // its IVA and total come from.
  for (const char* c : {"Label28", "lblLetra", "Field9", "Label35", "Field16", "Label18", "Label40", "Label20",
                        "Label30", "Field18", "Field21"})
    if (TieneControl(QLatin1String(c))) ControlDe(QLatin1String(c)).visible = true;
  if (!v40 && forma_.lineaIva33 && !traslado)
    for (const auto& l : kLineaIva33) ControlDe(QLatin1String(l.nombre)).visible = true;
  SinTasaSinRotulos(*this);
  if (traslado) OcultaImpuestosDeTraslado(*this);
  TerminosDePago();
  AcomodaBloqueInferior();
}

void ArFactura::TerminosDePago() {
  // A transfer carries no payment form or method (the SAT leaves them out of
  // it): its printout states none, whatever its row kept from the capture.
  const bool traslado = tablaEncabezado == QLatin1String("TRASLADOS");
  if (traslado)
    for (const char* c : {"txtFormaPago", "txtMetodoPago", "Field54"})
      if (TieneControl(QLatin1String(c))) ControlDe(QLatin1String(c)).texto.clear();
  // "Pago en una sola exhibición" only for a document paid that way (PUE).
  const QString metodo =
      FinDeDatos() || traslado ? QString() : Texto(QStringLiteral("MetodoPago")).section(QStringLiteral(" - "), 0, 0).trimmed();
  ControlDe(QStringLiteral("Label23")).visible = metodo == QLatin1String("PUE");
  // Nor a 4.0 document's printout a discount or a tax total its XML leaves out.
  if (version_ == Version::V40 && !traslado) QuitaTotalesSinXml(*this, *sesion_.oConexion, sSerie, lFolio);
  if (FinDeDatos() || Datos().Indice(QStringLiteral("MONEDA")) < 0) return;
  const QString moneda = Texto(QStringLiteral("MONEDA"));
  const bool sinMoneda = ClaveMonedaImpresa(moneda) == QLatin1String("XXX");
  // A 4.0 document in pesos or in no currency carries no exchange rate: its stored 1 is not
  // printed, nor its caption. (A 3.2 one always carries it; 3.3 printouts keep their own.)
  if (version_ == Version::V40 || sinMoneda) QuitaTipoCambioSinXml(*this, moneda, {"Field35"});
  // Nor has a document in no currency a currency to say its amount in words, so the caption goes with them.
  if (sinMoneda) {
    for (const char* c : {"Label28", "lblLetra"})
      if (TieneControl(QLatin1String(c))) ControlDe(QLatin1String(c)).visible = false;
  }
}

void ArFactura::TotalesEnEuros() {
  for (const char* c : {"Field18", "Field21", "Field17", "Field29", "Field30", "Field31", "Field32", "Field28",
                        "txtTotalImpuestosRetenidos", "txtTotalImpuestosTrasladados"}) {
    if (!TieneControl(QLatin1String(c))) continue;
    Control& f = ControlDe(QLatin1String(c));
    f.texto = AplicaFormato(f.valor, kMonedaEuros);
  }
}

void ArFactura::AcomodaCajaTotales() {
  // The totals box of the report footer: a column of ruled rows (Line16 to
  // Line20, the column's rule Line15) in a frame (Shape15).
  Control& caja = ControlDe(QStringLiteral("Shape15"));
  Control& columna = ControlDe(QStringLiteral("Line15"));
  Control& etiquetaTotal = ControlDe(QStringLiteral("Label20"));
  Control& total = ControlDe(QStringLiteral("Field28"));
  // Without local taxes their rows close up: the total takes the first of them
  // and the column ends under it.
  if (!ControlDe(QStringLiteral("txtTotalTraslados")).visible && !ControlDe(QStringLiteral("txtRetenciones")).visible) {
    const Control& inicio = ControlDe(QStringLiteral("Line19"));
    const Control& anterior = ControlDe(QStringLiteral("Line18"));
    Control& regla = ControlDe(QStringLiteral("Line20"));
    etiquetaTotal.arriba = total.arriba = inicio.arriba + (total.arriba - regla.arriba);
    regla.arriba = inicio.arriba + (inicio.arriba - anterior.arriba);
    columna.alto = regla.arriba - columna.arriba;
  }
  // A text of the box that wraps to more lines pushes what lies under it down
  // on paper: the frame and the column's rule grow with it.
  int crecimiento = 0;
  for (const auto& c : SeccionDe(QStringLiteral("ReportFooter")).controles)
    if (c->visible && c->crece && (c->tipo == TipoControl::Etiqueta || c->tipo == TipoControl::Campo) && c->arriba >= caja.arriba &&
        c->arriba < Abajo(caja))
      crecimiento = std::max(crecimiento, AltoTexto(c->texto, c->letra, c->ancho) - c->alto);
  caja.alto += crecimiento;
  columna.alto += crecimiento;
}

void ArFactura::ApilaImpuestosLocalesEnCaja() {
  // The designed box holds one row of each kind; more rows stack under the
  // first one and push the total, the box's rules and all under them down.
  const int inicio = ControlDe(QStringLiteral("txtDescTraslados")).arriba;
  const int paso = ControlDe(QStringLiteral("txtDescRetenciones")).arriba - inicio;
  const int reglaTotal = ControlDe(QStringLiteral("Line20")).arriba;
  ColocaImpuestosLocales(*this, ImpuestosLocalesLeidos());
  QSet<QString> locales;
  int renglones = 0;
  for (const QStringList& fila : FilasImpuestosLocales(*this)) {
    for (const QString& n : fila) locales.insert(n);
    if (!ControlDe(fila[3]).visible) continue;
    Control& tasa = ControlDe(fila[1]);
    tasa.texto = Formatea(tasa.texto, QStringLiteral("#,##0.00"));
    const int y = inicio + paso * renglones++;
    const int desde = ControlDe(fila[0]).arriba;
    for (const QString& n : fila) ControlDe(n).arriba += y - desde;
  }
  const int desplaza = paso * (renglones - 2);  // the designed box has room for two rows
  if (desplaza <= 0) return;
  for (auto& c : SeccionDe(QStringLiteral("ReportFooter")).controles)
    if (!locales.contains(c->nombre) && c->arriba >= reglaTotal) c->arriba += desplaza;
  for (const char* n : {"Shape15", "Line15"}) ControlDe(QLatin1String(n)).alto += desplaza;
}

void ArFactura::ApilaImpuestosLocalesBajoRetenidos() {
  // The totals at the foot of the page: each local tax in a row of the right
  // column under the withheld total, the total under the last one.
  ImpuestosLocales();
  const Control& retenidos = ControlDe(QStringLiteral("Label82"));
  const Control* anterior = &retenidos;
  for (const QStringList& fila : FilasImpuestosLocales(*this)) {
    if (!ControlDe(fila[3]).visible) continue;
    const int y = Abajo(*anterior);
    for (const QString& n : fila) ControlDe(n).arriba = y;
    Control& descripcion = ControlDe(fila[0]);
    descripcion.ancho = ControlDe(fila[1]).izquierda - retenidos.izquierda;
    descripcion.izquierda = retenidos.izquierda;
    anterior = &descripcion;
  }
  if (anterior != &retenidos) ControlDe(QStringLiteral("Label20")).arriba = ControlDe(QStringLiteral("Field28")).arriba = Abajo(*anterior);
}

void ArFactura::PieReporteTotales() {
  TotalesImpuestosNulosEnCero(*this);
  // What follows the page break (addenda, promissory note, notices) starts a page without column titles.
  if (ControlDe(QStringLiteral("PageBreak1")).habilitado) SeccionDe(QStringLiteral("PageHeader")).visible = false;
  if (EsEuro()) TotalesEnEuros();
  // Every local tax of the document in a row of its own, transferred ones
  // first, each shown when its amount is not zero; the amounts in pesos.
  ApilaImpuestosLocalesEnCaja();
  // The total goes under a local-tax row that would cover it.
  Control& etiquetaTotal = ControlDe(QStringLiteral("Label20"));
  Control& total = ControlDe(QStringLiteral("Field28"));
  for (const char* c : {"txtTotalTraslados", "txtRetenciones"}) {
    const Control& fila = ControlDe(QLatin1String(c));
    if (fila.visible && Abajo(fila) > total.arriba && fila.arriba < Abajo(total)) etiquetaTotal.arriba = total.arriba = Abajo(fila) + 15;
  }
  TerminosDePago();
  if (TieneControl(QStringLiteral("Shape15"))) AcomodaCajaTotales();
  // Seals and the stamp string are long runs without blanks: cut to the field's width.
  for (const char* n : {"Field9", "FieldSelloSat", "Field16"}) {
    Control& c = ControlDe(QLatin1String(n));
    c.texto = CortaPorAncho(c.texto, c.letra, c.ancho - 30);
  }
  // The footer ends under its last visible control: hidden closing texts take no room.
  Seccion& pie = SeccionDe(QStringLiteral("ReportFooter"));
  int fondo = 0;
  for (const auto& c : pie.controles)
    if (c->visible && c->tipo != TipoControl::SaltoPagina) fondo = std::max(fondo, Abajo(*c));
  pie.alto = fondo;
}

namespace {
struct GrupoLocal {
  const char *total, *importe, *descripcion, *tasa;
  const char *campoDesc, *campoTasa, *etiquetaPorc, *campoImporte;
};
const GrupoLocal kGruposLocales[] = {
    {"TOTALTRASLADADOS", "IMPORTETRASLADADOS", "DESCTRASLADADOS", "TASATRASLADADOS", "txtDescTraslados", "txtTasaTraslado", "lblporc1", "txtTotalTraslados"},
    {"TOTALRETENCIONES", "IMPORTERETENCIONES", "DESCRETENCIONES", "TASARETENCIONES", "txtDescRetenciones", "txtTasaRetenciones", "lblporc2", "txtRetenciones"}};
}  // namespace

std::vector<ImpuestoLocal> LeeImpuestosLocales(Conexion& con, const QString& sSerie, qint32 lFolio) {
  std::vector<ImpuestoLocal> r;
  if (!con.ExisteTabla(QStringLiteral("IMPLOCALES"))) return r;
  Registros rs = con.Consulta(QStringLiteral("SELECT * FROM IMPLOCALES WHERE FOLIO = ? AND SERIE = ?"), {lFolio, sSerie});
  while (rs.Siguiente())
    for (const GrupoLocal& g : kGruposLocales) {
      if (rs.EsNulo(QLatin1String(g.total)) || rs.EsNulo(QLatin1String(g.importe)) || rs.DecimalDe(QLatin1String(g.total)).EsCero() ||
          rs.DecimalDe(QLatin1String(g.importe)).EsCero())
        continue;
      r.push_back({&g == &kGruposLocales[1], rs.Texto(QLatin1String(g.descripcion)), rs.Texto(QLatin1String(g.tasa)),
                   rs.DecimalDe(QLatin1String(g.importe))});
    }
  return r;
}

namespace {
// The four controls of row `i` (from 1) of a kind.
QStringList FilaLocal(const GrupoLocal& g, int i) {
  const QString suf = i == 1 ? QString() : QString::number(i);
  return {QLatin1String(g.campoDesc) + suf, QLatin1String(g.campoTasa) + suf, QLatin1String(g.etiquetaPorc) + suf,
          QLatin1String(g.campoImporte) + suf};
}

int FilasDeGrupo(const Reporte& r, const GrupoLocal& g) {
  int n = 0;
  while (r.TieneControl(FilaLocal(g, n + 1).last())) ++n;
  return n;
}
}  // namespace

std::vector<QStringList> FilasImpuestosLocales(const Reporte& r) {
  std::vector<QStringList> filas;
  for (const GrupoLocal& g : kGruposLocales)
    for (int i = 1, n = FilasDeGrupo(r, g); i <= n; ++i) filas.push_back(FilaLocal(g, i));
  return filas;
}

void AgregaFilasLocales(Reporte& r, const std::vector<ImpuestoLocal>& impuestos) {
  for (const GrupoLocal& g : kGruposLocales) {
    const bool retencion = &g == &kGruposLocales[1];
    const auto hacen = std::count_if(impuestos.begin(), impuestos.end(), [&](const ImpuestoLocal& i) { return i.retencion == retencion; });
    const int hay = FilasDeGrupo(r, g);
    if (hay == 0 || hacen <= hay) continue;
    const QStringList modelo = FilaLocal(g, 1);
    Seccion* seccion = nullptr;
    for (Seccion* sec : r.Secciones())
      for (const auto& c : sec->controles)
        if (c->nombre == modelo.first()) seccion = sec;
    if (!seccion) continue;
    for (int i = hay + 1; i <= hacen; ++i) {
      const QStringList fila = FilaLocal(g, i);
      for (int k = 0; k < fila.size(); ++k) {
        auto c = std::make_unique<Control>();
        static_cast<PropiedadesControl&>(*c) = r.ControlDe(modelo[k]);
        c->nombre = fila[k];
        c->visible = false;
        seccion->controles.push_back(std::move(c));
      }
      r.ControlDe(fila.last()).texto = QStringLiteral("0");  // free
    }
  }
}

void ColocaImpuestosLocales(Reporte& r, const std::vector<ImpuestoLocal>& impuestos) {
  AgregaFilasLocales(r, impuestos);
  for (const ImpuestoLocal& imp : impuestos) {
    const GrupoLocal& g = kGruposLocales[imp.retencion ? 1 : 0];
    for (int i = 1, n = FilasDeGrupo(r, g); i <= n; ++i) {
      const QStringList fila = FilaLocal(g, i);
      Control& importe = r.ControlDe(fila[3]);
      if (importe.texto != QLatin1String("0")) continue;  // taken
      r.ControlDe(fila[0]).texto = imp.descripcion;
      r.ControlDe(fila[1]).texto = imp.tasa;
      importe.texto = FormatoMascara(imp.importe, kMonedaPesos);
      for (const QString& n : fila) r.ControlDe(n).visible = true;
      break;
    }
  }
}

void LlenaImpuestosLocales(Conexion& con, Reporte& r, const QString& sSerie, qint32 lFolio) {
  ColocaImpuestosLocales(r, LeeImpuestosLocales(con, sSerie, lFolio));
}

const std::vector<ImpuestoLocal>& ArFactura::ImpuestosLocalesLeidos() {
  if (!impuestosLocales_)
    impuestosLocales_ = hayImpuestosLocales.value_or(true) ? LeeImpuestosLocales(*sesion_.oConexion, sSerie, lFolio)
                                                           : std::vector<ImpuestoLocal>{};
  return *impuestosLocales_;
}

void ArFactura::ImpuestosLocales() { ColocaImpuestosLocales(*this, ImpuestosLocalesLeidos()); }

void ArFactura::ResumenImpuestos() {
  if (version_ == Version::V40) return ResumenImpuestos40();
  // 3.3: a row of each kind of tax the document has, whether its tax rows store the
  // catalog's description or its key (imported documents store keys).
  const ResumenImpuestosDocumento r = LeeResumenImpuestos(*sesion_.oConexion, sSerie, lFolio);
  const char* const nombres[3] = {"Iva", "Ieps", "Isr"};
  for (int i = 0; i < 3; ++i) {
    const QString n = QLatin1String(nombres[i]);
    struct Fila {
      const ResumenImpuestosDocumento::Renglon& renglon;
      QString etiqueta, campo;
      bool conImporte;  // the exempt rows keep their zero
    };
    for (const Fila& f : {Fila{r.traslado[i], QStringLiteral("lblTitulo%1Tras").arg(n), QStringLiteral("txt%1Tras").arg(n), true},
                          Fila{r.retencion[i], QStringLiteral("lblTitulo%1Ret").arg(n), QStringLiteral("txt%1Ret").arg(n), true},
                          Fila{r.exento[i], QStringLiteral("lbl%1Exento").arg(n), QStringLiteral("txt%1Exento").arg(n), false}}) {
      Control& campo = ControlDe(f.campo);
      if (f.renglon.nulo) campo.texto.clear();
      else if (f.conImporte) campo.texto = f.renglon.importe;
      ControlDe(f.etiqueta).visible = campo.visible = f.renglon.presente;
    }
  }
  ControlDe(QStringLiteral("lblImpuestosRetenidos")).visible =
      ControlDe(QStringLiteral("lblTituloIvaRet")).visible || ControlDe(QStringLiteral("lblTituloIepsRet")).visible ||
      ControlDe(QStringLiteral("lblTituloIsrRet")).visible;
}

// 4.0: tax rows stored by the catalog's description or by its key.
QString ArFactura::SumasImpuestosSql(bool v40) {
  const QString union_ = v40 ? QStringLiteral("(A.IMPUESTO = B.DESCRIPCION OR A.IMPUESTO = B.C_IMPUESTO)") : QStringLiteral("A.IMPUESTO = B.DESCRIPCION");
  return QStringLiteral("SELECT 'T' AS CLASE, A.IMPUESTO, A.TIPOFACTOR, SUM(A.IMPORTE) AS IMPORTE FROM IMPUESTOS A "
                        "INNER JOIN CAT_IMPUESTO B ON %1 WHERE A.SERIE = ? AND A.FOLIO = ? AND "
                        "A.RETENCIONOTRASLADO = 'Traslado' GROUP BY A.TIPOFACTOR, A.IMPUESTO "
                        "UNION ALL SELECT 'R' AS CLASE, A.IMPUESTO, NULL AS TIPOFACTOR, SUM(A.IMPORTE) AS IMPORTE "
                        "FROM IMPUESTOS A INNER JOIN CAT_IMPUESTO B ON %1 WHERE A.SERIE = ? AND A.FOLIO = ? AND "
                        "A.RETENCIONOTRASLADO = 'Retencion' GROUP BY A.IMPUESTO")
      .arg(union_);
}

ArFactura::FilaSumaImpuesto ArFactura::FilaSumaDe(const Registros& r, const QString& prefijo) {
  return {r.Texto(prefijo + QStringLiteral("CLASE")), r.Texto(prefijo + QStringLiteral("IMPUESTO")),
          r.Texto(prefijo + QStringLiteral("TIPOFACTOR")), r.EsNulo(prefijo + QStringLiteral("TIPOFACTOR")),
          r.DecimalDe(prefijo + QStringLiteral("IMPORTE"))};
}

ArFactura::SumasImpuestos ArFactura::LeeSumasImpuestos() {
  Conexion& con = *sesion_.oConexion;
  const bool v40 = version_ == Version::V40;
  SumasImpuestos s;
  auto& [tras, ret, ceroTras, presente, exento, ceroRet] = s;
  auto cual = [&](const QString& imp, bool contiene) -> int {
    if (contiene ? imp.contains(QLatin1String("IVA")) || (v40 && imp.contains(QLatin1String("002")))
                 : imp == QLatin1String("IVA") || (v40 && imp == QLatin1String("002")))
      return kIva;
    if (imp == QLatin1String("IEPS") || (v40 && imp == QLatin1String("003"))) return kIeps;
    if (imp == QLatin1String("ISR") || (v40 && imp == QLatin1String("001"))) return kIsr;
    return -1;
  };
  std::vector<FilaSumaImpuesto> filas;
  if (sumasLeidas && v40) {
    filas = *sumasLeidas;
  } else {
    const QVariantList valores{sSerie, lFolio, sSerie, lFolio};
    // Taken only when this very statement with these values was sent ahead.
    Registros t = lecturaSumas ? TomaOConsulta(con, SumasImpuestosSql(v40), valores) : con.Consulta(SumasImpuestosSql(v40), valores);
    while (t.Siguiente()) filas.push_back(FilaSumaDe(t));
  }
  for (const FilaSumaImpuesto& t : filas) {
    const bool traslado = t.clase == QLatin1String("T");
    const int i = cual(t.impuesto, traslado);
    if (i < 0) continue;
    const Decimal& importe = t.importe;
    if (!traslado) {
      if (importe.EsCero() && ret[i].EsCero()) ceroRet[i] = true;
      else ret[i] = importe;
      continue;
    }
    if (t.sinTipoFactor) continue;
    if (t.tipoFactor == QLatin1String("Exento")) {
      exento[i] = true;
    } else if (i == kIva) {
      if (importe.EsCero() && tras[kIva].EsCero()) ceroTras[kIva] = true;
      else {
        tras[kIva] = tras[kIva] + importe;
        ceroTras[kIva] = false;
      }
    } else {
      if (!(importe.EsCero() && tras[i].EsCero())) tras[i] = tras[i] + importe;
      presente[i] = true;
    }
  }
  return s;
}

void ArFactura::ResumenImpuestos40() {
  if (!sumasImpuestos_) sumasImpuestos_ = LeeSumasImpuestos();
  const auto& [tras, ret, ceroTras, presente, exento, ceroRet] = *sumasImpuestos_;

  const char* const nombres[3] = {"Iva", "Ieps", "Isr"};
  for (int i = 0; i < 3; ++i) {
    const QString n = QLatin1String(nombres[i]);
    ControlDe(QStringLiteral("txt%1Tras").arg(n)).texto = tras[i].TextoMinimo();
    ControlDe(QStringLiteral("txt%1Ret").arg(n)).texto = ret[i].TextoMinimo();
    const bool verTras = !tras[i].EsCero() || (i == kIva ? ceroTras[i] : presente[i]);
    const bool verRet = !ret[i].EsCero() || ceroRet[i];
    for (const QString& c : {QStringLiteral("lblTitulo%1Tras").arg(n), QStringLiteral("txt%1Tras").arg(n)}) ControlDe(c).visible = verTras;
    for (const QString& c : {QStringLiteral("lblTitulo%1Ret").arg(n), QStringLiteral("txt%1Ret").arg(n)}) ControlDe(c).visible = verRet;
    for (const QString& c : {QStringLiteral("lbl%1Exento").arg(n), QStringLiteral("txt%1Exento").arg(n)}) ControlDe(c).visible = exento[i];
  }
  ControlDe(QStringLiteral("lblImpuestosRetenidos")).visible =
      ControlDe(QStringLiteral("lblTituloIvaRet")).visible || ControlDe(QStringLiteral("lblTituloIepsRet")).visible ||
      ControlDe(QStringLiteral("lblTituloIsrRet")).visible;
}

void ArFactura::AcomodaImpuestos() {
  // A line goes under the one above it: at its top when that one is hidden.
  auto bajo = [](const Control& a) { return a.visible ? Abajo(a) : a.arriba; };
  auto linea = [&](const char* arribaEtq, const char* arribaCampo, const char* etq, const char* campo) {
    const Control& a = ControlDe(QLatin1String(arribaEtq));
    const Control& af = ControlDe(QLatin1String(arribaCampo));
    ControlDe(QLatin1String(etq)).arriba = bajo(a);
    ControlDe(QLatin1String(campo)).arriba = a.visible ? Abajo(af) : af.arriba;
  };
  linea("lblTituloIvaTras", "txtIvaTras", "lblIvaExento", "txtIvaExento");
  linea("lblIvaExento", "txtIvaExento", "lblTituloIepsTras", "txtIepsTras");
  linea("lblTituloIepsTras", "txtIepsTras", "lblIepsExento", "txtIepsExento");
  linea("lblIepsExento", "txtIepsExento", "lblTituloIsrTras", "txtIsrTras");
  linea("lblTituloIsrTras", "txtIsrTras", "lblIsrExento", "txtIsrExento");
  // The withheld block starts one "ISR EXENTO:" height under the exempt line,
  // shown or not; its first line goes under its heading, not over it.
  Control& tituloRetenidos = ControlDe(QStringLiteral("lblImpuestosRetenidos"));
  tituloRetenidos.arriba = Abajo(ControlDe(QStringLiteral("lblIsrExento")));
  for (const char* c : {"lblTituloIvaRet", "txtIvaRet"}) ControlDe(QLatin1String(c)).arriba = bajo(tituloRetenidos);
  linea("lblTituloIvaRet", "txtIvaRet", "lblTituloIepsRet", "txtIepsRet");
  linea("lblTituloIepsRet", "txtIepsRet", "lblTituloIsrRet", "txtIsrRet");
  // Local-tax rows: four controls a row, each row under the one before.
  const Control* anterior = &ControlDe(QStringLiteral("lblTituloIsrRet"));
  for (const QStringList& controles : FilasImpuestosLocales(*this)) {
    const int y = bajo(*anterior);
    for (const QString& c : controles) ControlDe(c).arriba = y;
    anterior = &ControlDe(controles.first());
  }
  const Control& ultima = *anterior;
  const bool v40 = version_ == Version::V40;
  int total = v40 ? Abajo(ultima) + 100 : ultima.arriba + 50 + (ultima.visible ? ultima.alto : 0);
  if (!v40 && forma_.lineaIva33 && !EsTablaTraslados(tablaEncabezado)) {
    for (const auto& l : kLineaIva33) ControlDe(QLatin1String(l.nombre)).arriba = total;
    total += kAltoLineaIva33;
  }
  ControlDe(QStringLiteral("Label20")).arriba = ControlDe(QStringLiteral("Field28")).arriba = total;
}

void ArFactura::AcomodaBloqueInferior() {
  const bool v40 = version_ == Version::V40;
  Control& obs = ControlDe(QStringLiteral("Field33"));
  const Control& total = ControlDe(QStringLiteral("Field28"));
  int ancla;
  if (obs.texto.isEmpty()) {
    obs.alto = 0;
    ancla = Abajo(total) + (v40 ? 100 : 0);
  } else {
    ancla = std::max(Abajo(obs), Abajo(total));
  }
  // A total standing high (a transfer without withholdings) still leaves the
  // document-type, currency and payment-form rows above the block.
  for (const char* n : {"lblComprobante", "txtTipoDeComprobante", "lblMoneda", "txtMoneda", "lblTipoCambio", "Field35",
                        "lblMetodoPago", "txtFormaPago"})
    if (TieneControl(QLatin1String(n)) && ControlDe(QLatin1String(n)).visible) ancla = std::max(ancla, Abajo(ControlDe(QLatin1String(n))));
  Control& metodo = ControlDe(QStringLiteral("Label78"));
  metodo.arriba = ControlDe(v40 ? QStringLiteral("txtMetodoPago") : QStringLiteral("Field54")).arriba = ancla + 90;
  // The seals grow to their text: the frame is sized to what they take.
  const Control* anterior = &metodo;
  for (const char* n : {"Label30", "Field9", "LabelSelloSat", "FieldSelloSat", "Label35", "Field16"}) {
    Control& c = ControlDe(QLatin1String(n));
    c.arriba = Abajo(*anterior);
    if (c.tipo == TipoControl::Campo) {
      c.texto = CortaPorAncho(c.texto, c.letra, c.ancho - 30);
      c.alto = std::max(c.alto, AltoTexto(c.texto, c.letra, c.ancho));
    }
    anterior = &c;
  }
  ControlDe(QStringLiteral("imgCBB")).arriba = metodo.arriba + 60;
  Control& marco = ControlDe(QStringLiteral("Shape6"));
  // A text above the lower block that grows to more lines (a caption that wraps,
  // long observations) pushes the block down on paper: the frame grows with it.
  int crecimiento = 0;
  for (const auto& c : SeccionDe(seccionTotales_).controles)
    if (c->visible && c->crece && (c->tipo == TipoControl::Etiqueta || c->tipo == TipoControl::Campo) && Abajo(*c) <= metodo.arriba)
      crecimiento = std::max(crecimiento, AltoTexto(c->texto, c->letra, c->ancho) - c->alto);
  marco.alto = Abajo(*anterior) + 200 + crecimiento - marco.arriba;
  SeccionDe(seccionTotales_).alto = Abajo(marco) + 30;
}

void ArFactura::Addenda() {
  Seccion& banda = SeccionDe(QStringLiteral("GroupFooter3"));
  if (INCLUIRADDENDA != 1) {
    banda.alto = 0;
    return;
  }
  const QString sql = QStringLiteral("SELECT * FROM ADDENDA WHERE FOLIO = ? AND SERIE = ? ORDER BY PARTIDA");
  if (Lee(*sesion_.oConexion, sql, {lFolio, sSerie}).filas.empty()) return;
  Alimenta(QStringLiteral("SubAddenda"), QStringLiteral("ArAddenda"), sql, {lFolio, sSerie});
  ControlDe(QStringLiteral("SubAddenda")).visible = true;
  banda.visible = true;
}
