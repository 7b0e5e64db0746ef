#pragma once
#include <QString>

struct Sesion;
struct CapturaDocumento;

// The foreign-trade capture of the invoice form and its road to the document.
// The scratch rows (TEMP_COMERCIOEXTERIOR, TEMP_CE_MERCANCIA,
// TEMP_CE_DESCESPECIFICAS) belong to one capture: the login (QUIEN) and the
// form's capture key (FOLIO_TEMP); every statement here touches that capture's
// rows only. Database errors throw ErrorBD.
namespace ModComplementoCE {

// The receiver's values that the save copies from the invoice form.
struct ReceptorCE {
  QString numRegIdTrib, calle, colonia, localidad, municipio, estado, pais, codigoPostal;
};

// BorraTempCE: empties the capture.
void BorraTempCE(Sesion& s, int claveCaptura);
// ReiniciaTempCE: puts the capture's rows back under the unsaved key (SERIE "",
// FOLIO 0).
void ReiniciaTempCE(Sesion& s, int claveCaptura);
// VerificaTempCEVacio: true when the capture has no general row.
bool VerificaTempCEVacio(Sesion& s, int claveCaptura);

// The receiver's country key as the invoice form's country text gives it: the
// item's key when the catalog has it, else the catalog key of the text (a name).
QString ClavePaisReceptor(Sesion& s, const QString& textoPais);
// The refusal of a receiver's country that names no catalog country (the copy's
// and "Generar"'s): it names the client's País box and asks to choose from it.
// With `varios` (PaisesQueComparten), the name is one several countries share:
// it says which and asks to choose one.
QString TextoPaisFuera(const QString& pais, const QStringList& varios = {});
// The receiver of the invoice form's texts.
ReceptorCE ReceptorDeCaptura(Sesion& s, const CapturaDocumento& c);

// GuardaComercioExterior: for a "CExterior" document, gives the capture's unsaved
// rows the document's key and the receiver's values and copies them to the final
// tables, naming every column; runs inside the caller's (the document save's)
// transaction. Any other kind of document is left alone.
void GuardaComercioExterior(Sesion& s, int claveCaptura, const QString& tipoComplemento, const QString& serie,
                            int folio, const ReceptorCE& receptor);

// BorraComercioExterior: removes a previewed document's foreign-trade rows and
// puts the capture back under the unsaved key, ready for the issue.
void BorraComercioExterior(Sesion& s, int claveCaptura, const QString& serie, int folio);

// ValidaComercioExterior: the rules the complement puts on the document (export
// key, receiver RFC, the lines' tax object and property account); false after
// the rule's message.
bool ValidaComercioExterior(Sesion& s, const CapturaDocumento& c);
// The capture the save will copy: it exists and gives every value its element
// needs (TotalUSD, the countries' and states' keys, the owner's residence), so
// that nothing invented is sealed; false after a message naming the value.
bool ValidaCapturaCE(Sesion& s, const CapturaDocumento& c);

}  // namespace ModComplementoCE
