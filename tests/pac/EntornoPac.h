#pragma once
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <mutex>

#include "common/Pruebas.h"
#include "pac/TablasMultiPac.h"
#include "platform/ServidorHttpPrueba.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"

// The tables the PAC area reads and writes, with the columns it uses.
inline std::vector<DefTabla> TablasNucleoPrueba() {
  auto documento = [](const char* nombre, const char* receptor, const char* total) {
    return DefTabla{nombre, {{"SERIE", "varchar(25)"}, {"FOLIO", "int"}, {receptor, "varchar(20)"},
                             {total, "money"}, {"CANCELADA", "bit", true, "0"}}};
  };
  return {
      {"DATOS_RESPONSE", {{"SERIE", "varchar(25)"}, {"FOLIO", "int"}}},
      {"DATOSELECTRONICA",
       {{"SERIE", "varchar(25)"}, {"FOLIO", "int"}, {"SELLO", "text"}, {"TIMBRADO", "text"}, {"SELLOSAT", "text"},
        {"CERTIFICADOSAT", "varchar(50)"}, {"FECHATIMBRADO", "varchar(50)"}, {"UUID", "varchar(50)"},
        {"IMGCBBPAC", "image"}, {"CODIGOCANCELACION", "varchar(10)"}, {"ACUSECANCELACION", "text"}}},
      {"VARSIS", {{"RFC", "varchar(20)"}, {"USUARIOPAC", "varchar(100)"}, {"PASSWORDPAC", "varchar(500)"}}},
      {"SUCURSALES",
       {{"SERIEFACTURA", "varchar(25)"}, {"SERIENOTACREDITO", "varchar(25)"}, {"SERIENOTACARGO", "varchar(25)"},
        {"SERIENOTADESCUENTO", "varchar(25)"}, {"SERIEPAGO", "varchar(25)"}, {"SERIETRASLADO", "varchar(25)"}}},
      documento("FACTURAS", "RFC", "TOTAL"),
      documento("PAGOS", "RFC", "TOTAL"),
      documento("TRASLADOS", "RFC", "TOTAL"),
      documento("RETENCIONES", "RFCRECEP", "MONTOTOTOPERACION"),
      {"PACS",
       {{"ID", "int"}, {"PAC", "varchar(50)"}, {"PARTIDA", "int"}, {"PRINCIPAL", "int"}, {"URLSOAP", "varchar(500)"},
        {"URLPOST", "varchar(500)"}, {"URLSOAPCAN", "varchar(500)"}, {"URLPOSTCAN", "varchar(500)"},
        {"URLSOAPRET", "varchar(500)"}, {"URLPOSTRET", "varchar(500)"}, {"URLSOAPRETCAN", "varchar(500)"},
        {"URLPOSTRETCAN", "varchar(500)"}, {"USUARIOPAC", "varchar(100)"}, {"PASSWORDPAC", "varchar(500)"}}},
      {"USUARIOSPACS",
       {{"RFC", "varchar(20)"}, {"PAC", "varchar(50)"}, {"USUARIOPAC", "varchar(100)"},
        {"PASSWORDPAC", "varchar(500)"}, {"CONTRATO", "varchar(100)"}}},
      {"APROBACION",
       {{"SERIE", "varchar(25)"}, {"ACTIVO", "int"}, {"ARCHCERTIFCADO", "varchar(250)"}, {"SELLO", "varchar(250)"},
        {"CONTRAS", "varchar(250)"}}},
      {"CLAFIEL", {{"SERIE", "varchar(25)"}, {"RUTA", "varchar(250)"}}},
  };
}

// A fresh database with the tables above and the multi-PAC tables, a session on
// it, installation settings in a scratch file pointing at a fake Dfacture service
// on 127.0.0.1, and short time-outs.
class EntornoPac : public ::testing::Test {
protected:
  void SetUp() override {
    con = bd.Abre();
    for (const DefTabla& t : TablasNucleoPrueba()) ASSERT_TRUE(con->CreaTabla(t)) << t.nombre.toStdString();
    instalacion = std::make_unique<ConfiguracionInstalacion>(carpeta.path() + "/instalacion.ini");
    s.oConexion = con.get();
    s.mensajes = &mensajes;
    s.instalacion = instalacion.get();
    s.sNombrePC = "CAJA1";
    s.sRFCContribuyente = "EKU9003173C9";
    CreaTablasMultiPac(s);
    ASSERT_TRUE(mensajes.mensajes.empty());
    con->Inserta("VARSIS", {"RFC"}, {"EKU9003173C9"});

    dfacture.servidor.Post("/WSTimbradoSOAP.svc", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> l(candado);
        peticiones.push_back({QString::fromStdString(req.get_header_value("SOAPAction")),
                              QString::fromUtf8(req.body.c_str())});
      }
      responde(req, res);
    });
    dfacture.Inicia();
    const std::pair<const char*, QString> ajustes[] = {
        {"DfactureDireccion", dfacture.Url()},   {"DfactureEspacio", "http://tempuri.org/"},
        {"DfactureUsuario", "usuario.pruebas"},  {"DfacturePassword", "clave&secreta"},
        {"PacSegundosEspera", "2"},              {"PacSegundosConexion", "2"},
        {"ProdigiaDireccion", "https://prodigia.invalid"},
    };
    for (const auto& [nombre, valor] : ajustes) instalacion->FijaValor(nombre, valor);
  }

  // A document of `tabla` with its DATOSELECTRONICA and DATOS_RESPONSE rows; the
  // series is recorded in the branches' column `columnaSerie`.
  void AgregaDocumento(const QString& tabla, const QString& columnaSerie, const QString& serie, int folio,
                       const QString& receptor, const QString& total, const QString& sello) {
    const bool retencion = tabla == "RETENCIONES";
    con->Inserta(tabla, {"SERIE", "FOLIO", retencion ? "RFCRECEP" : "RFC", retencion ? "MONTOTOTOPERACION" : "TOTAL"},
                 {serie, folio, receptor, QVariant::fromValue(Decimal::De(total))});
    con->Inserta("DATOSELECTRONICA", {"SERIE", "FOLIO", "SELLO"}, {serie, folio, sello});
    con->Inserta("DATOS_RESPONSE", {"SERIE", "FOLIO"}, {serie, folio});
    if (!columnaSerie.isEmpty()) con->Inserta("SUCURSALES", {columnaSerie}, {serie});
  }

  void AgregaPac(int id, const QString& pac, int activo, int principal) {
    con->Inserta("YOQ_MULTIPAC", {"ID", "PAC", "ACTIVO", "PRINCIPAL"}, {id, pac, activo, principal});
  }

  QVariant Columna(const QString& tabla, const QString& columna, const QString& serie, int folio) {
    return con->Escalar(QStringLiteral("SELECT %1 FROM %2 WHERE SERIE = ? AND FOLIO = ?").arg(columna, tabla),
                        {serie, folio});
  }

  qint64 TimbresDeHoy() {
    return con->Escalar("SELECT COALESCE(SUM(FOLIOSCONSUMIDOS), 0) FROM YOQ_CONSUMOTIMBRADO").toLongLong();
  }

  size_t Peticiones() {
    std::lock_guard<std::mutex> l(candado);
    return peticiones.size();
  }

  struct Peticion {
    QString soapAction, cuerpo;
  };
  BaseDatosPrueba bd;
  std::unique_ptr<Conexion> con;
  QTemporaryDir carpeta;
  std::unique_ptr<ConfiguracionInstalacion> instalacion;
  MensajesGrabados mensajes;
  Sesion s;
  std::function<void(const httplib::Request&, httplib::Response&)> responde = [](const httplib::Request&,
                                                                                 httplib::Response& r) {
    r.status = 500;
  };
  std::mutex candado;
  std::vector<Peticion> peticiones;
  ServidorHttpPrueba dfacture;  // last: stopped before the handler's state goes
};

// What zbarimg reads from an image held in memory.
inline QString LeeQR(const QByteArray& imagen, const QString& nombre) {
  const QString archivo = CarpetaTemporal() + "/" + nombre;
  QFile f(archivo);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(imagen);
  f.close();
  GuardaArtefacto(archivo, nombre);
  QProcess p;
  p.start("zbarimg", {"--quiet", "--raw", archivo});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
