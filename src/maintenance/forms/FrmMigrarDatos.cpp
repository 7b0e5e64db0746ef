#include "maintenance/forms/FrmMigrarDatos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"

namespace {
QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, const QRect& lugar) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(QString::fromLatin1(nombre));
  l->setGeometry(lugar);
  return l;
}

// Columns 1000 twips wide, or wider when the heading or a value needs it.
void AnchoColumnas(QTableWidget* grid) {
  grid->resizeColumnsToContents();
  for (int c = 0; c < grid->columnCount(); ++c)
    grid->setColumnWidth(c, std::max(grid->columnWidth(c), TwipsAPixeles(1000)));
}
}  // namespace

FrmMigrarDatos::FrmMigrarDatos(Sesion& sesion, QWidget* padre)
    : QDialog(padre), sesion_(sesion),
      migracion_(std::make_unique<MigracionDatos>(sesion, [this](const QString& t) { AgregaMensaje(t); })) {
  setObjectName(QStringLiteral("FrmMigrarDatos"));
  setWindowTitle(QStringLiteral("Migracion de Datos"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Wider than the original 12210 twips so that captions and headings show whole.
  setFixedSize(TwipsAPixeles(13260), TwipsAPixeles(4875));
  auto* marco = new QGroupBox(QStringLiteral("CFD"), this);
  marco->setObjectName(QStringLiteral("FrameCFD"));
  marco->setGeometry(RectTwips(0, 0, 13260, 4875));

  auto* lblInstancia = Etiqueta(marco, "LblInstanciaYOQFAC", QStringLiteral("Seleccione su Sistema Anterior a Copiar:"),
                                RectTwips(120, 330, 3720, 255));
  lblInstancia->setAlignment(Qt::AlignCenter);
  Option1 = new QRadioButton(QStringLiteral("CFD (yoqfac)"), marco);
  Option1->setObjectName(QStringLiteral("Option1"));
  Option1->setGeometry(RectTwips(165, 600, 1740, 255));
  Option1->setChecked(true);
  Option2 = new QRadioButton(QStringLiteral("CBB (yoqcbb)"), marco);
  Option2->setObjectName(QStringLiteral("Option2"));
  Option2->setGeometry(RectTwips(1980, 600, 1740, 255));
  // The source the chosen edition's settings name, and the login it takes.
  LblOrigenDatos = Etiqueta(marco, "LblOrigenDatos", {}, RectTwips(120, 870, 3720, 225));
  QFont chica = LblOrigenDatos->font();
  chica.setPointSizeF(chica.pointSizeF() * 0.85);
  LblOrigenDatos->setFont(chica);
  txtUsuario = new QLineEdit(marco);
  txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
  txtUsuario->setPlaceholderText(QStringLiteral("Usuario"));
  txtUsuario->setGeometry(RectTwips(120, 1110, 1800, 300));
  txtPassword = new QLineEdit(marco);
  txtPassword->setObjectName(QStringLiteral("txtPassword"));
  txtPassword->setPlaceholderText(QStringLiteral("Contraseña"));
  txtPassword->setEchoMode(QLineEdit::Password);
  txtPassword->setGeometry(RectTwips(2040, 1110, 1800, 300));
  auto* conectar = new QPushButton(QStringLiteral("Conectar"), marco);
  conectar->setObjectName(QStringLiteral("CmdConectarYoqfac"));
  conectar->setGeometry(RectTwips(240, 1470, 1560, 435));
  auto* desconectar = new QPushButton(QStringLiteral("Desconectar"), marco);
  desconectar->setObjectName(QStringLiteral("CmdDesconectarYoqfac"));
  desconectar->setGeometry(RectTwips(2160, 1470, 1560, 435));
  auto* lblBd = Etiqueta(marco, "LblBdYoqfac", QStringLiteral("Seleccione Base De Datos:"), RectTwips(120, 1950, 3720, 255));
  lblBd->setAlignment(Qt::AlignCenter);
  CmbBDYoqfac = new QComboBox(marco);
  CmbBDYoqfac->setObjectName(QStringLiteral("CmbBDYoqfac"));
  CmbBDYoqfac->setGeometry(RectTwips(120, 2190, 3720, 315));
  auto* copiar = new QPushButton(QStringLiteral("Copiar a CFDi"), marco);
  copiar->setObjectName(QStringLiteral("CmdCopiarCFDaCFDi"));
  copiar->setGeometry(RectTwips(1140, 2640, 1680, 495));
  Etiqueta(marco, "LblOrigen", QStringLiteral("RFC Origen:"), RectTwips(120, 3360, 1320, 255));
  LblRfcOrigen = Etiqueta(marco, "LblRfcOrigen", {}, RectTwips(1440, 3360, 2400, 255));
  Etiqueta(marco, "LblDestino", QStringLiteral("RFC Destino:"), RectTwips(120, 3720, 1320, 255));
  LblRfcDestino = Etiqueta(marco, "LblRfcDestino", {}, RectTwips(1440, 3720, 2400, 255));
  QFont negrita = LblRfcOrigen->font();
  negrita.setBold(true);
  LblRfcOrigen->setFont(negrita);
  LblRfcDestino->setFont(negrita);

  const struct {
    const char *casilla, *titulo, *grid, *total;
    const char* texto;
    bool marcada;
    QRect lugarCasilla, lugarTitulo, lugarGrid, lugarTotal;
  } secciones[] = {
      {"ChkContribuyente", "LblDatosContribuyenteCFD", "MSFGContribuyenteCFD", "LblTotalRegistrosContribuyente",
       "Datos Contribuyente", false, RectTwips(3960, 330, 1020, 255), RectTwips(5040, 330, 2400, 255),
       RectTwips(3960, 600, 4500, 1095), RectTwips(3960, 1695, 4500, 255)},
      {"ChkSucursales", "LblDatosSucursalesCFD", "MSFGSucursalesCFD", "LblTotalRegistrosSucursales", "Sucursales", false,
       RectTwips(8640, 330, 1020, 255), RectTwips(9720, 330, 2400, 255), RectTwips(8640, 600, 4500, 1095),
       RectTwips(8640, 1695, 4500, 255)},
      {"ChkClientes", "LblCatClientesCFD", "MSFGClientesCFD", "LblTotalRegistrosClientes", "Catálogo de Clientes", true,
       RectTwips(3960, 2010, 1020, 255), RectTwips(5040, 2010, 2535, 255), RectTwips(3960, 2280, 4500, 1455),
       RectTwips(3960, 3720, 4500, 255)},
      {"ChkArticulos", "LblCatArticulosCFD", "MSFGArticulosCFD", "LblTotalRegistrosArticulos", "Catálogo de Artículos",
       true, RectTwips(8640, 2010, 1020, 255), RectTwips(9720, 2010, 2655, 255), RectTwips(8640, 2280, 4500, 1455),
       RectTwips(8640, 3720, 4500, 255)},
  };
  for (int i = 0; i < kSecciones; ++i) {
    const auto& d = secciones[i];
    casillas_[i] = new QCheckBox(QStringLiteral("Copiar"), marco);
    casillas_[i]->setObjectName(QString::fromLatin1(d.casilla));
    casillas_[i]->setChecked(d.marcada);
    casillas_[i]->setGeometry(d.lugarCasilla);
    Etiqueta(marco, d.titulo, QString::fromUtf8(d.texto), d.lugarTitulo);
    auto* grid = new QTableWidget(1, static_cast<int>(SeccionesMigracion()[i].campos.size()), marco);
    grid->setObjectName(QString::fromLatin1(d.grid));
    grid->setGeometry(d.lugarGrid);
    grid->setHorizontalHeaderLabels(SeccionesMigracion()[i].encabezados);
    grid->horizontalHeader()->setDefaultSectionSize(TwipsAPixeles(1000));
    AnchoColumnas(grid);
    grid->verticalHeader()->setDefaultSectionSize(TwipsAPixeles(240));
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grids_[i] = grid;
    totales_[i] = Etiqueta(marco, d.total, {}, d.lugarTotal);
    totales_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  List1 = new QListWidget(marco);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setGeometry(RectTwips(120, 4020, 13020, 735));

  auto origen = [this] {
    const QString o = migracion_->Origen(Instancia());
    LblOrigenDatos->setText(o.isEmpty() ? QStringLiteral("Origen no configurado") : QStringLiteral("Origen: ") + o);
    const bool servidor = o.startsWith(QLatin1String("servidor "));
    txtUsuario->setEnabled(servidor);
    txtPassword->setEnabled(servidor);
  };
  origen();
  connect(Option1, &QRadioButton::toggled, this, origen);
  connect(conectar, &QPushButton::clicked, this, &FrmMigrarDatos::Conectar);
  connect(desconectar, &QPushButton::clicked, this, &FrmMigrarDatos::Desconectar);
  connect(CmbBDYoqfac, qOverload<int>(&QComboBox::activated), this, &FrmMigrarDatos::EligeBase);
  connect(copiar, &QPushButton::clicked, this, &FrmMigrarDatos::Copiar);
  OrdenTabulador::SigueLaPantalla(*this);
}

FrmMigrarDatos::~FrmMigrarDatos() = default;

QString FrmMigrarDatos::Instancia() const {
  return Option1->isChecked() ? QStringLiteral("yoqfac") : QStringLiteral("yoqcbb");
}

void FrmMigrarDatos::AgregaMensaje(const QString& texto) {
  List1->addItem(texto);
  List1->setCurrentRow(List1->count() - 1);
}

void FrmMigrarDatos::LimpiarCmbBDYoqfac() {
  CmbBDYoqfac->clear();
  LblRfcOrigen->clear();
  LblRfcDestino->clear();
  for (QLabel* t : totales_) t->clear();
  List1->clear();
}

void FrmMigrarDatos::LimpiarMSFG() {
  for (QTableWidget* g : grids_) {
    g->clearContents();
    g->setRowCount(1);
  }
}

void FrmMigrarDatos::Conectar() {
  AgregaMensaje(QStringLiteral("Conectando.."));
  if (CmbBDYoqfac->count() > 0) LimpiarCmbBDYoqfac();
  if (!migracion_->Conecta(Instancia(), txtUsuario->text(), txtPassword->text())) return;
  CmbBDYoqfac->addItems(migracion_->BasesDatos());
  CmbBDYoqfac->setCurrentIndex(-1);
}

void FrmMigrarDatos::Desconectar() {
  LimpiarCmbBDYoqfac();
  migracion_->Desconecta();
  LimpiarMSFG();
}

void FrmMigrarDatos::LlenaGrid(int seccion) {
  const DatosSeccion& d = migracion_->Seccion(seccion);
  QTableWidget* g = grids_[seccion];
  if (!d.leida || d.filas.empty()) return;
  const int filas = static_cast<int>(d.filas.size());
  g->setRowCount(filas);
  for (int f = 0; f < filas; ++f)
    for (int c = 0; c < g->columnCount(); ++c)
      g->setItem(f, c, new QTableWidgetItem(migracion_->TextoCelda(seccion, f, c)));
  AnchoColumnas(g);
  totales_[seccion]->setText(QString::number(filas) + QStringLiteral(" Registros"));
}

void FrmMigrarDatos::EligeBase(int indice) {
  LimpiarMSFG();
  for (QLabel* t : totales_) t->clear();
  if (indice < 0) return;
  migracion_->Previsualiza(CmbBDYoqfac->itemText(indice));
  if (migracion_->Seccion(kContribuyente).leida) {
    LblRfcOrigen->setText(migracion_->RfcOrigen());
    LblRfcDestino->setText(sesion_.sRFCContribuyente);
  }
  for (int i = 0; i < kSecciones; ++i) LlenaGrid(i);
}

void FrmMigrarDatos::Copiar() {
  const QString base = CmbBDYoqfac->currentIndex() >= 0 ? CmbBDYoqfac->currentText() : QString();
  if (base.isEmpty() || base != migracion_->BaseActual() || !migracion_->Seccion(kContribuyente).leida) return;
  if (!sesion_.mensajes->Pregunta(QStringLiteral(" ¿Está Seguro de Actualizar los Datos a la BD Actual? Presione Sí "
                                                 "para Actualizar y Presione No para cancelar.."),
                                  sesion_.sNombreProyecto, Icono::Exclamacion))
    return;
  std::array<bool, kSecciones> copiar{};
  for (int i = 0; i < kSecciones; ++i) copiar[i] = casillas_[i]->isChecked();
  if (!migracion_->CopiarACFDi(base, copiar)) return;
  sesion_.mensajes->Muestra(QStringLiteral("Se copiaron los registros por favor revise sus datos"),
                            sesion_.sNombreProyecto, Icono::Ninguno);
  Desconectar();
}
