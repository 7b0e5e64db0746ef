#include "pac/ServicioDfacture.h"

#include <QFile>

#include "pac/AjustesPac.h"
#include "pac/AlmacenPac.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

namespace ServicioDfacture {

namespace {
const QString kRfcPruebasSAT = QStringLiteral("AAA010101AAA");
const QString kMensajeGuardia = QStringLiteral("Error en UsuarioPacDfacture. Contacte a soporte Técnico YOQ.");
}  // namespace

Cuenta LeeCuenta(Sesion& s) {
  Cuenta c{AjustesPac::Valor(s, AjustesPac::kDfactureDireccion), AjustesPac::Valor(s, AjustesPac::kDfactureEspacio),
           AjustesPac::Valor(s, AjustesPac::kDfactureUsuario), QString(),
           AjustesPac::Valor(s, AjustesPac::kDfactureUsuarioDemo)};
  c.password = AjustesPac::SecretoCuenta(s, AjustesPac::kDfacturePassword, QStringLiteral("Dfacture ") + c.usuario,
                                         &c.errorPassword);
  return c;
}

QString Url(const Cuenta& c) {
  QString base = c.direccion;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + kRuta;
}

QString AccionSoap(const Cuenta& c, const QString& operacion) {
  return c.espacio + QStringLiteral("IWSTimbradoSOAP/") + operacion;
}

bool PasaGuardia(Sesion& s, const Cuenta& c, QString* error) {
  // A password that does not decrypt is never sent empty.
  if (!c.errorPassword.isEmpty()) {
    if (s.mensajes) s.mensajes->Muestra(c.errorPassword, kTituloAplicacion, Icono::Exclamacion);
    *error = c.errorPassword;
    return false;
  }
  const std::optional<QString> rfc = AlmacenPac::RfcEmpresa(*s.oConexion);
  if (c.usuarioDemo.isEmpty() || c.usuario != c.usuarioDemo || !rfc || rfc->isEmpty() || *rfc == kRfcPruebasSAT)
    return true;
  if (s.mensajes) s.mensajes->Muestra(kMensajeGuardia, QStringLiteral("TRAMELOX"), Icono::Critico);
  *error = kMensajeGuardia;
  return false;
}

QByteArray Solicitud(const Cuenta& c, const QString& operacion, const QList<QPair<QString, QString>>& parametros) {
  QString cuerpo;
  for (const auto& [nombre, valor] : parametros)
    cuerpo += QStringLiteral("<%1>%2</%1>").arg(nombre, valor.toHtmlEscaped());
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
             "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
             "<%1 xmlns=\"%2\">%3</%1></s:Body></s:Envelope>")
      .arg(operacion, c.espacio.toHtmlEscaped(), cuerpo)
      .toUtf8();
}

std::optional<QByteArray> LeeSinSaltos(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = f.readAll();
  QByteArray r;
  r.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      continue;
    }
    r.append(bytes[i]);
  }
  return r;
}

QString RutaResultado(const QString& operacion, const QString& miembro) {
  return QStringLiteral("/s:Envelope/s:Body/%1Response/%1Result/a:%2").arg(operacion, miembro);
}

}  // namespace ServicioDfacture
