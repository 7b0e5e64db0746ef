#include "capture/cartaporte/forms/DomicilioCP.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "capture/cartaporte/forms/frmSeleccionCatalogoCP.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "catalogs/CatalogosSat.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/LargoColumnas.h"
#include "platform/ui/OrdenTabulador.h"

using SubformaCP::Blanquea;
using SubformaCP::Marca;

namespace {

const QString kMexico1 = QStringLiteral("MEX Mexico");
const QString kMexico2 = QString::fromUtf8("MEX México");

}  // namespace

DomicilioCP::DomicilioCP(Sesion& sesion, frmSeleccionCatalogoCP& selector, Variante variante, QWidget* padre)
    : QGroupBox(padre), sesion_(sesion), selector_(selector), variante_(variante) {
  const bool figura = variante == Variante::Figura;
  setObjectName(figura ? QStringLiteral("frmDomicilio") : QStringLiteral("FrameDomicilio"));
  if (!figura) setTitle(QStringLiteral("Domicilio"));
  auto* g = new QGridLayout(this);
  int fila = 0;
  if (figura) {
    checkConsiderarDomicilio = Nuevo<QCheckBox>(this, "checkConsiderarDomicilio");
    checkConsiderarDomicilio->setText(QStringLiteral("Considerar Domicilio"));
    g->addWidget(checkConsiderarDomicilio, fila++, 0, 1, 3);
  }
  // The country is typed as its key (completed from c_Pais to key and description)
  // or picked with its button.
  CmbPaisDomicilio = Combo(this, "CmbPaisDomicilio");
  SubformaCP::FijaCatalogoClaves(CmbPaisDomicilio, 10);
  SubformaCP::Mayusculas(CmbPaisDomicilio->lineEdit());
  auto caja = [this](const char* nombre, int largo) {
    auto* c = Nuevo<QLineEdit>(this, nombre);
    c->setMaxLength(largo);
    return c;
  };
  TxtEstadoDomicilio = caja("TxtEstadoDomicilio", 30);
  CodigoPostalDomicilio = caja("CodigoPostalDomicilio", 12);
  TxtMunicipioDomicilio = caja("TxtMunicipioDomicilio", 120);
  TxtLocalidadDomicilio = caja("TxtLocalidadDomicilio", 120);
  TxtColoniaDomicilio = caja("TxtColoniaDomicilio", 120);
  TxtCalleDomicilio = caja("TxtCalleDomicilio", 100);
  TxtNumExteriorDomicilio = caja("TxtNumExteriorDomicilio", 20);
  TxtNumInteriorDomicilio = caja("TxtNumInteriorDomicilio", 20);
  TxtReferenciaDomicilio = caja("TxtReferenciaDomicilio", 120);
  auto boton = [this](const char* nombre) {
    auto* b = Nuevo<QPushButton>(this, nombre);
    b->setText(QStringLiteral("B"));
    b->setFixedWidth(TwipsAPixeles(400));
    return b;
  };
  CmdBuscarPais = boton("CmdBuscarPais");
  CmdBuscarEstado = boton("CmdBuscarEstado");
  CmdBuscarCodigoPostal = boton("CmdBuscarCodigoPostal");
  CmdBuscarMunicipio = boton("CmdBuscarMunicipio");
  CmdBuscarLocalidad = boton("CmdBuscarLocalidad");
  CmdBuscarColonia = boton("CmdBuscarColonia");
  const struct {
    const char* etiqueta;
    QWidget* campo;
    QPushButton* boton;
  } filas[] = {
      {"* País:", CmbPaisDomicilio, CmdBuscarPais},
      {"* Estado:", TxtEstadoDomicilio, CmdBuscarEstado},
      {"* Código Postal:", CodigoPostalDomicilio, CmdBuscarCodigoPostal},
      {"Municipio:", TxtMunicipioDomicilio, CmdBuscarMunicipio},
      {"Localidad:", TxtLocalidadDomicilio, CmdBuscarLocalidad},
      {"Colonia:", TxtColoniaDomicilio, CmdBuscarColonia},
      {figura ? "* Calle:" : "Calle:", TxtCalleDomicilio, nullptr},
      {"Núm. Exterior:", TxtNumExteriorDomicilio, nullptr},
      {"Núm. Interior:", TxtNumInteriorDomicilio, nullptr},
      {"Referencia:", TxtReferenciaDomicilio, nullptr},
  };
  lblNotaColonia = Nuevo<QLabel>(this, "lblNotaColonia");
  lblNotaColonia->setWordWrap(true);
  lblNotaColonia->hide();
  for (const auto& f : filas) {
    g->addWidget(new QLabel(QString::fromUtf8(f.etiqueta), this), fila, 0);
    g->addWidget(f.campo, fila, 1);
    if (f.boton) g->addWidget(f.boton, fila, 2);
    ++fila;
    if (f.campo == TxtColoniaDomicilio) g->addWidget(lblNotaColonia, fila++, 1, 1, 2);
  }
  g->setColumnStretch(1, 1);
  // Tab goes down the boxes, then to the "B" buttons beside them.
  OrdenTabulador::ConservaSuOrden(*this);

  connect(CmbPaisDomicilio, &ComboCaptura::cambio, this, [this] { Protegido([this] { CmbPaisDomicilio_Change(); }); });
  connect(CodigoPostalDomicilio, &QLineEdit::textChanged, this,
          [this] { Protegido([this] { CodigoPostalDomicilio_Change(); }); });
  // The state of Mexico, the United States and Canada is a c_Estado key, all capitals:
  // typed in small letters it goes in as capitals, and a key left in small letters
  // (pasted, or stored so) is completed as the box is left.
  connect(TxtEstadoDomicilio, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (!ConEstados() || t.toUpper() == t) return;
    const int pos = TxtEstadoDomicilio->cursorPosition();
    TxtEstadoDomicilio->setText(t.toUpper());
    TxtEstadoDomicilio->setCursorPosition(pos);
  });
  connect(TxtEstadoDomicilio, &QLineEdit::editingFinished, this, [this] { Protegido([this] { CompletaEstado(); }); });
  for (QWidget* w : std::initializer_list<QWidget*>{CmbPaisDomicilio, TxtEstadoDomicilio, CodigoPostalDomicilio})
    SubformaCP::AlClic(w, [w] { Blanquea(w); });
  // A key the address check refused turns white again once it is typed over, picked or cleared.
  for (QLineEdit* c : {TxtMunicipioDomicilio, TxtLocalidadDomicilio, TxtColoniaDomicilio})
    connect(c, &QLineEdit::textChanged, this, [c] { Blanquea(c); });
  connect(TxtColoniaDomicilio, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (t == coloniaDeLaNota_) return;
    coloniaQuitada_.clear();
    NotaColonia(QString());
  });
  if (checkConsiderarDomicilio)
    connect(checkConsiderarDomicilio, &QCheckBox::toggled, this, [this](bool marcado) { setEnabled(marcado); });
  // The location sub-form whitens the target of the first three buttons first.
  const bool blanquea = !figura;
  connect(CmdBuscarPais, &QPushButton::clicked, this, [this, blanquea] {
    if (blanquea) Blanquea(CmbPaisDomicilio);
    Busca(CmbPaisDomicilio, 10, {});
  });
  connect(CmdBuscarEstado, &QPushButton::clicked, this, [this, blanquea] {
    if (blanquea) Blanquea(TxtEstadoDomicilio);
    Busca(TxtEstadoDomicilio, 13, ObtenerClaveComboEspacio(*CmbPaisDomicilio));
  });
  connect(CmdBuscarCodigoPostal, &QPushButton::clicked, this, [this, blanquea] {
    if (blanquea) Blanquea(CodigoPostalDomicilio);
    Busca(CodigoPostalDomicilio, 14, TxtEstadoDomicilio->text());
  });
  connect(CmdBuscarMunicipio, &QPushButton::clicked, this,
          [this] { Busca(TxtMunicipioDomicilio, 15, TxtEstadoDomicilio->text()); });
  connect(CmdBuscarLocalidad, &QPushButton::clicked, this,
          [this] { Busca(TxtLocalidadDomicilio, 16, TxtEstadoDomicilio->text()); });
  connect(CmdBuscarColonia, &QPushButton::clicked, this,
          [this] { Busca(TxtColoniaDomicilio, 17, CodigoPostalDomicilio->text()); });
  connect(TxtColoniaDomicilio, &QLineEdit::editingFinished, this,
          [this] { Protegido([this] { ColoniaDeNombreCompartido(); }); });
}

void DomicilioCP::ColoniaDeNombreCompartido() {
  const QString texto = TxtColoniaDomicilio->text().trimmed();
  const QString codigo = CodigoPostalDomicilio->text().trimmed();
  if (!EsMexico() || texto.isEmpty() || SubformasCP::ColoniaDelCodigoPostal(sesion_, texto, codigo)) return;
  const auto colonias = ColoniasDelNombre(*sesion_.oConexion, codigo, texto);
  if (colonias.size() < 2) return;
  selector_.DescripcionBuscada = colonias.front().nombre;
  Busca(TxtColoniaDomicilio, 17, codigo);
}

void DomicilioCP::NotaColonia(const QString& texto) {
  coloniaDeLaNota_ = TxtColoniaDomicilio->text();
  lblNotaColonia->setText(texto);
  lblNotaColonia->setVisible(!texto.isEmpty());
}

void DomicilioCP::Busca(QWidget* target, int catalogo, const QString& parametro) {
  SubformaCP::AbreSelector(selector_, muestraSelector, catalogo, target, parametro);
}

// The look-ups of a handler read the catalogs: a failing read is told, and the
// handler ends there.
void DomicilioCP::Protegido(const std::function<void()>& accion) {
  try {
    accion();
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
  }
}

bool DomicilioCP::EsMexico() const {
  const QString t = CmbPaisDomicilio->currentText();
  return t == kMexico1 || t == kMexico2;
}

bool DomicilioCP::ConEstados() const {
  static const QStringList paises{QStringLiteral("MEX"), QStringLiteral("USA"), QStringLiteral("CAN")};
  return paises.contains(ObtenerClaveComboEspacio(*CmbPaisDomicilio));
}

void DomicilioCP::CompletaEstado() {
  const QString estado = TxtEstadoDomicilio->text();
  const QString clave = estado.trimmed().toUpper();
  if (!ConEstados() || clave == estado || clave.isEmpty()) return;
  if (SubformasCP::EstadoDelPais(sesion_, clave, ObtenerClaveComboEspacio(*CmbPaisDomicilio)))
    TxtEstadoDomicilio->setText(clave);
}

void DomicilioCP::CmbPaisDomicilio_Change() {
  const QString texto = CmbPaisDomicilio->currentText();
  // A bare key is completed to key and description, which runs this handler again.
  if (!texto.trimmed().contains(u' ')) {
    selector_.SetComboDisplayValue(CmbPaisDomicilio, 10, texto);
    return;
  }
  const bool mexico = EsMexico();
  const bool norte = texto == QString::fromUtf8("CAN Canadá") || texto == QStringLiteral("USA Estados Unidos (los)");
  // Every box is typed whatever the country, so that what the catalog filled can be
  // corrected; for Mexico the catalog buttons of the postal code, colony, locality and
  // municipality help, and for Mexico, the United States and Canada that of the state.
  CmdBuscarEstado->setEnabled(mexico || norte);
  for (QPushButton* b : {CmdBuscarCodigoPostal, CmdBuscarColonia, CmdBuscarLocalidad, CmdBuscarMunicipio})
    b->setEnabled(mexico);
  // The state and postal code already typed stay while they hold for the new
  // country: a state of its catalog and, for Mexico, a postal code of that state.
  const QString pais = ObtenerClaveComboEspacio(*CmbPaisDomicilio);
  CompletaEstado();
  const QString estado = TxtEstadoDomicilio->text().trimmed();
  const QString cp = CodigoPostalDomicilio->text().trimmed();
  const bool conservaEstado = !estado.isEmpty() && SubformasCP::EstadoDelPais(sesion_, estado, pais);
  const bool conservaCp =
      conservaEstado && !cp.isEmpty() && (!mexico || SubformasCP::CodigoPostalDelEstado(sesion_, cp, estado));
  if (!conservaEstado) TxtEstadoDomicilio->clear();
  if (!conservaCp) CodigoPostalDomicilio->clear();
  coloniaQuitada_.clear();
  TxtColoniaDomicilio->clear();
  NotaColonia(QString());
  TxtLocalidadDomicilio->clear();
  TxtMunicipioDomicilio->clear();
  // A kept postal code fills municipality, locality and colony again.
  if (conservaCp) CodigoPostalDomicilio_Change();
}

// For Mexico a postal code decides the rest of the address: the municipality and
// locality c_CodigoPostal gives it replace those of the code before, and what does
// not belong to the new code goes (a colony of another code, a locality of another
// state, anything of a code the catalog lacks), so that a changed code never keeps
// the values of the old one. A colony that is the code's only one is filled.
// What the code did to the colony with no one choosing is told under its box.
void DomicilioCP::CodigoPostalDomicilio_Change() {
  if (!EsMexico()) return;
  const QString codigo = CodigoPostalDomicilio->text().trimmed();
  const auto cp = SubformasCP::CodigoPostal(sesion_, codigo);
  if (cp && TxtEstadoDomicilio->text().trimmed().isEmpty()) TxtEstadoDomicilio->setText(cp->estado);
  TxtMunicipioDomicilio->setText(cp ? cp->municipio : QString());
  const QString localidad = TxtLocalidadDomicilio->text().trimmed();
  if (!cp)
    TxtLocalidadDomicilio->clear();
  else if (!cp->localidad.isEmpty())
    TxtLocalidadDomicilio->setText(cp->localidad);
  else if (!localidad.isEmpty() && !SubformasCP::LocalidadDelEstado(sesion_, localidad, cp->estado))
    TxtLocalidadDomicilio->clear();
  // A code typed key by key passes through codes that are not its own: the
  // colonia they took out is still the one the person chose, told and put back
  // once the code is one of its own again.
  const QString escrita = TxtColoniaDomicilio->text().trimmed();
  const QString colonia = escrita.isEmpty() ? coloniaQuitada_ : escrita;
  // A colonia the new code also has stays, and the word of an earlier code goes.
  if (!colonia.isEmpty() && cp && SubformasCP::ColoniaDelCodigoPostal(sesion_, colonia, codigo)) {
    if (escrita.isEmpty()) TxtColoniaDomicilio->setText(colonia);
    coloniaQuitada_.clear();
    NotaColonia(QString());
    return;
  }
  const auto colonias = cp ? ColoniasDelCodigoPostal(*sesion_.oConexion, codigo) : std::vector<ColoniaSat>{};
  QString nota = colonia.isEmpty() ? QString() : TextoColoniaQuitada(colonia, codigo, !colonias.empty());
  if (colonias.size() == 1) {
    TxtColoniaDomicilio->setText(colonias.front().clave);
    nota = TextoColoniaUnica(codigo, colonias.front());
    coloniaQuitada_.clear();
  } else {
    TxtColoniaDomicilio->clear();
    coloniaQuitada_ = colonia;
  }
  NotaColonia(nota);
}

namespace {

// The refusal of an address box that holds no key of its catalog.
QString FueraDeCatalogo(const QString& valor, const char* campo, const char* catalogo, const QString& donde,
                        bool opcional) {
  return QString::fromUtf8("El valor \"%1\" del campo \"%2\" de la sección Domicilio no es una clave del catálogo %3 "
                           "%4; elija un valor con su botón \"B\"%5.")
      .arg(valor, QString::fromUtf8(campo), QString::fromLatin1(catalogo), donde,
           opcional ? QStringLiteral(" o deje el campo vacío") : QString());
}

}  // namespace

// The keys of a Mexican address (and the state of the United States and Canada) as
// the SAT checks them: the state of its country, the postal code of its state, the
// municipality and locality of its state and postal code, the colony of its postal
// code. "" when they hold; else the refusal, with the box in `caja`.
QString DomicilioCP::ClavesFueraDeCatalogo(QLineEdit*& caja) {
  using SubformasCP::CatalogoConFilas;
  using Cat = SubformasCP::CatalogoDomicilio;
  const QString pais = ObtenerClaveComboEspacio(*CmbPaisDomicilio);
  const QString estado = TxtEstadoDomicilio->text().trimmed();
  caja = TxtEstadoDomicilio;
  if (ConEstados() && CatalogoConFilas(sesion_, Cat::Estados) && !SubformasCP::EstadoDelPais(sesion_, estado, pais))
    return FueraDeCatalogo(TxtEstadoDomicilio->text(), "Estado", "c_Estado", QStringLiteral("del país ") + pais, false);
  if (pais != QLatin1String("MEX")) return {};
  const QString codigo = CodigoPostalDomicilio->text().trimmed();
  caja = CodigoPostalDomicilio;
  const auto cp = SubformasCP::CodigoPostal(sesion_, codigo);
  if (CatalogoConFilas(sesion_, Cat::CodigosPostales) && (!cp || cp->estado != estado))
    return FueraDeCatalogo(CodigoPostalDomicilio->text(), "Código Postal", "c_CodigoPostal",
                           QStringLiteral("del estado ") + estado, false);
  // The municipality and locality of the state and, where the code names one, the code's.
  const struct {
    QLineEdit* caja;
    const char* campo;
    const char* catalogo;
    Cat tabla;
    QString delCodigo;
    bool (*delEstado)(Sesion&, const QString&, const QString&);
  } claves[] = {
      {TxtMunicipioDomicilio, "Municipio", "c_Municipio", Cat::Municipios, cp ? cp->municipio : QString(),
       SubformasCP::MunicipioDelEstado},
      {TxtLocalidadDomicilio, "Localidad", "c_Localidad", Cat::Localidades, cp ? cp->localidad : QString(),
       SubformasCP::LocalidadDelEstado},
  };
  for (const auto& k : claves) {
    const QString valor = k.caja->text().trimmed();
    caja = k.caja;
    if (valor.isEmpty() || !CatalogoConFilas(sesion_, k.tabla)) continue;
    if (!k.delEstado(sesion_, valor, estado))
      return FueraDeCatalogo(k.caja->text(), k.campo, k.catalogo, QStringLiteral("del estado ") + estado, true);
    if (!k.delCodigo.isEmpty() && k.delCodigo != valor)
      return FueraDeCatalogo(k.caja->text(), k.campo, k.catalogo, QStringLiteral("del código postal ") + codigo, true);
  }
  const QString colonia = TxtColoniaDomicilio->text().trimmed();
  caja = TxtColoniaDomicilio;
  if (!colonia.isEmpty() && CatalogoConFilas(sesion_, Cat::Colonias) &&
      !SubformasCP::ColoniaDelCodigoPostal(sesion_, colonia, codigo))
    return FueraDeCatalogo(TxtColoniaDomicilio->text(), "Colonia", "c_Colonia", QStringLiteral("del código postal ") + codigo,
                           true);
  caja = nullptr;
  return {};
}

bool DomicilioCP::ValidaDomicilioCP() {
  Mensajes& m = *sesion_.mensajes;
  // The country is stored as its key: a bare text its catalog did not complete
  // would be stored empty, so it counts as missing.
  if (ObtenerClaveComboEspacio(*CmbPaisDomicilio).isEmpty()) {
    Marca(CmbPaisDomicilio);
    m.Muestra(QString::fromUtf8("EL campo \"País\" de la sección Domicilio es requerido"), kTituloAplicacion,
              Icono::Exclamacion);
    return false;
  }
  // A typed country that c_Pais lacks would be stored as no country of the SAT's.
  if (const QString rechazo = SubformaCP::ClaveFueraDeCatalogo(sesion_, *CmbPaisDomicilio); !rechazo.isEmpty()) {
    Marca(CmbPaisDomicilio);
    m.Muestra(rechazo, kTituloAplicacion, Icono::Exclamacion);
    CmbPaisDomicilio->setFocus();
    return false;
  }
  if (TxtEstadoDomicilio->text().isEmpty()) {
    Marca(TxtEstadoDomicilio);
    m.Muestra(QStringLiteral("EL campo \"Estado\" de la sección Domicilio es requerido"), kTituloAplicacion,
              Icono::Exclamacion);
    if (variante_ == Variante::Figura) TxtEstadoDomicilio->setFocus();
    return false;
  }
  if (CodigoPostalDomicilio->text().isEmpty()) {
    Marca(CodigoPostalDomicilio);
    m.Muestra(QString::fromUtf8("EL campo \"Código Postal\" de la sección Domicilio es requerido"), kTituloAplicacion,
              Icono::Exclamacion);
    return false;
  }
  QLineEdit* caja = nullptr;
  QString rechazo;
  try {
    CompletaEstado();
    rechazo = ClavesFueraDeCatalogo(caja);
  } catch (const ErrorBD& e) {
    m.Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return false;
  }
  if (!rechazo.isEmpty()) {
    Marca(caja);
    m.Muestra(rechazo, kTituloAplicacion, Icono::Exclamacion);
    caja->setFocus();
    return false;
  }
  return true;
}

void DomicilioCP::LimitaAColumnas(Conexion* con, const QString& tabla) {
  LimitaCajasAColumnas(con, tabla, *this,
                       {{"TxtCalleDomicilio", "CALLE"}, {"TxtNumExteriorDomicilio", "NUMEROEXTERIOR"},
                        {"TxtNumInteriorDomicilio", "NUMEROINTERIOR"}, {"TxtColoniaDomicilio", "COLONIA"},
                        {"TxtLocalidadDomicilio", "LOCALIDAD"}, {"TxtReferenciaDomicilio", "REFERENCIA"},
                        {"TxtMunicipioDomicilio", "MUNICIPIO"}, {"TxtEstadoDomicilio", "ESTADO"},
                        {"CodigoPostalDomicilio", "CODIGOPOSTAL"}});
}

SubformasCP::FilaCP DomicilioCP::Fila() const {
  return {{"CALLE", TxtCalleDomicilio->text()},
          {"NUMEROEXTERIOR", TxtNumExteriorDomicilio->text()},
          {"NUMEROINTERIOR", TxtNumInteriorDomicilio->text()},
          {"COLONIA", TxtColoniaDomicilio->text()},
          {"LOCALIDAD", TxtLocalidadDomicilio->text()},
          {"REFERENCIA", TxtReferenciaDomicilio->text()},
          {"MUNICIPIO", TxtMunicipioDomicilio->text()},
          {"ESTADO", TxtEstadoDomicilio->text()},
          {"PAIS", ObtenerClaveComboEspacio(*CmbPaisDomicilio)},
          {"CODIGOPOSTAL", CodigoPostalDomicilio->text()}};
}

void DomicilioCP::Carga(const SubformasCP::FilaCP& f) {
  auto t = [&f](const char* c) { return f.value(QString::fromLatin1(c)).toString(); };
  coloniaQuitada_.clear();
  SubformaCP::SeleccionaClave(*CmbPaisDomicilio, t("PAIS"));
  if (variante_ == Variante::Ubicacion) {
    TxtEstadoDomicilio->setText(t("ESTADO"));
    CodigoPostalDomicilio->setText(t("CODIGOPOSTAL"));
    TxtMunicipioDomicilio->setText(t("MUNICIPIO"));
    TxtLocalidadDomicilio->setText(t("LOCALIDAD"));
    TxtColoniaDomicilio->setText(t("COLONIA"));
    TxtNumExteriorDomicilio->setText(t("NUMEROEXTERIOR"));
    TxtNumInteriorDomicilio->setText(t("NUMEROINTERIOR"));
    TxtCalleDomicilio->setText(t("CALLE"));
    TxtReferenciaDomicilio->setText(t("REFERENCIA"));
  } else {
    TxtCalleDomicilio->setText(t("CALLE"));
    TxtNumExteriorDomicilio->setText(t("NUMEROEXTERIOR"));
    TxtNumInteriorDomicilio->setText(t("NUMEROINTERIOR"));
    TxtColoniaDomicilio->setText(t("COLONIA"));
    TxtLocalidadDomicilio->setText(t("LOCALIDAD"));
    TxtReferenciaDomicilio->setText(t("REFERENCIA"));
    TxtMunicipioDomicilio->setText(t("MUNICIPIO"));
    TxtEstadoDomicilio->setText(t("ESTADO"));
    CodigoPostalDomicilio->setText(t("CODIGOPOSTAL"));
  }
  // A stored colonia put back as it was is no change to tell.
  if (TxtColoniaDomicilio->text() == t("COLONIA")) NotaColonia(QString());
}
