#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "shell/ConexionSesion.h"

// The taxpayer found in the company record of an earlier installation's database.
struct ContribuyenteEncontrado {
  QString baseDatos;
  IdentidadContribuyente datos;  // rfc, name, address and e-mail of that record
};

// Looks for the RFC in the company records of the other databases where this
// installation keeps its own: the embedded data folder (files <name>.db) or the
// PostgreSQL server of `valores`, with the typed login. Only databases whose name
// starts with one of `prefijos` (without regard to case) are read, in name order;
// the first record found wins. Every database is opened read-only and left as it
// was. Nothing is reported: a database that cannot be read is passed over.
std::optional<ContribuyenteEncontrado> BuscaContribuyenteExistente(const ValoresConexion& valores,
                                                                  const QString& carpetaDatos,
                                                                  const QStringList& prefijos, const QString& rfc);
