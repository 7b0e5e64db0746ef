#pragma once
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "cfdi/AyudaCfdi.h"
#include "cfdi/PacFalso.h"
#include "cfdi/XmlCfdi40.h"
#include "cfdi/XmlTimbrado40.h"
#include "pac/RotacionPacs.h"
#include "platform/pki/Pki.h"
#include "platform/xml/DocumentoXml.h"

// The real stamped invoice (series "O", folio 52375239), sealed and stamped by the
// fake PAC, with its stamped file written: the document the addenda forms work on.
class AddendaTimbrada : public ::testing::Test {
protected:
  void SetUp() override {
    pac.ConfiguraDfacture(e.sesion);
    CargaFacturaRealParaTimbrar(e);
    Sella(e, "O", 52375239);
    DespachoTimbrado despacho;
    despacho.timbra = [](Sesion& s, const QString& a, const QString& se, int fo) { return TimbraCFDIMultiPac(s, a, se, fo); };
    despacho.escribeTimbrado = [&](Sesion& s, const QString& se, int fo) { archivo = GeneraXMLTimbrado40(s, se, fo).archivo; };
    ASSERT_TRUE(GeneraXML40(e.sesion, "O", 52375239, {}, despacho).timbrado);
    ASSERT_FALSE(archivo.isEmpty());
    // As the invoice's save leaves it: not cancelled.
    e.con().Ejecuta("UPDATE FACTURAS SET CANCELADA = 0 WHERE SERIE = 'O'");
    e.mensajes.mensajes.clear();
  }

  QString Dato(const char* columna) {
    return e.con()
        .Escalar(QStringLiteral("SELECT %1 FROM DATOSELECTRONICA WHERE SERIE = 'O' AND FOLIO = 52375239").arg(columna))
        .toString();
  }
  // The document's ADDENDA rows as "NOMBRE PARTIDA VALORCAMPO", in PARTIDA order per company.
  QStringList Filas() {
    QStringList r;
    Registros f = e.con().Consulta(
        "SELECT NOMBREADDENDA, PARTIDA, VALORCAMPO FROM ADDENDA WHERE SERIE = 'O' AND FOLIO = 52375239 "
        "ORDER BY NOMBREADDENDA, PARTIDA");
    while (f.Siguiente())
      r << QStringLiteral("%1 %2 %3").arg(f.Texto("NOMBREADDENDA")).arg(f.Entero("PARTIDA")).arg(f.Texto("VALORCAMPO"));
    return r;
  }

  // The rewritten file checked against what no one here wrote: it parses, and
  // without its cfdi:Addenda it is valid against the SAT schemas; the SAT
  // transform gives the stored original string and the seal verifies. Returns the
  // cfdi:Addenda element's text ("" when none).
  QString RevisaReescrito(const QString& nombreArtefacto) {
    const QByteArray xml = LeeArchivo(archivo);
    GuardaArtefacto(archivo, nombreArtefacto);
    DocumentoXml d;
    EXPECT_TRUE(d.CargaBytes(xml)) << "el archivo reescrito no es XML bien formado";
    QByteArray sinAddenda = xml;
    const qsizetype a = xml.indexOf("<cfdi:Addenda>");
    QString addenda;
    if (a >= 0) {
      const qsizetype b = xml.indexOf("</cfdi:Addenda>") + 15;
      addenda = QString::fromUtf8(xml.mid(a, b - a));
      sinAddenda.remove(a, b - a);
    }
    EXPECT_EQ(ErroresEsquema(sinAddenda).toStdString(), "");
    const QString cadena = CadenaSat(xml);
    EXPECT_EQ(cadena.toStdString(), Dato("CADENAORIG").toStdString());
    const NodoXml raiz = d.Raiz();
    const auto certificado = Certificado::DeDER(QByteArray::fromBase64(raiz.Atributo("Certificado").toLatin1()));
    EXPECT_TRUE(certificado && VerificaFirma(*certificado, cadena.toUtf8(),
                                             QByteArray::fromBase64(raiz.Atributo("Sello").toLatin1())));
    return addenda;
  }

  EntornoCfdi e;
  PacFalso pac;
  QString archivo;
};
