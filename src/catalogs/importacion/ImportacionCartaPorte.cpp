#include "catalogs/importacion/ImportacionCartaPorte.h"

#include <QFileInfo>

#include "catalogs/importacion/CatalogosSat.h"
#include "catalogs/importacion/ImportacionCatalogos40.h"
#include "catalogs/importacion/ImportadorCatalogos.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

const QStringList& ImportacionCartaPorte::Catalogos() {
  static const QStringList lista{
      "CveTransporte", "TipoEstacion", "Estaciones", "ClaveUnidadPeso", "ClaveProdServCP", "MaterialPeligroso",
      "TipoEmbalaje", "TipoPermiso", "ConfigAutotransporte", "SubTipoRem", "ConfigMaritima", "ClaveTipoCarga",
      "ContenedorMaritimo", "NumAutorizacionNaviero", "CodigoTransporteAereo", "ClaveProdSTCC", "TipoDeServicio",
      "DerechosDePaso", "TipoCarro", "Contenedor", "ParteTransporte", "FiguraTransporte", "TipoDeTrafico",
      "Colonia_1", "Colonia_2", "Colonia_3", "Localidad", "Municipio", "RegimenAduanero", "DocumentoAduanero",
      "SectorCOFEPRIS", "FormaFarmaceutica", "CondicionesEspeciales", "TipoMateria", "RegistroISTMO"};
  return lista;
}

ImportacionCartaPorte::Resultado ImportacionCartaPorte::ImportaCatalogo(const QString& ruta, const QString& catalogo) {
  const DefCatalogo* def = BuscaCatalogo(FamiliaCatalogo::CartaPorte, catalogo);
  const bool grupo = def && def->hojas.size() > 1;
  if (grupo && grupos_.contains(def->tabla)) return grupos_.value(def->tabla);
  Resultado r;
  r.proveedor = imp_.AbreLibroCP(ruta);
  if (r.proveedor) r.importado = imp_.CargaHojaCatalogoCP(catalogo, &r.motivo);
  r.resultado = imp_.Resultado();
  if (grupo) grupos_.insert(def->tabla, r);
  return r;
}

QString ImportacionCartaPorte::Resumen(const QStringList& importados, const QStringList& errores) {
  // Names apart by a blank, so that a long list wraps in the message box.
  QString r;
  if (!importados.isEmpty())
    r = QStringLiteral("Catálogos importados correctamente:\r\n") + importados.join(QStringLiteral(", "));
  if (!errores.isEmpty()) {
    if (!r.isEmpty()) r += QStringLiteral("\r\n");
    r += QStringLiteral("Catálogos con error: \r\n") + errores.join(QStringLiteral("\r\n"));
  }
  return r;
}

void ImportacionCartaPorte::Importa(const QString& ruta, const QString& catalogo, bool todos, const Avance& avance) {
  Mensajes& m = *s_.mensajes;
  const QFileInfo f(ruta);
  if (!f.exists() || f.isDir()) {
    m.Muestra(QStringLiteral("El archivo ") + ruta + QStringLiteral(" no existe."), QStringLiteral("TRAMELOX"),
              Icono::Exclamacion);
    return;
  }
  // A file that is not a workbook gets one message that names it.
  QString error;
  if (!imp_.CompruebaLibro(ruta, &error)) {
    m.Muestra(error, QStringLiteral("TRAMELOX"), Icono::Exclamacion);
    return;
  }
  grupos_.clear();
  if (todos) {
    QStringList errores;
    ResumenCorrida corrida;
    imp_.FijaSilencio(true);
    for (int i = 0; i < Catalogos().size(); ++i) {
      const QString& nombre = Catalogos()[i];
      if (avance) avance(i + 1, nombre);
      const DefCatalogo* def = BuscaCatalogo(FamiliaCatalogo::CartaPorte, nombre);
      const bool yaContado = def && def->hojas.size() > 1 && grupos_.contains(def->tabla);
      const Resultado r = ImportaCatalogo(ruta, nombre);
      if (r.importado || r.resultado.estado == ResultadoCatalogo::Estado::NoEnLibro ||
          r.resultado.estado == ResultadoCatalogo::Estado::Conservada)
        corrida.Agrega(nombre, r.resultado, r.importado, !yaContado);
      else if (!r.proveedor) errores << QStringLiteral(" ") + nombre + QStringLiteral(": Catálogo no válido o con estructura incorrecta.");
      else errores << QStringLiteral(" ") + nombre + QStringLiteral(": ") + r.motivo + QStringLiteral(".");
    }
    imp_.FijaSilencio(false);
    if (corrida.importados.isEmpty() && errores.isEmpty()) {
      m.Muestra(QStringLiteral("El libro %1 no tiene ninguno de los catálogos de Carta Porte: no se importó nada.").arg(ruta),
                QStringLiteral("TRAMELOX"), Icono::Exclamacion);
      return;
    }
    QString texto = Resumen(corrida.importados, errores);
    const QString detalle = corrida.Detalle(ruta);
    if (!detalle.isEmpty()) texto += QStringLiteral("\r\n") + detalle;
    // The rows each catalog took, with the sheets they came from, as the other catalog forms say.
    if (!corrida.renglones.isEmpty())
      texto += QStringLiteral("\r\nRenglones importados: ") + corrida.renglones.join(QStringLiteral("; ")) + u'.';
    m.Muestra(texto, QStringLiteral("TRAMELOX"), Icono::Informacion);
    return;
  }
  const Resultado r = ImportaCatalogo(ruta, catalogo);
  if (!r.proveedor)
    m.Muestra(QStringLiteral("No se pudo importar Catálogo ") + catalogo +
                  QStringLiteral(": No es un catálogo válido o no cuenta con la estructura correcta"),
              QStringLiteral("TRAMELOX"), Icono::Ninguno);
  else if (!r.importado && r.resultado.avisado)
    return;  // the importer said why
  else if (r.importado)
    m.Muestra(QStringLiteral("Catálogo ") + catalogo + QStringLiteral(" importado correctamente."), QStringLiteral("TRAMELOX"),
              Icono::Informacion);
  else
    m.Muestra(QStringLiteral("No se pudo importar Catálogo ") + catalogo + QStringLiteral(": ") + r.motivo,
              QStringLiteral("TRAMELOX"), Icono::Ninguno);
}
