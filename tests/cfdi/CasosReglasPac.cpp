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
    {"CFDI40106", "EL certificado no cumple con alguno de los valores permitidos."},
    {"CCE169", "El valor del campo ValorDolares de cada mercancía registrada no es mayor o igual que el límite inferior "
               "y menor o igual que el límite superior, o uno, cuando la clave de UnidadAduana es distinta de 99."},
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
    {"302", "Sello mal formado o inválido"},
    {"303", "Sello no corresponde a emisor"},
    {"Reten20101", "El resultado de la digestión debe ser igual al resultado de la desencripción del sello."},
    {"Reten20102", "El certificado no cumple con alguno de los valores permitidos."},
    {"Reten20127", "El campo MontoTotOperacion no es igual a la suma de los atributos MontoTotGrav y MontoTotExent."},
    {"Reten20131", "El valor del campo MontoTotRet no es igual a la suma de los campos MontoRet."},
    {"305", "La fecha de emisión no esta dentro de la vigencia del CSD del Emisor"},
    {"401", "El rango de la fecha de generación no debe de ser mayor a 72 horas para la emisión del timbre."},
    {"CFDI40141", "La clave del campo RegimenFiscal debe corresponder con el tipo de persona (fisica o moral)."},
    {"CFDI40158", "La clave del campo RegimenFiscalR debe corresponder con el tipo de persona (física o moral)."},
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
// case changes it to another such mark ("%AHORA-4380%": 73 hours before, "%AHORA+60%": an hour later) or to a
// date of its own. The marks are written in the issuer's local time, as a document writes its dates.
const QString kAhora = QStringLiteral("%AHORA-10%");

QString FijaFechas(QString xml) {
  // The year of the PAC's clock ("%ANIO%") or some years before it ("%ANIO-6%").
  static const QRegularExpression anio(QStringLiteral("%ANIO(-\\d+)?%"));
  for (auto m = anio.match(xml); m.hasMatch(); m = anio.match(xml))
    xml.replace(m.captured(0), QString::number(AhoraPac().toTimeZone(ZonaDocumentos()).date().year() + m.captured(1).toInt()));
  static const QRegularExpression marca(QStringLiteral("%AHORA([-+]\\d+)%"));
  for (auto m = marca.match(xml); m.hasMatch(); m = marca.match(xml))
    xml.replace(m.captured(0), AhoraPacComoDocumento(60 * m.captured(1).toLongLong()));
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
  return {{"Exportacion=\"01\"", "Exportacion=\"02\""},
          {"xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\"",
           QStringLiteral("xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" xmlns:%1=\"%2\"").arg(p, espacio)},
          {"http://www.sat.gob.mx/sitio_internet/cfd/4/cfdv40.xsd\"",
           QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/4/cfdv40.xsd %1 "
                          "http://www.sat.gob.mx/sitio_internet/cfd/ComercioExterior%2/ComercioExterior%2.xsd\"")
               .arg(espacio, QString(v).remove(u'.'))},
          {"</cfdi:Impuestos>\n</cfdi:Comprobante>",
           QStringLiteral("</cfdi:Impuestos>\n  <cfdi:Complemento><%1:ComercioExterior Version=\"%2\"%3 ClaveDePedimento=\"A1\" "
                          "CertificadoOrigen=\"0\" Incoterm=\"FOB\" TipoCambioUSD=\"20.50\" TotalUSD=\"162.29\"><%1:Emisor>"
                          "<%1:Domicilio Calle=\"Av. Reforma 10\" Estado=\"TAB\" Pais=\"MEX\" CodigoPostal=\"86000\"/>"
                          "</%1:Emisor><%1:Receptor><%1:Domicilio Calle=\"Congress Ave 100\" Estado=\"TX\" Pais=\"USA\" "
                          "CodigoPostal=\"77001\"/></%1:Receptor><%1:Mercancias><%1:Mercancia NoIdentificacion=\"1\" "
                          "FraccionArancelaria=\"8471300199\" CantidadAduana=\"4.000\" UnidadAduana=\"06\" "
                          "ValorUnitarioAduana=\"40.57\" ValorDolares=\"162.29\"/></%1:Mercancias></%1:ComercioExterior>"
                          "</cfdi:Complemento>\n</cfdi:Comprobante>")
               .arg(p, v, operacion)}};
}

// The foreign-trade changes but the one to a final export (Exportacion 02).
Cambios SinExportacion02(Cambios c) {
  c.erase(c.begin());
  return c;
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

// The valid invoice with its concept's discount above its amount, and a second concept without taxes that keeps
// the document's discount within its SubTotal: the header's sums follow.
const Cambios kDescuentoMayorQueElImporte = {
    {"Descuento=\"956.04\">", "Descuento=\"3824.16\">"},
    {"</cfdi:Concepto>\n  </cfdi:Conceptos>",
     "</cfdi:Concepto>\n    <cfdi:Concepto ClaveProdServ=\"52161557\" ObjetoImp=\"01\" Cantidad=\"1\" ClaveUnidad=\"H87\" "
     "Descripcion=\"Base de carga\" ValorUnitario=\"10000.00\" Importe=\"10000.00\"/>\n  </cfdi:Conceptos>"},
    {"SubTotal=\"3824.15\" Total=\"3327.01\" Descuento=\"956.04\"",
     "SubTotal=\"13824.15\" Total=\"10458.89\" Descuento=\"3824.16\""},
};

// The valid invoice with its concept's taxes and the document's summary taken out, its ObjetoImp still 02.
const Cambios kObjetoSinImpuestos = {
    {"\n      <cfdi:Impuestos>\n        <cfdi:Traslados>\n          <cfdi:Traslado Base=\"2868.110000\" Impuesto=\"002\" "
     "TipoFactor=\"Tasa\" TasaOCuota=\"0.160000\" Importe=\"458.90\"/>\n        </cfdi:Traslados>\n      </cfdi:Impuestos>",
     ""},
    {"\n  <cfdi:Impuestos TotalImpuestosTrasladados=\"458.90\">\n    <cfdi:Traslados>\n      <cfdi:Traslado Impuesto=\"002\" "
     "TipoFactor=\"Tasa\" TasaOCuota=\"0.160000\" Importe=\"458.90\" Base=\"2868.11\"/>\n    </cfdi:Traslados>\n  "
     "</cfdi:Impuestos>",
     ""},
    {"Total=\"3327.01\"", "Total=\"2868.11\""},
};

// The valid invoice with two concepts of 3 at 33.333333 less a discount of 12.345 each, written 12.35: the
// document's discount written as the rounded sum of the unrounded ones (24.69) where the SAT asks the sum of
// the written ones (24.70); the taxes on 87.65 each.
const Cambios kDescuentosDeTercios = {
    {"SubTotal=\"3824.15\" Total=\"3327.01\" Descuento=\"956.04\"", "SubTotal=\"200.00\" Total=\"203.35\" Descuento=\"24.69\""},
    {"Cantidad=\"4.000000\" ClaveUnidad=\"H87\" Unidad=\"PIEZA\" Descripcion=\"Portable tetris gamepad pro++ ⏻\" "
     "ValorUnitario=\"956.040000\" Importe=\"3824.15\" Descuento=\"956.04\">",
     "Cantidad=\"3\" ClaveUnidad=\"H87\" Unidad=\"PIEZA\" Descripcion=\"Portable tetris gamepad pro++ ⏻\" "
     "ValorUnitario=\"33.333333\" Importe=\"100.00\" Descuento=\"12.35\">"},
    {"<cfdi:Traslado Base=\"2868.110000\" Impuesto=\"002\" TipoFactor=\"Tasa\" TasaOCuota=\"0.160000\" Importe=\"458.90\"/>\n"
     "        </cfdi:Traslados>\n      </cfdi:Impuestos>\n    </cfdi:Concepto>",
     "<cfdi:Traslado Base=\"87.65\" Impuesto=\"002\" TipoFactor=\"Tasa\" TasaOCuota=\"0.160000\" Importe=\"14.02\"/>\n"
     "        </cfdi:Traslados>\n      </cfdi:Impuestos>\n    </cfdi:Concepto>\n"
     "    <cfdi:Concepto ClaveProdServ=\"52161557\" ObjetoImp=\"02\" Cantidad=\"3\" ClaveUnidad=\"H87\" Descripcion=\"Mando\" "
     "ValorUnitario=\"33.333333\" Importe=\"100.00\" Descuento=\"12.35\"><cfdi:Impuestos><cfdi:Traslados>"
     "<cfdi:Traslado Base=\"87.65\" Impuesto=\"002\" TipoFactor=\"Tasa\" TasaOCuota=\"0.160000\" Importe=\"14.02\"/>"
     "</cfdi:Traslados></cfdi:Impuestos></cfdi:Concepto>"},
    {"TotalImpuestosTrasladados=\"458.90\"", "TotalImpuestosTrasladados=\"28.04\""},
    {"TasaOCuota=\"0.160000\" Importe=\"458.90\" Base=\"2868.11\"", "TasaOCuota=\"0.160000\" Importe=\"28.04\" Base=\"175.30\""},
};

// The valid invoice as a transfer: no taxes, a SubTotal and Total of 0, its concept not an object of tax; it keeps
// the invoice's FormaPago and MetodoPago.
const Cambios kTraslado = {
    {"TipoDeComprobante=\"I\"", "TipoDeComprobante=\"T\""},
    {"SubTotal=\"3824.15\" Total=\"3327.01\" Descuento=\"956.04\"", "SubTotal=\"0\" Total=\"0\""},
    {"ObjetoImp=\"02\"", "ObjetoImp=\"01\""},
    {"ValorUnitario=\"956.040000\" Importe=\"3824.15\" Descuento=\"956.04\">", "ValorUnitario=\"0\" Importe=\"0\">"},
    {"\n      <cfdi:Impuestos>\n        <cfdi:Traslados>\n          <cfdi:Traslado Base=\"2868.110000\" Impuesto=\"002\" "
     "TipoFactor=\"Tasa\" TasaOCuota=\"0.160000\" Importe=\"458.90\"/>\n        </cfdi:Traslados>\n      </cfdi:Impuestos>",
     ""},
    {"\n  <cfdi:Impuestos TotalImpuestosTrasladados=\"458.90\">\n    <cfdi:Traslados>\n      <cfdi:Traslado Impuesto=\"002\" "
     "TipoFactor=\"Tasa\" TasaOCuota=\"0.160000\" Importe=\"458.90\" Base=\"2868.11\"/>\n    </cfdi:Traslados>\n  "
     "</cfdi:Impuestos>",
     ""},
};

// Its concept's and summary's transfer exempt, with the rate and amount an exempt one does not carry; the tax
// total out of the document's Total.
const Cambios kExentoConTasa = {
    {"TipoFactor=\"Tasa\" TasaOCuota=\"0.160000\" Importe=\"458.90\"/>", "TipoFactor=\"Exento\" TasaOCuota=\"0.160000\" Importe=\"458.90\"/>"},
};

// Its concept's unit value 0 (and so its amount, SubTotal, discount and taxes).
const Cambios kValorUnitarioCero = {
    {"SubTotal=\"3824.15\" Total=\"3327.01\" Descuento=\"956.04\"", "SubTotal=\"0.00\" Total=\"0.00\""},
    {"ValorUnitario=\"956.040000\" Importe=\"3824.15\" Descuento=\"956.04\">", "ValorUnitario=\"0\" Importe=\"0.00\">"},
    {"ObjetoImp=\"02\"", "ObjetoImp=\"01\""},
    {"\n      <cfdi:Impuestos>\n        <cfdi:Traslados>\n          <cfdi:Traslado Base=\"2868.110000\" Impuesto=\"002\" "
     "TipoFactor=\"Tasa\" TasaOCuota=\"0.160000\" Importe=\"458.90\"/>\n        </cfdi:Traslados>\n      </cfdi:Impuestos>",
     ""},
    {"\n  <cfdi:Impuestos TotalImpuestosTrasladados=\"458.90\">\n    <cfdi:Traslados>\n      <cfdi:Traslado Impuesto=\"002\" "
     "TipoFactor=\"Tasa\" TasaOCuota=\"0.160000\" Importe=\"458.90\" Base=\"2868.11\"/>\n    </cfdi:Traslados>\n  "
     "</cfdi:Impuestos>",
     ""},
};

// The valid invoice to the general public: the generic RFC, the issuer's postal code, regime 616 and use S01.
const Cambios kPublicoEnGeneral = {
    {"Rfc=\"MCI7306249Y1\"", "Rfc=\"XAXX010101000\""},
    {"DomicilioFiscalReceptor=\"54700\"", "DomicilioFiscalReceptor=\"86000\""},
    {"RegimenFiscalReceptor=\"603\"", "RegimenFiscalReceptor=\"616\""},
    {"UsoCFDI=\"G03\"", "UsoCFDI=\"S01\""},
};

// A global invoice's information: monthly, January, of this year (%ANIO%), to the general public by name.
const Cambios kGlobal = {
    {"Nombre=\"MUNICIPIO DE CUAUTITLAN IZCALLI\"", "Nombre=\"PUBLICO EN GENERAL\""},
    {"  <cfdi:Emisor ", "  <cfdi:InformacionGlobal Periodicidad=\"04\" Meses=\"01\" Año=\"%ANIO%\"/>\n  <cfdi:Emisor "},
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
  // The rules' own text where the program's table holds the code; the PACs' codes of their own otherwise.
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
       {{"Importe=\"3824.15\" Descuento=", "Importe=\"3824.20\" Descuento="},
        {"SubTotal=\"3824.15\" Total=\"3327.01\"", "SubTotal=\"3824.20\" Total=\"3327.06\""}},
       "CFDI40167"},
      {"descuento del concepto mayor que su importe", kFactura, kDescuentoMayorQueElImporte, "CFDI40169"},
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
      {"importe trasladado del resumen distinto", kFactura,
       {{"Importe=\"458.90\" Base", "Importe=\"458.91\" Base"},
        {"TotalImpuestosTrasladados=\"458.90\"", "TotalImpuestosTrasladados=\"458.91\""},
        {"Total=\"3327.01\"", "Total=\"3327.02\""}},
       "CFDI40221"},
      {"TotalImpuestosTrasladados con más decimales que la moneda", kFactura,
       {{"TotalImpuestosTrasladados=\"458.90\"", "TotalImpuestosTrasladados=\"458.900\""}}, "CFDI40204"},
      {"TotalImpuestosTrasladados distinto", kFactura,
       {{"TotalImpuestosTrasladados=\"458.90\"", "TotalImpuestosTrasladados=\"458.91\""}}, "CFDI40205"},
      {"Total con más decimales que la moneda", kFactura, {{"Total=\"3327.01\"", "Total=\"3327.010\""}}, "CFDI40119"},
      {"Total distinto", kFactura, {{"Total=\"3327.01\"", "Total=\"3327.02\""}}, "CFDI40119"},
      {"factura con Comercio Exterior 2.0", kFactura, ConComercioExterior("2.0"), ""},
      {"factura nueva con Comercio Exterior 1.1, que ya no es vigente", kFactura, ConComercioExterior("1.1"), "301"},
      {"ValorDolares de una mercancía 2.0 fuera de cantidad por valor unitario", kFactura,
       Mas(ConComercioExterior("2.0"), {{"ValorDolares=\"162.29\"", "ValorDolares=\"162.34\""}}), "CCE169"},
      {"ValorDolares de una mercancía 2.0 en el límite superior", kFactura,
       Mas(ConComercioExterior("2.0"), {{"ValorDolares=\"162.29\"", "ValorDolares=\"162.33\""}}), ""},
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
                                   "<cfdi:Retencion Impuesto=\"001\" Importe=\"286.82\"/>"},
                                  {"TotalImpuestosRetenidos=\"286.81\"", "TotalImpuestosRetenidos=\"286.82\""},
                                  {"Total=\"3040.20\"", "Total=\"3040.19\""}}),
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
      // The rules of CFDI 4.0 of the program's table that a PAC refuses too, each broken by one change.
      {"PPD con forma de pago 01", kFactura, {{"MetodoPago=\"PUE\"", "MetodoPago=\"PPD\""}}, "CFDI40105"},
      {"PPD con forma de pago 99", kFactura,
       {{"MetodoPago=\"PUE\"", "MetodoPago=\"PPD\""}, {"FormaPago=\"01\"", "FormaPago=\"99\""}}, ""},
      {"pesos con TipoCambio distinto de 1", kFactura, {{"Moneda=\"MXN\"", "Moneda=\"MXN\" TipoCambio=\"17.250000\""}},
       "CFDI40114"},
      {"pesos con TipoCambio 1", kFactura, {{"Moneda=\"MXN\"", "Moneda=\"MXN\" TipoCambio=\"1\""}}, ""},
      {"dólares a 1 peso sin confirmación", kFactura, {{"Moneda=\"MXN\"", "Moneda=\"USD\" TipoCambio=\"1.000000\""}},
       "CFDI40118"},
      {"público en general con domicilio distinto del lugar de expedición", kFactura,
       Mas(kPublicoEnGeneral, {{"DomicilioFiscalReceptor=\"86000\"", "DomicilioFiscalReceptor=\"54700\""}}),
       "CFDI40149"},
      {"receptor nacional con ResidenciaFiscal", kFactura,
       {{"DomicilioFiscalReceptor=\"54700\"", "DomicilioFiscalReceptor=\"54700\" ResidenciaFiscal=\"USA\""}},
       "CFDI40151"},
      // Without a residence, the tax id first asks for one.
      {"receptor nacional con NumRegIdTrib", kFactura,
       {{"DomicilioFiscalReceptor=\"54700\"", "DomicilioFiscalReceptor=\"54700\" NumRegIdTrib=\"123456789\""}},
       "CFDI40153"},
      {"concepto objeto de impuesto sin impuestos", kFactura, kObjetoSinImpuestos, "CFDI40171"},
      {"factura fechada una hora después del timbrado", kFactura, {{"Fecha=\"%AHORA-10%\"", "Fecha=\"%AHORA+60%\""}},
       "401"},
      {"descuentos de los conceptos sumados sin redondear", kFactura, kDescuentosDeTercios, "CFDI40111"},
      {"descuentos de los conceptos sumados como se escriben", kFactura,
       Mas(kDescuentosDeTercios, {{"Descuento=\"24.69\"", "Descuento=\"24.70\""}, {"Total=\"203.35\"", "Total=\"203.34\""}}),
       ""},
      {"traslado con forma y método de pago", kFactura, kTraslado, "CFDI40103"},
      {"traslado sin forma de pago, con método de pago", kFactura,
       Mas(kTraslado, {{" FormaPago=\"01\"", ""}}), "CFDI40125"},
      {"traslado sin forma ni método de pago", kFactura,
       Mas(kTraslado, {{" FormaPago=\"01\"", ""}, {" MetodoPago=\"PUE\"", ""}}), ""},
      {"traslado sin moneda (XXX) con TipoCambio", kFactura,
       Mas(kTraslado, {{" FormaPago=\"01\"", ""}, {" MetodoPago=\"PUE\"", ""}, {"Moneda=\"MXN\"", "Moneda=\"XXX\" TipoCambio=\"1\""}}),
       "CFDI40116"},
      {"Exportacion 01 con Comercio Exterior", kFactura, SinExportacion02(ConComercioExterior("2.0")), "CFDI40222"},
      {"receptor llamado PUBLICO EN GENERAL con su RFC", kFactura,
       {{"Nombre=\"MUNICIPIO DE CUAUTITLAN IZCALLI\"", "Nombre=\"PUBLICO EN GENERAL\""}}, "CFDI40146"},
      {"global al público en general sin InformacionGlobal", kFactura,
       Mas(kPublicoEnGeneral, {{"Nombre=\"MUNICIPIO DE CUAUTITLAN IZCALLI\"", "Nombre=\"PUBLICO EN GENERAL\""}}),
       "CFDI40130"},
      {"global al público en general", kFactura, Mas(kPublicoEnGeneral, kGlobal), ""},
      {"global de un año de hace seis", kFactura,
       Mas(Mas(kPublicoEnGeneral, kGlobal), {{"Año=\"%ANIO%\"", "Año=\"%ANIO-6%\""}}), "CFDI40136"},
      {"global mensual del bimestre 13", kFactura,
       Mas(Mas(kPublicoEnGeneral, kGlobal), {{"Meses=\"01\"", "Meses=\"13\""}}), "CFDI40134"},
      {"global bimestral de un emisor que no es del régimen 621", kFactura,
       Mas(Mas(kPublicoEnGeneral, kGlobal), {{"Periodicidad=\"04\"", "Periodicidad=\"05\""}}), "CFDI40132"},
      {"traslado exento con tasa", kFactura, kExentoConTasa, "CFDI40177"},
      {"traslado por tasa sin importe", kFactura, {{"TasaOCuota=\"0.160000\" Importe=\"458.90\"/>", "TasaOCuota=\"0.160000\"/>"}},
       "CFDI40178"},
      {"concepto con valor unitario cero", kFactura, kValorUnitarioCero, "CFDI40166"},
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

const std::vector<CasoReglaPac>& CasosReglasCfdi33() {
  static const std::vector<CasoReglaPac> casos = {
      {"factura 3.3 tal cual, sin Base en su resumen", kFactura33, {}, ""},
      {"atributo de 4.0 fuera del esquema de 3.3", kFactura33,
       {{"CondicionesDePago=\"CONTADO\"", "CondicionesDePago=\"CONTADO\" Exportacion=\"01\""}}, "301"},
      {"NoCertificado de otro certificado", kFactura33,
       {{"NoCertificado=\"30001000000500003416\"", "NoCertificado=\"30001000000500003417\""}}, "CFDI33105"},
      {"sello que no verifica", kFactura33, {}, "CFDI33102", {{"Total=\"2382870.00\"", "Total=\"2382870.01\""}}},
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
