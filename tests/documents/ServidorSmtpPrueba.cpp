/*
 * Runs a small SMTP server on one background thread and keeps a record of what each client said.
 * The constructor writes a fresh certificate to a PEM file, opens a loopback socket and starts the
 * thread, which accepts clients one at a time and handles each to its end before taking the next.
 * Each conversation is built up in a local record and stored under the mutex when it ends, so
 * readers on the test's thread see finished records. The condition variable tells those readers
 * that the current client is done.
 */
#include "ServidorSmtpPrueba.h"

#include <QFile>
#include <QUuid>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/Pruebas.h"

// The header only declares this type, so it must be complete here, before the constructor and
// destructor that create and destroy the unique_ptr to it.
struct ServidorSmtpPrueba::Tls {
  SSL_CTX* ctx = nullptr;
  ~Tls() {
    if (ctx) SSL_CTX_free(ctx);
  }
};

namespace {

// A self-signed certificate for 127.0.0.1 and localhost, with its key.
std::pair<X509*, EVP_PKEY*> Certificado() {
  EVP_PKEY* llave = EVP_EC_gen("P-256");
  X509* x = X509_new();
  // X.509 versions count from zero, so 2 means v3, the version that allows the extensions added
  // below.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  // Validity starts an hour in the past, so a small clock difference does not make the certificate
  // "not yet valid"; it ends a day from now.
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 86400);
  X509_set_pubkey(x, llave);
  X509_NAME* n = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(x, n);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  // A client that checks the host name matches it against the alternative names, and CA:TRUE lets
  // this same certificate act as the trusted root.
  for (auto [id, valor] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                           std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                           std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, id, valor);
    X509_add_ext(x, ext, -1);
    X509_EXTENSION_free(ext);
  }
  // Signing comes last because the signature covers the key, names and extensions set above. The
  // caller owns both returned pointers.
  X509_sign(x, llave, EVP_sha256());
  return {x, llave};
}

// Line I/O on a socket, in the clear or over TLS.
struct Canal {
  int fd;
  SSL* ssl = nullptr;
  QByteArray buffer;
  bool Envia(const QByteArray& b) {
    if (ssl) return SSL_write(ssl, b.constData(), int(b.size())) > 0;
    return ::send(fd, b.constData(), b.size(), MSG_NOSIGNAL) == b.size();
  }
  // One line without its CR LF; false when the peer closed.
  bool Linea(QByteArray* linea) {
    // Bytes left after a line stay in the buffer for the next call: if "NOOP\r\nQUIT\r\n" arrives
    // in one read, the first call returns "NOOP" and the second returns "QUIT" without touching
    // the socket.
    for (;;) {
      const qsizetype fin = buffer.indexOf("\r\n");
      if (fin >= 0) {
        *linea = buffer.left(fin);
        buffer.remove(0, fin + 2);
        return true;
      }
      char b[4096];
      pollfd p{fd, POLLIN, 0};
      // TLS may already hold decrypted bytes that poll cannot see on the socket, so waiting is
      // skipped when some are pending. Otherwise 15 seconds of silence counts as a closed peer.
      if (!ssl || SSL_pending(ssl) == 0)
        if (poll(&p, 1, 15000) <= 0) return false;
      const int n = ssl ? SSL_read(ssl, b, sizeof b) : int(::recv(fd, b, sizeof b, 0));
      if (n <= 0) return false;
      buffer.append(b, n);
    }
  }
};

}  // namespace

ServidorSmtpPrueba::ServidorSmtpPrueba(Opciones opciones) : o_(std::move(opciones)), tls_(std::make_unique<Tls>()) {
  auto [cert, llave] = Certificado();
  archivoCA_ = CarpetaTemporal() + QStringLiteral("/smtp-") + QUuid::createUuid().toString(QUuid::Id128) +
               QStringLiteral(".pem");
  FILE* f = fopen(QFile::encodeName(archivoCA_).constData(), "w");
  PEM_write_X509(f, cert);
  fclose(f);
  tls_->ctx = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate(tls_->ctx, cert);
  SSL_CTX_use_PrivateKey(tls_->ctx, llave);
  // The context keeps its own references to the certificate and key, so the local ones are
  // released here.
  X509_free(cert);
  EVP_PKEY_free(llave);

  escucha_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname reads back below. The socket is
  // already listening when the thread starts, so a client can connect as soon as the constructor
  // returns.
  a.sin_port = 0;
  ::bind(escucha_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(escucha_, 4);
  socklen_t l = sizeof a;
  ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&a), &l);
  puerto_ = ntohs(a.sin_port);
  hilo_ = std::thread([this] { Atiende(); });
}

ServidorSmtpPrueba::~ServidorSmtpPrueba() {
  // The flag must be set before the join, or the accept loop would not end; the socket is closed
  // only once the thread no longer uses it.
  alto_ = true;
  hilo_.join();
  ::close(escucha_);
}

std::vector<ServidorSmtpPrueba::Conversacion> ServidorSmtpPrueba::Conversaciones() const {
  std::unique_lock<std::mutex> g(candado_);
  // The wait is bounded: after 10 seconds it returns a copy of whatever is stored by then.
  termino_.wait_for(g, std::chrono::seconds(10), [this] { return !enCurso_; });
  return conversaciones_;
}

int ServidorSmtpPrueba::PuertoCerrado() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t l = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);
  ::close(s);
  return ntohs(a.sin_port);
}

void ServidorSmtpPrueba::Atiende() {
  while (!alto_) {
    pollfd p{escucha_, POLLIN, 0};
    // The short timeout makes an idle server look at the stop flag about ten times a second.
    if (poll(&p, 1, 100) <= 0) continue;
    const int fd = ::accept(escucha_, nullptr, nullptr);
    if (fd < 0) continue;
    {
      std::lock_guard<std::mutex> g(candado_);
      enCurso_ = true;
    }
    Conversa(fd);
    ::close(fd);
    {
      std::lock_guard<std::mutex> g(candado_);
      // Cleared only after Conversa has stored its record, so a reader woken by the notice below
      // finds it in the list.
      enCurso_ = false;
    }
    termino_.notify_all();
  }
}

void ServidorSmtpPrueba::Conversa(int fd) {
  Conversacion c;
  auto guarda = [&] {
    std::lock_guard<std::mutex> g(candado_);
    conversaciones_.push_back(c);
  };
  if (o_.mudo) {
    // Holds the line without a word until the client gives up.
    pollfd p{fd, POLLIN, 0};
    while (!alto_ && poll(&p, 1, 100) >= 0) {
      char b[256];
      if ((p.revents & POLLIN) && ::recv(fd, b, sizeof b, 0) <= 0) break;
    }
    guarda();
    return;
  }
  Canal k{fd};
  k.Envia("220 prueba ESMTP\r\n");
  QByteArray linea;
  // Returns false only when the client goes away in the middle of the exchange; rejected
  // credentials get a 535 and return true, so the session goes on.
  auto respuestaAuth = [&](const QByteArray& mecanismo, QByteArray argumento) {
    if (!k.ssl) c.authSinTls = true;
    QString usuario, password;
    if (mecanismo == "PLAIN") {
      if (argumento.isEmpty()) {
        k.Envia("334 \r\n");
        if (!k.Linea(&argumento)) return false;
      }
      // PLAIN carries three fields separated by zero bytes, the user second and the password
      // third; any other count leaves both empty.
      const QList<QByteArray> partes = QByteArray::fromBase64(argumento).split('\0');
      if (partes.size() == 3) {
        usuario = QString::fromUtf8(partes[1]);
        password = QString::fromUtf8(partes[2]);
      }
    } else {
      QByteArray u = argumento, p;
      if (u.isEmpty()) {
        k.Envia("334 VXNlcm5hbWU6\r\n");
        if (!k.Linea(&u)) return false;
      }
      k.Envia("334 UGFzc3dvcmQ6\r\n");
      if (!k.Linea(&p)) return false;
      usuario = QString::fromUtf8(QByteArray::fromBase64(u));
      password = QString::fromUtf8(QByteArray::fromBase64(p));
    }
    // With no user configured this stays false, so every completed AUTH is answered 535.
    c.autenticado = !o_.usuario.isEmpty() && usuario == o_.usuario && password == o_.password;
    k.Envia(c.autenticado ? "235 2.7.0 Authentication successful\r\n" : "535 5.7.8 Authentication credentials invalid\r\n");
    return true;
  };
  while (k.Linea(&linea)) {
    const QByteArray verbo = linea.split(' ').first().toUpper();
    // Ten characters keep the verb and mechanism, as in "AUTH PLAIN", and cut off any credentials
    // that follow.
    c.comandos << (verbo == "AUTH" ? QString::fromLatin1(linea.left(10)) : QString::fromUtf8(linea));
    if (verbo == "EHLO" || verbo == "HELO") {
      QByteArray r = "250-prueba\r\n";
      if (o_.starttls && !k.ssl) r += "250-STARTTLS\r\n";
      r += "250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n";
      k.Envia(r);
    } else if (verbo == "STARTTLS") {
      if (!o_.starttls || k.ssl) {
        k.Envia("502 5.5.1 No\r\n");
        continue;
      }
      k.Envia("220 2.0.0 Ready to start TLS\r\n");
      k.ssl = SSL_new(tls_->ctx);
      SSL_set_fd(k.ssl, fd);
      if (SSL_accept(k.ssl) <= 0) break;
      c.tls = true;
      // Drops anything received in the clear before the handshake, so it cannot be read as a
      // command sent under TLS.
      k.buffer.clear();
    } else if (verbo == "AUTH") {
      const QList<QByteArray> p = linea.split(' ');
      if (!respuestaAuth(p.value(1).toUpper(), p.value(2))) break;
    } else if (verbo == "MAIL") {
      if (!o_.usuario.isEmpty() && !c.autenticado) {
        k.Envia("530 5.7.0 Authentication required\r\n");
        continue;
      }
      // Skips the ten characters of "MAIL FROM:", so "MAIL FROM:<a@b>" leaves "<a@b>", brackets
      // included; RCPT below skips the eight of "RCPT TO:".
      c.mailFrom = QString::fromUtf8(linea.mid(10));
      k.Envia("250 2.1.0 Ok\r\n");
    } else if (verbo == "RCPT") {
      c.rcptTo << QString::fromUtf8(linea.mid(8));
      k.Envia("250 2.1.5 Ok\r\n");
    } else if (verbo == "DATA") {
      if (o_.cortaEnDatos) break;
      k.Envia("354 End data with <CR><LF>.<CR><LF>\r\n");
      QByteArray l;
      while (k.Linea(&l) && l != ".") c.mensaje += (l.startsWith("..") ? l.mid(1) : l) + "\r\n";
      k.Envia("250 2.0.0 Ok: queued\r\n");
    } else if (verbo == "QUIT") {
      k.Envia("221 2.0.0 Bye\r\n");
      break;
    } else if (verbo == "RSET" || verbo == "NOOP") {
      k.Envia("250 2.0.0 Ok\r\n");
    } else {
      k.Envia("500 5.5.2 Error\r\n");
    }
  }
  // Every way out of the loop comes through here, including a failed handshake or a dropped line,
  // so partial conversations are recorded too.
  if (k.ssl) {
    SSL_shutdown(k.ssl);
    SSL_free(k.ssl);
  }
  guarda();
}
