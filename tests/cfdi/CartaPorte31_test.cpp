#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <QRegularExpression>
#include <functional>
#include <tuple>

#include "AyudaCartaPorte.h"
#include "AyudaCfdi.h"
#include "catalogs/CatalogosPrueba.h"
#include "PacFalso.h"
#include "cfdi/CadenaOriginal40.h"
#include "cfdi/XmlCfdi40.h"
#include "cfdi/XmlTimbrado40.h"
#include "cfdi/cartaporte/CartaPorte31.h"
#include "pac/RotacionPacs.h"
#include "platform/db/Conexion.h"
#include "platform/pki/Pki.h"

// Carta Porte 3.1 documents seeded in the CP2_ tables with their 3.1 columns:
// the written XML validates against the SAT schemas, the SAT transform of it
// gives the stored original string, and the seal verifies; a fake PAC stamps
// them and refuses the same document written with Carta Porte 2.0.

namespace {




void SinAutotransporte(Conexion& c, const char* tipo) {
  c.Ejecuta("UPDATE CP2_CartaPorte SET TipoCartaPorte = ?", {QString::fromLatin1(tipo)});
  for (const char* t : {"CP2_M_Autotransporte", "CP2_M_AutotransporteIdentificacionVehicular", "CP2_M_AutotransporteSeguros"})
    c.Ejecuta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

// A maritime move between two ports, both of station type 02 (intermediate), which
// by sea keep their addresses: the vessel, its insurance and its agent.
void Maritimo(Conexion& c) {
  SinAutotransporte(c, "Maritimo");
  c.Ejecuta("UPDATE CP2_Ubicaciones SET TipoEstacion = '02', NumEstacion = 'PM001', NombreEstacion = 'Rosarito', "
            "NavegacionTrafico = 'Altura'");
  CpA10(c, "CP2_M_TransporteMaritimo",
        {{"PermSCT", "TPTM01"}, {"NumPermisoSCT", "PERM-77"}, {"NombreAseg", "SEGUROS DEL MAR"},
         {"NumPolizaSeguro", "P-1"}, {"TipoEmbarcacion", "B01"}, {"Matricula", "ABC1234"}, {"NumeroOMI", "IMO1234567"},
         {"AnioEmbarcacion", 2015}, {"NombreEmbarcacion", "LA ESPERANZA"}, {"NacionalidadEmbarc", "MEX"},
         {"UnidadesDeArqBruto", D("1234.5")}, {"TipoCarga", "CGS"}, {"NumCertITC", "ITC-1"}, {"Eslora", D("12.3")},
         {"Puntal", D("4.2")}, {"NombreAgenteNaviero", "AGENCIA NAVIERA"}, {"NumAutorizacioNaviero", "ANC001/2023"},
         {"PermisoTempNavegacion", "PTN-2026-01"}});
}

struct CasoCartaPorte31 {
  const char* nombre;
  bool traslado;
  std::function<void(Conexion&)> cambia;
  std::vector<const char*> contiene;  // in the XML or the piece
  std::vector<const char*> noContiene;
};
void PrintTo(const CasoCartaPorte31& c, std::ostream* os) { *os << c.nombre; }

const std::vector<CasoCartaPorte31>& Casos() {
  static const std::vector<CasoCartaPorte31> casos = {
      {"traslado_autotransporte_peligroso", true, [](Conexion&) {},
       {"|3.1|CCCBCD94-870A-4332-A52A-A52AA52AA52A|No|120.5|Origen|OR000001|EKU9003173C9|",
        "|10101500|Ganado vivo|10.000000|H87|Pieza|1500.000|",
        "|12352104|Alcohol etílico|4.000000|H87|Sí|1170|4H2|Cajas de plástico|20.000|",
        "|TPAF01|0X2XTXZ0X5X0X3X2X1X0|C2|3.50|501AAA|2020|SEGUROS DEL NORTE|154647|ECO SEGUROS|MA-77|",
        "PesoBrutoVehicular=\"3.50\"", "<cartaporte31:CartaPorte Version=\"3.1\" IdCCP=\"CCCBCD94"},
       {"MaterialPeligroso=\"No\"", "RegimenesAduaneros", "cartaporte20"}},
      {"ingreso_autotransporte", false, [](Conexion&) {},
       {"|3.1|CCCBCD94-870A-4332-A52A-A52AA52AA52A|No|120.5|", "|01|VAAM130719H60|a234567890|OPERADOR UNO"},
       {}},
      {"internacional_regimenes_documentacion", false,
       [](Conexion& c) {
         c.Ejecuta("UPDATE CP2_CartaPorte SET TranspInternac = ?, EntradaSalidaMerc = 'Entrada', "
                   "PaisOrigenDestino = 'USA', ViaEntradaSalida = '01'", {QStringLiteral("Sí")});
         c.Ejecuta("UPDATE CP2_Ubicaciones SET RFCRemitenteDestinatario = 'XEXX010101000', NumRegIdTrib = '121585958', "
                   "ResidenciaFiscal = 'USA' WHERE PartidaUbicaciones = 1");
         c.Ejecuta("UPDATE CP2_M_Mercancia SET TipoMateria = '05', DescripcionMateria = 'Semovientes'");
         for (auto [n, r] : {std::pair{2, "ITR"}, std::pair{1, "IMD"}})
           CpA10(c, "CP2_RegimenesAduaneros", {{"PartidaRegimen", n}, {"RegimenAduanero", r}});
         CpA10(c, "CP2_M_MercanciaDocumentacionAduanera",
            {{"PartidaMercancia", 1}, {"PartidaMercDocAduanera", 2}, {"TipoDocumento", "02"},
             {"IdentDocAduanero", "AUT-IMP-TEMP-778"}, {"NumPedimento", "21  47  3807  1000009"}});
         CpA10(c, "CP2_M_MercanciaDocumentacionAduanera",
            {{"PartidaMercancia", 1}, {"PartidaMercDocAduanera", 1}, {"TipoDocumento", "01"},
             {"NumPedimento", "21  47  3807  1000001"}, {"RFCImpo", "EKU9003173C9"}});
         CpA10(c, "CP2_M_MercanciaPedimentos", {{"PartidaMercancia", 2}, {"PartidaMercPedimento", 1},
                                             {"Pedimento", "21  47  3807  1000003"}});
       },
       {"|3.1|CCCBCD94-870A-4332-A52A-A52AA52AA52A|Sí|Entrada|USA|01|120.5|IMD|ITR|Origen|",
        "|05|Semovientes|01|21 47 3807 1000001|EKU9003173C9|02|AUT-IMP-TEMP-778|",
        "|20.000|05|Semovientes|01|21 47 3807 1000003|",
        "NumPedimento=\"21  47  3807  1000001\""},
       {"1000009", "Pedimentos"}},
      {"medicamento_cofepris", false,
       [](Conexion& c) {
         c.Ejecuta("UPDATE CP2_M_Mercancia SET SectorCOFEPRIS = '01', NombreIngredienteActivo = 'Paracetamol', "
                   "DenominacionGenericaProd = 'Paracetamol', DenominacionDistintivaProd = 'Dolorex', "
                   "Fabricante = 'LABORATORIOS DEL NORTE', FechaCaducidad = '2027-01-31', LoteMedicamento = 'L-778', "
                   "FormaFarmaceutica = '01', CondicionesEspTransp = '02', RegistroSanitarioFolioAutorizacion = '123M2020' "
                   "WHERE PartidaMercancia = 1");
       },
       {"|Pieza|01|Paracetamol|Paracetamol|Dolorex|LABORATORIOS DEL NORTE|2027-01-31|L-778|01|02|123M2020|1500.000|",
        "FechaCaducidad=\"2027-01-31\""},
       {"TipoMateria"}},
      {"federal_remolques", false,
       [](Conexion& c) {
         c.Ejecuta("UPDATE CP2_M_AutotransporteIdentificacionVehicular SET ConfigVehicular = 'T3S2'");
         for (auto placa : {"AB123CD", "XY987ZW"})
           CpA10(c, "CP2_M_AutotransporteRemolques", {{"SubTipoRem", "CTR004"}, {"Placas", placa}});
         c.Ejecuta("UPDATE CP2_Mercancias SET LogisticaInversaRecoleccionDevolucion = ?", {QStringLiteral("Sí")});
       },
       {"|T3S2|3.50|501AAA|2020|", "|CTR004|AB123CD|CTR004|XY987ZW", "|1520.000|KGM|2|Sí|10101500|"},
       {}},
      {"maritimo_contenedores", false,
       [](Conexion& c) {
         Maritimo(c);
         CpA10(c, "CP2_M_TransporteMaritimoContenedor",
            {{"PartidaTransMaritCont", 1}, {"MatriculaContenedor", "ABCU1234567"}, {"TipoContenedor", "CM001"},
             {"NumPrecinto", "PRE-01"}});
         CpA10(c, "CP2_M_TransporteMaritimoContenedor", {{"PartidaTransMaritCont", 2}, {"TipoContenedor", "CM002"}});
       },
       {"|B01|ABC1234|IMO1234567|2015|LA ESPERANZA|MEX|1234.500|CGS|12.30|4.20|AGENCIA NAVIERA|ANC001/2023|PTN-2026-01|"
        "CM001|ABCU1234567|PRE-01|CM002"},
       {"ITC-1", "NumCertITC", "Autotransporte"}},
      // Inside the Isthmus poles, on a ferry (c_ContenedorMaritimo CM011): a container
      // without registration or seal carried with the truck (its Carta Porte, plate and
      // certification) and its two trailers; the goods' maritime detail gives the
      // weights, the vessel is Mexican, and the income bills a transport service.
      {"maritimo_ferri_istmo", false,
       [](Conexion& c) {
         Maritimo(c);
         c.Ejecuta("UPDATE CP2_M_TransporteMaritimo SET PermisoTempNavegacion = NULL");
         c.Ejecuta("UPDATE CP2_CartaPorte SET RegistroISTMO = ?, UbicacionPoloOrigen = '01', UbicacionPoloDestino = '05'",
                   {QStringLiteral("Sí")});
         c.Ejecuta("UPDATE CP2_Mercancias SET PesoNetoTotal = ?", {D("1500")});
         for (auto [n, bruto, neto] : {std::tuple{1, "1500", "1490"}, std::tuple{2, "20", "10"}})
           CpA10(c, "CP2_M_MercanciaDetalleMercancia", {{"PartidaMercancia", n}, {"UnidadPesoMerc", "KGM"},
                                                        {"PesoBruto", D(bruto)}, {"PesoNeto", D(neto)},
                                                        {"PesoTara", D("10")}});
         CpA10(c, "CP2_M_TransporteMaritimoContenedor",
            {{"PartidaTransMaritCont", 1}, {"TipoContenedor", "CM011"},
             {"IdCCPRelacionado", "CCC12345-5678-4ABC-9DEF-0123456789AB"}, {"PlacaVMCCP", "501AAA"},
             {"FechaCertificacionCCP", F("2026-03-01T21:15:00")}, {"SubTipoRemCCP1", "CTR004"}, {"PlacaCCP1", "AB123"},
             {"SubTipoRemCCP2", "CTR002"}, {"PlacaCCP2", "XYZ9876"}});
         c.Ejecuta("UPDATE DETFAC SET CLAVEPRODSERV = '78101800'");
       },
       {"|3.1|CCCBCD94-870A-4332-A52A-A52AA52AA52A|No|Sí|01|05|Origen|",
        "|ANC001/2023|CM011|CCC12345-5678-4ABC-9DEF-0123456789AB|501AAA|2026-03-01T21:15:00|CTR004|AB123|CTR002|XYZ9876",
        "RegistroISTMO=\"Sí\" UbicacionPoloOrigen=\"01\" UbicacionPoloDestino=\"05\"",
        "|KGM|1500.000|1490.000|10.000|",
        "|2026-03-03T18:30:00|02|Av. Juárez|120|017|TAB|MEX|86900|1520.000|"},
       {"MatriculaContenedor", "PermisoTempNavegacion"}},
      // The shipper by its RFC: a registration and residence also stored are not written.
      {"aereo", false,
       [](Conexion& c) {
         SinAutotransporte(c, "Aereo");
         c.Ejecuta("UPDATE CP2_M_Mercancia SET ValorMercancia = 1500.5, Moneda = 'MXN'");
         CpA10(c, "CP2_M_TransporteAereo",
            {{"PermSCT", "TPTA01"}, {"NumPermisoSCT", "PERM-AER"}, {"MatriculaAeronave", "XA-ABC"},
             {"NumeroGuia", "123456789012"}, {"CodigoTransportista", "CA001"}, {"RFCEmbarcador", "EKU9003173C9"},
             {"NumRegIdTribEmbarc", "121585958"}, {"ResidenciaFiscalEmbarc", "USA"},
             {"NombreEmbarcador", "ESCUELA KEMPER URGATE"}});
       },
       {"|1500.000|1500.5|MXN|", "|TPTA01|PERM-AER|XA-ABC|123456789012|CA001|EKU9003173C9|ESCUELA KEMPER URGATE|",
        "RFCEmbarcador=\"EKU9003173C9\""},
       {"TotalDistRec", "NumRegIdTribEmbarc", "ResidenciaFiscalEmbarc"}},
      // A foreign shipper: its registration with its residence.
      {"aereo_embarcador_extranjero", false,
       [](Conexion& c) {
         SinAutotransporte(c, "Aereo");
         c.Ejecuta("UPDATE CP2_M_Mercancia SET ValorMercancia = 1500.5, Moneda = 'MXN'");
         CpA10(c, "CP2_M_TransporteAereo",
            {{"PermSCT", "TPTA01"}, {"NumPermisoSCT", "PERM-AER"}, {"NumeroGuia", "123456789012"},
             {"CodigoTransportista", "CA001"}, {"RFCEmbarcador", ""}, {"NumRegIdTribEmbarc", "121585958"},
             {"ResidenciaFiscalEmbarc", "USA"}});
       },
       {"|123456789012|CA001|121585958|USA|", "NumRegIdTribEmbarc=\"121585958\" ResidenciaFiscalEmbarc=\"USA\""},
       {"RFCEmbarcador"}},
      // By rail the origin station keeps its address and the intermediate station
      // (station type 02) after it is written without one.
      {"ferroviario", false,
       [](Conexion& c) {
         SinAutotransporte(c, "Ferroviario");
         c.Ejecuta("UPDATE CP2_Ubicaciones SET TipoEstacion = '01' WHERE PartidaUbicaciones = 1");
         c.Ejecuta("UPDATE CP2_Ubicaciones SET TipoEstacion = '02' WHERE PartidaUbicaciones = 2");
         CpA10(c, "CP2_M_TransporteFerroviario", {{"TipoDeServicio", "TS02"}, {"TipoDeTrafico", "TT01"}});
         CpA10(c, "CP2_M_TransporteFerroviarioCarro", {{"PartidaTranspFerrovCarro", 1}, {"TipoCarro", "TC01"},
                                                    {"MatriculaCarro", "CARRO1"}, {"GuiaCarro", "GUIA"},
                                                    {"ToneladasNetasCarro", D("10")}});
         CpA10(c, "CP2_M_TransporteFerroviarioCarroContenedor",
            {{"PartidaTranspFerrovCarro", 1}, {"PartidaTranspFerrovCont", 1}, {"TipoContenedor", "TC01"},
             {"PesoContenedorVacio", D("1")}, {"PesoNetoMercancia", D("5")}});
       },
       {"|TS02|TT01|TC01|CARRO1|GUIA|10.000|TC01|1.000|5.000",
        "|2026-03-02T08:00:00|01|Av. Juárez|120|039|JAL|MEX|44100|Destino|", "|2026-03-03T18:30:00|02|120.50|1520.000|"},
       {"CodigoPostal=\"86900\""}},
      // A table of one row per document that holds a second one: its first row goes.
      {"segunda_fila_de_seguros", false,
       [](Conexion& c) {
         CpA10(c, "CP2_M_AutotransporteSeguros", {{"AseguraRespCivil", "OTRA ASEGURADORA"}, {"PolizaRespCivil", "999"}});
       },
       {"|SEGUROS DEL NORTE|154647|ECO SEGUROS|MA-77|", "AseguraRespCivil=\"SEGUROS DEL NORTE\""},
       {"OTRA ASEGURADORA"}},
      // The captured transport key of a quantity carried is written; a premium stored
      // as 0 from an empty box and pieces stored as 0 are not.
      {"clave_de_transporte_y_opcionales_vacios", true,
       [](Conexion& c) {
         CpA10(c, "CP2_M_MercanciaCantidadTransporta", {{"PartidaMercancia", 1}, {"PartidaMercCantTransp", 1},
                                                         {"Cantidad", D("10")}, {"IDOrigen", "OR000001"},
                                                         {"IDDestino", "DE000002"}, {"CveTransporte", "01"}});
         c.Ejecuta("UPDATE CP2_M_AutotransporteSeguros SET PrimaSeguro = 0");
         CpA10(c, "CP2_M_MercanciaDetalleMercancia", {{"PartidaMercancia", 1}, {"UnidadPesoMerc", "KGM"},
                                                      {"PesoBruto", D("1500")}, {"PesoNeto", D("1490")},
                                                      {"PesoTara", D("10")}, {"NumPiezas", 0}});
       },
       {"IDOrigen=\"OR000001\" IDDestino=\"DE000002\" CvesTransporte=\"01\"", "|OR000001|DE000002|01|"},
       {"PrimaSeguro", "NumPiezas"}},
      // A value without its currency is left out with it; with it, both go.
      {"valor_con_y_sin_moneda", true,
       [](Conexion& c) {
         c.Ejecuta("UPDATE CP2_M_Mercancia SET ValorMercancia = 25 WHERE PartidaMercancia = 1");
         c.Ejecuta("UPDATE CP2_M_Mercancia SET ValorMercancia = 30.5, Moneda = 'MXN' WHERE PartidaMercancia = 2");
       },
       {"|Cajas de plástico|20.000|30.5|MXN|"},
       {"ValorMercancia=\"25\""}},
  };
  return casos;
}


void Prepara(EntornoCfdi& e, const CasoCartaPorte31& caso) {
  const CasoDocumento d = DocumentoCartaPorte(caso.traslado);
  DocumentoBase(e, d);
  CartaPorteBase(e.con(), QString::fromLatin1(d.encabezado));
  caso.cambia(e.con());
}


// Schema-valid, its SAT string the stored one, its seal verifies.
void RevisaXml(EntornoCfdi& e, const QByteArray& xml) {
  EXPECT_EQ(ErroresEsquema(xml).toStdString(), "");
  EXPECT_TRUE(xml.contains("xmlns:cartaporte31=\"http://www.sat.gob.mx/CartaPorte31\""));
  EXPECT_TRUE(xml.contains("http://www.sat.gob.mx/CartaPorte31 "
                           "http://www.sat.gob.mx/sitio_internet/cfd/CartaPorte/CartaPorte31.xsd"));
  const QString sat = CadenaSat(xml);
  EXPECT_TRUE(sat.contains("|3.1|")) << sat.toStdString();
  EXPECT_EQ(sat.toStdString(), CadenaGuardadaA10(e).toStdString());
  const auto certificado = Certificado::DeDER(QByteArray::fromBase64(AtributoXml(xml, "Certificado").toLatin1()));
  ASSERT_TRUE(certificado);
  EXPECT_TRUE(VerificaFirma(*certificado, sat.toUtf8(), QByteArray::fromBase64(AtributoXml(xml, "Sello").toLatin1())));
}

class CartaPorte31Casos : public ::testing::TestWithParam<CasoCartaPorte31> {};

TEST_P(CartaPorte31Casos, XmlValidoConLaCadenaYElSello) {
  const CasoCartaPorte31& caso = GetParam();
  EntornoCfdi e;
  Prepara(e, caso);
  Sella(e, "A", 10);
  const ResultadoXML r = GeneraXML40(e.sesion, "A", 10);
  ASSERT_TRUE(r.escrito) << r.error.toStdString();
  const QByteArray xml = LeeArchivo(r.archivo);
  RevisaXml(e, xml);
  const QString pieza = CadenaCartaPorte31(e.con(), "A", 10, "CPorte3.1", caso.traslado ? "T" : "I");
  EXPECT_TRUE(pieza.startsWith("|3.1|CCC")) << pieza.toStdString();
  EXPECT_TRUE(CadenaGuardadaA10(e).endsWith(pieza + "||"));
  const QString texto = QString::fromUtf8(xml) + pieza;
  for (const char* c : caso.contiene) EXPECT_TRUE(texto.contains(QString::fromUtf8(c))) << c << "\n" << pieza.toStdString();
  for (const char* c : caso.noContiene) EXPECT_FALSE(texto.contains(QString::fromUtf8(c))) << c;
  GuardaArtefacto(r.archivo, QString::fromLatin1(caso.nombre) + ".xml");
}

INSTANTIATE_TEST_SUITE_P(CartaPorte31, CartaPorte31Casos, ::testing::ValuesIn(Casos()),
                         [](const auto& i) { return std::string(i.param.nombre); });

// Stamps the document through the fake PAC; the stamped file rebuilt from the rows.
ResultadoXML Timbra(EntornoCfdi& e, ResultadoXML* timbrado) {
  DespachoTimbrado despacho;
  despacho.timbra = [](Sesion& s, const QString& archivo, const QString& se, int fo) {
    return TimbraCFDIMultiPac(s, archivo, se, fo);
  };
  despacho.escribeTimbrado = [&](Sesion& s, const QString& se, int fo) { *timbrado = GeneraXMLTimbrado40(s, se, fo); };
  return GeneraXML40(e.sesion, "A", 10, {}, despacho);
}

// The road transfer, and the maritime move on a ferry inside the Isthmus poles.
TEST(CartaPorte31, TrasladoTimbrado) {
  for (const char* nombre : {"traslado_autotransporte_peligroso", "maritimo_ferri_istmo"}) {
    SCOPED_TRACE(nombre);
    const auto caso = std::find_if(Casos().begin(), Casos().end(),
                                   [&](const CasoCartaPorte31& c) { return QLatin1String(c.nombre) == QLatin1String(nombre); });
    ASSERT_NE(caso, Casos().end());
    EntornoCfdi e;
    PacFalso pac;
    pac.ConfiguraDfacture(e.sesion);
    Prepara(e, *caso);
    Sella(e, "A", 10);
    ResultadoXML timbrado;
    const ResultadoXML sellado = Timbra(e, &timbrado);
    ASSERT_TRUE(sellado.timbrado) << sellado.error.toStdString() << e.sesion.sErrorPAC.toStdString();
    ASSERT_TRUE(timbrado.escrito) << timbrado.error.toStdString();
    const QByteArray xml = LeeArchivo(timbrado.archivo);
    RevisaXml(e, xml);
    RevisaArchivoTimbrado(e.con(), "A", 10, timbrado.archivo, pac);
    GuardaArtefacto(timbrado.archivo, QStringLiteral("%1_timbrado.xml").arg(QLatin1String(nombre)));
  }
}

// The same rows under the 2.0 complement kind are written in 2.0, as a document
// stored before 3.1 was: the program does not send it, as every PAC would refuse
// it, and names the version and the way to write it in 3.1.
TEST(CartaPorte31, CartaPorte20NoSeEnviaAlPac) {
  EntornoCfdi e;
  PacFalso pac;
  pac.ConfiguraDfacture(e.sesion);
  Prepara(e, Casos().front());
  e.con().Ejecuta("UPDATE TRASLADOS SET COMPLEMENTO = 'CPorte2.0'");
  e.con().Ejecuta("UPDATE CP2_CartaPorte SET Version = '2.0', IdCCP = NULL");
  Sella(e, "A", 10);
  ResultadoXML timbrado;
  const ResultadoXML sellado = Timbra(e, &timbrado);
  EXPECT_FALSE(sellado.timbrado);
  EXPECT_FALSE(timbrado.escrito);
  EXPECT_EQ(pac.Peticiones(), 0);
  EXPECT_TRUE(sellado.error.startsWith("El documento A 10 lleva el Complemento Carta Porte 2.0, que el SAT ya no "
                                       "acepta: desde el 17 de julio de 2024 solo acepta Carta Porte 3.1. No se envió "
                                       "al PAC"))
      << sellado.error.toStdString();
}

// What the element cannot go without is refused before any string is built.
TEST(CartaPorte31, IncompletosRechazados) {
  const struct {
    const char* cambio;
    const char* mensaje;
  } casos[] = {
      {"DELETE FROM CP2_CartaPorte", "no tiene sus datos generales"},
      {"DELETE FROM CP2_Mercancias", "no tiene el resumen de sus mercancías"},
      {"DELETE FROM CP2_M_Autotransporte", "no tiene los datos del autotransporte federal"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.cambio);
    EntornoCfdi e;
    Prepara(e, Casos()[1]);
    e.con().Ejecuta(QString::fromLatin1(caso.cambio));
    EXPECT_FALSE(GeneraCadenaOriginal40(e.sesion, "A", 10));
    EXPECT_TRUE(e.mensajes.Textos().join('\n').contains(QString::fromUtf8(caso.mensaje)))
        << e.mensajes.Textos().join('\n').toStdString();
    EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA").toLongLong(), 0);
  }
}

// A table whose columns change while the program runs (a column dropped by an
// update of the database) gives its reads other positions: the element read
// again is the same, twice, with every value under its own attribute.
TEST(CartaPorte31, ColumnasQueCambianNoMuevenLosValores) {
  EntornoCfdi e;
  const CasoCartaPorte31& caso = Casos()[1];
  Prepara(e, caso);
  const QString tipo = caso.traslado ? "T" : "I";
  const QString antes = GeneraNodoCartaPorte31(e.con(), "A", 10, "CPorte3.1", tipo);
  ASSERT_TRUE(antes.contains("FechaHoraSalidaLlegada=\"2026-03-03T18:30:00\" DistanciaRecorrida=\"120.50\""))
      << antes.toStdString();
  ASSERT_TRUE(antes.contains("NumTotalMercancias=\"2\"")) << antes.toStdString();
  // A column of a table read by itself, and one of a table read in the first statement.
  e.con().Ejecuta("ALTER TABLE CP2_Ubicaciones DROP COLUMN NumEstacion");
  e.con().Ejecuta("ALTER TABLE CP2_Mercancias DROP COLUMN PesoNetoTotal");
  for (int vez = 0; vez < 2; ++vez) EXPECT_EQ(GeneraNodoCartaPorte31(e.con(), "A", 10, "CPorte3.1", tipo).toStdString(), antes.toStdString());
}

TEST(CartaPorte31, IdentificadorConElPatronDelSat) {
  const QRegularExpression patron(
      QStringLiteral("^CCC[a-fA-F0-9]{5}-[a-fA-F0-9]{4}-[a-fA-F0-9]{4}-[a-fA-F0-9]{4}-[a-fA-F0-9]{12}$"));
  const QString a = NuevoIdCCP(), b = NuevoIdCCP();
  EXPECT_TRUE(patron.match(a).hasMatch()) << a.toStdString();
  EXPECT_EQ(a.size(), 36);
  EXPECT_NE(a, b);
}

}  // namespace
