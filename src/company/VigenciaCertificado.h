#pragma once
#include <QDateTime>
#include <QString>

struct Sesion;

// The last check of every issuing path: true (stop) when the series' certificate
// file is missing or no longer valid at `ahora`; false otherwise, after a warning
// while the certificate is within the company's warning window of days.
// `ahora` defaults to the installation's local time.
bool ValidaVigenciaCertificado(Sesion& sesion, const QString& serie, QDateTime ahora = {});

// Checked before a document is saved, so that no folio goes to a document that
// cannot be sealed: true (stop, with a message) when the series' key password
// cannot be read on this workstation, or its key does not open with it or does
// not belong to its certificate (the series form's own test); false otherwise.
bool ValidaLlaveSerie(Sesion& sesion, const QString& serie);
