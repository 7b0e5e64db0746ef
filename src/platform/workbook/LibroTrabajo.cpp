#include "platform/workbook/LibroTrabajo.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

QString TextoNumero(double valor) {
  if (valor == 0) return QStringLiteral("0");  // also -0
  return QString::number(valor, 'f', QLocale::FloatingPointShortest);
}

QString Celda::Texto() const {
  switch (tipo) {
    case Tipo::Vacia: return {};
    case Tipo::Texto: return texto;
    case Tipo::Numero: return TextoNumero(numero);
    case Tipo::Fecha: {
      if (fecha.time() != QTime(0, 0)) return fecha.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      // A day of years 1 to 9999 as Qt::ISODate writes it, without its formatter
      // (a catalog column of dates converts every row's cell).
      const QDate dia = fecha.date();
      if (dia.year() < 1 || dia.year() > 9999) return dia.toString(Qt::ISODate);
      char16_t t[10] = {u'0', u'0', u'0', u'0', u'-', u'0', u'0', u'-', u'0', u'0'};
      const auto pon = [&t](int fin, int valor) {
        for (int i = fin; valor > 0; --i, valor /= 10) t[i] = char16_t(u'0' + valor % 10);
      };
      pon(3, dia.year());
      pon(6, dia.month());
      pon(9, dia.day());
      return QString(reinterpret_cast<const QChar*>(t), 10);
    }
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

const Celda& CeldaDe(const FilaHoja& f, int columna) {
  static const Celda vacia;
  // A row without gaps from column 0 holds column c at position c.
  if (columna >= 0 && size_t(columna) < f.size() && f[size_t(columna)].first == columna) return f[size_t(columna)].second;
  const auto it = std::lower_bound(f.begin(), f.end(), columna,
                                   [](const std::pair<int, Celda>& c, int col) { return c.first < col; });
  return it != f.end() && it->first == columna ? it->second : vacia;
}

const Celda& Hoja::Valor(size_t fila, int columna) const { return CeldaDe(filas[fila], columna); }

bool LibroTrabajo::RecorreFilas(const QString& nombre, ReceptorFilas& receptor, QString* error) {
  Hoja h;
  if (!LeeHoja(nombre, &h, error)) return false;
  if (h.columnas.isEmpty()) return true;
  // The header row as the sheet's column names.
  FilaHoja encabezado;
  for (int i = 0; i < h.columnas.size(); ++i) {
    Celda c;
    c.tipo = Celda::Tipo::Texto;
    c.texto = h.columnas[i];
    encabezado.emplace_back(i, std::move(c));
  }
  receptor.Fila(encabezado);
  for (const FilaHoja& f : h.filas) receptor.Fila(f);
  return true;
}

QStringList Hoja::Textos(size_t fila) const {
  QStringList r;
  for (int c = 0; c < columnas.size(); ++c) r << Valor(fila, c).Texto();
  return r;
}

namespace libro_detalle {

QString TextoFueraDeLimites(const QString& hoja) {
  return QStringLiteral("la hoja %1 tiene celdas fuera de los límites de un libro (%2 renglones, %3 columnas)")
      .arg(hoja)
      .arg(QLocale(QLocale::English).toString(kMaxFilasHoja))
      .arg(QLocale(QLocale::English).toString(kMaxColumnasHoja));
}

bool EsFormatoFecha(int id, const QString& codigo) {
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
  if (codigo.isEmpty()) return false;
  // A custom format is a date when it has day, month, year, hour or second
  // tokens outside quoted text and bracketed parts (colours, locales).
  bool comillas = false, corchete = false;
  for (const QChar ch : codigo) {
    if (ch == QChar('"')) comillas = !comillas;
    else if (!comillas && ch == QChar('[')) corchete = true;
    else if (!comillas && ch == QChar(']')) corchete = false;
    else if (!comillas && !corchete && QStringLiteral("dmyhsDMYHS").contains(ch)) return true;
  }
  return false;
}

Celda CeldaNumerica(double valor, bool esFecha, bool fecha1904) {
  // The last day Excel shows is 9999-12-31, serial 2958465 (counted from 1900).
  constexpr double kUltimaSerie = 2958466;
  Celda c;
  if (esFecha && valor >= 0 && valor < kUltimaSerie) {
    // Serial day number from 1899-12-30 (or 1904-01-01), fraction of a day to
    // the second; a fraction that rounds to a whole day is the next midnight.
    const double dias = std::floor(valor);
    qint64 dia = (fecha1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30)).toJulianDay() + qint64(dias);
    qint64 segundos = std::llround((valor - dias) * 86400.0);
    if (segundos >= 86400) {
      ++dia;
      segundos -= 86400;
    }
    c.tipo = Celda::Tipo::Fecha;
    c.fecha = FechaCelda(QDate::fromJulianDay(dia), QTime::fromMSecsSinceStartOfDay(int(segundos) * 1000));
    return c;
  }
  c.tipo = Celda::Tipo::Numero;
  c.numero = valor;
  return c;
}

void OrdenaFila(FilaHoja& fila) {
  // Cells almost always come by column, each once.
  if (std::adjacent_find(fila.begin(), fila.end(), [](const auto& a, const auto& b) { return a.first >= b.first; }) ==
      fila.end())
    return;
  std::stable_sort(fila.begin(), fila.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  size_t n = 0;
  for (size_t i = 0; i < fila.size(); ++i) {
    if (n > 0 && fila[n - 1].first == fila[i].first) fila[n - 1] = std::move(fila[i]);
    else if (n != i) fila[n++] = std::move(fila[i]);
    else ++n;
  }
  fila.erase(fila.begin() + qsizetype(n), fila.end());
}

bool EmisorFilas::Pon(int fila, int columna, Celda celda) {
  if (fila >= kMaxFilasHoja || columna >= kMaxColumnasHoja) return false;
  if (fila < 0 || columna < 0 || celda.EsVacia() || !enOrden_) return true;
  if (fila != filaActual_) {
    if (fila < filaActual_) {
      enOrden_ = false;
      return true;
    }
    if (filaActual_ >= 0) {
      OrdenaFila(fila_);
      r_.Fila(fila_);
      fila_.clear();
      for (int f = filaActual_ + 1; f < fila; ++f) r_.Fila(fila_);  // blank rows between
    }
    filaActual_ = fila;
  }
  fila_.emplace_back(columna, std::move(celda));
  return true;
}

bool EmisorFilas::Termina() {
  if (!enOrden_) return false;
  if (filaActual_ >= 0 && !fila_.empty()) {
    OrdenaFila(fila_);
    r_.Fila(fila_);
    fila_.clear();
  }
  return true;
}

bool Armador::Pon(int fila, int columna, Celda celda) {
  if (fila >= kMaxFilasHoja || columna >= kMaxColumnasHoja) return false;
  if (fila < 0 || columna < 0 || celda.EsVacia()) return true;
  if (filas_.empty() || filas_.back().first != fila) {
    if (!filas_.empty() && fila < filas_.back().first) enOrden_ = false;
    FilaHoja nueva;
    nueva.reserve(filas_.empty() ? 4 : filas_.back().second.size());
    filas_.emplace_back(fila, std::move(nueva));
  }
  filas_.back().second.emplace_back(columna, std::move(celda));
  if (primeraFila_ < 0 || fila < primeraFila_) primeraFila_ = fila;
  if (fila > ultimaFila_) ultimaFila_ = fila;
  if (columna + 1 > ancho_) ancho_ = columna + 1;
  return true;
}

Hoja Armador::Arma(const QString& nombre, bool soloEncabezados) {
  Hoja h;
  h.nombre = nombre;
  if (primeraFila_ < 0) return h;
  // Rows by number; the cells of a row that came in pieces join in the order
  // they came.
  if (!enOrden_) {
    std::stable_sort(filas_.begin(), filas_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<int, FilaHoja>> unidas;
    for (auto& f : filas_) {
      if (!unidas.empty() && unidas.back().first == f.first)
        for (auto& c : f.second) unidas.back().second.push_back(std::move(c));
      else
        unidas.push_back(std::move(f));
    }
    filas_ = std::move(unidas);
    enOrden_ = true;
  }
  // Columns start at the first used one, as the used range of the sheet does.
  int primeraColumna = std::min(ancho_, primeraOtras_);
  for (const auto& [f, celdas] : filas_)
    for (const auto& [c, celda] : celdas) primeraColumna = std::min(primeraColumna, c);
  // Each row by column; where a column comes twice the later cell holds.
  auto ordena = [primeraColumna](FilaHoja& fila) {
    OrdenaFila(fila);
    for (auto& c : fila) c.first -= primeraColumna;
    return std::move(fila);
  };
  const int ancho = ancho_ - primeraColumna;
  const FilaHoja encabezado = ordena(filas_.front().second);
  Hoja soloEncabezado;
  soloEncabezado.filas.push_back(encabezado);
  soloEncabezado.columnas = QStringList(ancho, QString());
  const QStringList textos = soloEncabezado.Textos(0);
  for (int i = 0; i < ancho; ++i)
    h.columnas << (textos[i].trimmed().isEmpty() ? QStringLiteral("F%1").arg(i + 1) : textos[i]);
  if (soloEncabezados) return h;
  h.filas.resize(size_t(ultimaFila_ - primeraFila_));
  for (auto it = std::next(filas_.begin()); it != filas_.end(); ++it)
    h.filas[size_t(it->first - primeraFila_ - 1)] = ordena(it->second);
  filas_.clear();
  return h;
}

}  // namespace libro_detalle
