/*
 * Runs the document commands and the cancellation sweep on a seeded database and checks which
 * messages, questions and service calls come out. Contexto turns a row of a real search into a
 * command context, and Ejecuta passes it to EjecutaComandoDocumento with services that write down
 * their calls instead of acting. Answers to questions are queued with Responde before the command
 * that asks them. Messages, questions and calls pile up within a test, so a step that compares a
 * whole list either clears it first or counts on the earlier entries.
 */
#include <gtest/gtest.h>

#include "EntornoDocumentos.h"
#include "documents/BusquedaDocumentos.h"
#include "documents/ComandosDocumentos.h"
#include "documents/TiposDocumento.h"
#include "platform/db/Conexion.h"

namespace {

// Records what the commands hand to their services.
struct Servicios {
  // One line of text per call, in order of arrival, so one list comparison checks the calls, their
  // arguments and their order.
  QStringList llamadas;
  // Empty until abreCancelacion runs; a later call overwrites the earlier data.
  std::optional<DatosCancelacion> cancelacion;
  // The lambdas capture this, so the object must outlive the services it returns. Sets from
  // repeated calls write to the same list.
  ServiciosDocumentos Dame() {
    ServiciosDocumentos s;
    // Serie A, folio 5 and modo PASIVA give "Estatus A5 PASIVA". The true it returns means that a
    // failed query is not tried here.
    s.consultaEstatusSAT = [this](Sesion&, const QString& serie, int folio, const QString& modo) {
      llamadas << QStringLiteral("Estatus %1%2 %3").arg(serie).arg(folio).arg(modo);
      return true;
    };
    s.abreCancelacion = [this](Sesion&, const DatosCancelacion& d) {
      llamadas << QStringLiteral("Cancelacion %1%2").arg(d.SerieCan).arg(d.FolioCan);
      cancelacion = d;
    };
    // The three texts go in with one arg call, so a percent sign inside one of them is not taken
    // for a later marker. The folio then fills %4, as in "Muestra PDF FACTURAS A1".
    s.muestraDocumento = [this](Sesion&, const QString& modo, const QString& tabla, const QString& serie, int folio) {
      llamadas << QStringLiteral("Muestra %1 %2 %3%4").arg(modo, tabla, serie).arg(folio);
    };
    s.enviaCorreo = [this](Sesion&, const QString& tabla, const QString& serie, int folio, const QString& nombre,
                           const QString& correo) {
      llamadas << QStringLiteral("Correo %1 %2%3 %4 %5").arg(tabla, serie).arg(folio).arg(nombre, correo);
    };
    s.buscar = [this] { llamadas << QStringLiteral("Buscar"); };
    return s;
  }
};

// GoogleTest builds a new fixture for each test, so the recorded calls start out empty.
class Comandos : public ::testing::Test {
protected:
  void SetUp() override {
    SiembraDocumentos(e);
    // Lets the tests run the commands without naming single permissions; CadaNegativaDePermiso
    // clears the map to get the refusals.
    e.sesion.permisos[QStringLiteral("p_todo")] = 1;
  }
  // The context of the listed invoices with the row of (serie, folio) selected.
  ContextoComando Contexto(const QString& serie, int folio) {
    FiltrosDocumentos f;
    f.sucursal = QStringLiteral("1");
    f.tipo = TipoPorTabla(QStringLiteral("FACTURAS"));
    ContextoComando c;
    c.tipo = f.tipo;
    c.textoTipo = QStringLiteral("Facturas");
    c.listaVacia = false;
    // Searches the seeded data instead of building a row by hand, so DeCeldas gets its cells in
    // the order the search gives them. With no match, fila stays empty.
    for (const QStringList& fila : BuscaDocumentos(e.con(), f))
      if (fila[kColSerie] == serie && fila[kColFolio].toInt() == folio) c.fila = FilaDocumento::DeCeldas(fila);
    // EXPECT and not ASSERT, because ASSERT macros return without a value and do not compile in a
    // function that returns one. After a miss the test goes on with a context that has no row.
    EXPECT_TRUE(c.fila.has_value());
    return c;
  }
  void Ejecuta(ComandoDocumento c, const ContextoComando& ctx) {
    EjecutaComandoDocumento(e.sesion, c, ctx, sv.Dame());
  }
  // Searches again at each call, so it shows the state after the command and not the one held in
  // an old context. A document that is not found gives an empty string, which matches none of the
  // expected states.
  QString Estado(const QString& serie, int folio) {
    FiltrosDocumentos f;
    f.sucursal = QStringLiteral("1");
    f.tipo = TipoPorTabla(QStringLiteral("FACTURAS"));
    for (const QStringList& fila : BuscaDocumentos(e.con(), f))
      if (fila[kColSerie] == serie && fila[kColFolio].toInt() == folio) return fila[kColStatus];
    return {};
  }
  // Adds a receipt header and one detail line that ties it to the invoice serieF/folioF. Pago("P",
  // 2, 0, "A", 1) is the active receipt P2 citing invoice A1; cancelada 1 makes the receipt a
  // cancelled one.
  void Pago(const char* serie, int folio, int cancelada, const char* serieF, int folioF) {
    Fila(e.con(), "PAGOS", {{"SUCURSAL", 1}, {"SERIE", serie}, {"FOLIO", folio}, {"CANCELADA", cancelada},
                            {"SUBTOTAL", D("0")}, {"TOTALIMPUESTO", D("0")}, {"CLIENTE", "1"}, {"NOMBRE", "X"},
                            {"COLONIA", ""}, {"CIUDAD", ""}, {"ESTADO", ""}, {"CP", "42501"}, {"RFC", "X"},
                            {"REGIMEN", "601"}, {"NUMCTAPAG", ""}, {"METODOPAGO", "PPD"}, {"LUGAREXPEDICION", "42501"}});
    Fila(e.con(), "PAGOS_DETDR", {{"SERIE", serie}, {"FOLIO", folio}, {"PARTIDA", 1}, {"SERIEF", serieF},
                                  {"FOLIOF", folioF}});
  }
  EntornoCfdi e;
  Servicios sv;
};

TEST_F(Comandos, CadaNegativaDePermiso) {
  e.sesion.permisos.clear();
  // The one flag left grants none of the five commands in the table.
  e.sesion.permisos[QStringLiteral("p_visualizar_documentos")] = 1;
  const ContextoComando c = Contexto("A", 1);
  const struct {
    ComandoDocumento comando;
    const char* texto;
  } casos[] = {
      {ComandoDocumento::Cancelar, "ADMIN no tiene permisos para Cancelar Documentos"},
      {ComandoDocumento::EstatusSAT, "ADMIN no tiene permisos para Consultar el Status de Documentos en el SAT"},
      {ComandoDocumento::DuplicarXML, "ADMIN no tiene permisos para Duplicar XML"},
      {ComandoDocumento::VisualizarPDF, "ADMIN no tiene permisos para visualizar PDF"},
      {ComandoDocumento::Enviar, "ADMIN no tiene permisos para Enviar Documentos"},
  };
  for (const auto& caso : casos) {
    // Emptied for each case, so a size of 1 means that this command gave exactly one message.
    e.mensajes.mensajes.clear();
    Ejecuta(caso.comando, c);
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u);
    EXPECT_EQ(e.mensajes.mensajes[0].texto, QString::fromUtf8(caso.texto));
    EXPECT_EQ(e.mensajes.mensajes[0].titulo, "TRAMELOX");
    EXPECT_EQ(e.mensajes.mensajes[0].icono, Icono::Informacion);
  }
  // Its own flag grants each command.
  e.sesion.permisos[QStringLiteral("p_visualizarpdf_documentos")] = 1;
  Ejecuta(ComandoDocumento::VisualizarPDF, c);
  // The whole list is compared, so this also shows that the five refused commands reached no
  // service.
  EXPECT_EQ(sv.llamadas, QStringList{"Muestra PDF FACTURAS A1"});
}

TEST_F(Comandos, ListaVaciaOSinFilaNoHacenNada) {
  // Walks the command table itself, so a command added there is covered too. The two guards are
  // tried apart: first an empty list with a row still set, then a filled list with no row.
  for (const DefComandoDocumento& d : ComandosDocumentos()) {
    ContextoComando vacia = Contexto("A", 1);
    vacia.listaVacia = true;
    Ejecuta(d.comando, vacia);
    ContextoComando sinFila = Contexto("A", 1);
    sinFila.fila.reset();
    Ejecuta(d.comando, sinFila);
  }
  EXPECT_TRUE(sv.llamadas.isEmpty()) << sv.llamadas.join(", ").toStdString();
  EXPECT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join('\n').toStdString();
  EXPECT_TRUE(e.mensajes.preguntas.empty());
}

TEST_F(Comandos, PagoActivoImpideCancelar) {
  Pago("P", 1, 1, "A", 1);
  Pago("P", 2, 0, "A", 1);
  Pago("P", 3, 1, "A", 1);
  Pago("P", 4, 0, "A", 2);  // an active receipt citing a cancelled invoice
  // A1 is cited by P1, P2 and P3, and the cancelled P1 must be passed over to name P2. A2 is
  // itself cancelled, yet the payment text is expected, so the payment check has to come before
  // the check for an already cancelled document.
  for (const auto& [folio, pago] : {std::pair{1, "P2"}, std::pair{2, "P4"}}) {
    e.mensajes.mensajes.clear();
    sv.llamadas.clear();
    Ejecuta(ComandoDocumento::Cancelar, Contexto("A", folio));
    EXPECT_EQ(e.mensajes.Textos(),
              QStringList{QStringLiteral("El Documento con Serie A y Folio %1 No puede ser Cancelado ya que "
                                         "cuenta con el Pago %2 Activo.")
                              .arg(folio)
                              .arg(QLatin1String(pago))});
    // The refusal still runs the search again.
    EXPECT_EQ(sv.llamadas, QStringList{"Buscar"});
  }
  EXPECT_TRUE(e.mensajes.preguntas.empty());
}

TEST_F(Comandos, SoloPagosCanceladosPermitenCancelar) {
  Pago("P", 1, 1, "A", 1);
  Pago("P", 3, 1, "A", 1);
  e.mensajes.Responde({true});
  Ejecuta(ComandoDocumento::Cancelar, Contexto("A", 1));
  ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(e.mensajes.preguntas[0].texto, "¿Está Seguro de Cancelar el Documento con Serie A y Folio 1 de Facturas ?");
  EXPECT_EQ(e.mensajes.preguntas[0].titulo, "Confirmación");
  // With a fiscal folio the command just hands the data on; no Buscar follows, unlike in the
  // internal cancellation.
  EXPECT_EQ(sv.llamadas, QStringList{"Cancelacion A1"});
  ASSERT_TRUE(sv.cancelacion);
  EXPECT_EQ(sv.cancelacion->SucursalCan, "1");
  EXPECT_EQ(sv.cancelacion->TotalFacCan, 1160.0);
  EXPECT_EQ(sv.cancelacion->UUIDCan, kUuidA1);
  EXPECT_EQ(sv.cancelacion->TipoDocumentoCan, "FACTURAS");
  EXPECT_EQ(sv.cancelacion->RFCReceptorCan, "CNO010101AA1");
}

TEST_F(Comandos, CancelacionInternaMarcaSoloElEncabezado) {
  // Joins both columns into one string to compare before and after. COALESCE is needed because a
  // NULL operand would turn the whole concatenation into NULL and hide the other column.
  const auto datos = [&] {
    return e.con().Escalar("SELECT COALESCE(UUID, '') || '|' || COALESCE(CODIGOCANCELACION, '') FROM "
                           "DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 4").toString();
  };
  const QString antes = datos();
  e.mensajes.Responde({true});
  Ejecuta(ComandoDocumento::Cancelar, Contexto("A", 4));
  ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(e.mensajes.preguntas[0].texto,
            "El Documento no cuenta con un Folio Fiscal. ¿Desea realizar una Cancelación Interna al Documento con "
            "Serie A y Folio 4 de Facturas ?");
  EXPECT_EQ(sv.llamadas, QStringList{"Buscar"});
  EXPECT_EQ(Estado("A", 4), "Cancelada");
  EXPECT_EQ(datos(), antes);
  // Only that header.
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM FACTURAS WHERE CANCELADA = 1").toInt(), 2);
}

TEST_F(Comandos, SinFolioFiscalNoLlevaAlFormularioDeMotivo) {
  // The answers are used in order: no to the internal cancellation, then yes to the question that
  // leads to the form. The document must keep its state, as nothing is cancelled yet.
  e.mensajes.Responde({false, true});
  Ejecuta(ComandoDocumento::Cancelar, Contexto("A", 4));
  EXPECT_EQ(e.mensajes.preguntas.size(), 2u);
  EXPECT_EQ(sv.llamadas, QStringList{"Cancelacion A4"});
  EXPECT_EQ(sv.cancelacion->UUIDCan, "");
  EXPECT_EQ(Estado("A", 4), "Sin Timbrar");
}

TEST_F(Comandos, CanceladoYEnProceso) {
  Ejecuta(ComandoDocumento::Cancelar, Contexto("A", 2));
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"El Documento ya ha sido Cancelado."});
  EXPECT_TRUE(e.mensajes.preguntas.empty());

  const QString pregunta = QStringLiteral(
      "El Documento se encuentra en Proceso de Cancelación. ¿Desea Consultar el Nuevo Status en el SAT del Documento "
      "con Serie A y Folio 5 de Facturas ?");
  e.mensajes.Responde({true});
  Ejecuta(ComandoDocumento::Cancelar, Contexto("A", 5));
  EXPECT_EQ(e.mensajes.preguntas.back().texto, pregunta);
  // The query has to come before the search, or the list would show the old state.
  EXPECT_EQ(sv.llamadas, (QStringList{"Estatus A5 PASIVA", "Buscar"}));

  // "No" ends the command: a request in process is not sent again.
  sv.llamadas.clear();
  e.mensajes.preguntas.clear();
  // One question is expected but two answers are queued: a second question would get a yes and
  // show up in the count or the calls.
  e.mensajes.Responde({false, true});
  Ejecuta(ComandoDocumento::Cancelar, Contexto("A", 5));
  EXPECT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_TRUE(sv.llamadas.isEmpty()) << sv.llamadas.join("|").toStdString();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"El Documento ya ha sido Cancelado."});  // the first case's, alone
}

TEST_F(Comandos, EstatusSatNoRefrescaLaLista) {
  // Run from its own command, the query is not followed by Buscar; after the same query from
  // Cancelar on A5 it is.
  Ejecuta(ComandoDocumento::EstatusSAT, Contexto("B", 9));
  Ejecuta(ComandoDocumento::DuplicarXML, Contexto("A", 1));
  EXPECT_EQ(sv.llamadas, (QStringList{"Estatus B9 PASIVA", "Muestra XML FACTURAS A1"}));
}

TEST_F(Comandos, TextosDelCorreoEnOrden) {
  // Each reason told by itself: the document's state, or the client's address.
  const auto sinTimbre = [](const char* estado) {
    return QStringLiteral("No se puede enviar el Documento, ya que el CFDI no está Timbrado (su estado es \"%1\").")
        .arg(QString::fromUtf8(estado));
  };
  const QString sinCorreo = QStringLiteral(
      "No se puede enviar el Documento, ya que el cliente no cuenta con un correo; regístrelo en su ficha de cliente.");
  const QString sinAjustes = QStringLiteral(
      "Primero debe configurar el envío de correos en \"Contribuyente\", pestaña \"Configuración de Correo\": "
      "servidor SMTP, correo remitente y puerto, y usuario y contraseña si el servidor requiere autenticación.");
  // Not stamped (and settings incomplete too): the first text wins.
  Ejecuta(ComandoDocumento::Enviar, Contexto("A", 4));
  // In cancellation, with an address.
  Ejecuta(ComandoDocumento::Enviar, Contexto("A", 5));
  // Stamped without an address.
  ContextoComando sinDireccion = Contexto("", 7);
  // Clears the address in the context alone, so the command has to judge by the row it is given.
  sinDireccion.fila->correo.clear();
  Ejecuta(ComandoDocumento::Enviar, sinDireccion);
  // Stamped with an address, settings incomplete.
  Ejecuta(ComandoDocumento::Enviar, Contexto("A", 1));
  // The four cases fix the order of the checks: stamp first, then address, then mail settings. A4
  // fails on the stamp although the settings are incomplete as well, and A1 gets as far as the
  // settings.
  EXPECT_EQ(e.mensajes.Textos(),
            (QStringList{sinTimbre("Sin Timbrar"), sinTimbre("En Proceso De Cancelación"), sinCorreo, sinAjustes}));
  EXPECT_TRUE(sv.llamadas.isEmpty());

  // The account counts only when the server requires authentication.
  struct Caso {
    int autenticacion;
    const char* usuario;
    bool completos;
  };
  // An empty user is accepted with authentication 0 and refused with 1. The other settings stay
  // the same, so the account alone decides.
  for (const Caso c : {Caso{0, "", true}, Caso{1, "", false}, Caso{1, "facturas", true}}) {
    e.con().Ejecuta("UPDATE VARSIS SET DOMINIO = '127.0.0.1', REMITENTE = 'facturas@example.com', "
                    "REQUIEREAUTENTICACION = ?, USUARIOCORREO = ?, PASSWORDCORREO = 'x', PUERTOCORREO = '25'",
                    {c.autenticacion, QString::fromLatin1(c.usuario)});
    e.mensajes.mensajes.clear();
    sv.llamadas.clear();
    Ejecuta(ComandoDocumento::Enviar, Contexto("A", 1));
    EXPECT_EQ(e.mensajes.Textos(), c.completos ? QStringList() : QStringList{sinAjustes}) << c.autenticacion << c.usuario;
    EXPECT_EQ(sv.llamadas, c.completos ? QStringList{"Correo FACTURAS A1 COMERCIAL DEL NORTE cliente@example.com"}
                                       : QStringList());
  }
}

TEST_F(Comandos, BarridoAlCargar) {
  e.mensajes.Responde({true});
  BarridoEstatusCancelacion(e.sesion, sv.Dame());
  ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(e.mensajes.preguntas[0].texto,
            "Tiene Documentos con Estatus \"En Proceso De Cancelación\", Puede mandar a Consultar Nuevamente su "
            "Estatus, ¿Desea Consultar el Estatus de sus Documentos.?");
  EXPECT_EQ(e.mensajes.preguntas[0].titulo, "Confirmación");
  // One call is expected for the whole sweep. Just its ending is compared, which leaves the
  // document's serie and folio open.
  ASSERT_EQ(sv.llamadas.size(), 1u);
  EXPECT_TRUE(sv.llamadas[0].endsWith(" MASIVO"));

  // Nothing left in cancellation: no question.
  e.con().Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ''");
  e.mensajes.preguntas.clear();
  BarridoEstatusCancelacion(e.sesion, sv.Dame());
  EXPECT_TRUE(e.mensajes.preguntas.empty());
}

TEST_F(Comandos, SinServicioDiceQueNoEstaDisponible) {
  // No service is assigned, so the command must answer with one message that names it instead of
  // calling an empty function.
  ServiciosDocumentos nada;
  EjecutaComandoDocumento(e.sesion, ComandoDocumento::EstatusSAT, Contexto("A", 1), nada);
  ASSERT_EQ(e.mensajes.Textos().size(), 1u);
  EXPECT_TRUE(e.mensajes.Textos()[0].contains("Estatus SAT"));
}

TEST_F(Comandos, FallaDeLaBaseDeDatosSeReporta) {
  // Removes the table that ties receipts to invoices, so Cancelar meets a database error. The test
  // means nothing if the table stays, hence ASSERT.
  ASSERT_TRUE(e.con().BorraTabla("PAGOS_DETDR"));
  Ejecuta(ComandoDocumento::Cancelar, Contexto("A", 1));
  ASSERT_EQ(e.mensajes.Textos().size(), 1u);
  EXPECT_TRUE(e.mensajes.Textos()[0].startsWith("No se pudo completar \"Cancelar Documento\""));
  EXPECT_EQ(e.mensajes.mensajes[0].icono, Icono::Exclamacion);
  // Still usable.
  Ejecuta(ComandoDocumento::VisualizarPDF, Contexto("A", 1));
  // The PDF call stands alone, so the failed cancellation reached no service, not even Buscar.
  EXPECT_EQ(sv.llamadas, QStringList{"Muestra PDF FACTURAS A1"});
}

}  // namespace
