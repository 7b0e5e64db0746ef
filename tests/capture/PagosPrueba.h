/*
 * Prepares the database that payment tests start from, adding its rows on top of what BaseFactura
 * provides. The constructor fills it through Documento, Impuesto and Recibo, which a test can call
 * again for further cases. Rows of one document are tied by series and folio, while a receipt
 * points to the document it pays by UUID as well.
 */
#pragma once
#include <gtest/gtest.h>

#include "capture/pagos/CapturaPagos.h"
#include "capture/pagos/DetallePago.h"
#include "PartidasPrueba.h"

// The whole schema with the SAT catalogs, the series of two branches and the
// documents a payment relates: stamped PPD and PUE invoices in MXN and USD with
// their taxes, an unstamped one, one without a method of payment, a cancelled one,
// a credit note, an invoice of another branch, and earlier receipts of invoice
// A-1 that are stamped, unstamped, cancelled, at cancellation code 211 and
// replaced by a stamped receipt.
struct BasePagos : BaseFactura {
  // UUIDs that tests refer to by name. Recibo pays kUuidA1 unless told otherwise, and kUuidExterno
  // belongs to no document inserted here.
  static constexpr const char* kUuidA1 = "11111111-AAAA-4BBB-8CCC-000000000001";
  static constexpr const char* kUuidA3 = "11111111-AAAA-4BBB-8CCC-000000000003";
  static constexpr const char* kUuidF1 = "11111111-AAAA-4BBB-8CCC-0000000000F1";
  static constexpr const char* kUuidNC = "11111111-AAAA-4BBB-8CCC-0000000000C1";
  static constexpr const char* kUuidExterno = "22222222-BBBB-4CCC-8DDD-000000000009";

  BasePagos() {
    con->Inserta("SUCURSALES", {"SUCURSAL", "IVA", "REGIMEN", "CP"}, {"MATRIZ", 16, "601", "44100"});
    con->Inserta("SUCURSALES", {"SUCURSAL", "IVA", "REGIMEN", "CP"}, {"FRONTERA", 8, "626", "06600"});
    // This table is what places series F in the other branch: Documento writes MATRIZ in the
    // SUCURSAL column of all its rows, F-1 included.
    const QStringList cf{"SUCURSAL", "TIPO_DOCUMENTO", "SERIE"};
    for (const auto& [suc, tipo, serie] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"MATRIZ", "Facturas", "A"}, {"MATRIZ", "NotasCred", "NC"}, {"MATRIZ", "Pagos", "P"},
             {"FRONTERA", "Facturas", "F"}})
      con->Inserta("CLAFIEL", cf, {suc, tipo, serie});
    // Dates are relative to the current day, so the documents stay recent whenever the tests run,
    // and A-1, A-2 and A-3 fall on different days.
    const QDateTime hoy(QDate::currentDate(), QTime(10, 0));
    Documento("FACTURAS", "A", 1, "PPD", "Peso Mexicano", "1", "1160", kUuidA1, 0, hoy.addDays(-3));
    // One tax split in two rows, named once by its SAT key 002 and once as IVA. The bases 600 +
    // 400 at 0.16 give 160, which with 1000 makes the total of 1160.
    Impuesto("A", 1, "Traslado", "002", "Tasa", "0.160000", "600");
    Impuesto("A", 1, "Traslado", "IVA", "Tasa", "0.160000", "400");
    Documento("FACTURAS", "A", 2, "PUE", "MXN", "1", "580", "11111111-AAAA-4BBB-8CCC-000000000002", 0, hoy.addDays(-2));
    // The payment method is stored here as its long text, not as PPD, so code that reads it meets
    // both forms.
    Documento("FACTURAS", "A", 3, "Pago en parcialidades o diferido", "USD", "20", "2000", kUuidA3, 0, hoy.addDays(-1));
    Impuesto("A", 3, "Traslado", "IVA", "Tasa", "0.160000", "1000");
    Impuesto("A", 3, "Retencion", "002", "Tasa", "0.106667", "1000");
    Documento("FACTURAS", "A", 4, "PPD", "MXN", "1", "100", nullptr, 0, hoy);
    Documento("FACTURAS", "A", 5, nullptr, "MXN", "1", "100", "11111111-AAAA-4BBB-8CCC-000000000005", 0, hoy);
    Documento("FACTURAS", "A", 6, "PPD", "MXN", "1", "100", "11111111-AAAA-4BBB-8CCC-000000000006", 1, hoy);
    // CANCELADA is NULL, neither 0 nor 1. In SQL a plain comparison with 0 would leave this
    // invoice out.
    Documento("FACTURAS", "A", 7, "PPD", "MXN", "1", "300", "11111111-AAAA-4BBB-8CCC-000000000007", QVariant(), hoy);
    Documento("FACTURAS", "F", 1, "PPD", "MXN", "1", "100", kUuidF1, 0, hoy);
    Documento("NOTASCRED", "NC", 1, "PPD", "MXN", "1", "116", kUuidNC, 0, hoy);
    // Installments of A-1: 1 (stamped), 2 (stamped, code 211) count; 3 (not
    // stamped), 4 (cancelled) and 5 (replaced) do not.
    Recibo(1, "33333333-0000-4000-8000-000000000001", 0, 1, "1160", "100", "1060");
    Recibo(2, "33333333-0000-4000-8000-000000000002", 0, 2, "1060", "60", "1000", "211");
    // Receipts 3, 4 and 5 all start from 1000, the balance after receipt 2 (1160 - 100 - 60),
    // because none of them lowers it for the next.
    Recibo(3, nullptr, 0, 3, "1000", "100", "900");
    Recibo(4, "33333333-0000-4000-8000-000000000004", 1, 4, "1000", "200", "800");
    Recibo(5, "33333333-0000-4000-8000-000000000005", 0, 5, "1000", "300", "700");
    // Installment 0 means no payment row. This receipt exists only to replace P-5, through the
    // relation of type 04 inserted next.
    Recibo(6, "33333333-0000-4000-8000-000000000006", 0, 0, nullptr, nullptr, nullptr);
    con->Inserta("COMP_RELACIONADOS", {"SERIE", "FOLIO", "UUID", "TIPORELACION"},
                 {"P", 6, "33333333-0000-4000-8000-000000000005", "04"});
    // An outside document paid by an unstamped receipt only, and by a stamped one.
    Recibo(7, nullptr, 0, 1, "500", "100", "400", {}, kUuidExterno);
    // Unlike the outside document above, this one has a stamped payment, which leaves 450 of 500.
    Recibo(8, "33333333-0000-4000-8000-000000000008", 0, 1, "500", "50", "450", {}, "22222222-BBBB-4CCC-8DDD-00000000000A");
  }

  // Writes the header, one detail line and the electronic data. A null method or UUID is stored as
  // NULL.
  void Documento(const char* tabla, const char* serie, int folio, const char* metodo, const char* moneda, const char* tc,
                 const char* total, const char* uuid, const QVariant& cancelada, const QDateTime& fecha,
                 const char* rfc = "AAA010101AAA", const char* tipo = "I") {
    con->Inserta(QString::fromLatin1(tabla),
                 {"SUCURSAL", "SERIE", "FOLIO", "CANCELADA", "METODOPAGO", "MONEDA", "TIPOCAMBIO", "TOTAL", "RFC", "NOMBRE",
                  "TIPODECOMPROBANTE", "FECHA"},
                 {"MATRIZ", serie, folio, cancelada, metodo ? QVariant(QString::fromUtf8(metodo)) : QVariant(),
                  QString::fromUtf8(moneda), D(tc).AVariant(), D(total).AVariant(), rfc, "ALFA COMERCIAL", tipo, fecha});
    // Any table other than FACTURAS sends its detail line to DETNCRED.
    con->Inserta(QString::fromLatin1(tabla) == QLatin1String("FACTURAS") ? "DETFAC" : "DETNCRED",
                 {"SERIE", "FOLIO", "PARTIDA", "ARTICULO"}, {serie, folio, 1, "A1"});
    // The row is written for unstamped documents too; what marks them is the NULL UUID, not a
    // missing row.
    con->Inserta("DATOSELECTRONICA", {"SERIE", "FOLIO", "UUID"}, {serie, folio, uuid ? QVariant(uuid) : QVariant()});
  }

  // The tax name is stored as given, key or word, and no amount is filled in: the row carries only
  // base and rate.
  void Impuesto(const char* serie, int folio, const char* tipo, const char* impuesto, const char* factor, const char* tasa,
                const char* base) {
    con->Inserta("IMPUESTOS", {"SERIE", "FOLIO", "RETENCIONOTRASLADO", "IMPUESTO", "TIPOFACTOR", "TASAOCUOTA", "BASE"},
                 {serie, folio, tipo, impuesto, factor, D(tasa).AVariant(), D(base).AVariant()});
  }

  // A receipt P-folio, its electronic data, and (installment > 0) its row paying A-1
  // or the given outside document.
  void Recibo(int folio, const char* uuid, int cancelada, int parcialidad, const char* anterior, const char* pagado,
              const char* insoluto, const char* codigo = {}, const char* documento = nullptr) {
    con->Inserta("PAGOS",
                 {"cancelada", "sucursal", "serie", "folio", "cliente", "nombre", "colonia", "ciudad", "estado", "cp", "rfc",
                  "regimen", "numctapag", "metodopago", "lugarexpedicion", "subtotal", "totalimpuesto"},
                 {cancelada, 1, "P", folio, "1", "ALFA", "", "", "", "", "AAA010101AAA", "", "", "PUE", "", 0, 0});
    con->Inserta("DATOSELECTRONICA", {"SERIE", "FOLIO", "UUID", "CODIGOCANCELACION"},
                 {"P", folio, uuid ? QVariant(uuid) : QVariant(), codigo ? QVariant(codigo) : QVariant()});
    // Must come before the amounts are converted, since a caller with installment 0 passes null
    // for them.
    if (parcialidad == 0) return;
    // An outside document is filed as Z-77 in dollars at 18.5, while A-1 goes in as MXN at 1. The
    // equivalence is 1 in both cases.
    con->Inserta("PAGOS_DETDR",
                 {"SERIE", "FOLIO", "PARTIDA", "IDDOCUMENTO", "SERIEF", "FOLIOF", "MONEDADR", "TIPOCAMBIODR", "METODOPAGODR",
                  "NUMPARCIALIDAD", "IMPSALDOANT", "IMPPAGADO", "IMPSALDOINSOLUTO", "CONTROL_RP", "EQUIVALENCIA_DR"},
                 {"P", folio, 1, documento ? documento : kUuidA1, documento ? "Z" : "A", documento ? 77 : 1,
                  documento ? "Dólar americano" : "MXN", documento ? "18.5" : "1", "PPD", parcialidad, D(anterior).AVariant(),
                  D(pagado).AVariant(), D(insoluto).AVariant(), 1, 1});
  }

  // For queries that return one value; p fills the question marks in order.
  qint64 Cuenta(const QString& sql, const QVariantList& p = {}) { return con->Escalar(sql, p).toLongLong(); }
};

// Gives amounts as short text, so that tests can compare whole rows with strings such as 0.16 or
// 2.4.
inline QString T(const Decimal& d) { return d.TextoMinimo(); }
