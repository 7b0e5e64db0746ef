#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <mutex>

#include "cfdi/RevisionPacFalso.h"
#include "cfdi/TimbreSat.h"
#include "common/Pruebas.h"
#include "pac/DfactureFalso.h"
#include "pac/TablasMultiPac.h"
#include "schema/Tablas.h"
#include "platform/ServidorHttpPrueba.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"

// The system's tables that the PAC area reads and writes, as the schema declares them.
inline std::vector<DefTabla> TablasNucleoPrueba() {
  std::vector<DefTabla> r;
  for (const char* t : {"DATOS_RESPONSE", "DATOSELECTRONICA", "VARSIS", "SUCURSALES", "FACTURAS", "PAGOS", "TRASLADOS",
                        "RETENCIONES", "PACS", "USUARIOSPACS", "APROBACION", "CLAFIEL"}) {
    const DefTabla* d = BuscaTabla(t);
    EXPECT_TRUE(d) << t;
    if (d) r.push_back(*d);
  }
  return r;
}

// Inserts a row with the given values; the other NOT NULL columns without a
// default get a neutral value of their type.
inline void InsertaFilaPac(Conexion& con, const QString& tabla, const std::vector<std::pair<QString, QVariant>>& valores) {
  QStringList columnas;
  QVariantList datos;
  for (const auto& [c, v] : valores) {
    columnas << c;
    datos << v;
  }
  if (const DefTabla* d = BuscaTabla(tabla))
    for (const DefColumna& c : d->columnas) {
      if (c.nulo || c.identidad || !c.defecto.isEmpty() || columnas.contains(c.nombre, Qt::CaseInsensitive)) continue;
      const QString tipo = TipoSql::Analiza(c.tipo).nombre;
      columnas << c.nombre;
      if (tipo == "datetime" || tipo == "smalldatetime")
        datos << con.Ahora();
      else if (tipo.contains("char") || tipo == "text")
        datos << QString("0");
      else
        datos << 0;
    }
  con.Inserta(tabla, columnas, datos);
}

// The tables above, the multi-PAC tables and the taxpayer's RFC: built once per
// run into the template that every test's database copies.
inline void PreparaBasePac(Conexion& con) {
  for (const DefTabla& t : TablasNucleoPrueba()) ASSERT_TRUE(con.CreaTabla(t)) << t.nombre.toStdString();
  MensajesGrabados mensajes;
  Sesion s;
  s.oConexion = &con;
  s.mensajes = &mensajes;
  CreaTablasMultiPac(s);
  ASSERT_TRUE(mensajes.mensajes.empty()) << mensajes.Textos().join('\n').toStdString();
  InsertaFilaPac(con, "VARSIS", {{"RFC", "EKU9003173C9"}});
}

// A Dfacture stamping request whose document fails what a PAC checks before it
// stamps (RevisaAntesDeTimbrar) gets the refusal's codigo and mensaje in the
// reply of its operation: true when so answered. Other operations pass.
inline bool RechazaComoDfacture(const httplib::Request& req, httplib::Response& res) {
  const QString accion = QString::fromStdString(req.get_header_value("SOAPAction"));
  const ContratoDfacture::Operacion* op = ContratoDfacture::Busca(accion.mid(accion.lastIndexOf(QLatin1Char('/')) + 1));
  using ContratoDfacture::Op;
  if (!op || (op->op != Op::TimbrarCFDI33 && op->op != Op::TimbrarCFDI40 && op->op != Op::TimbrarRetenciones))
    return false;
  const RechazoPac r = RevisaAntesDeTimbrar(DocumentoDeSolicitud(req.body, op->parametros.value(2)));
  if (r.codigo.isEmpty()) return false;
  res.set_content(RespuestaContratoDfacture(*op, MiembrosRechazoDfacture(r)), "text/xml; charset=utf-8");
  return true;
}

// A fresh database with the tables above and the multi-PAC tables, a session on
// it, installation settings in a scratch file pointing at a fake Dfacture service
// on 127.0.0.1, and short time-outs. The fake takes each request as the service
// does (LeeSolicitudDfacture, RechazoDfacture): a request that departs from the
// contract gets the service's fault or code, and only the others reach
// `responde`.
class EntornoPac : public ::testing::Test {
protected:
  void SetUp() override {
    con = bd.Abre();
    ASSERT_TRUE(con);
    instalacion = std::make_unique<ConfiguracionInstalacion>(carpeta.path() + "/instalacion.ini");
    s.oConexion = con.get();
    s.mensajes = &mensajes;
    s.instalacion = instalacion.get();
    s.sNombrePC = "CAJA1";
    s.sRFCContribuyente = "EKU9003173C9";
    // The area's tests send the published invoice (pac/cfdi40-real.xml) as the document just sealed: they run on
    // the day it was, an hour after its Fecha, when a PAC stamped it.
    FijaAhoraPac(FechaDeDocumento(AtributoXml(LeeDato(QStringLiteral("pac/cfdi40-real.xml")), "Fecha")).addSecs(3600));

    dfacture.servidor.Post("/WSTimbradoSOAP.svc", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> l(candado);
        peticiones.push_back({QString::fromStdString(req.get_header_value("SOAPAction")),
                              QString::fromUtf8(req.body.c_str())});
      }
      if (!AtiendeContratoDfacture(req, res) || RechazaComoDfacture(req, res)) return;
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
  // The stamped files the program wrote in the test's folder stay as its artifacts.
  void TearDown() override {
    FijaAhoraPac({});
    GuardaTimbradosDe(carpeta.path(), QStringLiteral("pac-"));
  }

  // A document of `tabla` with its DATOSELECTRONICA and DATOS_RESPONSE rows; the
  // series is recorded in the branches' column `columnaSerie`.
  void AgregaDocumento(const QString& tabla, const QString& columnaSerie, const QString& serie, int folio,
                       const QString& receptor, const QString& total, const QString& sello) {
    try {
      const bool retencion = tabla == "RETENCIONES";
      Inserta(tabla, {{"SERIE", serie}, {"FOLIO", folio}, {retencion ? "RFCRECEP" : "RFC", receptor},
                      {retencion ? "MONTOTOTOPERACION" : "TOTAL", QVariant::fromValue(Decimal::De(total))}});
      Inserta("DATOSELECTRONICA", {{"SERIE", serie}, {"FOLIO", folio}, {"SELLO", sello}});
      Inserta("DATOS_RESPONSE", {{"SERIE", serie}, {"FOLIO", folio}});
      if (!columnaSerie.isEmpty()) Inserta("SUCURSALES", {{"SUCURSAL", "S-" + serie}, {columnaSerie, serie}});
    } catch (const ErrorBD& e) {
      ADD_FAILURE() << e.texto.toStdString();
    }
  }

  void Inserta(const QString& tabla, const std::vector<std::pair<QString, QVariant>>& valores) {
    InsertaFilaPac(*con, tabla, valores);
  }

  // The session's data folder with the SAT test certificate and key in it.
  void CarpetaDatosConCertificado() {
    s.sCarpetaDatos = carpeta.path() + "/datos";
    QDir().mkpath(s.sCarpetaDatos);
    for (const char* f : {"EKU9003173C9.cer", "EKU9003173C9.key"})
      ASSERT_TRUE(QFile::copy(DatoPrueba(QString("pac/") + f), s.sCarpetaDatos + "/" + f));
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
  BaseDatosPrueba bd{QStringLiteral("nucleo_pac"), PreparaBasePac};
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

// A Dfacture reply of an operation of the contract: <op>Response / <op>Result
// holding the members (prefix a).
inline std::string RespuestaDfacture(const QString& operacion, const QString& miembros) {
  const ContratoDfacture::Operacion* op = ContratoDfacture::Busca(operacion);
  if (!op) {
    ADD_FAILURE() << "Dfacture no tiene la operación " << operacion.toStdString();
    return {};
  }
  return RespuestaContratoDfacture(*op, miembros);
}
// The reply of the operation that the request asked for (by its SOAP action).
inline std::string RespuestaDfacture(const httplib::Request& req, const QString& miembros) {
  const QString accion = QString::fromStdString(req.get_header_value("SOAPAction"));
  return RespuestaDfacture(accion.mid(accion.lastIndexOf(QLatin1Char('/')) + 1), miembros);
}

// What zbarimg reads from an image held in memory.
inline QString LeeQR(const QByteArray& imagen, const QString& nombre) {
  const QString archivo = CarpetaTemporal() + "/" + nombre;
  QFile f(archivo);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(imagen);
  f.close();
  GuardaArtefacto(archivo, nombre);
  return LeeQrConZbar({archivo});
}
