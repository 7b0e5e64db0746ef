#include "capture/EmisionPrueba.h"

#include "capture/emision/ChequeosDocumento.h"
#include "capture/emision/ClasesDocumento.h"
#include "catalogs/ItemsCatalogo.h"
#include "platform/sesion/Sesion.h"

class ChequeosDocumento : public EntornoEmision {
protected:
  // Runs the checks of the issue (or preview) command on a capture.
  bool Chequea(CapturaDocumento& c, bool vistaPrevia = false) {
    e.mensajes.mensajes.clear();
    estado = EstadoCampos();
    serie.clear();
    return ChequeaCaptura(e.sesion, c, vistaPrevia, ganchos, serie, estado);
  }
  EstadoCampos estado;
  QString serie;
};

TEST(ConfiguraRFC, FormaDelRFC) {
  const struct {
    QString rfc;
    bool valido;
  } casos[] = {
      {"ABC120506XY1", true},   {"ABCD120506XY1", true},  {"A&C120506XY1", true},
      {QStringLiteral("ÑBC120506XY1"), true}, {"XAXX010101000", true}, {"abc120506xy1", false},
      {"ABC123456XY1", false},  {"ABC120506XYZ", false},
      {"ABCD12345XXY1", false}, {"ABCD123456XY-", false}, {"ABC12345XY1", false},
      {"ABCD123456XY12", false}, {" ABC123456XY1", false}, {"", false},
  };
  for (const auto& c : casos) {
    MensajesGrabados m;
    EstadoCampos estado;
    EXPECT_EQ(ConfiguraRFC(m, c.rfc, estado), !c.valido) << c.rfc.toStdString();
    EXPECT_EQ(estado.Color("txtRFC"), c.valido ? 0 : 1) << c.rfc.toStdString();
    if (!c.valido) {
      ASSERT_EQ(m.mensajes.size(), 1u);
      EXPECT_EQ(m.mensajes[0].texto, QStringLiteral("Configuración del RFC no válida"));
      EXPECT_EQ(m.mensajes[0].titulo, "YOQFAC (validando RFC)");
      EXPECT_EQ(estado.foco, "txtRFC");
    }
  }
}

TEST(TraeTablas, ParesDeCadaClase) {
  const struct {
    const char* documento;
    const char* encabezado;
    const char* detalle;
  } casos[] = {{"Factura", "FACTURAS", "DETFAC"},         {"Factura Global", "FACTURAS", "DETFAC"},
               {"Nota de Crédito", "NOTASCRED", "DETNCRED"}, {"Recibo de Pago", "PAGOS", "DETPAGOS"},
               {"Traslado", "NOTASCRED", "DETNCRED"},     {"Otra", "NOTASCRED", "DETNCRED"}};
  QString encabezado = "NOTASCRED", detalle = "DETNCRED";
  for (const auto& c : casos) {
    QString e = encabezado, d = detalle;
    TraeTablas(QString::fromUtf8(c.documento), e, d);
    EXPECT_EQ(e + d, QString::fromLatin1(c.encabezado) + c.detalle) << c.documento;
  }
  EXPECT_EQ(TipoComplemento("COMERCIO EXTERIOR", "LIVERPOOL"), "CExterior");
  EXPECT_EQ(TipoComplemento("IMPLOCALES", "LIVERPOOL"), "LIVERPOOL");
}

TEST_F(ChequeosDocumento, UnaCapturaCompletaPasaYFijaLaSerie) {
  CapturaDocumento c = Captura();
  c.textos["txtSerie"] = " A ";
  EXPECT_TRUE(Chequea(c)) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(serie, "A");
  EXPECT_EQ(e.sesion.iOpcionCaptura, 1);
  EXPECT_EQ(c.Texto("txtDireccion"), QStringLiteral("av. juárez 12"));  // cleaned, kept on the form
}

// A header key written in another case, or by its description, passes the checks
// and reaches the document as the catalog's item, whose key is what is stored.
TEST_F(ChequeosDocumento, ClavesEnOtraCajaQuedanComoLasDelCatalogo) {
  const struct {
    const char* control;
    const char* escrito;
    const char* clave;
  } casos[] = {
      {"txtUsoCFDI", "g03", "G03"},
      {"txtMetodoPago", "pue", "PUE"},
      {"txtMetodoPago", "pago en una sola exhibicion", "PUE"},
      {"txtFormaPago", "efectivo", "01"},
      {"txtMoneda", "mxn - peso", "MXN"},
  };
  for (const auto& k : casos) {
    CapturaDocumento c = Captura();
    c.textos[k.control] = QString::fromUtf8(k.escrito);
    e.mensajes.mensajes.clear();
    ASSERT_TRUE(Chequea(c)) << k.escrito << ": " << e.mensajes.Textos().join("|").toStdString();
    EXPECT_EQ(ObtenerClaveTexto(c.Texto(k.control)), QString::fromLatin1(k.clave)) << k.escrito;
  }
}

// Each fault alone stops the checks with its own message, mark and focus.
TEST_F(ChequeosDocumento, CadaFaltaSeRechazaConSuMensaje) {
  static const char kSinTipoDeCambio[] =
      "Escriba en «Tipo de Cambio» cuántos pesos vale un USD: el tipo de cambio de una moneda extranjera no puede "
      "quedar vacío ni ser 1.";
  auto dolares = [](const char* tipoCambio) {
    return [tipoCambio](CapturaDocumento& c) {
      c.textos["txtMoneda"] = "USD - Dolar americano";
      c.valores["tdbTipoCambio"] = Decimal::De(QString::fromLatin1(tipoCambio));
    };
  };
  const struct {
    const char* nombre;
    std::function<void(CapturaDocumento&)> cambia;
    const char* mensaje;
    const char* titulo;
    const char* campo;  // "" when no field is marked
  } casos[] = {
      {"sin clase", [](CapturaDocumento& c) { c.textos["cmbDocumento"] = ""; }, "El campo Documento es requerido",
       "YOQFAC (Validando  el campo Documento)", "cmbDocumento"},
      {"sin sucursal", [](CapturaDocumento& c) { c.textos["cmbSucursal"] = ""; }, "El campo Sucursal es requerido",
       "YOQFAC (Validando  el campo Sucursal)", "cmbSucursal"},
      {"dólares sin tipo de cambio", dolares("0"), kSinTipoDeCambio, "TRAMELOX", "tdbTipoCambio"},
      {"dólares al tipo de cambio de los pesos", dolares("1"), kSinTipoDeCambio, "TRAMELOX", "tdbTipoCambio"},
      {"moneda en blanco sin tipo de cambio",
       [](CapturaDocumento& c) {
         c.textos["txtMoneda"] = "";
         c.textos["txtFormaPago"] = "";
         c.valores["tdbTipoCambio"] = Decimal();
       },
       "El campo TipoCambio es requerido", "YOQFAC (Validando  el campo TipoCambio)", "tdbTipoCambio"},
      {"sin lugar de expedición", [](CapturaDocumento& c) { c.textos["txtLugarExpedicion"] = "  "; },
       "El campo LugarExpedicion es requerido", "YOQFAC (Validando  el campo LugarExpedicion)", "txtLugarExpedicion"},
      {"sin forma de pago", [](CapturaDocumento& c) { c.textos["txtFormaPago"] = ""; },
       "El campo FormaPago es requerido", "YOQFAC (Validando  el campo FormaPago)", "txtFormaPago"},
      {"sin tipo de comprobante", [](CapturaDocumento& c) { c.textos["txtTipoDeComprobante"] = ""; },
       "El campo TipoDeComprobante es requerido", "YOQFAC (Validando  el campo TipoDeComprobante)",
       "txtTipoDeComprobante"},
      {"sin método de pago", [](CapturaDocumento& c) { c.textos["txtMetodoPago"] = ""; },
       "El campo MetodoPago es requerido", "YOQFAC (Validando  el campo MetodoPago)", "txtMetodoPago"},
      {"sin régimen del receptor", [](CapturaDocumento& c) { c.textos["txtRegimenFiscalReceptor"] = ""; },
       "El campo RegimenFiscalReceptor es requerido", "YOQFAC (Validando  el campo RegimenFiscalReceptor)",
       "txtRegimenFiscalReceptor"},
      {"sin uso CFDI", [](CapturaDocumento& c) { c.textos["txtUsoCFDI"] = ""; }, "El campo UsoCFDI es requerido",
       "YOQFAC (Validando  el campo UsoCFDI)", "txtUsoCFDI"},
      {"sin exportación", [](CapturaDocumento& c) { c.textos["txtExportacion"] = ""; },
       "El campo Exportacion es requerido", "YOQFAC (Validando  el campo Exportacion)", "txtExportacion"},
      {"sin moneda", [](CapturaDocumento& c) { c.textos["txtMoneda"] = ""; c.valores["tdbTipoCambio"] = Decimal::De("1"); },
       "El campo Moneda es requerido", "YOQFAC (Validando  el campo Moneda)", "txtMoneda"},
      {"relación sin tipo",
       [](CapturaDocumento& c) { c.marcas["chkTipoRelacion"] = true; },
       "El campo TipoRelacion es requerido", "YOQFAC (Validando  el campo TipoRelacion)", "txtTipoRelacion"},
      {"sin RFC", [](CapturaDocumento& c) { c.textos["txtRFC"] = " "; }, "El RFC es requerido,", "TRAMELOX", "txtRFC"},
      {"RFC mal formado", [](CapturaDocumento& c) { c.textos["txtRFC"] = "MCI7306249Y"; },
       "Configuración del RFC no válida", "YOQFAC (validando RFC)", "txtRFC"},
      {"RFC en minúsculas", [](CapturaDocumento& c) { c.textos["txtRFC"] = "mci7306249y1"; },
       "Configuración del RFC no válida", "YOQFAC (validando RFC)", "txtRFC"},
      {"forma de pago fuera del catálogo", [](CapturaDocumento& c) { c.textos["txtFormaPago"] = "77 - Otra"; },
       "La Forma de Pago no es válida.", "TRAMELOX", "txtFormaPago"},
      {"lugar de expedición fuera del catálogo", [](CapturaDocumento& c) { c.textos["txtLugarExpedicion"] = "00500"; },
       "El Lugar de Expedición 00500 no está en el catálogo de códigos postales del SAT (c_CodigoPostal) tal como "
       "se importó. Importe el libro de catálogos de CFDI 4.0 del SAT (catCFDI, hojas c_CodigoPostal_Parte_1 y "
       "c_CodigoPostal_Parte_2) en \"Importación Catálogos 4.0\".",
       "TRAMELOX", "txtLugarExpedicion"},
      {"residencia fiscal fuera del catálogo", [](CapturaDocumento& c) { c.textos["txtResidenciaFiscal"] = "ZZZ - X"; },
       "La Residencia Fiscal no es válida.", "TRAMELOX", "txtResidenciaFiscal"},
      {"uso fuera del catálogo", [](CapturaDocumento& c) { c.textos["txtUsoCFDI"] = "Z99 - X"; },
       "El Uso CFDI no es Válido.", "TRAMELOX", "txtUsoCFDI"},
      {"sin partidas", [](CapturaDocumento& c) { c.partidas.clear(); }, "Debe insertar partidas en la factura",
       "TRAMELOX (validando partidas)", ""},
      {"relación sin comprobantes",
       [](CapturaDocumento& c) {
         c.marcas["chkTipoRelacion"] = true;
         c.textos["txtTipoRelacion"] = "04 - Sustitución";
       },
       "Debe insertar comprobantes relacionados en la factura", "TRAMELOX (validando partidas)", ""},
      {"global con forma de pago por definir",
       [](CapturaDocumento& c) {
         c.textos["cmbDocumento"] = "Factura Global";
         c.textos["txtFormaPago"] = "99 - Por definir";
       },
       "La forma de Pago 'Por definir' no es válida para una factura Global.", "TRAMELOX", ""},
      {"global sin periodicidad", [](CapturaDocumento& c) { c.textos["cmbDocumento"] = "Factura Global"; },
       "Debe seleccionar un Tipo de Periodicidad.", "TRAMELOX", "txtPeriodicidad"},
      {"global con mes fuera del catálogo",
       [](CapturaDocumento& c) {
         c.textos["cmbDocumento"] = "Factura Global";
         c.textos["txtPeriodicidad"] = "04 - Mensual";
         c.textos["txtMeses"] = "13 - Otro";
       },
       "El Mes no es Válido.", "TRAMELOX", "txtMeses"},
      {"comercio exterior sin dirección",
       [](CapturaDocumento& c) {
         c.textos["txtComplementos"] = "COMERCIO EXTERIOR";
         c.textos["txtDireccion"] = "";
         c.partidas[0].objetoImp = "01";  // the complement's own rule passes
       },
       "El campo Dirección del Receptor es requerido.", "TRAMELOX", "txtDireccion"},
      {"comercio exterior con estado desconocido en México",
       [](CapturaDocumento& c) {
         c.textos["txtComplementos"] = "COMERCIO EXTERIOR";
         c.partidas[0].objetoImp = "01";
       },
       "El Estado no es Válido.",
       "YOQFAC", "txtEstado"},
  };
  for (const auto& caso : casos) {
    CapturaDocumento c = Captura();
    caso.cambia(c);
    EXPECT_FALSE(Chequea(c)) << caso.nombre;
    ASSERT_FALSE(e.mensajes.mensajes.empty()) << caso.nombre;
    EXPECT_EQ(e.mensajes.mensajes.back().texto, QString::fromUtf8(caso.mensaje)) << caso.nombre;
    EXPECT_EQ(e.mensajes.mensajes.back().titulo, QString::fromUtf8(caso.titulo)) << caso.nombre;
    if (*caso.campo) {
      EXPECT_EQ(estado.Color(caso.campo), 1) << caso.nombre;
      EXPECT_EQ(estado.foco, caso.campo) << caso.nombre;
    }
  }
}

// Every blank required field gets its message, in the command's order, and the
// focus ends on the last one; the preview asks for the CFDI use first.
TEST_F(ChequeosDocumento, RequeridosEnSuOrdenPorComando) {
  const struct {
    const char* nombre;
    bool vistaPrevia;
    const char* documento;
    QStringList blancos;
    QStringList mensajes;
  } casos[] = {
      {"emisión", false, "Factura", {"txtFormaPago", "txtUsoCFDI", "txtExportacion"},
       {"El campo FormaPago es requerido", "El campo UsoCFDI es requerido", "El campo Exportacion es requerido"}},
      {"emisión: régimen antes que uso", false, "Factura", {"txtUsoCFDI", "txtRegimenFiscalReceptor"},
       {"El campo RegimenFiscalReceptor es requerido", "El campo UsoCFDI es requerido"}},
      {"vista previa: uso antes que régimen", true, "Factura", {"txtUsoCFDI", "txtRegimenFiscalReceptor"},
       {"El campo UsoCFDI es requerido", "El campo RegimenFiscalReceptor es requerido"}},
      {"traslado sin forma ni método de pago", false, "Traslado", {"txtFormaPago", "txtMetodoPago", "txtUsoCFDI"},
       {"El campo UsoCFDI es requerido"}},
  };
  for (const auto& caso : casos) {
    CapturaDocumento c = Captura(QString::fromUtf8(caso.documento));
    c.textos["txtSerie"] = QString::fromUtf8(caso.documento) == kDocTraslado ? "TR" : "A";
    for (const QString& b : caso.blancos) c.textos[b] = "";
    EXPECT_FALSE(Chequea(c, caso.vistaPrevia)) << caso.nombre;
    EXPECT_EQ(e.mensajes.Textos(), caso.mensajes) << caso.nombre;
    for (const QString& b : caso.blancos)
      if (caso.mensajes.contains("El campo " + b.mid(3) + " es requerido")) EXPECT_EQ(estado.Color(b), 1) << caso.nombre;
    EXPECT_EQ(estado.Color("txtMoneda"), 0) << caso.nombre;  // a field that passes turns white
    EXPECT_EQ(estado.foco, QString(caso.mensajes.last()).replace("El campo ", "txt").replace(" es requerido", ""))
        << caso.nombre;
  }
}

TEST_F(ChequeosDocumento, SerieDeOtraSucursalTerminaSinMensaje) {
  CapturaDocumento c = Captura();
  c.textos["cmbSucursal"] = "2";
  EXPECT_FALSE(Chequea(c));
  EXPECT_TRUE(e.mensajes.mensajes.empty());
  EXPECT_EQ(serie, "");
}

TEST_F(ChequeosDocumento, FacturaGlobalFijaSusValores) {
  CapturaDocumento c = Captura(QStringLiteral("Factura Global"));
  c.textos["txtPeriodicidad"] = "04 - Mensual";
  c.textos["txtMeses"] = "01 - Enero";
  c.partidasImpuesto = 0;  // a global invoice is not asked about taxes
  EXPECT_TRUE(Chequea(c)) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_TRUE(e.mensajes.preguntas.empty());
  const std::pair<const char*, QString> fijos[] = {
      {"txtIngresoPor", "VENTA GLOBAL"}, {"txtTipoDeComprobante", "I - Ingreso"},
      {"txtNombreCliente", "PUBLICO EN GENERAL"}, {"txtRFC", "XAXX010101000"},
      {"txtMetodoPago", QStringLiteral("PUE - Pago en una sola exhibición")},
      {"txtUsoCFDI", "S01 - Sin efectos fiscales."}, {"txtRegimenFiscalReceptor", "616 - Sin obligaciones fiscales"},
      {"txtRegimen", "601"}, {"txtCodigoPostal", "86000"},
  };
  for (const auto& [control, valor] : fijos) EXPECT_EQ(c.Texto(control), valor) << control;
}

TEST_F(ChequeosDocumento, SinImpuestosSePreguntaEnFacturasYNotas) {
  const struct {
    const char* documento;
    const char* serie;
    bool pregunta;
  } casos[] = {{"Factura", "A", true}, {"Nota de Crédito", "NC", true}, {"Traslado", "TR", false}};
  for (const auto& caso : casos) {
    CapturaDocumento c = Captura(QString::fromUtf8(caso.documento));
    c.textos["txtSerie"] = caso.serie;
    c.partidasImpuesto = 0;
    e.mensajes.preguntas.clear();
    e.mensajes.Responde({false});
    EXPECT_EQ(Chequea(c), !caso.pregunta) << caso.documento;
    ASSERT_EQ(e.mensajes.preguntas.size(), caso.pregunta ? 1u : 0u) << caso.documento;
    if (caso.pregunta) {
      EXPECT_EQ(e.mensajes.preguntas[0].texto, QStringLiteral("No se han agregado impuestos a la Factura, ¿Desea continuar?"));
      EXPECT_EQ(estado.foco, "") << caso.documento;
    }
  }
}
