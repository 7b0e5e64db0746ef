#include "catalogs/forms/frmGridClientes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>

#include "catalogs/AlmacenMaestros.h"
#include "catalogs/forms/ControlesMaestros.h"
#include "catalogs/forms/frmClientes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/Twips.h"

namespace {

enum Col { kCliente, kRFC, kContribuyente, kDireccion, kColonia, kCiudad, kEstado, kDelegacion, kCP, kPais, kPlazo,
           kCorreo, kMetodoPago, kNumCtaPag, kNacionalidad, kCurp, kNumRegIdTrib, kRegimen };

const std::vector<ColumnaGrid> kColumnas = {
    {"Cliente", 700}, {"RFC", 1500}, {"Contribuyente", 2500}, {"Direccion", 3800}, {"Colonia", 0}, {"Ciudad", 0},
    {"Estado", 0}, {"Delegacion", 0}, {"CP", 0}, {"Pais", 0}, {"Plazo", 0}, {"Correo", 0}, {"MetodoPago", 0},
    {"NumCtaPag", 0}, {"Nacionalidad", 0}, {"Curp", 0}, {"NumRegIdTrib", 0}, {"RegimenFiscalReceptor", 0}};

// The receptor boxes of a capture form that the picker writes, in its order.
struct Traspaso {
  Col columna;
  const char* caja;
};
constexpr Traspaso kTraspaso[] = {
    {kRFC, "txtRFC"}, {kContribuyente, "txtNombreCliente"}, {kCP, "txtCodigoPostal"}, {kDireccion, "txtDireccion"},
    {kColonia, "txtColonia"}, {kCiudad, "txtCiudad"}, {kEstado, "txtEstado"}, {kDelegacion, "txtDelegacion"},
    {kPais, "txtPais"}, {kPlazo, "txtPlazo"}, {kCorreo, "txtCorreoElectronico"}, {kNumCtaPag, "txtNumCtaPag"}};

// A plain change of a box's text (line edit, or the shown text of a combo).
void EscribeTexto(QWidget* forma, const char* nombre, const QString& texto) {
  QWidget* caja = forma->findChild<QWidget*>(QString::fromLatin1(nombre));
  if (auto* l = qobject_cast<QLineEdit*>(caja)) l->setText(texto);
  else if (auto* c = qobject_cast<QComboBox*>(caja); c && c->isEditable()) c->setEditText(texto);
}

}  // namespace

frmGridClientes::frmGridClientes(Sesion& sesion, int accion, QWidget* origen, QWidget* padre)
    : ListaMaestros(sesion, {QStringLiteral("Contribuyente"), QStringLiteral("RFC")}, padre), Accion(accion), origen_(origen) {
  setObjectName(QStringLiteral("frmGridClientes"));
  setWindowTitle(QStringLiteral("Catálogo de Clientes"));
  resize(TwipsAPixeles(9105), TwipsAPixeles(6390));
  if (Accion == 5)
    for (QPushButton* b : {cmdAgregar, cmdModificar, cmdEliminar}) b->hide();
  connect(DataGrid1, &QTableView::doubleClicked, this, [this] {
    if (Accion == 5) Elige();
  });
  CargaCompleta();
}

void frmGridClientes::Carga(const QString& columna, const QString& texto, bool completa) {
  std::vector<QStringList> filas;
  for (const Cliente& c : AlmacenMaestros(*sesion_.oConexion).Clientes(completa ? QString() : columna, texto))
    filas.push_back({QString::number(c.id), c.rfc, c.contribuyente, c.direccion, c.colonia, c.ciudad, c.estado, c.delegacion,
                     c.cp, c.pais, QString::number(c.plazo), c.correo, c.metodoPago, c.numCtaPag, c.nacionalidad, c.curp,
                     c.numRegIdTrib, c.regimenFiscalReceptor});
  CargaGrid(*DataGrid1, *modelo_, kColumnas, filas);
}

void frmGridClientes::Elige() {
  if (!GridVacio() && origen_ && (!admiteCliente || admiteCliente())) {
    for (const Traspaso& t : kTraspaso) EscribeTexto(origen_, t.caja, CeldaActual(*DataGrid1, t.columna));
    if (alElegir) alElegir(CeldaActual(*DataGrid1, kCliente).toLongLong());
  }
  close();
}

void frmGridClientes::AbreEditor(int modo) {
  auto* e = new frmClientes(sesion_, modo, this, this);
  e->setAttribute(Qt::WA_DeleteOnClose);
  editor_ = e;
  if (modo != 1) {
    auto celda = [this](Col c) { return CeldaActual(*DataGrid1, c); };
    e->tdbCliente->setValue(celda(kCliente).toInt());
    const std::pair<QLineEdit*, Col> cajas[] = {
        {e->txtRFC, kRFC}, {e->txtNombreCliente, kContribuyente}, {e->txtDireccion, kDireccion},
        {e->txtCiudad, kCiudad}, {e->txtEstado, kEstado}, {e->txtDelegacion, kDelegacion}, {e->txtCodigoPostal, kCP},
        {e->txtCorreoElectronico, kCorreo}, {e->txtNumCtaPag, kNumCtaPag}, {e->txtCurp, kCurp},
        {e->txtNumReg, kNumRegIdTrib}};
    e->tdbPlazo->setValue(celda(kPlazo).toInt());
    if (modo == 2) {
      e->METODOPAGO = celda(kMetodoPago);
      e->RegimenFiscalReceptorC = celda(kRegimen);
    } else {
      e->txtMetodoPago->setEditText(celda(kMetodoPago));
      e->txtRegimenFiscalReceptor->setEditText(celda(kRegimen));
    }
    if (celda(kNacionalidad) == QLatin1String("Nacional")) e->opttnacional->setChecked(true);
    if (celda(kNacionalidad) == QLatin1String("Extranjero")) e->opttextranjero->setChecked(true);
    // The boxes are filled after the nationality, which empties the other box.
    for (const auto& [caja, col] : cajas) caja->setText(celda(col));
    e->txtColonia->setEditText(celda(kColonia));
    e->MuestraPais(celda(kPais));
    e->DespliegaCampos();
  }
  e->open();
}
