#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>

#include "documents/Mod_Documentos.h"
#include "platform/db/Conexion.h"
#include "platform/reports/forms/VisorReporte.h"
#include "../withholding/EntornoRetencion.h"
#include "withholding/GuardaRetencion.h"

namespace {

int VisoresAbiertos() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<VisorReporte*>(w); v && v->isVisible()) ++n;
  return n;
}

void CierraVisores() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<VisorReporte*>(w)) w->close();
}

}  // namespace

// A withholding document left unstamped is stamped late from the browser, marked
// generated, written as a PDF and shown; its XML is duplicated where the user says.
TEST(RetencionesEnDocumentos, TimbraTardeImprimeYDuplicaElXml) {
  EntornoRetencion x;
  x.pac = EntornoRetencion::Pac::Rechaza;
  GanchosRetencion sinImpresion;
  sinImpresion.imprime = [](Sesion&, const ConsultaRetencion&, const QString&, int, int, bool, bool, const QString&) {};
  CapturaRetencion c = EntornoRetencion::CapturaValida();
  ASSERT_EQ(GuardaRetencion(x.e.sesion, c, "R", sinImpresion).folio, 1);
  ASSERT_EQ(x.Dato("SELECT GENFACTURA FROM RETENCIONES WHERE FOLIO = 1"), "S");
  x.e.mensajes.mensajes.clear();

  x.pac = EntornoRetencion::Pac::Timbra;
  const QString duplicado = x.e.sesion.sCarpetaDatos + "/duplicado.xml";
  GanchosDocumentos g;
  g.pideArchivo = [&](const QString&) -> std::optional<QString> { return duplicado; };
  Mod_Documentos m(x.e.sesion, g);
  m.MuestraDocumento("PDF", "RETENCIONES", "R", 1);
  EXPECT_TRUE(m.bDocumentoTimbrado);
  EXPECT_FALSE(x.Dato("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = 1").isEmpty());
  EXPECT_EQ(x.Dato("SELECT GENFACTURA FROM RETENCIONES WHERE FOLIO = 1"), "A");
  EXPECT_TRUE(QFile::exists(x.e.sesion.sCarpetaDatos + "/R1.PDF"));
  EXPECT_EQ(VisoresAbiertos(), 1);
  CierraVisores();

  m.MuestraDocumento("XML", "RETENCIONES", "R", 1);
  const QByteArray xml = LeeArchivo(duplicado);
  EXPECT_EQ(ErroresEsquemaRetencion(xml, 2), "");
  EXPECT_TRUE(xml.contains("tfd:TimbreFiscalDigital"));
  EXPECT_EQ(x.Cuenta("RETENCIONES", 1), 1);
}
