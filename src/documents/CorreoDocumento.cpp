#include "documents/CorreoDocumento.h"

#include <QRegularExpression>

#include "company/Secretos.h"
#include "documents/AlmacenDocumentos.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

namespace {

const QString kAjustes = QStringLiteral(
    "SELECT COALESCE(DOMINIO, '') AS SERVER, COALESCE(REMITENTE, '') AS MAIL, REQUIEREAUTENTICACION, USUARIOCORREO, "
    "PASSWORDCORREO, PUERTOCORREO, SSL, COALESCE(PROVEEDORCORREO, 'Otro') AS PROVEEDORCORREO, ASUNTOCORREO, "
    "COALESCE(MENSAJECORREO, '') AS MENSAJECORREO FROM VARSIS LIMIT 1");

}  // namespace

bool AjustesCorreoCompletos(Conexion& con) {
  Registros r = con.Consulta(kAjustes);
  if (!r.Siguiente()) return false;
  for (const char* c : {"SERVER", "MAIL", "PUERTOCORREO"})
    if (r.Texto(QLatin1String(c)).trimmed().isEmpty()) return false;
  // The account is asked for only by a server that requires authentication.
  if (r.Entero(QStringLiteral("REQUIEREAUTENTICACION")) == 0) return true;
  for (const char* c : {"USUARIOCORREO", "PASSWORDCORREO"})
    if (r.Texto(QLatin1String(c)).isEmpty()) return false;
  return true;
}

QString PuertoCorreo(const QString& guardado) {
  static const QRegularExpression numero(QStringLiteral("^\\s*(\\d+)"));
  const auto m = numero.match(guardado);
  if (!m.hasMatch()) return QStringLiteral("0");
  bool ok = false;
  const qlonglong n = m.captured(1).toLongLong(&ok);
  return ok ? QString::number(n) : QStringLiteral("0");
}

void EnviaDocumentoCorreo(Sesion& s, const QString&, const QString& tabla, const QString& serie, int folio,
                          const QString& nombre, const QString& correo, const MuestraEnvioCorreo& muestra) {
  const auto ruta = AlmacenDocumentos::RutaSerie(*s.oConexion, serie);
  if (!ruta) {
    s.mensajes->Muestra(QStringLiteral("La Serie ") + serie + QStringLiteral(" no cuenta con una ruta."),
                        kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  const QString clave = serie.trimmed() + QString::number(folio);
  const QString base = *ruta + clave;
  AbreCorreoDocumento(s, correo, tabla + u'/' + clave + u' ' + nombre.trimmed(), QString(), base + QStringLiteral(".PDF"),
                      base + QStringLiteral(".xml"), muestra);
}

void AbreCorreoDocumento(Sesion& s, const QString& direccion, const QString& asunto, const QString& mensaje,
                         const QString& pdf, const QString& xml, const MuestraEnvioCorreo& muestra) {
  Registros r = s.oConexion->Consulta(kAjustes);
  if (!r.Siguiente()) return;
  bool ok = true;
  const QString password =
      DescifraSecretoDe(s, QStringLiteral("VARSIS"), QStringLiteral("PASSWORDCORREO"), r.Texto(QStringLiteral("PASSWORDCORREO")), &ok);
  if (!ok) {
    s.mensajes->Muestra(TextoSecretoIlegible(QStringLiteral("la contraseña del correo")), kTituloAplicacion,
                        Icono::Exclamacion);
    return;
  }
  DatosCorreo d;
  d.VServer = r.Texto(QStringLiteral("SERVER"));
  d.VPort = PuertoCorreo(r.Texto(QStringLiteral("PUERTOCORREO")));
  d.VFrom = r.Texto(QStringLiteral("MAIL"));
  const QString prefijo = r.EsNulo(QStringLiteral("ASUNTOCORREO")) ? QStringLiteral("Envío de Comprobante Fiscal Digital")
                                                                  : r.Texto(QStringLiteral("ASUNTOCORREO"));
  d.VSubject = prefijo + u' ' + asunto;
  d.VAddress = direccion;
  d.VMensaje = r.Texto(QStringLiteral("MENSAJECORREO")) + u' ' + mensaje;
  d.VAuthentication = r.Entero(QStringLiteral("REQUIEREAUTENTICACION")) != 0;
  d.VSSL = r.Entero(QStringLiteral("SSL")) != 0;
  d.VUsuarioCorreo = r.Texto(QStringLiteral("USUARIOCORREO"));
  d.VPasswordCorreo = password;
  d.VArchivoPDF = pdf;
  d.VArchivoXML = xml;
  if (muestra) muestra(s, d);
}
