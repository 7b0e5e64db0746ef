#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// A worksheet to write: its name, its heading row and the rows below it, every
// cell as text.
struct HojaEscrita {
  QString nombre;
  QStringList encabezados;
  std::vector<QStringList> filas;
};

// Writes an .xlsx workbook with those sheets, in their order: each heading row
// in bold and each column as wide as its heading. The file is written beside
// its destination and takes its place once complete, so a failure leaves an
// earlier file as it was. False with the reason in `error`.
bool EscribeLibroXlsx(const QString& archivo, const std::vector<HojaEscrita>& hojas, QString* error);
