#include "documents/BusquedaDocumentos.h"

#include "cfdi/EstadoDocumento.h"
#include "documents/TiposDocumento.h"
#include "platform/db/Conexion.h"

namespace {

const ColumnaGridDocumentos kColumnas[kColumnasDocumentos] = {
    {"Serie", 800},  {"Folio", 800},      {"Serie Referencia", 1500}, {"Folio Referencia", 1500},
    {"Fecha", 1200}, {"Nombre", 4500},    {"Status", 2100},           {"Correo", 3000},
    {"Sucursal", 0}, {"Total", 0},        {"UUID", 0},                {"RFCReceptor", 0}};

// The list's columns of a kind; withholding documents have no reference, e-mail or total.
// The date comes as its stored text ("yyyy-MM-dd hh:mm:ss" on both engines), so
// that no row's value is turned into a date and back.
QString Columnas(const TipoDocumento& t) {
  if (t.retencion())
    return QStringLiteral("F.SERIE, F.FOLIO, '' AS SERIEANTERIOR, 0 AS FOLIOANTERIOR, "
                          "CAST(F.FECHA AS VARCHAR(40)) AS FECHA, F.NOMBDENRAZSOCR AS NOMBRE, '' AS CORREO, "
                          "F.SUCURSAL, 0 AS TOTAL, F.RFCRECEP AS RFC");
  return QStringLiteral("F.SERIE, F.FOLIO, F.SERIEANTERIOR, F.FOLIOANTERIOR, CAST(F.FECHA AS VARCHAR(40)) AS FECHA, "
                        "F.NOMBRE, F.CORREO, F.SUCURSAL, F.TOTAL, F.RFC");
}

bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// The "yyyy-MM-dd" day of a stored date text: its first ten characters when they
// are a valid day written that way (what both engines store and give), else the
// text read as an ISO date and time; empty when it is no date.
QString DiaDeFecha(const QString& texto) {
  if (texto.size() >= 10 && texto[4] == u'-' && texto[7] == u'-' && (texto.size() == 10 || !EsDigito(texto[10]))) {
    bool digitos = true;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) digitos = digitos && EsDigito(texto[i]);
    auto numero = [&](int desde, int largo) {
      int n = 0;
      for (int i = desde; i < desde + largo; ++i) n = n * 10 + (texto[i].unicode() - u'0');
      return n;
    };
    if (digitos && QDate::isValid(numero(0, 4), numero(5, 2), numero(8, 2))) return texto.left(10);
  }
  QString t = texto.trimmed();
  t.replace(QChar(' '), QChar('T'));
  QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
  if (!d.isValid()) d = QDateTime::fromString(t, Qt::ISODate);
  if (!d.isValid()) d = QDate::fromString(t.left(10), Qt::ISODate).startOfDay();
  return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

}  // namespace

const ColumnaGridDocumentos* ColumnasGridDocumentos() { return kColumnas; }

FallaFiltros ValidaFiltrosBusqueda(const FiltrosDocumentos& f) {
  // Both missing are told in one message.
  if (f.sucursal.trimmed().isEmpty()) return f.tipo ? FallaFiltros::Sucursal : FallaFiltros::SucursalYTipo;
  if (!f.tipo) return FallaFiltros::Tipo;
  if (f.conFecha && f.desde > f.hasta) return FallaFiltros::Fechas;
  return FallaFiltros::Ninguna;
}

QString TextoFallaFiltros(FallaFiltros falla) {
  switch (falla) {
    case FallaFiltros::Sucursal:
      return QStringLiteral("Seleccione una Sucursal para realizar la busqueda del Documento Fiscal.");
    case FallaFiltros::Tipo:
      return QStringLiteral("Seleccione un Tipo de Documento para realizar la busqueda del Documento Fiscal.");
    case FallaFiltros::SucursalYTipo:
      return QStringLiteral(
          "Seleccione una Sucursal y un Tipo de Documento para realizar la busqueda del Documento Fiscal.");
    case FallaFiltros::Fechas: return QStringLiteral("La Fecha Inicial no puede ser mayor que la Fecha Final.");
    case FallaFiltros::Ninguna: break;
  }
  return {};
}

std::vector<QStringList> BuscaDocumentos(Conexion& con, const FiltrosDocumentos& f) {
  const TipoDocumento& t = *f.tipo;
  QStringList condiciones;
  QVariantList parametros;
  auto condicion = [&](const QString& texto, const QVariant& valor) {
    condiciones << texto;
    parametros << valor;
  };
  if (!f.nombre.trimmed().isEmpty()) condicion(QStringLiteral("F.%1 = ?").arg(t.columnaNombre), f.nombre.trimmed());
  if (!f.rfc.trimmed().isEmpty()) condicion(QStringLiteral("F.%1 = ?").arg(t.columnaRfc), f.rfc.trimmed());
  // The blank entry of the series list selects the documents of the empty series.
  if (!f.serie.isEmpty()) condicion(QStringLiteral("F.SERIE = ?"), f.serie.trimmed());
  if (f.folio != 0) condicion(QStringLiteral("F.FOLIO = ?"), f.folio);
  if (f.conFecha) {
    condicion(QStringLiteral("F.FECHA >= ?"), QDateTime(f.desde, QTime(0, 0)));
    condicion(QStringLiteral("F.FECHA < ?"), QDateTime(f.hasta.addDays(1), QTime(0, 0)));
  }
  const bool filtrado = !condiciones.isEmpty();
  if (!f.sucursal.trimmed().isEmpty()) condicion(QStringLiteral("F.SUCURSAL = ?"), f.sucursal.trimmed());
  const QString sql =
      QStringLiteral("SELECT %1, F.CANCELADA, D.UUID, D.CODIGOCANCELACION FROM %2 F INNER JOIN DATOSELECTRONICA D "
                     "ON F.SERIE = D.SERIE AND F.FOLIO = D.FOLIO %3 ORDER BY %4")
          .arg(Columnas(t), t.tabla,
               condiciones.isEmpty() ? QString() : QStringLiteral("WHERE ") + condiciones.join(QStringLiteral(" AND ")),
               filtrado ? QStringLiteral("F.FOLIO") : QStringLiteral("F.SERIE, F.FOLIO"));
  std::vector<QStringList> filas;
  Registros r = con.Consulta(sql, parametros);
  while (r.Siguiente()) {
    auto texto = [&](const char* c) { return r.Texto(QLatin1String(c)); };
    auto numero = [&](const char* c) { return r.EsNulo(QLatin1String(c)) ? QStringLiteral("0") : r.DecimalDe(QLatin1String(c)).TextoMinimo(); };
    const bool cancelada = EstaCancelada(r);
    QStringList fila(kColumnasDocumentos);
    fila[kColSerie] = texto("SERIE");
    fila[kColFolio] = texto("FOLIO");
    fila[kColSerieReferencia] = texto("SERIEANTERIOR");
    fila[kColFolioReferencia] = numero("FOLIOANTERIOR");
    fila[kColFecha] = DiaDeFecha(texto("FECHA"));
    fila[kColNombre] = texto("NOMBRE");
    fila[kColStatus] = EstadoDocumento(cancelada, texto("UUID"), texto("CODIGOCANCELACION"));
    fila[kColCorreo] = texto("CORREO");
    fila[kColSucursal] = texto("SUCURSAL");
    fila[kColTotal] = numero("TOTAL");
    fila[kColUUID] = texto("UUID");
    fila[kColRFCReceptor] = texto("RFC");
    filas.push_back(fila);
  }
  return filas;
}
