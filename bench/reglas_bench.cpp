// The SAT's rules over invoices of 100, 2,000 and 10,000 lines, each line with a
// product key of its own (made-up keys of c_ClaveProdServ at the SAT's size),
// beside the same invoice with one key on every line: what the rules cost a line
// must not grow with the keys a document names. Each prints the CPU-time medians
// of both sides and their ratio. BM_Reglas is the rules from the document's
// bytes (parse included); BM_RevisionAntesDeTimbrar the schema check and the
// rules as an issue runs them. The database is SQLite, or PostgreSQL when
// TRAMELOX_TEST_DB=postgres (TRAMELOX_PG_HOST/PORT/USER).
//
// TRAMELOX_BENCH_REGLAS=<lines>,<distinct 0|1> runs one check of that invoice
// inside MideUnaRevision (after one run that warms the connection), for a count
// of its instructions: valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='*MideUnaRevision*' build/bench/tramelox_bench_reglas
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <map>
#include <memory>

#include "CatalogosTamanoSat.h"
#include "Medidas.h"
#include "cfdi/AyudaCfdi.h"
#include "cfdi/DocumentoCfdi.h"
#include "cfdi/NodoCfdi.h"
#include "cfdi/reglas/ReglasSat.h"
#include "platform/db/Conexion.h"

namespace {

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A-<folio>: A-10's header with `lineas` lines of 100 and IVA at 16 %, each line's
// key ProductoInventado(line) when `distintas`, else 43211503 on every line.
void Factura(Conexion& c, int folio, int lineas, bool distintas) {
  Transaccion t(c);
  QStringList columnas = c.ColumnasDe(QStringLiteral("FACTURAS"));
  columnas.removeIf([](const QString& n) { return n.compare(QLatin1String("FOLIO"), Qt::CaseInsensitive) == 0; });
  c.Ejecuta(QStringLiteral("INSERT INTO FACTURAS (FOLIO, %1) SELECT %2, %1 FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 10")
                .arg(columnas.join(QStringLiteral(", ")))
                .arg(folio));
  for (int p = 1; p <= lineas; ++p) {
    Fila(c, "DETFAC", {{"FOLIO", folio}, {"SERIE", "A"}, {"PARTIDA", p}, {"ARTICULO", QStringLiteral("ART-%1").arg(p)},
                       {"DESCRIPCION", QStringLiteral("Artículo número %1 del inventario").arg(p)},
                       {"CANTIDAD", D("1")}, {"UNIDAD", "Pieza"}, {"PRECIO", D("100")}, {"DESCUENTOART", D("0")},
                       {"IMPORTE", D("100")}, {"CONTROL", p},
                       {"CLAVEPRODSERV", distintas ? ProductoInventado(p) : QStringLiteral("43211503")},
                       {"CLAVEUNIDAD", "H87"}, {"OBJETOIMP", "02"}});
    Fila(c, "IMPUESTOS", {{"SERIE", "A"}, {"FOLIO", folio}, {"CONTROL", p}, {"PARTIDA", p},
                          {"RETENCIONOTRASLADO", "Traslado"}, {"BASE", D("100")}, {"IMPUESTO", "002"},
                          {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D("0.16")}, {"IMPORTE", D("16")}});
  }
  const QString suma = QString::number(lineas * 100), iva = QString::number(lineas * 16), total = QString::number(lineas * 116);
  c.Ejecuta(QStringLiteral("UPDATE FACTURAS SET SUBTOTAL = ?, DESCUENTO = 0, TotalImpuestosTrasladados = ?, TOTAL = ? "
                           "WHERE SERIE = 'A' AND FOLIO = ?"),
            {D(suma.toLatin1()), D(iva.toLatin1()), D(total.toLatin1()), folio});
  t.Confirma();
}

// The database with the catalogs at the SAT's size and the sealed XML of each
// invoice, by (lines, distinct keys).
struct Base {
  EntornoCfdi e;
  std::map<std::pair<int, bool>, QByteArray> xml;

  Base() {
    const CasoDocumento factura{"factura", [](Conexion&) {}, "Facturas", "FACTURAS", "DETFAC", {}, {}};
    DocumentoBase(e, factura);
    CatalogosDeTamanoSat(e.con());
    if (e.con().EsPostgreSQL()) e.con().Ejecuta("ANALYZE");
  }

  const QByteArray& Xml(int lineas, bool distintas) {
    QByteArray& x = xml[{lineas, distintas}];
    if (!x.isEmpty()) return x;
    const int folio = 1000 + int(xml.size());
    Factura(e.con(), folio, lineas, distintas);
    Sella(e, "A", folio);
    QString error;
    const auto d = CargaDocumentoCfdi(e.sesion, "A", folio, &error);
    if (!d) qFatal("no se cargó A-%d: %s", folio, qPrintable(error));
    NodoCfdi raiz = d->comprobante;
    raiz.InsertaDespues("Fecha", "Sello", "c2VsbG8=");
    raiz.InsertaDespues("NoCertificado", "Certificado", "Y2VydGlmaWNhZG8=");
    x = XmlDeNodo(raiz, d->espacios).toUtf8();
    // A valid document, as an issue checks it: its cost is that of passing.
    if (const QString r = RechazoReglasSat(e.con(), x, QStringLiteral("A-%1").arg(folio)); !r.isEmpty())
      qFatal("A-%d rompe reglas: %s", folio, qPrintable(r.left(2000)));
    return x;
  }
};

// Made the first time it is asked for; main closes it while Qt's SQL drivers still exist.
std::unique_ptr<Base>& Unica() {
  static std::unique_ptr<Base> b;
  return b;
}
Base& LaBase() {
  if (!Unica()) Unica() = std::make_unique<Base>();
  return *Unica();
}

QString Reglas(const QByteArray& xml) { return RechazoReglasSat(*LaBase().e.sesion.oConexion, xml, QStringLiteral("A")); }

// The schema check and the rules of an issue, before the document goes to a PAC.
QString AntesDeTimbrar(const QByteArray& xml) {
  return RechazoEsquemasYReglasSat(*LaBase().e.sesion.oConexion, xml, QStringLiteral("A"));
}

// `revisa` over the invoice of N distinct keys (proyecto) and of one key (base).
template <typename F>
void DistintasYUna(benchmark::State& s, F&& revisa) {
  const int lineas = Tamano(int(s.range(0)));
  const QByteArray& distintas = LaBase().Xml(lineas, true);
  const QByteArray& una = LaBase().Xml(lineas, false);
  std::vector<double> p, b;
  for (auto _ : s) {
    double t = CpuMs();
    benchmark::DoNotOptimize(revisa(distintas));
    p.push_back(CpuMs() - t);
    t = CpuMs();
    benchmark::DoNotOptimize(revisa(una));
    b.push_back(CpuMs() - t);
  }
  s.counters["proyecto_ms"] = Mediana(p);
  s.counters["base_ms"] = Mediana(b);
  s.counters["razon"] = Mediana(b) > 0 ? Mediana(p) / Mediana(b) : 0;
  s.counters["base_ms_linea"] = Mediana(b) / lineas;
  s.counters["proyecto_ms_linea"] = Mediana(p) / lineas;
}

void BM_Reglas(benchmark::State& s) { DistintasYUna(s, Reglas); }
BENCHMARK(BM_Reglas)->Arg(100)->Arg(2000)->Arg(10000)->Iterations(Veces(5))->Unit(benchmark::kMillisecond);

void BM_RevisionAntesDeTimbrar(benchmark::State& s) { DistintasYUna(s, AntesDeTimbrar); }
BENCHMARK(BM_RevisionAntesDeTimbrar)->Arg(100)->Arg(2000)->Arg(10000)->Iterations(Veces(5))->Unit(benchmark::kMillisecond);

// The check counted by callgrind.
[[gnu::noinline]] QString MideUnaRevision(const QByteArray& xml) { return AntesDeTimbrar(xml); }

int MideEnCallgrind(const QString& parametros) {
  const QStringList p = parametros.split(u',');
  const QByteArray& xml = LaBase().Xml(p.value(0).toInt(), p.value(1).toInt() != 0);
  AntesDeTimbrar(LaBase().Xml(1, false));
  const QString r = MideUnaRevision(xml);
  std::printf("%s\n", r.isEmpty() ? "valido" : qPrintable(r.left(200)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int r = 0;
  if (qEnvironmentVariableIsSet("TRAMELOX_BENCH_REGLAS")) {
    r = MideEnCallgrind(qEnvironmentVariable("TRAMELOX_BENCH_REGLAS"));
  } else {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  Unica().reset();
  return r;
}
