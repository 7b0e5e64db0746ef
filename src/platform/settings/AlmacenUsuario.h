#pragma once
#include <QString>

// The per-user settings store ("YOQ" / "TRAMELOX"): the connection values and
// the copy of the taxpayer's identity. Plain values, protected ("Password":
// AES-256-GCM with a per-user key kept in a file readable only by its owner) and
// scrambled values (CifraTexto with the installation's scrambler key).
class AlmacenUsuario {
public:
  // `carpeta`: where the store (TRAMELOX.conf) and the per-user key
  // (TRAMELOX.llave) live; empty for the user's default configuration folder
  // ($XDG_CONFIG_HOME/YOQ, the place of QSettings("YOQ", "TRAMELOX")).
  explicit AlmacenUsuario(const QString& carpeta = {}, const QString& llaveCifrador = {});

  QString Lee(const QString& nombre) const;                 // "" when missing
  void Escribe(const QString& nombre, const QString& valor);
  // A protected value in clear. A value that cannot be decrypted (tampered, or
  // written under another user's key) reads as "" with *ok false and a warning.
  // A value written in the older scrambled form is read through CifraTexto.
  QString LeeProtegido(const QString& nombre, bool* ok = nullptr) const;
  void EscribeProtegido(const QString& nombre, const QString& valor);
  QString LeeCifrado(const QString& nombre) const;          // through CifraTexto
  void EscribeCifrado(const QString& nombre, const QString& valor);
  // Removes every value of the program's section (the connection values and the
  // taxpayer's copy); false when the store could not be written.
  bool BorraTodo();
  QString ArchivoValores() const;
  QString ArchivoLlave() const;

  // The value names of the store.
  static inline const QString kServer = QStringLiteral("Server");
  static inline const QString kUserName = QStringLiteral("UserName");
  static inline const QString kPassword = QStringLiteral("Password");
  static inline const QString kDatabase = QStringLiteral("Database");
  static inline const QString kCopyRegC = QStringLiteral("CopyRegC");
  static inline const QString kRFC = QStringLiteral("sRFC");
  static inline const QString kDireccion = QStringLiteral("sDireccion");
  static inline const QString kColonia = QStringLiteral("sColonia");
  static inline const QString kCiudad = QStringLiteral("sCiudad");
  static inline const QString kDelegacion = QStringLiteral("sDelegacion");
  static inline const QString kEstado = QStringLiteral("sEstado");
  static inline const QString kPais = QStringLiteral("sPais");
  static inline const QString kCP = QStringLiteral("sCP");
  static inline const QString kEmail = QStringLiteral("sEmail");

private:
  QString carpeta_;
  QString llaveCifrador_;
};
