#pragma once
#include <QString>
#include <utility>
#include <vector>

#include "addenda/DefinicionAddenda.h"

class QLineEdit;
class QWidget;

// The inputs of the addenda forms, made and read from their definitions.

// The input of a field; null for a grid check.
QWidget* CreaCampo(const CampoFormaAddenda& campo, QWidget* padre);
// Its text as the builders take it (a number with mask written with it, "" when emptied).
QString TextoCampo(const CampoFormaAddenda& campo, const QWidget* w);
// The word for a number field whose text is no number ("1,5"), naming it; empty
// when it reads.
QString AvisoNumeroIlegible(const QLineEdit& caja);
void FijaTextoCampo(QWidget* w, const QString& valor);
// Back to its starting text.
void ReiniciaCampo(const CampoFormaAddenda& campo, QWidget* w);

class QGridLayout;
// Labels and inputs in pairs, down `columnas` columns of pairs.
void DisponCampos(QWidget* padre, QGridLayout* rejilla, const std::vector<std::pair<QString, QWidget*>>& campos, int columnas);
