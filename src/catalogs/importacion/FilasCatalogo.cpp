#include "catalogs/importacion/FilasCatalogo.h"

#include <QHash>

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "catalogs/importacion/LimpiaTextoCatalogo.h"
#include "platform/numeros/Decimal.h"

namespace importacion_detalle {

namespace {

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

}  // namespace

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

bool EsClave(const DefCatalogo& def, const ColumnaCatalogo& col) {
  return def.clave.contains(col.columna) || col.mascara > 0 || col.columna.startsWith(QLatin1String("C_"));
}

namespace {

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

}  // namespace

bool ClavesVistas::Agrega(const QVariant* fila) {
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

void ClavesVistas::Reserva(size_t n) {
  inicios_.reserve(inicios_.size() + n);
  if (enOrden_) return;
  hashes_.reserve(hashes_.size() + n);
  while ((inicios_.size() + n + 1) * 2 > tabla_.size()) Crece();
}

void ClavesVistas::Recorta(size_t n) {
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

void ClavesVistas::Pon(const QVariant& x) {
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

std::u16string_view ClavesVistas::Texto(size_t n) const {
  const size_t fin = n + 1 < inicios_.size() ? inicios_[n + 1] : textos_.size();
  return std::u16string_view(textos_).substr(inicios_[n], fin - inicios_[n]);
}

void ClavesVistas::LlenaTabla() {
  enOrden_ = false;
  const size_t previstas = std::max(inicios_.capacity(), inicios_.size());
  hashes_.reserve(previstas);
  for (size_t n = 0; n < inicios_.size(); ++n) hashes_.push_back(Hash(Texto(n)));
  size_t tamano = 64;
  while ((previstas + 1) * 2 > tamano) tamano *= 2;
  Reparte(tamano);
}

void ClavesVistas::Reparte(size_t tamano) {
  tabla_.assign(tamano, 0);
  for (size_t n = 0; n < hashes_.size(); ++n) {
    size_t i = hashes_[n] & (tabla_.size() - 1);
    while (tabla_[i] != 0) i = (i + 1) & (tabla_.size() - 1);
    tabla_[i] = Entrada(n, hashes_[n]);
  }
}

namespace {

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

CampoEdicion CampoDe(const QString& plegado) {
  if (plegado == QLatin1String("VERSIONCFDI")) return CampoEdicion::VersionCfdi;
  if (plegado.startsWith(QLatin1String("VERSION"))) return CampoEdicion::Version;
  if (plegado.startsWith(QLatin1String("REVISION"))) return CampoEdicion::Revision;
  if (plegado.contains(QLatin1String("PUBLICACION"))) return CampoEdicion::Publicacion;
  if (plegado.contains(QLatin1String("INICIO")) && plegado.contains(QLatin1String("VIGENCIA"))) return CampoEdicion::Inicio;
  return CampoEdicion::Ninguno;
}
}  // namespace

FilasCatalogo::FilasCatalogo(const DefCatalogo& def, const QString& hoja, const std::vector<int>& longitudes,
                             const std::vector<bool>& claves, ClavesVistas& vistas, std::vector<QVariant>& valores,
                             const QDate& corte, size_t hojasRestantes)
    : def_(def), hoja_(hoja), longitudes_(longitudes), claves_(claves), vistas_(vistas), valores_(valores),
      inicioValores_(valores.size()), inicioClaves_(vistas.Cuantas()), nombres_(NombresDe(def)), corte_(corte),
      hojasRestantes_(std::max<size_t>(1, hojasRestantes)) {
  Reinicia();
}

void FilasCatalogo::Reinicia() {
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

void FilasCatalogo::Previstas(int filas) {
  const size_t previstas = size_t(filas) * hojasRestantes_;
  valores_.reserve(valores_.size() + previstas * def_.columnas.size());
  vistas_.Reserva(previstas);
}

void FilasCatalogo::Fila(const FilaHoja& fila) {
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

FilasCatalogo::Fin FilasCatalogo::Termina() {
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

EdicionCatalogo FilasCatalogo::Edicion() const {
  EdicionCatalogo e = edicion_;
  e.plantilla = !sat_;
  if (!publicacion_.isValid() && inicioFilas_.isValid() && (!e.fecha.isValid() || inicioFilas_ > e.fecha))
    e.fecha = inicioFilas_;
  return e;
}

void FilasCatalogo::LeeEdicion(const FilaHoja& fila, size_t renglon) {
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

void FilasCatalogo::BuscaEncabezados(const FilaHoja& fila, size_t renglon) {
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

void FilasCatalogo::Adopta(std::vector<int> indices, const std::map<int, QStringList>& etiquetas, const FilaHoja& fila, bool sat) {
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

bool FilasCatalogo::ConfirmaEncabezado(const Pendiente& p, const FilaHoja& siguiente) const {
  const int clave = p.indices[0];
  if (FormaDeClave(CeldaDe(siguiente, clave)) && !FormaDeClave(CeldaDe(p.fila, clave))) return true;
  for (int c : p.nombradas) {
    if (c < 0 || CeldaDe(p.fila, c).tipo != Celda::Tipo::Texto) continue;
    const Celda& d = CeldaDe(siguiente, c);
    if (d.EsNumero() || d.tipo == Celda::Tipo::Fecha) return true;
  }
  return false;
}

bool FilasCatalogo::FormaDeClave(const Celda& c) const {
  if (c.EsNumero()) return true;
  if (c.tipo != Celda::Tipo::Texto) return false;
  const QString t = c.texto.trimmed();
  if (t.isEmpty() || std::any_of(t.begin(), t.end(), [](QChar ch) { return ch.isSpace(); })) return false;
  if (!longitudes_.empty() && longitudes_[0] > 0 && t.size() > longitudes_[0]) return false;
  const QString plegado = PliegaEncabezado(t);
  return std::none_of(nombres_.begin(), nombres_.end(),
                      [&](const NombresColumna& n) { return n.plegados.contains(plegado); });
}

bool FilasCatalogo::EnBlanco(const FilaHoja& fila) {
  return std::all_of(fila.begin(), fila.end(), [](const auto& c) { return EnBlanco(c.second); });
}

QStringList FilasCatalogo::Asigna(const std::map<int, QStringList>& etiquetas, bool sat) {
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

bool FilasCatalogo::PorLugar(const std::map<int, QStringList>& etiquetas) {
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

int FilasCatalogo::ColumnaInicioVigencia(const std::map<int, QStringList>& etiquetas) {
  for (const auto& [c, textos] : etiquetas)
    for (const QString& t : textos)
      if (t.contains(QLatin1String("INICIO")) && t.contains(QLatin1String("VIGENCIA"))) return c;
  return -1;
}

int FilasCatalogo::ColumnaFinVigencia(const std::map<int, QStringList>& etiquetas) {
  for (const auto& [c, textos] : etiquetas)
    for (const QString& t : textos)
      if (t.contains(QLatin1String("FIN")) && t.contains(QLatin1String("VIGENCIA"))) return c;
  return -1;
}

bool FilasCatalogo::Clasifica(const FilaHoja& fila) {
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

bool FilasCatalogo::EnBlanco(const Celda& c) {
  return c.EsVacia() || (c.tipo == Celda::Tipo::Texto && c.texto.trimmed().isEmpty());
}

void FilasCatalogo::Completa(const FilaHoja& fila) {
  const size_t ancho = def_.columnas.size(), inicio = valores_.size() - ancho;
  for (size_t j = 0; j < ancho; ++j) {
    if (indices_[j] < 0 || def_.clave.contains(def_.columnas[j].columna)) continue;
    const Celda& celda = CeldaDe(fila, indices_[j]);
    if (EnBlanco(celda)) continue;
    Conversion c = Convierte(def_.columnas[j], def_.familia, celda, longitudes_[j], claves_[j]);
    if (c.falla == Falla::Ninguna) valores_[inicio + j] = std::move(c.valor);
  }
}

bool FilasCatalogo::ConvierteFila(const FilaHoja& fila, size_t renglon) {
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
    Conversion c = Convierte(col, def_.familia, celda, longitudes_[j], claves_[j]);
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

