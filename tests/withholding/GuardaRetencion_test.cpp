#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <thread>

#include "EntornoRetencion.h"
#include "cfdi/PacFalso.h"
#include "pac/ImagenQRTimbre.h"
#include "platform/db/Conexion.h"
#include "platform/reports/Reporte.h"
#include "withholding/GuardaRetencion.h"

namespace {

const QStringList kTablasDocumento = {"RETENCIONES",           "DETRETENCIONES",    "DATOSELECTRONICA", "DIVIDENDOS",
                                      "COMP_INTERESES",        "COMP_PAGOS_EXTRANJERO", "COMP_RELACIONADOS",
                                      "DATOS_RESPONSE"};

class GuardaRetencionPrueba : public ::testing::Test {
protected:
  // No printout unless a test asks for it; a preview's printout removes the
  // document as its layout's end does.
  GanchosRetencion SinImpresion() {
    GanchosRetencion g;
    g.imprime = [this](Sesion& s, const ConsultaRetencion&, const QString& serie, int folio, int, bool preview, bool,
                       const QString&) {
      ++impresiones;
      if (preview) {
        filasEnVistaPrevia = x.Cuenta("RETENCIONES", folio);
        BorraVistaPreviaRetencion(*s.oConexion, serie, folio);
      }
    };
    return g;
  }
  int Filas(int folio) {
    int n = 0;
    for (const QString& t : kTablasDocumento) n += x.Cuenta(t, folio);
    return n;
  }
  EntornoRetencion x;
  int impresiones = 0;
  int filasEnVistaPrevia = -1;
};

struct CasoChequeo {
  const char* nombre;
  std::function<void(CapturaRetencion&)> cambia;
  int numero;
  const char* mensaje;
  const char* titulo;
  const char* foco;
};
void PrintTo(const CasoChequeo& c, std::ostream* os) { *os << c.nombre; }

void Beneficiario(CapturaRetencion& c) {
  c.marcas["chkBeneficiario"] = true;
  c.textos["txtRFCBeneficiario"] = "EKU9003173C9";
  c.textos["txtCURPBeneficiario"] = "GODE561231HDFRRN09";
  c.textos["txtNomDenRazSocB"] = "ESCUELA";
  c.textos["cmbConceptoPagoBeneficiario"] = "Otras personas físicas";
  c.textos["txtDescripcionConceptoBeneficiario"] = "PAGO";
}
void NoBeneficiario(CapturaRetencion& c) {
  c.marcas["chkNoBeneficiario"] = true;
  c.textos["cmbPaisDeResidParaEfecFisc"] = "ANDORRA (PRINCIPADO DE)";
  c.textos["cmbConceptoPagoNoBeneficiario"] = "Otras personas físicas";
  c.textos["txtDescripcionConceptoNoBeneficiario"] = "PAGO";
}

const QString kClave28 = "28 - Pagos y retenciones a Contribuyentes del RIF";

const CasoChequeo kChequeos[] = {
    {"SinSucursal", [](CapturaRetencion& c) { c.textos["cmbSucursal"] = " "; }, 1, "Debe de cargar una sucursal:...",
     "TRAMELOX", "cmbSucursal"},
    {"SinLugar", [](CapturaRetencion& c) { c.textos["txtLugarExpedicion"] = ""; }, 2,
     "Debe de indicar el Lugar Expedición:...", "TRAMELOX", "txtLugarExpedicion"},
    {"SinClave", [](CapturaRetencion& c) { c.textos["txtClavRet"] = ""; }, 3, "Seleccione la Clave Retención:...",
     "TRAMELOX", "txtClavRet"},
    {"SinCliente", [](CapturaRetencion& c) { c.textos["txtNombreCliente"] = ""; }, 4,
     "Seleccione Nombre de Cliente :...", "TRAMELOX", "txtNombreCliente"},
    {"RelacionadoSinUuid", [](CapturaRetencion& c) { c.marcas["ChkAgregarRelacionado"] = true; }, 5,
     "Para especificar un Relacionado debe de indicar el \"UUID:\"...", "TRAMELOX", "txtUUIDRelacionado"},
    {"RelacionadoSinTipo",
     [](CapturaRetencion& c) {
       c.marcas["ChkAgregarRelacionado"] = true;
       c.textos["txtUUIDRelacionado"] = "1474B7D3-61FC-41C4-A8B8-3F22E1161BB4";
     },
     6, "Para especificar un Relacionado debe de indicar el \"Tipo De Relación:\"...", "TRAMELOX", "txtTipoRelacion"},
    {"NacionalSinDomicilio", [](CapturaRetencion& c) { c.textos["txtDomicilioFiscalReceptor"] = " "; }, 7,
     "Cuando el Receptor es \"Nacional\" Debe de indicar el \"Domicilio Fiscal (CP):\"...", "TRAMELOX",
     "txtDomicilioFiscalReceptor"},
    {"SinPais", [](CapturaRetencion& c) { NoBeneficiario(c); c.textos["cmbPaisDeResidParaEfecFisc"] = ""; }, 8,
     "compl. Pagos Extranjero: Debe de Seleccionar el País...", "TRAMELOX", ""},
    {"PaisFueraDelCatalogo", [](CapturaRetencion& c) { NoBeneficiario(c); c.textos["cmbPaisDeResidParaEfecFisc"] = "NARNIA"; },
     9, "El país no corresponde al catálogo del SAT...", "TRAMELOX", ""},
    {"SinConceptoNoBeneficiario",
     [](CapturaRetencion& c) { NoBeneficiario(c); c.textos["cmbConceptoPagoNoBeneficiario"] = ""; }, 10,
     "compl. Pagos Extranjero: Debe de Seleccionar el ConceptoPago No beneficiario...", "TRAMELOX", ""},
    {"ConceptoNoBeneficiarioFueraDelCatalogo",
     [](CapturaRetencion& c) { NoBeneficiario(c); c.textos["cmbConceptoPagoNoBeneficiario"] = "Marciano"; }, 11,
     "El Concepto de Pago del No Beneficiario no corresponde al catálogo del SAT...", "TRAMELOX", ""},
    {"SinDescripcionNoBeneficiario",
     [](CapturaRetencion& c) { NoBeneficiario(c); c.textos["txtDescripcionConceptoNoBeneficiario"] = ""; }, 12,
     "compl. Pagos Extranjero: Debe Escribir DescripcionConcepto No beneficiario...", "TRAMELOX", ""},
    {"SinRfcBeneficiario", [](CapturaRetencion& c) { Beneficiario(c); c.textos["txtRFCBeneficiario"] = ""; }, 13,
     "compl. Pagos Extranjero: Debe capturar el RFC del Beneficiario...", "TRAMELOX", ""},
    {"RfcBeneficiarioSinPatron", [](CapturaRetencion& c) { Beneficiario(c); c.textos["txtRFCBeneficiario"] = "EKU-900317"; },
     14, "El Campo RFC Beneficiario No es válido", "TRAMELOX", "txtRFCBeneficiario"},
    {"SinCurpBeneficiario", [](CapturaRetencion& c) { Beneficiario(c); c.textos["txtCURPBeneficiario"] = ""; }, 15,
     "compl. Pagos Extranjero: Debe capturar el CURP del Beneficiario...", "TRAMELOX", ""},
    {"CurpBeneficiarioSinPatron",
     [](CapturaRetencion& c) { Beneficiario(c); c.textos["txtCURPBeneficiario"] = "GODE561231HDFRRN0"; }, 16,
     "El Campo CURP Beneficiario No es válido", "TRAMELOX", "txtCURPBeneficiario"},
    {"SinNombreBeneficiario", [](CapturaRetencion& c) { Beneficiario(c); c.textos["txtNomDenRazSocB"] = ""; }, 17,
     "compl. Pagos Extranjero: Debe capturar Nombre,Denominación Social del Beneficiario...", "TRAMELOX", ""},
    {"SinConceptoBeneficiario", [](CapturaRetencion& c) { Beneficiario(c); c.textos["cmbConceptoPagoBeneficiario"] = ""; },
     18, "compl. Pagos Extranjero: Debe de Seleccionar el ConceptoPago beneficiario...", "TRAMELOX", ""},
    {"ConceptoBeneficiarioFueraDelCatalogo",
     [](CapturaRetencion& c) { Beneficiario(c); c.textos["cmbConceptoPagoBeneficiario"] = "Marciano"; }, 19,
     "Concepto Pago Beneficiario No Corresponde al Catálogo del SAT...", "TRAMELOX", ""},
    {"SinDescripcionBeneficiario",
     [](CapturaRetencion& c) { Beneficiario(c); c.textos["txtDescripcionConceptoBeneficiario"] = " "; }, 20,
     "compl. Pagos Extranjero: Debe Escribir DescripcionConcepto beneficiario...", "TRAMELOX", ""},
    {"Clave28SinUtilidad",
     [](CapturaRetencion& c) {
       c.textos["txtClavRet"] = kClave28;
       c.valores["tdbISRCorrespondiente"] = Decimal::De("10");
     },
     21,
     "Si la Clave de Retención es 28 - Pagos y retenciones a Contribuyentes del RIF el valor de \"Utilidad Bimestral\" "
     "debe ser mayor a cero",
     "Validando Retenciones", ""},
    {"Clave28SinIsr",
     [](CapturaRetencion& c) {
       c.textos["txtClavRet"] = kClave28;
       c.valores["tdbUtilidadBimestral"] = Decimal::De("10");
     },
     22,
     "Si la Clave de Retención es 28 - Pagos y retenciones a Contribuyentes del RIF el valor de \"ISR Correspondiente\" "
     "debe ser mayor a cero",
     "Validando Retenciones", ""},
    {"SinMesInicial", [](CapturaRetencion& c) { c.inicial = QDate(); }, 26,
     "Indique el mes inicial y el mes final del Periodo (de 1 a 12).", "Validando Retenciones", "DTPInicial"},
    {"MesInicialTrasElFinal",
     [](CapturaRetencion& c) {
       c.inicial = QDate(c.anio.year(), 7, 1);
       c.final = QDate(c.anio.year(), 6, 1);
     },
     27, "El mes inicial del Periodo no puede ser posterior a su mes final: corrija \"Mes Inicial\" o \"Mes Final\".",
     "Validando Retenciones", "DTPInicial"},
    {"EjercicioFuturo", [](CapturaRetencion& c) { c.anio = QDate::currentDate().addYears(1); }, 28,
     "El \"Año\" del Periodo debe ser el año de expedición o uno de los cinco anteriores.", "Validando Retenciones",
     "DTPAnio"},
    {"EjercicioDeHaceSeisAnios", [](CapturaRetencion& c) { c.anio = QDate::currentDate().addYears(-6); }, 28,
     "El \"Año\" del Periodo debe ser el año de expedición o uno de los cinco anteriores.", "Validando Retenciones",
     "DTPAnio"},
};

class ChequeosRetencion : public GuardaRetencionPrueba, public ::testing::WithParamInterface<CasoChequeo> {};

}  // namespace

// Each check refuses with its text, caption and focus, and nothing is written:
// the capture passes every earlier check, so the table also fixes their order.
TEST_P(ChequeosRetencion, RechazaConSuTextoYNoEscribeNada) {
  const CasoChequeo& k = GetParam();
  CapturaRetencion c = EntornoRetencion::CapturaValida();
  k.cambia(c);
  const ResultadoRetencion r = GuardaRetencion(x.e.sesion, c, "R", SinImpresion());
  ASSERT_TRUE(r.chequeo);
  EXPECT_EQ(r.chequeo->numero, k.numero);
  EXPECT_EQ(r.chequeo->foco, QString::fromLatin1(k.foco));
  EXPECT_EQ(r.chequeo->pestana, k.numero == 5 || k.numero == 6 ? 4 : -1);
  ASSERT_EQ(x.e.mensajes.mensajes.size(), 1u);
  EXPECT_EQ(x.e.mensajes.mensajes[0].texto, QString::fromUtf8(k.mensaje));
  EXPECT_EQ(x.e.mensajes.mensajes[0].titulo, QString::fromUtf8(k.titulo));
  EXPECT_EQ(x.e.mensajes.mensajes[0].icono, k.numero == 14 || k.numero == 16 ? Icono::Informacion : Icono::Exclamacion);
  EXPECT_EQ(x.Dato("SELECT COUNT(*) FROM RETENCIONES").toInt(), 0);
  EXPECT_EQ(impresiones, 0);
}
INSTANTIATE_TEST_SUITE_P(CadaChequeo, ChequeosRetencion, ::testing::ValuesIn(kChequeos),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(GuardaRetencionPrueba, LosBotonesParanAntesDeGuardar) {
  struct Caso {
    const char* nombre;
    std::function<void(CapturaRetencion&)> cambia;
    const char* mensaje;
  };
  const Caso casos[] = {
      {"sin serie", [](CapturaRetencion& c) { c.textos["txtSerie"] = ""; },
       "Seleccione una Serie, si no ha asignado una Serie para Retenciones ingrese una en Sellos Digitales"},
      {"detalle sin partidas", [](CapturaRetencion& c) { c.partidas.clear(); },
       "Debe insertar partidas en el Recibo: la sección \"Detalle\" está al final de la pestaña \"Retenciones\" "
       "(desplácese hacia abajo); capture la base, el impuesto y el monto y pulse \"+\", o quite la marca de \"Incluir "
       "Detalle en el xml\"."},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    x.e.mensajes.mensajes.clear();
    CapturaRetencion c = EntornoRetencion::CapturaValida();
    k.cambia(c);
    const ResultadoRetencion r = GeneraRetencion(x.e.sesion, c, SinImpresion());
    EXPECT_FALSE(r.guardado);
    ASSERT_EQ(x.e.mensajes.Textos(), QStringList{QString::fromUtf8(k.mensaje)});
  }
  // A series whose certificate file is gone, and one whose certificate expired.
  QFile::remove(x.e.sesion.sCarpetaDatos + "/EKU9003173C9.cer");
  x.e.mensajes.mensajes.clear();
  CapturaRetencion c = EntornoRetencion::CapturaValida();
  EXPECT_FALSE(GeneraRetencion(x.e.sesion, c, SinImpresion()).guardado);
  ASSERT_EQ(x.e.mensajes.mensajes.size(), 1u);
  EXPECT_TRUE(x.e.mensajes.mensajes[0].texto.startsWith("El Certificado Especificado en: "));
  EXPECT_EQ(x.Dato("SELECT COUNT(*) FROM RETENCIONES").toInt(), 0);
}

TEST_F(GuardaRetencionPrueba, GeneraTimbraEImprimeYLuegoTomaElSiguienteFolio) {
  CapturaRetencion c = EntornoRetencion::CapturaValida();
  c.iIdCliente = 70000;  // wider than 16 bits
  c.marcas["chckDetalle"] = true;
  c.partidas = {{1, "R", Decimal::De("1500"), "001 - ISR", Decimal::De("150"), "04 - Pago provisional ISR"}};
  c.marcas["ChkAgregarRelacionado"] = true;
  c.textos["txtTipoRelacion"] = "04 - Sustitución de los CFDI previos";
  c.textos["txtUUIDRelacionado"] = "1474B7D3-61FC-41C4-A8B8-3F22E1161BB4";
  // Interests (16) with their complement, which c_CveRetenc asks of the key.
  c.textos["txtClavRet"] = "16 - Intereses.";
  c.marcas["chkIntereses"] = true;
  c.valores["tdbMontIntNominal"] = Decimal::De("1500");
  c.valores["tdbMontIntReal"] = Decimal::De("1400");
  const ResultadoRetencion r = GeneraRetencion(x.e.sesion, c);
  ASSERT_EQ(x.e.mensajes.Textos(), QStringList{" RETENCIONES 1 GENERADA EXITOSAMENTE"});
  EXPECT_EQ(x.e.mensajes.mensajes[0].icono, Icono::Informacion);
  EXPECT_TRUE(r.exito && r.timbrado && r.reinicia && r.reiniciaComplementos);
  EXPECT_EQ(r.folio, 1);

  // The stored rows are the capture's.
  Registros h = x.e.con().Consulta("SELECT * FROM RETENCIONES WHERE SERIE = 'R' AND FOLIO = 1");
  ASSERT_TRUE(h.Siguiente());
  EXPECT_EQ(h.Entero("CLIENTE"), 70000);
  EXPECT_EQ(h.Texto("CVERETENC"), "16");
  EXPECT_EQ(h.Texto("DESCRETENC"), "Intereses.");
  EXPECT_EQ(h.Texto("NACIONALIDAD"), "Nacional");
  EXPECT_EQ(h.Texto("RFCRECEP"), "XAXX010101000");
  EXPECT_EQ(h.Texto("GENFACTURA"), "A");
  EXPECT_EQ(h.Texto("VERSION"), "2.0");
  EXPECT_EQ(h.Texto("REGIMENFISCALE"), "601");
  EXPECT_EQ(h.Texto("LUGAREXPRETENC"), "91778");
  EXPECT_EQ(h.DecimalDe("MONTOTOTRET"), Decimal::De("150"));
  EXPECT_EQ(h.FechaHora("MESFIN").date(), QDate(2024, 5, 1));
  Registros d = x.e.con().Consulta("SELECT * FROM DETRETENCIONES WHERE SERIE = 'R' AND FOLIO = 1");
  ASSERT_TRUE(d.Siguiente());
  EXPECT_EQ(d.Texto("IMPUESTO"), "001");
  EXPECT_EQ(d.Texto("TIPOPAGRET"), "04");
  EXPECT_EQ(d.Entero("PARTIDA"), 1);
  EXPECT_EQ(x.Dato("SELECT TIPORELACION FROM COMP_RELACIONADOS WHERE SERIE = 'R' AND FOLIO = 1"), "04");
  EXPECT_EQ(x.Cuenta("COMP_INTERESES", 1), 1);
  EXPECT_EQ(x.Dato("SELECT DARUZAR FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = 1").toInt(), 1);
  const QString uuid = x.Dato("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = 1");
  EXPECT_FALSE(uuid.isEmpty());

  // The stamped XML validates and its seal verifies.
  const QString xmlArchivo = x.e.sesion.sCarpetaDatos + "/R1.xml";
  const QByteArray xml = LeeArchivo(xmlArchivo);
  GuardaArtefacto(xmlArchivo, "R1.xml");
  EXPECT_EQ(ErroresEsquemaRetencion(xml, 2), "");
  const QString cadena = x.Dato("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = 1");
  EXPECT_EQ(CadenaSatRetencion(xml, 2), cadena);
  EXPECT_EQ(VerificaConOpenssl(cadena, AtributoDe(xml, "retenciones:Retenciones", "Sello")), "");

  // The PDF in the series' folder.
  const QString pdf = x.e.sesion.sCarpetaDatos + "/R1.PDF";
  ASSERT_TRUE(QFile::exists(pdf));
  GuardaArtefacto(pdf, "R1.PDF");
  const QString texto = TextoPdf(pdf);
  const QString sello = x.Dato("SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = 1");
  const QString selloSat = x.Dato("SELECT SELLOSAT FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = 1");
  QString seguido = texto;
  seguido.remove(QRegularExpression("\\s"));
  for (const QString& parte : {QString("CONSTANCIA DE PAGOS Y RETENCIONES DEL ISR, IVA E IEPS"), QString("EKU9003173C9"),
                               QString("XAXX010101000"), QString("$1,500.00"), QString("$150.00"), uuid,
                               QString("ESCUELA KEMPER URGATE")})
    EXPECT_TRUE(texto.contains(parte)) << parte.toStdString();
  for (const QString& largo : {sello, selloSat, CadenaTimbreRetencion(x.ultimoTimbre).toString()})
    EXPECT_TRUE(seguido.contains(QString(largo).remove(QRegularExpression("\\s")))) << largo.toStdString();
  // The QR is the SAT's Retenciones 2.0 verification address of this document.
  EXPECT_EQ(CamposQR(QrDePdf(pdf)),
            (QStringList{"https://prodretencionverificacion.clouda.sat.gob.mx/", "id=" + uuid, "re=EKU9003173C9",
                         "rr=XAXX010101000", "tt=1500.0", "fe=" + sello.right(8)}));

  // The next document takes folio 2.
  x.e.mensajes.mensajes.clear();
  CapturaRetencion otra = EntornoRetencion::CapturaValida();
  EXPECT_EQ(GeneraRetencion(x.e.sesion, otra).folio, 2);
  EXPECT_EQ(x.e.mensajes.Textos(), QStringList{" RETENCIONES 2 GENERADA EXITOSAMENTE"});
  x.e.GuardaBaseDatos("retenciones.db");
}

// A withholding 2.0 document stamped through Dfacture's fake, which answers with
// the TimbreFiscalDigital 1.1 the 2.0 standard names (SelloSAT, NoCertificadoSAT),
// stamped after the document's date: the SAT's seal and certificate are stored,
// the seal verifies with OpenSSL over the SAT's stamp transform, and the printout
// carries it.
// Issued at a Mexicali postal code (21000, "Tiempo del Noroeste" in the SAT's c_CodigoPostal) on an installation
// that keeps Mexico City's time: FechaExp is Mexicali's local time (Tijuana's, by the system's time-zone
// database), stored and stamped so.
TEST_F(GuardaRetencionPrueba, ExpedidaEnMexicaliSeFechaEnSuHoraLocal) {
  CapturaRetencion c = EntornoRetencion::CapturaValida();
  c.textos["txtLugarExpedicion"] = "21000";
  c.textos["txtDomicilioFiscalReceptor"] = "21000";  // the generic receiver's, the place of issue
  const QDateTime antes = QDateTime::currentDateTimeUtc();
  const ResultadoRetencion r = GeneraRetencion(x.e.sesion, c);
  const QDateTime despues = QDateTime::currentDateTimeUtc();
  ASSERT_TRUE(r.exito && r.timbrado) << x.e.mensajes.Textos().join("|").toStdString();
  const QByteArray xml = LeeArchivo(x.e.sesion.sCarpetaDatos + QStringLiteral("/R%1.xml").arg(r.folio));
  const QString fecha = AtributoDe(xml, "retenciones:Retenciones", "FechaExp");
  const QTimeZone tijuana(QByteArrayLiteral("America/Tijuana"));
  const auto local = [&](const QDateTime& t) {
    const QDateTime l = t.toTimeZone(tijuana);
    return QDateTime(l.date(), QTime(l.time().hour(), l.time().minute(), l.time().second()));
  };
  const QDateTime escrita = QDateTime::fromString(fecha, Qt::ISODate);
  EXPECT_GE(escrita, local(antes).addSecs(-1)) << fecha.toStdString();
  EXPECT_LE(escrita, local(despues)) << fecha.toStdString();
  Registros h = x.e.con().Consulta("SELECT FECHA FROM RETENCIONES WHERE FOLIO = ?", {r.folio});
  ASSERT_TRUE(h.Siguiente());
  EXPECT_EQ(h.FechaHora("FECHA").toString(Qt::ISODate), fecha);
}

TEST_F(GuardaRetencionPrueba, UnTimbre11DeDfactureSeGuardaConSuSelloYSeImprime) {
  PacFalso pac;
  pac.ConfiguraDfacture(x.e.sesion);
  PacFalso::FijaRotacion(x.e.sesion, {"DFACTURE"});
  CapturaRetencion c = EntornoRetencion::CapturaValida();
  const ResultadoRetencion r = GeneraRetencion(x.e.sesion, c);
  ASSERT_EQ(x.e.mensajes.Textos(), QStringList{" RETENCIONES 1 GENERADA EXITOSAMENTE"});
  EXPECT_TRUE(r.exito && r.timbrado);
  ASSERT_EQ(pac.Timbres().size(), 1u);
  const PacFalso::Timbre dado = pac.Timbres().front();
  EXPECT_EQ(dado.version, "1.1");
  auto dato = [&](const char* columna) {
    return x.Dato(QStringLiteral("SELECT %1 FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = 1").arg(columna));
  };
  EXPECT_EQ(dato("SELLOSAT"), dado.selloSAT);
  EXPECT_EQ(dado.selloSAT.size(), 344);
  EXPECT_EQ(dato("CERTIFICADOSAT"), "30001000000500003416");
  EXPECT_EQ(dato("UUID"), dado.uuid);
  EXPECT_EQ(VerificaConOpenssl(dado.Cadena(), dato("SELLOSAT")), "");
  const QByteArray xml = LeeArchivo(x.e.sesion.sCarpetaDatos + "/R1.xml");
  GuardaArtefacto(x.e.sesion.sCarpetaDatos + "/R1.xml", "R1-dfacture-tfd11.xml");
  EXPECT_EQ(ErroresEsquemaRetencion(xml, 2), "");
  EXPECT_GE(AtributoDe(xml, "tfd:TimbreFiscalDigital", "FechaTimbrado"),
            AtributoDe(xml, "retenciones:Retenciones", "FechaExp"));
  const QString pdf = x.e.sesion.sCarpetaDatos + "/R1.PDF";
  ASSERT_TRUE(QFile::exists(pdf));
  GuardaArtefacto(pdf, "R1-dfacture-tfd11.PDF");
  EXPECT_TRUE(TextoPdf(pdf).remove(QRegularExpression("\\s")).contains(dado.selloSAT));
}

TEST_F(GuardaRetencionPrueba, ConElPacRechazandoNoHayExitoNiMarcaDeGenerado) {
  for (const EntornoRetencion::Pac modo : {EntornoRetencion::Pac::Rechaza, EntornoRetencion::Pac::Falla500}) {
    SCOPED_TRACE(modo == EntornoRetencion::Pac::Rechaza ? "rechaza" : "500");
    // A stamped document before, so that no flag of it carries over.
    x.pac = EntornoRetencion::Pac::Timbra;
    CapturaRetencion buena = EntornoRetencion::CapturaValida();
    ASSERT_TRUE(GeneraRetencion(x.e.sesion, buena, SinImpresion()).exito);
    x.e.mensajes.mensajes.clear();
    x.pac = modo;
    CapturaRetencion c = EntornoRetencion::CapturaValida();
    const int impresionesAntes = impresiones;
    const ResultadoRetencion r = GeneraRetencion(x.e.sesion, c, SinImpresion());
    EXPECT_FALSE(r.exito);
    // Nothing unstamped goes to the documents folder: no XML, no PDF.
    EXPECT_FALSE(QFile::exists(x.e.sesion.sCarpetaDatos + QStringLiteral("/R%1.xml").arg(r.folio)));
    EXPECT_EQ(impresiones, impresionesAntes);
    EXPECT_FALSE(r.timbrado);
    EXPECT_TRUE(r.reinicia);
    ASSERT_EQ(x.e.mensajes.mensajes.size(), 1u);
    const auto& m = x.e.mensajes.mensajes[0];
    EXPECT_FALSE(m.texto.contains("GENERADA EXITOSAMENTE"));
    EXPECT_FALSE(m.texto.trimmed().isEmpty());
    EXPECT_EQ(m.icono, Icono::Exclamacion);
    if (modo == EntornoRetencion::Pac::Rechaza) EXPECT_TRUE(m.texto.contains("El RFC del emisor no está autorizado"));
    EXPECT_EQ(x.Dato("SELECT COALESCE(UUID, '') FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = ?", {r.folio}), "");
    EXPECT_EQ(x.Dato("SELECT GENFACTURA FROM RETENCIONES WHERE SERIE = 'R' AND FOLIO = ?", {r.folio}), "S");
  }
}

TEST_F(GuardaRetencionPrueba, LaVistaPreviaNoDejaNadaYNoTocaLosTimbrados) {
  CapturaRetencion timbrada = EntornoRetencion::CapturaValida();
  ASSERT_TRUE(GeneraRetencion(x.e.sesion, timbrada, SinImpresion()).exito);
  const int filasTimbrada = Filas(1);
  x.e.mensajes.mensajes.clear();

  CapturaRetencion c = EntornoRetencion::CapturaValida();
  c.iOpcionRetencion = 2;
  c.marcas["chckDetalle"] = true;
  c.partidas = {{1, "R", Decimal::De("1500"), "001 - ISR", Decimal::De("150"), "04 - Pago provisional ISR"}};
  c.marcas["ChkAgregarRelacionado"] = true;
  c.textos["txtTipoRelacion"] = "01 - Nota de crédito de los documentos relacionados";
  c.textos["txtUUIDRelacionado"] = "1474B7D3-61FC-41C4-A8B8-3F22E1161BB4";
  for (const char* k : {"ChckDividendos", "chkIntereses", "chkPagosExtranjero"}) c.marcas[k] = true;
  const int peticiones = x.peticiones;
  const ResultadoRetencion r = GeneraRetencion(x.e.sesion, c, SinImpresion());
  EXPECT_EQ(r.folio, 2);
  EXPECT_EQ(filasEnVistaPrevia, 1);  // the layout showed the saved document
  EXPECT_EQ(Filas(2), 0);
  EXPECT_EQ(x.peticiones, peticiones);  // nothing was sent to stamp
  EXPECT_TRUE(x.e.mensajes.Textos().isEmpty()) << x.e.mensajes.Textos().join('\n').toStdString();
  EXPECT_EQ(Filas(1), filasTimbrada);
  // A stamped document is never removed by a clean-up.
  EXPECT_FALSE(BorraVistaPreviaRetencion(x.e.con(), "R", 1));
  EXPECT_EQ(Filas(1), filasTimbrada);

  // A preview whose printout fails removes what its save wrote.
  GanchosRetencion falla = SinImpresion();
  falla.imprime = [](Sesion&, const ConsultaRetencion&, const QString&, int, int, bool, bool, const QString&) {
    throw ErrorReporte{"sin diseño"};
  };
  EXPECT_EQ(GeneraRetencion(x.e.sesion, c, falla).folio, 2);
  EXPECT_EQ(Filas(2), 0);

  // The next generate takes the previewed folio.
  CapturaRetencion siguiente = EntornoRetencion::CapturaValida();
  EXPECT_EQ(GeneraRetencion(x.e.sesion, siguiente, SinImpresion()).folio, 2);
}

TEST_F(GuardaRetencionPrueba, UnaFallaDelGuardadoNoDejaNadaNiGastaFolio) {
  GanchosRetencion g = SinImpresion();
  g.trasEncabezado = [](Sesion&, const QString&, int) { throw ErrorBD{"se cayó la conexión", "08006"}; };
  CapturaRetencion c = EntornoRetencion::CapturaValida();
  const ResultadoRetencion r = GeneraRetencion(x.e.sesion, c, g);
  EXPECT_FALSE(r.guardado);
  EXPECT_EQ(x.Dato("SELECT COUNT(*) FROM RETENCIONES").toInt(), 0);
  ASSERT_FALSE(x.e.mensajes.Textos().isEmpty());
  EXPECT_TRUE(x.e.mensajes.Textos().join('\n').contains("se cayó la conexión"));
  EXPECT_EQ(TraeFolio(x.e.con(), "R"), 1);
}

// One failure, one box, in words: a save the server refuses (a trigger on the
// header's table), a database error while stamping and one while previewing
// each end with a single box that says what happened and what to do, and
// without the engine's code.
TEST_F(GuardaRetencionPrueba, UnaFallaDeLaBaseEsUnaSolaCaja) {
  const QString pie = QStringLiteral("\n\nNo quedó nada guardado y no se usó ningún folio; lo capturado sigue en la "
                                     "forma. Corrija lo indicado, o inténtelo nuevamente si no se indica nada que "
                                     "corregir.");
  enum class Donde { Guardado, Timbrado, VistaPrevia };
  const struct {
    const char* nombre;
    Donde donde;
    QString caja;
    bool guardada;
    bool reinicia;
  } casos[] = {
      {"al guardar", Donde::Guardado, "No se guardó la retención: El folio ya está cerrado." + pie, false, false},
      {"al timbrar", Donde::Timbrado,
       QStringLiteral("La retención R1 quedó guardada, pero su emisión no terminó: El folio ya está cerrado. No la "
                      "capture de nuevo: búsquela en \"Documentos\", que termina su emisión."),
       true, true},
      {"en la vista previa", Donde::VistaPrevia, "No se guardó la retención: El folio ya está cerrado." + pie, false,
       false},
  };
  const ErrorBD falla{QStringLiteral("El folio ya está cerrado"), QStringLiteral("P0001")};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    for (const QString& t : kTablasDocumento) x.e.con().Ejecuta(QStringLiteral("DELETE FROM ") + t);
    if (caso.donde == Donde::Guardado) {
      // The server's own refusal, as a rule kept in the database would raise it.
      if (x.e.con().EsPostgreSQL()) {
        x.e.con().Ejecuta("CREATE FUNCTION cierra_folio() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
                          "EXCEPTION 'El folio ya está cerrado'; END $$");
        x.e.con().Ejecuta("CREATE TRIGGER cierra_folio BEFORE INSERT ON RETENCIONES FOR EACH ROW EXECUTE FUNCTION "
                          "cierra_folio()");
      } else {
        x.e.con().Ejecuta("CREATE TRIGGER cierra_folio BEFORE INSERT ON RETENCIONES BEGIN SELECT RAISE(ABORT, "
                          "'El folio ya está cerrado'); END");
      }
    }
    GanchosRetencion g = SinImpresion();
    if (caso.donde == Donde::Timbrado) g.timbra = [&](Sesion&, const QString&, int) -> bool { throw falla; };
    if (caso.donde == Donde::VistaPrevia)
      g.imprime = [&](Sesion&, const ConsultaRetencion&, const QString&, int, int, bool, bool, const QString&) {
        throw falla;
      };
    CapturaRetencion c = EntornoRetencion::CapturaValida();
    c.iOpcionRetencion = caso.donde == Donde::VistaPrevia ? 2 : 1;
    x.e.mensajes.mensajes.clear();
    const ResultadoRetencion r = GeneraRetencion(x.e.sesion, c, g);
    if (caso.donde == Donde::Guardado) {
      x.e.con().Ejecuta("DROP TRIGGER cierra_folio" + QString(x.e.con().EsPostgreSQL() ? " ON RETENCIONES" : ""));
      if (x.e.con().EsPostgreSQL()) x.e.con().Ejecuta("DROP FUNCTION cierra_folio()");
    }
    QStringList cajas = x.e.mensajes.Textos();
    // A certificate close to its end may add a warning before the save.
    cajas.erase(std::remove_if(cajas.begin(), cajas.end(), [](const QString& m) { return m.contains("Certificado"); }),
                cajas.end());
    EXPECT_EQ(cajas.join("|").toStdString(), caso.caja.toStdString());
    EXPECT_FALSE(cajas.join("|").contains("P0001"));
    EXPECT_EQ(r.guardado, caso.guardada);
    EXPECT_EQ(r.reinicia, caso.reinicia);
    EXPECT_FALSE(r.exito);
    EXPECT_EQ(x.Dato("SELECT COUNT(*) FROM RETENCIONES").toInt(), caso.guardada ? 1 : 0);
    EXPECT_EQ(TraeFolio(x.e.con(), "R"), caso.guardada ? 2 : 1);
  }
}

// Another workstation holding the database past every retry of the mark after
// the stamp: the document stays stamped, and the user reads so and where it
// ends, never "try again".
TEST_F(GuardaRetencionPrueba, MarcaSiempreOcupadaDiceQueEstaTimbrada) {
  int intentos = 0;
  x.e.con().FijaObservador([&](const QString& sql) {
    if (!sql.startsWith(QLatin1String("UPDATE RETENCIONES SET GENFACTURA"))) return;
    ++intentos;
    throw x.e.con().EsPostgreSQL() ? ErrorBD{"could not obtain lock on row", "55P03"} : ErrorBD{"database is locked", "5"};
  });
  CapturaRetencion c = EntornoRetencion::CapturaValida();
  const ResultadoRetencion r = GeneraRetencion(x.e.sesion, c, SinImpresion());
  x.e.con().FijaObservador({});
  EXPECT_TRUE(r.guardado);
  EXPECT_TRUE(r.timbrado);
  EXPECT_FALSE(r.exito);
  EXPECT_EQ(intentos, Conexion::kIntentosOcupada);
  EXPECT_EQ(x.peticiones, 1);
  EXPECT_FALSE(x.Dato("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = 1").isEmpty());
  EXPECT_EQ(impresiones, 0);
  const QString esperado =
      QStringLiteral("El documento R1 quedó timbrado y su timbre está guardado, pero no se pudieron escribir sus marcas "
                     "de emisión porque otra estación ocupa la base de datos (%1). No lo capture de nuevo: búsquelo en "
                     "\"Documentos\", que termina su emisión.")
          .arg(x.e.con().EsPostgreSQL() ? "could not obtain lock on row" : "database is locked");
  EXPECT_EQ(x.e.mensajes.Textos().join("|").toStdString(), esperado.toStdString());
}

// Two workstations saving in one series at the same moment get distinct folios.
TEST_F(GuardaRetencionPrueba, DosConexionesNoTomanElMismoFolio) {
  GanchosRetencion g = SinImpresion();
  g.timbra = [](Sesion&, const QString&, int) { return false; };
  int folioOtro = 0;
  std::thread otro;
  bool iniciado = false;
  g.trasEncabezado = [&](Sesion&, const QString&, int) {
    if (iniciado) return;
    iniciado = true;
    otro = std::thread([&] {
      std::unique_ptr<Conexion> con = x.e.bd().Abre();
      MensajesGrabados mensajes;
      Sesion s = x.e.sesion;
      s.oConexion = con.get();
      s.mensajes = &mensajes;
      GanchosRetencion h;
      h.timbra = [](Sesion&, const QString&, int) { return false; };
      h.imprime = [](Sesion&, const ConsultaRetencion&, const QString&, int, int, bool, bool, const QString&) {};
      CapturaRetencion c = EntornoRetencion::CapturaValida();
      folioOtro = GuardaRetencion(s, c, "R", h).folio;
    });
    // The other save reads the same highest folio and waits on this one's row.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  };
  CapturaRetencion c = EntornoRetencion::CapturaValida();
  const int folio = GuardaRetencion(x.e.sesion, c, "R", g).folio;
  otro.join();
  EXPECT_EQ(folio, 1);
  EXPECT_EQ(folioOtro, 2);
  EXPECT_EQ(x.Dato("SELECT COUNT(DISTINCT FOLIO) FROM RETENCIONES WHERE SERIE = 'R'").toInt(), 2);
}

// With no PAC that has a withholding stamping address and an account, the
// document is refused before it is saved: no folio is spent and no file is
// written; configured again, the same capture takes the first folio.
TEST_F(GuardaRetencionPrueba, SinPacConfiguradoNoGuardaNiGastaFolio) {
  const QString direccion = x.Dato("SELECT URLPOSTRET FROM PACS WHERE PAC = 'ATEB'");
  x.e.con().Ejecuta("UPDATE PACS SET URLPOSTRET = NULL WHERE PAC = 'ATEB'");
  x.e.mensajes.mensajes.clear();
  CapturaRetencion c = EntornoRetencion::CapturaValida();
  const ResultadoRetencion r = GeneraRetencion(x.e.sesion, c, SinImpresion());
  EXPECT_FALSE(r.guardado);
  EXPECT_EQ(r.folio, 0);
  const QStringList textos = x.e.mensajes.Textos();
  ASSERT_EQ(textos.size(), 1) << textos.join("|").toStdString();
  EXPECT_TRUE(textos[0].startsWith("No hay un PAC configurado para timbrar; el documento no se guardó y no se usó "
                                   "folio."))
      << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains("URLPOSTRET")) << textos[0].toStdString();
  EXPECT_EQ(x.Dato("SELECT COUNT(*) FROM RETENCIONES").toInt(), 0);
  EXPECT_FALSE(QFile::exists(x.e.sesion.sCarpetaDatos + "/R1.xml"));
  EXPECT_EQ(impresiones, 0);

  x.e.con().Ejecuta("UPDATE PACS SET URLPOSTRET = ? WHERE PAC = 'ATEB'", {direccion});
  x.e.mensajes.mensajes.clear();
  EXPECT_EQ(GeneraRetencion(x.e.sesion, c, SinImpresion()).folio, 1) << x.e.mensajes.Textos().join("|").toStdString();
}
