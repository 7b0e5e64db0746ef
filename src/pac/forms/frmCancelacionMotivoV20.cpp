#include "pac/forms/frmCancelacionMotivoV20.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "catalogs/forms/CombosCatalogo.h"
#include "pac/AlmacenCancelacion.h"
#include "pac/AlmacenPac.h"
#include "pac/ContratoProdigia.h"
#include "pac/SolicitudCancelacion.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/CajasGiratorias.h"
#include "shell/forms/GuardiaCambios.h"

namespace {

// The SAT reasons: item text, what it means, what the user must do; reason 01
// is the one that takes a substitute document.
struct MotivoSat {
  const char* item;
  const char* descripcion;
  const char* accion;
};
const MotivoSat kMotivos[] = {
    {"01 Comprobante emitido con errores con relación.",
     "Aplica cuando la factura generada contiene un error en la clave del producto, valor unitario, descuento o "
     "cualquier otro dato, por lo que se debe reexpedir.",
     "Primero se Genera un Nuevo Documento, y a este se le tiene que Relacionar el Folio Fiscal de la Factura que se "
     "desea Cancelar. Una vez Generado el Documento, se utiliza el Nuevo Folio Fiscal y se coloca en Folio Fiscal "
     "Sustitución."},
    {"02 Comprobante emitido con errores sin relación.",
     "Aplica cuando la factura generada contiene un error en la clave del producto, valor unitario, descuento o "
     "cualquier otro dato y no se requiera relacionar con otra factura generada.",
     "No hay acción adicional requerida."},
    {"03 No se llevó a cabo la operación.", "Aplica cuando se facturó una operación que no se concreta.",
     "No hay acción adicional requerida."},
    {"04 Operación nominativa relacionada en la factura global.",
     "Aplica cuando se incluye una venta en la factura global de operaciones con el público en general y, posterior a "
     "ello, el cliente solicita su factura nominativa; es decir, a su nombre y RFC.",
     "Se cancela la factura global, se reexpide sin incluir la operación por la que se solicita factura. Se expide la "
     "factura nominativa."},
};
constexpr int kPatronUUID = 20;

// The PAC's code and text of its answer; the code is named once, also when the
// PAC's text does not carry it.
QString CodigoYTexto(const ResultadoCancelacion& r) {
  if (r.codigo.isEmpty()) return r.texto;
  if (r.texto.isEmpty()) return QStringLiteral("Código de cancelación: ") + r.codigo;
  if (r.texto.contains(r.codigo)) return r.texto;
  return QStringLiteral("Código %1: %2").arg(r.codigo, r.texto);
}

// Which PAC was asked, at which address, and what it said.
// The success message names the kind of document cancelled, by its table.
QString DocumentoCancelado(const QString& tabla) {
  static const std::pair<const char*, const char*> kTipos[] = {
      {"FACTURAS", "Factura Electrónica Cancelada"},         {"NOTASCRED", "Nota de Crédito Electrónica Cancelada"},
      {"NOTASCARGO", "Nota de Cargo Electrónica Cancelada"}, {"NOTASDESC", "Nota de Descuento Electrónica Cancelada"},
      {"PAGOS", "Recibo de Pago Electrónico Cancelado"},     {"TRASLADOS", "Traslado Electrónico Cancelado"},
      {"RETENCIONES", "Documento de Retenciones Cancelado"}};
  for (const auto& [t, texto] : kTipos)
    if (tabla.trimmed().compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return QString::fromUtf8(texto);
  return QStringLiteral("Documento Electrónico Cancelado");
}

// `conCodigo` false: the text alone, without the code stored on the document
// (a request in process, whose status the message already names).
QString DetallePac(const ResultadoCancelacion& r, bool conCodigo = true) {
  const QString detalle = conCodigo ? CodigoYTexto(r) : r.texto;
  if (r.pac.isEmpty()) return detalle;
  QString pac = QStringLiteral("PAC ") + r.pac;
  if (!r.url.isEmpty()) pac += QStringLiteral(" (") + r.url + QLatin1Char(')');
  return detalle.isEmpty() ? pac : pac + QStringLiteral(": ") + detalle;
}

// Why a request the PAC took is still in process, and what settles it.
QString EnProceso(const ResultadoCancelacion& r) {
  using E = ResultadoCancelacion::Espera;
  switch (r.espera) {
    case E::SinEstatusSAT:
      return QStringLiteral("El PAC %1 recibió la solicitud de cancelación, pero no se pudo consultar el estatus del "
                            "documento en el SAT: el documento queda En Proceso de Cancelación. Consulte su "
                            "\"Estatus SAT\" más tarde: dirá si ya está cancelado o si espera la respuesta del "
                            "receptor.")
          .arg(r.pac);
    case E::SatSinReflejar:
      return QStringLiteral("El PAC %1 recibió la solicitud de cancelación y el SAT aún no la refleja en el estatus del "
                            "documento: el documento queda En Proceso de Cancelación. Consulte su \"Estatus SAT\" "
                            "más tarde: dirá si ya está cancelado, si espera la respuesta del receptor o si la "
                            "solicitud fue rechazada.")
          .arg(r.pac);
    case E::Receptor:
      break;
  }
  return QStringLiteral("La solicitud de cancelación fue enviada y espera la respuesta del receptor: el documento queda "
                        "En Proceso de Cancelación hasta que el receptor la acepte o venza su plazo (entonces queda "
                        "cancelado) o la rechace. Consulte su \"Estatus SAT\" más tarde.");
}

}  // namespace

frmCancelacionMotivoV20::frmCancelacionMotivoV20(Sesion& sesion, QWidget* padre)
    : QDialog(padre), sesion_(sesion) {
  GuardiaCambios::Protege(*this, sesion_.mensajes);
  setObjectName(QStringLiteral("frmCancelacionMotivoV20"));
  setWindowTitle(QStringLiteral("Cancelación Motivo V2.0"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto linea = [this](const char* nombre) {
    auto* l = new QLineEdit(this);
    l->setObjectName(QLatin1String(nombre));
    return l;
  };
  auto numero = [this](const char* nombre) {
    auto* n = new CajaEnteraGiratoria(this);
    n->setObjectName(QLatin1String(nombre));
    n->setRange(0, 999999999);
    n->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return n;
  };
  auto boton = [this](const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QLatin1String(nombre));
    return b;
  };
  txtSucursal = linea("txtSucursal");
  txtSerie = linea("txtSerie");
  TDBFolio = numero("TDBFolio");
  TDBTotalFac = new CajaDecimalGiratoria(this);
  TDBTotalFac->setObjectName(QStringLiteral("TDBTotalFac"));
  TDBTotalFac->setRange(0, 1e15);
  TDBTotalFac->setDecimals(2);
  TDBTotalFac->setButtonSymbols(QAbstractSpinBox::NoButtons);
  txtUUID = linea("txtUUID");
  cmbMotivoCancelacion = new QComboBox(this);
  cmbMotivoCancelacion->setObjectName(QStringLiteral("cmbMotivoCancelacion"));
  for (const MotivoSat& m : kMotivos) cmbMotivoCancelacion->addItem(QString::fromUtf8(m.item));
  cmbMotivoCancelacion->setCurrentIndex(-1);
  lblDescripcion = new QLabel(this);
  lblDescripcion->setObjectName(QStringLiteral("lblDescripcion"));
  lblAccion = new QLabel(this);
  lblAccion->setObjectName(QStringLiteral("lblAccion"));
  for (QLabel* l : {lblDescripcion, lblAccion}) {
    l->setWordWrap(true);
    l->setMinimumHeight(90);
    l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: #0000C0;"));
  }
  frameBuscador = new QGroupBox(QStringLiteral("Buscador de Folios Fiscales:"), this);
  frameBuscador->setObjectName(QStringLiteral("frameBuscador"));
  txtSerieBuscar = linea("txtSerieBuscar");
  TDBNFolioBuscar = numero("TDBNFolioBuscar");
  cmdbuscar = boton("cmdbuscar", QStringLiteral("Buscar"));
  auto* lb = new QHBoxLayout(frameBuscador);
  lb->addWidget(new QLabel(QStringLiteral("Serie:"), frameBuscador));
  lb->addWidget(txtSerieBuscar);
  lb->addWidget(new QLabel(QStringLiteral("Folio:"), frameBuscador));
  lb->addWidget(TDBNFolioBuscar);
  lb->addWidget(cmdbuscar);
  txtUUIDSustituye = linea("txtUUIDSustituye");
  cmdEnviarCancelacion = boton("cmdEnviarCancelacion", QStringLiteral("&Enviar a Cancelar Documento"));
  cmdSalir = boton("cmdSalir", QStringLiteral("&Salir"));

  for (QWidget* w : {static_cast<QWidget*>(txtSucursal), static_cast<QWidget*>(txtSerie), static_cast<QWidget*>(txtUUID),
                     static_cast<QWidget*>(frameBuscador), static_cast<QWidget*>(txtUUIDSustituye)})
    w->setEnabled(false);
  txtUUID->setMinimumWidth(300);
  // The folio and total are the document's: shown, not edited.
  TDBFolio->setReadOnly(true);
  TDBTotalFac->setReadOnly(true);

  auto* datos = new QGridLayout;
  int fila = 0;
  auto agrega = [&](const QString& etiqueta, QWidget* w) {
    datos->addWidget(new QLabel(etiqueta, this), fila, 0);
    datos->addWidget(w, fila++, 1);
  };
  agrega(QStringLiteral("Sucursal:"), txtSucursal);
  agrega(QStringLiteral("Serie:"), txtSerie);
  agrega(QStringLiteral("Folio:"), TDBFolio);
  agrega(QStringLiteral("Total Factura:"), TDBTotalFac);
  agrega(QStringLiteral("Folio Fiscal a Cancelar:"), txtUUID);
  agrega(QStringLiteral("Motivo Cancelación:"), cmbMotivoCancelacion);
  auto* textos = new QHBoxLayout;
  textos->addWidget(lblDescripcion, 1);
  textos->addWidget(lblAccion, 1);
  auto* sustituye = new QGridLayout;
  sustituye->addWidget(new QLabel(QStringLiteral("Folio Fiscal Sustitución:"), this), 0, 0);
  sustituye->addWidget(txtUUIDSustituye, 0, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(cmdEnviarCancelacion);
  botones->addWidget(cmdSalir);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(datos);
  todo->addLayout(textos);
  todo->addWidget(frameBuscador);
  todo->addLayout(sustituye);
  todo->addLayout(botones);
  setMinimumWidth(720);

  connect(cmbMotivoCancelacion, qOverload<int>(&QComboBox::activated), this, [this] { cmbMotivoCancelacion_Click(); });
  connect(cmdbuscar, &QPushButton::clicked, this, [this] { cmdBuscar_Click(); });
  connect(cmdEnviarCancelacion, &QPushButton::clicked, this, [this] { cmdEnviarCancelacion_Click(); });
  connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
  for (QLineEdit* l : {txtSerieBuscar, txtUUIDSustituye}) l->installEventFilter(this);
  OrdenTabulador::SigueLaPantalla(*this);
}

bool frmCancelacionMotivoV20::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == txtUUIDSustituye && evento->type() == QEvent::MouseButtonPress) Colorea(txtUUIDSustituye, true);
  if (objeto == txtUUIDSustituye && evento->type() == QEvent::FocusOut && !ValidaPatronUUID())
    sesion_.mensajes->Muestra(QStringLiteral("El Folio Fiscal que está ingresando no cuenta con el patrón recomendado "
                                             "por el SAT."),
                              kTituloAplicacion, Icono::Ninguno);
  if (evento->type() == QEvent::KeyPress) {
    // Typed characters arrive in upper case.
    auto* k = static_cast<QKeyEvent*>(evento);
    const QString texto = k->text();
    if (!texto.isEmpty() && texto != texto.toUpper() && texto.at(0).isPrint()) {
      static_cast<QLineEdit*>(objeto)->insert(texto.toUpper());
      return true;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

void frmCancelacionMotivoV20::Colorea(QWidget* w, bool valido) {
  w->setStyleSheet(valido ? QString() : QStringLiteral("background-color: #FFFF80;"));
}

QString frmCancelacionMotivoV20::Motivo() const { return ObtenerClaveComboEspacio(*cmbMotivoCancelacion); }

bool frmCancelacionMotivoV20::ValidaPatronUUID() {
  const bool valido = CumplePatron(patrones_.value(kPatronUUID), txtUUIDSustituye->text());
  Colorea(txtUUIDSustituye, valido);
  return valido;
}

void frmCancelacionMotivoV20::Form_Load() {
  patrones_ = CargaPatronesSAT();
  txtSucursal->setText(SucursalCan);
  txtSerie->setText(SerieCan);
  TDBFolio->setValue(FolioCan);
  TDBTotalFac->setValue(TotalFacCan);
  txtUUID->setText(UUIDCan);
  try {
    const AlmacenCancelacion::Solicitud previa =
        AlmacenCancelacion::SolicitudPrevia(*sesion_.oConexion, SerieCan, FolioCan);
    partida_ = previa.partida;
    // An earlier request shows its reason and substitute; the button keeps its
    // caption: it sends, and nothing is cancelled until the PAC says so.
    if (partida_ != 0) {
      SeleccionaItemPorClaveEspacio(*cmbMotivoCancelacion, previa.motivo);
      cmbMotivoCancelacion_Click();
      txtUUIDSustituye->setText(previa.uuidSustituye);
    }
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(QStringLiteral("No se pudo leer la solicitud de cancelación anterior: ") + e.texto,
                              kTituloAplicacion, Icono::Critico);
  }
}

void frmCancelacionMotivoV20::cmbMotivoCancelacion_Click() {
  txtUUIDSustituye->clear();
  const QString clave = Motivo();
  const MotivoSat* motivo = nullptr;
  for (const MotivoSat& m : kMotivos)
    if (QString::fromUtf8(m.item).startsWith(clave + QLatin1Char(' ')) && !clave.isEmpty()) motivo = &m;
  if (!motivo) {
    lblDescripcion->clear();
    lblAccion->clear();
    return;
  }
  lblDescripcion->setText(QString::fromUtf8(motivo->descripcion));
  lblAccion->setText(QString::fromUtf8(motivo->accion));
  const bool conRelacion = motivo == &kMotivos[0];
  txtUUIDSustituye->setEnabled(conRelacion);
  frameBuscador->setEnabled(conRelacion);
  if (!conRelacion) {
    txtSerieBuscar->clear();
    TDBNFolioBuscar->setValue(0);
  }
}

void frmCancelacionMotivoV20::cmdBuscar_Click() {
  Mensajes& m = *sesion_.mensajes;
  if (TDBNFolioBuscar->value() == 0) {
    m.Muestra(QStringLiteral("Debe Ingresar Serie y Folio Interno del Documento al que desea Traerse su Folio Fiscal."),
              kTituloAplicacion, Icono::Ninguno);
    return;
  }
  std::optional<QString> uuid;
  try {
    uuid = AlmacenCancelacion::UuidSustituto(*sesion_.oConexion, txtSerieBuscar->text(), TDBNFolioBuscar->value());
  } catch (const ErrorBD& e) {
    m.Muestra(QStringLiteral("No se pudo buscar el Documento: ") + e.texto, kTituloAplicacion, Icono::Critico);
    return;
  }
  if (!uuid) {
    m.Muestra(QStringLiteral("Es posible que el Documento no Exista o que sea un Documento en Proceso de Cancelación."),
              kTituloAplicacion, Icono::Ninguno);
    txtUUIDSustituye->clear();
  } else if (!uuid->isEmpty()) {
    txtUUIDSustituye->setText(*uuid);
  } else {
    m.Muestra(QStringLiteral("El Documento que Consultó, No cuenta con un Folio Fiscal. (UUID)"), kTituloAplicacion,
              Icono::Ninguno);
    txtUUIDSustituye->clear();
  }
}

bool frmCancelacionMotivoV20::ValidaMotivoCancelacion() {
  Mensajes& m = *sesion_.mensajes;
  const QString clave = Motivo();
  if (clave.isEmpty()) {
    m.Muestra(QStringLiteral("Seleccione un Tipo de Motivo para realizar la Cancelación."), kTituloAplicacion,
              Icono::Exclamacion);
    return false;
  }
  if (clave == QLatin1String("01") && txtUUIDSustituye->text().isEmpty()) {
    Colorea(txtUUIDSustituye, false);
    m.Muestra(QStringLiteral("Debe Ingresar un Folio Fiscal que va a Sustituir el Documento que Cancelara."),
              kTituloAplicacion, Icono::Exclamacion);
    txtUUIDSustituye->setFocus();
    return false;
  }
  if (!ValidaPatronUUID()) {
    m.Muestra(QStringLiteral("El Folio Fiscal que está ingresando no cuenta con el patrón recomendado por el SAT."),
              kTituloAplicacion, Icono::Ninguno);
    return false;
  }
  return clave != QLatin1String("01") || ValidaSustituto();
}

bool frmCancelacionMotivoV20::ValidaSustituto() {
  Mensajes& m = *sesion_.mensajes;
  const QString uuid = txtUUIDSustituye->text().trimmed();
  const QString cancelado = SerieCan.trimmed() + QString::number(FolioCan);
  auto rechaza = [&](const QString& texto) {
    Colorea(txtUUIDSustituye, false);
    m.Muestra(texto + QStringLiteral(" No se envió nada a cancelar."), kTituloAplicacion, Icono::Exclamacion);
    return false;
  };
  const QString mismo = QStringLiteral("El Folio Fiscal Sustitución es el del mismo documento que cancela (%1): "
                                       "indique el del documento nuevo que lo sustituye.")
                            .arg(cancelado);
  if (uuid.compare(UUIDCan.trimmed(), Qt::CaseInsensitive) == 0) return rechaza(mismo);
  std::optional<AlmacenCancelacion::Sustituto> s;
  try {
    s = AlmacenCancelacion::SustitutoPorUuid(*sesion_.oConexion, uuid, UUIDCan);
  } catch (const ErrorBD& e) {
    m.Muestra(QStringLiteral("No se pudo buscar el documento sustituto: ") + e.texto, kTituloAplicacion, Icono::Critico);
    return false;
  }
  if (!s)
    return rechaza(QStringLiteral("El Folio Fiscal Sustitución %1 no es de ningún documento timbrado de este emisor: "
                                  "indique el del documento que sustituye a %2.")
                       .arg(uuid, cancelado));
  const QString sustituto = s->serie + QString::number(s->folio);
  if (s->serie == SerieCan.trimmed() && s->folio == FolioCan) return rechaza(mismo);
  if (s->cancelada || AlmacenPac::CodigoEnProceso(s->codigoCancelacion) ||
      ContratoProdigia::CodigoCancelado(s->codigoCancelacion, false))
    return rechaza(QStringLiteral("El documento sustituto %1 (%2) está cancelado o en proceso de cancelación: no puede "
                                  "sustituir a %3.")
                       .arg(sustituto, uuid, cancelado));
  if (!s->relacion04 &&
      !m.Pregunta(QStringLiteral("El documento sustituto %1 no relaciona al documento que cancela (%2) con el tipo de "
                                 "relación 04 (Sustitución de los CFDI previos), como el SAT lo espera del motivo 01. "
                                 "¿Desea enviar la cancelación de %2 de todas formas?")
                      .arg(sustituto, cancelado),
                  kTituloAplicacion, Icono::Exclamacion))
    return false;
  return true;
}

void frmCancelacionMotivoV20::cmdEnviarCancelacion_Click() {
  if (!ValidaMotivoCancelacion()) return;
  PeticionCancelacion p;
  p.sucursal = txtSucursal->text();
  p.serie = SerieCan;
  p.folio = FolioCan;
  p.total = TotalFacCan;
  p.uuid = txtUUID->text();
  p.tabla = TipoDocumentoCan;
  p.rfcReceptor = RFCReceptorCan;
  p.motivo = Motivo();
  p.uuidSustituye = txtUUIDSustituye->text();
  sesion_.sErrorPAC.clear();
  const ResultadoCancelacion r = EnviaSolicitudCancelacion(sesion_, p, partida_ != 0, operaciones);
  const QString titulo = QStringLiteral("Cancelación de ") + TipoDocumentoCan;
  switch (r.estado) {
    case ResultadoCancelacion::Estado::Cancelada:
      // What the PAC's answer added (an acknowledgement it could not give) goes in the same box.
      sesion_.mensajes->Muestra(DocumentoCancelado(TipoDocumentoCan) + (r.texto.isEmpty() ? QString() : QStringLiteral("\r\n") + r.texto),
                                titulo, Icono::Informacion);
      break;
    case ResultadoCancelacion::Estado::Pendiente:
      // One status, the one the document keeps: in process. The PAC's answer is
      // told by its code's meaning, never by words of another status.
      sesion_.mensajes->Muestra(EnProceso(r) + QStringLiteral("\r\n") + DetallePac(r, r.texto.isEmpty()), titulo,
                                Icono::Informacion);
      break;
    case ResultadoCancelacion::Estado::NoCancelada:
      sesion_.mensajes->Muestra(QStringLiteral("No se pudo Cancelar el Documento: el documento no se canceló y sigue "
                                               "como estaba.\r\n") +
                                    DetallePac(r),
                                kTituloAplicacion, Icono::Critico);
      break;
  }
  if (alTerminar) alTerminar();
  close();
}
