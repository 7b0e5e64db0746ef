#include "capture/cartaporte/forms/AbreSubformasCP.h"

#include "capture/cartaporte/forms/frmComplementoCartaPorte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteFiguraTransporte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteMercancia.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteUbicacion.h"
#include "capture/forms/ComboCaptura.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

using CapturaCartaPorte::ListaCP;

namespace {

// Loads the dialog and shows it; a failing read is reported and closes it.
template <typename D>
void Muestra(D& d, Sesion& s, const std::function<void(QDialog&)>& muestra) {
  try {
    d.Form_Load();
  } catch (const ErrorBD& e) {
    s.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  if (muestra)
    muestra(d);
  else
    d.exec();
}

}  // namespace

bool AbreSubformaCP(frmComplementoCartaPorte& f, Sesion& s, ListaCP lista, int partida,
                    const std::function<void(QDialog&)>& muestra) {
  switch (lista) {
    case ListaCP::Ubicaciones: {
      frmComplementoCartaPorteUbicacion d(s, *f.Selector(), &f);
      d.sucursal = QStringLiteral("");
      d.SERIECP = QStringLiteral("");
      d.FOLIOCP = f.FOLIOCP;
      d.Partida = partida;
      d.TipoTransporte = f.TipoCartaPorte;
      d.CmbTrasporteInternacional = f.CmbTrasporteInternacional;
      d.LLenarGridUbicaciones = [&f] { f.LLenarGridUbicaciones(); };
      Muestra(d, s, muestra);
      return true;
    }
    case ListaCP::Mercancias: {
      frmComplementoCartaPorteMercancia d(s, *f.Selector(), &f);
      d.sucursal = QStringLiteral("");
      d.SERIECP = QStringLiteral("");
      d.FOLIOCP = f.FOLIOCP;
      d.Partida = partida;
      d.TipoCartaPorte = f.TipoCartaPorte;
      d.TransporteInternacional = f.CmbTrasporteInternacional->currentText();
      d.EntradaOSalida = f.CmbEntradaOSalidaMercancia->currentText();
      d.TipoComprobante = f.TipoComprobante;
      d.LLenarGridMercancias = [&f] { f.LLenarGridMercancias(); };
      Muestra(d, s, muestra);
      return true;
    }
    case ListaCP::TiposFigura: {
      frmComplementoCartaPorteFiguraTransporte d(s, *f.Selector(), &f);
      d.sucursal = QStringLiteral("");
      d.SERIECP = QStringLiteral("");
      d.FOLIOCP = f.FOLIOCP;
      d.Partida = partida;
      d.TipoTransporte = f.TipoCartaPorte;
      d.LlenarGridTiposFigura = [&f] { f.LlenarGridTiposFigura(); };
      Muestra(d, s, muestra);
      return true;
    }
    default: return false;
  }
}
