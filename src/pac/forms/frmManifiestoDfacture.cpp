#include "pac/forms/frmManifiestoDfacture.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "company/Secretos.h"
#include "pac/AlmacenPac.h"
#include "pac/ArchivosPac.h"
#include "pac/ManifiestoDfacture.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/pki/ChequeosCertificado.h"
#include "platform/pki/Pki.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"
#include "shell/ErroresFormas.h"
#include "shell/forms/UtileriasControles.h"
#include "shell/forms/GuardiaCambios.h"

namespace {

// A control placed in twips (left, top, width, height) with its object name.
template <typename T>
T* Coloca(QWidget* padre, const char* nombre, int x, int y, int ancho, int alto) {
  auto* w = new T(padre);
  w->setObjectName(QString::fromLatin1(nombre));
  w->setGeometry(TwipsAPixeles(x), TwipsAPixeles(y), TwipsAPixeles(ancho), TwipsAPixeles(alto));
  return w;
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, int x, int y, int ancho, int alto,
                 bool negrita, bool derecha = false) {
  auto* l = Coloca<QLabel>(padre, nombre, x, y, ancho, alto);
  l->setText(texto);
  l->setWordWrap(true);
  QFont f = l->font();
  f.setBold(negrita);
  l->setFont(f);
  if (derecha) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

QLabel* Dato(QWidget* padre, const char* nombre, int x, int y, int ancho, int alto) {
  auto* l = Coloca<QLabel>(padre, nombre, x, y, ancho, alto);
  QFont f = l->font();
  f.setPointSizeF(9.75);
  l->setFont(f);
  l->setAutoFillBackground(true);
  l->setBackgroundRole(QPalette::Light);
  return l;
}

const QString kInstruccion = QStringLiteral("Es importante que ingrese la siguiente información antes de continuar.");

}  // namespace

frmManifiestoDfacture::frmManifiestoDfacture(Sesion& sesion, QWidget* padre) : QDialog(padre), sesion_(sesion) {
  GuardiaCambios::Protege(*this, sesion_.mensajes);
  setObjectName(QStringLiteral("frmManifiestoDfacture"));
  setWindowTitle(QStringLiteral("Manifiesto DFacture"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setFixedSize(TwipsAPixeles(6255), TwipsAPixeles(5535));

  Label28 = Etiqueta(this, "Label28", QStringLiteral("RFC:"), 240, 240, 495, 255, true);
  lblRFC = Dato(this, "lblRFC", 960, 240, 1935, 255);
  Label27 = Etiqueta(this, "Label27", QStringLiteral("Contribuyente:"), 240, 600, 1455, 255, true);
  for (QLabel* l : {Label28, Label27}) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    l->setPalette(p);
  }
  lblContribuyente = Dato(this, "lblContribuyente", 240, 840, 5175, 495);
  Label1 = Etiqueta(this, "Label1", kInstruccion, 120, 1560, 5415, 255, false);
  Frame1 = Coloca<QGroupBox>(this, "Frame1", 120, 1800, 6015, 2955);
  Label3 = Etiqueta(Frame1, "Label3", QStringLiteral("Archivo de Certificado de Sello Digital:"), 150, 240, 3615, 255, true);
  TxtArchiCerti = Coloca<QLineEdit>(Frame1, "TxtArchiCerti", 150, 495, 4815, 285);
  cmdArchivoCer = Coloca<QPushButton>(Frame1, "cmdArchivoCer", 5040, 465, 400, 320);
  Label2 = Etiqueta(Frame1, "Label2", QStringLiteral("Archivo de Llave:"), 150, 840, 1935, 255, true);
  txtllave = Coloca<QLineEdit>(Frame1, "txtllave", 150, 1080, 4815, 285);
  cmdArchivoLlave = Coloca<QPushButton>(Frame1, "cmdArchivoLlave", 5040, 1035, 400, 320);
  Label8 = Etiqueta(Frame1, "Label8", QStringLiteral("Contraseña de Clave Privada:"), 150, 1470, 3060, 285, true);
  txtContraseña = Coloca<QLineEdit>(Frame1, "txtContraseña", 150, 1665, 4815, 285);
  txtContraseña->setEchoMode(QLineEdit::Password);
  Label4 = Etiqueta(Frame1, "Label4",
                    QStringLiteral("Haga clic en el botón para visualizar el Manifiesto de servicio de Timbrado DFacture."),
                    120, 2160, 3615, 495, false);
  cmdFirmar = Coloca<QPushButton>(Frame1, "cmdFirmar", 4200, 2160, 1215, 495);
  cmdFirmar->setText(QStringLiteral("Firma Manifiesto"));
  for (QPushButton* b : {cmdArchivoCer, cmdArchivoLlave}) b->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  cmdAceptar = Coloca<QPushButton>(this, "cmdAceptar", 3240, 4980, 1575, 375);
  cmdAceptar->setText(QStringLiteral("He leído y acepto"));
  cmdAceptar->setEnabled(false);
  cmdCancelar = Coloca<QPushButton>(this, "cmdCancelar", 5040, 4980, 975, 375);
  cmdCancelar->setText(QStringLiteral("Más tarde"));
  // The certificate number is held and required but lies outside the form.
  Label6 = Etiqueta(this, "Label6", QStringLiteral("Certificado:"), 6840, 2520, 1455, 255, true, true);
  TxtCertificado = Coloca<QLineEdit>(this, "TxtCertificado", 7335, 2775, 2775, 285);

  eligeArchivo = [this](const QString& filtro) {
    return QFileDialog::getOpenFileName(this, QString(), QDir::homePath(), filtro);
  };
  abrePdf = [this](const QString& pdf) {
    if (sesion_.mensajes) AbreArchivoAsociado(*sesion_.mensajes, pdf);
  };

  connect(cmdArchivoCer, &QPushButton::clicked, this, [this] {
    const QString ruta = eligeArchivo(QStringLiteral("Archivo de Certificado (*.cer)"));
    if (ruta.isEmpty() || !CertificadoValido(ruta)) return;
    rutaCertificado_ = ruta;
    TxtArchiCerti->setText(QFileInfo(ruta).fileName());
  });
  connect(cmdArchivoLlave, &QPushButton::clicked, this, [this] {
    const QString ruta = eligeArchivo(QStringLiteral("Archivo de Llave (*.key)"));
    if (ruta.isEmpty()) return;
    rutaLlave_ = ruta;
    nombreLlave_ = QFileInfo(ruta).fileName();
    txtllave->setText(nombreLlave_);
  });
  connect(cmdFirmar, &QPushButton::clicked, this, &frmManifiestoDfacture::cmdFirmar_Click);
  connect(cmdAceptar, &QPushButton::clicked, this, [this] {
    FirmoManifiesto = true;
    hide();
  });
  connect(cmdCancelar, &QPushButton::clicked, this, [this] {
    FirmoManifiesto = false;
    hide();
  });
  OrdenTabulador::SigueLaPantalla(*this);
}

void frmManifiestoDfacture::showEvent(QShowEvent* e) {
  if (!cargada_) Form_Load();
  cargada_ = true;
  QDialog::showEvent(e);
}

bool frmManifiestoDfacture::CertificadoValido(const QString& ruta) {
  if (!sesion_.mensajes || !ValidaCertificadoSAT(*sesion_.mensajes, ruta, SNombreContribuyente, SRfcCliente,
                                                 sesion_.instalacion ? sesion_.instalacion->Valor(QStringLiteral("RFCExentoEmisorSAT")) : QString()))
    return false;
  const auto c = Certificado::DeArchivo(ruta);
  TxtCertificado->setText(c ? c->NumeroCertificado().trimmed() : QString());
  return true;
}

void frmManifiestoDfacture::LimpiaArchivos() {
  for (QLineEdit* c : {TxtArchiCerti, txtllave, txtContraseña, TxtCertificado}) c->clear();
  rutaCertificado_.clear();
  rutaLlave_.clear();
  nombreLlave_.clear();
}

void frmManifiestoDfacture::Form_Load() {
  FirmoManifiesto = false;
  lblRFC->setText(SRfcCliente);
  lblContribuyente->setText(SNombreContribuyente);
  // The first branch whose invoice series has a key gives the files; the names
  // are those of the data folder only.
  QString archivoCer;
  try {
    Conexion& con = *sesion_.oConexion;
    for (const QString& serie : AlmacenPac::SeriesFactura(con)) {
      if (!txtllave->text().isEmpty()) break;
      const auto archivos = AlmacenPac::ArchivosDeSerie(con, serie);
      if (!archivos) continue;
      archivoCer = archivos->certificado;
      TxtArchiCerti->setText(archivoCer);
      rutaCertificado_ = RutaEnCarpetaDatos(sesion_, archivoCer).value_or(QString());
      nombreLlave_ = archivos->llave;
      txtllave->setText(nombreLlave_);
      rutaLlave_ = RutaEnCarpetaDatos(sesion_, nombreLlave_).value_or(QString());
      txtContraseña->setText(DescifraSecreto(sesion_, archivos->clave));
    }
  } catch (const ErrorBD& e) {
    if (sesion_.mensajes)
      sesion_.mensajes->Muestra(QStringLiteral("No se pudieron leer las series: ") + e.texto, kTituloAplicacion,
                                Icono::Critico);
  }
  if (!archivoCer.isEmpty()) {
    if (rutaCertificado_.isEmpty() || !QFileInfo::exists(rutaCertificado_) || !CertificadoValido(rutaCertificado_))
      LimpiaArchivos();
    else
      TxtArchiCerti->setText(archivoCer);
  }
  const bool sinPosponer = NVeces < 1;
  Label1->setText(sinPosponer ? QStringLiteral("Es necesario firmar el acuerdo con DFacture para poder continuar.")
                              : kInstruccion);
  cmdAceptar->move(TwipsAPixeles(sinPosponer ? 3960 : 2760), cmdAceptar->y());
  cmdCancelar->move(TwipsAPixeles(sinPosponer ? 8000 : 4560), cmdCancelar->y());
  cmdCancelar->setVisible(!sinPosponer);
}

bool frmManifiestoDfacture::validainformacion() {
  if (!sesion_.mensajes) return true;
  for (QLineEdit* c : {txtllave, TxtCertificado, TxtArchiCerti, txtContraseña})
    if (ValidaCampoRequerido(*sesion_.mensajes, *c)) return true;
  if (!QFileInfo::exists(rutaCertificado_) || !QFileInfo::exists(rutaLlave_)) return true;
  return !PruebaLlaveCertificadoRutas(*sesion_.mensajes, rutaCertificado_, rutaLlave_, txtContraseña->text());
}

void frmManifiestoDfacture::cmdFirmar_Click() {
  if (validainformacion()) return;
  const ResultadoManifiesto r =
      EnviaManifiestoDfacture(sesion_, rutaLlave_, txtContraseña->text(), SRfcCliente, SNombreContribuyente);
  FirmoManifiesto = r.firmado;
  cmdAceptar->setEnabled(r.firmado);
  cmdCancelar->setEnabled(!r.firmado);
  if (r.firmado) {
    if (abrePdf) abrePdf(r.archivo);
  } else if (sesion_.mensajes) {
    sesion_.mensajes->Muestra(r.error, QStringLiteral("Error al Firmar acuerdo"), Icono::Critico);
  }
}

bool AbreManifiestoDfacture(Sesion& sesion, QWidget* padre, const std::function<void(frmManifiestoDfacture&)>& prepara) {
  frmManifiestoDfacture f(sesion, padre);
  f.SRfcCliente = sesion.sRFCContribuyente;
  f.SNombreContribuyente = sesion.sContribuyente;
  f.NVeces = 1;
  if (prepara) prepara(f);
  // "He leído y acepto" and "Más tarde" hide the form, which ends exec().
  f.exec();
  return f.FirmoManifiesto;
}
