#include "capture/emision/ComandosEmision.h"

#include "capture/cartaporte/CapturaCartaPorte.h"
#include "capture/comercioexterior/ModComplementoCE.h"

#include "capture/complementos/ComplementosCaptura.h"
#include "capture/emision/AlmacenEmision.h"
#include "capture/emision/ClasesDocumento.h"
#include "capture/emision/PacConfigurado.h"
#include "capture/partidas/AlmacenPartidas.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "reports/ConsultasReporte.h"

namespace {

const QString kCartaPorte = QStringLiteral("CARTA PORTE");

bool EmisorConAddendaPemex(Sesion& s) {
  if (!s.instalacion) return false;
  const QStringList rfcs = s.instalacion->Valor(QStringLiteral("RFCEmisorAddendaPemex")).split(u';', Qt::SkipEmptyParts);
  for (const QString& r : rfcs)
    if (r.trimmed() == s.sRFCEmisor.trimmed() && !r.trimmed().isEmpty()) return true;
  return false;
}

ResultadoComando Ejecuta(Sesion& s, CapturaDocumento& c, const GanchosEmision& g, EstadoCampos& e, bool vistaPrevia) {
  ResultadoComando r;
  s.sErrorInsercion.clear();
  s.bTimbrado = false;
  s.sErrorPAC.clear();
  try {
    r.chequeado = ChequeaCaptura(s, c, vistaPrevia, g, r.serieDocumento, e);
  } catch (const ErrorBD& error) {
    // A catalog or series look-up that fails ends the command before anything is saved.
    s.mensajes->Muestra(error.texto, kTituloAplicacion, Icono::Exclamacion);
    r.chequeado = false;
  }
  if (!r.chequeado) return r;
  // With the PAC rotation (no stamping of the caller's own) and no PAC ready to
  // stamp, nothing is saved: a folio is not spent on a document that cannot be
  // stamped.
  if (!vistaPrevia && !g.timbra && RechazaSinPac(s)) {
    r.chequeado = false;
    return r;
  }
  r.guardado = GuardaDocumento(s, c, r.serieDocumento, g);
  r.emitido = s.sErrorInsercion.isEmpty() && r.guardado.folio > 0 && r.guardado.emision.timbrado && s.bTimbrado &&
              r.guardado.emision.error.isEmpty();
  return r;
}

}  // namespace

void BorraTemporalesCaptura(Sesion& sesion, const CapturaDocumento& c, const GanchosEmision& g, const QString& serie,
                            int folio) {
  Conexion& con = *sesion.oConexion;
  const QString quien = sesion.sUsuario;
  AlmacenEmision::BorraTemporales(con, QStringLiteral("TEMP_IMPUESTOS"), c.folioTempImpuestos, quien);
  AlmacenEmision::BorraTemporales(con, QStringLiteral("TEMP_DATOSADUANALES"), c.folioTempAduanas, quien);
  AlmacenPartidas partidas(con, quien);
  partidas.LiberaFolio(TablaTemporal::Impuestos, c.folioTempImpuestos);
  partidas.LiberaFolio(TablaTemporal::Aduanas, c.folioTempAduanas);
  AlmacenEmision::BorraAddendaTemporal(con, c.folioTempAddLiverpool, quien);
  AlmacenEmision::BorraTemporales(con, QStringLiteral("TEMP_PAGOS_DETDR"), c.folioTempDRPago, quien);
  if (c.Texto(QStringLiteral("txtComplementos")) == kCartaPorte && c.folioTempCP != 0) {
    CapturaCartaPorte::BorraTempCartaPorte(sesion, serie, folio);
    CapturaCartaPorte::SueltaFolio(sesion, c.folioTempCP);
  }
  ModComplementoCE::BorraTempCE(sesion, c.folioTempCaptura);
  if (g.borraTemporalesComplementos) g.borraTemporalesComplementos(sesion, c, serie, folio);
  else ComplementosCaptura::BorraTemporales(sesion, c);
}

ResultadoComando GeneraDocumento(Sesion& sesion, CapturaDocumento& captura, const GanchosEmision& ganchos,
                                 EstadoCampos& estado) {
  ResultadoComando r = Ejecuta(sesion, captura, ganchos, estado, false);
  if (!r.chequeado) return r;
  const int folio = r.guardado.folio;
  const QString documento = captura.Texto(QStringLiteral("cmbDocumento"));
  if (r.emitido) {
    sesion.mensajes->Muestra(documento + u' ' + QString::number(folio) + QStringLiteral(" GENERADA EXITOSAMENTE"),
                             QStringLiteral("YOQFAC"), Icono::Informacion);
    if (documento == kDocFactura && EmisorConAddendaPemex(sesion) && ganchos.abreAddendaPemex)
      ganchos.abreAddendaPemex(r.serieDocumento, folio);
  } else if (r.guardado.guardado) {
    // The save's own failures were reported by the save; here the pipeline's.
    const QString texto = TextoFallaEmision(sesion, r.guardado.emision);
    if (!texto.isEmpty()) sesion.mensajes->Muestra(texto, kTituloAplicacion, Icono::Exclamacion);
  }
  if (r.guardado.guardado) {
    r.limpiaCaptura = true;
    try {
      BorraTemporalesCaptura(sesion, captura, ganchos, r.serieDocumento, folio);
    } catch (const ErrorBD& e) {
      sesion.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    }
  }
  sesion.sErrorInsercion.clear();
  return r;
}

ResultadoComando VistaPreviaDocumento(Sesion& sesion, CapturaDocumento& captura, const GanchosEmision& ganchos,
                                      EstadoCampos& estado) {
  ResultadoComando r = Ejecuta(sesion, captura, ganchos, estado, true);
  // The previewed document leaves nothing, whatever its printout did (shown, not
  // available, failed): its rows go and its folio stays free for the issue.
  if (r.guardado.guardado) {
    try {
      // The previewed Carta Porte and foreign-trade capture go back under their
      // temporary keys with the document's removal, in one transaction.
      Transaccion t(*sesion.oConexion);
      if (ConsultasReporte::BorraVistaPrevia(*sesion.oConexion, r.serieDocumento, r.guardado.folio)) {
        if (captura.Texto(QStringLiteral("txtComplementos")) == kCartaPorte)
          CapturaCartaPorte::BorraCartaPorte(sesion, r.serieDocumento, r.guardado.folio, captura.folioTempCP);
        ModComplementoCE::BorraComercioExterior(sesion, captura.folioTempCaptura, r.serieDocumento, r.guardado.folio);
      }
      t.Confirma();
    } catch (const ErrorBD& e) {
      sesion.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    }
  }
  sesion.sErrorInsercion.clear();
  return r;
}
