#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QToolBar>
#include <gtest/gtest.h>

#include "AyudaImpresion.h"
#include "capture/emision/AlmacenEmision.h"
#include "capture/emision/EmiteDocumento.h"
#include "platform/db/Conexion.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/forms/VisorReporte.h"
#include "platform/reports/forms/frmDestinoExportar.h"
#include "reports/ArFacturaComplemento.h"
#include "reports/ConsultaReporteCE.h"
#include "reports/GeneraReporte.h"

namespace {

QString Str(const char* s) { return QString::fromUtf8(s); }

// The layouts a launcher opens, then those described as the differences from them.
enum class Tipo { INE, SPC, VU, CE, SPC33, INE33, VU33, CE40, IEDU33 };
const char* NombreTipo(Tipo t) { return t == Tipo::INE ? "INE" : t == Tipo::SPC ? "SPC" : t == Tipo::VU ? "VU" : "CE"; }

std::shared_ptr<ArFacturaComplemento> CreaLayout(Tipo t, Sesion& s) {
  switch (t) {
    case Tipo::INE: return std::make_shared<ArFactura40INE>(s);
    case Tipo::SPC: return std::make_shared<ArFacturaSPC40>(s);
    case Tipo::CE: return std::make_shared<ArFacturaCe33>(s);
    case Tipo::SPC33: return std::make_shared<ArFacturaSPC33>(s);
    case Tipo::INE33: return std::make_shared<ArFactura33INE>(s);
    case Tipo::VU33: return std::make_shared<ArFactura33VU>(s);
    case Tipo::CE40: return std::make_shared<ArFacturaCe40>(s);
    case Tipo::IEDU33: return std::make_shared<ArFacturaIEDU33>(s);
    case Tipo::VU: break;
  }
  return std::make_shared<ArFactura40VU>(s);
}

// The foreign-trade printout query the issue step hands over.
QString ConsultaComercioExterior() {
  return ConsultasReporte::ArmaConsultaReporteCE(QStringLiteral("FACTURAS"), QStringLiteral("DETFAC"));
}

struct Opciones {
  QString sql;      // the document query; "" for the issue step's
  int opcion = 1;
  int desglose = 1;
  QString addenda;  // the addenda text the issue step hands over
  QString ruta;     // "" for the series' folder
};

// The promissory note and the optional blocks a creator hides when the
// document has none of them.
const char* const kSinPagare[] = {"ANIPAGA", "DIAPAGARE", "FECHAPAGA", "IMPPAGARE", "LBLPPLAZO", "IMPAGARE", "LBLPORINT", "Label46",
                                  "Label49", "Label42", "Label43", "Label44", "Label45", "Label47", "Label73", "Label72", "Label48",
                                  "Label50", "Label52", "Label53", "Label54", "Label55", "Label56", "Label57", "Label58", "Label59",
                                  "Shape4", "Shape5", "Line3", "Line4", "Label60", "Label61", "Label62", "Label51", "Label63",
                                  "LBLGARANTIA", "IMGCUPON", "LBLSERVICIO", "ImgPromocion"};

// What the print launcher of the issue step does, in its order, for the stamped
// invoice "" 1087 and the issue step's own document query.
std::shared_ptr<ArFacturaComplemento> Prepara(EntornoCfdi& e, Tipo t, const Opciones& o = {}) {
  Conexion& con = e.con();
  auto a = CreaLayout(t, e.sesion);
  const QString cadena = CadenaTimbre(e.sesion, QStringLiteral(""), 1087);
  // The foreign-trade query takes no addenda text.
  if (o.sql == ConsultaComercioExterior())
    a->FijaConsulta(con, o.sql, {cadena, 1087, QStringLiteral("")});
  else
    a->FijaConsulta(con, o.sql.isEmpty() ? AlmacenEmision::ConsultaDocumento(QStringLiteral("FACTURAS"), QStringLiteral("DETFAC")) : o.sql,
                    {cadena, o.addenda, 1087, QStringLiteral("")});
  a->sSerie = QStringLiteral("");
  a->lFolio = 1087;
  a->ControlDe(QStringLiteral("lblLetra")).texto = QStringLiteral("(TRES MIL TRESCIENTOS VEINTISIETE PESOS 01/100 M.N.)");
  a->DRelacionados = 0;
  a->DAduanales = con.Escalar(QStringLiteral("SELECT COUNT(*) FROM DATOSADUANALES WHERE SERIE = '' AND FOLIO = 1087")).toInt() > 0 ? 1 : 0;
  a->ControlDe(QStringLiteral("Label15")).texto = QStringLiteral("ESCUELA KEMPER URGATE");
  a->ControlDe(QStringLiteral("Label39")).texto = QString();
  a->ControlDe(QStringLiteral("Label16")).texto = QStringLiteral("AV. INSURGENTES SUR 1234 COL. DEL VALLE");
  a->ControlDe(QStringLiteral("Label17")).texto = QStringLiteral("CIUDAD DE MEXICO,CDMX");
  a->ControlDe(QStringLiteral("Label33")).texto = QStringLiteral("RFC: EKU9003173C9 C.P. 03100 TEL:(55) 55551234");
  a->ControlDe(QStringLiteral("Image2")).visible = false;
  a->DESGLOCE = o.desglose;
  a->registros = con.Escalar(QStringLiteral("SELECT COUNT(*) FROM DETFAC WHERE SERIE = '' AND FOLIO = 1087")).toDouble();
  a->RUTA = o.ruta.isEmpty() ? con.Escalar(QStringLiteral("SELECT RUTA FROM CLAFIEL WHERE SERIE = ''")).toString() : o.ruta;
  a->marcaAgua = QImage();
  for (const char* c : kSinPagare) a->ControlDe(QLatin1String(c)).visible = false;
  a->SeccionDe(QStringLiteral("ReportFooter")).alto = 3570;
  a->DESGLOCE = o.desglose;
  a->mostrarimg = 0;
  a->opcion = o.opcion;
  return a;
}

// A catalog row with its description, added when the catalog lacks it.
void Catalogo(Conexion& c, const char* tabla, const char* clave, const char* valor, const char* descripcion) {
  if (c.Ejecuta(QStringLiteral("UPDATE %1 SET DESCRIPCION = ? WHERE %2 = ?").arg(QLatin1String(tabla), QLatin1String(clave)),
                {Str(descripcion), Str(valor)}) == 0)
    Fila(c, QLatin1String(tabla), {{QLatin1String(clave), Str(valor)}, {"DESCRIPCION", Str(descripcion)}});
}

QString Pdf(EntornoCfdi& e) { return RutaPdfImpresion(e.sesion, QStringLiteral(""), 1087); }

// The stamped invoice with its catalog texts, two local taxes of each kind and
// the complement kind in its header.
void Documento(EntornoCfdi& e, const char* complemento, int lineas = 1) {
  TimbraFacturaValida(e, lineas);
  Conexion& c = e.con();
  c.Ejecuta(QStringLiteral("UPDATE FACTURAS SET COMPLEMENTO = ?"), {Str(complemento)});
  c.Ejecuta(QStringLiteral("UPDATE CAT_CLAVEUNIDAD SET NOMBRE = 'Pieza' WHERE C_CLAVEUNIDAD = 'H87'"));
  c.Ejecuta(QStringLiteral("UPDATE CAT_REGIMENFISCAL SET DESCRIPCION = 'General de Ley Personas Morales' WHERE C_REGIMENFISCAL = '601'"));
  c.Ejecuta(QStringLiteral("UPDATE CAT_REGIMENFISCAL SET DESCRIPCION = 'Sin obligaciones fiscales' WHERE C_REGIMENFISCAL = '603'"));
  Catalogo(c, "CAT_CLAVEPRODSERV", "C_CLAVEPRODSERV", "52161557", "Consolas de juegos");
  const struct {
    const char *descT, *tasaT, *importeT, *descR, *tasaR, *importeR;
  } locales[] = {{"ISH HOSPEDAJE", "3", "30.00", "RET LOCAL", "2", "20.00"}, {"TURISMO ESTATAL", "2", "15.50", "CEDULAR", "1", "10.25"}};
  for (const auto& l : locales)
    Fila(c, "IMPLOCALES", {{"SERIE", ""}, {"FOLIO", 1087}, {"VERSION", "1.0"}, {"TOTALTRASLADADOS", D("45.50")}, {"IMPORTETRASLADADOS", D(l.importeT)},
                           {"TASATRASLADADOS", D(l.tasaT)}, {"DESCTRASLADADOS", l.descT}, {"TOTALRETENCIONES", D("30.25")},
                           {"IMPORTERETENCIONES", D(l.importeR)}, {"TASARETENCIONES", D(l.tasaR)}, {"DESCRETENCIONES", l.descR}});
}

// ---- each layout filled by the creation contract -------------------------------

struct CasoLayout {
  const char* nombre;
  Tipo tipo;
  const char* complemento;
  void (*siembra)(Conexion&);
  std::vector<const char*> muestra;
  std::vector<const char*> noMuestra;
  bool consultaCE = false;
};
void PrintTo(const CasoLayout& c, std::ostream* os) { *os << c.nombre; }

class LayoutComplemento : public ::testing::TestWithParam<CasoLayout> {};

TEST_P(LayoutComplemento, PdfConEmisorReceptorComplementoImpuestosLocalesSellosYQR) {
  const CasoLayout& c = GetParam();
  EntornoCfdi e;
  Documento(e, c.complemento);
  c.siembra(e.con());
  Opciones o;
  if (c.consultaCE) o.sql = ConsultaComercioExterior();
  auto a = Prepara(e, c.tipo, o);
  a->Ejecuta();
  const QString pdf = Pdf(e);
  ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf, QStringLiteral("%1.pdf").arg(QLatin1String(c.nombre)));
  // The document fits on one page; with every foreign-trade block it takes two,
  // and the seals, the totals and the QR close it on the last.
  const int paginas = PaginasPdf(pdf);
  EXPECT_EQ(paginas, c.tipo == Tipo::CE || c.tipo == Tipo::CE40 ? 2 : 1);
  const QString png = PngPagina(pdf, paginas);
  GuardaArtefacto(png, QStringLiteral("%1.png").arg(QLatin1String(c.nombre)));
  GuardaArtefacto(PngPagina1(pdf), QStringLiteral("%1-1.png").arg(QLatin1String(c.nombre)));
  const QString texto = TextoPdf(pdf);
  const QString compacto = SinBlancos(texto);
  std::vector<const char*> comunes = {
      "ESCUELA KEMPER URGATE", "MUNICIPIO DE CUAUTITLAN IZCALLI", "MCI7306249Y1", "FACTURA", "1087", "GAMEPAD007",
      "Portable tetris gamepad pro++", "SUBTOTAL:", "$3,824.15", "$ 956.04", "$3,327.01", "TOTAL:",
      "(TRES MIL TRESCIENTOS VEINTISIETE PESOS 01/100 M.N.)", "ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN CFDI", "1 / 1",
      // every local tax of the document, each in its row
      "ISH HOSPEDAJE", "$30.00", "TURISMO ESTATAL", "$15.50", "RET LOCAL", "$20.00", "CEDULAR", "$10.25",
      "SELLO DIGITAL DEL EMISOR", "SELLO DIGITAL DEL SAT", "CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACION",
      "9FB6ED1A-5F37-4FEF-980A-7F8C83F51894", "30001000000500003416"};
  for (const char* m : comunes) EXPECT_TRUE(compacto.contains(SinBlancos(Str(m)))) << m << "\n" << texto.toStdString();
  for (const char* m : c.muestra) EXPECT_TRUE(compacto.contains(SinBlancos(Str(m)))) << m << "\n" << texto.toStdString();
  for (const char* m : c.noMuestra) EXPECT_FALSE(compacto.contains(SinBlancos(Str(m)))) << m;
  // The seal and the stamp's string print whole.
  Registros t = e.con().Consulta(QStringLiteral("SELECT SELLO, SELLOSAT FROM DATOSELECTRONICA WHERE SERIE = '' AND FOLIO = 1087"));
  ASSERT_TRUE(t.Siguiente());
  EXPECT_TRUE(compacto.contains(t.Texto(QStringLiteral("SELLO"))));
  EXPECT_TRUE(compacto.contains(t.Texto(QStringLiteral("SELLOSAT"))));
  EXPECT_TRUE(compacto.contains(SinBlancos(CadenaTimbre(e.sesion, QStringLiteral(""), 1087))));
  const QStringList qr = CodigosQR(png);
  ASSERT_EQ(qr.size(), 1);
  EXPECT_TRUE(qr[0].contains(QStringLiteral("id=9FB6ED1A-5F37-4FEF-980A-7F8C83F51894"))) << qr[0].toStdString();
  EXPECT_TRUE(qr[0].contains(QStringLiteral("&re=EKU9003173C9&rr=MCI7306249Y1"))) << qr[0].toStdString();
  EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join('|').toStdString();
}

void SiembraINE(Conexion& c) {
  const struct {
    int partida;
    const char *proceso, *comite, *contabilidad, *entidad, *ambito, *id;
  } filas[] = {{1, "Campaña", "", "", "JAL", "Local", "123456"}, {2, "Campaña", "", "", "COL", "", "654321"}};
  for (const auto& f : filas)
    Fila(c, "REGINE", {{"SERIE", ""}, {"FOLIO", 1087}, {"PARTIDA", f.partida}, {"TIPOPROCESO", f.proceso}, {"TIPOCOMITE", f.comite},
                       {"CONTABILIDAD", f.contabilidad}, {"CLAVEENTIDAD", f.entidad}, {"AMBITO", f.ambito}, {"IDCONTABILIDAD", f.id}});
  Fila(c, "INFORMACIONGLOBAL", {{"SERIE", ""}, {"FOLIO", 1087}, {"PERIODICIDAD", "04"}, {"MESES", "01"}, {"AÑO", "2025"}});
  Catalogo(c, "CAT_PERIODICIDAD", "C_PERIODICIDAD", "04", "Mensual");
  Catalogo(c, "CAT_MESES", "C_MESES", "01", "Enero");
}
void SiembraSPC(Conexion& c) {
  Fila(c, "REGSPCONSTRUCCION", {{"SERIE", ""}, {"FOLIO", 1087}, {"VERSION", "1.0"}, {"NUMPERLICOAUT", "LIC-2025-0042"}, {"IMBCALLE", "CALLE ROBLE"},
                                {"IMBNUMEXTERIOR", "120"}, {"IMBNUMINTERIOR", "B"}, {"IMBCOLONIA", "CENTRO"}, {"IMBLOCALIDAD", "VILLAHERMOSA"},
                                {"IMBREFERENCIA", "FRENTE AL PARQUE"}, {"IMBMUNICIPIO", "CENTRO"}, {"IMBESTADO", "TAB"}, {"IMBCODIGOPOSTAL", "86000"}});
}
void SiembraVU(Conexion& c) {
  Fila(c, "VEHICULOS_USADOS", {{"SERIE", ""}, {"FOLIO", 1087}, {"VERSION", "1.0"}, {"MONTOADQUISICION", D("150000")}, {"MONTOENAJENACION", D("120000")},
                               {"CLAVEVEHICULAR", "0012345"}, {"MARCA", "NISSAN"}, {"TIPO", "SEDAN"}, {"MODELO", "2015"}, {"NUMEROMOTOR", "MTR998877"},
                               {"NUMEROSERIE", "SER0042"}, {"NIV", "NIV0042"}, {"VALOR", D("118500")}});
  const char* const pedimentos[] = {"15 48 3009 0001234", "15 48 3009 0001235", "15 48 3009 0001236"};
  for (const char* p : pedimentos)
    Fila(c, "VEHICULOS_ADUANEROS", {{"SERIE", ""}, {"FOLIO", 1087}, {"NUMERO", p}, {"FECHA", F("2015-03-10T00:00:00")}, {"ADUANA", "NUEVO LAREDO"}});
}

void SiembraCE(Conexion& c) {
  c.Ejecuta(QStringLiteral("UPDATE FACTURAS SET TIPODECOMPROBANTE = 'T', RESIDENCIAFISCAL = 'USA', NUMREGIDTRIB = '123456789'"));
  Fila(c, "COMERCIOEXTERIOR", {{"SERIE", ""}, {"FOLIO", 1087}, {"VERSION", "1.1"}, {"MOTIVOTRASLADO", "05"}, {"TIPOOPERACION", "2"},
                               {"CLAVEDEPEDIMENTO", "A1"}, {"CERTIFICADOORIGEN", "0"}, {"INCOTERM", "FOB"}, {"SUBDIVISION", "0"},
                               {"TIPOCAMBIOUSD", D("17.250000")}, {"TOTALUSD", D("192.87")}, {"PNUMREGIDTRIB", "PROP-7788"},
                               {"PRESIDENCIAFISCAL", "CAN"}, {"DNUMREGIDTRIB", "DEST-4455"}, {"DNOMBRE", "DESTINATARIO DE PRUEBA LLC"},
                               {"DCALLE", "MAIN STREET"}, {"DLOCALIDAD", "AUSTIN"}, {"DESTADO", "TX"}, {"DPAIS", "USA"}, {"DCODIGOPOSTAL", "73301"}});
  Fila(c, "COMERCIOEXTERIORMERCANCIA", {{"SERIE", ""}, {"FOLIO", 1087}, {"PARTIDA", 1}, {"NOIDENTIFICACION", "GAMEPAD007"},
                                        {"FRACCIONARANCELARIA", "9504500100"}, {"CANTIDADADUANA", D("4")}, {"UNIDADADUANA", "06"},
                                        {"VALORUNITARIOADUANA", D("48.22")}, {"VALORDOLARES", D("192.87")}});
  Fila(c, "DESCRIPCIONESESPECIFICAS", {{"SERIE", ""}, {"FOLIO", 1087}, {"PARTIDA", 1}, {"NOIDENTIFICACION", "GAMEPAD007"},
                                       {"MARCA", "KEMPERTOYS"}, {"MODELO", "GP-7"}, {"SUBMODELO", "PRO"}, {"NUMEROSERIE", "GP7-000451"}});
}

void SiembraIEDU(Conexion& c) {
  Fila(c, "REGIEDU", {{"SERIE", ""}, {"FOLIO", 1087}, {"VERSION", "1.0"}, {"NOMBREALUMNO", "ALUMNA DE PRUEBA"}, {"CURP", "XEXX010101MNEXXXA8"},
                      {"NIVELEDUCATIVO", "Primaria"}, {"AUTRVOE", "AUT-123"}, {"RFCPAGO", "MCI7306249Y1"}});
}
void SiembraCE40(Conexion& c) {
  SiembraCE(c);
  Fila(c, "INFORMACIONGLOBAL", {{"SERIE", ""}, {"FOLIO", 1087}, {"PERIODICIDAD", "04"}, {"MESES", "01"}, {"AÑO", "2025"}});
  Catalogo(c, "CAT_PERIODICIDAD", "C_PERIODICIDAD", "04", "Mensual");
  Catalogo(c, "CAT_MESES", "C_MESES", "01", "Enero");
  c.Ejecuta(QStringLiteral("UPDATE FACTURAS SET REGIMENFISCALRECEPTOR = '603'"));
}

INSTANTIATE_TEST_SUITE_P(
    Variantes, LayoutComplemento,
    ::testing::Values(
        // 3.3: keys as stored and none of the 4.0 receiver data.
        CasoLayout{"SPC33", Tipo::SPC33, "SPCONSTRUCCION", SiembraSPC,
                   {"DATOS COMPLEMENTO SERVICIOS PARCIALES DE CONSTRUCCION", "LIC-2025-0042", "CALLE ROBLE", "H87", "52161557"},
                   {"H87 - Pieza", "REG. FISC. REC.", "Objeto Imp:", "FacAtrAdquirente", "COMPLEMENTO INE"}},
        CasoLayout{"INE33", Tipo::INE33, "INE", SiembraINE,
                   {"COMPLEMENTO INE", "TIPO PROCESO:", "Campaña", "JAL", "123456", "COL", "654321", "H87", "52161557"},
                   {"H87 - Pieza", "REG. FISC. REC.", "Objeto Imp:", "Información Global", "FacAtrAdquirente"}},
        CasoLayout{"VU33", Tipo::VU33, "VEHICULOSUSADOS", SiembraVU,
                   {"COMPLEMENTO VEHICULOS USADOS", "NISSAN", "SER0042", "15 48 3009 0001236", "NUEVO LAREDO", "H87", "52161557"},
                   {"H87 - Pieza", "REG. FISC. REC.", "Objeto Imp:", "FacAtrAdquirente"}},
        CasoLayout{"IEDU33", Tipo::IEDU33, "IEDU", SiembraIEDU,
                   {"DATOS COMPLEMENTO IEDU", "ALUMNA DE PRUEBA", "XEXX010101MNEXXXA8", "Primaria", "AUT-123", "H87", "52161557"},
                   {"H87 - Pieza", "REG. FISC. REC.", "Objeto Imp:", "DATOS COMPLEMENTO SERVICIOS PARCIALES"}},
        // 4.0 foreign trade: catalog descriptions, the receiver's regime and the global information.
        CasoLayout{"CE40", Tipo::CE40, "CExterior", SiembraCE40,
                   {"DATOS COMPLEMENTO COMERCIO EXTERIOR", "FOB", "Datos Propietario", "PROP-7788", "DATOS DESTINATARIO", "DEST-4455",
                    "MERCANCIAS", "DESCRIPCIONES ESPECIFICAS", "GP7-000451", "H87 - Pieza", "52161557 - Consolas de juegos",
                    "REG. FISC. REC.:", "603 - Sin obligaciones fiscales", "601 - General de Ley Personas Morales",
                    "Información Global", "04 - Mensual", "01 - Enero", "2025"},
                   {}, true}),
    [](const auto& i) { return std::string(i.param.nombre); });

INSTANTIATE_TEST_SUITE_P(
    Creador, LayoutComplemento,
    ::testing::Values(
        CasoLayout{"INE", Tipo::INE, "INE", SiembraINE,
                   {"COMPLEMENTO INE", "TIPO PROCESO:", "Campaña", "ENTIDAD FEDERATIVA", "JAL", "Local", "123456", "COL", "654321",
                    "Información Global", "04 - Mensual", "01 - Enero", "2025", "H87 - Pieza", "52161557 - Consolas de juegos",
                    "603 - Sin obligaciones fiscales"},
                   {}},
        CasoLayout{"SPC", Tipo::SPC, "SPCONSTRUCCION", SiembraSPC,
                   {"DATOS COMPLEMENTO SERVICIOS PARCIALES DE CONSTRUCCION", "LIC-2025-0042", "CALLE ROBLE", "FRENTE AL PARQUE",
                    "H87 - Pieza", "601 - General de Ley Personas Morales", "603 - Sin obligaciones fiscales"},
                   {"COMPLEMENTO INE"}},
        CasoLayout{"VU", Tipo::VU, "VEHICULOSUSADOS", SiembraVU,
                   {"COMPLEMENTO VEHICULOS USADOS", "NISSAN", "SER0042", "NIV0042", "150,000.000000", "118,500.000000", "Datos Aduanales",
                    "15 48 3009 0001234", "15 48 3009 0001235", "15 48 3009 0001236", "2015-03-10", "NUEVO LAREDO", "H87", "52161557"},
                   {"H87 - Pieza", "Información Global"}},
        CasoLayout{"CE", Tipo::CE, "CExterior", SiembraCE,
                   {"DATOS COMPLEMENTO COMERCIO EXTERIOR", "FOB", "192.87", "Datos Propietario", "PROP-7788", "CAN", "DATOS DESTINATARIO",
                    "DESTINATARIO DE PRUEBA LLC", "MAIN STREET", "DEST-4455", "MERCANCIAS", "9504500100", "DESCRIPCIONES ESPECIFICAS",
                    "KEMPERTOYS", "GP7-000451", "REG. ID TRIB.:", "123456789", "USA", "H87", "52161557"},
                   {"H87 - Pieza"}, true}),
    [](const auto& i) { return std::string(i.param.nombre); });

// Two foreign-trade printouts in a row: the second document has no foreign-trade
// row, so none of the first one's blocks prints on it.
TEST(FacturaComplemento, ComercioExteriorNoHeredaDeLaImpresionAnterior) {
  EntornoCfdi e;
  Documento(e, "CExterior");
  SiembraCE(e.con());
  Opciones o;
  o.sql = ConsultaComercioExterior();
  Prepara(e, Tipo::CE, o)->Ejecuta();
  EXPECT_TRUE(TextoPdf(Pdf(e)).contains(QStringLiteral("DATOS DESTINATARIO")));
  QFile::remove(Pdf(e));
  for (const char* t : {"COMERCIOEXTERIOR", "COMERCIOEXTERIORMERCANCIA", "DESCRIPCIONESESPECIFICAS"})
    e.con().Ejecuta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
  auto segunda = Prepara(e, Tipo::CE);
  segunda->Ejecuta();
  const QString texto = TextoPdf(Pdf(e));
  GuardaArtefacto(Pdf(e), QStringLiteral("segunda.pdf"));
  EXPECT_TRUE(texto.contains(QStringLiteral("GAMEPAD007"))) << texto.toStdString();
  for (const char* m : {"DATOS COMPLEMENTO COMERCIO EXTERIOR", "Datos Propietario", "DATOS DESTINATARIO", "MERCANCIAS", "FOB", "PROP-7788"})
    EXPECT_FALSE(texto.contains(QLatin1String(m))) << m;
  auto* ce = static_cast<ArFacturaCe33*>(segunda.get());
  EXPECT_TRUE(ce->sTipoOperacionCE.isEmpty());
  EXPECT_TRUE(ce->sMotivoTrasladoCE.isEmpty());
  EXPECT_EQ(ce->sTipoComprobanteCE, QStringLiteral("T"));
}

// ---- line band ------------------------------------------------------------------

// Words of a PDF page with their boxes (pdftotext -bbox), in points.
struct Palabra {
  QString texto;
  double xMin, yMin;
};
std::vector<Palabra> Palabras(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(60000));
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  std::vector<Palabra> r;
  static const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    r.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
  }
  return r;
}
double Arriba(const std::vector<Palabra>& ps, const char* texto) {
  for (const Palabra& p : ps)
    if (p.texto == QLatin1String(texto)) return p.yMin;
  ADD_FAILURE() << "no está " << texto;
  return -1;
}

struct CasoBanda {
  const char* nombre;
  std::function<void(Conexion&)> cambia;
  int bDetalleImpuestosPDF;
  QString addenda;
  int paginas;                         // pages of the PDF, 0 when not checked
  std::vector<const char*> muestra;    // somewhere
  std::vector<const char*> noMuestra;  // nowhere
  int totalAbajoDeSubtotal;            // twips from "SUBTOTAL:" to "TOTAL:", 0 when not checked
  int vecesImpuestos;                  // times "Impuestos por Partida" prints, -1 when not checked
  std::vector<std::pair<const char*, const char*>> campos = {};  // first line's fields: name, text printed
};
void PrintTo(const CasoBanda& c, std::ostream* os) { *os << c.nombre; }

class BandaLineas : public ::testing::TestWithParam<CasoBanda> {};

TEST_P(BandaLineas, Caso) {
  const CasoBanda& c = GetParam();
  EntornoCfdi e;
  Documento(e, "INE");
  Conexion& con = e.con();
  con.Ejecuta(QStringLiteral("DELETE FROM IMPLOCALES"));
  if (c.cambia) c.cambia(con);
  e.sesion.bDetalleImpuestosPDF = c.bDetalleImpuestosPDF;
  Opciones o;
  o.addenda = c.addenda;
  auto a = Prepara(e, Tipo::INE, o);
  a->Ejecuta();
  const QString pdf = Pdf(e);
  ASSERT_TRUE(QFileInfo::exists(pdf));
  GuardaArtefacto(pdf, QStringLiteral("banda.pdf"));
  const int paginas = PaginasPdf(pdf);
  if (c.paginas) ASSERT_EQ(paginas, c.paginas);
  const QString todo = TextoPdf(pdf);
  for (const char* m : c.muestra) EXPECT_TRUE(SinBlancos(todo).contains(SinBlancos(Str(m)))) << m << "\n" << todo.toStdString();
  for (const char* m : c.noMuestra) EXPECT_FALSE(SinBlancos(todo).contains(SinBlancos(Str(m)))) << m << "\n" << todo.toStdString();
  if (c.totalAbajoDeSubtotal) {
    const auto ps = Palabras(pdf);
    EXPECT_NEAR((Arriba(ps, "TOTAL:") - Arriba(ps, "SUBTOTAL:")) * 20, c.totalAbajoDeSubtotal, 20);
  }
  for (const auto& [nombre, esperado] : c.campos) {
    bool visto = false;
    for (const Elemento& el : a->PaginasGeneradas()->front().elementos)
      if (!visto && el.nombre == QLatin1String(nombre)) {
        visto = true;
        EXPECT_EQ(el.texto, Str(esperado)) << nombre;
      }
    EXPECT_TRUE(visto) << nombre;
  }
  if (c.vecesImpuestos >= 0) EXPECT_EQ(todo.count(QStringLiteral("Impuestos por Partida")), c.vecesImpuestos) << todo.toStdString();
}

void Aduanal(Conexion& c) {
  Fila(c, "DATOSADUANALES", {{"SERIE", ""}, {"FOLIO", 1087}, {"CONTROL", 7}, {"FECHAPEDIMENTO", F("2025-01-15T00:00:00")},
                             {"NOPEDIMENTOCONCATENADO", "25 47 3807 5000123"}});
}
void SegundaLineaSinImpuestos(Conexion& c) {
  Fila(c, "DETFAC", {{"FOLIO", 1087}, {"SERIE", ""}, {"PARTIDA", 2}, {"ARTICULO", "SINIMP"}, {"DESCRIPCION", "LINEA SIN IMPUESTOS"},
                     {"CANTIDAD", D("1")}, {"UNIDAD", "PIEZA"}, {"PRECIO", D("10")}, {"DESCUENTOART", D("0")}, {"IMPORTE", D("10")},
                     {"CONTROL", 8}, {"CLAVEPRODSERV", "52161557"}, {"CLAVEUNIDAD", "H87"}, {"OBJETOIMP", "01"}});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, BandaLineas,
    ::testing::Values(
        // Quantity 0 and price 0: quantity, price and amount print empty.
        CasoBanda{"Cantidad0Precio0", [](Conexion& c) { c.Ejecuta(QStringLiteral("UPDATE DETFAC SET CANTIDAD = 0, PRECIO = 0, IMPORTE = 123.45")); },
                  0, QString(), 1, {"GAMEPAD007"}, {"123.45"}, 0, -1, {{"Field27", ""}, {"txtPrecio", ""}, {"Field25", ""}}},
        // Quantity 0 and amount 0: the price stays.
        CasoBanda{"Cantidad0Importe0", [](Conexion& c) { c.Ejecuta(QStringLiteral("UPDATE DETFAC SET CANTIDAD = 0, PRECIO = 77.5, IMPORTE = 0")); },
                  0, QString(), 1, {"GAMEPAD007", "77.50"}, {}, 0, -1, {{"Field27", ""}, {"txtPrecio", "77.50"}, {"Field25", ""}}},
        // No IEPS, no second withholding: the total right under the withholdings.
        CasoBanda{"TotalA1270", [](Conexion& c) { c.Ejecuta(QStringLiteral("UPDATE FACTURAS SET IEPS = 0, RETENCION2 = 0, DESCRIPRET2 = 'Otras Retenciones'")); },
                  0, QString(), 1, {"TOTAL:"}, {}, 1270 - 135, -1},
        // IEPS: the total under the IEPS row.
        CasoBanda{"TotalA1620", [](Conexion& c) { c.Ejecuta(QStringLiteral("UPDATE FACTURAS SET IEPS = 12.5, RETENCION2 = 0, DESCRIPRET2 = ''")); },
                  0, QString(), 1, {"TOTAL:"}, {}, 1620 - 135, -1},
        // No addenda: one page, no break.
        CasoBanda{"SinAddenda", nullptr, 0, QStringLiteral(""), 1, {"TOTAL:", "CANTIDAD", "DESCRIPCION"}, {"ADDENDA"}, 0, -1},
        // Addenda: it goes on a page of its own, without column titles.
        CasoBanda{"ConAddenda", nullptr, 0, QStringLiteral("ADDENDA WALMART\rNUMERO PROVEEDOR = 998877\r"), 2,
                  {"ADDENDA WALMART", "NUMERO PROVEEDOR = 998877"}, {}, 0, -1},
        // Taxes and customs of a line only when asked for.
        CasoBanda{"SinDetalleImpuestos", Aduanal, 0, QString(), 1, {"TOTAL:"}, {"Impuestos por Partida", "25 47 3807 5000123"}, 0, 0},
        CasoBanda{"ConDetalleImpuestos", Aduanal, 1, QString(), 1, {"Impuestos por Partida", "458.90", "Datos Aduanales", "25 47 3807 5000123"}, {}, 0, 1},
        // A line without taxes after one with taxes shows none.
        CasoBanda{"LineaSinImpuestosTrasOtra", SegundaLineaSinImpuestos, 1, QString(), 0, {"LINEA SIN IMPUESTOS"}, {}, 0, 1}),
    [](const auto& i) { return std::string(i.param.nombre); });

// The addenda page carries no column titles.
TEST(BandaLineas, PaginaDeAddendaSinTitulosDeColumnas) {
  EntornoCfdi e;
  Documento(e, "INE");
  Opciones o;
  o.addenda = QStringLiteral("ADDENDA WALMART\rNUMERO PROVEEDOR = 998877\r");
  auto a = Prepara(e, Tipo::INE, o);
  a->Ejecuta();
  ASSERT_EQ(PaginasPdf(Pdf(e)), 2);
  const QString segunda = TextoPdf(Pdf(e), 2);
  EXPECT_TRUE(segunda.contains(QStringLiteral("NUMERO PROVEEDOR = 998877"))) << segunda.toStdString();
  for (const char* titulo : {"CANTIDAD", "PRECIO UNIT.", "IMPORTE"}) EXPECT_FALSE(segunda.contains(QLatin1String(titulo))) << titulo;
  EXPECT_TRUE(TextoPdf(Pdf(e), 1).contains(QStringLiteral("PRECIO UNIT.")));
}

// ---- pages --------------------------------------------------------------------------

// Forty lines: "n / N" on every page with N the real count; the last page has
// the totals and the seal with its caption; a public-general receiver without
// breakdown gets subtotal, discount and tax total as 0.00.
TEST(FacturaComplemento, CuarentaLineasNumeraPaginasYCierraEnLaUltima) {
  for (Tipo t : {Tipo::INE, Tipo::SPC, Tipo::VU, Tipo::CE}) {
    SCOPED_TRACE(NombreTipo(t));
    EntornoCfdi e;
    Documento(e, "INE", 40);
    e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET RFC = 'XAXX010101000'"));
    Opciones o;
    o.desglose = 0;
    auto a = Prepara(e, t, o);
    a->Ejecuta();
    const QString pdf = Pdf(e);
    GuardaArtefacto(pdf, QStringLiteral("40-%1.pdf").arg(QLatin1String(NombreTipo(t))));
    const int n = PaginasPdf(pdf);
    ASSERT_GE(n, 3);
    for (int p = 1; p <= n; ++p) {
      const QString texto = TextoPdf(pdf, p);
      EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\b%1\\s*/\\s*%2\\b").arg(p).arg(n)))) << p << "\n" << texto.toStdString();
      EXPECT_EQ(texto.contains(QStringLiteral("SELLO DIGITAL DEL EMISOR")), p == n) << p;
    }
    const QString ultima = TextoPdf(pdf, n);
    GuardaArtefacto(PngPagina(pdf, n), QStringLiteral("40-%1-ultima.png").arg(QLatin1String(NombreTipo(t))));
    EXPECT_TRUE(TextoPdf(pdf).contains(QStringLiteral("PARTIDA NUMERO 40")));
    for (const char* m : {"SUBTOTAL:", "TOTAL:", "$3,327.01", "CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACION"})
      EXPECT_TRUE(ultima.contains(QLatin1String(m))) << m << "\n" << ultima.toStdString();
    const auto ps = Palabras(pdf);
    // Subtotal and discount stand on their captions' lines as 0.00.
    int ceros = 0;
    for (const Palabra& w : ps)
      if (w.texto == QLatin1String("0.00")) ++ceros;
    EXPECT_GE(ceros, 2) << ultima.toStdString();
    EXPECT_FALSE(ultima.contains(QStringLiteral("$3,824.15")));
    EXPECT_FALSE(ultima.contains(QStringLiteral("956.04")));
  }
}

// The amounts in the invoice's currency: dollars keep "$", euros (also as the
// SAT key "EUR") print with the euro sign.
TEST(FacturaComplemento, MonedaDelDocumento) {
  const struct {
    const char* moneda;
    const char* muestra;
    const char* noMuestra;
  } casos[] = {{"USD", "$1,234.50", "€"}, {"EUR", "€1,234.50", "$1,234.50"}, {"EUROS", "€1,234.50", "$1,234.50"}};
  for (const auto& c : casos)
    for (Tipo t : {Tipo::INE, Tipo::SPC, Tipo::VU, Tipo::CE}) {
      SCOPED_TRACE(std::string(c.moneda) + " " + NombreTipo(t));
      EntornoCfdi e;
      Documento(e, "INE");
      e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET MONEDA = ?, SUBTOTAL = 1234.50"), {Str(c.moneda)});
      Prepara(e, t)->Ejecuta();
      const QString texto = TextoPdf(Pdf(e));
      EXPECT_TRUE(texto.contains(Str(c.muestra))) << texto.toStdString();
      EXPECT_FALSE(texto.contains(Str(c.noMuestra))) << texto.toStdString();
      // The local taxes stay in pesos.
      EXPECT_TRUE(texto.contains(QStringLiteral("$30.00")));
    }
}

// ---- end of the run -----------------------------------------------------------------

TEST(FacturaComplemento, OpcionUnoEscribeElPdfYUnaCarpetaQueNoExisteEsUnError) {
  EntornoCfdi e;
  Documento(e, "VEHICULOSUSADOS");
  {
    Opciones o;
    o.opcion = 0;
    Prepara(e, Tipo::VU, o)->Ejecuta();
    EXPECT_FALSE(QFileInfo::exists(Pdf(e)));
  }
  // Shown in a viewer, it writes the PDF and closes the viewer again.
  EXPECT_EQ(MuestraReporte(Prepara(e, Tipo::VU), e.mensajes), nullptr);
  EXPECT_TRUE(QFileInfo::exists(Pdf(e)));
  EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join('|').toStdString();
  Opciones mala;
  mala.ruta = CarpetaTemporal() + QStringLiteral("/no/existe/");
  auto a = Prepara(e, Tipo::VU, mala);
  try {
    a->Ejecuta();
    ADD_FAILURE() << "sin error";
  } catch (const ErrorReporte& error) {
    EXPECT_TRUE(error.texto.contains(QStringLiteral("No se pudo escribir el PDF"))) << error.texto.toStdString();
  }
  EXPECT_NE(a->PaginasGeneradas(), nullptr);
}

// A statement that fails inside the line band is passed over and the document
// still prints; one that fails in a header or footer event ends the run and the
// creator gets the error, with no PDF.
TEST(FacturaComplemento, FalloDeUnaConsultaEnLaBandaYFueraDeElla) {
  const struct {
    const char* tabla;
    bool terminaCorrida;
  } casos[] = {{"IMPUESTOS", false}, {"DATOSADUANALES", false}, {"REGINE", true}, {"IMPLOCALES", false}, {"INFORMACIONGLOBAL", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tabla);
    EntornoCfdi e;
    Documento(e, "INE");
    Aduanal(e.con());
    e.sesion.bDetalleImpuestosPDF = 1;
    auto a = Prepara(e, Tipo::INE);
    e.con().Ejecuta(QStringLiteral("DROP TABLE %1").arg(QLatin1String(c.tabla)));
    bool fallo = false;
    try {
      a->Ejecuta();
    } catch (const ErrorBD&) {
      fallo = true;
    } catch (const ErrorReporte& r) {
      ADD_FAILURE() << r.texto.toStdString();
    }
    EXPECT_EQ(fallo, c.terminaCorrida);
    EXPECT_EQ(QFileInfo::exists(Pdf(e)), !c.terminaCorrida);
  }
}

// Preview: the viewer stays open, nothing is written and the previewed
// (unstamped) document's rows go at report end.
TEST(FacturaComplemento, VistaPreviaDejaElVisorYQuitaElDocumento) {
  EntornoCfdi e;
  Documento(e, "INE");
  SiembraINE(e.con());
  e.con().Ejecuta(QStringLiteral("UPDATE DATOSELECTRONICA SET UUID = NULL, TIMBRADO = NULL"));
  auto a = Prepara(e, Tipo::INE);
  a->IsPreview = true;
  a->MustStateOpen = true;
  VisorReporte* v = MuestraReporte(a, e.mensajes);
  ASSERT_NE(v, nullptr) << e.mensajes.Textos().join('|').toStdString();
  EXPECT_TRUE(v->isVisible());
  EXPECT_FALSE(QFileInfo::exists(Pdf(e)));
  for (const char* t : {"FACTURAS", "DETFAC", "REGINE", "IMPLOCALES", "DATOSELECTRONICA"})
    EXPECT_EQ(e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SERIE = '' AND FOLIO = 1087").arg(QLatin1String(t))).toInt(), 0) << t;
  v->close();
  delete v;
}

// opcion 0: the viewer stays with its tools (export, ruler, first and last page) and Esc closes it.
TEST(FacturaComplemento, VisorConSusHerramientasYEsc) {
  EntornoCfdi e;
  Documento(e, "VEHICULOSUSADOS", 40);
  Opciones o;
  o.opcion = 0;
  auto a = Prepara(e, Tipo::VU, o);
  QPointer<VisorReporte> v = MuestraReporte(a, e.mensajes);
  ASSERT_TRUE(v);
  EXPECT_FALSE(QFileInfo::exists(Pdf(e)));
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Documento Electrónico"));
  auto herramienta = [&](int id) { return v->Barra()->findChild<QAction*>(QStringLiteral("Herramienta%1").arg(id)); };
  for (int id : {kHerramientaExportar, kHerramientaRegla, kHerramientaInicio, kHerramientaFin}) ASSERT_TRUE(herramienta(id)) << id;
  herramienta(kHerramientaFin)->trigger();
  EXPECT_EQ(v->PaginaActual(), v->TotalPaginas() - 1);
  EXPECT_GT(v->TotalPaginas(), 1);
  herramienta(kHerramientaInicio)->trigger();
  EXPECT_EQ(v->PaginaActual(), 0);
  const bool regla = v->ReglaMostrada();
  herramienta(kHerramientaRegla)->trigger();
  EXPECT_NE(v->ReglaMostrada(), regla);
  herramienta(kHerramientaRegla)->trigger();
  EXPECT_EQ(v->ReglaMostrada(), regla);
  herramienta(kHerramientaExportar)->trigger();
  ASSERT_TRUE(frmDestinoExportar::Abierto());
  EXPECT_EQ(frmDestinoExportar::Abierto()->Reporte.get(), a.get());
  frmDestinoExportar::Abierto()->close();
  GuardaArtefacto([&] {
    const QString png = CarpetaTemporal() + QStringLiteral("/visor.png");
    v->grab().save(png);
    return png;
  }());
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(v, &esc);
  QApplication::processEvents();
  EXPECT_TRUE(!v || !v->isVisible());
}

}  // namespace

namespace {

// The IEDU layout's tax summary on the totals routine: which rows print, in
// which order, and the seal block under the lower of total and observations.
TEST(FacturaComplemento, ResumenDeImpuestosIEDU) {
  struct Impuesto {
    const char *tipo, *impuesto, *factor, *importe;
  };
  const struct {
    const char* nombre;
    std::vector<Impuesto> impuestos;
    const char* moneda;
    const char* observaciones;
    std::vector<const char*> renglones;  // captions of the summary, top to bottom
    std::vector<const char*> importes;   // their amounts as printed
    std::vector<const char*> ausentes;
  } casos[] = {
      {"solo IVA", {{"Traslado", "002", "Tasa", "458.90"}}, "MXN", "", {"IVA:"}, {"$458.90"}, {"EXENTO:", "RETENIDOS"}},
      {"solo IVA con observaciones",
       {{"Traslado", "002", "Tasa", "458.90"}},
       "MXN",
       "ENTREGA EN EL PLANTEL NORTE. COLEGIATURA DEL MES DE MARZO. PAGO ANTES DEL DIA DIEZ PARA CONSERVAR EL DESCUENTO "
       "DE PRONTO PAGO. ESTE RECIBO AMPARA UNICAMENTE LOS CONCEPTOS DESCRITOS. CONSERVE ESTE COMPROBANTE PARA CUALQUIER ACLARACION.",
       {"IVA:"},
       {"$458.90"},
       {"EXENTO:", "RETENIDOS"}},
      {"solo IVA exento", {{"Traslado", "002", "Exento", "0"}}, "MXN", "", {"EXENTO:"}, {"$0.00"}, {"IVA:", "RETENIDOS"}},
      {"IVA e ISR retenidos",
       {{"Traslado", "002", "Tasa", "458.90"}, {"Retencion", "002", "Tasa", "100"}, {"Retencion", "001", "Tasa", "50"}},
       "MXN",
       "",
       {"IVA:", "RETENIDOS", "ISR:"},
       {"$458.90", "$100.00", "$50.00"},
       {"EXENTO:", "IEPS:"}},
      {"sin impuestos", {}, "MXN", "", {}, {}, {"IVA:", "EXENTO:", "ISR:", "RETENIDOS"}},
      {"en euros", {{"Traslado", "002", "Tasa", "458.90"}}, " EUROS ", "", {"IVA:"}, {"€458.90"}, {"$458.90", "RETENIDOS"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EntornoCfdi e;
    Documento(e, "IEDU");
    SiembraIEDU(e.con());
    Conexion& con = e.con();
    for (auto [clave, desc] : {std::pair{"001", "ISR"}, std::pair{"002", "IVA"}, std::pair{"003", "IEPS"}})
      con.Ejecuta(QStringLiteral("UPDATE CAT_IMPUESTO SET DESCRIPCION = ? WHERE C_IMPUESTO = ?"), {Str(desc), Str(clave)});
    for (const char* t : {"IMPUESTOS", "IMPLOCALES"}) con.Ejecuta(QStringLiteral("DELETE FROM %1 WHERE SERIE = '' AND FOLIO = 1087").arg(Str(t)));
    int partida = 0;
    for (const Impuesto& i : c.impuestos)
      Fila(con, "IMPUESTOS", {{"SERIE", ""}, {"FOLIO", 1087}, {"CONTROL", 1}, {"PARTIDA", ++partida}, {"RETENCIONOTRASLADO", i.tipo},
                              {"BASE", D("2868.11")}, {"IMPUESTO", i.impuesto}, {"TIPOFACTOR", i.factor}, {"TASAOCUOTA", D("0.16")},
                              {"IMPORTE", D(i.importe)}});
    con.Ejecuta(QStringLiteral("UPDATE FACTURAS SET MONEDA = ?, OBSERVACIONES = ?"), {Str(c.moneda), Str(c.observaciones)});
    auto a = Prepara(e, Tipo::IEDU33);
    a->Ejecuta();
    const QString pdf = Pdf(e);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
    GuardaArtefacto(pdf, Str(c.nombre).replace(' ', '-') + QStringLiteral(".pdf"));
    ASSERT_EQ(PaginasPdf(pdf), 1);
    const auto ps = Palabras(pdf);
    auto hay = [&](const char* t) { return std::any_of(ps.begin(), ps.end(), [&](const Palabra& p) { return p.texto == Str(t); }); };
    // Amounts of the right column: words right of the captions, below the subtotal.
    std::vector<Palabra> columna;
    const double subtotal = Arriba(ps, "SUBTOTAL:"), total = Arriba(ps, "TOTAL:");
    for (const Palabra& p : ps)
      if (p.xMin > 480 && p.yMin > subtotal + 12 && p.yMin < total - 1) columna.push_back(p);
    // The heading stands beside the first row; the rows follow it without gaps, in order.
    const double primera = Arriba(ps, "TRASLADADOS");
    double anterior = primera - 1;
    for (size_t i = 0; i < c.renglones.size(); ++i) {
      const double y = Arriba(ps, c.renglones[i]);
      EXPECT_GT(y, anterior) << c.renglones[i];
      if (i == 0) EXPECT_NEAR(y, primera, 1.0) << c.renglones[i];
      anterior = y;
      bool importe = false;
      for (const Palabra& p : columna) importe = importe || (std::abs(p.yMin - y) < 1.0 && p.texto == Str(c.importes[i]));
      EXPECT_TRUE(importe) << c.importes[i];
    }
    for (const char* t : c.ausentes) EXPECT_FALSE(hay(t)) << t;
    // The total under the last row (or the heading's line when no row shows).
    EXPECT_GT(total, anterior + 5);
    EXPECT_LT(total, (c.renglones.empty() ? primera : anterior) + 40);
    // The seal block starts under the lower of the total and the observations.
    double abajo = total;
    for (const Palabra& p : ps)
      if (p.xMin < 330 && p.yMin > Arriba(ps, "LETRA") && p.yMin < Arriba(ps, "Metodo")) abajo = std::max(abajo, p.yMin);
    if (*c.observaciones) EXPECT_GT(abajo, total + 10) << "observations longer than the totals";
    EXPECT_GT(Arriba(ps, "Metodo"), abajo + 5);
    EXPECT_LT(Arriba(ps, "Metodo"), abajo + 40);
    EXPECT_GT(Arriba(ps, "EMISOR"), Arriba(ps, "Metodo"));
  }
}

}  // namespace
