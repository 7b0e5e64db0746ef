/*
 * Edits one rail car of the capture and lists its containers, which are separate rows keyed by the
 * car's number. Form_Load settles that number in partida_, so containers can be added while the
 * car itself has no row yet. The container dialog writes those rows and the grid is read again
 * from the database afterwards. cmdAgregar_Click stores the car under the same number, and done
 * removes the containers of an abandoned new car. FOLIOCP and Partida have to be set before
 * Form_Load.
 */
#include "capture/cartaporte/forms/frmComplementoCartaPorteFerroviarioCarro.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "capture/cartaporte/SeccionesTransporte.h"
#include "capture/cartaporte/forms/ControlesSubformaCP.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteFerroviarioCarroContenedor.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

using namespace SeccionesTransporte;

namespace {
// Heading and width in twips of each grid column. The order must match the field list in
// LLenarGridContenedores, and the click handlers read the car number from column 0 and the
// container number from column 1.
const std::pair<const char*, int> kColumnas[] = {{"PartidaCarro", 1100},
                                                 {"PartidaCarroContenedor", 1100},
                                                 {"Tipo Contenedor", 1400},
                                                 {"Peso Contenedor Vacío", 1800},
                                                 {"Peso Neto Mercancía", 1700}};
}

frmComplementoCartaPorteFerroviarioCarro::frmComplementoCartaPorteFerroviarioCarro(Sesion& sesion, QWidget* padre)
    : SubformaTransporteCP(sesion, padre, QStringLiteral("Carta Porte - Transporte Ferroviario - Carro")) {
  setObjectName(QStringLiteral("frmComplementoCartaPorteFerroviarioCarro"));
  CmbTipoCarro = Combo(this, "CmbTipoCarro", false);
  TxtMatriculaCarro = Nuevo<QLineEdit>(this, "TxtMatriculaCarro");
  TxtMatriculaCarro->setMaxLength(15);
  TxtGuiaCarro = Nuevo<QLineEdit>(this, "TxtGuiaCarro");
  TxtGuiaCarro->setMaxLength(15);
  TxtToneladasNetasCarro = Nuevo<CajaNumero>(this, "TxtToneladasNetasCarro");
  TxtToneladasNetasCarro->setFormato(QStringLiteral("#,##0.000"));
  const std::pair<const char*, QWidget*> filas[] = {{"* Tipo Carro:", CmbTipoCarro},
                                                    {"* Matrícula Carro:", TxtMatriculaCarro},
                                                    {"* Guía Carro:", TxtGuiaCarro},
                                                    {"* Toneladas Netas Carro:", TxtToneladasNetasCarro}};
  int f = 0;
  for (const auto& [texto, control] : filas) {
    campos_->addWidget(new QLabel(QString::fromUtf8(texto), this), f, 0);
    campos_->addWidget(control, f++, 1);
  }
  auto* marco = new QGroupBox(QStringLiteral("Contenedores"), this);
  auto* mv = new QVBoxLayout(marco);
  auto* botones = new QHBoxLayout;
  CmdAgregarContenedor = Nuevo<QPushButton>(marco, "CmdAgregarContenedor");
  CmdModificarContenedor = Nuevo<QPushButton>(marco, "CmdModificarContenedor");
  CmdEliminarContenedor = Nuevo<QPushButton>(marco, "CmdEliminarContenedor");
  const std::pair<QPushButton*, const char*> textos[] = {
      {CmdAgregarContenedor, "Agregar contenedor"}, {CmdModificarContenedor, "Modificar contenedor"},
      {CmdEliminarContenedor, "Eliminar contenedor"}};
  for (const auto& [b, ayuda] : textos) {
    b->setIcon(style()->standardIcon(b == CmdAgregarContenedor    ? QStyle::SP_FileDialogNewFolder
                                     : b == CmdModificarContenedor ? QStyle::SP_FileDialogDetailedView
                                                                   : QStyle::SP_TrashIcon));
    b->setToolTip(QString::fromUtf8(ayuda));
    botones->addWidget(b);
  }
  botones->addStretch(1);
  mv->addLayout(botones);
  GridContenedores = Rejilla(marco, "GridContenedores", 1500);
  GridContenedores->setSelectionMode(QAbstractItemView::SingleSelection);
  GridContenedores->verticalHeader()->setVisible(false);
  GridContenedores->setColumnCount(5);
  QStringList titulos;
  for (const auto& [t, ancho] : kColumnas) titulos << QString::fromUtf8(t);
  GridContenedores->setHorizontalHeaderLabels(titulos);
  // The width in twips is a minimum: a heading that needs more room than its converted width
  // widens the column.
  for (int c = 0; c < 5; ++c)
    GridContenedores->setColumnWidth(
        c, std::max(TwipsAPixeles(kColumnas[c].second), GridContenedores->horizontalHeader()->sectionSizeHint(c)));
  GridContenedores->setRowCount(1);
  // Wide enough for its five columns.
  int ancho = 2 * GridContenedores->frameWidth();
  for (int c = 0; c < 5; ++c) ancho += GridContenedores->columnWidth(c);
  GridContenedores->setMinimumWidth(ancho);
  mv->addWidget(GridContenedores);
  campos_->addWidget(marco, f, 0, 1, 2);

  // Default opener, held in a public member so that it can be replaced. The keys are copied in
  // before Form_Load because that call uses them to find the row, and a database error there is
  // reported without showing the dialog. exec blocks until the dialog closes, so the captured this
  // outlives the callback.
  abreContenedor = [this](int carro, int contenedor) {
    frmComplementoCartaPorteFerroviarioCarroContenedor d(sesion_, this);
    d.sucursal = sucursal;
    d.SERIECP = SERIECP;
    d.FOLIOCP = FOLIOCP;
    d.PartidaCarro = carro;
    d.PartidaCarroContenedor = contenedor;
    d.alGuardar = [this] { LLenarGridContenedores(); };
    try {
      d.Form_Load();
    } catch (const ErrorBD& e) {
      sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
      return;
    }
    d.exec();
  };
  connect(cmdAgregar, &QPushButton::clicked, this, [this] { cmdAgregar_Click(); });
  connect(CmdAgregarContenedor, &QPushButton::clicked, this, [this] { CmdAgregarContenedor_Click(); });
  connect(CmdModificarContenedor, &QPushButton::clicked, this, [this] { CmdModificarContenedor_Click(); });
  connect(CmdEliminarContenedor, &QPushButton::clicked, this, [this] { CmdEliminarContenedor_Click(); });
}

// Partida 0 means a new car. It gets its number here and not at the save, because containers need
// it as part of their key; Partida itself stays 0 and the other methods work with partida_. For
// Partida 3, partida_ becomes 3 and the button reads Guardar.
void frmComplementoCartaPorteFerroviarioCarro::Form_Load() {
  LlenaLista(*CmbTipoCarro, ListaComplemento::TipoCarroCP);
  guardado_ = false;
  nuevo_ = Partida == 0;
  cmdAgregar->setText(nuevo_ ? QStringLiteral("Agregar") : QStringLiteral("Guardar"));
  partida_ = nuevo_ ? NuevaPartidaCarro(sesion_, FOLIOCP) : Partida;
  if (!nuevo_)
    if (const auto r = LeePartida(sesion_, kCarro, FOLIOCP, {}, Partida)) {
      SubformaCP::SeleccionaClave(*CmbTipoCarro, r->value(QStringLiteral("TIPOCARRO")).toString());
      TxtMatriculaCarro->setText(r->value(QStringLiteral("MATRICULACARRO")).toString());
      TxtGuiaCarro->setText(r->value(QStringLiteral("GUIACARRO")).toString());
      TxtToneladasNetasCarro->setValor(Decimal::DeVariant(r->value(QStringLiteral("TONELADASNETASCARRO"))));
    }
  LLenarGridContenedores();
}

// Rebuilds the grid from the stored containers of this car. It also serves as the container
// dialog's alGuardar callback and runs after a deletion, so it has to cope with a grid that
// already holds rows.
void frmComplementoCartaPorteFerroviarioCarro::LLenarGridContenedores() {
  const auto filas = LeePartidas(sesion_, kContenedorCarro, FOLIOCP,
                                 {{QStringLiteral("PARTIDATRANSPFERROVCARRO"), partida_}});
  // setRowCount keeps the items of the rows that remain, so without this the last deleted
  // container would stay visible in the single blank row of an empty list.
  GridContenedores->clearContents();
  GridContenedores->setRowCount(filas.empty() ? 1 : int(filas.size()));
  const char* columnas[] = {"PARTIDATRANSPFERROVCARRO", "PARTIDATRANSPFERROVCONT", "TIPOCONTENEDOR", "PESOCONTENEDORVACIO",
                            "PESONETOMERCANCIA"};
  for (int f = 0; f < int(filas.size()); ++f)
    for (int c = 0; c < 5; ++c) {
      const QVariant v = filas[f].value(QString::fromLatin1(columnas[c]));
      // Columns 3 and 4 are weights, shown with three decimals; the other three appear as stored.
      const QString texto = c >= 3 ? Decimal::DeVariant(v).Texto(3) : v.toString();
      GridContenedores->setItem(f, c, new QTableWidgetItem(texto));
    }
}

// The first check that fails warns and returns, so nothing is written until all have passed.
void frmComplementoCartaPorteFerroviarioCarro::cmdAgregar_Click() {
  const QString titulo = QStringLiteral("Validando Carro");
  // Blanks alone count as no value: the element would carry an empty one.
  if (CmbTipoCarro->currentText().trimmed().isEmpty()) {
    Aviso(QStringLiteral("Debe selecionar un valor para Tipo Carro"), titulo);
    return;
  }
  if (const QString rechazo = SubformaCP::ClaveFueraDeCatalogo(sesion_, *CmbTipoCarro); !rechazo.isEmpty()) {
    Aviso(rechazo, titulo);
    return;
  }
  if (TxtMatriculaCarro->text().trimmed().isEmpty()) {
    Aviso(QStringLiteral("Debe ingresar un valor para Matrícula Carro"), titulo);
    return;
  }
  if (TxtGuiaCarro->text().trimmed().isEmpty()) {
    Aviso(QStringLiteral("Debe ingresar un valor para Guía Carro"), titulo);
    return;
  }
  if (TxtToneladasNetasCarro->Valor().EsCero()) {
    Aviso(QStringLiteral("Debe ingresar un valor para Toneladas Netas Carro"), titulo);
    return;
  }
  try {
    // Saves under partida_, since Partida is still 0 for a new car and containers may already
    // refer to the number it took. The tonnage is rounded to the three decimals of the box's
    // format.
    GuardaPartida(sesion_, kCarro, FOLIOCP, {}, partida_,
                  {{QStringLiteral("TIPOCARRO"), ObtenerClaveComboEspacio(*CmbTipoCarro)},
                   {QStringLiteral("MATRICULACARRO"), TxtMatriculaCarro->text()},
                   {QStringLiteral("GUIACARRO"), TxtGuiaCarro->text()},
                   {QStringLiteral("TONELADASNETASCARRO"), QVariant::fromValue(TxtToneladasNetasCarro->Valor().Redondea(3))}});
  } catch (const ErrorBD& e) {
    Aviso(e.texto, titulo);
    return;
  }
  // Set before Guardado so that done does not take the car for an abandoned one.
  guardado_ = true;
  Guardado();
}

// partida_ is valid before the car is saved, so a container can come first; 0 asks for a new one.
void frmComplementoCartaPorteFerroviarioCarro::CmdAgregarContenedor_Click() {
  if (abreContenedor) abreContenedor(partida_, 0);
}

void frmComplementoCartaPorteFerroviarioCarro::CmdModificarContenedor_Click() {
  const int fila = GridContenedores->currentRow();
  // An empty list still has one blank row, which can be the current one, so the row index alone
  // does not prove that there is a container to open.
  if (EsGridVacio(*GridContenedores->model()) || fila < 0) return;
  if (abreContenedor) abreContenedor(Celda(*GridContenedores, fila, 0).toInt(), Celda(*GridContenedores, fila, 1).toInt());
}

void frmComplementoCartaPorteFerroviarioCarro::CmdEliminarContenedor_Click() {
  const int fila = GridContenedores->currentRow();
  if (EsGridVacio(*GridContenedores->model()) || fila < 0) return;
  const QString carro = Celda(*GridContenedores, fila, 0);
  if (!sesion_.mensajes->Pregunta(QStringLiteral("¿Seguro de eliminar partida ") + carro +
                                      QStringLiteral(" de Conteendores de Carro de Transporte Ferroviario?"),
                                  QStringLiteral("Confirmación"), Icono::Ninguno))
    return;
  try {
    // With the container number given, just that row goes; done leaves the number out to remove
    // all containers of the car.
    BorraPartidas(sesion_, kContenedorCarro, FOLIOCP, {{QStringLiteral("PARTIDATRANSPFERROVCARRO"), carro.toInt()}},
                  Celda(*GridContenedores, fila, 1).toInt());
  } catch (const ErrorBD& e) {
    Aviso(e.texto, kTituloAplicacion);
  }
  LLenarGridContenedores();
}

// QDialog comes through done for accept, reject and the window's close button, so the cleanup
// covers these ways out. ExisteCarro spares the containers when a car row is stored under this
// number after all, and it is asked only for a new car without a save. A failed deletion is
// reported but does not keep the dialog open.
void frmComplementoCartaPorteFerroviarioCarro::done(int r) {
  // A new car left unsaved takes its containers with it.
  if (nuevo_ && !guardado_ && !ExisteCarro(sesion_, FOLIOCP, partida_)) {
    try {
      BorraPartidas(sesion_, kContenedorCarro, FOLIOCP, {{QStringLiteral("PARTIDATRANSPFERROVCARRO"), partida_}});
    } catch (const ErrorBD& e) {
      Aviso(e.texto, kTituloAplicacion);
    }
  }
  // A second call of done then deletes nothing; Form_Load sets the flag again at the next opening.
  nuevo_ = false;
  SubformaTransporteCP::done(r);
}
