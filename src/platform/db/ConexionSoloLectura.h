#pragma once
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <vector>

#include "platform/db/Conexion.h"

// A database that is only looked at (another installation's): opened read-only,
// so that nothing in it or in its file is created or changed (no journal switch,
// no type register, no function), and any write is refused by the engine.
class ConexionSoloLectura {
public:
  ~ConexionSoloLectura();
  static std::unique_ptr<ConexionSoloLectura> Abre(const ParametrosConexion& p, QString* error = nullptr);
  // The rows of a parameter-bound query, each column by its name in upper case.
  // Throws ErrorBD.
  std::vector<QVariantMap> Consulta(const QString& sql, const QVariantList& parametros = {});

private:
  ConexionSoloLectura() = default;
  QString nombre_;
};
