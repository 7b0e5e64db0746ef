#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

struct Sesion;

// Ateb cancellation with the company's Ateb account of VARSIS. Each sends the
// signed SAT request file at `rutaSolicitud` (deleted once the exchange ends; kept
// when the account is missing), stores Ateb's answer in the document's
// DATOSELECTRONICA row, writes the acknowledgement file in sRutaAcuse and tells
// the user the outcome. True when a reply of Ateb was processed, whatever it said;
// false when the account is missing or no reply could be processed (the reason in
// sErrorPAC). A post without an answer is tried again up to three times.

// The company's Ateb account of VARSIS, the password in clear. nullopt when
// VARSIS has no row (sErrorPAC unchanged) or a value is null ("Debe especificar
// usuario y contraseña para timbrado" in sErrorPAC).
struct CuentaAteb {
  QString usuario, password;
};
std::optional<CuentaAteb> LeeCuentaAteb(Sesion& s);

// Operation CancelaCFDIs; the reply is read by its XML paths.
bool CancelaCFDIATEB(Sesion& s, const QString& rutaSolicitud, const QString& serie, int folio,
                     const QString& soapAction, const QString& url);
// Operation CancelacionSimple (withholding documents); the reply is read as text
// between its marker tags.
bool CancelaRetencionATEB(Sesion& s, const QString& rutaSolicitud, const QString& serie, int folio,
                          const QString& soapAction, const QString& url);

// Operation ConsultaRelacionados, posted once to the Ateb cancellation endpoint of
// the settings; the reply goes to `lee` (the related-documents reader), whose
// result is returned. Sets sStatusHTTP.
using LectorRelacionados = std::function<bool(Sesion&, const QString& respuesta)>;
bool ConsultaRelacionadosATEB(Sesion& s, const QString& rutaSolicitud, const LectorRelacionados& lee);

// The entity restoring of a CancelacionSimple reply: "&amp;", "&gt" (without its
// semicolon, which stays in the text), "&lt;", "&quot;" and "&apos;", in that order.
QString DesescapaXMLAcuseRet(const QString& texto);
// "&amp;", "&gt;", "&lt;", "&quot;" and "&apos;", each whole, in that order.
QString DesescapaXMLAcuse(const QString& texto);
// The text between the first opening and the first closing marker; empty when the
// closing one does not come after the opening one.
QString ExtraeCodEstatus(const QString& texto);
QString ExtraeResultadoCancelacionSimple(const QString& texto);
