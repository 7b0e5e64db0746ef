/*
 * Builds the printout queries of stored documents and clears previews. A pair of table names is
 * looked up first, and an unknown pair gives an empty result. The column lists then gain their
 * computed expressions, and the statement is returned with its values in the order of its ? marks:
 * the certifier's RFC, the folio, the series. Ordinary documents go through ConsultaDeFilas, which
 * also splits the query into a header and a lines statement; payment variants get one statement
 * that joins RECEPCION_PAGOS. The RFC comes from the caller or from the stored stamp's XML.
 */
#include "reports/ConsultasReporte.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include "cfdi/ConsultasCfdi.h"
#include "platform/db/Conexion.h"
#include "reports/GeneraReporte.h"

namespace {

// Header tables of the document kinds and their lines tables.
struct ParTablas {
  const char* encabezado;
  const char* detalle;
  bool pago;  // payment variant of the 4.0 query
};
// Retentions carry the payment flag too, so Consulta33 and ConsultaReporteINE turn them away just
// as they do receipts.
constexpr ParTablas kPares[] = {{"FACTURAS", "DETFAC", false},   {"NOTASCRED", "DETNCRED", false},
                                {"TRASLADOS", "DETTRASLADOS", false}, {"PAGOS", "DETPAGOS", true},
                                {"RETENCIONES", "DETRETENCIONES", true}};

// Both names must match one entry exactly, case included. The pointer refers to the constant table
// and so stays valid; null means an unknown pair.
const ParTablas* Par(const QString& encabezado, const QString& detalle) {
  for (const auto& p : kPares)
    if (encabezado == QLatin1String(p.encabezado) && detalle == QLatin1String(p.detalle)) return &p;
  return nullptr;
}

// "||1.1|UUID|FechaTimbrado|RfcProvCertif|SelloCFD|NoCertificadoSAT||", joined by
// the database (NULL when a part is NULL); the RFC is the first parameter.
const char* const kCadenaTimbre =
    "'||1.1|' || A.UUID || '|' || A.FECHATIMBRADO || '|' || ? || '|' || A.SELLO || '|' || A.CERTIFICADOSAT || '||'";

// A blank district gives '' so that the prefix does not print alone; "Centro" with "DELEG. " gives
// "DELEG. Centro". A NULL district fails the comparison, takes the ELSE and stays NULL.
QString Delegacion(const char* prefijo) {
  return QStringLiteral("CASE WHEN LENGTH(TRIM(B.DELEGACION)) = 0 THEN '' ELSE '%1' || B.DELEGACION END").arg(QLatin1String(prefijo));
}

// Columns 1 to 30 of the 4.0 document variant.
const char* const kColumnas40Inicio[] = {
    "B.SUCURSAL", "B.FOLIO", "B.SERIE", "B.FECHA", "B.TIPOCAMBIO", "A.IMGCBBPAC", "A.SELLOSAT", "A.UUID",
    "A.FECHATIMBRADO", "A.ANIOAPROB", "A.NOAPROB",
    "CAST(A.ANIOAPROB AS VARCHAR(4)) || '/' || A.NOAPROB AS ANIONO", "'' AS TIPOCOMPROBANTE", "@CADENA",
    "@CADENAORIG", "B.NOMVENDEDOR", "C.CANTIDAD", "C.ARTICULO", "C.DESCRIPCION", "C.PRECIO", "C.IMPUESTO",
    "C.IMPORTE", "B.TOTAL", "C.UNIDAD", "B.COLONIA", "B.CIUDAD", "B.ESTADO", "B.CP", "B.RFC", "B.NOMBRE"};
// Columns 31 to 77.
const char* const kColumnas40Medio[] = {
    "B.DIRECCION", "B.DESCUENTO", "B.RETIVA", "B.PORCENTAJEIEPS", "B.PAIS", "B.CLIENTE", "B.SUBTOTAL",
    "B.TOTALIMPUESTO", "B.MONEDA", "B.PORCENTAJEIVA", "@DELEGACION", "B.OBSERVACIONES", "B.VENDEDOR", "A.SELLO",
    "A.CERTIFICADO AS CERTI", "A.CERTIFICADOSAT", "B.PLAZO", "A.NOCERTIFICADO AS CERTIFICADO", "'' AS ADDENDA",
    "B.IEPS", "'IEPS ' || CAST(B.PORCENTAJEIEPS AS VARCHAR(5)) || ' %' AS PORIEPS", "B.RETENCION1",
    "B.RETENCION2", "B.DESCRIPRET1", "B.DESCRIPRET2", "B.DESCRIPDESCUENTO", "B.RETISR", "B.LETRA",
    "B.METODOPAGO", "B.LUGAREXPEDICION", "B.REGIMEN", "B.NUMCTAPAG", "B.ADDENDA", "B.COMPLEMENTO",
    "B.FORMAPAGO", "B.TIPODECOMPROBANTE", "B.CONFIRMACION", "B.COMP_RELACIONADOS", "B.RESIDENCIAFISCAL",
    "B.NUMREGIDTRIB", "B.USOCFDI", "B.TOTALIMPUESTOSTRASLADADOS", "B.TOTALIMPUESTOSRETENIDOS", "C.CLAVEUNIDAD",
    "C.CLAVEPRODSERV", "C.CONTROL", "C.DESCUENTOART"};
const char* const kColumnasPago[] = {
    "E.VERSION", "E.FECHAPAGO", "E.FORMADEPAGOP", "E.MONEDAP", "E.TIPOCAMBIOP", "E.MONTO", "E.NUMOPERACION",
    "E.RFCEMISORCTAORD", "E.NOMBANEXTORD", "E.CTAORDENANTE", "E.RFCEMISORCTABEN", "E.CTABENEFICIARIO",
    "E.TIPOCADPAGO", "E.CERTPAGO", "E.CADPAGO", "E.SELLOPAGO", "E.CONTROL_RP"};
const char* const kColumnas40Fin[] = {"B.EXPORTACION", "B.REGIMENFISCALRECEPTOR", "C.OBJETOIMP",
                                      "B.VERSIONCFDI",  "B.CANCELADA",             "B.COMPLEMENTO"};

template <size_t N>
void Agrega(QStringList& l, const char* const (&columnas)[N], const char* prefijoDelegacion) {
  for (const char* c : columnas) {
    const QString t = QString::fromLatin1(c);
    // The comparison is with the whole text, so @CADENAORIG is not caught here. It passes through
    // unchanged because it needs the lines table, and Consulta40 replaces it afterwards.
    if (t == QLatin1String("@CADENA")) l << QString::fromLatin1(kCadenaTimbre) + QStringLiteral(" AS CADENATIMBRE");
    else if (t == QLatin1String("@DELEGACION")) l << Delegacion(prefijoDelegacion) + QStringLiteral(" AS DELEGACION");
    else l << t;
  }
}

// The printout statement of a document's rows over `columnas` (stamp A, header
// B, lines C in their order, branch D; `parametros` are those the columns take,
// in their order), and the same rows read as two statements: the columns that
// name no line column once, from the header's row, and the lines' columns.
ConsultaReporte ConsultaDeFilas(const QStringList& columnas, const QVariantList& parametros, const ParTablas& par,
                                qint32 folio, const QString& serie) {
  // %1 is the header table and %2 the join of the lines, left empty for the header statement.
  // Without that join a document yields its header row even when it has no lines, while the full
  // statement yields nothing.
  const QString uniones = QStringLiteral(
      "FROM DATOSELECTRONICA A INNER JOIN %1 B ON A.SERIE = B.SERIE AND A.FOLIO = B.FOLIO %2"
      // branch codes are text in some document tables and numbers in others
      "INNER JOIN SUCURSALES D ON CAST(D.SUCURSAL AS VARCHAR(50)) = CAST(B.SUCURSAL AS VARCHAR(50)) "
      "WHERE A.FOLIO = ? AND A.SERIE = ?");
  // The closing space matters: this text is set directly before the next INNER JOIN.
  const QString lineas = QStringLiteral("INNER JOIN %1 C ON B.FOLIO = C.FOLIO AND B.SERIE = C.SERIE ").arg(QLatin1String(par.detalle));
  const QString encabezado = QLatin1String(par.encabezado);
  const QVariantList clave{folio, ConsultasReporte::Serie(serie)};
  // The word boundary limits the match to the alias itself: C.PRECIO is a line column, B.DESCUENTO
  // and X.C_MONEDA are not. An expression that mentions C. anywhere goes to the lines statement.
  static const QRegularExpression kDeLinea(QStringLiteral("\\bC\\."));
  ConsultaEncabezadoYLineas partes;
  QStringList deEncabezado, deLineas;
  qsizetype parametro = 0;
  for (const QString& c : columnas) {
    const bool delEncabezado = !c.contains(kDeLinea);
    partes.deEncabezado.push_back(delEncabezado);
    (delEncabezado ? deEncabezado : deLineas) << c;
    // Each ? in a column's text takes the next value along to that column's statement, so a ? may
    // stand there only as a placeholder. CADENATIMBRE has one and names only A columns: the RFC
    // goes to the header statement, whose values become RFC, folio, series.
    for (qsizetype n = c.count(QLatin1Char('?')); n > 0; --n)
      (delEncabezado ? partes.parametrosEncabezado : partes.parametrosLineas) << parametros.value(parametro++);
  }
  const QString orden = QStringLiteral(" ORDER BY C.PARTIDA");
  partes.sqlEncabezado = QStringLiteral("SELECT %1 ").arg(deEncabezado.join(QStringLiteral(", "))) + uniones.arg(encabezado, QString());
  partes.sqlLineas = QStringLiteral("SELECT %1 ").arg(deLineas.join(QStringLiteral(", "))) + uniones.arg(encabezado, lineas) + orden;
  partes.parametrosEncabezado += clave;
  partes.parametrosLineas += clave;
  return {QStringLiteral("SELECT %1 ").arg(columnas.join(QStringLiteral(", "))) + uniones.arg(encabezado, lineas) + orden,
          parametros + clave, std::move(partes)};
}

}  // namespace

namespace ConsultasReporte {

// Searches kPares only: the charge and discount notes of kParesNotas give an empty text, as does a
// name written in another case.
QString TablaDetalleDe(const QString& tablaEncabezado) {
  for (const auto& p : kPares)
    if (tablaEncabezado == QLatin1String(p.encabezado)) return QString::fromLatin1(p.detalle);
  return {};
}

// BorraVistaPrevia filters these tables by SERIE and FOLIO, so a table added here needs both
// columns. One missing from the database is skipped.
const QStringList& TablasLimpiezaVistaPrevia() {
  // The document's own rows, its stamp data and the complement rows saved with it.
  static const QStringList tablas = {
      "FACTURAS", "DETFAC", "INFORMACIONGLOBAL", "NOTASCRED", "DETNCRED", "TRASLADOS", "DETTRASLADOS", "CADENAS",
      "DATOSELECTRONICA",
      "DATOS_RESPONSE", "ADDENDA", "DATOSADUANALES", "IMPUESTOS", "COMP_RELACIONADOS", "RECEPCION_PAGOS",
      "PAGOS_IMPUESTOS", "PAGOS_DETDR", "IMPLOCALES",
      // complement rows saved with the document
      "COMERCIOEXTERIOR", "COMERCIOEXTERIORMERCANCIA", "DESCRIPCIONESESPECIFICAS", "REGIEDU", "REGSPCONSTRUCCION",
      "VEHICULOS_USADOS", "VEHICULOS_ADUANEROS", "REGINE", "NOTARIOSPUBLICOS", "DESCINMUEBLES",
      "ENAJENANTESYADQUIRIENTES"};
  return tablas;
}

bool BorraVistaPrevia(Conexion& con, const QString& serie, qint32 folio) {
  return BorraVistaPrevia(con, serie, folio, TablasLimpiezaVistaPrevia(), {}, true);
}

// Returns false, with nothing deleted, for a stamped document. Otherwise the deletes, the addenda
// release and the work of dentro share one transaction, and true is returned after it is
// confirmed.
bool BorraVistaPrevia(Conexion& con, const QString& serie, qint32 folio, const QStringList& tablas,
                      const std::function<void()>& dentro, bool liberaAddenda) {
  // Either a UUID or a stored stamp text is enough to count as stamped. COALESCE keeps a NULL in
  // one from hiding the other, as joining with NULL gives NULL.
  const QString timbre = con.Escalar(QStringLiteral("SELECT COALESCE(UUID, '') || COALESCE(TIMBRADO, '') FROM "
                                                    "DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"),
                                     {Serie(serie), folio})
                             .toString();
  if (!timbre.trimmed().isEmpty()) return false;
  Transaccion t(con);
  for (const QString& tabla : tablas)
    if (con.ExisteTabla(tabla))
      con.Ejecuta(QStringLiteral("DELETE FROM %1 WHERE SERIE = ? AND FOLIO = ?").arg(tabla), {Serie(serie), folio});
  // The addenda row is kept and only detached from the document, with a blank series and folio 0.
  if (liberaAddenda && con.ExisteTabla(QStringLiteral("TEMP_ADDENDA")))
    con.Ejecuta(QStringLiteral("UPDATE TEMP_ADDENDA SET SERIE = '', FOLIO = 0 WHERE SERIE = ? AND FOLIO = ?"),
                {Serie(serie), folio});
  // Runs after the deletes and before the commit, so the caller can write the same series and
  // folio again within the transaction. An exception here skips Confirma.
  if (dentro) dentro();
  t.Confirma();
  return true;
}

// Only assembles the statement: the caller supplies the RFC, and con is used just for the
// expressions that compare descriptions. Payment variants are refused like unknown pairs.
ConsultaReporte Consulta33(Conexion& con, const QString& rfcProvCertif, const QString& serie, qint32 folio,
                    const QString& tablaEncabezado, const QString& tablaDetalle) {
  const ParTablas* par = Par(tablaEncabezado, tablaDetalle);
  if (!par || par->pago) return {};
  // One catalog row for a stored value that is its key or its description.
  auto de = [&](const char* tabla, const char* colClave, const char* colDesc, const char* valor, const char* columna) {
    // The key is compared as stored, the description with Pliega applied to both sides. MIN makes
    // the subquery give one value even if several rows match, and NULL when none does.
    return QStringLiteral("(SELECT MIN(X.%6) FROM %1 X WHERE X.%2 = %4 OR %3 = %5)")
        .arg(QLatin1String(tabla), QLatin1String(colClave), con.Pliega(QStringLiteral("X.") + QLatin1String(colDesc)),
             QLatin1String(valor), con.Pliega(QLatin1String(valor)), QLatin1String(columna));
  };
  // Key, " - " and description; a value the catalog lacks prints alone.
  auto texto = [&](const char* tabla, const char* colClave, const char* colDesc, const char* valor, const char* alias) {
    // The key lookup doubles as the test for a match. With a catalog row MXN, Peso Mexicano, a
    // stored MXN gives "MXN - Peso Mexicano"; a stored ABC without a row gives "ABC", and a NULL
    // gives ''.
    const QString k = de(tabla, colClave, colDesc, valor, colClave);
    return QStringLiteral("CASE WHEN %1 IS NULL THEN COALESCE(%3, '') ELSE %1 || ' - ' || COALESCE(%2, '') END AS %4")
        .arg(k, de(tabla, colClave, colDesc, valor, colDesc), QLatin1String(valor), QLatin1String(alias));
  };
  QStringList c;
  for (const char* x : {"B.SUCURSAL", "B.FOLIO", "B.SERIE", "B.FECHA", "B.TIPOCAMBIO", "A.IMGCBBPAC", "A.SELLOSAT",
                        "A.UUID", "A.FECHATIMBRADO", "A.ANIOAPROB", "A.NOAPROB",
                        "CAST(A.ANIOAPROB AS VARCHAR(4)) || '/' || A.NOAPROB AS ANIONO", "'' AS TIPOCOMPROBANTE",
                        "'' AS REMITENTE"})
    c << QString::fromLatin1(x);
  c << QString::fromLatin1(kCadenaTimbre) + QStringLiteral(" AS CADENATIMBRE");
  c << consultas_cfdi::kCadenaOriginalPrimeraPartida.arg(QLatin1String(par->detalle)) + QStringLiteral(" AS CADENAORIG");
  for (const char* x : {"B.NOMVENDEDOR", "C.CANTIDAD", "C.ARTICULO", "C.DESCRIPCION", "C.PRECIO",
                        "C.IMPUESTO", "C.IMPORTE", "B.TOTAL", "C.UNIDAD", "B.COLONIA", "B.CIUDAD", "B.ESTADO", "B.CP",
                        "B.RFC", "B.NOMBRE", "B.DIRECCION", "B.DESCUENTO", "B.RETIVA", "B.PORCENTAJEIEPS", "B.PAIS",
                        "B.CLIENTE", "B.SUBTOTAL", "B.TOTALIMPUESTO"})
    c << QString::fromLatin1(x);
  c << texto("CAT_MONEDA", "C_MONEDA", "DESCRIPCION", "B.MONEDA", "MONEDA");
  c << QStringLiteral("B.PORCENTAJEIVA") << Delegacion("MPO. / ALCALD. ") + QStringLiteral(" AS DELEGACION");
  for (const char* x : {"B.OBSERVACIONES", "B.VENDEDOR", "A.SELLO", "A.CERTIFICADO AS CERTI", "A.CERTIFICADOSAT",
                        "B.PLAZO", "A.NOCERTIFICADO AS CERTIFICADO", "'' AS ADDENDA", "B.IEPS",
                        "'IEPS ' || CAST(B.PORCENTAJEIEPS AS VARCHAR(5)) || ' %' AS PORIEPS", "B.RETENCION1",
                        "B.RETENCION2", "B.DESCRIPRET1", "B.DESCRIPRET2", "B.DESCRIPDESCUENTO", "B.RETISR", "B.LETRA"})
    c << QString::fromLatin1(x);
  c << texto("CAT_METODOPAGO", "C_METODOPAGO", "DESCRIPCION", "B.METODOPAGO", "METODOPAGO");
  c << QStringLiteral("B.LUGAREXPEDICION");
  c << texto("CAT_REGIMENFISCAL", "C_REGIMENFISCAL", "DESCRIPCION", "B.REGIMEN", "REGIMEN");
  c << QStringLiteral("B.NUMCTAPAG") << QStringLiteral("B.ADDENDA") << QStringLiteral("B.COMPLEMENTO");
  c << texto("CAT_FORMAPAGO", "C_FORMAPAGO", "DESCRIPCION", "B.FORMAPAGO", "FORMAPAGO");
  for (const char* x : {"B.TIPODECOMPROBANTE", "B.CONFIRMACION", "B.COMP_RELACIONADOS", "B.RESIDENCIAFISCAL",
                        "B.NUMREGIDTRIB"})
    c << QString::fromLatin1(x);
  c << texto("CAT_USOCFDI", "C_USOCFDI", "DESCRIPCION", "B.USOCFDI", "USOCFDI");
  c << QStringLiteral("B.TOTALIMPUESTOSTRASLADADOS") << QStringLiteral("B.TOTALIMPUESTOSRETENIDOS");
  // The expressions of these two catalog texts mention C., so ConsultaDeFilas places them in the
  // lines statement; the catalog texts over B columns stay with the header.
  c << texto("CAT_CLAVEUNIDAD", "C_CLAVEUNIDAD", "NOMBRE", "C.CLAVEUNIDAD", "CLAVEUNIDAD");
  c << texto("CAT_CLAVEPRODSERV", "C_CLAVEPRODSERV", "DESCRIPCION", "C.CLAVEPRODSERV", "CLAVEPRODSERV");
  c << QStringLiteral("C.CONTROL") << QStringLiteral("C.DESCUENTOART") << QStringLiteral("C.CLAVEPREDIAL");
  // The RFC fills the ? of CADENATIMBRE; ConsultaDeFilas adds the folio and series itself.
  return ConsultaDeFilas(c, {rfcProvCertif}, *par, folio, serie);
}

}  // namespace ConsultasReporte

QString ObtenRfcProvCertif(Conexion& con, const QString& serie, qint32 folio) {
  return RfcProvCertifDe(
      con.Escalar(QStringLiteral("SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"), {ConsultasReporte::Serie(serie), folio})
          .toString());
}

// Reads the whole text, not just the root, because ill-formed XML anywhere has to give an empty
// result. A root of another name or without the attribute gives one too.
QString RfcProvCertifDe(const QString& timbrado) {
  if (timbrado.isEmpty()) return {};
  // The stamp fragment as the PAC returned it: its root element by its prefixed
  // name; a text that is not well-formed gives "".
  QXmlStreamReader xml(timbrado);
  // With namespace processing on, a tfd prefix that the fragment does not declare would be a parse
  // error.
  xml.setNamespaceProcessing(false);
  QString rfc;
  bool raiz = true;
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && raiz) {
      // Cleared at the first start element, so a nested element of the same name is ignored.
      raiz = false;
      if (xml.qualifiedName() == QLatin1String("tfd:TimbreFiscalDigital"))
        rfc = xml.attributes().value(QLatin1String("RfcProvCertif")).toString();
    }
  }
  return xml.hasError() ? QString() : rfc;
}

namespace {

// Catalog texts of the INE printout: the key, " - " and the catalog's description,
// or the bare key when the catalog lacks it (one description per key).
const struct {
  // columna must equal the text of an entry in the 4.0 column lists, because Consulta40 finds the
  // place to rewrite by that text; clave is the key column of catalogo.
  const char *columna, *catalogo, *clave;
} kCatalogosINE[] = {{"B.MONEDA", "CAT_MONEDA", "C_MONEDA"},
                     {"B.METODOPAGO", "CAT_METODOPAGO", "C_METODOPAGO"},
                     {"B.REGIMEN", "CAT_REGIMENFISCAL", "C_REGIMENFISCAL"},
                     {"B.FORMAPAGO", "CAT_FORMAPAGO", "C_FORMAPAGO"},
                     {"B.USOCFDI", "CAT_USOCFDI", "C_USOCFDI"}};

// The note kinds the INE printout reads besides the 4.0 pairs.
constexpr ParTablas kParesNotas[] = {{"NOTASCARGO", "DETNCARGO", false}, {"NOTASDESC", "DETNDESC", false}};

// How a payment variant reads the receipt's payments.
enum class PagosDelRecibo {
  PrimerPago,     // one row: the first line with the first payment
  PorLinea,       // one row per line, the first payment completing each
};

// `rfcDado`: the stamp's provider as the caller read it (null: read here).
ConsultaReporte Consulta40(Conexion& con, const QString& serie, qint32 folio, const ParTablas* par, bool ine,
                           const QString* rfcDado = nullptr, PagosDelRecibo pagos = PagosDelRecibo::PrimerPago) {
  if (!par) return {};
  // The pointer tells "not given" from "given but empty": an empty RFC from the caller is used as
  // it is and not read again.
  const QString rfc = rfcDado ? *rfcDado : ObtenRfcProvCertif(con, serie, folio);
  const bool porLinea = par->pago && pagos == PagosDelRecibo::PorLinea;
  QStringList c;
  // The by-line layout binds a purchase-order field that receipts do not keep.
  if (porLinea) c << QStringLiteral("'' AS ORDENCOMPRA");
  Agrega(c, kColumnas40Inicio, "DELEG. ");
  // Agrega left the marker in the list. It is found by its text because ORDENCOMPRA may have
  // shifted the positions by one.
  c[c.indexOf(QStringLiteral("@CADENAORIG"))] =
      consultas_cfdi::kCadenaOriginalPrimeraPartida.arg(QLatin1String(par->detalle)) + QStringLiteral(" AS CADENAORIG");
  if (par->pago) c << QStringLiteral("C.OBJETOIMP") << QStringLiteral("B.EXPORTACION") << QStringLiteral("B.REGIMENFISCALRECEPTOR");
  Agrega(c, kColumnas40Medio, "DELEG. ");
  if (par->pago) Agrega(c, kColumnasPago, "");
  else c << QStringLiteral("C.CLAVEPREDIAL");
  Agrega(c, kColumnas40Fin, "");
  if (ine) {
    for (const auto& k : kCatalogosINE) {
      const QString columna = QLatin1String(k.columna);
      // Rewritten in place to keep the column's position; mid(2) drops "B." to make the alias the
      // bare name. The catalog is matched by key alone: G03 described as Gastos en general gives
      // "G03 - Gastos en general", and without a catalog row the joined part is NULL and COALESCE
      // leaves "G03".
      c[c.indexOf(columna)] = QStringLiteral("%1 || COALESCE(' - ' || (SELECT MIN(DESCRIPCION) FROM %2 WHERE %3 = %1), '') AS %4")
                                  .arg(columna, QLatin1String(k.catalogo), QLatin1String(k.clave), columna.mid(2));
    }
    // The line band takes the bare tax-object key.
    c << QStringLiteral("C.OBJETOIMP AS C_OBJETOIMP");
  }
  // Only this path fills the split into header and lines; the payment statements below return the
  // full query alone.
  if (!par->pago) return ConsultaDeFilas(c, {rfc}, *par, folio, serie);
  QString sql = QStringLiteral("SELECT %1 FROM DATOSELECTRONICA A INNER JOIN %2 B ON A.SERIE = B.SERIE AND A.FOLIO = B.FOLIO "
                               "INNER JOIN %3 C ON B.FOLIO = C.FOLIO AND B.SERIE = C.SERIE "
                               "INNER JOIN SUCURSALES D ON CAST(D.SUCURSAL AS VARCHAR(50)) = CAST(B.SUCURSAL AS VARCHAR(50)) ")
                    .arg(c.join(QStringLiteral(", ")), QLatin1String(par->encabezado), QLatin1String(par->detalle));
  // By line, the LEFT JOIN keeps the lines of a receipt without payments, with NULL in the E
  // columns, and the lowest PARTIDA picks the payment. Otherwise the INNER JOIN gives no row for
  // such a receipt.
  sql += porLinea ? QStringLiteral("LEFT JOIN RECEPCION_PAGOS E ON E.SERIE = B.SERIE AND E.FOLIO = B.FOLIO AND E.PARTIDA = "
                                   "(SELECT MIN(R.PARTIDA) FROM RECEPCION_PAGOS R WHERE R.SERIE = B.SERIE AND R.FOLIO = B.FOLIO) ")
                  : QStringLiteral("INNER JOIN RECEPCION_PAGOS E ON E.SERIE = B.SERIE AND E.FOLIO = B.FOLIO ");
  sql += QStringLiteral("WHERE A.FOLIO = ? AND A.SERIE = ? ORDER BY C.PARTIDA");
  // Lines sort before payments, so two lines and three payments make six rows, of which the first
  // line with the first payment is kept.
  if (!porLinea) sql += QStringLiteral(", E.PARTIDA LIMIT 1");
  return {sql, {rfc, folio, ConsultasReporte::Serie(serie)}};
}

}  // namespace

ConsultaReporte ArmaConsultaReporte40(Conexion& con, const QString& serie, qint32 folio,
                                      const QString& tablaEncabezado, const QString& tablaDetalle) {
  return Consulta40(con, serie, folio, Par(tablaEncabezado, tablaDetalle), false);
}

// Spares the read of the stored stamp when the caller already holds the RFC.
ConsultaReporte ArmaConsultaReporte40(Conexion& con, const QString& serie, qint32 folio, const QString& tablaEncabezado,
                                      const QString& tablaDetalle, const QString& rfcProvCertif) {
  return Consulta40(con, serie, folio, Par(tablaEncabezado, tablaDetalle), false, &rfcProvCertif);
}

ConsultaReporte ConsultaPagosPorLinea(Conexion& con, const QString& serie, qint32 folio) {
  return Consulta40(con, serie, folio, Par(QStringLiteral("PAGOS"), QStringLiteral("DETPAGOS")), false, nullptr,
                    PagosDelRecibo::PorLinea);
}

namespace ConsultasReporte {

// Accepts the non-payment pairs of kPares and the two note pairs. A payment variant is turned into
// a null pair, which Consulta40 answers with an empty result.
ConsultaReporte ConsultaReporteINE(Conexion& con, const QString& serie, qint32 folio, const QString& tablaEncabezado,
                                   const QString& tablaDetalle) {
  const ParTablas* par = Par(tablaEncabezado, tablaDetalle);
  for (const auto& p : kParesNotas)
    if (tablaEncabezado == QLatin1String(p.encabezado) && tablaDetalle == QLatin1String(p.detalle)) par = &p;
  if (par && par->pago) par = nullptr;
  return Consulta40(con, serie, folio, par, true);
}

}  // namespace ConsultasReporte
