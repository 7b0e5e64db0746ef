#include "company/forms/frmFiel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "company/Series.h"
#include "company/forms/FiltroTeclas.h"
#include "platform/archivos/RutaEnCarpeta.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/BotonPredeterminado.h"
#include "platform/ui/LargoColumnas.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/forms/GuardiaCambios.h"
#include "shell/forms/UtileriasControles.h"

frmFiel::frmFiel(Sesion& sesion, QWidget* padre) : QWidget(padre, Qt::Window), sesion_(sesion) {
  setObjectName("frmFiel");
  OrdenTabulador::SigueLaPantalla(*this);
  setWindowTitle("CSD Certificados Sellos Digitales");
  setAttribute(Qt::WA_DeleteOnClose);
  auto* rejilla = new QGridLayout(this);
  auto nuevaLinea = [](const char* nombre) {
    auto* l = new QLineEdit;
    l->setObjectName(QString::fromUtf8(nombre));
    return l;
  };
  cmbSucursal = new QComboBox;
  cmbSucursal->setObjectName("cmbSucursal");
  cmbSucursal->setEditable(true);
  cmbTipoDocumento = new QComboBox;
  cmbTipoDocumento->setObjectName("cmbTipoDocumento");
  cmbTipoDocumento->setEditable(true);
  cmbTipoDocumento->addItems(TiposDocumentoSerie());
  Txtserie = nuevaLinea("Txtserie");
  InstalaFiltro(Txtserie, {}, true);
  txtUbicacion = nuevaLinea("txtUbicacion");
  txtllave = nuevaLinea("txtllave");
  TxtArchiCerti = nuevaLinea("TxtArchiCerti");
  TxtCertificado = nuevaLinea("TxtCertificado");
  txtContrasena = nuevaLinea("txtContraseña");
  txtContrasena->setEchoMode(QLineEdit::Password);
  // A path typed or pasted into a path box replaces the one it shows.
  for (QLineEdit* caja : {txtUbicacion, txtllave, TxtArchiCerti}) SeleccionaAlEnfocar(*caja);

  auto boton = [this](const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto);
    b->setObjectName(nombre);
    return b;
  };
  auto* cmdBrowser = boton("cmdBrowser", "...");
  auto* Command1 = boton("Command1", "...");
  auto* Command2 = boton("Command2", "...");
  auto* cmdGuardar = boton("cmdGuardar", "&Guardar");
  auto* cmdCancel = boton("cmdCancel", "&Cancelar");

  const std::pair<const char*, QWidget*> filas[] = {
      {"&Sucursal:", cmbSucursal},          {"&Tipo Documento:", cmbTipoDocumento},
      {"&Serie:", Txtserie},                {"Ubicación documentos electrónicos:", txtUbicacion},
      {"Archivo de Llave:", txtllave},      {"Archivo de Certificado:", TxtArchiCerti},
      {"Certificado:", TxtCertificado},     {"Contraseña de Clave Privada:", txtContrasena},
  };
  int f = 0;
  for (const auto& [etiqueta, control] : filas) {
    // The label's "&" marks its key (Alt+letter) to its box, not a character shown.
    auto* texto = new QLabel(QString::fromUtf8(etiqueta));
    texto->setBuddy(control);
    rejilla->addWidget(texto, f, 0);
    // Wide enough for the 20-digit certificate number, and the path boxes for a
    // whole path in the user's data folder.
    const bool ruta = control == txtUbicacion || control == txtllave || control == TxtArchiCerti;
    control->setMinimumWidth(control->fontMetrics().horizontalAdvance(QString(ruta ? 60 : 36, QLatin1Char('0'))));
    rejilla->addWidget(control, f++, 1);
  }
  rejilla->addWidget(cmdBrowser, 3, 2);
  rejilla->addWidget(Command1, 4, 2);
  rejilla->addWidget(Command2, 5, 2);
  rejilla->addWidget(cmdGuardar, f, 1, Qt::AlignRight);
  rejilla->addWidget(cmdCancel, f, 2);

  connect(cmbTipoDocumento, &QComboBox::currentTextChanged, this, &frmFiel::FijaTipo);
  connect(cmdBrowser, &QPushButton::clicked, this, [this] {
    const QString carpeta = QFileDialog::getExistingDirectory(this, {}, txtUbicacion->text());
    if (!carpeta.isEmpty()) txtUbicacion->setText(QDir::toNativeSeparators(carpeta + "/"));
  });
  connect(Command1, &QPushButton::clicked, this, [this] {
    const QString ruta = QFileDialog::getOpenFileName(this, {}, QDir::homePath(), "Archivo de Llave *.key (*.key)");
    if (!ruta.isEmpty()) EligeLlave(ruta);
  });
  connect(Command2, &QPushButton::clicked, this, [this] {
    const QString ruta = QFileDialog::getOpenFileName(this, {}, QDir::homePath(), "Archivo de Certificado *.cer (*.cer)");
    if (!ruta.isEmpty()) EligeCertificado(ruta);
  });
  // A path typed into a file box counts as a file chosen with its button.
  connect(txtllave, &QLineEdit::editingFinished, this, &frmFiel::TomaLlaveTecleada);
  connect(TxtArchiCerti, &QLineEdit::editingFinished, this, &frmFiel::TomaCertificadoTecleado);
  connect(cmdGuardar, &QPushButton::clicked, this, &frmFiel::cmdGuardar_Click);
  // Enter saves; Esc and the close button ask before dropping what was typed.
  BotonPredeterminado(*this, *cmdGuardar);
  GuardiaCambios::ProtegeSalida(*this, sesion_.mensajes, [this] { close(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
  // The password's column holds its encrypted form, longer than what is typed;
  // the file boxes take a whole path typed, of which the bare name is stored.
  LimitaCajasAColumnas(sesion_.oConexion, QStringLiteral("CLAFIEL"), *this,
                       {{"Txtserie", "SERIE"}, {"txtUbicacion", "RUTA"}, {"TxtCertificado", "CERTIFICADO"}});
}

void frmFiel::FijaTipo(const QString& texto) {
  if (TiposDocumentoSerie().contains(texto)) tipo_ = texto;
}

void frmFiel::Carga() {
  cmbSucursal->clear();
  cmbSucursal->addItems(ClavesSucursales(sesion_));
  if (cmbSucursal->count() == 0) {
    cmbSucursal->setEditText("Seleccione Sucursal");
    sesion_.mensajes->Muestra("Necesita primero dar de Alta una Sucursal", kTituloAplicacion, Icono::Ninguno);
    return;
  }
  const EntradaSerie d = ValoresInicialesSerie(sesion_);
  MuestraArchivos(d.archivoKey, d.archivoCer);
  TxtCertificado->setText(d.certificado);
  txtContrasena->setText(d.password);
  cmbTipoDocumento->setCurrentIndex(0);
  FijaTipo(cmbTipoDocumento->currentText());
  // A modify never renames its series: the box only shows it.
  Txtserie->setEnabled(ACTION == 1);
  if (ACTION == 1) {
    setWindowTitle("Insertando Datos Hacienda");
  } else {
    setWindowTitle("Modificando Datos Hacienda ");
    DespliegaCampos();
  }
}

void frmFiel::DespliegaCampos() {
  const auto e = LeeEntradaSerie(sesion_, serie);
  if (!e) return;
  cmbSucursal->setEditText(e->sucursal);
  cmbTipoDocumento->setEditText(e->tipoDocumento);
  FijaTipo(e->tipoDocumento);
  Txtserie->setText(e->serie);
  MuestraArchivos(e->archivoKey, e->archivoCer);
  if (!e->certificado.isEmpty()) TxtCertificado->setText(e->certificado);
  txtContrasena->setText(e->password);
  txtUbicacion->setText(e->ruta);
}

void frmFiel::MuestraArchivos(const QString& archivoKey, const QString& archivoCer) {
  // A series keeps its files' bare names, in the data folder: the boxes show
  // where they are. A stored name that would leave the folder shows as stored.
  const std::pair<QLineEdit*, QString> archivos[] = {{txtllave, archivoKey}, {TxtArchiCerti, archivoCer}};
  for (const auto& [caja, nombre] : archivos) {
    if (nombre.trimmed().isEmpty()) continue;
    const QString ruta = RutaEnCarpeta(sesion_.sCarpetaDatos, nombre.trimmed());
    caja->setText(ruta.isEmpty() ? nombre : QDir::toNativeSeparators(ruta));
  }
}

void frmFiel::EligeLlave(const QString& ruta) {
  rutaKey_ = ruta;
  txtllave->setText(QDir::toNativeSeparators(ruta));
}

void frmFiel::EligeCertificado(const QString& ruta) {
  // A refused certificate leaves the window as it was.
  const QString numero = NumeroCertificadoElegido(sesion_, ruta);
  if (numero.isEmpty()) return;
  rutaCer_ = ruta;
  TxtCertificado->setText(numero);
  TxtArchiCerti->setText(QDir::toNativeSeparators(ruta));
}

namespace {
// The file a box names once the user has typed into it: a path as typed
// (absolute or from the working folder), a bare name in the data folder.
// Empty when the box was not typed into since it was last taken.
QString RutaTecleada(QLineEdit& caja, const QString& carpetaDatos) {
  if (!caja.isModified()) return {};
  caja.setModified(false);
  const QString texto = caja.text().trimmed();
  if (texto.isEmpty()) return {};
  return texto.contains(u'/') ? QFileInfo(texto).absoluteFilePath() : RutaEnCarpeta(carpetaDatos, texto);
}
}  // namespace

void frmFiel::TomaLlaveTecleada() {
  if (!txtllave->isModified()) return;
  const QString ruta = RutaTecleada(*txtllave, sesion_.sCarpetaDatos);
  rutaKey_.clear();
  if (!ruta.isEmpty()) EligeLlave(ruta);
}

void frmFiel::TomaCertificadoTecleado() {
  if (!TxtArchiCerti->isModified()) return;
  const QString ruta = RutaTecleada(*TxtArchiCerti, sesion_.sCarpetaDatos);
  // The number shown belonged to the file named before.
  rutaCer_.clear();
  TxtCertificado->clear();
  if (!ruta.isEmpty()) EligeCertificado(ruta);
}

void frmFiel::cmdGuardar_Click() {
  // A box typed into and not left yet (the save pressed by its key) is taken first.
  TomaLlaveTecleada();
  TomaCertificadoTecleado();
  EntradaSerie e;
  e.sucursal = cmbSucursal->currentText();
  e.tipoDocumento = tipo_;
  e.serie = Txtserie->text();
  e.ruta = txtUbicacion->text();
  // The boxes show whole paths; the series keeps the bare names.
  e.archivoKey = QFileInfo(txtllave->text().trimmed()).fileName();
  e.archivoCer = QFileInfo(TxtArchiCerti->text().trimmed()).fileName();
  e.rutaKeyElegida = rutaKey_;
  e.rutaCerElegida = rutaCer_;
  e.certificado = TxtCertificado->text();
  e.password = txtContrasena->text();
  const ResultadoCaptura r = GuardaSerie(sesion_, ACTION, serie, e);
  if (r.ok) {
    close();
    return;
  }
  if (auto* caja = findChild<QWidget*>(r.control)) {
    ColoreaControl(*caja, kColorAviso);
    caja->setFocus();
  }
}

void frmFiel::closeEvent(QCloseEvent* evento) {
  txtContrasena->clear();
  emit Cerrado();
  evento->accept();
}
