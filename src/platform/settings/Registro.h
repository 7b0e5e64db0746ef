#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>

// A small stand-in for the system registry: one INI file per root key in a folder
// (by default "registro" in the user's configuration folder of the product), subkey
// paths as groups (backslash-separated, compared without regard to case), and each
// value kept with its type. Writes never create a subkey: CreaSubclave does.
enum class ClaveRaiz { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

enum class TipoValorRegistro { Sz, ExpandSz, Binary, Dword, MultiSz };

class Registro {
public:
  explicit Registro(const QString& carpeta = {});
  QString Carpeta() const { return carpeta_; }

  // Writes a 16- or 32-bit integer as REG_DWORD, a text as REG_SZ and a byte array
  // as REG_BINARY. False when the subkey does not exist or the write failed; any
  // other kind of value raises ErrorAjustes 1001 "Unsupported value type".
  bool GuardaValorRegistro(ClaveRaiz raiz, const QString& subclave, const QString& nombre,
                           const QVariant& valor) const;
  // The stored value (REG_DWORD as a signed 32-bit int, REG_SZ and REG_EXPAND_SZ as
  // text, REG_BINARY as bytes, REG_MULTI_SZ as one text with nulls between the
  // parts), or `defecto` when the subkey or the value is missing.
  QVariant LeeValorRegistro(ClaveRaiz raiz, const QString& subclave, const QString& nombre,
                            const QVariant& defecto = {}) const;

  // Creates the subkey and every subkey above it.
  bool CreaSubclave(ClaveRaiz raiz, const QString& subclave) const;
  bool ExisteSubclave(ClaveRaiz raiz, const QString& subclave) const;
  // Stores raw bytes under a type, as an installer or an import of values would.
  bool GuardaValorCrudo(ClaveRaiz raiz, const QString& subclave, const QString& nombre, TipoValorRegistro tipo,
                        const QByteArray& datos) const;

private:
  QString Archivo(ClaveRaiz raiz) const;
  QString carpeta_;
};
