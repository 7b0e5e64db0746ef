/*
 * Keeps named strings in one INI file, in three forms: plain, encrypted under a per-user key file
 * in the same folder, and scrambled with the key given to the constructor. The encrypted and
 * scrambled methods only transform the text and go through Lee and Escribe for storage. No
 * settings object is kept between calls, so each access opens the file anew.
 */
#include "platform/settings/AlmacenUsuario.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QtDebug>

#include "platform/settings/CifraTexto.h"
#include "platform/settings/Cifrado.h"

AlmacenUsuario::AlmacenUsuario(const QString& carpeta, const QString& llaveCifrador)
    : carpeta_(carpeta), llaveCifrador_(llaveCifrador) {
  if (carpeta_.isEmpty())
    carpeta_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/YOQ");
}

QString AlmacenUsuario::ArchivoValores() const { return carpeta_ + QStringLiteral("/TRAMELOX.conf"); }
QString AlmacenUsuario::ArchivoLlave() const { return carpeta_ + QStringLiteral("/TRAMELOX.llave"); }

QString AlmacenUsuario::Lee(const QString& nombre) const {
  QSettings s(ArchivoValores(), QSettings::IniFormat);
  return s.value(nombre).toString();
}

void AlmacenUsuario::Escribe(const QString& nombre, const QString& valor) {
  QDir().mkpath(carpeta_);
  QSettings s(ArchivoValores(), QSettings::IniFormat);
  s.setValue(nombre, valor);
  // Forces the write now, so that the status tested next reflects it.
  s.sync();
  if (s.status() != QSettings::NoError) qWarning() << "No se pudo escribir el valor" << nombre << "en" << ArchivoValores();
}

bool AlmacenUsuario::BorraTodo() {
  QSettings s(ArchivoValores(), QSettings::IniFormat);
  s.clear();
  s.sync();
  return s.status() == QSettings::NoError;
}

QString AlmacenUsuario::LeeProtegido(const QString& nombre, bool* ok) const {
  if (ok) *ok = true;
  const QString guardado = Lee(nombre);
  // A missing or empty value leaves *ok true, so false means only that stored text could not be
  // decrypted.
  if (guardado.isEmpty()) return {};
  if (!guardado.startsWith(cifrado::kPrefijo)) return CifraTexto(guardado, llaveCifrador_);  // older form
  std::optional<QString> claro;
  try {
    // The value's name is authenticated with it: text copied under another name fails to decrypt.
    claro = cifrado::DescifraTexto64(cifrado::LlaveDeArchivo(ArchivoLlave()), guardado, nombre.toUtf8());
  } catch (const std::exception& e) {
    qWarning() << e.what();
  }
  if (claro) return *claro;
  qWarning() << "El valor protegido" << nombre << "no se pudo descifrar; se lee vacío";
  if (ok) *ok = false;
  return {};
}

// A key file error leaves here as an exception before Escribe runs, so the stored value stays
// unchanged.
void AlmacenUsuario::EscribeProtegido(const QString& nombre, const QString& valor) {
  Escribe(nombre, cifrado::CifraTexto64(cifrado::LlaveDeArchivo(ArchivoLlave()), valor, nombre.toUtf8()));
}

// The scrambler is its own inverse, so reading and writing make the same call.
QString AlmacenUsuario::LeeCifrado(const QString& nombre) const { return CifraTexto(Lee(nombre), llaveCifrador_); }

void AlmacenUsuario::EscribeCifrado(const QString& nombre, const QString& valor) {
  Escribe(nombre, CifraTexto(valor, llaveCifrador_));
}
