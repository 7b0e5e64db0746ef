#include "capture/complementos/forms/frmServParConstruccion.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "capture/complementos/AlmacenComplementos.h"
#include "company/forms/FiltroTeclas.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"
#include "shell/forms/UtileriasControles.h"

namespace {

QLineEdit* Caja(QWidget* padre, const char* nombre, int largo, bool mayusculas, bool derecha = false) {
  auto* t = new QLineEdit(padre);
  t->setObjectName(QString::fromLatin1(nombre));
  t->setMaxLength(largo);
  if (mayusculas) InstalaFiltro(t, {}, true);
  if (derecha) t->setAlignment(Qt::AlignRight);
  return t;
}

}  // namespace

frmServParConstruccion::frmServParConstruccion(Sesion& sesion, int claveCaptura, QWidget* padre)
    : QWidget(padre, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), sesion_(sesion), clave_(claveCaptura) {
  setObjectName(QStringLiteral("frmServParConstruccion"));
  setWindowTitle(QStringLiteral("Servicios Parciales de Construcción"));
  // Each box holds no more than its column (and the schema's length).
  txtVersion = Caja(this, "txtVersion", 5, false);
  txtVersion->setText(QStringLiteral("1.0"));
  txtNumPerLicoAut = Caja(this, "txtNumPerLicoAut", 40, false);
  txtImbDireccion = Caja(this, "txtImbDireccion", 150, true);
  TxtImbNumExt = Caja(this, "TxtImbNumExt", 5, true, true);
  TxtImbNumInt = Caja(this, "TxtImbNumInt", 5, true, true);
  txtImbColonia = Caja(this, "txtImbColonia", 100, true);
  TxtImbLocalidad = Caja(this, "TxtImbLocalidad", 100, true);
  TxtImbMunicipio = Caja(this, "TxtImbMunicipio", 100, true);
  TxtImbEstado = new QComboBox(this);
  TxtImbEstado->setObjectName(QStringLiteral("TxtImbEstado"));
  TxtImbEstado->setEditable(true);
  TxtImbRef = Caja(this, "TxtImbRef", 25, true);
  TxtImbCodigoPostal = Caja(this, "TxtImbCodigoPostal", 5, false, true);
  cmdAlmacenar = new QPushButton(QStringLiteral("Guardar"), this);
  cmdAlmacenar->setObjectName(QStringLiteral("cmdAlmacenar"));
  cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
  cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
  try {
    TxtImbEstado->addItems(AlmacenComplementos::EntidadesFederativas(*sesion_.oConexion));
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
  }
  TxtImbEstado->setCurrentIndex(-1);
  TxtImbEstado->setEditText(QString());

  auto* generales = new QGroupBox(QStringLiteral("Datos Generales"), this);
  auto* g = new QGridLayout(generales);
  g->addWidget(new QLabel(QStringLiteral("Versión:"), generales), 0, 0);
  g->addWidget(txtVersion, 0, 1);
  auto* etiquetaPermiso = new QLabel(QStringLiteral("Num. de Permiso, Licencia o Autorización:"), generales);
  etiquetaPermiso->setWordWrap(true);
  g->addWidget(etiquetaPermiso, 1, 0);
  g->addWidget(txtNumPerLicoAut, 1, 1);
  auto* inmueble = new QGroupBox(QStringLiteral("Datos del Inmueble"), this);
  auto* i = new QGridLayout(inmueble);
  const struct {
    const char* etiqueta;
    QWidget* control;
    int fila, columna, ancho;
  } celdas[] = {{"Dirección:", txtImbDireccion, 0, 0, 2}, {"Num. Ext.:", TxtImbNumExt, 0, 2, 1},
                {"Num. Int.:", TxtImbNumInt, 0, 3, 1},    {"Colonia:", txtImbColonia, 2, 0, 2},
                {"Localidad:", TxtImbLocalidad, 2, 2, 2}, {"Municipio:", TxtImbMunicipio, 4, 0, 2},
                {"Estado:", TxtImbEstado, 4, 2, 2},       {"Referencia:", TxtImbRef, 6, 0, 2},
                {"Código Postal:", TxtImbCodigoPostal, 6, 2, 1}};
  for (const auto& c : celdas) {
    auto* l = new QLabel(QString::fromUtf8(c.etiqueta), inmueble);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    i->addWidget(l, c.fila, c.columna, 1, c.ancho);
    i->addWidget(c.control, c.fila + 1, c.columna, 1, c.ancho);
  }
  auto* rejilla = new QGridLayout(this);
  rejilla->addWidget(generales, 0, 0, 1, 3);
  rejilla->addWidget(inmueble, 1, 0, 1, 3);
  rejilla->addWidget(cmdAlmacenar, 2, 1);
  rejilla->addWidget(cmdSalir, 2, 2);
  setMinimumWidth(TwipsAPixeles(6000));
  connect(cmdAlmacenar, &QPushButton::clicked, this, &frmServParConstruccion::cmdAlmacenar_Click);
  connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
  OrdenTabulador::SigueLaPantalla(*this);
}

void frmServParConstruccion::cmdAlmacenar_Click() {
  Mensajes& m = *sesion_.mensajes;
  for (QWidget* w : std::initializer_list<QWidget*>{txtVersion, txtNumPerLicoAut, txtImbDireccion, TxtImbMunicipio})
    if (ValidaCampoRequerido(m, *w)) return;
  // The state is one of the catalog's: its key goes into the document.
  const QString texto = TxtImbEstado->currentText().trimmed();
  std::optional<QString> estado;
  try {
    if (!texto.isEmpty()) estado = AlmacenComplementos::EntidadFederativa(*sesion_.oConexion, texto);
  } catch (const ErrorBD& e) {
    m.Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  if (!estado) {
    ColoreaControl(*TxtImbEstado, kColorAviso);
    m.Muestra(texto.isEmpty() ? QStringLiteral("El Estado es requerido.") : QStringLiteral("El Estado no es válido."),
              kTituloAplicacion, Icono::Exclamacion);
    TxtImbEstado->setFocus();
    return;
  }
  ColoreaControl(*TxtImbEstado, kColorValido);
  if (ValidaCampoRequerido(m, *TxtImbCodigoPostal)) return;
  try {
    AlmacenComplementos::GuardaTempConstruccion(
        sesion_, clave_,
        {txtVersion->text(), txtNumPerLicoAut->text(), txtImbDireccion->text(), TxtImbNumExt->text(),
         TxtImbNumInt->text(), txtImbColonia->text(), TxtImbLocalidad->text(), TxtImbRef->text(),
         TxtImbMunicipio->text(), *estado, TxtImbCodigoPostal->text()});
  } catch (const ErrorBD& e) {
    m.Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  close();
}
