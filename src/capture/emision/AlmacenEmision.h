#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <utility>
#include <vector>

class Conexion;
class Registros;

// Every statement of the issue command, the document save and the issue
// pipeline, with '?' parameters. Table names come only from the fixed list of
// document kinds (ClasesDocumento), never from a value.
namespace AlmacenEmision {

// The series of the branch and kind whose SERIE equals the typed series (first
// row, as stored); nullopt when there is none.
std::optional<QString> SerieDeCaptura(Conexion& con, const QString& sucursal, const QString& tipoSerie,
                                      const QString& serie);
// Whether CLAFIEL has the series for that branch and kind.
bool ExisteSerie(Conexion& con, const QString& serie, const QString& sucursal, const QString& tipoSerie);

// Whether an address catalog of the foreign-trade checks has a row whose column
// equals the value: CAT_PAIS.C_PAIS, CAT_ESTADOS.C_DESCRIPCION,
// CAT_CODIGOPOSTAL.C_CODIGOPOSTAL, CAT_COLONIA.DESCOLONIA, CAT_LOCALIDAD.C_DESCRIPCION,
// CAT_MUNICIPIO.C_DESCRIPCION; any other pair is refused.
bool ExisteEnCatalogo(Conexion& con, const QString& tabla, const QString& columna, const QString& valor);

// The next folio of a series in a header table: the highest plus 1, 1 when none.
// The header tables are unique on series and folio, so the count runs per series.
int SiguienteFolio(Conexion& con, const QString& encabezado, const QString& serie);
// The next folio as the save's own: inside the save's transaction, under the
// series' lock held to its commit, so that no other workstation draws it too and
// no number is skipped.
int ReservaFolio(Conexion& con, const QString& encabezado, const QString& serie);
bool ExisteDocumento(Conexion& con, const QString& encabezado, const QString& serie, int folio);

// Rows of a table naming their columns.
void Inserta(Conexion& con, const QString& tabla, const QStringList& columnas, const QVariantList& valores);

// Copies the user's scratch rows of one temporary folio into the document's
// final rows (taxes with their SAT tax key, customs data, addenda). Return the
// rows copied.
int CopiaImpuestos(Conexion& con, const QString& serie, int folio, int folioTemp, const QString& quien);
int CopiaAduanas(Conexion& con, const QString& serie, int folio, int folioTemp, const QString& quien);
// LIVERPOOL lines parked under series "TEMPO" and their temporary folio; with
// `mueve` they leave the scratch table, otherwise they stay for the next save.
int CopiaAddendaLiverpool(Conexion& con, const QString& serie, int folio, int folioTemp, const QString& quien,
                          bool mueve);
// Other addenda rows of the capture (empty series, folio 0), the same way.
int CopiaAddendaCaptura(Conexion& con, const QString& serie, int folio, const QString& quien, bool mueve);

// Deletes the user's scratch rows of one temporary folio from a scratch table
// keyed by FOLIO_TEMP and QUIEN (TEMP_IMPUESTOS, TEMP_DATOSADUANALES, TEMP_ADDENDA,
// TEMP_PAGOS_DETDR); a table that does not exist is skipped.
void BorraTemporales(Conexion& con, const QString& tabla, int folioTemp, const QString& quien);
// The user's LIVERPOOL and capture addenda rows left in TEMP_ADDENDA.
void BorraAddendaTemporal(Conexion& con, int folioTempLiverpool, const QString& quien);

// GENFACTURA of a document, written even when another workstation holds the
// database for a while (retried as the stamp's store is).
void MarcaGenerado(Conexion& con, const QString& encabezado, const QString& serie, int folio, const QString& marca);
// One run that issues documents (an import's issue loop, a retry of the
// documents browser) on one connection: its claims name it and its workstation,
// and it is marked present on the connection from its start to its end, so that
// a claim outlives neither the run nor its program.
class CorridaEmision {
public:
  CorridaEmision(Conexion& con, const QString& estacion);  // throws ErrorBD
  ~CorridaEmision();
  CorridaEmision(const CorridaEmision&) = delete;
  CorridaEmision& operator=(const CorridaEmision&) = delete;
  Conexion& Con() const { return con_; }
  const QString& Id() const { return id_; }
  const QString& Estacion() const { return estacion_; }

private:
  Conexion& con_;
  QString id_, estacion_;
};

// What a claim found.
struct Reclamo {
  enum class Estado {
    Tomado,       // "S" to "E" for this run (or this run's own already)
    Retomado,     // "E" of a run that is gone, taken over: `estacion` was its workstation
    Ocupado,      // "E" of a run still working: `estacion` holds it
    NoPendiente,  // neither waiting nor claimed (generated, cancelled, another mark)
  };
  Estado estado = Estado::NoPendiente;
  QString estacion;
  bool Propio() const { return estado == Estado::Tomado || estado == Estado::Retomado; }
};

// The issue claim of a saved document: its GENFACTURA goes from "S" (saved,
// waiting for its issue) to "E" (being issued) only while it is "S" and the
// document is active, so that one run alone seals, posts and prints it; the
// claim records the run. A claim ("E") whose run is gone is taken over, one
// taker alone; a claim of a run still present is left to it.
Reclamo ReclamaEmision(CorridaEmision& corrida, const QString& encabezado, const QString& serie, int folio);
// Ends this run's claim: the document goes back to "S" for a later run unless
// it holds a stamp already or left "E" (a stamped document is never issued
// again; the next run or "Documentos" finishes it), and the claim's record goes.
void SueltaReclamo(CorridaEmision& corrida, const QString& encabezado, const QString& serie, int folio);
// The saved documents of a header table waiting for their issue (GENFACTURA
// "S") or claimed ("E", whatever run holds them: ReclamaEmision tells), active
// only, that also meet `condicion` (an SQL condition on the header alias H,
// fixed text of the caller); in folio order.
std::vector<std::pair<QString, int>> PendientesDeEmision(Conexion& con, const QString& encabezado,
                                                        const QString& condicion);
// COMPLEMENTO of a header row ("" when NULL or missing).
QString ComplementoDe(Conexion& con, const QString& encabezado, const QString& serie, int folio);
// Addenda rows of a document, in the order the table returns them.
Registros AddendaDe(Conexion& con, const QString& serie, int folio);
// Stamp values of a document's electronic data.
Registros TimbreDe(Conexion& con, const QString& serie, int folio);

// The document query: one row per line in PARTIDA order, with the stamp text and
// the addenda text as parameters. Returns the SQL; its parameters are, in order,
// the stamp text, the addenda text, the folio and the series. TIPOCOMPROBANTE is
// the kind's CFDI letter (I, E, P, T). A payment receipt's query gives its first
// row only, with its payment's columns (RECEPCION_PAGOS) and no CLAVEPREDIAL.
QString ConsultaDocumento(const QString& encabezado, const QString& detalle);

}  // namespace AlmacenEmision
