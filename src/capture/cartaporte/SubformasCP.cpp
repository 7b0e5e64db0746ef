#include "capture/cartaporte/SubformasCP.h"

#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"

namespace {

using SubformasCP::ClaveCP;
using SubformasCP::FiltroCP;

// The empty text, bound as such (a null QString binds as NULL).
QString TextoCP(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

// " WHERE QUIEN = ? AND SERIE = ? AND FOLIO = ? [AND col = ?...]" with its values.
QString DondeClave(Sesion& s, const ClaveCP& k, const FiltroCP& filtro, QVariantList& p) {
  QString sql = QStringLiteral(" WHERE QUIEN = ? AND SERIE = ? AND FOLIO = ?");
  p << s.sUsuario << TextoCP(k.serie) << k.folio;
  for (const auto& [columna, valor] : filtro) {
    sql += QStringLiteral(" AND %1 = ?").arg(columna);
    p << valor;
  }
  return sql;
}

SubformasCP::FilaCP FilaDe(const Registros& r) {
  SubformasCP::FilaCP f;
  for (int i = 0; i < r.Columnas(); ++i) f.insert(r.NombreColumna(i).toUpper(), r.Valor(i));
  return f;
}

}  // namespace

namespace SubformasCP {

int SiguientePartida(Sesion& s, const QString& tabla, const QString& columna, const ClaveCP& k, const FiltroCP& filtro) {
  QVariantList p;
  const QString donde = DondeClave(s, k, filtro, p);
  return s.oConexion->Escalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(columna, tabla) + donde, p).toInt() + 1;
}

std::vector<FilaCP> Lee(Sesion& s, const QString& tabla, const ClaveCP& k, const FiltroCP& filtro, const QString& orden) {
  QVariantList p;
  QString sql = QStringLiteral("SELECT * FROM %1").arg(tabla) + DondeClave(s, k, filtro, p);
  if (!orden.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orden;
  Registros r = s.oConexion->Consulta(sql, p);
  std::vector<FilaCP> filas;
  while (r.Siguiente()) filas.push_back(FilaDe(r));
  return filas;
}

std::optional<FilaCP> LeeUna(Sesion& s, const QString& tabla, const ClaveCP& k, const FiltroCP& filtro) {
  auto filas = Lee(s, tabla, k, filtro);
  if (filas.empty()) return std::nullopt;
  return filas.front();
}

int Cuenta(Sesion& s, const QString& tabla, const ClaveCP& k, const FiltroCP& filtro) {
  QVariantList p;
  const QString donde = DondeClave(s, k, filtro, p);
  return s.oConexion->Escalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla) + donde, p).toInt();
}

void Reemplaza(Sesion& s, const ClaveCP& k, const std::vector<Borrado>& borrados,
               const std::vector<Insercion>& inserciones) {
  Conexion& c = *s.oConexion;
  Transaccion t(c);
  for (const Borrado& b : borrados) {
    QVariantList p;
    const QString donde = DondeClave(s, k, b.filtro, p);
    c.Ejecuta(QStringLiteral("DELETE FROM %1").arg(b.tabla) + donde, p);
  }
  const QVariant ahora = c.Ahora();
  for (const Insercion& i : inserciones) {
    QStringList columnas{"SUCURSAL", "SERIE", "FOLIO"};
    QVariantList valores{QStringLiteral(""), TextoCP(k.serie), k.folio};
    for (auto it = i.fila.cbegin(); it != i.fila.cend(); ++it) {
      columnas << it.key();
      const QVariant& v = it.value();
      valores << (v.typeId() == QMetaType::QString ? QVariant(TextoCP(v.toString())) : v);
    }
    columnas << "QUE" << "QUIEN" << "CUANDO" << "DONDE";
    valores << QStringLiteral("A") << s.sUsuario << ahora << s.sNombrePC.left(20);
    c.Inserta(i.tabla, columnas, valores);
  }
  t.Confirma();
}

std::optional<CodigoPostalCP> CodigoPostal(Sesion& s, const QString& codigo) {
  Registros r = s.oConexion->Consulta(
      QStringLiteral("SELECT C_ESTADO, C_MUNICIPIO, C_LOCALIDAD FROM CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL = ?"), {codigo});
  if (!r.Siguiente()) return std::nullopt;
  return CodigoPostalCP{r.Texto(QStringLiteral("C_ESTADO")).trimmed(), r.Texto(QStringLiteral("C_MUNICIPIO")).trimmed(),
                        r.Texto(QStringLiteral("C_LOCALIDAD")).trimmed()};
}

namespace {

// Whether `sql` (a COUNT) finds a row for its values.
bool Hay(Sesion& s, const char* sql, const QVariantList& p) {
  return s.oConexion->Escalar(QString::fromLatin1(sql), p).toLongLong() > 0;
}

}  // namespace

bool EstadoDelPais(Sesion& s, const QString& estado, const QString& pais) {
  return Hay(s, "SELECT COUNT(*) FROM CAT_ESTADOS WHERE C_PAIS = ? AND C_ESTADO = ?", {pais, estado});
}

bool CodigoPostalDelEstado(Sesion& s, const QString& codigo, const QString& estado) {
  return Hay(s, "SELECT COUNT(*) FROM CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL = ? AND C_ESTADO = ?", {codigo, estado});
}

bool MunicipioDelEstado(Sesion& s, const QString& municipio, const QString& estado) {
  return Hay(s, "SELECT COUNT(*) FROM CAT_MUNICIPIO WHERE C_ESTADO = ? AND C_MUNICIPIO = ?", {estado, municipio});
}

bool LocalidadDelEstado(Sesion& s, const QString& localidad, const QString& estado) {
  return Hay(s, "SELECT COUNT(*) FROM CAT_LOCALIDAD WHERE C_ESTADO = ? AND C_LOCALIDAD = ?", {estado, localidad});
}

bool ColoniaDelCodigoPostal(Sesion& s, const QString& colonia, const QString& codigo) {
  return Hay(s, "SELECT COUNT(*) FROM CAT_COLONIA WHERE CLAVECP = ? AND CLAVECOLONIA = ?", {codigo, colonia});
}

bool CatalogoConFilas(Sesion& s, CatalogoDomicilio catalogo) {
  // The first column of each table's index: its least value is read from the index.
  const char* sql[] = {"SELECT MIN(C_PAIS) FROM CAT_ESTADOS", "SELECT MIN(C_CODIGOPOSTAL) FROM CAT_CODIGOPOSTAL",
                       "SELECT MIN(C_ESTADO) FROM CAT_MUNICIPIO", "SELECT MIN(C_ESTADO) FROM CAT_LOCALIDAD",
                       "SELECT MIN(CLAVECP) FROM CAT_COLONIA"};
  return !s.oConexion->Escalar(QString::fromLatin1(sql[static_cast<int>(catalogo)])).isNull();
}

QString MensajeUbicacionSinDomicilio(const QString& tipoUbicacion, const QString& id, bool enLista) {
  QString nombre = tipoUbicacion.trimmed();
  if (!id.trimmed().isEmpty()) nombre += u' ' + id.trimmed();
  if (nombre.isEmpty()) nombre = QStringLiteral("sin tipo");
  const QString motivo = QStringLiteral(
      "no tiene Domicilio, que el SAT pide en toda ubicación salvo en una estación intermedia (Tipo Estación \"02\") "
      "del transporte ferroviario.");
  if (enLista)
    return QStringLiteral("La ubicación %1 de la Pestaña Ubicaciones %2 Ábrala con \"Modificar Ubicación\", marque "
                          "\"Considerar Domicilio\" y capture su País, Estado y Código Postal.")
        .arg(nombre, motivo);
  return QStringLiteral("La ubicación %1 %2 Marque \"Considerar Domicilio\" y capture su País, Estado y Código Postal.")
      .arg(nombre, motivo);
}

std::optional<QString> MarcaPeligroso(Sesion& s, const QString& producto) {
  Registros r = s.oConexion->Consulta(
      QStringLiteral("SELECT M_PELIGROSO FROM CAT_CLAVEPRODSERVCP_CP WHERE C_PRODUCTO = ?"), {producto});
  if (!r.Siguiente()) return std::nullopt;
  return r.Texto(QStringLiteral("M_PELIGROSO"));
}

std::optional<QString> DescripcionAduana(Sesion& s, const QString& clave) {
  Registros r = s.oConexion->Consulta(QStringLiteral("SELECT DESCRIPCION FROM CAT_ADUANA WHERE C_ADUANA = ?"), {clave});
  if (!r.Siguiente()) return std::nullopt;
  return r.Texto(QStringLiteral("DESCRIPCION"));
}

std::vector<QStringList> FilasCantidadTransporta(Sesion& s, const ClaveCP& k, int partida) {
  // A left join: a row whose transport key left its catalog is still listed,
  // as the document still carries it.
  Registros r = s.oConexion->Consulta(
      QStringLiteral("SELECT Q.PARTIDAMERCCANTTRANSP, Q.CANTIDAD, Q.IDORIGEN, Q.IDDESTINO, Q.CVETRANSPORTE, "
                     "(SELECT MIN(C.DESCRIPCION) FROM CAT_TRANSPORTE_CP C WHERE C.C_TRANSPORTE = Q.CVETRANSPORTE) AS DESCR "
                     "FROM TEMP_CP2_M_MERCANCIACANTIDADTRANSPORTA Q WHERE Q.QUIEN = ? AND Q.SERIE = ? AND Q.FOLIO = ? "
                     "AND Q.PARTIDAMERCANCIA = ? ORDER BY Q.PARTIDAMERCCANTTRANSP"),
      {s.sUsuario, TextoCP(k.serie), k.folio, partida});
  std::vector<QStringList> filas;
  while (r.Siguiente())
    filas.push_back({r.Texto(QStringLiteral("PARTIDAMERCCANTTRANSP")),
                     r.EsNulo(QStringLiteral("CANTIDAD")) ? QString() : r.DecimalDe(QStringLiteral("CANTIDAD")).Texto(6),
                     r.Texto(QStringLiteral("IDORIGEN")), r.Texto(QStringLiteral("IDDESTINO")),
                     r.Texto(QStringLiteral("CVETRANSPORTE")) + r.Texto(QStringLiteral("DESCR"))});
  return filas;
}

}  // namespace SubformasCP
