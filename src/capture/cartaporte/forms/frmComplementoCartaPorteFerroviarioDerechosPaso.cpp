/*
 * Edits one right-of-way row of the capture: its kind, a key of a catalog, and the kilometres
 * paid. The kind's combo is disabled for typing, so its value comes from the stored row or from
 * the shared catalog selector, which the search button opens. Changes of the combo's text go back
 * through the selector to complete a bare key. cmdAgregar_Click takes the key out of the text,
 * checks it against the catalog table and saves the row under Partida.
 */
#include "capture/cartaporte/forms/frmComplementoCartaPorteFerroviarioDerechosPaso.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "capture/cartaporte/SeccionesTransporte.h"
#include "capture/cartaporte/forms/ControlesSubformaCP.h"
#include "capture/cartaporte/forms/frmSeleccionCatalogoCP.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"

using namespace SeccionesTransporte;

frmComplementoCartaPorteFerroviarioDerechosPaso::frmComplementoCartaPorteFerroviarioDerechosPaso(
    Sesion& sesion, frmSeleccionCatalogoCP* selector, QWidget* padre)
    : SubformaTransporteCP(sesion, padre, QStringLiteral("Carta Porte - Trasporte Ferroviario - Derechos De Paso")),
      selector_(selector) {
  setObjectName(QStringLiteral("frmComplementoCartaPorteFerroviarioDerechosPaso"));
  CmbTipoDerechoDePaso = Combo(this, "CmbTipoDerechoDePaso");
  CmbTipoDerechoDePaso->setEnabled(false);
  CmbTipoDerechoDePaso->setMinimumWidth(TwipsAPixeles(4500));
  CmbTipoDerechoDePaso->setToolTip(QStringLiteral(
      "Atributo requerido para registrar el valor de la clave del derecho de paso pagado por el transportista en las "
      "vías férreas de las cuales no es concesionario o asignatario."));
  CmdBuscarrTipoDerechoPaso = Nuevo<QPushButton>(this, "CmdBuscarrTipoDerechoPaso");
  CmdBuscarrTipoDerechoPaso->setText(QStringLiteral("B"));
  QFont negrita = CmdBuscarrTipoDerechoPaso->font();
  negrita.setBold(true);
  CmdBuscarrTipoDerechoPaso->setFont(negrita);
  TxtKilometrajePagado = Nuevo<CajaNumero>(this, "TxtKilometrajePagado");
  TxtKilometrajePagado->setFormato(QStringLiteral("#,##0.00"));
  TxtKilometrajePagado->setToolTip(QStringLiteral(
      "Atributo requerido para registrar el total de kilómetros pagados por el transportista en las vías férreas de "
      "las cuales no es concesionario o asignatario con el derecho de paso."));
  campos_->addWidget(new QLabel(QStringLiteral("* Tipo Derecho De Paso:"), this), 0, 0);
  campos_->addWidget(CmbTipoDerechoDePaso, 0, 1);
  campos_->addWidget(CmdBuscarrTipoDerechoPaso, 0, 2);
  campos_->addWidget(new QLabel(QStringLiteral("* Kilometraje Pagado:"), this), 1, 0);
  campos_->addWidget(TxtKilometrajePagado, 1, 1);
  connect(CmbTipoDerechoDePaso, &ComboCaptura::cambio, this, [this] { CmbTipoDerechoDePaso_Change(); });
  // Both signals lead to the same handler, so one change may run it twice; it has to tolerate
  // repeated calls.
  connect(CmbTipoDerechoDePaso, &QComboBox::currentTextChanged, this, [this] { CmbTipoDerechoDePaso_Change(); });
  connect(CmdBuscarrTipoDerechoPaso, &QPushButton::clicked, this, [this] { CmdBuscarrTipoDerechoPaso_Click(); });
  connect(cmdAgregar, &QPushButton::clicked, this, [this] { cmdAgregar_Click(); });
}

// Partida has to be set before this call. With 0 the form stays blank for a new row; otherwise the
// stored key and kilometres are loaded and the button reads Guardar.
void frmComplementoCartaPorteFerroviarioDerechosPaso::Form_Load() {
  LlenaLista(*CmbTipoDerechoDePaso, ListaComplemento::DerechoDePasoCP);
  cmdAgregar->setText(QStringLiteral("Agregar"));
  if (Partida == 0) return;
  cmdAgregar->setText(QStringLiteral("Guardar"));
  if (const auto r = LeePartida(sesion_, kDerechoDePaso, FOLIOCP, {}, Partida)) {
    SubformaCP::SeleccionaClave(*CmbTipoDerechoDePaso, r->value(QStringLiteral("TIPODEDERECHOSDEPASO")).toString());
    TxtKilometrajePagado->setValor(Decimal::DeVariant(r->value(QStringLiteral("KILOMETRAJEPAGADO"))));
  }
}

// Only a bare key goes to the selector. A text such as "X1" is passed on, while "X1 some
// description" has a blank inside and returns at once, which also stops the handler from running
// on when the selector's own update triggers it again.
void frmComplementoCartaPorteFerroviarioDerechosPaso::CmbTipoDerechoDePaso_Change() {
  const QString texto = CmbTipoDerechoDePaso->currentText();
  if (texto.trimmed().isEmpty() || texto.trimmed().contains(u' ') || !selector_) return;
  selector_->SetComboDisplayValue(CmbTipoDerechoDePaso, 9, texto);
}

// The selector is shared, so its catalog and target combo are set before each exec; otherwise it
// would still point at whatever was asked for last. The number 9 must agree with the one in
// CmbTipoDerechoDePaso_Change.
void frmComplementoCartaPorteFerroviarioDerechosPaso::CmdBuscarrTipoDerechoPaso_Click() {
  if (!selector_) return;
  selector_->CATALOGO = 9;
  selector_->Target = CmbTipoDerechoDePaso;
  selector_->exec();
}

void frmComplementoCartaPorteFerroviarioDerechosPaso::cmdAgregar_Click() {
  if (TxtKilometrajePagado->Valor().EsCero()) {
    Aviso(QStringLiteral("Valor de Kilometraje Pagado es requerido"), kTituloAplicacion);
    return;
  }
  // Trimmed before the key is cut out: with a leading blank, the first section would be empty. "X1
  // some description" gives the key "X1".
  const QString texto = CmbTipoDerechoDePaso->currentText().trimmed();
  if (texto.isEmpty()) {
    Aviso(QStringLiteral("Valor de Tipo Derecho De Paso es requerido"), kTituloAplicacion);
    return;
  }
  // Only a key of the catalog is stored; a text that is none would leave the
  // element without its kind.
  const QString clave = texto.section(u' ', 0, 0);
  // The catalog lookup is inside the try as well, because it queries the database and can fail
  // like the save.
  try {
    if (!EsClaveCatalogo(sesion_, QStringLiteral("CAT_DERECHOSDEPASO_CP"), QStringLiteral("C_DERECHOSDEPASO"), clave)) {
      Aviso(QStringLiteral("El valor de Tipo Derecho De Paso no es una clave del catálogo de Derechos De Paso"),
            kTituloAplicacion);
      return;
    }
    // The empty key list fits a row that hangs directly from the capture, unlike a container,
    // which also needs its car. Partida is 0 for a new row, and the kilometres are rounded to the
    // two decimals of the box's format.
    GuardaPartida(sesion_, kDerechoDePaso, FOLIOCP, {}, Partida,
                  {{QStringLiteral("TIPODEDERECHOSDEPASO"), clave},
                   {QStringLiteral("KILOMETRAJEPAGADO"), QVariant::fromValue(TxtKilometrajePagado->Valor().Redondea(2))}});
  } catch (const ErrorBD& e) {
    Aviso(e.texto, kTituloAplicacion);
    return;
  }
  Guardado();
}
