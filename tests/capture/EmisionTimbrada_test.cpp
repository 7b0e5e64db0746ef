#include "capture/EmisionPrueba.h"

#include "capture/emision/ComandosEmision.h"
#include "cfdi/PacFalso.h"
#include "cfdi/XmlTimbrado40.h"
#include "platform/sesion/Sesion.h"

// "Generar Documento" from a capture to the stamped file, with the real PAC
// rotation: the first PAC is down, the second (a fake on 127.0.0.1) stamps.
TEST_F(EntornoEmision, GeneraDocumentoHastaElXmlTimbrado) {
  PacFalso pac;
  pac.ConfiguraDfacture(e.sesion);
  PacFalso::FijaRotacion(e.sesion, {"PRODIGIA", "DFACTURE"});
  PacFalso::ProdigiaCaido(e.sesion);
  TemporalesDe("ADMIN");
  ganchos.timbra = nullptr;  // the rotation
  ganchos.escribeTimbrado = [](Sesion& s, const QString& serie, int folio) { GeneraXMLTimbrado40(s, serie, folio); };
  CapturaDocumento c = Captura();
  EstadoCampos estado;
  const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
  ASSERT_TRUE(r.emitido) << e.sesion.sErrorPAC.toStdString() << e.mensajes.Textos().join('\n').toStdString();
  EXPECT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join('\n').toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  EXPECT_EQ(pac.Timbres().size(), 1u);
  EXPECT_EQ(e.con().Escalar("SELECT PROVEEDORTIMBRADO FROM DATOS_RESPONSE WHERE SERIE = 'A' AND FOLIO = 1").toString(),
            "DFACTURE");
  GuardaArtefacto(archivo);
  e.GuardaBaseDatos("emision.db");
}
