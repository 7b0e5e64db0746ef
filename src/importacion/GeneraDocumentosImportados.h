#pragma once

struct Sesion;
class ImportacionDatos;

// The generation of a loaded workbook: rejects the documents already imported
// and those whose rows fail the catalog, RFC or secondary-sheet checks (entries
// in Mensaje, counters), then saves every remaining document under the next
// folio of the chosen series, each in one transaction with its lines, customs
// entries and secondary rows (addenda, taxes, global information, related
// CFDIs, payments). Saved headers carry GENFACTURA "S" and IMPORTADO 1, the
// mark the issue of imported documents looks for. A database failure stops the
// run with a message naming the document; nothing of that document remains
// and the documents saved before it stay whole.
void GeneraDocumentosImportados(Sesion& sesion, ImportacionDatos& datos);

// The issue loop of a run: every active header of the run's kind that the
// import saved and that still waits to be issued or is claimed (GENFACTURA "S"
// or "E", IMPORTADO 1), in folio order, through the issue pipeline, one status
// line each. Each is claimed first (AlmacenEmision::ReclamaEmision): one that a
// run still working holds, or that was cancelled meanwhile, is left and counted
// in totalotraestacion; one claimed by a run that is gone is taken over (a stamp
// the PAC gave comes back from it), counted in totalretomados and named in
// Mensaje. The claims end with the loop: a document whose stamp was not stored
// shows its error and waits ("S") for the next run.
void EmiteDocumentosImportados(Sesion& sesion, ImportacionDatos& datos);
