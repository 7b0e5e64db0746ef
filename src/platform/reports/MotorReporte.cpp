#include "platform/reports/MotorReporte.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/numeros/Decimal.h"
#include "platform/reports/FormatoReporte.h"

namespace {
constexpr int kProfundidadMaxima = 16;

Elemento::Tipo TipoDeForma(TipoForma f) {
  switch (f) {
    case TipoForma::Elipse: return Elemento::Tipo::Elipse;
    case TipoForma::RectanguloRedondeado: return Elemento::Tipo::RectanguloRedondeado;
    case TipoForma::Rectangulo: break;
  }
  return Elemento::Tipo::Rectangulo;
}

Elemento ElementoDe(const Control& c, int alto) {
  Elemento e;
  e.nombre = c.nombre;
  e.rect = QRect(c.izquierda, c.arriba, c.ancho, alto);
  e.color = c.color;
  e.fondo = c.fondo;
  e.grosor = c.grosor;
  switch (c.tipo) {
    case TipoControl::Etiqueta:
    case TipoControl::Campo:
      e.tipo = Elemento::Tipo::Texto;
      e.texto = c.texto;
      e.letra = c.letra;
      e.alineacion = c.alineacion;
      e.resumen = c.resumen;
      e.formato = c.formato;
      e.conSiguiente = c.conSiguiente;
      break;
    case TipoControl::Linea: e.tipo = Elemento::Tipo::Linea; break;
    case TipoControl::Forma: e.tipo = TipoDeForma(c.forma); break;
    case TipoControl::Imagen:
      e.tipo = Elemento::Tipo::Imagen;
      e.imagen = c.imagen;
      e.ajuste = c.ajuste;
      break;
    default: break;
  }
  return e;
}

// Top and bottom of the area a control takes at design (lines may run upwards).
int Arriba(const Control& c) { return c.tipo == TipoControl::Linea ? std::min(c.arriba, c.arriba + c.alto) : c.arriba; }
int Abajo(const Control& c) { return c.tipo == TipoControl::Linea ? std::max(c.arriba, c.arriba + c.alto) : c.arriba + c.alto; }

// Height that controls take as they stand, without running sub-reports (the
// room kept for the page footer before its event runs).
int AltoDiseno(const std::vector<std::unique_ptr<Control>>& controles, int alto) {
  for (const auto& c : controles) {
    if (!c->visible) continue;
    int abajo = Abajo(*c);
    if (c->tipo == TipoControl::Marco) abajo = c->arriba + AltoDiseno(c->controles, c->alto);
    if ((c->tipo == TipoControl::Etiqueta || c->tipo == TipoControl::Campo) && c->crece)
      abajo = c->arriba + std::max(c->alto, AltoTexto(c->texto, c->letra, c->ancho));
    alto = std::max(alto, abajo);
  }
  return alto;
}

// A text at the top of the frame that ends right above `sub` (within a line's
// gap) and spans its width: the heading of its rows.
bool TieneEncabezado(const std::vector<std::unique_ptr<Control>>& controles, const Control& sub) {
  constexpr int kHolgura = 60;
  return std::any_of(controles.begin(), controles.end(), [&](const auto& p) {
    const Control& t = *p;
    return t.visible && (t.tipo == TipoControl::Etiqueta || t.tipo == TipoControl::Campo) && t.arriba == 0 && Abajo(t) <= sub.arriba &&
           Abajo(t) >= sub.arriba - kHolgura && t.izquierda <= sub.izquierda && t.izquierda + t.ancho >= sub.izquierda + sub.ancho;
  });
}

// The controls of a section or frame left out for want of a value: a field
// that names a label and prints nothing, and a label that visible controls name
// (a caption its fields, a heading its captions) when none of them prints.
QSet<QString> SinValor(const std::vector<std::unique_ptr<Control>>& controles) {
  QHash<QString, std::vector<const Control*>> nombrados;
  for (const auto& p : controles)
    if (p->visible && !p->rotulo.isEmpty() && (p->tipo == TipoControl::Campo || p->tipo == TipoControl::Etiqueta))
      nombrados[p->rotulo].push_back(p.get());
  QSet<QString> fuera;
  if (nombrados.isEmpty()) return fuera;
  QHash<const Control*, bool> imprime;
  std::function<bool(const Control&, int)> Imprime = [&](const Control& c, int nivel) {
    if (const auto it = imprime.constFind(&c); it != imprime.constEnd()) return *it;
    bool si = true;
    if (c.tipo == TipoControl::Campo && !c.rotulo.isEmpty()) si = !c.texto.trimmed().isEmpty();
    else if (const auto n = nombrados.constFind(c.nombre); n != nombrados.constEnd() && nivel < 8)
      si = std::any_of(n->begin(), n->end(), [&](const Control* h) { return h != &c && Imprime(*h, nivel + 1); });
    imprime.insert(&c, si);
    return si;
  };
  for (const auto& p : controles)
    if (p->visible && (!p->rotulo.isEmpty() || nombrados.contains(p->nombre)) && !Imprime(*p, 0)) fuera << p->nombre;
  return fuera;
}

// Whether a control that grows with its text would take another height with
// another page count among those a run may keep from its first pass.
bool AltoSegunTotal(const Control& c) {
  const auto alto = [&c](int total) { return std::max(c.alto, AltoTexto(AplicaFormato(total, c.formato), c.letra, c.ancho)); };
  const int uno = alto(1);
  for (int total = 2; total <= Reporte::kPaginasPrimeraPasada; ++total)
    if (alto(total) != uno) return true;
  return false;
}

bool SeParte(const Elemento& e) {
  return e.tipo == Elemento::Tipo::Rectangulo || e.tipo == Elemento::Tipo::RectanguloRedondeado ||
         (e.tipo == Elemento::Tipo::Linea && e.rect.width() == 0);
}
}  // namespace

void Bloque::Anexa(Bloque&& otro) {
  cortes.push_back(alto);
  elementos.reserve(elementos.size() + otro.elementos.size());
  for (Elemento& e : otro.elementos) {
    e.rect.translate(0, alto);
    elementos.push_back(std::move(e));
  }
  for (int c : otro.cortes) cortes.push_back(alto + c);
  for (int s : otro.saltos) saltos.push_back(alto + s);
  alto += otro.alto;
}

namespace {
bool EsTextoPartible(const Elemento& e) {
  return e.tipo == Elemento::Tipo::Texto && e.resumen == ResumenCampo::Ninguno && !e.texto.isEmpty();
}

// Where a text that runs across `corte` may be cut: the end of its last line
// that ends above the cut (its own top when none does). -1 when all its lines fit
// above the cut.
int CorteDeTexto(const Elemento& e, int corte) {
  const auto lineas = LineasTexto(e.texto, e.letra, e.rect.width());
  if (lineas.empty() || e.rect.y() + lineas.back().abajo <= corte) return -1;
  int r = e.rect.y();
  for (const LineaTexto& l : lineas)
    if (e.rect.y() + l.abajo <= corte) r = e.rect.y() + l.abajo;
  return r;
}

// The first lines of a text, up to the character `hasta`, without the line end there.
QString Primeras(const QString& texto, int hasta) {
  QString r = texto.left(hasta);
  while (r.endsWith(QLatin1Char('\n')) || r.endsWith(QLatin1Char('\r'))) r.chop(1);
  return r;
}
}  // namespace

std::vector<std::pair<int, int>> Bloque::TramosSinCorte() const {
  std::vector<std::pair<int, int>> tramos;
  for (const Elemento& h : elementos) {
    if (!h.conSiguiente) continue;
    // What the heading heads starts with the first item under it.
    const int abajo = h.rect.y() + h.rect.height();
    int siguiente = alto;
    for (const Elemento& e : elementos) {
      const int arriba = std::min(e.rect.top(), e.rect.top() + e.rect.height());
      if (&e != &h && arriba >= abajo) siguiente = std::min(siguiente, arriba);
    }
    tramos.emplace_back(h.rect.y(), siguiente);
  }
  return tramos;
}

Bloque Bloque::Divide(int corte) {
  // A text that runs across the cut is cut between two of its lines: the cut
  // moves up to the last line end that every such text shares, so that no line
  // is lost at the foot of a page or drawn over it. A text whose first line
  // cannot fit at the very top is left as it is.
  for (bool cambia = true; cambia;) {
    cambia = false;
    for (const Elemento& e : elementos) {
      if (!EsTextoPartible(e) || e.rect.y() >= corte || e.rect.y() + e.rect.height() <= corte) continue;
      const int c = CorteDeTexto(e, corte);
      if (c > 0 && c < corte) {
        corte = c;
        cambia = true;
      }
    }
  }
  Bloque resto;
  resto.alto = std::max(0, alto - corte);
  std::vector<Elemento> quedan;
  for (Elemento& e : elementos) {
    const int arriba = std::min(e.rect.top(), e.rect.top() + e.rect.height());
    if (arriba >= corte) {
      e.rect.translate(0, -corte);
      resto.elementos.push_back(std::move(e));
      continue;
    }
    const int abajo = e.rect.y() + e.rect.height();
    if (EsTextoPartible(e) && abajo > corte && CorteDeTexto(e, corte) == corte) {
      // Its lines below the cut go on at the top of the rest.
      const auto lineas = LineasTexto(e.texto, e.letra, e.rect.width());
      int desde = static_cast<int>(e.texto.size());
      for (const LineaTexto& l : lineas)
        if (e.rect.y() + l.abajo > corte) {
          desde = l.inicio;
          break;
        }
      Elemento sigue = e;
      sigue.texto = e.texto.mid(desde);
      sigue.rect = QRect(e.rect.x(), 0, e.rect.width(), abajo - corte);
      e.texto = Primeras(e.texto, desde);
      e.rect.setHeight(corte - e.rect.y());
      resto.elementos.push_back(std::move(sigue));
    } else if (SeParte(e) && abajo > corte && e.rect.height() > 0) {
      // A box or a vertical line that runs across the cut goes on on the next page.
      Elemento sigue = e;
      sigue.rect = QRect(e.rect.x(), 0, e.rect.width(), abajo - corte);
      e.rect.setHeight(corte - e.rect.y());
      resto.elementos.push_back(std::move(sigue));
    }
    quedan.push_back(std::move(e));
  }
  elementos = std::move(quedan);
  for (int c : cortes)
    if (c > corte) resto.cortes.push_back(c - corte);
  for (int s : saltos)
    if (s > corte) resto.saltos.push_back(s - corte);
  std::erase_if(cortes, [&](int c) { return c >= corte; });
  std::erase_if(saltos, [&](int s) { return s >= corte; });
  alto = corte;
  return resto;
}

Bloque MotorReporte::Maqueta(const std::vector<std::unique_ptr<Control>>& controles, int altoMinimo, bool marco) {
  struct Item {
    const Control* c;
    int alto;         // height after growth
    Bloque interior;  // frame children or sub-report rows, from the control's corner
    int desplazamiento = 0;
  };
  const QSet<QString> sinValor = SinValor(controles);
  std::vector<Item> items;
  for (const auto& p : controles) {
    const Control& c = *p;
    if (!c.visible || (!sinValor.isEmpty() && sinValor.contains(c.nombre))) continue;
    Item it{&c, c.alto, {}};
    switch (c.tipo) {
      case TipoControl::Etiqueta:
      case TipoControl::Campo:
        if (c.crece) it.alto = std::max(c.alto, AltoTexto(c.texto, c.letra, c.ancho));
        break;
      case TipoControl::Marco:
        it.interior = Maqueta(c.controles, c.alto, true);
        it.alto = it.interior.alto;
        break;
      case TipoControl::SubReporte:
        if (c.subreporte) {
          // The sub-report reads within its parent's run.
          struct Comparte {
            Reporte& sub;
            std::shared_ptr<Reporte::Lecturas> antes;
            ~Comparte() { sub.lecturas_ = std::move(antes); }
          } comparte{*c.subreporte, std::exchange(c.subreporte->lecturas_, r_.lecturas_)};
          it.interior = MotorReporte(*c.subreporte).EjecutaComoSubreporte(profundidad_ + 1);
          // In a frame, a heading right above the sub-report keeps with its first
          // row: no page ends between them.
          if (!marco || !TieneEncabezado(controles, c)) it.interior.cortes.push_back(0);
          it.interior.cortes.push_back(it.interior.alto);
          it.alto = std::max(c.alto, it.interior.alto);
        }
        break;
      case TipoControl::SaltoPagina:
        it.alto = 0;
        break;
      default: break;
    }
    items.push_back(std::move(it));
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return Arriba(*a.c) < Arriba(*b.c); });
  // A control moves down by the growth of every control that ends above it.
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = 0; j < i; ++j) {
      const Item& g = items[j];
      const int crecimiento = g.c->tipo == TipoControl::Linea ? 0 : g.alto - g.c->alto;
      if (Abajo(*g.c) <= Arriba(*items[i].c))
        items[i].desplazamiento = std::max(items[i].desplazamiento, g.desplazamiento + std::max(0, crecimiento));
    }

  Bloque b;
  b.alto = altoMinimo;
  for (Item& it : items) {
    const Control& c = *it.c;
    const int y = c.arriba + it.desplazamiento;
    switch (c.tipo) {
      case TipoControl::Marco:
      case TipoControl::SubReporte:
        for (Elemento& e : it.interior.elementos) {
          e.rect.translate(c.izquierda, y);
          b.elementos.push_back(std::move(e));
        }
        for (int k : it.interior.cortes) b.cortes.push_back(y + k);
        for (int k : it.interior.saltos) b.saltos.push_back(y + k);
        break;
      case TipoControl::SaltoPagina:
        if (c.habilitado) b.saltos.push_back(y);
        break;
      default: {
        Elemento e = ElementoDe(c, it.alto);
        e.rect.moveTop(y);
        if (c.tipo == TipoControl::Linea) e.rect = QRect(c.izquierda, y, c.ancho, c.alto);
        b.elementos.push_back(std::move(e));
      }
    }
    b.alto = std::max(b.alto, std::max(y, y + (c.tipo == TipoControl::Linea ? c.alto : it.alto)));
  }
  std::sort(b.cortes.begin(), b.cortes.end());
  std::sort(b.saltos.begin(), b.saltos.end());
  return b;
}

void MotorReporte::EnlazaControles(std::vector<std::unique_ptr<Control>>& controles) {
  const DatosReporte& d = r_.datos_;
  const bool hayFila = r_.filaActual_ >= 0 && r_.filaActual_ < static_cast<int>(d.filas.size());
  for (auto& p : controles) {
    Control& c = *p;
    if (c.tipo == TipoControl::Marco) EnlazaControles(c.controles);
    if (c.resumen != ResumenCampo::Ninguno) {
      // While laying out, the page number and the page count of the first pass;
      // a drawn page shows the final count (see TextoElemento).
      const int n = c.resumen == ResumenCampo::NumeroPagina ? r_.paginaActual_ : r_.totalPaginas_;
      if (c.resumen == ResumenCampo::TotalPaginas && enPaginas_ && r_.pasada_ == 1) {
        r_.menorTotalEnlazado_ = std::min(r_.menorTotalEnlazado_, n);
        r_.totalEnControlQueCrece_ = r_.totalEnControlQueCrece_ || (c.crece && AltoSegunTotal(c));
      }
      c.texto = enPaginas_ ? AplicaFormato(n, c.formato) : QString();
      continue;
    }
    if (c.campo.isEmpty() || (c.tipo != TipoControl::Campo && c.tipo != TipoControl::Imagen)) continue;
    if (!hayFila) {
      c.valor = QVariant();
      if (c.tipo == TipoControl::Campo) c.texto.clear();
      else c.imagen = QImage();
      continue;
    }
    const int i = d.Indice(c.campo);
    if (i < 0)
      throw ErrorReporte{QStringLiteral("El control %1 está ligado a la columna «%2», que el origen de datos no tiene.")
                             .arg(c.nombre, c.campo)};
    c.valor = d.filas[r_.filaActual_].value(i);
    if (c.tipo == TipoControl::Campo)
      c.texto = c.ceroSinValor && !c.valor.isNull() && Decimal::DeVariant(c.valor).EsCero() ? QString() : AplicaFormato(c.valor, c.formato);
    else c.imagen = ImagenDePagina(QImage::fromData(c.valor.toByteArray()));
  }
}

void MotorReporte::Enlaza(Seccion& s) { EnlazaControles(s.controles); }

bool MotorReporte::Formatea(Seccion& s) {
  Enlaza(s);
  if (s.alFormatear) s.alFormatear(r_);
  return s.visible;
}

Seccion* MotorReporte::Unica(TipoSeccion tipo) {
  for (Seccion* s : r_.Secciones())
    if (s->tipo == tipo) return s;
  return nullptr;
}

void MotorReporte::Recorre(const std::function<void(Seccion&)>& procesa) {
  std::vector<Seccion*> encabezados, pies;
  Seccion* detalle = nullptr;
  for (Seccion* s : r_.Secciones()) {
    if (s->tipo == TipoSeccion::EncabezadoGrupo) encabezados.push_back(s);
    if (s->tipo == TipoSeccion::PieGrupo) pies.push_back(s);
    if (s->tipo == TipoSeccion::Detalle && !detalle) detalle = s;
  }
  if (encabezados.size() != pies.size())
    throw ErrorReporte{QStringLiteral("El diseño tiene %1 encabezados de grupo y %2 pies de grupo.")
                           .arg(encabezados.size()).arg(pies.size())};
  const int grupos = static_cast<int>(encabezados.size());
  // Footers are declared innermost first: group g (outermost 0) closes with pies[grupos - 1 - g].
  auto pie = [&](int g) -> Seccion& { return *pies[grupos - 1 - g]; };
  const DatosReporte& d = r_.datos_;
  const int filas = static_cast<int>(d.filas.size());
  auto corte = [&](int g, int fila) {
    const QString& col = encabezados[g]->columnaCorte;
    if (col.isEmpty()) return QVariant();
    const int i = d.Indice(col);
    if (i < 0)
      throw ErrorReporte{QStringLiteral("El grupo %1 se corta por la columna «%2», que el origen de datos no tiene.")
                             .arg(encabezados[g]->nombre, col)};
    return d.filas[fila].value(i);
  };

  r_.filaActual_ = filas > 0 ? 0 : -1;
  if (Seccion* s = Unica(TipoSeccion::EncabezadoReporte)) procesa(*s);
  for (int i = 0; i < filas; ++i) {
    r_.filaActual_ = i;
    int abre = i == 0 ? 0 : grupos;
    for (int g = 0; i > 0 && g < grupos; ++g)
      if (!encabezados[g]->columnaCorte.isEmpty() && corte(g, i - 1).toString() != corte(g, i).toString()) {
        abre = g;
        break;
      }
    if (i > 0 && abre < grupos) {
      r_.filaActual_ = i - 1;
      for (int g = grupos - 1; g >= abre; --g) procesa(pie(g));
      r_.filaActual_ = i;
    }
    for (int g = abre; g < grupos; ++g) procesa(*encabezados[g]);
    if (detalle) procesa(*detalle);
  }
  if (filas > 0) {
    r_.filaActual_ = filas - 1;
    for (int g = grupos - 1; g >= 0; --g) procesa(pie(g));
  }
  if (Seccion* s = Unica(TipoSeccion::PieReporte)) procesa(*s);
}

Bloque MotorReporte::EjecutaComoSubreporte(int profundidad) {
  if (profundidad > kProfundidadMaxima)
    throw ErrorReporte{QStringLiteral("Los subreportes se anidan más de %1 niveles (¿un subreporte se contiene a sí mismo?).")
                           .arg(kProfundidadMaxima)};
  profundidad_ = profundidad;
  if (r_.alIniciar) r_.alIniciar(r_);
  r_.CargaDatos();
  Bloque flujo;
  bool trasEncabezado = false;
  Recorre([&](Seccion& s) {
    if (!Formatea(s)) return;
    const size_t cortes = flujo.cortes.size();
    flujo.Anexa(Maqueta(s.controles, s.alto));
    // A group header keeps with the row under it: no page ends between them.
    if (trasEncabezado) flujo.cortes.erase(flujo.cortes.begin() + static_cast<std::ptrdiff_t>(cortes));
    trasEncabezado = s.tipo == TipoSeccion::EncabezadoGrupo;
  });
  if (!flujo.cortes.empty() && flujo.cortes.front() == 0) flujo.cortes.erase(flujo.cortes.begin());
  if (r_.alTerminar) r_.alTerminar(r_);
  return flujo;
}

void MotorReporte::EjecutaEnPaginas(const EntregaPagina& entrega) {
  enPaginas_ = true;
  entrega_ = entrega;
  if (r_.alIniciar) r_.alIniciar(r_);
  r_.CargaDatos();
  // The page header of page 1 goes under the report header.
  const bool conEncabezadoReporte = Unica(TipoSeccion::EncabezadoReporte) != nullptr;
  NuevaPagina(!conEncabezadoReporte);
  Recorre([&](Seccion& s) {
    if (s.tipo == TipoSeccion::EncabezadoPagina || s.tipo == TipoSeccion::PiePagina) return;
    if (Formatea(s)) {
      if (s.tipo == TipoSeccion::PieReporte && s.alFondo) ColocaAlFondo(Maqueta(s.controles, s.alto));
      else {
        colocandoDetalle_ = s.tipo == TipoSeccion::Detalle;
        Coloca(Maqueta(s.controles, s.alto));
        colocandoDetalle_ = false;
      }
    }
    if (s.tipo == TipoSeccion::EncabezadoReporte && paginas_ == 1) ColocaEncabezadoPagina();
  });
  TerminaPagina();
}

int MotorReporte::Limite() const { return r_.altoPagina - r_.margenInferior - reservaPie_; }

void MotorReporte::NuevaPagina(bool conEncabezado) {
  if (paginas_ > 0) TerminaPagina();
  pagina_ = Pagina();
  pagina_.ancho = r_.anchoPagina;
  pagina_.alto = r_.altoPagina;
  pagina_.marcaAgua = r_.marcaAgua;
  r_.paginaActual_ = ++paginas_;
  if (r_.pasada_ == 1) r_.totalPaginas_ = r_.paginaActual_;
  y_ = inicioCuerpo_ = r_.margenSuperior;
  Seccion* pie = Unica(TipoSeccion::PiePagina);
  reservaPie_ = pie && pie->visible ? AltoDiseno(pie->controles, pie->alto) : 0;
  if (conEncabezado) ColocaEncabezadoPagina();
}

void MotorReporte::ColocaEncabezadoPagina() {
  Seccion* s = Unica(TipoSeccion::EncabezadoPagina);
  // Further page headers (a page's own heading) go above the first, each when
  // its event leaves it visible.
  for (Seccion* otro : r_.Secciones())
    if (otro != s && otro->tipo == TipoSeccion::EncabezadoPagina && Formatea(*otro)) {
      Bloque b = Maqueta(otro->controles, otro->alto);
      ColocaEn(b, y_);
      y_ += b.alto;
    }
  // A line that goes on on a new page keeps the column titles it was laid out
  // under, even when the header's event, counting that line as printed, hid them.
  const bool repite = colocandoDetalle_ && conEncabezadoPagina_;
  conEncabezadoPagina_ = s && (Formatea(*s) || repite);
  if (conEncabezadoPagina_) {
    Bloque b = Maqueta(s->controles, s->alto);
    ColocaEn(b, y_);
    y_ += b.alto;
  }
  inicioCuerpo_ = y_;
}

void MotorReporte::TerminaPagina() {
  Seccion* s = Unica(TipoSeccion::PiePagina);
  if (s && Formatea(*s)) {
    Bloque b = Maqueta(s->controles, s->alto);
    ColocaEn(b, r_.altoPagina - r_.margenInferior - b.alto);
  }
  entrega_(std::move(pagina_));
}

void MotorReporte::ColocaEn(Bloque& b, int y) {
  for (Elemento& e : b.elementos) {
    e.rect.translate(r_.margenIzquierdo, y);
    pagina_.elementos.push_back(std::move(e));
  }
  b.elementos.clear();
}

void MotorReporte::ColocaAlFondo(Bloque b) {
  // A footer with an enabled page break, or taller than a page, flows as any section.
  const bool saltos = std::any_of(b.saltos.begin(), b.saltos.end(), [&](int s) { return s > 0 && s < b.alto; });
  if (!saltos && b.alto > Limite() - y_ && y_ > inicioCuerpo_) NuevaPagina(true);
  if (saltos || b.alto > Limite() - y_) return Coloca(std::move(b));
  y_ = Limite() - b.alto;
  ColocaEn(b, y_);
  y_ += b.alto;
}

void MotorReporte::Coloca(Bloque b) {
  for (;;) {
    const int disponible = Limite() - y_;
    const bool paginaVacia = y_ <= inicioCuerpo_;
    const auto salto = std::find_if(b.saltos.begin(), b.saltos.end(), [&](int s) { return s > 0 && s < b.alto; });
    const int parte = salto != b.saltos.end() ? *salto : b.alto;
    if (parte <= disponible) {
      if (salto == b.saltos.end()) {
        ColocaEn(b, y_);
        y_ += b.alto;
        return;
      }
      Bloque resto = b.Divide(parte);
      ColocaEn(b, y_);
      NuevaPagina(true);
      b = std::move(resto);
      continue;
    }
    int corte = 0;
    const auto tramos = b.TramosSinCorte();
    const auto dejaEncabezadoSolo = [&](int c) {
      return std::any_of(tramos.begin(), tramos.end(), [c](const auto& t) { return t.first < c && c <= t.second; });
    };
    for (int c : b.cortes)
      if (c > 0 && c <= disponible && c < parte && !dejaEncabezadoSolo(c)) corte = c;
    if (corte == 0 && !paginaVacia) {
      NuevaPagina(true);
      continue;
    }
    if (corte == 0) {
      if (disponible <= 0) {  // page header and footer leave no room: print it anyway
        ColocaEn(b, y_);
        y_ += b.alto;
        return;
      }
      corte = disponible;
    }
    Bloque resto = b.Divide(corte);
    ColocaEn(b, y_);
    NuevaPagina(true);
    b = std::move(resto);
  }
}
