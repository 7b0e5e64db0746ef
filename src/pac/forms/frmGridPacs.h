#pragma once
#include <QPointer>
#include <QStringList>
#include <vector>

#include "catalogs/forms/ListaMaestros.h"
#include "pac/forms/frmPacs.h"

// "Consulta Pacs": the PACS rows by ID, searched by PAC or user. "&Agregar" and
// "&Modificar" open the one frmPacs window (brought forward when already open).
// With Accion 5 it is a picker: its buttons are hidden and a double-click copies
// the row into frmPacs and closes the list.
class frmGridPacs : public ListaMaestros {
  Q_OBJECT
public:
  explicit frmGridPacs(Sesion& sesion, QWidget* padre = nullptr);
  void ActualizaGridPacs() { CargaCompleta(); }
  frmPacs* Editor() const { return editor_; }

  int Accion = 0;

protected:
  void Carga(const QString& columna, const QString& texto, bool completa) override;
  void AbreEditor(int modo) override;
  QString PermisoAgregar() const override { return QStringLiteral("p_todo"); }
  void showEvent(QShowEvent* e) override;

private:
  void CopiaFila(frmPacs& f) const;
  std::vector<QStringList> filas_;
  QPointer<frmPacs> editor_;
};

// "Consulta Usuarios PAC": the USUARIOSPACS rows by PAC; passwords masked.
// "&Modificar" opens frmUsuariosPacs on the current account.
class frmGridUsuariosPac : public ListaMaestros {
  Q_OBJECT
public:
  explicit frmGridUsuariosPac(Sesion& sesion, QWidget* padre = nullptr);
  void ActualizaGridUsuariosPacs() { CargaCompleta(); }
  frmUsuariosPacs* Editor() const { return editor_; }

protected:
  void Carga(const QString& columna, const QString& texto, bool completa) override;
  void AbreEditor(int modo) override;
  QString PermisoAgregar() const override { return QStringLiteral("p_todo"); }

private:
  std::vector<QStringList> filas_;
  QPointer<frmUsuariosPacs> editor_;
};

// A password as a list shows it: a run of mask characters, or nothing.
QString PasswordEnLista(const QString& guardado);
