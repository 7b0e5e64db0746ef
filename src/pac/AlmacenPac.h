#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "platform/numeros/Decimal.h"

class Conexion;

// The SQL of the PAC area, one named, parameter-bound statement per need. Table
// and column names that vary come from the fixed lists below, never from input.
namespace AlmacenPac {
// A stored cancellation code of a request still in process (the receiver has
// still to answer, or the SAT to settle it): the documents show "En Proceso De
// Cancelación" while their code is one of these.
inline bool CodigoEnProceso(const QString& codigo) {
  return codigo == QLatin1String("211") || codigo == QLatin1String("214");
}

// Header tables a document may live in; anything else is refused.
bool EsTablaEncabezado(const QString& tabla);

// PAC names of the active YOQ_MULTIPAC rows, by ascending PRINCIPAL.
QStringList PacsActivos(Conexion& con);

// SOAP action and post URL of one service of a PAC (null columns stay invalid).
enum class Servicio { Timbrado, Cancelacion, TimbradoRetencion, CancelacionRetencion };
struct Endpoint {
  bool existe = false;
  QVariant soap, post;
};
Endpoint EndpointDe(Conexion& con, const QString& pac, Servicio servicio);

// PROVEEDORTIMBRADO and ERRORTIMBRADO of the document's DATOS_RESPONSE row.
void AnotaIntento(Conexion& con, const QString& serie, int folio, const QString& pac, const QString& error);
// PROVEEDORTIMBRADO alone, committed before the document is posted to `pac`: a
// program killed while it waits for the answer still knows which PAC may hold
// the stamp.
void AnotaEnvio(Conexion& con, const QString& serie, int folio, const QString& pac);
// The document's last post was answered with a refusal: that PAC holds no
// stamp of it (ENVIOINCIERTO 0; AnotaEnvio sets it to 1 before each post).
void AnotaRechazo(Conexion& con, const QString& serie, int folio);
// Whether the document's last post may have been stamped at its PAC: its answer
// never came, or was no refusal (a row written before the column, too).
bool EnvioIncierto(Conexion& con, const QString& serie, int folio);
// The PAC the document was last sent to; empty when it never was.
QString UltimoPac(Conexion& con, const QString& serie, int folio);

// Adds one stamp to today's counter row (or starts it).
void CuentaTimbre(Conexion& con, const QString& rfc, const QString& donde);

struct Timbre {
  QString timbrado, selloSAT, certificadoSAT, fechaTimbrado, uuid;
  // A stamp is whole with its UUID, the SAT's seal and the SAT's certificate number.
  bool Completo() const {
    return !uuid.trimmed().isEmpty() && !selloSAT.trimmed().isEmpty() && !certificadoSAT.trimmed().isEmpty();
  }
};
// Stores the document's stamp; a first stamp is counted in today's row (as
// CuentaTimbre, for `rfc` at workstation `donde`) in the same transaction, so
// every stored stamp is counted exactly once. False when the document has no row,
// and when it already holds a stamp with another UUID: that stamp is kept and the
// refused one goes to the program's log.
bool GuardaTimbre(Conexion& con, const QString& serie, int folio, const Timbre& t, const QString& rfc,
                  const QString& donde);
// Keeps the issuer's printed lines of a CFDI as they are now (EMISOR_TIMBRADO),
// for its printouts to state the issuer of its stamp: the company row, the
// document's branch and, when its place of issue is another branch's postal
// code, that branch. Called where a document's first stamp is stored, in that
// transaction (GuardaTimbre does); nothing is kept for a withholding document
// (its printout states no address) nor for a document without a company row.
void GuardaEmisorTimbrado(Conexion& con, const QString& serie, int folio);

// Stores the QR image; false when the document has no DATOSELECTRONICA row.
bool GuardaImagenCBB(Conexion& con, const QString& serie, int folio, const QByteArray& imagen);

// The header table of a series from the branches' series columns (empty: none).
QString TablaDeSerie(Conexion& con, const QString& serie);

struct DatosQR {
  QString emisor, receptor, uuid, sello;
  Decimal total;
  // Withholding documents: the version ("1.0" when none is stored) and whether
  // the receiver is foreign (`receptor` is then its NUMREGIDTRIB).
  QString version;
  bool receptorExtranjero = false;
};
std::optional<DatosQR> DatosQRDocumento(Conexion& con, const QString& tabla, const QString& serie, int folio);
// The same for a document of any series: its header table is the one of the
// series' kind, else the one a branch's series column names, else whichever
// header table holds (serie, folio).
std::optional<DatosQR> DatosQRDocumento(Conexion& con, const QString& serie, int folio);
std::optional<DatosQR> DatosQRRetencion(Conexion& con, const QString& serie, int folio);
// True when the document is stamped (a UUID) and its stored QR image is missing.
bool FaltaImagenQR(Conexion& con, const QString& serie, int folio);

// The company's RFC (the one VARSIS row); nullopt without a row, empty when null.
std::optional<QString> RfcEmpresa(Conexion& con);
struct CuentaVarsis {
  QVariant usuario, password;
};
std::optional<CuentaVarsis> CuentaPacVarsis(Conexion& con);

// Configuration refresh: each replaces its table's rows with the given ones.
struct FilaMultiPac {
  qint64 id = 0;
  QString pac;
  qint64 activo = 0, principal = 0, horas = 0;
};
void ReemplazaMultiPac(Conexion& con, const std::vector<FilaMultiPac>& filas);
struct FilaPacs {
  qint64 id = 0;
  QString pac;
  qint64 partida = 0, principal = 0;
  QStringList urls;  // the eight SOAP action / post URL columns, in table order
};
void ReemplazaPacs(Conexion& con, const std::vector<FilaPacs>& filas);
struct FilaUsuarioPac {
  QString rfc, pac, usuario, passwordCifrado, contrato;
};
void ReemplazaUsuariosPacs(Conexion& con, const std::vector<FilaUsuarioPac>& filas);
bool TieneUsuariosPacs(Conexion& con, const QString& rfc);

// Cancellation.
QString CodigoCancelacion(Conexion& con, const QString& serie, int folio);
void MarcaCancelada(Conexion& con, const QString& tabla, const QString& serie, int folio);
std::optional<QString> UuidDe(Conexion& con, const QString& serie, int folio);
std::optional<QString> RutaSerie(Conexion& con, const QString& serie);
// RFC of the company, UUID of the document and stored key password of the
// series' CLAFIEL row in one row (all three must exist).
struct DatosCancelacion {
  QString rfc, uuid, contras;
};
std::optional<DatosCancelacion> DatosCancelacionDe(Conexion& con, const QString& serie, int folio);
void GuardaCancelacion(Conexion& con, const QString& serie, int folio, const QString& codigo,
                       const std::optional<QString>& acuse);
// The acknowledgement column alone (an answer that could not be read).
void GuardaAcuseCancelacion(Conexion& con, const QString& serie, int folio, const QString& acuse);
// Code and acknowledgement on DATOSELECTRONICA and then on CANCELACION.
void GuardaCodigoCancelacion(Conexion& con, const QString& serie, int folio, const QString& codigo,
                             const QString& acuse);
// What a cancellation answer may change of a document: its code and
// acknowledgement, and those of its request row (nulls kept as nulls).
struct EstadoCancelacion {
  QVariant codigo, acuse, codigoSolicitud, acuseSolicitud;
};
EstadoCancelacion LeeEstadoCancelacion(Conexion& con, const QString& serie, int folio);
// Puts them back as they were read, in one transaction.
void RestauraEstadoCancelacion(Conexion& con, const QString& serie, int folio, const EstadoCancelacion& e);
// Certificate and key file names and the stored key password of a series' CLAFIEL
// row (nulls read as empty); nullopt when the series has none.
struct ArchivosSerie {
  QString certificado, llave, clave;
};
std::optional<ArchivosSerie> ArchivosDeSerie(Conexion& con, const QString& serie);
// Every branch's invoice series (SERIEFACTURA), in the order read, NULL ones left out.
QStringList SeriesFactura(Conexion& con);
// The document's CANCELACION row; without one every text is empty and the total 0.
struct SolicitudCancelacion {
  QString uuid, rfcReceptor, motivo, uuidSustituye;
  Decimal total;
};
SolicitudCancelacion SolicitudCancelacionDe(Conexion& con, const QString& serie, int folio);

// PAC endpoint rows (PACS) and PAC accounts (USUARIOSPACS) kept by hand.
inline const QStringList kColumnasListaPacs = {"ID",         "Pac",        "Partida",       "Principal",
                                               "URLSoap",    "URLPost",    "URLSoapCan",    "URLPostCan",
                                               "URLSoapRet", "URLPostRet", "URLSoapRetCan", "URLPostRetCan",
                                               "UsuarioPac", "PasswordPac"};
inline const QStringList kColumnasListaUsuariosPacs = {"RFC", "Pac", "UsuarioPac", "PasswordPac", "Contrato"};
// The rows of a list, every column as text; with a search column (one of
// "PAC", "USUARIOPAC") only those whose value begins with the pattern.
std::vector<QStringList> FilasPacs(Conexion& con, const QString& columnaBusqueda = {}, const QString& texto = {});
std::vector<QStringList> FilasUsuariosPacs(Conexion& con, const QString& columnaBusqueda = {},
                                           const QString& texto = {});
QStringList NombresPacs(Conexion& con);
// The highest PACS ID plus 1 (1 for an empty table).
qint64 TraeIDMaximo(Conexion& con);
// A new row (ID, PARTIDA and PRINCIPAL = id, empty account) and the change of
// the eight endpoints of the rows of that PAC and ID.
void AgregaPac(Conexion& con, qint64 id, const QString& pac, const QStringList& urls);
void ModificaPac(Conexion& con, qint64 id, const QString& pac, const QStringList& urls);
// One account row of the taxpayer's RFC, without contract.
void AgregaUsuarioPac(Conexion& con, const QString& rfc, const QString& pac, const QString& usuario,
                      const QString& passwordCifrado);
// Every account row of that PAC name, whatever its RFC.
void ModificaUsuarioPac(Conexion& con, const QString& pac, const QString& usuario, const QString& passwordCifrado,
                        const QString& contrato);

}  // namespace AlmacenPac
