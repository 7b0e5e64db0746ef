#pragma once
#include <QDateTime>
#include <QString>

struct Sesion;

// The last check of every issuing path: true (stop) when the series' certificate
// file is missing or no longer valid at `ahora`; false otherwise, after a warning
// while the certificate is within the company's warning window of days.
// `ahora` defaults to the installation's local time.
bool ValidaVigenciaCertificado(Sesion& sesion, const QString& serie, QDateTime ahora = {});
