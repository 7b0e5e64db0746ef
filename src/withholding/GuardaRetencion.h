#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "withholding/CapturaRetencion.h"
#include "withholding/ConsultaReporteRetencion.h"

struct Sesion;
class Conexion;

// The neighbours the issue step calls through; tests replace them.
struct GanchosRetencion {
  // Stamping of the sealed document (XML, PAC rotation, stamped XML); sets
  // bTimbradoRet and sErrorPACRet. Default: TimbraRetencion20.
  std::function<bool(Sesion&, const QString& serie, int folio)> timbra;
  // The printout. Default: ImprimeRetencion20.
  std::function<void(Sesion&, const ConsultaRetencion& sql, const QString& serie, int folio, int opcion,
                     bool IsPreview, bool KeepOpen, const QString& version)>
      imprime;
  // Runs inside the save's transaction right after the header row; tests throw
  // from it to try a failing save.
  std::function<void(Sesion&, const QString& serie, int folio)> trasEncabezado;
};

// The key of a combo item "key - description": the trimmed text before the first "-".
QString ClaveRetencion(const QString& item);

// Why a withheld tax's line may not take the kind of payment `tipoPago` (both
// combo items): c_TipoPagoRet gives it to another tax, which the SAT refuses
// (Reten20135). Empty when it is the tax's, or when the catalog does not have it
// (the rules before stamping then say so).
QString TipoPagoDeOtroImpuesto(Conexion& con, const QString& impuesto, const QString& tipoPago);

// ValidaCampoDocumento: the series of the capture into `sSerieRet`; true (stop)
// with "Seleccione una Serie, ..." when it is empty (a blank series passes).
bool ValidaCampoDocumento(Sesion& sesion, const CapturaRetencion& captura, QString& sSerieRet);
// TraeFolio: the next folio of the series: the highest stored plus 1, 1 for the
// first. A series belongs to one branch, so series and folio name one document.
// Inside a transaction it takes the series' lock, held to the commit, so that no
// other workstation's save draws the same folio.
int TraeFolio(Conexion& con, const QString& serie);
// ConfirmaPais / ConfirmaConceptoPago: the CLAVE of the CAT_PAISES or
// CAT_TIPOCONTRIBUYENTE row whose DESCRIPCION is the text, into `clave`; true
// when there is none. A failed lookup is reported and also answers true, so that
// the save stops instead of storing an empty key.
bool ConfirmaPais(Sesion& sesion, const QString& pais, QString& clave);
bool ConfirmaConceptoPago(Sesion& sesion, const QString& concepto, QString& clave);
// TraeRegimenSucursal: the regime key (CAT_REGIMENFISCAL) of the branch's
// REGIMEN, matched by key or description; "" when there is none.
QString TraeRegimenSucursal(Sesion& sesion, const QString& sucursal);

// A check of the save that refused the capture: its number (1 to 22), the control
// that takes the focus ("" when none) and the tab to show (-1 none).
struct FallaChequeoRetencion {
  int numero = 0;
  QString foco;
  int pestana = -1;
};
// The 22 checks of the save in order; the first that fails shows its message and
// is returned. Fills the three catalog keys of the payments-to-foreigners
// complement and empties the fields of an unticked no-beneficiary or beneficiary
// block, as the save stores them.
struct ClavesRetencion {
  QString pais, conceptoNoBeneficiario, conceptoBeneficiario;
};
std::optional<FallaChequeoRetencion> ChequeaRetencion(Sesion& sesion, CapturaRetencion& captura,
                                                     ClavesRetencion& claves);

struct ResultadoRetencion {
  int folio = 0;                 // 0: nothing was saved
  bool guardado = false;         // the document's rows are committed
  bool timbrado = false;         // the stamp is stored
  bool exito = false;            // generate: " RETENCIONES n GENERADA EXITOSAMENTE" was shown
  bool reinicia = false;         // the form is to be cleared (part A of the reset)
  bool reiniciaComplementos = false;  // and its complements (part B, after a generate)
  std::optional<FallaChequeoRetencion> chequeo;  // the check that refused the capture
  QString error;                 // the step that stopped the road
};

// cmdGenerar_Click / cmdPreview_Click without a window: the button checks (series,
// lines, certificate), then GuardaRetencion. `captura.iOpcionRetencion` tells
// generate (1) from preview (2).
ResultadoRetencion GeneraRetencion(Sesion& sesion, CapturaRetencion& captura, const GanchosRetencion& ganchos = {});

// GuardaRetencion: the 22 checks, then the document's rows (RETENCIONES,
// DETRETENCIONES, DIVIDENDOS, COMP_INTERESES, COMP_PAGOS_EXTRANJERO,
// COMP_RELACIONADOS) under the next folio of its series in one transaction, taken
// again when another workstation stored that folio first; then EmiteRetencion
// and, after a generate, the outcome message. A failure leaves nothing of the
// document.
ResultadoRetencion GuardaRetencion(Sesion& sesion, CapturaRetencion& captura, const QString& sSerieRet,
                                   const GanchosRetencion& ganchos = {});

struct ResultadoEmisionRetencion {
  bool timbrado = false;
  QString error;
  bool sinMarcas = false;  // stamped, its marks after the stamp not written (TextoTimbradoSinMarcas in `error`)
};
// EmiteRetencion: original string and seal, the document query, then at generate
// the stamping, GENFACTURA "A" once a stamp is stored, the PDF and DARUZAR 1 (the
// marks retried while another workstation holds the database); in
// preview the document on its layout, whose end removes it. A preview whose step
// fails removes what its save wrote. Database errors raise.
ResultadoEmisionRetencion EmiteRetencion(Sesion& sesion, const QString& serie, int folio, int opcion,
                                         const GanchosRetencion& ganchos = {});

// The clean-up of a previewed document, in one transaction: its rows of
// RETENCIONES, DETRETENCIONES, DATOSELECTRONICA, DIVIDENDOS, COMP_INTERESES,
// COMP_PAGOS_EXTRANJERO, COMP_RELACIONADOS and DATOS_RESPONSE. A stamped
// document is left whole: false.
bool BorraVistaPreviaRetencion(Conexion& con, const QString& serie, int folio);
