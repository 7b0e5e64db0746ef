#include "CasosReglasPac.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <map>

#include "AyudaCfdi.h"
#include "AyudaCfdi33.h"
#include "ReglasPac.h"
#include "TimbreSat.h"
#include "cfdi/reglas/ReglasSat.h"
#include "platform/pki/Pki.h"

namespace {

// The SAT's texts of the codes the table expects (Anexo 20's PAC codes, the CFDI
// 4.0, Pagos 2.0 and withholding 2.0 validation matrices), as a PAC answers them.
const std::map<QString, QString> kTextosSat = {
    {"301", "XML mal formado"},
    {"CFDI40102", "El resultado de la digestión debe ser igual al resultado de la desencripción del sello."},
    {"CFDI40106", "El certificado no cumple con alguno de los valores permitidos."},
    {"CFDI40107", "El valor de este campo SubTotal excede la cantidad de decimales que soporta la moneda."},
    {"CFDI40108", "El TipoDeComprobante es I, E o N, el importe registrado en el campo SubTotal no es igual al redondeo "
                  "de la suma de los importes de los conceptos registrados."},
    {"CFDI40110", "El valor registrado en el campo Descuento no es menor o igual que el campo SubTotal."},
    {"CFDI40111", "El TipoDeComprobante no es I,E o N, y un concepto incluye el campo descuento."},
    {"CFDI40112", "El valor del campo Descuento excede la cantidad de decimales que soporta la moneda."},
    {"CFDI40119", "El campo Total no corresponde con la suma del subtotal, menos los descuentos aplicables, más las "
                  "contribuciones recibidas (impuestos trasladados federales y/o locales) menos los impuestos retenidos "
                  "federales y/o locales."},
    {"CFDI40167", "El valor del campo Importe que corresponde a Concepto no se encuentra entre el límite inferior y "
                  "superior permitido."},
    {"CFDI40168", "El valor del campo Descuento debe tener hasta la cantidad de decimales que tenga registrado en el "
                  "atributo importe del concepto."},
    {"CFDI40169", "El valor del campo Descuento es mayor que el campo Importe."},
    {"CFDI40210", "El valor del campo Importe correspondiente a Retención debe tener hasta la cantidad de decimales "
                  "que soporte la moneda."},
    {"CFDI40214", "El valor del campo Base correspondiente a Traslado debe tener hasta la cantidad de decimales que "
                  "soporte la moneda."},
    {"CFDI40220", "El valor del campo Importe correspondiente a Traslado debe tener hasta la cantidad de decimales "
                  "que soporte la moneda."},
    {"CFDI40180", "El valor del campo Importe que corresponde a Traslado no se encuentra entre el límite inferior y "
                  "superior permitido."},
    {"CFDI40186", "El valor del campo Importe que corresponde a Retención no se encuentra entre el límite inferior y "
                  "superior permitido."},
    {"CFDI40202", "El valor del campo TotalImpuestosRetenidos debe tener hasta la cantidad de decimales que soporte la "
                  "moneda."},
    {"CFDI40203", "El valor del campo TotalImpuestosRetenidos debe ser igual a la suma de los importes registrados en "
                  "el elemento hijo Retencion."},
    {"CFDI40204", "El valor del campo TotalImpuestosTrasladados debe tener hasta la cantidad de decimales que soporte "
                  "la moneda."},
    {"CFDI40205", "El valor del campo TotalImpuestosTrasladados debe ser igual a la suma de los importes registrados en "
                  "el elemento hijo Traslado."},
    {"CFDI40215", "El valor del campo Base correspondiente a Traslado no es igual al redondeo de la suma de los importes "
                  "de las bases registradas en los conceptos donde el impuesto, el tipo factor y la tasa o cuota sean "
                  "iguales a los de este elemento."},
    {"CFDI40221", "El valor del campo Importe correspondiente a Traslado no es igual al redondeo de la suma de los "
                  "importes de los impuestos trasladados registrados en los conceptos donde el impuesto, el tipo factor y "
                  "la tasa o cuota sean iguales a los de este elemento."},
    {"CFDI40211", "El valor del campo Importe correspondiente a Retención no es igual al redondeo de la suma de los "
                  "importes de los impuestos retenidos registrados en los conceptos donde el impuesto sea igual al campo "
                  "impuesto de este elemento."},
    {"CRP20201", "El valor del campo TotalRetencionesIVA no es igual al redondeo de la suma del resultado de multiplicar "
                 "cada uno de los importes de los atributos ImporteP de los impuestos retenidos registrados en el "
                 "elemento RetencionP donde el atributo ImpuestoP contenga el valor IVA por el valor registrado en el "
                 "atributo TipoCambioP de cada nodo Pago."},
    {"CRP20202", "El valor del campo TotalRetencionesISR no es igual al redondeo de la suma del resultado  de multiplicar "
                 "cada uno de los importes de los atributos ImporteP de los impuestos retenidos registrados en el "
                 "elemento RetencionP donde el atributo ImpuestoP contenga el valor ISR por el valor registrado en el "
                 "atributo TipoCambioP de cada nodo Pago."},
    {"CRP20203", "El valor del campo TotalRetencionesIEPS no es igual al redondeo de la suma del resultado de "
                 "multiplicar cada uno de los importes de los atributos ImporteP de los impuestos retenidos registrados "
                 "en el elemento RetencionP donde el atributo ImpuestoP contenga el valor IEPS por el valor registrado en "
                 "el atributo TipoCambioP de cada nodo Pago."},
    {"CRP20204", "El valor del campo TotalTrasladosBaseIVA16 no es igual al redondeo de la suma del resultado de "
                 "multiplicar cada uno de los importes de los atributos BaseP de los impuestos trasladados registrados en "
                 "el elemento TrasladoP donde los atributos contengan en ImpuestoP el valor IVA, en TipoFactorP el valor "
                 "Tasa y en TasaOCuotaP el valor 0.160000, por el valor registrado en el atributo TipoCambioP de cada "
                 "nodo Pago."},
    {"CRP20205", "El valor del campo TotalTrasladosImpuestoIVA16 no es  igual al redondeo de la suma del resultado de "
                 "multiplicar cada uno de los importes de los atributos ImporteP de los impuestos trasladados registrados "
                 "en el elemento TrasladoP donde los atributos contengan en ImpuestoP el valor IVA, en TipoFactorP el "
                 "valor Tasa y en TasaOCuotaP el valor 0.160000, por el valor registrado en el atributo TipoCambioP de "
                 "cada nodo Pago."},
    {"CRP20206", "El valor del campo TotalTrasladosBaseIVA8 no es igual al redondeo de la suma del resultado de "
                 "multiplicar cada uno de los importes de los atributos BaseP de los impuestos trasladados registrados en "
                 "el elemento TrasladoP donde los atributos contengan en ImpuestoP el valor IVA, en TipoFactorP el valor "
                 "Tasa y en TasaOCuotaP el valor 0.080000, por el valor registrado en el atributo TipoCambioP de cada "
                 "nodo Pago."},
    {"CRP20207", "El valor del campo TotalTrasladosImpuestoIVA8 no es igual al redondeo de la suma del resultado de "
                 "multiplicar  cada uno de los importes de los atributos ImporteP de los impuestos trasladados "
                 "registrados en el elemento TrasladoP donde los atributos contengan en ImpuestoP el valor IVA, en "
                 "TipoFactorP el valor Tasa y TasaOCuotaP el valor 0.080000, por el valor registrado en el atributo "
                 "TipoCambioP de cada nodo Pago."},
    {"CRP20208", "El valor del campo TotalTrasladosBaseIVA0 no es igual al redondeo de la suma del resultado de "
                 "multiplicar cada uno de los importes de los atributos BaseP de los impuestos trasladados registrados en "
                 "el elemento TrasladoP donde los atributos contengan en ImpuestoP el valor IVA, en TipoFactorP el valor "
                 "Tasa y en TasaOCuotaP el valor 0.000000, por el valor registrado en el atributo TipoCambioP de cada "
                 "nodo Pago."},
    {"CRP20209", "El valor del campo TotalTrasladosImpuestoIVA0 no es  igual al redondeo de la suma del resultado de "
                 "multiplicar cada uno de los importes de los atributos ImporteP de los impuestos trasladados registrados "
                 "en el elemento TrasladoP donde los atributos contengan en ImpuestoP el valor IVA, en TipoFactorP el "
                 "valor Tasa y en TasaOCuotaP el valor 0.000000, por el valor registrado en el atributo TipoCambioP de "
                 "cada nodo Pago."},
    {"CRP20210", "El valor del campo TotalTrasladosBaseExento no es igual al redondeo de la suma del resultado de "
                 "multiplicar cada uno de los importes de los atributos BaseP de los impuestos trasladados registrados en "
                 "el elemento TrasladoP donde los atributos contengan en ImpuestoP el valor IVA y en TipoFactorP el valor "
                 "Exento, por el valor registrado en el atributo TipoCambioP de cada nodo Pago."},
    {"CRP20211", "El valor del campo MontoTotalPagos no es igual al redondeo de la suma del resultado de multiplicar cada "
                 "uno de los atributos Monto por el valor registrado en el atributo TipoCambioP de cada nodo Pago."},
    {"CRP20217", "La suma de los valores registrados en el campo ImpPagado de los apartados DoctoRelacionado no es menor o "
                 "igual que el valor del campo Monto."},
    {"CRP20244", "El campo ImpSaldoInsoluto debe ser mayor o igual a cero y calcularse con la suma de los campos "
                 "ImpSaldoAnt menos el ImpPagado."},
    {"CRP20261", "El valor del campo ImporteDR o que corresponde a Traslado no se encuentra entre el limite inferior y "
                 "superior permitido."},
    {"CRP20254", "El valor del campo ImporteDR que corresponde a Retención no se encuentra entre el limite inferior y "
                 "superior permitido."},
    {"CRP20265", "El campo ImporteP  que corresponde a Retención, no es igual a la suma de los importes de los "
                 "impuestos retenidos registrados en el documento relacionado donde el impuesto sea igual al campo "
                 "ImpuestoP de este elemento."},
    {"CRP20268", "El campo BaseP que corresponde a Traslado, no es igual a la suma de los importes de las bases "
                 "registrados en los documentos relacionados donde el impuesto del documento relacionado sea igual al "
                 "campo ImpuestoP de este elemento y la TasaOCuotaDR del documento relacionado sea igual al campo "
                 "TasaOCuotaP de este elemento."},
    {"CRP20269", "El importe del campo BaseP que corresponde a Traslado, no es igual a la suma de los importes de las "
                 "bases registrados en los documentos relacionados."},
    {"CRP20274", "El campo ImporteP que corresponde a Traslado, no es igual a la suma de los importes de los impuestos "
                 "registrados en el documento relacionado donde el impuesto del documento relacionado sea igual al campo "
                 "ImpuestoP de este elemento y la TasaOCuotaP del documento relacionado sea igual al campo TasaOCuotaP de "
                 "este elemento."},
    {"CFDI33102", "El resultado de la digestión debe ser igual al resultado de la desencripción del sello."},
    {"CFDI33105", "EL certificado no cumple con alguno de los valores permitidos."},
    {"CFDI33106", "El valor de este campo SubTotal excede la cantidad de decimales que soporta la moneda."},
    {"CFDI33107", "El TipoDeComprobante es I,E o N, el importe registrado en el campo no es igual a la suma de los importes "
                  "de los conceptos registrados."},
    {"CFDI33118", "El campo Total no corresponde con la suma del subtotal, menos los descuentos aplicables, más las "
                  "contribuciones recibidas (impuestos trasladados - federales o locales, derechos, productos, "
                  "aprovechamientos, aportaciones de seguridad social, contribuciones de mejoras) menos los impuestos "
                  "retenidos."},
    {"CFDI33149", "El valor del campo Importe no se encuentra entre el limite inferior y superior permitido"},
    {"CFDI33161", "El valor del campo Importe o que corresponde a Traslado no se encuentra entre el limite inferior y "
                  "superior permitido."},
    {"CFDI33169", "El valor del campo Importe que corresponde a Retención no se encuentra entre el limite inferior y "
                  "superior permitido."},
    {"CFDI33180", "El valor del campo TotalImpuestosRetenidos debe tener hasta la cantidad de decimales que soporte la "
                  "moneda."},
    {"CFDI33181", "El valor del campo TotalImpuestosRetenidos debe ser igual a la suma de los importes registrados en "
                  "el elemento hijo Retencion."},
    {"CFDI33182", "El valor del campo TotalImpuestosTrasladados debe tener hasta la cantidad de decimales que soporte "
                  "la moneda."},
    {"CFDI33183", "El valor del campo TotalImpuestosTrasladados no es igual a la suma de los importes registrados en el "
                  "elemento hijo Traslado"},
    {"CFDI33189", "El campo Importe correspondiente a Retención no es igual a la suma de los importes de los impuestos "
                  "retenidos registrados en los conceptos donde el impuesto sea igual al campo impuesto de este "
                  "elemento."},
    {"CFDI33195", "El campo Importe correspondiente a Traslado no es igual a la suma de los importes de los impuestos "
                  "trasladados registrados en los conceptos donde el impuesto del concepto sea igual al campo impuesto "
                  "de este elemento y la TasaOCuota del concepto sea igual al campo TasaOCuota de este elemento."},
    {"302", "Sello mal formado o inválido"},
    {"303", "Sello no corresponde a emisor"},
    {"Reten20101", "El resultado de la digestión debe ser igual al resultado de la desencripción del sello."},
    {"Reten20102", "El certificado no cumple con alguno de los valores permitidos."},
    {"Reten20127", "El campo MontoTotOperacion no es igual a la suma de los atributos MontoTotGrav y MontoTotExent."},
    {"Reten20131", "El valor del campo MontoTotRet no es igual a la suma de los campos MontoRet."},
    {"305", "La fecha de emisión no esta dentro de la vigencia del CSD del Emisor"},
    {"401", "El rango de la fecha de generación no debe de ser mayor a 72 horas para la emisión del timbre."},
    {"CFDI40115", "El campo TipoCambio se debe registrar cuando el campo Moneda tiene un valor distinto de MXN y XXX."},
    {"CFDI40122", "El campo Exportacion contiene el valor \"02\", el CFDI debe contener el complemento para Comercio "
                  "Exterior."},
    {"CFDI40141", "La clave del campo RegimenFiscal debe corresponder con el tipo de persona (física o moral)."},
    {"CFDI40158", "La clave del campo RegimenFiscalR debe corresponder con el tipo de persona (física o moral)."},
    {"CFDI40159", "La clave del campo RegimenFiscalR no corresponde de acuerdo al RFC del receptor."},
    {"CFDI40161", "La clave del campo UsoCFDI debe corresponder con el tipo de persona (física o moral) y el régimen "
                  "correspondiente conforme al catálogo c_UsoCFDI."},
    {"CFDI40172", "El nodo hijo Impuestos del nodo Concepto, no debe existir."},
    {"CFDI40179", "El valor del campo TasaOCuota que corresponde a Traslado no contiene un valor del catálogo "
                  "c_TasaOcuota o se encuentra fuera de rango."},
    {"CRP20264", "Debe existir al menos uno de los campos TotalRetencionesIVA, TotalRetencionesISR, TotalRetencionesIEPS."},
    {"CRP20267", "Debe existir al menos uno de los campos TotalTrasladosBaseIVA16 y/o y/o TotalTrasladosBaseIVA8 y/o "
                 "TotalTrasladosBaseIVA0 y/o TotalTrasladosBaseIVAExento."},
    {"CRP20272", "El valor seleccionado debe corresponder a un valor del catálogo Tasa O Cuota donde la columna impuesto "
                 "corresponda con el campo ImpuestoP y la columna factor corresponda con el campo TipoFactorP."},
    {"CRP20273", "Deben existir al menos uno de los campos TotalTrasladosImpuestoIVA16, TotalTrasladosImpuestoIVA8, "
                 "TotalTrasladosImpuestoIVA0 cuando existan conceptos con un TipoFactor distinto a Exento."},
    {"Reten20122", "El campo MesIni no es menor o igual que el campo MesFin."},
};

const DocumentoRegla kFactura{"cfdi/factura-valida-editada.xml", false, true};
const DocumentoRegla kFacturaReal{"cfdi/cfdi40-real.xml", false, false};
const DocumentoRegla kPago{"cfdi/created-cfdi40-pago20-valid.xml", false, true};
const DocumentoRegla kRetencion{"withholding/retenciones20.xml", true, true};
const DocumentoRegla kFactura33{"cfdi/cfdi33-valido-editado.xml", false, true, true};
const DocumentoRegla kRetencion10{"withholding/retenciones10-editado.xml", true, true, false, true};
// The published withholding 1.0 document, sealed with SHA-1 as the 1.0 standard first asked.
const DocumentoRegla kRetencion10Publicada{"pac/retenciones10.xml", true, false, false, true};

using Cambios = CambiosXml;

// The valid invoice with a Carta Porte element of tests/data/cfdi (the writer's
// element of the same rows in 3.1 and in 2.0) as its complement.
Cambios ConCartaPorte(const char* elemento) {
  const QString e = QString::fromUtf8(LeeDato(QString::fromLatin1(elemento))).trimmed();
  return {{QStringLiteral("</cfdi:Comprobante>"),
           QStringLiteral("<cfdi:Complemento>") + e + QStringLiteral("</cfdi:Complemento></cfdi:Comprobante>")}};
}

QString Cambia(QString xml, const Cambios& cambios) {
  for (const auto& [antes, despues] : cambios) {
    EXPECT_TRUE(xml.contains(antes)) << antes.toStdString();
    xml.replace(antes, despues);
  }
  return xml;
}

// The document with its changes, sealed again over its SAT string with the test key
// when it can be; the changes after the seal break it.
// The issue date a case's document is sealed with: kAhora, minutes before the fake PACs' clock (AhoraPac); a
// case changes it to another such mark ("%AHORA-4380%": 73 hours before) or to a date of its own.
const QString kAhora = QStringLiteral("%AHORA-10%");

QString FijaFechas(QString xml) {
  static const QRegularExpression marca(QStringLiteral("%AHORA-(\\d+)%"));
  for (auto m = marca.match(xml); m.hasMatch(); m = marca.match(xml))
    xml.replace(m.captured(0), AhoraPac()
                                   .addSecs(-60 * m.captured(1).toLongLong())
                                   .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
  return xml;
}

QByteArray Prepara(const DocumentoRegla& d, const Cambios& cambios, const Cambios& trasElSello) {
  QString xml = QString::fromUtf8(LeeDato(QString::fromLatin1(d.archivo)));
  // A document sealed again is issued minutes before the PACs' clock: a PAC stamps none dated more than 72 hours
  // before.
  if (d.sellable && !d.cfdi33 && !d.retencion10) {
    static const QRegularExpression kFecha(QStringLiteral(" (Fecha|FechaExp)=\"[^\"]*\""));
    xml.replace(kFecha, QStringLiteral(" \\1=\"%1\"").arg(kAhora));
  }
  if (d.cfdi33) {
    const auto certificado = Certificado::DeArchivo(DatoPrueba("pki/EKU9003173C9.cer"));
    EXPECT_TRUE(certificado);
    static const QRegularExpression kCertificado(QStringLiteral(" Certificado=\"[^\"]*\""));
    xml.replace(kCertificado, QStringLiteral(" Certificado=\"%1\"").arg(QString::fromLatin1(certificado->DER().toBase64())));
    xml.replace(QStringLiteral("NoCertificado=\"30001000000400002434\""),
                QStringLiteral("NoCertificado=\"%1\"").arg(certificado->NumeroCertificado()));
  }
  xml = FijaFechas(Cambia(xml, cambios));
  if (d.sellable) {
    const auto llave = LlavePrivada::DeArchivo(DatoPrueba("pki/EKU9003173C9.key"), "12345678a");
    EXPECT_TRUE(llave);
    const QString cadena = d.retencion10 ? CadenaSatRetencion10(xml.toUtf8())
                           : d.retencion ? CadenaSatRetencion20(xml.toUtf8())
                           : d.cfdi33  ? CadenaSat33(xml.toUtf8())
                                       : CadenaSat(xml.toUtf8());
    const QString sello = QString::fromLatin1(llave->Firma(cadena.toUtf8()).toBase64());
    static const QRegularExpression kSello(QStringLiteral(" Sello=\"[^\"]*\""));
    xml.replace(kSello, QStringLiteral(" Sello=\"%1\"").arg(sello));
  }
  return Cambia(xml, trasElSello).toUtf8();
}

// The published Pagos 2.0 receipt paid in dollars at 20 pesos: each related document's amounts divided by
// EquivalenciaDR 20, the payment's taxes in dollars and the totals back in pesos.
const Cambios kPagoEnDolares = {
    {"MonedaP=\"MXN\" TipoCambioP=\"1\" Monto=\"15000.00\"", "MonedaP=\"USD\" TipoCambioP=\"20\" Monto=\"750.00\""},
    {"EquivalenciaDR=\"1\"", "EquivalenciaDR=\"20\""},
    {"BaseP=\"12931.040000\"", "BaseP=\"646.552000\""},
    {"ImporteP=\"2068.960000\"", "ImporteP=\"103.448000\""},
};

// The valid invoice with an ISR retention of 10% on its concept: the concept's retention, the summary's, its
// total, and the Total less it.
// The invoice with a foreign-trade element of the version given: its namespace
// and schema declared on the root, the element after the taxes.
Cambios ConComercioExterior(const char* version) {
  const QString v = QString::fromLatin1(version);
  const QString p = v == QLatin1String("2.0") ? QStringLiteral("cce20") : QStringLiteral("cce11");
  const QString espacio = QStringLiteral("http://www.sat.gob.mx/ComercioExterior%1").arg(QString(v).remove(u'.'));
  const QString operacion = p == QLatin1String("cce11") ? QStringLiteral(" TipoOperacion=\"2\"") : QString();
  return {{"xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\"",
           QStringLiteral("xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" xmlns:%1=\"%2\"").arg(p, espacio)},
          {"http://www.sat.gob.mx/sitio_internet/cfd/4/cfdv40.xsd\"",
           QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/4/cfdv40.xsd %1 "
                          "http://www.sat.gob.mx/sitio_internet/cfd/ComercioExterior%2/ComercioExterior%2.xsd\"")
               .arg(espacio, QString(v).remove(u'.'))},
          {"</cfdi:Impuestos>\n</cfdi:Comprobante>",
           QStringLiteral("</cfdi:Impuestos>\n  <cfdi:Complemento><%1:ComercioExterior Version=\"%2\"%3 ClaveDePedimento=\"A1\" "
                          "CertificadoOrigen=\"0\" Incoterm=\"FOB\" TipoCambioUSD=\"20.50\" TotalUSD=\"186.54\"><%1:Emisor>"
                          "<%1:Domicilio Calle=\"Av. Juárez 10\" Colonia=\"0001\" Localidad=\"03\" Municipio=\"039\" "
                          "Estado=\"JAL\" Pais=\"MEX\" CodigoPostal=\"44100\"/></%1:Emisor><%1:Receptor><%1:Domicilio "
                          "Calle=\"Congress Ave 100\" Estado=\"TX\" Pais=\"USA\" CodigoPostal=\"77001\"/></%1:Receptor>"
                          "<%1:Mercancias><%1:Mercancia NoIdentificacion=\"GAMEPAD007\" FraccionArancelaria=\"8471300199\" "
                          "CantidadAduana=\"4.000\" UnidadAduana=\"06\" ValorUnitarioAduana=\"46.635\" "
                          "ValorDolares=\"186.54\"/></%1:Mercancias></%1:ComercioExterior>"
                          "</cfdi:Complemento>\n</cfdi:Comprobante>")
               .arg(p, v, operacion)}};
}

// The valid invoice as a definitive export (Exportacion 02) to a receiver in the United States: the generic
// foreign RFC with its residence, its tax id, regime 616 and use S01, its fiscal domicile the place of issue.
const Cambios kAlExtranjero = {
    {"Exportacion=\"01\"", "Exportacion=\"02\""},
    {"Rfc=\"MCI7306249Y1\"", "Rfc=\"XEXX010101000\" ResidenciaFiscal=\"USA\" NumRegIdTrib=\"123456789\""},
    {"DomicilioFiscalReceptor=\"54700\"", "DomicilioFiscalReceptor=\"86000\""},
    {"RegimenFiscalReceptor=\"603\"", "RegimenFiscalReceptor=\"616\""},
    {"UsoCFDI=\"G03\"", "UsoCFDI=\"S01\""},
};

// The export invoice with one change of its foreign-trade element or of the document.
Cambios Exportacion(const Cambios& cambios) {
  Cambios r = kAlExtranjero;
  const Cambios ce = ConComercioExterior("2.0");
  r.insert(r.end(), ce.begin(), ce.end());
  r.insert(r.end(), cambios.begin(), cambios.end());
  return r;
}

const Cambios kFacturaConRetencion = {
    {"</cfdi:Traslados>\n      </cfdi:Impuestos>",
     "</cfdi:Traslados>\n        <cfdi:Retenciones><cfdi:Retencion Base=\"2868.110000\" Impuesto=\"001\" "
     "TipoFactor=\"Tasa\" TasaOCuota=\"0.100000\" Importe=\"286.81\"/></cfdi:Retenciones>\n      </cfdi:Impuestos>"},
    {"<cfdi:Impuestos TotalImpuestosTrasladados=\"458.90\">",
     "<cfdi:Impuestos TotalImpuestosRetenidos=\"286.81\" TotalImpuestosTrasladados=\"458.90\">\n    "
     "<cfdi:Retenciones><cfdi:Retencion Impuesto=\"001\" Importe=\"286.81\"/></cfdi:Retenciones>"},
    {"Total=\"3327.01\"", "Total=\"3040.20\""},
};

// The published receipt with an ISR retention of 10% on its first related document, the payment's retention
// and its total.
const Cambios kPagoConRetencion = {
    {"<pago20:TrasladosDR>\n              <pago20:TrasladoDR ImpuestoDR=\"002\" TipoFactorDR=\"Tasa\" "
     "TasaOCuotaDR=\"0.160000\" BaseDR=\"10344.83\"",
     "<pago20:RetencionesDR><pago20:RetencionDR BaseDR=\"10344.83\" ImpuestoDR=\"001\" TipoFactorDR=\"Tasa\" "
     "TasaOCuotaDR=\"0.100000\" ImporteDR=\"1034.48\"/></pago20:RetencionesDR>"
     "<pago20:TrasladosDR>\n              <pago20:TrasladoDR ImpuestoDR=\"002\" TipoFactorDR=\"Tasa\" "
     "TasaOCuotaDR=\"0.160000\" BaseDR=\"10344.83\""},
    {"<pago20:ImpuestosP>",
     "<pago20:ImpuestosP><pago20:RetencionesP><pago20:RetencionP ImpuestoP=\"001\" ImporteP=\"1034.480000\"/>"
     "</pago20:RetencionesP>"},
    {"<pago20:Totales ", "<pago20:Totales TotalRetencionesISR=\"1034.48\" "},
};

// The published receipt with its second related document exempt: the payment's transfers split into the 16%
// one of the first document and the exempt one of the second, and their totals.
const Cambios kPagoConExento = {
    {"TipoFactorDR=\"Tasa\" TasaOCuotaDR=\"0.160000\" BaseDR=\"2586.21\" ImporteDR=\"413.79\"",
     "TipoFactorDR=\"Exento\" BaseDR=\"2586.21\""},
    {"BaseP=\"12931.040000\" ImporteP=\"2068.960000\"/>",
     "BaseP=\"10344.830000\" ImporteP=\"1655.170000\"/><pago20:TrasladoP ImpuestoP=\"002\" TipoFactorP=\"Exento\" "
     "BaseP=\"2586.210000\"/>"},
    {"TotalTrasladosBaseIVA16=\"12931.04\" TotalTrasladosImpuestoIVA16=\"2068.96\"",
     "TotalTrasladosBaseIVA16=\"10344.83\" TotalTrasladosImpuestoIVA16=\"1655.17\" "
     "TotalTrasladosBaseIVAExento=\"2586.21\""},
};

// The valid invoice to the general public: the generic RFC, the issuer's postal code, regime 616 and use S01.
const Cambios kPublicoEnGeneral = {
    {"Rfc=\"MCI7306249Y1\"", "Rfc=\"XAXX010101000\""},
    {"DomicilioFiscalReceptor=\"54700\"", "DomicilioFiscalReceptor=\"86000\""},
    {"RegimenFiscalReceptor=\"603\"", "RegimenFiscalReceptor=\"616\""},
    {"UsoCFDI=\"G03\"", "UsoCFDI=\"S01\""},
};

// The valid invoice with its IVA at 17%, a rate c_TasaOCuota does not have: the concept's and the summary's
// amounts, the tax total and the Total follow it.
const Cambios kFacturaIva17 = {
    {"TasaOCuota=\"0.160000\" Importe=\"458.90\"/>\n        </cfdi:Traslados>",
     "TasaOCuota=\"0.170000\" Importe=\"487.58\"/>\n        </cfdi:Traslados>"},
    {"TasaOCuota=\"0.160000\" Importe=\"458.90\" Base", "TasaOCuota=\"0.170000\" Importe=\"487.58\" Base"},
    {"TotalImpuestosTrasladados=\"458.90\"", "TotalImpuestosTrasladados=\"487.58\""},
    {"Total=\"3327.01\"", "Total=\"3355.69\""},
};

// The published receipt with its IVA at 17% in the related documents and the payment, their amounts following
// it, and without the totals of IVA at 16%.
const Cambios kPagoIva17 = {
    {"TasaOCuotaDR=\"0.160000\" BaseDR=\"10344.83\" ImporteDR=\"1655.17\"",
     "TasaOCuotaDR=\"0.170000\" BaseDR=\"10344.83\" ImporteDR=\"1758.62\""},
    {"TasaOCuotaDR=\"0.160000\" BaseDR=\"2586.21\" ImporteDR=\"413.79\"",
     "TasaOCuotaDR=\"0.170000\" BaseDR=\"2586.21\" ImporteDR=\"439.66\""},
    {"TasaOCuotaP=\"0.160000\" BaseP=\"12931.040000\" ImporteP=\"2068.960000\"",
     "TasaOCuotaP=\"0.170000\" BaseP=\"12931.040000\" ImporteP=\"2198.280000\""},
    {" TotalTrasladosBaseIVA16=\"12931.04\" TotalTrasladosImpuestoIVA16=\"2068.96\"", ""},
};

Cambios Mas(Cambios a, const Cambios& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One attribute of Totales for taxes the receipt has none of.
Cambios TotalSinImpuestos(const char* atributo) {
  return {{"<pago20:Totales ", QStringLiteral("<pago20:Totales %1=\"1.00\" ").arg(QLatin1String(atributo))}};
}

}  // namespace

QString TextoSatDe(const QString& codigo) {
  // The program's table of rules holds the SAT's texts of its codes; the rest are the fakes' own.
  for (const ConjuntoReglas& c : ConjuntosReglasSat())
    for (const ReglaSat& r : c.reglas)
      if (codigo == QLatin1String(r.codigo)) return QString::fromUtf8(r.textoSat);
  return kTextosSat.at(codigo);
}

QByteArray PreparaCaso(const CasoReglaPac& c) { return Prepara(c.documento, c.cambios, c.trasElSello); }

const std::vector<CasoReglaPac>& CasosReglasCfdi40() {
  static const std::vector<CasoReglaPac> casos = {
      {"factura tal cual", kFactura, {}, ""},
      // The published invoice passes every rule but the stamp's time: stamped long ago, no PAC stamps it today.
      {"factura real publicada tal cual", kFacturaReal, {}, "401"},
      {"recibo de pago publicado tal cual", kPago, {}, ""},
      {"factura con Carta Porte 3.1", kFactura, ConCartaPorte("cfdi/cartaporte31-elemento.xml"), ""},
      // The SAT accepts Carta Porte 3.1 only.
      {"factura con Carta Porte 2.0", kFactura, ConCartaPorte("cfdi/cartaporte20-elemento.xml"), "301"},
      {"forma de pago fuera del esquema", kFactura, {{"FormaPago=\"01\"", "FormaPago=\"ZZ\""}}, "301"},
      {"NoCertificado de otro certificado", kFactura,
       {{"NoCertificado=\"30001000000500003416\"", "NoCertificado=\"30001000000500003417\""}}, "CFDI40106"},
      {"sello que no verifica", kFactura, {}, "CFDI40102", {{"Total=\"3327.01\"", "Total=\"3327.02\""}}},
      {"importe del concepto fuera de cantidad por valor unitario", kFactura,
       {{"Importe=\"3824.15\" Descuento=", "Importe=\"3824.20\" Descuento="}}, "CFDI40167"},
      {"descuento del concepto mayor que su importe", kFactura,
       {{"Descuento=\"956.04\">", "Descuento=\"3824.16\">"}}, "CFDI40169"},
      {"descuento del concepto con más decimales que su importe", kFactura,
       {{"Descuento=\"956.04\">", "Descuento=\"956.040\">"}}, "CFDI40168"},
      {"base trasladada del resumen con más decimales que la moneda", kFactura,
       {{"Base=\"2868.11\"", "Base=\"2868.110\""}}, "CFDI40214"},
      {"importe trasladado del resumen con más decimales que la moneda", kFactura,
       {{"Importe=\"458.90\" Base", "Importe=\"458.900\" Base"}}, "CFDI40220"},
      {"importe trasladado fuera de base por tasa", kFactura,
       {{"Importe=\"458.90\"/>\n        </cfdi:Traslados>", "Importe=\"458.92\"/>\n        </cfdi:Traslados>"}},
       "CFDI40180"},
      {"SubTotal con más decimales que la moneda", kFactura, {{"SubTotal=\"3824.15\"", "SubTotal=\"3824.150\""}},
       "CFDI40107"},
      {"SubTotal distinto de la suma de importes", kFactura, {{"SubTotal=\"3824.15\"", "SubTotal=\"3824.16\""}},
       "CFDI40108"},
      {"Descuento mayor que el SubTotal", kFactura,
       {{"Descuento=\"956.04\" NoCertificado", "Descuento=\"3900.00\" NoCertificado"}}, "CFDI40110"},
      {"Descuento distinto de la suma de los conceptos", kFactura,
       {{"Descuento=\"956.04\" NoCertificado", "Descuento=\"956.03\" NoCertificado"}}, "CFDI40111"},
      {"Descuento con más decimales que la moneda", kFactura,
       {{"Descuento=\"956.04\" NoCertificado", "Descuento=\"956.040\" NoCertificado"}}, "CFDI40112"},
      {"base trasladada del resumen distinta", kFactura, {{"Base=\"2868.11\"", "Base=\"2868.12\""}}, "CFDI40215"},
      {"importe trasladado del resumen distinto", kFactura, {{"Importe=\"458.90\" Base", "Importe=\"458.91\" Base"}},
       "CFDI40221"},
      {"TotalImpuestosTrasladados con más decimales que la moneda", kFactura,
       {{"TotalImpuestosTrasladados=\"458.90\"", "TotalImpuestosTrasladados=\"458.900\""}}, "CFDI40204"},
      {"TotalImpuestosTrasladados distinto", kFactura,
       {{"TotalImpuestosTrasladados=\"458.90\"", "TotalImpuestosTrasladados=\"458.91\""}}, "CFDI40205"},
      {"Total con más decimales que la moneda", kFactura, {{"Total=\"3327.01\"", "Total=\"3327.010\""}}, "CFDI40119"},
      {"Total distinto", kFactura, {{"Total=\"3327.01\"", "Total=\"3327.02\""}}, "CFDI40119"},
      {"factura nueva con Comercio Exterior 1.1, que ya no es vigente", kFactura, ConComercioExterior("1.1"), "301"},
      {"factura con retención", kFactura, kFacturaConRetencion, ""},
      {"importe retenido fuera de base por tasa", kFactura,
       Mas(kFacturaConRetencion, {{"Importe=\"286.81\"/></cfdi:Retenciones>\n      </cfdi:Impuestos>",
                                   "Importe=\"286.83\"/></cfdi:Retenciones>\n      </cfdi:Impuestos>"}}),
       "CFDI40186"},
      {"TotalImpuestosRetenidos con más decimales que la moneda", kFactura,
       Mas(kFacturaConRetencion, {{"TotalImpuestosRetenidos=\"286.81\"", "TotalImpuestosRetenidos=\"286.810\""}}),
       "CFDI40202"},
      {"TotalImpuestosRetenidos distinto", kFactura,
       Mas(kFacturaConRetencion, {{"TotalImpuestosRetenidos=\"286.81\"", "TotalImpuestosRetenidos=\"286.82\""}}),
       "CFDI40203"},
      {"importe retenido del resumen distinto", kFactura,
       Mas(kFacturaConRetencion, {{"<cfdi:Retencion Impuesto=\"001\" Importe=\"286.81\"/>",
                                   "<cfdi:Retencion Impuesto=\"001\" Importe=\"286.82\"/>"}}),
       "CFDI40211"},
      {"importe retenido del resumen con más decimales que la moneda", kFactura,
       Mas(kFacturaConRetencion, {{"<cfdi:Retencion Impuesto=\"001\" Importe=\"286.81\"/>",
                                   "<cfdi:Retencion Impuesto=\"001\" Importe=\"286.810\"/>"}}),
       "CFDI40210"},
      {"saldo insoluto distinto", kPago, {{"ImpSaldoInsoluto=\"7000.00\"", "ImpSaldoInsoluto=\"7000.01\""}},
       "CRP20244"},
      {"pagado mayor que el monto", kPago, {{"Monto=\"15000.00\"", "Monto=\"14999.00\""}}, "CRP20217"},
      {"ImporteDR fuera de BaseDR por TasaOCuotaDR", kPago, {{"ImporteDR=\"1655.17\"", "ImporteDR=\"1655.19\""}},
       "CRP20261"},
      {"BaseP distinta de la suma de los BaseDR", kPago, {{"BaseP=\"12931.040000\"", "BaseP=\"12931.050000\""}},
       "CRP20268"},
      {"ImporteP distinto de la suma de los ImporteDR", kPago,
       {{"ImporteP=\"2068.960000\"", "ImporteP=\"2068.970000\""}}, "CRP20274"},
      {"TotalTrasladosBaseIVA16 distinto", kPago,
       {{"TotalTrasladosBaseIVA16=\"12931.04\"", "TotalTrasladosBaseIVA16=\"12931.05\""}}, "CRP20204"},
      {"TotalTrasladosImpuestoIVA16 distinto", kPago,
       {{"TotalTrasladosImpuestoIVA16=\"2068.96\"", "TotalTrasladosImpuestoIVA16=\"2068.97\""}}, "CRP20205"},
      {"TotalRetencionesIVA sin retenciones", kPago, TotalSinImpuestos("TotalRetencionesIVA"), "CRP20201"},
      {"TotalRetencionesISR sin retenciones", kPago, TotalSinImpuestos("TotalRetencionesISR"), "CRP20202"},
      {"TotalRetencionesIEPS sin retenciones", kPago, TotalSinImpuestos("TotalRetencionesIEPS"), "CRP20203"},
      {"TotalTrasladosBaseIVA8 sin traslados al 8%", kPago, TotalSinImpuestos("TotalTrasladosBaseIVA8"), "CRP20206"},
      {"TotalTrasladosImpuestoIVA8 sin traslados al 8%", kPago, TotalSinImpuestos("TotalTrasladosImpuestoIVA8"),
       "CRP20207"},
      {"TotalTrasladosBaseIVA0 sin traslados al 0%", kPago, TotalSinImpuestos("TotalTrasladosBaseIVA0"), "CRP20208"},
      {"TotalTrasladosImpuestoIVA0 sin traslados al 0%", kPago, TotalSinImpuestos("TotalTrasladosImpuestoIVA0"),
       "CRP20209"},
      {"TotalTrasladosBaseIVAExento sin exentos", kPago, TotalSinImpuestos("TotalTrasladosBaseIVAExento"), "CRP20210"},
      {"MontoTotalPagos distinto", kPago, {{"MontoTotalPagos=\"15000.00\"", "MontoTotalPagos=\"15000.01\""}},
       "CRP20211"},
      {"recibo en dólares con los totales en pesos", kPago, kPagoEnDolares, ""},
      {"recibo en dólares con la base total sin convertir", kPago,
       Mas(kPagoEnDolares, {{"TotalTrasladosBaseIVA16=\"12931.04\"", "TotalTrasladosBaseIVA16=\"646.55\""}}),
       "CRP20204"},
      {"recibo en dólares con MontoTotalPagos sin convertir", kPago,
       Mas(kPagoEnDolares, {{"MontoTotalPagos=\"15000.00\"", "MontoTotalPagos=\"750.00\""}}), "CRP20211"},
      {"recibo con retención", kPago, kPagoConRetencion, ""},
      {"ImporteDR retenido fuera de BaseDR por TasaOCuotaDR", kPago,
       Mas(kPagoConRetencion, {{"ImporteDR=\"1034.48\"", "ImporteDR=\"1034.50\""}}), "CRP20254"},
      {"ImporteP retenido distinto de la suma de los ImporteDR", kPago,
       Mas(kPagoConRetencion, {{"ImporteP=\"1034.480000\"", "ImporteP=\"1034.490000\""}}), "CRP20265"},
      {"TotalRetencionesISR distinto", kPago,
       Mas(kPagoConRetencion, {{"TotalRetencionesISR=\"1034.48\"", "TotalRetencionesISR=\"1034.49\""}}), "CRP20202"},
      {"recibo con un documento exento", kPago, kPagoConExento, ""},
      {"BaseP exenta distinta de la suma de los BaseDR", kPago,
       Mas(kPagoConExento, {{"BaseP=\"2586.210000\"", "BaseP=\"2586.220000\""}}), "CRP20269"},
      {"TotalTrasladosBaseIVAExento distinto", kPago,
       Mas(kPagoConExento, {{"TotalTrasladosBaseIVAExento=\"2586.21\"", "TotalTrasladosBaseIVAExento=\"2586.22\""}}),
       "CRP20210"},
      // What a PAC refuses beyond the arithmetic: the issue date against the stamp's time and the certificate,
      // the issuer against the certificate, the parties' regimes and use, the concepts' taxes, the currency and
      // the export; and the totals a receipt's taxes ask for.
      {"factura fechada 73 horas antes del timbrado", kFactura, {{"Fecha=\"%AHORA-10%\"", "Fecha=\"%AHORA-4380%\""}},
       "401"},
      {"factura fechada antes de la vigencia del certificado", kFactura,
       {{"Fecha=\"%AHORA-10%\"", "Fecha=\"2023-05-17T12:00:00\""}}, "305"},
      {"Rfc del emisor que no es el del certificado", kFactura, {{"Rfc=\"EKU9003173C9\"", "Rfc=\"AAA010101AAA\""}},
       "303"},
      {"factura a público en general con 616 y S01", kFactura, kPublicoEnGeneral, ""},
      {"RFC genérico con un régimen distinto de 616", kFactura,
       Mas(kPublicoEnGeneral, {{"RegimenFiscalReceptor=\"616\"", "RegimenFiscalReceptor=\"612\""}}), "CFDI40159"},
      {"RFC genérico con un uso distinto de S01", kFactura,
       Mas(kPublicoEnGeneral, {{"UsoCFDI=\"S01\"", "UsoCFDI=\"G03\""}}), "CFDI40161"},
      {"receptor persona moral con el régimen 605", kFactura,
       {{"RegimenFiscalReceptor=\"603\"", "RegimenFiscalReceptor=\"605\""}}, "CFDI40158"},
      {"emisor persona moral con el régimen 605", kFactura, {{"RegimenFiscal=\"601\"", "RegimenFiscal=\"605\""}},
       "CFDI40141"},
      {"concepto no objeto de impuesto con impuestos", kFactura, {{"ObjetoImp=\"02\"", "ObjetoImp=\"01\""}},
       "CFDI40172"},
      {"IVA trasladado a una tasa fuera del catálogo", kFactura, kFacturaIva17, "CFDI40179"},
      {"factura en dólares sin TipoCambio", kFactura, {{"Moneda=\"MXN\"", "Moneda=\"USD\""}}, "CFDI40115"},
      {"factura en dólares con TipoCambio", kFactura, {{"Moneda=\"MXN\"", "Moneda=\"USD\" TipoCambio=\"17.250000\""}},
       ""},
      {"exportación definitiva sin el complemento de comercio exterior", kFactura,
       {{"Exportacion=\"01\"", "Exportacion=\"02\""}}, "CFDI40122"},
      {"recibo con retención sin TotalRetencionesISR", kPago,
       Cambios(kPagoConRetencion.begin(), kPagoConRetencion.end() - 1), "CRP20264"},
      {"recibo sin TotalTrasladosBaseIVA16", kPago, {{" TotalTrasladosBaseIVA16=\"12931.04\"", ""}}, "CRP20267"},
      {"recibo sin TotalTrasladosImpuestoIVA16", kPago, {{" TotalTrasladosImpuestoIVA16=\"2068.96\"", ""}}, "CRP20273"},
      {"recibo con TasaOCuotaP fuera del catálogo", kPago, kPagoIva17, "CRP20272"},
      // The published withholding document states MontoTotRet 0 for its ImpRetenidos of 200.00.
      {"retención publicada tal cual", kRetencion, {}, "Reten20131"},
      {"retención con MontoTotRet igual a lo retenido", kRetencion, {{"MontoTotRet=\"0\"", "MontoTotRet=\"200.00\""}},
       ""},
      {"retención fuera del esquema", kRetencion,
       {{"MontoTotRet=\"0\"", "MontoTotRet=\"200.00\""}, {"CveRetenc=\"14\"", "CveRetenc=\"ZZ\""}}, "301"},
      {"retención con NoCertificado de otro certificado", kRetencion,
       {{"MontoTotRet=\"0\"", "MontoTotRet=\"200.00\""},
        {"NoCertificado=\"30001000000500003416\"", "NoCertificado=\"30001000000500003417\""}},
       "Reten20102"},
      {"retención con sello que no verifica", kRetencion, {{"MontoTotRet=\"0\"", "MontoTotRet=\"200.00\""}},
       "Reten20101", {{"MontoTotExent=\"55578643\"", "MontoTotExent=\"55578642\""}}},
      {"retención con MesIni posterior a MesFin", kRetencion,
       {{"MontoTotRet=\"0\"", "MontoTotRet=\"200.00\""}, {"MesFin=\"05\" MesIni=\"05\"", "MesFin=\"05\" MesIni=\"06\""}},
       "Reten20122"},
      {"retención expedida antes de la vigencia del certificado", kRetencion,
       {{"MontoTotRet=\"0\"", "MontoTotRet=\"200.00\""}, {"FechaExp=\"%AHORA-10%\"", "FechaExp=\"2023-05-17T12:00:00\""}},
       "305"},
      {"retención expedida 73 horas antes del timbrado", kRetencion,
       {{"MontoTotRet=\"0\"", "MontoTotRet=\"200.00\""}, {"FechaExp=\"%AHORA-10%\"", "FechaExp=\"%AHORA-4380%\""}},
       "401"},
      {"retención con RfcE que no es el del certificado", kRetencion,
       {{"MontoTotRet=\"0\"", "MontoTotRet=\"200.00\""}, {"RfcE=\"EKU9003173C9\"", "RfcE=\"AAA010101AAA\""}}, "303"},
      {"retención con MontoTotOperacion distinto de gravado más exento", kRetencion,
       {{"MontoTotRet=\"0\"", "MontoTotRet=\"200.00\""}, {"MontoTotOperacion=\"55578643\"", "MontoTotOperacion=\"55578644\""}},
       "Reten20127"},
  };
  return casos;
}

const std::vector<CasoReglaPac>& CasosReglasComercioExterior20() {
  const auto valor = [](const char* v) {
    return Cambios{{"ValorDolares=\"186.54\"", QStringLiteral("ValorDolares=\"%1\"").arg(QLatin1String(v))},
                   {"TotalUSD=\"186.54\"", QStringLiteral("TotalUSD=\"%1\"").arg(QLatin1String(v))}};
  };
  static const std::vector<CasoReglaPac> casos = {
      {"exportación con Comercio Exterior 2.0", kFactura, Exportacion({}), ""},
      {"exportación temporal con el complemento", kFactura, Exportacion({{"Exportacion=\"02\"", "Exportacion=\"03\""}}),
       "CCE105"},
      {"receptor extranjero sin residencia fiscal", kFactura, Exportacion({{" ResidenciaFiscal=\"USA\"", ""}}),
       "CFDI40153"},
      {"receptor extranjero sin registro tributario", kFactura, Exportacion({{" NumRegIdTrib=\"123456789\"", ""}}),
       "CFDI40155"},
      {"registro tributario que no es el de Estados Unidos", kFactura,
       Exportacion({{"NumRegIdTrib=\"123456789\"", "NumRegIdTrib=\"ABC\""}}), "CFDI40156"},
      {"CURP de un emisor persona moral", kFactura,
       Exportacion({{"<cce20:Emisor>", "<cce20:Emisor Curp=\"VADA800927HSRSRL05\">"}}), "CCE123"},
      {"número de certificado de origen sin certificado", kFactura,
       Exportacion({{"CertificadoOrigen=\"0\"", "CertificadoOrigen=\"0\" NumCertificadoOrigen=\"123456\""}}), "CCE118"},
      {"exportador confiable hacia Estados Unidos", kFactura,
       Exportacion({{"CertificadoOrigen=\"0\"", "CertificadoOrigen=\"0\" NumeroExportadorConfiable=\"ES123\""}}),
       "CCE119"},
      {"exportación definitiva sin INCOTERM", kFactura, Exportacion({{" Incoterm=\"FOB\"", ""}}), "CCE120"},
      {"TotalUSD que no es la suma de los ValorDolares", kFactura,
       Exportacion({{"TotalUSD=\"186.54\"", "TotalUSD=\"1050.00\""}}), "CCE122"},
      {"código postal del emisor de otro municipio", kFactura,
       Exportacion({{"Municipio=\"039\"", "Municipio=\"120\""}}), "CCE130"},
      {"estado del receptor que no es de su país", kFactura, Exportacion({{"Estado=\"TX\"", "Estado=\"ZZ\""}}),
       "CCE139"},
      {"código postal estadounidense con espacios", kFactura,
       Exportacion({{"CodigoPostal=\"77001\"", "CodigoPostal=\"66101 - 2745\""}}), "CCE140"},
      {"código postal estadounidense de nueve dígitos", kFactura,
       Exportacion({{"CodigoPostal=\"77001\"", "CodigoPostal=\"66101-2745\""}}), ""},
      {"concepto sin NoIdentificacion", kFactura, Exportacion({{" NoIdentificacion=\"GAMEPAD007\" Cantidad", " Cantidad"}}),
       "CCE151"},
      {"mercancía repetida", kFactura,
       Exportacion({{"ValorDolares=\"186.54\"/>", "ValorDolares=\"186.54\"/><cce20:Mercancia NoIdentificacion=\"GAMEPAD007\" "
                                                  "FraccionArancelaria=\"8471300199\" CantidadAduana=\"4.000\" "
                                                  "UnidadAduana=\"06\" ValorUnitarioAduana=\"46.635\" "
                                                  "ValorDolares=\"186.54\"/>"},
                    {"TotalUSD=\"186.54\"", "TotalUSD=\"373.08\""}}),
       "CCE153"},
      // 4 x 50.00 is 200.00 dollars, but the concept's 3,824.15 pesos at 20.50 are 186.49 to 186.59.
      {"ValorDolares que no es el importe del concepto en dólares", kFactura,
       Exportacion(Mas(valor("200.00"), {{"ValorUnitarioAduana=\"46.635\"", "ValorUnitarioAduana=\"50.00\""}})),
       "CCE158"},
      {"fracción arancelaria de la versión 1.1", kFactura,
       Exportacion({{"FraccionArancelaria=\"8471300199\"", "FraccionArancelaria=\"84713001\""}}), "CCE161"},
      {"unidad de aduana que no es la UMT de la fracción", kFactura,
       Exportacion({{"UnidadAduana=\"06\"", "UnidadAduana=\"01\""}}), "CCE161"},
      // Without customs values, the concept's unit is the fraction's (06, piece) and its amount in dollars the good's.
      {"mercancía sin datos de aduana", kFactura,
       Exportacion({{" CantidadAduana=\"4.000\" UnidadAduana=\"06\" ValorUnitarioAduana=\"46.635\"", ""},
                    {"Unidad=\"PIEZA\"", "Unidad=\"06\""}}),
       ""},
      {"mercancía de cero dólares que no es un servicio", kFactura,
       Exportacion(Mas(valor("0.00"), {{" CantidadAduana=\"4.000\" UnidadAduana=\"06\" ValorUnitarioAduana=\"46.635\"", ""},
                                       {"Unidad=\"PIEZA\"", "Unidad=\"06\""}})),
       "CCE172"},
      {"sin unidad de aduana, la unidad del concepto no es la UMT", kFactura,
       Exportacion({{" UnidadAduana=\"06\"", ""}}), "CCE162"},
      // 4.000 x 46.635, each give or take half its last decimal, are 186.51 to 186.57 dollars.
      {"ValorDolares fuera de cantidad por valor unitario en aduana", kFactura, Exportacion(valor("186.58")), "CCE169"},
      {"ValorDolares en el límite superior de la aduana", kFactura, Exportacion(valor("186.57")), ""},
  };
  return casos;
}

const std::vector<CasoReglaPac>& CasosReglasCfdi33() {
  static const std::vector<CasoReglaPac> casos = {
      {"factura 3.3 tal cual, sin Base en su resumen", kFactura33, {}, ""},
      {"atributo de 4.0 fuera del esquema de 3.3", kFactura33,
       {{"CondicionesDePago=\"CONTADO\"", "CondicionesDePago=\"CONTADO\" Exportacion=\"01\""}}, "301"},
      {"NoCertificado de otro certificado", kFactura33,
       {{"NoCertificado=\"30001000000500003416\"", "NoCertificado=\"30001000000500003417\""}}, "CFDI33105"},
      {"sello que no verifica", kFactura33, {}, "CFDI33102", {{"Total=\"2382870.00\"", "Total=\"2382870.01\""}}},
      {"importe del concepto fuera de cantidad por valor unitario", kFactura33,
       {{"Importe=\"2400.000000\">", "Importe=\"2400.100000\">"}}, "CFDI33149"},
      {"importe trasladado fuera de base por tasa", kFactura33,
       {{"Importe=\"384.000000\"", "Importe=\"384.100000\""}}, "CFDI33161"},
      {"importe retenido fuera de base por tasa", kFactura33, {{"Importe=\"264.000000\"", "Importe=\"264.100000\""}},
       "CFDI33169"},
      {"SubTotal con más decimales que la moneda", kFactura33,
       {{"SubTotal=\"2269400.00\"", "SubTotal=\"2269400.000\""}}, "CFDI33106"},
      {"SubTotal distinto de la suma de importes", kFactura33, {{"SubTotal=\"2269400.00\"", "SubTotal=\"2269400.01\""}},
       "CFDI33107"},
      {"importe trasladado del resumen distinto", kFactura33,
       {{"TasaOCuota=\"0.160000\" Importe=\"363104.00\"", "TasaOCuota=\"0.160000\" Importe=\"363104.01\""}},
       "CFDI33195"},
      {"importe retenido del resumen distinto", kFactura33,
       {{"Impuesto=\"002\" Importe=\"249634.00\"", "Impuesto=\"002\" Importe=\"249634.01\""}}, "CFDI33189"},
      {"TotalImpuestosTrasladados con más decimales que la moneda", kFactura33,
       {{"TotalImpuestosTrasladados=\"363104.00\"", "TotalImpuestosTrasladados=\"363104.000\""}}, "CFDI33182"},
      {"TotalImpuestosTrasladados distinto", kFactura33,
       {{"TotalImpuestosTrasladados=\"363104.00\"", "TotalImpuestosTrasladados=\"363104.01\""}}, "CFDI33183"},
      {"TotalImpuestosRetenidos con más decimales que la moneda", kFactura33,
       {{"TotalImpuestosRetenidos=\"249634.00\"", "TotalImpuestosRetenidos=\"249634.000\""}}, "CFDI33180"},
      {"TotalImpuestosRetenidos distinto", kFactura33,
       {{"TotalImpuestosRetenidos=\"249634.00\"", "TotalImpuestosRetenidos=\"249634.01\""}}, "CFDI33181"},
      {"Total distinto", kFactura33, {{"Total=\"2382870.00\"", "Total=\"2382870.01\""}}, "CFDI33118"},
  };
  return casos;
}

const std::vector<CasoReglaPac>& CasosReglasRetencion10() {
  static const std::vector<CasoReglaPac> casos = {
      {"retención 1.0 tal cual", kRetencion10, {}, ""},
      {"retención 1.0 publicada, sellada con SHA-1", kRetencion10Publicada, {}, ""},
      {"retención 1.0 publicada con un cambio tras el sello", kRetencion10Publicada, {}, "302",
       {{"CveRetenc=\"14\"", "CveRetenc=\"16\""}}},
      {"retención 1.0 fuera del esquema", kRetencion10, {{"CveRetenc=\"14\"", "CveRetenc=\"ZZ\""}}, "301"},
      {"retención 1.0 con atributos de 2.0", kRetencion10,
       {{"FolioInt=\"1\"", "FolioInt=\"1\" LugarExpRetenc=\"45079\""}}, "301"},
      {"retención 1.0 con NumCert de otro certificado", kRetencion10,
       {{"NumCert=\"30001000000500003416\"", "NumCert=\"30001000000500003417\""}}, "303"},
      {"retención 1.0 con sello que no verifica", kRetencion10, {}, "302",
       {{"FolioInt=\"1\"", "FolioInt=\"2\""}}},
  };
  return casos;
}
