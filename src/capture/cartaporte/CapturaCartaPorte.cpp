/*
 * Keeps a Carta Porte in capture in the TEMP_ twins of the CP2_ tables, where the user's rows
 * carry an empty SERIE and a temporary FOLIO. Saving rekeys those rows to the document's serie and
 * folio and copies them to the final tables; BorraCartaPorte goes the opposite way, and a template
 * load fills the scratch rows from a saved document. The remaining functions read, total or edit
 * the scratch rows between those steps. A folio has to be reserved with TomaFolio before rows are
 * written under it, because the cleanup of pending rows deletes whatever has no reservation.
 */
#include "capture/cartaporte/CapturaCartaPorte.h"

#include <QStringView>

#include "capture/FoliosTemp.h"
#include "cfdi/cartaporte/CartaPorte31.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"

namespace {

// The FOLIOS_TEMP reservation name of the Carta Porte temporary folios.
const QString kReservaCP = QStringLiteral("TEMP_CP2_CARTAPORTE");
// Both versions count as Carta Porte when a saved document is looked up by COMPLEMENTO.
const QString kCPorte20 = QStringLiteral("CPorte2.0");
const QString kCPorte31 = QStringLiteral("CPorte3.1");
// The empty text, bound as such (a null QString binds as NULL).
const QString kVacioCP = QStringLiteral("");

// A serie as bound: the empty text, never NULL.
QString SerieCP(const QString& serie) { return serie.isNull() ? kVacioCP : serie; }

// A final table and its scratch twin differ by this prefix, so one name from Tablas() reaches
// both.
QString TempCP(const QString& tabla) { return QStringLiteral("TEMP_") + tabla; }

// DONDE is varchar(20): the computer name is cut to fit.
QString DondeCP(const Sesion& s) { return s.sNombrePC.left(20); }

// The columns of a table, in order, as the database declares them.
QStringList ColumnasCP(Conexion& c, const QString& tabla) { return c.ColumnasDe(tabla); }


// The rows of a list and its dependent tables, with the row-number column of each.
struct TablaListaCP {
  const char* tabla;
  const char* columna;
};
// A list and every table whose rows go when one of its rows is deleted.
struct DefListaCP {
  CapturaCartaPorte::ListaCP lista;
  std::vector<TablaListaCP> tablas;
};
// The number column is given per table because names differ inside one list: a location is
// PARTIDAUBICACIONES in its own table and PARTIDAUBIC in its address table. A new dependent table
// has to be added here, or BorraPartida would leave its rows behind.
const DefListaCP kListasCP[] = {
    {CapturaCartaPorte::ListaCP::Ubicaciones,
     {{"TEMP_CP2_UBICACIONES", "PARTIDAUBICACIONES"}, {"TEMP_CP2_U_UBICACIONESDOMICILIO", "PARTIDAUBIC"}}},
    {CapturaCartaPorte::ListaCP::Mercancias,
     {{"TEMP_CP2_M_MERCANCIA", "PARTIDAMERCANCIA"},
      {"TEMP_CP2_M_MERCANCIACANTIDADTRANSPORTA", "PARTIDAMERCANCIA"},
      {"TEMP_CP2_M_MERCANCIADETALLEMERCANCIA", "PARTIDAMERCANCIA"},
      {"TEMP_CP2_M_MERCANCIAPEDIMENTOS", "PARTIDAMERCANCIA"},
      {"TEMP_CP2_M_MERCANCIADOCUMENTACIONADUANERA", "PARTIDAMERCANCIA"},
      {"TEMP_CP2_M_MERCANCIAGUIASIDENTIFICACION", "PARTIDAMERCANCIA"}}},
    {CapturaCartaPorte::ListaCP::TiposFigura,
     {{"TEMP_CP2_FT_TIPOSFIGURA", "PARTIDATIPOSFIG"},
      {"TEMP_CP2_FT_TF_PARTESTRANSPORTE", "PARTIDATIPOSFIG"},
      {"TEMP_CP2_FT_TF_PARTESTRANSPORTEDOMICILIO", "PARTIDATIPOSFIG"}}},
    {CapturaCartaPorte::ListaCP::CarroFerroviario,
     {{"TEMP_CP2_M_TRANSPORTEFERROVIARIOCARRO", "PARTIDATRANSPFERROVCARRO"},
      {"TEMP_CP2_M_TRANSPORTEFERROVIARIOCARROCONTENEDOR", "PARTIDATRANSPFERROVCARRO"}}},
    {CapturaCartaPorte::ListaCP::DerechosDePaso,
     {{"TEMP_CP2_M_TRANSPORTEFERROVIARIODERECHOSDEPASO", "PARTIDATRANSPFERROVDER"}}},
    {CapturaCartaPorte::ListaCP::ContenedoresMaritimo,
     {{"TEMP_CP2_M_TRANSPORTEMARITIMOCONTENEDOR", "PARTIDATRANSMARITCONT"}}},
};

// How a grid cell shows its column.
enum class CeldaCP { Texto, Dos, Tres, Minimo };
// The query of a list's grid and the columns shown, in grid order. Cells are read by name, so each
// name in `columnas` must match a column or an AS alias of `sql`.
struct DefFilasCP {
  CapturaCartaPorte::ListaCP lista;
  const char* sql;  // parameters: QUIEN, FOLIO
  std::vector<std::pair<const char*, CeldaCP>> columnas;
};

// A catalog key with its description; the key alone when the catalog lacks it.
#define CP_CLAVE_DESC(valor, desc) \
  "CASE WHEN " valor " IS NULL THEN '' WHEN " desc " IS NULL THEN " valor " ELSE " valor " || ' ' || " desc " END"
// The address texts: empty when any of their five values is NULL.
#define CP_DOMICILIO(d, estado)                                                                                  \
  "COALESCE('Calle: ' || " d ".CALLE || ', No. Ext.: ' || " d ".NUMEROEXTERIOR || ', Col.: ' || " d ".COLONIA || " \
  "', Municipio: ' || " d ".MUNICIPIO || ', Estado.: " estado "' || " d ".ESTADO, '')"

// The MIN subqueries return one value even if a catalog repeats a key, so a lookup cannot multiply
// the rows of a list. The figure query is different: its LEFT JOINs give one row per transport
// part, so a figure with two parts shows twice under the same PARTIDATIPOSFIG, and one without
// parts shows once. The row number comes first in each query, as callers need it to name a row to
// BorraPartida.
const DefFilasCP kFilasCP[] = {
    {CapturaCartaPorte::ListaCP::Ubicaciones,
     "SELECT U.PARTIDAUBICACIONES, U.TIPOUBICACION, U.IDUBICACION, U.DISTANCIARECORRIDA, " CP_CLAVE_DESC(
         "U.TIPOESTACION", "(SELECT MIN(C.DESCRIPCION) FROM CAT_TIPOESTACION_CP C WHERE C.C_ESTACION = U.TIPOESTACION)") " AS "
     "ESTACION, (SELECT MIN(" CP_DOMICILIO("D", " ") ") FROM TEMP_CP2_U_UBICACIONESDOMICILIO D WHERE D.QUIEN = U.QUIEN "
     "AND D.SERIE = U.SERIE AND D.FOLIO = U.FOLIO AND D.PARTIDAUBIC = U.PARTIDAUBICACIONES) AS DOMICILIO "
     "FROM TEMP_CP2_UBICACIONES U WHERE U.QUIEN = ? AND U.SERIE = '' AND U.FOLIO = ? ORDER BY U.PARTIDAUBICACIONES",
     {{"PARTIDAUBICACIONES", CeldaCP::Texto},
      {"TIPOUBICACION", CeldaCP::Texto},
      {"IDUBICACION", CeldaCP::Texto},
      {"DISTANCIARECORRIDA", CeldaCP::Dos},
      {"ESTACION", CeldaCP::Texto},
      {"DOMICILIO", CeldaCP::Texto}}},
    {CapturaCartaPorte::ListaCP::Mercancias,
     "SELECT PARTIDAMERCANCIA, CANTIDAD, UNIDAD, DESCRIPCION, CLAVEUNIDAD, CLAVESTCC, PESOENKG, VALORMERCANCIA "
     "FROM TEMP_CP2_M_MERCANCIA WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ? ORDER BY PARTIDAMERCANCIA",
     {{"PARTIDAMERCANCIA", CeldaCP::Texto},
      {"CANTIDAD", CeldaCP::Minimo},
      {"UNIDAD", CeldaCP::Texto},
      {"DESCRIPCION", CeldaCP::Texto},
      {"CLAVEUNIDAD", CeldaCP::Texto},
      {"CLAVESTCC", CeldaCP::Texto},
      {"PESOENKG", CeldaCP::Tres},
      {"VALORMERCANCIA", CeldaCP::Dos}}},
    {CapturaCartaPorte::ListaCP::TiposFigura,
     "SELECT F.PARTIDATIPOSFIG, F.TIPOFIGURA, P.PARTETRANSPORTE, " CP_DOMICILIO("D", "") " AS DOMICILIO "
     "FROM TEMP_CP2_FT_TIPOSFIGURA F LEFT JOIN TEMP_CP2_FT_TF_PARTESTRANSPORTE P ON P.QUIEN = F.QUIEN AND "
     "P.SERIE = F.SERIE AND P.FOLIO = F.FOLIO AND P.PARTIDATIPOSFIG = F.PARTIDATIPOSFIG "
     "LEFT JOIN TEMP_CP2_FT_TF_PARTESTRANSPORTEDOMICILIO D ON D.QUIEN = P.QUIEN AND D.SERIE = P.SERIE AND "
     "D.FOLIO = P.FOLIO AND D.PARTIDATIPOSFIG = P.PARTIDATIPOSFIG AND D.PARTIDATFPARTESTRANSPORTE = "
     "P.PARTIDATFPARTESTRANSPORTE WHERE F.QUIEN = ? AND F.SERIE = '' AND F.FOLIO = ? "
     "ORDER BY F.PARTIDATIPOSFIG, P.PARTIDATFPARTESTRANSPORTE",
     {{"PARTIDATIPOSFIG", CeldaCP::Texto},
      {"TIPOFIGURA", CeldaCP::Texto},
      {"PARTETRANSPORTE", CeldaCP::Texto},
      {"DOMICILIO", CeldaCP::Texto}}},
    {CapturaCartaPorte::ListaCP::CarroFerroviario,
     "SELECT R.PARTIDATRANSPFERROVCARRO, " CP_CLAVE_DESC(
         "R.TIPOCARRO", "(SELECT MIN(C.TIPO_CARRO) FROM CAT_TIPOCARRO_CP C WHERE C.CLAVE = R.TIPOCARRO)") " AS TIPO, "
     "R.MATRICULACARRO, R.TONELADASNETASCARRO FROM TEMP_CP2_M_TRANSPORTEFERROVIARIOCARRO R "
     "WHERE R.QUIEN = ? AND R.SERIE = '' AND R.FOLIO = ? ORDER BY R.PARTIDATRANSPFERROVCARRO",
     {{"PARTIDATRANSPFERROVCARRO", CeldaCP::Texto},
      {"TIPO", CeldaCP::Texto},
      {"MATRICULACARRO", CeldaCP::Texto},
      {"TONELADASNETASCARRO", CeldaCP::Tres}}},
    {CapturaCartaPorte::ListaCP::DerechosDePaso,
     "SELECT R.PARTIDATRANSPFERROVDER, " CP_CLAVE_DESC(
         "R.TIPODEDERECHOSDEPASO",
         "(SELECT MIN(C.DERECHO_PASO) FROM CAT_DERECHOSDEPASO_CP C WHERE C.C_DERECHOSDEPASO = R.TIPODEDERECHOSDEPASO)") " AS "
     "TIPO, R.KILOMETRAJEPAGADO FROM TEMP_CP2_M_TRANSPORTEFERROVIARIODERECHOSDEPASO R "
     "WHERE R.QUIEN = ? AND R.SERIE = '' AND R.FOLIO = ? ORDER BY R.PARTIDATRANSPFERROVDER",
     {{"PARTIDATRANSPFERROVDER", CeldaCP::Texto}, {"TIPO", CeldaCP::Texto}, {"KILOMETRAJEPAGADO", CeldaCP::Dos}}},
    {CapturaCartaPorte::ListaCP::ContenedoresMaritimo,
     "SELECT R.PARTIDATRANSMARITCONT, R.MATRICULACONTENEDOR, " CP_CLAVE_DESC(
         "R.TIPOCONTENEDOR",
         "(SELECT MIN(C.DESCRIPCION) FROM CAT_CONTENEDORMARITIMO_CP C WHERE C.C_CONTENEDORMARITIMO = R.TIPOCONTENEDOR)") " AS "
     "TIPO, R.NUMPRECINTO FROM TEMP_CP2_M_TRANSPORTEMARITIMOCONTENEDOR R "
     "WHERE R.QUIEN = ? AND R.SERIE = '' AND R.FOLIO = ? ORDER BY R.PARTIDATRANSMARITCONT",
     {{"PARTIDATRANSMARITCONT", CeldaCP::Texto},
      {"MATRICULACONTENEDOR", CeldaCP::Texto},
      {"TIPO", CeldaCP::Texto},
      {"NUMPRECINTO", CeldaCP::Texto}}},
};

#undef CP_CLAVE_DESC
#undef CP_DOMICILIO

// A NULL number takes the text path, so it is not formatted as if it were a decimal. Otherwise
// 12.5 shows as 12.50 with Dos and 12.500 with Tres.
QString TextoCeldaCP(const Registros& r, const char* columna, CeldaCP c) {
  const QString nombre = QString::fromLatin1(columna);
  if (c == CeldaCP::Texto || r.EsNulo(nombre)) return r.Texto(nombre);
  const Decimal d = r.DecimalDe(nombre);
  switch (c) {
    case CeldaCP::Dos: return d.Texto(2);
    case CeldaCP::Tres: return d.Texto(3);
    default: return d.TextoMinimo();
  }
}

// The header tables that can hold a template, by document kind.
QStringList TablasPlantillaCP(const QString& tipo) {
  // The order matters: CargaPlantillaCartaPorte tries both tables in turn, while
  // DocumentosCartaPorte counts in the first alone. The kind is the bare key, in either case; an
  // item text such as "I - Ingreso" matches neither and gives the empty list.
  if (tipo.compare(QLatin1String("I"), Qt::CaseInsensitive) == 0) return {"FACTURAS", "TRASLADOS"};
  if (tipo.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0) return {"TRASLADOS", "FACTURAS"};
  return {};
}

// True when the table has a Carta Porte document of that serie and folio. The serie must already
// have passed through SerieCP, since SERIE = NULL matches no row.
bool EsPlantillaCP(Conexion& c, const QString& tabla, const QString& serie, int folio) {
  if (!c.ExisteTabla(tabla)) return false;
  return c.Escalar(QStringLiteral("SELECT FOLIO FROM %1 WHERE COMPLEMENTO IN (?, ?) AND SERIE = ? AND FOLIO = ?").arg(tabla),
                   {kCPorte31, kCPorte20, serie, folio})
      .isValid();
}

Decimal SumaCP(Conexion& c, const QString& sql, const QVariantList& p) { return c.EscalarDecimal(sql, p); }

}  // namespace

namespace CapturaCartaPorte {

// The tables that saving, deleting and template loading walk through. Each name needs a TEMP_ twin
// with the same column names, because rows are copied in both directions using the final table's
// column list. A table left out would be skipped by the copies and would also keep its scratch
// rows after a cleanup.
const QStringList& Tablas() {
  static const QStringList t = {
      "CP2_CARTAPORTE",
      "CP2_REGIMENESADUANEROS",
      "CP2_FT_TIPOSFIGURA",
      "CP2_FT_TF_PARTESTRANSPORTE",
      "CP2_FT_TF_PARTESTRANSPORTEDOMICILIO",
      "CP2_M_AUTOTRANSPORTE",
      "CP2_M_AUTOTRANSPORTEIDENTIFICACIONVEHICULAR",
      "CP2_M_AUTOTRANSPORTESEGUROS",
      "CP2_M_AUTOTRANSPORTEREMOLQUES",
      "CP2_MERCANCIAS",
      "CP2_M_MERCANCIA",
      "CP2_M_MERCANCIAPEDIMENTOS",
      "CP2_M_MERCANCIADOCUMENTACIONADUANERA",
      "CP2_M_MERCANCIAGUIASIDENTIFICACION",
      "CP2_M_MERCANCIACANTIDADTRANSPORTA",
      "CP2_M_MERCANCIADETALLEMERCANCIA",
      "CP2_M_TRANSPORTEAEREO",
      "CP2_M_TRANSPORTEFERROVIARIO",
      "CP2_M_TRANSPORTEFERROVIARIOCARRO",
      "CP2_M_TRANSPORTEFERROVIARIOCARROCONTENEDOR",
      "CP2_M_TRANSPORTEFERROVIARIODERECHOSDEPASO",
      "CP2_M_TRANSPORTEMARITIMO",
      "CP2_M_TRANSPORTEMARITIMOCONTENEDOR",
      "CP2_U_UBICACIONESDOMICILIO",
      "CP2_UBICACIONES",
  };
  return t;
}

// The new folio passes both the highest reservation and the highest one in the scratch header
// table. With 4 reserved and 6 still in TEMP_CP2_CARTAPORTE the result is 7, so a new capture does
// not pick up the header of an abandoned one.
int TomaFolio(Sesion& s) {
  return FoliosTemp::Reserva(*s.oConexion, s.sUsuario, kReservaCP,
                             QStringLiteral("SELECT MAX(FOLIO) FROM TEMP_CP2_CARTAPORTE WHERE QUIEN = ? AND SERIE = ''"),
                             QStringLiteral("No se pudo reservar un folio temporal para la Carta Porte"));
}

// Frees the number alone, with 0 meaning none is held. Scratch rows still under the folio stay,
// and from then on BorraTempPendientesCartaPorte treats them as leftovers.
void SueltaFolio(Sesion& s, int folio) {
  if (folio != 0) FoliosTemp::Libera(*s.oConexion, s.sUsuario, kReservaCP, folio);
}

// Works in two passes inside one transaction: first the scratch rows change key, then they are
// copied. With temporary folio 3 and document A 120, rows under ('', 3) become ('A', 120) and are
// inserted in the final tables under that key. The scratch rows remain afterwards, which lets
// BorraCartaPorte bring the capture back; BorraTempCartaPorte removes them.
void GuardaCartaPorte(Sesion& s, const QString& serie, int folio, int folioTemp) {
  Conexion& c = *s.oConexion;
  Transaccion t(c);
  // Only the capture under its temporary key moves, never rows that an earlier
  // document with the same folio left under its own key.
  for (const QString& tabla : Tablas())
    c.Ejecuta(QStringLiteral("UPDATE %1 SET SERIE = ?, FOLIO = ? WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?").arg(TempCP(tabla)),
              {SerieCP(serie), folio, s.sUsuario, folioTemp});
  // This pass selects by the document's key, so it has to follow the rekeying above.
  for (const QString& tabla : Tablas()) {
    // The same explicit list names the target and the source columns, so the two tables may
    // declare them in different orders.
    const QString columnas = ColumnasCP(c, tabla).join(QStringLiteral(", "));
    c.Ejecuta(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE QUIEN = ? AND SERIE = ? AND FOLIO = ?")
                  .arg(tabla, columnas, TempCP(tabla)),
              {s.sUsuario, SerieCP(serie), folio});
  }
  // Each document's Carta Porte has its own identifier, also when its capture
  // was copied from another document.
  c.Ejecuta(QStringLiteral("UPDATE CP2_CARTAPORTE SET IDCCP = ? WHERE SERIE = ? AND FOLIO = ?"),
            {NuevoIdCCP(), SerieCP(serie), folio});
  t.Confirma();
}

// Serves both keys: an empty or null serie with the temporary folio drops a capture in progress,
// and the document's serie and folio drop what a save left in the scratch tables.
void BorraTempCartaPorte(Sesion& s, const QString& serie, int folio) {
  Conexion& c = *s.oConexion;
  Transaccion t(c);
  for (const QString& tabla : Tablas())
    c.Ejecuta(QStringLiteral("DELETE FROM %1 WHERE QUIEN = ? AND SERIE = ? AND FOLIO = ?").arg(TempCP(tabla)),
              {s.sUsuario, SerieCP(serie), folio});
  t.Confirma();
}

// Undoes GuardaCartaPorte: the user's scratch rows return from the document's key to the temporary
// one, and the final rows are deleted. With folioTemp 0 there is no capture to restore, so the
// scratch rows keep the document's key.
void BorraCartaPorte(Sesion& s, const QString& serie, int folio, int folioTemp) {
  Conexion& c = *s.oConexion;
  Transaccion t(c);
  if (folioTemp != 0)
    for (const QString& tabla : Tablas())
      c.Ejecuta(QStringLiteral("UPDATE %1 SET SERIE = '', FOLIO = ? WHERE QUIEN = ? AND SERIE = ? AND FOLIO = ?").arg(TempCP(tabla)),
                {folioTemp, s.sUsuario, SerieCP(serie), folio});
  // The final rows are matched by document alone, without QUIEN, so they go whichever user saved
  // them.
  for (const QString& tabla : Tablas())
    c.Ejecuta(QStringLiteral("DELETE FROM %1 WHERE SERIE = ? AND FOLIO = ?").arg(tabla), {SerieCP(serie), folio});
  t.Confirma();
}

// Deletes the caller's own capture, even though its folio is still reserved, together with the
// user's unreserved ones. With 3 and 5 reserved and propio 5, rows under 5, under 2 and under NULL
// go, while those under 3 stay for the program that holds it. NULL is tested apart because NOT IN
// is not true for it.
void BorraTempPendientesCartaPorte(Sesion& s, int propio) {
  Conexion& c = *s.oConexion;
  Transaccion t(c);
  for (const QString& tabla : Tablas())
    c.Ejecuta(QStringLiteral("DELETE FROM %1 WHERE QUIEN = ? AND SERIE = '' AND (FOLIO = ? OR FOLIO IS NULL OR FOLIO NOT IN "
                             "(SELECT FOLIO_TEMP FROM FOLIOS_TEMP WHERE TABLA = ? AND QUIEN = ?))")
                  .arg(TempCP(tabla)),
              {s.sUsuario, propio, kReservaCP, s.sUsuario});
  t.Confirma();
}

bool CargaPlantillaCartaPorte(Sesion& s, const QString& tipo, const QString& serie, int folio,
                                const QString& serieDestino, int folioDestino) {
  // The template is looked up before anything is deleted, so a false result leaves the destination
  // capture as it was.
  Conexion& c = *s.oConexion;
  const QString serieT = SerieCP(serie), serieD = SerieCP(serieDestino);
  bool hallada = false;
  for (const QString& t : TablasPlantillaCP(tipo))
    if ((hallada = EsPlantillaCP(c, t, serieT, folio))) break;
  if (!hallada) return false;
  Transaccion t(c);
  // The destination is emptied first so the template replaces its rows instead of adding to them.
  // This call opens a Transaccion of its own inside the one above, so the code depends on such
  // nesting being allowed.
  BorraTempCartaPorte(s, serieD, folioDestino);
  // Taken once, so all the copied rows carry the same moment.
  const QVariant ahora = c.Ahora();
  // The copy writes the capture's key and the audit values as it goes, so only
  // the copied rows change.
  for (const QString& tabla : Tablas()) {
    // Builds the select list column by column: the key and audit columns become placeholders, the
    // others copy themselves. For columns SERIE, FOLIO, VERSION the list is "?, ?, VERSION". IDCCP
    // is copied along with the rest and gets replaced when GuardaCartaPorte saves the document.
    const QStringList columnas = ColumnasCP(c, tabla);
    QStringList valores;
    QVariantList p;
    for (const QString& col : columnas) {
      // The names below are in capitals, so the declared name is raised before comparing.
      const QString mayus = col.toUpper();
      const struct {
        const char* nombre;
        QVariant valor;
      } nuevos[] = {{"SERIE", serieD}, {"FOLIO", folioDestino}, {"CUANDO", ahora}, {"QUIEN", s.sUsuario},
                    {"DONDE", DondeCP(s)}};
      bool puesto = false;
      for (const auto& n : nuevos)
        if (mayus == QLatin1String(n.nombre)) {
          valores << QStringLiteral("?");
          p << n.valor;
          puesto = true;
        }
      if (!puesto) valores << col;
    }
    // Placeholders bind in the order they stand in the statement, so the source key goes after the
    // values of the select list.
    p << serieT << folio;
    c.Ejecuta(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE SERIE = ? AND FOLIO = ?")
                  .arg(TempCP(tabla), columnas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")), tabla),
              p);
  }
  t.Confirma();
  return true;
}

int DocumentosCartaPorte(Sesion& s, const QString& tipo, const QString& serie, int folio) {
  const QStringList tablas = TablasPlantillaCP(tipo);
  if (tablas.isEmpty()) return -1;
  Conexion& c = *s.oConexion;
  if (!c.ExisteTabla(tablas.first())) return 0;
  return c.Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COMPLEMENTO IN (?, ?) AND SERIE = ? AND FOLIO = ?")
                       .arg(tablas.first()),
                   {kCPorte31, kCPorte20, SerieCP(serie), folio})
      .toInt();
}

// The scratch header row is the mark of a stored capture. Goods or locations alone do not count:
// the row is written by GuardaEncabezados or copied from a template.
bool CapturaGuardada(Sesion& s, int folio) {
  if (folio == 0) return false;
  return s.oConexion
      ->Escalar(QStringLiteral("SELECT 1 FROM TEMP_CP2_CARTAPORTE WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?"),
                {s.sUsuario, folio})
      .isValid();
}

// The version can differ from the "3.1" that GuardaEncabezados writes, because a template's
// VERSION is copied unchanged. Without a header row the text is empty.
QString VersionCapturada(Sesion& s, int folio) {
  return s.oConexion
      ->Escalar(QStringLiteral("SELECT VERSION FROM TEMP_CP2_CARTAPORTE WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?"),
                {s.sUsuario, folio})
      .toString()
      .trimmed();
}

// Reads what GuardaEncabezados stored, except the goods totals, which TotalesMercancias works out
// again. No header row gives nullopt, even if customs regimes exist under the folio.
std::optional<Encabezado> LeeEncabezado(Sesion& s, int folio) {
  Registros r = s.oConexion->Consulta(
      QStringLiteral("SELECT TRANSPINTERNAC, ENTRADASALIDAMERC, PAISORIGENDESTINO, VIAENTRADASALIDA, TOTALDISTREC, "
                     "TIPOCARTAPORTE, REGISTROISTMO, UBICACIONPOLOORIGEN, UBICACIONPOLODESTINO FROM TEMP_CP2_CARTAPORTE "
                     "WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?"),
      {s.sUsuario, folio});
  if (!r.Siguiente()) return std::nullopt;
  // Initialised by position: the values must follow the member order of Encabezado, which is not
  // the order of the SELECT. The {} holds the place of the regimes, filled in below.
  Encabezado e{r.Texto(QStringLiteral("TRANSPINTERNAC")), r.Texto(QStringLiteral("ENTRADASALIDAMERC")),
               r.Texto(QStringLiteral("PAISORIGENDESTINO")), r.Texto(QStringLiteral("VIAENTRADASALIDA")),
               r.Texto(QStringLiteral("TIPOCARTAPORTE")), r.DecimalDe(QStringLiteral("TOTALDISTREC")), {},
               r.Texto(QStringLiteral("REGISTROISTMO")), r.Texto(QStringLiteral("UBICACIONPOLOORIGEN")),
               r.Texto(QStringLiteral("UBICACIONPOLODESTINO"))};
  Registros g = s.oConexion->Consulta(QStringLiteral("SELECT REGIMENADUANERO FROM TEMP_CP2_REGIMENESADUANEROS WHERE "
                                                     "QUIEN = ? AND SERIE = '' AND FOLIO = ? ORDER BY PARTIDAREGIMEN"),
                                      {s.sUsuario, folio});
  while (g.Siguiente()) {
    const QString regimen = g.Texto(QStringLiteral("REGIMENADUANERO"));
    if (!regimen.isEmpty()) e.regimenesAduaneros << regimen;
  }
  return e;
}

// Replaces the header, the customs regimes and the goods header by deleting and inserting them in
// one transaction, so saving twice does not duplicate rows. The list tables (locations, goods,
// figures, cars) are not touched.
void GuardaEncabezados(Sesion& s, int folio, const Guardado& g) {
  Conexion& c = *s.oConexion;
  Transaccion t(c);
  const QVariant ahora = c.Ahora();
  c.Ejecuta(QStringLiteral("DELETE FROM TEMP_CP2_CARTAPORTE WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?"),
            {s.sUsuario, folio});
  c.Inserta(QStringLiteral("TEMP_CP2_CARTAPORTE"),
            {"SUCURSAL", "SERIE", "FOLIO", "VERSION", "TRANSPINTERNAC", "PAISORIGENDESTINO", "VIAENTRADASALIDA",
             "ENTRADASALIDAMERC", "TOTALDISTREC", "TIPOCARTAPORTE", "REGISTROISTMO", "UBICACIONPOLOORIGEN",
             "UBICACIONPOLODESTINO", "QUE", "QUIEN", "CUANDO", "DONDE"},
            {kVacioCP, kVacioCP, folio, QStringLiteral("3.1"), g.transpInternac, g.paisOrigenDestino, g.viaEntradaSalida,
             g.entradaSalidaMerc, QVariant::fromValue(g.totalDistRec.Redondea(2)), g.tipoCartaPorte, g.registroISTMO,
             g.ubicacionPoloOrigen, g.ubicacionPoloDestino, QStringLiteral("A"), s.sUsuario, ahora, DondeCP(s)});
  c.Ejecuta(QStringLiteral("DELETE FROM TEMP_CP2_REGIMENESADUANEROS WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?"),
            {s.sUsuario, folio});
  // Regimes are numbered from 1 in the order given, which is the order LeeEncabezado returns them
  // in.
  int partida = 0;
  for (const QString& regimen : g.regimenesAduaneros)
    c.Inserta(QStringLiteral("TEMP_CP2_REGIMENESADUANEROS"),
              {"SUCURSAL", "SERIE", "FOLIO", "PARTIDAREGIMEN", "REGIMENADUANERO", "QUE", "QUIEN", "CUANDO", "DONDE"},
              {kVacioCP, kVacioCP, folio, ++partida, regimen, QStringLiteral("A"), s.sUsuario, ahora, DondeCP(s)});
  c.Ejecuta(QStringLiteral("DELETE FROM TEMP_CP2_MERCANCIAS WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?"),
            {s.sUsuario, folio});
  // Weights are kept to 3 decimals and the appraisal charge to 2. An empty reverse-logistics value
  // is stored as NULL, unlike the serie, which has to be the empty text for the key to match.
  c.Inserta(QStringLiteral("TEMP_CP2_MERCANCIAS"),
            {"SUCURSAL", "SERIE", "FOLIO", "PESOBRUTOTOTAL", "UNIDADPESO", "PESONETOTOTAL", "NUMTOTALMERCANCIAS",
             "CARGOPORTASACION", "LOGISTICAINVERSARECOLECCIONDEVOLUCION", "QUE", "QUIEN", "CUANDO", "DONDE"},
            {kVacioCP, kVacioCP, folio, QVariant::fromValue(g.pesoBrutoTotal.Redondea(3)), g.unidadPeso,
             QVariant::fromValue(g.pesoNetoTotal.Redondea(3)), g.numTotalMercancias,
             QVariant::fromValue(g.cargoPorTasacion.Redondea(2)),
             g.logisticaInversa.isEmpty() ? QVariant() : QVariant(g.logisticaInversa), QStringLiteral("A"), s.sUsuario,
             ahora, DondeCP(s)});
  t.Confirma();
}

// Removes one row with its dependents. The rows left are not renumbered: deleting 2 from 1, 2, 3
// leaves 1 and 3, so a row number is not a position in the grid.
void BorraPartida(Sesion& s, ListaCP lista, int folio, int partida) {
  Conexion& c = *s.oConexion;
  for (const DefListaCP& d : kListasCP) {
    if (d.lista != lista) continue;
    Transaccion t(c);
    for (const TablaListaCP& tl : d.tablas)
      c.Ejecuta(QStringLiteral("DELETE FROM %1 WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ? AND %2 = ?")
                    .arg(QLatin1String(tl.tabla), QLatin1String(tl.columna)),
                {s.sUsuario, folio, partida});
    t.Confirma();
  }
}

// Gives the grid's rows as text, one cell per entry of `columnas`; a list without rows gives an
// empty vector.
std::vector<QStringList> FilasLista(Sesion& s, ListaCP lista, int folio) {
  std::vector<QStringList> filas;
  for (const DefFilasCP& d : kFilasCP) {
    if (d.lista != lista) continue;
    Registros r = s.oConexion->Consulta(QString::fromLatin1(d.sql), {s.sUsuario, folio});
    while (r.Siguiente()) {
      QStringList f;
      for (const auto& [columna, celda] : d.columnas) f << TextoCeldaCP(r, columna, celda);
      filas.push_back(f);
    }
  }
  return filas;
}

// Adds destination rows alone, so a distance on an origin row does not count. Two destinations of
// 120.5 and 80 give 200.5.
Decimal DistanciaDestinos(Sesion& s, int folio) {
  return SumaCP(*s.oConexion,
              QStringLiteral("SELECT SUM(DISTANCIARECORRIDA) FROM TEMP_CP2_UBICACIONES WHERE QUIEN = ? AND SERIE = '' AND "
                             "FOLIO = ? AND TIPOUBICACION = 'Destino'"),
              {s.sUsuario, folio});
}

// Returns the message for the first destination that fails, or an empty text when none does. Each
// destination is compared with the nearest origin above it in row order, so in a route of several
// legs the departure changes along the way.
QString LlegadaNoPosteriorASalida(Sesion& s, int folio) {
  struct Ubicacion {
    bool origen;
    QString id;
    QDateTime fecha;
  };
  std::vector<Ubicacion> ubicaciones;
  Registros r = s.oConexion->Consulta(
      QStringLiteral("SELECT TIPOUBICACION, IDUBICACION, FECHAHORASALIDALLEGADA FROM TEMP_CP2_UBICACIONES WHERE QUIEN = ? "
                     "AND SERIE = '' AND FOLIO = ? ORDER BY PARTIDAUBICACIONES"),
      {s.sUsuario, folio});
  while (r.Siguiente())
    ubicaciones.push_back({r.Texto(QStringLiteral("TIPOUBICACION")) == QLatin1String("Origen"),
                           r.Texto(QStringLiteral("IDUBICACION")).trimmed(), r.FechaHora(QStringLiteral("FECHAHORASALIDALLEGADA"))});
  // Starting from the first origin covers destinations listed before any origin. With a
  // destination at 07:00 in row 1 and the origin at 08:00 in row 2, the destination is still
  // compared and refused. The pointer stays valid because the vector no longer grows from here on.
  const Ubicacion* salida = nullptr;
  for (const Ubicacion& u : ubicaciones)
    if (u.origen) {
      salida = &u;
      break;
    }
  const QString formato = QStringLiteral("yyyy-MM-dd HH:mm:ss");
  for (const Ubicacion& u : ubicaciones) {
    if (u.origen) {
      salida = &u;
      continue;
    }
    // Without an origin, or with either date missing, there is nothing to compare and the row
    // passes. Equal times do not pass: leaving at 08:00 and arriving at 08:00 gives the message,
    // arriving at 08:01 does not.
    if (!salida || !salida->fecha.isValid() || !u.fecha.isValid() || u.fecha > salida->fecha) continue;
    return QStringLiteral("La llegada al destino %1 (%2) no es posterior a la salida del origen %3 (%4).")
        .arg(u.id, u.fecha.toString(formato), salida->id, salida->fecha.toString(formato));
  }
  return {};
}

// Works the totals out from the scratch rows on each call, so they follow edits to the goods. The
// transport type is matched exactly, including case; for types other than "Maritimo" and
// "Ferroviario" the net weight keeps its initial value.
Totales TotalesMercancias(Sesion& s, int folio, const QString& tipoCartaPorte) {
  Conexion& c = *s.oConexion;
  const QVariantList p{s.sUsuario, folio};
  const QString clave = QStringLiteral(" WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?");
  Totales t;
  // Counts the goods rows, not their quantities: one row of 50 pieces adds 1.
  t.numTotal = c.Escalar(QStringLiteral("SELECT COUNT(*) FROM TEMP_CP2_M_MERCANCIA") + clave, p).toInt();
  // As the SAT adds them: by sea both weights are the sums of the goods' details (PesoBruto,
  // PesoNeto); on every other transport the gross one is the goods' PesoEnKg (no container
  // counts), and by rail the net one is the plain sum of the cars' ToneladasNetasCarro.
  if (tipoCartaPorte == QLatin1String("Maritimo")) {
    t.pesoBruto = SumaCP(c, QStringLiteral("SELECT SUM(PESOBRUTO) FROM TEMP_CP2_M_MERCANCIADETALLEMERCANCIA") + clave, p);
    t.pesoNeto = SumaCP(c, QStringLiteral("SELECT SUM(PESONETO) FROM TEMP_CP2_M_MERCANCIADETALLEMERCANCIA") + clave, p);
  } else {
    t.pesoBruto = SumaCP(c, QStringLiteral("SELECT SUM(PESOENKG) FROM TEMP_CP2_M_MERCANCIA") + clave, p);
  }
  if (tipoCartaPorte == QLatin1String("Ferroviario"))
    t.pesoNeto = SumaCP(c, QStringLiteral("SELECT SUM(TONELADASNETASCARRO) FROM TEMP_CP2_M_TRANSPORTEFERROVIARIOCARRO") + clave, p);
  // The unit and the reverse-logistics value cannot be derived from the goods, so they come from
  // the last saved goods header; before any save they keep their initial values.
  Registros r = c.Consulta(
      QStringLiteral("SELECT UNIDADPESO, LOGISTICAINVERSARECOLECCIONDEVOLUCION FROM TEMP_CP2_MERCANCIAS") + clave, p);
  if (r.Siguiente()) {
    t.unidadGuardada = r.Texto(QStringLiteral("UNIDADPESO"));
    t.logisticaInversa = r.Texto(QStringLiteral("LOGISTICAINVERSARECOLECCIONDEVOLUCION")).trimmed();
  }
  return t;
}

// Makes one goods row per document line and returns how many were written. It returns 0 and writes
// nothing when there are no lines, when the voucher type is exactly "I", or when the capture
// already has goods.
int PrellenaMercanciasCP(Sesion& s, int folio, const QString& tipoComprobante,
                         const std::vector<LineaDocumento>& lineas) {
  if (lineas.empty() || tipoComprobante == QLatin1String("I")) return 0;
  Conexion& c = *s.oConexion;
  const QString clave = QStringLiteral(" WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?");
  const QVariantList p{s.sUsuario, folio};
  // A capture that already has goods keeps them: its weights and the rest of
  // what the goods form added are not rebuilt from the lines.
  if (c.Escalar(QStringLiteral("SELECT COUNT(*) FROM TEMP_CP2_M_MERCANCIA") + clave, p).toInt() > 0) return 0;
  Transaccion t(c);
  // Details left without their goods would attach to the new rows, as the numbering starts again
  // at 1.
  c.Ejecuta(QStringLiteral("DELETE FROM TEMP_CP2_M_MERCANCIADETALLEMERCANCIA") + clave, p);
  const QVariant ahora = c.Ahora();
  int partida = 0;
  for (const LineaDocumento& l : lineas) {
    ++partida;
    // The line's key is taken only if the Carta Porte catalog has it. MIN over no match is NULL,
    // so an unknown key leaves the field without text; the unit key below works the same way.
    const QString bienes =
        c.Escalar(QStringLiteral("SELECT MIN(C_PRODUCTO) FROM CAT_CLAVEPRODSERVCP_CP WHERE C_PRODUCTO = ?"),
                  {l.claveProdServ.trimmed()})
            .toString();
    const QString unidad = c.Escalar(QStringLiteral("SELECT MIN(C_UNIDAD) FROM CAT_CLAVEUNIDADPESO_CP WHERE C_UNIDAD = ?"),
                                     {l.claveUnidad.trimmed()})
                               .toString();
    // The weight starts at 0 because a document line has none, so outside sea transport
    // TotalesMercancias gives a gross weight of 0 until weights are entered. Texts are cut to 1000
    // and 20 characters, the quantity is rounded to 6 decimals and the amount to 2.
    c.Inserta(QStringLiteral("TEMP_CP2_M_MERCANCIA"),
              {"SUCURSAL", "SERIE", "FOLIO", "PARTIDAMERCANCIA", "BIENESTRANSP", "CLAVESTCC", "DESCRIPCION", "CANTIDAD",
               "CLAVEUNIDAD", "UNIDAD", "DIMENSIONES", "MATERIALPELIGROSO", "CVEMATERIALPELIGROSO", "EMBALAJE",
               "DESCRIPEMBALAJE", "PESOENKG", "VALORMERCANCIA", "MONEDA", "FRACCIONARANCELARIA", "UUIDCOMERCIOEXT", "QUE",
               "QUIEN", "CUANDO", "DONDE"},
              {kVacioCP, kVacioCP, folio, partida, bienes, kVacioCP, l.descripcion.left(1000),
               QVariant::fromValue(l.cantidad.Redondea(6)), unidad, l.unidad.left(20), kVacioCP, kVacioCP, kVacioCP,
               kVacioCP, kVacioCP, 0, QVariant::fromValue(l.importe.Redondea(2)), kVacioCP, kVacioCP, kVacioCP,
               QStringLiteral("A"), s.sUsuario, ahora, DondeCP(s)});
  }
  t.Confirma();
  return partida;
}

}  // namespace CapturaCartaPorte
