#include "platform/mail/clsCDOmail.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>
#include <curl/curl.h>
#include <netdb.h>

#include "platform/http/ClienteHttp.h"

namespace {

// Whether the computer can reach the network: the server's name resolves.
bool HayConexion(const QString& servidor) {
  addrinfo* r = nullptr;
  addrinfo pista{};
  pista.ai_socktype = SOCK_STREAM;
  const int e = getaddrinfo(servidor.trimmed().toUtf8().constData(), nullptr, &pista, &r);
  if (r) freeaddrinfo(r);
  return e == 0;
}

QByteArray Base64Lineas(const QByteArray& datos) {
  const QByteArray b = datos.toBase64();
  QByteArray r;
  for (qsizetype i = 0; i < b.size(); i += 76) r += b.mid(i, 76) + "\r\n";
  return r;
}

struct Lectura {
  QByteArray datos;
  qsizetype pos = 0;
};

size_t Lee(char* destino, size_t tam, size_t n, void* usuario) {
  auto* l = static_cast<Lectura*>(usuario);
  const size_t quedan = size_t(l->datos.size() - l->pos);
  const size_t k = std::min(quedan, tam * n);
  memcpy(destino, l->datos.constData() + l->pos, k);
  l->pos += qsizetype(k);
  return k;
}

// The message the server's reply gives for a failed send, with its number.
std::pair<QString, qint64> DescribeFalla(CURLcode c, const char* detalle) {
  switch (c) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_URL_MALFORMAT:
      return {QStringLiteral("Posible error : nombre del Servidor ") +
                  QStringLiteral("incorrecto o número de puerto incorrecto"),
              kErrorConexionCorreo};
    case CURLE_LOGIN_DENIED:
      return {QStringLiteral("Posible error : error en la el nombre de usuario, ") + QStringLiteral("o en el password "),
              kErrorCredencialesCorreo};
    case CURLE_USE_SSL_FAILED:
      return {QStringLiteral("El servidor de correo no ofrece una conexión segura (TLS); no se enviaron las "
                             "credenciales ni el mensaje."),
              qint64(c)};
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
      return {QStringLiteral("No se pudo verificar el certificado del servidor de correo; no se envió el mensaje."),
              qint64(c)};
    default: break;
  }
  QString texto = QString::fromUtf8(detalle && *detalle ? detalle : curl_easy_strerror(c));
  return {QStringLiteral("No se pudo enviar el correo: ") + texto, qint64(c)};
}

}  // namespace

QString clsCDOmail::LimpiaDireccion(const QString& direccion) {
  QString r;
  for (QChar c : direccion)
    if (c != u'\r' && c != u'\n' && c != u'<' && c != u'>' && c != u',' && c != u';' && c != u'"') r += c;
  return r.trimmed();
}

QByteArray clsCDOmail::CodificaEncabezado(const QString& valor) {
  QString limpio = valor;
  limpio.replace(u'\r', u' ').replace(u'\n', u' ');
  bool simple = limpio.size() <= 900;
  for (QChar c : limpio)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) simple = false;
  if (simple) return limpio.toLatin1();
  // Encoded words of whole characters, at most 75 bytes each, folded.
  QByteArray r;
  QByteArray trozo;
  auto cierra = [&] {
    if (trozo.isEmpty()) return;
    if (!r.isEmpty()) r += "\r\n ";
    r += "=?UTF-8?B?" + trozo.toBase64() + "?=";
    trozo.clear();
  };
  for (qsizetype i = 0; i < limpio.size(); ++i) {
    QString ch(limpio[i]);
    if (limpio[i].isHighSurrogate() && i + 1 < limpio.size()) ch += limpio[++i];
    const QByteArray b = ch.toUtf8();
    if ((trozo.size() + b.size() + 2) / 3 * 4 > 45) cierra();
    trozo += b;
  }
  cierra();
  return r;
}

QByteArray clsCDOmail::ArmaMensaje(const QString& de, const QString& para, const QString& asunto, const QString& cuerpo,
                                   const QList<QPair<QString, QByteArray>>& adjuntos, const QByteArray& frontera,
                                   const QDateTime& fecha) {
  QByteArray m;
  const int minutos = fecha.offsetFromUtc() / 60;
  m += "Date: " + QLocale::c().toString(fecha, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() +
       QStringLiteral("%1%2%3")
           .arg(minutos < 0 ? QStringLiteral("-") : QStringLiteral("+"))
           .arg(qAbs(minutos) / 60, 2, 10, QLatin1Char('0'))
           .arg(qAbs(minutos) % 60, 2, 10, QLatin1Char('0'))
           .toLatin1() +
       "\r\n";
  m += "From: <" + LimpiaDireccion(de).toUtf8() + ">\r\n";
  m += "To: <" + LimpiaDireccion(para).toUtf8() + ">\r\n";
  m += "Subject: " + CodificaEncabezado(asunto) + "\r\n";
  m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@tramelox>\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: multipart/mixed; boundary=\"" + frontera + "\"\r\n\r\n";
  m += "--" + frontera + "\r\n";
  m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  m += Base64Lineas(cuerpo.toUtf8());
  for (const auto& [nombre, datos] : adjuntos) {
    const QByteArray n = CodificaEncabezado(nombre);
    const bool xml = nombre.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive);
    m += "--" + frontera + "\r\n";
    m += QByteArray("Content-Type: ") + (xml ? "text/xml" : "application/pdf") + "; name=\"" + n + "\"\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Content-Disposition: attachment; filename=\"" + n + "\"\r\n\r\n";
    m += Base64Lineas(datos);
  }
  m += "--" + frontera + "--\r\n";
  return m;
}

bool clsCDOmail::Enviar_Backup() {
  auto status = [&](const QString& l) {
    if (Status) Status(l);
  };
  auto error = [&](const QString& d, const QVariant& n) {
    if (Error) Error(d, n);
    return false;
  };
  status(QStringLiteral("Confirmando Conexión a Internet..."));
  if (!HayConexion(Servidor))
    return error(QStringLiteral("No se puede enviar el correo. ") +
                     QStringLiteral("Verificar la conexión a internet si está disponible"),
                 0);
  bool esNumero = false;
  const int puertoNum = puerto.toString().trimmed().toInt(&esNumero);
  // Port 0 would make the connection fall back to a default port.
  if (!esNumero || puertoNum <= 0 || puertoNum > 65535)
    return error(QStringLiteral("No se ha indicado el puerto del servidor"), 0);
  status(QStringLiteral("Conectando con SMTP Server (") + Servidor + QStringLiteral(")..."));
  status(QStringLiteral("Preparando la Información a Enviar..."));
  QList<QPair<QString, QByteArray>> adjuntos;
  for (const QString& ruta : {AdjuntoPDF, AdjuntoXML}) {
    if (ruta.isEmpty()) continue;
    QFile f(ruta);
    if (!QFileInfo(ruta).isFile() || !f.open(QIODevice::ReadOnly))
      return error(QStringLiteral("No se ha encontrado el archivo en la siguiente ruta: ") + ruta, 0);
    const QString nombre = QFileInfo(ruta).fileName();
    status(QStringLiteral("Adjuntando Archivo,") + nombre + QStringLiteral("..."));
    adjuntos.append({nombre, f.readAll()});
  }
  const QByteArray frontera = "=_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
  Lectura lectura{ArmaMensaje(de, para, Asunto, Mensaje, adjuntos, frontera, QDateTime::currentDateTime()), 0};

  status(QStringLiteral("Enviando Correo..."));
  IniciaCurl();
  CURL* c = curl_easy_init();
  if (!c) return error(QStringLiteral("No se pudo preparar el envío del correo"), 0);
  // Implicit TLS on 465 when SSL is asked; elsewhere STARTTLS, required when SSL
  // or authentication is asked.
  const bool implicito = ssl && puertoNum == 465;
  const bool exigeTls = ssl || UseAuntentificacion;
  const QByteArray url = QStringLiteral("%1://%2:%3")
                             .arg(implicito ? QStringLiteral("smtps") : QStringLiteral("smtp"), Servidor.trimmed())
                             .arg(puertoNum)
                             .toUtf8();
  const QByteArray remitente = "<" + LimpiaDireccion(de).toUtf8() + ">";
  const QByteArray destinatario = "<" + LimpiaDireccion(para).toUtf8() + ">";
  const QByteArray usuario = USUARIO.toUtf8(), clave = Password.toUtf8(), ca = QFile::encodeName(ArchivoCA);
  curl_slist* rcpt = curl_slist_append(nullptr, destinatario.constData());
  char detalle[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_URL, url.constData());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(c, CURLOPT_USE_SSL, long(exigeTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!ArchivoCA.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
  if (UseAuntentificacion) {
    curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, clave.constData());
  }
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, remitente.constData());
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, Lee);
  curl_easy_setopt(c, CURLOPT_READDATA, &lectura);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(segundosConexion));
  curl_easy_setopt(c, CURLOPT_TIMEOUT, long(segundosEspera));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(segundosSinAvance));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detalle);
  const CURLcode r = curl_easy_perform(c);
  curl_slist_free_all(rcpt);
  curl_easy_cleanup(c);
  if (r != CURLE_OK) {
    const auto [texto, numero] = DescribeFalla(r, detalle);
    return error(texto, numero);
  }
  if (EnvioCompleto) EnvioCompleto();
  return true;
}
