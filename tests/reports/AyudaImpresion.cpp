#include "AyudaImpresion.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "cfdi/Sello.h"
#include "pac/ImagenQRTimbre.h"
#include "platform/db/Conexion.h"

namespace {
QString Corre(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

QString TimbrePrueba::CadenaTimbre() const {
  return QStringLiteral("||1.1|%1|%2|%3|%4|%5||").arg(uuid, fecha, rfcPac, sello, noCertificadoSat);
}

TimbrePrueba Timbra(EntornoCfdi& e, const QString& serie, int folio, const QString& cadena, const QString& rfcEmisor,
                    const QString& rfcReceptor, const Decimal& total, const QString& noCertificado) {
  TimbrePrueba t;
  t.sello = FirmaCadena(e.sesion, cadena, serie.isNull() ? QStringLiteral("") : serie);
  EXPECT_FALSE(t.sello.isEmpty());
  const QString tfd = QStringLiteral(
                          "<tfd:TimbreFiscalDigital xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\" Version=\"1.1\" "
                          "UUID=\"%1\" FechaTimbrado=\"%2\" RfcProvCertif=\"%3\" SelloCFD=\"%4\" NoCertificadoSAT=\"%5\" SelloSAT=\"%6\"/>")
                          .arg(t.uuid, t.fecha, t.rfcPac, t.sello, t.noCertificadoSat, t.selloSat);
  Fila(e.con(), "DATOSELECTRONICA", {{"SERIE", serie.isNull() ? QStringLiteral("") : serie}, {"FOLIO", folio}, {"CADENAORIG", cadena}, {"SELLO", t.sello},
                                     {"NOCERTIFICADO", noCertificado}, {"TIMBRADO", tfd}, {"UUID", t.uuid},
                                     {"FECHATIMBRADO", t.fecha}, {"SELLOSAT", t.selloSat},
                                     {"CERTIFICADOSAT", t.noCertificadoSat}});
  t.textoQR = TextoQRCFDI(QStringLiteral("https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx"), t.uuid,
                          rfcEmisor, rfcReceptor, total, t.sello);
  QString error;
  EXPECT_TRUE(GeneraImagenQR(e.sesion, t.textoQR, serie.isNull() ? QStringLiteral("") : serie, folio, &error)) << error.toStdString();
  return t;
}

void TimbraFacturaValida(EntornoCfdi& e, int lineas) {
  CargaFacturaValida(e);
  CompletaEmpresa(e, QStringLiteral("ESCUELA KEMPER URGATE"));
  for (int i = 2; i <= lineas; ++i) {
    Fila(e.con(), "DETFAC", {{"FOLIO", 1087}, {"SERIE", ""}, {"PARTIDA", i}, {"ARTICULO", QStringLiteral("ART%1").arg(i)},
                             {"DESCRIPCION", QStringLiteral("PARTIDA NUMERO %1").arg(i)}, {"CANTIDAD", D("1")}, {"UNIDAD", "PIEZA"},
                             {"PRECIO", D("10")}, {"DESCUENTOART", D("0")}, {"IMPORTE", D("10")}, {"CONTROL", 100 + i},
                             {"CLAVEPRODSERV", "52161557"}, {"CLAVEUNIDAD", "H87"}, {"OBJETOIMP", "02"}});
    Fila(e.con(), "IMPUESTOS", {{"SERIE", ""}, {"FOLIO", 1087}, {"CONTROL", 100 + i}, {"PARTIDA", 1}, {"RETENCIONOTRASLADO", "Traslado"},
                                {"BASE", D("10")}, {"IMPUESTO", "002"}, {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D("0.16")}, {"IMPORTE", D("1.6")}});
  }
  Timbra(e, QString(), 1087, QStringLiteral("||4.0|1087||"), QStringLiteral("EKU9003173C9"), QStringLiteral("MCI7306249Y1"),
         Decimal::De(QStringLiteral("3327.01")), QStringLiteral("30001000000500003416"));
}

void CompletaEmpresa(EntornoCfdi& e, const QString& nombre) {
  e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET EMPRESA = ?, DIRECCION = ?, COLONIA = ?, CIUDAD = ?, ESTADO = ?, "
                                 "DELEGACION = ?, CP = ?, LADA = ?, TELEFONO = ?"),
                  {nombre, QStringLiteral("AV. INSURGENTES SUR 1234"), QStringLiteral("DEL VALLE"), QStringLiteral("CIUDAD DE MEXICO"),
                   QStringLiteral("CDMX"), QStringLiteral("BENITO JUAREZ"), QStringLiteral("03100"), QStringLiteral("55"),
                   QStringLiteral("55551234")});
  e.con().Ejecuta(QStringLiteral("UPDATE SUCURSALES SET CIUDAD = ?, ESTADO = ?"), {QStringLiteral("CIUDAD DE MEXICO"), QStringLiteral("CDMX")});
}

QString TextoPdf(const QString& archivo, int pagina) {
  QStringList a{QStringLiteral("-layout")};
  if (pagina > 0) a << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l") << QString::number(pagina);
  return Corre(QStringLiteral("pdftotext"), a << archivo << QStringLiteral("-"));
}

int PaginasPdf(const QString& archivo) {
  for (const QString& l : Corre(QStringLiteral("pdfinfo"), {archivo}).split(QLatin1Char('\n')))
    if (l.startsWith(QLatin1String("Pages:"))) return l.mid(6).trimmed().toInt();
  return 0;
}

QString PngPagina1(const QString& pdf) {
  const QString base = pdf + QStringLiteral("-p1");
  Corre(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-f"),
                                     QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base});
  return base + QStringLiteral(".png");
}

QString PngPagina(const QString& pdf, int pagina) {
  const QString base = pdf + QStringLiteral("-p%1").arg(pagina);
  const QString n = QString::number(pagina);
  Corre(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-f"), n,
                                     QStringLiteral("-l"), n, QStringLiteral("-singlefile"), pdf, base});
  return base + QStringLiteral(".png");
}

QStringList CodigosQR(const QString& png) {
  QStringList r;
  for (const QString& l : Corre(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png}).split(QLatin1Char('\n')))
    if (!l.trimmed().isEmpty()) r << l.trimmed();
  return r;
}

QString SinBlancos(QString t) {
  t.remove(QRegularExpression(QStringLiteral("\\s")));
  return t;
}

std::vector<PalabraPdf> PalabrasPdf(const QString& archivo) {
  std::vector<PalabraPdf> r;
  const QString html = Corre(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), archivo, QStringLiteral("-")});
  static const QRegularExpression palabra(
      QStringLiteral("<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
  int pagina = 0;
  for (auto it = palabra.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      ++pagina;
      continue;
    }
    QString t = m.captured(5);
    t.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    r.push_back({pagina, t, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
  }
  return r;
}
