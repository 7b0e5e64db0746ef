/*
 * Runs GuardaDocumento against a test database through the EntornoEmision fixture, whose session,
 * recorded messages and hooks the tests share. A typical test loads scratch rows for a user,
 * builds a capture, saves it under a series and reads the tables back. The refusal and failure
 * tests check instead that the tables stay empty and that a single box explains why. The last two
 * tests save from several threads, with one connection per thread, and then compare the folios
 * handed out.
 */
#include "capture/EmisionPrueba.h"

#include <QThread>
#include <algorithm>
#include <set>

#include "capture/emision/GuardaDocumento.h"
#include "platform/sesion/Sesion.h"

class GuardaDocumentoPrueba : public EntornoEmision {};

// Runs of blanks are shortened but not always to one: two become one, while forty leave two. A
// rewrite that collapses any run to a single blank would fail the third case. Single blanks at
// either end stay.
TEST(CONVERTIRMAY, AcentosBlancosYMayusculas) {
  const struct {
    QString entrada, esperado;
  } casos[] = {
      {QStringLiteral("av. juárez  12"), QStringLiteral("AV. JUÁREZ 12")},
      {QStringLiteral("niño"), QStringLiteral("NIÑO")},
      {QStringLiteral("uno") + QString(40, u' ') + QStringLiteral("dos"), QStringLiteral("UNO  DOS")},
      {QStringLiteral(" pingüino "), QStringLiteral(" PINGÜINO ")},
      {QString(), QString()},
  };
  // QString compares null and empty as equal, so the last case accepts either as the result.
  for (const auto& c : casos) EXPECT_EQ(CONVERTIRMAY(c.entrada), c.esperado) << c.entrada.toStdString();
}

// Saves twice on series A and inspects the second document, so the checks also show that the first
// save left the scratch rows usable. OTRO's rows are there to be ignored.
TEST_F(GuardaDocumentoPrueba, FoliosSucesivosConLasFilasDeLaCaptura) {
  TemporalesDe("ADMIN");
  TemporalesDe("OTRO");
  for (int esperado : {1, 2}) {
    // A new capture for each save, because GuardaDocumento can write into the one it receives; the
    // transfer test below sees its amounts turned to 0.
    CapturaDocumento c = Captura();
    const ResultadoGuardado r = GuardaDocumento(e.sesion, c, "A", ganchos);
    ASSERT_TRUE(r.guardado) << e.mensajes.Textos().join("|").toStdString();
    EXPECT_EQ(r.folio, esperado);
  }
  e.GuardaBaseDatos("documentos.sqlite");

  Registros h = e.con().Consulta("SELECT * FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 2");
  ASSERT_TRUE(h.Siguiente());
  // These are compared as text, so numeric columns such as PLAZO and PORCENTAJEIVA must read back
  // as plain 30 and 16, without decimals.
  const std::pair<const char*, QString> columnas[] = {
      {"SUCURSAL", "1"}, {"MONEDA", "MXN"}, {"NOMBRE", "MUNICIPIO DE CUAUTITLAN IZCALLI"}, {"RFC", "MCI7306249Y1"},
      {"DIRECCION", QStringLiteral("AV. JUÁREZ 12")}, {"CIUDAD", QStringLiteral("CUAUTITLÁN")},
      {"OBSERVACIONES", QStringLiteral("ENTREGA EN ALMACÉN")}, {"CP", "54700"}, {"PAIS", QStringLiteral("MEX - MÉXICO")},
      {"GENFACTURA", "S"}, {"FORMAPAGO", "01"}, {"METODOPAGO", "PUE"}, {"TIPODECOMPROBANTE", "I"}, {"USOCFDI", "G03"},
      {"EXPORTACION", "01"}, {"REGIMENFISCALRECEPTOR", "603"}, {"LUGAREXPEDICION", "86000"}, {"REGIMEN", "601"},
      {"VERSIONCFDI", "4.0"}, {"QUIEN", "ADMIN"}, {"DONDE", "PRUEBAS"}, {"NOMVENDEDOR", "ADMIN"}, {"PAGARE", "2%/30"},
      {"COMPLEMENTO", ""}, {"INGRESOPOR", "VENTA"}, {"PLAZO", "30"}, {"PORCENTAJEIVA", "16"}, {"COMP_RELACIONADOS", "0"},
  };
  for (const auto& [columna, valor] : columnas) EXPECT_EQ(h.Texto(columna), valor) << columna;
  // The expected amounts agree with one another: TOTAL 116 is 100 + 16 with no retention taken
  // off, and RETIVA 1.75 is 1.5 + 0.25.
  const std::pair<const char*, const char*> importes[] = {
      {"SUBTOTAL", "100"}, {"TOTAL", "116"}, {"TOTALIMPUESTOSTRASLADADOS", "16"}, {"RETIVA", "1.75"},
      {"RETENCION1", "1.5"}, {"RETENCION2", "0.25"}, {"TIPOCAMBIO", "1"},
  };
  for (const auto& [columna, valor] : importes)
    EXPECT_EQ(h.DecimalDe(columna), Decimal::De(valor)) << columna;
  // Only the gap is checked, not either time. secsTo is signed, so +120 means CUANDO falls two
  // minutes after FECHA, not before it.
  const qint64 segundos = h.FechaHora("FECHA").secsTo(h.FechaHora("CUANDO"));
  EXPECT_EQ(segundos, 120);

  Registros l = e.con().Consulta("SELECT * FROM DETFAC WHERE SERIE = 'A' AND FOLIO = 2");
  ASSERT_TRUE(l.Siguiente());
  EXPECT_EQ(l.Texto("DESCRIPCION"), QStringLiteral("CONTROL DE JUEGO ÑANDÚ"));
  EXPECT_EQ(l.DecimalDe("CANTIDAD"), Decimal::De("2"));
  EXPECT_EQ(l.DecimalDe("IMPORTE"), Decimal::De("100"));
  EXPECT_EQ(l.Entero("CONTROL"), 1);
  EXPECT_EQ(l.Entero("PARTIDA"), 1);
  EXPECT_EQ(l.Texto("OBJETOIMP"), "02");
  EXPECT_FALSE(l.Siguiente());

  // Each document copies this user's scratch rows only, with the SAT tax key.
  Registros i = e.con().Consulta("SELECT IMPUESTO, BASE, IMPORTE FROM IMPUESTOS WHERE SERIE = 'A' AND FOLIO = 2");
  ASSERT_TRUE(i.Siguiente());
  EXPECT_EQ(i.Texto("IMPUESTO"), "002");
  EXPECT_EQ(i.DecimalDe("IMPORTE"), Decimal::De("16"));
  EXPECT_FALSE(i.Siguiente());
  // Cuenta without a series counts across the table: two saves with one customs row each give 2.
  // The global data stays empty here, unlike in the Factura Global save below.
  EXPECT_EQ(Cuenta("DATOSADUANALES"), 2);
  EXPECT_EQ(Cuenta("INFORMACIONGLOBAL"), 0);
}

// The error is thrown from a hook inside the save, so the empty tables show that whatever had been
// written by then is undone as one unit.
TEST_F(GuardaDocumentoPrueba, UnaFallaTrasElEncabezadoNoDejaNadaNiGastaElFolio) {
  TemporalesDe("ADMIN");
  ganchos.trasEncabezado = [](Sesion&, const QString&, int) {
    throw ErrorBD{QStringLiteral("falla inyectada"), QStringLiteral("99")};
  };
  CapturaDocumento c = Captura();
  const ResultadoGuardado r = GuardaDocumento(e.sesion, c, "A", ganchos);
  EXPECT_FALSE(r.guardado);
  // Folio 0 stands for no document, since the folios of a series start at 1.
  EXPECT_EQ(r.folio, 0);
  for (const char* tabla : {"FACTURAS", "DETFAC", "IMPUESTOS", "DATOSADUANALES", "DATOSELECTRONICA", "ADDENDA"})
    EXPECT_EQ(Cuenta(tabla), 0) << tabla;
  // One box, in words: what failed, that nothing was kept and what to do (the
  // engine's code goes to the log); the scratch rows stay for another try.
  EXPECT_EQ(e.mensajes.Textos(), QStringList{QStringLiteral("No se guardó el documento: falla inyectada.\n\nNo quedó nada guardado y no se usó ningún folio; lo capturado sigue en la forma. Corrija lo indicado, o inténtelo nuevamente si no se indica nada que corregir.")});
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM TEMP_IMPUESTOS").toInt(), 1);

  // With the hook emptied the same fixture can save again. Getting 1 and not 2 is the proof that
  // the failed attempt used no number.
  ganchos.trasEncabezado = nullptr;
  CapturaDocumento otra = Captura();
  EXPECT_EQ(GuardaDocumento(e.sesion, otra, "A", ganchos).folio, 1);
}

// A text the connection cannot keep is told in one box naming its field, on
// both engines, and nothing of the document is written.
TEST_F(GuardaDocumentoPrueba, CaracterRechazadoEsUnaCajaQueNombraElCampo) {
  TemporalesDe("ADMIN");
  // U+0001 is a control character and U+FFFE a Unicode noncharacter, and both get the same
  // wording. The 6000 X's are valid characters that fail on length alone, so they get the wording
  // about the maximum.
  const struct {
    const char* nombre;
    QString valor;
    const char* campo;
  } casos[] = {
      {"carácter de control", QStringLiteral("ENTREGA") + QChar(0x01), "El campo OBSERVACIONES contiene"},
      {"no carácter", QStringLiteral("ENTREGA") + QChar(0xFFFE), "El campo OBSERVACIONES contiene"},
      {"demasiado largo", QString(6000, u'X'), "El campo OBSERVACIONES admite como máximo"},
  };
  for (const auto& caso : casos) {
    // The recorder lives as long as the fixture; without clearing it, the check for exactly one
    // box would also count those of earlier cases.
    e.mensajes.mensajes.clear();
    CapturaDocumento c = Captura();
    c.textos["txtObservaciones"] = caso.valor;
    const ResultadoGuardado r = GuardaDocumento(e.sesion, c, "A", ganchos);
    EXPECT_FALSE(r.guardado) << caso.nombre;
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << caso.nombre << ": " << e.mensajes.Textos().join("|").toStdString();
    // Only the start of the text is compared, enough to pin the field's name and the kind of
    // refusal.
    EXPECT_TRUE(e.mensajes.mensajes[0].texto.startsWith(QStringLiteral("No se guardó el documento: ") +
                                                        QString::fromUtf8(caso.campo)))
        << e.mensajes.mensajes[0].texto.toStdString();
    for (const char* tabla : {"FACTURAS", "DETFAC", "IMPUESTOS", "DATOSELECTRONICA"})
      EXPECT_EQ(Cuenta(tabla), 0) << caso.nombre << " " << tabla;
  }
}

// A series must fit both the kind of document and the branch. The first case asks for NC with an
// invoice, the second with a credit note but from branch 2; the message names the kind of document
// that was asked for.
TEST_F(GuardaDocumentoPrueba, SerieAjenaSeRechazaSinEscribir) {
  const struct {
    const char* nombre;
    const char* documento;
    const char* sucursal;
    const char* serie;
    const char* mensaje;
  } casos[] = {
      {"otra clase", "Factura", "1", "NC", "No existe la Serie:\" NC\" para FACTURAS , Ingrese la Serie en Foliacion por favor."},
      {"otra sucursal", "Nota de Crédito", "2", "NC",
       "No existe la Serie:\" NC\" para NOTAS DE CREDITO , Ingrese la Serie en Foliacion por favor."},
  };
  for (const auto& caso : casos) {
    e.mensajes.mensajes.clear();
    CapturaDocumento c = Captura(QString::fromUtf8(caso.documento));
    c.textos["cmbSucursal"] = caso.sucursal;
    const ResultadoGuardado r = GuardaDocumento(e.sesion, c, caso.serie, ganchos);
    EXPECT_EQ(r.folio, 0) << caso.nombre;
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << caso.nombre;
    EXPECT_EQ(e.mensajes.mensajes[0].texto, QString::fromUtf8(caso.mensaje)) << caso.nombre;
    EXPECT_EQ(e.mensajes.mensajes[0].titulo, "TRAMELOX (validando folios)");
  }
  // Counts cannot be negative, so a sum of 0 means that neither table received a row.
  EXPECT_EQ(Cuenta("FACTURAS", "NC") + Cuenta("NOTASCRED", "NC"), 0);
}

// The two saves use different series, TR and A, and both get folio 1: numbering runs separately
// for each series.
TEST_F(GuardaDocumentoPrueba, TrasladoGlobalYRelacionados) {
  TemporalesDe("ADMIN");
  CapturaDocumento traslado = Captura(QStringLiteral("Traslado"));
  traslado.textos["txtTipoDeComprobante"] = "T - Traslado";
  ASSERT_EQ(GuardaDocumento(e.sesion, traslado, "TR", ganchos).folio, 1);
  // A transfer stores its amounts as 0 (and the form shows them so), keeps its
  // retentions, and writes customs rows but no taxes.
  for (const char* c : {"tdbSubtotal", "tdbDescuento", "TDBTotalImpuestosTraslados", "tdbTotal"})
    EXPECT_EQ(traslado.Valor(c), Decimal()) << c;
  Registros t = e.con().Consulta("SELECT TOTAL, SUBTOTAL, RETIVA FROM TRASLADOS WHERE SERIE = 'TR'");
  ASSERT_TRUE(t.Siguiente());
  EXPECT_EQ(t.DecimalDe("TOTAL"), Decimal());
  EXPECT_EQ(t.DecimalDe("RETIVA"), Decimal::De("1.75"));
  EXPECT_EQ(Cuenta("IMPUESTOS", "TR"), 0);
  EXPECT_EQ(Cuenta("DATOSADUANALES", "TR"), 1);

  CapturaDocumento global = Captura(QStringLiteral("Factura Global"));
  // What gets stored is the key before the dash: "04 - Mensual" gives 04 and "01 - Enero" gives
  // 01. Joined with the year 2025 they read 04012025 in the check below. The relation type is cut
  // the same way.
  global.textos["txtPeriodicidad"] = "04 - Mensual";
  global.textos["txtMeses"] = "01 - Enero";
  global.anioGlobal = 2025;
  global.marcas["chkTipoRelacion"] = true;
  global.relacionados = {{"04 - Sustitución", "5FB2822E-396D-4725-8521-CDC4BDD20CCF"}};
  global.addenda = {{"PEDIDO", "123"}, {"TIENDA", "9"}};
  // The title ends up in two places: COMPLEMENTO of the invoice, which was empty in the first
  // test, and NOMBREADDENDA of each addenda row.
  global.textos["txtTitulo"] = "SORIANA";
  ASSERT_EQ(GuardaDocumento(e.sesion, global, "A", ganchos).folio, 1);
  Registros g = e.con().Consulta("SELECT PERIODICIDAD, MESES, AÑO FROM INFORMACIONGLOBAL WHERE SERIE = 'A'");
  ASSERT_TRUE(g.Siguiente());
  EXPECT_EQ(g.Texto("PERIODICIDAD") + g.Texto("MESES") + g.Texto("AÑO"), "04012025");
  EXPECT_EQ(e.con().Escalar("SELECT TIPORELACION FROM COMP_RELACIONADOS WHERE SERIE = 'A'").toString(), "04");
  EXPECT_EQ(e.con().Escalar("SELECT COMPLEMENTO FROM FACTURAS WHERE SERIE = 'A'").toString(), "SORIANA");
  // Addenda fields are numbered from 1 in the order of the capture's list. The ORDER BY matters,
  // since SQL promises no row order without it.
  Registros a = e.con().Consulta("SELECT PARTIDA, NOMBREADDENDA, NOMCAMPO FROM ADDENDA WHERE SERIE = 'A' ORDER BY PARTIDA");
  QStringList filas;
  while (a.Siguiente()) filas << a.Texto("PARTIDA") + a.Texto("NOMBREADDENDA") + a.Texto("NOMCAMPO");
  EXPECT_EQ(filas, QStringList({"1SORIANAPEDIDO", "2SORIANATIENDA"}));
}

// Two workstations saving documents of one series at the same time: each save
// takes a folio no other save has, and none is lost.
TEST_F(GuardaDocumentoPrueba, DosConexionesNuncaTomanElMismoFolio) {
  constexpr int kPorEstacion = 6;
  std::vector<int> folios[2];
  QString errores[2];
  // Runs in a worker thread and captures by reference. Each station writes only its own element of
  // folios and errores, so no lock is needed while they run.
  auto estacion = [&](int n) {
    std::unique_ptr<Conexion> con = Conexion::Abre(e.con().Parametros());
    if (!con) {
      errores[n] = "sin conexión";
      return;
    }
    MensajesGrabados mensajes;
    // Copying the session copies its pointers too, so the connection and the message recorder are
    // replaced before use; otherwise both threads would work through the fixture's.
    Sesion s = e.sesion;
    s.oConexion = con.get();
    s.mensajes = &mensajes;
    s.sUsuario = QStringLiteral("CAJA%1").arg(n);
    s.iOpcionCaptura = 2;  // no stamping: the pipeline stops at the printout
    GanchosEmision g;
    g.imprime = [](Sesion&, const PeticionImpresion&) {};  // a preview would remove the saved rows again
    for (int i = 0; i < kPorEstacion; ++i) {
      CapturaDocumento c = Captura();
      // A save that fails pushes 0, which the check for folios above 0 catches later.
      folios[n].push_back(GuardaDocumento(s, c, "A", g).folio);
    }
    errores[n] = mensajes.Textos().join("|");
  };
  std::unique_ptr<QThread> hilos[2] = {std::unique_ptr<QThread>(QThread::create(estacion, 0)),
                                       std::unique_ptr<QThread>(QThread::create(estacion, 1))};
  for (auto& h : hilos) h->start();
  // The limit is in milliseconds, two minutes. Once wait returns true the thread has ended and its
  // results can be read from here.
  for (auto& h : hilos) ASSERT_TRUE(h->wait(120000));
  std::set<int> todos;
  for (int n : {0, 1}) {
    EXPECT_EQ(errores[n], "") << n;
    for (int f : folios[n]) {
      EXPECT_GT(f, 0);
      EXPECT_TRUE(todos.insert(f).second) << "folio repetido " << f;
    }
  }
  // Twelve different folios, all above 0 and with 12 as the highest, can only be 1 to 12, so this
  // pair of checks also rules out gaps.
  EXPECT_EQ(todos.size(), size_t(2 * kPorEstacion));
  EXPECT_EQ(*todos.rbegin(), 2 * kPorEstacion);
}

// Eight workstations issuing on one series of one database at once: every sale
// is saved, each writes its header once (no folio is ever taken twice, not even
// to be undone and drawn again) and the folios run from 1 without a gap.
// TRAMELOX_FOLIOS_POR_ESTACION sets the sales per workstation (a longer run).
TEST_F(GuardaDocumentoPrueba, OchoEstacionesEnUnaSerieSinChoqueNiHueco) {
  constexpr int kEstaciones = 8;
  // A value that is not a number reads as 0 sales. The totals expected below are then 0 as well,
  // which is why the highest folio is read only when the set is not empty.
  const int porEstacion = qEnvironmentVariableIsSet("TRAMELOX_FOLIOS_POR_ESTACION")
                              ? qEnvironmentVariableIntValue("TRAMELOX_FOLIOS_POR_ESTACION")
                              : 12;
  std::vector<int> folios[kEstaciones];
  QString errores[kEstaciones];
  int encabezados[kEstaciones] = {};
  auto estacion = [&](int n) {
    std::unique_ptr<Conexion> con = Conexion::Abre(e.con().Parametros());
    if (!con) {
      errores[n] = "sin conexión";
      return;
    }
    // Counts header inserts as they are sent, not the rows that remain. A save that collided,
    // undid its work and drew again would count two headers while leaving one row, which the folio
    // set alone could not reveal. The prefix has to match the statement the save issues, or the
    // count stays 0.
    con->FijaObservador([&encabezados, n](const QString& sql) {
      if (sql.startsWith(QLatin1String("INSERT INTO FACTURAS ("))) ++encabezados[n];
    });
    MensajesGrabados mensajes;
    Sesion s = e.sesion;
    s.oConexion = con.get();
    s.mensajes = &mensajes;
    s.sUsuario = QStringLiteral("CAJA%1").arg(n);
    s.iOpcionCaptura = 2;  // no stamping: the pipeline stops at the printout
    GanchosEmision g;
    g.imprime = [](Sesion&, const PeticionImpresion&) {};
    for (int i = 0; i < porEstacion; ++i) {
      CapturaDocumento c = Captura();
      folios[n].push_back(GuardaDocumento(s, c, "A", g).folio);
    }
    errores[n] = mensajes.Textos().join("|");
  };
  std::vector<std::unique_ptr<QThread>> hilos;
  for (int n = 0; n < kEstaciones; ++n) hilos.emplace_back(QThread::create(estacion, n));
  for (auto& h : hilos) h->start();
  for (auto& h : hilos) ASSERT_TRUE(h->wait(600000));
  std::set<int> todos;
  for (int n = 0; n < kEstaciones; ++n) {
    // Adds the station number to any failure reported inside this block.
    SCOPED_TRACE(n);
    EXPECT_EQ(errores[n].toStdString(), "");
    EXPECT_EQ(encabezados[n], porEstacion);
    for (int f : folios[n]) {
      EXPECT_GT(f, 0);
      EXPECT_TRUE(todos.insert(f).second) << "folio repetido " << f;
    }
  }
  const int total = kEstaciones * porEstacion;
  EXPECT_EQ(todos.size(), size_t(total));
  EXPECT_EQ(todos.empty() ? 0 : *todos.rbegin(), total);
  // The table must agree with the folios returned: with 12 sales at each of 8 stations, 96 rows.
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM FACTURAS WHERE SERIE = ?", {"A"}).toInt(), total);
}
