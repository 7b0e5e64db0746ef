#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "cfdi/AyudaCfdi33.h"
#include "common/Pruebas.h"
#include "AyudaImpresion.h"
#include "platform/db/Conexion.h"
#include "platform/reports/ExportaReporte.h"
#include "reports/ArFactura.h"
#include "reports/ArPago.h"
#include "reports/ConsultasReporte.h"
#include "reports/GeneraReporte.h"

namespace {

QString Str(const char* s) { return QString::fromUtf8(s); }

// The real payment receipt P 15 (two related documents of one payment), with its
// concept line, stamped.
TimbrePrueba ReciboTimbrado(EntornoCfdi& e) {
  CargaPago20(e);
  CompletaEmpresa(e, QStringLiteral("ESCUELA KEMPER URGATE"));
  Fila(e.con(), "DETPAGOS", {{"SERIE", "P"}, {"FOLIO", 15}, {"PARTIDA", 1}, {"ARTICULO", "84111506"}, {"CANTIDAD", D("1")},
                             {"PRECIO", D("0")}, {"IMPORTE", D("0")}, {"UNIDAD", "ACT"}, {"DESCRIPCION", "Pago"},
                             {"CLAVEPRODSERV", "84111506"}, {"CLAVEUNIDAD", "ACT"}, {"OBJETOIMP", "01"}});
  const QString cadena = CadenaSat(LeeDato(QStringLiteral("cfdi/pago20-editado.xml")));
  EXPECT_FALSE(cadena.isEmpty());
  return Timbra(e, QStringLiteral("P"), 15, cadena, QStringLiteral("EKU9003173C9"), QStringLiteral("COSC8001137NA"), Decimal(),
                QStringLiteral("30001000000500003416"));
}

QString Pdf(EntornoCfdi& e) {
  auto r = PreparaReportePago(e.sesion, QString(), QStringLiteral("4.0"), QStringLiteral("P"), 15, 1, 1, false, false);
  r->Ejecuta();
  const QString pdf = RutaPdfImpresion(e.sesion, QStringLiteral("P"), 15);
  EXPECT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  return pdf;
}

// The stamped receipt prints its complement, its seals and the stamp string; its
// QR reads as the SAT verification text of this receipt.
TEST(ImpresionPago, ReciboTimbradoMuestraPagosDocumentosSellosYQR) {
  EntornoCfdi e;
  const TimbrePrueba t = ReciboTimbrado(e);
  const QString pdf = Pdf(e);
  GuardaArtefacto(pdf, QStringLiteral("P15.PDF"));
  GuardaArtefacto(PngPagina1(pdf), QStringLiteral("P15-p1.png"));
  // The stamp block, its QR included, is on the last page.
  const QString png = PngPagina(pdf, PaginasPdf(pdf));
  GuardaArtefacto(png, QStringLiteral("P15-ultima.png"));
  const QString texto = TextoPdf(pdf);
  const QString compacto = SinBlancos(texto);
  for (const char* m : {"RECEPCIÓN DE PAGO", "C O M P L E M E N T O", "RECEPCIÓN PAGOS", "2023-06-12T17:18:19", "$15,000.00",
                        "963852", "BMI9704113PA", "0001970000", "BBA830831LJ2", "0198005000",
                        "00000000-1111-2222-3333-00000000000A", "00000000-1111-2222-3333-00000000000B", "$12,000.00",
                        "$7,000.00", "$10,344.830000", "$2,586.210000", "$1,655.172800", "$413.793600",
                        "IMPUESTOS DE TRASLADOS PAGO", "$12,931.040000", "$2,068.966400", "0.160000",
                        "TotalTrasladosBaseIVA16", "$12,931.04", "MontoTotalPagos", "SELLO DIGITAL DEL EMISOR",
                        "SELLO DIGITAL DEL SAT", "CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACIÓN"})
    EXPECT_TRUE(compacto.contains(SinBlancos(Str(m)))) << m << "\n" << texto.toStdString();
  // Totals at zero take no slot; the payment has no withheld taxes.
  for (const char* m : {"TotalRetencionesIVA", "IMPUESTOS DE RETENCIÓN PAGO", "IMP. DOC. REL. DE RETENCIONES PAGO"})
    EXPECT_FALSE(compacto.contains(SinBlancos(Str(m)))) << m;
  for (const QString& m : {t.uuid, t.sello, t.selloSat, t.noCertificadoSat, t.CadenaTimbre()})
    EXPECT_TRUE(compacto.contains(SinBlancos(m))) << m.toStdString();
  // The receipt's own QR, not one of the paid documents'.
  EXPECT_EQ(RevisaImpresion(pdf, t.uuid).join(QLatin1Char('\n')).toStdString(), "");
  const QStringList qr = CodigosQR(png);
  ASSERT_EQ(qr.size(), 1);
  EXPECT_EQ(qr[0], t.textoQR);
  EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join('|').toStdString();
}

// The receipt prints what the XML it was stamped from holds: its concept has no
// Descuento and the document no MetodoPago, so neither a discount on the line
// nor a payment method prints, whatever the rows kept; its national receiver
// no residence. Its promissory note, for what its payments add up to, writes
// its rate with one sign and under its figure that figure's words.
TEST(ImpresionPago, ElReciboDiceLoQueDiceSuXml) {
  const QByteArray xml = LeeDato(QStringLiteral("cfdi/pago20-editado.xml"));
  for (const char* falta : {"Descuento=", "MetodoPago=", "ResidenciaFiscal="}) EXPECT_FALSE(xml.contains(falta)) << falta;
  const struct {
    const char* nombre;
    const char* cambio;  // statement run on the stored receipt
    std::vector<const char*> muestra;
  } casos[] = {
      {"recibo", "", {}},
      {"recibo-pagare", "UPDATE PAGOS SET PAGARE = '2%/30', PLAZO = 30, RESIDENCIAFISCAL = 'MEX'",
       {"A RAZÓN DEL 2% 30", "$ 15,000.00 (QUINCE MIL PESOS 00/100 M.N.)"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EntornoCfdi e;
    const TimbrePrueba t = ReciboTimbrado(e);
    if (*c.cambio) e.con().Ejecuta(Str(c.cambio));
    ASSERT_EQ(e.con().Escalar(QStringLiteral("SELECT METODOPAGO FROM PAGOS")).toString(), QStringLiteral("PPD"));
    const QString pdf = Pdf(e);
    GuardaArtefacto(pdf, QStringLiteral("%1.PDF").arg(Str(c.nombre)));
    const QString texto = TextoPdf(pdf);
    QStringList concepto;
    for (const QString& l : texto.split(QLatin1Char('\n')))
      if (l.contains(QStringLiteral("84111506")) && l.contains(QStringLiteral("Pago"))) concepto << l.simplified();
    EXPECT_EQ(concepto, QStringList{QStringLiteral("1.000000 ACT 84111506 Pago 0.000000 0.000000")}) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("PPD"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("DATOS GENERALES"))) << texto.toStdString();
    for (const char* m : c.muestra) EXPECT_TRUE(SinBlancos(texto).contains(SinBlancos(Str(m)))) << m << "\n" << texto.toStdString();
    EXPECT_EQ(RevisaReceptorYPagareDelXml(pdf, xml, QStringLiteral("PESOS")).join(QLatin1Char('\n')).toStdString(), "") << texto.toStdString();
    EXPECT_EQ(RevisaImpresion(pdf, t.uuid).join(QLatin1Char('\n')).toStdString(), "");
  }
}

// A stamped receipt reprinted after the company and its branch moved states
// the issuer and the place of issue of its stamp.
TEST(ImpresionPago, ReimpresionConElEmisorDelTimbre) {
  EntornoCfdi e;
  ReciboTimbrado(e);
  const auto [antes, despues] =
      ImprimeAntesYDespuesDeMudarse(e, QStringLiteral("P"), 15, [&] { return Pdf(e); }, QStringLiteral("P15-reimpresion"));
  EXPECT_TRUE(antes.contains(QStringLiteral("AV. INSURGENTES SUR 1234"))) << antes.toStdString();
  EXPECT_EQ(despues.toStdString(), antes.toStdString());
}

// Two payments whose documents both have PARTIDA 1: each document shows its own
// taxes only, once; a payment without an operation number prints no bank block.
TEST(ImpresionPago, CadaDocumentoConSusPropiosImpuestos) {
  EntornoCfdi e;
  ReciboTimbrado(e);
  Conexion& c = e.con();
  c.Ejecuta(QStringLiteral("DELETE FROM PAGOS_DETDR WHERE PARTIDA = 2"));
  c.Ejecuta(QStringLiteral("DELETE FROM Impuestos_pagos_dr WHERE Partida_dr = 2"));
  Fila(c, "RECEPCION_PAGOS", {{"SERIE", "P"}, {"FOLIO", 15}, {"PARTIDA", 2}, {"CONTROL_RP", 7},
                              {"FECHAPAGO", F("2023-06-13T09:00:00")}, {"FORMADEPAGOP", "01"}, {"MONEDAP", "MXN"},
                              {"TIPOCAMBIOP", D("1")}, {"MONTO", D("3000.00")}});
  Fila(c, "PAGOS_DETDR", {{"SERIE", "P"}, {"FOLIO", 15}, {"PARTIDA", 1}, {"IDDOCUMENTO", "00000000-1111-2222-3333-00000000000C"},
                          {"MONEDADR", "MXN"}, {"NUMPARCIALIDAD", 1}, {"IMPSALDOANT", D("3000")}, {"IMPPAGADO", D("3000")},
                          {"IMPSALDOINSOLUTO", D("0")}, {"CONTROL_RP", 7}, {"EQUIVALENCIA_DR", D("1")}, {"OBJETO_IMP_DR", "02"}});
  Fila(c, "Impuestos_pagos_dr", {{"Serie", "P"}, {"Folio", 15}, {"Tipo_impuesto", "Retencion"}, {"Base", D("2586.21")},
                                 {"Impuesto", "001"}, {"Tipo_factor", "Tasa"}, {"Tasa_ocuota", D("0.10")},
                                 {"Importe", D("258.62")}, {"Control_rp", 7}, {"Partida_dr", 1}, {"Partida_impuesto", 1}});
  const QString texto = SinBlancos(TextoPdf(Pdf(e)));
  const int segundo = texto.indexOf(SinBlancos(QStringLiteral("2023-06-13T09:00:00")));
  ASSERT_GT(segundo, 0) << texto.toStdString();
  const QString pago1 = texto.left(segundo), pago2 = texto.mid(segundo);
  EXPECT_TRUE(pago1.contains(QStringLiteral("$1,655.172800")));
  EXPECT_FALSE(pago1.contains(QStringLiteral("$258.620000")));
  EXPECT_EQ(pago1.count(QStringLiteral("NumOperacion")), 1);
  EXPECT_TRUE(pago2.contains(QStringLiteral("00000000-1111-2222-3333-00000000000C")));
  EXPECT_EQ(pago2.count(QStringLiteral("$258.620000")), 1);
  EXPECT_FALSE(pago2.contains(QStringLiteral("$1,655.172800")));
  EXPECT_FALSE(pago2.contains(SinBlancos(QStringLiteral("IMP. DOC. REL. DE TRASLADOS PAGO"))));
  EXPECT_FALSE(pago2.contains(QStringLiteral("NumOperacion")));
  EXPECT_FALSE(pago2.contains(SinBlancos(QStringLiteral("IMPUESTOS DE TRASLADOS PAGO"))));
}

// Only the totals above zero take a slot, packed three to a line in their order;
// the band ends one frame and 50 twips under the first free slot.
TEST(ImpresionPago, TotalesSeAcomodanEnSusRanuras) {
  EntornoCfdi e;
  const QStringList columnas = {"Serie", "Folio", "Total_retenciones_iva", "Total_retenciones_isr", "Total_retenciones_ieps",
                                "Total_traslado_base_iva16", "Total_traslado_iva16", "Total_traslado_base_iva8",
                                "Total_traslado_iva8", "Total_traslado_base_iva0", "Total_traslado_iva0",
                                "Total_traslado_base_iva_exento", "Monto_total_pagos"};
  struct Caso {
    const char* nombre;
    std::vector<int> positivos;  // indices 0..10 of the amounts above zero
    int alto;
    std::vector<std::pair<int, std::pair<int, int>>> lugares;  // frame (1-based) -> left, top
  };
  const Caso casos[] = {
      {"solo monto", {10}, 560, {{11, {0, 225}}}},
      {"iva16 y monto", {3, 4, 10}, 860, {{4, {0, 225}}, {5, {3975, 225}}, {11, {7890, 225}}}},
      {"todos", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1520, {{1, {0, 225}}, {10, {0, 1185}}, {11, {3975, 1185}}}},
      {"negativo no cuenta", {10}, 560, {{11, {0, 225}}}},
  };
  for (const Caso& c : casos) {
    QVariantList fila = {QStringLiteral("P"), 15};
    for (int i = 0; i < 11; ++i) {
      const bool pos = std::find(c.positivos.begin(), c.positivos.end(), i) != c.positivos.end();
      fila << (pos ? D("10.5") : (QString(c.nombre) == "negativo no cuenta" && i == 0 ? D("-3") : D("0")));
    }
    auto r = CreaSubreportePagos(e.sesion, QStringLiteral("ArSubTotalesPagos"));
    r->FijaFilas(DatosReporte(columnas, {fila}));
    r->Ejecuta();
    EXPECT_EQ(r->SeccionDe(QStringLiteral("Detail")).alto, c.alto) << c.nombre;
    for (int i = 1; i <= 11; ++i) {
      const Control& m = r->ControlDe(QStringLiteral("frm%1").arg(i));
      const bool pos = std::find(c.positivos.begin(), c.positivos.end(), i - 1) != c.positivos.end();
      EXPECT_EQ(m.visible, pos) << c.nombre << " frm" << i;
    }
    for (const auto& [marco, lugar] : c.lugares) {
      const Control& m = r->ControlDe(QStringLiteral("frm%1").arg(marco));
      EXPECT_EQ(std::make_pair(m.izquierda, m.arriba), lugar) << c.nombre << " frm" << marco;
    }
  }
}

// The bank block takes its room only when the payment has an operation number;
// the tax and document frames stack under it.
TEST(ImpresionPago, BloqueBancarioSoloConNumeroDeOperacion) {
  EntornoCfdi e;
  CargaPago20(e);
  struct Caso {
    const char* operacion;
    int impuestos, documentos, alto;
  };
  for (const Caso& c : {Caso{"963852", 2970, 3865, 4300}, Caso{"", 675, 1570, 2005}}) {
    e.con().Ejecuta(QStringLiteral("UPDATE RECEPCION_PAGOS SET NUMOPERACION = ?"), {Str(c.operacion)});
    auto r = CreaSubreportePagos(e.sesion, QStringLiteral("ArSubRecepcionPagos"));
    r->FijaConsulta(e.con(), QStringLiteral("SELECT * FROM RECEPCION_PAGOS WHERE SERIE = 'P' AND FOLIO = 15"));
    r->Ejecuta();
    EXPECT_EQ(r->ControlDe(QStringLiteral("frmImpP")).arriba, c.impuestos) << c.operacion;
    EXPECT_EQ(r->ControlDe(QStringLiteral("frmDoctosPagadosRel")).arriba, c.documentos) << c.operacion;
    EXPECT_GE(r->SeccionDe(QStringLiteral("Detail")).alto, c.alto) << c.operacion;
    EXPECT_EQ(r->ControlDe(QStringLiteral("frmBanco")).visible, *c.operacion != 0);
  }
}

// Empty and filled values of the document and tax boxes: a document without
// folio, parity or equivalence prints nothing in those boxes (and so leaves
// their captions out).
TEST(ImpresionPago, TextosDeValoresVaciosYFormatos) {
  EntornoCfdi e;
  CargaPago20(e);
  auto doc = CreaSubreportePagos(e.sesion, QStringLiteral("ArDocRelPagos40"));
  doc->FijaFilas(DatosReporte({"SERIE", "FOLIO", "PARTIDA", "CONTROL_RP", "IDDOCUMENTO", "SERIEF", "FOLIOF", "MONEDADR",
                               "EQUIVALENCIADR", "NUMPARCIALIDAD", "IMPSALDOANT", "IMPPAGADO", "IMPSALDOINSOLUTO", "OBJETOIMPDR",
                               "TIPOCAMBIODR", "METODOPAGODR"},
                              {{"P", 15, 1, 4, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                D("1234.5"), QVariant(), QVariant(), D("20"), "PPD"}}));
  doc->Ejecuta();
  const std::pair<const char*, const char*> esperados[] = {
      {"txtFolioF", ""}, {"txtEquivalenciaDR", ""}, {"txtNumparcialidad", ""}, {"txtImpSaldoAnt", "$0.00"},
      {"txtImpPagado", "$1,234.50"}, {"txtImpSaldoInsoluto", "$0.00"}, {"txtMonedaDR", ""}, {"txtObjetoImpDR", ""}};
  for (const auto& [control, texto] : esperados) EXPECT_EQ(doc->ControlDe(Str(control)).texto, Str(texto)) << control;
  // The exchange rate and payment method of a paid document never print.
  for (const char* c : {"lblTipoCambioDR", "txtTipoCambioDR", "lblMetodoPagoDR", "txtMetodoPagoDR"})
    EXPECT_FALSE(doc->ControlDe(Str(c)).visible) << c;
  struct Caso {
    const char* layout;
    QStringList columnas;
    QVariantList fila;
    std::vector<std::pair<const char*, const char*>> textos;
  };
  const Caso casos[] = {
      {"ArSubImpTrasP", {"BASEP", "IMPUESTOP", "TIPOFACTORP", "TASAOCUOTAP", "IMPORTEP"}, {QVariant(), "002", "Tasa", D("0.16"), QVariant()},
       {{"txtBaseP", "0"}, {"txtTasaoCuotaP", "0.160000"}, {"txtImporteP", "0"}}},
      {"ArSubImpTrasDR", {"BASE", "IMPUESTO", "TIPO_FACTOR", "TASA_OCUOTA", "IMPORTE"}, {QVariant(), "002", "Tasa", D("0.16"), QVariant()},
       {{"txtBaseDR", "1E-06"}, {"txtImporteDR", "0.000000"}, {"txtTasaoCuotaDR", "0.160000"}}},
      {"ArSubImpRetDR", {"BASE", "IMPUESTO", "TIPO_FACTOR", "TASA_OCUOTA", "IMPORTE"}, {D("2586.21"), "001", "Tasa", D("0.1"), D("258.62")},
       {{"txtBaseDR", "$2,586.210000"}, {"txtImporteDR", "$258.620000"}}},
  };
  for (const Caso& c : casos) {
    auto r = CreaSubreportePagos(e.sesion, Str(c.layout));
    r->FijaFilas(DatosReporte(c.columnas, {c.fila}));
    r->Ejecuta();
    for (const auto& [control, texto] : c.textos) EXPECT_EQ(r->ControlDe(Str(control)).texto, Str(texto)) << c.layout << " " << control;
  }
}

// A stamped receipt whose receiver has no address and whose paid document has no
// series or folio (stored as 0, which its XML leaves out) prints none of those
// captions, 4.0 and 3.3 alike; the printout check, which knows every caption that
// names a value, passes it. With the values stored they print with their captions.
TEST(ImpresionPago, ReciboSinDomicilioNiFolioNoImprimeRotulosVacios) {
  const struct {
    const char* nombre;
    bool v40;
    std::vector<const char*> rotulos;  // captions of the values left empty
  } casos[] = {{"4.0", true, {"Serie:", "Folio:", "DIRECCIÓN:", "COLONIA :", "CIUDAD :", "PAÍS:"}},
               {"3.3", false, {"Serie:", "Folio:", "DIRECCIÓN:", "COLONIA :", "CIUDAD :", "PAÍS:", "Método de Pago:", "Tipo de Cambio:"}}};
  for (const auto& c : casos)
    for (const bool vacios : {true, false}) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.nombre), vacios ? "sin valores" : "con valores").toStdString());
      EntornoCfdi e;
      const QString serie = c.v40 ? QStringLiteral("P") : QStringLiteral("PB");
      const int folio = c.v40 ? 15 : 7;
      if (c.v40) {
        ReciboTimbrado(e);
      } else {
        CargaReciboPago33(e);
        CompletaEmpresa(e, QStringLiteral("ESCUELA KEMPER URGATE"));
        Fila(e.con(), "DETPAGOS", {{"SERIE", "PB"}, {"FOLIO", 7}, {"PARTIDA", 1}, {"ARTICULO", "84111506"}, {"CANTIDAD", D("1")},
                                   {"PRECIO", D("0")}, {"IMPORTE", D("0")}, {"UNIDAD", "ACT"}, {"DESCRIPCION", "Pago"}});
        e.con().Ejecuta(QStringLiteral("DELETE FROM DATOSELECTRONICA WHERE SERIE = 'PB'"));
        Timbra(e, serie, folio, QStringLiteral("||3.3|PB|7||"), QStringLiteral("EKU9003173C9"), QStringLiteral("XAXX010101000"), Decimal(),
               QStringLiteral("30001000000500003416"));
      }
      // The branch's description, city and state too: the 3.3 receipt prints them
      // after the branch's key and the place of issue.
      e.con().Ejecuta(QStringLiteral("UPDATE SUCURSALES SET DESCRIPCION = ?, CIUDAD = ?, ESTADO = ?"),
                      {vacios ? QString() : QStringLiteral("MATRIZ"), vacios ? QString() : QStringLiteral("TOLUCA"),
                       vacios ? QString() : QStringLiteral("MEXICO")});
      if (vacios) {
        e.con().Ejecuta(QStringLiteral("UPDATE PAGOS SET DIRECCION = '', COLONIA = '', CIUDAD = '', ESTADO = '', DELEGACION = '', "
                                       "PAIS = '', RESIDENCIAFISCAL = ''"));
        e.con().Ejecuta(QStringLiteral("UPDATE PAGOS_DETDR SET SERIEF = '', FOLIOF = 0, METODOPAGODR = ?, TIPOCAMBIODR = 0"), {QVariant()});
      } else {
        e.con().Ejecuta(QStringLiteral("UPDATE PAGOS SET DIRECCION = 'AV. JUAREZ 10', COLONIA = 'CENTRO', CIUDAD = 'TOLUCA', "
                                       "ESTADO = 'MEXICO', DELEGACION = 'TOLUCA', PAIS = 'MEX', RESIDENCIAFISCAL = 'MEX'"));
        e.con().Ejecuta(QStringLiteral("UPDATE PAGOS_DETDR SET SERIEF = 'A', FOLIOF = 10, METODOPAGODR = 'PPD', TIPOCAMBIODR = 1"));
      }
      auto r = PreparaReportePago(e.sesion, c.v40 ? QString() : QStringLiteral("SELECT 1"), c.v40 ? QStringLiteral("4.0") : QString(),
                                  serie, folio, c.v40 ? 1 : 0, 1, false, false);
      r->Ejecuta();
      const QString pdf = RutaPdfImpresion(e.sesion, serie, folio);
      ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
      const QString nombre = QStringLiteral("recibo%1-%2").arg(QLatin1String(c.nombre), vacios ? "sin-valores" : "con-valores");
      GuardaArtefacto(pdf, nombre + QStringLiteral(".PDF"));
      const QString texto = TextoPdf(pdf);
      // The receiver block prints, with its tax id.
      ASSERT_TRUE(texto.contains(c.v40 ? QStringLiteral("COSC8001137NA") : QStringLiteral("URE180429TM6"))) << texto.toStdString();
      for (const char* rotulo : c.rotulos)
        EXPECT_EQ(ValoresDeRotulo(pdf, Str(rotulo)).isEmpty(), vacios) << rotulo << "\n" << texto.toStdString();
      // A receipt's XML carries no ResidenciaFiscal of its national receiver, whatever its row kept.
      EXPECT_FALSE(texto.contains(QStringLiteral("RESIDENCIA"))) << texto.toStdString();
      // A payment without SPEI data prints none of its captions.
      if (c.v40)
        for (const char* rotulo : {"CertPago", "CadPago", "SelloPago"}) EXPECT_FALSE(texto.contains(Str(rotulo))) << rotulo;
      if (!vacios)
        for (const char* valor : {"AV. JUAREZ 10", "CENTRO", "TOLUCA", "MEXICO"})
          EXPECT_TRUE(texto.contains(Str(valor))) << valor << "\n" << texto.toStdString();
      if (!c.v40) {
        // "Sucursal: 1 - MATRIZ" and "Lugar de Expedición: 52000 - TOLUCA, MEXICO", or
        // the key and the postal code alone: no dash or comma is left hanging.
        const struct {
          const char* rotulo;
          const char* cola;
        } lineas[] = {{"Sucursal:", "- MATRIZ"}, {"Lugar de Expedición:", "- TOLUCA, MEXICO"}};
        for (const auto& l : lineas) {
          const QRegularExpression linea(QRegularExpression::escape(Str(l.rotulo)) + QStringLiteral("\\s*(\\S+(?: \\S+)*)"));
          const QString valor = linea.match(texto).captured(1);
          EXPECT_FALSE(valor.isEmpty()) << l.rotulo << "\n" << texto.toStdString();
          EXPECT_EQ(valor.endsWith(Str(l.cola)), !vacios) << valor.toStdString();
          EXPECT_FALSE(valor.endsWith(QLatin1Char('-')) || valor.endsWith(QLatin1Char(','))) << valor.toStdString();
        }
      }
      QTemporaryDir carpeta;
      ASSERT_TRUE(QFile::copy(pdf, carpeta.filePath(nombre + QStringLiteral(".PDF"))));
      QString salida;
      EXPECT_EQ(CorreRevision(QStringLiteral("revisa-impresiones"), carpeta.path(), &salida), 0) << salida.toStdString();
    }
}

// Forty related documents: the pages are the real ones, and the last page carries
// the whole stamp block, its captions included.
TEST(ImpresionPago, CuarentaDocumentosBloqueDeTimbreCompletoEnLaUltimaPagina) {
  EntornoCfdi e;
  const TimbrePrueba t = ReciboTimbrado(e);
  for (int i = 3; i <= 40; ++i)
    Fila(e.con(), "PAGOS_DETDR", {{"SERIE", "P"}, {"FOLIO", 15}, {"PARTIDA", i},
                                  {"IDDOCUMENTO", QStringLiteral("00000000-1111-2222-3333-%1").arg(i, 12, 10, QLatin1Char('0'))},
                                  {"MONEDADR", "MXN"}, {"NUMPARCIALIDAD", 1}, {"IMPSALDOANT", D("10")}, {"IMPPAGADO", D("10")},
                                  {"IMPSALDOINSOLUTO", D("0")}, {"CONTROL_RP", 4}, {"EQUIVALENCIA_DR", D("1")}, {"OBJETO_IMP_DR", "01"}});
  const QString pdf = Pdf(e);
  GuardaArtefacto(pdf, QStringLiteral("P15-40docs.PDF"));
  const int paginas = PaginasPdf(pdf);
  ASSERT_GT(paginas, 2);
  const QString ultima = SinBlancos(TextoPdf(pdf, paginas));
  for (const QString& m : {QStringLiteral("SELLO DIGITAL DEL EMISOR"), QStringLiteral("SELLO DIGITAL DEL SAT"),
                           QStringLiteral("CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACIÓN"), t.sello, t.selloSat,
                           t.CadenaTimbre(), QStringLiteral("%1/%1").arg(paginas)})
    EXPECT_TRUE(ultima.contains(SinBlancos(m))) << m.toStdString();
  EXPECT_TRUE(SinBlancos(TextoPdf(pdf, 1)).contains(QStringLiteral("1/%1").arg(paginas)));
  EXPECT_TRUE(SinBlancos(TextoPdf(pdf)).contains(QStringLiteral("00000000-1111-2222-3333-000000000040")));
}

// A preview's clean-up never touches a stamped receipt; an unstamped one leaves
// no row in any of the receipt's tables.
TEST(ImpresionPago, LimpiezaDeVistaPreviaRespetaElTimbre) {
  EntornoCfdi e;
  ReciboTimbrado(e);
  auto filas = [&] {
    qint64 n = 0;
    for (const QString& t : TablasVistaPreviaPago())
      n += e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SERIE = 'P' AND FOLIO = 15").arg(t)).toLongLong();
    return n;
  };
  const qint64 antes = filas();
  auto r = PreparaReportePago(e.sesion, QString(), QStringLiteral("4.0"), QStringLiteral("P"), 15, 1, 1, true, true);
  r->Ejecuta();
  EXPECT_EQ(filas(), antes);
  EXPECT_EQ(e.mensajes.Textos(), QStringList({"El documento P 15 está timbrado; la vista previa no lo borra."}));
  e.con().Ejecuta(QStringLiteral("UPDATE DATOSELECTRONICA SET UUID = NULL, TIMBRADO = NULL"));
  EXPECT_TRUE(ConsultasReporte::BorraVistaPrevia(e.con(), QStringLiteral("P"), 15, TablasVistaPreviaPago()));
  EXPECT_EQ(filas(), 0);
}

// Bad input ends in an error for the caller (the PDF is missing) or a message,
// never in a crash or a file outside its folder.
TEST(ImpresionPago, EntradaInvalidaDaUnMensaje) {
  struct Caso {
    const char* nombre;
    const char* sql;
    bool lanza;  // the launcher throws: it refused, or the PDF was not written
    const char* mensaje;
  };
  const Caso casos[] = {
      {"sin CLAFIEL", "DELETE FROM CLAFIEL", true, "La serie"},
      {"sin VARSIS", "DELETE FROM VARSIS", true, "datos de la empresa"},
      {"sin SUCURSALES", "DELETE FROM SUCURSALES", true, "sucursal"},
      {"carpeta sin escritura", "UPDATE CLAFIEL SET RUTA = '/proc/no-existe/'", true, "No se pudo escribir el PDF"},
      {"logo ausente", "UPDATE VARSIS SET LOGOTIPO = '../fuera.png'", false, ""},
  };
  for (const Caso& c : casos) {
    EntornoCfdi e;
    ReciboTimbrado(e);
    e.con().Ejecuta(Str(c.sql));
    try {
      GeneraReportePago(e.sesion, QString(), QStringLiteral("4.0"), QStringLiteral("P"), 15, 1, 0, 1, false, false);
      EXPECT_FALSE(c.lanza) << c.nombre;
    } catch (const ErrorReporte& x) {
      EXPECT_TRUE(c.lanza) << c.nombre;
      EXPECT_TRUE(x.texto.contains(Str(c.mensaje))) << c.nombre << x.texto.toStdString();
    }
    if (!c.lanza) EXPECT_TRUE(e.mensajes.Textos().join('|').contains(Str(c.mensaje))) << c.nombre;
  }
  // A series that names a path never becomes a file name.
  EntornoCfdi e;
  ReciboTimbrado(e);
  e.con().Ejecuta(QStringLiteral("UPDATE CLAFIEL SET SERIE = '../P'"));
  for (const char* t : {"PAGOS", "DETPAGOS", "RECEPCION_PAGOS", "PAGOS_DETDR", "DATOSELECTRONICA", "Totales_pagos"})
    e.con().Ejecuta(QStringLiteral("UPDATE %1 SET SERIE = '../P'").arg(Str(t)));
  try {
    GeneraReportePago(e.sesion, QString(), QStringLiteral("4.0"), QStringLiteral("../P"), 15, 1, 0, 1, false, false);
    ADD_FAILURE() << "sin error";
  } catch (const ErrorReporte& x) {
    EXPECT_TRUE(x.texto.contains(QStringLiteral("no es válido"))) << x.texto.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(RutaPdfImpresion(e.sesion, QStringLiteral("../P"), 15)));
}

}  // namespace

namespace {

// The receipt P 15 as a 3.3 receipt (no CFDI version) with the given payments
// replacing its own: control key, currency, amount, account values, chain values.
struct Pago33 {
  int control;
  const char *moneda, *monto;
  bool cuentas, cadena;
};
void Recibo33(EntornoCfdi& e, const std::vector<Pago33>& pagos) {
  ReciboTimbrado(e);
  Conexion& c = e.con();
  c.Ejecuta(QStringLiteral("UPDATE PAGOS SET VERSIONCFDI = NULL"));
  c.Ejecuta(QStringLiteral("DELETE FROM RECEPCION_PAGOS"));
  int partida = 0;
  for (const Pago33& p : pagos) {
    const QString cta = p.cuentas ? QStringLiteral("0001970000") : QStringLiteral("  ");
    Fila(c, "RECEPCION_PAGOS", {{"SERIE", "P"}, {"FOLIO", 15}, {"PARTIDA", ++partida}, {"CONTROL_RP", p.control},
                                {"FECHAPAGO", F("2017-09-01T10:15:00")}, {"FORMADEPAGOP", "03"}, {"MONEDAP", Str(p.moneda)},
                                {"TIPOCAMBIOP", D("1")}, {"MONTO", D(p.monto)}, {"NUMOPERACION", QStringLiteral("OP%1").arg(p.control)},
                                {"RFCEMISORCTAORD", cta}, {"CTAORDENANTE", cta}, {"RFCEMISORCTABEN", cta}, {"CTABENEFICIARIO", cta},
                                {"NOMBANEXTORD", QStringLiteral(" ")},
                                {"TIPOCADPAGO", p.cadena ? QStringLiteral("01") : QString()},
                                {"CERTPAGO", p.cadena ? QStringLiteral("CERTIFICADO%1").arg(p.control) : QString()},
                                {"CADPAGO", p.cadena ? QStringLiteral("CADENA%1").arg(p.control) : QString()},
                                {"SELLOPAGO", p.cadena ? QStringLiteral("SELLO%1").arg(p.control) : QString()}});
  }
}

// Each payment's block keeps only the rows it has: accounts and chain (3075),
// accounts only (2085), neither (1230, chain values or not).
TEST(ImpresionPago, Recibo33AltoDelBloqueDePago) {
  const struct {
    Pago33 pago;
    int alto;
  } casos[] = {{{4, "MXN", "10", true, true}, 3075}, {{4, "MXN", "10", true, false}, 2085}, {{4, "MXN", "10", false, true}, 1230}};
  for (const auto& c : casos) {
    EntornoCfdi e;
    Recibo33(e, {c.pago});
    auto r = PreparaReportePago(e.sesion, QString(), QString(), QStringLiteral("P"), 15, 0, 1, false, true);
    r->Ejecuta();
    EXPECT_EQ(r->SeccionDe(QStringLiteral("GroupHeader1")).alto, c.alto) << c.pago.cuentas << c.pago.cadena;
    EXPECT_EQ(r->ControlDe(QStringLiteral("Line22")).alto, c.alto);
  }
}

// Every payment of a 3.3 receipt prints, each from its designed block: a payment
// with accounts after one without shows them again. Amounts print in euros for
// the euro by its description or its key.
TEST(ImpresionPago, Recibo33CadaPagoDesdeSuDisenoYMontosEnEuros) {
  EntornoCfdi e;
  Recibo33(e, {{4, " Euro ", "1234.5", true, true}, {7, "EUR", "1234.5", false, true}, {9, "MXN", "0.1234567", true, false},
                {11, "euro", "1234.5", false, false}});
  e.con().Ejecuta(QStringLiteral("UPDATE PAGOS_DETDR SET MONEDADR = 'Euro' WHERE PARTIDA = 1"));
  Fila(e.con(), "PAGOS_DETDR", {{"SERIE", "P"}, {"FOLIO", 15}, {"PARTIDA", 1}, {"IDDOCUMENTO", "00000000-1111-2222-3333-00000000000C"},
                                {"MONEDADR", "MXN"}, {"NUMPARCIALIDAD", 1}, {"IMPSALDOANT", D("0.1234567")}, {"IMPPAGADO", D("0.12")},
                                {"IMPSALDOINSOLUTO", D("0")}, {"CONTROL_RP", 9}});
  auto r = PreparaReportePago(e.sesion, QString(), QString(), QStringLiteral("P"), 15, 0, 1, false, false);
  r->Ejecuta();
  const QString pdf = RutaPdfImpresion(e.sesion, QStringLiteral("P"), 15);
  ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf, QStringLiteral("P15-33.PDF"));
  GuardaArtefacto(PngPagina1(pdf), QStringLiteral("P15-33-p1.png"));
  const QString texto = SinBlancos(TextoPdf(pdf));
  // One block per payment, from its first caption to the next block (the last to the stamp block).
  QList<int> inicios;
  for (int i = texto.indexOf(QStringLiteral("FECHADEPAGO:")); i >= 0; i = texto.indexOf(QStringLiteral("FECHADEPAGO:"), i + 1)) inicios << i;
  ASSERT_EQ(inicios.size(), 4) << texto.toStdString();
  inicios << texto.indexOf(QStringLiteral("SELLODIGITALDELEMISOR"));
  const QString p4 = texto.mid(inicios[0], inicios[1] - inicios[0]), p7 = texto.mid(inicios[1], inicios[2] - inicios[1]),
                p9 = texto.mid(inicios[2], inicios[3] - inicios[2]), p11 = texto.mid(inicios[3], inicios[4] - inicios[3]);
  ASSERT_FALSE(p4.isEmpty() || p7.isEmpty() || p9.isEmpty()) << texto.toStdString();
  for (const char* m : {"€1,234.50", "RFCEMISORCTA.ORDENANTE", "CADENA4", "SELLO4"}) EXPECT_TRUE(p4.contains(Str(m))) << m << p4.toStdString();
  EXPECT_TRUE(p4.contains(QStringLiteral("€12,000.00"))) << p4.toStdString();  // its Euro document
  EXPECT_TRUE(p7.contains(QStringLiteral("€1,234.50"))) << p7.toStdString();
  EXPECT_TRUE(p11.contains(QStringLiteral("$1,234.50"))) << p11.toStdString();
  EXPECT_FALSE(p7.contains(QStringLiteral("RFCEMISORCTA.ORDENANTE")));
  EXPECT_FALSE(p7.contains(QStringLiteral("SELLO7")));
  EXPECT_FALSE(p7.contains(QStringLiteral("DOCUMENTOSRELACIONADOS")));  // no paid documents
  EXPECT_TRUE(p9.contains(QStringLiteral("$0.12"))) << p9.toStdString();
  EXPECT_TRUE(p9.contains(QStringLiteral("RFCEMISORCTA.ORDENANTE")));
  EXPECT_FALSE(p9.contains(QStringLiteral("TIPOCADENADEPAGO")));
  EXPECT_TRUE(p9.contains(QStringLiteral("00000000-1111-2222-3333-00000000000C")));
  EXPECT_TRUE(texto.contains(QStringLiteral("2023-06-13T14:15:16")));
  EXPECT_TRUE(p4.contains(QStringLiteral("2017-09-01T10:15:00"))) << p4.toStdString();
  // Up to six decimals when the amount has them.
  auto doc = CreaSubreportePagos(e.sesion, QStringLiteral("ArDocRelPagos"));
  doc->FijaFilas(DatosReporte({"SERIEF", "FOLIOF", "NUMPARCIALIDAD", "IDDOCUMENTO", "METODOPAGODR", "MONEDADR", "TIPOCAMBIODR",
                               "IMPSALDOANT", "IMPPAGADO", "IMPSALDOINSOLUTO"},
                              {{"", 1, 1, "X", "PPD", "MXN", D("1"), D("0.1234567"), D("1234.5"), D("0")}}));
  doc->Ejecuta();
  EXPECT_EQ(doc->ControlDe(QStringLiteral("Field50")).texto, QStringLiteral("$0.123457"));
  EXPECT_EQ(doc->ControlDe(QStringLiteral("Field51")).texto, QStringLiteral("$1,234.50"));
}

}  // namespace

#include "cfdi/AyudaCfdi33.h"

namespace {

// A 3.3 transfer (series "A", folio 10, catalog values stored as descriptions),
// stamped, in pesos or in euros.
TimbrePrueba Traslado33(EntornoCfdi& e, const char* moneda) {
  Caso33 caso{"traslado", [](Conexion&) {}, "SERIETRASLADO", "TRASLADOS", "DETTRASLADOS", {}, {}};
  DocumentoBase33(e, caso);
  CompletaEmpresa(e, QStringLiteral("ESCUELA KEMPER URGATE"));
  Fila(e.con(), "CAT_MONEDA", {{"C_MONEDA", "EUR"}, {"DESCRIPCION", "Euro"}, {"DECIMALES", 2}});
  e.con().Ejecuta(QStringLiteral("UPDATE TRASLADOS SET MONEDA = ?, TIPODECOMPROBANTE = 'Traslado', SUBTOTAL = 1000.57, "
                                 "TOTAL = 1160.66, TOTALIMPUESTO = 160.09, PORCENTAJEIVA = 16"),
                  {Str(moneda)});
  return Timbra(e, QStringLiteral("A"), 10, QStringLiteral("||3.3|A|10||"), QStringLiteral("EKU9003173C9"),
                QStringLiteral("URE180429TM6"), Decimal::De(QStringLiteral("1160.66")), QStringLiteral("30001000000500003416"));
}

// A 3.3 transfer prints on its layout with the catalog texts its statement
// gives, its lines with their cents, its totals as its XML states them (0, in
// euros for a euro transfer, with the words of 0 in its currency's
// description) whatever its rows kept, and its stamp block; a line whose unit
// is not in the catalog still prints, once.
TEST(ImpresionTraslado, Traslado33TotalesEnCeroEnPesosYEuros) {
  const struct {
    const char* moneda;
    std::vector<const char*> muestra, noMuestra;
  } casos[] = {
      {"Peso Mexicano", {"$0.00", "(CERO PESOS 00/100 M.N.)", "0.57"}, {"$1,000.57", "$1,160.66", "$160.09", "MIL CIENTO SESENTA"}},
      {"Euro", {"€0.00", "CERO 00/100 EUROS", "0.57"}, {"€1,000.57", "€1,160.66", "€160.09", "MIL CIENTO SESENTA"}},
  };
  for (const auto& c : casos) {
    EntornoCfdi e;
    const TimbrePrueba t = Traslado33(e, c.moneda);
    Fila(e.con(), "DETTRASLADOS", {{"FOLIO", 10}, {"SERIE", "A"}, {"PARTIDA", 2}, {"ARTICULO", "ART-2"}, {"DESCRIPCION", "Linea sin unidad"},
                                   {"CANTIDAD", D("1")}, {"UNIDAD", "Caja"}, {"PRECIO", D("0.57")}, {"IMPORTE", D("0.57")}, {"CONTROL", 2},
                                   {"CLAVEPRODSERV", "Computadores notebook"}, {"CLAVEUNIDAD", "Unidad que no existe"}});
    auto r = PreparaReporteTraslado(e.sesion, QString(), QStringLiteral("A"), 10, 1, 1, 0, false, false);
    r->Ejecuta();
    const QString pdf = RutaPdfImpresion(e.sesion, QStringLiteral("A"), 10);
    ASSERT_TRUE(pdf.endsWith(QStringLiteral("/A10.PDF"))) << pdf.toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
    GuardaArtefacto(pdf, QStringLiteral("A10-%1.PDF").arg(QString::fromUtf8(c.moneda).left(4)));
    GuardaArtefacto(PngPagina1(pdf), QStringLiteral("A10-%1-p1.png").arg(QString::fromUtf8(c.moneda).left(4)));
    const QString texto = TextoPdf(pdf);
    const QString compacto = SinBlancos(texto);
    for (const char* m : c.muestra) EXPECT_TRUE(compacto.contains(SinBlancos(Str(m)))) << c.moneda << " " << m << "\n" << texto.toStdString();
    for (const char* m : c.noMuestra) EXPECT_FALSE(compacto.contains(SinBlancos(Str(m)))) << c.moneda << " " << m << "\n" << texto.toStdString();
    for (const QString& m : {QStringLiteral("TRASLADO"), QStringLiteral("Servicio de soporte"), QStringLiteral("H87 - Pieza"),
                             QStringLiteral("43211503 - Computadores notebook"), t.sello, t.CadenaTimbre()})
      EXPECT_TRUE(compacto.contains(SinBlancos(m))) << m.toStdString();
    EXPECT_EQ(compacto.count(QStringLiteral("Lineasinunidad")), 1);
  }
}

// The 3.3 receipt of the real fixture PB 7, from the browser: its two payments,
// its paid documents in both currencies and its stamp block.
TEST(ImpresionPago, Recibo33RealDesdeElNavegador) {
  EntornoCfdi e;
  CargaReciboPago33(e);
  CompletaEmpresa(e, QStringLiteral("ESCUELA KEMPER URGATE"));
  Fila(e.con(), "DETPAGOS", {{"SERIE", "PB"}, {"FOLIO", 7}, {"PARTIDA", 1}, {"ARTICULO", "84111506"}, {"CANTIDAD", D("1")},
                             {"PRECIO", D("0")}, {"IMPORTE", D("0")}, {"UNIDAD", "ACT"}, {"DESCRIPCION", "Pago"}});
  e.con().Ejecuta(QStringLiteral("DELETE FROM DATOSELECTRONICA WHERE SERIE = 'PB'"));
  const TimbrePrueba t = Timbra(e, QStringLiteral("PB"), 7, QStringLiteral("||3.3|PB|7||"), QStringLiteral("EKU9003173C9"),
                                QStringLiteral("XAXX010101000"), Decimal(), QStringLiteral("30001000000500003416"));
  auto r = PreparaReportePago(e.sesion, QStringLiteral("SELECT 1"), QString(), QStringLiteral("PB"), 7, 0, 1, false, false);
  r->Ejecuta();
  const QString pdf = RutaPdfImpresion(e.sesion, QStringLiteral("PB"), 7);
  ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf, QStringLiteral("PB7.PDF"));
  const QString texto = SinBlancos(TextoPdf(pdf));
  EXPECT_EQ(texto.count(QStringLiteral("FECHADEPAGO:")), 2) << texto.toStdString();
  for (const QString& m : {QStringLiteral("RECEPCIÓN DE PAGO"), QStringLiteral("2026-03-04"), QStringLiteral("2026-03-05T10:11:12"),
                           t.uuid, t.sello, t.CadenaTimbre(), QStringLiteral("SELLO DIGITAL DEL EMISOR")})
    EXPECT_TRUE(texto.contains(SinBlancos(m))) << m.toStdString() << "\n" << texto.toStdString();
}

}  // namespace

#include <QImage>

#include "platform/ReportePruebas.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "reports/ArClientes.h"

namespace {

// The customer payment layouts, chosen by the installation setting, print a 3.3
// receipt with three payments (no bank data; bank data only; bank and
// payment-chain data), each band cut to its rows and followed by its paid
// documents, and the related CFDI (one stamped here, one not) after each payment.
TEST(DisenosCliente, RecibosDePago33PorCliente) {
  struct Caso {
    const char* juego;
    const char* lugar;       // place of issue as printed
    QColor bandaRelacionados;  // the related CFDI's caption band
    int arribaTitulo;        // top of the payment band's title and of the paid documents' title
    int arribaDocumentos;
  };
  const Caso casos[] = {{"QULR850317KT2", "52000 - TOLUCA, MEXICO", QColor(0, 102, 204), 0, 0},
                        {"BelmaCargos", "TOLUCA, MEXICO", QColor(Qt::white), 30, 20}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.juego);
    EntornoCfdi e;
    Recibo33(e, {{4, "MXN", "1234.56", false, true}, {7, " Euro ", "1234.5", true, false}, {9, "MXN", "0.12", true, true}});
    Conexion& con = e.con();
    con.Ejecuta(QStringLiteral("UPDATE SUCURSALES SET CP = '52000', CIUDAD = 'TOLUCA', ESTADO = 'MEXICO'"));
    for (int control : {7, 9})
      Fila(con, "PAGOS_DETDR", {{"SERIE", "P"}, {"FOLIO", 15}, {"PARTIDA", control}, {"IDDOCUMENTO", QStringLiteral("DOC-%1").arg(control)},
                                {"MONEDADR", "MXN"}, {"NUMPARCIALIDAD", 1}, {"IMPSALDOANT", D("10")}, {"IMPPAGADO", D("10")},
                                {"IMPSALDOINSOLUTO", D("0")}, {"CONTROL_RP", control}});
    Fila(con, "DATOSELECTRONICA", {{"SERIE", "FX"}, {"FOLIO", "77"}, {"UUID", "11111111-2222-3333-4444-555555555555"}});
    Fila(con, "COMP_RELACIONADOS", {{"SERIE", "P"}, {"FOLIO", 15}, {"TIPORELACION", "04"}, {"UUID", "11111111-2222-3333-4444-555555555555"}});
    Fila(con, "COMP_RELACIONADOS", {{"SERIE", "P"}, {"FOLIO", 15}, {"TIPORELACION", "04"}, {"UUID", "99999999-2222-3333-4444-555555555555"}});

    e.sesion.instalacion->FijaValor(QLatin1String(kAjusteDisenosCliente), QLatin1String(c.juego));
    auto r = PreparaReportePago(e.sesion, QString(), QString(), QStringLiteral("P"), 15, 1, 1, false, false);
    // A 3.3 receipt prints on an ArPago33 or one of its customer forms.
    EXPECT_EQ(static_cast<ArPago33&>(*r).Forma().diseno, QStringLiteral("ArPago33") + QLatin1String(c.juego));
    r->Ejecuta();
    const QString pdf = RutaPdfImpresion(e.sesion, QStringLiteral("P"), 15);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
    GuardaArtefacto(pdf, QStringLiteral("P15-%1.PDF").arg(QLatin1String(c.juego)));

    QString texto;
    for (int p = 1; p <= reporte_pruebas::PaginasPdf(pdf); ++p) texto += TextoPdf(pdf, p);
    const QString compacto = SinBlancos(texto);
    EXPECT_EQ(compacto.count(QString::fromUtf8("DATOSDERECEPCIÓNDEPAGO")), 3);
    for (const char* m : {"$1,234.56", "€1,234.50", "$0.12", "RECEPCIÓNDEPAGO", "CFDIRelacionados:", "FX77"})
      EXPECT_TRUE(compacto.contains(Str(m))) << m << "\n" << texto.toStdString();
    EXPECT_TRUE(compacto.contains(SinBlancos(QStringLiteral("Lugar de Expedición: ") + QLatin1String(c.lugar)))) << texto.toStdString();
    EXPECT_EQ(compacto.count(QStringLiteral("52000-")), QString(c.lugar).startsWith(QLatin1String("52000")) ? 1 : 0);
    for (const char* m : {"Label3", "SOLICITADOPOR", "DENOMINACION"}) EXPECT_FALSE(compacto.contains(Str(m))) << m;
    // The unstamped related CFDI shows no series and folio of another row.
    EXPECT_EQ(compacto.count(QStringLiteral("FX77")), 3);

    // Each band ends where its paid documents start: 1230, 2085 and 3075 twips.
    const auto palabras = reporte_pruebas::Palabras(pdf);
    const auto titulos = reporte_pruebas::Buscar(palabras, QString::fromUtf8("RECEPCIÓN"));
    const auto documentos = reporte_pruebas::Buscar(palabras, QStringLiteral("DOCUMENTOS"));
    std::vector<reporte_pruebas::Palabra> bandas;
    // Not the document box's title, nor the title of a later page's heading
    // (on the line of its "SERIE - FOLIO:").
    const auto encabezados = reporte_pruebas::Buscar(palabras, QStringLiteral("FOLIO:"));
    const auto enEncabezado = [&](const reporte_pruebas::Palabra& t) {
      return std::any_of(encabezados.begin(), encabezados.end(),
                         [&](const reporte_pruebas::Palabra& f) { return f.pagina == t.pagina && std::abs(f.y0 - t.y0) < 6; });
    };
    for (const auto& t : titulos)
      if ((t.y0 > 150 || t.pagina > 1) && !enEncabezado(t)) bandas.push_back(t);
    ASSERT_EQ(bandas.size(), 3u);
    ASSERT_EQ(documentos.size(), 3u);
    const int altos[] = {1230, 2085, 3075};
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(bandas[i].pagina, documentos[i].pagina) << i;
      const double esperado = (altos[i] + c.arribaDocumentos - c.arribaTitulo) / 20.0;
      EXPECT_NEAR(documentos[i].y0 - bandas[i].y0, esperado, 1.0) << altos[i];
    }
    // The related CFDI's caption band, right of its text.
    const auto cfdi = reporte_pruebas::Buscar(palabras, QStringLiteral("Relacionados:"));
    ASSERT_FALSE(cfdi.empty());
    const QString png = PngPagina(pdf, cfdi[0].pagina);
    GuardaArtefacto(png, QStringLiteral("P15-%1-p%2.png").arg(QLatin1String(c.juego)).arg(cfdi[0].pagina));
    const QImage imagen(png);
    const double escala = 200.0 / 72.0;
    const QColor pixel = imagen.pixelColor(int((cfdi[0].x1 + 40) * escala), int((cfdi[0].y0 + cfdi[0].y1) / 2 * escala));
    EXPECT_EQ(pixel.rgb(), c.bandaRelacionados.rgb()) << pixel.name().toStdString();

    // The amount of a payment in its currency's format, up to six decimals (the
    // stored receipt's first row with other amounts and currencies).
    const struct {
      const char *moneda, *monto, *texto;
    } montos[] = {{"MXN", "1234.56789", "$1,234.56789"}, {"MXN", "0.1234567", "$0.123457"}, {" Euro ", "1234.5", "€1,234.50"},
                  {"EUR", "1234.5", "€1,234.50"}, {"euro", "1234567", "$1,234,567.00"}};
    DatosReporte datos = r->Datos();
    ArPago33& a = static_cast<ArPago33&>(*r);
    a.opcion = 0;
    for (const auto& m : montos) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(Str(m.moneda), Str(m.monto)).toStdString());
      QVariantList fila = datos.filas.front();
      fila[datos.Indice(QStringLiteral("MONEDAP"))] = Str(m.moneda);
      fila[datos.Indice(QStringLiteral("MONTO"))] = D(m.monto);
      a.FijaFilas(DatosReporte(datos.columnas, {fila}));
      a.Ejecuta();
      // The amount as the printout shows it: beside its caption in the PDF of the pages.
      const QString monto = QDir(CarpetaTemporal()).filePath(QStringLiteral("P15-%1-monto.pdf").arg(QLatin1String(c.juego)));
      ASSERT_TRUE(ExportaPdf(*a.PaginasGeneradas(), monto).ok);
      EXPECT_EQ(ValoresDeRotulo(monto, QStringLiteral("MONTO:")), QStringList{Str(m.texto)});
    }
  }
}

// With no set named, or a set without a payment layout, the receipt prints on
// the standard layout; a customer layout writes its PDF for opcion 1 only.
TEST(DisenosCliente, SeleccionYOpcionDeExportacion) {
  for (const char* juego : {"", "Marvisa", "OTRO"}) {
    EntornoCfdi e;
    Recibo33(e, {{4, "MXN", "10", true, true}});
    e.sesion.instalacion->FijaValor(QLatin1String(kAjusteDisenosCliente), QLatin1String(juego));
    auto r = PreparaReportePago(e.sesion, QString(), QString(), QStringLiteral("P"), 15, 1, 1, false, true);
    EXPECT_TRUE(static_cast<ArPago33&>(*r).Forma().diseno.isEmpty()) << juego;
    EXPECT_EQ(r->ControlDe(QStringLiteral("Label123")).texto, QStringLiteral("PAGO"));
  }
  for (int opcion : {0, 2, 1}) {
    EntornoCfdi e;
    Recibo33(e, {{4, "MXN", "10", true, true}});
    e.sesion.instalacion->FijaValor(QLatin1String(kAjusteDisenosCliente), QStringLiteral(" qulr850317kt2 "));
    auto r = PreparaReportePago(e.sesion, QString(), QString(), QStringLiteral("P"), 15, 1, 1, false, false);
    ArPago33& a = static_cast<ArPago33&>(*r);
    ASSERT_EQ(a.Forma().diseno, QStringLiteral("ArPago33QULR850317KT2"));
    a.opcion = opcion;
    a.Ejecuta();
    EXPECT_EQ(QFileInfo::exists(RutaPdfImpresion(e.sesion, QStringLiteral("P"), 15)), opcion == 1) << opcion;
  }
}

}  // namespace
