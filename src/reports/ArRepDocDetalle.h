#pragma once
#include <memory>

#include "platform/reports/Reporte.h"
#include "reports/ArRepDoc.h"

struct Sesion;

// Lines of one listed document (sub-report of ARREPDOCDETALLE): article,
// description, quantity, price, discount and amount, the SAT keys and, when
// asked, each line's taxes. Design: disenos/ArRepDocDetalle.json.
class ARDetalleFactura : public Reporte {
public:
  explicit ARDetalleFactura(Sesion& sesion);
  qint16 IMPUESTOS = 0;  // 1: each line's taxes

private:
  void Detalle();
  Sesion& s_;
  qint16 lineas_ = 0;
  std::shared_ptr<Reporte> impuestos_;  // ArImpuestosPartida, handed each line's taxes
};

// "Reporte de Documentos Emitidos" with the lines of each document under it
// (portrait, "dd/mm/yyyy" dates, page N de M). Cancelled documents are
// highlighted, printed without lines and left out of the totals.
class ARREPDOCDETALLE : public Reporte {
public:
  explicit ARREPDOCDETALLE(Sesion& sesion);
  qint16 IMPUESTOS = 0;  // 1: each line's taxes
  // Header table of the listed documents ("FACTURAS", "NOTASCRED",
  // "NOTASCARGO" or "NOTASDESC"); anything else prints no lines.
  QString Tabla;

private:
  void Detalle();
  void PieReporte();
  Sesion& s_;
  std::shared_ptr<ARDetalleFactura> lineas_;
  SumasDocumentos sumas_;
};
