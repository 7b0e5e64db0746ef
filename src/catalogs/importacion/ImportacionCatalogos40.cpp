#include "catalogs/importacion/ImportacionCatalogos40.h"

#include <QFileInfo>

#include "catalogs/importacion/CatalogosSat.h"
#include "catalogs/importacion/ImportadorCatalogos.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

const QStringList& ImportacionCatalogos40::Catalogos() {
  static const QStringList lista{
      "Aduana", "ClavePedimento", "ClaveProdServ", "ClaveUnidad", "CodigoPostal", "Colonia", "EntidadesFederativas",
      "Estados", "Exportacion", "FormaPago", "FraccionArancelaria", "INCOTERM", "Impuesto", "Localidad", "Meses",
      "MetodoPago", "Moneda", "MotivoTraslado", "Municipio", "NumPedimentoAduana", "ObjetoImp", "Pais",
      "PatenteAduanal", "Periodicidad", "RegimenFiscal", "TasaOCuota", "TipoCadenaPago", "TipoDeComprobante",
      "TipoFactor", "TipoInmueble", "TipoOperacion", "TipoRelacion", "UnidadAduana", "UsoCFDI"};
  return lista;
}

bool ImportacionCatalogos40::ImportaCatalogo(const QString& ruta, const QString& catalogo) {
  if (BuscaCatalogo(FamiliaCatalogo::Cfdi, catalogo)) return imp_.ImportaHojaCatalogo33(ruta, catalogo);
  if (catalogo == QLatin1String("TipoCadenaPago")) return imp_.ImportaCatalogoTipoCadenaPago(ruta, catalogo);
  if (catalogo == QLatin1String("EntidadesFederativas") || catalogo == QLatin1String("TipoInmueble"))
    return imp_.ImportaCatalogoNotarios(ruta, catalogo);
  return imp_.ImportaHojaCatalogoCE(ruta, catalogo);
}

QString ImportacionCatalogos40::Resumen(const QStringList& importados, const QStringList& erroneos) {
  const QString ok = importados.isEmpty() ? QStringLiteral("0") : importados.join(QStringLiteral(", "));
  const QString mal = erroneos.isEmpty() ? QStringLiteral("0") : erroneos.join(QStringLiteral(", "));
  return QStringLiteral("Cátalogos importados correctamente: ") + ok + QStringLiteral(". ") + QStringLiteral("\r\n") +
         QStringLiteral("Catálogos erroneos: ") + mal + QStringLiteral(". ");
}

void ImportacionCatalogos40::Importa(const QString& ruta, const QString& catalogo, bool todos, const Avance& avance) {
  ImportaConLista(s_, imp_, Catalogos(), [this, &ruta](const QString& nombre) { return ImportaCatalogo(ruta, nombre); }, ruta,
                  catalogo, todos, avance);
}

void ResumenCorrida::Agrega(const QString& nombre, const ResultadoCatalogo& r, bool importado) {
  if (importado) {
    importados << nombre;
    if (r.vencidas > 0) vencidas << QStringLiteral("%1 %2 (%3)").arg(nombre).arg(r.vencidas).arg(r.hojas.join(", ").trimmed());
  } else if (r.estado == ResultadoCatalogo::Estado::NoEnLibro) {
    ausentes << (r.motivo.isEmpty() ? nombre : nombre + QStringLiteral(" (") + r.motivo + ")");
  } else {
    erroneos << nombre;
    motivos << nombre + QStringLiteral(": ") + r.motivo;
  }
}

QString ResumenCorrida::Detalle(const QString& libro) const {
  QStringList lineas;
  for (const QString& m : motivos) lineas << QStringLiteral("- ") + m + (m.endsWith(u'.') ? "" : ".");
  if (!ausentes.isEmpty())
    lineas << QStringLiteral("No están en el libro %1: ").arg(QFileInfo(libro).fileName()) + ausentes.join(", ") + ".";
  if (!vencidas.isEmpty())
    lineas << QStringLiteral("Renglones con vigencia terminada que no se importaron: ") + vencidas.join(", ") + ".";
  return lineas.join(QStringLiteral("\r\n"));
}

void ImportacionCatalogos40::ImportaConLista(Sesion& sesion, ImportadorCatalogos& importador, const QStringList& lista,
                                             const std::function<bool(const QString&)>& importa, const QString& ruta,
                                             const QString& catalogo, bool todos, const Avance& avance) {
  Mensajes& m = *sesion.mensajes;
  const QString titulo = QStringLiteral("Importación de Datos");
  if (ruta.isEmpty()) {
    m.Muestra(QStringLiteral("Se debe especificar el nombre del Archivo."), titulo, Icono::Informacion);
    return;
  }
  if (!todos && catalogo.isEmpty()) {
    m.Muestra(QStringLiteral("Se debe especificar el Catálogo a importar."), titulo, Icono::Informacion);
    return;
  }
  // A path that is not a workbook gets one message that names it.
  QString error;
  if (!importador.CompruebaLibro(ruta, &error)) {
    m.Muestra(error, QStringLiteral("TRAMELOX"), Icono::Exclamacion);
    return;
  }
  if (todos) {
    ResumenCorrida r;
    importador.FijaSilencio(true);
    for (int i = 0; i < lista.size(); ++i) {
      const QString& nombre = lista[i];
      if (avance) avance(i + 1, nombre);
      const bool importado = importa(nombre);
      r.Agrega(nombre, importador.Resultado(), importado);
    }
    importador.FijaSilencio(false);
    if (r.NadaDelLibro()) {
      m.Muestra(QStringLiteral("El libro %1 no tiene ninguno de los catálogos de esta lista: no se importó nada.")
                    .arg(ruta),
                QStringLiteral("TRAMELOX"), Icono::Exclamacion);
      return;
    }
    const QString detalle = r.Detalle(ruta);
    m.Muestra(Resumen(r.importados, r.erroneos) + (detalle.isEmpty() ? QString() : QStringLiteral("\r\n") + detalle),
              QStringLiteral("TRAMELOX"), Icono::Informacion);
    return;
  }
  m.Muestra(importa(catalogo) ? QStringLiteral("Catálogo Importado Exitosamente.")
                              : QStringLiteral("No se pudo realizar la importación del Catálogo."),
            QStringLiteral("TRAMELOX"), Icono::Informacion);
}
