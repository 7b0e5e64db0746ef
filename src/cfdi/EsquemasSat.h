#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

struct _xmlDoc;
class DocumentoXml;

// Checks a CFDI 4.0 or 3.3 document (or payment receipt, or withholding document 2.0) against the SAT schemas of its
// version and of the complements it carries, as the program ships them (compiled
// into the program, never fetched). Returns "" when the document is valid; else
// a message in Spanish that names the first element and attribute at fault and
// the schema's reason. A complement for which the program ships no schema is
// left to the PAC.
QString RevisaEsquemasSat(const QByteArray& xml);
// The same check, leaving in `arbol` the tree the document was read into while it
// was checked (as CargaBytesParaLeer reads it), so that what reads the document
// next (the SAT's rules) parses it no more. `arbol` holds it only when the check
// finds the document valid as it parses it (ValidoAlLeer); else it is left empty.
QString RevisaEsquemasSat(const QByteArray& xml, DocumentoXml& arbol);
// Whether that check finds `xml` valid, decided while it is parsed, with no
// tree built: true only when no element is left to the PAC, the schemas its
// root names are compiled already and are the ones its elements need, and
// neither the schemas nor the large catalogs find a fault. False leaves the
// answer to the check on the tree, which names the fault.
bool ValidoAlLeer(const QByteArray& xml);
// The check always made on the document's tree, as RevisaEsquemasSat makes it
// when ValidoAlLeer does not answer.
QString RevisaEsquemasSatEnArbol(const QByteArray& xml);
// The same check of a document read from `entrada` as it is parsed, without its
// bytes held whole.
QString RevisaEsquemasSat(QIODevice& entrada);
// libxml2's messages for `xml` checked against the schema files `archivos`
// ("4/cfdv40.xsd", ...) read from `carpeta` (a folder laid out as the SAT's
// site) with those they import, compiled once, the large catalogs looked up as
// RevisaEsquemasSat does (an out-of-catalog value adds one message: its first
// in document order); "" when valid. For a check of the schemas as the SAT
// publishes them, such as a PAC's.
QString MensajesEsquemasSat(const QString& carpeta, const QStringList& archivos, const QByteArray& xml);
// The same of a document already parsed as that check parses it (from memory,
// named "documento.xml", no network, blanks kept); the tree is only read.
QString MensajesEsquemasSat(const QString& carpeta, const QStringList& archivos, _xmlDoc* doc);
