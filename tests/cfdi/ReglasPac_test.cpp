// What a PAC refuses, with the SAT's code and text: each case of the rule tables
// (CasosReglasPac) checked as a PAC checks it, and posted to the fake PAC as the
// Dfacture adapters post it, which answers the same code.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QUrl>
#include <utility>
#include <vector>

#include "CasosReglasPac.h"
#include "PacFalso.h"
#include "ReglasPac.h"
#include "RevisionPacFalso.h"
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

}  // namespace

TEST(ReglasPac, RechazaCadaReglaConElCodigoYElTextoDelSat) {
  RevisaCasos(CasosReglasCfdi40());
}

// A CFDI 3.3 is refused with the 3.3 matrix's codes and checked against the 3.3 schema; the summary's Base,
// a 4.0 rule that 3.3 does not carry, does not apply to it.
TEST(ReglasPac, RechazaUnCfdi33ConLosCodigosDe33) {
  RevisaCasos(CasosReglasCfdi33());
}

// A withholding 1.0 document is checked against the SAT's 1.0 schemas, its certificate and its seal over the
// SAT's 1.0 transform, refused with the PAC codes of its time.
TEST(ReglasPac, RevisaUnaRetencion10ContraSuEsquemaYSuSello) {
  RevisaCasos(CasosReglasRetencion10());
}
