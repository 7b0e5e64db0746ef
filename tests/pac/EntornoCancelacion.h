#pragma once
#include <QDir>

#include "pac/EntornoPac.h"
#include "platform/xml/DocumentoXml.h"

// A fake PAC cancellation service on 127.0.0.1: it records every request (path,
// headers, body) and answers with the scripted status and body.
struct ServicioFalso {
  struct Recibida {
    std::string ruta, contentType, soapAction;
    QByteArray cuerpo;
  };
  explicit ServicioFalso(const std::vector<std::string>& rutas) {
    for (const std::string& ruta : rutas)
      servidor.servidor.Post(ruta, [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> l(candado);
        recibidas.push_back({req.path, req.get_header_value("Content-Type"), req.get_header_value("SOAPAction"),
                             QByteArray::fromStdString(req.body)});
        res.status = status;
        res.set_content(cuerpo, "text/xml; charset=utf-8");
      });
    servidor.Inicia();
  }
  size_t Recibidas() {
    std::lock_guard<std::mutex> l(candado);
    return recibidas.size();
  }
  std::mutex candado;
  std::vector<Recibida> recibidas;
  int status = 200;
  std::string cuerpo;
  ServidorHttpPrueba servidor;  // last: stopped before the recorded state goes
};

// A stamped invoice A-5 and a withholding document R-7 with their cancellation
// rows, the series' files in the data folder, and the signed request file.
class EntornoCancelacion : public EntornoPac {
protected:
  void SetUp() override {
    EntornoPac::SetUp();
    const DefTabla* cancelacion = BuscaTabla("CANCELACION");
    ASSERT_TRUE(cancelacion);
    ASSERT_TRUE(con->CreaTabla(*cancelacion));
    ASSERT_NO_FATAL_FAILURE(CarpetaDatosConCertificado());
    salida = carpeta.path() + "/salida/";
    QDir().mkpath(salida);
    s.sRutaAcuse = salida;
    AgregaDocumento("FACTURAS", "SERIEFACTURA", "A", 5, "COSC8001137NA", "12.5", "sello");
    AgregaDocumento("RETENCIONES", "", "R", 7, "XAXX010101000", "10", "");
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = 'U-1', CODIGOCANCELACION = '', ACUSECANCELACION = 'previo'");
    for (const char* serie : {"A", "R"}) {
      con->Inserta("CLAFIEL", {"SERIE", "RUTA", "ARCHIVOCER", "ARCHIVO", "CLAVE"},
                   {serie, salida, "EKU9003173C9.cer", "EKU9003173C9.key", instalacion->Cifra("12345678a")});
      con->Inserta("CANCELACION", {"SERIE", "FOLIO", "PARTIDA", "UUID", "RFCRECEPTOR", "MOTIVO", "UUIDSUSTITUYE", "TOTAL",
                                   "CODIGOCANCELACION", "ACUSECANCELACION"},
                   {serie, QString(serie) == "A" ? 5 : 7, 1, "U-1", "COSC8001137NA", "02", "",
                    QVariant::fromValue(Decimal::De("12.5")), "", ""});
    }
  }

  // The signed request the cancellation form writes before the PAC call.
  QString EscribeSolicitud(const QString& serie, int folio) {
    const QString ruta = salida + "CancelXML" + serie + QString::number(folio) + ".xml";
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kSolicitud);
    return ruta;
  }

  QString Dato(const QString& tabla, const QString& columna, const QString& serie, int folio) {
    return Columna(tabla, columna, serie, folio).toString();
  }

  QByteArray Acuse(const QString& serie, int folio) {
    QFile f(salida + "CancelXMLAcuse" + serie + QString::number(folio) + ".xml");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sin archivo)");
  }

  static inline const QByteArray kSolicitud =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Cancelacion RfcEmisor=\"EKU9003173C9\">\r\n"
      "<Folios><Folio UUID=\"U-1\" Motivo=\"02\"/></Folios>\r\n<Signature>firma ñ</Signature></Cancelacion>\r\n";
  QString salida;
};
