// scripts/revisa-impresiones, run by scripts/test over every PDF the tests leave,
// fails on a PDF a reader cannot read, with a caption printed without its
// value or a page that ends with a heading alone, and passes a clean one (these PDFs are not
// left among the artifacts, where the run's own check would fail on them). The PDFs are drawn
// here with Qt's writer; the script reads them with poppler and zbar.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "common/Pruebas.h"
#include "platform/qr/ImagenQR.h"

namespace {

// A QR of `texto` drawn on the last page at `donde` (points), whole or as its
// upper and lower halves, two images that meet.
struct QrDibujado {
  QString texto;
  QRect donde{400, 500, 120, 120};
  bool enDosMitades = false;
};

// A PDF: words at (x, y) in points (a word "\f" starts a new page), and its QR codes.
void Pdf(const QString& ruta, const std::vector<std::tuple<QString, int, int>>& palabras,
         const std::vector<QrDibujado>& qrs) {
  QPdfWriter w(ruta);
  w.setResolution(72);
  QPainter p(&w);
  p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
  for (const auto& [texto, x, y] : palabras)
    if (texto == QLatin1String("\f")) w.newPage();
    else p.drawText(x, y, texto);
  for (const QrDibujado& qr : qrs) {
    const QImage imagen = *ImagenQR::Genera(qr.texto.toUtf8());
    if (!qr.enDosMitades) {
      p.drawImage(qr.donde, imagen);
      continue;
    }
    const int mitad = imagen.height() / 2;
    QRect arriba = qr.donde, abajo = qr.donde;
    arriba.setHeight(qr.donde.height() * mitad / imagen.height());
    abajo.setTop(arriba.bottom() + 1);
    p.drawImage(arriba, imagen.copy(0, 0, imagen.width(), mitad));
    p.drawImage(abajo, imagen.copy(0, mitad, imagen.width(), imagen.height() - mitad));
  }
  p.end();
}
// ... and a QR of `qr`, when given, where the printouts put theirs.
void Pdf(const QString& ruta, const std::vector<std::tuple<QString, int, int>>& palabras, const QString& qr = {}) {
  Pdf(ruta, palabras, qr.isEmpty() ? std::vector<QrDibujado>{} : std::vector<QrDibujado>{{qr}});
}

const QString kUuid = QStringLiteral("5A3F1B2C-1111-2222-3333-444455556666");

TEST(RevisaImpresiones, FallaConPalabrasEncimadasYQrAjenoYPasaLoLimpio) {
  struct Caso {
    const char* nombre;
    std::vector<std::tuple<QString, int, int>> palabras;
    QString qr;
    const char* falla;  // a text the report names; empty: the PDF passes
  };
  const QString sello = QStringLiteral("SELLO DIGITAL DEL SAT");
  const QString cfdi = QStringLiteral("https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=%1&re=EKU9003173C9&rr=XAXX010101000&tt=116&fe=nR4mNw==");
  const std::vector<Caso> casos = {
      {"limpio", {{"TOTAL:", 50, 100}, {"$116.00", 150, 100}}, {}, ""},
      {"encimadas", {{"TOTAL:", 50, 100}, {"RETENIDOS", 60, 101}}, {}, "encimadas: \"TOTAL:\""},
      {"fuera-de-la-pagina", {{"TOTAL:", 580, 100}, {"$116.00", 700, 100}}, {}, "fuera de la página"},
      {"timbrado-con-su-qr", {{sello, 50, 100}, {kUuid, 50, 130}}, cfdi.arg(kUuid), ""},
      {"timbrado-sin-qr", {{sello, 50, 100}, {kUuid, 50, 130}}, {}, "se leyeron 0"},
      {"qr-de-otro-documento", {{sello, 50, 100}, {kUuid, 50, 130}}, cfdi.arg(QStringLiteral("9FB6ED1A-5F37-4FEF-980A-7F8C83F51894")),
       "un UUID que la impresión no muestra"},
      // Captions that the layouts mark as naming a value, where the invoice and
      // the receipt place them (Qt's writer puts the page's text 10 points in):
      // the receiver's city, a paid document's series.
      {"rotulo-con-su-valor", {{"CIUDAD      :", 15, 100}, {"MERIDA", 80, 100}}, {}, ""},
      {"rotulo-sin-valor", {{"CIUDAD      :", 15, 100}, {"RFC    :", 15, 120}, {"XAXX010101000", 80, 120}}, {},
       "rótulo sin valor: \"CIUDAD :\""},
      {"rotulo-seguido-de-otro", {{"Serie:", 10, 100}, {"Folio:", 100, 100}, {"0", 130, 100}}, {}, "rótulo sin valor: \"Serie:\""},
      {"rotulo-en-otro-lugar-no-cuenta", {{"CIUDAD      :", 390, 100}}, {}, ""},
      // A heading the layouts keep with what it heads, over the footer that both
      // pages repeat: at the foot of page 1 it stands alone; over its first line
      // it does not.
      {"encabezado-solo-al-pie",
       {{"Num Total Mercancías: 1", 20, 600}, {"M E R C A N C Í A", 20, 640}, {"ESTE DOCUMENTO", 20, 760}, {"\f", 0, 0},
        {"Bienes Transp: 10101500", 20, 100}, {"ESTE DOCUMENTO", 20, 760}},
       {},
       "encabezado solo al pie de la página 1: \"M E R C A N C Í A\""},
      {"encabezado-con-lo-que-encabeza",
       {{"Num Total Mercancías: 1", 20, 600}, {"\f", 0, 0}, {"M E R C A N C Í A", 20, 100}, {"Bienes Transp: 10101500", 20, 120},
        {"ESTE DOCUMENTO", 20, 760}},
       {},
       ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(QString::fromLatin1(c.nombre) + QStringLiteral(".pdf"));
    Pdf(pdf, c.palabras, c.qr);
    QString salida;
    EXPECT_EQ(CorreRevision(QStringLiteral("revisa-impresiones"), carpeta.path(), &salida), *c.falla ? 1 : 0) << salida.toStdString();
    if (*c.falla) EXPECT_TRUE(salida.contains(QString::fromUtf8(c.falla))) << salida.toStdString();
  }
}

// The QR is read where the page draws its images, wherever they lie: against the
// page's corner, in pieces that meet, beside another image (the company's logo
// or a second code, every one of them read).
TEST(RevisaImpresiones, LeeCadaQrDondeLaPaginaLoDibuja) {
  const QString cfdi = QStringLiteral("https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=%1&re=EKU9003173C9&rr=XAXX010101000&tt=116&fe=nR4mNw==");
  const QString propio = cfdi.arg(kUuid);
  const QString ajeno = cfdi.arg(QStringLiteral("9FB6ED1A-5F37-4FEF-980A-7F8C83F51894"));
  const struct {
    const char* nombre;
    std::vector<QrDibujado> qrs;
    const char* falla;  // empty: the PDF passes
  } casos[] = {
      {"en-la-esquina", {{propio, QRect(465, 712, 120, 120)}}, ""},  // an A4 page, drawn 10 points in
      {"en-dos-mitades", {{propio, QRect(60, 400, 120, 120), true}}, ""},
      {"junto-a-otra-imagen", {{QStringLiteral("LOGOTIPO"), QRect(20, 20, 60, 60)}, {propio}}, "se leyeron 2"},
      {"dos-codigos-distintos", {{propio, QRect(40, 500, 120, 120)}, {ajeno}}, "se leyeron 2"},
      {"el-mismo-codigo-dos-veces", {{propio, QRect(40, 500, 120, 120)}, {propio}}, ""},
  };
  const std::vector<std::tuple<QString, int, int>> palabras = {{QStringLiteral("SELLO DIGITAL DEL SAT"), 50, 100},
                                                               {kUuid, 50, 130}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    QTemporaryDir carpeta;
    Pdf(carpeta.filePath(QString::fromLatin1(c.nombre) + QStringLiteral(".pdf")), palabras, c.qrs);
    QString salida;
    EXPECT_EQ(CorreRevision(QStringLiteral("revisa-impresiones"), carpeta.path(), &salida), *c.falla ? 1 : 0) << salida.toStdString();
    if (*c.falla) EXPECT_TRUE(salida.contains(QString::fromUtf8(c.falla))) << salida.toStdString();
  }
}

// A stamped CFDI 4.0 as far as the check reads it: issuer, receiver, total, seal and stamp.
QByteArray Timbrado(const char* receptor, const char* total) {
  return QStringLiteral("<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" Version=\"4.0\" Total=\"%2\" "
                        "TipoDeComprobante=\"I\" Sello=\"AAAAnR4mNw==\"><cfdi:Emisor Rfc=\"EKU9003173C9\"/>"
                        "<cfdi:Receptor Rfc=\"%1\"/><cfdi:Complemento><tfd:TimbreFiscalDigital "
                        "xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\" Version=\"1.1\" UUID=\"%3\"/>"
                        "</cfdi:Complemento></cfdi:Comprobante>")
      .arg(QLatin1String(receptor), QLatin1String(total), kUuid)
      .toUtf8();
}

// A stamped printout's QR carries the values of the stamped XML of its UUID (id, re, rr, tt, fe) and the
// printout shows its total: the XML beside it, or another file of the run with that UUID.
TEST(RevisaImpresiones, ElQrYElTotalSonLosDelXmlTimbrado) {
  const QString qr = QStringLiteral("https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=%1&re=EKU9003173C9"
                                    "&rr=XAXX010101000&tt=116.000000&fe=nR4mNw==")
                         .arg(kUuid);
  const std::vector<std::tuple<QString, int, int>> palabras = {
      {QStringLiteral("SELLO DIGITAL DEL SAT"), 50, 100}, {kUuid, 50, 130}, {QStringLiteral("TOTAL: $116.00"), 50, 160}};
  const struct {
    const char* nombre;
    QByteArray xml;
    const char* archivoXml;  // beside the printout (its name) or elsewhere in the run
    std::vector<const char*> fallas;  // none: it passes
  } casos[] = {
      {"su-xml", Timbrado("XAXX010101000", "116.00"), "impresion.xml", {}},
      {"su-xml-en-otra-carpeta", Timbrado("XAXX010101000", "116.00"), "otra/A7.xml", {}},
      {"xml-de-otro-receptor-y-total", Timbrado("MCI7306249Y1", "3327.01"), "impresion.xml",
       {"el QR lleva rr=XAXX010101000 y el documento impresion.xml dice MCI7306249Y1",
        "el QR lleva tt=116.000000 y el documento impresion.xml dice 3327.01",
        "la impresión no muestra el total del documento impresion.xml (3,327.01)"}},
      {"otro-total-en-otra-carpeta", Timbrado("XAXX010101000", "2562.13"), "otra/A7.xml",
       {"el QR lleva tt=116.000000 y el documento A7.xml dice 2562.13", "no muestra el total del documento A7.xml"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    QTemporaryDir carpeta;
    Pdf(carpeta.filePath(QStringLiteral("impresion.pdf")), palabras, qr);
    QDir(carpeta.path()).mkpath(QStringLiteral("otra"));
    QFile f(carpeta.filePath(QString::fromLatin1(c.archivoXml)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.xml);
    f.close();
    QString salida;
    EXPECT_EQ(CorreRevision(QStringLiteral("revisa-impresiones"), carpeta.path(), &salida), c.fallas.empty() ? 0 : 1)
        << salida.toStdString();
    for (const char* falla : c.fallas) EXPECT_TRUE(salida.contains(QString::fromUtf8(falla))) << falla << "\n" << salida.toStdString();
  }
}

}  // namespace

namespace {

// A stamped document of each kind that prints a total, as far as the check
// reads it: its QR's values and the total its printout shows beside a caption.
const QString kTfd = QStringLiteral("<tfd:TimbreFiscalDigital xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\" "
                                    "Version=\"1.1\" UUID=\"%1\"/>")
                         .arg(kUuid);
const QString kCfdi = QStringLiteral("https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=%1&re=EKU9003173C9"
                                     "&rr=XAXX010101000&tt=%2&fe=nR4mNw==");

QByteArray Cfdi(const char* tipo, const char* total, const QString& complemento = {}) {
  return QStringLiteral("<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" Version=\"4.0\" Total=\"%1\" "
                        "TipoDeComprobante=\"%2\" Sello=\"AAAAnR4mNw==\"><cfdi:Emisor Rfc=\"EKU9003173C9\"/>"
                        "<cfdi:Receptor Rfc=\"XAXX010101000\"/><cfdi:Complemento>%3%4</cfdi:Complemento></cfdi:Comprobante>")
      .arg(QLatin1String(total), QLatin1String(tipo), complemento, kTfd)
      .toUtf8();
}

// A CFDI 3.3 payment receipt with Pagos 1.0: two payments.
QByteArray Pago10() {
  return QStringLiteral("<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/3\" Version=\"3.3\" Total=\"0\" "
                        "TipoDeComprobante=\"P\" Sello=\"AAAAnR4mNw==\"><cfdi:Emisor Rfc=\"EKU9003173C9\"/>"
                        "<cfdi:Receptor Rfc=\"XAXX010101000\"/><cfdi:Complemento><pago10:Pagos "
                        "xmlns:pago10=\"http://www.sat.gob.mx/Pagos\" Version=\"1.0\"><pago10:Pago Monto=\"1160.00\"/>"
                        "<pago10:Pago Monto=\"116.00\"/></pago10:Pagos>%1</cfdi:Complemento></cfdi:Comprobante>")
      .arg(kTfd)
      .toUtf8();
}

QByteArray Retencion20() {
  return QStringLiteral("<retenciones:Retenciones xmlns:retenciones=\"http://www.sat.gob.mx/esquemas/retencionpago/2\" "
                        "Version=\"2.0\" Sello=\"AAAAnR4mNw==\"><retenciones:Emisor RfcE=\"EKU9003173C9\"/>"
                        "<retenciones:Receptor NacionalidadR=\"Nacional\"><retenciones:Nacional RfcR=\"XAXX010101000\"/>"
                        "</retenciones:Receptor><retenciones:Totales MontoTotOperacion=\"1500.00\" MontoTotGrav=\"1500.00\" "
                        "MontoTotExent=\"0.00\" MontoTotRet=\"150.00\"/><retenciones:Complemento>%1</retenciones:Complemento>"
                        "</retenciones:Retenciones>")
      .arg(kTfd)
      .toUtf8();
}

}  // namespace

// The total a printout shows is read beside its own caption, the amount right
// after it on its line read whole, for every kind that prints one: an
// invoice's and a transfer's "TOTAL:", a receipt's "MontoTotalPagos" (Pagos
// 2.0) or each payment's "MONTO:" (Pagos 1.0), a withholding document's total
// withheld. The right amount beside another caption, or inside a longer one,
// does not pass for it; a caption that only ends as "Total:" ("Peso Bruto
// Total:") is not the total's.
TEST(RevisaImpresiones, CadaTotalSeLeeJuntoASuRotulo) {
  using Palabras = std::vector<std::tuple<QString, int, int>>;
  const QString pagos20 = QStringLiteral("<pago20:Pagos xmlns:pago20=\"http://www.sat.gob.mx/Pagos20\" Version=\"2.0\">"
                                         "<pago20:Totales MontoTotalPagos=\"3480.00\"/><pago20:Pago Monto=\"1160.00\"/>"
                                         "</pago20:Pagos>");
  const QString retencion = QStringLiteral("https://prodretencionverificacion.clouda.sat.gob.mx/?id=%1&re=EKU9003173C9"
                                           "&rr=XAXX010101000&tt=1500.00&fe=nR4mNw==")
                                .arg(kUuid);
  const QByteArray factura = Cfdi("I", "116.00"), traslado = Cfdi("T", "0.00"), pago = Cfdi("P", "0", pagos20);
  const QString qrFactura = kCfdi.arg(kUuid, QStringLiteral("116.00")), qrCero = kCfdi.arg(kUuid, QStringLiteral("0"));
  const struct {
    const char* nombre;
    QByteArray xml;
    QString qr;
    Palabras palabras;
    const char* falla;  // empty: it passes
  } casos[] = {
      {"factura", factura, qrFactura, {{QStringLiteral("SUBTOTAL: $100.00"), 300, 400}, {QStringLiteral("TOTAL: $116.00"), 300, 420}}, ""},
      {"factura-subtotal-con-el-total", factura, qrFactura,
       {{QStringLiteral("SUBTOTAL: $116.00"), 300, 400}, {QStringLiteral("TOTAL: $117.00"), 300, 420}},
       "no muestra el total del documento impresion.xml (116.00): junto a \"TOTAL:\" dice $117.00 (página 1), no su Total"},
      {"factura-total-que-lo-contiene", factura, qrFactura, {{QStringLiteral("TOTAL: $1,116.00"), 300, 420}},
       "junto a \"TOTAL:\" dice $1,116.00"},
      {"factura-total-en-la-misma-linea", factura, qrFactura, {{QStringLiteral("SUBTOTAL: $116.00      TOTAL: $117.00"), 200, 420}},
       "junto a \"TOTAL:\" dice $117.00"},
      {"factura-sin-rotulo-de-total", factura, qrFactura, {{QStringLiteral("IMPORTE $116.00"), 300, 420}},
       "no muestra el total del documento impresion.xml (116.00) junto a \"TOTAL:\" o \"Total:\" o \"Total\", su Total"},
      {"traslado", traslado, qrCero,
       {{QStringLiteral("Peso Bruto Total: 36.000"), 30, 300}, {QStringLiteral("TOTAL: $0.00"), 300, 420}}, ""},
      {"traslado-con-importe", traslado, qrCero, {{QStringLiteral("TOTAL: $25.00"), 300, 420}},
       "no muestra el total del documento impresion.xml (0.00): junto a \"TOTAL:\" dice $25.00"},
      {"recibo", pago, qrCero,
       {{QStringLiteral("MontoTotalPagos      $3,480.00"), 30, 300}, {QStringLiteral("Monto      $1,160.00"), 300, 340}}, ""},
      {"recibo-con-otro-monto", pago, qrCero,
       {{QStringLiteral("MontoTotalPagos      $3,840.00"), 30, 300}, {QStringLiteral("Monto      $3,480.00"), 300, 340}},
       "no muestra el total del documento impresion.xml (3,480.00): junto a \"MontoTotalPagos\" dice $3,840.00 (página 1), no su MontoTotalPagos"},
      {"recibo-pagos10", Pago10(), qrCero,
       {{QStringLiteral("MONTO: $1,160.00"), 30, 300}, {QStringLiteral("MONTO: $116.00"), 30, 500}}, ""},
      {"recibo-pagos10-con-un-pago-repetido", Pago10(), qrCero,
       {{QStringLiteral("MONTO: $1,160.00"), 30, 300}, {QStringLiteral("MONTO: $1,160.00"), 30, 500}},
       "no muestra el total del documento impresion.xml (116.00) junto a \"MONTO:\", su Monto"},
      {"retencion", Retencion20(), retencion,
       {{QStringLiteral("MONTO T. OPER. $1,500.00"), 20, 300}, {QStringLiteral("MONTO T. RET. $150.00"), 300, 300}}, ""},
      {"retencion-con-el-monto-de-la-operacion", Retencion20(), retencion,
       {{QStringLiteral("MONTO T. OPER. $150.00"), 20, 300}, {QStringLiteral("MONTO T. RET. $1,500.00"), 300, 300}},
       "no muestra el total del documento impresion.xml (150.00): junto a \"MONTO T. RET.\" dice $1,500.00 (página 1), no su MontoTotRet"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    QTemporaryDir carpeta;
    Palabras palabras = {{QStringLiteral("SELLO DIGITAL DEL SAT"), 50, 100}, {kUuid, 50, 130}};
    palabras.insert(palabras.end(), c.palabras.begin(), c.palabras.end());
    Pdf(carpeta.filePath(QStringLiteral("impresion.pdf")), palabras, c.qr);
    QFile f(carpeta.filePath(QStringLiteral("impresion.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.xml);
    f.close();
    QString salida;
    EXPECT_EQ(CorreRevision(QStringLiteral("revisa-impresiones"), carpeta.path(), &salida), *c.falla ? 1 : 0) << salida.toStdString();
    if (*c.falla) EXPECT_TRUE(salida.contains(QString::fromUtf8(c.falla))) << c.falla << "\n" << salida.toStdString();
  }
}
