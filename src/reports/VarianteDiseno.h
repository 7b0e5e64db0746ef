#pragma once
#include <QJsonObject>
#include <QString>

// A layout designed as another one with changes (the variant files of
// disenos/): "quitaSecciones" drops sections; per section of "secciones", "alto"
// and "corte" replace the section's height and break column, "quita" removes
// controls, "cambia" changes any key of a control (its name too) and "agrega"
// adds controls at the end. Controls inside a frame are found by name as well.
// A change naming a control the base lacks is a design error (ErrorReporte
// naming the variant `nombre`).
QJsonObject AplicaVariante(QJsonObject base, const QJsonObject& variante, const QString& nombre);
