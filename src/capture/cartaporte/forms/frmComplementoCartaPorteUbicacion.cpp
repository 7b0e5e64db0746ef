/*
 * Captures one origin or destination of a Carta Porte document in a modal dialog and stores it as
 * a location row plus, when the address box is checked, one address row. The opener sets the
 * series, folio, Partida and transport section, then calls Form_Load, which turns the section into
 * its two-digit code and reads the stored row if Partida is not 0. The station fields, the
 * distance and the address all depend on that code, so it has to be settled before any handler
 * compares it. Saving runs ValidaUbicacion, replaces the rows of this Partida in both tables,
 * refreshes the opener's grid and closes. Closing wipes the keys, so the opener sets them again
 * before each use.
 */
#include "capture/cartaporte/forms/frmComplementoCartaPorteUbicacion.h"

#include "platform/ui/OrdenTabulador.h"
#include "shell/forms/UtileriasControles.h"
#include "shell/forms/CajaHora.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "capture/cartaporte/forms/DomicilioCP.h"
#include "capture/cartaporte/forms/frmSeleccionCatalogoCP.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/LargoColumnas.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/GuardiaCambios.h"

using SubformaCP::Blanquea;
using SubformaCP::Marca;

namespace {

// The location row and its address row live in separate tables with different key columns:
// PARTIDAUBICACIONES here and PARTIDAUBIC in the address table. Both hold the same Partida, which
// is how the two are matched on load and on save.
const QString kUbicaciones = QStringLiteral("TEMP_CP2_UBICACIONES");
const QString kDomicilios = QStringLiteral("TEMP_CP2_U_UBICACIONESDOMICILIO");
const QString kMensajeTipoEstacion = QString::fromUtf8(
    "Cuando el tipo de transporte es Ferroviario, Maritimo o Aereo el campo \"Tipo Estación\" es requerido");

// Takes either the section's name or a code. "Maritimo" gives "02", while "02" matches no name and
// comes back unchanged, so a second Form_Load on the same value does no harm. The match is exact,
// accents and capitals included.
QString CodigoTransporte(const QString& seccion) {
  const std::pair<const char*, const char*> codigos[] = {
      {"Federal", "01"}, {"Maritimo", "02"}, {"Aereo", "03"}, {"Ferroviario", "04"}, {"Ducto", "05"}};
  for (const auto& [texto, codigo] : codigos)
    if (seccion == QLatin1String(texto)) return QString::fromLatin1(codigo);
  return seccion;
}

// Sea, air and rail need a station number in ValidaUbicacion. Road ("01") and duct ("05") do not,
// though for duct the station fields stay enabled.
bool ConEstaciones(const QString& codigo) {
  return codigo == QLatin1String("02") || codigo == QLatin1String("03") || codigo == QLatin1String("04");
}

}  // namespace

frmComplementoCartaPorteUbicacion::frmComplementoCartaPorteUbicacion(Sesion& sesion, frmSeleccionCatalogoCP& selector,
                                                                     QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      sesion_(sesion),
      selector_(selector) {
  GuardiaCambios::Protege(*this, sesion_.mensajes);
  setObjectName(QStringLiteral("frmComplementoCartaPorteUbicacion"));
  setWindowTitle(QString::fromUtf8("Complemento Carta Porte - Ubicaciones - Ubicación"));
  setModal(true);

  auto* marco = new QGroupBox(QStringLiteral("Ubicaciones - Origen - Destino "), this);
  auto* g = new QGridLayout(marco);
  cbTipoUbicacion = Combo(marco, "cbTipoUbicacion", false);
  // These two texts are stored as they stand in TIPOUBICACION, matched by text on load and
  // compared literally in ValidaUbicacion, so rewording them would cut off the rows already saved.
  cbTipoUbicacion->addItems({QStringLiteral("Origen"), QStringLiteral("Destino")});
  // Qt selects the first item when a combo receives its items; without this a new location would
  // silently start as "Origen" and the required check could not fire.
  cbTipoUbicacion->setCurrentIndex(-1);
  cbTipoUbicacion->Sincroniza();
  auto caja = [marco](const char* nombre, int largo, bool mayusculas) {
    auto* c = Nuevo<QLineEdit>(marco, nombre);
    c->setMaxLength(largo);
    if (mayusculas) SubformaCP::Mayusculas(c);
    return c;
  };
  txtIDUbicaciones = caja("txtIDUbicaciones", 9, true);
  TxtRFCRemitenteDestinatarios = caja("TxtRFCRemitenteDestinatarios", 15, true);
  TxtNombreRemitenteDestinatario = caja("TxtNombreRemitenteDestinatario", 254, true);
  txtNumRegIdTrib = caja("txtNumRegIdTrib", 40, false);
  CmbResidenciaFiscal = Combo(marco, "CmbResidenciaFiscal");
  // Nothing in this class enables the box again: its value arrives through the search button or
  // from the stored row.
  CmbResidenciaFiscal->setEnabled(false);
  // The number names the catalog and has to agree with the one used in the change and search
  // handlers: 10 for fiscal residence, 2 for stations.
  SubformaCP::FijaCatalogoClaves(CmbResidenciaFiscal, 10);
  CmdBuscarResidenciaFiscal = Nuevo<QPushButton>(marco, "CmdBuscarResidenciaFiscal");
  CmdBuscarResidenciaFiscal->setText(QStringLiteral("B"));
  CmbTipoEstacion = Combo(marco, "CmbTipoEstacion", false);
  CmbNumEstacion = Combo(marco, "CmbNumEstacion");
  SubformaCP::Largo(CmbNumEstacion, 100);
  SubformaCP::FijaCatalogoClaves(CmbNumEstacion, 2);
  CmdBuscarEstacion = Nuevo<QPushButton>(marco, "CmdBuscarEstacion");
  CmdBuscarEstacion->setText(QStringLiteral("B"));
  txtNombreEstacion = caja("txtNombreEstacion", 50, true);
  CmbNavegacionTrafico = Combo(marco, "CmbNavegacionTrafico", false);
  // The leading blank lets the user take a choice back. The other two texts are saved and looked
  // up again as text, not as keys.
  LlenaSinElegir(*CmbNavegacionTrafico, {QString(), QStringLiteral("Altura"), QStringLiteral("Cabotaje")});
  TxtFechaSalidaLlegada = Nuevo<QDateEdit>(marco, "TxtFechaSalidaLlegada");
  TxtFechaSalidaLlegada->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  TxtFechaSalidaLlegada->setCalendarPopup(true);
  TxtHoraSalidaLlegada = Nuevo<CajaHora>(marco, "TxtHoraSalidaLlegada", sesion_.mensajes);
  txtDistanciaRecorrida = Nuevo<CajaNumero>(marco, "txtDistanciaRecorrida");
  txtDistanciaRecorrida->setFormato(QStringLiteral("########0.00"));
  auto* fechaHora = new QHBoxLayout;
  fechaHora->addWidget(TxtFechaSalidaLlegada);
  fechaHora->addWidget(TxtHoraSalidaLlegada);
  // Drives the layout loop: one entry per grid row, in screen order. A null field stands for the
  // date and time pair, so only one entry may have it, since that shared layout can be placed just
  // once.
  const struct {
    const char* etiqueta;
    QWidget* campo;
    QPushButton* boton;
  } filas[] = {
      {"* Tipo Ubicación :", cbTipoUbicacion, nullptr},
      {"ID Ubicación :", txtIDUbicaciones, nullptr},
      {"* RFC Remitente/Destinatario :", TxtRFCRemitenteDestinatarios, nullptr},
      {"Nombre Remitente/Destinatario :", TxtNombreRemitenteDestinatario, nullptr},
      {"NumRegIdTrib :", txtNumRegIdTrib, nullptr},
      {"Residencia Fiscal:", CmbResidenciaFiscal, CmdBuscarResidenciaFiscal},
      {"Tipo Estación:", CmbTipoEstacion, nullptr},
      {"Número Estación:", CmbNumEstacion, CmdBuscarEstacion},
      {"Nombre Estación :", txtNombreEstacion, nullptr},
      {"Navegación Tráfico:", CmbNavegacionTrafico, nullptr},
      {"* Fecha Hora Prog. Llegada:", nullptr, nullptr},
      {"Distancia Recorrida (Km) :", txtDistanciaRecorrida, nullptr},
  };
  int f = 0;
  for (const auto& fila : filas) {
    g->addWidget(new QLabel(QString::fromUtf8(fila.etiqueta), marco), f, 0);
    if (fila.campo)
      g->addWidget(fila.campo, f, 1);
    else
      g->addLayout(fechaHora, f, 1);
    if (fila.boton) g->addWidget(fila.boton, f, 2);
    ++f;
  }
  g->setColumnStretch(1, 1);

  ChkConsiderarDomicilio = Nuevo<QCheckBox>(this, "ChkConsiderarDomicilio");
  ChkConsiderarDomicilio->setText(QStringLiteral("Considerar Domicilio"));
  ChkConsiderarDomicilio->setChecked(true);
  FrameDomicilio = new DomicilioCP(sesion_, selector_, DomicilioCP::Variante::Ubicacion, this);
  FrameDomicilio->LimitaAColumnas(sesion_.oConexion, kDomicilios);
  // The pairs tie object names to columns, so a box renamed above has to be renamed here too or it
  // loses its column's limit.
  LimitaCajasAColumnas(sesion_.oConexion, kUbicaciones, *this,
                       {{"txtIDUbicaciones", "IDUBICACION"}, {"TxtRFCRemitenteDestinatarios", "RFCREMITENTEDESTINATARIO"},
                        {"TxtNombreRemitenteDestinatario", "NOMBREREMITENTEDESTINATARIO"},
                        {"txtNumRegIdTrib", "NUMREGIDTRIB"}, {"txtNombreEstacion", "NOMBREESTACION"}});
  // The member is looked up when a selector is opened, not now, so the opener may set
  // muestraSelector after construction. With none set the selector runs as an ordinary modal
  // dialog.
  FrameDomicilio->muestraSelector = [this](frmSeleccionCatalogoCP& s) {
    if (muestraSelector) muestraSelector(s);
    else s.exec();
  };
  cmdAgregar = Nuevo<QPushButton>(this, "cmdAgregar");
  cmdAgregar->setText(QStringLiteral("Agregar"));
  CmdCancelar = Nuevo<QPushButton>(this, "CmdCancelar");
  CmdCancelar->setText(QStringLiteral("Cancelar"));

  const std::pair<QWidget*, const char*> ayudas[] = {
      {CmbTipoEstacion,
       "Debe seleccionar un Tipo de Estación, siempre y cuando sea Carta Porte Ferroviario, Maritimo o Aereo. Cuando el "
       "NumEstación corresponda a una estación de Extranjero, este campo, no debe de contener valor."},
      {CmbNavegacionTrafico, "Debe existir valor, solo cuando el tipo de carta porte sea Maritimo."},
      {txtNumRegIdTrib,
       "Cuando exista una Residencia Fiscal Extranjera, entonces debe existir el Número de Identificación o Registro "
       "Fiscal del País."},
      {CmbResidenciaFiscal,
       "Cuando se trate de Traslado al extranjero, debe de seleccionar una Clave País, del Catálogo del SAT."},
      {TxtRFCRemitenteDestinatarios, "Debe de Ingresar el RFC del Remitente o Destinatario."},
      {txtIDUbicaciones,
       "Atributo condicional para registrar una clave que sirva. Nota: Sí el Tipo de Ubicación es Origen, este debe de "
       "empezar con el acrónimo \"OR\" seguido de 6 dígitos. Sí es Destino, su acrónimo debe de ser \"DE\" seguido de 6 "
       "dígitos.."},
      {cbTipoUbicacion, "Atributo requerido para precisar si el tipo de ubicación."},
      {txtDistanciaRecorrida,
       "Atributo para Registrar en Kilómetros la Distancia Recorrida. Y solo debe de existir valor cuando Tipo "
       "Ubicación sea \"Destino\"."},
      {TxtFechaSalidaLlegada,
       "Cuando el Tipo de Ubicación es Origen, debe de Ingresar una fecha de Salida de los Bienes. Cuando el Tipo de "
       "Ubicación es Destino, debe de ingresar la Fecha  de los bienes."},
      {TxtHoraSalidaLlegada,
       "Cuando el Tipo de Ubicación es Origen, debe de Ingresar la hora de Salida de los Bienes. Cuando el Tipo de "
       "Ubicación es Destino, debe de ingresar la hora ra de la Llegada de los bienes."},
      {ChkConsiderarDomicilio,
       "Considerar Nodo, Si la casilla está desmarcada no se validarán no considerarán los valores correspondientes"},
  };
  for (const auto& [w, texto] : ayudas) w->setToolTip(QString::fromUtf8(texto));

  auto* v = new QVBoxLayout(this);
  auto* cuerpo = new QHBoxLayout;
  cuerpo->addWidget(marco, 1);
  auto* derecha = new QVBoxLayout;
  derecha->addWidget(ChkConsiderarDomicilio);
  derecha->addWidget(FrameDomicilio, 1);
  cuerpo->addLayout(derecha, 1);
  v->addLayout(cuerpo, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(cmdAgregar);
  botones->addWidget(CmdCancelar);
  v->addLayout(botones);

  // Code that checks or unchecks the box, in the load, the station type handler and the
  // validation, also enables or disables the address frame through this signal. The connection
  // comes after the initial setChecked(true), which is harmless because the frame starts enabled.
  connect(ChkConsiderarDomicilio, &QCheckBox::toggled, this, [this](bool m) { FrameDomicilio->setEnabled(m); });
  connect(CmbNumEstacion, &ComboCaptura::cambio, this, [this] { CmbNumEstacion_Change(); });
  connect(CmbResidenciaFiscal, &ComboCaptura::cambio, this, [this] { CmbResidenciaFiscal_Change(); });
  connect(CmbTipoEstacion, &ComboCaptura::clic, this, [this] { CmbTipoEstacion_Click(); });
  connect(CmdBuscarEstacion, &QPushButton::clicked, this, [this] { CmdBuscarEstacion_Click(); });
  connect(CmdBuscarResidenciaFiscal, &QPushButton::clicked, this, [this] { CmdBuscarResidenciaFiscal_Click(); });
  // This and the following handlers take away the highlight that Rechaza puts on a field, as soon
  // as the user returns to it or changes it.
  connect(cbTipoUbicacion, &ComboCaptura::clic, this, [this] { Blanquea(cbTipoUbicacion); });
  connect(CmbNavegacionTrafico, &ComboCaptura::clic, this, [this] { Blanquea(CmbNavegacionTrafico); });
  connect(txtDistanciaRecorrida, &CajaNumero::valorCambiado, this, [this] { Blanquea(txtDistanciaRecorrida); });
  for (QWidget* w : std::initializer_list<QWidget*>{cbTipoUbicacion, CmbNumEstacion, CmbNavegacionTrafico,
                                                    txtIDUbicaciones, TxtRFCRemitenteDestinatarios, txtNombreEstacion,
                                                    txtNumRegIdTrib})
    SubformaCP::AlClic(w, [w] { Blanquea(w); });
  // The pattern checks as the user leaves a field; the save does not repeat them.
  const struct {
    // The table is local to the constructor, so the handlers below copy the box, the pattern
    // number and the message instead of holding a reference to the entry.
    QLineEdit* caja;
    int patron;
    const char* mensaje;
  } patrones[] = {
      {TxtRFCRemitenteDestinatarios, 0, "Valor no válido, se requiere un valor de RFC de persona física o moral"},
      {TxtNombreRemitenteDestinatario, 2, "Valor no válido, el valor no cumple con el patrón requerido máximo 254"},
      {txtNumRegIdTrib, 3, "Valor no válido, el valor no cumple con el patrón requerido entre 6 y 40 caracteres"},
      {txtNombreEstacion, 4, "Valor no válido, el valor no cumple con el patrón requerido máximo 50 caracteres"},
  };
  for (const auto& p : patrones)
    SubformaCP::AlSalir(p.caja, [this, c = p.caja, n = p.patron, m = QString::fromUtf8(p.mensaje)] {
      // The patterns are loaded in Form_Load. Until then, or if the list is too short for this
      // number, the field goes unchecked: pattern 4 needs at least five entries.
      if (patrones_.size() <= n) return;
      bool valido = ValidaTextoPatron(*c, patrones_[n]);
      // An RFC also takes the program's one RFC rule (its date a day of the calendar).
      if (valido && c == TxtRFCRemitenteDestinatarios && !c->text().isEmpty() && !EsRFCValido(c->text())) {
        // Here the pattern accepted the text and only the RFC rule refused it, so the warning
        // colour is set by hand. An empty RFC skips this rule, because a foreign party may be
        // identified by its tax registration number instead.
        ColoreaControl(*c, kColorAviso);
        valido = false;
      }
      if (!valido) sesion_.mensajes->Muestra(m, kTituloAplicacion, Icono::Ninguno);
    });
  connect(cmdAgregar, &QPushButton::clicked, this, [this] { cmdAgregar_Click(); });
  connect(CmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
  OrdenTabulador::SigueLaPantalla(*this);
}

// Prepares the dialog for a new location (Partida 0) or an existing one. The order matters: the
// code is resolved before the fields are enabled by it, and the station types are listed before
// CargaUbicacion tries to select one of them.
void frmComplementoCartaPorteUbicacion::Form_Load() {
  guardada_ = false;
  patrones_ = CargaPatronesSAT();
  TipoTransporte = CodigoTransporte(TipoTransporte);
  HabilitaCamposEstacion();
  SubformaCP::FijaListaClaves(CmbTipoEstacion, ListaComplemento::TipoEstacionCP);
  const QStringList tipos = CargaLista(*sesion_.oConexion, ListaComplemento::TipoEstacionCP).items;
  // An empty result leaves the combo's items untouched. The blank added in front lets the user go
  // back to having no station type, which a foreign station needs.
  if (!tipos.isEmpty()) LlenaSinElegir(*CmbTipoEstacion, QStringList{QString()} + tipos);
  // Today at midnight is the starting value for an edit as well; it remains on screen if the
  // stored moment cannot be read.
  TxtFechaSalidaLlegada->setDate(QDate::currentDate());
  TxtHoraSalidaLlegada->setTime(QTime(0, 0, 0));
  if (Partida == 0) {
    cmdAgregar->setText(QStringLiteral("Agregar"));
    return;
  }
  cmdAgregar->setText(QStringLiteral("Guardar"));
  CargaUbicacion();
}

// Sets the fields by transport code: "01" allows a distance but no station, "04" both, "02" and
// "03" a station but no distance, and "05" likewise. ValidaUbicacion asks for a distance under the
// same two codes, so both places have to change together.
void frmComplementoCartaPorteUbicacion::HabilitaCamposEstacion() {
  const bool federal = TipoTransporte == QLatin1String("01");
  for (QWidget* w : std::initializer_list<QWidget*>{CmbTipoEstacion, CmbNumEstacion, CmdBuscarEstacion, txtNombreEstacion})
    w->setEnabled(!federal);
  // A disabled field would still be saved with its old content, so the station number and name are
  // emptied for road transport.
  if (federal) {
    CmbNumEstacion->setEditText(QString());
    txtNombreEstacion->clear();
  }
  // Only road and rail destinations carry a distance (CP141): by air or sea none is typed.
  txtDistanciaRecorrida->setEnabled(federal || TipoTransporte == QLatin1String("04"));
}

// Fills the fields from the stored row and its address. If the row is not found, the values set by
// Form_Load stay and Partida is kept, so a save would write under that same number.
void frmComplementoCartaPorteUbicacion::CargaUbicacion() {
  const auto u = SubformasCP::LeeUna(sesion_, kUbicaciones, Clave(), {{QStringLiteral("PARTIDAUBICACIONES"), Partida}});
  if (!u) return;
  auto t = [&u](const char* c) { return u->value(QString::fromLatin1(c)).toString(); };
  SeleccionaItemPorTexto(*cbTipoUbicacion, t("TIPOUBICACION"));
  txtDistanciaRecorrida->setValor(Decimal::DeVariant(u->value(QStringLiteral("DISTANCIARECORRIDA"))));
  txtIDUbicaciones->setText(t("IDUBICACION"));
  TxtRFCRemitenteDestinatarios->setText(t("RFCREMITENTEDESTINATARIO"));
  TxtNombreRemitenteDestinatario->setText(t("NOMBREREMITENTEDESTINATARIO"));
  SubformaCP::SeleccionaClave(*CmbResidenciaFiscal, t("RESIDENCIAFISCAL"));
  txtNumRegIdTrib->setText(t("NUMREGIDTRIB"));
  SubformaCP::SeleccionaClave(*CmbTipoEstacion, t("TIPOESTACION"));
  SubformaCP::SeleccionaClave(*CmbNumEstacion, t("NUMESTACION"));
  // Set after the station number on purpose: a change of the number can write the catalog's
  // description into this box, and the name that was saved must prevail.
  txtNombreEstacion->setText(t("NOMBREESTACION"));
  SeleccionaItemPorTexto(*CmbNavegacionTrafico, t("NAVEGACIONTRAFICO"));
  QDateTime fecha = u->value(QStringLiteral("FECHAHORASALIDALLEGADA")).toDateTime();
  // The column may come back as a date or as text. Cutting to 19 characters drops fractions of a
  // second: "2024-03-05 14:30:00.000" becomes "2024-03-05 14:30:00". The second attempt covers the
  // form with a "T" between date and time.
  if (!fecha.isValid())
    fecha = QDateTime::fromString(t("FECHAHORASALIDALLEGADA").left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!fecha.isValid()) fecha = QDateTime::fromString(t("FECHAHORASALIDALLEGADA").left(19), Qt::ISODate);
  if (fecha.isValid()) {
    TxtFechaSalidaLlegada->setDate(fecha.date());
    TxtHoraSalidaLlegada->setTime(fecha.time());
  }
  const auto d = SubformasCP::LeeUna(sesion_, kDomicilios, Clave(), {{QStringLiteral("PARTIDAUBIC"), Partida}});
  // The lack of an address row is how an unchecked box was saved, so it is read back that way.
  if (!d)
    ChkConsiderarDomicilio->setChecked(false);
  else
    FrameDomicilio->Carga(*d);
}

// A text with no inner space is a bare key, which the selector is asked to complete with its
// description; the station name is left alone meanwhile. Once the text holds key and description,
// the description is copied to the name box. Trimming keeps a trailing space from passing for a
// completed entry.
void frmComplementoCartaPorteUbicacion::CmbNumEstacion_Change() {
  const QString texto = CmbNumEstacion->currentText();
  if (!texto.trimmed().contains(u' ')) {
    // Stations are looked up by transport, so the code has to reach the selector before the
    // lookup.
    selector_.ParameterTipoTransporte = TipoTransporte;
    selector_.SetComboDisplayValue(CmbNumEstacion, 2, texto);
    return;
  }
  txtNombreEstacion->setText(ObtenerDescripcionComboEspacio(*CmbNumEstacion));
}

void frmComplementoCartaPorteUbicacion::CmbResidenciaFiscal_Change() {
  const QString texto = CmbResidenciaFiscal->currentText();
  if (!texto.trimmed().contains(u' ')) selector_.SetComboDisplayValue(CmbResidenciaFiscal, 10, texto);
}

// Sets the address box from the station type: "02" by rail unchecks it, "01" and "03" check it,
// and anything else, such as "02" by sea, leaves the user's choice. ValidaUbicacion applies its
// own rule again on saving.
void frmComplementoCartaPorteUbicacion::CmbTipoEstacion_Click() {
  Blanquea(CmbTipoEstacion);
  const QString clave = ObtenerClaveComboEspacio(*CmbTipoEstacion);
  if (clave == QLatin1String("02") && TipoTransporte == QLatin1String("04")) ChkConsiderarDomicilio->setChecked(false);
  if (clave == QLatin1String("03") || clave == QLatin1String("01")) ChkConsiderarDomicilio->setChecked(true);
}

void frmComplementoCartaPorteUbicacion::CmdBuscarEstacion_Click() {
  SubformaCP::AbreSelector(selector_, muestraSelector, 2, CmbNumEstacion, TipoTransporte);
}

void frmComplementoCartaPorteUbicacion::CmdBuscarResidenciaFiscal_Click() {
  SubformaCP::AbreSelector(selector_, muestraSelector, 10, CmbResidenciaFiscal);
}

// Returns false in every case so that a check can report and leave in one statement. With a null
// field only the message appears; the focus moves only when asked.
bool frmComplementoCartaPorteUbicacion::Rechaza(const QString& texto, QWidget* campo, bool foco) {
  if (campo) Marca(campo);
  sesion_.mensajes->Muestra(texto, kTituloAplicacion, Icono::Exclamacion);
  if (campo && foco) campo->setFocus();
  return false;
}

// Runs the checks in order and stops at the first that fails. It also changes the form along the
// way: it may answer the opener's international-transport combo, clear the station type or name,
// and switch the address box. Those changes remain even if a later check refuses the save.
bool frmComplementoCartaPorteUbicacion::ValidaUbicacion() {
  Mensajes& m = *sesion_.mensajes;
  const QString tipo = cbTipoUbicacion->currentText();
  if (tipo.isEmpty()) return Rechaza(QString::fromUtf8("El campo \"Tipo Ubicación\" es requerido"), cbTipoUbicacion, false);
  const auto guardadas = SubformasCP::Lee(sesion_, kUbicaciones, Clave(), {});
  // The row on screen counts by its current type and its saved version is skipped. Editing the
  // only origin gives 1 + 0 = 1 and passes; a new origin beside a saved one gives 1 + 1 = 2 and is
  // refused. destinos includes this row's saved version, otrosDestinos does not.
  int origenes = tipo == QLatin1String("Origen") ? 1 : 0, destinos = 0, otrosDestinos = 0;
  bool sinId = false;
  for (const auto& u : guardadas) {
    const QString t = u.value(QStringLiteral("TIPOUBICACION")).toString();
    const bool esta = u.value(QStringLiteral("PARTIDAUBICACIONES")).toInt() == Partida;
    if (t == QLatin1String("Origen") && !esta) ++origenes;
    if (t == QLatin1String("Destino")) {
      ++destinos;
      if (!esta) ++otrosDestinos;
    }
    if (u.value(QStringLiteral("IDUBICACION")).toString().isEmpty()) sinId = true;
  }
  if (origenes > 1)
    return Rechaza(QString::fromUtf8("No puede existir más de un Tipo de Ubicación \"Origen\" "), nullptr, false);
  // An empty distance counts as 0. Only road and rail destinations carry one (CP141).
  const bool conDistancia = TipoTransporte == QLatin1String("01") || TipoTransporte == QLatin1String("04");
  if (tipo == QLatin1String("Destino") && conDistancia && !(txtDistanciaRecorrida->Valor() > Decimal()))
    return Rechaza(QStringLiteral("El campo \"Distancia Recorrida\" es requerido cuando el Tipo de Ubicación es Destino"),
                   txtDistanciaRecorrida, true);
  // A destination without its ID: beside another destination it is a second one,
  // which needs it; the first one asks whether more will follow. An origin is not asked.
  if (tipo == QLatin1String("Destino") && txtIDUbicaciones->text().isEmpty()) {
    const QString requerido =
        QString::fromUtf8("El campo \"ID Ubicacion\" es requerido cuando va más de un Tipo Ubicación Destino.");
    if (otrosDestinos > 0) return Rechaza(requerido, txtIDUbicaciones, true);
    // Answering yes refuses the save, so that the first destination gets its ID before a second
    // one is added; answering no lets it through without one.
    if (m.Pregunta(QString::fromUtf8("¿Ingresará más de un Destino?"), kTituloAplicacion, Icono::Ninguno))
      return Rechaza(requerido, nullptr, false);
  }
  // In practice this reaches an origin, since a destination without an ID beside another one has
  // already returned. Example: two saved destinations, one lacking its ID, and an origin with an
  // empty ID are refused.
  if (destinos > 1 && sinId && txtIDUbicaciones->text().isEmpty())
    return Rechaza(QString::fromUtf8("Al existir más de un Destino, el campo \"ID Ubicación\" es requerido para todas las "
                                     "ubicaciones. Corrobore que exista información en \"ID Ubicación\" en todas sus "
                                     "Partidas Ubicación. "),
                   txtIDUbicaciones, true);
  const bool sinRfc = TxtRFCRemitenteDestinatarios->text().trimmed().isEmpty();
  if (sinRfc && txtNumRegIdTrib->text().trimmed().isEmpty() && ObtenerClaveComboEspacio(*CmbResidenciaFiscal) != QLatin1String("MEX"))
    return Rechaza(QString::fromUtf8("El campo \"RFC Remitente Destinario\" es requerido cuando la Residencia es "
                                     "Diferente de México."),
                   TxtRFCRemitenteDestinatarios, true);
  // The combo belongs to the opener and may be null. An unanswered one is filled here, index 0 for
  // yes and 1 for no, and its text is read back below, so the question is not repeated on the next
  // attempt.
  if (CmbTrasporteInternacional && CmbTrasporteInternacional->currentText().isEmpty())
    CmbTrasporteInternacional->setCurrentIndex(
        m.Pregunta(QStringLiteral("¿Es Transporte Internacional?"), kTituloAplicacion, Icono::Ninguno) ? 0 : 1);
  const QString internacional = CmbTrasporteInternacional ? CmbTrasporteInternacional->currentText() : QString();
  if (internacional == QLatin1String("No") && ConEstaciones(TipoTransporte) && CmbTipoEstacion->currentText().isEmpty())
    return Rechaza(kMensajeTipoEstacion, CmbTipoEstacion, false);
  if (CmbResidenciaFiscal->currentText().isEmpty() && sinRfc)
    return Rechaza(QStringLiteral("El campo \"Residencia Fiscal\" es requerido si el RFC no está Ingresado. "),
                   CmbResidenciaFiscal, false);
  // Reached with both values empty only when the residence is MEX, because any other residence was
  // refused by the RFC check above.
  if (sinRfc && txtNumRegIdTrib->text().trimmed().isEmpty())
    return Rechaza(QStringLiteral("El campo \"NumRegIdTrib\" es requerido si el RFC no está Ingresado. "), txtNumRegIdTrib,
                   true);
  // The station is stored as its key: a text its catalog did not complete counts as none.
  const bool sinEstacion = ObtenerClaveComboEspacio(*CmbNumEstacion).isEmpty();
  if (ConEstaciones(TipoTransporte) && sinEstacion)
    return Rechaza(QString::fromUtf8("Cuando el tipo de transporte es Ferroviario, Maritimo o Aereo el campo \"Número "
                                     "Estación\" de la sección Origen es requerido"),
                   nullptr, false);
  // With an address in Mexico, an international move needs the station type unless it goes by
  // road. With an address abroad the type is cleared instead, and this must precede the next
  // check, which would otherwise tie a station number to a type that no longer applies.
  if (internacional == QString::fromUtf8("Sí") && ChkConsiderarDomicilio->isChecked()) {
    if (ObtenerClaveComboEspacio(*FrameDomicilio->CmbPaisDomicilio) == QLatin1String("MEX")) {
      if (TipoTransporte != QLatin1String("01") && CmbTipoEstacion->currentText().isEmpty())
        return Rechaza(kMensajeTipoEstacion, CmbTipoEstacion, false);
    } else {
      CmbTipoEstacion->setCurrentIndex(-1);
    }
  }
  if (!CmbTipoEstacion->currentText().isEmpty() && sinEstacion)
    return Rechaza(QString::fromUtf8("El campo \"Número Estación\" es requerido."), CmbNumEstacion, false);
  // Number and name go together: a station requires a name that is more than spaces, and without a
  // station any leftover name is dropped so it is not saved.
  if (!sinEstacion) {
    txtNombreEstacion->setText(txtNombreEstacion->text().trimmed());
    if (txtNombreEstacion->text().isEmpty())
      return Rechaza(QString::fromUtf8("El campo \"Nombre Estación\" de la sección Origen es requerido"), txtNombreEstacion,
                     true);
  } else {
    txtNombreEstacion->clear();
  }
  if (TipoTransporte == QLatin1String("02") && CmbNavegacionTrafico->currentText().isEmpty())
    return Rechaza(QString::fromUtf8("Cuando el tipo de transporte es Maritimo el campo Navegación Tráfico de la sección "
                                     "Origen es requerido"),
                   CmbNavegacionTrafico, false);
  // Every key left in a combo is one of its catalog's.
  QString rechazo;
  // Comes after the station type may have been cleared, so the keys checked are the ones that will
  // be stored.
  if (QComboBox* c = SubformaCP::PrimeraClaveFueraDeCatalogo(sesion_, {CmbResidenciaFiscal, CmbTipoEstacion, CmbNumEstacion}, &rechazo))
    return Rechaza(rechazo, c, false);
  const QString tipoEstacion = ObtenerClaveComboEspacio(*CmbTipoEstacion);
  // Returning here skips the address validation altogether. Unchecking the box also makes
  // cmdAgregar_Click leave the address row out.
  if (!SubformasCP::UbicacionLlevaDomicilio(TipoTransporte == QLatin1String("04"), tipoEstacion)) {
    ChkConsiderarDomicilio->setChecked(false);
    return true;
  }
  // These cases must carry an address, so the box is checked for the user instead of refusing the
  // save; the frame's own validation then decides whether the address is complete.
  if (tipoEstacion == QLatin1String("01") || tipoEstacion == QLatin1String("03") || TipoTransporte == QLatin1String("01"))
    ChkConsiderarDomicilio->setChecked(true);
  // Any other location, an intermediate port or airport included, carries its address too.
  if (!ChkConsiderarDomicilio->isChecked())
    return Rechaza(SubformasCP::MensajeUbicacionSinDomicilio(tipo, txtIDUbicaciones->text(), false),
                   ChkConsiderarDomicilio, true);
  return FrameDomicilio->ValidaDomicilioCP();
}

// Validates, assigns a number to a new location, and writes. The number stays in Partida if the
// write fails, so pressing the button again reuses it while the dialog is open.
void frmComplementoCartaPorteUbicacion::cmdAgregar_Click() {
  if (!ValidaUbicacion()) return;
  if (Partida == 0)
    Partida = SubformasCP::SiguientePartida(sesion_, kUbicaciones, QStringLiteral("PARTIDAUBICACIONES"), Clave());
  // Catalog combos are stored as their key alone, without the description shown. The time is
  // rebuilt from hour, minute and second, which drops milliseconds, and the distance is rounded to
  // the two decimals its box displays.
  std::vector<SubformasCP::Insercion> filas{
      {kUbicaciones,
       {{"PARTIDAUBICACIONES", Partida},
        {"TIPOUBICACION", cbTipoUbicacion->currentText()},
        {"IDUBICACION", txtIDUbicaciones->text().trimmed()},
        {"RFCREMITENTEDESTINATARIO", TxtRFCRemitenteDestinatarios->text()},
        {"NOMBREREMITENTEDESTINATARIO", TxtNombreRemitenteDestinatario->text()},
        {"NUMREGIDTRIB", txtNumRegIdTrib->text()},
        {"RESIDENCIAFISCAL", ObtenerClaveComboEspacio(*CmbResidenciaFiscal, 3)},
        {"NUMESTACION", ObtenerClaveComboEspacio(*CmbNumEstacion)},
        {"NOMBREESTACION", txtNombreEstacion->text()},
        {"NAVEGACIONTRAFICO", CmbNavegacionTrafico->currentText()},
        {"FECHAHORASALIDALLEGADA",
         QDateTime(TxtFechaSalidaLlegada->date(),
                   QTime(TxtHoraSalidaLlegada->time().hour(), TxtHoraSalidaLlegada->time().minute(),
                         TxtHoraSalidaLlegada->time().second()))},
        {"TIPOESTACION", ObtenerClaveComboEspacio(*CmbTipoEstacion, 2)},
        {"DISTANCIARECORRIDA", QVariant::fromValue(txtDistanciaRecorrida->Valor().Redondea(2))}}}};
  if (ChkConsiderarDomicilio->isChecked()) {
    SubformasCP::FilaCP d = FrameDomicilio->Fila();
    d.insert(QStringLiteral("PARTIDAUBIC"), Partida);
    // A location has a single address here, hence the fixed 1.
    d.insert(QStringLiteral("PARTIDAUBICDOMIC"), 1);
    filas.push_back({kDomicilios, d});
  }
  try {
    // The address table is named even when no address row follows, so that switching the address
    // off on an existing location also covers the row saved earlier.
    SubformasCP::Reemplaza(sesion_, Clave(),
                           {{kUbicaciones, {{QStringLiteral("PARTIDAUBICACIONES"), Partida}}},
                            {kDomicilios, {{QStringLiteral("PARTIDAUBIC"), Partida}}}},
                           filas);
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    // The dialog stays open with everything typed, guardada_ is still false and the opener's grid
    // is not refreshed.
    return;
  }
  guardada_ = true;
  // Called before accept, because closing passes through done, which clears the series, folio and
  // Partida.
  if (LLenarGridUbicaciones) LLenarGridUbicaciones();
  accept();
}

// Accepting and rejecting both end here. The keys are cleared before QDialog::done emits its
// signals, so a handler of those signals sees them empty; guardada_ is left as it is until the
// next Form_Load.
void frmComplementoCartaPorteUbicacion::done(int r) {
  sucursal.clear();
  SERIECP.clear();
  TipoTransporte.clear();
  FOLIOCP = 0;
  Partida = 0;
  QDialog::done(r);
}
