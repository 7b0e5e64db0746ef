#include "cfdi/cartaporte/CartaPorte20.h"

#include "cfdi/cartaporte/ModeloCartaPorte.h"
#include "cfdi/cartaporte/PiezasCP2.h"
#include "platform/db/Conexion.h"

using namespace cartaporte;

namespace {

const char* const kCabecera20 = "CP2_CartaPorte";
const char* const kUbicaciones20 = "CP2_Ubicaciones";
const char* const kDomicilios20 = "CP2_U_UbicacionesDomicilio";
const char* const kMercancias20 = "CP2_Mercancias";
const char* const kMercancia20 = "CP2_M_Mercancia";
const char* const kPedimentos20 = "CP2_M_MercanciaPedimentos";
const char* const kGuias20 = "CP2_M_MercanciaGuiasIdentificacion";
const char* const kCantidades20 = "CP2_M_MercanciaCantidadTransporta";
const char* const kDetalle20 = "CP2_M_MercanciaDetalleMercancia";
const char* const kAutotransporte20 = "CP2_M_Autotransporte";
const char* const kVehiculo20 = "CP2_M_AutotransporteIdentificacionVehicular";
const char* const kSeguros20 = "CP2_M_AutotransporteSeguros";
const char* const kRemolques20 = "CP2_M_AutotransporteRemolques";
const char* const kMaritimo20 = "CP2_M_TransporteMaritimo";
const char* const kContenedorMar20 = "CP2_M_TransporteMaritimoContenedor";
const char* const kAereo20 = "CP2_M_TransporteAereo";
const char* const kFerroviario20 = "CP2_M_TransporteFerroviario";
const char* const kDerechos20 = "CP2_M_TransporteFerroviarioDerechosDePaso";
const char* const kCarros20 = "CP2_M_TransporteFerroviarioCarro";
const char* const kContenedorCarro20 = "CP2_M_TransporteFerroviarioCarroContenedor";
const char* const kFiguras20 = "CP2_FT_TiposFigura";
const char* const kPartes20 = "CP2_FT_TF_PartesTransporte";
const char* const kDomicilioFigura20 = "CP2_FT_TF_PartesTransporteDomicilio";

const std::vector<TablaCp>& Tablas20() {
  static const std::vector<TablaCp> t = {
      {kCabecera20, {}, true},
      {kUbicaciones20, {"PartidaUbicaciones"}},
      {kDomicilios20, {"PartidaUbic", "PartidaUbicDomic"}},
      {kMercancias20, {}, true},
      {kMercancia20, {"PartidaMercancia"}},
      {kPedimentos20, {"PartidaMercancia", "PartidaMercPedimento"}},
      {kGuias20, {"PartidaMercancia", "PartidaMercGuia"}},
      {kCantidades20, {"PartidaMercancia", "PartidaMercCantTransp"}},
      {kDetalle20, {"PartidaMercancia"}},
      {kAutotransporte20, {}, true},
      {kVehiculo20, {}, true},
      {kSeguros20, {}, true},
      {kRemolques20, {}},
      {kMaritimo20, {}},
      {kContenedorMar20, {"PartidaTransMaritCont"}},
      {kAereo20, {}},
      {kFerroviario20, {}},
      {kDerechos20, {"PartidaTranspFerrovDer"}},
      {kCarros20, {"PartidaTranspFerrovCarro"}},
      {kContenedorCarro20, {"PartidaTranspFerrovCarro", "PartidaTranspFerrovCont"}},
      {kFiguras20, {"PartidaTiposFig"}},
      {kPartes20, {"PartidaTiposFig", "PartidaTFPartesTransporte"}},
      {kDomicilioFigura20, {"PartidaTiposFig", "PartidaTFPartesTransporte"}},
  };
  return t;
}

const QString kSi = QStringLiteral("S\u00ED");
bool Es(const QString& v, const char* literal) { return v == QLatin1String(literal); }
bool Internacional(const ContextoCp& c) { return c.transpInternac == kSi; }

// The address of a location and of a figure.
const ElementoCp kDomicilio20{
    "cartaporte20:Domicilio",
    {{"Calle", "Calle", false},
     {"NumeroExterior", "NumeroExterior", false},
     {"NumeroInterior", "NumeroInterior", false},
     {"Colonia", "Colonia", false},
     {"Localidad", "Localidad", false},
     {"Referencia", "Referencia", false},
     {"Municipio", "Municipio", false},
     {"Estado", "Estado", true},
     {"Pais", "Pais", true},
     {"CodigoPostal", "CodigoPostal", true}}};

const ElementoCp kRaiz20{
    "cartaporte20:CartaPorte",
    {{"Version", "Version", true, Formato::Tal, 0, nullptr, "2.0"},
     {"TranspInternac", "TranspInternac", true},
     {"EntradaSalidaMerc", "EntradaSalidaMerc", false, Formato::Tal, 0,
      [](const ContextoCp& c, const FilaCp&) { return Internacional(c); }},
     {"PaisOrigenDestino", "PaisOrigenDestino", false, Formato::Tal, 0,
      [](const ContextoCp& c, const FilaCp&) { return Internacional(c); }},
     {"ViaEntradaSalida", "ViaEntradaSalida", false, Formato::Tal, 0,
      [](const ContextoCp& c, const FilaCp&) { return Internacional(c); }},
     {"TotalDistRec", "TotalDistRec", false, Formato::General, 0,
      [](const ContextoCp& c, const FilaCp&) { return Es(c.tipo, "Federal") || Es(c.tipo, "Ferroviario"); }}}};

const ElementoCp kUbicacion20{
    "cartaporte20:Ubicacion",
    {{"TipoUbicacion", "TipoUbicacion", true},
     {"IDUbicacion", "IDUbicacion", false},
     {"RFCRemitenteDestinatario", "RFCRemitenteDestinatario", true, Formato::Limpio},
     {"NombreRemitenteDestinatario", "NombreRemitenteDestinatario", false, Formato::Limpio, 254},
     {"NumRegIdTrib", "NumRegIdTrib", false, Formato::Tal, 0,
      [](const ContextoCp&, const FilaCp& f) { return Es(f.Texto("RFCRemitenteDestinatario"), "XEXX010101000"); }},
     {"ResidenciaFiscal", "ResidenciaFiscal", false, Formato::Tal, 0,
      [](const ContextoCp&, const FilaCp& f) { return Lleno(f, "NumRegIdTrib"); }},
     {"NumEstacion", "NumEstacion", false, Formato::Tal, 0,
      [](const ContextoCp& c, const FilaCp&) { return !Es(c.tipo, "Federal"); }},
     {"NombreEstacion", "NombreEstacion", false, Formato::Tal, 0,
      [](const ContextoCp&, const FilaCp& f) { return Lleno(f, "NumEstacion"); }},
     {"NavegacionTrafico", "NavegacionTrafico", false, Formato::Tal, 0,
      [](const ContextoCp& c, const FilaCp&) { return Es(c.tipo, "Maritimo"); }},
     {"FechaHoraSalidaLlegada", "FechaHoraSalidaLlegada", true, Formato::Fecha},
     {"TipoEstacion", "TipoEstacion", false, Formato::Tal, 0,
      [](const ContextoCp& c, const FilaCp&) {
        return Es(c.tipo, "Maritimo") || Es(c.tipo, "Ferroviario") || Es(c.tipo, "Aereo");
      }},
     // The schema's minimum distance, 0.01, is a distance.
     {"DistanciaRecorrida", "DistanciaRecorrida", false, Formato::Dec2, 0,
      [](const ContextoCp& c, const FilaCp& f) {
        return Es(f.Texto("TipoUbicacion"), "Destino") && (Es(c.tipo, "Federal") || Es(c.tipo, "Ferroviario")) &&
               f.Numero("DistanciaRecorrida").Redondea(2) >= Decimal::De(QStringLiteral("0.01"));
      }}}};

const ElementoCp kDescMercancias20{
    "cartaporte20:Mercancias",
    {{"PesoBrutoTotal", "PesoBrutoTotal", true, Formato::Dec3},
     {"UnidadPeso", "UnidadPeso", true},
     {"PesoNetoTotal", "PesoNetoTotal", false, Formato::Dec3, 0,
      [](const ContextoCp&, const FilaCp& f) { return !f.Numero("PesoNetoTotal").Redondea(3).EsCero(); }},
     {"NumTotalMercancias", "NumTotalMercancias", true, Formato::General},
     {"CargoPorTasacion", "CargoPorTasacion", false, Formato::Dec2, 0,
      [](const ContextoCp&, const FilaCp& f) { return !f.Numero("CargoPorTasacion").Redondea(2).EsCero(); }}}};

bool Peligro(const ContextoCp& c, const FilaCp& f) {
  return (Es(c.marcaPeligro, "1") && f.Texto("MaterialPeligroso") == kSi) || Es(c.marcaPeligro, "0,1");
}
bool PeligroConClave(const ContextoCp& c, const FilaCp& f) { return Peligro(c, f) && Lleno(f, "CveMaterialPeligroso"); }

const ElementoCp kDescMercancia20{
    "cartaporte20:Mercancia",
    {{"BienesTransp", "BienesTransp", true},
     {"ClaveSTCC", "ClaveSTCC", false},
     {"Descripcion", "Descripcion", true, Formato::Limpio, 1000},
     {"Cantidad", "Cantidad", true, Formato::Dec6},
     {"ClaveUnidad", "ClaveUnidad", true},
     {"Unidad", "Unidad", false, Formato::Tal, 20},
     {"Dimensiones", "Dimensiones", false},
     {"MaterialPeligroso", "MaterialPeligroso", false, Formato::Tal, 0,
      [](const ContextoCp& c, const FilaCp&) { return Es(c.marcaPeligro, "1") || Es(c.marcaPeligro, "0,1"); }},
     {"CveMaterialPeligroso", "CveMaterialPeligroso", false, Formato::Tal, 0, Peligro},
     {"Embalaje", "Embalaje", false, Formato::Tal, 0, PeligroConClave},
     {"DescripEmbalaje", "DescripEmbalaje", false, Formato::Tal, 100, PeligroConClave},
     {"PesoEnKg", "PesoEnKg", true, Formato::Dec3},
     {"ValorMercancia", "ValorMercancia", false, Formato::General, 0,
      [](const ContextoCp& c, const FilaCp& f) { return Es(c.tipo, "Aereo") && !f.Numero("ValorMercancia").EsCero(); }},
     {"Moneda", "Moneda", false, Formato::Tal, 0,
      [](const ContextoCp&, const FilaCp& f) { return !f.Numero("ValorMercancia").EsCero(); }},
     {"FraccionArancelaria", "FraccionArancelaria", false, Formato::Tal, 0,
      [](const ContextoCp& c, const FilaCp&) { return Internacional(c); }},
     {"UUIDComercioExt", "UUIDComercioExt", false}}};

const ElementoCp kDescPedimentos20{"cartaporte20:Pedimentos", {{"Pedimento", "Pedimento", true}}};

const ElementoCp kGuias20Desc{"cartaporte20:GuiasIdentificacion",
                              {{"NumeroGuiaIdentificacion", "NumeroGuiaIdentificacion", true},
                               {"DescripGuiaIdentificacion", "DescripGuiaIdentificacion", true},
                               {"PesoGuiaIdentificacion", "PesoGuiaIdentificacion", true, Formato::Dec3}}};

const ElementoCp kCantidadTransporta20{"cartaporte20:CantidadTransporta",
                                       {{"Cantidad", "Cantidad", true, Formato::Dec6},
                                        {"IDOrigen", "IDOrigen", true},
                                        {"IDDestino", "IDDestino", true}}};

const ElementoCp kDetalleMercancia20{"cartaporte20:DetalleMercancia",
                                     {{"UnidadPesoMerc", "UnidadPesoMerc", true},
                                      {"PesoBruto", "PesoBruto", true, Formato::Dec3},
                                      {"PesoNeto", "PesoNeto", true, Formato::Dec3},
                                      {"PesoTara", "PesoTara", true, Formato::Dec3},
                                      {"NumPiezas", "NumPiezas", false, Formato::General}}};

const ElementoCp kDescAutotransporte20{"cartaporte20:Autotransporte",
                                   {{"PermSCT", "PermSCT", true}, {"NumPermisoSCT", "NumPermisoSCT", true, Formato::Tal, 50}}};

const ElementoCp kVehiculo20Desc{"cartaporte20:IdentificacionVehicular",
                                 {{"ConfigVehicular", "ConfigVehicular", true},
                                  {"PlacaVM", "PlacasVM", true},
                                  {"AnioModeloVM", "AnioModeloV", true}}};

const ElementoCp kSeguros20Desc{
    "cartaporte20:Seguros",
    {{"AseguraRespCivil", "AseguraRespCivil", true, Formato::Limpio},
     {"PolizaRespCivil", "PolizaRespCivil", true},
     {"AseguraMedAmbiente", "AseguraMedAmbiente", false, Formato::Limpio, 0,
      [](const ContextoCp& c, const FilaCp&) { return c.peligroso; }},
     {"PolizaMedAmbiente", "PolizaMedAmbiente", false, Formato::Tal, 0,
      [](const ContextoCp& c, const FilaCp& f) { return c.peligroso && Lleno(f, "AseguraMedAmbiente"); }},
     {"AseguraCarga", "AseguraCarga", false},
     {"PolizaCarga", "PolizaCarga", false},
     {"PrimaSeguro", "PrimaSeguro", false, Formato::General, 0,
      [](const ContextoCp&, const FilaCp& f) { return !f.Nulo("PrimaSeguro"); }}}};

const ElementoCp kRemolque20{"cartaporte20:Remolque", {{"SubTipoRem", "SubTipoRem", true}, {"Placa", "Placas", true}}};

const ElementoCp kMaritimo20Desc{
    "cartaporte20:TransporteMaritimo",
    {{"PermSCT", "PermSCT", false},
     {"NumPermisoSCT", "NumPermisoSCT", false, Formato::Tal, 30},
     {"NombreAseg", "NombreAseg", false, Formato::Tal, 50},
     {"NumPolizaSeguro", "NumPolizaSeguro", false, Formato::Tal, 30},
     {"TipoEmbarcacion", "TipoEmbarcacion", true},
     {"Matricula", "Matricula", true},
     {"NumeroOMI", "NumeroOMI", true},
     {"AnioEmbarcacion", "AnioEmbarcacion", false, Formato::General, 0,
      [](const ContextoCp&, const FilaCp& f) { return f.Entero("AnioEmbarcacion") != 0; }},
     {"NombreEmbarc", "NombreEmbarcacion", false, Formato::Tal, 50},
     {"NacionalidadEmbarc", "NacionalidadEmbarc", true},
     {"UnidadesDeArqBruto", "UnidadesDeArqBruto", true, Formato::Dec3},
     {"TipoCarga", "TipoCarga", true},
     {"NumCertITC", "NumCertITC", true, Formato::Tal, 20},
     {"Eslora", "Eslora", false, Formato::Dec2, 0,
      [](const ContextoCp&, const FilaCp& f) { return f.Numero("Eslora") > Decimal(0); }},
     {"Manga", "Manga", false, Formato::Dec2, 0,
      [](const ContextoCp&, const FilaCp& f) { return f.Numero("Manga") > Decimal(0); }},
     {"Calado", "Calado", false, Formato::Dec2, 0,
      [](const ContextoCp&, const FilaCp& f) { return f.Numero("Calado") > Decimal(0); }},
     {"LineaNaviera", "LineaNaviera", false, Formato::Tal, 50},
     {"NombreAgenteNaviero", "NombreAgenteNaviero", true, Formato::Tal, 100},
     {"NumAutorizacionNaviero", "NumAutorizacioNaviero", true},
     {"NumViaje", "NumViaje", false, Formato::Tal, 30},
     {"NumConocEmbarc", "NumConocEmbarc", false, Formato::Tal, 30}}};

const ElementoCp kContenedorMar20Desc{"cartaporte20:Contenedor",
                                      {{"MatriculaContenedor", "MatriculaContenedor", true},
                                       {"TipoContenedor", "TipoContenedor", true},
                                       {"NumPrecinto", "NumPrecinto", false, Formato::Tal, 20}}};

const ElementoCp kAereo20Desc{
    "cartaporte20:TransporteAereo",
    {{"PermSCT", "PermSCT", true},
     {"NumPermisoSCT", "NumPermisoSCT", true, Formato::Tal, 50},
     {"MatriculaAeronave", "MatriculaAeronave", false, Formato::Tal, 10},
     {"NombreAseg", "NombreAseg", false, Formato::Tal, 50},
     {"NumPolizaSeguro", "NumPolizaSeguro", false, Formato::Tal, 30},
     {"NumeroGuia", "NumeroGuia", true, Formato::Tal, 15},
     {"LugarContrato", "LugarContrato", false},
     {"CodigoTransportista", "CodigoTransportista", true},
     {"RFCEmbarcador", "RFCEmbarcador", false, Formato::Limpio},
     {"NumRegIdTribEmbarc", "NumRegIdTribEmbarc", false, Formato::Tal, 40,
      [](const ContextoCp&, const FilaCp& f) { return Lleno(f, "RFCEmbarcador"); }},
     {"ResidenciaFiscalEmbarc", "ResidenciaFiscalEmbarc", false, Formato::Tal, 0,
      [](const ContextoCp&, const FilaCp& f) { return Lleno(f, "NumRegIdTribEmbarc"); }},
     {"NombreEmbarcador", "NombreEmbarcador", false, Formato::Tal, 254}}};

const ElementoCp kFerroviario20Desc{"cartaporte20:TransporteFerroviario",
                                    {{"TipoDeServicio", "TipoDeServicio", true},
                                     {"TipoDeTrafico", "TipoDeTrafico", true},
                                     {"NombreAseg", "NombreAseg", false, Formato::Tal, 50},
                                     {"NumPolizaSeguro", "NumPolizaSeguro", false, Formato::Tal, 30}}};

const ElementoCp kDerechoDePaso20{"cartaporte20:DerechosDePaso",
                                  {{"TipoDerechoDePaso", "TipoDeDerechosDePaso", true},
                                   {"KilometrajePagado", "KilometrajePagado", true, Formato::Dec2}}};

const ElementoCp kCarro20{"cartaporte20:Carro",
                          {{"TipoCarro", "TipoCarro", true},
                           {"MatriculaCarro", "MatriculaCarro", true, Formato::Tal, 15},
                           {"GuiaCarro", "GuiaCarro", true, Formato::Tal, 15},
                           {"ToneladasNetasCarro", "ToneladasNetasCarro", true, Formato::Dec3}}};

const ElementoCp kContenedorCarro20Desc{"cartaporte20:Contenedor",
                                        {{"TipoContenedor", "TipoContenedor", true},
                                         {"PesoContenedorVacio", "PesoContenedorVacio", true, Formato::Dec3},
                                         {"PesoNetoMercancia", "PesoNetoMercancia", true, Formato::Dec3}}};

const ElementoCp kFigura20{
    "cartaporte20:TiposFigura",
    {{"TipoFigura", "TipoFigura", true},
     {"RFCFigura", "RFCFigura", false, Formato::Limpio},
     {"NumLicencia", "NumLicencia", false, Formato::Tal, 16,
      [](const ContextoCp&, const FilaCp& f) { return Es(f.Texto("TipoFigura"), "01"); }},
     {"NombreFigura", "NombreFigura", false, Formato::Limpio, 254},
     {"NumRegIdTribFigura", "NumRegIdTribFigura", false, Formato::Tal, 40,
      [](const ContextoCp&, const FilaCp& f) { return Lleno(f, "RFCFigura"); }},
     {"ResidenciaFiscalFigura", "ResidenciaFiscalFigura", false, Formato::Tal, 40,
      [](const ContextoCp&, const FilaCp& f) {
        return !Es(f.Texto("ResidenciaFiscalFigura"), "MEX") && Lleno(f, "NumRegIdTribFigura");
      }}}};

const ElementoCp kParte20{"cartaporte20:PartesTransporte", {{"ParteTransporte", "ParteTransporte", true}}};

void AgregaMercancias20(const RenglonesCp& r, ContextoCp& c, const CatalogosCP2& cat, const QString& tipoComprobante,
                        const FilaCp& cabecera, NodoCfdi& mercancias) {
  const bool pedimentos = Internacional(c) && Es(cabecera.Texto("EntradaSalidaMerc"), "Entrada");
  const bool guias = tipoComprobante == QLatin1String("T") && cat.lineasGuia > 0;
  for (const FilaCp& m : r.De(kMercancia20)) {
    c.marcaPeligro = cat.marcaPeligro.value(m.Texto("BienesTransp"));
    NodoCfdi mercancia = ElementoDe(kDescMercancia20, c, m);
    const qint64 partida = m.Entero("PartidaMercancia");
    if (pedimentos)
      for (const FilaCp* p : r.Con(kPedimentos20, "PartidaMercancia", partida))
        if (Lleno(*p, "Pedimento")) mercancia.hijos.push_back(ElementoDe(kDescPedimentos20, c, *p));
    if (guias)
      for (const FilaCp* g : r.Con(kGuias20, "PartidaMercancia", partida))
        if (Lleno(*g, "NumeroGuiaIdentificacion")) mercancia.hijos.push_back(ElementoDe(kGuias20Desc, c, *g));
    for (const FilaCp* q : r.Con(kCantidades20, "PartidaMercancia", partida))
      mercancia.hijos.push_back(ElementoDe(kCantidadTransporta20, c, *q));
    if (Es(c.tipo, "Maritimo")) {
      const auto detalle = r.Con(kDetalle20, "PartidaMercancia", partida);
      if (!detalle.empty()) mercancia.hijos.push_back(ElementoDe(kDetalleMercancia20, c, *detalle.front()));
    }
    mercancias.hijos.push_back(std::move(mercancia));
  }
  c.marcaPeligro.clear();
}

void AgregaAutotransporte20(const RenglonesCp& r, const ContextoCp& c, const CatalogosCP2& cat, NodoCfdi& mercancias) {
  const FilaCp& a = *r.Primera(kAutotransporte20);
  NodoCfdi auto_ = ElementoDe(kDescAutotransporte20, c, a);
  if (Lleno(a, "PermSCT"))
    if (const FilaCp* v = r.Primera(kVehiculo20)) auto_.hijos.push_back(ElementoDe(kVehiculo20Desc, c, *v));
  if (const FilaCp* s = r.Primera(kSeguros20)) auto_.hijos.push_back(ElementoDe(kSeguros20Desc, c, *s));
  if ((Es(cat.remolque, "1") || Es(cat.remolque, "0, 1")) && !r.De(kRemolques20).empty()) {
    NodoCfdi& remolques = auto_.Hijo(QStringLiteral("cartaporte20:Remolques"));
    for (const FilaCp& t : r.De(kRemolques20)) remolques.hijos.push_back(ElementoDe(kRemolque20, c, t));
  }
  mercancias.hijos.push_back(std::move(auto_));
}

const PiezasCP2 kPiezas20{"cartaporte20:Ubicaciones", "cartaporte20:FiguraTransporte", kDomicilio20, kUbicacion20,
                          kMaritimo20Desc, kContenedorMar20Desc, kFerroviario20Desc, kDerechoDePaso20, kCarro20,
                          kContenedorCarro20Desc, kFigura20, kParte20};

const RequeridasCp kRequeridas20{kCabecera20, kMercancias20, {kAutotransporte20, kMaritimo20, kAereo20, kFerroviario20}};

}  // namespace

EspacioCfdi EspacioCartaPorte20() {
  return {QStringLiteral("cartaporte20"), QStringLiteral("http://www.sat.gob.mx/CartaPorte20"),
          QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/CartaPorte/CartaPorte20.xsd")};
}

std::optional<NodoCfdi> NodoCartaPorte20(Conexion& con, const QString& serie, int folio, const QString& complemento,
                                         const QString& tipoComprobante, QString* error) {
  ContextoCp c;
  const std::optional<RenglonesCp> leidos =
      LeeCartaPorte(con, Tablas20(), kRequeridas20, "CPorte2.0", complemento, serie, folio, c, error);
  if (!leidos) return std::nullopt;
  const RenglonesCp& r = *leidos;
  const FilaCp* cabecera = r.Primera(kCabecera20);
  const FilaCp* totales = r.Primera(kMercancias20);
  c.transpInternac = cabecera->Texto("TranspInternac");

  const CatalogosCP2 cat = LeeCatalogosCP2(con, r, serie, folio, tipoComprobante);
  c.peligroso = HayPeligrosoCP2(r, cat);
  NodoCfdi raiz = ElementoDe(kRaiz20, c, *cabecera);
  AgregaUbicacionesCP2(r, c, kPiezas20, raiz);
  NodoCfdi mercancias = ElementoDe(kDescMercancias20, c, *totales);
  AgregaMercancias20(r, c, cat, tipoComprobante, *cabecera, mercancias);
  if (Es(c.tipo, "Federal")) AgregaAutotransporte20(r, c, cat, mercancias);
  if (Es(c.tipo, "Maritimo")) AgregaMaritimoCP2(r, c, kPiezas20, mercancias);
  if (Es(c.tipo, "Aereo")) mercancias.hijos.push_back(ElementoDe(kAereo20Desc, c, *r.Primera(kAereo20)));
  if (Es(c.tipo, "Ferroviario")) AgregaFerroviarioCP2(r, c, cat, kPiezas20, mercancias);
  raiz.hijos.push_back(std::move(mercancias));
  AgregaFigurasCP2(r, c, kPiezas20, raiz);
  return raiz;
}

QString GeneraNodoCartaPorte20(Conexion& con, const QString& serie, int folio, const QString& complemento,
                               const QString& tipoComprobante, QString* error) {
  return XmlCp(NodoCartaPorte20, con, serie, folio, complemento, tipoComprobante, error);
}

QString CadenaCartaPorte20(Conexion& con, const QString& serie, int folio, const QString& complemento,
                           const QString& tipoComprobante, QString* error) {
  return CadenaCp(NodoCartaPorte20, con, serie, folio, complemento, tipoComprobante, error);
}
