#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "addenda/MarcoAddenda.h"
#include "platform/numeros/Decimal.h"

struct Sesion;

// The captured values of an addenda form by control name (a check box gives "1"
// or "0", a numeric box its value as plain digits).
using ValoresAddenda = QMap<QString, QString>;

// One input of a company's form.
struct CampoFormaAddenda {
  enum class Tipo { Texto, Lista, Casilla, Numero };
  const char* objeto;
  const char* etiqueta;
  Tipo tipo = Tipo::Texto;
  QStringList lista = {};      // the entries of a list (which also takes typed text)
  const char* inicial = "";    // the starting text
  const char* requerido = nullptr;  // the whole message when an empty text refuses the store
  const char* tip = nullptr;
};

// A document line as the forms that read them take it.
struct LineaDocumentoAddenda {
  int partida = 0;
  QString articulo, descripcion, unidad;
  Decimal cantidad, precio, importe;
};

// The document's lines, from its own kind's detail table, in line order.
std::vector<LineaDocumentoAddenda> LineasDocumento(Sesion& s, const DocumentoAddenda& d);

// A company's addenda form as data: its controls, its check, what its search
// loads and the builder of its lines.
struct DefinicionAddenda {
  const char* objeto;   // the form's name ("frmAddendaGamesa")
  const char* titulo;   // its caption
  const char* marco;    // the caption of the box of its own fields
  const char* clave;    // the key word of its rows
  const char* exito;    // the success message
  std::vector<CampoFormaAddenda> campos;
  ExistenciaAddenda existencia = ExistenciaAddenda::Timbrado;
  // After the search: values to show from the document, or nothing when the
  // document is not found as the form needs it (the frame's message follows).
  std::function<std::optional<ValoresAddenda>(Sesion&, const DocumentoAddenda&)> carga = {};
  // The lines from the captured values (and, when the form reads them, the document).
  std::function<QStringList(Sesion&, const DocumentoAddenda&, const ValoresAddenda&)> lineas;
  // Whether the form shows the found document's lines.
  bool muestraLineas = false;
};

// The forms of this kind, by key word.
const std::vector<const DefinicionAddenda*>& DefinicionesAddenda();

// The forms of the companies whose addenda is a set of fields.
const DefinicionAddenda& DefinicionGamesa();
const DefinicionAddenda& DefinicionVazed();
const DefinicionAddenda& DefinicionSanmina();
const DefinicionAddenda& DefinicionPepsico();
