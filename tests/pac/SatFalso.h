#pragma once
#include <QString>
#include <mutex>
#include <vector>

#include "platform/ServidorHttpPrueba.h"
#include "platform/xml/DocumentoXml.h"

// SAT's CFDI status service on 127.0.0.1: records the SOAPAction and the printed
// expression of each request and answers with the scripted state, or with the
// raw body `cuerpo` when it is set.
struct SatFalso {
  SatFalso() {
    servidor.servidor.Post("/ConsultaCFDIService.svc", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> l(candado);
      DocumentoXml d;
      d.CargaBytes(QByteArray::fromStdString(req.body));
      acciones.push_back(QString::fromStdString(req.get_header_value("SOAPAction")));
      expresiones.push_back(d.TextoDe("/s:Envelope/s:Body/Consulta/expresionImpresa").value_or("(sin expresion)"));
      res.status = status;
      if (!cuerpo.empty()) {
        res.set_content(cuerpo, "text/html");
        return;
      }
      res.set_content(QStringLiteral(
                          "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                          "<ConsultaResponse xmlns=\"http://tempuri.org/\"><ConsultaResult "
                          "xmlns:a=\"http://schemas.datacontract.org/2004/07/Sat.Cfdi.Negocio.ConsultaCfdi.Servicio\">"
                          "<a:CodigoEstatus>%1</a:CodigoEstatus><a:EsCancelable>Cancelable sin aceptación</a:EsCancelable>"
                          "<a:Estado>%2</a:Estado><a:EstatusCancelacion>%3</a:EstatusCancelacion>"
                          "</ConsultaResult></ConsultaResponse></s:Body></s:Envelope>")
                          .arg(codigo, estado, estatus)
                          .toStdString(),
                      "text/xml; charset=utf-8");
    });
    servidor.Inicia();
  }
  size_t Consultas() {
    std::lock_guard<std::mutex> l(candado);
    return expresiones.size();
  }
  std::mutex candado;
  std::vector<QString> acciones, expresiones;
  QString codigo = QStringLiteral("S - Comprobante obtenido satisfactoriamente.");
  QString estado = QStringLiteral("Vigente"), estatus;
  std::string cuerpo;
  int status = 200;
  ServidorHttpPrueba servidor;  // last: stopped before the recorded state goes
};
