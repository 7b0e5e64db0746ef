#pragma once
#include <QDateTime>
#include <QString>

class Mensajes;
struct Sesion;

// The text the key test signs, shaped as an original string.
inline const QString kCadenaPruebaLlave = QStringLiteral("||2.0|XX|5|2010-06-09T12:05:00|55390|2008|ingreso");

// True when the key file opens with the password and its seal of the sample
// string verifies under the certificate: a key of another certificate fails.
// File names are bare names in the installation's data folder; messages are the
// signing and verifying routines' own.
bool PruebaLlaveCertificado(const Sesion& sesion, const QString& archivoCer, const QString& archivoKey,
                            const QString& password);
// The same test on full paths (files not yet copied into the data folder).
bool PruebaLlaveCertificadoRutas(Mensajes& mensajes, const QString& rutaCer, const QString& rutaKey,
                                 const QString& password);

// True when the certificate at `ruta` may seal the taxpayer's documents: seal key
// usage, issued by the SAT (or `rfc` equals the installation's exemption RFC),
// subject holding the taxpayer's name, and not expired at `ahora`. Otherwise shows
// each failing ground's message, in order, and returns false.
bool ValidaCertificadoSAT(Mensajes& mensajes, const QString& ruta, const QString& contribuyente,
                          const QString& rfc, const QString& rfcExento,
                          const QDateTime& ahora = QDateTime::currentDateTimeUtc());

// Value of a text of hexadecimal digits; 0 when any character is not one.
double HexANumero(const QString& hex);
// One code-page character per pair of hexadecimal digits.
QString HexATexto(const QString& hex);

inline const QString kMsgCertificadoExpiro = QStringLiteral("EL CERTIFICADO YA EXPIRO");
inline const QString kMsgCertificadoNoValido = QStringLiteral("EL CERTIFICADO NO ES VALIDO");
inline const QString kMsgCertificadoContribuyente = QStringLiteral("EL CERTIFICADO NO PERTENECE AL CONTRIBUYENTE");
inline const QString kMsgCertificadoSAT = QStringLiteral("EL CERTIFICADO NO PERTENECE AL SAT");
inline const QString kMsgCertificadoNoSellos = QStringLiteral("EL CERTIFICADO ES VALIDO PERO NO PARA FIRMAR SELLOS");
inline const QString kMsgCertificadoRFC = QStringLiteral("EL CERTIFICADO NO PERTENECE AL RFC DEL CONTRIBUYENTE");
