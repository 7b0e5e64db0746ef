#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class Conexion;

// Statements of the Ateb and Prodigia stamping adapters.
namespace AlmacenPac {

// TIPO_DOCUMENTO of the series' CLAFIEL row (first row; null read as empty);
// nullopt when the series has no row.
std::optional<QString> TipoDocumentoDeSerie(Conexion& con, const QString& serie);

// The header table of a document kind ("Facturas" -> FACTURAS ...), compared
// exactly; empty for any other kind.
QString TablaDeTipoDocumento(const QString& tipo);

// Ateb's response header: the whole text and its thirteen values, in the order of
// ColumnasEncabezadoAteb(), into the document's DATOS_RESPONSE row (never created).
const QStringList& ColumnasEncabezadoAteb();
void GuardaEncabezadoAteb(Conexion& con, const QString& serie, int folio, const QString& encabezado,
                          const QStringList& valores);

}  // namespace AlmacenPac
