#include "schema/PasoEsquema.h"

#include "schema/Indices.h"

#include "platform/sesion/Sesion.h"
#include "schema/Tablas.h"

namespace {

bool EsTexto(const QString& t) { return t == "varchar" || t == "char" || t == "nvarchar" || t == "nchar"; }
bool EsDecimal(const QString& t) { return t == "decimal" || t == "numeric" || t == "money" || t == "smallmoney"; }

// Integer digits and decimals of an exact numeric type.
struct Digitos {
  int enteros = 0, decimales = 0;
};
bool DigitosDe(const QString& tipo, int precision, int escala, Digitos& d) {
  if (tipo == "money") d = {15, 4};
  else if (tipo == "smallmoney") d = {6, 4};
  else if (tipo == "decimal" || tipo == "numeric") d = {precision - escala, escala};
  else if (tipo == "tinyint") d = {3, 0};
  else if (tipo == "smallint") d = {5, 0};
  else if (tipo == "int") d = {10, 0};
  else if (tipo == "bigint") d = {19, 0};
  else return false;
  return true;
}

}  // namespace

bool EsMasAngosta(const InfoColumna& actual, const TipoSql& declarado) {
  if (!actual.existe) return false;
  if (actual.tipo == "xml") return declarado.nombre != "xml";
  if (EsTexto(declarado.nombre)) {
    if (!EsTexto(actual.tipo)) return false;  // text, ntext: already unbounded
    if (actual.longitud < 0) return false;
    return declarado.longitud < 0 || actual.longitud < declarado.longitud;
  }
  if (EsDecimal(declarado.nombre)) {
    Digitos a, d;
    if (!DigitosDe(actual.tipo, actual.precision, actual.escala, a)) return false;  // float, text: left alone
    DigitosDe(declarado.nombre, declarado.precision, declarado.escala, d);
    return a.enteros < d.enteros || a.decimales < d.decimales;
  }
  Digitos a, d;
  if (DigitosDe(declarado.nombre, 0, 0, d) && DigitosDe(actual.tipo, actual.precision, actual.escala, a))
    return a.decimales == 0 && a.enteros < d.enteros;
  return false;
}

PasoEsquema::PasoEsquema(Sesion& sesion) : sesion_(sesion), con_(sesion.oConexion) {
  if (!con_) pendiente_ = true;
}

bool PasoEsquema::Intenta(const std::function<void()>& trabajo) {
  if (!con_) {
    pendiente_ = true;
    return false;
  }
  try {
    trabajo();
    return true;
  } catch (const ErrorBD&) {
    pendiente_ = true;
    return false;
  }
}

bool PasoEsquema::ExisteTabla(const QString& tabla) {
  bool r = false;
  Intenta([&] { r = con_->ExisteTabla(tabla); });
  return r;
}

InfoColumna PasoEsquema::Columna(const QString& tabla, const QString& columna) {
  InfoColumna r;
  Intenta([&] { r = con_->Columna(tabla, columna); });
  return r;
}

bool PasoEsquema::ExisteColumna(const QString& tabla, const QString& columna) { return Columna(tabla, columna).existe; }

bool PasoEsquema::CreaSiFalta(const QString& tabla) {
  if (!con_) {
    pendiente_ = true;
    return false;
  }
  if (ExisteTabla(tabla)) return false;
  const DefTabla* def = BuscaTabla(tabla);
  if (!def || !con_->CreaTabla(*def)) {
    pendiente_ = true;
    return false;
  }
  Intenta([&] { CreaIndices(*con_, *def); });
  return true;
}

bool PasoEsquema::AgregaSiFalta(const QString& tabla, const QString& columna) {
  if (!con_) {
    pendiente_ = true;
    return false;
  }
  if (!ExisteTabla(tabla) || ExisteColumna(tabla, columna)) return false;
  const DefColumna* def = BuscaColumna(tabla, columna);
  if (!def) {
    pendiente_ = true;
    return false;
  }
  DefColumna agregada = *def;
  // A column added to rows that exist cannot be NOT NULL without a default.
  if (!agregada.nulo && agregada.defecto.isEmpty()) agregada.nulo = true;
  if (!con_->AgregaColumna(tabla, agregada)) {
    pendiente_ = true;
    return false;
  }
  return true;
}

void PasoEsquema::AgregaYLlena(const QString& tabla, const QString& columna, const QVariant& valor) {
  if (AgregaSiFalta(tabla, columna))
    Intenta([&] { con_->Ejecuta(QStringLiteral("UPDATE %1 SET %2 = ?").arg(tabla, columna), {valor}); });
}

bool PasoEsquema::AmpliaSiAngosta(const QString& tabla, const QString& columna) {
  const DefColumna* def = BuscaColumna(tabla, columna);
  if (!def || !con_) {
    pendiente_ = true;
    return false;
  }
  const InfoColumna actual = Columna(tabla, columna);
  if (!EsMasAngosta(actual, TipoSql::Analiza(def->tipo))) return false;
  if (!con_->CambiaTipoColumna(tabla, columna, def->tipo)) {
    pendiente_ = true;
    return false;
  }
  return true;
}

void PasoEsquema::CompletaTabla(const QString& tabla) {
  const DefTabla* def = BuscaTabla(tabla);
  if (!def || !ExisteTabla(tabla)) return;
  for (const DefColumna& c : def->columnas) {
    if (!AgregaSiFalta(tabla, c.nombre) && !c.identidad) AmpliaSiAngosta(tabla, c.nombre);
  }
}

void PasoEsquema::CreaClavesUnicas(const QString& tabla) {
  const DefTabla* def = BuscaTabla(tabla);
  if (!def || !ExisteTabla(tabla)) return;
  for (const QStringList& u : def->unicos) {
    bool tiene = true;
    if (!Intenta([&] { tiene = con_->TieneClaveUnica(tabla, u); })) continue;
    if (!tiene && !con_->CreaClaveUnica(tabla, u)) pendiente_ = true;
  }
}

void PasoEsquema::Revisa(const QString& texto, const QString& titulo) {
  if (!pendiente_) return;
  pendiente_ = false;
  if (sesion_.mensajes) sesion_.mensajes->Muestra(texto, titulo, Icono::Critico);
}

bool PasoEsquema::Termina() {
  const bool ok = !pendiente_;
  pendiente_ = false;
  return ok;
}
