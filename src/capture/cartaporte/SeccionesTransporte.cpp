#include "capture/cartaporte/SeccionesTransporte.h"

#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"

namespace {

const QString kVacio = QStringLiteral("");
const QString kClave = QStringLiteral(" WHERE QUIEN = ? AND SERIE = '' AND FOLIO = ?");

// The key columns of a capture's row, then its values, then the audit columns.
void InsertaFila(Sesion& s, int folio, const QString& tabla, const SeccionesTransporte::ValoresCP& valores,
                 const QVariant& ahora) {
  QStringList columnas{"SUCURSAL", "SERIE", "FOLIO"};
  QVariantList v{kVacio, kVacio, folio};
  for (const auto& [c, valor] : valores) {
    columnas << c;
    v << valor;
  }
  columnas << "QUE" << "QUIEN" << "CUANDO" << "DONDE";
  v << QStringLiteral("A") << s.sUsuario << ahora << s.sNombrePC.left(20);
  s.oConexion->Inserta(tabla, columnas, v);
}

// " AND C1 = ? AND C2 = ?" over the extra key columns, with their values.
QString FiltroPadre(const SeccionesTransporte::ValoresCP& padre, QVariantList& p) {
  QString sql;
  for (const auto& [c, v] : padre) {
    sql += QStringLiteral(" AND %1 = ?").arg(c);
    p << v;
  }
  return sql;
}

std::vector<QVariantMap> Filas(Conexion& c, const QString& sql, const QVariantList& p) {
  std::vector<QVariantMap> filas;
  Registros r = c.Consulta(sql, p);
  while (r.Siguiente()) {
    QVariantMap f;
    for (int i = 0; i < r.Columnas(); ++i) {
      const QString nombre = r.NombreColumna(i).toUpper();
      f.insert(nombre, r.Exacto(nombre));
    }
    filas.push_back(std::move(f));
  }
  return filas;
}

}  // namespace

namespace SeccionesTransporte {

const ListaFila kCarro{"TEMP_CP2_M_TRANSPORTEFERROVIARIOCARRO", "PARTIDATRANSPFERROVCARRO"};
const ListaFila kContenedorCarro{"TEMP_CP2_M_TRANSPORTEFERROVIARIOCARROCONTENEDOR", "PARTIDATRANSPFERROVCONT"};
const ListaFila kDerechoDePaso{"TEMP_CP2_M_TRANSPORTEFERROVIARIODERECHOSDEPASO", "PARTIDATRANSPFERROVDER"};
const ListaFila kContenedorMaritimo{"TEMP_CP2_M_TRANSPORTEMARITIMOCONTENEDOR", "PARTIDATRANSMARITCONT"};

const QStringList& TablasSeccionTransporte() {
  static const QStringList t = {"TEMP_CP2_M_AUTOTRANSPORTE", "TEMP_CP2_M_TRANSPORTEMARITIMO", "TEMP_CP2_M_TRANSPORTEAEREO",
                                "TEMP_CP2_M_TRANSPORTEFERROVIARIO"};
  return t;
}

void GuardaSeccion(Sesion& s, int folio, const QStringList& borra, const std::vector<FilaSeccion>& filas) {
  Conexion& c = *s.oConexion;
  Transaccion t(c);
  const QVariantList p{s.sUsuario, folio};
  for (const QString& tabla : TablasSeccionTransporte() + borra)
    c.Ejecuta(QStringLiteral("DELETE FROM ") + tabla + kClave, p);
  const QVariant ahora = c.Ahora();
  for (const FilaSeccion& f : filas) InsertaFila(s, folio, f.tabla, f.valores, ahora);
  t.Confirma();
}

std::vector<QVariantMap> LeeFilas(Sesion& s, const QString& tabla, int folio) {
  return Filas(*s.oConexion, QStringLiteral("SELECT * FROM ") + tabla + kClave, {s.sUsuario, folio});
}

bool HayMercanciaPeligrosa(Sesion& s, int folio) {
  return s.oConexion
             ->Escalar(QStringLiteral("SELECT COUNT(*) FROM TEMP_CP2_M_MERCANCIA M JOIN CAT_CLAVEPRODSERVCP_CP C ON "
                                      "C.C_PRODUCTO = M.BIENESTRANSP WHERE M.QUIEN = ? AND M.SERIE = '' AND M.FOLIO = ? "
                                      "AND M.BIENESTRANSP <> '' AND TRIM(COALESCE(C.M_PELIGROSO, '')) NOT IN ('', '0')"),
                       {s.sUsuario, folio})
             .toInt() > 0;
}

std::optional<QString> RemolqueDeConfiguracion(Sesion& s, const QString& clave) {
  Registros r = s.oConexion->Consulta(
      QStringLiteral("SELECT REMOLQUE FROM CAT_CONFIGAUTOTRANSPORTE_CP WHERE C_NOMENCLATURA = ?"), {clave});
  if (!r.Siguiente()) return std::nullopt;
  return r.Texto(QStringLiteral("REMOLQUE")).trimmed();
}

bool EsClaveCatalogo(Sesion& s, const QString& tabla, const QString& columna, const QString& clave) {
  if (clave.isEmpty()) return false;
  return s.oConexion->Escalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tabla, columna), {clave}).isValid();
}

std::optional<QVariantMap> LeePartida(Sesion& s, const ListaFila& l, int folio, const ValoresCP& padre, int partida) {
  QVariantList p{s.sUsuario, folio};
  const QString filtro = FiltroPadre(padre, p);
  p << partida;
  const auto filas = Filas(*s.oConexion,
                           QStringLiteral("SELECT * FROM %1").arg(QLatin1String(l.tabla)) + kClave + filtro +
                               QStringLiteral(" AND %1 = ?").arg(QLatin1String(l.partida)),
                           p);
  if (filas.empty()) return std::nullopt;
  return filas.front();
}

std::vector<QVariantMap> LeePartidas(Sesion& s, const ListaFila& l, int folio, const ValoresCP& padre) {
  QVariantList p{s.sUsuario, folio};
  const QString filtro = FiltroPadre(padre, p);
  return Filas(*s.oConexion,
               QStringLiteral("SELECT * FROM %1").arg(QLatin1String(l.tabla)) + kClave + filtro +
                   QStringLiteral(" ORDER BY %1").arg(QLatin1String(l.partida)),
               p);
}

int SiguientePartida(Sesion& s, const ListaFila& l, int folio, const ValoresCP& padre) {
  QVariantList p{s.sUsuario, folio};
  const QString filtro = FiltroPadre(padre, p);
  return s.oConexion
             ->Escalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(l.partida), QLatin1String(l.tabla)) +
                           kClave + filtro,
                       p)
             .toInt() + 1;
}

int GuardaPartida(Sesion& s, const ListaFila& l, int folio, const ValoresCP& padre, int partida, const ValoresCP& valores) {
  Conexion& c = *s.oConexion;
  Transaccion t(c);
  if (partida == 0) partida = SiguientePartida(s, l, folio, padre);
  BorraPartidas(s, l, folio, padre, partida);
  ValoresCP todos = padre;
  todos.emplace_back(QString::fromLatin1(l.partida), partida);
  todos.insert(todos.end(), valores.begin(), valores.end());
  InsertaFila(s, folio, QString::fromLatin1(l.tabla), todos, c.Ahora());
  t.Confirma();
  return partida;
}

void BorraPartidas(Sesion& s, const ListaFila& l, int folio, const ValoresCP& padre, int partida) {
  QVariantList p{s.sUsuario, folio};
  QString sql = QStringLiteral("DELETE FROM %1").arg(QLatin1String(l.tabla)) + kClave + FiltroPadre(padre, p);
  if (partida != 0) {
    sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(l.partida));
    p << partida;
  }
  s.oConexion->Ejecuta(sql, p);
}

int NuevaPartidaCarro(Sesion& s, int folio) {
  const QVariantList p{s.sUsuario, folio};
  const int carros = s.oConexion
                         ->Escalar(QStringLiteral("SELECT MAX(PARTIDATRANSPFERROVCARRO) FROM TEMP_CP2_M_TRANSPORTEFERROVIARIOCARRO") +
                                       kClave,
                                   p)
                         .toInt();
  const int contenedores =
      s.oConexion
          ->Escalar(QStringLiteral("SELECT MAX(PARTIDATRANSPFERROVCARRO) FROM TEMP_CP2_M_TRANSPORTEFERROVIARIOCARROCONTENEDOR") +
                        kClave,
                    p)
          .toInt();
  return std::max(carros, contenedores) + 1;
}

bool ExisteCarro(Sesion& s, int folio, int partida) {
  return LeePartida(s, kCarro, folio, {}, partida).has_value();
}

}  // namespace SeccionesTransporte
