#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/numeros/Decimal.h"

class Conexion;

// The statements of the master data: clients, articles with their preset taxes,
// and the reads of the SAT catalog tables. Every value is a bound parameter; table
// and column names come only from the constant tables of this area.

struct FilaCatalogo {
  QString clave;
  QString descripcion;
};

// A list read from one catalog table.
struct ConsultaLista {
  const char* tabla;
  const char* clave;        // key column
  const char* descripcion;  // description column, nullptr for none
  const char* orden;        // ORDER BY column, nullptr for the table's order
  // Rows whose column `filtro`, one key or a comma-separated list of keys ("01",
  // "01,02,03"), holds the key `valorFiltro` (bound); nullptr for every row.
  const char* filtro = nullptr;
  const char* valorFiltro = nullptr;
};

struct Cliente {
  qint64 id = 0;
  QString contribuyente, rfc, direccion, colonia, ciudad, delegacion, cp, estado, pais;
  int plazo = 0;
  QString correo, metodoPago, numCtaPag, nacionalidad, curp, numRegIdTrib, regimenFiscalReceptor;
};

struct ImpuestoArticulo {
  int partida = 0;  // 0 for a row not yet stored
  QString retencionOTraslado, impuesto, tipoFactor;
  Decimal tasaOCuota;
};

struct Articulo {
  qint64 id = 0;
  QString articulo, descripcion, unidad;
  Decimal precio;
  int gravado = 0;
  Decimal pGravado;
  QString descripDescuento = QStringLiteral("Descuento:");
  Decimal pDescuento;
  QString clavePRODSERV, claveUnidad, objetoImp;
  std::vector<ImpuestoArticulo> impuestos;
};

struct TasaCatalogo {
  QString rangoOFijo;
  Decimal maximo;
};

class AlmacenMaestros {
public:
  explicit AlmacenMaestros(Conexion& c) : c_(c) {}

  // Catalogs.
  std::vector<FilaCatalogo> LeeCatalogo(const ConsultaLista& consulta);
  // The catalog's own spelling of the key of the row whose key equals the value,
  // exactly or else without regard to case and accents, or else whose
  // description equals it so (`descripcion` nullptr: the key alone).
  std::optional<QString> BuscaClave(const char* tabla, const char* clave, const char* descripcion,
                                    const QString& valor);
  std::optional<FilaCatalogo> FilaPorClave(const char* tabla, const char* clave, const char* descripcion,
                                           const QString& valor);
  // CAT_USOCFDI rows whose regime list holds the text (every row for "").
  std::vector<FilaCatalogo> UsosConRegimen(const QString& regimen);
  // Regime list of the first CAT_USOCFDI row whose key holds the text.
  std::optional<QString> RegimenesDeUso(const QString& uso);
  std::vector<FilaCatalogo> MesesEntre(const QString& desde, const QString& hasta);
  // Rates of CAT_TASAOCUOTA: by tax (exact) and factor prefix, or by tax prefix and
  // factor (exact); `aplica` "TRASLADO", "RETENCION" or "" for no condition.
  std::vector<TasaCatalogo> TasasPorImpuesto(const QString& impuesto, const QString& prefijoFactor,
                                             const QString& aplica);
  std::vector<TasaCatalogo> TasasPorFactor(const QString& prefijoImpuesto, const QString& factor,
                                           const QString& aplica);
  // Catalog search of the key dialog: `columna` of the table LIKE the pattern.
  std::vector<FilaCatalogo> BuscaEnCatalogo(const char* tabla, const char* clave, const char* descripcion,
                                            const char* columnaBuscada, const QString& patron,
                                            const char* orden);
  // CAT_COLONIA rows of a postal code (key and name), by name; served by the
  // catalog's index on postal code and key.
  std::vector<FilaCatalogo> ColoniasDe(const QString& cp);
  std::optional<std::pair<QString, QString>> CPRegimenSucursal(const QString& sucursal);
  int FijaRegimenCliente(const QString& rfc, const QString& regimen);

  // Clients.
  std::vector<Cliente> Clientes(const QString& columnaBuscada = {}, const QString& prefijo = {});
  // (RFC, name) of the clients whose RFC, or name (CONTRIBUYENTE), equals
  // `valor`, in the order read.
  std::vector<std::pair<QString, QString>> ClientesDe(const QString& valor, bool porRfc);
  qint64 InsertaCliente(const Cliente& c);
  void ActualizaCliente(const Cliente& c);
  void BorraCliente(qint64 id);

  // Articles.
  std::vector<Articulo> Articulos(const QString& columnaBuscada = {}, const QString& prefijo = {});
  std::vector<ImpuestoArticulo> ImpuestosDe(qint64 idArticulo);
  bool ExisteCodigo(const QString& articulo, qint64 salvoId);
  qint64 InsertaArticulo(const Articulo& a);
  void ActualizaArticulo(const Articulo& a);
  int SiguientePartida(qint64 idArticulo);
  void InsertaImpuesto(qint64 idArticulo, const QString& articulo, const ImpuestoArticulo& i);
  void ActualizaImpuesto(qint64 idArticulo, const QString& articulo, const ImpuestoArticulo& i);
  void BorraImpuesto(qint64 idArticulo, int partida);
  void BorraArticulo(qint64 id);

private:
  Conexion& c_;
};
