#include "AyudaCartaPorte.h"
#include "catalogs/CatalogosPrueba.h"

void CatalogosCartaPorte31(Conexion& c) {
  for (auto [clave, marca] : {std::pair{"10101500", "0"}, std::pair{"12352104", "1"}, std::pair{"11121900", "0,1"}})
    Fila(c, "CAT_CLAVEPRODSERVCP_CP", {{"C_PRODUCTO", clave}, {"M_PELIGROSO", marca}});
  Fila(c, "CAT_CONFIGAUTOTRANSPORTE_CP", {{"C_NOMENCLATURA", "C2"}, {"REMOLQUE", "0"}});
  Fila(c, "CAT_CONFIGAUTOTRANSPORTE_CP", {{"C_NOMENCLATURA", "T3S2"}, {"REMOLQUE", "1"}});
  Fila(c, "CAT_TIPOSERVICIOS_CP", {{"CLAVE", "TS02"}, {"DESCRIPCION", "Carros Ferroviarios intermodal"}, {"CONTENEDOR", "1"}});
  // The states, municipalities and localities the addresses are checked against (their postal codes
  // and the transport-service key an income bills are the environment's), and the ports of the maritime cases.
  for (const char* t : {"CAT_ESTADOS", "CAT_MUNICIPIO", "CAT_LOCALIDAD"}) CargaCatalogo(c, QString::fromLatin1(t));
  Fila(c, "CAT_ESTACIONES_CP",
       {{"C_TRANSPORTE", "02"}, {"C_IDENTIFICACION", "PM001"}, {"DESCRIPCION", "Rosarito"}, {"NACIONALIDAD", "México"}});
  for (auto [clave, tipo] : {std::pair{"01", "Origen Nacional"}, std::pair{"02", "Intermedia"}, std::pair{"03", "Destino Final Nacional"}})
    Fila(c, "CAT_TIPOESTACION_CP", {{"C_ESTACION", clave}, {"DESCRIPCION", tipo}, {"C_TRANSPORTE", "02, 03 y 04"}});
}

void CartaPorteBase(Conexion& c, const QString& encabezado) {
  CatalogosCartaPorte31(c);
  c.Ejecuta(QStringLiteral("UPDATE %1 SET COMPLEMENTO = 'CPorte3.1'").arg(encabezado));
  CpA10(c, "CP2_CartaPorte", {{"Version", "3.1"}, {"IdCCP", kIdCCPA10}, {"TranspInternac", "No"}, {"TotalDistRec", D("120.50")},
                           {"TipoCartaPorte", "Federal"}});
  CpA10(c, "CP2_Ubicaciones", {{"PartidaUbicaciones", 1}, {"TipoUbicacion", "Origen"}, {"IDUbicacion", "OR000001"},
                            {"RFCRemitenteDestinatario", "EKU9003173C9"},
                            {"NombreRemitenteDestinatario", "ESCUELA KEMPER URGATE"},
                            {"FechaHoraSalidaLlegada", F("2026-03-02T08:00:00")}});
  DomicilioA10(c, "CP2_U_UbicacionesDomicilio", {{"PartidaUbic", 1}, {"PartidaUbicDomic", 1}}, "JAL", "44100");
  CpA10(c, "CP2_Ubicaciones", {{"PartidaUbicaciones", 2}, {"TipoUbicacion", "Destino"}, {"IDUbicacion", "DE000002"},
                            {"RFCRemitenteDestinatario", "URE180429TM6"},
                            {"NombreRemitenteDestinatario", "UNIVERSIDAD ROBOTICA ESPAÑOLA"},
                            {"FechaHoraSalidaLlegada", F("2026-03-03T18:30:00")}, {"DistanciaRecorrida", D("120.50")}});
  DomicilioA10(c, "CP2_U_UbicacionesDomicilio", {{"PartidaUbic", 2}, {"PartidaUbicDomic", 1}}, "TAB", "86900", "017");
  CpA10(c, "CP2_Mercancias", {{"PesoBrutoTotal", D("1520.000")}, {"UnidadPeso", "KGM"}, {"NumTotalMercancias", 2}});
  CpA10(c, "CP2_M_Mercancia", {{"PartidaMercancia", 1}, {"BienesTransp", "10101500"}, {"Descripcion", "Ganado vivo"},
                            {"Cantidad", D("10")}, {"ClaveUnidad", "H87"}, {"Unidad", "Pieza"},
                            {"PesoEnKg", D("1500")}, {"MaterialPeligroso", "No"}});
  CpA10(c, "CP2_M_Mercancia", {{"PartidaMercancia", 2}, {"BienesTransp", "12352104"}, {"Descripcion", "Alcohol etílico"},
                            {"Cantidad", D("4")}, {"ClaveUnidad", "H87"}, {"PesoEnKg", D("20")},
                            {"MaterialPeligroso", QStringLiteral("Sí")}, {"CveMaterialPeligroso", "1170"},
                            {"Embalaje", "4H2"}, {"DescripEmbalaje", "Cajas de plástico"}});
  CpA10(c, "CP2_M_Autotransporte", {{"PermSCT", "TPAF01"}, {"NumPermisoSCT", "0X2XTXZ0X5X0X3X2X1X0"}});
  CpA10(c, "CP2_M_AutotransporteIdentificacionVehicular",
     {{"ConfigVehicular", "C2"}, {"PlacasVM", "501AAA"}, {"AnioModeloV", 2020}, {"PesoBrutoVehicular", D("3.5")}});
  CpA10(c, "CP2_M_AutotransporteSeguros", {{"AseguraRespCivil", "SEGUROS DEL NORTE"}, {"PolizaRespCivil", "154647"},
                                        {"AseguraMedAmbiente", "ECO SEGUROS"}, {"PolizaMedAmbiente", "MA-77"}});
  CpA10(c, "CP2_FT_TiposFigura", {{"PartidaTiposFig", 1}, {"TipoFigura", "01"}, {"RFCFigura", "VAAM130719H60"},
                               {"NumLicencia", "a234567890"}, {"NombreFigura", "OPERADOR UNO"}});
}

