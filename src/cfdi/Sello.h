#pragma once
#include <QByteArray>
#include <QString>

struct Sesion;

// Seals of original strings: RSA PKCS#1 v1.5 with SHA-256 over the string's UTF-8
// bytes, base64 text. Key and certificate files of a series (CLAFIEL ARCHIVO and
// ARCHIVOCER) live in the installation's data folder; a stored name with a path
// separator or ".." is refused. Failures show their message and give "".

// Seals `cadena` with the series' key and the password kept in CLAFIEL.CLAVE.
QString FirmaCadena(Sesion& sesion, const QString& cadena, const QString& serie);
// Seals with a given key file (name in the data folder) and plain password.
QString FirmaCadenaConLlave(Sesion& sesion, const QString& texto, const QString& password,
                            const QString& archivoLlave);
// Opens the seal with the series' certificate and returns the digest it carries
// as hexadecimal text.
QString VerificaSello(Sesion& sesion, const QString& sello, const QString& serie);
QString VerificaSelloConCertificado(Sesion& sesion, const QString& sello, const QString& archivoCertificado);

// Seal pass: signs the stored original string of (serie, folio) and stores seal
// and digest in its DATOSELECTRONICA row, only when the seal verifies against the
// series' certificate and carries the digest of that very string.
void GeneraSello(Sesion& sesion, const QString& serie, int folio);

// The series' certificate file as one line of base64 text; "" when it cannot be read.
QString CertificadoSerie(Sesion& sesion, const QString& serie);

// Full path of a file of the data folder; "" for a name that would leave it.
QString RutaArchivoDatos(const Sesion& sesion, const QString& nombre);
