// The program's table of the SAT's rules (RevisaReglasSat) on the one-change
// documents the fake PACs refuse, and on those a PAC refuses first for another
// reason (the schema, another standard's rule), which the table still names.
#include "cfdi/reglas/ReglasSat.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "AyudaCfdi.h"
#include "CasosReglasPac.h"
#include "CatalogosPac.h"
#include "TimbreSat.h"

namespace {

// The first rule a document breaks that is not a catalog to import: its code, or "".
QString PrimerCodigo(const std::vector<FallaRegla>& fallas) {
  for (const FallaRegla& f : fallas)
    if (f.codigo != QLatin1String(kCodigoFaltaCatalogo)) return f.codigo;
  return {};
}

QStringList Codigos(const std::vector<FallaRegla>& fallas) {
  QStringList c;
  for (const FallaRegla& f : fallas) c << f.codigo;
  return c;
}

// Each case gives the program the code the fakes answer, the first its table finds.
void RevisaComoElPrograma(const std::vector<CasoReglaPac>& casos) {
  for (const CasoReglaPac& c : casos) {
    const auto fallas = RevisaReglasSat(PreparaCaso(c), CatalogosDelPac(), RelojDeFechasPac());
    EXPECT_EQ(PrimerCodigo(fallas).toStdString(), c.codigo)
        << c.caso << ": " << Codigos(fallas).join(' ').toStdString();
    // Every broken rule says where it broke.
    for (const FallaRegla& f : fallas) EXPECT_FALSE(f.detalle.isEmpty()) << c.caso << ": " << f.codigo.toStdString();
  }
}

const DocumentoRegla kRecibo{"cfdi/created-cfdi40-pago20-valid.xml", false, true};
const DocumentoRegla kRetencion20{"withholding/retenciones20.xml", true, true};

}  // namespace

TEST(ReglasSatPagos20, CadaCasoDaElCodigoQueDanLosPac) { RevisaComoElPrograma(CasosReglasPagos20()); }

TEST(ReglasSatRetenciones20, CadaCasoDaElCodigoQueDanLosPac) { RevisaComoElPrograma(CasosReglasRetenciones20()); }

// The rules a PAC reaches after the schema or another standard's rule: the table
// names them among what the document breaks.
TEST(ReglasSatPagos20, NombraLasReglasQueOtraRevisionAdelanta) {
  const std::vector<CasoReglaPac> casos = {
      {"recibo de tipo traslado", kRecibo, {{"TipoDeComprobante=\"P\"", "TipoDeComprobante=\"T\""}}, "CRP20101"},
      {"recibo con forma de pago",
       kRecibo,
       {{"Exportacion=\"01\"", "Exportacion=\"01\" FormaPago=\"03\""}},
       "CRP20105"},
      {"recibo con método de pago",
       kRecibo,
       {{"Exportacion=\"01\"", "Exportacion=\"01\" MetodoPago=\"PUE\""}},
       "CRP20106"},
      {"recibo con descuento", kRecibo, {{"SubTotal=\"0\"", "SubTotal=\"0\" Descuento=\"0\""}}, "CRP20108"},
      {"recibo con tipo de cambio", kRecibo, {{"Moneda=\"XXX\"", "Moneda=\"XXX\" TipoCambio=\"1\""}}, "CRP20109"},
      {"recibo con Total 0.00", kRecibo, {{"Total=\"0\"", "Total=\"0.00\""}}, "CRP20110"},
      {"concepto del recibo con descuento", kRecibo, {{"Importe=\"0\"", "Importe=\"0\" Descuento=\"0\""}}, "CRP20121"},
      {"concepto del recibo objeto de impuesto", kRecibo, {{"ObjetoImp=\"01\"", "ObjetoImp=\"02\""}}, "CRP20122"},
      {"concepto del recibo con impuestos",
       kRecibo,
       {{"ObjetoImp=\"01\"/>",
         "ObjetoImp=\"01\"><cfdi:Impuestos><cfdi:Traslados><cfdi:Traslado Base=\"1\" "
         "Impuesto=\"002\" TipoFactor=\"Exento\"/></cfdi:Traslados></cfdi:Impuestos></cfdi:Concepto>"}},
       "CRP20123"},
      {"saldo insoluto negativo",
       kRecibo,
       {{"ImpSaldoAnt=\"10000.00\" ImpPagado=\"3000.00\" ImpSaldoInsoluto=\"7000.00\"",
         "ImpSaldoAnt=\"2000.00\" ImpPagado=\"3000.00\" ImpSaldoInsoluto=\"-1000.00\""}},
       "CRP20244"},
      {"objeto de impuesto del documento fuera del catálogo",
       kRecibo,
       {{"ImpSaldoInsoluto=\"7000.00\" ObjetoImpDR=\"02\"", "ImpSaldoInsoluto=\"7000.00\" ObjetoImpDR=\"09\""}},
       "CRP20245"},
      {"impuestos del documento vacíos",
       kRecibo,
       {{"\n            <pago20:TrasladosDR>\n              <pago20:TrasladoDR ImpuestoDR=\"002\" "
         "TipoFactorDR=\"Tasa\" "
         "TasaOCuotaDR=\"0.160000\" BaseDR=\"2586.21\" ImporteDR=\"413.79\"/>\n            </pago20:TrasladosDR>",
         ""}},
       "CRP20248"},
      {"traslado de un documento con base cero",
       kRecibo,
       {{"BaseDR=\"2586.21\" ImporteDR=\"413.79\"", "BaseDR=\"0\" ImporteDR=\"0\""}},
       "CRP20255"},
      {"traslado de un documento de un impuesto fuera del catálogo",
       kRecibo,
       {{"ImpuestoDR=\"002\" TipoFactorDR=\"Tasa\" TasaOCuotaDR=\"0.160000\" BaseDR=\"2586.21\"",
         "ImpuestoDR=\"004\" TipoFactorDR=\"Tasa\" TasaOCuotaDR=\"0.160000\" BaseDR=\"2586.21\""}},
       "CRP20256"},
      {"traslado de un documento de un factor fuera del catálogo",
       kRecibo,
       {{"TipoFactorDR=\"Tasa\" TasaOCuotaDR=\"0.160000\" BaseDR=\"2586.21\"",
         "TipoFactorDR=\"Fijo\" TasaOCuotaDR=\"0.160000\" BaseDR=\"2586.21\""}},
       "CRP20257"},
      {"traslado del pago de un impuesto fuera del catálogo",
       kRecibo,
       {{"<pago20:TrasladoP ImpuestoP=\"002\"", "<pago20:TrasladoP ImpuestoP=\"004\""}},
       "CRP20270"},
      // A zero equivalence, which the schema refuses, bounds nothing and adds nothing: no division by it.
      {"documento en dólares a equivalencia cero",
       kRecibo,
       {{"MonedaDR=\"MXN\" EquivalenciaDR=\"1\" NumParcialidad=\"2\"",
         "MonedaDR=\"USD\" EquivalenciaDR=\"0\" NumParcialidad=\"2\""}},
       "CRP20268"},
      // The payment's rate alone outside the catalog: its group then adds no related document either.
      {"traslado del pago a una tasa fuera del catálogo",
       kRecibo,
       {{"TasaOCuotaP=\"0.160000\"", "TasaOCuotaP=\"0.170000\""}},
       "CRP20272"},
  };
  for (const CasoReglaPac& c : casos) {
    const auto fallas = RevisaReglasSat(PreparaCaso(c), CatalogosDelPac(), RelojDeFechasPac());
    EXPECT_TRUE(Codigos(fallas).contains(QString::fromLatin1(c.codigo)))
        << c.caso << ": " << Codigos(fallas).join(' ').toStdString();
  }
  // Changes of a case of the tables, each breaking the rule or at its edge, which passes; the case itself,
  // stamped, breaks none of them.
  const struct {
    const char* caso;
    const char* documento;
    CambiosXml cambios;
    const char* codigo;
    bool rompe;
  } sobreCasos[] = {
      {"recibo con SubTotal 0.00", "recibo con SubTotal 0.00", {}, "CRP20103", true},
      {"retención de un documento de base cero", "recibo con retención",
       {{"<pago20:RetencionDR BaseDR=\"10344.83\"", "<pago20:RetencionDR BaseDR=\"0\""}}, "CRP20249", true},
      {"retención de un documento de base un millonésimo", "recibo con retención",
       {{"<pago20:RetencionDR BaseDR=\"10344.83\"", "<pago20:RetencionDR BaseDR=\"0.000001\""}}, "CRP20249", false},
      {"retención de un documento del impuesto 004", "recibo con retención",
       {{"BaseDR=\"10344.83\" ImpuestoDR=\"001\"", "BaseDR=\"10344.83\" ImpuestoDR=\"004\""}}, "CRP20250", true},
      {"retención de un documento de factor Fijo", "recibo con retención",
       {{"ImpuestoDR=\"001\" TipoFactorDR=\"Tasa\"", "ImpuestoDR=\"001\" TipoFactorDR=\"Fijo\""}}, "CRP20251", true},
      {"retención del pago del impuesto 004", "recibo con retención",
       {{"<pago20:RetencionP ImpuestoP=\"001\"", "<pago20:RetencionP ImpuestoP=\"004\""}}, "CRP20262", true},
  };
  for (const auto& c : sobreCasos) {
    SCOPED_TRACE(c.caso);
    const CasoReglaPac* base = nullptr;
    for (const auto* lista : {&CasosReglasCfdi40(), &CasosReglasPagos20()})
      for (const CasoReglaPac& k : *lista)
        if (QString::fromUtf8(k.caso) == QString::fromUtf8(c.documento)) base = &k;
    ASSERT_TRUE(base);
    CambiosXml cambios = base->cambios;
    cambios.insert(cambios.end(), c.cambios.begin(), c.cambios.end());
    const CasoReglaPac caso{c.caso, base->documento, cambios, c.codigo};
    const QStringList codigos = Codigos(RevisaReglasSat(PreparaCaso(caso), CatalogosDelPac(), RelojDeFechasPac()));
    EXPECT_EQ(codigos.contains(QString::fromLatin1(c.codigo)), c.rompe) << codigos.join(' ').toStdString();
    if (!*base->codigo)
      EXPECT_FALSE(Codigos(RevisaReglasSat(PreparaCaso(*base), CatalogosDelPac(), RelojDeFechasPac()))
                       .contains(QString::fromLatin1(c.codigo)));
  }
}

TEST(ReglasSatRetenciones20, NombraLasReglasQueElEsquemaAdelanta) {
  const std::vector<CasoReglaPac> casos = {
      {"fecha de expedición de 2009",
       kRetencion20,
       {{"FechaExp=\"%AHORA-10%\"", "FechaExp=\"2009-12-31T23:59:59\""}},
       "Reten20103"},
      {"fecha de expedición sin segundos",
       kRetencion20,
       {{"FechaExp=\"%AHORA-10%\"", "FechaExp=\"2024-01-01T10:00\""}},
       "Reten20103"},
      {"ejercicio del año siguiente",
       kRetencion20,
       {{"Ejercicio=\"%EJERCICIO%\"", "Ejercicio=\"2999\""}},
       "Reten20126"},
  };
  for (const CasoReglaPac& c : casos) {
    const auto fallas = RevisaReglasSat(PreparaCaso(c), CatalogosDelPac(), RelojDeFechasPac());
    EXPECT_EQ(PrimerCodigo(fallas).toStdString(), c.codigo)
        << c.caso << ": " << Codigos(fallas).join(' ').toStdString();
  }
}

namespace {
// No catalog at all, as a database the catalog import never filled.
class SinCatalogos : public CatalogosReglas {
 public:
  bool Disponible(const CatalogoRegla&) override { return false; }
  std::optional<FilaCatalogo> Fila(const CatalogoRegla&, const QString&) override { return std::nullopt; }
  std::vector<FilaCatalogo> Filas(const CatalogoRegla&) override { return {}; }
};
}  // namespace

// A catalog the rules read and the database lacks decides nothing: each is named
// once, to be imported, and the rules that need no catalog still run.
TEST(ReglasSatPagos20, SinCatalogosPideImportarlosUnaVez) {
  SinCatalogos ninguno;
  const CasoReglaPac caso{
      "pago con forma de pago 99", kRecibo, {{"FormaDePagoP=\"03\"", "FormaDePagoP=\"99\""}}, "CRP20212"};
  const auto fallas = RevisaReglasSat(PreparaCaso(caso), ninguno, RelojDeFechasPac());
  QStringList importar;
  for (const FallaRegla& f : fallas)
    if (f.codigo == QLatin1String(kCodigoFaltaCatalogo)) importar << f.aviso.section(u' ', 3, 3);
  importar.sort();
  EXPECT_EQ(importar, QStringList({"c_ClaveProdServ", "c_CodigoPostal", "c_Exportacion", "c_FormaPago", "c_Impuesto", "c_Moneda",
                                   "c_ObjetoImp", "c_RegimenFiscal", "c_TasaOCuota", "c_TipoDeComprobante",
                                   "c_TipoFactor", "c_UsoCFDI"}));
  EXPECT_EQ(PrimerCodigo(fallas), "CRP20212");
}

// The program checks a withholding document's date against its own clock, the
// database's local time, as it writes the date.
TEST(ReglasSatRetenciones20, ElProgramaRechazaUnaFechaPosteriorASuReloj) {
  EntornoCfdi e;
  const QByteArray publicada = LeeDato(QStringLiteral("withholding/retenciones20.xml"));
  auto conFecha = [&](const QDateTime& fecha) {
    QByteArray xml = publicada;
    xml.replace("FechaExp=\"2022-01-13T14:15:16\"",
                "FechaExp=\"" + fecha.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + '"');
    xml.replace("Ejercicio=\"2021\"", "Ejercicio=\"" + QByteArray::number(fecha.date().year() - 1) + '"');
    return RechazoReglasSat(e.con(), xml, QStringLiteral("la retención R 1"));
  };
  const QDateTime ahora = e.con().Ahora();
  const QString adelantada = conFecha(ahora.addSecs(3600));
  EXPECT_TRUE(adelantada.startsWith(QStringLiteral("El SAT rechazaría la retención R 1"))) << adelantada.toStdString();
  EXPECT_TRUE(adelantada.contains(QStringLiteral("• Reten20103: "))) << adelantada.toStdString();
  EXPECT_TRUE(adelantada.contains(ahora.addSecs(3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))));
  EXPECT_FALSE(conFecha(ahora.addSecs(-60)).contains(QStringLiteral("Reten20103")));
}
