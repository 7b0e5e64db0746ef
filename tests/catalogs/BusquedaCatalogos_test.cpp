/*
 * Checks how catalog texts, keys and filtered lists are looked up in a seeded database, and how a
 * client's tax regime is updated by RFC. Each test builds its own BaseMaestros and passes its
 * connection to the functions under test. Expected results are either written out or computed from
 * the fixture files through FilasFixture, which does not go through that connection. Tests that
 * change rows do so after the checks that need the original rows, so the order of steps inside a
 * test matters.
 */
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include "catalogs/AlmacenMaestros.h"
#include "catalogs/CatalogosSat.h"
#include "catalogs/CatalogosPrueba.h"
#include "catalogs/ItemsCatalogo.h"

namespace {

// Rows of a fixture file, read apart from the code under test.
std::vector<QStringList> FilasFixture(const QString& tabla) {
  QFile f(DatoPrueba(QStringLiteral("catalogs/maestros/%1.tsv").arg(tabla)));
  f.open(QIODevice::ReadOnly | QIODevice::Text);
  std::vector<QStringList> filas;
  // Drops the header line, so the size of the result counts data rows only. Each later line loses
  // its last character, the line break, so the file's last line has to end with one too.
  f.readLine();
  while (!f.atEnd()) filas.push_back(QString::fromUtf8(f.readLine()).chopped(1).split(QLatin1Char('\t')));
  return filas;
}

}  // namespace

// Runs every text through both the key lookup and the existence check, so the two cannot disagree
// about what counts as a match.
TEST(BusquedaCatalogos, ObtenerClaveCatalogoPorClaveODescripcion) {
  BaseMaestros b;
  // An empty clave means that nothing may be found. The texts are UTF-8 because some carry
  // accents.
  struct Caso { const char* valor; int indice; const char* clave; };
  // A text matches as a key, as a whole description or as "key - description", whatever its case
  // or accents. Part of a description is not enough: "Pago en una sola" finds nothing. In the
  // combined form the key decides, so "XX - Pieza" finds nothing although "Pieza" alone gives H87.
  // The indexes 15 and -1 stand for no catalog and must give an empty key even for a valid text
  // such as "PUE".
  const Caso casos[] = {
      {"regimen simplificado de confianza", kCatRegimenFiscal, "626"},
      {"Régimen Simplificado de Confianza", kCatRegimenFiscal, "626"},
      {"626", kCatRegimenFiscal, "626"},
      {"PUE", kCatMetodoPago, "PUE"},
      {"Pago en una sola exhibición", kCatMetodoPago, "PUE"},
      {"PAGO EN UNA SOLA EXHIBICION", kCatMetodoPago, "PUE"},
      {"Pago en una sola", kCatMetodoPago, ""},
      {"peso mexicano", kCatMoneda, "MXN"},
      {"mexico", kCatPais, "MEX"},
      {"Pieza", kCatClaveUnidad, "H87"},
      {"computadores personales", kCatClaveProdServ, "43211508"},
      {"06600", kCatCodigoPostal, "06600"},
      {"No objeto de impuesto.", kCatObjetoImp, "01"},
      {"iva", kCatImpuesto, "002"},
      {"Bimestral", kCatPeriodicidad, "05"},
      {"", kCatMetodoPago, ""},
      {"pue", kCatMetodoPago, "PUE"},
      {"h87", kCatClaveUnidad, "H87"},
      {"H87 - Pieza", kCatClaveUnidad, "H87"},
      {"h87 - pieza", kCatClaveUnidad, "H87"},
      {"mxn", kCatMoneda, "MXN"},
      {"g03", kCatUsoCFDI, "G03"},
      {"cp01", kCatUsoCFDI, "CP01"},
      {"G03 - Gastos en general.", kCatUsoCFDI, "G03"},
      {"g3", kCatUsoCFDI, ""},
      {"XX - Pieza", kCatClaveUnidad, ""},
      {"PUE", 15, ""},
      {"PUE", -1, ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ObtenerClaveCatalogo(*b.con, QString::fromUtf8(c.valor), c.indice), QString::fromUtf8(c.clave))
        << c.valor << " / " << c.indice;
    // The first character of clave is the terminator when it is empty, so the same table column
    // also gives the expected yes or no.
    EXPECT_EQ(ExisteClaveCatalogo(*b.con, QString::fromUtf8(c.valor), c.indice), *c.clave != 0) << c.valor;
  }
  EXPECT_EQ(TraeTextoRegimenFiscal(*b.con, QStringLiteral("616")), QStringLiteral("616 - Sin obligaciones fiscales"));
  EXPECT_EQ(TraeTextoUsoCFDI(*b.con, QStringLiteral("S01")), QStringLiteral("S01 - Sin efectos fiscales."));
  EXPECT_EQ(TraeTextoMetodoPago(*b.con, QStringLiteral("PUE")), QStringLiteral("PUE - Pago en una sola exhibición"));
  // An unknown key gives an empty text, not the key echoed back.
  EXPECT_EQ(TraeTextoMetodoPago(*b.con, QStringLiteral("XYZ")), QString());
}

// A country as older rows and people write it reads as its c_Pais key; a text
// that names no country reads as none, never as Mexico.
TEST(BusquedaCatalogos, PaisEscritoEsSuClave) {
  BaseMaestros b;
  // Dots, spaces and case do not matter, so "E.U.A.", "e.u.a" and "  eua  " all give USA. The
  // whole text has to name the country: "Estados Unidos" is USA, "Estados Unidos Mexicanos" is
  // MEX, and "Estados" or "Mexicalia" is nothing. A key that is not in the catalog, as in "XXX -
  // Narnia", gives nothing either.
  const std::pair<const char*, const char*> casos[] = {
      {"ESTADOS UNIDOS", "USA"}, {"Estados Unidos", "USA"}, {"USA", "USA"}, {"usa", "USA"}, {"EUA", "USA"},
      {"E.U.A.", "USA"}, {"e.u.a", "USA"}, {"EE.UU.", "USA"}, {"EE. UU.", "USA"}, {"ESTADOS UNIDOS DE AMERICA", "USA"},
      {"Estados Unidos de América", "USA"}, {"U.S.A.", "USA"}, {"United States", "USA"}, {"  eua  ", "USA"},
      {"USA - Estados Unidos (los)", "USA"}, {"estados unidos (los)", "USA"}, {"México", "MEX"}, {"MEXICO", "MEX"},
      {"mex", "MEX"}, {"Estados Unidos Mexicanos", "MEX"}, {"MEX - México", "MEX"}, {"CANADA", "CAN"},
      {"canadá", "CAN"}, {"Reino Unido", "GBR"}, {"U.K.", "GBR"}, {"ESPANA", "ESP"}, {"Alemania", "DEU"},
      {"Congo", "COG"}, {"Corea", ""},  // two countries' names without their brackets: no guess
      {"TEXAS", ""}, {"Mexicalia", ""}, {"Nueva España", ""}, {"E.U.", ""}, {"Estados", ""}, {"America", ""},
      {"---", ""}, {"", ""}, {"XXX - Narnia", ""},
  };
  for (const auto& [texto, clave] : casos)
    EXPECT_EQ(ClavePais(*b.con, QString::fromUtf8(texto)), QString::fromLatin1(clave)) << texto;
  // The name comes back as the catalog words it, with the article in brackets, whatever shorter
  // forms ClavePais accepts.
  EXPECT_EQ(NombrePais(*b.con, QStringLiteral("USA")), QStringLiteral("Estados Unidos (los)"));
  EXPECT_EQ(NombrePais(*b.con, QStringLiteral("XXX")), QString());
}

TEST(BusquedaCatalogos, CadaListaEnSuFormaDeItem) {
  BaseMaestros b;
  struct Caso {
    const char* nombre;
    Lista lista;
    const char* tabla;
    int cuantos;          // rows expected (-1: every row of the fixture)
    const char* primero;  // first item (nullptr: the order has ties)
    const char* elegido;  // item selected after filling, "" for none
  };
  // The first item pins both the item's format and the order. CAT_MONEDA shows this: sorted by
  // description it begins with "AFN - Afghani", sorted by key with "AED - Dirham de EAU". The last
  // column pins the preselected item, which is MXN for the currency lists and none for most
  // others.
  const Caso casos[] = {
      {"forma de pago sin Por definir", Lista::FormaPagoP, "CAT_FORMAPAGO", 21, "01 - Efectivo", ""},
      {"moneda por descripción, MXN", Lista::MonedaP, "CAT_MONEDA", -1, "AFN - Afghani", "MXN - Peso Mexicano"},
      {"aduana, solo descripción", Lista::AduanaPartida, "CAT_ADUANA", -1, "ACAPULCO, ACAPULCO DE JUAREZ, GUERRERO.", ""},
      {"patente, solo clave", Lista::PatentePartida, "CAT_PATENTEADUANAL", -1, "0000", ""},
      {"régimen receptor", Lista::RegimenReceptorFactura, "CAT_REGIMENFISCAL", -1, "601 - General de Ley Personas Morales", ""},
      {"exportación, primer item", Lista::ExportacionFactura, "CAT_EXPORTACION", -1, "01 - No aplica", "01 - No aplica"},
      {"forma de pago de factura", Lista::FormaPagoFactura, "CAT_FORMAPAGO", -1, "01 - Efectivo", ""},
      {"moneda de factura, MXN", Lista::MonedaFactura, "CAT_MONEDA", -1, "AFN - Afghani", "MXN - Peso Mexicano"},
      {"país de factura, MEX", Lista::PaisFactura, "CAT_PAIS", -1, "AFG - Afganistán", "MEX - México"},
      {"objeto de impuesto, primero", Lista::ObjetoImpPartida, "CAT_OBJETOIMP", -1, "01 - No objeto de impuesto.", "01 - No objeto de impuesto."},
      {"tasas con seis decimales", Lista::TasaOCuotaPartida, "CAT_TASAOCUOTA", -1, nullptr, ""},
      {"tipo factor, solo clave", Lista::TipoFactorPartida, "CAT_TIPOFACTOR", -1, "Cuota", ""},
      {"impuesto, solo descripción", Lista::ImpuestoPartida, "CAT_IMPUESTO", -1, "ISR", ""},
      {"país, solo descripción, MEX", Lista::Pais, "CAT_PAIS", -1, "Afganistán", "México"},
      {"moneda por clave, MXN", Lista::Moneda, "CAT_MONEDA", -1, "AED - Dirham de EAU", "MXN - Peso Mexicano"},
      {"tipo de cadena de pago", Lista::TipoCadenaPago, "CAT_TIPOCADENAPAGO", -1, "01 - SPEI", ""},
      {"uso CFDI", Lista::UsoCFDI, "CAT_USOCFDI", -1, "CN01 - Nómina", ""},
  };
  for (const auto& c : casos) {
    const ListaCatalogo l = CargaLista(*b.con, c.lista);
    const int esperados = c.cuantos >= 0 ? c.cuantos : int(FilasFixture(QString::fromLatin1(c.tabla)).size());
    EXPECT_EQ(l.items.size(), esperados) << c.nombre;
    // value(0) yields an empty text for an empty list, so a list that failed to load is reported
    // as a mismatch and the loop goes on.
    if (c.primero) EXPECT_EQ(l.items.value(0), QString::fromUtf8(c.primero)) << c.nombre;
    // A negative defecto means nothing is preselected; it is turned into an empty text to compare
    // with "".
    EXPECT_EQ(l.defecto >= 0 ? l.items.value(l.defecto) : QString(), QString::fromUtf8(c.elegido)) << c.nombre;
  }
  // Rates are shown with exactly six decimals, so a combo can be matched by text: 0.16 has to read
  // "0.160000".
  const QStringList tasas = CargaLista(*b.con, Lista::TasaOCuotaPartida).items;
  EXPECT_TRUE(tasas.contains(QStringLiteral("0.160000")) && tasas.contains(QStringLiteral("72.160500")));
  // "Por definir" is left out only as written; another case is offered.
  b.con->Inserta(QStringLiteral("CAT_FORMAPAGO"), {QStringLiteral("C_FORMAPAGO"), QStringLiteral("DESCRIPCION")},
                 {QStringLiteral("98"), QStringLiteral("POR DEFINIR")});
  const auto formas = CargaLista(*b.con, Lista::FormaPagoP).items;
  EXPECT_TRUE(formas.contains(QStringLiteral("98 - POR DEFINIR")));
  EXPECT_FALSE(formas.contains(QStringLiteral("99 - Por definir")));
}

// Tests the filter in both directions: the uses open to a regime, and the regimes open to a use.
TEST(BusquedaCatalogos, RegimenYUsoSeFiltranMutuamente) {
  BaseMaestros b;
  // What the SAT catalog allows, read from the fixture itself.
  auto permitidos = [](const QStringList& fila) {
    // The third column holds the allowed regimes separated by commas. Trimming lets "601, 603"
    // match "603", and comparing whole entries keeps one key from matching inside another.
    QSet<QString> s;
    for (const auto& k : fila.value(2).split(QLatin1Char(','))) s.insert(k.trimmed());
    return s;
  };
  for (const QString regimen : {QStringLiteral("616"), QStringLiteral("626"), QStringLiteral("605"), QStringLiteral("999")}) {
    QStringList esperados;
    for (const auto& fila : FilasFixture(QStringLiteral("CAT_USOCFDI")))
      if (permitidos(fila).contains(regimen)) esperados << ItemCatalogo(fila[0], fila[1]);
    // The comparison depends on order, so the expected items are sorted by their text, the order
    // UsosPorRegimen has to return.
    esperados.sort();
    QStringList obtenidos = UsosPorRegimen(*b.con, regimen);
    EXPECT_EQ(obtenidos, esperados) << regimen.toStdString();
  }
  // Written out by hand, so a mistake shared by the fixture reader and the query would still show.
  EXPECT_EQ(UsosPorRegimen(*b.con, QStringLiteral("616")),
            (QStringList{QStringLiteral("CP01 - Pagos"), QStringLiteral("G02 - Devoluciones, descuentos o bonificaciones."),
                         QStringLiteral("S01 - Sin efectos fiscales.")}));
  // An empty regime means no filter, so every use is returned.
  EXPECT_EQ(UsosPorRegimen(*b.con, QString()).size(), int(FilasFixture(QStringLiteral("CAT_USOCFDI")).size()));

  const QStringList deG01 = RegimenesPorUso(*b.con, QStringLiteral("G01"));
  EXPECT_EQ(deG01.size(), 11);
  for (const auto& item : deG01) EXPECT_FALSE(item.startsWith(QStringLiteral("616"))) << item.toStdString();
  EXPECT_EQ(RegimenesPorUso(*b.con, QStringLiteral("CN01")), QStringList{QStringLiteral("605 - Sueldos y Salarios e Ingresos Asimilados a Salarios")});
  // An unknown use gives no regimes, unlike a known use whose list is empty, which is tested
  // below.
  EXPECT_TRUE(RegimenesPorUso(*b.con, QStringLiteral("ZZ9")).isEmpty());
  // A use with an empty list: every regime, except CN01 which offers none.
  b.con->Ejecuta(QStringLiteral("UPDATE CAT_USOCFDI SET C_REGIMENFISCALRECEPTOR = '' WHERE C_USOCFDI IN ('D01', 'CN01')"));
  EXPECT_EQ(RegimenesPorUso(*b.con, QStringLiteral("D01")).size(), int(FilasFixture(QStringLiteral("CAT_REGIMENFISCAL")).size()));
  EXPECT_TRUE(RegimenesPorUso(*b.con, QStringLiteral("CN01")).isEmpty());
}

TEST(BusquedaCatalogos, TipoDeComprobanteMesesSucursalYRegimenDeCliente) {
  BaseMaestros b;
  using V = VarianteTipoComprobante;
  struct Caso { const char* documento; V variante; QStringList items; };
  const QStringList ingreso{QStringLiteral("I - Ingreso")}, egreso{QStringLiteral("E - Egreso")}, pago{QStringLiteral("P - Pago")};
  const Caso casos[] = {
      {"Nota de Cargo", V::Factura, ingreso},    {"Factura Global", V::Factura, ingreso},
      {"Nota de Descuento", V::Factura, egreso}, {"factura", V::Factura, {}},
      {"Recibo de Pago", V::Carga, pago},        {"Factura Global", V::Carga, {}},
      {"", V::Carga, {}},                        {"Nota de Crédito", V::PorDocumento, egreso},
      {"Nota de Credito", V::PorDocumento, {}},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TiposComprobante(*b.con, QString::fromUtf8(c.documento), c.variante), c.items) << c.documento;
  // Has to follow the loop above, which expects "I - Ingreso". With the description in capitals,
  // Carga still offers the row and shows the stored text, while PorDocumento offers nothing.
  b.con->Ejecuta(QStringLiteral("UPDATE CAT_TIPODECOMPROBANTE SET DESCRIPCION = 'INGRESO' WHERE C_TIPODECOMPROBANTE = 'I'"));
  EXPECT_EQ(TiposComprobante(*b.con, QStringLiteral("Factura"), V::Carga), QStringList{QStringLiteral("I - INGRESO")});
  EXPECT_TRUE(TiposComprobante(*b.con, QStringLiteral("Factura"), V::PorDocumento).isEmpty());

  const QStringList bimestres = MesesPorPeriodicidad(*b.con, QStringLiteral("05"));
  EXPECT_EQ(bimestres.size(), 6);
  EXPECT_EQ(bimestres.first(), QStringLiteral("13 - Enero-Febrero"));
  EXPECT_EQ(bimestres.last(), QStringLiteral("18 - Noviembre-Diciembre"));
  // Without a periodicity all 18 entries are returned: the six two-month periods, keys 13 to 18,
  // and twelve others.
  EXPECT_EQ(MesesPorPeriodicidad(*b.con, QString()).size(), 18);

  b.con->Inserta(QStringLiteral("SUCURSALES"), {QStringLiteral("SUCURSAL"), QStringLiteral("CP"), QStringLiteral("REGIMEN")},
                 {QStringLiteral("MATRIZ"), QStringLiteral("06600"), QStringLiteral("601")});
  const auto s = TraeCPRegimenSucursal(*b.con, QStringLiteral("MATRIZ"));
  // Stops the test here if the branch was not found, because the next lines dereference the
  // optional.
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->cp, QStringLiteral("06600"));
  EXPECT_EQ(s->regimen, QStringLiteral("601"));
  EXPECT_FALSE(TraeCPRegimenSucursal(*b.con, QStringLiteral("OTRA")).has_value());

  AlmacenMaestros a(*b.con);
  Cliente c1, c2, c3;
  // Two clients share one RFC on purpose, to show that the update reaches every row with that RFC
  // and not just the first.
  c1.rfc = c2.rfc = QStringLiteral("AAA010101AAA");
  c3.rfc = QStringLiteral("BBB010101BBB");
  for (auto* c : {&c1, &c2, &c3}) a.InsertaCliente(*c);
  ActualizaRegimenCliente(*b.con, QStringLiteral("AAA010101AAA"), QStringLiteral("626"));
  // No client has this RFC, so the call must neither fail nor add a row: the list below still has
  // three entries.
  ActualizaRegimenCliente(*b.con, QStringLiteral("ZZZ010101ZZZ"), QStringLiteral("601"));
  QStringList regimenes;
  for (const auto& c : a.Clientes()) regimenes << c.rfc + QLatin1Char('=') + c.regimenFiscalReceptor;
  // The third client keeps its empty regime, which shows that the update stays within the given
  // RFC.
  EXPECT_EQ(regimenes, (QStringList{QStringLiteral("AAA010101AAA=626"), QStringLiteral("AAA010101AAA=626"), QStringLiteral("BBB010101BBB=")}));
}
