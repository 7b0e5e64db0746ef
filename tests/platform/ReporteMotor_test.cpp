#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "common/Pruebas.h"
#include "platform/db/Conexion.h"
#include "platform/numeros/Decimal.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/FormatoReporte.h"
#include "platform/reports/Reporte.h"

namespace {
// ---- poppler-utils as the outside reference ---------------------------------

QString Corre(const QString& programa, const QStringList& args) {
  QProcess p;
  p.start(programa, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << programa.toStdString() << " falló: " << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

int PaginasPdf(const QString& pdf) {
  const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Corre("pdfinfo", {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Text of one page (1-based), in reading order with its layout kept.
QString TextoPagina(const QString& pdf, int pagina) {
  return Corre("pdftotext", {"-layout", "-f", QString::number(pagina), "-l", QString::number(pagina), pdf, "-"});
}

struct Palabra {
  int pagina;
  double x0, y0, x1, y1;  // points from the top-left corner
  QString texto;
};

std::vector<Palabra> Palabras(const QString& pdf) {
  const QString html = Corre("pdftotext", {"-bbox", pdf, "-"});
  std::vector<Palabra> r;
  int pagina = 0;
  static const QRegularExpression re(QStringLiteral(
      "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) { ++pagina; continue; }
    r.push_back({pagina, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                 m.captured(4).toDouble(), m.captured(5)});
  }
  return r;
}

std::vector<Palabra> Buscar(const std::vector<Palabra>& palabras, const QString& texto) {
  std::vector<Palabra> r;
  for (const auto& p : palabras)
    if (p.texto == texto) r.push_back(p);
  return r;
}

QImage PaginaComoImagen(const QString& pdf, int pagina) {
  const QString base = QDir(CarpetaTemporal()).filePath(QStringLiteral("pagina"));
  Corre("pdftoppm", {"-r", "72", "-f", QString::number(pagina), "-l", QString::number(pagina), "-png", "-singlefile", pdf, base});
  return QImage(base + QStringLiteral(".png"));
}

// Pixels of a region whose colour is clearly reddish (the picture, the watermark).
int PixelesRojizos(const QImage& img, const QRect& region) {
  int n = 0;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.red() > 180 && c.red() - c.green() > 50 && c.red() - c.blue() > 50) ++n;
    }
  return n;
}

QString Pdf(const QString& nombre) { return QDir(CarpetaTemporal()).filePath(nombre); }

void Exporta(Reporte& r, const QString& archivo) {
  ASSERT_NE(r.PaginasGeneradas(), nullptr);
  const auto res = ExportaPdf(*r.PaginasGeneradas(), archivo);
  ASSERT_TRUE(res.ok) << res.texto.toStdString();
  GuardaArtefacto(archivo);
}

DatosReporte Filas(const QStringList& columnas, std::vector<QVariantList> filas) { return {columnas, std::move(filas)}; }

// ---- layouts of the tests ------------------------------------------------------

const char* kListado = R"({
  "secciones": [
    {"tipo": "EncabezadoReporte", "nombre": "ReportHeader", "alto": 600, "controles": [
      {"tipo": "Etiqueta", "nombre": "lblTitulo", "pos": [0, 0, 9360, 400], "texto": "LISTADO DE PARTIDAS", "puntos": 14, "negrita": true}]},
    {"tipo": "EncabezadoPagina", "nombre": "PageHeader", "alto": 300, "controles": [
      {"tipo": "Etiqueta", "nombre": "lblClave", "pos": [0, 0, 1400, 250], "texto": "Clave", "negrita": true},
      {"tipo": "Etiqueta", "nombre": "lblDescripcion", "pos": [1500, 0, 5000, 250], "texto": "Descripción", "negrita": true},
      {"tipo": "Etiqueta", "nombre": "lblImporte", "pos": [7000, 0, 2360, 250], "texto": "Importe", "negrita": true, "alineacion": "Derecha"},
      {"tipo": "Linea", "nombre": "Line1", "pos": [0, 280, 9360, 0]}]},
    {"tipo": "EncabezadoGrupo", "nombre": "GroupHeader1", "alto": 300, "corte": "GRUPO", "controles": [
      {"tipo": "Etiqueta", "nombre": "lblGrupo", "pos": [0, 0, 1000, 250], "texto": "Grupo"},
      {"tipo": "Campo", "nombre": "txtGrupo", "pos": [1000, 0, 1000, 250], "campo": "grupo"}]},
    {"tipo": "Detalle", "nombre": "Detail", "alto": 240, "controles": [
      {"tipo": "Campo", "nombre": "txtClave", "pos": [0, 0, 1400, 240], "campo": "clave"},
      {"tipo": "Campo", "nombre": "txtDescripcion", "pos": [1500, 0, 5000, 240], "campo": "DESCRIPCION"},
      {"tipo": "Campo", "nombre": "txtImporte", "pos": [7000, 0, 2360, 240], "campo": "Importe", "formato": "#,##0.00", "alineacion": "Derecha"}]},
    {"tipo": "PieGrupo", "nombre": "GroupFooter1", "alto": 300, "controles": [
      {"tipo": "Etiqueta", "nombre": "lblTotal", "pos": [4000, 0, 2900, 250], "texto": "Total del grupo"},
      {"tipo": "Campo", "nombre": "txtTotal", "pos": [7000, 0, 2360, 250], "alineacion": "Derecha", "negrita": true}]},
    {"tipo": "PiePagina", "nombre": "PageFooter", "alto": 300, "controles": [
      {"tipo": "Etiqueta", "nombre": "lblPagina", "pos": [6000, 0, 700, 250], "texto": "Página"},
      {"tipo": "Campo", "nombre": "Field20", "pos": [6700, 0, 400, 250], "resumen": "NumeroPagina"},
      {"tipo": "Etiqueta", "nombre": "lblDe", "pos": [7100, 0, 300, 250], "texto": "de"},
      {"tipo": "Campo", "nombre": "Field24", "pos": [7400, 0, 400, 250], "resumen": "TotalPaginas"}]},
    {"tipo": "PieReporte", "nombre": "ReportFooter", "alto": 300, "controles": [
      {"tipo": "Etiqueta", "nombre": "lblFin", "pos": [0, 0, 4000, 250], "texto": "FIN DEL LISTADO"}]}
  ]})";

// The 100-row listing, fed by a query with a bound parameter; the duplicated
// column name "clave" must yield the first column of that name.
void CreaPartidas(Conexion& con) {
  DefTabla t{QStringLiteral("PARTIDAS"),
             {DefColumna{QStringLiteral("ID"), QStringLiteral("int")}, DefColumna{QStringLiteral("CLAVE"), QStringLiteral("varchar(20)")},
              DefColumna{QStringLiteral("DESCRIPCION"), QStringLiteral("varchar(100)")},
              DefColumna{QStringLiteral("IMPORTE"), QStringLiteral("decimal(19,6)")}, DefColumna{QStringLiteral("GRUPO"), QStringLiteral("int")}}};
  QString error;
  ASSERT_TRUE(con.CreaTabla(t, &error)) << error.toStdString();
  Transaccion tx(con);
  for (int i = 1; i <= 100; ++i)
    con.Inserta(QStringLiteral("PARTIDAS"), {"ID", "CLAVE", "DESCRIPCION", "IMPORTE", "GRUPO"},
                {i, QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Artículo número %1").arg(i),
                 QVariant::fromValue(Decimal(1000) + Decimal::De("1.5") * Decimal(i)), (i - 1) / 50 + 1});
  tx.Confirma();
}

void PreparaListado(Reporte& r, Conexion& con) {
  r.CargaDescripcion(QString::fromUtf8(kListado));
  r.FijaConsulta(con, QStringLiteral("SELECT CLAVE, DESCRIPCION, IMPORTE, GRUPO, DESCRIPCION AS clave FROM PARTIDAS "
                                     "WHERE ID <= ? ORDER BY ID"),
                 {100});
  auto total = std::make_shared<Decimal>();
  r.SeccionDe("Detail").alFormatear = [total](Reporte& rep) { *total += Decimal::DeVariant(rep.Valor("IMPORTE")); };
  r.SeccionDe("GroupFooter1").alFormatear = [total](Reporte& rep) {
    rep.ControlDe("txtTotal").texto = AplicaFormato(QVariant::fromValue(*total), QStringLiteral("#,##0.00"));
    *total = Decimal();
  };
}
}  // namespace

TEST(ReporteMotor, ListadoDeCienRenglonesConPaginasYGrupos) {
  BaseDatosPrueba bd;
  auto con = bd.Abre();
  ASSERT_TRUE(con);
  CreaPartidas(*con);
  Reporte r;
  PreparaListado(r, *con);
  r.Ejecuta();
  const QString pdf = Pdf("listado.pdf");
  Exporta(r, pdf);

  const int total = PaginasPdf(pdf);
  ASSERT_EQ(total, static_cast<int>(r.PaginasGeneradas()->size()));
  ASSERT_GE(total, 3);
  const auto palabras = Palabras(pdf);
  int siguiente = 1;  // every row once, in order, over the pages
  for (int p = 1; p <= total; ++p) {
    const QString texto = TextoPagina(pdf, p);
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Página\\s+%1\\s+de\\s+%2").arg(p).arg(total))))
        << "página " << p << "\n" << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Descripción"))) << p;
    for (const QString& linea : texto.split(QLatin1Char('\n'))) {
      const auto m = QRegularExpression(QStringLiteral("^\\s*P(\\d{3})\\s+Artículo número (\\d+)\\s+([\\d,.]+)\\s*$")).match(linea);
      if (!m.hasMatch()) continue;
      const int i = m.captured(1).toInt();
      EXPECT_EQ(i, siguiente) << linea.toStdString();
      EXPECT_EQ(m.captured(2).toInt(), i);
      EXPECT_EQ(m.captured(3), AplicaFormato(QVariant::fromValue(Decimal(1000) + Decimal::De("1.5") * Decimal(i)),
                                             QStringLiteral("#,##0.00")));
      siguiente = i + 1;
    }
  }
  EXPECT_EQ(siguiente, 101);
  const QString ultima = TextoPagina(pdf, total);
  EXPECT_TRUE(ultima.contains(QRegularExpression(QStringLiteral("Total del grupo\\s+55,662.50")))) << ultima.toStdString();
  EXPECT_TRUE(ultima.contains(QStringLiteral("FIN DEL LISTADO")));
  const QString todo = Corre("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(todo.contains(QRegularExpression(QStringLiteral("Total del grupo\\s+51,912.50"))));
  EXPECT_EQ(todo.count(QStringLiteral("LISTADO DE PARTIDAS")), 1);

  // Positions: the title and page header at the top margin (1 inch = 72 pt),
  // the footer at the foot, the amounts ending at the right margin.
  const auto titulo = Buscar(palabras, QStringLiteral("PARTIDAS"));
  ASSERT_EQ(titulo.size(), 1u);
  EXPECT_NEAR(titulo[0].y0, 72, 4);
  const auto encabezados = Buscar(palabras, QStringLiteral("Clave"));
  ASSERT_EQ(static_cast<int>(encabezados.size()), total);
  EXPECT_NEAR(encabezados[0].y0, 72 + 600 / 20.0, 4);  // under the report header on page 1
  for (size_t i = 1; i < encabezados.size(); ++i) EXPECT_NEAR(encabezados[i].y0, 72, 4);
  for (const auto& p : Buscar(palabras, QStringLiteral("Página"))) EXPECT_NEAR(p.y0, 792 - 72 - 300 / 20.0, 4);
  for (const auto& w : palabras)
    if (w.texto.contains(QRegularExpression(QStringLiteral("^1,\\d{3}\\.\\d\\d$")))) {
      EXPECT_NEAR(w.x1, 72 + 9360 / 20.0, 2) << w.texto.toStdString();
      EXPECT_LT(w.y1, 792 - 72 - 300 / 20.0 + 1) << "un renglón invade el pie de página";
    }
}

TEST(ReporteMotor, OrdenDeEventosYCambiosQuePersisten) {
  Reporte r;
  r.CargaDescripcion(QStringLiteral(R"({"secciones": [
      {"tipo": "EncabezadoReporte", "nombre": "RH", "alto": 100},
      {"tipo": "EncabezadoPagina", "nombre": "PH", "alto": 200, "controles": [
        {"tipo": "Etiqueta", "nombre": "lblPH", "pos": [0, 0, 2000, 200], "texto": "TITULOS"}]},
      {"tipo": "EncabezadoGrupo", "nombre": "GH2", "alto": 0},
      {"tipo": "EncabezadoGrupo", "nombre": "GH1", "alto": 0, "corte": "G"},
      {"tipo": "Detalle", "nombre": "D", "alto": 6000, "controles": [
        {"tipo": "Campo", "nombre": "txtN", "pos": [0, 0, 2000, 200], "campo": "N"}]},
      {"tipo": "PieGrupo", "nombre": "GF1", "alto": 0},
      {"tipo": "PieGrupo", "nombre": "GF2", "alto": 0},
      {"tipo": "PiePagina", "nombre": "PF", "alto": 200},
      {"tipo": "PieReporte", "nombre": "RF", "alto": 100}]})"));
  r.FijaFilas(Filas({"N", "G"}, {{1, "a"}, {2, "a"}, {3, "b"}}));
  QStringList log;
  r.alIniciar = [&](Reporte&) { log << "inicio"; };
  r.alTerminar = [&](Reporte& rep) { log << QStringLiteral("fin:%1").arg(rep.PaginasGeneradas() ? 0 : -1); };
  for (Seccion* s : r.Secciones())
    s->alFormatear = [&log, nombre = s->nombre](Reporte& rep) {
      log << (rep.FinDeDatos() ? nombre : QStringLiteral("%1:%2").arg(nombre, rep.Texto("N")));
    };
  // The first page footer hides the page header for good; its event still runs.
  r.SeccionDe("PF").alFormatear = [&](Reporte& rep) {
    log << QStringLiteral("PF:%1").arg(rep.ControlDe("txtN").texto);
    rep.SeccionDe("PH").visible = false;
  };
  r.Ejecuta();
  // Six thousand twips a row: two rows a page. Row 3 opens a new group and,
  // not fitting, a new page (its footer and header run once it is formatted).
  const QStringList esperado = {"inicio", "RH:1", "PH:1", "GH2:1", "GH1:1", "D:1", "D:2", "GF1:2", "GH1:3", "D:3",
                                "PF:3", "PH:3", "GF1:3", "GF2:3", "RF:3", "PF:3", "fin:0"};
  EXPECT_EQ(log, esperado);
  ASSERT_EQ(r.PaginasGeneradas()->size(), 2u);
  auto tiene = [](const Pagina& p, const QString& t) {
    return std::any_of(p.elementos.begin(), p.elementos.end(), [&](const Elemento& e) { return e.texto == t; });
  };
  EXPECT_TRUE(tiene((*r.PaginasGeneradas())[0], "TITULOS"));
  EXPECT_FALSE(tiene((*r.PaginasGeneradas())[1], "TITULOS"));
}
