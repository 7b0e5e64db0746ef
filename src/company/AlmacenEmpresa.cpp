/*
 * Reads and writes four tables of the company's database through the connection `c_`: users with
 * their permission flags, the company's own data, its branches and its document series with their
 * sealing files. User calls first turn the login given into the one stored, through LoginGuardado,
 * and then address the row by that exact value. Company and branch rows travel as maps from column
 * name to value, while users and series have their own structs. Writes that touch a series'
 * sealing files also make the program's open keys forget what they hold. No transaction is opened
 * here.
 */
#include "company/AlmacenEmpresa.h"

#include <QStringList>

#include "company/Permisos.h"
#include "platform/db/Conexion.h"
#include "platform/pki/LlavesAbiertas.h"
#include "schema/Contrasenas.h"

namespace {
// The flag columns come from TablaPermisos in its order, so a permission added there is read and
// written by the user methods below with no change to them. USUARIOS must have a column for each,
// since the names go straight into the SQL.
QStringList ColumnasBanderas() {
  QStringList r;
  for (const auto& b : TablaPermisos()) r << QString::fromLatin1(b.columna);
  return r;
}

// "A=?, B=?" of column names that come from this program's own tables.
QString Asignaciones(const QStringList& columnas) {
  // The placeholders follow the order of `columnas`, so callers must bind their values in that
  // same order, and any value of a WHERE after them.
  QStringList r;
  for (const auto& c : columnas) r << c + QStringLiteral("=?");
  return r.join(QStringLiteral(", "));
}

// Keys are put in upper case so that callers find a column whatever case the engine reports its
// name in.
QMap<QString, QVariant> Fila(const Registros& r) {
  QMap<QString, QVariant> fila;
  for (int i = 0; i < r.Columnas(); ++i) fila.insert(r.NombreColumna(i).toUpper(), r.Valor(i));
  return fila;
}

// The values fill DatosSerie by position, so their order here must stay that of its fields; each
// column read must also be listed in kColumnasSerie.
DatosSerie Serie(const Registros& r) {
  return {r.Texto("SERIE"),      r.Texto("SUCURSAL"),    r.Texto("TIPO_DOCUMENTO"), r.Texto("ARCHIVO"),
          r.Texto("ARCHIVOCER"), r.Texto("CLAVE"),       r.Texto("CERTIFICADO"),    r.Texto("RUTA")};
}

const QString kColumnasSerie =
    QStringLiteral("SERIE, SUCURSAL, TIPO_DOCUMENTO, ARCHIVO, ARCHIVOCER, CLAVE, CERTIFICADO, RUTA");
}  // namespace

// ---- USUARIOS

QMap<QString, int> AlmacenEmpresa::BanderasDeUsuario(const QString& login) {
  // An unknown login gives an empty map, not a map of zeros, so a caller can tell the two apart.
  QMap<QString, int> banderas;
  const std::optional<QString> guardado = LoginGuardado(c_, login);
  if (!guardado) return banderas;
  const QStringList columnas = ColumnasBanderas();
  auto r = c_.Consulta(QStringLiteral("SELECT %1 FROM USUARIOS WHERE login = ?").arg(columnas.join(", ")), {*guardado});
  if (!r.Siguiente()) return banderas;
  // The stored number is handed over as it is, whereas LeeUsuario reduces it to 0 or 1: a stored 2
  // stays 2 here and becomes 0 there.
  for (const auto& c : columnas) banderas.insert(c, static_cast<int>(r.Entero(c)));
  return banderas;
}

QList<QPair<QString, QString>> AlmacenEmpresa::BuscaUsuarios(const QString& columna, const QString& texto) {
  // The column's name becomes part of the SQL text, so only the two names compared below are let
  // in; with another one the whole table is listed, in no set order.
  const QString col = columna.toUpper();
  QString sql = QStringLiteral("SELECT LOGIN, NOMBRE FROM USUARIOS");
  QVariantList p;
  if (col == QLatin1String("LOGIN") || col == QLatin1String("NOMBRE")) {
    // Names and logins compare without regard to case or accents, on both engines.
    sql += QStringLiteral(" WHERE %1 LIKE %2 ESCAPE '\\' ORDER BY NOMBRE").arg(c_.Pliega(col), c_.Pliega("?"));
    // The text may appear anywhere in the value: "ana" finds "Mariana". An empty text leaves "%%",
    // which matches any value that is not NULL.
    p << QStringLiteral("%") + Conexion::EscapaLike(texto) + QStringLiteral("%");
  }
  auto r = c_.Consulta(sql, p);
  QList<QPair<QString, QString>> lista;
  while (r.Siguiente()) lista.append({r.Texto("LOGIN"), r.Texto("NOMBRE")});
  return lista;
}

std::optional<DatosUsuario> AlmacenEmpresa::LeeUsuario(const QString& login) {
  const std::optional<QString> guardado = LoginGuardado(c_, login);
  if (!guardado) return std::nullopt;
  const QStringList columnas = ColumnasBanderas();
  auto r = c_.Consulta(
      QStringLiteral("SELECT login, nombre, Activado, COALESCE(password, '') AS password, %1 FROM USUARIOS WHERE login = ?")
          .arg(columnas.join(", ")),
      {*guardado});
  if (!r.Siguiente()) return std::nullopt;
  DatosUsuario u;
  u.login = r.Texto("login");
  u.nombre = r.Texto("nombre");
  u.activado = r.Entero("Activado") == 1;
  // The hash itself is not handed out, only whether there is one; COALESCE in the query makes a
  // NULL password count as none.
  u.conPassword = !r.Texto("password").isEmpty();
  for (const auto& c : columnas) u.banderas.insert(c, r.Entero(c) == 1 ? 1 : 0);
  return u;
}

bool AlmacenEmpresa::ExisteLogin(const QString& login) {
  return LoginGuardado(c_, login).has_value();
}

void AlmacenEmpresa::InsertaUsuario(const DatosUsuario& u, const QString& hash) {
  QStringList columnas = {"login", "password", "nombre", "sucursal", "Activado", "LOGINCLAVE"};
  // LOGINCLAVE holds the login as ClaveLogin renders it, the same form AdministradoresDeUsuarios
  // compares by, so it must be written along with the login.
  QVariantList valores = {u.login, hash, u.nombre, 0, u.activado ? 1 : 0, ClaveLogin(u.login)};
  for (const auto& c : ColumnasBanderas()) {
    columnas << c;
    valores << u.banderas.value(c, 0);
  }
  c_.Inserta(QStringLiteral("USUARIOS"), columnas, valores);
}

// Neither the login nor LOGINCLAVE changes here. Flags absent from `u.banderas` are written as 0,
// so the caller must pass the full set and not just those that changed.
int AlmacenEmpresa::ActualizaUsuario(const DatosUsuario& u, const QString& hash) {
  QStringList columnas = {"nombre", "sucursal", "Activado"};
  QVariantList valores = {u.nombre, 0, u.activado ? 1 : 0};
  for (const auto& c : ColumnasBanderas()) {
    columnas << c;
    valores << u.banderas.value(c, 0);
  }
  // An empty hash means the password stays as it was.
  if (!hash.isEmpty()) {
    columnas << QStringLiteral("password");
    valores << hash;
  }
  const std::optional<QString> guardado = LoginGuardado(c_, u.login);
  if (!guardado) return 0;
  // The login goes last because its placeholder comes after those of the SET list.
  valores << *guardado;
  return c_.Ejecuta(QStringLiteral("UPDATE USUARIOS SET %1 WHERE login = ?").arg(Asignaciones(columnas)), valores);
}

int AlmacenEmpresa::BorraUsuario(const QString& login) {
  const std::optional<QString> guardado = LoginGuardado(c_, login);
  return guardado ? c_.Ejecuta(QStringLiteral("DELETE FROM USUARIOS WHERE login = ?"), {*guardado}) : 0;
}

// Counts the active users with a password who hold either permission, leaving out `exceptoLogin`:
// if three qualify and he is one of them, the result is 2. Zero means that nobody else could
// manage users.
int AlmacenEmpresa::AdministradoresDeUsuarios(const QString& exceptoLogin) {
  auto r = c_.Consulta(QStringLiteral("SELECT login FROM USUARIOS WHERE Activado = 1 AND COALESCE(password, '') <> '' "
                                      "AND (p_todo = 1 OR p_modificar_usuarios = 1)"));
  int n = 0;
  while (r.Siguiente()) n += ClaveLogin(r.Texto("login")) != ClaveLogin(exceptoLogin);
  return n;
}

// ---- VARSIS

std::optional<QMap<QString, QVariant>> AlmacenEmpresa::LeeEmpresa() {
  auto r = c_.Consulta(QStringLiteral("SELECT * FROM VARSIS LIMIT 1"));
  if (!r.Siguiente()) return std::nullopt;
  return Fila(r);
}

void AlmacenEmpresa::ReemplazaEmpresa(const QMap<QString, QVariant>& valores) {
  // Every row goes before the new one is inserted, so columns missing from `valores` do not keep
  // their old content.
  c_.Ejecuta(QStringLiteral("DELETE FROM VARSIS"));
  c_.Inserta(QStringLiteral("VARSIS"), valores.keys(), valores.values());
}

void AlmacenEmpresa::ActualizaEmpresa(const QMap<QString, QVariant>& valores) {
  // Without a WHERE, as the table is used as a single row; columns not in `valores` are kept, and
  // an empty table stays empty. QMap gives keys() and values() in the same order, which pairs each
  // column with its value.
  c_.Ejecuta(QStringLiteral("UPDATE VARSIS SET %1").arg(Asignaciones(valores.keys())), valores.values());
}

// ---- SUCURSALES

QList<QMap<QString, QVariant>> AlmacenEmpresa::Sucursales() {
  auto r = c_.Consulta(QStringLiteral("SELECT * FROM SUCURSALES"));
  QList<QMap<QString, QVariant>> filas;
  while (r.Siguiente()) filas.append(Fila(r));
  return filas;
}

std::optional<QMap<QString, QVariant>> AlmacenEmpresa::LeeSucursal(const QString& sucursal) {
  auto r = c_.Consulta(QStringLiteral("SELECT * FROM SUCURSALES WHERE SUCURSAL=?"), {sucursal});
  if (!r.Siguiente()) return std::nullopt;
  return Fila(r);
}

bool AlmacenEmpresa::ExisteSucursal(const QString& sucursal) {
  // Selecting the constant 1 means a row found never yields NULL, so a valid result tells that the
  // branch exists.
  return c_.Escalar(QStringLiteral("SELECT 1 FROM SUCURSALES WHERE SUCURSAL=?"), {sucursal}).isValid();
}

void AlmacenEmpresa::InsertaSucursal(const QMap<QString, QVariant>& valores) {
  c_.Inserta(QStringLiteral("SUCURSALES"), valores.keys(), valores.values());
}

int AlmacenEmpresa::ActualizaSucursal(const QString& sucursal, const QMap<QString, QVariant>& valores) {
  // `sucursal` is the key the row has now; `valores` may carry a new SUCURSAL without disturbing
  // the search.
  QVariantList p = valores.values();
  p << sucursal;
  return c_.Ejecuta(QStringLiteral("UPDATE SUCURSALES SET %1 WHERE SUCURSAL=?").arg(Asignaciones(valores.keys())), p);
}

int AlmacenEmpresa::BorraSucursal(const QString& sucursal) {
  return c_.Ejecuta(QStringLiteral("DELETE FROM SUCURSALES WHERE SUCURSAL=?"), {sucursal});
}

QList<QPair<QString, QString>> AlmacenEmpresa::Regimenes() {
  // This is the same table the SAT rules check regimes against through kRegimenFiscal; the list is
  // empty until it has rows.
  auto r = c_.Consulta(QStringLiteral("SELECT C_REGIMENFISCAL, DESCRIPCION FROM CAT_REGIMENFISCAL ORDER BY C_REGIMENFISCAL"));
  QList<QPair<QString, QString>> lista;
  while (r.Siguiente()) lista.append({r.Texto("C_REGIMENFISCAL"), r.Texto("DESCRIPCION")});
  return lista;
}

// ---- CLAFIEL

QList<DatosSerie> AlmacenEmpresa::BuscaSeries(const QString& columna, const QString& valor) {
  // Any name other than TIPO_DOCUMENTO searches by SERIE, so only these two fixed names reach the
  // SQL. The match is exact, unlike that of BuscaUsuarios.
  const QString col = columna.toUpper() == QLatin1String("TIPO_DOCUMENTO") ? QStringLiteral("TIPO_DOCUMENTO")
                                                                           : QStringLiteral("SERIE");
  // An empty search lists every series: the list opens filled.
  auto r = valor.isEmpty()
               ? c_.Consulta(QStringLiteral("SELECT %1 FROM CLAFIEL ORDER BY SERIE").arg(kColumnasSerie))
               : c_.Consulta(QStringLiteral("SELECT %1 FROM CLAFIEL WHERE %2=? ORDER BY SERIE").arg(kColumnasSerie, col),
                             {valor});
  QList<DatosSerie> lista;
  while (r.Siguiente()) lista.append(Serie(r));
  return lista;
}

std::optional<DatosSerie> AlmacenEmpresa::LeeSerie(const QString& serie) {
  auto r = c_.Consulta(QStringLiteral("SELECT %1 FROM CLAFIEL WHERE SERIE=?").arg(kColumnasSerie), {serie});
  if (!r.Siguiente()) return std::nullopt;
  return Serie(r);
}

std::optional<DatosSerie> AlmacenEmpresa::PrimeraSerie() {
  // With several series, which one comes back is up to the engine, as no order is asked for.
  auto r = c_.Consulta(QStringLiteral("SELECT %1 FROM CLAFIEL LIMIT 1").arg(kColumnasSerie));
  if (!r.Siguiente()) return std::nullopt;
  return Serie(r);
}

// A series' files or password written here are read afresh by the next seal.
void AlmacenEmpresa::InsertaSerie(const DatosSerie& s) {
  // `ruta` is stored twice, in RUTA and in SERVIDOR; ActualizaDatosSerie keeps both equal, and
  // Serie reads only RUTA.
  c_.Inserta(QStringLiteral("CLAFIEL"),
             {"SUCURSAL", "TIPO_DOCUMENTO", "ARCHIVO", "ARCHIVOCER", "CLAVE", "RUTA", "SERIE", "SERVIDOR", "CERTIFICADO"},
             {s.sucursal, s.tipoDocumento, s.archivoKey, s.archivoCer, s.clave, s.ruta, s.serie, s.ruta, s.certificado});
  LlavesAbiertas::DelPrograma().OlvidaSeries();
}

int AlmacenEmpresa::ActualizaDatosSerie(const DatosSerie& s) {
  return c_.Ejecuta(
      QStringLiteral("UPDATE CLAFIEL SET SUCURSAL=?, TIPO_DOCUMENTO=?, SERVIDOR=?, RUTA=? WHERE SERIE=?"),
      {s.sucursal, s.tipoDocumento, s.ruta, s.ruta, s.serie});
}

int AlmacenEmpresa::ActualizaSelloTodas(const DatosSerie& s) {
  // With no WHERE, all series receive the same files, certificate and password; `s.serie` is not
  // looked at, and the result counts the series changed.
  const int n = c_.Ejecuta(QStringLiteral("UPDATE CLAFIEL SET ARCHIVO=?, ARCHIVOCER=?, CERTIFICADO=?, CLAVE=?"),
                           {s.archivoKey, s.archivoCer, s.certificado, s.clave});
  // This comes after the update: done before it, a seal in between could load the old files again.
  LlavesAbiertas::DelPrograma().OlvidaSeries();
  return n;
}

int AlmacenEmpresa::BorraSerie(const QString& serie) {
  const int n = c_.Ejecuta(QStringLiteral("DELETE FROM CLAFIEL WHERE SERIE=?"), {serie});
  LlavesAbiertas::DelPrograma().OlvidaSeries();
  return n;
}
