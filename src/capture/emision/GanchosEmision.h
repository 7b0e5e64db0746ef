#pragma once
#include <QString>
#include <QVariantList>
#include <functional>

#include "capture/emision/CapturaDocumento.h"

struct Sesion;

// What the issue pipeline hands to a printout: the launcher by name
// ("GeneraReporteFactura", "ImprimeFacturaINE", ...), the query it reads the
// document from with its parameters, and the launcher's arguments.
struct PeticionImpresion {
  QString lanzador;
  QString encabezado;       // the document's header table
  QString consulta;
  QVariantList parametros;
  QString version = QStringLiteral("4.0");
  QString serie;
  int folio = 0;
  int opcion = 1;
  int tipoNota = 0;         // 1 for the credit-note launchers
  int impuestoPartida = 0;
  int desglose = 1;
  int addendaPdf = 0;       // the plain invoice and transfer launchers only
  bool vistaPrevia = false;
  bool mantenAbierto = false;
};

// The neighbours the issue path calls through: printing, the stamped file, the
// complements and addenda forms. Each has a working default or is a no-op until
// the subsystem that provides it is built; tests replace them.
struct GanchosEmision {
  // Stamping of the written XML; true when the stamp is stored. Default: the PAC
  // rotation.
  std::function<bool(Sesion&, const QString& archivo, const QString& serie, int folio)> timbra;
  // Rewrites the stamped file with the stored stamp and the addenda. Default:
  // EscribeArchivoTimbrado.
  std::function<void(Sesion&, const QString& serie, int folio)> escribeTimbrado;
  // The printout launcher. Default: ImprimeDocumento.
  std::function<void(Sesion&, const PeticionImpresion&)> imprime;
  // The foreign-trade print query of a document (parameters: stamp chain, folio,
  // series). Default: ArmaConsultaReporteCE.
  std::function<QString(const QString& encabezado, const QString& detalle)> consultaComercioExterior;

  // Complement saves inside the save's transaction (foreign trade, notaries,
  // construction services, IEDU, used vehicles, local taxes, INE). Default: the
  // table of ComplementosCaptura.
  std::function<void(Sesion&, const CapturaDocumento&, const QString& tipoComplemento, const QString& serie,
                     int folio)>
      guardaComplementos;
  // The complement scratch rows of the capture, removed by the reset. Default:
  // ComplementosCaptura::BorraTemporales.
  std::function<void(Sesion&, const CapturaDocumento&, const QString& serie, int folio)> borraTemporalesComplementos;
  // ValidaComercioExterior: true when the foreign-trade rules hold (it shows its
  // own message otherwise). Default: passes, until the complement is built.
  std::function<bool(Sesion&, const CapturaDocumento&)> validaComercioExterior;
  // Opens the PEMEX addenda form with series and folio, without waiting. No-op
  // until the addenda forms are built.
  std::function<void(const QString& serie, int folio)> abreAddendaPemex;

  // Runs inside the save's transaction right after the header row is inserted;
  // tests throw from it to try a failing save.
  std::function<void(Sesion&, const QString& serie, int folio)> trasEncabezado;
  // Runs inside a payment receipt's save after each payment's rows (`partida`
  // from 1); tests throw from it.
  std::function<void(Sesion&, const QString& serie, int folio, int partida)> trasPago;
  // Runs once the save has committed and before the document is sealed; tests
  // stop the process there.
  std::function<void(Sesion&, const QString& serie, int folio)> trasGuardado;
};
