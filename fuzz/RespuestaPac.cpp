// A PAC's reply to a stamping request (PAC_dfacture, PAC_prodigia or PAC_ateb):
// a fake service on 127.0.0.1 answers the real adapter with the input, which the
// adapter reads and stores as it would a real reply.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <mutex>

#include "pac/TablasMultiPac.h"
#include "pac/TimbradoAteb.h"
#include "pac/TimbradoDfacture.h"
#include "pac/TimbradoProdigia.h"
#include "platform/ServidorHttpPrueba.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "schema/Tablas.h"

namespace {

class SinMensajes : public Mensajes {
public:
  void Muestra(const QString&, const QString&, Icono) override {}
  bool Pregunta(const QString&, const QString&, Icono) override { return false; }
};

struct Entorno {
  QTemporaryDir carpeta;
  std::unique_ptr<Conexion> con;
  std::unique_ptr<ConfiguracionInstalacion> instalacion;
  SinMensajes mensajes;
  Sesion s;
  ServidorHttpPrueba servidor;
  std::mutex candado;
  std::string respuesta;
  QString rutaXml;

  Entorno() {
    ParametrosConexion p;
    p.archivo = carpeta.filePath("fuzz.sqlite");
    con = Conexion::Abre(p);
    for (const char* t : {"DATOS_RESPONSE", "DATOSELECTRONICA", "VARSIS", "SUCURSALES", "FACTURAS", "PACS",
                          "USUARIOSPACS", "CLAFIEL"})
      con->CreaTabla(*BuscaTabla(QString::fromLatin1(t)));
    instalacion = std::make_unique<ConfiguracionInstalacion>(carpeta.filePath("instalacion.ini"));
    s.oConexion = con.get();
    s.mensajes = &mensajes;
    s.instalacion = instalacion.get();
    s.sNombrePC = QStringLiteral("FUZZ");
    s.sRFCContribuyente = QStringLiteral("EKU9003173C9");
    s.sCarpetaDatos = carpeta.path();
    CreaTablasMultiPac(s);
    con->Inserta(QStringLiteral("VARSIS"), {"RFC", "USUARIOPAC", "PASSWORDPAC"},
                 {QStringLiteral("EKU9003173C9"), QStringLiteral("usuario"), instalacion->Cifra(QStringLiteral("clave"))});
    servidor.servidor.Post(".*", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> l(candado);
      res.set_content(respuesta, "text/xml; charset=utf-8");
    });
    servidor.Inicia();
    const std::pair<const char*, QString> ajustes[] = {
        {"DfactureDireccion", servidor.Url()},      {"DfactureEspacio", "http://tempuri.org/"},
        {"DfactureUsuario", "usuario"},             {"DfacturePassword", "clave"},
        {"PacSegundosEspera", "2"},                 {"PacSegundosConexion", "2"},
        {"ProdigiaDireccion", servidor.Url()},      {"ProdigiaContrato", "1f2e3d4c-0000-4abc-8def-0123456789ab"},
        {"ProdigiaUsuario", "usuario"},             {"ProdigiaPassword", "clave"},
        {"ProdigiaEspacioTimbrado", "urn:tim"},     {"AtebEspacioTimbrado", "http://tempuri.org"},
        {"AtebRecuperacionDireccion", servidor.Url("/rec")}};
    for (const auto& [nombre, valor] : ajustes) instalacion->FijaValor(QString::fromLatin1(nombre), valor);
    rutaXml = carpeta.filePath("A1.xml");
    QFile f(rutaXml);
    f.open(QIODevice::WriteOnly);
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" "
            "Version=\"4.0\" Serie=\"A\" Folio=\"1\" Sello=\"x\" Total=\"116\"/>\r\n");
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  static Entorno e;
  {
    std::lock_guard<std::mutex> l(e.candado);
    e.respuesta.assign(reinterpret_cast<const char*>(datos), n);
  }
  e.con->Ejecuta(QStringLiteral("DELETE FROM DATOSELECTRONICA"));
  e.con->Ejecuta(QStringLiteral("DELETE FROM DATOS_RESPONSE"));
  e.con->Inserta(QStringLiteral("DATOSELECTRONICA"), {"SERIE", "FOLIO", "SELLO", "UUID"},
                 {QStringLiteral("A"), 1, QStringLiteral("x"), QString()});
  e.con->Inserta(QStringLiteral("DATOS_RESPONSE"), {"SERIE", "FOLIO"}, {QStringLiteral("A"), 1});
#if defined(PAC_dfacture)
  TimbraDfacture(e.s, e.rutaXml, QStringLiteral("A"), 1, QStringLiteral("accion"), QString());
#elif defined(PAC_prodigia)
  TimbraProdigia(e.s, e.rutaXml, QStringLiteral("A"), 1, QStringLiteral("accion"), e.servidor.Url("/timbrado"));
#else
  TimbraATEB(e.s, e.rutaXml, QStringLiteral("A"), 1, QStringLiteral("accion"), e.servidor.Url("/timbrado"));
#endif
  return 0;
}
