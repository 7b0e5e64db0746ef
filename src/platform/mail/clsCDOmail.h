#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>

// The mail sender: one message with a plain-text body and up to two attachments
// (the PDF, then the XML) over SMTP (libcurl). It reports each step through
// `Status`, and ends with either `EnvioCompleto` or `Error` (a description and a
// number, 0 when the failure has none). The events may come from the thread that runs
// Enviar_Backup; the caller marshals them to its own.
//
// Security: with `ssl` set the connection is TLS (implicit on port 465, STARTTLS
// on any other port, required); with `UseAuntentificacion` set TLS is required as
// well, whatever `ssl` says, so credentials never travel in the clear: a server
// that does not offer STARTTLS gets no credentials and the send fails. Server
// certificates and host names are always verified (against the system's
// authorities, or `ArchivoCA` when given). The password is never logged.
// Header values are encoded (RFC 2047) and a CR or LF in a name or address never
// starts a header. Every step has a time-out, so a dropped line never hangs.
class clsCDOmail {
public:
  QString Servidor, para, de, Asunto, Mensaje, AdjuntoXML, AdjuntoPDF;
  QVariant puerto;
  QString USUARIO, Password;
  bool UseAuntentificacion = false;
  bool ssl = false;

  // Not of the original sender: a CA file for the server's certificate (empty:
  // the system's), and the time-outs in seconds.
  QString ArchivoCA;
  int segundosConexion = 10;
  int segundosEspera = 300;    // whole conversation
  int segundosSinAvance = 30;  // no byte moved for this long ends it

  std::function<void(const QString& descripcion, const QVariant& numero)> Error;
  std::function<void()> EnvioCompleto;
  std::function<void(const QString& linea)> Status;

  // Sends the message; true when the server took it.
  bool Enviar_Backup();

  // The message as sent (headers, body and attachments), for a given boundary
  // and date; exposed for tests.
  static QByteArray ArmaMensaje(const QString& de, const QString& para, const QString& asunto, const QString& cuerpo,
                                const QList<QPair<QString, QByteArray>>& adjuntos, const QByteArray& frontera,
                                const QDateTime& fecha);
  // A header value as one or more RFC 2047 encoded words when it is not plain
  // printable ASCII; CR and LF become blanks.
  static QByteArray CodificaEncabezado(const QString& valor);
  // An address without CR, LF, or the characters that would end it.
  static QString LimpiaDireccion(const QString& direccion);
};

// Numbers of the errors the sender reports (those of the mail component it
// replaces): the server could not be reached, and the credentials were refused.
constexpr qint64 kErrorConexionCorreo = -2147220973;    // 0x80040213
constexpr qint64 kErrorCredencialesCorreo = -2147220975; // 0x80040211
