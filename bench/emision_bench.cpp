// Issuing costs beside bare baselines measured in the same run, on databases that
// hold earlier invoices: the original string of a 100-line invoice read from its
// rows beside libxslt applying the SAT transform (compiled once, in-process) to
// the same document's XML; the 2,000-line global invoice's string beside the
// 100-line one's; the seal beside a bare EVP_DigestSign with the same key; the
// issue of 2,000 lines beside 100 and of 10,000 beside 2,000; the issue of
// 10,000 lines of distinct product keys beside 10,000 of one key; the peak memory
// of issuing 10,000 lines beside 100; the issue of a 1-line invoice with a
// Carta Porte beside the same invoice without it. Each prints the CPU-time medians of both
// sides and their ratio. The database is
// SQLite, or PostgreSQL when TRAMELOX_TEST_DB=postgres (TRAMELOX_PG_HOST/PORT/USER).
#include <benchmark/benchmark.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <malloc.h>

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>

#include "CatalogosTamanoSat.h"
#include "Medidas.h"
#include "capture/emision/EmiteDocumento.h"
#include "capture/emision/GanchosEmision.h"
#include "cfdi/AyudaCfdi.h"
#include "cfdi/CatalogosPac.h"
#include "cfdi/CadenaOriginal40.h"
#include "cfdi/DocumentoCfdi.h"
#include "cfdi/NodoCfdi.h"
#include "cfdi/PacFalso.h"
#include "cfdi/Sello.h"
#include "pac/RotacionPacs.h"
#include "platform/db/Conexion.h"
#include "platform/proceso/MemoriaProceso.h"
#include "platform/settings/ConfiguracionInstalacion.h"

namespace {

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Times `proyecto` and `base` once per iteration and reports both medians and
// their ratio.
template <typename P, typename B>
void Par(benchmark::State& estado, P&& proyecto, B&& base) {
  std::vector<double> p, b;
  for (auto _ : estado) {
    double t = CpuMs();
    proyecto();
    p.push_back(CpuMs() - t);
    t = CpuMs();
    base();
    b.push_back(CpuMs() - t);
  }
  estado.counters["proyecto_ms"] = Mediana(p);
  estado.counters["base_ms"] = Mediana(b);
  estado.counters["razon"] = Mediana(b) > 0 ? Mediana(p) / Mediana(b) : 0;
}

// Lines desde..hasta of <serie>-<folio>, each of 100 with IVA at 16 %: product key
// 43211503, or with `distintas` a key of its own (ProductoInventado of the line).
void Partidas(Conexion& c, const QString& serie, int folio, int desde, int hasta, bool distintas = false) {
  for (int p = desde; p <= hasta; ++p) {
    Fila(c, "DETFAC", {{"FOLIO", folio}, {"SERIE", serie}, {"PARTIDA", p}, {"ARTICULO", QStringLiteral("ART-%1").arg(p)},
                       {"DESCRIPCION", QStringLiteral("Artículo número %1 del inventario").arg(p)},
                       {"CANTIDAD", D("1")}, {"UNIDAD", "Pieza"}, {"PRECIO", D("100")}, {"DESCUENTOART", D("0")},
                       {"IMPORTE", D("100")}, {"CONTROL", p},
                       {"CLAVEPRODSERV", distintas ? ProductoInventado(p) : QStringLiteral("43211503")}, {"CLAVEUNIDAD", "H87"},
                       {"OBJETOIMP", "02"}});
    Fila(c, "IMPUESTOS", {{"SERIE", serie}, {"FOLIO", folio}, {"CONTROL", p}, {"PARTIDA", p},
                          {"RETENCIONOTRASLADO", "Traslado"}, {"BASE", D("100")}, {"IMPUESTO", "002"},
                          {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D("0.16")}, {"IMPORTE", D("16")}});
  }
}

// Sets the header's subtotal, transferred-tax total and total of A-<folio> to the
// sums of its rows, as a PAC checks them.
void Cuadra(Conexion& c, int folio) {
  const QString filas = QStringLiteral(" WHERE X.SERIE = FACTURAS.SERIE AND X.FOLIO = FACTURAS.FOLIO");
  c.Ejecuta(QStringLiteral("UPDATE FACTURAS SET SUBTOTAL = (SELECT SUM(X.IMPORTE) FROM DETFAC X") + filas +
                QStringLiteral("), TotalImpuestosTrasladados = (SELECT SUM(X.IMPORTE) FROM IMPUESTOS X") + filas +
                QStringLiteral(" AND X.RETENCIONOTRASLADO = 'Traslado') WHERE SERIE = 'A' AND FOLIO = ?"),
            {folio});
  c.Ejecuta(QStringLiteral("UPDATE FACTURAS SET TOTAL = SUBTOTAL + TotalImpuestosTrasladados WHERE SERIE = 'A' AND FOLIO = ?"),
            {folio});
}

void Copia(Conexion& c, const QString& tabla, const QString& filtro, const QString& folio, const QString& serie) {
  QStringList columnas = c.ColumnasDe(tabla);
  columnas.removeIf([](const QString& n) {
    return n.compare(QLatin1String("FOLIO"), Qt::CaseInsensitive) == 0 || n.compare(QLatin1String("SERIE"), Qt::CaseInsensitive) == 0;
  });
  c.Ejecuta(QStringLiteral("INSERT INTO %1 (FOLIO, SERIE, %2) SELECT %3, %4, %2 FROM %1 WHERE %5")
                .arg(tabla, columnas.join(", "), folio, serie, filtro));
}

// A database with invoice A-10 (100 lines), the global invoice A-20 (2,000
// lines), and `guardadas` earlier sealed 100-line invoices of series B.
struct Base {
  EntornoCfdi e;
  QByteArray xml100;
  QString cadena100;
  PacFalso pac;
  int siguiente = 100000;  // folios of the copies issued by the benchmark

  explicit Base(int guardadas) {
    const CasoDocumento factura{"factura", [](Conexion&) {}, "Facturas", "FACTURAS", "DETFAC", {}, {}};
    DocumentoBase(e, factura);
    CargaCatalogosComercioExterior(e.con());
    CatalogosDeTamanoSat(e.con());
    e.AgregaSerie("B", "Facturas", "30001000000500003416");
    Conexion& c = e.con();
    Partidas(c, "A", 10, 2, 100);
    Cuadra(c, 10);
    Sella(e, "A", 10);
    // The global invoice.
    Copia(c, "FACTURAS", "SERIE = 'A' AND FOLIO = 10", "20", "SERIE");
    c.Ejecuta("UPDATE FACTURAS SET RFC = 'XAXX010101000', NOMBRE = 'PUBLICO EN GENERAL', UsoCFDI = 'S01' WHERE FOLIO = 20");
    Fila(c, "INFORMACIONGLOBAL", {{"SUCURSAL", "1"}, {"SERIE", "A"}, {"FOLIO", 20}, {"PERIODICIDAD", "04"},
                                  {"MESES", "01"}, {"AÑO", "2026"}});
    {
      Transaccion t(c);
      Partidas(c, "A", 20, 1, Tamano(2000));
      t.Confirma();
    }
    Cuadra(c, 20);
    // Earlier invoices: A-10 as B-1, then doubled until there are enough.
    const QStringList tablas{"FACTURAS", "DETFAC", "IMPUESTOS", "DATOSELECTRONICA"};
    if (guardadas > 0)
      for (const QString& t : tablas) Copia(c, t, "SERIE = 'A' AND FOLIO = 10", "1", "'B'");
    for (int hay = 1; hay < guardadas; hay *= 2) {
      const int agrega = std::min(hay, guardadas - hay);
      Transaccion t(c);
      for (const QString& tabla : tablas)
        Copia(c, tabla, QStringLiteral("SERIE = 'B' AND FOLIO <= %1").arg(agrega), QStringLiteral("FOLIO + %1").arg(hay),
              "SERIE");
      t.Confirma();
    }
    if (c.EsPostgreSQL()) c.Ejecuta("ANALYZE");
    QString error;
    const auto d = CargaDocumentoCfdi(e.sesion, "A", 10, &error);
    if (!d) qFatal("no se cargó el documento: %s", qPrintable(error));
    cadena100 = CadenaOriginal40(*d);
    NodoCfdi raiz = d->comprobante;
    raiz.InsertaDespues("Fecha", "Sello", "c2VsbG8=");
    raiz.InsertaDespues("NoCertificado", "Certificado", "Y2VydGlmaWNhZG8=");
    xml100 = XmlDeNodo(raiz, d->espacios).toUtf8();
    if (CadenaSat(xml100) != cadena100) qFatal("la cadena no es la del SAT");
    pac.ConfiguraDfacture(e.sesion);
    // A 10,000-line document takes the fake PAC longer than the tests' time-out.
    e.sesion.instalacion->FijaValor(QStringLiteral("PacSegundosEspera"), QStringLiteral("600"));
    PacFalso::FijaRotacion(e.sesion, {kPacDfacture});
  }

  // The 10,000-line global invoice A-30, made the first time it is asked for.
  void Agrega10000() {
    if (con10000) return;
    con10000 = true;
    Conexion& c = e.con();
    Copia(c, "FACTURAS", "SERIE = 'A' AND FOLIO = 20", "30", "SERIE");
    Copia(c, "INFORMACIONGLOBAL", "SERIE = 'A' AND FOLIO = 20", "30", "SERIE");
    {
      Transaccion t(c);
      Partidas(c, "A", 30, 1, Tamano(10000));
      t.Confirma();
    }
    Cuadra(c, 30);
    if (c.EsPostgreSQL()) c.Ejecuta("ANALYZE");
  }
  bool con10000 = false;

  // The 10,000-line invoices A-50 (one product key, 43211503, on every line) and
  // A-51 (a key of its own on each line), with A-10's header, made the first
  // time they are asked for; the fake PAC's catalog holds the made-up keys, as a
  // PAC holds the SAT's whole catalog.
  void AgregaDistintas() {
    if (conDistintas) return;
    conDistintas = true;
    Conexion& c = e.con();
    for (const int folio : {50, 51}) {
      Transaccion t(c);
      Copia(c, "FACTURAS", "SERIE = 'A' AND FOLIO = 10", QString::number(folio), "SERIE");
      Partidas(c, "A", folio, 1, Tamano(10000), folio == 51);
      t.Confirma();
      Cuadra(c, folio);
    }
    if (c.EsPostgreSQL()) c.Ejecuta("ANALYZE");
    std::vector<FilaCatalogo> filas;
    for (int p = 1; p <= Tamano(10000); ++p)
      filas.push_back({{"C_CLAVEPRODSERV", ProductoInventado(p)}, {"DESCRIPCION", QStringLiteral("Producto %1").arg(p)},
                       {"IVATRASLADADO", ""}, {"IEPSTRASLADADO", ""}, {"COMPLEMENTO", ""}});
    delPac = std::make_unique<FilasAgregadasAlPac>(QStringLiteral("CAT_CLAVEPRODSERV"), filas);
  }
  bool conDistintas = false;
  std::unique_ptr<FilasAgregadasAlPac> delPac;

  // An unstamped copy of A-<desde> (rows, taxes, global-information row and
  // `otras` tables, such as its Carta Porte's) under a new folio, ready to issue.
  int NuevaCopia(int desde, const QStringList& otras = {}) {
    const int folio = siguiente++;
    Conexion& c = e.con();
    const QString filtro = QStringLiteral("SERIE = 'A' AND FOLIO = %1").arg(desde);
    Transaccion t(c);
    for (const char* tabla : {"FACTURAS", "DETFAC", "IMPUESTOS", "INFORMACIONGLOBAL"})
      Copia(c, QString::fromLatin1(tabla), filtro, QString::number(folio), "SERIE");
    for (const QString& tabla : otras) Copia(c, tabla, filtro, QString::number(folio), "SERIE");
    t.Confirma();
    return folio;
  }

  // The 1-line invoice A-40 (A-10's first line) and A-41, the same invoice
  // with a federal Carta Porte 3.1 (two locations with their addresses, one
  // goods line, trucking with its vehicle and insurance, one driver), made the
  // first time they are asked for.
  void AgregaCartaPorte() {
    if (conCartaPorte) return;
    conCartaPorte = true;
    Conexion& c = e.con();
    for (const int folio : {40, 41}) {
      Transaccion t(c);
      for (const char* tabla : {"FACTURAS", "DETFAC", "IMPUESTOS"})
        Copia(c, QString::fromLatin1(tabla),
              QStringLiteral("SERIE = 'A' AND FOLIO = 10") + (std::strcmp(tabla, "FACTURAS") ? " AND PARTIDA = 1" : ""),
              QString::number(folio), "SERIE");
      t.Confirma();
      // Both bill the freight (a trucking service), as an invoice with a Carta Porte must.
      c.Ejecuta("UPDATE DETFAC SET CLAVEPRODSERV = '78101800' WHERE SERIE = 'A' AND FOLIO = ?", {folio});
      Cuadra(c, folio);
    }
    c.Ejecuta("UPDATE FACTURAS SET COMPLEMENTO = 'CPorte3.1' WHERE SERIE = 'A' AND FOLIO = 41");
    for (auto [clave, marca] : {std::pair{"10101500", "0"}, std::pair{"10101501", "1"}})
      Fila(c, "CAT_CLAVEPRODSERVCP_CP", {{"C_PRODUCTO", clave}, {"M_PELIGROSO", marca}});
    Fila(c, "CAT_CONFIGAUTOTRANSPORTE_CP", {{"C_NOMENCLATURA", "C2"}, {"REMOLQUE", "0"}});
    auto cp = [&](const char* tabla, Columnas columnas) {
      columnas.insert(columnas.begin(), {{"Sucursal", "1"}, {"Serie", "A"}, {"Folio", 41}});
      Fila(c, QString::fromLatin1(tabla), columnas);
    };
    // Addresses of c_CodigoPostal with a colony of c_Colonia, their municipality and state.
    auto domicilio = [&](Columnas clave, const char* colonia, const char* municipio, const char* estado,
                         const char* codigo) {
      clave.insert(clave.end(), {{"Calle", "Av. Juárez"}, {"NumeroExterior", "120"}, {"Colonia", colonia},
                                 {"Municipio", municipio}, {"Estado", estado}, {"Pais", "MEX"}, {"CodigoPostal", codigo}});
      cp("CP2_U_UbicacionesDomicilio", clave);
    };
    cp("CP2_CartaPorte", {{"Version", "3.1"}, {"IdCCP", "CCCBCD94-870A-4332-A52A-A52AA52AA52A"}, {"TranspInternac", "No"},
                          {"TotalDistRec", D("120.50")}, {"TipoCartaPorte", "Federal"}});
    cp("CP2_Ubicaciones", {{"PartidaUbicaciones", 1}, {"TipoUbicacion", "Origen"}, {"IDUbicacion", "OR000001"},
                           {"RFCRemitenteDestinatario", "EKU9003173C9"}, {"NombreRemitenteDestinatario", "ESCUELA KEMPER URGATE"},
                           {"FechaHoraSalidaLlegada", F("2026-03-02T08:00:00")}});
    domicilio({{"PartidaUbic", 1}, {"PartidaUbicDomic", 1}}, "0001", "010", "CMX", "01000");
    cp("CP2_Ubicaciones", {{"PartidaUbicaciones", 2}, {"TipoUbicacion", "Destino"}, {"IDUbicacion", "DE000002"},
                           {"RFCRemitenteDestinatario", "URE180429TM6"},
                           {"NombreRemitenteDestinatario", "UNIVERSIDAD ROBOTICA ESPAÑOLA"},
                           {"FechaHoraSalidaLlegada", F("2026-03-03T18:30:00")}, {"DistanciaRecorrida", D("120.50")}});
    domicilio({{"PartidaUbic", 2}, {"PartidaUbicDomic", 1}}, "5794", "039", "NLE", "64180");
    cp("CP2_Mercancias", {{"PesoBrutoTotal", D("1500.000")}, {"UnidadPeso", "KGM"}, {"NumTotalMercancias", 1}});
    cp("CP2_M_Mercancia", {{"PartidaMercancia", 1}, {"BienesTransp", "10101500"}, {"Descripcion", "Ganado vivo"},
                           {"Cantidad", D("10")}, {"ClaveUnidad", "H87"}, {"Unidad", "Pieza"}, {"PesoEnKg", D("1500")},
                           {"MaterialPeligroso", "No"}});
    cp("CP2_M_Autotransporte", {{"PermSCT", "TPAF01"}, {"NumPermisoSCT", "0X2XTXZ0X5X0X3X2X1X0"}});
    cp("CP2_M_AutotransporteIdentificacionVehicular",
       {{"ConfigVehicular", "C2"}, {"PlacasVM", "501AAA"}, {"AnioModeloV", 2020}, {"PesoBrutoVehicular", D("3.5")}});
    cp("CP2_M_AutotransporteSeguros", {{"AseguraRespCivil", "SEGUROS DEL NORTE"}, {"PolizaRespCivil", "154647"}});
    cp("CP2_FT_TiposFigura", {{"PartidaTiposFig", 1}, {"TipoFigura", "01"}, {"RFCFigura", "VAAM130719H60"},
                              {"NumLicencia", "a234567890"}, {"NombreFigura", "OPERADOR UNO"}});
    if (c.EsPostgreSQL()) c.Ejecuta("ANALYZE");
  }
  bool conCartaPorte = false;
};

// The Carta Porte tables a copy of A-41 takes with it.
const QStringList kTablasCartaPorte{"CP2_CartaPorte", "CP2_Ubicaciones", "CP2_U_UbicacionesDomicilio", "CP2_Mercancias",
                                    "CP2_M_Mercancia", "CP2_M_Autotransporte",
                                    "CP2_M_AutotransporteIdentificacionVehicular", "CP2_M_AutotransporteSeguros",
                                    "CP2_FT_TiposFigura"};

// The databases built so far; main closes them while Qt's SQL drivers still exist.
std::map<int, std::unique_ptr<Base>>& Bases() {
  static std::map<int, std::unique_ptr<Base>> bases;
  return bases;
}

Base& BaseCon(int guardadas) {
  auto& b = Bases()[guardadas];
  if (!b) b = std::make_unique<Base>(guardadas);
  return *b;
}

QString CadenaDeFilas(Base& b, int folio) {
  QString error;
  const auto d = CargaDocumentoCfdi(b.e.sesion, "A", folio, &error);
  return d ? CadenaOriginal40(*d) : QString();
}

// Issues an unstamped copy of A-<desde>: string, seal, XML, stamp by the fake
// PAC, stamped file and the issue-mode printout.
void Emite(Base& b, int folio) {
  const ResultadoEmision r = EmiteDocumento(b.e.sesion, "FACTURAS", "DETFAC", "A", folio, false, GanchosEmision{});
  if (!r.timbrado) qFatal("no se timbró A-%d: %s", folio, qPrintable(r.error));
}

// Like Par, with a preparation outside the timing before each side.
template <typename PP, typename P, typename PB, typename B>
void ParPreparado(benchmark::State& estado, PP&& preparaP, P&& proyecto, PB&& preparaB, B&& base) {
  std::vector<double> p, b;
  for (auto _ : estado) {
    estado.PauseTiming();
    auto x = preparaP();
    estado.ResumeTiming();
    double t = CpuMs();
    proyecto(x);
    p.push_back(CpuMs() - t);
    estado.PauseTiming();
    auto y = preparaB();
    estado.ResumeTiming();
    t = CpuMs();
    base(y);
    b.push_back(CpuMs() - t);
  }
  estado.counters["proyecto_ms"] = Mediana(p);
  estado.counters["base_ms"] = Mediana(b);
  estado.counters["razon"] = Mediana(b) > 0 ? Mediana(p) / Mediana(b) : 0;
}

// The issue of a 100-line invoice on a database with N stored invoices, beside
// the same issue on the database with none.
void BM_Emision100(benchmark::State& s) {
  Base& b = BaseCon(int(s.range(0)));
  Base& vacia = BaseCon(0);
  ParPreparado(
      s, [&] { return b.NuevaCopia(10); }, [&](int folio) { Emite(b, folio); }, [&] { return vacia.NuevaCopia(10); },
      [&](int folio) { Emite(vacia, folio); });
}
BENCHMARK(BM_Emision100)->Arg(0)->Arg(Tamano(1000))->Arg(Tamano(10000))->Iterations(Veces(7))->Unit(benchmark::kMillisecond);

// The issue of the 2,000-line global invoice beside the 100-line invoice's, on
// a database with N stored invoices.
void BM_EmisionGlobal2000(benchmark::State& s) {
  Base& b = BaseCon(int(s.range(0)));
  ParPreparado(
      s, [&] { return b.NuevaCopia(20); }, [&](int folio) { Emite(b, folio); }, [&] { return b.NuevaCopia(10); },
      [&](int folio) { Emite(b, folio); });
}
BENCHMARK(BM_EmisionGlobal2000)->Arg(0)->Arg(Tamano(1000))->Arg(Tamano(10000))->Iterations(Veces(3))->Unit(benchmark::kMillisecond);

// The issue of a 1-line invoice with a federal Carta Porte beside the same
// invoice without it, on a database with N stored invoices.
// razon_sin_pac leaves out of both sides the CPU time of the fake PAC's checks.
void BM_EmisionCartaPorte(benchmark::State& s) {
  Base& b = BaseCon(int(s.range(0)));
  b.AgregaCartaPorte();
  std::vector<double> sinPacP, sinPacB;
  auto emite = [&b](std::vector<double>& sinPac) {
    return [&b, &sinPac](int folio) {
      const double cpu = CpuMs(), pac = b.pac.CpuAtendiendoMs();
      Emite(b, folio);
      sinPac.push_back(CpuMs() - cpu - (b.pac.CpuAtendiendoMs() - pac));
    };
  };
  ParPreparado(
      s, [&] { return b.NuevaCopia(41, kTablasCartaPorte); }, emite(sinPacP), [&] { return b.NuevaCopia(40); },
      emite(sinPacB));
  s.counters["razon_sin_pac"] = Mediana(sinPacB) > 0 ? Mediana(sinPacP) / Mediana(sinPacB) : 0;
}
BENCHMARK(BM_EmisionCartaPorte)->Arg(Tamano(1000))->Iterations(Veces(15))->Unit(benchmark::kMillisecond);

// One side of the 10,000 ÷ 2,000 pair, run by a fresh process of this program
// (TRAMELOX_BENCH_EMISION=<folio to copy>): the database with both global
// invoices, one 100-line issue first (what the first issue loads once: fonts,
// layouts, statements), then the measured issue through its own fake PAC.
// Prints the CPU and real time, and the CPU time of it that the fake
// PAC's checks took, in ms.
int MideEmisionEnProceso(int desde) {
  Base& b = BaseCon(0);
  if (desde >= 50) b.AgregaDistintas();
  else b.Agrega10000();
  Emite(b, b.NuevaCopia(10));
  const int folio = b.NuevaCopia(desde);
  const double cpu = CpuMs(), real = RealMs(), pac = b.pac.CpuAtendiendoMs();
  Emite(b, folio);
  std::printf("%f %f %f\n", CpuMs() - cpu, RealMs() - real, b.pac.CpuAtendiendoMs() - pac);
  return 0;
}

// Runs this program again with `variable`=<desde> and reads the numbers it prints.
QList<double> MideEnProcesoNuevo(const char* variable, int desde, const QString& pacUrl = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(variable), QString::number(desde));
  if (!pacUrl.isEmpty()) env.insert(QStringLiteral("TRAMELOX_BENCH_PAC"), pacUrl);
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QCoreApplication::applicationFilePath(), {});
  if (!p.waitForFinished(-1) || p.exitCode() != 0) qFatal("falló la medición de A-%d", desde);
  QList<double> numeros;
  for (const QByteArray& v : p.readAllStandardOutput().trimmed().split(' ')) numeros.append(v.toDouble());
  if (numeros.size() < 2) qFatal("medición ilegible de A-%d", desde);
  return numeros;
}

// The issue of the 10,000-line global invoice beside the 2,000-line one's. Each
// side runs in its own process, alternating which goes first, so that neither is
// measured on memory the other already touched.
// razon_sin_pac leaves out of both sides the CPU time of the fake PAC's checks,
// which run in this process but are no work of the program. Five pairs: on a
// shared machine the short side alone moves by a third from one process to the
// next, and the median of three still follows it.
void BM_EmisionGlobal10000(benchmark::State& s) {
  std::vector<double> p, b, pr, br, ps, bs;
  bool primero10000 = true;
  for (auto _ : s) {
    for (const bool es10000 : {primero10000, !primero10000}) {
      const QList<double> m = MideEnProcesoNuevo("TRAMELOX_BENCH_EMISION", es10000 ? 30 : 20);
      (es10000 ? p : b).push_back(m[0]);
      (es10000 ? pr : br).push_back(m[1]);
      (es10000 ? ps : bs).push_back(m[0] - m.value(2));
    }
    primero10000 = !primero10000;
  }
  Razones(s, p, b, pr, br);
  s.counters["razon_sin_pac"] = Mediana(bs) > 0 ? Mediana(ps) / Mediana(bs) : 0;
}
BENCHMARK(BM_EmisionGlobal10000)->Iterations(Veces(5))->Unit(benchmark::kMillisecond);

// The issue of a 10,000-line invoice whose lines carry 10,000 distinct product
// keys beside the same invoice with one key on every line, each side in its own
// process as BM_EmisionGlobal10000 runs them: what a line costs must not grow
// with the keys a document names.
void BM_EmisionDistintas10000(benchmark::State& s) {
  std::vector<double> p, b, pr, br, ps, bs;
  bool primeroDistintas = true;
  for (auto _ : s) {
    for (const bool distintas : {primeroDistintas, !primeroDistintas}) {
      const QList<double> m = MideEnProcesoNuevo("TRAMELOX_BENCH_EMISION", distintas ? 51 : 50);
      (distintas ? p : b).push_back(m[0]);
      (distintas ? pr : br).push_back(m[1]);
      (distintas ? ps : bs).push_back(m[0] - m.value(2));
    }
    primeroDistintas = !primeroDistintas;
  }
  Razones(s, p, b, pr, br);
  s.counters["razon_sin_pac"] = Mediana(bs) > 0 ? Mediana(ps) / Mediana(bs) : 0;
}
BENCHMARK(BM_EmisionDistintas10000)->Iterations(Veces(5))->Unit(benchmark::kMillisecond);

// The process's resident size now, or its peak since the last ReiniciaPico, in kB.
long MemoriaKb(const char* campo) {
  std::ifstream f("/proc/self/status");
  std::string linea;
  while (std::getline(f, linea))
    if (linea.rfind(campo, 0) == 0) return std::stol(linea.substr(std::string(campo).size()));
  return 0;
}
void ReiniciaPico() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The peak resident size while a copy of A-<desde> is issued, in MB.
double PicoDeEmision(Base& b, int desde) {
  const int folio = b.NuevaCopia(desde);
  ReiniciaPico();
  Emite(b, folio);
  return double(MemoriaKb("VmHWM:")) / 1024.0;
}

// One side of the peak-memory pair, run by a fresh process of this program
// (TRAMELOX_BENCH_PICO=<folio to copy>): the database with the 10,000-line
// invoice, one 100-line issue first (what the first issue loads once: fonts,
// layouts, statements), then the measured issue. The fake PAC it stamps with
// is the parent's (TRAMELOX_BENCH_PAC, its address), a peer in another process
// as a real PAC is, so that its own copies of the document are not counted.
// Prints the peak and the document's size, in MB.
int MidePicoEnProceso(int desde) {
  Base& b = BaseCon(0);
  b.e.sesion.instalacion->FijaValor(QStringLiteral("DfactureDireccion"), qEnvironmentVariable("TRAMELOX_BENCH_PAC"));
  b.Agrega10000();
  Emite(b, b.NuevaCopia(10));
  const double pico = PicoDeEmision(b, desde);
  QString error;
  const auto d = CargaDocumentoCfdi(b.e.sesion, "A", b.siguiente - 1, &error);
  const double documento = d ? double(XmlDeNodo(d->comprobante, d->espacios).toUtf8().size()) / (1024.0 * 1024.0) : 0;
  std::printf("%f %f\n", pico, documento);
  return 0;
}

// The peak and document size of issuing a copy of A-<desde>, each in its own
// process so that neither side is measured on what the other, or an earlier
// benchmark, left in this one.
std::pair<double, double> PicoEnProcesoNuevo(int desde, const PacFalso& pac) {
  const QList<double> v = MideEnProcesoNuevo("TRAMELOX_BENCH_PICO", desde, pac.Url());
  return {v[0], v[1]};
}

// Peak memory: issuing the 10,000-line global invoice beside the 100-line
// invoice and the stamped document's own size (razon = pico10000 / (pico100 +
// documento); within 2 the large document costs at most its own size twice).
// The peak is the process's resident high-water mark during the issue, the
// C library's heap settings those of the program.
void BM_MemoriaEmision10000(benchmark::State& s) {
  std::vector<double> p100, p10000, documento;
  // The fake PAC runs here and dates its stamps by this process's clock, which the
  // fixture's rows set to their day (as they do in the children).
  BaseCon(0);
  for (auto _ : s) {
    // A PAC of its own each round: every child issues the same document, which
    // a PAC that saw it would answer as stamped before (506) instead of stamping.
    const PacFalso pac;
    p100.push_back(PicoEnProcesoNuevo(10, pac).first);
    const auto [pico, doc] = PicoEnProcesoNuevo(30, pac);
    p10000.push_back(pico);
    documento.push_back(doc);
  }
  const double pico100 = Mediana(p100), pico10000 = Mediana(p10000), d = Mediana(documento);
  s.counters["pico100_mb"] = pico100;
  s.counters["pico10000_mb"] = pico10000;
  s.counters["documento_mb"] = d;
  s.counters["razon"] = pico10000 / (pico100 + d);
}
BENCHMARK(BM_MemoriaEmision10000)->Iterations(Veces(3))->Unit(benchmark::kMillisecond);

// The original string of the 100-line invoice from its rows, beside libxslt.
// Each side takes a few milliseconds: many pairs, so that a short burst of load
// on the machine moves the medians little.
void BM_CadenaDesdeFilas(benchmark::State& s) {
  Base& b = BaseCon(int(s.range(0)));
  Par(s, [&] { benchmark::DoNotOptimize(CadenaDeFilas(b, 10)); }, [&] { benchmark::DoNotOptimize(CadenaSat(b.xml100)); });
}
BENCHMARK(BM_CadenaDesdeFilas)->Arg(0)->Arg(Tamano(1000))->Arg(Tamano(10000))->Iterations(Veces(80))->Unit(benchmark::kMillisecond);

// The 2,000-line global invoice's string beside the 100-line invoice's.
void BM_CadenaGlobal2000(benchmark::State& s) {
  Base& b = BaseCon(int(s.range(0)));
  Par(s, [&] { benchmark::DoNotOptimize(CadenaDeFilas(b, 20)); }, [&] { benchmark::DoNotOptimize(CadenaDeFilas(b, 10)); });
}
BENCHMARK(BM_CadenaGlobal2000)->Arg(0)->Arg(Tamano(10000))->Iterations(Veces(5))->Unit(benchmark::kMillisecond);

// The series' key opened by OpenSSL alone, and a bare EVP_DigestSign of the
// 100-line invoice's string with it.
struct FirmaDesnuda {
  EVP_PKEY* llave = nullptr;
  QByteArray datos;
  explicit FirmaDesnuda(Base& b) : datos(b.cadena100.toUtf8()) {
    QFile f(b.e.sesion.sCarpetaDatos + "/EKU9003173C9.key");
    f.open(QIODevice::ReadOnly);
    const QByteArray der = f.readAll();
    BIO* bio = BIO_new_mem_buf(der.constData(), int(der.size()));
    char password[] = "12345678a";
    llave = d2i_PKCS8PrivateKey_bio(bio, nullptr, nullptr, password);
    BIO_free(bio);
    if (!llave) qFatal("no se abrió la llave");
  }
  ~FirmaDesnuda() { EVP_PKEY_free(llave); }
  void operator()() const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char firma[512];
    size_t largo = sizeof firma;
    EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, llave);
    EVP_DigestSign(ctx, firma, &largo, reinterpret_cast<const unsigned char*>(datos.constData()), size_t(datos.size()));
    EVP_MD_CTX_free(ctx);
    benchmark::DoNotOptimize(firma);
  }
};

// The signing call beside a bare EVP_DigestSign with the same key.
void BM_Sello(benchmark::State& s) {
  Base& b = BaseCon(int(s.range(0)));
  const FirmaDesnuda desnuda(b);
  FirmaCadena(b.e.sesion, b.cadena100, "A");  // the key opened once, as in a session
  Par(s, [&] { benchmark::DoNotOptimize(FirmaCadena(b.e.sesion, b.cadena100, "A")); }, desnuda);
}
BENCHMARK(BM_Sello)->Arg(Tamano(10000))->Iterations(Veces(200))->Unit(benchmark::kMillisecond);

// The seal of the 100-line invoice as an issue makes it, from the loaded
// document and its string (signed and opened again to check its digest; the
// caller stores it with the row it writes), beside a bare sign of the same string.
void BM_GeneraSello(benchmark::State& s) {
  Base& b = BaseCon(int(s.range(0)));
  const FirmaDesnuda desnuda(b);
  QString error;
  const auto d = CargaDocumentoCfdi(b.e.sesion, "A", 10, &error);
  if (!d || !GeneraSello(b.e.sesion, *d, b.cadena100)) qFatal("no se selló el documento");  // the key opened once, as in a session
  Par(s, [&] { benchmark::DoNotOptimize(GeneraSello(b.e.sesion, *d, b.cadena100)); }, desnuda);
}
BENCHMARK(BM_GeneraSello)->Arg(Tamano(10000))->Iterations(Veces(200))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  AjustaMemoriaProceso();  // as the program's start does
  // The printout lays text out: a GUI application, without a screen.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  if (qEnvironmentVariableIsSet("TRAMELOX_BENCH_PICO")) {
    const int r = MidePicoEnProceso(qEnvironmentVariableIntValue("TRAMELOX_BENCH_PICO"));
    Bases().clear();
    return r;
  }
  if (qEnvironmentVariableIsSet("TRAMELOX_BENCH_EMISION")) {
    const int r = MideEmisionEnProceso(qEnvironmentVariableIntValue("TRAMELOX_BENCH_EMISION"));
    Bases().clear();
    return r;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Bases().clear();
  return 0;
}
