#include "shell/ConexionSesion.h"

#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/settings/LlaveInstalacion.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
  const bool ext = !exterior.trimmed().isEmpty(), inte = !interior.trimmed().isEmpty();
  if (ext && inte) return calle + QStringLiteral(" Num. Ext. ") + exterior + QStringLiteral(" Num. Int.") + interior;
  if (inte) return calle + QStringLiteral(" Num. Int.") + interior;
  if (ext) return calle + QStringLiteral(" Num. Ext.") + exterior;
  return calle;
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
const QString kLeeVarsis = QStringLiteral(
    "SELECT CONTRIBUYENTE, RFC, EMPRESA, DIRECCION, COLONIA, CIUDAD, DELEGACION, ESTADO, PAIS, CP, REMITENTE "
    "FROM VARSIS");
}  // namespace

void SincronizaVarsis(Sesion& s) {
  Conexion& con = *s.oConexion;
  static const char* const kColumnasDomicilio[] = {"DIRECCION", "COLONIA", "CIUDAD", "DELEGACION",
                                                   "ESTADO",    "PAIS",    "CP",     "REMITENTE"};
  const QVariantList domicilio = {s.sDireccionContribuyente, s.sColoniaContribuyente, s.sCiudadContribuyente,
                                  s.sDelegacionContribuyente, s.sEstadoContribuyente, s.sPaisContribuyente,
                                  s.sCPContribuyente, s.sCorreoContribuyente};
  bool hayFila = false, empresaNula = false, mismoDomicilio = true;
  QString contribuyente, rfc;
  {
    Registros r = con.Consulta(kLeeVarsis);
    if (r.Siguiente()) {
      hayFila = true;
      contribuyente = r.Texto(QStringLiteral("CONTRIBUYENTE")).replace(QStringLiteral("''"), QStringLiteral("'"));
      rfc = r.Texto(QStringLiteral("RFC"));
      empresaNula = r.EsNulo(QStringLiteral("EMPRESA"));
      // The same text, or NULL where the session's value is null (it is written as NULL).
      for (int i = 0; i < domicilio.size() && mismoDomicilio; ++i) {
        const QString columna = QString::fromLatin1(kColumnasDomicilio[i]);
        const QString valor = domicilio[i].toString();
        mismoDomicilio = r.EsNulo(columna) ? valor.isNull() : !valor.isNull() && r.Texto(columna) == valor;
      }
    }
  }
  if (!hayFila) {
    con.Inserta(QStringLiteral("VARSIS"),
                {QStringLiteral("CONTRIBUYENTE"), QStringLiteral("RFC"), QStringLiteral("DIRECCION"),
                 QStringLiteral("COLONIA"), QStringLiteral("CIUDAD"), QStringLiteral("DELEGACION"),
                 QStringLiteral("ESTADO"), QStringLiteral("PAIS"), QStringLiteral("CP"), QStringLiteral("REMITENTE")},
                QVariantList{s.sContribuyente, s.sRFCContribuyente} + domicilio);
    return;
  }
  if (contribuyente != s.sContribuyente || rfc != s.sRFCContribuyente) return;
  // Nothing to write on a start whose taxpayer and address have not changed.
  if (!empresaNula && mismoDomicilio) return;
  Transaccion t(con);
  if (empresaNula)
    con.Ejecuta(QStringLiteral("UPDATE VARSIS SET EMPRESA = ?"), {s.sContribuyente});
  con.Ejecuta(QStringLiteral("UPDATE VARSIS SET DIRECCION = ?, COLONIA = ?, CIUDAD = ?, DELEGACION = ?, "
                             "ESTADO = ?, PAIS = ?, CP = ?, REMITENTE = ?"),
              domicilio);
  t.Confirma();
}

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
    SincronizaVarsis(s);
    Registros r = conexion_->Consulta(kLeeVarsis);
    if (r.Siguiente()) {
      s.sContribuyente = r.Texto(QStringLiteral("CONTRIBUYENTE"));
      s.sRFCContribuyente = r.Texto(QStringLiteral("RFC"));
      s.sDireccionContribuyente = r.Texto(QStringLiteral("DIRECCION"));
      s.sColoniaContribuyente = r.Texto(QStringLiteral("COLONIA"));
      s.sCiudadContribuyente = r.Texto(QStringLiteral("CIUDAD"));
      s.sDelegacionContribuyente = r.Texto(QStringLiteral("DELEGACION"));
      s.sEstadoContribuyente = r.Texto(QStringLiteral("ESTADO"));
      s.sPaisContribuyente = r.Texto(QStringLiteral("PAIS"));
      s.sCPContribuyente = r.Texto(QStringLiteral("CP"));
      s.sCorreoContribuyente = r.Texto(QStringLiteral("REMITENTE"));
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
