#pragma once
#include <QString>
#include <optional>

#include "platform/mensajes/Mensajes.h"
#include "platform/numeros/Decimal.h"

class Conexion;

// The checks of the line dialog, without widgets: the form hands the fields over,
// shows the refusal on the named control (warning colour and focus when asked)
// and writes back the fields the rules changed.

struct Rechazo {
  QString control;   // object name of the refused box
  QString texto, titulo;
  Icono icono = Icono::Exclamacion;
  bool colorea = true;  // the box takes the warning colour and the focus
};

// The fields "Agregar a Factura" looks at.
struct CamposPartida {
  QString documento;      // document kind of the invoice form
  QString unidad;
  QString descripcion;
  Decimal cantidad, precio;
  Decimal porcentajeDescuento, descuento;  // as the boxes hold them before the arithmetic
  bool agregar = true;    // a new line (its description gets the discount note)
  QString claveProdServ, claveUnidad;
  QString cuentaPredial;
  QString objetoImp;      // text of the tax-object combo
  QString claveObjetoImp; // out: key of the tax object after the rules
  int impuestos = 0;      // tax rows of the line
};

// Runs the accept chain in its order. On the way it applies the global-invoice
// presets, trims the SAT keys, turns a SAT key typed as a description into its
// catalog key (refusing a text that is neither) and sets the tax-object key ("01"
// on a transfer document). The first refusal ends the chain.
std::optional<Rechazo> RevisaPartida(Conexion& c, CamposPartida& p);

// The checks of the tax entry's "Agregar".
std::optional<Rechazo> RevisaImpuesto(const QString& documento, const QString& tipo, const QString& impuesto,
                                      const QString& factor, const QString& tasa);
// The tax entry against the catalogs, after RevisaImpuesto: the tax as
// CAT_IMPUESTO describes it, a factor type that CAT_TIPOFACTOR offers for the tax
// type, and (but for "Exento") a rate of the lists the cascade offers for that
// tax and factor ("Rango" only where the catalog has a range). Texts compare
// exactly: a tax written otherwise would count in no total of the document.
std::optional<Rechazo> RevisaImpuestoCatalogo(Conexion& c, const QString& tipo, const QString& impuesto,
                                              const QString& factor, const QString& tasa);

// Length of a line description as the CFDI schema counts it: characters, after
// the blanks (line breaks included) are collapsed and trimmed.
int LongitudDescripcion(const QString& descripcion);
inline constexpr int kMaximoDescripcion = 1000;

// Amount of a tax row: the rate text as a number (the range value for "Rango",
// 0 for any other text) times the base.
Decimal ImporteImpuesto(const QString& tasa, const Decimal& valorRango, const Decimal& base);
// A range value kept between 0 and the catalog maximum.
Decimal AcotaRango(const Decimal& valor, const Decimal& maximo);

// Unit box key filter: Enter and Backspace pass; a character of
// "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-. " passes while the trimmed unit has
// fewer than ten characters; anything else gives 0.
int SoloLetras(int tecla, const QString& unidadActual);
