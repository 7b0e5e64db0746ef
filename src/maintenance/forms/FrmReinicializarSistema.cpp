#include "maintenance/forms/FrmReinicializarSistema.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "maintenance/forms/FormasMantenimiento.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/CajaRfc.h"
#include "shell/forms/UtileriasControles.h"

namespace {
const QString kTitulo = QStringLiteral("Reinicilizar Sistema...");
const QString kAviso = QStringLiteral("escriba los datos como aparece en su Certificado de Sello Digital");

QLineEdit* Caja(QWidget* padre, const char* nombre, const QString& etiqueta, int izquierda, int arriba, int ancho) {
  auto* l = new QLabel(etiqueta, padre);
  l->setGeometry(RectTwips(izquierda, arriba, 1740, 285));
  auto* c = new QLineEdit(padre);
  c->setObjectName(QString::fromLatin1(nombre));
  c->setGeometry(RectTwips(izquierda + 1800, arriba, ancho, 300));
  // Typed in capitals, as the certificate writes them.
  QObject::connect(c, &QLineEdit::textEdited, c, [c](const QString& t) {
    const int pos = c->cursorPosition();
    c->setText(t.toUpper());
    c->setCursorPosition(pos);
  });
  return c;
}
}  // namespace

FrmReinicializarSistema::FrmReinicializarSistema(Sesion& sesion, QWidget* padre)
    : QWidget(padre), sesion_(sesion), cambio_(std::make_unique<CambioContribuyente>(sesion)) {
  setObjectName(QStringLiteral("FrmReinicializarSistema"));
  setWindowTitle(QStringLiteral(" Reinicializar Sistema"));
  const int ancho = 8400;
  auto* superior = new QGroupBox(QStringLiteral("Modificar Datos de Razón Social Principal"), this);
  superior->setGeometry(RectTwips(120, 60, ancho - 240, 2580));
  QFont negrita = superior->font();
  negrita.setBold(true);
  superior->setFont(negrita);
  txtContribuyente = Caja(superior, "txtContribuyente", QStringLiteral("*Contribuyente:"), 240, 420, 6000);
  txtRFC = Caja(superior, "txtRFC", QStringLiteral("*RFC:"), 240, 840, 2400);
  CajaRfc(*txtRFC);  // typed or pasted: capitals, no blanks around, never cut
  auto* aviso = new QLabel(kAviso, superior);
  aviso->setGeometry(RectTwips(240, 1320, 7800, 285));
  auto* actualizar = new QPushButton(QStringLiteral("Actualizar"), superior);
  actualizar->setObjectName(QStringLiteral("CmdActualizarContribuyente"));
  actualizar->setToolTip(QStringLiteral("Actualiza los Datos de Razón Social"));
  actualizar->setGeometry(RectTwips(6480, 1800, 1440, 435));

  marcoEmpresas_ = new QGroupBox(QStringLiteral("Modificar Datos de Razón Social de Empresas Registradas."), this);
  marcoEmpresas_->setFont(negrita);
  marcoEmpresas_->setGeometry(RectTwips(120, 2700, ancho - 240, 2925));
  DGEmpresas = new QTableWidget(0, 3, marcoEmpresas_);
  DGEmpresas->setObjectName(QStringLiteral("DGEmpresas"));
  DGEmpresas->setHorizontalHeaderLabels({QStringLiteral("CONTRIBUYENTE"), QStringLiteral("RFC"), QStringLiteral("BD")});
  DGEmpresas->setGeometry(RectTwips(240, 300, 7680, 1380));
  DGEmpresas->verticalHeader()->hide();
  DGEmpresas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DGEmpresas->setSelectionBehavior(QAbstractItemView::SelectRows);
  DGEmpresas->setColumnWidth(0, TwipsAPixeles(4700));
  DGEmpresas->setColumnWidth(1, TwipsAPixeles(1500));
  DGEmpresas->setColumnWidth(2, TwipsAPixeles(1300));
  auto* pista = new QLabel(QStringLiteral("Presione doble clic en la Empresa a Modificar..."), marcoEmpresas_);
  pista->setGeometry(RectTwips(240, 1720, 7000, 255));
  txtContribuyenteMultiContribuyente =
      Caja(marcoEmpresas_, "txtContribuyenteMultiContribuyente", QStringLiteral("*Contribuyente"), 240, 2040, 6000);
  txtRFCMultiContribuyente = Caja(marcoEmpresas_, "txtRFCMultiContribuyente", QStringLiteral("*RFC"), 240, 2400, 2400);
  TxtDB = new QLineEdit(marcoEmpresas_);
  TxtDB->setObjectName(QStringLiteral("TxtDB"));
  TxtDB->hide();
  auto* actualizarEmpresa = new QPushButton(QStringLiteral("Actualizar"), marcoEmpresas_);
  actualizarEmpresa->setObjectName(QStringLiteral("CmdActualizarMultiContribuyente"));
  actualizarEmpresa->setToolTip(QStringLiteral("Actualiza los Datos de Razón Social de la Empresa Seleccionada"));
  actualizarEmpresa->setGeometry(RectTwips(6480, 2340, 1440, 435));

  // Only the two frames' captions are bold.
  for (QGroupBox* marco : {superior, marcoEmpresas_})
    for (QWidget* w : marco->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setFont(font());
  connect(actualizar, &QPushButton::clicked, this, &FrmReinicializarSistema::ActualizarContribuyente);
  connect(actualizarEmpresa, &QPushButton::clicked, this, &FrmReinicializarSistema::ActualizarMultiContribuyente);
  connect(DGEmpresas, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) { EligeEmpresa(fila); });
  MostrarBD();
  OrdenTabulador::SigueLaPantalla(*this);
}

FrmReinicializarSistema::~FrmReinicializarSistema() = default;

void FrmReinicializarSistema::MostrarBD() {
  const bool multi = cambio_->Edicion().multiempresa;
  setFixedSize(TwipsAPixeles(8400), TwipsAPixeles(multi ? 5745 : 2760));
  resize(size());  // the child window opens at this size
  marcoEmpresas_->setVisible(multi);
  QString nombre, rfc;
  std::vector<EmpresaRegistrada> empresas;
  try {
    cambio_->Carga(&nombre, &rfc, &empresas);
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(QStringLiteral("MostrarBD Ocurrió un error: ") + e.texto +
                                  QStringLiteral(", inténtelo nuevamente"),
                              kTitulo, Icono::Informacion);
  }
  txtContribuyente->setText(nombre);
  txtRFC->setText(rfc);
  DGEmpresas->setRowCount(static_cast<int>(empresas.size()));
  for (int i = 0; i < static_cast<int>(empresas.size()); ++i) {
    DGEmpresas->setItem(i, 0, new QTableWidgetItem(empresas[i].contribuyente));
    DGEmpresas->setItem(i, 1, new QTableWidgetItem(empresas[i].rfc));
    DGEmpresas->setItem(i, 2, new QTableWidgetItem(empresas[i].bd));
  }
  txtContribuyenteMultiContribuyente->clear();
  txtRFCMultiContribuyente->clear();
  TxtDB->clear();
}

void FrmReinicializarSistema::EligeEmpresa(int fila) {
  if (fila < 0 || fila >= DGEmpresas->rowCount()) return;
  if (fila == 0) {
    sesion_.mensajes->Muestra(
        QStringLiteral("Para Modificar la Razón Social Principal Modifique los datos en la Parte Superior."), kTitulo,
        Icono::Exclamacion);
    txtContribuyenteMultiContribuyente->clear();
    txtRFCMultiContribuyente->clear();
    TxtDB->clear();
    return;
  }
  txtContribuyenteMultiContribuyente->setText(DGEmpresas->item(fila, 0)->text());
  txtRFCMultiContribuyente->setText(DGEmpresas->item(fila, 1)->text());
  TxtDB->setText(DGEmpresas->item(fila, 2)->text());
}

bool FrmReinicializarSistema::RfcValido(QLineEdit* caja) {
  if (!ValidaRFC(caja->text())) {
    caja->setStyleSheet({});
    return true;
  }
  caja->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 128)"));
  sesion_.mensajes->Muestra(QStringLiteral("Configuración del RFC no válida"), QStringLiteral("YOQFAC (validando RFC)"),
                            Icono::Exclamacion);
  caja->setFocus();
  return false;
}

void FrmReinicializarSistema::ActualizarContribuyente() {
  if (ValidaCampoRequerido(*sesion_.mensajes, *txtContribuyente) || ValidaCampoRequerido(*sesion_.mensajes, *txtRFC))
    return;
  if (!RfcValido(txtRFC)) return;
  if (cambio_->ActualizaPrincipal(txtContribuyente->text(), txtRFC->text())) TerminaPrograma(sesion_);
}

void FrmReinicializarSistema::ActualizarMultiContribuyente() {
  if (ValidaCampoRequerido(*sesion_.mensajes, *txtContribuyenteMultiContribuyente) ||
      ValidaCampoRequerido(*sesion_.mensajes, *txtRFCMultiContribuyente))
    return;
  if (!RfcValido(txtRFCMultiContribuyente)) return;
  if (TxtDB->text().trimmed().isEmpty()) {
    // No company chosen: the main taxpayer is written from the upper boxes, and
    // those are the values checked for duplicates.
    if (!RfcValido(txtRFC)) return;
    if (cambio_->ActualizaPrincipal(txtContribuyente->text(), txtRFC->text()))
      TerminaPrograma(sesion_);
    return;
  }
  if (cambio_->ActualizaEmpresa(TxtDB->text(), txtContribuyenteMultiContribuyente->text(),
                                txtRFCMultiContribuyente->text()))
    MostrarBD();
}
