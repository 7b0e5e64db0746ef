#pragma once
#include <QString>
#include <QStringList>
#include <functional>

struct Sesion;

// A stamped document that an addenda form works on: its key as CLAFIEL keeps
// the series and its kind's header and detail tables. No document is found
// while `tablaDoc` is empty.
struct DocumentoAddenda {
  QString sSerieDoc;
  qint32 lFolioDoc = 0;
  QString sTablaDoc;
  QString sTablaDetalle;
  bool Encontrado() const { return !sTablaDoc.isEmpty(); }
};

// What the search asks of the document beyond its series' kind.
enum class ExistenciaAddenda {
  Timbrado,         // stamped, with its header row and at least one line (cancelled ones too)
  TimbradoVigente,  // stamped, with its header row, not cancelled (lines not needed)
  NingunaPrueba,    // the kind alone: the document counts as found
};

// The search, the store and the file rewrite that every addenda form of a
// stamped document shares. Messages go through the session's message sink.
namespace MarcoAddenda {

// The folio box as a folio: false, after telling the user, when it is empty or
// not a whole number of the folio's range ("Ingrese el Folio." for an empty one).
bool LeeFolio(Sesion& s, const QString& caja, qint32* folio);

// Searches the document: the series' kind from CLAFIEL (exact TIPO_DOCUMENTO
// "Facturas", "NotasCred", "Pagos" or "Traslados") and the existence test that
// `existencia` names. Gives the found document, or none after its message.
DocumentoAddenda Busca(Sesion& s, const QString& serieCaja, const QString& folioCaja,
                       ExistenciaAddenda existencia = ExistenciaAddenda::Timbrado);

// Whether the document passes the existence test that `existencia` names.
bool Existe(Sesion& s, const DocumentoAddenda& d, ExistenciaAddenda existencia);
// "No Existe un Documento con Serie <serie> y con Folio <folio>."
void AvisaNoExiste(Sesion& s, const DocumentoAddenda& d);

// The UUID of the document's stamp ("" when none).
QString Uuid(Sesion& s, const DocumentoAddenda& d);

// Whether the lines may be stored: none wider than VALORCAMPO, and all together
// well-formed XML with their prefixes declared; false after its message.
bool RevisaLineas(Sesion& s, const QString& nombreAddenda, const QStringList& lineas);

// Replaces the company's ADDENDA rows of the document with `lineas` (PARTIDA 1 to
// n, NOMCAMPO empty) and rewrites the stamped file with its own version's writer.
// Refused, with its message and nothing deleted: a CFDI 3.3 document, a line wider
// than VALORCAMPO, lines that do not make well-formed XML. The delete and the
// inserts run in one transaction that first locks the document; a failure keeps
// the earlier rows. True only when the rows are stored and the file rewritten (the
// writer's message is shown otherwise). `trasBorrar` runs right after the delete
// (tests make the store fail there).
bool Almacena(Sesion& s, const DocumentoAddenda& d, const QString& nombreAddenda, const QStringList& lineas,
              const std::function<void()>& trasBorrar = {});

// Reprints the document's PDF with its own kind's printout and its addenda
// lines; false, after its message, when the printout fails.
bool ImprimeDocumento(Sesion& s, const DocumentoAddenda& d);

}  // namespace MarcoAddenda

// Texts of the forms and of the frame.
namespace TextosAddenda {
inline const QString kValidando = QStringLiteral("Validando Controles");
inline const QString kBusque =
    QStringLiteral("Busque la Serie y Folio donde se agregará la Addenda. Dar Click en Buscar.");
inline const QString kFolioRequerido = QStringLiteral("El campo \"Folio\" es requerido");
}  // namespace TextosAddenda
