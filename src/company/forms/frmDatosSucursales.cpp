/*
 * Builds and runs the dialog that adds a branch or changes a stored one. The constructor makes a
 * line box for each row of CamposSucursal(), and cajas_ keys them by control name, so loading,
 * saving and clearing walk that map instead of naming boxes. The caller sets opcion, and
 * IDSUCURSAL for "ACTUALIZAR", before calling Carga(), which reads both; the dialog is run after
 * that. Saving gathers the boxes into an EntradaSucursal, hands it to GuardaSucursal and keeps the
 * dialog open when the result is not ok. The regime key travels apart from its visible text, in
 * sRegimenSucursal.
 */
#include "company/forms/frmDatosSucursales.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "catalogs/forms/CajasClaveSat.h"
#include "company/Sucursales.h"
#include "company/forms/FiltroTeclas.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/BotonPredeterminado.h"
#include "platform/ui/LargoColumnas.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/forms/CajasGiratorias.h"
#include "shell/forms/CamposNoGuardables.h"
#include "shell/forms/GuardiaCambios.h"
#include "shell/forms/UtileriasControles.h"

namespace {
// Captions of the boxes, by control.
const QMap<QString, QString>& Etiquetas() {
  static const QMap<QString, QString> e = {
      {"txtSucursalSuc", "Sucursal:"},      {"txtEmpresaSuc", "* Empresa:"},       {"txtDireccionSuc", "*Dirección:"},
      {"txtColoniaSuc", "*Colonia:"},       {"txtCiudadSuc", "*Ciudad:"},          {"txtDelegacionSuc", "*Delegación:"},
      {"txtEstadoSuc", "*Estado:"},         {"txtPaisSuc", "País:"},               {"txtCPSuc", "*CP:"},
      {"txtAreaSuc", "Área:"},              {"txtTelefonoSuc", "Teléfono:"},       {"txtTelefono2Suc", "Teléfono 2:"},
      {"txtFaxSuc", "Fax:"},                {"txtSerieFactura", "*Serie Factura:"}, {"txtnotadecredito", "Serie Nota de Crédito:"},
      {"txtSerieNCA", "Serie Nota Cargo:"}, {"txtSerieNDesc", "Serie Nota Descuento:"}, {"txtSerieTraslado", "Serie Traslado:"},
      {"txtSerieRet", "Serie Retención"},   {"txtSeriePago", "Serie Pagos"},
  };
  return e;
}
// Boxes that make leaving a new branch ask first.
const char* const kCajasConCambios[] = {"txtSucursalSuc", "txtEmpresaSuc", "txtDireccionSuc", "txtColoniaSuc", "txtCiudadSuc",
                                        "txtDelegacionSuc", "txtPaisSuc", "txtTelefonoSuc", "txtTelefono2Suc", "txtFaxSuc"};
}  // namespace

frmDatosSucursales::frmDatosSucursales(Sesion& sesion, QWidget* padre) : QDialog(padre), sesion_(sesion) {
  setObjectName("frmDatosSucursales");
  OrdenTabulador::SigueLaPantalla(*this);
  setWindowTitle("  Datos Sucursales");
  auto* datos = new QGroupBox(" Datos de Sucursal");
  auto* series = new QGroupBox("  Datos para Configurar el Formato de la Factura para Sucursal");
  auto* rejillaDatos = new QGridLayout(datos);
  auto* rejillaSeries = new QGridLayout(series);
  // Next free row of each grid, fd for the data and fs for the series. They outlive the loop
  // because the regime and tax rows are placed right after the last box of their grid.
  int fd = 0, fs = 0;
  for (const auto& c : CamposSucursal()) {
    const QString nombre = QString::fromLatin1(c.control);
    auto* caja = new QLineEdit;
    caja->setObjectName(nombre);
    // A length of 0 in the table means no limit is set here.
    if (c.largo > 0) caja->setMaxLength(c.largo);
    InstalaFiltro(caja, QString::fromLatin1(c.filtro), c.mayusculas);
    if (QByteArray(c.filtro) == "SoloNumeros") SeleccionaAlEnfocar(*caja);
    cajas_.insert(nombre, caja);
    // The credit note box belongs with the series but lacks the "txtSerie" prefix, so it is
    // matched by its full name.
    const bool esSerie = nombre.startsWith("txtSerie") || nombre == "txtnotadecredito";
    QGridLayout* r = esSerie ? rejillaSeries : rejillaDatos;
    // A reference, so the f++ below advances the counter of the chosen grid and not a copy.
    int& f = esSerie ? fs : fd;
    r->addWidget(new QLabel(Etiquetas().value(nombre)), f, 0);
    r->addWidget(caja, f++, 1);
  }
  CmbRegimen = new QComboBox;
  CmbRegimen->setObjectName("CmbRegimen");
  CmbRegimen->setEditable(true);
  InstalaFiltro(CmbRegimen, {}, true);
  TomaClaveDeLista(*CmbRegimen, *sesion_.mensajes, QStringLiteral("Régimen Fiscal"));
  rejillaDatos->addWidget(new QLabel("Régimen Fiscal:"), fd, 0);
  rejillaDatos->addWidget(CmbRegimen, fd, 1);
  TDBNImpuesto = new CajaEnteraGiratoria;
  TDBNImpuesto->setObjectName("TDBNImpuesto");
  TDBNImpuesto->setRange(0, 99);
  TDBNImpuesto->setToolTip("Impuesto IVA");
  SeleccionaAlEnfocar(*TDBNImpuesto);
  rejillaSeries->addWidget(new QLabel("*Tasa de Impuesto:"), fs, 0);
  rejillaSeries->addWidget(TDBNImpuesto, fs, 1);

  auto* cmdGuardarSuc = new QPushButton("Gua&rdar Sucursal");
  auto* cmdCancelarSuc = new QPushButton("&Salir");
  cmdGuardarSuc->setObjectName("cmdGuardarSuc");
  BotonPredeterminado(*this, *cmdGuardarSuc);
  cmdCancelarSuc->setObjectName("cmdCancelarSuc");
  auto* todo = new QGridLayout(this);
  todo->addWidget(new QLabel("Registro de Sucursal"), 0, 0);
  todo->addWidget(datos, 1, 0);
  todo->addWidget(series, 1, 1);
  todo->addWidget(new QLabel("* Campos Obligatorios"), 2, 0);
  todo->addWidget(cmdGuardarSuc, 2, 1, Qt::AlignRight);
  todo->addWidget(cmdCancelarSuc, 3, 1, Qt::AlignRight);
  connect(cmdGuardarSuc, &QPushButton::clicked, this, &frmDatosSucursales::cmdGuardarSuc_Click);
  connect(cmdCancelarSuc, &QPushButton::clicked, this, &QDialog::close);
  // activated comes from the user's choice and not from changes made in code, so filling the list
  // or setting its text in Carga leaves sRegimenSucursal alone.
  connect(CmbRegimen, &QComboBox::activated, this, [this](int i) {
    if (i >= 0 && i < arrRegimenes.size()) sRegimenSucursal = arrRegimenes[i].first;
  });
  if (sesion_.oConexion) {
    QList<QPair<QWidget*, QString>> limitadas;
    // Pairs each box with its column of SUCURSALES so the limits can follow the database; with no
    // connection the lengths set from the table above stand.
    for (const auto& c : CamposSucursal()) limitadas.append({cajas_.value(c.control), QString::fromLatin1(c.columna)});
    LimitaCajasAColumnas(*sesion_.oConexion, QStringLiteral("SUCURSALES"), limitadas);
  }
  // Esc leaves without storing, after a question when something was typed.
  guardia_ = new GuardiaCambios(*this, *sesion_.mensajes, [this] { reject(); });
}

// Puts the dialog in the state its mode asks for. Marca() is called on each way out, once the
// boxes hold their final content, so a new early return needs it too.
void frmDatosSucursales::Carga() {
  CmbRegimen->clear();
  arrRegimenes = RegimenesFiscales(sesion_);
  // Items go in with the same order as arrRegimenes, because both the list handler and the save
  // use the combo index to look up the key there. Sorting or filtering one without the other would
  // store the wrong regime.
  for (const auto& [clave, descripcion] : arrRegimenes) CmbRegimen->addItem(clave + " - " + descripcion);
  auto* guardar = findChild<QPushButton*>("cmdGuardarSuc");
  LimpiaCamposSucursal();
  // LimpiaCamposSucursal empties only what is visible, so the key is reset separately.
  sRegimenSucursal.clear();
  if (opcion != QLatin1String("ACTUALIZAR")) {
    guardar->setText("Guardar Sucursal");
    guardia_->Marca();
    return;
  }
  guardar->setText("Actualizar Datos");
  const auto e = LeeEntradaSucursal(sesion_, IDSUCURSAL);
  // When no branch is read the boxes stay empty, while the mode remains "ACTUALIZAR".
  if (!e) {
    guardia_->Marca();
    return;
  }
  // A box with no entry in textos gets an empty string, so nothing from an earlier load survives.
  for (auto it = cajas_.begin(); it != cajas_.end(); ++it) it.value()->setText(e->textos.value(it.key()));
  TDBNImpuesto->setValue(e->iva);
  sRegimenSucursal = e->regimen;
  CmbRegimen->setEditText(e->textoRegimen);
  guardia_->Marca();
}

void frmDatosSucursales::LimpiaCamposSucursal() {
  for (auto* c : cajas_) c->clear();
  TDBNImpuesto->setValue(0);
  CmbRegimen->setEditText({});
}

// Checks that the texts can be stored, collects the boxes, saves, then either marks the failing
// box or clears and closes.
void frmDatosSucursales::cmdGuardarSuc_Click() {
  if (AvisaCampoNoGuardable(*sesion_.mensajes, *this)) return;
  EntradaSucursal e;
  for (auto it = cajas_.begin(); it != cajas_.end(); ++it) e.textos.insert(it.key(), it.value()->text());
  e.iva = TDBNImpuesto->value();
  e.textoRegimen = CmbRegimen->currentText();
  // A regime typed (or completed while typing) that names a catalog item takes
  // its key as if it had been picked from the list.
  const int i = CmbRegimen->findText(e.textoRegimen.trimmed(), Qt::MatchFixedString);
  // The match ignores case but needs the whole item text. With an item "A1 - UNO", typing "a1 -
  // uno" takes the key "A1", while "A1" alone gives -1 and leaves the key as it was.
  if (i >= 0 && i < arrRegimenes.size()) sRegimenSucursal = arrRegimenes[i].first;
  e.regimen = sRegimenSucursal;
  const ResultadoCaptura r = GuardaSucursal(sesion_, opcion, IDSUCURSAL, e);
  // Written back before the result is tested, so the boxes show the texts as they stand in e after
  // the call, on failure as well.
  for (auto it = cajas_.begin(); it != cajas_.end(); ++it) it.value()->setText(e.textos.value(it.key()));
  if (!r.ok) {
    // A result whose control name matches no widget just leaves the dialog open without moving the
    // focus.
    if (auto* caja = findChild<QWidget*>(r.control)) {
      ColoreaControl(*caja, kColorAviso);
      caja->setFocus();
    }
    return;
  }
  for (auto* c : cajas_) ColoreaControl(*c, kColorValido);
  if (opcion == QLatin1String("NUEVO")) {
    const bool otra = sesion_.mensajes->Pregunta("Datos de Sucursal registrados...¿Desea Agregar otra Sucursal?",
                                                 kTituloAplicacion, Icono::Exclamacion);
    // Clearing comes before close() because closeEvent looks for text in the boxes; with them
    // still full it would ask about a branch that is already stored.
    LimpiaCamposSucursal();
    if (!otra) close();
    return;
  }
  LimpiaCamposSucursal();
  sesion_.mensajes->Muestra("Datos Actualizados", " Actualizando Datos de Sucursal", Icono::Informacion);
  close();
}

// Asks before closing only outside "ACTUALIZAR" and only when a listed box has text; ignoring the
// event keeps the dialog open.
void frmDatosSucursales::closeEvent(QCloseEvent* evento) {
  if (opcion != QLatin1String("ACTUALIZAR")) {
    bool conTexto = false;
    // Spaces alone count as empty. Each listed name must also be a control of CamposSucursal(),
    // since a name absent from cajas_ would give a null pointer here.
    for (const char* c : kCajasConCambios) conTexto = conTexto || !cajas_.value(c)->text().trimmed().isEmpty();
    if (conTexto && !guardia_->ConfirmaSalida()) {
      evento->ignore();
      return;
    }
  }
  evento->accept();
  QDialog::closeEvent(evento);
}
