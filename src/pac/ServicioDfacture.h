#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

struct Sesion;

// Conventions shared by every call to the Dfacture service: address, namespace
// and SOAP action, account, account guard, request envelope.
namespace ServicioDfacture {

inline const QString kRuta = QStringLiteral("/WSTimbradoSOAP.svc");

struct Cuenta {
  QString direccion, espacio, usuario, password, usuarioDemo;
  QString errorPassword;  // why the password could not be read; empty when it was
};
Cuenta LeeCuenta(Sesion& s);

// Service address with the stamping path.
QString Url(const Cuenta& c);
// The service namespace, "IWSTimbradoSOAP/" and the operation.
QString AccionSoap(const Cuenta& c, const QString& operacion);

// The demo account may only serve the SAT's generic test RFC. On refusal shows
// the message, leaves its text in *error and returns false.
bool PasaGuardia(Sesion& s, const Cuenta& c, QString* error);

// SOAP 1.1 envelope with the operation element in the service namespace and its
// parameters as escaped element text, in the order given.
QByteArray Solicitud(const Cuenta& c, const QString& operacion, const QList<QPair<QString, QString>>& parametros);
// The same envelope with one more parameter after them whose value is already
// UTF-8 bytes (a document in base64), escaped as it stands without a text copy.
QByteArray Solicitud(const Cuenta& c, const QString& operacion, const QList<QPair<QString, QString>>& parametros,
                     const QString& nombreUltimo, const QByteArray& valorUltimo);

// The file's bytes with every line end (CR LF, or CR alone) removed; a LF alone stays.
std::optional<QByteArray> LeeSinSaltos(const QString& ruta);

// Reply path of a result member: "/s:Envelope/s:Body/<op>Response/<op>Result/a:<miembro>".
QString RutaResultado(const QString& operacion, const QString& miembro);

}  // namespace ServicioDfacture
