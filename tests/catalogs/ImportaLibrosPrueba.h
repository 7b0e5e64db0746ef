#pragma once
// Test workbooks written by real spreadsheet writers (xlwt for .xls, openpyxl
// for .xlsx, a hand-made package for inline strings) through
// tests/data/catalogs/genera_libro.py.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include "common/Pruebas.h"

inline QJsonObject HojaLibro(const QString& nombre, const QJsonArray& filas) {
  return QJsonObject{{"nombre", nombre}, {"filas", filas}};
}

// Writes the workbook into the scratch folder and returns its path; `nombre`
// ends in .xls or .xlsx. With `inline` the .xlsx holds inline strings.
inline QString GeneraLibro(const QJsonArray& hojas, const QString& nombre, bool enLinea = false) {
  const QString carpeta = CarpetaTemporal();
  const QString descripcion = QDir(carpeta).filePath(nombre + ".json");
  const QString salida = QDir(carpeta).filePath(nombre);
  QFile f(descripcion);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(QJsonDocument(QJsonObject{{"hojas", hojas}, {"inline", enLinea}}).toJson(QJsonDocument::Compact));
  f.close();
  // The Debian interpreter carries python3-openpyxl and python3-xlwt.
  QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
  if (python.isEmpty()) python = QStandardPaths::findExecutable("python3");
  QProcess p;
  p.start(python, {DatoPrueba("catalogs/genera_libro.py"), descripcion, salida});
  EXPECT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QFile::remove(descripcion);
  return salida;
}
