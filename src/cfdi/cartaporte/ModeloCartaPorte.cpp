#include "cfdi/cartaporte/ModeloCartaPorte.h"

#include "cfdi/TextoCfdi.h"
#include "platform/db/Conexion.h"

namespace cartaporte {

namespace {

QString Clave(const char* columna) { return QString::fromLatin1(columna).toUpper(); }

const FilaCp::Valor* Busca(const FilaCp& f, const char* columna) {
  auto it = f.valores.constFind(Clave(columna));
  return it == f.valores.cend() ? nullptr : &*it;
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
// Which of `tablas` hold rows of the document, asked in one statement (most
// tables of a Carta Porte are empty for any one means of transport).
std::vector<bool> ConFilas(Conexion& con, const std::vector<TablaCp>& tablas, const QString& serie, int folio) {
  QStringList partes;
  QVariantList parametros;
  for (size_t i = 0; i < tablas.size(); ++i) {
    partes << QStringLiteral("SELECT %1 AS T FROM (SELECT 1 AS X) U WHERE EXISTS (SELECT 1 FROM %2 WHERE Serie = ? AND Folio = ?)")
                  .arg(i)
                  .arg(QLatin1String(tablas[i].nombre));
    parametros << serie << folio;
  }
  std::vector<bool> hay(tablas.size(), false);
  if (partes.isEmpty()) return hay;
  Registros r = con.Consulta(partes.join(QStringLiteral(" UNION ALL ")), parametros);
  while (r.Siguiente()) {
    const qint64 i = r.Entero(QStringLiteral("T"));
    if (i >= 0 && i < qint64(hay.size())) hay[size_t(i)] = true;
  }
  return hay;
}
}  // namespace

void RenglonesCp::Lee(Conexion& con, const std::vector<TablaCp>& tablas, const QString& serie, int folio) {
  const std::vector<bool> hay = ConFilas(con, tablas, serie, folio);
  for (size_t i = 0; i < tablas.size(); ++i) {
    const TablaCp& t = tablas[i];
    if (!hay[i]) continue;
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE Serie = ? AND Folio = ?").arg(QLatin1String(t.nombre));
    QStringList orden;
    for (const char* c : t.orden) orden << QLatin1String(c);
    if (!orden.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "));
    FilasCp& filas = tablas_[Clave(t.nombre)];
    Registros r = con.Consulta(sql, {serie, folio});
    // The table's columns, named once for all its rows: as read, as looked up, and whether it holds a date.
    struct Columna {
      QString nombre, clave;
      bool fecha;
    };
    std::vector<Columna> columnas;
    for (int i = 0; i < r.Columnas(); ++i) {
      const QString nombre = r.NombreColumna(i);
      columnas.push_back({nombre, nombre.toUpper(), nombre.contains(QLatin1String("fecha"), Qt::CaseInsensitive)});
    }
    while (r.Siguiente()) {
      FilaCp f;
      f.valores.reserve(qsizetype(columnas.size()));
      for (int i = 0; i < int(columnas.size()); ++i) {
        const Columna& c = columnas[size_t(i)];
        FilaCp::Valor v{r.Exacto(i), r.Texto(i), {}};
        if (c.fecha) v.fecha = r.FechaHora(c.nombre);
        f.valores.insert(c.clave, std::move(v));
      }
      filas.push_back(std::move(f));
    }
  }
}

const FilasCp& RenglonesCp::De(const char* tabla) const {
  static const FilasCp kNinguna;
  auto it = tablas_.constFind(Clave(tabla));
  return it == tablas_.cend() ? kNinguna : *it;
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
