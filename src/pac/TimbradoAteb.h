#pragma once
#include <QString>
#include <QStringList>
#include <optional>

struct Sesion;

// Ateb stamping (operation GeneraTimbre) with the company's Ateb account of VARSIS.
// Returns true once the stamp is stored in DATOSELECTRONICA (bTimbrado set); a
// later failure of the QR image leaves its text in sErrorPAC and does not undo
// the success. A refusal saying the document was stamped before fetches that
// stamp through the recovery service and stores it the same way.
bool TimbraATEB(Sesion& s, const QString& rutaXml, const QString& serie, int folio, const QString& soapAction,
                const QString& url);

// SOAP 1.1 envelope of an Ateb operation: account in the header, the document's
// base64 in `campo` ("cfdiBytes" for stamping, "xmlBytes" for cancellation), every
// value escaped.
QByteArray SobreAteb(const QString& espacio, const QString& operacion, const QString& usuario,
                     const QString& password, const QByteArray& documento,
                     const QString& campo = QStringLiteral("cfdiBytes"));
// The same envelope with a text value (escaped) in `campo`.
QByteArray SobreAtebTexto(const QString& espacio, const QString& operacion, const QString& usuario,
                          const QString& password, const QString& campo, const QString& valor);

// The refusal items of an Ateb result: CR LF and the quoted text of each
// "Descripcion=" item that a "/>" follows, in order.
QString DescripcionesAteb(const QString& resultado);

// The values of Ateb's response header, by the labels of DATOS_RESPONSE's columns;
// nullopt when a label is present and its end mark is not.
std::optional<QStringList> ValoresEncabezadoAteb(const QString& encabezado);
