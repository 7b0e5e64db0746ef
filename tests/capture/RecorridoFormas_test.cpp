// Every form that the main window's toolbar opens, shown at 1280x800 over a new
// database: no label, check box, button or frame title is cut, and no label
// shows a literal "&". A screenshot of each form is left as evidence.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <functional>

#include "common/Pruebas.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/ui/TextoCompleto.h"
#include "schema/CreaBaseDatos.h"
#include "capture/forms/frmFacturar.h"
#include "capture/forms/frmFacturar_Pagos.h"
#include "catalogs/forms/frmArticulos.h"
#include "catalogs/forms/frmClientes.h"
#include "catalogs/forms/frmGridArticulos.h"
#include "catalogs/forms/frmGridClientes.h"
#include "catalogs/importacion/forms/frmImportaCatalogos40.h"
#include "catalogs/importacion/forms/frmImportaCatalogosCartaPorte.h"
#include "company/forms/FrmUsuarios.h"
#include "company/forms/brwusuarios.h"
#include "company/forms/frmFiel.h"
#include "company/forms/frmEmpresasuc.h"
#include "company/forms/frmfoliacion.h"
#include "pac/forms/frmGridPacs.h"

namespace {

QString SinMnemonico(QString texto) {
  texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  texto.remove(QLatin1Char('&'));
  texto.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return texto;
}

// What is wrong with the visible texts of a form: cut texts and literal "&".
QStringList Revisa(QWidget& forma) {
  QStringList faltas;
  auto nombre = [&](QWidget* w, const QString& texto) {
    return forma.objectName() + QLatin1Char('/') + w->objectName() + QStringLiteral(" \"") + texto + QLatin1Char('"');
  };
  for (QLabel* l : forma.findChildren<QLabel*>()) {
    if (!l->isVisibleTo(&forma) || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
    if (!l->buddy() && l->text().contains(QLatin1Char('&')) && !l->text().contains(QStringLiteral("&&")))
      faltas << nombre(l, l->text()) + QStringLiteral(" muestra &");
    if (l->wordWrap()) continue;
    const QString texto = l->buddy() ? SinMnemonico(l->text()) : l->text();
    const int necesita = l->fontMetrics().horizontalAdvance(texto) + 2 * l->margin() + l->frameWidth() * 2;
    if (necesita > l->width())
      faltas << nombre(l, texto) + QStringLiteral(" cortada: %1 de %2").arg(l->width()).arg(necesita);
  }
  for (QAbstractButton* b : forma.findChildren<QAbstractButton*>()) {
    if (!b->isVisibleTo(&forma) || b->text().isEmpty() || b->width() <= 1) continue;
    // Check boxes and option buttons measure their indicator; push buttons their text.
    const bool conIndicador = b->inherits("QCheckBox") || b->inherits("QRadioButton");
    const int necesita = conIndicador ? b->sizeHint().width()
                                      : b->fontMetrics().horizontalAdvance(SinMnemonico(b->text())) + 6;
    if (necesita > b->width())
      faltas << nombre(b, SinMnemonico(b->text())) + QStringLiteral(" cortado: %1 de %2").arg(b->width()).arg(necesita);
  }
  for (QGroupBox* g : forma.findChildren<QGroupBox*>()) {
    if (!g->isVisibleTo(&forma) || g->title().isEmpty()) continue;
    const int necesita = g->fontMetrics().horizontalAdvance(SinMnemonico(g->title())) + 16;
    if (necesita > g->width())
      faltas << nombre(g, g->title()) + QStringLiteral(" cortado: %1 de %2").arg(g->width()).arg(necesita);
  }
  return faltas;
}

}  // namespace

TEST(RecorridoFormas, NingunaEtiquetaCortadaNiConAmpersand) {
  BaseDatosPrueba base;
  std::unique_ptr<Conexion> con = base.Abre();
  CreaEsquemaCompleto(*con, QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
  con->Inserta(QStringLiteral("VARSIS"), {QStringLiteral("CONTRIBUYENTE"), QStringLiteral("RFC")},
               {QStringLiteral("ESCUELA KEMPER URGATE"), QStringLiteral("EKU9003173C9")});
  QTemporaryDir carpeta;
  ConfiguracionInstalacion instalacion(carpeta.filePath(QStringLiteral("instalacion.ini")));
  MensajesGrabados mensajes;
  Sesion sesion;
  sesion.oConexion = con.get();
  sesion.mensajes = &mensajes;
  sesion.instalacion = &instalacion;
  sesion.sUsuario = QStringLiteral("ADMIN");
  sesion.sRFCEmisor = sesion.sRFCContribuyente = QStringLiteral("EKU9003173C9");
  sesion.sCarpetaDatos = carpeta.path();

  // As the program does: controls widen to their text when a window shows.
  InstalaTextosCompletos();
  // The main window's area at the smallest screen the program is used on.
  QMainWindow principal;
  auto* area = new QMdiArea(&principal);
  principal.setCentralWidget(area);
  principal.resize(1280, 800);
  principal.show();

  using Crea = std::function<QWidget*()>;
  const std::pair<const char*, Crea> formas[] = {
      {"frmEmpresasuc", [&] { auto* f = new frmEmpresasuc(sesion); f->Carga(); return f; }},
      {"frmfoliacion", [&] { return new frmfoliacion(sesion); }},
      {"brwusuarios", [&] { return new brwusuarios(sesion); }},
      {"frmGridUsuariosPac", [&] { return new frmGridUsuariosPac(sesion); }},
      {"frmGridPacs", [&] { return new frmGridPacs(sesion); }},
      {"frmGridClientes", [&] { return new frmGridClientes(sesion); }},
      {"frmGridArticulos", [&] { return new frmGridArticulos(sesion); }},
      {"frmImportaCatalogos40", [&] { return new frmImportaCatalogos40(sesion); }},
      {"frmImportaCatalogosCartaPorte", [&] { return new frmImportaCatalogosCartaPorte(sesion); }},
      {"frmFacturar", [&] { return new frmFacturar(sesion); }},
      {"frmFacturar_Pagos", [&] { return new frmFacturar_Pagos(sesion); }},
  };
  QStringList faltas;
  for (const auto& [nombre, crea] : formas) {
    QWidget* f = crea();
    QMdiSubWindow* ventana = area->addSubWindow(f);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    ventana->move(0, 0);
    ventana->show();
    QApplication::processEvents();
    faltas << Revisa(*f);
    const QString archivo = QDir(CarpetaTemporal()).filePath(QString::fromLatin1(nombre) + QStringLiteral(".png"));
    principal.grab().save(archivo);
    GuardaArtefacto(archivo);
    ventana->close();
    QApplication::processEvents();
  }
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
}
