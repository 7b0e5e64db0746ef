#include "catalogs/importacion/FilasCatalogo.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "catalogs/importacion/AlmacenCatalogosSat.h"
#include "catalogs/importacion/LimpiaTextoCatalogo.h"
#include "platform/numeros/Decimal.h"
#include "platform/sesion/Sesion.h"
#include "platform/workbook/LibroTrabajo.h"

namespace {

using importacion_detalle::kRenglonesTitulo;

QString Limpia(FamiliaCatalogo familia, const QString& texto) {
  switch (familia) {
    case FamiliaCatalogo::ComercioExterior: return LimpiaTextoCatalogoCE(texto);
    case FamiliaCatalogo::CartaPorte: return LimpiaValorCP(texto);
    default: return LimpiaTextoCatalogo(texto).trimmed();
  }
}

// A cell that reads as a number: a number cell, or a text that parses as one.
bool ComoNumero(const Celda& c, double* n) {
  if (c.EsNumero()) { *n = c.numero; return true; }
  if (c.tipo != Celda::Tipo::Texto) return false;
  bool ok = false;
  *n = c.texto.trimmed().toDouble(&ok);
  return ok && std::isfinite(*n);
}

// Half to even, whatever the rounding mode of the moment.
double RedondeaPar(double v) {
  const int modo = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(v);
  std::fesetround(modo);
  return r;
}

// The two ways a value can fail: the reader's own failure (shown with the
// reader's message) or a value that its column cannot hold.
enum class Falla { Ninguna, Lectura, Valor };

struct Conversion {
  QVariant valor;
  Falla falla = Falla::Ninguna;
  QString detalle;
};

// Header comparison of the sheet layouts: letter case, accents and blanks do not matter.
QString PliegaDescompuesto(const QString& descompuesto) {
  QString r;
  r.reserve(descompuesto.size());
  for (const QChar c : descompuesto)
    if (!c.isMark() && !c.isSpace()) r += c.toUpper();
  return r;
}

// An ASCII text is its own decomposition. No Latin-1 character is a combining
// mark, so a Latin-1 text decomposes character by character: each one's fold is
// looked up (the SAT's headings are Spanish). Only other texts are decomposed whole.
QString PliegaEncabezado(const QString& texto) {
  // Each Latin-1 character's fold: one character, or -1 when it folds to none.
  struct Latin1 {
    std::array<int, 256> a{};
    bool porCaracter = true;  // no fold is longer than one character
  };
  static const Latin1 kLatin1 = [] {
    Latin1 t;
    for (int c = 0; c < 256; ++c) {
      const QString p = PliegaDescompuesto(QString(QChar(c)).normalized(QString::NormalizationForm_D));
      t.porCaracter = t.porCaracter && p.size() <= 1;
      t.a[size_t(c)] = p.isEmpty() ? -1 : p.at(0).unicode();
    }
    return t;
  }();
  if (!kLatin1.porCaracter || !std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x100; }))
    return PliegaDescompuesto(texto.normalized(QString::NormalizationForm_D));
  QString r(texto.size(), Qt::Uninitialized);
  QChar* d = r.data();
  qsizetype n = 0;
  for (const QChar c : texto)
    if (const int p = kLatin1.a[c.unicode()]; p >= 0) d[n++] = QChar(char16_t(p));
  r.truncate(n);
  return r;
}

// Key columns: a catalog's key, a masked column or a SAT key column (C_...).
// Their blanks around are dropped, leading ones as trailing ones.
bool EsClave(const DefCatalogo& def, const ColumnaCatalogo& col) {
  return def.clave.contains(col.columna) || col.mascara > 0 || col.columna.startsWith(QLatin1String("C_"));
}


// A whole number under a mask: its text is written from the number alone.
bool EnteroEnmascarado(const ColumnaCatalogo& col, const Celda& celda) {
  return col.mascara > 0 && celda.EsNumero() && celda.numero >= 0 && celda.numero == std::floor(celda.numero) &&
         celda.numero < 1e18;
}

Conversion Convierte(const ColumnaCatalogo& col, FamiliaCatalogo familia, const Celda& celda, int longitud,
                     bool clave) {
  Conversion r;
  double n = 0;
  switch (col.forma) {
    case FormaValor::Porcentaje: {
      if (celda.EsVacia()) { r.valor = 0; return r; }
      if (!ComoNumero(celda, &n)) {
        r.falla = Falla::Lectura;
        r.detalle = QStringLiteral("no es un número");
        return r;
      }
      const double p = RedondeaPar(n >= 1 ? n : n * 100);
      if (p < -32768 || p > 32767) {
        r.falla = Falla::Lectura;
        r.detalle = QStringLiteral("no es un porcentaje (de -32768 a 32767)");
        return r;
      }
      r.valor = int(p);
      return r;
    }
    case FormaValor::EnteroONulo:
      if (celda.EsVacia()) { r.valor = QVariant(QMetaType(QMetaType::Int)); return r; }
      [[fallthrough]];
    case FormaValor::Entero:
      if (!ComoNumero(celda, &n) || n != std::floor(n) || n < -2147483648.0 || n > 2147483647.0) {
        r.falla = Falla::Valor;
        r.detalle = QStringLiteral("no es un número entero");
        return r;
      }
      r.valor = int(n);
      return r;
    case FormaValor::Decimal: {
      const auto d = celda.EsNumero() ? Decimal::Analiza(TextoNumero(celda.numero))
                                      : Decimal::Analiza(celda.Texto().trimmed());
      if (!d || celda.EsVacia()) {
        r.falla = Falla::Valor;
        r.detalle = QStringLiteral("no es un número");
        return r;
      }
      r.valor = QVariant::fromValue(*d);
      return r;
    }
    case FormaValor::Fecha:
      if (celda.tipo == Celda::Tipo::Fecha) {
        r.valor = celda.fecha.date().toString(Qt::ISODate);
        return r;
      }
      if (celda.EsNumero() && celda.numero > 0 && celda.numero < 2958466) {
        // The workbooks' serial day, counted from 30 December 1899.
        r.valor = QDate(1899, 12, 30).addDays(qint64(celda.numero)).toString(Qt::ISODate);
        return r;
      }
      // Text values are never NULL: an empty cell is the empty text.
      r.valor = celda.EsVacia() ? QStringLiteral("") : celda.Texto().trimmed();
      return r;
    case FormaValor::Texto: break;
  }
  // Text values are never NULL: an empty cell is the empty text.
  QString t;
  if (EnteroEnmascarado(col, celda)) {
    t = AplicaMascara({}, true, celda.numero, col.mascara);
  } else {
    // A text cell's own text, without a copy.
    QString otro;
    const QString& texto = celda.tipo == Celda::Tipo::Texto ? celda.texto : (otro = celda.Texto());
    t = col.limpia ? Limpia(familia, texto) : texto;
    if (clave) t = t.trimmed();
    if (t.isNull()) t = QLatin1String("");
    if (col.mascara > 0) {
      const bool numero = celda.EsNumero();
      t = AplicaMascara(t, numero, numero ? celda.numero : 0, col.mascara);
    }
  }
  if (longitud > 0 && t.size() > longitud) {
    r.falla = Falla::Valor;
    r.detalle = QStringLiteral("excede los %1 caracteres de la columna").arg(longitud);
  }
  r.valor = std::move(t);
  return r;
}

// The keys of the rows kept so far, for the repeat test: each row's key columns
// compared as the catalogs' server compared them (letter case and trailing
// blanks ignored). The keys' texts share one store and the table holds their
// numbers, so a row costs no allocation of its own.
class ClavesVistas {
public:
  explicit ClavesVistas(std::vector<int> indices) : indices_(std::move(indices)) {}

  // Adds the key of `fila` (one value per catalog column); false when an
  // earlier row had it.
  bool Agrega(const QVariant* fila) {
    clave_.clear();
    for (int i : indices_) {
      Pon(fila[i]);
      clave_.push_back(u'\x1F');
    }
    // While keys come in ascending order (the SAT sorts its catalogs by key)
    // each is above every one before it, so it is new without a look at the
    // table; the table is filled with them once the order breaks.
    if (enOrden_) {
      if (inicios_.empty() || Texto(inicios_.size() - 1) < clave_) {
        inicios_.push_back(textos_.size());
        textos_.append(clave_);
        return true;
      }
      LlenaTabla();
    }
    const size_t hash = Hash(clave_);
    if ((inicios_.size() + 1) * 2 > tabla_.size()) Crece();
    for (size_t i = hash & (tabla_.size() - 1);; i = (i + 1) & (tabla_.size() - 1)) {
      const uint64_t e = tabla_[i];
      if (e == 0) {
        tabla_[i] = Entrada(inicios_.size(), hash);
        inicios_.push_back(textos_.size());
        hashes_.push_back(hash);
        textos_.append(clave_);
        return true;
      }
      // The slot's own hash bits first: the key's text is read only when they agree.
      if (e == Entrada(uint32_t(e) - 1, hash) && Texto(uint32_t(e) - 1) == clave_) return false;
    }
  }

  size_t Cuantas() const { return inicios_.size(); }
  // Room for `n` more keys.
  void Reserva(size_t n) {
    inicios_.reserve(inicios_.size() + n);
    if (enOrden_) return;
    hashes_.reserve(hashes_.size() + n);
    while ((inicios_.size() + n + 1) * 2 > tabla_.size()) Crece();
  }
  // Forgets the keys added after the first `n`, the latest first (which leaves
  // the table as it was when it held `n`).
  void Recorta(size_t n) {
    if (enOrden_ && inicios_.size() > n) {
      textos_.resize(inicios_[n]);
      inicios_.resize(n);
    }
    while (inicios_.size() > n) {
      const size_t k = inicios_.size() - 1;
      size_t i = hashes_[k] & (tabla_.size() - 1);
      while (uint32_t(tabla_[i]) != uint32_t(k + 1)) i = (i + 1) & (tabla_.size() - 1);
      tabla_[i] = 0;
      textos_.resize(inicios_[k]);
      inicios_.pop_back();
      hashes_.pop_back();
    }
  }

private:
  // A value's key text: without trailing blanks, in capitals.
  void Pon(const QVariant& x) {
    if (x.userType() == QMetaType::QString) {
      const QString& t = *static_cast<const QString*>(x.constData());
      qsizetype n = t.size();
      while (n > 0 && t.at(n - 1) == QChar(' ')) --n;
      const char16_t* p = reinterpret_cast<const char16_t*>(t.constData());
      // Plain ASCII (keys nearly always are) goes to capitals here.
      if (std::all_of(p, p + n, [](char16_t c) { return c < 0x80; })) {
        for (qsizetype k = 0; k < n; ++k) clave_.push_back(p[k] >= u'a' && p[k] <= u'z' ? char16_t(p[k] - 32) : p[k]);
        return;
      }
      const QString mayusculas = t.left(n).toUpper();
      clave_.append(reinterpret_cast<const char16_t*>(mayusculas.constData()), size_t(mayusculas.size()));
      return;
    }
    QString v = x.userType() == qMetaTypeId<Decimal>() ? x.value<Decimal>().TextoMinimo() : x.toString();
    qsizetype n = v.size();
    while (n > 0 && v.at(n - 1) == QChar(' ')) --n;
    v.truncate(n);
    v = std::move(v).toUpper();
    clave_.append(reinterpret_cast<const char16_t*>(v.constData()), size_t(v.size()));
  }
  std::u16string_view Texto(size_t n) const {
    const size_t fin = n + 1 < inicios_.size() ? inicios_[n + 1] : textos_.size();
    return std::u16string_view(textos_).substr(inicios_[n], fin - inicios_[n]);
  }
  static size_t Hash(std::u16string_view t) { return qHash(QStringView(t.data(), qsizetype(t.size()))); }
  // Leaves the ascending order: every key kept so far goes into the table,
  // made as large as the keys room was made for.
  void LlenaTabla() {
    enOrden_ = false;
    const size_t previstas = std::max(inicios_.capacity(), inicios_.size());
    hashes_.reserve(previstas);
    for (size_t n = 0; n < inicios_.size(); ++n) hashes_.push_back(Hash(Texto(n)));
    size_t tamano = 64;
    while ((previstas + 1) * 2 > tamano) tamano *= 2;
    Reparte(tamano);
  }
  void Crece() { Reparte(std::max<size_t>(64, tabla_.size() * 2)); }
  void Reparte(size_t tamano) {
    tabla_.assign(tamano, 0);
    for (size_t n = 0; n < hashes_.size(); ++n) {
      size_t i = hashes_[n] & (tabla_.size() - 1);
      while (tabla_[i] != 0) i = (i + 1) & (tabla_.size() - 1);
      tabla_[i] = Entrada(n, hashes_[n]);
    }
  }
  // A slot: the key's number + 1 below, the high bits of its hash above.
  static uint64_t Entrada(size_t n, size_t hash) { return (uint64_t(hash >> 32) << 32) | uint64_t(n + 1); }

  std::vector<int> indices_;
  std::u16string clave_;          // the key under way
  std::u16string textos_;         // every key kept, one after another
  std::vector<size_t> inicios_;   // where each kept key starts in textos_
  std::vector<size_t> hashes_;    // each kept key's hash
  std::vector<uint64_t> tabla_;   // open addressing (Entrada); 0 free
  bool enOrden_ = true;           // every key kept so far came above the one before; no table yet
};

// The headings a catalog column answers to, folded: the template's (the table
// column's own name) and those of the SAT's workbooks.
struct NombresColumna {
  QStringList plegados;
  QString visible;     // the heading named in messages about a template sheet
  QString visibleSat;  // and about a SAT sheet
  EncabezadoSat::Presencia presencia = EncabezadoSat::Presencia::Encabezada;
  int tras = -1;    // TrasColumna: the catalog column it follows
  // Stored NULL when the sheet lacks it: a Nueva column, or one that follows a Nueva column.
  bool nueva = false;
};

std::vector<NombresColumna> NombresDe(const DefCatalogo& def) {
  std::vector<NombresColumna> r;
  for (const ColumnaCatalogo& c : def.columnas) {
    NombresColumna n;
    n.plegados << PliegaEncabezado(c.encabezado);
    n.visible = n.visibleSat = c.encabezado;
    if (const EncabezadoSat* e = BuscaEncabezadoSat(def.tabla, c.columna)) {
      n.presencia = e->presencia;
      if (e->presencia == EncabezadoSat::Presencia::TrasColumna) {
        for (size_t j = 0; j < def.columnas.size(); ++j)
          if (def.columnas[j].columna == e->encabezados.value(0)) n.tras = int(j);
        const EncabezadoSat* seguida = BuscaEncabezadoSat(def.tabla, e->encabezados.value(0));
        n.nueva = seguida && seguida->presencia == EncabezadoSat::Presencia::Nueva;
      } else {
        for (const QString& h : e->encabezados) n.plegados << PliegaEncabezado(h);
        if (!e->encabezados.isEmpty()) n.visibleSat = e->encabezados.first();
      }
    }
    if (n.presencia == EncabezadoSat::Presencia::Nueva) n.nueva = true;
    r.push_back(std::move(n));
  }
  return r;
}

// The folded headings of each sheet column of a heading row. With `padre`, the
// row above it heads groups of columns (the SAT's two-row headings: "c_TasaOCuota"
// over "Valor mínimo" and "Valor máximo"): a column then also answers to the
// group's heading and "group_heading".
// `plegadasPadre` and `plegadasFila`: the row above's own and the row's own
// (EtiquetasEncabezado without `padre`), already folded.
std::map<int, QStringList> EtiquetasEncabezado(const FilaHoja* padre, const FilaHoja& fila,
                                               const std::map<int, QStringList>* plegadasPadre = nullptr,
                                               const std::map<int, QStringList>* plegadasFila = nullptr) {
  std::map<int, QStringList> r;
  auto texto = [](const Celda& c) { return c.Texto().trimmed(); };
  std::vector<std::pair<int, QString>> grupos;  // the row above's headings, by column
  if (padre)
    for (const auto& [c, celda] : *padre)
      if (QString t = texto(celda); !t.isEmpty()) {
        r[c] << (plegadasPadre ? plegadasPadre->at(c).first() : PliegaEncabezado(t));
        grupos.emplace_back(c, std::move(t));
      }
  for (const auto& [c, celda] : fila) {
    const QString t = texto(celda);
    if (t.isEmpty()) continue;
    r[c] << (plegadasFila ? plegadasFila->at(c).first() : PliegaEncabezado(t));
    if (!padre) continue;
    const QString* grupo = nullptr;  // the nearest group heading at or left of the column
    for (const auto& [cp, g] : grupos)
      if (cp <= c) grupo = &g;
    if (grupo) r[c] << PliegaEncabezado(*grupo + QStringLiteral("_") + t);
  }
  return r;
}

// The date a cell holds: a date, a serial day number or a dd/mm/yyyy text;
// invalid for anything else (0 included, which the SAT writes for "none").
QDate FechaDe(const Celda& c) {
  QDate f;
  if (c.tipo == Celda::Tipo::Fecha) f = c.fecha.date();
  else if (c.EsNumero()) {
    if (c.numero >= 1 && c.numero < 2958466) f = QDate(1899, 12, 30).addDays(qint64(c.numero));
  } else if (c.tipo == Celda::Tipo::Texto) {
    const QString t = c.texto.trimmed();
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"})
      if ((f = QDate::fromString(t, QLatin1String(formato))).isValid()) break;
  }
  return f;
}

// Whether a validity end lies before `corte`.
bool VigenciaTerminada(const Celda& c, const QDate& corte) {
  const QDate fin = FechaDe(c);
  return fin.isValid() && fin < corte;
}

// A refused value in a message: whole when short, else its start and its length.
QString CitaValor(const QString& valor) {
  constexpr qsizetype kCita = 40;
  if (valor.size() <= kCita) return QStringLiteral("\"%1\"").arg(valor);
  return QStringLiteral("\"%1…\" (%2 caracteres)").arg(valor.left(kCita)).arg(valor.size());
}

// The fields of the SAT's version rows: a row of labels ("Versión CFDI",
// "Versión catálogo", "Revisión", "Fecha de publicación", "Fecha inicio de
// vigencia ...") over a row of values.
enum class CampoEdicion { Ninguno, VersionCfdi, Version, Revision, Publicacion, Inicio };

CampoEdicion CampoDe(const QString& plegado) {
  if (plegado == QLatin1String("VERSIONCFDI")) return CampoEdicion::VersionCfdi;
  if (plegado.startsWith(QLatin1String("VERSION"))) return CampoEdicion::Version;
  if (plegado.startsWith(QLatin1String("REVISION"))) return CampoEdicion::Revision;
  if (plegado.contains(QLatin1String("PUBLICACION"))) return CampoEdicion::Publicacion;
  if (plegado.contains(QLatin1String("INICIO")) && plegado.contains(QLatin1String("VIGENCIA"))) return CampoEdicion::Inicio;
  return CampoEdicion::Ninguno;
}

// Takes one sheet's rows as the reader gives them: finds the header row among
// the first ones, then converts each later row into the catalog's columns,
// leaving out a row whose key an earlier row had. After the first failure the
// rest of the sheet is only read: a sheet that cannot be read tells that first.
//
// A template sheet has the table's column names in its first row. The SAT's
// own sheets have title and version rows above their headings, which may take
// two rows, name the columns in words ("Descripción") and leave one blank
// (EncabezadosSat); below them, rows without a key (a sub-heading, the second
// line of the row above), notes ("Continúa en c_CodigoPostal_2") and rows whose
// validity has ended are not catalog rows.
class FilasCatalogo : public ReceptorFilas {
public:
  enum class Fin { Bien, SinColumna, Lectura, Valor };

  FilasCatalogo(const DefCatalogo& def, const QString& hoja, const std::vector<int>& longitudes,
                const std::vector<bool>& claves, ClavesVistas& vistas, std::vector<QVariant>& valores,
                const QDate& corte, size_t hojasRestantes = 1)
      : def_(def), hoja_(hoja), longitudes_(longitudes), claves_(claves), vistas_(vistas), valores_(valores),
        inicioValores_(valores.size()), inicioClaves_(vistas.Cuantas()), nombres_(NombresDe(def)), corte_(corte),
        hojasRestantes_(std::max<size_t>(1, hojasRestantes)) {
    Reinicia();
  }

  void Reinicia() override {
    valores_.resize(inicioValores_);
    vistas_.Recorta(inicioClaves_);
    indices_.clear();
    faltan_.clear();
    for (const NombresColumna& n : nombres_) faltan_ << n.visible;
    renglon_ = 0;
    registros_ = 0;
    vencidas_ = 0;
    sat_ = false;
    columnaFin_ = -1;
    columnaInicio_ = -1;
    edicion_ = {};
    publicacion_ = {};
    inicioFilas_ = {};
    camposEdicion_.clear();
    renglonValores_ = 0;
    anterior_.clear();
    anteriorPlegadas_.clear();
    pendiente_.reset();
    incompleto_.reset();
    ultimaEsDato_ = false;
    fin_ = Fin::Bien;
    detalle_.clear();
  }

  // Room is made for this sheet and for the catalog's later ones as if each
  // were as long: the parts of a catalog split across sheets are alike, and
  // growing the store for each would move every value read before it.
  void Previstas(int filas) override {
    const size_t previstas = size_t(filas) * hojasRestantes_;
    valores_.reserve(valores_.size() + previstas * def_.columnas.size());
    vistas_.Reserva(previstas);
  }

  void Fila(const FilaHoja& fila) override {
    const size_t renglon = renglon_++;
    if (fin_ != Fin::Bien) return;
    if (pendiente_ && !EnBlanco(fila)) {
      Pendiente p = std::move(*pendiente_);
      pendiente_.reset();
      if (ConfirmaEncabezado(p, fila)) Adopta(std::move(p.indices), p.etiquetas, p.fila, true);
    }
    if (incompleto_) {
      // A heading row that lacks new columns may have them in the row below it,
      // under its group headings ("Referencias del Huso Horario"); otherwise
      // that row is the sheet's first catalog row.
      Incompleto c = std::move(*incompleto_);
      incompleto_.reset();
      // The columns that row placed (by heading or by place) stay where they are.
      auto bajoGrupo = EtiquetasEncabezado(&c.fila, fila);
      Asigna(bajoGrupo, true);
      std::vector<int> juntas = indices_;
      for (size_t j = 0; j < juntas.size(); ++j)
        if (juntas[j] < 0) juntas[j] = c.indices[j];
      const auto colocadas = [](const std::vector<int>& v) {
        return std::count_if(v.begin(), v.end(), [](int i) { return i >= 0; });
      };
      if (colocadas(juntas) > colocadas(c.indices)) {
        Adopta(std::move(juntas), bajoGrupo, fila, true);
        return;
      }
      Adopta(std::move(c.indices), c.etiquetas, c.fila, true);
    }
    if (indices_.empty()) {
      if (renglon > 0 && renglon <= kRenglonesTitulo) LeeEdicion(fila, renglon);
      return BuscaEncabezados(fila, renglon);
    }
    // A second line completes only the row kept right above it.
    ultimaEsDato_ = (!sat_ || Clasifica(fila)) && ConvierteFila(fila, renglon);
  }

  // How the sheet ended once all its rows came.
  Fin Termina() {
    if (incompleto_) {
      Adopta(std::move(incompleto_->indices), incompleto_->etiquetas, incompleto_->fila, true);
      incompleto_.reset();
    }
    if (fin_ == Fin::Bien && indices_.empty()) {
      fin_ = Fin::SinColumna;
      detalle_ = QStringLiteral("la hoja %1 no tiene la columna %2").arg(hoja_, faltan_.value(0));
      if (def_.familia != FamiliaCatalogo::CartaPorte)
        detalle_ += QStringLiteral(" en su renglón de encabezados (se buscó en sus primeros %1 renglones)")
                        .arg(kRenglonesTitulo + 1);
    }
    return fin_;
  }
  // No catalog row at all (a sheet whose rows all ended is a catalog with none current).
  bool SinRegistros() const { return registros_ == 0 && vencidas_ == 0; }
  size_t Vencidas() const { return vencidas_; }
  const QString& Detalle() const { return detalle_; }
  // The sheet's edition: its version rows, or else its rows' validity starts.
  EdicionCatalogo Edicion() const {
    EdicionCatalogo e = edicion_;
    e.plantilla = !sat_;
    if (!publicacion_.isValid() && inicioFilas_.isValid() && (!e.fecha.isValid() || inicioFilas_ > e.fecha))
      e.fecha = inicioFilas_;
    return e;
  }

private:
  // The version rows above a SAT sheet's headings: the labels' row, then the
  // values' row below it. The publication date dates the edition, else the
  // catalog's validity start.
  void LeeEdicion(const FilaHoja& fila, size_t renglon) {
    if (!camposEdicion_.empty()) {
      QDate inicio;
      for (const auto& [c, campo] : camposEdicion_) {
        const Celda& v = CeldaDe(fila, c);
        const QString texto = v.Texto().trimmed();
        switch (campo) {
          case CampoEdicion::Version: if (edicion_.version.isEmpty()) edicion_.version = texto; break;
          case CampoEdicion::Revision: if (edicion_.revision.isEmpty()) edicion_.revision = texto; break;
          case CampoEdicion::Publicacion: if (!publicacion_.isValid()) publicacion_ = FechaDe(v); break;
          case CampoEdicion::Inicio: if (!inicio.isValid()) inicio = FechaDe(v); break;
          default: break;
        }
      }
      camposEdicion_.clear();
      edicion_.fecha = publicacion_.isValid() ? publicacion_ : inicio;
      edicion_.legible = !edicion_.version.isEmpty() || edicion_.fecha.isValid();
      renglonValores_ = renglon;
      return;
    }
    if (renglonValores_ > 0) return;
    std::map<int, CampoEdicion> campos;
    bool version = false, revision = false;
    for (const auto& [c, celda] : fila) {
      if (celda.tipo != Celda::Tipo::Texto) continue;
      const CampoEdicion campo = CampoDe(PliegaEncabezado(celda.texto));
      if (campo == CampoEdicion::Ninguno) continue;
      campos[c] = campo;
      version = version || campo == CampoEdicion::Version;
      revision = revision || campo == CampoEdicion::Revision;
    }
    if (version && revision) camposEdicion_ = std::move(campos);
  }

  // The header row is the first row, or one of the kRenglonesTitulo below it,
  // that names every column of the catalog, alone or under the row above it
  // (letter case, accents and blanks do not matter); the rows above it are left
  // out. Below the first row the sheet is in the SAT's layout, where columns
  // that some of its sheets lack may be missing.
  void BuscaEncabezados(const FilaHoja& fila, size_t renglon) {
    if (renglon > kRenglonesTitulo) return;
    const bool sat = renglon > 0;
    const auto solo = EtiquetasEncabezado(nullptr, fila);
    QStringList aqui = Asigna(solo, sat);
    std::vector<int> mejor = indices_;
    auto etiquetas = solo;
    if (!aqui.isEmpty() && sat) {
      auto bajoGrupo = EtiquetasEncabezado(&anterior_, fila, &anteriorPlegadas_, &solo);
      const QStringList faltan = Asigna(bajoGrupo, sat);
      if (faltan.size() < aqui.size()) {
        aqui = faltan;
        mejor = indices_;
        etiquetas = std::move(bajoGrupo);
      }
    }
    // The SAT's sheet has its key in its first column and the description (or
    // name) right after it, whatever their headings say: a row below the title
    // that heads every other column names them by place. Below the version rows
    // that row is the heading row; without them the row below it tells
    // (ConfirmaEncabezado).
    const std::vector<int> nombradas = indices_;
    bool porLugar = false;
    if (!aqui.isEmpty() && aqui.size() <= 2 && sat && renglon > renglonValores_ && PorLugar(etiquetas)) {
      porLugar = true;
      mejor = indices_;
    }
    // Without version rows, a heading row is all text and no row of version labels.
    const bool confirmar = porLugar && renglonValores_ == 0;
    if (confirmar && (!camposEdicion_.empty() || !std::all_of(fila.begin(), fila.end(), [](const auto& c) {
                        return c.second.tipo == Celda::Tipo::Texto;
                      })))
      porLugar = false;
    if (porLugar && !confirmar) aqui.clear();
    if (renglon == 0 || aqui.size() < faltan_.size()) faltan_ = aqui;
    anterior_ = fila;
    anteriorPlegadas_ = solo;
    indices_.clear();
    if (porLugar && confirmar) {
      pendiente_ = Pendiente{std::move(mejor), nombradas, std::move(etiquetas), fila};
      return;
    }
    if (!aqui.isEmpty()) return;
    if (sat && std::any_of(nombres_.begin(), nombres_.end(), [&](const NombresColumna& n) {
          return n.nueva && mejor[size_t(&n - nombres_.data())] < 0;
        })) {
      incompleto_ = Incompleto{std::move(mejor), std::move(etiquetas), fila};
      return;
    }
    Adopta(std::move(mejor), etiquetas, fila, sat);
  }

  // A heading row with every catalog column but some new ones, until the row below it.
  struct Incompleto {
    std::vector<int> indices;
    std::map<int, QStringList> etiquetas;
    FilaHoja fila;
  };

  // The heading row found: its columns become the catalog's, and below the
  // first row the sheet is read in the SAT's layout.
  void Adopta(std::vector<int> indices, const std::map<int, QStringList>& etiquetas, const FilaHoja& fila, bool sat) {
    indices_ = std::move(indices);
    sat_ = sat;
    if (!sat_) return;
    columnaFin_ = ColumnaFinVigencia(etiquetas);
    columnaInicio_ = ColumnaInicioVigencia(etiquetas);
    // Messages name a SAT sheet's columns as the sheet heads them.
    nombresHoja_.clear();
    for (size_t j = 0; j < indices_.size(); ++j) {
      const QString t = CeldaDe(fila, indices_[j]).Texto().simplified();
      nombresHoja_ << (t.isEmpty() ? nombres_[j].visibleSat : t);
    }
  }

  // A heading row whose key and description were placed by PorLugar in a sheet
  // without version rows, until the next row that is not blank.
  struct Pendiente {
    std::vector<int> indices;   // every catalog column's, the placed ones included
    std::vector<int> nombradas; // only those its headings name (-1 for the rest)
    std::map<int, QStringList> etiquetas;
    FilaHoja fila;
  };

  // Whether the row below a row headed by place reads as the sheet's first
  // catalog row: its key has the shape of a key while the row's own key cell
  // has not, or it holds a number or a date in a column that the row names by
  // its heading (a heading is text).
  bool ConfirmaEncabezado(const Pendiente& p, const FilaHoja& siguiente) const {
    const int clave = p.indices[0];
    if (FormaDeClave(CeldaDe(siguiente, clave)) && !FormaDeClave(CeldaDe(p.fila, clave))) return true;
    for (int c : p.nombradas) {
      if (c < 0 || CeldaDe(p.fila, c).tipo != Celda::Tipo::Texto) continue;
      const Celda& d = CeldaDe(siguiente, c);
      if (d.EsNumero() || d.tipo == Celda::Tipo::Fecha) return true;
    }
    return false;
  }

  // Whether a cell holds a value of the key's shape: a number, or one word that
  // fits the key's column and is no heading of the catalog's columns.
  bool FormaDeClave(const Celda& c) const {
    if (c.EsNumero()) return true;
    if (c.tipo != Celda::Tipo::Texto) return false;
    const QString t = c.texto.trimmed();
    if (t.isEmpty() || std::any_of(t.begin(), t.end(), [](QChar ch) { return ch.isSpace(); })) return false;
    if (!longitudes_.empty() && longitudes_[0] > 0 && t.size() > longitudes_[0]) return false;
    const QString plegado = PliegaEncabezado(t);
    return std::none_of(nombres_.begin(), nombres_.end(),
                        [&](const NombresColumna& n) { return n.plegados.contains(plegado); });
  }

  static bool EnBlanco(const FilaHoja& fila) {
    return std::all_of(fila.begin(), fila.end(), [](const auto& c) { return EnBlanco(c.second); });
  }

  // Puts in indices_ the sheet column of each catalog column; the headings not
  // found.
  QStringList Asigna(const std::map<int, QStringList>& etiquetas, bool sat) {
    indices_.assign(nombres_.size(), -1);
    for (size_t j = 0; j < nombres_.size(); ++j)
      for (const auto& [c, textos] : etiquetas)
        if (std::any_of(textos.begin(), textos.end(), [&](const QString& t) { return nombres_[j].plegados.contains(t); })) {
          indices_[j] = c;
          break;
        }
    QStringList faltan;
    for (size_t j = 0; j < nombres_.size(); ++j) {
      const NombresColumna& n = nombres_[j];
      // Below the first row the SAT's headings are named; a column that follows
      // another has no heading, or the same heading repeated.
      if (indices_[j] < 0 && sat && n.presencia == EncabezadoSat::Presencia::TrasColumna && n.tras >= 0 &&
          indices_[size_t(n.tras)] >= 0) {
        const int seguida = indices_[size_t(n.tras)];
        const auto siguiente = etiquetas.find(seguida + 1);
        if (siguiente == etiquetas.end() || siguiente->second == etiquetas.at(seguida)) indices_[j] = seguida + 1;
      }
      if (indices_[j] < 0 && n.nueva) continue;
      if (indices_[j] >= 0 || !sat) {
        if (indices_[j] < 0) faltan << n.visible;
        continue;
      }
      if (n.presencia != EncabezadoSat::Presencia::Opcional) faltan << n.visibleSat;
    }
    return faltan;
  }

  // The catalog columns that the row does not head take the row's first headed
  // column (the SAT's key) and, a description or name, the one right after it,
  // when no other catalog column is there and the row heads as many columns as
  // the catalog needs; true when every missing one was placed so.
  bool PorLugar(const std::map<int, QStringList>& etiquetas) {
    if (etiquetas.empty()) return false;
    const int primera = etiquetas.begin()->first;
    size_t necesarias = 0;
    std::vector<size_t> faltan;
    for (size_t j = 0; j < nombres_.size(); ++j) {
      if (nombres_[j].presencia == EncabezadoSat::Presencia::Opcional || nombres_[j].nueva) continue;
      ++necesarias;
      if (indices_[j] < 0) faltan.push_back(j);
    }
    if (faltan.empty() || faltan.size() > 2 || etiquetas.size() < necesarias) return false;
    const auto esDescripcion = [&](size_t j) {
      const QString& c = def_.columnas[j].columna;
      return c == QLatin1String("DESCRIPCION") || c == QLatin1String("NOMBRE");
    };
    // With two missing, the description (or name) follows the key.
    if (faltan.size() == 2 && esDescripcion(faltan[0])) std::swap(faltan[0], faltan[1]);
    if (faltan.size() == 2 && !esDescripcion(faltan[1])) return false;
    std::vector<int> lugares = indices_;
    for (size_t k = 0; k < faltan.size(); ++k) {
      const int lugar = primera + int(k);
      if (std::find(lugares.begin(), lugares.end(), lugar) != lugares.end()) return false;
      lugares[faltan[k]] = lugar;
    }
    indices_ = std::move(lugares);
    return true;
  }

  // The column of each row's validity start ("Fecha inicio de vigencia"); -1 when none.
  static int ColumnaInicioVigencia(const std::map<int, QStringList>& etiquetas) {
    for (const auto& [c, textos] : etiquetas)
      for (const QString& t : textos)
        if (t.contains(QLatin1String("INICIO")) && t.contains(QLatin1String("VIGENCIA"))) return c;
    return -1;
  }

  // The column that holds the end of each row's validity ("Fecha fin de vigencia"); -1 when none.
  static int ColumnaFinVigencia(const std::map<int, QStringList>& etiquetas) {
    for (const auto& [c, textos] : etiquetas)
      for (const QString& t : textos)
        if (t.contains(QLatin1String("FIN")) && t.contains(QLatin1String("VIGENCIA"))) return c;
    return -1;
  }

  // Whether a row of a SAT sheet is a catalog row. A row without a key right
  // below a catalog row completes it (the SAT writes the maximum amounts of
  // "N" on a second line); other rows without a key, notes and ended rows are
  // left out.
  bool Clasifica(const FilaHoja& fila) {
    int llenas = 0;
    for (const auto& [c, celda] : fila)
      if (!EnBlanco(celda)) ++llenas;
    if (llenas == 0) return false;
    const Celda& clave = CeldaDe(fila, indices_[0]);
    if (EnBlanco(clave)) {
      if (ultimaEsDato_) Completa(fila);
      return false;
    }
    if (llenas == 1 && clave.tipo == Celda::Tipo::Texto) {
      const QString plegada = PliegaEncabezado(clave.texto);
      if (plegada.startsWith(QLatin1String("CONTINUA")) || plegada.startsWith(QLatin1String("NOTA"))) return false;
    }
    if (columnaInicio_ >= 0) {
      const QDate inicio = FechaDe(CeldaDe(fila, columnaInicio_));
      if (inicio.isValid() && (!inicioFilas_.isValid() || inicio > inicioFilas_)) inicioFilas_ = inicio;
    }
    if (columnaFin_ >= 0 && VigenciaTerminada(CeldaDe(fila, columnaFin_), corte_)) {
      ++vencidas_;
      return false;
    }
    return true;
  }

  static bool EnBlanco(const Celda& c) {
    return c.EsVacia() || (c.tipo == Celda::Tipo::Texto && c.texto.trimmed().isEmpty());
  }

  // Fills the values of the last catalog row with the cells of its second line.
  void Completa(const FilaHoja& fila) {
    const size_t ancho = def_.columnas.size(), inicio = valores_.size() - ancho;
    for (size_t j = 0; j < ancho; ++j) {
      if (indices_[j] < 0 || def_.clave.contains(def_.columnas[j].columna)) continue;
      const Celda& celda = CeldaDe(fila, indices_[j]);
      if (EnBlanco(celda)) continue;
      Conversion c = ::Convierte(def_.columnas[j], def_.familia, celda, longitudes_[j], claves_[j]);
      if (c.falla == Falla::Ninguna) valores_[inicio + j] = std::move(c.valor);
    }
  }

  // Converts a catalog row; true when it was kept (not a repeat, no failure).
  bool ConvierteFila(const FilaHoja& fila, size_t renglon) {
    ++registros_;
    const size_t ancho = def_.columnas.size(), inicio = valores_.size();
    for (size_t j = 0; j < ancho; ++j) {
      const ColumnaCatalogo& col = def_.columnas[j];
      if (indices_[j] < 0 && nombres_[j].nueva) {
        valores_.emplace_back(QVariant(QMetaType(QMetaType::QString)));
        continue;
      }
      static const Celda kVacia;
      const Celda& celda = indices_[j] >= 0 ? CeldaDe(fila, indices_[j]) : kVacia;
      Enmascarado* previo = nullptr;
      if (col.forma == FormaValor::Texto && EnteroEnmascarado(col, celda)) {
        const qint64 n = qint64(celda.numero);
        previo = &enmascarados_[j][size_t(n) % kEnmascarados];
        if (previo->numero == n) {
          valores_.emplace_back(previo->texto);
          continue;
        }
      }
      Conversion c = ::Convierte(col, def_.familia, celda, longitudes_[j], claves_[j]);
      if (c.falla != Falla::Ninguna) {
        valores_.resize(inicio);
        fin_ = c.falla == Falla::Lectura ? Fin::Lectura : Fin::Valor;
        detalle_ = QStringLiteral("el valor %1 de la columna %2 (renglón %3 de la hoja %4) %5")
                       .arg(CitaValor(celda.Texto()), sat_ ? nombresHoja_.value(int(j)) : nombres_[j].visible)
                       .arg(renglon + 1)
                       .arg(hoja_, c.detalle);
        return false;
      }
      if (previo) {
        previo->numero = qint64(celda.numero);
        previo->texto = *static_cast<const QString*>(c.valor.constData());
      }
      valores_.push_back(std::move(c.valor));
    }
    if (vistas_.Agrega(valores_.data() + inicio)) return true;
    valores_.resize(inicio);
    return false;
  }

  // Masked whole numbers repeat (a state's municipalities, a town's
  // localities): each column keeps the texts it wrote for the latest ones, and
  // a repeat shares that text instead of writing another.
  static constexpr size_t kEnmascarados = 256;
  struct Enmascarado {
    qint64 numero = -1;
    QString texto;
  };

  const DefCatalogo& def_;
  const QString hoja_;
  const std::vector<int>& longitudes_;
  const std::vector<bool>& claves_;
  ClavesVistas& vistas_;
  std::vector<QVariant>& valores_;
  const size_t inicioValores_, inicioClaves_;
  const std::vector<NombresColumna> nombres_;
  const QDate corte_;
  const size_t hojasRestantes_;  // this sheet and the catalog's sheets after it
  std::vector<int> indices_; // the sheet column of each catalog column (-1: absent), once the header row is found
  QStringList faltan_;       // headers missing from the row that came closest
  FilaHoja anterior_;        // the row above the one under way, while the header is looked for
  std::map<int, QStringList> anteriorPlegadas_;  // and its headings, folded
  std::optional<Pendiente> pendiente_;  // a heading row by place that the next row confirms
  std::optional<Incompleto> incompleto_;  // a heading row whose new columns may head the row below
  bool sat_ = false;         // the sheet is in the SAT's layout
  int columnaFin_ = -1;      // the validity end's column of a SAT sheet
  int columnaInicio_ = -1;   // and the validity start's
  EdicionCatalogo edicion_;  // as the version rows tell it
  QDate publicacion_;        // the version rows' publication date
  QDate inicioFilas_;        // the latest validity start of the catalog rows
  std::map<int, CampoEdicion> camposEdicion_;  // the labels' row just read, until the values' row
  size_t renglonValores_ = 0;                  // the version values' row; 0 until read
  QStringList nombresHoja_;  // each catalog column's heading in a SAT sheet
  bool ultimaEsDato_ = false;
  size_t renglon_ = 0, registros_ = 0, vencidas_ = 0;
  Fin fin_ = Fin::Bien;
  QString detalle_;
  std::vector<std::array<Enmascarado, kEnmascarados>> enmascarados_{def_.columnas.size()};
};

}  // namespace

// The importer's other files reach the reader's own (internal, so that the
// reader's loops take them inline) through these.
namespace importacion_detalle {
QString PliegaEncabezado(const QString& texto) { return ::PliegaEncabezado(texto); }
bool EsClave(const DefCatalogo& def, const ColumnaCatalogo& col) { return ::EsClave(def, col); }
}  // namespace importacion_detalle

QString AplicaMascara(const QString& valor, bool esNumero, double numero, int ceros) {
  QString digitos;
  if (esNumero) {
    if (numero < 0 || numero != std::floor(numero) || numero >= 1e18) return valor;
    // The digits written once, padded in place (every numeric key of a catalog
    // comes through here).
    char16_t buffer[24];
    char16_t* fin = buffer + 24;
    char16_t* p = fin;
    qulonglong v = qulonglong(numero);
    do { *--p = char16_t(u'0' + v % 10); v /= 10; } while (v);
    const qsizetype n = fin - p;
    QString r(std::max<qsizetype>(ceros, n), QChar(u'0'));
    std::copy(p, fin, reinterpret_cast<char16_t*>(r.data()) + (r.size() - n));
    return r;
  } else {
    // Only ASCII digits between ASCII blanks (space, tab, line ends, vertical tab, form feed).
    const auto blanco = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    qsizetype inicio = 0, fin = valor.size();
    while (inicio < fin && blanco(valor.at(inicio))) ++inicio;
    while (fin > inicio && blanco(valor.at(fin - 1))) --fin;
    if (inicio == fin) return valor;
    for (qsizetype i = inicio; i < fin; ++i)
      if (valor.at(i) < u'0' || valor.at(i) > u'9') return valor;
    const QStringView cifras = QStringView(valor).mid(inicio, fin - inicio);
    // Digits that the mask takes as they are (the SAT's text keys nearly always
    // are) need no number: without their leading zeros, padded to the mask.
    qsizetype ceroInicial = 0;
    while (ceroInicial + 1 < cifras.size() && cifras.at(ceroInicial) == u'0') ++ceroInicial;
    const qsizetype significativas = cifras.size() - ceroInicial;
    if (significativas <= ceros && significativas <= 18) {
      if (cifras.size() == ceros) return cifras.size() == valor.size() ? valor : cifras.toString();
      QString r(ceros, QChar(u'0'));
      std::copy(cifras.begin() + ceroInicial, cifras.end(), r.begin() + (ceros - significativas));
      return r;
    }
    bool ok = false;
    const qulonglong v = cifras.toULongLong(&ok);
    if (!ok) return valor;
    digitos = QString::number(v);
    // A text key longer than the mask keeps its digits as the SAT wrote them:
    // the ten-digit tariff keys begin with a zero that the number alone loses.
    if (digitos.size() > ceros) return cifras.toString();
  }
  return digitos.rightJustified(ceros, QChar('0'));
}


bool ImportadorCatalogos::Lee(const DefCatalogo& def, Lectura* l) {
  using Estado = Lectura::Estado;
  std::vector<int> longitudes;
  {
    QStringList columnas;
    for (const ColumnaCatalogo& c : def.columnas) columnas << c.columna;
    longitudes = AlmacenCatalogosSat(*s_.oConexion).LongitudesTexto(def.tabla, columnas);
  }
  std::vector<int> indicesClave;
  std::vector<bool> claves;
  for (int i = 0; i < int(def.columnas.size()); ++i) {
    if (def.clave.isEmpty() || def.clave.contains(def.columnas[size_t(i)].columna)) indicesClave.push_back(i);
    claves.push_back(EsClave(def, def.columnas[size_t(i)]));
  }
  ClavesVistas vistas(std::move(indicesClave));
  l->valores.clear();
  l->vencidas = 0;

  const QStringList hojas = HojasDe(def);
  if (hojas.isEmpty()) {
    l->estado = Estado::SinHoja;
    return false;
  }
  for (qsizetype k = 0; k < hojas.size(); ++k) {
    const QString& hoja = hojas[k];
    FilasCatalogo filas(def, hoja.trimmed(), longitudes, claves, vistas, l->valores, corte_, size_t(hojas.size() - k));
    if (!libro_->RecorreFilas(hoja, filas, &l->detalle)) {
      l->estado = Estado::ErrorLectura;
      return false;
    }
    switch (filas.Termina()) {
      case FilasCatalogo::Fin::Bien: {
        l->vencidas += qint64(filas.Vencidas());
        const EdicionCatalogo e = filas.Edicion();
        if (k == 0) l->edicion = e;
        else {
          l->edicion.legible = l->edicion.legible && e.legible;
          l->edicion.plantilla = l->edicion.plantilla && e.plantilla;
          if (e.fecha.isValid() && (!l->edicion.fecha.isValid() || e.fecha > l->edicion.fecha)) l->edicion.fecha = e.fecha;
        }
        if (!filas.SinRegistros()) continue;
        l->estado = Estado::SinRegistros;
        return false;
      }
      case FilasCatalogo::Fin::SinColumna: l->estado = Estado::SinColumna; break;
      case FilasCatalogo::Fin::Lectura: l->estado = Estado::ErrorLectura; break;
      case FilasCatalogo::Fin::Valor: l->estado = Estado::Valor; break;
    }
    l->detalle = filas.Detalle();
    return false;
  }
  return true;
}
