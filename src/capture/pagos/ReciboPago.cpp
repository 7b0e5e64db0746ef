/*
 * Checks a captured payment receipt, writes it to the database under a reserved folio and issues
 * it: original string and seal, XML, stamp, mark and printout. GeneraReciboPago and
 * VistaPreviaReciboPago share the path Chequea, GuardaReciboPago, EmiteReciboPago; the preview
 * leaves it before the XML and then deletes what it wrote. ChequeaRecibo has to run first, because
 * it sets sesion.iOpcionCaptura, which the later stages read, and corrects the capture itself
 * (catalog keys, cleaned texts, version, peso rate). Related documents and taxes are not in the
 * capture but in scratch tables, found by scratch folio, user and each payment's controlRP.
 */
#include "capture/pagos/ReciboPago.h"

#include <algorithm>

#include "capture/emision/AlmacenEmision.h"
#include "capture/emision/EmiteDocumento.h"
#include "capture/emision/EscrituraConFolio.h"
#include "capture/emision/ImpresionEmision.h"
#include "capture/emision/PacConfigurado.h"
#include "capture/pagos/AlmacenPagos.h"
#include "capture/pagos/CuentasPago.h"
#include "capture/pagos/GuardaImpuestosPago.h"
#include "capture/pagos/TotalesPagos.h"
#include "catalogs/CatalogosSat.h"
#include "catalogs/importacion/ImportacionCatalogos40.h"
#include "catalogs/ItemsCatalogo.h"
#include "cfdi/CadenaOriginal40.h"
#include "cfdi/XmlCfdi40.h"
#include "cfdi/XmlTimbrado40.h"
#include "company/VigenciaCertificado.h"
#include "pac/RotacionPacs.h"
#include "reports/ArPago.h"
#include "reports/ConsultasReporte.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "shell/Comandos.h"
#include "shell/ErroresFormas.h"
#include "shell/LimpiezaTexto.h"
#include "cfdi/HoraExpedicion.h"

namespace {

namespace almacen = AlmacenEmision;

const QString kTitulo = QStringLiteral("TRAMELOX");
const QString kReciboPago = QStringLiteral("Recibo de Pago");
const QString kTipoSerie = QStringLiteral("Pagos");
const QString kEncabezado = QStringLiteral("PAGOS");
const QString kDetalle = QStringLiteral("DETPAGOS");
// ValidaPagos compares the payment's currency with this whole text, not with its code, before it
// forces the rate to 1.
const QString kPesos = QStringLiteral("MXN - Peso Mexicano");
// Number of attempts handed to EscribeConFolio for one receipt.
constexpr int kIntentosFolio = 20;

// SAT codes of the header: each only when its field is not blank.
const struct {
  // Name of the capture field the code is read from; the same field is marked when the catalog
  // does not know the code.
  const char* control;
  int catalogo;
  const char* mensaje;  // nullptr: the postal code's own message, which names the workbook to import
  bool textoEntero;  // the whole text is the code (the place of issue)
  bool conRelacion;  // only with chkTipoRelacion ticked
} kCodigosSat[] = {
    {"txtTipoDeComprobante", kCatTipoComprobante, "El Tipo de Comprobante no es Válido.", false, false},
    {"txtLugarExpedicion", kCatCodigoPostal, nullptr, true, false},
    {"txtResidenciaFiscal", kCatPais, "La Residencia Fiscal no es válida.", false, false},
    {"txtUsoCFDI", kCatUsoCFDI, "El Uso CFDI no es Válido.", false, false},
    {"txtTipoRelacion", kCatTipoRelacion, "El Tipo Relación no es válido.", false, true},
};

// The receptor texts cleaned before the save, in order; the account only when given.
const struct {
  const char* control;
  bool soloConTexto;
} kLimpiezas[] = {
    {"txtLugarExpedicion", false}, {"txtNumCtaPag", true}, {"txtNombreCliente", false}, {"txtDireccion", false},
    {"txtColonia", false},         {"txtCiudad", false},   {"txtEstado", false},        {"txtCodigoPostal", false},
};


// Null, empty and whitespace-only texts all count as blank, unlike a plain isEmpty test, for which
// "  " is a text.
bool EsBlanco(const QString& texto) { return texto.trimmed().isEmpty(); }
QString Clave(const QString& texto) { return ObtenerClaveTexto(texto, QStringLiteral("-"), -1); }
QString Clave(const CapturaDocumento& c, const QString& control) { return Clave(c.Texto(control)); }

// Returns true on every call so that a validator can end with it: in the helpers that use it, true
// means "refused". FallaPago, ValidaPagos and ChequeaRecibo use the opposite sense, where false
// stops the command.
bool Rechaza(Mensajes& m, EstadoCampos& e, const QString& control, const QString& texto, const QString& titulo) {
  e.Marca(control);
  m.Muestra(texto, titulo, Icono::Exclamacion);
  return true;
}

// ConfiguraRFC of the payment form: the layout of an RFC; txtRFC carries the mark.
bool ConfiguraRFCPago(Mensajes& m, const QString& texto, EstadoCampos& e) {
  // ValidaPagos also calls this for the bank RFCs of each payment, so txtRFC is marked or cleared
  // for those too.
  if (EsRFCValido(texto)) {
    e.Limpia(QStringLiteral("txtRFC"));
    return false;
  }
  return Rechaza(m, e, QStringLiteral("txtRFC"), QStringLiteral("Configuración del RFC no válida"),
                 QStringLiteral("TRAMELOX (validando RFC)"));
}

// ValidaCampoDocumento of the payment form: a kind chosen and the typed series
// registered for the branch as a "Pagos" series.
bool ValidaCampoDocumentoPago(Sesion& s, const CapturaDocumento& c, QString& serie, EstadoCampos& e) {
  // Emptied first, so a refusal leaves the caller with no series from an earlier try.
  serie.clear();
  // The empty text passed on makes ValidaRequeridoPago refuse in any case; the call is there for
  // its mark and message and returns true.
  if (c.Texto(QStringLiteral("cmbDocumento")).isEmpty())
    return ValidaRequeridoPago(*s.mensajes, QStringLiteral("cmbDocumento"), {}, e);
  // No result and an empty result are both refused. The series handed back is the one the lookup
  // returned, not the one typed, and the later saving and printing use that spelling.
  const auto registrada = almacen::SerieDeCaptura(*s.oConexion, c.Texto(QStringLiteral("cmbSucursal")), kTipoSerie,
                                                  c.Texto(QStringLiteral("txtSerie")).trimmed());
  if (registrada && !registrada->isEmpty()) {
    serie = *registrada;
    return false;
  }
  s.mensajes->Muestra(QStringLiteral("No ha ingresado la Serie en Formato de Impresion para ") + kTipoSerie +
                          QStringLiteral(" en los Sellos Digitales."),
                      QStringLiteral("TRAMELOX (validando folios)"), Icono::Exclamacion);
  return true;
}

// A fault of ValidaPagos: its message with the program's title and no icon.
bool FallaPago(Mensajes& m, EstadoCampos& e, const QString& foco, const QString& texto) {
  // An empty foco leaves e.foco as it was, so a field chosen by an earlier check is not lost. The
  // result is false in every case, ready to be returned from ValidaPagos.
  if (!foco.isEmpty()) e.foco = foco;
  m.Muestra(texto, kTituloAplicacion, Icono::Ninguno);
  return false;
}

// ---- Save ----

// A scratch tax outside the SAT catalog stops the save with its message.
struct ImpuestoInvalido {
  // The tax as it was captured, quoted in the message to the user.
  QString valor;
};

// Blank or non-numeric text gives a null of type int instead of 0: " 12 " becomes 12, while "" and
// "A1" become null. A blank previous folio is therefore told apart from folio 0.
QVariant Entero(const QString& texto) {
  bool ok = false;
  const int n = texto.trimmed().toInt(&ok);
  return ok ? QVariant(n) : QVariant(QMetaType::fromType<int>());
}

// Keeps the Decimal itself inside the QVariant, so an amount does not pass through a double on its
// way to the insert.
QVariant Importe(const Decimal& d) { return QVariant::fromValue(d); }

// Rows of the receipt: a text the form left empty is stored as "", never NULL.
void Inserta(Conexion& con, const QString& tabla, const QStringList& columnas, QVariantList valores) {
  // Only null strings are changed. A null int from Entero has another type and stays null, and an
  // empty but non-null string needs no change. The list is taken by value, so the caller's own is
  // untouched.
  for (QVariant& v : valores)
    if (v.typeId() == QMetaType::QString && v.toString().isNull()) v = QStringLiteral("");
  con.Inserta(tabla, columnas, valores);
}

// What the inserts of one write attempt share. It is built anew for each attempt, so folio and
// ahora belong to that attempt and its rows carry the same time. Session and capture are held by
// reference and must outlive it.
struct Contexto {
  Sesion& sesion;
  const ReciboCapturado& recibo;
  QString serie;
  int folio = 0;
  QDateTime ahora;
};

// Writes the PAGOS row. A payment CFDI has currency XXX and zero subtotal and total; the money
// itself goes to RECEPCION_PAGOS and Totales_pagos.
void InsertaEncabezado(Conexion& con, const Contexto& x) {
  const CapturaDocumento& c = x.recibo.captura;
  auto t = [&](const char* control) { return c.Texto(QString::fromLatin1(control)); };
  auto v = [&](const char* control) { return c.Valor(QString::fromLatin1(control)); };
  auto may = [&](const char* control) { return CONVERTIRMAY(t(control)); };
  auto clave = [&](const char* control) { return Clave(t(control)); };
  const QString sucursal = t("cmbSucursal");
  // A numeric branch is stored as a number and any other as its text: "3" gives 3, "NORTE" stays
  // "NORTE".
  const QVariant sucursalValor = Entero(sucursal).isNull() ? QVariant(sucursal) : Entero(sucursal);
  // Some values are derived here. The issue date is set back 120 seconds, so 10:00:00 is stored as
  // 09:58:00, while cuando keeps the unshifted time. The VAT percentage is rounded to a whole
  // number, 16.00 giving 16. retiva is the sum of the two retentions that retencion1 and
  // retencion2 store apart: 10 and 5 give 15, 10 and 5.
  const std::vector<std::pair<const char*, QVariant>> columnas = {
      {"cancelada", 0}, {"sucursal", sucursalValor}, {"folio", x.folio}, {"serie", x.serie},
      {"moneda", QStringLiteral("XXX")}, {"tipocambio", 0},
      {"fecha", HoraDeExpedicion(con, t("txtLugarExpedicion"), x.ahora).addSecs(-120)}, {"subtotal", 0},
      {"totalimpuesto", Importe(v("tdbImpuesto"))}, {"ieps", Importe(v("tdbIeps"))},
      {"porcentajeieps", Importe(v("tdbPorcentajeIeps"))}, {"descripdescuento", QString()}, {"descuento", 0},
      {"total", 0}, {"cliente", QStringLiteral("1")}, {"nombre", t("txtNombreCliente")},
      {"direccion", may("txtDireccion")}, {"colonia", may("txtColonia")}, {"ciudad", may("txtCiudad")},
      {"estado", may("txtEstado")}, {"delegacion", may("txtDelegacion")}, {"cp", t("txtCodigoPostal")},
      {"rfc", t("txtRFC")}, {"pais", may("txtPais")}, {"plazo", 0}, {"vendedor", 1},
      {"nomvendedor", x.sesion.sUsuario}, {"folioanterior", Entero(t("txtFolioAnterior"))},
      {"serieanterior", t("txtSerieAnterior")}, {"correo", t("txtCorreoElectronico")},
      {"observaciones", may("txtObservaciones")}, {"genfactura", QStringLiteral("S")},
      {"ingresopor", t("txtIngresoPor")},
      {"porcentajeiva", v("tdbPorcentajeIva").Redondea(0).Texto(0).toInt()}, {"impuestopartida", 0},
      {"pagare", t("sTextoPagare")}, {"garantia", t("sTextoGarantia")}, {"servicio", t("sTextoServicio")},
      {"promocion", t("sTextoPromocion")}, {"cupon", t("sTextoCupon")}, {"Desgloce", 1},
      {"retiva", Importe(v("tdbRetencionIVA") + v("tdbOtrasRetenciones"))}, {"retisr", Importe(v("tdbRetencionISR"))},
      {"retencion1", Importe(v("tdbRetencionIVA"))}, {"retencion2", Importe(v("tdbOtrasRetenciones"))},
      {"descripret1", t("txtDescripRet1")}, {"descripret2", t("txtDescripRet2")},
      {"Letra", QStringLiteral("(CERO PESOS 00/100 M.N.)")}, {"que", QStringLiteral("A")},
      {"quien", x.sesion.sUsuario}, {"cuando", x.ahora}, {"donde", x.sesion.sNombrePC}, {"MetodoPago", QString()},
      {"LugarExpedicion", t("txtLugarExpedicion")}, {"Regimen", clave("txtRegimen")},
      {"NumCtaPag", t("txtNumCtaPag")}, {"COMPLEMENTO", QStringLiteral("CRPagos2.0")}, {"FORMAPAGO", QString()},
      {"TIPODECOMPROBANTE", clave("txtTipoDeComprobante")}, {"CONFIRMACION", t("txtConfirmacion")},
      {"COMP_RELACIONADOS", c.Marca(QStringLiteral("chkTipoRelacion")) ? 1 : 0},
      {"RESIDENCIAFISCAL", clave("txtResidenciaFiscal")}, {"NUMREGIDTRIB", t("txtNumIdentificadorReceptor")},
      {"USOCFDI", clave("txtUsoCFDI")}, {"TOTALIMPUESTOSTRASLADADOS", 0}, {"TOTALIMPUESTOSRETENIDOS", 0},
      {"ADDENDA", QString()}, {"VERSIONCFDI", QStringLiteral("4.0")},
      {"REGIMENFISCALRECEPTOR", clave("txtRegimenFiscalReceptor")}, {"EXPORTACION", QStringLiteral("01")},
  };
  QStringList nombres;
  QVariantList valores;
  // Splits the pairs into two parallel lists; keeping each column beside its value above prevents
  // the two from drifting apart when a column is added.
  for (const auto& [n, valor] : columnas) {
    nombres << QString::fromLatin1(n);
    valores << valor;
  }
  Inserta(con, kEncabezado, nombres, valores);
}

// A payment CFDI carries a single concept with fixed keys, quantity 1 and zero amounts, so nothing
// is read from the captured fields here and partida is the constant 1.
void InsertaConcepto(Conexion& con, const Contexto& x) {
  Inserta(con, kDetalle,
              {"folio", "serie", "partida", "articulo", "descripcion", "cantidad", "unidad", "precio", "impuesto",
               "descuentoart", "importe", "que", "quien", "cuando", "donde", "CONTROL", "CLAVEPRODSERV", "CLAVEUNIDAD",
               "CLAVEPREDIAL", "ObjetoImp"},
              {x.folio, x.serie, 1, QString(), QStringLiteral("PAGO"), 1, QStringLiteral("ACT"), 0, 0, 0, 0,
               QStringLiteral("A"), x.sesion.sUsuario, x.ahora, x.sesion.sNombrePC, 0, QStringLiteral("84111506"),
               QStringLiteral("ACT"), QString(), QStringLiteral("01")});
}

// partida is the payment's position in the receipt, counted from 1, while controlRP is the
// capture's own key that ties the payment to its documents and taxes. Both are stored, as neither
// can be derived from the other. The payment date has no time of day and is saved as noon: 15
// March becomes 15 March 12:00.
void InsertaPago(Conexion& con, const Contexto& x, const PagoCapturado& p, int partida) {
  // ChequeaRecibo fills the version only when the text is empty; after trimming, a text of spaces
  // falls back to "2.0" here as well.
  const QString version = x.recibo.captura.Texto(QStringLiteral("txtVersion")).trimmed();
  Inserta(con, QStringLiteral("RECEPCION_PAGOS"),
              {"SERIE", "FOLIO", "VERSION", "FECHAPAGO", "FORMADEPAGOP", "MONEDAP", "TIPOCAMBIOP", "MONTO",
               "NUMOPERACION", "RFCEMISORCTAORD", "NOMBANEXTORD", "CTAORDENANTE", "RFCEMISORCTABEN", "CTABENEFICIARIO",
               "TIPOCADPAGO", "CERTPAGO", "CADPAGO", "SELLOPAGO", "TOTALIMPUESTOSTRASLADADOS", "TOTALIMPUESTOSRETENIDOS",
               "PARTIDA", "CONTROL_RP"},
              {x.serie, x.folio, version.isEmpty() ? QStringLiteral("2.0") : version, QDateTime(p.fecha, QTime(12, 0)),
               Clave(p.formaPago), Clave(p.moneda), Importe(p.tipoCambio), Importe(p.monto), p.numOperacion.trimmed(),
               p.rfcEmisorCtaOrd.trimmed(), p.nomBancoOrdExt.trimmed(), p.ctaOrdenante.trimmed(),
               p.rfcEmisorCtaBen.trimmed(), p.ctaBeneficiario.trimmed(), Clave(p.tipoCadPago), p.certPago.trimmed(),
               p.cadPago.trimmed(), p.selloPago.trimmed(), 0, 0, partida, p.controlRP});
}

// Copies the scratch documents of one payment to PAGOS_DETDR under the final series and folio. The
// scratch rows are only read, so another attempt with another folio can copy them again. No rows
// simply means no inserts.
void CopiaDocumentos(Conexion& con, const Contexto& x, int control) {
  const QString quien = x.sesion.sUsuario;
  Registros r = con.Consulta(
      "SELECT PARTIDA, IDDOCUMENTO, SERIEF, FOLIOF, MONEDADR, TIPOCAMBIODR, METODOPAGODR, NUMPARCIALIDAD, IMPSALDOANT, "
      "IMPPAGADO, IMPSALDOINSOLUTO, CONTROL_RP, EQUIVALENCIA_DR, OBJETO_IMP_DR FROM TEMP_PAGOS_DETDR "
      "WHERE FOLIO_TEMP = ? AND QUIEN = ? AND CONTROL_RP = ? ORDER BY PARTIDA",
      {x.recibo.folioTempDRPago, quien, control});
  // Columns with the same name in both tables, copied as read. A new one must be added both here
  // and to the SELECT above. SERIEF is left out because it is trimmed first.
  static const QStringList kCopiadas = {"PARTIDA",         "IDDOCUMENTO",  "FOLIOF",      "MONEDADR",
                                        "TIPOCAMBIODR",    "METODOPAGODR", "NUMPARCIALIDAD", "IMPSALDOANT",
                                        "IMPPAGADO",       "IMPSALDOINSOLUTO", "CONTROL_RP", "EQUIVALENCIA_DR",
                                        "OBJETO_IMP_DR"};
  while (r.Siguiente()) {
    QStringList columnas{"SERIE", "FOLIO", "SERIEF"};
    QVariantList valores{x.serie, x.folio, r.Texto(QStringLiteral("SERIEF")).trimmed()};
    for (const QString& c : kCopiadas) {
      columnas << c;
      valores << r.Valor(c);
    }
    Inserta(con, QStringLiteral("PAGOS_DETDR"), columnas, valores);
  }
}

// Copies the scratch taxes of one payment, turning each tax into its catalog key. The subquery
// accepts the key or the description, so "002" and "IVA" both end as 002; its ordering and LIMIT 1
// keep it to one predictable value when several rows match.
void CopiaImpuestos(Conexion& con, const Contexto& x, int control) {
  Registros r = con.Consulta(
      QStringLiteral("SELECT T.TIPO_IMPUESTO, T.BASE, T.IMPUESTO, "
                     "(SELECT C.C_IMPUESTO FROM CAT_IMPUESTO C WHERE C.C_IMPUESTO = T.IMPUESTO OR C.DESCRIPCION = "
                     "T.IMPUESTO ORDER BY C.C_IMPUESTO LIMIT 1) AS CLAVE, T.TIPO_FACTOR, T.TASA_OCUOTA, T.IMPORTE, "
                     "T.CONTROL_RP, T.PARTIDA_DR, T.PARTIDA_IMPUESTO FROM TEMP_IMPUESTOS_PAGOS_DR T "
                     "WHERE T.FOLIO_TEMP = ? AND T.QUIEN = ? AND T.CONTROL_RP = ? "
                     "ORDER BY T.PARTIDA_DR, T.PARTIDA_IMPUESTO"),
      {x.recibo.folioTempDRPago, x.sesion.sUsuario, control});
  while (r.Siguiente()) {
    // A null key means that neither key nor description matched. The exception leaves the whole
    // write and is caught in GuardaReciboPago, which shows the text as it was captured.
    if (r.EsNulo(QStringLiteral("CLAVE"))) throw ImpuestoInvalido{r.Texto(QStringLiteral("IMPUESTO"))};
    // Calls the connection directly and not the local Inserta, so nulls read from the scratch
    // table are passed on unchanged.
    con.Inserta(QStringLiteral("Impuestos_pagos_dr"),
                {"Serie", "Folio", "Tipo_impuesto", "Base", "Impuesto", "Tipo_factor", "Tasa_ocuota", "Importe",
                 "Control_rp", "Partida_dr", "Partida_impuesto"},
                {x.serie, x.folio, r.Valor(QStringLiteral("TIPO_IMPUESTO")), r.Valor(QStringLiteral("BASE")),
                 r.Texto(QStringLiteral("CLAVE")), r.Valor(QStringLiteral("TIPO_FACTOR")),
                 r.Valor(QStringLiteral("TASA_OCUOTA")), r.Valor(QStringLiteral("IMPORTE")),
                 r.Valor(QStringLiteral("CONTROL_RP")), r.Valor(QStringLiteral("PARTIDA_DR")),
                 r.Valor(QStringLiteral("PARTIDA_IMPUESTO"))});
  }
}

// A scratch folio of 0 means there are no scratch taxes to read, so the totals are worked out from
// an empty tax list without a query. The same connection that is writing the receipt does the
// reading.
void InsertaTotales(Conexion& con, const Contexto& x) {
  // The totals of the payments being saved, not those the form last showed.
  const TotalesPago t = ::CalculaTotalesPagos(
      x.recibo.pagos, x.recibo.folioTempDRPago == 0
                          ? std::vector<AlmacenPagos::ImpuestoCaptura>{}
                          : AlmacenPagos(con, x.sesion.sUsuario).ImpuestosCaptura(x.recibo.folioTempDRPago));
  Inserta(con, QStringLiteral("Totales_pagos"),
              {"Serie", "Folio", "Total_retenciones_iva", "Total_retenciones_isr", "Total_retenciones_ieps",
               "Total_traslado_base_iva16", "Total_traslado_iva16", "Total_traslado_base_iva8", "Total_traslado_iva8",
               "Total_traslado_base_iva0", "Total_traslado_iva0", "Total_traslado_base_iva_exento", "Monto_total_pagos",
               "Que", "Quien", "Cuando", "Donde"},
              {x.serie, x.folio, Importe(t.retencionesIVA), Importe(t.retencionesISR), Importe(t.retencionesIEPS),
               Importe(t.trasBaseIVA16), Importe(t.trasImpIVA16), Importe(t.trasBaseIVA8), Importe(t.trasImpIVA8),
               Importe(t.trasBaseIVA0), Importe(t.trasImpIVA0), Importe(t.trasBaseIVAEx), Importe(t.montoTotalPagos),
               QStringLiteral("A"), x.sesion.sUsuario, x.ahora, x.sesion.sNombrePC});
}

// Writes all rows of one receipt: header, concept, relations, then each payment with its documents
// and taxes, and the totals last. encabezadoHecho becomes true only after the header insert has
// returned, so if an exception follows, the caller can tell a failed header from a failure further
// on.
void EscribeRecibo(Conexion& con, const Contexto& x, const GanchosEmision& g, bool* encabezadoHecho) {
  InsertaEncabezado(con, x);
  *encabezadoHecho = true;
  // Optional hook that runs inside the write, between header and details; an exception from it
  // stops the remaining inserts. The hook after each payment works the same way.
  if (g.trasEncabezado) g.trasEncabezado(x.sesion, x.serie, x.folio);
  InsertaConcepto(con, x);
  const CapturaDocumento& c = x.recibo.captura;
  // Relations left in the capture with the box unticked are not written. Only the first two
  // characters of the relation type are stored, so a text beginning "04 - " gives "04".
  if (c.Marca(QStringLiteral("chkTipoRelacion")))
    for (const CfdiRelacionadoDocumento& r : c.relacionados)
      Inserta(con, QStringLiteral("COMP_RELACIONADOS"), {"FOLIO", "SERIE", "TIPORELACION", "UUID", "FECHA"},
                  {x.folio, x.serie, r.tipoRelacion.left(2), r.uuid, x.ahora});
  int partida = 0;
  // The position grows with the order of the list, whereas documents and taxes are looked up by
  // controlRP. Payments can thus be numbered 1, 2, 3 whatever their control numbers are.
  for (const PagoCapturado& p : x.recibo.pagos) {
    ++partida;
    InsertaPago(con, x, p, partida);
    CopiaDocumentos(con, x, p.controlRP);
    CopiaImpuestos(con, x, p.controlRP);
    GuardaImpuestosPago(con, x.serie, x.folio, p.controlRP, partida, false);
    GuardaImpuestosPago(con, x.serie, x.folio, p.controlRP, partida, true);
    if (g.trasPago) g.trasPago(x.sesion, x.serie, x.folio, partida);
  }
  InsertaTotales(con, x);
}

void ReportaError(Sesion& s, const ErrorBD& e) { ReportaGuardadoFallido(s, QStringLiteral("el recibo de pago"), e); }

// The common part of both commands: flags cleared, then the checks.
bool Chequea(Sesion& s, ReciboCapturado& recibo, bool vistaPrevia, ResultadoComando& r, EstadoCampos& e) {
  // These flags live in the session and outlast a command. GeneraReciboPago reads sErrorInsercion
  // and bTimbrado at its end, so a leftover from an earlier receipt would falsify the outcome of
  // this one.
  s.sErrorInsercion.clear();
  s.bTimbrado = false;
  s.sErrorPAC.clear();
  try {
    // A database error during the checks is shown and counts as a refusal, so neither command goes
    // on to save. The series found on the way is kept in r.serieDocumento for the later steps.
    r.chequeado = ChequeaRecibo(s, recibo, vistaPrevia, r.serieDocumento, e);
  } catch (const ErrorBD& error) {
    s.mensajes->Muestra(error.texto, kTituloAplicacion, Icono::Exclamacion);
    r.chequeado = false;
  }
  return r.chequeado;
}

}  // namespace

// True means the field is missing. A filled field also loses the mark of an earlier try.
bool ValidaRequeridoPago(Mensajes& mensajes, const QString& control, const QString& texto, EstadoCampos& estado) {
  if (!EsBlanco(texto)) {
    estado.Limpia(control);
    return false;
  }
  // Drops the three-letter prefix of the control for the message: "txtUsoCFDI" is shown as
  // "UsoCFDI". Callers must pass names with a prefix of that length.
  const QString nombre = control.mid(3);
  return Rechaza(mensajes, estado, control, QStringLiteral("El campo ") + nombre + QStringLiteral(" es requerido"),
                 QStringLiteral("TRAMELOX (Validando  el campo ") + nombre + u')');
}

// Returns true when every payment passes, and stops at the first fault with one payment's message.
// It also changes the list: peso payments get rate 1, and those already visited keep it even if a
// later payment is refused.
bool ValidaPagos(Sesion& sesion, std::vector<PagoCapturado>& pagos, int folioTempDRPago, EstadoCampos& e) {
  Mensajes& m = *sesion.mensajes;
  if (pagos.empty()) return FallaPago(m, e, {}, QStringLiteral("No hay pagos capturados en el recibo."));
  AlmacenPagos almacenPagos(*sesion.oConexion, sesion.sUsuario);
  for (size_t i = 0; i < pagos.size(); ++i) {
    PagoCapturado& p = pagos[i];
    // Messages count payments from 1, the index from 0.
    const QString n = QString::number(i + 1);
    const QString forma = p.formaPago.trimmed();
    if (p.formaPago.isEmpty())
      return FallaPago(m, e, QStringLiteral("txtFormaDePagoP"), QStringLiteral("Seleccione una Forma de Pago para el Pago ") + n);
    if (EsBlanco(p.moneda))
      return FallaPago(m, e, QStringLiteral("txtMonedaP"), QStringLiteral("Seleccione la moneda para el Pago ") + n);
    // The order of the three cases matters. The exact peso text overrides whatever rate was typed;
    // then a zero rate is refused; then a rate of 1 for a code other than MXN. A payment in "USD -
    // ..." fails with 0 or 1 and passes with 17.25, while a bare "MXN" passes with 1.
    if (p.moneda == kPesos) {
      p.tipoCambio = Decimal(1);  // this payment's own rate, whichever payment is being edited
    } else if (p.tipoCambio.EsCero()) {
      return FallaPago(m, e, QStringLiteral("TDBTipoCambioP"),
                       QStringLiteral("El Tipo de cambio del Pago ") + n + QStringLiteral(", no puede ser Cero."));
    } else if (p.tipoCambio == Decimal(1) && p.moneda.section(QStringLiteral(" - "), 0, 0).trimmed() != u"MXN") {
      // The peso's own rate, which no PAC stamps for another currency without a confirmation key.
      return FallaPago(m, e, QStringLiteral("TDBTipoCambioP"),
                       QStringLiteral("El Tipo de cambio del Pago ") + n +
                           QStringLiteral(", en una moneda distinta de MXN, no puede ser 1: escriba el del día del pago."));
    }
    if (p.monto.EsCero())
      return FallaPago(m, e, {}, QStringLiteral("El Monto del Pago ") + n + QStringLiteral(" es Requerido"));
    // A bad RFC brings two messages: first the one of ConfiguraRFCPago about the layout, then this
    // one, which names the payment. The empty focus keeps whatever the first one set.
    if (!EsBlanco(p.rfcEmisorCtaOrd) && ConfiguraRFCPago(m, p.rfcEmisorCtaOrd, e))
      return FallaPago(m, e, {}, QStringLiteral("El RFC Emisor Cuenta Ordenante no es válido para el Pago ") + n);
    // XEXX010101000 is the SAT's generic RFC for foreigners. It does not identify a bank, so the
    // bank's name has to be given.
    if (p.rfcEmisorCtaOrd.trimmed() == QLatin1String("XEXX010101000") && p.nomBancoOrdExt.isEmpty())
      return FallaPago(m, e, QStringLiteral("txtNomBancoOrdExt"),
                       QStringLiteral("El campo Nombre del Banco Ordenante es requerido para el Pago ") + n);
    if (!EsBlanco(p.rfcEmisorCtaBen) && ConfiguraRFCPago(m, p.rfcEmisorCtaBen, e))
      return FallaPago(m, e, {}, QStringLiteral("El RFC Emisor Cuenta Beneficiario no es válido para el Pago ") + n);
    if (!p.tipoCadPago.isEmpty() && p.cadPago.isEmpty())
      return FallaPago(m, e, QStringLiteral("txtCadPago"),
                       QStringLiteral("El campo Cadena Pago es requerido para el Pago ") + n);
    // The accounts against their form of payment's patterns in c_FormaPago, as the SAT's rules check them.
    Conexion& con = *sesion.oConexion;
    // An empty result means the account is accepted; otherwise the text is the end of the sentence
    // and is joined after the payment number. The last argument is true for the paying account and
    // false for the receiving one.
    if (const QString r = RevisaCuentaPago(con, forma, p.ctaOrdenante.trimmed(), true); !r.isEmpty())
      return FallaPago(m, e, QStringLiteral("txtCtaOrdenante"), QStringLiteral("La cuenta Ordenante del Pago ") + n + r);
    if (const QString r = RevisaCuentaPago(con, forma, p.ctaBeneficiario.trimmed(), false); !r.isEmpty())
      return FallaPago(m, e, QStringLiteral("txtCtaBeneficiario"), QStringLiteral("La cuenta Beneficiario del Pago ") + n + r);
    // With scratch folio 0 the condition is already true and no query is made. Otherwise the
    // documents are looked up by this payment's own controlRP, so those of another payment do not
    // count.
    if (folioTempDRPago == 0 || almacenPagos.Documentos(folioTempDRPago, p.controlRP).empty())
      return FallaPago(m, e, QStringLiteral("MSFGDR"),
                       QStringLiteral("No se han ingresado Documentos relacionados al pago ") + n + QStringLiteral("."));
  }
  return true;
}

// Returns true when the receipt may be saved, and leaves the registered series in serie. It is
// more than a test: it rewrites texts in the capture that InsertaEncabezado later stores, so
// saving must use this same object.
bool ChequeaRecibo(Sesion& s, ReciboCapturado& recibo, bool vistaPrevia, QString& serie, EstadoCampos& e) {
  Mensajes& m = *s.mensajes;
  CapturaDocumento& c = recibo.captura;
  // EmiteReciboPago later reads this to choose between printing only (2) and stamping (1), and the
  // schema check in GuardaReciboPago runs only for 1.
  s.iOpcionCaptura = vistaPrevia ? 2 : 1;
  // Checked alone and first because the series lookup that follows needs the branch.
  if (c.Texto(QStringLiteral("cmbSucursal")).isEmpty()) {
    ValidaRequeridoPago(m, QStringLiteral("cmbSucursal"), {}, e);
    return false;
  }
  // Both results are computed before either is tested, so a missing series and a missing place of
  // issue are reported in the same pass.
  const bool sinSerie = ValidaCampoDocumentoPago(s, c, serie, e);
  const bool sinLugar = ValidaRequeridoFactura(m, QStringLiteral("txtLugarExpedicion"),
                                               c.Texto(QStringLiteral("txtLugarExpedicion")), e);
  if (sinSerie || sinLugar) return false;
  // Both lists hold the same three fields; only the order in which their messages appear differs.
  const QStringList requeridos =
      vistaPrevia ? QStringList{"txtTipoDeComprobante", "txtRegimenFiscalReceptor", "txtUsoCFDI"}
                  : QStringList{"txtTipoDeComprobante", "txtUsoCFDI", "txtRegimenFiscalReceptor"};
  bool falta = false;
  // The call stands to the left of || on purpose: with falta first, the loop would stop checking
  // and marking fields after the first missing one.
  for (const QString& control : requeridos) falta = ValidaRequeridoPago(m, control, c.Texto(control), e) || falta;
  if (falta) return false;
  const bool relacion = c.Marca(QStringLiteral("chkTipoRelacion"));
  if (relacion &&
      ValidaRequeridoPago(m, QStringLiteral("txtTipoRelacion"), c.Texto(QStringLiteral("txtTipoRelacion")), e))
    return false;
  if (EsBlanco(c.Texto(QStringLiteral("txtRFC")))) {
    Rechaza(m, e, QStringLiteral("txtRFC"), QStringLiteral("El RFC es requerido,"), kTitulo);
    return false;
  }
  if (ConfiguraRFCPago(m, c.Texto(QStringLiteral("txtRFC")), e)) return false;
  // Blank fields are skipped, as is the relation type when its box is unticked. For the rest, an
  // empty key from the catalog means an unknown code and ends the checks.
  for (const auto& r : kCodigosSat) {
    const QString control = QString::fromLatin1(r.control);
    if ((r.conRelacion && !relacion) || EsBlanco(c.Texto(control))) continue;
    const QString codigo = r.textoEntero ? c.Texto(control) : Clave(c, control);
    const QString clave = ObtenerClaveCatalogo(*s.oConexion, codigo, r.catalogo);
    if (clave.isEmpty()) {
      Rechaza(m, e, control, r.mensaje ? QString::fromUtf8(r.mensaje) : LugarExpedicionFueraDeCatalogo(codigo),
              kTitulo);
      return false;
    }
    // A key in another case or by its description: the receipt stores the catalog's key.
    if (!r.textoEntero && clave != codigo) c.textos[control] = ItemDeCatalogo(*s.oConexion, clave, r.catalogo);
  }
  // The cleaned text replaces the captured one, since the header insert reads it from there. The
  // place of issue is cleaned only after its catalog lookup above.
  for (const auto& l : kLimpiezas) {
    const QString control = QString::fromLatin1(l.control);
    if (l.soloConTexto && EsBlanco(c.Texto(control))) continue;
    c.textos[control] = LimpiaTexto(c.Texto(control));
  }
  if (relacion && c.relacionados.empty()) {
    m.Muestra(QStringLiteral("Debe insertar comprobantes relacionados en la factura"),
              QStringLiteral("TRAMELOX (validando partidas)"), Icono::Exclamacion);
    return false;
  }
  if (c.Texto(QStringLiteral("txtVersion")).isEmpty()) c.textos[QStringLiteral("txtVersion")] = QStringLiteral("2.0");
  if (!ValidaPagos(s, recibo.pagos, recibo.folioTempDRPago, e)) return false;
  // Both functions report a problem with true, hence the negations. They come last, once the
  // capture itself has passed, and the key is not looked at if the certificate is refused.
  return !ValidaVigenciaCertificado(s, serie) && !ValidaLlaveSerie(s, serie);
}

// Returns 0, after its own message, when the series is not registered as a "Pagos" series for the
// branch.
int TraeFolioPago(Sesion& sesion, const QString& sucursal, const QString& serie) {
  Conexion& con = *sesion.oConexion;
  if (almacen::ExisteSerie(con, serie, sucursal.trimmed(), kTipoSerie))
    return almacen::SiguienteFolio(con, kEncabezado, serie);
  sesion.mensajes->Muestra(QStringLiteral("No existe la Serie:\" ") + serie +
                               QStringLiteral("\" para RECIBOS DE PAGO , Ingrese la Serie en Foliacion por favor."),
                           QStringLiteral("TRAMELOX (validando folios)"), Icono::Exclamacion);
  return 0;
}

// Writes the receipt and then issues it. guardado becomes true as soon as the rows are written and
// stays so if the issue fails, so callers must look at emision as well. The early returns before
// that point have shown their own message or reported the error.
ResultadoGuardado GuardaReciboPago(Sesion& sesion, ReciboCapturado& recibo, const QString& serie,
                                   const GanchosEmision& ganchos) {
  ResultadoGuardado r;
  Conexion& con = *sesion.oConexion;
  try {
    // Only the test against 0 matters here; the folio actually used comes from ReservaFolio below.
    if (TraeFolioPago(sesion, recibo.captura.Texto(QStringLiteral("cmbSucursal")), serie) == 0) return r;
  } catch (const ErrorBD& e) {
    ReportaError(sesion, e);
    return r;
  }
  EscrituraConFolio escritura;
  escritura.intentos = kIntentosFolio;
  escritura.reserva = [&] { return almacen::ReservaFolio(con, kEncabezado, serie); };
  escritura.existe = [&](int folio) { return almacen::ExisteDocumento(con, kEncabezado, serie, folio); };
  // Runs once for each attempt, with a fresh Contexto for that folio and time. The returned text
  // is a refusal: empty accepts the receipt, anything else comes back as escrito.rechazo. Previews
  // skip the schema check and return empty.
  escritura.escribe = [&](int folio, bool* encabezadoHecho) {
    Contexto x{sesion, recibo, serie, folio, con.Ahora()};
    EscribeRecibo(con, x, ganchos, encabezadoHecho);
    // A receipt the SAT schemas refuse is not kept, and its folio stays free.
    return sesion.iOpcionCaptura == 1 ? RevisaEsquemasAntesDeConfirmar(sesion, serie, folio, true) : QString();
  };
  FolioEscrito escrito;
  // An unknown tax arrives here as an exception, whereas database errors of the write are read
  // from escrito.error below.
  try {
    escrito = EscribeConFolio(con, escritura);
  } catch (const ImpuestoInvalido& i) {
    sesion.mensajes->Muestra(QStringLiteral("El Impuesto ") + i.valor + QStringLiteral(" no es Válido."),
                             QStringLiteral("TRAMELOX (validando impuestos)"), Icono::Exclamacion);
    return r;
  }
  if (escrito.error) {
    ReportaError(sesion, *escrito.error);
    return r;
  }
  // The refusal is told once the write is undone: while its box is open the
  // series' lock and the rows are free for the other workstations.
  if (!escrito.rechazo.isEmpty()) {
    r.emision.error = escrito.rechazo;
    sesion.mensajes->Muestra(escrito.rechazo, kTitulo, Icono::Exclamacion);
    return r;
  }
  // Set before the issue begins, so that an exception in it cannot make a written receipt look
  // unsaved.
  r.folio = escrito.folio;
  r.guardado = true;
  try {
    r.emision = EmiteReciboPago(sesion, serie, r.folio, ganchos);
  } catch (const ErrorBD& e) {
    // The receipt is saved: the command's one box tells why its issue stopped.
    r.emision.error =
        ConexionPerdida(e) ? e.texto : TextoEmisionInterrumpida(serie.trimmed() + QString::number(r.folio), e);
  }
  return r;
}

// The replacement depends on the exact wording in ConsultaDocumento. If that clause changes there,
// replace finds nothing, raises no error, and the choice of payment is no longer tied to
// E.PARTIDA.
QString ConsultaReciboPago() {
  QString sql = almacen::ConsultaDocumento(kEncabezado, kDetalle);
  // Its one payment is the receipt's first.
  sql.replace(QStringLiteral("ORDER BY C.PARTIDA LIMIT 1"), QStringLiteral("ORDER BY C.PARTIDA, E.PARTIDA LIMIT 1"));
  return sql;
}

// Issues a receipt whose rows are already written, using only series and folio. Each failing step
// puts its text in r.error and returns, so later steps can rely on the earlier ones.
ResultadoEmision EmiteReciboPago(Sesion& sesion, const QString& serie, int folio, const GanchosEmision& ganchos) {
  ResultadoEmision r;
  Conexion& con = *sesion.oConexion;
  // Cleared again because r.timbrado below also requires this flag, and it must speak of this
  // folio only.
  sesion.bTimbrado = false;
  sesion.sErrorPAC.clear();
  const QString clave = serie.trimmed() + QString::number(folio);
  if (!GeneraCadenaOriginalSellada40(sesion, serie, folio, true)) {
    r.error = QStringLiteral("No se generó la cadena original del documento ") + clave;
    return r;
  }
  {
    // The braces end the life of the result set before the next steps go on using the same
    // connection. A missing row and an empty seal are treated alike.
    Registros s = almacen::TimbreDe(con, serie, folio);
    if (!s.Siguiente() || s.Texto(QStringLiteral("SELLO")).isEmpty()) {
      r.error = QStringLiteral("No se generó el sello del documento ") + clave;
      return r;
    }
  }
  // The receipt's printout: written as PDF after the stamp, or shown for a preview.
  auto imprime = [&](bool vistaPrevia) {
    // The request is filled when the lambda is called, not when it is defined. In the normal path
    // that is after stamping, so CadenaTimbre is asked for once the stamp exists.
    PeticionImpresion p;
    p.lanzador = QStringLiteral("GeneraReportePago");
    p.consulta = ConsultaReciboPago();
    p.parametros = {CadenaTimbre(sesion, serie, folio), TextoAddenda(sesion, serie, folio), folio, serie};
    p.serie = serie;
    p.folio = folio;
    p.vistaPrevia = p.mantenAbierto = vistaPrevia;
    if (ganchos.imprime) ganchos.imprime(sesion, p);
    else ImprimeDocumento(sesion, p);
  };
  // A preview ends here, before any XML is made or a PAC is called, and r.timbrado is not set.
  if (sesion.iOpcionCaptura == 2) {
    imprime(true);
    return r;
  }

  // The two steps handed to GeneraXMLPago40: how to stamp, and how to write the stamped XML. A
  // hook that is given replaces its step; otherwise the configured PACs and
  // GeneraXMLTimbradoPago40 are used. Each is chosen independently of the other.
  DespachoTimbrado despacho;
  despacho.timbra = ganchos.timbra;
  if (!despacho.timbra)
    despacho.timbra = [](Sesion& s, const QString& archivo, const QString& se, int fo) {
      return TimbraCFDIMultiPac(s, archivo, se, fo);
    };
  despacho.escribeTimbrado = ganchos.escribeTimbrado;
  if (!despacho.escribeTimbrado)
    despacho.escribeTimbrado = [](Sesion& s, const QString& se, int fo) { GeneraXMLTimbradoPago40(s, se, fo); };
  const ResultadoXML xml = GeneraXMLPago40(sesion, serie, folio, {}, despacho);
  if (!xml.escrito) {
    r.error = xml.error.isEmpty() ? QStringLiteral("No se generó el XML del documento ") + clave : xml.error;
    return r;
  }
  // Both the XML result and the session flag must report the stamp; one alone counts as not
  // stamped.
  r.timbrado = xml.timbrado && sesion.bTimbrado;
  if (!r.timbrado) {
    // The PAC's own message comes first, then the XML step's, and the general text only when both
    // are empty.
    r.error = !sesion.sErrorPAC.isEmpty() ? sesion.sErrorPAC
              : !xml.error.isEmpty()      ? xml.error
                                          : QStringLiteral("El documento ") + clave + QStringLiteral(" no fue timbrado");
    return r;
  }
  // The receipt is already stamped at this point. If marking fails, r.timbrado stays true while
  // r.error is filled, so the caller does not announce success, and the printout is skipped.
  try {
    almacen::MarcaGenerado(con, kEncabezado, serie, folio, QStringLiteral("A"));
  } catch (const ErrorBD& e) {
    r.error = TextoTimbradoSinMarcas(clave, e.texto);
    return r;
  }
  imprime(false);
  return r;
}

ResultadoComando GeneraReciboPago(Sesion& sesion, ReciboCapturado& recibo, const GanchosEmision& ganchos,
                                  EstadoCampos& estado) {
  ResultadoComando r;
  if (!Chequea(sesion, recibo, false, r, estado)) return r;
  // No folio is spent on a receipt that no PAC can stamp.
  if (!ganchos.timbra && RechazaSinPac(sesion)) {
    r.chequeado = false;
    return r;
  }
  r.guardado = GuardaReciboPago(sesion, recibo, r.serieDocumento, ganchos);
  // Success needs every sign to agree. A stamped receipt whose mark failed has an error text and
  // so falls to the branch below.
  r.emitido = sesion.sErrorInsercion.isEmpty() && r.guardado.folio > 0 && r.guardado.emision.timbrado &&
              sesion.bTimbrado && r.guardado.emision.error.isEmpty();
  if (r.emitido) {
    sesion.mensajes->Muestra(kReciboPago + u' ' + QString::number(r.guardado.folio) +
                                 QStringLiteral(" GENERADA EXITOSAMENTE"),
                             kTitulo, Icono::Informacion);
  } else if (r.guardado.guardado) {
    // Reached only for a saved receipt. When saving itself failed, GuardaReciboPago has already
    // told the user, and a second box would repeat it.
    const QString texto = TextoFallaEmision(sesion, r.guardado.emision);
    if (!texto.isEmpty()) sesion.mensajes->Muestra(texto, kTitulo, Icono::Exclamacion);
  }
  // Follows the save and not the stamp: with the capture kept, the same payments could be saved
  // again under another folio.
  r.limpiaCaptura = r.guardado.guardado;
  sesion.sErrorInsercion.clear();
  return r;
}

// A preview is a real save: the rows are written under a folio, printed from the database and then
// deleted. Even a failed printout reaches the deletion, because guardado is already true by then.
ResultadoComando VistaPreviaReciboPago(Sesion& sesion, ReciboCapturado& recibo, const GanchosEmision& ganchos,
                                       EstadoCampos& estado) {
  ResultadoComando r;
  if (!Chequea(sesion, recibo, true, r, estado)) return r;
  r.guardado = GuardaReciboPago(sesion, recibo, r.serieDocumento, ganchos);
  // The previewed receipt leaves nothing, whatever its printout did (shown,
  // failed before its layout ran): its rows go and its folio stays free.
  if (r.guardado.guardado) {
    try {
      // Deletes by the series and folio of this run. An error here is shown, but the result handed
      // back stays the same.
      ConsultasReporte::BorraVistaPrevia(*sesion.oConexion, r.serieDocumento, r.guardado.folio, TablasVistaPreviaPago());
    } catch (const ErrorBD& e) {
      sesion.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    }
  }
  // The capture is cleared only when the session holds exactly this error text. Chequea emptied it
  // at the start, so it comes from this run, and it has to be read before the next line empties it
  // again.
  r.limpiaCaptura = sesion.sErrorInsercion == QLatin1String("-2147217900");
  sesion.sErrorInsercion.clear();
  return r;
}
