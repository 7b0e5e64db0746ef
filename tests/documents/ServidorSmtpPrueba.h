#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// An SMTP listener of the tests' own on 127.0.0.1. It offers STARTTLS (when asked)
// with a certificate made for the test (its PEM file is the CA to trust), and
// AUTH PLAIN and LOGIN, before and after TLS, so a test can see when a client
// sends credentials. It records each conversation: the commands (AUTH lines
// without their secrets), whether TLS was on when AUTH came, the envelope and
// the message.
class ServidorSmtpPrueba {
public:
  struct Opciones {
    bool starttls = true;
    QString usuario, password;  // empty: no authentication required
    bool mudo = false;          // accepts the connection and never answers
    bool cortaEnDatos = false;  // drops the line after DATA
  };
  struct Conversacion {
    QStringList comandos;
    bool tls = false;          // the connection went TLS
    bool authSinTls = false;   // AUTH came before TLS
    bool autenticado = false;
    QString mailFrom;
    QStringList rcptTo;
    QByteArray mensaje;        // the DATA, dot-unstuffed
  };

  explicit ServidorSmtpPrueba(Opciones opciones);
  ~ServidorSmtpPrueba();
  int Puerto() const { return puerto_; }
  QString ArchivoCA() const { return archivoCA_; }
  // The stored conversations, once the one in course (if any) has ended: the
  // client may return before the server has read its last line.
  std::vector<Conversacion> Conversaciones() const;

  // A port of 127.0.0.1 where nobody listens.
  static int PuertoCerrado();

private:
  void Atiende();
  void Conversa(int fd);
  Opciones o_;
  int escucha_ = -1;
  int puerto_ = 0;
  QString archivoCA_;
  struct Tls;
  std::unique_ptr<Tls> tls_;
  std::atomic<bool> alto_{false};
  std::thread hilo_;
  mutable std::mutex candado_;
  mutable std::condition_variable termino_;
  bool enCurso_ = false;  // a client is connected and its conversation not yet stored
  std::vector<Conversacion> conversaciones_;
};
