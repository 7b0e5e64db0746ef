#include "AyudaImpresion.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "cfdi/Sello.h"
#include "cfdi/TimbreSat.h"
#include "cfdi/XmlCfdi40.h"
#include "common/Pruebas.h"
#include "pac/AlmacenPac.h"
#include "pac/ImagenQRTimbre.h"
#include "platform/db/Conexion.h"
#include "shell/ImporteLetra.h"

namespace {
QString Corre(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// What a file holds, to tell a printout written again under the same name.
QByteArray Huella(const QString& archivo) {
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// Corre, once per program for one command on one content of `entrada`: a test
// reads a printout many times over (its text, its words, its pages, its
// images), and the tools take most of its time. `salida`, when the command
// writes a file, must still hold what that run wrote.
QString CorreUnaVez(const QString& programa, const QStringList& argumentos, const QString& entrada,
                    const QString& salida = {}) {
  struct Hecha {
    QString texto;
    QByteArray salida;
  };
  static QHash<QString, Hecha> hechas;
  const QByteArray huella = Huella(entrada);
  if (huella.isEmpty()) return Corre(programa, argumentos);
  const QString clave = QStringList{programa, argumentos.join(QChar(0)), QString::fromLatin1(huella.toHex())}.join(QChar(1));
  if (const auto h = hechas.constFind(clave); h != hechas.cend() && (salida.isEmpty() || h->salida == Huella(salida)))
    return h->texto;
  const QString texto = Corre(programa, argumentos);
  hechas.insert(clave, {texto, salida.isEmpty() ? QByteArray() : Huella(salida)});
  return texto;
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
  const TimbreSat sat = TimbreSat::De(t.sello, QStringLiteral("1.1"), t.uuid, t.fecha);
  t.rfcPac = sat.rfcProvCertif;
  t.noCertificadoSat = sat.noCertificadoSAT;
  t.selloSat = sat.selloSAT;
  EXPECT_EQ(t.selloSat.size(), 344);
  EXPECT_EQ(t.CadenaTimbre(), sat.Cadena());
  const QString tfd = sat.Elemento();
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

std::pair<TimbrePrueba, QByteArray> TimbraConXml(EntornoCfdi& e, const QString& serie, int folio, const QString& artefacto) {
  Sella(e, serie, folio);
  const ResultadoXML r = GeneraXML40(e.sesion, serie, folio);
  EXPECT_TRUE(r.escrito) << r.error.toStdString();
  const QByteArray xml = LeeArchivo(r.archivo);
  EXPECT_EQ(ErroresEsquema(xml).toStdString(), "");
  GuardaArtefacto(r.archivo, artefacto);
  TimbrePrueba t;
  t.sello = AtributoXml(xml, "Sello");
  const TimbreSat sat = TimbreSat::De(t.sello, QStringLiteral("1.1"), t.uuid, t.fecha);
  t.rfcPac = sat.rfcProvCertif;
  t.noCertificadoSat = sat.noCertificadoSAT;
  t.selloSat = sat.selloSAT;
  e.con().Ejecuta(QStringLiteral("UPDATE DATOSELECTRONICA SET TIMBRADO = ?, UUID = ?, FECHATIMBRADO = ?, SELLOSAT = ?, CERTIFICADOSAT = ? "
                                 "WHERE SERIE = ? AND FOLIO = ?"),
                  {sat.Elemento(), t.uuid, t.fecha, t.selloSat, t.noCertificadoSat, serie, folio});
  auto rfc = [&](const char* nodo) {
    return QRegularExpression(QStringLiteral("<cfdi:%1\\s[^>]*Rfc=\"([^\"]*)\"").arg(QLatin1String(nodo))).match(QString::fromUtf8(xml)).captured(1);
  };
  t.textoQR = TextoQRCFDI(QStringLiteral("https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx"), t.uuid, rfc("Emisor"),
                          rfc("Receptor"), Decimal::De(AtributoXml(xml, "Total")), t.sello);
  QString error;
  EXPECT_TRUE(GeneraImagenQR(e.sesion, t.textoQR, serie, folio, &error)) << error.toStdString();
  return {t, xml};
}

std::pair<QString, QString> ImprimeAntesYDespuesDeMudarse(EntornoCfdi& e, const QString& serie, int folio,
                                                          const std::function<QString()>& imprime, const QString& nombre) {
  Conexion& c = e.con();
  AlmacenPac::Timbre t;
  {
    Registros d = c.Consulta(QStringLiteral("SELECT TIMBRADO, SELLOSAT, CERTIFICADOSAT, FECHATIMBRADO, UUID FROM DATOSELECTRONICA "
                                            "WHERE SERIE = ? AND FOLIO = ?"),
                             {serie, folio});
    EXPECT_TRUE(d.Siguiente());
    t = {d.Texto("TIMBRADO"), d.Texto("SELLOSAT"), d.Texto("CERTIFICADOSAT"), d.Texto("FECHATIMBRADO"), d.Texto("UUID")};
  }
  c.Ejecuta(QStringLiteral("UPDATE DATOSELECTRONICA SET UUID = '' WHERE SERIE = ? AND FOLIO = ?"), {serie, folio});
  EXPECT_TRUE(AlmacenPac::GuardaTimbre(c, serie, folio, t, QStringLiteral("EKU9003173C9"), QStringLiteral("PRUEBA")));
  std::pair<QString, QString> textos;
  QString pdf = imprime();
  GuardaArtefacto(pdf, nombre + QStringLiteral("-antes.PDF"));
  textos.first = TextoPdf(pdf);
  QFile::remove(pdf);
  c.Ejecuta(QStringLiteral("UPDATE VARSIS SET DIRECCION = 'AV. CONSTITUCION 400', COLONIA = 'CENTRO', CIUDAD = 'MONTERREY', "
                           "ESTADO = 'NUEVO LEON', DELEGACION = '', CP = '64000', TELEFONO = '81810000'"));
  c.Ejecuta(QStringLiteral("UPDATE SUCURSALES SET CP = '64099', CIUDAD = 'MONTERREY', ESTADO = 'NUEVO LEON'"));
  pdf = imprime();
  GuardaArtefacto(pdf, nombre + QStringLiteral("-despues.PDF"));
  textos.second = TextoPdf(pdf);
  return textos;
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

namespace {
const struct {
  const char *traslado, *tasaT, *importeT, *retencion, *tasaR, *importeR;
} kCincoLocales[] = {{"ISH HOSPEDAJE", "3", "30.00", "RET LOCAL", "2", "20.00"},
                     {"TURISMO ESTATAL", "2", "15.50", "CEDULAR", "1", "10.25"},
                     {"SANEAMIENTO", "1", "11.10", "RET OBRA", "0.5", "5.05"},
                     {"BOMBEROS", "0.5", "4.40", "RET MUNICIPAL", "0.25", "2.45"},
                     {"CRUZ ROJA", "0.25", "3.35", "RET ESTATAL 5", "0.10", "1.15"}};

// The amount printed on a local tax's line: its rightmost amount. Empty when
// none is printed.
QString ImporteDeRenglon(const std::vector<PalabraPdf>& renglon) {
  for (auto p = renglon.rbegin(); p != renglon.rend(); ++p)
    if (p->texto.startsWith(QLatin1Char('$')) || p->texto.startsWith(QChar(0x20AC))) return p->texto.mid(1).remove(QLatin1Char(','));
  return {};
}

// The words printed on the line of the local tax named `nombre`, from its
// name rightwards, on the first line where it shows with an amount; empty
// when it shows on none.
std::vector<PalabraPdf> Renglon(const std::vector<PalabraPdf>& palabras, const QString& nombre) {
  const QStringList partes = nombre.split(QLatin1Char(' '));
  for (size_t i = 0; i + partes.size() <= palabras.size(); ++i) {
    bool igual = true;
    for (qsizetype k = 0; k < partes.size() && igual; ++k) igual = palabras[i + k].texto == partes[k];
    if (!igual) continue;
    const PalabraPdf& n = palabras[i];
    std::vector<PalabraPdf> r;
    for (const PalabraPdf& p : palabras)
      if (p.pagina == n.pagina && std::abs(p.y - n.y) < 2 && p.x >= n.x) r.push_back(p);
    std::sort(r.begin(), r.end(), [](const PalabraPdf& a, const PalabraPdf& b) { return a.x < b.x; });
    if (!ImporteDeRenglon(r).isEmpty()) return r;
  }
  return {};
}

// A rate and its "%" sign printed into each other on a local tax's line: read
// as one word, or as two whose boxes overlap. Empty when they read apart.
QString TasaEncimada(const std::vector<PalabraPdf>& renglon) {
  static const QRegularExpression pegada(QStringLiteral("^[0-9.,]+%$"));
  for (size_t i = 0; i < renglon.size(); ++i) {
    if (pegada.match(renglon[i].texto).hasMatch()) return renglon[i].texto;
    if (renglon[i].texto == QLatin1String("%") && i > 0 && renglon[i - 1].xMax > renglon[i].x)
      return QStringLiteral("%1 %").arg(renglon[i - 1].texto);
  }
  return {};
}
}  // namespace

QStringList RevisaCincoImpuestosLocales(const QString& pdf) {
  const std::vector<PalabraPdf> palabras = PalabrasPdf(pdf);
  QStringList fallas;
  Decimal trasladados, retenidos;
  for (const auto& f : kCincoLocales)
    for (const auto& [nombre, esperado, suma] :
         {std::tuple{f.traslado, f.importeT, &trasladados}, std::tuple{f.retencion, f.importeR, &retenidos}}) {
      const std::vector<PalabraPdf> renglon = Renglon(palabras, QString::fromUtf8(nombre));
      const QString leido = ImporteDeRenglon(renglon);
      if (leido != QLatin1String(esperado)) fallas << QStringLiteral("%1: se leyó «%2»").arg(QString::fromUtf8(nombre), leido);
      else *suma += Decimal::De(leido);
      if (const QString tasa = TasaEncimada(renglon); !tasa.isEmpty())
        fallas << QStringLiteral("%1: la tasa y el signo % se enciman: «%2»").arg(QString::fromUtf8(nombre), tasa);
    }
  if (trasladados != Decimal::De(QStringLiteral("64.35"))) fallas << QStringLiteral("trasladados locales: %1").arg(trasladados.Texto());
  if (retenidos != Decimal::De(QStringLiteral("38.90"))) fallas << QStringLiteral("retenidos locales: %1").arg(retenidos.Texto());
  return fallas;
}

QStringList CincoImpuestosLocales(EntornoCfdi& e, const QString& serie, int folio) {
  QStringList textos;
  for (const auto& f : kCincoLocales) {
    Fila(e.con(), "IMPLOCALES", {{"SERIE", serie}, {"FOLIO", folio}, {"VERSION", "1.0"}, {"TOTALTRASLADADOS", D("64.35")},
                                 {"IMPORTETRASLADADOS", D(f.importeT)}, {"TASATRASLADADOS", D(f.tasaT)}, {"DESCTRASLADADOS", f.traslado},
                                 {"TOTALRETENCIONES", D("38.90")}, {"IMPORTERETENCIONES", D(f.importeR)}, {"TASARETENCIONES", D(f.tasaR)},
                                 {"DESCRETENCIONES", f.retencion}});
    textos << QLatin1String(f.traslado) << QStringLiteral("$") + QLatin1String(f.importeT) << QLatin1String(f.retencion)
           << QStringLiteral("$") + QLatin1String(f.importeR);
  }
  for (const char* tabla : {"FACTURAS", "NOTASCRED", "NOTASCARGO", "NOTASDESC", "TRASLADOS"})
    if (e.con().ExisteTabla(QLatin1String(tabla)))
      e.con().Ejecuta(QStringLiteral("UPDATE %1 SET TOTAL = TOTAL + ? WHERE SERIE = ? AND FOLIO = ?").arg(QLatin1String(tabla)),
                      {D("25.45"), serie, folio});
  return textos;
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
  return CorreUnaVez(QStringLiteral("pdftotext"), a << archivo << QStringLiteral("-"), archivo);
}

int PaginasPdf(const QString& archivo) {
  for (const QString& l : CorreUnaVez(QStringLiteral("pdfinfo"), {archivo}, archivo).split(QLatin1Char('\n')))
    if (l.startsWith(QLatin1String("Pages:"))) return l.mid(6).trimmed().toInt();
  return 0;
}

QString PngPagina1(const QString& pdf) { return PngPagina(pdf, 1); }

namespace {
// Page `pagina` of `pdf` as pdftoppm renders it at `resolucion` dpi (gray or in
// colour) into an uncompressed file (PGM or PPM) of the program's scratch
// folder, never beside the PDF (which may be an artefact): pdftoppm spends
// most of its time compressing a PNG, and the pixels are the same. The
// renders of the last PDF content are kept, as a test checks one printout's
// pages several ways (PNG, QR, rules); those of the content before are removed.
QString RenderArchivo(const QString& pdf, int pagina, int resolucion, bool gris) {
  static QByteArray huellaGuardada;
  static QHash<QString, QString> guardados;  // name of the render -> its file
  const QByteArray huella = Huella(pdf);
  if (huella.isEmpty() || huella != huellaGuardada) {
    for (const QString& archivo : std::as_const(guardados)) QFile::remove(archivo);
    guardados.clear();
    huellaGuardada = huella;
  }
  const QString nombre = QStringLiteral("pagina-%1-%2%3").arg(pagina).arg(resolucion).arg(gris ? QStringLiteral("g") : QStringLiteral("c"));
  const QString archivo = CarpetaTemporal() + u'/' + nombre + (gris ? QStringLiteral(".pgm") : QStringLiteral(".ppm"));
  if (const auto g = guardados.constFind(nombre); !huella.isEmpty() && g != guardados.cend() && QFileInfo::exists(*g)) return *g;
  QFile::remove(archivo);
  QStringList a;
  if (gris) a << QStringLiteral("-gray");
  const QString n = QString::number(pagina);
  a << QStringLiteral("-r") << QString::number(resolucion) << QStringLiteral("-f") << n << QStringLiteral("-l") << n
    << QStringLiteral("-singlefile") << pdf << CarpetaTemporal() + u'/' + nombre;
  Corre(QStringLiteral("pdftoppm"), a);
  guardados.insert(nombre, archivo);
  return archivo;
}

QImage RenderPagina(const QString& pdf, int pagina, int resolucion, bool gris) {
  const QString archivo = RenderArchivo(pdf, pagina, resolucion, gris);
  QImage img(archivo);
  EXPECT_FALSE(img.isNull()) << archivo.toStdString();
  return img;
}

constexpr int kResolucionQR = 200;

// A PNG of the pixels of a binary PPM (P6, 8 bits a sample), each row
// unfiltered and the whole compressed at zlib's fastest level: the same image
// as pdftoppm's own PNG, written several times faster than libpng's filters
// and default level write it. Empty when `ppm` is not such a file.
QByteArray PngDePpm(const QByteArray& ppm) {
  static const QRegularExpression encabezado(QStringLiteral("^P6\\s+(\\d+)\\s+(\\d+)\\s+255\\s"));
  const QRegularExpressionMatch m = encabezado.match(QString::fromLatin1(ppm.left(64)));
  if (!m.hasMatch()) return {};
  const qsizetype ancho = m.captured(1).toLongLong(), alto = m.captured(2).toLongLong(), inicio = m.capturedLength(0);
  const qsizetype fila = ancho * 3;
  if (ancho <= 0 || alto <= 0 || ppm.size() < inicio + fila * alto) return {};
  QByteArray filas;
  filas.reserve((fila + 1) * alto);
  for (qsizetype y = 0; y < alto; ++y) filas.append('\0').append(ppm.constData() + inicio + y * fila, fila);
  static const auto tablaCrc = [] {
    std::array<quint32, 256> t{};
    for (quint32 n = 0; n < 256; ++n) {
      quint32 c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  auto trozo = [&](const char* tipo, const QByteArray& datos) {
    char n[4];
    qToBigEndian<quint32>(quint32(datos.size()), n);
    png.append(n, 4);
    const QByteArray t = QByteArray(tipo, 4) + datos;
    quint32 crc = 0xFFFFFFFFu;
    for (const char b : t) crc = tablaCrc[(crc ^ quint8(b)) & 0xFF] ^ (crc >> 8);
    png += t;
    qToBigEndian<quint32>(crc ^ 0xFFFFFFFFu, n);
    png.append(n, 4);
  };
  QByteArray ihdr(13, '\0');
  qToBigEndian<quint32>(quint32(ancho), ihdr.data());
  qToBigEndian<quint32>(quint32(alto), ihdr.data() + 4);
  ihdr[8] = 8;  // bits a sample
  ihdr[9] = 2;  // RGB
  trozo("IHDR", ihdr);
  trozo("IDAT", qCompress(filas, 1).mid(4));  // qCompress puts the length before the zlib stream
  trozo("IEND", {});
  return png;
}


QStringList LeeQR(const QString& imagen) {
  QStringList r;
  for (const QString& l : Corre(QStringLiteral("zbarimg"), OpcionesZbarQr() << imagen).split(QLatin1Char('\n')))
    if (!l.trimmed().isEmpty()) r << l.trimmed();
  return r;
}

// The codes zbarimg reads on a page rendered at kResolucionQR dpi, by the
// PDF's content and the page: a printout is checked for its QR on every page
// and its tests read the QR of one page again.
QHash<QByteArray, QStringList>& QRLeidos() {
  static QHash<QByteArray, QStringList> leidos;
  return leidos;
}
QByteArray ClavePagina(const QByteArray& huellaPdf, int pagina) { return huellaPdf + QByteArray::number(pagina); }

QStringList QRDePagina(const QString& pdf, int pagina) {
  const QByteArray huella = Huella(pdf);
  const QByteArray clave = ClavePagina(huella, pagina);
  if (const auto h = QRLeidos().constFind(clave); !huella.isEmpty() && h != QRLeidos().cend()) return *h;
  const QString archivo = RenderArchivo(pdf, pagina, kResolucionQR, false);
  const QStringList r = LeeQR(archivo);
  if (!huella.isEmpty()) QRLeidos().insert(clave, r);
  return r;
}

// The PNGs PngPagina wrote: of which PDF content and page, and their own content.
struct PngEscrito {
  QByteArray huellaPdf;
  int pagina = 0;
  QByteArray huellaPng;
};
QHash<QString, PngEscrito>& PngsEscritos() {
  static QHash<QString, PngEscrito> escritos;
  return escritos;
}
}  // namespace

QString PngPagina(const QString& pdf, int pagina) {
  // The page is written once per content of the PDF; a PDF written again
  // under the same name is rendered again.
  const QString png = pdf + QStringLiteral("-p%1.png").arg(pagina);
  const QByteArray huella = Huella(pdf);
  if (const auto h = PngsEscritos().constFind(png);
      h != PngsEscritos().cend() && !huella.isEmpty() && h->huellaPdf == huella && h->pagina == pagina && h->huellaPng == Huella(png))
    return png;
  QFile ppm(RenderArchivo(pdf, pagina, kResolucionQR, false));
  const QByteArray datos = ppm.open(QIODevice::ReadOnly) ? PngDePpm(ppm.readAll()) : QByteArray();
  EXPECT_FALSE(datos.isEmpty()) << "pdftoppm no dejó la página " << pagina << " de " << pdf.toStdString();
  QFile salida(png);
  EXPECT_TRUE(salida.open(QIODevice::WriteOnly) && salida.write(datos) == datos.size()) << png.toStdString();
  salida.close();
  if (!huella.isEmpty()) PngsEscritos().insert(png, {huella, pagina, Huella(png)});
  return png;
}

QStringList CodigosQR(const QString& png) {
  // A page PngPagina wrote and nobody changed since has the pixels of the
  // render QRDePagina reads: its codes are those of that page.
  if (const auto h = PngsEscritos().constFind(png); h != PngsEscritos().cend() && h->huellaPng == Huella(png)) {
    const QByteArray clave = ClavePagina(h->huellaPdf, h->pagina);
    if (const auto q = QRLeidos().constFind(clave); q != QRLeidos().cend()) return *q;
    const QStringList r = LeeQR(png);
    QRLeidos().insert(clave, r);
    return r;
  }
  QStringList r;
  for (const QString& l : CorreUnaVez(QStringLiteral("zbarimg"), OpcionesZbarQr() << png, png).split(QLatin1Char('\n')))
    if (!l.trimmed().isEmpty()) r << l.trimmed();
  return r;
}

QString SinBlancos(QString t) {
  t.remove(QRegularExpression(QStringLiteral("\\s")));
  return t;
}

std::vector<PalabraPdf> PalabrasPdf(const QString& archivo) {
  std::vector<PalabraPdf> r;
  const QString html = CorreUnaVez(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), archivo, QStringLiteral("-")}, archivo);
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

namespace {
// Pages of `archivo` as pdftotext -bbox gives them: size in points.
std::vector<QSizeF> TamanosPagina(const QString& archivo) {
  std::vector<QSizeF> r;
  const QString html = CorreUnaVez(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), archivo, QStringLiteral("-")}, archivo);
  static const QRegularExpression pagina(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
  for (auto it = pagina.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    r.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  return r;
}

constexpr int kPuntosPorPulgada = 72;
constexpr int kResolucionReglas = 150;
}  // namespace

std::vector<ReglaPdf> ReglasPdf(const QString& archivo) {
  // A rule is a run of dark pixels wider than a fifth of the page, at most
  // three pixels thick: filled bands and text are not rules. Rendering the
  // pages is the slow part: the rules of one content are found once.
  static QHash<QByteArray, std::vector<ReglaPdf>> halladas;
  const QByteArray huella = Huella(archivo);
  if (const auto h = halladas.constFind(huella); !huella.isEmpty() && h != halladas.cend()) return *h;
  std::vector<ReglaPdf> r;
  const double escala = double(kPuntosPorPulgada) / kResolucionReglas;
  const int paginas = PaginasPdf(archivo);
  for (int p = 1; p <= paginas; ++p) {
    const QImage img = RenderPagina(archivo, p, kResolucionReglas, true).convertToFormat(QImage::Format_Grayscale8);
    struct Corrida {
      int y, x0, x1;
    };
    std::vector<Corrida> corridas;
    for (int y = 0; y < img.height(); ++y) {
      const uchar* fila = img.constScanLine(y);
      for (int x = 0; x < img.width();) {
        if (fila[x] >= 110) {
          ++x;
          continue;
        }
        int fin = x;
        while (fin < img.width() && fila[fin] < 110) ++fin;
        if (fin - x > img.width() / 5) corridas.push_back({y, x, fin});
        x = fin;
      }
    }
    // Runs on neighbouring rows over the same span are one rule.
    std::vector<bool> usada(corridas.size(), false);
    for (size_t i = 0; i < corridas.size(); ++i) {
      if (usada[i]) continue;
      int y0 = corridas[i].y, y1 = y0;
      int x0 = corridas[i].x0, x1 = corridas[i].x1;
      for (size_t j = i + 1; j < corridas.size() && corridas[j].y <= y1 + 1; ++j)
        if (!usada[j] && corridas[j].y == y1 + 1 && corridas[j].x0 < x1 && corridas[j].x1 > x0) {
          usada[j] = true;
          y1 = corridas[j].y;
          x0 = std::min(x0, corridas[j].x0);
          x1 = std::max(x1, corridas[j].x1);
        }
      if (y1 - y0 < 3) r.push_back({p, (y0 + y1 + 1) / 2.0 * escala, x0 * escala, x1 * escala});
    }
  }
  if (!huella.isEmpty()) halladas.insert(huella, r);
  return r;
}

QStringList FallasDeLectura(const QString& archivo) {
  QStringList fallas;
  const std::vector<PalabraPdf> palabras = PalabrasPdf(archivo);
  const std::vector<QSizeF> tamanos = TamanosPagina(archivo);
  auto describe = [](const PalabraPdf& p) {
    return QStringLiteral("\"%1\" (página %2, %3,%4)").arg(p.texto).arg(p.pagina).arg(p.x, 0, 'f', 1).arg(p.y, 0, 'f', 1);
  };
  for (size_t i = 0; i < palabras.size(); ++i) {
    const PalabraPdf& a = palabras[i];
    if (a.pagina >= 1 && a.pagina <= int(tamanos.size())) {
      const QSizeF& t = tamanos[a.pagina - 1];
      if (a.x < 0 || a.y < 0 || a.xMax > t.width() || a.yMax > t.height()) fallas << QStringLiteral("fuera de la página: ") + describe(a);
    }
    // Boxes of one line touch and lines of small type graze each other: two
    // words overlap when they share more than a third of the lower one's height.
    for (size_t j = i + 1; j < palabras.size(); ++j) {
      const PalabraPdf& b = palabras[j];
      if (b.pagina != a.pagina) continue;
      const double ancho = std::min(a.xMax, b.xMax) - std::max(a.x, b.x);
      const double alto = std::min(a.yMax, b.yMax) - std::max(a.y, b.y);
      if (ancho > 1 && alto > std::min(a.yMax - a.y, b.yMax - b.y) / 3)
        fallas << QStringLiteral("encimadas: ") + describe(a) + QStringLiteral(" y ") + describe(b);
    }
  }
  // A rule through the middle band of a word strikes it out.
  for (const ReglaPdf& r : ReglasPdf(archivo))
    for (const PalabraPdf& p : palabras) {
      if (p.pagina != r.pagina || p.xMax <= r.x || p.x >= r.xMax) continue;
      const double margen = (p.yMax - p.y) / 4;
      if (r.y > p.y + margen && r.y < p.yMax - margen)
        fallas << QStringLiteral("tachada por una regla en %1: ").arg(r.y, 0, 'f', 1) + describe(p);
    }
  return fallas;
}

QStringList RevisaImpresion(const QString& pdf, const QString& uuid) {
  QStringList fallas = FallasDeLectura(pdf);
  QStringList qr;
  for (int p = 1; p <= PaginasPdf(pdf); ++p) qr += QRDePagina(pdf, p);
  const QString esperado = QStringLiteral("https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=%1&").arg(uuid);
  if (qr.size() != 1) fallas << QStringLiteral("se leyeron %1 códigos QR: %2").arg(qr.size()).arg(qr.join(QLatin1Char('|')));
  for (const QString& q : qr)
    if (!q.startsWith(esperado)) fallas << QStringLiteral("el QR no lleva a la verificación de %1: %2").arg(uuid, q);
  return fallas;
}

QString TextoHastaLaRegla(const QString& archivo, int pagina, const QString& desde) {
  const std::vector<PalabraPdf> palabras = PalabrasPdf(archivo);
  const auto inicio = std::find_if(palabras.begin(), palabras.end(),
                                   [&](const PalabraPdf& p) { return p.pagina == pagina && p.texto == desde; });
  if (inicio == palabras.end()) return {};
  double fondo = 1e9;
  for (const ReglaPdf& r : ReglasPdf(archivo))
    if (r.pagina == pagina && r.y > inicio->yMax && r.x <= inicio->x && r.xMax >= inicio->xMax) fondo = std::min(fondo, r.y);
  QString t;
  for (const PalabraPdf& p : palabras)
    if (p.pagina == pagina && p.y >= inicio->y && p.yMax <= fondo) t += p.texto;
  return t;
}

QString RevisionDeImpresiones(const QString& pdf) {
  QTemporaryDir carpeta;
  if (!QFile::copy(pdf, carpeta.filePath(QFileInfo(pdf).fileName()))) return QStringLiteral("no se pudo copiar ") + pdf;
  QString salida;
  return CorreRevision(QStringLiteral("revisa-impresiones"), carpeta.path(), &salida) == 0 ? QString() : salida;
}

QStringList ValoresDeRotulo(const QString& pdf, const QString& rotulo) {
  const std::vector<PalabraPdf> palabras = PalabrasPdf(pdf);
  const QStringList partes = rotulo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QStringList valores;
  for (size_t i = 0; i + partes.size() <= palabras.size(); ++i) {
    bool igual = true;
    for (qsizetype k = 0; k < partes.size() && igual; ++k) {
      const PalabraPdf& p = palabras[i + k];
      igual = p.texto == partes[k] && p.pagina == palabras[i].pagina && std::abs(p.y - palabras[i].y) < 2;
    }
    if (!igual) continue;
    const PalabraPdf& fin = palabras[i + partes.size() - 1];
    const PalabraPdf* siguiente = nullptr;
    for (const PalabraPdf& p : palabras)
      if (p.pagina == fin.pagina && std::abs(p.y - fin.y) < 2 && p.x >= fin.xMax && (!siguiente || p.x < siguiente->x)) siguiente = &p;
    valores << (siguiente ? siguiente->texto : QString());
  }
  return valores;
}

namespace {
// An XML number as a printout writes it: thousands apart with commas, at least
// `minimo` and at most `maximo` decimals.
QString ConMiles(const QString& numero, int minimo, int maximo) {
  QString t = Decimal::De(numero).Redondea(maximo).Texto(maximo);
  while (t.contains(QLatin1Char('.')) && t.size() - t.indexOf(QLatin1Char('.')) - 1 > minimo && t.endsWith(QLatin1Char('0'))) t.chop(1);
  const qsizetype punto = t.contains(QLatin1Char('.')) ? t.indexOf(QLatin1Char('.')) : t.size();
  for (qsizetype i = punto - 3; i > (t.startsWith(QLatin1Char('-')) ? 1 : 0); i -= 3) t.insert(i, QLatin1Char(','));
  return t;
}
}  // namespace

QStringList RevisaImportesDelXml(const QString& pdf, const QByteArray& xml, const QString& letra) {
  QStringList fallas;
  const QString x = QString::fromUtf8(xml);
  auto atributo = [](const QString& nodo, const char* nombre) {
    return QRegularExpression(QStringLiteral("\\s%1=\"([^\"]*)\"").arg(QLatin1String(nombre))).match(nodo).captured(1);
  };
  const QString comprobante = QRegularExpression(QStringLiteral("<cfdi:Comprobante\\s[^>]*>")).match(x).captured(0);
  const QString signo = atributo(comprobante, "Moneda") == QLatin1String("EUR") ? QStringLiteral("€") : QStringLiteral("$");
  const QString subtotal = signo + ConMiles(atributo(comprobante, "SubTotal"), 2, 2),
                total = signo + ConMiles(atributo(comprobante, "Total"), 2, 2);
  for (const auto& [rotulo, esperado] : {std::pair{QStringLiteral("SUBTOTAL:"), subtotal}, std::pair{QStringLiteral("TOTAL:"), total}}) {
    const QStringList valores = ValoresDeRotulo(pdf, rotulo);
    if (valores != QStringList{esperado})
      fallas << QStringLiteral("%1 imprime %2; su XML dice %3").arg(rotulo, valores.join(QStringLiteral(", ")), esperado);
  }
  const std::vector<PalabraPdf> palabras = PalabrasPdf(pdf);
  for (const PalabraPdf& p : palabras)
    if ((p.texto.startsWith(QLatin1Char('$')) || p.texto.startsWith(QStringLiteral("€"))) && p.texto != subtotal && p.texto != total)
      fallas << QStringLiteral("un importe que su XML no tiene: %1").arg(p.texto);
  const QString texto = TextoPdf(pdf), compacto = SinBlancos(texto);
  if (!compacto.contains(SinBlancos(letra))) fallas << QStringLiteral("no dice con letra %1").arg(letra);
  const qsizetype conceptos = x.indexOf(QLatin1String("</cfdi:Conceptos>"));
  const bool resumen = conceptos >= 0 && x.indexOf(QLatin1String("<cfdi:Impuestos"), conceptos) >= 0;
  QStringList prohibidas;
  if (!resumen)
    prohibidas << QStringLiteral("IMPUESTOS") << QStringLiteral("IVA") << QStringLiteral("IVA:") << QStringLiteral("IEPS")
               << QStringLiteral("IEPS:") << QStringLiteral("ISR:") << QStringLiteral("RET.") << QStringLiteral("EXENTO:")
               << QStringLiteral("Retención");
  if (!comprobante.contains(QLatin1String(" Descuento="))) prohibidas << QStringLiteral("DESCUENTO:");
  for (const PalabraPdf& p : palabras)
    if (prohibidas.contains(p.texto)) fallas << QStringLiteral("un rótulo de lo que su XML no tiene: %1").arg(p.texto);
  static const QRegularExpression concepto(QStringLiteral("<cfdi:Concepto\\s[^>]*>"));
  for (auto m = concepto.globalMatch(x); m.hasNext();) {
    const QString c = m.next().captured(0);
    const QString descripcion = atributo(c, "Descripcion");
    QStringList lineas;
    for (const QString& l : texto.split(QLatin1Char('\n')))
      if (l.contains(descripcion)) lineas << l.simplified();
    const QString precio = ConMiles(atributo(c, "ValorUnitario"), 2, 4), importe = ConMiles(atributo(c, "Importe"), 2, 2);
    if (lineas.size() != 1 || !lineas[0].split(QLatin1Char(' ')).contains(precio) || !lineas[0].endsWith(QLatin1Char(' ') + importe))
      fallas << QStringLiteral("la línea de %1 no dice %2 y %3: %4").arg(descripcion, precio, importe, lineas.join(QStringLiteral(" | ")));
  }
  return fallas;
}

QStringList RevisaReceptorYPagareDelXml(const QString& pdf, const QByteArray& xml, const QString& palabraMoneda) {
  QStringList fallas;
  const QString x = QString::fromUtf8(xml);
  auto atributo = [](const QString& nodo, const char* nombre) {
    return QRegularExpression(QStringLiteral("\\s%1=\"([^\"]*)\"").arg(QLatin1String(nombre))).match(nodo).captured(1);
  };
  const QString comprobante = QRegularExpression(QStringLiteral("<cfdi:Comprobante\\s[^>]*>")).match(x).captured(0);
  const QString receptor = QRegularExpression(QStringLiteral("<cfdi:Receptor\\s[^>]*>")).match(x).captured(0);
  const QString texto = TextoPdf(pdf), compacto = SinBlancos(texto);
  static const QHash<QString, QString> kPalabras = {{QStringLiteral("MXN"), QStringLiteral("PESOS")},
                                                    {QStringLiteral("USD"), QStringLiteral("DOLARES")},
                                                    {QStringLiteral("EUR"), QStringLiteral("EUROS")}};
  const QString palabra = palabraMoneda.isEmpty() ? kPalabras.value(atributo(comprobante, "Moneda")) : palabraMoneda;
  // The residence, under either caption, only as the receiver's node carries it.
  const QString residencia = atributo(receptor, "ResidenciaFiscal");
  for (const QString& rotulo : {QStringLiteral("RESIDENCIAFISCAL:"), QStringLiteral("RES.FISCAL:")}) {
    const qsizetype en = compacto.indexOf(rotulo);
    if (residencia.isEmpty() && en >= 0)
      fallas << QStringLiteral("%1 %2, y su XML no tiene ResidenciaFiscal").arg(rotulo, compacto.mid(en + rotulo.size(), 12));
    if (!residencia.isEmpty() && en >= 0 && compacto.mid(en + rotulo.size(), residencia.size()) != residencia)
      fallas << QStringLiteral("%1 %2; su XML dice %3").arg(rotulo, compacto.mid(en + rotulo.size(), 12), residencia);
  }
  for (const char* rotulo : {"DATOS DEL GENERALES", "DomicilioFiscalReceptor", "%%"})
    if (texto.contains(QLatin1String(rotulo))) fallas << QStringLiteral("un rótulo que no es: %1").arg(QLatin1String(rotulo));
  // A transfer promises no payment; any other note's figure is followed by its own words.
  const QString tipo = atributo(comprobante, "TipoDeComprobante");
  const bool nota = compacto.contains(QStringLiteral("BUENOPOR"));
  if (tipo == QLatin1String("T") && nota) fallas << QStringLiteral("un traslado con pagaré");
  if (!nota) return fallas;
  static const QRegularExpression cantidad(QStringLiteral("^\\s*(?:LA CANTIDAD DE:\\s*)?\\$ ([0-9,]+\\.[0-9]{2})(?:\\s{2,}(\\S.*\\S))?\\s*$"));
  QStringList cantidades;
  for (const QString& l : texto.split(QLatin1Char('\n'))) {
    const auto m = cantidad.match(l);
    if (!m.hasMatch()) continue;
    cantidades << m.captured(1);
    const QString letra =
        palabra.isEmpty() ? QString() : ConvierteImporteALetra(Decimal::De(QString(m.captured(1)).remove(QLatin1Char(','))), palabra);
    if (m.captured(2).simplified() != letra) fallas << QStringLiteral("el pagaré dice $ %1 %2").arg(m.captured(1), m.captured(2).simplified());
  }
  if (cantidades.size() != 1) fallas << QStringLiteral("el pagaré no dice su cantidad una vez: %1").arg(cantidades.join(QStringLiteral(", ")));
  // An invoice's or note's promise is for its Total.
  if ((tipo == QLatin1String("I") || tipo == QLatin1String("E")) && cantidades.size() == 1 &&
      cantidades[0] != ConMiles(atributo(comprobante, "Total"), 2, 2))
    fallas << QStringLiteral("el pagaré es por %1; su XML dice %2").arg(cantidades[0], atributo(comprobante, "Total"));
  return fallas;
}
