#pragma once
// The capture form's client search used as a person uses it.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QString>
#include <QTableView>
#include <gtest/gtest.h>

#include "capture/forms/FormaCaptura.h"
#include "catalogs/forms/frmGridClientes.h"

// "Buscar Cliente", the client of that RFC double-clicked in the list.
inline void EligeEnLaLista(FormaCaptura& forma, const QString& rfc) {
  forma.cmdBuscar_Click();
  auto* lista = qobject_cast<frmGridClientes*>(forma.UltimaListaClientes());
  ASSERT_NE(lista, nullptr);
  QAbstractItemModel* modelo = lista->DataGrid1->model();
  for (int i = 0; i < modelo->rowCount(); ++i)
    if (modelo->index(i, 1).data().toString() == rfc) {
      lista->DataGrid1->setCurrentIndex(modelo->index(i, 0));
      lista->Elige();
      return;
    }
  FAIL() << rfc.toStdString() << " is not in the client list";
}
