#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/numeros/Decimal.h"

class Conexion;

// The client record as the receptor boxes take it.
struct ClienteCaptura {
  qint64 id = 0;
  QString rfc, contribuyente, cp, direccion, colonia, ciudad, estado, delegacion, pais, correo, numCtaPag,
      regimenFiscalReceptor;
  qint64 plazo = 0;
  QString numRegIdTrib;  // a foreign client's tax id
};

// A client list item: the shown text and the row's ID.
struct ItemCliente {
  QString texto;
  qint64 id = 0;
};

struct SucursalCaptura {
  QString sucursal;
  Decimal iva;
  QString regimen, cp;
};

// The company record's values the capture forms read.
struct EmpresaCaptura {
  QString rfc, denominacion, cp, ciudad, direccion, colonia, estado, delegacion, pais;
  struct Opcion {
    bool activa = false;
    QString texto;
  };
  Opcion pagare, servicio, garantia, promociones, cupones;
};

// One address list of the postal-code lookup.
struct DomicilioCP {
  QStringList estados, municipios, localidades, colonias;
};

// The states the SAT lists for a country other than Mexico (CAT_ESTADOS, by
// name, each cleaned by LimpiaTexto) and the one of them that a state's text
// names by its key in any case or by its name; `elegido` is empty when it names
// none. A country without listed states gives no list: its state is free text.
struct EstadosPais {
  QStringList estados;
  QString elegido;
};

// What the search of a related document found.
struct DocumentoRelacionado {
  bool existe = false;
  QString uuid;  // empty when the document was never stamped
};

// The capture forms' reads and scratch-row upkeep: named, parameter-bound
// statements on the session's connection.
class AlmacenCaptura {
public:
  explicit AlmacenCaptura(Conexion& c) : c_(c) {}

  std::vector<SucursalCaptura> Sucursales();
  std::optional<SucursalCaptura> Sucursal(const QString& sucursal);
  std::vector<ItemCliente> ClientesPorRFC();
  std::vector<ItemCliente> ClientesPorNombre();
  // Rows whose RFC (or name) equals the text, and the ID when given (> 0).
  std::vector<ClienteCaptura> BuscaClientes(bool porNombre, const QString& texto, qint64 id);
  // The series of a branch for a series word ("Facturas", "NotasCred", ...).
  QStringList Series(const QString& sucursal, const QString& tipo);
  // SERIE of the register row of branch, word and series; nullopt without one.
  std::optional<QString> SerieRegistrada(const QString& sucursal, const QString& tipo, const QString& serie);
  std::optional<EmpresaCaptura> Empresa();
  // The address lists of a postal code; nullopt when the catalog lacks it.
  std::optional<DomicilioCP> Domicilio(const QString& cp);
  EstadosPais EstadosDelPais(const QString& pais, const QString& estado);
  // DECIMALES of a currency key; nullopt when the catalog lacks the key.
  std::optional<int> DecimalesMoneda(const QString& clave);
  DocumentoRelacionado BuscaRelacionado(const QString& serie, qint64 folio);
  // Deletes the user's rows of a scratch table, of one capture (FOLIO_TEMP) or,
  // with folio < 0, of every capture of the user. A table absent from the
  // database, or one without a user column, is left alone.
  void BorraTemporal(const QString& tabla, const QString& quien, int folio = -1);

private:
  Conexion& c_;
};
