#include "capture/emision/PacConfigurado.h"

#include "pac/AjustesPac.h"
#include "pac/AlmacenPac.h"
#include "pac/RotacionPacs.h"
#include "pac/ServicioDfacture.h"
#include "pac/ServicioProdigia.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"

namespace {

bool Lleno(const QString& texto) { return !texto.trimmed().isEmpty(); }
bool Lleno(const QVariant& valor) { return valor.isValid() && !valor.toString().trimmed().isEmpty(); }

// The stamping post address that the rotation would use for the PAC: its PACS
// row, else the installation's default host.
QString DireccionTimbrado(Sesion& s, const QString& pac, AlmacenPac::Servicio servicio) {
  const AlmacenPac::Endpoint e = AlmacenPac::EndpointDe(*s.oConexion, pac, servicio);
  if (e.existe && Lleno(e.post)) return e.post.toString();
  return AjustesPac::Valor(s, AjustesPac::kProdigiaDireccion);
}

// The PACS column of the stamping address, as "Consulta Pacs" shows it.
QString Columna(AlmacenPac::Servicio servicio) {
  return servicio == AlmacenPac::Servicio::TimbradoRetencion ? QStringLiteral("URLPOSTRET") : QStringLiteral("URLPOST");
}

// What the PAC lacks, as the user configures it; empty when it is ready.
QString Falta(Sesion& s, const QString& pac, AlmacenPac::Servicio servicio) {
  if (pac == kPacDfacture) {
    const ServicioDfacture::Cuenta c = ServicioDfacture::LeeCuenta(s);
    if (Lleno(c.direccion) && Lleno(c.usuario) && Lleno(c.password)) return {};
    return QStringLiteral("DFACTURE: DfactureDireccion, DfactureUsuario y DfacturePassword en la configuración de la "
                          "instalación");
  }
  if (pac == kPacProdigia) {
    const ServicioProdigia::Cuenta c = ServicioProdigia::LeeCuenta(s);
    if (Lleno(DireccionTimbrado(s, pac, servicio)) && Lleno(c.contrato) && Lleno(c.usuario) && Lleno(c.password)) return {};
    return QStringLiteral("PRODIGIA: la dirección de timbrado (%1 del PAC en Consulta Pacs, o ProdigiaDireccion) y "
                          "ProdigiaContrato, ProdigiaUsuario y ProdigiaPassword en la configuración de la instalación")
        .arg(Columna(servicio));
  }
  if (pac == kPacAteb) {
    const auto cuenta = AlmacenPac::CuentaPacVarsis(*s.oConexion);
    if (Lleno(DireccionTimbrado(s, pac, servicio)) && cuenta && Lleno(cuenta->usuario) && Lleno(cuenta->password)) return {};
    return QStringLiteral("ATEB: la dirección de timbrado (%1 del PAC en Consulta Pacs) y el usuario y la "
                          "contraseña de timbrado del contribuyente")
        .arg(Columna(servicio));
  }
  return pac + QStringLiteral(": no tiene adaptador de timbrado");
}

}  // namespace

QString FaltaConfiguracionPac(Sesion& s, bool retencion) {
  const auto servicio = retencion ? AlmacenPac::Servicio::TimbradoRetencion : AlmacenPac::Servicio::Timbrado;
  QStringList faltas;
  try {
    for (const QString& pac : CargaRotacionPacs(s)) {
      const QString falta = Falta(s, pac, servicio);
      if (falta.isEmpty()) return {};
      if (!faltas.contains(falta)) faltas << falta;
    }
  } catch (const ErrorBD& e) {
    faltas << e.texto;
  }
  QString texto = QStringLiteral("No hay un PAC configurado para timbrar; el documento no se guardó y no se usó folio.\n"
                                 "Configure la dirección y la cuenta de alguno de estos PAC:\n- ") +
                  faltas.join(QStringLiteral("\n- "));
  if (s.instalacion)
    texto += QStringLiteral("\nArchivo de configuración de la instalación: ") + s.instalacion->Archivo();
  return texto;
}

bool RechazaSinPac(Sesion& s, bool retencion) {
  const QString falta = FaltaConfiguracionPac(s, retencion);
  if (falta.isEmpty()) return false;
  s.mensajes->Muestra(falta, kTituloAplicacion, Icono::Exclamacion);
  return true;
}
