/*
 * Edits one transport figure held in three temporary tables: the figure, its parts and its
 * address, tied together by Clave() and Partida. The opener sets the keys, calls Form_Load to fill
 * lists and saved values, and gets its grid refilled through LlenarGridTiposFigura after a save.
 * The figure type steers the rest: cmbTiposFigura_Click enables sections, ValidaFiguraTransporte
 * picks the checks, and cmdAgregar_Click decides whether an address row is written. Parts go to
 * the database straight from their own buttons, and partidaParteActual_ carries the current part's
 * number over to the figure's check and to the address row. Accepting and rejecting both end in
 * done(), which tidies up and clears the keys.
 */
#include "capture/cartaporte/forms/frmComplementoCartaPorteFiguraTransporte.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "capture/cartaporte/forms/DomicilioCP.h"
#include "capture/cartaporte/forms/frmSeleccionCatalogoCP.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/LargoColumnas.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/forms/GuardiaCambios.h"

using SubformaCP::Blanquea;
using SubformaCP::DescartaHijas;
using SubformaCP::Marca;
using SubformasCP::FilaCP;

namespace {

// PARTIDATIPOSFIG, the figure's number within the capture, links the rows of these three tables.
// Rows of parts and addresses also hold a part number, PARTIDATFPARTESTRANSPORTE.
const QString kFiguras = QStringLiteral("TEMP_CP2_FT_TIPOSFIGURA");
const QString kPartes = QStringLiteral("TEMP_CP2_FT_TF_PARTESTRANSPORTE");
const QString kDomicilios = QStringLiteral("TEMP_CP2_FT_TF_PARTESTRANSPORTEDOMICILIO");

// Compares the whole string, so callers must pass the bare two-character key, cut with left(2) or
// taken with ObtenerClaveComboEspacio. A full combo text starting with "02 " would give false.
bool PropietarioOArrendador(const QString& tipo) { return tipo == QLatin1String("02") || tipo == QLatin1String("03"); }

}  // namespace

// Builds and wires the controls but reads no figure: the keys are public members the opener sets
// afterwards, so loading has to wait for Form_Load.
frmComplementoCartaPorteFiguraTransporte::frmComplementoCartaPorteFiguraTransporte(Sesion& sesion,
                                                                                   frmSeleccionCatalogoCP& selector,
                                                                                   QWidget* padre)
    : QDialog(padre), sesion_(sesion), selector_(selector) {
  GuardiaCambios::Protege(*this, sesion_.mensajes);
  setObjectName(QStringLiteral("frmComplementoCartaPorteFiguraTransporte"));
  setWindowTitle(QStringLiteral("Carta Porte - Figura Transporte - Partes Transporte"));
  setModal(true);

  auto* figura = Nuevo<QGroupBox>(this, "frmTiposFigura");
  figura->setTitle(QStringLiteral("Tipos Figura"));
  auto* g = new QGridLayout(figura);
  cmbTiposFigura = Combo(figura, "cmbTiposFigura", false);
  txtRFCFigura = Nuevo<QLineEdit>(figura, "txtRFCFigura");
  txtRFCFigura->setMaxLength(15);
  TxtNumeroLicenciaFigura = Nuevo<QLineEdit>(figura, "TxtNumeroLicenciaFigura");
  TxtNumeroLicenciaFigura->setMaxLength(16);
  txtNombreFigura = Nuevo<QLineEdit>(figura, "txtNombreFigura");
  txtNombreFigura->setMaxLength(260);
  TxtNumRegIdTribFigura = Nuevo<QLineEdit>(figura, "TxtNumRegIdTribFigura");
  TxtNumRegIdTribFigura->setMaxLength(40);
  CmbResidenciaFiscalFigura = Combo(figura, "CmbResidenciaFiscalFigura");
  // The combo starts disabled because its value comes from the button beside it, which opens the
  // picker. The same catalog number, 10, is used here, in the change handler and in the picker
  // call, so the three must change together.
  CmbResidenciaFiscalFigura->setEnabled(false);
  SubformaCP::FijaCatalogoClaves(CmbResidenciaFiscalFigura, 10);
  // It shows key and description; the key alone is stored.
  SubformaCP::Largo(CmbResidenciaFiscalFigura, 100);
  CmdBuscarResidenciaFiscalFigura = Nuevo<QPushButton>(figura, "CmdBuscarResidenciaFiscalFigura");
  CmdBuscarResidenciaFiscalFigura->setText(QStringLiteral("B"));
  const std::pair<const char*, QWidget*> filas[] = {
      {"* Tipos Figura", cmbTiposFigura},          {"RFCFigura:", txtRFCFigura},
      {"Número de Licencia:", TxtNumeroLicenciaFigura}, {"Nombre Figura:", txtNombreFigura},
      {"NumRegIdTribFigura:", TxtNumRegIdTribFigura}, {"Residencia Fiscal Figura:", CmbResidenciaFiscalFigura},
  };
  // f counts the rows as they are laid out. Six entries leave it at 6, so the search button placed
  // at f - 1 lands on row 5, beside the residence combo. That entry must therefore stay last in
  // the array.
  int f = 0;
  for (const auto& [texto, campo] : filas) {
    g->addWidget(new QLabel(QString::fromUtf8(texto), figura), f, 0);
    g->addWidget(campo, f++, 1);
  }
  g->addWidget(CmdBuscarResidenciaFiscalFigura, f - 1, 2);
  g->setColumnStretch(1, 1);

  frmPartesFigura = Nuevo<QGroupBox>(this, "frmPartesFigura");
  frmPartesFigura->setTitle(QStringLiteral("PartesFigura"));
  auto* pv = new QVBoxLayout(frmPartesFigura);
  auto* pf = new QHBoxLayout;
  pf->addWidget(new QLabel(QStringLiteral("* Partes Figura"), frmPartesFigura));
  cmbPartesFigura = Combo(frmPartesFigura, "cmbPartesFigura", false);
  pf->addWidget(cmbPartesFigura, 1);
  pv->addLayout(pf);
  auto* pb = new QHBoxLayout;
  cmdAgregarPartesFigura = Nuevo<QPushButton>(frmPartesFigura, "cmdAgregarPartesFigura");
  cmdAgregarPartesFigura->setText(QStringLiteral("Agregar"));
  cmdModificarPartesFigura = Nuevo<QPushButton>(frmPartesFigura, "cmdModificarPartesFigura");
  cmdModificarPartesFigura->setText(QStringLiteral("Modificar"));
  cmdEliminarPartesFigura = Nuevo<QPushButton>(frmPartesFigura, "cmdEliminarPartesFigura");
  cmdEliminarPartesFigura->setText(QStringLiteral("Eliminar"));
  for (QPushButton* b : {cmdAgregarPartesFigura, cmdModificarPartesFigura, cmdEliminarPartesFigura}) pb->addWidget(b);
  pb->addStretch(1);
  pv->addLayout(pb);
  GridPartesTransporte = Rejilla(frmPartesFigura, "GridPartesTransporte", 1500);
  GridPartesTransporte->setSelectionMode(QAbstractItemView::SingleSelection);
  GridPartesTransporte->verticalHeader()->setVisible(false);
  pv->addWidget(GridPartesTransporte, 1);

  Domicilio = new DomicilioCP(sesion_, selector_, DomicilioCP::Variante::Figura, this);
  Domicilio->LimitaAColumnas(sesion_.oConexion, kDomicilios);
  // The boxes are named by the object names given to them at creation, so renaming a box means
  // changing its string here too.
  LimitaCajasAColumnas(sesion_.oConexion, kFiguras, *this,
                       {{"txtRFCFigura", "RFCFIGURA"}, {"TxtNumeroLicenciaFigura", "NUMLICENCIA"},
                        {"txtNombreFigura", "NOMBREFIGURA"}, {"TxtNumRegIdTribFigura", "NUMREGIDTRIBFIGURA"}});
  // The form's own muestraSelector is looked up when the address asks for the picker, not copied
  // now: the opener sets it after construction, and a copy taken here would be empty. With none
  // set, the picker runs modally.
  Domicilio->muestraSelector = [this](frmSeleccionCatalogoCP& s) {
    if (muestraSelector) muestraSelector(s);
    else s.exec();
  };

  CmdAgregar = Nuevo<QPushButton>(this, "CmdAgregar");
  CmdAgregar->setText(QStringLiteral("Agregar"));
  CmdCancelar = Nuevo<QPushButton>(this, "CmdCancelar");
  CmdCancelar->setText(QStringLiteral("Cancelar"));

  auto* columnas = new QHBoxLayout;
  auto* izquierda = new QVBoxLayout;
  izquierda->addWidget(figura);
  izquierda->addWidget(frmPartesFigura, 1);
  columnas->addLayout(izquierda, 1);
  columnas->addWidget(Domicilio, 1);
  auto* v = new QVBoxLayout(this);
  v->addLayout(columnas, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(CmdAgregar);
  botones->addWidget(CmdCancelar);
  v->addLayout(botones);

  connect(cmbTiposFigura, &ComboCaptura::clic, this, [this] { cmbTiposFigura_Click(); });
  connect(cmbPartesFigura, &ComboCaptura::clic, this, [this] { Blanquea(cmbPartesFigura); });
  connect(CmdBuscarResidenciaFiscalFigura, &QPushButton::clicked, this, [this] { CmdBuscarResidenciaFiscalFigura_Click(); });
  // The picker's key alone is completed to key and description.
  connect(CmbResidenciaFiscalFigura, &ComboCaptura::cambio, this, [this] {
    // A blank inside the text tells a completed value from a bare key. "USA" has none and is sent
    // to be completed; once the combo reads key, blank and description, a further change signal
    // stops at this test instead of completing it again.
    const QString texto = CmbResidenciaFiscalFigura->currentText();
    if (!texto.trimmed().contains(u' ')) selector_.SetComboDisplayValue(CmbResidenciaFiscalFigura, 10, texto);
  });
  for (QWidget* w : std::initializer_list<QWidget*>{txtRFCFigura, TxtNumeroLicenciaFigura, CmbResidenciaFiscalFigura})
    SubformaCP::AlClic(w, [w] { Blanquea(w); });
  connect(cmdAgregarPartesFigura, &QPushButton::clicked, this, [this] { cmdAgregarPartesFigura_Click(); });
  connect(cmdModificarPartesFigura, &QPushButton::clicked, this, [this] { cmdModificarPartesFigura_Click(); });
  connect(cmdEliminarPartesFigura, &QPushButton::clicked, this, [this] { cmdEliminarPartesFigura_Click(); });
  connect(CmdAgregar, &QPushButton::clicked, this, [this] { cmdAgregar_Click(); });
  connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
  resize(TwipsAPixeles(13000), TwipsAPixeles(7000));
  OrdenTabulador::SigueLaPantalla(*this);
}

// The order matters: the lists are filled before saved values are selected in them, and the type's
// rules are applied last, when the type is known. The opener must have set SERIECP, FOLIOCP and
// Partida by now, with Partida at zero for a new figure.
void frmComplementoCartaPorteFiguraTransporte::Form_Load() {
  // The state of an earlier opening is dropped here, so a figure saved before does not make this
  // one count as saved.
  guardada_ = false;
  partidaParteActual_ = 0;
  GridPartesTransporte->setColumnCount(2);
  GridPartesTransporte->setHorizontalHeaderLabels({QStringLiteral("Partida"), QStringLiteral("Partes Transporte")});
  GridPartesTransporte->setColumnWidth(0, TwipsAPixeles(1100));
  GridPartesTransporte->setColumnWidth(1, TwipsAPixeles(3000));
  // One blank row stands for an empty grid, the same state LlenarGridPartesTransporte leaves when
  // there are no parts.
  GridPartesTransporte->setRowCount(1);
  const std::pair<ComboCaptura*, ListaComplemento> combos[] = {{cmbTiposFigura, ListaComplemento::FiguraTransporteCP},
                                                               {cmbPartesFigura, ListaComplemento::ParteTransporteCP}};
  for (const auto& [combo, lista] : combos) {
    SubformaCP::FijaListaClaves(combo, lista);
    const QStringList items = CargaLista(*sesion_.oConexion, lista).items;
    if (!items.isEmpty()) LlenaSinElegir(*combo, items);
  }
  // Must be read before a new figure gets its number below. Taken afterwards, Partida would no
  // longer be zero, the figure would pass for an existing one, and done() would not discard its
  // parts on cancel.
  nueva_ = Partida == 0;
  if (!nueva_) {
    CmdAgregar->setText(QStringLiteral("Guardar"));
    CargaFiguraTransporte();
  } else {
    // A new figure takes its number on opening, not on saving, because its parts can be written
    // first and need a PARTIDATIPOSFIG to hang from.
    Partida = SubformasCP::SiguientePartida(sesion_, kFiguras, QStringLiteral("PARTIDATIPOSFIG"), Clave());
    CmdAgregar->setText(QStringLiteral("Agregar"));
  }
  // The saved type goes through the same handler as a user's click, so the sections open in the
  // matching state. Without a type, parts and address stay closed until one is chosen.
  if (!cmbTiposFigura->currentText().isEmpty()) {
    cmbTiposFigura_Click();
  } else {
    frmPartesFigura->setEnabled(false);
    Domicilio->setEnabled(false);
  }
}

// Sets the sections by the first two characters of the type. "01" opens the licence alone, "02"
// and "03" open parts and address but not the licence, and "04" closes all three. With another
// text the licence closes, while parts and address keep the state they had.
void frmComplementoCartaPorteFiguraTransporte::cmbTiposFigura_Click() {
  Blanquea(cmbTiposFigura);
  const QString tipo = cmbTiposFigura->currentText().left(2);
  TxtNumeroLicenciaFigura->setEnabled(tipo == QLatin1String("01"));
  // Emptied as well as disabled: ValidaFiguraTransporte rejects a licence on a figure other than
  // 01, and the user could not delete it from a disabled box.
  if (tipo != QLatin1String("01")) TxtNumeroLicenciaFigura->clear();
  if (PropietarioOArrendador(tipo)) {
    frmPartesFigura->setEnabled(true);
    Domicilio->setEnabled(true);
  } else if (tipo == QLatin1String("01") || tipo == QLatin1String("04")) {
    frmPartesFigura->setEnabled(false);
    Domicilio->setEnabled(false);
  }
}

void frmComplementoCartaPorteFiguraTransporte::CmdBuscarResidenciaFiscalFigura_Click() {
  SubformaCP::AbreSelector(selector_, muestraSelector, 10, CmbResidenciaFiscalFigura);
}

// Reports one failed check and returns false, so a validation can end with "return Falla(...)". A
// null campo gives the message alone. The focus is moved after the message returns, not before.
bool frmComplementoCartaPorteFiguraTransporte::Falla(const QString& texto, QWidget* campo, bool foco) {
  if (campo) Marca(campo);
  sesion_.mensajes->Muestra(texto, kTituloAplicacion, Icono::Exclamacion);
  if (campo && foco) campo->setFocus();
  return false;
}

// Runs the checks in order and stops at the first failure, so one message is shown per attempt. It
// is not a pure test: for types 02 and 03 it also enables the address and ticks its check box.
bool frmComplementoCartaPorteFiguraTransporte::ValidaFiguraTransporte() {
  // The schema requires the figure's type.
  if (ObtenerClaveComboEspacio(*cmbTiposFigura).isEmpty())
    return Falla(QStringLiteral("El campo \"Tipos Figura\" es requerido. "), cmbTiposFigura, true);
  // The residence chosen from the list reads "MEX México": its key tells.
  const QString residencia = CmbResidenciaFiscalFigura->currentText().trimmed();
  const bool mexicana =
      residencia == QLatin1String("MEX") || ObtenerClaveComboEspacio(*CmbResidenciaFiscalFigura) == QLatin1String("MEX");
  // The RFC may be left empty just for a foreigner: a tax registration number is filled in and the
  // residence is a country other than Mexico. With an empty RFC, a number plus "USA" passes, while
  // the same number with "MEX" or with no residence fails.
  if (txtRFCFigura->text().isEmpty() && (TxtNumRegIdTribFigura->text().isEmpty() || mexicana || residencia.isEmpty()))
    return Falla(QStringLiteral("El campo \"RFC Figura\" es requerido. "), txtRFCFigura, true);
  // The licence is the operator's (figure 01) and no other figure's.
  const bool operador = ObtenerClaveComboEspacio(*cmbTiposFigura) == QLatin1String("01");
  if (operador && TxtNumeroLicenciaFigura->text().trimmed().isEmpty())
    return Falla(QString::fromUtf8("El campo \"Número Licencia\" es requerido. "), TxtNumeroLicenciaFigura, true);
  if (!operador && !TxtNumeroLicenciaFigura->text().trimmed().isEmpty())
    return Falla(QString::fromUtf8("El campo \"Número Licencia\" solo se captura en la figura 01 (Operador): déjelo "
                                   "vacío. "),
                 TxtNumeroLicenciaFigura, true);
  // Carta Porte 3.1 requires the figure's name.
  if (txtNombreFigura->text().trimmed().isEmpty())
    return Falla(QStringLiteral("El campo \"Nombre Figura\" es requerido. "), txtNombreFigura, true);
  if (PropietarioOArrendador(cmbTiposFigura->currentText().left(2))) {
    // partidaParteActual_ is zero after Form_Load and takes a number when a part is saved or
    // picked with Modificar. Since the missing part belongs to no single field, nothing is marked
    // or focused.
    if (partidaParteActual_ == 0)
      return Falla(QString::fromUtf8("Sí Tipo Figura es Igual a Propietario o Arrendatario, Debe Ingresar Partes Figura. "),
                   nullptr, false);
    // For these types the address is not optional, so it is switched on before it is checked, and
    // its result becomes the result of the whole validation.
    Domicilio->setEnabled(true);
    Domicilio->checkConsiderarDomicilio->setChecked(true);
    return Domicilio->ValidaDomicilioCP();
  }
  return true;
}

// Called by Form_Load for an existing figure, once the combos have their lists, since the stored
// keys are selected among those items. If the figure's row is not found its fields are left as
// they are, and the parts are still read.
void frmComplementoCartaPorteFiguraTransporte::CargaFiguraTransporte() {
  const auto fila =
      SubformasCP::LeeUna(sesion_, kFiguras, Clave(), {{QStringLiteral("PARTIDATIPOSFIG"), Partida}});
  if (fila) {
    // Turns a column into text; a null value becomes an empty string, so the boxes show blank.
    auto t = [&](const char* c) { return fila->value(QString::fromLatin1(c)).toString(); };
    SubformaCP::SeleccionaClave(*cmbTiposFigura, t("TIPOFIGURA"));
    txtRFCFigura->setText(t("RFCFIGURA"));
    TxtNumeroLicenciaFigura->setText(t("NUMLICENCIA"));
    txtNombreFigura->setText(t("NOMBREFIGURA"));
    SubformaCP::SeleccionaClave(*CmbResidenciaFiscalFigura, t("RESIDENCIAFISCALFIGURA"));
    TxtNumRegIdTribFigura->setText(t("NUMREGIDTRIBFIGURA"));
  }
  LlenarGridPartesTransporte();
  // Depends on the type combo having been set above: the address is read for types 02 and 03 and
  // skipped for the rest.
  if (PropietarioOArrendador(cmbTiposFigura->currentText().left(2))) {
    const auto domicilio =
        SubformasCP::LeeUna(sesion_, kDomicilios, Clave(), {{QStringLiteral("PARTIDATIPOSFIG"), Partida}});
    // The check box tells whether an address row exists, so it is set even when there is nothing
    // to load.
    Domicilio->checkConsiderarDomicilio->setChecked(domicilio.has_value());
    if (domicilio) Domicilio->Carga(*domicilio);
  }
}

// Saves the figure and, for types 02 and 03, its address. A failed check, a key outside its
// catalog or a database error returns early, leaving the dialog open with what was typed.
void frmComplementoCartaPorteFiguraTransporte::cmdAgregar_Click() {
  if (!ValidaFiguraTransporte()) return;
  QString rechazo;
  if (QComboBox* c = SubformaCP::PrimeraClaveFueraDeCatalogo(sesion_, {cmbTiposFigura, CmbResidenciaFiscalFigura}, &rechazo)) {
    Falla(rechazo, c, true);
    return;
  }
  // Form_Load has normally numbered the figure already; this covers a call that arrives with
  // Partida still at zero.
  if (Partida == 0) Partida = SubformasCP::SiguientePartida(sesion_, kFiguras, QStringLiteral("PARTIDATIPOSFIG"), Clave());
  const QString tipo = ObtenerClaveComboEspacio(*cmbTiposFigura);
  const SubformasCP::FiltroCP filtro{{QStringLiteral("PARTIDATIPOSFIG"), Partida}};
  std::vector<SubformasCP::Insercion> filas{
      {kFiguras,
       {{"PARTIDATIPOSFIG", Partida},
        {"TIPOFIGURA", tipo},
        {"RFCFIGURA", txtRFCFigura->text()},
        {"NUMLICENCIA", TxtNumeroLicenciaFigura->text()},
        {"NOMBREFIGURA", txtNombreFigura->text()},
        {"NUMREGIDTRIBFIGURA", TxtNumRegIdTribFigura->text()},
        {"RESIDENCIAFISCALFIGURA", ObtenerClaveComboEspacio(*CmbResidenciaFiscalFigura)}}}};
  if (PropietarioOArrendador(tipo)) {
    FilaCP d = Domicilio->Fila();
    d.insert(QStringLiteral("PARTIDATIPOSFIG"), Partida);
    // Ties the address to the part last saved or picked; the validation above has made sure this
    // number is not zero.
    d.insert(QStringLiteral("PARTIDATFPARTESTRANSPORTE"), partidaParteActual_);
    filas.push_back({kDomicilios, d});
  }
  try {
    // The address table is in the replaced set even when no address row follows. A figure changed
    // from 02 to 01 therefore loses its old address instead of keeping a stray one. Parts are
    // absent from the set because their own buttons write them.
    SubformasCP::Reemplaza(sesion_, Clave(), {{kFiguras, filtro}, {kDomicilios, filtro}}, filas);
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  // Must be set before accept(): that call ends in done(), which would otherwise discard the parts
  // of a new figure just saved.
  guardada_ = true;
  // The opener's grid is refilled while the keys are still in place, as done() clears them. The
  // callback is optional.
  if (LlenarGridTiposFigura) LlenarGridTiposFigura();
  accept();
}

void frmComplementoCartaPorteFiguraTransporte::CmdCancelar_Click() { reject(); }

// Qt brings accept() and reject() here, so the clean-up is written once for both. Parts of a new,
// unsaved figure are discarded first, because Clave() is built from SERIECP and FOLIOCP, which are
// emptied right after.
void frmComplementoCartaPorteFiguraTransporte::done(int r) {
  if (nueva_ && !guardada_ && Partida != 0)
    DescartaHijas(sesion_, Clave(), {{kPartes, {{QStringLiteral("PARTIDATIPOSFIG"), Partida}}}});
  // Cleared so that a second pass through here has no parts to discard. With the keys reset too,
  // the opener must set them again before the next Form_Load and cannot read Partida after
  // closing.
  nueva_ = false;
  sucursal.clear();
  SERIECP.clear();
  FOLIOCP = 0;
  Partida = 0;
  partidaParteActual_ = 0;
  QDialog::done(r);
}

// ---- Parts of transport ----

void frmComplementoCartaPorteFiguraTransporte::LlenarGridPartesTransporte() {
  const auto filas = SubformasCP::Lee(sesion_, kPartes, Clave(), {{QStringLiteral("PARTIDATIPOSFIG"), Partida}},
                                      QStringLiteral("PARTIDATFPARTESTRANSPORTE"));
  GridPartesTransporte->clearContents();
  // No parts give one blank row and three parts give three rows. Callers must therefore use
  // EsGridVacio, not the row count, to know whether there is anything to act on.
  GridPartesTransporte->setRowCount(filas.empty() ? 1 : int(filas.size()));
  for (int i = 0; i < int(filas.size()); ++i) {
    // The part's number has to stay in column 0: Modificar and Eliminar read it back from there to
    // find the row in the table.
    GridPartesTransporte->setItem(i, 0, new QTableWidgetItem(filas[i].value("PARTIDATFPARTESTRANSPORTE").toString()));
    GridPartesTransporte->setItem(i, 1, new QTableWidgetItem(filas[i].value("PARTETRANSPORTE").toString()));
  }
}

// Adds a part or rewrites an existing one, with the button's own caption as the mode: "Agregar"
// asks for a new number and "Guardar" reuses partidaParteActual_. Changing either caption means
// changing this test and cmdModificarPartesFigura_Click as well.
void frmComplementoCartaPorteFiguraTransporte::cmdAgregarPartesFigura_Click() {
  if (cmbPartesFigura->currentText().isEmpty()) {
    Marca(cmbPartesFigura);
    sesion_.mensajes->Muestra(QStringLiteral("Debe seleccionar al menos un \"Partes Figura\" "), kTituloAplicacion,
                              Icono::Ninguno);
    return;
  }
  const bool nuevo = cmdAgregarPartesFigura->text() == QLatin1String("Agregar");
  int numero = partidaParteActual_;
  if (nuevo)
    numero = SubformasCP::SiguientePartida(sesion_, kPartes, QStringLiteral("PARTIDATFPARTESTRANSPORTE"), Clave(),
                                           {{QStringLiteral("PARTIDATIPOSFIG"), Partida}});
  try {
    // One call serves both modes, as the filter names the exact part being written. The combo's
    // first four characters are stored as the key, so a text beginning "PT01 " is kept as "PT01".
    SubformasCP::Reemplaza(
        sesion_, Clave(),
        {{kPartes, {{QStringLiteral("PARTIDATIPOSFIG"), Partida}, {QStringLiteral("PARTIDATFPARTESTRANSPORTE"), numero}}}},
        {{kPartes,
          {{"PARTIDATIPOSFIG", Partida},
           {"PARTIDATFPARTESTRANSPORTE", numero},
           {"PARTETRANSPORTE", cmbPartesFigura->currentText().left(4)}}}});
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  // Updated after the write has succeeded, so a failed insert does not count as the part that
  // types 02 and 03 require.
  partidaParteActual_ = numero;
  LlenarGridPartesTransporte();
  // Back to adding, so the next click does not overwrite the part just changed. After a database
  // error the caption is left alone and the same change can be tried again.
  cmdAgregarPartesFigura->setText(QStringLiteral("Agregar"));
}

// Writes nothing itself. With the row of part 2 selected, it keeps 2 as the current part and turns
// the button to "Guardar"; the next click there stores the combo's choice over part 2. The count
// confirms the part is still in the table before switching.
void frmComplementoCartaPorteFiguraTransporte::cmdModificarPartesFigura_Click() {
  if (EsGridVacio(*GridPartesTransporte->model())) return;
  const int fila = GridPartesTransporte->currentRow();
  if (fila < 0) return;
  partidaParteActual_ = Celda(*GridPartesTransporte, fila, 0).toInt();
  if (SubformasCP::Cuenta(sesion_, kPartes, Clave(),
                          {{QStringLiteral("PARTIDATIPOSFIG"), Partida},
                           {QStringLiteral("PARTIDATFPARTESTRANSPORTE"), partidaParteActual_}}) > 0)
    cmdAgregarPartesFigura->setText(QStringLiteral("Guardar"));
}

// Deletes the selected part at once, after a confirmation, without waiting for the figure to be
// saved; cancelling the dialog later does not bring it back.
void frmComplementoCartaPorteFiguraTransporte::cmdEliminarPartesFigura_Click() {
  if (EsGridVacio(*GridPartesTransporte->model())) return;
  const int fila = GridPartesTransporte->currentRow();
  if (fila < 0) return;
  const QString numero = Celda(*GridPartesTransporte, fila, 0);
  if (!sesion_.mensajes->Pregunta(QString::fromUtf8("¿Seguro de eliminar partida ") + numero +
                                      QStringLiteral(" de Partes Figura?"),
                                  QString::fromUtf8("Confirmación"), Icono::Ninguno))
    return;
  try {
    // An empty list of new rows turns the replacement into a plain delete of this one part.
    SubformasCP::Reemplaza(
        sesion_, Clave(),
        {{kPartes,
          {{QStringLiteral("PARTIDATIPOSFIG"), Partida}, {QStringLiteral("PARTIDATFPARTESTRANSPORTE"), numero.toInt()}}}},
        {});
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  LlenarGridPartesTransporte();
}
