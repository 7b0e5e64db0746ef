#include "withholding/AlmacenRetencion.h"

#include "catalogs/CatalogosSat.h"
#include "platform/db/Conexion.h"

#include <QHash>

namespace AlmacenRetencion {

std::vector<std::pair<qint64, QString>> Clientes(Conexion& con) {
  std::vector<std::pair<qint64, QString>> r;
  Registros c = con.Consulta(QStringLiteral("SELECT ID, CONTRIBUYENTE FROM CLIENTES ORDER BY CONTRIBUYENTE"));
  while (c.Siguiente()) r.emplace_back(c.Entero(QStringLiteral("ID")), c.Texto(QStringLiteral("CONTRIBUYENTE")));
  return r;
}

QStringList Sucursales(Conexion& con) {
  QStringList r;
  Registros c = con.Consulta(QStringLiteral("SELECT SUCURSAL FROM SUCURSALES"));
  while (c.Siguiente()) r << c.Texto(QStringLiteral("SUCURSAL"));
  return r;
}

std::optional<QString> CodigoPostalSucursal(Conexion& con, const QString& sucursal) {
  Registros c = con.Consulta(QStringLiteral("SELECT CP FROM SUCURSALES WHERE SUCURSAL = ?"), {sucursal});
  if (!c.Siguiente()) return std::nullopt;
  return c.Texto(QStringLiteral("CP"));
}

QStringList SeriesRetencion(Conexion& con, const QString& sucursal) {
  QStringList r;
  Registros c = con.Consulta(
      QStringLiteral("SELECT SERIE FROM CLAFIEL WHERE SUCURSAL = ? AND TIPO_DOCUMENTO = 'Retenciones'"), {sucursal});
  while (c.Siguiente()) {
    const QString serie = c.Texto(QStringLiteral("SERIE"));
    r << (serie.trimmed().isEmpty() ? QStringLiteral(" ") : serie);
  }
  return r;
}

QStringList Descripciones(Conexion& con, const QString& tabla) {
  QStringList r;
  if (tabla != QLatin1String("CAT_PAISES") && tabla != QLatin1String("CAT_TIPOCONTRIBUYENTE")) return r;
  Registros c = con.Consulta(QStringLiteral("SELECT DESCRIPCION FROM %1").arg(tabla));
  while (c.Siguiente()) r << c.Texto(QStringLiteral("DESCRIPCION"));
  return r;
}

QStringList TiposRelacion(Conexion& con) {
  QStringList r;
  Registros c = con.Consulta(QStringLiteral("SELECT C_TIPORELACION, DESCRIPCION FROM CAT_TIPORELACION"));
  while (c.Siguiente())
    r << c.Texto(QStringLiteral("C_TIPORELACION")) + QStringLiteral(" - ") + c.Texto(QStringLiteral("DESCRIPCION"));
  return r;
}

namespace {

QStringList ClavesYDescripciones(Conexion& con, const QString& tabla, const QString& clave) {
  QStringList r;
  Registros c = con.Consulta(QStringLiteral("SELECT %2, DESCRIPCION FROM %1 ORDER BY %2").arg(tabla, clave));
  while (c.Siguiente()) r << c.Texto(clave).trimmed() + QStringLiteral(" - ") + c.Texto(QStringLiteral("DESCRIPCION")).trimmed();
  return r;
}

}  // namespace

QStringList ClavesRetencion(Conexion& con) {
  return ClavesYDescripciones(con, QStringLiteral("CAT_CVERETENC"), QStringLiteral("C_CVERETENC"));
}

QStringList TiposPagoRetencion(Conexion& con) {
  return ClavesYDescripciones(con, QStringLiteral("CAT_TIPOPAGORET"), QStringLiteral("C_TIPOPAGORET"));
}

std::vector<Cliente> BuscaCliente(Conexion& con, const QString& nombre, std::optional<qint64> id) {
  QString sql = QStringLiteral("SELECT ID, RFC, CONTRIBUYENTE, CP, NACIONALIDAD, CURP, NUMREGIDTRIB FROM CLIENTES "
                               "WHERE CONTRIBUYENTE = ?");
  QVariantList p{nombre};
  if (id) {
    sql += QStringLiteral(" AND ID = ?");
    p << *id;
  }
  std::vector<Cliente> r;
  Registros c = con.Consulta(sql, p);
  while (c.Siguiente()) {
    Cliente k;
    k.id = c.Entero(QStringLiteral("ID"));
    k.rfc = c.Texto(QStringLiteral("RFC"));
    k.contribuyente = c.Texto(QStringLiteral("CONTRIBUYENTE"));
    k.cp = c.Texto(QStringLiteral("CP"));
    k.curp = c.Texto(QStringLiteral("CURP"));
    k.numRegIdTrib = c.Texto(QStringLiteral("NUMREGIDTRIB"));
    if (!c.EsNulo(QStringLiteral("NACIONALIDAD"))) k.nacionalidad = c.Texto(QStringLiteral("NACIONALIDAD"));
    r.push_back(k);
  }
  return r;
}

std::optional<QString> UuidDocumento(Conexion& con, const QString& serie, qint64 folio) {
  Registros c = con.Consulta(QStringLiteral("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"),
                             {serie, folio});
  if (!c.Siguiente()) return std::nullopt;
  return c.Texto(QStringLiteral("UUID"));
}

std::vector<FacturaRetenida> FacturasRetenidas(Conexion& con, const QString& rfc, int mesInicial, int mesFinal,
                                               int anio) {
  std::vector<FacturaRetenida> r;
  if (mesInicial < 1 || mesFinal > 12 || mesInicial > mesFinal) return r;
  // The months as a range of dates, so that the index on the date serves.
  const QDateTime desde = QDate(anio, mesInicial, 1).startOfDay();
  const QDateTime hasta = QDate(anio, mesFinal, 1).addMonths(1).startOfDay();
  auto retenido = [](const char* claves) {
    return QStringLiteral("(SELECT SUM(I.IMPORTE) FROM IMPUESTOS I WHERE I.SERIE = H.SERIE AND I.FOLIO = H.FOLIO "
                          "AND I.RETENCIONOTRASLADO = 'Retencion' AND I.IMPUESTO IN (%1))")
        .arg(QLatin1String(claves));
  };
  Registros c = con.Consulta(
      QStringLiteral("SELECT H.SERIE, H.FOLIO, H.SUBTOTAL, H.RETIVA, H.RETISR, H.MONEDA, H.TIPOCAMBIO, %1 AS IVAIMP, "
                     "%2 AS ISRIMP "
                     "FROM FACTURAS H INNER JOIN DATOSELECTRONICA D ON D.FOLIO = H.FOLIO AND D.SERIE = H.SERIE "
                     "WHERE H.RFC = ? AND H.CANCELADA = 0 AND COALESCE(D.UUID, '') <> '' "
                     "AND H.FECHA >= ? AND H.FECHA < ? ORDER BY H.FECHA, H.SERIE, H.FOLIO")
          .arg(retenido("'IVA', '002'"), retenido("'ISR', '001'")),
      {rfc, desde, hasta});
  // The currency's catalog key by the stored text (a key, or a description such
  // as "Peso Mexicano" that older versions stored), read once per text.
  QHash<QString, QString> claves;
  auto claveMoneda = [&](const QString& guardada) {
    auto i = claves.constFind(guardada);
    if (i == claves.cend()) {
      const QString clave = ObtenerClaveCatalogo(con, guardada, kCatMoneda);
      i = claves.insert(guardada, clave.isEmpty() ? guardada.toUpper() : clave.toUpper());
    }
    return *i;
  };
  while (c.Siguiente()) {
    FacturaRetenida f;
    f.serie = c.Texto(QStringLiteral("SERIE"));
    f.folio = c.Entero(QStringLiteral("FOLIO"));
    // The withholding document is in pesos: an invoice in another currency
    // counts at its own exchange rate, each amount to the cent; one stored
    // without its rate is not summed as if it were pesos.
    const QString moneda = c.Texto(QStringLiteral("MONEDA")).trimmed();
    const bool pesos = moneda.isEmpty() || claveMoneda(moneda) == QLatin1String("MXN");
    const Decimal tipoCambio = c.EsNulo(QStringLiteral("TIPOCAMBIO")) ? Decimal() : c.DecimalDe(QStringLiteral("TIPOCAMBIO"));
    if (!pesos && tipoCambio <= Decimal()) {
      f.monedaSinTipoCambio = claveMoneda(moneda);
      r.push_back(f);
      continue;
    }
    auto enPesos = [&](const Decimal& importe) { return pesos ? importe : (importe * tipoCambio).Redondea(2); };
    f.subtotal = enPesos(c.DecimalDe(QStringLiteral("SUBTOTAL")));
    f.iva = enPesos(c.EsNulo(QStringLiteral("IVAIMP")) ? c.DecimalDe(QStringLiteral("RETIVA")) : c.DecimalDe(QStringLiteral("IVAIMP")));
    f.isr = enPesos(c.EsNulo(QStringLiteral("ISRIMP")) ? c.DecimalDe(QStringLiteral("RETISR")) : c.DecimalDe(QStringLiteral("ISRIMP")));
    r.push_back(f);
  }
  return r;
}

}  // namespace AlmacenRetencion
