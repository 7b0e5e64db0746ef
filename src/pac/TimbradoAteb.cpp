#include "pac/TimbradoAteb.h"

#include "company/Secretos.h"
#include "pac/AjustesPac.h"
#include "pac/AlmacenPac.h"
#include "pac/AlmacenTimbradoPac.h"
#include "pac/ContratoAteb.h"
#include "pac/EsperaPac.h"
#include "pac/ImagenQRTimbre.h"
#include "pac/RecuperaTimbreAteb.h"
#include "pac/RotacionPacs.h"
#include "pac/ServicioDfacture.h"
#include "pac/TimbradoDfacture.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"

namespace {

const QString kErrorDatosTimbre = QStringLiteral("Error al obtener los datos del timbre");

QString TextoDocumento(const QString& serie, int folio) {
  return QStringLiteral("\r\nDocumento: ") + serie + QString::number(folio);
}

// Stores the stamp, counts it and has its QR image made. True once stored.
bool GuardaTimbreAteb(Sesion& s, const QString& resultado, const QString& serie, int folio) {
  AlmacenPac::Timbre t;
  t.timbrado = resultado;
  t.uuid = AtributoDeTexto(resultado, "UUID");
  t.fechaTimbrado = AtributoDeTexto(resultado, "FechaTimbrado");
  // A TimbreFiscalDigital 1.0 (CFDI 3.0 and 3.2) spells these two with a small letter.
  t.certificadoSAT = AtributoDelTimbre(resultado, QStringLiteral("NoCertificadoSAT"));
  t.selloSAT = AtributoDelTimbre(resultado, QStringLiteral("SelloSAT"));
  bool guardado = false;
  // A stamp without its UUID, date or seal is not stored.
  if (t.Completo() && !t.fechaTimbrado.isEmpty()) {
    try {
      guardado = AlmacenPac::GuardaTimbre(*s.oConexion, serie, folio, t, s.sRFCContribuyente, s.sNombrePC);
    } catch (const ErrorBD&) {
    }
  }
  if (!guardado) {
    // Ateb answered with a stamp that is not stored here: asking again recovers it.
    s.sErrorPAC = AlmacenPac::TimbreSinGuardar(*s.oConexion, kErrorDatosTimbre);
    MarcaTimbreIncierto(s);
    return false;
  }
  s.bTimbrado = true;

  // The stamp is stored: from here on a failure only leaves its text.
  std::optional<QString> textoQR;
  try {
    if (const auto q = AlmacenPac::DatosQRDocumento(*s.oConexion, serie, folio))
      textoQR = TextoQRCFDI(AjustesPac::Valor(s, AjustesPac::kVerificacionSAT), q->uuid, q->emisor, q->receptor,
                            q->total, q->sello);
  } catch (const ErrorBD&) {
  }
  ImagenQRDelTimbre(s, textoQR, serie, folio, &s.sErrorPAC);
  return true;
}

bool ProcesaTimbreATEB(Sesion& s, const QString& rutaXml, const QString& resultado, const QString& serie, int folio) {
  s.bTimbrado = false;
  const auto error = ContratoAteb::LeeErrorAteb(resultado);
  if (!error) return GuardaTimbreAteb(s, resultado, serie, folio);

  s.sErrorPAC = QStringLiteral("Problema: ") + TextoDocumento(serie, folio) + DescripcionesAteb(resultado);
  if (!ContratoAteb::EsYaTimbrado(*error)) {
    MarcaPacRechazo(s);
    return false;
  }

  // Stamped before: fetch that stamp. The refusal text stays as the note of why.
  const QString rechazo = s.sErrorPAC;
  const QString recuperado = RecuperaTimbreATEB(s, rutaXml, serie, folio);
  if (recuperado.contains(QLatin1String("Error"))) {
    // Stamped at Ateb but not recovered: only Ateb can give that stamp back.
    s.sErrorPAC = QStringLiteral("ProblemaRec: ") + TextoDocumento(serie, folio) + DescripcionesAteb(recuperado);
    MarcaTimbreIncierto(s);
    return false;
  }
  s.sErrorPAC = rechazo;
  return GuardaTimbreAteb(s, recuperado, serie, folio);
}

}  // namespace

QByteArray SobreAteb(ContratoAteb::Operacion operacion, const QString& espacio, const QString& usuario,
                     const QString& password, const QByteArray& documento) {
  return ContratoAteb::Sobre(ContratoAteb::De(operacion), espacio, usuario, password,
                             {QString::fromLatin1(documento.toBase64())});
}

QString DescripcionesAteb(const QString& resultado) {
  QString r;
  if (const auto error = ContratoAteb::LeeErrorAteb(resultado))
    for (const QString& d : error->descripciones) r += QStringLiteral("\r\n") + d;
  return r;
}

std::optional<QStringList> ValoresEncabezadoAteb(const QString& encabezado) {
  // Label and end mark of each value, in the order of the DATOS_RESPONSE columns;
  // a null end mark is the first ">" from the fifteenth character on.
  static const std::pair<const char*, const char*> kCortes[] = {
      {" trackId=", " RequestDateTime="}, {" RequestDateTime=", " IPCaller="}, {" IPCaller=", " ClienteId="},
      {" ClienteId=", " Estatus="},       {" Estatus=", " ID="},               {" ID=", " Detail="},
      {" Detail=", " Ambiente="},         {" Ambiente=", " xmlns="},           {" xmlns=", nullptr},
      {"CFDI Id=", " FechaHora="},        {" FechaHora=", " RFCEmisor="},      {" RFCEmisor=", " RFCReceptor="},
      {" RFCReceptor=", " />"}};
  QStringList valores;
  for (const auto& [etiqueta, marca] : kCortes) {
    const qsizetype i = encabezado.indexOf(QLatin1String(etiqueta));
    if (i < 0) {
      valores << QString();
      continue;
    }
    const qsizetype fin = marca ? encabezado.indexOf(QLatin1String(marca)) : encabezado.indexOf(QLatin1Char('>'), 14);
    if (fin < 0) return std::nullopt;
    // Between the quotes that follow the label and precede the end mark.
    const qsizetype inicio = i + qsizetype(qstrlen(etiqueta)) + 1;
    valores << (fin - 1 > inicio ? encabezado.mid(inicio, fin - 1 - inicio) : QString());
  }
  return valores;
}

bool TimbraATEB(Sesion& s, const QString& rutaXml, const QString& serie, int folio, const QString& soapAction,
                const QString& url) {
  const auto archivo = ServicioDfacture::LeeSinSaltos(rutaXml);
  if (!archivo) {
    s.sErrorPAC = QStringLiteral("No se pudo leer el archivo ") + rutaXml;
    return false;
  }
  std::optional<AlmacenPac::CuentaVarsis> cuenta;
  try {
    cuenta = AlmacenPac::CuentaPacVarsis(*s.oConexion);
  } catch (const ErrorBD& e) {
    s.sErrorPAC = e.texto;
    return false;
  }
  if (!cuenta) return false;
  if (!cuenta->usuario.isValid() || !cuenta->password.isValid()) {
    s.sErrorPAC = QStringLiteral("Debe especificar usuario y contraseña para timbrado, TRAMELOX");
    return false;
  }
  const std::optional<QString> password =
      AjustesPac::PasswordCuentaContribuyente(s, cuenta->usuario.toString(), cuenta->password.toString(), &s.sErrorPAC);
  if (!password) {
    MarcaPacInutilizable(s);
    return false;
  }
  constexpr auto kOperacion = ContratoAteb::Operacion::GeneraTimbre;
  const QByteArray sobre = SobreAteb(kOperacion, ContratoAteb::Espacio(s, kOperacion), cuenta->usuario.toString(),
                                     *password, *archivo);
  s.sErrorPAC.clear();

  const RespuestaHttp r = EnviaConEspera(s, kTituloEnviandoSAT, url, soapAction, sobre);
  s.sStatusHTTP = r.StatusHTTP();
  if (r.bErrorTransporte) {
    s.sErrorPAC = r.TextoErrorTransporte();
    if (PostIncierto(r)) MarcaTimbreIncierto(s);
    return false;
  }
  if (r.iStatus != 200) {
    s.sErrorPAC = r.TextoErrorEstado() + QStringLiteral("Al Timbrar la Factura: ") + serie + QString::number(folio);
    // A gateway's status or a page that is not the PAC's: it may have stamped.
    if (PostIncierto(r)) MarcaTimbreIncierto(s);
    return false;
  }
  const QString texto = r.Texto();
  DocumentoXml d;
  if (!d.CargaBytes(r.cuerpo)) {
    // An empty or cut answer: Ateb may have stamped the document.
    MarcaTimbreIncierto(s);
    s.sErrorPAC = QStringLiteral("Ocurrió un error al procesar la respuesta XML del Web Service Error Code: %1 Razón:  %2")
                      .arg(d.CodigoError())
                      .arg(d.RazonError());
    return false;
  }
  const auto falla = [&](const QString& descripcion) {
    s.sErrorPAC = QStringLiteral(" Error: 424\r\nDescripción") + descripcion;
    return false;
  };
  const ContratoAteb::DefOperacion& op = ContratoAteb::De(kOperacion);
  const QString rutaResultado = ContratoAteb::RutaResultado(op);
  const auto resultado = d.TextoDe(rutaResultado);
  // A SOAP fault or any other answer without the stamp's result.
  if (!resultado) {
    s.sErrorPAC = RespuestaPacIlegible(kPacAteb, serie, folio, d);
    return false;
  }

  // Ateb's response header is kept with the document, refusals included.
  if (texto.contains(QLatin1String("ResponseHeader"))) {
    const qsizetype inicio = texto.indexOf(QLatin1String("<soap:Header>"));
    const qsizetype cierre = texto.indexOf(QLatin1String("</soap:Header>"));
    if (inicio < 0 || cierre < inicio) return falla(QStringLiteral("La respuesta no contiene el encabezado completo"));
    const QString encabezado = texto.mid(inicio, cierre + 14 - inicio);
    const auto valores = ValoresEncabezadoAteb(encabezado);
    if (!valores) return falla(QStringLiteral("El encabezado de la respuesta no se pudo leer"));
    try {
      AlmacenPac::GuardaEncabezadoAteb(*s.oConexion, serie, folio, encabezado, *valores);
    } catch (const ErrorBD&) {
    }
  }

  QString valor = *resultado;
  if (valor.isEmpty()) {
    const QString nombre = QString::fromLatin1(op.nombre) + QStringLiteral("Result>");
    const QString abre = QLatin1Char('<') + nombre, cierra = QStringLiteral("</") + nombre;
    const qsizetype i = texto.indexOf(abre);
    const qsizetype f = i < 0 ? -1 : texto.indexOf(cierra, i + abre.size());
    if (f >= 0) valor = texto.mid(i + abre.size(), f - i - abre.size());
  }
  return ProcesaTimbreATEB(s, rutaXml, valor, serie, folio);
}
