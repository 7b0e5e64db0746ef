/*
 * Sends invoice mail to a local SMTP test server and checks what the server received, what the
 * form showed and what the user was told. In the fixture's tests the server starts first, because
 * Ajustes stores its port; Confia then registers its certificate authority, and Envia runs
 * frmEMail through EnviaDocumentoCorreo. Separa takes the received bytes apart into a Recibido for
 * comparison. The last two tests drive clsCDOmail directly, without form or database.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QElapsedTimer>

#include "EntornoDocumentos.h"
#include "ServidorSmtpPrueba.h"
#include "company/Secretos.h"
#include "documents/CorreoDocumento.h"
#include "documents/forms/frmEMail.h"
#include "platform/db/Conexion.h"
#include "platform/mail/clsCDOmail.h"
#include "platform/settings/ConfiguracionInstalacion.h"

namespace {

// A received message taken apart: its header lines (unfolded), its body text and
// its attachments (name and bytes) in order.
struct Recibido {
  QStringList encabezados;
  QString cuerpo;
  QList<QPair<QString, QByteArray>> adjuntos;

  // The decoded value of each header of that name.
  QStringList Valores(const QString& nombre) const {
    QStringList r;
    // The colon is part of the match, so "To" does not pick up a longer name that begins the same
    // way. Returning a list lets a test tell a missing header from a repeated one.
    for (const QString& e : encabezados)
      if (e.startsWith(nombre + u':', Qt::CaseInsensitive)) r << Decodifica(e.mid(nombre.size() + 1).trimmed());
    return r;
  }
  static QString Decodifica(QString v) {
    // Matches base64 words in UTF-8; other text passes through unchanged. The trailing \s* takes
    // in the space between two neighbouring words, which belongs to the encoding and not to the
    // value.
    static const QRegularExpression palabra(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?=\\s*"));
    QByteArray bytes;
    qsizetype pos = 0;
    QString r;
    for (auto m = palabra.globalMatch(v); m.hasNext();) {
      const auto x = m.next();
      // Plain text lies before this word, so the bytes gathered so far are decoded first to keep
      // the order. Neighbouring words skip this step and their bytes are joined before decoding,
      // so a letter such as Ñ, two bytes in UTF-8, survives being split between them.
      if (x.capturedStart() != pos) {
        r += QString::fromUtf8(bytes) + v.mid(pos, x.capturedStart() - pos);
        bytes.clear();
      }
      bytes += QByteArray::fromBase64(x.captured(1).toLatin1());
      pos = x.capturedEnd();
    }
    // With no encoded word, pos is still 0 and the value comes back as it was.
    return r + QString::fromUtf8(bytes) + v.mid(pos);
  }
};

Recibido Separa(const QByteArray& mensaje) {
  Recibido r;
  // The first empty line ends the headers; the + 4 further down skips these four bytes.
  const qsizetype fin = mensaje.indexOf("\r\n\r\n");
  QString cabeza = QString::fromUtf8(mensaje.left(fin));
  // Joins folded headers before the split, or a continuation line would count as a header of its
  // own.
  cabeza.replace(QStringLiteral("\r\n "), QStringLiteral(" "));
  r.encabezados = cabeza.split(QStringLiteral("\r\n"));
  const auto m = QRegularExpression(QStringLiteral("boundary=\"([^\"]+)\"")).match(cabeza);
  // Without a quoted boundary only the headers are filled in; body and attachments stay empty.
  if (!m.hasMatch()) return r;
  const QByteArray frontera = "--" + m.captured(1).toLatin1();
  const QList<QByteArray> partes = mensaje.mid(fin + 4).split('\n');
  QByteArray todo = mensaje.mid(fin + 4);
  QList<QByteArray> trozos;
  // Cuts out what lies between one delimiter and the next; the closing delimiter has none after it
  // and ends the loop. A body and two attachments have four delimiters and give three pieces. The
  // + 2 skips the line break after the delimiter: with a delimiter of 10 bytes at 0 and the next
  // at 112, the piece starts at 12 and is 100 bytes long.
  for (qsizetype i = todo.indexOf(frontera); i >= 0;) {
    const qsizetype j = todo.indexOf(frontera, i + frontera.size());
    if (j < 0) break;
    trozos << todo.mid(i + frontera.size() + 2, j - i - frontera.size() - 2);
    i = j;
  }
  for (const QByteArray& t : trozos) {
    const qsizetype f = t.indexOf("\r\n\r\n");
    const QString h = QString::fromUtf8(t.left(f)).replace(QStringLiteral("\r\n "), QStringLiteral(" "));
    // Each part is read as base64. fromBase64 skips characters outside its alphabet by default, so
    // the line breaks do no harm.
    const QByteArray datos = QByteArray::fromBase64(t.mid(f + 4));
    const auto n = QRegularExpression(QStringLiteral("filename=\"([^\"]+)\"")).match(h);
    // A file name marks an attachment; a part without one is taken as the body.
    if (n.hasMatch()) r.adjuntos.append({Recibido::Decodifica(n.captured(1)), datos});
    else r.cuerpo = QString::fromUtf8(datos);
  }
  return r;
}

// The length is given because the data holds a zero byte, where a plain C string would end. The
// bytes above 7F show up any text conversion on the way.
const QByteArray kPdf = QByteArray("%PDF-1.4\n% prueba \xE2\x80\x94 binario \x00\x01\x02\xFF\n%%EOF\n", 40);
// The byte order mark, the CRLF line ends and the ñ must all arrive unchanged, as the attachment
// is compared byte by byte.
const QByteArray kXml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cfdi:Comprobante Nombre=\"Peña\"/>\r\n";

class Correo : public ::testing::Test {
protected:
  void SetUp() override {
    SiembraDocumentos(e);
    // Serie and folio make up the file name. The extensions differ in case, and the attachment
    // names are expected to keep that.
    const QString base = e.sesion.sCarpetaDatos + QStringLiteral("/A1");
    Escribe(base + QStringLiteral(".PDF"), kPdf);
    Escribe(base + QStringLiteral(".xml"), kXml);
  }
  // Returns void because ASSERT_TRUE needs it; a failure ends this function but not the test that
  // called it. The file is flushed and closed when f goes out of scope.
  static void Escribe(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
  }
  // Mail settings of the company pointing at `puerto` of 127.0.0.1.
  void Ajustes(const QString& puerto, bool autenticacion, bool ssl, const QString& password = "s3creto") {
    // The password is stored through CifraSecreto, unlike the other settings. The port is text so
    // that a test can store a value that is not a number.
    e.con().Ejecuta("UPDATE VARSIS SET DOMINIO = '127.0.0.1', REMITENTE = 'facturas@example.com', "
                    "USUARIOCORREO = 'facturas', PASSWORDCORREO = ?, PUERTOCORREO = ?, REQUIEREAUTENTICACION = ?, "
                    "SSL = ?, ASUNTOCORREO = ?, MENSAJECORREO = ?",
                    {CifraSecreto(e.sesion, password), puerto, autenticacion ? 1 : 0, ssl ? 1 : 0,
                     QStringLiteral("Envío de Comprobante Fiscal Digital:"), QStringLiteral("Estimado cliente,")});
  }
  // Without this call the server's certificate is not trusted, which
  // CertificadoNoConfiableNoRecibeNada relies on.
  void Confia(const ServidorSmtpPrueba& s) { e.sesion.instalacion->FijaValor("CorreoArchivoCA", s.ArchivoCA()); }
  // Sends invoice A1 (or `serie`) through frmEMail as the browser does; the status
  // lines the form showed, and a screenshot taken at the outcome.
  QStringList Envia(const QString& nombre = "COMERCIAL DEL NORTE", const QString& serie = "A",
                    const QString& captura = {}) {
    QStringList lineas;
    EnviaDocumentoCorreo(e.sesion, "Enviar", "FACTURAS", serie, 1, nombre, "cliente@example.com",
                         [&](Sesion& s, const DatosCorreo& d) {
                           frmEMail f(s);
                           f.Toma(d);
                           f.alEvento = [&](const QString& evento) {
                             // Progress events are passed over; the lines are copied from the list
                             // at another event, while the form still exists. They stay empty if
                             // no such event comes.
                             if (evento == QLatin1String("Status")) return;
                             for (int i = 0; i < f.lstStatus->count(); ++i) lineas << f.lstStatus->item(i)->text();
                             if (!captura.isEmpty()) {
                               const QString png = CarpetaTemporal() + u'/' + captura;
                               f.grab().save(png);
                               GuardaArtefacto(png, captura);
                             }
                           };
                           // Comes after the handler is set, so the events of the sending find it
                           // in place. The handler refers to f and lineas, which both outlive this
                           // call.
                           f.exec();
                         });
    return lineas;
  }
  EntornoCfdi e;
};

TEST_F(Correo, EnvioSencilloConSusAdjuntos) {
  ServidorSmtpPrueba s({});
  Confia(s);
  Ajustes(QString::number(s.Puerto()), false, false);
  const QStringList lineas = Envia("COMERCIAL DEL NORTE", "A", "frmEMail.png");
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Mensaje enviado"});
  const QString carpeta = e.sesion.sCarpetaDatos;
  EXPECT_EQ(lineas, (QStringList{"Confirmando Conexión a Internet...", "Conectando con SMTP Server (127.0.0.1)...",
                                 "Preparando la Información a Enviar...", "Adjuntando Archivo,A1.PDF...",
                                 "Adjuntando Archivo,A1.xml...", "Enviando Correo..."}));
  const auto c = s.Conversaciones();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].mailFrom, "<facturas@example.com>");
  EXPECT_EQ(c[0].rcptTo, QStringList{"<cliente@example.com>"});
  const Recibido r = Separa(c[0].mensaje);
  // The subject is the stored text followed by table, document and client name.
  EXPECT_EQ(r.Valores("Subject"), QStringList{"Envío de Comprobante Fiscal Digital: FACTURAS/A1 COMERCIAL DEL NORTE"});
  EXPECT_EQ(r.Valores("To"), QStringList{"<cliente@example.com>"});
  ASSERT_EQ(r.Valores("Date").size(), 1);
  // Checks the shape and not the time. The zone must be a signed four-digit offset, so a zone name
  // would fail.
  EXPECT_TRUE(QRegularExpression("^\\w{3}, \\d{2} \\w{3} \\d{4} \\d{2}:\\d{2}:\\d{2} [+-]\\d{4}$")
                  .match(r.Valores("Date")[0])
                  .hasMatch())
      << r.Valores("Date")[0].toStdString();
  EXPECT_EQ(r.cuerpo, "Estimado cliente, ");
  ASSERT_EQ(r.adjuntos.size(), 2);
  EXPECT_EQ(r.adjuntos[0].first, "A1.PDF");
  EXPECT_EQ(r.adjuntos[0].second, kPdf);
  EXPECT_EQ(r.adjuntos[1].first, "A1.xml");
  EXPECT_EQ(r.adjuntos[1].second, kXml);
  const QString eml = CarpetaTemporal() + QStringLiteral("/recibido.eml");
  Escribe(eml, c[0].mensaje);
  GuardaArtefacto(eml, "recibido.eml");
}

TEST_F(Correo, CredencialesSoloDespuesDeTls) {
  ServidorSmtpPrueba s({true, "facturas", "s3creto"});
  Confia(s);
  Ajustes(QString::number(s.Puerto()), true, false);
  Envia();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Mensaje enviado"});
  const auto c = s.Conversaciones();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_TRUE(c[0].tls);
  EXPECT_FALSE(c[0].authSinTls);
  EXPECT_TRUE(c[0].autenticado);
  // Finds the places of both commands to prove their order: if STARTTLS is command 1 and AUTH
  // command 3, then 3 > 1 holds. The two ASSERTs come first because a missing command gives -1 or
  // end(), and the comparison would mean nothing.
  const qsizetype tls = c[0].comandos.indexOf("STARTTLS");
  const auto auth = std::find_if(c[0].comandos.begin(), c[0].comandos.end(),
                                 [](const QString& l) { return l.startsWith("AUTH"); });
  ASSERT_GE(tls, 0);
  ASSERT_NE(auth, c[0].comandos.end());
  EXPECT_GT(auth - c[0].comandos.begin(), tls);
  EXPECT_EQ(Separa(c[0].mensaje).adjuntos.size(), 2);
}

TEST_F(Correo, FallasConLosTextosDelEnvio) {
  const QString conexion = QStringLiteral("Posible error : nombre del Servidor incorrecto o número de puerto incorrecto");
  const QString credenciales = QStringLiteral("Posible error : error en la el nombre de usuario, o en el password ");
  struct Caso {
    const char* nombre;
    ServidorSmtpPrueba::Opciones servidor;
    bool cerrado, autenticacion;
    QString password, texto;
  };
  // The box is titled with the program's name; the error's number is in its text.
  const Caso casos[] = {
      {"password_equivocado", {true, "facturas", "s3creto"}, false, true, "otra",
       credenciales + "\n\nNúmero de error: -2147220975"},
      {"puerto_cerrado", {}, true, false, "s3creto", conexion + "\n\nNúmero de error: -2147220973"},
  };
  for (const Caso& caso : casos) {
    e.mensajes.mensajes.clear();
    ServidorSmtpPrueba s(caso.servidor);
    Confia(s);
    // In the closed port case the server still runs, but the settings point away from it.
    Ajustes(QString::number(caso.cerrado ? ServidorSmtpPrueba::PuertoCerrado() : s.Puerto()), caso.autenticacion,
            false, caso.password);
    Envia();
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << caso.nombre;
    EXPECT_EQ(e.mensajes.mensajes[0].texto, caso.texto) << caso.nombre;
    EXPECT_EQ(e.mensajes.mensajes[0].titulo, kTituloAplicacion) << caso.nombre;
    EXPECT_EQ(e.mensajes.mensajes[0].icono, Icono::Critico) << caso.nombre;
    // No message text may have reached the server. If there was no conversation at all, the loop
    // has nothing to check.
    for (const auto& c : s.Conversaciones()) EXPECT_TRUE(c.mensaje.isEmpty()) << caso.nombre;
  }
}

TEST_F(Correo, SinStarttlsNoHayCredenciales) {
  // The server does not offer STARTTLS while the settings ask for authentication. The sending must
  // stop before both AUTH and the sender's address.
  ServidorSmtpPrueba s({false, "facturas", "s3creto"});
  Confia(s);
  Ajustes(QString::number(s.Puerto()), true, false);
  Envia();
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  EXPECT_TRUE(e.mensajes.Textos()[0].contains("TLS"));
  EXPECT_EQ(e.mensajes.mensajes[0].icono, Icono::Critico);
  for (const auto& c : s.Conversaciones()) {
    for (const QString& l : c.comandos) EXPECT_FALSE(l.startsWith("AUTH")) << l.toStdString();
    EXPECT_TRUE(c.mailFrom.isEmpty());
  }
}

TEST_F(Correo, CertificadoNoConfiableNoRecibeNada) {
  ServidorSmtpPrueba s({true, "facturas", "s3creto"});
  Ajustes(QString::number(s.Puerto()), true, true);  // the test's certificate is not trusted
  Envia();
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  EXPECT_TRUE(e.mensajes.Textos()[0].contains("certificado")) << e.mensajes.Textos()[0].toStdString();
  // The server may have seen the start of a connection, so the list need not be empty; what counts
  // is that neither login nor sender came through.
  for (const auto& c : s.Conversaciones()) {
    EXPECT_FALSE(c.autenticado);
    EXPECT_TRUE(c.mailFrom.isEmpty());
  }
}

TEST_F(Correo, AdjuntoFaltanteNoEnviaNada) {
  ServidorSmtpPrueba s({});
  Confia(s);
  Ajustes(QString::number(s.Puerto()), false, false);
  const QString xml = e.sesion.sCarpetaDatos + QStringLiteral("/A1.xml");
  // SetUp wrote both files; the PDF stays, so its status line still appears before the failure on
  // the XML.
  QFile::remove(xml);
  const QStringList lineas = Envia();
  ASSERT_EQ(e.mensajes.mensajes.size(), 1u);
  EXPECT_EQ(e.mensajes.mensajes[0].texto, "No se ha encontrado el archivo en la siguiente ruta: " + xml);
  EXPECT_EQ(e.mensajes.mensajes[0].titulo, kTituloAplicacion);
  EXPECT_TRUE(lineas.contains("Adjuntando Archivo,A1.PDF..."));
  // The attachments have to be loaded before any connection is opened, although the status line
  // about connecting is shown earlier.
  EXPECT_TRUE(s.Conversaciones().empty());
}

TEST_F(Correo, NombreConAcentosYSaltosDaUnSoloAsunto) {
  ServidorSmtpPrueba s({});
  Confia(s);
  Ajustes(QString::number(s.Puerto()), false, false);
  // The name carries line breaks and a text shaped like a header. It must all stay within the one
  // subject: no Bcc header appears, the envelope keeps its single recipient, and the word after
  // the last break is still there.
  Envia(QStringLiteral("JOSÉ PEÑA\r\nBcc: otro@example.com\nÑANDÚ"));
  const auto c = s.Conversaciones();
  ASSERT_EQ(c.size(), 1u);
  const Recibido r = Separa(c[0].mensaje);
  const QStringList asunto = r.Valores("Subject");
  ASSERT_EQ(asunto.size(), 1);
  EXPECT_TRUE(asunto[0].startsWith("Envío de Comprobante Fiscal Digital: FACTURAS/A1 JOSÉ PEÑA"));
  EXPECT_TRUE(asunto[0].contains("ÑANDÚ"));
  EXPECT_TRUE(r.Valores("Bcc").isEmpty());
  EXPECT_EQ(c[0].rcptTo, QStringList{"<cliente@example.com>"});
}

TEST_F(Correo, PuertoYSerieInvalidos) {
  const struct {
    const char* guardado;
    // The leading number counts and the rest is dropped: " 25x" gives "25". Text that does not
    // start with a number, or no text, gives "0".
    const char* puerto;
  } puertos[] = {{"587", "587"}, {" 25x", "25"}, {"abc", "0"}, {"", "0"}};
  for (const auto& p : puertos) EXPECT_EQ(PuertoCorreo(p.guardado), p.puerto) << p.guardado;

  // "abc" becomes port 0, which is reported as not set. No server is needed, as the sending stops
  // before it connects.
  Ajustes("abc", false, false);
  Envia();
  ASSERT_EQ(e.mensajes.mensajes.size(), 1u);
  EXPECT_EQ(e.mensajes.mensajes[0].texto, "No se ha indicado el puerto del servidor");
  EXPECT_EQ(e.mensajes.mensajes[0].titulo, kTituloAplicacion);

  e.mensajes.mensajes.clear();
  // No path is set up for serie Z, so the command ends with that message.
  Envia("X", "Z");
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"La Serie Z no cuenta con una ruta."});
}

TEST(EnvioCorreo, LineaCaidaNoSeQuedaEsperando) {
  // Tries two ways of stalling: a server that never speaks, and one that breaks off while the
  // message is being sent.
  for (const bool mudo : {true, false}) {
    ServidorSmtpPrueba::Opciones o;
    o.mudo = mudo;
    o.cortaEnDatos = !mudo;
    ServidorSmtpPrueba s(o);
    clsCDOmail m;
    m.Servidor = "127.0.0.1";
    m.puerto = s.Puerto();
    m.de = "a@example.com";
    m.para = "b@example.com";
    m.ArchivoCA = s.ArchivoCA();
    // Short limits keep the test quick. The 15 seconds allowed below leave room for a slow machine
    // but still catch a wait without end.
    m.segundosEspera = 4;
    m.segundosSinAvance = 2;
    QString error;
    bool completo = false;
    m.Error = [&](const QString& d, const QVariant&) { error = d; };
    m.EnvioCompleto = [&] { completo = true; };
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(m.Enviar_Backup());
    EXPECT_LT(t.elapsed(), 15000);
    // A failed sending must report an error and must not also report completion.
    EXPECT_FALSE(completo);
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(EnvioCorreo, SinNombreDeServidorNoHayConexion) {
  clsCDOmail m;
  m.Servidor = QString();
  m.puerto = 25;
  QString error;
  QVariant numero;
  // Set before the call, since the error is read as soon as Enviar_Backup returns. The number is
  // compared as text, so its type inside the QVariant does not matter.
  m.Error = [&](const QString& d, const QVariant& n) {
    error = d;
    numero = n;
  };
  EXPECT_FALSE(m.Enviar_Backup());
  EXPECT_EQ(error, "No se puede enviar el correo. Verificar la conexión a internet si está disponible");
  EXPECT_EQ(numero.toString(), "0");
}

}  // namespace
