// A foreign-trade document on the whole road: the capture's scratch rows, the
// issue checks, the save, the original string and the XML (checked with the
// SAT's schemas and transform and the seal), the stamped file, the printout query
// and the clean-ups after an issue and a preview.
#include "capture/ComercioExteriorPrueba.h"
#include "capture/comercioexterior/ModComplementoCE.h"
#include "capture/emision/ComandosEmision.h"
#include "capture/emision/GuardaDocumento.h"
#include "cfdi/PacFalso.h"
#include "cfdi/XmlCfdi40.h"
#include "cfdi/comercioexterior/ComercioExterior.h"
#include "platform/xml/DocumentoXml.h"
#include "reports/AyudaImpresion.h"
#include "reports/ConsultaReporteCE.h"

namespace {

// GuardaCapturaCE stores the scratch rows under this value in FOLIO_TEMP, and Exportacion() puts
// the same value in folioTempCaptura. The two must agree, because the scratch rows carry no series
// or folio yet and the user and this key are what lead a document to its capture.
constexpr int kClave = 5;  // the capture key of the tests' invoice form

// Amounts come in as text and go through Decimal::De, so a value such as 10.125 never passes
// through a binary double. The line starts with objetoImp 01 and no cuenta predial, which the
// complement's rules accept; ReglasDelDocumento changes those two fields afterwards. The
// description is built from the article key, and the printout test looks for it in capitals, once
// per line.
LineaPartida Linea(const char* articulo, const char* cantidad, const char* precio, const char* importe, int control,
                   const char* claveProdServ) {
  LineaPartida l;
  l.articulo = QString::fromLatin1(articulo);
  l.descripcion = QStringLiteral("artículo ") + l.articulo;
  l.cantidad = Decimal::De(QString::fromLatin1(cantidad));
  l.unidad = QStringLiteral("PIEZA");
  l.precio = Decimal::De(QString::fromLatin1(precio));
  l.importe = Decimal::De(QString::fromLatin1(importe));
  l.claveProdServ = QString::fromLatin1(claveProdServ);
  l.claveUnidad = QStringLiteral("H87");
  l.control = control;
  l.objetoImp = QStringLiteral("01");
  return l;
}

// A transfer of goods of a third party (motive 05, an owner) to Monterrey, the
// recipient in Mexico City.
CapturaCE CapturaTraslado() {
  // Starts from the export's general row and replaces the values that differ, so a column not
  // listed below keeps the export's value. Two of these matter to the expected XML: the
  // recipient's exterior number stays 5, and NUMEROCERTIFICADOORIGEN stays filled while
  // CERTIFICADOORIGEN becomes 0, which proves that the number is left out of the XML when there is
  // no certificate.
  CapturaCE c;
  c.general = GeneralExportacion();
  for (auto& [columna, valor] : c.general) {
    const std::pair<const char*, QVariant> cambios[] = {
        {"MOTIVOTRASLADO", "05"}, {"PNUMREGIDTRIB", "123456789"}, {"TOTALUSD", D("30.38")}, {"PRESIDENCIAFISCAL", "Estados Unidos (los)"},
        {"DNUMREGIDTRIB", ""}, {"DNOMBRE", "Almacenes Roma"}, {"DCALLE", "Orizaba 10"}, {"DCOLONIA", "San Ángel"},
        {"DLOCALIDAD", "Ciudad de México"}, {"DMUNICIPIO", "Álvaro Obregón"}, {"DESTADO", "Ciudad de México"},
        {"DPAIS", "México"}, {"DCODIGOPOSTAL", "01000"}, {"CERTIFICADOORIGEN", "0"}};
    // Values are replaced by column name, so the order of the general row does not matter. A name
    // that the general row lacks changes nothing and raises no error, so a misspelt column here
    // would quietly leave the export's value in place.
    for (const auto& [c2, v] : cambios)
      if (columna == QLatin1String(c2)) valor = v;
  }
  // A unit value with three decimals, as 2.0 writes it; the unit is the fraction's (UMT).
  c.mercancias = {{{"NOIDENTIFICACION", "LAP-01"}, {"FRACCIONARANCELARIA", "0101210100"}, {"CANTIDADADUANA", D("3")},
                   {"UNIDADADUANA", "07"}, {"VALORUNITARIOADUANA", D("10.125")}, {"VALORDOLARES", D("30.38")}}};
  // The single good is worth 3 x 10.125 = 30.375, captured as 30.38, and TOTALUSD above is that
  // same 30.38; change one and the other must follow. No descriptions are given, so
  // GuardaCapturaCE writes no row in TEMP_CE_DESCESPECIFICAS for a transfer.
  return c;
}

// Fixture of the foreign-trade tests. A test writes scratch rows with GuardaCapturaCE, takes a
// matching document from Exportacion() or Traslado(), passes both through the issue, and then
// looks at the tables, the XML, the fake PAC's stamps or the recorded print requests. The scratch
// rows must be there before the issue or the check is called, since the document itself carries
// just their key.
class ComercioExterior : public EntornoEmision {
protected:
  ComercioExterior() {
    CargaCatalogosCE(e.con());
    // With no stamping hook the issue goes on to the PAC set up below, which is how its stamps
    // come to appear in pac.Timbres().
    ganchos.timbra = nullptr;
    // Print requests are recorded instead of printed, so a test can read the query that the issue
    // hands to the printout. A test that needs the real PDF sets this hook to nullptr.
    ganchos.imprime = [this](Sesion&, const PeticionImpresion& p) { impresiones.push_back(p); };
    // The rotation is fixed to one PAC, the one the next line configures, so the provider does not
    // vary from one run to another.
    PacFalso::FijaRotacion(e.sesion, {"DFACTURE"});
    pac.ConfiguraDfacture(e.sesion);
  }

  // An export invoice in dollars to a foreign receiver.
  CapturaDocumento Exportacion() {
    // Overlays the base capture: a control not listed here keeps what Captura() gave it. The
    // amounts agree with CapturaExportacion(): 2 x 500 + 1 x 50 = 1050 is both the invoice's total
    // and TOTALUSD, and the rate 20.5 equals TIPOCAMBIOUSD, so the complement's rate question is
    // not raised.
    CapturaDocumento c = Captura();
    const std::pair<const char*, const char*> textos[] = {
        {"txtComplementos", "COMERCIO EXTERIOR"}, {"txtMoneda", "USD - Dólar americano"},
        {"txtExportacion", "02 - Definitiva con clave A1"}, {"txtRFC", "XEXX010101000"},
        {"txtNombreCliente", "GLOBAL TOYS INC"}, {"txtRegimenFiscalReceptor", "616 - Sin obligaciones fiscales"},
        {"txtUsoCFDI", "S01 - Sin efectos fiscales."}, {"txtNumIdentificadorReceptor", "123456789"},
        {"txtResidenciaFiscal", "USA - Estados Unidos (los)"}, {"txtPais", "USA - Estados Unidos (los)"},
        {"txtEstado", "Texas"}, {"txtCodigoPostal", "78701"}, {"txtDireccion", "Congress Ave  100"},
        {"txtColonia", "Downtown"}, {"txtCiudad", "Austin"}, {"txtDelegacion", "Travis"}};
    // Control names are plain ASCII, but the texts carry accents and must be read as UTF-8, or
    // names such as México would not match the catalogs.
    for (const auto& [control, texto] : textos) c.textos[QString::fromLatin1(control)] = QString::fromUtf8(texto);
    const std::pair<const char*, const char*> valores[] = {
        {"tdbTipoCambio", "20.5"}, {"tdbSubtotal", "1050"}, {"tdbImpuesto", "0"}, {"TDBTotalImpuestosTraslados", "0"},
        {"tdbTotal", "1050"}, {"tdbRetencionIVA", "0"}, {"tdbOtrasRetenciones", "0"}};
    for (const auto& [control, valor] : valores)
      c.valores[QString::fromLatin1(control)] = Decimal::De(QString::fromLatin1(valor));
    // The article keys must be those of the captured goods: the issue checks refuse a good whose
    // NOIDENTIFICACION is not the article of some line.
    c.partidas = {Linea("LAP-01", "2", "500", "1000", 1, "43211503"), Linea("JUG-02", "1", "50", "50", 2, "60141000")};
    c.partidasImpuesto = 0;
    c.folioTempCaptura = kClave;
    return c;
  }

  CapturaDocumento Traslado() {
    // Built over the export, so the complement's name, the export key 02 and the capture key carry
    // over. The receiver becomes the issuer itself, with a Mexican address and no foreign tax id,
    // because a transfer whose receiver's RFC differs from the issuer's is refused.
    CapturaDocumento c = Exportacion();
    const std::pair<const char*, const char*> textos[] = {
        {"cmbDocumento", "Traslado"}, {"txtSerie", "TR"}, {"txtTipoDeComprobante", "T - Traslado"},
        {"txtMoneda", "MXN - Peso Mexicano"}, {"txtRFC", "EKU9003173C9"}, {"txtNombreCliente", "ESCUELA KEMPER URGATE"},
        {"txtRegimenFiscalReceptor", "601 - General de Ley Personas Morales"}, {"txtNumIdentificadorReceptor", ""},
        {"txtResidenciaFiscal", ""}, {"txtPais", "MEX - México"}, {"txtEstado", "Nuevo León"},
        {"txtCodigoPostal", "64103"}, {"txtDireccion", "Padre Mier 200"}, {"txtColonia", "Mejía Barrón"},
        {"txtCiudad", "Monterrey"}, {"txtDelegacion", "Monterrey"}};
    for (const auto& [control, texto] : textos) c.textos[QString::fromLatin1(control)] = QString::fromUtf8(texto);
    c.valores["tdbTipoCambio"] = Decimal::De("1");
    // Price and amount are zero here; the value of the goods is stated in the complement, 30.38
    // dollars for the 3 pieces. A case that needs a second line has to add it.
    c.partidas = {Linea("LAP-01", "3", "0", "0", 1, "43211503")};
    return c;
  }

  // Reads one column of a document's electronic data. The column name is spliced into the SQL
  // because a name cannot be a bound parameter, so it must be a literal of the tests; series and
  // folio are bound. A NULL reads as an empty string.
  QString Dato(const QString& serie, int folio, const char* columna) {
    return e.con()
        .Escalar(QStringLiteral("SELECT %1 FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?").arg(QLatin1String(columna)),
                 {serie, folio})
        .toString();
  }
  // Counts the rows of a table, the whole table unless a condition is given. Table and condition
  // become part of the SQL text, while the values for the condition's question marks go in p, in
  // their order.
  int Filas(const char* tabla, const QString& condicion = QStringLiteral("1 = 1"), const QVariantList& p = {}) {
    return e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(tabla), condicion), p).toInt();
  }

  // Keeps the stamps it has granted, so tests can compare a document with what was really stamped,
  // or prove that nothing reached it.
  PacFalso pac;
  std::vector<PeticionImpresion> impresiones;
};

// One document of the XML test. The pieces are compared as exact text, so they also fix the order
// of the attributes, the number of decimals and the escapes, not just the values.
struct CasoCE {
  const char* nombre;
  bool traslado;
  const char* rfcEmisor;
  std::vector<const char*> contiene;    // pieces of the written XML
  std::vector<const char*> noContiene;
};

// The cases run one after another on the same database, each with its own issuer and capture. The
// expected pieces show the conversions: names become catalog keys (Nuevo León gives NLE), 500 is
// written 500.00 while 10.125 keeps its third decimal, and the receiver's street loses its double
// blank while the issuer's keeps it. The good with unit 99 goes out without its fraction and with
// a unit value of 0.00, though 50 was captured. Curp appears just for the issuer who is a person.
TEST_F(ComercioExterior, DocumentoSeEmiteValidoConSuCadenaYSello) {
  const CasoCE casos[] = {
      {"exportacion, emisor persona moral",
       false,
       "EKU9003173C9",
       {"<cce20:ComercioExterior Version=\"2.0\" ClaveDePedimento=\"A1\" CertificadoOrigen=\"1\" NumCertificadoOrigen=\"CO-778899\"",
        "TipoCambioUSD=\"20.50\"",
        "TotalUSD=\"1050.00\"", "Observaciones=\"Entrega &quot;urgente&quot; &amp; frágil  en muelle\"",
        "<cce20:Domicilio Calle=\"Av. Patria  1 &amp; 2\" NumeroExterior=\"100\" Colonia=\"5803\" Localidad=\"07\" "
        "Referencia=\"Frente al jardín\" Municipio=\"039\" Estado=\"NLE\" Pais=\"MEX\" CodigoPostal=\"64103\"/>",
        "<cce20:Domicilio Calle=\"Congress Ave 100\" Colonia=\"Downtown\" Localidad=\"Austin\" Municipio=\"Travis\" "
        "Estado=\"TX\" Pais=\"USA\" CodigoPostal=\"78701\"/>",
        "<cce20:Destinatario NumRegIdTrib=\"987654321\" Nombre=\"José Pérez &amp; Hijos\">",
        "NoIdentificacion=\"LAP-01\" FraccionArancelaria=\"8471300199\" CantidadAduana=\"2.000\" UnidadAduana=\"06\" "
        "ValorUnitarioAduana=\"500.00\" ValorDolares=\"1000.00\">",
        "<cce20:DescripcionesEspecificas Marca=\"Acme &amp; &quot;Pro&quot;\" Modelo=\"X1\" NumeroSerie=\"SN  001\"/>",
        "<cce20:DescripcionesEspecificas Marca=\"Dell\" SubModelo=\"Latitude\"/>",
        "NoIdentificacion=\"JUG-02\" CantidadAduana=\"1.000\" UnidadAduana=\"99\" ValorUnitarioAduana=\"0.00\" "
        "ValorDolares=\"50.00\"/>"},
       {"Curp=", "cce20:Propietario", "9503009999", "MotivoTraslado=", "TipoOperacion", "Subdivision", "cce11"}},
      {"exportacion, emisor persona fisica",
       false,
       "XOJI740919U48",
       {"<cce20:Emisor Curp=\"XOJI740919HJCRRN08\">"},
       {}},
      {"traslado con propietario",
       true,
       "EKU9003173C9",
       {"MotivoTraslado=\"05\"", "CertificadoOrigen=\"0\"",
        "<cce20:Propietario NumRegIdTrib=\"123456789\" ResidenciaFiscal=\"USA\"/>", "TotalUSD=\"30.38\"",
        "<cce20:Domicilio Calle=\"Padre Mier 200\" Colonia=\"5802\" Localidad=\"07\" Municipio=\"039\" Estado=\"NLE\" "
        "Pais=\"MEX\" CodigoPostal=\"64103\"/>",
        "Calle=\"Orizaba 10\" NumeroExterior=\"5\" Colonia=\"0001\" Localidad=\"01\" Municipio=\"010\" Estado=\"CMX\" Pais=\"MEX\" "
        "CodigoPostal=\"01000\"",
        "FraccionArancelaria=\"0101210100\" CantidadAduana=\"3.000\" UnidadAduana=\"07\" ValorUnitarioAduana=\"10.125\" "
        "ValorDolares=\"30.38\""},
       {"NumCertificadoOrigen", "Curp=", "TipoOperacion"}},
  };
  for (const CasoCE& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // The issuer is read from the database and not from the capture, so it is changed before the
    // issue. Each case sets it, because the value of the previous case is still there.
    e.con().Ejecuta("UPDATE VARSIS SET RFC = ?", {QString::fromLatin1(caso.rfcEmisor)});
    GuardaCapturaCE(e.con(), caso.traslado ? CapturaTraslado() : CapturaExportacion(), "ADMIN", kClave);
    CapturaDocumento c = caso.traslado ? Traslado() : Exportacion();
    if (QLatin1String(caso.rfcEmisor) != QLatin1String("EKU9003173C9") && caso.traslado)
      c.textos["txtRFC"] = QString::fromLatin1(caso.rfcEmisor);
    // A person issues under a person's regime.
    if (strlen(caso.rfcEmisor) == 13) c.textos["txtRegimen"] = QStringLiteral("612");
    EstadoCampos estado;
    e.mensajes.mensajes.clear();
    // The outcome is kept in r because the folio is assigned during the save: the file's name and
    // the later lookups depend on it, even when the PAC refuses the document.
    const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
    const QString serie = caso.traslado ? QStringLiteral("TR") : QStringLiteral("A");
    const QString archivo = e.sesion.sCarpetaDatos + u'/' + serie + QString::number(r.guardado.folio) + ".xml";
    // The two branches leave the XML at the same path, so the checks after them serve both: the
    // company's document is read as stamped, the person's as it was about to be sent.
    if (QLatin1String(caso.rfcEmisor) == QLatin1String("EKU9003173C9")) {
      ASSERT_TRUE(r.emitido) << e.mensajes.Textos().join("|").toStdString() << r.guardado.emision.error.toStdString();
      RevisaArchivoTimbrado(e.con(), serie, r.guardado.folio, archivo, pac);
    } else {
      // The test certificate is the company's: a PAC refuses a person's document sealed with it. The document is
      // read as it goes to the PAC.
      EXPECT_FALSE(r.emitido);
      EXPECT_TRUE(e.sesion.sErrorPAC.contains(QStringLiteral("Sello no corresponde a emisor")))
          << e.sesion.sErrorPAC.toStdString() << e.mensajes.Textos().join("|").toStdString();
      // This dispatcher stands in for the PAC. It copies the file it is given to the expected path
      // and then answers false whatever the copy gave, so the document is never taken as stamped.
      // The old file is removed first because QFile::copy does not overwrite an existing one.
      DespachoTimbrado despacho;
      despacho.timbra = [&](Sesion&, const QString& enviado, const QString&, int) {
        QFile::remove(archivo);
        return QFile::copy(enviado, archivo) && false;
      };
      // Writing and stamping are separate results: escrito is true although the dispatcher
      // refused. The folio is that of the document saved above, which the PAC's refusal did not
      // remove.
      ASSERT_TRUE(GeneraXML40(e.sesion, serie, r.guardado.folio, {}, despacho).escrito);
    }
    // The case name becomes a file name: blanks turn into hyphens and commas go, so "exportacion,
    // emisor persona moral" is kept as exportacion-emisor-persona-moral.xml.
    GuardaArtefacto(archivo, QString::fromLatin1(caso.nombre).replace(' ', '-').replace(",", "") + ".xml");
    const QString xml = QString::fromUtf8(LeeArchivo(archivo));
    for (const char* p : caso.contiene) EXPECT_TRUE(xml.contains(QString::fromUtf8(p))) << p << "\n" << xml.toStdString();
    for (const char* p : caso.noContiene) EXPECT_FALSE(xml.contains(QString::fromUtf8(p))) << p;
    // The issue cleared the capture; the document has its rows once.
    EXPECT_EQ(Filas("TEMP_COMERCIOEXTERIOR"), 0);
    // Counted by series and folio because the documents of earlier cases stay in the table. Both
    // counts hold for the refused document too: its rows were saved and its capture cleared
    // although it got no stamp.
    EXPECT_EQ(Filas("COMERCIOEXTERIOR", "SERIE = ? AND FOLIO = ?", {serie, r.guardado.folio}), 1);
  }
  e.GuardaBaseDatos("comercioexterior.sqlite");
}

// An export invoice and an export credit note issued from their capture: the
// complement is in the stamped XML (the fake PAC checks it against the SAT
// schemas) and the issue prints one PDF on the foreign-trade layout.
TEST_F(ComercioExterior, FacturaYNotaSeEmitenEImprimenConSuComplemento) {
  // The printout takes the issuer's name, address and place from these rows, and texts such as
  // VILLAHERMOSA, TABASCO are looked for in the PDF below, so they are set before the first issue.
  e.con().Ejecuta("UPDATE VARSIS SET EMPRESA = 'ESCUELA KEMPER URGATE', CONTRIBUYENTE = 'ESCUELA KEMPER URGATE', "
                  "DIRECCION = 'AV. REFORMA 10', COLONIA = 'CENTRO', LOGOTIPO = '', CP = '86000'");
  e.con().Ejecuta("UPDATE SUCURSALES SET CIUDAD = 'VILLAHERMOSA', ESTADO = 'TABASCO'");
  ganchos.imprime = nullptr;  // the issue's own printout
  // encabezado is the table that holds the document's header and, in lower case, part of the names
  // of the kept files; titulo is the title expected on the page.
  const struct {
    const char *documento, *serie, *tipo, *encabezado, *titulo;
  } casos[] = {{"Factura", "A", "I - Ingreso", "FACTURAS", "FACTURA"},
               {"Nota de Crédito", "NC", "E - Egreso", "NOTASCRED", "NOTA CREDITO"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.documento);
    const QString serie = QString::fromLatin1(caso.serie);
    // Saved again for each document, because a successful issue clears the scratch rows and the
    // second document would otherwise be refused for lack of a capture.
    GuardaCapturaCE(e.con(), CapturaExportacion(), "ADMIN", kClave);
    CapturaDocumento c = Exportacion();
    c.textos["cmbDocumento"] = QString::fromUtf8(caso.documento);
    c.textos["txtSerie"] = serie;
    c.textos["txtTipoDeComprobante"] = QString::fromLatin1(caso.tipo);
    c.textos["txtImporteLetra"] = QStringLiteral("(MIL CINCUENTA DOLARES 00/100 USD)");
    EstadoCampos estado;
    e.mensajes.mensajes.clear();
    const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
    ASSERT_TRUE(r.emitido) << e.mensajes.Textos().join("|").toStdString() << r.guardado.emision.error.toStdString();
    const int folio = r.guardado.folio;
    // Only the issue's own notice: the printout said nothing.
    EXPECT_EQ(e.mensajes.Textos(), QStringList{QStringLiteral("%1 %2 GENERADA EXITOSAMENTE").arg(QString::fromUtf8(caso.documento)).arg(folio)});
    // The header row records which complement the document carries.
    EXPECT_EQ(e.con().Escalar(QStringLiteral("SELECT COMPLEMENTO FROM %1 WHERE SERIE = ? AND FOLIO = ?").arg(QLatin1String(caso.encabezado)),
                              {serie, folio}).toString(), "CExterior");
    const QString carpeta = e.sesion.sCarpetaDatos + u'/';
    const QString xml = carpeta + serie + QString::number(folio) + ".xml";
    RevisaArchivoTimbrado(e.con(), serie, folio, xml, pac);
    EXPECT_TRUE(QString::fromUtf8(LeeArchivo(xml)).contains("<cce20:ComercioExterior Version=\"2.0\"")) << caso.documento;

    // One PDF, named as every printout names its PDF.
    const QStringList pdfs = QDir(carpeta).entryList({serie + QStringLiteral("*.PDF")}, QDir::Files);
    // Compared as a whole list, so a second PDF of the series fails as much as a missing one. It
    // has to stop the test, since the next line takes the first name.
    ASSERT_EQ(pdfs, QStringList{serie + QString::number(folio) + QStringLiteral(".PDF")});
    const QString pdf = carpeta + pdfs.front();
    GuardaArtefacto(pdf, QStringLiteral("emision_ce_%1.pdf").arg(QString::fromLatin1(caso.encabezado).toLower()));
    GuardaArtefacto(xml, QStringLiteral("emision_ce_%1.xml").arg(QString::fromLatin1(caso.encabezado).toLower()));
    // Text taken from a PDF can have blanks in other places than the page shows, so most
    // comparisons drop the blanks on both sides. The RFC is looked for with the hyphens it is
    // printed with.
    const QString texto = TextoPdf(pdf);
    for (const char* m : {"EKU-900317-3C9", "VILLAHERMOSA, TABASCO", caso.titulo, "FOB"})
      EXPECT_TRUE(SinBlancos(texto).contains(SinBlancos(QString::fromUtf8(m)))) << m << "\n" << texto.toStdString();
    // Exactly once: a printout query that joined a line to several rows would repeat it on the
    // page, which a plain search for the text would not notice.
    for (const char* linea : {"ARTÍCULO LAP-01", "ARTÍCULO JUG-02"})
      EXPECT_EQ(texto.count(QString::fromUtf8(linea)), 1) << linea << "\n" << texto.toStdString();
    const QString uuid = Dato(serie, folio, "UUID");
    ASSERT_FALSE(uuid.isEmpty());
    // RevisaImpresion returns its complaints as a list. Joining them and comparing with an empty
    // text makes a failure show each complaint.
    EXPECT_EQ(RevisaImpresion(pdf, uuid).join(QLatin1Char('\n')).toStdString(), "") << texto.toStdString();
    GuardaArtefacto(PngPagina1(pdf), QStringLiteral("emision_ce_%1-p1.png").arg(QString::fromLatin1(caso.encabezado).toLower()));
    // The place of issue is the stamped one, and the addressee the element
    // carries prints with its name, tax id and address.
    DocumentoXml d;
    // The expected values are taken from the stamped XML and not from the capture, so the page is
    // held to what was sealed, including what the conversion changed.
    ASSERT_TRUE(d.CargaArchivo(xml));
    EXPECT_EQ(ValoresDeRotulo(pdf, QStringLiteral("Lugar de Expedición:")), QStringList{d.Raiz().Atributo("LugarExpedicion")})
        << texto.toStdString();
    const auto destinatarios = d.ElementosPorNombre(QStringLiteral("cce20:Destinatario"));
    ASSERT_EQ(destinatarios.size(), 1u);
    // The issuer, the receiver and the addressee each have an address element; the addressee's is
    // the last of them.
    const NodoXml domicilio = d.ElementosPorNombre(QStringLiteral("cce20:Domicilio")).back();
    EXPECT_TRUE(SinBlancos(texto).contains(SinBlancos(QStringLiteral("DATOS DESTINATARIO")))) << texto.toStdString();
    for (const QString& valor : {destinatarios.front().Atributo("Nombre"), destinatarios.front().Atributo("NumRegIdTrib"),
                                 domicilio.Atributo("Calle"), domicilio.Atributo("CodigoPostal")}) {
      // An empty text is contained in any other, so without this the search below would pass for a
      // value the XML does not carry.
      ASSERT_FALSE(valor.isEmpty());
      EXPECT_TRUE(SinBlancos(texto).contains(SinBlancos(valor))) << valor.toStdString() << "\n" << texto.toStdString();
    }
  }
}

// The printout query: one row per line in line order, the stamp chain with the
// PAC's RFC, the foreign-trade operation of the document.
TEST_F(ComercioExterior, ConsultaDeImpresionDaUnaFilaPorPartida) {
  // The fixture's recording hook stays in place here, so the query under test is the one the issue
  // itself passed to the printout.
  GuardaCapturaCE(e.con(), CapturaExportacion(), "ADMIN", kClave);
  CapturaDocumento c = Exportacion();
  EstadoCampos estado;
  const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
  ASSERT_TRUE(r.emitido) << e.mensajes.Textos().join("|").toStdString();
  ASSERT_EQ(impresiones.size(), 1u);
  const PeticionImpresion& p = impresiones[0];
  EXPECT_EQ(p.lanzador, "ImprimeFacturaCE");
  ASSERT_EQ(pac.Timbres().size(), 1u);
  const PacFalso::Timbre t = pac.Timbres().back();
  // The expected chain mixes two sources on purpose: the stamp's id, provider and certificate come
  // from the PAC's record, the date and the seal from the saved row. The 1.1 in it is the version
  // of the fiscal stamp and has nothing to do with the complement's version.
  const QString cadena = "||1.1|" + t.uuid + "|" + Dato("A", r.guardado.folio, "FECHATIMBRADO") + "|" + t.rfcProvCertif +
                         "|" + Dato("A", r.guardado.folio, "SELLO") + "|" + t.noCertificadoSAT + "||";
  // The same expectations run on two queries: the one received with the print request, and one
  // built afresh from the names of the header and detail tables. This keeps a printout made later
  // equal to the one made at issue.
  for (const auto& [nombre, consulta, parametros] :
       {std::tuple{"del proceso", p.consulta, p.parametros},
        std::tuple{"de la impresión", ConsultasReporte::ConsultaReporteCE(e.con(), "A", r.guardado.folio, "FACTURAS", "DETFAC").sql,
                   ConsultasReporte::ConsultaReporteCE(e.con(), "A", r.guardado.folio, "FACTURAS", "DETFAC").parametros}}) {
    SCOPED_TRACE(nombre);
    Registros q = e.con().Consulta(consulta, parametros);
    QStringList articulos;
    while (q.Siguiente()) {
      articulos << q.Texto("ARTICULO");
      EXPECT_EQ(q.Texto("CADENATIMBRE"), cadena);
      EXPECT_FALSE(t.rfcProvCertif.isEmpty());
      // 2.0 has no operation type.
      EXPECT_TRUE(q.EsNulo("TIPOOPERACION"));
      EXPECT_EQ(q.Texto("ADDENDA"), "");
    }
    // Checks number and order of the lines at once. It also guards the expectations inside the
    // loop, which would never run if the query gave no row.
    EXPECT_EQ(articulos, (QStringList{"LAP-01", "JUG-02"}));
  }
  // Without its foreign-trade row the document gives no row.
  e.con().Ejecuta("DELETE FROM COMERCIOEXTERIOR");
  Registros q = e.con().Consulta(p.consulta, p.parametros);
  EXPECT_FALSE(q.Siguiente());
}

// A previewed foreign-trade invoice leaves its capture ready: the issue that
// follows saves its rows once.
TEST_F(ComercioExterior, VistaPreviaYDespuesEmisionGuardanUnaVez) {
  GuardaCapturaCE(e.con(), CapturaExportacion(), "ADMIN", kClave);
  EstadoCampos estado;
  CapturaDocumento p = Exportacion();
  e.sesion.iOpcionCaptura = 2;
  const ResultadoComando vista = VistaPreviaDocumento(e.sesion, p, ganchos, estado);
  // The preview does save a document, so the empty tables checked next mean that its foreign-trade
  // rows were taken out again. The scratch row must be back under the empty series and folio 0,
  // where the issue looks for it.
  ASSERT_TRUE(vista.guardado.guardado) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(Filas("COMERCIOEXTERIOR"), 0);
  EXPECT_EQ(Filas("COMERCIOEXTERIORMERCANCIA"), 0);
  EXPECT_EQ(Filas("TEMP_COMERCIOEXTERIOR", "SERIE = '' AND FOLIO = 0"), 1);
  // The answer is for the session's user and the given key: false means that there is a capture to
  // issue.
  EXPECT_FALSE(ModComplementoCE::VerificaTempCEVacio(e.sesion, kClave));

  e.sesion.iOpcionCaptura = 1;
  CapturaDocumento c = Exportacion();
  const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
  ASSERT_TRUE(r.emitido) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(Filas("COMERCIOEXTERIOR"), 1);
  // Two goods and two descriptions are what CapturaExportacion() holds. Four would mean that the
  // preview's rows had been saved as well.
  EXPECT_EQ(Filas("COMERCIOEXTERIORMERCANCIA", "SERIE = 'A' AND FOLIO = ?", {r.guardado.folio}), 2);
  EXPECT_EQ(Filas("DESCRIPCIONESESPECIFICAS", "SERIE = 'A' AND FOLIO = ?", {r.guardado.folio}), 2);
  // After "Generar Documento" the capture is gone.
  for (const char* t : {"TEMP_COMERCIOEXTERIOR", "TEMP_CE_MERCANCIA", "TEMP_CE_DESCESPECIFICAS"}) EXPECT_EQ(Filas(t), 0) << t;
}

// Another user's invoice and issue leave this user's capture alone, and a
// document without the complement takes no foreign-trade row.
TEST_F(ComercioExterior, OtroUsuarioNoTocaLaCaptura) {
  // Both users store the same capture under the same key, so QUIEN is the one column that tells
  // their rows apart.
  GuardaCapturaCE(e.con(), CapturaExportacion(), "ADMIN", kClave);
  GuardaCapturaCE(e.con(), CapturaExportacion(), "VENTAS", kClave);
  e.sesion.sUsuario = "VENTAS";
  TemporalesDe("VENTAS");
  // Captura() without the foreign-trade texts gives a document that does not ask for the
  // complement, although VENTAS has a capture under its key. The capture is still cleared by the
  // issue, but no row reaches COMERCIOEXTERIOR.
  CapturaDocumento c = Captura();
  c.folioTempCaptura = kClave;
  EstadoCampos estado;
  const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
  ASSERT_TRUE(r.emitido) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(Filas("COMERCIOEXTERIOR"), 0);
  EXPECT_EQ(Filas("TEMP_COMERCIOEXTERIOR", "QUIEN = 'VENTAS'"), 0);
  EXPECT_EQ(Filas("TEMP_COMERCIOEXTERIOR", "QUIEN = 'ADMIN' AND SERIE = '' AND FOLIO = 0"), 1);
  EXPECT_EQ(Filas("TEMP_CE_MERCANCIA", "QUIEN = 'ADMIN'"), 2);
  EXPECT_EQ(Filas("TEMP_CE_DESCESPECIFICAS", "QUIEN = 'ADMIN'"), 2);
  EXPECT_TRUE(ModComplementoCE::VerificaTempCEVacio(e.sesion, kClave));
  // The rows are the same as in the check before; changing the session's user is what turns the
  // answer round.
  e.sesion.sUsuario = "ADMIN";
  EXPECT_FALSE(ModComplementoCE::VerificaTempCEVacio(e.sesion, kClave));
}

// Nothing invented is sealed: a capture that cannot give its element is refused
// by the issue checks with a message naming the value, and nothing is saved.
TEST_F(ComercioExterior, CapturaIncompletaSeRechazaSinGuardar) {
  // Each case spoils one column of a good capture, so the message can come from that value alone.
  // A version that is null is treated like 1.1 and gets the same message.
  const struct {
    const char* nombre;
    const char* columna;  // of the general row; nullptr: no general row
    QVariant valor;
    const char* mensaje;
  } casos[] = {
      {"sin datos", nullptr, {},
       "Capture el Complemento de Comercio Exterior y dé click en Guardar antes de generar el documento"},
      {"total USD en cero", "TOTALUSD", D("0"), "El Total USD del Complemento de Comercio Exterior es requerido"},
      {"total USD nulo", "TOTALUSD", QVariant(), "El Total USD del Complemento de Comercio Exterior es requerido"},
      {"tipo de cambio USD en cero", "TIPOCAMBIOUSD", D("0"),
       "El Tipo de Cambio USD del Complemento de Comercio Exterior es requerido"},
      {"sin clave de pedimento", "CLAVEDEPEDIMENTO", "",
       "La Clave de Pedimento del Complemento de Comercio Exterior es requerida"},
      {"captura de la version 1.1", "VERSION", "1.1",
       "El Complemento de Comercio Exterior capturado es de la versión 1.1, que el SAT ya no acepta: ábralo, revise sus "
       "datos y dé click en Guardar para guardarlo en la versión 2.0 antes de generar el documento"},
      {"captura sin version", "VERSION", QVariant(),
       "El Complemento de Comercio Exterior capturado es de la versión 1.1, que el SAT ya no acepta: ábralo, revise sus "
       "datos y dé click en Guardar para guardarlo en la versión 2.0 antes de generar el documento"},
      {"estado del emisor", "EESTADO", "Jaliscos",
       "El estado \"Jaliscos\" del emisor no está en el catálogo de estados del SAT"},
      {"país del emisor", "EPAIS", "Mexicalia", "El país \"Mexicalia\" del emisor no está en el catálogo de países del SAT"},
      {"país del destinatario", "DPAIS", "Tejas",
       "El país \"Tejas\" del destinatario no está en el catálogo de países del SAT"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // A refused issue leaves its capture where it was, so the general row of the case before is
    // removed. Otherwise it would stand beside the new one.
    e.con().Ejecuta("DELETE FROM TEMP_COMERCIOEXTERIOR");
    CapturaCE ce = CapturaExportacion();
    for (auto& [columna, valor] : ce.general)
      if (caso.columna && columna == QLatin1String(caso.columna)) valor = caso.valor;
    // The case without a column saves nothing, which is how the message for a missing capture is
    // reached.
    if (caso.columna) GuardaCapturaCE(e.con(), ce, "ADMIN", kClave);
    CapturaDocumento c = Exportacion();
    EstadoCampos estado;
    e.mensajes.mensajes.clear();
    const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
    // chequeado false means that the issue stopped in its checks, before the save. The single
    // message expected next shows that checking ends at the first failure.
    EXPECT_FALSE(r.chequeado);
    EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8(caso.mensaje)});
    ASSERT_FALSE(e.mensajes.mensajes.empty());
    EXPECT_EQ(e.mensajes.mensajes.back().titulo, "Validando Complemento Comercio Exterior");
    EXPECT_EQ(Filas("FACTURAS"), 0);
    EXPECT_EQ(Filas("COMERCIOEXTERIOR"), 0);
  }
  // A good that is none of the document's articles.
  e.con().Ejecuta("DELETE FROM TEMP_COMERCIOEXTERIOR");
  e.con().Ejecuta("DELETE FROM TEMP_CE_MERCANCIA");
  e.con().Ejecuta("DELETE FROM TEMP_CE_DESCESPECIFICAS");
  {
    CapturaCE ce = CapturaExportacion();
    // Reached by position: the second good, whose first column is NOIDENTIFICACION. Reordering the
    // columns in CapturaExportacion() would make this change another value.
    ce.mercancias[1][0].second = "JUG-99";
    GuardaCapturaCE(e.con(), ce, "ADMIN", kClave);
    CapturaDocumento c = Exportacion();
    EstadoCampos estado;
    e.mensajes.mensajes.clear();
    EXPECT_FALSE(GeneraDocumento(e.sesion, c, ganchos, estado).chequeado);
    EXPECT_EQ(e.mensajes.Textos(),
              QStringList{QString::fromUtf8("La mercancía \"JUG-99\" del Complemento de Comercio Exterior no es ninguno "
                                            "de los artículos del documento: su Identificación debe ser la clave de uno "
                                            "de los artículos de las partidas.")});
    EXPECT_EQ(Filas("FACTURAS"), 0);
  }
  // The owner's residence of a transfer with motive 05.
  e.con().Ejecuta("DELETE FROM TEMP_COMERCIOEXTERIOR");
  e.con().Ejecuta("DELETE FROM TEMP_CE_MERCANCIA");
  // The owner's residence is looked up in the country catalog like the other countries. An unknown
  // name stops the transfer, and its header table, TRASLADOS, stays empty.
  CapturaCE ce = CapturaTraslado();
  for (auto& [columna, valor] : ce.general)
    if (columna == QLatin1String("PRESIDENCIAFISCAL")) valor = "Atlántida";
  GuardaCapturaCE(e.con(), ce, "ADMIN", kClave);
  CapturaDocumento c = Traslado();
  EstadoCampos estado;
  e.mensajes.mensajes.clear();
  EXPECT_FALSE(GeneraDocumento(e.sesion, c, ganchos, estado).chequeado);
  EXPECT_EQ(e.mensajes.Textos(),
            QStringList{QString::fromUtf8(
                "La residencia fiscal \"Atlántida\" del propietario no está en el catálogo de países del SAT")});
  EXPECT_EQ(Filas("TRASLADOS"), 0);
}

// In an invoice in dollars, a rate of the dollar in the complement other than the
// invoice's is asked about before the document is saved: answered no, nothing is
// saved; the same rate asks nothing.
TEST_F(ComercioExterior, DosTiposDeCambioDelDolarSePreguntan) {
  // 20.45 against the invoice's 20.5: a difference of five cents is already enough for the
  // question.
  CapturaCE ce = CapturaExportacion();
  for (auto& [columna, valor] : ce.general)
    if (columna == QLatin1String("TIPOCAMBIOUSD")) valor = D("20.45");
  GuardaCapturaCE(e.con(), ce, "ADMIN", kClave);
  CapturaDocumento c = Exportacion();
  EstadoCampos estado;
  e.mensajes.preguntas.clear();
  // The invoice's lines carry no taxes, which is asked first.
  e.mensajes.Responde({true, false});
  EXPECT_FALSE(GeneraDocumento(e.sesion, c, ganchos, estado).chequeado);
  // Must hold before the last question is read. Had the first answer been no, the question about
  // the rates would not have been reached.
  ASSERT_EQ(e.mensajes.preguntas.size(), 2u);
  EXPECT_TRUE(e.mensajes.preguntas.back().texto.startsWith(
      "El Tipo de Cambio USD del Complemento de Comercio Exterior (20.45) no es el tipo de cambio de la factura en "
      "dólares (20.5)"))
      << e.mensajes.preguntas.back().texto.toStdString();
  EXPECT_EQ(Filas("FACTURAS"), 0);
  EXPECT_TRUE(pac.Timbres().empty());
  // The same rate in both: no question.
  e.con().Ejecuta("DELETE FROM TEMP_COMERCIOEXTERIOR");
  e.con().Ejecuta("DELETE FROM TEMP_CE_MERCANCIA");
  GuardaCapturaCE(e.con(), CapturaExportacion(), "ADMIN", kClave);
  e.mensajes.preguntas.clear();
  // The capture's check is called directly, so the question about taxes, which belongs to the
  // whole issue, does not appear and the list can be expected empty. The document c is the same as
  // before, with its rate of 20.5.
  EXPECT_TRUE(ModComplementoCE::ValidaCapturaCE(e.sesion, c));
  EXPECT_TRUE(e.mensajes.preguntas.empty());
}

// The rules the complement puts on the document itself.
TEST_F(ComercioExterior, ReglasDelDocumento) {
  // One capture serves each case below, since the rules are called directly and no issue comes to
  // clear it.
  GuardaCapturaCE(e.con(), CapturaExportacion(), "ADMIN", kClave);
  const struct {
    const char* nombre;
    bool traslado;
    std::vector<std::pair<const char*, const char*>> textos;
    int linea;             // 0: none changed; else the line (1..) changed below
    const char* objetoImp;
    const char* predial;
    const char* mensaje;   // nullptr: passes
  } casos[] = {
      {"traslado exportacion 01", true, {{"txtExportacion", "01 - No aplica"}}, 0, "", "",
       "El campo \"Exportacion\" debe ser 02."},
      {"traslado a otro RFC", true, {{"txtRFC", "AAA010101AAA"}}, 0, "", "",
       "El campo \"RFC Receptor\" debe ser Igual al RFC Emisor."},
      {"ingreso al propio emisor", false, {{"txtRFC", "EKU9003173C9"}}, 0, "", "",
       "El campo \"RFC Receptor\" debe ser Diferente al RFC Emisor."},
      {"ingreso a extranjero generico", false, {}, 0, "", "", nullptr},
      // An export invoice may carry its lines subject to tax (IVA at 0 %); a transfer's are not.
      {"ingreso con una partida objeto de impuesto", false, {}, 2, "02", "", nullptr},
      {"traslado con una partida objeto de impuesto", true, {}, 2, "02", "",
       "El ObjetoImp de la partida 2 (artículo JUG-02) es 02 y con el Complemento de Comercio Exterior en un traslado "
       "debe ser 01: modifique la partida y en Objeto De Imp elija \"01 - No objeto de impuesto\", sin impuestos."},
      {"cuenta predial en la ultima partida", false, {}, 2, "01", "12345",
       "No debe Existir Cuenta Predial, Cuando lleva un Complemento de Comercio Exterior."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    CapturaDocumento c = caso.traslado ? Traslado() : Exportacion();
    if (caso.traslado) c.partidas.push_back(Linea("JUG-02", "1", "0", "0", 2, "60141000"));
    for (const auto& [control, texto] : caso.textos) c.textos[QString::fromLatin1(control)] = QString::fromUtf8(texto);
    if (caso.linea) {
      // linea counts from 1 as the messages do: 2 changes partidas[1], and the message speaks of
      // "partida 2". Both fields are overwritten, so a case must give the two values it wants.
      c.partidas[caso.linea - 1].objetoImp = QString::fromLatin1(caso.objetoImp);
      c.partidas[caso.linea - 1].cuentaPredial = QString::fromLatin1(caso.predial);
    }
    e.mensajes.mensajes.clear();
    // The result must be true exactly when the case has no message.
    EXPECT_EQ(ModComplementoCE::ValidaComercioExterior(e.sesion, c), caso.mensaje == nullptr);
    if (caso.mensaje) {
      EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8(caso.mensaje)});
      EXPECT_EQ(e.mensajes.mensajes.back().titulo, "Validando Complemento Comercio Exterior");
    }
  }
}

// The receiver's country is its key, as the invoice form's country text reads:
// the item's key, or the catalog key of a name.
TEST_F(ComercioExterior, PaisDelReceptorEsSuClave) {
  // A text of the form key, hyphen, name gives the key written in it, as ZZZ shows. A bare name is
  // looked up without regard to case or accents, so MEXICO finds México, and usual short forms of
  // the United States also give USA. A name that is not found gives an empty key, not an
  // approximate one.
  const std::pair<const char*, const char*> casos[] = {
      {"MEX - México", "MEX"}, {"USA - Estados Unidos (los)", "USA"}, {"México", "MEX"},
      {"estados unidos (los)", "USA"}, {"MEXICO", "MEX"}, {"ZZZ - Otro", "ZZZ"}, {"Mexicalia", ""},
      {"EUA", "USA"}, {"E.U.A.", "USA"}, {"ESTADOS UNIDOS DE AMERICA", "USA"}, {"Narnia", ""}};
  for (const auto& [texto, clave] : casos)
    EXPECT_EQ(ModComplementoCE::ClavePaisReceptor(e.sesion, QString::fromUtf8(texto)), QString::fromLatin1(clave)) << texto;
}

}  // namespace
