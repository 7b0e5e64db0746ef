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
// or "0", a numeric box its value as plain digits or written with its mask, a
// date yyyy-mm-dd).
using ValoresAddenda = QMap<QString, QString>;
// The lines of a capture grid, each as its cells' texts, first line first.
using FilasAddenda = std::vector<QStringList>;

// One input of a company's form.
struct CampoFormaAddenda {
  enum class Tipo {
    Texto,
    Lista,      // takes typed text too
    ListaFija,  // one of its entries or none
    Casilla,
    Numero,
    Fecha,      // `inicial` yyyy-mm-dd, today when empty
    Rejilla,    // no input: the check that the grid named `objeto` has a line
  };
  const char* objeto;
  const char* etiqueta;
  Tipo tipo = Tipo::Texto;
  QStringList lista = {};      // the entries of a list
  const char* inicial = "";    // the starting text
  // The whole message when the input refuses the store: an empty text (a number
  // without mask: zero; a number with mask: an emptied box).
  const char* requerido = nullptr;
  const char* tip = nullptr;
  const char* grupo = nullptr;    // the box it stands in when not the form's first one
  const char* mascara = nullptr;  // a number's text ("0000000000", "0.00")
  int largo = 0;                  // the most characters a text takes (0: no limit)
};

// A capture grid of an addenda form: its line inputs, columns and buttons.
struct DefinicionRejilla {
  struct Boton {
    const char* objeto = nullptr;  // none when null
    const char* texto = nullptr;
  };
  const char* objeto;
  const char* marco;
  std::vector<CampoFormaAddenda> campos;
  std::vector<std::pair<const char*, int>> columnas;  // header and width in twips
  Boton agregar, modificar, eliminar;
  // Shown (information icon) when "Eliminar" leaves the grid without lines.
  const char* sinLineas = "No existen partidas en la Addenda";
  const char* tituloSinLineas = "TRAMELOX (validando Partidas)";
  // The cell that the first input feeds; a line taken by "Modificar" gives its
  // cells from there back to the inputs and gets them again.
  int primeraCelda = 0;
  bool limpiaTrasAgregar = true;
  // The cells of the line added as line `numero` (from 1); the inputs' texts by default.
  std::function<QStringList(const ValoresAddenda& entradas, int numero)> celdas = {};
  // Before a line is added: the message (critical icon) and the input to focus,
  // or nothing when it may be added. Takes the form's and the line's inputs.
  std::function<std::optional<std::pair<QString, QString>>(const ValoresAddenda&)> revisa = {};
  // Notes printed under the grid, inside its box.
  QStringList notas = {};
};

// A document line as the forms that read them take it.
struct LineaDocumentoAddenda {
  int partida = 0;
  int control = 0;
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
  // The lines from the captured values, the capture grids' lines (in the order of
  // `rejillas`) and, when the form reads them, the document.
  std::function<QStringList(Sesion&, const DocumentoAddenda&, const ValoresAddenda&, const std::vector<FilasAddenda>&)>
      lineas;
  // Whether the form shows the found document's lines (grid "MSFGFactura").
  bool muestraLineas = false;
  std::vector<DefinicionRejilla> rejillas = {};
  // The lines the search shows, when not every line of the found document.
  std::function<std::vector<LineaDocumentoAddenda>(Sesion&, const DocumentoAddenda&)> lineasMostradas = {};
  // The lines the search loads into the first capture grid.
  std::function<FilasAddenda(Sesion&, const DocumentoAddenda&)> cargaRejilla = {};
  bool cierraTrasAlmacenar = true;
};

// The forms of this kind, by key word.
const std::vector<const DefinicionAddenda*>& DefinicionesAddenda();

// The forms of the companies whose addenda is a set of fields.
const DefinicionAddenda& DefinicionGamesa();
const DefinicionAddenda& DefinicionVazed();
const DefinicionAddenda& DefinicionSanmina();
const DefinicionAddenda& DefinicionPepsico();
const DefinicionAddenda& DefinicionSanofi();
const DefinicionAddenda& DefinicionMabe();
const DefinicionAddenda& DefinicionPilgrims();
const DefinicionAddenda& DefinicionCommsa();
const DefinicionAddenda& DefinicionDupont();
const DefinicionAddenda& DefinicionAsofarma();
