#include <gtest/gtest.h>

#include "pac/RelacionadosReceptor.h"
#include "platform/xml/DocumentoXml.h"

namespace {

QStringList Filas(const std::vector<AlmacenCancelacion::Relacionado>& v) {
  QStringList l;
  for (const auto& r : v) l << r.uuidRel + '|' + r.rfcEmisor + '|' + r.tipo;
  return l;
}

// Both answer shapes, parents written before children: children come first.
TEST(RelacionadosReceptor, HijosYLuegoPadresEnAmbasFormas) {
  const struct {
    const char* nombre;
    const char* xml;
    const char* prefijo;
    const char* entrada;
  } casos[] = {
      {"sin_prefijo",
       "<ConsultaRelacionados xmlns=\"http://cancelacfd.sat.gob.mx\"><UuidsRelacionadosPadres>"
       "<UuidRelacionado><RfcEmisor>AAA010101AAA</RfcEmisor><Uuid>P-1</Uuid></UuidRelacionado>"
       "<UuidRelacionado><Uuid>P-2</Uuid></UuidRelacionado></UuidsRelacionadosPadres>"
       "<UuidsRelacionadosHijos><UuidRelacionado><RfcEmisor>CCC010101CCC</RfcEmisor><Uuid>H-1</Uuid>"
       "</UuidRelacionado></UuidsRelacionadosHijos></ConsultaRelacionados>",
       "", "UuidRelacionado"},
      {"prefijo_a",
       "<r xmlns:a=\"urn:a\"><a:UuidsRelacionadosPadres>"
       "<a:value><a:RfcEmisor>AAA010101AAA</a:RfcEmisor><a:Uuid>P-1</a:Uuid></a:value>"
       "<a:value><a:Uuid>P-2</a:Uuid></a:value></a:UuidsRelacionadosPadres>"
       "<a:UuidsRelacionadosHijos><a:value><a:RfcEmisor>CCC010101CCC</a:RfcEmisor><a:Uuid>H-1</a:Uuid>"
       "</a:value></a:UuidsRelacionadosHijos></r>",
       "a:", "value"},
  };
  for (const auto& c : casos) {
    DocumentoXml d;
    ASSERT_TRUE(d.Carga(QString::fromUtf8(c.xml))) << c.nombre;
    EXPECT_EQ(Filas(RelacionadosDeRespuesta(d, QString::fromLatin1(c.prefijo), QString::fromLatin1(c.entrada))),
              (QStringList{"H-1|CCC010101CCC|HIJO", "P-1|AAA010101AAA|PADRE", "P-2||PADRE"}))
        << c.nombre;
  }
}

TEST(RelacionadosReceptor, AvisoDeCadaCodigo) {
  const char* const casos[][2] = {
      {"2001", "No existen documentos relacionados al Folio Fiscal 'U-9'"},
      {"2002", "El Folio Fiscal 'U-9' no pertenece al receptor"},
      {"1101", "No existen peticiones para el RFC receptor"},
      {"2000", ""},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(AvisoRelacionados(QString::fromLatin1(c[0]), "U-9"), QString::fromUtf8(c[1])) << c[0];
}

}  // namespace
