#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/numeros/Decimal.h"

struct Sesion;

// The Liverpool detallista complement (content version 1.3.1, structure AMC8.1),
// captured before the document is issued: one stored line per printed line,
// parked in TEMP_ADDENDA until the invoice's save moves them to ADDENDA.
namespace AddendaLiverpool {

inline const QString kNombre = QStringLiteral("LIVERPOOL");
inline const QString kSerieTemporal = QStringLiteral("TEMPO");

// What the form captures (list entries as their texts).
struct Captura {
  QString cmbfac;        // status: "ORIGINAL", "COPY", "REEMPLAZA" or "DELETE"
  QString TxtOrden;
  QDate DTFecRef;
  QString CMBTOKEN, TXTTOKEN;
  QString TxtContraRecibo;
  QDate DTPCRecibo;
  QString Txtglnbuyer = QStringLiteral("7504000107903");
  QString TxtCtoCompras, TxtglnVendedor, Text1;
  QString Txtcargo = QStringLiteral("ALLOWANCE_GLOBAL");
  QString cmbgenerado, CmbTDes;
  Decimal TDBNdesc;
  QString CmbDescCGlobal;
  Decimal TDBNdescglobal;
};

// One line of the document in capture.
struct Linea {
  QString articulo, descripcion, unidad;
  Decimal cantidad, precio, importe;
};

// What is read from the invoice form.
struct Documento {
  QString cmbDocumento;     // "Factura", "Factura Global", "Nota de Crédito", "Traslado"
  QString txtImporteLetra;
  Decimal tdbSubtotal;
  std::vector<Linea> lineas;
  QString sRFCEmisor;
};

// The list entries of the form, in order.
const QStringList& EntradasEstatus();
const QStringList& EntradasToken();
const QStringList& EntradasGenerado();
const QStringList& EntradasTipoDescuento();
const QStringList& EntradasDescuentoGlobal();

// Why the capture cannot be built ("" when it can): a status is required, and a
// transfer carries no detallista.
QString Falta(const Captura& c, const Documento& d);

// The 47 + 24 x n lines, each with its leading tabs; every value escaped.
// `sinParentesis`: issuer RFCs whose amount in words goes without parentheses.
QStringList Lineas(const Captura& c, const Documento& d, const QStringList& sinParentesis);

// The installation's list "RFCImporteLetraSinParentesis" (separated by ";").
QStringList RfcsSinParentesis(Sesion& s);

// Parks the lines under series "TEMPO", FOLIO and FOLIO_TEMP `folioTemp` and the
// user (QUIEN), replacing what the user parked there before, in one transaction.
// False, after its message, when a line does not fit or the lines are not
// well-formed (nothing is changed then) or the database refuses.
bool Parquea(Sesion& s, qint32 folioTemp, const QStringList& lineas);

}  // namespace AddendaLiverpool
