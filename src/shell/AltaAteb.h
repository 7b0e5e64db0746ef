#pragma once
#include <QByteArray>
#include <QString>

#include "platform/http/ClienteHttp.h"

struct Sesion;
class ConfiguracionInstalacion;

// Signing the taxpayer up as a customer of the Ateb PAC (operation ClienteAdd2 of
// its administration service) under the installation's reseller account.
struct CuentaAltaAteb {
  QString usuario, password;   // reseller account
  QString razonSocial;         // the reseller's legal name in the PAC's fault texts
  QString direccion;           // the administration service's address
  QString espacioNombres;      // the service namespace, start of the SOAP action
  static CuentaAltaAteb DeInstalacion(const ConfiguracionInstalacion& instalacion);
  // The sign-up is attempted only when the installation names its service.
  bool Configurada() const;
};

struct ResultadoAltaAteb {
  bool exito = false;
  QString sErrorAltaATEB;  // the error text shown by the first-run form on failure
};

// The ClienteAdd2 envelope for the session's taxpayer, as UTF-8 bytes.
QByteArray SolicitudAltaATEB(const Sesion& sesion, const CuentaAltaAteb& cuenta);
// Reads the service's reply: a created customer, or the fault saying that the RFC
// is already a customer of the reseller, is a success.
ResultadoAltaAteb LeeRespuestaAltaATEB(const QString& respuesta, const CuentaAltaAteb& cuenta);
// Builds, sends (with time-outs) and reads. Nothing is stored.
ResultadoAltaAteb RegistraClienteATEB(const Sesion& sesion, const CuentaAltaAteb& cuenta,
                                      const ClienteHttp::Opciones& opciones = {30, 10});
