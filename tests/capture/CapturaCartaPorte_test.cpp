// The Carta Porte capture records: temporary folios, the document save's move and
// copy, the clear, the undo, the clean-up, the template load, the list deletes,
// the list rows, the goods totals and the goods prefill.
#include "capture/CartaPortePrueba.h"

namespace {

using namespace CapturaCartaPorte;

// Another running program on the same database.
struct Programa {
  Programa(EntornoCartaPorte& e, const QString& usuario) : con(e.bd.Abre()) {
    s.oConexion = con.get();
    s.mensajes = &m;
    s.sUsuario = usuario;
    s.sNombrePC = QStringLiteral("OTRA-PC");
  }
  std::unique_ptr<Conexion> con;
  MensajesGrabados m;
  Sesion s;
};

const QString kA = QStringLiteral("CAPTURA_A");
const QString kB = QStringLiteral("CAPTURA_B");

void Documento(Conexion& c, const char* tabla, const QString& serie, int folio, const char* complemento) {
  try {
    c.Inserta(QString::fromLatin1(tabla), {"SUCURSAL", "SERIE", "FOLIO", "COMPLEMENTO"}, {"MATRIZ", serie, folio, QString::fromLatin1(complemento)});
  } catch (const ErrorBD& e) {
    ADD_FAILURE() << e.texto.toStdString();
  }
}

TEST(FolioCartaPorte, PorLoginYPorPrograma) {
  EntornoCartaPorte e;
  Programa otro(e, kA), ajeno(e, kB);
  // Header rows of the login under temporary folios 1 and 3 (and one under a
  // document key, which reserves nothing).
  EntornoCartaPorte::Fila(*e.con, "TEMP_CP2_CARTAPORTE", kA, "", 1);
  EntornoCartaPorte::Fila(*e.con, "TEMP_CP2_CARTAPORTE", kA, "", 3);
  EntornoCartaPorte::Fila(*e.con, "TEMP_CP2_CARTAPORTE", kA, "A", 900);
  EXPECT_EQ(TomaFolio(e.sesion), 4);
  // A second program of the same login never gets the same folio.
  EXPECT_EQ(TomaFolio(otro.s), 5);
  // Another login starts at 1 whatever the first holds.
  EXPECT_EQ(TomaFolio(ajeno.s), 1);
  // Folios go past 16 bits.
  EntornoCartaPorte::Fila(*e.con, "TEMP_CP2_CARTAPORTE", kB, "", 40000);
  EXPECT_EQ(TomaFolio(ajeno.s), 40001);
  // A freed folio is drawn again once nothing holds it.
  SueltaFolio(otro.s, 5);
  EXPECT_EQ(TomaFolio(otro.s), 5);
}

// Three captures at once: two programs of one login and one of another login,
// the other login under the same temporary folio.
struct TresCapturas : ::testing::Test {
  void SetUp() override {
    a2 = std::make_unique<Programa>(e, kA);
    b = std::make_unique<Programa>(e, kB);
    fa1 = TomaFolio(e.sesion);
    fa2 = TomaFolio(a2->s);
    fb = TomaFolio(b->s);
    ASSERT_EQ(fa1, 1);
    ASSERT_EQ(fa2, 2);
    ASSERT_EQ(fb, 1);
    EntornoCartaPorte::CapturaCompleta(*e.con, kA, "", fa1);
    EntornoCartaPorte::CapturaCompleta(*e.con, kA, "", fa2);
    EntornoCartaPorte::CapturaCompleta(*e.con, kB, "", fb);
  }
  // The other captures as they were.
  void OtrasIntactas() {
    EXPECT_EQ(e.CuentaPorTabla("TEMP_", kA, "", fa2), EntornoCartaPorte::Repite("1"));
    EXPECT_EQ(e.CuentaPorTabla("TEMP_", kB, "", fb), EntornoCartaPorte::Repite("1"));
  }
  EntornoCartaPorte e;
  std::unique_ptr<Programa> a2, b;
  int fa1 = 0, fa2 = 0, fb = 0;
};

TEST_F(TresCapturas, GuardaMueveYCopiaSoloLaCapturaPropia) {
  // Rows an earlier document (A, 1) left under its key, with the folio equal to
  // the temporary one.
  EntornoCartaPorte::CapturaCompleta(*e.con, kA, "A", fa1);
  GuardaCartaPorte(e.sesion, "A", 10, fa1);
  EXPECT_EQ(e.CuentaPorTabla("TEMP_", kA, "", fa1), EntornoCartaPorte::Repite("0"));
  EXPECT_EQ(e.CuentaPorTabla("TEMP_", kA, "A", 10), EntornoCartaPorte::Repite("1"));
  EXPECT_EQ(e.CuentaPorTabla("", kA, "A", 10), EntornoCartaPorte::Repite("1"));
  EXPECT_EQ(e.CuentaPorTabla("TEMP_", kA, "A", fa1), EntornoCartaPorte::Repite("1"));
  EXPECT_EQ(e.CuentaPorTabla("", kA, "A", fa1), EntornoCartaPorte::Repite("0"));
  OtrasIntactas();
  // The copy keeps every column as captured.
  EXPECT_EQ(e.con->Escalar("SELECT DONDE FROM CP2_UBICACIONES WHERE SERIE = 'A' AND FOLIO = 10").toString(), "PC-ORIGINAL");

  // The clear after the issue drops the moved rows and leaves the final ones.
  BorraTempCartaPorte(e.sesion, "A", 10);
  EXPECT_EQ(e.CuentaPorTabla("TEMP_", kA, "A", 10), EntornoCartaPorte::Repite("0"));
  EXPECT_EQ(e.CuentaPorTabla("", kA, "A", 10), EntornoCartaPorte::Repite("1"));
  OtrasIntactas();
}

TEST_F(TresCapturas, DeshacerDevuelveLaClaveTemporal) {
  GuardaCartaPorte(a2->s, "T", 5, fa2);
  BorraCartaPorte(a2->s, "T", 5, fa2);
  EXPECT_EQ(e.CuentaPorTabla("TEMP_", kA, "", fa2), EntornoCartaPorte::Repite("1"));
  EXPECT_EQ(e.CuentaPorTabla("", kA, "T", 5), EntornoCartaPorte::Repite("0"));
  EXPECT_EQ(e.CuentaPorTabla("TEMP_", kA, "", fa1), EntornoCartaPorte::Repite("1"));
  EXPECT_EQ(e.CuentaPorTabla("TEMP_", kB, "", fb), EntornoCartaPorte::Repite("1"));
  // With temporary folio 0 the final rows go and the moved rows stay.
  GuardaCartaPorte(a2->s, "T", 6, fa2);
  BorraCartaPorte(a2->s, "T", 6, 0);
  EXPECT_EQ(e.CuentaPorTabla("TEMP_", kA, "T", 6), EntornoCartaPorte::Repite("1"));
  EXPECT_EQ(e.CuentaPorTabla("", kA, "T", 6), EntornoCartaPorte::Repite("0"));
}

TEST_F(TresCapturas, CancelarNoTocaCapturasQueOtroProgramaTiene) {
  // A capture no program holds any more (a program that ended without its
  // clean-up), and rows under a document key.
  EntornoCartaPorte::CapturaCompleta(*e.con, kA, "", 9);
  EntornoCartaPorte::CapturaCompleta(*e.con, kA, "A", 20);
  BorraTempPendientesCartaPorte(e.sesion, fa1);
  EXPECT_EQ(e.CuentaPorTabla("TEMP_", kA, "", fa1), EntornoCartaPorte::Repite("0"));
  EXPECT_EQ(e.CuentaPorTabla("TEMP_", kA, "", 9), EntornoCartaPorte::Repite("0"));
  EXPECT_EQ(e.CuentaPorTabla("TEMP_", kA, "A", 20), EntornoCartaPorte::Repite("1"));
  OtrasIntactas();
}

TEST_F(TresCapturas, UnFalloAMitadNoMueveNiCopiaNada) {
  Documento(*e.con, "FACTURAS", "A", 15, "CPorte2.0");
  EntornoCartaPorte::CapturaCompleta(*e.con, "OTRO", "A", 15);
  Programa otro(e, "OTRO");
  GuardaCartaPorte(otro.s, "A", 15, 0);
  const struct {
    const char* caso;
    const char* sentencia;  // the statement that fails
    std::function<void()> corre;
  } casos[] = {
      {"guarda", "INSERT INTO CP2_M_TRANSPORTEAEREO", [&] { GuardaCartaPorte(e.sesion, "A", 30, fa1); }},
      {"carga", "INSERT INTO TEMP_CP2_M_TRANSPORTEAEREO",
       [&] { CargaPlantillaCartaPorte(e.sesion, "I", "A", 15, "", fa1); }},
      {"borra partida", "DELETE FROM TEMP_CP2_M_MERCANCIAPEDIMENTOS",
       [&] { BorraPartida(e.sesion, ListaCP::Mercancias, fa1, 1); }},
  };
  for (const auto& c : casos) {
    e.con->FijaObservador([&](const QString& sql) {
      if (sql.startsWith(QLatin1String(c.sentencia), Qt::CaseInsensitive)) throw ErrorBD{"falla inyectada", {}};
    });
    EXPECT_THROW(c.corre(), ErrorBD) << c.caso;
    e.con->FijaObservador({});
    EXPECT_EQ(e.CuentaPorTabla("TEMP_", kA, "", fa1), EntornoCartaPorte::Repite("1")) << c.caso;
    EXPECT_EQ(e.CuentaPorTabla("TEMP_", kA, "A", 30), EntornoCartaPorte::Repite("0")) << c.caso;
    EXPECT_EQ(e.CuentaPorTabla("", kA, "A", 30), EntornoCartaPorte::Repite("0")) << c.caso;
    EXPECT_FALSE(e.con->EnTransaccion()) << c.caso;
  }
  OtrasIntactas();
}

TEST_F(TresCapturas, PlantillaUnaCopiaConElUsuarioLaPcYLaHora) {
  // Template (A, 15): a stored invoice whose Carta Porte was saved by another user.
  Documento(*e.con, "FACTURAS", "A", 15, "CPorte2.0");
  for (const QString& t : CapturaCartaPorte::Tablas()) {
    QStringList cols;
    QVariantList vals;
    for (const QString& col : e.con->ColumnasDe(t))
      if (col.startsWith(QLatin1String("Partida"), Qt::CaseInsensitive)) {
        cols << col;
        vals << 7;
      }
    cols << "SUCURSAL";
    vals << "NORTE";
    e.con->Inserta(t, cols + QStringList{"SERIE", "FOLIO", "QUE", "QUIEN", "CUANDO", "DONDE"},
                   vals + QVariantList{"A", 15, "M", "OTRO", QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5)), "PC-OTRO"});
  }
  // Another user's rows still under the template's document key are no part of it.
  EntornoCartaPorte::CapturaCompleta(*e.con, kB, "A", 15);
  const QDateTime antes = e.con->Ahora().addSecs(-1);
  ASSERT_TRUE(CargaPlantillaCartaPorte(e.sesion, "I", "A", 15, "", fa1));
  ASSERT_TRUE(CargaPlantillaCartaPorte(e.sesion, "i", "A", 15, "", fa1));
  EXPECT_EQ(e.CuentaPorTabla("TEMP_", kA, "", fa1), EntornoCartaPorte::Repite("1"));
  for (const QString& t : CapturaCartaPorte::Tablas()) {
    Registros r = e.con->Consulta(
        QStringLiteral("SELECT SUCURSAL, QUE, QUIEN, DONDE, CUANDO FROM TEMP_%1 WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?")
            .arg(t),
        {kA, fa1});
    ASSERT_TRUE(r.Siguiente()) << t.toStdString();
    EXPECT_EQ(r.Texto("SUCURSAL") + "|" + r.Texto("QUE") + "|" + r.Texto("DONDE"), "NORTE|M|ESTACION-DE-CAPTURA-") << t.toStdString();
    EXPECT_GE(r.FechaHora("CUANDO"), antes) << t.toStdString();
  }
  EXPECT_EQ(e.con->Escalar("SELECT PARTIDAMERCANCIA FROM TEMP_CP2_M_MERCANCIA WHERE QUIEN = ? AND FOLIO = ?", {kA, fa1}).toInt(), 7);
  EXPECT_EQ(e.CuentaPorTabla("TEMP_", kB, "A", 15), EntornoCartaPorte::Repite("1"));
  EXPECT_EQ(e.CuentaPorTabla("", "OTRO", "A", 15), EntornoCartaPorte::Repite("1"));
  OtrasIntactas();
}

TEST(PlantillaCartaPorte, DondeSeBuscaYQueNoEsPlantilla) {
  EntornoCartaPorte e;
  Documento(*e.con, "TRASLADOS", "T", 4, "CPorte2.0");
  Documento(*e.con, "FACTURAS", "A", 5, "CPorte");
  Documento(*e.con, "FACTURAS", "A", 6, "");
  Documento(*e.con, "FACTURAS", "A", 7, "CPorte3.1");
  EntornoCartaPorte::CapturaCompleta(*e.con, "OTRO", "T", 4);
  EntornoCartaPorte::CapturaCompleta(*e.con, "OTRO", "A", 7);
  Programa otro(e, "OTRO");
  GuardaCartaPorte(otro.s, "T", 4, 0);
  GuardaCartaPorte(otro.s, "A", 7, 0);
  // Each saved Carta Porte gets its own identifier in the SAT's pattern.
  const QRegularExpression patron("^CCC[0-9A-F]{5}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
  const QString id4 = e.con->Escalar("SELECT IDCCP FROM CP2_CARTAPORTE WHERE SERIE = 'T' AND FOLIO = 4").toString();
  const QString id7 = e.con->Escalar("SELECT IDCCP FROM CP2_CARTAPORTE WHERE SERIE = 'A' AND FOLIO = 7").toString();
  EXPECT_TRUE(patron.match(id4).hasMatch()) << id4.toStdString();
  EXPECT_TRUE(patron.match(id7).hasMatch()) << id7.toStdString();
  EXPECT_NE(id4, id7);
  const struct {
    const char* tipo;
    const char* serie;
    int folio;
    bool carga;
  } casos[] = {
      {"I", "T", 4, true},   // an invoice capture finds a transfer's Carta Porte
      {"T", "T", 4, true},
      {"T", "A", 7, true},   // a 3.1 invoice's Carta Porte
      {"I", "A", 5, false},  // Carta Porte 1.0
      {"I", "A", 6, false},  // no complement
      {"I", "A", 99, false},
      {"P", "T", 4, false},  // another kind
  };
  for (const auto& c : casos) {
    EntornoCartaPorte::Fila(*e.con, "TEMP_CP2_UBICACIONES", kA, "", 1, {"PARTIDAUBICACIONES"}, {50});
    EXPECT_EQ(CargaPlantillaCartaPorte(e.sesion, c.tipo, c.serie, c.folio, "", 1), c.carga) << c.tipo << c.folio;
    // A failed look-up leaves the capture's own rows; a load replaces them.
    EXPECT_EQ(e.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_UBICACIONES WHERE QUIEN = ? AND FOLIO = 1 AND PARTIDAUBICACIONES = 50",
                       {kA}),
              c.carga ? 0 : 1)
        << c.tipo << c.folio;
    BorraTempCartaPorte(e.sesion, "", 1);
  }
  EXPECT_EQ(DocumentosCartaPorte(e.sesion, "I", "A", 5), 0);
  EXPECT_EQ(DocumentosCartaPorte(e.sesion, "T", "T", 4), 1);
  EXPECT_EQ(DocumentosCartaPorte(e.sesion, "X", "T", 4), -1);
}

TEST(ListasCartaPorte, BorrarUnaPartidaQuitaSusFilasDependientes) {
  const struct {
    ListaCP lista;
    QStringList tablas;  // the tables that lose row 1
  } casos[] = {
      {ListaCP::Ubicaciones, {"CP2_U_UBICACIONESDOMICILIO", "CP2_UBICACIONES"}},
      {ListaCP::Mercancias,
       {"CP2_M_MERCANCIA", "CP2_M_MERCANCIAPEDIMENTOS", "CP2_M_MERCANCIADOCUMENTACIONADUANERA",
        "CP2_M_MERCANCIAGUIASIDENTIFICACION",
        "CP2_M_MERCANCIACANTIDADTRANSPORTA", "CP2_M_MERCANCIADETALLEMERCANCIA"}},
      {ListaCP::TiposFigura, {"CP2_FT_TIPOSFIGURA", "CP2_FT_TF_PARTESTRANSPORTE", "CP2_FT_TF_PARTESTRANSPORTEDOMICILIO"}},
      {ListaCP::CarroFerroviario, {"CP2_M_TRANSPORTEFERROVIARIOCARRO", "CP2_M_TRANSPORTEFERROVIARIOCARROCONTENEDOR"}},
      {ListaCP::DerechosDePaso, {"CP2_M_TRANSPORTEFERROVIARIODERECHOSDEPASO"}},
      {ListaCP::ContenedoresMaritimo, {"CP2_M_TRANSPORTEMARITIMOCONTENEDOR"}},
  };
  for (const auto& c : casos) {
    EntornoCartaPorte e;
    EntornoCartaPorte::CapturaCompleta(*e.con, kA, "", 3);
    EntornoCartaPorte::CapturaCompleta(*e.con, kB, "", 3);
    BorraPartida(e.sesion, c.lista, 3, 1);
    QStringList esperado;
    for (const QString& t : CapturaCartaPorte::Tablas()) esperado << (c.tablas.contains(t) ? "0" : "1");
    EXPECT_EQ(e.CuentaPorTabla("TEMP_", kA, "", 3), esperado) << c.tablas.first().toStdString();
    EXPECT_EQ(e.CuentaPorTabla("TEMP_", kB, "", 3), EntornoCartaPorte::Repite("1"));
  }
}

TEST(ListasCartaPorte, FilasDeCadaLista) {
  EntornoCartaPorte e;
  Conexion& c = *e.con;
  auto fila = [&](const char* t, QStringList cols, QVariantList vals, const QString& quien = kA) {
    EntornoCartaPorte::Fila(c, QString::fromLatin1(t), quien, "", 2, cols, vals);
  };
  const QStringList dom{"CALLE", "NUMEROEXTERIOR", "COLONIA", "MUNICIPIO", "ESTADO"};
  fila("TEMP_CP2_UBICACIONES", {"PARTIDAUBICACIONES", "TIPOUBICACION", "IDUBICACION", "DISTANCIARECORRIDA", "TIPOESTACION"},
       {1, "Origen", "OR000001", 0, "01"});
  fila("TEMP_CP2_UBICACIONES", {"PARTIDAUBICACIONES", "TIPOUBICACION", "IDUBICACION", "DISTANCIARECORRIDA", "TIPOESTACION"},
       {2, "Destino", "DE000002", 120.5, "99"});
  fila("TEMP_CP2_UBICACIONES", {"PARTIDAUBICACIONES", "TIPOUBICACION", "IDUBICACION", "DISTANCIARECORRIDA"},
       {3, "Destino", "DE000003", 30});
  fila("TEMP_CP2_U_UBICACIONESDOMICILIO", QStringList{"PARTIDAUBIC"} + dom, {1, "JUAREZ", "10", "CENTRO", "039", "JAL"});
  fila("TEMP_CP2_U_UBICACIONESDOMICILIO", QStringList{"PARTIDAUBIC", "CALLE", "NUMEROEXTERIOR", "COLONIA", "ESTADO"},
       {2, "HIDALGO", "5", "NORTE", "NLE"});
  // Another user's location under the same folio.
  fila("TEMP_CP2_UBICACIONES", {"PARTIDAUBICACIONES", "TIPOUBICACION", "DISTANCIARECORRIDA"}, {9, "Destino", 1000}, kB);
  fila("TEMP_CP2_FT_TIPOSFIGURA", {"PARTIDATIPOSFIG", "TIPOFIGURA"}, {1, "02"});
  fila("TEMP_CP2_FT_TIPOSFIGURA", {"PARTIDATIPOSFIG", "TIPOFIGURA"}, {2, "01"});
  fila("TEMP_CP2_FT_TF_PARTESTRANSPORTE", {"PARTIDATIPOSFIG", "PARTIDATFPARTESTRANSPORTE", "PARTETRANSPORTE"}, {1, 1, "PT01"});
  fila("TEMP_CP2_FT_TF_PARTESTRANSPORTE", {"PARTIDATIPOSFIG", "PARTIDATFPARTESTRANSPORTE", "PARTETRANSPORTE"}, {1, 2, "PT05"});
  fila("TEMP_CP2_FT_TF_PARTESTRANSPORTEDOMICILIO", QStringList{"PARTIDATIPOSFIG", "PARTIDATFPARTESTRANSPORTE"} + dom,
       {1, 2, "REFORMA", "1", "JUAREZ", "015", "CMX"});
  fila("TEMP_CP2_M_TRANSPORTEFERROVIARIOCARRO", {"PARTIDATRANSPFERROVCARRO", "TIPOCARRO", "MATRICULACARRO", "TONELADASNETASCARRO"},
       {1, "TC01", "ABC123", 20.5});
  fila("TEMP_CP2_M_TRANSPORTEFERROVIARIOCARRO", {"PARTIDATRANSPFERROVCARRO", "TIPOCARRO", "MATRICULACARRO", "TONELADASNETASCARRO"},
       {2, "TC99", "XYZ9", 1});
  fila("TEMP_CP2_M_TRANSPORTEFERROVIARIODERECHOSDEPASO", {"PARTIDATRANSPFERROVDER", "TIPODEDERECHOSDEPASO", "KILOMETRAJEPAGADO"},
       {1, "CDP001", 12});
  fila("TEMP_CP2_M_TRANSPORTEMARITIMOCONTENEDOR", {"PARTIDATRANSMARITCONT", "MATRICULACONTENEDOR", "TIPOCONTENEDOR", "NUMPRECINTO"},
       {2, "MSCU1234567", "CM999", "P2"});
  fila("TEMP_CP2_M_TRANSPORTEMARITIMOCONTENEDOR", {"PARTIDATRANSMARITCONT", "MATRICULACONTENEDOR", "TIPOCONTENEDOR", "NUMPRECINTO"},
       {1, "MSCU7654321", "CM001", "P1"});

  const struct {
    ListaCP lista;
    std::vector<QStringList> filas;
  } casos[] = {
      {ListaCP::Ubicaciones,
       {{"1", "Origen", "OR000001", "0.00", "01 Origen Nacional",
         "Calle: JUAREZ, No. Ext.: 10, Col.: CENTRO, Municipio: 039, Estado.:  JAL"},
        {"2", "Destino", "DE000002", "120.50", "99", ""},
        {"3", "Destino", "DE000003", "30.00", "", ""}}},
      {ListaCP::TiposFigura,
       {{"1", "02", "PT01", ""},
        {"1", "02", "PT05", "Calle: REFORMA, No. Ext.: 1, Col.: JUAREZ, Municipio: 015, Estado.: CMX"},
        {"2", "01", "", ""}}},
      {ListaCP::CarroFerroviario, {{"1", "TC01 Furgón", "ABC123", "20.500"}, {"2", "TC99", "XYZ9", "1.000"}}},
      {ListaCP::DerechosDePaso, {{"1", "CDP001 D-1", "12.00"}}},
      {ListaCP::ContenedoresMaritimo,
       {{"1", "MSCU7654321", "CM001 Contenedores refrigerados de 20FT", "P1"}, {"2", "MSCU1234567", "CM999", "P2"}}},
      {ListaCP::Mercancias, {}},
  };
  for (const auto& caso : casos) EXPECT_EQ(FilasLista(e.sesion, caso.lista, 2), caso.filas) << int(caso.lista);
  // The total distance: the destinations alone, the login's alone.
  EXPECT_EQ(DistanciaDestinos(e.sesion, 2).Texto(2), "150.50");
}

TEST(TotalesCartaPorte, MercanciasPorSeccion) {
  const struct {
    const char* seccion;
    std::vector<double> pesos;     // goods
    bool ferroviario, maritimo;    // rows of those sections in the capture
    int num;
    const char *bruto, *neto;
  } casos[] = {
      {"Aereo", {100.5, 20}, false, false, 2, "120.500", "0.000"},
      // By rail the containers add nothing to the goods' gross weight, and the net one is
      // the cars' tonnes as written.
      {"Ferroviario", {1000}, true, true, 1, "1000.000", "20.500"},
      // By sea both are the details' weights, not the goods' PesoEnKg.
      {"Maritimo", {5, 6}, true, true, 2, "1100.500", "1000.000"},
      {"Federal", {7}, true, true, 1, "7.000", "0.000"},
      {"", {}, true, true, 0, "0.000", "0.000"},
      {"Ferroviario", {}, true, false, 0, "0.000", "20.500"},
  };
  for (const auto& c : casos) {
    EntornoCartaPorte e;
    auto fila = [&](const char* t, QStringList cols, QVariantList vals, const QString& quien = kA) {
      EntornoCartaPorte::Fila(*e.con, QString::fromLatin1(t), quien, "", 4, cols, vals);
    };
    int p = 0;
    for (double peso : c.pesos) fila("TEMP_CP2_M_MERCANCIA", {"PARTIDAMERCANCIA", "PESOENKG"}, {++p, peso});
    // Another user's goods under the same folio count for nothing.
    fila("TEMP_CP2_M_MERCANCIA", {"PARTIDAMERCANCIA", "PESOENKG"}, {1, 999}, kB);
    if (c.ferroviario) {
      fila("TEMP_CP2_M_TRANSPORTEFERROVIARIOCARROCONTENEDOR", {"PARTIDATRANSPFERROVCARRO", "PESOCONTENEDORVACIO", "PESONETOMERCANCIA"},
           {1, 2200, 18000});
      fila("TEMP_CP2_M_TRANSPORTEFERROVIARIOCARRO", {"PARTIDATRANSPFERROVCARRO", "TONELADASNETASCARRO"}, {1, 20.5});
    }
    if (c.maritimo) {
      fila("TEMP_CP2_M_MERCANCIADETALLEMERCANCIA", {"PARTIDAMERCANCIA", "PESOBRUTO", "PESONETO"}, {1, 440.5, 400});
      fila("TEMP_CP2_M_MERCANCIADETALLEMERCANCIA", {"PARTIDAMERCANCIA", "PESOBRUTO", "PESONETO"}, {2, 660, 600});
    }
    const Totales t = TotalesMercancias(e.sesion, 4, QString::fromLatin1(c.seccion));
    EXPECT_EQ(t.numTotal, c.num) << c.seccion;
    EXPECT_EQ(t.pesoBruto.Texto(3), c.bruto) << c.seccion;
    EXPECT_EQ(t.pesoNeto.Texto(3), c.neto) << c.seccion;
    EXPECT_FALSE(t.unidadGuardada.has_value());
    fila("TEMP_CP2_MERCANCIAS", {"UNIDADPESO"}, {"KGM"});
    EXPECT_EQ(TotalesMercancias(e.sesion, 4, QString::fromLatin1(c.seccion)).unidadGuardada.value_or("-"), "KGM");
  }
}

TEST(PrellenadoCartaPorte, TrasladoDeTresLineasYReabierto) {
  EntornoCartaPorte e;
  // The first key is marked hazardous in the catalog; the mark does not reach the goods.
  e.con->Ejecuta("UPDATE CAT_CLAVEPRODSERVCP_CP SET M_PELIGROSO = '1' WHERE C_PRODUCTO = '10101500'");
  const std::vector<LineaDocumento> lineas = {
      {"ANIMALES VIVOS DE GRANJA", "CABEZA", "10101500", "KGM", Decimal::De("3"), Decimal::De("4500.456")},
      {"SEMILLAS", "UNIDAD DE MEDIDA MUY LARGA PARA LA COLUMNA", "10302761", "XBX", Decimal::De("2.5"), Decimal::De("10")},
      {"SERVICIO SIN CLAVE DE CARTA PORTE", "PIEZA", "84111506", "H87", Decimal::De("1"), Decimal::De("99.99")},
  };
  EXPECT_EQ(PrellenaMercanciasCP(e.sesion, 6, "I", lineas), 0);
  EXPECT_EQ(e.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_M_MERCANCIA"), 0);
  EXPECT_EQ(PrellenaMercanciasCP(e.sesion, 6, "T", {}), 0);
  EntornoCartaPorte::Fila(*e.con, "TEMP_CP2_M_MERCANCIADETALLEMERCANCIA", kA, "", 6, {"PARTIDAMERCANCIA"}, {1});
  EXPECT_EQ(PrellenaMercanciasCP(e.sesion, 6, "T", lineas), 3);
  Registros r = e.con->Consulta(
      "SELECT PARTIDAMERCANCIA, BIENESTRANSP, CLAVEUNIDAD, UNIDAD, DESCRIPCION, CANTIDAD, VALORMERCANCIA, PESOENKG, "
      "MATERIALPELIGROSO, QUE, DONDE FROM TEMP_CP2_M_MERCANCIA WHERE QUIEN = ? AND SERIE = '' AND FOLIO = 6 "
      "ORDER BY PARTIDAMERCANCIA",
      {kA});
  QStringList filas;
  while (r.Siguiente())
    filas << QStringList{r.Texto("PARTIDAMERCANCIA"), r.Texto("BIENESTRANSP"), r.Texto("CLAVEUNIDAD"), r.Texto("UNIDAD"),
                         r.Texto("DESCRIPCION"), r.DecimalDe("CANTIDAD").TextoMinimo(),
                         r.DecimalDe("VALORMERCANCIA").Texto(2), r.DecimalDe("PESOENKG").Texto(3),
                         r.Texto("MATERIALPELIGROSO"), r.Texto("QUE"), r.Texto("DONDE")}
                 .join("|");
  EXPECT_EQ(filas, (QStringList{
                       "1|10101500|KGM|CABEZA|ANIMALES VIVOS DE GRANJA|3|4500.46|0.000||A|ESTACION-DE-CAPTURA-",
                       "2|10302761|XBX|UNIDAD DE MEDIDA MUY|SEMILLAS|2.5|10.00|0.000||A|ESTACION-DE-CAPTURA-",
                       "3|||PIEZA|SERVICIO SIN CLAVE DE CARTA PORTE|1|99.99|0.000||A|ESTACION-DE-CAPTURA-",
                   }));
  EXPECT_EQ(e.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_M_MERCANCIADETALLEMERCANCIA"), 0);
  // Reopened: the goods captured since stay as they are.
  e.con->Ejecuta("UPDATE TEMP_CP2_M_MERCANCIA SET PESOENKG = 250 WHERE PARTIDAMERCANCIA = 1");
  EXPECT_EQ(PrellenaMercanciasCP(e.sesion, 6, "T", lineas), 0);
  EXPECT_EQ(e.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_M_MERCANCIA"), 3);
  EXPECT_EQ(e.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_M_MERCANCIA WHERE PESOENKG = 250"), 1);
  e.bd.GuardaArtefacto("prellenado.sqlite");
}

TEST(EncabezadosCartaPorte, GuardarDosVecesDejaUnaFilaDeCada) {
  EntornoCartaPorte e;
  Guardado g{"Sí", "Entrada", "USA", "01", "Federal", Decimal::De("150.5"),
             Decimal::De("120.5"), Decimal(), Decimal(), "KGM", 2, {"ITR", "IMD"}};
  EXPECT_FALSE(CapturaGuardada(e.sesion, 8));
  GuardaEncabezados(e.sesion, 8, g);
  g.tipoCartaPorte = "Ferroviario";
  GuardaEncabezados(e.sesion, 8, g);
  EXPECT_TRUE(CapturaGuardada(e.sesion, 8));
  EXPECT_EQ(e.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_CARTAPORTE WHERE FOLIO = 8"), 1);
  EXPECT_EQ(e.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_MERCANCIAS WHERE FOLIO = 8"), 1);
  const auto h = LeeEncabezado(e.sesion, 8);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->transpInternac + "|" + h->entradaSalidaMerc + "|" + h->paisOrigenDestino + "|" + h->viaEntradaSalida + "|" +
                h->tipoCartaPorte + "|" + h->totalDistRec.Texto(2),
            "Sí|Entrada|USA|01|Ferroviario|150.50");
  EXPECT_EQ(h->regimenesAduaneros, (QStringList{"ITR", "IMD"}));
  EXPECT_EQ(e.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_REGIMENESADUANEROS WHERE FOLIO = 8"), 2);
  EXPECT_EQ(e.con->Escalar("SELECT VERSION || '|' || DONDE || '|' || QUE FROM TEMP_CP2_CARTAPORTE").toString(),
            "3.1|ESTACION-DE-CAPTURA-|A");
  Programa b(e, kB);
  EXPECT_FALSE(LeeEncabezado(b.s, 8));
  EXPECT_FALSE(CapturaGuardada(b.s, 8));
}

}  // namespace
