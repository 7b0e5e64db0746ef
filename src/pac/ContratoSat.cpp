#include "pac/ContratoSat.h"

#include <QRegularExpression>

#include "platform/xml/DocumentoXml.h"

namespace ContratoSat {
namespace {

const QString kAmp = QStringLiteral("&amp;");

struct Campo {
  const char* clave;
  QString Expresion::*valor;
  const char* forma;
  bool opcional;
};
// SAT's forms: its RFC pattern (Ñ and & allowed), a decimal total, the folio
// fiscal, and the last eight characters of a base64 seal.
const Campo kCampos[] = {
    {"re", &Expresion::re, "[A-ZÑ&]{3,4}[0-9]{6}[A-Z0-9]{2}[0-9A]", false},
    {"rr", &Expresion::rr, "[A-ZÑ&]{3,4}[0-9]{6}[A-Z0-9]{2}[0-9A]", false},
    {"tt", &Expresion::tt, "[0-9]{1,18}(\\.[0-9]{1,6})?", false},
    {"id", &Expresion::id, "[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}", false},
    {"fe", &Expresion::fe, "[A-Za-z0-9+/=]{8}", true},
};

QString Escapa(const QString& rfc) { return QString(rfc).replace(QLatin1Char('&'), kAmp); }

}  // namespace

QString ExpresionImpresa(const Expresion& e) {
  QString r = QStringLiteral("?re=") + Escapa(e.re) + QStringLiteral("&rr=") + Escapa(e.rr) + QStringLiteral("&tt=") +
              e.tt + QStringLiteral("&id=") + e.id;
  if (!e.fe.isEmpty()) r += QStringLiteral("&fe=") + e.fe.right(8);
  return r;
}

std::optional<Expresion> LeeExpresion(const QString& texto) {
  if (!texto.startsWith(QLatin1Char('?'))) return std::nullopt;
  // A field ends at an "&" that does not begin "&amp;".
  QStringList partes;
  QString actual;
  const QString resto = texto.mid(1);
  for (qsizetype i = 0; i < resto.size(); ++i) {
    if (resto.at(i) == QLatin1Char('&')) {
      if (resto.mid(i, kAmp.size()) == kAmp) {
        actual += QLatin1Char('&');
        i += kAmp.size() - 1;
        continue;
      }
      partes << actual;
      actual.clear();
      continue;
    }
    actual += resto.at(i);
  }
  partes << actual;
  Expresion e;
  qsizetype p = 0;
  for (const Campo& c : kCampos) {
    const QString prefijo = QString::fromLatin1(c.clave) + QLatin1Char('=');
    if (p < partes.size() && partes[p].startsWith(prefijo)) {
      const QString valor = partes[p++].mid(prefijo.size());
      if (!QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(c.forma))).match(valor).hasMatch())
        return std::nullopt;
      e.*c.valor = valor;
    } else if (!c.opcional) {
      return std::nullopt;
    }
  }
  if (p != partes.size()) return std::nullopt;
  return e;
}

QByteArray Solicitud(const QString& expresion) {
  DocumentoXml d;
  d.Carga(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"%1\"><s:Header/><s:Body>"
                         "<%2 xmlns=\"%3\"><%4>string</%4></%2></s:Body></s:Envelope>")
              .arg(kEspacioSoap, kOperacion, kEspacio, kElementoExpresion));
  d.SeleccionaNodo(QStringLiteral("//") + kElementoExpresion).FijaTexto(expresion);
  return d.BytesUtf8();
}

Desenlace DesenlaceDe(const EstatusCfdi& e) {
  if (!e.Obtenido()) return Desenlace::SinEstatus;
  // A request waiting for the receiver counts first, as SAT's status query has it.
  if (e.estatusCancelacion == kEstatusEnProceso) return Desenlace::EsperaReceptor;
  if (e.estado == kEstadoCancelado) return Desenlace::Cancelado;
  if (e.estatusCancelacion == kEstatusRechazada) return Desenlace::Rechazada;
  return Desenlace::SinReflejar;
}

const std::vector<CodigoCancelacion>& CodigosCancelacion() {
  static const char* const kRevisaEmisor =
      "Revise que el certificado (CSD) de la serie y el RFC del emisor sean los del documento";
  static const char* const kCancelado = "El Documento Electronico ha sido Cancelado";
  static const char* const kPrevio = "El UUID ha sido Previamente Cancelado";
  static const std::vector<CodigoCancelacion> k = {
      {"201", "Solicitud de cancelación recibida", nullptr, nullptr},
      {"202", "UUID Previamente cancelado", nullptr, kPrevio},
      {"203", "UUID No encontrado o no corresponde en el emisor", kRevisaEmisor, nullptr},
      {"204", "UUID No aplicable para cancelación", nullptr, nullptr},
      {"205", "UUID No existe", nullptr, nullptr},
      {"206", "UUID no corresponde a un CFDI del Sector Primario", nullptr, nullptr},
      {"207", "No se especificó el motivo de cancelación o el motivo no es válido", nullptr, nullptr},
      {"208", "Folio Sustitución inválido", nullptr, nullptr},
      {"209", "Folio Sustitución no requerido", nullptr, nullptr},
      {"210", "La fecha de solicitud de cancelación es mayor a la fecha de declaración", nullptr, nullptr},
      {"211", "La fecha de solicitud de cancelación límite para factura global", nullptr, nullptr},
      {"212", "Relación no válida o inexistente", nullptr, nullptr},
      {"1201", "UUID Cancelado", nullptr, kCancelado},
      {"1202", "UUID Previamente cancelado", nullptr, kPrevio},
      {"1203", "UUID No encontrado o no corresponde en el emisor", kRevisaEmisor, nullptr},
      {"1204", "UUID No aplicable para cancelación", nullptr, nullptr},
      {"1205", "UUID No existe", nullptr, nullptr},
      {"1301", "XML mal formado", nullptr, nullptr},
      {"1302", "Estructura de folios no válida", nullptr, nullptr},
      {"1303", "Estructura de RFC no válida", nullptr, nullptr},
      {"1304", "Estructura de fecha no válida", nullptr, nullptr},
      {"1305", "Certificado no corresponde al emisor", kRevisaEmisor, nullptr},
      {"1306", "Certificado no vigente", nullptr, nullptr},
      {"1307", "Uso de FIEL no permitido", nullptr, nullptr},
      {"1308", "Certificado revocado o caduco", nullptr, nullptr},
      {"1309", "Firma mal formada o inválida", nullptr, nullptr},
  };
  return k;
}

const CodigoCancelacion* BuscaCodigoCancelacion(const QString& codigo, bool retencion) {
  // Compared exactly, as the services' codes are: " 201" is no code of the table.
  const QString& c = codigo;
  const QString clave = retencion && c.size() == 3 && c.startsWith(QLatin1Char('2')) ? QLatin1Char('1') + c : c;
  for (const CodigoCancelacion& r : CodigosCancelacion())
    if (clave == QLatin1String(r.codigo)) {
      // A CFDI's codes are three digits; a withholding document's, four.
      if ((clave.size() == 4) != retencion) return nullptr;
      return &r;
    }
  return nullptr;
}

bool EsRechazo(const QString& codigo, bool retencion) {
  const CodigoCancelacion* r = BuscaCodigoCancelacion(codigo, retencion);
  if (!r) return false;
  static const char* const kTomadas[] = {"201", "202", "1201", "1202"};
  for (const char* t : kTomadas)
    if (qstrcmp(r->codigo, t) == 0) return false;
  return true;
}

QString AvisoCancelacion(const QString& codigo, bool retencion) {
  const CodigoCancelacion* r = BuscaCodigoCancelacion(codigo, retencion);
  if (!r) return {};
  if (r->aviso) return QString::fromUtf8(r->aviso);
  QString t = QString::fromUtf8(r->significado);
  if (r->indicacion) t += QStringLiteral(". ") + QString::fromUtf8(r->indicacion) + QLatin1Char('.');
  return t;
}

QString CodigoYAviso(const QString& codigo, bool retencion) {
  const QString aviso = AvisoCancelacion(codigo, retencion);
  return aviso.isEmpty() ? QString() : QStringLiteral("Código %1: %2").arg(codigo, aviso);
}

}  // namespace ContratoSat
