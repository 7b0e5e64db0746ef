#pragma once
#include <QString>

struct Sesion;

// Dfacture's stamping-service manifesto, signed by the service with the
// taxpayer's key (operation FirmaManifiesto, posted once with the installation's
// Dfacture account). The signed manifesto comes back as base64; it is kept only
// when it is a PDF, as "ManifiestoDfacture" + RFC + ".pdf" in the installation's
// data folder, replacing an earlier one. Nothing of the reply names the file.
struct ResultadoManifiesto {
  bool firmado = false;
  QString archivo;  // the saved PDF
  QString error;    // why not (the texts the user is shown)
};
ResultadoManifiesto EnviaManifiestoDfacture(Sesion& s, const QString& rutaLlave, const QString& passwordLlave,
                                            const QString& rfc, const QString& nombre);

// The manifesto file of an RFC; empty for an RFC that cannot be a file name.
QString ArchivoManifiesto(const Sesion& s, const QString& rfc);
