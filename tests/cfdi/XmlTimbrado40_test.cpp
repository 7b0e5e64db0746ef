#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>

#include "AyudaCfdi.h"
#include "PacFalso.h"
#include "cfdi/XmlCfdi40.h"
#include "cfdi/XmlTimbrado40.h"
#include "pac/FormateaXmlTimbrado.h"
#include "pac/RotacionPacs.h"
#include "platform/db/Conexion.h"
#include "platform/pki/Pki.h"
#include "platform/xml/DocumentoXml.h"

namespace {

QString Dato(EntornoCfdi& e, const char* columna, const QString& serie, int folio) {
  return e.con()
      .Escalar(QStringLiteral("SELECT %1 FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?").arg(columna),
               {serie, folio})
      .toString();
}

// Sends a sealed document the way the program does: its file goes through the
// PAC rotation and, once stamped, the stamped writer rewrites it into *timbrado.
// The result of the sending.
ResultadoXML EnviaAlPac(EntornoCfdi& e, const QString& serie, int folio, ResultadoXML* timbrado, bool pago = false) {
  DespachoTimbrado despacho;
  despacho.timbra = [](Sesion& s, const QString& archivo, const QString& se, int fo) {
    return TimbraCFDIMultiPac(s, archivo, se, fo);
  };
  despacho.escribeTimbrado = [&](Sesion& s, const QString& se, int fo) {
    *timbrado = pago ? GeneraXMLTimbradoPago40(s, se, fo) : GeneraXMLTimbrado40(s, se, fo);
  };
  return pago ? GeneraXMLPago40(e.sesion, serie, folio, {}, despacho) : GeneraXML40(e.sesion, serie, folio, {}, despacho);
}

// Issues it: the stamped file.
ResultadoXML Emite(EntornoCfdi& e, const QString& serie, int folio, bool pago = false) {
  ResultadoXML timbrado;
  const ResultadoXML sellado = EnviaAlPac(e, serie, folio, &timbrado, pago);
  EXPECT_TRUE(sellado.timbrado) << sellado.error.toStdString() << " / " << e.sesion.sErrorPAC.toStdString();
  return timbrado;
}

void RevisaTimbrado(EntornoCfdi& e, const QString& serie, int folio, const ResultadoXML& r, const PacFalso& pac) {
  ASSERT_TRUE(r.escrito) << r.error.toStdString();
  EXPECT_TRUE(r.timbrado);
  EXPECT_EQ(r.error, "");
  RevisaArchivoTimbrado(e.con(), serie, folio, r.archivo, pac);
}

class EmisionTimbrada : public ::testing::Test {
protected:
  void SetUp() override { pac.ConfiguraDfacture(e.sesion); }
  // The real invoice, sealed and issued: its stamped file.
  QString EmiteFacturaReal() {
    CargaFacturaRealParaTimbrar(e);
    Sella(e, "O", 52375239);
    const ResultadoXML r = Emite(e, "O", 52375239);
    EXPECT_TRUE(r.escrito) << r.error.toStdString();
    return r.archivo;
  }
  EntornoCfdi e;
  PacFalso pac;
};

class TimbradoCasos : public ::testing::TestWithParam<CasoDocumento> {};

TEST_P(TimbradoCasos, ValidoConLaCadenaElSelloYElTimbre) {
  EntornoCfdi e;
  PacFalso pac;
  pac.ConfiguraDfacture(e.sesion);
  DocumentoBase(e, GetParam());
  Sella(e, "A", 10);
  if (const char* rechazo = GetParam().rechazo) {
    // Written and sent, refused with the SAT's code: no stamp.
    DespachoTimbrado despacho;
    despacho.timbra = [](Sesion& s, const QString& archivo, const QString& se, int fo) {
      return TimbraCFDIMultiPac(s, archivo, se, fo);
    };
    const ResultadoXML sellado = GeneraXML40(e.sesion, "A", 10, {}, despacho);
    EXPECT_TRUE(sellado.escrito) << sellado.error.toStdString();
    EXPECT_FALSE(sellado.timbrado);
    EXPECT_TRUE(e.sesion.sErrorPAC.contains(QLatin1String(rechazo))) << e.sesion.sErrorPAC.toStdString();
    EXPECT_TRUE(pac.Timbres().empty());
    return;
  }
  const ResultadoXML r = Emite(e, "A", 10);
  RevisaTimbrado(e, "A", 10, r, pac);
  EXPECT_EQ(r.archivo, e.sesion.sCarpetaDatos + "/A10.xml");
  GuardaArtefacto(r.archivo, QString::fromLatin1(GetParam().nombre) + ".xml");
}

INSTANTIATE_TEST_SUITE_P(Documentos, TimbradoCasos, ::testing::ValuesIn(CasosDocumento()),
                         [](const auto& i) { return std::string(i.param.nombre); });

// A document saved with the Comercio Exterior 1.1 element before 2.0 is not sent:
// every PAC refuses it. The user reads how to write it in 2.0; nothing reaches the
// PAC and nothing is stamped.
TEST(XmlTimbrado40, ComercioExterior11NoSeEnviaAlPac) {
  EntornoCfdi e;
  PacFalso pac;
  pac.ConfiguraDfacture(e.sesion);
  DocumentoBase(e, CasosDocumento().front());
  SiembraComercioExterior(e.con(), "1.1");
  Sella(e, "A", 10);
  ResultadoXML timbrado;
  const ResultadoXML r = EnviaAlPac(e, "A", 10, &timbrado);
  EXPECT_FALSE(r.timbrado);
  EXPECT_FALSE(timbrado.escrito);
  EXPECT_EQ(pac.Peticiones(), 0);
  EXPECT_EQ(r.error.toStdString(),
            "El documento A 10 lleva el Complemento Comercio Exterior 1.1, que el SAT ya no acepta: desde el 18 de "
            "enero de 2024 solo acepta Comercio Exterior 2.0. No se envió al PAC ni se gastó un timbre. Capture el "
            "documento de nuevo con el Complemento de Comercio Exterior: ábralo, revise sus datos y dé click en "
            "Guardar, que lo guarda en la versión 2.0.");
  EXPECT_EQ(e.sesion.sErrorPAC, r.error);
}

// A stamped document is written again as it was stamped, whatever today's checks
// of a new document say of its rows. A foreign-trade invoice stamped by an older
// version whose issuer's colonia is free text its postal code lacks: that
// version's writer left the colonia out of the seal and kept the text in the
// row. A key its catalog lists no more (a later edition leaves out the rows whose
// validity ended). Its stamped file comes out the same bytes, the seal verifying;
// a colonia of the code stored after the stamp would change what was sealed, and
// nothing is written.
TEST(XmlTimbrado40, TimbradoSeEscribeComoSeTimbro) {
  const struct {
    const char* nombre;
    const char* cp;
    const char* estado;
    std::vector<const char*> despues;  // what the database holds once it was stamped
    bool escrito;
  } casos[] = {
      {"colonia_libre_codigo_sin_colonias", "44100", "Jalisco", {"UPDATE COMERCIOEXTERIOR SET ECOLONIA = 'CENTRO'"}, true},
      {"colonia_libre_que_el_codigo_no_tiene", "20000", "Aguascalientes",
       {"UPDATE COMERCIOEXTERIOR SET ECOLONIA = 'CENTRO'"}, true},
      {"claves_que_el_catalogo_ya_no_tiene", "44100", "Jalisco",
       {"DELETE FROM CAT_CLAVEPRODSERV WHERE C_CLAVEPRODSERV = '43211503'",
        "DELETE FROM CAT_CLAVEUNIDAD WHERE C_CLAVEUNIDAD = 'H87'", "DELETE FROM CAT_IMPUESTO WHERE C_IMPUESTO = '002'",
        "DELETE FROM CAT_FORMAPAGO WHERE C_FORMAPAGO = '99'",
        "DELETE FROM CAT_TIPODECOMPROBANTE WHERE C_TIPODECOMPROBANTE = 'I'"},
       true},
      {"colonia_del_codigo_guardada_despues", "20000", "Aguascalientes",
       {"UPDATE COMERCIOEXTERIOR SET ECOLONIA = 'Zona Centro'"}, false},
  };
  const CasoDocumento& base = *std::find_if(CasosDocumento().begin(), CasosDocumento().end(), [](const auto& c) {
    return QLatin1String(c.nombre) == QLatin1String("comercio_exterior_20");
  });
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    EntornoCfdi e;
    PacFalso pac;
    pac.ConfiguraDfacture(e.sesion);
    DocumentoBase(e, base);
    e.con().Ejecuta("UPDATE COMERCIOEXTERIOR SET ECODIGOPOSTAL = ?, EESTADO = ?, ECOLONIA = NULL",
                    {caso.cp, caso.estado});
    Sella(e, "A", 10);
    const ResultadoXML emitido = Emite(e, "A", 10);
    RevisaTimbrado(e, "A", 10, emitido, pac);
    const QByteArray timbrado = LeeArchivo(emitido.archivo);
    ASSERT_FALSE(timbrado.contains("Colonia=")) << timbrado.toStdString();
    for (const char* sql : caso.despues) e.con().Ejecuta(QString::fromLatin1(sql));
    e.mensajes.mensajes.clear();
    // Written again in place, and as a copy elsewhere ("Duplicar XML").
    const QString copia = e.sesion.sCarpetaDatos + "/Duplicado.xml";
    for (const QString& archivo : {QString(), copia}) {
      const ResultadoXML r = GeneraXMLTimbrado40(e.sesion, "A", 10, archivo);
      EXPECT_EQ(r.escrito, caso.escrito) << r.error.toStdString();
      if (!caso.escrito) {
        EXPECT_TRUE(r.error.startsWith("Los datos del documento A 10 ya no corresponden")) << r.error.toStdString();
        continue;
      }
      RevisaTimbrado(e, "A", 10, r, pac);
      EXPECT_EQ(LeeArchivo(r.archivo).toStdString(), timbrado.toStdString());
    }
    if (caso.escrito) EXPECT_EQ(e.mensajes.Textos(), QStringList());
    EXPECT_EQ(LeeArchivo(emitido.archivo).toStdString(), timbrado.toStdString());
  }
}

TEST(XmlTimbrado40, DocumentosReales) {
  for (auto [carga, serie, folio] : {std::tuple{&CargaFacturaRealParaTimbrar, "O", 52375239}, std::tuple{&CargaFacturaValida, "", 1087}}) {
    EntornoCfdi e;
    PacFalso pac;
    pac.ConfiguraDfacture(e.sesion);
    carga(e);
    Sella(e, serie, folio);
    const ResultadoXML r = Emite(e, serie, folio);
    RevisaTimbrado(e, serie, folio, r, pac);
    GuardaArtefacto(r.archivo);
    // Rebuilt from the same rows, the file comes out the same.
    const QByteArray antes = LeeArchivo(r.archivo);
    EXPECT_TRUE(GeneraXMLTimbrado40(e.sesion, serie, folio).escrito);
    EXPECT_EQ(LeeArchivo(r.archivo), antes);
  }
}

// Issued inside the document's scope, as the issue does it, the stamped file
// (written from the tree the sealed file was written from) is the one the writer
// builds from the rows outside it. A stamped writer of that scope with other
// complements does not take that tree: it builds its own, which no longer gives
// the stored original string.
TEST(XmlTimbrado40, EnElAlcanceDelDocumentoElTimbradoEsElDeSusFilas) {
  for (const bool pago : {false, true}) {
    SCOPED_TRACE(pago ? "recibo de pago" : "factura");
    EntornoCfdi e;
    PacFalso pac;
    pac.ConfiguraDfacture(e.sesion);
    const QString serie = pago ? "P" : "O";
    const int folio = pago ? 15 : 52375239;
    pago ? CargaPago20(e) : CargaFacturaRealParaTimbrar(e);
    Sella(e, serie, folio, pago);
    ResultadoXML r;
    {
      CargaUnicaDocumento unaLectura(e.sesion, serie, folio);
      r = Emite(e, serie, folio, pago);
    }
    RevisaTimbrado(e, serie, folio, r, pac);
    const QByteArray enAlcance = LeeArchivo(r.archivo);
    ASSERT_TRUE((pago ? GeneraXMLTimbradoPago40(e.sesion, serie, folio) : GeneraXMLTimbrado40(e.sesion, serie, folio)).escrito);
    EXPECT_EQ(LeeArchivo(r.archivo).toStdString(), enAlcance.toStdString());
  }
  EntornoCfdi e;
  PacFalso pac;
  pac.ConfiguraDfacture(e.sesion);
  CargaFacturaRealParaTimbrar(e);
  Sella(e, "O", 52375239);
  ComplementosCfdi otros;
  otros.concepto = [](Conexion&, const DocumentoCfdi&, int, NodoCfdi& concepto) {
    if (AtributoCfdi* d = concepto.Busca(QStringLiteral("Descripcion"))) d->valor = QStringLiteral("otra");
  };
  DespachoTimbrado despacho;
  despacho.timbra = [](Sesion& s, const QString& archivo, const QString& se, int fo) {
    return TimbraCFDIMultiPac(s, archivo, se, fo);
  };
  ResultadoXML timbrado;
  despacho.escribeTimbrado = [&](Sesion& s, const QString& se, int fo) {
    timbrado = GeneraXMLTimbrado40(s, se, fo, {}, &otros);
  };
  CargaUnicaDocumento unaLectura(e.sesion, "O", 52375239);
  EXPECT_TRUE(GeneraXML40(e.sesion, "O", 52375239, {}, despacho).timbrado);
  EXPECT_FALSE(timbrado.escrito);
  EXPECT_TRUE(timbrado.error.startsWith("Los datos del documento O 52375239 ya no corresponden")) << timbrado.error.toStdString();
}

TEST_F(EmisionTimbrada, ReciboDePago) {
  CargaPago20(e);
  Sella(e, "P", 15, true);
  const ResultadoXML r = Emite(e, "P", 15, true);
  RevisaTimbrado(e, "P", 15, r, pac);
  GuardaArtefacto(r.archivo);
  DocumentoXml d;
  ASSERT_TRUE(d.CargaArchivo(r.archivo));
  QStringList complementos;
  for (const NodoXml& h : d.SeleccionaNodo("cfdi:Comprobante/cfdi:Complemento").Hijos()) complementos << h.Nombre();
  EXPECT_EQ(complementos, QStringList({"pago20:Pagos", "tfd:TimbreFiscalDigital"}));
  // Each writer writes its own kind only.
  EXPECT_FALSE(GeneraXMLTimbrado40(e.sesion, "P", 15).escrito);
}

// Another name for the file: the temporary file lies beside it, the default file
// is not touched.
TEST_F(EmisionTimbrada, ArchivoConOtroNombre) {
  const QString emitido = EmiteFacturaReal();
  const QByteArray original = LeeArchivo(emitido);
  const QString copias = e.sesion.sCarpetaDatos + "/copias";
  QDir().mkpath(copias);
  for (const QString nombre : {"ADuplicado15.XML", "sin-extension"}) {
    const ResultadoXML r = GeneraXMLTimbrado40(e.sesion, "O", 52375239, " " + copias + "/" + nombre + " ");
    EXPECT_EQ(r.archivo, copias + "/" + nombre);
    EXPECT_EQ(LeeArchivo(r.archivo), original);
  }
  EXPECT_EQ(QDir(copias).entryList(QDir::Files), QStringList({"ADuplicado15.XML", "sin-extension"}));
  EXPECT_EQ(LeeArchivo(emitido), original);
}

// The stamped file is written in its final form at once: formatting it again
// (libxml2 reads and writes it) changes no byte, whatever its values hold:
// markup, quotes, text beyond Latin-1 and beyond the BMP.
TEST_F(EmisionTimbrada, ArchivoYaEnSuFormaFinal) {
  CargaFacturaRealParaTimbrar(e);
  const char* const descripciones[] = {"A&B <1> \"dos\" 'tres' > cuatro; Clave 𝄞 € ü",
                                       "Ñandú & \"pingüino\" <ártico>"};
  int partida = 0;
  for (const char* d : descripciones)
    e.con().Ejecuta(QStringLiteral("UPDATE DETFAC SET DESCRIPCION = ? WHERE SERIE = 'O' AND FOLIO = 52375239 AND PARTIDA = ?"),
                    {QString::fromUtf8(d), ++partida});
  Sella(e, "O", 52375239);
  const ResultadoXML r = Emite(e, "O", 52375239);
  RevisaTimbrado(e, "O", 52375239, r, pac);
  GuardaArtefacto(r.archivo, QStringLiteral("forma_final.xml"));
  const QByteArray escrito = LeeArchivo(r.archivo);
  ASSERT_TRUE(escrito.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cfdi:Comprobante "));
  for (const char* d : descripciones) {
    DocumentoXml x;
    ASSERT_TRUE(x.CargaBytes(escrito));
    bool hallada = false;
    for (const NodoXml& c : x.ElementosPorNombre("cfdi:Concepto")) hallada |= c.Atributo("Descripcion") == QString::fromUtf8(d);
    EXPECT_TRUE(hallada) << d;
  }
  const QString copia = e.sesion.sCarpetaDatos + "/copia.xml";
  QFile f(copia);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(escrito);
  f.close();
  ASSERT_TRUE(FormateaXMLTimbrado(copia, ComprobanteConUnTimbre));
  EXPECT_EQ(LeeArchivo(copia).toStdString(), escrito.toStdString());
}

// The customer addenda go after the complements, outside the original string.
TEST_F(EmisionTimbrada, Addenda) {
  struct Fila {
    const char* nombre;
    const char* campo;
    const char* valor;
  };
  struct Caso {
    const char* nombre;
    std::vector<Fila> filas;
    const char* esperado;  // the cfdi:Addenda element once indented; "" for none
  };
  const char* kMabe = "http://recepcionfe.mabempresa.com/cfd/addenda/v1";
  const QString abreMabe = QStringLiteral("<mabe:Factura xmlns:mabe=\"%1\" version=\"1.0\" folio=\"52375239\">").arg(kMabe);
  const std::string abre = abreMabe.toStdString();
  const Caso casos[] = {
      {"mabe", {{"MABE", "", abre.c_str()}, {"MABE", "", "<mabe:Moneda tipoMoneda=\"MXN\"/>"}, {"MABE", "", "</mabe:Factura>"}},
       "<cfdi:Addenda>\r\n    <mabe:Factura xmlns:mabe=\"http://recepcionfe.mabempresa.com/cfd/addenda/v1\" version=\"1.0\" "
       "folio=\"52375239\">\r\n      <mabe:Moneda tipoMoneda=\"MXN\"/>\r\n    </mabe:Factura>\r\n  </cfdi:Addenda>"},
      {"campos", {{"ACME", "Pedido", "A&B <1>"}, {"ACME", "Tienda", "12"}},
       "<cfdi:Addenda>\r\n    <cfdi:Documento>\r\n      <ACME>\r\n        <Pedido>A&amp;B &lt;1&gt;</Pedido>\r\n"
       "        <Tienda>12</Tienda>\r\n      </ACME>\r\n    </cfdi:Documento>\r\n  </cfdi:Addenda>"},
      {"mabe_y_pemex", {{"MABE", "", "<mabe:Moneda xmlns:mabe=\"urn:m\" tipoMoneda=\"MXN\"/>"}, {"PEMEX", "", "<Pemex orden=\"7\"/>"}},
       "<cfdi:Addenda>\r\n    <mabe:Moneda xmlns:mabe=\"urn:m\" tipoMoneda=\"MXN\"/>\r\n    <Pemex orden=\"7\"/>\r\n"
       "  </cfdi:Addenda>"},
  };
  ASSERT_FALSE(EmiteFacturaReal().isEmpty());
  for (const auto& c : casos) {
    e.con().Ejecuta("DELETE FROM ADDENDA");
    int partida = 0;
    for (const auto& f : c.filas)
      ::Fila(e.con(), "ADDENDA", {{"SERIE", "O"}, {"FOLIO", 52375239}, {"PARTIDA", ++partida},
                                  {"NOMBREADDENDA", f.nombre}, {"NOMCAMPO", f.campo}, {"VALORCAMPO", f.valor}});
    const ResultadoXML r = GeneraXMLTimbrado40(e.sesion, "O", 52375239);
    ASSERT_TRUE(r.escrito) << c.nombre << r.error.toStdString();
    GuardaArtefacto(r.archivo, QString::fromLatin1(c.nombre) + ".xml");
    const QByteArray xml = LeeArchivo(r.archivo);
    EXPECT_EQ(CadenaSat(xml), Dato(e, "CADENAORIG", "O", 52375239)) << c.nombre;
    const qsizetype inicio = xml.indexOf("<cfdi:Addenda>");
    const QByteArray addenda = inicio < 0 ? QByteArray() : xml.mid(inicio, xml.indexOf("</cfdi:Addenda>") + 15 - inicio);
    EXPECT_EQ(addenda.toStdString(), c.esperado) << c.nombre;
    // The addenda is the root's last child, right after the complements.
    if (inicio >= 0) EXPECT_TRUE(xml.mid(0, inicio).trimmed().endsWith("</cfdi:Complemento>")) << c.nombre;
    EXPECT_TRUE(xml.trimmed().endsWith(inicio >= 0 ? "</cfdi:Addenda>\r\n</cfdi:Comprobante>" : "</cfdi:Complemento>\r\n</cfdi:Comprobante>"))
        << c.nombre;
    EXPECT_FALSE(xml.contains("detallista")) << c.nombre;
  }
  // LIVERPOOL rows are the detallista complement, part of the sealed document:
  // added after the seal they no longer match it, and no file is written.
  e.con().Ejecuta("DELETE FROM ADDENDA");
  ::Fila(e.con(), "ADDENDA", {{"SERIE", "O"}, {"FOLIO", 52375239}, {"PARTIDA", 1}, {"NOMBREADDENDA", "LIVERPOOL"},
                              {"NOMCAMPO", ""}, {"VALORCAMPO", "<detallista:detallista/>"}});
  const ResultadoXML r = GeneraXMLTimbrado40(e.sesion, "O", 52375239);
  EXPECT_FALSE(r.escrito);
  EXPECT_TRUE(r.error.contains("ya no corresponden a su cadena original sellada")) << r.error.toStdString();
}

// A stamped document whose file cannot be rebuilt keeps its previous stamped file,
// and the user is told that it is stamped and its stamp stored, not to issue it again.
TEST_F(EmisionTimbrada, FallaConservaElArchivoAnteriorYAvisa) {
  const QString emitido = EmiteFacturaReal();
  const QByteArray bueno = LeeArchivo(emitido);
  const QString temporal = e.sesion.sCarpetaDatos + "/O52375239Temp.xml";
  const QString timbre = Dato(e, "TIMBRADO", "O", 52375239);
  const QString uuid = Dato(e, "UUID", "O", 52375239);
  auto addenda = [this](const char* nombre, const char* campo, std::initializer_list<const char*> lineas) {
    int partida = 0;
    for (const char* l : lineas)
      Fila(e.con(), "ADDENDA", {{"SERIE", "O"}, {"FOLIO", 52375239}, {"PARTIDA", ++partida}, {"NOMBREADDENDA", nombre},
                                {"NOMCAMPO", campo}, {"VALORCAMPO", l}});
  };
  const QString cer = e.sesion.sCarpetaDatos + QStringLiteral("/EKU9003173C9.cer");
  const struct {
    const char* nombre;
    std::function<void()> cambia;
    const char* error;  // the start of the reason
  } casos[] = {
      {"temporal_bloqueado", [&] { QDir().mkpath(temporal); }, "no se pudo escribir el archivo "},
      {"addenda_sin_cerrar", [&] { addenda("MABE", "", {"<mabe:Factura xmlns:mabe=\"urn:m\">", "<mabe:Moneda/>"}); },
       "la addenda MABE no es XML bien formado"},
      {"addenda_prefijo_sin_declarar", [&] { addenda("SANOFI", "", {"<sanofi:Documento/>"}); },
       "la addenda SANOFI no es XML bien formado"},
      {"addenda_campo_sin_nombre", [&] { addenda("ACME", "", {"valor"}); }, "la addenda ACME no es XML bien formado"},
      {"una_addenda_de_dos",
       [&] {
         addenda("MABE", "", {"<m/>"});
         Fila(e.con(), "ADDENDA", {{"SERIE", "O"}, {"FOLIO", 52375239}, {"PARTIDA", 5}, {"NOMBREADDENDA", "PEMEX"},
                                   {"NOMCAMPO", ""}, {"VALORCAMPO", "<p>"}});
       },
       "la addenda PEMEX no es XML bien formado"},
      {"timbre_de_otro_sello",
       [&] {
         e.con().Ejecuta("UPDATE DATOSELECTRONICA SET TIMBRADO = ?",
                         {QString(timbre).replace("SelloCFD=\"", "SelloCFD=\"x")});
       },
       "el timbre guardado no corresponde"},
      {"timbre_roto", [&] { e.con().Ejecuta("UPDATE DATOSELECTRONICA SET TIMBRADO = ?", {timbre.left(80)}); },
       "el timbre guardado no es XML bien formado"},
      {"datos_cambiados_tras_timbrar",
       [&] { e.con().Ejecuta("UPDATE FACTURAS SET TOTAL = ? WHERE FOLIO = ?", {D("999.00"), 52375239}); },
       "Los datos del documento O 52375239 ya no corresponden"},
      // Neither the series' file nor any file of the data folder is the one that sealed.
      {"certificado_perdido",
       [&] {
         e.con().Ejecuta("UPDATE CLAFIEL SET ARCHIVOCER = 'falta.cer'");
         QFile::rename(cer, cer + ".aparte");
       },
       "No se pudo leer el certificado de la serie O"},
  };
  for (const auto& c : casos) {
    Transaccion t(e.con());  // undone after each case
    e.mensajes.mensajes.clear();
    c.cambia();
    const ResultadoXML r = GeneraXMLTimbrado40(e.sesion, "O", 52375239);
    EXPECT_FALSE(r.escrito) << c.nombre;
    EXPECT_TRUE(r.timbrado) << c.nombre;
    EXPECT_TRUE(r.error.startsWith(c.error)) << c.nombre << ": " << r.error.toStdString();
    EXPECT_EQ(LeeArchivo(emitido), bueno) << c.nombre;
    EXPECT_FALSE(QFileInfo(temporal).isFile()) << c.nombre;
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << c.nombre;
    EXPECT_EQ(e.mensajes.mensajes[0].texto,
              "El documento O 52375239 ya está timbrado (folio fiscal " + uuid +
                  ") y su timbre quedó guardado, pero no se pudo escribir su archivo XML timbrado: " + r.error +
                  ".\r\n\r\nNo vuelva a emitir el documento.")
        << c.nombre;
    QDir(temporal).removeRecursively();
  }
  QFile::rename(cer + ".aparte", cer);
  // A stamp cut out of a reply without its own namespace declaration still makes a valid file.
  e.con().Ejecuta("UPDATE DATOSELECTRONICA SET TIMBRADO = ?",
                  {QString(timbre).replace(" xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\"", "")});
  const ResultadoXML r = GeneraXMLTimbrado40(e.sesion, "O", 52375239);
  RevisaTimbrado(e, "O", 52375239, r, pac);
}

// After the company renews its certificate the series seals with the new one, but
// a document sealed before keeps the certificate that sealed it: its stamped file,
// rebuilt, carries that certificate and its number beside the seal, and the seal
// verifies (OpenSSL) over the SAT transform's original string. Without the old
// certificate the file is refused, the stamped file written before stays, and an
// unstamped file under the final name (the sealed file sent to the PAC) goes.
TEST_F(EmisionTimbrada, CertificadoRenovadoConservaElQueSello) {
  DocumentoBase(e, CasosDocumento().front());
  Sella(e, "A", 10);
  RevisaTimbrado(e, "A", 10, Emite(e, "A", 10), pac);
  const auto selloOriginal = Certificado::DeArchivo(e.sesion.sCarpetaDatos + "/EKU9003173C9.cer");
  ASSERT_TRUE(selloOriginal);

  for (const char* f : {"CSD01_AAA010101AAA.cer", "CSD01_AAA010101AAA.key"})
    ASSERT_TRUE(QFile::copy(DatoPrueba(QString("pki/") + f), e.sesion.sCarpetaDatos + "/" + f));
  const auto nuevo = Certificado::DeArchivo(e.sesion.sCarpetaDatos + "/CSD01_AAA010101AAA.cer");
  ASSERT_TRUE(nuevo);
  e.con().Ejecuta("UPDATE CLAFIEL SET ARCHIVO = 'CSD01_AAA010101AAA.key', ARCHIVOCER = 'CSD01_AAA010101AAA.cer', "
                  "CERTIFICADO = ?",
                  {nuevo->NumeroCertificado()});
  const ResultadoXML r = GeneraXMLTimbrado40(e.sesion, "A", 10);
  RevisaTimbrado(e, "A", 10, r, pac);
  GuardaArtefacto(r.archivo, "renovado.xml");
  const QByteArray xml = LeeArchivo(r.archivo);
  EXPECT_EQ(AtributoXml(xml, "Certificado"), selloOriginal->Base64());
  EXPECT_EQ(AtributoXml(xml, "NoCertificado"), selloOriginal->NumeroCertificado());
  EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join("|").toStdString();

  // The certificate that sealed the document is gone.
  ASSERT_TRUE(QFile::remove(e.sesion.sCarpetaDatos + "/EKU9003173C9.cer"));
  const ResultadoXML sinCertificado = GeneraXMLTimbrado40(e.sesion, "A", 10);
  EXPECT_FALSE(sinCertificado.escrito);
  EXPECT_TRUE(sinCertificado.error.startsWith("el sello del documento A 10 no se verifica con el certificado " +
                                              nuevo->NumeroCertificado()))
      << sinCertificado.error.toStdString();
  EXPECT_EQ(LeeArchivo(r.archivo), xml);
  ASSERT_EQ(e.mensajes.mensajes.size(), 1u);
  EXPECT_TRUE(e.mensajes.Textos().front().contains("y su timbre quedó guardado"));
  EXPECT_FALSE(e.mensajes.Textos().front().contains("regenere"));

  // The sealed file, as it stands under the final name between stamping and the
  // stamped file, is not left there.
  QFile sellado(r.archivo);
  ASSERT_TRUE(sellado.open(QIODevice::WriteOnly));
  sellado.write(QByteArray(xml).replace("tfd:TimbreFiscalDigital", "sin:Timbre"));
  sellado.close();
  EXPECT_FALSE(GeneraXMLTimbrado40(e.sesion, "A", 10).escrito);
  EXPECT_FALSE(QFile::exists(r.archivo));
}

// A document without a stamp gets no stamped file and no warning: it is not issued yet.
TEST_F(EmisionTimbrada, SinTimbreNoSeEscribe) {
  CargaFacturaValida(e);
  Sella(e, "", 1087);
  ASSERT_TRUE(GeneraXML40(e.sesion, "", 1087).escrito);
  const QByteArray sellado = LeeArchivo(e.sesion.sCarpetaDatos + "/1087.xml");
  const ResultadoXML r = GeneraXMLTimbrado40(e.sesion, "", 1087);
  EXPECT_FALSE(r.escrito);
  EXPECT_FALSE(r.timbrado);
  EXPECT_EQ(r.error, "El documento  1087 no está timbrado; su XML timbrado se escribe al timbrarlo");
  EXPECT_TRUE(e.mensajes.mensajes.empty());
  EXPECT_EQ(LeeArchivo(e.sesion.sCarpetaDatos + "/1087.xml"), sellado);
}

// The fake PAC behind a rotation whose first PAC is down; a seal that does not
// verify is refused as a real PAC does.
TEST_F(EmisionTimbrada, PrimerPacCaidoSegundoTimbra) {
  PacFalso::FijaRotacion(e.sesion, {"PRODIGIA", "DFACTURE"});
  PacFalso::ProdigiaCaido(e.sesion);
  CargaFacturaRealParaTimbrar(e);
  Sella(e, "O", 52375239);
  const QString sello = Dato(e, "SELLO", "O", 52375239);
  auto fijaSello = [&](const QString& valor) { e.con().Ejecuta("UPDATE DATOSELECTRONICA SET SELLO = ?", {valor}); };
  const struct {
    const char* nombre;
    std::function<void()> prepara, deshace;
    const char* error;
  } rechazos[] = {
      {"sello_que_no_verifica", [&] { fijaSello(QString(sello).replace(0, 4, "AAAA")); }, [&] { fijaSello(sello); },
       "CFDI40102"},
      {"pac_con_error", [&] { pac.FallaConEstado(500); }, [&] { pac.FallaConEstado(0); }, "Status: 500"},
  };
  DespachoTimbrado soloTimbra;
  soloTimbra.timbra = [](Sesion& s, const QString& a, const QString& se, int fo) { return TimbraCFDIMultiPac(s, a, se, fo); };
  for (const auto& c : rechazos) {
    // Each refusal as on a document never sent (a resent one asks its last PAC first).
    e.con().Ejecuta("UPDATE DATOS_RESPONSE SET PROVEEDORTIMBRADO = NULL");
    c.prepara();
    const ResultadoXML r = GeneraXML40(e.sesion, "O", 52375239, {}, soloTimbra);
    EXPECT_FALSE(r.timbrado) << c.nombre;
    // The refused document leaves no unstamped file under its final name.
    EXPECT_FALSE(QFile::exists(r.archivo)) << c.nombre << ": " << r.archivo.toStdString();
    EXPECT_TRUE(e.sesion.sErrorPAC.contains(c.error)) << c.nombre << ": " << e.sesion.sErrorPAC.toStdString();
    EXPECT_EQ(Dato(e, "UUID", "O", 52375239), "") << c.nombre;
    c.deshace();
  }
  EXPECT_TRUE(pac.Timbres().empty());

  const int antes = pac.Peticiones();
  const ResultadoXML r = Emite(e, "O", 52375239);
  RevisaTimbrado(e, "O", 52375239, r, pac);
  EXPECT_EQ(pac.Peticiones(), antes + 1);
  EXPECT_EQ(e.con().Escalar("SELECT PROVEEDORTIMBRADO FROM DATOS_RESPONSE WHERE FOLIO = ?", {52375239}).toString(),
            "DFACTURE");
}

// A document the SAT schemas refuse never reaches a PAC: it stays unstamped, with
// no file under its final name, and the message names the element, the attribute and the
// schema's reason.
TEST(XmlTimbrado40, EsquemaInvalidoNoLlegaAlPac) {
  const struct {
    const char* nombre;
    std::function<void(Conexion&)> cambia;
    const char* razon;
  } casos[] = {
      {"moneda de cuatro letras", [](Conexion& c) { c.Ejecuta("UPDATE FACTURAS SET MONEDA = 'ABCD'"); },
       "en el elemento cfdi:Comprobante, atributo Moneda, el valor \"ABCD\" no está en el catálogo del SAT."},
      {"descuento del cien por ciento",
       [](Conexion& c) {
         c.Ejecuta("UPDATE DETFAC SET DESCUENTOART = IMPORTE");
         c.Ejecuta("UPDATE IMPUESTOS SET BASE = ?, IMPORTE = ?", {D("0"), D("0")});
         c.Ejecuta("UPDATE FACTURAS SET DESCUENTO = ?, TOTAL = ?, TotalImpuestosTrasladados = ?",
                   {D("1000"), D("0"), D("0")});
       },
       "en el elemento cfdi:Traslado, atributo Base, el valor 0.000000 es menor que el mínimo permitido, 0.000001."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    EntornoCfdi e;
    PacFalso pac;
    pac.ConfiguraDfacture(e.sesion);
    DocumentoBase(e, CasoDocumento{caso.nombre, caso.cambia, "Facturas", "FACTURAS", "DETFAC", {}, {}});
    Sella(e, "A", 10);
    bool llamado = false;
    DespachoTimbrado despacho;
    despacho.timbra = [&](Sesion& s, const QString& archivo, const QString& se, int fo) {
      llamado = true;
      return TimbraCFDIMultiPac(s, archivo, se, fo);
    };
    const ResultadoXML r = GeneraXML40(e.sesion, "A", 10, {}, despacho);
    EXPECT_TRUE(r.escrito);
    EXPECT_FALSE(r.timbrado);
    EXPECT_FALSE(llamado);
    EXPECT_EQ(pac.Peticiones(), 0);
    EXPECT_TRUE(r.error.startsWith("El documento no cumple los esquemas del SAT y no se envió a timbrar: "))
        << r.error.toStdString();
    EXPECT_TRUE(r.error.endsWith(QString::fromUtf8(caso.razon))) << r.error.toStdString();
    EXPECT_EQ(e.sesion.sErrorPAC, r.error);
    EXPECT_FALSE(e.sesion.bTimbrado);
    EXPECT_EQ(Dato(e, "UUID", "A", 10), "");
    // Nothing is left under the final name; the file written without stamping is
    // what the SAT schemas, as the tests keep them, refuse too.
    EXPECT_FALSE(QFile::exists(r.archivo)) << r.archivo.toStdString();
    ASSERT_TRUE(GeneraXML40(e.sesion, "A", 10).escrito);
    EXPECT_NE(ErroresEsquema(LeeArchivo(r.archivo)).toStdString(), "");
  }
}

}  // namespace
