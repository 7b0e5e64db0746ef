/*
 * Checks a captured withholding document, writes it under a new folio and issues it.
 * GeneraRetencion tests what must hold before a folio is drawn, GuardaRetencion runs the table of
 * checks and writes the rows in one transaction, and EmiteRetencion then builds the original
 * string, seals, stamps and prints from the stored rows. Option 1 is a real issue; a preview takes
 * the same path but is shown without a stamp, and its rows can be taken out again. The outcome
 * travels in the returned results and also in the session's error texts and stamp flag, which are
 * therefore cleared before each document.
 */
#include "withholding/GuardaRetencion.h"

#include "capture/emision/EmiteDocumento.h"
#include "capture/emision/EscrituraConFolio.h"
#include "capture/emision/PacConfigurado.h"
#include "catalogs/CatalogosSat.h"
#include "company/VigenciaCertificado.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/reports/Reporte.h"
#include "platform/sesion/Sesion.h"
#include "shell/ErroresFormas.h"
#include "shell/ValidacionCampos.h"
#include "withholding/CadenaRetencion20.h"
#include "withholding/ImprimeRetencion.h"
#include "withholding/TimbradoRetencion.h"
#include "cfdi/HoraExpedicion.h"

namespace {

// Upper limit of tries handed to EscribeConFolio for one save.
constexpr int kIntentosFolio = 20;
const QString kTituloPartidas = QStringLiteral("TRAMELOX (validando partidas)");
const QString kTituloRetenciones = QStringLiteral("Validando Retenciones");
// Tabs count from 0, as the refusal for missing lines in GeneraRetencion shows with its 0 for the
// first tab.
constexpr int kPestanaRelacionados = 4;

// What a check reads of the capture; the lookups fill the catalog keys.
struct Contexto {
  // References only, so a Contexto must not outlive the ChequeaRetencion call that builds it; what
  // a check clears or looks up lands directly in the caller's capture and keys.
  Sesion& sesion;
  CapturaRetencion& c;
  ClavesRetencion& claves;
  bool Vacio(const char* control) const { return c.Vacio(QString::fromLatin1(control)); }
  bool Marca(const char* control) const { return c.Marca(QString::fromLatin1(control)); }
  QString Texto(const char* control) const { return c.Texto(QString::fromLatin1(control)); }
  // Compares only the part before the first hyphen, so "28" and "28 - text" both match. Checks 21,
  // 22 and 25 depend on it.
  bool Clave28() const { return ClaveRetencion(Texto("txtClavRet")) == QLatin1String("28"); }
};

// Indexing creates a missing entry, so afterwards each named control has an empty text whether or
// not the capture held it.
void Vacia(CapturaRetencion& c, std::initializer_list<const char*> controles) {
  for (const char* n : controles) c.textos[QString::fromLatin1(n)].clear();
}

// The checks of the save, in order. `antes` runs before its check whatever the
// check finds (the clearings of an unticked complement block).
struct Chequeo {
  // Goes back to the caller as the identity of the check that stopped the save; the order of
  // running is the table's, not this number's.
  int numero;
  bool (*falla)(Contexto&);
  const char* mensaje;  // "%1" is the withholding key's whole text
  const char* foco = "";
  Icono icono = Icono::Exclamacion;
  const char* titulo = "TRAMELOX";
  int pestana = -1;
  void (*antes)(Contexto&) = nullptr;
};

// A check returns true when it refuses. Order matters, as later checks lean on earlier ones: 9 and
// 11 look up texts that 8 and 10 have found filled, and 27 compares months that 26 has found
// valid. The lambdas capture nothing, which lets them become plain function pointers, so whatever
// they need must come through Contexto.
const Chequeo kChequeos[] = {
    {1, [](Contexto& x) { return x.Vacio("cmbSucursal"); }, "Debe de cargar una sucursal:...", "cmbSucursal"},
    {2, [](Contexto& x) { return x.Vacio("txtLugarExpedicion"); }, "Debe de indicar el Lugar Expedición:...",
     "txtLugarExpedicion"},
    {3, [](Contexto& x) { return x.Vacio("txtClavRet"); }, "Seleccione la Clave Retención:...", "txtClavRet"},
    {4, [](Contexto& x) { return x.Vacio("txtNombreCliente"); }, "Seleccione Nombre de Cliente :...",
     "txtNombreCliente"},
    {5, [](Contexto& x) { return x.Marca("ChkAgregarRelacionado") && x.Vacio("txtUUIDRelacionado"); },
     "Para especificar un Relacionado debe de indicar el \"UUID:\"...", "txtUUIDRelacionado", Icono::Exclamacion,
     "TRAMELOX", kPestanaRelacionados},
    {6, [](Contexto& x) { return x.Marca("ChkAgregarRelacionado") && x.Vacio("txtTipoRelacion"); },
     "Para especificar un Relacionado debe de indicar el \"Tipo De Relación:\"...", "txtTipoRelacion",
     Icono::Exclamacion, "TRAMELOX", kPestanaRelacionados},
    {7, [](Contexto& x) { return x.Marca("optNacional") && x.Vacio("txtDomicilioFiscalReceptor"); },
     "Cuando el Receptor es \"Nacional\" Debe de indicar el \"Domicilio Fiscal (CP):\"...",
     "txtDomicilioFiscalReceptor"},
    {8, [](Contexto& x) { return x.Marca("chkNoBeneficiario") && x.Vacio("cmbPaisDeResidParaEfecFisc"); },
     "compl. Pagos Extranjero: Debe de Seleccionar el País...", "", Icono::Exclamacion, "TRAMELOX", -1,
     [](Contexto& x) {
       // EscribeRetencion stores this text without looking at the tick, so a description typed
       // before the block was unticked would otherwise reach the complement's row.
       if (!x.Marca("chkNoBeneficiario")) Vacia(x.c, {"txtDescripcionConceptoNoBeneficiario"});
     }},
    {9,
     [](Contexto& x) {
       // The lookup fills `claves.pais` as a side effect. With the block unticked the && stops
       // before it, no query runs and the key stays empty.
       return x.Marca("chkNoBeneficiario") && ConfirmaPais(x.sesion, x.Texto("cmbPaisDeResidParaEfecFisc"), x.claves.pais);
     },
     "El país no corresponde al catálogo del SAT..."},
    {10, [](Contexto& x) { return x.Marca("chkNoBeneficiario") && x.Vacio("cmbConceptoPagoNoBeneficiario"); },
     "compl. Pagos Extranjero: Debe de Seleccionar el ConceptoPago No beneficiario..."},
    {11,
     [](Contexto& x) {
       // Same catalog as the beneficiary's concept in check 19, but its key goes to a member of
       // its own; mixing the two would store one party's concept for the other.
       return x.Marca("chkNoBeneficiario") &&
              ConfirmaConceptoPago(x.sesion, x.Texto("cmbConceptoPagoNoBeneficiario"), x.claves.conceptoNoBeneficiario);
     },
     "El Concepto de Pago del No Beneficiario no corresponde al catálogo del SAT..."},
    {12, [](Contexto& x) { return x.Marca("chkNoBeneficiario") && x.Vacio("txtDescripcionConceptoNoBeneficiario"); },
     "compl. Pagos Extranjero: Debe Escribir DescripcionConcepto No beneficiario..."},
    {13, [](Contexto& x) { return x.Marca("chkBeneficiario") && x.Vacio("txtRFCBeneficiario"); },
     "compl. Pagos Extranjero: Debe capturar el RFC del Beneficiario...", "", Icono::Exclamacion, "TRAMELOX", -1,
     [](Contexto& x) {
       // As before check 8: the write takes these texts regardless of the tick, so they must be
       // empty when there is no beneficiary.
       if (!x.Marca("chkBeneficiario"))
         Vacia(x.c, {"txtRFCBeneficiario", "txtCURPBeneficiario", "txtNomDenRazSocB",
                     "txtDescripcionConceptoBeneficiario"});
     }},
    {14, [](Contexto& x) { return x.Marca("chkBeneficiario") && ValidaRFCPatron(x.Texto("txtRFCBeneficiario")); },
     "El Campo RFC Beneficiario No es válido", "txtRFCBeneficiario", Icono::Informacion},
    {15, [](Contexto& x) { return x.Marca("chkBeneficiario") && x.Vacio("txtCURPBeneficiario"); },
     "compl. Pagos Extranjero: Debe capturar el CURP del Beneficiario..."},
    {16, [](Contexto& x) { return x.Marca("chkBeneficiario") && ValidaCURP(x.Texto("txtCURPBeneficiario")); },
     "El Campo CURP Beneficiario No es válido", "txtCURPBeneficiario", Icono::Informacion},
    {17, [](Contexto& x) { return x.Marca("chkBeneficiario") && x.Vacio("txtNomDenRazSocB"); },
     "compl. Pagos Extranjero: Debe capturar Nombre,Denominación Social del Beneficiario..."},
    {18, [](Contexto& x) { return x.Marca("chkBeneficiario") && x.Vacio("cmbConceptoPagoBeneficiario"); },
     "compl. Pagos Extranjero: Debe de Seleccionar el ConceptoPago beneficiario..."},
    {19,
     [](Contexto& x) {
       return x.Marca("chkBeneficiario") &&
              ConfirmaConceptoPago(x.sesion, x.Texto("cmbConceptoPagoBeneficiario"), x.claves.conceptoBeneficiario);
     },
     "Concepto Pago Beneficiario No Corresponde al Catálogo del SAT..."},
    {20, [](Contexto& x) { return x.Marca("chkBeneficiario") && x.Vacio("txtDescripcionConceptoBeneficiario"); },
     "compl. Pagos Extranjero: Debe Escribir DescripcionConcepto beneficiario..."},
    {21,
     [](Contexto& x) { return x.Clave28() && x.c.Valor(QStringLiteral("tdbUtilidadBimestral")) <= Decimal(); },
     "Si la Clave de Retención es %1 el valor de \"Utilidad Bimestral\" debe ser mayor a cero", "",
     Icono::Exclamacion, "Validando Retenciones"},
    {22,
     [](Contexto& x) { return x.Clave28() && x.c.Valor(QStringLiteral("tdbISRCorrespondiente")) <= Decimal(); },
     "Si la Clave de Retención es %1 el valor de \"ISR Correspondiente\" debe ser mayor a cero", "",
     Icono::Exclamacion, "Validando Retenciones"},
    // The SAT takes no negative total, and the withheld total is the sum of the
    // lines' withheld amounts, each as the document writes it (two decimals).
    {23,
     [](Contexto& x) {
       // Zero passes; only an amount below zero is refused, and one is enough.
       for (const char* n : {"tdbmontototop", "tdbmontototgrav", "tdbmontototexento", "tdbmontototret"})
         if (x.c.Valor(QString::fromLatin1(n)) < Decimal()) return true;
       return false;
     },
     "Los Montos Totales del comprobante no pueden ser negativos", "", Icono::Exclamacion, "Validando Retenciones"},
    {24,
     [](Contexto& x) {
       // Without the detail tick no lines are written, so there is nothing the total could be
       // compared with.
       if (!x.Marca("chckDetalle") || x.c.partidas.empty()) return false;
       Decimal suma;
       // Rounding comes before adding. Three lines of 3.334 count as 3.33 each and give 9.99,
       // while their raw sum 10.002 would round to 10.00; the captured total must be 9.99.
       for (const LineaCapturaRetencion& l : x.c.partidas) suma += l.monto.Redondea(2);
       return x.c.Valor(QStringLiteral("tdbmontototret")).Redondea(2) != suma;
     },
     "El Monto Total Retención debe ser la suma de los Montos de Retención de las partidas", "tdbmontototret",
     Icono::Exclamacion, "Validando Retenciones"},
    // The operation is what is taxed plus what is exempt, as the document writes
    // them; key 28 carries neither, its operation stands alone.
    {25,
     [](Contexto& x) {
       if (x.Clave28()) return false;
       // Each amount is rounded by itself: 100.004 taxed and 50.004 exempt make 150.00, so an
       // operation of 150.008, rounded to 150.01, is refused.
       auto v = [&](const char* n) { return x.c.Valor(QString::fromLatin1(n)).Redondea(2); };
       return v("tdbmontototop") != v("tdbmontototgrav") + v("tdbmontototexento");
     },
     "El Monto Total Operación debe ser la suma del Monto Total Gravado y el Monto Total Exento", "tdbmontototop",
     Icono::Exclamacion, "Validando Retenciones"},
    // The period as the SAT checks it: months of the year, the first not after the
    // last, and a fiscal year that is the year of issue or one of the five before it.
    {26, [](Contexto& x) { return !x.c.inicial.isValid() || !x.c.final.isValid(); },
     "Indique el mes inicial y el mes final del Periodo (de 1 a 12).", "DTPInicial", Icono::Exclamacion,
     "Validando Retenciones"},
    {27, [](Contexto& x) { return x.c.inicial.month() > x.c.final.month(); },
     "El mes inicial del Periodo no puede ser posterior a su mes final: corrija \"Mes Inicial\" o \"Mes Final\".",
     "DTPInicial", Icono::Exclamacion, "Validando Retenciones"},
    {28,
     [](Contexto& x) {
       // The year comes from the connection's clock, as does the time EscribeRetencion stores.
       // With 2024 as the year of issue, 2019 to 2024 pass and 2018 and 2025 are refused.
       const int expedicion = x.sesion.oConexion->Ahora().date().year();
       return !x.c.anio.isValid() || x.c.anio.year() > expedicion || x.c.anio.year() < expedicion - 5;
     },
     "El \"Año\" del Periodo debe ser el año de expedición o uno de los cinco anteriores.", "DTPAnio",
     Icono::Exclamacion, "Validando Retenciones"},
};

// Returns true when there is no key, in the sense of the checks that call it. The table name is
// put into the statement as text and must come from fixed names in the code; the description is
// bound and has to match exactly. `clave` is written only when a row is found.
bool BuscaClave(Sesion& s, const QString& tabla, const QString& descripcion, QString& clave) {
  try {
    Registros r = s.oConexion->Consulta(
        QStringLiteral("SELECT CLAVE FROM %1 WHERE DESCRIPCION = ?").arg(tabla), {descripcion});
    if (!r.Siguiente()) return true;
    clave = r.Texto(QStringLiteral("CLAVE"));
    return false;
  } catch (const ErrorBD& e) {
    // A database failure is reported here and then counts as not found, so the save does not go on
    // without a key.
    ReportaErrorInsercion(s, e.codigo, e.codigo, e.texto);
    return true;
  }
}

// The save's error report: one box, nothing of the document was kept.
void ReportaError(Sesion& s, const ErrorBD& e) { ReportaGuardadoFallido(s, QStringLiteral("la retención"), e); }

// Wraps the Decimal itself, with no detour through text or floating point.
QVariant Dec(const Decimal& d) { return QVariant::fromValue(d); }

// Columns and values are matched by position, so both lists of a call must keep the same length
// and order.
void Inserta(Conexion& con, const QString& tabla, const QStringList& columnas, const QVariantList& valores) {
  con.Inserta(tabla, columnas, valores);
}

// Every row of the document, inside the caller's transaction.
void EscribeRetencion(Sesion& s, const CapturaRetencion& c, const ClavesRetencion& claves, const QString& serie,
                      int folio, const GanchosRetencion& g) {
  Conexion& con = *s.oConexion;
  // Read once, so that all rows of the document carry the same CUANDO.
  const QDateTime ahora = con.Ahora();
  auto t = [&](const char* n) { return c.Texto(QString::fromLatin1(n)); };
  auto v = [&](const char* n) { return Dec(c.Valor(QString::fromLatin1(n))); };
  const QString clave = t("txtClavRet");
  // The national mark wins if both are set; with neither, an empty text is stored.
  const QString nacionalidad = c.Marca(QStringLiteral("optNacional"))     ? QStringLiteral("Nacional")
                               : c.Marca(QStringLiteral("optExtranjero")) ? QStringLiteral("Extranjero")
                                                                          : QString();
  const QString sucursal = t("cmbSucursal");
  // The key's text is cut by fixed positions: "28 - Abc" gives CVERETENC "28" from its first two
  // characters and DESCRETENC "Abc" from the sixth on. GENFACTURA starts as 'S' and becomes 'A' in
  // EmiteRetencion once the stamp is stored.
  Inserta(con, QStringLiteral("RETENCIONES"),
          {"CANCELADA", "SUCURSAL", "FOLIO", "SERIE", "FECHA", "CVERETENC", "DESCRETENC", "CLIENTE", "NACIONALIDAD",
           "RFCRECEP", "NOMBDENRAZSOCR", "CURP", "NUMREGIDTRIB", "MESINI", "MESFIN", "EJERCICIO", "MONTOTOTOPERACION",
           "MONTOTOTGRAV", "MONTOTOTEXENT", "MONTOTOTRET", "QUE", "QUIEN", "CUANDO", "DONDE", "GENFACTURA", "VERSION",
           "REGIMENFISCALE", "DOMICILIOFISCALR", "UTILIDADBIMESTRAL", "ISRCORRESPONDIENTE", "LUGAREXPRETENC"},
          {0, sucursal, folio, serie, HoraDeExpedicion(con, t("txtLugarExpedicion"), ahora), clave.left(2),
           clave.mid(5, 100).trimmed(), c.iIdCliente, nacionalidad,
           t("txtRFC"), t("txtNombreCliente"), t("txtCurp"), t("txtNumReg"), c.inicial.startOfDay(),
           c.final.startOfDay(), c.anio.startOfDay(), v("tdbmontototop"), v("tdbmontototgrav"),
           v("tdbmontototexento"), v("tdbmontototret"), QStringLiteral("A"), s.sUsuario, ahora, s.sNombrePC,
           QStringLiteral("S"), QStringLiteral("2.0"), TraeRegimenSucursal(s, sucursal),
           t("txtDomicilioFiscalReceptor"), v("tdbUtilidadBimestral"), v("tdbISRCorrespondiente"),
           t("txtLugarExpedicion").trimmed()});
  // The hook runs inside the open transaction, when the header row exists but no line or
  // complement does yet.
  if (g.trasEncabezado) g.trasEncabezado(s, serie, folio);
  if (c.Marca(QStringLiteral("chckDetalle"))) {
    // Incremented before use, so the lines are numbered 1, 2, 3 in captured order; the reader
    // sorts by this number.
    int partida = 0;
    // Of tax and payment type only the key before the hyphen is stored. The amounts go in as
    // captured, without the rounding that check 24 applies for its comparison.
    for (const LineaCapturaRetencion& l : c.partidas)
      Inserta(con, QStringLiteral("DETRETENCIONES"),
              {"FOLIO", "SERIE", "FOLIOREF", "SERIEREF", "PARTIDA", "BASERET", "IMPUESTO", "MONTORET", "TIPOPAGRET",
               "QUE", "QUIEN", "CUANDO", "DONDE"},
              {folio, serie, l.folioRef, l.serieRef, ++partida, Dec(l.base), ClaveRetencion(l.impuesto), Dec(l.monto),
               ClaveRetencion(l.tipoPago), QStringLiteral("A"), s.sUsuario, ahora, s.sNombrePC});
  }
  // Each complement gets a row only when its mark is set; a missing row is what makes
  // LeeDocumentoRetencion leave that complement empty.
  if (c.Marca(QStringLiteral("ChckDividendos")))
    Inserta(con, QStringLiteral("DIVIDENDOS"),
            {"FOLIO", "SERIE", "CVETIPDIVOUTIL", "MONTORETDIVNAC", "MONTORETDIVEXT", "MONTORETSDIVEXT",
             "TIPOSOCDISTRDIV", "MONTOISRACREDNAC", "MONTODIVACUMNAC", "MONTODIVACUMEXT", "PROPORCIONREM"},
            {folio, serie, t("txtClaveDiv").left(2), v("tdbImporteDivNacional"), v("tdbImporteDivExtranjero"),
             v("tdbMontoRetExtranjero"), t("cmbTipoSociedad"), v("TdbMontoIsrANacional"), v("TdbMontoDivAcumNacional"),
             v("tdbMontoDivAcumExt"), v("tdbporcentaje")});
  if (c.Marca(QStringLiteral("chkIntereses")))
    Inserta(con, QStringLiteral("COMP_INTERESES"),
            {"FOLIO", "SERIE", "SistFinanciero", "RetiroAORESRetInt", "OperFinancDerivad", "MontIntNominal",
             "MontIntReal", "Perdida"},
            {folio, serie, t("cmbSistFinanciero"), t("cmbRetiroAORESRetInt"), t("cmbOperFinancDerivad"),
             v("tdbMontIntNominal"), v("tdbMontIntReal"), v("tdbPerdida")});
  // Country and concepts are stored as the catalog keys found during the checks, not as the texts
  // on the form; the keys of an unticked block are empty.
  if (c.Marca(QStringLiteral("chkPagosExtranjero")))
    Inserta(con, QStringLiteral("COMP_PAGOS_EXTRANJERO"),
            {"FOLIO", "SERIE", "EsBenefEfectDelCobro", "PaisDeResidParaEfecFisc", "ConceptoPagoNoBeneficiario",
             "DescripcionConceptoNoBeneficiario", "RFCBeneficiario", "CURPBeneficiario", "NomDenRazSocB",
             "ConceptoPagoBeneficiario", "DescripcionConceptoBeneficiario"},
            {folio, serie, t("cmbEsBenefEfectDelCobro"), claves.pais, claves.conceptoNoBeneficiario,
             t("txtDescripcionConceptoNoBeneficiario"), t("txtRFCBeneficiario"), t("txtCURPBeneficiario"),
             t("txtNomDenRazSocB"), claves.conceptoBeneficiario, t("txtDescripcionConceptoBeneficiario")});
  if (c.Marca(QStringLiteral("ChkAgregarRelacionado")))
    Inserta(con, QStringLiteral("COMP_RELACIONADOS"), {"SERIE", "FOLIO", "TIPORELACION", "UUID", "FECHA"},
            {serie, folio, ClaveRetencion(t("txtTipoRelacion")), t("txtUUIDRelacionado"), ahora});
}

bool ExisteRetencion(Conexion& con, const QString& serie, int folio) {
  return con.Escalar(QStringLiteral("SELECT COUNT(*) FROM RETENCIONES WHERE SERIE = ? AND FOLIO = ?"), {serie, folio})
             .toInt() > 0;
}

// Reads the stored seal back: NULL, an empty text and blanks alone all count as not sealed.
bool Sellado(Conexion& con, const QString& serie, int folio) {
  return !con.Escalar(QStringLiteral("SELECT COALESCE(SELLO, '') FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"),
                      {serie, folio})
              .toString()
              .trimmed()
              .isEmpty();
}

}  // namespace

// Cuts at the first hyphen: "02 - Text" gives "02", and a text without a hyphen comes back whole,
// trimmed.
QString ClaveRetencion(const QString& item) { return item.section(QLatin1Char('-'), 0, 0).trimmed(); }

// An empty answer means no objection, which includes the cases that cannot be judged: a missing
// key, a database without the catalog table, or a type the catalog does not list.
QString TipoPagoDeOtroImpuesto(Conexion& con, const QString& impuesto, const QString& tipoPago) {
  const QString tipo = ClaveRetencion(tipoPago), suyo = ClaveRetencion(impuesto);
  if (tipo.isEmpty() || suyo.isEmpty() || !con.ExisteTabla(QStringLiteral("CAT_TIPOPAGORET"))) return {};
  // MIN makes the query give one row even for an unknown type, then with NULL, which reads as
  // empty below and raises no objection.
  const QString del = con.Escalar(QStringLiteral("SELECT MIN(TIPOIMPUESTO) FROM CAT_TIPOPAGORET WHERE C_TIPOPAGORET = ?"),
                                  {tipo})
                          .toString()
                          .trimmed();
  if (del.isEmpty() || del == suyo) return {};
  return QStringLiteral("El tipo de pago \"%1\" es del impuesto %2 en el catálogo c_TipoPagoRet del SAT, no del "
                        "impuesto \"%3\": elija un tipo de pago de ese impuesto (el SAT rechaza el documento con "
                        "Reten20135).")
      .arg(tipoPago.trimmed(), del, impuesto.trimmed());
}

// True means stop. The series is handed out exactly as captured; only a completely empty one is
// refused.
bool ValidaCampoDocumento(Sesion& s, const CapturaRetencion& c, QString& sSerieRet) {
  sSerieRet = c.Texto(QStringLiteral("txtSerie"));
  if (!sSerieRet.isEmpty()) return false;
  s.mensajes->Muestra(QStringLiteral("Seleccione una Serie, si no ha asignado una Serie para Retenciones ingrese una en "
                                     "Sellos Digitales"),
                      QStringLiteral("Validando Serie"), Icono::Exclamacion);
  return true;
}

// Outside a transaction no lock is taken, so the number is just a forecast that another
// workstation may use first.
int TraeFolio(Conexion& con, const QString& serie) {
  // Inside a save's transaction the series' lock is held to its commit, so that
  // no other workstation draws the same folio.
  if (con.EnTransaccion()) con.BloqueaNombre(QStringLiteral("FOLIO RETENCIONES %1").arg(serie));
  // The first document of a series gets 1, and after 41 comes 42. Gaps below the highest folio are
  // not filled, but the folio of a removed last document is given again.
  return con.Escalar(QStringLiteral("SELECT COALESCE(MAX(FOLIO), 0) + 1 FROM RETENCIONES WHERE SERIE = ?"), {serie})
      .toInt();
}

// True means that no key was found; `clave` then keeps what it held, which ChequeaRetencion has
// emptied beforehand.
bool ConfirmaPais(Sesion& s, const QString& pais, QString& clave) {
  return BuscaClave(s, QStringLiteral("CAT_PAISES"), pais, clave);
}

bool ConfirmaConceptoPago(Sesion& s, const QString& concepto, QString& clave) {
  return BuscaClave(s, QStringLiteral("CAT_TIPOCONTRIBUYENTE"), concepto, clave);
}

// Gives an empty text when the branch has no row or a blank regime, and asks the catalog only for
// a regime that is filled.
QString TraeRegimenSucursal(Sesion& s, const QString& sucursal) {
  Registros r = s.oConexion->Consulta(QStringLiteral("SELECT REGIMEN FROM SUCURSALES WHERE SUCURSAL = ?"), {sucursal});
  if (!r.Siguiente()) return {};
  const QString regimen = r.Texto(QStringLiteral("REGIMEN"));
  return regimen.trimmed().isEmpty() ? QString() : ObtenerClaveCatalogo(*s.oConexion, regimen, 10);
}

std::optional<FallaChequeoRetencion> ChequeaRetencion(Sesion& s, CapturaRetencion& c, ClavesRetencion& claves) {
  // Starts from empty keys, so that a lookup skipped in this run cannot leave the key of an
  // earlier one.
  claves = {};
  Contexto x{s, c, claves};
  for (const Chequeo& k : kChequeos) {
    // Comes before the test because it may change the texts that the write takes later; the
    // clearings of checks further down do not run once one has refused.
    if (k.antes) k.antes(x);
    if (!k.falla(x)) continue;
    QString texto = QString::fromUtf8(k.mensaje);
    // A replacement rather than arg(), since only some messages have the marker; the others pass
    // unchanged.
    texto.replace(QStringLiteral("%1"), x.Texto("txtClavRet"));
    s.mensajes->Muestra(texto, QString::fromUtf8(k.titulo), k.icono);
    // The first refusal ends the run, so the user sees one message at a time and the keys may be
    // only partly filled.
    return FallaChequeoRetencion{k.numero, QString::fromLatin1(k.foco), k.pestana};
  }
  return std::nullopt;
}

// All gates here come before the first write: an early return leaves no row and uses no folio. An
// empty result stands for a stop without a numbered check.
ResultadoRetencion GeneraRetencion(Sesion& s, CapturaRetencion& c, const GanchosRetencion& g) {
  QString serie;
  if (ValidaCampoDocumento(s, c, serie)) return {};
  if (c.Marca(QStringLiteral("chckDetalle")) && c.partidas.empty()) {
    // The detail section lies at the foot of the first tab, below what shows.
    s.mensajes->Muestra(QStringLiteral("Debe insertar partidas en el Recibo: la sección \"Detalle\" está al final de la "
                                       "pestaña \"Retenciones\" (desplácese hacia abajo); capture la base, el impuesto y "
                                       "el monto y pulse \"+\", o quite la marca de \"Incluir Detalle en el xml\"."),
                        kTituloPartidas, Icono::Exclamacion);
    // Number 0 is not used in the table of checks and so marks this refusal; focus and tab lead
    // the user to the field for the line's base.
    ResultadoRetencion r;
    r.chequeo = FallaChequeoRetencion{0, QStringLiteral("tdbBaseRet"), 0};
    return r;
  }
  // Like the other gates, true means stop.
  if (ValidaVigenciaCertificado(s, serie)) return {};
  // No folio is spent on a document that no PAC can stamp; a preview is not stamped.
  if (c.iOpcionRetencion == 1 && !g.timbra && RechazaSinPac(s, true)) return {};
  return GuardaRetencion(s, c, serie, g);
}

// Takes the series as given: the tests for certificate and PAC lie in GeneraRetencion and are not
// repeated here.
ResultadoRetencion GuardaRetencion(Sesion& s, CapturaRetencion& c, const QString& serie, const GanchosRetencion& g) {
  ResultadoRetencion r;
  // Each document starts with no error and no stamp of an earlier one.
  s.sErrorInsercion.clear();
  s.bTimbradoRet = false;
  s.sErrorPACRet.clear();
  Conexion& con = *s.oConexion;
  ClavesRetencion claves;
  // Must run before the write, because it both clears texts of unticked blocks and fills the keys
  // that EscribeRetencion stores.
  r.chequeo = ChequeaRetencion(s, c, claves);
  if (r.chequeo) return r;

  // The three functions hold references to this call's locals, which is sound because
  // EscribeConFolio uses them while this call is still running.
  EscrituraConFolio escritura;
  escritura.intentos = kIntentosFolio;
  escritura.reserva = [&] { return TraeFolio(con, serie); };
  escritura.existe = [&](int folio) { return ExisteRetencion(con, serie, folio); };
  // The returned text is the refusal and an empty one lets the write stand. The review reads the
  // rows just written, so it has to follow EscribeRetencion; a preview is not reviewed.
  escritura.escribe = [&](int folio, bool*) {
    EscribeRetencion(s, c, claves, serie, folio, g);
    // A document the SAT schemas refuse is not kept: its rows go back with the
    // transaction and its folio stays for the next document.
    return c.iOpcionRetencion == 1 ? RevisaRetencionAntesDeConfirmar(s, serie, folio) : QString();
  };
  const FolioEscrito escrito = EscribeConFolio(con, escritura);
  if (escrito.error) {
    ReportaError(s, *escrito.error);
    r.error = escrito.error->texto;
    // The session's text was cleared at the top, so a match here stems from this save. Only a
    // preview restarts the form in this way.
    r.reinicia = c.iOpcionRetencion == 2 && s.sErrorInsercion == kErrorInsercion;
    return r;
  }
  // The refusal is told once the write is undone: while its box is open the
  // series' lock and the rows are free for the other workstations.
  if (!escrito.rechazo.isEmpty()) {
    r.error = escrito.rechazo;
    s.mensajes->Muestra(escrito.rechazo, kTituloAplicacion, Icono::Exclamacion);
    return r;
  }
  // From here on the rows are committed: a later failure can no longer be undone by the
  // transaction and needs the handling below.
  r.folio = escrito.folio;
  r.guardado = true;

  bool sinMarcas = false;
  try {
    const ResultadoEmisionRetencion e = EmiteRetencion(s, serie, r.folio, c.iOpcionRetencion, g);
    r.timbrado = e.timbrado;
    r.error = e.error;
    sinMarcas = e.sinMarcas;
  } catch (const ErrorBD& e) {
    // One box: a preview whose rows are gone again kept nothing; otherwise the
    // document is saved and its issue is finished from the documents' list.
    bool quitada = false;
    if (c.iOpcionRetencion == 2) {
      try {
        // A failure of the removal itself is swallowed so that the user reads about the first
        // error; `quitada` then stays false and the document is treated as still stored.
        quitada = BorraVistaPreviaRetencion(con, serie, r.folio);
      } catch (const ErrorBD&) {
      }
    }
    if (quitada) {
      r.guardado = false;
      ReportaError(s, e);
      r.error = e.texto;
    } else {
      // With the connection lost only the error's own text is shown; otherwise the message names
      // the document, e.g. series "AB" and folio 15 as "AB15".
      r.error = ConexionPerdida(e) ? e.texto
                                   : TextoEmisionInterrumpida(serie.trimmed() + QString::number(r.folio), e,
                                                              QStringLiteral("La retención"), true);
      s.mensajes->Muestra(r.error, kTituloAplicacion, Icono::Exclamacion);
      // Saved, as after a refused stamp: the form starts afresh so that the
      // document is not captured twice.
      r.reinicia = r.reiniciaComplementos = c.iOpcionRetencion == 1;
    }
    return r;
  }
  // A preview ends without a closing box; `r.error` carries whatever its issue reported.
  if (c.iOpcionRetencion == 2) return r;

  // The stamped flag alone is not enough: EmiteRetencion sets it also when the stamp is stored but
  // the marks could not be written, and `sinMarcas` keeps that case out of the success message.
  if (s.sErrorInsercion.isEmpty() && r.folio > 0 && r.timbrado && s.bTimbradoRet && !sinMarcas) {
    r.exito = true;
    s.mensajes->Muestra(QStringLiteral(" RETENCIONES ") + QString::number(r.folio) +
                            QStringLiteral(" GENERADA EXITOSAMENTE"),
                        kTituloAplicacion, Icono::Informacion);
  } else {
    // The most specific text wins: the error of the issue, then the one left in the session by the
    // stamping, and the fixed sentence only if both are blank.
    QString texto = !r.error.isEmpty() ? r.error : s.sErrorPACRet;
    if (texto.trimmed().isEmpty())
      texto = QStringLiteral("El documento %1%2 quedó guardado sin timbrar; puede timbrarlo desde Documentos con \"Visualizar PDF\" en su renglón.")
                  .arg(serie.trimmed())
                  .arg(r.folio);
    s.mensajes->Muestra(texto, kTituloAplicacion, Icono::Exclamacion);
  }
  // The form starts afresh after a success and after a failed stamp alike, since the rows are
  // stored in both cases.
  r.reinicia = true;
  r.reiniciaComplementos = true;
  s.sErrorInsercion.clear();
  return r;
}

// Works on rows that are already stored. Any option other than 1 is treated as a preview, which is
// never stamped.
ResultadoEmisionRetencion EmiteRetencion(Sesion& s, const QString& serie, int folio, int opcion,
                                         const GanchosRetencion& g) {
  ResultadoEmisionRetencion r;
  Conexion& con = *s.oConexion;
  const bool vistaPrevia = opcion != 1;
  // Records the text and ends the issue. A preview loses its rows here, while a real document
  // keeps them; a database error of the removal goes on to the caller.
  auto falla = [&](const QString& texto) {
    r.error = texto;
    if (vistaPrevia) BorraVistaPreviaRetencion(con, serie, folio);
    return r;
  };
  QString error;
  // The original string has to be there before the seal, as the seal is the signature over it.
  if (!GeneraCadenaRetencion20(s, serie, folio, &error))
    return falla(QStringLiteral("No se pudo generar la cadena original del documento: ") + error);
  // The call hands nothing back to test here, so success is judged by the seal found in the table.
  GeneraSelloRetencion(s, serie, folio);
  if (!Sellado(con, serie, folio)) return falla(QStringLiteral("No se pudo sellar el documento."));
  // Holds the statement and its parameters but no rows, so the same value serves the preview and
  // the print after the stamp.
  const ConsultaRetencion consulta = ConsultaReporteRetencion(s, QStringLiteral("2.0"), serie, folio);
  auto imprime = [&](int op, bool preview, bool abierto, const QString& version) {
    if (g.imprime)
      g.imprime(s, consulta, serie, folio, op, preview, abierto, version);
    else
      ImprimeRetencion20(s, consulta, serie, folio, op, preview, abierto, version);
  };
  if (vistaPrevia) {
    try {
      // Only a report error is handled here; a database error passes through to the caller's own
      // handling.
      imprime(0, true, true, QString());
    } catch (const ErrorReporte& e) {
      return falla(e.texto);
    }
    return r;
  }
  // Cleared here as well as in GuardaRetencion, because the flag is read below as the answer for
  // this very document and must not come from an earlier one.
  s.bTimbradoRet = false;
  s.sErrorPACRet.clear();
  r.timbrado = g.timbra ? g.timbra(s, serie, folio) : TimbraRetencion20(s, serie, folio);
  // A document is generated only once its stamp is stored. The marks after the
  // stamp wait for another workstation as the stamp's store does; when they
  // still cannot be written the user reads that the document is stamped.
  const QString clave = serie.trimmed() + QString::number(folio);
  // The update may run more than once, which does no harm as both statements set a constant. On
  // failure the document still counts as stamped, with `sinMarcas` telling that its marks are
  // missing.
  auto marca = [&](const QString& sql) {
    try {
      con.EnTransaccionReintentada([&] { con.Ejecuta(sql, {serie, folio}); });
      return true;
    } catch (const ErrorBD& e) {
      r.timbrado = r.sinMarcas = true;
      r.error = TextoTimbradoSinMarcas(clave, e.texto);
      return false;
    }
  };
  // Skipped without a stored stamp, so GENFACTURA keeps its 'S'. If the mark fails, the function
  // ends here without printing.
  if (s.bTimbradoRet &&
      !marca(QStringLiteral("UPDATE RETENCIONES SET GENFACTURA = 'A' WHERE SERIE = ? AND FOLIO = ?")))
    return r;
  // Both answers must agree: what the stamping returned and the session's flag that the stamp was
  // stored.
  r.timbrado = r.timbrado && s.bTimbradoRet;
  // The PDF, like the stamped XML, is written only for a stamped document.
  if (!r.timbrado) return r;
  try {
    imprime(1, false, false, QStringLiteral("2.0"));
  } catch (const ErrorReporte& e) {
    // `r.timbrado` stays true, since a failed print does not undo the stamp; DARUZAR is then left
    // unmarked.
    r.error = QStringLiteral("No se pudo imprimir el documento ") + serie.trimmed() + QString::number(folio) +
              QStringLiteral(": ") + e.texto;
    return r;
  }
  // Comes after the print so that the mark is set only for a document that was printed. The result
  // can be ignored, as a failure has already been entered in `r`.
  marca(QStringLiteral("UPDATE DATOSELECTRONICA SET DARUZAR = 1 WHERE SERIE = ? AND FOLIO = ?"));
  return r;
}

// True means that the rows are gone; false means that the document carries a stamp and was left
// untouched.
bool BorraVistaPreviaRetencion(Conexion& con, const QString& serie, int folio) {
  // Covers the tables EscribeRetencion fills, besides those for the electronic data and the
  // response. A table added to the write has to be added here too, or a removed preview leaves
  // rows behind under a folio that TraeFolio may give again.
  static const char* const kTablas[] = {"RETENCIONES",     "DETRETENCIONES",        "DATOSELECTRONICA",
                                        "DIVIDENDOS",      "COMP_INTERESES",        "COMP_PAGOS_EXTRANJERO",
                                        "COMP_RELACIONADOS", "DATOS_RESPONSE"};
  // Test and deletions share one transaction, and Confirma is reached only after the last table,
  // so the document goes as a whole.
  Transaccion t(con);
  // Each column needs its own COALESCE, because joining a text with NULL gives NULL and would hide
  // a stamp present in the other column.
  const QString timbre = con.Escalar(QStringLiteral("SELECT COALESCE(UUID, '') || COALESCE(TIMBRADO, '') FROM "
                                                    "DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"),
                                     {serie, folio})
                             .toString();
  if (!timbre.trimmed().isEmpty()) return false;
  for (const char* tabla : kTablas)
    con.Ejecuta(QStringLiteral("DELETE FROM %1 WHERE SERIE = ? AND FOLIO = ?").arg(QLatin1String(tabla)), {serie, folio});
  t.Confirma();
  return true;
}
