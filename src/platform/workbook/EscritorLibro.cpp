#include "platform/workbook/EscritorLibro.h"

#include <QFile>
#include <xlsxwriter.h>

#include <algorithm>

namespace escritor_libro {

bool Falla(QString* error, const QString& archivo, const QString& detalle) {
  if (error) *error = QStringLiteral("No se pudo escribir el archivo %1: %2").arg(archivo, detalle);
  return false;
}

void EscribeFila(lxw_worksheet* hoja, lxw_row_t fila, const QStringList& celdas, lxw_format* formato) {
  for (qsizetype c = 0; c < celdas.size(); ++c)
    if (!celdas[c].isEmpty())
      worksheet_write_string(hoja, fila, static_cast<lxw_col_t>(c), celdas[c].toUtf8().constData(), formato);
}

}  // namespace escritor_libro

bool EscribeLibroXlsx(const QString& archivo, const std::vector<HojaEscrita>& hojas, QString* error) {
  using namespace escritor_libro;
  const QString parcial = archivo + QStringLiteral(".parcial");
  lxw_workbook* libro = workbook_new(QFile::encodeName(parcial).constData());
  if (!libro) return Falla(error, archivo, QStringLiteral("no se pudo crear el libro"));
  lxw_format* negrita = workbook_add_format(libro);
  format_set_bold(negrita);
  for (const HojaEscrita& h : hojas) {
    lxw_worksheet* hoja = workbook_add_worksheet(libro, h.nombre.toUtf8().constData());
    if (!hoja) {
      workbook_close(libro);
      QFile::remove(parcial);
      return Falla(error, archivo, QStringLiteral("la hoja «%1» no tiene un nombre válido").arg(h.nombre));
    }
    for (qsizetype c = 0; c < h.encabezados.size(); ++c) {
      const double ancho = std::max<qsizetype>(10, h.encabezados[c].size() + 2);
      worksheet_set_column(hoja, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), ancho, nullptr);
    }
    EscribeFila(hoja, 0, h.encabezados, negrita);
    for (size_t f = 0; f < h.filas.size(); ++f) EscribeFila(hoja, static_cast<lxw_row_t>(f + 1), h.filas[f], nullptr);
  }
  const lxw_error e = workbook_close(libro);
  if (e != LXW_NO_ERROR) {
    QFile::remove(parcial);
    // The usual failure, a folder that does not exist or takes no files, in words.
    return Falla(error, archivo,
                 e == LXW_ERROR_CREATING_XLSX_FILE
                     ? QStringLiteral("no se pudo crear el archivo; revise que su carpeta exista y que se pueda escribir en ella")
                     : QString::fromUtf8(lxw_strerror(e)));
  }
  QFile::remove(archivo);
  if (!QFile::rename(parcial, archivo)) {
    QFile::remove(parcial);
    return Falla(error, archivo, QStringLiteral("no se pudo reemplazar el archivo"));
  }
  return true;
}
