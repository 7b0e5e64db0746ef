#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"

// A fresh, empty database for one test, on the engine that TRAMELOX_TEST_DB names
// ("sqlite", the default, or "postgres" with TRAMELOX_PG_HOST/PORT/USER, and
// TRAMELOX_PG_LOCALE for a database of that locale). It is removed when the test
// ends.
class BaseDatosPrueba {
public:
  BaseDatosPrueba();
  ~BaseDatosPrueba();
  static bool EsPostgreSQL();
  const ParametrosConexion& Parametros() const { return parametros_; }
  std::unique_ptr<Conexion> Abre() const;  // a new connection to it (fails the test on error)
  // Leaves a copy of the database in the test's artefact folder (SQLite only).
  void GuardaArtefacto(const QString& nombre) const;

private:
  ParametrosConexion parametros_;
  QTemporaryDir carpeta_;
};

// Records every message and answers questions from a script (default: yes).
class MensajesGrabados : public Mensajes {
public:
  struct Mensaje {
    QString texto, titulo;
    Icono icono;
  };
  void Muestra(const QString& texto, const QString& titulo, Icono icono) override;
  bool Pregunta(const QString& texto, const QString& titulo, Icono icono) override;
  void Responde(std::vector<bool> respuestas) { respuestas_ = std::move(respuestas); }
  QStringList Textos() const;
  std::vector<Mensaje> mensajes;
  std::vector<Mensaje> preguntas;

private:
  std::vector<bool> respuestas_;
};

// Folder of tests/data (the TRAMELOX_TEST_DATA environment variable).
QString DatoPrueba(const QString& relativo);
// A scratch folder that lives as long as the test program.
QString CarpetaTemporal();
// Copies a file into $TRAMELOX_TEST_ARTIFACTS/<Suite>.<Test>/<nombre> when set.
void GuardaArtefacto(const QString& archivo, const QString& nombre = {});
