// Without a template server, the CFDI 4.0 import form points at the SAT's own
// catalog workbook found in the user's download folder, and "Descargar
// Plantilla" says which workbook to import instead of failing.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include "catalogs/ImportaPrueba.h"
#include "catalogs/importacion/forms/frmImportaCatalogos40.h"
#include "shell/MantenimientoInicio.h"

namespace {

// HOME pointed at a scratch folder for the test's length.
struct CasaTemporal {
  QTemporaryDir carpeta;
  QByteArray anterior = qgetenv("HOME");
  CasaTemporal() { qputenv("HOME", carpeta.path().toUtf8()); }
  ~CasaTemporal() { qputenv("HOME", anterior); }
  QString Crea(const QString& relativo) {
    const QString ruta = carpeta.filePath(relativo);
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("libro");
    return ruta;
  }
};

}  // namespace

TEST(PlantillaLocal, SinServidorApuntaAlLibroDelSat) {
  struct Caso { const char* nombre; const char* archivo; bool encontrado; };
  const Caso casos[] = {
      {"en Downloads", "Downloads/catCFDI.xls", true},
      {"en Descargas, en otras letras", "Descargas/CATCFDI.XLS", true},
      {"con versión y fecha", "catCFDI_V_4_20240101.xls", true},
      {"otro libro", "Downloads/otro.xls", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    CasaTemporal casa;
    const QString libro = casa.Crea(QString::fromLatin1(c.archivo));
    EntornoImportacion e;
    e.instalacion.FijaValor(QStringLiteral("ServidorPlantillas"), QString());
    QPointer<frmImportaCatalogos40> f = new frmImportaCatalogos40(e.sesion);
    auto* ruta = f->findChild<QLineEdit*>(QStringLiteral("txtArchivoExcel"));
    auto* todos = f->findChild<QCheckBox*>(QStringLiteral("chkTodos"));
    ASSERT_TRUE(ruta && todos);
    EXPECT_EQ(ruta->text(), c.encontrado ? QDir::toNativeSeparators(libro) : QString());
    EXPECT_EQ(todos->isChecked(), c.encontrado);
    f->findChild<QPushButton*>(QStringLiteral("cmdDescargarPlantilla"))->click();
    EXPECT_EQ(e.mensajes.Textos(), QStringList{GuiaLibroCatalogosSat(QStringLiteral("catCFDI.xls"))});
    EXPECT_FALSE(e.mensajes.Textos().join("").contains(QStringLiteral("No está configurado el servidor de plantillas (")));
    delete f;
  }
}
