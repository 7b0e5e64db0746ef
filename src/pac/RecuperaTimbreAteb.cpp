#include "pac/RecuperaTimbreAteb.h"

#include "company/Secretos.h"
#include "pac/AjustesPac.h"
#include "pac/AlmacenPac.h"
#include "pac/EsperaPac.h"
#include "pac/ServicioDfacture.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"

namespace {
const QString kError = QStringLiteral("Error");
}  // namespace

QString RecuperaTimbreATEB(Sesion& s, const QString& rutaXml, const QString&, int) {
  const auto archivo = ServicioDfacture::LeeSinSaltos(rutaXml);
  std::optional<AlmacenPac::CuentaVarsis> cuenta;
  try {
    cuenta = AlmacenPac::CuentaPacVarsis(*s.oConexion);
  } catch (const ErrorBD&) {
  }
  if (!cuenta || !archivo) return kError;
  if (!cuenta->usuario.isValid() || !cuenta->password.isValid()) {
    if (s.mensajes)
      s.mensajes->Muestra(QStringLiteral("Debe especificar usuario y contraseña para timbrado"), QStringLiteral("YOQFAC"),
                          Icono::Exclamacion);
    return kError;
  }
  QString ilegible;
  const std::optional<QString> password =
      AjustesPac::PasswordCuentaContribuyente(s, cuenta->usuario.toString(), cuenta->password.toString(), &ilegible);
  if (!password) {
    s.sErrorPAC = ilegible;
    if (s.mensajes) s.mensajes->Muestra(ilegible, kTituloAplicacion, Icono::Exclamacion);
    return kError;
  }
  const QString espacio = AjustesPac::Valor(s, AjustesPac::kAtebEspacio);
  const QString sobre =
      QStringLiteral(
          "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
          "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Header><AuthenticationHeader xmlns=\"%1\">"
          "<UserName>%2</UserName><Password>%3</Password></AuthenticationHeader></soap:Header><soap:Body>"
          "<GeneraTimbreRec xmlns=\"%1\"><cfdiBytes>%4</cfdiBytes></GeneraTimbreRec></soap:Body></soap:Envelope>")
          .arg(espacio.toHtmlEscaped(), cuenta->usuario.toString().toHtmlEscaped(),
               password->toHtmlEscaped(), QString::fromLatin1(archivo->toBase64()));
  s.sErrorPAC.clear();
  const RespuestaHttp r = EnviaConEspera(s, kTituloEnviandoSAT, AjustesPac::Valor(s, AjustesPac::kAtebRecuperacion),
                                         espacio + QStringLiteral("/GeneraTimbreRec"), sobre.toUtf8());
  if (r.bErrorTransporte) return kError;
  if (r.iStatus != 200) {
    s.sErrorPAC = r.TextoErrorEstado();
    return kError;
  }
  DocumentoXml d;
  if (!d.CargaBytes(r.cuerpo)) {
    s.sErrorPAC = QStringLiteral("Ocurrio un error al procesar la respuesta XML del Web Service Error Code: %1 Razon:  %2")
                      .arg(d.CodigoError())
                      .arg(d.RazonError());
    return kError;
  }
  const QString ruta = QStringLiteral("/soap:Envelope/soap:Body/GeneraTimbreRecResponse/GeneraTimbreRecResult");
  const auto resultado = d.TextoDe(ruta);
  if (!resultado) {
    s.sErrorPAC = QStringLiteral(" Error: 424\r\nDescripciónLa respuesta no contiene el elemento ") + ruta;
    return kError;
  }
  if (!resultado->isEmpty()) return *resultado;
  const QString crudo = r.Texto();
  const QString abre = QStringLiteral("<GeneraTimbreResult>"), cierra = QStringLiteral("</GeneraTimbreResult>");
  const qsizetype inicio = crudo.indexOf(abre);
  const qsizetype fin = inicio < 0 ? -1 : crudo.indexOf(cierra, inicio + abre.size());
  return fin < 0 ? QString() : crudo.mid(inicio + abre.size(), fin - inicio - abre.size());
}
