#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/reports/Reporte.h"

// Laid-out content of a section, or of a whole sub-report, in twips from its own
// top-left corner. `cortes` are the offsets where the content may go on on a
// new page (between the sections of a sub-report); `saltos` are the offsets of
// enabled page breaks.
struct Bloque {
  int alto = 0;
  std::vector<Elemento> elementos;
  std::vector<int> cortes;
  std::vector<int> saltos;
  // Appends another block under this one, taking its elements; its start
  // becomes a place to cut.
  void Anexa(Bloque&& otro);
  // Splits at `corte`, or higher up at a line end of a text that runs across it:
  // this keeps what starts above the cut, the result is the rest. A text across
  // the cut keeps its lines above it here and goes on with the others in the rest.
  Bloque Divide(int corte);
  // Where no page may end: from the top of each heading kept with what follows
  // it (exclusive) to the start of what it heads (inclusive), so that no page
  // ends with the heading and nothing of what it heads.
  std::vector<std::pair<int, int>> TramosSinCorte() const;
};

// Runs a layout: events, data rows, section layout and pagination. Used by
// Reporte::Ejecuta (pages) and by the sub-report areas (a block that flows
// inside its parent's section).
class MotorReporte {
public:
  explicit MotorReporte(Reporte& r) : r_(r) {}
  // Lays the report out on pages and hands each to `entrega` as soon as it is
  // complete, in order: the caller keeps, writes or drops it.
  using EntregaPagina = std::function<void(Pagina&&)>;
  void EjecutaEnPaginas(const EntregaPagina& entrega);
  Bloque EjecutaComoSubreporte(int profundidad);

  // Lays out controls under the growth rules: a label or field grows to its
  // wrapped text, a frame to its children, a sub-report to its rows; what lies
  // below a grown control moves down with it.
  // `marco`: the controls are a frame's, whose heading keeps with the first row
  // of the sub-report under it.
  Bloque Maqueta(const std::vector<std::unique_ptr<Control>>& controles, int altoMinimo, bool marco = false);

private:
  void Recorre(const std::function<void(Seccion&)>& procesa);
  void Enlaza(Seccion& s);
  void EnlazaControles(std::vector<std::unique_ptr<Control>>& controles);
  bool Formatea(Seccion& s);  // binds, runs the event; true when the section is to be printed
  Seccion* Unica(TipoSeccion tipo);

  // Pagination (top level only).
  void NuevaPagina(bool conEncabezado);
  void ColocaEncabezadoPagina();
  void TerminaPagina();
  void Coloca(Bloque b);
  void ColocaAlFondo(Bloque b);
  void ColocaEn(Bloque& b, int y);  // moves b's elements onto the page
  int Limite() const;

  Reporte& r_;
  int profundidad_ = 0;
  bool enPaginas_ = false;
  EntregaPagina entrega_;
  Pagina pagina_;    // the page being laid out
  int paginas_ = 0;  // pages begun so far
  int y_ = 0, inicioCuerpo_ = 0, reservaPie_ = 0;
  // A detail line is being placed; the page it was laid out for shows the page header.
  bool colocandoDetalle_ = false, conEncabezadoPagina_ = false;
};
