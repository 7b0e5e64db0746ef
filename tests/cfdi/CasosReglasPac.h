#pragma once
// What a PAC refuses, with the SAT's code and text: documents of tests/data (the
// project's valid invoice, the published real invoice, the published Pagos 2.0
// receipt, the published withholding documents), each changed to break one rule
// and sealed again with the test key when it can be. Every fake PAC checks a
// posted document by the same rules, so the tests post these to each of them.
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

using CambiosXml = std::vector<std::pair<QString, QString>>;

struct DocumentoRegla {
  const char* archivo;
  bool retencion;
  bool sellable;  // sealed with the test key (EKU9003173C9), so it can be changed and sealed again
  // A CFDI 3.3 sealed with another test certificate of EKU9003173C9, carried over to the one of tests/data/pki
  // and sealed again over its 3.3 string.
  bool cfdi33 = false;
  bool retencion10 = false;  // a withholding 1.0 document, sealed over its 1.0 string
};
struct CasoReglaPac {
  const char* caso;
  const DocumentoRegla& documento;
  CambiosXml cambios;
  const char* codigo;  // "": stamped
  CambiosXml trasElSello = {};  // changes after the seal, which break it
};

// The SAT's text of a code the tables expect, as a PAC answers it.
QString TextoSatDe(const QString& codigo);
// The case's document with its changes, sealed again when it can be.
QByteArray PreparaCaso(const CasoReglaPac& c);

// CFDI 4.0 invoices and Pagos 2.0 receipts, and withholding 2.0 documents.
const std::vector<CasoReglaPac>& CasosReglasCfdi40();
// Export invoices with Comercio Exterior 2.0, each breaking one of its rules.
const std::vector<CasoReglaPac>& CasosReglasComercioExterior20();
// CFDI 3.3 invoices, refused with the 3.3 matrix's codes.
const std::vector<CasoReglaPac>& CasosReglasCfdi33();
// Invoices billing freight with Carta Porte 3.1, each breaking one rule of its table.
const std::vector<CasoReglaPac>& CasosReglasCartaPorte31();
// Pagos 2.0 receipts and withholding 2.0 documents, one case a rule of the program's table.
const std::vector<CasoReglaPac>& CasosReglasPagos20();
const std::vector<CasoReglaPac>& CasosReglasRetenciones20();
// Withholding 1.0 documents, refused with the PAC codes of their time.
const std::vector<CasoReglaPac>& CasosReglasRetencion10();
