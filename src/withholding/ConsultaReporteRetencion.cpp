#include "withholding/ConsultaReporteRetencion.h"

#include "cfdi/TextoCfdi.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"
#include "withholding/ConsultasRetencion.h"

namespace {

// The result columns in order: name and expression over the aliases of the
// joins; the 2.0-only ones follow FECHATIMBRADO.
struct Columna {
  const char* nombre;
  const char* expresion;
  bool solo20;
};
const Columna kColumnas[] = {
    {"IMGCBBPAC", "a.IMGCBBPAC", false},
    {"SELLOSAT", "a.SELLOSAT", false},
    {"UUID", "a.UUID", false},
    {"FECHATIMBRADO", "a.FECHATIMBRADO", false},
    {"VERSION", "COALESCE(b.VERSION, '1.0')", true},
    {"LUGAREXPEDICION", "b.LUGAREXPRETENC", true},
    {"REGIMENFISCALE", "b.REGIMENFISCALE", true},
    {"DOMICILIOFISCALR", "b.DOMICILIOFISCALR", true},
    {"UTILIDADBIMESTRAL", "b.UTILIDADBIMESTRAL", true},
    {"ISRCORRESPONDIENTE", "b.ISRCORRESPONDIENTE", true},
    {"ANIOAPROB", "a.ANIOAPROB", false},
    {"NOAPROB", "a.NOAPROB", false},
    {"ANIONO", "CAST(a.ANIOAPROB AS VARCHAR(11)) || '/' || a.NOAPROB", false},
    {"CADENATIMBRE", "CAST(? AS TEXT)", false},
    {"CADENAORIG", "a.CADENAORIG", false},
    {"CANCELADA", "b.CANCELADA", false},
    {"SUCURSAL", "b.SUCURSAL", false},
    {"FOLIO", "b.FOLIO", false},
    {"SERIE", "b.SERIE", false},
    {"FECHA", "b.FECHA", false},
    {"CVERETENC", "b.CVERETENC", false},
    {"DESCRETENC", "b.DESCRETENC", false},
    {"CLIENTE", "b.CLIENTE", false},
    {"NACIONALIDAD", "b.NACIONALIDAD", false},
    {"RFCRECEP", "b.RFCRECEP", false},
    {"NOMBDENRAZSOCR", "b.NOMBDENRAZSOCR", false},
    {"CURP", "b.CURP", false},
    {"NUMREGIDTRIB", "b.NUMREGIDTRIB", false},
    {"MESINI", "b.MESINI", false},
    {"MESFIN", "b.MESFIN", false},
    {"EJERCICIO", "b.EJERCICIO", false},
    {"MONTOTOTOPERACION", "b.MONTOTOTOPERACION", false},
    {"MONTOTOTGRAV", "b.MONTOTOTGRAV", false},
    {"MONTOTOTEXENT", "b.MONTOTOTEXENT", false},
    {"MONTOTOTRET", "b.MONTOTOTRET", false},
    {"FOLIOREF", "c.FOLIOREF", false},
    {"SERIEREF", "c.SERIEREF", false},
    {"PARTIDA", "c.PARTIDA", false},
    {"BASERET", "c.BASERET", false},
    {"IMPUESTO", "c.IMPUESTO", false},
    {"MONTORET", "c.MONTORET", false},
    {"TIPOPAGRET", "c.TIPOPAGRET", false},
    {"SELLO", "a.SELLO", false},
    {"CERTI", "a.CERTIFICADO", false},
    {"CERTIFICADOSAT", "a.CERTIFICADOSAT", false},
    {"CERTIFICADO", "a.NOCERTIFICADO", false},
    {"CVETIPDIVOUTIL", "DD.CVETIPDIVOUTIL", false},
    {"MONTORETDIVNAC", "DD.MONTORETDIVNAC", false},
    {"MONTORETDIVEXT", "DD.MONTORETDIVEXT", false},
    {"MONTORETSDIVEXT", "DD.MONTORETSDIVEXT", false},
    {"TIPOSOCDISTRDIV", "DD.TIPOSOCDISTRDIV", false},
    {"MONTOISRACREDNAC", "DD.MONTOISRACREDNAC", false},
    {"MONTODIVACUMNAC", "DD.MONTODIVACUMNAC", false},
    {"MONTODIVACUMEXT", "DD.MONTODIVACUMEXT", false},
    {"PROPORCIONREM", "DD.PROPORCIONREM", false},
    {"SistFinanciero", "CI.SistFinanciero", false},
    {"RetiroAORESRetInt", "CI.RetiroAORESRetInt", false},
    {"OperFinancDerivad", "CI.OperFinancDerivad", false},
    {"MontIntNominal", "CI.MontIntNominal", false},
    {"MontIntReal", "CI.MontIntReal", false},
    {"Perdida", "CI.Perdida", false},
    {"EsBenefEfectDelCobro", "CP.EsBenefEfectDelCobro", false},
    {"PaisDeResidParaEfecFisc", "CP.PaisDeResidParaEfecFisc", false},
    {"ConceptoPagoNoBeneficiario", "CP.ConceptoPagoNoBeneficiario", false},
    {"DescripcionConceptoNoBeneficiario", "CP.DescripcionConceptoNoBeneficiario", false},
    {"RFCBeneficiario", "CP.RFCBeneficiario", false},
    {"CURPBeneficiario", "CP.CURPBeneficiario", false},
    {"NomDenRazSocB", "CP.NomDenRazSocB", false},
    {"ConceptoPagoBeneficiario", "CP.ConceptoPagoBeneficiario", false},
    {"DescripcionConceptoBeneficiario", "CP.DescripcionConceptoBeneficiario", false},
};

const char* const kDesde =
    " FROM DATOSELECTRONICA a INNER JOIN RETENCIONES b ON a.SERIE = b.SERIE AND a.FOLIO = b.FOLIO"
    " LEFT JOIN DETRETENCIONES c ON b.FOLIO = c.FOLIO AND b.SERIE = c.SERIE"
    " INNER JOIN SUCURSALES d ON d.SUCURSAL = b.SUCURSAL"
    " LEFT JOIN DIVIDENDOS DD ON DD.FOLIO = b.FOLIO AND DD.SERIE = b.SERIE"
    " LEFT JOIN COMP_INTERESES CI ON CI.FOLIO = b.FOLIO AND CI.SERIE = b.SERIE"
    " LEFT JOIN COMP_PAGOS_EXTRANJERO CP ON CP.FOLIO = b.FOLIO AND CP.SERIE = b.SERIE"
    " WHERE a.FOLIO = ? AND a.SERIE = ? ORDER BY c.PARTIDA";

QString Campo(const NodoXml& n, const char* nombre) {
  return cfdi::NormalizaEspacios(n.Atributo(QString::fromLatin1(nombre)));
}

}  // namespace

QVariant CadenaTimbreRetencion(const QString& timbrado) {
  DocumentoXml d;
  if (timbrado.trimmed().isEmpty() || !d.Carga(timbrado)) return {};
  const NodoXml t = d.Raiz();
  if (t.Nombre().section(u':', -1) != QLatin1String("TimbreFiscalDigital")) return {};
  QStringList campos;
  if (t.TieneAtributo(QStringLiteral("Version"))) {
    campos << Campo(t, "Version") << Campo(t, "UUID") << Campo(t, "FechaTimbrado") << Campo(t, "RfcProvCertif");
    if (t.TieneAtributo(QStringLiteral("Leyenda"))) campos << Campo(t, "Leyenda");
    campos << Campo(t, "SelloCFD") << Campo(t, "NoCertificadoSAT");
  } else {
    campos << Campo(t, "version") << Campo(t, "UUID") << Campo(t, "FechaTimbrado") << Campo(t, "selloCFD")
           << Campo(t, "noCertificadoSAT");
  }
  return QStringLiteral("||") + campos.join(u'|') + QStringLiteral("||");
}

ConsultaRetencion ConsultaReporteRetencion(Sesion& sesion, const QString& version, const QString& serie, int folio) {
  const bool version10 = version == QLatin1String("1.0");
  QStringList columnas;
  for (const Columna& c : kColumnas)
    if (!(version10 && c.solo20))
      columnas << QString::fromLatin1(c.expresion) + QStringLiteral(" AS ") + QString::fromLatin1(c.nombre);
  ConsultaRetencion r;
  r.sql = QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QString::fromLatin1(kDesde);
  QString timbrado;
  Registros e = sesion.oConexion->Consulta(consultas_retencion::kDatosElectronica, {serie, folio});
  if (e.Siguiente()) timbrado = e.Texto(QStringLiteral("TIMBRADO"));
  QVariant cadena = CadenaTimbreRetencion(timbrado);
  if (!cadena.isValid()) cadena = QVariant(QMetaType::fromType<QString>());
  r.valores = {cadena, folio, serie};
  return r;
}
