#include "capture/emision/PacConfigurado.h"

#include "pac/AjustesPac.h"
#include "pac/AlmacenPac.h"
#include "pac/RotacionPacs.h"
#include "pac/ServicioDfacture.h"
#include "pac/ServicioProdigia.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"

namespace {

bool Lleno(const QString& texto) { return !texto.trimmed().isEmpty(); }
bool Lleno(const QVariant& valor) { return valor.isValid() && !valor.toString().trimmed().isEmpty(); }

// The stamping post address that the rotation would use for the PAC: its PACS
// row, else the installation's default host.
QString DireccionTimbrado(Sesion& s, const QString& pac) {
  const AlmacenPac::Endpoint e = AlmacenPac::EndpointDe(*s.oConexion, pac, AlmacenPac::Servicio::Timbrado);
  if (e.existe && Lleno(e.post)) return e.post.toString();
  return AjustesPac::Valor(s, AjustesPac::kProdigiaDireccion);
}

// What the PAC lacks, as the user configures it; empty when it is ready.
QString Falta(Sesion& s, const QString& pac) {
  if (pac == kPacDfacture) {
    const ServicioDfacture::Cuenta c = ServicioDfacture::LeeCuenta(s);
    if (Lleno(c.direccion) && Lleno(c.usuario) && Lleno(c.password)) return {};
    return QStringLiteral("DFACTURE: DfactureDireccion, DfactureUsuario y DfacturePassword en la configuración de la "
                          "instalación");
  }
  if (pac == kPacProdigia) {
    const ServicioProdigia::Cuenta c = ServicioProdigia::LeeCuenta(s);
    if (Lleno(DireccionTimbrado(s, pac)) && Lleno(c.contrato) && Lleno(c.usuario) && Lleno(c.password)) return {};
    return QStringLiteral("PRODIGIA: la dirección de timbrado (URLPOST del PAC en Consulta Pacs, o ProdigiaDireccion) y "
                          "ProdigiaContrato, ProdigiaUsuario y ProdigiaPassword en la configuración de la instalación");
  }
  if (pac == kPacAteb) {
    const auto cuenta = AlmacenPac::CuentaPacVarsis(*s.oConexion);
    if (Lleno(DireccionTimbrado(s, pac)) && cuenta && Lleno(cuenta->usuario) && Lleno(cuenta->password)) return {};
    return QStringLiteral("ATEB: la dirección de timbrado (URLPOST del PAC en Consulta Pacs) y el usuario y la "
                          "contraseña de timbrado del contribuyente");
  }
  return pac + QStringLiteral(": no tiene adaptador de timbrado");
}

}  // namespace

QString FaltaConfiguracionPac(Sesion& s) {
  QStringList faltas;
  try {
    for (const QString& pac : CargaRotacionPacs(s)) {
      const QString falta = Falta(s, pac);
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
