/*
 * Turns the LIVERPOOL addenda rows stored with a document into its detallista complement. The rows
 * are joined into one text, which goes into the XML unchanged; the parsed copy serves to check it
 * and to gather the values for the original string. The document and its complement node are
 * changed at the very end, so an error return leaves both as they were.
 */
#include "cfdi/Detallista.h"

#include "platform/db/Conexion.h"
#include "platform/xml/DocumentoXml.h"

namespace {

const EspacioCfdi kEspacioDetallista{QStringLiteral("detallista"), QStringLiteral("http://www.sat.gob.mx/detallista"),
                                     QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/detallista/detallista.xsd")};

const QString kLineasDetallista = QStringLiteral(
    "SELECT VALORCAMPO FROM ADDENDA WHERE SERIE = ? AND FOLIO = ? AND NOMBREADDENDA = 'LIVERPOOL' ORDER BY PARTIDA");

QString Local(const NodoXml& n) { return n.Nombre().section(u':', -1); }

// The children of `n` (any depth of the path) with these local names, in
// document order: the node sets of the detallista transform's paths.
QList<NodoXml> Ruta(const NodoXml& n, const QStringList& pasos) {
  // Starts from the node itself; each step replaces the set with the matching children of its
  // nodes, so a step without matches gives an empty result.
  QList<NodoXml> actuales{n};
  for (const QString& paso : pasos) {
    QList<NodoXml> siguientes;
    for (const NodoXml& a : actuales)
      for (const NodoXml& h : a.Hijos())
        if (Local(h) == paso) siguientes << h;
    actuales = siguientes;
  }
  return actuales;
}

}  // namespace

QString AgregaDetallista(Conexion& con, DocumentoCfdi& d, NodoCfdi& complemento) {
  QStringList lineas;
  Registros r = con.Consulta(kLineasDetallista, {d.serie, d.folio});
  while (r.Siguiente()) lineas << r.Texto("VALORCAMPO");
  if (lineas.isEmpty()) return {};
  const QString texto = lineas.join(u'\n');
  DocumentoXml x;
  // The wrapper gives the lines a root element and declares the prefix, which they may use without
  // declaring it themselves.
  if (!x.Carga(QStringLiteral("<detallistas xmlns:detallista=\"%1\">").arg(kEspacioDetallista.uri) + texto +
               QStringLiteral("</detallistas>")))
    return QStringLiteral("Las líneas de la addenda LIVERPOOL (detallista) no son XML válido: %1")
        .arg(x.RazonError().trimmed());
  const QList<NodoXml> elementos = Ruta(x.Raiz(), {QStringLiteral("detallista")});
  // The second test counts the root's children of any name, so one detallista beside another
  // element is refused too.
  if (elementos.size() != 1 || x.Raiz().Hijos().size() != 1)
    return QStringLiteral("Las líneas de la addenda LIVERPOOL deben formar un solo elemento detallista:detallista");
  const NodoXml det = elementos.first();
  QStringList valores;
  auto requerido = [&](const QStringList& pasos) {
    const auto nodos = Ruta(det, pasos);
    valores << (nodos.isEmpty() ? QString() : nodos.first().Texto());
  };
  auto todos = [&](const QStringList& pasos) {
    for (const NodoXml& n : Ruta(det, pasos)) valores << n.Texto();
  };
  // The order of these calls is the order of the values in the original string.
  valores << det.Atributo(QStringLiteral("documentStructureVersion"));
  todos({QStringLiteral("orderIdentification"), QStringLiteral("referenceIdentification")});
  const auto fecha = Ruta(det, {QStringLiteral("orderIdentification"), QStringLiteral("ReferenceDate")});
  if (!fecha.isEmpty()) valores << fecha.first().Texto();
  requerido({QStringLiteral("buyer"), QStringLiteral("gln")});
  requerido({QStringLiteral("seller"), QStringLiteral("gln")});
  requerido({QStringLiteral("seller"), QStringLiteral("alternatePartyIdentification")});
  requerido({QStringLiteral("totalAmount"), QStringLiteral("Amount")});
  todos({QStringLiteral("TotalAllowanceCharge"), QStringLiteral("specialServicesType")});
  todos({QStringLiteral("TotalAllowanceCharge"), QStringLiteral("Amount")});
  NodoCfdi nodo = NodoCfdi::Literal(texto);
  nodo.valoresCadena = valores;
  complemento.hijos.push_back(std::move(nodo));
  d.espacios.push_back(kEspacioDetallista);
  return {};
}
