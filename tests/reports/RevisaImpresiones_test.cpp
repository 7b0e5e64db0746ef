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
