// The BIFF8 records of an .xls workbook stream: the globals (sheet list, shared
// strings, number formats, date system), then each worksheet's cell records.
// Every length and offset is checked against its record and the stream, so a
// damaged stream ends the read where it stops making sense, never past it.
#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/workbook/LibroXls.h"

namespace libro_detalle {
namespace {

// The record types read here.
enum : quint16 {
  kBof = 0x0809,
  kEof = 0x000A,
  kFilePass = 0x002F,
  kDateMode = 0x0022,
  kFormat = 0x041E,
  kXf = 0x00E0,
  kSst = 0x00FC,
  kContinue = 0x003C,
  kBoundSheet = 0x0085,
  kLabelSst = 0x00FD,
  kLabel = 0x0204,
  kRString = 0x00D6,
  kNumber = 0x0203,
  kRk = 0x027E,
  kMulRk = 0x00BD,
  kFormula = 0x0006,
  kString = 0x0207,
  kBoolErr = 0x0205,
};
// The BOF records of BIFF2, BIFF3 and BIFF4.
constexpr quint16 kBofAntiguos[] = {0x0009, 0x0209, 0x0409};
constexpr quint16 kVersionBiff8 = 0x0600;
// Substream kinds a BOF names.
constexpr quint16 kBofGlobales = 0x0005;
constexpr quint16 kBofHoja = 0x0010;
// The sheet kind of a BOUNDSHEET that is a worksheet (not a chart or macros).
constexpr quint8 kHojaDeCalculo = 0;

quint16 U16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 U32(const char* p) { return qFromLittleEndian<quint32>(p); }
double F64(const char* p) {
  const quint64 bits = qFromLittleEndian<quint64>(p);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// An RK number: a 30-bit integer or the high 30 bits of a double, optionally
// hundredths.
double NumeroRk(quint32 rk) {
  double v;
  if (rk & 2) {
    v = double(qint32(rk) >> 2);
  } else {
    const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&v, &bits, sizeof v);
  }
  return (rk & 1) ? v / 100 : v;
}

struct Registro {
  quint16 tipo = 0;
  QByteArrayView datos;
};

// Walks a stream's records from an offset.
class LectorRegistros {
public:
  LectorRegistros(QByteArrayView flujo, qsizetype desde) : flujo_(flujo), pos_(desde) {}

  // The next record; false at the end of the stream and where a record claims
  // more bytes than remain.
  bool Siguiente(Registro* r) {
    if (pos_ < 0 || flujo_.size() - pos_ < 4) return false;
    const qsizetype tamano = U16(flujo_.data() + pos_ + 2);
    if (flujo_.size() - pos_ - 4 < tamano) return false;
    r->tipo = U16(flujo_.data() + pos_);
    r->datos = flujo_.sliced(pos_ + 4, tamano);
    pos_ += 4 + tamano;
    return true;
  }
  bool SigueTipo(quint16 tipo) const {
    return pos_ >= 0 && flujo_.size() - pos_ >= 4 && U16(flujo_.data() + pos_) == tipo;
  }
  qsizetype Posicion() const { return pos_; }

private:
  QByteArrayView flujo_;
  qsizetype pos_;
};

// Reads a record's data and, when given the reader of its stream, the
// CONTINUE records after it, as one run of bytes. Characters of a string that
// go on in a CONTINUE record start it with a new flags byte, which says whether
// they take one byte each (the low bytes of UTF-16) or two.
class CursorBiff {
public:
  explicit CursorBiff(QByteArrayView datos, LectorRegistros* lector = nullptr) : datos_(datos), lector_(lector) {}

  bool Lee(char* destino, qsizetype n) {
    while (n > 0) {
      if (pos_ == datos_.size() && !Continua()) return false;
      const qsizetype k = std::min(n, datos_.size() - pos_);
      std::memcpy(destino, datos_.data() + pos_, size_t(k));
      destino += k;
      pos_ += k;
      n -= k;
    }
    return true;
  }
  bool Salta(qint64 n) {
    while (n > 0) {
      if (pos_ == datos_.size() && !Continua()) return false;
      const qsizetype k = qsizetype(std::min<qint64>(n, datos_.size() - pos_));
      pos_ += k;
      n -= k;
    }
    return true;
  }
  template <typename T>
  bool Entero(T* v) {
    char b[sizeof(T)];
    if (!Lee(b, sizeof b)) return false;
    *v = qFromLittleEndian<T>(b);
    return true;
  }

  // A string of the XLUnicodeString family: its character count in
  // `bytesCuenta` bytes, flags, the counts of rich-text runs and of phonetic
  // data where the flags say so, the characters, then those runs and data,
  // which are skipped.
  bool Cadena(int bytesCuenta, QString* texto) {
    quint16 n = 0;
    quint8 banderas = 0;
    if (bytesCuenta == 1) {
      quint8 corto = 0;
      if (!Entero(&corto)) return false;
      n = corto;
    } else if (!Entero(&n)) {
      return false;
    }
    quint16 corridas = 0;
    quint32 fonetica = 0;
    if (!Entero(&banderas) || ((banderas & 0x08) && !Entero(&corridas)) || ((banderas & 0x04) && !Entero(&fonetica)))
      return false;
    return Caracteres(n, banderas & 0x01, texto) && Salta(4 * qint64(corridas)) && Salta(fonetica);
  }

private:
  bool Continua() {
    Registro r;
    if (!lector_ || !lector_->SigueTipo(kContinue) || !lector_->Siguiente(&r)) return false;
    datos_ = r.datos;
    pos_ = 0;
    return true;
  }

  bool Caracteres(int n, bool dobles, QString* texto) {
    // New storage: a text kept from the last read (a shared string) is not copied first.
    *texto = QString(qsizetype(n), Qt::Uninitialized);
    char16_t* destino = reinterpret_cast<char16_t*>(texto->data());
    for (int quedan = n;;) {
      const int ancho = dobles ? 2 : 1;
      const int k = int(std::min<qsizetype>(quedan, (datos_.size() - pos_) / ancho));
      const char* p = datos_.data() + pos_;
      for (int i = 0; i < k; ++i)
        *destino++ = dobles ? char16_t(U16(p + 2 * i)) : char16_t(quint8(p[i]));
      pos_ += qsizetype(k) * ancho;
      quedan -= k;
      if (quedan == 0) return true;
      // The rest in the next CONTINUE record, after its flags byte (a lone
      // byte left over here belongs to no character).
      if (!Continua() || datos_.isEmpty()) return false;
      dobles = datos_[0] & 0x01;
      pos_ = 1;
    }
  }

  QByteArrayView datos_;
  qsizetype pos_ = 0;
  LectorRegistros* lector_;
};

struct HojaListada {
  QString nombre;
  qsizetype inicio = 0;  // offset of its BOF in the stream
};

// What the workbook globals say.
struct Globales {
  bool fecha1904 = false;
  std::vector<bool> esFecha;  // by XF index: whether its number format is a date's
  QStringList cadenas;        // the shared strings
  std::vector<HojaListada> hojas;
  qsizetype fin = 0;  // where the globals end
};

// The shared strings of an SST record and its CONTINUE records. A count beyond
// what the stream can hold (three bytes a string at least) is not trusted.
void LeeCadenas(QByteArrayView datos, LectorRegistros& lector, qsizetype bytesFlujo, QStringList* cadenas) {
  CursorBiff c(datos, &lector);
  quint32 total = 0, unicas = 0;
  if (!c.Entero(&total) || !c.Entero(&unicas)) return;
  cadenas->reserve(qsizetype(std::min<qint64>(unicas, bytesFlujo / 3)));
  QString s;
  for (quint32 i = 0; i < unicas && c.Cadena(2, &s); ++i) cadenas->push_back(s);
}

ResultadoXls LeeGlobales(QByteArrayView flujo, Globales* g) {
  LectorRegistros lector(flujo, 0);
  Registro r;
  if (!lector.Siguiente(&r)) return ResultadoXls::Danado;
  if (std::find(std::begin(kBofAntiguos), std::end(kBofAntiguos), r.tipo) != std::end(kBofAntiguos))
    return ResultadoXls::VersionAntigua;
  if (r.tipo != kBof || r.datos.size() < 4) return ResultadoXls::Danado;
  if (U16(r.datos.data()) < kVersionBiff8) return ResultadoXls::VersionAntigua;
  if (U16(r.datos.data()) != kVersionBiff8 || U16(r.datos.data() + 2) != kBofGlobales) return ResultadoXls::Danado;

  QHash<quint16, QString> formatos;
  std::vector<quint16> formatoXf;
  bool fin = false;
  while (!fin && lector.Siguiente(&r)) {
    const char* d = r.datos.data();
    switch (r.tipo) {
      case kEof: fin = true; break;
      case kFilePass: return ResultadoXls::Cifrado;
      case kDateMode:
        if (r.datos.size() >= 2) g->fecha1904 = U16(d) == 1;
        break;
      case kXf:
        if (r.datos.size() >= 4) formatoXf.push_back(U16(d + 2));
        break;
      case kFormat: {
        CursorBiff c(r.datos);
        quint16 id = 0;
        QString codigo;
        if (c.Entero(&id) && c.Cadena(2, &codigo)) formatos.insert(id, codigo);
        break;
      }
      case kSst: LeeCadenas(r.datos, lector, flujo.size(), &g->cadenas); break;
      case kBoundSheet: {
        CursorBiff c(r.datos);
        quint32 inicio = 0;
        quint8 visible = 0, tipo = 0;
        QString nombre;
        if (!c.Entero(&inicio) || !c.Entero(&visible) || !c.Entero(&tipo) || !c.Cadena(1, &nombre))
          return ResultadoXls::Danado;
        if (tipo == kHojaDeCalculo) g->hojas.push_back({nombre, qsizetype(inicio)});
        break;
      }
      default: break;
    }
  }
  if (!fin) return ResultadoXls::Danado;
  g->fin = lector.Posicion();
  // Each format judged once, however many XF records name it.
  QHash<quint16, bool> esFecha;
  g->esFecha.reserve(formatoXf.size());
  for (const quint16 id : formatoXf) {
    auto it = esFecha.constFind(id);
    if (it == esFecha.constEnd()) it = esFecha.insert(id, EsFormatoFecha(id, formatos.value(id)));
    g->esFecha.push_back(*it);
  }
  return ResultadoXls::Leido;
}

// Reads the cells of one worksheet's substream, from its BOF to its EOF;
// substreams nested in it (embedded charts) are skipped. False when the
// records there are not a worksheet's or end before its EOF. *fin: how far the
// stream was read.
class LectorHojaBiff {
public:
  LectorHojaBiff(const Globales& g, HojaXls* hoja) : g_(g), hoja_(hoja) {}

  bool Lee(QByteArrayView flujo, qsizetype inicio, qsizetype* fin) {
    LectorRegistros lector(flujo, inicio);
    Registro r;
    const bool bof = lector.Siguiente(&r) && r.tipo == kBof && r.datos.size() >= 4 &&
                     U16(r.datos.data()) == kVersionBiff8 && U16(r.datos.data() + 2) == kBofHoja;
    *fin = lector.Posicion();
    if (!bof) return false;
    int nivel = 1;
    while (lector.Siguiente(&r)) {
      *fin = lector.Posicion();
      if (r.tipo == kBof) ++nivel;
      else if (r.tipo == kEof && --nivel == 0) return true;
      else if (nivel == 1) Celdas(r, lector);
    }
    *fin = flujo.size();
    return false;
  }

private:
  void Pon(int fila, int columna, Celda c) {
    if (!c.EsVacia()) hoja_->celdas.emplace_back(fila, columna, std::move(c));
  }
  Celda Numero(double v, quint16 xf) const {
    return CeldaNumerica(v, xf < g_.esFecha.size() && g_.esFecha[xf], g_.fecha1904);
  }
  static Celda Texto(QString t) {
    Celda c;
    c.tipo = t.isEmpty() ? Celda::Tipo::Vacia : Celda::Tipo::Texto;
    c.texto = std::move(t);
    return c;
  }
  static Celda Logico(quint8 v) {
    Celda c;
    c.tipo = Celda::Tipo::Numero;
    c.numero = v;
    return c;
  }

  // The cell records (row, column, XF index first), each checked for the
  // bytes it reads. A formula whose value is text has it in the STRING
  // record that follows.
  void Celdas(const Registro& r, LectorRegistros& lector) {
    const char* d = r.datos.data();
    const qsizetype n = r.datos.size();
    if (r.tipo == kString) {
      QString t;
      if (formulaTexto_ && CursorBiff(r.datos, &lector).Cadena(2, &t)) Pon(filaFormula_, columnaFormula_, Texto(t));
      formulaTexto_ = false;
      return;
    }
    const auto fila = [d] { return int(U16(d)); };
    const auto columna = [d] { return int(U16(d + 2)); };
    const auto xf = [d] { return U16(d + 4); };
    switch (r.tipo) {
      case kLabelSst:
        if (n >= 10) {
          const quint32 i = U32(d + 6);
          Pon(fila(), columna(), Texto(i < quint32(g_.cadenas.size()) ? g_.cadenas[qsizetype(i)] : QString()));
        }
        break;
      case kLabel:
      case kRString:
        if (n >= 6) {
          QString t;
          if (CursorBiff(r.datos.sliced(6), &lector).Cadena(2, &t)) Pon(fila(), columna(), Texto(t));
        }
        break;
      case kNumber:
        if (n >= 14) Pon(fila(), columna(), Numero(F64(d + 6), xf()));
        break;
      case kRk:
        if (n >= 10) Pon(fila(), columna(), Numero(NumeroRk(U32(d + 6)), xf()));
        break;
      case kMulRk:
        // Pairs of XF index and RK from the first column on; the last
        // column closes the record.
        for (qsizetype i = 0; 4 + 6 * (i + 1) + 2 <= n; ++i) {
          const char* par = d + 4 + 6 * i;
          Pon(fila(), columna() + int(i), Numero(NumeroRk(U32(par + 2)), U16(par)));
        }
        break;
      case kFormula:
        if (n >= 14) {
          // The cached value: a double, or after a 0xFFFF tail, a kind in
          // its first byte: 0 text (in a STRING record), 1 boolean, 2 error,
          // 3 empty text.
          if (U16(d + 12) != 0xFFFF) {
            Pon(fila(), columna(), Numero(F64(d + 6), xf()));
          } else if (d[6] == 0) {
            formulaTexto_ = true;
            filaFormula_ = fila();
            columnaFormula_ = columna();
            return;
          } else if (d[6] == 1) {
            Pon(fila(), columna(), Logico(quint8(d[8])));
          }
        }
        break;
      case kBoolErr:
        if (n >= 8 && d[7] == 0) Pon(fila(), columna(), Logico(quint8(d[6])));
        break;
      default: return;  // not a cell: a formula's STRING may still follow
    }
    formulaTexto_ = false;
  }

  const Globales& g_;
  HojaXls* hoja_;
  bool formulaTexto_ = false;
  int filaFormula_ = 0;
  int columnaFormula_ = 0;
};

}  // namespace

ResultadoXls LeeBiff8(const QByteArray& flujo, std::vector<HojaXls>* hojas) {
  Globales g;
  const ResultadoXls r = LeeGlobales(flujo, &g);
  if (r != ResultadoXls::Leido) return r;
  hojas->clear();
  for (const HojaListada& h : g.hojas) hojas->push_back({h.nombre, false, {}});
  // Sheets are read in the order of their offsets, each where the one before
  // ended at the earliest: one said to begin inside another (or inside the
  // globals) is not read, so the stream is read once whatever the list says.
  std::vector<size_t> orden(g.hojas.size());
  std::iota(orden.begin(), orden.end(), size_t(0));
  std::stable_sort(orden.begin(), orden.end(), [&g](size_t a, size_t b) { return g.hojas[a].inicio < g.hojas[b].inicio; });
  qsizetype leido = g.fin;
  for (const size_t i : orden) {
    if (g.hojas[i].inicio < leido) continue;
    HojaXls& hoja = (*hojas)[i];
    qsizetype fin = 0;
    hoja.legible = LectorHojaBiff(g, &hoja).Lee(flujo, g.hojas[i].inicio, &fin);
    if (!hoja.legible) hoja.celdas.clear();
    leido = std::max(leido, fin);
  }
  return ResultadoXls::Leido;
}

}  // namespace libro_detalle
