#include "pac/RelacionadosReceptor.h"

#include "platform/xml/DocumentoXml.h"

std::vector<AlmacenCancelacion::Relacionado> RelacionadosDeRespuesta(const DocumentoXml& d, const QString& prefijo,
                                                                     const QString& entrada) {
  std::vector<AlmacenCancelacion::Relacionado> filas;
  const std::pair<const char*, const char*> listas[] = {{"UuidsRelacionadosHijos", "HIJO"},
                                                        {"UuidsRelacionadosPadres", "PADRE"}};
  for (const auto& [lista, tipo] : listas)
    for (const NodoXml& bloque : d.ElementosPorNombre(prefijo + QString::fromLatin1(lista)))
      for (const NodoXml& e : d.SeleccionaNodos(prefijo + entrada, bloque))
        filas.push_back({d.TextoDe(prefijo + QStringLiteral("Uuid"), e).value_or(QString()),
                         d.TextoDe(prefijo + QStringLiteral("RfcEmisor"), e).value_or(QString()),
                         QString::fromLatin1(tipo)});
  return filas;
}

QString AvisoRelacionados(const QString& codigo, const QString& uuid) {
  if (codigo == QLatin1String("2001"))
    return QStringLiteral("No existen documentos relacionados al Folio Fiscal '") + uuid + QLatin1Char('\'');
  if (codigo == QLatin1String("2002"))
    return QStringLiteral("El Folio Fiscal '") + uuid + QStringLiteral("' no pertenece al receptor");
  if (codigo == QLatin1String("1101")) return QStringLiteral("No existen peticiones para el RFC receptor");
  return {};
}
