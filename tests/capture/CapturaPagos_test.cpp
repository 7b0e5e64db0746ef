// Payment capture without windows: the add routes with their refusals, the
// installments that count, the search of payable invoices, payment keys and
// positions after deletes, and the receipt totals.
#include <array>

#include "PagosPrueba.h"
#include "capture/pagos/TotalesPagos.h"
#include "cfdi/EstadoDocumento.h"

namespace {

// Shared by both add routes: the series-and-folio cases expect it for the series ZZ and P, and the
// fiscal folio cases for a document of another branch. The tests compare the whole text, so any
// change of wording in the capture must be made here too.
const QString kNoPermite =
    QStringLiteral("El Tipo de Documento no permite Pagos, ya que es Diferente a un Ingreso o Egreso.");

// Googletest builds a new fixture for each TEST_F, so payments and documents held in c do not pass
// from one test to the next. Within a test the table cases share one c, and several depend on what
// earlier cases left in it.
class CapturaPagosTest : public ::testing::Test, public BasePagos {
protected:
  // Base classes are constructed before members, so whatever BasePagos supplies is ready when c is
  // built.
  CapturaPagos c{sesion};
  void SetUp() override {
    c.Inicia();
    // Dropping what Inicia may have reported keeps Ultimo limited to messages raised by the test
    // itself.
    mensajes.mensajes.clear();
  }
  // With no message it gives a null QString, which Qt compares equal to an empty one. The tables
  // rely on this: an empty expected text means that nothing was reported.
  QString Ultimo() const { return mensajes.mensajes.empty() ? QString() : mensajes.mensajes.back().texto; }
  // Counts without filtering by user or payment, so a row written under the wrong key would still
  // show up in the count.
  qint64 Filas() { return Cuenta("SELECT COUNT(*) FROM TEMP_PAGOS_DETDR"); }
  // Fills the current payment enough to be left.
  // The payment's form of payment, and the payment kept in pesos (a dollar
  // invoice proposes dollars).
  void Completa() {
    // A payment without a form of payment is refused by ValidaPagoActual, so this has to be set
    // before the payment is left.
    c.Actual().formaPago = QStringLiteral("01 - Efectivo");
    c.Actual().moneda = c.MonedaNueva();
    // The rate goes together with the currency above: 1 is right for pesos, while a payment in
    // another currency at exactly 1 is refused.
    c.Actual().tipoCambio = Decimal(1);
  }
};

// The refusals must leave both the scratch table and the grid as they were, and an accepted
// document must add exactly one row to each. The checks after the loop then look at the two
// documents that got in, A-1 and NC-1.
TEST_F(CapturaPagosTest, PorSerieYFolioRehusaSinEscribirYAgregaConLaParcialidadContada) {
  struct Caso {
    const char* nombre;
    const char* serie;
    const char* folio;
    QString mensaje;  // empty: added
  };
  // The order matters because the cases share one payment. "repetido" is refused only because " A
  // " 1 was added just before it, which also shows that blanks around the series are ignored. The
  // credit note comes after A-1 and therefore becomes document 2.
  const std::vector<Caso> casos = {
      {"folio vacio", "A", "", QStringLiteral("Ingrese el Folio de un Documento Relacionado.")},
      {"folio no numerico", "A", "1x", QStringLiteral("El Folio debe ser un número entero.")},
      {"serie sin CLAFIEL", "ZZ", "1", kNoPermite},
      {"serie de pagos", "P", "1", kNoPermite},
      {"folio inexistente", "A", "99", QStringLiteral("No existe ese folio")},
      {"sin metodo", "A", "5",
       QStringLiteral("El Documento no cuenta con un Método de Pago, por lo que no se le puede aplicar un Pago.")},
      {"PUE", "A", "2", QStringLiteral("El Documento tiene un Método de Pago: PUE, por lo que no se le puede aplicar un Pago.")},
      {"sin timbrar", "A", "4", QStringLiteral("Ese documento no está timbrado")},
      {"serie con blancos", " A ", "1", QString()},
      {"repetido", "A", "1", QStringLiteral("Ese documento ya está registrado.")},
      {"nota de credito", "NC", "1", QString()},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    // Without this, an accepted document would still show the refusal of the case before it.
    mensajes.mensajes.clear();
    // Both counts are taken before the call, so the checks measure the change made by this case
    // whatever the earlier ones added.
    const qint64 antes = Filas();
    const int grid = c.partidaDR();
    const bool agregado = c.AgregaDocRelSerieFolio(QString::fromLatin1(k.serie), QString::fromLatin1(k.folio));
    EXPECT_EQ(agregado, k.mensaje.isEmpty());
    EXPECT_EQ(Ultimo(), k.mensaje);
    EXPECT_EQ(Filas(), antes + (agregado ? 1 : 0));
    EXPECT_EQ(c.partidaDR(), grid + (agregado ? 1 : 0));
  }
  // installments 1 and 2 count (stamped, code 211 included); the unstamped
  // one, the cancelled one and the one whose receipt was replaced do not.
  const DocumentoPago& a1 = c.documentos.at(0);
  // Two installments count, so the next one is 2 + 1 = 3.
  EXPECT_EQ(a1.numParcialidad, 3);
  EXPECT_EQ(T(a1.impSaldoAnt), "1000");
  // The proposed payment is the whole outstanding balance, so impPagado starts equal to
  // impSaldoAnt; the user lowers it for a partial payment.
  EXPECT_EQ(T(a1.impPagado), "1000");
  EXPECT_EQ(a1.monedaDR, "MXN");
  EXPECT_EQ(a1.metodoPagoDR, "PPD");
  EXPECT_EQ(a1.objetoImpDR, "02");
  // The temporary folio is 0 until a document is stored. The first add sets it to 1 and the second
  // document keeps it.
  EXPECT_EQ(c.FolioTempDRPago, 1);
  // The credit note: its own total, installment 1, PARTIDA 2 of the same payment.
  EXPECT_EQ(c.documentos.at(1).numParcialidad, 1);
  EXPECT_EQ(T(c.documentos.at(1).impSaldoAnt), "116");
  EXPECT_EQ(Cuenta("SELECT PARTIDA FROM TEMP_PAGOS_DETDR WHERE SERIEF = 'NC'"), 2);
  // Stored values equal the cells; the prefill groups "002" and "IVA" into one row
  // written with the key, at the whole invoice's base.
  EXPECT_EQ(con->EscalarDecimal("SELECT IMPSALDOANT FROM TEMP_PAGOS_DETDR WHERE PARTIDA = 1"), D("1000"));
  // The query has no WHERE, so the single row found also proves that the credit note brought no
  // taxes of its own.
  Registros r = con->Consulta("SELECT IMPUESTO, BASE, IMPORTE, PARTIDA_IMPUESTO FROM TEMP_IMPUESTOS_PAGOS_DR");
  ASSERT_TRUE(r.Siguiente());
  EXPECT_EQ(r.Texto("IMPUESTO"), "002");
  EXPECT_EQ(r.DecimalDe("BASE"), D("1000"));
  EXPECT_EQ(r.DecimalDe("IMPORTE"), D("160"));
  EXPECT_FALSE(r.Siguiente());
  // The amount follows the grid.
  EXPECT_EQ(T(c.Actual().monto), "1116");
}

// On this route the return value and the adding of a row are separate things: a repeated document
// returns true with a message and writes nothing. That is why the row count is checked against the
// message and not against the return value.
TEST_F(CapturaPagosTest, PorFolioFiscalIgnoraMayusculasYSoloCuentaRecibosTimbradosVigentes) {
  struct Caso {
    const char* nombre;
    QString texto;
    QString mensaje;
    bool vacia;  // the box is emptied
  };
  // Lower case on purpose: the document must still be found, be recognised as repeated the second
  // time, and be stored with the spelling of kUuidA3.
  const QString a3 = QString::fromLatin1(kUuidA3).toLower();
  const std::vector<Caso> casos = {
      {"vacio", QStringLiteral("   "), QStringLiteral("Ingrese el Folio Fiscal de un Documento Relacionado."), false},
      {"con blancos", QStringLiteral("1111 2222"), QStringLiteral("El Folio Fiscal no debe contener espacios."), false},
      {"otra sucursal", QString::fromLatin1(kUuidF1), kNoPermite, false},
      {"en minusculas", QStringLiteral("  ") + a3 + QStringLiteral(" "), QString(), true},
      {"repetido", a3, QStringLiteral("Ese documento ya está registrado."), true},
      {"externo con recibo sin timbrar", QString::fromLatin1(kUuidExterno), QString(), true},
      {"externo con recibo timbrado", QStringLiteral("22222222-bbbb-4ccc-8ddd-00000000000a"), QString(), true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    mensajes.mensajes.clear();
    // The call takes the text by reference and changes it, so each case works on its own copy and
    // k.texto stays available for the comparison.
    QString texto = k.texto;
    const qint64 antes = Filas();
    EXPECT_EQ(c.AgregaDocRelUUID(texto, QStringLiteral("MATRIZ")), k.vacia);
    EXPECT_EQ(Ultimo(), k.mensaje);
    // The call itself only trims the text, even when it returns true.
    EXPECT_EQ(texto, k.texto.trimmed());
    EXPECT_EQ(Filas(), antes + (k.mensaje.isEmpty() ? 1 : 0));
  }
  // Three of the seven cases add a document. The check is an ASSERT because the lines below index
  // positions 0 to 2.
  ASSERT_EQ(c.partidaDR(), 3);
  const DocumentoPago& usd = c.documentos.at(0);
  EXPECT_EQ(usd.idDocumento, kUuidA3);
  EXPECT_EQ(usd.monedaDR, "USD");
  EXPECT_EQ(T(usd.tipoCambioDR), "20");
  EXPECT_EQ(T(usd.impSaldoAnt), "2000");
  // An external document whose receipt is not stamped has no history that counts: it starts at
  // installment 1 with balance 0 and no currency, for the user to fill in.
  const DocumentoPago& nuevo = c.documentos.at(1);
  EXPECT_EQ(nuevo.numParcialidad, 1);
  EXPECT_EQ(T(nuevo.impSaldoAnt), "0");
  EXPECT_EQ(nuevo.estaEnElSistema, 0);
  EXPECT_EQ(nuevo.objetoImpDR, "01");
  EXPECT_TRUE(nuevo.monedaDR.isEmpty());
  // Here a stamped receipt exists, so the capture continues from it: next installment 2, the
  // balance of 450 still owed, and the series, folio, currency and rate come along.
  const DocumentoPago& previo = c.documentos.at(2);
  EXPECT_EQ(previo.numParcialidad, 2);
  EXPECT_EQ(T(previo.impSaldoAnt), "450");
  EXPECT_EQ(previo.serieF, "Z");
  EXPECT_EQ(previo.folioF, 77);
  EXPECT_EQ(previo.monedaDR, "USD");
  EXPECT_EQ(T(previo.tipoCambioDR), "18.5");
  // Only documents of the system get prefilled taxes: A-3's transfer and withholding.
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TEMP_IMPUESTOS_PAGOS_DR"), 2);
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TEMP_IMPUESTOS_PAGOS_DR WHERE PARTIDA_DR <> 1"), 0);
}

// Separates three numbers that are easy to confuse: a payment's position in the list, which closes
// up after a delete; its key controlRP, which stays with it; and PARTIDA, which restarts at 1
// within each payment.
TEST_F(CapturaPagosTest, LlavesYPosicionesTrasBorrarPagos) {
  // Payments 1, 2, 3 with one document each.
  for (const char* folio : {"1", "3", "7"}) {
    // On the first pass the initial payment is still empty, so A-1 goes straight into it. Later
    // passes must complete that payment and open another. Completing matters most after A-3, a
    // dollar invoice, which is put back to pesos at rate 1 here.
    if (c.PartidaPago() > 0 && c.partidaDR() > 0) {
      Completa();
      // A false result means that the new payment was opened.
      ASSERT_FALSE(c.NuevoPago());
    }
    ASSERT_TRUE(c.AgregaDocRelSerieFolio(QStringLiteral("A"), QString::fromLatin1(folio)));
  }
  Completa();
  ASSERT_EQ(c.PartidaPago(), 3);
  EXPECT_EQ(Cuenta("SELECT COUNT(DISTINCT CONTROL_RP) FROM TEMP_PAGOS_DETDR"), 3);
  // Each payment's first document is PARTIDA 1.
  EXPECT_EQ(Cuenta("SELECT MAX(PARTIDA) FROM TEMP_PAGOS_DETDR"), 1);
  // The argument is a position counted from 1, not a key. The two agree here because nothing has
  // been deleted yet.
  ASSERT_TRUE(c.EliminaPago(2));
  ASSERT_EQ(c.PartidaPago(), 2);
  EXPECT_EQ(c.pagos.at(0).controlRP, 1);
  // The payment that was third moves to position 2 but keeps key 3, since its scratch rows are
  // stored under that key.
  EXPECT_EQ(c.pagos.at(1).controlRP, 3);
  // The payment that took the deleted one's place becomes the current one, and the document grid
  // must be reloaded to match: it now holds A-7.
  EXPECT_EQ(c.partidaIDPago, 2);
  ASSERT_EQ(c.partidaDR(), 1);
  EXPECT_EQ(c.documentos.at(0).serieF, "A");
  EXPECT_EQ(c.documentos.at(0).folioF, 7);
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TEMP_PAGOS_DETDR WHERE CONTROL_RP = 2"), 0);
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TEMP_IMPUESTOS_PAGOS_DR WHERE CONTROL_RP = 2"), 0);
  // The totals no longer count A-3 (2000 at rate 1 in pesos).
  EXPECT_EQ(T(c.totales.montoTotalPagos), "1300");
  Completa();
  ASSERT_FALSE(c.NuevoPago());
  // The new key follows the highest one in use, 3 + 1 = 4. Counting payments instead would give 2
  // + 1 = 3 and mix the new payment's rows with those of an existing one.
  EXPECT_EQ(c.pagos.back().controlRP, 4);
  // Deleting every payment leaves one empty payment under a new key.
  while (c.PartidaPago() > 1) ASSERT_TRUE(c.EliminaPago(1));
  ASSERT_TRUE(c.EliminaPago(1));
  ASSERT_EQ(c.PartidaPago(), 1);
  // Key 4 is not used again even though its payment is gone.
  EXPECT_EQ(c.pagos.at(0).controlRP, 5);
  EXPECT_EQ(T(c.pagos.at(0).monto), "0");
  EXPECT_EQ(c.pagos.at(0).fecha, QDate::currentDate());
  EXPECT_EQ(c.pagos.at(0).moneda, "MXN - Peso Mexicano");
  EXPECT_EQ(Filas(), 0);
  // After an issue the next receipt starts again at key 1, without scratch rows.
  ASSERT_TRUE(c.AgregaDocRelSerieFolio(QStringLiteral("A"), QStringLiteral("1")));
  // Unlike deleting every payment, which goes on to a new key, this returns both the key and the
  // temporary folio to their starting values.
  c.Reinicia();
  EXPECT_EQ(c.PartidaPago(), 1);
  EXPECT_EQ(c.pagos.at(0).controlRP, 1);
  EXPECT_EQ(c.FolioTempDRPago, 0);
  EXPECT_EQ(Filas(), 0);
}

// For each faulty payment both the message and the control that the result names are checked; a
// valid payment must give neither.
TEST_F(CapturaPagosTest, ValidaPagoActualNombraElPago) {
  ASSERT_TRUE(c.AgregaDocRelSerieFolio(QStringLiteral("A"), QStringLiteral("1")));
  struct Caso {
    const char* nombre;
    // Applied to a fresh copy of the base payment, so each case states just what differs from it.
    std::function<void(PagoCapturado&)> cambia;
    QString mensaje, control;
  };
  // The base payment has no form of payment, so the first case needs no change and the others set
  // one to get past that check. The cheque accounts show the whole pattern at work: 11 digits
  // pass, 11 letters fail on the characters, and 12 digits fail although they contain a run of 11.
  const std::vector<Caso> casos = {
      {"sin forma de pago", [](PagoCapturado&) {}, QStringLiteral("Seleccione una Forma de Pago para el Pago 1"),
       QStringLiteral("txtFormaDePagoP")},
      {"sin moneda", [](PagoCapturado& p) { p.formaPago = "01 - Efectivo"; p.moneda.clear(); },
       QStringLiteral("El campo MonedaP es requerido"), QStringLiteral("txtMonedaP")},
      {"dolares sin tipo de cambio",
       [](PagoCapturado& p) { p.formaPago = "01 - Efectivo"; p.moneda = "USD - Dólar americano"; p.tipoCambio = 0; },
       QStringLiteral("El Tipo de Cambio no puede ser Cero"), QStringLiteral("TDBTipoCambioP")},
      {"dolares al tipo de cambio del peso",
       [](PagoCapturado& p) { p.formaPago = "01 - Efectivo"; p.moneda = "USD - Dólar americano"; p.tipoCambio = 1; },
       QStringLiteral("El Tipo de Cambio de una moneda distinta de MXN no puede ser 1: escriba el del día del pago"),
       QStringLiteral("TDBTipoCambioP")},
      {"dolares a 1.05", [](PagoCapturado& p) {
         // The refusal is for a rate of exactly 1, not for values near it, so 1.05 passes.
         p.formaPago = "01 - Efectivo"; p.moneda = "USD - Dólar americano"; p.tipoCambio = Decimal::De("1.05"); },
       QString(), QString()},
      {"cuenta de 17 digitos",
       [](PagoCapturado& p) { p.formaPago = QStringLiteral("03 - Transferencia electrónica de fondos"); p.ctaOrdenante = "12345678901234567"; },
       QStringLiteral("La cuenta Ordenante no cumple con el patrón que el catálogo c_FormaPago del SAT da a la forma de "
                      "pago 03: [0-9]{10}|[0-9]{16}|[0-9]{18} (CRP20225)."),
       QStringLiteral("txtCtaOrdenante")},
      {"banco extranjero sin nombre",
       [](PagoCapturado& p) { p.formaPago = "01 - Efectivo"; p.rfcEmisorCtaOrd = "XEXX010101000"; },
       QStringLiteral("El campo Nombre del Banco Ordenante es requerido"), QStringLiteral("txtNomBancoOrdExt")},
      // The SAT's pattern of a cheque's ordering account is [0-9]{11}|[0-9]{18} (c_FormaPago), matched whole.
      {"cheque con 11 letras", [](PagoCapturado& p) { p.formaPago = "02 - Cheque nominativo"; p.ctaOrdenante = "ABCDEFGHIJK"; },
       QStringLiteral("La cuenta Ordenante no cumple con el patrón que el catálogo c_FormaPago del SAT da a la forma de "
                      "pago 02: [0-9]{11}|[0-9]{18} (CRP20225)."),
       QStringLiteral("txtCtaOrdenante")},
      {"cheque con 11 dígitos", [](PagoCapturado& p) { p.formaPago = "02 - Cheque nominativo"; p.ctaOrdenante = "12345678901"; },
       QString(), QString()},
      {"cheque con 12 dígitos", [](PagoCapturado& p) { p.formaPago = "02 - Cheque nominativo"; p.ctaOrdenante = "123456789012"; },
       QStringLiteral("La cuenta Ordenante no cumple con el patrón que el catálogo c_FormaPago del SAT da a la forma de "
                      "pago 02: [0-9]{11}|[0-9]{18} (CRP20225)."),
       QStringLiteral("txtCtaOrdenante")},
      {"tarjeta de servicios con cuenta de 15", [](PagoCapturado& p) { p.formaPago = "29 - Tarjeta de servicios"; p.ctaOrdenante = "123456789012345"; },
       QString(), QString()},
      {"transferencia con beneficiaria de 11",
       [](PagoCapturado& p) { p.formaPago = QStringLiteral("03 - Transferencia electrónica de fondos"); p.ctaBeneficiario = "12345678901"; },
       QStringLiteral("La cuenta Beneficiario no cumple con el patrón que el catálogo c_FormaPago del SAT da a la forma de "
                      "pago 03: [0-9]{10}|[0-9]{18} (CRP20226)."),
       QStringLiteral("txtCtaBeneficiario")},
      {"cheque con beneficiaria de letras", [](PagoCapturado& p) { p.formaPago = "02 - Cheque nominativo"; p.ctaBeneficiario = "ABCDEFGHIJ_K"; },
       QString(), QString()},
  };
  const PagoCapturado base = c.Actual();
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    mensajes.mensajes.clear();
    // Without going back to the base, an account or bank left by one case would cause the refusal
    // in the next.
    c.Actual() = base;
    k.cambia(c.Actual());
    const auto r = c.ValidaPagoActual();
    EXPECT_EQ(Ultimo(), k.mensaje);
    // The result is tested before it is read, because it is empty when the payment is valid.
    EXPECT_EQ(r ? r->control : QString(), k.control);
  }
}

// Covers what the search offers, with its filters by customer, date, balance and name, and then
// how the marked rows enter a payment that already holds one of them.
TEST_F(CapturaPagosTest, BusquedaListaLasFacturasPPDConSaldoYAgregaLasMarcadas) {
  // B-1 and B-2 share the generic RFC and differ in name, so only a filter by name can tell them
  // apart.
  Documento("FACTURAS", "B", 1, "PPD", "MXN", "1", "50", "44444444-0000-4000-8000-000000000001", 0,
            QDateTime(QDate::currentDate(), QTime(9, 0)), "XAXX010101000");
  // This filters by series alone, so it must run before B-2 is inserted. In the other order it
  // would rename both, and only the second update would set B-2 right.
  con->Ejecuta("UPDATE FACTURAS SET NOMBRE = 'MOSTRADOR NORTE' WHERE SERIE = 'B'");
  Documento("FACTURAS", "B", 2, "PPD", "MXN", "1", "60", "44444444-0000-4000-8000-000000000002", 0,
            QDateTime(QDate::currentDate(), QTime(9, 0)), "XAXX010101000");
  con->Ejecuta("UPDATE FACTURAS SET NOMBRE = 'MOSTRADOR SUR' WHERE SERIE = 'B' AND FOLIO = 2");
  // Writes each row as series-folio:last installment:balance. "A-1:2:1000" is invoice A-1 with two
  // installments counted and 1000 still owed. Since the rows are joined into one text, their order
  // is checked as well.
  auto lista = [&](AlmacenPagos::Filtro f, std::optional<std::pair<Decimal, Decimal>> saldo = std::nullopt) {
    QStringList v;
    for (const FilaBusqueda& x : c.BuscaDocumentos(f, saldo))
      v << QStringLiteral("%1-%2:%3:%4").arg(x.documento.serie).arg(x.documento.folio).arg(x.ultimaParcialidad).arg(T(x.saldo));
    return v.join(QLatin1Char(' '));
  };
  const QDate hoy = QDate::currentDate();
  struct Caso {
    const char* nombre;
    AlmacenPagos::Filtro filtro;
    std::optional<std::pair<Decimal, Decimal>> saldo;
    QString esperado;
  };
  // Customer AAA010101AAA has balances of 1000, 2000 and 100, so the range from 0 to 500 leaves
  // F-1 alone. The blanks around MOSTRADOR NORTE must not stop it from matching.
  const std::vector<Caso> casos = {
      // PUE, cancelled (CANCELADA 1 or NULL), unstamped, no method, credit notes: out.
      {"todas", {"AAA010101AAA", "", std::nullopt}, std::nullopt, "A-1:2:1000 A-3:0:2000 F-1:0:100"},
      {"hoy", {"AAA010101AAA", "", std::make_pair(hoy, hoy)}, std::nullopt, "F-1:0:100"},
      {"saldo de 0 a 500", {"AAA010101AAA", "", std::nullopt}, std::make_pair(D("0"), D("500")), "F-1:0:100"},
      {"publico en general por nombre", {"XAXX010101000", "  MOSTRADOR NORTE ", std::nullopt}, std::nullopt, "B-1:0:50"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    EXPECT_EQ(lista(k.filtro, k.saldo), k.esperado);
  }
  // The search and the status every list shows follow one rule: what is offered is
  // "Timbrada", and the invoices left out for cancellation show "Cancelada".
  for (const FilaBusqueda& x : c.BuscaDocumentos({"AAA010101AAA", "", std::nullopt}, std::nullopt))
    EXPECT_EQ(EstadoDocumento(*con, "FACTURAS", x.documento.serie, x.documento.folio), "Timbrada") << x.documento.folio;
  for (int folio : {6, 7}) EXPECT_EQ(EstadoDocumento(*con, "FACTURAS", "A", folio), "Cancelada") << folio;
  // Three marked, the second already in the payment: the first is added, then the stop.
  QString a3 = QString::fromLatin1(kUuidA3);
  ASSERT_TRUE(c.AgregaDocRelUUID(a3, QStringLiteral("MATRIZ")));
  // A-3 is still listed although the payment already holds it: the search looks at what is owed,
  // not at what is being captured. The repeat is caught on adding.
  auto filas = c.BuscaDocumentos({"AAA010101AAA", "", std::nullopt}, std::nullopt);
  EXPECT_FALSE(c.AgregaMarcados(filas));
  EXPECT_EQ(Ultimo(), "No hay Documentos seleccionados.");
  // In list order these are A-1, A-3 and F-1. A-1 is added, A-3 is refused as repeated, and F-1 is
  // never reached.
  for (int i : {0, 1, 2}) filas.at(i).marcado = true;
  // False means that the adding stopped early, not that nothing changed: A-1 stays in the payment.
  EXPECT_FALSE(c.AgregaMarcados(filas));
  EXPECT_EQ(Ultimo(), "Ese documento ya está registrado.");
  ASSERT_EQ(c.partidaDR(), 2);
  EXPECT_EQ(c.documentos.at(1).serieF, "A");
  EXPECT_EQ(c.documentos.at(1).folioF, 1);
  EXPECT_EQ(c.documentos.at(1).numParcialidad, 3);
  EXPECT_EQ(c.documentos.at(1).partida, 2);
  EXPECT_EQ(T(c.Actual().monto), "3000");
}

// Both users get temporary folio 1, so the folio alone does not identify the rows; QUIEN has to be
// part of every lookup and delete.
TEST_F(CapturaPagosTest, UnFolioTemporalPorUsuarioYLasFilasDeOtroUsuarioQuedan) {
  Sesion sesionB = sesion;
  // The two sessions differ just in the user name, so any separation between the captures comes
  // from it.
  sesionB.sUsuario = QStringLiteral("OTRO");
  CapturaPagos b{sesionB};
  b.Inicia();
  ASSERT_TRUE(c.AgregaDocRelSerieFolio(QStringLiteral("A"), QStringLiteral("1")));
  ASSERT_TRUE(b.AgregaDocRelSerieFolio(QStringLiteral("A"), QStringLiteral("1")));
  EXPECT_EQ(c.FolioTempDRPago, 1);
  EXPECT_EQ(b.FolioTempDRPago, 1);
  b.BorraTemporales();
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TEMP_PAGOS_DETDR WHERE QUIEN = ?", {sesion.sUsuario}), 1);
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TEMP_IMPUESTOS_PAGOS_DR WHERE QUIEN = ?", {sesion.sUsuario}), 1);
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TEMP_PAGOS_DETDR WHERE QUIEN = 'OTRO'"), 0);
}

// When a statement fails halfway, neither the table nor the capture in memory may keep part of the
// add.
TEST_F(CapturaPagosTest, UnaSentenciaFallidaNoCambiaNadaVisible) {
  // Without the tax table, the prefill of A-1's taxes cannot be written.
  con->Ejecuta("DROP TABLE TEMP_IMPUESTOS_PAGOS_DR");
  EXPECT_FALSE(c.AgregaDocRelSerieFolio(QStringLiteral("A"), QStringLiteral("1")));
  // Only the beginning is compared, so the test does not depend on the rest of the error text.
  EXPECT_TRUE(Ultimo().startsWith("Ha ocurrido un error"));
  EXPECT_EQ(c.partidaDR(), 0);
  // The folio must not advance in memory for an add that was not stored.
  EXPECT_EQ(c.FolioTempDRPago, 0);
  EXPECT_EQ(Filas(), 0);
}

// ---- Totals ----

AlmacenPagos::ImpuestoCaptura Imp(int control, const char* tipo, const char* impuesto, const char* factor,
                                  const char* tasa, const char* base, const char* importe,
                                  std::optional<const char*> equivalencia = "1") {
  AlmacenPagos::ImpuestoCaptura i;
  i.control = control;
  i.tipo = QString::fromLatin1(tipo);
  i.impuesto = QString::fromLatin1(impuesto);
  i.tipoFactor = QString::fromLatin1(factor);
  i.tasa = D(tasa);
  i.base = D(base);
  i.importe = D(importe);
  // Passing std::nullopt leaves equivalencia unset, which is a different input from the default
  // "1"; one of the totals cases needs it.
  if (equivalencia) i.equivalencia = D(*equivalencia);
  return i;
}

// Sets just the key, amount and rate that the totals cases vary, and leaves the other fields at
// their defaults.
PagoCapturado Pago(int control, const char* monto, const char* tipoCambio) {
  PagoCapturado p;
  p.controlRP = control;
  p.monto = D(monto);
  p.tipoCambio = D(tipoCambio);
  return p;
}

// A plain TEST, because the calculation takes its payments and taxes as arguments and needs no
// capture or database.
TEST(TotalesPagos, CasosDeLosTotales) {
  struct Caso {
    const char* nombre;
    std::vector<PagoCapturado> pagos;
    std::vector<AlmacenPagos::ImpuestoCaptura> impuestos;
    // base IVA16, IVA16, base exento, ret IVA, ret ISR, monto total
    std::array<const char*, 6> esperado;
  };
  // A tax is divided by its equivalence and multiplied by the rate of the payment with the same
  // key: 100 / 1 x 20 = 2000, and 100 / 3 x 1 = 33.33. Two payments at rates 1 and 2 give 1 x 1 +
  // 1 x 2 = 3 of ISR and 10 + 20 = 30 in total. An amount of 0.125 ends as 0.12, not 0.13. Taxes
  // whose key matches no payment, such as 9, are left out, as is IVA at another rate.
  const std::vector<Caso> casos = {
      {"1160 en pesos", {Pago(1, "1160", "1")}, {}, {"0", "0", "0", "0", "0", "1160"}},
      {"dolares a 20", {Pago(1, "116", "20")}, {Imp(1, "Traslado", "002", "Tasa", "0.16", "100", "16")},
       {"2000", "320", "0", "0", "0", "2320"}},
      {"equivalencia 3", {Pago(1, "0", "1")}, {Imp(1, "Traslado", "IVA", "Exento", "0", "100", "0", "3")},
       {"0", "0", "33.33", "0", "0", "0"}},
      {"0.125 termina en 0.12", {Pago(1, "0.125", "1")}, {Imp(1, "Retencion", "002", "Tasa", "0.04", "1", "0.125")},
       {"0", "0", "0", "0.12", "0", "0.12"}},
      {"dos pagos a su propio tipo de cambio", {Pago(1, "10", "1"), Pago(2, "10", "2")},
       {Imp(1, "Retencion", "001", "Tasa", "0.1", "10", "1"), Imp(2, "Retencion", "ISR", "Tasa", "0.1", "10", "1")},
       {"0", "0", "0", "0", "3", "30"}},
      {"sin equivalencia ni documento cuenta 1", {Pago(1, "0", "1")},
       {Imp(1, "Traslado", "002", "Tasa", "0.16", "50", "8", std::nullopt)}, {"50", "8", "0", "0", "0", "0"}},
      {"otra tasa, otro impuesto, otro pago", {Pago(1, "0", "1")},
       {Imp(1, "Traslado", "002", "Tasa", "0.106667", "50", "8"), Imp(1, "Traslado", "003", "Tasa", "0.16", "50", "8"),
        Imp(9, "Traslado", "002", "Tasa", "0.16", "50", "8")},
       {"0", "0", "0", "0", "0", "0"}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    const TotalesPago t = CalculaTotalesPagos(k.pagos, k.impuestos);
    // The order must follow the columns of esperado, since the two are compared by index.
    const std::array<Decimal, 6> v = {t.trasBaseIVA16, t.trasImpIVA16, t.trasBaseIVAEx, t.retencionesIVA,
                                      t.retencionesISR, t.montoTotalPagos};
    // Printing the index tells which of the six totals failed; the trace gives only the case.
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(T(v[i]), k.esperado[i]) << i;
  }
}

}  // namespace
