#include "capture/complementos/forms/frmNotariosPublicos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "capture/complementos/AlmacenNotarios.h"
#include "capture/forms/CajaNumero.h"
#include "company/DatosNotario.h"
#include "company/forms/frmDatosNotario.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"
#include "shell/forms/UtileriasControles.h"

using AlmacenNotarios::CapturaNotarios;
using AlmacenNotarios::Inmueble;
using AlmacenNotarios::Persona;

void LlenaComboTipoInmueble(Sesion& s, QComboBox& combo) { combo.addItems(AlmacenNotarios::TiposInmueble(*s.oConexion)); }

void LlenaComboEntidadesFederativas(Sesion& s, QComboBox& combo) {
  combo.addItems(AlmacenComplementos::EntidadesFederativas(*s.oConexion));
}

void LlenaComboPaisNotarios(Sesion& s, QComboBox& combo) {
  int mexico = -1;
  const int antes = combo.count();
  combo.addItems(AlmacenNotarios::Paises(*s.oConexion, &mexico));
  if (mexico >= 0) combo.setCurrentIndex(antes + mexico);
}

namespace {

const QString kMensaje = QStringLiteral("Mensaje");
const QString kFormatoImporte = QStringLiteral("$##,###,###,##0.00##");
const int kColumnasInmueble = 11;
const int kColumnasPersona = 6;

// Each box holds no more than its column, nor more than the complement allows.
QLineEdit* Caja(QWidget* padre, const QString& nombre, int largo) {
  auto* t = new QLineEdit(padre);
  t->setObjectName(nombre);
  t->setMaxLength(largo);
  return t;
}

QComboBox* Lista(QWidget* padre, const char* nombre) {
  auto* c = new QComboBox(padre);
  c->setObjectName(QString::fromLatin1(nombre));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->lineEdit()->setMaxLength(200);
  return c;
}

CajaNumero* Numero(QWidget* padre, const QString& nombre, const QString& formato) {
  auto* c = new CajaNumero(padre);
  c->setObjectName(nombre);
  c->setFormato(formato);
  return c;
}

QPushButton* Boton(QWidget* padre, const QString& nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), padre);
  b->setObjectName(nombre);
  return b;
}

QTableWidget* Rejilla(QWidget* padre, const char* nombre, int columnas) {
  auto* g = new QTableWidget(1, columnas, padre);
  g->setObjectName(QString::fromLatin1(nombre));
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setWordWrap(false);
  g->verticalHeader()->hide();
  return g;
}

QString Celda(const QTableWidget& g, int fila, int columna) {
  const QTableWidgetItem* i = g.item(fila, columna);
  return i ? i->text() : QString();
}

// Each column keeps its width in twips, widened to show its caption and values in full.
void AjustaColumnas(QTableWidget& g) {
  const QList<int> anchos = g.property("anchosTwips").value<QList<int>>();
  for (int c = 0; c < g.columnCount(); ++c) {
    g.resizeColumnToContents(c);
    if (c < anchos.size()) g.setColumnWidth(c, std::max(g.columnWidth(c), TwipsAPixeles(anchos[c])));
  }
}

void FijaFila(QTableWidget& g, int fila, const QStringList& valores) {
  for (int c = 0; c < valores.size(); ++c) g.setItem(fila, c, new QTableWidgetItem(valores[c]));
  AjustaColumnas(g);
}

// Adds a data row: the blank row for the first one, a new row after it otherwise.
void AgregaFila(QTableWidget& g, int& partida, const QStringList& valores) {
  if (partida > 0) g.setRowCount(g.rowCount() + 1);
  FijaFila(g, g.rowCount() - 1, valores);
  ++partida;
}

int FilaActual(const QTableWidget& g) { return std::max(g.currentRow(), 0); }

// Removes the current row; a grid left without data rows keeps one blank row and
// the user is told so.
void EliminaFila(QTableWidget& g, int& partida, Mensajes& m, const char* aviso) {
  const bool ultima = partida < 2;
  if (ultima) g.setRowCount(g.rowCount() + 1);
  g.removeRow(std::min(FilaActual(g), g.rowCount() - 1));
  if (partida > 0) --partida;
  if (ultima) m.Muestra(QString::fromUtf8(aviso), kTituloAplicacion, Icono::Informacion);
}

QString TextoPorcentaje(const Decimal& d) { return d.Redondea(2).Texto(2); }

}  // namespace

frmNotariosPublicos::frmNotariosPublicos(Sesion& sesion, int folioTempNotarios, QWidget* padre)
    : QWidget(padre, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), sesion_(sesion), folio_(folioTempNotarios) {
  setObjectName(QStringLiteral("frmNotariosPublicos"));
  setWindowTitle(QStringLiteral("Notarios Públicos"));
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  auto* operacion = new QWidget(SSTab1);
  auto* personas = new QWidget(SSTab1);
  SSTab1->addTab(operacion, QStringLiteral("Datos Operación"));
  SSTab1->addTab(personas, QStringLiteral("Enajenantes y Adquirientes"));

  txtVersion = Caja(operacion, QStringLiteral("txtVersion"), 50);
  txtVersion->setText(QStringLiteral("1.0"));

  auto* inmueble = new QGroupBox(QString::fromUtf8("Descripción de Inmueble"), operacion);
  txtTipoInmueble = Lista(inmueble, "txtTipoInmueble");
  txtCalle = Caja(inmueble, QStringLiteral("txtCalle"), 150);
  txtNoExterior = Caja(inmueble, QStringLiteral("txtNoExterior"), 55);
  txtNoInterior = Caja(inmueble, QStringLiteral("txtNoInterior"), 30);
  txtColonia = Caja(inmueble, QStringLiteral("txtColonia"), 100);
  txtLocalidad = Caja(inmueble, QStringLiteral("txtLocalidad"), 100);
  txtReferencia = Caja(inmueble, QStringLiteral("txtReferencia"), 100);
  txtMunicipio = Caja(inmueble, QStringLiteral("txtMunicipio"), 100);
  txtCodigoPostal = Caja(inmueble, QStringLiteral("txtCodigoPostal"), 5);
  txtEstado = Lista(inmueble, "txtEstado");
  txtPais = Lista(inmueble, "txtPais");
  cmdAgregaInmueble = Boton(inmueble, QStringLiteral("cmdAgregaInmueble"), "Agregar");
  cmdModificaInmueble = Boton(inmueble, QStringLiteral("cmdModificaInmueble"), "Modificar");
  cmdEliminaInmueble = Boton(inmueble, QStringLiteral("cmdEliminaInmueble"), "Eliminar");
  MSFGInmuebles = Rejilla(inmueble, "MSFGInmuebles", kColumnasInmueble);
  {
    auto* g = new QGridLayout(inmueble);
    const struct {
      const char* etiqueta;
      QWidget* control;
    } celdas[] = {{"Tipo Inmueble:", txtTipoInmueble}, {"Calle:", txtCalle},
                  {"No. Exterior:", txtNoExterior},     {"No. Interior:", txtNoInterior},
                  {"Colonia:", txtColonia},             {"Localidad:", txtLocalidad},
                  {"Referencia:", txtReferencia},       {"Municipio:", txtMunicipio},
                  {"Estado:", txtEstado},               {"País:", txtPais},
                  {"Código Postal:", txtCodigoPostal}};
    int i = 0;
    for (const auto& c : celdas) {
      g->addWidget(new QLabel(QString::fromUtf8(c.etiqueta), inmueble), i / 3, (i % 3) * 2);
      g->addWidget(c.control, i / 3, (i % 3) * 2 + 1);
      ++i;
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (QPushButton* b : {cmdAgregaInmueble, cmdModificaInmueble, cmdEliminaInmueble}) botones->addWidget(b);
    g->addLayout(botones, 3, 4, 1, 2);
    g->addWidget(MSFGInmuebles, 4, 0, 1, 6);
  }

  auto* datos = new QGroupBox(QString::fromUtf8("Datos Operación"), operacion);
  txtNumInstNotarial = Caja(datos, QStringLiteral("txtNumInstNotarial"), 9);
  dtpFechaInsNotarial = new QDateEdit(datos);
  dtpFechaInsNotarial->setObjectName(QStringLiteral("dtpFechaInsNotarial"));
  dtpFechaInsNotarial->setCalendarPopup(true);
  dtpFechaInsNotarial->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  tdbMontoOperacion = Numero(datos, QStringLiteral("tdbMontoOperacion"), kFormatoImporte);
  tdbSubtotal = Numero(datos, QStringLiteral("tdbSubtotal"), kFormatoImporte);
  tdbIVA = Numero(datos, QStringLiteral("tdbIVA"), kFormatoImporte);
  {
    auto* g = new QGridLayout(datos);
    const std::pair<const char*, QWidget*> celdas[] = {{"Num. Instrumento Notarial:", txtNumInstNotarial},
                                                       {"Fecha Inst. Notarial:", dtpFechaInsNotarial},
                                                       {"Monto Operación:", tdbMontoOperacion},
                                                       {"Subtotal:", tdbSubtotal},
                                                       {"IVA:", tdbIVA}};
    int i = 0;
    for (const auto& [etiqueta, control] : celdas) {
      g->addWidget(new QLabel(QString::fromUtf8(etiqueta), datos), i, 0);
      g->addWidget(control, i++, 1);
    }
  }

  auto* notario = new QGroupBox(QStringLiteral("Datos Notario"), operacion);
  txtCURP = Caja(notario, QStringLiteral("txtCURP"), 18);
  txtNumNotaria = Caja(notario, QStringLiteral("txtNumNotaria"), 9);
  txtEntidadFederativa = Lista(notario, "txtEntidadFederativa");
  txtAdscripcion = Caja(notario, QStringLiteral("txtAdscripcion"), 255);
  {
    auto* g = new QGridLayout(notario);
    const std::pair<const char*, QWidget*> celdas[] = {{"CURP:", txtCURP},
                                                       {"Num. Notaria:", txtNumNotaria},
                                                       {"Entidad Federativa:", txtEntidadFederativa},
                                                       {"Adscripción:", txtAdscripcion}};
    int i = 0;
    for (const auto& [etiqueta, control] : celdas) {
      g->addWidget(new QLabel(QString::fromUtf8(etiqueta), notario), i, 0);
      g->addWidget(control, i++, 1);
    }
  }
  {
    auto* g = new QGridLayout(operacion);
    g->addWidget(new QLabel(QString::fromUtf8("Versión:"), operacion), 0, 0);
    g->addWidget(txtVersion, 0, 1);
    g->addWidget(inmueble, 1, 0, 1, 4);
    g->addWidget(datos, 2, 0, 1, 2);
    g->addWidget(notario, 2, 2, 1, 2);
    g->setColumnStretch(3, 1);
  }

  enajenantes.enajenante = true;
  adquirientes.enajenante = false;
  ConstruyeLado(enajenantes, personas, QStringLiteral("Enajenante"));
  ConstruyeLado(adquirientes, personas, QStringLiteral("Adquiriente"));
  {
    auto* g = new QVBoxLayout(personas);
    g->addWidget(enajenantes.MSFG->parentWidget());
    g->addWidget(adquirientes.MSFG->parentWidget());
  }

  cmdAceptar = Boton(this, QStringLiteral("cmdAceptar"), "Aceptar");
  cmdCancelar = Boton(this, QStringLiteral("cmdCancelar"), "Cancelar");
  auto* rejilla = new QGridLayout(this);
  rejilla->addWidget(SSTab1, 0, 0, 1, 3);
  rejilla->setColumnStretch(0, 1);
  rejilla->addWidget(cmdAceptar, 1, 1);
  rejilla->addWidget(cmdCancelar, 1, 2);

  connect(cmdAgregaInmueble, &QPushButton::clicked, this, &frmNotariosPublicos::cmdAgregaInmueble_Click);
  connect(cmdModificaInmueble, &QPushButton::clicked, this, &frmNotariosPublicos::cmdModificaInmueble_Click);
  connect(cmdEliminaInmueble, &QPushButton::clicked, this, &frmNotariosPublicos::cmdEliminaInmueble_Click);
  for (Lado* l : {&enajenantes, &adquirientes}) {
    connect(l->cmdAgrega, &QPushButton::clicked, this, [this, l] { cmdAgregaPersona_Click(*l); });
    connect(l->cmdModifica, &QPushButton::clicked, this, [this, l] { cmdModificaPersona_Click(*l); });
    connect(l->cmdElimina, &QPushButton::clicked, this, [this, l] { cmdEliminaPersona_Click(*l); });
    connect(l->chkCopropiedad, &QCheckBox::clicked, this, [this, l] { chkCopropiedad_Click(*l); });
    // A percentage lies between 0 and 100, with two decimals as the complement carries it.
    connect(l->tdbPorcentaje, &CajaNumero::valorCambiado, this, [c = l->tdbPorcentaje] {
      Decimal v = c->Valor().Redondea(2);
      v = std::clamp(v, Decimal(), Decimal(100));
      if (v != c->Valor()) c->setValor(v);
    });
  }
  connect(cmdAceptar, &QPushButton::clicked, this, &frmNotariosPublicos::cmdAceptar_Click);
  connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);

  // Load.
  try {
    LlenaComboTipoInmueble(sesion_, *txtTipoInmueble);
    LlenaComboEntidadesFederativas(sesion_, *txtEstado);
    LlenaComboPaisNotarios(sesion_, *txtPais);
    LlenaComboEntidadesFederativas(sesion_, *txtEntidadFederativa);
    for (QComboBox* c : {txtTipoInmueble, txtEstado, txtEntidadFederativa}) {
      c->setCurrentIndex(-1);
      c->setEditText(QString());
    }
    dtpFechaInsNotarial->setDate(QDate::currentDate());
    PrecargaDatosNotario();
    InicializarGridsNotarios();
    SSTab1->setCurrentIndex(0);
    if (folio_ != 0) CargaTempNotarios();
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
  }
  OrdenTabulador::SigueLaPantalla(*this);
}

void frmNotariosPublicos::ConstruyeLado(Lado& l, QWidget* padre, const QString& nombre) {
  auto* marco = new QGroupBox(QStringLiteral("Datos ") + nombre, padre);
  l.txtNombre = Caja(marco, QStringLiteral("txtNombre") + nombre, 254);
  l.txtApellidoPat = Caja(marco, QStringLiteral("txtApellidoPat") + nombre, 200);
  l.txtApellidoMat = Caja(marco, QStringLiteral("txtApellidoMat") + nombre, 200);
  l.txtRfc = Caja(marco, QStringLiteral("txtRfc") + nombre, 50);
  l.txtCurp = Caja(marco, QStringLiteral("txtCurp") + nombre, 50);
  l.chkCopropiedad = new QCheckBox(QStringLiteral("Copropiedad o Sociedad Conyugal"), marco);
  l.chkCopropiedad->setObjectName(QStringLiteral("chkCopropiedad") + nombre);
  l.chkPersonaMoral = new QCheckBox(QStringLiteral("Persona Moral"), marco);
  l.chkPersonaMoral->setObjectName(QStringLiteral("chkPersonaMoral") + nombre);
  l.lblPorcentaje = new QLabel(QStringLiteral("Porcentaje:"), marco);
  l.lblPorcentaje->setObjectName(QString::fromLatin1(l.enajenante ? "Label27" : "Label33"));
  l.tdbPorcentaje = Numero(marco, QStringLiteral("tdbPorcentaje") + nombre, QStringLiteral("####0.00"));
  l.cmdAgrega = Boton(marco, QStringLiteral("cmdAgrega") + nombre, "Agregar");
  l.cmdModifica = Boton(marco, QStringLiteral("cmdModifica") + nombre, "Modificar");
  l.cmdElimina = Boton(marco, QStringLiteral("cmdElimina") + nombre, "Eliminar");
  l.MSFG = Rejilla(marco, l.enajenante ? "MSFGEnajenantes" : "MSFGAdquirientes", kColumnasPersona);
  auto* g = new QGridLayout(marco);
  const std::pair<const char*, QWidget*> celdas[] = {{"Nombre:", l.txtNombre},
                                                     {"Apellido Paterno:", l.txtApellidoPat},
                                                     {"Apellido Materno:", l.txtApellidoMat},
                                                     {"RFC:", l.txtRfc},
                                                     {"CURP:", l.txtCurp}};
  int i = 0;
  for (const auto& [etiqueta, control] : celdas) {
    g->addWidget(new QLabel(QString::fromUtf8(etiqueta), marco), i / 3, (i % 3) * 2);
    g->addWidget(control, i / 3, (i % 3) * 2 + 1);
    ++i;
  }
  g->addWidget(l.lblPorcentaje, 1, 4);
  g->addWidget(l.tdbPorcentaje, 1, 5);
  g->addWidget(l.chkCopropiedad, 2, 0, 1, 2);
  g->addWidget(l.chkPersonaMoral, 2, 2, 1, 2);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  for (QPushButton* b : {l.cmdAgrega, l.cmdModifica, l.cmdElimina}) botones->addWidget(b);
  g->addLayout(botones, 2, 4, 1, 2);
  g->addWidget(l.MSFG, 3, 0, 1, 6);
  FijaCopropiedad(l, false);
}

void frmNotariosPublicos::InicializarGridsNotarios() {
  MSFGInmuebles->setHorizontalHeaderLabels({QStringLiteral("TipoInmueble"), QStringLiteral("Calle"),
                                            QStringLiteral("No. Ext."), QStringLiteral("No. Int."),
                                            QStringLiteral("Colonia"), QStringLiteral("Localidad"),
                                            QStringLiteral("Referencia"), QStringLiteral("Municipio"),
                                            QStringLiteral("CP"), QStringLiteral("Estado"), QStringLiteral("Pais")});
  MSFGInmuebles->setProperty("anchosTwips", QVariant::fromValue(QList<int>(kColumnasInmueble, 1000)));
  AjustaColumnas(*MSFGInmuebles);
  for (Lado* l : {&enajenantes, &adquirientes}) {
    l->MSFG->setHorizontalHeaderLabels({QStringLiteral("Nombre"), QStringLiteral("Apellido P"),
                                        QStringLiteral("Apellido M"), QStringLiteral("RFC"), QStringLiteral("CURP"),
                                        QStringLiteral("Porcentaje")});
    l->MSFG->setProperty("anchosTwips", QVariant::fromValue(QList<int>{1350, 1300, 1300, 1400, 1500, 900}));
    AjustaColumnas(*l->MSFG);
  }
}

void frmNotariosPublicos::PrecargaDatosNotario() {
  if (const std::optional<DatosNotario> d = AlmacenComplementos::LeeDatosNotario(*sesion_.oConexion))
    MuestraDatosNotario(*d, *txtCURP, *txtNumNotaria, *txtEntidadFederativa, *txtAdscripcion);
}

void frmNotariosPublicos::CargaTempNotarios() {
  const std::optional<CapturaNotarios> c = AlmacenNotarios::CargaTempNotarios(sesion_, folio_);
  if (c) {
    txtVersion->setText(c->version);
    txtNumInstNotarial->setText(c->numInstrumentoNotarial);
    MuestraDatosNotario({c->curp, c->numNotaria, c->entidadFederativa, c->adscripcion}, *txtCURP, *txtNumNotaria,
                        *txtEntidadFederativa, *txtAdscripcion);
    if (c->fechaInstNotarial.isValid()) dtpFechaInsNotarial->setDate(c->fechaInstNotarial);
    tdbMontoOperacion->setValor(c->montoOperacion);
    tdbSubtotal->setValor(c->subtotal);
    tdbIVA->setValor(c->iva);
    FijaCopropiedad(enajenantes, c->copropiedadEnajenante);
    FijaCopropiedad(adquirientes, c->copropiedadAdquiriente);
    for (const Inmueble& i : c->inmuebles)
      AgregaFila(*MSFGInmuebles, PartidaInmuebles,
                 {i.tipo, i.calle, i.noExterior, i.noInterior, i.colonia, i.localidad, i.referencia, i.municipio,
                  i.codigoPostal, i.estado, i.pais});
    const std::pair<Lado*, const std::vector<Persona>*> lados[] = {{&enajenantes, &c->enajenantes},
                                                                   {&adquirientes, &c->adquirientes}};
    for (const auto& [lado, filas] : lados)
      for (const Persona& p : *filas)
        AgregaFila(*lado->MSFG, lado->partida,
                   {p.nombre, p.apellidoPaterno, p.apellidoMaterno, p.rfc, p.curp, TextoPorcentaje(p.porcentaje)});
  }
  OpcionInmuebles = enajenantes.opcion = adquirientes.opcion = 0;
}

bool frmNotariosPublicos::Rechaza(QWidget* campo, bool falla, const QString& mensaje) {
  if (!falla) {
    ColoreaControl(*campo, kColorValido);
    return false;
  }
  ColoreaControl(*campo, kColorAviso);
  sesion_.mensajes->Muestra(mensaje, kTituloAplicacion, Icono::Exclamacion);
  campo->setFocus();
  return true;
}

void frmNotariosPublicos::FijaCopropiedad(Lado& l, bool marcada) {
  l.chkCopropiedad->setChecked(marcada);
  l.lblPorcentaje->setEnabled(marcada);
  l.tdbPorcentaje->setEnabled(marcada);
  if (!marcada) l.tdbPorcentaje->setValor(Decimal());
  if (l.enajenante) {
    l.chkPersonaMoral->setEnabled(marcada);
    if (!marcada) l.chkPersonaMoral->setChecked(false);
  }
}

void frmNotariosPublicos::chkCopropiedad_Click(Lado& l) {
  if (!l.chkCopropiedad->isChecked() && l.partida >= 2) {
    sesion_.mensajes->Muestra(l.enajenante ? QString::fromUtf8("Ya se ha ingresado más de un Enajenante.")
                                           : QString::fromUtf8("Ya se ha ingresado más de un Adquiriente."),
                              kMensaje, Icono::Informacion);
    FijaCopropiedad(l, true);
    return;
  }
  FijaCopropiedad(l, l.chkCopropiedad->isChecked());
}

void frmNotariosPublicos::cmdAgregaInmueble_Click() {
  const struct {
    QWidget* campo;
    const char* nombre;
  } requeridos[] = {{txtTipoInmueble, "Tipo Inmueble"}, {txtCalle, "Calle"},  {txtMunicipio, "Municipio"},
                    {txtEstado, "Estado"},              {txtPais, "País"},    {txtCodigoPostal, "Código Postal"}};
  for (const auto& r : requeridos)
    if (Rechaza(r.campo, TextoDeControl(*r.campo).trimmed().isEmpty(),
                QStringLiteral("El campo %1 es requerido.").arg(QString::fromUtf8(r.nombre))))
      return;
  // The catalog values are stored as the catalogs name them: the document's keys
  // are looked up by these descriptions.
  std::optional<QString> tipo, estado, pais;
  try {
    Conexion& con = *sesion_.oConexion;
    tipo = AlmacenNotarios::TipoInmueble(con, txtTipoInmueble->currentText());
    estado = AlmacenComplementos::EntidadFederativa(con, txtEstado->currentText());
    pais = AlmacenNotarios::Pais(con, txtPais->currentText());
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  if (Rechaza(txtTipoInmueble, !tipo, QString::fromUtf8("El campo Tipo Inmueble no es válido.")) ||
      Rechaza(txtEstado, !estado, QString::fromUtf8("El campo Estado no es válido.")) ||
      Rechaza(txtPais, !pais, QString::fromUtf8("El campo País no es válido.")))
    return;
  const QStringList fila = {*tipo,
                            txtCalle->text().trimmed(),
                            txtNoExterior->text().trimmed(),
                            txtNoInterior->text().trimmed(),
                            txtColonia->text().trimmed(),
                            txtLocalidad->text().trimmed(),
                            txtReferencia->text().trimmed(),
                            txtMunicipio->text().trimmed(),
                            txtCodigoPostal->text().trimmed(),
                            *estado,
                            *pais};
  if (OpcionInmuebles == 0) AgregaFila(*MSFGInmuebles, PartidaInmuebles, fila);
  else FijaFila(*MSFGInmuebles, RenglonInmuebles, fila);
  OpcionInmuebles = 0;
  LimpiaCamposInmueble();
}

void frmNotariosPublicos::LimpiaCamposInmueble() {
  for (QLineEdit* t : {txtCalle, txtNoExterior, txtNoInterior, txtColonia, txtLocalidad, txtReferencia, txtMunicipio,
                       txtCodigoPostal})
    t->clear();
  for (QComboBox* c : {txtTipoInmueble, txtEstado}) {
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
}

void frmNotariosPublicos::cmdModificaInmueble_Click() {
  if (PartidaInmuebles == 0) return;
  const int fila = FilaActual(*MSFGInmuebles);
  QLineEdit* cajas[] = {txtCalle, txtNoExterior, txtNoInterior, txtColonia, txtLocalidad, txtReferencia, txtMunicipio,
                        txtCodigoPostal};
  txtTipoInmueble->setEditText(Celda(*MSFGInmuebles, fila, 0));
  for (int c = 0; c < 8; ++c) cajas[c]->setText(Celda(*MSFGInmuebles, fila, c + 1));
  txtEstado->setEditText(Celda(*MSFGInmuebles, fila, 9));
  txtPais->setEditText(Celda(*MSFGInmuebles, fila, 10));
  RenglonInmuebles = fila;
  OpcionInmuebles = 2;
}

void frmNotariosPublicos::cmdEliminaInmueble_Click() {
  EliminaFila(*MSFGInmuebles, PartidaInmuebles, *sesion_.mensajes, "No existen Inmuebles");
  OpcionInmuebles = 0;
  LimpiaCamposInmueble();
}

void frmNotariosPublicos::cmdAgregaPersona_Click(Lado& l) {
  const QString lado = l.enajenante ? QStringLiteral("Enajenante") : QStringLiteral("Adquiriente");
  // A legal person needs no paternal surname nor CURP: a seller only under co-ownership.
  const bool moral = l.chkPersonaMoral->isChecked() && (!l.enajenante || l.chkCopropiedad->isChecked());
  const QString rfc = l.txtRfc->text().trimmed();
  const struct {
    QWidget* campo;
    bool falla;
    QString mensaje;
  } reglas[] = {
      {l.txtNombre, l.txtNombre->text().trimmed().isEmpty(), QStringLiteral("El campo Nombre %1 es requerido.")},
      {l.txtApellidoPat, !moral && l.txtApellidoPat->text().trimmed().isEmpty(),
       QStringLiteral("El campo Apellido Paterno %1 es requerido.")},
      {l.txtRfc, rfc.isEmpty(), QStringLiteral("El campo RFC %1 es requerido.")},
      {l.txtRfc, rfc.size() != 12 && rfc.size() != 13, QStringLiteral("El campo RFC %1 no es correcto.")},
      {l.txtCurp, !moral && l.txtCurp->text().trimmed().isEmpty(), QStringLiteral("El campo CURP %1 es requerido.")},
  };
  for (const auto& r : reglas)
    if (Rechaza(r.campo, r.falla, r.mensaje.arg(lado))) return;
  const QStringList fila = {l.txtNombre->text().trimmed(),      l.txtApellidoPat->text().trimmed(),
                            l.txtApellidoMat->text().trimmed(), rfc,
                            l.txtCurp->text().trimmed(),        TextoPorcentaje(l.tdbPorcentaje->Valor())};
  if (l.opcion != 0) {
    FijaFila(*l.MSFG, l.renglon, fila);
  } else {
    if (l.partida == 1 && !l.chkCopropiedad->isChecked()) {
      sesion_.mensajes->Muestra(QString::fromUtf8("No puede agregar más de un %1 si no está seleccionada la opción "
                                                  "Copropiedad o Sociedad Conyugal.")
                                    .arg(lado),
                                kMensaje, Icono::Informacion);
      return;
    }
    AgregaFila(*l.MSFG, l.partida, fila);
  }
  l.opcion = 0;
  LimpiaCamposPersona(l);
}

void frmNotariosPublicos::LimpiaCamposPersona(Lado& l) {
  for (QLineEdit* t : {l.txtNombre, l.txtApellidoPat, l.txtApellidoMat, l.txtRfc, l.txtCurp}) t->clear();
  l.tdbPorcentaje->setValor(Decimal());
  l.chkPersonaMoral->setChecked(false);
}

void frmNotariosPublicos::cmdModificaPersona_Click(Lado& l) {
  if (l.partida == 0) return;
  const int fila = FilaActual(*l.MSFG);
  QLineEdit* cajas[] = {l.txtNombre, l.txtApellidoPat, l.txtApellidoMat, l.txtRfc, l.txtCurp};
  for (int c = 0; c < 5; ++c) cajas[c]->setText(Celda(*l.MSFG, fila, c));
  l.tdbPorcentaje->setValor(Decimal::De(Celda(*l.MSFG, fila, 5)));
  const bool sinDatos = l.txtCurp->text().isEmpty() || l.txtApellidoPat->text().isEmpty();
  if (sinDatos && (!l.enajenante || l.chkCopropiedad->isChecked())) l.chkPersonaMoral->setChecked(true);
  l.renglon = fila;
  l.opcion = 2;
}

void frmNotariosPublicos::cmdEliminaPersona_Click(Lado& l) {
  EliminaFila(*l.MSFG, l.partida, *sesion_.mensajes, l.enajenante ? "No existen Enajenantes" : "No existen Adquirientes");
  l.opcion = 0;
  LimpiaCamposPersona(l);
}

void frmNotariosPublicos::cmdAceptar_Click() {
  const QString instrumento = txtNumInstNotarial->text().trimmed();
  const QString numero = txtNumNotaria->text().trimmed();
  std::optional<QString> entidad;
  try {
    entidad = EntidadNotario(*sesion_.oConexion, *txtEntidadFederativa);
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  std::vector<ReglaCampo> reglas = {
      {txtVersion, txtVersion->text().trimmed().isEmpty(), "El campo Versión es requerido."},
      {txtNumInstNotarial, instrumento.isEmpty(), "El campo Num. Instrumento Notarial es requerido."},
      // The instrument number goes into an integer column and the complement: a whole number.
      {txtNumInstNotarial, !EsEnteroPositivo(instrumento),
       "El campo Num. Instrumento Notarial debe ser un número entero."},
  };
  const auto notario = ReglasNotario(*txtCURP, *txtNumNotaria, *txtEntidadFederativa, entidad);
  reglas.insert(reglas.end(), notario.begin(), notario.end());
  reglas.insert(reglas.end(),
                {{txtTipoInmueble, PartidaInmuebles == 0, "No se han insertado partidas de Inmuebles."},
                 {enajenantes.txtNombre, enajenantes.partida == 0, "No se han insertado partidas de Enajenantes."},
                 {adquirientes.txtNombre, adquirientes.partida == 0, "No se han insertado partidas de Adquirientes."}});
  // The refused field's tab comes forward.
  const auto traePestana = [this](QWidget& campo) {
    for (int t = 0; t < SSTab1->count(); ++t)
      if (SSTab1->widget(t)->isAncestorOf(&campo)) SSTab1->setCurrentIndex(t);
  };
  if (!PasaReglas(reglas, *sesion_.mensajes, traePestana)) return;
  CapturaNotarios c;
  c.version = txtVersion->text().trimmed();
  c.numInstrumentoNotarial = instrumento;
  c.fechaInstNotarial = dtpFechaInsNotarial->date();
  c.montoOperacion = tdbMontoOperacion->Valor();
  c.subtotal = tdbSubtotal->Valor();
  c.iva = tdbIVA->Valor();
  c.curp = txtCURP->text().trimmed();
  c.numNotaria = numero;
  c.entidadFederativa = *entidad;
  c.adscripcion = txtAdscripcion->text().trimmed();
  c.copropiedadEnajenante = enajenantes.chkCopropiedad->isChecked();
  c.copropiedadAdquiriente = adquirientes.chkCopropiedad->isChecked();
  for (int f = 0; f < PartidaInmuebles; ++f) {
    auto v = [&](int col) { return Celda(*MSFGInmuebles, f, col); };
    c.inmuebles.push_back({v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10)});
  }
  const std::pair<const Lado*, std::vector<Persona>*> lados[] = {{&enajenantes, &c.enajenantes},
                                                                 {&adquirientes, &c.adquirientes}};
  for (const auto& [lado, personas] : lados)
    for (int f = 0; f < lado->partida; ++f) {
      auto v = [&](int col) { return Celda(*lado->MSFG, f, col); };
      personas->push_back({v(0), v(1), v(2), v(3), v(4), Decimal::De(v(5))});
    }
  try {
    folio_ = AlmacenNotarios::GuardaTempNotarios(sesion_, folio_, c);
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  if (fijaFolioTempNotarios) fijaFolioTempNotarios(folio_);
  close();
}
