#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include "AyudaImpresion.h"
#include "cfdi/AyudaCfdi33.h"
#include "platform/ReportePruebas.h"
#include "platform/db/Conexion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "reports/ArClientes.h"
#include "reports/ArFactura.h"
#include "reports/GeneraReporte.h"

// The 3.3 credit note printed by the note launcher on the layout of the customer
// set the installation names.

namespace {

QString Str(const char* s) { return QString::fromUtf8(s); }

// A stamped 3.3 credit note NC 8 as 3.3 stores it (catalog descriptions), with
// `lineas` lines of 100.00 each carrying a 16 % IVA row stored by the catalog's
// key ("002"), the first line's control number above 32767, a related CFDI and
// its branch at postal code 45079 (TOLUCA, MEXICO).
void NotaTimbrada33(EntornoCfdi& e, int lineas, const char* moneda) {
  CargaFacturaValida33(e);
  CompletaEmpresa(e, QStringLiteral("COMERCIALIZADORA DE PRUEBA"));
  Conexion& c = e.con();
  e.AgregaSerie(QStringLiteral("NC"), QStringLiteral("NotasCred"), QStringLiteral("30001000000400002434"));
  c.Ejecuta(QStringLiteral("UPDATE SUCURSALES SET CP = '45079', CIUDAD = 'TOLUCA', ESTADO = 'MEXICO', SERIENOTACREDITO = 'NC'"));
  const QByteArray subtotal = QByteArray::number(100 * lineas), iva = QByteArray::number(16 * lineas),
                   total = QByteArray::number(116 * lineas);
  Fila(c, "NOTASCRED", {{"SUCURSAL", "1"}, {"SERIE", "NC"}, {"FOLIO", 8}, {"FECHA", F("2021-02-01T10:00:00")},
                        {"FORMAPAGO", "Efectivo"}, {"MONEDA", Str(moneda)}, {"TIPOCAMBIO", D("1")}, {"SUBTOTAL", D(subtotal.constData())},
                        {"DESCUENTO", D("0")}, {"TOTAL", D(total.constData())}, {"TIPODECOMPROBANTE", "Egreso"},
                        {"METODOPAGO", "Pago en una sola exhibición"}, {"LUGAREXPEDICION", "45079"},
                        {"REGIMEN", "General de Ley Personas Morales"}, {"RFC", "COSC8001137NA"}, {"NOMBRE", "CARLOS CORTES SOTO"},
                        {"CIUDAD", "ZAPOPAN"}, {"ESTADO", "JALISCO"}, {"USOCFDI", "Gastos en general"}, {"COMP_RELACIONADOS", 1},
                        {"COMPLEMENTO", ""}, {"TOTALIMPUESTOSTRASLADADOS", D(iva.constData())}, {"TOTALIMPUESTOSRETENIDOS", D("0")},
                        {"CANCELADA", 0}});
  Fila(c, "COMP_RELACIONADOS", {{"SERIE", "NC"}, {"FOLIO", 8}, {"TIPORELACION", "Nota de crédito de los documentos relacionados"},
                                {"UUID", "A39DA66B-52CA-49E3-879B-5C05185B0EF7"}});
  for (int i = 1; i <= lineas; ++i) {
    const int control = i == 1 ? 40000 : i;
    Fila(c, "DETNCRED", {{"FOLIO", 8}, {"SERIE", "NC"}, {"PARTIDA", i}, {"ARTICULO", "DEV"},
                         {"DESCRIPCION", QStringLiteral("DEVOLUCION RENGLON %1").arg(i)}, {"CANTIDAD", D("1")}, {"UNIDAD", "PIEZA"},
                         {"PRECIO", D("100")}, {"DESCUENTOART", D("0")}, {"IMPORTE", D("100")}, {"CONTROL", control},
                         {"CLAVEPRODSERV", "No existe en el catálogo"}, {"CLAVEUNIDAD", "Pieza"}});
    Fila(c, "IMPUESTOS", {{"SERIE", "NC"}, {"FOLIO", 8}, {"CONTROL", control}, {"PARTIDA", 1}, {"RETENCIONOTRASLADO", "Traslado"},
                          {"BASE", D("100")}, {"IMPUESTO", "002"}, {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D("0.16")},
                          {"IMPORTE", D("16")}});
  }
  Timbra(e, QStringLiteral("NC"), 8, QStringLiteral("||3.3|NC|8||"), QStringLiteral("EKU9003173C9"), QStringLiteral("COSC8001137NA"),
         Decimal::De(QString::fromLatin1(total)), QStringLiteral("30001000000400002434"));
}

struct Impreso {
  std::shared_ptr<ArFactura> layout;
  QString pdf;
};

Impreso ImprimeNota(EntornoCfdi& e, const char* juego, const QString& artefacto) {
  e.sesion.instalacion->FijaValor(QLatin1String(kAjusteDisenosCliente), QLatin1String(juego));
  e.sesion.bDetalleImpuestosPDF = 1;
  Impreso r{PreparaReporteNota(e.sesion, QString(), QStringLiteral("NC"), 8, 1, false, false), {}};
  r.layout->Ejecuta();
  r.pdf = RutaPdfImpresion(e.sesion, QStringLiteral("NC"), 8);
  EXPECT_TRUE(QFileInfo::exists(r.pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(r.pdf, artefacto + QStringLiteral(".PDF"));
  EXPECT_EQ(RevisaImpresion(r.pdf, TimbrePrueba().uuid).join(QLatin1Char('\n')).toStdString(), "");
  return r;
}

// Each set's credit-note layout: its captions, its place of issue, the colour of
// its column band, its amounts and no placeholder text; a set without a note
// layout, or none, prints on the standard one.
TEST(DisenosCliente, Notas33PorCliente) {
  struct Caso {
    const char* juego;
    const char* diseno;  // "" = the standard layout
    const char* moneda;
    const char* lugar;   // nullptr: the place of issue is not printed
    std::vector<const char*> muestra;
    QColor banda;  // the column band beside "DESCRIPCION"
    bool alFondo;  // the totals print at the foot of the page
  };
  const Caso casos[] = {
      {"QULR850317KT2", "ArNotas33QULR850317KT2", "EUR", "45079 - TOLUCA, MEXICO",
       {"FOLIO FISCAL", "SERIE CERT. SAT", "DATOS GENERALES", "IVA:", "€32.00", "€232.00", "Impuestos por Partida", "Aduana"},
       QColor(0, 102, 204), false},
      {"Marvisa", "ArNotas33Marvisa", "Peso Mexicano", nullptr,
       {"FACTURADO A", "TIMBRE FISCAL:", "CERTIFICADO:", "CLAVE PROD SERV", "SOLICITADO POR", "ORDEN DE COMPRA", "VENCIMIENTO",
        "TOTAL IMPUESTOS TRASLADADOS:", "$32.00", "$232.00", "CERTIFICACIÓN:", "PÁGINA", "Impuestos por Partida",
        "facturas@prueba.mx"},
       QColor(Qt::black), true},
      {"", "", "Peso Mexicano", "45079 - TOLUCA, MEXICO", {"FOLIO FISCAL", "IVA:", "$32.00", "$232.00"}, QColor(0xd9, 0xd9, 0xd9), false},
      {"BelmaCargos", "", "Peso Mexicano", "45079 - TOLUCA, MEXICO", {"FOLIO FISCAL"}, QColor(0xd9, 0xd9, 0xd9), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.juego);
    EntornoCfdi e;
    NotaTimbrada33(e, 2, c.moneda);
    // Two customs rows make the customs sub-report show on the second line.
    Fila(e.con(), "DATOSADUANALES", {{"SERIE", "NC"}, {"FOLIO", 8}, {"CONTROL", 2}, {"PARTIDA", 1}, {"ADUANA", "24"},
                                     {"NOPEDIMENTOCONCATENADO", "15  48  4567  6001234"}});
    e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET REMITENTE = 'facturas@prueba.mx'"));
    const QString nombre = QStringLiteral("NC8-%1").arg(QLatin1String(*c.juego ? c.juego : "estandar"));
    const Impreso r = ImprimeNota(e, c.juego, nombre);
    EXPECT_EQ(r.layout->Forma().diseno, QLatin1String(c.diseno));
    const QString texto = TextoPdf(r.pdf);
    const QString compacto = SinBlancos(texto);
    if (c.lugar) {
      EXPECT_TRUE(compacto.contains(SinBlancos(Str(c.lugar)))) << texto.toStdString();
    } else {
      EXPECT_FALSE(compacto.contains(QStringLiteral("TOLUCA"))) << texto.toStdString();
      EXPECT_EQ(r.layout->ControlDe(QStringLiteral("txtExpedidoEn")).texto, QStringLiteral("TOLUCA, MEXICO"));
    }
    for (const char* m : c.muestra) EXPECT_TRUE(compacto.contains(SinBlancos(Str(m)))) << m << "\n" << texto.toStdString();
    for (const char* m : {"Label38", "Label39", "SOLICITADOPOR", "DENOMINACION", "EMPRESA"})
      EXPECT_FALSE(texto.contains(Str(m))) << m;
    // The customer layouts print no rate line ("IVA", rate, "%:") above the total.
    if (*c.diseno) EXPECT_FALSE(compacto.contains(QStringLiteral("%:"))) << texto.toStdString();
    // Each line lists its own taxes, the one numbered above 32767 too; a
    // customer's related-CFDI list gives the fiscal folio its whole width.
    EXPECT_EQ(texto.count(QStringLiteral("Impuestos por Partida")), 2);
    if (*c.diseno) EXPECT_TRUE(compacto.contains(QStringLiteral("A39DA66B-52CA-49E3-879B-5C05185B0EF7")));
    EXPECT_EQ(texto.count(QStringLiteral("ESTE DOCUMENTO ES UNA REPRESENTACIÓN IMPRESA DE UN CFDI")), 1);

    const auto palabras = reporte_pruebas::Palabras(r.pdf);
    const auto descripcion = reporte_pruebas::Buscar(palabras, QStringLiteral("DESCRIPCIÓN"));
    ASSERT_FALSE(descripcion.empty());
    const QString png = PngPagina(r.pdf, descripcion[0].pagina);
    GuardaArtefacto(png, nombre + QStringLiteral(".png"));
    const QImage imagen(png);
    const double escala = 200.0 / 72.0;
    const QColor pixel = imagen.pixelColor(int((descripcion[0].x1 + 30) * escala), int((descripcion[0].y0 + descripcion[0].y1) / 2 * escala));
    EXPECT_EQ(pixel.rgb(), c.banda.rgb()) << pixel.name().toStdString();
    // A short note: the totals stand at the foot of the page, right above the
    // page footer, on Marvisa's layout; right under the lines on the others.
    const auto cadena = reporte_pruebas::Buscar(palabras, QStringLiteral("CADENA"));
    const auto leyenda = reporte_pruebas::Buscar(palabras, QStringLiteral("ESTE"));
    ASSERT_FALSE(cadena.empty());
    ASSERT_FALSE(leyenda.empty());
    EXPECT_EQ(leyenda[0].y0 - cadena[0].y1 < 90, c.alFondo) << cadena[0].y1 << " " << leyenda[0].y0;
  }
}

// A note of many lines: the column band on every page that carries lines (the
// line counter starts from 0 in each of the engine's passes), the legend on
// page 1, and the totals and seal captions whole on the real last page only.
TEST(DisenosCliente, Notas33DeVariasPaginasCierranEnSuUltimaPagina) {
  for (const char* juego : {"QULR850317KT2", "Marvisa"}) {
    SCOPED_TRACE(juego);
    EntornoCfdi e;
    NotaTimbrada33(e, 45, "Peso Mexicano");
    const Impreso r = ImprimeNota(e, juego, QStringLiteral("NC8-45-%1").arg(QLatin1String(juego)));
    const int n = ::PaginasPdf(r.pdf);
    ASSERT_GE(n, 2);
    int lineas = 0;
    for (int p = 1; p <= n; ++p) {
      const QString t = TextoPdf(r.pdf, p);
      const bool ultima = p == n;
      const int aqui = t.count(QStringLiteral("DEVOLUCION RENGLON"));
      lineas += aqui;
      EXPECT_EQ(t.contains(QStringLiteral("DESCRIPCIÓN")), aqui > 0) << "page " << p;
      EXPECT_EQ(t.contains(QStringLiteral("ESTE DOCUMENTO ES UNA REPRESENTACIÓN IMPRESA DE UN CFDI")), p == 1) << "page " << p;
      for (const char* s : {"SUBTOTAL:", "TOTAL:", "IMPORTE CON LETRA", "SELLO DIGITAL DEL EMISOR", "SELLO DIGITAL DEL SAT",
                            "CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACIÓN", "$5,220.00"})
        EXPECT_EQ(t.contains(Str(s)), ultima) << s << " page " << p;
    }
    EXPECT_EQ(lineas, 45);
  }
}

}  // namespace

namespace {

// Marvisa's note with five local taxes of each kind: every row prints with its
// amount in the totals box at the foot of the page.
TEST(DisenosCliente, NotaMarvisaConCincoImpuestosLocales) {
  EntornoCfdi e;
  NotaTimbrada33(e, 2, "Peso Mexicano");
  CincoImpuestosLocales(e, QStringLiteral("NC"), 8);
  const Impreso r = ImprimeNota(e, "Marvisa", QStringLiteral("NC8-Marvisa-locales"));
  EXPECT_EQ(RevisaCincoImpuestosLocales(r.pdf).join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace

namespace {

// A note stored without its withheld-tax total (NULL, as an imported one may
// be) prints that total as $0.00, the way its total counts it, never a caption
// with no amount.
TEST(DisenosCliente, TotalRetenidoNuloSeImprimeEnCero) {
  for (const char* juego : {"Marvisa", "QULR850317KT2", ""}) {
    SCOPED_TRACE(juego);
    EntornoCfdi e;
    NotaTimbrada33(e, 2, "Peso Mexicano");
    e.con().Ejecuta(QStringLiteral("UPDATE NOTASCRED SET TOTALIMPUESTOSRETENIDOS = NULL"));
    const Impreso r = ImprimeNota(e, juego, QStringLiteral("NC8-retenido-nulo-%1").arg(QLatin1String(*juego ? juego : "estandar")));
    const QString compacto = SinBlancos(TextoPdf(r.pdf));
    if (compacto.contains(QStringLiteral("TOTALIMPUESTOSRETENIDOS")))
      EXPECT_TRUE(compacto.contains(QStringLiteral("TOTALIMPUESTOSRETENIDOS$0.00"))) << compacto.toStdString();
    // The note has no IVA rate: its rate line prints no caption.
    EXPECT_TRUE(e.con().Escalar(QStringLiteral("SELECT PORCENTAJEIVA FROM NOTASCRED")).isNull());
    EXPECT_FALSE(compacto.contains(QStringLiteral("%:"))) << compacto.toStdString();
  }
}

}  // namespace
