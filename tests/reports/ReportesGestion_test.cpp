#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include "catalogs/AlmacenMaestros.h"
#include "AyudaImpresion.h"
#include "platform/db/Conexion.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/Reporte.h"
#include "reports/ArRepCobranzaPag.h"
#include "reports/ArRepDocDetalle.h"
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
    // Lines: A 1 has two (taxes on the first), the cancelled A 3 one, A 4 one
    // without CONTROL whose taxes are kept under CONTROL 0.
    Linea("DETFAC", "A", 1, 1, 1, "TORNILLO ACERO", "31161500", "2", "25", "50");
    Linea("DETFAC", "A", 1, 2, 2, "SERVICIO DE FLETE", "78101800", "1", "50", "50");
    Linea("DETFAC", "A", 2, 1, 1, "LICENCIA ANUAL", "43232300", "1", "10", "10");
    Linea("DETFAC", "A", 3, 1, 1, "LINEA CANCELADA", "01010101", "1", "1000", "1000");
    Linea("DETFAC", "A", 4, QVariant(), 1, "ASESORIA EN EUROS", "80101500", "1", "100", "100");
    Impuesto("A", 1, 1, "Traslado", "50", "0.16", "8");
    Impuesto("A", 1, 1, "Retencion", "50", "0.106667", "5.333350");
    Impuesto("A", 4, 0, "Traslado", "100", "0.16", "16");
  }
  void Linea(const char* tabla, const char* serie, int folio, const QVariant& control, int partida, const char* descripcion,
             const char* prodServ, const char* cantidad, const char* precio, const char* importe) {
    Fila(e.con(), tabla, {{"SERIE", serie}, {"FOLIO", folio}, {"CONTROL", control}, {"PARTIDA", partida},
                          {"ARTICULO", QStringLiteral("ART-%1").arg(partida)}, {"DESCRIPCION", descripcion},
                          {"CLAVEPRODSERV", prodServ}, {"CLAVEUNIDAD", "H87"}, {"CANTIDAD", D(cantidad)},
                          {"PRECIO", D(precio)}, {"DESCUENTOART", D("0")}, {"IMPORTE", D(importe)}});
  }
  void Impuesto(const char* serie, int folio, int control, const char* tipo, const char* base, const char* tasa, const char* importe) {
    Fila(e.con(), "IMPUESTOS", {{"SERIE", serie}, {"FOLIO", folio}, {"CONTROL", control}, {"PARTIDA", 1},
                                {"RETENCIONOTRASLADO", tipo}, {"BASE", D(base)}, {"IMPUESTO", "002"},
                                {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D(tasa)}, {"IMPORTE", D(importe)}});
  }
  void Uuid(const char* serie, int folio) {
    Fila(e.con(), "DATOSELECTRONICA", {{"SERIE", serie}, {"FOLIO", folio}, {"UUID", QStringLiteral("UUID-%1-%2").arg(QLatin1String(serie)).arg(folio)}});
  }
  void Recibo(const char* serie, int folio, const char* rfc, const char* fecha, int cancelada = 0) {
    Fila(e.con(), "PAGOS", {{"cancelada", cancelada}, {"sucursal", 1}, {"serie", serie}, {"folio", folio}, {"moneda", "XXX"},
                            {"tipocambio", D("1")}, {"fecha", F(fecha)}, {"subtotal", D("0")}, {"totalimpuesto", D("0")},
                            {"cliente", "1"}, {"nombre", "CLIENTE DEL PAGO"}, {"colonia", ""}, {"ciudad", ""}, {"estado", ""},
                            {"cp", "42501"}, {"rfc", rfc}, {"regimen", "601"}, {"numctapag", ""}, {"metodopago", "PPD"},
                            {"lugarexpedicion", "42501"}});
    Uuid(serie, folio);
  }
  // A payment and the document it pays; the document's currency and equivalence
  // only for a document outside the system.
  void Pago(const char* serie, int folio, int control, const char* serieF, int folioF, const char* pagado, const char* saldo,
            const char* moneda = "MXN", const char* tipoCambio = "1", const char* monedaDR = nullptr,
            const char* equivalencia = nullptr) {
    Fila(e.con(), "RECEPCION_PAGOS", {{"SERIE", serie}, {"FOLIO", folio}, {"FECHAPAGO", F("2022-12-28T10:00:00")},
                                      {"FORMADEPAGOP", "03"}, {"MONEDAP", moneda}, {"TIPOCAMBIOP", D(tipoCambio)}, {"MONTO", D(pagado)},
                                      {"CONTROL_RP", control}});
    Fila(e.con(), "PAGOS_DETDR", {{"SERIE", serie}, {"FOLIO", folio}, {"SERIEF", serieF}, {"FOLIOF", folioF},
                                  {"IMPSALDOANT", D("116")}, {"IMPPAGADO", D(pagado)}, {"IMPSALDOINSOLUTO", D(saldo)},
                                  {"NUMPARCIALIDAD", 1}, {"CONTROL_RP", control},
                                  {"MONEDADR", monedaDR ? QVariant(monedaDR) : QVariant()},
                                  {"EQUIVALENCIA_DR", equivalencia ? D(equivalencia) : QVariant()}});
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
  // A form of the test's database whose layouts are kept instead of shown.
  struct Forma {
    explicit Forma(EntornoCfdi& e) : f(e.sesion) {
      f.Form_Load();
      f.muestra = [this](std::shared_ptr<Reporte> r) { mostrados.push_back(r); };
    }
    // The period report of December 2022 for one kind.
    void Diciembre(QRadioButton* opcion, bool detalle, bool impuestos) {
      opcion->setChecked(true);
      f.dtpAnio->setDate(QDate(2022, 6, 1));
      f.CmbPeriodo->setCurrentText(QStringLiteral("Diciembre"));
      f.chkDetallePeriodo->setChecked(detalle);
      f.chkDetalleImpuestosPeriodo->setChecked(impuestos);
      f.CmdSHP->click();
    }
    FRMREPORTES f;
    std::vector<std::shared_ptr<Reporte>> mostrados;
  };
  // Runs a layout, writes its PDF (and a picture of page 1) as an artefact and returns the PDF's text.
  static QString Pdf(Reporte& r, const QString& nombre) {
    r.Ejecuta();
    const QString pdf = CarpetaTemporal() + u'/' + nombre + QStringLiteral(".pdf");
    EXPECT_TRUE(ExportaPdf(*r.PaginasGeneradas(), pdf).ok);
    GuardaArtefacto(pdf);
    GuardaArtefacto(PngPagina1(pdf), nombre + QStringLiteral(".png"));
    return TextoPdf(pdf);
  }
  // Texts and backgrounds of the printed elements of a control, in page order.
  static std::vector<std::pair<QString, QColor>> Elementos(const Reporte& r, const QString& control) {
    std::vector<std::pair<QString, QColor>> v;
    for (const Pagina& p : *r.PaginasGeneradas())
      for (const Elemento& el : p.elementos)
        if (el.nombre == control) v.push_back({el.texto, el.fondo});
    return v;
  }
  // The layout shown, as the class that only it has the control of (layouts are not polymorphic).
  static ARREPDOCDETALLE* Detallado(const std::shared_ptr<Reporte>& r) {
    return r->TieneControl(QStringLiteral("SubReporteDetFac")) ? static_cast<ARREPDOCDETALLE*>(r.get()) : nullptr;
  }
  static ARREPCOBRANZAPAG* DePagos(const std::shared_ptr<Reporte>& r) {
    return r->TieneControl(QStringLiteral("txtSaldoTotal")) ? static_cast<ARREPCOBRANZAPAG*>(r.get()) : nullptr;
  }
  static void Contiene(const QString& texto, std::initializer_list<const char*> partes) {
    for (const char* s : partes) EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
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
      {"nada", {}, "Debe de Seleccionar Serie, RazonSocial y/o Fecha para realizar la búsqueda"},
      {"solo fechas", {{}, {}, {}, 0, 0, true, dic1, dic31}, "Debe de Seleccionar Serie, RazonSocial y/o Fecha para realizar la búsqueda"},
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

// The form's filter lists: series branch by branch in the columns' order, blank
// and NULL ones left out; clients sorted with a NULL one as ""; a client found
// by its whole RFC or name only.
TEST_F(ReportesGestion, ListasDelFormulario) {
  Conexion& c = e.con();
  c.Ejecuta("UPDATE SUCURSALES SET SERIENOTACARGO = ' ', SERIENOTADESCUENTO = 'ND' WHERE SUCURSAL = '1'");
  Fila(c, "SUCURSALES", {{"SUCURSAL", "2"}, {"SERIEFACTURA", ""}, {"SERIENOTACARGO", "B"}});
  EXPECT_EQ(SeriesReporte(c), (QStringList{"A", "NC", "ND", "P", "B"}));
  for (const bool rfc : {true, false}) {
    QStringList l = ColumnaClientesReporte(c, rfc);
    ASSERT_EQ(l.size(), 3) << rfc;
    EXPECT_EQ(l.removeAll(QString()), 1) << rfc;
    EXPECT_EQ(l, rfc ? QStringList({"AAA010101AAA", "BBB010101BBB"}) : QStringList({"CLIENTE DOS", "CLIENTE UNO"}));
  }
  using Clientes = std::vector<std::pair<QString, QString>>;
  EXPECT_EQ(AlmacenMaestros(c).ClientesDe("BBB010101BBB", true), (Clientes{{"BBB010101BBB", "CLIENTE DOS"}}));
  EXPECT_EQ(AlmacenMaestros(c).ClientesDe("CLIENTE UNO", false), (Clientes{{"AAA010101AAA", "CLIENTE UNO"}}));
  EXPECT_TRUE(AlmacenMaestros(c).ClientesDe("CLIENTE UNO", true).empty());
  EXPECT_TRUE(AlmacenMaestros(c).ClientesDe("BBB", true).empty());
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

// Typing in a client box completes it from its list, the completed part
// selected; a box emptied by Backspace empties both.
TEST_F(ReportesGestion, CajasDeClienteSeCompletanYSeVacian) {
  FRMREPORTES forma(e.sesion);
  forma.Form_Load();
  const struct {
    const char* nombre;
    QComboBox* caja;
    const char* teclas;
    const char* texto;
    const char* seleccion;
  } casos[] = {
      {"rfc", forma.txtRFC, "bb", "BBB010101BBB", "B010101BBB"},
      {"nombre", forma.txtNombreCliente, "cliente u", "CLIENTE UNO", "NO"},
      {"sin_coincidencia", forma.txtRFC, "x", "X", ""},
  };
  for (const auto& c : casos) {
    forma.txtRFC->setEditText(QString());
    forma.txtNombreCliente->setEditText(QString());
    QTest::keyClicks(c.caja->lineEdit(), QString::fromUtf8(c.teclas));
    EXPECT_EQ(c.caja->currentText(), QString::fromUtf8(c.texto)) << c.nombre;
    EXPECT_EQ(c.caja->lineEdit()->selectedText(), QString::fromUtf8(c.seleccion)) << c.nombre;
  }
  forma.txtRFC->setEditText(QStringLiteral("AAA010101AAA"));
  forma.txtNombreCliente->setEditText(QStringLiteral("CLIENTE UNO"));
  forma.txtNombreCliente->lineEdit()->selectAll();
  QTest::keyClick(forma.txtNombreCliente->lineEdit(), Qt::Key_Backspace);
  EXPECT_EQ(forma.txtRFC->currentText(), QString());
  EXPECT_EQ(forma.txtNombreCliente->currentText(), QString());
}

TEST_F(ReportesGestion, ReporteDetalladoConImpuestosEnPdf) {
  Forma forma(e);
  // Both detailed boxes ticked: refused, nothing shown.
  forma.Diciembre(forma.f.optFacturas, true, true);
  EXPECT_EQ(e.mensajes.Textos(), QStringList{QStringLiteral("Seleccione Sólo una opción de reporte detallado")});
  ASSERT_TRUE(forma.mostrados.empty());
  forma.Diciembre(forma.f.optFacturas, false, true);
  ASSERT_EQ(forma.mostrados.size(), 1u);
  auto* r = Detallado(forma.mostrados[0]);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->IMPUESTOS, 1);
  EXPECT_EQ(r->Tabla, QStringLiteral("FACTURAS"));
  const QString t = Pdf(*r, QStringLiteral("ReporteDetalladoImpuestos"));
  // Rows with dd/mm/yyyy dates, dollars and euros in pesos, lines and their keys.
  Contiene(t, {"Reporte de Documentos Emitidos", "05/12/2022", "31/12/2022", "10/12/2022", "15/12/2022", "CLIENTE AAA",
               "$232.00", "$2,408.00", "$1,000.00", "TORNILLO ACERO", "SERVICIO DE FLETE", "LICENCIA ANUAL",
               "ASESORIA EN EUROS", "CLAVE PRODSERV:", "31161500", "CLAVE UNIDAD:", "H87", "$25.00"});
  // The cancelled invoice is listed without its lines; totals leave it out:
  // 100 + 200 + 2150; 0; 16 + 32 + 344; 0 + 0 + 86; 116 + 232 + 2408.
  EXPECT_FALSE(t.contains(QLatin1String("LINEA CANCELADA")));
  const QString totales = t.section(QStringLiteral("TOTAL SUBT."), -1);
  Contiene(totales, {"$2,450.00", "$0.00", "$392.00", "$86.00", "$2,756.00"});
  EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Página\\s+1\\s+de\\s+1")))) << t.toStdString();
  // Taxes only under the lines that have them (A 1's first, A 4's kept under CONTROL 0).
  EXPECT_EQ(t.count(QStringLiteral("Impuestos por Partida")), 2) << t.toStdString();
  Contiene(t, {"Retencion", "0.106667", "5.33", "0.160000", "16.00"});
  // Status shown as A or C, the cancelled row light red; one separator rule
  // (between A 1's two lines, none above a document's first line).
  const auto estatus = Elementos(*r, QStringLiteral("Field8"));
  ASSERT_EQ(estatus.size(), 4u);
  const QString esperados[] = {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("A")};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(estatus[i].first, esperados[i]) << i;
    EXPECT_EQ(estatus[i].second, esperados[i] == QLatin1String("C") ? QColor(255, 128, 128) : QColor(Qt::white)) << i;
  }
  EXPECT_EQ(Elementos(*r, QStringLiteral("Line2")).size(), 1u);

  // Without taxes: the same lines, no taxes.
  forma.Diciembre(forma.f.optFacturas, true, false);
  ASSERT_EQ(forma.mostrados.size(), 2u);
  ASSERT_NE(Detallado(forma.mostrados[1]), nullptr);
  EXPECT_EQ(Detallado(forma.mostrados[1])->IMPUESTOS, 0);
  const QString s = Pdf(*forma.mostrados[1], QStringLiteral("ReporteDetallado"));
  Contiene(s, {"TORNILLO ACERO", "ASESORIA EN EUROS", "$2,756.00"});
  EXPECT_FALSE(s.contains(QLatin1String("Impuestos por Partida")));

  forma.f.resize(forma.f.sizeHint());
  const QString png = CarpetaTemporal() + QStringLiteral("/FRMREPORTES-periodo.png");
  forma.f.grab().save(png);
  GuardaArtefacto(png);
}

TEST_F(ReportesGestion, DocumentoSinSerieSeSumaConSusLineas) {
  Fila(e.con(), "FACTURAS", {{"SERIE", ""}, {"FOLIO", 20}, {"SUCURSAL", "1"}, {"FECHA", F("2022-12-22T10:00:00")},
                             {"RFC", "BBB010101BBB"}, {"NOMBRE", "CLIENTE BBB"}, {"MONEDA", "MXN"}, {"TIPOCAMBIO", D("1")},
                             {"SUBTOTAL", D("50")}, {"DESCUENTO", D("0")}, {"TOTALIMPUESTOSTRASLADADOS", D("8")},
                             {"TOTALIMPUESTOSRETENIDOS", D("0")}, {"TOTAL", D("58")}, {"CANCELADA", 0},
                             {"TIPODECOMPROBANTE", "I"}, {"METODOPAGO", "PUE"}});
  Uuid("", 20);
  Linea("DETFAC", "", 20, 1, 1, "VENTA SIN SERIE", "01010101", "1", "50", "50");
  Forma forma(e);
  forma.Diciembre(forma.f.optFacturas, true, false);
  ASSERT_EQ(forma.mostrados.size(), 1u);
  const QString t = Pdf(*forma.mostrados[0], QStringLiteral("DocumentoSinSerie"));
  // 2450 + 50; 392 + 8; 2756 + 58.
  Contiene(t, {"VENTA SIN SERIE"});
  Contiene(t.section(QStringLiteral("TOTAL SUBT."), -1), {"$2,500.00", "$400.00", "$2,814.00"});
}

TEST_F(ReportesGestion, NotaDeDescuentoEnDolaresSeConvierte) {
  Fila(e.con(), "NOTASDESC", {{"SERIE", "ND"}, {"FOLIO", 8}, {"SUCURSAL", "1"}, {"FECHA", F("2022-12-20T10:00:00")},
                              {"RFC", "BBB010101BBB"}, {"NOMBRE", "CLIENTE BBB"}, {"MONEDA", "USD"}, {"TIPOCAMBIO", D("20")},
                              {"SUBTOTAL", D("10")}, {"DESCUENTO", D("0")}, {"TOTALIMPUESTOSTRASLADADOS", D("1.6")},
                              {"TOTALIMPUESTOSRETENIDOS", D("0")}, {"TOTAL", D("11.6")}, {"CANCELADA", 0},
                              {"TIPODECOMPROBANTE", "E"}, {"METODOPAGO", "PUE"}});
  Uuid("ND", 8);
  Linea("DETNDESC", "ND", 8, 1, 1, "DESCUENTO POR VOLUMEN", "84111506", "1", "10", "10");
  Forma forma(e);
  forma.Diciembre(forma.f.optNotasDesc, true, false);
  ASSERT_EQ(forma.mostrados.size(), 1u);
  ASSERT_NE(Detallado(forma.mostrados[0]), nullptr);
  EXPECT_EQ(Detallado(forma.mostrados[0])->Tabla, QStringLiteral("NOTASDESC"));
  const QString t = Pdf(*forma.mostrados[0], QStringLiteral("NotaDescuentoDolares"));
  // 10 + 1.6 = 11.6 dollars at 20 pesos; the line in the note's own currency.
  Contiene(t, {"20/12/2022", "DESCUENTO POR VOLUMEN", "$200.00", "$32.00", "$232.00", "$10.00"});
  EXPECT_FALSE(t.contains(QLatin1String("$11.60"))) << t.toStdString();
}

TEST_F(ReportesGestion, ReporteDetalladoCombinadoNoLeeLineas) {
  Forma forma(e);
  forma.f.TXTSERIE->setEditText(QString());
  forma.f.txtRFC->setEditText(QStringLiteral("AAA010101AAA"));
  forma.f.LlenarCampos_txtRFC(forma.f.txtRFC);
  forma.f.chkDetalle->setChecked(true);
  forma.f.CmdExportarPDF->click();
  ASSERT_EQ(forma.mostrados.size(), 1u);
  ASSERT_NE(Detallado(forma.mostrados[0]), nullptr);
  auto& r = *Detallado(forma.mostrados[0]);
  EXPECT_TRUE(r.Tabla.isEmpty());
  const QString t = Pdf(r, QStringLiteral("ReporteDetalladoCombinado"));
  // A 1, A 3 (cancelled), A 4, NC 5 and the receipt's two rows; no lines.
  Contiene(t, {"05/12/2022", "15/12/2022", "28/12/2022", "$58.00"});
  EXPECT_FALSE(t.contains(QLatin1String("TORNILLO ACERO")));
  EXPECT_EQ(Elementos(r, QStringLiteral("Field8")).size(), 6u);
}

TEST_F(ReportesGestion, DolaresSinTipoCambioSeMarcanYQuedanFueraDeLosTotales) {
  // Dollar invoices whose rate is 0 or missing cannot be told in pesos.
  for (const auto& [folio, tipoCambio] : {std::pair{8, QVariant(D("0"))}, std::pair{9, QVariant()}}) {
    Fila(e.con(), "FACTURAS", {{"SERIE", "A"}, {"FOLIO", folio}, {"SUCURSAL", "1"}, {"FECHA", F("2022-12-16T10:00:00")},
                               {"RFC", "BBB010101BBB"}, {"NOMBRE", "CLIENTE BBB"}, {"MONEDA", "USD"}, {"TIPOCAMBIO", tipoCambio},
                               {"SUBTOTAL", D("10")}, {"DESCUENTO", D("0")}, {"TOTALIMPUESTOSTRASLADADOS", D("1.6")},
                               {"TOTALIMPUESTOSRETENIDOS", D("0")}, {"TOTAL", D("11.6")}, {"CANCELADA", 0},
                               {"TIPODECOMPROBANTE", "I"}, {"METODOPAGO", "PUE"}});
    Uuid("A", folio);
  }
  // The general report of series A in December, as the form runs it.
  Forma forma(e);
  forma.f.TXTSERIE->setEditText(QStringLiteral("A"));
  forma.f.CHKFECHA->setChecked(true);
  forma.f.dtpfecha->setDate(QDate(2022, 12, 1));
  forma.f.dtpfechafin->setDate(QDate(2022, 12, 31));
  forma.f.CmdExportarPDF->click();
  ASSERT_EQ(forma.mostrados.size(), 1u);
  const QString t = Pdf(*forma.mostrados[0], QStringLiteral("DolaresSinTipoCambio"));
  // Each shows its amounts in dollars, marked; converted rows keep their pesos.
  EXPECT_EQ(t.count(QStringLiteral("11.60 USD")), 2) << t.toStdString();
  EXPECT_EQ(t.count(QStringLiteral("10.00 USD")), 2) << t.toStdString();
  Contiene(t, {"$232.00", "$2,408.00"});
  EXPECT_FALSE(t.contains(QLatin1String("$11.60"))) << t.toStdString();
  // Totals as without them: 116 + 232 + 2408.
  Contiene(t.section(QStringLiteral("USD"), -1), {"$2,756.00"});
}

TEST_F(ReportesGestion, ReportePagosEnPdf) {
  // Receipt P 9 (December): one payment in dollars paying the euro invoice A 4
  // after an earlier one, one in euros paying the peso invoice A 7; receipt P 10
  // cancelled; receipt P 11 pays in pesos a dollar document outside the system
  // (116 dollars, 0.05 dollars to the peso).
  Recibo("P", 9, "CCC010101CCC", "2022-12-20T10:00:00");
  Pago("P", 9, 1, "A", 4, "5", "100", "USD", "20");
  Pago("P", 9, 2, "A", 7, "2", "9.6", "EUR", "21.5");
  Recibo("P", 10, "AAA010101AAA", "2022-12-21T10:00:00", 1);
  Pago("P", 10, 1, "A", 1, "50", "66");
  Recibo("P", 11, "DDD010101DDD", "2022-12-22T10:00:00");
  Pago("P", 11, 1, "EXT", 1, "16", "100", "MXN", "1", "USD", "0.05");
  Forma forma(e);
  // The detailed boxes do not apply to the payments list.
  forma.Diciembre(forma.f.optRecPag, true, false);
  ASSERT_EQ(forma.mostrados.size(), 1u);
  auto* r = DePagos(forma.mostrados[0]);
  ASSERT_NE(r, nullptr);
  const QString t = Pdf(*r, QStringLiteral("ReportePagos"));
  // Each amount is in the paid document's currency and is converted from it.
  Contiene(t, {"Reporte de Recibos de Pagos", "28/12/2022", "UUID-P-6", "UUID-P-9", "CLIENTE DEL PAGO", "USD", "EUR",
               // P 6 in pesos: A 1 in pesos; A 2 (11.6, 5 and 6.6 dollars at 20).
               "$116.00", "$232.00", "$100.00", "$132.00",
               // P 9 in dollars: A 4 (112, 5 and 100 euros at 21.5); in euros: A 7 in pesos.
               "$2,408.00", "$107.50", "$2,150.00", "$11.60", "$2.00", "$9.60",
               // P 11 in pesos: 116, 16 and 100 dollars at 1 / 0.05.
               "$2,320.00", "$320.00", "$2,000.00"});
  for (const char* mal : {"$2,240.00", "$249.40", "$43.00", "$206.40"})
    EXPECT_FALSE(t.contains(QLatin1String(mal))) << mal;
  // Two payments of P 6, two of P 9, the cancelled P 10 and P 11: six rows, P 10 out of the totals.
  const auto estatus = Elementos(*r, QStringLiteral("txtStatus"));
  ASSERT_EQ(estatus.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(estatus[i].first, i == 4 ? QStringLiteral("C") : QStringLiteral("A")) << i;
    EXPECT_EQ(estatus[i].second, i == 4 ? QColor(255, 128, 128) : QColor(Qt::white)) << i;
  }
  const QStringList folios = [&] {
    QStringList l;
    for (const auto& [texto, fondo] : Elementos(*r, QStringLiteral("txtFolioPag"))) l << texto;
    return l;
  }();
  EXPECT_EQ(folios.join(u' '), QStringLiteral("6 6 9 9 10 11"));
  // Totals: 116 + 232 + 2408 + 11.6 + 2320; 116 + 100 + 107.5 + 2 + 320;
  // 0 + 132 + 2150 + 9.6 + 2000; the balance is the documents' total less the paid amounts.
  const QString pie = t.section(QStringLiteral("$2,000.00"), -1);
  Contiene(pie, {"$5,087.60", "$645.50", "$4,291.60", "Saldo Total:", "$4,442.10"});
  EXPECT_EQ(Elementos(*r, QStringLiteral("txtSaldoTotal")).at(0).first, QStringLiteral("$4,442.10"));

  forma.f.SSTab1->setCurrentIndex(0);
  forma.f.resize(forma.f.sizeHint());
  const QString png = CarpetaTemporal() + QStringLiteral("/FRMREPORTES-pagos.png");
  forma.f.grab().save(png);
  GuardaArtefacto(png);
}

// Receipt P 12 pays in pesos the dollar invoice A 8, stored without an exchange
// rate: its amounts cannot be told in pesos, so the list shows them in dollars,
// marked, and leaves them out of the totals, as the general report does.
TEST_F(ReportesGestion, PagoDeFacturaEnDolaresSinTipoCambioSeMarcaYQuedaFueraDeLosTotales) {
  Fila(e.con(), "FACTURAS", {{"SERIE", "A"}, {"FOLIO", 8}, {"SUCURSAL", "1"}, {"FECHA", F("2022-12-16T10:00:00")},
                             {"RFC", "BBB010101BBB"}, {"NOMBRE", "CLIENTE BBB"}, {"MONEDA", "USD"}, {"TIPOCAMBIO", QVariant()},
                             {"SUBTOTAL", D("10")}, {"DESCUENTO", D("0")}, {"TOTALIMPUESTOSTRASLADADOS", D("1.6")},
                             {"TOTALIMPUESTOSRETENIDOS", D("0")}, {"TOTAL", D("11.6")}, {"CANCELADA", 0},
                             {"TIPODECOMPROBANTE", "I"}, {"METODOPAGO", "PPD"}});
  Uuid("A", 8);
  Recibo("P", 12, "BBB010101BBB", "2022-12-22T10:00:00");
  Pago("P", 12, 1, "A", 8, "5", "6.6");
  Forma forma(e);
  forma.Diciembre(forma.f.optRecPag, false, false);
  ASSERT_EQ(forma.mostrados.size(), 1u);
  auto* r = DePagos(forma.mostrados[0]);
  ASSERT_NE(r, nullptr);
  const QString t = Pdf(*r, QStringLiteral("PagoSinTipoCambio"));
  for (const char* marcado : {"11.60 USD", "5.00 USD", "6.60 USD"})
    EXPECT_EQ(t.count(QLatin1String(marcado)), 1) << marcado << "\n" << t.toStdString();
  EXPECT_FALSE(t.contains(QLatin1String("$11.60"))) << t.toStdString();
  // Totals of receipt P 6 alone: 116 + 232; 116 + 100; 0 + 132; 348 less 216.
  const QString pie = t.section(QStringLiteral("6.60 USD"), -1);
  Contiene(pie, {"$348.00", "$216.00", "$132.00", "Saldo Total:"});
  EXPECT_EQ(Elementos(*r, QStringLiteral("txtSaldoTotal")).at(0).first, QStringLiteral("$132.00"));
}

}  // namespace
