/*
 * Fills a test database with documents of several kinds and turns what a search or a list returns
 * into plain text and counts that a test can compare. SiembraDocumentos writes the company,
 * branches and series, then the invoices from a local table, then one payment and one withholding.
 * Their stamp data goes to DATOSELECTRONICA, tied to the document by series and folio alone. The
 * other functions only read: Resumen takes search rows, the list helpers go through the view's
 * model.
 */
#include "EntornoDocumentos.h"

#include <QAbstractItemView>

#include "documents/BusquedaDocumentos.h"
#include "platform/db/Conexion.h"

namespace {

struct Doc {
  const char* serie;
  int folio;
  // A QVariant rather than an int, so that A3 can carry a null flag, distinct from 0 and 1.
  QVariant cancelada;
  const char* fecha;
  const char* nombre;
  const char* rfc;
  const char* correo;
  const char* sucursal;
  bool datos;        // has a DATOSELECTRONICA row
  const char* uuid;
  const char* codigo;
};

}  // namespace

void SiembraDocumentos(EntornoCfdi& e) {
  Conexion& c = e.con();
  Fila(c, "VARSIS", {{"RFC", "EKU9003173C9"}, {"Denominacion", "ESCUELA KEMPER URGATE"}, {"EMPRESA", "ESCUELA KEMPER URGATE"}});
  for (const char* s : {"1", "2"}) Fila(c, "SUCURSALES", {{"SUCURSAL", s}, {"CP", "42501"}, {"REGIMEN", "601"}});
  e.AgregaSerie("A", "Facturas", "30001000000500003416");
  // The kind is in capitals here and mixed case for A, so code matching "Facturas" exactly would
  // leave B out.
  e.AgregaSerie("B", "FACTURAS", "30001000000500003416");
  e.AgregaSerie("", "Facturas", "30001000000500003416");
  e.AgregaSerie("R", "Retenciones", "30001000000500003416");
  // The dates sit on day edges: a search for 2 March alone must keep A1 (00:00:00) and A4
  // (23:59:59) and drop A5, one second later.
  const Doc docs[] = {
      {"A", 1, 0, "2026-03-02T00:00:00", "COMERCIAL DEL NORTE", "CNO010101AA1", "cliente@example.com", "1", true,
       "11111111-2222-4333-8444-555555555501", ""},
      {"A", 2, 1, "2026-03-01T10:00:00", "COMERCIAL DEL NORTE", "CNO010101AA1", "", "1", true,
       "11111111-2222-4333-8444-555555555502", ""},
      {"A", 3, QVariant(), "2026-03-01T10:00:00", "PAPELERA DEL SUR", "PSU020202BB2", "", "1", true,
       "11111111-2222-4333-8444-555555555503", ""},
      {"A", 4, 0, "2026-03-02T23:59:59", "PAPELERA DEL SUR", "PSU020202BB2", "sur@example.com", "1", true, "", ""},
      {"A", 5, 0, "2026-03-03T00:00:00", "PAPELERA DEL SUR", "PSU020202BB2", "sur@example.com", "1", true,
       "11111111-2222-4333-8444-555555555505", "211"},
      {"B", 9, 0, "2026-03-01T10:00:00", "COMERCIAL DEL NORTE", "CNO010101AA1", "", "1", true,
       "11111111-2222-4333-8444-555555555509", "214"},
      {"A", 6, 0, "2026-03-01T10:00:00", "COMERCIAL DEL NORTE", "CNO010101AA1", "", "1", false, "", ""},
      {"", 7, 0, "2026-03-01T12:00:00", "O'HARA Y ASOCIADOS", "OHA030303CC3", "ohara@example.com", "1", true,
       "11111111-2222-4333-8444-555555555507", ""},
      {"A", 8, 0, "2026-03-01T10:00:00", "COMERCIAL DEL NORTE", "CNO010101AA1", "", "2", true,
       "11111111-2222-4333-8444-555555555508", ""},
  };
  for (const Doc& d : docs) {
    // Folio 1 occurs once in the table, so only A1 gets a previous number, Z 77; the others get a
    // blank series and 0.
    Fila(c, "FACTURAS", {{"SUCURSAL", d.sucursal}, {"SERIE", d.serie}, {"FOLIO", d.folio}, {"CANCELADA", d.cancelada},
                         {"FECHA", F(d.fecha)}, {"NOMBRE", d.nombre}, {"RFC", d.rfc}, {"CORREO", d.correo},
                         {"TOTAL", D("1160.00")}, {"SUBTOTAL", D("1000.00")}, {"MONEDA", "MXN"}, {"VersionCFDI", "4.0"},
                         {"SERIEANTERIOR", d.folio == 1 ? "Z" : ""}, {"FOLIOANTERIOR", d.folio == 1 ? 77 : 0}});
    // A6 gets no row at all, while A4 gets one with a blank UUID: two separate ways of lacking a
    // stamp.
    if (d.datos)
      Fila(c, "DATOSELECTRONICA", {{"SERIE", d.serie}, {"FOLIO", d.folio}, {"UUID", d.uuid},
                                   {"CODIGOCANCELACION", d.codigo}});
  }
  Fila(c, "PAGOS", {{"SUCURSAL", 1}, {"SERIE", "Q"}, {"FOLIO", 1}, {"CANCELADA", 0}, {"FECHA", F("2026-03-01T10:00:00")},
                    {"SUBTOTAL", D("0")}, {"TOTALIMPUESTO", D("0")}, {"TOTAL", D("0")}, {"CLIENTE", "1"},
                    {"NOMBRE", "COMERCIAL DEL NORTE"}, {"COLONIA", ""}, {"CIUDAD", ""}, {"ESTADO", ""}, {"CP", "42501"},
                    {"RFC", "CNO010101AA1"}, {"REGIMEN", "601"}, {"NUMCTAPAG", ""}, {"METODOPAGO", "PPD"},
                    {"LUGAREXPEDICION", "42501"}, {"CORREO", "cliente@example.com"}});
  // DATOSELECTRONICA rows name no branch or table, so series Q keeps this folio 1 apart from
  // invoice A1 and withholding R1.
  Fila(c, "DATOSELECTRONICA", {{"SERIE", "Q"}, {"FOLIO", 1}, {"UUID", "11111111-2222-4333-8444-5555555555Q1"}});
  Fila(c, "RETENCIONES", {{"SUCURSAL", "1"}, {"SERIE", "R"}, {"FOLIO", 1}, {"CANCELADA", 0},
                          {"FECHA", F("2026-03-01T10:00:00")}, {"NOMBDENRAZSOCR", "RETENIDO SA"},
                          {"RFCRECEP", "RET040404DD4"}});
  Fila(c, "DATOSELECTRONICA", {{"SERIE", "R"}, {"FOLIO", 1}, {"UUID", "11111111-2222-4333-8444-5555555555R1"}});
}

QStringList Resumen(const FilasDocumentos& filas) {
  QStringList r;
  // Keeps the order of the search; a blank series leaves the folio first, as in "7 " plus the
  // status.
  for (const QStringList& f : filas) r << f[kColSerie] + f[kColFolio] + u' ' + f[kColStatus];
  return r;
}

int FilasLista(const QAbstractItemView* lista) { return lista->model()->rowCount(); }

QString CeldaLista(const QAbstractItemView* lista, int fila, int columna) {
  // Qt's models give an invalid index outside their range, whose data() is a null QVariant and so
  // becomes empty text.
  return lista->model()->index(fila, columna).data().toString();
}
