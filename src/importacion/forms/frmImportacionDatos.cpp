#include "importacion/forms/frmImportacionDatos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include "importacion/AlmacenImportacion.h"
#include "importacion/PlantillaImportacion.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/TextoCompleto.h"
#include "platform/ui/Twips.h"

namespace {

const QString kRutaPlantilla = QStringLiteral("/templates/CFDI4.0/PlantillaImportacionFacturasCFDi_V4.0.xls");
const QString kFondoAviso = QStringLiteral("QComboBox { background-color: rgb(255, 255, 128); }");
const QString kFondoBlanco = QStringLiteral("QComboBox { background-color: rgb(255, 255, 255); }");

template <typename T>
T* Control(QWidget* padre, const char* nombre, int x, int y, int ancho, int alto) {
  auto* c = new T(padre);
  c->setObjectName(QString::fromLatin1(nombre));
  c->setGeometry(RectTwips(x, y, ancho, alto));
  return c;
}

QLabel* Etiqueta(QWidget* padre, const QString& texto, int x, int y, int ancho) {
  auto* l = Control<QLabel>(padre, "", x, y, ancho, 255);
  l->setText(texto);
  return l;
}

QCheckBox* Casilla(QWidget* padre, const char* nombre, const QString& texto, int x, int y, int ancho) {
  auto* c = Control<QCheckBox>(padre, nombre, x, y, ancho, 255);
  c->setText(texto);
  return c;
}

}  // namespace

frmImportacionDatos::frmImportacionDatos(Sesion& sesion, QWidget* padre)
    : QWidget(padre, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(sesion),
      datos_(sesion) {
  setObjectName(QStringLiteral("frmImportacionDatos"));
  setWindowTitle(QStringLiteral("Importación de Datos "));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(RectTwips(0, 0, 9360, 7980).size());

  Etiqueta(this, QStringLiteral("Sucursal:"), 240, 240, 1200);
  cmbsucursal = Control<QComboBox>(this, "cmbsucursal", 1560, 200, 2400, 315);
  Etiqueta(this, QStringLiteral("Documento:"), 240, 660, 1200);
  cmbDocumento = Control<QComboBox>(this, "cmbDocumento", 1560, 620, 2400, 315);
  cmbDocumento->setEditable(true);
  cmbDocumento->addItems({QStringLiteral("FACTURA"), QStringLiteral("NOTACREDITO")});
  Etiqueta(this, QStringLiteral("Serie:"), 240, 1080, 1200);
  txtSerie = Control<QComboBox>(this, "txtSerie", 1560, 1040, 2400, 315);
  txtSerie->setEditable(true);
  cmdDescargarPlantilla = Control<QPushButton>(this, "cmdDescargarPlantilla", 4440, 200, 2400, 420);
  cmdDescargarPlantilla->setText(QStringLiteral("Descargar Plantilla"));

  Etiqueta(this, QStringLiteral("Archivo de Excel:"), 240, 1560, 1800);
  txtNomArchivo = Control<QLineEdit>(this, "txtNomArchivo", 240, 1860, 7440, 315);
  cmdArchivo = Control<QPushButton>(this, "cmdArchivo", 7800, 1800, 1320, 420);
  cmdArchivo->setText(QStringLiteral("Buscar"));

  auto* marco = Control<QGroupBox>(this, "Frame1", 240, 2400, 8880, 1860);
  marco->setTitle(QStringLiteral("Indique los elementos adicionales que puede mostrar en el documentos "));
  chkgarantia = Casilla(marco, "chkgarantia", QStringLiteral("Garantía"), 240, 360, 1500);
  CHKSERVICIO = Casilla(marco, "CHKSERVICIO", QStringLiteral("Servicio"), 1920, 360, 1500);
  CHKPROMOCION = Casilla(marco, "CHKPROMOCION", QStringLiteral("Promoción"), 3600, 360, 1600);
  CHKCUPON = Casilla(marco, "CHKCUPON", QStringLiteral("Cupón"), 5400, 360, 1400);
  CHKPAGARE = Casilla(marco, "CHKPAGARE", QStringLiteral("Pagaré"), 7000, 360, 1500);
  ChkDesgloce = Casilla(marco, "ChkDesgloce", QStringLiteral("Desglose de impuesto por artículo"), 240, 720, 4200);
  chkDesgloceIva = Casilla(marco, "chkDesgloceIva", QStringLiteral("Desglose de iva para contribuyentes genéricos"),
                           240, 1080, 5000);
  chkAddendaPdf = Casilla(marco, "chkAddendaPdf", QStringLiteral("Addenda"), 240, 1440, 1500);
  chkReporteDetallado = Casilla(marco, "chkReporteDetallado", QStringLiteral(" Incluir Detalles en PDF"), 1920, 1440, 3000);

  ListStatus = Control<QListWidget>(this, "ListStatus", 240, 4380, 8880, 2340);
  PBAvance = Control<QProgressBar>(this, "PBAvance", 240, 6840, 8880, 255);
  PBAvance->hide();
  cmdGenerar = Control<QPushButton>(this, "cmdGenerar", 5520, 7260, 1680, 480);
  cmdGenerar->setText(QStringLiteral("Generar"));
  Command2 = Control<QPushButton>(this, "Command2", 7440, 7260, 1680, 480);
  Command2->setText(QStringLiteral("&Salir"));

  connect(cmbDocumento, &QComboBox::activated, this, [this] { cmbDocumento_Click(); });
  connect(cmbDocumento, &QComboBox::editTextChanged, this, [this] { cmbDocumento_Click(); });
  connect(txtSerie, &QComboBox::editTextChanged, this, [this] { txtSerie_Change(); });
  connect(txtSerie, &QComboBox::activated, this, [this] { txtSerie_Change(); });
  connect(ChkDesgloce, &QCheckBox::toggled, this, [this](bool si) { datos_.PDESGLOCE = si ? 1 : 0; });
  connect(chkDesgloceIva, &QCheckBox::toggled, this, [this](bool si) { datos_.pdesgloza = si ? 1 : 0; });
  connect(chkReporteDetallado, &QCheckBox::toggled, this, [this](bool si) { s_.bDetalleImpuestosPDF = si ? 1 : 0; });
  connect(chkAddendaPdf, &QCheckBox::toggled, this, [this](bool si) { datos_.bAddendaPdf = si; });
  connect(cmdArchivo, &QPushButton::clicked, this, [this] { cmdArchivo_Click(); });
  connect(cmdDescargarPlantilla, &QPushButton::clicked, this, [this] { cmdDescargarPlantilla_Click(); });
  connect(cmdGenerar, &QPushButton::clicked, this, [this] { cmdGenerar_Click(); });
  connect(Command2, &QPushButton::clicked, this, &QWidget::close);
  datos_.avance = [this](int fila, int filas) { Avanza(fila, filas); };
  datos_.estatus = [this](const QString& texto) { AgregaEstatus(texto); };

  Form_Load();
  MuestraTextosCompletos(this);
  OrdenTabulador::SigueLaPantalla(*this);
}

void frmImportacionDatos::Form_Load() {
  // Placed at the top of the window area by the main window.
  datos_.REGERRORES.Redimensiona(0, 72);
  datos_.REGFOLIOS.Redimensiona(0, 1);
  datos_.totalfolios = 0;
  datos_.PGARANTIA = datos_.PSERVICIO = datos_.PPROMOCION = datos_.PCUPON = datos_.PPAGARE = QString();
  datos_.PDESGLOCE = 0;
  datos_.pdesgloza = 0;
  ListStatus->clear();
  try {
    AlmacenImportacion a(*s_.oConexion);
    cmbsucursal->addItems(a.Sucursales());
    const AlmacenImportacion::Extras e = a.LeeExtras();
    const std::tuple<const AlmacenImportacion::Extras::Elemento&, QString&, QCheckBox*> extras[] = {
        {e.garantia, datos_.PGARANTIA, chkgarantia}, {e.servicio, datos_.PSERVICIO, CHKSERVICIO},
        {e.promocion, datos_.PPROMOCION, CHKPROMOCION}, {e.cupon, datos_.PCUPON, CHKCUPON}};
    for (const auto& [elemento, texto, casilla] : extras) {
      if (!elemento.activo) continue;
      texto = elemento.texto;
      casilla->setChecked(*elemento.activo);
    }
    if (e.pagare.activo.value_or(false)) {
      datos_.PPAGARE = e.pagare.texto;
      CHKPAGARE->setChecked(true);
    }
    if (e.desgloce) {
      datos_.pdesgloza = qint16(*e.desgloce);
      chkDesgloceIva->setChecked(*e.desgloce == 1);
    }
  } catch (const ErrorBD& e) {
    s_.mensajes->Muestra(QStringLiteral("No se pudieron leer las sucursales y los datos de la empresa: ") + e.texto,
                         kTituloAplicacion, Icono::Critico);
  }
  cmbDocumento->setCurrentIndex(0);
  cmbDocumento_Click();
  if (cmbsucursal->count() > 0) cmbsucursal->setCurrentIndex(0);
  LlenaComboSeries();
  s_.bDetalleImpuestosPDF = 1;
  chkReporteDetallado->setChecked(true);
}

void frmImportacionDatos::cmbDocumento_Click() {
  const QString texto = cmbDocumento->currentText();
  if (datos_.FijaTipoDocumento(texto)) {
    const bool factura = texto == QLatin1String("FACTURA");
    for (QCheckBox* c : {CHKPAGARE, CHKCUPON, CHKSERVICIO, chkgarantia, CHKPROMOCION}) c->setEnabled(factura);
  }
  LlenaComboSeries();
}

void frmImportacionDatos::LlenaComboSeries() {
  txtSerie->blockSignals(true);
  txtSerie->clear();
  txtSerie->setEditText(QString());
  try {
    for (const QString& serie : AlmacenImportacion(*s_.oConexion).Series(cmbsucursal->currentText(), datos_.sTipoDocumento))
      txtSerie->addItem(serie.trimmed().isEmpty() ? QStringLiteral(" ") : serie);
  } catch (const ErrorBD& e) {
    s_.mensajes->Muestra(QStringLiteral("No se pudieron leer las series: ") + e.texto, kTituloAplicacion, Icono::Critico);
  }
  txtSerie->setCurrentIndex(-1);
  txtSerie->setEditText(QString());
  txtSerie->blockSignals(false);
}

void frmImportacionDatos::txtSerie_Change() {
  for (QComboBox* c : {cmbsucursal, cmbDocumento, txtSerie}) c->setStyleSheet(kFondoBlanco);
}

bool frmImportacionDatos::ValidaSeleccion() {
  const std::pair<QComboBox*, const char*> pruebas[] = {
      {cmbsucursal, "Seleccione una Sucursal para realizar la Importación de Documentos."},
      {cmbDocumento, "Seleccione un Tipo de Documento para realizar la Importación de Documentos."},
      {txtSerie, "Seleccione un Tipo de Serie para realizar la Importación de Documentos."}};
  for (const auto& [combo, aviso] : pruebas)
    if (combo->currentText().isEmpty()) {
      combo->setStyleSheet(kFondoAviso);
      s_.mensajes->Muestra(QString::fromUtf8(aviso), kTituloAplicacion, Icono::Exclamacion);
      return false;
    }
  return true;
}

namespace {
// Where the template is offered: the documents folder when there is one, else
// the home folder.
QString CarpetaDeLibros() {
  const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documentos.isEmpty() && QDir(documentos).exists() ? documentos : QDir::homePath();
}
}  // namespace

void frmImportacionDatos::cmdArchivo_Click() {
  if (!ValidaSeleccion()) return;
  const QString carpeta = QCoreApplication::applicationDirPath() + QLatin1Char('/');
  const QString elegido = eligeArchivo ? eligeArchivo(carpeta)
                                       : QFileDialog::getOpenFileName(this, QString(), carpeta);
  if (!elegido.isEmpty()) ultimoArchivo_ = elegido;
  txtNomArchivo->setText(ultimoArchivo_);
}

void frmImportacionDatos::cmdDescargarPlantilla_Click() {
  const QString servidor = s_.instalacion ? s_.instalacion->Valor(QStringLiteral("ServidorPlantillas")).trimmed() : QString();
  if (!servidor.isEmpty()) {
    QDesktopServices::openUrl(QUrl(servidor + kRutaPlantilla));
    return;
  }
  // No template server: the program writes its own template where the user says.
  const QString sugerido = QDir(CarpetaDeLibros()).filePath(kNombrePlantillaImportacion);
  QString destino = eligeDestino ? eligeDestino(sugerido)
                                 : QFileDialog::getSaveFileName(this, QStringLiteral("Guardar la plantilla de importación"),
                                                                sugerido, QStringLiteral("Libro de Excel (*.xlsx)"));
  if (destino.isEmpty()) return;
  if (!destino.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) destino += QStringLiteral(".xlsx");
  QString error;
  if (!EscribePlantillaImportacion(destino, &error)) {
    s_.mensajes->Muestra(error, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  s_.mensajes->Muestra(QStringLiteral("Se guardó la plantilla de importación en %1. Capture una fila por partida en la "
                                      "hoja FACTURA (o NOTACREDITO) y sus impuestos en la hoja IMPUESTOS; con "
                                      "«Buscar» elíjala y con «Generar» se emiten sus documentos.")
                           .arg(QDir::toNativeSeparators(destino)),
                       kTituloAplicacion, Icono::Informacion);
}

void frmImportacionDatos::AgregaEstatus(const QString& texto) {
  ListStatus->addItem(texto);
  ListStatus->setCurrentRow(ListStatus->count() - 1);
}

void frmImportacionDatos::Avanza(int fila, int filas) {
  PBAvance->setRange(0, filas);
  PBAvance->setValue(fila);
  PBAvance->show();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmImportacionDatos::cmdGenerar_Click() {
  if (!cmdGenerar->isEnabled()) return;
  cmdGenerar->setEnabled(false);
  datos_.sNomArchivo = txtNomArchivo->text();
  datos_.sDocumento = cmbDocumento->currentText();
  datos_.sSucursal = cmbsucursal->currentText();
  datos_.sSerie = txtSerie->currentText();
  bool llegoACarga = false;
  try {
    llegoACarga = datos_.Generar();
  } catch (const ErrorBD& e) {
    s_.mensajes->Muestra(QStringLiteral("Ocurrió un error en la base de datos: ") + e.texto, kTituloImportacionDatos,
                         Icono::Critico);
  }
  PBAvance->hide();
  cmdGenerar->setEnabled(true);
  if (llegoACarga) {
    txtNomArchivo->clear();
    cmdArchivo->setFocus();
  }
}
