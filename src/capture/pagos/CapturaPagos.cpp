#include "capture/pagos/CapturaPagos.h"

#include <QRegularExpression>
#include "capture/emision/ChequeosDocumento.h"
#include "capture/pagos/CuentasPago.h"
#include "capture/pagos/TotalesPagos.h"
#include "capture/partidas/AlmacenPartidas.h"
#include "capture/partidas/LineasFactura.h"
#include "catalogs/CatalogosSat.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"

namespace {

const QString kTitulo = QStringLiteral("TRAMELOX");
const QString kYaRegistrado = QStringLiteral("Ese documento ya está registrado.");
const QString kNoPermitePagos =
    QStringLiteral("El Tipo de Documento no permite Pagos, ya que es Diferente a un Ingreso o Egreso.");

Rechazo Simple(const QString& control, const QString& texto) { return Rechazo{control, texto, kTitulo, Icono::Ninguno, false}; }

// A payment applies only to a document paid in parts (PPD): one without a
// method, or paid in one exhibition, is refused with its message.
bool AdmitePago(const DocumentoSistema& doc, Mensajes& m) {
  if (!doc.metodoPago) {
    m.Muestra(QStringLiteral("El Documento no cuenta con un Método de Pago, por lo que no se le puede aplicar un Pago."),
              kTitulo, Icono::Exclamacion);
    return false;
  }
  if (*doc.metodoPago == QLatin1String("PUE") || *doc.metodoPago == QStringLiteral("Pago en una sola exhibición")) {
    m.Muestra(QStringLiteral("El Documento tiene un Método de Pago: ") + *doc.metodoPago +
                  QStringLiteral(", por lo que no se le puede aplicar un Pago."),
              kTitulo, Icono::Exclamacion);
    return false;
  }
  return true;
}

}  // namespace

CapturaPagos::CapturaPagos(Sesion& s) : s_(s) {}

AlmacenPagos CapturaPagos::Almacen() { return AlmacenPagos(*s_.oConexion, s_.sUsuario); }

void CapturaPagos::ReportaError(const ErrorBD& e) {
  s_.mensajes->Muestra(QStringLiteral("Ha ocurrido un error, inténtelo nuevamente: ") + e.texto, kTitulo, Icono::Critico);
}

QString CapturaPagos::MonedaNueva() {
  if (monedaNueva_.isEmpty()) {
    try {
      Registros r = s_.oConexion->Consulta("SELECT C_MONEDA, DESCRIPCION FROM CAT_MONEDA WHERE C_MONEDA = 'MXN'");
      if (r.Siguiente()) monedaNueva_ = r.Texto("C_MONEDA") + QStringLiteral(" - ") + r.Texto("DESCRIPCION");
    } catch (const ErrorBD&) {
    }
  }
  return monedaNueva_;
}

// ---- Payments ----

void CapturaPagos::Inicia() {
  pagos.clear();
  documentos.clear();
  Control_RP = 0;
  partidaIDPago = 0;
  FolioTempDRPago = 0;
  partidaIDDR = 0;
  AgregaRenglonPago();
  CalculaTotalesPagos();
}

void CapturaPagos::AgregaRenglonPago() {
  PagoCapturado p;
  p.controlRP = ++Control_RP;
  p.fecha = QDate::currentDate();
  p.moneda = MonedaNueva();
  // A payment in pesos is at rate 1 from the start, so the totals count it.
  p.tipoCambio = p.moneda.startsWith(QLatin1String("MXN")) ? Decimal(1) : Decimal(0);
  pagos.push_back(p);
  partidaIDPago = PartidaPago();
  documentos.clear();
  Avisa(alCambiarPagos);
  Avisa(alCambiarDocumentos);
  Avisa(alCambiarPagoActual);
}

std::optional<Rechazo> CapturaPagos::ValidaPagoActual() {
  if (partidaIDPago < 1) return std::nullopt;
  PagoCapturado& p = Actual();
  const QString n = QString::number(partidaIDPago);
  auto falla = [this](Rechazo r) -> std::optional<Rechazo> {
    s_.mensajes->Muestra(r.texto, r.titulo, r.icono);
    return r;
  };
  if (p.formaPago.trimmed().isEmpty())
    return falla(Simple(QStringLiteral("txtFormaDePagoP"), QStringLiteral("Seleccione una Forma de Pago para el Pago ") + n));
  if (p.moneda.trimmed().isEmpty())
    return falla(Rechazo{QStringLiteral("txtMonedaP"), QStringLiteral("El campo MonedaP es requerido"),
                         QStringLiteral("TRAMELOX (Validando  el campo MonedaP)"), Icono::Exclamacion, true});
  if (p.moneda == QLatin1String("MXN - Peso Mexicano")) {
    if (p.tipoCambio != Decimal(1)) {
      p.tipoCambio = Decimal(1);
      Avisa(alCambiarPagoActual);
      Avisa(alCambiarPagos);
      CalculaTotalesPagos();
    }
  } else if (p.tipoCambio.EsCero()) {
    return falla(Simple(QStringLiteral("TDBTipoCambioP"), QStringLiteral("El Tipo de Cambio no puede ser Cero")));
  } else if (p.tipoCambio == Decimal(1) && p.moneda.section(QStringLiteral(" - "), 0, 0).trimmed() != u"MXN") {
    // 1 is the peso's own rate: no PAC stamps another currency at it without a confirmation key.
    return falla(Simple(QStringLiteral("TDBTipoCambioP"),
                        QStringLiteral("El Tipo de Cambio de una moneda distinta de MXN no puede ser 1: escriba el del "
                                       "día del pago")));
  }
  if (p.monto.EsCero())
    return falla(Simple(QString(), QStringLiteral("El Monto del Pago ") + n + QStringLiteral(" es Requerido")));
  const Rechazo rfc{QString(), QStringLiteral("Configuración del RFC no válida"), QStringLiteral("TRAMELOX (validando RFC)"),
                    Icono::Exclamacion, true};
  if (!p.rfcEmisorCtaOrd.trimmed().isEmpty() && !EsRFCValido(p.rfcEmisorCtaOrd.trimmed())) {
    Rechazo r = rfc;
    r.control = QStringLiteral("txtRFCEmisorCtaOrd");
    return falla(r);
  }
  if (p.rfcEmisorCtaOrd.trimmed() == QLatin1String("XEXX010101000") && p.nomBancoOrdExt.trimmed().isEmpty())
    return falla(Simple(QStringLiteral("txtNomBancoOrdExt"),
                        QStringLiteral("El campo Nombre del Banco Ordenante es requerido")));
  if (!p.rfcEmisorCtaBen.trimmed().isEmpty() && !EsRFCValido(p.rfcEmisorCtaBen.trimmed())) {
    Rechazo r = rfc;
    r.control = QStringLiteral("txtRFCEmisorCtaBen");
    return falla(r);
  }
  if (!p.tipoCadPago.trimmed().isEmpty() && p.cadPago.isEmpty())
    return falla(Simple(QStringLiteral("txtCadPago"), QStringLiteral("El campo Cadena Pago es requerido")));
  // The accounts against their form of payment's patterns in c_FormaPago, as the SAT's rules check them at issue.
  if (const QString r = RevisaCuentaPago(*s_.oConexion, p.formaPago, p.ctaOrdenante.trimmed(), true); !r.isEmpty())
    return falla(Simple(QStringLiteral("txtCtaOrdenante"), QStringLiteral("La cuenta Ordenante") + r));
  if (const QString r = RevisaCuentaPago(*s_.oConexion, p.formaPago, p.ctaBeneficiario.trimmed(), false); !r.isEmpty())
    return falla(Simple(QStringLiteral("txtCtaBeneficiario"), QStringLiteral("La cuenta Beneficiario") + r));
  if (documentos.empty())
    return falla(Simple(QStringLiteral("MSFGDR"),
                        QStringLiteral("No se han ingresado Documentos relacionados al pago ") + n + QStringLiteral(".")));
  return std::nullopt;
}

std::optional<Rechazo> CapturaPagos::NuevoPago() {
  if (auto r = ValidaPagoActual()) return r;
  AgregaRenglonPago();
  return std::nullopt;
}

std::optional<Rechazo> CapturaPagos::SeleccionaPago(int fila) {
  if (fila < 1 || fila > PartidaPago()) return std::nullopt;
  if (fila != partidaIDPago)
    if (auto r = ValidaPagoActual()) {
      Avisa(alCambiarPagos);  // the selection goes back to the payment being edited
      return r;
    }
  CargaPagoDeLista(fila);
  return std::nullopt;
}

bool CapturaPagos::CargaPagoDeLista(int fila) {
  if (fila < 1 || fila > PartidaPago()) return false;
  std::vector<DocumentoPago> nuevos;
  if (FolioTempDRPago != 0) {
    try {
      nuevos = Almacen().Documentos(FolioTempDRPago, pagos.at(fila - 1).controlRP);
    } catch (const ErrorBD& e) {
      ReportaError(e);
      return false;
    }
  }
  partidaIDPago = fila;
  documentos = std::move(nuevos);
  Avisa(alCambiarPagos);
  Avisa(alCambiarPagoActual);
  Avisa(alCambiarDocumentos);
  return true;
}

bool CapturaPagos::EliminaPago(int fila) {
  if (fila < 1 || fila > PartidaPago()) return false;
  const int k = pagos.at(fila - 1).controlRP;
  if (FolioTempDRPago != 0) {
    try {
      Transaccion t(*s_.oConexion);
      Almacen().BorraPago(FolioTempDRPago, k);
      t.Confirma();
    } catch (const ErrorBD& e) {
      ReportaError(e);
      return false;
    }
  }
  if (PartidaPago() < 2) {
    // The list is never left empty: a fresh payment takes the deleted one's place.
    PagoCapturado p;
    p.controlRP = ++Control_RP;
    p.fecha = QDate::currentDate();
    p.moneda = MonedaNueva();
    p.tipoCambio = p.moneda.startsWith(QLatin1String("MXN")) ? Decimal(1) : Decimal(0);
    pagos.push_back(p);
  }
  pagos.erase(pagos.begin() + (fila - 1));
  if (partidaIDPago > PartidaPago()) partidaIDPago = PartidaPago();
  if (partidaIDPago < 1) partidaIDPago = 1;
  CargaPagoDeLista(partidaIDPago);
  CalculaTotalesPagos();
  return true;
}

bool CapturaPagos::PagoVacio(int fila) {
  if (fila < 1 || fila > PartidaPago()) return false;
  const PagoCapturado& p = pagos.at(fila - 1);
  if (!p.formaPago.trimmed().isEmpty() || !p.monto.EsCero()) return false;
  for (const QString* texto : {&p.numOperacion, &p.rfcEmisorCtaOrd, &p.nomBancoOrdExt, &p.ctaOrdenante,
                               &p.rfcEmisorCtaBen, &p.ctaBeneficiario, &p.tipoCadPago, &p.certPago, &p.cadPago,
                               &p.selloPago})
    if (!texto->trimmed().isEmpty()) return false;
  if (fila == partidaIDPago) return documentos.empty();
  if (FolioTempDRPago == 0) return true;
  try {
    return Almacen().Documentos(FolioTempDRPago, p.controlRP).empty();
  } catch (const ErrorBD& e) {
    ReportaError(e);
    return false;
  }
}

void CapturaPagos::QuitaPagosVacios() {
  for (int fila = PartidaPago(); fila >= 1 && PartidaPago() > 1; --fila)
    if (PagoVacio(fila)) EliminaPago(fila);
}

void CapturaPagos::BorraTemporales() {
  if (FolioTempDRPago == 0) return;
  try {
    Transaccion t(*s_.oConexion);
    Almacen().BorraCaptura(FolioTempDRPago);
    AlmacenPartidas(*s_.oConexion, s_.sUsuario).LiberaFolio(TablaTemporal::PagosDR, FolioTempDRPago);
    t.Confirma();
    FolioTempDRPago = 0;
  } catch (const ErrorBD& e) {
    ReportaError(e);
  }
}

void CapturaPagos::Reinicia() {
  BorraTemporales();
  Inicia();
}

// ---- Related documents ----

bool CapturaPagos::VerificaExisteDocPago(const QString& uuid) const {
  // Folios fiscales compare without regard to case.
  return std::any_of(documentos.begin(), documentos.end(), [&](const DocumentoPago& d) {
    return d.idDocumento.compare(uuid, Qt::CaseInsensitive) == 0;
  });
}

void CapturaPagos::CalculaMontoPago() {
  if (documentos.empty() || partidaIDPago < 1) return;
  Decimal monto;
  for (const DocumentoPago& d : documentos)
    if (!d.equivalenciaDR.EsCero()) monto += d.impPagado / d.equivalenciaDR;  // a zero equivalence is never a divisor
  Actual().monto = monto;
  Avisa(alCambiarPagoActual);
  Avisa(alCambiarPagos);
}

void CapturaPagos::CalculaTotalesPagos() {
  std::vector<AlmacenPagos::ImpuestoCaptura> impuestos;
  if (FolioTempDRPago != 0) {
    try {
      impuestos = Almacen().ImpuestosCaptura(FolioTempDRPago);
    } catch (const ErrorBD& e) {
      ReportaError(e);
      return;
    }
  }
  totales = ::CalculaTotalesPagos(pagos, impuestos);
  Avisa(alCambiarTotales);
}

DocumentoPago CapturaPagos::DeDocumentoSistema(const DocumentoSistema& doc) {
  Conexion& c = *s_.oConexion;
  DocumentoPago d;
  d.idDocumento = doc.uuid;
  d.serieF = doc.serie;
  d.folioF = doc.folio;
  const auto ultima = Almacen().UltimaParcialidad(doc.serie, doc.folio);
  d.numParcialidad = ultima ? ultima->numero + 1 : 1;
  d.impSaldoAnt = (ultima ? ultima->saldoInsoluto : doc.total).Redondea(2);
  d.impPagado = d.impSaldoAnt;
  d.impSaldoInsoluto = Decimal(0);
  d.monedaDR = ObtenerClaveCatalogo(c, doc.moneda, kCatMoneda);
  d.tipoCambioDR = doc.tipoCambio.Redondea(6);
  d.metodoPagoDR = ObtenerClaveCatalogo(c, doc.metodoPago.value_or(QString()), kCatMetodoPago);
  d.estaEnElSistema = 1;
  d.equivalenciaDR = Decimal(1);
  d.objetoImpDR = QStringLiteral("02");
  return d;
}

bool CapturaPagos::EscribeDocumento(DocumentoPago d) {
  if (partidaIDPago < 1) return false;
  const int control = ControlActual();
  int folio = FolioTempDRPago;
  bool nuevo = false;
  try {
    if (folio == 0) {
      folio = TomaFolioTemp(s_, TablaTemporal::PagosDR);
      nuevo = true;
    }
    Transaccion t(*s_.oConexion);
    AlmacenPagos a = Almacen();
    d.partida = a.SiguientePartida(folio, control);
    a.InsertaDocumento(folio, control, d);
    if (d.estaEnElSistema == 1) a.PrecargaImpuestosDR(d.serieF, d.folioF, folio, d.partida, control);
    t.Confirma();
  } catch (const ErrorBD& e) {
    if (nuevo) {
      try {
        AlmacenPartidas(*s_.oConexion, s_.sUsuario).LiberaFolio(TablaTemporal::PagosDR, folio);
      } catch (const ErrorBD&) {
      }
    }
    ReportaError(e);
    return false;
  }
  FolioTempDRPago = folio;
  documentos.push_back(d);
  Avisa(alCambiarDocumentos);
  ProponeMonedaDe(d);
  return true;
}

void CapturaPagos::ProponeMonedaDe(const DocumentoPago& d) {
  const QString clave = d.monedaDR.trimmed();
  if (clave.isEmpty() || clave == QLatin1String("MXN") || partidaIDPago < 1) return;
  if (documentos.size() != 1) return;  // the payment's documents: this one alone
  PagoCapturado& p = Actual();
  if (!p.moneda.startsWith(QLatin1String("MXN")) || p.tipoCambio != Decimal(1)) return;
  try {
    Registros r = s_.oConexion->Consulta("SELECT C_MONEDA, DESCRIPCION FROM CAT_MONEDA WHERE C_MONEDA = ?", {clave});
    if (!r.Siguiente()) return;
    p.moneda = r.Texto("C_MONEDA") + QStringLiteral(" - ") + r.Texto("DESCRIPCION");
  } catch (const ErrorBD&) {
    return;
  }
  p.tipoCambio = Decimal(0);
  Avisa(alCambiarPagos);
  Avisa(alCambiarPagoActual);
  Avisa(alPedirTipoCambio);
}

bool CapturaPagos::AgregaDocRelSerieFolio(const QString& serieTexto, const QString& folioTexto) {
  Mensajes& m = *s_.mensajes;
  if (folioTexto.trimmed().isEmpty()) {
    m.Muestra(QStringLiteral("Ingrese el Folio de un Documento Relacionado."), kTitulo, Icono::Ninguno);
    return false;
  }
  bool ok = false;
  const qint64 folio = folioTexto.trimmed().toLongLong(&ok);
  if (!ok || folio < 0 || folio > 2147483647) {
    m.Muestra(QStringLiteral("El Folio debe ser un número entero."), kTitulo, Icono::Ninguno);
    return false;
  }
  const QString serie = serieTexto.trimmed();
  try {
    AlmacenPagos a = Almacen();
    const auto tipo = a.TipoSerie(serie);
    if (!tipo || AlmacenPagos::TablaEncabezado(*tipo).isEmpty()) {
      m.Muestra(kNoPermitePagos, kTitulo, Icono::Ninguno);
      return false;
    }
    const auto doc = a.BuscaDocumento(*tipo, serie, folio, true);
    if (!doc) {
      m.Muestra(QStringLiteral("No existe ese folio"), kTitulo, Icono::Ninguno);
      return false;
    }
    if (!AdmitePago(*doc, m)) return false;
    if (doc->uuid.trimmed().isEmpty()) {
      m.Muestra(QStringLiteral("Ese documento no está timbrado"), kTitulo, Icono::Ninguno);
      return false;
    }
    if (VerificaExisteDocPago(doc->uuid)) {
      m.Muestra(kYaRegistrado, kTitulo, Icono::Exclamacion);
      return false;
    }
    if (!EscribeDocumento(DeDocumentoSistema(*doc))) return false;
  } catch (const ErrorBD& e) {
    ReportaError(e);
    return false;
  }
  CalculaMontoPago();
  CalculaTotalesPagos();
  return true;
}

bool CapturaPagos::AgregaDocRelUUID(QString& uuid, const QString& sucursal) {
  Mensajes& m = *s_.mensajes;
  uuid = uuid.trimmed();
  if (uuid.isEmpty()) {
    m.Muestra(QStringLiteral("Ingrese el Folio Fiscal de un Documento Relacionado."), kTitulo, Icono::Ninguno);
    return false;
  }
  if (uuid.contains(QRegularExpression(QStringLiteral("\\s")))) {
    m.Muestra(QStringLiteral("El Folio Fiscal no debe contener espacios."), kTitulo, Icono::Ninguno);
    return false;
  }
  try {
    AlmacenPagos a = Almacen();
    if (const auto clave = a.PorUUID(uuid)) {
      const auto tipo = a.TipoSerie(clave->first, sucursal);
      if (!tipo || AlmacenPagos::TablaEncabezado(*tipo).isEmpty()) {
        m.Muestra(kNoPermitePagos, kTitulo, Icono::Ninguno);
        return false;
      }
      const auto doc = a.BuscaDocumento(*tipo, clave->first, clave->second, false);
      if (!doc) {
        m.Muestra(QStringLiteral("No existe ese folio"), kTitulo, Icono::Ninguno);
        return true;
      }
      if (!AdmitePago(*doc, m)) return false;
      if (VerificaExisteDocPago(doc->uuid)) {
        m.Muestra(kYaRegistrado, kTitulo, Icono::Exclamacion);
        return true;
      }
      if (!EscribeDocumento(DeDocumentoSistema(*doc))) return false;
    } else {
      // A document outside this system: what earlier counted receipts say of it.
      if (VerificaExisteDocPago(uuid)) {
        m.Muestra(kYaRegistrado, kTitulo, Icono::Exclamacion);
        return true;
      }
      DocumentoPago d;
      d.idDocumento = uuid;
      d.numParcialidad = 1;
      d.objetoImpDR = QStringLiteral("01");
      if (const auto ultima = a.UltimaParcialidadUUID(uuid)) {
        Conexion& c = *s_.oConexion;
        d.serieF = ultima->serieF;
        d.folioF = ultima->folioF;
        d.numParcialidad = ultima->numero + 1;
        d.impSaldoAnt = ultima->saldoInsoluto.Redondea(2);
        d.impPagado = d.impSaldoAnt;
        d.monedaDR = ObtenerClaveCatalogo(c, ultima->monedaDR, kCatMoneda);
        d.tipoCambioDR = ultima->tipoCambioDR.Redondea(6);
        d.metodoPagoDR = ObtenerClaveCatalogo(c, ultima->metodoPagoDR, kCatMetodoPago);
      }
      if (!EscribeDocumento(d)) return false;
    }
  } catch (const ErrorBD& e) {
    ReportaError(e);
    return false;
  }
  CalculaMontoPago();
  CalculaTotalesPagos();
  return true;
}

bool CapturaPagos::EliminaDocumento(int fila) {
  const QString sinPartidas = QStringLiteral("No existen partidas de Parcialidades");
  const QString titulo = QStringLiteral("TRAMELOX (validando partidas)");
  if (documentos.empty() || fila < 1 || fila > partidaDR()) {
    if (documentos.empty()) s_.mensajes->Muestra(sinPartidas, titulo, Icono::Informacion);
    return false;
  }
  const DocumentoPago d = documentos.at(fila - 1);
  try {
    Transaccion t(*s_.oConexion);
    Almacen().BorraDocumento(FolioTempDRPago, ControlActual(), d.partida);
    t.Confirma();
  } catch (const ErrorBD& e) {
    ReportaError(e);
    return false;
  }
  documentos.erase(documentos.begin() + (fila - 1));
  Avisa(alCambiarDocumentos);
  if (documentos.empty()) s_.mensajes->Muestra(sinPartidas, titulo, Icono::Informacion);
  CalculaMontoPago();
  CalculaTotalesPagos();
  return true;
}

// ---- Search ----

std::vector<FilaBusqueda> CapturaPagos::BuscaDocumentos(const AlmacenPagos::Filtro& filtro,
                                                       const std::optional<std::pair<Decimal, Decimal>>& saldo) {
  std::vector<FilaBusqueda> filas;
  AlmacenPagos a = Almacen();
  for (const CandidatoPago& c : a.Candidatos(filtro)) {
    FilaBusqueda f;
    f.documento = c;
    const auto ultima = a.UltimaParcialidad(c.serie, c.folio);
    f.ultimaParcialidad = ultima ? ultima->numero : 0;
    f.ultimoPago = ultima ? ultima->pagado : Decimal(0);
    f.saldo = ultima ? ultima->saldoInsoluto : c.total;
    const bool lista = saldo ? (f.saldo >= saldo->first && f.saldo <= saldo->second) : f.saldo > Decimal(0);
    if (lista) filas.push_back(f);
  }
  return filas;
}

bool CapturaPagos::AgregaMarcados(const std::vector<FilaBusqueda>& filas) {
  if (std::none_of(filas.begin(), filas.end(), [](const FilaBusqueda& f) { return f.marcado; })) {
    s_.mensajes->Muestra(QStringLiteral("No hay Documentos seleccionados."), kTitulo, Icono::Exclamacion);
    return false;
  }
  for (const FilaBusqueda& f : filas) {
    if (partidaIDPago == 0) partidaIDPago = 1;
    if (!f.marcado) continue;
    if (VerificaExisteDocPago(f.documento.uuid)) {
      CalculaMontoPago();
      CalculaTotalesPagos();
      s_.mensajes->Muestra(kYaRegistrado, kTitulo, Icono::Exclamacion);
      return false;
    }
    DocumentoPago d;
    try {
      Conexion& c = *s_.oConexion;
      d.idDocumento = f.documento.uuid;
      d.serieF = f.documento.serie;
      d.folioF = f.documento.folio;
      d.numParcialidad = f.ultimaParcialidad + 1;
      d.impSaldoAnt = f.saldo.Redondea(2);
      d.impPagado = d.impSaldoAnt;
      d.monedaDR = ObtenerClaveCatalogo(c, f.documento.moneda, kCatMoneda);
      d.tipoCambioDR = f.documento.tipoCambio.Redondea(6);
      d.metodoPagoDR = ObtenerClaveCatalogo(c, f.documento.metodoPago, kCatMetodoPago);
      d.estaEnElSistema = 1;
      d.objetoImpDR = QStringLiteral("02");
    } catch (const ErrorBD& e) {
      ReportaError(e);
      return false;
    }
    if (!EscribeDocumento(d)) {
      CalculaMontoPago();
      CalculaTotalesPagos();
      return false;
    }
  }
  CalculaMontoPago();
  CalculaTotalesPagos();
  return true;
}

void CapturaPagos::DocumentoEditado(int control, const DocumentoPago& d) {
  const auto p = std::find_if(pagos.begin(), pagos.end(), [&](const PagoCapturado& x) { return x.controlRP == control; });
  if (p == pagos.end()) return;
  if (control == ControlActual()) {
    for (DocumentoPago& x : documentos)
      if (x.partida == d.partida) x = d;
    Avisa(alCambiarDocumentos);
    CalculaMontoPago();
  } else {
    // A payment not shown: its amount follows its stored documents.
    try {
      const auto docs = Almacen().Documentos(FolioTempDRPago, control);
      if (!docs.empty()) {
        Decimal monto;
        for (const DocumentoPago& x : docs)
          if (!x.equivalenciaDR.EsCero()) monto += x.impPagado / x.equivalenciaDR;
        p->monto = monto;
      }
    } catch (const ErrorBD& e) {
      ReportaError(e);
    }
    Avisa(alCambiarPagos);
  }
  CalculaTotalesPagos();
}
