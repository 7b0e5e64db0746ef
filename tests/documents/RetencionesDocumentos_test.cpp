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

#include <QDir>
#include <QTemporaryDir>

#include "documents/RegeneraDocumentos.h"

// The export run of a stamped withholding document writes its XML and PDF into
// the chosen folder only; the series' own files stay as they were.
TEST(RetencionesEnDocumentos, ExportacionALaCarpetaElegida) {
  EntornoRetencion x;
  GanchosRetencion sinImpresion;
  sinImpresion.imprime = [](Sesion&, const ConsultaRetencion&, const QString&, int, int, bool, bool, const QString&) {};
  CapturaRetencion c = EntornoRetencion::CapturaValida();
  ASSERT_EQ(GuardaRetencion(x.e.sesion, c, "R", sinImpresion).folio, 1);
  ASSERT_FALSE(x.Dato("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = 1").isEmpty());
  x.e.con().Ejecuta("UPDATE SUCURSALES SET SERIERET = 'R' WHERE SUCURSAL = '1'");
  auto archivos = [&] {
    QMap<QString, QByteArray> r;
    for (const QString& f : QDir(x.e.sesion.sCarpetaDatos).entryList(QDir::Files))
      r[f] = LeeArchivo(x.e.sesion.sCarpetaDatos + "/" + f);
    return r;
  };
  const auto antes = archivos();
  QTemporaryDir destino;
  PeticionRegeneracion p{"1", "R", 1, 1, destino.path() + "/", {}};
  QString tabla;
  ASSERT_EQ(ValidaRegeneracion(x.e.sesion, p, tabla), "");
  EXPECT_EQ(tabla, "RETENCIONES");
  Mod_Documentos m(x.e.sesion);
  QStringList estatus;
  ExportaRango(x.e.sesion, p, tabla, m, [&](const QString& t) { estatus << t; });
  EXPECT_EQ(estatus, QStringList{"Documento : R1 Exportado Ok "});
  EXPECT_EQ(ErroresEsquemaRetencion(LeeArchivo(destino.path() + "/R1.xml"), 2), "");
  EXPECT_TRUE(QFile::exists(destino.path() + "/R1.PDF"));
  EXPECT_EQ(archivos(), antes);
  EXPECT_TRUE(x.e.sesion.sRutaRegeneracion.isEmpty());
  // The regenerate run leaves withholding documents alone.
  estatus.clear();
  RegeneraRango(x.e.sesion, p, tabla, true, m, [&](const QString& t) { estatus << t; });
  EXPECT_EQ(estatus, QStringList{"Error: los documentos de Retenciones no se regeneran"});
  EXPECT_FALSE(x.Dato("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = 1").isEmpty());
}
