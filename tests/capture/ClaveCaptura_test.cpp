#include "capture/ClaveCaptura.h"
#include "capture/forms/frmFacturar.h"
#include "capture/forms/frmFacturar_Pagos.h"
#include "EntornoCaptura.h"

namespace {

// One row in every complement scratch table for a user's capture key, and INE
// rows under an INE folio that the user's INE capture holds.
void Siembra(Conexion& c, const QString& quien, int clave, int folioINE) {
  for (const QString& t : ClaveCaptura::Tablas())
    c.Inserta(t, {"QUIEN", "FOLIO_TEMP"}, {quien, clave});
  c.Inserta("FOLIOS_TEMP", {"TABLA", "QUIEN", "FOLIO_TEMP"}, {"TEMP_REGINE", quien, folioINE});
  c.Inserta("TEMP_REGINE", {"QUIEN", "FOLIO_TEMP"}, {quien, folioINE});
}

// Rows of a user under a key: per table, as "TABLA=n".
QStringList Filas(Conexion& c, const QString& quien, int clave, bool ine = false) {
  QStringList r;
  const QStringList tablas = ine ? QStringList{"TEMP_REGINE"} : ClaveCaptura::Tablas();
  for (const QString& t : tablas)
    r << t + "=" + c.Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE QUIEN = ? AND FOLIO_TEMP = ?").arg(t),
                             {quien, clave}).toString();
  return r;
}
QStringList Todas(int n, bool ine = false) {
  QStringList r;
  for (const QString& t : ine ? QStringList{"TEMP_REGINE"} : ClaveCaptura::Tablas()) r << t + "=" + QString::number(n);
  return r;
}

}  // namespace

// User A in the invoice form, A again in the payment form of a second program
// (its own connection), and user B in the invoice form, all at once.
TEST(ClaveCaptura, CapturasSimultaneasSoloTocanSusPropiasFilas) {
  EntornoCaptura a(QStringLiteral("CAPTURA_A"));
  for (const QString& t : ClaveCaptura::Tablas() + QStringList{"TEMP_REGINE"}) a.Crea(t);
  Conexion& c = *a.con;
  // What an earlier capture of A left: no program holds its key or INE folio.
  Siembra(c, "CAPTURA_A", 40, 41);
  c.Ejecuta("DELETE FROM FOLIOS_TEMP");
  Siembra(c, "CAPTURA_B", 40, 41);  // B's INE capture is open

  frmFacturar fa(a.sesion);
  fa.abreFoliacion = [] {};
  fa.Form_Load();
  EXPECT_EQ(Filas(c, "CAPTURA_A", 40), Todas(0));
  EXPECT_EQ(Filas(c, "CAPTURA_A", 41, true), Todas(0, true));
  EXPECT_EQ(Filas(c, "CAPTURA_B", 40), Todas(1));
  EXPECT_EQ(Filas(c, "CAPTURA_B", 41, true), Todas(1, true));
  Siembra(c, "CAPTURA_A", fa.FolioTempCaptura, 1);

  auto con2 = a.bd.Abre();
  Sesion a2 = a.sesion;
  a2.oConexion = con2.get();
  auto pa = std::make_unique<frmFacturar_Pagos>(a2);
  pa->Form_Load();
  Siembra(c, "CAPTURA_A", pa->FolioTempCaptura, 2);

  Sesion b = a.sesion;
  b.sUsuario = QStringLiteral("CAPTURA_B");
  frmFacturar fb(b);
  fb.abreFoliacion = [] {};
  fb.Form_Load();
  Siembra(c, "CAPTURA_B", fb.FolioTempCaptura, 3);

  EXPECT_NE(fa.FolioTempCaptura, pa->FolioTempCaptura);  // one login, two programs
  for (auto [quien, clave, ine] : {std::tuple{"CAPTURA_A", fa.FolioTempCaptura, 1},
                                   std::tuple{"CAPTURA_A", pa->FolioTempCaptura, 2},
                                   std::tuple{"CAPTURA_B", fb.FolioTempCaptura, 3}}) {
    EXPECT_EQ(Filas(c, quien, clave), Todas(1)) << quien << clave;
    EXPECT_EQ(Filas(c, quien, ine, true), Todas(1, true)) << quien << ine;
  }

  // The issue reset of A's invoice: its rows go and a new key is drawn; the
  // payment form's key and B's rows stay.
  const int emitida = fa.FolioTempCaptura;
  fa.RenuevaClaveCaptura();
  EXPECT_NE(fa.FolioTempCaptura, emitida);
  EXPECT_NE(fa.FolioTempCaptura, pa->FolioTempCaptura);
  EXPECT_EQ(Filas(c, "CAPTURA_A", emitida), Todas(0));
  EXPECT_EQ(Filas(c, "CAPTURA_A", pa->FolioTempCaptura), Todas(1));
  EXPECT_EQ(Filas(c, "CAPTURA_B", fb.FolioTempCaptura), Todas(1));
  Siembra(c, "CAPTURA_A", fa.FolioTempCaptura, 4);

  // Closing the payment form removes its rows and frees its key, nothing else.
  const int pago = pa->FolioTempCaptura;
  pa->close();
  EXPECT_EQ(Filas(c, "CAPTURA_A", pago), Todas(0));
  EXPECT_EQ(c.Escalar("SELECT COUNT(*) FROM FOLIOS_TEMP WHERE TABLA = 'CAPTURA' AND FOLIO_TEMP = ? AND QUIEN = 'CAPTURA_A'",
                      {pago}).toInt(), 0);
  EXPECT_EQ(Filas(c, "CAPTURA_A", fa.FolioTempCaptura), Todas(1));
  EXPECT_EQ(Filas(c, "CAPTURA_B", fb.FolioTempCaptura), Todas(1));
  for (int ine : {1, 2, 4}) EXPECT_EQ(Filas(c, "CAPTURA_A", ine, true), Todas(1, true)) << ine;

  // A loads the payment form again: the keys that programs hold keep their rows.
  frmFacturar_Pagos otra(a2);
  otra.Form_Load();
  EXPECT_EQ(Filas(c, "CAPTURA_A", fa.FolioTempCaptura), Todas(1));
  EXPECT_EQ(Filas(c, "CAPTURA_B", fb.FolioTempCaptura), Todas(1));
  EXPECT_NE(otra.FolioTempCaptura, fa.FolioTempCaptura);
  EXPECT_TRUE(a.mensajes.mensajes.empty()) << a.mensajes.Textos().join("|").toStdString();
  a.bd.GuardaArtefacto(QStringLiteral("claves-captura.sqlite"));
}
