/*
 * Moves a captured foreign-trade complement from scratch tables to final ones, and checks it
 * against the document it goes with. Scratch rows belong to a user and a capture key; an empty
 * SERIE with FOLIO 0 marks them as not yet tied to a document. Saving fills in the receiver,
 * stamps the rows with the document's series and folio and copies them; deleting the document's
 * rows turns those scratch rows back to unassigned. The two validations stop at the first broken
 * rule, and the capture's own check reads only unassigned rows, so a stamped capture has to be
 * reset before it passes again.
 */
#include "capture/comercioexterior/ModComplementoCE.h"

#include <QSet>

#include "capture/emision/CapturaDocumento.h"
#include "catalogs/CatalogosSat.h"
#include "catalogs/ItemsCatalogo.h"
#include "cfdi/comercioexterior/ComercioExterior.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "schema/Tablas.h"

namespace ModComplementoCE {

namespace {

const QString kTitulo = QStringLiteral("Validando Complemento Comercio Exterior");
// The one complement type for which the save does anything; with another value it returns before
// touching a table.
const QString kComplemento = QStringLiteral("CExterior");
const QString kRfcExtranjero = QStringLiteral("XEXX010101000");

// Each scratch table with its final table, in the order of the save.
const struct {
  const char* temporal;
  // Also the name Columnas looks up, so the final table decides which columns are copied.
  const char* final;
} kTablas[] = {{"TEMP_COMERCIOEXTERIOR", "COMERCIOEXTERIOR"},
               {"TEMP_CE_MERCANCIA", "COMERCIOEXTERIORMERCANCIA"},
               {"TEMP_CE_DESCESPECIFICAS", "DESCRIPCIONESESPECIFICAS"}};

// Statements; %1 is a table of the list above.
const QString kBorra = QStringLiteral("DELETE FROM %1 WHERE QUIEN = ? AND FOLIO_TEMP = ?");
// Resets the capture's rows whatever document they carry, unlike the next statement, which asks
// for one series and folio.
const QString kReinicia = QStringLiteral("UPDATE %1 SET SERIE = '', FOLIO = 0 WHERE QUIEN = ? AND FOLIO_TEMP = ?");
const QString kReiniciaDocumento =
    QStringLiteral("UPDATE %1 SET SERIE = '', FOLIO = 0 WHERE QUIEN = ? AND FOLIO_TEMP = ? AND SERIE = ? AND FOLIO = ?");
// The last two conditions limit the stamp to unassigned rows, so rows already tied to another
// document keep their series and folio.
const QString kAsigna =
    QStringLiteral("UPDATE %1 SET SERIE = ?, FOLIO = ? WHERE QUIEN = ? AND FOLIO_TEMP = ? AND SERIE = '' AND FOLIO = 0");
// %3 stands on both sides, so each value goes to the column of its own name whatever the physical
// order of the two tables; the scratch table must therefore have every column of the final one.
const QString kCopia = QStringLiteral(
    "INSERT INTO %2 (%3) SELECT %3 FROM %1 WHERE QUIEN = ? AND FOLIO_TEMP = ? AND SERIE = ? AND FOLIO = ?");
const QString kBorraFinal = QStringLiteral("DELETE FROM %1 WHERE SERIE = ? AND FOLIO = ?");
// Eight values come first, then the user and the capture key. The exterior and interior numbers
// and the reference are blanked, because the receiver's data has no separate value for them.
const QString kReceptor = QStringLiteral(
    "UPDATE TEMP_COMERCIOEXTERIOR SET RNUMREGIDTRIB = ?, RCALLE = ?, RNUMEROEXTERIOR = '', RNUMEROINTERIOR = '', "
    "RCOLONIA = ?, RLOCALIDAD = ?, RREFERENCIA = '', RMUNICIPIO = ?, RESTADO = ?, RPAIS = ?, RCODIGOPOSTAL = ? "
    "WHERE QUIEN = ? AND FOLIO_TEMP = ? AND SERIE = '' AND FOLIO = 0");
const QString kCuentaGeneral =
    QStringLiteral("SELECT COUNT(*) FROM TEMP_COMERCIOEXTERIOR WHERE QUIEN = ? AND FOLIO_TEMP = ?");
const QString kGeneralCaptura = QStringLiteral(
    "SELECT * FROM TEMP_COMERCIOEXTERIOR WHERE QUIEN = ? AND FOLIO_TEMP = ? AND SERIE = '' AND FOLIO = 0");
const QString kRfcEmisor = QStringLiteral("SELECT RFC FROM VARSIS");
const QString kMercanciasCaptura = QStringLiteral(
    "SELECT NOIDENTIFICACION FROM TEMP_CE_MERCANCIA WHERE QUIEN = ? AND FOLIO_TEMP = ? AND SERIE = '' AND FOLIO = 0 "
    "ORDER BY PARTIDA");

// The final table's columns, named in the copy.
QString Columnas(const char* tabla) {
  // A table the schema does not know gives an empty list, so the names in the table list must
  // match the schema's.
  QStringList r;
  if (const DefTabla* t = BuscaTabla(QLatin1String(tabla)))
    for (const DefColumna& c : t->columnas) r << c.nombre;
  return r.join(QStringLiteral(", "));
}

// Shows the refusal and returns false, so that a rule can report and leave in one statement.
bool Falla(Sesion& s, const QString& texto) {
  s.mensajes->Muestra(texto, kTitulo, Icono::Exclamacion);
  return false;
}

}  // namespace

// Deletes the capture's rows in the three scratch tables, assigned to a document or not.
void BorraTempCE(Sesion& s, int claveCaptura) {
  Conexion& con = *s.oConexion;
  for (const auto& t : kTablas) con.Ejecuta(kBorra.arg(QLatin1String(t.temporal)), {s.sUsuario, claveCaptura});
}

void ReiniciaTempCE(Sesion& s, int claveCaptura) {
  Conexion& con = *s.oConexion;
  for (const auto& t : kTablas) con.Ejecuta(kReinicia.arg(QLatin1String(t.temporal)), {s.sUsuario, claveCaptura});
}

// Looks at the general table alone and counts assigned rows too; goods or descriptions without a
// general row still count as empty.
bool VerificaTempCEVacio(Sesion& s, int claveCaptura) {
  return s.oConexion->Escalar(kCuentaGeneral, {s.sUsuario, claveCaptura}).toLongLong() == 0;
}

QString TextoPaisFuera(const QString& pais, const QStringList& varios) {
  if (!varios.isEmpty())
    return AvisoPaisAmbiguo(pais, varios) + QStringLiteral(" (lista País de los datos del cliente)");
  return QStringLiteral("El País \"%1\" de los datos del cliente no es ninguno del catálogo de países del SAT: elíjalo "
                        "de la lista País de los datos del cliente.")
      .arg(pais.trimmed());
}

QString ClavePaisReceptor(Sesion& s, const QString& textoPais) {
  Conexion& con = *s.oConexion;
  const QString clave = ObtenerClaveTexto(textoPais, QStringLiteral("-"), -1);
  // The key cut from the text is taken only when the catalog gives back that very key; otherwise
  // the whole text is resolved as a country, which may leave the result empty.
  if (!clave.isEmpty() && ObtenerClaveCatalogo(con, clave, kCatPais) == clave) return clave;
  return ClavePais(con, textoPais);
}

// The values are placed by position, so they must follow the order of the fields in ReceptorCE:
// the city box fills the locality and the delegation box the municipality.
ReceptorCE ReceptorDeCaptura(Sesion& s, const CapturaDocumento& c) {
  auto t = [&](const char* control) { return c.Texto(QString::fromLatin1(control)).trimmed(); };
  return {t("txtNumIdentificadorReceptor"), t("txtDireccion"),  t("txtColonia"),
          t("txtCiudad"),                   t("txtDelegacion"), t("txtEstado"),
          ClavePaisReceptor(s, t("txtPais")), t("txtCodigoPostal")};
}

void GuardaComercioExterior(Sesion& s, int claveCaptura, const QString& tipoComplemento, const QString& serie,
                            int folio, const ReceptorCE& r) {
  if (tipoComplemento != kComplemento) return;
  Conexion& con = *s.oConexion;
  // Must run before the loop: it finds only rows with an empty series and folio 0, and the stamp
  // below ends that state.
  con.Ejecuta(kReceptor, {r.numRegIdTrib, r.calle, r.colonia, r.localidad, r.municipio, r.estado, r.pais,
                          r.codigoPostal, s.sUsuario, claveCaptura});
  for (const auto& t : kTablas) {
    const QString temporal = QLatin1String(t.temporal);
    con.Ejecuta(kAsigna.arg(temporal), {serie, folio, s.sUsuario, claveCaptura});
    // Selects by the series and folio just stamped, so the stamp has to come first in each table.
    con.Ejecuta(kCopia.arg(temporal, QLatin1String(t.final), Columnas(t.final)), {s.sUsuario, claveCaptura, serie, folio});
  }
}

void BorraComercioExterior(Sesion& s, int claveCaptura, const QString& serie, int folio) {
  Conexion& con = *s.oConexion;
  for (const auto& t : kTablas) con.Ejecuta(kBorraFinal.arg(QLatin1String(t.final)), {serie, folio});
  // Only this user's rows of this capture that carry the deleted document go back to unassigned,
  // ready to be saved again under another folio.
  for (const auto& t : kTablas)
    con.Ejecuta(kReiniciaDocumento.arg(QLatin1String(t.temporal)), {s.sUsuario, claveCaptura, serie, folio});
}

bool ValidaComercioExterior(Sesion& s, const CapturaDocumento& c) {
  Conexion& con = *s.oConexion;
  const QString documento = c.Texto(QStringLiteral("cmbDocumento"));
  const QString tipo = ObtenerClaveTexto(c.Texto(QStringLiteral("txtTipoDeComprobante")), QStringLiteral("-"), -1);
  const QString exportacion = ObtenerClaveTexto(c.Texto(QStringLiteral("txtExportacion")), QStringLiteral("-"), -1);
  const QString rfcReceptor = c.Texto(QStringLiteral("txtRFC"));
  const QString rfcEmisor = con.Escalar(kRfcEmisor).toString();
  const bool traslado = documento == QLatin1String("Traslado");
  if (traslado && exportacion != QLatin1String("02")) return Falla(s, QStringLiteral("El campo \"Exportacion\" debe ser 02."));
  if (traslado && rfcReceptor != rfcEmisor)
    return Falla(s, QStringLiteral("El campo \"RFC Receptor\" debe ser Igual al RFC Emisor."));
  // The generic foreign RFC is exempt: an invoice with XEXX010101000 on both sides passes, while
  // any other RFC shared by issuer and receiver is refused.
  if (tipo == QLatin1String("I") && rfcReceptor == rfcEmisor && rfcReceptor != kRfcExtranjero)
    return Falla(s, QStringLiteral("El campo \"RFC Receptor\" debe ser Diferente al RFC Emisor."));
  // A transfer's lines are not subject to tax; an invoice or a credit note may
  // carry them subject to tax, as an export at IVA 0 % is.
  int linea = 0;
  for (const LineaPartida& l : c.partidas) {
    ++linea;
    // An empty ObjetoImp passes. On a transfer, a third line with "02" is refused as partida 3,
    // since the count starts at 1.
    if ((traslado || tipo == QLatin1String("T")) && !l.objetoImp.isEmpty() && l.objetoImp != QLatin1String("01")) {
      // A line without an article key is named by its description, so the message still points to
      // something the user can find.
      const QString articulo = l.articulo.trimmed().isEmpty() ? l.descripcion.trimmed() : l.articulo.trimmed();
      // The article and the ObjetoImp go in through one two-argument call, so a "%3" inside an
      // article's text is not taken for a placeholder.
      return Falla(s, QStringLiteral("El ObjetoImp de la partida %1 (artículo %2) es %3 y con el Complemento de Comercio "
                                     "Exterior en un traslado debe ser 01: modifique la partida y en Objeto De Imp elija \"01 - No "
                                     "objeto de impuesto\", sin impuestos.")
                          .arg(linea)
                          .arg(articulo, l.objetoImp));
    }
  }
  for (const LineaPartida& l : c.partidas)
    if (!l.cuentaPredial.isEmpty())
      return Falla(s, QStringLiteral("No debe Existir Cuenta Predial, Cuando lleva un Complemento de Comercio Exterior."));
  return true;
}

bool ValidaCapturaCE(Sesion& s, const CapturaDocumento& c) {
  Conexion& con = *s.oConexion;
  const QString tipo = ObtenerClaveTexto(c.Texto(QStringLiteral("txtTipoDeComprobante")), QStringLiteral("-"), -1);
  Registros r = con.Consulta(kGeneralCaptura, {s.sUsuario, c.folioTempCaptura});
  if (!r.Siguiente())
    return Falla(s, QStringLiteral("Capture el Complemento de Comercio Exterior y dé click en Guardar antes de generar el "
                                   "documento"));
  // A copy in memory: the receiver laid over it below serves the checks and is not written to the
  // scratch table here.
  GeneralComercioExterior g = GeneralComercioExterior::De(r);
  // A capture saved in a version the SAT no longer accepts would be refused by
  // every PAC: it is saved again through the form, which writes today's version.
  if (!ComercioExteriorVigente(g))
    return Falla(s, QStringLiteral("El Complemento de Comercio Exterior capturado es de la versión %1, que el SAT ya no "
                                   "acepta: ábralo, revise sus datos y dé click en Guardar para guardarlo en la versión "
                                   "2.0 antes de generar el documento")
                        .arg(g.T("VERSION").trimmed().isEmpty() ? QStringLiteral("1.1") : g.T("VERSION").trimmed()));
  const ReceptorCE rc = ReceptorDeCaptura(s, c);
  const std::pair<const char*, QString> receptor[] = {
      {"RNUMREGIDTRIB", rc.numRegIdTrib}, {"RCALLE", rc.calle},       {"RNUMEROEXTERIOR", QString()},
      {"RNUMEROINTERIOR", QString()},     {"RCOLONIA", rc.colonia},   {"RLOCALIDAD", rc.localidad},
      {"RREFERENCIA", QString()},         {"RMUNICIPIO", rc.municipio}, {"RESTADO", rc.estado},
      {"RPAIS", rc.pais},                 {"RCODIGOPOSTAL", rc.codigoPostal}};
  // Replaces the stored receiver with the document's current one, with the same blanks the save
  // writes, so what is checked is what will be saved.
  for (const auto& [columna, valor] : receptor) g.texto[QLatin1String(columna)] = valor;
  // Comes before the general check so that the message can quote the country as typed; a blank
  // country is left to that check.
  if (!c.Texto(QStringLiteral("txtPais")).trimmed().isEmpty() && rc.pais.isEmpty())
    return Falla(s, TextoPaisFuera(c.Texto(QStringLiteral("txtPais")), PaisesQueComparten(con, c.Texto(QStringLiteral("txtPais")))));
  const QString falta = FaltaEnComercioExterior(con, g, tipo);
  if (!falta.isEmpty()) return Falla(s, falta);
  // The SAT takes TipoCambioUSD as the day's published rate of the dollar; in an
  // invoice in dollars its own TipoCambio is that rate too, and two rates for one
  // dollar are asked about before anything is sealed.
  const QString moneda = ObtenerClaveTexto(c.Texto(QStringLiteral("txtMoneda")), QStringLiteral("-"), -1).trimmed();
  const Decimal tipoCambio = c.Valor(QStringLiteral("tdbTipoCambio"));
  // Asked only for USD and only when the rates differ: 17.05 against 17.10 asks, equal rates go on
  // silently. Declining returns false with no further message.
  if (moneda == QLatin1String("USD") && g.tipoCambioUsd != tipoCambio &&
      !s.mensajes->Pregunta(QStringLiteral("El Tipo de Cambio USD del Complemento de Comercio Exterior (%1) no es el "
                                           "tipo de cambio de la factura en dólares (%2), y el SAT espera en ambos el "
                                           "publicado para el día. ¿Desea generar el documento con los dos?")
                                .arg(g.tipoCambioUsd.TextoMinimo(), tipoCambio.TextoMinimo()),
                            kTitulo, Icono::Pregunta))
    return false;
  // Each good is one of the document's articles: the SAT matches its
  // identification with a concept's NoIdentificacion (the article's key).
  QSet<QString> articulos;
  // Keys are trimmed here and on the goods' side, so padding does not matter, but case does: "a1"
  // does not match "A1".
  for (const LineaPartida& l : c.partidas) articulos.insert(l.articulo.trimmed());
  Registros m = con.Consulta(kMercanciasCaptura, {s.sUsuario, c.folioTempCaptura});
  // Goods are read in PARTIDA order, so the one reported is the first without a matching article.
  while (m.Siguiente()) {
    const QString identificacion = m.Texto(QStringLiteral("NOIDENTIFICACION")).trimmed();
    if (!articulos.contains(identificacion))
      return Falla(s, QStringLiteral("La mercancía \"%1\" del Complemento de Comercio Exterior no es ninguno de los "
                                     "artículos del documento: su Identificación debe ser la clave de uno de los artículos "
                                     "de las partidas.")
                          .arg(identificacion));
  }
  return true;
}

}  // namespace ModComplementoCE
