#pragma once
#include <QString>

struct Sesion;

// The company as receiver of cancellations, through the Dfacture service: the
// requests awaiting its answer (PPENDIENTES), its answers (ARECHAZO) and the
// documents related to a UUID (CRELACIONADO). Each table changes in one
// transaction: a failure keeps the old rows and gives false.

// ConsultarPendientesCFDI. A "1100" reply replaces PPENDIENTES with its non-empty
// UUIDs. True when a reply was read (whatever its code); false when the guard
// refused, the RFC is empty, no reply came ("Sin conexión a internet") or the
// rows could not be stored.
bool ConsultaPendientesDfacture(Sesion& s, const QString& rfc);
// AceptacionRechazoCFDI of one UUID, signed with the company's material (the
// first invoice series). Items answered 1000 to 1002 leave PPENDIENTES; every
// item with a code is recorded in ARECHAZO.
bool RespondeSolicitudDfacture(Sesion& s, const QString& rfc, const QString& uuid, const QString& respuesta);
// ConsultarRelacionadosCFDI, posted once (sStatusHTTP set); true only for "2000"
// with CRELACIONADO rewritten.
bool ConsultaRelacionadosDfacture(Sesion& s, const QString& rfc, const QString& uuid);
