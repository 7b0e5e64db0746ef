#include "TimbreSat.h"

#include <QDateTime>
#include <algorithm>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>
#include <memory>
#include <mutex>

#include "AyudaCfdi.h"
#include "platform/pki/Pki.h"

namespace {

const QString kEspacioTfd = QStringLiteral("http://www.sat.gob.mx/TimbreFiscalDigital");

// The SAT test key, read once (its PKCS#8 decryption is slow enough to matter).
const LlavePrivada* LlaveSat() {
  static std::once_flag una;
  static std::unique_ptr<LlavePrivada> llave;
  std::call_once(una, [] {
    llave = LlavePrivada::DeArchivo(DatoPrueba(QStringLiteral("pki/EKU9003173C9.key")), QStringLiteral("12345678a"));
  });
  return llave.get();
}

QString NumeroCertificadoSat() {
  static const QString numero = [] {
    const auto c = Certificado::DeArchivo(DatoPrueba(kCertificadoSatPrueba));
    return c ? c->NumeroCertificado() : QString();
  }();
  return numero;
}

std::mutex relojPac;
QDateTime fijadoPac;

}  // namespace

QDateTime AhoraPac() {
  std::lock_guard<std::mutex> l(relojPac);
  return fijadoPac.isValid() ? fijadoPac : QDateTime::currentDateTime();
}

void FijaAhoraPac(const QDateTime& momento) {
  std::lock_guard<std::mutex> l(relojPac);
  fijadoPac = momento;
}

QTimeZone ZonaDocumentos() { return QTimeZone(QByteArrayLiteral("America/Mexico_City")); }

QDateTime FechaDeDocumento(const QString& fecha) {
  const QDateTime f = QDateTime::fromString(fecha, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  return f.isValid() ? QDateTime(f.date(), f.time(), ZonaDocumentos()) : QDateTime();
}

QDateTime RelojDeFechasPac() {
  return std::max(AhoraPac(), QDateTime::currentDateTime()).toTimeZone(ZonaDocumentos());
}

QString AhoraPacComoDocumento(qint64 segundos) {
  return AhoraPac().addSecs(segundos).toTimeZone(ZonaDocumentos()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

void AdelantaAhoraPac(const QDateTime& momento) {
  std::lock_guard<std::mutex> l(relojPac);
  if (!fijadoPac.isValid() || momento > fijadoPac) fijadoPac = momento;
}

namespace {
// The value of the document's first Fecha, fecha or FechaExp attribute that has
// one, read from its bytes (the document is not converted whole to find it).
QString PrimeraFecha(const QByteArray& documento) {
  auto espacio = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  for (qsizetype i = documento.indexOf("echa"); i >= 0; i = documento.indexOf("echa", i + 1)) {
    if (i < 2 || (documento[i - 1] != 'F' && documento[i - 1] != 'f') || !espacio(documento[i - 2])) continue;
    qsizetype valor = -1;
    if (documento.mid(i + 4, 2) == "=\"") valor = i + 6;
    else if (documento[i - 1] == 'F' && documento.mid(i + 4, 5) == "Exp=\"") valor = i + 9;
    if (valor < 0) continue;
    const qsizetype fin = documento.indexOf('"', valor);
    if (fin > valor) return QString::fromUtf8(documento.constData() + valor, fin - valor);
  }
  return {};
}
}  // namespace

QString FechaTimbradoDe(const QByteArray& documento) {
  const QDateTime propia = QDateTime::fromString(PrimeraFecha(documento), Qt::ISODate);
  const QDateTime reloj = AhoraPac();
  return (propia.isValid() && propia > reloj ? propia : reloj).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

TimbreSat TimbreSat::De(const QString& selloCFD, const QString& version, const QString& uuid, const QString& fecha) {
  TimbreSat t;
  t.version = version;
  t.uuid = uuid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() : uuid;
  t.fecha = fecha.isEmpty() ? AhoraPac().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : fecha;
  t.rfcProvCertif = version == QLatin1String("1.1") ? kRfcProvCertifPrueba : QString();
  t.selloCFD = selloCFD;
  t.noCertificadoSAT = NumeroCertificadoSat();
  if (const LlavePrivada* llave = LlaveSat()) t.selloSAT = QString::fromLatin1(llave->Firma(t.Cadena().toUtf8()).toBase64());
  return t;
}

TimbreSat TimbreSat::DeRetencion(const QByteArray& documento, const QString& uuid) {
  const QString version = AtributoXml(documento, "Version");
  return De(AtributoXml(documento, "Sello"), version == QLatin1String("1.0") ? QStringLiteral("1.0") : QStringLiteral("1.1"),
            uuid, FechaTimbradoDe(documento));
}

QString TimbreSat::Elemento(bool conSello) const {
  auto a = [](const char* nombre, const QString& valor) {
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(nombre), valor.toHtmlEscaped());
  };
  const bool v11 = version == QLatin1String("1.1");
  const QString esquema = v11 ? QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd")
                              : QStringLiteral("http://www.sat.gob.mx/sitio_internet/timbrefiscaldigital/TimbreFiscalDigital.xsd");
  QString e = QStringLiteral("<tfd:TimbreFiscalDigital") + a("xmlns:tfd", kEspacioTfd) +
              a("xmlns:xsi", QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")) +
              a("xsi:schemaLocation", kEspacioTfd + u' ' + esquema);
  if (v11)
    e += a("Version", version) + a("UUID", uuid) + a("FechaTimbrado", fecha) + a("RfcProvCertif", rfcProvCertif) +
         a("SelloCFD", selloCFD) + a("NoCertificadoSAT", noCertificadoSAT);
  else
    e += a("version", version) + a("UUID", uuid) + a("FechaTimbrado", fecha) + a("selloCFD", selloCFD) +
         a("noCertificadoSAT", noCertificadoSAT);
  if (conSello) e += a(v11 ? "SelloSAT" : "selloSAT", selloSAT);
  return e + QStringLiteral("/>");
}

QString TimbreSat::Cadena() const {
  const QByteArray sinSello = Elemento(false).toUtf8();
  return version == QLatin1String("1.1") ? CadenaTimbreSat(sinSello) : CadenaTimbreSat10(sinSello);
}

QByteArray ConTimbre(const QByteArray& xml, const QString& prefijo, const QString& tfd) {
  // The document's bytes with the stamp's inserted: its names are ASCII, so the
  // UTF-8 text is searched and changed as it stands.
  QByteArray r = xml;
  const QByteArray cierre = QStringLiteral("</%1:Complemento>").arg(prefijo).toUtf8();
  if (r.contains(cierre))
    r.replace(cierre, tfd.toUtf8() + cierre);
  else
    r.replace(QStringLiteral("</%1:%2>").arg(prefijo, prefijo == QLatin1String("cfdi") ? "Comprobante" : "Retenciones").toUtf8(),
              QStringLiteral("<%1:Complemento>%2</%1:Complemento></%1:%3>")
                  .arg(prefijo, tfd, prefijo == QLatin1String("cfdi") ? "Comprobante" : "Retenciones")
                  .toUtf8());
  return r;
}
