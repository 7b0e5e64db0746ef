#include "capture/cartaporte/forms/frmComplementoCartaPorteMaritimoContenedores.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "capture/cartaporte/SeccionesTransporte.h"
#include "capture/cartaporte/forms/ControlesSubformaCP.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/UtileriasControles.h"

using namespace SeccionesTransporte;

frmComplementoCartaPorteMaritimoContenedores::frmComplementoCartaPorteMaritimoContenedores(Sesion& sesion, QWidget* padre)
    : SubformaTransporteCP(sesion, padre, QStringLiteral("Carta Porte - Transporte Marítimo - Contenedor")) {
  setObjectName(QStringLiteral("frmComplementoCartaPorteMaritimoContenedores"));
  TxtMatriculaContenedor = Nuevo<QLineEdit>(this, "TxtMatriculaContenedor");
  TxtMatriculaContenedor->setMaxLength(15);
  TxtMatriculaContenedor->setToolTip(QStringLiteral(
      "Atributo requerido para expresar la matrícula o número de identificación del contenedor marítimo donde se "
      "transportan los bienes o mercancías, el cual está integrado por el código del propietario, el número de serie y "
      "el dígito de control."));
  CmbTipoContenedor = Combo(this, "CmbTipoContenedor", false);
  CmbTipoContenedor->setToolTip(QStringLiteral(
      "Atributo requerido para registrar la clave de identificación para el tipo de contenedor marítimo donde se "
      "transportan los bienes o mercancías."));
  TxtNumPrecinto = Nuevo<QLineEdit>(this, "TxtNumPrecinto");
  TxtNumPrecinto->setMaxLength(20);
  TxtNumPrecinto->setToolTip(QStringLiteral(
      "Atributo opcional para registrar el número de sello o precinto de los contenedores marítimos que son utilizados "
      "para transportar los bienes o mercancías."));
  const std::pair<const char*, QWidget*> filas[] = {{"* Matrícula Contenedor:", TxtMatriculaContenedor},
                                                    {"* Tipo Contenedor:", CmbTipoContenedor},
                                                    {"Número Precinto:", TxtNumPrecinto}};
  int f = 0;
  for (const auto& [texto, control] : filas) {
    campos_->addWidget(new QLabel(QString::fromUtf8(texto), this), f, 0);
    campos_->addWidget(control, f++, 1);
  }
  TxtMatriculaContenedor->installEventFilter(this);
  TxtNumPrecinto->installEventFilter(this);
  connect(cmdAgregar, &QPushButton::clicked, this, [this] { cmdAgregar_Click(); });
}

bool frmComplementoCartaPorteMaritimoContenedores::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    if (o == TxtMatriculaContenedor) TxtMatriculaContenedor_LostFocus();
    else if (o == TxtNumPrecinto) TxtNumPrecinto_LostFocus();
  }
  return SubformaTransporteCP::eventFilter(o, e);
}

void frmComplementoCartaPorteMaritimoContenedores::TxtMatriculaContenedor_LostFocus() {
  if (!ValidaTextoPatron(*TxtMatriculaContenedor, QStringLiteral("^([^|]{11,15})$")))
    Aviso(QStringLiteral("Valor de Matricula Conenedor no válido, mínimo 11 caracteres máximo 15 caracteres"),
          kTituloAplicacion);
}

void frmComplementoCartaPorteMaritimoContenedores::TxtNumPrecinto_LostFocus() {
  if (!ValidaTextoPatron(*TxtNumPrecinto, QStringLiteral("^([^|]{5,20})$")))
    Aviso(QStringLiteral("Valor de Número Precinto no válido, mínimo 5 caracteres máximo 20 caracteres"), kTituloAplicacion);
}

void frmComplementoCartaPorteMaritimoContenedores::Form_Load() {
  LlenaLista(*CmbTipoContenedor, "SELECT C_CONTENEDORMARITIMO, DESCRIPCION FROM CAT_CONTENEDORMARITIMO_CP");
  cmdAgregar->setText(QStringLiteral("Agregar"));
  if (FOLIOCP == 0 || Partida == 0) return;
  if (const auto r = LeePartida(sesion_, kContenedorMaritimo, FOLIOCP, {}, Partida)) {
    TxtMatriculaContenedor->setText(r->value(QStringLiteral("MATRICULACONTENEDOR")).toString());
    SeleccionaItemPorClaveEspacio(*CmbTipoContenedor, r->value(QStringLiteral("TIPOCONTENEDOR")).toString());
    TxtNumPrecinto->setText(r->value(QStringLiteral("NUMPRECINTO")).toString());
  }
  cmdAgregar->setText(QStringLiteral("Guardar"));
}

void frmComplementoCartaPorteMaritimoContenedores::cmdAgregar_Click() {
  if (TxtMatriculaContenedor->text().trimmed().isEmpty()) {
    Aviso(QStringLiteral("Valor de Matricula Contenedor es requerido"), kTituloAplicacion);
    return;
  }
  if (CmbTipoContenedor->currentText().trimmed().isEmpty()) {
    Aviso(QStringLiteral("Valor de Tipo Contenedor es requerido"), kTituloAplicacion);
    return;
  }
  if (const QString rechazo = SubformaCP::ClaveFueraDeCatalogo(sesion_, *CmbTipoContenedor); !rechazo.isEmpty()) {
    Aviso(rechazo, kTituloAplicacion);
    return;
  }
  try {
    GuardaPartida(sesion_, kContenedorMaritimo, FOLIOCP, {}, FOLIOCP == 0 ? 0 : Partida,
                  {{QStringLiteral("MATRICULACONTENEDOR"), TxtMatriculaContenedor->text().trimmed()},
                   {QStringLiteral("TIPOCONTENEDOR"), ObtenerClaveComboEspacio(*CmbTipoContenedor)},
                   {QStringLiteral("NUMPRECINTO"), TxtNumPrecinto->text().trimmed()}});
  } catch (const ErrorBD& e) {
    Aviso(e.texto, kTituloAplicacion);
    return;
  }
  Guardado();
}
