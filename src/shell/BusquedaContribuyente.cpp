#include "shell/BusquedaContribuyente.h"

#include <QDir>
#include <QFileInfo>

#include "platform/db/ConexionSoloLectura.h"
#include "schema/CreaBaseDatos.h"

namespace {

bool TienePrefijo(const QString& nombre, const QStringList& prefijos) {
  for (const QString& p : prefijos)
    if (!p.trimmed().isEmpty() && nombre.startsWith(p.trimmed(), Qt::CaseInsensitive)) return true;
  return false;
}

// The databases of the same place, by name.
QStringList BasesDelLugar(const ParametrosConexion& lugar) {
  QStringList nombres;
  if (lugar.motor == ParametrosConexion::Motor::SQLite) {
    const QFileInfoList archivos = QDir(QFileInfo(lugar.archivo).absolutePath())
                                       .entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : archivos) nombres << f.completeBaseName();
    return nombres;
  }
  ParametrosConexion mantenimiento = lugar;
  mantenimiento.baseDatos = QStringLiteral("postgres");
  auto con = ConexionSoloLectura::Abre(mantenimiento);
  if (!con) return nombres;
  try {
    for (const QVariantMap& f : con->Consulta(QStringLiteral(
             "SELECT datname FROM pg_database WHERE NOT datistemplate AND datallowconn ORDER BY datname")))
      nombres << f.value(QStringLiteral("DATNAME")).toString();
  } catch (const ErrorBD&) {
  }
  return nombres;
}

// The database of another installation is only looked at: it is opened read-only.
std::optional<IdentidadContribuyente> LeeVarsis(const ParametrosConexion& p, const QString& rfc) {
  auto con = ConexionSoloLectura::Abre(p);
  if (!con) return std::nullopt;
  try {
    const auto filas = con->Consulta(
        QStringLiteral("SELECT CONTRIBUYENTE, DIRECCION, COLONIA, CIUDAD, DELEGACION, ESTADO, PAIS, CP, RFC, "
                       "REMITENTE FROM VARSIS WHERE RFC = ?"),
        {rfc});
    if (filas.empty()) return std::nullopt;
    const QVariantMap& r = filas.front();
    auto t = [&](const char* c) { return r.value(QString::fromLatin1(c)).toString(); };
    return IdentidadContribuyente{t("CONTRIBUYENTE"), t("RFC"),    t("DIRECCION"), t("COLONIA"), t("CIUDAD"),
                                  t("DELEGACION"),    t("ESTADO"), t("PAIS"),      t("CP"),      t("REMITENTE")};
  } catch (const ErrorBD&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<ContribuyenteEncontrado> BuscaContribuyenteExistente(const ValoresConexion& valores,
                                                                  const QString& carpetaDatos,
                                                                  const QStringList& prefijos, const QString& rfc) {
  const auto lugar = ParametrosDe(valores, carpetaDatos);
  if (!lugar) return std::nullopt;
  for (const QString& nombre : BasesDelLugar(*lugar)) {
    if (!TienePrefijo(nombre, prefijos)) continue;
    ParametrosConexion p = *lugar;
    if (p.motor == ParametrosConexion::Motor::SQLite) p.archivo = ArchivoBaseDatosLocal(carpetaDatos, nombre);
    else p.baseDatos = nombre;
    if (auto datos = LeeVarsis(p, rfc)) return ContribuyenteEncontrado{nombre, *datos};
  }
  return std::nullopt;
}
