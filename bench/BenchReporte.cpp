#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "platform/reports/ExportaReporte.h"
#include "platform/reports/Reporte.h"

// A 100-row listing with page header and footer ("Página N de M") that lays
// out on three Letter pages, run and written as PDF.
namespace {
const char* kListado = R"({"secciones": [
  {"tipo": "EncabezadoReporte", "nombre": "ReportHeader", "alto": 600, "controles": [
    {"tipo": "Etiqueta", "nombre": "lblTitulo", "pos": [0, 0, 9360, 400], "texto": "LISTADO DE PARTIDAS", "puntos": 14, "negrita": true}]},
  {"tipo": "EncabezadoPagina", "nombre": "PageHeader", "alto": 300, "controles": [
    {"tipo": "Etiqueta", "nombre": "lblClave", "pos": [0, 0, 1400, 250], "texto": "Clave", "negrita": true},
    {"tipo": "Etiqueta", "nombre": "lblDescripcion", "pos": [1500, 0, 5000, 250], "texto": "Descripción", "negrita": true},
    {"tipo": "Etiqueta", "nombre": "lblImporte", "pos": [7000, 0, 2360, 250], "texto": "Importe", "negrita": true, "alineacion": "Derecha"}]},
  {"tipo": "Detalle", "nombre": "Detail", "alto": 300, "controles": [
    {"tipo": "Campo", "nombre": "txtClave", "pos": [0, 0, 1400, 240], "campo": "CLAVE"},
    {"tipo": "Campo", "nombre": "txtDescripcion", "pos": [1500, 0, 5000, 240], "campo": "DESCRIPCION"},
    {"tipo": "Campo", "nombre": "txtImporte", "pos": [7000, 0, 2360, 240], "campo": "IMPORTE", "formato": "#,##0.00", "alineacion": "Derecha"}]},
  {"tipo": "PiePagina", "nombre": "PageFooter", "alto": 300, "controles": [
    {"tipo": "Etiqueta", "nombre": "lblPagina", "pos": [6000, 0, 700, 250], "texto": "Página"},
    {"tipo": "Campo", "nombre": "Field20", "pos": [6700, 0, 400, 250], "resumen": "NumeroPagina"},
    {"tipo": "Etiqueta", "nombre": "lblDe", "pos": [7100, 0, 300, 250], "texto": "de"},
    {"tipo": "Campo", "nombre": "Field24", "pos": [7400, 0, 400, 250], "resumen": "TotalPaginas"}]}]})";

void PdfDeCienRenglones(benchmark::State& estado) {
  DatosReporte datos{{"CLAVE", "DESCRIPCION", "IMPORTE"}, {}};
  for (int i = 1; i <= 100; ++i)
    datos.filas.push_back({QStringLiteral("P%1").arg(i), QStringLiteral("Artículo número %1").arg(i), 1000 + 1.5 * i});
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("listado.pdf"));
  for (auto _ : estado) {
    Reporte r;
    r.CargaDescripcion(QString::fromUtf8(kListado));
    r.FijaFilas(datos);
    r.Ejecuta();
    if (r.PaginasGeneradas()->size() != 3) estado.SkipWithError("el listado no ocupa tres páginas");
    if (!ExportaPdf(*r.PaginasGeneradas(), pdf).ok) estado.SkipWithError("no se escribió el PDF");
  }
}
BENCHMARK(PdfDeCienRenglones)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
