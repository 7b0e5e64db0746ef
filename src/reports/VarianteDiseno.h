#pragma once
#include <QJsonObject>
#include <QString>

// A layout designed as another one with changes, as data:
//   {"quitaSecciones": ["GroupHeader2"],
//    "secciones": {"ReportHeader": {"alto": 3900, "corte": "COLUMNA",
//                                    "quita": ["Label37"],
//                                    "cambia": {"Shape3": {"pos": [0, 2820, 11430, 1050]}},
//                                    "agrega": [{"tipo": "Etiqueta", "nombre": "lblNuevo", ...}]}}}
// Sections dropped; per section a new height or break column, controls
// removed, changed (any key, the name too) or added. A change naming a control
// the base lacks is a design error (ErrorReporte naming `nombre`).
QJsonObject AplicaVariante(QJsonObject base, const QJsonObject& variante, const QString& nombre);
