#pragma once
#include <QDialog>
#include <QString>
#include <functional>

#include "capture/cartaporte/CapturaCartaPorte.h"
#include "catalogs/CatalogosSat.h"

class ComboCaptura;
class QGridLayout;
class QPushButton;
class frmComplementoCartaPorte;
struct Sesion;

// What the rail and maritime list dialogs share: the capture's key they are
// given (sucursal, SERIECP, FOLIOCP and the item number, 0 for a new one), the
// "Agregar"/"Guardar" and "Cancelar" buttons, and the refill of the opener's
// grid after a save.
class SubformaTransporteCP : public QDialog {
public:
  SubformaTransporteCP(Sesion& sesion, QWidget* padre, const QString& titulo);

  QString sucursal;
  QString SERIECP;
  int FOLIOCP = 0;
  int Partida = 0;
  // Run after a save, before the dialog closes.
  std::function<void()> alGuardar;

  QPushButton* cmdAgregar;
  QPushButton* CmdCancelar;

  // The opening: lists and, for a row being modified, its values.
  virtual void Form_Load() = 0;
  void CmdCancelar_Click() { reject(); }

protected:
  // A drop-down list of "key description" items of a catalog list; an empty
  // catalog leaves the list as it was.
  void LlenaLista(ComboCaptura& combo, ListaComplemento lista);
  // The first failing check shows its message; false then.
  bool Aviso(const QString& mensaje, const QString& titulo);
  // After a save: the opener's refill, then the dialog closes.
  void Guardado();
  // The row of the form's fields, with the buttons under it.
  QGridLayout* campos_;
  Sesion& sesion_;
};

// Opens the rail-car, rights-of-way or maritime-container dialog of the capture
// form, modal, for a new row (0) or the row of that number.
void AbreSubformaTransporte(frmComplementoCartaPorte& f, CapturaCartaPorte::ListaCP lista, int partida);
