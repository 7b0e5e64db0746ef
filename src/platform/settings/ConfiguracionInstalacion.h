#pragma once
#include <QByteArray>
#include <QString>

// The installation settings file: every value that the system would otherwise fix
// in code (administrator login and password of a new database, service addresses
// and accounts, the scrambler key, earlier products' database names, ...), and the
// installation key that encrypts the secrets kept in the shared database.
// Each value has a default in one table (ConfiguracionInstalacion.cpp); a value
// written to the file replaces it.
class ConfiguracionInstalacion {
public:
  // `archivo`: the INI file; empty for the default place
  // (~/.config/YOQ/TRAMELOX-instalacion.ini, or $XDG_CONFIG_HOME).
  explicit ConfiguracionInstalacion(const QString& archivo = {});
  QString Archivo() const { return archivo_; }

  QString Valor(const QString& nombre) const;
  void FijaValor(const QString& nombre, const QString& valor);

  // Secrets kept in the database (PAC, mail and key passwords) travel through
  // these two only: AES-256-GCM with the installation key, base64 text.
  // Descifra gives an empty text (and *ok false) for a value that cannot be read.
  QString Cifra(const QString& claro);
  QString Descifra(const QString& cifrado, bool* ok = nullptr);

  // The installation key (created on first use); a workstation that joins an
  // existing database is given the same key with FijaLlave.
  QByteArray Llave();
  void FijaLlave(const QByteArray& llave);

private:
  QString archivo_;
};
