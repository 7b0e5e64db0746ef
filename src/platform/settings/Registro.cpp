/*
 * Keeps typed values in INI files, one per root key, through a QSettings opened anew in each call,
 * so the object's only state is its folder. Subkey and value names are first brought to one
 * spelling, the same for writing and reading. A subkey exists when its marker entry does:
 * CreaSubclave writes the markers, and both saving and reading check them first. A value is a list
 * of two texts, the type's name and the bytes in hex, which LeeValorRegistro turns back into a
 * QVariant by type.
 */
#include "platform/settings/Registro.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QtEndian>

#include "platform/settings/ErrorAjustes.h"

namespace {

// QSettings keeps no empty groups, so this entry is what makes a subkey without values exist.
constexpr auto kMarcaSubclave = "__subclave__";

struct TipoTexto {
  TipoValorRegistro tipo;
  const char* nombre;
};
// These names are written to the files: a value stored under a name no longer listed here reads as
// the default.
constexpr TipoTexto kTipos[] = {
    {TipoValorRegistro::Sz, "REG_SZ"},         {TipoValorRegistro::ExpandSz, "REG_EXPAND_SZ"},
    {TipoValorRegistro::Binary, "REG_BINARY"}, {TipoValorRegistro::Dword, "REG_DWORD"},
    {TipoValorRegistro::MultiSz, "REG_MULTI_SZ"},
};

QString NombreTipo(TipoValorRegistro t) {
  for (const auto& e : kTipos)
    if (e.tipo == t) return QString::fromLatin1(e.nombre);
  return {};
}

// Group path of a subkey: parts in lower case, empty parts dropped.
QString Grupo(const QString& subclave) {
  // "Soft\YOQ\\Caja\" becomes "soft/yoq/caja"; a path of separators alone becomes empty, which
  // stands for the root key.
  QStringList partes = QString(subclave).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (auto& p : partes) p = p.toLower();
  return partes.join(QLatin1Char('/'));
}

QString Llave(const QString& subclave, const QString& nombre) {
  const QString g = Grupo(subclave);
  // A slash in a QSettings key would open a group, so a value named "A/B" is kept as "a_b" within
  // its subkey.
  const QString n = nombre.toLower().replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
  return g.isEmpty() ? n : g + QLatin1Char('/') + n;
}

QString Marca(const QString& grupo) {
  return grupo.isEmpty() ? QString::fromLatin1(kMarcaSubclave) : grupo + QLatin1Char('/') + QLatin1String(kMarcaSubclave);
}

}  // namespace

Registro::Registro(const QString& carpeta) : carpeta_(carpeta) {
  if (carpeta_.isEmpty())
    carpeta_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/YOQ/registro");
}

QString Registro::Archivo(ClaveRaiz raiz) const {
  // Indexed by ClaveRaiz, so the order must be that of the enum: CurrentUser is 1 and gives
  // HKEY_CURRENT_USER.ini.
  static const char* const nombres[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                        "HKEY_CURRENT_CONFIG"};
  return carpeta_ + QLatin1Char('/') + QLatin1String(nombres[int(raiz)]) + QStringLiteral(".ini");
}

bool Registro::ExisteSubclave(ClaveRaiz raiz, const QString& subclave) const {
  const QString g = Grupo(subclave);
  if (g.isEmpty()) return true;  // the root key itself
  QSettings s(Archivo(raiz), QSettings::IniFormat);
  // The marker alone counts: a group that holds values but no marker is taken as missing.
  return s.contains(Marca(g));
}

bool Registro::CreaSubclave(ClaveRaiz raiz, const QString& subclave) const {
  QDir().mkpath(carpeta_);
  QSettings s(Archivo(raiz), QSettings::IniFormat);
  QString ruta;
  for (const QString& parte : Grupo(subclave).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    // Marks each level on the way down: "A\B" marks "a" and then "a/b". Marking an existing level
    // again changes nothing.
    ruta = ruta.isEmpty() ? parte : ruta + QLatin1Char('/') + parte;
    s.setValue(Marca(ruta), 1);
  }
  // Written out now, so that the status below tells of this write.
  s.sync();
  return s.status() == QSettings::NoError;
}

bool Registro::GuardaValorCrudo(ClaveRaiz raiz, const QString& subclave, const QString& nombre,
                                TipoValorRegistro tipo, const QByteArray& datos) const {
  if (!ExisteSubclave(raiz, subclave)) return false;
  QSettings s(Archivo(raiz), QSettings::IniFormat);
  // The integer 258 is stored as "REG_DWORD" and "02010000", its lowest byte first.
  s.setValue(Llave(subclave, nombre), QStringList{NombreTipo(tipo), QString::fromLatin1(datos.toHex())});
  s.sync();
  return s.status() == QSettings::NoError;
}

bool Registro::GuardaValorRegistro(ClaveRaiz raiz, const QString& subclave, const QString& nombre,
                                   const QVariant& valor) const {
  TipoValorRegistro tipo;
  QByteArray datos;
  switch (valor.typeId()) {
    // A Short of -1 is stored as ffffffff, a UShort of 65535 as ffff0000.
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt: {
      // 16-bit values widen with their sign, as the registry API takes them.
      const quint32 v = valor.typeId() == QMetaType::UInt || valor.typeId() == QMetaType::UShort
                            ? valor.toUInt() : quint32(valor.toInt());
      datos.resize(4);
      qToLittleEndian(v, datos.data());
      tipo = TipoValorRegistro::Dword;
      break;
    }
    case QMetaType::QString:
      // Stored as UTF-8 with the terminating null: nothing typed is lost.
      datos = valor.toString().toUtf8() + '\0';
      tipo = TipoValorRegistro::Sz;
      break;
    case QMetaType::QByteArray:
      datos = valor.toByteArray();
      tipo = TipoValorRegistro::Binary;
      break;
    // Raised before the subkey is looked for, so a bool or a 64-bit integer throws even when the
    // subkey is missing.
    default:
      throw ErrorAjustes(ErrorAjustes::TipoNoSoportado, QStringLiteral("Unsupported value type"));
  }
  return GuardaValorCrudo(raiz, subclave, nombre, tipo, datos);
}

QVariant Registro::LeeValorRegistro(ClaveRaiz raiz, const QString& subclave, const QString& nombre,
                                    const QVariant& defecto) const {
  if (!ExisteSubclave(raiz, subclave)) return defecto;
  QSettings s(Archivo(raiz), QSettings::IniFormat);
  const QStringList guardado = s.value(Llave(subclave, nombre)).toStringList();
  // Covers a missing value, which gives an empty list, and an entry not written in the two-part
  // form.
  if (guardado.size() != 2) return defecto;
  const QByteArray datos = QByteArray::fromHex(guardado[1].toLatin1());
  const QString tipo = guardado[0];
  // Takes off at most `nulos` closing nulls and leaves those inside. For REG_MULTI_SZ, the bytes
  // 61 00 62 00 00 lose two and leave "a" and "b" with a null between them.
  auto sinNulo = [](QByteArray b, int nulos) {
    while (nulos-- > 0 && b.endsWith('\0')) b.chop(1);
    return b;
  };
  if (tipo == NombreTipo(TipoValorRegistro::Dword)) {
    if (datos.size() != 4) return defecto;
    // Comes back signed whatever was saved: a UInt of 4294967295 reads as -1.
    return QVariant(qint32(qFromLittleEndian<quint32>(datos.constData())));
  }
  if (tipo == NombreTipo(TipoValorRegistro::Sz) || tipo == NombreTipo(TipoValorRegistro::ExpandSz))
    return QString::fromUtf8(sinNulo(datos, 1));
  if (tipo == NombreTipo(TipoValorRegistro::MultiSz)) return QString::fromUtf8(sinNulo(datos, 2));
  if (tipo == NombreTipo(TipoValorRegistro::Binary)) return datos;
  return defecto;
}
