#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include <libxml/xmlschemas.h>

#include "common/Pruebas.h"
#include "platform/numeros/Decimal.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"

// A test database with the document tables, a session on it, the SAT test
// certificate EKU9003173C9 in the session's data folder and the catalog rows the
// fixtures use.
class EntornoCfdi {
public:
  EntornoCfdi();
  // Leaves the stamped XML files the program wrote in the session's data folder
  // as artifacts of the test (GuardaTimbradosDe).
  ~EntornoCfdi();
  Sesion sesion;
  MensajesGrabados mensajes;
  Conexion& con() { return *con_; }
  // Leaves a copy of the database in the test's artefact folder (SQLite only).
  void GuardaBaseDatos(const QString& nombre) const { bd_.GuardaArtefacto(nombre); }
  // The test's database, for a second connection (another process's).
  const BaseDatosPrueba& bd() const { return bd_; }
  // A series with the test key and certificate (key password kept encrypted).
  void AgregaSerie(const QString& serie, const QString& tipoDocumento, const QString& noCertificado,
                   const QString& passwordLlave = QStringLiteral("12345678a"));

private:
  BaseDatosPrueba bd_;
  std::unique_ptr<Conexion> con_;
  std::unique_ptr<ConfiguracionInstalacion> instalacion_;
  QString carpeta_;  // the data folder it made
};

// Copies into the running test's artifact folder ($TRAMELOX_TEST_ARTIFACTS) every
// XML file under `carpeta` that holds a TimbreFiscalDigital, as "<prefijo><path
// under carpeta>" ('/' as '_'); nothing when the variable is not set.
void GuardaTimbradosDe(const QString& carpeta, const QString& prefijo = QStringLiteral("datos-"));

using Columnas = std::vector<std::pair<QString, QVariant>>;
// Inserts one row naming its columns.
void Fila(Conexion& con, const QString& tabla, const Columnas& columnas);
// A decimal parameter.
QVariant D(const char* texto);
QDateTime F(const char* isoTexto);

// The states of the SAT catalog (withholding 2.0 file, the keys of the notaries'
// and construction complements) into CAT_ENTIDADESFEDERATIVAS, two property types
// into CAT_TIPOINMUEBLE and Mexico into CAT_PAIS.
void CargaCatalogosNotarios(Conexion& c);

// The rows of the edited real documents (see tests/data/cfdi/README.md).
void CargaFacturaReal(EntornoCfdi& e);      // series "O", folio 52375239
void CargaFacturaValida(EntornoCfdi& e);    // series "", folio 1087
void CargaPago20(EntornoCfdi& e);           // series "P", folio 15

// One invoice of series "A", folio 10, and a change made to it: the cases that the
// original string and the XML writer are tried on.
struct CasoDocumento {
  const char* nombre;
  std::function<void(Conexion&)> cambia;
  const char* tipoDocumento;  // series kind, header and detail tables
  const char* encabezado;
  const char* detalle;
  std::vector<const char*> contiene;    // pieces the string must show
  std::vector<const char*> noContiene;  // and must not
  // The code a PAC refuses the document with, when no PAC stamps it as the case stands.
  const char* rechazo = nullptr;
};
inline void PrintTo(const CasoDocumento& c, std::ostream* os) { *os << c.nombre; }
const std::vector<CasoDocumento>& CasosDocumento();
// The document is of `serie`; the first of a database also writes the company
// (VARSIS) and its branch.
void DocumentoBase(EntornoCfdi& e, const CasoDocumento& caso, const QString& serie = QStringLiteral("A"));
// The invoice `serie` 10 of DocumentoBase as an export to a receiver in Houston with a
// foreign-trade element of `version` ("2.0", or "1.1" as a document stamped
// before it stored it): its general row, one good, and the catalog rows they need.
// The foreign-trade catalog fixtures of tests/data/comercioexterior (countries with their
// patterns, states, municipalities, localities, colonies, postal codes, tariff
// fractions, customs units) in place of those tables' rows.
void CargaCatalogosComercioExterior(Conexion& c);
void SiembraComercioExterior(Conexion& c, const char* version, const QString& serie = QStringLiteral("A"));

// The SAT's CFDI 4.0 original-string transform applied to an XML text (libxslt).
QString CadenaSat(const QByteArray& xml);
// The same of a document already parsed as the transform parses it (blanks kept).
QString CadenaSat(xmlDocPtr doc);
// The SAT's Carta Porte 2.0 (or 1.0) transform alone, with its utilities,
// applied to the complement's element (its namespace declared on it).
QString CadenaSatCartaPorte(const QByteArray& elemento, bool version20);
// The SAT's CFDI 3.3 original-string transform applied to an XML text (libxslt).
QString CadenaSat33(const QByteArray& xml);
QString CadenaSat33(xmlDocPtr doc);
// The SAT's CFDI 3.2 (or 3.0) original-string transform applied to an XML text.
QString CadenaSat3x(const QByteArray& xml, bool version30);
// The SAT's TimbreFiscalDigital 1.1 transform applied to a stamp element's text.
QString CadenaTimbreSat(const QByteArray& timbre);
// Validation against cfdv40.xsd, Pagos20.xsd, implocal.xsd, iedu.xsd,
// TimbreFiscalDigitalv11.xsd, ine11.xsd, notariospublicos.xsd,
// servicioparcialconstruccion.xsd, vehiculousado.xsd and, for documents that carry them, CartaPorte20.xsd,
// CartaPorte.xsd and ComercioExterior11.xsd with catComExt.xsd (libxml2), then the SAT's arithmetic (below); ""
// when valid, else the errors.
// The errors of `xml` against a compiled schema, as libxml2 reports them (empty
// when valid); `nombre` names the document in them.
QString ErroresContraEsquema(xmlSchemaPtr esquema, const QByteArray& xml, const char* nombre);
// The same of a document already parsed.
QString ErroresContraEsquema(xmlSchemaPtr esquema, xmlDocPtr doc);
QString ErroresEsquema(const QByteArray& xml);
// The arithmetic a PAC checks (Anexo 20 guide): each concept's Importe within the
// bounds of Cantidad x ValorUnitario and each of its taxes' Importe within those
// of Base x TasaOCuota, computed at the decimals each value is written with
// (lower bound rounded down, upper bound up, at the Importe's decimals); the
// document's SubTotal, Descuento, tax summary, tax totals and Total equal their
// sums at the currency's decimals. "" when every rule holds, else one line each.
QString ErroresAritmetica(const QByteArray& xml);
// A Carta Porte element alone (its namespace declared on it) against its SAT schema.
QString ErroresEsquemaCartaPorte(const QByteArray& elemento);
QByteArray LeeDato(const QString& relativo);
QByteArray LeeArchivo(const QString& ruta);  // empty when it cannot be read
// The value of the first attribute of that name in an XML text; "" when absent.
QString AtributoXml(const QByteArray& xml, const char* nombre);

// Stores the original string of the saved document and seals it (test key);
// fails the test when either shows a message.
void Sella(EntornoCfdi& e, const QString& serie, int folio, bool pago = false);

// OpenSSL itself checks a seal: `openssl dgst -sha256 -verify` of the string with
// the public key of the certificate (base64 DER, as a CFDI carries it).
bool OpensslVerificaSello(const QByteArray& certificadoBase64, const QByteArray& cadena, const QByteArray& selloBase64);
// A CFDI file without its cfdi:Addenda, whose content the SAT schema's strict
// wildcard refuses when it has no schema for it.
QByteArray SinAddenda(const QByteArray& xml);
