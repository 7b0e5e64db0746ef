/*
 * Finds out whether some PAC of the rotation has what it needs to stamp, and words what to
 * configure when none has. The rotation is walked in its order and the first PAC with nothing
 * missing ends the search. An empty text means "ready" at each level: Falta returns it for one
 * PAC, FaltaConfiguracionPac for the whole rotation, and RechazaSinPac turns it into false. A PAC
 * that is not ready adds one phrase, and the phrases become the bullets of the message.
 */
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

// Text made only of blanks counts as empty, so a setting holding spaces is reported as missing.
bool Lleno(const QString& texto) { return !texto.trimmed().isEmpty(); }
bool Lleno(const QVariant& valor) { return valor.isValid() && !valor.toString().trimmed().isEmpty(); }

// The stamping post address that the rotation uses for the PAC: its PACS row,
// else the PAC's own installation setting.
QString DireccionTimbrado(Sesion& s, const QString& pac, AlmacenPac::Servicio servicio) {
  return DireccionServicioPac(s, pac, servicio).url;
}

// The PACS column of the stamping address, as "Consulta Pacs" shows it.
QString Columna(AlmacenPac::Servicio servicio) {
  return servicio == AlmacenPac::Servicio::TimbradoRetencion ? QStringLiteral("URLPOSTRET") : QStringLiteral("URLPOST");
}

// "a", "a y b", "a, b y c".
QString Enumera(const QStringList& partes) {
  // One part is returned alone and an empty list gives an empty text; the return also keeps last()
  // from being called on an empty list.
  if (partes.size() < 2) return partes.join(QString());
  return partes.mid(0, partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + partes.last();
}

// The settings of the installation file among `ajustes` (name, value) that have no value.
QStringList SinValor(std::initializer_list<std::pair<const char*, QString>> ajustes) {
  QStringList r;
  for (const auto& [nombre, valor] : ajustes)
    if (!Lleno(valor)) r << QLatin1String(nombre);
  return r;
}

// What the PAC lacks, as the user configures it, naming only what is missing;
// empty when it is ready.
QString Falta(Sesion& s, const QString& pac, AlmacenPac::Servicio servicio) {
  // Closes the DFACTURE and PRODIGIA phrases. The ATEB phrase goes without it, since its pieces
  // name the places where they are configured.
  const QString enArchivo = QStringLiteral(" en la configuración de la instalación");
  if (pac == kPacDfacture) {
    const ServicioDfacture::Cuenta c = ServicioDfacture::LeeCuenta(s);
    const QStringList faltan = SinValor({{AjustesPac::kDfactureDireccion, c.direccion},
                                         {AjustesPac::kDfactureUsuario, c.usuario},
                                         {AjustesPac::kDfacturePassword, c.password}});
    // With only the user missing, the phrase is "DFACTURE: falta ", the name of that setting and
    // the closing text; with two missing, their names are joined by " y ".
    return faltan.isEmpty() ? QString() : QStringLiteral("DFACTURE: falta ") + Enumera(faltan) + enArchivo;
  }
  if (pac == kPacProdigia) {
    const ServicioProdigia::Cuenta c = ServicioProdigia::LeeCuenta(s);
    QStringList faltan = SinValor({{"ProdigiaContrato", c.contrato}, {"ProdigiaUsuario", c.usuario}, {"ProdigiaPassword", c.password}});
    // The address is checked apart from the account because it can come from the PACS row or from
    // the installation setting; the text therefore names both places. It is put ahead of the
    // account settings in the list.
    if (!Lleno(DireccionTimbrado(s, pac, servicio)))
      faltan.prepend(QStringLiteral("la dirección de timbrado (%1 del PAC en Consulta Pacs, o %2)")
                         .arg(Columna(servicio), QLatin1String(AjustesPac::kProdigiaDireccion)));
    return faltan.isEmpty() ? QString() : QStringLiteral("PRODIGIA: falta ") + Enumera(faltan) + enArchivo;
  }
  if (pac == kPacAteb) {
    const auto cuenta = AlmacenPac::CuentaPacVarsis(*s.oConexion);
    QStringList faltan;
    if (!Lleno(DireccionTimbrado(s, pac, servicio)))
      faltan << QStringLiteral("la dirección de timbrado (%1 del PAC en Consulta Pacs, o %2)")
                    .arg(Columna(servicio),
                         QLatin1String(servicio == AlmacenPac::Servicio::TimbradoRetencion
                                           ? AjustesPac::kAtebTimbradoRetencionesDireccion
                                           : AjustesPac::kAtebTimbradoDireccion));
    // The test of cuenta has to come first, as the other two read through it. A missing account,
    // user or password gives the same single item.
    if (!cuenta || !Lleno(cuenta->usuario) || !Lleno(cuenta->password))
      faltan << QStringLiteral("el usuario y la contraseña de timbrado del contribuyente (Usuarios PAC)");
    return faltan.isEmpty() ? QString() : QStringLiteral("ATEB: falta ") + Enumera(faltan);
  }
  // A PAC of the rotation without a branch above always counts as not ready, so its presence alone
  // cannot let a document through.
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
      // Equal phrases are listed once, as when the rotation names the same PAC twice.
      if (!faltas.contains(falta)) faltas << falta;
    }
  } catch (const ErrorBD& e) {
    // A database error counts as not ready: its text joins the phrases gathered so far and the
    // function goes on to build the message.
    faltas << e.texto;
  }
  QString texto = QStringLiteral("No hay un PAC configurado para timbrar; el documento no se guardó y no se usó folio.\n"
                                 "Configure la dirección y la cuenta de alguno de estos PAC:\n- ") +
                  faltas.join(QStringLiteral("\n- "));
  // The installation settings may be absent from the session; the message then ends without the
  // file's path.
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
