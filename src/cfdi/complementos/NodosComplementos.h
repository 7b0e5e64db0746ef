#pragma once
#include <QString>
#include <QVariantList>
#include <optional>

#include "cfdi/NodoCfdi.h"

class Conexion;
struct DocumentoCfdi;

// The small complements (local taxes, INE, IEDU, partial construction services,
// used vehicle, notaries). Each reads its rows once into its node, whose
// attributes stand in the order of the complement's SAT transform: the XML is the
// node and the piece of the original string is the node's values, so both carry
// the same values. Texts are trimmed with their blank runs collapsed; an empty
// optional value is left out. A required value that is missing, or a catalog
// description without a key, is an error naming it: nothing is invented.
namespace complementos_cfdi {

// The rows a complement is read from: a saved document's final rows, or the
// scratch rows of one capture (the login and the capture's key).
struct Seleccion {
  bool temporal = false;
  QString serie;
  int folio = 0;
  QString quien;
  int clave = 0;

  static Seleccion Documento(const QString& serie, int folio) { return {false, serie, folio, {}, 0}; }
  static Seleccion Captura(const QString& quien, int clave) { return {true, {}, 0, quien, clave}; }
  QString Tabla(const char* final) const;
  QString Condicion() const;
  QVariantList Parametros() const;
};

// Each gives nothing when the selection holds no row (and *error empty), the node
// when it can be built whole, and nothing with *error set otherwise.
std::optional<NodoCfdi> NodoImpuestosLocales(Conexion& con, const Seleccion& s, QString* error);
std::optional<NodoCfdi> NodoIne(Conexion& con, const Seleccion& s, QString* error);
std::optional<NodoCfdi> NodoIedu(Conexion& con, const Seleccion& s, QString* error);
std::optional<NodoCfdi> NodoConstruccion(Conexion& con, const Seleccion& s, QString* error);
std::optional<NodoCfdi> NodoVehiculoUsado(Conexion& con, const Seleccion& s, QString* error);
std::optional<NodoCfdi> NodoNotarios(Conexion& con, const Seleccion& s, QString* error);

// The complements of a saved CFDI 4.0 document of that kind (TipoComplemento):
// local taxes and notaries whenever the document has their rows, the others for
// their kind (IEDU in every concept, the rest in cfdi:Complemento). Declares their
// namespaces. The reason when one cannot be built whole.
QString AgregaComplementos(Conexion& con, DocumentoCfdi& d, const QString& tipoComplemento, NodoCfdi& comprobante,
                           NodoCfdi& complemento);

// Those of them whose element is the same in CFDI 3.3 and 4.0 documents, in the
// same order: IEDU, notaries, construction services and used vehicle (local taxes
// and INE are written by each version's own rules).
QString AgregaComplementosComunes(Conexion& con, DocumentoCfdi& d, const QString& tipoComplemento,
                                  NodoCfdi& comprobante, NodoCfdi& complemento);

// The reason why the complement rows of a capture, for a document of that kind,
// cannot be sealed; empty when they can. `claveINE` and `claveNotarios` are the
// capture's own folios of those complements, `clave` the capture key.
QString RevisaCaptura(Conexion& con, const QString& tipoComplemento, const QString& quien, int clave, int claveINE,
                      int claveNotarios);

}  // namespace complementos_cfdi
