#pragma once
// A session over a fresh database with every table of the system (the company
// tests' fixture), plus what the maintenance tests share.
#include "company/EmpresaPrueba.h"
#include "platform/db/Conexion.h"
#include "schema/Tablas.h"
#include "platform/ui/Twips.h"
#include <QLabel>

// The installation's update-state table with its one row, as the main window's
// first load leaves it.
inline void CreaRegistroCliente(Conexion& con) {
  DefTabla t{QStringLiteral("YOQ_DATOS_REGISTROCLIENTE"),
             {Col("ACTUALIZACION_DISPONIBLE", "int"), Col("VERSION_ACTUALIZACION", "varchar(20)"),
              Col("DESCRIPCION_ACTUALIZACION", "varchar(8000)"), Col("URL_ACTUALIZACION", "varchar(8000)")},
             {}};
  ASSERT_TRUE(con.CreaTabla(t));
  con.Inserta(t.nombre, {"ACTUALIZACION_DISPONIBLE", "VERSION_ACTUALIZACION", "DESCRIPCION_ACTUALIZACION", "URL_ACTUALIZACION"},
              {-1, "", "", ""});
}
