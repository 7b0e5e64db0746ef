#pragma once
#include <QString>

struct Sesion;
struct OperacionesCancelacion;

// The company as receiver of cancellations, through Ateb's cancellation services
// (endpoint and namespace of the settings, account of VARSIS). Each call posts
// once and sets sStatusHTTP; the dispatchers make the further attempts. A reply
// that is not XML leaves "Sin conexión a internet" in sErrorPAC; one without its
// result element (a SOAP fault) or with an error code changes no table and no
// file. Each table changes in one transaction: a failure keeps the old rows and
// gives false.

// PeticionesPendientes: an acknowledgement "1100" replaces PPENDIENTES with its
// UUIDs and is kept as "PPendAcusePP0.xml" in the first invoice series' folder.
bool ConsultaPendientesATEB(Sesion& s, const QString& rfc, const QString& razonSocial);
// AceptacionRechazo: sends the signed answer file at `ruta` (deleted once posted),
// records the answer in ARECHAZO, takes the request out of PPENDIENTES and keeps
// the acknowledgement as sRutaAcuse + "ARecAcuse" + uuid + ".xml".
bool RespondeSolicitudATEB(Sesion& s, const QString& ruta, const QString& rfc, const QString& razonSocial,
                           const QString& uuid, const QString& respuesta);
// The reply of ConsultaRelacionados: "2000" replaces CRELACIONADO with the
// children and then the parents of `uuid`; the acknowledgement is kept as
// sRutaAcuse + "RelAcuse" + uuid + ".xml" whatever its result.
bool LeeRelacionadosATEB(Sesion& s, const QString& respuesta, const QString& rfc, const QString& razonSocial,
                         const QString& uuid);

// Folder of the pending-requests acknowledgement: the first invoice series'.
QString TraeRutaAcusePendientes(Sesion& s);

// Points the receiver-side operations of `op` at Ateb: each answer and each
// related-documents query first writes its signed request for the first invoice
// series, then sends it.
void UsaReceptorAteb(OperacionesCancelacion& op);
