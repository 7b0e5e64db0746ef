// SAT's CFDI status query as SAT's service reads it: the printed expression in
// the request body, RFCs with "&" and "Ñ" included, and the codes a cancelled
// document already carries.
#include "pac/EntornoPac.h"

#include <QTemporaryDir>

#include "cfdi/AyudaCfdi.h"
#include "pac/ConsultaEstatusSAT.h"
#include "pac/SatFalso.h"
#include "schema/PasosArranque.h"

namespace {

class ConsultaEstatus : public EntornoPac {
protected:
  void SetUp() override {
    EntornoPac::SetUp();
    ASSERT_TRUE(CreaTablaCancelacion(s));
    QFile f(DatoPrueba("pac/cfdi40-real.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    sello = AtributoXml(xml, "Sello");
    DocumentoXml d;
    ASSERT_TRUE(d.CargaBytes(xml));
    uuid = d.SeleccionaNodo("//tfd:TimbreFiscalDigital").Atributo("UUID");
    ASSERT_EQ(uuid.size(), 36);
    AgregaDocumento("FACTURAS", "SERIEFACTURA", "A", 5, "COSC8001137NA", "1160.5", sello);
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = ?, CODIGOCANCELACION = '211'", {uuid});
    con->Inserta("CLAFIEL", {"SERIE", "TIPO_DOCUMENTO"}, {"A", "Facturas"});
    con->Inserta("CANCELACION", {"SERIE", "FOLIO", "PARTIDA", "CODIGOCANCELACION"}, {"A", 5, 1, "211"});
    instalacion->FijaValor("ConsultaCFDISATDireccion", sat.servidor.Url());
  }
  QString Codigo() { return Columna("DATOSELECTRONICA", "CODIGOCANCELACION", "A", 5).toString(); }

  QString sello, uuid;
  SatFalso sat;
};

// A new installation asks the SAT's one published status service: its settings
// file, empty, gives that address (no test posts to it; the others set a fake's).
TEST(EstatusSATInstalacionNueva, LaDireccionPredeterminadaEsLaPublicadaPorElSat) {
  QTemporaryDir carpeta;
  ConfiguracionInstalacion nueva(carpeta.path() + "/instalacion.ini");
  EXPECT_EQ(nueva.Valor("ConsultaCFDISATDireccion"), "https://consultaqr.facturaelectronica.sat.gob.mx");
  // A setting still changes it.
  nueva.FijaValor("ConsultaCFDISATDireccion", "http://127.0.0.1:9");
  EXPECT_EQ(ConfiguracionInstalacion(carpeta.path() + "/instalacion.ini").Valor("ConsultaCFDISATDireccion"),
            "http://127.0.0.1:9");
}

// An "&" of an RFC goes as "&amp;" inside the expression, and the expression is
// XML text: SAT, reading the element once, gets each RFC whole and answers for
// that document; it cancels it.
TEST_F(ConsultaEstatus, RfcConAmpersandLlegaEnteroAlSAT) {
  struct Caso {
    const char* emisor;
    const char* receptor;
    const char* cuerpo;  // the element as it goes in the request body
  };
  const Caso casos[] = {
      {"EKU9003173C9", "A&A010101AAA",
       "<expresionImpresa>?re=EKU9003173C9&amp;rr=A&amp;amp;A010101AAA&amp;tt=1160.50&amp;id=%1&amp;fe=hNjeNw==<"},
      {"A&A010101AAA", "COSC8001137NA",
       "<expresionImpresa>?re=A&amp;amp;A010101AAA&amp;rr=COSC8001137NA&amp;tt=1160.50&amp;id=%1&amp;fe=hNjeNw==<"},
      {"AÑÑ801231JK0", "&&&010101AA1",
       "<expresionImpresa>?re=AÑÑ801231JK0&amp;rr=&amp;amp;&amp;amp;&amp;amp;010101AA1&amp;tt=1160.50&amp;id=%1&amp;"
       "fe=hNjeNw==<"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.receptor);
    con->Ejecuta("UPDATE VARSIS SET RFC = ?", {QString::fromUtf8(c.emisor)});
    con->Ejecuta("UPDATE FACTURAS SET RFC = ?, CANCELADA = 0", {QString::fromUtf8(c.receptor)});
    con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '211'");
    sat.documento = ContratoSat::Expresion{QString::fromUtf8(c.emisor), QString::fromUtf8(c.receptor), "1160.5", uuid,
                                           sello.right(8)};
    sat.estado = "Cancelado";
    mensajes.mensajes.clear();
    EXPECT_TRUE(ConsultaEstatusSAT(s, "A", 5, "MASIVO"));
    ASSERT_FALSE(sat.cuerpos.empty());
    EXPECT_TRUE(sat.cuerpos.back().contains(QString::fromUtf8(c.cuerpo).arg(uuid).toUtf8()))
        << sat.cuerpos.back().toStdString();
    ASSERT_TRUE(sat.leidas.back());
    EXPECT_EQ(sat.leidas.back()->re, QString::fromUtf8(c.emisor));
    EXPECT_EQ(sat.leidas.back()->rr, QString::fromUtf8(c.receptor));
    EXPECT_EQ(Codigo(), "201");
    EXPECT_EQ(Columna("FACTURAS", "CANCELADA", "A", 5).toInt(), 1);
    EXPECT_TRUE(mensajes.mensajes.empty()) << mensajes.Textos().join(" | ").toStdString();
  }
  // SAT's own reading of an expression whose "&" went bare: the RFC is cut at it
  // and the expression is not valid.
  EXPECT_FALSE(ContratoSat::LeeExpresion("?re=EKU9003173C9&rr=A&A010101AAA&tt=1160.50&id=" + uuid));
}

// Codes under which a PAC reports a document cancelled (Prodigia's 95 and 98
// besides 201 and 202) are kept when SAT reports it cancelled, and the document
// is marked so; a pending one (211, 214) becomes cancelled, waits for the
// receiver, goes back to valid when the receiver refused it, and stays in
// process, with its acknowledgement, while the SAT still reports the document
// "Vigente" without any request status (its status lags behind the request).
TEST_F(ConsultaEstatus, ElEstatusDelSATMarcaLosCodigosDeCancelado) {
  struct Caso {
    const char* codigo;
    const char* estado;
    QString estatus;  // EstatusCancelacion
    const char* nuevo;
    int cancelada;
  };
  const QString rechazada = ContratoSat::kEstatusRechazada;
  const Caso casos[] = {
      {"95", "Cancelado", "", "95", 1},
      {"98", "Cancelado", "", "98", 1},
      {"202", "Cancelado", "", "202", 1},
      {"211", "Cancelado", QString::fromUtf8("Cancelado sin aceptación"), "201", 1},
      {"211", "Vigente", "", "211", 0},
      {"214", "Vigente", "", "214", 0},
      {"211", "Vigente", "En proceso", "211", 0},
      {"211", "Vigente", rechazada, "", 0},
      {"214", "Vigente", rechazada, "", 0},
      {"97", "Cancelado", "", "97", 0},
      {"95", "Vigente", "", "95", 0},
      {"", "Vigente", rechazada, "", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.codigo) + " " + c.estado + " " + c.estatus.toStdString());
    con->Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ?, ACUSECANCELACION = 'acuse'", {c.codigo});
    con->Ejecuta("UPDATE CANCELACION SET CODIGOCANCELACION = ?", {c.codigo});
    con->Ejecuta("UPDATE FACTURAS SET CANCELADA = 0");
    sat.estado = c.estado;
    sat.estatus = c.estatus;
    EXPECT_TRUE(ConsultaEstatusSAT(s, "A", 5, "MASIVO"));
    for (const char* tabla : {"DATOSELECTRONICA", "CANCELACION"})
      EXPECT_EQ(Columna(tabla, "CODIGOCANCELACION", "A", 5).toString(), c.nuevo) << tabla;
    EXPECT_EQ(Columna("FACTURAS", "CANCELADA", "A", 5).toInt(), c.cancelada);
    EXPECT_EQ(Columna("DATOSELECTRONICA", "ACUSECANCELACION", "A", 5).toString(), "acuse");
  }
}

}  // namespace
