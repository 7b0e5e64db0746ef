#include "capture/emision/ChequeosDocumento.h"

#include "capture/cartaporte/CapturaCartaPorte.h"
#include "capture/comercioexterior/ModComplementoCE.h"
#include "capture/ReceptorTraslado.h"
#include "capture/complementos/ComplementosCaptura.h"

#include "capture/emision/AlmacenEmision.h"
#include "capture/emision/ClasesDocumento.h"
#include "catalogs/CatalogosSat.h"
#include "catalogs/importacion/ImportacionCatalogos40.h"
#include "catalogs/ItemsCatalogo.h"
#include "company/VigenciaCertificado.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "shell/LimpiezaTexto.h"

namespace {

namespace almacen = AlmacenEmision;

const QString kTitulo = QStringLiteral("TRAMELOX");
const QString kTituloPartidas = QStringLiteral("TRAMELOX (validando partidas)");
const QString kTituloYoqfac = QStringLiteral("YOQFAC");

// The required fields of step 6, per kind and command.
const char* const kRequeridosTraslado[] = {"txtTipoDeComprobante", "txtUsoCFDI", "txtRegimenFiscalReceptor",
                                           "txtExportacion", "txtMoneda"};
const char* const kRequeridosEmision[] = {"txtFormaPago",   "txtTipoDeComprobante", "txtMetodoPago",
                                          "txtRegimenFiscalReceptor", "txtUsoCFDI", "txtExportacion",
                                          "txtMoneda"};
const char* const kRequeridosVistaPrevia[] = {"txtFormaPago", "txtTipoDeComprobante", "txtMetodoPago",
                                              "txtUsoCFDI",   "txtRegimenFiscalReceptor", "txtExportacion",
                                              "txtMoneda"};

// SAT codes of step 8: each one only when its field is not blank.
const struct {
  const char* control;
  int catalogo;
  const char* mensaje;  // nullptr: the postal code's own message, which names the workbook to import
  bool textoEntero;     // the whole text is the code (the place of issue)
  bool conRelacion;     // only with chkTipoRelacion ticked
} kCodigosSat[] = {
    {"txtFormaPago", kCatFormaPago, "La Forma de Pago no es válida.", false, false},
    {"txtTipoDeComprobante", kCatTipoComprobante, "El Tipo de Comprobante no es Válido.", false, false},
    {"txtMetodoPago", kCatMetodoPago, "El Método de Pago no es Válido.", false, false},
    {"txtLugarExpedicion", kCatCodigoPostal, nullptr, true, false},
    {"txtResidenciaFiscal", kCatPais, "La Residencia Fiscal no es válida.", false, false},
    {"txtUsoCFDI", kCatUsoCFDI, "El Uso CFDI no es Válido.", false, false},
    {"txtMoneda", kCatMoneda, "La Moneda no es válida.", false, false},
    {"txtTipoRelacion", kCatTipoRelacion, "El Tipo Relación no es válido.", false, true},
};

// Text cleaning of step 9, in order.
const struct {
  const char* control;
  bool depura;          // DepuraTexto instead of LimpiaTexto
  bool soloConTexto;    // only when not blank
} kLimpiezas[] = {
    {"txtLugarExpedicion", false, false}, {"txtNumCtaPag", false, true}, {"txtNombreCliente", true, false},
    {"txtDireccion", false, false},       {"txtColonia", false, false},  {"txtCiudad", false, false},
    {"txtEstado", false, false},          {"txtCodigoPostal", false, false},
};

// The receptor's address of a foreign-trade document, in order.
// ColoniaDelCodigo: a colonia of the receptor's postal code (the complement
// carries its c_Colonia key, CCE136).
enum class Regla { Requerido, EnCatalogo, ColoniaDelCodigo };
const struct {
  Regla regla;
  const char* control;
  const char* tabla;      // EnCatalogo: the catalog and its column
  const char* columna;
  bool soloMexico;        // only when the country is MEX
  bool soloConTexto;      // only when the field is not blank
  const char* mensaje;
  const char* titulo;
} kDireccionExtranjero[] = {
    {Regla::Requerido, "txtDireccion", "", "", false, false, "El campo Dirección del Receptor es requerido.", "TRAMELOX"},
    {Regla::Requerido, "txtEstado", "", "", false, false, "El campo Estado del Receptor es requerido.", "TRAMELOX"},
    {Regla::Requerido, "txtPais", "", "", false, false, "El campo País del Receptor es requerido.", "TRAMELOX"},
    {Regla::Requerido, "txtCodigoPostal", "", "", false, false, "El campo Código Postal del Receptor es requerido.",
     "TRAMELOX"},
    {Regla::EnCatalogo, "txtPais", "CAT_PAIS", "C_PAIS", false, false, "El País del Receptor no es Válido: elíjalo de la lista de países del SAT.", "TRAMELOX"},
    {Regla::EnCatalogo, "txtEstado", "CAT_ESTADOS", "C_DESCRIPCION", true, false, "El Estado no es Válido.", "YOQFAC"},
    {Regla::EnCatalogo, "txtCodigoPostal", "CAT_CODIGOPOSTAL", "C_CODIGOPOSTAL", true, false,
     "El Código Postal no es Válido.", "YOQFAC"},
    {Regla::ColoniaDelCodigo, "txtColonia", "", "", true, true, "", "YOQFAC"},
    {Regla::EnCatalogo, "txtCiudad", "CAT_LOCALIDAD", "C_DESCRIPCION", true, true,
     "El Campo Ciudad (Localidad) no es Válido.", "TRAMELOX"},
    {Regla::EnCatalogo, "txtDelegacion", "CAT_MUNICIPIO", "C_DESCRIPCION", true, true,
     "El Campo Delegacion (Municipio) no es Válido.", "YOQFAC"},
};

bool EsBlanco(const QString& texto) { return texto.trimmed().isEmpty(); }
QString Clave(const CapturaDocumento& c, const QString& control) { return ObtenerClaveTexto(c.Texto(control)); }

// Refuses a field: warning colour, the message with an exclamation icon, the focus.
bool Rechaza(Mensajes& m, EstadoCampos& estado, const QString& control, const QString& texto, const QString& titulo) {
  estado.Marca(control);
  m.Muestra(texto, titulo, Icono::Exclamacion);
  return true;
}

// A combo's key that must be in a SAT catalog: blank refused with `vacio`, an
// unknown key with `invalido`.
bool ValidaSeleccion(Sesion& s, const CapturaDocumento& c, EstadoCampos& e, const QString& control, int catalogo,
                     const QString& vacio, const QString& invalido) {
  if (EsBlanco(c.Texto(control))) return Rechaza(*s.mensajes, e, control, vacio, kTitulo);
  if (!ExisteClaveCatalogo(*s.oConexion, Clave(c, control), catalogo))
    return Rechaza(*s.mensajes, e, control, invalido, kTitulo);
  return false;
}

// Step 2: the fixed receptor and payment values of a global invoice and its checks.
bool PresetsGlobal(Sesion& s, CapturaDocumento& c, EstadoCampos& e) {
  Conexion& con = *s.oConexion;
  c.textos[QStringLiteral("txtIngresoPor")] = QStringLiteral("VENTA GLOBAL");
  c.textos[QStringLiteral("txtTipoDeComprobante")] = QStringLiteral("I - Ingreso");
  c.textos[QStringLiteral("txtNombreCliente")] = QStringLiteral("PUBLICO EN GENERAL");
  c.textos[QStringLiteral("txtMetodoPago")] = TraeTextoMetodoPago(con, QStringLiteral("PUE"));
  c.textos[QStringLiteral("txtUsoCFDI")] = TraeTextoUsoCFDI(con, QStringLiteral("S01"));
  c.textos[QStringLiteral("txtRFC")] = QStringLiteral("XAXX010101000");
  c.textos[QStringLiteral("txtRegimenFiscalReceptor")] = TraeTextoRegimenFiscal(con, QStringLiteral("616"));
  if (const auto sucursal = TraeCPRegimenSucursal(con, c.Texto(QStringLiteral("cmbSucursal")))) {
    c.textos[QStringLiteral("txtRegimen")] = sucursal->regimen;
    c.textos[QStringLiteral("txtCodigoPostal")] = sucursal->cp;
  }
  if (c.Texto(QStringLiteral("txtFormaPago")) == QLatin1String("99 - Por definir")) {
    s.mensajes->Muestra(QStringLiteral("La forma de Pago 'Por definir' no es válida para una factura Global."),
                        kTituloAplicacion, Icono::Ninguno);
    e.foco = QStringLiteral("txtFormaPago");
    return true;
  }
  return ValidaSeleccion(s, c, e, QStringLiteral("txtPeriodicidad"), kCatPeriodicidad,
                         QStringLiteral("Debe seleccionar un Tipo de Periodicidad."),
                         QStringLiteral("La Periodicidad no es válida.")) ||
         ValidaSeleccion(s, c, e, QStringLiteral("txtMeses"), kCatMeses, QStringLiteral("Debe seleccionar un Mes."),
                         QStringLiteral("El Mes no es Válido."));
}

// Step 6: every field of the list is checked, then the command stops if any was blank.
template <size_t N>
bool Requeridos(Mensajes& m, const CapturaDocumento& c, EstadoCampos& e, const char* const (&lista)[N]) {
  bool alguno = false;
  for (const char* control : lista) {
    const QString nombre = QString::fromLatin1(control);
    alguno = ValidaRequeridoFactura(m, nombre, c.Texto(nombre), e) || alguno;
  }
  return alguno;
}

// A key found in another case or by its description becomes the catalog's item:
// the document stores and seals the catalog's own key.
bool CodigosSat(Sesion& s, CapturaDocumento& c, EstadoCampos& e) {
  for (const auto& r : kCodigosSat) {
    const QString control = QString::fromLatin1(r.control);
    if (r.conRelacion && !c.Marca(QStringLiteral("chkTipoRelacion"))) continue;
    if (EsBlanco(c.Texto(control))) continue;
    const QString codigo = r.textoEntero ? c.Texto(control) : Clave(c, control);
    const QString clave = ObtenerClaveCatalogo(*s.oConexion, codigo, r.catalogo);
    if (clave.isEmpty())
      return Rechaza(*s.mensajes, e, control,
                     r.mensaje ? QString::fromUtf8(r.mensaje) : LugarExpedicionFueraDeCatalogo(codigo), kTitulo);
    if (!r.textoEntero && clave != codigo) c.textos[control] = ItemDeCatalogo(*s.oConexion, clave, r.catalogo);
  }
  return false;
}

void LimpiaTextos(CapturaDocumento& c) {
  for (const auto& l : kLimpiezas) {
    const QString control = QString::fromLatin1(l.control);
    if (l.soloConTexto && EsBlanco(c.Texto(control))) continue;
    c.textos[control] = l.depura ? DepuraTexto(c.Texto(control)) : LimpiaTexto(c.Texto(control));
  }
}

bool DireccionExtranjero(Sesion& s, const CapturaDocumento& c, EstadoCampos& e) {
  const bool mexico = Clave(c, QStringLiteral("txtPais")) == QLatin1String("MEX");
  for (const auto& r : kDireccionExtranjero) {
    const QString control = QString::fromLatin1(r.control);
    const QString texto = c.Texto(control);
    if ((r.soloMexico && !mexico) || (r.soloConTexto && EsBlanco(texto))) continue;
    const QString cp = c.Texto(QStringLiteral("txtCodigoPostal"));
    const bool falla =
        r.regla == Regla::Requerido ? EsBlanco(texto)
        : r.regla == Regla::ColoniaDelCodigo
            ? ClaveColonia(*s.oConexion, cp, texto).isEmpty()
            : !almacen::ExisteEnCatalogo(*s.oConexion, QString::fromLatin1(r.tabla), QString::fromLatin1(r.columna),
                                         control == QLatin1String("txtPais") ? Clave(c, control) : texto);
    if (falla) {
      e.pestanaReceptor = true;
      const QString mensaje = r.regla == Regla::ColoniaDelCodigo
                                  ? TextoColoniaRechazada(*s.oConexion, cp, texto, QStringLiteral("la lista Colonia de los datos del cliente"))
                                  : QString::fromUtf8(r.mensaje);
      return Rechaza(*s.mensajes, e, control, mensaje, QString::fromLatin1(r.titulo));
    }
  }
  return false;
}

}  // namespace

int EstadoCampos::Color(const QString& control) const {
  for (auto i = colores.rbegin(); i != colores.rend(); ++i)
    if (i->first == control) return i->second ? 1 : 0;
  return -1;
}

bool ValidaRequeridoFactura(Mensajes& mensajes, const QString& control, const QString& texto, EstadoCampos& estado) {
  if (!EsBlanco(texto)) {
    estado.Limpia(control);
    return false;
  }
  const QString nombre = control.mid(3);
  return Rechaza(mensajes, estado, control, QStringLiteral("El campo ") + nombre + QStringLiteral(" es requerido"),
                 QStringLiteral("YOQFAC (Validando  el campo ") + nombre + u')');
}

bool ConfiguraRFC(Mensajes& mensajes, const QString& texto, EstadoCampos& estado) {
  const QString control = QStringLiteral("txtRFC");
  if (EsRFCValido(texto)) {
    estado.Limpia(control);
    return false;
  }
  return Rechaza(mensajes, estado, control, QStringLiteral("Configuración del RFC no válida"),
                 QStringLiteral("YOQFAC (validando RFC)"));
}

bool ValidaCampoDocumento(Sesion& sesion, const CapturaDocumento& captura, QString& serieDocumento,
                          EstadoCampos& estado) {
  serieDocumento.clear();
  const QString documento = captura.Texto(QStringLiteral("cmbDocumento"));
  if (documento.isEmpty()) return ValidaRequeridoFactura(*sesion.mensajes, QStringLiteral("cmbDocumento"), {}, estado);
  const ClaseDocumento* tipo = BuscaClaseDocumento(documento);
  if (!tipo) return true;
  const auto serie =
      AlmacenEmision::SerieDeCaptura(*sesion.oConexion, captura.Texto(QStringLiteral("cmbSucursal")),
                                     QString::fromLatin1(tipo->tipoSerie), captura.Texto(QStringLiteral("txtSerie")).trimmed());
  if (!serie) return true;
  serieDocumento = *serie;
  return false;
}

bool ChequeaCaptura(Sesion& sesion, CapturaDocumento& c, bool vistaPrevia, const GanchosEmision& ganchos,
                    QString& serieDocumento, EstadoCampos& e) {
  Mensajes& m = *sesion.mensajes;
  const QString documento = c.Texto(QStringLiteral("cmbDocumento"));
  sesion.iOpcionCaptura = vistaPrevia ? 2 : 1;

  if (documento == kDocFacturaGlobal && PresetsGlobal(sesion, c, e)) return false;
  if (c.Texto(QStringLiteral("cmbSucursal")).isEmpty() &&
      ValidaRequeridoFactura(m, QStringLiteral("cmbSucursal"), {}, e))
    return false;
  // A transfer with Carta Porte goes to the issuer itself, whatever client the
  // boxes hold: the document is saved and sealed with the company's receiver.
  if (ReceptorEsElEmisor(documento, c.Texto(QStringLiteral("txtTipoDeComprobante")),
                         c.Texto(QStringLiteral("txtComplementos")))) {
    const ReceptorDelEmisor r = ReceptorDeTraslado(*sesion.oConexion, c.Texto(QStringLiteral("txtRegimen")));
    if (!r.falta.isEmpty()) {
      m.Muestra(r.falta, kTitulo, Icono::Exclamacion);
      return false;
    }
    for (const auto& [caja, texto] : r.cajas) c.textos[caja] = texto;
  }
  // A foreign currency's rate is typed: an empty box, or the pesos' 1 left in it, is no rate.
  // The currency as its catalog writes it ("mxn" is MXN); one it lacks is refused with the other keys below.
  const QString escrita = Clave(c, QStringLiteral("txtMoneda"));
  const QString delCatalogo = escrita.isEmpty() ? QString() : ObtenerClaveCatalogo(*sesion.oConexion, escrita, kCatMoneda);
  const QString moneda = delCatalogo.isEmpty() ? escrita : delCatalogo;
  const Decimal tipoCambio = c.Valor(QStringLiteral("tdbTipoCambio"));
  if (moneda.isEmpty() && tipoCambio == Decimal() &&
      ValidaRequeridoFactura(m, QStringLiteral("tdbTipoCambio"), {}, e))
    return false;
  if (!moneda.isEmpty() && moneda != QLatin1String("MXN") && moneda != QLatin1String("XXX") &&
      (tipoCambio <= Decimal() || tipoCambio == Decimal(1))) {
    Rechaza(m, e, QStringLiteral("tdbTipoCambio"),
            QStringLiteral("Escriba en «Tipo de Cambio» cuántos pesos vale un %1: el tipo de cambio de "
                           "una moneda extranjera no puede quedar vacío ni ser 1.")
                .arg(moneda),
            kTitulo);
    return false;
  }

  const bool sinSerie = ValidaCampoDocumento(sesion, c, serieDocumento, e);
  const bool sinLugar = ValidaRequeridoFactura(m, QStringLiteral("txtLugarExpedicion"),
                                               c.Texto(QStringLiteral("txtLugarExpedicion")), e);
  if (sinSerie || sinLugar) return false;

  const bool faltan = documento == kDocTraslado ? Requeridos(m, c, e, kRequeridosTraslado)
                      : vistaPrevia          ? Requeridos(m, c, e, kRequeridosVistaPrevia)
                                             : Requeridos(m, c, e, kRequeridosEmision);
  if (faltan) return false;
  if (c.Marca(QStringLiteral("chkTipoRelacion")) &&
      ValidaRequeridoFactura(m, QStringLiteral("txtTipoRelacion"), c.Texto(QStringLiteral("txtTipoRelacion")), e))
    return false;

  if (EsBlanco(c.Texto(QStringLiteral("txtRFC")))) {
    Rechaza(m, e, QStringLiteral("txtRFC"), QStringLiteral("El RFC es requerido,"), kTitulo);
    return false;
  }
  if (ConfiguraRFC(m, c.Texto(QStringLiteral("txtRFC")), e)) return false;
  if (CodigosSat(sesion, c, e)) return false;
  LimpiaTextos(c);

  if (c.partidas.empty()) {
    m.Muestra(QStringLiteral("Debe insertar partidas en la factura"), kTituloPartidas, Icono::Exclamacion);
    return false;
  }
  if ((documento == kDocFactura || documento == kDocNotaCredito) && c.partidasImpuesto < 1 &&
      !m.Pregunta(QStringLiteral("No se han agregado impuestos a la Factura, ¿Desea continuar?"), kTituloPartidas,
                  Icono::Ninguno))
    return false;
  if (c.Marca(QStringLiteral("chkTipoRelacion")) && c.relacionados.empty()) {
    m.Muestra(QStringLiteral("Debe insertar comprobantes relacionados en la factura"), kTituloPartidas,
              Icono::Exclamacion);
    return false;
  }
  if (c.Texto(QStringLiteral("txtComplementos")) == QLatin1String("CARTA PORTE")) {
    const QString titulo = QStringLiteral("Validando Complemento Carta Porte");
    if (!CapturaCartaPorte::CapturaGuardada(sesion, c.folioTempCP)) {
      m.Muestra(QStringLiteral("Capture el Complemento Carta Porte y dé click en Guardar antes de generar el documento"),
                titulo, Icono::Exclamacion);
      return false;
    }
    // A capture saved before 3.1 (or copied from a 2.0 document) would be
    // refused by every PAC: it is saved again through the form, which writes 3.1.
    const QString version = CapturaCartaPorte::VersionCapturada(sesion, c.folioTempCP);
    if (!version.isEmpty() && version != QLatin1String("3.1")) {
      m.Muestra(QStringLiteral("El Complemento Carta Porte capturado es de la versión %1, que el SAT ya no acepta: "
                               "ábralo, revise sus datos y dé click en Guardar para guardarlo en la versión 3.1 antes "
                               "de generar el documento")
                    .arg(version),
                titulo, Icono::Exclamacion);
      return false;
    }
  }
  if (c.Texto(QStringLiteral("txtComplementos")) == QLatin1String("COMERCIO EXTERIOR")) {
    if (ganchos.validaComercioExterior ? !ganchos.validaComercioExterior(sesion, c)
                                       : !ModComplementoCE::ValidaComercioExterior(sesion, c))
      return false;
    if (DireccionExtranjero(sesion, c, e)) return false;
    if (!ModComplementoCE::ValidaCapturaCE(sesion, c)) return false;
  }
  // A complement that lacks a required value or a catalog key is refused here,
  // before anything is saved, rather than sealed empty.
  const QString rechazo = ComplementosCaptura::Revisa(
      sesion, c, TipoComplemento(c.Texto(QStringLiteral("txtComplementos")), c.Texto(QStringLiteral("txtTitulo"))));
  if (!rechazo.isEmpty()) {
    m.Muestra(rechazo, QStringLiteral("TRAMELOX (validando complementos)"), Icono::Exclamacion);
    return false;
  }
  return !ValidaVigenciaCertificado(sesion, serieDocumento) && !ValidaLlaveSerie(sesion, serieDocumento);
}
