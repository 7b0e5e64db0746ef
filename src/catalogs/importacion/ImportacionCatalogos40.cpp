#include "catalogs/importacion/ImportacionCatalogos40.h"

#include <QFileInfo>

#include "catalogs/importacion/CatalogosSat.h"
#include "catalogs/importacion/ImportadorCatalogos.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

const QStringList& ImportacionCatalogos40::Catalogos() {
  static const QStringList lista{
      "Aduana", "ClavePedimento", "ClaveProdServ", "ClaveUnidad", "CodigoPostal", "Colonia", "CveRetenc",
      "EntidadesFederativas", "Estados", "Exportacion", "FormaPago", "FraccionArancelaria", "INCOTERM", "Impuesto",
      "Localidad", "Meses", "MetodoPago", "Moneda", "MotivoTraslado", "Municipio", "NumPedimentoAduana", "ObjetoImp",
      "Pais", "PatenteAduanal", "Periodicidad", "RegimenFiscal", "TasaOCuota", "TipoCadenaPago", "TipoDeComprobante",
      "TipoFactor", "TipoInmueble", "TipoOperacion", "TipoPagoRet", "TipoRelacion", "UnidadAduana", "UsoCFDI"};
  return lista;
}

bool ImportacionCatalogos40::ImportaCatalogo(const QString& ruta, const QString& catalogo) {
  if (BuscaCatalogo(FamiliaCatalogo::Cfdi, catalogo)) return imp_.ImportaHojaCatalogo33(ruta, catalogo);
  if (catalogo == QLatin1String("TipoCadenaPago")) return imp_.ImportaCatalogoTipoCadenaPago(ruta, catalogo);
  if (BuscaCatalogo(FamiliaCatalogo::Notarios, catalogo)) return imp_.ImportaCatalogoNotarios(ruta, catalogo);
  return imp_.ImportaHojaCatalogoCE(ruta, catalogo);
}

QString LugarExpedicionFueraDeCatalogo(const QString& codigo) {
  return QStringLiteral("El Lugar de Expedición %1 no está en el catálogo de códigos postales del SAT (c_CodigoPostal) "
                        "tal como se importó. Importe el libro de catálogos de CFDI 4.0 del SAT (catCFDI, hojas "
                        "c_CodigoPostal_Parte_1 y c_CodigoPostal_Parte_2) en \"Importación Catálogos 4.0\".")
      .arg(codigo.trimmed());
}

QString ImportacionCatalogos40::Resumen(const QStringList& importados, const QStringList& erroneos) {
  const QString ok = importados.isEmpty() ? QStringLiteral("0") : importados.join(QStringLiteral(", "));
  const QString mal = erroneos.isEmpty() ? QStringLiteral("0") : erroneos.join(QStringLiteral(", "));
  return QStringLiteral("Catálogos importados correctamente: ") + ok + QStringLiteral(". ") + QStringLiteral("\r\n") +
         QStringLiteral("Catálogos erróneos: ") + mal + QStringLiteral(". ");
}

void ImportacionCatalogos40::Importa(const QString& ruta, const QString& catalogo, bool todos, const Avance& avance) {
  ImportaConLista(s_, imp_, Catalogos(), [this, &ruta](const QString& nombre) { return ImportaCatalogo(ruta, nombre); }, ruta,
                  catalogo, todos, avance, QStringLiteral("4.0"));
}

void ResumenCorrida::Agrega(const QString& nombre, const ResultadoCatalogo& r, bool importado, bool conRenglones) {
  using E = ResultadoCatalogo::Estado;
  if (importado) {
    importados << nombre;
    // The rows its validity had ended go with the catalog's own count: a catalog
    // imported is not listed again as if it had not been.
    if (conRenglones)
      renglones << QStringLiteral("%1 %2 (%3)").arg(nombre).arg(r.filas).arg(r.hojas.join(", ").trimmed()) +
                       (r.vencidas > 0 ? QStringLiteral(" y %1 con vigencia terminada, que no se importaron").arg(r.vencidas)
                                       : QString());
    if (!r.edicion.legible && !r.edicion.plantilla) ilegibles << QStringLiteral("%1 (%2)").arg(nombre, r.hojas.join(", ").trimmed());
  } else if (r.estado == E::Ajena) {
    ajenas << QStringLiteral("%1 (%2)").arg(nombre, r.hojas.join(", ").trimmed());
  } else if (r.estado == E::Conservada && r.porClaves) {
    // Kept, by the user's answer, for the keys an equal edition lacked.
    motivos << nombre + QStringLiteral(": ") + r.motivo;
  } else if (r.estado == E::Conservada) {
    // Both editions are dated, or the stored one would not have been kept.
    const QString formato = QStringLiteral("dd/MM/yyyy");
    conservadas << QStringLiteral("%1 (guardado del %2, libro del %3)")
                       .arg(nombre, r.guardada.fecha.toString(formato), r.edicion.fecha.toString(formato));
    nombresConservados << nombre;
  } else if (r.estado == E::NoEnLibro) {
    if (!publicados || publicados->contains(nombre))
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
  if (!ajenas.isEmpty())
    lineas << QStringLiteral("Hojas de otros catálogos que este libro (%1) no reemplaza, que se dejaron como estaban: ")
                  .arg(clase) +
                  ajenas.join(", ") + ".";
  if (!conservadas.isEmpty())
    lineas << QStringLiteral("Se conservaron por ser más nueva la edición guardada: ") + conservadas.join(", ") + ".";
  if (!ilegibles.isEmpty())
    lineas << QStringLiteral("No se pudo leer la edición (renglones de versión) de: ") + ilegibles.join(", ") +
                  QStringLiteral("; se importaron según la vigencia de sus renglones.");
  return lineas.join(QStringLiteral("\r\n"));
}

void ImportacionCatalogos40::ImportaConLista(Sesion& sesion, ImportadorCatalogos& importador, const QStringList& lista,
                                             const std::function<bool(const QString&)>& importa, const QString& ruta,
                                             const QString& catalogo, bool todos, const Avance& avance,
                                             const QString& version) {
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
  // A workbook of the other CFDI version is refused whole, before any table is touched.
  if (!importador.AdmiteLibro(version, &error)) {
    m.Muestra(error, QStringLiteral("TRAMELOX"), Icono::Exclamacion);
    return;
  }
  if (todos) {
    ResumenCorrida r;
    const DefClaseLibro& clase = DefinicionClase(importador.Clase());
    r.clase = clase.nombre;
    r.publicados = clase.publicados;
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
    QString detalle = r.Detalle(ruta);
    // The rows each catalog took, with the sheets they came from.
    if (!r.renglones.isEmpty())
      detalle += (detalle.isEmpty() ? QString() : QStringLiteral("\r\n")) + QStringLiteral("Renglones importados: ") +
                 r.renglones.join(QStringLiteral("; ")) + u'.';
    m.Muestra(Resumen(r.importados, r.erroneos) + (detalle.isEmpty() ? QString() : QStringLiteral("\r\n") + detalle),
              QStringLiteral("TRAMELOX"), Icono::Informacion);
    // The catalogs kept by the edition rule may still take the workbook's sheets
    // (a stored edition dated wrongly would otherwise keep them for good).
    if (r.nombresConservados.isEmpty() ||
        !m.Pregunta(QStringLiteral("¿Desea reemplazar con las hojas del libro %1 los catálogos que se conservaron: %2?")
                        .arg(QFileInfo(ruta).fileName(), r.conservadas.join(", ")),
                    QStringLiteral("TRAMELOX"), Icono::Pregunta))
      return;
    ResumenCorrida reemplazo;
    reemplazo.clase = r.clase;
    reemplazo.publicados = r.publicados;
    importador.FijaSilencio(true);
    importador.FijaReemplazaGuardadas(true);
    for (const QString& nombre : r.nombresConservados) {
      const bool importado = importa(nombre);
      reemplazo.Agrega(nombre, importador.Resultado(), importado);
    }
    importador.FijaReemplazaGuardadas(false);
    importador.FijaSilencio(false);
    const QString detalleReemplazo = reemplazo.Detalle(ruta);
    m.Muestra(Resumen(reemplazo.importados, reemplazo.erroneos) +
                  (detalleReemplazo.isEmpty() ? QString() : QStringLiteral("\r\n") + detalleReemplazo),
              QStringLiteral("TRAMELOX"), Icono::Informacion);
    return;
  }
  const bool importado = importa(catalogo);
  // A catalog the importer already said why it left alone gets no second box.
  if (!importado && importador.Resultado().avisado) return;
  m.Muestra(importado ? QStringLiteral("Catálogo Importado Exitosamente.")
                      : QStringLiteral("No se pudo realizar la importación del Catálogo."),
            QStringLiteral("TRAMELOX"), Icono::Informacion);
}
