// What a PAC refuses, with the SAT's code and text: each case of the rule tables
// (CasosReglasPac) checked as a PAC checks it, and posted to the fake PAC as the
// Dfacture adapters post it, which answers the same code.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>
#include <utility>
#include <vector>

#include "CasosReglasPac.h"
#include "PacFalso.h"
#include "ReglasPac.h"
#include "RevisionPacFalso.h"
#include "TimbreSat.h"
#include "pac/ServicioDfacture.h"
#include "platform/xml/DocumentoXml.h"

namespace {

// The code and message of the fake's answer to a Dfacture stamping post.
std::pair<QString, QString> Postea(const PacFalso& pac, const QByteArray& xml, bool retencion) {
  const QUrl url(pac.Url());
  httplib::Client cliente(url.host().toStdString(), url.port());
  // The operation of the document's kind and version, as the adapters post it.
  const ContratoDfacture::Operacion* op =
      retencion ? &ContratoDfacture::De(ContratoDfacture::Op::TimbrarRetenciones)
                : ContratoDfacture::OperacionTimbrado(ContratoDfacture::VersionDocumento(xml));
  if (!op) return {};
  ServicioDfacture::Cuenta cuenta;
  cuenta.espacio = QStringLiteral("http://tempuri.org/");
  const QByteArray cuerpo =
      ServicioDfacture::Solicitud(cuenta, op->op, {{"user", "u"}, {"password", "p"}}, "xml", xml.toBase64());
  const auto r = cliente.Post("/WSTimbradoSOAP.svc",
                              {{"SOAPAction", ContratoDfacture::AccionSoap(cuenta.espacio, *op).toStdString()}},
                              cuerpo.toStdString(), "text/xml; charset=utf-8");
  if (!r) return {};
  DocumentoXml d;
  if (!d.CargaBytes(QByteArray::fromStdString(r->body))) return {};
  return {d.TextoDe(QStringLiteral("//*[local-name()='codigo']")).value_or(QString()),
          d.TextoDe(QStringLiteral("//*[local-name()='mensaje']")).value_or(QString())};
}

// Each case checked as a PAC checks it, and posted to the fake PAC, which answers the same code.
void RevisaCasos(const std::vector<CasoReglaPac>& casos) {
  PacFalso pac;
  size_t timbrados = 0;
  for (const CasoReglaPac& c : casos) {
    const QByteArray xml = PreparaCaso(c);
    // As every fake PAC checks a posted document.
    const RechazoPac r = RevisaAntesDeTimbrar(xml);
    const QString codigo = QString::fromLatin1(c.codigo);
    const QString texto = codigo.isEmpty() ? QString() : TextoSatDe(codigo);
    EXPECT_EQ(r.codigo.toStdString(), c.codigo) << c.caso << ": " << r.detalle.toStdString();
    EXPECT_EQ(r.texto.toStdString(), texto.toStdString()) << c.caso;
    // The fake PAC answers the same refusal, with the SAT's text first.
    const auto [codigoPac, mensaje] = Postea(pac, xml, c.documento.retencion);
    EXPECT_EQ(codigoPac.toStdString(), codigo.isEmpty() ? std::string("100") : codigo.toStdString()) << c.caso << ": " << mensaje.toStdString();
    EXPECT_TRUE(mensaje.startsWith(texto)) << c.caso << ": " << mensaje.toStdString();
    if (codigo.isEmpty()) ++timbrados;
  }
  EXPECT_EQ(pac.Timbres().size(), timbrados);
}

// The fake PACs date a stamp by the document's first Fecha, fecha or FechaExp
// attribute, read as the pattern below reads the whole document's text, or by
// their clock when that date is not later.
TEST(FechaTimbradoDe, LaPrimeraFechaDelDocumento) {
  const QRegularExpression patron(QStringLiteral("\\s(?:Fecha|fecha|FechaExp)=\"([^\"]+)\""));
  FijaAhoraPac(QDateTime::fromString(QStringLiteral("2026-01-05T10:00:00"), Qt::ISODate));
  const char* const documentos[] = {
      "<cfdi:Comprobante Version=\"4.0\" Fecha=\"2026-03-01T08:00:00\" Folio=\"1\"/>",
      "<retenciones:Retenciones\tFechaExp=\"2026-02-01T09:30:00\"/>",
      "<a\r\nfecha=\"2026-02-02T00:00:01\" Fecha=\"2026-04-01T00:00:00\"/>",
      "<a Fecha=\"\" FechaPago=\"2026-05-01T00:00:00\" Fecha=\"2026-06-01T00:00:00\"/>",  // empty: the next one
      "<a xFecha=\"2026-07-01T00:00:00\" Fechas=\"2026-07-02T00:00:00\" FECHA=\"2026-07-03T00:00:00\"/>",
      "<a Fecha=\"2025-01-01T00:00:00\"/>",  // earlier than the clock
      "<a Fecha=\"no es fecha\" Fecha=\"2026-08-01T00:00:00\"/>",
      "<a Descripcion=\"Año\" Fecha=\"2026-09-01T00:00:00\"/>",
      "<a Fecha=\"2026-10-01T00:00:00",  // no closing quote
      "",
  };
  for (const char* d : documentos) {
    const QByteArray bytes(d);
    const QDateTime propia = QDateTime::fromString(patron.match(QString::fromUtf8(bytes)).captured(1), Qt::ISODate);
    const QDateTime reloj = AhoraPac();
    const QString esperada = (propia.isValid() && propia > reloj ? propia : reloj).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    EXPECT_EQ(FechaTimbradoDe(bytes), esperada) << d;
  }
  FijaAhoraPac({});
}

}  // namespace

TEST(ReglasPac, RechazaCadaReglaConElCodigoYElTextoDelSat) {
  RevisaCasos(CasosReglasCfdi40());
}

TEST(ReglasPac, RechazaCadaReglaDeCartaPorte31) {
  RevisaCasos(CasosReglasCartaPorte31());
}
TEST(ReglasPac, RechazaCadaReglaDePagos20ConElCodigoYElTextoDelSat) { RevisaCasos(CasosReglasPagos20()); }

TEST(ReglasPac, RechazaCadaReglaDeRetenciones20ConElCodigoYElTextoDelSat) { RevisaCasos(CasosReglasRetenciones20()); }
TEST(ReglasPac, RechazaCadaReglaDeComercioExterior20) { RevisaCasos(CasosReglasComercioExterior20()); }

// Every PAC has refused a CFDI 3.3 since the SAT stopped taking it on 1 April 2023, valid or not.
TEST(ReglasPac, RechazaUnCfdi33ComoDesdeAbril2023) {
  PacFalso pac;
  const QByteArray valida = PreparaCaso(CasosReglasCfdi33().front());
  const RechazoPac r = RevisaAntesDeTimbrar(valida);
  EXPECT_EQ(r.codigo.toStdString(), "301");
  EXPECT_TRUE(r.detalle.contains(QStringLiteral("3.3"))) << r.detalle.toStdString();
  EXPECT_EQ(Postea(pac, valida, false).first.toStdString(), "301");
  EXPECT_TRUE(pac.Timbres().empty());
}

// Until then, a CFDI 3.3 was checked against the 3.3 schema, its certificate and its seal, refused with the 3.3
// matrix's codes.
TEST(ReglasPac, AntesDeAbril2023RechazabaUnCfdi33ConLosCodigosDe33) {
  const PacAntesDeAbril2023 epoca;
  RevisaCasos(CasosReglasCfdi33());
}

// A withholding 1.0 document is checked against the SAT's 1.0 schemas, its certificate and its seal over the
// SAT's 1.0 transform, refused with the PAC codes of its time.
TEST(ReglasPac, RevisaUnaRetencion10ContraSuEsquemaYSuSello) {
  RevisaCasos(CasosReglasRetencion10());
}
