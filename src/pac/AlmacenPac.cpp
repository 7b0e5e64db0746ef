#include "pac/AlmacenPac.h"

#include "pac/AlmacenTimbradoPac.h"
#include "platform/db/Conexion.h"

#include <QDebug>

namespace {
struct ColumnasServicio {
  const char* soap;
  const char* post;
};
ColumnasServicio Columnas(AlmacenPac::Servicio s) {
  switch (s) {
    case AlmacenPac::Servicio::Timbrado: return {"URLSOAP", "URLPOST"};
    case AlmacenPac::Servicio::Cancelacion: return {"URLSOAPCAN", "URLPOSTCAN"};
    case AlmacenPac::Servicio::TimbradoRetencion: return {"URLSOAPRET", "URLPOSTRET"};
    case AlmacenPac::Servicio::CancelacionRetencion: return {"URLSOAPRETCAN", "URLPOSTRETCAN"};
  }
  return {"URLSOAP", "URLPOST"};
}

// Series column of SUCURSALES and the header table it names; a later match wins.
struct SerieTabla {
  const char* columna;
  const char* tabla;
};
const SerieTabla kSeriesTablas[] = {
    {"SERIEFACTURA", "FACTURAS"},     {"SERIENOTACREDITO", "NOTASCRED"}, {"SERIENOTACARGO", "NOTASCARGO"},
    {"SERIENOTADESCUENTO", "NOTASDESC"}, {"SERIEPAGO", "PAGOS"},         {"SERIETRASLADO", "TRASLADOS"},
};

const QStringList kTablasEncabezado = {"FACTURAS", "NOTASCRED", "NOTASCARGO", "NOTASDESC",
                                       "PAGOS",    "RETENCIONES", "TRASLADOS"};
}  // namespace

namespace AlmacenPac {

bool EsTablaEncabezado(const QString& tabla) { return kTablasEncabezado.contains(tabla.toUpper()); }

QStringList PacsActivos(Conexion& con) {
  QStringList r;
  Registros f = con.Consulta("SELECT PAC FROM YOQ_MULTIPAC WHERE ACTIVO = 1 ORDER BY PRINCIPAL");
  while (f.Siguiente()) r << f.Texto("PAC");
  return r;
}

Endpoint EndpointDe(Conexion& con, const QString& pac, Servicio servicio) {
  const ColumnasServicio c = Columnas(servicio);
  Registros f = con.Consulta(QStringLiteral("SELECT %1 AS SOAP, %2 AS POST FROM PACS WHERE UPPER(PAC) = ?")
                                 .arg(c.soap, c.post),
                             {pac.toUpper()});
  Endpoint e;
  if (!f.Siguiente()) return e;
  e.existe = true;
  if (!f.EsNulo("SOAP")) e.soap = f.Texto("SOAP");
  if (!f.EsNulo("POST")) e.post = f.Texto("POST");
  return e;
}

void AnotaIntento(Conexion& con, const QString& serie, int folio, const QString& pac, const QString& error) {
  QString texto = error;
  texto.replace(QLatin1Char('\''), QLatin1Char('"'));
  // Written after a stamp too: retried as the stamp's store is.
  con.EnTransaccionReintentada([&] {
    con.Ejecuta("UPDATE DATOS_RESPONSE SET PROVEEDORTIMBRADO = ?, ERRORTIMBRADO = ? WHERE SERIE = ? AND FOLIO = ?",
                {pac, texto, serie, folio});
  });
}

void AnotaEnvio(Conexion& con, const QString& serie, int folio, const QString& pac) {
  con.Ejecuta("UPDATE DATOS_RESPONSE SET PROVEEDORTIMBRADO = ?, ENVIOINCIERTO = 1 WHERE SERIE = ? AND FOLIO = ?",
              {pac, serie, folio});
}

void AnotaRechazo(Conexion& con, const QString& serie, int folio) {
  con.EnTransaccionReintentada([&] {
    con.Ejecuta("UPDATE DATOS_RESPONSE SET ENVIOINCIERTO = 0 WHERE SERIE = ? AND FOLIO = ?", {serie, folio});
  });
}

bool EnvioIncierto(Conexion& con, const QString& serie, int folio) {
  return con.Escalar("SELECT COALESCE(ENVIOINCIERTO, 1) FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ?",
                     {serie, folio})
             .toInt() != 0;
}

QString UltimoPac(Conexion& con, const QString& serie, int folio) {
  return con.Escalar("SELECT PROVEEDORTIMBRADO FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ?", {serie, folio})
      .toString()
      .trimmed()
      .toUpper();
}

namespace {
// Adds one to today's counter. Only the day's first row is raised, so a second
// row that two workstations started at once never counts a stamp twice: the
// day's total is the sum of its rows.
void SumaTimbre(Conexion& con, const QString& rfc, const QString& donde) {
  const QDateTime hoy(con.Ahora().date(), QTime(0, 0));
  const int n = con.Ejecuta(
      "UPDATE YOQ_CONSUMOTIMBRADO SET FOLIOSCONSUMIDOS = COALESCE(FOLIOSCONSUMIDOS, 0) + 1, DONDE = ? "
      "WHERE ID = (SELECT MIN(ID) FROM YOQ_CONSUMOTIMBRADO WHERE FECHA >= ?)",
      {donde, hoy});
  if (n == 0) con.Inserta("YOQ_CONSUMOTIMBRADO", {"RFC", "FOLIOSCONSUMIDOS", "FECHA", "DONDE"}, {rfc, 1, hoy, donde});
}
}  // namespace

void CuentaTimbre(Conexion& con, const QString& rfc, const QString& donde) {
  // Counted even when another workstation holds the database for a while.
  con.EnTransaccionReintentada([&] { SumaTimbre(con, rfc, donde); });
}

namespace {
// The header tables where a CFDI of the series may be, the likeliest first: the
// one of the series' kind, the one a branch's series column names, the others.
QStringList TablasDeSerie(Conexion& con, const QString& serie) {
  QStringList tablas;
  auto agrega = [&](const QString& t) {
    if (!t.isEmpty() && !tablas.contains(t)) tablas << t;
  };
  agrega(TablaDeTipoDocumento(TipoDocumentoDeSerie(con, serie).value_or(QString())));
  agrega(TablaDeSerie(con, serie));
  for (const QString& t : kTablasEncabezado)
    if (t != QLatin1String("RETENCIONES")) agrega(t);
  return tablas;
}

}  // namespace

void GuardaEmisorTimbrado(Conexion& con, const QString& serie, int folio) {
  const QString tablaEmisor = QStringLiteral("EMISOR_TIMBRADO");
  if (!con.ExisteTabla(tablaEmisor)) return;
  QString sucursal, lugar;
  bool hallado = false;
  // A failed read would take the stamp's store down with it: only tables that
  // hold the columns read are read.
  for (const QString& t : TablasDeSerie(con, serie)) {
    if (t == QLatin1String("RETENCIONES") || !con.ExisteTabla(t) || !con.Columna(t, QStringLiteral("LUGAREXPEDICION")).existe)
      continue;
    Registros f = con.Consulta(QStringLiteral("SELECT CAST(SUCURSAL AS VARCHAR(50)) AS SUCURSAL, TRIM(LUGAREXPEDICION) AS LUGAR "
                                              "FROM %1 WHERE SERIE = ? AND FOLIO = ?")
                                   .arg(t),
                               {serie, folio});
    if (!f.Siguiente()) continue;
    sucursal = f.Texto("SUCURSAL").trimmed();
    lugar = f.Texto("LUGAR");
    hallado = true;
    break;
  }
  if (!hallado) return;
  const QStringList empresa{"EMPRESA", "CONTRIBUYENTE", "Denominacion", "DIRECCION", "COLONIA", "CIUDAD", "DELEGACION",
                            "ESTADO", "CP", "LADA", "TELEFONO", "RFC", "FacAtrAdquirente"};
  const QStringList deSucursal{"SUCURSAL", "CP", "CIUDAD", "ESTADO", "DESCRIPCION"};
  QStringList columnas{"SERIE", "FOLIO"};
  QVariantList valores{serie, folio};
  {
    Registros v = con.Consulta(QStringLiteral("SELECT %1 FROM VARSIS LIMIT 1").arg(empresa.join(QStringLiteral(", "))));
    if (!v.Siguiente()) return;
    for (const QString& c : empresa) {
      columnas << c;
      valores << v.Valor(c);
    }
  }
  // The branch: the document's own, then the first one at the place of issue
  // when the document's is elsewhere.
  auto sucursalDe = [&](const QString& prefijo, const QString& condicion, const QVariant& valor) {
    Registros b = con.Consulta(QStringLiteral("SELECT %1 FROM SUCURSALES WHERE %2 = ? ORDER BY SUCURSAL LIMIT 1")
                                   .arg(deSucursal.join(QStringLiteral(", ")), condicion),
                               {valor});
    if (!b.Siguiente()) return QString();
    for (const QString& c : deSucursal) {
      columnas << (c == prefijo ? c : prefijo + QLatin1Char('_') + c);
      valores << b.Valor(c);
    }
    return b.Texto("CP").trimmed();
  };
  const QString cp = sucursalDe(QStringLiteral("SUCURSAL"), QStringLiteral("CAST(SUCURSAL AS VARCHAR(50))"), sucursal);
  if (!lugar.isEmpty() && cp != lugar) sucursalDe(QStringLiteral("LUGAR"), QStringLiteral("TRIM(CP)"), lugar);
  // A first stamp: lines kept from an earlier document of this series and folio are not its own.
  con.Ejecuta(QStringLiteral("DELETE FROM EMISOR_TIMBRADO WHERE SERIE = ? AND FOLIO = ?"), {serie, folio});
  con.Inserta(tablaEmisor, columnas, valores);
}

namespace {
bool GuardaTimbreUnaVez(Conexion& con, const QString& serie, int folio, const Timbre& t, const QString& rfc,
                        const QString& donde) {
  // A document's first stamp is stored and counted together.
  const int nuevo = con.Ejecuta(
      "UPDATE DATOSELECTRONICA SET TIMBRADO = ?, SELLOSAT = ?, CERTIFICADOSAT = ?, FECHATIMBRADO = ?, UUID = ? "
      "WHERE SERIE = ? AND FOLIO = ? AND COALESCE(UUID, '') = ''",
      {t.timbrado, t.selloSAT, t.certificadoSAT, t.fechaTimbrado, t.uuid, serie, folio});
  bool guardado = nuevo > 0;
  if (guardado && !t.uuid.trimmed().isEmpty() && con.ExisteTabla(QStringLiteral("YOQ_CONSUMOTIMBRADO")))
    SumaTimbre(con, rfc, donde);
  if (guardado) GuardaEmisorTimbrado(con, serie, folio);
  if (!guardado) {
    // A stored stamp is the document's: only the same stamp (same UUID) is
    // written over it; a stamp with another UUID is refused and the first kept.
    Registros f = con.Consulta("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?", {serie, folio});
    if (!f.Siguiente()) return false;
    const QString previo = f.Texto("UUID").trimmed();
    if (previo.compare(t.uuid.trimmed(), Qt::CaseInsensitive) != 0) {
      qWarning().noquote() << "Timbre rechazado: el documento" << serie.trimmed() + QString::number(folio)
                           << "ya tiene el timbre con UUID" << previo << "; no se guarda otro con UUID"
                           << t.uuid.trimmed() << ":" << t.timbrado;
      return false;
    }
    guardado = con.Ejecuta("UPDATE DATOSELECTRONICA SET TIMBRADO = ?, SELLOSAT = ?, CERTIFICADOSAT = ?, "
                           "FECHATIMBRADO = ?, UUID = ? WHERE SERIE = ? AND FOLIO = ?",
                           {t.timbrado, t.selloSAT, t.certificadoSAT, t.fechaTimbrado, t.uuid, serie, folio}) > 0;
  }
  return guardado;
}
}  // namespace

bool GuardaTimbre(Conexion& con, const QString& serie, int folio, const Timbre& t, const QString& rfc,
                  const QString& donde) {
  // The PAC has issued this stamp: another workstation holding the database
  // delays its storing, never drops it.
  bool guardado = false;
  con.EnTransaccionReintentada([&] { guardado = GuardaTimbreUnaVez(con, serie, folio, t, rfc, donde); });
  return guardado;
}

bool GuardaImagenCBB(Conexion& con, const QString& serie, int folio, const QByteArray& imagen) {
  // The image of a stored stamp: retried as the stamp's store is.
  bool guardada = false;
  con.EnTransaccionReintentada([&] {
    guardada = con.Ejecuta("UPDATE DATOSELECTRONICA SET IMGCBBPAC = ? WHERE SERIE = ? AND FOLIO = ?",
                           {imagen, serie, folio}) > 0;
  });
  return guardada;
}

QString TablaDeSerie(Conexion& con, const QString& serie) {
  QString tabla;
  Registros f = con.Consulta("SELECT * FROM SUCURSALES");
  while (f.Siguiente())
    for (const auto& st : kSeriesTablas)
      if (!serie.isEmpty() && f.Texto(QString::fromLatin1(st.columna)) == serie)
        tabla = QString::fromLatin1(st.tabla);
  return tabla;
}

std::optional<DatosQR> DatosQRDocumento(Conexion& con, const QString& tabla, const QString& serie, int folio) {
  if (!EsTablaEncabezado(tabla)) return std::nullopt;
  Registros f = con.Consulta(
      QStringLiteral("SELECT (SELECT RFC FROM VARSIS LIMIT 1) AS EMISOR, H.RFC AS RECEPTOR, H.TOTAL, D.UUID, D.SELLO "
                     "FROM %1 H INNER JOIN DATOSELECTRONICA D ON D.SERIE = H.SERIE AND D.FOLIO = H.FOLIO "
                     "WHERE H.FOLIO = ? AND H.SERIE = ?")
          .arg(tabla.toUpper()),
      {folio, serie});
  if (!f.Siguiente()) return std::nullopt;
  return DatosQR{f.Texto("EMISOR"), f.Texto("RECEPTOR"), f.Texto("UUID"), f.Texto("SELLO"), f.DecimalDe("TOTAL")};
}

std::optional<DatosQR> DatosQRDocumento(Conexion& con, const QString& serie, int folio) {
  for (const QString& t : TablasDeSerie(con, serie))
    if (con.ExisteTabla(t))
      if (auto q = DatosQRDocumento(con, t, serie, folio)) return q;
  return std::nullopt;
}

std::optional<DatosQR> DatosQRRetencion(Conexion& con, const QString& serie, int folio) {
  Registros f = con.Consulta(
      "SELECT (SELECT RFC FROM VARSIS LIMIT 1) AS EMISOR, R.RFCRECEP AS RECEPTOR, R.NUMREGIDTRIB, R.NACIONALIDAD, "
      "R.VERSION, R.MONTOTOTOPERACION AS TOTAL, D.UUID, D.SELLO "
      "FROM RETENCIONES R INNER JOIN DATOSELECTRONICA D ON D.SERIE = R.SERIE AND D.FOLIO = R.FOLIO "
      "WHERE R.FOLIO = ? AND R.SERIE = ?",
      {folio, serie});
  if (!f.Siguiente()) return std::nullopt;
  const bool extranjero =
      f.Texto("NACIONALIDAD").trimmed().compare(QLatin1String("Extranjero"), Qt::CaseInsensitive) == 0;
  const QString version = f.Texto("VERSION").trimmed();
  return DatosQR{f.Texto("EMISOR"),
                 extranjero ? f.Texto("NUMREGIDTRIB").trimmed() : f.Texto("RECEPTOR"),
                 f.Texto("UUID"),
                 f.Texto("SELLO"),
                 f.DecimalDe("TOTAL"),
                 version.isEmpty() ? QStringLiteral("1.0") : version,
                 extranjero};
}

bool FaltaImagenQR(Conexion& con, const QString& serie, int folio) {
  Registros f =
      con.Consulta("SELECT UUID, IMGCBBPAC FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?", {serie, folio});
  if (!f.Siguiente() || f.Texto("UUID").trimmed().isEmpty()) return false;
  return f.EsNulo("IMGCBBPAC") || f.Valor("IMGCBBPAC").toByteArray().isEmpty();
}

std::optional<QString> RfcEmpresa(Conexion& con) {
  Registros f = con.Consulta("SELECT RFC FROM VARSIS LIMIT 1");
  if (!f.Siguiente()) return std::nullopt;
  return f.Texto("RFC");
}

std::optional<CuentaVarsis> CuentaPacVarsis(Conexion& con) {
  Registros f = con.Consulta("SELECT USUARIOPAC, PASSWORDPAC FROM VARSIS LIMIT 1");
  if (!f.Siguiente()) return std::nullopt;
  CuentaVarsis c;
  if (!f.EsNulo("USUARIOPAC")) c.usuario = f.Texto("USUARIOPAC");
  if (!f.EsNulo("PASSWORDPAC")) c.password = f.Texto("PASSWORDPAC");
  return c;
}

void ReemplazaMultiPac(Conexion& con, const std::vector<FilaMultiPac>& filas) {
  Transaccion t(con);
  con.Ejecuta("DELETE FROM YOQ_MULTIPAC");
  const QDateTime ahora = con.Ahora();
  for (const auto& f : filas)
    con.Inserta("YOQ_MULTIPAC", {"ID", "PAC", "ACTIVO", "PRINCIPAL", "FECHA", "HORAACTUALIZACION"},
                {f.id, f.pac, f.activo, f.principal, ahora, f.horas});
  t.Confirma();
}

void ReemplazaPacs(Conexion& con, const std::vector<FilaPacs>& filas) {
  static const QStringList kColumnas = {"ID",         "PAC",        "PARTIDA",       "PRINCIPAL",
                                        "URLSOAP",    "URLPOST",    "URLSOAPCAN",    "URLPOSTCAN",
                                        "URLSOAPRET", "URLPOSTRET", "URLSOAPRETCAN", "URLPOSTRETCAN"};
  Transaccion t(con);
  con.Ejecuta("DELETE FROM PACS");
  for (const auto& f : filas) {
    QVariantList valores = {f.id, f.pac, f.partida, f.principal};
    for (const QString& u : f.urls) valores << u;
    con.Inserta("PACS", kColumnas, valores);
  }
  t.Confirma();
}

void ReemplazaUsuariosPacs(Conexion& con, const std::vector<FilaUsuarioPac>& filas) {
  Transaccion t(con);
  con.Ejecuta("DELETE FROM USUARIOSPACS");
  for (const auto& f : filas) {
    con.Inserta("USUARIOSPACS", {"RFC", "PAC", "USUARIOPAC", "PASSWORDPAC", "CONTRATO"},
                {f.rfc, f.pac, f.usuario, f.passwordCifrado, f.contrato});
    con.Ejecuta("UPDATE PACS SET USUARIOPAC = ?, PASSWORDPAC = ? WHERE PAC = ?", {f.usuario, f.passwordCifrado, f.pac});
  }
  t.Confirma();
}

bool TieneUsuariosPacs(Conexion& con, const QString& rfc) {
  return con.Escalar("SELECT COUNT(*) FROM USUARIOSPACS WHERE RFC = ?", {rfc}).toLongLong() > 0;
}

QString CodigoCancelacion(Conexion& con, const QString& serie, int folio) {
  return con.Escalar("SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?", {serie, folio})
      .toString();
}

void MarcaCancelada(Conexion& con, const QString& tabla, const QString& serie, int folio) {
  if (!EsTablaEncabezado(tabla)) throw ErrorBD{QStringLiteral("Tabla de documento no válida: ") + tabla, {}};
  con.Ejecuta(QStringLiteral("UPDATE %1 SET CANCELADA = 1 WHERE SERIE = ? AND FOLIO = ?").arg(tabla.toUpper()),
              {serie, folio});
}

std::optional<QString> UuidDe(Conexion& con, const QString& serie, int folio) {
  Registros f = con.Consulta("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?", {serie, folio});
  if (!f.Siguiente()) return std::nullopt;
  return f.Texto("UUID");
}

std::optional<QString> RutaSerie(Conexion& con, const QString& serie) {
  Registros f = con.Consulta("SELECT RUTA FROM CLAFIEL WHERE SERIE = ?", {serie});
  if (!f.Siguiente()) return std::nullopt;
  return f.Texto("RUTA");
}

std::optional<DatosCancelacion> DatosCancelacionDe(Conexion& con, const QString& serie, int folio) {
  Registros f = con.Consulta(
      "SELECT V.RFC, D.UUID, C.CLAVE FROM VARSIS V, DATOSELECTRONICA D, CLAFIEL C "
      "WHERE D.SERIE = ? AND D.FOLIO = ? AND C.SERIE = ? LIMIT 1",
      {serie, folio, serie});
  if (!f.Siguiente()) return std::nullopt;
  return DatosCancelacion{f.Texto("RFC"), f.Texto("UUID"), f.Texto("CLAVE")};
}

void GuardaCancelacion(Conexion& con, const QString& serie, int folio, const QString& codigo,
                       const std::optional<QString>& acuse) {
  if (acuse)
    con.Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ?, ACUSECANCELACION = ? WHERE SERIE = ? AND FOLIO = ?",
                {codigo, *acuse, serie, folio});
  else
    con.Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ? WHERE SERIE = ? AND FOLIO = ?",
                {codigo, serie, folio});
}

void GuardaAcuseCancelacion(Conexion& con, const QString& serie, int folio, const QString& acuse) {
  con.Ejecuta("UPDATE DATOSELECTRONICA SET ACUSECANCELACION = ? WHERE SERIE = ? AND FOLIO = ?", {acuse, serie, folio});
}

void GuardaCodigoCancelacion(Conexion& con, const QString& serie, int folio, const QString& codigo,
                             const QString& acuse) {
  GuardaCancelacion(con, serie, folio, codigo, acuse);
  con.Ejecuta("UPDATE CANCELACION SET CODIGOCANCELACION = ?, ACUSECANCELACION = ? WHERE SERIE = ? AND FOLIO = ?",
              {codigo, acuse, serie, folio});
}

EstadoCancelacion LeeEstadoCancelacion(Conexion& con, const QString& serie, int folio) {
  EstadoCancelacion e;
  Registros d = con.Consulta("SELECT CODIGOCANCELACION, ACUSECANCELACION FROM DATOSELECTRONICA WHERE SERIE = ? AND "
                             "FOLIO = ?",
                             {serie, folio});
  if (d.Siguiente()) {
    e.codigo = d.Valor("CODIGOCANCELACION");
    e.acuse = d.Valor("ACUSECANCELACION");
  }
  Registros c = con.Consulta("SELECT CODIGOCANCELACION, ACUSECANCELACION FROM CANCELACION WHERE SERIE = ? AND FOLIO = ?",
                             {serie, folio});
  if (c.Siguiente()) {
    e.codigoSolicitud = c.Valor("CODIGOCANCELACION");
    e.acuseSolicitud = c.Valor("ACUSECANCELACION");
  }
  return e;
}

void RestauraEstadoCancelacion(Conexion& con, const QString& serie, int folio, const EstadoCancelacion& e) {
  Transaccion t(con);
  con.Ejecuta("UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ?, ACUSECANCELACION = ? WHERE SERIE = ? AND FOLIO = ?",
              {e.codigo, e.acuse, serie, folio});
  con.Ejecuta("UPDATE CANCELACION SET CODIGOCANCELACION = ?, ACUSECANCELACION = ? WHERE SERIE = ? AND FOLIO = ?",
              {e.codigoSolicitud, e.acuseSolicitud, serie, folio});
  t.Confirma();
}

std::optional<ArchivosSerie> ArchivosDeSerie(Conexion& con, const QString& serie) {
  Registros f = con.Consulta("SELECT ARCHIVOCER, ARCHIVO, CLAVE FROM CLAFIEL WHERE SERIE = ? LIMIT 1", {serie});
  if (!f.Siguiente()) return std::nullopt;
  return ArchivosSerie{f.Texto("ARCHIVOCER"), f.Texto("ARCHIVO"), f.Texto("CLAVE")};
}

QStringList SeriesFactura(Conexion& con) {
  QStringList l;
  Registros f = con.Consulta("SELECT SERIEFACTURA FROM SUCURSALES");
  while (f.Siguiente())
    if (!f.EsNulo("SERIEFACTURA")) l << f.Texto("SERIEFACTURA");
  return l;
}

SolicitudCancelacion SolicitudCancelacionDe(Conexion& con, const QString& serie, int folio) {
  Registros f = con.Consulta(
      "SELECT UUID, RFCRECEPTOR, MOTIVO, UUIDSUSTITUYE, TOTAL FROM CANCELACION WHERE SERIE = ? AND FOLIO = ? LIMIT 1",
      {serie, folio});
  if (!f.Siguiente()) return {};
  return {f.Texto("UUID"), f.Texto("RFCRECEPTOR"), f.Texto("MOTIVO"), f.Texto("UUIDSUSTITUYE"), f.DecimalDe("TOTAL")};
}

namespace {
// Rows of a list query; the search column comes from the fixed choices only.
std::vector<QStringList> Filas(Conexion& con, const QString& tabla, const QStringList& columnas,
                               const QString& orden, const QString& columnaBusqueda, const QString& texto) {
  static const QStringList kBusquedas = {"PAC", "USUARIOPAC"};
  QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columnas.join(QStringLiteral(", ")), tabla);
  QVariantList parametros;
  if (!columnaBusqueda.isEmpty()) {
    if (!kBusquedas.contains(columnaBusqueda)) return {};
    // Without regard to case or accents on both engines, as the search always was.
    sql += QStringLiteral(" WHERE %1 LIKE %2").arg(con.Pliega(columnaBusqueda), con.Pliega(QStringLiteral("?")));
    parametros << texto + QLatin1Char('%');
  }
  sql += QStringLiteral(" ORDER BY ") + orden;
  std::vector<QStringList> r;
  Registros f = con.Consulta(sql, parametros);
  while (f.Siguiente()) {
    QStringList fila;
    for (const QString& c : columnas) fila << f.Texto(c);
    r.push_back(fila);
  }
  return r;
}
}  // namespace

std::vector<QStringList> FilasPacs(Conexion& con, const QString& columnaBusqueda, const QString& texto) {
  return Filas(con, QStringLiteral("PACS"), kColumnasListaPacs, QStringLiteral("ID"), columnaBusqueda, texto);
}

std::vector<QStringList> FilasUsuariosPacs(Conexion& con, const QString& columnaBusqueda, const QString& texto) {
  return Filas(con, QStringLiteral("USUARIOSPACS"), kColumnasListaUsuariosPacs, QStringLiteral("PAC"),
               columnaBusqueda, texto);
}

QStringList NombresPacs(Conexion& con) {
  QStringList r;
  Registros f = con.Consulta("SELECT PAC FROM PACS ORDER BY ID");
  while (f.Siguiente()) r << f.Texto("PAC");
  return r;
}

qint64 TraeIDMaximo(Conexion& con) {
  return con.Escalar("SELECT COALESCE(MAX(ID), 0) + 1 FROM PACS").toLongLong();
}

namespace {
const QStringList kColumnasUrls = {"URLSOAP",    "URLPOST",    "URLSOAPCAN",    "URLPOSTCAN",
                                   "URLSOAPRET", "URLPOSTRET", "URLSOAPRETCAN", "URLPOSTRETCAN"};
}

void AgregaPac(Conexion& con, qint64 id, const QString& pac, const QStringList& urls) {
  QVariantList valores = {id, pac, id, id};
  for (const QString& u : urls) valores << u;
  valores << QString() << QString();
  con.Inserta("PACS", QStringList{"ID", "PAC", "PARTIDA", "PRINCIPAL"} + kColumnasUrls + QStringList{"USUARIOPAC", "PASSWORDPAC"},
              valores);
}

void ModificaPac(Conexion& con, qint64 id, const QString& pac, const QStringList& urls) {
  QVariantList valores;
  for (const QString& u : urls) valores << u;
  valores << pac << id;
  con.Ejecuta(QStringLiteral("UPDATE PACS SET %1 = ? WHERE PAC = ? AND ID = ?").arg(kColumnasUrls.join(" = ?, ")),
              valores);
}

void AgregaUsuarioPac(Conexion& con, const QString& rfc, const QString& pac, const QString& usuario,
                      const QString& passwordCifrado) {
  con.Inserta("USUARIOSPACS", {"RFC", "PAC", "USUARIOPAC", "PASSWORDPAC"}, {rfc, pac, usuario, passwordCifrado});
}

void ModificaUsuarioPac(Conexion& con, const QString& pac, const QString& usuario, const QString& passwordCifrado,
                        const QString& contrato) {
  con.Ejecuta("UPDATE USUARIOSPACS SET USUARIOPAC = ?, PASSWORDPAC = ?, CONTRATO = ? WHERE PAC = ?",
              {usuario, passwordCifrado, contrato, pac});
}

}  // namespace AlmacenPac
