#include <gtest/gtest.h>

#include "AyudaCfdi33.h"
#include "cfdi/CadenaOriginal33.h"
#include "cfdi/DocumentoCfdi33.h"
#include "platform/db/Conexion.h"

namespace {

QString CadenaGuardada(EntornoCfdi& e, const QString& serie, int folio) {
  return e.con().Escalar("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?", {serie, folio}).toString();
}

int Filas(EntornoCfdi& e, const char* tabla) {
  return e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))).toInt();
}

// The stored string of the real documents, loaded as 3.3 stores them, is the SAT
// transform of the edited real file, byte for byte.
TEST(CadenaOriginal33, DocumentosRealesComoElSat) {
  for (auto [carga, archivo, serie, folio] :
       {std::tuple{&CargaFacturaReal33, "cfdi/cfdi33-real-editado.xml", "H", 11541},
        std::tuple{&CargaFacturaValida33, "cfdi/cfdi33-valido-editado.xml", "A", 167}}) {
    EntornoCfdi e;
    carga(e);
    ASSERT_TRUE(GeneraCadenaOriginal33(e.sesion, serie, folio)) << e.mensajes.Textos().join('\n').toStdString();
    const QString sat = CadenaSat33(LeeDato(archivo));
    ASSERT_FALSE(sat.isEmpty());
    EXPECT_EQ(CadenaGuardada(e, serie, folio).toUtf8().toStdString(), sat.toUtf8().toStdString()) << archivo;
    EXPECT_EQ(e.con().Escalar("SELECT NOCERTIFICADO FROM DATOSELECTRONICA").toString(),
              AtributoXml(LeeDato(archivo), "NoCertificado"));
    EXPECT_EQ(Filas(e, "DATOS_RESPONSE"), 1);
    e.GuardaBaseDatos(QString::fromLatin1(serie) + ".db");
  }
}

// The SAT's own string of the real 3.3 invoice, as published beside it, is what
// the transform gives for the edited copy (the edits change no value of the string
// but the six-decimal concept values).
TEST(CadenaOriginal33, LaTransformacionDaLaCadenaPublicada) {
  QString publicada = QString::fromUtf8(LeeDato("cfdi/cfdi33-real-cadenaorigen.txt")).trimmed();
  for (const auto& [de, a] : {std::pair{"|2.00|", "|2.000000|"}, std::pair{"|677.83|", "|677.830000|"},
                              std::pair{"|1355.67|1355.67|", "|1355.670000|1355.670000|"},
                              std::pair{"|216.91|", "|216.910000|"}, std::pair{"|1.00|", "|1.000000|"},
                              std::pair{"|353.45|353.45|353.45|", "|353.450000|353.450000|353.450000|"},
                              std::pair{"|56.55|", "|56.550000|"}})
    publicada.replace(QLatin1String(de), QLatin1String(a));
  EXPECT_EQ(CadenaSat33(LeeDato("cfdi/cfdi33-real-editado.xml")).toStdString(), publicada.toStdString());
}

class Cadena33Casos : public ::testing::TestWithParam<Caso33> {};

TEST_P(Cadena33Casos, LlevaSusValores) {
  EntornoCfdi e;
  DocumentoBase33(e, GetParam());
  ASSERT_TRUE(GeneraCadenaOriginal33(e.sesion, "A", 10)) << e.mensajes.Textos().join('\n').toStdString();
  const QString cadena = CadenaGuardada(e, "A", 10);
  for (const char* p : GetParam().contiene) EXPECT_TRUE(cadena.contains(QString::fromUtf8(p))) << p << "\n" << cadena.toStdString();
  for (const char* p : GetParam().noContiene) EXPECT_FALSE(cadena.contains(QString::fromUtf8(p))) << p << "\n" << cadena.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Documentos, Cadena33Casos, ::testing::ValuesIn(Casos33()),
                         [](const auto& i) { return std::string(i.param.nombre); });

// A stored string is kept as it is: a second pass writes nothing.
TEST(CadenaOriginal33, UnaFilaPorDocumento) {
  EntornoCfdi e;
  DocumentoBase33(e, Casos33().front());
  ASSERT_TRUE(GeneraCadenaOriginal33(e.sesion, "A", 10));
  e.con().Ejecuta("UPDATE DATOSELECTRONICA SET CADENAORIG = 'previa'");
  ASSERT_TRUE(GeneraCadenaOriginal33(e.sesion, "A", 10));
  EXPECT_EQ(CadenaGuardada(e, "A", 10), "previa");
  EXPECT_EQ(Filas(e, "DATOSELECTRONICA"), 1);
  EXPECT_EQ(Filas(e, "DATOS_RESPONSE"), 1);
}

// A value that names no catalog key, or more than one, stops the pass with a
// message naming it; nothing is stored.
TEST(CadenaOriginal33, DescripcionFueraDeCatalogo) {
  const struct {
    const char* nombre;
    const char* cambio;
    const char* nombra;
  } casos[] = {
      {"forma_de_pago", "UPDATE FACTURAS SET FORMAPAGO = 'Trueque'", "\"Trueque\""},
      {"moneda", "UPDATE FACTURAS SET MONEDA = 'Doblones'", "\"Doblones\""},
      {"uso", "UPDATE FACTURAS SET USOCFDI = 'Gastos varios'", "\"Gastos varios\""},
      {"producto", "UPDATE DETFAC SET CLAVEPRODSERV = 'Laptops'", "\"Laptops\""},
      {"unidad", "UPDATE DETFAC SET CLAVEUNIDAD = 'Piezas'", "\"Piezas\""},
      {"impuesto", "UPDATE IMPUESTOS SET IMPUESTO = 'IVA 16'", "\"IVA 16\""},
      {"producto_ambiguo", "INSERT INTO CAT_CLAVEPRODSERV (C_CLAVEPRODSERV, DESCRIPCION) VALUES ('43211507', "
                           "'COMPUTADORES NOTEBOOK')", "más de una clave"},
      {"relacion", "UPDATE FACTURAS SET COMP_RELACIONADOS = 1", "\"Reemplazo\""},
  };
  for (const auto& c : casos) {
    EntornoCfdi e;
    DocumentoBase33(e, Casos33().front());
    Fila(e.con(), "COMP_RELACIONADOS", {{"SERIE", "A"}, {"FOLIO", 10}, {"TIPORELACION", "Reemplazo"},
                                        {"UUID", "A1B2C3D4-0000-4000-8000-000000000001"}});
    e.con().Ejecuta(QString::fromLatin1(c.cambio));
    EXPECT_FALSE(GeneraCadenaOriginal33(e.sesion, "A", 10)) << c.nombre;
    ASSERT_EQ(e.mensajes.Textos().size(), 1) << c.nombre;
    EXPECT_TRUE(e.mensajes.Textos().first().contains(QString::fromUtf8(c.nombra)))
        << c.nombre << ": " << e.mensajes.Textos().first().toStdString();
    EXPECT_EQ(Filas(e, "DATOSELECTRONICA"), 0) << c.nombre;
    EXPECT_EQ(Filas(e, "DATOS_RESPONSE"), 0) << c.nombre;
  }
}

// Stored detallista lines that are not XML stop the pass with a message naming the
// addenda; nothing is stored.
TEST(CadenaOriginal33, DetallistaQueNoEsXml) {
  EntornoCfdi e;
  DocumentoBase33(e, Casos33().front());
  AgregaLineasAddenda(e.con(), "LIVERPOOL", {"<detallista:detallista documentStructureVersion=\"AMC8.1\">",
                                             "<detallista:buyer>"});
  EXPECT_FALSE(GeneraCadenaOriginal33(e.sesion, "A", 10));
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  EXPECT_TRUE(e.mensajes.Textos().first().contains("addenda LIVERPOOL")) << e.mensajes.Textos().first().toStdString();
  EXPECT_EQ(Filas(e, "DATOSELECTRONICA"), 0);
}

// The number the string carries is the approval's, and it must be that of the
// series' certificate; a series named by two kinds has no single table pair.
TEST(CadenaOriginal33, CertificadoYSerie) {
  const struct {
    const char* nombre;
    const char* cambio;
    std::vector<const char*> nombra;
  } casos[] = {
      {"aprobacion_de_otro_certificado", "UPDATE APROBACION SET CERTIFICADO = '00001000000401220451'",
       {"00001000000401220451", "30001000000500003416"}},
      {"sin_aprobacion", "DELETE FROM APROBACION", {"aprobación"}},
      {"serie_de_dos_tipos", "UPDATE SUCURSALES SET SERIENOTACREDITO = 'A'", {"más de una sucursal o tipo"}},
      {"serie_sin_sucursal", "UPDATE SUCURSALES SET SERIEFACTURA = 'B'", {"no está asignada"}},
  };
  for (const auto& c : casos) {
    EntornoCfdi e;
    DocumentoBase33(e, Casos33().front());
    e.con().Ejecuta(QString::fromLatin1(c.cambio));
    EXPECT_FALSE(GeneraCadenaOriginal33(e.sesion, "A", 10)) << c.nombre;
    ASSERT_EQ(e.mensajes.Textos().size(), 1) << c.nombre;
    for (const char* n : c.nombra)
      EXPECT_TRUE(e.mensajes.Textos().first().contains(QString::fromUtf8(n)))
          << c.nombre << ": " << e.mensajes.Textos().first().toStdString();
    EXPECT_EQ(Filas(e, "DATOSELECTRONICA"), 0) << c.nombre;
  }
}

}  // namespace
