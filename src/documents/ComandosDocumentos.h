#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct Sesion;
struct TipoDocumento;

// The command buttons of the documents browser.
enum class ComandoDocumento { Cancelar, EstatusSAT, DuplicarXML, VisualizarPDF, Enviar };

struct DefComandoDocumento {
  ComandoDocumento comando;
  const char* boton;     // object name
  const char* titulo;    // caption
  const char* permiso;   // flag that grants it (or p_todo)
  const char* negativa;  // refusal text after the login
};
const std::vector<DefComandoDocumento>& ComandosDocumentos();
const DefComandoDocumento& DefinicionDe(ComandoDocumento c);

// The selected row of the list, read from its cells.
struct FilaDocumento {
  QString serie;
  int folio = 0;
  QString nombre, status, correo, sucursal;
  double total = 0;
  QString uuid, rfc;
  static FilaDocumento DeCeldas(const QStringList& celdas);
};

// What a cancellation hands the cancellation-reason form.
struct DatosCancelacion {
  QString SucursalCan, SerieCan;
  int FolioCan = 0;
  double TotalFacCan = 0;
  QString UUIDCan, TipoDocumentoCan, RFCReceptorCan;
};

// The services the commands hand their work to. An empty one is a module not in
// this version yet: the command says so.
struct ServiciosDocumentos {
  // ConsultaEstatusSAT(series, folio, "PASIVA" or "MASIVO").
  std::function<bool(Sesion&, const QString& serie, int folio, const QString& modo)> consultaEstatusSAT;
  // Shows the cancellation-reason form, modeless.
  std::function<void(Sesion&, const DatosCancelacion&)> abreCancelacion;
  // MuestraDocumento("XML" or "PDF", header table, series, folio).
  std::function<void(Sesion&, const QString& modo, const QString& tabla, const QString& serie, int folio)>
      muestraDocumento;
  // EnviaDocumentoCorreo("Enviar", header table, series, folio, name, address).
  std::function<void(Sesion&, const QString& tabla, const QString& serie, int folio, const QString& nombre,
                     const QString& correo)>
      enviaCorreo;
  // Re-runs the browser's search (cmdbuscar_Click).
  std::function<void()> buscar;
};

// The state of the browser a command acts on.
struct ContextoComando {
  const TipoDocumento* tipo = nullptr;  // the listed kind (sTablaDocumento)
  QString textoTipo;                    // cmbDocumento's text
  bool listaVacia = true;               // EsGridVacio
  std::optional<FilaDocumento> fila;    // none: no data row selected
};

// Runs a command with its guards (permission, empty list, no row), in the order
// and with the texts of the browser. A failing database statement is reported
// and the browser stays usable.
void EjecutaComandoDocumento(Sesion& sesion, ComandoDocumento comando, const ContextoComando& contexto,
                             const ServiciosDocumentos& servicios);

// The load-time sweep: offers to query at the SAT the first document left in
// cancellation.
void BarridoEstatusCancelacion(Sesion& sesion, const ServiciosDocumentos& servicios);

inline const QString kTituloConfirmacion = QStringLiteral("Confirmación");
