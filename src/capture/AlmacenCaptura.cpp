#include "capture/AlmacenCaptura.h"

#include "platform/db/Conexion.h"
#include "shell/LimpiezaTexto.h"

namespace {

// The statements of the capture forms.
const QString kSucursales = QStringLiteral("SELECT SUCURSAL, IVA, REGIMEN, CP FROM SUCURSALES");
const QString kSucursal = QStringLiteral("SELECT SUCURSAL, IVA, REGIMEN, CP FROM SUCURSALES WHERE SUCURSAL = ?");
const QString kClientesPorRFC = QStringLiteral("SELECT ID, RFC FROM CLIENTES ORDER BY RFC");
// Names in order without regard to case (and accents), the same on both engines;
// equal names by their ID.
const QString kClientesPorNombre = QStringLiteral("SELECT ID, CONTRIBUYENTE FROM CLIENTES ORDER BY %1, ID");
const QString kCamposCliente = QStringLiteral(
    "SELECT ID, RFC, CONTRIBUYENTE, CP, DIRECCION, COLONIA, CIUDAD, ESTADO, DELEGACION, PAIS, PLAZO, CORREO, "
    "NUMCTAPAG, REGIMENFISCALRECEPTOR, NUMREGIDTRIB FROM CLIENTES WHERE ");
const QString kSeries = QStringLiteral("SELECT SERIE FROM CLAFIEL WHERE SUCURSAL = ? AND TIPO_DOCUMENTO = ?");
const QString kSerieRegistrada =
    QStringLiteral("SELECT SERIE FROM CLAFIEL WHERE SUCURSAL = ? AND TIPO_DOCUMENTO = ? AND SERIE = ?");
const QString kEmpresa = QStringLiteral("SELECT * FROM VARSIS");
const QString kCodigoPostal =
    QStringLiteral("SELECT C_CODIGOPOSTAL, C_ESTADO, C_MUNICIPIO, C_LOCALIDAD FROM CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL = ?");
const QString kEstados = QStringLiteral("SELECT C_ESTADO, C_DESCRIPCION FROM CAT_ESTADOS WHERE C_ESTADO = ?");
const QString kMunicipios =
    QStringLiteral("SELECT C_DESCRIPCION FROM CAT_MUNICIPIO WHERE C_MUNICIPIO = ? AND C_ESTADO = ?");
const QString kLocalidades =
    QStringLiteral("SELECT C_DESCRIPCION FROM CAT_LOCALIDAD WHERE C_ESTADO = ? ORDER BY C_DESCRIPCION");
const QString kColonias = QStringLiteral("SELECT DESCOLONIA FROM CAT_COLONIA WHERE CLAVECP = ? ORDER BY DESCOLONIA");
const QString kMoneda = QStringLiteral("SELECT C_MONEDA, DECIMALES FROM CAT_MONEDA WHERE C_MONEDA = ?");
const QString kRelacionado = QStringLiteral("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?");

QStringList Descripciones(Conexion& c, const QString& sql, const QVariantList& p, const QString& columna) {
  QStringList l;
  Registros r = c.Consulta(sql, p);
  while (r.Siguiente()) l << LimpiaTexto(r.Texto(columna));
  return l;
}

SucursalCaptura LeeSucursal(const Registros& r) {
  return {r.Texto(QStringLiteral("SUCURSAL")), r.DecimalDe(QStringLiteral("IVA")), r.Texto(QStringLiteral("REGIMEN")),
          r.Texto(QStringLiteral("CP"))};
}

std::vector<ItemCliente> Items(Conexion& c, const QString& sql, const QString& columna) {
  std::vector<ItemCliente> items;
  Registros r = c.Consulta(sql);
  while (r.Siguiente()) items.push_back({r.Texto(columna), r.Entero(QStringLiteral("ID"))});
  return items;
}

}  // namespace

std::vector<SucursalCaptura> AlmacenCaptura::Sucursales() {
  std::vector<SucursalCaptura> l;
  Registros r = c_.Consulta(kSucursales);
  while (r.Siguiente()) l.push_back(LeeSucursal(r));
  return l;
}

std::optional<SucursalCaptura> AlmacenCaptura::Sucursal(const QString& sucursal) {
  Registros r = c_.Consulta(kSucursal, {sucursal});
  if (!r.Siguiente()) return std::nullopt;
  return LeeSucursal(r);
}

std::vector<ItemCliente> AlmacenCaptura::ClientesPorRFC() { return Items(c_, kClientesPorRFC, QStringLiteral("RFC")); }

std::vector<ItemCliente> AlmacenCaptura::ClientesPorNombre() {
  return Items(c_, kClientesPorNombre.arg(c_.Pliega(QStringLiteral("CONTRIBUYENTE"))), QStringLiteral("CONTRIBUYENTE"));
}

std::vector<ClienteCaptura> AlmacenCaptura::BuscaClientes(bool porNombre, const QString& texto, qint64 id) {
  QString sql = kCamposCliente + (porNombre ? QStringLiteral("CONTRIBUYENTE = ?") : QStringLiteral("RFC = ?"));
  QVariantList p{texto};
  if (id > 0) {
    sql += QStringLiteral(" AND ID = ?");
    p << id;
  }
  std::vector<ClienteCaptura> l;
  Registros r = c_.Consulta(sql, p);
  auto t = [&r](const char* columna) { return r.Texto(QString::fromLatin1(columna)); };
  while (r.Siguiente())
    l.push_back({r.Entero(QStringLiteral("ID")), t("RFC"), t("CONTRIBUYENTE"), t("CP"), t("DIRECCION"), t("COLONIA"),
                 t("CIUDAD"), t("ESTADO"), t("DELEGACION"), t("PAIS"), t("CORREO"), t("NUMCTAPAG"),
                 t("REGIMENFISCALRECEPTOR"), r.Entero(QStringLiteral("PLAZO")), t("NUMREGIDTRIB").trimmed()});
  return l;
}

QStringList AlmacenCaptura::Series(const QString& sucursal, const QString& tipo) {
  QStringList l;
  Registros r = c_.Consulta(kSeries, {sucursal, tipo.trimmed()});
  while (r.Siguiente()) l << r.Texto(QStringLiteral("SERIE"));
  return l;
}

std::optional<QString> AlmacenCaptura::SerieRegistrada(const QString& sucursal, const QString& tipo,
                                                      const QString& serie) {
  Registros r = c_.Consulta(kSerieRegistrada, {sucursal, tipo.trimmed(), serie.trimmed()});
  if (!r.Siguiente()) return std::nullopt;
  return r.Texto(QStringLiteral("SERIE"));
}

std::optional<EmpresaCaptura> AlmacenCaptura::Empresa() {
  if (!c_.ExisteTabla(QStringLiteral("VARSIS"))) return std::nullopt;
  Registros r = c_.Consulta(kEmpresa);
  if (!r.Siguiente()) return std::nullopt;
  auto t = [&r](const char* columna) { return r.Texto(QString::fromLatin1(columna)); };
  auto opcion = [&](const char* bandera, QString texto) {
    return EmpresaCaptura::Opcion{r.Entero(QString::fromLatin1(bandera)) != 0, texto};
  };
  EmpresaCaptura e{t("RFC"),     t("Denominacion"), t("CP"),     t("CIUDAD"), t("DIRECCION"),
                   t("COLONIA"), t("ESTADO"),       t("DELEGACION"), t("PAIS")};
  // PINTERES is money: written as a plain number, no separators, no trailing zeros.
  e.pagare = opcion("PAGARE", r.DecimalDe(QStringLiteral("PINTERES")).TextoMinimo() + QLatin1Char('/') + t("PPLAZO"));
  e.servicio = opcion("SERVICIO", t("TSERVICIO"));
  e.garantia = opcion("GARANTIA", t("TGARANTIA"));
  e.promociones = opcion("PROMOCIONES", t("TPROMOCIONES"));
  e.cupones = opcion("CUPONES", t("TCUPONES"));
  return e;
}

std::optional<DomicilioCP> AlmacenCaptura::Domicilio(const QString& cp) {
  Registros r = c_.Consulta(kCodigoPostal, {cp});
  if (!r.Siguiente()) return std::nullopt;
  const QString estadoCP = r.Texto(QStringLiteral("C_ESTADO")).trimmed();
  const QString municipio = r.Texto(QStringLiteral("C_MUNICIPIO")).trimmed();
  DomicilioCP d;
  QString estado;
  Registros e = c_.Consulta(kEstados, {estadoCP});
  while (e.Siguiente()) {
    if (d.estados.isEmpty()) estado = e.Texto(QStringLiteral("C_ESTADO"));
    d.estados << LimpiaTexto(e.Texto(QStringLiteral("C_DESCRIPCION")));
  }
  const QString desc = QStringLiteral("C_DESCRIPCION");
  d.municipios = Descripciones(c_, kMunicipios, {municipio, estado}, desc);
  d.localidades = Descripciones(c_, kLocalidades, {estado.trimmed()}, desc);
  d.colonias = Descripciones(c_, kColonias, {cp.trimmed()}, QStringLiteral("DESCOLONIA"));
  return d;
}

EstadosPais AlmacenCaptura::EstadosDelPais(const QString& pais, const QString& estado) {
  EstadosPais r;
  if (pais.isEmpty()) return r;
  const QString buscado = estado.trimmed();
  Registros e = c_.Consulta(
      QStringLiteral("SELECT C_ESTADO, C_DESCRIPCION, CASE WHEN UPPER(C_ESTADO) = UPPER(?) OR %1 = %2 THEN 1 ELSE 0 END "
                     "AS NOMBRADO FROM CAT_ESTADOS WHERE C_PAIS = ? ORDER BY C_DESCRIPCION, C_ESTADO")
          .arg(c_.Pliega(QStringLiteral("C_DESCRIPCION")), c_.Pliega(QStringLiteral("?"))),
      {buscado, buscado, pais});
  while (e.Siguiente()) {
    r.estados << LimpiaTexto(e.Texto(QStringLiteral("C_DESCRIPCION")));
    if (r.elegido.isEmpty() && !buscado.isEmpty() && e.Entero("NOMBRADO") == 1) r.elegido = r.estados.last();
  }
  return r;
}

std::optional<int> AlmacenCaptura::DecimalesMoneda(const QString& clave) {
  Registros r = c_.Consulta(kMoneda, {clave});
  if (!r.Siguiente()) return std::nullopt;
  return int(r.Entero(QStringLiteral("DECIMALES")));
}

DocumentoRelacionado AlmacenCaptura::BuscaRelacionado(const QString& serie, qint64 folio) {
  Registros r = c_.Consulta(kRelacionado, {serie.trimmed(), folio});
  if (!r.Siguiente()) return {};
  return {true, r.Texto(QStringLiteral("UUID")).trimmed()};
}

void AlmacenCaptura::BorraTemporal(const QString& tabla, const QString& quien, int folio) {
  // The table names come from the forms' fixed lists, never from input.
  if (!c_.ExisteTabla(tabla) || !c_.Columna(tabla, QStringLiteral("QUIEN")).existe) return;
  QString sql = QStringLiteral("DELETE FROM %1 WHERE QUIEN = ?").arg(tabla);
  QVariantList p{quien};
  if (folio >= 0) {
    sql += QStringLiteral(" AND FOLIO_TEMP = ?");
    p << folio;
  }
  c_.Ejecuta(sql, p);
}
