#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTcpServer>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "EntornoDocumentos.h"
#include "documents/BusquedaDocumentos.h"
#include "documents/forms/frmDocumentos.h"
#include "pac/AlmacenPac.h"
#include "pac/ConsultaEstatusSAT.h"
#include "pac/SatFalso.h"
#include "pac/TablasMultiPac.h"
#include "pac/forms/frmCancelacionMotivoV20.h"
#include "platform/ServidorHttpPrueba.h"
#include "platform/db/Conexion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/xml/DocumentoXml.h"

// Documents stamped by each PAC are cancelled from the documents browser and
// the reason form as a user does it; each PAC is a fake on 127.0.0.1 that reads
// the request as its published contract places the values and answers as that
// PAC answers.
namespace {

// The first element named `nombre` (local name, whatever its prefix) at or
// under `n`.
NodoXml Busca(NodoXml n, const QString& nombre) {
  if (!n) return {};
  if (n.Nombre().section(u':', -1) == nombre) return n;
  for (NodoXml h = n.PrimerHijo(); h; h = h.Siguiente())
    if (NodoXml r = Busca(h, nombre)) return r;
  return {};
}
QString Texto(NodoXml n, const QString& nombre) {
  const NodoXml e = Busca(n, nombre);
  return e ? e.Texto().trimmed() : QString();
}

// What a cancellation request asked, read out of the SOAP body.
struct Leida {
  QString operacion, uuid, motivo, sustituye;
};

// The operation of a SOAP request: the local name of the body's first element.
NodoXml Operacion(const DocumentoXml& d) {
  const NodoXml cuerpo = Busca(d.Raiz(), QStringLiteral("Body"));
  NodoXml op = cuerpo ? cuerpo.PrimerHijo() : NodoXml();
  while (op && op.Nombre().isEmpty()) op = op.Siguiente();
  return op;
}

// Dfacture: one element per value inside the operation.
Leida LeeDfacture(const DocumentoXml& d) {
  const NodoXml op = Operacion(d);
  return {op ? op.Nombre().section(u':', -1) : QString(), Texto(op, "uuid"), Texto(op, "motivo"),
          Texto(op, "uuidRelacionado")};
}

// Prodigia: arregloUUID, the values joined by "|": UUID, receiver's RFC,
// issuer's RFC, total, reason and substitute for CFDI; UUID, reason and
// substitute for withholding documents.
Leida LeeProdigia(const DocumentoXml& d) {
  const NodoXml op = Operacion(d);
  const QString nombre = op ? op.Nombre().section(u':', -1) : QString();
  const QStringList v = Texto(op, "arregloUUID").split(u'|');
  const bool retencion = nombre == QLatin1String("cancelarRet");
  const int motivo = retencion ? 1 : 4;
  return {nombre, v.value(0), v.value(motivo), v.value(motivo + 1)};
}

// Ateb: the signed SAT cancellation request, base64 in xmlBytes; since 2022 the
// SAT takes <Folios><Folio UUID Motivo FolioSustitucion/></Folios>.
Leida LeeAteb(const DocumentoXml& d) {
  const NodoXml op = Operacion(d);
  Leida l{op ? op.Nombre().section(u':', -1) : QString(), {}, {}, {}};
  DocumentoXml solicitud;
  if (!solicitud.CargaBytes(QByteArray::fromBase64(Texto(op, "xmlBytes").toLatin1()))) return l;
  // The SAT's namespace of the request: CFDI, or withholding documents.
  const bool retencion = l.operacion == QLatin1String("CancelacionSimple");
  if (solicitud.Raiz().Atributo("xmlns") != (retencion ? QLatin1String("http://www.sat.gob.mx/esquemas/retencionpago/1")
                                                        : QLatin1String("http://cancelacfd.sat.gob.mx")))
    return l;
  const NodoXml folio = Busca(solicitud.Raiz(), "Folio");
  if (!folio) return l;
  l.uuid = folio.Atributo("UUID");
  l.motivo = folio.Atributo("Motivo");
  l.sustituye = folio.Atributo("FolioSustitucion");
  return l;
}

// A SOAP 1.1 envelope with the prefix each service's stack writes (WCF "s",
// JAX-WS "S", ASP.NET "soap").
std::string Sobre(const QString& prefijo, const QString& cuerpo) {
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><%1:Envelope "
                        "xmlns:%1=\"http://schemas.xmlsoap.org/soap/envelope/\"><%1:Body>%2</%1:Body></%1:Envelope>")
      .arg(prefijo, cuerpo)
      .toStdString();
}

QString AcuseSat(const QString& uuid, const QString& estatus) {
  return "<Acuse Fecha=\"" + QDateTime::currentDateTime().toString(Qt::ISODate) +
         "\" RfcEmisor=\"EKU9003173C9\"><Folios><UUID>" + uuid + "</UUID><EstatusUUID>" + estatus +
         "</EstatusUUID></Folios></Acuse>";
}

// How the PAC answers a cancellation request: its code (empty: the document
// was cancelled) and text, as a refusal of the request (`rechazo`) or as the
// SAT's answer for the document; `forma` false answers a page that is not the
// PAC's SOAP.
struct Guion {
  QString codigo, texto;
  bool forma = true;
  bool rechazo = false;
  bool fallaSoap = false;  // a SOAP fault with status 200 in place of the answer
  int status = 200;        // not 200: the server in front answers that error with its page
  bool retiene = false;    // nothing comes back until the test lets it (past the client's time-out)
};

// Dfacture's answers: <op>Response/<op>Result with a:codigo, a:mensaje, a:acuse.
std::string RespondeDfacture(const QString& op, const Leida& l, const Guion& g) {
  auto respuesta = [&](const QString& miembros) {
    return Sobre("s", "<" + op + "Response xmlns=\"http://tempuri.org/\"><" + op +
                 "Result xmlns:a=\"http://schemas.datacontract.org/2004/07/WS\">" + miembros + "</" + op + "Result></" +
                 op + "Response>");
  };
  if (op == QLatin1String("SubirPFX")) return respuesta("<a:codigo>100</a:codigo><a:mensaje>PFX guardado</a:mensaje>");
  if (op == QLatin1String("AcuseCancelacion"))
    return respuesta("<a:acuse>" + QString::fromLatin1(AcuseSat(l.uuid, "201").toUtf8().toBase64()) + "</a:acuse>");
  const QString codigo = g.codigo.isEmpty() ? QStringLiteral("201") : g.codigo;
  const QString texto = g.codigo.isEmpty() ? QStringLiteral("Comprobante cancelado") : g.texto;
  return respuesta("<a:codigo>" + codigo + "</a:codigo><a:mensaje>" + texto.toHtmlEscaped() + "</a:mensaje>");
}

// Prodigia's answers: the servicioCancel document, escaped, as the text of
// return; a refused request has statusOk false and the PAC's code and text.
std::string RespondeProdigia(const QString& op, const Leida& l, const Guion& g) {
  const bool retencion = op == QLatin1String("cancelarRet");
  const QString codigo = g.codigo.isEmpty() ? QString(retencion ? "1201" : "201") : g.codigo;
  const QString texto = g.codigo.isEmpty() ? QStringLiteral("Cancelado") : g.texto;
  const QString interno =
      g.rechazo ? "<servicioCancel><statusOk>false</statusOk><codigo>" + codigo + "</codigo><mensaje>" +
                      texto.toHtmlEscaped() + "</mensaje></servicioCancel>"
                : "<servicioCancel><statusOk>true</statusOk><cancelaciones><cancelacion><uuid>" + l.uuid +
                      "</uuid><codigo>" + codigo + "</codigo><mensaje>" + texto.toHtmlEscaped() +
                      "</mensaje></cancelacion></cancelaciones><acuseCancelBase64>" +
                      QString::fromLatin1(AcuseSat(l.uuid, codigo).toUtf8().toBase64()) +
                      "</acuseCancelBase64></servicioCancel>";
  return Sobre("S", "<ns2:" + op + "Response xmlns:ns2=\"timbrado.ws.pade.mx\"><return>" + interno.toHtmlEscaped() +
               "</return></ns2:" + op + "Response>");
}

// Ateb's answers: CancelaCFDIsResult with the SAT's acknowledgement escaped;
// CancelacionSimpleResult with the SAT's answer escaped.
std::string RespondeAteb(const QString& op, const Leida& l, const Guion& g) {
  const QString codigo = g.codigo.isEmpty() ? QStringLiteral("201") : g.codigo;
  if (op == QLatin1String("CancelacionSimple"))
    return Sobre("soap", "<CancelacionSimpleResponse xmlns=\"https://ateb.example/cancelaret/\"><CancelacionSimpleResult>" +
                 ("<Acuse><CodEstatus>" + QString(codigo == "201" ? "1201" : codigo) + "</CodEstatus><Mensaje>" +
                  g.texto.toHtmlEscaped() + "</Mensaje></Acuse>")
                     .toHtmlEscaped() +
                 "</CancelacionSimpleResult></CancelacionSimpleResponse>");
  return Sobre("soap", "<CancelaCFDIsResponse xmlns=\"https://ateb.example/cancelacion\"><CancelaCFDIsResult><CodigoError>" +
               QString(g.rechazo ? codigo : "") + "</CodigoError><Mensaje>" + g.texto.toHtmlEscaped() +
               "</Mensaje><XmlAcuseSAT>" + (g.rechazo ? QString() : AcuseSat(l.uuid, codigo)).toHtmlEscaped() +
               "</XmlAcuseSAT></CancelaCFDIsResult></CancelaCFDIsResponse>");
}

// One PAC as its published contract has it: where its cancellation services
// listen, the operation of each document kind, where the request carries the
// UUID, the reason and the substitute, and how the PAC answers. Kept in one
// table so the expectations of each PAC are read in one place.
struct ContratoPac {
  const char* pac;
  std::vector<std::string> rutas;  // paths the fake listens on
  const char* operacionCFDI;
  const char* operacionRetencion;
  Leida (*lee)(const DocumentoXml&);
  std::string (*responde)(const QString& operacion, const Leida&, const Guion&);
  // Sets the PAC up as its user does (installation settings, PAC list rows).
  void (*configura)(EntornoCfdi& e, const ServidorHttpPrueba& pac);
};

void PrintTo(const ContratoPac& c, std::ostream* os) { *os << c.pac; }

void ConfiguraDfacture(EntornoCfdi& e, const ServidorHttpPrueba& pac) {
  // A new user's Dfacture account: the installation settings alone.
  const std::pair<const char*, QString> ajustes[] = {
      {"DfactureDireccion", pac.Url()},        {"DfactureEspacio", "http://tempuri.org/"},
      {"DfactureUsuario", "usuario.pruebas"}, {"DfacturePassword", "clave.pruebas"}};
  for (const auto& [nombre, valor] : ajustes) e.sesion.instalacion->FijaValor(nombre, valor);
}

void ConfiguraProdigia(EntornoCfdi& e, const ServidorHttpPrueba& pac) {
  const std::pair<const char*, QString> ajustes[] = {
      {"ProdigiaDireccion", pac.Url()},        {"ProdigiaContrato", "1f2e3d4c-0000-4abc-8def-0123456789ab"},
      {"ProdigiaUsuario", "usuarioprod1"},     {"ProdigiaPassword", "clave.prodigia"},
      {"ProdigiaEspacioTimbrado", "timbrado.ws.pade.mx"}, {"ProdigiaEspacioRetenciones", "timbradoret.ws.pade.mx"}};
  for (const auto& [nombre, valor] : ajustes) e.sesion.instalacion->FijaValor(nombre, valor);
}

void ConfiguraAteb(EntornoCfdi& e, const ServidorHttpPrueba& pac) {
  // As the README sets Ateb up without the configuration service: its own keys
  // of the installation file and the taxpayer's account, no PAC list row.
  const std::pair<const char*, QString> ajustes[] = {
      {"AtebEspacioCancelacion", "https://ateb.example/cancelacion"},
      {"AtebCancelacionCFDIDireccion", pac.Url("/CancelacionServices/CancelaCFDIs.asmx")},
      {"AtebEspacioCancelacionRetenciones", "https://ateb.example/cancelaret/"},
      {"AtebCancelacionRetencionesDireccion", pac.Url("/CancelacionServices/CancelacionRetenciones.asmx")}};
  for (const auto& [nombre, valor] : ajustes) e.sesion.instalacion->FijaValor(nombre, valor);
  e.con().Ejecuta("UPDATE VARSIS SET USUARIOPAC = 'ateb.user', PASSWORDPAC = ?", {e.sesion.instalacion->Cifra("secreto")});
}

const ContratoPac kContratos[] = {
    {"DFACTURE", {"/WSTimbradoSOAP.svc"}, "CancelarCFDI", "CancelacionRetenciones", &LeeDfacture, &RespondeDfacture,
     &ConfiguraDfacture},
    {"PRODIGIA", {"/servicio/Timbrado4.0", "/PadeApp/TimbradoRet2.0"}, "cancelar", "cancelarRet", &LeeProdigia,
     &RespondeProdigia, &ConfiguraProdigia},
    {"ATEB", {"/CancelacionServices/CancelaCFDIs.asmx", "/CancelacionServices/CancelacionRetenciones.asmx"},
     "CancelaCFDIs", "CancelacionSimple", &LeeAteb, &RespondeAteb, &ConfiguraAteb},
};

// The PAC's cancellation services on 127.0.0.1. A request whose reason is not
// one of the SAT's, or whose substitute is missing with reason 01 or given with
// another, is refused as the SAT refuses it (code 301 of its cancellation
// service); otherwise the scripted answer goes back.
class PacCancelacion {
public:
  explicit PacCancelacion(const ContratoPac& c) : contrato_(c) {
    for (const std::string& ruta : c.rutas)
      servidor.servidor.Post(ruta, [this](const httplib::Request& req, httplib::Response& res) {
        DocumentoXml d;
        d.CargaBytes(QByteArray::fromStdString(req.body));
        const Leida l = contrato_.lee(d);
        const bool cancelacion = l.operacion == QLatin1String(contrato_.operacionCFDI) ||
                                 l.operacion == QLatin1String(contrato_.operacionRetencion);
        Guion g;
        {
          std::lock_guard<std::mutex> candado(candado_);
          if (cancelacion) leidas_.push_back(l);
          g = guion;
        }
        if (cancelacion && g.retiene) {
          // Held until the test lets go: the client's time-out always comes first.
          std::unique_lock<std::mutex> candado(candado_);
          suelta_.wait(candado, [this] { return !retiene_; });
          return;
        }
        if (cancelacion && g.status != 200) {
          res.status = g.status;
          res.set_content("<html><body><h1>" + std::to_string(g.status) + " Service Unavailable</h1></body></html>",
                          "text/html");
          return;
        }
        static const QStringList kMotivos = {"01", "02", "03", "04"};
        if (cancelacion && (!kMotivos.contains(l.motivo) || (l.motivo == QLatin1String("01")) == l.sustituye.isEmpty()))
          g = {QStringLiteral("301"),
               QStringLiteral("XML mal formado: motivo ") + l.motivo + QStringLiteral(" con folio de sustitución \"") +
                   l.sustituye + u'"',
               true, true};
        if (cancelacion && !g.forma) {
          res.set_content("<html><body>Servicio no disponible</body></html>", "text/html");
          return;
        }
        if (cancelacion && g.fallaSoap) {
          res.set_content(Sobre("soap", "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" +
                                            g.texto.toHtmlEscaped() + "</faultstring></soap:Fault>"),
                          "text/xml; charset=utf-8");
          return;
        }
        res.set_content(contrato_.responde(l.operacion, l, g), "text/xml; charset=utf-8");
      });
    servidor.Inicia();
  }
  ~PacCancelacion() {
    Suelta();
    servidor.Detiene();  // before the state its handlers use goes
  }
  std::vector<Leida> Leidas() {
    std::lock_guard<std::mutex> candado(candado_);
    return leidas_;
  }
  // Sets the answers to come; a held answer waits until Suelta().
  void Responde(const Guion& g) {
    std::lock_guard<std::mutex> candado(candado_);
    guion = g;
    retiene_ = g.retiene;
  }
  // Lets every held request go (it gets no answer).
  void Suelta() {
    {
      std::lock_guard<std::mutex> candado(candado_);
      retiene_ = false;
    }
    suelta_.notify_all();
  }
  Guion guion;
  ServidorHttpPrueba servidor;

private:
  const ContratoPac& contrato_;
  std::mutex candado_;
  std::condition_variable suelta_;
  bool retiene_ = false;
  std::vector<Leida> leidas_;
};

// Real UUIDs of the seeded documents; A10 is an invoice added here, replaced by A8.
const QString kUuidQ1 = QStringLiteral("0F3C2A41-7B5D-4E8A-9C21-6D4B8E2F1A01");
const QString kUuidR1 = QStringLiteral("5A7E9C13-2D4F-4B6A-8E01-3C5D7F9B2E04");
const QString kUuidA10 = QStringLiteral("9B1D3F57-6A8C-4E0B-A2D4-F6081A3C5E10");
const QString kUuidA8 = QStringLiteral("11111111-2222-4333-8444-555555555508");

class CancelacionPorPac : public ::testing::TestWithParam<ContratoPac> {
protected:
  void SetUp() override {
    SiembraDocumentos(e);
    e.con().Ejecuta("UPDATE USUARIOS SET p_todo = 1 WHERE LOGIN = ?", {e.sesion.sUsuario});
    e.AgregaSerie("Q", "Pagos", "30001000000500003416");
    e.con().Ejecuta("UPDATE DATOSELECTRONICA SET UUID = ? WHERE SERIE = 'Q' AND FOLIO = 1", {kUuidQ1});
    e.con().Ejecuta("UPDATE DATOSELECTRONICA SET UUID = ? WHERE SERIE = 'R' AND FOLIO = 1", {kUuidR1});
    Fila(e.con(), "FACTURAS", {{"SUCURSAL", "1"}, {"SERIE", "A"}, {"FOLIO", 10}, {"CANCELADA", 0},
                               {"FECHA", F("2026-03-04T09:30:00")}, {"NOMBRE", "PAPELERA DEL SUR"},
                               {"RFC", "PSU020202BB2"}, {"TOTAL", D("580.00")}, {"SUBTOTAL", D("500.00")},
                               {"MONEDA", "MXN"}, {"VersionCFDI", "4.0"}});
    Fila(e.con(), "DATOSELECTRONICA", {{"SERIE", "A"}, {"FOLIO", 10}, {"UUID", kUuidA10}, {"CODIGOCANCELACION", ""}});
    // A8 replaces A10: it relates it with TipoRelacion 04, as the SAT expects of reason 01.
    Fila(e.con(), "COMP_RELACIONADOS", {{"SERIE", "A"}, {"FOLIO", 8}, {"TIPORELACION", "04"}, {"UUID", kUuidA10}});
    // The PAC list as the program keeps it, Dfacture first: the documents go to
    // the PAC that stamped them all the same.
    CreaTablasMultiPac(e.sesion);
    if (QLatin1String(GetParam().pac) != QLatin1String("DFACTURE"))
      Fila(e.con(), "YOQ_MULTIPAC", {{"ID", 1}, {"PAC", "DFACTURE"}, {"ACTIVO", 1}, {"PRINCIPAL", 1}});
    // What the stamping left: the stamping PAC of each document.
    for (const auto& [serie, folio] : {std::pair{"A", 1}, {"A", 10}, {"Q", 1}, {"R", 1}}) {
      Fila(e.con(), "DATOS_RESPONSE", {{"SERIE", serie}, {"FOLIO", folio}});
      AlmacenPac::AnotaIntento(e.con(), serie, folio, GetParam().pac, QString());
    }
    GetParam().configura(e, pac.servidor);
    e.sesion.instalacion->FijaValor("ConsultaCFDISATDireccion", sat.servidor.Url());
    e.sesion.instalacion->FijaValor("PacSegundosEspera", "5");
    e.sesion.instalacion->FijaValor("PacSegundosConexion", "2");
    sat.estado = "Cancelado";
  }

  // "Documentos": lists the kind, selects (serie, folio), presses "Cancelar
  // Documento" and returns the reason form it opened.
  frmCancelacionMotivoV20* AbreCancelacion(frmDocumentos& f, const QString& tipo, const QString& serie, int folio) {
    auto* documento = f.findChild<QComboBox*>("cmbDocumento");
    documento->setCurrentIndex(documento->findText(tipo));
    emit documento->activated(documento->currentIndex());
    auto* sucursal = f.findChild<QComboBox*>("cmbSucursal");
    sucursal->setCurrentIndex(sucursal->findText("1"));
    emit sucursal->activated(sucursal->currentIndex());
    f.findChild<QPushButton*>("cmdbuscar")->click();
    fila_ = FilaDe(f, serie, folio);
    if (fila_ < 0) return nullptr;
    f.findChild<QTableView*>("GridDocumentos")->selectRow(fila_);
    f.findChild<QPushButton*>("cmdCancelarXML")->click();
    return f.findChild<frmCancelacionMotivoV20*>("frmCancelacionMotivoV20");
  }
  int FilaDe(frmDocumentos& f, const QString& serie, int folio) {
    auto* grid = f.findChild<QTableView*>("GridDocumentos");
    for (int r = 0; r < FilasLista(grid); ++r)
      if (CeldaLista(grid, r, kColSerie) == serie && CeldaLista(grid, r, kColFolio) == QString::number(folio))
        return r;
    return -1;
  }
  QString Status(frmDocumentos& f, const QString& serie, int folio) {
    const int r = FilaDe(f, serie, folio);
    return r < 0 ? QStringLiteral("(sin fila)")
                 : CeldaLista(f.findChild<QTableView*>("GridDocumentos"), r, kColStatus);
  }
  // Chooses the reason (its item index) and, for 01, finds the substitute by
  // series and folio; then sends.
  void Envia(frmCancelacionMotivoV20& m, int motivo, const QString& serieSustituto = {}, int folioSustituto = 0) {
    auto* combo = m.findChild<QComboBox*>("cmbMotivoCancelacion");
    combo->setCurrentIndex(motivo);
    emit combo->activated(motivo);
    if (folioSustituto != 0) {
      m.findChild<QLineEdit*>("txtSerieBuscar")->setText(serieSustituto);
      m.findChild<QSpinBox*>("TDBNFolioBuscar")->setValue(folioSustituto);
      m.findChild<QPushButton*>("cmdbuscar")->click();
    }
    e.mensajes.mensajes.clear();
    m.findChild<QPushButton*>("cmdEnviarCancelacion")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  int Cancelada(const QString& tabla, const QString& serie, int folio) {
    return e.con()
        .Escalar(QString("SELECT CANCELADA FROM %1 WHERE SERIE = ? AND FOLIO = ?").arg(tabla), {serie, folio})
        .toInt();
  }

  EntornoCfdi e;
  SatFalso sat;
  PacCancelacion pac{GetParam()};
  int fila_ = -1;
};

TEST_P(CancelacionPorPac, CadaDocumentoSeCancelaConElPacQueLoTimbro) {
  const ContratoPac& c = GetParam();
  struct Caso {
    const char* tipo;
    const char* tabla;
    const char* serie;
    int folio;
    QString uuid;
    int motivo;  // item of the reason list
    const char* motivoSat;
    QString sustituye;
    bool retencion;
    const char* cancelado;  // the result names the document's kind
  };
  const Caso casos[] = {
      {"Facturas", "FACTURAS", "A", 1, kUuidA1, 1, "02", "", false, "Factura Electrónica Cancelada"},
      {"Recibo de Pagos", "PAGOS", "Q", 1, kUuidQ1, 1, "02", "", false, "Recibo de Pago Electrónico Cancelado"},
      {"Retenciones", "RETENCIONES", "R", 1, kUuidR1, 1, "02", "", true, "Documento de Retenciones Cancelado"},
      {"Facturas", "FACTURAS", "A", 10, kUuidA10, 0, "01", kUuidA8, false, "Factura Electrónica Cancelada"},
  };
  e.mensajes.Responde({false});  // no status sweep at load
  frmDocumentos f(e.sesion);
  f.show();
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(c.pac) + " " + k.serie + std::to_string(k.folio));
    e.mensajes.Responde({true});  // "¿Está Seguro de Cancelar...?"
    frmCancelacionMotivoV20* motivo = AbreCancelacion(f, k.tipo, k.serie, k.folio);
    ASSERT_TRUE(motivo);
    EXPECT_EQ(motivo->findChild<QLineEdit*>("txtUUID")->text(), k.uuid);
    const size_t antes = pac.Leidas().size();
    Envia(*motivo, k.motivo, k.sustituye.isEmpty() ? QString() : "A", k.sustituye.isEmpty() ? 0 : 8);
    // The request reached the PAC that stamped the document, as its contract has it.
    const std::vector<Leida> leidas = pac.Leidas();
    ASSERT_EQ(leidas.size(), antes + 1) << e.mensajes.Textos().join(" | ").toStdString();
    const Leida& l = leidas.back();
    EXPECT_EQ(l.operacion, k.retencion ? c.operacionRetencion : c.operacionCFDI);
    EXPECT_EQ(l.uuid, k.uuid);
    EXPECT_EQ(l.motivo, k.motivoSat);
    EXPECT_EQ(l.sustituye, k.sustituye);
    // One box: the form's, with whatever the PAC's answer added after its first line.
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << e.mensajes.Textos().join(" | ").toStdString();
    EXPECT_EQ(e.mensajes.mensajes.back().texto.section("\r\n", 0, 0), QString::fromUtf8(k.cancelado))
        << e.mensajes.Textos().join(" | ").toStdString();
    EXPECT_EQ(e.mensajes.mensajes.back().titulo, QString("Cancelación de ") + k.tabla);
    EXPECT_EQ(Cancelada(k.tabla, k.serie, k.folio), 1);
    EXPECT_EQ(Status(f, k.serie, k.folio), "Cancelada");
  }
  e.GuardaBaseDatos(QString("cancelacion-") + c.pac + ".db");
}

// An answer the program cannot take as a cancellation leaves the document as
// it was; the message says so and shows the PAC, its address and its answer:
// an answer that came is never told as a lost connection, and names the PAC's
// code and text or the HTTP status, never a bare "Código :" or the raw page.
// The earlier answer's code is looked for with its text, not alone: the
// address's port may hold it. Invoices and withholding documents alike.
TEST_P(CancelacionPorPac, RespuestaDesconocidaDejaElDocumentoComoEstaba) {
  const ContratoPac& c = GetParam();
  sat.estado = "Vigente";
  struct Caso {
    const char* nombre;
    Guion guion;
    QStringList muestra;  // what the messages must show of the answer (one of them)
    QString noMuestra;    // what they must not: the earlier answer's code and text
    bool retencion;       // also for a withholding document
  };
  const Caso casos[] = {
      {"código desconocido", {"987", "Respuesta & código no documentados", true, false},
       {"987: Respuesta & código no documentados"}, "(nada)", false},
      {"forma desconocida", {"", "", false, false}, {QString("El PAC ") + c.pac + " respondió algo inesperado"},
       "código no documentados", true},
      {"falla SOAP", {"", "Servicio detenido por mantenimiento", true, false, true},
       {QString("El PAC ") + c.pac +
        " respondió con una falla SOAP: Servicio detenido por mantenimiento (código soap:Server)."},
       "código no documentados", true},
      {"HTTP 503", {.status = 503}, {"(HTTP 503)", ": 503:", "HTTP 503"}, "código no documentados", true},
  };
  struct Documento {
    const char* tipo;
    const char* tabla;
    const char* serie;
    bool retencion;
  };
  const Documento documentos[] = {{"Facturas", "FACTURAS", "A", false}, {"Retenciones", "RETENCIONES", "R", true}};
  e.mensajes.Responde({false});
  frmDocumentos f(e.sesion);
  f.show();
  for (const Documento& d : documentos)
    for (const Caso& k : casos) {
      if (d.retencion && !k.retencion) continue;
      SCOPED_TRACE(std::string(c.pac) + " " + d.tipo + " " + k.nombre);
      pac.Responde(k.guion);
      e.mensajes.Responde({true});
      frmCancelacionMotivoV20* motivo = AbreCancelacion(f, d.tipo, d.serie, 1);
      ASSERT_TRUE(motivo);
      Envia(*motivo, 1);
      ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << e.mensajes.Textos().join(" | ").toStdString();
      const auto& m = e.mensajes.mensajes.back();
      EXPECT_TRUE(m.texto.startsWith(QString::fromUtf8("No se pudo Cancelar el Documento: el documento no se canceló")))
          << m.texto.toStdString();
      EXPECT_EQ(m.icono, Icono::Critico);
      EXPECT_TRUE(m.texto.contains(QString("PAC ") + c.pac + " (http://127.0.0.1:" +
                                   QString::number(pac.servidor.Puerto()) + "/"))
          << m.texto.toStdString();
      EXPECT_TRUE(std::any_of(k.muestra.begin(), k.muestra.end(), [&](const QString& t) { return m.texto.contains(t); }))
          << m.texto.toStdString();
      EXPECT_FALSE(m.texto.contains(k.noMuestra)) << m.texto.toStdString();
      EXPECT_FALSE(m.texto.contains(QString::fromUtf8("Sin conexión"))) << m.texto.toStdString();
      EXPECT_FALSE(m.texto.contains(QString::fromUtf8("Código :"))) << m.texto.toStdString();
      // Every PAC's failure is told once: never the page as it came, never a
      // code the PAC did not give.
      EXPECT_FALSE(m.texto.contains("<html", Qt::CaseInsensitive)) << m.texto.toStdString();
      EXPECT_FALSE(m.texto.contains(QString::fromUtf8("Código No se pudo"), Qt::CaseInsensitive)) << m.texto.toStdString();
      EXPECT_EQ(m.texto.count(QString::fromUtf8("Service Unavailable")), k.guion.status == 200 ? 0 : 1)
          << m.texto.toStdString();
      EXPECT_EQ(Cancelada(d.tabla, d.serie, 1), 0);
      EXPECT_EQ(Status(f, d.serie, 1), "Timbrada");
    }
}

// The PAC takes the request (201, in whatever words it gives it) and the SAT's
// status still reads "Vigente" with no request status: its status lags behind
// the cancellation service. Every PAC leaves the document in process, code 211
// and the acknowledgement kept, not cancelled; one box names that one status
// and the SAT's meaning of 201, never the PAC's "Cancelado sin aceptación".
// Later the SAT settles it: cancelled, or refused by the receiver.
TEST_P(CancelacionPorPac, Un201SeguidoDeVigenteQuedaEnProceso) {
  const ContratoPac& c = GetParam();
  sat.estado = "Vigente";
  sat.estatus = "";
  pac.Responde({"201", QString::fromUtf8("Cancelado sin aceptación")});
  e.mensajes.Responde({false});  // no status sweep at load
  frmDocumentos f(e.sesion);
  f.show();
  e.mensajes.Responde({true});
  frmCancelacionMotivoV20* motivo = AbreCancelacion(f, "Facturas", "A", 1);
  ASSERT_TRUE(motivo);
  Envia(*motivo, 1);
  ASSERT_EQ(pac.Leidas().size(), 1u);
  EXPECT_GE(sat.Consultas(), 1u);
  EXPECT_EQ(e.mensajes.Textos(),
            QStringList{QString::fromUtf8("El PAC %1 recibió la solicitud de cancelación y el SAT aún no la refleja en "
                                          "el estatus del documento: el documento queda En Proceso de Cancelación. "
                                          "Consulte su \"Estatus SAT\" más tarde: dirá si ya está cancelado, si "
                                          "espera la respuesta del receptor o si la solicitud fue rechazada.\r\nPAC "
                                          "%1 (%2): Código 201: Solicitud de cancelación recibida")
                            .arg(c.pac, pac.servidor.Url(QString::fromStdString(c.rutas[0])))});
  EXPECT_EQ(e.mensajes.mensajes.back().icono, Icono::Informacion);
  auto dato = [&](const char* columna) {
    return e.con()
        .Escalar(QString("SELECT %1 FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1").arg(columna))
        .toString();
  };
  EXPECT_EQ(dato("CODIGOCANCELACION"), "211");
  EXPECT_TRUE(dato("ACUSECANCELACION").contains("<EstatusUUID>201</EstatusUUID>")) << dato("ACUSECANCELACION").toStdString();
  EXPECT_EQ(Cancelada("FACTURAS", "A", 1), 0);
  EXPECT_EQ(Status(f, "A", 1), QString::fromUtf8("En Proceso De Cancelación"));
  e.GuardaBaseDatos(QString("vigente-tras-201-") + c.pac + ".db");

  // The SAT then answers for the document: the browser's "Estatus SAT" settles it.
  struct Paso {
    const char* estado;
    const char* estatus;
    const char* codigo;
    int cancelada;
    const char* muestra;
  };
  const Paso pasos[] = {
      {"Vigente", "", "211", 0, "En Proceso De Cancelación"},
      {"Vigente", "Solicitud rechazada", "", 0, "Timbrada"},
  };
  for (const Paso& p : pasos) {
    SCOPED_TRACE(std::string(c.pac) + " " + p.estado + " " + p.estatus);
    sat.estado = p.estado;
    sat.estatus = QString::fromUtf8(p.estatus);
    ASSERT_TRUE(ConsultaEstatusSAT(e.sesion, "A", 1, "MASIVO"));
    EXPECT_EQ(dato("CODIGOCANCELACION"), p.codigo);
    EXPECT_EQ(Cancelada("FACTURAS", "A", 1), p.cancelada);
    f.findChild<QPushButton*>("cmdbuscar")->click();
    EXPECT_EQ(Status(f, "A", 1), QString::fromUtf8(p.muestra));
  }
}

// The SAT's 203 through every PAC: the UUID is not found or is not the issuer's,
// so the person looks at the series' certificate and the issuer's RFC; it is
// never told as "not applicable" (204). The document stays as it was.
TEST_P(CancelacionPorPac, Un203DiceQueElUuidNoEsDelEmisor) {
  const ContratoPac& c = GetParam();
  sat.estado = "Vigente";
  pac.Responde({"203", ""});
  e.mensajes.Responde({false});
  frmDocumentos f(e.sesion);
  f.show();
  e.mensajes.Responde({true});
  frmCancelacionMotivoV20* motivo = AbreCancelacion(f, "Facturas", "A", 1);
  ASSERT_TRUE(motivo);
  Envia(*motivo, 1);
  ASSERT_EQ(pac.Leidas().size(), 1u);
  EXPECT_EQ(e.mensajes.Textos(),
            QStringList{QString::fromUtf8("No se pudo Cancelar el Documento: el documento no se canceló y sigue como "
                                          "estaba.\r\nPAC %1 (%2): Código 203: UUID No encontrado o no corresponde "
                                          "en el emisor. Revise que el certificado (CSD) de la serie y el RFC del "
                                          "emisor sean los del documento.")
                            .arg(c.pac, pac.servidor.Url(QString::fromStdString(c.rutas[0])))});
  EXPECT_FALSE(e.mensajes.Textos().join(' ').contains(QString::fromUtf8("No aplicable")));
  EXPECT_EQ(Cancelada("FACTURAS", "A", 1), 0);
  EXPECT_EQ(Status(f, "A", 1), "Timbrada");
}

// Every code the SAT's cancellation service answers for a CFDI, through every
// PAC: 202 cancels the document; each other is the SAT's refusal, told by the
// SAT's published meaning in one box, and the document stays stamped. The
// SAT's 211 (the deadline to cancel a global invoice passed) is a refusal, not
// the request in process the program stores as "211"; only Dfacture's own
// contract gives 211 that meaning. The SAT's status would say "Vigente": a
// refusal read as a request taken would show the document in process.
TEST_P(CancelacionPorPac, CadaCodigoDelSatDiceSuSignificadoYElDocumentoSigueTimbrado) {
  const ContratoPac& c = GetParam();
  const bool dfacture = QLatin1String(c.pac) == QLatin1String("DFACTURE");
  struct Caso {
    const char* codigo;
    const char* significado;  // as the SAT publishes it; nullptr: the document is cancelled
  };
  const Caso casos[] = {
      {"202", nullptr},
      {"203", "UUID No encontrado o no corresponde en el emisor"},
      {"204", "UUID No aplicable para cancelación"},
      {"205", "UUID No existe"},
      {"206", "UUID no corresponde a un CFDI del Sector Primario"},
      {"207", "No se especificó el motivo de cancelación o el motivo no es válido"},
      {"208", "Folio Sustitución inválido"},
      {"209", "Folio Sustitución no requerido"},
      {"210", "La fecha de solicitud de cancelación es mayor a la fecha de declaración"},
      {"211", "La fecha de solicitud de cancelación límite para factura global"},
      {"212", "Relación no válida o inexistente"},
  };
  sat.estado = "Vigente";
  sat.estatus = "";
  e.mensajes.Responde({false});
  frmDocumentos f(e.sesion);
  f.show();
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(c.pac) + " " + k.codigo);
    e.con().Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '', ACUSECANCELACION = '' WHERE SERIE = 'A' AND FOLIO = 1");
    e.con().Ejecuta("UPDATE FACTURAS SET CANCELADA = 0 WHERE SERIE = 'A' AND FOLIO = 1");
    pac.Responde({k.codigo, QString::fromUtf8("Respuesta del SAT")});
    e.mensajes.Responde({true});
    frmCancelacionMotivoV20* motivo = AbreCancelacion(f, "Facturas", "A", 1);
    ASSERT_TRUE(motivo);
    Envia(*motivo, 1);
    f.findChild<QPushButton*>("cmdbuscar")->click();
    const QString textos = e.mensajes.Textos().join(" | ");
    if (!k.significado) {
      EXPECT_EQ(Cancelada("FACTURAS", "A", 1), 1) << textos.toStdString();
      EXPECT_EQ(Status(f, "A", 1), "Cancelada");
      continue;
    }
    if (dfacture && QLatin1String(k.codigo) == QLatin1String("211")) {
      EXPECT_EQ(Status(f, "A", 1), QString::fromUtf8("En Proceso De Cancelación")) << textos.toStdString();
      continue;
    }
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << textos.toStdString();
    EXPECT_TRUE(textos.startsWith(QString::fromUtf8("No se pudo Cancelar el Documento: el documento no se canceló")))
        << textos.toStdString();
    // Dfacture's boxes give its text of the code; the others, the SAT's meaning.
    const QString dice = QStringLiteral("Código %1: %2")
                             .arg(QLatin1String(k.codigo), dfacture ? QStringLiteral("Respuesta del SAT")
                                                                    : QString::fromUtf8(k.significado));
    EXPECT_TRUE(textos.contains(dice)) << textos.toStdString();
    EXPECT_FALSE(textos.contains("soporte")) << textos.toStdString();
    EXPECT_EQ(Cancelada("FACTURAS", "A", 1), 0);
    EXPECT_EQ(Status(f, "A", 1), "Timbrada");
    EXPECT_EQ(e.con().Escalar("SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1").toString(),
              "");
  }
}

// The codes of the SAT's withholding cancellation service through every PAC:
// 1202 cancels the withholding document; each refusal is told in one box and
// the document stays stamped.
TEST_P(CancelacionPorPac, CadaCodigoDeRetencionesDiceSuSignificadoYElDocumentoSigueTimbrado) {
  const ContratoPac& c = GetParam();
  const bool dfacture = QLatin1String(c.pac) == QLatin1String("DFACTURE");
  struct Caso {
    const char* codigo;
    const char* significado;  // as the SAT publishes it; nullptr: the document is cancelled
  };
  const Caso casos[] = {
      {"1202", nullptr},
      {"1203", "UUID No encontrado o no corresponde en el emisor"},
      {"1204", "UUID No aplicable para cancelación"},
      {"1205", "UUID No existe"},
      {"1308", "Certificado revocado o caduco"},
  };
  e.mensajes.Responde({false});
  frmDocumentos f(e.sesion);
  f.show();
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(c.pac) + " " + k.codigo);
    e.con().Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '', ACUSECANCELACION = '' WHERE SERIE = 'R' AND FOLIO = 1");
    e.con().Ejecuta("UPDATE RETENCIONES SET CANCELADA = 0 WHERE SERIE = 'R' AND FOLIO = 1");
    pac.Responde({k.codigo, QString::fromUtf8("Respuesta del SAT")});
    e.mensajes.Responde({true});
    frmCancelacionMotivoV20* motivo = AbreCancelacion(f, "Retenciones", "R", 1);
    ASSERT_TRUE(motivo);
    Envia(*motivo, 1);
    f.findChild<QPushButton*>("cmdbuscar")->click();
    const QString textos = e.mensajes.Textos().join(" | ");
    if (!k.significado) {
      EXPECT_EQ(Cancelada("RETENCIONES", "R", 1), 1) << textos.toStdString();
      continue;
    }
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << textos.toStdString();
    EXPECT_TRUE(textos.startsWith(QString::fromUtf8("No se pudo Cancelar el Documento: el documento no se canceló")))
        << textos.toStdString();
    EXPECT_TRUE(textos.contains(dfacture ? QStringLiteral("Respuesta del SAT") : QString::fromUtf8(k.significado)))
        << textos.toStdString();
    EXPECT_FALSE(textos.contains("500")) << textos.toStdString();
    EXPECT_EQ(Cancelada("RETENCIONES", "R", 1), 0);
    EXPECT_EQ(Status(f, "R", 1), "Timbrada");
  }
}

// The PAC takes the request (201) and the SAT's status service is down: every PAC
// leaves the document in process with code 211, not cancelled, and one message
// says that the PAC took it, that the SAT could not be asked and that "Estatus SAT"
// settles it; nothing speaks of a lost connection.
TEST_P(CancelacionPorPac, Un201ConElSatCaidoQuedaEnProcesoConUnSoloMensaje) {
  const ContratoPac& c = GetParam();
  QTcpServer cerrado;  // a port of 127.0.0.1 freed at once: nothing answers there
  ASSERT_TRUE(cerrado.listen(QHostAddress::LocalHost));
  const QString caido = QStringLiteral("http://127.0.0.1:%1").arg(cerrado.serverPort());
  cerrado.close();
  e.sesion.instalacion->FijaValor("ConsultaCFDISATDireccion", caido);
  e.mensajes.Responde({false});  // no status sweep at load
  frmDocumentos f(e.sesion);
  f.show();
  e.mensajes.Responde({true});
  frmCancelacionMotivoV20* motivo = AbreCancelacion(f, "Facturas", "A", 1);
  ASSERT_TRUE(motivo);
  Envia(*motivo, 1);
  ASSERT_EQ(pac.Leidas().size(), 1u);
  // The PAC, its address and the SAT's meaning of the code it relayed: one
  // status, the one the document keeps, whatever words the PAC gave it.
  const QString texto = QString::fromUtf8("Código 201: Solicitud de cancelación recibida");
  EXPECT_EQ(e.mensajes.Textos(),
            QStringList{QString::fromUtf8("El PAC %1 recibió la solicitud de cancelación, pero no se pudo consultar el "
                                          "estatus del documento en el SAT: el documento queda En Proceso de "
                                          "Cancelación. Consulte su \"Estatus SAT\" más tarde: dirá si ya está "
                                          "cancelado o si espera la respuesta del receptor.\r\nPAC %1 (%2): %3")
                            .arg(c.pac, pac.servidor.Url(QString::fromStdString(c.rutas[0])), texto)});
  EXPECT_FALSE(e.mensajes.Textos().join(' ').contains(QString::fromUtf8("Sin conexión")));
  EXPECT_EQ(e.con().Escalar("SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1").toString(),
            "211");
  EXPECT_EQ(Cancelada("FACTURAS", "A", 1), 0);
  EXPECT_EQ(Status(f, "A", 1), QString::fromUtf8("En Proceso De Cancelación"));
}

// A document in process (211, with the acknowledgement of the request the PAC
// took) is sent again and its PAC cannot be reached, answers an HTTP error or
// nothing before the client's time-out: that is a failure, not a request taken.
// The code and acknowledgement stay, on the document and its request row; the
// SAT, which would report the document cancelled, is not asked; one box says
// the document was not cancelled and names the failure.
TEST_P(CancelacionPorPac, UnPacSinRespuestaDejaElDocumentoEnProcesoComoEstaba) {
  const ContratoPac& c = GetParam();
  e.sesion.instalacion->FijaValor("PacSegundosEspera", "1");
  e.sesion.instalacion->FijaValor("PacSegundosConexion", "1");
  e.mensajes.Responde({false});  // no status sweep at load
  frmDocumentos f(e.sesion);
  f.show();
  // The first request: the PAC takes it and the receiver has to answer.
  sat.estatus = "En proceso";
  e.mensajes.Responde({true});
  frmCancelacionMotivoV20* motivo = AbreCancelacion(f, "Facturas", "A", 1);
  ASSERT_TRUE(motivo);
  Envia(*motivo, 1);
  const QString enProceso = QString::fromUtf8("En Proceso De Cancelación");
  ASSERT_EQ(Status(f, "A", 1), enProceso) << e.mensajes.Textos().join(" | ").toStdString();
  // Code and acknowledgement of the document and of its request row.
  auto estado = [&] {
    QStringList v;
    for (const char* tabla : {"DATOSELECTRONICA", "CANCELACION"})
      for (const char* columna : {"CODIGOCANCELACION", "ACUSECANCELACION"})
        v << e.con()
                 .Escalar(QString("SELECT %1 FROM %2 WHERE SERIE = 'A' AND FOLIO = 1").arg(columna, tabla))
                 .toString();
    return v;
  };
  const QStringList previo = estado();
  ASSERT_EQ(previo.value(0), "211");
  ASSERT_FALSE(previo.value(1).isEmpty());
  // From now on the SAT reports it cancelled: asking it would cancel the document.
  sat.estatus = "";
  sat.estado = "Cancelado";
  const size_t consultas = sat.Consultas();

  ServidorHttpPrueba sinServicio;  // a port of 127.0.0.1 freed at once: nothing answers there
  sinServicio.Inicia();
  sinServicio.Detiene();
  struct Caso {
    const char* nombre;
    Guion guion;
    bool inalcanzable;    // the PAC's address is a port where nothing listens
    QStringList indicio;  // the box names the failure with one of these
  };
  const Caso casos[] = {
      {"inalcanzable", {}, true, {QString::fromUtf8("Sin conexión a internet"), "12029"}},
      {"error HTTP 503", {.status = 503}, false, {"HTTP 503", ": 503:"}},
      {"sin respuesta a tiempo", {.retiene = true}, false, {QString::fromUtf8("Sin conexión a internet"), "12002"}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(c.pac) + " " + k.nombre);
    c.configura(e, k.inalcanzable ? sinServicio : pac.servidor);
    pac.Responde(k.guion);
    AbreCancelacionMotivo(e.sesion, {"1", "A", 1, 1160, kUuidA1, "FACTURAS", "CNO010101AA1"}, &f,
                          [&] { f.findChild<QPushButton*>("cmdbuscar")->click(); });
    motivo = f.findChild<frmCancelacionMotivoV20*>("frmCancelacionMotivoV20");
    ASSERT_TRUE(motivo);
    Envia(*motivo, 1);
    pac.Suelta();
    const QStringList textos = e.mensajes.Textos();
    ASSERT_EQ(textos.size(), 1) << textos.join(" | ").toStdString();
    EXPECT_TRUE(textos[0].startsWith(QString::fromUtf8(
        "No se pudo Cancelar el Documento: el documento no se canceló y sigue como estaba.\r\nPAC ") + c.pac))
        << textos[0].toStdString();
    EXPECT_EQ(e.mensajes.mensajes[0].icono, Icono::Critico);
    EXPECT_TRUE(std::any_of(k.indicio.begin(), k.indicio.end(), [&](const QString& i) { return textos[0].contains(i); }))
        << textos[0].toStdString();
    EXPECT_EQ(estado(), previo);
    EXPECT_EQ(sat.Consultas(), consultas);
    EXPECT_EQ(Cancelada("FACTURAS", "A", 1), 0);
    EXPECT_EQ(Status(f, "A", 1), enProceso);
  }
  e.GuardaBaseDatos(QString("pac-sin-respuesta-") + c.pac + ".db");
}

// Reason 01 names the document that replaces the cancelled one: a substitute that
// is the document itself, is cancelled or on its way, or is no stamped document of
// this issuer is refused naming why, and nothing reaches the PAC; one that does not
// relate the cancelled document with TipoRelacion 04 is sent only when the user,
// warned naming both, says so.
TEST_P(CancelacionPorPac, MotivoUnoRechazaUnSustitutoQueNoLoEs) {
  const ContratoPac& c = GetParam();
  const QString kUuidDesconocido = QStringLiteral("9E8D7C6B-5A49-4838-A726-150493827160");
  struct Caso {
    const char* nombre;
    const char* serieBuscada;  // found with "Buscar" by series and folio, or
    int folioBuscado;
    QString tecleado;          // typed into "Folio Fiscal Sustitución"
    std::vector<bool> respuestas;
    QString mensaje;  // the refusal, or the warning asked
    bool enviado;
  };
  const QString noEnvio = QStringLiteral(" No se envió nada a cancelar.");
  const QString sinRelacion = QString::fromUtf8(
      "El documento sustituto A1 no relaciona al documento que cancela (A10) con el tipo de relación 04 (Sustitución "
      "de los CFDI previos), como el SAT lo espera del motivo 01. ¿Desea enviar la cancelación de A10 de todas formas?");
  const Caso casos[] = {
      {"el mismo documento por serie y folio", "A", 10, {}, {true},
       QString::fromUtf8("El Folio Fiscal Sustitución es el del mismo documento que cancela (A10): indique el del "
                         "documento nuevo que lo sustituye.") + noEnvio, false},
      {"el mismo documento tecleado en minúsculas", nullptr, 0, kUuidA10.toLower(), {true},
       QString::fromUtf8("El Folio Fiscal Sustitución es el del mismo documento que cancela (A10): indique el del "
                         "documento nuevo que lo sustituye.") + noEnvio, false},
      {"cancelado", "A", 2, {}, {true},
       QString::fromUtf8("El documento sustituto A2 (11111111-2222-4333-8444-555555555502) está cancelado o en proceso "
                         "de cancelación: no puede sustituir a A10.") + noEnvio, false},
      {"en proceso de cancelación", nullptr, 0, "11111111-2222-4333-8444-555555555505", {true},
       QString::fromUtf8("El documento sustituto A5 (11111111-2222-4333-8444-555555555505) está cancelado o en proceso "
                         "de cancelación: no puede sustituir a A10.") + noEnvio, false},
      {"de ningún documento timbrado", nullptr, 0, kUuidDesconocido, {true},
       QString::fromUtf8("El Folio Fiscal Sustitución ") + kUuidDesconocido +
           QString::fromUtf8(" no es de ningún documento timbrado de este emisor: indique el del documento que "
                             "sustituye a A10.") + noEnvio, false},
      {"sin relación 04, el usuario no envía", "A", 1, {}, {true, false}, sinRelacion, false},
      {"sin relación 04, el usuario envía", "A", 1, {}, {true, true}, sinRelacion, true},
  };
  e.mensajes.Responde({false});  // no status sweep at load
  frmDocumentos f(e.sesion);
  f.show();
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(c.pac) + " " + k.nombre);
    e.mensajes.Responde(k.respuestas);  // "¿Está Seguro de Cancelar...?", then the warning
    e.mensajes.preguntas.clear();
    frmCancelacionMotivoV20* motivo = AbreCancelacion(f, "Facturas", "A", 10);
    ASSERT_TRUE(motivo);
    const size_t antes = pac.Leidas().size();
    auto* combo = motivo->findChild<QComboBox*>("cmbMotivoCancelacion");
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    if (k.serieBuscada) {
      motivo->findChild<QLineEdit*>("txtSerieBuscar")->setText(QString::fromLatin1(k.serieBuscada));
      motivo->findChild<QSpinBox*>("TDBNFolioBuscar")->setValue(k.folioBuscado);
      motivo->findChild<QPushButton*>("cmdbuscar")->click();
    } else {
      motivo->findChild<QLineEdit*>("txtUUIDSustituye")->setText(k.tecleado);
    }
    e.mensajes.mensajes.clear();
    motivo->findChild<QPushButton*>("cmdEnviarCancelacion")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (k.respuestas.size() > 1) {
      ASSERT_EQ(e.mensajes.preguntas.size(), 2u);
      EXPECT_EQ(e.mensajes.preguntas.back().texto, k.mensaje);
    } else {
      ASSERT_FALSE(e.mensajes.mensajes.empty());
      EXPECT_EQ(e.mensajes.mensajes.front().texto, k.mensaje);
      EXPECT_EQ(e.mensajes.mensajes.front().icono, Icono::Exclamacion);
    }
    EXPECT_EQ(pac.Leidas().size(), antes + (k.enviado ? 1 : 0));
    EXPECT_EQ(Cancelada("FACTURAS", "A", 10), k.enviado ? 1 : 0);
    if (!k.enviado) {
      EXPECT_EQ(Status(f, "A", 10), "Timbrada");
      // The form stays open for another substitute; it is closed here.
      motivo->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pacs, CancelacionPorPac, ::testing::ValuesIn(kContratos),
                         [](const ::testing::TestParamInfo<ContratoPac>& i) { return std::string(i.param.pac); });

}  // namespace
