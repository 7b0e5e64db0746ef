#include "maintenance/forms/FrmRespaldoYOQ.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "maintenance/ComandosMantenimiento.h"
#include "maintenance/Respaldo.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"

namespace {
const QString kTitulo = QStringLiteral("YOQFAC");
const QString kFiltro = QStringLiteral("Respaldo (*.bak)");
}  // namespace

FrmRespaldoYOQ::FrmRespaldoYOQ(Sesion& sesion, QWidget* padre) : QWidget(padre), sesion_(sesion) {
  setObjectName(QStringLiteral("FrmRespaldoYOQ"));
  setWindowTitle(QStringLiteral("Restaurar/Respaldar Base de Datos TRAMELOX"));
  // Wider than the original 4710 twips so that the terms show whole.
  setFixedSize(TwipsAPixeles(5700), TwipsAPixeles(3540));
  resize(size());  // the child window opens at this size

  auto* titulo = new QLabel(QStringLiteral("Seleccione la opción que desee realizar:"), this);
  titulo->setGeometry(RectTwips(120, 60, 5460, 255));
  titulo->setAlignment(Qt::AlignCenter);
  QFont negrita = titulo->font();
  negrita.setBold(true);
  titulo->setFont(negrita);

  OptRespaldo = new QRadioButton(QStringLiteral("Respaldar Base de Datos"), this);
  OptRespaldo->setObjectName(QStringLiteral("OptRespaldo"));
  OptRespaldo->setToolTip(QStringLiteral("Crea un Respaldo de la Base de Datos"));
  OptRespaldo->setGeometry(RectTwips(120, 420, 2895, 300));
  auto* cmdRespaldar = new QPushButton(this);
  cmdRespaldar->setObjectName(QStringLiteral("CmdRespaldar"));
  cmdRespaldar->setToolTip(QStringLiteral("Almacenar Respaldo"));
  cmdRespaldar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  cmdRespaldar->setGeometry(RectTwips(4710, 330, 855, 495));

  OptRestaurar = new QRadioButton(QStringLiteral("Restaurar Base de Datos"), this);
  OptRestaurar->setObjectName(QStringLiteral("OptRestaurar"));
  OptRestaurar->setToolTip(QStringLiteral("Restaura su Base de Datos a un Estado Anterior"));
  OptRestaurar->setGeometry(RectTwips(120, 960, 2895, 300));
  auto* cmdRestaurar = new QPushButton(this);
  cmdRestaurar->setObjectName(QStringLiteral("CmdRestaurar"));
  cmdRestaurar->setToolTip(QStringLiteral("Restaurar Base de Datos"));
  cmdRestaurar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  cmdRestaurar->setGeometry(RectTwips(4710, 870, 855, 495));

  auto* frameTerminos = new QGroupBox(this);
  frameTerminos->setObjectName(QStringLiteral("FrameTerminos"));
  frameTerminos->setGeometry(RectTwips(120, 1440, 5460, 1980));
  LblAdvertencia = new QLabel(QStringLiteral("A D V E R T E N C I A !!"), frameTerminos);
  LblAdvertencia->setObjectName(QStringLiteral("LblAdvertencia"));
  LblAdvertencia->setAlignment(Qt::AlignCenter);
  LblAdvertencia->setFont(negrita);
  LblAdvertencia->setGeometry(RectTwips(60, 120, 5340, 255));
  const struct {
    QCheckBox** caja;
    const char* nombre;
    const char* texto;
    bool marcada;
  } cajas[] = {{&ChkAcepto1, "ChkAcepto1", "Ya hice el Respaldo de la Base de Datos.", true},
               {&ChkAcepto2, "ChkAcepto2", "Se Eliminara TODA la Base de Datos Anterior.", true},
               {&ChkAcepto3, "ChkAcepto3", "Se Restaurara la BD por el Respaldo Seleccionado.", true},
               {&ChkAcepto, "ChkAcepto", "Acepto Restaurar", false}};
  int arriba = 450;
  for (const auto& c : cajas) {
    *c.caja = new QCheckBox(QString::fromUtf8(c.texto), frameTerminos);
    (*c.caja)->setObjectName(QString::fromLatin1(c.nombre));
    (*c.caja)->setChecked(c.marcada);
    (*c.caja)->setGeometry(RectTwips(240, arriba, 5100, 300));
    arriba += 360;
  }
  ChkAcepto->setToolTip(QStringLiteral("Acepto los Terminos Anteriores"));
  OptRespaldo->setChecked(true);
  ModoRestaurar(false);

  connect(OptRespaldo, &QRadioButton::clicked, this, [this] { ModoRestaurar(false); });
  connect(OptRestaurar, &QRadioButton::clicked, this, [this] { ModoRestaurar(true); });
  connect(cmdRespaldar, &QPushButton::clicked, this, &FrmRespaldoYOQ::Respaldar);
  connect(cmdRestaurar, &QPushButton::clicked, this, &FrmRespaldoYOQ::Restaurar);

  eligeDestino = [this](const QString& propuesto) {
    return QFileDialog::getSaveFileName(this, QStringLiteral("Guardar respaldo"), propuesto, kFiltro);
  };
  eligeOrigen = [this] {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Restaurar respaldo"), QDir::homePath(), kFiltro);
  };
  OrdenTabulador::SigueLaPantalla(*this);
}

FrmRespaldoYOQ::~FrmRespaldoYOQ() {
  // The private copy in the data folder is not kept once the form closes.
  if (!ArchivoRespaldo.isEmpty()) QFile::remove(ArchivoRespaldo);
}

void FrmRespaldoYOQ::ModoRestaurar(bool restaurar) {
  for (QWidget* w : std::initializer_list<QWidget*>{LblAdvertencia, ChkAcepto1, ChkAcepto2, ChkAcepto3, ChkAcepto})
    w->setEnabled(restaurar);
}

void FrmRespaldoYOQ::Respaldar() {
  if (!OptRespaldo->isChecked()) {
    sesion_.mensajes->Muestra(QStringLiteral("Seleccione la Opción Respaldar Base de Datos"), kTitulo, Icono::Exclamacion);
    return;
  }
  if (!ArchivoRespaldo.isEmpty()) QFile::remove(ArchivoRespaldo);
  ArchivoRespaldo.clear();
  const ResultadoRespaldo r = CrearRespaldo(sesion_);
  if (!r.creado) {
    sesion_.mensajes->Muestra(QStringLiteral("No se pudo Generar el Respaldo .bak desde SQL a la carpeta Backup, Error: ") +
                                  r.numero + QStringLiteral(" :") + r.descripcion + QStringLiteral(" "),
                              kTitulo, Icono::Exclamacion);
    sesion_.mensajes->Muestra(QStringLiteral("No se pudo generar el Respaldo .bak en la carpeta backup de SQL "), kTitulo,
                              Icono::Exclamacion);
    return;
  }
  ArchivoRespaldo = r.archivo;
  const QString destino = eligeDestino(QDir::home().filePath(QStringLiteral("KESTRALIM")));
  if (destino.isEmpty()) return;
  UbicarRespaldo(sesion_, ArchivoRespaldo, destino);
}

void FrmRespaldoYOQ::Restaurar() {
  if (!OptRestaurar->isChecked()) {
    sesion_.mensajes->Muestra(QStringLiteral("Seleccione la Opción Restaurar Base de Datos"), kTitulo, Icono::Exclamacion);
    return;
  }
  if (!ChkAcepto->isChecked()) {
    sesion_.mensajes->Muestra(
        QStringLiteral("Seleccione la opción de < Acepto Restaurar > para restaurar la Base de Datos"), kTitulo,
        Icono::Exclamacion);
    return;
  }
  const QString archivo = eligeOrigen();
  if (archivo.isEmpty()) return;
  if (RestauraDesdeForma(sesion_, archivo) == Desenlace::Termina) emit terminar();
}
