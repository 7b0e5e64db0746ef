#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/numeros/Decimal.h"

struct Sesion;
class Conexion;

// The statements of the notaries capture: its three catalog lists and look-ups,
// and the capture's scratch rows (TEMP_NOTARIOSPUBLICOS, TEMP_DESCINMUEBLES,
// TEMP_ENAJENANTESYADQUIRIENTES) under the login and the notaries folio.
namespace AlmacenNotarios {

// One property, in the order of the form's grid columns.
struct Inmueble {
  QString tipo, calle, noExterior, noInterior, colonia, localidad, referencia, municipio, codigoPostal, estado, pais;
};

// One seller or buyer.
struct Persona {
  QString nombre, apellidoPaterno, apellidoMaterno, rfc, curp;
  Decimal porcentaje;
};

struct CapturaNotarios {
  QString version, numInstrumentoNotarial;
  QDate fechaInstNotarial;
  Decimal montoOperacion, subtotal, iva;
  QString curp, numNotaria, entidadFederativa, adscripcion;
  bool copropiedadEnajenante = false, copropiedadAdquiriente = false;
  std::vector<Inmueble> inmuebles;
  std::vector<Persona> enajenantes, adquirientes;
};

// The catalog descriptions the form lists.
QStringList TiposInmueble(Conexion& con);
// The countries by description, and the position of MEX among them (-1: absent).
QStringList Paises(Conexion& con, int* mexico);

// The description as the catalog holds it when the text names a row (compared as
// the database compares descriptions), nothing otherwise.
std::optional<QString> TipoInmueble(Conexion& con, const QString& texto);
std::optional<QString> Pais(Conexion& con, const QString& texto);

// The capture stored under the user's folio; nothing when it has no header row.
std::optional<CapturaNotarios> CargaTempNotarios(Sesion& s, int folio);
// Replaces the capture's rows under `folio` (a new notaries folio of the user
// when 0) in one transaction: a failed insert keeps the rows that were stored.
// Returns the folio used.
int GuardaTempNotarios(Sesion& s, int folio, const CapturaNotarios& c);

}  // namespace AlmacenNotarios
