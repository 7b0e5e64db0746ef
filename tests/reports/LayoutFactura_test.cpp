#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#include "AyudaImpresion.h"
#include "common/PlanesConsulta.h"
#include "common/Pruebas.h"
#include "company/Empresa.h"
#include "platform/db/Conexion.h"
#include "platform/qr/ImagenQR.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/forms/VisorReporte.h"
#include "reports/ArFactura.h"
#include "reports/ConsultasReporte.h"
#include "reports/GeneraReporte.h"

namespace {

QString Str(const char* s) { return QString::fromUtf8(s); }

// Runs a prepared layout and returns its PDF (written at report end).
QString Imprime(EntornoCfdi& e, ArFactura& a, const QString& serie, int folio) {
  a.Ejecuta();
  const QString pdf = RutaPdfImpresion(e.sesion, serie, folio);
  EXPECT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf);
  return pdf;
}

int Cuenta(const Pagina& p, const QString& nombre) {
  return static_cast<int>(std::count_if(p.elementos.begin(), p.elementos.end(), [&](const Elemento& x) { return x.nombre == nombre; }));
}

TEST(LayoutFactura, CuarentaPartidasEnVariasPaginasConTotalesYSellosSoloEnLaUltima) {
  EntornoCfdi e;
  TimbraFacturaValida(e, 40);
  auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, false);
  const QString pdf = Imprime(e, *a, QString(), 1087);
  const int n = PaginasPdf(pdf);
  ASSERT_GE(n, 2);
  EXPECT_EQ(a->paginas, 3);  // the line band's own count (16 lines a page) is not what paging follows
  for (int p = 1; p <= n; ++p) {
    const QString t = TextoPdf(pdf, p);
    const bool ultima = p == n;
    EXPECT_TRUE(t.contains(QStringLiteral("%1 / %2").arg(p).arg(n))) << p;
    for (const char* s : {"TOTAL:", "SUBTOTAL:", "IMPORTE CON LETRA", "SELLO DIGITAL DEL EMISOR", "SELLO DIGITAL DEL SAT",
                          "CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACIÓN", "$3,327.01"})
      EXPECT_EQ(t.contains(Str(s)), ultima) << s << " page " << p;
  }
  const QString todo = TextoPdf(pdf);
  for (int i = 2; i <= 40; ++i) EXPECT_EQ(todo.count(QStringLiteral("PARTIDA NUMERO %1 ").arg(i)) + todo.count(QStringLiteral("PARTIDA NUMERO %1\n").arg(i)), 1) << i;
  // The first page carries the header once; the QR image is drawn with the totals.
  EXPECT_EQ(Cuenta(a->PaginasGeneradas()->front(), QStringLiteral("txtFolio")), 1);
  EXPECT_EQ(Cuenta(a->PaginasGeneradas()->back(), QStringLiteral("imgCBB")), 1);
  EXPECT_EQ(Cuenta(a->PaginasGeneradas()->front(), QStringLiteral("imgCBB")), 0);
}

TEST(LayoutFactura, CanceladaConMarcaDeAguaYVigenteSinElla) {
  {
    // The layout draws no watermark until a cancelled document asks for it.
    EntornoCfdi e;
    EXPECT_TRUE(ArFactura(e.sesion, ArFactura::Version::V40).marcaAgua.isNull());
  }
  // The flag as stored: NULL (never written by the capture) reads as cancelled, 0 is live, 1 cancelled;
  // the fixture itself stores what the capture stores, a live invoice.
  const struct {
    const char* valor;  // none: as the fixture leaves it
    bool cancelada;
  } casos[] = {{nullptr, false}, {"NULL", true}, {"0", false}, {"1", true}};
  for (const auto& [valor, cancelada] : casos) {
    SCOPED_TRACE(valor ? valor : "fixture");
    EntornoCfdi e;
    TimbraFacturaValida(e);
    if (valor) e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET CANCELADA = %1").arg(QLatin1String(valor)));
    auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, false);
    const QString pdf = Imprime(e, *a, QString(), 1087);
    EXPECT_EQ(a->PaginasGeneradas()->front().marcaAgua.isNull(), !cancelada);
    EXPECT_TRUE(TextoPdf(pdf).contains(QStringLiteral("FACTURA")));
    const QImage pagina(PngPagina1(pdf));
    // Pale red of the watermark across the page.
    int rojos = 0;
    for (int y = 0; y < pagina.height(); y += 4)
      for (int x = 0; x < pagina.width(); x += 4) {
        const QColor c = pagina.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 215 && c.blue() < 215 && c.red() - c.green() > 30) ++rojos;
      }
    EXPECT_EQ(rojos > 500, cancelada) << rojos;
    if (cancelada) GuardaArtefacto(PngPagina1(pdf), QStringLiteral("cancelada-%1-p1.png").arg(QLatin1String(valor)));
  }
}

// The 4.0 invoice prints no caption without its value and no value without its
// caption: the company's FacAtrAdquirente with its caption only when the
// company has one, and the discount with "DESCUENTO:" when the document's own
// discount caption is blank; the printout reads clean with its QR.
TEST(LayoutFactura, NingunRotuloSinValorNiValorSinRotulo) {
  const struct {
    const char* facAtr;  // nullptr: NULL
    const char* descripcion;
    const char* rotulo;
  } casos[] = {{nullptr, "", "DESCUENTO:"}, {"", nullptr, "DESCUENTO:"}, {"1234567890", "DESCUENTOS:", "DESCUENTOS:"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.rotulo);
    EntornoCfdi e;
    TimbraFacturaValida(e);
    e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET FacAtrAdquirente = ?"), {c.facAtr ? QVariant(Str(c.facAtr)) : QVariant()});
    e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET DESCRIPDESCUENTO = ?"), {c.descripcion ? QVariant(Str(c.descripcion)) : QVariant()});
    auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, false);
    const QString pdf = Imprime(e, *a, QString(), 1087);
    const QString texto = TextoPdf(pdf);
    const bool conFacAtr = c.facAtr && *c.facAtr;
    EXPECT_EQ(texto.contains(QStringLiteral("FacAtrAdquirente:")), conFacAtr) << texto.toStdString();
    if (conFacAtr) EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("FacAtrAdquirente:\\s+1234567890")))) << texto.toStdString();
    // The discount's amount on the line of its caption.
    EXPECT_TRUE(SinBlancos(texto).contains(SinBlancos(Str(c.rotulo)) + QStringLiteral("$956.04"))) << texto.toStdString();
    EXPECT_EQ(RevisaImpresion(pdf, TimbrePrueba().uuid).join(QLatin1Char('\n')).toStdString(), "");
  }
}

// A receiver with only a postal code (as a CFDI 4.0 receiver often is) prints no
// "CIUDAD :" with nothing after it; a receiver with a state but no city prints
// the caption with the state. The printout check passes both.
TEST(LayoutFactura, ReceptorSinCiudadSinRotuloVacio) {
  const struct {
    const char *ciudad, *estado, *municipio;
    QStringList valores;  // what prints after "CIUDAD :"; empty: the caption does not print
  } casos[] = {{"", "", "", {}},
               {"", "YUCATAN", "", {QStringLiteral("YUCATAN")}},
               {"MERIDA", "YUCATAN", "MERIDA", {QStringLiteral("MERIDA")}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.estado);
    EntornoCfdi e;
    TimbraFacturaValida(e);
    e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET CIUDAD = ?, ESTADO = ?, DELEGACION = ?, DIRECCION = '', COLONIA = ''"),
                    {Str(c.ciudad), Str(c.estado), Str(c.municipio)});
    auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, false);
    const QString pdf = Imprime(e, *a, QString(), 1087);
    const QString nombre = QStringLiteral("receptor-ciudad-%1-estado-%2.PDF").arg(QLatin1String(*c.ciudad ? "si" : "no"),
                                                                                 QLatin1String(*c.estado ? "si" : "no"));
    GuardaArtefacto(pdf, nombre);
    EXPECT_EQ(ValoresDeRotulo(pdf, QStringLiteral("CIUDAD :")), c.valores) << TextoPdf(pdf).toStdString();
    EXPECT_TRUE(ValoresDeRotulo(pdf, QStringLiteral("DIRECCIÓN:")).isEmpty());
    QTemporaryDir carpeta;
    ASSERT_TRUE(QFile::copy(pdf, carpeta.filePath(nombre)));
    QString salida;
    EXPECT_EQ(CorreRevision(QStringLiteral("revisa-impresiones"), carpeta.path(), &salida), 0) << salida.toStdString();
  }
}

// A credit note of series NC, folio 5, stamped.
void NotaTimbrada(EntornoCfdi& e, const char* version) {
  CargaFacturaValida(e);
  CompletaEmpresa(e, QStringLiteral("ESCUELA KEMPER URGATE"));
  e.AgregaSerie(QStringLiteral("NC"), QStringLiteral("NotasCred"), QStringLiteral("30001000000500003416"));
  Fila(e.con(), "NOTASCRED", {{"SUCURSAL", "1"}, {"SERIE", "NC"}, {"FOLIO", 5}, {"MONEDA", "MXN"}, {"TIPOCAMBIO", D("1")},
                              {"FECHA", F("2025-03-01T09:00:00")}, {"SUBTOTAL", D("100")}, {"DESCUENTO", D("0")}, {"TOTAL", D("116")},
                              {"NOMBRE", "MUNICIPIO DE CUAUTITLAN IZCALLI"}, {"RFC", "MCI7306249Y1"}, {"CP", "54700"},
                              {"METODOPAGO", "PUE"}, {"LugarExpedicion", "86000"}, {"REGIMEN", "601"}, {"FORMAPAGO", "01"},
                              {"TipoDeComprobante", "E"}, {"UsoCFDI", "G02"}, {"VersionCFDI", version}, {"Exportacion", "01"},
                              {"RegimenFiscalReceptor", "603"}, {"CANCELADA", 0}});
  Fila(e.con(), "DETNCRED", {{"FOLIO", 5}, {"SERIE", "NC"}, {"PARTIDA", 1}, {"ARTICULO", "DEV"}, {"DESCRIPCION", "DEVOLUCION DE MERCANCIA"},
                             {"CANTIDAD", D("1")}, {"UNIDAD", "ACTIVIDAD"}, {"PRECIO", D("100")}, {"IMPORTE", D("100")}, {"CONTROL", 9},
                             {"CLAVEPRODSERV", "84111506"}, {"CLAVEUNIDAD", "ACT"}, {"OBJETOIMP", "02"}});
  Timbra(e, QStringLiteral("NC"), 5, QStringLiteral("||4.0|NC|5||"), QStringLiteral("EKU9003173C9"), QStringLiteral("MCI7306249Y1"),
         Decimal::De(QStringLiteral("116")), QStringLiteral("30001000000500003416"));
}

TEST(LayoutFactura, NotaDeCreditoConSuTitulo) {
  struct Caso {
    const char* version;
    const char* rfcEmisor;
    bool cancelada;
    const char* titulo;  // "" = no title printed
    bool marca;
  };
  const Caso casos[] = {{"4.0", "EKU9003173C9", false, "NOTA DE CRÉDITO", false},
                        {"4.0", "WEZ071119BQ5", true, "NOTA DE CRÉDITO", true},
                        {"", "WEZ071119BQ5", false, "Recibo de Inversión", false},
                        {"", "WEZ071119BQ5", true, "FACTURA", true},
                        {"", "EKU9003173C9", false, "", false}};
  for (const Caso& c : casos) {
    EntornoCfdi e;
    NotaTimbrada(e, *c.version ? c.version : "3.3");
    e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET RFC = ?"), {Str(c.rfcEmisor)});
    e.con().Ejecuta(QStringLiteral("UPDATE NOTASCRED SET CANCELADA = ?"), {c.cancelada ? 1 : 0});
    std::shared_ptr<ArFactura> a;
    QString pdf;
    try {
      a = PreparaReporteNota(e.sesion, Str(c.version), QStringLiteral("NC"), 5, 1, false, false);
      pdf = Imprime(e, *a, QStringLiteral("NC"), 5);
    } catch (const ErrorBD& x) { FAIL() << x.texto.toStdString(); } catch (const ErrorReporte& x) { FAIL() << x.texto.toStdString(); }
    const QString t = TextoPdf(pdf);
    EXPECT_EQ(a->ControlDe(QStringLiteral("lblFactura")).texto, Str(c.titulo)) << c.version << c.rfcEmisor << c.cancelada;
    if (*c.titulo) EXPECT_TRUE(t.contains(Str(c.titulo))) << c.titulo;
    EXPECT_TRUE(t.contains(QStringLiteral("DEVOLUCION DE MERCANCIA")));
    EXPECT_TRUE(t.contains(QStringLiteral("$116.00")));
    EXPECT_EQ(a->PaginasGeneradas()->front().marcaAgua.isNull(), !c.marca);
    EXPECT_EQ(a->INCLUIRADDENDA, 0);
  }
}

// A note without its total stops its printout with the reason, for the
// launcher's caller to report; it never prints "CERO PESOS".
TEST(LayoutFactura, NotaSinTotalNoSeImprime) {
  for (const char* version : {"4.0", ""}) {
    EntornoCfdi e;
    NotaTimbrada(e, *version ? version : "3.3");
    e.con().Ejecuta(QStringLiteral("UPDATE NOTASCRED SET TOTAL = NULL"));
    try {
      PreparaReporteNota(e.sesion, Str(version), QStringLiteral("NC"), 5, 1, false, false);
      ADD_FAILURE() << "se preparó la nota " << version;
    } catch (const ErrorReporte& x) {
      EXPECT_EQ(x.texto, QStringLiteral("El documento NC 5 no tiene total: no se puede imprimir.")) << version;
    }
  }
}

// Rows of the document key in each table the preview writes.
int Renglones(Conexion& con, const QString& tabla, int folio) {
  return con.Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SERIE = '' AND FOLIO = ?").arg(tabla), {folio}).toInt();
}

void SiembraTablas(EntornoCfdi& e, int folio) {
  for (const QString& t : ConsultasReporte::TablasLimpiezaVistaPrevia())
    if (e.con().ExisteTabla(t) && Renglones(e.con(), t, folio) == 0) {
      Columnas c = {{"SERIE", ""}, {"FOLIO", folio}};
      if (e.con().ColumnasDe(t).contains(QStringLiteral("SUCURSAL"), Qt::CaseInsensitive)) c.push_back({"SUCURSAL", "1"});
      Fila(e.con(), t, c);
    }
}

TEST(LayoutFactura, VistaPreviaBorraLoQueGuardoYNuncaUnDocumentoTimbrado) {
  for (const bool timbrado : {false, true}) {
    EntornoCfdi e;
    CargaFacturaValida(e);
    CompletaEmpresa(e, QStringLiteral("ESCUELA KEMPER URGATE"));
    if (timbrado) Timbra(e, QString(), 1087, QStringLiteral("||x||"), QStringLiteral("EKU9003173C9"), QStringLiteral("MCI7306249Y1"),
                         Decimal::De(QStringLiteral("1")), QStringLiteral("1"));
    SiembraTablas(e, 1087);
    SiembraTablas(e, 1088);  // another document under the same series
    Fila(e.con(), "TEMP_ADDENDA", {{"SERIE", ""}, {"FOLIO", 1087}, {"NOMCAMPO", "Pedido"}});
    auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, true, true);
    a->Ejecuta();
    ASSERT_TRUE(a->PaginasGeneradas());
    EXPECT_FALSE(a->PaginasGeneradas()->empty());  // the preview still shows its pages
    for (const QString& t : ConsultasReporte::TablasLimpiezaVistaPrevia()) {
      if (!e.con().ExisteTabla(t)) continue;
      EXPECT_EQ(Renglones(e.con(), t, 1087) == 0, !timbrado) << t.toStdString();
      EXPECT_GE(Renglones(e.con(), t, 1088), 1) << t.toStdString();
    }
    EXPECT_EQ(e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM TEMP_ADDENDA WHERE FOLIO = 0 AND SERIE = ''")).toInt(), timbrado ? 0 : 1);
    EXPECT_FALSE(QFileInfo::exists(RutaPdfImpresion(e.sesion, QString(), 1087)));
    EXPECT_EQ(e.mensajes.mensajes.size(), timbrado ? 1u : 0u);
    e.GuardaBaseDatos(timbrado ? QStringLiteral("timbrado.db") : QStringLiteral("vista-previa.db"));
  }
}

TEST(LayoutFactura, CadaPartidaMuestraSoloSusImpuestos) {
  EntornoCfdi e;
  CargaFacturaReal(e);
  CompletaEmpresa(e, QStringLiteral("PASE"));
  Timbra(e, QStringLiteral("O"), 52375239, QStringLiteral("||x||"), QStringLiteral("ISD950921HE5"), QStringLiteral("COSC8001137NA"),
         Decimal::De(QStringLiteral("1000")), QStringLiteral("1"));
  // The first line is not subject to tax; the second keeps its own IVA row.
  e.con().Ejecuta(QStringLiteral("UPDATE DETFAC SET OBJETOIMP = '01' WHERE PARTIDA = 1"));
  e.con().Ejecuta(QStringLiteral("DELETE FROM IMPUESTOS WHERE CONTROL = 101"));
  auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QStringLiteral("O"), 52375239, 1, 0, 0, false, false);
  const QString pdf = Imprime(e, *a, QStringLiteral("O"), 52375239);
  const Pagina& p = a->PaginasGeneradas()->front();
  EXPECT_EQ(Cuenta(p, QStringLiteral("txtImporteImpuesto")), 1);
  EXPECT_EQ(TextoPdf(pdf).count(QStringLiteral("Impuestos por Partida")), 1);
  EXPECT_TRUE(TextoPdf(pdf).contains(QStringLiteral("Objeto Imp: 01 -")));  // the tax-object key of the first line
}

TEST(LayoutFactura, MonedaEuroPorClaveSatOPorNombre) {
  struct Caso {
    const char* moneda;
    bool euro;
  };
  for (const Caso& c : {Caso{"EUR", true}, Caso{" EUROS ", true}, Caso{"Euro", true}, Caso{"MXN", false}, Caso{"eur", false}}) {
    EntornoCfdi e;
    TimbraFacturaValida(e);
    e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET MONEDA = ?"), {Str(c.moneda)});
    auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, false);
    const QString t = TextoPdf(Imprime(e, *a, QString(), 1087));
    EXPECT_EQ(t.contains(QStringLiteral("€3,327.01")), c.euro) << c.moneda;
    EXPECT_EQ(t.contains(QStringLiteral("€458.90")), c.euro) << c.moneda;
    EXPECT_EQ(t.contains(QStringLiteral("$3,327.01")), !c.euro) << c.moneda;
  }
}

TEST(LayoutFactura, FacturaGlobalRelacionadosYAddenda) {
  EntornoCfdi e;
  TimbraFacturaValida(e);
  e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET RFC = 'XAXX010101000', NOMBRE = 'PUBLICO EN GENERAL', COMP_RELACIONADOS = 1"));
  Fila(e.con(), "INFORMACIONGLOBAL", {{"SUCURSAL", "1"}, {"SERIE", ""}, {"FOLIO", 1087}, {"PERIODICIDAD", "04"}, {"MESES", "02"}, {"AÑO", "2025"}});
  Fila(e.con(), "CAT_PERIODICIDAD", {{"C_PERIODICIDAD", "04"}, {"DESCRIPCION", "Mensual"}});
  Fila(e.con(), "CAT_MESES", {{"C_MESES", "02"}, {"DESCRIPCION", "Febrero"}});
  // A related invoice issued here (series R, folio 7) and one issued elsewhere.
  Fila(e.con(), "DATOSELECTRONICA", {{"SERIE", "R"}, {"FOLIO", 7}, {"UUID", "AAAAAAAA-1111-2222-3333-444444444444"}});
  for (const char* uuid : {"AAAAAAAA-1111-2222-3333-444444444444", "BBBBBBBB-1111-2222-3333-444444444444"})
    Fila(e.con(), "COMP_RELACIONADOS", {{"SERIE", ""}, {"FOLIO", 1087}, {"TIPORELACION", "04"}, {"UUID", uuid}});
  // Addenda lines written out of order; the last one is plain XML text.
  const std::tuple<int, const char*, const char*> lineas[] = {{3, "", "<ext:Pedido numero=\"88\"/>"}, {1, "Pedido", "4500012345"}, {2, "Proveedor", "998877"}};
  for (const auto& [partida, campo, valor] : lineas)
    Fila(e.con(), "ADDENDA", {{"SERIE", ""}, {"FOLIO", 1087}, {"PARTIDA", partida}, {"NOMBREADDENDA", "SORIANA"}, {"NOMCAMPO", campo}, {"VALORCAMPO", valor}});
  auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 1, 1, false, false);
  const QString t = SinBlancos(TextoPdf(Imprime(e, *a, QString(), 1087)));
  for (const char* s : {"FACTURAGLOBAL", "InformaciónGlobal", "04-Mensual", "02-Febrero", "2025", "CFDIRelacionados:",
                        "R7", "AAAAAAAA-1111-2222-3333-444444444444", "BBBBBBBB-1111-2222-3333-444444444444", "ADDENDASORIANA"})
    EXPECT_TRUE(t.contains(Str(s))) << s;
  EXPECT_LT(t.indexOf(QStringLiteral("4500012345")), t.indexOf(QStringLiteral("998877")));
  EXPECT_LT(t.indexOf(QStringLiteral("998877")), t.indexOf(QStringLiteral("<ext:Pedido")));
  EXPECT_FALSE(t.contains(QStringLiteral("$0.00"))) << "DESGLOCE 1 keeps the amounts of a generic receiver";
  // Without the breakdown a generic receiver's subtotal and discount are still the document's own.
  auto sinDesglose = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, true);
  sinDesglose->Ejecuta();
  EXPECT_EQ(sinDesglose->ControlDe(QStringLiteral("Field18")).texto, QStringLiteral("$3,824.15"));
  EXPECT_EQ(sinDesglose->ControlDe(QStringLiteral("Field21")).texto, QStringLiteral("$ 956.04"));
  EXPECT_EQ(sinDesglose->ControlDe(QStringLiteral("SubAddenda")).subreporte, nullptr);
}

// What a fiscal printout keeps on paper: every catalog key (alone when its
// catalog lacks it), a generic receiver's real amounts, the single-payment text
// only for a single payment, the line discount as an amount, and on the 3.3
// layout the IVA line with its rate.
TEST(LayoutFactura, LoQueUnaImpresionFiscalNoPierde) {
  struct Caso {
    const char* nombre;
    const char* version;  // "" = the 3.3 layout
    std::vector<const char*> sql;
    std::vector<const char*> muestra;    // in the PDF text, blanks removed
    std::vector<const char*> noMuestra;
    std::vector<std::pair<const char*, const char*>> textos;  // control, text
  };
  const Caso casos[] = {
      {"claves-sin-catalogo", "4.0",
       {"DELETE FROM CAT_CLAVEPRODSERV WHERE C_CLAVEPRODSERV = '52161557'", "DELETE FROM CAT_TIPODECOMPROBANTE WHERE C_TIPODECOMPROBANTE = 'I'",
        "DELETE FROM CAT_USOCFDI WHERE C_USOCFDI = 'G03'", "DELETE FROM CAT_PERIODICIDAD WHERE C_PERIODICIDAD = '04'"},
       {"CLAVEPROD52161557", "USOCFDI:G03"},
       {},
       {{"txtClaveProdServ", "52161557"}, {"txtTipoDeComprobante", "I"}, {"txtUsoCFDI", "G03"}, {"txtPeriodicidad", "04"}}},
      {"rfc-generico-sin-desglose", "4.0",
       {"UPDATE FACTURAS SET RFC = 'XAXX010101000', NOMBRE = 'PUBLICO EN GENERAL'"},
       {"FACTURAGLOBAL", "SUBTOTAL:$3,824.15", "DESCUENTO:$956.04", "$458.90", "TOTAL:$3,327.01"},
       {"SUBTOTAL:0.00", "DESCUENTO:0.00"},
       {}},
      {"ppd", "4.0",
       {"UPDATE FACTURAS SET METODOPAGO = 'PPD', FORMAPAGO = '99'"},
       {"MétododePago:PPD"},
       {"solaexhibici"},
       {}},
      {"pue", "4.0", {}, {"Pagoenunasolaexhibición"}, {}, {}},
      {"descuento-de-partida", "4.0",
       {"UPDATE DETFAC SET DESCUENTOART = 290.888146"},
       {"290.89"},
       {"290.888"},
       {{"txtDescuentoArt", "290.89"}}},
      {"iva-y-claves-3.3", "",
       {"UPDATE FACTURAS SET PORCENTAJEIVA = 16, TOTALIMPUESTO = 458.90, VERSIONCFDI = '3.3'",
        "UPDATE DETFAC SET CLAVEPRODSERV = '99999999'"},
       {"IVA16%:$458.90", "CLAVEPROD99999999"},
       {"-99999999"},
       {}},
  };
  for (const Caso& c : casos) {
    EntornoCfdi e;
    TimbraFacturaValida(e);
    for (const char* sql : c.sql) e.con().Ejecuta(Str(sql));
    if (QByteArray(c.nombre) == "claves-sin-catalogo")  // a global invoice: its period is printed too
      Fila(e.con(), "INFORMACIONGLOBAL", {{"SUCURSAL", "1"}, {"SERIE", ""}, {"FOLIO", 1087}, {"PERIODICIDAD", "04"}, {"MESES", "02"}, {"AÑO", "2025"}});
    auto a = PreparaReporteFactura(e.sesion, Str(c.version), QString(), 1087, 1, 0, 0, false, false);
    const QString pdf = Imprime(e, *a, QString(), 1087);
    GuardaArtefacto(pdf, Str(c.nombre) + QStringLiteral(".pdf"));
    GuardaArtefacto(PngPagina1(pdf), Str(c.nombre) + QStringLiteral(".png"));
    const QString texto = TextoPdf(pdf);
    const QString compacto = SinBlancos(texto);
    for (const char* m : c.muestra) EXPECT_TRUE(compacto.contains(Str(m))) << c.nombre << ": " << m << "\n" << texto.toStdString();
    for (const char* m : c.noMuestra) EXPECT_FALSE(compacto.contains(Str(m))) << c.nombre << ": " << m;
    for (const auto& [control, t] : c.textos) EXPECT_EQ(a->ControlDe(Str(control)).texto, Str(t)) << c.nombre << " " << control;
    // The frame of the totals closes under the stamp string, whatever grew above it.
    const Pagina& ultima = a->PaginasGeneradas()->back();
    auto lugar = [&](const char* n) {
      const auto it = std::find_if(ultima.elementos.begin(), ultima.elementos.end(), [&](const Elemento& x) { return x.nombre == Str(n); });
      return it == ultima.elementos.end() ? QRect() : it->rect;
    };
    EXPECT_GE(lugar("Shape6").bottom(), lugar("Field16").bottom() + 100) << c.nombre;
    EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join('|').toStdString();
  }
}

TEST(LanzadorFactura, ImagenesSoloDeLaCarpetaDeImagenes) {
  EntornoCfdi e;
  TimbraFacturaValida(e);
  const QString carpeta = CarpetaImagenes(e.sesion);
  QDir().mkpath(carpeta + QStringLiteral("/sub"));
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::blue);
  img.save(carpeta + QStringLiteral("/promo.png"));
  img.save(carpeta + QStringLiteral("/sub/promo.png"));
  img.save(e.sesion.sCarpetaDatos + QStringLiteral("/fuera.png"));
  struct Caso {
    const char* nombre;
    bool muestra;
  };
  for (const Caso& c : {Caso{"promo.png", true}, Caso{"sub/promo.png", false}, Caso{"../fuera.png", false},
                        Caso{"sub\\promo.png", false}, Caso{"falta.png", false}, Caso{"", false}}) {
    e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET PROMOCION = ?, CUPON = ?"), {Str(c.nombre), Str(c.nombre)});
    auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, true);
    for (const char* banda : {"GroupFooter6", "GroupFooter8"}) EXPECT_EQ(a->SeccionDe(Str(banda)).visible, c.muestra) << c.nombre << banda;
    EXPECT_EQ(a->ControlDe(QStringLiteral("ImgPromocion")).imagen.isNull(), !c.muestra) << c.nombre;
    EXPECT_EQ(a->mostrarimg, *c.nombre ? 1 : 0) << c.nombre;
  }
  // The logo comes from the same folder.
  e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET LOGOTIPO = 'promo.png'"));
  EXPECT_TRUE(PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, true)->ControlDe(QStringLiteral("Image2")).visible);
  e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET LOGOTIPO = '../fuera.png'"));
  EXPECT_FALSE(PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, true)->ControlDe(QStringLiteral("Image2")).visible);
}

TEST(LanzadorFactura, PagareLineasDelEmisorYMonedaDelImporteConLetra) {
  struct Caso {
    const char *pagare, *fecha;
    int plazo;
    const char *tasa, *periodo, *vence, *colonia, *delegacion, *moneda, *letra;
  };
  const Caso casos[] = {
      {"3/MENSUAL", "2025-01-28T10:00:00", 5, "3%", "MENSUAL", "02/02/2025", "CENTRO", "", "usd ", "TRES MIL TRESCIENTOS VEINTISIETE 01/100 DOLARES"},
      {"3/30/DIAS", "2024-12-31T10:00:00", 0, "3%", "30DIAS", "31/12/2024", "COL. CENTRO", "CIUDAD DE MEXICO", "JPY", ""},
      {"5", "2025-03-05T10:00:00", 30, "5%", "", "04/04/2025", "Col. Centro", "COYOACAN", "EUR", "TRES MIL TRESCIENTOS VEINTISIETE 01/100 EUROS"},
      // The catalog's description in other capitals, among spaces and among blanks that are not spaces.
      {"5", "2025-03-05T10:00:00", 30, "5%", "", "04/04/2025", "CENTRO", "", " dolar americano ", "TRES MIL TRESCIENTOS VEINTISIETE 01/100 DOLARES"},
      {"5", "2025-03-05T10:00:00", 30, "5%", "", "04/04/2025", "CENTRO", "", "\tDólar Americano\n", "TRES MIL TRESCIENTOS VEINTISIETE 01/100 DOLARES"},
  };
  const char* const direcciones[] = {"AV. INSURGENTES SUR 1234 COL. CENTRO", "AV. INSURGENTES SUR 1234 COL. CENTRO",
                                     "AV. INSURGENTES SUR 1234 COL. Col. Centro", "AV. INSURGENTES SUR 1234 COL. CENTRO",
                                     "AV. INSURGENTES SUR 1234 COL. CENTRO"};
  const char* const ciudades[] = {"CIUDAD DE MEXICO,CDMX", "CIUDAD DE MEXICO,CDMX", "CIUDAD DE MEXICO,CDMX MPO. / ALCALD. COYOACAN",
                                  "CIUDAD DE MEXICO,CDMX", "CIUDAD DE MEXICO,CDMX"};
  int i = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.moneda);
    EntornoCfdi e;
    TimbraFacturaValida(e);
    e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET PAGARE = ?, FECHA = ?, PLAZO = ?, MONEDA = ?"),
                    {Str(c.pagare), F(c.fecha), c.plazo, Str(c.moneda)});
    e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET COLONIA = ?, DELEGACION = ?"), {Str(c.colonia), Str(c.delegacion)});
    e.con().Ejecuta(QStringLiteral("UPDATE CAT_MONEDA SET DESCRIPCION = ? WHERE C_MONEDA = 'USD'"), {QStringLiteral("Dólar americano")});
    auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, true);
    auto texto = [&](const char* n) { return a->ControlDe(Str(n)).texto; };
    EXPECT_EQ(texto("LBLPORINT"), Str(c.tasa));
    EXPECT_EQ(texto("LBLPPLAZO"), Str(c.periodo));
    EXPECT_EQ(texto("DIAPAGARE"), Str(c.vence));
    EXPECT_EQ(texto("IMPAGARE"), QStringLiteral("$ 3,327.01"));
    EXPECT_EQ(texto("Label55"), QStringLiteral("   1087"));
    EXPECT_TRUE(a->SeccionDe(QStringLiteral("GroupFooter4")).visible);
    EXPECT_EQ(texto("Label16"), Str(direcciones[i]));
    EXPECT_EQ(texto("Label17"), Str(ciudades[i]));
    EXPECT_EQ(texto("lblLetra"), Str(c.letra));
    EXPECT_EQ(texto("Label39"), QString()) << "a trade name equal to the company name is not repeated";
    ++i;
  }
}

// What the launcher reads with the header for the bands (the place of issue,
// the global period, the tax sums) prints as the bands print it when they read
// it themselves: with the branch at that postal code or without one, blanks
// around it, with the global invoice's period or without it, with withheld and
// exempt taxes besides the transferred IVA or without them.
TEST(LanzadorFactura, LoLeidoConElEncabezadoSeImprimeComoLoLeenLasBandas) {
  const struct {
    const char *lugar, *muestra;
    bool global, retenciones;
  } casos[] = {{"86000", "86000 - CIUDAD DE MEXICO, CDMX", false, false}, {" 86000 ", "CIUDAD DE MEXICO, CDMX", true, true},
               {"\t86000\n", "CIUDAD DE MEXICO, CDMX", false, true},     {"99999", "99999", true, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.lugar);
    EntornoCfdi e;
    TimbraFacturaValida(e);
    e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET LUGAREXPEDICION = ?"), {Str(c.lugar)});
    if (c.global) {
      Fila(e.con(), "INFORMACIONGLOBAL", {{"SUCURSAL", "1"}, {"SERIE", ""}, {"FOLIO", 1087}, {"PERIODICIDAD", "04"}, {"MESES", "02"}, {"AÑO", "2025"}});
      Fila(e.con(), "CAT_PERIODICIDAD", {{"C_PERIODICIDAD", "04"}, {"DESCRIPCION", "Mensual"}});
    }
    if (c.retenciones) {
      const std::tuple<int, const char*, const char*, const char*, const char*> impuestos[] = {
          {2, "Retencion", "002", "Tasa", "106.67"}, {3, "Retencion", "001", "Tasa", "100"}, {4, "Traslado", "003", "Exento", "0"}};
      for (const auto& [partida, tipo, impuesto, factor, importe] : impuestos)
        Fila(e.con(), "IMPUESTOS", {{"SERIE", ""}, {"FOLIO", 1087}, {"CONTROL", 7}, {"PARTIDA", partida}, {"RETENCIONOTRASLADO", tipo},
                                    {"BASE", D("1000")}, {"IMPUESTO", impuesto}, {"TIPOFACTOR", factor}, {"TASAOCUOTA", D("0")},
                                    {"IMPORTE", D(importe)}});
    }
    QStringList lineas[2];
    for (int leido = 0; leido < 2; ++leido) {
      auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, true);
      ASSERT_TRUE(a->lugarLeido.has_value());
      // The tax sums come with the header, or where reads are sent ahead, with the rows.
      ASSERT_EQ(a->sumasLeidas.has_value(), !e.con().EsPostgreSQL());
      ASSERT_EQ(a->lecturaSumas.has_value(), e.con().EsPostgreSQL());
      if (!leido) {
        a->lugarLeido.reset();
        a->sumasLeidas.reset();
        a->lecturaSumas.reset();
      }
      a->Ejecuta();
      ASSERT_TRUE(a->PaginasGeneradas() && !a->PaginasGeneradas()->empty());
      lineas[leido] = LineasDePagina(a->PaginasGeneradas()->front(), QStringLiteral(" | "));
    }
    EXPECT_EQ(lineas[1], lineas[0]);
    const QString texto = lineas[1].join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(Str(c.muestra))) << texto.toStdString();
    EXPECT_EQ(texto.contains(QStringLiteral("04 - Mensual")) || texto.contains(QStringLiteral("04-Mensual")), c.global) << texto.toStdString();
    for (const char* m : {"IMPUESTOS RETENIDOS", "106.67", "IEPS EXENTO"})
      EXPECT_EQ(texto.contains(QLatin1String(m)), c.retenciones) << m << "\n" << texto.toStdString();
  }
}

// On PostgreSQL the launcher sends the catalog texts of the document's keys
// ahead with its rows: the bands take a text from there only for the very
// catalog and key it was read for (keys with blanks around them, one missing
// from its catalog; not one whose tab the server does not trim), read the
// others as before, and the pages are those the bands' own reads give, with one
// round trip fewer when every key was read ahead.
TEST(LanzadorFactura, LosTextosDeCatalogoEnviadosPorAdelantadoSonLosDeLasBandas) {
  const struct {
    const char* prodServ3;     // the third line's product key
    QStringList leidasAparte;  // the keys the bands still read, with the texts read ahead
  } casos[] = {{"80141628", {}}, {"95111615\t", {"95111615"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.prodServ3);
    EntornoCfdi e;
    TimbraFacturaValida(e, 3);
    const std::tuple<int, const char*, const char*, const char*> lineas[] = {
        {2, " E48 ", "NOEXISTE", "01"}, {3, "KGM", c.prodServ3, "03"}};
    for (const auto& [partida, unidad, prodServ, objeto] : lineas)
      e.con().Ejecuta(QStringLiteral("UPDATE DETFAC SET CLAVEUNIDAD = ?, CLAVEPRODSERV = ?, OBJETOIMP = ? WHERE FOLIO = 1087 AND PARTIDA = ?"),
                      {Str(unidad), Str(prodServ), Str(objeto), partida});
    e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET USOCFDI = ?, FORMAPAGO = ?"), {QStringLiteral("G03 "), QStringLiteral("XX")});
    // A use the catalog lacks prints as its key alone.
    e.con().Ejecuta(QStringLiteral("DELETE FROM CAT_USOCFDI WHERE C_USOCFDI = 'G03'"));
    QStringList paginas[2];
    size_t sentencias[2] = {};
    for (int adelantado = 0; adelantado < 2; ++adelantado) {
      auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, true);
      ASSERT_EQ(a->lecturaCatalogos.has_value(), e.con().EsPostgreSQL());
      // Sent either way; without it the bands read every key themselves.
      const QString enviada = a->lecturaCatalogos ? a->lecturaCatalogos->sql : QString();
      if (!adelantado) a->lecturaCatalogos.reset();
      BitacoraSentencias b(e.con());
      a->Ejecuta();
      ASSERT_TRUE(a->PaginasGeneradas() && a->PaginasGeneradas()->size() == 1);
      paginas[adelantado] = LineasDePagina(a->PaginasGeneradas()->front(), QStringLiteral(" | "));
      sentencias[adelantado] = b.Sentencias().size();
      QStringList aparte;
      for (const auto& s : b.Sentencias())
        if (s.sql.contains(QLatin1String(" AS Clave")) && s.sql != enviada)
          for (const QVariant& v : s.parametros) aparte << v.toString();
      if (adelantado && e.con().EsPostgreSQL()) EXPECT_EQ(aparte, c.leidasAparte);
      else EXPECT_GE(aparte.size(), 9);
    }
    EXPECT_EQ(paginas[1], paginas[0]);
    if (e.con().EsPostgreSQL() && c.leidasAparte.isEmpty()) EXPECT_EQ(sentencias[1] + 1, sentencias[0]);
    const QString texto = paginas[1].join(QLatin1Char('\n'));
    for (const char* m : {"E48 - ", "NOEXISTE", "| G03 |", "| XX", "01 - ", "03 - "}) EXPECT_TRUE(texto.contains(Str(m))) << m << "\n" << texto.toStdString();
  }
}

// A long document's rows are read as its header's columns once and its lines'
// columns per line: every page prints as the single statement's rows print it.
TEST(LanzadorFactura, UnDocumentoLargoSeImprimeComoConLaConsultaEntera) {
  EntornoCfdi e;
  TimbraFacturaValida(e, 60);
  const ConsultaReporte q = ArmaConsultaReporte40(e.con(), QString(), 1087, QStringLiteral("FACTURAS"), QStringLiteral("DETFAC"));
  ASSERT_TRUE(q.enDosPartes.has_value());
  std::vector<QStringList> paginas[2];
  for (int entera = 0; entera < 2; ++entera) {
    auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, true);
    if (entera) a->FijaConsulta(e.con(), q.sql, q.parametros);
    BitacoraSentencias b(e.con());
    a->Ejecuta();
    QStringList leidas;
    for (const auto& s : b.Sentencias()) leidas << s.sql;
    EXPECT_EQ(leidas.contains(q.sql), bool(entera));
    EXPECT_EQ(leidas.contains(q.enDosPartes->sqlLineas), !entera);
    ASSERT_TRUE(a->PaginasGeneradas());
    for (const Pagina& p : *a->PaginasGeneradas()) paginas[entera].push_back(LineasDePagina(p, QStringLiteral(" | ")));
    EXPECT_EQ(Cuenta(a->PaginasGeneradas()->back(), QStringLiteral("imgCBB")), 1);
  }
  ASSERT_GT(paginas[0].size(), 2u);
  EXPECT_EQ(paginas[0], paginas[1]);
  for (const auto& p : paginas[0]) std::cerr << "PAGINA " << p.size() << " " << p.mid(qMax(0, int(p.size()) - 4)).join(QStringLiteral(" // ")).left(600).toStdString() << "\n";
  EXPECT_TRUE(paginas[0].back().join(QLatin1Char('\n')).contains(QStringLiteral("SELLO DIGITAL DEL EMISOR")));
  EXPECT_EQ(std::count_if(paginas[0].begin(), paginas[0].end(),
                          [](const QStringList& p) { return p.join(QLatin1Char('\n')).contains(QStringLiteral("PARTIDA NUMERO 60")); }),
            1);
}

TEST(LanzadorFactura, EmisionEscribeElPdfYCierraElVisor) {
  EntornoCfdi e;
  TimbraFacturaValida(e);
  e.sesion.sRutaRegeneracion = CarpetaTemporal() + QStringLiteral("/regenera-") + QString::number(QCoreApplication::applicationPid()) + u'/';
  QDir().mkpath(e.sesion.sRutaRegeneracion);
  const QString pdf = e.sesion.sRutaRegeneracion + QStringLiteral("1087.PDF");
  QFile::remove(pdf);
  auto cuentaVisores = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<VisorReporte*>(w) ? 1 : 0;
    return n;
  };
  const int antes = cuentaVisores();
  GeneraReporteFactura(e.sesion, QString(), QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, 0, false, false);
  EXPECT_TRUE(QFileInfo::exists(pdf));
  // Issuing builds no viewer at all (not even one closed at once).
  EXPECT_EQ(cuentaVisores(), antes);
  QApplication::processEvents();
  // Viewing keeps the viewer open and writes nothing.
  QFile::remove(pdf);
  GeneraReporteFactura(e.sesion, QString(), QStringLiteral("4.0"), QString(), 1087, 0, 0, 0, 0, false, true);
  EXPECT_FALSE(QFileInfo::exists(pdf));
  int visores = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<VisorReporte*>(w); v && v->isVisible() && v->windowTitle().contains(QStringLiteral("1087"))) {
      ++visores;
      v->close();
    }
  EXPECT_EQ(visores, 1);
  // A series without its row ends the printout before anything is shown.
  e.sesion.sRutaRegeneracion.clear();
  EXPECT_THROW(GeneraReporteFactura(e.sesion, QString(), QStringLiteral("4.0"), QStringLiteral("ZZ"), 1, 1, 0, 0, 0, false, false), ErrorReporte);
  EXPECT_THROW(GeneraReporteFactura(e.sesion, QString(), QStringLiteral("4.0"), QString(), 999, 1, 0, 0, 0, false, false), ErrorReporte);
  EXPECT_THROW(GeneraReportePago(e.sesion, QString(), QStringLiteral("4.0"), QString(), 1087, 1, 0, 1, false, false), ErrorReporte);
}

}  // namespace
