#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <QFile>
#include <QFileInfo>

#include "EntornoDocumentos.h"
#include "cfdi/AyudaCartaPorte.h"
#include "cfdi/PacFalso.h"
#include "capture/emision/AlmacenEmision.h"
#include "capture/emision/ImpresionEmision.h"
#include "cfdi/XmlCfdi40.h"
#include "cfdi/XmlTimbrado40.h"
#include "documents/BusquedaDocumentos.h"
#include "documents/Mod_Documentos.h"
#include "documents/TiposDocumento.h"
#include "pac/RotacionPacs.h"
#include "platform/db/Conexion.h"
#include "reports/AyudaImpresion.h"

namespace {

const QString kSerie = QStringLiteral("O");
constexpr int kFolio = 52375239;

// The real invoice O 52375239, saved and sealed, with its sealed XML written in
// its series' folder as the issue leaves it when the PAC did not answer.
class Acciones : public ::testing::Test {
protected:
  void SetUp() override {
    pac.ConfiguraDfacture(e.sesion);
    CargaFacturaRealParaTimbrar(e);
    CompletaEmpresa(e, QStringLiteral("COMERCIALIZADORA DE PRUEBA"));
    e.con().Ejecuta("UPDATE FACTURAS SET CANCELADA = 0");
    Sella(e, kSerie, kFolio);
    ASSERT_TRUE(GeneraXML40(e.sesion, kSerie, kFolio).escrito);
    ASSERT_TRUE(QFileInfo::exists(Xml()));
  }
  QString Xml() const { return e.sesion.sCarpetaDatos + QStringLiteral("/O52375239.xml"); }
  QString Pdf() const { return e.sesion.sCarpetaDatos + QStringLiteral("/O52375239.PDF"); }
  QString Uuid() {
    return e.con().Escalar("SELECT COALESCE(UUID, '') FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?",
                           {kSerie, kFolio}).toString();
  }
  QString Estado() {
    FiltrosDocumentos f;
    f.sucursal = QStringLiteral("1");
    f.tipo = TipoPorTabla(QStringLiteral("FACTURAS"));
    const auto filas = BuscaDocumentos(e.con(), f);
    return filas.size() == 1 ? filas[0][kColStatus] : QString();
  }
  // Hooks that record the printouts (writing the PDF for real) and the searches.
  GanchosDocumentos Ganchos() {
    GanchosDocumentos g;
    g.imprime = [this](Sesion& s, const PeticionImpresion& p) {
      impresiones << QStringLiteral("%1 opcion %2 %3").arg(p.lanzador).arg(p.opcion).arg(p.mantenAbierto ? "visor" : "archivo");
      if (!p.mantenAbierto) ImprimeDocumento(s, p);
    };
    g.buscar = [this] { ++busquedas; };
    g.pideArchivo = [this](const QString& sugerido) -> std::optional<QString> {
      sugeridos << sugerido;
      return elegido;
    };
    return g;
  }
  EntornoCfdi e;
  PacFalso pac;
  QStringList impresiones, sugeridos;
  std::optional<QString> elegido;
  int busquedas = 0;
};

TEST_F(Acciones, VisualizarPdfTimbraTardeYEscribeElPdf) {
  e.mensajes.Responde({true});
  Mod_Documentos m(e.sesion, Ganchos());
  m.MuestraDocumento("PDF", "FACTURAS", kSerie, kFolio);
  ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_TRUE(e.mensajes.preguntas[0].texto.startsWith("Sólo tiene hasta 72Hrs"));
  EXPECT_EQ(e.mensajes.preguntas[0].titulo, "TRAMELOX");
  EXPECT_TRUE(m.bDocumentoTimbrado);
  EXPECT_EQ(m.sIntentoTimbrado, "SI");
  const QString uuid = Uuid();
  ASSERT_FALSE(uuid.isEmpty());
  EXPECT_EQ(impresiones, (QStringList{"GeneraReporteFactura opcion 1 archivo", "GeneraReporteFactura opcion 0 visor"}));
  ASSERT_TRUE(QFileInfo::exists(Pdf())) << e.mensajes.Textos().join('|').toStdString();
  EXPECT_TRUE(SinBlancos(TextoPdf(Pdf())).contains(uuid));
  GuardaArtefacto(Pdf());
  // The stamped file replaced the sealed one, and the list shows the stamp.
  RevisaArchivoTimbrado(e.con(), kSerie, kFolio, Xml(), pac);
  EXPECT_EQ(Estado(), "Timbrada");
  EXPECT_GE(busquedas, 1);
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Documento Generado FACTURAS  "});
  e.GuardaBaseDatos("timbrado-tardio.db");
}

// "Enviar por correo" after a program stopped between the stored stamp and its
// files: the document is finished from its stored stamp (no second post) and
// its printout written, then mailed; while another run still holds it, the
// user reads why it cannot be mailed, and which workstation holds it.
TEST_F(Acciones, CorreoTrasUnaCaidaEntreElTimbreYSusArchivos) {
  e.mensajes.Responde({true});
  Mod_Documentos m(e.sesion, Ganchos());
  m.MuestraDocumento("PDF", "FACTURAS", kSerie, kFolio);
  ASSERT_FALSE(Uuid().isEmpty());
  const int peticiones = pac.Peticiones();
  auto caida = [&](const char* marca) {
    QFile::remove(Xml());
    QFile::remove(Pdf());
    e.con().Ejecuta("UPDATE FACTURAS SET GENFACTURA = ? WHERE SERIE = ? AND FOLIO = ?", {marca, kSerie, kFolio});
    impresiones.clear();
    e.mensajes.mensajes.clear();
  };
  caida("E");
  EXPECT_EQ(m.PreparaCorreo("FACTURAS", kSerie, kFolio), "");
  EXPECT_EQ(impresiones, QStringList{"GeneraReporteFactura opcion 1 archivo"});
  ASSERT_TRUE(QFileInfo::exists(Pdf()));
  EXPECT_TRUE(SinBlancos(TextoPdf(Pdf())).contains(Uuid()));
  RevisaArchivoTimbrado(e.con(), kSerie, kFolio, Xml(), pac);
  EXPECT_EQ(e.con().Escalar("SELECT GENFACTURA FROM FACTURAS WHERE SERIE = ? AND FOLIO = ?", {kSerie, kFolio}).toString(),
            "A");
  EXPECT_EQ(pac.Peticiones(), peticiones);
  GuardaArtefacto(Pdf());

  caida("S");
  auto otra = Conexion::Abre(e.con().Parametros());
  AlmacenEmision::CorridaEmision viva(*otra, "CAJA7");
  ASSERT_EQ(AlmacenEmision::ReclamaEmision(viva, "FACTURAS", kSerie, kFolio).estado,
            AlmacenEmision::Reclamo::Estado::Tomado);
  EXPECT_TRUE(m.PreparaCorreo("FACTURAS", kSerie, kFolio)
                  .startsWith("No se puede enviar por correo el documento O52375239: no se encontró O52375239.xml ni "
                              "O52375239.PDF en "));
  EXPECT_EQ(e.mensajes.Textos(), QStringList{TextoDocumentoOcupado(kSerie, kFolio, "CAJA7")});
  EXPECT_TRUE(impresiones.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Xml()));
}

TEST_F(Acciones, ConElPacCaidoSoloElVisorSinTimbre) {
  pac.FallaConEstado(500);
  e.mensajes.Responde({true});
  Mod_Documentos m(e.sesion, Ganchos());
  m.MuestraDocumento("PDF", "FACTURAS", kSerie, kFolio);
  EXPECT_FALSE(m.bDocumentoTimbrado);
  EXPECT_EQ(m.sIntentoTimbrado, "SI");
  EXPECT_EQ(impresiones, QStringList{"GeneraReporteFactura opcion 0 visor"});
  EXPECT_FALSE(QFileInfo::exists(Pdf()));
  EXPECT_EQ(Uuid(), "");
  EXPECT_EQ(Estado(), "Sin Timbrar");
}

// A cancelled document, by flag or with no flag at all, is listed "Cancelada"
// and "Visualizar PDF" only shows it: no offer to stamp it, nothing sent to the PAC.
TEST_F(Acciones, VisualizarPdfDeUnaCanceladaNoLaTimbra) {
  for (const char* cancelada : {"NULL", "1"}) {
    SCOPED_TRACE(cancelada);
    impresiones.clear();
    e.mensajes.preguntas.clear();
    e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET CANCELADA = %1").arg(cancelada));
    ASSERT_EQ(Estado(), "Cancelada");
    e.mensajes.Responde({true});
    Mod_Documentos m(e.sesion, Ganchos());
    m.MuestraDocumento("PDF", "FACTURAS", kSerie, kFolio);
    EXPECT_TRUE(e.mensajes.preguntas.empty()) << e.mensajes.preguntas.front().texto.toStdString();
    EXPECT_EQ(pac.Peticiones(), 0);
    EXPECT_EQ(Uuid(), "");
    EXPECT_EQ(impresiones, QStringList{"GeneraReporteFactura opcion 0 visor"});
    EXPECT_EQ(Estado(), "Cancelada");
  }
}

// The stamp counts only once stored: a stamping that reports no error text but
// stored nothing leaves the document unstamped, by either road.
TEST_F(Acciones, TimbreSoloCuandoQuedaGuardado) {
  for (const bool conArchivo : {true, false}) {
    impresiones.clear();
    if (!conArchivo) QFile::remove(Xml());
    e.mensajes.Responde({true});
    GanchosDocumentos g = Ganchos();
    g.timbra = [](Sesion& s, const QString&, const QString&, int) {
      s.sErrorPAC.clear();
      return true;  // said so, but no stamp was stored
    };
    Mod_Documentos m(e.sesion, g);
    m.MuestraDocumento("PDF", "FACTURAS", kSerie, kFolio);
    EXPECT_FALSE(m.bDocumentoTimbrado) << conArchivo;
    EXPECT_EQ(impresiones, QStringList{"GeneraReporteFactura opcion 0 visor"}) << conArchivo;
  }
}

TEST_F(Acciones, RedaccionPorEdadEnDiasLocales) {
  const struct {
    int dias;
    const char* inicio;
  } casos[] = {{3, "El Documento No está Timbrado, ¿Desea Intentar"}, {4, "Sólo tiene hasta 72Hrs"}};
  for (const auto& c : casos) {
    // Late in the evening of that day, local time.
    const QDateTime fecha(e.con().Ahora().date().addDays(-c.dias), QTime(23, 30));
    e.con().Ejecuta("UPDATE FACTURAS SET FECHA = ?", {fecha});
    e.mensajes.preguntas.clear();
    e.mensajes.Responde({false});
    Mod_Documentos m(e.sesion, Ganchos());
    m.MuestraDocumento("PDF", "FACTURAS", kSerie, kFolio);
    ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
    EXPECT_TRUE(e.mensajes.preguntas[0].texto.startsWith(QString::fromUtf8(c.inicio)))
        << e.mensajes.preguntas[0].texto.toStdString();
    EXPECT_EQ(m.sIntentoTimbrado, "NO");
  }
  EXPECT_TRUE(impresiones.isEmpty());
  EXPECT_EQ(pac.Peticiones(), 0);
}

TEST_F(Acciones, DuplicarXmlDeUnaFacturaTimbrada) {
  ASSERT_TRUE(TimbraCFDIMultiPac(e.sesion, Xml(), kSerie, kFolio));
  // The user's own name for the copy, in a folder of his.
  const QString destino = CarpetaTemporal() + QStringLiteral("/copia-O52375239.xml");
  QFile::remove(destino);
  elegido = destino;
  Mod_Documentos m(e.sesion, Ganchos());
  m.MuestraDocumento("XML", "FACTURAS", kSerie, kFolio);
  EXPECT_EQ(sugeridos, QStringList{"DuplicadoO52375239.XML"});
  RevisaArchivoTimbrado(e.con(), kSerie, kFolio, destino, pac);
  const QByteArray xml = LeeArchivo(destino);
  EXPECT_EQ(ErroresEsquema(xml), "");
  EXPECT_EQ(CadenaSat(xml),
            e.con().Escalar("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?", {kSerie, kFolio})
                .toString());
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Documento Generado FACTURAS  copia-O52375239.xml"});
  EXPECT_EQ(busquedas, 1);
  GuardaArtefacto(destino);

  // A cancelled dialog writes nothing.
  QFile::remove(destino);
  elegido.reset();
  e.mensajes.mensajes.clear();
  m.MuestraDocumento("XML", "FACTURAS", kSerie, kFolio);
  EXPECT_FALSE(QFileInfo::exists(destino));
  EXPECT_TRUE(e.mensajes.Textos().isEmpty());
}

TEST_F(Acciones, RechazosYCasosSinEscritor) {
  Mod_Documentos m(e.sesion, Ganchos());
  m.MuestraDocumento("XML", "FACTURAS", kSerie, kFolio);
  m.MuestraDocumento("PDF", "NOTASCARGO", kSerie, kFolio);
  EXPECT_EQ(e.mensajes.Textos(), (QStringList{"El Documento aún no Está Timbrado",
                                              "Hubo un detalle con el nombre del Tipo de Documeno."}));
  EXPECT_TRUE(sugeridos.isEmpty());

  // A cancelled document without a stamp opens its viewer without a question.
  e.con().Ejecuta("UPDATE FACTURAS SET CANCELADA = 1");
  m.MuestraDocumento("PDF", "FACTURAS", kSerie, kFolio);
  EXPECT_TRUE(e.mensajes.preguntas.empty());
  EXPECT_EQ(impresiones, QStringList{"GeneraReporteFactura opcion 0 visor"});

  // A 3.3 document is not stamped late and nothing is shown.
  impresiones.clear();
  e.con().Ejecuta("UPDATE FACTURAS SET CANCELADA = 0, VERSIONCFDI = NULL");
  e.mensajes.mensajes.clear();
  e.mensajes.Responde({true});
  m.MuestraDocumento("PDF", "FACTURAS", kSerie, kFolio);
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Ya no es Posible Timbrar Documentos Versión 3.3"});
  EXPECT_TRUE(impresiones.isEmpty());
  EXPECT_EQ(pac.Peticiones(), 0);
}

// An invoice saved with a complement version the SAT has since retired and never
// stamped is not sent by "Visualizar PDF", neither rebuilt from its rows nor from
// the file its seal left: the user reads how to write it in today's version,
// nothing reaches the PAC and it stays unstamped, with no folio taken.
TEST(AccionesComplementoNoVigente, NoSeEnviaAlPac) {
  const struct {
    const char* nombre;
    std::function<void(EntornoCfdi&)> siembra;
    const char* mensaje;
  } casos[] = {
      {"Comercio Exterior 1.1",
       [](EntornoCfdi& e) {
         DocumentoBase(e, CasosDocumento().front());
         SiembraComercioExterior(e.con(), "1.1");
       },
       "El documento A 10 lleva el Complemento Comercio Exterior 1.1, que el SAT ya no acepta: desde el 18 de enero de "
       "2024 solo acepta Comercio Exterior 2.0. No se envió al PAC ni se gastó un timbre. Capture el documento de nuevo "
       "con el Complemento de Comercio Exterior: ábralo, revise sus datos y dé click en Guardar, que lo guarda en la "
       "versión 2.0."},
      {"Carta Porte 2.0",
       [](EntornoCfdi& e) {
         DocumentoBase(e, DocumentoCartaPorte(false));
         CartaPorte20A10(e.con(), QStringLiteral("FACTURAS"));
       },
       "El documento A 10 lleva el Complemento Carta Porte 2.0, que el SAT ya no acepta: desde el 17 de julio de 2024 "
       "solo acepta Carta Porte 3.1. No se envió al PAC ni se gastó un timbre. Capture el documento de nuevo con el "
       "Complemento Carta Porte: en su captura, en Prellenado, escriba la serie y el folio de este documento, dé click "
       "en Cargar, revise sus datos y dé click en Guardar, que lo guarda en la versión 3.1."},
  };
  for (const auto& caso : casos)
    for (const bool archivoSellado : {false, true}) {
      SCOPED_TRACE(std::string(caso.nombre) + (archivoSellado ? ", con su archivo sellado" : ", sin sellar"));
      EntornoCfdi e;
      PacFalso pac;
      pac.ConfiguraDfacture(e.sesion);
      caso.siembra(e);
      e.con().Ejecuta("UPDATE FACTURAS SET CANCELADA = 0");
      if (archivoSellado) {
        Sella(e, "A", 10);
        ASSERT_TRUE(GeneraXML40(e.sesion, "A", 10).escrito);
      }
      GanchosDocumentos g;
      g.imprime = [](Sesion&, const PeticionImpresion&) {};
      e.mensajes.Responde({true});
      Mod_Documentos m(e.sesion, g);
      m.MuestraDocumento("PDF", "FACTURAS", "A", 10);
      EXPECT_EQ(pac.Peticiones(), 0);
      EXPECT_FALSE(m.bDocumentoTimbrado);
      EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8(caso.mensaje)});
      EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE UUID IS NOT NULL AND UUID <> ''").toInt(), 0);
      EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM FACTURAS").toInt(), 1);
    }
}

// A stamped credit note, with a complement code or without, opens its viewer and
// nothing more: on the printout it was issued with.
TEST(AccionesNota, NotaTimbradaAbreSoloSuVisor) {
  for (const auto& [complemento, lanzador] : {std::pair{"", "GeneraReporteNota"}, {"INE", "ImprimeNotaINE"}}) {
    EntornoCfdi e;
    for (const CasoDocumento& c : CasosDocumento())
      if (QLatin1String(c.nombre) == QLatin1String("nota_credito_relacionados")) DocumentoBase(e, c);
    e.con().Ejecuta("UPDATE NOTASCRED SET COMPLEMENTO = ?, CANCELADA = 0", {QString::fromLatin1(complemento)});
    Fila(e.con(), "DATOSELECTRONICA", {{"SERIE", "A"}, {"FOLIO", 10}, {"UUID", "11111111-2222-4333-8444-555555555510"}});
    QStringList impresiones;
    GanchosDocumentos g;
    g.imprime = [&](Sesion&, const PeticionImpresion& p) {
      impresiones << QStringLiteral("%1 %2 %3 %4").arg(p.lanzador, p.version).arg(p.opcion).arg(p.mantenAbierto);
    };
    Mod_Documentos m(e.sesion, g);
    m.MuestraDocumento("PDF", "NOTASCRED", "A", 10);
    EXPECT_EQ(impresiones, QStringList{QStringLiteral("%1 4.0 0 1").arg(QLatin1String(lanzador))}) << complemento;
    EXPECT_EQ(m.sComplementoDocumento, complemento);
    EXPECT_TRUE(e.mensajes.preguntas.empty());
  }
}

TEST(AccionesTraslado, TrasladoVersion33NoEscribeNadaYLoDice) {
  EntornoCfdi e;
  for (const CasoDocumento& c : CasosDocumento())
    if (QLatin1String(c.nombre) == QLatin1String("traslado")) DocumentoBase(e, c);  // series A folio 10
  e.con().Ejecuta("UPDATE TRASLADOS SET VERSIONCFDI = NULL");
  Fila(e.con(), "DATOSELECTRONICA", {{"SERIE", "A"}, {"FOLIO", 10}, {"UUID", "11111111-2222-4333-8444-555555555510"}});
  const QString destino = CarpetaTemporal() + QStringLiteral("/DuplicadoA10.XML");
  QFile::remove(destino);
  GanchosDocumentos g;
  g.pideArchivo = [&](const QString&) -> std::optional<QString> { return destino; };
  g.buscar = [] {};
  Mod_Documentos m(e.sesion, g);
  m.MuestraDocumento("XML", "TRASLADOS", "A", 10);
  EXPECT_FALSE(QFileInfo::exists(destino));
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  EXPECT_FALSE(e.mensajes.Textos()[0].startsWith("Documento Generado"));
  EXPECT_TRUE(e.mensajes.Textos()[0].contains("Traslado"));
}

}  // namespace

namespace {

// The document query the actions read: one row per line, the kind's CFDI letter;
// a payment receipt's gives one row with its payment, however many lines it has.
TEST(ConsultaDocumentoAcciones, FilasYColumnasPorTipo) {
  const struct {
    const char *tabla, *detalle, *serie;
    int folio, filas;
    const char* letra;
  } casos[] = {{"FACTURAS", "DETFAC", "O", 52375239, 2, "I"}, {"PAGOS", "DETPAGOS", "P", 15, 1, "P"}};
  for (const auto& c : casos) {
    EntornoCfdi e;
    const bool pago = QLatin1String(c.tabla) == QLatin1String("PAGOS");
    if (pago) {
      CargaPago20(e);
      for (int p = 1; p <= 3; ++p)
        Fila(e.con(), "DETPAGOS", {{"SERIE", "P"}, {"FOLIO", 15}, {"PARTIDA", p}, {"ARTICULO", ""}, {"CANTIDAD", 1},
                                   {"PRECIO", D("0")}, {"UNIDAD", "ACT"}, {"CLAVEPRODSERV", "84111506"},
                                   {"CLAVEUNIDAD", "ACT"}, {"OBJETOIMP", "01"}});
    } else {
      CargaFacturaRealParaTimbrar(e);
    }
    Sella(e, c.serie, c.folio, pago);
    std::optional<Registros> consulta;
    try {
      consulta.emplace(e.con().Consulta(AlmacenEmision::ConsultaDocumento(c.tabla, c.detalle),
                                        {QStringLiteral("||1.1|||"), QString(), c.folio, QString::fromLatin1(c.serie)}));
    } catch (const ErrorBD& error) {
      FAIL() << c.tabla << ": " << error.texto.toStdString();
    }
    Registros& r = *consulta;
    int filas = 0;
    while (r.Siguiente()) {
      ++filas;
      EXPECT_EQ(r.Texto("TIPOCOMPROBANTE"), c.letra) << c.tabla;
      if (pago) EXPECT_EQ(r.DecimalDe("MONTO").Texto(2), "15000.00");
    }
    EXPECT_EQ(filas, c.filas) << c.tabla;
  }
}

}  // namespace
