#pragma once
#include <QString>

struct Sesion;

// Client of the maker's configuration service (operations ConsultaMultipac,
// ConsultaURLMultipac and ConsultaUsuariosPacs) and the refresh of YOQ_MULTIPAC,
// PACS and USUARIOSPACS from its records.

// One operation's outcome: `ok` when the reply's Resp element was read; then
// `respuesta` holds its text, trimmed; otherwise `error` says why (possibly empty).
struct RespuestaConfiguracion {
  bool ok = false;
  QString respuesta;
  QString error;
};
RespuestaConfiguracion ArmaConsultaMultipac(Sesion& s);
RespuestaConfiguracion ArmaConsultaURLMultipac(Sesion& s);
RespuestaConfiguracion ArmaConsultaUsuariosPacs(Sesion& s);  // sends sRFCContribuyente

// Each replaces its table from a reply text only when the whole reply reads
// into complete, valid records: anything else (no record, a cut or bad record, a
// failed write) leaves the table as it was, returns false and says why in *motivo.
bool GuardaListaPacs(Sesion& s, const QString& texto, QString* motivo = nullptr);
bool GuardaURLsPacs(Sesion& s, const QString& texto, QString* motivo = nullptr);
bool GuardaUsuariosPacs(Sesion& s, const QString& texto, QString* motivo = nullptr);  // passwords stored encrypted
// The start-up refresh: the PAC list, then (unless the list reply was refused)
// the endpoints. A failed or empty request changes nothing and says nothing; a
// reply that cannot be used changes nothing and its reason is shown once.
void ActualizaConfiguracionPacs(Sesion& s);
// The taxpayer's PAC accounts; run at start only while FaltanUsuariosPacs().
void DescargaUsuariosPacs(Sesion& s);
bool FaltanUsuariosPacs(Sesion& s);
