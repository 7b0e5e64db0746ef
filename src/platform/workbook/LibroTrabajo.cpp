#include "platform/workbook/LibroTrabajo.h"

#include <QLocale>

QString TextoNumero(double valor) {
  if (valor == 0) return QStringLiteral("0");  // also -0
  return QString::number(valor, 'f', QLocale::FloatingPointShortest);
}

QString Celda::Texto() const {
  switch (tipo) {
    case Tipo::Vacia: return {};
    case Tipo::Texto: return texto;
    case Tipo::Numero: return TextoNumero(numero);
    case Tipo::Fecha:
      return fecha.time() == QTime(0, 0) ? fecha.date().toString(Qt::ISODate)
                                          : fecha.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  }
  return {};
}

int Hoja::Columna(const QString& nombre) const {
  const QString buscado = nombre.trimmed();
  for (int i = 0; i < columnas.size(); ++i)
    if (columnas[i].trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

std::unique_ptr<LibroTrabajo> LibroTrabajo::Abre(const QString& ruta, QString* error) {
  const QChar ultima = ruta.isEmpty() ? QChar() : ruta.back().toUpper();
  if (ultima == QChar('S')) return libro_detalle::AbreXls(ruta, error);
  if (ultima == QChar('X')) return libro_detalle::AbreXlsx(ruta, error);
  if (error) *error = QStringLiteral("El archivo no es un libro .xls ni .xlsx: %1").arg(ruta);
  return nullptr;
}

bool LibroTrabajo::ExisteHoja(const QString& nombre) const {
  return Hojas().contains(nombre, Qt::CaseInsensitive);
}

QStringList LibroTrabajo::Encabezados() {
  QStringList r;
  for (const QString& h : Hojas()) {
    Hoja hoja;
    if (LeeHoja(h, &hoja, nullptr, true)) r << hoja.columnas;
  }
  return r;
}

namespace libro_detalle {

void Armador::Pon(int fila, int columna, Celda celda) {
  if (fila < 0 || columna < 0 || celda.EsVacia()) return;
  if (size_t(fila) >= filas_.size()) filas_.resize(size_t(fila) + 1);
  filas_[size_t(fila)].emplace_back(columna, std::move(celda));
  if (primeraFila_ < 0 || fila < primeraFila_) primeraFila_ = fila;
  if (fila > ultimaFila_) ultimaFila_ = fila;
  if (columna + 1 > ancho_) ancho_ = columna + 1;
}

Hoja Armador::Arma(const QString& nombre, bool soloEncabezados) {
  Hoja h;
  h.nombre = nombre;
  if (primeraFila_ < 0) return h;
  // Columns start at the first used one, as the used range of the sheet does.
  int primeraColumna = ancho_;
  for (int f = primeraFila_; f <= ultimaFila_; ++f)
    for (const auto& [c, celda] : filas_[size_t(f)]) primeraColumna = std::min(primeraColumna, c);
  const int ancho = ancho_ - primeraColumna;
  std::vector<Celda> encabezado{size_t(ancho)};
  for (auto& [c, celda] : filas_[size_t(primeraFila_)]) encabezado[size_t(c - primeraColumna)] = celda;
  for (int i = 0; i < ancho; ++i) {
    const QString t = encabezado[size_t(i)].Texto();
    h.columnas << (t.trimmed().isEmpty() ? QStringLiteral("F%1").arg(i + 1) : t);
  }
  if (soloEncabezados) return h;
  h.filas.reserve(size_t(ultimaFila_ - primeraFila_));
  for (int f = primeraFila_ + 1; f <= ultimaFila_; ++f) {
    std::vector<Celda> fila{size_t(ancho)};
    for (auto& [c, celda] : filas_[size_t(f)]) fila[size_t(c - primeraColumna)] = std::move(celda);
    h.filas.push_back(std::move(fila));
  }
  return h;
}

}  // namespace libro_detalle
