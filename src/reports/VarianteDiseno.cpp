/*
 * Builds a layout's JSON description from another layout plus a list of differences.
 * DisenoDeVariante finds the variant by name in the merged files, gets its base from the caller's
 * function or by calling itself, and has AplicaVariante rebuild the sections and their controls.
 * The merged files and the finished layouts stay in static storage, so later requests are answered
 * from memory. A change that names a control or section it cannot find throws ErrorReporte, which
 * stops a variant from drifting apart from its base unnoticed.
 */
#include "reports/VarianteDiseno.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include "platform/reports/Reporte.h"

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void IniciaRecursosVariantes() { Q_INIT_RESOURCE(disenos); }

namespace {
[[noreturn]] void Falla(const QString& texto) { throw ErrorReporte{texto}; }

const QJsonObject& Variantes() {
  // Runs on the first call. If a file fails, the exception leaves the static unset and the next
  // call tries again.
  static const QJsonObject todas = [] {
    IniciaRecursosVariantes();
    QJsonObject r;
    for (const char* recurso : {":/disenos/ArPagosVariantes.json", ":/disenos/ArClientes.json", ":/disenos/ArTrasladoVariantes.json"}) {
      QFile f{QString::fromLatin1(recurso)};
      if (!f.open(QIODevice::ReadOnly)) Falla(QStringLiteral("No se encontró el diseño %1.").arg(QLatin1String(recurso)));
      QJsonParseError error;
      const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &error);
      if (!d.isObject()) Falla(QStringLiteral("El diseño %1 no se pudo leer: %2").arg(QLatin1String(recurso), error.errorString()));
      const QJsonObject o = d.object();
      // The three files share one set of names: a name found in two of them keeps the entry of the
      // later file.
      for (auto it = o.begin(); it != o.end(); ++it) r.insert(it.key(), it.value());
    }
    return r;
  }();
  return todas;
}

// The controls of `lista` with the removals and changes applied, a frame's own
// controls included; `hallados` counts the names found.
QJsonArray QuitaYCambia(const QJsonArray& lista, const QJsonArray& quita, const QJsonObject& cambia, int& hallados) {
  QJsonArray controles;
  for (const QJsonValue& vc : lista) {
    QJsonObject ctl = vc.toObject();
    const QString nc = ctl.value(QStringLiteral("nombre")).toString();
    // Removal is tested before change, so a name in both lists is found once and the count in
    // CambiaControles fails. A removed frame takes its inner controls with it; those are not
    // visited or counted.
    if (quita.contains(nc)) {
      ++hallados;
      continue;
    }
    if (cambia.contains(nc)) {
      ++hallados;
      const QJsonObject m = cambia.value(nc).toObject();
      // Keys given by the change replace the control's own and the rest stay. The lookup used the
      // old name, so a change may rename the control.
      for (auto it = m.begin(); it != m.end(); ++it) ctl.insert(it.key(), it.value());
    }
    if (ctl.contains(QStringLiteral("controles")))
      ctl.insert(QStringLiteral("controles"), QuitaYCambia(ctl.value(QStringLiteral("controles")).toArray(), quita, cambia, hallados));
    controles.append(ctl);
  }
  return controles;
}

QJsonArray CambiaControles(const QJsonObject& sec, const QJsonObject& c, const QString& nombre, const QString& ns) {
  const QJsonArray quita = c.value(QStringLiteral("quita")).toArray();
  const QJsonObject cambia = c.value(QStringLiteral("cambia")).toObject();
  int hallados = 0;
  QJsonArray controles = QuitaYCambia(sec.value(QStringLiteral("controles")).toArray(), quita, cambia, hallados);
  // Each name must be found exactly once: two removals and three changes need five finds. A
  // missing name lowers the count, and one that occurs twice in the section raises it.
  if (hallados != quita.size() + cambia.size())
    Falla(QStringLiteral("El diseño %1 nombra controles que %2 no tiene.").arg(nombre, ns));
  // Added controls come after the count and go to the end of the list, so the removals and changes
  // above do not reach them.
  for (const QJsonValue& a : c.value(QStringLiteral("agrega")).toArray()) controles.append(a);
  return controles;
}
}  // namespace

QJsonObject AplicaVariante(QJsonObject base, const QJsonObject& variante, const QString& nombre) {
  const QJsonArray quitaSecciones = variante.value(QStringLiteral("quitaSecciones")).toArray();
  const QJsonObject cambios = variante.value(QStringLiteral("secciones")).toObject();
  const QJsonArray agregadas = variante.value(QStringLiteral("agregaSecciones")).toArray();
  int colocadas = 0;
  QJsonArray secciones;
  for (const QJsonValue& vs : base.value(QStringLiteral("secciones")).toArray()) {
    QJsonObject sec = vs.toObject();
    const QString ns = sec.value(QStringLiteral("nombre")).toString();
    // Only the section itself is dropped here. The loop over the added sections still runs for its
    // name, so a new section can take the place of a removed one.
    if (!quitaSecciones.contains(ns)) {
      const QJsonObject c = cambios.value(ns).toObject();
      for (const char* k : {"alto", "corte", "alFondo", "visible"})
        if (c.contains(QLatin1String(k))) sec.insert(QLatin1String(k), c.value(QLatin1String(k)));
      sec.insert(QStringLiteral("controles"), CambiaControles(sec, c, nombre, ns));
      secciones.append(sec);
    }
    for (const QJsonValue& a : agregadas)
      if (a.toObject().value(QStringLiteral("despuesDe")).toString() == ns) {
        secciones.append(a.toObject().value(QStringLiteral("seccion")));
        ++colocadas;
      }
  }
  if (colocadas != agregadas.size())
    Falla(QStringLiteral("El diseño %1 agrega secciones después de otras que su base no tiene.").arg(nombre));
  // The search is made in the resulting list, so changing a section that the same variant removes
  // is an error too.
  for (auto it = cambios.begin(); it != cambios.end(); ++it) {
    bool hay = false;
    for (const QJsonValue& s : secciones) hay = hay || s.toObject().value(QStringLiteral("nombre")).toString() == it.key();
    if (!hay) Falla(QStringLiteral("El diseño %1 cambia la sección %2, que su base no tiene.").arg(nombre, it.key()));
  }
  base.insert(QStringLiteral("secciones"), secciones);
  return base;
}

QJsonObject DisenoDeVariante(const QString& nombre, const std::function<QJsonObject(const QString&)>& disenoBase, QString* raiz) {
  // The key is the variant's name alone: once built, a layout is returned without asking
  // disenoBase again.
  static QMap<QString, std::pair<QJsonObject, QString>> hechos;
  auto it = hechos.find(nombre);
  if (it == hechos.end()) {
    const QJsonObject v = Variantes().value(nombre).toObject();
    // An unknown name is not stored and leaves *raiz untouched.
    if (v.isEmpty()) return {};
    const QString base = v.value(QStringLiteral("base")).toString();
    // A variant based on itself would make the recursion below endless.
    if (base == nombre) Falla(QStringLiteral("El diseño %1 se toma a sí mismo como base.").arg(nombre));
    QString raizBase = base;
    QJsonObject d = disenoBase(base);
    // The base may be a variant too. If A rests on B and B on ArPago33, the inner call sets
    // raizBase to ArPago33, and that is what A reports as its root.
    if (d.isEmpty()) d = DisenoDeVariante(base, disenoBase, &raizBase);
    if (d.isEmpty()) Falla(QStringLiteral("No se encontró el diseño %1, base de %2.").arg(base, nombre));
    it = hechos.insert(nombre, {AplicaVariante(d, v, nombre), raizBase});
  }
  if (raiz) *raiz = it->second;
  return it->first;
}

QJsonObject EntradaVariante(const QString& nombre) { return Variantes().value(nombre).toObject(); }
