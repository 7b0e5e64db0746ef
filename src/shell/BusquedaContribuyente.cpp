#include "shell/BusquedaContribuyente.h"

#include <QDir>
#include <QFileInfo>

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
  auto con = Conexion::Abre(mantenimiento);
  if (!con) return nombres;
  try {
    Registros r = con->Consulta(QStringLiteral(
        "SELECT datname FROM pg_database WHERE NOT datistemplate AND datallowconn ORDER BY datname"));
    while (r.Siguiente()) nombres << r.Texto(QStringLiteral("datname"));
  } catch (const ErrorBD&) {
  }
  return nombres;
}

std::optional<IdentidadContribuyente> LeeVarsis(const ParametrosConexion& p, const QString& rfc) {
  auto con = Conexion::Abre(p);
  if (!con) return std::nullopt;
  try {
    Registros r = con->Consulta(
        QStringLiteral("SELECT CONTRIBUYENTE, DIRECCION, COLONIA, CIUDAD, DELEGACION, ESTADO, PAIS, CP, RFC, "
                       "REMITENTE FROM VARSIS WHERE RFC = ?"),
        {rfc});
    if (!r.Siguiente()) return std::nullopt;
    auto t = [&](const char* c) { return r.Texto(QString::fromLatin1(c)); };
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
    if (p.motor == ParametrosConexion::Motor::SQLite) p.archivo = QDir(carpetaDatos).filePath(nombre + QStringLiteral(".db"));
    else p.baseDatos = nombre;
    if (auto datos = LeeVarsis(p, rfc)) return ContribuyenteEncontrado{nombre, *datos};
  }
  return std::nullopt;
}
