// .xls workbooks (BIFF5/BIFF8) through FreeXL.
#include <freexl.h>

#include <QFile>

#include "platform/workbook/LibroTrabajo.h"

namespace libro_detalle {
namespace {

class LibroXls : public LibroTrabajo {
public:
  explicit LibroXls(const void* h) : h_(h) {
    unsigned int hojas = 0;
    freexl_get_info(h_, FREEXL_BIFF_SHEET_COUNT, &hojas);
    for (unsigned short i = 0; i < hojas; ++i) {
      const char* nombre = nullptr;
      if (freexl_get_worksheet_name(h_, i, &nombre) == FREEXL_OK && nombre)
        nombres_ << QString::fromUtf8(nombre);
      else nombres_ << QString();
    }
  }
  ~LibroXls() override { freexl_close(h_); }

  QStringList Hojas() const override { return nombres_; }

  bool LeeHoja(const QString& nombre, Hoja* hoja, QString* error, bool soloEncabezados) override {
    int indice = -1;
    for (int i = 0; i < nombres_.size(); ++i)
      if (nombres_[i].compare(nombre, Qt::CaseInsensitive) == 0) { indice = i; break; }
    if (indice < 0 || freexl_select_active_worksheet(h_, (unsigned short)indice) != FREEXL_OK) {
      if (error) *error = QStringLiteral("No existe la hoja %1").arg(nombre);
      return false;
    }
    unsigned int filas = 0;
    unsigned short columnas = 0;
    if (freexl_worksheet_dimensions(h_, &filas, &columnas) != FREEXL_OK) {
      if (error) *error = QStringLiteral("No se pudo leer la hoja %1").arg(nombre);
      return false;
    }
    Armador a;
    for (unsigned int f = 0; f < filas; ++f) {
      for (unsigned short c = 0; c < columnas; ++c) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(h_, f, c, &v) != FREEXL_OK) {
          if (error) *error = QStringLiteral("No se pudo leer la celda %1,%2 de la hoja %3").arg(f + 1).arg(c + 1).arg(nombre);
          return false;
        }
        a.Pon(int(f), c, Convierte(v));
      }
      // The header is the first used row: with it in hand nothing else is needed.
      if (soloEncabezados && a.UltimaFila() >= 0) break;
    }
    *hoja = a.Arma(nombres_[indice], soloEncabezados);
    return true;
  }

private:
  static Celda Convierte(const FreeXL_CellValue& v) {
    Celda c;
    switch (v.type) {
      case FREEXL_CELL_INT: c.tipo = Celda::Tipo::Numero; c.numero = v.value.int_value; break;
      case FREEXL_CELL_DOUBLE: c.tipo = Celda::Tipo::Numero; c.numero = v.value.double_value; break;
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT:
        c.texto = QString::fromUtf8(v.value.text_value);
        c.tipo = c.texto.isEmpty() ? Celda::Tipo::Vacia : Celda::Tipo::Texto;
        break;
      case FREEXL_CELL_DATE:
        c.tipo = Celda::Tipo::Fecha;
        c.fecha = QDateTime(QDate::fromString(QString::fromLatin1(v.value.text_value), Qt::ISODate), QTime(0, 0));
        break;
      case FREEXL_CELL_DATETIME:
        c.tipo = Celda::Tipo::Fecha;
        c.fecha = QDateTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
      case FREEXL_CELL_TIME:
        c.tipo = Celda::Tipo::Texto;
        c.texto = QString::fromLatin1(v.value.text_value);
        break;
      default: break;
    }
    return c;
  }

  const void* h_;
  QStringList nombres_;
};

}  // namespace

std::unique_ptr<LibroTrabajo> AbreXls(const QString& ruta, QString* error) {
  const void* h = nullptr;
  const QByteArray local = QFile::encodeName(ruta);
  const int r = freexl_open(local.constData(), &h);
  if (r != FREEXL_OK || !h) {
    if (h) freexl_close(h);
    if (error) *error = QStringLiteral("No se pudo abrir el libro %1 (FreeXL %2)").arg(ruta).arg(r);
    return nullptr;
  }
  return std::make_unique<LibroXls>(h);
}

}  // namespace libro_detalle
