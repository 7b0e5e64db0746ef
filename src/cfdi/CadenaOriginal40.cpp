/*
 * Gives a saved CFDI 4.0 document its original string, sealed on request, as a new
 * DATOSELECTRONICA row. The public Genera... functions differ only in the arguments they pass to
 * Genera, which looks for an existing row, loads the document, builds the string and hands it to
 * GuardaCadenaOriginal. A seal is made from the string before the insert, so the row needs no
 * second write.
 */
#include "cfdi/CadenaOriginal40.h"

#include "cfdi/ConsultasCfdi.h"
#include "cfdi/Sello.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

namespace q = consultas_cfdi;

namespace {

const QString kTitulo = QStringLiteral("TRAMELOX (generando cadena original)");

}  // namespace

void GuardaCadenaOriginal(Sesion& sesion, const DocumentoCfdi& d, const QString& cadena, const SelloDocumento* sello) {
  Conexion& con = *sesion.oConexion;
  Transaccion t(con);
  // Values pair with the column names by position, so a column added or moved needs its value at
  // the same place. CERTIFICADO takes the seal's digest, and IMGCBBPAC is the one column given a
  // null QVariant.
  con.Inserta(QStringLiteral("DATOSELECTRONICA"),
              {"FOLIO", "SERIE", "ANIOAPROB", "NOAPROB", "CADENAORIG", "SELLO", "CERTIFICADO", "SERIECERTIFICADO",
               "QUE", "QUIEN", "CUANDO", "DONDE", "POLIZA", "NOCERTIFICADO", "DARUZAR", "NOFOLIOS", "GENERADOS",
               "TIMBRADO", "SELLOSAT", "CERTIFICADOSAT", "FECHATIMBRADO", "UUID", "IMGCBBPAC",
               "ACUSECANCELACION", "CODIGOCANCELACION"},
              {d.folio, d.serie, 0, QString(""), cadena, sello ? sello->sello : QString(""),
               sello ? sello->digesto : QString(""), QString(""), QStringLiteral("A"),
               sesion.sUsuario, con.Ahora(), sesion.sNombrePC, 0, d.noCertificado, 0, 0, 0, QString(""),
               QString(""), QString(""), QString(""), QString(""), QVariant(), QString(""), QString("")});
  con.Inserta(QStringLiteral("DATOS_RESPONSE"), {"SERIE", "FOLIO"}, {d.serie, d.folio});
  t.Confirma();
}

namespace {

// With `sella`, the new row is written once with its seal (GeneraSello); a
// row that already exists, or a document left alone, goes through the seal
// pass of the stored row, which keeps a seal that still stands (AseguraSello):
// an issue after the save that sealed the row signs it once.
bool Genera(Sesion& sesion, const QString& serie, int folio, bool soloPagos, const ComplementosCfdi* complementos,
            bool sella) {
  Conexion& con = *sesion.oConexion;
  // Ends each path that succeeds without adding a row; without `sella` it does nothing but return
  // true.
  auto sellaGuardada = [&] {
    if (sella) AseguraSello(sesion, serie, folio);
    return true;
  };
  if (con.Escalar(q::kExisteDatosElectronica, {serie, folio}).toLongLong() > 0) return sellaGuardada();
  QString error;
  std::optional<DocumentoCfdi> propio;
  const DocumentoCfdi* documento = LeeDocumentoCfdi(sesion, serie, folio, &error, &propio, complementos);
  if (!documento) {
    // No document and no error text means a document left alone, which counts as success; only a
    // text in error makes the result false.
    if (error.isEmpty()) return sellaGuardada();
    if (sesion.mensajes) sesion.mensajes->Muestra(error, kTitulo, Icono::Exclamacion);
    return false;
  }
  // Tested only when no row exists yet: a stored row was already handled above, whatever its
  // series kind.
  if (soloPagos && !documento->esPago) return sellaGuardada();
  const QString cadena = CadenaOriginal40(*documento);
  const auto sello = sella ? GeneraSello(sesion, *documento, cadena) : std::nullopt;
  // Without `sella`, or when GeneraSello gives no seal, the pointer is null and the row is stored
  // with SELLO and CERTIFICADO empty; the result is true all the same.
  GuardaCadenaOriginal(sesion, *documento, cadena, sello ? &*sello : nullptr);
  return true;
}

}  // namespace

QString CadenaOriginal40(const DocumentoCfdi& documento) { return CadenaDeNodo(documento.comprobante); }

bool GeneraCadenaOriginal40(Sesion& sesion, const QString& serie, int folio, const ComplementosCfdi* complementos) {
  return Genera(sesion, serie, folio, false, complementos, false);
}

bool GeneraCadenaOriginalPago40(Sesion& sesion, const QString& serie, int folio) {
  return Genera(sesion, serie, folio, true, nullptr, false);
}

bool GeneraCadenaOriginalSellada40(Sesion& sesion, const QString& serie, int folio, bool pago) {
  return Genera(sesion, serie, folio, pago, nullptr, true);
}
