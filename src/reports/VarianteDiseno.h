#pragma once
#include <QJsonObject>
#include <QString>
#include <functional>

// Layouts designed as another one with changes, kept as data: a variant names
// its base and lists what differs.
//
// {"base": "ArPago33",
//  "quitaSecciones": ["GroupHeader2"],
//  "secciones": {"GroupHeader1": {"alto": 3090, "corte": "", "alFondo": true, "visible": true,
//                                 "quita": ["Label97"],
//                                 "cambia": {"Label123": {"pos": [...], "fondo": "#0066cc"}},
//                                 "agrega": [ ...controls... ]}},
//  "agregaSecciones": [{"despuesDe": "GroupFooter2", "seccion": { ...a section... }}]}
//
// A change may touch any key of a control, its name too, also of a control inside
// a frame; changing or removing a control the base lacks, or adding a section
// after one it lacks, is a design error.
QJsonObject AplicaVariante(QJsonObject base, const QJsonObject& variante, const QString& nombre);

// The description of the variant `nombre` of one of the variant files of the
// area (disenos/ArPagosVariantes.json, disenos/ArClientes.json,
// disenos/ArTrasladoVariantes.json), built once;
// `disenoBase` gives the description of a base by name (an empty object for a
// name it does not know, which is then looked up as a variant itself). The
// base's own name, down to the first layout that is no variant, goes to `*raiz`.
// An empty object when no variant has that name.
QJsonObject DisenoDeVariante(const QString& nombre, const std::function<QJsonObject(const QString&)>& disenoBase,
                             QString* raiz = nullptr);

// The entry of a variant file as written (for the changes a layout applies to
// itself once loaded, Reporte::CambiaDiseno); an empty object when none has that name.
QJsonObject EntradaVariante(const QString& nombre);
