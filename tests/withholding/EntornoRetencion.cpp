#include "EntornoRetencion.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include "cfdi/PacFalso.h"
#include "cfdi/RevisionPacFalso.h"
#include "cfdi/TimbreSat.h"
#include "company/Secretos.h"
#include "platform/db/Conexion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/xml/DocumentoXml.h"

namespace {

const QString kEspacio = QStringLiteral("https://ateb.example/retencion/");

std::string Sobre(const QString& resultado) {
  return ("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
          "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><GeneraTimbreResponse xmlns=\"" +
          kEspacio + "\"><GeneraTimbreResult>" + resultado.toHtmlEscaped() +
          "</GeneraTimbreResult></GeneraTimbreResponse></soap:Body></soap:Envelope>")
      .toStdString();
}

QByteArray XmlRecibido(const std::string& cuerpo) {
  DocumentoXml peticion;
  if (!peticion.CargaBytes(QByteArray::fromStdString(cuerpo))) return {};
  const auto b64 = peticion.TextoDe(QStringLiteral("/soap:Envelope/soap:Body/*/xmlBytes"));
  QByteArray archivo = QByteArray::fromBase64(b64.value_or(QString()).toLatin1());
  if (archivo.startsWith("\xEF\xBB\xBF")) archivo.remove(0, 3);
  return archivo;
}


QString Corre(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

EntornoRetencion::EntornoRetencion() {
  PreparaSerieRetencion(e, QStringLiteral("ESCUELA KEMPER URGATE"));
  e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET Denominacion = 'ESCUELA KEMPER URGATE'"));
  Fila(e.con(), "CLIENTES", {{"CONTRIBUYENTE", "PUBLICO EN GENERAL"}, {"RFC", "XAXX010101000"}, {"CP", "91778"},
                             {"NACIONALIDAD", "Nacional"}, {"CURP", ""}});
  Fila(e.con(), "CLIENTES", {{"CONTRIBUYENTE", "WORLD WIDE COMPANY INC"}, {"RFC", "XEXX010101000"},
                             {"NACIONALIDAD", "Extranjero"}, {"NUMREGIDTRIB", "998877665544332211"}});
  for (const auto& [clave, descripcion] : std::vector<std::pair<const char*, const char*>>{
           {"01", "Nota de crédito de los documentos relacionados"}, {"04", "Sustitución de los CFDI previos"}})
    Fila(e.con(), "CAT_TIPORELACION", {{"C_TIPORELACION", clave}, {"DESCRIPCION", QString::fromUtf8(descripcion)}});

  ateb_.servidor.Post("/retencion/wsTimbrado.asmx", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> l(candado_);
    ++peticiones;
    res.status = 200;
    switch (pac) {
      case Pac::Timbra:
        // What a PAC checks before it stamps; a refusal in Ateb's Error form.
        if (const RechazoPac r = RevisaAntesDeTimbrar(DocumentoDeSolicitud(req.body, "xmlBytes")); !r.codigo.isEmpty())
          return res.set_content(Sobre(ErrorAtebDe(r)), "text/xml; charset=utf-8");
        ultimoTimbre = TimbreSat::DeRetencion(XmlRecibido(req.body)).Elemento();
        return res.set_content(Sobre(ultimoTimbre), "text/xml; charset=utf-8");
      case Pac::Rechaza:
        return res.set_content(
            Sobre(QStringLiteral("<Error><DescripcionError>El RFC del emisor no está autorizado</DescripcionError></Error>")),
            "text/xml; charset=utf-8");
      case Pac::Falla500:
        res.status = 500;
        return res.set_content("falla", "text/plain");
    }
  });
  ateb_.Inicia();
  ConfiguracionInstalacion& i = *e.sesion.instalacion;
  i.FijaValor("AtebEspacioRetenciones", kEspacio);
  i.FijaValor("AtebEspacioTimbrado", "https://ateb.example/timbradov2");
  i.FijaValor("PacSegundosEspera", "2");
  i.FijaValor("PacSegundosConexion", "2");
  e.con().Ejecuta("UPDATE VARSIS SET USUARIOPAC = 'ateb.user', PASSWORDPAC = ?", {CifraSecreto(e.sesion, "secreto")});
  Fila(e.con(), "PACS", {{"ID", 1}, {"PAC", "ATEB"}, {"PARTIDA", 1}, {"PRINCIPAL", 1},
                         {"URLSOAPRET", kEspacio + "GeneraTimbre"}, {"URLPOSTRET", ateb_.Url("/retencion/wsTimbrado.asmx")}});
  PacFalso::FijaRotacion(e.sesion, {"ATEB"});
}

EntornoRetencion::~EntornoRetencion() { ateb_.Detiene(); }

CapturaRetencion EntornoRetencion::CapturaValida() {
  CapturaRetencion c;
  c.textos = {{"cmbSucursal", "1"},
              {"txtSerie", "R"},
              {"txtLugarExpedicion", "91778"},
              {"txtClavRet", "03 - Autotransporte terrestre de carga."},
              {"txtNombreCliente", "PUBLICO EN GENERAL"},
              {"txtRFC", "XAXX010101000"},
              {"txtDomicilioFiscalReceptor", "91778"},
              {"cmbSistFinanciero", "SI"},
              {"cmbRetiroAORESRetInt", "NO"},
              {"cmbOperFinancDerivad", "NO"},
              {"cmbEsBenefEfectDelCobro", "SI"}};
  c.valores = {{"tdbmontototop", Decimal::De("1500")},
               {"tdbmontototgrav", Decimal::De("1500")},
               {"tdbmontototexento", Decimal()},
               {"tdbmontototret", Decimal::De("150")}};
  // The one line withholds the document's total.
  c.partidas = {{1, "R", Decimal::De("1500"), "001 - ISR", Decimal::De("150"), "04 - Pago provisional ISR"}};
  c.marcas = {{"optNacional", true}, {"chckDetalle", true}};
  c.inicial = QDate(2024, 3, 1);
  c.final = QDate(2024, 5, 1);
  c.anio = QDate(2024, 1, 1);
  c.iIdCliente = 1;
  return c;
}

QString EntornoRetencion::Dato(const QString& sql, const QVariantList& p) { return e.con().Escalar(sql, p).toString(); }

int EntornoRetencion::Cuenta(const QString& tabla, int folio) {
  return e.con()
      .Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SERIE = 'R' AND FOLIO = ?").arg(tabla), {folio})
      .toInt();
}


QStringList FallasDeLecturaPdf(const QString& pdf) { return FallasDeLectura(pdf); }

QString QrDePdf(const QString& pdf) {
  const QString base = CarpetaTemporal() + QStringLiteral("/qr-") + QUuid::createUuid().toString(QUuid::Id128);
  // In grey and uncompressed (PGM): a PNG costs pdftoppm ten times the rendering.
  Corre(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), pdf, base});
  QStringList imagenes;
  for (const QFileInfo& f : QDir(CarpetaTemporal()).entryInfoList({QFileInfo(base).fileName() + QStringLiteral("*.pgm")}))
    imagenes << f.absoluteFilePath();
  return LeeQrConZbar(imagenes);
}
