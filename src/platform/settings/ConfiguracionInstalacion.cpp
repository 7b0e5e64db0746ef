#include "platform/settings/ConfiguracionInstalacion.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QtDebug>

#include "platform/settings/Cifrado.h"

namespace {

struct Ajuste {
  const char* nombre;
  const char* defecto;
  bool secreto;
};

// Every setting of the installation with its default. Secrets are kept encrypted
// in the file; an empty default means the installer must give the value.
constexpr Ajuste kAjustes[] = {
    // Administrator passwords of the SQL Server named instances: the system's own
    // ("tramelox") and the two of earlier products ("yoqfac", "yoqcbb").
    {"PasswordAdminTramelox", "", true},
    {"PasswordAdminYoqfac", "", true},
    {"PasswordAdminYoqcbb", "", true},
    // Administrator seeded into a new database (the password is its initial one).
    {"AdministradorLogin", "ADMIN", false},
    {"AdministradorPassword", "ADMIN", true},
    // Reseller account at the Ateb PAC used to sign taxpayers up, with its
    // registered legal name, and Ateb's administration service.
    {"AtebUsuario", "", false},
    {"AtebPassword", "", true},
    {"AtebRazonSocial", "", false},
    {"AtebServicioAdmin", "", false},      // https://<host>:8016/ws/AppAdmin.asmx
    {"AtebNamespaceAdmin", "", false},     // http://<host>/ws/
    // CA certificate file that verifies a PostgreSQL server on another machine
    // (empty: libpq's ~/.postgresql/root.crt).
    {"PostgreSQLCertificadoCA", "", false},
    // Name prefixes of earlier products' databases, separated by ';'.
    {"PrefijosBDAnteriores", "YOQFAC;YOQCBB;YOQ;KESTRA", false},
    // Key of the per-user store's scrambler (8 characters).
    {"LlaveCifrador", "Tq7#YoQx", false},
    // Download address of the remote-support tool's installer (…/exes/Supremo.exe).
    {"DescargaSoporteRemoto", "", false},
    // Time zone of the installation's local time.
    {"ZonaHoraria", "America/Mexico_City", false},
    {"RFCExentoEmisorSAT", "", false},
    // Issuer RFCs (separated by ";") for which the PEMEX addenda form opens after an invoice is issued.
    {"RFCEmisorAddendaPemex", "K&T870512QRB;TVA981122PX4", false},
    // Issuer RFCs (separated by ";") whose amount in words goes without parentheses in the Liverpool detallista.
    {"RFCImporteLetraSinParentesis", "LMT970321QH4", false},
    // Namespace URI of the Sanmina addenda (its schema is this address + "/addenda-sanmina.xsd").
    {"EspacioAddendaSanmina", "http://www.sanmina.com/partners-access", false},
    // Namespace URIs of the Sanofi (schema: + "/sanofi.xsd"), Mabe (schema: + "/mabev1.xsd")
    // and AHMSA (schema: + "/AddendaAHM.xsd") addendas.
    {"EspacioAddendaSanofi", "http://www.sanofi.com.mx/schemas", false},
    {"EspacioAddendaMabe", "http://recepcionfe.mabempresa.com/cfd/addenda/v1", false},
    {"EspacioAddendaAHMSA", "http://www.ahmsa.com/xsd/AddendaAHM1", false},
    // The issuer's supplier number at Pilgrim's Pride, the Pilgrim's addenda form's starting value.
    {"ProveedorPilgrims", "", false},
    // SMTP servers that the company form's mail-provider list fills in.
    {"SmtpWindowsLiveHotmail", "smtp-mail.outlook.com", false},
    {"SmtpGmail", "smtp.gmail.com", false},
    {"SmtpYahoo", "smtp.mail.yahoo.com", false},
    {"SmtpProdigyTelmex", "smtp.prodigy.net.mx", false},
    {"SmtpAOL", "smtp.aol.com", false},
    // Authorities (PEM file) that verify the mail server's certificate; empty: the system's.
    {"CorreoArchivoCA", "", false},
    // Web server of the catalog import templates (https://<host>), before /templates/...
    {"ServidorPlantillas", "", false},
    // PAC services: Dfacture (address, service namespace ending in "/", account
    // and the demo account's user), the host of the default post URLs (Prodigia),
    // the SAT verification page of the QR text, the maker's configuration service,
    // Ateb's stamping namespace and recovery endpoint, and the time-outs of every
    // PAC call in seconds.
    {"DfactureDireccion", "", false},
    {"DfactureEspacio", "http://tempuri.org/", false},
    {"DfactureUsuario", "", false},
    {"DfacturePassword", "", true},
    {"DfactureUsuarioDemo", "", false},
    {"ProdigiaDireccion", "", false},
    // Prodigia's account (contract GUID, user, password) and the namespaces of its
    // stamping and withholding-document services.
    {"ProdigiaContrato", "", false},
    {"ProdigiaUsuario", "", false},
    {"ProdigiaPassword", "", true},
    {"ProdigiaEspacioTimbrado", "", false},
    {"ProdigiaEspacioRetenciones", "", false},
    {"VerificacionCFDISAT", "https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx", false},
    // The SAT's public CFDI status service (scheme and host, before /ConsultaCFDIService.svc).
    {"ConsultaCFDISATDireccion", "https://consultaqr.facturaelectronica.sat.gob.mx", false},
    {"ConfiguracionPacsDireccion", "", false},
    // The PACs that stamp, in the order they are tried ("PRODIGIA;ATEB;DFACTURE"),
    // when no configuration service is named: the list that service would send.
    {"RotacionPacs", "", false},
    {"AtebEspacioTimbrado", "", false},
    {"AtebRecuperacionDireccion", "", false},
    // Ateb's stamping addresses (post URLs of CFDI and withholding stamping) when
    // no configuration service gives them.
    {"AtebTimbradoDireccion", "", false},
    {"AtebTimbradoRetencionesDireccion", "", false},
    // Ateb's cancellation addresses when no configuration service gives them:
    // CFDI (CancelaCFDIs) and withholding documents (CancelacionSimple).
    {"AtebCancelacionCFDIDireccion", "", false},
    {"AtebCancelacionRetencionesDireccion", "", false},
    // Ateb's withholding-document stamping namespace (https://<host>/retencion/).
    {"AtebEspacioRetenciones", "", false},
    // Ateb's cancellation services: CFDI namespace (https://<host>/cancelaservices),
    // withholding namespace (https://<host>/cancelaret/) and the receiver-side
    // services endpoint (https://<host>/CancelacionServices/CancelacionServices.asmx:
    // related documents, pending requests, answers).
    {"AtebEspacioCancelacion", "", false},
    {"AtebEspacioCancelacionRetenciones", "", false},
    {"AtebCancelacionDireccion", "", false},
    {"PacSegundosEspera", "120", false},
    {"PacSegundosConexion", "20", false},
    // Issuer RFCs whose credit notes print the title "Recibo de Inversión" (separated by ';').
    {"RfcTituloReciboInversion", "WEZ071119BQ5;NOR850612TK8", false},
    // The customer set whose layouts print the 3.3 invoices, credit notes and
    // payment receipts ("QULR850317KT2", "BelmaCargos", "Marvisa"); empty, or a
    // kind the set has no layout of: the standard layout.
    {"DisenosCliente", "", false},
    // The maker's update server: its host (host or host:port; empty: no check and
    // no version report), the paths of its update query, version report (and the
    // report's namespace script), the folder of the updater files and their names,
    // and the time-outs of its calls in seconds.
    {"ActualizacionServidor", "", false},
    {"ActualizacionRutaConsulta", "/yoqfac/yoq/ConsultaActualizacion.php", false},
    {"ActualizacionRutaRegistro", "/yoqfac/vazed/webservice_cfdi2.php", false},
    {"ActualizacionRutaEspacioRegistro", "/yoqfac/vazed/xmlservidor.php", false},
    {"ActualizacionRutaArchivos", "/exes/", false},
    {"ActualizacionArchivoUpdater", "YOQUPDATER.exe", false},
    {"ActualizacionArchivoLoader", "loader.gif", false},
    {"ActualizacionSegundosEspera", "30", false},
    // Sources of the migration from an older installation, one per edition: a
    // PostgreSQL server (host or host:port) or, when it is empty, a folder of
    // SQLite files.
    {"MigracionServidorYoqfac", "", false},
    {"MigracionCarpetaYoqfac", "", false},
    {"MigracionServidorYoqcbb", "", false},
    {"MigracionCarpetaYoqcbb", "", false},
};

const Ajuste* Busca(const QString& nombre) {
  for (const auto& a : kAjustes)
    if (nombre.compare(QLatin1String(a.nombre), Qt::CaseInsensitive) == 0) return &a;
  return nullptr;
}

}  // namespace

ConfiguracionInstalacion::ConfiguracionInstalacion(const QString& archivo) : archivo_(archivo) {
  if (archivo_.isEmpty())
    archivo_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/YOQ/TRAMELOX-instalacion.ini");
}

QString ConfiguracionInstalacion::ArchivoLlave() const {
  return QFileInfo(archivo_).absolutePath() + QStringLiteral("/TRAMELOX-instalacion.llave");
}

bool ConfiguracionInstalacion::EsSecreto(const QString& nombre) {
  const Ajuste* a = Busca(nombre);
  return a && a->secreto;
}

QStringList ConfiguracionInstalacion::Nombres() {
  QStringList n;
  for (const auto& a : kAjustes) n << QString::fromLatin1(a.nombre);
  return n;
}

QString ConfiguracionInstalacion::Valor(const QString& nombre, bool* ok) const {
  if (ok) *ok = true;
  const Ajuste* a = Busca(nombre);
  const QString clave = a ? QString::fromLatin1(a->nombre) : nombre;
  QSettings s(archivo_, QSettings::IniFormat);
  if (!s.contains(clave)) return a ? QString::fromUtf8(a->defecto) : QString();
  const QString guardado = s.value(clave).toString();
  if (!a || !a->secreto || guardado.isEmpty()) return guardado;
  if (!guardado.startsWith(cifrado::kPrefijo)) {
    // Typed in clear by whoever installed: encrypt it in place from now on.
    const_cast<ConfiguracionInstalacion*>(this)->FijaValor(clave, guardado);
    return guardado;
  }
  return Descifra(guardado, ok);
}

void ConfiguracionInstalacion::FijaValor(const QString& nombre, const QString& valor) {
  const Ajuste* a = Busca(nombre);
  const QString clave = a ? QString::fromLatin1(a->nombre) : nombre;
  QDir().mkpath(QFileInfo(archivo_).absolutePath());
  QSettings s(archivo_, QSettings::IniFormat);
  s.setValue(clave, a && a->secreto && !valor.isEmpty() ? Cifra(valor) : valor);
  s.sync();
  if (s.status() != QSettings::NoError) qWarning() << "No se pudo escribir el ajuste" << clave << "en" << archivo_;
}

QString ConfiguracionInstalacion::Cifra(const QString& claro) {
  return cifrado::CifraTexto64(Llave(), claro);
}

QString ConfiguracionInstalacion::Descifra(const QString& valor, bool* ok) const {
  if (ok) *ok = true;
  if (valor.isEmpty()) return {};
  std::optional<QString> claro;
  try {
    claro = cifrado::DescifraTexto64(cifrado::LlaveDeArchivo(ArchivoLlave()), valor);
  } catch (const std::exception& e) {
    qWarning() << e.what();
  }
  if (claro) return *claro;
  qWarning() << "Un secreto de la instalación no se pudo descifrar; se lee vacío";
  if (ok) *ok = false;
  return {};
}

QByteArray ConfiguracionInstalacion::Llave() { return cifrado::LlaveDeArchivo(ArchivoLlave()); }

void ConfiguracionInstalacion::FijaLlave(const QByteArray& llave) { cifrado::GuardaLlave(ArchivoLlave(), llave); }
