#pragma once
#include <QString>
#include <memory>
#include <optional>

#include "platform/db/LecturaFilas.h"
#include "platform/reports/Reporte.h"

struct Sesion;
struct ElementoImpresoCP;

// The Carta Porte 3.1 and 2.0 section of an invoice, credit-note or transfer printout
// (disenos/CartaPorte.json). The parent layout places it in its sub-report
// control SubCartaPorte when the document's complement is "CPorte3.1" or "CPorte2.0" and feeds
// it with FijaDocumento. At its group header it feeds, one below the other, the
// general data, the locations, the goods, the transport of its kind (the motor
// transport block for "Federal"; maritime, rail and air documents print their
// heading alone) and the transport figures. Everything comes from the document's
// CP2_ tables; values print as stored, a NULL as nothing, lists in the order of
// their line numbers, and a field that no row fills prints empty.
class ArCartaPorte : public Reporte {
public:
  explicit ArCartaPorte(Sesion& sesion);
  // dcCP: the document's CP2_CARTAPORTE row with the document kind (empty for
  // credit notes and transfers) as the text column TipoComprobante.
  // `complemento` ("CPorte3.1", "CPorte2.0") and `tipoDelDocumento` ("I", "E",
  // "T") name the element the document's XML carries: a field whose attribute
  // that element leaves out prints nothing, nor does its caption. Without them
  // every value prints as stored.
  void FijaDocumento(const QString& serie, qint32 folio, const QString& tipoComprobante, const QString& complemento = {},
                     const QString& tipoDelDocumento = {});

private:
  void EncabezadoGrupo();
  std::shared_ptr<Reporte> Hijo(const QString& nombre);
  void Alimenta(const QString& control, const QString& hijo, const QString& sql, const QVariantList& parametros);

  void LeeElemento(const QString& serie, qint32 folio);

  Sesion& sesion_;
  QMap<QString, std::shared_ptr<Reporte>> hijos_;
  std::shared_ptr<std::optional<ElementoImpresoCP>> elemento_;  // shared with the blocks
  QString elementoDe_, complemento_, tipoDelDocumento_;
};

// One of the Carta Porte sub-reports by its design name ("ArSubCartaPorte",
// "ArSubUbicaciones", "ArSubMercancias", "ArSubAutotransporteFederal",
// "ArSubFiguraTransporte", "ArSubTiposFigura", "ArSubPartesTransporte",
// "ArSubFTDomicilio", and the list rows "ArSubPedimentos", "ArSubGuias",
// "ArSubCantidadTransporta", "ArSubRemolques") with its handlers; its data
// source is set by whoever places it.
std::shared_ptr<Reporte> CreaSubreporteCartaPorte(Sesion& sesion, const QString& nombre);

// The heading of the transport block of a Carta Porte kind ("Federal",
// "Maritimo", "Ferroviario", "Aereo", compared exactly); "" for any other.
QString EncabezadoTipoCartaPorte(const QString& tipoCartaPorte);

// The reads the Carta Porte block of document `serie` `folio` makes before its
// rows decide any other (its row, locations, figures, which optional tables
// have rows, the goods totals and, for motor transport, the permit, vehicle
// and insurance), by the values it reads them with when its rows store the
// series as given and the printout names the document kind `tipoComprobante`.
// Sent ahead of a printout's run, each is taken where the block reads it with
// the same values; one it does not read is left.
std::vector<LoteLecturas::Lectura> LecturasCartaPorte(const QString& serie, qint32 folio, const QString& tipoComprobante);
