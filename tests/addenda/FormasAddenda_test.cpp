// The addenda forms of a stamped document on the real stamped invoice: the
// search and its messages, the store with the file rewrite, and what a store
// that cannot finish leaves.
#include "common/RecorridoTab.h"
#include "platform/ui/EntradasPersona.h"
#include "addenda/AddendaPrueba.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

#include "addenda/forms/FormaCampos.h"
#include "addenda/forms/RejillaAddenda.h"
#include "addenda/forms/frmAddendaPemex.h"
#include "cfdi/ReglasPac.h"
#include "cfdi/AyudaCfdi33.h"
#include "cfdi/CadenaOriginal33.h"
#include "cfdi/Sello.h"
#include "cfdi/XmlCfdi33.h"
#include "platform/sesion/Sesion.h"

namespace {

// One form of the frame: how to open it, fill its own fields with values that
// need escaping, its key word, its success message and what its addenda must
// hold once in the file (checked on the parsed cfdi:Addenda element).
struct FormaCaso {
  // Also the test's name suffix and part of artefact file names, so it must be unique and hold
  // only letters, digits or underscores.
  const char* nombre;
  std::function<FormaAddenda*(Sesion&)> crea;
  // Runs after the search where the invoice matters, so lines loaded from the invoice are already
  // in the grids when it types.
  std::function<void(FormaAddenda&, const QString& valor)> llena;
  // Matched against the first word of each row from Filas(), and put into a regular expression
  // unescaped, so it must hold no special characters.
  const char* clave;
  const char* exito;
  // Receives the value as typed, before any escaping: the parser undoes the escapes, so text and
  // attributes must come back equal to it.
  std::function<void(const DocumentoXml& addenda, const QString& valor)> revisa;
  // False for Mabe alone, whose window must still be visible after the store.
  bool cierra = true;  // the form closes after a store
  // False for Mabe alone: a folio that doesn't exist then counts as found, with no message.
  bool pruebaExistencia = true;  // the search asks for the stamped document
  // False for Asofarma alone, which FormasConBusquedaDelMarco leaves out of the search tests; the
  // store and tab tests still run on it.
  bool busquedaMarco = true;      // the search is the frame's (messages and all)
};

// The first element of that name in the addenda.
NodoXml Elemento(const DocumentoXml& d, const char* nombre) {
  // A missing element is reported but not fatal, because a function that returns a value can't use
  // ASSERT; the caller goes on with an empty node and its own checks fail too.
  const auto e = d.ElementosPorNombre(QLatin1String(nombre));
  EXPECT_FALSE(e.isEmpty()) << nombre;
  return e.value(0);
}

// A form of fields: every field gets `valor` (numbers 7), then the search's
// load is kept; each capture grid gets one more line of such values.
std::function<FormaAddenda*(Sesion&)> Campos(const DefinicionAddenda& (*def)()) {
  // Captures the function, not its result, so a definition is first asked for when a test opens
  // the form and not while the table is built.
  return [def](Sesion& s) { return CreaFormaAddenda(s, def()); };
}
// Picks the entry by kind of widget. The setter comes from the caller, so form fields and grid
// entries share these rules. Check boxes and date boxes are left as the form set them.
void LlenaEntrada(QWidget* w, const QString& valor, const std::function<void(const QString&)>& fija) {
  auto* combo = qobject_cast<QComboBox*>(w);
  // A validator marks a box that takes numbers, where the free text would not be valid. This test
  // comes first because such a box is also a line edit and would otherwise reach the last branch.
  if (qobject_cast<QLineEdit*>(w) && qobject_cast<QLineEdit*>(w)->validator()) fija("7");
  else if (combo && !combo->isEditable()) combo->setCurrentIndex(0);
  else if (!qobject_cast<QCheckBox*>(w) && !qobject_cast<QDateEdit*>(w)) fija(valor);
}
// The cast is unchecked, so only a form that really is a FormaCampos may use this; Pemex has its
// own filler in the table.
void Llena(FormaAddenda& f, const QString& valor) {
  auto& c = static_cast<FormaCampos&>(f);
  // Iterates over a copy, since FijaValor writes to the form during the loop.
  const ValoresAddenda valores = c.Valores();
  for (auto i = valores.begin(); i != valores.end(); ++i)
    LlenaEntrada(c.Control(i.key()), valor, [&](const QString& v) { c.FijaValor(i.key(), v); });
  for (RejillaAddenda* r : c.rejillas) {
    // A copy again, for the same reason: FijaEntrada changes the entries while they are walked.
    const ValoresAddenda entradas = r->Entradas();
    for (auto i = entradas.begin(); i != entradas.end(); ++i)
      LlenaEntrada(r->Entrada(i.key()), valor, [&](const QString& v) { r->FijaEntrada(i.key(), v); });
    // Turns the entries into a new line after those the search loaded. For Sanofi that makes two
    // invoice lines plus this one, the three details its check expects.
    r->Agregar();
  }
}

// The local static is built once, on first use, and both instantiations at the end draw their
// cases from it.
const std::vector<FormaCaso>& Formas() {
  static const std::vector<FormaCaso> f = {
      {"pemex",
       [](Sesion& s) {
         auto* p = new frmAddendaPemex(s);
         // With no reprint function the store ends in its success message; the reprint has a test
         // of its own.
         p->imprime = nullptr;
         return p;
       },
       [](FormaAddenda& f, const QString& v) { static_cast<frmAddendaPemex&>(f).txtDatos->setPlainText(v + "\n"); },
       "PEMEX", "Información de Addenda PEMEX Almacenada.",
       [](const DocumentoXml& d, const QString& v) { EXPECT_EQ(Elemento(d, "cfdi:Addenda").Texto().trimmed(), v); }},
      {"gamesa", Campos(DefinicionGamesa), Llena, "GAMESA", "Información de Addenda Gamesa Almacenada.",
       [](const DocumentoXml& d, const QString& v) {
         // The same value is checked as element text here and as an attribute below, since the two
         // places escape differently.
         EXPECT_EQ(Elemento(d, "OrdendeCompra").Texto(), v);
         EXPECT_EQ(Elemento(d, "AddendaCFDServicios").Atributo("Version"), v);
       }},
      {"vazed", Campos(DefinicionVazed), Llena, "VAZED", "Información de Addenda Vazed Almacenada.",
       [](const DocumentoXml& d, const QString& v) {
         EXPECT_EQ(Elemento(d, "noPedido").Texto(), v);
         EXPECT_EQ(Elemento(d, "datosAdicionales").Texto(), v);
       }},
      {"sanmina", Campos(DefinicionSanmina), Llena, "SANMINA", "Información de Addenda Sanmina.",
       [](const DocumentoXml& d, const QString& v) {
         const NodoXml ap = Elemento(d, "SANMINA:AP");
         EXPECT_EQ(ap.Atributo("PONumber"), v);
         // Series and folio joined, O and 52375239, taken from the document found and not from
         // what the filler typed.
         EXPECT_EQ(ap.Atributo("InternalInvoiceNumber"), "O52375239");
         // The filler types 7 in number boxes; the rate is written with four decimals.
         EXPECT_EQ(ap.Atributo("ExchangeRate"), "7.0000");
       }},
      {"pepsico", Campos(DefinicionPepsico), Llena, "PEPSICO", "Información de Addenda Pepsico Almacenada.",
       [](const DocumentoXml& d, const QString& v) {
         EXPECT_EQ(Elemento(d, "RequestCFD").Atributo("idPedido"), v);
         EXPECT_EQ(Elemento(d, "Documento").Atributo("tipoDoc"), "7");
         // One concept per line of the invoice.
         EXPECT_EQ(d.ElementosPorNombre("Concepto").size(), 2);
       }},
      {"sanofi", Campos(DefinicionSanofi), Llena, "SANOFI", "Información de Addenda Sanofi Almacenada.",
       [](const DocumentoXml& d, const QString& v) {
         EXPECT_EQ(Elemento(d, "sanofi:OBSERVACIONES").Texto(), v);
         // The 7 typed is padded with zeros to ten digits.
         EXPECT_EQ(Elemento(d, "sanofi:NUM_ORDEN").Texto(), "0000000007");
         // The invoice's two lines, each with its own VAT, and the one added.
         const auto detalles = d.ElementosPorNombre("sanofi:details");
         // A failed ASSERT leaves only this lambda, not the test that called it; the remaining
         // checks of this case are skipped and the test goes on.
         ASSERT_EQ(detalles.size(), 3);
         const auto tasas = d.ElementosPorNombre("sanofi:IMPORTE_IVA");
         EXPECT_EQ(tasas.value(0).Texto(), "1.38");
         EXPECT_EQ(tasas.value(1).Texto(), "136.55");
         // The added line's tax is the typed 7 with two decimals; the two before it come from the
         // invoice.
         EXPECT_EQ(tasas.value(2).Texto(), "7.00");
         EXPECT_EQ(d.ElementosPorNombre("sanofi:UNIDAD_MEDIDA").value(2).Texto(), v);
       }},
      {"mabe", Campos(DefinicionMabe), Llena, "MABE", "Información de Addenda MABE Almacenada.",
       [](const DocumentoXml& d, const QString& v) {
         const NodoXml factura = Elemento(d, "mabe:Factura");
         EXPECT_EQ(factura.Atributo("ordenCompra"), v);
         // The folio goes alone here, without the series that other forms put in front.
         EXPECT_EQ(factura.Atributo("folio"), "52375239");
         EXPECT_EQ(Elemento(d, "mabe:Moneda").Atributo("tipoCambio"), "7.0000");
         // Only the invoice's own two lines: nothing is added to them by the filler.
         EXPECT_EQ(d.ElementosPorNombre("mabe:Detalle").size(), 2);
       },
       false, false},
      {"pilgrims", Campos(DefinicionPilgrims), Llena, "PILGRIMS", "Información de Addenda PILGRIMS Almacenada.",
       [](const DocumentoXml& d, const QString& v) {
         // The boxes take as many characters as the company allows.
         EXPECT_EQ(Elemento(d, "Proceso").Texto(), v.left(2));
         // The limit counts typed characters, not escaped ones. With "segunda captura", Proceso
         // holds "se" and this attribute "segunda ca".
         EXPECT_EQ(Elemento(d, "Partida").Atributo("Pedido"), v.left(10));
         // Both test values are shorter than 30 characters, 21 and 15, so the whole text comes
         // through.
         EXPECT_EQ(Elemento(d, "Material").Texto(), v.left(30).trimmed());
         EXPECT_EQ(Elemento(d, "Referencia").Texto(), "O52375239");
       }},
      {"commsa", Campos(DefinicionCommsa), Llena, "COMMSA", "Información de Addenda COMMSA Almacenada.",
       [](const DocumentoXml& d, const QString& v) {
         const NodoXml e = Elemento(d, "ahmsa:Encabezado");
         EXPECT_EQ(e.Atributo("Correo"), v);
         // This and the company number stay the same for both captures, whatever value is typed.
         EXPECT_EQ(e.Atributo("Moneda"), "MXN");
         EXPECT_EQ(e.Atributo("NumSociedad"), "S001");
         EXPECT_EQ(Elemento(d, "ahmsa:Pedido").Atributo("Num"), v.left(10));
         EXPECT_EQ(Elemento(d, "ahmsa:Recepcion").Texto(), v);
       }},
      {"dupont", Campos(DefinicionDupont), Llena, "DUPONT", "Información de Addenda DUPONT Almacenada.",
       [](const DocumentoXml& d, const QString& v) {
         EXPECT_EQ(Elemento(d, "text").Texto(), v);
         EXPECT_EQ(Elemento(d, "referenceIdentification").Texto(), v);
         EXPECT_EQ(Elemento(d, "uniqueCreatorIdentification").Texto(), "O52375239");
         // The case supplies no date, so the form must have put the day of the run.
         EXPECT_EQ(Elemento(d, "requestForPayment").Atributo("DeliveryDate"),
                   QDate::currentDate().toString("yyyy-MM-dd"));
       }},
      {"asofarma", Campos(DefinicionAsofarma), Llena, "ASOFARMA", "Información de Addenda ASOFARMA Almacenada.",
       [](const DocumentoXml& d, const QString& v) {
         EXPECT_EQ(Elemento(d, "ASONIOSCOC").Atributo("ordenCompra"), v);
         // The invoice's two VAT rows, each with its line, and the one added.
         const auto partidas = d.ElementosPorNombre("Partida");
         // Must be fatal: the lines below index up to 2, and operator[] does not check the range
         // as value() does.
         ASSERT_EQ(partidas.size(), 3);
         EXPECT_EQ(partidas[0].Atributo("ivaAcreditable"), "1.38");
         EXPECT_EQ(partidas[1].Atributo("ivaAcreditable"), "136.55");
         EXPECT_EQ(partidas[2].Atributo("ivaAcreditable"), "7.00");
         EXPECT_EQ(partidas[2].Atributo("Otros"), v);
       },
       true, true, false},
  };
  return f;
}

// Holds the five characters that XML escapes plus letters outside ASCII, so a value pasted
// unescaped or in the wrong encoding breaks the parse or the comparison.
const QString kValor = QStringLiteral("A&B <c> \"d\" 'e' Ñandú");

// Runs each test once per form in the table. Forms are opened anew on the same session, so what
// passes from one to the next is in the database and the file.
class FormasAddenda : public AddendaTimbrada, public ::testing::WithParamInterface<FormaCaso> {
protected:
  void SetUp() override {
    // The base goes first: it prepares the database that the update below changes.
    AddendaTimbrada::SetUp();
    // The Asofarma form knows the invoices' series from branch 1.
    e.con().Ejecuta("UPDATE SUCURSALES SET SERIEFACTURA = 'O' WHERE SUCURSAL = '1'");
  }
  // The caller owns the form and still asks it for its visibility after it closes, so a form must
  // not delete itself on closing.
  std::unique_ptr<FormaAddenda> Abre() { return std::unique_ptr<FormaAddenda>(GetParam().crea(e.sesion)); }
  // Calls the button's handler directly, so the result and its messages are there on return. The
  // defaults are the stamped invoice.
  void Busca(FormaAddenda& f, const QString& serie = "O", const QString& folio = "52375239") {
    f.txtSerie->setText(serie);
    f.txtFolio->setText(folio);
    f.cmdBuscar_Click();
  }
};

}  // namespace

// The forms whose search is the frame's.
class BusquedaAddenda : public FormasAddenda {};

TEST_P(BusquedaAddenda, BusquedaYSusMensajes) {
  // Both series exist but carry a kind the search doesn't take: one is spelled in lower case, the
  // other is of another type. They must give the same message as a series that isn't registered at
  // all.
  e.AgregaSerie("MIN", "facturas", "30001000000500003416");
  e.AgregaSerie("NCA", "NotasCargo", "30001000000500003416");
  // An invoice that exists but was never stamped; the search must answer as it does for folio 1,
  // which has no row.
  Fila(e.con(), "FACTURAS", {{"SUCURSAL", "1"}, {"SERIE", "O"}, {"FOLIO", 7}, {"TOTAL", D("1")}});
  // The folio 99999999999 is made of digits only but exceeds a 32-bit integer, whose maximum is
  // 2147483647, so it must get the same message as 12a.
  const struct {
    const char* nombre;
    const char* serie;
    const char* folio;
    // The complete list in order: an extra message fails the case as much as a missing one.
    QStringList mensajes;
    bool encontrado;
    bool existencia = false;  // decided by the existence test
  } casos[] = {
      {"sin folio: nada cambia", "O", "", {"Ingrese el Folio."}, true},
      {"folio no entero", "O", "12a", {QStringLiteral("El Folio debe ser un número entero.")}, false},
      {"folio fuera de rango", "O", "99999999999", {QStringLiteral("El Folio debe ser un número entero.")}, false},
      {"serie sin CLAFIEL", "ZZ", "1", {"No Existe un Tipo de Documento."}, false},
      {"tipo en minusculas", "MIN", "1", {"No Existe un Tipo de Documento."}, false},
      {"notas de cargo", "NCA", "1", {"No Existe un Tipo de Documento."}, false},
      {"no existe", "O", "1", {"No Existe un Documento con Serie O y con Folio 1."}, false, true},
      {"sin timbrar", "O", "7", {"No Existe un Documento con Serie O y con Folio 7."}, false, true},
      {"timbrada", "O", "52375239", {}, true},
  };
  // One form serves all the cases, so leftovers of an earlier search would show.
  auto f = Abre();
  for (const auto& c : casos) {
    // Each search forgets the document found before.
    Busca(*f, "O", "52375239");
    // Starting from a found document is what gives the flag meaning: false afterwards proves that
    // the search dropped it, and true after an empty folio proves that it was kept.
    ASSERT_TRUE(f->Documento().Encontrado());
    e.mensajes.mensajes.clear();
    Busca(*f, c.serie, c.folio);
    // A form without existence test takes the series' kind alone, silently.
    const bool sinPrueba = c.existencia && !GetParam().pruebaExistencia;
    // For O 1, Mabe must stay silent and count the document as found, while the other forms give
    // the message and find nothing.
    EXPECT_EQ(e.mensajes.Textos(), sinPrueba ? QStringList{} : c.mensajes) << c.nombre;
    EXPECT_EQ(f->Documento().Encontrado(), sinPrueba || c.encontrado) << c.nombre;
  }
  // Without a document found the store asks for a search; with one, for the folio.
  const struct {
    const char* nombre;
    // Written into the folio box after the optional search, so the first case has a folio but no
    // document and the second a document but no folio.
    const char* folioTrasBuscar;
    bool busca;
    QString mensaje;
  } chequeos[] = {
      {"sin buscar", "52375239", false, TextosAddenda::kBusque},
      {"folio borrado", "", true, TextosAddenda::kFolioRequerido},
  };
  for (const auto& c : chequeos) {
    auto g = Abre();
    // The fields are filled first, so an empty field can't be what stops the store.
    GetParam().llena(*g, kValor);
    if (c.busca) Busca(*g);
    g->txtFolio->setText(c.folioTrasBuscar);
    e.mensajes.mensajes.clear();
    g->cmdAlmacenar_Click();
    // Exactly one message: the store stops at the first check that fails. It is fatal because the
    // next lines read element 0.
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << c.nombre;
    EXPECT_EQ(e.mensajes.mensajes[0].texto, c.mensaje) << c.nombre;
    EXPECT_EQ(e.mensajes.mensajes[0].titulo, "Validando Controles") << c.nombre;
    EXPECT_TRUE(Filas().isEmpty()) << c.nombre;
  }
}

TEST_P(FormasAddenda, GuardaReescribeYReemplaza) {
  const FormaCaso& caso = GetParam();
  // Another company's rows of the document stay through every store.
  Fila(e.con(), "ADDENDA", {{"SERIE", "O"}, {"FOLIO", 52375239}, {"PARTIDA", 1}, {"NOMBREADDENDA", "LOREAL"},
                            {"NOMCAMPO", ""}, {"VALORCAMPO", "<Loreal pedido=\"9\"/>"}});
  // Holds the first round's rows, and while empty tells that the first round is running.
  QStringList primeras;
  // Two rounds with different text: the first stores, the second must replace those rows and not
  // add to them.
  for (const QString& valor : {kValor, QStringLiteral("segunda captura")}) {
    auto f = Abre();
    // Shown so that the visibility check after the store tells a closed form from one never
    // opened.
    f->show();
    Busca(*f);
    caso.llena(*f, valor);
    if (primeras.isEmpty()) {
      const QString png = CarpetaTemporal() + QStringLiteral("/%1.png").arg(caso.nombre);
      EXPECT_TRUE(f->grab().save(png, "PNG"));
      GuardaArtefacto(png);
    }
    e.mensajes.mensajes.clear();
    f->cmdAlmacenar_Click();
    EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8(caso.exito)}) << valor.toStdString();
    EXPECT_EQ(f->isVisible(), !caso.cierra);
    const QStringList filas = Filas();
    EXPECT_TRUE(filas.contains("LOREAL 1 <Loreal pedido=\"9\"/>"));
    // The space after the key makes the match cover the whole first word, so the LOREAL row and
    // keys that merely begin alike stay out.
    const QStringList propias = filas.filter(QRegularExpression(QStringLiteral("^%1 ").arg(caso.clave)));
    ASSERT_FALSE(propias.isEmpty());
    // The form's rows must be numbered 1, 2, 3 without gaps; rows left over from the first round
    // would break the sequence in the second.
    for (int i = 0; i < propias.size(); ++i)
      EXPECT_TRUE(propias[i].startsWith(QStringLiteral("%1 %2 ").arg(caso.clave).arg(i + 1))) << propias[i].toStdString();
    if (primeras.isEmpty()) primeras = propias;
    else EXPECT_NE(propias, primeras);
    // The file number follows from the comparison: in the first round primeras was just copied
    // from propias, so it is 1, as in gamesa-1.xml; in the second they differ and it is 2.
    const QString addenda = RevisaReescrito(QStringLiteral("%1-%2.xml").arg(caso.nombre).arg(primeras == propias ? 1 : 2));
    DocumentoXml d;
    // The addenda comes back as a fragment that uses prefixes declared outside it. The wrapper
    // element declares them; without it the parse fails.
    ASSERT_TRUE(d.Carga(QStringLiteral("<r xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" "
                                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">%1</r>")
                            .arg(addenda)));
    EXPECT_EQ(d.Raiz().Hijos().value(0).Nombre(), "cfdi:Addenda");
    // Only the addenda was parsed, so an element of the same name elsewhere in the invoice can't
    // satisfy the check.
    caso.revisa(d, valor);
    // The file carries every company's addenda for the document, not just the one stored last.
    EXPECT_TRUE(addenda.contains("<Loreal pedido=\"9\"/>"));
  }
}

TEST_P(FormasAddenda, NoSeGuardaNadaSiNoPuedeTerminar) {
  const FormaCaso& caso = GetParam();
  // An earlier capture under the form's own key: the row the store would replace, and so the one
  // that would be lost if it stopped halfway.
  Fila(e.con(), "ADDENDA", {{"SERIE", "O"}, {"FOLIO", 52375239}, {"PARTIDA", 1}, {"NOMBREADDENDA", caso.clave},
                            {"NOMCAMPO", ""}, {"VALORCAMPO", "<Anterior/>"}});
  // Writes the file with the earlier addenda first, so there is a known state on disk to compare
  // with.
  ASSERT_TRUE(GeneraXMLTimbrado40(e.sesion, "O", 52375239).escrito);
  const QByteArray archivoAntes = LeeArchivo(archivo);
  const QStringList filasAntes = Filas();
  const struct {
    const char* nombre;
    // Applied after the search and the filling, so the failure strikes in the store and not
    // before.
    std::function<void(FormaAddenda&)> prepara;
    QString mensaje;
  } casos[] = {
      {"cfdi 3.2",
       [&](FormaAddenda&) { e.con().Ejecuta("UPDATE FACTURAS SET VersionCFDI = '3.2' WHERE SERIE = 'O'"); },
       QStringLiteral("Aún no es Posible Regenerar Documentos Versión 3.2")},
      {"falla tras borrar",
       [](FormaAddenda& f) { f.trasBorrar = [] { throw ErrorBD{QStringLiteral("conexión perdida"), {}}; }; },
       QStringLiteral("conexión perdida")},
  };
  for (const auto& c : casos) {
    auto f = Abre();
    Busca(*f);
    caso.llena(*f, kValor);
    c.prepara(*f);
    e.mensajes.mensajes.clear();
    f->cmdAlmacenar_Click();
    // The text of the thrown error must reach the user as it is, with no success message beside
    // it.
    EXPECT_EQ(e.mensajes.Textos(), QStringList{c.mensaje}) << c.nombre;
    // Rows and file are checked together, because they must not come to disagree: either both
    // change or neither does.
    EXPECT_EQ(Filas(), filasAntes) << c.nombre;
    EXPECT_EQ(LeeArchivo(archivo), archivoAntes) << c.nombre;
    // Puts the version back so the next case gets past the version check and reaches its own
    // failure.
    e.con().Ejecuta("UPDATE FACTURAS SET VersionCFDI = '4.0' WHERE SERIE = 'O'");
  }
}

// Names each test after its form, so a failure reads as the form's name and not as an index.
INSTANTIATE_TEST_SUITE_P(Formas, FormasAddenda, ::testing::ValuesIn(Formas()),
                         [](const auto& i) { return std::string(i.param.nombre); });
// Returns copies, as the filtered list has no lasting owner; ValuesIn keeps its own.
std::vector<FormaCaso> FormasConBusquedaDelMarco() {
  std::vector<FormaCaso> f;
  for (const FormaCaso& c : Formas())
    if (c.busquedaMarco) f.push_back(c);
  return f;
}
// GoogleTest instantiates each suite by its own name, so the derived one needs this line. The
// tests of the base suite are not run again here.
INSTANTIATE_TEST_SUITE_P(Formas, BusquedaAddenda, ::testing::ValuesIn(FormasConBusquedaDelMarco()),
                         [](const auto& i) { return std::string(i.param.nombre); });

// A Pemex text too long for a line, or one the search never reached: nothing deleted.
TEST_F(AddendaTimbrada, PemexTextoLargoNoBorraNada) {
  // The earlier row is the evidence: it can only survive if the length is checked before the
  // delete or the delete is undone.
  Fila(e.con(), "ADDENDA", {{"SERIE", "O"}, {"FOLIO", 52375239}, {"PARTIDA", 1}, {"NOMBREADDENDA", "PEMEX"},
                            {"NOMCAMPO", ""}, {"VALORCAMPO", "anterior"}});
  frmAddendaPemex f(e.sesion);
  f.imprime = nullptr;
  f.txtSerie->setText("O");
  f.txtFolio->setText("52375239");
  f.cmdBuscar_Click();
  f.txtDatos->setPlainText(QString(8001, u'x'));
  e.mensajes.mensajes.clear();
  f.cmdAlmacenar_Click();
  EXPECT_EQ(e.mensajes.Textos(),
            QStringList{QStringLiteral("La línea 1 de la addenda tiene 8001 caracteres y no caben más de 8000; no se guardó nada.")});
  EXPECT_EQ(Filas(), QStringList{"PEMEX 1 anterior"});
}

// The reprint follows the store, with the found document; a failed reprint keeps
// the success message back.
TEST_F(AddendaTimbrada, PemexReimprimeElDocumentoEncontrado) {
  // Both outcomes of the reprint; the form and the list of prints are new in each round.
  for (bool imprime : {true, false}) {
    frmAddendaPemex f(e.sesion);
    std::vector<DocumentoAddenda> impresos;
    f.imprime = [&](Sesion&, const DocumentoAddenda& d) {
      impresos.push_back(d);
      return imprime;
    };
    f.txtSerie->setText("O");
    f.txtFolio->setText("52375239");
    f.cmdBuscar_Click();
    f.txtFolio->setText("1");  // edited after the search: the document found is stored
    e.mensajes.mensajes.clear();
    f.cmdAlmacenar_Click();
    // One reprint per store, whatever it returns. Fatal because element 0 is read next.
    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_EQ(impresos[0].sSerieDoc, "O");
    // The box said 1 when the store ran, so this folio can only come from the document found by
    // the search.
    EXPECT_EQ(impresos[0].lFolioDoc, 52375239);
    EXPECT_EQ(impresos[0].sTablaDoc, "FACTURAS");
    EXPECT_EQ(e.mensajes.Textos(),
              imprime ? QStringList{QStringLiteral("Información de Addenda PEMEX Almacenada.")} : QStringList{});
  }
}

// A stamped CFDI 3.3 invoice: the Pemex form stores its addenda and has the file
// rewritten by the 3.3 stamped writer; less its cfdi:Addenda the file is the
// stamped file as issued, valid against the SAT's 3.3 schema, its SAT transform
// the stored string.
TEST(AddendaCfdi33, SeGuardaYElArchivoSeReescribe) {
  // Builds its own environment, as the stamped invoice of the fixture is a 4.0 document.
  EntornoCfdi e;
  // A stored 3.3 document was stamped before the SAT stopped taking 3.3.
  const PacAntesDeAbril2023 epoca;
  PacFalso pac;
  pac.ConfiguraDfacture(e.sesion);
  DocumentoBase33(e, Casos33().front());
  // The order matters: the seal is computed over the original string, and the XML carries the
  // seal.
  ASSERT_TRUE(GeneraCadenaOriginal33(e.sesion, "A", 10));
  GeneraSello(e.sesion, "A", 10);
  const ResultadoXML emitido = GeneraXML33(e.sesion, "A", 10);
  ASSERT_TRUE(emitido.timbrado && emitido.escrito) << emitido.error.toStdString();
  // The bytes are kept now, because the store rewrites this same path.
  const QByteArray timbrado = LeeArchivo(emitido.archivo);
  e.con().Ejecuta("UPDATE FACTURAS SET CANCELADA = 0 WHERE SERIE = 'A' AND FOLIO = 10");
  e.mensajes.mensajes.clear();
  frmAddendaPemex f(e.sesion);
  f.imprime = nullptr;
  f.txtSerie->setText("A");
  f.txtFolio->setText("10");
  f.cmdBuscar_Click();
  // The search's messages are printed on failure, as they tell why the document wasn't found.
  ASSERT_TRUE(f.Documento().Encontrado()) << e.mensajes.Textos().join('|').toStdString();
  f.txtDatos->setPlainText("Pedido 7 de O'Hara\n");
  f.cmdAlmacenar_Click();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Información de Addenda PEMEX Almacenada."});
  const QByteArray xml = LeeArchivo(emitido.archivo);
  GuardaArtefacto(emitido.archivo, "addenda-cfdi33-A10.xml");
  DocumentoXml d;
  ASSERT_TRUE(d.CargaBytes(xml));
  // Exactly one: a rewrite must not leave a second addenda element in the file.
  ASSERT_EQ(d.ElementosPorNombre("cfdi:Addenda").size(), 1);
  EXPECT_TRUE(d.ElementosPorNombre("cfdi:Addenda").value(0).Texto().contains("Pedido 7 de O'Hara")) << xml.toStdString();
  const QByteArray sinAddenda = SinAddenda(xml);
  // Compared byte by byte, so even a change in spacing or attribute order outside the addenda
  // fails.
  EXPECT_EQ(sinAddenda, timbrado);
  EXPECT_EQ(ErroresEsquema33(sinAddenda), "");
  EXPECT_EQ(CadenaSat33(sinAddenda),
            e.con().Escalar("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 10").toString());
}

// Tab follows the screen in each addenda form: every box in view is reached,
// in the order it reads, before its buttons.
TEST_P(FormasAddenda, TabSigueLaPantalla) {
  EntradasPersona::FechasComoSeTeclean();  // as the program runs
  auto f = Abre();
  // Qt gives the focus by Tab only to visible widgets, so the form must be shown before the walk.
  f->show();
  RevisaQueSigueLaPantalla(*f, RecorridoTab(*f), {"txtSerie", "txtFolio", "cmdBuscar", "cmdAlmacenar"},
                           {"cmdAlmacenar", "cmdSalir"});
}
