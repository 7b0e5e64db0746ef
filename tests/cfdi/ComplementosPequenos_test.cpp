// The small complements in a sealed CFDI 4.0: the XML validates against the SAT
// schemas, the SAT transform of the XML is the stored string and OpenSSL verifies
// the seal; values are trimmed with blank runs collapsed and escaped in the XML.
#include "cfdi/AyudaCfdi.h"
#include "cfdi/DocumentoCfdi.h"
#include "cfdi/XmlCfdi40.h"
#include "cfdi/complementos/NodosComplementos.h"
#include "platform/db/Conexion.h"

namespace {

void Complemento(Conexion& c, const char* tipo) {
  c.Ejecuta("UPDATE FACTURAS SET COMPLEMENTO = ?", {QString::fromLatin1(tipo)});
}

void Local(Conexion& c, const char* descripcion, const char* tasa, const char* importe, bool traslado) {
  const QVariant d = QString::fromUtf8(descripcion);
  if (traslado)
    Fila(c, "IMPLOCALES", {{"SERIE", "A"}, {"FOLIO", 10}, {"VERSION", "1.0"}, {"TOTALTRASLADADOS", D(importe)},
                           {"IMPORTETRASLADADOS", D(importe)}, {"TASATRASLADADOS", D(tasa)}, {"DESCTRASLADADOS", d},
                           {"TOTALRETENCIONES", D("0")}, {"IMPORTERETENCIONES", D("0")}, {"TASARETENCIONES", D("0")},
                           {"DESCRETENCIONES", ""}});
  else
    Fila(c, "IMPLOCALES", {{"SERIE", "A"}, {"FOLIO", 10}, {"VERSION", "1.0"}, {"TOTALTRASLADADOS", D("0")},
                           {"IMPORTETRASLADADOS", D("0")}, {"TASATRASLADADOS", D("0")}, {"DESCTRASLADADOS", ""},
                           {"TOTALRETENCIONES", D(importe)}, {"IMPORTERETENCIONES", D(importe)},
                           {"TASARETENCIONES", D(tasa)}, {"DESCRETENCIONES", d}});
}

void IneFila(Conexion& c, int partida, const char* proceso, const char* comite, const char* contabilidad,
             const char* entidad, const char* ambito, const char* id) {
  Fila(c, "REGINE", {{"SERIE", "A"}, {"FOLIO", 10}, {"PARTIDA", partida}, {"TIPOPROCESO", QString::fromUtf8(proceso)},
                     {"TIPOCOMITE", QString::fromUtf8(comite)}, {"CONTABILIDAD", contabilidad},
                     {"CLAVEENTIDAD", entidad}, {"AMBITO", ambito}, {"IDCONTABILIDAD", id}});
}

void Construccion(Conexion& c, bool opcionales) {
  Complemento(c, "SPCONSTRUCCION");
  const char* o = opcionales ? " 12 B " : "";
  Fila(c, "REGSPCONSTRUCCION",
       {{"SERIE", "A"}, {"FOLIO", 10}, {"VERSION", "1.0"}, {"NUMPERLICOAUT", " LIC-77  &  \"B\" "},
        {"IMBCALLE", QString::fromUtf8("  Calle  O'Donnell & <Niño> ")}, {"IMBNUMEXTERIOR", o},
        {"IMBNUMINTERIOR", opcionales ? "  " : ""}, {"IMBCOLONIA", opcionales ? QString::fromUtf8("Jardín  Peñón") : ""},
        {"IMBLOCALIDAD", o}, {"IMBREFERENCIA", opcionales ? "Frente al \"parque\"" : ""},
        {"IMBMUNICIPIO", QString::fromUtf8("Cuautitlán  Izcalli")}, {"IMBESTADO", "mexico"},
        {"IMBCODIGOPOSTAL", "54700"}});
}

void Vehiculo(Conexion& c, int aduanas) {
  Complemento(c, "VEHICULOSUSADOS");
  Fila(c, "VEHICULOS_USADOS",
       {{"SERIE", "A"}, {"FOLIO", 10}, {"VERSION", "1.0"}, {"MONTOADQUISICION", D("150000.5")},
        {"MONTOENAJENACION", D("120000")}, {"CLAVEVEHICULAR", "0040105"}, {"MARCA", QString::fromUtf8(" Peñaloza & <Hnos> ")},
        {"TIPO", "Sedán  \"4p\""}, {"MODELO", "2019"}, {"NUMEROMOTOR", "  "}, {"NUMEROSERIE", "SER' 123"},
        {"NIV", ""}, {"VALOR", D("118000.25")}});
  const char* fechas[] = {"2019-03-04T15:20:00", "2019-01-02T00:00:00"};
  for (int i = 0; i < aduanas; ++i)
    Fila(c, "VEHICULOS_ADUANEROS", {{"SERIE", "A"}, {"FOLIO", 10}, {"NUMERO", QStringLiteral(" 19 47 3807 900%1 ").arg(i)},
                                    {"FECHA", F(fechas[i])}, {"ADUANA", i == 0 ? QString::fromUtf8("Nuevo  Laredo") : ""}});
}

void Notarios(Conexion& c) {
  Fila(c, "NOTARIOSPUBLICOS",
       {{"SERIE", "A"}, {"FOLIO", 10}, {"VERSION", "1.0"}, {"NUMINSTRUMENTONOTARIAL", 4521},
        {"FECHAINSTNOTARIAL", F("2026-02-27T00:00:00")}, {"MONTOOPERACION", D("1500000")}, {"SUBTOTAL", D("12.1")},
        {"IVA", D("12.123456")}, {"CURP", "GOMA800101HDFRRL09"}, {"NUMNOTARIA", 17},
        {"ENTIDADFEDERATIVA", "Ciudad de Mexico"}, {"ADSCRIPCION", QString::fromUtf8(" Notaría  17 & \"asociados\" ")},
        {"COPROPIEDADENAJENANTE", "0"}, {"COPROPIEDADADQUIRIENTE", "1"}});
  Fila(c, "DESCINMUEBLES", {{"SERIE", "A"}, {"FOLIO", 10}, {"PARTIDA", 1}, {"TIPOINMUEBLE", QString::fromUtf8("Casa habitación")},
                            {"CALLE", QString::fromUtf8("Av. O'Higgins  &  <Sur>")}, {"NOEXTERIOR", " 5 "}, {"NOINTERIOR", ""},
                            {"COLONIA", QString::fromUtf8("Peñón")}, {"LOCALIDAD", " "}, {"REFERENCIA", ""},
                            {"MUNICIPIO", QString::fromUtf8("Coyoacán")}, {"ESTADO", "CIUDAD DE MEXICO"},
                            {"PAIS", QString::fromUtf8("México")}, {"CODIGOPOSTAL", "04000"}});
  const struct {
    int partida;
    const char *lado, *nombre, *paterno, *materno, *rfc, *curp, *porcentaje;
  } personas[] = {
      {1, "Enajenante", " José  Ñúñez ", "O'Neil", "", "NUPJ800101AB1", "NUPJ800101HDFXXX01", "0"},
      {1, "Adquiriente", "Ana \"Mary\"", "López", "Peña", "LOPA900101AB2", "", "33.333333"},
      {2, "Adquiriente", "Inmobiliaria & Co", "", "", "ICO010101AB3", "", "66.666667"},
  };
  for (const auto& p : personas)
    Fila(c, "ENAJENANTESYADQUIRIENTES",
         {{"SERIE", "A"}, {"FOLIO", 10}, {"PARTIDA", p.partida}, {"ENAJENANTEOADQUIRIENTE", p.lado},
          {"NOMBRE", QString::fromUtf8(p.nombre)}, {"APELLIDOPATERNO", QString::fromUtf8(p.paterno)},
          {"APELLIDOMATERNO", QString::fromUtf8(p.materno)}, {"RFC", p.rfc}, {"CURP", p.curp},
          {"PORCENTAJE", D(p.porcentaje)}});
}

// Three lines of 500, 300 and 200 with their VAT.
void TresPartidas(Conexion& c) {
  c.Ejecuta("DELETE FROM DETFAC");
  c.Ejecuta("DELETE FROM IMPUESTOS");
  const char* importes[] = {"500", "300", "200"};
  const char* ivas[] = {"80", "48", "32"};
  for (int i = 0; i < 3; ++i) {
    Fila(c, "DETFAC", {{"FOLIO", 10}, {"SERIE", "A"}, {"PARTIDA", i + 1}, {"ARTICULO", QStringLiteral("COL-%1").arg(i)},
                       {"DESCRIPCION", QString::fromUtf8("Colegiatura mes")}, {"CANTIDAD", D("1")}, {"UNIDAD", "Servicio"},
                       {"PRECIO", D(importes[i])}, {"DESCUENTOART", D("0")}, {"IMPORTE", D(importes[i])},
                       {"CONTROL", i + 1}, {"CLAVEPRODSERV", "43211503"}, {"CLAVEUNIDAD", "H87"}, {"OBJETOIMP", "02"}});
    Fila(c, "IMPUESTOS", {{"SERIE", "A"}, {"FOLIO", 10}, {"CONTROL", i + 1}, {"PARTIDA", 1},
                          {"RETENCIONOTRASLADO", "Traslado"}, {"BASE", D(importes[i])}, {"IMPUESTO", "002"},
                          {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D("0.16")}, {"IMPORTE", D(ivas[i])}});
  }
}

struct Caso {
  const char* nombre;
  std::function<void(Conexion&)> cambia;
  std::vector<const char*> contiene;    // in the XML or the stored string
  std::vector<const char*> noContiene;
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

const std::vector<Caso>& Casos() {
  static const std::vector<Caso> casos = {
      {"iedu_tres_partidas",
       [](Conexion& c) {
         TresPartidas(c);
         Complemento(c, "IEDU");
         Fila(c, "REGIEDU", {{"SERIE", "A"}, {"FOLIO", 10}, {"VERSION", "1.0"},
                             {"NOMBREALUMNO", QString::fromUtf8("  María  José O'Connor & \"Peña\" ")},
                             {"CURP", "GORM100101MDFRRR01"}, {"NIVELEDUCATIVO", "Primaria"},
                             {"AUTRVOE", " RVOE <2019> "}, {"RFCPAGO", "GORM800101AB1"}});
       },
       {"|1.0|María José O'Connor & \"Peña\"|GORM100101MDFRRR01|Primaria|RVOE <2019>|GORM800101AB1|",
        "nombreAlumno=\"María José O&apos;Connor &amp; &quot;Peña&quot;\"", "autRVOE=\"RVOE &lt;2019&gt;\""},
       {}},
      {"construccion_con_opcionales", [](Conexion& c) { Construccion(c, true); },
       {"|1.0|LIC-77 & \"B\"|Calle O'Donnell & <Niño>|12 B|Jardín Peñón|12 B|Frente al \"parque\"|Cuautitlán "
        "Izcalli|15|54700|",
        "Calle=\"Calle O&apos;Donnell &amp; &lt;Niño&gt;\""},
       {"NoInterior"}},
      {"construccion_sin_opcionales", [](Conexion& c) { Construccion(c, false); },
       {"|1.0|LIC-77 & \"B\"|Calle O'Donnell & <Niño>|Cuautitlán Izcalli|15|54700|"},
       {"NoExterior", "NoInterior", "Colonia", "Localidad", "Referencia"}},
      {"vehiculo_sin_aduanas", [](Conexion& c) { Vehiculo(c, 0); },
       {"|1.0|150000.500000|120000.000000|0040105|Peñaloza & <Hnos>|Sedán \"4p\"|2019|SER' 123|118000.250000||"},
       {"numeroMotor", "NIV=", "InformacionAduanera"}},
      {"vehiculo_dos_aduanas", [](Conexion& c) { Vehiculo(c, 2); },
       {"|118000.250000|19 47 3807 9001|2019-01-02|19 47 3807 9000|2019-03-04|Nuevo Laredo||"},
       {"numeroMotor"}},
      {"notarios_un_enajenante_adquirientes_en_copropiedad", Notarios,
       {"|1.0|03|Av. O'Higgins & <Sur>|5|Peñón|Coyoacán|09|MEX|04000|4521|2026-02-27|1500000.00|12.10|12.123456|"
        "GOMA800101HDFRRL09|17|09|Notaría 17 & \"asociados\"|No|José Ñúñez|O'Neil|NUPJ800101AB1|NUPJ800101HDFXXX01|Si|"
        "Ana \"Mary\"|López|Peña|LOPA900101AB2|33.33|Inmobiliaria & Co|ICO010101AB3|66.67||"},
       {"Localidad=", "NoInterior="}},
      {"ine_caso_a",
       [](Conexion& c) {
         Complemento(c, "INE");
         IneFila(c, 0, "Ordinario", "Ejecutivo Nacional", " 123456 ", "", "", "");
       },
       {"|1.1|Ordinario|Ejecutivo Nacional|123456||"},
       {"ine:Entidad"}},
      {"ine_caso_b",
       [](Conexion& c) {
         Complemento(c, "INE");
         IneFila(c, 1, "Campaña", "", "", "DIF", "Local", "1001");
         IneFila(c, 2, "Campaña", "", "", "ROO", "Federal", "");
       },
       {"|1.1|Campaña|DIF|Local|1001|ROO|Federal||"},
       {"TipoComite", "IdContabilidad=\"\""}},
      {"impuestos_locales_ambos",
       [](Conexion& c) {
         Local(c, " ISN  &  <Estatal> ", "2.5", "25.00", false);
         Local(c, "Hospedaje \"Jalisco\" O'Neil", "3", "30.00", true);
         c.Ejecuta("UPDATE FACTURAS SET TOTAL = 1165.00");
       },
       {"|1.0|25.00|30.00|ISN & <Estatal>|2.50|25.00|Hospedaje \"Jalisco\" O'Neil|3.00|30.00||"},
       {}},
      {"impuestos_locales_en_ine",
       [](Conexion& c) {
         Complemento(c, "INE");
         IneFila(c, 1, "Ordinario", "Ejecutivo Estatal", "", "JAL", "", "654321");
         Local(c, "Cedular", "1", "10.00", false);
         c.Ejecuta("UPDATE FACTURAS SET TOTAL = 1150.00");
       },
       {"|1.0|10.00|0.00|Cedular|1.00|10.00|1.1|Ordinario|Ejecutivo Estatal|JAL|654321||"},
       {}},
  };
  return casos;
}

class ComplementosPequenos : public ::testing::TestWithParam<Caso> {};

TEST_P(ComplementosPequenos, XmlValidoConLaCadenaYElSello) {
  const Caso& caso = GetParam();
  EntornoCfdi e;
  DocumentoBase(e, {caso.nombre, [](Conexion&) {}, "Facturas", "FACTURAS", "DETFAC", {}, {}});
  CargaCatalogosNotarios(e.con());
  caso.cambia(e.con());
  Sella(e, "A", 10);
  const ResultadoXML r = GeneraXML40(e.sesion, "A", 10);
  ASSERT_TRUE(r.escrito) << r.error.toStdString();
  const QByteArray xml = LeeArchivo(r.archivo);
  GuardaArtefacto(r.archivo, QString::fromLatin1(caso.nombre) + ".xml");
  EXPECT_EQ(ErroresEsquema(xml).toStdString(), "");
  EXPECT_EQ(xml.count("<cfdi:Complemento>"), QString::fromLatin1(caso.nombre).startsWith("iedu") ? 0 : 1);
  const QString guardada =
      e.con().Escalar("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?", {"A", 10}).toString();
  EXPECT_EQ(CadenaSat(xml).toStdString(), guardada.toStdString());
  EXPECT_TRUE(OpensslVerificaSello(AtributoXml(xml, "Certificado").toLatin1(), guardada.toUtf8(),
                                   AtributoXml(xml, "Sello").toLatin1()));
  const QString texto = QString::fromUtf8(xml) + guardada;
  for (const char* c : caso.contiene)
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c))) << c << "\n" << guardada.toStdString();
  for (const char* c : caso.noContiene) EXPECT_FALSE(texto.contains(QString::fromUtf8(c))) << c;
  if (QString::fromLatin1(caso.nombre).startsWith("iedu")) EXPECT_EQ(xml.count("<iedu:instEducativas"), 3);
}

INSTANTIATE_TEST_SUITE_P(Complementos, ComplementosPequenos, ::testing::ValuesIn(Casos()),
                         [](const auto& i) { return std::string(i.param.nombre); });

// A document of a complement whose required value is missing, or whose catalog
// description has no key, is not built: the reason names the value.
TEST(ComplementosPequenos, FaltantesNoSeSellan) {
  const struct {
    const char* nombre;
    std::function<void(Conexion&)> cambia;
    const char* razon;
  } casos[] = {
      {"iedu_sin_registro", [](Conexion& c) { Complemento(c, "IEDU"); }, "el registro del alumno del Complemento IEDU"},
      {"construccion_sin_permiso",
       [](Conexion& c) {
         Construccion(c, false);
         c.Ejecuta("UPDATE REGSPCONSTRUCCION SET NUMPERLICOAUT = NULL");
       },
       "el Num. de Permiso, Licencia o Autorización"},
      {"construccion_estado_sin_clave",
       [](Conexion& c) {
         Construccion(c, false);
         c.Ejecuta("UPDATE REGSPCONSTRUCCION SET IMBESTADO = 'Atlantida'");
       },
       "El estado \"Atlantida\""},
      {"vehiculo_sin_registro", [](Conexion& c) { Complemento(c, "VEHICULOSUSADOS"); }, "Complemento de Vehículo Usado"},
      {"vehiculo_sin_valor",
       [](Conexion& c) {
         Vehiculo(c, 0);
         c.Ejecuta("UPDATE VEHICULOS_USADOS SET VALOR = NULL");
       },
       "el valor del vehículo"},
      {"vehiculo_aduana_sin_fecha",
       [](Conexion& c) {
         Vehiculo(c, 1);
         c.Ejecuta("UPDATE VEHICULOS_ADUANEROS SET FECHA = NULL");
       },
       "la fecha del documento aduanero \"19 47 3807 9000\""},
      {"notarios_tipo_sin_clave",
       [](Conexion& c) {
         Notarios(c);
         c.Ejecuta("UPDATE DESCINMUEBLES SET TIPOINMUEBLE = 'Castillo'");
       },
       "El tipo de inmueble \"Castillo\""},
      {"notarios_pais_sin_clave",
       [](Conexion& c) {
         Notarios(c);
         c.Ejecuta("UPDATE DESCINMUEBLES SET PAIS = 'Narnia'");
       },
       "El país del inmueble \"Narnia\""},
      {"notarios_entidad_notario_sin_clave",
       [](Conexion& c) {
         Notarios(c);
         c.Ejecuta("UPDATE NOTARIOSPUBLICOS SET ENTIDADFEDERATIVA = 'Gondor'");
       },
       "La entidad federativa del notario \"Gondor\""},
  };
  for (const auto& caso : casos) {
    EntornoCfdi e;
    DocumentoBase(e, {caso.nombre, [](Conexion&) {}, "Facturas", "FACTURAS", "DETFAC", {}, {}});
    CargaCatalogosNotarios(e.con());
    caso.cambia(e.con());
    QString error;
    EXPECT_FALSE(CargaDocumentoCfdi(e.sesion, "A", 10, &error)) << caso.nombre;
    EXPECT_TRUE(error.contains(QString::fromUtf8(caso.razon))) << caso.nombre << ": " << error.toStdString();
  }
}

}  // namespace
