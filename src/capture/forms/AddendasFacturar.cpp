/*
 * Fills the invoice form's table of addenda openers, keyed by addenda name, and sets the hook that
 * opens the Pemex form after an issue. An opener receives the window already open, if there is
 * one, and returns it or a new form that it does not show itself. Liverpool differs from the rest:
 * it works on the document still being captured, through callbacks that read the invoice form and
 * write to it.
 */
#include "capture/forms/AddendasFacturar.h"

#include <QLineEdit>

#include "addenda/AddendaPemex.h"
#include "addenda/DefinicionAddenda.h"
#include "addenda/forms/FormaCampos.h"
#include "addenda/forms/frmAddendaLiverpool.h"
#include "addenda/forms/frmAddendaPemex.h"
#include "capture/emision/forms/EmisionFacturar.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/frmFacturar.h"
#include "capture/partidas/forms/PartidasFacturar.h"
#include "platform/sesion/Sesion.h"

namespace {

// A form of a stamped document: opened anew or, while open, brought forward as it is.
template <typename Forma>
frmFacturar::AbreModulo Abre() {
  return [](frmFacturar& f, QWidget* abierta) -> QWidget* {
    if (abierta) return abierta;
    auto* forma = new Forma(f.SesionCaptura(), &f);
    // Closing destroys the form, so the next opening starts from a new one.
    forma->setAttribute(Qt::WA_DeleteOnClose);
    return forma;
  };
}

AddendaLiverpool::Documento DocumentoEnCaptura(frmFacturar& f) {
  AddendaLiverpool::Documento d;
  d.cmbDocumento = f.cmbDocumento->currentText();
  d.txtImporteLetra = f.txtImporteLetra->text();
  d.tdbSubtotal = f.tdbSubtotal->Valor();
  d.sRFCEmisor = f.SesionCaptura().sRFCEmisor;
  if (f.partidas)
    for (const LineaPartida& l : f.partidas->Captura().oPartidas)
      d.lineas.push_back({l.articulo, l.descripcion, l.unidad, l.cantidad, l.precio, l.importe});
  return d;
}

}  // namespace

void InstalaAddendas(frmFacturar& forma) {
  forma.formasAddenda[AddendaPemex::kNombre] = Abre<frmAddendaPemex>();
  // The opener keeps the pointer d and not a copy, so the definitions must outlive the invoice
  // form. A definition with the Pemex name would replace the entry above, and the Liverpool entry
  // below would replace one with its name.
  for (const DefinicionAddenda* d : DefinicionesAddenda())
    forma.formasAddenda[QLatin1String(d->clave)] = [d](frmFacturar& f, QWidget* abierta) -> QWidget* {
      if (abierta) return abierta;
      auto* forma = CreaFormaAddenda(f.SesionCaptura(), *d, &f);
      forma->setAttribute(Qt::WA_DeleteOnClose);
      return forma;
    };
  forma.formasAddenda[AddendaLiverpool::kNombre] = [](frmFacturar& f, QWidget* abierta) -> QWidget* {
    if (abierta) return abierta;
    auto* l = new frmAddendaLiverpool(f.SesionCaptura(), &f);
    l->setAttribute(Qt::WA_DeleteOnClose);
    // Hands over the folio kept from an earlier save of this capture; it is 0 again after the form
    // is cleared for the next document.
    l->FolioTemp = f.FolioTempAddLiverpool;
    // The document is read when the callback runs, not when the form opens, so lines changed in
    // between are included.
    l->documento = [&f] { return DocumentoEnCaptura(f); };
    // The lines are parked under the capture key, which no other program of this login holds.
    l->tomaFolio = [&f] {
      if (f.FolioTempCaptura == 0) f.RenuevaClaveCaptura();
      return qint32(f.FolioTempCaptura);
    };
    // The folio kept here is the one EmisionFacturar::LeeCaptura later passes on as
    // folioTempAddLiverpool; without it the save would not know of these addenda rows.
    l->guardado = [&f](qint32 folio, const AddendaLiverpool::Captura& c) {
      f.FolioTempAddLiverpool = short(folio);
      f.Orden = c.TxtOrden;
      f.FechRef = c.DTFecRef;
      f.glnBuyer = c.Txtglnbuyer;
      f.glnVendedor = c.TxtglnVendedor;
      f.ClaveVend = c.Text1;
      f.DescCargoGlobal = c.CmbDescCGlobal;
      f.ImporteDescGlobal = c.TDBNdescglobal.TextoMinimo();
    };
    return l;
  };
  // The hook lives in the emission object, so InstalaEmision has to run earlier; otherwise this
  // step is skipped.
  if (forma.emision)
    forma.emision->ganchos.abreAddendaPemex = [&forma](const QString& serie, int folio) {
      auto* p = new frmAddendaPemex(forma.SesionCaptura(), &forma);
      p->setAttribute(Qt::WA_DeleteOnClose);
      p->txtSerie->setText(serie);
      p->txtFolio->setText(QString::number(folio));
      p->show();
    };
}
