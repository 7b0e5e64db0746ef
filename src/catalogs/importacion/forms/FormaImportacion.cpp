#include "catalogs/importacion/forms/FormaImportacion.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include "catalogs/importacion/ImportadorCatalogos.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/ui/EnCurso.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/TextoCompleto.h"
#include "platform/ui/Twips.h"
#include "shell/MantenimientoInicio.h"

namespace {
QRect R(const QRect& twips) { return RectTwips(twips.x(), twips.y(), twips.width(), twips.height()); }

template <typename T>
T* Control(QWidget* padre, const char* nombre, const QRect& twips) {
  auto* c = new T(padre);
  c->setObjectName(QString::fromLatin1(nombre));
  c->setGeometry(R(twips));
  return c;
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, const QRect& twips, bool negrita) {
  auto* l = Control<QLabel>(padre, nombre, twips);
  l->setText(texto);
  if (negrita) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

// Sets a bar's range and value without painting it on the spot (a progress
// bar repaints at once when its value changes): the window paints it when it
// next catches up.
void FijaBarra(QProgressBar* barra, int maximo, int valor) {
  barra->setUpdatesEnabled(false);
  barra->setRange(0, maximo);
  barra->setValue(valor);
  barra->setUpdatesEnabled(true);  // schedules the paint
  barra->show();
}
}  // namespace

FormaImportacion::FormaImportacion(Sesion& sesion, const Disposicion& d, QWidget* padre)
    : QWidget(padre, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(sesion),
      importador_(new ImportadorCatalogos(sesion)),
      rutaPlantilla_(d.rutaPlantilla),
      libroSat_(d.libroSat),
      versionCfdi_(d.versionCfdi) {
  setAttribute(Qt::WA_DeleteOnClose);
  const QRect forma = R(d.forma);
  move(forma.topLeft());
  setFixedSize(forma.size());

  cmdDescargarPlantilla = Control<QPushButton>(this, "cmdDescargarPlantilla", d.descargar);
  cmdDescargarPlantilla->setText(QStringLiteral("Descargar Plantilla"));
  Frame1 = Control<QFrame>(this, "Frame1", d.marco);
  Frame1->setFrameShape(QFrame::Box);
  Label1 = Etiqueta(Frame1, "Label1", QStringLiteral("Archivo Excel:"), {120, 240, 1335, 255}, true);
  txtArchivoExcel = Control<QLineEdit>(Frame1, "txtArchivoExcel", {120, 480, 4575, 285});
  cmdCargar = Control<QPushButton>(Frame1, "cmdCargar", {4800, 435, 800, 600});
  cmdCargar->setText(QStringLiteral("Buscar"));
  Label2 = Etiqueta(Frame1, "Label2", QStringLiteral("Catálogo a Importar:"), {120, 1080, 1815, 255}, true);
  lista_ = Control<QComboBox>(Frame1, d.nombreLista, {120, 1320, 4575, 315});
  lista_->setEditable(d.listaEditable);
  cmdImportar = Control<QPushButton>(Frame1, "cmdImportar", {4800, 1320, 800, 600});
  cmdImportar->setText(QStringLiteral("Importar"));
  chkTodos = Control<QCheckBox>(Frame1, "chkTodos", {120, 1680, 1455, 255});
  chkTodos->setText(QStringLiteral("Importar Todos"));
  Label3 = Etiqueta(this, "Label3",
                    QStringLiteral("La importación de algunos catálogos puede demorar varios minutos. Por favor no "
                                   "interrumpa el proceso."),
                    d.etiquetaAviso, false);
  Label3->setWordWrap(true);
  cmdSalir = Control<QPushButton>(this, "cmdSalir", d.salir);
  cmdSalir->setText(QStringLiteral("Salir"));
  PBStatus = Control<QProgressBar>(this, "PBStatus", d.avance);
  PBStatus->hide();
  PBRegistros = Control<QProgressBar>(this, "PBRegistros", d.avance.translated(0, d.avance.height() + 45));
  PBRegistros->hide();

  connect(cmdCargar, &QPushButton::clicked, this, &FormaImportacion::cmdCargar_Click);
  connect(cmdImportar, &QPushButton::clicked, this, &FormaImportacion::cmdImportar_Click);
  connect(cmdDescargarPlantilla, &QPushButton::clicked, this, &FormaImportacion::cmdDescargarPlantilla_Click);
  connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
  importador_->FijaProgreso([this](qint64 hechos, qint64 total) { return Progreso(hechos, total); });
  MuestraTextosCompletos(this);
  // The notice may take more lines than its place holds: the progress bars go
  // below it, and the form grows to hold them.
  const int bajoAviso = Label3->geometry().bottom() + 4;
  if (PBStatus->y() < bajoAviso) {
    PBStatus->move(PBStatus->x(), bajoAviso);
    PBRegistros->move(PBRegistros->x(), PBStatus->geometry().bottom() + 4);
    setFixedHeight(std::max(height(), PBRegistros->geometry().bottom() + 8));
  }
  if (!HayServidorPlantillas(s_)) ApuntaLibroLocal();
  OrdenTabulador::SigueLaPantalla(*this);
}

void FormaImportacion::ApuntaLibroLocal() {
  if (libroSat_.isEmpty()) return;
  const QString base = QFileInfo(libroSat_).completeBaseName();
  const QString casa = QDir::homePath();
  const QStringList carpetas = {QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                                casa + QStringLiteral("/Descargas"), casa + QStringLiteral("/Downloads"), casa};
  for (const QString& carpeta : carpetas) {
    // The SAT names its file with the version and date (catCFDI_V_4_20240101.xls).
    const QFileInfoList libros = QDir(carpeta).entryInfoList({base + QStringLiteral("*.xls"), base + QStringLiteral("*.xlsx")},
                                                             QDir::Files | QDir::Readable, QDir::Time);
    // The newest that this form imports: the SAT's 3.3 workbook has the same name.
    for (const QFileInfo& libro : libros) {
      ImportadorCatalogos prueba(s_);
      QString error;
      if (!prueba.CompruebaLibro(libro.absoluteFilePath(), &error) ||
          (!versionCfdi_.isEmpty() && !prueba.AdmiteLibro(versionCfdi_, &error)))
        continue;
      txtArchivoExcel->setText(QDir::toNativeSeparators(libro.absoluteFilePath()));
      chkTodos->setChecked(true);
      return;
    }
  }
}

FormaImportacion::~FormaImportacion() { delete importador_; }

void FormaImportacion::cmdCargar_Click() {
  // The dialog starts where the workbook in the box is, else in the download folder.
  const QFileInfo actual(txtArchivoExcel->text().trimmed());
  const QString carpeta = !txtArchivoExcel->text().trimmed().isEmpty() && actual.dir().exists()
                              ? actual.absolutePath()
                              : QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  const QString archivo = QFileDialog::getOpenFileName(this, QStringLiteral("Libro de catálogos"), carpeta,
                                                       QStringLiteral("Libros de Excel (*.xls *.xlsx);;Todos los archivos (*)"));
  if (!archivo.isEmpty()) txtArchivoExcel->setText(archivo);
}

void FormaImportacion::cmdDescargarPlantilla_Click() {
  const QString servidor = s_.instalacion ? s_.instalacion->Valor(QStringLiteral("ServidorPlantillas")) : QString();
  if (servidor.trimmed().isEmpty() && !libroSat_.isEmpty()) {
    // Nothing to download from: the user imports the SAT's own workbook.
    ApuntaLibroLocal();
    s_.mensajes->Muestra(GuiaLibroCatalogosSat(libroSat_), QStringLiteral("Descargar Plantilla"), Icono::Informacion);
    return;
  }
  if (servidor.isEmpty()) {
    s_.mensajes->Muestra(QStringLiteral("No está configurado el servidor de plantillas (ServidorPlantillas)."),
                         kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  QDesktopServices::openUrl(QUrl(servidor + rutaPlantilla_));
}

void FormaImportacion::cmdImportar_Click() {
  if (importando_) return;
  txtArchivoExcel->setText(txtArchivoExcel->text().trimmed());
  if (lista_->isEditable()) lista_->setEditText(lista_->currentText().trimmed());
  {
    // However the run ends, the buttons come back and the bars hide.
    EnCurso importando(&importando_, {cmdImportar, cmdSalir, cmdCargar});
    importando.AlTerminar([this] {
      PBStatus->hide();
      PBRegistros->hide();
    });
    cancelar_ = false;
    pintado_.invalidate();
    posicion_ = posicionVista_ = 0;
    Importa();
    // The run has ended: the window shows the bars at their end once before
    // they hide.
    if (PBStatus->isVisible() || PBRegistros->isVisible()) AtiendeVentana();
  }
  if (cerrarAlTerminar_) close();
}

void FormaImportacion::Avanza(int posicion, int total) {
  FijaBarra(PBStatus, total, posicion);
  posicion_ = posicion;
  if (TocaPintar()) AtiendeVentana();
  // The last one is shown at once: the run's summary comes next, over the form.
  else if (posicion >= total) MuestraPendiente();
}

void FormaImportacion::MuestraPendiente() {
  if (posicion_ == posicionVista_) return;
  posicionVista_ = posicion_;
  MuestraPosicion(posicion_);
}

bool FormaImportacion::Progreso(qint64 hechos, qint64 total) {
  // Rows are written in batches (the buttons that could start another import
  // are disabled). The bar holds every batch's count, so it starts each
  // catalog empty and ends it full; the window shows it when it catches up.
  FijaBarra(PBRegistros, int(std::min<qint64>(total, INT_MAX)), int(std::min<qint64>(hechos, INT_MAX)));
  if (TocaPintar()) AtiendeVentana();
  return !cancelar_;
}

bool FormaImportacion::TocaPintar() const { return !pintado_.isValid() || pintado_.elapsed() >= kIntervaloPintado; }

void FormaImportacion::AtiendeVentana() {
  MuestraPendiente();
  QApplication::processEvents();
  pintado_.start();
}

void FormaImportacion::closeEvent(QCloseEvent* e) {
  if (importando_) {
    cancelar_ = true;
    cerrarAlTerminar_ = true;
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}
