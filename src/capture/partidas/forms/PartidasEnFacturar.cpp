#include "capture/partidas/forms/PartidasEnFacturar.h"

#include <QTableWidget>

#include "capture/forms/frmFacturar.h"
#include "capture/partidas/forms/PartidasFacturar.h"

PartidasFacturar* InstalaPartidas(Sesion& sesion, frmFacturar& f) {
  auto* p = new PartidasFacturar(sesion, &f, false);
  p->alCambiar = [&f, p] {
    const CapturaPartidas& c = p->Captura();
    f.Partida = static_cast<short>(c.Partida());
    f.partidaID = c.partidaID;
    f.FolioTempImpuestos = c.FolioTempImpuestos;
    f.FolioTempAduanas = c.FolioTempAduanas;
    f.partidaImpuesto = static_cast<short>(p->partidaImpuesto);
  };
  f.ganchos.InicializarGrids = [p](frmFacturar&) { p->InicializarGrids(); };
  f.ganchos.InicializarGridImpuestos = [p](frmFacturar&) { p->InicializarGridImpuestos(); };
  f.ganchos.CalculaTotales = [p](frmFacturar&) { p->CambiaMoneda(); };
  f.ganchos.AgregarPartida = [p](frmFacturar&) { p->cmdAgregar_Click(); };
  f.ganchos.EliminarPartida = [p](frmFacturar&) { p->cmdEliminar_Click(); };
  f.ganchos.ModificarPartida = [p](frmFacturar& forma, int fila) {
    if (fila >= 0) forma.MSFGfactura->setCurrentCell(fila, 0);
    p->cmdModificar_Click();
  };
  return p;
}
