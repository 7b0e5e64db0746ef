#pragma once
#include <QString>
#include <QDateTime>
#include <functional>
#include <optional>
#include <vector>

#include "cfdi/NodoCfdi.h"
#include "cfdi/XmlCfdi40.h"

struct Sesion;
class Conexion;

// Older CFDI 3.0/3.2 credit, charge and discount notes. One reader turns a
// stored note into the tree that its original string and its XML both come
// from, so the seal always covers exactly the values of the file: version 3.2,
// or 3.0 for notes dated 2011 or earlier.

enum class TipoNota32 { Credito = 1, Cargo = 2, Descuento = 3 };

struct TablasNota32 {
  const char* encabezado;
  const char* detalle;
  const char* columnaSerie;  // branch column of SUCURSALES holding the kind's series
  const char* tipoComprobante;
};
const TablasNota32& TablasDeNota32(TipoNota32 tipo);

struct NotaCfdi32 {
  QString serie;
  int folio = 0;
  QString version;  // "3.2" or "3.0"
  NodoCfdi comprobante;
  std::vector<EspacioCfdi> espacios;
};

// "3.2" for a date after 2011, else "3.0" (an invalid date too).
QString VersionNota32(const QDateTime& fecha);

// Reads the note (serie, folio) of the kind into its tree. Nothing, with *error
// naming the note and the reason, when a value the document needs is missing or
// unreadable (no header, no company or branch row, a null required column, a
// customs date that is not a date). Database errors throw ErrorBD.
std::optional<NotaCfdi32> LeeNota32(Conexion& con, TipoNota32 tipo, const QString& serie, int folio, QString* error);

// The original string of the tree, as the SAT's 3.2 / 3.0 transform gives it for the XML.
QString CadenaOriginal32(const NotaCfdi32& nota);

// Builds the note's original string and stores it in a new DATOSELECTRONICA row
// with the certificate number of the series' active approval; the existence
// test, the reads and the insert run in one transaction. A note that already has
// its row keeps it. False, with the message shown and nothing stored, when the
// note cannot be built or the approval's certificate number is not that of the
// series' certificate. Database errors throw ErrorBD.
bool GeneraCadenaNota32(Sesion& sesion, TipoNota32 tipo, const QString& serie, int folio);
bool GeneraCadenaNotaCredito32(Sesion& sesion, const QString& serie, int folio);
bool GeneraCadenaNotaCargo32(Sesion& sesion, const QString& serie, int folio);
bool GeneraCadenaNotaDescuento32(Sesion& sesion, const QString& serie, int folio);

// Writes the XML of a sealed credit note into the series' folder as series,
// folio and ".xml" (or `archivo`), has it stamped by Ateb (`timbra`, by default
// TimbraATEB with the ATEB row of PACS) and, once the stamp is stored, rewrites
// it with the stamp (GeneraXMLTimbrado32). bTimbrado and sErrorPAC are cleared
// first; a failed step stops with its message (also left in sErrorPAC); the
// final file is replaced only by a complete one.
using TimbraNota32 = std::function<bool(Sesion&, const QString& archivo, const QString& serie, int folio)>;
ResultadoXML GeneraXMLNotaCredito32(Sesion& sesion, const QString& serie, int folio, const QString& archivo = {},
                                    const TimbraNota32& timbra = {});
// The XML of a sealed charge note with its generic addenda; it is not stamped.
ResultadoXML GeneraXMLNotaCargo32(Sesion& sesion, const QString& serie, int folio, const QString& archivo = {});
// The stamped file of a credit note: the sealed document, the stored stamp in
// cfdi:Complemento and its addenda, through a temporary file that replaces the
// final one only when complete. The stamp must be a TimbreFiscalDigital of this
// document's seal; addenda names must be XML names (the message names the addenda).
ResultadoXML GeneraXMLTimbrado32(Sesion& sesion, const QString& serie, int folio, const QString& archivo = {});
