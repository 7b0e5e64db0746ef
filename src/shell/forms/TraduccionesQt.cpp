#include "shell/forms/TraduccionesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstalaTraduccionesQt() {
  static QTranslator* traductor = nullptr;
  if (traductor) return true;
  auto* t = new QTranslator(QCoreApplication::instance());
  const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* nombre : {"qtbase_es", "qt_es"}) {
    if (t->load(QString::fromLatin1(nombre), carpeta) && QCoreApplication::installTranslator(t)) {
      traductor = t;
      return true;
    }
  }
  delete t;
  return false;
}
