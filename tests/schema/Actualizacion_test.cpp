/*
 * Builds a database with an initial schema, runs the start-up schema steps over it and compares
 * its structure with that of a database created on the spot. The comparison goes through Catalogo,
 * which flattens tables, columns, unique keys and indexes into one sorted map of strings, so two
 * databases match when their maps do. The fixture owns the test database and its connection and
 * lends the connection to the session that the steps receive. Rows go in before the steps run,
 * since the tests check what becomes of existing data. Further tests cover a new database, a
 * session with no connection and the total of payment receipts.
 */
#include <QSet>

#include "schema/Contrasenas.h"
#include "schema/Indices.h"
#include "schema/PasosArranque.h"
#include "EsquemaInicial.h"
#include "EsquemaPrueba.h"

namespace {

// Runs every schema step in start-up order; false when one left a failure unreported.
bool CorrePasos(Sesion& s) {
  bool ok = true;
  // The call stands to the left of && so that a step still runs after an earlier one returned
  // false; with ok first, the short circuit would skip the remaining steps.
  for (const PasoArranque& p : PasosEsquema()) ok = p.ejecuta(s) && ok;
  return ok;
}

// The tables that the steps of this area create (other areas add their own
// declarations, created by their own steps).
std::vector<DefTabla> TablasNucleo() {
  std::vector<DefTabla> r;
  for (auto fuente : {TablasBase, TablasDocumentos, TablasCatalogos, TablasPagos, TablasRetenciones, TablasComercioExterior})
    for (DefTabla& t : fuente()) r.push_back(std::move(t));
  return r;
}

// Every column of every core table: name -> type, storage length, precision, scale.
QMap<QString, QString> Catalogo(Conexion& c) {
  // Table and column names go in upper case, so a key such as DETFAC.PRECIO is the same whatever
  // case the engine reports names in.
  QMap<QString, QString> r;
  for (const DefTabla& t : TablasNucleo()) {
    if (!c.ExisteTabla(t.nombre)) {
      // An absent table leaves a single entry under its bare name, a key that an existing table
      // does not produce, and its columns are not queried.
      r[t.nombre.toUpper()] = "falta";
      continue;
    }
    for (const QString& col : c.ColumnasDe(t.nombre)) {
      const InfoColumna i = c.Columna(t.nombre, col);
      r[t.nombre.toUpper() + "." + col.toUpper()] =
          QStringLiteral("%1 %2 %3,%4").arg(i.tipo).arg(i.longitud).arg(i.precision).arg(i.escala);
    }
    // Here the names come from the declaration and the database answers si or no, so a key that
    // was not created appears as a changed value and not as a missing entry.
    for (const QStringList& u : t.unicos)
      r[t.nombre.toUpper() + " UNICA " + u.join(",")] = c.TieneClaveUnica(t.nombre, u) ? "si" : "no";
    // The indexes are those of the declaration BuscaTabla finds under this name, not of t itself,
    // so each core table must be findable there.
    for (const QStringList& i : IndicesDeclarados(*BuscaTabla(t.nombre)))
      r[t.nombre.toUpper() + " INDICE " + i.join(",")] = TieneIndice(c, t.nombre, i) ? "si" : "no";
  }
  return r;
}

// Member order matters: con is opened from base, and s keeps a plain pointer to con. Destruction
// runs in reverse, so the session goes first, then the connection, then the database.
class ActualizacionTest : public ::testing::Test {
protected:
  BaseDatosPrueba base;
  std::unique_ptr<Conexion> con = base.Abre();
  SesionPrueba s;
  void SetUp() override { s.sesion.oConexion = con.get(); }

  void CreaBaseInicial() {
    // A failed ASSERT leaves just this helper; the calling test goes on with whatever tables were
    // made.
    for (const DefTabla& t : EsquemaInicial()) ASSERT_TRUE(con->CreaTabla(t)) << t.nombre.toStdString();
  }
  // Inserts a user from four fixed columns plus one column per flag. PDOCUMENTOS already has its
  // place at index 3 with the value 0, so that flag overwrites the value; appending it would name
  // the column twice in the insert. An empty QVariant is stored as NULL.
  void UsuarioInicial(const QString& login, const QString& password, std::initializer_list<std::pair<const char*, QVariant>> banderas) {
    QStringList cols{"LOGIN", "PASSWORD", "NOMBRE", "PDOCUMENTOS"};
    QVariantList vals{login, HashContrasena(password), login.toLower(), 0};
    for (const auto& [b, v] : banderas) {
      if (QString(b) == "PDOCUMENTOS") vals[3] = v;
      else {
        cols << b;
        vals << v;
      }
    }
    con->Inserta("USUARIOS", cols, vals);
  }
};

TEST_F(ActualizacionTest, BaseInicialQuedaComoUnaNuevaConSusUsuariosYDatos) {
  CreaBaseInicial();
  UsuarioInicial("ADMIN", "viejo", {{"PTODOS", 1}, {"ACTIVADO", 1}});
  // Five flags besides ACTIVADO are not zero, one of them with the value 2, yet the checks below
  // accept just three new permissions set to 1.
  UsuarioInicial("CAJERO", "clave1", {{"PDOCUMENTO", 1}, {"PMAIL", 1}, {"PPOLIZA", 1}, {"PDOCUMENTOS", 1}, {"ACTIVADO", 1}, {"PREPORTES", 2}});
  UsuarioInicial("BAJA", "x", {{"ACTIVADO", QVariant()}, {"PTODOS", QVariant()}});
  con->Inserta("FACTURAS", {"SUCURSAL", "SERIE", "FOLIO", "MONEDA", "NOMBRE"}, {"MATRIZ", "A", 1, "MXN", "Cliente Uno"});
  con->Inserta("DETFAC", {"SERIE", "FOLIO", "PARTIDA", "CANTIDAD", "PRECIO"},
               {"A", 1, 1, QVariant::fromValue(Decimal::De("1.1234")), QVariant::fromValue(Decimal::De("123456.7891"))});
  con->Inserta("DATOSELECTRONICA", {"FOLIO", "SERIE", "SELLO"}, {1, "A", "sello"});

  EXPECT_TRUE(CorrePasos(s.sesion));
  EXPECT_TRUE(s.mensajes.mensajes.empty()) << s.mensajes.Textos().join(" | ").toStdString();

  // The same tables, columns, types and keys as a database created today.
  DestinoCreacion destino(base);
  // A second session keeps the creation of the reference database from touching the connection and
  // messages of the one under test.
  SesionPrueba otra;
  ASSERT_TRUE(CreaBaseDatos(otra.sesion, destino.Parametros()).creada);
  auto nueva = Conexion::Abre(destino.Parametros());
  ASSERT_TRUE(nueva);
  const QMap<QString, QString> esperado = Catalogo(*nueva), obtenido = Catalogo(*con);
  // Two passes are needed. This one catches what is missing or different: a column absent from the
  // upgraded database reads as falta and cannot equal a type description. The next one catches
  // what the upgraded database has in excess.
  for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
    EXPECT_EQ(obtenido.value(it.key(), "falta").toStdString(), it.value().toStdString()) << it.key().toStdString();
  for (auto it = obtenido.cbegin(); it != obtenido.cend(); ++it)
    EXPECT_TRUE(esperado.contains(it.key())) << "de más: " << it.key().toStdString();

  // Users carried over with their passwords and the flags of the same meaning.
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM USUARIOS").toInt(), 3);
  Registros u = con->Consulta("SELECT * FROM USUARIOS WHERE login = ?", {"CAJERO"});
  ASSERT_TRUE(u.Siguiente());
  // The password was stored from lower case and is checked in upper case, so the match must ignore
  // case.
  EXPECT_TRUE(VerificaContrasena("CLAVE1", u.Texto("password")));
  for (const QString& b : BanderasPermiso()) {
    const int esperada = (b == "p_generar_documentos" || b == "p_enviar_documentos" || b == "p_visualizar_documentos") ? 1 : 0;
    EXPECT_EQ(u.Entero(b), esperada) << b.toStdString();
  }
  EXPECT_EQ(u.Entero("p_todo"), 0);
  EXPECT_EQ(u.Entero("Activado"), 1);
  Registros a = con->Consulta("SELECT * FROM USUARIOS WHERE login = ?", {"ADMIN"});
  ASSERT_TRUE(a.Siguiente());
  EXPECT_TRUE(VerificaContrasena("viejo", a.Texto("password")));  // kept, not re-seeded
  EXPECT_EQ(a.Entero("p_todo"), 1);
  // No second row for this login: the steps did not add another administrator beside the existing
  // one.
  EXPECT_FALSE(a.Siguiente());
  EXPECT_EQ(con->Escalar("SELECT Activado FROM USUARIOS WHERE login = ?", {"BAJA"}).toInt(), 0);

  // Stored values keep every digit and character.
  EXPECT_EQ(con->Escalar("SELECT TRIM(MONEDA) FROM FACTURAS").toString(), "MXN");
  Registros d = con->Consulta("SELECT CANTIDAD, PRECIO FROM DETFAC");
  ASSERT_TRUE(d.Siguiente());
  EXPECT_EQ(d.DecimalDe("CANTIDAD"), Decimal::De("1.1234"));
  EXPECT_EQ(d.DecimalDe("PRECIO"), Decimal::De("123456.7891"));
  // Line amounts keep the six decimals of the concept on both engines once widened.
  con->Inserta("DETFAC", {"SERIE", "FOLIO", "PARTIDA", "CANTIDAD", "PRECIO", "IMPORTE", "DESCUENTOART"},
               {"A", 1, 2, QVariant::fromValue(Decimal(5)), QVariant::fromValue(Decimal::De("0.536750")),
                QVariant::fromValue(Decimal::De("2.683750")), QVariant::fromValue(Decimal::De("0.000050"))});
  Registros l = con->Consulta("SELECT IMPORTE, DESCUENTOART FROM DETFAC WHERE PARTIDA = 2");
  ASSERT_TRUE(l.Siguiente());
  EXPECT_EQ(l.DecimalDe("IMPORTE").Texto(6), "2.683750");
  // With four decimals 0.000050 could not be held, and 5 x 0.536750 = 2.683750 would lose nothing
  // but its zeros, so the small discount is the value that reveals a narrow column.
  EXPECT_EQ(l.DecimalDe("DESCUENTOART").Texto(6), "0.000050");
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM CAT_PAISES").toInt(), 247);
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM CAT_TIPOCONTRIBUYENTE").toInt(), 9);

  // A second start changes nothing.
  const int ddl = con->ContadorDDL();
  // The steps must recognise their own finished work: the same DDL count, no messages and an equal
  // catalog. The row added above does not matter, as the catalog describes structure and not data.
  EXPECT_TRUE(CorrePasos(s.sesion));
  EXPECT_EQ(con->ContadorDDL(), ddl);
  EXPECT_TRUE(s.mensajes.mensajes.empty());
  EXPECT_EQ(Catalogo(*con), obtenido);
  base.GuardaArtefacto("actualizada.db");
}

// Creation and the start-up steps have to agree on the schema. The counter belongs to a connection
// opened after creation, so 0 means that the steps issued no DDL of their own, and the single user
// means that the administrator was not seeded again.
TEST_F(ActualizacionTest, UnaBaseNuevaNoCambiaEnElArranque) {
  DestinoCreacion destino(base);
  ASSERT_TRUE(CreaBaseDatos(s.sesion, destino.Parametros()).creada);
  auto nueva = Conexion::Abre(destino.Parametros());
  s.sesion.oConexion = nueva.get();
  EXPECT_TRUE(CorrePasos(s.sesion));
  EXPECT_EQ(nueva->ContadorDDL(), 0);
  EXPECT_TRUE(s.mensajes.mensajes.empty());
  EXPECT_EQ(nueva->Escalar("SELECT COUNT(*) FROM USUARIOS").toInt(), 1);
}

TEST_F(ActualizacionTest, SinConexionCadaPasoInformaElFallo) {
  s.sesion.oConexion = nullptr;
  for (const PasoArranque& p : PasosEsquema()) {
    // Messages pile up across steps, so each step is measured against the count just before it. A
    // step may return false or report a message; returning true in silence is the failure.
    const size_t antes = s.mensajes.mensajes.size();
    const bool ok = p.ejecuta(s.sesion);
    EXPECT_TRUE(!ok || s.mensajes.mensajes.size() > antes) << p.nombre.toStdString();
  }
}

}  // namespace

namespace {

// A payment receipt table made before its total was declared, or with the total
// added empty: the upkeep gives every existing receipt the total 0 it was sealed with.
TEST_F(ActualizacionTest, TotalDeRecibosDePagoEnCero) {
  for (const bool conColumna : {false, true}) {
    SCOPED_TRACE(conColumna ? "columna vacia" : "sin columna");
    // The second turn finds the table left by the first one and must drop it to build its own
    // variant.
    if (con->ExisteTabla("PAGOS")) ASSERT_TRUE(con->BorraTabla("PAGOS"));
    // Works on a copy, so removing TOTAL and the unique keys leaves the shared declaration as it
    // was for later users.
    DefTabla t = *BuscaTabla("PAGOS");
    if (!conColumna)
      t.columnas.erase(std::remove_if(t.columnas.begin(), t.columnas.end(),
                                      [](const DefColumna& c) { return c.nombre.toUpper() == "TOTAL"; }),
                       t.columnas.end());
    t.unicos.clear();
    ASSERT_TRUE(con->CreaTabla(t));
    // TOTAL is not among the columns given, so the receipt has no such column in the first turn
    // and an empty one in the second.
    con->Inserta("PAGOS", {"CANCELADA", "SUCURSAL", "SERIE", "FOLIO", "SUBTOTAL", "TOTALIMPUESTO", "CLIENTE", "NOMBRE",
                           "COLONIA", "CIUDAD", "ESTADO", "CP", "RFC", "REGIMEN", "NUMCTAPAG", "METODOPAGO",
                           "LUGAREXPEDICION"},
                 {0, 1, "PB", 7, 0, 0, "C1", "N", "", "", "", "", "URE180429TM6", "601", "", "", "42501"});
    // Confirms the starting point before the upkeep runs; otherwise both turns could be testing
    // the same case.
    EXPECT_EQ(con->Columna("PAGOS", "TOTAL").existe, conColumna);
    EXPECT_TRUE(ActualizaColumnas33(s.sesion));
    EXPECT_TRUE(s.mensajes.mensajes.empty()) << s.mensajes.Textos().join(" | ").toStdString();
    Registros r = con->Consulta("SELECT TOTAL FROM PAGOS WHERE FOLIO = 7");
    ASSERT_TRUE(r.Siguiente());
    // NULL is ruled out separately, so that the 0 compared next is a stored value.
    EXPECT_FALSE(r.EsNulo("TOTAL"));
    EXPECT_EQ(r.DecimalDe("TOTAL"), Decimal(0));
  }
}

}  // namespace
