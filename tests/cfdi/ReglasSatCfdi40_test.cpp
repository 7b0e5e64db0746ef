// The program's check of the SAT's rules (RevisaReglasSat over the catalogs the
// catalog import stores), on the one-change documents the fake PACs refuse.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSet>
#include <algorithm>

#include "AyudaCfdi.h"
#include "CasosReglasPac.h"
#include "CatalogosPac.h"
#include "TimbreSat.h"
#include "catalogs/CatalogosPrueba.h"
#include "cfdi/reglas/ConjuntosReglas.h"
#include "cfdi/reglas/ReglasSat.h"

namespace {

QSet<QString> CodigosCfdi40() {
  QSet<QString> c;
  for (const ReglaSat& r : ReglasCfdi40()) c.insert(QString::fromLatin1(r.codigo));
  return c;
}

// The CFDI 4.0 rules a document breaks, as the program finds them before it gives a folio.
std::vector<FallaRegla> FallasCfdi40(Conexion& con, const QByteArray& xml) {
  CatalogosEnBase catalogos(con);
  std::vector<FallaRegla> r;
  for (const FallaRegla& f : RevisaReglasSat(xml, catalogos, con.EnSuZona(con.Ahora())))
    if (CodigosCfdi40().contains(f.codigo) || f.codigo == QLatin1String(kCodigoFaltaCatalogo)) r.push_back(f);
  return r;
}

}  // namespace

// Each case of the fakes' table whose code is a CFDI 4.0 rule of the program's is refused by the program with the
// same code first, named in the message a person reads; each one stamped breaks none of them.
TEST(ReglasSatCfdi40, ElProgramaRechazaCadaCasoConElCodigoDelPac) {
  BaseMaestros b;
  int revisados = 0;
  for (const CasoReglaPac& c : CasosReglasCfdi40()) {
    if (c.documento.retencion) continue;
    const QString codigo = QString::fromLatin1(c.codigo);
    if (!codigo.isEmpty() && !CodigosCfdi40().contains(codigo)) continue;
    const QByteArray xml = PreparaCaso(c);
    // A date more than 72 hours before the stamp is the PAC's to refuse (401 too); a date ahead of the clock, the
    // program's as well.
    if (codigo == QLatin1String("401") &&
        QDateTime::fromString(AtributoXml(xml, "Fecha"), Qt::ISODate) <= QDateTime::currentDateTime().addDays(-2))
      continue;
    const std::vector<FallaRegla> fallas = FallasCfdi40(*b.con, xml);
    if (codigo.isEmpty()) {
      EXPECT_TRUE(fallas.empty()) << c.caso << ": " << MensajeReglasSat(fallas, "el caso").toStdString();
      continue;
    }
    ++revisados;
    ASSERT_FALSE(fallas.empty()) << c.caso;
    EXPECT_EQ(fallas.front().codigo.toStdString(), c.codigo) << c.caso << ": " << fallas.front().detalle.toStdString();
    EXPECT_TRUE(MensajeReglasSat(fallas, "el caso").contains(QStringLiteral("• %1: ").arg(codigo))) << c.caso;
  }
  EXPECT_GE(revisados, 40);
}

// Two lines of 3 at 33.333333 with a discount of 12.345 each, written 12.35: the document's discount is the sum of
// the written ones, 24.70, never the rounded sum of the unrounded ones.
TEST(ReglasSatCfdi40, ElDescuentoDelDocumentoEsLaSumaDeLosEscritos) {
  BaseMaestros b;
  for (const CasoReglaPac& c : CasosReglasCfdi40()) {
    if (QLatin1String(c.caso) != QLatin1String("descuentos de los conceptos sumados sin redondear")) continue;
    const std::vector<FallaRegla> fallas = FallasCfdi40(*b.con, PreparaCaso(c));
    ASSERT_EQ(fallas.size(), 1u);
    EXPECT_EQ(fallas[0].codigo, "CFDI40111");
    EXPECT_EQ(fallas[0].detalle, "Descuento: 24.69 no es la suma 24.70");
    return;
  }
  FAIL() << "no está el caso de los descuentos";
}

// c_TipoDeComprobante's "Valor máximo" as the SAT publishes it: 0 for a transfer, whose Total is 0 (a Total
// above it breaks its sum as well); no total an invoice can write reaches the maximum of the others.
TEST(ReglasSatCfdi40, ElTotalSeComparaConElMaximoDelCatalogo) {
  BaseMaestros b;
  Registros maximo =
      b.con->Consulta(QStringLiteral("SELECT VALORMAXIMO FROM CAT_TIPODECOMPROBANTE WHERE C_TIPODECOMPROBANTE = 'T'"));
  ASSERT_TRUE(maximo.Siguiente());
  ASSERT_EQ(maximo.Texto(0).trimmed(), QStringLiteral("0"));
  const auto codigos = [&](const char* caso, const char* total) {
    for (const CasoReglaPac& c : CasosReglasCfdi40()) {
      if (QLatin1String(c.caso) != QLatin1String(caso)) continue;
      QString xml = QString::fromUtf8(PreparaCaso(c));
      if (total)
        xml.replace(QStringLiteral("SubTotal=\"0\" Total=\"0\""),
                    QStringLiteral("SubTotal=\"0\" Total=\"%1\"").arg(QLatin1String(total)));
      QStringList r;
      for (const FallaRegla& f : FallasCfdi40(*b.con, xml.toUtf8())) r << f.codigo + u' ' + f.detalle;
      return r;
    }
    ADD_FAILURE() << caso;
    return QStringList{};
  };
  EXPECT_EQ(codigos("traslado sin forma ni método de pago", nullptr), QStringList{});
  EXPECT_TRUE(codigos("traslado sin forma ni método de pago", "0.01")
                  .contains(QStringLiteral("CFDI40120 Total 0.01, máximo 0")));
  EXPECT_EQ(codigos("factura tal cual", nullptr), QStringList{});
}

// A catalog the database lacks is named to import, under the rule that needs it, never taken as a pass.
TEST(ReglasSatCfdi40, UnCatalogoQueFaltaSeNombra) {
  BaseMaestros b;
  ASSERT_TRUE(b.con->BorraTabla(QStringLiteral("CAT_MONEDA")));
  const QByteArray xml = PreparaCaso(CasosReglasCfdi40().front());
  const std::vector<FallaRegla> fallas = FallasCfdi40(*b.con, xml);
  ASSERT_FALSE(fallas.empty());
  EXPECT_EQ(fallas.front().codigo, kCodigoFaltaCatalogo);
  EXPECT_TRUE(fallas.front().aviso.contains("c_Moneda")) << fallas.front().aviso.toStdString();
  EXPECT_EQ(std::count_if(fallas.begin(), fallas.end(), [](const FallaRegla& f) { return f.aviso.contains("c_Moneda"); }),
            1);
}

// c_CodigoPostal imported before the program stored its time zones (the columns empty in every row) cannot tell
// the local time of the place of issue: it is named to import again under the date's rule, never taken as a pass.
TEST(ReglasSatCfdi40, CodigosPostalesSinHusoSeNombranParaImportar) {
  BaseMaestros b;
  b.con->Ejecuta(QStringLiteral("UPDATE CAT_CODIGOPOSTAL SET DIFERENCIAINVIERNO = NULL"));
  const std::vector<FallaRegla> fallas = FallasCfdi40(*b.con, PreparaCaso(CasosReglasCfdi40().front()));
  ASSERT_EQ(fallas.size(), 1u);
  EXPECT_EQ(fallas[0].codigo, kCodigoFaltaCatalogo);
  EXPECT_TRUE(fallas[0].aviso.contains("c_CodigoPostal")) << fallas[0].aviso.toStdString();
  EXPECT_EQ(fallas[0].detalle, "regla: El rango de la fecha de generación no debe de ser mayor a 72 horas para la "
                               "emisión del timbre.");
}

// An import of c_RegimenFiscal older than its kinds of person keeps the regimes but not whether each applies to a
// person or a company: the rule of the issuer's person asks for the catalog again, the regime's key still passes.
TEST(ReglasSatCfdi40, UnRegimenSinSusPersonasPideElCatalogo) {
  BaseMaestros b;
  b.con->Ejecuta(QStringLiteral("UPDATE CAT_REGIMENFISCAL SET FISICA = NULL, MORAL = NULL"));
  const CasoReglaPac* caso = nullptr;
  for (const CasoReglaPac& c : CasosReglasCfdi40())
    if (QLatin1String(c.codigo) == QLatin1String("CFDI40141")) caso = &c;
  ASSERT_TRUE(caso);
  const std::vector<FallaRegla> fallas = FallasCfdi40(*b.con, PreparaCaso(*caso));
  ASSERT_EQ(fallas.size(), 1u) << MensajeReglasSat(fallas, "el caso").toStdString();
  EXPECT_EQ(fallas[0].codigo, kCodigoFaltaCatalogo);
  EXPECT_TRUE(fallas[0].aviso.contains("Importe el catálogo c_RegimenFiscal")) << fallas[0].aviso.toStdString();
  EXPECT_EQ(fallas[0].detalle, "regla CFDI40141");
}

namespace {

const CasoReglaPac& CasoLlamado(const char* nombre) {
  for (const CasoReglaPac& c : CasosReglasCfdi40())
    if (QString::fromUtf8(c.caso) == QString::fromUtf8(nombre)) return c;
  ADD_FAILURE() << "no está el caso " << nombre;
  return CasosReglasCfdi40().front();
}

// A key's marks in c_ClaveProdServ: IVA and IEPS to transfer, and the complement to carry.
struct MarcasProducto {
  const char* iva;
  const char* ieps;
  const char* complemento;
};

// The fake PACs' catalogs with the marks of one product key changed, for the one test that uses them.
class CatalogosPacConProducto : public CatalogosReglas {
public:
  CatalogosPacConProducto(QString clave, MarcasProducto m) : clave_(std::move(clave)), marcas_(m) {}
  bool Disponible(const CatalogoRegla& c) override { return CatalogosDelPac().Disponible(c); }
  std::optional<FilaCatalogo> Fila(const CatalogoRegla& c, const QString& clave) override {
    auto f = CatalogosDelPac().Fila(c, clave);
    if (f && QLatin1String(c.tabla) == QLatin1String("CAT_CLAVEPRODSERV") && clave == clave_) {
      f->insert(QStringLiteral("IVATRASLADADO"), QString::fromUtf8(marcas_.iva));
      f->insert(QStringLiteral("IEPSTRASLADADO"), QString::fromUtf8(marcas_.ieps));
      f->insert(QStringLiteral("COMPLEMENTO"), QString::fromUtf8(marcas_.complemento));
    }
    return f;
  }
  std::vector<FilaCatalogo> Filas(const CatalogoRegla& c) override { return CatalogosDelPac().Filas(c); }

private:
  QString clave_;
  MarcasProducto marcas_;
};

QString PrimerCodigoCfdi40(const std::vector<FallaRegla>& fallas) {
  for (const FallaRegla& f : fallas)
    if (f.codigo.startsWith(QLatin1String("CFDI40")) || f.codigo == QLatin1String(kCodigoFaltaCatalogo)) return f.codigo;
  return {};
}

}  // namespace

// A product key whose c_ClaveProdServ row asks for a transfer of IVA or IEPS ("Sí"; "Opcional" asks for none) or for
// a complement. The SAT workbook's slice here marks every key "Opcional" with no complement: each case sets the
// marks of the document's key in the test's own database and in the fakes' catalogs, never in a fixture file.
TEST(ReglasSatCfdi40, LaClaveDelConceptoPideSusTrasladosYSuComplemento) {
  BaseMaestros b;
  const struct {
    const char* caso;
    const char* documento;  // a stamped case of the table
    const char* clave;      // its concepts' key
    MarcasProducto marcas;
    const char* codigo;
  } casos[] = {
      {"IVA obligatorio, trasladado", "emisor persona moral con el régimen 626", "52161557", {"Sí", "Opcional", ""}, ""},
      {"IEPS obligatorio, sin traslado de IEPS", "emisor persona moral con el régimen 626", "52161557",
       {"Opcional", "Sí", ""}, "CFDI40164"},
      {"IVA y IEPS opcionales", "emisor persona moral con el régimen 626", "52161557", {"Opcional", "Opcional", ""}, ""},
      {"Carta Porte, sin el complemento", "emisor persona moral con el régimen 626", "52161557",
       {"Opcional", "Opcional", "Carta Porte"}, "CFDI40163"},
      {"Carta Porte, con el complemento", "factura con Carta Porte 3.1", "78101800",
       {"Opcional", "Opcional", "Complemento Carta Porte"}, ""},
      // Which complement the catalog's words name is not told: a document with another one is not refused.
      {"Comercio Exterior, con Carta Porte", "factura con Carta Porte 3.1", "78101800",
       {"Opcional", "Opcional", "Comercio Exterior"}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const CasoReglaPac& caso = CasoLlamado(c.documento);
    ASSERT_STREQ(caso.codigo, "");
    const QByteArray xml = PreparaCaso(caso);
    ASSERT_TRUE(xml.contains(QByteArray("ClaveProdServ=\"") + c.clave + '"'));
    b.con->Ejecuta(QStringLiteral("UPDATE CAT_CLAVEPRODSERV SET IVATRASLADADO = ?, IEPSTRASLADADO = ?, COMPLEMENTO = ? "
                                  "WHERE C_CLAVEPRODSERV = ?"),
                   {QString::fromUtf8(c.marcas.iva), QString::fromUtf8(c.marcas.ieps),
                    QString::fromUtf8(c.marcas.complemento), QString::fromLatin1(c.clave)});
    const std::vector<FallaRegla> fallas = FallasCfdi40(*b.con, xml);
    EXPECT_EQ(PrimerCodigoCfdi40(fallas).toStdString(), c.codigo) << MensajeReglasSat(fallas, "el caso").toStdString();
    if (*c.codigo) {
      EXPECT_EQ(fallas.size(), 1u) << MensajeReglasSat(fallas, "el caso").toStdString();
      EXPECT_TRUE(MensajeReglasSat(fallas, "el caso").contains(QStringLiteral("• %1: ").arg(QLatin1String(c.codigo))));
    }
    CatalogosPacConProducto pac(QString::fromLatin1(c.clave), c.marcas);
    EXPECT_EQ(PrimerCodigoCfdi40(RevisaReglasSat(xml, pac, RelojDeFechasPac())).toStdString(), c.codigo) << "PAC";
  }
}

// A catalog imported before the columns a rule reads keeps its keys, its new columns NULL: the rule asks for the
// catalog again, once, on a document that breaks nothing.
TEST(ReglasSatCfdi40, UnCatalogoSinLasColumnasDeSuReglaPideImportarloOtraVez) {
  const struct {
    const char* vaciado;
    const char* documento;
    const char* catalogo;
    const char* regla;
  } casos[] = {
      {"UPDATE CAT_IMPUESTO SET RETENCION = NULL, TRASLADO = NULL", "emisor persona moral con el régimen 626",
       "c_Impuesto", "CFDI40175"},
      {"UPDATE CAT_CLAVEPRODSERV SET IVATRASLADADO = NULL, IEPSTRASLADADO = NULL, COMPLEMENTO = NULL",
       "emisor persona moral con el régimen 626", "c_ClaveProdServ", "CFDI40163"},
      {"UPDATE CAT_FORMAPAGO SET PATRONCUENTAORDENANTE = NULL, PATRONCUENTABENEFICIARIA = NULL",
       "transferencia con cuenta ordenante de 16 dígitos", "c_FormaPago", "CRP20225"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.catalogo);
    BaseMaestros b;
    b.con->Ejecuta(QString::fromLatin1(c.vaciado));
    const CasoReglaPac* caso = nullptr;
    for (const auto* lista : {&CasosReglasCfdi40(), &CasosReglasPagos20()})
      for (const CasoReglaPac& k : *lista)
        if (QString::fromUtf8(k.caso) == QString::fromUtf8(c.documento)) caso = &k;
    ASSERT_TRUE(caso);
    CatalogosEnBase catalogos(*b.con);
    const std::vector<FallaRegla> fallas = RevisaReglasSat(PreparaCaso(*caso), catalogos, b.con->Ahora());
    ASSERT_EQ(fallas.size(), 1u) << MensajeReglasSat(fallas, "el caso").toStdString();
    EXPECT_EQ(fallas[0].codigo, kCodigoFaltaCatalogo);
    EXPECT_TRUE(fallas[0].aviso.startsWith(QStringLiteral("Importe el catálogo %1 ").arg(QLatin1String(c.catalogo))))
        << fallas[0].aviso.toStdString();
    EXPECT_EQ(fallas[0].detalle, QStringLiteral("regla %1").arg(QLatin1String(c.regla)));
  }
}

// The rules a PAC reaches after the schema (a key outside its enumerations, a value outside its type) or after
// another rule the document breaks first: the program's table still names each, on a stamped case changed once,
// and does not on the value at its edge. A stamped case itself breaks none of them.
TEST(ReglasSatCfdi40, NombraLasReglasQueOtraRevisionAdelanta) {
  BaseMaestros b;
  const struct {
    const char* caso;
    const char* documento;  // a case of the table
    CambiosXml cambios;
    const char* codigo;
    bool rompe;
  } casos[] = {
      {"fecha de 2009", "factura tal cual", {{"Fecha=\"%AHORA-10%\"", "Fecha=\"2009-12-31T23:59:59\""}}, "CFDI40101", true},
      {"fecha de 2010", "factura tal cual", {{"Fecha=\"%AHORA-10%\"", "Fecha=\"2010-01-01T00:00:00\""}}, "CFDI40101", false},
      {"fecha del 30 de febrero", "factura tal cual", {{"Fecha=\"%AHORA-10%\"", "Fecha=\"2025-02-30T10:00:00\""}},
       "CFDI40101", true},
      {"forma de pago ZZ", "factura tal cual", {{"FormaPago=\"01\"", "FormaPago=\"ZZ\""}}, "CFDI40104", true},
      {"tipo de cambio de siete decimales", "factura en dólares con TipoCambio",
       {{"TipoCambio=\"17.250000\"", "TipoCambio=\"17.2500001\""}}, "CFDI40117", true},
      {"tipo de documento X", "factura tal cual", {{"TipoDeComprobante=\"I\"", "TipoDeComprobante=\"X\""}}, "CFDI40121",
       true},
      {"exportación 05", "factura tal cual", {{"Exportacion=\"01\"", "Exportacion=\"05\""}}, "CFDI40123", true},
      {"método de pago PPX", "factura tal cual", {{"MetodoPago=\"PUE\"", "MetodoPago=\"PPX\""}}, "CFDI40124", true},
      // A bimonthly global invoice is of regime 621, a person's: the issuer's RFC, a company's, is refused first.
      {"global bimestral del mes 12", "global al público en general",
       {{"Periodicidad=\"04\" Meses=\"01\"", "Periodicidad=\"05\" Meses=\"12\""}, {"RegimenFiscal=\"601\"", "RegimenFiscal=\"621\""}},
       "CFDI40135", true},
      {"global bimestral del bimestre 13", "global al público en general",
       {{"Periodicidad=\"04\" Meses=\"01\"", "Periodicidad=\"05\" Meses=\"13\""}, {"RegimenFiscal=\"601\"", "RegimenFiscal=\"621\""}},
       "CFDI40135", false},
      {"global bimestral del bimestre 18", "global al público en general",
       {{"Periodicidad=\"04\" Meses=\"01\"", "Periodicidad=\"05\" Meses=\"18\""}, {"RegimenFiscal=\"601\"", "RegimenFiscal=\"621\""}},
       "CFDI40135", false},
      {"global bimestral del bimestre 19", "global al público en general",
       {{"Periodicidad=\"04\" Meses=\"01\"", "Periodicidad=\"05\" Meses=\"19\""}, {"RegimenFiscal=\"601\"", "RegimenFiscal=\"621\""}},
       "CFDI40135", true},
      {"régimen del emisor 699", "factura tal cual", {{"RegimenFiscal=\"601\"", "RegimenFiscal=\"699\""}}, "CFDI40140", true},
      {"residencia AAA", "extranjero residente en Estados Unidos", {{"ResidenciaFiscal=\"USA\"", "ResidenciaFiscal=\"AAA\""}},
       "CFDI40150", true},
      // A national receiver with a tax id and no residence is refused first for the residence.
      {"nacional con registro tributario", "receptor nacional con NumRegIdTrib", {}, "CFDI40154", true},
      {"extranjero con registro tributario", "extranjero residente en Estados Unidos", {}, "CFDI40154", false},
      {"régimen del receptor 699", "factura tal cual", {{"RegimenFiscalReceptor=\"603\"", "RegimenFiscalReceptor=\"699\""}},
       "CFDI40157", true},
      {"uso Z01", "factura tal cual", {{"UsoCFDI=\"G03\"", "UsoCFDI=\"Z01\""}}, "CFDI40160", true},
      {"objeto de impuesto 09", "factura tal cual", {{"ObjetoImp=\"02\"", "ObjetoImp=\"09\""}}, "CFDI40170", true},
      {"base trasladada cero", "factura tal cual", {{"Base=\"2868.110000\"", "Base=\"0\""}}, "CFDI40174", true},
      {"base trasladada de un millonésimo", "factura tal cual", {{"Base=\"2868.110000\"", "Base=\"0.000001\""}},
       "CFDI40174", false},
      {"factor trasladado Fijo", "factura tal cual",
       {{"Impuesto=\"002\" TipoFactor=\"Tasa\" TasaOCuota=\"0.160000\" Importe=\"458.90\"/>",
         "Impuesto=\"002\" TipoFactor=\"Fijo\" TasaOCuota=\"0.160000\" Importe=\"458.90\"/>"}},
       "CFDI40176", true},
      {"base retenida cero", "factura con retención",
       {{"<cfdi:Retencion Base=\"2868.110000\"", "<cfdi:Retencion Base=\"0\""}}, "CFDI40181", true},
      {"base retenida de un millonésimo", "factura con retención",
       {{"<cfdi:Retencion Base=\"2868.110000\"", "<cfdi:Retencion Base=\"0.000001\""}}, "CFDI40181", false},
      {"retención del impuesto 004", "factura con retención",
       {{"Impuesto=\"001\" TipoFactor=\"Tasa\"", "Impuesto=\"004\" TipoFactor=\"Tasa\""}}, "CFDI40182", true},
      {"factor retenido Fijo", "factura con retención",
       {{"Impuesto=\"001\" TipoFactor=\"Tasa\"", "Impuesto=\"001\" TipoFactor=\"Fijo\""}}, "CFDI40183", true},
      {"régimen del tercero 699", "concepto a cuenta de un tercero",
       {{"RegimenFiscalACuentaTerceros=\"601\"", "RegimenFiscalACuentaTerceros=\"699\""}}, "CFDI40191", true},
      {"retención del resumen del impuesto 004", "factura con retención",
       {{"<cfdi:Retencion Impuesto=\"001\"", "<cfdi:Retencion Impuesto=\"004\""}}, "CFDI40207", true},
      // Retentions in the summary without their total break the rule of the concepts' retentions first.
      {"retenciones del resumen sin su total", "retenciones del resumen sin su total", {}, "CFDI40209", true},
      // A summary's transfer of another tax or rate than its concepts' breaks their sums first.
      {"traslado del resumen de ISR", "factura tal cual",
       {{"<cfdi:Traslado Impuesto=\"002\"", "<cfdi:Traslado Impuesto=\"001\""}}, "CFDI40217", true},
      {"traslado del resumen al 17%", "IVA trasladado a una tasa fuera del catálogo", {}, "CFDI40219", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const CasoReglaPac& base = CasoLlamado(c.documento);
    CambiosXml cambios = base.cambios;
    cambios.insert(cambios.end(), c.cambios.begin(), c.cambios.end());
    const CasoReglaPac caso{c.caso, base.documento, cambios, c.codigo};
    QStringList codigos;
    for (const FallaRegla& f : FallasCfdi40(*b.con, PreparaCaso(caso))) codigos << f.codigo;
    EXPECT_EQ(codigos.contains(QString::fromLatin1(c.codigo)), c.rompe) << codigos.join(u' ').toStdString();
    if (*base.codigo) continue;
    codigos.clear();
    for (const FallaRegla& f : FallasCfdi40(*b.con, PreparaCaso(base))) codigos << f.codigo;
    EXPECT_FALSE(codigos.contains(QString::fromLatin1(c.codigo))) << c.documento;
  }
}

// A postal code outside c_CodigoPostal is the client's to correct, except when
// the receiver is the issuer itself (a transfer's): then the remedy names the
// company's fiscal postal code and where it is typed, never the client.
TEST(ReglasSatCfdi40, ElDomicilioDelReceptorDiceDondeSeCorrige) {
  BaseMaestros b;
  const CasoReglaPac* caso = nullptr;
  for (const CasoReglaPac& c : CasosReglasCfdi40())
    if (QLatin1String(c.caso) == QLatin1String("domicilio del receptor fuera de c_CodigoPostal")) caso = &c;
  ASSERT_NE(caso, nullptr);
  const struct {
    const char* nombre;
    const char* receptor;
    const char* dice;
    const char* noDice;
  } casos[] = {
      {"un cliente", "MCI7306249Y1", "escriba en el cliente", "Contribuyente"},
      {"la propia empresa", "EKU9003173C9",
       "captúrelo en «Contribuyente» (ventana «Datos del Contribuyente», pestaña «Datos Fiscales de Contribuyente», "
       "casilla «CP»)",
       "cliente"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    QByteArray xml = PreparaCaso(*caso);
    xml.replace("<cfdi:Receptor Rfc=\"MCI7306249Y1\"", QByteArray("<cfdi:Receptor Rfc=\"") + c.receptor + "\"");
    std::vector<FallaRegla> fallas = FallasCfdi40(*b.con, xml);
    std::erase_if(fallas, [](const FallaRegla& f) { return f.codigo != QLatin1String("CFDI40147"); });
    ASSERT_EQ(fallas.size(), 1u);
    EXPECT_EQ(fallas[0].detalle, "DomicilioFiscalReceptor 00500");
    EXPECT_TRUE(fallas[0].aviso.contains(QString::fromUtf8(c.dice))) << fallas[0].aviso.toStdString();
    EXPECT_FALSE(fallas[0].aviso.contains(QString::fromUtf8(c.noDice))) << fallas[0].aviso.toStdString();
  }
}
