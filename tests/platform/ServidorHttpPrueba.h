#pragma once
#include <httplib.h>

#include <QString>
#include <QThread>
#include <memory>
#include <thread>

// A fake web service on 127.0.0.1 at a free port, run on its own thread for the
// life of the object. Tests add their handlers to `servidor` before Inicia().
class ServidorHttpPrueba {
public:
  ServidorHttpPrueba() : ServidorHttpPrueba(std::make_unique<httplib::Server>(), false) {}
  // A TLS server (httplib::SSLServer) for the certificate checks.
  ServidorHttpPrueba(std::unique_ptr<httplib::Server> s, bool tls) : propio_(std::move(s)), servidor(*propio_), tls_(tls) {}
  ~ServidorHttpPrueba() { Detiene(); }
  void Inicia() {
    puerto_ = servidor.bind_to_any_port("127.0.0.1");
    hilo_ = std::thread([this] { servidor.listen_after_bind(); });
    while (!servidor.is_running()) QThread::msleep(2);
  }
  void Detiene() {
    servidor.stop();
    if (hilo_.joinable()) hilo_.join();
  }
  int Puerto() const { return puerto_; }
  QString Url(const QString& ruta = {}) const {
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(tls_ ? "https" : "http").arg(puerto_).arg(ruta);
  }

private:
  std::unique_ptr<httplib::Server> propio_;

public:
  httplib::Server& servidor;

private:
  bool tls_ = false;
  int puerto_ = 0;
  std::thread hilo_;
};
