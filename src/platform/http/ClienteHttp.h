#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Reply of one POST. After a transport failure `iStatus` holds the transport
// error number the callers test (12029 cannot connect, 12007 name not resolved,
// 12002 time-out, 12175 TLS failure, 12152 any other) and `bErrorTransporte` is set.
struct RespuestaHttp {
  int iStatus = 0;
  QString sStatusTexto;
  QByteArray cuerpo;
  bool bErrorTransporte = false;
  // Set when the request left this machine (connection made, request written),
  // so a transport failure after it leaves the peer's outcome unknown; clear
  // when the post never reached the peer (refused, name not resolved, TLS).
  bool bSolicitudEnviada = false;

  QString Texto() const { return QString::fromUtf8(cuerpo); }
  // The status as the callers keep it in sStatusHTTP ("200", "500", "12029").
  QString StatusHTTP() const { return QString::number(iStatus); }
  // "Error Codigo de Estado Web Service Status: <status>: <status text>".
  QString TextoErrorEstado() const;
  // "Error: <status>: <text>" and the transport error's explanation.
  QString TextoErrorTransporte() const;
};

using EncabezadosHttp = QList<QPair<QByteArray, QByteArray>>;

// Starts libcurl once per process (the web services and the mail use it) and has
// the process ignore SIGPIPE: libcurl, told to leave signals alone, does not, and
// OpenSSL writing to a peer that dropped the connection must end in an error the
// caller reports, not in the death of the program.
void IniciaCurl();

// Blocking HTTP(S) client over libcurl. Every call has a connection time-out and
// a total time-out, verifies the server's certificate and host name, follows no
// redirect, and speaks only http and https. An http address is sent as https
// unless its host is 127.0.0.1 or localhost (test services on loopback), so no
// credential or key leaves the machine in the clear. Safe to call from any
// thread; nothing is shared between calls.
class ClienteHttp {
public:
  struct Opciones {
    int segundosEspera = 120;   // whole call
    int segundosConexion = 20;  // connection set-up
    qint64 limiteBytes = 0;     // largest body taken (0: no limit); a larger one fails the call
  };

  // SOAP 1.1 post: Content-Type "text/xml; charset=utf-8" and the SOAPAction header
  // (sent even when empty, as SOAP 1.1 peers expect).
  static RespuestaHttp PostSoap(const QString& url, const QString& soapAction, const QByteArray& cuerpo,
                                const Opciones& opciones);
  // Plain POST with the caller's headers.
  static RespuestaHttp Post(const QString& url, const EncabezadosHttp& encabezados, const QByteArray& cuerpo,
                            const Opciones& opciones);

  // Plain GET of a file; the whole body, or a transport failure when it was cut short.
  static RespuestaHttp Get(const QString& url, const Opciones& opciones);

  // The address a call really uses (http upgraded to https away from loopback).
  static QString DireccionSegura(const QString& url);

private:
  // One exchange: a POST of `cuerpo`, or a GET when it is null.
  static RespuestaHttp Transfiere(const QString& url, const EncabezadosHttp& encabezados, const QByteArray* cuerpo,
                                  const Opciones& opciones);
};
