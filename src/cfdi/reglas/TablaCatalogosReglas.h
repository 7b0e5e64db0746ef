#pragma once
// Every SAT catalog the rules read, declared once with its table and its key's
// columns; the rules of every standard name them from here. A catalog read by a
// column that earlier imports did not store is declared beside it, with that
// column: it is available only once imported with it.
#include "cfdi/reglas/CatalogosReglas.h"

namespace reglas {

// The catalogs of CFDI 4.0 and its payments.
inline constexpr CatalogoRegla kFormaPago{"c_FormaPago", "CAT_FORMAPAGO", {"C_FORMAPAGO"}};
inline constexpr CatalogoRegla kPatronOrdenante{"c_FormaPago", "CAT_FORMAPAGO", {"C_FORMAPAGO"}, {"PATRONCUENTAORDENANTE"}};
inline constexpr CatalogoRegla kPatronBeneficiaria{"c_FormaPago", "CAT_FORMAPAGO", {"C_FORMAPAGO"},
                                                   {"PATRONCUENTABENEFICIARIA"}};
inline constexpr CatalogoRegla kMoneda{"c_Moneda", "CAT_MONEDA", {"C_MONEDA"}};
inline constexpr CatalogoRegla kTipoDeComprobante{"c_TipoDeComprobante", "CAT_TIPODECOMPROBANTE", {"C_TIPODECOMPROBANTE"}};
inline constexpr CatalogoRegla kExportacion{"c_Exportacion", "CAT_EXPORTACION", {"C_EXPORTACION"}};
inline constexpr CatalogoRegla kMetodoPago{"c_MetodoPago", "CAT_METODOPAGO", {"C_METODOPAGO"}};
inline constexpr CatalogoRegla kRegimenFiscal{"c_RegimenFiscal", "CAT_REGIMENFISCAL", {"C_REGIMENFISCAL"}};
// A regime's kinds of person (its columns "Física" and "Moral").
inline constexpr CatalogoRegla kRegimenPersona{"c_RegimenFiscal", "CAT_REGIMENFISCAL", {"C_REGIMENFISCAL"}, {"FISICA"}};
inline constexpr CatalogoRegla kUsoCfdi{"c_UsoCFDI", "CAT_USOCFDI", {"C_USOCFDI"}};
inline constexpr CatalogoRegla kObjetoImp{"c_ObjetoImp", "CAT_OBJETOIMP", {"C_OBJETOIMP"}};
inline constexpr CatalogoRegla kTipoFactor{"c_TipoFactor", "CAT_TIPOFACTOR", {"C_TIPOFACTOR"}};
inline constexpr CatalogoRegla kTipoRelacion{"c_TipoRelacion", "CAT_TIPORELACION", {"C_TIPORELACION"}};
// A tax's uses, by its columns "Traslado" and "Retención".
inline constexpr CatalogoRegla kImpuestoTraslado{"c_Impuesto", "CAT_IMPUESTO", {"C_IMPUESTO"}, {"TRASLADO"}};
inline constexpr CatalogoRegla kImpuestoRetencion{"c_Impuesto", "CAT_IMPUESTO", {"C_IMPUESTO"}, {"RETENCION"}};
// The rates, read whole by their kind.
inline constexpr CatalogoRegla kTasaOCuota{"c_TasaOCuota", "CAT_TASAOCUOTA", {"C_TASAOCUOTA_VALORMAXIMO"}, {"RANGOOFIJO"}};
inline constexpr CatalogoRegla kClaveProdServ{"c_ClaveProdServ", "CAT_CLAVEPRODSERV", {"C_CLAVEPRODSERV"}};
// A product's obligations (the taxes to transfer, the complement to carry).
inline constexpr CatalogoRegla kProductoObligaciones{"c_ClaveProdServ", "CAT_CLAVEPRODSERV", {"C_CLAVEPRODSERV"},
                                                     {"IVATRASLADADO"}};
inline constexpr CatalogoRegla kAduana{"c_Aduana", "CAT_ADUANA", {"C_ADUANA"}};
inline constexpr CatalogoRegla kPatenteAduanal{"c_PatenteAduanal", "CAT_PATENTEADUANAL", {"C_PATENTEADUANAL"}};

// Places and countries, which the complements' addresses also name.
inline constexpr CatalogoRegla kPais{"c_Pais", "CAT_PAIS", {"C_PAIS"}};
// A country's patterns of postal codes and tax identities.
inline constexpr CatalogoRegla kPaisFormatos{"c_Pais", "CAT_PAIS", {"C_PAIS"}, {"FORMATOCODIGOPOSTAL"}};
inline constexpr CatalogoRegla kCodigoPostal{"c_CodigoPostal", "CAT_CODIGOPOSTAL", {"C_CODIGOPOSTAL"}};
// A postal code's time zone.
inline constexpr CatalogoRegla kHusos{"c_CodigoPostal", "CAT_CODIGOPOSTAL", {"C_CODIGOPOSTAL"}, {"DIFERENCIAINVIERNO"}};
// Keyed by two columns: the state and its country, the municipality or locality
// and its state, the colony and its postal code ("MEX/JAL", "01000/0001").
inline constexpr CatalogoRegla kEstado{"c_Estado", "CAT_ESTADOS", {"C_PAIS", "C_ESTADO"}};
inline constexpr CatalogoRegla kMunicipio{"c_Municipio", "CAT_MUNICIPIO", {"C_ESTADO", "C_MUNICIPIO"}};
inline constexpr CatalogoRegla kLocalidad{"c_Localidad", "CAT_LOCALIDAD", {"C_ESTADO", "C_LOCALIDAD"}};
inline constexpr CatalogoRegla kColonia{"c_Colonia", "CAT_COLONIA", {"CLAVECP", "CLAVECOLONIA"}};
// A country's first state, available as c_Estado is.
inline constexpr CatalogoRegla kEstadosDelPais{"c_Estado", "CAT_ESTADOS", {"C_PAIS"}, {"C_PAIS", "C_ESTADO"}};

// Comercio Exterior 2.0.
inline constexpr CatalogoRegla kFraccion{"c_FraccionArancelaria", "CAT_FRACCIONARANCELARIA", {"C_FRACCIONARANCELARIA"}};
inline constexpr CatalogoRegla kFraccionVigencia{"c_FraccionArancelaria", "CAT_FRACCIONARANCELARIA",
                                                 {"C_FRACCIONARANCELARIA"}, {"INICIOVIGENCIA"}};
inline constexpr CatalogoRegla kFraccionUnidad{"c_FraccionArancelaria", "CAT_FRACCIONARANCELARIA",
                                               {"C_FRACCIONARANCELARIA"}, {"C_UNIDAD"}};
inline constexpr CatalogoRegla kUnidadAduana{"c_UnidadAduana", "CAT_UNIDADADUANA", {"C_UNIDADMEDIDA"}};

// Carta Porte 3.1.
inline constexpr CatalogoRegla kCveTransporte{"c_CveTransporte", "CAT_TRANSPORTE_CP", {"C_TRANSPORTE"}};
inline constexpr CatalogoRegla kRegimenAduanero{"c_RegimenAduanero", "CAT_REGIMENADUANERO_CP", {"C_REGIMENADUANERO"}};
inline constexpr CatalogoRegla kClaveProdServCP{"c_ClaveProdServCP", "CAT_CLAVEPRODSERVCP_CP", {"C_PRODUCTO"}};
inline constexpr CatalogoRegla kConfigAutotransporte{"c_ConfigAutotransporte", "CAT_CONFIGAUTOTRANSPORTE_CP",
                                                     {"C_NOMENCLATURA"}};
inline constexpr CatalogoRegla kEstaciones{"c_Estaciones", "CAT_ESTACIONES_CP", {"C_IDENTIFICACION"}};
inline constexpr CatalogoRegla kTipoEstacion{"c_TipoEstacion", "CAT_TIPOESTACION_CP", {"C_ESTACION"}};
// Which services carry a container, by its column Contenedor.
inline constexpr CatalogoRegla kServicioContenedor{"c_TipoDeServicio", "CAT_TIPOSERVICIOS_CP", {"CLAVE"},
                                                   {"CONTENEDOR"}};

// Retenciones 2.0.
inline constexpr CatalogoRegla kCveRetenc{"c_CveRetenc", "CAT_CVERETENC", {"C_CVERETENC"}};
inline constexpr CatalogoRegla kTipoPagoRet{"c_TipoPagoRet", "CAT_TIPOPAGORET", {"C_TIPOPAGORET"}};
// The complement a key asks for and the tax a kind of payment is of, which the
// withholding rules read from the rows they find.
inline constexpr CatalogoRegla kCveRetencComplemento{"c_CveRetenc", "CAT_CVERETENC", {"C_CVERETENC"},
                                                     {"NOMBRECOMPLEMENTO"}};
inline constexpr CatalogoRegla kTipoPagoRetImpuesto{"c_TipoPagoRet", "CAT_TIPOPAGORET", {"C_TIPOPAGORET"},
                                                    {"TIPOIMPUESTO"}};

// The line keys the document's build checks against the stored catalogs before
// the rules run (a line whose unit its catalog lacks is refused there).
inline constexpr CatalogoRegla kClaveUnidad{"c_ClaveUnidad", "CAT_CLAVEUNIDAD", {"C_CLAVEUNIDAD"}};

// Every catalog record above with the documents that are not issued while it is
// missing, empty or without the columns read: the start-up notice names them. A
// catalog's record by its key comes first, so that an empty catalog is told by it.
struct CatalogoLeido {
  const CatalogoRegla* catalogo;
  const char* documentos;
};
inline constexpr const char* kComprobantes = "facturas, notas de crédito, traslados y recibos de pago";
inline constexpr const char* kConConceptos = "facturas, notas de crédito y traslados";
inline constexpr const char* kTodos = "facturas, notas de crédito, traslados, recibos de pago y retenciones";
inline constexpr const char* kDomicilios = "facturas con Comercio Exterior y documentos con Carta Porte";
inline constexpr const char* kExterior = "facturas con Comercio Exterior";
inline constexpr const char* kCartaPorte = "documentos con Carta Porte";
inline constexpr const char* kRetenciones = "retenciones";
inline constexpr CatalogoLeido kCatalogosLeidos[] = {
    {&kFormaPago, kComprobantes},
    {&kPatronOrdenante, "recibos de pago"},
    {&kPatronBeneficiaria, "recibos de pago"},
    {&kMoneda, kComprobantes},
    {&kTipoDeComprobante, kComprobantes},
    {&kExportacion, kComprobantes},
    {&kMetodoPago, kConConceptos},
    {&kRegimenFiscal, kTodos},
    {&kRegimenPersona, kComprobantes},
    {&kUsoCfdi, kComprobantes},
    {&kObjetoImp, kComprobantes},
    {&kTipoFactor, kComprobantes},
    {&kTipoRelacion, "documentos con CFDI relacionados"},
    {&kImpuestoTraslado, kComprobantes},
    {&kImpuestoRetencion, kComprobantes},
    {&kTasaOCuota, kComprobantes},
    {&kClaveProdServ, kComprobantes},
    {&kProductoObligaciones, kConConceptos},
    {&kClaveUnidad, kComprobantes},
    {&kAduana, "documentos con pedimentos"},
    {&kPatenteAduanal, "documentos con pedimentos"},
    {&kPais, "documentos a un receptor extranjero, facturas con Comercio Exterior y documentos con Carta Porte"},
    {&kPaisFormatos, "facturas con Comercio Exterior"},
    {&kCodigoPostal, kTodos},
    {&kHusos, kTodos},
    {&kEstado, kDomicilios},
    {&kMunicipio, kDomicilios},
    {&kLocalidad, kDomicilios},
    {&kColonia, kDomicilios},
    {&kFraccion, kExterior},
    {&kFraccionVigencia, kExterior},
    {&kFraccionUnidad, kExterior},
    {&kUnidadAduana, kExterior},
    {&kCveTransporte, kCartaPorte},
    {&kRegimenAduanero, kCartaPorte},
    {&kClaveProdServCP, kCartaPorte},
    {&kConfigAutotransporte, kCartaPorte},
    {&kEstaciones, kCartaPorte},
    {&kTipoEstacion, kCartaPorte},
    {&kServicioContenedor, kCartaPorte},
    {&kCveRetenc, kRetenciones},
    {&kCveRetencComplemento, kRetenciones},
    {&kTipoPagoRet, kRetenciones},
    {&kTipoPagoRetImpuesto, kRetenciones},
};

}  // namespace reglas
