// Every form a user opens from the main window's toolbar and its menus, opened
// through that button or menu entry on a 1366x768 screen: every visible control
// lies on the screen (inside its window's visible part, or inside a scroll area
// that scrolls to it), no text is cut, a closed catalog combo shows its key and
// the start of its description, no label shows a literal "&", and a dialog
// leaves the main window's toolbar uncovered. A screenshot of each is left as
// evidence. Lists open filled, and Esc asks before a capture dialog drops what
// was typed.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <functional>

#include "app/RegistroPrograma.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteFerroviarioCarro.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteFerroviarioCarroContenedor.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteFerroviarioDerechosPaso.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteFiguraTransporte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteMaritimoContenedores.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteMercancia.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteUbicacion.h"
#include "capture/cartaporte/forms/frmSeleccionCatalogoCP.h"
#include "capture/forms/frmFacturar.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/frmFacturar_Pagos.h"
#include "capture/pagos/forms/PagosEnFacturar.h"
#include "capture/pagos/forms/frmDetPago.h"
#include "capture/partidas/forms/PartidasFacturar.h"
#include "capture/partidas/forms/frmDetFactura.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "catalogs/forms/frmArticulos.h"
#include "catalogs/forms/frmGridClientes.h"
#include "catalogs/forms/frmClientes.h"
#include "catalogs/forms/frmCatalogoClaves33.h"
#include "catalogs/forms/frmGridArticulos.h"
#include "company/forms/frmFiel.h"
#include "company/forms/frmfoliacion.h"
#include "documents/forms/frmEMail.h"
#include "pac/forms/frmConsultaCancelacion.h"
#include "platform/reports/Reporte.h"
#include "platform/reports/forms/VisorReporte.h"
#include "platform/reports/forms/frmDestinoExportar.h"
#include "capture/EntornoCaptura.h"
#include "common/Pruebas.h"
#include "common/TecladoPrueba.h"
#include "pac/forms/frmCancelacionMotivoV20.h"
#include "pac/forms/frmGridPacs.h"
#include "pac/forms/frmManifiestoDfacture.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/AlmacenUsuario.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/ui/TextoCompleto.h"
#include "schema/CreaBaseDatos.h"
#include "shell/forms/ColocaVentanas.h"
#include "shell/forms/MIDYOQ.h"
#include "shell/forms/TraduccionesQt.h"

namespace {

QString SinMnemonico(QString texto) {
  texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  texto.remove(QLatin1Char('&'));
  texto.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return texto;
}

QRect Global(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The part of the screen where a window's controls can be seen: a child window
// of the main window shows inside the area's viewport, a window of its own on
// the screen.
QRect ParteVisible(const QWidget& ventana, const MIDYOQ& principal) {
  const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
  if (principal.Area()->isAncestorOf(&ventana)) return Global(principal.Area()->viewport()) & pantalla;
  return pantalla;
}

// A control is seen whole when it lies inside each of its parents up to the
// window, or up to a scroll area's viewport (the area scrolls to it); the outer
// rectangle it must then lie in.
bool DentroDePadres(const QWidget* w, const QWidget& ventana, const QRect& visible) {
  const QRect propio = Global(w);
  for (const QWidget* p = w->parentWidget(); p && p != &ventana; p = p->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) &&
        static_cast<const QAbstractScrollArea*>(p->parentWidget())->viewport() == p)
      return true;  // the scroll area is checked as a control itself
    if (!Global(p).contains(propio)) return false;
  }
  return visible.contains(propio);
}

// What is wrong in one window as it shows on the screen.
QStringList Revisa(QWidget& ventana, const MIDYOQ& principal) {
  QStringList faltas;
  const QRect visible = ParteVisible(ventana, principal);
  auto nombre = [&](const QWidget* w, const QString& texto = {}) {
    return ventana.objectName() + QLatin1Char('/') + w->objectName() +
           (texto.isEmpty() ? QString() : QStringLiteral(" \"") + texto + QLatin1Char('"'));
  };
  for (QWidget* w : ventana.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith(QStringLiteral("qt_"))) continue;
    if (!DentroDePadres(w, ventana, visible))
      faltas << nombre(w) + QStringLiteral(" fuera de la pantalla: (%1,%2 %3x%4)")
                                .arg(Global(w).x()).arg(Global(w).y()).arg(w->width()).arg(w->height());
  }
  for (QLabel* l : ventana.findChildren<QLabel*>()) {
    if (!l->isVisible() || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
    if (!l->buddy() && l->text().contains(QLatin1Char('&')) && !l->text().contains(QStringLiteral("&&")))
      faltas << nombre(l, l->text()) + QStringLiteral(" muestra &");
    if (l->wordWrap()) continue;
    const QString texto = l->buddy() ? SinMnemonico(l->text()) : l->text();
    const int necesita = l->fontMetrics().horizontalAdvance(texto) + 2 * l->margin() + l->frameWidth() * 2;
    if (necesita > l->width()) faltas << nombre(l, texto) + QStringLiteral(" cortada: %1 de %2").arg(l->width()).arg(necesita);
  }
  for (QAbstractButton* b : ventana.findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || b->text().isEmpty() || b->width() <= 1 || qobject_cast<QToolButton*>(b)) continue;
    // Check boxes and option buttons measure their indicator; push buttons their text.
    const bool conIndicador = b->inherits("QCheckBox") || b->inherits("QRadioButton");
    const int necesita =
        conIndicador ? b->sizeHint().width() : b->fontMetrics().horizontalAdvance(SinMnemonico(b->text())) + 6;
    if (necesita > b->width())
      faltas << nombre(b, SinMnemonico(b->text())) + QStringLiteral(" cortado: %1 de %2").arg(b->width()).arg(necesita);
  }
  for (QGroupBox* g : ventana.findChildren<QGroupBox*>()) {
    if (!g->isVisible() || g->title().isEmpty()) continue;
    const int necesita = g->fontMetrics().horizontalAdvance(SinMnemonico(g->title())) + 16;
    if (necesita > g->width()) faltas << nombre(g, g->title()) + QStringLiteral(" cortado: %1 de %2").arg(g->width()).arg(necesita);
  }
  // A grid's column header shows its whole caption.
  for (QHeaderView* h : ventana.findChildren<QHeaderView*>()) {
    if (!h->isVisible() || h->orientation() != Qt::Horizontal || !h->model()) continue;
    const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int c = 0; c < h->count(); ++c) {
      const QString texto = h->model()->headerData(c, Qt::Horizontal).toString();
      if (h->isSectionHidden(c) || h->sectionSize(c) <= 1 || texto.isEmpty()) continue;
      const QVariant letra = h->model()->headerData(c, Qt::Horizontal, Qt::FontRole);
      const QFontMetrics medida(letra.isValid() ? letra.value<QFont>() : h->font());
      int necesita = 0;
      for (const QString& linea : texto.split(QLatin1Char('\n'))) necesita = std::max(necesita, medida.horizontalAdvance(linea) + margen);
      if (necesita > h->sectionSize(c))
        faltas << nombre(h->parentWidget(), texto) + QStringLiteral(" encabezado cortado: %1 de %2").arg(h->sectionSize(c)).arg(necesita);
    }
  }
  // A catalog combo ("G03 - Gastos en general") shows its key and the first
  // letters of its description when closed.
  static const QRegularExpression clave(QStringLiteral("^(\\S{1,12} - )(.*)$"));
  for (QComboBox* c : ventana.findChildren<QComboBox*>()) {
    const auto m = clave.match(c->currentText());
    if (!c->isVisible() || !m.hasMatch()) continue;
    QStyleOptionComboBox opcion;
    opcion.initFrom(c);
    opcion.editable = c->isEditable();
    const int ancho = c->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, c).width();
    const QString inicio = m.captured(1) + m.captured(2).left(6);
    const int necesita = c->fontMetrics().horizontalAdvance(inicio) + 4;
    if (necesita > ancho) faltas << nombre(c, c->currentText()) + QStringLiteral(" corta la clave: %1 de %2").arg(ancho).arg(necesita);
    if (c->isEditable() && c->lineEdit()->cursorPosition() != 0 &&
        c->fontMetrics().horizontalAdvance(c->currentText()) > ancho)
      faltas << nombre(c, c->currentText()) + QStringLiteral(" muestra el final del texto, no la clave");
  }
  return faltas;
}

// A window's frame: the widget's, or when that has none yet (it is brought up
// to date only when the window moves or is resized) the one the window system
// tells around the widget's place.
QRect MarcoDe(const QWidget& ventana) {
  if (ventana.frameGeometry() != ventana.geometry() || !ventana.windowHandle()) return ventana.frameGeometry();
  return ventana.geometry().marginsAdded(ventana.windowHandle()->frameMargins());
}

// Everything wrong in a window as it shows once placed: its title, its
// controls, and a window of its own off the screen or over the main window's
// toolbar. Leaves a screenshot of the screen as evidence.
QStringList RevisaYCaptura(QWidget& ventana, const MIDYOQ& principal, const QString& archivo) {
  const QPointer<QWidget> sigue = &ventana;
  const QString nombre = ventana.objectName();
  EsperaManejador(ventana);
  if (!sigue) return {nombre + QStringLiteral(": se cerró mientras se mostraba")};
  QStringList faltas;
  if (ventana.windowTitle().contains(QStringLiteral("YOQFAC")) || ventana.windowTitle() == QLatin1String("Form1"))
    faltas << ventana.objectName() + QStringLiteral(": título \"") + ventana.windowTitle() + QLatin1Char('"');
  faltas << Revisa(ventana, principal);
  // A modal window blocks every window but its own.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && ventana.isWindow()) {
    const QWidget* p = &ventana;
    while (p && p != modal) p = p->parentWidget();
    if (!p) faltas << ventana.objectName() + QStringLiteral(": la bloquea la ventana modal ") + modal->objectName();
  }
  if (ventana.isWindow()) {
    // Offscreen there is no window manager: its title bar and border go
    // around the window, as the program's placement reckons them.
    QRect marco = MarcoDe(ventana);
    if (marco == ventana.geometry()) marco = marco.marginsAdded(QMargins(4, 30, 4, 4));
    if (!QGuiApplication::primaryScreen()->geometry().contains(marco))
      faltas << ventana.objectName() + QStringLiteral(": la ventana sale de la pantalla: (%1,%2 %3x%4)")
                                           .arg(marco.x()).arg(marco.y()).arg(marco.width()).arg(marco.height());
    const auto* barra = principal.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    if (barra && marco.top() <= Global(barra).bottom())
      faltas << ventana.objectName() + QStringLiteral(": la ventana tapa la barra de la ventana principal");
  }
  const QString ruta = QDir(CarpetaTemporal()).filePath(archivo);
  QGuiApplication::primaryScreen()->grabWindow(0).save(ruta);
  GuardaArtefacto(ruta);
  return faltas;
}

// The button or menu entry of the main window's toolbar with that text.
bool Activa(MIDYOQ& principal, const QString& comando) {
  for (QToolButton* b : principal.findChildren<QToolBar*>().value(0)->findChildren<QToolButton*>()) {
    if (QString(b->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')) == comando) {
      b->click();
      return true;
    }
    if (b->menu())
      for (QAction* a : b->menu()->actions())
        if (a->text() == comando) {
          a->trigger();
          return true;
        }
  }
  return false;
}

struct Forma {
  const char* comando;  // toolbar button or menu entry
  const char* boton;    // then this button of the form it opened, or none
  const char* captura;  // screenshot file
  const char* lista = nullptr;  // the list that opens filled
};

// The program as it starts on a 1366x768 screen: a company with one branch,
// one row in each list, and the main window over the screen's free area.
struct Programa {
  BaseDatosPrueba base;
  std::unique_ptr<Conexion> con = base.Abre();
  QTemporaryDir carpeta;
  ConfiguracionInstalacion instalacion{carpeta.filePath(QStringLiteral("instalacion.ini"))};
  AlmacenUsuario almacen{carpeta.filePath(QStringLiteral("usuario")), QStringLiteral("Tq7#YoQx")};
  MensajesGrabados mensajes;
  Sesion sesion;
  const RegistroModulos registro = RegistroDelPrograma();
  std::unique_ptr<MIDYOQ> principalPropio;
  MIDYOQ& principal() { return *principalPropio; }

  Programa() {
    CreaEsquemaCompleto(*con, QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    for (const QString& a : QDir(DatoPrueba(QStringLiteral("capture"))).entryList({QStringLiteral("*.tsv")}))
      CargaCatalogoTsv(*con, a.chopped(4));
    for (const QString& t : CatalogosSatGrandes()) CargaCatalogoTsv(*con, t);
    con->Inserta(QStringLiteral("VARSIS"), {QStringLiteral("CONTRIBUYENTE"), QStringLiteral("RFC"), QStringLiteral("Denominacion")},
                 {QStringLiteral("ESCUELA KEMPER URGATE"), QStringLiteral("EKU9003173C9"), QStringLiteral("ESCUELA KEMPER URGATE")});
    con->Inserta(QStringLiteral("SUCURSALES"), {QStringLiteral("SUCURSAL"), QStringLiteral("IVA"), QStringLiteral("REGIMEN"), QStringLiteral("CP")},
                 {QStringLiteral("MATRIZ"), 16, QStringLiteral("601"), QStringLiteral("44100")});
    // One row for each list, which opens filled.
    con->Inserta(QStringLiteral("CLIENTES"), {QStringLiteral("RFC"), QStringLiteral("CONTRIBUYENTE"), QStringLiteral("REGIMENFISCALRECEPTOR")},
                 {QStringLiteral("AAA010101AAA"), QStringLiteral("ALFA COMERCIAL"), QStringLiteral("601")});
    con->Inserta(QStringLiteral("ARTICULOS"), {QStringLiteral("ARTICULO"), QStringLiteral("DESCRIPCION"), QStringLiteral("PRECIO")},
                 {QStringLiteral("A1"), QStringLiteral("CUADERNO"), 10});
    con->Inserta(QStringLiteral("CLAFIEL"), {QStringLiteral("SUCURSAL"), QStringLiteral("TIPO_DOCUMENTO"), QStringLiteral("serie")},
                 {QStringLiteral("MATRIZ"), QStringLiteral("Facturas"), QStringLiteral("A")});
    // A stamped invoice to be paid in parts, which a payment relates.
    con->Inserta(QStringLiteral("FACTURAS"),
                 {"SUCURSAL", "SERIE", "FOLIO", "CANCELADA", "METODOPAGO", "MONEDA", "TIPOCAMBIO", "TOTAL", "RFC", "NOMBRE",
                  "TIPODECOMPROBANTE", "FECHA"},
                 {"MATRIZ", "A", 1, 0, "PPD", "MXN", 1, 1160, "AAA010101AAA", "ALFA COMERCIAL", "I",
                  QDateTime(QDate::currentDate(), QTime(10, 0)).addDays(-1)});
    con->Inserta(QStringLiteral("DETFAC"), {"SERIE", "FOLIO", "PARTIDA", "ARTICULO"}, {"A", 1, 1, "A1"});
    con->Inserta(QStringLiteral("IMPUESTOS"), {"SERIE", "FOLIO", "RETENCIONOTRASLADO", "IMPUESTO", "TIPOFACTOR", "TASAOCUOTA", "BASE"},
                 {"A", 1, "Traslado", "002", "Tasa", 0.16, 1000});
    con->Inserta(QStringLiteral("DATOSELECTRONICA"), {"SERIE", "FOLIO", "UUID"}, {"A", 1, "11111111-AAAA-4BBB-8CCC-000000000001"});
    con->Inserta(QStringLiteral("USUARIOSPACS"), {QStringLiteral("RFC"), QStringLiteral("PAC"), QStringLiteral("USUARIOPAC")},
                 {QStringLiteral("EKU9003173C9"), QStringLiteral("PRODIGIA"), QStringLiteral("usuarioprod1")});
    if (con->Escalar(QStringLiteral("SELECT COUNT(*) FROM PACS")).toInt() == 0)
      con->Inserta(QStringLiteral("PACS"), {QStringLiteral("ID"), QStringLiteral("PAC"), QStringLiteral("PARTIDA"), QStringLiteral("PRINCIPAL")},
                   {1, QStringLiteral("PRODIGIA"), 1, 1});
    sesion.oConexion = con.get();
    sesion.mensajes = &mensajes;
    sesion.instalacion = &instalacion;
    sesion.almacen = &almacen;
    sesion.sUsuario = QStringLiteral("ADMIN");
    sesion.sRFCEmisor = sesion.sRFCContribuyente = QStringLiteral("EKU9003173C9");
    sesion.sNombreEmisor = sesion.sContribuyente = QStringLiteral("ESCUELA KEMPER URGATE");
    sesion.sCarpetaDatos = carpeta.path();

    // As the program starts: Spanish standard buttons, controls that widen to
    // their text, the main window over the screen's free area.
    InstalaTraduccionesQt();
    InstalaTextosCompletos();
    principalPropio = std::make_unique<MIDYOQ>(sesion, registro);
    principalPropio->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    principalPropio->showMaximized();
    EsperaManejador(*principalPropio);
    // Its forms open as the active child window only while it is the active
    // window, as a person finds it on starting.
    ActivaVentana(*principalPropio);
  }
};

}  // namespace

TEST(FormasPantalla, CadaFormaDelMenuCabeEnPantallaDe1366x768) {
  const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
  ASSERT_EQ(pantalla.size(), QSize(1366, 768)) << "la prueba corre con QT_QPA_PLATFORM=offscreen:configfile=pantalla1366x768.json";
  Programa programa;
  Conexion* con = programa.con.get();
  MensajesGrabados& mensajes = programa.mensajes;
  Sesion& sesion = programa.sesion;
  MIDYOQ& principal = programa.principal();
  auto* barra = principal.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
  ASSERT_NE(barra, nullptr);

  QStringList faltas;
  // The toolbar shows every button at 1366 wide: none goes to the overflow.
  for (QToolButton* b : barra->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
    if (b->objectName().startsWith(QStringLiteral("Toolbar1_")) && !b->isVisible())
      faltas << QStringLiteral("Toolbar1: \"%1\" no cabe en la barra").arg(b->text());

  // Checks the window a command opened, leaves its screenshot and closes it.
  auto revisaVentana = [&](QWidget& ventana, const QString& archivo) { faltas << RevisaYCaptura(ventana, principal, archivo); };
  // A dialog run modal is checked and closed from inside its own loop.
  QTimer vigia;
  vigia.setInterval(30);
  QString archivoModal;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    vigia.stop();
    revisaVentana(*modal, archivoModal);
    if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
    else modal->close();
  });

  const Forma formas[] = {
      {"Contribuyente", nullptr, "Contribuyente.png"},
      {"Contribuyente", "Command1", "Contribuyente_AgregarSucursal.png"},
      {"Sellos Digitales", nullptr, "SellosDigitales.png", "FIELES"},
      {"Sellos Digitales", "cmdAgregar", "SellosDigitales_Agregar.png"},
      {"Usuarios PAC", nullptr, "UsuariosPAC.png", "DataGrid1"},
      {"Importación", nullptr, "Importacion.png"},
      {"Importación Catálogos 4.0", nullptr, "ImportacionCatalogos40.png"},
      {"Catálogos Carta Porte", nullptr, "CatalogosCartaPorte.png"},
      {"Generación de Documentos", nullptr, "GeneracionDocumentos.png"},
      {"Recepción de Pagos", nullptr, "RecepcionPagos.png"},
      {"Retenciones", nullptr, "Retenciones.png"},
      {"Documentos", nullptr, "Documentos.png"},
      {"Servicios De Cancelación", nullptr, "ServiciosCancelacion.png"},
      {"Reportes", nullptr, "Reportes.png"},
      {"Usuarios", nullptr, "Usuarios.png", "DGRIDCLIENTE"},
      {"Usuarios", "Command1", "Usuarios_Agregar.png"},
      {"Respaldo", nullptr, "Respaldo.png"},
      {"Clientes", nullptr, "Clientes.png", "DataGrid1"},
      {"Clientes", "cmdAgregar", "Clientes_Agregar.png"},
      {"Artículos", nullptr, "Articulos.png", "DataGrid1"},
      {"Artículos", "cmdAgregar", "Articulos_Agregar.png"},
      {"Acerca de...", nullptr, "AcercaDe.png"},
      {"Acerca de...", "CmdImportarCatalgoso", "AcercaDe_ImportarCatalogos.png"},
      {"Acerca de...", "cmdRegenerador", "AcercaDe_Regenerador.png"},
      {"Acerca de...", "cmdRegeneradorCBB", "AcercaDe_RegeneradorCBB.png"},
      {"Acerca de...", "cmdSysInfo", "AcercaDe_InfoSistema.png"},
      {"Descargas", nullptr, "Descargas.png"},
  };
  for (const Forma& f : formas) {
    const QString comando = QString::fromUtf8(f.comando);
    SCOPED_TRACE(f.captura);
    mensajes.mensajes.clear();
    archivoModal = QString::fromLatin1(f.captura);
    vigia.start();
    ASSERT_TRUE(Activa(principal, comando)) << f.comando;
    QApplication::processEvents();
    QMdiSubWindow* hija = principal.Area()->activeSubWindow();
    if (!hija || !hija->widget()) {
      vigia.stop();
      faltas << comando + QStringLiteral(": no abrió ninguna forma; mensajes: ") + mensajes.Textos().join(QLatin1Char('|'));
      continue;
    }
    QWidget& forma = *hija->widget();
    if (f.lista) {
      auto* lista = forma.findChild<QAbstractItemView*>(QString::fromLatin1(f.lista));
      if (!lista || !lista->model() || lista->model()->rowCount() == 0)
        faltas << forma.objectName() + QStringLiteral(": la lista ") + QString::fromLatin1(f.lista) + QStringLiteral(" abre vacía");
    }
    if (f.boton) {
      auto* boton = forma.findChild<QPushButton*>(QString::fromLatin1(f.boton));
      if (!boton) {
        faltas << forma.objectName() + QStringLiteral(": no tiene ") + QString::fromLatin1(f.boton);
      } else {
        boton->click();
        QApplication::processEvents();
        // A form that opens one of its own (not modal) is the active window then; under a window manager once
        // the manager activates it.
        const auto abierta = [&] {
          QWidget* w = QApplication::activeWindow();
          return !vigia.isActive() || (w && w != &principal && w != &forma && !forma.isAncestorOf(w)) ||
                 principal.Area()->activeSubWindow() != hija;
        };
        for (int i = 0; ConManejadorDeVentanas() && i < 300 && !abierta(); ++i) QTest::qWait(10);
        QWidget* otra = QApplication::activeWindow();
        // Checked here, the watch for a modal one stops: it would close the window being measured.
        if (vigia.isActive() && otra && otra != &principal && otra != &forma && !forma.isAncestorOf(otra)) {
          vigia.stop();
          QPointer<QWidget> abiertaAqui = otra;
          revisaVentana(*otra, archivoModal);
          if (abiertaAqui) abiertaAqui->close();
        } else if (QMdiSubWindow* nueva = principal.Area()->activeSubWindow();
                   vigia.isActive() && nueva && nueva != hija && nueva->widget()) {
          vigia.stop();
          revisaVentana(*nueva->widget(), archivoModal);
        } else if (vigia.isActive()) {
          faltas << forma.objectName() + QLatin1Char('/') + QString::fromLatin1(f.boton) +
                        QStringLiteral(": no abrió ninguna forma; mensajes: ") + mensajes.Textos().join(QLatin1Char('|'));
        }
      }
    } else if (vigia.isActive()) {
      vigia.stop();
      revisaVentana(forma, archivoModal);
    }
    vigia.stop();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &principal && w->isVisible()) w->close();
    for (QMdiSubWindow* w : principal.Area()->subWindowList()) w->close();
    QApplication::processEvents();
  }

  // The payment line dialog, opened from a related document of a payment being captured.
  {
    mensajes.mensajes.clear();
    ASSERT_TRUE(Activa(principal, QStringLiteral("Recepción de Pagos")));
    QApplication::processEvents();
    QMdiSubWindow* hija = principal.Area()->activeSubWindow();
    auto* pagos = hija ? qobject_cast<frmFacturar_Pagos*>(hija->widget()) : nullptr;
    ASSERT_NE(pagos, nullptr);
    pagos->txtSerieDR->setText(QStringLiteral("A"));
    pagos->txtFolioDR->setText(QStringLiteral("1"));
    emit pagos->txtFolioDR->returnPressed();
    QApplication::processEvents();
    if (!pagos->MSFGDR->model() || pagos->MSFGDR->model()->rowCount() == 0) {
      faltas << QStringLiteral("frmFacturar_Pagos: la factura A-1 no se agregó; mensajes: ") + mensajes.Textos().join(QLatin1Char('|'));
    } else {
      emit pagos->MSFGDR->doubleClicked(pagos->MSFGDR->model()->index(0, 0));
      if (QWidget* detalle = pagos->pagos->editor) {
        faltas << RevisaYCaptura(*detalle, principal, QStringLiteral("RecepcionPagos_DetallePago.png"));
        detalle->close();
      } else {
        faltas << QStringLiteral("frmFacturar_Pagos/MSFGDR: no abrió frmDetPago; mensajes: ") + mensajes.Textos().join(QLatin1Char('|'));
      }
    }
    for (QMdiSubWindow* w : principal.Area()->subWindowList()) w->close();
    QApplication::processEvents();
  }

  // The PAC settings list, opened from the PAC accounts, opens filled as well.
  {
    frmGridPacs pacs(sesion);
    if (!pacs.DataGrid1->model() || pacs.DataGrid1->model()->rowCount() == 0)
      faltas << QStringLiteral("frmGridPacs: la lista DataGrid1 abre vacía");
  }

  // A message box and a dialog, opened while a form is open in the main window,
  // show centred over the main window, on the screen and below its toolbar.
  ASSERT_TRUE(Activa(principal, QStringLiteral("Clientes")));
  QApplication::processEvents();
  const QPoint centro = principal.frameGeometry().center();
  MensajesQt cajasQt;
  Mensajes& cajas = cajasQt;
  const std::pair<const char*, std::function<void()>> ventanas[] = {
      {"Mensaje.png", [&] { cajas.Muestra(QStringLiteral("El cliente se guardó correctamente.")); }},
      {"Pregunta.png", [&] { cajas.Pregunta(QStringLiteral("¿Desea eliminar el cliente?")); }},
      {"Dialogo.png", [&] { frmCancelacionMotivoV20(sesion).exec(); }},
  };
  for (const auto& [archivo, abre] : ventanas) {
    QRect marco;
    QTimer::singleShot(0, [&, archivo = archivo] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      marco = modal->frameGeometry();
      archivoModal = QString::fromLatin1(archivo);
      revisaVentana(*modal, archivoModal);
      static_cast<QDialog*>(modal)->reject();
    });
    abre();
    ASSERT_TRUE(marco.isValid()) << archivo;
    EXPECT_LE((marco.center() - centro).manhattanLength(), 4)
        << archivo << ": (" << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height() << ")";
  }
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
}

// Esc in a capture dialog: leaves at once while nothing was typed, and asks
// before dropping what was typed (answered no, the dialog stays with it).
TEST(FormasPantalla, EscPreguntaAntesDeDescartarLoCapturado) {
  BaseDatosPrueba base;
  std::unique_ptr<Conexion> con = base.Abre();
  CreaEsquemaCompleto(*con, QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
  MensajesGrabados mensajes;
  Sesion sesion;
  sesion.oConexion = con.get();
  sesion.mensajes = &mensajes;
  // Each dialog with what a user types or chooses in it.
  struct Dialogo {
    const char* nombre;
    std::function<QDialog*()> crea;
    std::function<void(QDialog&)> captura;
  };
  const Dialogo dialogos[] = {
      {"frmCancelacionMotivoV20", [&]() -> QDialog* { return new frmCancelacionMotivoV20(sesion); },
       [](QDialog& d) {
         QComboBox* motivo = static_cast<frmCancelacionMotivoV20&>(d).cmbMotivoCancelacion;
         motivo->setFocus();
         QTest::keyClick(motivo, Qt::Key_Down);
         QTest::keyClick(motivo, Qt::Key_Down);
       }},
      {"frmManifiestoDfacture", [&]() -> QDialog* { return new frmManifiestoDfacture(sesion); },
       [](QDialog& d) {
         for (QLineEdit* l : d.findChildren<QLineEdit*>())
           if (l->isVisible() && l->isEnabled() && !l->isReadOnly()) {
             QTest::keyClicks(l, QStringLiteral("ABC"));
             return;
           }
         ADD_FAILURE() << "sin caja de texto";
       }},
  };
  auto esc = [](QDialog& d) {
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &tecla);
  };
  for (const Dialogo& c : dialogos) {
    SCOPED_TRACE(c.nombre);
    std::unique_ptr<QDialog> limpio(c.crea());
    limpio->show();
    mensajes.preguntas.clear();
    esc(*limpio);
    EXPECT_FALSE(limpio->isVisible());
    EXPECT_TRUE(mensajes.preguntas.empty());

    std::unique_ptr<QDialog> d(c.crea());
    d->show();
    c.captura(*d);
    mensajes.Responde({false});
    esc(*d);
    ASSERT_EQ(mensajes.preguntas.size(), 1u);
    EXPECT_EQ(mensajes.preguntas[0].texto, QStringLiteral("¿Está seguro de salir sin Guardar Cambios?"));
    EXPECT_TRUE(d->isVisible());
    mensajes.Responde({true});
    esc(*d);
    EXPECT_FALSE(d->isVisible());
  }
}

// Each capture window opened from the main window, left by its "Salir" and
// by its window's close button: with nothing typed it goes without a question;
// with something typed it asks "¿Está seguro de salir sin Guardar Cambios?"
// first, stays as it is when answered no and goes when answered yes.
TEST(FormasPantalla, SalirPreguntaAntesDeDescartarLoCapturado) {
  Programa programa;
  MensajesGrabados& mensajes = programa.mensajes;
  MIDYOQ& principal = programa.principal();
  const QString pregunta = QStringLiteral("¿Está seguro de salir sin Guardar Cambios?");
  struct Captura {
    const char* comando;  // toolbar button or menu entry
    const char* boton;    // then this button of the form it opened, or none
    const char* forma;    // the capture window
    const char* caja;     // a box the user types into
    const char* salir;    // its exit command
  };
  const Captura capturas[] = {
      {"Generación de Documentos", nullptr, "frmFacturar", "txtObservaciones", "cmdSalir"},
      {"Recepción de Pagos", nullptr, "frmFacturar_Pagos", "txtObservaciones", "cmdSalir"},
      {"Retenciones", nullptr, "frmRetenciones", "txtLugarExpedicion", "cmdSalir"},
      {"Artículos", "cmdAgregar", "frmArticulos", "txtArticulo", "cmdCancelar"},
  };
  auto abre = [&](const Captura& c) -> QWidget* {
    if (!Activa(principal, QString::fromUtf8(c.comando))) return nullptr;
    QApplication::processEvents();
    if (c.boton) {
      QMdiSubWindow* hija = principal.Area()->activeSubWindow();
      auto* b = hija && hija->widget() ? hija->widget()->findChild<QPushButton*>(QString::fromLatin1(c.boton)) : nullptr;
      if (!b) return nullptr;
      b->click();
      QApplication::processEvents();
    }
    for (QWidget* w : QApplication::allWidgets())
      if (w->objectName() == QLatin1String(c.forma) && w->isVisible()) return w;
    return nullptr;
  };
  // The window's close button: the sub-window's inside the main window, the
  // window's own for a window of its own.
  auto cierra = [&](QWidget& forma) {
    if (auto* hija = qobject_cast<QMdiSubWindow*>(forma.parentWidget()); hija && hija->widget() == &forma)
      return hija->close();
    // As the window system delivers it, then the window goes when it was let.
    QCloseEvent cierre;
    QSpontaneKeyEvent::setSpontaneous(&cierre);
    QApplication::instance()->notify(&forma, &cierre);
    return cierre.isAccepted() && forma.close();
  };
  for (const Captura& c : capturas) {
    for (const bool conBoton : {true, false}) {
      SCOPED_TRACE(std::string(c.forma) + (conBoton ? " Salir" : " cerrar"));
      mensajes.preguntas.clear();
      QPointer<QWidget> forma = abre(c);
      ASSERT_TRUE(forma);
      auto sale = [&] {
        if (conBoton) forma->findChild<QPushButton*>(QString::fromLatin1(c.salir))->click();
        else cierra(*forma);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      };
      auto* caja = forma->findChild<QLineEdit*>(QString::fromLatin1(c.caja));
      ASSERT_NE(caja, nullptr);
      ASSERT_NE(forma->findChild<QPushButton*>(QString::fromLatin1(c.salir)), nullptr);
      sale();
      EXPECT_TRUE(mensajes.preguntas.empty()) << mensajes.preguntas[0].texto.toStdString();
      EXPECT_TRUE(!forma || !forma->isVisible());

      forma = abre(c);
      ASSERT_TRUE(forma);
      caja = forma->findChild<QLineEdit*>(QString::fromLatin1(c.caja));
      ClicYEscribe(caja, {});
      ASSERT_FALSE(::testing::Test::HasFatalFailure());
      SeleccionaTodo(caja);
      QTest::keyClicks(caja, QStringLiteral("ABC"));
      const QString tecleado = caja->text();
      ASSERT_TRUE(tecleado.contains(QStringLiteral("ABC"))) << tecleado.toStdString();
      mensajes.Responde({false});
      sale();
      ASSERT_EQ(mensajes.preguntas.size(), 1u);
      EXPECT_EQ(mensajes.preguntas[0].texto, pregunta);
      ASSERT_TRUE(forma && forma->isVisible());
      EXPECT_EQ(caja->text(), tecleado);
      mensajes.Responde({true});
      sale();
      EXPECT_EQ(mensajes.preguntas.size(), 2u);
      EXPECT_TRUE(!forma || !forma->isVisible());
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &principal && w->isVisible()) w->close();
      for (QMdiSubWindow* w : principal.Area()->subWindowList()) w->close();
      QApplication::processEvents();
    }
  }
}

// A client stored from the client list while the invoice form is open is in
// the form's client lists (by name and by RFC) once the user turns to them,
// without reopening the form; what the boxes showed stays.
TEST(FormasPantalla, ClienteNuevoLlegaALaFacturaAbierta) {
  Programa programa;
  MIDYOQ& principal = programa.principal();
  ASSERT_TRUE(Activa(principal, QStringLiteral("Generación de Documentos")));
  QApplication::processEvents();
  ASSERT_NE(principal.Area()->activeSubWindow(), nullptr);
  auto* factura = qobject_cast<frmFacturar*>(principal.Area()->activeSubWindow()->widget());
  ASSERT_NE(factura, nullptr);
  factura->txtObservaciones->setText(QStringLiteral("entrega en almacén"));
  ASSERT_EQ(factura->txtNombreCliente->findText(QStringLiteral("COMERCIAL BETA")), -1);

  ASSERT_TRUE(Activa(principal, QStringLiteral("Clientes")));
  QApplication::processEvents();
  ASSERT_NE(principal.Area()->activeSubWindow(), nullptr);
  auto* lista = qobject_cast<frmGridClientes*>(principal.Area()->activeSubWindow()->widget());
  ASSERT_NE(lista, nullptr);
  lista->cmdAgregar->click();
  QApplication::processEvents();
  // The editor deletes itself once closed.
  const QPointer<frmClientes> editor = lista->Editor();
  ASSERT_TRUE(editor);
  const std::pair<QLineEdit*, const char*> cajas[] = {
      {editor->txtNombreCliente, "COMERCIAL BETA"}, {editor->txtRFC, "CBE010101AB1"}, {editor->txtDireccion, "REFORMA 1"},
      {editor->txtCiudad, "GUADALAJARA"}, {editor->txtEstado, "JALISCO"}, {editor->txtCodigoPostal, "44100"}};
  for (const auto& [caja, texto] : cajas) caja->setText(QString::fromUtf8(texto));
  editor->txtColonia->setEditText(QStringLiteral("CENTRO"));
  // The country as an older row stored it by hand, which names Mexico's entry.
  editor->txtPais->setEditText(QStringLiteral("MEXICO"));
  editor->cmdAceptar->click();
  QApplication::processEvents();
  ASSERT_FALSE(editor && editor->isVisible()) << programa.mensajes.Textos().join("|").toStdString();

  principal.Area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(factura->parentWidget()));
  ClicYEscribe(factura->txtNombreCliente, {});
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_GE(factura->txtNombreCliente->findText(QStringLiteral("COMERCIAL BETA")), 0);
  EXPECT_GE(factura->txtRFC->findText(QStringLiteral("CBE010101AB1")), 0);
  EXPECT_GE(factura->txtNombreCliente->findText(QStringLiteral("ALFA COMERCIAL")), 0);
  EXPECT_TRUE(factura->txtNombreCliente->currentText().isEmpty());
  EXPECT_EQ(factura->txtObservaciones->text(), QStringLiteral("entrega en almacén"));
}

// Tab and Shift+Tab in a date box of the invoice and withholding forms leave the
// box for another control of its window, whichever section of the date the
// cursor is in, and keep the date typed: the next keys go to the next control,
// never into the month or the year.
TEST(FormasPantalla, TabSaleDeLasCajasDeFecha) {
  Programa programa;
  MIDYOQ& principal = programa.principal();
  int cajas = 0;
  for (const char* comando : {"Generación de Documentos", "Retenciones", "Recepción de Pagos", "Documentos"}) {
    ASSERT_TRUE(Activa(principal, QString::fromUtf8(comando)));
    QApplication::processEvents();
    QMdiSubWindow* hija = principal.Area()->activeSubWindow();
    QWidget* forma = hija ? hija->widget() : nullptr;
    ASSERT_NE(forma, nullptr);
    for (QDateEdit* c : forma->findChildren<QDateEdit*>()) {
      if (!c->isVisible() || !c->isEnabled() || c->isReadOnly()) continue;
      for (const Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(c->objectName().toStdString() + (tecla == Qt::Key_Tab ? " Tab" : " Shift+Tab"));
        const QDate antes = c->date();
        c->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(c->hasFocus());
        // The first section as it stands, typed over, then the key.
        const QString primera = c->sectionText(c->sectionAt(0));
        QTest::keyClicks(c, primera);
        QTest::keyClick(c, tecla, tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        QWidget* enfocada = QApplication::focusWidget();
        EXPECT_FALSE(enfocada == c || (enfocada && c->isAncestorOf(enfocada)))
            << (enfocada ? enfocada->objectName().toStdString() : std::string("(ninguna)"));
        EXPECT_TRUE(enfocada && forma->window()->isAncestorOf(enfocada));
        EXPECT_EQ(c->date(), antes);
      }
      ++cajas;
    }
  }
  EXPECT_GE(cajas, 3);
}

// The mouse wheel over a drop-down list, a number box or a date box that does
// not hold the focus leaves its value alone, in the invoice form, its line
// dialog (the line's "PZA" stays) and the withholding form (its final month
// stays "diciembre"); a list the user clicked into takes the wheel.
TEST(FormasPantalla, LaRuedaNoCambiaUnaListaSinFoco) {
  Programa programa;
  MIDYOQ& principal = programa.principal();
  ASSERT_TRUE(Activa(principal, QStringLiteral("Generación de Documentos")));
  QApplication::processEvents();
  QMdiSubWindow* hija = principal.Area()->activeSubWindow();
  auto* factura = hija ? qobject_cast<frmFacturar*>(hija->widget()) : nullptr;
  ASSERT_NE(factura, nullptr);
  factura->TabControl->setCurrentIndex(1);
  factura->cmdAgregar->click();
  QApplication::processEvents();
  frmDetFactura* linea = factura->partidas->Dialogo();
  ASSERT_NE(linea, nullptr);
  ASSERT_TRUE(linea->isVisible());
  factura->TabControl->setCurrentIndex(0);
  auto rueda = [](QWidget* w, int paso) {
    const QPointF centro = QRectF(w->rect()).center();
    QWheelEvent giro(centro, w->mapToGlobal(centro), QPoint(), QPoint(0, paso), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&giro);
    QApplication::instance()->notify(w, &giro);
    QApplication::processEvents();
  };
  ASSERT_TRUE(Activa(principal, QStringLiteral("Retenciones")));
  QApplication::processEvents();
  QMdiSubWindow* hijaRetencion = principal.Area()->activeSubWindow();
  QWidget* retencion = hijaRetencion ? hijaRetencion->widget() : nullptr;
  ASSERT_NE(retencion, nullptr);
  ASSERT_EQ(retencion->objectName(), QStringLiteral("frmRetenciones"));
  auto* mesFinal = retencion->findChild<QDateEdit*>(QStringLiteral("DTPFinal"));
  ASSERT_NE(mesFinal, nullptr);
  mesFinal->setDate(QDate(2026, 12, 1));
  ASSERT_EQ(mesFinal->text(), QStringLiteral("diciembre"));
  int listas = 0;
  int cajas = 0;
  for (QWidget* ventana : {static_cast<QWidget*>(factura), static_cast<QWidget*>(linea), retencion}) {
    for (QComboBox* c : ventana->findChildren<QComboBox*>()) {
      if (!c->isVisible() || !c->isEnabled() || c->count() < 3) continue;
      SCOPED_TRACE(c->objectName().toStdString());
      c->setCurrentIndex(1);
      const QString antes = c->currentText();
      for (const int paso : {-120, 120, -120}) rueda(c, paso);
      EXPECT_EQ(c->currentText(), antes);
      EXPECT_FALSE(c->hasFocus());
      ++listas;
    }
    for (QAbstractSpinBox* c : ventana->findChildren<QAbstractSpinBox*>()) {
      if (!c->isVisible() || !c->isEnabled() || c->isReadOnly()) continue;
      SCOPED_TRACE(c->objectName().toStdString());
      const QString antes = c->text();
      // Over the box and over the text inside it.
      for (const int paso : {120, -120, 120}) rueda(c, paso);
      if (auto* texto = c->findChild<QLineEdit*>()) rueda(texto, 120);
      EXPECT_EQ(c->text(), antes);
      EXPECT_FALSE(c->hasFocus());
      ++cajas;
    }
  }
  EXPECT_GT(listas, 5);
  EXPECT_GE(cajas, 3);
  EXPECT_EQ(mesFinal->text(), QStringLiteral("diciembre"));
  // The line's unit, clicked into first, takes the wheel.
  SeleccionaItemPorTexto(*linea->CmbUnidad, QStringLiteral("PZA"));
  ASSERT_EQ(linea->CmbUnidad->currentText(), QStringLiteral("PZA"));
  rueda(linea->CmbUnidad, -120);
  EXPECT_EQ(linea->CmbUnidad->currentText(), QStringLiteral("PZA"));
  linea->activateWindow();
  linea->CmbUnidad->setFocus(Qt::MouseFocusReason);
  rueda(linea->CmbUnidad, -120);
  EXPECT_NE(linea->CmbUnidad->currentText(), QStringLiteral("PZA"));
  linea->close();
}

// Every window a user reaches from a form of the main window (each addenda
// and complement form, their sub-forms, the capture's dialogs and lists, the
// cancellation, mail and export dialogs, the report preview), opened with the
// parent the program gives it and placed as the program places it on a
// 1366x768 screen: it belongs to the window it serves (the window manager keeps
// it in front of that window), every control lies on the screen, no text is
// cut, and the window leaves the toolbar uncovered. A screenshot of each is left.
TEST(FormasPantalla, CadaVentanaDeSegundoNivelCabeEnPantallaDe1366x768) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
  Programa programa;
  MIDYOQ& principal = programa.principal();
  Sesion& sesion = programa.sesion;
  auto abre = [&](const QString& comando) -> QWidget* {
    if (!Activa(principal, comando)) return nullptr;
    QApplication::processEvents();
    QMdiSubWindow* hija = principal.Area()->activeSubWindow();
    return hija ? hija->widget() : nullptr;
  };
  auto* factura = qobject_cast<frmFacturar*>(abre(QStringLiteral("Generación de Documentos")));
  ASSERT_NE(factura, nullptr);
  QStringList faltas;
  // Shows the window (placed by the program on its show), checks it and closes it.
  auto revisa = [&](const QString& archivo, QWidget* ventana) {
    SCOPED_TRACE(archivo.toStdString());
    if (!ventana) {
      faltas << archivo + QStringLiteral(": no abrió; mensajes: ") + programa.mensajes.Textos().join(QLatin1Char('|'));
      return;
    }
    QPointer<QWidget> vive(ventana);
    ventana->show();
    // It belongs to the window it serves: Qt tells the window system so (the
    // window manager then keeps it in front of that window) for these kinds.
    if (const QWindow* h = ventana->isWindow() ? ventana->windowHandle() : nullptr) {
      const Qt::WindowType tipo = h->type();
      if (!h->transientParent() || (tipo != Qt::Dialog && tipo != Qt::Sheet && tipo != Qt::Tool))
        faltas << archivo + QStringLiteral(": no queda delante de la ventana a la que sirve");
    }
    faltas << RevisaYCaptura(*ventana, principal, archivo + QStringLiteral(".png"));
    if (vive) ventana->close();
    // And the modal window it was opened from (the next window opens from elsewhere).
    for (int i = 0; i < 5 && QApplication::activeModalWidget(); ++i) QApplication::activeModalWidget()->close();
    QApplication::processEvents();
    if (vive && !vive->testAttribute(Qt::WA_DeleteOnClose)) delete vive.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    programa.mensajes.mensajes.clear();
  };
  // Each addenda and complement form, by its entry in the invoice form's lists.
  for (auto* tabla : {&factura->formasAddenda, &factura->formasComplemento})
    for (auto& [entrada, abreForma] : *tabla)
      revisa(QStringLiteral("Factura_") + QString(entrada).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_")),
             abreForma(*factura, nullptr));

  // The Carta Porte form's sub-forms, over the Carta Porte form.
  QPointer<QWidget> cartaPorte = factura->formasComplemento.at(QStringLiteral("CARTA PORTE"))(*factura, nullptr);
  auto* cp = qobject_cast<frmComplementoCartaPorte*>(cartaPorte.data());
  ASSERT_NE(cp, nullptr);
  cp->show();
  QApplication::processEvents();
  auto* pagos = qobject_cast<frmFacturar_Pagos*>(abre(QStringLiteral("Recepción de Pagos")));
  ASSERT_NE(pagos, nullptr);
  auto reporte = std::make_shared<Reporte>();
  reporte->CargaDescripcion(QStringLiteral(R"({"secciones": [{"tipo": "Detalle", "nombre": "Detail", "alto": 4000,
      "controles": [{"tipo": "Campo", "nombre": "txtTexto", "pos": [0, 0, 6000, 300], "campo": "TEXTO"}]}]})"));
  reporte->FijaFilas(DatosReporte{{"TEXTO"}, {{QStringLiteral("ESCUELA KEMPER URGATE")}}});
  reporte->caption = QStringLiteral("A  15");

  // The window that an action of the program opened.
  auto nueva = [&](const std::function<void()>& accion) -> QWidget* {
    const QWidgetList antes = QApplication::topLevelWidgets();
    accion();
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (!antes.contains(w) && w->isVisible() && w != &principal) return w;
    return nullptr;
  };
  // The line dialog, open on the screen as when it opens its own windows.
  auto dialogoPartida = [&]() -> frmDetFactura* {
    if (!factura->partidas->Dialogo() || !factura->partidas->Dialogo()->isVisible()) factura->cmdAgregar->click();
    QApplication::processEvents();
    return factura->partidas->Dialogo();
  };
  const std::pair<const char*, std::function<QWidget*()>> ventanas[] = {
      {"CartaPorte_Ubicacion", [&] { return new frmComplementoCartaPorteUbicacion(sesion, *cp->Selector(), cp); }},
      {"CartaPorte_Mercancia", [&] { return new frmComplementoCartaPorteMercancia(sesion, *cp->Selector(), cp); }},
      {"CartaPorte_FiguraTransporte", [&] { return new frmComplementoCartaPorteFiguraTransporte(sesion, *cp->Selector(), cp); }},
      {"CartaPorte_CarroFerroviario", [&] { return new frmComplementoCartaPorteFerroviarioCarro(sesion, cp); }},
      {"CartaPorte_CarroContenedor", [&] { return new frmComplementoCartaPorteFerroviarioCarroContenedor(sesion, cp); }},
      {"CartaPorte_DerechosDePaso", [&] { return new frmComplementoCartaPorteFerroviarioDerechosPaso(sesion, cp->Selector(), cp); }},
      {"CartaPorte_ContenedoresMaritimo", [&] { return new frmComplementoCartaPorteMaritimoContenedores(sesion, cp); }},
      {"CartaPorte_SeleccionCatalogo", [&] { return new frmSeleccionCatalogoCP(sesion, cp); }},
      // The invoice's line dialog, and the article list, article form and key
      // catalogs it opens.
      {"Factura_Partida", [&] { return nueva([&] { factura->cmdAgregar->click(); }); }},
      {"Partida_Articulos", [&] {
         frmDetFactura* d = dialogoPartida();
         return nueva([&] { d->CmdNuevo->click(); });
       }},
      {"Partida_Articulo", [&] {
         frmDetFactura* d = dialogoPartida();
         auto* lista = qobject_cast<frmGridArticulos*>(nueva([&] { d->CmdNuevo->click(); }));
         return lista ? nueva([&] { lista->cmdAgregar->click(); }) : nullptr;
       }},
      {"Partida_ClaveProdServ", [&] {
         frmDetFactura* d = dialogoPartida();
         return nueva([&] { d->cmdBuscarClaveProdServ->click(); });
       }},
      {"Factura_Clientes", [&] { return nueva([&] { factura->cmdBuscar_Click(); }); }},
      {"Factura_Foliacion", [&] { return new frmfoliacion(sesion, nullptr); }},
      // The payment receipt's search of the client's invoices.
      {"Pagos_BuscarFacturas", [&] {
         pagos->txtRFC->setEditText(QStringLiteral("AAA010101AAA"));
         return nueva([&] { pagos->CmdBuscarDR->click(); });
       }},
      // The documents' cancellation reason, Dfacture manifest, mail and status query.
      {"Documentos_MotivoCancelacion", [&] { return new frmCancelacionMotivoV20(sesion); }},
      {"Documentos_Manifiesto", [&] { return new frmManifiestoDfacture(sesion); }},
      {"Documentos_Correo", [&] { return new frmEMail(sesion); }},
      {"Documentos_ConsultaCancelacion", [&] { return new frmConsultaCancelacion(sesion); }},
      // The company's notary data, from the company form.
      {"Contribuyente_DatosNotario", [&] {
         QWidget* empresa = abre(QStringLiteral("Contribuyente"));
         auto* boton = empresa ? empresa->findChild<QPushButton*>(QStringLiteral("cmdNotariosPublicos")) : nullptr;
         return boton ? nueva([&] { boton->click(); }) : nullptr;
       }},
      // A printout's preview and its export dialog.
      {"Reporte_VistaPrevia", [&] { return MuestraReporte(reporte, programa.mensajes); }},
      {"Reporte_Exportar", [&] { return frmDestinoExportar::Abre(reporte, &programa.mensajes); }},
  };
  for (const auto& [archivo, crea] : ventanas) revisa(QString::fromLatin1(archivo), crea());
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
}
