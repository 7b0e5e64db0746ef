#include "capture/cartaporte/forms/TransporteCartaPorte.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>

#include "capture/cartaporte/SeccionesTransporte.h"
#include "capture/cartaporte/SubformasCP.h"
#include "capture/cartaporte/forms/ControlesSubformaCP.h"
#include "capture/cartaporte/forms/SubformasTransporteCP.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorte.h"
#include "capture/cartaporte/forms/RegimenesAduanerosCP.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "platform/numeros/LecturaNumero.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/UtileriasControles.h"

using namespace SeccionesTransporte;
using CapturaCartaPorte::ListaCP;

namespace {

const QString kFuente = QStringLiteral("GuardarTransporte");
const QString kValidando = QStringLiteral("Validando Complemento Carta Porte");
const QString kAviso = QStringLiteral("background-color: rgb(255, 255, 128);");
const char* const kMensajeAseguradora = "Valor no válido, mínimo 3 caracteres y máximo 50 caracteres";

// How a control gives and takes its column.
enum class Via {
  Texto,       // the box's text
  Recortado,   // the box's text, trimmed
  Clave,       // the combo's key (text before its first blank); loaded by key
  TextoCombo,  // the combo's whole text; loaded by key
  Entero,      // a number box or a text box as a whole number (empty as 0)
  Dos,         // a number box, two decimals
  Tres,        // a number box, three decimals
};
struct Campo {
  const char* control;
  const char* columna;
  Via via;
};
struct TablaSeccion {
  const char* tabla;
  std::vector<Campo> campos;
};

const TablaSeccion kAutotransporte{"TEMP_CP2_M_AUTOTRANSPORTE",
                                   {{"CmbPermisoSCTFederal", "PERMSCT", Via::Clave},
                                    {"TxtNumeroPermisoSCTFederal", "NUMPERMISOSCT", Via::Recortado}}};
const TablaSeccion kIdentificacion{"TEMP_CP2_M_AUTOTRANSPORTEIDENTIFICACIONVEHICULAR",
                                   {{"CmbConfiguracionVehicular", "CONFIGVEHICULAR", Via::Clave},
                                    {"TxtPlacaVehiculoMotor", "PLACASVM", Via::Recortado},
                                    {"TxtAñoModeloFederal", "ANIOMODELOV", Via::Entero},
                                    {"TxtPesoBrutoVehicular", "PESOBRUTOVEHICULAR", Via::Dos}}};
const TablaSeccion kSeguros{"TEMP_CP2_M_AUTOTRANSPORTESEGUROS",
                            {{"TxtNombreAseguradoraFederal", "ASEGURARESPCIVIL", Via::Recortado},
                             {"TxtNumPolizaSeguroFederal", "POLIZARESPCIVIL", Via::Recortado},
                             {"txtAseguraMedAmbiente", "ASEGURAMEDAMBIENTE", Via::Recortado},
                             {"txtPolizaMedAmbiente", "POLIZAMEDAMBIENTE", Via::Recortado},
                             {"txtAseguraCarga", "ASEGURACARGA", Via::Recortado},
                             {"txtPolizaCarga", "POLIZACARGA", Via::Recortado},
                             {"tdbPrimaSeguro", "PRIMASEGURO", Via::Dos}}};
const char* const kRemolques = "TEMP_CP2_M_AUTOTRANSPORTEREMOLQUES";
const TablaSeccion kMaritimo{"TEMP_CP2_M_TRANSPORTEMARITIMO",
                             {{"CmbPermisoSCTMaritimo", "PERMSCT", Via::Clave},
                              {"TxtNumeroPermisoSCTMaritimo", "NUMPERMISOSCT", Via::Texto},
                              {"TxtNombreAseguradoraMaritimo", "NOMBREASEG", Via::Texto},
                              {"TxtNumPolizaSeguroMaritimo", "NUMPOLIZASEGURO", Via::Texto},
                              {"CmbTipoEmbarcacionMaritimo", "TIPOEMBARCACION", Via::Clave},
                              {"TxtMatriculaMaritimo", "MATRICULA", Via::Texto},
                              {"TxtNumeroOMIMaritimo", "NUMEROOMI", Via::Texto},
                              {"TxtAñoEmbarcacionMaritimo", "ANIOEMBARCACION", Via::Entero},
                              {"TxtNombreEmbarcacionMaritimo", "NOMBREEMBARCACION", Via::Texto},
                              {"CmbNacionalidadEmbarcacionMaritimo", "NACIONALIDADEMBARC", Via::Clave},
                              {"TxtUnidadesArqueoBrutoMaritimo", "UNIDADESDEARQBRUTO", Via::Tres},
                              {"CmbTipoCargaMaritimo", "TIPOCARGA", Via::Clave},
                              {"TxtEsloraMaritimo", "ESLORA", Via::Dos},
                              {"TxtMangaMaritimo", "MANGA", Via::Dos},
                              {"TxtCaladoMaritimo", "CALADO", Via::Dos},
                              {"TxtPuntalMaritimo", "PUNTAL", Via::Dos},
                              {"TxtLineaNavieraMaritimo", "LINEANAVIERA", Via::Texto},
                              {"TxtNombreAgenteNaviero", "NOMBREAGENTENAVIERO", Via::Texto},
                              {"CmbNumAutorizacionNavieroMaritimo", "NUMAUTORIZACIONAVIERO", Via::TextoCombo},
                              {"TxtNumViajeMaritimo", "NUMVIAJE", Via::Texto},
                              {"TxtNumConocEmbarque", "NUMCONOCEMBARC", Via::Texto},
                              {"TxtPermisoTempNavegacion", "PERMISOTEMPNAVEGACION", Via::Texto}}};
const TablaSeccion kAereo{"TEMP_CP2_M_TRANSPORTEAEREO",
                          {{"CmbPermisoSCTAereo", "PERMSCT", Via::Clave},
                           {"TxtNumeroPermisoSCTAereo", "NUMPERMISOSCT", Via::Texto},
                           {"TxtMatriculaAereonaveAereo", "MATRICULAAERONAVE", Via::Texto},
                           {"TxtNombreAseguradoraAereo", "NOMBREASEG", Via::Texto},
                           {"TxtNumPolizaSeguroAereo", "NUMPOLIZASEGURO", Via::Texto},
                           {"TxtNumeroGuiaAereo", "NUMEROGUIA", Via::Texto},
                           {"TxtLugarContratoAereo", "LUGARCONTRATO", Via::Texto},
                           {"CmbCodigoTransportistaAereo", "CODIGOTRANSPORTISTA", Via::Clave},
                           {"TxtRFCEmbarcador", "RFCEMBARCADOR", Via::Recortado},
                           {"TxtNumRegIdtTribEmbarcador", "NUMREGIDTRIBEMBARC", Via::Recortado},
                           {"CmbResidenciaFiscalEmbarcador", "RESIDENCIAFISCALEMBARC", Via::Clave},
                           {"TxtNombreEmbarcador", "NOMBREEMBARCADOR", Via::Texto}}};
const TablaSeccion kFerroviario{"TEMP_CP2_M_TRANSPORTEFERROVIARIO",
                                {{"CmbTipoDeServicio", "TIPODESERVICIO", Via::Clave},
                                 {"CmbTipoDeTrafico", "TIPODETRAFICO", Via::Clave},
                                 {"TxtNombreAseguradoraFerroviario", "NOMBREASEG", Via::Texto},
                                 {"TxtNumPolizaSeguroFerroviario", "NUMPOLIZASEGURO", Via::Texto},
                                 {"TxtConcesionarioFerroviario", "CONCESIONARIO", Via::Texto}}};

QWidget* Control(const frmComplementoCartaPorte& f, const char* nombre) {
  return f.findChild<QWidget*>(QString::fromUtf8(nombre));
}

QString TextoDe(const frmComplementoCartaPorte& f, const char* nombre) {
  return TextoDeControl(*Control(f, nombre));
}

// A required value: blanks alone count as none, since they are stored trimmed
// or written trimmed and would leave a required attribute empty.
bool Vacio(const frmComplementoCartaPorte& f, const char* nombre) { return TextoDe(f, nombre).trimmed().isEmpty(); }

Decimal NumeroDe(const frmComplementoCartaPorte& f, const char* nombre) {
  if (auto* n = f.findChild<CajaNumero*>(QString::fromUtf8(nombre))) return n->Valor();
  return LeeNumero(TextoDe(f, nombre)).valor.value_or(Decimal());
}

void Marca(QWidget* control) {
  if (qobject_cast<QComboBox*>(control)) control->setStyleSheet(kAviso);
  else ColoreaControl(*control, kColorAviso);
}

bool TomaRemolques(const QString& remolque) {
  return remolque == QLatin1String("1") || remolque.trimmed() == QLatin1String("0, 1");
}

ValoresCP ValoresDe(const frmComplementoCartaPorte& f, const TablaSeccion& t) {
  ValoresCP v;
  for (const Campo& c : t.campos) {
    QWidget* w = Control(f, c.control);
    QVariant valor;
    switch (c.via) {
      case Via::Texto: valor = TextoDeControl(*w); break;
      case Via::Recortado: valor = TextoDeControl(*w).trimmed(); break;
      case Via::Clave: valor = ObtenerClaveComboEspacio(*static_cast<QComboBox*>(w)); break;
      case Via::TextoCombo: valor = static_cast<QComboBox*>(w)->currentText(); break;
      case Via::Entero: valor = int(NumeroDe(f, c.control).ParteEntera()); break;
      case Via::Dos: valor = QVariant::fromValue(NumeroDe(f, c.control).Redondea(2)); break;
      case Via::Tres: valor = QVariant::fromValue(NumeroDe(f, c.control).Redondea(3)); break;
    }
    // An empty text is stored as the empty text, not as NULL.
    if (valor.typeId() == QMetaType::QString && valor.toString().isNull()) valor = QStringLiteral("");
    v.emplace_back(QString::fromLatin1(c.columna), valor);
  }
  return v;
}

void CargaCampos(frmComplementoCartaPorte& f, const TablaSeccion& t, const QVariantMap& fila) {
  for (const Campo& c : t.campos) {
    QWidget* w = Control(f, c.control);
    const QVariant v = fila.value(QString::fromLatin1(c.columna));
    switch (c.via) {
      case Via::Texto:
      case Via::Recortado: static_cast<QLineEdit*>(w)->setText(v.toString()); break;
      case Via::Clave:
      case Via::TextoCombo: SubformaCP::SeleccionaClave(*static_cast<QComboBox*>(w), v.toString()); break;
      case Via::Entero:
      case Via::Dos:
      case Via::Tres:
        if (auto* n = qobject_cast<CajaNumero*>(w)) n->setValor(v.isNull() ? Decimal() : Decimal::DeVariant(v));
        else static_cast<QLineEdit*>(w)->setText(v.isNull() ? QString() : v.toString());
        break;
    }
  }
}

[[noreturn]] void Rechaza(const QString& mensaje) { throw ErrorBD{mensaje, kFuente}; }

// One check of a section: the control it looks at, whether it is marked and the
// federal tab shown, and its message.
struct Chequeo {
  const char* control;
  bool pestana;
  const char* mensaje;
};

void Revisa(frmComplementoCartaPorte& f, const std::vector<Chequeo>& chequeos, bool marca) {
  for (const Chequeo& c : chequeos) {
    QWidget* w = Control(f, c.control);
    const bool falla = qobject_cast<CajaNumero*>(w) ? NumeroDe(f, c.control).EsCero() : Vacio(f, c.control);
    if (!falla) continue;
    if (marca) Marca(w);
    if (c.pestana) f.TabTipoDeTransporte->setCurrentIndex(1);
    Rechaza(QString::fromUtf8(c.mensaje));
  }
}

void RevisaClave(Sesion& s, QComboBox& combo) {
  const QString rechazo = SubformaCP::ClaveFueraDeCatalogo(s, combo);
  if (rechazo.isEmpty()) return;
  Marca(&combo);
  Rechaza(rechazo);
}

void RevisaClaves(frmComplementoCartaPorte& f, const TablaSeccion& t) {
  for (const Campo& c : t.campos)
    if (c.via == Via::Clave) RevisaClave(f.SesionCP(), *static_cast<QComboBox*>(Control(f, c.control)));
}

// The insurers' names (3 to 50 characters) and policies (3 to 30) of a trucking
// section, as the schema takes them: blanks collapsed, no "|"; an empty optional
// one is left to the other checks.
struct SeguroAlGuardar {
  const char* control;
  const char* etiqueta;
  int patron;
  int maximo;
};
const SeguroAlGuardar kSegurosAutotransporte[] = {
    {"TxtNombreAseguradoraFederal", "Nombre Aseguradora", 13, 50}, {"TxtNumPolizaSeguroFederal", "Num Poliza Seguro", 14, 30},
    {"txtAseguraMedAmbiente", "Asegura Med Ambiente", 13, 50},     {"txtPolizaMedAmbiente", "Poliza Med Ambiente", 14, 30},
    {"txtAseguraCarga", "Asegura Carga", 13, 50},                  {"txtPolizaCarga", "Poliza Carga", 14, 30},
};

void RevisaSeguros(frmComplementoCartaPorte& f) {
  const QStringList patrones = CargaPatronesSAT();
  for (const SeguroAlGuardar& c : kSegurosAutotransporte) {
    if (CumplePatron(patrones.value(c.patron), TextoDe(f, c.control).simplified())) continue;
    Marca(Control(f, c.control));
    f.TabTipoDeTransporte->setCurrentIndex(1);
    Rechaza(QString::fromUtf8("Valor no válido para \"%1\", mínimo 3 caracteres y máximo %2 caracteres, sin \"|\"")
                .arg(QString::fromUtf8(c.etiqueta))
                .arg(c.maximo));
  }
}

void GuardaAutotransporte(frmComplementoCartaPorte& f) {
  // The civil-liability insurer and policy are required by the schema for every
  // trucking section, not only with hazardous goods.
  Revisa(f,
         {{"CmbPermisoSCTFederal", true, "Debe seleccionar el valor para Permiso SCT"},
          {"TxtNumeroPermisoSCTFederal", true, "Debe ingresar el valor para Número Permiso SCT"},
          {"CmbConfiguracionVehicular", true, "Debe seleccionar el valor para Configuración Vehicular"},
          {"TxtPlacaVehiculoMotor", true, "Debe ingresar el valor para Placa Vehículo Motor"},
          {"TxtAñoModeloFederal", true, "Debe ingresar el valor para Año Modelo"},
          {"TxtPesoBrutoVehicular", true, "Debe ingresar el valor para Peso Bruto Vehicular"},
          {"TxtNombreAseguradoraFederal", true, "Debe ingresar el valor para Nombre Aseguradora"},
          {"TxtNumPolizaSeguroFederal", true, "Debe ingresar el valor para Num Poliza Seguro"}},
         true);
  RevisaSeguros(f);
  for (const TablaSeccion* t : {&kAutotransporte, &kIdentificacion, &kSeguros}) RevisaClaves(f, *t);
  const bool remolques = TomaRemolques(f.sRemolque);
  std::vector<FilaSeccion> filas{{QString::fromLatin1(kAutotransporte.tabla), ValoresDe(f, kAutotransporte)},
                                 {QString::fromLatin1(kIdentificacion.tabla), ValoresDe(f, kIdentificacion)},
                                 {QString::fromLatin1(kSeguros.tabla), ValoresDe(f, kSeguros)}};
  for (int n = 1; n <= 2 && remolques; ++n) {
    if (!f.findChild<QCheckBox*>(QStringLiteral("ChkConsiderarRemolque%1").arg(n))->isChecked()) continue;
    const QByteArray combo = QStringLiteral("CmbSubtipoRemolque%1").arg(n).toLatin1();
    const QByteArray placa = QStringLiteral("TxtPlacaRemolque%1").arg(n).toLatin1();
    const QString pie = QStringLiteral("\r\nSi no desea incluir datos de Remolque %1 desmarque la casilla Considerar Remolque %1").arg(n);
    if (Vacio(f, combo.constData())) {
      Marca(Control(f, combo.constData()));
      f.TabTipoDeTransporte->setCurrentIndex(1);
      Rechaza(QStringLiteral("Debe seleccionar el valor para Subtipo Remolque de la sección Remolque %1").arg(n) + pie);
    }
    RevisaClave(f.SesionCP(), *static_cast<QComboBox*>(Control(f, combo.constData())));
    if (Vacio(f, placa.constData())) {
      Marca(Control(f, placa.constData()));
      if (n == 2) f.TabTipoDeTransporte->setCurrentIndex(1);
      Rechaza(QStringLiteral("Debe ingresar el valor para Placa Remolque de la sección Remolque %1").arg(n) + pie);
    }
    filas.push_back({QString::fromLatin1(kRemolques),
                     {{QStringLiteral("SUBTIPOREM"), ObtenerClaveComboEspacio(*static_cast<QComboBox*>(Control(f, combo.constData())))},
                      {QStringLiteral("PLACAS"), TextoDe(f, placa.constData()).trimmed()}}});
  }
  GuardaSeccion(f.SesionCP(), f.FOLIOCP,
                {QString::fromLatin1(kAutotransporte.tabla), QString::fromLatin1(kIdentificacion.tabla),
                 QString::fromLatin1(kSeguros.tabla), QString::fromLatin1(kRemolques)},
                filas);
  f.TipoCartaPorte = QStringLiteral("Federal");
  f.SSCartaPorte->setCurrentIndex(2);
}

void GuardaUna(frmComplementoCartaPorte& f, const TablaSeccion& t, const char* nombre) {
  RevisaClaves(f, t);
  GuardaSeccion(f.SesionCP(), f.FOLIOCP, {QString::fromLatin1(t.tabla)}, {{QString::fromLatin1(t.tabla), ValoresDe(f, t)}});
  f.TipoCartaPorte = QString::fromLatin1(nombre);
}

void GuardaMaritimo(frmComplementoCartaPorte& f) {
  Revisa(f,
         {{"CmbTipoEmbarcacionMaritimo", false, "Debe seleccionar el valor para Tipo Embarcación"},
          {"TxtMatriculaMaritimo", false, "Debe ingresar el valor para Matrícula"},
          {"TxtNumeroOMIMaritimo", false, "Debe ingresar el valor para Número OMI"},
          {"CmbNacionalidadEmbarcacionMaritimo", false, "Debe seleccionar el valor para Nacionalidad Embarcación"},
          {"TxtUnidadesArqueoBrutoMaritimo", false, "Debe seleccionar el valor para Unidades Arqueo Bruto"},
          {"CmbTipoCargaMaritimo", false, "Debe seleccionar el valor para Tipo Carga"},
          {"TxtNombreAgenteNaviero", false, "Debe ingresar el valor para Nombre Agente Naviero"},
          {"CmbNumAutorizacionNavieroMaritimo", false, "Debe seleccionar el valor para Núm. Autorización Naviero"}},
         false);
  // The insurer's name goes trimmed and the schema takes 3 to 50 characters.
  if (!CumplePatron(CargaPatronesSAT().value(13), TextoDe(f, "TxtNombreAseguradoraMaritimo").trimmed())) {
    Marca(Control(f, "TxtNombreAseguradoraMaritimo"));
    f.TabTipoDeTransporte->setCurrentIndex(2);
    Rechaza(QString::fromUtf8(kMensajeAseguradora));
  }
  if (EsGridVacio(*f.Grid(ListaCP::ContenedoresMaritimo)->model())) Rechaza(QStringLiteral("Debe indicar partidas de Contenedores"));
  GuardaUna(f, kMaritimo, "Maritimo");
}

void GuardaAereo(frmComplementoCartaPorte& f) {
  Revisa(f,
         {{"CmbPermisoSCTAereo", false, "Debe seleccionar el valor para Permiso SCT de Transporte Aéreo"},
          {"TxtNumeroPermisoSCTAereo", false, "Debe ingresar el valor para Número Permiso SCT de Transporte Aéreo"},
          {"TxtMatriculaAereonaveAereo", false, "Debe ingresar el valor para Matrícula Aereonave de Transporte Aéreo"},
          {"TxtNumeroGuiaAereo", false, "Debe ingresar el valor para Número Guía de Transporte Aéreo"},
          {"CmbCodigoTransportistaAereo", false, "Debe seleccionar el valor para Código Transportista de Transporte Aéreo"}},
         false);
  // The shipper is known by its RFC or, abroad, by its tax registration and a
  // residence other than Mexico; with an RFC the registration is not written.
  if (Vacio(f, "TxtRFCEmbarcador")) {
    if (Vacio(f, "TxtNumRegIdtTribEmbarcador"))
      Rechaza(QStringLiteral("Debe ingresar el valor para RFC Embarcador o, si el embarcador es extranjero, para Num Reg Id "
                             "Trib Embarcador de Transporte Aéreo"));
    const QString residencia = ObtenerClaveComboEspacio(*f.CmbResidenciaFiscalEmbarcador);
    if (residencia.isEmpty())
      Rechaza(QStringLiteral("Debe seleccionar el valor para Residencia Fiscal Embarcador de Transporte Aéreo, requerido "
                             "con Num Reg Id Trib Embarcador"));
    if (residencia == QLatin1String("MEX"))
      Rechaza(QStringLiteral("La Residencia Fiscal Embarcador de Transporte Aéreo debe ser distinta de MEX cuando se "
                             "registra Num Reg Id Trib Embarcador"));
  }
  GuardaUna(f, kAereo, "Aereo");
}

void GuardaFerroviario(frmComplementoCartaPorte& f) {
  Revisa(f,
         {{"CmbTipoDeServicio", false, "Debe seleccionar el valor para Tipo De Servicio de Transporte Ferroviario"},
          {"CmbTipoDeTrafico", false, "Debe seleccionar el valor para Tipo De Tráfico de Transporte Ferroviario"}},
         false);
  if (EsGridVacio(*f.Grid(ListaCP::CarroFerroviario)->model()))
    Rechaza(QStringLiteral("Debe ingresar partidas de Carro de Transporte Ferroviario"));
  GuardaUna(f, kFerroviario, "Ferroviario");
}

// The option of each section and the click that shows its tab.
QRadioButton* Opcion(frmComplementoCartaPorte& f, const QString& seccion) {
  if (seccion == QLatin1String("Federal")) return f.OptAutotrasportefederal;
  if (seccion == QLatin1String("Maritimo")) return f.OptTrasporteMaritimo;
  if (seccion == QLatin1String("Aereo")) return f.OptTrasporteAereo;
  return f.OptTrasporteFerroviario;
}

void EligeOpcion(frmComplementoCartaPorte& f, const QString& seccion, const QString& tipo) {
  Opcion(f, seccion)->click();
  f.TipoCartaPorte = tipo;
}

// ---- Box checks on leaving a box ----

// Checked on leaving the box, never while it is typed: a message on a keystroke
// would take the focus and lose what follows.
struct ChequeoPatron {
  const char* control;
  int patron;
  const char* mensaje;
};
const ChequeoPatron kPatrones[] = {
    {"TxtNombreAseguradoraFederal", 13, kMensajeAseguradora},
    {"TxtNombreAseguradoraMaritimo", 13, kMensajeAseguradora},
    {"TxtNumeroPermisoSCTFederal", 12, "Valor no válido, máximo 50 caracteres"},
    {"TxtNumeroPermisoSCTMaritimo", 12, "Valor no válido, máximo 50 caracteres"},
    {"TxtNumPolizaSeguroFederal", 14, "Valor no válido, mínimo 3 caracteres y máximo 30 caracteres"},
    {"TxtNumPolizaSeguroMaritimo", 14, "Valor no válido, mínimo 3 caracteres y máximo 30 caracteres"},
    {"TxtPlacaRemolque1", 15, "Valor para \"Placa\" del Remolque 1 no válido"},
    {"TxtPlacaRemolque2", 15, "Valor para \"Placa\" del Remolque 2 no válido"},
    {"TxtPlacaVehiculoMotor", 15, "Valor para \"Placa Vehículo Motor\" no válido"},
};
// Boxes that a click turns white again.
const char* const kBlancosAlClic[] = {"TxtNombreAseguradoraFederal", "TxtNumeroPermisoSCTFederal", "TxtNumPolizaSeguroFederal",
                                      "TxtPlacaRemolque1",           "TxtPlacaRemolque2",          "TxtPlacaVehiculoMotor"};

// Checks a box against its pattern on leaving it and whitens it on a click.
class ChequeosCajas : public QObject {
public:
  ChequeosCajas(frmComplementoCartaPorte& f) : QObject(&f), f_(f), patrones_(CargaPatronesSAT()) {
    for (const ChequeoPatron& c : kPatrones) Control(f, c.control)->installEventFilter(this);
    for (const char* n : kBlancosAlClic) Control(f, n)->installEventFilter(this);
    CajaNumero* anio = f.Numero("TxtAñoModeloFederal");
    connect(anio, &CajaNumero::valorCambiado, this, [anio] { ColoreaControl(*anio, kColorValido); });
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusOut) {
      for (const ChequeoPatron& c : kPatrones)
        if (o->objectName() == QString::fromUtf8(c.control)) Comprueba(c, *static_cast<QLineEdit*>(o));
    } else if (e->type() == QEvent::MouseButtonPress) {
      ColoreaControl(*static_cast<QWidget*>(o), kColorValido);
    }
    return false;
  }

private:
  void Comprueba(const ChequeoPatron& c, QLineEdit& caja) {
    if (!ValidaTextoPatron(caja, patrones_.value(c.patron)))
      f_.SesionCP().mensajes->Muestra(QString::fromUtf8(c.mensaje), kTituloAplicacion, Icono::Ninguno);
  }
  frmComplementoCartaPorte& f_;
  QStringList patrones_;
};

}  // namespace

void GuardaSeccionTransporte(frmComplementoCartaPorte& f, const QString& seccion) {
  if (seccion == QLatin1String("Federal")) GuardaAutotransporte(f);
  else if (seccion == QLatin1String("Maritimo")) GuardaMaritimo(f);
  else if (seccion == QLatin1String("Aereo")) GuardaAereo(f);
  else if (seccion == QLatin1String("Ferroviario")) GuardaFerroviario(f);
}

void CargaSeccionTransporte(frmComplementoCartaPorte& f) {
  Sesion& s = f.SesionCP();
  const int folio = f.FOLIOCP;
  auto primera = [&](const char* tabla) -> std::optional<QVariantMap> {
    const auto filas = LeeFilas(s, QString::fromLatin1(tabla), folio);
    if (filas.empty()) return std::nullopt;
    return filas.front();
  };
  if (const auto r = primera(kAutotransporte.tabla)) {
    EligeOpcion(f, QStringLiteral("Federal"), QStringLiteral("Federal"));
    CargaCampos(f, kAutotransporte, *r);
  }
  if (const auto r = primera(kIdentificacion.tabla)) {
    CargaCampos(f, kIdentificacion, *r);
    if (const auto remolque = RemolqueDeConfiguracion(s, r->value(QStringLiteral("CONFIGVEHICULAR")).toString()))
      f.sRemolque = *remolque;
    f.FrameRemolques->setEnabled(TomaRemolques(f.sRemolque));
  }
  if (const auto r = primera(kSeguros.tabla)) CargaCampos(f, kSeguros, *r);
  const auto remolques = LeeFilas(s, QString::fromLatin1(kRemolques), folio);
  for (int n = 1; n <= 2; ++n) {
    auto* chk = f.findChild<QCheckBox*>(QStringLiteral("ChkConsiderarRemolque%1").arg(n));
    auto* combo = f.findChild<QComboBox*>(QStringLiteral("CmbSubtipoRemolque%1").arg(n));
    auto* placa = f.findChild<QLineEdit*>(QStringLiteral("TxtPlacaRemolque%1").arg(n));
    const bool hay = int(remolques.size()) >= n;
    chk->setChecked(hay);
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    if (hay) SubformaCP::SeleccionaClave(*combo, remolques[n - 1].value(QStringLiteral("SUBTIPOREM")).toString());
    placa->setText(hay ? remolques[n - 1].value(QStringLiteral("PLACAS")).toString() : QString());
  }
  const std::tuple<const TablaSeccion*, const char*> otras[] = {
      {&kMaritimo, "Maritimo"}, {&kAereo, "Aereo"}, {&kFerroviario, "Ferroviario"}};
  for (const auto& [t, nombre] : otras)
    if (const auto r = primera(t->tabla)) {
      EligeOpcion(f, QString::fromLatin1(nombre), QString::fromLatin1(nombre));
      CargaCampos(f, *t, *r);
    }
}

QString ObtenerTipoCartaPorte(const frmComplementoCartaPorte& f) {
  if (!f.TipoCartaPorte.isEmpty()) return f.TipoCartaPorte;
  if (f.OptAutotrasportefederal->isChecked()) return QStringLiteral("Federal");
  if (f.OptTrasporteMaritimo->isChecked()) return QStringLiteral("Maritimo");
  if (f.OptTrasporteAereo->isChecked()) return QStringLiteral("Aereo");
  if (f.OptTrasporteFerroviario->isChecked()) return QStringLiteral("Ferroviario");
  return {};
}

bool ValidaCartaPorte(frmComplementoCartaPorte& f) {
  Sesion& s = f.SesionCP();
  auto falla = [&](const QString& mensaje) {
    s.mensajes->Muestra(mensaje, kValidando, Icono::Exclamacion);
    return false;
  };
  auto federal = [&] {
    f.SSCartaPorte->setCurrentIndex(1);
    f.TabTipoDeTransporte->setCurrentIndex(1);
  };
  const QString tipo = f.TipoCartaPorte;
  const QString internacional = f.CmbTrasporteInternacional->currentText();
  if (internacional.isEmpty()) return falla(QStringLiteral("El campo \"Transporte Internacional\" es requerido"));
  if (internacional == QStringLiteral("Sí") &&
      (f.CmbViaEntradaOSalida->currentText().isEmpty() || f.CmbEntradaOSalidaMercancia->currentText().isEmpty()))
    return falla(QStringLiteral("Si el campo \"Transporte Internacional\" contiene el valor \"Sí\", los campos \"Vía de "
                                "Entrada o Salida\" y \"Entrada o salida de Mercancías\" deben contener un valor"));
  // An international Carta Porte names its customs regimes, each of the goods'
  // entry or exit as c_RegimenAduanero says.
  if (internacional == QStringLiteral("Sí") && f.Regimenes->Claves().isEmpty())
    return falla(QStringLiteral("Si el campo \"Transporte Internacional\" contiene el valor \"Sí\", debe agregar al menos un "
                                "Régimen Aduanero a la lista \"Regímenes Aduaneros\""));
  if (internacional == QStringLiteral("Sí")) {
    const QString regimen = f.Regimenes->RegimenQueNoCorresponde(f.CmbEntradaOSalidaMercancia->currentText());
    if (!regimen.isEmpty()) return falla(regimen);
  }
  if (tipo.isEmpty())
    return falla(QStringLiteral("Debe elegir un medio de transporte de la sección \"Tipo De Transporte\" y dar click en el "
                                "botón \"Guardar Sección Tipo De Transporte\" de la pestaña General en dicha sección"));
  if (tipo != QLatin1String("Federal") && tipo != QLatin1String("Ferroviario"))
    f.TxtTotalDistanciaRecorrida->setValor(Decimal());
  else if (f.TxtTotalDistanciaRecorrida->Valor().EsCero())
    return falla(QStringLiteral("El campo \"Total Distancia Recorrida\" es requerido para los tipos de transporte "
                                "\"Autotransporte Federal\" y \"Transporte Ferroviario\""));
  if (tipo == QLatin1String("Federal") && TomaRemolques(f.sRemolque)) {
    if (Vacio(f, "CmbSubtipoRemolque1")) {
      Marca(f.CmbSubtipoRemolque1);
      federal();
      return falla(QStringLiteral("El campo \"Tipo Remolque\" es requerido por el Tipo de Clave seleccionada en Config. "
                                  "Vehicular\""));
    }
    if (Vacio(f, "TxtPlacaRemolque1")) {
      Marca(Control(f, "TxtPlacaRemolque1"));
      federal();
      return falla(QStringLiteral("El campo \"Placa Remolque\" es requerido por el Tipo de Clave seleccionada en Config. "
                                  "Vehicular\""));
    }
  }
  if (EsGridVacio(*f.Grid(ListaCP::Ubicaciones)->model())) return falla(QStringLiteral("Se deben ingresar Ubicaciones"));
  // A location stored without its address (unticked, or under another transport kind)
  // is named before the SAT's rules refuse the document.
  {
    QSet<int> conDomicilio;
    for (const QVariantMap& d : LeePartidas(s, {"TEMP_CP2_U_UBICACIONESDOMICILIO", "PARTIDAUBIC"}, f.FOLIOCP, {}))
      conDomicilio.insert(d.value(QStringLiteral("PARTIDAUBIC")).toInt());
    for (const QVariantMap& u : LeePartidas(s, {"TEMP_CP2_UBICACIONES", "PARTIDAUBICACIONES"}, f.FOLIOCP, {}))
      if (!conDomicilio.contains(u.value(QStringLiteral("PARTIDAUBICACIONES")).toInt()) &&
          SubformasCP::UbicacionLlevaDomicilio(tipo == QLatin1String("Ferroviario"),
                                               u.value(QStringLiteral("TIPOESTACION")).toString()))
        return falla(SubformasCP::MensajeUbicacionSinDomicilio(u.value(QStringLiteral("TIPOUBICACION")).toString(),
                                                               u.value(QStringLiteral("IDUBICACION")).toString(), true));
  }
  if ((tipo == QLatin1String("Aereo") || tipo == QLatin1String("Ferroviario")) &&
      f.TxtPesoBrutoTotalMercancias->Valor().EsCero())
    return falla(QStringLiteral("El campo \"Peso Bruto Total\" de mercancías es requerido para los tipos de transporte "
                                "\"Transporte Aéreo\" o \"Transporte Ferroviario\""));
  if (EsGridVacio(*f.Grid(ListaCP::Mercancias)->model()))
    return falla(QStringLiteral("Se deben ingresar al menos una Mercancía"));
  for (const QVariantMap& m : LeePartidas(s, {"TEMP_CP2_M_MERCANCIA", "PARTIDAMERCANCIA"}, f.FOLIOCP, {})) {
    const QString partida = m.value(QStringLiteral("PARTIDAMERCANCIA")).toString();
    const QString material = m.value(QStringLiteral("MATERIALPELIGROSO")).toString();
    const QString bienes = m.value(QStringLiteral("BIENESTRANSP")).toString();
    const char* campo = nullptr;
    // Only goods of a product that is or may be hazardous say whether they are:
    // a row the document's lines prefilled carries no answer, and needs none.
    const auto marca = bienes.isEmpty() ? std::nullopt : SubformasCP::MarcaPeligroso(s, bienes);
    if (bienes.isEmpty()) campo = "BienesTransp";
    else if (m.value(QStringLiteral("CLAVEUNIDAD")).toString().trimmed().isEmpty()) campo = "Clave Unidad";
    else if (material.isEmpty() && marca && SubformasCP::MarcaDePeligroso(*marca)) campo = "Material Peligroso";
    else if (material == QStringLiteral("Sí") && !m.value(QStringLiteral("CVEMATERIALPELIGROSO")).isNull() &&
             m.value(QStringLiteral("CVEMATERIALPELIGROSO")).toString().isEmpty())
      campo = "Clave Material Peligroso";
    else if (Decimal::DeVariant(m.value(QStringLiteral("PESOENKG"))).EsCero()) campo = "PesoEnKg";
    if (campo)
      return falla(QStringLiteral("El campo \"%1\" de la partida ").arg(QString::fromLatin1(campo)) + partida +
                   QStringLiteral(" de la Pestaña Mercancias es requerido."));
  }
  // Customs documents go only with an international transport, and the importer's RFC
  // only with a pedimento on an import: a header changed after the goods' customs
  // documents were captured is caught here.
  const auto documentos = LeePartidas(s, {"TEMP_CP2_M_MERCANCIADOCUMENTACIONADUANERA", "PARTIDAMERCANCIA"}, f.FOLIOCP, {});
  if (internacional != QStringLiteral("Sí") && !documentos.empty())
    return falla(QStringLiteral("La partida %1 de la Pestaña Mercancias lleva \"Documentación Aduanera\", que solo se "
                                "captura en un Transporte Internacional \"Sí\"; quítela en su pestaña \"Documentación "
                                "Aduanera\".")
                     .arg(documentos.front().value(QStringLiteral("PARTIDAMERCANCIA")).toString()));
  const bool importacion =
      internacional == QStringLiteral("Sí") && f.CmbEntradaOSalidaMercancia->currentText() == QLatin1String("Entrada");
  if (!importacion)
    for (const QVariantMap& d : documentos)
      if (!d.value(QStringLiteral("RFCIMPO")).toString().trimmed().isEmpty())
        return falla(QStringLiteral("El Pedimento de la partida %1 de la Pestaña Mercancias lleva \"RFC Importador\", que "
                                    "solo se captura en una importación (Transporte Internacional \"Sí\" y Entrada de "
                                    "Mercancías); quítelo en su pestaña \"Documentación Aduanera\".")
                         .arg(d.value(QStringLiteral("PARTIDAMERCANCIA")).toString()));
  // The environmental insurance follows the goods of the whole capture, as the
  // element does.
  if (HayMercanciaPeligrosa(s, f.FOLIOCP)) {
    const std::pair<const char*, const char*> seguro[] = {
        {"txtAseguraMedAmbiente", "Los Campos \"Asegura Med Ambiente\" es requerido."},
        {"txtPolizaMedAmbiente", "Los Campos \"Poliza Med Ambiente\" es requerido."}};
    for (const auto& [control, mensaje] : seguro)
      if (Vacio(f, control)) {
        QWidget* w = Control(f, control);
        Marca(w);
        federal();
        w->setFocus();
        return falla(QString::fromUtf8(mensaje));
      }
  }
  if (f.CmbUnidadPesoMercancias->currentText().isEmpty()) {
    Marca(f.CmbUnidadPesoMercancias);
    return falla(QStringLiteral("El campo \"Unidad Peso\" de mercancías es requerido."));
  }
  // Road transport names its operator (figure 01). By air, rail or sea the figures go
  // only where the carrier is not the issuer, so none is asked for.
  if (tipo == QLatin1String("Federal")) {
    bool operador = false;
    for (const QVariantMap& m : LeePartidas(s, {"TEMP_CP2_FT_TIPOSFIGURA", "PARTIDATIPOSFIG"}, f.FOLIOCP, {}))
      operador |= m.value(QStringLiteral("TIPOFIGURA")).toString().trimmed() == QLatin1String("01");
    if (!operador) return falla(QStringLiteral("Se deben ingresar al menos un Tipo Figura con clave 01 de Opereadores"));
  }
  // The schema asks for an origin and a destination in every transport kind.
  if (f.Grid(ListaCP::Ubicaciones)->rowCount() < 2)
    return falla(QStringLiteral("Se deben registrar al menos 2 Ubicaciones de la sección \"Ubicaciones\""));
  if (tipo != QLatin1String("Aereo")) f.TxtCargoPorTasacionMercancias->setValor(Decimal());
  return true;
}

void InstalaTransporteCartaPorte(frmComplementoCartaPorte& f) {
  f.guardaSeccion = [](frmComplementoCartaPorte& forma, const QString& seccion) { GuardaSeccionTransporte(forma, seccion); };
  f.cargaSeccion = [](frmComplementoCartaPorte& forma) { CargaSeccionTransporte(forma); };
  f.validaCartaPorte = [](frmComplementoCartaPorte& forma) { return ValidaCartaPorte(forma); };
  auto previa = f.abreSubforma;
  f.abreSubforma = [previa](frmComplementoCartaPorte& forma, ListaCP lista, int partida) {
    if (lista == ListaCP::CarroFerroviario || lista == ListaCP::DerechosDePaso || lista == ListaCP::ContenedoresMaritimo)
      AbreSubformaTransporte(forma, lista, partida);
    else if (previa)
      previa(forma, lista, partida);
  };
  new ChequeosCajas(f);
}
