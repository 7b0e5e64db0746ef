/*
 * Builds the optional complements of a document (local taxes, INE, IEDU, partial construction
 * services, used vehicle, notaries) as NodoCfdi trees read from the database. A Seleccion points
 * the same queries either at the final tables or at their TEMP_ twins, so a capture is checked by
 * the code that later builds the element. The builders share one contract: they clear *error on
 * entry, and a result of nothing means "no such complement" when *error stays empty and "refused"
 * when it holds a text. AgregaNodos runs tables of these builders and adds each node together with
 * its namespace. IEDU alone goes inside the concepts, so the cfdi:Conceptos node must be filled
 * before the complements are added.
 */
#include "cfdi/complementos/NodosComplementos.h"

#include <QHash>
#include <vector>

#include "cfdi/DocumentoCfdi.h"
#include "cfdi/TextoCfdi.h"
#include "platform/db/Conexion.h"

namespace complementos_cfdi {

namespace {

// The document's kind is trimmed before it meets these keys, and the comparison is case-sensitive.
// A kind that matches none of them still gets the complements that depend only on their rows.
const QString kIne = QStringLiteral("INE");
const QString kIedu = QStringLiteral("IEDU");
const QString kConstruccion = QStringLiteral("SPCONSTRUCCION");
const QString kVehiculoUsado = QStringLiteral("VEHICULOSUSADOS");

// The prefix here must be the one typed in the element names below ("implocal:ImpuestosLocales"):
// the names are plain literals, so changing one without the other leaves elements with an
// undeclared prefix. The same holds for the other namespaces. NodoDeDocumento keeps references to
// them, which works because they live as long as the program.
const EspacioCfdi kEspacioImpLocal{QStringLiteral("implocal"), QStringLiteral("http://www.sat.gob.mx/implocal"),
                                   QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/implocal/implocal.xsd")};
const EspacioCfdi kEspacioIne{QStringLiteral("ine"), QStringLiteral("http://www.sat.gob.mx/ine"),
                              QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/ine/ine11.xsd")};
const EspacioCfdi kEspacioIedu{QStringLiteral("iedu"), QStringLiteral("http://www.sat.gob.mx/iedu"),
                               QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/iedu/iedu.xsd")};
const EspacioCfdi kEspacioConstruccion{
    QStringLiteral("servicioparcial"), QStringLiteral("http://www.sat.gob.mx/servicioparcialconstruccion"),
    QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/servicioparcialconstruccion/servicioparcialconstruccion.xsd")};
const EspacioCfdi kEspacioVehiculo{
    QStringLiteral("vehiculousado"), QStringLiteral("http://www.sat.gob.mx/vehiculousado"),
    QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/vehiculousado/vehiculousado.xsd")};
const EspacioCfdi kEspacioNotarios{
    QStringLiteral("notariospublicos"), QStringLiteral("http://www.sat.gob.mx/notariospublicos"),
    QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/notariospublicos/notariospublicos.xsd")};

// A stored text as the complement carries it: trimmed, blank runs collapsed.
// (Null checks read the exact value: a NULL amount must not read as 0.)
QString V(const Registros& r, const char* columna) { return cfdi::NormalizaEspacios(r.Texto(QLatin1String(columna))); }

// Table, columns and `resto` are pasted into the SQL, so they must be constants of the code; only
// the key values are bound. `resto` follows the WHERE condition and may therefore start with AND
// or with ORDER BY. For a capture, "REGINE" with "ORDER BY PARTIDA" ends as "FROM TEMP_REGINE
// WHERE QUIEN = ? AND FOLIO_TEMP = ? ORDER BY PARTIDA".
Registros Lee(Conexion& con, const Seleccion& s, const char* tabla, const char* columnas, const char* resto = "") {
  return con.Consulta(QStringLiteral("SELECT %1 FROM %2 WHERE %3 %4")
                          .arg(QLatin1String(columnas), s.Tabla(tabla), s.Condicion(), QLatin1String(resto)),
                      s.Parametros());
}

// Amounts with two to six decimals ("###########0.00####").
QString ImporteVariable(const Decimal& d) {
  // Starts from six decimals and drops trailing zeros while more than two decimals remain:
  // "1500.500000" ends as "1500.50", "10.125000" as "10.125" and "7.000000" as "7.00". The loop
  // relies on the text having a decimal point; without one, indexOf gives -1 and zeros of the
  // integer part would be cut.
  QString t = d.Redondea(6).Texto(6);
  while (t.endsWith(u'0') && t.indexOf(u'.') < t.size() - 3) t.chop(1);
  return t;
}

// The key of a catalog description, compared as the database compares
// descriptions; each description of a document is looked up once.
class Catalogo {
public:
  // Keeps the connection by reference and the two names as bare pointers, so the connection must
  // outlive the object and the names should be literals. Both names are pasted into the SQL.
  Catalogo(Conexion& con, const char* tabla, const char* clave) : con_(con), tabla_(tabla), clave_(clave) {}
  // Gives the key for a description, or nothing when the catalog has none; the caller turns that
  // into an error naming the value.
  std::optional<QString> Clave(const QString& descripcion) {
    const auto it = cache_.constFind(descripcion);
    // An absent description is cached too, as an empty optional, so a repeated unknown text costs
    // one query as well.
    if (it != cache_.constEnd()) return *it;
    // MIN makes the query return exactly one row: NULL when no description matches, the lowest key
    // when several do. Pliega is applied to the column and to the parameter alike, since folding
    // only one side would lose matches. The cache, in contrast, goes by the exact text, so two
    // spellings of one description are queried separately and can still get the same key.
    const QString sql = QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 = %4")
                            .arg(QLatin1String(clave_), QLatin1String(tabla_), con_.Pliega(QStringLiteral("DESCRIPCION")),
                                 con_.Pliega(QStringLiteral("?")));
    const QVariant v = con_.Escalar(sql, {descripcion});
    std::optional<QString> r;
    // A blank key counts as no key, because it would end up as an empty attribute.
    if (!v.isNull() && !v.toString().trimmed().isEmpty()) r = v.toString().trimmed();
    cache_.insert(descripcion, r);
    return r;
  }

private:
  Conexion& con_;
  const char* tabla_;
  const char* clave_;
  // Lives as long as the object, and each builder creates its own, so a change in a catalog is
  // seen by the next element built.
  QHash<QString, std::optional<QString>> cache_;
};

// `que` opens the sentence, so it comes capitalized and with its article ("El estado");
// `complemento` follows "del" and must be a masculine singular name. The three texts are replaced
// in a single arg call, so a captured value that contains "%3" is shown as it is and not
// substituted again.
QString SinClave(const QString& que, const QString& valor, const QString& complemento) {
  return QStringLiteral("%1 \"%2\" del %3 no está en el catálogo del SAT; corríjalo antes de sellar el documento.")
      .arg(que, valor, complemento);
}

// Here `que` stands in the middle of the sentence, so it comes in lower case with its article:
// "Falta la marca del vehículo del Complemento de Vehículo Usado; ...".
QString Falta(const QString& que, const QString& complemento) {
  return QStringLiteral("Falta %1 del %2; captúrelo antes de sellar el documento.").arg(que, complemento);
}

// Worded to follow "del" in both messages. AgregaNodos also receives pointers to some of them,
// where a name means that the rows are compulsory.
const QString kNombreIedu = QStringLiteral("Complemento IEDU");
const QString kNombreConstruccion = QStringLiteral("Complemento de Servicios Parciales de Construcción");
const QString kNombreVehiculo = QStringLiteral("Complemento de Vehículo Usado");
const QString kNombreNotarios = QStringLiteral("Complemento de Notarios Públicos");

}  // namespace

// The capture table is the final name with TEMP_ in front, so both tables need the same column
// names for a query to serve the two.
QString Seleccion::Tabla(const char* final) const {
  return temporal ? QStringLiteral("TEMP_") + QLatin1String(final) : QString::fromLatin1(final);
}

// The order of the placeholders is the order of the values in Parametros; the two must change
// together.
QString Seleccion::Condicion() const {
  return temporal ? QStringLiteral("QUIEN = ? AND FOLIO_TEMP = ?") : QStringLiteral("SERIE = ? AND FOLIO = ?");
}

// The key of a capture is not always the document's own: RevisaCaptura passes separate keys for
// the notaries and the INE rows.
QVariantList Seleccion::Parametros() const { return temporal ? QVariantList{quien, clave} : QVariantList{serie, folio}; }

// Local taxes: a row lists a retention, a transfer or both when the total and the
// amount of that kind are not zero; the totals are the sums of the listed amounts.
std::optional<NodoCfdi> NodoImpuestosLocales(Conexion& con, const Seleccion& s, QString* error) {
  // `error` must not be null. It is cleared first because callers tell "absent" from "refused" by
  // this text alone, and a leftover message would read as a refusal.
  error->clear();
  // A database without this table counts as a document without local taxes; the query below would
  // fail on it. The name goes through Tabla, so the table tested is the one read.
  if (!con.ExisteTabla(s.Tabla("IMPLOCALES"))) return std::nullopt;
  // The order sets the sequence of the listed taxes and also which row comes first, whose VERSION
  // is the one written.
  Registros r = Lee(con, s, "IMPLOCALES",
                    "VERSION, TOTALRETENCIONES, IMPORTERETENCIONES, TASARETENCIONES, DESCRETENCIONES, "
                    "TOTALTRASLADADOS, IMPORTETRASLADADOS, TASATRASLADADOS, DESCTRASLADADOS",
                    "ORDER BY TOTALRETENCIONES");
  struct Local {
    QString descripcion;
    Decimal tasa, importe;
  };
  // Rows are collected before the node is built because the totals, attributes of the root, are
  // known only after the last row.
  std::vector<Local> retenciones, traslados;
  QString version;
  Decimal totalRetenido, totalTrasladado;
  bool hay = false;
  while (r.Siguiente()) {
    // Only the first row's version counts; a NULL one is written as "1.0".
    if (!hay) version = r.EsNulo(QStringLiteral("VERSION")) ? QStringLiteral("1.0") : V(r, "VERSION");
    hay = true;
    // Runs twice per row, once for each kind, so one row can feed both lists. The total column
    // serves only as a test and the sum takes the amounts: with one row of total 50 and amount 50,
    // and another of total 0 and amount 30, one tax is listed and the sum is 50.
    auto lista = [&](const char* total, const char* importe, const char* tasa, const char* descripcion,
                     std::vector<Local>& destino, Decimal& suma) {
      if (r.DecimalDe(QLatin1String(total)).EsCero() || r.DecimalDe(QLatin1String(importe)).EsCero()) return;
      // A NULL description is written as "_", so the tax keeps a name.
      const QString texto = r.EsNulo(QLatin1String(descripcion)) ? QStringLiteral("_") : V(r, descripcion);
      destino.push_back({texto, r.DecimalDe(QLatin1String(tasa)), r.DecimalDe(QLatin1String(importe))});
      suma += r.DecimalDe(QLatin1String(importe));
    };
    lista("TOTALRETENCIONES", "IMPORTERETENCIONES", "TASARETENCIONES", "DESCRETENCIONES", retenciones, totalRetenido);
    lista("TOTALTRASLADADOS", "IMPORTETRASLADADOS", "TASATRASLADADOS", "DESCTRASLADADOS", traslados, totalTrasladado);
  }
  // Rows that list nothing, all with a zero total or amount, give no element, the same as having
  // no rows.
  if (!hay || (retenciones.empty() && traslados.empty())) return std::nullopt;
  NodoCfdi n{QStringLiteral("implocal:ImpuestosLocales"), {}, {}};
  n.Atributo(QStringLiteral("version"), version)
      .Atributo(QStringLiteral("TotaldeRetenciones"), cfdi::Numero(totalRetenido, 2))
      .Atributo(QStringLiteral("TotaldeTraslados"), cfdi::Numero(totalTrasladado, 2));
  // Retentions go before transfers, whatever the order of the rows they came from.
  for (const Local& l : retenciones)
    n.Hijo(QStringLiteral("implocal:RetencionesLocales"))
        .Atributo(QStringLiteral("ImpLocRetenido"), l.descripcion)
        .Atributo(QStringLiteral("TasadeRetencion"), cfdi::Numero(l.tasa, 2))
        .Atributo(QStringLiteral("Importe"), cfdi::Numero(l.importe, 2));
  for (const Local& l : traslados)
    n.Hijo(QStringLiteral("implocal:TrasladosLocales"))
        .Atributo(QStringLiteral("ImpLocTrasladado"), l.descripcion)
        .Atributo(QStringLiteral("TasadeTraslado"), cfdi::Numero(l.tasa, 2))
        .Atributo(QStringLiteral("Importe"), cfdi::Numero(l.importe, 2));
  return n;
}

// INE 1.1: the first row gives the process, the committee and the accounting id;
// every row with an entity gives one entity, except for an ordinary process of the
// national executive committee, which has none.
std::optional<NodoCfdi> NodoIne(Conexion& con, const Seleccion& s, QString* error) {
  error->clear();
  Registros r = Lee(con, s, "REGINE", "TIPOPROCESO, TIPOCOMITE, CONTABILIDAD, CLAVEENTIDAD, AMBITO, IDCONTABILIDAD",
                    "ORDER BY PARTIDA");
  if (!r.Siguiente()) return std::nullopt;
  // Read before the loop moves on: these three values come from the first row only, and later rows
  // contribute just their entity, scope and accounting id.
  const QString proceso = V(r, "TIPOPROCESO"), comite = V(r, "TIPOCOMITE"), contabilidad = V(r, "CONTABILIDAD");
  // The match is exact, so any other text, even "ordinario", is treated as a process that is not
  // ordinary: no committee or accounting id on the root, and the scope allowed on the entities.
  const bool ordinario = proceso == QLatin1String("Ordinario");
  const bool nacional = comite == QLatin1String("Ejecutivo Nacional");
  NodoCfdi ine{QStringLiteral("ine:INE"), {}, {}};
  ine.Atributo(QStringLiteral("Version"), QStringLiteral("1.1"))
      .Atributo(QStringLiteral("TipoProceso"), proceso)
      .AtributoSi(ordinario && !comite.isEmpty(), QStringLiteral("TipoComite"), comite)
      .AtributoSi(ordinario && !contabilidad.isEmpty(), QStringLiteral("IdContabilidad"), contabilidad);
  if (ordinario && nacional) return ine;
  // The cursor already stands on the first row, so the body runs before Siguiente; a while loop
  // would skip that row's entity. The `continue` for a row without an entity jumps to the
  // condition and so still advances.
  do {
    const QString entidad = V(r, "CLAVEENTIDAD");
    if (entidad.isEmpty()) continue;
    // Entities are not merged: two rows with the same key give two ine:Entidad elements, each with
    // at most one ine:Contabilidad.
    NodoCfdi& e = ine.Hijo(QStringLiteral("ine:Entidad"));
    e.Atributo(QStringLiteral("ClaveEntidad"), entidad)
        .AtributoSi(!ordinario && !V(r, "AMBITO").isEmpty(), QStringLiteral("Ambito"), V(r, "AMBITO"));
    if (!V(r, "IDCONTABILIDAD").isEmpty())
      e.Hijo(QStringLiteral("ine:Contabilidad")).Atributo(QStringLiteral("IdContabilidad"), V(r, "IDCONTABILIDAD"));
  } while (r.Siguiente());
  return ine;
}

// Takes the first row of the student's record. The required data are tested in the order of the
// table below, and the first one missing is the one reported.
std::optional<NodoCfdi> NodoIedu(Conexion& con, const Seleccion& s, QString* error) {
  error->clear();
  Registros r = Lee(con, s, "REGIEDU", "VERSION, NOMBREALUMNO, CURP, NIVELEDUCATIVO, AUTRVOE, RFCPAGO");
  if (!r.Siguiente()) return std::nullopt;
  const QString rfc = V(r, "RFCPAGO");
  const struct {
    const char* columna;
    const char* falta;
  } requeridos[] = {{"NOMBREALUMNO", "el nombre del alumno"}, {"CURP", "la CURP del alumno"},
                    {"NIVELEDUCATIVO", "el nivel educativo"}, {"AUTRVOE", "el AUTRVOE"}};
  // V trims, so a column holding only blanks counts as missing too.
  for (const auto& q : requeridos)
    if (V(r, q.columna).isEmpty()) {
      *error = Falta(QString::fromUtf8(q.falta), kNombreIedu);
      return std::nullopt;
    }
  NodoCfdi n{QStringLiteral("iedu:instEducativas"), {}, {}};
  // An RFC has 12 characters for a company and 13 for a person. A payer's RFC of any other length
  // is left out and does not stop the document; the length is measured on the normalized text.
  n.Atributo(QStringLiteral("version"), r.EsNulo(QStringLiteral("VERSION")) ? QStringLiteral("1.0") : V(r, "VERSION"))
      .Atributo(QStringLiteral("nombreAlumno"), V(r, "NOMBREALUMNO"))
      .Atributo(QStringLiteral("CURP"), V(r, "CURP"))
      .Atributo(QStringLiteral("nivelEducativo"), V(r, "NIVELEDUCATIVO"))
      .Atributo(QStringLiteral("autRVOE"), V(r, "AUTRVOE"))
      .AtributoSi(rfc.size() == 12 || rfc.size() == 13, QStringLiteral("rfcPago"), rfc);
  return n;
}

// The property's state is captured as a description and written as its catalog key, so this
// builder can refuse a row in two ways: a required datum is missing, or the state is unknown to
// the catalog.
std::optional<NodoCfdi> NodoConstruccion(Conexion& con, const Seleccion& s, QString* error) {
  error->clear();
  Registros r = Lee(con, s, "REGSPCONSTRUCCION",
                    "VERSION, NUMPERLICOAUT, IMBCALLE, IMBNUMEXTERIOR, IMBNUMINTERIOR, IMBCOLONIA, IMBLOCALIDAD, "
                    "IMBREFERENCIA, IMBMUNICIPIO, IMBESTADO, IMBCODIGOPOSTAL");
  if (!r.Siguiente()) return std::nullopt;
  // The texts carry accents, which is why they are read with fromUtf8 and not as Latin-1 like the
  // attribute names.
  const struct {
    const char* columna;
    const char* falta;
  } requeridos[] = {{"NUMPERLICOAUT", "el Num. de Permiso, Licencia o Autorización"},
                    {"IMBCALLE", "la calle del inmueble"},
                    {"IMBMUNICIPIO", "el municipio del inmueble"},
                    {"IMBESTADO", "el estado del inmueble"},
                    {"IMBCODIGOPOSTAL", "el código postal del inmueble"}};
  for (const auto& q : requeridos)
    if (V(r, q.columna).isEmpty()) {
      *error = Falta(QString::fromUtf8(q.falta), kNombreConstruccion);
      return std::nullopt;
    }
  // Looked up after the required data are checked, so an empty state is reported as missing and
  // not as absent from the catalog.
  Catalogo estados(con, "CAT_ENTIDADESFEDERATIVAS", "CLAVE");
  const std::optional<QString> estado = estados.Clave(V(r, "IMBESTADO"));
  if (!estado) {
    *error = SinClave(QStringLiteral("El estado"), V(r, "IMBESTADO"), kNombreConstruccion);
    return std::nullopt;
  }
  NodoCfdi n{QStringLiteral("servicioparcial:parcialesconstruccion"), {}, {}};
  n.Atributo(QStringLiteral("Version"), r.EsNulo(QStringLiteral("VERSION")) ? QStringLiteral("1.0") : V(r, "VERSION"))
      .Atributo(QStringLiteral("NumPerLicoAut"), V(r, "NUMPERLICOAUT"));
  NodoCfdi& i = n.Hijo(QStringLiteral("servicioparcial:Inmueble"));
  i.Atributo(QStringLiteral("Calle"), V(r, "IMBCALLE"));
  // Optional parts of the address: an empty column gives no attribute at all, not an empty one.
  const std::pair<const char*, const char*> opcionales[] = {{"NoExterior", "IMBNUMEXTERIOR"},
                                                             {"NoInterior", "IMBNUMINTERIOR"},
                                                             {"Colonia", "IMBCOLONIA"},
                                                             {"Localidad", "IMBLOCALIDAD"},
                                                             {"Referencia", "IMBREFERENCIA"}};
  for (const auto& [atributo, columna] : opcionales)
    i.AtributoSi(!V(r, columna).isEmpty(), QString::fromLatin1(atributo), V(r, columna));
  i.Atributo(QStringLiteral("Municipio"), V(r, "IMBMUNICIPIO"))
      .Atributo(QStringLiteral("Estado"), *estado)
      .Atributo(QStringLiteral("CodigoPostal"), V(r, "IMBCODIGOPOSTAL"));
  return n;
}

// Reads two tables: the vehicle's row, which decides whether there is a complement, and then its
// customs documents, of which there may be none. An incomplete customs document refuses the whole
// complement.
std::optional<NodoCfdi> NodoVehiculoUsado(Conexion& con, const Seleccion& s, QString* error) {
  error->clear();
  Registros r = Lee(con, s, "VEHICULOS_USADOS",
                    "VERSION, MONTOADQUISICION, MONTOENAJENACION, CLAVEVEHICULAR, MARCA, TIPO, MODELO, NUMEROMOTOR, "
                    "NUMEROSERIE, NIV, VALOR");
  if (!r.Siguiente()) return std::nullopt;
  const struct {
    const char* columna;
    const char* falta;
  } requeridos[] = {{"MONTOADQUISICION", "el monto de adquisición"}, {"MONTOENAJENACION", "el monto de enajenación"},
                    {"CLAVEVEHICULAR", "la clave vehicular"},          {"MARCA", "la marca"},
                    {"TIPO", "el tipo"},                               {"MODELO", "el modelo"},
                    {"VALOR", "el valor"}};
  // All seven are tested before the node is begun, the amounts included, so a missing amount never
  // reaches DecimalDe below.
  for (const auto& q : requeridos)
    if (r.Exacto(QLatin1String(q.columna)).isNull() || V(r, q.columna).isEmpty()) {
      *error = Falta(QString::fromUtf8(q.falta) + QStringLiteral(" del vehículo"), kNombreVehiculo);
      return std::nullopt;
    }
  NodoCfdi n{QStringLiteral("vehiculousado:VehiculoUsado"), {}, {}};
  n.Atributo(QStringLiteral("Version"), r.EsNulo(QStringLiteral("VERSION")) ? QStringLiteral("1.0") : V(r, "VERSION"))
      .Atributo(QStringLiteral("montoAdquisicion"), cfdi::Numero(r.DecimalDe(QStringLiteral("MONTOADQUISICION")), 6))
      .Atributo(QStringLiteral("montoEnajenacion"), cfdi::Numero(r.DecimalDe(QStringLiteral("MONTOENAJENACION")), 6))
      .Atributo(QStringLiteral("claveVehicular"), V(r, "CLAVEVEHICULAR"))
      .Atributo(QStringLiteral("marca"), V(r, "MARCA"))
      .Atributo(QStringLiteral("tipo"), V(r, "TIPO"))
      .Atributo(QStringLiteral("modelo"), V(r, "MODELO"));
  // These identifiers are optional, each written only when it has text.
  for (const auto& [atributo, columna] : {std::pair{"numeroMotor", "NUMEROMOTOR"}, std::pair{"numeroSerie", "NUMEROSERIE"},
                                          std::pair{"NIV", "NIV"}})
    n.AtributoSi(!V(r, columna).isEmpty(), QString::fromLatin1(atributo), V(r, columna));
  n.Atributo(QStringLiteral("valor"), cfdi::Numero(r.DecimalDe(QStringLiteral("VALOR")), 6));
  // Sorting by date and then by number keeps the elements in a repeatable order, also for
  // documents of the same day.
  Registros a = Lee(con, s, "VEHICULOS_ADUANEROS", "NUMERO, FECHA, ADUANA", "ORDER BY FECHA, NUMERO");
  while (a.Siguiente()) {
    const QString numero = V(a, "NUMERO");
    // The number is examined first because the message about a missing date quotes it to tell the
    // user which document to correct.
    if (numero.isEmpty() || !a.FechaHora(QStringLiteral("FECHA")).isValid()) {
      *error = Falta(numero.isEmpty() ? QStringLiteral("el número de un documento aduanero")
                                      : QStringLiteral("la fecha del documento aduanero \"%1\"").arg(numero),
                     kNombreVehiculo);
      return std::nullopt;
    }
    n.Hijo(QStringLiteral("vehiculousado:InformacionAduanera"))
        .Atributo(QStringLiteral("numero"), numero)
        .Atributo(QStringLiteral("fecha"), a.FechaHora(QStringLiteral("FECHA")).date().toString(Qt::ISODate))
        .AtributoSi(!V(a, "ADUANA").isEmpty(), QStringLiteral("aduana"), V(a, "ADUANA"));
  }
  return n;
}

namespace {

// One side (sellers or buyers) of the notaries complement.
void LadoNotarios(Conexion& con, const Seleccion& s, NodoCfdi& n, bool enajenantes, const QString& bandera) {
  // The two literals must match the stored spelling, and the element names below use the same
  // words. Ordering by PARTIDA decides who comes first, which matters when only one person is
  // written.
  Registros p = Lee(con, s, "ENAJENANTESYADQUIRIENTES",
                    "NOMBRE, APELLIDOPATERNO, APELLIDOMATERNO, RFC, CURP, PORCENTAJE",
                    enajenantes ? "AND ENAJENANTEOADQUIRIENTE = 'Enajenante' ORDER BY PARTIDA"
                                : "AND ENAJENANTEOADQUIRIENTE = 'Adquiriente' ORDER BY PARTIDA");
  // A side without people is left out of the element and raises no error.
  if (!p.Siguiente()) return;
  // Becomes part of each element name. For sellers it gives DatosEnajenante, then either
  // DatosUnEnajenante or the group DatosEnajenantesCopSC with one DatosEnajenanteCopSC per person;
  // the plural "s" belongs to the group alone.
  const QString e = enajenantes ? QStringLiteral("Enajenante") : QStringLiteral("Adquiriente");
  NodoCfdi& lado = n.Hijo(QStringLiteral("notariospublicos:Datos") + e);
  lado.Atributo(QStringLiteral("CoproSocConyugalE"), bandera);
  // Writes the row on which `p` stands at that moment, so it has to be called before Siguiente
  // moves on. The percentage is asked for only under co-ownership.
  auto persona = [&](NodoCfdi& x, bool porcentaje) {
    x.Atributo(QStringLiteral("Nombre"), V(p, "NOMBRE"))
        .AtributoSi(!V(p, "APELLIDOPATERNO").isEmpty(), QStringLiteral("ApellidoPaterno"), V(p, "APELLIDOPATERNO"))
        .AtributoSi(!V(p, "APELLIDOMATERNO").isEmpty(), QStringLiteral("ApellidoMaterno"), V(p, "APELLIDOMATERNO"))
        .Atributo(QStringLiteral("RFC"), V(p, "RFC"))
        .AtributoSi(!V(p, "CURP").isEmpty(), QStringLiteral("CURP"), V(p, "CURP"))
        .AtributoSi(porcentaje, QStringLiteral("Porcentaje"), cfdi::Numero(p.DecimalDe(QStringLiteral("PORCENTAJE")), 2));
  };
  // Without co-ownership only the first person is written, even when the side has more rows.
  if (bandera == QLatin1String("No")) {
    persona(lado.Hijo(QStringLiteral("notariospublicos:DatosUn") + e), false);
    return;
  }
  // Under co-ownership each row gives one person, starting with the one already read; a side with
  // a single row still gets the group element.
  NodoCfdi& grupo = lado.Hijo(QStringLiteral("notariospublicos:Datos") + e + QStringLiteral("sCopSC"));
  do persona(grupo.Hijo(QStringLiteral("notariospublicos:Datos") + e + QStringLiteral("CopSC")), true);
  while (p.Siguiente());
}

}  // namespace

// The NOTARIOSPUBLICOS row decides whether the complement exists. Properties, sellers and buyers
// come from their own tables under the same key, and a description without a catalog key stops the
// building at once.
std::optional<NodoCfdi> NodoNotarios(Conexion& con, const Seleccion& s, QString* error) {
  error->clear();
  Registros h = Lee(con, s, "NOTARIOSPUBLICOS",
                    "VERSION, NUMINSTRUMENTONOTARIAL, FECHAINSTNOTARIAL, MONTOOPERACION, SUBTOTAL, IVA, CURP, "
                    "NUMNOTARIA, ENTIDADFEDERATIVA, ADSCRIPCION, COPROPIEDADENAJENANTE, COPROPIEDADADQUIRIENTE");
  if (!h.Siguiente()) return std::nullopt;
  // Created outside the property loop, so properties that share a state, type or country reuse one
  // lookup; `estados` serves the notary's own state as well.
  Catalogo tipos(con, "CAT_TIPOINMUEBLE", "CLAVE");
  Catalogo estados(con, "CAT_ENTIDADESFEDERATIVAS", "CLAVE");
  Catalogo paises(con, "CAT_PAIS", "C_PAIS");
  // Resolved before the rest although it is written near the end, so an unknown state of the
  // notary is reported ahead of errors in the properties.
  const std::optional<QString> entidadNotario = estados.Clave(V(h, "ENTIDADFEDERATIVA"));
  if (!entidadNotario) {
    *error = SinClave(QStringLiteral("La entidad federativa del notario"), V(h, "ENTIDADFEDERATIVA"), kNombreNotarios);
    return std::nullopt;
  }
  NodoCfdi n{QStringLiteral("notariospublicos:NotariosPublicos"), {}, {}};
  n.Atributo(QStringLiteral("Version"), V(h, "VERSION"));
  // A reference to a child of `n`. It is filled completely before the next n.Hijo, since adding a
  // sibling may move the children and leave the reference dangling.
  NodoCfdi& inmuebles = n.Hijo(QStringLiteral("notariospublicos:DescInmuebles"));
  Registros i = Lee(con, s, "DESCINMUEBLES",
                    "TIPOINMUEBLE, CALLE, NOEXTERIOR, NOINTERIOR, COLONIA, LOCALIDAD, REFERENCIA, MUNICIPIO, ESTADO, "
                    "PAIS, CODIGOPOSTAL",
                    "ORDER BY PARTIDA");
  while (i.Siguiente()) {
    // The position in this table is the index in `clave`: 0 the type, 1 the state, 2 the country.
    // The attributes below use those indexes, so reordering the entries would swap the keys.
    const struct {
      Catalogo& catalogo;
      const char* columna;
      const char* que;
    } claves[] = {{tipos, "TIPOINMUEBLE", "El tipo de inmueble"},
                  {estados, "ESTADO", "El estado del inmueble"},
                  {paises, "PAIS", "El país del inmueble"}};
    QString clave[3];
    for (int k = 0; k < 3; ++k) {
      const std::optional<QString> c = claves[k].catalogo.Clave(V(i, claves[k].columna));
      if (!c) {
        *error = SinClave(QString::fromUtf8(claves[k].que), V(i, claves[k].columna), kNombreNotarios);
        return std::nullopt;
      }
      clave[k] = *c;
    }
    NodoCfdi& d = inmuebles.Hijo(QStringLiteral("notariospublicos:DescInmueble"));
    d.Atributo(QStringLiteral("TipoInmueble"), clave[0]).Atributo(QStringLiteral("Calle"), V(i, "CALLE"));
    const std::pair<const char*, const char*> opcionales[] = {{"NoExterior", "NOEXTERIOR"}, {"NoInterior", "NOINTERIOR"},
                                                               {"Colonia", "COLONIA"},       {"Localidad", "LOCALIDAD"},
                                                               {"Referencia", "REFERENCIA"}};
    for (const auto& [atributo, columna] : opcionales)
      d.AtributoSi(!V(i, columna).isEmpty(), QString::fromLatin1(atributo), V(i, columna));
    d.Atributo(QStringLiteral("Municipio"), V(i, "MUNICIPIO"))
        .Atributo(QStringLiteral("Estado"), clave[1])
        .Atributo(QStringLiteral("Pais"), clave[2])
        .Atributo(QStringLiteral("CodigoPostal"), V(i, "CODIGOPOSTAL"));
  }
  // Only the date is written, as in "2024-03-05"; the time of the column is dropped.
  const QDateTime fecha = h.FechaHora(QStringLiteral("FECHAINSTNOTARIAL"));
  n.Hijo(QStringLiteral("notariospublicos:DatosOperacion"))
      .Atributo(QStringLiteral("NumInstrumentoNotarial"), V(h, "NUMINSTRUMENTONOTARIAL"))
      .Atributo(QStringLiteral("FechaInstNotarial"), fecha.isValid() ? fecha.date().toString(Qt::ISODate) : QString())
      .Atributo(QStringLiteral("MontoOperacion"), ImporteVariable(h.DecimalDe(QStringLiteral("MONTOOPERACION"))))
      .Atributo(QStringLiteral("Subtotal"), ImporteVariable(h.DecimalDe(QStringLiteral("SUBTOTAL"))))
      .Atributo(QStringLiteral("IVA"), ImporteVariable(h.DecimalDe(QStringLiteral("IVA"))));
  n.Hijo(QStringLiteral("notariospublicos:DatosNotario"))
      .Atributo(QStringLiteral("CURP"), V(h, "CURP"))
      .Atributo(QStringLiteral("NumNotaria"), V(h, "NUMNOTARIA"))
      .Atributo(QStringLiteral("EntidadFederativa"), *entidadNotario)
      .AtributoSi(!V(h, "ADSCRIPCION").isEmpty(), QStringLiteral("Adscripcion"), V(h, "ADSCRIPCION"));
  // Only "1" means co-ownership. NULL, "0" or any other text gives "No", with which LadoNotarios
  // writes a single person.
  auto bandera = [&](const char* c) { return V(h, c) == QLatin1String("1") ? QStringLiteral("Si") : QStringLiteral("No"); };
  LadoNotarios(con, s, n, true, bandera("COPROPIEDADENAJENANTE"));
  LadoNotarios(con, s, n, false, bandera("COPROPIEDADADQUIRIENTE"));
  return n;
}

namespace {

// One complement of cfdi:Complemento: its node, the kind of document it goes with
// (nullptr: whenever the document has its rows), its namespace, and the name of a
// complement whose document of that kind is refused without rows.
struct NodoDeDocumento {
  // The signature common to the builders, which lets one loop run them all.
  std::optional<NodoCfdi> (*nodo)(Conexion&, const Seleccion&, QString*);
  // Compared by the text it points to, not by the pointer. With nullptr the builder is tried on
  // every document and its rows decide.
  const QString* tipo;
  const EspacioCfdi& espacio;
  // With nullptr, a document without rows simply goes without the complement.
  const QString* nombre;
};

// Adds the nodes in the order of the table and returns "" or the first error. Nodes and namespaces
// added before an error stay in `complemento` and `d`, so a caller that gets a text must not go on
// with the document.
QString AgregaNodos(Conexion& con, DocumentoCfdi& d, const QString& tipo, const std::vector<NodoDeDocumento>& nodos,
                    NodoCfdi& complemento) {
  const Seleccion s = Seleccion::Documento(d.serie, d.folio);
  QString error;
  for (const NodoDeDocumento& k : nodos) {
    if (k.tipo && *k.tipo != tipo) continue;
    std::optional<NodoCfdi> n = k.nodo(con, s, &error);
    // Tested before the node, because a refused complement also comes back as nothing and would
    // otherwise pass for an absent one.
    if (!error.isEmpty()) return error;
    if (!n) {
      if (k.nombre) return Falta(QStringLiteral("el registro"), *k.nombre);
      continue;
    }
    complemento.hijos.push_back(std::move(*n));
    // Declared only when the node was added, so a document does not carry namespaces it makes no
    // use of.
    d.espacios.push_back(k.espacio);
  }
  return {};
}

}  // namespace

QString AgregaComplementosComunes(Conexion& con, DocumentoCfdi& d, const QString& tipoComplemento,
                                  NodoCfdi& comprobante, NodoCfdi& complemento) {
  const QString tipo = tipoComplemento.trimmed();
  // IEDU belongs to the concepts, so it does not go through AgregaNodos: each child of
  // cfdi:Conceptos gets its own copy of the same node inside a cfdi:ComplementoConcepto, while the
  // namespace is declared once. A document of this kind without a student's record is refused.
  if (tipo == kIedu) {
    QString error;
    const std::optional<NodoCfdi> iedu = NodoIedu(con, Seleccion::Documento(d.serie, d.folio), &error);
    if (!error.isEmpty()) return error;
    if (!iedu) return Falta(QStringLiteral("el registro del alumno"), kNombreIedu);
    for (NodoCfdi& conceptos : comprobante.hijos)
      if (conceptos.nombre == QLatin1String("cfdi:Conceptos"))
        for (NodoCfdi& c : conceptos.hijos) c.Hijo(QStringLiteral("cfdi:ComplementoConcepto")).hijos.push_back(*iedu);
    d.espacios.push_back(kEspacioIedu);
  }
  // Reached by every kind, IEDU included, since the notaries complement goes by its rows.
  // Construction and used vehicle carry a name, so a document of those kinds without its row is
  // refused.
  return AgregaNodos(con, d, tipo,
                     {{NodoNotarios, nullptr, kEspacioNotarios, nullptr},
                      {NodoConstruccion, &kConstruccion, kEspacioConstruccion, &kNombreConstruccion},
                      {NodoVehiculoUsado, &kVehiculoUsado, kEspacioVehiculo, &kNombreVehiculo}},
                     complemento);
}

QString AgregaComplementos(Conexion& con, DocumentoCfdi& d, const QString& tipoComplemento, NodoCfdi& comprobante,
                           NodoCfdi& complemento) {
  // Local taxes and INE go ahead of the common complements, and an error in them returns before
  // the rest is tried. INE has no compulsory name: a document of that kind without rows passes
  // without the element.
  const QString tipo = tipoComplemento.trimmed();
  const QString error = AgregaNodos(
      con, d, tipo, {{NodoImpuestosLocales, nullptr, kEspacioImpLocal, nullptr}, {NodoIne, &kIne, kEspacioIne, nullptr}},
      complemento);
  if (!error.isEmpty()) return error;
  return AgregaComplementosComunes(con, d, tipo, comprobante, complemento);
}

// Checks a capture before it becomes a document by running the builders on the TEMP_ tables and
// discarding their nodes. Returns "" when nothing is refused, else the first reason.
QString RevisaCaptura(Conexion& con, const QString& tipoComplemento, const QString& quien, int clave, int claveINE,
                      int claveNotarios) {
  const QString tipo = tipoComplemento.trimmed();
  QString error;
  const Seleccion captura = Seleccion::Captura(quien, clave);
  if (tipo == kIedu) {
    // The builder runs first and fills `error`; only then does an empty text mean that the row is
    // absent, which is an error here because the kind requires it. A text set by the builder is
    // returned just below. The next two kinds follow the same pattern.
    if (!NodoIedu(con, captura, &error) && error.isEmpty())
      return Falta(QStringLiteral("el registro del alumno"), kNombreIedu);
    if (!error.isEmpty()) return error;
  }
  if (tipo == kConstruccion) {
    if (!NodoConstruccion(con, captura, &error) && error.isEmpty())
      return Falta(QStringLiteral("el registro"), kNombreConstruccion);
    if (!error.isEmpty()) return error;
  }
  if (tipo == kVehiculoUsado) {
    if (!NodoVehiculoUsado(con, captura, &error) && error.isEmpty())
      return Falta(QStringLiteral("el registro"), kNombreVehiculo);
    if (!error.isEmpty()) return error;
  }
  // Does not depend on the kind, as the notaries complement can go with any document. A key of 0
  // skips the check, and an absent row is accepted.
  if (claveNotarios != 0) {
    NodoNotarios(con, Seleccion::Captura(quien, claveNotarios), &error);
    if (!error.isEmpty()) return error;
  }
  // The INE rows are read under their own key, not under `clave`, and only for a document of that
  // kind; 0 skips them.
  if (tipo == kIne && claveINE != 0) {
    NodoIne(con, Seleccion::Captura(quien, claveINE), &error);
    if (!error.isEmpty()) return error;
  }
  return {};
}

}  // namespace complementos_cfdi
