#include "capture/emision/GuardaDocumento.h"

#include "capture/emision/EscrituraConFolio.h"

#include "capture/cartaporte/CapturaCartaPorte.h"
#include "cfdi/cartaporte/CartaPorte31.h"
#include "capture/comercioexterior/ModComplementoCE.h"

#include "capture/complementos/ComplementosCaptura.h"
#include "capture/emision/AlmacenEmision.h"
#include "capture/emision/ClasesDocumento.h"
#include "capture/emision/EscrituraConFolio.h"
#include "catalogs/ItemsCatalogo.h"
#include "cfdi/DocumentoCfdi.h"
#include "cfdi/XmlCfdi40.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "shell/ErroresFormas.h"
#include "cfdi/HoraExpedicion.h"

namespace {

namespace almacen = AlmacenEmision;

// Where a header column takes its value from.
enum class Fuente {
  Constante,    // `dato` itself
  Numero,       // `dato` as a whole number
  Texto,        // text of the control `dato`
  Clave,        // key of the combo `dato`
  Mayusculas,   // CONVERTIRMAY of the control's text
  Valor,        // value of the numeric box `dato`
  Entero,       // value of the numeric box, as a whole number
  TextoEntero,  // text of the control as a whole number, NULL when it is none
  Marca,        // check box: 1 ticked, 0 cleared
  Serie, Folio, Fecha, Ahora, Usuario, Equipo, Complemento, RetencionIva,
};

struct ColumnaEncabezado {
  const char* columna;
  Fuente fuente;
  const char* dato = "";
};

const ColumnaEncabezado kEncabezado[] = {
    {"CANCELADA", Fuente::Numero, "0"}, {"SUCURSAL", Fuente::Texto, "cmbSucursal"}, {"FOLIO", Fuente::Folio},
    {"SERIE", Fuente::Serie}, {"MONEDA", Fuente::Clave, "txtMoneda"}, {"TIPOCAMBIO", Fuente::Valor, "tdbTipoCambio"},
    {"FECHA", Fuente::Fecha}, {"SUBTOTAL", Fuente::Valor, "tdbSubtotal"},
    {"TOTALIMPUESTO", Fuente::Valor, "tdbImpuesto"}, {"IEPS", Fuente::Valor, "tdbIeps"},
    {"PORCENTAJEIEPS", Fuente::Valor, "tdbPorcentajeIeps"}, {"DESCRIPDESCUENTO", Fuente::Texto, "txtDescuento"},
    {"DESCUENTO", Fuente::Valor, "tdbDescuento"}, {"TOTAL", Fuente::Valor, "tdbTotal"},
    {"CLIENTE", Fuente::Constante, "1"}, {"NOMBRE", Fuente::Texto, "txtNombreCliente"},
    {"DIRECCION", Fuente::Mayusculas, "txtDireccion"}, {"COLONIA", Fuente::Mayusculas, "txtColonia"},
    {"CIUDAD", Fuente::Mayusculas, "txtCiudad"}, {"ESTADO", Fuente::Mayusculas, "txtEstado"},
    {"DELEGACION", Fuente::Mayusculas, "txtDelegacion"}, {"CP", Fuente::Texto, "txtCodigoPostal"},
    {"RFC", Fuente::Texto, "txtRFC"}, {"PAIS", Fuente::Mayusculas, "txtPais"},
    {"PLAZO", Fuente::TextoEntero, "txtPlazo"}, {"VENDEDOR", Fuente::Numero, "1"},
    {"NOMVENDEDOR", Fuente::Usuario}, {"FOLIOANTERIOR", Fuente::TextoEntero, "txtFolioAnterior"},
    {"SERIEANTERIOR", Fuente::Texto, "txtSerieAnterior"}, {"CORREO", Fuente::Texto, "txtCorreoElectronico"},
    {"OBSERVACIONES", Fuente::Mayusculas, "txtObservaciones"}, {"GENFACTURA", Fuente::Constante, "S"},
    {"INGRESOPOR", Fuente::Texto, "txtIngresoPor"}, {"PORCENTAJEIVA", Fuente::Entero, "tdbPorcentajeIva"},
    {"IMPUESTOPARTIDA", Fuente::Numero, "0"}, {"PAGARE", Fuente::Texto, "sTextoPagare"},
    {"GARANTIA", Fuente::Texto, "sTextoGarantia"}, {"SERVICIO", Fuente::Texto, "sTextoServicio"},
    {"PROMOCION", Fuente::Texto, "sTextoPromocion"}, {"CUPON", Fuente::Texto, "sTextoCupon"},
    {"DESGLOCE", Fuente::Numero, "1"}, {"RETIVA", Fuente::RetencionIva},
    {"RETISR", Fuente::Valor, "tdbRetencionISR"}, {"RETENCION1", Fuente::Valor, "tdbRetencionIVA"},
    {"RETENCION2", Fuente::Valor, "tdbOtrasRetenciones"}, {"DESCRIPRET1", Fuente::Texto, "txtDescripRet1"},
    {"DESCRIPRET2", Fuente::Texto, "txtDescripRet2"}, {"LETRA", Fuente::Texto, "txtImporteLetra"},
    {"QUE", Fuente::Constante, "A"}, {"QUIEN", Fuente::Usuario}, {"CUANDO", Fuente::Ahora},
    {"DONDE", Fuente::Equipo}, {"METODOPAGO", Fuente::Clave, "txtMetodoPago"},
    {"LUGAREXPEDICION", Fuente::Texto, "txtLugarExpedicion"}, {"REGIMEN", Fuente::Texto, "txtRegimen"},
    {"NUMCTAPAG", Fuente::Texto, "txtNumCtaPag"}, {"COMPLEMENTO", Fuente::Complemento},
    {"FORMAPAGO", Fuente::Clave, "txtFormaPago"}, {"TIPODECOMPROBANTE", Fuente::Clave, "txtTipoDeComprobante"},
    {"CONFIRMACION", Fuente::Texto, "txtConfirmacion"}, {"COMP_RELACIONADOS", Fuente::Marca, "chkTipoRelacion"},
    {"RESIDENCIAFISCAL", Fuente::Clave, "txtResidenciaFiscal"},
    {"NUMREGIDTRIB", Fuente::Texto, "txtNumIdentificadorReceptor"}, {"USOCFDI", Fuente::Clave, "txtUsoCFDI"},
    {"TOTALIMPUESTOSTRASLADADOS", Fuente::Valor, "TDBTotalImpuestosTraslados"},
    {"TOTALIMPUESTOSRETENIDOS", Fuente::Valor, "TDBTotalImpuestosRetenidos"}, {"ADDENDA", Fuente::Texto, "txtTitulo"},
    {"VERSIONCFDI", Fuente::Constante, "4.0"}, {"REGIMENFISCALRECEPTOR", Fuente::Clave, "txtRegimenFiscalReceptor"},
    {"EXPORTACION", Fuente::Clave, "txtExportacion"},
};

// The amount boxes that a transfer or payment stores as 0.
const char* const kImportesEnCero[] = {"tdbSubtotal", "tdbDescuento", "TDBTotalImpuestosTraslados",
                                       "TDBTotalImpuestosRetenidos", "tdbTotal"};

const QString kTituloLiverpool = QStringLiteral("LIVERPOOL");
constexpr int kIntentosFolio = 20;

struct Contexto {
  Sesion& sesion;
  const CapturaDocumento& captura;
  QString serie;
  int folio;
  QString complemento;
  QDateTime ahora;
};

QString Clave(const CapturaDocumento& c, const char* control) {
  return ObtenerClaveTexto(c.Texto(QString::fromLatin1(control)), QStringLiteral("-"), -1);
}

QVariant ValorColumna(const Contexto& x, const ColumnaEncabezado& col) {
  const QString dato = QString::fromLatin1(col.dato);
  switch (col.fuente) {
    case Fuente::Constante: return dato;
    case Fuente::Numero: return dato.toInt();
    case Fuente::Texto: return x.captura.Texto(dato);
    case Fuente::Clave: return Clave(x.captura, col.dato);
    case Fuente::Mayusculas: return CONVERTIRMAY(x.captura.Texto(dato));
    case Fuente::Valor: return QVariant::fromValue(x.captura.Valor(dato));
    case Fuente::Entero: return x.captura.Valor(dato).Redondea(0).Texto(0).toInt();
    case Fuente::TextoEntero: {
      bool ok = false;
      const int n = x.captura.Texto(dato).trimmed().toInt(&ok);
      return ok ? QVariant(n) : QVariant(QMetaType::fromType<int>());
    }
    case Fuente::Marca: return x.captura.Marca(dato) ? 1 : 0;
    case Fuente::Serie: return x.serie;
    case Fuente::Folio: return x.folio;
    // The local time of the place of issue, two minutes back.
    case Fuente::Fecha:
      return HoraDeExpedicion(*x.sesion.oConexion, x.captura.Texto(QStringLiteral("txtLugarExpedicion")), x.ahora)
          .addSecs(-120);
    case Fuente::Ahora: return x.ahora;
    case Fuente::Usuario: return x.sesion.sUsuario;
    case Fuente::Equipo: return x.sesion.sNombrePC;
    case Fuente::Complemento: return x.complemento;
    case Fuente::RetencionIva:
      return QVariant::fromValue(x.captura.Valor(QStringLiteral("tdbRetencionIVA")) +
                                 x.captura.Valor(QStringLiteral("tdbOtrasRetenciones")));
  }
  return {};
}

void InsertaEncabezado(Conexion& con, const Contexto& x, const QString& tabla) {
  QStringList columnas;
  QVariantList valores;
  for (const auto& col : kEncabezado) {
    columnas << QString::fromLatin1(col.columna);
    valores << ValorColumna(x, col);
  }
  almacen::Inserta(con, tabla, columnas, valores);
}

void InsertaPartidas(Conexion& con, const Contexto& x, const QString& tabla) {
  static const QStringList kColumnas = {"FOLIO",     "SERIE",    "PARTIDA",      "ARTICULO",      "DESCRIPCION",
                                        "CANTIDAD",  "UNIDAD",   "PRECIO",       "IMPUESTO",      "DESCUENTOART",
                                        "IMPORTE",   "QUE",      "QUIEN",        "CUANDO",        "DONDE",
                                        "CONTROL",   "CLAVEPRODSERV", "CLAVEUNIDAD", "CLAVEPREDIAL", "OBJETOIMP"};
  int n = 0;
  for (const LineaPartida& l : x.captura.partidas) {
    ++n;
    almacen::Inserta(con, tabla, kColumnas,
                     {x.folio, x.serie, n, l.articulo, CONVERTIRMAY(l.descripcion), QVariant::fromValue(l.cantidad),
                      l.unidad, QVariant::fromValue(l.precio), QVariant::fromValue(l.impuesto),
                      QVariant::fromValue(l.descuento), QVariant::fromValue(l.importe), QStringLiteral("A"),
                      x.sesion.sUsuario, x.ahora, x.sesion.sNombrePC, l.control, l.claveProdServ, l.claveUnidad,
                      l.cuentaPredial, l.objetoImp});
  }
}

void InsertaInformacionGlobal(Conexion& con, const Contexto& x) {
  almacen::Inserta(con, QStringLiteral("INFORMACIONGLOBAL"),
                   {"SUCURSAL", "SERIE", "FOLIO", "PERIODICIDAD", "MESES", "AÑO", "QUE", "QUIEN", "CUANDO", "DONDE"},
                   {x.captura.Texto(QStringLiteral("cmbSucursal")), x.serie, x.folio,
                    Clave(x.captura, "txtPeriodicidad"), Clave(x.captura, "txtMeses"),
                    QStringLiteral("%1").arg(x.captura.anioGlobal, 4, 10, QLatin1Char('0')), QStringLiteral("A"),
                    x.sesion.sUsuario, x.ahora, x.sesion.sNombrePC});
}

void InsertaRelacionados(Conexion& con, const Contexto& x) {
  for (const CfdiRelacionadoDocumento& r : x.captura.relacionados)
    almacen::Inserta(con, QStringLiteral("COMP_RELACIONADOS"), {"FOLIO", "SERIE", "TIPORELACION", "UUID", "FECHA"},
                     {x.folio, x.serie, r.tipoRelacion.left(2), r.uuid, x.ahora});
}

void InsertaAddenda(Conexion& con, const Contexto& x, bool emision) {
  const QString titulo = x.captura.Texto(QStringLiteral("txtTitulo"));
  if (titulo == kTituloLiverpool)
    almacen::CopiaAddendaLiverpool(con, x.serie, x.folio, x.captura.folioTempAddLiverpool, x.sesion.sUsuario, emision);
  int n = 0;
  for (const FilaAddenda& a : x.captura.addenda)
    almacen::Inserta(con, QStringLiteral("ADDENDA"),
                     {"FOLIO", "SERIE", "PARTIDA", "NOMBREADDENDA", "NOMCAMPO", "VALORCAMPO"},
                     {x.folio, x.serie, ++n, titulo, a.nombre, a.valor});
  almacen::CopiaAddendaCaptura(con, x.serie, x.folio, x.sesion.sUsuario, emision);
}

// Every row of the document, inside the caller's transaction. `encabezadoHecho`
// tells the caller whether a failure came after the header row was in.
void EscribeDocumento(Conexion& con, const Contexto& x, const ClaseDocumento& tipo, const GanchosEmision& g,
                      bool* encabezadoHecho) {
  const QString encabezado = QString::fromLatin1(tipo.encabezado);
  InsertaEncabezado(con, x, encabezado);
  *encabezadoHecho = true;
  if (g.trasEncabezado) g.trasEncabezado(x.sesion, x.serie, x.folio);
  InsertaPartidas(con, x, QString::fromLatin1(tipo.detalle));
  const QString documento = x.captura.Texto(QStringLiteral("cmbDocumento"));
  if (documento != kDocTraslado)
    almacen::CopiaImpuestos(con, x.serie, x.folio, x.captura.folioTempImpuestos, x.sesion.sUsuario);
  if (documento == kDocFacturaGlobal) InsertaInformacionGlobal(con, x);
  almacen::CopiaAduanas(con, x.serie, x.folio, x.captura.folioTempAduanas, x.sesion.sUsuario);
  if (x.captura.Marca(QStringLiteral("chkTipoRelacion"))) InsertaRelacionados(con, x);
  InsertaAddenda(con, x, x.sesion.iOpcionCaptura == 1);
  ModComplementoCE::GuardaComercioExterior(x.sesion, x.captura.folioTempCaptura, x.complemento, x.serie, x.folio,
                                           ModComplementoCE::ReceptorDeCaptura(x.sesion, x.captura));
  if (LlevaCartaPorte(x.complemento))
    CapturaCartaPorte::GuardaCartaPorte(x.sesion, x.serie, x.folio, x.captura.folioTempCP);
  if (g.guardaComplementos) g.guardaComplementos(x.sesion, x.captura, x.complemento, x.serie, x.folio);
  else ComplementosCaptura::Guarda(x.sesion, x.captura, x.complemento, x.serie, x.folio);
}

// The save's error report: one box, nothing of the document was kept.
void ReportaError(Sesion& s, const ErrorBD& e) { ReportaGuardadoFallido(s, QStringLiteral("el documento"), e); }

}  // namespace

std::vector<std::pair<QString, QString>> CajasDelEncabezado() {
  std::vector<std::pair<QString, QString>> cajas;
  for (const ColumnaEncabezado& c : kEncabezado)
    if ((c.fuente == Fuente::Texto || c.fuente == Fuente::Mayusculas) && QLatin1String(c.dato).startsWith(QLatin1String("txt")))
      cajas.push_back({QString::fromLatin1(c.dato), QString::fromLatin1(c.columna)});
  return cajas;
}

QString CONVERTIRMAY(const QString& texto) {
  QString r = texto;
  const std::pair<QChar, QChar> acentos[] = {
      {u'á', u'Á'}, {u'é', u'É'}, {u'í', u'Í'}, {u'ó', u'Ó'}, {u'ú', u'Ú'}};
  for (const auto& [minuscula, mayuscula] : acentos) r.replace(minuscula, mayuscula);
  for (int i = 0; i < 5; ++i) r.replace(QStringLiteral("  "), QStringLiteral(" "));
  return r.toUpper();
}

int TraeFolio(Sesion& sesion, const CapturaDocumento& captura, const QString& serie, QString& encabezado,
              QString& detalle) {
  const ClaseDocumento* tipo = BuscaClaseDocumento(captura.Texto(QStringLiteral("cmbDocumento")));
  if (tipo) {
    encabezado = QString::fromLatin1(tipo->encabezado);
    detalle = QString::fromLatin1(tipo->detalle);
  }
  Conexion& con = *sesion.oConexion;
  const QString sucursal = captura.Texto(QStringLiteral("cmbSucursal")).trimmed();
  if (tipo && almacen::ExisteSerie(con, serie, sucursal, QString::fromLatin1(tipo->tipoSerie)))
    return almacen::SiguienteFolio(con, encabezado, serie);
  sesion.mensajes->Muestra(QStringLiteral("No existe la Serie:\" ") + serie + QStringLiteral("\" para ") +
                               (tipo ? QString::fromUtf8(tipo->etiqueta) : QString()) +
                               QStringLiteral(" , Ingrese la Serie en Foliacion por favor."),
                           QStringLiteral("TRAMELOX (validando folios)"), Icono::Exclamacion);
  return 0;
}

ResultadoGuardado GuardaDocumento(Sesion& sesion, CapturaDocumento& captura, const QString& serieDocumento,
                                  const GanchosEmision& ganchos) {
  ResultadoGuardado r;
  Conexion& con = *sesion.oConexion;
  QString encabezado, detalle;
  try {
    if (TraeFolio(sesion, captura, serieDocumento, encabezado, detalle) == 0) return r;
  } catch (const ErrorBD& e) {
    ReportaError(sesion, e);
    return r;
  }
  const ClaseDocumento& tipo = *BuscaClaseDocumento(captura.Texto(QStringLiteral("cmbDocumento")));

  const QString tipoComprobante = ObtenerClaveTexto(captura.Texto(QStringLiteral("txtTipoDeComprobante")));
  if (tipoComprobante == QLatin1String("T") || tipoComprobante == QLatin1String("P"))
    for (const char* c : kImportesEnCero) captura.valores[QString::fromLatin1(c)] = Decimal();

  const QString complemento =
      TipoComplemento(captura.Texto(QStringLiteral("txtComplementos")), captura.Texto(QStringLiteral("txtTitulo")));
  // The schema check before the commit and the issue after it take one read of
  // the document.
  std::optional<CargaUnicaDocumento> unaLectura;
  EscrituraConFolio escritura;
  escritura.intentos = kIntentosFolio;
  escritura.reserva = [&] { return almacen::ReservaFolio(con, encabezado, serieDocumento); };
  escritura.existe = [&](int folio) { return almacen::ExisteDocumento(con, encabezado, serieDocumento, folio); };
  escritura.escribe = [&](int folio, bool* encabezadoHecho) {
    unaLectura.reset();
    Contexto x{sesion, captura, serieDocumento, folio, complemento, con.Ahora()};
    EscribeDocumento(con, x, tipo, ganchos, encabezadoHecho);
    unaLectura.emplace(sesion, serieDocumento, folio);
    // A document the SAT schemas refuse is not kept: its rows go back with the
    // transaction and its folio stays for the next document.
    return sesion.iOpcionCaptura == 1 ? RevisaEsquemasAntesDeConfirmar(sesion, serieDocumento, folio) : QString();
  };
  const FolioEscrito escrito = EscribeConFolio(con, escritura);
  if (escrito.error) {
    unaLectura.reset();
    ReportaError(sesion, *escrito.error);
    return r;
  }
  // The refusal is told once the write is undone: while its box is open the
  // series' lock and the rows are free for the other workstations.
  if (!escrito.rechazo.isEmpty()) {
    unaLectura.reset();
    r.emision.error = escrito.rechazo;
    sesion.mensajes->Muestra(escrito.rechazo, kTituloAplicacion, Icono::Exclamacion);
    return r;
  }
  r.folio = escrito.folio;
  r.guardado = true;

  if (ganchos.trasGuardado) ganchos.trasGuardado(sesion, serieDocumento, r.folio);
  try {
    r.emision = EmiteDocumento(sesion, encabezado, detalle, serieDocumento, r.folio,
                               captura.Marca(QStringLiteral("chkAddendaPdf")), ganchos);
  } catch (const ErrorBD& e) {
    // The document is saved: the command's one box tells why its issue stopped.
    r.emision.error =
        ConexionPerdida(e) ? e.texto : TextoEmisionInterrumpida(serieDocumento.trimmed() + QString::number(r.folio), e);
  }
  return r;
}
