/*
 * Checks how lines are added, read, changed and deleted in a capture, both in the CapturaPartidas
 * in memory and in the scratch tables for taxes and customs data. A line's control number ties it
 * to its scratch rows, and these are filed under a temporary folio that the capture holds while it
 * has such rows. Each test builds its own BasePartidas, which supplies the database, the session
 * and the recorded messages.
 */
#include "capture/partidas/LineasFactura.h"

#include <set>

#include "PartidasPrueba.h"

namespace {

// The default condition is always true, so leaving it out counts the whole table.
int Filas(Conexion& c, const char* tabla, const QString& condicion = QStringLiteral("1 = 1")) {
  return c.Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(tabla), condicion)).toInt();
}

// The fixed date matters: its two-digit year opens the concatenated customs number, 23 for 2023.
// The customs office is given by its catalog description, not by its key.
AduanaPartida Pedimento(const char* aduana, const char* patente, const char* numero) {
  AduanaPartida a;
  a.articulo = QStringLiteral("A1");
  a.fecha = QDate(2023, 5, 17);
  a.aduana = QString::fromUtf8(aduana);
  a.patente = QString::fromLatin1(patente);
  a.numero = QString::fromLatin1(numero);
  return a;
}

// Must match the catalog entry for its key, 01, to appear in the concatenated number.
const char* const kAcapulco = "ACAPULCO, ACAPULCO DE JUAREZ, GUERRERO.";

TEST(LineasFactura, NumerosDeControlYFoliosTemporales) {
  BasePartidas b;
  // Rows of an earlier document of the same user under FOLIO_TEMP 7, and another
  // user's rows under a higher folio.
  b.con->Inserta(QStringLiteral("TEMP_IMPUESTOS"), {"CONTROL", "PARTIDA", "FOLIO_TEMP", "QUIEN"}, {1, 1, 7, "CAPTURISTA"});
  b.con->Inserta(QStringLiteral("TEMP_IMPUESTOS"), {"CONTROL", "PARTIDA", "FOLIO_TEMP", "QUIEN"}, {1, 1, 30, "OTRO"});
  CapturaPartidas c;
  const auto iva = Imp("Traslado", "IVA", "Tasa", "0.16", "100", "16");
  ASSERT_TRUE(AgregaPartida(b.sesion, c, Linea("1", "100", "0", {iva}), QStringLiteral("Factura"), Decimal(0)));
  // The highest folio stored for this user, 7, plus 1. OTRO's 30 does not count.
  EXPECT_EQ(c.FolioTempImpuestos, 8);
  EXPECT_EQ(c.FolioTempAduanas, 0);  // no customs row: no folio kept
  // Three identical taxes stay three rows, numbered 1 to 3 within the line; they are not merged.
  ASSERT_TRUE(AgregaPartida(b.sesion, c, Linea("1", "100", "0", {iva, iva, iva}), QStringLiteral("Factura"), Decimal(0)));
  ASSERT_TRUE(AgregaPartida(b.sesion, c, Linea("1", "100", "0", {iva}, "01"), QStringLiteral("Factura"), Decimal(0)));
  EXPECT_EQ(c.Partida(), 3);
  EXPECT_EQ(c.oPartidas[2].control, 3);
  EXPECT_EQ(Filas(*b.con, "TEMP_IMPUESTOS", QStringLiteral("FOLIO_TEMP = 8 AND CONTROL = 2")), 3);
  EXPECT_EQ(Filas(*b.con, "TEMP_IMPUESTOS", QStringLiteral("FOLIO_TEMP = 8 AND CONTROL = 3")), 0);  // object 01
  EXPECT_EQ(b.con->Escalar(QStringLiteral("SELECT MAX(PARTIDA) FROM TEMP_IMPUESTOS WHERE CONTROL = 2 AND FOLIO_TEMP = 8")).toInt(), 3);

  // Deleting line 2 keeps the others' control numbers and rows; the next line takes 4.
  EliminaPartida(b.sesion, c, 1);
  EXPECT_EQ(c.Partida(), 2);
  // Positions count from 0 and control numbers from 1: deleting position 1 removed control 2, and
  // the line with control 3 moved into its place.
  EXPECT_EQ(c.oPartidas[1].control, 3);
  EXPECT_TRUE(b.mensajes.mensajes.empty());
  EXPECT_EQ(Filas(*b.con, "TEMP_IMPUESTOS", QStringLiteral("FOLIO_TEMP = 8")), 1);
  ASSERT_TRUE(AgregaPartida(b.sesion, c, Linea("1", "1", "0", {iva}), QStringLiteral("Factura"), Decimal(0)));
  // Numbering by the count of lines would give 3 here, a control the remaining line still holds,
  // and the rows of both would mix.
  EXPECT_EQ(c.oPartidas.back().control, 4);

  // Deleting every line gives the folio back and says so after the last one.
  EliminaPartida(b.sesion, c, 0);
  EliminaPartida(b.sesion, c, 0);
  EliminaPartida(b.sesion, c, 0);
  EXPECT_EQ(c.Partida(), 0);
  EXPECT_EQ(c.FolioTempImpuestos, 0);
  EXPECT_EQ(b.mensajes.Textos(), QStringList{QStringLiteral("No existen partidas en la factura")});
  // Deleting from an empty capture does no harm to it; the message is simply shown again.
  EliminaPartida(b.sesion, c, 0);
  EXPECT_EQ(b.mensajes.Textos().size(), 2);
  EXPECT_EQ(Filas(*b.con, "TEMP_IMPUESTOS", QStringLiteral("QUIEN = 'OTRO'")), 1);
}

// No line is stored between the draws, so taking a folio must itself reserve it. Reading the
// highest stored number alone would give both connections the same one.
TEST(LineasFactura, DosProgramasConElMismoUsuarioNoTomanElMismoFolio) {
  BasePartidas b;
  auto otra = b.bd.Abre();
  Sesion s2 = b.sesion;
  s2.oConexion = otra.get();
  std::set<int> folios;
  for (int i = 0; i < 3; ++i) {
    folios.insert(TomaFolioTemp(b.sesion, TablaTemporal::Impuestos));
    folios.insert(TomaFolioTemp(s2, TablaTemporal::Impuestos));
  }
  EXPECT_EQ(folios.size(), 6u);
  // A folio given back can be drawn again; one still held cannot.
  int f = *folios.rbegin();
  DevuelveFolioSiVacio(b.sesion, TablaTemporal::Impuestos, f);
  // The variable passed in is reset to 0, the value for no folio held.
  EXPECT_EQ(f, 0);
  EXPECT_EQ(TomaFolioTemp(s2, TablaTemporal::Impuestos), *folios.rbegin());
}

// The last argument acts as the amount already in the document. 9999999999999.00 + 0.99 is
// accepted, while adding 1.00 reaches 10000000000000.00 and is refused.
TEST(LineasFactura, LimiteDelDocumentoEsEstrictamenteMayor) {
  BasePartidas b;
  CapturaPartidas c;
  EXPECT_TRUE(AgregaPartida(b.sesion, c, Linea("1", "0.99", "0"), QStringLiteral("Factura"), D("9999999999999.00")));
  EXPECT_FALSE(AgregaPartida(b.sesion, c, Linea("1", "1.00", "0"), QStringLiteral("Factura"), D("9999999999999.00")));
  EXPECT_EQ(c.Partida(), 1);
  // The refused line does not use up a control number.
  EXPECT_EQ(c.partidaID, 1);
  EXPECT_EQ(b.mensajes.Textos(), QStringList{kMensajeMontoExcedido});
}

TEST(LineasFactura, DescripcionDeLaLineaAgregada) {
  BasePartidas b;
  CapturaPartidas c;
  PartidaCapturada p = Linea("1", "125", "12.5");
  p.porcentajeDescuento = D("10");
  ASSERT_TRUE(AgregaPartida(b.sesion, c, p, QStringLiteral("Factura"), Decimal(0)));
  ASSERT_TRUE(AgregaPartida(b.sesion, c, p, kFacturaGlobal, Decimal(0)));
  p.linea.descuento = Decimal(0);
  // The discount amount decides whether the suffix appears: the percentage is still 10 here, yet
  // the description stays plain.
  ASSERT_TRUE(AgregaPartida(b.sesion, c, p, QStringLiteral("Factura"), Decimal(0)));
  EXPECT_EQ(c.oPartidas[0].descripcion, QStringLiteral("CAJA\r - 10 % Desc $12.50"));
  EXPECT_EQ(c.oPartidas[1].descripcion, QStringLiteral("Venta"));
  EXPECT_EQ(c.oPartidas[2].descripcion, QStringLiteral("CAJA"));
}

TEST(LineasFactura, ModificarActualizaAgregaYBorraSusFilas) {
  BasePartidas b;
  CapturaPartidas c;
  PartidaCapturada p = Linea("1", "100", "0",
                             {Imp("Traslado", "IVA", "Tasa", "0.16", "100", "16"),
                              Imp("Retencion", "ISR", "Tasa", "0.10", "100", "10"),
                              Imp("Retencion", "IVA", "Tasa", "0.106667", "100", "10.6667")});
  p.aduanas = {Pedimento(kAcapulco, "0123", "7000001"), Pedimento(kAcapulco, "0123", "7000002")};
  ASSERT_TRUE(AgregaPartida(b.sesion, c, p, QStringLiteral("Factura"), Decimal(0)));
  ASSERT_TRUE(AgregaPartida(b.sesion, c, Linea("1", "5", "0", {Imp("Traslado", "IVA", "Tasa", "0.16", "5", "0.8")}),
                            QStringLiteral("Factura"), Decimal(0)));
  EXPECT_EQ(c.FolioTempAduanas, 1);
  // The parts are year, customs key, patent and number, joined by two blanks.
  EXPECT_EQ(b.con->Escalar(QStringLiteral("SELECT NOPEDIMENTOCONCATENADO FROM TEMP_DATOSADUANALES WHERE PARTIDA = 1")).toString(),
            QStringLiteral("23  01  0123  7000001"));

  // Change: the transferred IVA is updated, the ISR removed in the dialog, the
  // withheld IVA left out of the grid (an article picked again), a new row added.
  PartidaGuardada g = LeePartida(b.sesion, c, 0);
  ASSERT_EQ(g.impuestos.size(), 3u);
  ASSERT_EQ(g.aduanas.size(), 2u);
  PartidaCapturada m;
  m.linea = g.linea;
  m.linea.cantidad = D("2");
  m.linea.importe = D("200");
  m.impuestos = {g.impuestos[0], Imp("Traslado", "IEPS", "Tasa", "0.08", "200", "16")};
  m.impuestos[0].base = D("200");
  m.impuestos[0].importe = D("32");
  // These lists hold stored row numbers, not positions in the vector: 2 is the ISR row, and 1
  // below is the first customs row.
  m.impuestosEliminados = {2};
  m.aduanas = {g.aduanas[1]};
  m.aduanas[0].fecha = QDate(2024, 1, 2);
  m.aduanasEliminadas = {1};
  ModificaPartida(b.sesion, c, 0, m);

  const auto imps = LeePartida(b.sesion, c, 0).impuestos;
  ASSERT_EQ(imps.size(), 2u);
  // The kept tax retains its number. The new one gets 4 because the highest is taken with rows 2
  // and 3 still counted, although neither survives the change.
  EXPECT_EQ(imps[0].partida, 1);
  EXPECT_EQ(imps[0].importe, D("32"));
  EXPECT_EQ(imps[1].partida, 4);  // the line's highest stored + 1
  EXPECT_EQ(imps[1].impuesto, QStringLiteral("IEPS"));
  EXPECT_EQ(c.oPartidas[0].cantidad, D("2"));
  EXPECT_EQ(c.oPartidas[0].control, 1);
  EXPECT_EQ(Filas(*b.con, "TEMP_IMPUESTOS", QStringLiteral("CONTROL = 2")), 1);  // the other line untouched
  // The new date and the kept number both show, so the text is rebuilt on a change and not carried
  // over.
  EXPECT_EQ(b.con->Escalar(QStringLiteral("SELECT NOPEDIMENTOCONCATENADO FROM TEMP_DATOSADUANALES")).toString(),
            QStringLiteral("24  01  0123  7000002"));
  EXPECT_EQ(Filas(*b.con, "TEMP_DATOSADUANALES"), 1);

  // Tax object changed away from 02: the line keeps no taxes.
  m = {};
  m.linea = c.oPartidas[0];
  m.linea.objetoImp = QStringLiteral("01");
  ModificaPartida(b.sesion, c, 0, m);
  EXPECT_EQ(Filas(*b.con, "TEMP_IMPUESTOS", QStringLiteral("CONTROL = 1")), 0);
  // The change also carried no customs rows, so the last one is gone and its folio was given back.
  EXPECT_EQ(c.FolioTempAduanas, 0);
  b.bd.GuardaArtefacto(QStringLiteral("partidas.db"));
}

// The order of the two offices matters: a key left over from the first would show as 01 in the
// second. An unknown office leaves its part empty, so the blanks on both sides of it meet as four.
TEST(LineasFactura, AduanaFueraDelCatalogoNoTomaUnaClaveAnterior) {
  BasePartidas b;
  CapturaPartidas c;
  PartidaCapturada p = Linea("1", "1", "0", {}, "01");
  p.aduanas = {Pedimento(kAcapulco, "0123", "1"), Pedimento("NO EXISTE", "0123", "2")};
  ASSERT_TRUE(AgregaPartida(b.sesion, c, p, QStringLiteral("Factura"), Decimal(0)));
  EXPECT_EQ(b.con->Escalar(QStringLiteral("SELECT NOPEDIMENTOCONCATENADO FROM TEMP_DATOSADUANALES WHERE PARTIDA = 2")).toString(),
            QStringLiteral("23    0123  2"));
}

}  // namespace
