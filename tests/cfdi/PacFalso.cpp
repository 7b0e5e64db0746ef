#include "PacFalso.h"

#include "AyudaCfdi33.h"

#include <algorithm>

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QUuid>
#include <cstring>
#include <ctime>

#include "AyudaCfdi.h"
#include "ReglasPac.h"
#include "RevisionPacFalso.h"
#include "common/Pruebas.h"
#include "pac/DfactureFalso.h"
#include "pac/TablasMultiPac.h"
#include "platform/ServidorHttpPrueba.h"
#include "platform/db/Conexion.h"
#include "platform/pki/Pki.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/xml/DocumentoXml.h"

namespace {

// A Dfacture reply of the operation asked: <op>Response / <op>Result holding the members (prefix a).
std::string Respuesta(const ContratoDfacture::Operacion& operacion, const QString& miembros) {
  return RespuestaContratoDfacture(operacion, miembros);
}

std::string Rechazo(const ContratoDfacture::Operacion& operacion, const RechazoPac& r) {
  return Respuesta(operacion, MiembrosRechazoDfacture(r));
}

// A reply whose last member is the stamped document in base64 (<a:xml>): the
// reply is made around an empty member and the document's bytes go into it as
// they are, without a text copy of them.
std::string RespuestaConDocumento(const ContratoDfacture::Operacion& operacion, const QString& miembros,
                                  const QByteArray& base64) {
  const QString vacio = QStringLiteral("<a:xml></a:xml>");
  std::string r = Respuesta(operacion, miembros + vacio);
  const size_t donde = r.rfind(vacio.toStdString());
  r.insert(donde + std::strlen("<a:xml>"), base64.constData(), size_t(base64.size()));
  return r;
}

// The calling thread's CPU time, in ns.
long long CpuHiloNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

}  // namespace

PacFalso::PacFalso() : servidor_(std::make_unique<ServidorHttpPrueba>()) {
  servidor_->servidor.Post("/WSTimbradoSOAP.svc", [this](const httplib::Request& req, httplib::Response& res) {
    int status = 200;
    std::string respuesta;
    std::string tipo = "text/xml; charset=utf-8";
    const long long antes = CpuHiloNs();
    Atiende(req, &status, &respuesta, &tipo);
    cpuNs_ += CpuHiloNs() - antes;
    res.status = status;
    if (!respuesta.empty()) res.set_content(respuesta, tipo);
  });
  servidor_->Inicia();
}

PacFalso::~PacFalso() { servidor_->Detiene(); }

QString PacFalso::Url() const { return servidor_->Url(); }

void PacFalso::FallaConEstado(int status) {
  std::lock_guard<std::mutex> l(candado_);
  falla_ = status;
}

void PacFalso::RespondeSinResultado() {
  std::lock_guard<std::mutex> l(candado_);
  sinResultado_ = true;
}

void PacFalso::AlTimbrar(std::function<void()> accion) {
  std::lock_guard<std::mutex> l(candado_);
  alTimbrar_ = std::move(accion);
}

std::vector<PacFalso::Timbre> PacFalso::Timbres() const {
  std::lock_guard<std::mutex> l(candado_);
  return timbres_;
}

int PacFalso::Peticiones() const {
  std::lock_guard<std::mutex> l(candado_);
  return peticiones_;
}

QString PacFalso::CadenaTimbre(const Timbre& t) { return t.Cadena(); }

QString PacFalso::Cancelacion(const SolicitudDfacture& solicitud) {
  const QString uuid = solicitud.Valor("uuid").trimmed();
  std::lock_guard<std::mutex> l(candado_);
  const auto timbre = std::find_if(timbres_.begin(), timbres_.end(), [&](const Timbre& t) {
    return t.uuid.compare(uuid, Qt::CaseInsensitive) == 0;
  });
  // Only a document this service stamped, of the issuer that sealed it.
  if (timbre == timbres_.end() ||
      AtributoXml(timbre->xml.mid(timbre->xml.indexOf("<cfdi:Emisor")), "Rfc") != solicitud.Valor("rfcEmisor").trimmed())
    return QStringLiteral("<a:codigo>205</a:codigo><a:mensaje>UUID No encontrado</a:mensaje>");
  if (solicitud.Es(ContratoDfacture::Op::CancelarCFDI)) {
    if (!cancelados_.contains(timbre->uuid)) cancelados_ << timbre->uuid;
    return QStringLiteral("<a:codigo>201</a:codigo><a:mensaje>Comprobante cancelado</a:mensaje>");
  }
  // The SAT's acknowledgement of a cancellation it took.
  if (!cancelados_.contains(timbre->uuid))
    return QStringLiteral("<a:codigo>205</a:codigo><a:mensaje>UUID sin solicitud de cancelación</a:mensaje>");
  const QString acuse = QStringLiteral("<Acuse Fecha=\"%1\" RfcEmisor=\"%2\"><Folios><UUID>%3</UUID><EstatusUUID>201"
                                       "</EstatusUUID></Folios></Acuse>")
                            .arg(AhoraPacComoDocumento(), solicitud.Valor("rfcEmisor").trimmed(), timbre->uuid);
  return QStringLiteral("<a:acuse>%1</a:acuse><a:codigo>201</a:codigo><a:mensaje>Acuse</a:mensaje>")
      .arg(QString::fromLatin1(acuse.toUtf8().toBase64()));
}

QStringList PacFalso::Cancelados() const {
  std::lock_guard<std::mutex> l(candado_);
  return cancelados_;
}

void PacFalso::Atiende(const httplib::Request& req, int* status, std::string* respuesta, std::string* tipo) {
  {
    std::lock_guard<std::mutex> l(candado_);
    ++peticiones_;
    if (falla_ != 0) {
      *status = falla_;
      return;
    }
  }
  // The request as the service takes it: an operation of its contract, its
  // elements in order, a stamping operation of the document's version.
  const SolicitudDfacture solicitud =
      LeeSolicitudDfacture(QString::fromStdString(req.get_header_value("Content-Type")),
                           QString::fromStdString(req.get_header_value("SOAPAction")),
                           QByteArray::fromStdString(req.body));
  if (!solicitud.Aceptada()) {
    *status = solicitud.status;
    *tipo = solicitud.tipo;
    *respuesta = solicitud.cuerpo;
    return;
  }
  using ContratoDfacture::Op;
  const ContratoDfacture::Operacion& operacion = *solicitud.operacion;
  if (solicitud.Es(Op::CancelarCFDI) || solicitud.Es(Op::AcuseCancelacion)) {
    *respuesta = Respuesta(operacion, Cancelacion(solicitud));
    return;
  }
  if (!solicitud.Es(Op::TimbrarCFDI33) && !solicitud.Es(Op::TimbrarCFDI40) && !solicitud.Es(Op::TimbrarRetenciones)) {
    *respuesta = Respuesta(operacion, QStringLiteral("<a:codigo>300</a:codigo><a:mensaje>Operación no disponible en "
                                                     "este servicio de pruebas</a:mensaje>"));
    return;
  }
  {
    std::lock_guard<std::mutex> l(candado_);
    if (sinResultado_) {
      *respuesta = Respuesta(operacion, QString());
      return;
    }
  }
  if (const auto r = RechazoDfacture(solicitud)) {
    *respuesta = Rechazo(operacion, {r->first, r->second, {}});
    return;
  }
  const bool retencion = solicitud.Es(Op::TimbrarRetenciones);
  QByteArray xml = solicitud.Documento();
  if (xml.startsWith("\xEF\xBB\xBF")) xml.remove(0, 3);
  QString sello;
  const RechazoPac rechazo = RevisaAntesDeTimbrar(xml, &sello);
  if (!rechazo.codigo.isEmpty()) {
    *respuesta = Rechazo(operacion, rechazo);
    return;
  }
  const QString prefijo = retencion ? QStringLiteral("retenciones") : QStringLiteral("cfdi");
  {
    // A document stamped before: its stamp again, inside the stamped document.
    std::lock_guard<std::mutex> l(candado_);
    for (const Timbre& previo : timbres_)
      if (previo.selloCFD == sello) {
        *respuesta = RespuestaConDocumento(
            operacion, QStringLiteral("<a:codigo>506</a:codigo><a:mensaje>CFDI previamente timbrado</a:mensaje>"),
            ConTimbre(previo.xml, prefijo, previo.Elemento()).toBase64());
        return;
      }
  }
  Timbre t;
  static_cast<TimbreSat&>(t) =
      retencion ? TimbreSat::DeRetencion(xml) : TimbreSat::De(sello, QStringLiteral("1.1"), {}, FechaTimbradoDe(xml));
  t.xml = xml;
  if (t.selloSAT.isEmpty()) {
    *status = 500;
    return;
  }
  // Dfacture returns the stamped document too; the withholding answer carries only it.
  *respuesta = RespuestaConDocumento(
      operacion, (retencion ? QString() : MiembrosTimbreDfacture(t)) + QStringLiteral("<a:codigo>100</a:codigo>"),
      ConTimbre(xml, prefijo, t.Elemento()).toBase64());
  std::function<void()> alTimbrar;
  {
    std::lock_guard<std::mutex> l(candado_);
    timbres_.push_back(std::move(t));
    alTimbrar = alTimbrar_;
  }
  if (alTimbrar) alTimbrar();
}

QString MiembrosTimbreDfacture(const TimbreSat& t) {
  QString miembros;
  for (const auto& [nombre, valor] : {std::pair{"FechaTimbrado", t.fecha}, {"NoCertificadoSAT", t.noCertificadoSAT},
                                      {"RfcProvCertif", t.rfcProvCertif}, {"SelloCFD", t.selloCFD},
                                      {"SelloSAT", t.selloSAT}, {"UUID", t.uuid}})
    miembros += QStringLiteral("<a:%1>%2</a:%1>").arg(QLatin1String(nombre), valor.toHtmlEscaped());
  return "<a:Timbre>" + miembros + "</a:Timbre>";
}

void PacFalso::ConfiguraDfacture(Sesion& s) const {
  const std::pair<const char*, QString> ajustes[] = {
      {"DfactureDireccion", Url()},           {"DfactureEspacio", QStringLiteral("http://tempuri.org/")},
      {"DfactureUsuario", "usuario.pruebas"}, {"DfacturePassword", "clave.pruebas"},
      {"PacSegundosEspera", "30"},            {"PacSegundosConexion", "2"},
  };
  for (const auto& [nombre, valor] : ajustes) s.instalacion->FijaValor(QString::fromLatin1(nombre), valor);
}

void CargaFacturaRealParaTimbrar(EntornoCfdi& e) {
  CargaFacturaReal(e);
  e.con().Ejecuta(QStringLiteral("UPDATE CLAFIEL SET CERTIFICADO = ? WHERE SERIE = 'O'"),
                  {QStringLiteral("30001000000500003416")});
  // Sealed with the test certificate, it is issued by the certificate's taxpayer: a PAC refuses a document whose
  // issuer is not the certificate's.
  e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET RFC = ?, Denominacion = ?"),
                  {QStringLiteral("EKU9003173C9"), QStringLiteral("ESCUELA KEMPER URGATE")});
}

void PacFalso::FijaRotacion(Sesion& s, const QStringList& pacs) {
  CreaTablasMultiPac(s);
  Conexion& con = *s.oConexion;
  con.Ejecuta(QStringLiteral("DELETE FROM YOQ_MULTIPAC"));
  for (int i = 0; i < pacs.size(); ++i)
    con.Inserta(QStringLiteral("YOQ_MULTIPAC"), {"ID", "PAC", "ACTIVO", "PRINCIPAL"}, {i + 1, pacs[i], 1, i + 1});
}

void PacFalso::ProdigiaCaido(Sesion& s) {
  // Port 1 of the loopback: the connection is refused at once.
  const std::pair<const char*, QString> ajustes[] = {
      {"ProdigiaDireccion", QStringLiteral("http://127.0.0.1:1")},
      {"ProdigiaContrato", QStringLiteral("1f2e3d4c-0000-4abc-8def-0123456789ab")},
      {"ProdigiaUsuario", QStringLiteral("usuarioprod1")},
      {"ProdigiaPassword", QStringLiteral("clave.prodigia")},
      {"ProdigiaEspacioTimbrado", QStringLiteral("urn:tim")},
  };
  for (const auto& [nombre, valor] : ajustes) s.instalacion->FijaValor(QString::fromLatin1(nombre), valor);
  // Its PACS row without a post URL: the rotation then posts to that address.
  s.oConexion->Ejecuta(QStringLiteral("DELETE FROM PACS WHERE UPPER(PAC) = 'PRODIGIA'"));
  s.oConexion->Inserta(QStringLiteral("PACS"), {"ID", "PAC", "PARTIDA", "PRINCIPAL"}, {1, QStringLiteral("PRODIGIA"), 1, 1});
}

void RevisaArchivoTimbrado(Conexion& con, const QString& serie, int folio, const QString& archivo,
                           const PacFalso& pac, bool cfdi33) {
  auto dato = [&](const char* columna) {
    return con.Escalar(QStringLiteral("SELECT %1 FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?").arg(columna),
                       {serie, folio})
        .toString();
  };
  EXPECT_FALSE(QFile::exists(QString(archivo).replace(".xml", "Temp.xml")));
  const QByteArray xml = LeeArchivo(archivo);
  EXPECT_EQ((cfdi33 ? ErroresEsquema33(xml) : ErroresEsquema(xml)).toStdString(), "");
  const QString cadena = cfdi33 ? CadenaSat33(xml) : CadenaSat(xml);
  EXPECT_EQ(cadena.toStdString(), dato("CADENAORIG").toStdString());

  DocumentoXml d;
  ASSERT_TRUE(d.CargaBytes(xml)) << archivo.toStdString();
  const NodoXml raiz = d.Raiz();
  const auto certificado = Certificado::DeDER(QByteArray::fromBase64(raiz.Atributo("Certificado").toLatin1()));
  ASSERT_TRUE(certificado);
  EXPECT_TRUE(VerificaFirma(*certificado, cadena.toUtf8(), QByteArray::fromBase64(raiz.Atributo("Sello").toLatin1())));

  const auto timbres = d.ElementosPorNombre("tfd:TimbreFiscalDigital");
  ASSERT_EQ(timbres.size(), 1);
  const NodoXml tfd = timbres.first();
  EXPECT_EQ(tfd.Padre().Nombre(), "cfdi:Complemento");
  EXPECT_TRUE(tfd.Siguiente().EsNulo());
  EXPECT_EQ(tfd.Atributo("SelloCFD"), raiz.Atributo("Sello"));
  EXPECT_EQ(tfd.Atributo("UUID"), dato("UUID"));
  ASSERT_FALSE(pac.Timbres().empty());
  const PacFalso::Timbre dado = pac.Timbres().back();
  EXPECT_EQ(tfd.Atributo("UUID"), dado.uuid);
  const QString cadenaTimbre = CadenaTimbreSat(tfd.Xml().toUtf8());
  EXPECT_EQ(cadenaTimbre, PacFalso::CadenaTimbre(dado));
  const auto sat = Certificado::DeArchivo(DatoPrueba("cfdi/csd/EKU9003173C9.cer"));
  ASSERT_TRUE(sat);
  EXPECT_TRUE(VerificaFirma(*sat, cadenaTimbre.toUtf8(), QByteArray::fromBase64(tfd.Atributo("SelloSAT").toLatin1())));
}
