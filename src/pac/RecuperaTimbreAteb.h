#pragma once
#include <QString>

struct Sesion;

// Fetches from Ateb's recovery service (GeneraTimbreRec) the stamp that Ateb
// issued before for the document in `rutaXml`, with the company's Ateb account of
// VARSIS. Returns the service's result text (the stamp's XML), or "Error" with
// the reason, when there is one, in sErrorPAC. Stores nothing.
QString RecuperaTimbreATEB(Sesion& s, const QString& rutaXml, const QString& serie, int folio);
