// .xls workbooks (BIFF5/BIFF8) through FreeXL. FreeXL is not robust against
// damaged files (a malformed workbook can overrun its buffers), so the workbook
// is read whole in a short-lived child process that hands the cells back over
// a pipe: a crash or a hang there becomes "the file could not be read".
#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <tuple>

#include "platform/workbook/LibroTrabajo.h"

namespace libro_detalle {
namespace {

// How long the child may take over one workbook before it is stopped.
constexpr int kEsperaLecturaMs = 120000;

Celda Convierte(const FreeXL_CellValue& v) {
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

// The stream the child writes: the FreeXL code of the open; then per sheet its
// name, whether it could be read and its cells (row, column, type, value).
QByteArray LeeEnProceso(const QByteArray& ruta) {
  QByteArray datos;
  QDataStream s(&datos, QIODevice::WriteOnly);
  const void* h = nullptr;
  const int r = freexl_open(ruta.constData(), &h);
  s << qint32(r == FREEXL_OK && h ? FREEXL_OK : (r == FREEXL_OK ? FREEXL_INVALID_HANDLE : r));
  if (r != FREEXL_OK || !h) return datos;
  unsigned int hojas = 0;
  freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &hojas);
  s << quint32(hojas);
  for (unsigned short i = 0; i < hojas; ++i) {
    const char* nombre = nullptr;
    s << (freexl_get_worksheet_name(h, i, &nombre) == FREEXL_OK && nombre ? QString::fromUtf8(nombre) : QString());
    unsigned int filas = 0;
    unsigned short columnas = 0;
    const bool legible = freexl_select_active_worksheet(h, i) == FREEXL_OK &&
                         freexl_worksheet_dimensions(h, &filas, &columnas) == FREEXL_OK;
    std::vector<std::tuple<quint32, quint16, Celda>> celdas;
    bool completa = legible;
    for (unsigned int f = 0; completa && f < filas; ++f)
      for (unsigned short c = 0; c < columnas; ++c) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(h, f, c, &v) != FREEXL_OK) { completa = false; break; }
        Celda celda = Convierte(v);
        if (!celda.EsVacia()) celdas.emplace_back(f, c, std::move(celda));
      }
    s << completa << quint32(celdas.size());
    for (const auto& [f, c, celda] : celdas) {
      s << f << c << quint8(celda.tipo);
      switch (celda.tipo) {
        case Celda::Tipo::Texto: s << celda.texto; break;
        case Celda::Tipo::Numero: s << celda.numero; break;
        case Celda::Tipo::Fecha: s << celda.fecha; break;
        case Celda::Tipo::Vacia: break;
      }
    }
  }
  freexl_close(h);
  return datos;
}

bool EscribeTodo(int fd, const QByteArray& datos) {
  qsizetype hecho = 0;
  while (hecho < datos.size()) {
    const ssize_t n = ::write(fd, datos.constData() + hecho, size_t(datos.size() - hecho));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    hecho += n;
  }
  return true;
}

// Runs LeeEnProceso in a child; false when the child crashed, hung or failed.
bool LeeAparte(const QByteArray& ruta, QByteArray* salida) {
  int tubo[2];
  if (::pipe(tubo) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(tubo[0]);
    ::close(tubo[1]);
    return false;
  }
  if (pid == 0) {
    ::close(tubo[0]);
    const bool ok = EscribeTodo(tubo[1], LeeEnProceso(ruta));
    ::_exit(ok ? 0 : 1);
  }
  ::close(tubo[1]);
  QElapsedTimer reloj;
  reloj.start();
  bool atascado = false;
  char bloque[65536];
  for (;;) {
    const qint64 resta = kEsperaLecturaMs - reloj.elapsed();
    if (resta <= 0) { atascado = true; break; }
    pollfd p{tubo[0], POLLIN, 0};
    const int listo = ::poll(&p, 1, int(resta));
    if (listo < 0 && errno == EINTR) continue;
    if (listo <= 0) { atascado = true; break; }
    const ssize_t n = ::read(tubo[0], bloque, sizeof bloque);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    salida->append(bloque, n);
  }
  ::close(tubo[0]);
  if (atascado) ::kill(pid, SIGKILL);
  int estado = 0;
  while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {}
  return !atascado && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

struct HojaXls {
  QString nombre;
  bool legible = false;
  std::vector<std::tuple<int, int, Celda>> celdas;
};

class LibroXls : public LibroTrabajo {
public:
  LibroXls(QString ruta, std::vector<HojaXls> hojas) : ruta_(std::move(ruta)), hojas_(std::move(hojas)) {}

  QStringList Hojas() const override {
    QStringList r;
    for (const HojaXls& h : hojas_) r << h.nombre;
    return r;
  }

  bool LeeHoja(const QString& nombre, Hoja* hoja, QString* error, bool soloEncabezados) override {
    const HojaXls* h = nullptr;
    for (const HojaXls& x : hojas_)
      if (x.nombre.compare(nombre, Qt::CaseInsensitive) == 0) { h = &x; break; }
    if (!h) {
      if (error) *error = QStringLiteral("No existe la hoja %1").arg(nombre);
      return false;
    }
    if (!h->legible) {
      if (error) *error = QStringLiteral("No se pudo leer la hoja %1").arg(nombre);
      return false;
    }
    Armador a;
    for (const auto& [f, c, celda] : h->celdas)
      if (!a.Pon(f, c, celda)) {
        if (error) *error = TextoFueraDeLimites(h->nombre);
        return false;
      }
    *hoja = a.Arma(h->nombre, soloEncabezados);
    return true;
  }

private:
  QString ruta_;
  std::vector<HojaXls> hojas_;
};

// Reads the child's stream; false when it is cut short or malformed.
bool LeeFlujo(const QByteArray& datos, int* codigo, std::vector<HojaXls>* hojas) {
  QDataStream s(datos);
  qint32 r = 0;
  s >> r;
  *codigo = r;
  if (s.status() != QDataStream::Ok) return false;
  if (r != FREEXL_OK) return true;
  quint32 n = 0;
  s >> n;
  for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
    HojaXls h;
    quint32 celdas = 0;
    s >> h.nombre >> h.legible >> celdas;
    for (quint32 j = 0; j < celdas && s.status() == QDataStream::Ok; ++j) {
      quint32 f = 0;
      quint16 c = 0;
      quint8 tipo = 0;
      Celda celda;
      s >> f >> c >> tipo;
      celda.tipo = Celda::Tipo(tipo);
      switch (celda.tipo) {
        case Celda::Tipo::Texto: s >> celda.texto; break;
        case Celda::Tipo::Numero: s >> celda.numero; break;
        case Celda::Tipo::Fecha: s >> celda.fecha; break;
        default: celda.tipo = Celda::Tipo::Vacia; break;
      }
      h.celdas.emplace_back(int(std::min<quint32>(f, kMaxFilasHoja)), int(c), std::move(celda));
    }
    hojas->push_back(std::move(h));
  }
  return s.status() == QDataStream::Ok && s.atEnd();
}

}  // namespace

std::unique_ptr<LibroTrabajo> AbreXls(const QString& ruta, QString* error) {
  QByteArray datos;
  int codigo = FREEXL_OK;
  std::vector<HojaXls> hojas;
  if (!LeeAparte(QFile::encodeName(ruta), &datos) || !LeeFlujo(datos, &codigo, &hojas)) {
    if (error) *error = QStringLiteral("No se pudo leer el libro %1: el archivo está dañado o no es un libro de Excel").arg(ruta);
    return nullptr;
  }
  if (codigo != FREEXL_OK) {
    if (error) *error = QStringLiteral("No se pudo abrir el libro %1 (FreeXL %2)").arg(ruta).arg(codigo);
    return nullptr;
  }
  return std::make_unique<LibroXls>(ruta, std::move(hojas));
}

}  // namespace libro_detalle
