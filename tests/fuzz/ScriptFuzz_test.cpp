// scripts/fuzz counts a sanitizer report made inside a child process as a
// finding, though the fuzzing process itself ends well: the target whose child
// reads a freed heap block makes it exit non-zero and keeps the report; the same
// target with a clean child exits 0. The fuzz tree is one of this test's own, in
// its working directory (the build directory of tests/fuzz).
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "common/Pruebas.h"

namespace {

struct Corrida {
  int estado = -1;
  QString salida;
};

Corrida Fuzz(const QString& arbol, const QString& objetivo) {
  QProcess p;
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert(QStringLiteral("TRAMELOX_FUZZ_ARBOL"), arbol);
  entorno.insert(QStringLiteral("TRAMELOX_FUZZ_JOBS"), QStringLiteral("2"));
  p.setProcessEnvironment(entorno);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("bash"), {DatoPrueba(QStringLiteral("../../scripts/fuzz")), QStringLiteral("2"), objetivo});
  EXPECT_TRUE(p.waitForFinished(540000)) << objetivo.toStdString();
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// The sanitizer reports kept for a target.
QStringList Informes(const QString& arbol, const QString& objetivo) {
  QStringList r;
  QDirIterator it(arbol + QStringLiteral("/hallazgos/") + objetivo + QStringLiteral("/informes"), QDir::Files);
  while (it.hasNext()) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly)) r << QString::fromUtf8(f.readAll());
  }
  return r;
}

}  // namespace

TEST(ScriptFuzz, UnInformeDelSanitizadorEnUnHijoEsUnHallazgo) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("clang++")).isEmpty())
      << "falta clang++: instale el paquete clang (scripts/setup)";
  const QString arbol = QDir::currentPath() + QStringLiteral("/arbol-fuzz");
  // No finding of an earlier run is replayed.
  QDir(arbol + QStringLiteral("/hallazgos")).removeRecursively();

  const Corrida sano = Fuzz(arbol, QStringLiteral("hijo_sano"));
  EXPECT_EQ(sano.estado, 0) << sano.salida.toStdString();
  EXPECT_TRUE(Informes(arbol, QStringLiteral("hijo_sano")).isEmpty());

  const Corrida falla = Fuzz(arbol, QStringLiteral("hijo_con_falla"));
  EXPECT_EQ(falla.estado, 1) << falla.salida.toStdString();
  EXPECT_TRUE(falla.salida.contains(QStringLiteral("hallazgo:"))) << falla.salida.toStdString();
  const QStringList informes = Informes(arbol, QStringLiteral("hijo_con_falla"));
  ASSERT_FALSE(informes.isEmpty());
  EXPECT_TRUE(informes.join('\n').contains(QStringLiteral("AddressSanitizer: heap-use-after-free")))
      << informes.join('\n').toStdString();
}
