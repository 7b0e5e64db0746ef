#include "pac/RespuestaPac.h"

#include "platform/xml/DocumentoXml.h"

namespace RespuestaPac {

namespace {

QString Local(const NodoXml& n) { return n.Nombre().section(u':', -1); }

NodoXml Hijo(const NodoXml& padre, const char* nombre) {
  if (!padre) return {};
  for (const NodoXml& h : padre.Hijos())
    if (Local(h) == QLatin1String(nombre)) return h;
  return {};
}

QString TextoDe(const NodoXml& n) { return n ? n.Texto().trimmed() : QString(); }

// How much of an unexpected answer the user is shown.
constexpr qsizetype kMuestraMaxima = 300;

}  // namespace

std::optional<FallaSoap> LeeFallaSoap(const DocumentoXml& d) {
  const NodoXml raiz = d.Raiz();
  if (!raiz || Local(raiz) != QLatin1String("Envelope")) return std::nullopt;
  const NodoXml falla = Hijo(Hijo(raiz, "Body"), "Fault");
  if (!falla) return std::nullopt;
  FallaSoap f;
  f.codigo = TextoDe(Hijo(falla, "faultcode"));
  if (f.codigo.isEmpty()) f.codigo = TextoDe(Hijo(Hijo(falla, "Code"), "Value"));
  f.texto = TextoDe(Hijo(falla, "faultstring"));
  if (f.texto.isEmpty()) f.texto = TextoDe(Hijo(Hijo(falla, "Reason"), "Text"));
  return f;
}

std::optional<FallaSoap> LeeFallaSoap(const QByteArray& cuerpo) {
  DocumentoXml d;
  if (!d.CargaBytes(cuerpo)) return std::nullopt;
  return LeeFallaSoap(d);
}

QString TextoFallaSoap(const QString& pac, const FallaSoap& falla) {
  QString t = QStringLiteral("El PAC %1 respondió con una falla SOAP: %2")
                  .arg(pac, falla.texto.isEmpty() ? QStringLiteral("(sin texto)") : falla.texto);
  if (!falla.codigo.isEmpty()) t += QStringLiteral(" (código %1)").arg(falla.codigo);
  return t + u'.';
}

QString TextoRespuestaInesperada(const QString& pac, int status, const QByteArray& cuerpo) {
  if (const auto falla = LeeFallaSoap(cuerpo)) return TextoFallaSoap(pac, *falla);
  QString muestra = QString::fromUtf8(cuerpo).simplified();
  if (muestra.size() > kMuestraMaxima) muestra = muestra.left(kMuestraMaxima) + QStringLiteral("…");
  return QStringLiteral("El PAC %1 respondió algo inesperado%2, que no es la respuesta de su servicio: %3")
      .arg(pac, status > 0 ? QStringLiteral(" (HTTP %1)").arg(status) : QString(),
           muestra.isEmpty() ? QStringLiteral("una respuesta vacía") : u'"' + muestra + u'"');
}

}  // namespace RespuestaPac
