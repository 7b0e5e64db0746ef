#pragma once
#include <QPointer>
#include <functional>

#include "catalogs/forms/ListaMaestros.h"

class frmClientes;

// The client list ("Catálogo de Clientes"). With Accion 5 it is a picker: its
// buttons are hidden and a double-click writes the client into the receptor boxes
// of the capture form that opened it (`origen`), then closes.
class frmGridClientes : public ListaMaestros {
  Q_OBJECT
public:
  frmGridClientes(Sesion& sesion, int accion = 0, QWidget* origen = nullptr, QWidget* padre = nullptr);
  void ActualizaGridClientes() { CargaCompleta(); }
  void Elige();                       // the double-click
  frmClientes* Editor() const { return editor_; }  // the editor last opened

  int Accion = 0;
  // Picker: run after the boxes are written, with the picked client's ID, so the
  // capture form can take exactly that client.
  std::function<void(qint64 id)> alElegir;
  // Picker: asked before anything is written; false when the capture form takes
  // no client now (it has told the user why): the list closes and writes nothing.
  std::function<bool()> admiteCliente;

protected:
  void Carga(const QString& columna, const QString& texto, bool completa) override;
  void AbreEditor(int modo) override;
  QString PermisoAgregar() const override { return QStringLiteral("p_agregar_clientes"); }

private:
  QPointer<QWidget> origen_;
  QPointer<frmClientes> editor_;
};
