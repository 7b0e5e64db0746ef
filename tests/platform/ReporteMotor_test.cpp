#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFontMetricsF>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

#include "common/Pruebas.h"
#include "platform/db/Conexion.h"
#include "platform/db/SentenciasConexion.h"
#include "platform/numeros/Decimal.h"
#include "platform/qr/ImagenQR.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/FilasConsulta.h"
#include "platform/reports/FormatoReporte.h"
#include "platform/reports/Reporte.h"
#include "platform/ReportePruebas.h"

namespace {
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

// A statement's rows as report data: a value equal to the one above it shares
// that copy (a document's header columns repeat on every line), and every row
// still reads as the database gave it: NULL apart from an empty text, a changed
// value apart from the one before it.
TEST(ReporteMotor, FilasDeConsultaCompartenValoresRepetidosSinConfundirlos) {
  BaseDatosPrueba bd;
  auto con = bd.Abre();
  ASSERT_TRUE(con);
  ASSERT_TRUE(con->CreaTabla(DefTabla{QStringLiteral("FILAS_REPETIDAS"),
                                      {{"ID", "int", false}, {"TEXTO", "varchar(MAX)"}, {"NUMERO", "int"}},
                                      {"ID"}}));
  const QString largo = QString(4000, QLatin1Char('Q'));
  const QVariant nulo;
  const QVariantList textos = {largo, largo, nulo, QString(""), QString(""), nulo, QString("B"), largo};
  const QVariantList numeros = {7, 7, 0, nulo, nulo, 0, 8, 7};
  for (int i = 0; i < textos.size(); ++i)
    con->Inserta(QStringLiteral("FILAS_REPETIDAS"), {"ID", "TEXTO", "NUMERO"}, {i, textos[i], numeros[i]});
  const DatosReporte d =
      FilasDeConsulta(*con, QStringLiteral("SELECT TEXTO, NUMERO FROM FILAS_REPETIDAS WHERE ID >= ? ORDER BY ID"), {0});
  ASSERT_EQ(d.filas.size(), size_t(textos.size()));
  for (int i = 0; i < textos.size(); ++i) {
    const QVariant& t = d.filas[i].at(0);
    const QVariant& n = d.filas[i].at(1);
    EXPECT_EQ(t.isNull(), textos[i].isNull()) << i;
    EXPECT_EQ(t.toString(), textos[i].toString()) << i;
    EXPECT_EQ(n.isNull(), numeros[i].isNull()) << i;
    EXPECT_EQ(n.toInt(), numeros[i].toInt()) << i;
  }
  // The long text of the second row is the first row's copy; the last row's,
  // after others, is read afresh.
  const auto datos = [&](int fila) { return d.filas[fila].at(0).toString().constData(); };
  EXPECT_EQ(datos(1), datos(0));
  EXPECT_NE(datos(7), datos(0));
}

// A run lays the listing out twice and every row feeds a sub-report from a
// statement: each statement with its values runs once per run, and the next run
// reads again (it shows what changed in between).
TEST(ReporteMotor, CadaSentenciaUnaVezPorEjecucion) {
  BaseDatosPrueba bd;
  auto con = bd.Abre();
  ASSERT_TRUE(con);
  CreaPartidas(*con);
  Reporte r;
  PreparaListado(r, *con);
  auto grupo = std::make_shared<Reporte>();
  grupo->CargaDescripcion(QString::fromUtf8(R"({"secciones": [{"tipo": "Detalle", "nombre": "Detail", "alto": 240, "controles": [
      {"tipo": "Campo", "nombre": "txtCuenta", "pos": [0, 0, 2000, 240], "campo": "CUENTA"}]}]})"));
  r.SeccionDe("GroupHeader1").controles.push_back(std::make_unique<Control>());
  Control& area = *r.SeccionDe("GroupHeader1").controles.back();
  area.tipo = TipoControl::SubReporte;
  area.nombre = QStringLiteral("SubCuenta");
  area.izquierda = 2500;
  area.ancho = 3000;
  area.alto = 240;
  area.subreporte = grupo;
  r.SeccionDe("GroupHeader1").alFormatear = [grupo, &con](Reporte& rep) {
    grupo->FijaConsulta(*con, QStringLiteral("SELECT COUNT(*) AS CUENTA FROM PARTIDAS WHERE GRUPO = ?"), {rep.Valor("GRUPO")});
  };
  std::map<QString, int> veces;
  ObservaSentencias(*con, [&](const QString& sql, const QVariantList& parametros) {
    QString clave = sql;
    for (const QVariant& v : parametros) clave += QStringLiteral(" | ") + v.toString();
    ++veces[clave];
  });
  for (const char* descripcion : {"Artículo", "Pieza"}) {
    con->Ejecuta(QStringLiteral("UPDATE PARTIDAS SET DESCRIPCION = ? WHERE ID = 1"), {QString::fromUtf8(descripcion) + QStringLiteral(" uno")});
    veces.clear();
    r.Ejecuta();
    EXPECT_EQ(veces.size(), 3u);  // the listing and one count per group
    for (const auto& [sql, n] : veces) EXPECT_EQ(n, 1) << sql.toStdString();
    const auto& primera = r.PaginasGeneradas()->front().elementos;
    EXPECT_TRUE(std::any_of(primera.begin(), primera.end(), [&](const Elemento& e) { return e.texto == QString::fromUtf8(descripcion) + " uno"; }))
        << descripcion;
    EXPECT_TRUE(std::any_of(primera.begin(), primera.end(), [](const Elemento& e) { return e.nombre == "txtCuenta" && e.texto == "50"; }));
  }
  ObservaSentencias(*con, {});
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
  // The second pass knows which page is the last.
  r.SeccionDe("PF").alFormatear = [&](Reporte& rep) {
    log << QStringLiteral("PF:%1%2").arg(rep.ControlDe("txtN").texto, rep.EsUltimaPagina() ? "U" : "");
    rep.SeccionDe("PH").visible = false;
  };
  r.Ejecuta();
  // Six thousand twips a row: two rows a page. Row 3 opens a new group and,
  // not fitting, a new page (its footer and header run once it is formatted).
  const QStringList pasada = {"inicio", "RH:1", "PH:1", "GH2:1", "GH1:1", "D:1", "D:2", "GF1:2", "GH1:3", "D:3",
                              "PF:3", "PH:3", "GF1:3", "GF2:3", "RF:3", "PF:3"};
  EXPECT_EQ(log, pasada + pasada.mid(0, pasada.size() - 1) + QStringList({"PF:3U", "fin:0"}));
  ASSERT_EQ(r.PaginasGeneradas()->size(), 2u);
  auto tiene = [](const Pagina& p, const QString& t) {
    return std::any_of(p.elementos.begin(), p.elementos.end(), [&](const Elemento& e) { return e.texto == t; });
  };
  // The header stays hidden, but row 3 goes on on page 2 under the titles it was
  // laid out under.
  EXPECT_FALSE(r.SeccionDe("PH").visible);
  EXPECT_TRUE(tiene((*r.PaginasGeneradas())[0], "TITULOS"));
  EXPECT_TRUE(tiene((*r.PaginasGeneradas())[1], "TITULOS"));
}

// A second run of the same layout starts from the design: the first run's
// format events moved a field and hid a caption for the run, not for good; what
// the caller changes between the runs stays.
TEST(ReporteMotor, SegundaEjecucionPartiendoDelDiseno) {
  Reporte r;
  r.CargaDescripcion(QStringLiteral(R"({"secciones": [
      {"tipo": "Detalle", "nombre": "D", "alto": 1000, "controles": [
        {"tipo": "Etiqueta", "nombre": "lblTotal", "pos": [0, 0, 2000, 200], "texto": "TOTAL"},
        {"tipo": "Campo", "nombre": "txtN", "pos": [0, 200, 2000, 200], "campo": "N"}]}]})"));
  r.FijaFilas(Filas({"N"}, {{1}}));
  r.SeccionDe("D").alFormatear = [](Reporte& rep) {
    rep.ControlDe("txtN").arriba += 300;
    rep.ControlDe("lblTotal").visible = !rep.ControlDe("lblTotal").visible;
    rep.SeccionDe("D").alto += 100;
  };
  auto posiciones = [&] {
    QStringList p;
    for (const Elemento& e : (*r.PaginasGeneradas())[0].elementos)
      if (!e.texto.isEmpty()) p << QStringLiteral("%1@%2").arg(e.texto).arg(e.rect.top());
    return p;
  };
  r.Ejecuta();
  const QStringList primera = posiciones();
  ASSERT_EQ(primera.size(), 1) << primera.join(' ').toStdString();  // the caption hidden, the field moved
  r.Ejecuta();
  EXPECT_EQ(posiciones(), primera);
  EXPECT_EQ(r.ControlDe("txtN").arriba, 500);  // where the run left it, for whoever reads it
  // Moved by the caller between runs: the run starts from there.
  r.ControlDe("txtN").arriba = 400;
  r.Ejecuta();
  EXPECT_EQ(r.ControlDe("txtN").arriba, 700);
}

namespace {
// Three levels: each document prints its lines through a sub-report, and each
// line a note through a sub-report of its own. The child instances are created
// once and fed again for every parent row.
const char* kDocumento = R"({"secciones": [
    {"tipo": "EncabezadoPagina", "nombre": "PageHeader", "alto": 300, "controles": [
      {"tipo": "Etiqueta", "nombre": "lblTitulos", "pos": [0, 0, 4000, 250], "texto": "ENCABEZADO DE PAGINA"}]},
    {"tipo": "Detalle", "nombre": "Detail", "alto": 900, "controles": [
      {"tipo": "Campo", "nombre": "txtDoc", "pos": [0, 0, 4000, 250], "campo": "DOC", "formato": "\"Documento \"0"},
      {"tipo": "SubReporte", "nombre": "SubLineas", "pos": [300, 300, 8000, 200]},
      {"tipo": "Campo", "nombre": "txtCierre", "pos": [0, 600, 4000, 250], "campo": "DOC"}]}]})";
const char* kLineas = R"({"secciones": [
    {"tipo": "EncabezadoGrupo", "nombre": "GroupHeader1", "alto": 250, "controles": [
      {"tipo": "Etiqueta", "nombre": "lblLineas", "pos": [0, 0, 3000, 250], "texto": "Lineas"}]},
    {"tipo": "Detalle", "nombre": "Detail", "alto": 250, "controles": [
      {"tipo": "Campo", "nombre": "txtLinea", "pos": [0, 0, 4000, 250], "campo": "LINEA"},
      {"tipo": "SubReporte", "nombre": "SubNota", "pos": [4200, 0, 3000, 250]}]},
    {"tipo": "PieGrupo", "nombre": "GroupFooter1", "alto": 0}]})";
const char* kNota = R"({"secciones": [
    {"tipo": "Detalle", "nombre": "Detail", "alto": 250, "controles": [
      {"tipo": "Campo", "nombre": "txtNota", "pos": [0, 0, 3000, 250], "campo": "NOTA"}]}]})";

std::shared_ptr<Reporte> Carga(const char* json) {
  auto r = std::make_shared<Reporte>();
  r->CargaDescripcion(QString::fromUtf8(json));
  return r;
}
}  // namespace

TEST(ReporteMotor, SubreportesAnidadosQueCruzanPaginas) {
  Reporte r;
  r.CargaDescripcion(QString::fromUtf8(kDocumento));
  r.FijaFilas(Filas({"DOC"}, {{1}, {2}, {3}, {4}}));
  std::shared_ptr<Reporte> lineas, nota;
  int instancias = 0;
  r.SeccionDe("Detail").alFormatear = [&](Reporte& rep) {
    if (!lineas) {
      lineas = Carga(kLineas);
      ++instancias;
      lineas->SeccionDe("Detail").alFormatear = [&](Reporte& sub) {
        if (!nota) { nota = Carga(kNota); ++instancias; }
        nota->FijaFilas(Filas({"NOTA"}, {{QStringLiteral("nota-%1").arg(sub.Texto("LINEA"))}}));
        sub.ControlDe("SubNota").subreporte = nota;
      };
    }
    const int doc = rep.Valor("DOC").toInt();
    std::vector<QVariantList> filas;
    for (int i = 1; i <= 20; ++i) filas.push_back({QStringLiteral("D%1L%2").arg(doc).arg(i)});
    lineas->FijaFilas(Filas({"LINEA"}, filas));
    rep.ControlDe("SubLineas").subreporte = lineas;
    rep.ControlDe("txtCierre").texto = QStringLiteral("Cierre %1").arg(doc);
  };
  r.Ejecuta();
  const QString pdf = Pdf("subreportes.pdf");
  Exporta(r, pdf);
  EXPECT_EQ(instancias, 2);

  const int total = PaginasPdf(pdf);
  ASSERT_GE(total, 2);
  const auto palabras = Palabras(pdf);
  // Every line and its note once, on the same page and row; the lines of a
  // document in order; its closing field under its last line.
  int paginasDelDoc3 = 0, ultimaPagina = 0;
  for (int doc = 1; doc <= 4; ++doc) {
    double yAnterior = -1;
    int paginaAnterior = 0;
    for (int i = 1; i <= 20; ++i) {
      const QString linea = QStringLiteral("D%1L%2").arg(doc).arg(i);
      const auto w = Buscar(palabras, linea);
      const auto n = Buscar(palabras, QStringLiteral("nota-") + linea);
      ASSERT_EQ(w.size(), 1u) << linea.toStdString();
      ASSERT_EQ(n.size(), 1u) << linea.toStdString();
      EXPECT_EQ(w[0].pagina, n[0].pagina);
      EXPECT_NEAR(w[0].y0, n[0].y0, 0.5);
      EXPECT_TRUE(w[0].pagina > paginaAnterior || w[0].y0 > yAnterior) << linea.toStdString();
      EXPECT_LT(w[0].y1, 792 - 72 + 0.5) << "renglón bajo el margen";
      if (doc == 3 && w[0].pagina != paginaAnterior) ++paginasDelDoc3;
      paginaAnterior = w[0].pagina;
      yAnterior = w[0].y0;
    }
    const auto cierre = Buscar(palabras, QString::number(doc));
    const auto tituloDoc = Buscar(palabras, QStringLiteral("Documento"));
    EXPECT_EQ(tituloDoc.size(), 4u);
    bool cierreDebajo = false;
    for (const auto& c : cierre)
      if (c.pagina > paginaAnterior || (c.pagina == paginaAnterior && c.y0 > yAnterior)) cierreDebajo = true;
    EXPECT_TRUE(cierreDebajo) << "doc " << doc;
    ultimaPagina = paginaAnterior;
  }
  EXPECT_EQ(paginasDelDoc3, 2) << "el subreporte del documento 3 debe cruzar un salto de página";
  EXPECT_EQ(static_cast<int>(Buscar(palabras, QStringLiteral("ENCABEZADO")).size()), total);
  EXPECT_EQ(ultimaPagina, total);
}

TEST(ReporteMotor, MarcoOcultoImagenLigadaYMarcaDeAgua) {
  BaseDatosPrueba bd;
  auto con = bd.Abre();
  ASSERT_TRUE(con);
  QString error;
  ASSERT_TRUE(con->CreaTabla(DefTabla{QStringLiteral("FOTOS"),
                                      {DefColumna{QStringLiteral("ID"), QStringLiteral("int")},
                                       DefColumna{QStringLiteral("NOMBRE"), QStringLiteral("varchar(50)")},
                                       DefColumna{QStringLiteral("FOTO"), QStringLiteral("image")}}},
                             &error))
      << error.toStdString();
  QImage roja(60, 60, QImage::Format_RGB32);
  roja.fill(QColor(220, 20, 20));
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  roja.save(&buf, "PNG");
  con->Inserta(QStringLiteral("FOTOS"), {"ID", "NOMBRE", "FOTO"}, {1, QStringLiteral("con marco"), png});
  con->Inserta(QStringLiteral("FOTOS"), {"ID", "NOMBRE", "FOTO"}, {2, QStringLiteral("sin marco"), png});

  QImage azul(30, 30, QImage::Format_RGB32);
  azul.fill(QColor(20, 20, 220));
  const QString archivoAzul = QDir(CarpetaTemporal()).filePath(QStringLiteral("logo.png"));
  ASSERT_TRUE(azul.save(archivoAzul));

  Reporte r;
  r.CargaDescripcion(QStringLiteral(R"({"secciones": [
      {"tipo": "Detalle", "nombre": "Detail", "alto": 2000, "controles": [
        {"tipo": "Imagen", "nombre": "imgFoto", "pos": [0, 0, 1440, 1440], "campo": "FOTO", "ajuste": "Estira"},
        {"tipo": "Imagen", "nombre": "imgLogo", "pos": [7920, 0, 1440, 720], "imagen": "%1", "ajuste": "Ajusta"},
        {"tipo": "Marco", "nombre": "frameDatos", "pos": [2000, 0, 5000, 900], "controles": [
          {"tipo": "Etiqueta", "nombre": "lblMarco", "pos": [0, 0, 3000, 250], "texto": "DENTRO DEL MARCO"},
          {"tipo": "Campo", "nombre": "txtNombre", "pos": [0, 300, 3000, 250], "campo": "NOMBRE"},
          {"tipo": "Forma", "nombre": "Shape1", "pos": [0, 0, 5000, 900]}]},
        {"tipo": "Campo", "nombre": "txtLargo", "pos": [2000, 1000, 1500, 250]},
        {"tipo": "Etiqueta", "nombre": "lblDebajo", "pos": [2000, 1300, 3000, 250], "texto": "DEBAJO"},
        {"tipo": "SaltoPagina", "nombre": "PageBreak1", "pos": [0, 1999, 100, 0]}]}]})").arg(archivoAzul));
  r.FijaConsulta(*con, QStringLiteral("SELECT ID, NOMBRE, FOTO FROM FOTOS WHERE ID >= ? ORDER BY ID"), {1});
  r.marcaAgua = ImagenMarcaAgua(QStringLiteral("CANCELADA"));
  // The second row hides the frame (and takes its room away); a long text grows
  // its field and pushes the label under it down.
  r.SeccionDe("Detail").alFormatear = [](Reporte& rep) {
    const bool oculto = rep.Valor("ID").toInt() == 2;
    Control& marco = rep.ControlDe("frameDatos");
    marco.visible = !oculto;
    rep.ControlDe("txtLargo").texto = oculto ? QStringLiteral("uno dos tres cuatro cinco seis siete ocho nueve diez")
                                             : QStringLiteral("corto");
  };
  r.Ejecuta();
  const QString pdf = Pdf("controles.pdf");
  Exporta(r, pdf);
  ASSERT_EQ(PaginasPdf(pdf), 2);  // the enabled page break at the foot of Detail

  const QString p1 = TextoPagina(pdf, 1), p2 = TextoPagina(pdf, 2);
  EXPECT_TRUE(p1.contains(QStringLiteral("DENTRO DEL MARCO")) && p1.contains(QStringLiteral("con marco")));
  EXPECT_FALSE(p2.contains(QStringLiteral("DENTRO DEL MARCO")) || p2.contains(QStringLiteral("sin marco")));
  const auto palabras = Palabras(pdf);
  const auto debajo = Buscar(palabras, QStringLiteral("DEBAJO"));
  ASSERT_EQ(debajo.size(), 2u);
  const auto diez = Buscar(palabras, QStringLiteral("diez"));
  ASSERT_EQ(diez.size(), 1u);
  EXPECT_NEAR(debajo[0].y0, 72 + 1300 / 20.0, 3);
  EXPECT_GT(debajo[1].y0, diez[0].y1) << "el texto que crece empuja lo que está debajo";

  for (int pagina = 1; pagina <= 2; ++pagina) {
    const QImage img = PaginaComoImagen(pdf, pagina);
    ASSERT_FALSE(img.isNull());
    // The bound picture: one inch square at the top-left margin.
    EXPECT_GT(PixelesRojizos(img, QRect(80, 80, 56, 56)), 56 * 56 * 9 / 10) << pagina;
    // The picture from a file, zoomed into its box keeping its shape: a half-inch
    // square at the right margin.
    int azules = 0;
    for (int y = 66; y < 116; ++y)
      for (int x = 460; x < 545; ++x) {
        const QColor c = img.pixelColor(x, y);
        if (c.blue() > 180 && c.red() < 80) ++azules;
      }
    EXPECT_NEAR(azules, 36 * 36, 36 * 3) << pagina;
    // The watermark crosses the middle of the page.
    EXPECT_GT(PixelesRojizos(img, QRect(206, 296, 200, 200)), 500) << pagina;
    GuardaArtefacto(QDir(CarpetaTemporal()).filePath(QStringLiteral("pagina.png")), QStringLiteral("pagina%1.png").arg(pagina));
  }
  // Without watermark the middle of the page stays white.
  r.marcaAgua = QImage();
  r.Ejecuta();
  const QString limpio = Pdf("sin-marca.pdf");
  Exporta(r, limpio);
  EXPECT_EQ(PixelesRojizos(PaginaComoImagen(limpio, 1), QRect(206, 296, 200, 200)), 0);
}

// A QR code bound from a column prints as a 1-bit picture whatever order its
// two colours are stored in (the stamp keeps it as a bitmap with white first):
// pdfimages finds only 1-bit grey pictures, no JPEG, and zbarimg reads every
// code from the page.
TEST(ReporteMotor, CodigoQrLigadoSaleComoImagenDeUnBit) {
  const QByteArray texto = "https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=9FB6ED1A-5F37-4FEF-980A-7F8C83F51894";
  const auto qr = ImagenQR::Genera(texto);
  ASSERT_TRUE(qr.has_value());
  QImage negroPrimero = *qr;
  negroPrimero.invertPixels();
  negroPrimero.setColor(0, qRgb(0, 0, 0));
  negroPrimero.setColor(1, qRgb(255, 255, 255));
  const QByteArray guardados[] = {ImagenQR::Bmp(*qr), ImagenQR::Png(*qr), ImagenQR::Png(negroPrimero)};
  DatosReporte d{{"QR"}, {}};
  for (const QByteArray& b : guardados) d.filas.push_back({b});
  Reporte r;
  r.CargaDescripcion(QStringLiteral(R"({"secciones": [
      {"tipo": "Detalle", "nombre": "Detail", "alto": 2000, "controles": [
        {"tipo": "Imagen", "nombre": "imgCBB", "pos": [0, 0, 1900, 1900], "campo": "QR", "ajuste": "Ajusta"}]}]})"));
  r.FijaFilas(d);
  r.Ejecuta();
  const QString pdf = Pdf("qr.pdf");
  Exporta(r, pdf);
  ASSERT_EQ(PaginasPdf(pdf), 1);
  const QStringList lista = Corre("pdfimages", {"-list", pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
  ASSERT_EQ(lista.size(), 3) << lista.join(QLatin1Char('\n')).toStdString();
  for (const QString& l : lista) {
    const QStringList c = l.simplified().split(QLatin1Char(' '));
    ASSERT_GE(c.size(), 9) << l.toStdString();
    EXPECT_EQ(c.mid(5, 4).join(QLatin1Char(' ')).toStdString(), "gray 1 1 image") << l.toStdString();
  }
  const QString png = QDir(CarpetaTemporal()).filePath(QStringLiteral("qr"));
  Corre("pdftoppm", {"-r", "150", "-png", "-singlefile", pdf, png});
  GuardaArtefacto(png + QStringLiteral(".png"));
  const QStringList leidos = Corre("zbarimg", OpcionesZbarQr() << png + QStringLiteral(".png")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_EQ(leidos.join(QLatin1Char('\n')).toStdString(), QStringList(3, QString::fromLatin1(texto)).join(QLatin1Char('\n')).toStdString());
}

// A description loaded again (every printout loads its layout) gives a layout
// of its own: what one run changed in its sections and controls, a frame's
// children included, never shows in the next. A picture the description names
// is read from its file as the file is at each load.
TEST(ReporteMotor, DescripcionCargadaDeNuevoSinLoQueOtraCambio) {
  const QString archivo = QDir(CarpetaTemporal()).filePath(QStringLiteral("logo-recargado.png"));
  const QString diseno = QStringLiteral(R"({"pagina": {"margenes": [720, 720, 720, 720]}, "secciones": [
      {"tipo": "Detalle", "nombre": "Detail", "alto": 900, "controles": [
        {"tipo": "Etiqueta", "nombre": "lblTitulo", "pos": [0, 0, 3000, 250], "texto": "TITULO"},
        {"tipo": "Marco", "nombre": "frameDatos", "pos": [0, 300, 5000, 600], "controles": [
          {"tipo": "Etiqueta", "nombre": "lblDentro", "pos": [0, 0, 3000, 250], "texto": "DENTRO"}]}]}]})");
  const QJsonObject json = QJsonDocument::fromJson(diseno.toUtf8()).object();
  Reporte primero;
  primero.CargaDescripcion(json);
  primero.SeccionDe("Detail").alto = 5000;
  primero.SeccionDe("Detail").visible = false;
  primero.ControlDe("lblTitulo").texto = QStringLiteral("CAMBIADO");
  primero.ControlDe("lblDentro").visible = false;
  primero.ControlDe("frameDatos").controles.clear();
  primero.margenIzquierdo = 0;
  Reporte segundo;
  segundo.CargaDescripcion(json);
  EXPECT_EQ(segundo.SeccionDe("Detail").alto, 900);
  EXPECT_TRUE(segundo.SeccionDe("Detail").visible);
  EXPECT_EQ(segundo.ControlDe("lblTitulo").texto, QStringLiteral("TITULO"));
  EXPECT_TRUE(segundo.ControlDe("lblDentro").visible);
  EXPECT_EQ(segundo.margenIzquierdo, 720);
  EXPECT_EQ(segundo.ControlDe("frameDatos").controles.size(), 1u);

  const QString conImagen = QStringLiteral(R"({"secciones": [{"tipo": "Detalle", "nombre": "Detail", "alto": 900, "controles": [
      {"tipo": "Imagen", "nombre": "imgLogo", "pos": [0, 0, 1440, 720], "imagen": "%1"}]}]})").arg(archivo);
  for (const QColor color : {QColor(Qt::blue), QColor(Qt::red)}) {
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(color);
    ASSERT_TRUE(img.save(archivo));
    Reporte r;
    r.CargaDescripcion(conImagen);
    EXPECT_EQ(r.ControlDe("imgLogo").imagen.pixelColor(0, 0), color);
  }
}

// A picture file (the company's logo) is decoded once while it stays as it was:
// replaced, it is read again; missing, it gives a null picture until it exists.
TEST(ReporteMotor, ImagenDeArchivoLeidaDeNuevoAlCambiar) {
  const QString archivo = QDir(CarpetaTemporal()).filePath(QStringLiteral("logo-cambia.png"));
  QFile::remove(archivo);
  EXPECT_TRUE(ImagenDeArchivo(archivo).isNull());
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(archivo));
  const QImage primera = ImagenDeArchivo(archivo);
  EXPECT_EQ(primera.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(ImagenDeArchivo(archivo).cacheKey(), primera.cacheKey()) << "se decodificó de nuevo sin cambiar";
  img.fill(Qt::blue);
  ASSERT_TRUE(img.save(archivo));
  {
    // A later modification time, as a file copied over it a moment later has.
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
  }
  EXPECT_EQ(ImagenDeArchivo(archivo).pixelColor(0, 0), QColor(Qt::blue));
}

TEST(ReporteMotor, ErroresDeDisenoYDeDatos) {
  struct Caso {
    const char* json;
    const char* mensaje;  // part of the error text
  };
  const Caso casos[] = {
      {R"({"secciones": [{"tipo": "Detalle", "nombre": "D", "alto": 10, "controles": [
          {"tipo": "Campo", "nombre": "txtX", "pos": [0, 0, 10, 10], "campo": "NOEXISTE"}]}]})", "NOEXISTE"},
      {R"({"secciones": [{"tipo": "Detalle", "nombre": "D", "alto": 10, "controles": [
          {"tipo": "Campo", "nombre": "txtX", "pos": [0, 0, 10, 10], "campoo": "A"}]}]})", "campoo"},
      {R"({"secciones": [{"tipo": "Detail", "nombre": "D"}]})", "Detail"},
      {R"({"secciones": [{"tipo": "EncabezadoGrupo", "nombre": "GH"}, {"tipo": "Detalle", "nombre": "D"}]})", "grupo"},
      {R"({"secciones": [{"tipo": "EncabezadoGrupo", "nombre": "GH", "corte": "Z"}, {"tipo": "Detalle", "nombre": "D"},
          {"tipo": "PieGrupo", "nombre": "GF"}]})", "Z"},
      {R"({"secciones": [)", ""},
  };
  for (const auto& c : casos) {
    Reporte r;
    r.FijaFilas(Filas({"A"}, {{1}, {2}}));
    try {
      r.CargaDescripcion(QString::fromUtf8(c.json));
      r.Ejecuta();
      ADD_FAILURE() << "sin error: " << c.json;
    } catch (const ErrorReporte& e) {
      EXPECT_TRUE(e.texto.contains(QLatin1String(c.mensaje))) << e.texto.toStdString();
    }
    EXPECT_EQ(r.PaginasGeneradas(), nullptr) << "un reporte que falla no deja páginas";
  }
  // A sub-report that holds itself ends with an error instead of recursing forever.
  auto r = std::make_shared<Reporte>();
  r->CargaDescripcion(QStringLiteral(R"({"secciones": [{"tipo": "Detalle", "nombre": "D", "alto": 10, "controles": [
      {"tipo": "SubReporte", "nombre": "Sub", "pos": [0, 0, 10, 10]}]}]})"));
  r->FijaFilas(Filas({"A"}, {{1}}));
  r->ControlDe("Sub").subreporte = r;
  EXPECT_THROW(r->Ejecuta(), ErrorReporte);
  r->ControlDe("Sub").subreporte.reset();
}

TEST(ReporteMotor, FormatosDeSalida) {
  struct Caso {
    QVariant valor;
    const char* formato;
    const char* esperado;
  };
  const Caso casos[] = {
      {QVariant::fromValue(Decimal::De("1234567.891")), "#,##0.00", "1,234,567.89"},
      {1234.5, "$###,###,##0.00", "$1,234.50"},
      {QStringLiteral("1234.5"), "€###,###,##0.00", "€1,234.50"},
      {-1234.5, "#,##0.00", "-1,234.50"},
      {0.125, "#,##0.00", "0.13"},
      {16, "##0", "16"},
      {0, "##0", "0"},
      {QVariant::fromValue(Decimal::De("12.5")), "#,##0.00##", "12.50"},
      {QVariant::fromValue(Decimal::De("12.34567")), "#,##0.00##", "12.3457"},
      {QVariant::fromValue(Decimal::De("0.16")), "#,##0.000000", "0.160000"},
      {1500, "$ #,##0.00", "$ 1,500.00"},
      {QDate(2023, 7, 4), "mm/dd/yyyy", "07/04/2023"},
      {QDateTime(QDate(2023, 7, 4), QTime(13, 5)), "dd/mm/yyyy hh:mm", "04/07/2023 13:05"},
      {QStringLiteral("2023-07-04T10:00:00"), "dd/mm/yyyy", "04/07/2023"},
      {QDateTime(QDate(2023, 7, 4), QTime(0, 0)), "MM", "07"},
      {QDateTime(QDate(2023, 7, 4), QTime(0, 0)), "YYYY", "2023"},
      {QStringLiteral("ABC"), "#,##0.00", "ABC"},
      {QVariant(), "#,##0.00", ""},
      {2.5, "", "2.5"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(AplicaFormato(c.valor, QString::fromUtf8(c.formato)), QString::fromUtf8(c.esperado)) << c.formato;
}

// A field far taller than a page goes on over the following pages: every line
// once, in order, none over the page footer; a word longer than its field's width
// is broken at the edge instead of running out of the field.
TEST(ReporteMotor, SeccionMasAltaQueLaPaginaSeParteSinPerderNada) {
  QStringList renglones;
  for (int i = 1; i <= 120; ++i) renglones << QStringLiteral("Renglon%1").arg(i, 3, 10, QLatin1Char('0'));
  const QString palabra = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ").repeated(6);
  Reporte r;
  r.CargaDescripcion(QStringLiteral(R"({"secciones": [
      {"tipo": "EncabezadoReporte", "nombre": "ReportHeader", "alto": 600, "controles": [
        {"tipo": "Campo", "nombre": "txtPalabra", "pos": [0, 0, 2000, 250]}]},
      {"tipo": "Detalle", "nombre": "Detail", "alto": 400, "controles": [
        {"tipo": "Etiqueta", "nombre": "lblAntes", "pos": [0, 0, 3000, 250], "texto": "ANTES"},
        {"tipo": "Campo", "nombre": "txtAlto", "pos": [0, 300, 6000, 250], "puntos": 12},
        {"tipo": "Campo", "nombre": "txtLado", "pos": [6500, 300, 3000, 250], "texto": "AL LADO"},
        {"tipo": "Etiqueta", "nombre": "lblDespues", "pos": [0, 600, 3000, 250], "texto": "DESPUES"}]},
      {"tipo": "PiePagina", "nombre": "PageFooter", "alto": 400, "controles": [
        {"tipo": "Etiqueta", "nombre": "lblPie", "pos": [0, 0, 4000, 250], "texto": "PIEDEPAGINA"}]}]})"));
  r.ControlDe("txtPalabra").texto = palabra;
  r.ControlDe("txtAlto").texto = renglones.join(QLatin1Char('\n'));
  r.FijaFilas(Filas({"X"}, {{1}}));
  r.Ejecuta();
  const QString pdf = Pdf("seccion-alta.pdf");
  Exporta(r, pdf);
  const int paginas = PaginasPdf(pdf);
  ASSERT_GE(paginas, 3);

  const auto palabras = Palabras(pdf);
  int anterior = 0;
  double yAnterior = 0;
  for (const QString& renglon : renglones) {
    const auto hallados = Buscar(palabras, renglon);
    ASSERT_EQ(hallados.size(), 1u) << renglon.toStdString();
    const Palabra& p = hallados[0];
    // In reading order, and above the footer of its own page.
    EXPECT_TRUE(p.pagina > anterior || (p.pagina == anterior && p.y0 > yAnterior)) << renglon.toStdString();
    anterior = p.pagina;
    yAnterior = p.y0;
    const auto pies = Buscar(palabras, QStringLiteral("PIEDEPAGINA"));
    const auto pie = std::find_if(pies.begin(), pies.end(), [&](const Palabra& x) { return x.pagina == p.pagina; });
    ASSERT_NE(pie, pies.end()) << p.pagina;
    EXPECT_LT(p.y1, pie->y0) << renglon.toStdString();
  }
  EXPECT_EQ(Buscar(palabras, QStringLiteral("PIEDEPAGINA")).size(), static_cast<size_t>(paginas));
  // What lies under the tall field follows its last line.
  const auto despues = Buscar(palabras, QStringLiteral("DESPUES"));
  const auto ultimo = Buscar(palabras, QStringLiteral("Renglon120"));
  ASSERT_EQ(despues.size(), 1u);
  EXPECT_EQ(despues[0].pagina, ultimo[0].pagina);
  EXPECT_GT(despues[0].y0, ultimo[0].y1);
  EXPECT_EQ(Buscar(palabras, QStringLiteral("ANTES")).size(), 1u);

  // The long word: whole over several lines of its field, none past its right edge.
  const QString primera = TextoPagina(pdf, 1);
  EXPECT_TRUE(QString(primera).remove(QRegularExpression(QStringLiteral("\\s"))).contains(palabra)) << primera.toStdString();
  const double bordeDerecho = (r.margenIzquierdo + 2000) / 20.0;
  int trozos = 0;
  for (const Palabra& p : palabras)
    if (p.pagina == 1 && palabra.contains(p.texto) && p.texto.size() > 3) {
      ++trozos;
      EXPECT_LE(p.x1, bordeDerecho + 1) << p.texto.toStdString();
    }
  EXPECT_GE(trozos, 3);
}

// The report footer's print-at-bottom setting: at the foot of its page, right
// above the page footer; on the next page (again at its foot) when the lines
// leave too little room; where the lines end when a handler switches it off.
TEST(ReporteMotor, PieDeReporteAlFondoDeSuPagina) {
  // Letter page, one-inch margins: the body runs from 1440 to 15840 - 1440 - 300 (page footer).
  const int limite = 15840 - 1440 - 300;
  struct Caso {
    const char* nombre;
    int renglones;  // of 1000 twips
    bool alFondo;
    int pagina, arriba;  // where the footer's label lands
  };
  const Caso casos[] = {{"pocos renglones", 3, true, 1, limite - 2000},
                        {"sin ajuste", 3, false, 1, 1440 + 3000},
                        {"no cabe bajo los renglones", 12, true, 2, limite - 2000},
                        {"sin renglones", 0, true, 1, limite - 2000}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Reporte r;
    r.CargaDescripcion(QStringLiteral(R"({"secciones": [
        {"tipo": "Detalle", "nombre": "Detail", "alto": 1000, "controles": [
          {"tipo": "Campo", "nombre": "txtN", "pos": [0, 0, 2000, 200], "campo": "N"}]},
        {"tipo": "PiePagina", "nombre": "PageFooter", "alto": 300},
        {"tipo": "PieReporte", "nombre": "ReportFooter", "alto": 2000, "alFondo": true, "controles": [
          {"tipo": "Etiqueta", "nombre": "lblTotales", "pos": [0, 0, 2000, 200], "texto": "TOTALES"}]}]})"));
    std::vector<QVariantList> filas;
    for (int i = 0; i < c.renglones; ++i) filas.push_back({i});
    r.FijaFilas(Filas({"N"}, filas));
    r.SeccionDe("ReportFooter").alFormatear = [&](Reporte& rep) { rep.SeccionDe("ReportFooter").alFondo = c.alFondo; };
    r.Ejecuta();
    const Paginas& p = *r.PaginasGeneradas();
    ASSERT_EQ(static_cast<int>(p.size()), c.pagina);
    const auto e = std::find_if(p.back().elementos.begin(), p.back().elementos.end(),
                                [](const Elemento& x) { return x.texto == QLatin1String("TOTALES"); });
    ASSERT_NE(e, p.back().elementos.end());
    EXPECT_EQ(e->rect.top(), c.arriba);
  }
}

// A heading right above a sub-report keeps with its first row: when only the
// heading fits at the foot of a page, both go to the next one.
TEST(ReporteMotor, EncabezadoConSuPrimerRenglon) {
  auto renglones = std::make_shared<Reporte>();
  renglones->CargaDescripcion(QStringLiteral(R"({"secciones": [
      {"tipo": "Detalle", "nombre": "Detail", "alto": 250, "controles": [
        {"tipo": "Campo", "nombre": "txtGuia", "pos": [0, 0, 4000, 250], "campo": "GUIA"}]}]})"));
  renglones->FijaFilas(Filas({"GUIA"}, {{"GUIA001"}, {"GUIA002"}, {"GUIA003"}}));
  // Two documents of a heading and three rows (945 twips) each; the first one
  // leaves room under it for the second one's heading alone, or for its heading
  // and first row.
  const int cuerpo = 15840 - 2 * 1440;
  for (const int queda : {300, 600}) {
    SCOPED_TRACE(queda);
    Reporte r;
    r.CargaDescripcion(QStringLiteral(R"({"secciones": [
        {"tipo": "EncabezadoReporte", "nombre": "ReportHeader", "alto": %1, "controles": [
          {"tipo": "Etiqueta", "nombre": "lblRelleno", "pos": [0, 0, 4000, 250], "texto": "RELLENO"}]},
        {"tipo": "Detalle", "nombre": "Detail", "alto": 450, "controles": [
          {"tipo": "Marco", "nombre": "frmGuias", "pos": [0, 0, 9000, 450], "controles": [
            {"tipo": "Etiqueta", "nombre": "lblGuias", "pos": [0, 0, 9000, 195], "texto": "GUIAS IDENTIFICACION"},
            {"tipo": "SubReporte", "nombre": "SubGuias", "pos": [0, 195, 9000, 250]}]}]}]})").arg(cuerpo - 945 - queda));
    r.ControlDe("SubGuias").subreporte = renglones;
    r.FijaFilas(Filas({"X"}, {{1}, {2}}));
    r.Ejecuta();
    const QString pdf = Pdf(QStringLiteral("encabezado-%1.pdf").arg(queda));
    Exporta(r, pdf);
    const auto palabras = Palabras(pdf);
    const auto titulos = Buscar(palabras, QStringLiteral("GUIAS"));
    const auto primeras = Buscar(palabras, QStringLiteral("GUIA001"));
    ASSERT_EQ(titulos.size(), 2u);
    ASSERT_EQ(primeras.size(), 2u);
    EXPECT_EQ(titulos[1].pagina, queda == 300 ? 2 : 1);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(titulos[i].pagina, primeras[i].pagina) << i;
    EXPECT_EQ(Buscar(palabras, QStringLiteral("GUIA003")).size(), 2u);
  }
}

// A label may name its heading as a field names its caption: a heading prints
// while one of the captions under it does, a sub-heading likewise, and a label
// that names nothing and that nothing names always prints.
TEST(ReporteMotor, EncabezadoSinRotulosQueImprimanSeOmite) {
  const struct {
    const char* nombre;
    const char* f1;
    const char* f2;
    std::vector<const char*> imprime, omite;
  } casos[] = {
      {"sin valores", "", " ", {"OTRO"}, {"BLOQUE", "SUBBLOQUE", "CAPUNO:", "CAPDOS:"}},
      {"valor del subbloque", "V1", "", {"OTRO", "BLOQUE", "SUBBLOQUE", "CAPUNO:", "V1"}, {"CAPDOS:"}},
      {"valor directo", "", "V2", {"OTRO", "BLOQUE", "CAPDOS:", "V2"}, {"SUBBLOQUE", "CAPUNO:"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Reporte r;
    r.CargaDescripcion(QStringLiteral(R"({"secciones": [
        {"tipo": "Detalle", "nombre": "Detail", "alto": 1500, "controles": [
          {"tipo": "Etiqueta", "nombre": "lblOtro", "pos": [0, 0, 3000, 250], "texto": "OTRO", "rotulo": "lblNadie"},
          {"tipo": "Etiqueta", "nombre": "lblBloque", "pos": [0, 300, 3000, 250], "texto": "BLOQUE"},
          {"tipo": "Etiqueta", "nombre": "lblSub", "pos": [0, 600, 3000, 250], "texto": "SUBBLOQUE", "rotulo": "lblBloque"},
          {"tipo": "Etiqueta", "nombre": "lblUno", "pos": [0, 900, 2000, 250], "texto": "CAPUNO:", "rotulo": "lblSub"},
          {"tipo": "Campo", "nombre": "txtUno", "pos": [2000, 900, 2000, 250], "campo": "F1", "rotulo": "lblUno"},
          {"tipo": "Etiqueta", "nombre": "lblDos", "pos": [0, 1200, 2000, 250], "texto": "CAPDOS:", "rotulo": "lblBloque"},
          {"tipo": "Campo", "nombre": "txtDos", "pos": [2000, 1200, 2000, 250], "campo": "F2", "rotulo": "lblDos"}]}]})"));
    r.FijaFilas(Filas({"F1", "F2"}, {{QString::fromLatin1(c.f1), QString::fromLatin1(c.f2)}}));
    r.Ejecuta();
    const QString pdf = Pdf(QStringLiteral("encabezados-%1.pdf").arg(QString::fromLatin1(c.nombre)));
    Exporta(r, pdf);
    const auto palabras = Palabras(pdf);
    for (const char* t : c.imprime) EXPECT_EQ(Buscar(palabras, QString::fromLatin1(t)).size(), 1u) << t;
    for (const char* t : c.omite) EXPECT_TRUE(Buscar(palabras, QString::fromLatin1(t)).empty()) << t;
  }
}

// A heading kept with what follows it ("conSiguiente") at the foot of a
// sub-report's header never ends a page: when the band it heads does not fit
// under it, the header goes on the next page with the band (its other lines
// with it); with room for the band it stays where it is.
TEST(ReporteMotor, EncabezadoConSiguienteNoCierraPagina) {
  const int cuerpo = 15840 - 2 * 1440;
  // Room left under the filler: the sub-report's header (600) alone, or with its band (2000).
  for (const int queda : {900, 2800}) {
    SCOPED_TRACE(queda);
    auto bienes = std::make_shared<Reporte>();
    bienes->CargaDescripcion(QStringLiteral(R"({"secciones": [
        {"tipo": "EncabezadoReporte", "nombre": "ReportHeader", "alto": 600, "controles": [
          {"tipo": "Etiqueta", "nombre": "lblTotales", "pos": [0, 0, 4000, 250], "texto": "TOTALESBIENES"},
          {"tipo": "Etiqueta", "nombre": "lblBien", "conSiguiente": true, "pos": [0, 350, 9000, 250], "texto": "ENCABEZADOBIEN"}]},
        {"tipo": "Detalle", "nombre": "Detail", "alto": 2000, "controles": [
          {"tipo": "Campo", "nombre": "txtBien", "pos": [0, 0, 4000, 250], "campo": "BIEN"}]}]})"));
    bienes->FijaFilas(Filas({"BIEN"}, {{"BIENUNO"}}));
    Reporte r;
    r.CargaDescripcion(QStringLiteral(R"({"secciones": [
        {"tipo": "Detalle", "nombre": "Detail", "alto": 300, "controles": [
          {"tipo": "Etiqueta", "nombre": "lblRelleno", "pos": [0, 0, 4000, 250], "texto": "RELLENO"},
          {"tipo": "SubReporte", "nombre": "SubBienes", "pos": [0, %1, 9000, 250]}]}]})").arg(cuerpo - queda));
    r.ControlDe("SubBienes").subreporte = bienes;
    r.FijaFilas(Filas({"X"}, {{1}}));
    r.Ejecuta();
    const QString pdf = Pdf(QStringLiteral("consiguiente-%1.pdf").arg(queda));
    Exporta(r, pdf);
    const auto palabras = Palabras(pdf);
    const int pagina = queda == 900 ? 2 : 1;
    for (const char* t : {"TOTALESBIENES", "ENCABEZADOBIEN", "BIENUNO"}) {
      const auto w = Buscar(palabras, QString::fromLatin1(t));
      ASSERT_EQ(w.size(), 1u) << t;
      EXPECT_EQ(w[0].pagina, pagina) << t;
    }
  }
}

// A page header whose event hides it once every line is laid out: a line that
// does not fit and goes to the next page keeps its column titles there; a
// footer that goes on alone does not bring them back.
TEST(ReporteMotor, RenglonQuePasaDePaginaConservaSusTitulos) {
  // Letter page, one-inch margins: 12,960 twips of body, 300 of them the header:
  // twelve lines of 1000 fit on page 1.
  struct Caso {
    const char* nombre;
    int renglones;
    std::vector<bool> titulos;  // per page
  };
  const Caso casos[] = {{"el último renglón pasa solo", 13, {true, true}},
                        {"solo el pie pasa", 12, {true, false}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Reporte r;
    r.CargaDescripcion(QStringLiteral(R"({"secciones": [
        {"tipo": "EncabezadoPagina", "nombre": "PageHeader", "alto": 300, "controles": [
          {"tipo": "Etiqueta", "nombre": "lblClave", "pos": [0, 0, 2000, 250], "texto": "TITULOCLAVE"}]},
        {"tipo": "Detalle", "nombre": "Detail", "alto": 1000, "controles": [
          {"tipo": "Campo", "nombre": "txtN", "pos": [0, 0, 2000, 250], "campo": "N"}]},
        {"tipo": "PieReporte", "nombre": "ReportFooter", "alto": 2000, "controles": [
          {"tipo": "Etiqueta", "nombre": "lblFin", "pos": [0, 0, 2000, 250], "texto": "FINDELDOCUMENTO"}]}]})"));
    std::vector<QVariantList> filas;
    for (int i = 1; i <= c.renglones; ++i) filas.push_back({QStringLiteral("R%1").arg(i)});
    r.FijaFilas(Filas({"N"}, filas));
    auto formateados = std::make_shared<int>(0);
    r.alIniciar = [formateados](Reporte&) { *formateados = 0; };  // each pass counts anew
    r.SeccionDe("Detail").alFormatear = [formateados](Reporte&) { ++*formateados; };
    r.SeccionDe("PageHeader").alFormatear = [formateados, n = c.renglones](Reporte& rep) {
      if (*formateados >= n) rep.SeccionDe("PageHeader").visible = false;
    };
    r.Ejecuta();
    const QString pdf = Pdf(QStringLiteral("titulos-%1.pdf").arg(c.renglones));
    Exporta(r, pdf);
    const auto palabras = Palabras(pdf);
    ASSERT_EQ(PaginasPdf(pdf), static_cast<int>(c.titulos.size()));
    const auto titulos = Buscar(palabras, QStringLiteral("TITULOCLAVE"));
    for (size_t p = 0; p < c.titulos.size(); ++p) {
      const bool hay = std::any_of(titulos.begin(), titulos.end(), [&](const auto& w) { return w.pagina == static_cast<int>(p) + 1; });
      EXPECT_EQ(hay, c.titulos[p]) << "página " << p + 1;
    }
    // The last line stands under the titles of its own page.
    const auto ultimo = Buscar(palabras, QStringLiteral("R%1").arg(c.renglones));
    ASSERT_EQ(ultimo.size(), 1u);
    const auto encima = std::find_if(titulos.begin(), titulos.end(), [&](const auto& w) { return w.pagina == ultimo[0].pagina; });
    ASSERT_NE(encima, titulos.end());
    EXPECT_LT(encima->y1, ultimo[0].y0);
    EXPECT_EQ(Buscar(palabras, QStringLiteral("FINDELDOCUMENTO"))[0].pagina, 2);
  }
}

// A sub-report's group header keeps with its first row: when only the header
// fits at the foot of a page, both go to the next one.
TEST(ReporteMotor, EncabezadoDeGrupoDeSubreporteConSuPrimerRenglon) {
  auto impuestos = std::make_shared<Reporte>();
  impuestos->CargaDescripcion(QStringLiteral(R"({"secciones": [
      {"tipo": "EncabezadoGrupo", "nombre": "GroupHeader1", "alto": 300, "controles": [
        {"tipo": "Etiqueta", "nombre": "lblTitulo", "pos": [0, 0, 4000, 250], "texto": "IMPUESTOSPARTIDA"}]},
      {"tipo": "Detalle", "nombre": "Detail", "alto": 250, "controles": [
        {"tipo": "Campo", "nombre": "txtTasa", "pos": [0, 0, 4000, 250], "campo": "TASA"}]},
      {"tipo": "PieGrupo", "nombre": "GroupFooter1", "alto": 0}]})"));
  impuestos->FijaFilas(Filas({"TASA"}, {{"TASA016"}}));
  // The filler leaves 600 twips under it: the line's own row (250) and the
  // sub-report's header (300) but not its row.
  const int cuerpo = 15840 - 2 * 1440;
  Reporte r;
  r.CargaDescripcion(QStringLiteral(R"({"secciones": [
      {"tipo": "EncabezadoReporte", "nombre": "ReportHeader", "alto": %1},
      {"tipo": "Detalle", "nombre": "Detail", "alto": 500, "controles": [
        {"tipo": "Campo", "nombre": "txtLinea", "pos": [0, 0, 4000, 250], "campo": "LINEA"},
        {"tipo": "SubReporte", "nombre": "SubImpuestos", "pos": [0, 250, 9000, 250]}]}]})").arg(cuerpo - 600));
  r.ControlDe("SubImpuestos").subreporte = impuestos;
  r.FijaFilas(Filas({"LINEA"}, {{"LINEA1"}}));
  r.Ejecuta();
  const QString pdf = Pdf(QStringLiteral("encabezado-subreporte.pdf"));
  Exporta(r, pdf);
  const auto palabras = Palabras(pdf);
  const auto titulo = Buscar(palabras, QStringLiteral("IMPUESTOSPARTIDA"));
  const auto tasa = Buscar(palabras, QStringLiteral("TASA016"));
  ASSERT_EQ(titulo.size(), 1u);
  ASSERT_EQ(tasa.size(), 1u);
  EXPECT_EQ(titulo[0].pagina, 2);
  EXPECT_EQ(tasa[0].pagina, 2);
  EXPECT_EQ(Buscar(palabras, QStringLiteral("LINEA1"))[0].pagina, 1);
}

// A run lays out twice so that page counts are known. A layout that says its
// handlers give the same pages on either pass is laid out once when the first
// pass comes to a few pages, binds no page count to a control whose height
// changes with it (or binds each as the final count) and no handler asked for
// the pass or the count; its pages are those two passes give.
TEST(ReporteMotor, UnaPasadaSoloCuandoLaSegundaLaRepetiria) {
  enum class Pide { Nada, Pasada, Total, Ultima };
  const struct {
    const char* caso;
    bool marca;
    int filas;  // two a page
    bool totalEnPie;
    Pide pide;
    int pasadas;
    bool totalCrece = false;  // the page count's control grows with its text
  } casos[] = {
      {"una pagina", true, 2, false, Pide::Nada, 1},
      {"una pagina con el total en su pie", true, 2, true, Pide::Nada, 1},
      {"una pagina con el total en un control que crece", true, 2, true, Pide::Nada, 1, true},
      {"sin la marca", false, 2, true, Pide::Nada, 2},
      {"dos paginas", true, 3, true, Pide::Nada, 1},
      {"dos paginas con el total en un control que crece con el mismo alto", true, 3, true, Pide::Nada, 1, true},
      {"cuatro paginas con el total en un control que crece con el mismo alto", true, 8, true, Pide::Nada, 1, true},
      {"cuatro paginas", true, 8, true, Pide::Nada, 1},
      {"mas paginas de las que guarda la primera pasada", true, 9, true, Pide::Nada, 2},
      {"dos paginas sin el total", true, 4, false, Pide::Nada, 1},
      {"un manejador pide la pasada", true, 2, false, Pide::Pasada, 2},
      {"un manejador pide el total", true, 2, false, Pide::Total, 2},
      {"dos paginas y un manejador pide el total", true, 3, true, Pide::Total, 2},
      {"un manejador pide si es la ultima", true, 2, false, Pide::Ultima, 2},
  };
  auto corre = [](const auto& caso, bool marca, int* pasadas) {
    Reporte r;
    r.CargaDescripcion(QStringLiteral(R"({"secciones": [
        {"tipo": "Detalle", "nombre": "D", "alto": 6000, "controles": [
          {"tipo": "Campo", "nombre": "txtN", "pos": [0, 0, 4000, 250], "campo": "N"}]},
        {"tipo": "PiePagina", "nombre": "PF", "alto": 250, "controles": [
          {"tipo": "Campo", "nombre": "txtPagina", "pos": [0, 0, 400, 250], "resumen": "NumeroPagina"},
          {"tipo": "Campo", "nombre": "txtTotal", "pos": [500, 0, 400, 250], "resumen": "TotalPaginas"}]}]})"));
    if (!caso.totalEnPie) r.ControlDe("txtTotal").resumen = ResumenCampo::Ninguno;
    r.ControlDe("txtTotal").crece = caso.totalCrece;
    std::vector<QVariantList> filas;
    for (int i = 1; i <= caso.filas; ++i) filas.push_back({QStringLiteral("Renglón %1").arg(i)});
    r.FijaFilas(Filas({"N"}, filas));
    r.unaPasadaSiCabe = marca;
    *pasadas = 0;
    r.alIniciar = [pasadas](Reporte&) { ++*pasadas; };
    r.SeccionDe("D").alFormatear = [pide = caso.pide](Reporte& rep) {
      if (pide == Pide::Pasada) rep.Pasada();
      if (pide == Pide::Total) rep.TotalPaginas();
      if (pide == Pide::Ultima) rep.EsUltimaPagina();
    };
    r.Ejecuta();
    return r.CompartePaginas();
  };
  auto contenido = [](const Paginas& paginas) {
    QStringList r;
    for (const Pagina& p : paginas)
      for (const Elemento& e : p.elementos)
        r << QStringLiteral("%1 %2,%3,%4,%5").arg(TextoElemento(e, 1, int(paginas.size()))).arg(e.rect.x()).arg(e.rect.y())
                 .arg(e.rect.width()).arg(e.rect.height());
    return r;
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    int pasadas = 0, dos = 0;
    const auto paginas = corre(caso, caso.marca, &pasadas);
    ASSERT_TRUE(paginas);
    EXPECT_EQ(pasadas, caso.pasadas);
    EXPECT_EQ(paginas->size(), size_t((caso.filas + 1) / 2));
    const auto segunda = corre(caso, false, &dos);
    EXPECT_EQ(dos, 2);
    EXPECT_EQ(contenido(*paginas), contenido(*segunda));
  }
}

// A run told to write its PDF draws each page as it lays it out and keeps none:
// the file is the one its kept pages give, page for page, with the page count
// each page shows. A second pass that comes to another count than the first
// (a handler that grows the rows on it) is laid out again and kept, so that
// its pages still show the count they come to.
TEST(ReporteMotor, PdfEscritoAlMaquetarIgualAlDeLasPaginasGuardadas) {
  BaseDatosPrueba bd;
  auto con = bd.Abre();
  ASSERT_TRUE(con);
  CreaPartidas(*con);
  enum class Caso { Listado, CrecenEnLaSegunda, UnaPagina };
  const struct {
    const char* nombre;
    Caso caso;
    bool escrito;  // the pages went straight to the file
  } casos[] = {
      {"listado de varias paginas", Caso::Listado, true},
      {"la segunda pasada da otra cuenta", Caso::CrecenEnLaSegunda, false},
      {"una pagina en una pasada", Caso::UnaPagina, true},
  };
  auto prepara = [&](Reporte& r, Caso caso) {
    PreparaListado(r, *con);
    if (caso == Caso::CrecenEnLaSegunda)
      r.SeccionDe("Detail").alFormatear = [](Reporte& rep) {
        if (rep.Pasada() == 2) rep.SeccionDe("Detail").alto = 400;
      };
    if (caso == Caso::UnaPagina) {
      r.FijaConsulta(*con, QStringLiteral("SELECT CLAVE, DESCRIPCION, IMPORTE, GRUPO, DESCRIPCION AS clave FROM PARTIDAS "
                                          "WHERE ID <= ? ORDER BY ID"),
                     {3});
      r.unaPasadaSiCabe = true;
    }
  };
  const QString carpeta = CarpetaTemporal() + QLatin1Char('/');
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Reporte guardado;
    prepara(guardado, c.caso);
    guardado.Ejecuta();
    const QString referencia = Pdf(QStringLiteral("guardado.pdf"));
    Exporta(guardado, referencia);

    Reporte r;
    prepara(r, c.caso);
    const QString archivo = RutaPdfDocumento(carpeta, QStringLiteral("L"), 1);
    r.EscribePdfAlEjecutar(archivo);
    QString fallo;
    r.alTerminar = [&](Reporte& rep) { fallo = Esporto(rep, carpeta, QStringLiteral("L"), 1).texto; };
    r.Ejecuta();
    EXPECT_TRUE(fallo.isEmpty()) << fallo.toStdString();
    GuardaArtefacto(archivo, QStringLiteral("escrito.pdf"));
    EXPECT_EQ(r.PaginasGeneradas() == nullptr, c.escrito);
    const int total = PaginasPdf(referencia);
    EXPECT_EQ(r.NumeroPaginas(), total);
    ASSERT_EQ(PaginasPdf(archivo), total);
    for (int p = 1; p <= total; ++p) {
      const QString texto = TextoPagina(archivo, p);
      EXPECT_EQ(texto, TextoPagina(referencia, p)) << "página " << p;
      EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Página\\s+%1\\s+de\\s+%2").arg(p).arg(total)))) << p;
    }
    QFile::remove(archivo);
  }
}

// A run that fails while its pages are being written leaves the file that was
// there as it was, and nothing beside it (and one that keeps its pages, no pages); a file asked for under another name
// than the one the run wrote is refused, not written empty.
TEST(ReporteMotor, PdfEscritoAlMaquetarSinTerminar) {
  const QString carpeta = CarpetaTemporal() + QStringLiteral("/escrito/");
  ASSERT_TRUE(QDir().mkpath(carpeta));
  const QString archivo = RutaPdfDocumento(carpeta, QStringLiteral("L"), 1);
  {
    QFile previo(archivo);
    ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
    previo.write("anterior");
  }
  auto prepara = [](Reporte& r) {
    r.CargaDescripcion(QStringLiteral(R"({"secciones": [
        {"tipo": "Detalle", "nombre": "D", "alto": 6000, "controles": [
          {"tipo": "Campo", "nombre": "txtN", "pos": [0, 0, 4000, 250], "campo": "N"}]}]})"));
    r.FijaFilas(Filas({"N"}, {{1}, {2}, {3}, {4}, {5}}));
  };
  auto fallaEnLaSegunda = [](Reporte& rep) {
    if (rep.Pasada() == 2 && rep.Valor("N").toInt() == 4) throw ErrorReporte{QStringLiteral("falla a media impresión")};
  };
  Reporte r;
  prepara(r);
  r.EscribePdfAlEjecutar(archivo);
  r.SeccionDe("D").alFormatear = fallaEnLaSegunda;
  EXPECT_THROW(r.Ejecuta(), ErrorReporte);
  EXPECT_EQ(r.PdfEscrito(), nullptr);
  Reporte guardado;  // pages kept: none stay either
  prepara(guardado);
  guardado.SeccionDe("D").alFormatear = fallaEnLaSegunda;
  EXPECT_THROW(guardado.Ejecuta(), ErrorReporte);
  EXPECT_EQ(guardado.PaginasGeneradas(), nullptr);
  EXPECT_EQ(guardado.NumeroPaginas(), 0);
  QFile quedo(archivo);
  ASSERT_TRUE(quedo.open(QIODevice::ReadOnly));
  EXPECT_EQ(quedo.readAll(), QByteArray("anterior"));
  EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{QStringLiteral("L1.PDF")});

  Reporte otro;
  prepara(otro);
  otro.EscribePdfAlEjecutar(archivo);
  otro.Ejecuta();
  const ResultadoExportacion e = Esporto(otro, carpeta, QStringLiteral("M"), 1);
  EXPECT_FALSE(e.ok);
  EXPECT_TRUE(e.texto.contains(QStringLiteral("L1.PDF"))) << e.texto.toStdString();
  EXPECT_FALSE(QFileInfo::exists(RutaPdfDocumento(carpeta, QStringLiteral("M"), 1)));
  EXPECT_TRUE(Esporto(otro, carpeta, QStringLiteral("L"), 1).ok);
  EXPECT_EQ(PaginasPdf(archivo), 3);
}

TEST(ReporteMotor, TextoMedidoSeDibujaComoCompuestoDeNuevo) {
  // A text a run measured is drawn with the layout kept then; drawn with a
  // fresh one it must look the same: every alignment (the same text and width
  // in two alignments share one layout), wrapped lines, a word broken where
  // its line ends, line ends, text that runs past its box, another font.
  struct Caso {
    QString texto;
    int ancho, alto;
    Alineacion alineacion;
    bool negrita;
  };
  const QString largo = QStringLiteral("F6Nk4bRH5QeuMq6TbI3Tqvohb0lZx4e7IqOZrU2s151nXYtjY+wbSej0rJ99");
  const Caso casos[] = {
      {QStringLiteral("FOLIO FISCAL"), 3830, 195, Alineacion::Centro, true},
      {QStringLiteral("FOLIO FISCAL"), 3830, 195, Alineacion::Derecha, true},
      {QStringLiteral("FOLIO FISCAL"), 3830, 195, Alineacion::Izquierda, true},
      {QStringLiteral("$1,234.50"), 1500, 200, Alineacion::Derecha, false},
      {QStringLiteral("Pago en una sola exhibición, con un texto que ocupa varias líneas"), 1800, 900, Alineacion::Centro, false},
      {largo, 2000, 1200, Alineacion::Derecha, false},
      {QStringLiteral("Primera línea\nSegunda\r línea\n\nCuarta"), 3000, 900, Alineacion::Izquierda, false},
      {QStringLiteral("Un texto que no cabe en su caja y se recorta"), 1200, 200, Alineacion::Centro, true},
  };
  Pagina pagina;
  int y = 200;
  for (const Caso& c : casos) {
    Elemento e;
    e.texto = c.texto;
    e.rect = QRect(300, y, c.ancho, c.alto);
    e.alineacion = c.alineacion;
    e.letra.negrita = c.negrita;
    pagina.elementos.push_back(e);
    y += c.alto + 100;
  }
  const QImage compuesta = ImagenPagina(pagina, 1, 1, 150);
  MedidasTextoRecordadas medidas;
  for (const Elemento& e : pagina.elementos) ASSERT_FALSE(LineasTexto(e.texto, e.letra, e.rect.width()).empty());
  const QImage medida = ImagenPagina(pagina, 1, 1, 150);
  EXPECT_TRUE(medida == compuesta);
  EXPECT_TRUE(ImagenPagina(pagina, 1, 1, 150) == compuesta);  // drawn again, in the alignments it ended with
}

TEST(ReporteMotor, LineasMedidasSinComponerSonLasDeLaComposicion) {
  // Past the characters a run keeps laid out, a text that fits one line with
  // room to spare is measured without a layout: its lines must be those a
  // layout gives, for every font, width and kind of character (accents,
  // blanks at its ends, a tab, a soft hyphen, a symbol or a script the font
  // lacks, a line end), near the width where it stops fitting too.
  const QString textos[] = {
      QStringLiteral("1.00"), QStringLiteral("Pieza"), QStringLiteral("H87 - Pieza"), QStringLiteral("ART-10000"),
      QStringLiteral("Artículo número 10000 del inventario"), QStringLiteral("$1,234,567.89"),
      QStringLiteral("  con blancos  "), QStringLiteral("   "), QStringLiteral("ÁÉÍÓÚ ñÑ üÜ ¿¡ çÇ"),
      QStringLiteral("«Comillas» ©®°± ŁłŒœŠš"), QStringLiteral("Texto\tcon tabulador"),
      QStringLiteral("pala\u00ADbra"), QStringLiteral("Visto ✓ bueno"), QStringLiteral("漢字テキスト"),
      QStringLiteral("Primera\nSegunda"), QStringLiteral("AVATAR Tý Wa LT fi ffl"),
  };
  auto letra = [](const char* familia, double puntos, bool negrita, bool cursiva, bool subrayado) {
    Letra l;
    l.familia = QLatin1String(familia);
    l.puntos = puntos;
    l.negrita = negrita;
    l.cursiva = cursiva;
    l.subrayado = subrayado;
    return l;
  };
  const Letra letras[] = {letra("Arial", 8, false, false, false), letra("Arial", 8, true, false, false),
                          letra("Arial", 10, false, true, false), letra("Courier New", 7, false, false, false),
                          letra("Times New Roman", 12, true, false, true), letra("Tahoma", 6.5, false, false, false)};
  struct Caso {
    QString texto;
    Letra letra;
    int ancho;
    std::vector<LineaTexto> lineas;  // as a layout gives them, outside a run
  };
  std::vector<Caso> casos;
  for (const QString& t : textos)
    for (const Letra& l : letras) {
      const double natural = QFontMetricsF(l.Fuente()).horizontalAdvance(t);
      std::vector<int> anchos{1, 400, 1500, 4000, 12000};
      for (const double f : {0.9, 1.0, 1.05, 1.1, 1.11, 1.12, 1.2, 1.5}) anchos.push_back(int(natural * f));
      for (const int a : anchos) casos.push_back({t, l, a, LineasTexto(t, l, a)});
    }
  MedidasTextoRecordadas medidas;
  // Texts enough to fill what a run keeps laid out.
  for (int i = 0; i < 2000; ++i) LineasTexto(QStringLiteral("relleno %1").arg(i), Letra(), 3000);
  for (const Caso& c : casos) {
    const auto lineas = LineasTexto(c.texto, c.letra, c.ancho);
    SCOPED_TRACE(QStringLiteral("«%1» %2 %3 pt, ancho %4").arg(c.texto, c.letra.familia).arg(c.letra.puntos).arg(c.ancho).toStdString());
    ASSERT_EQ(lineas.size(), c.lineas.size());
    for (size_t i = 0; i < lineas.size(); ++i) {
      EXPECT_EQ(lineas[i].inicio, c.lineas[i].inicio);
      EXPECT_EQ(lineas[i].largo, c.lineas[i].largo);
      EXPECT_EQ(lineas[i].abajo, c.lineas[i].abajo);
    }
    EXPECT_EQ(AltoTexto(c.texto, c.letra, c.ancho), c.lineas.back().abajo);
  }
}
