#include "pac/RotacionPacs.h"

#include <QSet>
#include <mutex>
#include <optional>
#include <set>

#include "pac/AjustesPac.h"
#include "pac/AlmacenPac.h"
#include "pac/ContratoAteb.h"
#include "pac/RespuestaPac.h"
#include "pac/ServicioDfacture.h"
#include "pac/TimbradoAteb.h"
#include "pac/TimbradoRetencionAteb.h"
#include "pac/TimbradoDfacture.h"
#include "pac/TimbradoProdigia.h"
#include "platform/db/Conexion.h"
#include "platform/http/ClienteHttp.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"

namespace {

constexpr int kIntentosMaximos = 4;

// The installation settings' address of each PAC service: its path on the
// Prodigia host, the Dfacture operation whose SOAP action it takes (none: the
// Dfacture adapter names its own), and Ateb's address setting with the
// operation whose SOAP action it takes.
struct DireccionPredeterminada {
  AlmacenPac::Servicio servicio;
  const char* rutaProdigia;
  std::optional<ContratoDfacture::Op> operacionDfacture;
  const char* ajusteAteb = nullptr;
  std::optional<ContratoAteb::Operacion> operacionAteb = std::nullopt;
};
const DireccionPredeterminada kPredeterminadas[] = {
    {AlmacenPac::Servicio::Timbrado, "/servicio/Timbrado4.0", std::nullopt, AjustesPac::kAtebTimbradoDireccion,
     ContratoAteb::Operacion::GeneraTimbre},
    {AlmacenPac::Servicio::Cancelacion, "/servicio/Timbrado4.0", ContratoDfacture::Op::CancelarCFDI,
     AjustesPac::kAtebCancelacionCFDIDireccion, ContratoAteb::Operacion::CancelaCFDIs},
    {AlmacenPac::Servicio::TimbradoRetencion, "/PadeApp/TimbradoRet2.0", std::nullopt,
     AjustesPac::kAtebTimbradoRetencionesDireccion, ContratoAteb::Operacion::GeneraTimbreRetencion},
    {AlmacenPac::Servicio::CancelacionRetencion, "/PadeApp/TimbradoRet2.0", ContratoDfacture::Op::CancelacionRetenciones,
     AjustesPac::kAtebCancelacionRetencionesDireccion, ContratoAteb::Operacion::CancelacionSimple},
};

// What differs between the CFDI and the withholding dispatch.
struct ClaseTimbrado {
  AlmacenPac::Servicio servicio;
  QString Sesion::*error;
  bool Sesion::*timbrado;
  bool terminaCon200;
  QMap<QString, AdaptadorTimbrado> AdaptadoresPac::*adaptadores;
};

const ClaseTimbrado kCFDI{AlmacenPac::Servicio::Timbrado, &Sesion::sErrorPAC, &Sesion::bTimbrado, true,
                          &AdaptadoresPac::cfdi};
const ClaseTimbrado kRetencion{AlmacenPac::Servicio::TimbradoRetencion, &Sesion::sErrorPACRet, &Sesion::bTimbradoRet,
                               false, &AdaptadoresPac::retencion};

// A PAC whose adapter this installation does not have fails its attempt.
bool SinAdaptador(Sesion& s, const ClaseTimbrado& clase, const QString& pac) {
  s.*clase.error = QStringLiteral("No hay un adaptador de timbrado para el PAC ") + pac;
  return false;
}

// What the user reads when a PAC may have stamped the document but its answer
// never arrived whole: the document is left unstamped and issuing it again asks
// that same PAC, whose "already stamped" answer gives the stamp back.
QString TextoTimbreIncierto(const QString& pac, const QString& serie, int folio, const QString& detalle) {
  QString t = QStringLiteral("No se recibió una respuesta completa del PAC %1 para el documento %2%3: el PAC pudo haber "
                             "timbrado el documento. Vuelva a emitir este mismo documento (serie y folio) para recuperar "
                             "el timbre; no capture otro documento para la misma operación. No se envió a otro PAC "
                             "para no timbrarlo dos veces.")
                  .arg(pac, serie.trimmed())
                  .arg(folio);
  if (!detalle.isEmpty()) t += QStringLiteral("\r\n") + detalle;
  return t;
}

// What the user reads when the document was sent before to a PAC that may hold
// its stamp and that PAC has not given it back in this call.
QString TextoPacAnterior(const QString& pac, const QString& serie, int folio, const QString& detalle) {
  QString t = QStringLiteral("El documento %2%3 sigue sin timbrar. Ya se había enviado al PAC %1, que pudo haberlo "
                             "timbrado: sólo ese PAC puede entregar su timbre, y no respondió con él esta vez. Intente "
                             "de nuevo más tarde; no se envió a otro PAC para no timbrarlo dos veces.")
                  .arg(pac, serie.trimmed())
                  .arg(folio);
  if (!detalle.isEmpty()) t += QStringLiteral("\r\n") + detalle;
  return t;
}

// What the user reads when a PAC answered a document sent before with a
// refusal: it did not stamp it, and its own code and text say what to change.
QString TextoRechazoPac(const QString& pac, const QString& serie, int folio, const QString& detalle) {
  QString t = QStringLiteral("El PAC %1 rechazó el documento %2%3 y no lo timbró. Corrija en el documento lo que "
                             "indica el PAC con su código y vuelva a timbrarlo.")
                  .arg(pac, serie.trimmed())
                  .arg(folio);
  if (!detalle.isEmpty()) t += QStringLiteral("\r\n") + detalle;
  return t;
}

// The UUID of the document's stored stamp; empty while it has none.
QString UuidGuardado(Sesion& s, const QString& serie, int folio) {
  return AlmacenPac::UuidDe(*s.oConexion, serie, folio).value_or(QString()).trimmed();
}

bool TimbraMultiPac(Sesion& s, const ClaseTimbrado& clase, const QString& rutaXml, const QString& serie, int folio,
                    const AdaptadoresPac& adaptadores) {
  s.*clase.timbrado = false;
  s.*clase.error = QString();
  OlvidaTimbreIncierto(s);
  try {
    // A document that already holds a stamp is never posted again: a PAC would
    // make it a second CFDI.
    if (!UuidGuardado(s, serie, folio).isEmpty()) {
      s.*clase.timbrado = true;
      return true;
    }
    // A document sent before (a program that stopped before the answer was
    // stored, an answer that never arrived, a retry from the documents browser)
    // may be stamped at the PAC it was sent to, whatever that PAC answers now:
    // only that PAC is asked, and its "already stamped" answer gives the stamp
    // back. Within one call, once a PAC may have stamped the document, no other
    // PAC is asked either.
    QString pacAnterior;
    bool enviadoAntes = false;
    try {
      pacAnterior = AlmacenPac::UltimoPac(*s.oConexion, serie, folio);
      enviadoAntes = !pacAnterior.isEmpty();
      // A PAC that answered the last post with a refusal holds no stamp of it.
      if (enviadoAntes && !AlmacenPac::EnvioIncierto(*s.oConexion, serie, folio)) pacAnterior.clear();
    } catch (const ErrorBD&) {
    }
    QString pacIncierto = pacAnterior;
    QString pacRechazo;  // the last attempt's PAC when it answered with its refusal
    const QStringList lista = CargaRotacionPacs(s);
    bool resultado = false;
    qsizetype posicion = 0;
    QSet<QString> inutilizables;
    for (int intento = 0; intento < kIntentosMaximos; ++intento) {
      QString pac = pacIncierto;
      for (qsizetype vistos = 0; pac.isEmpty() && vistos < lista.size(); ++vistos) {
        if (!inutilizables.contains(lista.at(posicion))) pac = lista.at(posicion);
        posicion = (posicion + 1) % lista.size();
      }
      if (pac.isEmpty() || inutilizables.contains(pac)) break;
      // Each PAC is posted at its own address only; without one the post fails
      // at once and never reaches another PAC's service.
      const DireccionPac direccion = DireccionServicioPac(s, pac, clase.servicio);
      s.sStatusHTTP.clear();
      OlvidaTimbreIncierto(s);
      OlvidaPacInutilizable(s);
      OlvidaPacRechazo(s);
      try {
        AlmacenPac::AnotaEnvio(*s.oConexion, serie, folio, pac);
      } catch (const ErrorBD&) {
        // Without the column the attempt is still made; only the recovery after a
        // crash is lost.
      }
      const auto adaptador = (adaptadores.*clase.adaptadores).value(pac);
      resultado = adaptador ? adaptador(s, rutaXml, serie, folio, direccion.soap, direccion.url) : SinAdaptador(s, clase, pac);
      // A stamp that was stored is the document's stamp, whatever failed after it.
      resultado = resultado || s.*clase.timbrado;
      if (!resultado && !UuidGuardado(s, serie, folio).isEmpty()) {
        // The document got its stamp meanwhile (another workstation): that one
        // stays, and a different one this PAC gave was refused and logged.
        resultado = s.*clase.timbrado = true;
        OlvidaTimbreIncierto(s);
        s.*clase.error = QStringLiteral("El documento %1%2 ya tenía su timbre (UUID %3); el PAC %4 no lo reemplazó: "
                                        "un timbre distinto que haya entregado no se guardó y quedó en la bitácora "
                                        "del programa.")
                             .arg(serie.trimmed())
                             .arg(folio)
                             .arg(UuidGuardado(s, serie, folio), pac);
      }
      if (!resultado && PacInutilizable(s)) inutilizables.insert(pac);
      const bool incierto = !resultado && TimbreIncierto(s);
      if (incierto) pacIncierto = pac;
      AlmacenPac::AnotaIntento(*s.oConexion, serie, folio, pac, s.*clase.error);
      // A PAC that answered with its refusal did not stamp the document,
      // whatever an earlier post to it left uncertain.
      pacRechazo = !resultado && !incierto && PacRechazo(s) ? pac : QString();
      if (!pacRechazo.isEmpty()) {
        AlmacenPac::AnotaRechazo(*s.oConexion, serie, folio);
        if (pac == pacIncierto) pacIncierto.clear();
      }
      // A refusal the PAC answered with status 200 ends the CFDI dispatch.
      if (resultado || (!incierto && clase.terminaCon200 && s.sStatusHTTP == QLatin1String("200"))) break;
    }
    // A retry refused: the user reads that the PAC refused it, not that it may hold a stamp.
    if (!resultado && !pacRechazo.isEmpty() && pacIncierto.isEmpty() && enviadoAntes) {
      s.*clase.error = TextoRechazoPac(pacRechazo, serie, folio, s.*clase.error);
      AlmacenPac::AnotaIntento(*s.oConexion, serie, folio, pacRechazo, s.*clase.error);
    }
    if (!resultado && !pacIncierto.isEmpty()) {
      MarcaTimbreIncierto(s);
      s.*clase.error = pacIncierto == pacAnterior && !pacAnterior.isEmpty()
                           ? TextoPacAnterior(pacIncierto, serie, folio, s.*clase.error)
                           : TextoTimbreIncierto(pacIncierto, serie, folio, s.*clase.error);
      AlmacenPac::AnotaIntento(*s.oConexion, serie, folio, pacIncierto, s.*clase.error);
    }
    return resultado;
  } catch (const ErrorBD& e) {
    if ((s.*clase.error).isEmpty()) s.*clase.error = e.texto;
    return s.*clase.timbrado;
  }
}

}  // namespace

QStringList CargaRotacionPacs(Sesion& s) {
  QStringList lista;
  auto agrega = [&lista](const QString& pac) {
    const QString nombre = pac.trimmed().toUpper();
    if ((nombre == kPacAteb || nombre == kPacDfacture || nombre == kPacProdigia) && !lista.contains(nombre))
      lista << nombre;
  };
  if (AjustesPac::Valor(s, AjustesPac::kConfiguracionDireccion).isEmpty()) {
    for (const QString& pac : AjustesPac::Valor(s, AjustesPac::kRotacionPacs).split(u';', Qt::SkipEmptyParts))
      agrega(pac);
    if (!lista.isEmpty()) return lista;
  }
  try {
    for (const QString& pac : AlmacenPac::PacsActivos(*s.oConexion)) {
      const QString nombre = pac.toUpper();
      if (nombre == kPacAteb || nombre == kPacDfacture || nombre == kPacProdigia) lista << nombre;
    }
  } catch (const ErrorBD&) {
    lista.clear();
  }
  if (lista.isEmpty()) lista << kPacDfacture;
  return lista;
}

DireccionPac DireccionServicioPac(Sesion& s, const QString& pac, AlmacenPac::Servicio servicio) {
  const AlmacenPac::Endpoint e = AlmacenPac::EndpointDe(*s.oConexion, pac, servicio);
  DireccionPac d{e.soap.toString().trimmed(), e.post.toString().trimmed()};
  const DireccionPredeterminada* p = nullptr;
  for (const DireccionPredeterminada& c : kPredeterminadas)
    if (c.servicio == servicio) p = &c;
  const QString nombre = pac.trimmed().toUpper();
  if (nombre == kPacDfacture) {
    const ServicioDfacture::Cuenta cuenta = ServicioDfacture::LeeCuenta(s);
    if (d.url.isEmpty() && !cuenta.direccion.trimmed().isEmpty()) d.url = ServicioDfacture::Url(cuenta);
    if (d.soap.isEmpty() && p->operacionDfacture)
      d.soap = ServicioDfacture::AccionSoap(cuenta, *p->operacionDfacture);
  } else if (nombre == kPacProdigia && d.url.isEmpty()) {
    const QString host = AjustesPac::Valor(s, AjustesPac::kProdigiaDireccion).trimmed();
    if (!host.isEmpty()) d.url = host + QLatin1String(p->rutaProdigia);
  } else if (nombre == kPacAteb && p->ajusteAteb && d.url.isEmpty()) {
    // Without its row, Ateb's address of the service and its operation's action
    // in the service's namespace.
    d.url = AjustesPac::Valor(s, p->ajusteAteb);
    if (!d.url.isEmpty() && d.soap.isEmpty()) {
      const ContratoAteb::Operacion op = *p->operacionAteb;
      d.soap = ContratoAteb::AccionSoap(ContratoAteb::Espacio(s, op), QLatin1String(ContratoAteb::De(op).nombre));
    }
  }
  return d;
}

AdaptadoresPac AdaptadoresPac::Predeterminados() {
  AdaptadoresPac a;
  a.cfdi.insert(kPacAteb, &TimbraATEB);
  a.cfdi.insert(kPacDfacture, &TimbraDfacture);
  a.cfdi.insert(kPacProdigia, &TimbraProdigia);
  a.retencion.insert(kPacAteb, &TimbraRetencionATEB);
  a.retencion.insert(kPacDfacture, &TimbraRetencionDfacture);
  a.retencion.insert(kPacProdigia, &TimbraRetencionProdigia);
  return a;
}

bool TimbraCFDIMultiPac(Sesion& s, const QString& rutaXml, const QString& serie, int folio,
                        const AdaptadoresPac& adaptadores) {
  return TimbraMultiPac(s, kCFDI, rutaXml, serie, folio, adaptadores);
}

bool TimbraRetencionMultiPac(Sesion& s, const QString& rutaXml, const QString& serie, int folio,
                             const AdaptadoresPac& adaptadores) {
  return TimbraMultiPac(s, kRetencion, rutaXml, serie, folio, adaptadores);
}

namespace {
// Sessions carrying a mark of their last stamping attempt.
class MarcaSesiones {
public:
  void Pon(const Sesion& s) {
    std::lock_guard<std::mutex> l(candado_);
    sesiones_.insert(&s);
  }
  bool Tiene(const Sesion& s) {
    std::lock_guard<std::mutex> l(candado_);
    return sesiones_.count(&s) > 0;
  }
  void Quita(const Sesion& s) {
    std::lock_guard<std::mutex> l(candado_);
    sesiones_.erase(&s);
  }

private:
  std::mutex candado_;
  std::set<const Sesion*> sesiones_;
};

MarcaSesiones inciertos;
MarcaSesiones pacsInutilizables;
MarcaSesiones rechazos;
}  // namespace

void MarcaTimbreIncierto(Sesion& s) { inciertos.Pon(s); }
bool TimbreIncierto(const Sesion& s) { return inciertos.Tiene(s); }
void OlvidaTimbreIncierto(Sesion& s) { inciertos.Quita(s); }

void MarcaPacRechazo(Sesion& s) { rechazos.Pon(s); }
bool PacRechazo(const Sesion& s) { return rechazos.Tiene(s); }
void OlvidaPacRechazo(Sesion& s) { rechazos.Quita(s); }

void MarcaPacInutilizable(Sesion& s) { pacsInutilizables.Pon(s); }
bool PacInutilizable(const Sesion& s) { return pacsInutilizables.Tiene(s); }
void OlvidaPacInutilizable(Sesion& s) { pacsInutilizables.Quita(s); }

QString RespuestaPacIlegible(const QString& pac, const QString& serie, int folio) {
  return QStringLiteral("No se pudo leer la respuesta del PAC %1: no trae el resultado del timbrado. El documento %2%3 "
                        "quedó sin timbrar; vuelva a timbrarlo desde Documentos con \"Visualizar PDF\" en su renglón.")
      .arg(pac, serie.trimmed())
      .arg(folio);
}

QString RespuestaPacIlegible(const QString& pac, const QString& serie, int folio, const DocumentoXml& respuesta) {
  const auto falla = RespuestaPac::LeeFallaSoap(respuesta);
  if (!falla) return RespuestaPacIlegible(pac, serie, folio);
  return RespuestaPac::TextoFallaSoap(pac, *falla) +
         QStringLiteral(" El documento %1%2 quedó sin timbrar; vuelva a timbrarlo desde Documentos con \"Visualizar "
                        "PDF\" en su renglón.")
             .arg(serie.trimmed())
             .arg(folio);
}

bool PostIncierto(const RespuestaHttp& r) {
  if (r.bErrorTransporte) return r.bSolicitudEnviada;
  if (r.iStatus == 200) return false;
  // A gateway's status: the PAC behind it may have stamped the document.
  if (r.iStatus == 502 || r.iStatus == 503 || r.iStatus == 504) return true;
  // Any other status is the PAC's own refusal only when its SOAP service wrote
  // the body (a SOAP envelope, a fault); a page from a proxy, a balancer or a
  // web server in front of it says nothing of what the PAC did.
  DocumentoXml d;
  return !d.CargaBytes(r.cuerpo) || d.Raiz().Nombre().section(u':', -1) != QLatin1String("Envelope");
}

void RegistraConsumoTimbre(Sesion& s) {
  try {
    AlmacenPac::CuentaTimbre(*s.oConexion, s.sRFCContribuyente, s.sNombrePC);
  } catch (const ErrorBD&) {
  }
}
