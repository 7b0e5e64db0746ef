#pragma once
#include <QString>

// The per-user settings store ("YOQ" / "TRAMELOX"): the connection values and
// the copy of the taxpayer's identity. Plain values, protected ("Password":
// AES-256-GCM with a per-user key kept in a file readable only by its owner) and
// scrambled values (CifraTexto with the installation's scrambler key).
class AlmacenUsuario {
public:
  // `carpeta`: where the store and the per-user key live; empty for the user's
  // default configuration folder.
  explicit AlmacenUsuario(const QString& carpeta = {}, const QString& llaveCifrador = {});

  QString Lee(const QString& nombre) const;                 // "" when missing
  void Escribe(const QString& nombre, const QString& valor);
  QString LeeProtegido(const QString& nombre, bool* ok = nullptr) const;  // "" when unreadable
  void EscribeProtegido(const QString& nombre, const QString& valor);
  QString LeeCifrado(const QString& nombre) const;          // through CifraTexto
  void EscribeCifrado(const QString& nombre, const QString& valor);
  QString ArchivoValores() const;

private:
  QString carpeta_;
  QString llaveCifrador_;
};
