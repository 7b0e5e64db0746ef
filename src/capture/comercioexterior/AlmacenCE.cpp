/*
 * Checks, stores and reloads the foreign trade complement while its document is being captured.
 * ReglasAlmacenCE walks a rule table, then the goods, and reports the first refusal; AlmacenaCE
 * writes the form to three TEMP_ tables under the user and the capture key, and LeeCapturaCE
 * rebuilds a form from them. AlmacenaCE does not validate, so the rules have to run before it. The
 * column and box pairs in kCajas and kCajasGenerales tie what is saved to what is reloaded. The
 * remaining functions convert amounts to dollars, prefill a new form and list the address choices
 * of a postal code.
 */
#include "capture/comercioexterior/AlmacenCE.h"

#include "capture/comercioexterior/ModComplementoCE.h"

#include <QSet>
#include <string_view>

#include "cfdi/comercioexterior/ComercioExterior.h"
#include "catalogs/CatalogosSat.h"
#include "catalogs/ItemsCatalogo.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "shell/LimpiezaTexto.h"

namespace {

// kReglas holds the addresses of these titles, so they are named objects and not literals inside
// the table.
const QString kTituloA = QStringLiteral("TRAMELOX (Validando campo)");
const QString kTituloB = QStringLiteral("TRAMELOX");
const QString kTituloC = QStringLiteral("YOQFAC");
const QString kTituloCE = QStringLiteral("Validando Complemento Comercio Exterior");

// When a rule applies.
enum class Cuando { Siempre, NoTraslado, Traslado, Motivo05, CurpHabilitada, ConTexto, DestConCalle, DestMexico, DestMexicoConTexto, Certificado1 };
// What makes it fail.
// ColoniaFueraDelCodigo: a colonia that is none of its postal code's (the rule's
// `columna` names the code's box, its `mensaje` the list to choose from).
enum class Prueba { Vacio, VacioRecortado, Cero, FueraDeCatalogo, FueraDeCatalogoSinRecortar, ColoniaFueraDelCodigo };

// One row of the validation table. Rows are tried in table order and the first failure is the one
// shown, so a row that presupposes another has to come after it: the required check of txtEPais
// (16) sits before its catalog check (17).
struct Regla {
  // ReglasAlmacenCE treats two numbers specially: 8 reports no control, and 25 settles whether the
  // recipient is in Mexico. Renumbering either here means changing it there.
  int numero;
  const char* control;
  Cuando cuando;
  Prueba prueba;
  // Empty for the tests that do not look the value up through EnCatalogo.
  const char* tabla;
  const char* columna;
  const char* mensaje;
  // Null stands for kTituloB with no icon; a title given here brings the exclamation icon.
  const QString* titulo;
  int pestana;
};

// The version's general values: the pedimento key, the certificate of origin,
// the exchange rate and the total in dollars always; the INCOTERM of a sale
// (a transfer sells nothing); the certificate's number when it is one.
const Regla kReglas[] = {
    {2, "CmbCPedimento", Cuando::Siempre, Prueba::Vacio, "", "", "La Clave Pedimento es requerida", &kTituloA, 0},
    {3, "CmbCerOr", Cuando::Siempre, Prueba::Vacio, "", "", "El Certificado Origen es requerido", &kTituloA, 0},
    {35, "Txtncer", Cuando::Certificado1, Prueba::VacioRecortado, "", "",
     "El Certificado Origen es 1 (funge como certificado de origen): escriba su Num. Certificado Origen", &kTituloA, 0},
    {4, "Cmbincoterm", Cuando::NoTraslado, Prueba::Vacio, "", "", "El campo Incoterm es requerido", &kTituloA, 0},
    {6, "TDBNcambio", Cuando::Siempre, Prueba::Cero, "", "", "El campo Tipo Cambio es requerido", &kTituloA, 0},
    {7, "TDBNTUSD", Cuando::Siempre, Prueba::Cero, "", "", "El campo Total USD es requerido", &kTituloA, 0},
    {8, "txtVersion", Cuando::Siempre, Prueba::Vacio, "", "", "La versión del complemento es \"2.0\"", nullptr, 0},
    {10, "cmbMtraslado", Cuando::Traslado, Prueba::VacioRecortado, "", "", "El campo Motivo Traslado es requerido.",
     &kTituloB, 0},
    {11, "txtPResidenciaFiscal", Cuando::Motivo05, Prueba::VacioRecortado, "", "",
     "El campo Residencia Fiscal del Propietario es requerido.", &kTituloB, -1},
    {12, "TxtPNumRegIdTrib", Cuando::Motivo05, Prueba::VacioRecortado, "", "",
     "El campo Num. Reg. Id Trib. del Propietario es requerido", &kTituloB, -1},
    {13, "txtPResidenciaFiscal", Cuando::Motivo05, Prueba::FueraDeCatalogo, "CAT_PAIS", "DESCRIPCION",
     "La Residencia Fiscal no es válida.", &kTituloB, -1},
    {14, "txtECurp", Cuando::CurpHabilitada, Prueba::VacioRecortado, "", "", "El campo CURP es requerido.", &kTituloB, 1},
    {15, "txtEDireccion", Cuando::Siempre, Prueba::VacioRecortado, "", "", "El campo Dirección del emisor es requerido.",
     &kTituloB, 1},
    {16, "txtEPais", Cuando::Siempre, Prueba::VacioRecortado, "", "", "El campo País del emisor es requerido.", &kTituloB, 1},
    {17, "txtEPais", Cuando::Siempre, Prueba::FueraDeCatalogo, "CAT_PAIS", "DESCRIPCION",
     "El campo País del emisor no es Válido.", &kTituloB, 1},
    {18, "txtECodigoPostal", Cuando::Siempre, Prueba::VacioRecortado, "", "",
     "El campo Código Postal del emisor es requerido.", &kTituloB, 1},
    {19, "txtECodigoPostal", Cuando::Siempre, Prueba::FueraDeCatalogo, "CAT_CODIGOPOSTAL", "C_CODIGOPOSTAL",
     "El campo Código Postal del emisor no es Válido.", &kTituloB, 1},
    {20, "txtEEstado", Cuando::Siempre, Prueba::VacioRecortado, "", "", "El campo Estado del emisor es requerido.",
     &kTituloB, 1},
    {21, "txtEEstado", Cuando::Siempre, Prueba::FueraDeCatalogo, "CAT_ESTADOS", "C_DESCRIPCION",
     "El campo Estado del emisor no es Válido.", &kTituloC, 1},
    {22, "txtEColonia", Cuando::ConTexto, Prueba::ColoniaFueraDelCodigo, "", "txtECodigoPostal",
     "la lista Colonia de los Datos Emisor", &kTituloB, 1},
    {23, "txtECiudad", Cuando::ConTexto, Prueba::FueraDeCatalogo, "CAT_LOCALIDAD", "C_DESCRIPCION",
     "El campo Localidad del emisor no es Válido.", &kTituloB, 1},
    {24, "txtEDelegacion", Cuando::ConTexto, Prueba::FueraDeCatalogo, "CAT_MUNICIPIO", "C_DESCRIPCION",
     "El campo Municipio del emisor no es Válido.", &kTituloB, 1},
    {25, "txtDPais", Cuando::DestConCalle, Prueba::FueraDeCatalogoSinRecortar, "CAT_PAIS", "DESCRIPCION",
     "El país del Destinatario no es Válido.", &kTituloB, 2},
    {26, "TxtDCodigoPostal", Cuando::DestMexico, Prueba::FueraDeCatalogo, "CAT_CODIGOPOSTAL", "C_CODIGOPOSTAL",
     "El Código Postal del Destinatario no es Válido.", &kTituloB, 2},
    {27, "txtDEstado", Cuando::DestMexico, Prueba::FueraDeCatalogoSinRecortar, "CAT_ESTADOS", "C_DESCRIPCION",
     "El Estado del Destinatario no es Válido.", &kTituloC, 2},
    {28, "txtDColonia", Cuando::DestMexicoConTexto, Prueba::ColoniaFueraDelCodigo, "", "TxtDCodigoPostal",
     "la lista Colonia de los Datos Destinatario", &kTituloB, 2},
    {29, "txtDCiudad", Cuando::DestMexicoConTexto, Prueba::FueraDeCatalogoSinRecortar, "CAT_LOCALIDAD", "C_DESCRIPCION",
     "El Campo Localidad del Destinatario no es Válido.", &kTituloB, 2},
    {30, "txtDDelegacion", Cuando::DestMexicoConTexto, Prueba::FueraDeCatalogoSinRecortar, "CAT_MUNICIPIO",
     "C_DESCRIPCION", "El Campo Municipio del Destinatario no es Válido.", &kTituloB, 2},
};

// A value in a catalog column: keys exactly, names without regard to case and
// accents, as the catalogs' descriptions are compared everywhere.
bool EnCatalogo(Conexion& con, const char* tabla, const char* columna, const QString& valor) {
  // Columns starting with C_ are taken as keys, except C_DESCRIPCION, which holds a name despite
  // its prefix. C_CODIGOPOSTAL gives "C_CODIGOPOSTAL = ?", while DESCRIPCION is folded on both
  // sides of the comparison.
  const QString c = QLatin1String(columna);
  const bool clave = c.startsWith(QLatin1String("C_")) && c != QLatin1String("C_DESCRIPCION");
  const QString condicion = clave ? c + QStringLiteral(" = ?") : con.Pliega(c) + QStringLiteral(" = ") + con.Pliega(QStringLiteral("?"));
  // Table and column are spliced into the SQL and only the value is bound, so both have to be
  // literals such as those in kReglas.
  return con.Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(tabla), condicion), {valor})
             .toLongLong() > 0;
}

// Turns a country name into its key, folding both sides as EnCatalogo does for names. If several
// rows share the name, the first key in order wins. A name without a row gives an empty string,
// which then simply differs from "MEX" in the callers' comparison.
QString PaisDeNombre(Conexion& con, const QString& nombre) {
  Registros r = con.Consulta(QStringLiteral("SELECT C_PAIS FROM CAT_PAIS WHERE %1 = %2 ORDER BY C_PAIS")
                                 .arg(con.Pliega(QStringLiteral("DESCRIPCION")), con.Pliega(QStringLiteral("?"))),
                             {nombre});
  return r.Siguiente() ? r.Texto(QStringLiteral("C_PAIS")) : QString();
}

// Gives a rule the text of its box. The exchange rate and the dollar total live in the form as
// decimals, not among its texts, so they are rendered here and Prueba::Cero parses them back. A
// control missing from the map yields empty text and so fails a required check.
QString Valor(const FormaCE& f, const char* control) {
  const QString c = QLatin1String(control);
  if (c == QLatin1String("TDBNcambio")) return f.tipoCambio.Texto();
  if (c == QLatin1String("TDBNTUSD")) return f.totalUsd.Texto();
  return f.textos.value(c);
}

// A one-digit numeric key with its leading zero ("6" -> "06").
QString DosDigitos(const QString& clave) {
  // toInt is called just for its success flag. Only a lone digit is padded: "12", "A" and an empty
  // key come back unchanged.
  bool numero = false;
  clave.toInt(&numero);
  return numero && clave.size() == 1 ? QLatin1Char('0') + clave : clave;
}

// The key of a list item "key-description": the text before the first "-", trimmed.
QString ClaveDe(const QString& texto) { return ObtenerClaveTexto(texto, QStringLiteral("-"), -1); }

// The unsaved document's key: an empty series (not NULL), as the issue step
// looks the capture up and assigns it the document's series and folio.
const QString kSerieSinGuardar = QStringLiteral("");

// AlmacenaCE builds its values by position: the first 14 columns by hand, the next 25 from kCajas
// in its order, then QUIEN and FOLIO_TEMP. A column added or moved here needs the same change
// there, or values land under the wrong names.
const char* const kColumnasGeneral[] = {
    "SERIE", "FOLIO", "VERSION", "MOTIVOTRASLADO", "TIPOOPERACION", "CLAVEDEPEDIMENTO", "CERTIFICADOORIGEN",
    "NUMEROCERTIFICADOORIGEN", "NUMEROEXPORTADORCONFIABLE", "INCOTERM", "SUBDIVISION", "OBSERVACIONES",
    "TIPOCAMBIOUSD", "TOTALUSD", "ECURP", "ECALLE", "ENUMEXTERIOR", "ENUMINTERIOR", "ECOLONIA", "ELOCALIDAD",
    "EREFERENCIA", "EMUNICIPIO", "EESTADO", "EPAIS", "ECODIGOPOSTAL", "PNUMREGIDTRIB", "PRESIDENCIAFISCAL",
    "DNUMREGIDTRIB", "DNOMBRE", "DCALLE", "DNUMEROEXTERIOR", "DNUMEROINTERIOR", "DCOLONIA", "DLOCALIDAD",
    "DREFERENCIA", "DMUNICIPIO", "DESTADO", "DPAIS", "DCODIGOPOSTAL", "QUIEN", "FOLIO_TEMP"};

// The boxes of the general row's text columns from ECURP on, in column order (the
// reload writes them back in the same pairs).
const std::pair<const char*, const char*> kCajas[] = {
    {"ECURP", "txtECurp"},          {"ECALLE", "txtEDireccion"},       {"ENUMEXTERIOR", "TxtENumExt"},
    {"ENUMINTERIOR", "TxtENumInt"}, {"ECOLONIA", "txtEColonia"},       {"ELOCALIDAD", "txtECiudad"},
    {"EREFERENCIA", "TxtERef"},     {"EMUNICIPIO", "txtEDelegacion"},  {"EESTADO", "txtEEstado"},
    {"EPAIS", "txtEPais"},          {"ECODIGOPOSTAL", "txtECodigoPostal"}, {"PNUMREGIDTRIB", "TxtPNumRegIdTrib"},
    {"PRESIDENCIAFISCAL", "txtPResidenciaFiscal"}, {"DNUMREGIDTRIB", "TxtDNumRegIdTrib"}, {"DNOMBRE", "TxtDNombre"},
    {"DCALLE", "TxtDDireccion"},    {"DNUMEROEXTERIOR", "TxtDNumExt"}, {"DNUMEROINTERIOR", "TxtDNumInt"},
    {"DCOLONIA", "txtDColonia"},    {"DLOCALIDAD", "txtDCiudad"},      {"DREFERENCIA", "TxtDRef"},
    {"DMUNICIPIO", "txtDDelegacion"}, {"DESTADO", "txtDEstado"},        {"DPAIS", "txtDPais"},
    {"DCODIGOPOSTAL", "TxtDCodigoPostal"}};

// Boxes of columns before ECURP, used for reloading and by CajasDeColumnasCE. AlmacenaCE writes
// these columns by hand, since several are cut down to a key first. TIPOOPERACION and SUBDIVISION
// have no pair because they are saved as NULL.
const std::pair<const char*, const char*> kCajasGenerales[] = {
    {"MOTIVOTRASLADO", "cmbMtraslado"}, {"CLAVEDEPEDIMENTO", "CmbCPedimento"},
    {"CERTIFICADOORIGEN", "CmbCerOr"},  {"NUMEROCERTIFICADOORIGEN", "Txtncer"}, {"NUMEROEXPORTADORCONFIABLE", "Txtnconf"},
    {"INCOTERM", "Cmbincoterm"},        {"OBSERVACIONES", "Txtobscom"}};

}  // namespace

// Tells in which table and column a box ends up, for the general row, the goods and the specific
// descriptions. The list is built on the first call and kept in a static, so the returned
// reference stays valid for later use.
const std::vector<CajaDeColumnaCE>& CajasDeColumnasCE() {
  static const std::vector<CajaDeColumnaCE> cajas = [] {
    std::vector<CajaDeColumnaCE> r;
    const char* general = "TEMP_COMERCIOEXTERIOR";
    // Only three of the general boxes are listed; their columns are looked up in kCajasGenerales
    // so that the pairing is written in one place.
    for (const char* caja : {"Txtncer", "Txtnconf", "Txtobscom"})
      for (const auto& [columna, suya] : kCajasGenerales)
        if (std::string_view(suya) == caja) r.push_back({caja, general, columna, true});
    for (const auto& [columna, caja] : kCajas) {
      // Wrapped in a string_view so that the comparison is by text; two const char pointers would
      // compare addresses.
      const std::string_view c(columna);
      // The two colonias carry false: AlmacenaCE may store a c_Colonia key in their columns
      // instead of the text in the box.
      r.push_back({caja, general, columna, c != "ECOLONIA" && c != "DCOLONIA"});
    }
    r.push_back({"TxtMerIden", "TEMP_CE_MERCANCIA", "NOIDENTIFICACION", true});
    for (const auto& [caja, columna] : {std::pair{"TxtDEIden", "NOIDENTIFICACION"}, {"Txtmermarca", "MARCA"},
                                        {"Txtmermodelo", "MODELO"}, {"Txtmersubmodelo", "SUBMODELO"},
                                        {"Txtmerserie", "NUMEROSERIE"}})
      r.push_back({caja, "TEMP_CE_DESCESPECIFICAS", columna, true});
    return r;
  }();
  return cajas;
}

// Returns the first refusal, or nothing when no rule objects. The table comes first, then the
// goods: missing values (31), each row's dollars (32 and 34), the goods against the document's
// lines (36) and the declared total (33). The later checks count on the earlier ones having found
// the amounts present and above zero.
std::optional<RechazoCE> ReglasAlmacenCE(Conexion& con, const FormaCE& f) {
  // ClaveDe reduces a list entry such as "1-Funge como certificado" to "1" before the comparison.
  const bool certificado1 = ClaveDe(f.T("CmbCerOr")) == QLatin1String("1");
  const bool traslado = ClaveDe(f.tipoComprobante) == QLatin1String("T");
  const bool motivo05 = f.T("cmbMtraslado").contains(QLatin1String("05"));
  const bool destConCalle = !f.T("TxtDDireccion").trimmed().isEmpty();
  // Stays false until rule 25 passes, and that rule runs only for a recipient with a street.
  // Without a street, rules 26 to 30 are therefore skipped as well.
  bool destMexico = false;
  for (const Regla& r : kReglas) {
    const QString texto = Valor(f, r.control);
    bool aplica = true;
    switch (r.cuando) {
      case Cuando::Siempre: break;
      case Cuando::NoTraslado: aplica = !traslado; break;
      case Cuando::Traslado: aplica = traslado; break;
      case Cuando::Certificado1: aplica = certificado1; break;
      case Cuando::Motivo05: aplica = motivo05; break;
      case Cuando::CurpHabilitada: aplica = f.curpHabilitada; break;
      // An optional box is checked only once it holds something other than blanks.
      case Cuando::ConTexto: aplica = !texto.trimmed().isEmpty(); break;
      case Cuando::DestConCalle: aplica = destConCalle; break;
      case Cuando::DestMexico: aplica = destMexico; break;
      case Cuando::DestMexicoConTexto: aplica = destMexico && !texto.trimmed().isEmpty(); break;
    }
    if (!aplica) continue;
    bool falla = false;
    switch (r.prueba) {
      case Prueba::Vacio: falla = texto.isEmpty(); break;
      case Prueba::VacioRecortado: falla = texto.trimmed().isEmpty(); break;
      // Parsing the text back to a decimal makes "0" and "0.00" fail alike.
      case Prueba::Cero: falla = Decimal::De(texto).EsCero(); break;
      // Postal codes are compared trimmed, whoever typed the blanks.
      case Prueba::FueraDeCatalogo: falla = !EnCatalogo(con, r.tabla, r.columna, texto.trimmed()); break;
      // The value goes to the query with whatever blanks surround it.
      case Prueba::FueraDeCatalogoSinRecortar: falla = !EnCatalogo(con, r.tabla, r.columna, texto); break;
      // The postal code comes from the box that columna names. An empty key means the colonia was
      // not found under that code, and the refusal text is then built from the same pair.
      case Prueba::ColoniaFueraDelCodigo: falla = ClaveColonia(con, f.T(r.columna), texto).isEmpty(); break;
    }
    if (falla)
      return RechazoCE{r.numero, r.numero == 8 ? QString() : QLatin1String(r.control),
                       r.prueba == Prueba::ColoniaFueraDelCodigo
                           ? TextoColoniaRechazada(con, f.T(r.columna), texto, QString::fromUtf8(r.mensaje))
                           : QString::fromUtf8(r.mensaje),
                       r.titulo ? *r.titulo : kTituloB, r.titulo ? Icono::Exclamacion : Icono::Ninguno, r.pestana};
    // The recipient is in Mexico by its country's key.
    if (r.numero == 25) destMexico = PaisDeNombre(con, texto) == QLatin1String("MEX");
  }
  // Every goods row with its four values; an empty list is refused too.
  bool faltaValor = f.mercancias.empty();
  // Everything is gathered into one flag: whichever row or value is blank, the message is the same
  // and names no row.
  for (const FilaMercanciaCE& m : f.mercancias)
    for (const QString* v : {&m.cantidad, &m.unidad, &m.valorUnitario, &m.valorDolares})
      faltaValor = faltaValor || v->trimmed().isEmpty();
  if (faltaValor)
    return RechazoCE{31, QString(), QStringLiteral("Falta Ingresar Valor ya sea en Cantidad, Unidad o Valor USD"),
                     kTituloCE, Icono::Exclamacion, 3};
  // Every good is worth something in dollars, and the total in dollars is their
  // sum, as the SAT checks it (each value rounded to cents).
  Decimal suma(0);
  // Rows are checked and summed in one pass, each value rounded before it is added. Goods of
  // 10.004 and 5.004 give 10.00 + 5.00 = 15.00; rounding only the final sum would give 15.01 and
  // refuse a total of 15.00.
  for (const FilaMercanciaCE& m : f.mercancias) {
    const Decimal dolares = Decimal::De(m.valorDolares.trimmed());
    if (dolares <= Decimal(0))
      return RechazoCE{32, QString(),
                       QStringLiteral("El Valor USD de la mercancía %1 debe ser mayor que cero").arg(m.identificacion.trimmed()),
                       kTituloCE, Icono::Exclamacion, 3};
    // Comes after the zero check, so a value of zero is reported as such and not as out of range.
    if (const auto rechazo = RechazoValorDolares(m))
      return RechazoCE{34, QString(), *rechazo, kTituloCE, Icono::Exclamacion, 3};
    suma = suma + dolares.Redondea(2);
  }
  // Compares the goods with the document's lines, so it waits until each row has passed on its
  // own.
  if (const auto rechazo = RechazoDolaresDeConceptos(f))
    return RechazoCE{36, QString(), *rechazo, kTituloCE, Icono::Exclamacion, 3};
  // The declared total is rounded to cents as well, so both sides are compared at the same two
  // decimals.
  if (f.totalUsd.Redondea(2) != suma)
    return RechazoCE{33, QStringLiteral("TDBNTUSD"),
                     QStringLiteral("El Total USD (%1) debe ser la suma de los Valores USD de las mercancías (%2)")
                         .arg(f.totalUsd.Texto(2), suma.Texto(2)),
                     kTituloCE, Icono::Exclamacion, 0};
  return std::nullopt;
}

// Checks that a good's dollars agree with its quantity and unit value, within the limits that
// LimitesDeValorDolares works out from the two. Gives the refusal text, or nothing when the value
// is accepted; both limits are themselves accepted.
std::optional<QString> RechazoValorDolares(const FilaMercanciaCE& m) {
  const Decimal dolares = Decimal::De(m.valorDolares.trimmed()).Redondea(2);
  // Unit 99 and a value of one dollar are exempt. The test uses the rounded value, so 1.004 counts
  // as 1.00 and is let through too.
  if (ClaveDe(m.unidad) == QLatin1String("99") || dolares == Decimal(1)) return std::nullopt;
  const Decimal cantidad = Decimal::De(m.cantidad.trimmed()), unitario = Decimal::De(m.valorUnitario.trimmed());
  const LimitesValorDolares l = LimitesDeValorDolares(cantidad, unitario);
  if (dolares >= l.inferior && dolares <= l.superior) return std::nullopt;
  // The message repeats the multiplication with the figures rounded as for customs, so the user
  // can follow it. All texts go in one arg call on purpose: a "%2" inside the identification is
  // not replaced again, as it would be with chained calls.
  return QStringLiteral("El Valor USD de la mercancía %1 (%2) no corresponde a su Cantidad por su Valor Unit "
                        "(%3 × %4 = %5): el SAT lo acepta de %6 a %7.")
      .arg(m.identificacion.trimmed(), dolares.Texto(2), cantidad.Redondea(kDecimalesCantidadAduana).TextoMinimo(),
           TextoValorUnitarioAduana(unitario),
           (cantidad.Redondea(kDecimalesCantidadAduana) * Decimal::De(TextoValorUnitarioAduana(unitario))).Redondea(2).Texto(2),
           l.inferior.Texto(2), l.superior.Texto(2));
}

std::optional<QString> RechazoDolaresDeConceptos(const FormaCE& f) {
  const QString tipo = ClaveDe(f.tipoComprobante);
  if (f.conceptos.empty() || (tipo != QLatin1String("I") && tipo != QLatin1String("E"))) return std::nullopt;
  QMap<QString, Decimal> dolares;
  // Identifications with some row at zero or at one dollar. The whole identification is then left
  // out of the comparison, even if its other rows have ordinary values.
  QSet<QString> fuera;
  for (const FilaMercanciaCE& m : f.mercancias) {
    const Decimal v = Decimal::De(m.valorDolares.trimmed()).Redondea(2);
    if (v.EsCero() || v == Decimal(1)) fuera.insert(m.identificacion.trimmed());
    // Several rows of one article add together: 10.00 and 5.50 under the same identification are
    // compared as 15.50.
    dolares[m.identificacion.trimmed()] += v;
  }
  for (auto i = dolares.cbegin(); i != dolares.cend(); ++i) {
    if (fuera.contains(i.key())) continue;
    Decimal suma(0);
    // -1 marks that no line matched. A matching line without a decimal point gives 0, so the two
    // cases stay distinct.
    int decimales = -1;
    for (const ConceptoCE& c : f.conceptos) {
      if (c.noIdentificacion.trimmed() != i.key()) continue;
      suma += Decimal::De(c.importe);
      const qsizetype punto = c.importe.indexOf(u'.');
      // Keeps the widest scale among the matching lines: "100" and "20.5" have 0 and 1 decimals,
      // so their sum goes on as "120.5".
      decimales = std::max(decimales, punto < 0 ? 0 : int(c.importe.size() - punto - 1));
    }
    // A good whose identification appears in no line has nothing to be compared with.
    if (decimales < 0) continue;
    const QString importe = suma.Redondea(decimales).Texto(decimales);
    const LimitesValorDolares l = LimitesDolaresDeImporte(importe, f.tipoCambioDocumento, f.tipoCambio);
    if (i.value() >= l.inferior && i.value() <= l.superior) continue;
    // The message mentions the document's rate only when there is one.
    const QString tasa = f.tipoCambioDocumento.isEmpty()
                             ? QString()
                             : QStringLiteral(" a %1 pesos").arg(f.tipoCambioDocumento);
    return QStringLiteral("El Valor USD de la mercancía %1 (%2) no es el importe de sus partidas en dólares (%3 %4%5, "
                          "con el dólar a %6 pesos): el SAT lo acepta de %7 a %8 (CCE158).")
        .arg(i.key(), i.value().Texto(2), importe, ClaveDe(f.moneda), tasa, f.tipoCambio.TextoMinimo(),
             l.inferior.Texto(2), l.superior.Texto(2));
  }
  return std::nullopt;
}

// Converts a price and an amount to dollars by way of pesos: 100 and 250 in pesos, at a document
// rate of 1 and with the dollar at 20, give 5 and 12.50. Gives nothing when there is no dollar
// rate to divide by.
std::optional<DolaresDeConcepto> DolaresDe(const Decimal& precio, const Decimal& importe, const Decimal& tipoCambio,
                                           const Decimal& tipoCambioUsd) {
  if (tipoCambioUsd <= Decimal(0)) return std::nullopt;
  // A document rate of zero or less is taken as 1, that is, as amounts already in pesos.
  const Decimal tasa = tipoCambio > Decimal(0) ? tipoCambio : Decimal(1);
  // A document in dollars at the dollar's own rate keeps its values as they are.
  if (tasa == tipoCambioUsd) return DolaresDeConcepto{precio, importe.Redondea(2)};
  // Multiplying before dividing leaves the inexact step for last. The unit price keeps six
  // decimals and the amount two.
  return DolaresDeConcepto{(precio * tasa / tipoCambioUsd).Redondea(6), (importe * tasa / tipoCambioUsd).Redondea(2)};
}

// Replaces the stored capture as a whole: what was there under this capture key is removed and the
// form is written again, so saving twice does not pile up rows.
void AlmacenaCE(Sesion& s, int claveCaptura, const FormaCE& f) {
  Conexion& con = *s.oConexion;
  Transaccion t(con);
  // Called after the transaction opens, so that the removal and the new rows belong to the same
  // unit of work.
  ModComplementoCE::BorraTempCE(s, claveCaptura);
  auto r = [&](const char* control) { return f.T(control).trimmed(); };
  // 2.0 has neither an operation type nor a subdivision: both stay NULL.
  QVariantList general = {kSerieSinGuardar, 0, r("txtVersion"), DejaSoloNumeros(f.T("cmbMtraslado")),
                          QVariant(), f.T("CmbCPedimento").left(2),
                          DejaSoloNumeros(f.T("CmbCerOr")), r("Txtncer"), r("Txtnconf"), f.T("Cmbincoterm").left(3),
                          QVariant(), r("Txtobscom"), QVariant::fromValue(f.tipoCambio),
                          QVariant::fromValue(f.totalUsd)};
  // A Mexican address's colonia is kept as its c_Colonia key.
  const bool destinoMexico = PaisDeNombre(con, f.T("txtDPais")) == QLatin1String("MEX");
  // Appends the values in kCajas order, which is also their order in kColumnasGeneral.
  for (const auto& [columna, caja] : kCajas) {
    const QString c = QLatin1String(columna);
    // The issuer's colonia is looked up whatever its country box says; the recipient's only when
    // its country resolves to MEX, since a foreign colonia is free text.
    const bool colonia = c == QLatin1String("ECOLONIA") || (c == QLatin1String("DCOLONIA") && destinoMexico);
    // The column's first letter picks the postal code box: ECOLONIA goes with txtECodigoPostal,
    // DCOLONIA with TxtDCodigoPostal.
    const QString clave = colonia ? ClaveColonia(con, r(c.startsWith(u'E') ? "txtECodigoPostal" : "TxtDCodigoPostal"), r(caja))
                                  : QString();
    // A colonia without a key is stored as it was typed.
    general << (clave.isEmpty() ? r(caja) : clave);
  }
  general << s.sUsuario << claveCaptura;
  QStringList columnas;
  for (const char* c : kColumnasGeneral) columnas << QLatin1String(c);
  con.Inserta(QStringLiteral("TEMP_COMERCIOEXTERIOR"), columnas, general);
  int n = 0;
  // PARTIDA counts from 1 in list order, and LeeCapturaCE sorts by it to bring the rows back in
  // that order. The unit is saved as a two-digit key, so 6 goes in as 06.
  for (const FilaMercanciaCE& m : f.mercancias)
    con.Inserta(QStringLiteral("TEMP_CE_MERCANCIA"),
                {"SERIE", "FOLIO", "PARTIDA", "NOIDENTIFICACION", "FRACCIONARANCELARIA", "CANTIDADADUANA",
                 "UNIDADADUANA", "VALORUNITARIOADUANA", "VALORDOLARES", "QUIEN", "FOLIO_TEMP"},
                {kSerieSinGuardar, 0, ++n, m.identificacion.trimmed(), ClaveDe(m.fraccion),
                 QVariant::fromValue(Decimal::De(m.cantidad.trimmed())), DosDigitos(DejaSoloNumeros(m.unidad)).trimmed(),
                 QVariant::fromValue(Decimal::De(m.valorUnitario.trimmed())),
                 QVariant::fromValue(Decimal::De(m.valorDolares.trimmed())), s.sUsuario, claveCaptura});
  // Descriptions are numbered from 1 on their own; a PARTIDA here does not point to the good with
  // the same number.
  n = 0;
  for (const FilaDescripcionCE& d : f.descripciones)
    con.Inserta(QStringLiteral("TEMP_CE_DESCESPECIFICAS"),
                {"SERIE", "FOLIO", "PARTIDA", "NOIDENTIFICACION", "MARCA", "MODELO", "SUBMODELO", "NUMEROSERIE", "QUIEN",
                 "FOLIO_TEMP"},
                {kSerieSinGuardar, 0, ++n, d.identificacion.trimmed(), d.marca.trimmed(), d.modelo.trimmed(),
                 d.subModelo.trimmed(), d.numeroSerie.trimmed(), s.sUsuario, claveCaptura});
  // Reached only after the last insert, so a capture is confirmed with all its rows.
  t.Confirma();
}

// Rebuilds the form from the rows of this user and capture key, or gives nothing when there is no
// general row. What the tables do not hold, such as tipoComprobante, moneda and conceptos, keeps
// its starting value, and txtVersion is not read back; ReglasAlmacenCE needs these, so the caller
// has to fill them in first.
std::optional<FormaCE> LeeCapturaCE(Sesion& s, int claveCaptura) {
  Conexion& con = *s.oConexion;
  const QVariantList clave = {s.sUsuario, claveCaptura};
  Registros g = con.Consulta(
      QStringLiteral("SELECT * FROM TEMP_COMERCIOEXTERIOR WHERE QUIEN = ? AND FOLIO_TEMP = ? ORDER BY SERIE, FOLIO"), clave);
  if (!g.Siguiente()) return std::nullopt;
  FormaCE f;
  // Boxes get the stored keys and not the list entries they were chosen from: a certificate saved
  // as 1 comes back as "1".
  for (const auto& [columna, caja] : kCajasGenerales) f.textos[QLatin1String(caja)] = g.Texto(QLatin1String(columna));
  for (const auto& [columna, caja] : kCajas) f.textos[QLatin1String(caja)] = g.Texto(QLatin1String(columna));
  f.tipoCambio = g.DecimalDe(QStringLiteral("TIPOCAMBIOUSD"));
  f.totalUsd = g.DecimalDe(QStringLiteral("TOTALUSD"));
  Registros m = con.Consulta(
      QStringLiteral("SELECT * FROM TEMP_CE_MERCANCIA WHERE QUIEN = ? AND FOLIO_TEMP = ? ORDER BY PARTIDA"), clave);
  // The braces fill FilaMercanciaCE by position, so the columns follow the order of its members.
  // Amounts return to text because the rows hold them as typed text.
  while (m.Siguiente())
    f.mercancias.push_back({m.Texto(QStringLiteral("NOIDENTIFICACION")), m.Texto(QStringLiteral("FRACCIONARANCELARIA")),
                            m.DecimalDe(QStringLiteral("CANTIDADADUANA")).TextoMinimo(), m.Texto(QStringLiteral("UNIDADADUANA")),
                            m.DecimalDe(QStringLiteral("VALORUNITARIOADUANA")).TextoMinimo(),
                            m.DecimalDe(QStringLiteral("VALORDOLARES")).TextoMinimo()});
  Registros d = con.Consulta(
      QStringLiteral("SELECT * FROM TEMP_CE_DESCESPECIFICAS WHERE QUIEN = ? AND FOLIO_TEMP = ? ORDER BY PARTIDA"), clave);
  while (d.Siguiente())
    f.descripciones.push_back({d.Texto(QStringLiteral("NOIDENTIFICACION")), d.Texto(QStringLiteral("MARCA")),
                               d.Texto(QStringLiteral("MODELO")), d.Texto(QStringLiteral("SUBMODELO")),
                               d.Texto(QStringLiteral("NUMEROSERIE"))});
  return f;
}

// Nothing means there is no company row at all; a row with a blank RFC gives an empty string
// instead.
std::optional<QString> RfcEmpresaCE(Conexion& con) {
  Registros v = con.Consulta(QStringLiteral("SELECT RFC FROM VARSIS"));
  if (!v.Siguiente()) return std::nullopt;
  return v.Texto(QStringLiteral("RFC"));
}

// Gathers the starting values of a new form: the issuer's address from the company row, replaced
// by the branch's when that is usable, then the rates, and one goods row for each line. It only
// reads; nothing is stored until AlmacenaCE.
PrellenadoCE PrellenaCE(Conexion& con, const QString& moneda, const Decimal& tipoCambio, const Decimal& total,
                        const std::vector<LineaPrellenadoCE>& lineas, const QString& sucursal) {
  PrellenadoCE p;
  Registros v = con.Consulta(
      QStringLiteral("SELECT CURP, DIRECCION, COLONIA, CIUDAD, REFERENCIA, DELEGACION, ESTADO, CP, RFC FROM VARSIS"));
  if (v.Siguiente()) {
    p.hayEmpresa = true;
    QString* destino[] = {&p.curp, &p.direccion, &p.colonia, &p.ciudad, &p.referencia, &p.delegacion, &p.estado, &p.cp, &p.rfc};
    // Columns and destinations are paired by position, so the array has to follow the SELECT list:
    // index 3 is CIUDAD and p.ciudad.
    for (int i = 0; i < 9; ++i) *destino[i] = v.Texto(v.NombreColumna(i));
  }
  if (p.hayEmpresa && !sucursal.isEmpty()) {
    Registros b = con.Consulta(QStringLiteral("SELECT DIRECCION, COLONIA, CIUDAD, DELEGACION, ESTADO, CP FROM SUCURSALES "
                                              "WHERE SUCURSAL = ?"),
                               {sucursal});
    // A branch without a postal code is ignored. One that has it replaces all six address fields,
    // blanks included, so street and postal code come from the same place; CURP, REFERENCIA and
    // RFC remain the company's.
    if (b.Siguiente() && !b.Texto(QStringLiteral("CP")).trimmed().isEmpty()) {
      QString* destino[] = {&p.direccion, &p.colonia, &p.ciudad, &p.delegacion, &p.estado, &p.cp};
      for (int i = 0; i < 6; ++i) *destino[i] = b.Texto(b.NombreColumna(i)).trimmed();
    }
  }
  // Only an invoice in dollars gives dollar values; any other currency leaves
  // them for the user.
  const bool dolares = ClaveDe(moneda) == QLatin1String("USD");
  if (dolares) {
    p.tipoCambio = tipoCambio;
    p.total = total;
  }
  p.dolares = dolares;
  // Pesos count as 1 whatever rate came in; dollars and other currencies take the rate received.
  p.tipoCambioDocumento = dolares ? tipoCambio : ClaveDe(moneda) == QLatin1String("MXN") ? Decimal(1) : tipoCambio;
  p.lineas = lineas;
  for (const LineaPrellenadoCE& l : lineas) {
    // For a document in dollars both rates are equal, so the price stays as it is and the amount
    // is only rounded to cents. Where no dollar rate is set, DolaresDe gives nothing and the row
    // starts at "0".
    const auto d = DolaresDe(l.precio, l.importe, p.tipoCambioDocumento, p.tipoCambio);
    // The tariff fraction and the unit start out empty, and rule 31 refuses the form until the
    // unit is filled in.
    p.mercancias.push_back({l.articulo, QString(), l.cantidad.TextoMinimo(), QString(),
                            d ? d->valorUnitario.TextoMinimo() : QStringLiteral("0"),
                            d ? d->valorDolares.TextoMinimo() : QStringLiteral("0")});
  }
  return p;
}

// Lists the address choices that go with a postal code. estado asks for the states; mexico asks
// for municipalities, localities and colonias. encontrado tells an unknown code from one whose
// lists are merely empty.
ListasDomicilioCE ListasPorCodigoPostal(Conexion& con, const QString& cp, bool estado, bool mexico,
                                        bool todasLasLocalidades) {
  ListasDomicilioCE l;
  if (cp.isEmpty()) return l;
  Registros c = con.Consulta(QStringLiteral("SELECT C_ESTADO, C_MUNICIPIO, C_LOCALIDAD FROM CAT_CODIGOPOSTAL "
                                            "WHERE C_CODIGOPOSTAL = ?"),
                             {cp.trimmed()});
  if (!c.Siguiente()) return l;
  l.encontrado = true;
  const QString claveEstado = c.Texto(QStringLiteral("C_ESTADO")).trimmed();
  const QString municipio = c.Texto(QStringLiteral("C_MUNICIPIO")).trimmed();
  const QString localidad = c.Texto(QStringLiteral("C_LOCALIDAD")).trimmed();
  auto lista = [&](const QString& sql, const QVariantList& p, const char* columna) {
    QStringList r;
    Registros q = con.Consulta(sql, p);
    while (q.Siguiente()) r << LimpiaTexto(q.Texto(QLatin1String(columna)));
    return r;
  };
  QString estadoEncontrado;
  if (estado) {
    Registros e = con.Consulta(QStringLiteral("SELECT C_ESTADO, C_DESCRIPCION FROM CAT_ESTADOS WHERE C_ESTADO = ? ORDER BY C_PAIS"),
                               {claveEstado});
    // The query does not filter by country, so one state key may bring several rows. The first in
    // C_PAIS order sets the key used by the queries below, and each row adds its name to the list.
    while (e.Siguiente()) {
      if (estadoEncontrado.isEmpty()) estadoEncontrado = e.Texto(QStringLiteral("C_ESTADO")).trimmed();
      l.estados << LimpiaTexto(e.Texto(QStringLiteral("C_DESCRIPCION")));
    }
  }
  if (!mexico) return l;
  l.municipios = lista(QStringLiteral("SELECT C_DESCRIPCION FROM CAT_MUNICIPIO WHERE C_MUNICIPIO = ? AND C_ESTADO = ?"),
                       {municipio, estadoEncontrado}, "C_DESCRIPCION");
  // Offers either the whole state's localities or just the one the postal code names; in the
  // second case a code without a locality leaves the list empty.
  if (todasLasLocalidades)
    l.localidades = lista(QStringLiteral("SELECT C_DESCRIPCION FROM CAT_LOCALIDAD WHERE C_ESTADO = ? ORDER BY C_DESCRIPCION"),
                          {estadoEncontrado}, "C_DESCRIPCION");
  else if (!localidad.isEmpty())
    l.localidades = lista(QStringLiteral("SELECT C_DESCRIPCION FROM CAT_LOCALIDAD WHERE C_ESTADO = ? AND C_LOCALIDAD = ? "
                                         "ORDER BY C_DESCRIPCION"),
                          {estadoEncontrado, localidad}, "C_DESCRIPCION");
  for (const ColoniaSat& c : ColoniasDelCodigoPostal(con, cp)) l.colonias << LimpiaTexto(c.nombre);
  return l;
}
