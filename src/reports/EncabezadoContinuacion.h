#pragma once
#include <QString>
#include <functional>

class Reporte;

// The heading of every page of a printout after the first
// (disenos/EncabezadoContinuacion.json): the document's title, as the control
// `controlTitulo` shows it when the page starts, and its series and folio
// (`serieFolio`, asked then), so that a page read apart still names its document. Added to `r` as a page
// header above its own; page 1 prints its title in the report header.
void AgregaEncabezadoContinuacion(Reporte& r, const QString& controlTitulo, std::function<QString()> serieFolio);
// "A 10": the series, when there is one, and the folio.
QString TextoSerieFolio(const QString& serie, qint32 folio);
