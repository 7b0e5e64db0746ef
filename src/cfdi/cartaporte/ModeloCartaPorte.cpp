#include "cfdi/cartaporte/ModeloCartaPorte.h"

#include <QHash>
#include <map>

#include "cfdi/TextoCfdi.h"
#include "platform/db/Conexion.h"
#include "platform/db/LecturaFilas.h"

namespace cartaporte {

size_t HashSinMayusculas::operator()(std::string_view s) const {
  size_t h = 14695981039346656037ull;
  for (const char c : s) h = (h ^ size_t(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)) * 1099511628211ull;
  return h;
}

bool IgualSinMayusculas::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'a' && a[i] <= 'z' ? char(a[i] - 'a' + 'A') : a[i];
    const char y = b[i] >= 'a' && b[i] <= 'z' ? char(b[i] - 'a' + 'A') : b[i];
    if (x != y) return false;
  }
  return true;
}

namespace {

const FilaCp::Valor* Busca(const FilaCp& f, const char* columna) {
  if (!f.columnas) return nullptr;
  auto it = f.columnas->find(std::string_view(columna));
  return it == f.columnas->end() ? nullptr : &f.valores[size_t(it->second)];
}

}  // namespace

bool FilaCp::Nulo(const char* columna) const {
  const Valor* v = Busca(*this, columna);
  return !v || v->exacto.isNull();
}

QString FilaCp::Texto(const char* columna) const {
  const Valor* v = Busca(*this, columna);
  return v ? v->texto : QString();
}

Decimal FilaCp::Numero(const char* columna) const {
  const Valor* v = Busca(*this, columna);
  return v && !v->exacto.isNull() ? Decimal::DeVariant(v->exacto) : Decimal(0);
}

qint64 FilaCp::Entero(const char* columna) const {
  const Valor* v = Busca(*this, columna);
  if (!v || v->exacto.isNull()) return 0;
  if (v->exacto.typeId() == QMetaType::QString) return Decimal::De(v->exacto.toString()).Redondea(0).ParteEntera();
  return v->exacto.toLongLong();
}

QDateTime FilaCp::Fecha(const char* columna) const {
  const Valor* v = Busca(*this, columna);
  return v ? v->fecha : QDateTime();
}

namespace {
// Marks where a one-row table's columns begin in the first statement's row; NULL
// when the document has no row in it.
const QString kMarcaFila = QStringLiteral("CP_FILA");

// The columns [desde, hasta) of a read, named once for all its rows: their
// positions by name, and whether each holds a date. Kept per statement and
// column range for as long as the read gives the same names.
struct ColumnasCp {
  int desde = 0;
  QStringList nombres;
  std::shared_ptr<PorNombre<int>> posiciones;
  std::vector<bool> fechas;
};
const ColumnasCp& ColumnasDe(const Registros& r, const QString& sentencia, int desde, int hasta) {
  thread_local QHash<QString, std::map<int, ColumnasCp>> guardadas;
  const QStringList& todas = r.NombresColumnas();
  ColumnasCp& c = guardadas[sentencia][desde];
  bool iguales = c.posiciones && c.nombres.size() == hasta - desde;
  for (int i = desde; i < hasta && iguales; ++i) iguales = c.nombres.at(i - desde) == todas.at(i);
  if (iguales) return c;
  c = ColumnasCp{desde, todas.mid(desde, hasta - desde), std::make_shared<PorNombre<int>>(), {}};
  for (int i = 0; i < c.nombres.size(); ++i) {
    // A name read twice keeps its last column.
    c.posiciones->insert_or_assign(c.nombres.at(i).toStdString(), i);
    c.fechas.push_back(c.nombres.at(i).contains(QLatin1String("fecha"), Qt::CaseInsensitive));
  }
  return c;
}

// The row of those columns of the current row of `r`.
FilaCp FilaDe(const Registros& r, const ColumnasCp& c) {
  FilaCp f;
  f.columnas = c.posiciones;
  f.valores.reserve(c.fechas.size());
  for (int k = 0; k < int(c.fechas.size()); ++k) {
    const int i = c.desde + k;
    FilaCp::Valor v{r.Exacto(i), r.Texto(i), {}};
    if (c.fechas[size_t(k)]) v.fecha = r.FechaHora(i);
    f.valores.push_back(std::move(v));
  }
  return f;
}

// The statement that gives, in one row, whether each table of several rows holds
// rows of the document (1 or 0, in the order of `tablas`), then the first row of
// each one-row table in that order, its columns after a kMarcaFila column. Most
// tables of a Carta Porte are empty for any one means of transport.
QString SentenciaPrimera(const std::vector<TablaCp>& tablas) {
  QStringList columnas, filas, uniones;
  for (const TablaCp& t : tablas) {
    const QLatin1String nombre(t.nombre);
    if (!t.unaFila) {
      columnas << QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM %1 WHERE Serie = ? AND Folio = ?) THEN 1 ELSE 0 END").arg(nombre);
      continue;
    }
    const QString alias = QStringLiteral("X%1").arg(uniones.size());
    filas << alias + QStringLiteral(".*");
    uniones << QStringLiteral(" LEFT JOIN (SELECT 1 AS %1, %2.* FROM %2 WHERE Serie = ? AND Folio = ? LIMIT 1) %3 ON 1 = 1")
                   .arg(kMarcaFila, nombre, alias);
  }
  return QStringLiteral("SELECT ") + (columnas + filas).join(QStringLiteral(", ")) + QStringLiteral(" FROM (SELECT 1 AS U) U") +
         uniones.join(QString());
}
}  // namespace

void RenglonesCp::Lee(Conexion& con, const std::vector<TablaCp>& tablas, const QString& serie, int folio) {
  if (tablas.empty()) return;
  std::vector<bool> hay(tablas.size(), false);
  {
    QVariantList parametros;
    for (size_t i = 0; i < tablas.size(); ++i) parametros << serie << folio;
    const QString sql = SentenciaPrimera(tablas);
    Registros r = con.Consulta(sql, parametros);
    if (!r.Siguiente()) return;
    const QStringList& nombres = r.NombresColumnas();
    int columna = 0;
    for (size_t i = 0; i < tablas.size(); ++i)
      if (!tablas[i].unaFila) hay[i] = r.Exacto(columna++).toInt() == 1;
    for (size_t i = 0; i < tablas.size(); ++i) {
      if (!tablas[i].unaFila) continue;
      // The table's columns run from its mark to the next mark or to the end.
      const int marca = columna++;
      while (columna < nombres.size() && nombres.at(columna).compare(kMarcaFila, Qt::CaseInsensitive) != 0) ++columna;
      if (!r.Exacto(marca).isNull())
        tablas_[tablas[i].nombre].push_back(FilaDe(r, ColumnasDe(r, sql, marca + 1, columna)));
    }
  }
  // The tables that hold rows are read together: on PostgreSQL in one round trip.
  std::vector<const TablaCp*> conFilas;
  std::vector<LoteLecturas::Lectura> lecturas;
  for (size_t i = 0; i < tablas.size(); ++i) {
    const TablaCp& t = tablas[i];
    if (!hay[i]) continue;
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE Serie = ? AND Folio = ?").arg(QLatin1String(t.nombre));
    QStringList orden;
    for (const char* c : t.orden) orden << QLatin1String(c);
    if (!orden.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "));
    conFilas.push_back(&t);
    lecturas.push_back({sql, {serie, folio}});
  }
  LoteLecturas lote(con, std::move(lecturas));
  for (size_t i = 0; i < conFilas.size(); ++i) {
    Registros r = lote.Lee(i);
    FilasCp& filas = tablas_[conFilas[i]->nombre];
    const ColumnasCp& columnas = ColumnasDe(r, lote.Lecturas()[i].sql, 0, r.Columnas());
    while (r.Siguiente()) filas.push_back(FilaDe(r, columnas));
  }
}

const FilasCp& RenglonesCp::De(const char* tabla) const {
  static const FilasCp kNinguna;
  auto it = tablas_.find(std::string_view(tabla));
  return it == tablas_.end() ? kNinguna : it->second;
}

const FilaCp* RenglonesCp::Primera(const char* tabla) const {
  const FilasCp& f = De(tabla);
  return f.empty() ? nullptr : &f.front();
}

std::vector<const FilaCp*> RenglonesCp::Con(const char* tabla, const char* columna, qint64 valor) const {
  std::vector<const FilaCp*> r;
  for (const FilaCp& f : De(tabla))
    if (!f.Nulo(columna) && f.Entero(columna) == valor) r.push_back(&f);
  return r;
}

QString ValorCp(const AtributoCp& a, const FilaCp& fila) {
  const bool nulo = fila.Nulo(a.columna);
  if (nulo && a.siNulo) return QString::fromUtf8(a.siNulo);
  QString v;
  switch (a.formato) {
    case Formato::Tal: v = fila.Texto(a.columna).trimmed(); break;
    case Formato::Crudo: v = fila.Texto(a.columna); break;
    case Formato::Limpio: v = cfdi::Limpia(fila.Texto(a.columna)); break;
    case Formato::Fecha: {
      const QDateTime f = fila.Fecha(a.columna);
      v = f.isValid() ? f.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
      break;
    }
    case Formato::Dec2: v = fila.Numero(a.columna).Texto(2); break;
    case Formato::Dec3: v = fila.Numero(a.columna).Texto(3); break;
    case Formato::Dec6: v = fila.Numero(a.columna).Texto(6); break;
    case Formato::General: v = fila.Numero(a.columna).Redondea(15).TextoMinimo(); break;
    case Formato::EnteroPar:
      v = fila.Numero(a.columna).Redondea(2).Redondea(0, Redondeo::MitadPar).TextoMinimo();
      break;
  }
  if (a.corte > 0 && v.size() > a.corte) {
    v.truncate(a.corte);
    if (a.formato != Formato::Crudo) v = v.trimmed();
  }
  return v;
}

NodoCfdi ElementoDe(const ElementoCp& e, const ContextoCp& c, const FilaCp& fila) {
  NodoCfdi n{QString::fromLatin1(e.nombre), {}, {}, {}};
  for (const AtributoCp& a : e.atributos) {
    const QString v = ValorCp(a, fila);
    if (a.requerido || ((!a.cuando || a.cuando(c, fila)) && !v.isEmpty()))
      n.Atributo(QString::fromLatin1(a.nombre), v);
  }
  return n;
}

QString FaltaEnCartaPorte(const RenglonesCp& r, const RequeridasCp& q, const QString& tipo, const QString& serie,
                          int folio) {
  static const char* const kTipos[] = {"Federal", "Maritimo", "Aereo", "Ferroviario"};
  static const char* const kFaltas[] = {"los datos del autotransporte federal", "los datos del transporte marítimo",
                                        "los datos del transporte aéreo", "los datos del transporte ferroviario"};
  const char* falta = nullptr;
  if (!r.Primera(q.cabecera)) falta = "sus datos generales";
  else if (!r.Primera(q.totales)) falta = "el resumen de sus mercancías";
  else
    for (int i = 0; i < 4 && !falta; ++i)
      if (tipo == QLatin1String(kTipos[i]) && !r.Primera(q.principales[i])) falta = kFaltas[i];
  if (!falta) return {};
  return QStringLiteral("La Carta Porte del documento %1 %2 no tiene %3; complétela antes de sellar el documento.")
      .arg(serie.trimmed())
      .arg(folio)
      .arg(QString::fromUtf8(falta));
}

std::optional<RenglonesCp> LeeCartaPorte(Conexion& con, const std::vector<TablaCp>& tablas, const RequeridasCp& q,
                                         const char* clave, const QString& complemento, const QString& serie,
                                         int folio, ContextoCp& c, QString* error) {
  error->clear();
  if (complemento != QLatin1String(clave)) return std::nullopt;
  RenglonesCp r;
  r.Lee(con, tablas, serie, folio);
  if (const FilaCp* cabecera = r.Primera(q.cabecera)) c.tipo = cabecera->Texto("TipoCartaPorte");
  *error = FaltaEnCartaPorte(r, q, c.tipo, serie, folio);
  if (!error->isEmpty()) return std::nullopt;
  return r;
}

QString XmlCp(NodoCp nodo, Conexion& con, const QString& serie, int folio, const QString& complemento,
              const QString& tipoComprobante, QString* error) {
  QString e;
  const auto n = nodo(con, serie, folio, complemento, tipoComprobante, &e);
  if (error) *error = e;
  return n ? XmlDeFragmento(*n, 1) : QString();
}

QString CadenaCp(NodoCp nodo, Conexion& con, const QString& serie, int folio, const QString& complemento,
                 const QString& tipoComprobante, QString* error) {
  QString e;
  const auto n = nodo(con, serie, folio, complemento, tipoComprobante, &e);
  if (error) *error = e;
  return n ? ValoresDeNodo(*n) : QString();
}

}  // namespace cartaporte
