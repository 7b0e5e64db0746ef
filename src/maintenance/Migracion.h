#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/Conexion.h"

struct Sesion;

// The migration from an older installation of this system: its database (on a
// PostgreSQL server or an SQLite file of a folder, as the edition's settings
// say) is read through the db layer, previewed, and its issuer data, branches,
// clients and articles copied into the current database in one transaction.

enum SeccionMigracion { kContribuyente = 0, kSucursales, kClientes, kArticulos, kSecciones };

// One section of the preview: its table, its fields (the grid's columns) and
// their headings.
struct DefSeccionMigracion {
  QString tabla;
  QStringList campos;
  QStringList encabezados;
  QString cargando;   // message when it has rows
  QString sinDatos;   // message when it has none
};
const std::array<DefSeccionMigracion, kSecciones>& SeccionesMigracion();

struct DatosSeccion {
  bool leida = false;               // the preview read the table
  std::vector<QVariantList> filas;  // the values as stored (NULL kept)
};

class MigracionDatos {
public:
  using Linea = std::function<void(const QString&)>;
  MigracionDatos(Sesion& sesion, Linea agregaMensaje);
  ~MigracionDatos();

  // The source of an edition ("yoqfac" or "yoqcbb") as its settings name it:
  // "servidor host:puerto" or "carpeta /ruta"; empty when not configured.
  QString Origen(const QString& instancia) const;
  // Connects to the edition's source with the typed login (the server) and
  // lists its databases; false (with an error line) when it cannot.
  bool Conecta(const QString& instancia, const QString& usuario, const QString& password);
  void Desconecta();
  bool Conectado() const { return conectado_; }
  const QStringList& BasesDatos() const { return bases_; }

  // Reads the four sections of a listed database; stops at the first failure
  // with its error line. False when the issuer data could not be read.
  bool Previsualiza(const QString& base);
  const DatosSeccion& Seccion(int seccion) const { return secciones_[seccion]; }
  QString BaseActual() const { return baseActual_; }
  // The text of a preview cell: NULL as an empty cell, a missing series as
  // "NULL", an issuer flag NULL as 1, the mail password masked.
  QString TextoCelda(int seccion, int fila, int columna) const;
  QString RfcOrigen() const;

  // Copies the ticked sections of the previewed database. True when rows were
  // written (AvisoCopiados); a failure leaves the target as it was.
  bool CopiarACFDi(const QString& base, const std::array<bool, kSecciones>& copiar);

  // Error line: module, "-", routine, "-", message.
  void MuestraError(const QString& modulo, const QString& rutina, const ErrorBD& e);

private:
  void CopiaContribuyente();
  void CopiaSucursales(const QString& base);
  void CopiaClientes();
  void CopiaArticulos();
  QVariant Valor(int seccion, const QVariantList& fila, const QString& campo) const;
  QString Texto(int seccion, const QVariantList& fila, const QString& campo) const;

  Sesion& s_;
  Linea linea_;
  std::unique_ptr<Conexion> servidor_;  // the source server's maintenance connection
  std::unique_ptr<Conexion> origen_;    // the previewed database
  ParametrosConexion parametros_;
  QString carpeta_;
  bool conectado_ = false;
  QStringList bases_;
  QString baseActual_;
  std::array<DatosSeccion, kSecciones> secciones_;
  bool avisoCopiados_ = false;
};
