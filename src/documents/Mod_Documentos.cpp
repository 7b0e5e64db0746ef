/*
 * Acts on one stored document for the documents browser, the batch regenerator and the mail step:
 * late stamping, printing, duplicating or exporting its stamped XML. The public actions turn a
 * table name into a TipoDocumento, read the document with LeeDocumento and hand that snapshot to
 * private steps, where withholding documents part from CFDIs. In the browser's path the outcome of
 * a stamping travels in bDocumentoTimbrado and sIntentoTimbrado, which MuestraDocumento resets
 * first and the printing step reads last. Stamping or finishing a CFDI runs under a
 * ReclamoNavegador, held until the method returns. Stamping, CFDI printouts, the save dialog and
 * the search refresh go through the hooks in g_.
 */
#include "documents/Mod_Documentos.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "capture/emision/AlmacenEmision.h"
#include "capture/emision/ClasesDocumento.h"
#include "capture/emision/EmiteDocumento.h"
#include "capture/emision/ImpresionEmision.h"
#include "cfdi/CadenaOriginal40.h"
#include "cfdi/ComplementosVigentes.h"
#include "cfdi/EstadoDocumento.h"
#include "cfdi/Sello.h"
#include "cfdi/XmlTimbrado33.h"
#include "cfdi/XmlTimbrado40.h"
#include "cfdi/reglas/ReglasSat.h"
#include "documents/AlmacenDocumentos.h"
#include "documents/TiposDocumento.h"
#include "pac/RotacionPacs.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/reports/Reporte.h"
#include "shell/Comandos.h"
#include "withholding/CadenaRetencion20.h"
#include "withholding/ConsultaReporteRetencion.h"
#include "withholding/ImprimeRetencion.h"
#include "withholding/TimbradoRetencion.h"
#include "withholding/XmlRetencion.h"

namespace {

// Compared whole with the trimmed version that LeeDocumento yields; a CFDI with any other version
// is neither stamped nor finished here.
const QString k40 = QStringLiteral("4.0");

// The printout launcher of each CFDI kind.
const std::map<QString, QString>& Lanzadores() {
  // LanzadorDeEmision looks a table up with at(), so a CFDI kind missing from this map would throw
  // std::out_of_range instead of printing.
  static const std::map<QString, QString> l = {{QStringLiteral("FACTURAS"), QStringLiteral("GeneraReporteFactura")},
                                               {QStringLiteral("NOTASCRED"), QStringLiteral("GeneraReporteNota")},
                                               {QStringLiteral("PAGOS"), QStringLiteral("GeneraReportePago")},
                                               {QStringLiteral("TRASLADOS"), QStringLiteral("GeneraReporteTraslado")}};
  return l;
}

// The stamped-file writer of each version and kind; a writer of a module not in
// this version yet has no function.
using EscritorTimbrado = ResultadoXML (*)(Sesion&, const QString&, int, const QString&);
// Gives the writer the exact four-parameter signature of EscritorTimbrado, so that its address can
// sit in the table below; the Pago writers already fit and are listed directly.
ResultadoXML Timbrado40(Sesion& s, const QString& serie, int folio, const QString& archivo) {
  return GeneraXMLTimbrado40(s, serie, folio, archivo);
}
ResultadoXML Timbrado33(Sesion& s, const QString& serie, int folio, const QString& archivo) {
  return GeneraXMLTimbrado33(s, serie, folio, archivo);
}
// Looked up by exact version and table. The empty version stands for documents whose stored
// version is blank, which the messages call 3.3: a blank version with PAGOS finds
// GeneraXMLTimbradoPago33, while a blank version with TRASLADOS finds no row.
const struct {
  const char* version;
  const char* tabla;
  // Shown to the user through NoDisponible when the row has no function.
  const char* escritor;
  // May be null, so both lookups test it before calling.
  EscritorTimbrado funcion;
} kEscritoresTimbrado[] = {
    {"4.0", "FACTURAS", "GeneraXMLTimbrado40", Timbrado40},
    {"4.0", "NOTASCRED", "GeneraXMLTimbrado40", Timbrado40},
    {"4.0", "TRASLADOS", "GeneraXMLTimbrado40", Timbrado40},
    {"4.0", "PAGOS", "GeneraXMLTimbradoPago40", GeneraXMLTimbradoPago40},
    {"", "FACTURAS", "GeneraXMLTimbrado33", Timbrado33},
    {"", "NOTASCRED", "GeneraXMLTimbrado33", Timbrado33},
    {"", "PAGOS", "GeneraXMLTimbradoPago33", GeneraXMLTimbradoPago33},
};

// A file that cannot be opened gives an empty array, the same result as an empty file, so a caller
// cannot tell the two apart.
QByteArray Contenido(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The browser's claim of a document it is about to post or finish, held for
// the command's length: a run still working on it (an import's issue loop, a
// browser of another workstation) keeps it, and the user reads which
// workstation holds it; a claim whose run is gone is taken over.
class ReclamoNavegador {
public:
  // A table that ClasePorEncabezado does not know is left unclaimed and no run is opened for it. A
  // database failure leaves the constructor as ErrorBD, which is why both stamping paths build the
  // object inside a try.
  ReclamoNavegador(Sesion& s, const QString& tabla, const QString& serie, int folio)
      : s_(s), tabla_(tabla), serie_(serie), folio_(folio) {
    if (!ClasePorEncabezado(tabla)) return;
    // The run must exist before the claim, which is made in its name and later released through
    // it.
    corrida_.emplace(*s.oConexion, s.sNombrePC);
    reclamo_ = AlmacenEmision::ReclamaEmision(*corrida_, tabla, serie, folio);
  }
  // Releases only a claim this object owns, so a document held by another run keeps its claim.
  // ErrorBD is swallowed because an exception leaving a destructor would terminate the program.
  ~ReclamoNavegador() {
    if (!reclamo_.Propio()) return;
    try {
      AlmacenEmision::SueltaReclamo(*corrida_, tabla_, serie_, folio_);
    } catch (const ErrorBD&) {
    }
  }
  // Whether a live run holds the document.
  bool Ocupado() const { return reclamo_.estado == AlmacenEmision::Reclamo::Estado::Ocupado; }
  QString TextoOcupado() const { return TextoDocumentoOcupado(serie_, folio_, reclamo_.estacion); }
  // True, with its message shown, when a live run holds the document.
  bool AvisaOcupado() const {
    if (!Ocupado()) return false;
    s_.mensajes->Muestra(TextoOcupado(), kTituloAplicacion, Icono::Exclamacion);
    return true;
  }

private:
  Sesion& s_;
  // Held by value, because the destructor needs them for the release whatever became of the
  // caller's strings.
  QString tabla_, serie_;
  int folio_;
  // Empty when the table has no document class. Members are destroyed after the destructor's body,
  // so the run is still there when the claim is released.
  std::optional<AlmacenEmision::CorridaEmision> corrida_;
  AlmacenEmision::Reclamo reclamo_;
};

}  // namespace

// The series is trimmed and joined to the folio: series "A ", folio 12 and station CAJA1 read "El
// documento A12 lo está emitiendo la estación CAJA1". An empty station becomes "otra estación".
QString TextoDocumentoOcupado(const QString& serie, int folio, const QString& estacion) {
  return QStringLiteral("El documento %1%2 lo está emitiendo %3 en este momento; no se envía al PAC ni se termina "
                        "desde aquí. Espere a que esa emisión termine y vuelva a intentarlo.")
      .arg(serie.trimmed())
      .arg(folio)
      .arg(estacion.isEmpty() ? QStringLiteral("otra estación") : QStringLiteral("la estación ") + estacion);
}

// Only the wording depends on the age; the user may still answer yes to an old document. The limit
// is strict: 3 days gives the plain text, 4 days the one about 72 hours, and zero or a negative
// age the plain one.
QString PreguntaTimbradoTardio(qint64 dias) {
  const QString cola = QStringLiteral(
      ", ¿Desea Intentar Timbrarlo? Presione Sí para Intentar Timbrarlo o Presione No para Cerrar.");
  return (dias > 3 ? QStringLiteral("Sólo tiene hasta 72Hrs, Para Timbrar Documentos Que están Sin Timbrar, A partir "
                                    "de la Fecha de Generación")
                   : QStringLiteral("El Documento No está Timbrado")) +
         cola;
}

// Goes through FijaGanchos so that the defaults are in place before any action can run.
Mod_Documentos::Mod_Documentos(Sesion& sesion, GanchosDocumentos ganchos) : s_(sesion) {
  FijaGanchos(std::move(ganchos));
}

// Replaces the whole set rather than merging it, so a hook absent from the new set is lost even if
// it was there before. Afterwards timbra and imprime can be called without a test, while buscar
// and pideArchivo may stay empty and are tested where they are used.
void Mod_Documentos::FijaGanchos(GanchosDocumentos ganchos) {
  g_ = std::move(ganchos);
  if (!g_.timbra)
    g_.timbra = [](Sesion& s, const QString& archivo, const QString& serie, int folio) {
      return TimbraCFDIMultiPac(s, archivo, serie, folio);
    };
  if (!g_.imprime) g_.imprime = ImprimeDocumento;
}

void Mod_Documentos::NoDisponible(const QString& modulo) {
  s_.mensajes->Muestra(TextoModuloNoDisponible(modulo), kTituloAplicacion, Icono::Informacion);
}

void Mod_Documentos::Busca() {
  if (g_.buscar) g_.buscar();
}

// Tries the full query first, which needs the electronic data, and falls back to the header row
// alone. The query and its parameters stay in the result because the CFDI printouts are later
// asked for with them. No value means that neither query found the document.
std::optional<Mod_Documentos::Documento> Mod_Documentos::LeeDocumento(const TipoDocumento& t, const QString& serie,
                                                                      int folio) {
  Conexion& con = *s_.oConexion;
  // Positional initialisation: the values follow the declaration order of Documento, so a field
  // added or moved there must be matched here.
  Documento d{&t, serie, folio, {}, {}, false, {}, {}, {}};
  if (t.retencion()) {
    // Withholding documents: their version, stamp and cancelled flag.
    const bool conVersion = con.ColumnasDe(t.tabla).contains(QStringLiteral("VERSION"), Qt::CaseInsensitive);
    // A table without a VERSION column, or a row where it is NULL, counts as version 1.0. The
    // constant COMPLEMENTO column gives this row the same names as the CFDI query, so the reads
    // further down serve both.
    d.consulta = QStringLiteral("SELECT %1 AS VERSIONCFDI, '' AS COMPLEMENTO, a.UUID, b.CANCELADA FROM "
                                "DATOSELECTRONICA a INNER JOIN RETENCIONES b ON a.SERIE = b.SERIE AND a.FOLIO = b.FOLIO "
                                "WHERE a.FOLIO = ? AND a.SERIE = ?")
                     .arg(conVersion ? QStringLiteral("COALESCE(b.VERSION, '1.0')") : QStringLiteral("'1.0'"));
    // Folio before series, following the placeholders of this query; the header query below takes
    // them the other way round.
    d.parametros = {folio, serie};
  } else {
    d.consulta = AlmacenEmision::ConsultaDocumento(t.tabla, t.detalle);
    // These are positional too and must stay in step with the placeholders of ConsultaDocumento,
    // with folio before series at the end.
    d.parametros = {CadenaTimbre(s_, serie, folio), QString(), folio, serie};
  }
  Registros r = con.Consulta(d.consulta, d.parametros);
  if (!r.Siguiente()) {
    // A document saved and never sealed (the program stopped between its save
    // and its seal) has no electronic data yet: a 4.0 CFDI, or a withholding
    // document of its own version, to carry on.
    const bool conVersion =
        t.retencion() && con.ColumnasDe(t.tabla).contains(QStringLiteral("VERSION"), Qt::CaseInsensitive);
    Registros h = con.Consulta(QStringLiteral("SELECT CANCELADA%1 FROM %2 WHERE SERIE = ? AND FOLIO = ?")
                                   .arg(conVersion ? QStringLiteral(", COALESCE(VERSION, '1.0') AS VERSION") : QString(),
                                        t.tabla),
                               {serie, folio});
    if (!h.Siguiente()) return std::nullopt;
    // The uuid stays empty here, so the document counts as unstamped. Taking a CFDI as 4.0 is what
    // lets RetimbraDocumento and TimbraDocumento carry it on, since they refuse other versions.
    d.version = !t.retencion() ? k40 : conVersion ? h.Texto(QStringLiteral("VERSION")).trimmed() : QStringLiteral("1.0");
    d.cancelado = EstaCancelada(h);
    return d;
  }
  d.version = r.Texto(QStringLiteral("VERSIONCFDI")).trimmed();
  d.cancelado = EstaCancelada(r);
  // The complement is also published in the module state, besides the snapshot that
  // LanzadorDeEmision reads.
  sComplementoDocumento = d.complemento = r.Texto(QStringLiteral("COMPLEMENTO"));
  // Trimmed because an empty uuid is the test for "not stamped" throughout; a column of blanks
  // must not pass for a stamp.
  d.uuid = r.Texto(QStringLiteral("UUID")).trimmed();
  return d;
}

// PDF offers a late stamping to a live unstamped document and then prints; XML asks for a file
// name and writes a duplicate, and refuses a document without a uuid. An unknown table is told to
// the user, a missing document ends quietly, and any other mode does nothing.
void Mod_Documentos::MuestraDocumento(const QString& modo, const QString& tabla, const QString& serie, int folio) {
  // The flags outlive an action, so they are reset here; otherwise the result of the previous
  // document would decide whether this one is printed.
  sIntentoTimbrado = QStringLiteral("NO");
  const TipoDocumento* t = TipoPorTabla(tabla);
  if (!t) {
    s_.mensajes->Muestra(QStringLiteral("Hubo un detalle con el nombre del Tipo de Documeno."), kTituloAplicacion,
                         Icono::Exclamacion);
    return;
  }
  bDocumentoTimbrado = false;
  const std::optional<Documento> d = LeeDocumento(*t, serie, folio);
  if (!d) return;
  if (modo == QLatin1String("PDF")) {
    // A cancelled document is never offered a stamp: it takes the other branch and is printed even
    // without a uuid.
    if (!d->cancelado && d->uuid.isEmpty()) {
      RetimbraDocumento(*d);
    } else {
      bDocumentoTimbrado = true;
      // An issue stopped after its stamp was stored is finished here, and its
      // printout written as at the issue.
      if (CompletaTimbrado(*d)) sIntentoTimbrado = QStringLiteral("SI");
    }
    // A failed attempt still prints, because "SI" records the try and not its success. When the
    // user declines, both flags keep their reset values and nothing opens.
    if (sIntentoTimbrado == QLatin1String("SI") || bDocumentoTimbrado) ImprimeDocumentoBrowser(*d);
  } else if (modo == QLatin1String("XML")) {
    if (d->uuid.isEmpty()) {
      s_.mensajes->Muestra(QStringLiteral("El Documento aún no Está Timbrado"), kTituloAplicacion, Icono::Exclamacion);
      return;
    }
    // Only a suggestion for the dialog: series A and folio 12 give "DuplicadoA12.XML". The chosen
    // path then replaces it.
    sArchivoDuplicado = QStringLiteral("Duplicado") + serie + QString::number(folio) + QStringLiteral(".XML");
    // A cancelled save dialog writes nothing.
    const std::optional<QString> elegido = g_.pideArchivo ? g_.pideArchivo(sArchivoDuplicado) : std::nullopt;
    // Covers a cancelled dialog, an absent hook and an empty name alike.
    if (!elegido || elegido->isEmpty()) return;
    sArchivoDuplicado = *elegido;
    if (t->retencion()) DuplicaXmlRetencion(*d, sArchivoDuplicado);
    else RegeneraTimbradoBrowser(*d, sArchivoDuplicado, true);
  }
}

// Asks first, then for a CFDI checks folder and version, claims the document, seals it if needed,
// posts it and marks it generated. MuestraDocumento reads sIntentoTimbrado afterwards: exits that
// leave "NO" (declined, no folder, version other than 4.0, held by another run) print nothing,
// while those that set "SI" go on to the printout.
void Mod_Documentos::RetimbraDocumento(const Documento& d) {
  Conexion& con = *s_.oConexion;
  // The age counts the installation's local days from the document's date.
  const QDateTime fecha = AlmacenDocumentos::FechaDocumento(con, *d.tipo, d.serie, d.folio);
  // Calendar dates are compared and hours do not count: the 10th at 23:00 to the 14th at 01:00 is
  // 4 days. An invalid date counts as 0 and so gets the plain question.
  const qint64 dias = fecha.isValid() ? fecha.date().daysTo(con.Ahora().date()) : 0;
  if (!s_.mensajes->Pregunta(PreguntaTimbradoTardio(dias), kTituloAplicacion, Icono::Exclamacion)) {
    sIntentoTimbrado = QStringLiteral("NO");
    return;
  }
  if (d.tipo->retencion()) {
    if (d.version == QLatin1String("1.0"))
      s_.mensajes->Muestra(QStringLiteral("Ya no es Posible Timbrar Documentos De Retenciones Versión 1.0"),
                           kTituloAplicacion, Icono::Exclamacion);
    else TimbraRetencionBrowser(d);
    // Also set after the refusal of version 1.0, so that document still opens in its viewer after
    // the message.
    sIntentoTimbrado = QStringLiteral("SI");
    return;
  }
  const auto ruta = AlmacenDocumentos::RutaSerie(con, d.serie.trimmed());
  if (!ruta) return;
  if (d.version != k40) {
    s_.mensajes->Muestra(QStringLiteral("Ya no es Posible Timbrar Documentos Versión 3.3"), kTituloAplicacion,
                         Icono::Exclamacion);
    return;
  }
  // One run alone posts a document: one that a live run holds is left to it.
  std::optional<ReclamoNavegador> reclamo;
  // The optional is declared outside the try so that the claim outlives this block and is released
  // only on return, after the stamp and the generated mark.
  try {
    reclamo.emplace(s_, d.tipo->tabla, d.serie, d.folio);
  } catch (const ErrorBD& e) {
    s_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    sIntentoTimbrado = QStringLiteral("SI");
    return;
  }
  if (reclamo->AvisaOcupado()) return;
  // The stamp counts only once it is stored, never from an empty error text.
  s_.bTimbrado = false;
  s_.sErrorPAC.clear();
  // A document the program left before its seal is carried on from there: its
  // original string and seal, then its XML, stamp and stamped file.
  const bool sellado = Sellado(d);
  // The variable sellado keeps the state from before this call. A document sealed just now
  // therefore has it false and goes to the branch that builds a new XML, even if a file of its
  // name is already in the folder.
  if (!sellado && !SellaDocumento(d)) {
    sIntentoTimbrado = QStringLiteral("SI");
    return;
  }
  // The folder is joined without a separator, so RutaSerie has to return it with its ending slash;
  // series A and folio 12 add "A12.xml".
  const QString archivo = *ruta + d.serie.trimmed() + QString::number(d.folio) + QStringLiteral(".xml");
  QString error;
  if (sellado && QFileInfo::exists(archivo)) {
    // A file written before the SAT retired one of its complement versions is
    // not sent: every PAC would refuse it.
    const QByteArray contenido = Contenido(archivo);
    error = RechazoComplementoNoVigente(contenido, QStringLiteral("%1 %2").arg(d.serie.trimmed()).arg(d.folio));
    // Nor one that breaks a rule of the SAT, which a PAC would refuse.
    if (error.isEmpty())
      error = RechazoReglasSat(con, contenido, QStringLiteral("el documento %1 %2").arg(d.serie.trimmed()).arg(d.folio));
    // The order matters: a refusal text stops the posting, and s_.bTimbrado, cleared above, means
    // something only after the hook has run. Both the hook's answer and that flag must be true.
    bDocumentoTimbrado = error.isEmpty() && g_.timbra(s_, archivo, d.serie, d.folio) && s_.bTimbrado;
    if (bDocumentoTimbrado) RegeneraTimbradoBrowser(d, QString(), false);
  } else {
    // Without a seal from before or without its file, the XML is generated again, and the
    // generator is handed the stamping hook and the stamped-file writer.
    const ResultadoXML r = RegeneraXMLBrowser(d);
    bDocumentoTimbrado = r.timbrado && s_.bTimbrado;
    error = r.error;
  }
  if (bDocumentoTimbrado) {
    // Stamped here as at its issue: the document is generated.
    AlmacenEmision::MarcaGenerado(con, d.tipo->tabla, d.serie, d.folio, QStringLiteral("A"));
  } else {
    // The user reads why it is still unstamped (the PAC's text, or the one that
    // names the PAC that may hold its stamp).
    const QString texto = !s_.sErrorPAC.trimmed().isEmpty() ? s_.sErrorPAC : error;
    // The session's PAC text was cleared before the attempt, so it belongs to this one and goes
    // before the local error. Nothing is shown when both are blank.
    if (!texto.trimmed().isEmpty()) s_.mensajes->Muestra(texto, kTituloAplicacion, Icono::Exclamacion);
  }
  sIntentoTimbrado = QStringLiteral("SI");
}

// Reads the database on each call, so it can confirm a seal made a moment ago. A missing row and
// an empty SELLO both count as unsealed.
bool Mod_Documentos::Sellado(const Documento& d) {
  Registros s = AlmacenEmision::TimbreDe(*s_.oConexion, d.serie, d.folio);
  return s.Siguiente() && !s.Texto(QStringLiteral("SELLO")).isEmpty();
}

// The generator's success is not enough: the seal is read back from the database, and only a
// stored one lets the document go on to the PAC.
bool Mod_Documentos::SellaDocumento(const Documento& d) {
  const bool pago = d.tipo->tabla == QLatin1String("PAGOS");
  if (GeneraCadenaOriginalSellada40(s_, d.serie, d.folio, pago) && Sellado(d)) return true;
  s_.mensajes->Muestra(QStringLiteral("No se pudo sellar el documento %1%2; no se envió al PAC.")
                           .arg(d.serie.trimmed())
                           .arg(d.folio),
                       kTituloAplicacion, Icono::Exclamacion);
  return false;
}

// For CFDI kinds only; callers send withholding documents elsewhere. It may overwrite p.tipoNota,
// so callers set their own value before calling it.
void Mod_Documentos::LanzadorDeEmision(const Documento& d, PeticionImpresion& p) const {
  // A reprint is the printout of the issue: a 4.0 document with a complement
  // prints on its complement's layout; any other on its kind's plain printout.
  p.lanzador = Lanzadores().at(d.tipo->tabla);
  p.encabezado = d.tipo->tabla;
  if (d.version != k40) return;
  const PeticionImpresion emision = ImpresionDe(d.tipo->tabla, d.complemento, false, false);
  // An empty or identical launcher means that the complement has no layout of its own; the plain
  // launcher and the caller's tipoNota then stand.
  if (emision.lanzador.isEmpty() || emision.lanzador == p.lanzador) return;
  p.lanzador = emision.lanzador;
  p.tipoNota = emision.tipoNota;
}

// With opcion 1 the printout is written as a PDF file, and with 0 it opens in the viewer, which
// mantenAbierto keeps open.
void Mod_Documentos::Imprime(const Documento& d, int opcion, bool mantenAbierto) {
  PeticionImpresion p;
  p.consulta = d.consulta;
  p.parametros = d.parametros;
  p.version = d.version;
  p.serie = d.serie;
  p.folio = d.folio;
  p.opcion = opcion;
  p.tipoNota = 0;
  LanzadorDeEmision(d, p);
  p.impuestoPartida = 0;
  p.desglose = 1;
  p.addendaPdf = 0;
  p.vistaPrevia = false;
  p.mantenAbierto = mantenAbierto;
  g_.imprime(s_, p);
}

void Mod_Documentos::ImprimeDocumentoBrowser(const Documento& d) {
  if (d.tipo->retencion()) {
    ImprimeRetencionBrowser(d);
    return;
  }
  // Both flags are needed. A failed attempt has "SI" without the stamp, and a document stamped
  // earlier has the stamp with "NO"; those get the viewer alone, while one stamped now has its PDF
  // written first.
  const bool recienTimbrado = sIntentoTimbrado == QLatin1String("SI") && bDocumentoTimbrado;
  if (recienTimbrado) Imprime(d, 1, false);
  // A credit note with a complement code opens its viewer like any other.
  Imprime(d, 0, true);
}

// Writes the stamped file with the writer of the document's version and kind, refreshes the
// search, then reports. An empty archivo leaves the file unnamed, as after a late stamping;
// conDialogo only decides whether the closing message carries the file's name.
void Mod_Documentos::RegeneraTimbradoBrowser(const Documento& d, const QString& archivo, bool conDialogo) {
  const QString& tabla = d.tipo->tabla;
  const auto* escritor = std::find_if(std::begin(kEscritoresTimbrado), std::end(kEscritoresTimbrado), [&](const auto& e) {
    return d.version == QLatin1String(e.version) && tabla == QLatin1String(e.tabla);
  });
  if (escritor == std::end(kEscritoresTimbrado)) {
    // A 3.3 transfer has no stamped-file writer: nothing is written, and the user is told so.
    Busca();
    s_.mensajes->Muestra(QStringLiteral("No es posible generar el XML timbrado de %1 versión %2; no se generó ningún "
                                        "archivo.")
                             .arg(d.tipo->texto, d.version.isEmpty() ? QStringLiteral("3.3") : d.version),
                         kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  if (!escritor->funcion) {
    NoDisponible(QLatin1String(escritor->escritor));
    return;
  }
  const ResultadoXML r = escritor->funcion(s_, d.serie, d.folio, archivo);
  Busca();
  // Success is judged by the writer's escrito flag, and its error text is what the user reads
  // otherwise.
  if (!r.escrito) {
    s_.mensajes->Muestra(QStringLiteral("No se generó el XML del documento ") + d.serie.trimmed() +
                             QString::number(d.folio) + QStringLiteral(": ") + r.error,
                         kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  s_.mensajes->Muestra(QStringLiteral("Documento Generado ") + tabla + QStringLiteral("  ") +
                           (conDialogo ? QFileInfo(archivo).fileName() : QString()),
                       kTituloAplicacion, Icono::Ninguno);
}

// Payments have their own generator and stamped-file writer; the other kinds share one pair.
// Passing g_.timbra on means that a replaced stamping hook is used here as well as when an
// existing file is posted.
ResultadoXML Mod_Documentos::RegeneraXMLBrowser(const Documento& d) {
  const bool pago = d.tipo->tabla == QLatin1String("PAGOS");
  DespachoTimbrado despacho;
  despacho.timbra = g_.timbra;
  // The kind is captured by value, so the callback does not depend on this method's local
  // variables.
  despacho.escribeTimbrado = [pago](Sesion& s, const QString& serie, int folio) {
    if (pago) GeneraXMLTimbradoPago40(s, serie, folio);
    else GeneraXMLTimbrado40(s, serie, folio);
  };
  const ResultadoXML r = pago ? GeneraXMLPago40(s_, d.serie, d.folio, {}, despacho)
                              : GeneraXML40(s_, d.serie, d.folio, {}, despacho);
  Busca();
  return r;
}

// Seals the document if needed, stamps it and marks it generated. The caller records the attempt
// in sIntentoTimbrado; this method sets only bDocumentoTimbrado, and leaves early without touching
// it when there is no seal.
void Mod_Documentos::TimbraRetencionBrowser(const Documento& d) {
  // A document the program left before its seal is sealed first.
  if (!Sellado(d)) {
    QString error;
    // The seal is attempted only over a string that was made. Whatever these calls return, the
    // stored seal read next decides; when the string succeeds but the seal does not, error may be
    // empty, and the final trimming removes the space left by it.
    if (GeneraCadenaRetencion20(s_, d.serie, d.folio, &error)) GeneraSelloRetencion(s_, d.serie, d.folio);
    if (!Sellado(d)) {
      s_.mensajes->Muestra(QStringLiteral("No se pudo sellar el documento %1%2; no se envió al PAC. %3")
                               .arg(d.serie.trimmed())
                               .arg(d.folio)
                               .arg(error)
                               .trimmed(),
                           kTituloAplicacion, Icono::Exclamacion);
      return;
    }
  }
  // The session flag is read after the call, and both must be true for the document to count as
  // stamped.
  bDocumentoTimbrado = TimbraRetencion20(s_, d.serie, d.folio) && s_.bTimbradoRet;
  if (bDocumentoTimbrado) {
    Conexion& con = *s_.oConexion;
    // A mark after the stamp: retried as the stamp's store is.
    con.EnTransaccionReintentada([&] {
      con.Ejecuta(QStringLiteral("UPDATE RETENCIONES SET GENFACTURA = 'A' WHERE SERIE = ? AND FOLIO = ?"),
                  {d.serie, d.folio});
    });
  } else if (!s_.sErrorPACRet.trimmed().isEmpty()) {
    s_.mensajes->Muestra(s_.sErrorPACRet, kTituloAplicacion, Icono::Exclamacion);
  }
}

// Both reading the data and printing may throw, so a report or database failure is turned into one
// message naming the document.
void Mod_Documentos::ImprimeRetencionBrowser(const Documento& d) {
  const bool v10 = d.version == QLatin1String("1.0");
  QString error;
  try {
    const ConsultaRetencion sql =
        ConsultaReporteRetencion(s_, v10 ? QStringLiteral("1.0") : QStringLiteral("2.0"), d.serie, d.folio);
    // Version 1.0 can no longer be stamped, so it needs no extra PDF step and goes straight to its
    // own printout.
    if (v10) {
      ImprimeRetencion10(s_, sql, d.serie, d.folio, 0);
      return;
    }
    // A document stamped just now gets its PDF, then the viewer.
    if (sIntentoTimbrado == QLatin1String("SI") && bDocumentoTimbrado)
      ImprimeRetencion20(s_, sql, d.serie, d.folio, 1, false, false, QStringLiteral("2.0"));
    ImprimeRetencion20(s_, sql, d.serie, d.folio, 1, false, true, QString());
    return;
  } catch (const ErrorReporte& e) {
    error = e.texto;
  } catch (const ErrorBD& e) {
    error = e.texto;
  }
  s_.mensajes->Muestra(QStringLiteral("No se pudo imprimir el documento ") + d.serie.trimmed() + QString::number(d.folio) +
                           QStringLiteral(": ") + error,
                       kTituloAplicacion, Icono::Exclamacion);
}

// Any version other than "1.0" goes to the 2.0 writer.
void Mod_Documentos::DuplicaXmlRetencion(const Documento& d, const QString& archivo) {
  const ResultadoXMLRetencion r = d.version == QLatin1String("1.0") ? GeneraXMLRetencion10(s_, d.serie, d.folio, archivo)
                                                                    : GeneraXMLRetencion20(s_, d.serie, d.folio, archivo);
  if (!r.escrito) s_.mensajes->Muestra(r.error, kTituloAplicacion, Icono::Exclamacion);
}

// Answers with a text where the browser's actions show messages, so that a caller can export many
// documents and collect the reasons. It never stamps: a document without a uuid is refused. The
// XML goes first, and when it is not written no PDF is attempted.
QString Mod_Documentos::ExportaDocumento(const QString& tabla, const QString& serie, int folio, const QString& archivo,
                                         const OpcionesImpresion& opciones) {
  const TipoDocumento* t = TipoPorTabla(tabla);
  if (!t) return TextoModuloNoDisponible(tabla);
  const std::optional<Documento> d = LeeDocumento(*t, serie, folio);
  if (!d) return QStringLiteral("No se encontró el documento");
  if (d->uuid.isEmpty()) return QStringLiteral("El Documento aún no Está Timbrado");
  if (t->retencion()) {
    const bool v10 = d->version == QLatin1String("1.0");
    const ResultadoXMLRetencion r =
        v10 ? GeneraXMLRetencion10(s_, serie, folio, archivo) : GeneraXMLRetencion20(s_, serie, folio, archivo);
    if (!r.escrito) return r.error;
    // The XML is already written at this point, so a report failure returned from here leaves that
    // file in place.
    try {
      const ConsultaRetencion sql =
          ConsultaReporteRetencion(s_, v10 ? QStringLiteral("1.0") : QStringLiteral("2.0"), serie, folio);
      if (v10) ImprimeRetencion10(s_, sql, serie, folio, 1);
      else ImprimeRetencion20(s_, sql, serie, folio, 1, false, false, QStringLiteral("2.0"));
    } catch (const ErrorReporte& e) {
      return e.texto;
    }
    return {};
  }
  const auto* escritor = std::find_if(std::begin(kEscritoresTimbrado), std::end(kEscritoresTimbrado), [&](const auto& e) {
    return d->version == QLatin1String(e.version) && t->tabla == QLatin1String(e.tabla);
  });
  // A missing row and a row without a function give the same text here, while
  // RegeneraTimbradoBrowser tells them apart.
  if (escritor == std::end(kEscritoresTimbrado) || !escritor->funcion)
    return QStringLiteral("No es posible generar el XML timbrado de %1 versión %2")
        .arg(t->texto, d->version.isEmpty() ? QStringLiteral("3.3") : d->version);
  const ResultadoXML r = escritor->funcion(s_, serie, folio, archivo);
  if (!r.escrito) return r.error;
  ImprimePdf(*d, opciones);
  return {};
}

// The counterpart of Imprime for export and batch: it goes to the PDF file and takes tax,
// breakdown and addenda settings from the caller instead of fixed values. The preview and
// keep-open fields keep the defaults of PeticionImpresion.
void Mod_Documentos::ImprimePdf(const Documento& d, const OpcionesImpresion& opciones) {
  PeticionImpresion p;
  p.consulta = d.consulta;
  p.parametros = d.parametros;
  p.version = d.version;
  p.serie = d.serie;
  p.folio = d.folio;
  p.opcion = 1;
  // Set before LanzadorDeEmision, which replaces it when a 4.0 complement brings its own layout. A
  // credit note starts from 1 here, while Imprime starts from 0.
  p.tipoNota = d.tipo->tabla == QLatin1String("NOTASCRED") ? 1 : 0;
  LanzadorDeEmision(d, p);
  p.impuestoPartida = opciones.impuestoPartida;
  p.desglose = opciones.desglose;
  p.addendaPdf = opciones.addendaPdf;
  g_.imprime(s_, p);
}

// No value covers both an unknown table and a missing document. A CFDI saved but never sealed does
// have a state: version "4.0" with an empty uuid.
std::optional<Mod_Documentos::EstadoDocumento> Mod_Documentos::Estado(const QString& tabla, const QString& serie,
                                                                      int folio) {
  const TipoDocumento* t = TipoPorTabla(tabla);
  if (!t) return std::nullopt;
  const std::optional<Documento> d = LeeDocumento(*t, serie, folio);
  if (!d) return std::nullopt;
  return EstadoDocumento{d->version, d->uuid, d->cancelado};
}

// The batch counterpart of RetimbraDocumento: it asks nothing, returns its refusals in the
// result's error, and builds the XML anew instead of posting a file already in the folder.
ResultadoXML Mod_Documentos::TimbraDocumento(const QString& tabla, const QString& serie, int folio) {
  const TipoDocumento* t = TipoPorTabla(tabla);
  const std::optional<Documento> d = t ? LeeDocumento(*t, serie, folio) : std::nullopt;
  ResultadoXML r;
  // The test of d comes first because an unknown table leaves t null, and d is then empty too;
  // reordering it would dereference a null pointer.
  if (!d || t->retencion() || d->version != k40) {
    r.error = QStringLiteral("Ya no es Posible Timbrar Documentos Versión 3.3");
    return r;
  }
  std::optional<ReclamoNavegador> reclamo;
  try {
    reclamo.emplace(s_, t->tabla, serie, folio);
  } catch (const ErrorBD& e) {
    r.error = e.texto;
    return r;
  }
  // Returned as text rather than through AvisaOcupado, which would stop a batch with a message
  // box.
  if (reclamo->Ocupado()) {
    r.error = reclamo->TextoOcupado();
    return r;
  }
  const bool pago = t->tabla == QLatin1String("PAGOS");
  DespachoTimbrado despacho;
  despacho.timbra = g_.timbra;
  despacho.escribeTimbrado = [pago](Sesion& s, const QString& se, int fo) {
    if (pago) GeneraXMLTimbradoPago40(s, se, fo);
    else GeneraXMLTimbrado40(s, se, fo);
  };
  // The result is complete before the local variables are destroyed, so the claim covers the whole
  // generation and stamping.
  return pago ? GeneraXMLPago40(s_, serie, folio, {}, despacho) : GeneraXML40(s_, serie, folio, {}, despacho);
}

// Does nothing for an unknown table, a withholding document or one that is not found.
void Mod_Documentos::ImprimePdf(const QString& tabla, const QString& serie, int folio,
                                const OpcionesImpresion& opciones) {
  const TipoDocumento* t = TipoPorTabla(tabla);
  if (!t || t->retencion()) return;
  if (const std::optional<Documento> d = LeeDocumento(*t, serie, folio)) {
    // An issue stopped halfway is finished before printing; the answer is not needed, since the
    // PDF is made either way.
    CompletaTimbrado(*d);
    ImprimePdf(*d, opciones);
  }
}

// Finishes the document if its issue stopped, then checks that both files exist, in that order, so
// files made just now count. An empty answer lets the mail go on.
QString Mod_Documentos::PreparaCorreo(const QString& tabla, const QString& serie, int folio) {
  const TipoDocumento* t = TipoPorTabla(tabla);
  if (!t) return TextoModuloNoDisponible(tabla);
  const QString clave = serie.trimmed() + QString::number(folio);
  const std::optional<Documento> d = LeeDocumento(*t, serie, folio);
  if (!d) return QStringLiteral("No se encontró el documento ") + clave;
  // The PDF is written only for a document finished in this call; for others the files must
  // already be in the folder.
  if (CompletaTimbrado(*d)) Imprime(*d, 1, false);
  // A series without its folder is told by the mail's own step.
  const auto ruta = AlmacenDocumentos::RutaSerie(*s_.oConexion, serie.trimmed());
  if (!ruta) return {};
  QStringList faltan;
  // The letter case of the extensions matters on file systems that distinguish it. If A12 lacks
  // both files, the message lists "A12.xml ni A12.PDF".
  for (const char* extension : {".xml", ".PDF"})
    if (!QFileInfo::exists(*ruta + clave + QLatin1String(extension))) faltan << clave + QLatin1String(extension);
  if (faltan.isEmpty()) return {};
  return QStringLiteral("No se puede enviar por correo el documento %1: no se encontró %2 en %3 y no se pudo generar "
                        "aquí. Ábralo con \"Visualizar PDF\", que lo termina o dice qué le falta, y vuelva a enviarlo.")
      .arg(clave, faltan.join(QStringLiteral(" ni ")), *ruta);
}

// Finishes only a live, stamped 4.0 CFDI, and returns true only when the file was written and the
// document marked. Once marked "A" a later call returns false, so callers may try it on each view,
// print or mailing.
bool Mod_Documentos::CompletaTimbrado(const Documento& d) {
  if (d.tipo->retencion() || d.cancelado || d.uuid.isEmpty() || d.version != k40) return false;
  Conexion& con = *s_.oConexion;
  // The table name cannot be a query parameter, so it comes from TipoDocumento, while series and
  // folio are bound. NULL becomes empty text, which is neither "S" nor "E", and the document is
  // left alone.
  const QString marca =
      con.Escalar(QStringLiteral("SELECT COALESCE(GENFACTURA, '') FROM %1 WHERE SERIE = ? AND FOLIO = ?").arg(d.tipo->tabla),
                  {d.serie, d.folio})
          .toString()
          .trimmed();
  // "S": saved for issue and never marked generated, or "E": claimed by an issue
  // run; either way the issue stopped somewhere after the stamp was stored.
  if (marca != QLatin1String("S") && marca != QLatin1String("E")) return false;
  // A run still working on it writes its file itself.
  const ReclamoNavegador reclamo(s_, d.tipo->tabla, d.serie, d.folio);
  if (reclamo.AvisaOcupado()) return false;
  // The stamped file is rebuilt from the stored stamp; the writer checks the
  // seal, the original string and the stamp before it replaces anything.
  const ResultadoXML r = d.tipo->tabla == QLatin1String("PAGOS") ? GeneraXMLTimbradoPago40(s_, d.serie, d.folio)
                                                                 : GeneraXMLTimbrado40(s_, d.serie, d.folio);
  // The mark comes only after the file is written; a failed writing does not set "A" here, so a
  // document that was not completed is not passed off as generated.
  if (!r.escrito) return false;
  AlmacenEmision::MarcaGenerado(con, d.tipo->tabla, d.serie, d.folio, QStringLiteral("A"));
  Busca();
  return true;
}
