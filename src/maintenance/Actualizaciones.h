#pragma once
#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

#include "platform/http/ClienteHttp.h"

struct Sesion;
class ConfiguracionInstalacion;

// The maker's update server as the installation settings give it. The service
// is reached over https (plain http only to loopback, for tests); the SOAP action
// and namespaces keep the "http://" text that the service matches.
struct ServidorActualizaciones {
  QString host;
  QString rutaConsulta, rutaRegistro, rutaEspacioRegistro, rutaArchivos;
  QString archivoUpdater, archivoLoader;
  int segundosEspera = 30;

  static ServidorActualizaciones De(const ConfiguracionInstalacion* instalacion);
  bool Configurado() const { return !host.trimmed().isEmpty(); }
  QString Direccion(const QString& ruta) const;  // the address a call uses
};

// The running version, "major.minor.revision" without leading zeros.
QString VersionEnEjecucion();
// Last change of the running program's file, "yyyy-MM-dd HH:mm:ss" (local time).
QString FechaEjecutable();
// The installation's data folder (where downloads are kept).
QString CarpetaDatosSesion(const Sesion& s);

// The offer of the update service for this run.
struct OfertaActualizacion {
  int iActualizacionDisponible = -1;  // postpone counter: -1 none, 5 fresh, 0 or less compulsory
  QString sVersionActualizacion, sDescripcionActualizacion, sURLActualizacion;
  QString sRespuestaActualizacion;
  bool Obligatoria() const { return iActualizacionDisponible <= 0; }
};

QByteArray SobreConsultaActualizacion(const ServidorActualizaciones& servidor, const QString& aplicacion,
                                      const QString& rfc);
QString AccionConsultaActualizacion(const ServidorActualizaciones& servidor);
// The trimmed Resp text of a reply; false for a fault, garbage or no/empty Resp.
bool LeeRespuestaActualizacion(const QByteArray& respuesta, QString* texto);
// Asks the service; true with oferta.sRespuestaActualizacion set.
bool PreparaConsultaActualizacion(Sesion& s, OfertaActualizacion& oferta);
// Compares the published version with the running one and keeps the offer in
// YOQ_DATOS_REGISTROCLIENTE. Throws ErrorBD.
void AplicaRespuestaActualizacion(Sesion& s, OfertaActualizacion& oferta, const QString& respuesta,
                                  const QString& versionActual = VersionEnEjecucion());

// The update check of every start. `dialogo` shows the offer and returns true
// when the user postponed it; the check returns true when the program must end.
bool VerificaActualizacion(Sesion& s, const std::function<bool(const OfertaActualizacion&)>& dialogo,
                           const QString& versionActual = VersionEnEjecucion());
// "Más tarde": lowers the stored counter by one.
void PosponeActualizacion(Sesion& s);
// "Descargar Actualización": shows where the downloaded updater is kept (it is
// never run from here); without it, asks about the manual download and opens
// the offer's address only when it is https.
void DescargaActualizacion(Sesion& s, const OfertaActualizacion& oferta, const std::function<void(const QUrl&)>& abre);

// One updater file fetched into the data folder: kept only from a whole 200 reply.
struct ResultadoDescarga {
  QString archivo;
  bool guardado = false;
  QString error;  // the message to show, empty when nothing went wrong
};
ResultadoDescarga DescargaArchivo(const QString& url, const QString& destino, const ClienteHttp::Opciones& opciones);
// Starts, in the background, the download of each updater file missing from the
// data folder.
std::vector<QFuture<ResultadoDescarga>> DescargaArchivosActualizador(Sesion& s);

// The installed-version report to the maker's service; the reply is not used.
QByteArray SobreRegistroVersion(const ServidorActualizaciones& servidor, const QString& rfc, const QString& version,
                                const QString& aplicacion, const QString& fecha);
QString AccionRegistroVersion(const ServidorActualizaciones& servidor);
void RegistraVersionInstalada(Sesion& s);
