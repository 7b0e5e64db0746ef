#include "cfdi/cartaporte/CartaPorte10.h"

#include "cfdi/cartaporte/ModeloCartaPorte.h"
#include "platform/db/Conexion.h"

using namespace cartaporte;

// Carta Porte 1.0 documents are rebuilt as they were sealed: values as stored,
// NULL columns with the defaults they were written with.
namespace {

const char* const kCabecera10 = "CP_CartaPorte";
const char* const kUbicaciones10 = "CP_Ubicaciones";
const char* const kOrigenes10 = "CP_U_UbicacionOrigen";
const char* const kDestinos10 = "CP_U_UbicacionDestino";
const char* const kDomicilios10 = "CP_U_UbicacionDomicilio";
const char* const kTotales10 = "CP_Mercancias";
const char* const kLineas10 = "CP_M_Mercancia";
const char* const kCantidades10 = "CP_M_MercanciaCantidadTransporta";
const char* const kDetalles10 = "CP_M_MercanciaDetalleMercancia";
const char* const kFederal10 = "CP_M_AutotransporteFederal";
const char* const kVehiculos10 = "CP_M_AutotransporteFederalIdentificacionVehicular";
const char* const kRemolques10 = "CP_M_AutotransporteFederalRemolques";
const char* const kMaritimo10 = "CP_M_TransporteMaritimo";
const char* const kContenedoresMar10 = "CP_M_TransporteMaritimoContenedor";
const char* const kAereo10 = "CP_M_TransporteAereo";
const char* const kFerroviario10 = "CP_M_TransporteFerroviario";
const char* const kDerechos10 = "CP_M_TransporteFerroviarioDerechosDePaso";
const char* const kCarros10 = "CP_M_TransporteFerroviarioCarro";
const char* const kContenedoresCarro10 = "CP_M_TransporteFerroviarioCarroContenedor";
const char* const kFigura10 = "CP_FiguraTransporte";

// A kind of person of the transport figures: its tables, number column, element,
// the names of its attributes and where it is written.
struct Persona10 {
  const char* tabla;
  const char* domicilio;
  const char* partida;
  const char* elemento;
  const char* rfc;
  const char* nombre;
  const char* registro;
  const char* residencia;
};
const Persona10 kPersonas10[] = {
    {"CP_FT_Operadores", "CP_FT_OperadoresDomicilio", "PartidaFTOperad", "cartaporte:Operador", "RFCOperador",
     "NombreOperador", "NumRegIdTribOperador", "ResidenciaFiscalOperador"},
    {"CP_FT_Propietario", "CP_FT_PropietarioDomicilio", "PartidaFTProp", "cartaporte:Propietario", "RFCPropietario",
     "NombrePropietario", "NumRegIdTribPropietario", "ResidenciaFiscalPropietario"},
    {"CP_FT_Arrendatario", "CP_FT_ArrendatarioDomicilio", "PartidaFTArrend", "cartaporte:Arrendatario",
     "RFCArrendatario", "NombreArrendatario", "NumRegIdTribArrendatario", "ResidenciaFiscalArrendatario"},
    {"CP_FT_Notificado", "CP_FT_NotificadoDomicilio", "PartidaFTNotif", "cartaporte:Notificado", "RFCNotificado",
     "NombreNotificado", "NumRegIdTribNotificado", "ResidenciaFiscalNotificado"},
};

const std::vector<TablaCp>& Tablas10() {
  static const std::vector<TablaCp> t = [] {
    std::vector<TablaCp> r = {
        {kCabecera10, {}},
        {kUbicaciones10, {"PartidaUbicaciones"}},
        {kOrigenes10, {"PartidaUbic", "PartidaUbicOrig"}},
        {kDestinos10, {"PartidaUbic", "PartidaUbicDest"}},
        {kDomicilios10, {"PartidaUbic", "PartidaUbicDomic"}},
        {kTotales10, {}},
        {kLineas10, {"PartidaMercancia"}},
        {kCantidades10, {"PartidaMercancia", "PartidaMercCantTransp"}},
        {kDetalles10, {"PartidaMercancia"}},
        {kFederal10, {}},
        {kVehiculos10, {}},
        {kRemolques10, {}},
        {kMaritimo10, {}},
        {kContenedoresMar10, {"PartidaTransMaritCont"}},
        {kAereo10, {}},
        {kFerroviario10, {}},
        {kDerechos10, {"PartidaTranspFerrovDer"}},
        {kCarros10, {"PartidaTranspFerrovCarro"}},
        {kContenedoresCarro10, {"PartidaTranspFerrovCarro", "PartidaTranspFerrovCont"}},
        {kFigura10, {}},
    };
    for (const Persona10& p : kPersonas10) {
      r.push_back({p.tabla, {p.partida}});
      r.push_back({p.domicilio, {p.partida}});
    }
    return r;
  }();
  return t;
}

bool Es10(const QString& v, const char* literal) { return v == QLatin1String(literal); }
bool Comprobante(const ContextoCp& c, const char* tipo) { return Es10(c.tipoComprobante, tipo); }

const ElementoCp kDomicilio10{
    "cartaporte:Domicilio",
    {{"Calle", "Calle", true, Formato::Crudo},
     {"NumeroExterior", "NumeroExterior", false, Formato::Crudo},
     {"NumeroInterior", "NumeroInterior", false, Formato::Crudo},
     {"Colonia", "Colonia", false, Formato::Crudo},
     {"Localidad", "Localidad", false, Formato::Crudo},
     {"Referencia", "Referencia", false, Formato::Crudo},
     {"Municipio", "Municipio", false, Formato::Crudo},
     {"Estado", "Estado", true, Formato::Crudo},
     {"Pais", "Pais", true, Formato::Crudo},
     {"CodigoPostal", "CodigoPostal", true, Formato::Crudo}}};

const ElementoCp kRaiz10{"cartaporte:CartaPorte",
                         {{"Version", "Version", true, Formato::Crudo, 0, nullptr, "1.0"},
                          {"TranspInternac", "TranspInternac", true, Formato::Crudo},
                          {"EntradaSalidaMerc", "EntradaSalidaMerc", false, Formato::Crudo},
                          {"ViaEntradaSalida", "ViaEntradaSalida", false, Formato::Crudo},
                          {"TotalDistRec", "TotalDistRec", false, Formato::General, 0, [](const ContextoCp& c, const FilaCp&) {
                             return Es10(c.tipo, "Federal") || Es10(c.tipo, "Ferroviario");
                           }}}};

// Distances are whole numbers, halves to the even neighbour (12.50 is 12, 13.50 is 14).
const ElementoCp kUbicacion10{"cartaporte:Ubicacion",
                              {{"TipoEstacion", "TipoEstacion", false, Formato::Crudo},
                               {"DistanciaRecorrida", "DistanciaRecorrida", false, Formato::EnteroPar, 0,
                                [](const ContextoCp&, const FilaCp& f) {
                                  return f.Numero("DistanciaRecorrida").Redondea(2).Redondea(0, Redondeo::MitadPar) >=
                                         Decimal(1);
                                }}}};

ElementoCp Lugar10(const char* elemento, const char* id, const char* rfc, const char* nombre, const char* fecha,
                   const char* columnaFecha) {
  return {elemento,
          {{id, id, false, Formato::Crudo},
           {rfc, rfc, false, Formato::Crudo},
           {nombre, nombre, false, Formato::Crudo},
           {"NumRegIdTrib", "NumRegIdTrib", false, Formato::Crudo},
           {"ResidenciaFiscal", "ResidenciaFiscal", false, Formato::Crudo},
           {"NumEstacion", "NumEstacion", false, Formato::Crudo},
           {"NombreEstacion", "NombreEstacion", false, Formato::Crudo},
           {"NavegacionTrafico", "NavegacionTrafico", false, Formato::Crudo},
           {fecha, columnaFecha, true, Formato::Fecha}}};
}
const ElementoCp kOrigen10 = Lugar10("cartaporte:Origen", "IDOrigen", "RFCRemitente", "NombreRemitente",
                                     "FechaHoraSalida", "FechaSalida");
const ElementoCp kDestino10 = Lugar10("cartaporte:Destino", "IDDestino", "RFCDestinatario", "NombreDestinatario",
                                      "FechaHoraProgLlegada", "FechaHoraProgLlegada");

const ElementoCp kTotales10Desc{
    "cartaporte:Mercancias",
    {{"PesoBrutoTotal", "PesoBrutoTotal", false, Formato::Dec3, 0,
      [](const ContextoCp& c, const FilaCp& f) {
        return (Es10(c.tipo, "Aereo") || Es10(c.tipo, "Ferroviario")) && (Comprobante(c, "I") || Comprobante(c, "T")) &&
               !f.Numero("PesoBrutoTotal").Redondea(3).EsCero();
      }},
     {"UnidadPeso", "UnidadPeso", false, Formato::Crudo, 0,
      [](const ContextoCp& c, const FilaCp&) { return Es10(c.tipo, "Aereo") || Es10(c.tipo, "Ferroviario"); }},
     {"PesoNetoTotal", "PesoNetoTotal", false, Formato::Dec3, 0,
      [](const ContextoCp&, const FilaCp& f) { return !f.Numero("PesoNetoTotal").Redondea(3).EsCero(); }},
     {"NumTotalMercancias", "NumTotalMercancias", true, Formato::General},
     {"CargoPorTasacion", "CargoPorTasacion", false, Formato::Dec2, 0,
      [](const ContextoCp&, const FilaCp& f) { return !f.Numero("CargoPorTasacion").Redondea(2).EsCero(); }}}};

bool Bienes(const FilaCp& f) { return Lleno(f, "BienesTransp"); }

const ElementoCp kLinea10{
    "cartaporte:Mercancia",
    {{"BienesTransp", "BienesTransp", false, Formato::Crudo, 0,
      [](const ContextoCp& c, const FilaCp&) { return !Comprobante(c, "T") || c.lineas > 1; }},
     {"ClaveSTCC", "ClaveSTCC", false, Formato::Crudo},
     {"Descripcion", "Descripcion", false, Formato::Crudo, 1000,
      [](const ContextoCp& c, const FilaCp& f) { return Comprobante(c, "I") || (Comprobante(c, "T") && Bienes(f)); }},
     {"Cantidad", "Cantidad", false, Formato::Dec6, 0,
      [](const ContextoCp& c, const FilaCp& f) {
        return Comprobante(c, "I") || (Comprobante(c, "T") && Bienes(f)) || c.lineas > 1;
      }},
     {"ClaveUnidad", "ClaveUnidad", false, Formato::Crudo, 0,
      [](const ContextoCp& c, const FilaCp& f) { return (Comprobante(c, "I") || Comprobante(c, "T")) && Bienes(f); }},
     {"Unidad", "Unidad", false, Formato::Crudo, 20},
     {"Dimensiones", "Dimensiones", false, Formato::Crudo},
     {"MaterialPeligroso", "MaterialPeligroso", false, Formato::Crudo},
     {"CveMaterialPeligroso", "CveMaterialPeligroso", false, Formato::Crudo},
     {"Embalaje", "Embalaje", false, Formato::Crudo},
     {"DescripEmbalaje", "DescripEmbalaje", false, Formato::Crudo, 100},
     {"PesoEnKg", "PesoEnKg", true, Formato::Dec3},
     {"ValorMercancia", "ValorMercancia", false, Formato::General, 0,
      [](const ContextoCp&, const FilaCp& f) { return !f.Numero("ValorMercancia").EsCero(); }},
     {"Moneda", "Moneda", false, Formato::Crudo},
     {"FraccionArancelaria", "FraccionArancelaria", false, Formato::Crudo},
     {"UUIDComercioExt", "UUIDComercioExt", false, Formato::Crudo}}};

const ElementoCp kCantidad10{"cartaporte:CantidadTransporta",
                             {{"Cantidad", "Cantidad", true, Formato::Dec6},
                              {"IDOrigen", "IDOrigen", true, Formato::Crudo},
                              {"IDDestino", "IDDestino", true, Formato::Crudo}}};

const ElementoCp kDetalle10{"cartaporte:DetalleMercancia",
                            {{"UnidadPeso", "UnidadPeso", true, Formato::Crudo, 0, nullptr, "0"},
                             {"PesoBruto", "PesoBruto", true, Formato::Dec3},
                             {"PesoNeto", "PesoNeto", true, Formato::Dec3},
                             {"PesoTara", "PesoTara", true, Formato::Dec3},
                             {"NumPiezas", "NumPiezas", false, Formato::General}}};

const ElementoCp kFederal10Desc{"cartaporte:AutotransporteFederal",
                                {{"PermSCT", "PermSCT", true, Formato::Crudo},
                                 {"NumPermisoSCT", "NumPermisoSCT", true, Formato::Crudo, 50},
                                 {"NombreAseg", "NombreAseg", true, Formato::Crudo, 50},
                                 {"NumPolizaSeguro", "NumPolizaSeg", true, Formato::Crudo, 30, nullptr, "0"}}};

const ElementoCp kVehiculo10{"cartaporte:IdentificacionVehicular",
                             {{"ConfigVehicular", "ConfigVehicular", true, Formato::Crudo, 0, nullptr, "0"},
                              {"PlacaVM", "PlacasVM", true, Formato::Crudo},
                              {"AnioModeloVM", "AnioModeloV", true, Formato::Crudo}}};

const ElementoCp kRemolque10{"cartaporte:Remolque",
                             {{"SubTipoRem", "SubTipoRem", true, Formato::Crudo, 0, nullptr, "0"},
                              {"Placa", "Placas", true, Formato::Crudo, 0, nullptr, "0"}}};

const ElementoCp kMaritimo10Desc{
    "cartaporte:TransporteMaritimo",
    {{"PermSCT", "PermSCT", false, Formato::Crudo},
     {"NumPermisoSCT", "NumPermisoSCT", false, Formato::Crudo, 30},
     {"NombreAseg", "NombreAseg", false, Formato::Crudo, 50},
     {"NumPolizaSeguro", "NumPolizaSeguro", false, Formato::Crudo, 30},
     {"TipoEmbarcacion", "TipoEmbarcacion", true, Formato::Crudo},
     {"Matricula", "Matricula", true, Formato::Crudo},
     {"NumeroOMI", "NumeroOMI", true, Formato::Crudo},
     {"AnioEmbarcacion", "AnioEmbarcacion", false, Formato::General, 0,
      [](const ContextoCp&, const FilaCp& f) { return f.Entero("AnioEmbarcacion") != 0; }},
     {"NombreEmbarc", "NombreEmbarcacion", false, Formato::Crudo, 30},
     {"NacionalidadEmbarc", "NacionalidadEmbarc", true, Formato::Crudo},
     {"UnidadesDeArqBruto", "UnidadesDeArqBruto", true, Formato::Dec3},
     {"TipoCarga", "TipoCarga", true, Formato::Crudo},
     {"NumCertITC", "NumCertITC", true, Formato::Crudo},
     {"Eslora", "Eslora", false, Formato::Dec2, 0,
      [](const ContextoCp&, const FilaCp& f) { return f.Numero("Eslora") > Decimal(0); }},
     {"Manga", "Manga", false, Formato::Dec2, 0,
      [](const ContextoCp&, const FilaCp& f) { return f.Numero("Manga") > Decimal(0); }},
     {"Calado", "Calado", false, Formato::Dec2, 0,
      [](const ContextoCp&, const FilaCp& f) { return f.Numero("Calado") > Decimal(0); }},
     {"LineaNaviera", "LineaNaviera", false, Formato::Crudo},
     {"NombreAgenteNaviero", "NombreAgenteNaviero", true, Formato::Crudo},
     {"NumAutorizacionNaviero", "NumAutorizacioNaviero", true, Formato::Crudo},
     {"NumViaje", "NumViaje", false, Formato::Crudo},
     {"NumConocEmbarc", "NumConocEmbarc", false, Formato::Crudo}}};

const ElementoCp kContenedorMar10{"cartaporte:Contenedor",
                                  {{"MatriculaContenedor", "MatriculaContenedor", true, Formato::Crudo},
                                   {"TipoContenedor", "TipoContenedor", true, Formato::Crudo},
                                   {"NumPrecinto", "NumPrecinto", false, Formato::Crudo}}};

const ElementoCp kAereo10Desc{
    "cartaporte:TransporteAereo",
    {{"PermSCT", "PermSCT", true, Formato::Crudo},
     {"NumPermisoSCT", "NumPermisoSCT", true, Formato::Crudo, 50},
     {"MatriculaAeronave", "MatriculaAeronave", true, Formato::Crudo, 10},
     {"NombreAseg", "NombreAseg", false, Formato::Crudo, 50, nullptr, "0"},
     {"NumPolizaSeguro", "NumPolizaSeguro", false, Formato::Crudo, 30},
     {"NumeroGuia", "NumeroGuia", true, Formato::Crudo, 15},
     {"LugarContrato", "LugarContrato", false, Formato::Crudo},
     {"RFCTransportista", "RFCTransportista", false, Formato::Crudo},
     {"CodigoTransportista", "CodigoTransportista", true, Formato::Crudo},
     {"NumRegIdTribTranspor", "NumRegIdTribTranspor", false, Formato::Crudo, 40},
     {"ResidenciaFiscalTranspor", "ResidenciaFiscalTranspor", false, Formato::Crudo},
     {"NombreTransportista", "NombreTransportista", false, Formato::Crudo, 254, nullptr, "0"},
     {"RFCEmbarcador", "RFCEmbarcador", false, Formato::Crudo, 0, nullptr, "0"},
     {"NumRegIdTribEmbarc", "NumRegIdTribEmbarc", false, Formato::Crudo, 40},
     {"ResidenciaFiscalEmbarc", "ResidenciaFiscalEmbarc", false, Formato::Crudo},
     {"NombreEmbarcador", "NombreEmbarcador", false, Formato::Crudo, 254}}};

const ElementoCp kFerroviario10Desc{"cartaporte:TransporteFerroviario",
                                    {{"TipoDeServicio", "TipoDeServicio", true, Formato::Crudo},
                                     {"NombreAseg", "NombreAseg", false, Formato::Crudo, 50},
                                     {"NumPolizaSeguro", "NumPolizaSeguro", false, Formato::Crudo, 30},
                                     {"Concesionario", "Concesionario", false, Formato::Crudo, 0, nullptr, "0"}}};

const ElementoCp kDerecho10{"cartaporte:DerechosDePaso",
                            {{"TipoDerechoDePaso", "TipoDeDerechosDePaso", true, Formato::Crudo},
                             {"KilometrajePagado", "KilometrajePagado", true, Formato::Dec2}}};

const ElementoCp kCarro10{"cartaporte:Carro",
                          {{"TipoCarro", "TipoCarro", true, Formato::Crudo},
                           {"MatriculaCarro", "MatriculaCarro", true, Formato::Crudo, 15},
                           {"GuiaCarro", "GuiaCarro", true, Formato::Crudo, 15},
                           {"ToneladasNetasCarro", "ToneladasNetasCarro", true, Formato::Dec3}}};

const ElementoCp kContenedorCarro10{"cartaporte:Contenedor",
                                    {{"TipoContenedor", "TipoContenedor", true, Formato::Crudo},
                                     {"PesoContenedorVacio", "PesoContenedorVacio", true, Formato::Dec3},
                                     {"PesoNetoMercancia", "PesoNetoMercancia", true, Formato::Dec3}}};

const ElementoCp kFiguraDesc10{"cartaporte:FiguraTransporte",
                               {{"CveTransporte", "CveTransporte", true, Formato::Crudo, 0, nullptr, "0"}}};

// The attributes of a person; the operator's RFC goes out for Mexican residents only.
ElementoCp Persona(const Persona10& p, bool operador) {
  ElementoCp e{p.elemento, {}};
  if (operador) {
    e.atributos = {{"RFCOperador", "RFCOperador", false, Formato::Crudo, 0,
                    [](const ContextoCp&, const FilaCp& f) { return Es10(f.Texto("ResidenciaFiscalOperador"), "MEX"); }},
                   {"NumLicencia", "NumLicencia", false, Formato::Crudo},
                   {"NombreOperador", "NombreOperador", false, Formato::Crudo},
                   {"NumRegIdTribOperador", "NumRegIdTribOperador", false, Formato::Crudo, 0,
                    [](const ContextoCp&, const FilaCp& f) {
                      const QString r = f.Texto("ResidenciaFiscalOperador");
                      return !Es10(r, "MEX") && !r.isEmpty() && !Lleno(f, "RFCOperador");
                    }},
                   {"ResidenciaFiscalOperador", "ResidenciaFiscalOperador", false, Formato::Crudo, 0,
                    [](const ContextoCp&, const FilaCp& f) {
                      return !Lleno(f, "RFCOperador") && Lleno(f, "NumRegIdTribOperador");
                    }}};
    return e;
  }
  e.atributos = {{p.rfc, p.rfc, false, Formato::Crudo},
                 {p.nombre, p.nombre, false, Formato::Crudo},
                 {p.registro, p.registro, false, Formato::Crudo},
                 {p.residencia, p.residencia, false, Formato::Crudo}};
  return e;
}

// A person's foreign tax number and residence go out only without an RFC.
bool PersonaSinRfc(const Persona10& p, const FilaCp& f, const char* atributo) {
  const bool sinRfc = !Lleno(f, p.rfc);
  if (QLatin1String(atributo) == QLatin1String(p.registro)) {
    const QString r = f.Texto(p.residencia);
    return sinRfc && !Es10(r, "MEX") && !r.isEmpty();
  }
  if (QLatin1String(atributo) == QLatin1String(p.residencia)) return sinRfc && Lleno(f, p.registro);
  return true;
}

NodoCfdi NodoPersona(const RenglonesCp& r, const ContextoCp& c, const Persona10& p, bool operador, const FilaCp& f) {
  NodoCfdi n = ElementoDe(Persona(p, operador), c, f);
  if (!operador) {
    // Owners, lessees and notified parties share one table of names; their
    // conditions name the person's own columns.
    std::erase_if(n.atributos, [&](const AtributoCfdi& a) { return !PersonaSinRfc(p, f, a.nombre.toLatin1().constData()); });
  }
  const auto domicilio = r.Con(p.domicilio, p.partida, f.Entero(p.partida));
  if (!domicilio.empty() && Lleno(*domicilio.front(), "Calle")) n.hijos.push_back(ElementoDe(kDomicilio10, c, *domicilio.front()));
  return n;
}

void AgregaUbicaciones10(const RenglonesCp& r, const ContextoCp& c, NodoCfdi& raiz) {
  NodoCfdi& ubicaciones = raiz.Hijo(QStringLiteral("cartaporte:Ubicaciones"));
  for (const FilaCp& u : r.De(kUbicaciones10)) {
    NodoCfdi ubicacion = ElementoDe(kUbicacion10, c, u);
    const qint64 partida = u.Entero("PartidaUbicaciones");
    const auto origen = r.Con(kOrigenes10, "PartidaUbic", partida);
    if (!origen.empty() && origen.front()->Fecha("FechaSalida").isValid())
      ubicacion.hijos.push_back(ElementoDe(kOrigen10, c, *origen.front()));
    const auto destino = r.Con(kDestinos10, "PartidaUbic", partida);
    if (!destino.empty() && destino.front()->Fecha("FechaHoraProgLlegada").isValid())
      ubicacion.hijos.push_back(ElementoDe(kDestino10, c, *destino.front()));
    const auto domicilio = r.Con(kDomicilios10, "PartidaUbic", partida);
    if (!domicilio.empty() && Lleno(*domicilio.front(), "Calle"))
      ubicacion.hijos.push_back(ElementoDe(kDomicilio10, c, *domicilio.front()));
    ubicaciones.hijos.push_back(std::move(ubicacion));
  }
}

void AgregaMercancias10(const RenglonesCp& r, const ContextoCp& c, NodoCfdi& mercancias) {
  const bool cantidades = r.De(kDestinos10).size() > 1;
  for (const FilaCp& m : r.De(kLineas10)) {
    NodoCfdi linea = ElementoDe(kLinea10, c, m);
    const qint64 partida = m.Entero("PartidaMercancia");
    if (cantidades)
      for (const FilaCp* q : r.Con(kCantidades10, "PartidaMercancia", partida))
        linea.hijos.push_back(ElementoDe(kCantidad10, c, *q));
    if (Es10(c.tipo, "Maritimo")) {
      const auto detalle = r.Con(kDetalles10, "PartidaMercancia", partida);
      if (!detalle.empty()) linea.hijos.push_back(ElementoDe(kDetalle10, c, *detalle.front()));
    }
    mercancias.hijos.push_back(std::move(linea));
  }
}

void AgregaTransporte10(const RenglonesCp& r, const ContextoCp& c, NodoCfdi& mercancias) {
  if (Es10(c.tipo, "Federal")) {
    const FilaCp& f = *r.Primera(kFederal10);
    NodoCfdi federal = ElementoDe(kFederal10Desc, c, f);
    if (Lleno(f, "PermSCT"))
      if (const FilaCp* v = r.Primera(kVehiculos10)) federal.hijos.push_back(ElementoDe(kVehiculo10, c, *v));
    if (!r.De(kRemolques10).empty()) {
      NodoCfdi& remolques = federal.Hijo(QStringLiteral("cartaporte:Remolques"));
      for (const FilaCp& t : r.De(kRemolques10)) remolques.hijos.push_back(ElementoDe(kRemolque10, c, t));
    }
    mercancias.hijos.push_back(std::move(federal));
  }
  if (Es10(c.tipo, "Aereo")) mercancias.hijos.push_back(ElementoDe(kAereo10Desc, c, *r.Primera(kAereo10)));
  if (Es10(c.tipo, "Maritimo")) {
    NodoCfdi maritimo = ElementoDe(kMaritimo10Desc, c, *r.Primera(kMaritimo10));
    for (const FilaCp& k : r.De(kContenedoresMar10)) maritimo.hijos.push_back(ElementoDe(kContenedorMar10, c, k));
    mercancias.hijos.push_back(std::move(maritimo));
  }
  if (Es10(c.tipo, "Ferroviario")) {
    NodoCfdi tren = ElementoDe(kFerroviario10Desc, c, *r.Primera(kFerroviario10));
    for (const FilaCp& d : r.De(kDerechos10)) tren.hijos.push_back(ElementoDe(kDerecho10, c, d));
    // The one car of a 1.0 document holds every container.
    if (const FilaCp* k = r.Primera(kCarros10)) {
      NodoCfdi carro = ElementoDe(kCarro10, c, *k);
      for (const FilaCp& x : r.De(kContenedoresCarro10)) carro.hijos.push_back(ElementoDe(kContenedorCarro10, c, x));
      tren.hijos.push_back(std::move(carro));
    }
    mercancias.hijos.push_back(std::move(tren));
  }
}

void AgregaFiguras10(const RenglonesCp& r, const ContextoCp& c, NodoCfdi& raiz) {
  static const FilaCp kSinFila;
  const FilaCp* clave = r.Primera(kFigura10);
  NodoCfdi figuras = ElementoDe(kFiguraDesc10, c, clave ? *clave : kSinFila);
  const FilaCp* federal = r.Primera(kFederal10);
  const bool permiso = Es10(c.tipo, "Federal") && federal && Lleno(*federal, "PermSCT");
  for (const Persona10& p : kPersonas10) {
    const bool operador = &p == &kPersonas10[0];
    if (operador && !permiso) continue;
    if (&p == &kPersonas10[1] && !Comprobante(c, "I")) continue;
    NodoCfdi* destino = &figuras;
    if (operador) destino = &figuras.Hijo(QStringLiteral("cartaporte:Operadores"));
    for (const FilaCp& f : r.De(p.tabla)) destino->hijos.push_back(NodoPersona(r, c, p, operador, f));
    if (operador && destino->hijos.empty()) figuras.hijos.pop_back();
  }
  raiz.hijos.push_back(std::move(figuras));
}

const RequeridasCp kRequeridas10{kCabecera10, kTotales10, {kFederal10, kMaritimo10, kAereo10, kFerroviario10}};

}  // namespace

EspacioCfdi EspacioCartaPorte10() {
  return {QStringLiteral("cartaporte"), QStringLiteral("http://www.sat.gob.mx/CartaPorte"),
          QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/CartaPorte/CartaPorte.xsd")};
}

std::optional<NodoCfdi> NodoCartaPorte10(Conexion& con, const QString& serie, int folio, const QString& complemento,
                                         const QString& tipoComprobante, QString* error) {
  ContextoCp c;
  c.tipoComprobante = tipoComprobante;
  const std::optional<RenglonesCp> leidos =
      LeeCartaPorte(con, Tablas10(), kRequeridas10, "CPorte", complemento, serie, folio, c, error);
  if (!leidos) return std::nullopt;
  const RenglonesCp& r = *leidos;
  const FilaCp* cabecera = r.Primera(kCabecera10);
  const FilaCp* totales = r.Primera(kTotales10);
  const QString lineas = tipoComprobante == QLatin1String("I") ? QStringLiteral("DETFAC") : QStringLiteral("DETTRASLADOS");
  c.lineas = con.Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SERIE = ? AND FOLIO = ?").arg(lineas), {serie, folio})
                 .toLongLong();

  NodoCfdi raiz = ElementoDe(kRaiz10, c, *cabecera);
  AgregaUbicaciones10(r, c, raiz);
  NodoCfdi mercancias = ElementoDe(kTotales10Desc, c, *totales);
  AgregaMercancias10(r, c, mercancias);
  AgregaTransporte10(r, c, mercancias);
  raiz.hijos.push_back(std::move(mercancias));
  AgregaFiguras10(r, c, raiz);
  return raiz;
}

QString GeneraNodoCartaPorte10(Conexion& con, const QString& serie, int folio, const QString& complemento,
                               const QString& tipoComprobante, QString* error) {
  return XmlCp(NodoCartaPorte10, con, serie, folio, complemento, tipoComprobante, error);
}

QString CadenaCartaPorte10(Conexion& con, const QString& serie, int folio, const QString& complemento,
                           const QString& tipoComprobante, QString* error) {
  return CadenaCp(NodoCartaPorte10, con, serie, folio, complemento, tipoComprobante, error);
}
