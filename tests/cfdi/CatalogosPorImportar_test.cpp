// The start-up notice of the SAT catalogs the checks before a folio read that are
// missing, empty or without their columns, over the SAT's own workbooks imported
// through their forms.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include "catalogs/ImportaPrueba.h"
#include "catalogs/importacion/forms/frmImportaCatalogos40.h"
#include "catalogs/importacion/forms/frmImportaCatalogosCartaPorte.h"
#include "cfdi/CatalogosPorImportar.h"
#include "platform/db/Conexion.h"
#include "platform/settings/AlmacenUsuario.h"

namespace {

// The SAT's workbooks of today, each with the form a person imports it with.
const std::pair<bool, const char*> kLibros[] = {{false, "cfdi_40.xls"},
                                                {false, "ret_20.xls"},
                                                {false, "c_FraccionArancelaria_20221212.xls"},
                                                {false, "c_UnidadAduana20.xls"},
                                                {true, "CatalogosCartaPorte31.xls"}};

void ImportaLibrosSat(EntornoImportacion& e) {
  for (const auto& [cartaPorte, libro] : kLibros) {
    QPointer<QWidget> f;
    if (cartaPorte) f = new frmImportaCatalogosCartaPorte(e.sesion);
    else f = new frmImportaCatalogos40(e.sesion);
    f->show();
    f->findChild<QLineEdit*>("txtArchivoExcel")->setText(DatoPrueba(QStringLiteral("catalogs/sat/") + libro));
    f->findChild<QCheckBox*>("chkTodos")->setChecked(true);
    f->findChild<QPushButton*>("cmdImportar")->click();
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

const QString kCfdi40 = QStringLiteral("• cfdi_40 (catCFDI_V_4_ con la fecha de su edición, en Importación Catálogos 4.0): ");
const QString kRet20 = QStringLiteral("• ret_20 (los catálogos de Retenciones 2.0, en Importación Catálogos 4.0): ");
const QString kCartaPorte31 = QStringLiteral("• CatalogosCartaPorte31 (en Catálogos Carta Porte): ");
const QString kFracciones = QStringLiteral(
    "• los de Comercio Exterior 2.0 (un libro por catálogo, como c_FraccionArancelaria con su fecha o c_UnidadAduana20, "
    "en Importación Catálogos 4.0): ");

// An environment whose user keeps what the notice told.
struct Arranque {
  EntornoImportacion e;
  QTemporaryDir carpeta;
  AlmacenUsuario almacen{carpeta.path()};
  Arranque() { e.sesion.almacen = &almacen; }
  // The lines of the notice of one start-up (empty: none shown).
  QStringList Aviso() {
    e.mensajes.mensajes.clear();
    EXPECT_TRUE(AvisaCatalogosPorImportar(e.sesion));
    if (e.mensajes.mensajes.empty()) return {};
    EXPECT_EQ(e.mensajes.mensajes.size(), 1u) << e.mensajes.Textos().join('\n').toStdString();
    EXPECT_EQ(e.mensajes.mensajes.front().titulo, QStringLiteral("Catálogos del SAT por importar"));
    const QString aviso = e.mensajes.Textos().front();
    EXPECT_FALSE(aviso.contains(QStringLiteral("se actualizó"))) << aviso.toStdString();
    return aviso.split(u'\n').mid(1);
  }
};

}  // namespace

// A complete database gives no notice. Each catalog emptied, dropped or left
// without the columns the checks read is named, with the documents it stops,
// under the workbook to import; the next start-up with the same list says
// nothing, a changed list speaks again, and once imported nothing is said.
TEST(CatalogosPorImportar, NombraCadaCatalogoQueFaltaUnaVezPorLista) {
  Arranque a;
  ImportaLibrosSat(a.e);
  EXPECT_EQ(a.Aviso(), QStringList());

  a.e.con->Ejecuta(QStringLiteral("DELETE FROM CAT_CLAVEUNIDAD"));
  const QString unidad = QStringLiteral(
      "c_ClaveUnidad está vacío; sin él no se generan facturas, notas de crédito, traslados y recibos de pago.");
  EXPECT_EQ(a.Aviso(), QStringList{kCfdi40 + unidad});
  a.e.base.GuardaArtefacto(QStringLiteral("base-sin-c_ClaveUnidad.sqlite"));
  EXPECT_EQ(a.Aviso(), QStringList());

  // The same list at another start-up: nothing. A dropped product catalog and
  // colonies emptied, with the columns an upgrade left empty: all told again.
  const char* const cambios[] = {
      "DELETE FROM CAT_COLONIA",
      "UPDATE CAT_FORMAPAGO SET PATRONCUENTAORDENANTE = NULL, PATRONCUENTABENEFICIARIA = NULL",
      "UPDATE CAT_FRACCIONARANCELARIA SET INICIOVIGENCIA = NULL, FINVIGENCIA = NULL",
      "UPDATE CAT_TIPOSERVICIOS_CP SET CONTENEDOR = NULL",
      "UPDATE CAT_CVERETENC SET NOMBRECOMPLEMENTO = NULL",
      "DELETE FROM CAT_TIPOPAGORET",
      "DELETE FROM CAT_UNIDADADUANA",
  };
  a.e.con->BorraTabla(QStringLiteral("CAT_CLAVEPRODSERV"));
  for (const char* sql : cambios) a.e.con->Ejecuta(QString::fromLatin1(sql));
  EXPECT_EQ(a.Aviso(),
            (QStringList{
                kCfdi40 + QStringLiteral("c_FormaPago no tiene las columnas de su edición vigente; sin él no se generan "
                                         "recibos de pago. c_ClaveProdServ no está en la base de datos; sin él no se "
                                         "generan facturas, notas de crédito, traslados y recibos de pago. c_ClaveUnidad "
                                         "está vacío; sin él no se generan facturas, notas de crédito, traslados y recibos "
                                         "de pago. c_Colonia está vacío; sin él no se generan facturas con Comercio "
                                         "Exterior y documentos con Carta Porte."),
                kRet20 + QStringLiteral("c_CveRetenc no tiene las columnas de su edición vigente; sin él no se generan "
                                        "retenciones. c_TipoPagoRet está vacío; sin él no se generan retenciones."),
                kCartaPorte31 + QStringLiteral("c_TipoDeServicio no tiene las columnas de su edición vigente; sin él no se "
                                               "generan documentos con Carta Porte."),
                kFracciones + QStringLiteral("c_FraccionArancelaria no tiene las columnas de su edición vigente; sin él "
                                             "no se generan facturas con Comercio Exterior. c_UnidadAduana está vacío; sin "
                                             "él no se generan facturas con Comercio Exterior."),
            }));
  EXPECT_EQ(a.Aviso(), QStringList());
  a.e.base.GuardaArtefacto(QStringLiteral("base-con-catalogos-por-importar.sqlite"));

  a.e.con->CreaTabla(*BuscaTabla(QStringLiteral("CAT_CLAVEPRODSERV")));
  ImportaLibrosSat(a.e);
  EXPECT_EQ(a.Aviso(), QStringList());
  // Emptied again after that: the list changed since, so it is told.
  a.e.con->Ejecuta(QStringLiteral("DELETE FROM CAT_CLAVEUNIDAD"));
  EXPECT_EQ(a.Aviso(), QStringList{kCfdi40 + unidad});
}

// A database whose CFDI 4.0 workbook was never imported is asked for it by the
// start-up's own question: the notice names only the other workbooks.
TEST(CatalogosPorImportar, UnaBaseNuevaNoRepiteLaPreguntaDelPrimerArranque) {
  Arranque a;
  const QStringList aviso = a.Aviso();
  ASSERT_EQ(aviso.size(), 3) << aviso.join('\n').toStdString();
  EXPECT_TRUE(aviso[0].startsWith(kRet20)) << aviso[0].toStdString();
  EXPECT_TRUE(aviso[1].startsWith(kCartaPorte31)) << aviso[1].toStdString();
  EXPECT_TRUE(aviso[2].startsWith(kFracciones)) << aviso[2].toStdString();
  for (const QString& l : aviso) EXPECT_FALSE(l.contains(QStringLiteral("cfdi_40"))) << l.toStdString();
  // The catalogs of one workbook that stop the same documents for the same reason go together.
  EXPECT_EQ(aviso[0], kRet20 + QStringLiteral("c_CveRetenc y c_TipoPagoRet están vacíos; sin ellos no se generan "
                                              "retenciones."));
  EXPECT_EQ(a.Aviso(), QStringList());
}
