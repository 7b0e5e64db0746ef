#include "reports/VarianteDiseno.h"

#include <QJsonArray>

#include "platform/reports/Reporte.h"

QJsonObject AplicaVariante(QJsonObject base, const QJsonObject& variante, const QString& nombre) {
  const QJsonArray quitaSecciones = variante.value(QStringLiteral("quitaSecciones")).toArray();
  const QJsonObject cambios = variante.value(QStringLiteral("secciones")).toObject();
  QJsonArray secciones;
  for (const QJsonValue& vs : base.value(QStringLiteral("secciones")).toArray()) {
    QJsonObject sec = vs.toObject();
    const QString ns = sec.value(QStringLiteral("nombre")).toString();
    if (quitaSecciones.contains(ns)) continue;
    const QJsonObject c = cambios.value(ns).toObject();
    for (const char* k : {"alto", "corte"})
      if (c.contains(QLatin1String(k))) sec.insert(QLatin1String(k), c.value(QLatin1String(k)));
    const QJsonArray quita = c.value(QStringLiteral("quita")).toArray();
    const QJsonObject cambia = c.value(QStringLiteral("cambia")).toObject();
    int hallados = 0;
    QJsonArray controles;
    for (const QJsonValue& vc : sec.value(QStringLiteral("controles")).toArray()) {
      QJsonObject ctl = vc.toObject();
      const QString nc = ctl.value(QStringLiteral("nombre")).toString();
      if (quita.contains(nc)) {
        ++hallados;
        continue;
      }
      if (cambia.contains(nc)) {
        ++hallados;
        const QJsonObject m = cambia.value(nc).toObject();
        for (auto it = m.begin(); it != m.end(); ++it) ctl.insert(it.key(), it.value());
      }
      controles.append(ctl);
    }
    if (hallados != quita.size() + cambia.size())
      throw ErrorReporte{QStringLiteral("El diseño %1 nombra controles que %2 no tiene.").arg(nombre, ns)};
    for (const QJsonValue& a : c.value(QStringLiteral("agrega")).toArray()) controles.append(a);
    sec.insert(QStringLiteral("controles"), controles);
    secciones.append(sec);
  }
  base.insert(QStringLiteral("secciones"), secciones);
  return base;
}

