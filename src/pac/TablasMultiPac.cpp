#include "pac/TablasMultiPac.h"

#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

namespace {
const QString kTitulo = QStringLiteral("TRAMELOX");

void Avisa(Sesion& s, const char* texto) {
  if (s.mensajes) s.mensajes->Muestra(QString::fromUtf8(texto), kTitulo, Icono::Critico);
}
// The installation's one update-state row, with no offer pending, when the table
// has none.
void RegistroCliente(Sesion& s) {
  Conexion& con = *s.oConexion;
  const QString tabla = TablasMultiPac::YOQ_DATOS_REGISTROCLIENTE().nombre;
  try {
    if (!con.ExisteTabla(tabla) || con.Escalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(tabla)).isValid()) return;
    con.Inserta(tabla, {"ACTUALIZACION_DISPONIBLE", "VERSION_ACTUALIZACION", "DESCRIPCION_ACTUALIZACION", "URL_ACTUALIZACION"},
                {-1, QString(""), QString(""), QString("")});
  } catch (const ErrorBD&) {
    Avisa(s, "Ha ocurrido un Error al procesar el Create Table");
  }
}
}  // namespace

const DefTabla& TablasMultiPac::YOQ_MULTIPAC() {
  static const DefTabla t{QStringLiteral("YOQ_MULTIPAC"),
                          {{"ID", "int", false},
                           {"PAC", "varchar(200)"},
                           {"ACTIVO", "int"},
                           {"PRINCIPAL", "int"},
                           {"FECHA", "datetime"},
                           {"HORAACTUALIZACION", "int"}}};
  return t;
}

const DefTabla& TablasMultiPac::YOQ_CONSUMOTIMBRADO() {
  static const DefTabla t{QStringLiteral("YOQ_CONSUMOTIMBRADO"),
                          {{"ID", "int", false, {}, true},
                           {"RFC", "varchar(20)"},
                           {"FOLIOSCONSUMIDOS", "int"},
                           {"FECHA", "datetime"},
                           {"DONDE", "varchar(20)"}}};
  return t;
}

const DefTabla& TablasMultiPac::YOQ_DATOS_REGISTROCLIENTE() {
  static const DefTabla t{QStringLiteral("YOQ_DATOS_REGISTROCLIENTE"),
                          {{"ACTUALIZACION_DISPONIBLE", "int"},
                           {"VERSION_ACTUALIZACION", "varchar(20)"},
                           {"DESCRIPCION_ACTUALIZACION", "varchar(8000)"},
                           {"URL_ACTUALIZACION", "varchar(8000)"}}};
  return t;
}

const DefColumna& TablasMultiPac::ERRORTIMBRADO() {
  static const DefColumna c{"ERRORTIMBRADO", "varchar(MAX)"};
  return c;
}

const DefColumna& TablasMultiPac::PROVEEDORTIMBRADO() {
  static const DefColumna c{"PROVEEDORTIMBRADO", "varchar(50)"};
  return c;
}

const DefColumna& TablasMultiPac::ENVIOINCIERTO() {
  static const DefColumna c{"ENVIOINCIERTO", "int"};
  return c;
}

void CreaTablasMultiPac(Sesion& s) {
  Conexion& con = *s.oConexion;
  for (const DefTabla* t : {&TablasMultiPac::YOQ_CONSUMOTIMBRADO(), &TablasMultiPac::YOQ_MULTIPAC(),
                            &TablasMultiPac::YOQ_DATOS_REGISTROCLIENTE()}) {
    bool existe = false;
    try {
      existe = con.ExisteTabla(t->nombre);
    } catch (const ErrorBD&) {
      Avisa(s, "Ha ocurrido un Error al procesar la conexión a la base de datos para el Create Table");
      continue;
    }
    if (!existe && !con.CreaTabla(*t)) Avisa(s, "Ha ocurrido un Error al procesar el Create Table");
  }
  RegistroCliente(s);
  for (const DefColumna* c : {&TablasMultiPac::ERRORTIMBRADO(), &TablasMultiPac::PROVEEDORTIMBRADO(),
                              &TablasMultiPac::ENVIOINCIERTO()}) {
    bool falta = true;
    try {
      falta = !con.ExisteTabla(QStringLiteral("DATOS_RESPONSE")) ||
              !con.Columna(QStringLiteral("DATOS_RESPONSE"), c->nombre).existe;
    } catch (const ErrorBD&) {
    }
    if (falta && !con.AgregaColumna(QStringLiteral("DATOS_RESPONSE"), *c))
      Avisa(s, "Ha ocurrido un Error al procesar el Alter Table para DATOS_RESPONSE");
  }
}
