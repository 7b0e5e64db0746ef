/*
 * Checks the rules that accept, complete and price an invoice line, mostly through tables of cases
 * run in a loop. A check gives back an empty result when it accepts, or one that names the control
 * to correct and, for a whole line, the text to show. RevisaPartida takes its line by reference
 * and rewrites it, turning descriptions into catalog keys and putting in a global invoice's own
 * values, so each call here starts from a newly built line. The catalog checks run on the database
 * of BasePartidas; the arithmetic and the key filter need none.
 */
#include "capture/partidas/ReglasPartida.h"

#include <functional>

#include "PartidasPrueba.h"

namespace {

// Builds a line that RevisaPartida accepts as it stands, so that a case changes only what it is
// about and a refusal can come from nothing else. The document name is read as UTF-8.
CamposPartida Campos(const char* documento = "Factura") {
  CamposPartida p;
  p.documento = QString::fromUtf8(documento);
  p.unidad = QStringLiteral("PZA");
  p.descripcion = QStringLiteral("CAJA");
  p.cantidad = Decimal(1);
  p.precio = Decimal(10);
  p.claveProdServ = QStringLiteral("01010101");
  p.claveUnidad = QStringLiteral("H87");
  p.objetoImp = QStringLiteral("02 - Sí objeto de impuesto.");
  // Goes with the object "02" above: with a count of 0 the same line is refused at txtObjetoImp,
  // as the case Objeto02SinImpuestos shows.
  p.impuestos = 1;
  return p;
}

TEST(ReglasPartida, CadenaDeAceptacionEnSuOrden) {
  BasePartidas b;
  struct Caso {
    const char* nombre;
    std::function<void(CamposPartida&)> cambia;
    const char* control;  // nullptr: accepted
    const char* texto;
  };
  // Two cases rest on more than one rule. In Descripcion1000ConBlancosSobrantes, 998 letters, one
  // blank and the B make exactly 1000 once the outer blanks go and the inner run becomes one. In
  // GlobalPreseleccionaYRechazaPrecioCero the unit is empty too, yet the refusal names the price,
  // because a global invoice asks for no unit.
  const std::vector<Caso> casos = {
      {"Valida", [](CamposPartida&) {}, nullptr, nullptr},
      {"UnidadVacia", [](CamposPartida& p) { p.unidad.clear(); }, "CmbUnidad", "El campo Unidad es requerido"},
      {"UnidadDeBlancos", [](CamposPartida& p) { p.unidad = QStringLiteral("  "); }, nullptr, nullptr},
      {"DescripcionVacia", [](CamposPartida& p) { p.descripcion = QStringLiteral("  "); }, "txtDescripcion",
       "El campo Descripcion es requerido"},
      // The CFDI's description: at most 1,000 characters once its blanks are
      // collapsed, discount note included, and no "|".
      {"Descripcion1000", [](CamposPartida& p) { p.descripcion = QString(1000, QLatin1Char('A')); }, nullptr, nullptr},
      {"Descripcion1001", [](CamposPartida& p) { p.descripcion = QString(1001, QLatin1Char('A')); }, "txtDescripcion",
       "Descripción muy grande, Reduzca el tamaño hasta 1000 letras, a capturado: 1001"},
      {"Descripcion1000ConBlancosSobrantes",
       [](CamposPartida& p) { p.descripcion = QStringLiteral("  ") + QString(998, QLatin1Char('A')) + QStringLiteral(" \r\n B \n"); },
       nullptr, nullptr},
      {"Descripcion990ConNotaDeDescuento",
       [](CamposPartida& p) {
         // The 990 letters would fit alone; the note of the 10% discount adds 18 characters, and
         // 990 + 18 = 1008 is the count in the message.
         p.descripcion = QString(990, QLatin1Char('A'));
         p.porcentajeDescuento = Decimal(10);
       },
       "txtDescripcion", "Descripción muy grande, Reduzca el tamaño hasta 1000 letras, a capturado: 1008"},
      {"Descripcion990ConDescuentoAlModificar",
       [](CamposPartida& p) {
         p.descripcion = QString(990, QLatin1Char('A'));
         p.porcentajeDescuento = Decimal(10);
         // When a stored line is modified the note is not counted again, so the same 990 letters
         // and 10% pass.
         p.agregar = false;
       },
       nullptr, nullptr},
      {"DescripcionConBarra", [](CamposPartida& p) { p.descripcion = QStringLiteral("TORNILLO|TUERCA"); }, "txtDescripcion",
       "La Descripción no puede contener el caracter \"|\"."},
      {"CantidadCero", [](CamposPartida& p) { p.cantidad = Decimal(0); }, "tdbCantidad", "La Cantidad debe ser mayor a cero."},
      {"PrecioNegativo", [](CamposPartida& p) { p.precio = Decimal(-1); }, "tdbPrecio", "El Precio debe ser mayor a cero."},
      {"TrasladoAceptaCeros",
       [](CamposPartida& p) { p.documento = kTraslado; p.cantidad = Decimal(0); p.precio = Decimal(0); p.impuestos = 0; },
       nullptr, nullptr},
      {"ClaveVacia", [](CamposPartida& p) { p.claveUnidad = QStringLiteral(" "); }, "txtClaveUnidad",
       "El campo ClaveUnidad es requerido"},
      {"ClaveInexistente", [](CamposPartida& p) { p.claveProdServ = QStringLiteral("99999999"); }, "txtClaveProdServ",
       "La Clave Producto/Servicio no es válida."},
      {"UnidadInexistente", [](CamposPartida& p) { p.claveUnidad = QStringLiteral("Docena larga"); }, "txtClaveUnidad",
       "La Clave Unidad no es válida."},
      {"Objeto02SinImpuestos", [](CamposPartida& p) { p.impuestos = 0; }, "txtObjetoImp",
       "Si el valor de Objeto De Imp es \"02 - Sí objeto de impuesto.\" se deben agregar Impuestos, si no agregará "
       "impuestos puede indicar el valor \"01 - No objeto de impuesto\" en el campo Objeto De Imp"},
      {"Objeto01SinImpuestos",
       [](CamposPartida& p) { p.impuestos = 0; p.objetoImp = QStringLiteral("01 - No objeto de impuesto."); }, nullptr,
       nullptr},
      {"GlobalPreseleccionaYRechazaPrecioCero",
       [](CamposPartida& p) { p.documento = kFacturaGlobal; p.unidad.clear(); p.precio = Decimal(0); }, "tdbPrecio",
       "El Precio debe ser mayor a cero."},
  };
  for (const Caso& c : casos) {
    // A new line for each case, since both the case and RevisaPartida change it. The database is
    // shared, as the cases only read it.
    CamposPartida p = Campos();
    c.cambia(p);
    const auto r = RevisaPartida(*b.con, p);
    // An accepted line and a null expectation both become an empty QString, so one comparison
    // serves accepted and refused cases alike.
    EXPECT_EQ(r ? r->control : QString(), c.control ? QString::fromLatin1(c.control) : QString()) << c.nombre;
    EXPECT_EQ(r ? r->texto : QString(), c.texto ? QString::fromUtf8(c.texto) : QString()) << c.nombre;
  }
}

// A stored catalog without the keys every global invoice's line carries: the
// line is refused naming the catalog to import again, never the article.
TEST(ReglasPartida, GlobalSinSuClaveEnElCatalogoPideElCatalogo) {
  const struct {
    const char* tabla;
    const char* columna;
    const char* clave;
    const char* control;
    const char* catalogo;
  } casos[] = {{"CAT_CLAVEPRODSERV", "C_CLAVEPRODSERV", "01010101", "txtClaveProdServ", "c_ClaveProdServ"},
               {"CAT_CLAVEUNIDAD", "C_CLAVEUNIDAD", "ACT", "txtClaveUnidad", "c_ClaveUnidad"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.clave);
    // A new database for each case: the key deleted for the first one must be there again for the
    // second, or txtClaveProdServ would be named in both.
    BasePartidas b;
    // Table and column names cannot be bound as SQL parameters, so they are put into the text; the
    // key is bound.
    b.con->Ejecuta(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(c.tabla), QLatin1String(c.columna)),
                   {QString::fromLatin1(c.clave)});
    // The line carries the unit key H87, yet the second case is refused over ACT: the global
    // invoice's own keys replace those of the line before the catalog is asked.
    CamposPartida p = Campos(kFacturaGlobal.toUtf8().constData());
    const auto r = RevisaPartida(*b.con, p);
    // Stops here on an accepted line, because the checks below read through r.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->control, QString::fromLatin1(c.control));
    EXPECT_EQ(r->texto, QStringLiteral("La clave \"%1\" no está en el catálogo %2 del SAT guardado; una factura global "
                                       "lleva siempre esa clave: importe de nuevo el catálogo %2 del SAT (Importación "
                                       "Catálogos).")
                            .arg(QLatin1String(c.clave), QLatin1String(c.catalogo)));
  }
}

TEST(ReglasPartida, ClavesSatDescritasSeVuelvenClavesYGlobalPresetea) {
  BasePartidas b;
  CamposPartida p = Campos();
  // A description finds its key whatever its capitals and despite the leading blank. RevisaPartida
  // leaves the key in the same field, which is why p is read after the call.
  p.claveProdServ = QStringLiteral(" animales VIVOS de granja");
  p.claveUnidad = QStringLiteral("pieza");
  ASSERT_FALSE(RevisaPartida(*b.con, p));
  EXPECT_EQ(p.claveProdServ, QStringLiteral("10101500"));
  EXPECT_EQ(p.claveUnidad, QStringLiteral("H87"));
  EXPECT_EQ(p.claveObjetoImp, QStringLiteral("02"));

  // Starts again from the base line, so that no key found above is carried into the global
  // invoice. The predial account and the quantity of 5 are put in to see them replaced: the
  // account ends empty and the quantity 1.
  p = Campos(kFacturaGlobal.toUtf8().constData());
  p.cuentaPredial = QStringLiteral("123");
  p.cantidad = Decimal(5);
  ASSERT_FALSE(RevisaPartida(*b.con, p));
  EXPECT_EQ(p.claveProdServ, QStringLiteral("01010101"));
  EXPECT_EQ(p.claveUnidad, QStringLiteral("ACT"));
  EXPECT_EQ(p.descripcion, QStringLiteral("Venta"));
  EXPECT_EQ(p.cantidad, Decimal(1));
  EXPECT_TRUE(p.unidad.isEmpty());
  EXPECT_TRUE(p.cuentaPredial.isEmpty());

  p = Campos(kTraslado.toUtf8().constData());
  ASSERT_FALSE(RevisaPartida(*b.con, p));
  // The base line says "02 - Sí objeto de impuesto.", but a transfer document always ends with the
  // object key 01.
  EXPECT_EQ(p.claveObjetoImp, QStringLiteral("01"));
}

TEST(ReglasPartida, AritmeticaDeLaLinea) {
  struct Caso {
    const char *cantidad, *precio, *pctIva, *pctDesc, *descuento;
    const char *impuesto, *descuentoRes, *importe, *base;
  };
  // First row: 2 x 50 = 100, a discount of 10% is 10, the base is 90, and the tax is 16% of the
  // 100, not of the base. Second row: with a percentage of 0 the discount given as an amount,
  // 7.25, stays, leaving 92.75. Third row: 3 x 0.333333 = 0.999999 and 8% of it is 0.07999992, so
  // nothing is rounded on the way.
  for (const Caso& c : std::vector<Caso>{
           {"2", "50", "16", "10", "0", "16", "10", "100", "90"},
           {"2", "50", "16", "0", "7.25", "16", "7.25", "100", "92.75"},
           {"3", "0.333333", "8", "0", "0", "0.07999992", "0", "0.999999", "0.999999"},
       }) {
    ValoresLinea v;
    v.cantidad = D(c.cantidad);
    v.precio = D(c.precio);
    v.porcentajeIva = D(c.pctIva);
    v.porcentajeDescuento = D(c.pctDesc);
    v.descuento = D(c.descuento);
    v = CalcularValores(v);
    EXPECT_EQ(v.impuesto, D(c.impuesto));
    EXPECT_EQ(v.descuento, D(c.descuentoRes));
    EXPECT_EQ(v.importe, D(c.importe));
    EXPECT_EQ(v.base, D(c.base));
  }
}

TEST(ReglasPartida, EntradaDeImpuestoYRango) {
  struct Caso {
    const char *documento, *tipo, *impuesto, *factor, *tasa, *control;
  };
  // The boxes are asked for in the order type, tax, factor, rate, and a blank counts as empty. A
  // global invoice refuses a "Retencion" at the type, before the empty boxes after it are looked
  // at. "Exento" needs no rate.
  for (const Caso& c : std::vector<Caso>{
           {"Factura Global", "Retencion", "", "", "", "txtTipoImpuesto"},
           {"Factura Global", "Traslado", "IVA", "Tasa", "0.160000", nullptr},
           {"Factura", "", "IVA", "Tasa", "0.160000", "txtTipoImpuesto"},
           {"Factura", "Traslado", " ", "Tasa", "0.160000", "txtImpuesto"},
           {"Factura", "Traslado", "IVA", "", "0.160000", "txtTipoFactor"},
           {"Factura", "Traslado", "IVA", "Tasa", " ", "txtTasaOCuota"},
           {"Factura", "Traslado", "IVA", "Exento", "", nullptr},
       }) {
    const auto r = RevisaImpuesto(QString::fromLatin1(c.documento), QString::fromLatin1(c.tipo),
                                  QString::fromLatin1(c.impuesto), QString::fromLatin1(c.factor),
                                  QString::fromLatin1(c.tasa));
    EXPECT_EQ(r ? r->control : QString(), c.control ? QString::fromLatin1(c.control) : QString()) << c.tipo << c.factor;
  }
  // A numeric rate applies to the base, 90 x 0.16 = 14.4, and the second argument is ignored. With
  // "Rango" the second argument is the rate, and a text that is no number gives 0.
  EXPECT_EQ(ImporteImpuesto(QStringLiteral("0.160000"), Decimal(0), D("90")), D("14.4"));
  EXPECT_EQ(ImporteImpuesto(QStringLiteral("Rango"), D("0.106667"), D("1000")), D("106.667"));
  EXPECT_EQ(ImporteImpuesto(QStringLiteral("abc"), D("0.1"), D("1000")), Decimal(0));
  // AcotaRango keeps a rate between 0 and the maximum, both included: 0.161 comes down to 0.16, a
  // negative one goes up to 0, and 0.159 stays.
  EXPECT_EQ(AcotaRango(D("0.161"), D("0.16")), D("0.16"));
  EXPECT_EQ(AcotaRango(D("-0.001"), D("0.16")), Decimal(0));
  EXPECT_EQ(AcotaRango(D("0.159"), D("0.16")), D("0.159"));
}

// The tax entry against the catalog fixtures: names, factors and rates as the
// catalogs write them, rates from either list of the cascade.
TEST(ReglasPartida, ImpuestoContraLosCatalogos) {
  BasePartidas b;
  struct Caso {
    const char *tipo, *impuesto, *factor, *tasa, *control;
  };
  // Names and factors must match the catalog to the letter, so "iva", "IVA " and "tasa" are
  // refused, while a rate matches by value: " 0.16" passes like 0.160000. "Rango" is taken only
  // where the catalog lists a range, as for ISR, and not for the IVA rate.
  for (const Caso& c : std::vector<Caso>{
           {"Traslado", "IVA", "Tasa", "0.160000", nullptr},
           {"Traslado", "IVA", "Tasa", " 0.16", nullptr},
           {"Traslado", "IVA", "Tasa", "0.080000", nullptr},  // listed for the factor (IVA Crédito aplicado del 50%)
           {"Traslado", "IVA", "Exento", "0", nullptr},
           {"Retencion", "ISR", "Tasa", "Rango", nullptr},
           {"Traslado", "IEPS", "Cuota", "Rango", nullptr},
           {"Traslado", "iva", "Tasa", "0.160000", "txtImpuesto"},
           {"Traslado", "IVA ", "Tasa", "0.160000", "txtImpuesto"},
           {"Traslado", "ISH", "Tasa", "0.030000", "txtImpuesto"},
           {"Traslado", "IVA", "tasa", "0.160000", "txtTipoFactor"},
           {"Retencion", "IVA", "Exento", "0", "txtTipoFactor"},
           {"Traslado", "IVA", "Tasa", "0.150000", "txtTasaOCuota"},
           {"Traslado", "IVA", "Tasa", "Rango", "txtTasaOCuota"},
           {"Traslado", "IVA", "Tasa", "16%", "txtTasaOCuota"},
           {"Traslado", "IVA", "Cuota", "0.160000", "txtTasaOCuota"},
       }) {
    const auto r = RevisaImpuestoCatalogo(*b.con, QString::fromLatin1(c.tipo), QString::fromLatin1(c.impuesto),
                                          QString::fromLatin1(c.factor), QString::fromLatin1(c.tasa));
    EXPECT_EQ(r ? r->control : QString(), c.control ? QString::fromLatin1(c.control) : QString())
        << c.tipo << " " << c.impuesto << " " << c.factor << " " << c.tasa;
  }
}

TEST(ReglasPartida, FiltroDeLaUnidad) {
  // SoloLetras gives back the key when the box may take it and 0 when it must be dropped.
  EXPECT_EQ(SoloLetras('A', QStringLiteral("PZ")), 'A');
  EXPECT_EQ(SoloLetras('.', QString()), '.');
  EXPECT_EQ(SoloLetras(0xD1 /* Ñ */, QString()), 0);
  EXPECT_EQ(SoloLetras('a', QString()), 0);  // the box turns keys to capitals first
  // Ten characters fill the unit, so a further letter is dropped, but backspace (8) and Enter (13)
  // still pass; otherwise a full box could be neither corrected nor left with Enter.
  EXPECT_EQ(SoloLetras('X', QStringLiteral("ABCDEFGHIJ")), 0);
  EXPECT_EQ(SoloLetras(8, QStringLiteral("ABCDEFGHIJ")), 8);
  EXPECT_EQ(SoloLetras(13, QStringLiteral("ABCDEFGHIJ")), 13);
}

}  // namespace
