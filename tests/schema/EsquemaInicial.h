#pragma once
// The first layout of the base tables, as the oldest installations have it,
// built from the current declarations: the columns that later upkeep steps
// append are cut off, the types that later steps changed are put back, and the
// users table has its first layout.
#include <QMap>

#include "schema/Tablas.h"

inline std::vector<DefTabla> EsquemaInicial() {
  // Table -> its last column in the first layout (empty: all of them).
  const std::vector<std::pair<const char*, const char*>> tablas = {
      {"DATOSELECTRONICA", "IMGCBBPAC"}, {"VARSIS", "DONDE"}, {"REGISTROADDENDA", ""}, {"OPCIONESENTREGA", ""},
      {"DETFAC", "DONDE"}, {"DATOSADENDASOR", ""}, {"NOTASCARGO", "DONDE"}, {"NOTASCRED", "DONDE"},
      {"NOTASDESC", "DONDE"}, {"FACTURAS", "DONDE"}, {"DETNCARGO", "DONDE"}, {"DETNDESC", "DONDE"},
      {"DETNCRED", "DONDE"}, {"DATOSADUANALES", "ADUANA"}, {"CADENAS", ""}, {"NCRDEVOLUCION", ""},
      {"APROBACION", ""}, {"ADDENDA", ""}, {"SUCURSALES", "DONDE"}, {"CLAFIEL", "servidor"}, {"ARTICULOS", "PRECIO"},
      {"CLIENTES", "CORREO"}};
  // Table.column -> type in the first layout.
  const QMap<QString, QString> tipos = {
      {"DATOSELECTRONICA.SERIE", "varchar(5)"}, {"DATOSELECTRONICA.CADENAORIG", "varchar(8000)"},
      {"DATOSELECTRONICA.SELLO", "varchar(5000)"}, {"DATOSELECTRONICA.CERTIFICADO", "varchar(5000)"},
      {"DATOSELECTRONICA.TIMBRADO", "varchar(2000)"}, {"DATOSELECTRONICA.SELLOSAT", "varchar(1000)"},
      {"VARSIS.PASSWORDCORREO", "varchar(50)"}, {"VARSIS.PASSWORDPAC", "varchar(100)"}, {"CLAFIEL.clave", "varchar(50)"},
      {"APROBACION.CONTRAS", "varchar(100)"}, {"ADDENDA.NOMBREADDENDA", "varchar(20)"}, {"ADDENDA.NOMCAMPO", "varchar(100)"},
      {"ADDENDA.VALORCAMPO", "varchar(200)"}};
  std::vector<DefTabla> r;
  for (const auto& [nombre, ultima] : tablas) {
    DefTabla t = *BuscaTabla(QString::fromUtf8(nombre));
    t.unicos.clear();
    if (*ultima) {
      auto it = std::find_if(t.columnas.begin(), t.columnas.end(),
                             [&](const DefColumna& c) { return c.nombre == QString::fromUtf8(ultima); });
      t.columnas.erase(it + 1, t.columnas.end());
    }
    for (DefColumna& c : t.columnas) {
      const QString clave = t.nombre + "." + c.nombre;
      if (tipos.contains(clave)) c.tipo = tipos[clave];
      else if (c.nombre == "MONEDA" && t.nombre.startsWith("NOTAS")) c.tipo = "char(4)";
      else if (c.nombre == "MONEDA" && t.nombre == "FACTURAS") c.tipo = "char(4)";
      else if (c.nombre == "CANTIDAD" && t.nombre.startsWith("DET")) c.tipo = "decimal(12,4)";
      else if (c.nombre == "PRECIO" && t.nombre.startsWith("DET")) c.tipo = "money";
      else if ((c.nombre == "IMPORTE" || c.nombre == "DESCUENTOART") && t.nombre.startsWith("DET")) c.tipo = "money";
    }
    r.push_back(t);
  }
  DefTabla usuarios{"USUARIOS", {ColNoNula("LOGIN", "varchar(20)"), Col("PASSWORD", "varchar(200)"), Col("NOMBRE", "varchar(200)")}};
  for (const char* b : {"PCONTRIBUYENTE", "PSUCURSAL", "PFOLIACION", "PIMPORTAR"}) usuarios.columnas.push_back(Col(b, "int"));
  usuarios.columnas.push_back(ColNoNula("PDOCUMENTOS", "int"));
  for (const char* b : {"PDOCUMENTO", "PREPORTES", "PUSUARIOS", "PTODOS", "PREIMP", "PXML", "PPOLIZA", "PCANCELAR", "PMAIL",
                        "PFAGREGAR", "PFMODIFICAR", "PFELIMINAR", "PRESPALDO", "ACTIVADO"})
    usuarios.columnas.push_back(Col(b, "int"));
  r.push_back(usuarios);
  return r;
}
