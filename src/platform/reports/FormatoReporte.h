#pragma once
#include <QString>
#include <QVariant>

// The text a field shows for a value under its output format: number masks
// ("#,##0.00", "$###,###,##0.00", "##0", "#,##0.00##") and date patterns
// ("dd/mm/yyyy", "mm/dd/yyyy", "hh:nn"). An empty format shows the value as
// stored; a NULL shows nothing; a value the format does not fit is shown as stored.
QString AplicaFormato(const QVariant& valor, const QString& formato);
