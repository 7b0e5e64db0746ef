#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include <vector>
#include "platform/numeros/Decimal.h"

class Conexion;

// Catalog lookups: the key of a value in a SAT catalog table, the item text of a
// key, and the contents of every catalog list the forms fill.

// ObtenerClaveCatalogo: the key, as the catalog spells it, of the first row of
// catalog `indice` (0 to 14) whose key or description equals the value without
// regard to case and accents (index 9, postal codes: the key alone), or whose
// key is the key of a list item "KEY - Description" typed whole. Empty text for
// no match or an index outside 0..14 (no query).
QString ObtenerClaveCatalogo(Conexion& c, const QString& valor, int indice);
bool ExisteClaveCatalogo(Conexion& c, const QString& valor, int indice);
// The list item "KEY - Description" of the row ObtenerClaveCatalogo finds (the
// key alone for a catalog without descriptions); empty text for none.
QString ItemDeCatalogo(Conexion& c, const QString& valor, int indice);

// The c_Pais key that a country's text names: a list item "KEY - Name" or a key
// in any case; else a name as the catalog writes it, or one of the names people
// write for a country ("EUA", "E.U.A.", "ESTADOS UNIDOS DE AMERICA"), compared
// without regard to case, accents, punctuation, blanks or the article the SAT
// puts in brackets ("ESTADOS UNIDOS" is "Estados Unidos (los)"), as client rows
// typed by hand hold it. Empty text when it names none: a country that matches
// nothing is no country at all, never Mexico.
QString ClavePais(Conexion& c, const QString& texto);
// The countries of c_Pais a name shared by several of them names ("Corea": the
// two Koreas), as list items "KOR - Corea (la República de)"; empty when it
// names one country or none.
QStringList PaisesQueComparten(Conexion& c, const QString& texto);
// The word for such a name: it names these countries, and the person chooses one.
QString AvisoPaisAmbiguo(const QString& texto, const QStringList& paises);
// The catalog's description of a c_Pais key; empty text when the key is absent.
QString NombrePais(Conexion& c, const QString& clave);

// The colonias (c_Colonia) of a postal code, by name: key and name.
struct ColoniaSat {
  QString clave, nombre;
};
std::vector<ColoniaSat> ColoniasDelCodigoPostal(Conexion& c, const QString& cp);
// The c_Colonia key that a text names within a postal code: the key itself, a
// list item "KEY - Name", or the name without regard to case, accents or
// doubled blanks. Empty text when it names none of that code's colonias, or
// when its name is that of several (settlements of one code may share a name).
QString ClaveColonia(Conexion& c, const QString& cp, const QString& texto);
// The colonias of a postal code whose name a text is (a list item's name part
// counts), compared as ClaveColonia compares: more than one where they share it.
std::vector<ColoniaSat> ColoniasDelNombre(Conexion& c, const QString& cp, const QString& texto);
std::vector<ColoniaSat> ColoniasDelNombre(const std::vector<ColoniaSat>& colonias, const QString& texto);
// The refusal of a text that names no one colonia of its postal code: the
// colonias a shared name stands for, to choose one, or else TextoColoniaFuera.
QString TextoColoniaRechazada(Conexion& c, const QString& cp, const QString& texto, const QString& caja);
// The refusal of a colonia that is none of its postal code's, naming it, the code
// and the box (`caja`, "la lista Colonia ...") in which to choose one.
QString TextoColoniaFuera(const QString& colonia, const QString& cp, const QString& caja);
// The words of an address box after its postal code changed with no one
// choosing its colonia: the colonia of another code was taken out (and, where
// the code has colonias to choose, where to choose one), or the new code's only
// colonia was filled in.
QString TextoColoniaQuitada(const QString& colonia, const QString& cp, bool hayColonias = true);
QString TextoColoniaUnica(const QString& cp, const ColoniaSat& colonia);
// The name of a colonia of a postal code by its key (empty text when the code
// has no colonia of that key).
QString NombreColonia(Conexion& c, const QString& cp, const QString& clave);

// The catalog indexes of ObtenerClaveCatalogo.
enum IndiceCatalogo {
  kCatFormaPago = 0, kCatMetodoPago = 1, kCatMoneda = 2, kCatClaveProdServ = 3, kCatClaveUnidad = 4,
  kCatTipoComprobante = 5, kCatUsoCFDI = 6, kCatTipoRelacion = 7, kCatPais = 8, kCatCodigoPostal = 9,
  kCatRegimenFiscal = 10, kCatObjetoImp = 11, kCatPeriodicidad = 12, kCatMeses = 13, kCatImpuesto = 14,
};

// Catalog item ("key - description") of a key; empty text when the key is absent.
QString TraeTextoRegimenFiscal(Conexion& c, const QString& clave);
QString TraeTextoUsoCFDI(Conexion& c, const QString& clave);
QString TraeTextoMetodoPago(Conexion& c, const QString& clave);

// The catalog lists of the forms, each with its table, item form, order and
// default choice. Defaults that name a catalog row are chosen by key (the
// currency MXN, the country MEX), not by position in the list.
enum class Lista {
  FormaPagoP, MonedaP, AduanaPartida, PatentePartida,                             // payment form, line dialog
  RegimenReceptorFactura, ExportacionFactura, PeriodicidadFactura, MesesFactura,  // invoice form
  FormaPagoFactura, MonedaFactura, MetodoPagoFactura, TipoRelacion, PaisFactura, UsoCFDIFactura,
  ObjetoImpPartida, TasaOCuotaPartida, TipoFactorPartida, ImpuestoPartida,        // line dialog
  Pais, TipoCadenaPago, RegimenFiscal, Exportacion, UsoCFDI, Impuesto, Moneda,   // lists given their combo
  MetodoPago, ObjetoImp,
};

struct ListaCatalogo {
  QStringList items;
  QStringList claves;         // the key of each item
  int defecto = -1;           // item to select after filling; -1 none
  bool vaciaPrimero = false;  // the combo is emptied before it is filled
};
ListaCatalogo CargaLista(Conexion& c, Lista lista);

// FiltraUsoCFDIPorRegimen: the CFDI uses whose regime list holds the regime key
// (every use for an empty key), by key.
QStringList UsosPorRegimen(Conexion& c, const QString& regimen);
// FiltraRegimenPorUsoCFDI: the regimes that the first use holding the key allows:
// those of its list; every regime when the list is empty, except for CN01 (none);
// nothing when no use holds the key.
QStringList RegimenesPorUso(Conexion& c, const QString& uso);
// The months of a periodicity: "05" the rows 13 to 18, otherwise every row.
QStringList MesesPorPeriodicidad(Conexion& c, const QString& periodicidad);

// The voucher type of a document kind.
enum class VarianteTipoComprobante {
  Factura,        // invoice form: exact description, "Factura Global" known
  Carga,          // payment form load: description compared in capitals
  PorDocumento,   // payment form kind change: exact description
};
QStringList TiposComprobante(Conexion& c, const QString& documento, VarianteTipoComprobante variante);

// The branch's postal code and regime.
struct CPRegimen {
  QString cp, regimen;
};
std::optional<CPRegimen> TraeCPRegimenSucursal(Conexion& c, const QString& sucursal);
// Stores the regime key in every client with that RFC.
void ActualizaRegimenCliente(Conexion& c, const QString& rfc, const QString& regimen);

// The catalog lists of the Carta Porte (CP) and foreign-trade (CE) forms, read
// like the lists above. Carta Porte items are "key description" (TransporteCP to
// TipoEstacionCP: the key alone when the row has no description); foreign-trade
// items are "key-description".
enum class ListaComplemento {
  ViaEntradaSalidaCP, PaisCP, NacionalidadEmbarcacionCP, UnidadPesoCP, RegistroIstmoCP,       // Carta Porte form
  PermisoAutotransporteCP, PermisoMaritimoCP, PermisoAereoCP, SubtipoRemolqueCP, ConfigMaritimaCP,
  TipoCargaCP, TipoServicioCP, TipoTraficoCP, RegimenAduaneroCP,
  TipoMateriaCP, SectorCofeprisCP, FormaFarmaceuticaCP, CondicionesEspecialesCP,              // goods
  TransporteCP, DocumentoAduaneroCP, AduanaCP, PatenteCP,
  FiguraTransporteCP, ParteTransporteCP, TipoEstacionCP,                                       // figures, locations
  TipoContenedorCP, ContenedorMaritimoCP, DerechoDePasoCP, TipoCarroCP,                        // rail and maritime
  MotivoTrasladoCE, ClavePedimentoCE, IncotermCE, FraccionArancelariaCE, UnidadAduanaCE,       // foreign trade
};
ListaCatalogo CargaLista(Conexion& c, ListaComplemento lista);
