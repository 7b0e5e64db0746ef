#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/numeros/Decimal.h"

struct Sesion;

// The Carta Porte rows of a document (3.1, and the 2.0 of older captures)
// between its capture and its final tables. A capture lives in the TEMP_CP2_
// twins under its temporary key: the login in QUIEN, the empty SERIE and the
// temporary folio. The document save moves it under the document's SERIE and
// FOLIO and copies it into the CP2_ tables; the clear after the issue drops the
// moved rows, the undo after a preview gives them their temporary key back.
//
// A temporary folio is held by one running program (a FOLIOS_TEMP reservation)
// from its allocation until the capture is discarded or its document issued, so
// two programs signed in with one login never share one.
namespace CapturaCartaPorte {

// The 25 final tables in the order every routine visits them.
const QStringList& Tablas();

// Reserves the login's next temporary folio.
int TomaFolio(Sesion& s);
// Frees the reservation of a folio (0 does nothing).
void SueltaFolio(Sesion& s, int folio);

// Document save: moves the login's capture under the temporary folio to the
// document key and copies it into the final tables. Runs inside the caller's
// transaction when there is one, else in its own.
void GuardaCartaPorte(Sesion& s, const QString& serie, int folio, int folioTemp);
// Deletes the login's temporary rows under a key (serie, folio).
void BorraTempCartaPorte(Sesion& s, const QString& serie, int folio);
// Undoes a save: the login's rows under the document key go back under the
// temporary folio (when not 0) and the document's final rows are deleted.
void BorraCartaPorte(Sesion& s, const QString& serie, int folio, int folioTemp);
// Deletes the login's unsaved captures (empty SERIE): the one under `propio` and
// those under folios that no running program holds.
void BorraTempPendientesCartaPorte(Sesion& s, int propio);
// Replaces the capture (serieDestino, folioDestino) with a copy of the Carta
// Porte of a stored document whose COMPLEMENTO is "CPorte3.1" or "CPorte2.0": "I" looks in
// FACTURAS then TRASLADOS, "T" the other way round. False, with nothing
// changed, when no such document exists or the kind is another.
bool CargaPlantillaCartaPorte(Sesion& s, const QString& tipo, const QString& serie, int folio,
                                const QString& serieDestino, int folioDestino);
// Number of header rows of the document kind's table ("I" FACTURAS, "T"
// TRASLADOS) with that serie, folio and a Carta Porte; -1 for another kind.
int DocumentosCartaPorte(Sesion& s, const QString& tipo, const QString& serie, int folio);

// Whether the login's capture under the folio has its header row (Guardar wrote it).
bool CapturaGuardada(Sesion& s, int folio);
// The version the capture's header row carries: "3.1" as Guardar writes it, "2.0"
// for a capture saved before 3.1 or copied from a 2.0 document; "" when the row
// carries none or there is no row.
QString VersionCapturada(Sesion& s, int folio);

// The header row of a capture.
struct Encabezado {
  QString transpInternac, entradaSalidaMerc, paisOrigenDestino, viaEntradaSalida, tipoCartaPorte;
  Decimal totalDistRec;
  QStringList regimenesAduaneros;  // the customs regimes, in their order
  // "Sí" when the goods move inside the Isthmus development poles, with the
  // regions where the move starts and ends.
  QString registroISTMO, ubicacionPoloOrigen, ubicacionPoloDestino;
};
std::optional<Encabezado> LeeEncabezado(Sesion& s, int folio);

// The values Guardar writes: the header row, its customs regimes and the
// goods-header row.
struct Guardado {
  QString transpInternac, entradaSalidaMerc, paisOrigenDestino, viaEntradaSalida, tipoCartaPorte;
  Decimal totalDistRec;
  Decimal pesoBrutoTotal, pesoNetoTotal, cargoPorTasacion;
  QString unidadPeso;
  int numTotalMercancias = 0;
  QStringList regimenesAduaneros;
  QString registroISTMO, ubicacionPoloOrigen, ubicacionPoloDestino;
  QString logisticaInversa;  // "Sí" for a road move of reverse logistics, collection or return
};
// Replaces the capture's header and goods-header rows, in one transaction.
void GuardaEncabezados(Sesion& s, int folio, const Guardado& g);

// The six lists of the capture form.
enum class ListaCP { Ubicaciones, Mercancias, TiposFigura, CarroFerroviario, DerechosDePaso, ContenedoresMaritimo };
// Deletes a row of a list with its dependent rows, in one transaction.
void BorraPartida(Sesion& s, ListaCP lista, int folio, int partida);
// The rows of a list as the grid shows them, column 0 the row's number.
std::vector<QStringList> FilasLista(Sesion& s, ListaCP lista, int folio);

// Sum of the destinations' distances (the element carries only theirs).
Decimal DistanciaDestinos(Sesion& s, int folio);

// The first destination of the capture, in the order of the locations, whose
// arrival is not after the departure of the last origin before it (the first
// origin when none comes before): the warning for the user, empty when every
// arrival comes after its departure.
QString LlegadaNoPosteriorASalida(Sesion& s, int folio);

// The goods header recomputed from the capture's rows.
struct Totales {
  int numTotal = 0;
  Decimal pesoBruto, pesoNeto;
  std::optional<QString> unidadGuardada;  // UnidadPeso of the stored goods header
  QString logisticaInversa;               // its LogisticaInversaRecoleccionDevolucion
};
Totales TotalesMercancias(Sesion& s, int folio, const QString& tipoCartaPorte);

// One document line as the goods prefill reads it.
struct LineaDocumento {
  QString descripcion, unidad, claveProdServ, claveUnidad;
  Decimal cantidad, importe;
};
// Writes one goods row per line when the document is not an income one ("I"),
// has lines and the capture has no goods row yet. Returns the rows written.
int PrellenaMercanciasCP(Sesion& s, int folio, const QString& tipoComprobante, const std::vector<LineaDocumento>& lineas);

}  // namespace CapturaCartaPorte
