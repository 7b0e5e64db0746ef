#pragma once
#include <QString>
#include <stdexcept>

// An error of the settings layer raised to the caller, with its number and
// description (5: invalid argument; 1001: unsupported value type; others for a
// key file that cannot be read or written).
class ErrorAjustes : public std::runtime_error {
public:
  ErrorAjustes(int numero, const QString& descripcion)
      : std::runtime_error(descripcion.toStdString()), numero_(numero), descripcion_(descripcion) {}
  int Numero() const { return numero_; }
  QString Descripcion() const { return descripcion_; }

  static constexpr int ArgumentoInvalido = 5;
  static constexpr int TipoNoSoportado = 1001;
  static constexpr int ArchivoLlave = 1002;

private:
  int numero_;
  QString descripcion_;
};
