// Data fixes of the series (document kind, branch, certificate number) and of
// the branches' tax regimes.
#include <QMap>

#include "platform/sesion/Sesion.h"
#include "schema/ConsultasEsquema.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosArranque.h"

namespace {

// Branch series columns and the document kind of a series found there, in the
// order in which they are compared.
const std::pair<const char*, const char*> kTiposPorColumna[] = {
    {"SERIEFACTURA", "Facturas"}, {"SERIENOTACREDITO", "NotasCred"}, {"SERIENOTACARGO", "NotasCargo"},
    {"SERIENOTADESCUENTO", "NotasDesc"}, {"SERIEPAGO", "Pagos"}, {"SERIETRASLADO", "Traslados"},
    {"SERIERET", "Retenciones"},
};

}  // namespace

bool CompletaTipoDocumentoClafiel(Sesion& sesion) {
  PasoEsquema paso(sesion);
  paso.Intenta([&] {
    Conexion& con = paso.Con();
    QStringList series;
    Registros r = con.Consulta(ConsultasEsquema::kSeriesClafiel);
    while (r.Siguiente())
      if (r.Texto("TIPO_DOCUMENTO").isEmpty()) {
        const QString serie = r.Texto("serie").trimmed();
        if (!series.contains(serie)) series << serie;
      }
    if (series.isEmpty()) return;
    // Kind and branch of each series: the first matching column of a branch; of
    // several branches, the last one read.
    QMap<QString, std::pair<QString, QString>> hallados;
    Registros s = con.Consulta(ConsultasEsquema::kSeriesSucursales);
    while (s.Siguiente())
      for (const QString& serie : series)
        for (const auto& [columna, tipo] : kTiposPorColumna)
          if (s.Texto(columna) == serie) {
            hallados[serie] = {QString::fromUtf8(tipo), s.Texto("SUCURSAL")};
            break;
          }
    for (auto it = hallados.cbegin(); it != hallados.cend(); ++it)
      con.Ejecuta(ConsultasEsquema::kFijaTipoSerie, {it.value().first, it.value().second, it.key()});
  });
  return paso.Termina();
}

bool CompletaCertificadoClafiel(Sesion& sesion) {
  PasoEsquema paso(sesion);
  paso.Intenta([&] {
    Conexion& con = paso.Con();
    if (!con.Columna("CLAFIEL", "CERTIFICADO").existe) return;
    // The number that the series hold (the first non-empty one in series order),
    // else that of the newest active approval. An empty number is never written.
    QString candidato = con.Escalar(ConsultasEsquema::kCertificadoClafiel).toString().trimmed();
    if (candidato.isEmpty() && con.ExisteTabla("APROBACION"))
      candidato = con.Escalar(ConsultasEsquema::kCertificadoAprobacion).toString().trimmed();
    if (!candidato.isEmpty()) con.Ejecuta(ConsultasEsquema::kFijaCertificado, {candidato, candidato});
  });
  return paso.Termina();
}

bool NormalizaRegimenSucursales(Sesion& sesion) {
  PasoEsquema paso(sesion);
  paso.Intenta([&] {
    Conexion& con = paso.Con();
    std::vector<std::pair<QString, QString>> sucursales;
    Registros r = con.Consulta(ConsultasEsquema::kRegimenesSucursales);
    while (r.Siguiente()) sucursales.push_back({r.Texto("SUCURSAL"), r.Texto("REGIMEN")});
    const QString busca = ConsultasEsquema::kClaveRegimen.arg(con.Pliega("DESCRIPCION"), con.Pliega("?"));
    for (const auto& [sucursal, regimen] : sucursales) {
      // A branch without a regime, or whose regime is not in the catalog, keeps it.
      if (regimen.trimmed().isEmpty()) continue;
      const QString clave = con.Escalar(busca, {regimen, regimen, regimen}).toString();
      if (!clave.isEmpty() && clave != regimen) con.Ejecuta(ConsultasEsquema::kFijaRegimen, {clave, sucursal});
    }
  });
  return paso.Termina();
}
