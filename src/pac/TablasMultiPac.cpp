#include "pac/TablasMultiPac.h"

#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

namespace {
const QString kTitulo = QStringLiteral("TRAMELOX");

void Avisa(Sesion& s, const char* texto) {
  if (s.mensajes) s.mensajes->Muestra(QString::fromUtf8(texto), kTitulo, Icono::Critico);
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

const DefColumna& TablasMultiPac::ERRORTIMBRADO() {
  static const DefColumna c{"ERRORTIMBRADO", "varchar(MAX)"};
  return c;
}

const DefColumna& TablasMultiPac::PROVEEDORTIMBRADO() {
  static const DefColumna c{"PROVEEDORTIMBRADO", "varchar(50)"};
  return c;
}

void CreaTablasMultiPac(Sesion& s) {
  Conexion& con = *s.oConexion;
  for (const DefTabla* t : {&TablasMultiPac::YOQ_CONSUMOTIMBRADO(), &TablasMultiPac::YOQ_MULTIPAC()}) {
    bool existe = false;
    try {
      existe = con.ExisteTabla(t->nombre);
    } catch (const ErrorBD&) {
      Avisa(s, "Ha ocurrio un Error al procesar la conexion a la base de datos para el Create Table");
      continue;
    }
    if (!existe && !con.CreaTabla(*t)) Avisa(s, "Ha ocurrio un Error al procesar el Create Table");
  }
  for (const DefColumna* c : {&TablasMultiPac::ERRORTIMBRADO(), &TablasMultiPac::PROVEEDORTIMBRADO()}) {
    bool falta = true;
    try {
      falta = !con.ExisteTabla(QStringLiteral("DATOS_RESPONSE")) ||
              !con.Columna(QStringLiteral("DATOS_RESPONSE"), c->nombre).existe;
    } catch (const ErrorBD&) {
    }
    if (falta && !con.AgregaColumna(QStringLiteral("DATOS_RESPONSE"), *c))
      Avisa(s, "Ha ocurrio un Error al procesar el Alter Table para DATOS_RESPONSE");
  }
}
