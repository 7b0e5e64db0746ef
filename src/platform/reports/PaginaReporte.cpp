#include "platform/reports/PaginaReporte.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <memory>
#include <mutex>

#include "platform/reports/FormatoReporte.h"

namespace {
// Families the layouts name, as Windows knows them, and the installed family
// with the same metrics that stands in for each (fonts-liberation, fonts-dejavu).
struct Sustituto {
  const char* windows;
  const char* instalada;
};
constexpr Sustituto kSustitutos[] = {
    {"Arial", "Liberation Sans"},          {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},  {"Microsoft Sans Serif", "Liberation Sans"},
    {"Calibri", "Liberation Sans"},        {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},    {"Courier", "Liberation Mono"},
    {"Tahoma", "DejaVu Sans"},             {"Verdana", "DejaVu Sans"},
};
const char* const kFamiliaDeReserva = "DejaVu Sans";

QString FamiliaInstalada(const QString& familia) {
  static QHash<QString, QString> cache;
  auto it = cache.constFind(familia);
  if (it != cache.constEnd()) return *it;
  QString r;
  for (const auto& s : kSustitutos)
    if (familia.compare(QLatin1String(s.windows), Qt::CaseInsensitive) == 0 &&
        QFontDatabase::hasFamily(QLatin1String(s.instalada)))
      r = QLatin1String(s.instalada);
  if (r.isEmpty()) r = QFontDatabase::hasFamily(familia) ? familia : QString::fromLatin1(kFamiliaDeReserva);
  cache.insert(familia, r);
  return r;
}

Qt::Alignment Horizontal(Alineacion a) {
  return a == Alineacion::Centro ? Qt::AlignHCenter : a == Alineacion::Derecha ? Qt::AlignRight : Qt::AlignLeft;
}

// The font of `letra`; while a run measures texts on this thread, the same one
// for all its texts in that font, so that the font engine it resolves serves
// them all instead of being looked up for each text.
QFont FuenteRecordada(const Letra& letra);

// Lays a text out in `ancho` twips, one line under the other. A word wider than
// the line is broken where the line ends instead of running past it. Line ends
// keep their place in the text ("\r" counts as a blank), so that the lines
// point back into it.
void Compone(QTextLayout& l, const QString& texto, const Letra& letra, int ancho, Alineacion a) {
  QString t = texto;
  for (QChar& c : t) {
    if (c == QLatin1Char('\n')) c = QChar::LineSeparator;
    else if (c == QLatin1Char('\r')) c = QLatin1Char(' ');
  }
  l.setText(t);
  l.setFont(FuenteRecordada(letra));
  QTextOption o(Horizontal(a));
  o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  l.setTextOption(o);
  l.beginLayout();
  double y = 0;
  for (QTextLine linea = l.createLine(); linea.isValid(); linea = l.createLine()) {
    linea.setLineWidth(std::max(1, ancho));
    linea.setPosition(QPointF(0, y));
    y += linea.height();
  }
  l.endLayout();
}

// The layout of a text that the run on this thread measured and keeps, set to
// draw with alignment `a`; null when it keeps none.
QTextLayout* ComposicionRecordada(const QString& texto, const Letra& letra, int ancho, Alineacion a);

QRectF AreaImagen(const QRect& r, const QSize& tam, AjusteImagen ajuste) {
  if (ajuste == AjusteImagen::Estira || tam.isEmpty()) return r;
  QSizeF s = tam;
  if (ajuste == AjusteImagen::Ajusta) s.scale(r.size(), Qt::KeepAspectRatio);
  else s *= 15.0;  // clip: the picture at its own size, one pixel being 15 twips
  return QRectF(r.topLeft(), s);
}
}  // namespace

QFont Letra::Fuente() const {
  QFont f(FamiliaInstalada(familia));
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(puntos * 20))));
  f.setBold(negrita);
  f.setItalic(cursiva);
  f.setUnderline(subrayado);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

QImage ImagenDePagina(QImage imagen) {
  constexpr QRgb kNegro = 0xff000000, kBlanco = 0xffffffff;
  if (imagen.format() == QImage::Format_MonoLSB) imagen = imagen.convertToFormat(QImage::Format_Mono);
  if (imagen.format() != QImage::Format_Mono || imagen.colorCount() != 2 || imagen.color(0) != kBlanco ||
      imagen.color(1) != kNegro)
    return imagen;
  imagen.invertPixels();
  imagen.setColor(0, kNegro);
  imagen.setColor(1, kBlanco);
  return imagen;
}

namespace {
// Pictures of files as decoded, with what identifies the file's contents then.
struct ImagenLeida {
  qint64 tamano = -1;
  QDateTime modificado, cambiado;
  QImage imagen;
};
constexpr int kMaxImagenesLeidas = 16;
constexpr qsizetype kMaxBytesImagenLeida = 8 * 1024 * 1024;  // larger pictures are not kept
std::mutex candadoImagenes;
QHash<QString, ImagenLeida> imagenesLeidas;
}  // namespace

QImage ImagenDeArchivo(const QString& ruta) {
  const QFileInfo info(ruta);
  ImagenLeida actual{info.size(), info.lastModified(), info.metadataChangeTime(), {}};
  {
    const std::lock_guard<std::mutex> l(candadoImagenes);
    const auto it = imagenesLeidas.constFind(ruta);
    if (it != imagenesLeidas.constEnd() && it->tamano == actual.tamano && it->modificado == actual.modificado &&
        it->cambiado == actual.cambiado)
      return it->imagen;
  }
  actual.imagen = ImagenDePagina(QImage(ruta));
  if (!info.exists() || actual.imagen.sizeInBytes() > kMaxBytesImagenLeida) return actual.imagen;
  const std::lock_guard<std::mutex> l(candadoImagenes);
  if (imagenesLeidas.size() >= kMaxImagenesLeidas) imagenesLeidas.clear();
  imagenesLeidas.insert(ruta, actual);
  return actual.imagen;
}

QString TextoElemento(const Elemento& e, int numero, int total) {
  switch (e.resumen) {
    case ResumenCampo::NumeroPagina: return AplicaFormato(numero, e.formato);
    case ResumenCampo::TotalPaginas: return AplicaFormato(total, e.formato);
    case ResumenCampo::Ninguno: break;
  }
  return e.texto;
}

void PintaPagina(QPainter& p, const Pagina& pagina, int numero, int total) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (!pagina.marcaAgua.isNull()) {
    QSizeF s = pagina.marcaAgua.size();
    s.scale(QSizeF(pagina.ancho, pagina.alto), Qt::KeepAspectRatio);
    p.drawImage(QRectF(QPointF((pagina.ancho - s.width()) / 2, (pagina.alto - s.height()) / 2), s), pagina.marcaAgua);
  }
  for (const Elemento& e : pagina.elementos) {
    const QPen pluma(e.color, e.grosor);
    switch (e.tipo) {
      case Elemento::Tipo::Texto: {
        if (e.fondo.alpha() > 0) p.fillRect(e.rect, e.fondo);
        p.setPen(e.color);
        const QString texto = TextoElemento(e, numero, total);
        // A text the run measured is drawn as it was laid out then.
        QTextLayout propia;
        QTextLayout* l = ComposicionRecordada(texto, e.letra, e.rect.width(), e.alineacion);
        if (!l) {
          // The glyphs shaped to lay the text out are kept to draw it: without
          // this, drawing shapes the text again.
          propia.setCacheEnabled(true);
          Compone(propia, texto, e.letra, e.rect.width(), e.alineacion);
          l = &propia;
        }
        // What does not fit the control's box is not drawn over its neighbours.
        const bool recorta = !QRectF(e.rect).contains(l->boundingRect().translated(e.rect.topLeft()));
        if (recorta) {
          p.save();
          p.setClipRect(e.rect, Qt::IntersectClip);
        }
        l->draw(&p, e.rect.topLeft());
        if (recorta) p.restore();
        break;
      }
      case Elemento::Tipo::Linea:
        p.setPen(pluma);
        p.drawLine(e.rect.topLeft(), QPoint(e.rect.x() + e.rect.width(), e.rect.y() + e.rect.height()));
        break;
      case Elemento::Tipo::Rectangulo:
      case Elemento::Tipo::RectanguloRedondeado:
      case Elemento::Tipo::Elipse:
        p.setPen(e.grosor > 0 ? pluma : QPen(Qt::NoPen));
        p.setBrush(e.fondo.alpha() > 0 ? QBrush(e.fondo) : QBrush(Qt::NoBrush));
        if (e.tipo == Elemento::Tipo::Elipse) p.drawEllipse(e.rect);
        else if (e.tipo == Elemento::Tipo::RectanguloRedondeado) p.drawRoundedRect(e.rect, 150, 150);
        else p.drawRect(e.rect);
        p.setBrush(Qt::NoBrush);
        break;
      case Elemento::Tipo::Imagen:
        if (e.imagen.isNull()) break;
        p.save();
        p.setClipRect(e.rect);
        p.drawImage(AreaImagen(e.rect, e.imagen.size(), e.ajuste), e.imagen);
        p.restore();
        break;
    }
  }
  p.restore();
}

QImage ImagenPagina(const Pagina& pagina, int numero, int total, double dpi) {
  const double escala = dpi / 1440.0;
  QImage img(std::max(1, static_cast<int>(std::lround(pagina.ancho * escala))),
             std::max(1, static_cast<int>(std::lround(pagina.alto * escala))), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(escala, escala);
  PintaPagina(p, pagina, numero, total);
  return img;
}

namespace {
struct ClaveMedida {
  QString texto, familia;
  double puntos;
  int estilo, ancho;
  bool operator==(const ClaveMedida&) const = default;
};
size_t qHash(const ClaveMedida& c, size_t semilla = 0) {
  return qHashMulti(semilla, c.texto, c.familia, c.puntos, c.estilo, c.ancho);
}
// What a run keeps of a text it measured: its lines and, while the run keeps
// few enough characters laid out, the layout itself (glyphs shaped), to draw
// the text without laying it out again.
struct Medida {
  std::vector<LineaTexto> lineas;
  std::shared_ptr<QTextLayout> composicion;
};
// What a font's texts of one line measure: a line's bottom, as a layout gives
// it, and each character's advance (negative: not in the font).
struct MedidaLetra {
  QFontMetricsF metricas;
  int abajo = 0;
  QHash<char16_t, qreal> avances;
};
struct Medidas {
  QHash<ClaveMedida, Medida> textos;
  qsizetype caracteresCompuestos = 0;
  QHash<ClaveMedida, MedidaLetra> letras;  // by font (no text, no width)
  QHash<ClaveMedida, QFont> fuentes;       // by font (no text, no width)
};
// Characters of the layouts a run keeps at most: those of several full pages.
// A layout counts as at least kCaracteresPorComposicion characters, for what
// it keeps besides its glyphs.
constexpr qsizetype kMaxCaracteresCompuestos = 64 * 1024;
constexpr qsizetype kCaracteresPorComposicion = 64;
thread_local Medidas* medidasRecordadas = nullptr;

ClaveMedida ClaveDe(const QString& texto, const Letra& letra, int ancho) {
  return {texto, letra.familia, letra.puntos, (letra.negrita ? 1 : 0) | (letra.cursiva ? 2 : 0) | (letra.subrayado ? 4 : 0), ancho};
}

std::vector<LineaTexto> LineasDe(const QTextLayout& l) {
  std::vector<LineaTexto> r;
  for (int i = 0; i < l.lineCount(); ++i) {
    const QTextLine linea = l.lineAt(i);
    r.push_back({linea.textStart(), linea.textLength(), static_cast<int>(std::ceil(linea.y() + linea.height()))});
  }
  return r;
}

std::vector<LineaTexto> MideLineas(const QString& texto, const Letra& letra, int ancho) {
  QTextLayout l;
  Compone(l, texto, letra, ancho, Alineacion::Izquierda);
  return LineasDe(l);
}

// Characters whose glyphs the font draws as they stand, one after another:
// printable Latin without tabs, line ends or soft hyphens.
bool LatinSimple(char16_t c) { return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c < 0x180 && c != 0xad); }

// The lines of a text that fits one line with room to spare, without laying it
// out: one line as tall as every line of its font. Such a text is Latin the
// font holds, and its characters' advances add up to at most nine tenths of
// the width (what kerning may add stays within the rest). Empty otherwise.
std::vector<LineaTexto> UnaLineaHolgada(Medidas& m, const QString& texto, const Letra& letra, int ancho) {
  auto it = m.letras.find(ClaveDe(QString(), letra, 0));
  if (it == m.letras.end()) {
    MedidaLetra nueva{QFontMetricsF(letra.Fuente()), 0, {}};
    nueva.abajo = MideLineas(QStringLiteral("x"), letra, ancho).front().abajo;
    it = m.letras.insert(ClaveDe(QString(), letra, 0), std::move(nueva));
  }
  MedidaLetra& f = *it;
  qreal suma = 0;
  for (const QChar c : texto) {
    if (!LatinSimple(c.unicode())) return {};
    auto a = f.avances.constFind(c.unicode());
    if (a == f.avances.constEnd()) a = f.avances.insert(c.unicode(), f.metricas.inFont(c) ? f.metricas.horizontalAdvance(c) : -1);
    if (*a < 0) return {};
    suma += *a;
  }
  if (suma * 10 > qreal(ancho) * 9) return {};
  return {{0, static_cast<int>(texto.size()), f.abajo}};
}

QFont FuenteRecordada(const Letra& letra) {
  if (!medidasRecordadas) return letra.Fuente();
  const ClaveMedida clave = ClaveDe(QString(), letra, 0);
  auto it = medidasRecordadas->fuentes.constFind(clave);
  if (it == medidasRecordadas->fuentes.constEnd()) it = medidasRecordadas->fuentes.insert(clave, letra.Fuente());
  return *it;
}

QTextLayout* ComposicionRecordada(const QString& texto, const Letra& letra, int ancho, Alineacion a) {
  if (!medidasRecordadas || texto.isEmpty()) return nullptr;
  const auto it = medidasRecordadas->textos.constFind(ClaveDe(texto, letra, ancho));
  if (it == medidasRecordadas->textos.constEnd() || !it->composicion) return nullptr;
  // Alignment places the lines when they are drawn; where they break does not depend on it.
  QTextLayout* l = it->composicion.get();
  QTextOption o = l->textOption();
  o.setAlignment(Horizontal(a));
  l->setTextOption(o);
  return l;
}
}  // namespace

MedidasTextoRecordadas::MedidasTextoRecordadas() : propias_(medidasRecordadas == nullptr) {
  if (propias_) medidasRecordadas = new Medidas;
}

MedidasTextoRecordadas::~MedidasTextoRecordadas() {
  if (!propias_) return;
  delete medidasRecordadas;
  medidasRecordadas = nullptr;
}

namespace {
// The lines of a non-empty text as a run keeps them, measured the first time.
const std::vector<LineaTexto>& LineasRecordadas(const QString& texto, const Letra& letra, int ancho) {
  Medidas& m = *medidasRecordadas;
  const ClaveMedida clave = ClaveDe(texto, letra, ancho);
  auto it = m.textos.constFind(clave);
  if (it != m.textos.constEnd()) return it->lineas;
  Medida medida;
  const qsizetype caracteres = std::max(texto.size(), kCaracteresPorComposicion);
  if (m.caracteresCompuestos + caracteres <= kMaxCaracteresCompuestos) {
    m.caracteresCompuestos += caracteres;
    medida.composicion = std::make_shared<QTextLayout>();
    medida.composicion->setCacheEnabled(true);
    Compone(*medida.composicion, texto, letra, ancho, Alineacion::Izquierda);
    medida.lineas = LineasDe(*medida.composicion);
  } else {
    // Past the bound, a text is laid out again to be drawn: most need no layout to be measured.
    medida.lineas = UnaLineaHolgada(m, texto, letra, ancho);
    if (medida.lineas.empty()) medida.lineas = MideLineas(texto, letra, ancho);
  }
  return m.textos.insert(clave, std::move(medida))->lineas;
}
}  // namespace

std::vector<LineaTexto> LineasTexto(const QString& texto, const Letra& letra, int ancho) {
  if (texto.isEmpty()) return {};
  if (!medidasRecordadas) return MideLineas(texto, letra, ancho);
  return LineasRecordadas(texto, letra, ancho);
}

int AltoTexto(const QString& texto, const Letra& letra, int ancho) {
  if (texto.isEmpty()) return 0;
  if (!medidasRecordadas) {
    const auto lineas = MideLineas(texto, letra, ancho);
    return lineas.empty() ? 0 : lineas.back().abajo;
  }
  const auto& lineas = LineasRecordadas(texto, letra, ancho);
  return lineas.empty() ? 0 : lineas.back().abajo;
}
