#include "shell/ConexionSesion.h"

#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/settings/LlaveInstalacion.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <iterator>
#include <optional>

#include "platform/sesion/Sesion.h"
#include "platform/settings/AlmacenUsuario.h"
#include "schema/CreaBaseDatos.h"

QString CarpetaDatosEmbebidos() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/TRAMELOX");
}

QString CarpetaDatosDe(const Sesion& sesion) {
  return sesion.sCarpetaDatos.isEmpty() ? CarpetaDatosEmbebidos() : sesion.sCarpetaDatos;
}

ResultadoCreaBaseDatos CreaBaseDatosDe(Sesion& sesion, const ValoresConexion& valores) {
  QString error;
  const auto p = ParametrosDe(valores, CarpetaDatosDe(sesion), &error);
  if (!p) return {false, false, error};
  if (p->motor == ParametrosConexion::Motor::SQLite) QDir().mkpath(CarpetaDatosDe(sesion));
  return CreaBaseDatos(sesion, *p);
}

std::optional<ParametrosConexion> ParametrosDe(const ValoresConexion& v, const QString& carpetaDatos,
                                               QString* error) {
  // The name becomes a file name or a database identifier: a plain name only.
  const QString base = v.baseDatos.trimmed().isEmpty() ? kBaseDatosPredeterminada : v.baseDatos.trimmed();
  if (!Conexion::EsNombreBaseDatos(base)) {
    if (error) *error = QStringLiteral("Nombre de base de datos no válido: ") + base;
    return std::nullopt;
  }
  ParametrosConexion p;
  const QString servidor = v.servidor.trimmed();
  if (servidor.isEmpty()) {
    p.motor = ParametrosConexion::Motor::SQLite;
    p.archivo = ArchivoBaseDatosLocal(carpetaDatos, base);
    p.baseDatos = base;
    return p;
  }
  p.motor = ParametrosConexion::Motor::PostgreSQL;
  const int dosPuntos = static_cast<int>(servidor.lastIndexOf(QLatin1Char(':')));
  p.servidor = dosPuntos > 0 ? servidor.left(dosPuntos) : servidor;
  if (dosPuntos > 0) {
    bool ok = false;
    p.puerto = servidor.mid(dosPuntos + 1).toInt(&ok);
    if (!ok || p.puerto <= 0 || p.puerto > 65535) {
      if (error) *error = QStringLiteral("Puerto no válido: ") + servidor.mid(dosPuntos + 1);
      return std::nullopt;
    }
  }
  p.usuario = v.usuario;
  p.password = v.password;
  p.baseDatos = base;
  return p;
}

QString ComponeDireccion(const QString& calle, const QString& exterior, const QString& interior) {
  // Each number after its marker and a blank: the address prints on every
  // printout as the issuer's street line, where "Ext.12" would read as one word.
  QStringList partes;
  if (!calle.trimmed().isEmpty()) partes << calle.trimmed();
  if (!exterior.trimmed().isEmpty()) partes << QStringLiteral("Num. Ext. ") + exterior.trimmed();
  if (!interior.trimmed().isEmpty()) partes << QStringLiteral("Num. Int. ") + interior.trimmed();
  return partes.join(QLatin1Char(' '));
}

ValoresGuardados LeeValoresGuardados(const AlmacenUsuario& a) {
  ValoresGuardados v;
  bool legible = true;
  v.conexion = {a.Lee(AlmacenUsuario::kServer), a.Lee(AlmacenUsuario::kUserName),
                a.LeeProtegido(AlmacenUsuario::kPassword, &legible), a.Lee(AlmacenUsuario::kDatabase)};
  v.passwordIlegible = !legible;
  v.identidad = {a.LeeCifrado(AlmacenUsuario::kCopyRegC), a.LeeCifrado(AlmacenUsuario::kRFC),
                 a.LeeCifrado(AlmacenUsuario::kDireccion), a.LeeCifrado(AlmacenUsuario::kColonia),
                 a.LeeCifrado(AlmacenUsuario::kCiudad), a.LeeCifrado(AlmacenUsuario::kDelegacion),
                 a.LeeCifrado(AlmacenUsuario::kEstado), a.LeeCifrado(AlmacenUsuario::kPais),
                 a.LeeCifrado(AlmacenUsuario::kCP), a.LeeCifrado(AlmacenUsuario::kEmail)};
  return v;
}

void GuardaValores(AlmacenUsuario& a, const ValoresGuardados& v) {
  a.Escribe(AlmacenUsuario::kServer, v.conexion.servidor);
  a.Escribe(AlmacenUsuario::kUserName, v.conexion.usuario);
  a.EscribeProtegido(AlmacenUsuario::kPassword, v.conexion.password);
  a.Escribe(AlmacenUsuario::kDatabase, v.conexion.baseDatos);
  const IdentidadContribuyente& i = v.identidad;
  const std::pair<const QString&, const QString&> cifrados[] = {
      {AlmacenUsuario::kCopyRegC, i.nombre},   {AlmacenUsuario::kRFC, i.rfc},
      {AlmacenUsuario::kDireccion, i.direccion}, {AlmacenUsuario::kColonia, i.colonia},
      {AlmacenUsuario::kCiudad, i.ciudad},     {AlmacenUsuario::kDelegacion, i.delegacion},
      {AlmacenUsuario::kEstado, i.estado},     {AlmacenUsuario::kPais, i.pais},
      {AlmacenUsuario::kCP, i.cp},             {AlmacenUsuario::kEmail, i.correo}};
  for (const auto& [nombre, valor] : cifrados) a.EscribeCifrado(nombre, valor);
}

namespace {
// The company record: each column's text (null for NULL) and whether it is NULL.
struct FilaVarsis {
  static constexpr const char* kColumnas[] = {"CONTRIBUYENTE", "RFC",    "EMPRESA", "DIRECCION",
                                              "COLONIA",       "CIUDAD", "DELEGACION", "ESTADO",
                                              "PAIS",          "CP",     "REMITENTE"};
  static constexpr int kDomicilio = 3;  // DIRECCION, the first column of the address
  QString texto[std::size(kColumnas)];
  bool nulo[std::size(kColumnas)] = {};
};

// The statement that reads the record's columns, in kColumnas' order.
QString SentenciaVarsis() {
  QStringList columnas;
  for (const char* c : FilaVarsis::kColumnas) columnas << QLatin1String(c);
  return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM VARSIS");
}

std::optional<FilaVarsis> LeeVarsis(Conexion& con) {
  static const QString kLee = SentenciaVarsis();
  Registros r = con.Consulta(kLee);
  if (!r.Siguiente()) return std::nullopt;
  FilaVarsis f;
  for (size_t i = 0; i < std::size(FilaVarsis::kColumnas); ++i) {
    const QString columna = QString::fromLatin1(FilaVarsis::kColumnas[i]);
    f.texto[i] = r.Texto(columna);
    f.nulo[i] = r.EsNulo(columna);
  }
  return f;
}

// SincronizaVarsis on the record `fila` read before; true when it wrote.
bool Sincroniza(Sesion& s, const std::optional<FilaVarsis>& fila) {
  Conexion& con = *s.oConexion;
  const QVariantList domicilio = {s.sDireccionContribuyente, s.sColoniaContribuyente, s.sCiudadContribuyente,
                                  s.sDelegacionContribuyente, s.sEstadoContribuyente, s.sPaisContribuyente,
                                  s.sCPContribuyente, s.sCorreoContribuyente};
  if (!fila) {
    con.Inserta(QStringLiteral("VARSIS"),
                {QStringLiteral("CONTRIBUYENTE"), QStringLiteral("RFC"), QStringLiteral("DIRECCION"),
                 QStringLiteral("COLONIA"), QStringLiteral("CIUDAD"), QStringLiteral("DELEGACION"),
                 QStringLiteral("ESTADO"), QStringLiteral("PAIS"), QStringLiteral("CP"), QStringLiteral("REMITENTE")},
                QVariantList{s.sContribuyente, s.sRFCContribuyente} + domicilio);
    return true;
  }
  const QString contribuyente = QString(fila->texto[0]).replace(QStringLiteral("''"), QStringLiteral("'"));
  if (contribuyente != s.sContribuyente || fila->texto[1] != s.sRFCContribuyente) return false;
  const bool empresaNula = fila->nulo[2];
  // The same text, or NULL where the session's value is null (it is written as NULL).
  bool mismoDomicilio = true;
  for (int i = 0; i < domicilio.size() && mismoDomicilio; ++i) {
    const QString valor = domicilio[i].toString();
    const int c = FilaVarsis::kDomicilio + i;
    mismoDomicilio = fila->nulo[c] ? valor.isNull() : !valor.isNull() && fila->texto[c] == valor;
  }
  // Nothing to write on a start whose taxpayer and address have not changed.
  if (!empresaNula && mismoDomicilio) return false;
  Transaccion t(con);
  if (empresaNula)
    con.Ejecuta(QStringLiteral("UPDATE VARSIS SET EMPRESA = ?"), {s.sContribuyente});
  con.Ejecuta(QStringLiteral("UPDATE VARSIS SET DIRECCION = ?, COLONIA = ?, CIUDAD = ?, DELEGACION = ?, "
                             "ESTADO = ?, PAIS = ?, CP = ?, REMITENTE = ?"),
              domicilio);
  t.Confirma();
  return true;
}
}  // namespace

void SincronizaVarsis(Sesion& s) { Sincroniza(s, LeeVarsis(*s.oConexion)); }

bool ConexionSesion::AbreConexion(Sesion& s, const ValoresConexion& valores, QString* error) {
  Cierra(s);
  const auto parametros = ParametrosDe(valores, CarpetaDatosDe(s), error);
  if (!parametros) return false;
  // An embedded database that is not there is missing, not to be made empty here.
  if (parametros->motor == ParametrosConexion::Motor::SQLite && !QFileInfo::exists(parametros->archivo)) {
    if (error) *error = QStringLiteral("No existe la base de datos ") + parametros->archivo;
    return false;
  }
  conexion_ = Conexion::Abre(*parametros, error);
  if (!conexion_) return false;
  s.oConexion = conexion_.get();
  try {
    if (s.instalacion && RevisaLlaveInstalacion(*conexion_, *s.instalacion) == EstadoLlaveInstalacion::Ajena) {
      bool adoptada = false;
      QString motivo = kMsgLlaveInstalacionAjena;
      while (!adoptada && pideLlave) {
        const QString dada = pideLlave(motivo);
        if (dada.trimmed().isEmpty()) break;
        adoptada = AdoptaLlaveInstalacion(*conexion_, *s.instalacion, dada);
        motivo = QStringLiteral("La llave escrita no es la de esta instalación.\n\n") + kMsgLlaveInstalacionAjena;
      }
      if (!adoptada) {
        if (error) *error = kMsgLlaveInstalacionAjena;
        Cierra(s);
        return false;
      }
    }
    // The record is read again only when the synchronisation wrote it.
    std::optional<FilaVarsis> fila = LeeVarsis(*conexion_);
    if (Sincroniza(s, fila)) fila = LeeVarsis(*conexion_);
    if (fila) {
      QString* const destinos[] = {&s.sContribuyente, &s.sRFCContribuyente, nullptr,
                                   &s.sDireccionContribuyente, &s.sColoniaContribuyente, &s.sCiudadContribuyente,
                                   &s.sDelegacionContribuyente, &s.sEstadoContribuyente, &s.sPaisContribuyente,
                                   &s.sCPContribuyente, &s.sCorreoContribuyente};
      for (size_t i = 0; i < std::size(destinos); ++i)
        if (destinos[i]) *destinos[i] = fila->texto[i];
      return true;
    }
  } catch (const ErrorBD& e) {
    if (error) *error = e.texto;
  }
  Cierra(s);
  return false;
}

void ConexionSesion::Cierra(Sesion& s) {
  if (s.oConexion == conexion_.get()) s.oConexion = nullptr;
  conexion_.reset();
}
