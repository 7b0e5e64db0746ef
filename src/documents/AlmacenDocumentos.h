#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QStringList>
#include <optional>
#include <vector>

class Conexion;
struct TipoDocumento;

// Every statement of the documents browser and its actions, with '?' parameters.
// Table and column names come only from the kinds table (TiposDocumento), never
// from a value.
namespace AlmacenDocumentos {

QStringList Sucursales(Conexion& con);
// Series of a branch and kind (TIPO_DOCUMENTO compared without regard to case).
QStringList Series(Conexion& con, const QString& sucursal, const QString& tipoSerie);
// Distinct receiver RFCs or names of a kind's documents, NULL as "", ascending.
QStringList Rfcs(Conexion& con, const TipoDocumento& tipo);
QStringList Nombres(Conexion& con, const TipoDocumento& tipo);
// (RFC, name) of the documents whose RFC equals `rfc`, in the order read; the
// distinct (name, RFC) pairs of those whose name equals `nombre`.
std::vector<std::pair<QString, QString>> ClientesPorRfc(Conexion& con, const TipoDocumento& tipo, const QString& rfc);
std::vector<std::pair<QString, QString>> ClientesPorNombre(Conexion& con, const TipoDocumento& tipo,
                                                           const QString& nombre);
// The clients' catalog (CLIENTES): every RFC or every name (CONTRIBUYENTE),
// ascending, NULL as "".
QStringList ColumnaClientes(Conexion& con, bool rfc);
// The series of every branch in a SUCURSALES series column (SERIEFACTURA,
// SERIENOTACREDITO, ...), in the order read, NULL as ""; empty for another column.
QStringList SeriesDeSucursales(Conexion& con, const QString& columna);

// The six series columns of a branch, in the regenerator's order (SERIEFACTURA,
// SERIENOTACREDITO, SERIENOTACARGO, SERIENOTADESCUENTO, SERIERET, SERIEPAGO), a
// NULL as an invalid value; empty when the branch has no row.
QVariantList SeriesDeSucursal(Conexion& con, const QString& sucursal);
// The QR regenerator's series of a branch: its invoice, credit, charge and
// discount note columns, in that order, empty and NULL ones left out; none when
// the branch has no row.
QStringList SeriesComprobantesDeSucursal(Conexion& con, const QString& sucursal);
// Header rows of a series with a folio in [desde, hasta] (`tabla` one of the
// document header tables).
qint64 CuentaFolios(Conexion& con, const QString& tabla, const QString& serie, int desde, int hasta);
// The date of a document of `tabla`; invalid when there is none.
QDateTime FechaEnTabla(Conexion& con, const QString& tabla, const QString& serie, int folio);
// The stored stamp of a document: TIMBRADO, and whether it has its QR image.
struct TimbreGuardado {
  QString timbrado;
  bool conImagen = false;
};
std::optional<TimbreGuardado> TimbreDe(Conexion& con, const QString& serie, int folio);

// The regenerator's marks: the legacy approval (NOAPROB, ANIOAPROB) of a
// document's electronic data; the removal of its electronic-data and response
// rows; DARUZAR (with the approval put back when given); GENFACTURA 'A'.
std::optional<std::pair<QVariant, QVariant>> AprobacionDe(Conexion& con, const QString& serie, int folio);
void BorraDatosElectronicos(Conexion& con, const QString& serie, int folio);
void MarcaRegenerado(Conexion& con, const QString& serie, int folio, int marca,
                     const std::optional<std::pair<QVariant, QVariant>>& aprobacion);
void MarcaGenerado(Conexion& con, const QString& tabla, const QString& serie, int folio);

// Electronic-data rows with a UUID, of every kind and branch.
int TotalTimbrados(Conexion& con);
// The first document left in cancellation (code 211 or 214).
std::optional<std::pair<QString, int>> DocumentoEnCancelacion(Conexion& con);

// A payment receipt, not cancelled, that cites the document; its series and folio.
std::optional<std::pair<QString, int>> PagoActivoDe(Conexion& con, const QString& serie, int folio);
// Internal cancellation: the header's CANCELADA = 1, nothing else.
void CancelaInterna(Conexion& con, const TipoDocumento& tipo, const QString& serie, int folio);

// The series' output folder (CLAFIEL.RUTA), when the series has a row.
std::optional<QString> RutaSerie(Conexion& con, const QString& serie);
// The document's date (FECHA); an invalid date when there is none.
QDateTime FechaDocumento(Conexion& con, const TipoDocumento& tipo, const QString& serie, int folio);

}  // namespace AlmacenDocumentos
