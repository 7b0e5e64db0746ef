#pragma once
#include <QString>
#include <optional>

#include "platform/http/ClienteHttp.h"

struct Sesion;

// Installation settings of the PAC services (addresses, namespaces, accounts,
// time-outs). Every endpoint comes from here or from the database, never from code.
namespace AjustesPac {
inline constexpr const char* kDfactureDireccion = "DfactureDireccion";        // scheme and host
inline constexpr const char* kDfactureEspacio = "DfactureEspacio";            // service namespace, ends with "/"
inline constexpr const char* kDfactureUsuario = "DfactureUsuario";
inline constexpr const char* kDfacturePassword = "DfacturePassword";          // secret of the settings file
inline constexpr const char* kDfactureUsuarioDemo = "DfactureUsuarioDemo";
inline constexpr const char* kProdigiaDireccion = "ProdigiaDireccion";        // host of the default post URLs
inline constexpr const char* kVerificacionSAT = "VerificacionCFDISAT";        // SAT verification page
inline constexpr const char* kConfiguracionDireccion = "ConfiguracionPacsDireccion";  // maker's configuration service
// The rotation without the configuration service: PAC names in order, ";" between.
inline constexpr const char* kRotacionPacs = "RotacionPacs";
inline constexpr const char* kAtebEspacio = "AtebEspacioTimbrado";
// Ateb's stamping addresses without the configuration service (its post URLs).
inline constexpr const char* kAtebTimbradoDireccion = "AtebTimbradoDireccion";
inline constexpr const char* kAtebTimbradoRetencionesDireccion = "AtebTimbradoRetencionesDireccion";
// Ateb's cancellation addresses without the configuration service (the post URLs
// of CancelaCFDIs and of CancelacionSimple).
inline constexpr const char* kAtebCancelacionCFDIDireccion = "AtebCancelacionCFDIDireccion";
inline constexpr const char* kAtebCancelacionRetencionesDireccion = "AtebCancelacionRetencionesDireccion";
inline constexpr const char* kAtebRecuperacion = "AtebRecuperacionDireccion";
inline constexpr const char* kAtebEspacioRetenciones = "AtebEspacioRetenciones";
inline constexpr const char* kAtebEspacioCancelacion = "AtebEspacioCancelacion";
inline constexpr const char* kAtebEspacioCancelacionRet = "AtebEspacioCancelacionRetenciones";
// Ateb's cancellation-services endpoint: related documents, pending requests and
// answers, all in the namespace of kAtebEspacioCancelacion.
inline constexpr const char* kAtebCancelacion = "AtebCancelacionDireccion";
inline constexpr const char* kSatEstatusDireccion = "ConsultaCFDISATDireccion";  // SAT's CFDI status service host
inline constexpr const char* kRfcPacEnviaSolicitud = "sRfcPacEnviaSolicitud";  // RFC of the PAC that sends requests
inline constexpr const char* kSegundosEspera = "PacSegundosEspera";
inline constexpr const char* kSegundosConexion = "PacSegundosConexion";

QString Valor(Sesion& s, const char* nombre);
// The password of the taxpayer's PAC account (stored in the company record), in
// clear; nullopt when it was kept encrypted and does not decrypt on this
// workstation, with *error naming the account and where to type it again.
std::optional<QString> PasswordCuentaContribuyente(Sesion& s, const QString& usuario, const QString& guardado,
                                                   QString* error);
// A PAC account's password of the settings file (kDfacturePassword,
// "ProdigiaPassword"); *error names the account and the setting when it does
// not decrypt (and is left empty otherwise).
QString SecretoCuenta(Sesion& s, const char* nombre, const QString& cuenta, QString* error);
// Time-outs of every PAC and configuration call.
ClienteHttp::Opciones Tiempos(Sesion& s);
}  // namespace AjustesPac
