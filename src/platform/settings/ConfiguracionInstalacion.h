#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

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
  // The installation key's file, beside the settings file (owner-only).
  QString ArchivoLlave() const;

  // The value written to the file, else the table's default ("" for a name the
  // table does not hold). Values the table marks secret are kept encrypted in the
  // file and come back in clear through Descifra; *ok is false when such a value
  // cannot be decrypted.
  QString Valor(const QString& nombre, bool* ok = nullptr) const;
  void FijaValor(const QString& nombre, const QString& valor);
  static bool EsSecreto(const QString& nombre);
  static QStringList Nombres();  // every name of the defaults table

  // Secrets kept in the database (PAC, mail and key passwords) travel through
  // these two only: AES-256-GCM with the installation key, base64 text.
  // Descifra gives an empty text (and *ok false) for a value that cannot be read;
  // it is the one reader of every secret of the installation.
  QString Cifra(const QString& claro);
  QString Descifra(const QString& cifrado, bool* ok = nullptr) const;

  // The installation key (created on first use); a workstation that joins an
  // existing database is given the same key with FijaLlave.
  QByteArray Llave();
  void FijaLlave(const QByteArray& llave);

private:
  QString archivo_;
};
