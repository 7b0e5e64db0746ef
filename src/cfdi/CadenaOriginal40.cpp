#include "cfdi/CadenaOriginal40.h"

#include "cfdi/ConsultasCfdi.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

namespace q = consultas_cfdi;

namespace {

const QString kTitulo = QStringLiteral("TRAMELOX (generando cadena original)");

}  // namespace

void GuardaCadenaOriginal(Sesion& sesion, const DocumentoCfdi& d, const QString& cadena) {
  Conexion& con = *sesion.oConexion;
  Transaccion t(con);
  con.Inserta(QStringLiteral("DATOSELECTRONICA"),
              {"FOLIO", "SERIE", "ANIOAPROB", "NOAPROB", "CADENAORIG", "SELLO", "CERTIFICADO", "SERIECERTIFICADO",
               "QUE", "QUIEN", "CUANDO", "DONDE", "POLIZA", "NOCERTIFICADO", "DARUZAR", "NOFOLIOS", "GENERADOS",
               "TIMBRADO", "SELLOSAT", "CERTIFICADOSAT", "FECHATIMBRADO", "UUID", "IMGCBBPAC",
               "ACUSECANCELACION", "CODIGOCANCELACION"},
              {d.folio, d.serie, 0, QString(""), cadena, QString(""), QString(""), QString(""), QStringLiteral("A"),
               sesion.sUsuario, con.Ahora(), sesion.sNombrePC, 0, d.noCertificado, 0, 0, 0, QString(""),
               QString(""), QString(""), QString(""), QString(""), QVariant(), QString(""), QString("")});
  con.Inserta(QStringLiteral("DATOS_RESPONSE"), {"SERIE", "FOLIO"}, {d.serie, d.folio});
  t.Confirma();
}

namespace {

bool Genera(Sesion& sesion, const QString& serie, int folio, bool soloPagos, const ComplementosCfdi* complementos) {
  Conexion& con = *sesion.oConexion;
  if (con.Escalar(q::kExisteDatosElectronica, {serie, folio}).toLongLong() > 0) return true;
  QString error;
  const auto documento = CargaDocumentoCfdi(sesion, serie, folio, &error, complementos);
  if (!documento) {
    if (error.isEmpty()) return true;
    if (sesion.mensajes) sesion.mensajes->Muestra(error, kTitulo, Icono::Exclamacion);
    return false;
  }
  if (soloPagos && !documento->esPago) return true;
  GuardaCadenaOriginal(sesion, *documento, CadenaOriginal40(*documento));
  return true;
}

}  // namespace

QString CadenaOriginal40(const DocumentoCfdi& documento) { return CadenaDeNodo(documento.comprobante); }

bool GeneraCadenaOriginal40(Sesion& sesion, const QString& serie, int folio, const ComplementosCfdi* complementos) {
  return Genera(sesion, serie, folio, false, complementos);
}

bool GeneraCadenaOriginalPago40(Sesion& sesion, const QString& serie, int folio) {
  return Genera(sesion, serie, folio, true, nullptr);
}
