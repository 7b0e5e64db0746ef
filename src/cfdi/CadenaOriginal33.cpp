/*
 * Turns a saved CFDI 3.3 document into its original string and stores it, without a seal, through
 * GuardaCadenaOriginal, which the CFDI 4.0 code uses too.
 */
#include "cfdi/CadenaOriginal33.h"

#include "cfdi/CadenaOriginal40.h"
#include "cfdi/ConsultasCfdi33.h"
#include "cfdi/DocumentoCfdi33.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

namespace q = consultas_cfdi33;

QString CadenaOriginal33(const DocumentoCfdi& documento) { return CadenaDeNodo(documento.comprobante); }

bool GeneraCadenaOriginal33(Sesion& sesion, const QString& serie, int folio, const ComplementosCfdi* complementos) {
  Conexion& con = *sesion.oConexion;
  QString error;
  {
    Transaccion t(con);
    // Leaving here skips t.Confirma, as a failed load does: nothing was written, so there is
    // nothing to confirm.
    if (con.Escalar(q::kExisteDatosElectronica, {serie, folio}).toLongLong() > 0) return true;
    const auto documento = CargaDocumentoCfdi33(sesion, serie, folio, &error, complementos);
    if (documento) {
      GuardaCadenaOriginal(sesion, *documento, CadenaOriginal33(*documento));
      t.Confirma();
      return true;
    }
  }
  // Shown once the transaction is over, so no lock is held while the user reads.
  if (sesion.mensajes)
    sesion.mensajes->Muestra(error, QStringLiteral("TRAMELOX (generando cadena original)"), Icono::Exclamacion);
  // Reached only when the load gave no document; a session without mensajes gets just this result.
  return false;
}
