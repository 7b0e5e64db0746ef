#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QPointer>
#include <QTest>

#include "common/RecorridoTab.h"
#include "EmpresaPrueba.h"
#include "common/TecladoPrueba.h"
#include "company/forms/frmFiel.h"
#include "company/forms/frmfoliacion.h"
#include "platform/pki/ChequeosCertificado.h"

namespace {

struct SeriesFormas : EmpresaPrueba {
  SeriesFormas() {
    con->Inserta("VARSIS", {"CONTRIBUYENTE", "RFC"}, {"ESCUELA KEMPER URGATE SA DE CV", "EKU9003173C9"});
    con->Inserta("SUCURSALES", {"SUCURSAL"}, {"1"});
    QDir().mkpath(Ruta("salida"));
  }
};
}  // namespace

TEST(FormasSeries, AltaDesdeLaListaYEliminacion) {
  SeriesFormas p;
  p.instalacion.FijaValor("RFCExentoEmisorSAT", "EKU9003173C9");
  frmfoliacion lista(p.sesion);
  lista.show();
  lista.Activa();
  QTest::mouseClick(Control<QPushButton>(lista, "cmdAgregar"), Qt::LeftButton);
  frmFiel* fiel = lista.Fiel();
  ASSERT_NE(fiel, nullptr);
  EXPECT_EQ(fiel->windowTitle(), "Insertando Datos Hacienda");
  // Labels read as words: an "&" marks the key to the label's box, never shows.
  for (const QLabel* l : fiel->findChildren<QLabel*>()) {
    EXPECT_TRUE(!l->text().contains('&') || l->buddy()) << l->text().toStdString();
    EXPECT_FALSE(l->text().contains("LLave")) << l->text().toStdString();
  }
  fiel->EligeLlave(p.CopiaPki("EKU9003173C9.key"));
  const QString elegido = p.CopiaPki("EKU9003173C9.cer");
  fiel->EligeCertificado(elegido);
  EXPECT_EQ(Control<QLineEdit>(*fiel, "TxtCertificado")->text(), "30001000000500003416");
  EXPECT_EQ(Control<QLineEdit>(*fiel, "TxtArchiCerti")->text(), elegido);
  QTest::keyClicks(Control<QLineEdit>(*fiel, "Txtserie"), "fa");
  EXPECT_EQ(Control<QLineEdit>(*fiel, "Txtserie")->text(), "FA");
  Control<QLineEdit>(*fiel, "txtUbicacion")->setText(p.Ruta("salida") + "/");
  Control<QLineEdit>(*fiel, "txtContraseña")->setText("12345678a");
  Control<QComboBox>(*fiel, "cmbTipoDocumento")->setEditText("NotasCargo");  // not a kind: "Facturas" stays
  Captura(*fiel, "frmFiel.png");
  QTest::mouseClick(Control<QPushButton>(*fiel, "cmdGuardar"), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(p.mensajes.Textos().isEmpty()) << p.mensajes.Textos().join('|').toStdString();
  EXPECT_EQ(p.con->Escalar("SELECT TIPO_DOCUMENTO FROM CLAFIEL WHERE SERIE='FA'").toString(), "Facturas");

  Control<QLineEdit>(lista, "txtBusqueda")->setText("FA");
  lista.Busca();
  auto* grid = Control<QTableWidget>(lista, "FIELES");
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 2)->text(), "FA");
  // Captions and values show whole, the folder's path too.
  for (int c = 0; c < grid->columnCount(); ++c) {
    const QString caption = grid->horizontalHeaderItem(c)->text();
    EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
    EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(grid->item(0, c)->text()))
        << grid->item(0, c)->text().toStdString();
  }

  // Modify: the series cannot be edited, and a refused certificate changes nothing.
  p.instalacion.FijaValor("RFCExentoEmisorSAT", "");
  QTest::mouseClick(Control<QPushButton>(lista, "cmdModificar"), Qt::LeftButton);
  fiel = lista.Fiel();
  ASSERT_NE(fiel, nullptr);
  EXPECT_FALSE(Control<QLineEdit>(*fiel, "Txtserie")->isEnabled());
  EXPECT_EQ(Control<QLineEdit>(*fiel, "txtContraseña")->text(), "12345678a");
  fiel->EligeCertificado(p.CopiaPki("EKU9003173C9.cer", "otra"));
  EXPECT_EQ(p.mensajes.Textos(), QStringList{kMsgCertificadoSAT});
  fiel->close();

  p.mensajes.mensajes.clear();
  p.mensajes.Responde({true});
  QTest::mouseClick(Control<QPushButton>(lista, "cmdEliminar"), Qt::LeftButton);
  ASSERT_EQ(p.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(p.mensajes.preguntas[0].texto, "¿Desea Eliminar la Serie FA? ");
  EXPECT_EQ(p.mensajes.Textos(), QStringList{"La Serie ha sido eliminada."});
  EXPECT_EQ(grid->rowCount(), 0);
  EXPECT_EQ(p.con->Escalar("SELECT COUNT(*) FROM CLAFIEL").toInt(), 0);
}

TEST(FormasSeries, NegativasYVentanaSinSucursales) {
  SeriesFormas p;
  p.EntraComo("JUAN", {"p_visualizar_series"});
  frmfoliacion lista(p.sesion);
  lista.show();
  QTest::mouseClick(Control<QPushButton>(lista, "cmdAgregar"), Qt::LeftButton);
  EXPECT_EQ(lista.Fiel(), nullptr);
  EXPECT_EQ(p.mensajes.Textos(), QStringList{"JUAN no tiene permisos para este modulo"});

  p.con->Ejecuta("DELETE FROM SUCURSALES");
  p.con->Ejecuta("UPDATE USUARIOS SET p_agregar_series=1 WHERE login='JUAN'");
  p.mensajes.mensajes.clear();
  lista.Activa();
  QTest::mouseClick(Control<QPushButton>(lista, "cmdAgregar"), Qt::LeftButton);
  ASSERT_NE(lista.Fiel(), nullptr);
  EXPECT_EQ(p.mensajes.Textos(), QStringList{"Necesita primero dar de Alta una Sucursal"});
}

TEST(FormasSeries, SerieQueNoEsNombreDeCarpetaSeRechaza) {
  SeriesFormas p;
  p.instalacion.FijaValor("RFCExentoEmisorSAT", "EKU9003173C9");
  frmfoliacion lista(p.sesion);
  lista.show();
  lista.Activa();
  QTest::mouseClick(Control<QPushButton>(lista, "cmdAgregar"), Qt::LeftButton);
  frmFiel* fiel = lista.Fiel();
  ASSERT_NE(fiel, nullptr);
  fiel->EligeLlave(p.CopiaPki("EKU9003173C9.key"));
  fiel->EligeCertificado(p.CopiaPki("EKU9003173C9.cer"));
  Control<QLineEdit>(*fiel, "txtUbicacion")->setText(p.Ruta("salida"));
  Control<QLineEdit>(*fiel, "txtContraseña")->setText("12345678a");
  // Each refusal leaves the editor open with what was typed, for the next try.
  for (const QString serie : {"../X", "A/B"}) {
    Control<QLineEdit>(*fiel, "Txtserie")->setText(serie);  // pasted, past the key filter
    p.mensajes.mensajes.clear();
    QTest::mouseClick(Control<QPushButton>(*fiel, "cmdGuardar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.mensajes.Textos(), QStringList{"La serie \"" + serie +
                                               "\" no es válida: admite de 1 a 10 caracteres, solo letras, números y "
                                               "guion (-)"})
        << serie.toStdString();
    ASSERT_TRUE(fiel->isVisible()) << serie.toStdString();
    EXPECT_EQ(Control<QLineEdit>(*fiel, "Txtserie")->text(), serie);
    if (serie == "../X") Captura(*fiel, "frmFiel-serie-rechazada.png");
  }
  // A longer one stops at the column's ten characters, pasted or typed.
  Control<QLineEdit>(*fiel, "Txtserie")->setText("ABCDEFGHIJK");
  EXPECT_EQ(Control<QLineEdit>(*fiel, "Txtserie")->text(), "ABCDEFGHIJ");
  EXPECT_EQ(p.con->Escalar("SELECT COUNT(*) FROM CLAFIEL").toInt(), 0);
  EXPECT_FALSE(QFileInfo::exists(p.Ruta("X")));
  fiel->close();
}

namespace {
// The series editor opened from the list for a new series, with its folder,
// series and password typed.
frmFiel* NuevaSerie(frmfoliacion& lista, SeriesFormas& p, const char* serie) {
  lista.show();
  lista.Activa();
  QTest::mouseClick(Control<QPushButton>(lista, "cmdAgregar"), Qt::LeftButton);
  frmFiel* fiel = lista.Fiel();
  if (!fiel) return nullptr;
  fiel->show();
  for (const char* caja : {"txtllave", "TxtArchiCerti", "TxtCertificado"}) Control<QLineEdit>(*fiel, caja)->clear();
  ClicYEscribe(Control<QLineEdit>(*fiel, "Txtserie"), QString::fromLatin1(serie));
  ClicYEscribe(Control<QLineEdit>(*fiel, "txtUbicacion"), p.Ruta("salida") + "/");
  ClicYEscribe(Control<QLineEdit>(*fiel, "txtContraseña"), QStringLiteral("12345678a"));
  return fiel;
}
}  // namespace

// Key and certificate paths typed into their boxes (not chosen with the
// buttons), in a folder whose path is longer than the names the row keeps, work
// as chosen ones: leaving the certificate's box shows its number and the boxes
// their whole paths, the save copies both files into the data folder and stores the series.
TEST(FormasSeries, RutasTecleadasDeLlaveYCertificadoSeGuardan) {
  SeriesFormas p;
  p.instalacion.FijaValor("RFCExentoEmisorSAT", "EKU9003173C9");
  const QString sub = "origen/" + QString(60, u'c') + "/" + QString(60, u'd');
  const QString llave = p.CopiaPki("EKU9003173C9.key", sub), certificado = p.CopiaPki("EKU9003173C9.cer", sub);
  ASSERT_GT(llave.size(), 100);
  frmfoliacion lista(p.sesion);
  frmFiel* fiel = NuevaSerie(lista, p, "FT");
  ASSERT_NE(fiel, nullptr);
  ClicYEscribe(Control<QLineEdit>(*fiel, "txtllave"), llave);
  ClicYEscribe(Control<QLineEdit>(*fiel, "TxtArchiCerti"), certificado);
  ClicYEscribe(Control<QLineEdit>(*fiel, "Txtserie"), {});  // the certificate's box is left
  EXPECT_EQ(Control<QLineEdit>(*fiel, "TxtCertificado")->text(), "30001000000500003416");
  EXPECT_EQ(Control<QLineEdit>(*fiel, "TxtArchiCerti")->text(), certificado);
  EXPECT_EQ(Control<QLineEdit>(*fiel, "txtllave")->text(), llave);
  Captura(*fiel, "frmFiel-rutas-tecleadas.png");
  QTest::mouseClick(Control<QPushButton>(*fiel, "cmdGuardar"), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(p.mensajes.Textos().isEmpty()) << p.mensajes.Textos().join('|').toStdString();
  auto r = p.con->Consulta("SELECT ARCHIVO, ARCHIVOCER, CERTIFICADO FROM CLAFIEL WHERE SERIE = 'FT'");
  ASSERT_TRUE(r.Siguiente());
  EXPECT_EQ(r.Texto("ARCHIVO"), "EKU9003173C9.key");
  EXPECT_EQ(r.Texto("ARCHIVOCER"), "EKU9003173C9.cer");
  EXPECT_EQ(r.Texto("CERTIFICADO"), "30001000000500003416");
  for (const char* nombre : {"EKU9003173C9.key", "EKU9003173C9.cer"})
    EXPECT_TRUE(QFileInfo::exists(QDir(p.sesion.sCarpetaDatos).filePath(nombre))) << nombre;
  EXPECT_TRUE(PruebaLlaveCertificado(p.sesion, "EKU9003173C9.cer", "EKU9003173C9.key", "12345678a"));
}

// A new series' editor shows the key and certificate of the series before it by
// their whole paths in the data folder. A path typed after a click, or pasted
// after Tab, replaces the one shown; one that is not there is named as typed.
TEST(FormasSeries, LasCajasDeArchivosMuestranYTomanRutasCompletas) {
  SeriesFormas p;
  p.instalacion.FijaValor("RFCExentoEmisorSAT", "EKU9003173C9");
  for (const char* nombre : {"EKU9003173C9.key", "EKU9003173C9.cer"})
    ASSERT_TRUE(QFile::copy(DatoPrueba(QStringLiteral("pki/") + nombre), QDir(p.sesion.sCarpetaDatos).filePath(nombre)));
  p.con->Inserta("CLAFIEL", {"SUCURSAL", "TIPO_DOCUMENTO", "SERIE", "ARCHIVO", "ARCHIVOCER", "CERTIFICADO", "RUTA"},
                 {"1", "Facturas", "A", "EKU9003173C9.key", "EKU9003173C9.cer", "30001000000500003416", p.Ruta("salida") + "/"});
  frmfoliacion lista(p.sesion);
  lista.show();
  lista.Activa();
  QTest::mouseClick(Control<QPushButton>(lista, "cmdAgregar"), Qt::LeftButton);
  frmFiel* fiel = lista.Fiel();
  ASSERT_NE(fiel, nullptr);
  fiel->show();
  auto* llave = Control<QLineEdit>(*fiel, "txtllave");
  auto* certificado = Control<QLineEdit>(*fiel, "TxtArchiCerti");
  EXPECT_EQ(llave->text(), QDir(p.sesion.sCarpetaDatos).filePath("EKU9003173C9.key"));
  EXPECT_EQ(certificado->text(), QDir(p.sesion.sCarpetaDatos).filePath("EKU9003173C9.cer"));
  Captura(*fiel, "frmFiel-rutas-completas.png");

  const QString otraLlave = p.CopiaPki("EKU9003173C9.key", "usb"), otroCertificado = p.CopiaPki("EKU9003173C9.cer", "usb");
  ClicYEscribe(llave, otraLlave);
  EXPECT_EQ(llave->text(), otraLlave);
  QApplication::clipboard()->setText(otroCertificado);
  llave->setFocus(Qt::OtherFocusReason);
  // Tab goes as the screen reads: the key's "..." beside its box, then the
  // certificate's box.
  QTest::keyClick(llave, Qt::Key_Tab);
  ASSERT_TRUE(Control<QPushButton>(*fiel, "Command1")->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_TRUE(certificado->hasFocus());
  QTest::keyClick(certificado, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(certificado->text(), otroCertificado);
  p.mensajes.mensajes.clear();
  ClicYEscribe(Control<QLineEdit>(*fiel, "Txtserie"), {});  // the certificate's box is left
  EXPECT_TRUE(p.mensajes.Textos().isEmpty()) << p.mensajes.Textos().join('|').toStdString();
  EXPECT_EQ(certificado->text(), otroCertificado);

  const QString falta = p.Ruta("usb") + "/falta.cer";
  ClicYEscribe(certificado, falta);
  ClicYEscribe(Control<QLineEdit>(*fiel, "Txtserie"), {});
  EXPECT_EQ(p.mensajes.Textos(),
            QStringList{"Ha ocurrido un error en su certificado: no se encuentra el archivo \"falta.cer\" en la carpeta " +
                        p.Ruta("usb") + ". Copie el archivo a esa carpeta o registre en la serie el nombre del archivo correcto."});
  EXPECT_EQ(certificado->text(), falta);
  fiel->close();
}

// A seal file that cannot serve, typed into the series form, is refused with one
// message that says what is wrong with which file: a key whose derivation asks
// for 2^31 rounds (at the save, with the right password), a certificate cut
// short and one that is not there (as its box is left). Nothing is stored.
TEST(FormasSeries, ArchivosDeSelloInserviblesDicenQueLesFalta) {
  SeriesFormas p;
  p.instalacion.FijaValor("RFCExentoEmisorSAT", "EKU9003173C9");
  const QString carpeta = p.Ruta("malos");
  const QString desmedida = LlaveDeDerivacionDesmedida(carpeta), cortado = CertificadoCortado(carpeta);
  const QString llave = p.CopiaPki("EKU9003173C9.key"), certificado = p.CopiaPki("EKU9003173C9.cer");
  const QString falta = carpeta + "/falta.cer";
  const struct {
    const char* nombre;
    QString llave, certificado, mensaje;
  } casos[] = {
      {"llave de 2^31 iteraciones", desmedida, certificado,
       "El archivo key \"desmedida.key\" de la carpeta " + carpeta +
           " pide más de 10,000,000 iteraciones para derivar su clave (las llaves del SAT usan 2,048): abrirlo "
           "tomaría demasiado tiempo y no se abre. Use el archivo .key que entregó el SAT con el certificado."},
      {"certificado cortado", llave, cortado,
       "El certificado \"cortado.cer\" de la carpeta " + carpeta +
           " no se puede leer: está incompleto, dañado o no es un certificado. Use el archivo .cer que entregó el SAT."},
      {"certificado que no existe", llave, falta,
       "Ha ocurrido un error en su certificado: no se encuentra el archivo \"falta.cer\" en la carpeta " + carpeta +
           ". Copie el archivo a esa carpeta o registre en la serie el nombre del archivo correcto."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    frmfoliacion lista(p.sesion);
    frmFiel* fiel = NuevaSerie(lista, p, "FM");
    ASSERT_NE(fiel, nullptr);
    p.mensajes.mensajes.clear();
    ClicYEscribe(Control<QLineEdit>(*fiel, "txtllave"), c.llave);
    ClicYEscribe(Control<QLineEdit>(*fiel, "TxtArchiCerti"), c.certificado);
    ClicYEscribe(Control<QLineEdit>(*fiel, "Txtserie"), {});
    // A certificate refused as its box is left leaves the save nothing to add.
    if (p.mensajes.mensajes.empty()) QTest::mouseClick(Control<QPushButton>(*fiel, "cmdGuardar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.mensajes.Textos(), QStringList{c.mensaje});
    EXPECT_EQ(p.con->Escalar("SELECT COUNT(*) FROM CLAFIEL").toInt(), 0);
    if (fiel->isVisible()) fiel->close();
  }
}

// Tab follows the screen in the series editor: the boxes top to bottom, each
// "..." beside its box, the ending buttons last.
TEST(FormasSeries, TabSigueLaPantalla) {
  SeriesFormas p;
  frmfoliacion lista(p.sesion);
  lista.show();
  lista.Activa();
  QTest::mouseClick(Control<QPushButton>(lista, "cmdAgregar"), Qt::LeftButton);
  frmFiel* fiel = lista.Fiel();
  ASSERT_NE(fiel, nullptr);
  RevisaQueSigueLaPantalla(*fiel, RecorridoTab(*fiel),
                           {"cmbSucursal", "cmbTipoDocumento", "Txtserie", "txtUbicacion", "cmdBrowser", "txtllave",
                            "Command1", "TxtArchiCerti", "Command2", "TxtCertificado", "txtContraseña", "cmdGuardar",
                            "cmdCancel"},
                           {"cmdGuardar", "cmdCancel"});
}

// Enter in a box of the series editor presses "Guardar" (which names what is
// missing); Esc over a series typed asks before leaving.
TEST(FormasSeries, EnterGuardaYEscPregunta) {
  SeriesFormas p;
  frmfoliacion lista(p.sesion);
  lista.show();
  lista.Activa();
  QTest::mouseClick(Control<QPushButton>(lista, "cmdAgregar"), Qt::LeftButton);
  QPointer<frmFiel> fiel = lista.Fiel();
  ASSERT_TRUE(fiel);
  ASSERT_NO_FATAL_FAILURE(ActivaVentana(*fiel));
  int guardado = 0;
  QObject::connect(Control<QPushButton>(*fiel, "cmdGuardar"), &QPushButton::clicked, [&] { ++guardado; });
  auto* serie = Control<QLineEdit>(*fiel, "Txtserie");
  serie->setFocus();
  QTest::keyClicks(serie, "fb");
  p.mensajes.mensajes.clear();
  QTest::keyClick(serie, Qt::Key_Return);
  EXPECT_EQ(guardado, 1);
  EXPECT_FALSE(p.mensajes.mensajes.empty());  // no key nor certificate yet
  ASSERT_TRUE(fiel && fiel->isVisible());
  fiel->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(fiel));
  serie->setFocus();
  p.mensajes.preguntas.clear();
  p.mensajes.Responde({false});
  QTest::keyClick(serie, Qt::Key_Escape);
  ASSERT_EQ(p.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(p.mensajes.preguntas[0].texto, QStringLiteral("¿Está seguro de salir sin Guardar Cambios?"));
  ASSERT_TRUE(fiel && fiel->isVisible());
  EXPECT_EQ(serie->text(), "FB");
  p.mensajes.Responde({true});
  QTest::keyClick(serie, Qt::Key_Escape);
  EXPECT_TRUE(!fiel || !fiel->isVisible());
}
