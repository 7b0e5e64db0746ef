#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "platform/numeros/Decimal.h"

class Conexion;

// The reads of the withholding form, with bound parameters: its lists, the client
// lookup, the related UUID search and the invoice search.
namespace AlmacenRetencion {

// Clients by name: ID and CONTRIBUYENTE.
std::vector<std::pair<qint64, QString>> Clientes(Conexion& con);
QStringList Sucursales(Conexion& con);
// CP of the branch; nullopt without its row.
std::optional<QString> CodigoPostalSucursal(Conexion& con, const QString& sucursal);
// The withholding series of the branch as read; an empty series as one blank.
QStringList SeriesRetencion(Conexion& con, const QString& sucursal);
// DESCRIPCION of every row of CAT_PAISES or CAT_TIPOCONTRIBUYENTE.
QStringList Descripciones(Conexion& con, const QString& tabla);
// The relation types as "key - description".
QStringList TiposRelacion(Conexion& con);
// The SAT's withholding keys (c_CveRetenc) and kinds of payment (c_TipoPagoRet)
// as stored by the catalog import, "key - description" in the order of the keys.
QStringList ClavesRetencion(Conexion& con);
QStringList TiposPagoRetencion(Conexion& con);

struct Cliente {
  qint64 id = 0;
  QString rfc, contribuyente, cp, curp, numRegIdTrib;
  std::optional<QString> nacionalidad;  // none when NULL
};
// The clients of that name, and of that ID when one is given.
std::vector<Cliente> BuscaCliente(Conexion& con, const QString& nombre, std::optional<qint64> id);

// UUID of the document of that series and folio ("" when unstamped); nullopt
// when there is none.
std::optional<QString> UuidDocumento(Conexion& con, const QString& serie, qint64 folio);

// An issued, uncancelled, stamped invoice of the client and period, with what was
// withheld of it: the IMPUESTOS rows of the tax, else the header's amount.
struct FacturaRetenida {
  QString serie;
  qint64 folio = 0;
  Decimal subtotal, isr, iva;
  // The currency of an invoice in another currency stored without its exchange
  // rate (its amounts are then not given); empty otherwise.
  QString monedaSinTipoCambio;
};
// Invoices of the receptor RFC whose date lies in the months `mesInicial` to
// `mesFinal` (both included) of `anio`, with their amounts in pesos (an invoice
// in another currency at its exchange rate; one without a rate is marked).
std::vector<FacturaRetenida> FacturasRetenidas(Conexion& con, const QString& rfc, int mesInicial, int mesFinal, int anio);

}  // namespace AlmacenRetencion
