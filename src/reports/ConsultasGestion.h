#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <utility>
#include <vector>

class Conexion;

// Statements of the management reports (issued documents by period or by
// series, folio, dates and client). Every value from the form is a parameter.

// What a report run is to show: a message, or a statement and the layout it feeds.
struct ConsultaGestion {
  QString mensaje;     // not empty: show it and run nothing
  QString sql;
  QVariantList parametros;
  QString tabla;       // header table of a one-kind list ("FACTURAS", ..., "PAGOS"); empty when combined
  bool pagos = false;  // the payment receipts list
};

// Filters of the general report as the form holds them.
struct FiltrosGeneral {
  QString rfc, nombre;  // client boxes
  QString serie;
  qint64 folioInicial = 0, folioFinal = 0;  // 0: not given
  bool conFechas = false;
  QDate desde, hasta;
};

// The filter lists of the reports form: every client's RFC, or every client's
// name (CONTRIBUYENTE), ascending by that column, NULL as "".
QStringList ColumnaClientesReporte(Conexion& con, bool rfc);
// Every branch's series of the five kinds above, branch by branch in the order
// read and, within a branch, in the columns' order; blank and NULL ones left out.
QStringList SeriesReporte(Conexion& con);

// Kind of a configured series: the document table whose series column of a
// branch holds it (a later column and a later branch win); empty when none.
QString TablaDeSerie(Conexion& con, const QString& serie);

// The general report's statement, or the message its filters call for.
ConsultaGestion ConsultaReporteGeneral(Conexion& con, const FiltrosGeneral& f);

// The period report's statement: the documents of `tabla` ("FACTURAS",
// "NOTASCRED", "NOTASCARGO", "NOTASDESC" or "PAGOS") dated in month `mes` of `anio`.
ConsultaGestion ConsultaReportePeriodo(const QString& tabla, int mes, int anio);

// Whether a run's statement gives at least one row.
bool TieneFilas(Conexion& con, const ConsultaGestion& c);
