#pragma once
#include <QString>
#include <memory>
#include <vector>

class Conexion;
struct Sesion;

// The taxpayer's name and RFC corrected in a single-company installation (its
// VARSIS) or a multi-company one (the parent database's EMPRESAS and VARSIS, and
// each company's own database). Each database is reached through a connection
// of its own; a database name is used only when the server (or the data
// folder) lists it.

struct EdicionBD {
  QString dbPadre, dbHijo;
  bool multiempresa = false;
};
// The installation's kind from the connected database's name.
EdicionBD EdicionDe(const QString& nombreBD);

struct EmpresaRegistrada {
  QString contribuyente, rfc, bd;
};

class CambioContribuyente {
public:
  explicit CambioContribuyente(Sesion& sesion);
  ~CambioContribuyente();
  const EdicionBD& Edicion() const { return edicion_; }

  // The main taxpayer (the parent's VARSIS) and, in a multi-company
  // installation, the companies of EMPRESAS (the first is the main one).
  // Throws ErrorBD.
  void Carga(QString* nombre, QString* rfc, std::vector<EmpresaRegistrada>* empresas);
  // Shows "El nombre ..." and "El RFC del contribuyente ya existe" for another
  // company (not `excluida`) with the name or the RFC; true when either exists.
  bool ExisteContribuyente(const QString& excluida, const QString& nombre, const QString& rfc);
  // The main taxpayer's update; true when written (the program must then end).
  bool ActualizaPrincipal(const QString& nombre, const QString& rfc);
  // One company's update: its EMPRESAS row and its own VARSIS only.
  bool ActualizaEmpresa(const QString& bd, const QString& nombre, const QString& rfc);

private:
  // The connection of a sibling database (the session's own when it is the
  // connected one); null when the server or the folder does not list it.
  Conexion* Hermana(const QString& nombre, std::unique_ptr<Conexion>* propia);
  bool Autoriza();
  Sesion& s_;
  EdicionBD edicion_;
};
