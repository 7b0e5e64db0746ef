#include "capture/cartaporte/CatalogosCP.h"

#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"

namespace {

using CatalogosCP::Catalogo;

const std::vector<Catalogo>& CatalogosTabla() {
  static const std::vector<Catalogo> t = {
      {"Clave Unidad Peso", "CAT_CLAVEUNIDADPESO_CP", {{"Clave", "C_UNIDAD"}, {"Nombre", "NOMBRE"}}, nullptr},
      {"Clave ProdServ", "CAT_CLAVEPRODSERVCP_CP", {{"Clave", "C_PRODUCTO"}, {"Descripción", "DESCRIPCION"}}, nullptr},
      {"Estaciones", "CAT_ESTACIONES_CP",
       {{"Clave", "C_IDENTIFICACION"}, {"Descripción", "DESCRIPCION"}, {"Tipo_Transporte", "C_TRANSPORTE"}}, "C_TRANSPORTE"},
      {"Material Peligroso", "CAT_MATERIALPELIGROSO_CP", {{"Clave", "C_MATERIALPELIGROSO"}, {"Descripción", "DESCRIPCION"}},
       nullptr},
      {"Tipo Embalaje", "CAT_TIPOEMBALAJE_CP", {{"Designación", "C_DESIGNACION"}, {"Descripción", "DESCRIPCION"}}, nullptr},
      {"Config Autotransporte", "CAT_CONFIGAUTOTRANSPORTE_CP",
       {{"Nomenclatura", "C_NOMENCLATURA"}, {"Descripción", "DESCRIPCION"}}, nullptr},
      {"Número Autorización Naviero", "CAT_NUMAUTORIZACIONNAVIERO_CP",
       {{"Num_Autorización_Naviero", "C_NUMAUTORIZACIONNAVIERO"}}, nullptr},
      {"Código Transporte Aéreo", "CAT_CODIGOTRANSPORTEAEREO_CP",
       {{"Identificación", "C_IDENTIFICACION"}, {"Nombre_Aerolínea", "NOMBRE_AEROLINEA"}, {"Nacionalidad", "NACIONALIDAD"}},
       nullptr},
      {"Clave Prod STCC", "CAT_CLAVEPRODSTCC_CP", {{"Clave", "C_STCC"}, {"Descripción", "DESCRIPCION"}}, nullptr},
      {"Derechos De Paso", "CAT_DERECHOSDEPASO_CP",
       {{"Clave", "C_DERECHOSDEPASO"}, {"Derecho_Paso", "DERECHO_PASO"}, {"Consecionario", "CONSECIONARIO"}}, nullptr},
      {"País", "CAT_PAIS", {{"Clave", "C_PAIS"}, {"Descripción", "DESCRIPCION"}}, nullptr},
      {"Moneda", "CAT_MONEDA", {{"Clave", "C_MONEDA"}, {"Descripción", "DESCRIPCION"}}, nullptr},
      {"Fracción Arancelaria", "CAT_FRACCIONARANCELARIA",
       {{"Clave", "C_FRACCIONARANCELARIA"}, {"Descripción", "C_DESCRIPCION"}}, nullptr},
      {"Estado", "CAT_ESTADOS", {{"Clave", "C_ESTADO"}, {"Descripción", "C_DESCRIPCION"}}, "C_PAIS"},
      {"Código Postal", "CAT_CODIGOPOSTAL", {{"Código", "C_CODIGOPOSTAL"}}, "C_ESTADO"},
      {"Municipio", "CAT_MUNICIPIO", {{"Clave", "C_MUNICIPIO"}, {"Descripción", "C_DESCRIPCION"}}, "C_ESTADO"},
      {"Localidad", "CAT_LOCALIDAD", {{"Clave", "C_LOCALIDAD"}, {"Descripción", "C_DESCRIPCION"}}, "C_ESTADO"},
      {"Colonia", "CAT_COLONIA", {{"Clave", "CLAVECOLONIA"}, {"Descripción", "DESCOLONIA"}}, "CLAVECP"},
      {"Clave Unidad", "CAT_CLAVEUNIDAD", {{"Clave", "C_CLAVEUNIDAD"}, {"Nombre", "NOMBRE"}}, nullptr},
  };
  return t;
}

// The parent value of a catalog among the caller's parameters.
QString ValorPadreCP(int numero, const CatalogosCP::Parametros& p) {
  switch (numero) {
    case 2: return p.tipoTransporte;
    case 13: return p.pais;
    case 14:
    case 15:
    case 16: return p.estado;
    case 17: return p.codigoPostal;
    default: return {};
  }
}

// The list statement of a catalog with its parent filter and one more condition.
std::vector<QStringList> FilasCP(Sesion& s, int numero, const CatalogosCP::Parametros& p, const QString& condicion,
                               const QVariant& valor) {
  const Catalogo* c = CatalogosCP::Busca(numero);
  if (!c) return {};
  QStringList columnas, filtros;
  QVariantList params;
  for (const auto& col : c->columnas) columnas << QString::fromLatin1(col.columna);
  if (c->padre) {
    // An empty parent value lists the rows whose parent is empty.
    filtros << QStringLiteral("COALESCE(%1, '') = ?").arg(QLatin1String(c->padre));
    params << ValorPadreCP(numero, p);
  }
  if (!condicion.isEmpty()) {
    filtros << condicion;
    params << valor;
  }
  QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columnas.join(QStringLiteral(", ")), QLatin1String(c->tabla));
  if (!filtros.isEmpty()) sql += QStringLiteral(" WHERE ") + filtros.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" ORDER BY ") + columnas.first();
  std::vector<QStringList> filas;
  Registros r = s.oConexion->Consulta(sql, params);
  while (r.Siguiente()) {
    QStringList f;
    for (int i = 0; i < columnas.size(); ++i) f << r.Valor(i).toString();
    filas.push_back(f);
  }
  return filas;
}

}  // namespace

namespace CatalogosCP {

const Catalogo* Busca(int numero) {
  const auto& t = CatalogosTabla();
  return numero >= 0 && numero < int(t.size()) ? &t[numero] : nullptr;
}

std::vector<QStringList> Lista(Sesion& s, int numero, const Parametros& p, int columna, Condicion condicion,
                               const QString& texto) {
  const Catalogo* c = Busca(numero);
  if (!c) return {};
  const QString t = texto.trimmed();
  if (t.isEmpty() || columna < 0 || columna >= int(c->columnas.size())) return FilasCP(s, numero, p, {}, {});
  // The typed text compares without regard to case or accents, the same on every
  // engine and server locale; its % and _ are letters.
  const QString e = Conexion::EscapaLike(t);
  const QString patron = condicion == Condicion::Inicia   ? e + u'%'
                         : condicion == Condicion::Termina ? u'%' + e
                                                           : u'%' + e + u'%';
  const Conexion& con = *s.oConexion;
  return FilasCP(s, numero, p,
                 QStringLiteral("%1 LIKE %2 ESCAPE '\\'")
                     .arg(con.Pliega(QLatin1String(c->columnas[columna].columna)), con.Pliega(QStringLiteral("?"))),
                 patron);
}

std::optional<QStringList> PorClave(Sesion& s, int numero, const Parametros& p, const QString& clave) {
  const Catalogo* c = Busca(numero);
  if (!c) return std::nullopt;
  const auto filas = FilasCP(s, numero, p, QStringLiteral("%1 = ?").arg(QLatin1String(c->columnas[0].columna)), clave);
  if (filas.empty()) return std::nullopt;
  return filas.front();
}

bool ExisteClave(Sesion& s, int numero, const QString& clave) {
  const Catalogo* c = Busca(numero);
  if (!c) return false;
  const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                          .arg(QLatin1String(c->tabla), QLatin1String(c->columnas[0].columna));
  return s.oConexion->Escalar(sql, {clave}).toInt() > 0;
}

QString SinValores(int numero, const Parametros& p) {
  // The rows a catalog lists and what narrows them.
  const struct {
    int numero;
    const char* filas;
    const char* padre;   // "del código postal"
    const char* campo;   // the box that gives the parent value
  } textos[] = {
      {2, "estaciones", "del tipo de transporte", "Tipo de Transporte"},
      {13, "estados", "del país", "País"},
      {14, "códigos postales", "del estado", "Estado"},
      {15, "municipios", "del estado", "Estado"},
      {16, "localidades", "del estado", "Estado"},
      {17, "colonias", "del código postal", "Código Postal"},
  };
  const QString valor = ValorPadreCP(numero, p).trimmed();
  for (const auto& t : textos) {
    if (t.numero != numero) continue;
    if (valor.isEmpty())
      return QStringLiteral("No hay %1 sin %2 en el catálogo: capture primero el %3.")
          .arg(QString::fromUtf8(t.filas), QString::fromUtf8(t.campo).toLower(), QString::fromUtf8(t.campo));
    return QStringLiteral("No hay %1 %2 %3 en el catálogo.").arg(QString::fromUtf8(t.filas), QString::fromUtf8(t.padre), valor);
  }
  const Catalogo* c = Busca(numero);
  return QStringLiteral("El catálogo %1 no tiene valores.").arg(c ? QString::fromUtf8(c->titulo) : QString());
}

bool Importados(Sesion& s) {
  return s.oConexion->Escalar(QStringLiteral("SELECT COUNT(*) FROM CAT_TRANSPORTE_CP")).toInt() > 0;
}

QString DescripcionRegimenAduanero(Sesion& s, const QString& clave) {
  return s.oConexion
      ->Escalar(QStringLiteral("SELECT MIN(DESCRIPCION) FROM CAT_REGIMENADUANERO_CP WHERE C_REGIMENADUANERO = ?"), {clave})
      .toString();
}

QString OperacionRegimenAduanero(Sesion& s, const QString& clave) {
  return s.oConexion
      ->Escalar(QStringLiteral("SELECT MIN(IMPOEXPO) FROM CAT_REGIMENADUANERO_CP WHERE C_REGIMENADUANERO = ?"), {clave})
      .toString();
}

}  // namespace CatalogosCP
