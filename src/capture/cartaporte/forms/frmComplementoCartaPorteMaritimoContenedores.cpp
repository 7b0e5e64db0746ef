/*
 * Captures one maritime container of the waybill, with the optional data of the road vehicle that
 * carries it on a ferry and up to two trailers. SubformaTransporteCP supplies the layout, the
 * button and the FOLIOCP and Partida keys. Form_Load fills the lists and, when both keys are set,
 * the saved row; cmdAgregar_Click then checks the fields and writes them with GuardaPartida.
 * Leaving the registration or seal box gives an early warning with the same patterns, but it is
 * the click that decides whether the row is saved. Trailer controls and their columns run in
 * parallel arrays indexed 0 and 1.
 */
#include "capture/cartaporte/forms/frmComplementoCartaPorteMaritimoContenedores.h"

#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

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

namespace {
// The schema's patterns: the container's registration and seal, and a trailer's
// plate (5 to 7 characters, with no blanks nor hyphens).
const QString kPatronMatricula = QStringLiteral("^([^|]{11,15})$");
// Takes 5 to 20 characters of any kind except "|": "ABC1" fails and "ABC12" passes. The upper
// limit matches the length set on the box.
const QString kPatronPrecinto = QStringLiteral("^([^|]{5,20})$");
const QString kPatronPlaca = QStringLiteral("^[^(?!.*\\s)-]{5,7}$");
// A UUID whose first three characters are replaced by "CCC" in capitals; the hexadecimal digits
// may be in either case. The length is 8+4+4+4+12 plus four hyphens, 36, which is the limit set on
// its box.
const QString kPatronIdCCP =
    QStringLiteral("^C{3}[a-fA-F0-9]{5}-[a-fA-F0-9]{4}-[a-fA-F0-9]{4}-[a-fA-F0-9]{4}-[a-fA-F0-9]{12}$");
// Position i in these two arrays belongs to CmbSubTipoRemCCP[i] and TxtPlacaCCP[i]. Loading and
// saving both rely on that order.
const char* const kSubtipos[] = {"SUBTIPOREMCCP1", "SUBTIPOREMCCP2"};
const char* const kPlacas[] = {"PLACACCP1", "PLACACCP2"};

// A date and time of the schema (aaaa-mm-ddThh:mm:ss, from 2010), also read with
// a blank for the "T"; invalid otherwise.
QDateTime FechaHora(const QString& texto) {
  // The text must match in full: "2026-03-02T08:00" is invalid for want of seconds, and
  // "2009-12-31T23:59:59" is a real date but falls before 2010. Callers test the result with
  // isValid().
  QDateTime f = QDateTime::fromString(texto, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  if (!f.isValid()) f = QDateTime::fromString(texto, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return f.isValid() && f.date().year() >= 2010 ? f : QDateTime();
}
}  // namespace

// Lays out and wires the controls; the combos stay empty until Form_Load fills them.
frmComplementoCartaPorteMaritimoContenedores::frmComplementoCartaPorteMaritimoContenedores(Sesion& sesion, QWidget* padre)
    : SubformaTransporteCP(sesion, padre, QStringLiteral("Carta Porte - Transporte Marítimo - Contenedor")) {
  setObjectName(QStringLiteral("frmComplementoCartaPorteMaritimoContenedores"));
  TxtMatriculaContenedor = Nuevo<QLineEdit>(this, "TxtMatriculaContenedor");
  TxtMatriculaContenedor->setMaxLength(15);
  TxtMatriculaContenedor->setToolTip(QStringLiteral(
      "Atributo opcional para expresar la matrícula o número de identificación del contenedor marítimo donde se "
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
  const std::pair<const char*, QWidget*> filas[] = {{"Matrícula Contenedor:", TxtMatriculaContenedor},
                                                    {"* Tipo Contenedor:", CmbTipoContenedor},
                                                    {"Número Precinto:", TxtNumPrecinto}};
  // f ends as the next free row. The three fields take rows 0 to 2, so the ferry group added
  // further down goes to row 3, across both columns.
  int f = 0;
  for (const auto& [texto, control] : filas) {
    campos_->addWidget(new QLabel(QString::fromUtf8(texto), this), f, 0);
    campos_->addWidget(control, f++, 1);
  }
  auto* remolques = new QGroupBox(QStringLiteral("Traslado en ferri"), this);
  remolques->setToolTip(QStringLiteral(
      "El autotransporte que viaja en el ferri con el contenedor: el IdCCP de su CFDI con Carta Porte, su placa, la "
      "fecha de certificación de ese CFDI y sus remolques o semirremolques (subtipo y placa, sin guiones ni espacios)."));
  auto* rg = new QGridLayout(remolques);
  TxtIdCCPRelacionado = Nuevo<QLineEdit>(remolques, "TxtIdCCPRelacionado");
  TxtIdCCPRelacionado->setMaxLength(36);
  TxtPlacaVMCCP = Nuevo<QLineEdit>(remolques, "TxtPlacaVMCCP");
  TxtFechaCertificacionCCP = Nuevo<QLineEdit>(remolques, "TxtFechaCertificacionCCP");
  TxtFechaCertificacionCCP->setMaxLength(19);
  TxtFechaCertificacionCCP->setPlaceholderText(QStringLiteral("aaaa-mm-ddThh:mm:ss"));
  const std::pair<const char*, QLineEdit*> ferri[] = {{"Id CCP Relacionado:", TxtIdCCPRelacionado},
                                                      {"Placa VM CCP:", TxtPlacaVMCCP},
                                                      {"Fecha Certificación CCP:", TxtFechaCertificacionCCP}};
  int r = 0;
  for (const auto& [texto, caja] : ferri) {
    rg->addWidget(new QLabel(QString::fromUtf8(texto), remolques), r, 0);
    // These boxes span columns 1 to 3 because the trailer rows below use four columns: label,
    // subtype, label and plate.
    rg->addWidget(caja, r++, 1, 1, 3);
    // textEdited fires when the user types and not on setText, so loading a saved row does not run
    // this handler.
    connect(caja, &QLineEdit::textEdited, this, [caja] { SubformaCP::Blanquea(caja); });
  }
  TxtPlacaVMCCP->setMaxLength(7);
  SubformaCP::Mayusculas(TxtPlacaVMCCP);
  // r is 3 after the loop above, so the two trailers take rows 3 and 4 of the group.
  for (int i = 0; i < 2; ++i) {
    CmbSubTipoRemCCP[i] = Combo(remolques, i == 0 ? "CmbSubTipoRemCCP1" : "CmbSubTipoRemCCP2", false);
    TxtPlacaCCP[i] = Nuevo<QLineEdit>(remolques, i == 0 ? "TxtPlacaCCP1" : "TxtPlacaCCP2");
    // The subtype shows its whole description; the plate takes its 7 characters.
    CmbSubTipoRemCCP[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    TxtPlacaCCP[i]->setMaxLength(7);
    // The width is measured as eight wide letters in the box's own font, one more than the seven
    // it accepts, so the plate is not cut off whatever the font size.
    TxtPlacaCCP[i]->setFixedWidth(TxtPlacaCCP[i]->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWW")));
    SubformaCP::Mayusculas(TxtPlacaCCP[i]);
    // The pointer is copied into the lambda because i will have moved on by the time the signal
    // arrives.
    connect(TxtPlacaCCP[i], &QLineEdit::textEdited, this, [c = TxtPlacaCCP[i]] { SubformaCP::Blanquea(c); });
    connect(CmbSubTipoRemCCP[i], &ComboCaptura::clic, this, [c = CmbSubTipoRemCCP[i]] { SubformaCP::Blanquea(c); });
    rg->addWidget(new QLabel(QStringLiteral("Subtipo Remolque %1:").arg(i + 1), remolques), r + i, 0);
    rg->addWidget(CmbSubTipoRemCCP[i], r + i, 1);
    rg->addWidget(new QLabel(QStringLiteral("Placa:"), remolques), r + i, 2);
    rg->addWidget(TxtPlacaCCP[i], r + i, 3);
  }
  rg->setColumnStretch(1, 1);
  campos_->addWidget(remolques, f, 0, 1, 2);
  // Needed for the loss of focus to reach eventFilter, which is what starts the early warnings.
  TxtMatriculaContenedor->installEventFilter(this);
  TxtNumPrecinto->installEventFilter(this);
  for (QLineEdit* caja : {TxtMatriculaContenedor, TxtNumPrecinto})
    connect(caja, &QLineEdit::textEdited, this, [caja] { SubformaCP::Blanquea(caja); });
  connect(cmdAgregar, &QPushButton::clicked, this, [this] { cmdAgregar_Click(); });
}

// Watches the focus leaving the two boxes and then passes the event on to the base class.
// Returning true instead would keep the box from handling its own focus change.
bool frmComplementoCartaPorteMaritimoContenedores::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    if (o == TxtMatriculaContenedor) TxtMatriculaContenedor_LostFocus();
    else if (o == TxtNumPrecinto) TxtNumPrecinto_LostFocus();
  }
  return SubformaTransporteCP::eventFilter(o, e);
}

// An empty box gives no warning, as the registration is optional. "MSKU123456" has 10 characters
// and is reported; "MSKU1234567" has 11 and is accepted. cmdAgregar_Click repeats the test on the
// trimmed text and blocks the save.
void frmComplementoCartaPorteMaritimoContenedores::TxtMatriculaContenedor_LostFocus() {
  if (!TxtMatriculaContenedor->text().isEmpty() && !ValidaTextoPatron(*TxtMatriculaContenedor, kPatronMatricula))
    Aviso(QStringLiteral("Valor de Matrícula Contenedor no válido, mínimo 11 caracteres máximo 15 caracteres"),
          kTituloAplicacion);
}

void frmComplementoCartaPorteMaritimoContenedores::TxtNumPrecinto_LostFocus() {
  if (!TxtNumPrecinto->text().isEmpty() && !ValidaTextoPatron(*TxtNumPrecinto, kPatronPrecinto))
    Aviso(QStringLiteral("Valor de Número Precinto no válido, mínimo 5 caracteres máximo 20 caracteres"), kTituloAplicacion);
}

// Fills the lists first, since the saved keys are then selected among their items. The button's
// caption tells the user which case applies: "Agregar" for a new container, "Guardar" for an
// existing one.
void frmComplementoCartaPorteMaritimoContenedores::Form_Load() {
  LlenaLista(*CmbTipoContenedor, ListaComplemento::ContenedorMaritimoCP);
  for (ComboCaptura* c : CmbSubTipoRemCCP) {
    LlenaLista(*c, ListaComplemento::SubtipoRemolqueCP);
    // Trailers are optional, so the user needs a blank entry to leave one out or take it back. It
    // is added just when the list does not already begin with a blank.
    if (c->count() > 0 && !c->itemText(0).isEmpty()) c->insertItem(0, QString());
  }
  cmdAgregar->setText(QStringLiteral("Agregar"));
  // Without a folio or a row number there is nothing saved to read, and the form stays as a new
  // entry.
  if (FOLIOCP == 0 || Partida == 0) return;
  if (const auto r = LeePartida(sesion_, kContenedorMaritimo, FOLIOCP, {}, Partida)) {
    TxtMatriculaContenedor->setText(r->value(QStringLiteral("MATRICULACONTENEDOR")).toString());
    SubformaCP::SeleccionaClave(*CmbTipoContenedor, r->value(QStringLiteral("TIPOCONTENEDOR")).toString());
    TxtNumPrecinto->setText(r->value(QStringLiteral("NUMPRECINTO")).toString());
    TxtIdCCPRelacionado->setText(r->value(QStringLiteral("IDCCPRELACIONADO")).toString());
    TxtPlacaVMCCP->setText(r->value(QStringLiteral("PLACAVMCCP")).toString());
    const QVariant certificacion = r->value(QStringLiteral("FECHACERTIFICACIONCCP"));
    // The column may arrive as a date or as text. Text that does not convert directly is cut to 19
    // characters, the length of yyyy-MM-ddTHH:mm:ss, which drops any fraction of a second, and is
    // read by FechaHora. A null or unreadable value leaves the box empty.
    QDateTime f = certificacion.toDateTime();
    if (!f.isValid()) f = FechaHora(certificacion.toString().left(19));
    TxtFechaCertificacionCCP->setText(f.isValid() ? f.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString());
    for (int i = 0; i < 2; ++i) {
      SubformaCP::SeleccionaClave(*CmbSubTipoRemCCP[i], r->value(QString::fromLatin1(kSubtipos[i])).toString());
      TxtPlacaCCP[i]->setText(r->value(QString::fromLatin1(kPlacas[i])).toString());
    }
  }
  cmdAgregar->setText(QStringLiteral("Guardar"));
}

// Checks run from top to bottom and the first failure is reported and ends the click, so nothing
// is written until all have passed. Values are trimmed before being checked and stored.
void frmComplementoCartaPorteMaritimoContenedores::cmdAgregar_Click() {
  const QString matricula = TxtMatriculaContenedor->text().trimmed();
  // Measured without outer blanks: ten characters typed with two blanks in front fill 12 places in
  // the box but are still rejected as too short.
  if (!matricula.isEmpty() && !CumplePatron(kPatronMatricula, matricula)) {
    SubformaCP::Marca(TxtMatriculaContenedor);
    Aviso(QStringLiteral("Valor de Matrícula Contenedor no válido, mínimo 11 caracteres máximo 15 caracteres"),
          kTituloAplicacion);
    return;
  }
  // The container type is the one field required outright; the others may be empty, apart from the
  // pairing of subtype and plate below.
  if (CmbTipoContenedor->currentText().trimmed().isEmpty()) {
    Aviso(QStringLiteral("Valor de Tipo Contenedor es requerido"), kTituloAplicacion);
    return;
  }
  const QString precinto = TxtNumPrecinto->text().trimmed();
  if (!precinto.isEmpty() && !CumplePatron(kPatronPrecinto, precinto)) {
    SubformaCP::Marca(TxtNumPrecinto);
    Aviso(QStringLiteral("Valor de Número Precinto no válido, mínimo 5 caracteres máximo 20 caracteres"), kTituloAplicacion);
    return;
  }
  QString rechazo;
  if (SubformaCP::PrimeraClaveFueraDeCatalogo(sesion_, {CmbTipoContenedor, CmbSubTipoRemCCP[0], CmbSubTipoRemCCP[1]},
                                              &rechazo)) {
    Aviso(rechazo, kTituloAplicacion);
    return;
  }
  // A trailer is its subtype with its plate: both or neither.
  for (int i = 0; i < 2; ++i) {
    const bool subtipo = !ObtenerClaveComboEspacio(*CmbSubTipoRemCCP[i]).isEmpty();
    const QString placa = TxtPlacaCCP[i]->text().trimmed();
    // campo stays null when the trailer is right, including when both halves are blank. A subtype
    // without a plate points to the plate, a plate without a subtype points to the combo, and a
    // pair with plate "AB12" fails for having four characters.
    QWidget* campo = nullptr;
    QString texto;
    if (subtipo && placa.isEmpty()) {
      campo = TxtPlacaCCP[i];
      texto = QStringLiteral("La Placa del Remolque %1 es requerida cuando se elige su Subtipo.");
    } else if (!subtipo && !placa.isEmpty()) {
      campo = CmbSubTipoRemCCP[i];
      texto = QStringLiteral("El Subtipo del Remolque %1 es requerido cuando se captura su Placa.");
    } else if (!placa.isEmpty() && !CumplePatron(kPatronPlaca, placa)) {
      campo = TxtPlacaCCP[i];
      texto = QStringLiteral("La Placa del Remolque %1 debe tener de 5 a 7 caracteres, sin guiones ni espacios.");
    }
    if (campo) {
      SubformaCP::Marca(campo);
      // The message counts trailers from 1, so index 1 reads "Remolque 2".
      Aviso(texto.arg(i + 1), kTituloAplicacion);
      return;
    }
  }
  const QString idCCP = TxtIdCCPRelacionado->text().trimmed();
  const QString placaVM = TxtPlacaVMCCP->text().trimmed();
  const QString certificacion = TxtFechaCertificacionCCP->text().trimmed();
  // Parsed once and used twice: for the check below and as the value stored, so what is saved is
  // exactly what was validated.
  const QDateTime fecha = FechaHora(certificacion);
  // The three conditions are worked out while the table is built, and the loop then reports the
  // first that failed, in this order. An empty field passes, since the ferry data is optional.
  const std::tuple<bool, QLineEdit*, const char*> ferri[] = {
      {!idCCP.isEmpty() && !CumplePatron(kPatronIdCCP, idCCP), TxtIdCCPRelacionado,
       "El Id CCP Relacionado debe ser el IdCCP del CFDI con Carta Porte del autotransporte: 36 caracteres de la forma "
       "CCCxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx (x: 0 a 9 o A a F)."},
      {!placaVM.isEmpty() && !CumplePatron(kPatronPlaca, placaVM), TxtPlacaVMCCP,
       "La Placa VM CCP debe tener de 5 a 7 caracteres, sin guiones ni espacios."},
      {!certificacion.isEmpty() && !fecha.isValid(), TxtFechaCertificacionCCP,
       "La Fecha Certificación CCP debe ser una fecha y hora válida de la forma aaaa-mm-ddThh:mm:ss (por ejemplo "
       "2026-03-02T08:00:00)."}};
  for (const auto& [falla, caja, texto] : ferri)
    if (falla) {
      SubformaCP::Marca(caja);
      Aviso(QString::fromUtf8(texto), kTituloAplicacion);
      return;
    }
  // By now an invalid fecha can only mean an empty box, and it is stored as a null, not as an
  // empty text.
  ValoresCP valores{{QStringLiteral("MATRICULACONTENEDOR"), matricula},
                    {QStringLiteral("TIPOCONTENEDOR"), ObtenerClaveComboEspacio(*CmbTipoContenedor)},
                    {QStringLiteral("NUMPRECINTO"), precinto},
                    {QStringLiteral("IDCCPRELACIONADO"), idCCP},
                    {QStringLiteral("PLACAVMCCP"), placaVM},
                    {QStringLiteral("FECHACERTIFICACIONCCP"), fecha.isValid() ? QVariant(fecha) : QVariant()}};
  for (int i = 0; i < 2; ++i) {
    valores.emplace_back(QString::fromLatin1(kSubtipos[i]), ObtenerClaveComboEspacio(*CmbSubTipoRemCCP[i]));
    valores.emplace_back(QString::fromLatin1(kPlacas[i]), TxtPlacaCCP[i]->text().trimmed());
  }
  try {
    // With no folio the row number is sent as zero even if Partida holds something, in line with
    // Form_Load, which also treats a zero folio as a new entry.
    GuardaPartida(sesion_, kContenedorMaritimo, FOLIOCP, {}, FOLIOCP == 0 ? 0 : Partida, valores);
  } catch (const ErrorBD& e) {
    Aviso(e.texto, kTituloAplicacion);
    return;
  }
  // Reached after a successful write; a database error has already returned above, leaving the
  // form open with its data.
  Guardado();
}
