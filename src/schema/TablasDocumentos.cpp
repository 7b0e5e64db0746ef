// Document headers and lines, electronic data, taxes, customs data, addenda and
// the masters of clients and articles.
#include "schema/Tablas.h"

namespace {

void Agrega(DefTabla& t, std::initializer_list<DefColumna> columnas) {
  for (const auto& c : columnas) t.columnas.push_back(c);
}

// The header of a document kind. Every header is keyed by branch, series and
// folio, and a series and folio is unique on its own, so that two workstations
// never get the same folio of a series.
enum class Retenciones { IvaIsr, IsrIva };
DefTabla Encabezado(const char* nombre, bool tipoAdd, Retenciones orden, bool comoTraslado = false) {
  DefTabla t{QString::fromUtf8(nombre),
             {Col("CANCELADA", "bit"), ColNoNula("SUCURSAL", "varchar(10)"), ColNoNula("FOLIO", "int"),
              ColNoNula("SERIE", "varchar(10)"), Col("MONEDA", "varchar(200)"), Col("TIPOCAMBIO", "money"),
              Col("FECHA", "datetime"), Col("SUBTOTAL", "money"), Col("TOTALIMPUESTO", "money"), Col("DESCUENTO", "money"),
              Col("DESCRIPDESCUENTO", "varchar(50)"), Col("TOTAL", "money"), Col("IEPS", "money"),
              Col("PORCENTAJEIEPS", "money"), Col("CLIENTE", "varchar(50)"), Col("NOMBRE", "varchar(200)"),
              Col("DIRECCION", "varchar(200)"), Col("COLONIA", "varchar(200)"), Col("CIUDAD", "varchar(200)"),
              Col("ESTADO", "varchar(100)"), Col("DELEGACION", "varchar(100)"), Col("CP", "varchar(12)"),
              Col("RFC", "varchar(20)"), Col("PAIS", "varchar(150)"), Col("PLAZO", "int"), Col("VENDEDOR", "int"),
              Col("NOMVENDEDOR", "varchar(200)"), Col("FOLIOANTERIOR", "int"), Col("SERIEANTERIOR", "varchar(10)"),
              Col("CORREO", "varchar(500)"), Col("OBSERVACIONES", "varchar(5000)"), Col("GENFACTURA", "varchar(2)"),
              Col("INGRESOPOR", "varchar(200)"), Col("PORCENTAJEIVA", "int"), Col("PORCENTAJERETIVA", "int"),
              Col("PORCENTAJERETISR", "int"), Col("IMPUESTOPARTIDA", "int"), Col("PAGARE", "varchar(100)"),
              Col("GARANTIA", "varchar(2500)"), Col("SERVICIO", "varchar(2500)"), Col("PROMOCION", "varchar(500)"),
              Col("CUPON", "varchar(500)")},
             {QStringLiteral("SUCURSAL"), QStringLiteral("SERIE"), QStringLiteral("FOLIO")},
             {{QStringLiteral("SERIE"), QStringLiteral("FOLIO")}}};
  if (tipoAdd) Agrega(t, {Col("DESGLOCE", "int"), Col("TIPOADD", "int")});
  if (orden == Retenciones::IvaIsr) Agrega(t, {Col("RETIVA", "money"), Col("RETISR", "money")});
  else Agrega(t, {Col("RETISR", "money"), Col("RETIVA", "money")});
  Agrega(t, {Col("RETENCION1", "money"), Col("RETENCION2", "money"), Col("DESCRIPRET1", "varchar(50)"),
             Col("DESCRIPRET2", "varchar(50)")});
  if (!tipoAdd) Agrega(t, {Col("DESGLOCE", "int")});
  Agrega(t, {Col("LETRA", "varchar(250)"), Col("QUE", "varchar(1)"), Col("QUIEN", "varchar(20)"), Col("CUANDO", "datetime"),
             Col("DONDE", "varchar(20)"),
             // Issue fields, then the CFDI 3.3 fields, then the CFDI 4.0 ones.
             Col("METODOPAGO", "varchar(200)"), Col("LUGAREXPEDICION", "varchar(200)"), Col("REGIMEN", "varchar(100)"),
             Col("NUMCTAPAG", "varchar(100)"), Col("FORMAPAGO", "varchar(200)"), Col("TIPODECOMPROBANTE", "varchar(50)"),
             Col("CONFIRMACION", "varchar(100)"), Col("COMP_RELACIONADOS", "int"), Col("RESIDENCIAFISCAL", "varchar(100)"),
             Col("NUMREGIDTRIB", "varchar(50)"), Col("USOCFDI", "varchar(500)")});
  const char* totales = comoTraslado ? "decimal(19,6)" : "decimal(12,2)";
  Agrega(t, {Col("TOTALIMPUESTOSTRASLADADOS", totales), Col("TOTALIMPUESTOSRETENIDOS", totales),
             Col("ADDENDA", "varchar(20)"), Col("COMPLEMENTO", "varchar(20)"), Col("VersionCFDI", "varchar(20)"),
             Col("RegimenFiscalReceptor", "varchar(20)"), Col("Exportacion", "varchar(20)")});
  return t;
}

// The headers the workbook import fills: IMPORTADO 1 marks the documents it
// saved, the ones its issue step takes.
DefTabla Importable(DefTabla t) {
  Agrega(t, {Col("IMPORTADO", "int")});
  return t;
}

// The lines of a document kind. Quantities, unit prices, discounts and amounts
// keep the six decimals a CFDI concept carries, in every line table and on both
// engines.
DefTabla Lineas(const char* nombre) {
  const char* importe = "decimal(19,6)";
  return DefTabla{QString::fromUtf8(nombre),
                  {Col("FOLIO", "int"), Col("SERIE", "varchar(10)"), Col("PARTIDA", "int"), Col("ARTICULO", "varchar(25)"),
                   Col("DESCRIPCION", "varchar(1500)"), Col("CANTIDAD", "decimal(19,6)"), Col("UNIDAD", "varchar(10)"),
                   Col("PRECIO", "decimal(19,6)"), Col("IMPUESTO", "money"), Col("DESCUENTOART", importe),
                   Col("IMPORTE", importe), Col("QUE", "char(1)"), Col("QUIEN", "varchar(15)"), Col("CUANDO", "datetime"),
                   Col("DONDE", "varchar(20)"), Col("CLAVEPRODSERV", "varchar(200)"), Col("CLAVEUNIDAD", "varchar(200)"),
                   Col("CONTROL", "int"), Col("CLAVEPREDIAL", "varchar(200)"), Col("ObjetoImp", "varchar(20)")}};
}

DefTabla DatosElectronica() {
  // Original string, seals, certificate, stamp and acknowledgement are long texts.
  // One row per folio and series.
  return DefTabla{QStringLiteral("DATOSELECTRONICA"),
                  {ColNoNula("FOLIO", "int"), ColNoNula("SERIE", "varchar(10)"), Col("ANIOAPROB", "int"),
                   Col("NOAPROB", "varchar(50)"), Col("CADENAORIG", "varchar(MAX)"), Col("SELLO", "varchar(MAX)"),
                   Col("CERTIFICADO", "varchar(MAX)"), Col("SERIECERTIFICADO", "varchar(150)"), Col("QUE", "varchar(1)"),
                   Col("QUIEN", "varchar(15)"), Col("CUANDO", "datetime"), Col("DONDE", "varchar(15)"), Col("POLIZA", "int"),
                   Col("NOCERTIFICADO", "varchar(50)"), Col("DARUZAR", "int"), Col("NOFOLIOS", "int"),
                   Col("GENERADOS", "int"), Col("TIMBRADO", "varchar(MAX)"), Col("SELLOSAT", "varchar(MAX)"),
                   Col("CERTIFICADOSAT", "varchar(50)"), Col("FECHATIMBRADO", "varchar(50)"), Col("UUID", "varchar(50)"),
                   Col("IMGCBBPAC", "image"), Col("ACUSECANCELACION", "varchar(MAX)"), Col("CODIGOCANCELACION", "varchar(20)")},
                  {QStringLiteral("FOLIO"), QStringLiteral("SERIE")}};
}

// The issuer's printed lines of a stamped document as they were when its stamp
// was stored: the company's name, address and contact, the document's branch and
// the branch at its place of issue (LUGAR_*, when that is another branch). A
// reprint takes them from here instead of today's company and branch rows.
DefTabla EmisorTimbrado() {
  DefTabla t{QStringLiteral("EMISOR_TIMBRADO"), {ColNoNula("FOLIO", "int"), ColNoNula("SERIE", "varchar(10)")},
             {QStringLiteral("FOLIO"), QStringLiteral("SERIE")}};
  // As wide as the company's and the branches' own columns.
  for (DefColumna& c : ListaColumnas(
           "EMPRESA varchar(150), CONTRIBUYENTE varchar(150), Denominacion varchar(300), DIRECCION varchar(150), "
           "COLONIA varchar(150), CIUDAD varchar(100), DELEGACION varchar(150), ESTADO varchar(100), CP varchar(10), "
           "LADA varchar(10), TELEFONO varchar(15), RFC varchar(30), FacAtrAdquirente varchar(10), "
           "SUCURSAL varchar(10), SUCURSAL_CP varchar(10), SUCURSAL_CIUDAD varchar(100), SUCURSAL_ESTADO varchar(100), "
           "SUCURSAL_DESCRIPCION varchar(250), LUGAR_SUCURSAL varchar(10), LUGAR_CP varchar(10), LUGAR_CIUDAD varchar(100), "
           "LUGAR_ESTADO varchar(100), LUGAR_DESCRIPCION varchar(250)"))
    t.columnas.push_back(std::move(c));
  return t;
}

DefTabla DatosAduanales() {
  return DefTabla{QStringLiteral("DATOSADUANALES"),
                  {Col("FOLIO", "int"), Col("SERIE", "varchar(50)"), Col("ARTICULO", "varchar(25)"),
                   Col("NOPEDIMENTO", "varchar(30)"), Col("FECHAPEDIMENTO", "varchar(30)"), Col("ADUANA", "varchar(200)"),
                   Col("PATENTE", "varchar(20)"), Col("CONTROL", "int"), Col("PARTIDA", "int"),
                   Col("NOPEDIMENTOCONCATENADO", "varchar(50)")}};
}

DefTabla TempDatosAduanales() {
  return DefTabla{QStringLiteral("TEMP_DATOSADUANALES"),
                  {Col("ARTICULO", "varchar(25)"), Col("NOPEDIMENTO", "varchar(30)"), Col("FECHAPEDIMENTO", "varchar(30)"),
                   Col("ADUANA", "varchar(200)"), Col("PATENTE", "varchar(20)"), Col("CONTROL", "int"), Col("PARTIDA", "int"),
                   Col("NOPEDIMENTOCONCATENADO", "varchar(50)"), Col("FOLIO_TEMP", "int"), Col("QUIEN", "varchar(20)")}};
}

// The addenda lines; the final table is as wide as its scratch twin.
DefTabla Addenda() {
  return DefTabla{QStringLiteral("ADDENDA"),
                  {Col("FOLIO", "int"), Col("SERIE", "varchar(50)"), Col("PARTIDA", "int"), Col("NOMBREADDENDA", "varchar(200)"),
                   Col("NOMCAMPO", "varchar(8000)"), Col("VALORCAMPO", "varchar(8000)")}};
}

DefTabla Impuestos() {
  return DefTabla{QStringLiteral("IMPUESTOS"),
                  {Col("SERIE", "varchar(10)"), Col("FOLIO", "int"), Col("CONTROL", "int"), Col("PARTIDA", "int"),
                   Col("ARTICULO", "varchar(25)"), Col("RETENCIONOTRASLADO", "varchar(20)"), Col("BASE", "decimal(19,6)"),
                   Col("IMPUESTO", "varchar(50)"), Col("DESCRIPCIONIMPUESTO", "varchar(100)"), Col("TIPOFACTOR", "varchar(20)"),
                   Col("TASAOCUOTA", "decimal(19,6)"), Col("IMPORTE", "decimal(19,6)")}};
}

DefTabla TempImpuestos() {
  return DefTabla{QStringLiteral("TEMP_IMPUESTOS"),
                  {Col("CONTROL", "int"), Col("PARTIDA", "int"), Col("ARTICULO", "varchar(25)"),
                   Col("RETENCIONOTRASLADO", "varchar(20)"), Col("BASE", "decimal(19,6)"), Col("IMPUESTO", "varchar(50)"),
                   Col("DESCRIPCIONIMPUESTO", "varchar(100)"), Col("TIPOFACTOR", "varchar(20)"),
                   Col("TASAOCUOTA", "decimal(19,6)"), Col("IMPORTE", "decimal(19,6)"), Col("FOLIO_TEMP", "int"),
                   Col("QUIEN", "varchar(20)")}};
}

DefTabla Articulos() {
  return DefTabla{QStringLiteral("ARTICULOS"),
                  {ColIdentidad("ID"), Col("ARTICULO", "varchar(25)"), Col("DESCRIPCION", "varchar(1500)"),
                   Col("UNIDAD", "varchar(10)"), Col("PRECIO", "money"), Col("GRAVADO", "tinyint"), Col("PGRAVADO", "money"),
                   Col("DESCRIPDESCUENTO", "varchar(50)"), Col("PDESCUENTO", "money"), Col("ClaveProdServ", "varchar(200)"),
                   Col("CLAVEUNIDAD", "varchar(200)"), Col("ObjetoImp", "varchar(20)")}};
}

DefTabla Clientes() {
  return DefTabla{QStringLiteral("CLIENTES"),
                  {ColIdentidad("ID"), Col("CONTRIBUYENTE", "varchar(200)"), Col("RFC", "varchar(15)"),
                   Col("DIRECCION", "varchar(200)"), Col("COLONIA", "varchar(200)"), Col("CIUDAD", "varchar(200)"),
                   Col("DELEGACION", "varchar(100)"), Col("CP", "varchar(50)"), Col("ESTADO", "varchar(100)"),
                   Col("PAIS", "varchar(150)"), Col("PLAZO", "int"), Col("CORREO", "varchar(500)"),
                   Col("METODOPAGO", "varchar(100)"), Col("NUMCTAPAG", "varchar(100)"), Col("NACIONALIDAD", "varchar(20)"),
                   Col("CURP", "varchar(20)"), Col("NUMREGIDTRIB", "varchar(25)"), Col("RegimenFiscalReceptor", "varchar(20)")}};
}

DefTabla DatosAdendaSor() {
  DefTabla t{QStringLiteral("DATOSADENDASOR"), {}};
  for (const char* c : {"SERIE", "FOLIO", "PROVEEDOR", "REMISION", "CONSECUTIVO", "FECHAREMISION", "TIENDA", "MONEDA",
                        "TIPOBULTO", "ENTREGAMERCANCIA", "CUMPLEFISCALES", "CANTIDADBULTOS", "SUBTOTAL", "DESCUENTO", "IEPS",
                        "IVA", "OTROSIMPUESTOS", "TOTAL", "CANTIDADPEDIDOS", "FECHAENTREGAMCIA", "CITA", "FOLIOENTRADA",
                        "PEDIDO", "FOLIOPEDIDO", "CANTIDADARTICULOSPED", "PEDIDOEMITIDO"})
    t.columnas.push_back(Col(c, "varchar(50)"));
  return t;
}

DefTabla NcrDevolucion() {
  return DefTabla{QStringLiteral("NCRDEVOLUCION"),
                  {Col("CANCELADA", "bit"), ColNoNula("sucursal", "varchar(3)"), ColNoNula("CLIENTE", "int"),
                   ColNoNula("FOLIO", "int"), ColNoNula("serie", "varchar(10)"), Col("serieanterior", "varchar(10)"),
                   Col("FOLIOanterior", "int"), Col("VENDEDOR", "smallint"), Col("ATIENDE", "varchar(200)"),
                   Col("FECHA", "datetime"), Col("CORREO", "varchar(50)"), Col("MONEDA", "varchar(4)"), Col("RFC", "varchar(20)"),
                   Col("NOMBRE", "varchar(200)"), Col("DIRECCION", "varchar(200)"), Col("COLONIA", "varchar(200)"),
                   Col("CIUDAD", "varchar(200)"), Col("ESTADO", "varchar(200)"), Col("DELEGACION", "varchar(200)"),
                   Col("CP", "varchar(6)"), Col("PLAZO", "int"), Col("TIPOCAMBIO", "money"), Col("OBSERVACIONES", "text"),
                   Col("POLIZA", "varchar(15)"), Col("QUIEN", "varchar(25)"), Col("QUE", "varchar(1)"), Col("CUANDO", "datetime"),
                   Col("DONDE", "varchar(20)"), Col("SUBTOTAL", "money"), Col("TOTALIMPUESTO", "money"), Col("TOTAL", "money"),
                   Col("GENFACTURA", "varchar(50)"), Col("INGRESOPOR", "varchar(200)")}};
}

DefTabla DatosResponse() {
  DefTabla t{QStringLiteral("DATOS_RESPONSE"), {Col("SERIE", "varchar(10)"), Col("FOLIO", "int")}};
  for (const char* c : {"ENCABEZADO", "TRACKID", "REQUESTDATETIME", "IPCALLER", "CLIENTEID", "ESTATUS", "ID", "DETAIL", "AMBIENTE",
                        "XMLNS", "CFDIID", "FECHAHORA", "RFCEMISOR", "RFCRECEPTOR"})
    t.columnas.push_back(Col(c, "varchar(8000)"));
  // The PAC that stamped the document and the last stamping error; whether its
  // last post may have been stamped (its answer never came, or was no refusal).
  Agrega(t, {Col("PROVEEDORTIMBRADO", "varchar(50)"), Col("ERRORTIMBRADO", "varchar(MAX)"),
             Col("ENVIOINCIERTO", "int")});
  return t;
}

}  // namespace

std::vector<DefTabla> TablasDocumentos() {
  DefTabla traslados = Encabezado("TRASLADOS", true, Retenciones::IvaIsr, true);
  return {
      DatosElectronica(),
      EmisorTimbrado(),
      Lineas("DETFAC"),
      DatosAdendaSor(),
      Encabezado("NOTASCARGO", false, Retenciones::IvaIsr),
      Importable(Encabezado("NOTASCRED", false, Retenciones::IvaIsr)),
      Encabezado("NOTASDESC", false, Retenciones::IsrIva),
      Importable(Encabezado("FACTURAS", true, Retenciones::IvaIsr)),
      Lineas("DETNCARGO"),
      Lineas("DETNDESC"),
      Lineas("DETNCRED"),
      DatosAduanales(),
      // The issue claim of a document ("E"): the run that took it and its
      // workstation, one row a document.
      DefTabla{QStringLiteral("RECLAMOS_EMISION"),
               {Col("TABLA", "varchar(20)"), Col("SERIE", "varchar(50)"), Col("FOLIO", "int"),
                Col("CORRIDA", "varchar(100)"), Col("DONDE", "varchar(100)"), Col("CUANDO", "datetime")},
               {},
               {{"TABLA", "SERIE", "FOLIO"}}},
      DefTabla{QStringLiteral("CADENAS"),
               {Col("FOLIO", "int"), Col("SERIE", "varchar(50)"), Col("PARTIDA", "int"), Col("CADENA", "varchar(500)")}},
      NcrDevolucion(),
      Addenda(),
      Articulos(),
      Clientes(),
      Impuestos(),
      DefTabla{QStringLiteral("IMPUESTOS_ARTICULOS"),
               {ColNoNula("PARTIDA", "int"), ColNoNula("IDARTICULO", "int"), Col("ARTICULO", "varchar(25)"),
                Col("RETENCIONOTRASLADO", "varchar(20)"), Col("IMPUESTO", "varchar(50)"), Col("TIPOFACTOR", "varchar(20)"),
                Col("TASAOCUOTA", "decimal(19,6)")},
               {QStringLiteral("IDARTICULO"), QStringLiteral("PARTIDA")}},
      DefTabla{QStringLiteral("PAGOS_IMPUESTOS"), {Col("SERIE", "varchar(10)"), Col("FOLIO", "int")}},
      // The cancellation request of a document, its latest code and acknowledgement,
      // and who wrote the request.
      DefTabla{QStringLiteral("CANCELACION"),
               {Col("SUCURSAL", "varchar(20)"), Col("SERIE", "varchar(20)"), Col("FOLIO", "int"), Col("PARTIDA", "int"),
                Col("UUID", "varchar(100)"), Col("RFCRECEPTOR", "varchar(15)"), Col("MOTIVO", "varchar(200)"),
                Col("UUIDSUSTITUYE", "varchar(100)"), Col("TOTAL", "decimal(18,2)"),
                Col("CODIGOCANCELACION", "varchar(50)"), Col("ACUSECANCELACION", "varchar(MAX)"), Col("QUE", "varchar(2)"),
                Col("QUIEN", "varchar(20)"), Col("CUANDO", "datetime"), Col("DONDE", "varchar(20)")}},
      TempImpuestos(),
      TempDatosAduanales(),
      // Scratch folios taken by the captures: the unique key keeps two programs
      // signed in with the same login from drawing the same number.
      DefTabla{QStringLiteral("FOLIOS_TEMP"),
               {Col("TABLA", "varchar(50)"), Col("QUIEN", "varchar(20)"), Col("FOLIO_TEMP", "int"),
                Col("CUANDO", "datetime")},
               {},
               {{QStringLiteral("TABLA"), QStringLiteral("QUIEN"), QStringLiteral("FOLIO_TEMP")}}},
      GemelaTemporal(Addenda(), QStringLiteral("TEMP_ADDENDA")),
      DefTabla{QStringLiteral("COMP_RELACIONADOS"),
               {Col("FECHAOPE", "datetime"), Col("NUMSUC", "int"), Col("CAJERO", "int"), Col("CAJA", "int"),
                Col("OPERACION", "int"), Col("FOLIO", "int"), Col("SERIE", "varchar(10)"), Col("TIPORELACION", "varchar(200)"),
                Col("UUID", "varchar(100)"), Col("FECHA", "datetime")}},
      DatosResponse(),
      DefTabla{QStringLiteral("INFORMACIONGLOBAL"),
               {Col("Sucursal", "varchar(20)"), Col("Serie", "varchar(20)"), Col("Folio", "int"),
                Col("Periodicidad", "varchar(50)"), Col("Meses", "varchar(50)"), Col("Año", "varchar(4)"), Col("Que", "char(1)"),
                Col("Quien", "varchar(15)"), Col("Cuando", "datetime"), Col("Donde", "varchar(15)")}},
      traslados,
      Lineas("DETTRASLADOS"),
  };
}
