/*
 * Prints or previews a document whose complement has a layout of its own, choosing the member by
 * the launcher's name. ImprimeDocumentoComplemento finds the member, TablasDe settles the
 * document's tables, and Reune collects the database values into one Datos, throwing when a
 * required row or value is missing. Only then is a report built, by PreparaComplemento for the
 * layouts listed in CreaLayout or by PreparaIEDU on top of the plain printout. The finished report
 * goes to the viewer or into a PDF. Tablas values are passed by reference to the constants,
 * because transfers are recognised by the address of kTraslado.
 */
#include "reports/ImprimeComplemento.h"


#include "cfdi/EstadoDocumento.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/forms/VisorReporte.h"
#include "platform/sesion/Sesion.h"
#include "reports/ArFactura.h"
#include "reports/ArFacturaComplemento.h"
#include "reports/ArNotas.h"
#include "reports/CierreComplemento.h"
#include "reports/ConsultaReporteCE.h"
#include "reports/ConsultasReporte.h"
#include "reports/EmisorTimbrado.h"
#include "reports/GeneraReporte.h"
#include "reports/ImportesTraslado.h"
#include "shell/ImporteLetra.h"

// Named, not anonymous: the area may be built in unity batches.
namespace impresion_complemento {

// Being noreturn, it lets CreaLayout end in a call to it without returning a value, and code after
// a failed check can rely on what was checked.
[[noreturn]] void FallaImpresion(const QString& texto) { throw ErrorReporte{texto}; }

// Which layout a member fills and which query it reads.
enum class Layout { INE, SPC, VU, CE, IEDU, NotaINE, NotaCE };
// ReporteFactura yields an empty query in ConsultaDe, which PreparaComplemento refuses, so it only
// fits a member that goes through PreparaIEDU.
enum class Consulta {
  INE,               // the INE query of the document's own tables
  General,           // the 4.0 printout query with the document's addenda text
  ComercioExterior,  // the foreign-trade printout query
  ReporteFactura     // the plain invoice or transfer printout builds its own
};

// One row serves both launcher names of a member. Layout and query are chosen independently, so
// SPC and VU share the General query. A row with a new layout also needs its case in CreaLayout.
const struct Miembro {
  const char* emision;
  const char* vistaPrevia;
  Layout layout;
  Consulta consulta;
} kMiembros[] = {
    {"ImprimeFacturaINE", "VistaPreviaFacturaINE", Layout::INE, Consulta::INE},
    {"ImprimeFacturaIEDU", "VistaPreviaFacturaIEDU", Layout::IEDU, Consulta::ReporteFactura},
    {"ImprimeFacturaCE", "VistaPreviaFacturaCE", Layout::CE, Consulta::ComercioExterior},
    {"ImprimeFacturaSPC", "VistaPreviaFacturaSPC", Layout::SPC, Consulta::General},
    {"ImprimeFacturaVU", "VistaPreviaFacturaVU", Layout::VU, Consulta::General},
    {"ImprimeNotaINE", "VistaPreviaNotaINE", Layout::NotaINE, Consulta::INE},
    {"ImprimeNotaCE", "VistaPreviaNotaCE", Layout::NotaCE, Consulta::ComercioExterior},
};

// The match is exact, case included. The result points into the static table, so nobody frees it.
// An unknown name gives null and leaves `vistaPrevia` as the caller set it.
const Miembro* BuscaMiembro(const QString& lanzador, bool* vistaPrevia) {
  for (const Miembro& m : kMiembros) {
    if (lanzador == QLatin1String(m.emision) || lanzador == QLatin1String(m.vistaPrevia)) {
      // "VistaPreviaNotaCE" finds the same row as "ImprimeNotaCE" and differs only in setting this
      // flag to true.
      if (vistaPrevia) *vistaPrevia = lanzador == QLatin1String(m.vistaPrevia);
      return &m;
    }
  }
  return nullptr;
}

// The tables and title of a document kind.
struct Tablas {
  // A null `titulo` keeps the text the layout already has in lblFactura, as invoices do.
  const char *encabezado, *detalle, *titulo;
  bool nota;
};
const Tablas kFactura{"FACTURAS", "DETFAC", nullptr, false};
// Compared by address in Reune and PreparaIEDU: a copy of this value would no longer be taken for
// a transfer.
const Tablas kTraslado{"TRASLADOS", "DETTRASLADOS", "TRASLADO", false};
const Tablas kNotas[] = {{"NOTASCRED", "DETNCRED", "NOTA CREDITO", true},
                         {"NOTASCARGO", "DETNCARGO", "NOTA CARGO", true},
                         {"NOTASDESC", "DETNDESC", "NOTA DESCTO", true}};

// Note layouts are decided by `tipoNota` alone and ignore `encabezado`; the other layouts do the
// reverse. The names returned are the constants above, so the caller's text never becomes part of
// the SQL that is built from them.
const Tablas& TablasDe(const Miembro& m, const QString& encabezado, int tipoNota) {
  if (m.layout == Layout::NotaINE || m.layout == Layout::NotaCE) {
    // The range check guards the index below: type 2 reads kNotas[1], the NOTASCARGO tables, while
    // 0 or 4 would fall outside the array.
    if (tipoNota < 1 || tipoNota > 3) FallaImpresion(QStringLiteral("Tipo de nota desconocido: %1.").arg(tipoNota));
    return kNotas[tipoNota - 1];
  }
  if (encabezado.compare(QLatin1String(kTraslado.encabezado), Qt::CaseInsensitive) == 0) {
    // Foreign-trade transfers print through the plain transfer printout.
    if (m.layout == Layout::CE) FallaImpresion(QStringLiteral("Los traslados con comercio exterior no se imprimen con este formato."));
    return kTraslado;
  }
  if (encabezado.compare(QLatin1String(kFactura.encabezado), Qt::CaseInsensitive) != 0)
    FallaImpresion(QStringLiteral("Tabla de documento desconocida: %1.").arg(encabezado));
  return kFactura;
}

// The issuer block of the printout.
struct Emisor {
  QString nombre, segundoNombre, direccion, ciudad, lineaRfc, logotipo;
};

// The company row as of the document's series and folio (EmpresaDelDocumento).
Emisor LeeEmisor(Conexion& con, const QString& serie, qint32 folio) {
  // The source is spliced in after FROM with the alias E, and its parameters are the only ones the
  // statement has.
  const OrigenEmisor empresa = EmpresaDelDocumento(con, serie, folio);
  Registros v = con.Consulta(QStringLiteral("SELECT EMPRESA, CONTRIBUYENTE, DIRECCION, LOGOTIPO, COLONIA, CIUDAD, ESTADO, DELEGACION, "
                                            "RFC, CP, LADA, TELEFONO FROM %1 E").arg(empresa.sql),
                             empresa.parametros);
  if (!v.Siguiente()) FallaImpresion(QStringLiteral("No están capturados los datos de la empresa."));
  // The null columns are collected first, so that one message names them all instead of stopping
  // at the first.
  QStringList faltan;
  for (const char* c : {"EMPRESA", "CONTRIBUYENTE", "DIRECCION", "RFC"})
    if (v.EsNulo(QLatin1String(c))) faltan << QLatin1String(c);
  if (!faltan.isEmpty())
    FallaImpresion(QStringLiteral("Faltan datos de la empresa (%1): captúrelos en los datos de la empresa.").arg(faltan.join(QStringLiteral(", "))));
  auto t = [&](const char* c) { return v.Texto(QLatin1String(c)); };
  Emisor e;
  e.nombre = t("EMPRESA");
  // The second name stays empty when it would repeat the first one.
  e.segundoNombre = t("CONTRIBUYENTE") == e.nombre ? QString() : t("CONTRIBUYENTE");
  // A colony that already says "COL." does not get the word twice.
  e.direccion = LineaDireccionEmisor(t("DIRECCION"), t("COLONIA"));
  // The borough is left out when it is empty or merely repeats the city.
  const bool delegacion = !t("DELEGACION").isEmpty() && t("DELEGACION") != t("CIUDAD");
  e.ciudad = JuntaPartes({JuntaPartes({t("CIUDAD"), t("ESTADO")}, QStringLiteral(",")),
                          delegacion ? QStringLiteral("DELEG. ") + t("DELEGACION") : QString()},
                         QStringLiteral(" "));
  e.lineaRfc = LineaRfcEmisor(RfcConGuiones(t("RFC")), t("CP"), t("LADA"), t("TELEFONO"));
  e.logotipo = t("LOGOTIPO");
  return e;
}

// Everything a member gathers before it creates its layout.
struct Datos {
  QString serie;  // as given
  QString clave;  // trimmed, for the lookups
  qint32 folio = 0;
  // Number of detail rows of the document, handed to the layout as its record count.
  double registros = 0;
  QString ruta;
  bool cancelada = false;
  int relacionados = 0, aduanales = 0;
  CierreComplemento cierre;
  // Goes to lblLetra. The closing part has its own `letra`, built from the stored total, and the
  // two differ for a transfer.
  QString letra;
  Emisor emisor;
  QString lugar;
  QString complemento;
};

// Gathers by reading only, and throws at the first thing missing: the series' row, its folder, the
// document, its total, the issuer, the branch. The session's connection must be set, since it is
// dereferenced at once.
Datos Reune(Sesion& s, const Tablas& t, const QString& serie, qint32 folio) {
  Conexion& con = *s.oConexion;
  Datos d;
  d.serie = ConsultasReporte::Serie(serie);
  d.clave = ConsultasReporte::Serie(serie.trimmed());
  d.folio = folio;
  const QVariantList clave = {d.clave, folio};
  // Table names cannot be bound as parameters, so they are put into the text; series and folio are
  // bound.
  d.registros = con.Escalar(QStringLiteral("SELECT COUNT(FOLIO) FROM %1 WHERE SERIE = ? AND FOLIO = ?").arg(QLatin1String(t.detalle)), clave)
                    .toDouble();
  {
    // The enclosing block confines this `c`, since the name is used again below for the closing
    // part.
    Registros c = con.Consulta(QStringLiteral("SELECT RUTA FROM CLAFIEL WHERE SERIE = ?"), {d.clave});
    if (!c.Siguiente()) FallaImpresion(QStringLiteral("La serie %1 no está dada de alta en los certificados.").arg(d.clave));
    // The series needs its row in any case, but a blank RUTA is accepted while a regeneration
    // folder is set, because that folder then takes its place.
    if (c.Texto(QStringLiteral("RUTA")).trimmed().isEmpty() && s.sRutaRegeneracion.isEmpty())
      FallaImpresion(QStringLiteral("La serie %1 no tiene carpeta de salida.").arg(d.clave));
    d.ruta = s.sRutaRegeneracion.isEmpty() ? c.Texto(QStringLiteral("RUTA")) : s.sRutaRegeneracion;
  }
  // Notes carry no promissory note or notices.
  const QString columnas = t.nota ? QStringLiteral("CANCELADA, COMP_RELACIONADOS, TOTAL, MONEDA, COMPLEMENTO, SUCURSAL")
                                  : QStringLiteral("CANCELADA, PAGARE, PROMOCION, SERVICIO, CUPON, GARANTIA, DIRECCION, NOMBRE, COLONIA, "
                                                   "COMP_RELACIONADOS, FECHA, PLAZO, TOTAL, MONEDA, COMPLEMENTO, SUCURSAL, TIPODECOMPROBANTE");
  Registros h = con.Consulta(QStringLiteral("SELECT %1 FROM %2 WHERE SERIE = ? AND FOLIO = ?").arg(columnas, QLatin1String(t.encabezado)), clave);
  if (!h.Siguiente()) FallaImpresion(QStringLiteral("No existe el documento %1 %2.").arg(d.clave).arg(folio));
  d.cancelada = EstaCancelada(h);
  d.relacionados = static_cast<qint16>(h.Entero(QStringLiteral("COMP_RELACIONADOS")));
  d.complemento = h.Texto(QStringLiteral("COMPLEMENTO"));
  CierreComplemento& c = d.cierre;
  if (!t.nota) {
    // These columns are selected only when the document is not a note, so whatever is read here
    // must also be in the longer `columnas` list.
    auto x = [&](const char* n) { return h.Texto(QLatin1String(n)); };
    // A transfer promises no payment: it prints no note, whatever its row kept.
    if (!EsTraslado(QLatin1String(t.encabezado), x("TIPODECOMPROBANTE"))) c.pagare = x("PAGARE");
    c.promocion = x("PROMOCION");
    c.servicio = x("SERVICIO");
    c.cupon = x("CUPON");
    c.garantia = x("GARANTIA");
    c.direccion = x("DIRECCION");
    c.nombre = x("NOMBRE");
    c.colonia = x("COLONIA");
    // A null date or term leaves the field as CierreComplemento initialises it, rather than
    // storing something converted from a null.
    if (!h.EsNulo(QStringLiteral("FECHA"))) c.fecha = h.FechaHora(QStringLiteral("FECHA")).date();
    if (!h.EsNulo(QStringLiteral("PLAZO"))) c.plazo = h.Entero(QStringLiteral("PLAZO"));
  }
  if (h.EsNulo(QStringLiteral("TOTAL")))
    FallaImpresion(QStringLiteral("El documento %1 %2 no tiene total: no se puede imprimir.").arg(d.clave).arg(folio));
  // A total of 0 gets this far; only a null one has been refused.
  c.total = h.DecimalDe(QStringLiteral("TOTAL"));
  c.serie = d.serie;
  c.folio = folio;
  // Only existence matters, so one row is enough and the result is a flag, 0 or 1, not a count.
  d.aduanales = con.Consulta(QStringLiteral("SELECT 1 FROM DATOSADUANALES WHERE SERIE = ? AND FOLIO = ? LIMIT 1"), clave).Vacio() ? 0 : 1;
  const QString moneda = h.Texto(QStringLiteral("MONEDA"));
  // Without a currency the word is empty and both amounts in words stay empty; the document still
  // prints.
  const QString palabra = PalabraMoneda(moneda);
  // A transfer's amount in words is that of its XML's Total, 0; the note's words say the note's figure.
  d.letra = palabra.isEmpty() ? QString() : ConvierteImporteALetra(&t == &kTraslado ? Decimal() : c.total, palabra);
  c.letra = palabra.isEmpty() ? QString() : ConvierteImporteALetra(c.total, palabra);
  d.emisor = LeeEmisor(con, d.clave, folio);
  c.empresa = d.emisor.nombre;
  // The place of issue is the document's own branch, whatever name it was given.
  const QString sucursal = h.Texto(QStringLiteral("SUCURSAL")).trimmed();
  const OrigenEmisor sucursales = SucursalesDelDocumento(con, d.clave, folio);
  // The parameters of the branch source come first because its text stands before the WHERE. The
  // cast lets the document's branch text be compared whatever type the column has: a numeric 1
  // matches "1".
  Registros b = con.Consulta(
      QStringLiteral("SELECT CIUDAD, ESTADO FROM %1 B WHERE CAST(SUCURSAL AS VARCHAR(50)) = ?").arg(sucursales.sql),
      sucursales.parametros + QVariantList{sucursal});
  if (!b.Siguiente())
    FallaImpresion(QStringLiteral("No existe la sucursal %1 del documento: capture sus datos en las sucursales.").arg(sucursal));
  d.lugar = JuntaPartes({b.Texto(QStringLiteral("CIUDAD")), b.Texto(QStringLiteral("ESTADO"))}, QStringLiteral(", "));
  c.lugarExpedicion = d.lugar;
  return d;
}

// The issuer block, the logo and the place of issue.
void LlenaEmisor(Sesion& s, Reporte& a, const Datos& d) {
  // PreparaIEDU calls this on a printout that is already prepared, so these values replace
  // whatever was in the controls. An image that comes back null hides the logo.
  Control& logo = a.ControlDe(QStringLiteral("Image2"));
  logo.imagen = ImagenDeCarpeta(s, d.emisor.logotipo);
  logo.ajuste = AjusteImagen::Estira;
  logo.visible = !logo.imagen.isNull();
  const std::pair<const char*, const QString*> textos[] = {{"Label15", &d.emisor.nombre},   {"Label16", &d.emisor.direccion},
                                                           {"Label17", &d.emisor.ciudad},   {"Label39", &d.emisor.segundoNombre},
                                                           {"Label33", &d.emisor.lineaRfc}, {"txtExpedidoEn", &d.lugar}};
  for (const auto& [control, texto] : textos) a.ControlDe(QLatin1String(control)).texto = *texto;
}

// The caption: the series, a blank and the folio with a position for its sign.
QString Titulo(const Datos& d) {
  // Series "A" with folio 25 gives "A", two blanks and "25"; folio -25 gives "A -25", the minus
  // taking the second blank's place.
  return d.serie + QStringLiteral(" ") + (d.folio < 0 ? QString() : QStringLiteral(" ")) + QString::number(d.folio);
}

// The addenda text the printout shows on its own page.
QString TextoAddendaImpresion(Conexion& con, const QString& clave, qint32 folio) {
  Registros r = con.Consulta(QStringLiteral("SELECT NOMBREADDENDA, NOMCAMPO, VALORCAMPO FROM ADDENDA WHERE SERIE = ? AND FOLIO = ?"),
                             {clave, folio});
  // The heading is written while the text is still empty, so it appears once, with the name from
  // the first row. A field OC with value 15 adds "OC = 15" and a carriage return. Without rows the
  // result is empty.
  QString texto;
  while (r.Siguiente()) {
    if (texto.isEmpty()) texto = QStringLiteral("ADDENDA ") + r.Texto(QStringLiteral("NOMBREADDENDA")) + u'\r';
    texto += r.Texto(QStringLiteral("NOMCAMPO")) + QStringLiteral(" = ") + r.Texto(QStringLiteral("VALORCAMPO")) + u'\r';
  }
  return texto;
}

ConsultaReporte ConsultaDe(Sesion& s, const Miembro& m, const Tablas& t, const Datos& d) {
  Conexion& con = *s.oConexion;
  const QString enc = QLatin1String(t.encabezado), det = QLatin1String(t.detalle);
  switch (m.consulta) {
    case Consulta::INE: return ConsultasReporte::ConsultaReporteINE(con, d.clave, d.folio, enc, det);
    case Consulta::ComercioExterior: return ConsultasReporte::ConsultaReporteCE(con, d.clave, d.folio, enc, det);
    case Consulta::General: {
      ConsultaReporte q = ArmaConsultaReporte40(con, d.clave, d.folio, enc, det);
      // This and the next line depend on each other. The literal must match the text
      // ArmaConsultaReporte40 writes and occur once, or markers and parameters no longer agree in
      // number. Binding the addenda also spares escaping quotes in it.
      q.sql.replace(QStringLiteral("'' AS ADDENDA"), QStringLiteral("CAST(? AS VARCHAR(8000)) AS ADDENDA"));
      // Index 1 makes it the second parameter, so exactly one marker must precede the ADDENDA
      // column in the statement.
      q.parametros.insert(1, TextoAddendaImpresion(con, d.clave, d.folio));
      return q;
    }
    case Consulta::ReporteFactura: break;
  }
  return {};
}

std::shared_ptr<ArFacturaComplemento> CreaLayout(Sesion& s, Layout l) {
  switch (l) {
    case Layout::INE: return std::make_shared<ArFactura40INE>(s);
    case Layout::SPC: return std::make_shared<ArFacturaSPC40>(s);
    case Layout::VU: return std::make_shared<ArFactura40VU>(s);
    case Layout::CE: return std::make_shared<ArFacturaCe33>(s);
    case Layout::NotaINE: return std::make_shared<ArNotas40INE>(s);
    case Layout::NotaCE: return std::make_shared<ArNotasCe33>(s);
    // IEDU has no class of its own here; it leaves the switch and reaches the failure below, as
    // PreparaIEDU is its path.
    case Layout::IEDU: break;
  }
  FallaImpresion(QStringLiteral("El formato de este documento no está disponible en esta versión."));
}

// A complement layout filled in the launchers' order.
std::shared_ptr<Reporte> PreparaComplemento(Sesion& s, const Miembro& m, const Tablas& t, const Datos& d, int opcion, int desglose,
                                            bool vistaPrevia) {
  // The query is built and checked before the layout, so a member without one fails with a message
  // naming the table.
  const ConsultaReporte q = ConsultaDe(s, m, t, d);
  if (q.sql.isEmpty()) FallaImpresion(QStringLiteral("No hay consulta de impresión para la tabla %1.").arg(QLatin1String(t.encabezado)));
  auto a = CreaLayout(s, m.layout);
  // A note or transfer layout reads the currency and type in its kind's own table.
  a->FijaTablaEncabezado(QLatin1String(t.encabezado));
  a->FijaConsulta(*s.oConexion, q.sql, q.parametros);
  a->caption = Titulo(d);
  a->sSerie = d.serie;
  a->lFolio = d.folio;
  a->ControlDe(QStringLiteral("lblLetra")).texto = d.letra;
  a->DRelacionados = d.relacionados;
  a->DAduanales = d.aduanales;
  a->DESGLOCE = desglose;
  LlenaEmisor(s, *a, d);
  a->registros = d.registros;
  a->RUTA = d.ruta;
  // Only a cancelled document keeps the watermark image the layout came with.
  if (!d.cancelada) a->marcaAgua = QImage();
  // A transfer on an invoice layout says what it is.
  if (t.titulo) a->ControlDe(QStringLiteral("lblFactura")).texto = QLatin1String(t.titulo);
  // Notes carry no promissory note or notices.
  if (!t.nota) a->mostrarimg = LlenaCierreComplemento(*a, s, d.cierre);
  a->IsPreview = vistaPrevia;
  // Only an issue with option 1 goes straight to PDF. The same condition is tested in PreparaIEDU
  // and in ImprimeDocumentoComplemento, and the three must change together.
  a->MustStateOpen = vistaPrevia || opcion != 1;
  a->opcion = opcion;
  return a;
}

// IEDU: the plain invoice or transfer printout (it prints the IEDU block when
// its complement is "IEDU"), with this family's issuer block and amount in words.
std::shared_ptr<Reporte> PreparaIEDU(Sesion& s, const Tablas& t, const Datos& d, int opcion, int desglose, bool vistaPrevia) {
  const bool abierto = vistaPrevia || opcion != 1;
  auto a = &t == &kTraslado ? PreparaReporteTraslado(s, QStringLiteral("4.0"), d.serie, d.folio, opcion, desglose, 0, vistaPrevia, abierto)
                            : PreparaReporteFactura(s, QStringLiteral("4.0"), d.serie, d.folio, opcion, desglose, 0, vistaPrevia, abierto);
  // Set after the plain printout has been prepared, so that this family's caption, issuer and
  // words are the ones that remain.
  a->caption = Titulo(d);
  LlenaEmisor(s, *a, d);
  a->ControlDe(QStringLiteral("lblLetra")).texto = d.letra;
  return a;
}

}  // namespace impresion_complemento

using namespace impresion_complemento;

QString PalabraMoneda(const QString& clave) {
  // Normalising first makes " usd " give "DOLARES"; a key not in the list comes back normalised
  // too, "cad" as "CAD".
  const QString k = clave.trimmed().toUpper();
  static const std::pair<const char*, const char*> palabras[] = {{"MXN", "PESOS"}, {"USD", "DOLARES"}, {"EUR", "EUROS"}};
  for (const auto& [c, p] : palabras)
    if (k == QLatin1String(c)) return QLatin1String(p);
  return k;
}

QString RfcConGuiones(const QString& rfc) {
  // ABC010203XY1 becomes ABC-010203-XY1. The other branch takes any other length, where mid() past
  // the end gives an empty part, so an empty RFC yields just "--".
  if (rfc.size() == 12) return rfc.mid(0, 3) + u'-' + rfc.mid(3, 6) + u'-' + rfc.mid(9, 3);
  return rfc.mid(0, 4) + u'-' + rfc.mid(4, 6) + u'-' + rfc.mid(10, 3);
}

// Uses the same lookup as ImprimeDocumentoComplemento, so a name accepted here is not rejected
// there as unknown.
bool EsLanzadorComplemento(const QString& lanzador) { return BuscaMiembro(lanzador, nullptr) != nullptr; }

// `tipoNota` matters only to the note members. `opcion` 1 writes the PDF unless the launcher is a
// preview; any other value opens the viewer.
void ImprimeDocumentoComplemento(Sesion& s, const QString& lanzador, const QString& tablaEncabezado, const QString& serie,
                                 qint32 folio, int opcion, int desglose, int tipoNota) {
  bool vistaPrevia = false;
  const Miembro* m = BuscaMiembro(lanzador, &vistaPrevia);
  if (!m) FallaImpresion(QStringLiteral("Formato de impresión desconocido: %1.").arg(lanzador));
  std::shared_ptr<Reporte> a;
  // Declared outside the try so that the cleanup can use it. It is still empty there if the
  // failure came before Reune returned.
  QString complemento;
  try {
    const Tablas& t = TablasDe(*m, tablaEncabezado, tipoNota);
    const Datos d = Reune(s, t, serie, folio);
    complemento = d.complemento;
    a = m->layout == Layout::IEDU ? PreparaIEDU(s, t, d, opcion, desglose, vistaPrevia)
                                  : PreparaComplemento(s, *m, t, d, opcion, desglose, vistaPrevia);
  } catch (...) {
    // A preview that cannot be shown leaves no document behind.
    if (vistaPrevia) LimpiaVistaPreviaFactura(s, ConsultasReporte::Serie(serie), folio, complemento);
    // Rethrows the original exception, so the caller sees the real cause even after a preview's
    // cleanup.
    throw;
  }
  // Stands in when the session brings no Mensajes of its own; being static, it outlives this call.
  static MensajesQt enPantalla;
  Mensajes& mensajes = s.mensajes ? *s.mensajes : enPantalla;
  if (vistaPrevia || opcion != 1) {
    // The report end removes the previewed document; a run that failed did not get there.
    if (!MuestraReporte(a, mensajes) && vistaPrevia) LimpiaVistaPreviaFactura(s, ConsultasReporte::Serie(serie), folio, complemento);
    return;
  }
  // A run without pages writes nothing: the PDF must be there, written now.
  EjecutaImpresionPdf(*a, RutaPdfImpresion(s, serie, folio));
}
