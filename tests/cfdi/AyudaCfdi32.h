#pragma once
// The older 3.0/3.2 notes of the tests: the company and its note series, a note
// of each kind, and the SAT's 3.0/3.2 schemas and openssl to check them.
#include <QByteArray>
#include <QString>

#include "AyudaCfdi.h"
#include "cfdi/Cfdi32.h"

// cfdv32.xsd (or cfdv3.xsd) with the TimbreFiscalDigital 1.0 schema; "" when valid.
QString ErroresEsquema3x(const QByteArray& xml, bool version30);
// openssl dgst -sha256 -verify with the test certificate's public key over the UTF-8 string.
QString VerificaSelloNota32(const QString& cadena, const QString& sello);
// The company, branch 1 with the three note series, each with the test
// certificate and an active approval of it.
void EmpresaNotas32(EntornoCfdi& e);
// A note of the kind's tables: folio 1 dated the last second of 2011 (3.0, pesos),
// folio 2 the first second of 2012 (3.2, dollars); two lines, one with customs data.
void Nota32(EntornoCfdi& e, TipoNota32 tipo, const QString& serie, int folio);
