#pragma once
#include "platform/mensajes/Mensajes.h"

// Holds back the messages shown through `destino` while it lives: for a step run
// ahead of time whose outcome the caller reports itself.
class MensajesRetenidos : public Mensajes {
public:
  explicit MensajesRetenidos(Mensajes*& destino) : destino_(destino), anteriores_(destino) { destino_ = this; }
  ~MensajesRetenidos() override { destino_ = anteriores_; }
  MensajesRetenidos(const MensajesRetenidos&) = delete;
  MensajesRetenidos& operator=(const MensajesRetenidos&) = delete;
  void Muestra(const QString&, const QString&, Icono) override {}
  bool Pregunta(const QString&, const QString&, Icono) override { return false; }

private:
  Mensajes*& destino_;
  Mensajes* anteriores_;
};
