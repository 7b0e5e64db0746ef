#pragma once
#include <QMap>
#include <QString>
#include <memory>
#include <vector>

#include "platform/reports/Reporte.h"
#include "reports/GeneraReporte.h"

struct Sesion;

// The payment receipt of CFDI 4.0 with the payments complement 2.0 (ArPago40):
// issuer, stamp identifiers, receiver, the fixed concept line, the complement
// (sub-report tree ArSubPagos) and the stamp block. The design is
// disenos/ArPago40.json; this class adds the band handlers. At report end a
// previewed receipt's rows are removed and, unless the viewer stays open, the
// PDF is written and the viewer closed.
class ArPago40 : public Reporte {
public:
  explicit ArPago40(Sesion& sesion);

  QString sSerie;
  qint32 lFolio = 0;
  double registros = 0;  // related documents of the receipt
  double paginas = 0;    // pages of the printout (the real count once known)
  QString RUTA;
  bool IsPreview = false;
  bool MustStateOpen = false;
  int opcion = 0, mostrarimg = 0, DESGLOCE = 0;

private:
  void EncabezadoReporte();
  void Detalle();
  void Complemento();
  void Relacionados();
  void PiePagina();
  void PieReporte();
  void AlTerminar();

  Sesion& sesion_;
  std::shared_ptr<Reporte> subPagos_;
};

// The payment receipt of CFDI 3.3 with the payments complement 1.0 (ArPago33):
// one block per payment (its row of the data source; rows of one CONTROL_RP form
// one payment), the documents it settles (ArDocRelPagos), the related CFDI and the
// stamp block. Each payment's block starts from its design, then hides the rows
// that payment does not have.
//
// The customer layouts of the same receipt (ArClientes.h) are this layout with
// another design and the switches of FormaPago33.
struct FormaPago33 {
  QString diseno;  // a variant of disenos/ArClientes.json; empty: disenos/ArPago33.json
  QString docPagados = QStringLiteral("ArDocRelPagos");          // sub-report of the paid documents
  QString relacionados = QStringLiteral("ArDocRelacionados");    // sub-report of the related CFDI
  // Place of issue: the postal code with the branch's city and state and the
  // branch's name beside it; the postal code, city and state; city and state alone.
  enum class Lugar { ConSucursal, CodigoCiudadEstado, CiudadEstado } lugar = Lugar::ConSucursal;
  // Report end: the PDF is written (and the viewer closed) when opcion is 1 and
  // the layout is not kept open; otherwise whenever it is not kept open.
  bool exportaPorOpcion = false;
};

class ArPago33 : public Reporte {
public:
  explicit ArPago33(Sesion& sesion) : ArPago33(sesion, FormaPago33{}) {}
  ArPago33(Sesion& sesion, FormaPago33 forma);
  const FormaPago33& Forma() const { return forma_; }

  QString sSerie;
  qint32 lFolio = 0;
  double registros = 0, paginas = 0;
  QString RUTA;
  bool IsPreview = false;
  bool MustStateOpen = false;
  int opcion = 0, mostrarimg = 0, DESGLOCE = 0;

private:
  void EncabezadoReporte();
  void Pago();
  void Detalle();
  void Relacionados();
  void PieReporte();

  Sesion& sesion_;
  FormaPago33 forma_;
  std::vector<std::pair<QString, bool>> disenoPago_;  // the payment band's controls as designed: name, visible
  std::vector<std::pair<QString, int>> lineasPago_;   // its side lines as designed: name, height
};

// Two receipt layouts in the style of the invoice printouts, one row per
// concept line with the payments complement under the lines (ArSubPagos, one
// row per payment). Their designs are ArPago40's with the overrides of
// disenos/ArPagosVariantes.json. Nothing removes rows at report end.
//
// ArPagos: the short receiver block with the purchase order; a receipt issued
// with a test certificate (number starting with "3") carries the legend
// "ESTE DOCUMENTO CUENTA CON INFORMACIÓN NO OFICIAL.". With TIPO "1" the report
// end writes RUTA + client + series + folio + ".PDF" (and the same name under
// RUTA2 when given) and closes the viewer.
class ArPagos : public Reporte {
public:
  explicit ArPagos(Sesion& sesion);

  QString sSerie;
  qint32 lFolio = 0;
  double registros = 0, paginas = 0;
  QString RUTA, RUTA2, TIPO, client;
  int opcion = 0, mostrarimg = 0, DESGLOCE = 0;

private:
  Sesion& sesion_;
  std::shared_ptr<Reporte> subPagos_;
  bool certificadoPrueba_ = false;
};

// ArPagos40: ArPago40's header with the global-information block ("FACTURA
// GLOBAL" for the general public); with opcion 1 the report end writes
// RUTA + series + folio + ".pdf" and closes the viewer.
class ArPagos40 : public Reporte {
public:
  explicit ArPagos40(Sesion& sesion);

  QString sSerie;
  qint32 lFolio = 0;
  double registros = 0, paginas = 0;
  QString RUTA;
  int opcion = 0, mostrarimg = 0, DESGLOCE = 0;

private:
  Sesion& sesion_;
  std::shared_ptr<Reporte> subPagos_;
};

// The tables a previewed payment receipt is removed from, in order.
const QStringList& TablasVistaPreviaPago();

// Builds one of the payments-complement sub-reports by name ("ArSubPagos",
// "ArSubRecepcionPagos", "ArDocRelPagos40", "ArDocRelPago_OLD", ...), with its handlers and the
// children it attaches.
std::shared_ptr<Reporte> CreaSubreportePagos(Sesion& sesion, const QString& nombre);

// Report end of a top-level printout of this area: a previewed unstamped
// document's rows are removed (one transaction), then, unless the viewer stays
// open, the PDF is written to `ruta` (a file name with a path separator is
// refused) and the viewer closed. A failed clean-up is shown through the
// session's messages; a PDF not written throws ErrorReporte for the caller.
void TerminaImpresion(Sesion& sesion, Reporte& reporte, const QStringList& tablasVistaPrevia,
                      const std::function<void()>& trasLimpieza, bool IsPreview, bool MustStateOpen,
                      const QString& ruta, const QString& serie, qint32 folio);
