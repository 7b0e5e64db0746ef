/*
 * Edits one container row, identified by the capture's folio, the car's number and the container's
 * number within that car. The opener sets those three values first; Form_Load then either leaves
 * the boxes for a new container or fills them from the stored row. cmdAgregar_Click validates and
 * writes the row, then calls Guardado. The car itself is never written here, so a container can be
 * stored before its car.
 */
#include "capture/cartaporte/forms/frmComplementoCartaPorteFerroviarioCarroContenedor.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "capture/cartaporte/SeccionesTransporte.h"
#include "capture/cartaporte/forms/ControlesSubformaCP.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "platform/db/Conexion.h"

using namespace SeccionesTransporte;

frmComplementoCartaPorteFerroviarioCarroContenedor::frmComplementoCartaPorteFerroviarioCarroContenedor(Sesion& sesion,
                                                                                                   QWidget* padre)
    : SubformaTransporteCP(sesion, padre, QStringLiteral("Carta Porte - Trasporte Ferroviario - Carro - Contenedor")) {
  setObjectName(QStringLiteral("frmComplementoCartaPorteFerroviarioCarroContenedor"));
  CmbTipoContenedor = Combo(this, "CmbTipoContenedor", false);
  CmbTipoContenedor->setToolTip(QStringLiteral(
      "Atributo requerido para registrar la clave de identificación para el tipo de contenedor marítimo donde se "
      "transportan los bienes o mercancías."));
  TxtPesoContenedorVacio = Nuevo<CajaNumero>(this, "TxtPesoContenedorVacio");
  TxtPesoNetoMercancia = Nuevo<CajaNumero>(this, "TxtPesoNetoMercancia");
  for (CajaNumero* n : {TxtPesoContenedorVacio, TxtPesoNetoMercancia}) n->setFormato(QStringLiteral("#,##0.000"));
  const std::pair<const char*, QWidget*> filas[] = {{"* Tipo Contenedor:", CmbTipoContenedor},
                                                    {"* Peso Contenedor Vacío:", TxtPesoContenedorVacio},
                                                    {"* Peso Neto Mercancía:", TxtPesoNetoMercancia}};
  int f = 0;
  for (const auto& [texto, control] : filas) {
    campos_->addWidget(new QLabel(QString::fromUtf8(texto), this), f, 0);
    campos_->addWidget(control, f++, 1);
  }
  connect(cmdAgregar, &QPushButton::clicked, this, [this] { cmdAgregar_Click(); });
}

// PartidaCarroContenedor 0 means a new container: the list is filled, the button keeps the text
// Agregar and nothing is read. With any other number the list must still be filled first, so that
// the stored key can be selected in it.
void frmComplementoCartaPorteFerroviarioCarroContenedor::Form_Load() {
  LlenaLista(*CmbTipoContenedor, ListaComplemento::TipoContenedorCP);
  cmdAgregar->setText(QStringLiteral("Agregar"));
  if (PartidaCarroContenedor == 0) return;
  cmdAgregar->setText(QStringLiteral("Guardar"));
  // The car's number is part of the search because container numbers repeat between cars:
  // container 1 of car 2 is not container 1 of car 3. If no row is found the boxes stay as they
  // are.
  if (const auto r = LeePartida(sesion_, kContenedorCarro, FOLIOCP,
                                {{QStringLiteral("PARTIDATRANSPFERROVCARRO"), PartidaCarro}}, PartidaCarroContenedor)) {
    SubformaCP::SeleccionaClave(*CmbTipoContenedor, r->value(QStringLiteral("TIPOCONTENEDOR")).toString());
    TxtPesoContenedorVacio->setValor(Decimal::DeVariant(r->value(QStringLiteral("PESOCONTENEDORVACIO"))));
    TxtPesoNetoMercancia->setValor(Decimal::DeVariant(r->value(QStringLiteral("PESONETOMERCANCIA"))));
  }
}

void frmComplementoCartaPorteFerroviarioCarroContenedor::cmdAgregar_Click() {
  const QString titulo = QStringLiteral("Validando Contenedor");
  if (CmbTipoContenedor->currentText().isEmpty()) {
    Aviso(QStringLiteral("Debe selecionar un valor para Tipo Contenedor"), titulo);
    return;
  }
  // An empty string means the key was accepted; otherwise it holds the text to show.
  if (const QString rechazo = SubformaCP::ClaveFueraDeCatalogo(sesion_, *CmbTipoContenedor); !rechazo.isEmpty()) {
    Aviso(rechazo, titulo);
    return;
  }
  if (TxtPesoContenedorVacio->Valor().EsCero()) {
    Aviso(QStringLiteral("Debe ingresar un valor para Peso Contenedor Vacío"), titulo);
    return;
  }
  if (TxtPesoNetoMercancia->Valor().EsCero()) {
    Aviso(QStringLiteral("Debe ingresar un valor para Peso Neto Mercancía"), titulo);
    return;
  }
  try {
    // Opened on its own for a car not saved yet: the number that car will take.
    const int carro = PartidaCarro != 0 ? PartidaCarro : SiguientePartida(sesion_, kCarro, FOLIOCP, {});
    // The returned number is kept, so a second save from the same dialog goes to the row just
    // written. For example, a new container enters with 0; if 1 comes back, the next save passes 1
    // and does not add another. Both weights are rounded to the three decimals of their format.
    PartidaCarroContenedor =
        GuardaPartida(sesion_, kContenedorCarro, FOLIOCP, {{QStringLiteral("PARTIDATRANSPFERROVCARRO"), carro}},
                      PartidaCarroContenedor,
                      {{QStringLiteral("TIPOCONTENEDOR"), ObtenerClaveComboEspacio(*CmbTipoContenedor)},
                       {QStringLiteral("PESOCONTENEDORVACIO"), QVariant::fromValue(TxtPesoContenedorVacio->Valor().Redondea(3))},
                       {QStringLiteral("PESONETOMERCANCIA"), QVariant::fromValue(TxtPesoNetoMercancia->Valor().Redondea(3))}});
  } catch (const ErrorBD& e) {
    Aviso(e.texto, titulo);
    return;
  }
  // Reached only after the row is stored; the failed checks and the database error return earlier
  // and leave the dialog open for correction.
  Guardado();
}
