#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>

#include "AyudaImpresion.h"
#include "platform/db/Conexion.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/Reporte.h"
#include "reports/ConsultasGestion.h"
#include "reports/forms/FRMREPORTES.h"
#include "../common/Pruebas.h"

namespace {

struct Documento {
  const char* tabla;
  const char* serie;
  int folio;
  const char* fecha;
  const char* rfc;
  const char* moneda;
  const char* tipoCambio;
  const char* subtotal;
  const char* traslados;
  const char* retenidos;  // nullptr: NULL
  const char* total;
  int cancelada;
};

// Invoices A (one in dollars, one in euros, one cancelled), a credit note and a
// payment receipt whose two payments each pay one invoice; December 2022 with
// one invoice on its last second and one on the next month's first.
const Documento kDocumentos[] = {
    {"FACTURAS", "A", 1, "2022-12-05T10:00:00", "AAA010101AAA", "MXN", "1", "100", "16", nullptr, "116", 0},
    {"FACTURAS", "A", 2, "2022-12-31T23:59:59", "BBB010101BBB", "USD", "20", "10", "1.6", "0", "11.6", 0},
    {"FACTURAS", "A", 3, "2022-12-10T09:00:00", "AAA010101AAA", "MXN", "1", "1000", "0", "0", "1000", 1},
    {"FACTURAS", "A", 4, "2022-12-15T12:00:00", "AAA010101AAA", "EUR", "21.5", "100", "16", "4", "112", 0},
    {"NOTASCRED", "NC", 5, "2022-12-15T13:00:00", "AAA010101AAA", "Peso Mexicano", "1", "50", "8", "0", "58", 0},
    {"FACTURAS", "A", 7, "2023-01-01T00:00:00", "BBB010101BBB", "MXN", "1", "10", "1.6", "0", "11.6", 0},
};

class ReportesGestion : public ::testing::Test {
protected:
  void SetUp() override {
    Conexion& c = e.con();
    c.Ejecuta("DELETE FROM SUCURSALES");
    Fila(c, "SUCURSALES", {{"SUCURSAL", "1"}, {"SERIEFACTURA", "A"}, {"SERIENOTACREDITO", "NC"}, {"SERIEPAGO", "P"}});
    Fila(c, "CLIENTES", {{"RFC", "AAA010101AAA"}, {"CONTRIBUYENTE", "CLIENTE UNO"}});
    Fila(c, "CLIENTES", {{"RFC", "BBB010101BBB"}, {"CONTRIBUYENTE", "CLIENTE DOS"}});
    Fila(c, "CLIENTES", {{"RFC", QVariant()}, {"CONTRIBUYENTE", QVariant()}});
    for (const Documento& d : kDocumentos) {
      Columnas col{{"SERIE", d.serie}, {"FOLIO", d.folio}, {"SUCURSAL", "1"}, {"FECHA", F(d.fecha)}, {"RFC", d.rfc},
                   {"NOMBRE", QStringLiteral("CLIENTE %1").arg(QLatin1String(d.rfc).left(3))}, {"MONEDA", d.moneda},
                   {"TIPOCAMBIO", D(d.tipoCambio)}, {"SUBTOTAL", D(d.subtotal)}, {"DESCUENTO", D("0")},
                   {"TOTALIMPUESTOSTRASLADADOS", D(d.traslados)}, {"TOTAL", D(d.total)}, {"CANCELADA", d.cancelada},
                   {"TIPODECOMPROBANTE", "I"}, {"METODOPAGO", "PUE"}};
      if (d.retenidos) col.push_back({"TOTALIMPUESTOSRETENIDOS", D(d.retenidos)});
      if (QLatin1String(d.tabla) == QLatin1String("NOTASCRED")) col.push_back({"CLIENTE", 1});
      Fila(c, d.tabla, col);
      Uuid(d.serie, d.folio);
    }
    // Receipt P 6 of client AAA: payment 1 pays A 1, payment 2 pays A 2. Another
    // series' receipt with the same folio has payments of its own.
    Recibo("P", 6, "AAA010101AAA", "2022-12-28T10:00:00");
    Pago("P", 6, 1, "A", 1, "116", "0");
    Pago("P", 6, 2, "A", 2, "5", "6.6");
    Recibo("Q", 6, "CCC010101CCC", "2021-05-01T10:00:00");
    Pago("Q", 6, 1, "A", 4, "1", "111");
  }
  void Uuid(const char* serie, int folio) {
    Fila(e.con(), "DATOSELECTRONICA", {{"SERIE", serie}, {"FOLIO", folio}, {"UUID", QStringLiteral("UUID-%1-%2").arg(QLatin1String(serie)).arg(folio)}});
  }
  void Recibo(const char* serie, int folio, const char* rfc, const char* fecha) {
    Fila(e.con(), "PAGOS", {{"cancelada", 0}, {"sucursal", 1}, {"serie", serie}, {"folio", folio}, {"moneda", "XXX"},
                            {"tipocambio", D("1")}, {"fecha", F(fecha)}, {"subtotal", D("0")}, {"totalimpuesto", D("0")},
                            {"cliente", "1"}, {"nombre", "CLIENTE DEL PAGO"}, {"colonia", ""}, {"ciudad", ""}, {"estado", ""},
                            {"cp", "42501"}, {"rfc", rfc}, {"regimen", "601"}, {"numctapag", ""}, {"metodopago", "PPD"},
                            {"lugarexpedicion", "42501"}});
    Uuid(serie, folio);
  }
  void Pago(const char* serie, int folio, int control, const char* serieF, int folioF, const char* pagado, const char* saldo) {
    Fila(e.con(), "RECEPCION_PAGOS", {{"SERIE", serie}, {"FOLIO", folio}, {"FECHAPAGO", F("2022-12-28T10:00:00")},
                                      {"FORMADEPAGOP", "03"}, {"MONEDAP", "MXN"}, {"TIPOCAMBIOP", D("1")}, {"MONTO", D(pagado)},
                                      {"CONTROL_RP", control}});
    Fila(e.con(), "PAGOS_DETDR", {{"SERIE", serie}, {"FOLIO", folio}, {"SERIEF", serieF}, {"FOLIOF", folioF},
                                  {"IMPSALDOANT", D("116")}, {"IMPPAGADO", D(pagado)}, {"IMPSALDOINSOLUTO", D(saldo)},
                                  {"NUMPARCIALIDAD", 1}, {"CONTROL_RP", control}});
  }
  // The statement's rows as "SERIE-FOLIO" (the receipt's for the payments list).
  QString Filas(const ConsultaGestion& c) {
    QStringList r;
    Registros f = e.con().Consulta(c.sql, c.parametros);
    const QString serie = c.pagos ? QStringLiteral("SERIEPAG") : QStringLiteral("SERIE");
    const QString folio = c.pagos ? QStringLiteral("FOLIOPAG") : QStringLiteral("FOLIO");
    while (f.Siguiente()) r << f.Texto(serie) + u'-' + QString::number(f.Entero(folio));
    return r.join(u' ');
  }
  EntornoCfdi e;
};

TEST_F(ReportesGestion, ReporteGeneralTablaDeDecision) {
  const QDate dic1(2022, 12, 1), dic12(2022, 12, 12), dic31(2022, 12, 31), ene(2023, 1, 1), ene31(2023, 1, 31);
  struct Caso {
    const char* nombre;
    FiltrosGeneral f;
    const char* esperado;  // rows, or the message
  };
  const QString rfc = QStringLiteral("AAA010101AAA"), nombre = QStringLiteral("CLIENTE UNO");
  const Caso casos[] = {
      {"nada", {}, "Debe de Seleccionar Serie, RazonSocial y/o Fecha para realizar la busqueda"},
      {"solo fechas", {{}, {}, {}, 0, 0, true, dic1, dic31}, "Debe de Seleccionar Serie, RazonSocial y/o Fecha para realizar la busqueda"},
      {"cliente", {rfc, nombre, {}, 0, 0, false, {}, {}}, "A-1 A-3 A-4 NC-5 P-6 P-6"},
      {"cliente y serie: folios ignorados", {rfc, nombre, QStringLiteral(" A "), 2, 2, false, {}, {}}, "A-1 A-3 A-4"},
      {"cliente, serie y fechas", {rfc, nombre, QStringLiteral("A"), 0, 0, true, dic1, dic12}, "A-1 A-3"},
      {"cliente y fechas", {QStringLiteral("BBB010101BBB"), QStringLiteral("CLIENTE DOS"), {}, 0, 0, true, ene, ene31}, "A-7"},
      {"fechas sin serie", {{}, QStringLiteral("NADIE"), {}, 0, 0, true, dic1, dic31}, "A-1 A-2 A-3 A-4 NC-5 P-6 P-6"},
      {"fechas, solo folio inicial", {{}, QStringLiteral("NADIE"), {}, 2, 0, true, dic1, dic31}, "Debe de especificar el Folio Final"},
      {"fechas, solo folio final", {{}, QStringLiteral("NADIE"), {}, 0, 3, true, dic1, dic31}, "Debe de especificar el Folio Inicial"},
      {"fechas y folios", {QStringLiteral("AAA010101AAA"), {}, {}, 2, 3, true, dic1, dic31}, "A-2 A-3"},
      {"serie y fechas", {{}, {}, QStringLiteral("A"), 0, 0, true, dic1, dic31}, "A-1 A-2 A-3 A-4"},
      {"serie, fechas y folios", {{}, {}, QStringLiteral("A"), 1, 2, true, dic1, dic31}, "A-1 A-2"},
      {"serie, fechas y medio rango", {{}, {}, QStringLiteral("A"), 1, 0, true, dic1, dic31}, "Debe de especificar el Folio Final"},
      {"sin serie ni fechas", {{}, QStringLiteral("NADIE"), {}, 0, 0, false, {}, {}}, "Debe de especificar al menos\r Serie, Folio o Fecha"},
      {"folios sin serie ni fechas", {{}, QStringLiteral("NADIE"), {}, 1, 2, false, {}, {}}, "Debe de especificar al menos\r Serie, Folio o Fecha"},
      {"serie, solo folio final", {{}, {}, QStringLiteral("A"), 0, 20, false, {}, {}}, "Debe de especificar el Folio Inicial"},
      {"serie, solo folio inicial", {{}, {}, QStringLiteral("A"), 20, 0, false, {}, {}}, "Debe de especificar el Folio Final"},
      {"serie", {{}, {}, QStringLiteral("A"), 0, 0, false, {}, {}}, "A-1 A-2 A-3 A-4 A-7"},
      {"serie y folios", {{}, {}, QStringLiteral("A"), 2, 3, false, {}, {}}, "A-2 A-3"},
      {"serie de notas", {{}, {}, QStringLiteral("NC"), 0, 0, false, {}, {}}, "NC-5"},
      {"serie desconocida", {{}, {}, QStringLiteral("Z"), 0, 0, false, {}, {}}, "La serie Z no está configurada en ninguna sucursal"},
      // Two payments each paying one document: two rows.
      {"serie de pagos", {{}, {}, QStringLiteral("P"), 0, 0, false, {}, {}}, "P-6 P-6"},
  };
  for (const Caso& c : casos) {
    const ConsultaGestion r = ConsultaReporteGeneral(e.con(), c.f);
    EXPECT_EQ(r.mensaje.isEmpty() ? Filas(r) : r.mensaje, QString::fromUtf8(c.esperado)) << c.nombre;
  }
}

TEST_F(ReportesGestion, SerieDePagosEnUnaSucursalPosteriorEsDePagos) {
  Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "2"}, {"SERIEFACTURA", "X"}, {"SERIEPAGO", "NC"}});
  EXPECT_EQ(TablaDeSerie(e.con(), QStringLiteral("NC")), QStringLiteral("PAGOS"));
  EXPECT_EQ(TablaDeSerie(e.con(), QStringLiteral("nc")), QString());
}

TEST_F(ReportesGestion, ReportePeriodoDiciembreEnPdf) {
  FRMREPORTES forma(e.sesion);
  forma.Form_Load();
  std::vector<std::shared_ptr<Reporte>> mostrados;
  forma.muestra = [&](std::shared_ptr<Reporte> r) { mostrados.push_back(r); };
  // No period chosen: a message and nothing run.
  forma.CmdSHP->click();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{QStringLiteral("No se ha especificado Periodo y Año")});
  EXPECT_TRUE(mostrados.empty());
  forma.dtpAnio->setDate(QDate(2022, 6, 1));
  forma.CmbPeriodo->setCurrentText(QStringLiteral("Noviembre"));
  forma.CmdSHP->click();
  EXPECT_TRUE(mostrados.empty()) << "un mes sin documentos no muestra nada";
  forma.CmbPeriodo->setCurrentText(QStringLiteral("Diciembre"));
  forma.CmdSHP->click();
  ASSERT_EQ(mostrados.size(), 1u);
  EXPECT_EQ(e.mensajes.Textos().size(), 1);
  Reporte& r = *mostrados[0];
  r.Ejecuta();
  const QString pdf = CarpetaTemporal() + QStringLiteral("/ReporteDocumentos.pdf");
  ASSERT_TRUE(ExportaPdf(*r.PaginasGeneradas(), pdf).ok);
  GuardaArtefacto(pdf);
  const QString t = TextoPdf(pdf);
  // Rows: dates as mm/dd/yyyy, the cancelled one shown, dollars and euros in pesos.
  for (const char* s : {"Reporte de Documentos Emitidos", "12/05/2022", "12/31/2022", "UUID-A-3", "$1,000.00", "$232.00",
                        "$2,408.00", "$86.00"})
    EXPECT_TRUE(t.contains(QLatin1String(s))) << s << "\n" << t.toStdString();
  EXPECT_FALSE(t.contains(QLatin1String("UUID-A-7")));
  // Totals without the cancelled invoice: 100 + 200 + 2150; 16 + 32 + 344; 0 + 0 + 86; 116 + 232 + 2408.
  const QString totales = t.section(QLatin1Char('\n'), -4);
  for (const char* s : {"$2,450.00", "$392.00", "$86.00", "$2,756.00"})
    EXPECT_TRUE(t.contains(QLatin1String(s))) << s << "\n" << t.toStdString();
  EXPECT_TRUE(totales.contains(QLatin1String("$2,756.00"))) << totales.toStdString();

  forma.SSTab1->setCurrentIndex(1);
  forma.resize(forma.sizeHint());
  const QString png = CarpetaTemporal() + QStringLiteral("/FRMREPORTES.png");
  forma.grab().save(png);
  GuardaArtefacto(png);
}

TEST_F(ReportesGestion, ReporteGeneralDesdeLaForma) {
  FRMREPORTES forma(e.sesion);
  forma.Form_Load();
  std::vector<std::shared_ptr<Reporte>> mostrados;
  forma.muestra = [&](std::shared_ptr<Reporte> r) { mostrados.push_back(r); };
  // Series listed from the branches; clients with NULL fields list as empty.
  EXPECT_EQ(forma.TXTSERIE->currentText(), QStringLiteral("A"));
  EXPECT_EQ(forma.TXTSERIE->count(), 3);
  EXPECT_EQ(forma.txtRFC->count(), 3);
  // Picking a client by RFC fills the name.
  forma.txtRFC->setEditText(QStringLiteral("BBB010101BBB"));
  forma.LlenarCampos_txtRFC(forma.txtRFC);
  EXPECT_EQ(forma.txtNombreCliente->currentText(), QStringLiteral("CLIENTE DOS"));
  forma.CmdExportarPDF->click();
  ASSERT_EQ(mostrados.size(), 1u);
  mostrados[0]->Ejecuta();
  EXPECT_EQ(mostrados[0]->Datos().filas.size(), 2u);  // A 2 and A 7 of client BBB in series A
  EXPECT_TRUE(e.mensajes.Textos().isEmpty());
}

}  // namespace
