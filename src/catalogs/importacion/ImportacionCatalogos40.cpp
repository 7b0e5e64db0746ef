#include "catalogs/importacion/ImportacionCatalogos40.h"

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
  ImportaConLista(s_, Catalogos(), [this, &ruta](const QString& nombre) { return ImportaCatalogo(ruta, nombre); }, ruta,
                  catalogo, todos, avance);
}

void ImportacionCatalogos40::ImportaConLista(Sesion& sesion, const QStringList& lista,
                                             const std::function<bool(const QString&)>& importa, const QString& ruta,
                                             const QString& catalogo, bool todos, const Avance& avance) {
  Mensajes& m = *sesion.mensajes;
  const QString titulo = QStringLiteral("Importación de Datos");
  if (ruta.isEmpty()) {
    m.Muestra(QStringLiteral("Se debe especificar el nombre del Archivo."), titulo, Icono::Informacion);
    return;
  }
  if (todos) {
    QStringList importados, erroneos;
    for (int i = 0; i < lista.size(); ++i) {
      const QString& nombre = lista[i];
      if (avance) avance(i + 1, nombre);
      (importa(nombre) ? importados : erroneos) << nombre;
    }
    m.Muestra(Resumen(importados, erroneos), QStringLiteral("TRAMELOX"), Icono::Informacion);
    return;
  }
  if (catalogo.isEmpty()) {
    m.Muestra(QStringLiteral("Se debe especificar el Catálogo a importar."), titulo, Icono::Informacion);
    return;
  }
  m.Muestra(importa(catalogo) ? QStringLiteral("Catálogo Importado Exitosamente.")
                              : QStringLiteral("No se pudo realizar la importación del Catálogo."),
            QStringLiteral("TRAMELOX"), Icono::Informacion);
}
