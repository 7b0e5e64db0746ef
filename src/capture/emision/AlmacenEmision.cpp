/*
 * Builds and runs the SQL behind saving and issuing documents, on a connection that the caller
 * passes in. A save draws a folio under a named lock, then copies the user's scratch taxes,
 * customs data and addenda into final rows carrying the document's series and folio. Issuing works
 * through claims: a run marks itself present, moves GENFACTURA from "S" to "E" and records its id
 * in RECLAMOS_EMISION, and a later release puts "S" back where that is still allowed. Names of
 * document tables pass through one lookup before they are spliced into SQL, while values travel as
 * positional parameters, so the order of each list must match its statement.
 */
#include "capture/emision/AlmacenEmision.h"

#include <QUuid>
#include <map>

#include "capture/emision/ClasesDocumento.h"
#include "cfdi/ConsultasCfdi.h"
#include "cfdi/EstadoDocumento.h"
#include "platform/db/Conexion.h"

namespace AlmacenEmision {

namespace {

// Parameters go branch, kind, series here, while the next statement takes series, branch, kind;
// the callers bind by position, so the two lists are not interchangeable.
const QString kSerieDeCaptura = QStringLiteral(
    "SELECT SERIE FROM CLAFIEL WHERE SUCURSAL = ? AND TIPO_DOCUMENTO = ? AND SERIE = ?");
const QString kExisteSerie = QStringLiteral(
    "SELECT COUNT(*) FROM CLAFIEL WHERE SERIE = ? AND SUCURSAL = ? AND TIPO_DOCUMENTO = ?");
// Identifiers cannot be bound as parameters, so %1 and %2 are filled as text, from pairs that were
// first matched against the table below.
const QString kExisteEnCatalogo = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?");
// Table and column are accepted as a pair: CAT_COLONIA with DESCOLONIA passes, CAT_COLONIA with
// C_DESCRIPCION does not.
const char* const kCatalogosDireccion[][2] = {
    {"CAT_PAIS", "C_PAIS"},           {"CAT_ESTADOS", "C_DESCRIPCION"},   {"CAT_CODIGOPOSTAL", "C_CODIGOPOSTAL"},
    {"CAT_COLONIA", "DESCOLONIA"},    {"CAT_LOCALIDAD", "C_DESCRIPCION"}, {"CAT_MUNICIPIO", "C_DESCRIPCION"},
};
// MAX over no rows is NULL, which COALESCE turns into 0, so a new series starts at 1; a series
// whose highest folio is 41 gives 42, and gaps below the highest are not reused.
const QString kSiguienteFolio = QStringLiteral("SELECT COALESCE(MAX(FOLIO), 0) + 1 FROM %1 WHERE SERIE = ?");
const QString kExisteDocumento = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SERIE = ? AND FOLIO = ?");

// Scratch taxes with the SAT key of their tax: the first catalog row whose
// description or key equals the scratch value, NULL when none.
const QString kTemporalesImpuestos = QStringLiteral(
    "SELECT T.CONTROL, T.PARTIDA, T.ARTICULO, T.RETENCIONOTRASLADO, T.BASE, "
    "(SELECT C.C_IMPUESTO FROM CAT_IMPUESTO C WHERE C.DESCRIPCION = T.IMPUESTO OR C.C_IMPUESTO = T.IMPUESTO "
    "ORDER BY C.C_IMPUESTO LIMIT 1) AS CLAVEIMPUESTO, "
    "T.DESCRIPCIONIMPUESTO, T.TIPOFACTOR, T.TASAOCUOTA, T.IMPORTE "
    "FROM TEMP_IMPUESTOS T WHERE T.FOLIO_TEMP = ? AND T.QUIEN = ? ORDER BY T.CONTROL, T.PARTIDA");
const QStringList kColumnasImpuestos = {"CONTROL", "PARTIDA", "ARTICULO", "RETENCIONOTRASLADO", "BASE",
                                        "CLAVEIMPUESTO", "DESCRIPCIONIMPUESTO", "TIPOFACTOR", "TASAOCUOTA", "IMPORTE"};
// Same length and order as kColumnasImpuestos, differing in the sixth name alone: the key found as
// CLAVEIMPUESTO is stored in IMPUESTO. Where the catalog pairs IVA with 002, a scratch row holding
// either text is stored as 002.
const QStringList kDestinoImpuestos = {"CONTROL", "PARTIDA", "ARTICULO", "RETENCIONOTRASLADO", "BASE",
                                       "IMPUESTO", "DESCRIPCIONIMPUESTO", "TIPOFACTOR", "TASAOCUOTA", "IMPORTE"};

const QString kTemporalesAduanas = QStringLiteral(
    "SELECT ARTICULO, NOPEDIMENTO, FECHAPEDIMENTO, ADUANA, PATENTE, CONTROL, PARTIDA, NOPEDIMENTOCONCATENADO "
    "FROM TEMP_DATOSADUANALES WHERE FOLIO_TEMP = ? AND QUIEN = ? ORDER BY CONTROL, PARTIDA");
const QStringList kColumnasAduanas = {"ARTICULO", "NOPEDIMENTO", "FECHAPEDIMENTO", "ADUANA",
                                      "PATENTE",  "CONTROL",     "PARTIDA",        "NOPEDIMENTOCONCATENADO"};

// Here the scratch rows are found by SERIE, FOLIO and QUIEN instead of FOLIO_TEMP and QUIEN; the
// matching delete takes the same three values in the same order.
const QString kTemporalesAddenda = QStringLiteral(
    "SELECT PARTIDA, NOMBREADDENDA, NOMCAMPO, VALORCAMPO FROM TEMP_ADDENDA "
    "WHERE SERIE = ? AND FOLIO = ? AND QUIEN = ? ORDER BY PARTIDA");
const QString kBorraTemporalesAddenda = QStringLiteral(
    "DELETE FROM TEMP_ADDENDA WHERE SERIE = ? AND FOLIO = ? AND QUIEN = ?");
const QStringList kColumnasAddenda = {"PARTIDA", "NOMBREADDENDA", "NOMCAMPO", "VALORCAMPO"};
const QString kSerieLiverpool = QStringLiteral("TEMPO");

const QString kBorraTemporales = QStringLiteral("DELETE FROM %1 WHERE FOLIO_TEMP = ? AND QUIEN = ?");
const QString kMarcaGenerado = QStringLiteral("UPDATE %1 SET GENFACTURA = ? WHERE SERIE = ? AND FOLIO = ?");
// The test on 'S' sits inside the UPDATE, so checking and claiming are one step: of two runs that
// try together, one changes a row and the other gets a count of 0. %2 receives the condition for
// an active document.
const QString kReclamaEmision = QStringLiteral(
    "UPDATE %1 SET GENFACTURA = 'E' WHERE SERIE = ? AND FOLIO = ? AND GENFACTURA = 'S' AND %2");
// A claimed document's row, written as it stands: the row's lock makes two
// takers of one claim whose run is gone wait for each other.
const QString kReclamado = QStringLiteral(
    "UPDATE %1 SET GENFACTURA = 'E' WHERE SERIE = ? AND FOLIO = ? AND GENFACTURA = 'E' AND %2");
const QString kRegistroReclamo = QStringLiteral(
    "SELECT CORRIDA, DONDE FROM RECLAMOS_EMISION WHERE TABLA = ? AND SERIE = ? AND FOLIO = ?");
const QString kBorraReclamo =
    QStringLiteral("DELETE FROM RECLAMOS_EMISION WHERE TABLA = ? AND SERIE = ? AND FOLIO = ?");
// The last parameter is the owner read earlier. If another run has replaced it meanwhile, no row
// matches and the count of 0 tells the caller that it lost.
const QString kRetomaReclamo = QStringLiteral(
    "UPDATE RECLAMOS_EMISION SET CORRIDA = ?, DONDE = ?, CUANDO = ? WHERE TABLA = ? AND SERIE = ? AND FOLIO = ? "
    "AND CORRIDA = ?");
// CORRIDA in the condition keeps a run from deleting the record of a claim that another run has
// taken over.
const QString kSueltaReclamo = QStringLiteral(
    "DELETE FROM RECLAMOS_EMISION WHERE TABLA = ? AND SERIE = ? AND FOLIO = ? AND CORRIDA = ?");
// Each %1 takes the same table name, which ties the subquery to the row being updated. A non-empty
// UUID in DATOSELECTRONICA blocks the return to 'S', so a stamped document does not go back to the
// waiting ones; a NULL or empty UUID does not block it.
const QString kDevuelveEmision = QStringLiteral(
    "UPDATE %1 SET GENFACTURA = 'S' WHERE SERIE = ? AND FOLIO = ? AND GENFACTURA = 'E' AND NOT EXISTS "
    "(SELECT 1 FROM DATOSELECTRONICA D WHERE D.SERIE = %1.SERIE AND D.FOLIO = %1.FOLIO AND COALESCE(D.UUID, '') <> '')");
// Sorted by folio alone, so documents of different series can be interleaved, and the order
// between equal folios is not defined.
const QString kPendientesDeEmision = QStringLiteral(
    "SELECT H.SERIE, H.FOLIO FROM %1 H WHERE H.GENFACTURA IN ('S', 'E') AND %2 AND %3 ORDER BY H.FOLIO");
const QString kComplemento = QStringLiteral("SELECT COMPLEMENTO FROM %1 WHERE SERIE = ? AND FOLIO = ?");
const QString kAddenda = QStringLiteral(
    "SELECT NOMBREADDENDA, NOMCAMPO, VALORCAMPO FROM ADDENDA WHERE SERIE = ? AND FOLIO = ?");
const QString kTimbre = QStringLiteral(
    "SELECT UUID, FECHATIMBRADO, TIMBRADO, SELLO, CERTIFICADOSAT FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?");

// The document query's columns in order: the expression and its name. Two
// columns are named ADDENDA and two COMPLEMENTO; a reader by name gets the first.
const struct {
  // SQL text placed in the select list as it stands, except for TIPOCOMPROBANTE and the
  // @CADENAORIG marker, which ConsultaDocumento replaces. The two CAST(? ...) entries bind by
  // position: swapping them would exchange the stamp text and the addenda text.
  const char* expresion;
  const char* nombre;
} kColumnasDocumento[] = {
    {"B.SUCURSAL", "SUCURSAL"}, {"B.FOLIO", "FOLIO"}, {"B.SERIE", "SERIE"}, {"B.FECHA", "FECHA"},
    {"B.TIPOCAMBIO", "TIPOCAMBIO"}, {"A.IMGCBBPAC", "IMGCBBPAC"}, {"A.SELLOSAT", "SELLOSAT"}, {"A.UUID", "UUID"},
    {"A.FECHATIMBRADO", "FECHATIMBRADO"}, {"A.ANIOAPROB", "ANIOAPROB"}, {"A.NOAPROB", "NOAPROB"},
    {"CAST(A.ANIOAPROB AS VARCHAR(4)) || '/' || A.NOAPROB", "ANIONO"}, {"''", "TIPOCOMPROBANTE"},
    {"CAST(? AS VARCHAR(8000))", "CADENATIMBRE"}, {"@CADENAORIG", "CADENAORIG"}, {"B.NOMVENDEDOR", "NOMVENDEDOR"},
    {"C.CANTIDAD", "CANTIDAD"}, {"C.ARTICULO", "ARTICULO"}, {"C.DESCRIPCION", "DESCRIPCION"}, {"C.PRECIO", "PRECIO"},
    {"C.IMPUESTO", "IMPUESTO"}, {"C.IMPORTE", "IMPORTE"}, {"B.TOTAL", "TOTAL"}, {"C.UNIDAD", "UNIDAD"},
    {"B.COLONIA", "COLONIA"}, {"B.CIUDAD", "CIUDAD"}, {"B.ESTADO", "ESTADO"}, {"B.CP", "CP"}, {"B.RFC", "RFC"},
    {"B.NOMBRE", "NOMBRE"}, {"B.DIRECCION", "DIRECCION"}, {"B.DESCUENTO", "DESCUENTO"}, {"B.RETIVA", "RETIVA"},
    {"B.PORCENTAJEIEPS", "PORCENTAJEIEPS"}, {"B.PAIS", "PAIS"}, {"B.CLIENTE", "CLIENTE"}, {"B.SUBTOTAL", "SUBTOTAL"},
    {"B.TOTALIMPUESTO", "TOTALIMPUESTO"}, {"B.MONEDA", "MONEDA"}, {"B.PORCENTAJEIVA", "PORCENTAJEIVA"},
    {"CASE WHEN LENGTH(B.DELEGACION) = 0 THEN '' ELSE 'DELEG. ' || B.DELEGACION END", "DELEGACION"},
    {"B.OBSERVACIONES", "OBSERVACIONES"}, {"B.VENDEDOR", "VENDEDOR"}, {"A.SELLO", "SELLO"},
    {"A.CERTIFICADO", "CERTI"}, {"A.CERTIFICADOSAT", "CERTIFICADOSAT"}, {"B.PLAZO", "PLAZO"},
    {"A.NOCERTIFICADO", "CERTIFICADO"}, {"CAST(? AS VARCHAR(8000))", "ADDENDA"}, {"B.IEPS", "IEPS"},
    {"'IEPS ' || CAST(B.PORCENTAJEIEPS AS VARCHAR(5)) || ' %'", "PORIEPS"}, {"B.RETENCION1", "RETENCION1"},
    {"B.RETENCION2", "RETENCION2"}, {"B.DESCRIPRET1", "DESCRIPRET1"}, {"B.DESCRIPRET2", "DESCRIPRET2"},
    {"B.DESCRIPDESCUENTO", "DESCRIPDESCUENTO"}, {"B.RETISR", "RETISR"}, {"B.LETRA", "LETRA"},
    {"B.METODOPAGO", "METODOPAGO"}, {"B.LUGAREXPEDICION", "LUGAREXPEDICION"}, {"B.REGIMEN", "REGIMEN"},
    {"B.NUMCTAPAG", "NUMCTAPAG"}, {"B.ADDENDA", "ADDENDA"}, {"B.COMPLEMENTO", "COMPLEMENTO"},
    {"B.FORMAPAGO", "FORMAPAGO"}, {"B.TIPODECOMPROBANTE", "TIPODECOMPROBANTE"}, {"B.CONFIRMACION", "CONFIRMACION"},
    {"B.COMP_RELACIONADOS", "COMP_RELACIONADOS"}, {"B.RESIDENCIAFISCAL", "RESIDENCIAFISCAL"},
    {"B.NUMREGIDTRIB", "NUMREGIDTRIB"}, {"B.USOCFDI", "USOCFDI"},
    {"B.TOTALIMPUESTOSTRASLADADOS", "TOTALIMPUESTOSTRASLADADOS"},
    {"B.TOTALIMPUESTOSRETENIDOS", "TOTALIMPUESTOSRETENIDOS"}, {"C.CLAVEUNIDAD", "CLAVEUNIDAD"},
    {"C.CLAVEPRODSERV", "CLAVEPRODSERV"}, {"C.CONTROL", "CONTROL"}, {"C.DESCUENTOART", "DESCUENTOART"},
    {"C.CLAVEPREDIAL", "CLAVEPREDIAL"}, {"B.EXPORTACION", "EXPORTACION"},
    {"B.REGIMENFISCALRECEPTOR", "REGIMENFISCALRECEPTOR"}, {"C.OBJETOIMP", "OBJETOIMP"},
    {"B.VERSIONCFDI", "VERSIONCFDI"}, {"B.CANCELADA", "CANCELADA"}, {"B.COMPLEMENTO", "COMPLEMENTO"},
};

// The payment columns of a receipt's document query, after the line discount.
const char* const kColumnasPagoRecibo[] = {
    "VERSION",         "FECHAPAGO",   "FORMADEPAGOP", "MONEDAP",         "TIPOCAMBIOP", "MONTO",
    "NUMOPERACION",    "RFCEMISORCTAORD", "NOMBANEXTORD", "CTAORDENANTE", "RFCEMISORCTABEN", "CTABENEFICIARIO",
    "TIPOCADPAGO",     "CERTPAGO",    "CADPAGO",      "SELLOPAGO",       "CONTROL_RP"};

// The CFDI type letter of a header table's documents ("" for the notes without one).
QString LetraTipo(const QString& encabezado) {
  static const std::map<QString, QString> letras = {{QStringLiteral("FACTURAS"), QStringLiteral("I")},
                                                    {QStringLiteral("NOTASCRED"), QStringLiteral("E")},
                                                    {QStringLiteral("PAGOS"), QStringLiteral("P")},
                                                    {QStringLiteral("TRASLADOS"), QStringLiteral("T")}};
  const auto l = letras.find(encabezado);
  // A header table outside the map is no error here; its query ends up with an empty literal as
  // TIPOCOMPROBANTE.
  return l == letras.end() ? QString() : l->second;
}

// A document table named by the caller, checked against the fixed list.
QString Tabla(const QString& nombre, bool detalle = false) {
  // Header and detail names are looked up separately, so a detail table given without `detalle` is
  // not accepted as a header.
  const ClaseDocumento* t = detalle ? ClasePorDetalle(nombre) : ClasePorEncabezado(nombre);
  // Throwing here stops an unknown name before it becomes part of a statement.
  if (!t) throw ErrorBD{QStringLiteral("Tabla de documento desconocida: ") + nombre, {}};
  // Returns the spelling held by the list, not the caller's text, so that what enters the SQL is
  // the list's own.
  return QString::fromLatin1(detalle ? t->detalle : t->encabezado);
}

// Copies rows of a scratch query into `destino`, adding series and folio; the
// source columns map one to one onto `columnasDestino`.
int Copia(Conexion& con, const QString& consulta, const QVariantList& parametros, const QStringList& columnasFuente,
          const QString& destino, const QStringList& columnasDestino, const QString& serie, int folio) {
  // Opens no transaction of its own: if an insert fails halfway, undoing the earlier rows depends
  // on the transaction the caller has open.
  Registros r = con.Consulta(consulta, parametros);
  // SERIE and FOLIO lead the column list, just as the two values lead each row below; the
  // remaining names and values must keep the same order and count.
  QStringList columnas = {QStringLiteral("SERIE"), QStringLiteral("FOLIO")};
  columnas += columnasDestino;
  int n = 0;
  while (r.Siguiente()) {
    QVariantList valores = {serie, folio};
    // Read by source name but inserted by position, which is what lets a source column land under
    // a different destination name.
    for (const QString& c : columnasFuente) valores << r.Valor(c);
    con.Inserta(destino, columnas, valores);
    ++n;
  }
  // Zero means that the scratch query found nothing, which is a normal result and not a failure.
  return n;
}

int CopiaAddenda(Conexion& con, const QString& serieTemp, int folioTemp, const QString& serie, int folio,
                 const QString& quien, bool mueve) {
  const int n = Copia(con, kTemporalesAddenda, {serieTemp, folioTemp, quien}, kColumnasAddenda,
                      QStringLiteral("ADDENDA"), kColumnasAddenda, serie, folio);
  // Deletes after the copy with the same key it read by. The delete covers whatever matches that
  // key at this moment, and the returned count is still that of the rows copied.
  if (mueve) con.Ejecuta(kBorraTemporalesAddenda, {serieTemp, folioTemp, quien});
  return n;
}

}  // namespace

// Nullopt keeps "no such series" apart from a row whose text is empty. The query has no ORDER BY,
// so with several matches the row returned is whichever comes first.
std::optional<QString> SerieDeCaptura(Conexion& con, const QString& sucursal, const QString& tipoSerie,
                                      const QString& serie) {
  Registros r = con.Consulta(kSerieDeCaptura, {sucursal, tipoSerie, serie});
  if (!r.Siguiente()) return std::nullopt;
  return r.Texto(QStringLiteral("SERIE"));
}

bool ExisteEnCatalogo(Conexion& con, const QString& tabla, const QString& columna, const QString& valor) {
  // The comparison is case-sensitive, so the caller must write both names in capitals as listed.
  // The value itself is bound, and one matching row is enough.
  for (const auto& c : kCatalogosDireccion)
    if (tabla == QLatin1String(c[0]) && columna == QLatin1String(c[1]))
      return con.Escalar(kExisteEnCatalogo.arg(tabla, columna), {valor}).toLongLong() > 0;
  // Reached when no pair matched and before any query has run; an unknown catalog is thus an
  // error, not an answer of false.
  throw ErrorBD{QStringLiteral("Catálogo desconocido: ") + tabla, {}};
}

bool ExisteSerie(Conexion& con, const QString& serie, const QString& sucursal, const QString& tipoSerie) {
  return con.Escalar(kExisteSerie, {serie, sucursal, tipoSerie}).toLongLong() > 0;
}

// A plain read that reserves nothing: two callers can get the same number until one of them saves
// its document. It suits showing a folio; ReservaFolio is for the save.
int SiguienteFolio(Conexion& con, const QString& encabezado, const QString& serie) {
  return con.Escalar(kSiguienteFolio.arg(Tabla(encabezado)), {serie}).toInt();
}

int ReservaFolio(Conexion& con, const QString& encabezado, const QString& serie) {
  // The lock must come before the read, or two saves could both see 41 as the highest and both
  // take 42. Its name joins table and series, for example "FOLIO FACTURAS A", so saves in other
  // series or tables do not wait for this one.
  con.BloqueaNombre(QStringLiteral("FOLIO %1 %2").arg(Tabla(encabezado), serie));
  return SiguienteFolio(con, encabezado, serie);
}

bool ExisteDocumento(Conexion& con, const QString& encabezado, const QString& serie, int folio) {
  return con.Escalar(kExisteDocumento.arg(Tabla(encabezado)), {serie, folio}).toLongLong() > 0;
}

void Inserta(Conexion& con, const QString& tabla, const QStringList& columnas, const QVariantList& valores) {
  con.Inserta(tabla, columnas, valores);
}

int CopiaImpuestos(Conexion& con, const QString& serie, int folio, int folioTemp, const QString& quien) {
  return Copia(con, kTemporalesImpuestos, {folioTemp, quien}, kColumnasImpuestos, QStringLiteral("IMPUESTOS"),
               kDestinoImpuestos, serie, folio);
}

int CopiaAduanas(Conexion& con, const QString& serie, int folio, int folioTemp, const QString& quien) {
  return Copia(con, kTemporalesAduanas, {folioTemp, quien}, kColumnasAduanas, QStringLiteral("DATOSADUANALES"),
               kColumnasAduanas, serie, folio);
}

int CopiaAddendaLiverpool(Conexion& con, const QString& serie, int folio, int folioTemp, const QString& quien,
                          bool mueve) {
  return CopiaAddenda(con, kSerieLiverpool, folioTemp, serie, folio, quien, mueve);
}

int CopiaAddendaCaptura(Conexion& con, const QString& serie, int folio, const QString& quien, bool mueve) {
  return CopiaAddenda(con, QString(), 0, serie, folio, quien, mueve);
}

void BorraTemporales(Conexion& con, const QString& tabla, int folioTemp, const QString& quien) {
  // A name outside this list is skipped silently, unlike the document tables, where an unknown
  // name throws. The match ignores case, and the name is written in capitals into the statement.
  static const QStringList kTablas = {"TEMP_IMPUESTOS", "TEMP_DATOSADUANALES", "TEMP_ADDENDA", "TEMP_PAGOS_DETDR"};
  if (!kTablas.contains(tabla, Qt::CaseInsensitive) || !con.ExisteTabla(tabla)) return;
  con.Ejecuta(kBorraTemporales.arg(tabla.toUpper()), {folioTemp, quien});
}

// Two deletes because the addenda rows sit under two keys: series TEMPO with its temporary folio,
// and the empty series with folio 0.
void BorraAddendaTemporal(Conexion& con, int folioTempLiverpool, const QString& quien) {
  con.Ejecuta(kBorraTemporalesAddenda, {kSerieLiverpool, folioTempLiverpool, quien});
  con.Ejecuta(kBorraTemporalesAddenda, {QString(), 0, quien});
}

void MarcaGenerado(Conexion& con, const QString& encabezado, const QString& serie, int folio, const QString& marca) {
  // Built outside the retried block, so an unknown table throws at once and the retries repeat the
  // UPDATE alone. Repeating it does no harm, since it writes the same mark again.
  const QString sql = kMarcaGenerado.arg(Tabla(encabezado));
  con.EnTransaccionReintentada([&] { con.Ejecuta(sql, {marca, serie, folio}); });
}

// The random id tells runs apart even on one workstation, which is why claims compare the id and
// use the station name only to inform.
CorridaEmision::CorridaEmision(Conexion& con, const QString& estacion)
    : con_(con), id_(QUuid::createUuid().toString(QUuid::WithoutBraces)), estacion_(estacion.trimmed()) {
  // The name, "EMISION " plus the id, must be built the same way here, in the destructor and in
  // ReclamaEmision; a difference would make a working run look gone and let its claims be taken
  // over.
  con_.MarcaPresencia(QStringLiteral("EMISION ") + id_);
}

CorridaEmision::~CorridaEmision() {
  try {
    // A destructor is noexcept by default, so an ErrorBD that left it would end the program; hence
    // the catch.
    con_.QuitaPresencia(QStringLiteral("EMISION ") + id_);
  } catch (const ErrorBD&) {
    // A connection that is gone has dropped the mark with it.
  }
}

// Tries three cases in order: waiting, already claimed, neither. Say two runs want FACTURAS A 15
// in "S": the first changes one row and gets Tomado; the second changes none, finds "E" with the
// first run's record and, while that run is present, gets Ocupado. Once the first is gone, the
// second gets Retomado. The caller should go on to issue only when Propio() is true.
Reclamo ReclamaEmision(CorridaEmision& corrida, const QString& encabezado, const QString& serie, int folio) {
  Conexion& con = corrida.Con();
  const QString tabla = Tabla(encabezado);
  Reclamo r;
  con.EnTransaccionReintentada([&] {
    // The block may run again after a failed attempt, so the result is reset to keep a state or
    // station from that attempt out of the answer.
    r = Reclamo{};
    const QVariantList llave = {tabla, serie, folio};
    if (con.Ejecuta(kReclamaEmision.arg(tabla, CondicionVigente(tabla)), {serie, folio}) > 0) {
      // A record may remain from an earlier claim of the same document; removing it first leaves
      // the new one as the single record for this key. Mark and record change in one transaction,
      // so they stand or fall together.
      con.Ejecuta(kBorraReclamo, llave);
      con.Inserta(QStringLiteral("RECLAMOS_EMISION"), {"TABLA", "SERIE", "FOLIO", "CORRIDA", "DONDE", "CUANDO"},
                  {tabla, serie, folio, corrida.Id(), corrida.Estacion(), con.Ahora()});
      r.estado = Reclamo::Estado::Tomado;
      return;
    }
    // Writes "E" over "E" to hold the row before its record is read, so the owner seen below
    // cannot be replaced by another taker in between. A count of 0 means the document is neither
    // waiting nor claimed, or not active, and the state stays NoPendiente.
    if (con.Ejecuta(kReclamado.arg(tabla, CondicionVigente(tabla)), {serie, folio}) == 0) return;
    Registros registro = con.Consulta(kRegistroReclamo, llave);
    const bool registrado = registro.Siguiente();
    const QString dueno = registrado ? registro.Texto(QStringLiteral("CORRIDA")) : QString();
    r.estacion = registrado ? registro.Texto(QStringLiteral("DONDE")).trimmed() : QString();
    // Asking again for a document this run already holds succeeds without writing a new record.
    if (registrado && dueno == corrida.Id()) {
      r.estado = Reclamo::Estado::Tomado;
      return;
    }
    // Presence decides, not the age of the claim: CUANDO is not consulted, so a slow run keeps its
    // documents for as long as it is marked present.
    if (registrado && con.PresenciaViva(QStringLiteral("EMISION ") + dueno)) {
      r.estado = Reclamo::Estado::Ocupado;
      return;
    }
    // The run that claimed it is gone (a claim without its record is one of a
    // program that recorded none): one taker alone moves the record to itself.
    bool retomado = false;
    // With a record, its owner is swapped for this run; without one there is nothing to compare,
    // so a record is inserted, and `estacion` stays empty because the former workstation is
    // unknown.
    if (registrado) {
      retomado = con.Ejecuta(kRetomaReclamo, {corrida.Id(), corrida.Estacion(), con.Ahora(), tabla, serie, folio, dueno}) > 0;
    } else {
      con.Inserta(QStringLiteral("RECLAMOS_EMISION"), {"TABLA", "SERIE", "FOLIO", "CORRIDA", "DONDE", "CUANDO"},
                  {tabla, serie, folio, corrida.Id(), corrida.Estacion(), con.Ahora()});
      retomado = true;
    }
    // In both outcomes `estacion` keeps the workstation read from the earlier record, not the
    // caller's own.
    r.estado = retomado ? Reclamo::Estado::Retomado : Reclamo::Estado::Ocupado;
  });
  return r;
}

void SueltaReclamo(CorridaEmision& corrida, const QString& encabezado, const QString& serie, int folio) {
  Conexion& con = corrida.Con();
  const QString tabla = Tabla(encabezado);
  con.EnTransaccionReintentada([&] {
    // Deleting the record doubles as the proof of ownership: a count of 0 means this run holds no
    // claim, and the document's mark must then be left alone.
    if (con.Ejecuta(kSueltaReclamo, {tabla, serie, folio, corrida.Id()}) == 0) return;
    // May change nothing, when the document is stamped or no longer "E"; the record is gone all
    // the same, because both statements belong to one transaction.
    con.Ejecuta(kDevuelveEmision.arg(tabla), {serie, folio});
  });
}

std::vector<std::pair<QString, int>> PendientesDeEmision(Conexion& con, const QString& encabezado,
                                                        const QString& condicion) {
  std::vector<std::pair<QString, int>> pendientes;
  // The three texts are put in by a single arg call, which does not scan inserted text again, so a
  // % followed by a digit inside `condicion`, as in a LIKE pattern, stays as written.
  Registros r = con.Consulta(kPendientesDeEmision.arg(Tabla(encabezado), CondicionVigente(QStringLiteral("H")),
                                                      condicion));
  while (r.Siguiente()) pendientes.emplace_back(r.Texto(QStringLiteral("SERIE")), int(r.Entero(QStringLiteral("FOLIO"))));
  return pendientes;
}

QString ComplementoDe(Conexion& con, const QString& encabezado, const QString& serie, int folio) {
  return con.Escalar(kComplemento.arg(Tabla(encabezado)), {serie, folio}).toString();
}

Registros AddendaDe(Conexion& con, const QString& serie, int folio) { return con.Consulta(kAddenda, {serie, folio}); }

Registros TimbreDe(Conexion& con, const QString& serie, int folio) { return con.Consulta(kTimbre, {serie, folio}); }

// Walks the fixed column list once and adjusts it for receipts on the way. Column order is part of
// the result, because a name that appears twice is read from its first position.
QString ConsultaDocumento(const QString& encabezado, const QString& detalle) {
  const QString b = Tabla(encabezado);
  const bool pago = b == QLatin1String("PAGOS");
  QStringList columnas;
  auto agrega = [&](const QString& expresion, const QString& nombre) {
    columnas << QStringLiteral("%1 AS %2").arg(expresion, nombre);
  };
  for (const auto& c : kColumnasDocumento) {
    const QString nombre = QLatin1String(c.nombre);
    QString expresion = QLatin1String(c.expresion);
    // The letter becomes a quoted SQL literal: 'I' for FACTURAS, 'P' for PAGOS, and '' for a kind
    // without a letter. It comes from the fixed map, so it needs no escaping.
    if (nombre == QLatin1String("TIPOCOMPROBANTE")) expresion = u'\'' + LetraTipo(b) + u'\'';
    // The marker stands for a shared SQL fragment that needs the detail table's name, which is
    // known only now.
    if (expresion == QLatin1String("@CADENAORIG"))
      expresion = consultas_cfdi::kCadenaOriginalPrimeraPartida.arg(Tabla(detalle, true));
    // A receipt's query (its header keeps the branch as a number, compared as
    // text with the branches' key): no property key, the receipt's own columns after the
    // receiver's name and its payment after the line discount.
    if (pago && nombre == QLatin1String("CLAVEPREDIAL")) continue;
    // Dropped from their usual place because a receipt gets them right after NOMBRE, below;
    // without this skip they would appear twice.
    if (pago && (nombre == QLatin1String("OBJETOIMP") || nombre == QLatin1String("EXPORTACION") ||
                 nombre == QLatin1String("REGIMENFISCALRECEPTOR")))
      continue;
    agrega(expresion, nombre);
    if (pago && nombre == QLatin1String("NOMBRE")) {
      agrega(QStringLiteral("C.OBJETOIMP"), QStringLiteral("OBJETOIMP"));
      agrega(QStringLiteral("B.EXPORTACION"), QStringLiteral("EXPORTACION"));
      agrega(QStringLiteral("B.REGIMENFISCALRECEPTOR"), QStringLiteral("REGIMENFISCALRECEPTOR"));
    }
    // Alias E exists only through the RECEPCION_PAGOS join that receipts add, so these columns
    // must stay under the same `pago` condition as that join.
    if (pago && nombre == QLatin1String("DESCUENTOART"))
      for (const char* e : kColumnasPagoRecibo) agrega(QStringLiteral("E.") + QLatin1String(e), QLatin1String(e));
  }
  // The joins are inner ones: a document without its DATOSELECTRONICA row, its lines or its branch
  // in SUCURSALES gives no rows at all, and neither does a receipt without RECEPCION_PAGOS. The
  // two parameters of the select list come before those of WHERE, which fixes the binding order.
  // The receipt's join text ends in a space because WHERE follows it directly, and its LIMIT 1
  // applies after the sort, so the lowest PARTIDA is kept.
  return QStringLiteral(
             "SELECT %1 FROM DATOSELECTRONICA A INNER JOIN %2 B ON A.SERIE = B.SERIE AND A.FOLIO = B.FOLIO "
             "INNER JOIN %3 C ON B.FOLIO = C.FOLIO AND B.SERIE = C.SERIE "
             "INNER JOIN SUCURSALES D ON D.SUCURSAL = CAST(B.SUCURSAL AS VARCHAR(10)) %4"
             "WHERE A.FOLIO = ? AND A.SERIE = ? ORDER BY C.PARTIDA%5")
      .arg(columnas.join(QStringLiteral(", ")), b, Tabla(detalle, true),
           pago ? QStringLiteral("INNER JOIN RECEPCION_PAGOS E ON B.SERIE = E.SERIE AND B.FOLIO = E.FOLIO ")
                : QString(),
           pago ? QStringLiteral(" LIMIT 1") : QString());
}

}  // namespace AlmacenEmision
