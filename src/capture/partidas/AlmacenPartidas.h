#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "capture/partidas/Partidas.h"

class Conexion;

// The statements of the invoice lines: the user's scratch tax and customs rows,
// the scratch folio reservations, the catalog reads of the line dialog and the
// grouped tax sums of the totals. Every value is a bound parameter.

// The scratch tables whose FOLIO_TEMP a capture draws (the invoice's taxes and
// customs rows, the payment receipt's related documents).
enum class TablaTemporal { Impuestos, Aduanas, PagosDR };

// One group of scratch tax rows as the CFDI totals group them.
struct GrupoImpuesto {
  QString tipo;        // "Traslado" or "Retencion"
  QString clave;       // C_IMPUESTO
  QString tipoFactor;  // transferred groups only
  Decimal tasa;        // transferred groups only
  Decimal base;        // sum of BASE
  Decimal importe;     // sum of IMPORTE
};

// A row of the article search list.
struct ArticuloBuscado {
  qint64 id = 0;
  QString articulo, descripcion, unidad;
  Decimal precio;
  int gravado = 0;
  Decimal pGravado;
  QString descripDescuento;
  Decimal pDescuento;
  QString claveProdServ, claveUnidad, objetoImp;
};

// An earlier invoice line of a typed article code.
struct LineaAnterior {
  QString articulo, descripcion, unidad;
  Decimal precio;
  std::optional<QString> objetoImp;  // nullopt for NULL
};

class AlmacenPartidas {
public:
  AlmacenPartidas(Conexion& c, const QString& quien) : c_(c), quien_(quien) {}

  // Scratch folios: the user's next FOLIO_TEMP past those the table holds and
  // those reserved (FoliosTemp), and its release.
  int ReservaFolio(TablaTemporal t);
  void LiberaFolio(TablaTemporal t, int folio);
  bool TieneFilas(TablaTemporal t, int folio);
  int SiguientePartida(TablaTemporal t, int folio, int control);
  void BorraFila(TablaTemporal t, int folio, int control, int partida);
  void BorraLinea(TablaTemporal t, int folio, int control);

  // TEMP_IMPUESTOS.
  void InsertaImpuesto(int folio, int control, int partida, const ImpuestoPartida& i);
  void ActualizaImpuesto(int folio, int control, int partida, const ImpuestoPartida& i);
  std::vector<ImpuestoPartida> ImpuestosDeLinea(int folio, int control);
  std::vector<ImpuestoPartida> ImpuestosDeCaptura(int folio);
  // Sums by (type, tax key[, factor, rate]) of the rows whose tax is in CAT_IMPUESTO.
  std::vector<GrupoImpuesto> GruposImpuestos(int folio, const QString& tipo);

  // TEMP_DATOSADUANALES.
  void InsertaAduana(int folio, int control, int partida, const AduanaPartida& a, const QString& concatenado);
  void ActualizaAduana(int folio, int control, int partida, const AduanaPartida& a, const QString& concatenado);
  std::vector<AduanaPartida> AduanasDeLinea(int folio, int control);

  // Catalogs.
  std::optional<QString> ClaveAduana(const QString& descripcion);
  QStringList PatentesDeAduana(const QString& descripcion);
  // DECIMALES of the currency: nullopt when the key is not in CAT_MONEDA; 2 for NULL.
  std::optional<int> DecimalesMoneda(const QString& clave);

  // Articles: search by column (ARTICULO or DESCRIPCION) with a LIKE pattern
  // (already escaped), or every article; ordered by the column.
  std::vector<ArticuloBuscado> BuscaArticulos(const QString& columna, const std::optional<QString>& patron);
  std::vector<ImpuestoPartida> ImpuestosDeArticulo(qint64 id);
  std::optional<LineaAnterior> LineaFacturada(const QString& articulo);

private:
  Conexion& c_;
  QString quien_;
};
