#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "cfdi/NodoCfdi.h"
#include "platform/numeros/Decimal.h"

struct Sesion;
class Conexion;

// One saved CFDI 4.0 document (invoice, note, transfer or payment receipt) read
// once from its rows into the tree that both its original string and its XML
// come from.
struct DocumentoCfdi {
  QString serie;           // as the series is stored
  int folio = 0;
  bool esPago = false;     // payment receipt (series kind "Pagos")
  QString tablaEncabezado;
  QString complemento;     // the document's TipoComplemento
  QString noCertificado;   // the series' certificate number, as stored
  // The series' key and certificate files and the stored form of the key's
  // password (CLAFIEL ARCHIVO, ARCHIVOCER and CLAVE) as read with the document,
  // so that sealing it needs no read of its own.
  QString archivoLlave, archivoCertificado, claveLlave;
  NodoCfdi comprobante;
  std::vector<EspacioCfdi> espacios;  // namespaces the root declares
};

// Places where the complements of other areas add their nodes. Each adds
// children to the node it is given (a concept, or the document's
// cfdi:Complemento) and may add the namespace it needs to the document, or
// declare it on its own element (xmlns and xsi attributes are XML only). The
// original string takes the attributes of every node in the order they are
// added, so a complement adds them in the order of its SAT transform.
struct ComplementosCfdi {
  std::function<void(Conexion&, const DocumentoCfdi&, int control, NodoCfdi& concepto)> concepto;
  std::function<void(Conexion&, DocumentoCfdi&, NodoCfdi& complemento)> documento;
};

// A concept's discount as a CFDI 4.0 writes it, from its line's values as the
// line columns keep them (six decimals): with the decimals its Importe is
// written with, the currency's when the amount is its product rounded to the
// currency (CFDI40168). The header's Descuento is the sum of these (CFDI40111).
// `decimalesMoneda` -1: a currency the catalog lacks.
Decimal DescuentoConcepto(const Decimal& cantidad, const Decimal& precio, const Decimal& importe,
                          const Decimal& descuento, int decimalesMoneda);

// Whether a CFDI in the currency keyed `claveMoneda` carries a TipoCambio: not
// in pesos (MXN) nor in no currency (XXX).
bool LlevaTipoCambio(const QString& claveMoneda);

// Whether a receiver is the general public of a global invoice, as the 4.0
// writer takes it: RFC XAXX010101000 and the name "PUBLICO EN GENERAL".
bool ReceptorGlobal(const QString& rfc, const QString& nombre);

// Whether a document's receiver carries ResidenciaFiscal, as the writers decide:
// only on a foreign-trade document that is no global invoice (`exterior`, each
// writer's test of its complement kind), with both the residence and the tax
// registration, or on a 4.0 document (`cfdi40`) a foreign receiver
// (XEXX010101000) with its residence alone.
bool LlevaResidenciaFiscal(bool exterior, bool cfdi40, const QString& rfc, const QString& residencia, const QString& registro);

// A concept's Importe as a CFDI 4.0 writes it: with six decimals when it is its
// product (Cantidad x ValorUnitario) rounded to six, else with the currency's.
QString ImporteEscrito(const Decimal& producto, const Decimal& importe, int decimalesMoneda);

// The remedy of a key that a kind of document always carries (`documento`: "un
// recibo de pago", "una factura global") and the stored catalog lacks: the key
// is the SAT's, so only the catalog imported again mends it.
QString RemedioClaveFija(const QString& documento, const QString& catalogo);

// Header and detail tables of a series kind ("Facturas" -> FACTURAS, DETFAC ...);
// false for a kind that names none.
bool TablasDocumento(const QString& tipoDocumento, QString* encabezado, QString* detalle);

// While one lives on a thread, the document (serie, folio) of its session is
// read from its rows once: the original string, the XML and the stamped file of
// one issue take the values of that one load. A scope opened inside another
// for the same document shares the outer one's load.
class CargaUnicaDocumento {
public:
  CargaUnicaDocumento(Sesion& sesion, const QString& serie, int folio);
  ~CargaUnicaDocumento();
  CargaUnicaDocumento(const CargaUnicaDocumento&) = delete;
  CargaUnicaDocumento& operator=(const CargaUnicaDocumento&) = delete;

  const Sesion* sesion;
  QString serie;
  int folio;
  const ComplementosCfdi* complementos = nullptr;
  std::optional<DocumentoCfdi> documento;
  // The outermost enclosing scope of the same document, which keeps the load.
  CargaUnicaDocumento* raiz;
  // The next read is the scope's last: it takes the kept load itself, not a copy.
  void CedeALaSiguienteLectura() { raiz->cede = true; }
  bool cede = false;
  // The XML file's bytes as the SAT schemas accepted them inside the save's
  // transaction (RevisaEsquemasAntesDeConfirmar), with the seal they carry and
  // the files they go to: the writer after the commit writes these bytes
  // without building or checking them again, while that seal is the stored one.
  struct ArchivoRevisado {
    QByteArray bytes;
    QString sello, temporal, final;
    bool pago = false;
  };
  std::optional<ArchivoRevisado> revisado;
  // The sealed file's document as its writer built it (its seal and certificate
  // in place, checked against the stored original string whose SHA-256 is
  // `huellaCadena`), kept for the stamped file of the same scope: its writer
  // takes it instead of building it again while the stored seal, string and
  // certificate are still these.
  struct ArbolSellado {
    DocumentoCfdi documento;
    QString sello;
    QByteArray huellaCadena;
    QString noCertificado, certificado;
    const ComplementosCfdi* complementos = nullptr;
    bool pago = false;
  };
  std::optional<ArbolSellado> sellado;

private:
  CargaUnicaDocumento* anterior_;
};

// The scope of this thread that keeps the loads of (serie, folio) of `sesion`
// (the outermost one), or nullptr.
CargaUnicaDocumento* CargaUnicaDe(const Sesion& sesion, const QString& serie, int folio);

// Reads the document (serie, folio). Returns nothing, with *error empty, when the
// series has no CLAFIEL row or a kind without tables (the callers then stop
// silently); with *error set when the document cannot be built whole (a line whose
// keys are missing from the SAT catalogs). Database errors throw ErrorBD.
std::optional<DocumentoCfdi> CargaDocumentoCfdi(Sesion& sesion, const QString& serie, int folio,
                                                QString* error,
                                                const ComplementosCfdi* complementos = nullptr);

// The document of a stamped CFDI as the writer of its day built it, where today's
// checks of a new document refuse its rows: a Mexican colonia of the foreign-trade
// element that its postal code lacks is left out, as that writer left it out; its
// keys are written as stored, whether or not today's catalogs still list them.
// Never kept by a CargaUnicaDocumento. The caller checks it against the stored
// original string.
std::optional<DocumentoCfdi> CargaDocumentoCfdiComoSellado(Sesion& sesion, const QString& serie, int folio,
                                                           QString* error,
                                                           const ComplementosCfdi* complementos = nullptr);

// The document as CargaDocumentoCfdi reads it, for a reader that does not change
// it: the load a CargaUnicaDocumento keeps (made there first when missing), or
// else one made into *propio; nullptr, with *error as CargaDocumentoCfdi leaves
// it, when there is none.
const DocumentoCfdi* LeeDocumentoCfdi(Sesion& sesion, const QString& serie, int folio, QString* error,
                                      std::optional<DocumentoCfdi>* propio,
                                      const ComplementosCfdi* complementos = nullptr);
