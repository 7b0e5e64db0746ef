// Reading a sheet costs allocations per row, not per cell: a sheet of many
// numeric and shared-text cells is read with a count of allocations that does
// not grow with its number of columns.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/workbook/LibroTrabajo.h"

namespace {
std::atomic<bool> gCuenta{false};
std::atomic<long> gAsignaciones{0};
}  // namespace

// Every allocation of the program (Qt's and libxml2's go straight to malloc).
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* malloc(size_t n) {
  if (gCuenta.load(std::memory_order_relaxed)) gAsignaciones.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t t) {
  if (gCuenta.load(std::memory_order_relaxed)) gAsignaciones.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, t);
}
void* realloc(void* p, size_t n) {
  if (gCuenta.load(std::memory_order_relaxed)) gAsignaciones.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
}

void* operator new(std::size_t n) {
  if (void* p = malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A sheet of `filas` records of `columnas` cells: a header, then numbers, and
// every third column a text repeated down the sheet (a shared string).
QString Libro(const QTemporaryDir& dir, int filas, int columnas) {
  const QString ruta = dir.filePath(QStringLiteral("libro_%1.xlsx").arg(columnas));
  lxw_workbook* w = workbook_new(ruta.toUtf8().constData());
  lxw_worksheet* h = workbook_add_worksheet(w, "Hoja1");
  for (int c = 0; c < columnas; ++c) worksheet_write_string(h, 0, lxw_col_t(c), QStringLiteral("C%1").arg(c).toUtf8().constData(), nullptr);
  for (int f = 1; f <= filas; ++f)
    for (int c = 0; c < columnas; ++c) {
      if (c % 3 == 2) worksheet_write_string(h, lxw_row_t(f), lxw_col_t(c), "texto repetido", nullptr);
      else worksheet_write_number(h, lxw_row_t(f), lxw_col_t(c), f * 1.5 + c, nullptr);
    }
  workbook_close(w);
  return ruta;
}

long AsignacionesAlLeer(const QString& ruta, Hoja* hoja) {
  QString error;
  auto libro = LibroTrabajo::Abre(ruta, &error);
  EXPECT_TRUE(libro) << error.toStdString();
  if (!libro) return 0;
  gAsignaciones = 0;
  gCuenta = true;
  const bool ok = libro->LeeHoja(QStringLiteral("Hoja1"), hoja, &error);
  gCuenta = false;
  EXPECT_TRUE(ok) << error.toStdString();
  return gAsignaciones;
}

}  // namespace

TEST(LibroAsignaciones, LeerCeldasNoAsignaMemoriaPorCelda) {
  QTemporaryDir dir;
  constexpr int kFilas = 2000;
  Hoja angosta, ancha;
  const long pocas = AsignacionesAlLeer(Libro(dir, kFilas, 3), &angosta);
  const long muchas = AsignacionesAlLeer(Libro(dir, kFilas, 30), &ancha);
  ASSERT_EQ(ancha.filas.size(), size_t(kFilas));
  EXPECT_EQ(ancha.Valor(kFilas - 1, 28).Texto(), QString::number(kFilas * 1.5 + 28));
  EXPECT_EQ(ancha.Valor(kFilas - 1, 29).Texto(), QStringLiteral("texto repetido"));
  EXPECT_EQ(ancha.Valor(0, 0).numero, 1.5);
  // 27 more cells a row: far fewer than one more allocation for each (a row's
  // storage grows by doubling).
  const double porCelda = double(muchas - pocas) / (double(kFilas) * 27);
  EXPECT_LT(porCelda, 0.5) << pocas << " asignaciones con 3 columnas, " << muchas << " con 30";
}
