#pragma once
// What the Carta Porte writer tests share: rows of document A 10's Carta Porte,
// the invoice or transfer that carries it, and its stored original string.
#include "AyudaCfdi.h"
#include "platform/db/Conexion.h"

// A row of a Carta Porte table of document A 10.
inline void CpA10(Conexion& c, const char* tabla, Columnas columnas) {
  columnas.insert(columnas.begin(), {{"Sucursal", "1"}, {"Serie", "A"}, {"Folio", 10}});
  Fila(c, QString::fromLatin1(tabla), columnas);
}

// An address row of a Carta Porte table of document A 10 under its key.
inline void DomicilioA10(Conexion& c, const char* tabla, Columnas clave, const char* estado, const char* cp,
                         const char* municipio = "039") {
  clave.insert(clave.end(), {{"Calle", "Av. Juárez"}, {"NumeroExterior", "120"}, {"Municipio", municipio},
                             {"Estado", estado}, {"Pais", "MEX"}, {"CodigoPostal", cp}});
  CpA10(c, tabla, clave);
}

// The invoice, or the transfer to the issuer itself, that carries the Carta Porte.
inline CasoDocumento DocumentoCartaPorte(bool traslado) {
  if (!traslado) return {"factura", [](Conexion&) {}, "Facturas", "FACTURAS", "DETFAC", {}, {}};
  return {"traslado",
          [](Conexion& c) {
            c.Ejecuta("UPDATE TRASLADOS SET TipoDeComprobante = 'T', RFC = 'EKU9003173C9', "
                      "NOMBRE = 'ESCUELA KEMPER URGATE', CP = '20000', UsoCFDI = 'S01', "
                      "MONEDA = 'XXX', TIPOCAMBIO = NULL");
            c.Ejecuta("UPDATE DETTRASLADOS SET OBJETOIMP = '01'");
          },
          "Traslados", "TRASLADOS", "DETTRASLADOS", {}, {}};
}

// The original string stored for A 10.
inline QString CadenaGuardadaA10(EntornoCfdi& e) {
  return e.con().Escalar("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?", {"A", 10}).toString();
}

// The Carta Porte 2.0 of document A 10 in `encabezado` (its COMPLEMENTO "CPorte2.0"), as
// a document saved before 3.1 stores it: federal, two locations, one goods line, trucking
// with its vehicle and insurance, one driver; with the catalog rows it reads.
void CartaPorte20A10(Conexion& c, const QString& encabezado);

// The IdCCP of CartaPorte31A10.
inline constexpr const char* kIdCCPA10 = "CCCBCD94-870A-4332-A52A-A52AA52AA52A";
// The catalog rows a Carta Porte 3.1 of the tests reads: hazard marks of goods
// keys of the SAT's c_ClaveProdServCP, vehicle configurations, rail services,
// stations and station types, as published, and the states, municipalities and
// localities its addresses are checked against.
void CatalogosCartaPorte31(Conexion& c);
// The Carta Porte 3.1 of document A 10 in `encabezado` (its COMPLEMENTO
// "CPorte3.1"), with CatalogosCartaPorte31: road transport, one origin, one
// destination, two goods (the second a hazardous material), the vehicle with its
// gross weight, its insurance, one driver.
void CartaPorteBase(Conexion& c, const QString& encabezado);
