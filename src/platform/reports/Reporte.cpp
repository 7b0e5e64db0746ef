#include "platform/reports/Reporte.h"
#include "platform/reports/FilasConsulta.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/db/Conexion.h"
#include "platform/db/ConsultaContinua.h"
#include "platform/db/LecturaFilas.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/MotorReporte.h"

namespace {
// Column names compare without regard to case or accents.
QString Pliega(const QString& s) {
  // Most names are plain ASCII, which decomposes to itself.
  if (std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; })) return s.toUpper();
  QString r;
  for (QChar c : s.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) r += c.toUpper();
  return r;
}

void Indexa(const std::vector<std::unique_ptr<Control>>& controles, QHash<QString, Control*>& indice) {
  for (const auto& c : controles) {
    if (!c) continue;
    const QString clave = c->nombre.toCaseFolded();
    if (!indice.contains(clave)) indice.insert(clave, c.get());
    Indexa(c->controles, indice);
  }
}
}  // namespace

int DatosReporte::Indice(const QString& columna) const {
  if (indexadas_ != columnas) {
    indices_.clear();
    asPedidas_.clear();
    for (int i = columnas.size() - 1; i >= 0; --i) indices_.insert(Pliega(columnas[i]), i);
    indexadas_ = columnas;
  }
  auto hallada = asPedidas_.constFind(columna);
  if (hallada == asPedidas_.constEnd()) hallada = asPedidas_.insert(columna, indices_.value(Pliega(columna), -1));
  return hallada.value();
}

QString DatosReporte::Texto(int fila, const QString& columna) const {
  const int i = Indice(columna);
  if (i < 0 || fila < 0 || fila >= static_cast<int>(filas.size())) return {};
  const QVariant v = filas[fila].value(i);
  return v.isNull() ? QString() : v.toString();
}

bool Control::CargaImagen(const QString& archivo) {
  imagen = QImage(archivo);
  return !imagen.isNull();
}

struct Reporte::Consulta {
  Conexion* conexion;
  QString sql;
  QVariantList parametros;
  std::optional<ConsultaEncabezadoYLineas> enDosPartes;
};

// Reads sent ahead for a run, by the same names as the run's reads.
struct Reporte::Anticipadas {
  std::unique_ptr<LoteLecturas> lote;
  QHash<QString, size_t> porClave;
};

struct Reporte::Lecturas {
  QHash<QString, DatosReporte> filas;  // by connection, statement and values
  std::shared_ptr<Anticipadas> anticipadas;
};

namespace {
// What names a read among those of a run; false when a value has no exact text
// form (the read then runs every time).
bool ClaveLectura(const Conexion& con, const QString& sql, const QVariantList& parametros, QString& clave) {
  clave = QString::number(reinterpret_cast<quintptr>(&con)) + QChar(0x1e) + sql;
  for (const QVariant& v : parametros) {
    clave += QChar(0x1f);
    if (v.isNull()) {
      clave += QLatin1Char('N');
      continue;
    }
    switch (v.typeId()) {
      case QMetaType::QString: case QMetaType::QByteArray: case QMetaType::Int: case QMetaType::UInt:
      case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Bool: case QMetaType::QDate:
      case QMetaType::QDateTime:
        break;
      case QMetaType::Double:
        clave += QString::number(v.typeId()) + QLatin1Char(':') + QString::number(v.toDouble(), 'g', 17);
        continue;
      default:
        return false;
    }
    clave += QString::number(v.typeId()) + QLatin1Char(':') + v.toString();
  }
  return true;
}
}  // namespace

Reporte::Reporte() = default;
Reporte::~Reporte() = default;

Seccion& Reporte::AgregaSeccion(TipoSeccion tipo, const QString& nombre, int alto) {
  auto s = std::make_unique<Seccion>();
  s->tipo = tipo;
  s->nombre = nombre;
  s->alto = alto;
  secciones_.push_back(std::move(s));
  return *secciones_.back();
}

Seccion& Reporte::SeccionDe(const QString& nombre) {
  for (auto& s : secciones_)
    if (s->nombre.compare(nombre, Qt::CaseInsensitive) == 0) return *s;
  throw ErrorReporte{QStringLiteral("El reporte no tiene la sección %1.").arg(nombre)};
}

bool Reporte::TieneSeccion(const QString& nombre) const {
  for (auto& s : secciones_)
    if (s->nombre.compare(nombre, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void Reporte::QuitaSeccion(const QString& nombre) {
  SeccionDe(nombre);
  std::erase_if(secciones_, [&](const std::unique_ptr<Seccion>& s) { return s->nombre.compare(nombre, Qt::CaseInsensitive) == 0; });
  controles_.clear();
}

// How many controls each section holds: what the index of controls was built for.
// Controls leave a layout through CargaDescripcion, CambiaDiseno, QuitaSeccion
// and a run, which build the index again; a handler adds controls to a section
// or moves them between sections, which changes this.
size_t Reporte::FormaControles() const {
  size_t forma = secciones_.size();
  for (const auto& s : secciones_) forma = forma * 1000003u + s->controles.size();
  return forma;
}

Control* Reporte::Busca(const QString& nombre) const {
  const size_t forma = FormaControles();
  if (forma != formaControles_ || controles_.isEmpty()) {
    controles_.clear();
    for (const auto& s : secciones_) Indexa(s->controles, controles_);
    formaControles_ = forma;
    comoPedidos_.clear();
  }
  // Handlers ask for the same names row after row: a name as asked is folded once.
  auto hallado = comoPedidos_.constFind(nombre);
  if (hallado == comoPedidos_.constEnd()) hallado = comoPedidos_.insert(nombre, controles_.value(nombre.toCaseFolded(), nullptr));
  return hallado.value();
}

Control& Reporte::ControlDe(const QString& nombre) {
  if (Control* c = Busca(nombre)) return *c;
  throw ErrorReporte{QStringLiteral("El reporte no tiene el control %1.").arg(nombre)};
}

bool Reporte::TieneControl(const QString& nombre) const { return Busca(nombre) != nullptr; }

std::vector<Seccion*> Reporte::Secciones() {
  std::vector<Seccion*> r;
  for (auto& s : secciones_) r.push_back(s.get());
  return r;
}

void Reporte::FijaConsulta(Conexion& conexion, const QString& sql, const QVariantList& parametros) {
  consulta_ = std::make_unique<Consulta>(Consulta{&conexion, sql, parametros, std::nullopt});
}

void Reporte::FijaConsulta(Conexion& conexion, const ConsultaEncabezadoYLineas& consulta) {
  consulta_ = std::make_unique<Consulta>(Consulta{&conexion, {}, {}, consulta});
}

void Reporte::FijaFilas(DatosReporte filas) {
  consulta_.reset();
  datos_ = std::move(filas);
}

void Reporte::CargaDatos() {
  filaActual_ = -1;
  if (!consulta_) return;
  const Consulta& c = *consulta_;
  if (!c.enDosPartes) {
    datos_ = Lee(*c.conexion, c.sql, c.parametros);
    return;
  }
  // The rows put together are kept for the second pass, as a read is.
  const ConsultaEncabezadoYLineas& p = *c.enDosPartes;
  QString clave, claveEncabezado;
  const bool guarda = lecturas_ && ClaveLectura(*c.conexion, p.sqlLineas, p.parametrosLineas, clave) &&
                      ClaveLectura(*c.conexion, p.sqlEncabezado, p.parametrosEncabezado, claveEncabezado);
  clave += QChar(0x1d) + claveEncabezado;
  if (guarda)
    if (const auto it = lecturas_->filas.constFind(clave); it != lecturas_->filas.constEnd()) {
      datos_ = *it;
      return;
    }
  datos_ = FilasConEncabezado(FilasDeConsulta(*c.conexion, p.sqlEncabezado, p.parametrosEncabezado),
                              FilasDeConsulta(*c.conexion, p.sqlLineas, p.parametrosLineas), p.deEncabezado);
  if (guarda) lecturas_->filas.insert(clave, datos_);
}

DatosReporte Reporte::Lee(Conexion& con, const QString& sql, const QVariantList& parametros) {
  return Lee(con, sql, parametros, &FilasDeConsulta);
}

DatosReporte Reporte::LeePorClave(Conexion& con, const QString& sql, const QVariantList& parametros) {
  return Lee(con, sql, parametros, &FilasPorClave);
}

DatosReporte Reporte::Lee(Conexion& con, const QString& sql, const QVariantList& parametros, LectorFilas lee) {
  QString clave;
  if (!lecturas_ || !ClaveLectura(con, sql, parametros, clave)) return lee(con, sql, parametros);
  auto it = lecturas_->filas.constFind(clave);
  if (it != lecturas_->filas.constEnd()) return *it;
  std::optional<Registros> anticipada;
  if (const Anticipadas* a = lecturas_->anticipadas.get(); a && a->porClave.contains(clave))
    anticipada = a->lote->Toma(a->porClave.value(clave));
  return *lecturas_->filas.insert(clave, anticipada ? FilasDeRegistros(*anticipada) : lee(con, sql, parametros));
}

void Reporte::Anticipa(Conexion& con, std::unique_ptr<LoteLecturas> lote) {
  auto a = std::make_shared<Anticipadas>();
  for (size_t i = 0; i < lote->Lecturas().size(); ++i) {
    QString clave;
    if (ClaveLectura(con, lote->Lecturas()[i].sql, lote->Lecturas()[i].parametros, clave)) a->porClave.insert(clave, i);
  }
  a->lote = std::move(lote);
  anticipadas_ = std::move(a);
}

std::optional<Registros> Reporte::TomaAnticipada(Conexion& con, const QString& sql, const QVariantList& parametros) {
  const Anticipadas* a = lecturas_ ? lecturas_->anticipadas.get() : nullptr;
  QString clave;
  if (!a || !ClaveLectura(con, sql, parametros, clave) || !a->porClave.contains(clave)) return std::nullopt;
  return a->lote->Toma(a->porClave.value(clave));
}

Registros Reporte::TomaOConsulta(Conexion& con, const QString& sql, const QVariantList& parametros) {
  if (std::optional<Registros> enviada = TomaAnticipada(con, sql, parametros)) return std::move(*enviada);
  return con.Consulta(sql, parametros);
}

DatosReporte FilasDeConsulta(Conexion& con, const QString& sql, const QVariantList& parametros) {
  // Read through at once: on PostgreSQL the rows come one by one, never the whole result.
  Registros rs = ConsultaContinua(con, sql, parametros);
  return FilasDeRegistros(rs);
}

DatosReporte FilasPorClave(Conexion& con, const QString& sql, const QVariantList& parametros) {
  LoteLecturas lote(con, {{sql, parametros}});
  std::optional<Registros> leidas = lote.Toma(0);
  return leidas ? FilasDeRegistros(*leidas) : FilasDeConsulta(con, sql, parametros);
}

DatosReporte FilasDeRegistros(Registros& rs) {
  DatosReporte d;
  for (int i = 0; i < rs.Columnas(); ++i) d.columnas << rs.NombreColumna(i);
  // A value equal to the one above it shares its copy: a document's rows repeat
  // its header's columns (seal, certificate, QR image) on every line.
  const QVariantList* anterior = nullptr;
  while (rs.Siguiente()) {
    QVariantList fila;
    fila.reserve(d.columnas.size());
    for (int i = 0; i < d.columnas.size(); ++i) {
      QVariant v = rs.Valor(i);
      if (anterior) {
        const QVariant& arriba = anterior->at(i);
        if (arriba.metaType() == v.metaType() && arriba.isNull() == v.isNull() && arriba == v) v = arriba;
      }
      fila << std::move(v);
    }
    d.filas.push_back(std::move(fila));
    anterior = &d.filas.back();
  }
  return d;
}

DatosReporte FilasConEncabezado(const DatosReporte& encabezado, const DatosReporte& lineas,
                                const std::vector<bool>& deEncabezado) {
  DatosReporte d;
  qsizetype e = 0, l = 0;
  for (const bool delEncabezado : deEncabezado)
    d.columnas << (delEncabezado ? encabezado.columnas.value(e++) : lineas.columnas.value(l++));
  if (encabezado.filas.empty()) return d;  // the join has no row either
  const QVariantList& cabeza = encabezado.filas.front();
  d.filas.reserve(lineas.filas.size());
  for (const QVariantList& linea : lineas.filas) {
    QVariantList fila;
    fila.reserve(d.columnas.size());
    e = l = 0;
    for (const bool delEncabezado : deEncabezado) fila << (delEncabezado ? cabeza.value(e++) : linea.value(l++));
    d.filas.push_back(std::move(fila));
  }
  return d;
}

bool Reporte::FinDeDatos() const { return filaActual_ < 0 || filaActual_ >= static_cast<int>(datos_.filas.size()); }

QVariant Reporte::Valor(const QString& columna) const {
  const int i = datos_.Indice(columna);
  if (i < 0) throw ErrorReporte{QStringLiteral("El origen de datos del reporte no tiene la columna «%1».").arg(columna)};
  if (FinDeDatos()) throw ErrorReporte{QStringLiteral("No hay renglón actual para leer la columna «%1».").arg(columna)};
  return datos_.filas[filaActual_].value(i);
}

QString Reporte::Texto(const QString& columna) const {
  const QVariant v = Valor(columna);
  return v.isNull() ? QString() : v.toString();
}

namespace {
// State of the sections and controls, kept to start the second pass as the first.
struct EstadoDiseno {
  struct Seccion {
    int alto;
    bool visible;
    QString columnaCorte;
    bool alFondo;
    size_t controles;  // the section's own controls at design
  };
  std::vector<Seccion> secciones;
  std::vector<PropiedadesControl> controles;  // depth first
};

void Recorre(std::vector<std::unique_ptr<Control>>& controles, const std::function<void(Control&)>& f) {
  for (auto& c : controles) {
    f(*c);
    Recorre(c->controles, f);
  }
}

// The layout properties a run's format events change to lay a document out:
// where a control stands, its size and whether it shows.
struct Geometria {
  int izquierda = 0, arriba = 0, ancho = 0, alto = 0;
  bool visible = true;
  bool operator==(const Geometria&) const = default;
};
Geometria GeometriaDe(const PropiedadesControl& c) { return {c.izquierda, c.arriba, c.ancho, c.alto, c.visible}; }
void FijaGeometria(PropiedadesControl& c, const Geometria& g) {
  c.izquierda = g.izquierda;
  c.arriba = g.arriba;
  c.ancho = g.ancho;
  c.alto = g.alto;
  c.visible = g.visible;
}

// Depth first, the first `propios[i]` controls of section i with their children:
// the controls a run found, without those its format events added after them.
std::vector<Control*> ControlesEnOrden(std::vector<std::unique_ptr<Seccion>>& secciones, const std::vector<size_t>& propios) {
  std::vector<Control*> todos;
  for (size_t i = 0; i < secciones.size() && i < propios.size(); ++i)
    for (size_t j = 0; j < secciones[i]->controles.size() && j < propios[i]; ++j) {
      Control& c = *secciones[i]->controles[j];
      todos.push_back(&c);
      Recorre(c.controles, [&](Control& h) { todos.push_back(&h); });
    }
  return todos;
}
}  // namespace

struct Reporte::CorridaAnterior {
  struct Seccion {
    int alto, altoFinal;
    bool visible, visibleFinal;
    size_t controles;  // the section's own controls when the run began
  };
  std::vector<Seccion> secciones;
  std::vector<std::pair<Geometria, Geometria>> controles;  // depth first: at the start, at the end
};

// Puts back what the last run moved, resized, hid or added, where nothing has
// changed it since: what a caller set between two runs stays.
void Reporte::DeshaceCorridaAnterior() {
  if (!anterior_) return;
  const CorridaAnterior a = std::move(*anterior_);
  anterior_.reset();
  if (a.secciones.size() != secciones_.size()) return;
  std::vector<size_t> propios;
  for (size_t i = 0; i < secciones_.size(); ++i) {
    Seccion& s = *secciones_[i];
    const CorridaAnterior::Seccion& e = a.secciones[i];
    if (s.alto == e.altoFinal) s.alto = e.alto;
    if (s.visible == e.visibleFinal) s.visible = e.visible;
    propios.push_back(e.controles);
  }
  const std::vector<Control*> todos = ControlesEnOrden(secciones_, propios);
  if (todos.size() == a.controles.size())
    for (size_t k = 0; k < todos.size(); ++k)
      if (GeometriaDe(*todos[k]) == a.controles[k].second) FijaGeometria(*todos[k], a.controles[k].first);
  for (size_t i = 0; i < secciones_.size(); ++i)
    if (secciones_[i]->controles.size() > propios[i]) secciones_[i]->controles.resize(propios[i]);
  controles_.clear();
}

void Reporte::Ejecuta() {
  // A run starts from the design, not from where the last run's format events left it.
  DeshaceCorridaAnterior();
  paginas_.reset();
  pdf_.reset();
  numeroPaginas_ = 0;
  // What the run reads and measures is kept until it ends: the second pass takes it again.
  MedidasTextoRecordadas medidas;
  struct FinLecturas {
    Reporte& r;
    bool completa = false;
    ~FinLecturas() {
      r.lecturas_.reset();
      if (completa) return;
      // A failed run leaves no pages and no file.
      r.paginas_.reset();
      r.pdf_.reset();
    }
  } fin{*this};
  lecturas_ = std::make_shared<Lecturas>();
  lecturas_->anticipadas = std::move(anticipadas_);
  EstadoDiseno estado;
  for (auto& s : secciones_) {
    estado.secciones.push_back({s->alto, s->visible, s->columnaCorte, s->alFondo, s->controles.size()});
    Recorre(s->controles, [&](Control& c) { estado.controles.push_back(c); });
  }
  // When the run ends, or fails, it notes where it found and left the layout,
  // for the next run to start from where this one started.
  struct AlSalir {
    Reporte& r;
    const EstadoDiseno& estado;
    ~AlSalir() {
      auto a = std::make_unique<CorridaAnterior>();
      std::vector<size_t> propios;
      for (size_t i = 0; i < estado.secciones.size() && i < r.secciones_.size(); ++i) {
        const auto& e = estado.secciones[i];
        a->secciones.push_back({e.alto, r.secciones_[i]->alto, e.visible, r.secciones_[i]->visible, e.controles});
        propios.push_back(e.controles);
      }
      const std::vector<Control*> ahora = ControlesEnOrden(r.secciones_, propios);
      if (ahora.size() == estado.controles.size())
        for (size_t k = 0; k < ahora.size(); ++k) a->controles.push_back({GeometriaDe(estado.controles[k]), GeometriaDe(*ahora[k])});
      r.anterior_ = std::move(a);
    }
  } alSalir{*this, estado};
  pasada_ = 1;
  totalPaginas_ = 0;
  pasadaConsultada_ = false;
  menorTotalEnlazado_ = std::numeric_limits<int>::max();
  totalEnControlQueCrece_ = false;
  // The first pass counts the pages; those of a short run are kept, for a run
  // that ends there (a long one lays them out again, holding no more than a few).
  std::vector<Pagina> primeras;
  int primera = 0;
  MotorReporte(*this).EjecutaEnPaginas([&](Pagina&& p) {
    if (++primera <= kPaginasPrimeraPasada) primeras.push_back(std::move(p));
    else std::vector<Pagina>().swap(primeras);
  });
  // The pages of the pass that stands go to the PDF, or are kept.
  auto conserva = [this](Pagina&& p, int numero, int total) {
    if (pdf_) return pdf_->Agrega(p, numero, total);
    p.elementos.shrink_to_fit();  // a kept page keeps no room to grow
    paginas_->push_back(std::move(p));
  };
  auto prepara = [&] {
    if (archivoPdf_.isEmpty()) paginas_ = std::make_shared<Paginas>();
    else pdf_ = std::make_unique<PdfPorPaginas>(archivoPdf_, caption);
  };
  auto termina = [&](int paginas) {
    pasada_ = 0;
    paginaActual_ = totalPaginas_ = numeroPaginas_ = paginas;
    fin.completa = true;
    // Report end sees the finished pages (a layout may export them there).
    if (alTerminar) alTerminar(*this);
  };
  // A page count bound in the first pass is drawn as the final one; it shapes
  // the layout only through a control that grows with its text.
  if (unaPasadaSiCabe && primera <= kPaginasPrimeraPasada && !pasadaConsultada_ &&
      (!totalEnControlQueCrece_ || menorTotalEnlazado_ >= primera)) {
    prepara();
    for (int i = 0; i < primera; ++i) conserva(std::move(primeras[size_t(i)]), i + 1, primera);
    return termina(primera);
  }
  std::vector<Pagina>().swap(primeras);
  auto segunda = [&] {
    size_t i = 0, k = 0;
    for (auto& s : secciones_) {
      s->alto = estado.secciones[i].alto;
      s->visible = estado.secciones[i].visible;
      s->columnaCorte = estado.secciones[i].columnaCorte;
      s->alFondo = estado.secciones[i].alFondo;
      // Controls a format event added (rows for more entries than designed) go:
      // the second pass adds them again from the design.
      s->controles.resize(estado.secciones[i++].controles);
      controles_.clear();
      Recorre(s->controles, [&](Control& c) { static_cast<PropiedadesControl&>(c) = estado.controles[k++]; });
    }
    pasada_ = 2;
    totalPaginas_ = primera;
    int paginas = 0;
    MotorReporte(*this).EjecutaEnPaginas([&](Pagina&& p) {
      ++paginas;
      conserva(std::move(p), paginas, primera);
    });
    return paginas;
  };
  prepara();
  int paginas = segunda();
  if (paginas != primera && pdf_) {
    // The pages drawn showed the first pass's count: they are laid out again
    // and kept, to show the count they come to.
    pdf_.reset();
    paginas_ = std::make_shared<Paginas>();
    paginas = segunda();
  }
  termina(paginas);
}

QImage ImagenMarcaAgua(const QString& texto, const QColor& color) {
  // A Letter-proportioned picture with the text along its rising diagonal.
  QImage img(816, 1056, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  Letra l;
  l.negrita = true;
  QFont f = l.Fuente();
  f.setPixelSize(200);
  const double diagonal = std::hypot(img.width(), img.height());
  QFontMetricsF m(f);
  const double ancho = std::max(1.0, m.horizontalAdvance(texto));
  f.setPixelSize(std::max(10, static_cast<int>(200 * diagonal * 0.8 / ancho)));
  p.setFont(f);
  p.setPen(color);
  p.translate(img.width() / 2.0, img.height() / 2.0);
  p.rotate(-std::atan2(img.height(), img.width()) * 180.0 / M_PI);
  p.drawText(QRectF(-diagonal / 2, -diagonal / 4, diagonal, diagonal / 2), Qt::AlignCenter, texto);
  return img;
}
