#pragma once
#include <QString>
#include <QVariantList>
#include <functional>

class Conexion;

// Calls `observador` with the text and parameters of every statement the
// connection runs from now on (an empty function stops it). Tests count the
// statements of a piece of work and check their plans with it.
void ObservaSentencias(Conexion& con, std::function<void(const QString& sql, const QVariantList& parametros)> observador);

// Statements the connection keeps prepared for reuse (tests).
int SentenciasPreparadas(const Conexion& con);
