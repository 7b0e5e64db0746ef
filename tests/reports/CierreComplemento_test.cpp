#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include "AyudaImpresion.h"
#include "capture/emision/AlmacenEmision.h"
#include "capture/emision/EmiteDocumento.h"
#include "company/Empresa.h"
#include "reports/ArFacturaComplemento.h"
#include "reports/CierreComplemento.h"
#include "reports/GeneraReporte.h"

namespace {

QString Str(const char* s) { return QString::fromUtf8(s); }

const char* const kNota[] = {"ANIPAGA", "DIAPAGARE", "FECHAPAGA", "IMPPAGARE", "LBLPPLAZO", "IMPAGARE", "LBLPORINT",
                             "Label42", "Label43",   "Label44",   "Label45",   "Label46",   "Label47",  "Label48",
                             "Label49", "Label50",   "Label51",   "Label52",   "Label53",   "Label54",  "Label55",
                             "Label56", "Label57",   "Label58",   "Label59",   "Label60",   "Label61",  "Label62",
                             "Label63", "Label72",   "Label73",   "Shape4",    "Shape5",    "Line3",    "Line4"};

// A session whose images folder holds a coupon and a promotion picture.
struct Imagenes {
  Imagenes() {
    sesion.sCarpetaDatos = QDir(CarpetaTemporal()).filePath(QStringLiteral("cierre"));
    QDir().mkpath(CarpetaImagenes(sesion));
    for (const char* n : {"cupon.png", "promo.png"}) {
      QImage i(40, 20, QImage::Format_RGB32);
      i.fill(Qt::darkGreen);
      i.save(QDir(CarpetaImagenes(sesion)).filePath(QLatin1String(n)));
    }
  }
  Sesion sesion;
};

CierreComplemento ConItems(int items) {
  CierreComplemento c;
  if (items & kPagareCierre) c.pagare = QStringLiteral("3/30");
  if (items & kGarantiaCierre) c.garantia = QStringLiteral("GARANTIA DE UN AÑO");
  if (items & kCuponCierre) c.cupon = QStringLiteral("cupon.png");
  if (items & kServicioCierre) c.servicio = QStringLiteral("SERVICIO A DOMICILIO");
  if (items & kPromocionCierre) c.promocion = QStringLiteral("promo.png");
  c.fecha = QDate(2025, 1, 5);
  c.plazo = 30;
  c.total = Decimal::De(QStringLiteral("1234.5"));
  c.serie = QStringLiteral("A");
  c.folio = 15;
  return c;
}

// The footer height of every set of items; unset where the band keeps its
// height (the designed one, or the note's 6855).
TEST(CierreComplemento, AltoDelPieSegunLosAvisosPresentes) {
  constexpr int P = kPagareCierre, G = kGarantiaCierre, C = kCuponCierre, S = kServicioCierre, R = kPromocionCierre;
  const std::map<int, int> listados = {
      {0, 3570},         {G, 7500},         {C, 8925},         {S, 9450},          {R, 10895},         {G | C | S | R, 10895},
      {P, 6855},         {P | G, 7500},     {P | C, 8925},     {P | S, 9450},      {P | R, 10895},     {P | G | C, 8925},
      {P | G | S, 9450}, {P | G | R, 10895}, {P | C | S, 9450}, {P | C | R, 10895}, {P | S | R, 10895}, {P | G | C | S, 9450},
      {P | G | S | R, 10895}, {P | C | S | R, 10895}, {P | G | C | S | R, 10895}};
  Imagenes img;
  const int disenado = ArFacturaSPC40(img.sesion).SeccionDe(QStringLiteral("ReportFooter")).alto;
  for (int items = 0; items < 32; ++items) {
    SCOPED_TRACE(items);
    ArFacturaSPC40 a(img.sesion);
    const int mostrarimg = LlenaCierreComplemento(a, img.sesion, ConItems(items));
    EXPECT_EQ(mostrarimg, items ? 1 : 0);
    const auto it = listados.find(items);
    const int esperado = it != listados.end() ? it->second : (items & P) ? 6855 : disenado;
    EXPECT_EQ(AltoPieCierre(items).value_or(-1), it != listados.end() ? it->second : -1);
    EXPECT_EQ(a.SeccionDe(QStringLiteral("ReportFooter")).alto, esperado);
    for (const char* n : kNota) EXPECT_EQ(a.ControlDe(QLatin1String(n)).visible, (items & P) != 0) << n;
    const std::pair<const char*, int> avisos[] = {{"LBLGARANTIA", G}, {"IMGCUPON", C}, {"LBLSERVICIO", S}, {"ImgPromocion", R}};
    for (const auto& [n, bit] : avisos) {
      const Control& c = a.ControlDe(QLatin1String(n));
      EXPECT_EQ(c.visible, (items & bit) != 0) << n;
      if (!(items & bit)) EXPECT_EQ(c.alto, 0) << n;
    }
    if (items & C) EXPECT_FALSE(a.ControlDe(QStringLiteral("IMGCUPON")).imagen.isNull());
    if (items & G) EXPECT_EQ(a.ControlDe(QStringLiteral("LBLGARANTIA")).texto, Str("GARANTIA DE UN AÑO"));
    // Without a note the warranty moves up to where the note would stand.
    if ((items & G) && !(items & P)) EXPECT_EQ(a.ControlDe(QStringLiteral("LBLGARANTIA")).arriba, 5670);
  }
}

TEST(CierreComplemento, TextosDelPagare) {
  const struct {
    const char *pagare, *interes, *plazo;
  } casos[] = {{"5/30", "5%", "30"}, {"3/30", "3%", "30"}, {"12", "12%", ""}, {"/30", "%", "30"},
               {"1/2/3", "1%", "23"}, {"3/3/0", "3%", "30"},
               // A rate kept with its sign prints one.
               {"2%/30", "2%", "30"}, {"2 %/MENSUAL", "2%", "MENSUAL"}, {"2%%", "2%", ""}};
  for (const auto& c : casos) {
    const auto t = ArmaTextosPagare(Str(c.pagare), QDate(2025, 1, 5), 30, Decimal::De(QStringLiteral("1234.5")), QStringLiteral("A"), 15);
    EXPECT_EQ(t.interes, Str(c.interes)) << c.pagare;
    EXPECT_EQ(t.plazo, Str(c.plazo)) << c.pagare;
  }
  const auto t = ArmaTextosPagare(QStringLiteral("3/30"), QDate(2025, 1, 5), 30, Decimal::De(QStringLiteral("1234.5")), QStringLiteral("A"), 15);
  EXPECT_EQ(t.diaEmision, QStringLiteral("05 de ene"));
  EXPECT_EQ(t.anio, QStringLiteral("2025"));
  EXPECT_EQ(t.vencimiento, QStringLiteral("04/02/2025"));
  EXPECT_EQ(t.importe, QStringLiteral("$ 1,234.50"));
  EXPECT_EQ(t.documento, QStringLiteral("A   15"));
  EXPECT_EQ(ArmaTextosPagare({}, QDate(2025, 1, 5), 0, Decimal(0), QStringLiteral("A"), -2).documento, QStringLiteral("A  -2"));
  const char* const meses[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(DiaDeMes(QDate(2024, m, 29)), QStringLiteral("29 de ") + QLatin1String(meses[m - 1]));
}

// What the closing part refuses leaves the layout as it was designed.
TEST(CierreComplemento, FallasSinTocarElLayout) {
  Imagenes img;
  std::vector<std::pair<const char*, std::function<void(CierreComplemento&)>>> casos = {
      {"pagare sin fecha", [](CierreComplemento& c) { c.fecha.reset(); }},
      {"pagare sin plazo", [](CierreComplemento& c) { c.plazo.reset(); }},
      {"cupon ausente", [](CierreComplemento& c) { c.cupon = QStringLiteral("no-existe.png"); }},
      {"cupon con ruta", [](CierreComplemento& c) { c.cupon = QStringLiteral("../cierre/imagenes/cupon.png"); }},
      {"promocion con ruta absoluta", [](CierreComplemento& c) { c.promocion = QStringLiteral("/etc/passwd"); }},
  };
  for (auto& [nombre, cambia] : casos) {
    SCOPED_TRACE(nombre);
    ArFacturaSPC40 a(img.sesion);
    const int alto = a.SeccionDe(QStringLiteral("ReportFooter")).alto;
    CierreComplemento c = ConItems(kPagareCierre | kCuponCierre);
    cambia(c);
    EXPECT_THROW(LlenaCierreComplemento(a, img.sesion, c), ErrorReporte);
    EXPECT_EQ(a.SeccionDe(QStringLiteral("ReportFooter")).alto, alto);
    EXPECT_EQ(a.ControlDe(QStringLiteral("IMPAGARE")).texto, QString());
  }
  // Without a note its date and term are not needed.
  ArFacturaSPC40 a(img.sesion);
  CierreComplemento c = ConItems(kGarantiaCierre);
  c.fecha.reset();
  c.plazo.reset();
  EXPECT_EQ(LlenaCierreComplemento(a, img.sesion, c), 1);
}

// The note prints on the complement layout of a stamped invoice.
TEST(CierreComplemento, PdfConPagare) {
  EntornoCfdi e;
  TimbraFacturaValida(e);
  Conexion& con = e.con();
  ArFacturaSPC40 a(e.sesion);
  a.FijaConsulta(con, AlmacenEmision::ConsultaDocumento(QStringLiteral("FACTURAS"), QStringLiteral("DETFAC")),
                 {CadenaTimbre(e.sesion, QStringLiteral(""), 1087), QString(), 1087, QStringLiteral("")});
  a.sSerie = QStringLiteral("");
  a.lFolio = 1087;
  a.registros = 1;
  a.RUTA = con.Escalar(QStringLiteral("SELECT RUTA FROM CLAFIEL WHERE SERIE = ''")).toString();
  a.marcaAgua = QImage();
  a.opcion = 1;
  CierreComplemento c = ConItems(kPagareCierre | kServicioCierre);
  c.empresa = QStringLiteral("ESCUELA KEMPER URGATE");
  c.nombre = QStringLiteral("MUNICIPIO DE CUAUTITLAN IZCALLI");
  c.lugarExpedicion = QStringLiteral("MONTERREY, NUEVO LEON");
  c.serie = QString();
  c.folio = 1087;
  a.mostrarimg = LlenaCierreComplemento(a, e.sesion, c);
  a.Ejecuta();
  const QString pdf = RutaPdfImpresion(e.sesion, QStringLiteral(""), 1087);
  ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf, QStringLiteral("pagare.pdf"));
  const QString texto = TextoPdf(pdf);
  for (const char* m : {"BUENO POR", "$ 1,234.50", "05 de ene", "04/02/2025", "3%", "MONTERREY, NUEVO LEON", "SERVICIO A DOMICILIO",
                        "MUNICIPIO DE CUAUTITLAN IZCALLI"})
    EXPECT_TRUE(texto.contains(Str(m))) << m << "\n" << texto.toStdString();
}

}  // namespace
