#include "capture/cartaporte/forms/frmComplementoCartaPorteMercancia.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "capture/cartaporte/DocumentosAduanerosCP.h"
#include "capture/cartaporte/forms/frmSeleccionCatalogoCP.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/CamposNoGuardables.h"
#include "shell/forms/GuardiaCambios.h"

using SubformaCP::Blanquea;
using SubformaCP::Chequeo;
using SubformaCP::DescartaHijas;
using SubformaCP::Marca;
using SubformasCP::FilaCP;
using Hija = frmComplementoCartaPorteMercancia::Hija;

namespace {

const QString kMercancias = QStringLiteral("TEMP_CP2_M_MERCANCIA");
const QString kDetalles = QStringLiteral("TEMP_CP2_M_MERCANCIADETALLEMERCANCIA");
const QString kUbicaciones = QStringLiteral("TEMP_CP2_UBICACIONES");
const QString kSi = QString::fromUtf8("Sí");

bool Peligroso(const QString& marca) { return SubformasCP::MarcaDePeligroso(marca); }

// What is wrong with a key field whose key is empty: nothing typed, or a text
// that is no key of its catalog.
QString SinClave(const QComboBox& combo, const char* campo, const char* catalogo, const QString& requerido) {
  const QString texto = combo.currentText().trimmed();
  if (texto.isEmpty()) return requerido;
  return QStringLiteral("El valor \"%1\" del campo \"%2\" no es una clave del catálogo %3; elija un valor de la lista.")
      .arg(texto, QString::fromUtf8(campo), QLatin1String(catalogo));
}
bool Positivo(const CajaNumero* c) { return c->Valor() > Decimal(); }

// The "key description" item of a key in a combo's list; the key alone when
// the list lacks it.
QString TextoDeClave(const QComboBox& combo, const QString& clave) {
  for (int i = 0; i < combo.count(); ++i)
    if (combo.itemText(i).startsWith(clave + u' ')) return combo.itemText(i);
  return clave;
}

// The sanitary fields of a goods row: the column (and attribute) each fills, its
// caption, the schema's length (0: a list or the date), the COFEPRIS sectors
// whose goods the schema describes it for, and whether it is a datum of an
// import (a permit or folio of entry into the country). A medicine (sector
// "01") must carry each of its fields but the import ones; any sector leaves
// empty the fields that are not its own.
struct CampoSanitario {
  const char* columna;
  const char* etiqueta;
  int largo;
  const char* sectores;
  bool importacion;
};
const CampoSanitario kSanitarios[] = {
    {"DenominacionGenericaProd", "Denominación Genérica", 50, "01 03", false},
    {"DenominacionDistintivaProd", "Denominación Distintiva", 50, "01 03", false},
    {"Fabricante", "Fabricante", 240, "01 02 03", false},
    {"LoteMedicamento", "Lote Medicamento", 10, "01 02 03", false},
    {"RegistroSanitarioFolioAutorizacion", "Registro Sanitario/Folio Autorización", 15, "01 03", false},
    {"PermisoImportacion", "Permiso Importación", 6, "01 02 03", true},
    {"FolioImpoVUCEM", "Folio Importación VUCEM", 25, "01 02 04 05", true},
    {"NombreIngredienteActivo", "Nombre Ingrediente Activo", 1000, "02 05", false},
    {"NomQuimico", "Nombre Químico", 150, "02 04", false},
    {"NumCAS", "Número CAS", 15, "04", false},
    {"RazonSocialEmpImp", "Razón Social Empresa Importadora", 80, "04", false},
    {"NumRegSanPlagCOFEPRIS", "Núm. Registro Sanitario Plaguicidas", 60, "05", false},
    {"DatosFabricante", "Datos Fabricante", 600, "05", false},
    {"DatosFormulador", "Datos Formulador", 600, "05", false},
    {"DatosMaquilador", "Datos Maquilador", 600, "05", false},
    {"UsoAutorizado", "Uso Autorizado", 1000, "05", false},
};
// The forms, conditions and dates of medicines, precursors and psychotropics.
const CampoSanitario kFormaFarmaceutica{"FormaFarmaceutica", "Forma Farmacéutica", 0, "01 02 03", false};
const CampoSanitario kCondicionesEspTransp{"CondicionesEspTransp", "Condiciones Esp. Transporte", 0, "01 02 03", false};
const CampoSanitario kFechaCaducidad{"FechaCaducidad", "Fecha Caducidad", 0, "01 02 03", false};
const QString kMedicamento = QStringLiteral("01");
// The sectors the rules know; a key a later catalog adds is not checked.
const QStringList kSectoresConocidos = {"01", "02", "03", "04", "05"};

QStringList SectoresDe(const CampoSanitario& c) { return QString::fromLatin1(c.sectores).split(u' '); }
bool DelSector(const CampoSanitario& c, const QString& sector) { return SectoresDe(c).contains(sector); }

QString Requerido(const char* etiqueta) {
  return QString::fromUtf8("El campo \"%1\" es requerido cuando el Sector COFEPRIS es 01 (Medicamento).")
      .arg(QString::fromUtf8(etiqueta));
}
// "del sector 04", "de los sectores 01, 02 y 03".
QString DeSectores(const CampoSanitario& c) {
  QStringList s = SectoresDe(c);
  if (s.size() == 1) return QStringLiteral("del sector ") + s.front();
  const QString ultimo = s.takeLast();
  return QStringLiteral("de los sectores ") + s.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
}
QString AjenoAlSector(const CampoSanitario& c, const QString& sector) {
  return QString::fromUtf8("El campo \"%1\" no corresponde al Sector COFEPRIS %2: es un dato %3. Déjelo vacío.")
      .arg(QString::fromUtf8(c.etiqueta), sector, DeSectores(c));
}
QString SoloImportacion(const CampoSanitario& c) {
  return QString::fromUtf8("El campo \"%1\" sólo se registra en la importación (Transporte Internacional \"Sí\" con "
                           "entrada de las mercancías). Déjelo vacío.")
      .arg(QString::fromUtf8(c.etiqueta));
}

}  // namespace

struct frmComplementoCartaPorteMercancia::DefHija {
  Hija hija;
  const char* tabla;
  const char* numero;
  const char* agregar;
  const char* modificar;
  const char* eliminar;
  const char* grid;
  std::vector<std::pair<const char*, int>> columnas;
  const char* finPregunta;
};

const frmComplementoCartaPorteMercancia::DefHija& frmComplementoCartaPorteMercancia::Def(Hija h) const {
  static const std::vector<DefHija> t = {
      {Hija::Documentos, "TEMP_CP2_M_MERCANCIADOCUMENTACIONADUANERA", "PARTIDAMERCDOCADUANERA", "cmdAgregarDocumento",
       "cmdModificarDocumento", "cmdEliminarDocumento", "GridDocumentos",
       {{"Partida", 1100}, {"Tipo Documento", 3200}, {"Pedimento / Identificador", 3400}, {"RFC Importador", 1900}},
       " de Documentación Aduanera?"},
      {Hija::Guias, "TEMP_CP2_M_MERCANCIAGUIASIDENTIFICACION", "PARTIDAMERCGUIA", "cmdAgregaGuía", "cmdModificaGuia",
       "cmdEliminaGuia", "GridGuiasIdentificacion",
       {{"Partida", 1100}, {"Núm. Guía Identficación", 2500}, {"Descripción Guía", 3180}, {"Peso Guía Identificación", 1900}},
       " de Guías de Identificación?"},
      {Hija::Cantidades, "TEMP_CP2_M_MERCANCIACANTIDADTRANSPORTA", "PARTIDAMERCCANTTRANSP", "CmdAgregarCantidadTrasporta",
       "CmdModificarCantidadTrasporta", "CmdEliminarCantidadTrasporta", "GridCantidadTrasporta",
       {{"Partida", 1100}, {"Cantidad", 1400}, {"Id Origen", 1500}, {"Id Destino", 1500}, {"Clave Transporte", 1800}},
       " de Cantidad Transporta?"},
  };
  return t[static_cast<int>(h)];
}

int& frmComplementoCartaPorteMercancia::Actual(Hija h) {
  switch (h) {
    case Hija::Documentos: return partidaDocumentoActual_;
    case Hija::Guias: return partidaGuiaActual_;
    default: return partidaCantidadActual_;
  }
}

QTableWidget* frmComplementoCartaPorteMercancia::Grid(Hija h) const {
  return findChild<QTableWidget*>(QString::fromUtf8(Def(h).grid));
}

QPushButton* frmComplementoCartaPorteMercancia::BotonAgregar(Hija h) const {
  return findChild<QPushButton*>(QString::fromUtf8(Def(h).agregar));
}

SubformasCP::FiltroCP frmComplementoCartaPorteMercancia::FiltroPartida() const {
  return {{QStringLiteral("PARTIDAMERCANCIA"), Partida}};
}

frmComplementoCartaPorteMercancia::frmComplementoCartaPorteMercancia(Sesion& sesion, frmSeleccionCatalogoCP& selector,
                                                                     QWidget* padre)
    : QDialog(padre), sesion_(sesion), selector_(selector) {
  GuardiaCambios::Protege(*this, sesion_.mensajes);
  setObjectName(QStringLiteral("frmComplementoCartaPorteMercancia"));
  setWindowTitle(QString::fromUtf8("Carta Porte - Mercancías - Mercancía"));
  setModal(true);
  SSTMercancias = Nuevo<QTabWidget>(this, "SSTMercancias");
  SSTMercancias->addTab(ConstruyeMercancia(), QString::fromUtf8("Mercancía"));
  SSTMercancias->addTab(ConstruyeLista(Hija::Documentos), QString::fromUtf8("Documentación Aduanera"));
  SSTMercancias->addTab(ConstruyeLista(Hija::Guias), QString::fromUtf8("Guías de Identificación"));
  SSTMercancias->addTab(ConstruyeLista(Hija::Cantidades), QStringLiteral("Cantidad Transporta"));
  SSTMercancias->addTab(ConstruyeDetalle(), QString::fromUtf8("Detalle Mercancía"));
  SSTMercancias->addTab(ConstruyeCofepris(), QStringLiteral("COFEPRIS"));
  cmdAgregar = Nuevo<QPushButton>(this, "cmdAgregar");
  cmdAgregar->setText(QStringLiteral("Agregar"));
  CmdCancelar = Nuevo<QPushButton>(this, "CmdCancelar");
  CmdCancelar->setText(QStringLiteral("Cancelar"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(SSTMercancias, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(cmdAgregar);
  botones->addWidget(CmdCancelar);
  v->addLayout(botones);
  connect(SSTMercancias, &QTabWidget::currentChanged, this, [this](int i) {
    // The goods row is saved from its own tab or from its sanitary data.
    const bool mercancia = SSTMercancias->widget(i) == frmCofepris ||
                           SSTMercancias->tabText(i) == QString::fromUtf8("Mercancía");
    cmdAgregar->setVisible(mercancia);
    CmdCancelar->setVisible(mercancia);
  });
  connect(cmdAgregar, &QPushButton::clicked, this, [this] { cmdAgregar_Click(); });
  connect(CmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
  resize(TwipsAPixeles(12500), TwipsAPixeles(7500));
  OrdenTabulador::SigueLaPantalla(*this);
}

QWidget* frmComplementoCartaPorteMercancia::ConstruyeMercancia() {
  auto* marco = Nuevo<QGroupBox>(nullptr, "frmMercancia");
  auto* g = new QGridLayout(marco);
  // A key box takes its key typed (completed from its catalog to key and
  // description on leaving the box) or picked with its "B" button.
  auto clave = [this, marco](const char* nombre, const char* boton, int catalogo, int largo, ComboCaptura*& combo,
                             QPushButton*& b) {
    combo = Combo(marco, nombre);
    SubformaCP::FijaCatalogoClaves(combo, catalogo);
    SubformaCP::Largo(combo, largo);
    claves_.push_back({combo, catalogo});
    connect(combo, &ComboCaptura::perdioFoco, this, [this, c = combo, catalogo] { Deja(c, catalogo); });
    b = Nuevo<QPushButton>(marco, boton);
    b->setText(QStringLiteral("B"));
    connect(b, &QPushButton::clicked, this,
            [this, c = combo, catalogo] { SubformaCP::AbreSelector(selector_, muestraSelector, catalogo, c); });
    if (combo != CmbBienesTransp && combo != CmbEmbalaje)
      connect(combo, &ComboCaptura::cambio, this, [this, c = combo, catalogo] { Completa(c, catalogo); });
  };
  CmbBienesTransp = nullptr;
  CmbEmbalaje = nullptr;
  clave("CmbBienesTransp", "CmdBuscarClavePordServ", 1, 100, CmbBienesTransp, CmdBuscarClavePordServ);
  clave("CmbClaveSTCC", "CmdBuscarClaveSTCC", 8, 7, CmbClaveSTCC, CmdBuscarClaveSTCC);
  clave("CmbClaveUnidad", "CmdBuscarClaveUnidad", 18, 100, CmbClaveUnidad, CmdBuscarClaveUnidad);
  clave("CmbEmbalaje", "CmdBuscarEmbalaje", 4, 100, CmbEmbalaje, CmdBuscarEmbalaje);
  clave("CmbClaveMaterialPeligroso", "CmdBuscarClaveMaterialPeligroso", 3, 100, CmbClaveMaterialPeligroso,
        CmdBuscarClaveMaterialPeligroso);
  clave("CmbMoneda", "CmdBuscarMoneda", 11, 100, CmbMoneda, CmdBuscarMoneda);
  clave("CmbFraccionArancelaria", "CmdBuscarFraccionArancelaria", 12, 100, CmbFraccionArancelaria,
        CmdBuscarFraccionArancelaria);
  // Keys of capitals go in as capitals; c_ClaveUnidad has keys in small letters too ("Tu").
  for (ComboCaptura* c : {CmbClaveMaterialPeligroso, CmbEmbalaje, CmbMoneda}) SubformaCP::Mayusculas(c->lineEdit());
  connect(CmbBienesTransp, &ComboCaptura::cambio, this, [this] { CmbBienesTransp_Change(); });
  connect(CmbEmbalaje, &ComboCaptura::cambio, this, [this] {
    if (!CmbEmbalaje->currentText().trimmed().contains(u' '))
      Completa(CmbEmbalaje, 4);
    else
      TxtDescripcionEmbalaje->setText(ObtenerDescripcionComboEspacio(*CmbEmbalaje));
  });
  auto caja = [marco](const char* nombre, int largo) {
    auto* c = Nuevo<QLineEdit>(marco, nombre);
    c->setMaxLength(largo);
    return c;
  };
  auto numero = [marco](const char* nombre, const char* formato) {
    auto* c = Nuevo<CajaNumero>(marco, nombre);
    c->setFormato(QString::fromLatin1(formato));
    return c;
  };
  txtDescripcion = caja("txtDescripcion", 1000);
  txtCantidad = numero("txtCantidad", "0.000000");
  CmbUnidad = Combo(marco, "CmbUnidad");
  CmbUnidad->addItems({"PZA", "SERV", "MTS", "LTS", "KGS", "PULG", "M2", "M3", "TON", "NO APLICA"});
  CmbUnidad->setCurrentIndex(0);
  SubformaCP::Largo(CmbUnidad, 20);
  txtDimensiones = caja("txtDimensiones", 100);
  CmbMaterialPeligroso = Combo(marco, "CmbMaterialPeligroso", false);
  CmbMaterialPeligroso->addItems({QString(), kSi, QStringLiteral("No")});
  CmbMaterialPeligroso->setCurrentIndex(-1);
  CmbMaterialPeligroso->Sincroniza();
  connect(CmbMaterialPeligroso, &QComboBox::currentIndexChanged, this, [this] { HabilitaPeligroso(); });
  TxtDescripcionEmbalaje = caja("TxtDescripcionEmbalaje", 100);
  txtPesoEnKg = numero("txtPesoEnKg", "0.000");
  TxtValorMencancia = numero("TxtValorMencancia", "0.000");
  TxtUUIDComercioExterior = caja("TxtUUIDComercioExterior", 100);
  TxtUUIDComercioExterior->setToolTip(QString::fromUtf8(
      "Atributo condicional para expresar el folio fiscal o UUID del comprobante de comercio exterior que se relaciona, "
      "este dato se vuelve requerido cuando el atributo “EntradaSalidaMerc” contenga el valor “Salida”."));
  CmbTipoMateria = Combo(marco, "CmbTipoMateria", false);
  LlenaCatalogo(CmbTipoMateria, ListaComplemento::TipoMateriaCP);
  TxtDescripcionMateria = caja("TxtDescripcionMateria", 50);
  const struct {
    const char* etiqueta;
    QWidget* campo;
    QPushButton* boton;
  } filas[] = {
      {"Bienes Transp.:", CmbBienesTransp, CmdBuscarClavePordServ},
      {"Clave STCC:", CmbClaveSTCC, CmdBuscarClaveSTCC},
      {"Descripción:", txtDescripcion, nullptr},
      {"Cantidad:", txtCantidad, nullptr},
      {"Clave Unidad:", CmbClaveUnidad, CmdBuscarClaveUnidad},
      {"Unidad:", CmbUnidad, nullptr},
      {"Dimensiones:", txtDimensiones, nullptr},
      {"Material Peligroso:", CmbMaterialPeligroso, nullptr},
      {"Clave Material Peligroso:", CmbClaveMaterialPeligroso, CmdBuscarClaveMaterialPeligroso},
      {"Embalaje:", CmbEmbalaje, CmdBuscarEmbalaje},
      {"Descripción Embalaje:", TxtDescripcionEmbalaje, nullptr},
      {"* Peso en KG.:", txtPesoEnKg, nullptr},
      {"Valor Mercancía:", TxtValorMencancia, nullptr},
      {"Moneda:", CmbMoneda, CmdBuscarMoneda},
      {"Fracción Arancelaria:", CmbFraccionArancelaria, CmdBuscarFraccionArancelaria},
      {"UUID Comercio Exterior:", TxtUUIDComercioExterior, nullptr},
      {"Tipo Materia:", CmbTipoMateria, nullptr},
      {"Descripción Materia:", TxtDescripcionMateria, nullptr},
  };
  int f = 0;
  for (const auto& fila : filas) {
    const int col = f >= 9 ? 3 : 0;
    const int r = f % 9;
    g->addWidget(new QLabel(QString::fromUtf8(fila.etiqueta), marco), r, col);
    g->addWidget(fila.campo, r, col + 1);
    if (fila.boton) g->addWidget(fila.boton, r, col + 2);
    ++f;
  }
  // Tab goes from box to box in the order they read, then to the "B" buttons.
  std::vector<QWidget*> orden;
  for (const auto& fila : filas) orden.push_back(fila.campo);
  for (const auto& fila : filas)
    if (fila.boton) orden.push_back(fila.boton);
  for (size_t i = 1; i < orden.size(); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
  OrdenTabulador::ConservaSuOrden(*marco);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(4, 1);
  connect(txtCantidad, &QLineEdit::editingFinished, this, [this] { txtCantidad_Validate(); });
  return marco;
}

// A list of "key description" of a Carta Porte 3.1 catalog, led by an empty choice.
void frmComplementoCartaPorteMercancia::LlenaCatalogo(ComboCaptura* combo, ListaComplemento lista) {
  QStringList items{QString()};
  try {
    items += CargaLista(*sesion_.oConexion, lista).items;
  } catch (const ErrorBD&) {
    // A database not yet upgraded has no such catalog: the list stays empty.
  }
  combo->addItems(items);
  combo->setCurrentIndex(0);
}

QWidget* frmComplementoCartaPorteMercancia::ConstruyeCofepris() {
  frmCofepris = Nuevo<QGroupBox>(nullptr, "frmCofepris");
  auto* g = new QGridLayout(frmCofepris);
  CmbSectorCOFEPRIS = Combo(frmCofepris, "CmbSectorCOFEPRIS", false);
  LlenaCatalogo(CmbSectorCOFEPRIS, ListaComplemento::SectorCofeprisCP);
  CmbFormaFarmaceutica = Combo(frmCofepris, "CmbFormaFarmaceutica", false);
  LlenaCatalogo(CmbFormaFarmaceutica, ListaComplemento::FormaFarmaceuticaCP);
  CmbCondicionesEspTransp = Combo(frmCofepris, "CmbCondicionesEspTransp", false);
  LlenaCatalogo(CmbCondicionesEspTransp, ListaComplemento::CondicionesEspecialesCP);
  TxtFechaCaducidad = Nuevo<QLineEdit>(frmCofepris, "TxtFechaCaducidad");
  TxtFechaCaducidad->setMaxLength(10);
  TxtFechaCaducidad->setPlaceholderText(QStringLiteral("aaaa-mm-dd"));
  std::vector<std::pair<QString, QWidget*>> filas = {{QStringLiteral("Sector COFEPRIS:"), CmbSectorCOFEPRIS},
                                                     {QString::fromUtf8("Forma Farmacéutica:"), CmbFormaFarmaceutica},
                                                     {QString::fromUtf8("Condiciones Esp. Transporte:"), CmbCondicionesEspTransp},
                                                     {QStringLiteral("Fecha Caducidad:"), TxtFechaCaducidad}};
  for (const CampoSanitario& c : kSanitarios) {
    auto* caja = Nuevo<QLineEdit>(frmCofepris, ("Txt" + std::string(c.columna)).c_str());
    caja->setMaxLength(c.largo);
    filas.push_back({QString::fromUtf8(c.etiqueta) + u':', caja});
  }
  const int mitad = int(filas.size() + 1) / 2;
  for (int f = 0; f < int(filas.size()); ++f) {
    const int col = f >= mitad ? 2 : 0;
    g->addWidget(new QLabel(filas[f].first, frmCofepris), f % mitad, col);
    g->addWidget(filas[f].second, f % mitad, col + 1);
  }
  g->setRowStretch(mitad, 1);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  connect(CmbSectorCOFEPRIS, &ComboCaptura::clic, this, [this] { CmbSectorCOFEPRIS_Change(); });
  CmbSectorCOFEPRIS_Change();
  return frmCofepris;
}

QLineEdit* frmComplementoCartaPorteMercancia::CampoCofepris(const char* columna) const {
  return frmCofepris->findChild<QLineEdit*>(QStringLiteral("Txt") + QLatin1String(columna));
}

// The sanitary data belong to a sector: without one they cannot be typed, and a
// sector opens its own fields. A field that holds a value stays open, so that
// it can be emptied.
void frmComplementoCartaPorteMercancia::CmbSectorCOFEPRIS_Change() {
  const QString sector = ObtenerClaveComboEspacio(*CmbSectorCOFEPRIS);
  const bool conocido = kSectoresConocidos.contains(sector);
  auto abre = [&](QWidget* w, const CampoSanitario& c, bool lleno) {
    w->setEnabled(!sector.isEmpty() &&
                  (!conocido || lleno || (DelSector(c, sector) && (!c.importacion || Importacion()))));
  };
  for (const CampoSanitario& c : kSanitarios) abre(CampoCofepris(c.columna), c, !CampoCofepris(c.columna)->text().isEmpty());
  abre(CmbFormaFarmaceutica, kFormaFarmaceutica, !ObtenerClaveComboEspacio(*CmbFormaFarmaceutica).isEmpty());
  abre(CmbCondicionesEspTransp, kCondicionesEspTransp, !ObtenerClaveComboEspacio(*CmbCondicionesEspTransp).isEmpty());
  abre(TxtFechaCaducidad, kFechaCaducidad, !TxtFechaCaducidad->text().isEmpty());
}

QWidget* frmComplementoCartaPorteMercancia::ConstruyeDetalle() {
  frmDetalleMercancia = Nuevo<QGroupBox>(nullptr, "frmDetalleMercancia");
  auto* g = new QGridLayout(frmDetalleMercancia);
  CmbUnidadPeso = Combo(frmDetalleMercancia, "CmbUnidadPeso");
  SubformaCP::FijaCatalogoClaves(CmbUnidadPeso, 0);
  SubformaCP::Largo(CmbUnidadPeso, 100);
  claves_.push_back({CmbUnidadPeso, 0});
  connect(CmbUnidadPeso, &ComboCaptura::perdioFoco, this, [this] { Deja(CmbUnidadPeso, 0); });
  CmdBuscarClaveUnidadPeso = Nuevo<QPushButton>(frmDetalleMercancia, "CmdBuscarClaveUnidadPeso");
  CmdBuscarClaveUnidadPeso->setText(QStringLiteral("B"));
  connect(CmdBuscarClaveUnidadPeso, &QPushButton::clicked, this,
          [this] { SubformaCP::AbreSelector(selector_, muestraSelector, 0, CmbUnidadPeso); });
  connect(CmbUnidadPeso, &ComboCaptura::cambio, this, [this] { Completa(CmbUnidadPeso, 0); });
  auto numero = [this](const char* nombre, const char* formato) {
    auto* c = Nuevo<CajaNumero>(frmDetalleMercancia, nombre);
    c->setFormato(QString::fromLatin1(formato));
    return c;
  };
  TxtPesoBruto = numero("TxtPesoBruto", "0.000");
  TxtPesoNeto = numero("TxtPesoNeto", "0.000");
  TxtPesoTara = numero("TxtPesoTara", "0.000");
  TxtNumeroPiezas = numero("TxtNumeroPiezas", "0");
  const std::pair<const char*, QWidget*> filas[] = {{"* Unidad Peso:", CmbUnidadPeso},
                                                    {"* Peso Bruto:", TxtPesoBruto},
                                                    {"* Peso Neto:", TxtPesoNeto},
                                                    {"* Peso Tara:", TxtPesoTara},
                                                    {"Núm. Piezas:", TxtNumeroPiezas}};
  int f = 0;
  for (const auto& [texto, campo] : filas) {
    g->addWidget(new QLabel(QString::fromUtf8(texto), frmDetalleMercancia), f, 0);
    g->addWidget(campo, f++, 1);
  }
  g->addWidget(CmdBuscarClaveUnidadPeso, 0, 2);
  g->setRowStretch(f, 1);
  g->setColumnStretch(1, 1);
  return frmDetalleMercancia;
}

namespace {
// The frame of each child list's boxes, by Hija.
const char* const kMarcosHijas[] = {"frmDocumentos", "frmGuias", "FrmCantidadTransporta"};
}  // namespace

QWidget* frmComplementoCartaPorteMercancia::ConstruyeLista(Hija h) {
  const DefHija& d = Def(h);
  auto* marco = Nuevo<QGroupBox>(nullptr, kMarcosHijas[static_cast<int>(h)]);
  auto* v = new QVBoxLayout(marco);
  auto* g = new QGridLayout;
  std::vector<std::pair<const char*, QWidget*>> campos;
  switch (h) {
    case Hija::Documentos: {
      CmbTipoDocumento = Combo(marco, "CmbTipoDocumento", false);
      connect(CmbTipoDocumento, &QComboBox::currentIndexChanged, this, [this] { CmbTipoDocumento_Change(); });
      txtAduana = Combo(marco, "txtAduana");
      txtPatente = Combo(marco, "txtPatente");
      SubformaCP::Largo(txtPatente, 4);
      DTPFecha = Nuevo<QDateEdit>(marco, "DTPFecha");
      // Only the year of validation goes into the pedimento.
      DTPFecha->setDisplayFormat(QStringLiteral("yyyy"));
      DTPFecha->setCalendarPopup(true);
      txtPedimentos = Nuevo<QLineEdit>(marco, "txtPedimentos");
      // Year, office, patent and number fill the 21 characters of the column.
      txtPedimentos->setMaxLength(7);
      TxtRFCImpo = Nuevo<QLineEdit>(marco, "TxtRFCImpo");
      TxtRFCImpo->setMaxLength(13);
      SubformaCP::Mayusculas(TxtRFCImpo);
      TxtIdentDocAduanero = Nuevo<QLineEdit>(marco, "TxtIdentDocAduanero");
      TxtIdentDocAduanero->setMaxLength(150);
      campos = {{"* Tipo Documento:", CmbTipoDocumento}, {"Aduana:", txtAduana},        {"Patente:", txtPatente},
                {"Año de Validación:", DTPFecha},        {"Número de Pedimento:", txtPedimentos}, {"RFC Importador:", TxtRFCImpo},
                {"Ident. Doc. Aduanero:", TxtIdentDocAduanero}};
      break;
    }
    case Hija::Guias: {
      txtNumGuia = Nuevo<QLineEdit>(marco, "txtNumGuia");
      txtNumGuia->setMaxLength(30);
      txtDescripGuia = Nuevo<QLineEdit>(marco, "txtDescripGuia");
      txtDescripGuia->setMaxLength(1000);
      txtPesoGuiaIdentificacion = Nuevo<CajaNumero>(marco, "txtPesoGuiaIdentificacion");
      txtPesoGuiaIdentificacion->setFormato(QStringLiteral("########0.000"));
      campos = {{"* Número Guía :", txtNumGuia},
                {"* Descripción Guia Identificacion :", txtDescripGuia},
                {"* Peso Guía Identificación :", txtPesoGuiaIdentificacion}};
      break;
    }
    case Hija::Cantidades: {
      TxtCantidadCantidadTrasporta = Nuevo<CajaNumero>(marco, "TxtCantidadCantidadTrasporta");
      TxtCantidadCantidadTrasporta->setFormato(QStringLiteral("########0.000000"));
      TxtIdOrigenCantidadTrasporta = Nuevo<QLineEdit>(marco, "TxtIdOrigenCantidadTrasporta");
      TxtIdOrigenCantidadTrasporta->setMaxLength(10);
      TxtIdDestinoCantidadTrasporta = Nuevo<QLineEdit>(marco, "TxtIdDestinoCantidadTrasporta");
      TxtIdDestinoCantidadTrasporta->setMaxLength(10);
      CmbClaveTrasporteCantidadTrasporta = Combo(marco, "CmbClaveTrasporteCantidadTrasporta", false);
      campos = {{"* Cantidad:", TxtCantidadCantidadTrasporta},
                {"* Id Origen:", TxtIdOrigenCantidadTrasporta},
                {"* Id Destino:", TxtIdDestinoCantidadTrasporta},
                {"* Clave Trasporte:", CmbClaveTrasporteCantidadTrasporta}};
      break;
    }
  }
  int f = 0;
  for (const auto& [texto, campo] : campos) {
    g->addWidget(new QLabel(QString::fromUtf8(texto), marco), f, 0);
    g->addWidget(campo, f++, 1);
  }
  g->setColumnStretch(1, 1);
  v->addLayout(g);
  auto* botones = new QHBoxLayout;
  const char* nombres[] = {d.agregar, d.modificar, d.eliminar};
  const char* textos[] = {"Agregar", "Modificar", "Eliminar"};
  for (int i = 0; i < 3; ++i) {
    auto* b = Nuevo<QPushButton>(marco, nombres[i]);
    b->setText(QString::fromLatin1(textos[i]));
    botones->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, h, i] {
      if (i == 0) Agrega(h);
      else if (i == 1) Modifica(h);
      else Elimina(h);
    });
  }
  botones->addStretch(1);
  v->addLayout(botones);
  auto* grid = Rejilla(marco, d.grid, 1500);
  (h == Hija::Documentos ? GridDocumentos : h == Hija::Guias ? GridGuiasIdentificacion : GridCantidadTrasporta) = grid;
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->setVisible(false);
  v->addWidget(grid, 1);
  return marco;
}

// A key put in by the picker or a load is completed at once; one being typed only
// when its box is left (or at the save), since a key may begin another one (c_ClaveUnidad
// has "E4" and "E48") and completing it would send the next keys into its description.
void frmComplementoCartaPorteMercancia::Completa(ComboCaptura* combo, int catalogo, bool ahora) {
  if (!ahora && combo->lineEdit() && combo->lineEdit()->hasFocus()) return;
  const QString texto = combo->currentText();
  if (!texto.trimmed().contains(u' ') && AvisoNoGuardable(*combo).isEmpty())
    selector_.SetComboDisplayValue(combo, catalogo, texto);
}

// Leaving a key box completes its key; a text no database stores is told at
// once, naming the box, unless the focus left for "Cancelar" or another window
// (the save tells it then).
void frmComplementoCartaPorteMercancia::Deja(ComboCaptura* combo, int catalogo) {
  const QWidget* destino = QApplication::focusWidget();
  if (isActiveWindow() && destino != CmdCancelar && isAncestorOf(destino) &&
      AvisaNoGuardable(*sesion_.mensajes, *combo, false))
    return;
  Completa(combo, catalogo, true);
}

// ---- Opening ----

void frmComplementoCartaPorteMercancia::Form_Load() {
  guardada_ = false;
  // InicializarGridsMercancia.
  for (Hija h : {Hija::Documentos, Hija::Guias, Hija::Cantidades}) {
    QTableWidget* g = Grid(h);
    const DefHija& d = Def(h);
    g->setColumnCount(int(d.columnas.size()));
    QStringList titulos;
    for (const auto& [t, ancho] : d.columnas) titulos << QString::fromUtf8(t);
    g->setHorizontalHeaderLabels(titulos);
    for (int c = 0; c < int(d.columnas.size()); ++c)
      g->setColumnWidth(c, std::max(TwipsAPixeles(d.columnas[c].second), g->horizontalHeader()->sectionSizeHint(c)));
    g->setRowCount(1);
  }
  // LlenaCombosMercancia.
  const std::pair<ComboCaptura*, ListaComplemento> combos[] = {
      {CmbClaveTrasporteCantidadTrasporta, ListaComplemento::TransporteCP},
      {CmbTipoDocumento, ListaComplemento::DocumentoAduaneroCP},
      {txtAduana, ListaComplemento::AduanaCP},
      {txtPatente, ListaComplemento::PatenteCP}};
  for (const auto& [combo, lista] : combos) {
    SubformaCP::FijaListaClaves(combo, lista);
    const QStringList items = CargaLista(*sesion_.oConexion, lista).items;
    if (items.isEmpty()) continue;
    LlenaSinElegir(*combo, QStringList{QString()} + items);
    combo->EligeSinEventos(0);
  }
  // The customs-document year starts on today's.
  DTPFecha->setDate(QDate::currentDate());
  ConfiguraPestanasMercancia();
  VMPeligroso = 0;
  nueva_ = Partida == 0;
  if (!nueva_) {
    cmdAgregar->setText(QStringLiteral("Guardar"));
    CargaMercancia();
    CmbBienesTransp_Change();
  } else {
    cmdAgregar->setText(QStringLiteral("Agregar"));
    Partida = SubformasCP::SiguientePartida(sesion_, kMercancias, QStringLiteral("PARTIDAMERCANCIA"), Clave());
    CmbBienesTransp_Change();
  }
  frmDetalleMercancia->setEnabled(TipoCartaPorte == QLatin1String("Maritimo"));
  SSTMercancias->setCurrentIndex(0);
}

void frmComplementoCartaPorteMercancia::ConfiguraPestanasMercancia() {
  const bool internacional = TransporteInternacional == kSi;
  // Customs documents go only with an international transport (the SAT asks them on an
  // entry, allows them on an exit, refuses them otherwise); goods that hold some from
  // before keep the tab, so that they can be removed.
  CmbTipoDocumento_Change();
  SSTMercancias->setTabVisible(
      1, internacional || (Partida != 0 && SubformasCP::Cuenta(sesion_, QString::fromLatin1(Def(Hija::Documentos).tabla), Clave(),
                                                               FiltroPartida()) > 0));
  // The identification guides are offered on every transfer, national or international:
  // the SAT asks them on a transfer of packaging or pallets and refuses them on any other
  // kind of document. Goods that hold some from before keep the tab, so that they can be
  // removed.
  SSTMercancias->setTabVisible(
      2, TipoComprobante == QLatin1String("T") ||
             (Partida != 0 && SubformasCP::Cuenta(sesion_, QString::fromLatin1(Def(Hija::Guias).tabla), Clave(),
                                                  FiltroPartida()) > 0));
  CmbTipoMateria->setEnabled(internacional);
  TxtDescripcionMateria->setEnabled(internacional);
  SSTMercancias->setTabVisible(4, TipoCartaPorte == QLatin1String("Maritimo"));
  const bool ferroviario = TipoCartaPorte == QLatin1String("Ferroviario");
  CmbClaveSTCC->setEnabled(ferroviario);
  CmdBuscarClaveSTCC->setEnabled(ferroviario);
  muestraCantidades_ =
      SubformasCP::Cuenta(sesion_, kUbicaciones, Clave(), {{QStringLiteral("TIPOUBICACION"), QStringLiteral("Destino")}}) > 1;
  SSTMercancias->setTabVisible(3, muestraCantidades_);
}

void frmComplementoCartaPorteMercancia::CargaMercancia() {
  const auto m = SubformasCP::LeeUna(sesion_, kMercancias, Clave(), FiltroPartida());
  if (m) {
    auto t = [&m](const char* c) { return m->value(QString::fromLatin1(c)).toString(); };
    auto n = [&m](const char* c) { return Decimal::DeVariant(m->value(QString::fromLatin1(c))); };
    SubformaCP::SeleccionaClave(*CmbBienesTransp, t("BIENESTRANSP"));
    SubformaCP::SeleccionaClave(*CmbClaveSTCC, t("CLAVESTCC"));
    SubformaCP::SeleccionaClave(*CmbClaveUnidad, t("CLAVEUNIDAD"));
    CmbUnidad->setEditText(t("UNIDAD"));
    SeleccionaItemPorTexto(*CmbMaterialPeligroso, t("MATERIALPELIGROSO"));
    SubformaCP::SeleccionaClave(*CmbEmbalaje, t("EMBALAJE"));
    SubformaCP::SeleccionaClave(*CmbClaveMaterialPeligroso, t("CVEMATERIALPELIGROSO"));
    SubformaCP::SeleccionaClave(*CmbMoneda, t("MONEDA"));
    SubformaCP::SeleccionaClave(*CmbFraccionArancelaria, t("FRACCIONARANCELARIA"));
    txtCantidad->setValor(n("CANTIDAD"));
    txtDimensiones->setText(t("DIMENSIONES"));
    TxtDescripcionEmbalaje->setText(t("DESCRIPEMBALAJE"));
    txtDescripcion->setText(t("DESCRIPCION"));
    txtPesoEnKg->setValor(n("PESOENKG"));
    TxtValorMencancia->setValor(n("VALORMERCANCIA"));
    TxtUUIDComercioExterior->setText(t("UUIDCOMERCIOEXT"));
    SubformaCP::SeleccionaClave(*CmbTipoMateria, t("TIPOMATERIA"));
    TxtDescripcionMateria->setText(t("DESCRIPCIONMATERIA"));
    SubformaCP::SeleccionaClave(*CmbSectorCOFEPRIS, t("SECTORCOFEPRIS"));
    SubformaCP::SeleccionaClave(*CmbFormaFarmaceutica, t("FORMAFARMACEUTICA"));
    SubformaCP::SeleccionaClave(*CmbCondicionesEspTransp, t("CONDICIONESESPTRANSP"));
    TxtFechaCaducidad->setText(t("FECHACADUCIDAD"));
    for (const CampoSanitario& c : kSanitarios)
      CampoCofepris(c.columna)->setText(t(QByteArray(c.columna).toUpper().constData()));
    CmbSectorCOFEPRIS_Change();
  }
  if (const auto d = SubformasCP::LeeUna(sesion_, kDetalles, Clave(), FiltroPartida())) {
    SubformaCP::SeleccionaClave(*CmbUnidadPeso, d->value(QStringLiteral("UNIDADPESOMERC")).toString());
    TxtPesoBruto->setValor(Decimal::DeVariant(d->value(QStringLiteral("PESOBRUTO"))));
    TxtPesoNeto->setValor(Decimal::DeVariant(d->value(QStringLiteral("PESONETO"))));
    TxtPesoTara->setValor(Decimal::DeVariant(d->value(QStringLiteral("PESOTARA"))));
    TxtNumeroPiezas->setValor(Decimal::DeVariant(d->value(QStringLiteral("NUMPIEZAS"))));
  }
  TraePedimentos();
  for (Hija h : {Hija::Documentos, Hija::Cantidades, Hija::Guias}) LlenaGrid(h);
}

void frmComplementoCartaPorteMercancia::CmbBienesTransp_Change() {
  const QString producto = CmbBienesTransp->currentText().trimmed();
  const auto marca = SubformasCP::MarcaPeligroso(sesion_, producto);
  const bool otroProducto = marca && producto != productoPeligro_;
  if (marca) {
    marcaPeligroso_ = *marca;
    productoPeligro_ = producto;
    if (Peligroso(marcaPeligroso_)) VMPeligroso = 1;
  }
  const bool peligroso = Peligroso(marcaPeligroso_);
  // A key c_ClaveProdServCP marks "1" is always hazardous; one marked "0,1" may be:
  // it starts as not hazardous ("No", which the SAT takes) until the person says
  // "Sí", and a choice made (or loaded) for the same key stays.
  if (SubformasCP::SiemprePeligroso(marcaPeligroso_) || !peligroso)
    CmbMaterialPeligroso->setCurrentIndex(peligroso ? 1 : 2);
  else if (otroProducto || CmbMaterialPeligroso->currentText().isEmpty())
    CmbMaterialPeligroso->setCurrentIndex(2);
  CmbMaterialPeligroso->setEnabled(peligroso && !SubformasCP::SiemprePeligroso(marcaPeligroso_));
  HabilitaPeligroso();
  Completa(CmbBienesTransp, 1);
}

// The hazardous material's key, packaging and its description go with "Sí": with
// any other answer they are emptied where the person sees it.
void frmComplementoCartaPorteMercancia::HabilitaPeligroso() {
  const bool si = CmbMaterialPeligroso->currentText() == kSi;
  if (!si) {
    CmbClaveMaterialPeligroso->setEditText(QString());
    CmbEmbalaje->setEditText(QString());
    TxtDescripcionEmbalaje->clear();
  }
  for (QWidget* w : std::initializer_list<QWidget*>{CmbClaveMaterialPeligroso, CmbEmbalaje, TxtDescripcionEmbalaje,
                                                    CmdBuscarClaveMaterialPeligroso, CmdBuscarEmbalaje})
    w->setEnabled(si);
}

void frmComplementoCartaPorteMercancia::txtCantidad_Validate() {
  TxtCantidadCantidadTrasporta->setValor(Positivo(txtCantidad) ? txtCantidad->Valor() : Decimal());
}

// ---- Checks and save ----

bool frmComplementoCartaPorteMercancia::Falla(const QString& texto, QWidget* campo, bool foco) {
  if (campo) Marca(campo);
  // The field is shown on its tab.
  for (int i = 0; campo && i < SSTMercancias->count(); ++i)
    if (SSTMercancias->widget(i)->isAncestorOf(campo)) SSTMercancias->setCurrentIndex(i);
  sesion_.mensajes->Muestra(texto, kTituloAplicacion, Icono::Exclamacion);
  if (campo && foco) campo->setFocus();
  return false;
}

bool frmComplementoCartaPorteMercancia::ValidaMercancia() {
  // A box holding a character no database stores is named before any look-up.
  // (The boxes of the row, its detail and its sanitary data; the child tabs keep their own.)
  QString aviso;
  for (QWidget* pestana : std::initializer_list<QWidget*>{SSTMercancias->widget(0), frmDetalleMercancia, frmCofepris})
    if (QWidget* campo = PrimerCampoNoGuardable(*pestana, &aviso)) return Falla(aviso, campo, true);
  // A key still being typed is completed first, as leaving its box would.
  for (const auto& [combo, catalogo] : claves_)
    if (combo->isEnabled()) Completa(combo, catalogo, true);
  // Key fields are tested by the key that will be stored: a text that its
  // catalog did not complete counts as empty.
  auto clave = [](const ComboCaptura* c) { return ObtenerClaveComboEspacio(*c); };
  if (clave(CmbBienesTransp).isEmpty())
    return Falla(SinClave(*CmbBienesTransp, "Bienes Transp", "c_ClaveProdServCP",
                          QStringLiteral("El campo \"Bienes Transp\" es requerido.")),
                 CmbBienesTransp, false);
  if (txtDescripcion->text().trimmed().isEmpty())
    return Falla(QStringLiteral("El campo \"Descripción\" es requerido."), txtDescripcion, true);
  // The schema takes only quantities and weights above 0.
  if (!Positivo(txtCantidad)) return Falla(QStringLiteral("El campo \"Cantidad\" es requerido."), txtCantidad, true);
  if (clave(CmbClaveUnidad).isEmpty())
    return Falla(SinClave(*CmbClaveUnidad, "Clave Unidad", "c_ClaveUnidad",
                          QStringLiteral("El campo \"Clave Unidad\" es requerido.")),
                 CmbClaveUnidad, false);
  if (TipoCartaPorte != QLatin1String("Ferroviario")) CmbClaveSTCC->setEditText(QString());
  const auto marca = SubformasCP::MarcaPeligroso(sesion_, clave(CmbBienesTransp));
  if (marca && Peligroso(*marca) && CmbMaterialPeligroso->currentText().isEmpty())
    return Falla(QStringLiteral("El campo \"Material Peligroso\" es requerido ya que el valor de Bienes Transp se considera "
                                "Material Peligroso"),
                 CmbMaterialPeligroso, false);
  const bool si = CmbMaterialPeligroso->currentText() == kSi;
  if (marca && SubformasCP::SiemprePeligroso(*marca) && !si)
    return Falla(QString::fromUtf8("El campo \"Material Peligroso\" debe ser \"Sí\": el catálogo c_ClaveProdServCP "
                                   "marca la clave de Bienes Transp como material peligroso siempre"),
                 CmbMaterialPeligroso, false);
  if (si && clave(CmbClaveMaterialPeligroso).isEmpty())
    return Falla(QString::fromUtf8("El campo \"Clave Material Peligroso\" es requerido cuando el valor de Material "
                                   "Peligroso es \"Sí\""),
                 CmbClaveMaterialPeligroso, false);
  if (!si) CmbClaveMaterialPeligroso->setEditText(QString());
  if (CmbClaveMaterialPeligroso->currentText().isEmpty())
    CmbEmbalaje->setEditText(QString());
  else if (clave(CmbEmbalaje).isEmpty())
    return Falla(QStringLiteral("El campo \"Embalaje\" es requerido cuando es Material Peligroso"), CmbEmbalaje, true);
  if (CmbEmbalaje->currentText().isEmpty())
    TxtDescripcionEmbalaje->clear();
  else if (TxtDescripcionEmbalaje->text().isEmpty())
    return Falla(QString::fromUtf8("El campo \"Descripción Embalaje\" es requerido cuando es Material Peligroso"),
                 TxtDescripcionEmbalaje, true);
  if (!Positivo(txtPesoEnKg)) return Falla(QStringLiteral("El campo Peso En KG es requerido"), txtPesoEnKg, true);
  const bool aereo = TipoCartaPorte == QLatin1String("Aereo");
  if (aereo && !Positivo(TxtValorMencancia))
    return Falla(QString::fromUtf8("El campo Valor Mercancía es requerido para el tipo de Transporte Aéreo"),
                 TxtValorMencancia, true);
  if (aereo && CmbMoneda->currentText().isEmpty())
    return Falla(QString::fromUtf8("El campo Moneda es requerido para el tipo de Transporte Aéreo"), CmbMoneda, true);
  // The tariff fraction is optional on every transport, national or international: what
  // was typed is kept, and checked against its catalog below.
  const bool internacional = TransporteInternacional == kSi;
  // The folio of the related foreign-trade invoice is optional on every transport,
  // national or international, entry or exit: what was typed is kept, in the shape
  // of a UUID, which is all the schema takes.
  TxtUUIDComercioExterior->setText(TxtUUIDComercioExterior->text().trimmed());
  if (!CumplePatron(CargaPatronesSAT().value(20), TxtUUIDComercioExterior->text()))
    return Falla(QString::fromUtf8("El campo \"UUID Comercio Exterior\" debe ser el folio fiscal (UUID) de un comprobante: "
                                   "32 dígitos o letras de la A a la F en grupos de 8, 4, 4, 4 y 12 separados por guiones "
                                   "(por ejemplo 6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B)."),
                 TxtUUIDComercioExterior, true);
  // The type of matter of internationally transported goods, described when it is "05" (other).
  const QString materia = internacional ? ObtenerClaveComboEspacio(*CmbTipoMateria) : QString();
  if (!internacional) CmbTipoMateria->setCurrentIndex(0);
  else if (materia.isEmpty())
    return Falla(QString::fromUtf8("El campo Tipo Materia es requerido cuando es Transporte Internacional"), CmbTipoMateria,
                 false);
  if (materia != QLatin1String("05")) TxtDescripcionMateria->clear();
  else if (TxtDescripcionMateria->text().trimmed().isEmpty())
    return Falla(QString::fromUtf8("El campo Descripción Materia es requerido cuando el Tipo Materia es 05 (Otra)"),
                 TxtDescripcionMateria, true);
  if (TipoCartaPorte != QLatin1String("Maritimo")) {
    CmbUnidadPeso->setEditText(QString());
    for (CajaNumero* c : {TxtPesoBruto, TxtPesoNeto, TxtPesoTara, TxtNumeroPiezas}) c->setValor(Decimal());
  } else {
    if (CmbUnidadPeso->currentText().isEmpty())
      return Falla(QString::fromUtf8("El campo Unidad Peso de Detalle Mercancía es requerido cuando es Transporte Marítimo"),
                   CmbUnidadPeso, true);
    const std::pair<CajaNumero*, const char*> pesos[] = {{TxtPesoBruto, "Bruto"}, {TxtPesoNeto, "Neto"}, {TxtPesoTara, "Tara"}};
    for (const auto& [c, nombre] : pesos)
      if (c->Valor().EsCero())
        return Falla(QString::fromUtf8("El campo Peso %1 de Detalle Mercancía es requerido cuando es Transporte Marítimo")
                         .arg(QLatin1String(nombre)),
                     c, true);
  }
  if (!ValidaCofepris()) return false;
  // Every key left in a combo is one of its catalog's.
  QString rechazo;
  if (QComboBox* c = SubformaCP::PrimeraClaveFueraDeCatalogo(
          sesion_, {CmbBienesTransp, CmbClaveSTCC, CmbClaveUnidad, CmbClaveMaterialPeligroso, CmbEmbalaje, CmbMoneda,
           CmbFraccionArancelaria, CmbUnidadPeso},
          &rechazo))
    return Falla(rechazo, c, false);
  if (muestraCantidades_ &&
      SubformasCP::Cuenta(sesion_, QString::fromLatin1(Def(Hija::Cantidades).tabla), Clave(), FiltroPartida()) == 0)
    return Falla(QString::fromUtf8("Sí es más de un Destino, Debe de Ingresar Información en la Pestaña Cantidad Transporta."),
                 nullptr, false);
  return true;
}

// The sanitary data as the schema takes them: a date of the form aaaa-mm-dd, no
// text with "|", and what a medicine must carry. Without a sector they are emptied.
bool frmComplementoCartaPorteMercancia::ValidaCofepris() {
  const QString sector = ObtenerClaveComboEspacio(*CmbSectorCOFEPRIS);
  auto falla = [this](const QString& texto, QWidget* campo) {
    SSTMercancias->setCurrentWidget(frmCofepris);
    return Falla(texto, campo, true);
  };
  if (sector.isEmpty()) {
    CmbFormaFarmaceutica->setCurrentIndex(0);
    CmbCondicionesEspTransp->setCurrentIndex(0);
    TxtFechaCaducidad->clear();
    for (const CampoSanitario& c : kSanitarios) CampoCofepris(c.columna)->clear();
    return true;
  }
  const bool medicamento = sector == kMedicamento;
  const bool conocido = kSectoresConocidos.contains(sector);
  // A value in a field of another sector, or of an import when the goods do not
  // enter the country.
  auto ajeno = [&](const CampoSanitario& c, QWidget* campo, bool lleno) {
    if (!lleno || !conocido) return false;
    const bool delSector = DelSector(c, sector);
    if (delSector && (!c.importacion || Importacion())) return false;
    campo->setEnabled(true);  // to be emptied
    falla(delSector ? SoloImportacion(c) : AjenoAlSector(c, sector), campo);
    return true;
  };
  for (const CampoSanitario& c : kSanitarios) {
    QLineEdit* caja = CampoCofepris(c.columna);
    caja->setText(caja->text().trimmed());
    if (caja->text().contains(u'|'))
      return falla(QString::fromUtf8("El campo \"%1\" no admite el carácter \"|\".").arg(QString::fromUtf8(c.etiqueta)),
                   caja);
    if (ajeno(c, caja, !caja->text().isEmpty())) return false;
    if (medicamento && DelSector(c, kMedicamento) && !c.importacion && caja->text().isEmpty())
      return falla(Requerido(c.etiqueta), caja);
  }
  if (ajeno(kFormaFarmaceutica, CmbFormaFarmaceutica, !ObtenerClaveComboEspacio(*CmbFormaFarmaceutica).isEmpty()) ||
      ajeno(kCondicionesEspTransp, CmbCondicionesEspTransp,
            !ObtenerClaveComboEspacio(*CmbCondicionesEspTransp).isEmpty()) ||
      ajeno(kFechaCaducidad, TxtFechaCaducidad, !TxtFechaCaducidad->text().trimmed().isEmpty()))
    return false;
  const QString fecha = TxtFechaCaducidad->text().trimmed();
  static const QRegularExpression kFecha(QStringLiteral("^(19|20)[0-9]{2}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])$"));
  if (!fecha.isEmpty() && (!kFecha.match(fecha).hasMatch() || !QDate::fromString(fecha, Qt::ISODate).isValid()))
    return falla(QString::fromUtf8("El campo \"Fecha Caducidad\" debe ser una fecha válida de la forma aaaa-mm-dd "
                                   "(por ejemplo 2027-06-30)."),
                 TxtFechaCaducidad);
  TxtFechaCaducidad->setText(fecha);
  if (medicamento && fecha.isEmpty()) return falla(Requerido("Fecha Caducidad"), TxtFechaCaducidad);
  if (medicamento && ObtenerClaveComboEspacio(*CmbFormaFarmaceutica).isEmpty())
    return falla(Requerido("Forma Farmacéutica"), CmbFormaFarmaceutica);
  if (medicamento && ObtenerClaveComboEspacio(*CmbCondicionesEspTransp).isEmpty())
    return falla(Requerido("Condiciones Esp. Transporte"), CmbCondicionesEspTransp);
  return true;
}

void frmComplementoCartaPorteMercancia::cmdAgregar_Click() {
  if (!ValidaMercancia()) return;
  auto clave = [](const ComboCaptura* c) { return ObtenerClaveComboEspacio(*c); };
  auto num = [](const CajaNumero* c, int d) { return QVariant::fromValue(c->Valor().Redondea(d)); };
  FilaCP mercancia{{"PARTIDAMERCANCIA", Partida},
                   {"BIENESTRANSP", clave(CmbBienesTransp)},
                   {"CLAVESTCC", clave(CmbClaveSTCC)},
                   {"DESCRIPCION", txtDescripcion->text()},
                   {"CANTIDAD", num(txtCantidad, 6)},
                   {"CLAVEUNIDAD", clave(CmbClaveUnidad)},
                   {"UNIDAD", CmbUnidad->currentText().left(20)},
                   {"DIMENSIONES", txtDimensiones->text()},
                   {"MATERIALPELIGROSO", CmbMaterialPeligroso->currentText()},
                   {"CVEMATERIALPELIGROSO", clave(CmbClaveMaterialPeligroso)},
                   {"EMBALAJE", clave(CmbEmbalaje)},
                   {"DESCRIPEMBALAJE", TxtDescripcionEmbalaje->text()},
                   {"PESOENKG", num(txtPesoEnKg, 3)},
                   {"VALORMERCANCIA", num(TxtValorMencancia, 2)},
                   {"MONEDA", clave(CmbMoneda)},
                   {"FRACCIONARANCELARIA", clave(CmbFraccionArancelaria)},
                   {"UUIDCOMERCIOEXT", TxtUUIDComercioExterior->text()},
                   {"TIPOMATERIA", clave(CmbTipoMateria)},
                   {"DESCRIPCIONMATERIA", TxtDescripcionMateria->text().trimmed()},
                   {"SECTORCOFEPRIS", clave(CmbSectorCOFEPRIS)},
                   {"FORMAFARMACEUTICA", clave(CmbFormaFarmaceutica)},
                   {"CONDICIONESESPTRANSP", clave(CmbCondicionesEspTransp)},
                   {"FECHACADUCIDAD", TxtFechaCaducidad->text()}};
  for (const CampoSanitario& c : kSanitarios)
    mercancia.insert(QString::fromLatin1(c.columna).toUpper(), CampoCofepris(c.columna)->text());
  const FilaCP detalle{{"PARTIDAMERCANCIA", Partida},
                       {"UNIDADPESOMERC", clave(CmbUnidadPeso)},
                       {"PESOBRUTO", num(TxtPesoBruto, 3)},
                       {"PESONETO", num(TxtPesoNeto, 3)},
                       {"PESOTARA", num(TxtPesoTara, 3)},
                       {"NUMPIEZAS", QVariant::fromValue(TxtNumeroPiezas->Valor().ParteEntera())}};
  try {
    SubformasCP::Reemplaza(sesion_, Clave(), {{kMercancias, FiltroPartida()}, {kDetalles, FiltroPartida()}},
                           {{kMercancias, mercancia}, {kDetalles, detalle}});
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  guardada_ = true;
  if (LLenarGridMercancias) LLenarGridMercancias();
  accept();
}

void frmComplementoCartaPorteMercancia::done(int r) {
  if (nueva_ && !guardada_ && Partida != 0) {
    std::vector<SubformasCP::Borrado> borrados;
    for (Hija h : {Hija::Documentos, Hija::Guias, Hija::Cantidades})
      borrados.push_back({QString::fromLatin1(Def(h).tabla), FiltroPartida()});
    DescartaHijas(sesion_, Clave(), borrados);
  }
  nueva_ = false;
  sucursal.clear();
  SERIECP.clear();
  FOLIOCP = 0;
  Partida = 0;
  partidaDocumentoActual_ = partidaGuiaActual_ = partidaCantidadActual_ = 0;
  QDialog::done(r);
}

// ---- Child lists ----

bool frmComplementoCartaPorteMercancia::Importacion() const {
  return TransporteInternacional == kSi && EntradaOSalida == QLatin1String("Entrada");
}

// The fields of the chosen type: a pedimento's parts, with the importer's RFC
// only on an import; the other types' identifier.
void frmComplementoCartaPorteMercancia::CmbTipoDocumento_Change() {
  const QString tipo = ObtenerClaveComboEspacio(*CmbTipoDocumento);
  const bool pedimento = tipo == DocumentosAduanerosCP::kPedimento;
  for (QWidget* w : std::initializer_list<QWidget*>{txtAduana, txtPatente, DTPFecha, txtPedimentos})
    w->setEnabled(pedimento);
  TxtRFCImpo->setEnabled(pedimento && Importacion());
  TxtIdentDocAduanero->setEnabled(!tipo.isEmpty() && !pedimento);
  for (QLineEdit* caja : {TxtRFCImpo, TxtIdentDocAduanero})
    if (!caja->isEnabled()) {
      caja->clear();
      caja->setPalette(QPalette());
    }
}

bool frmComplementoCartaPorteMercancia::ValidaDocumento() {
  using namespace DocumentosAduanerosCP;
  // A mark left by an earlier refusal goes; a disabled field keeps its grey.
  for (QWidget* w : std::initializer_list<QWidget*>{CmbTipoDocumento, txtAduana, txtPatente, txtPedimentos, TxtRFCImpo,
                                                    TxtIdentDocAduanero})
    w->setPalette(QPalette());
  const QString descripcion = txtDescripcion->text().trimmed();
  const QString mercancia = QString::fromUtf8("Mercancía %1").arg(Partida) +
                            (descripcion.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(descripcion));
  // A key typed alone takes its catalog's item; any other text is refused, naming its box.
  for (ComboCaptura* combo : {CmbTipoDocumento, txtAduana}) {
    const QString fuera = combo->isEnabled() ? SubformaCP::ClaveFueraDeCatalogo(sesion_, *combo) : QString();
    if (!fuera.isEmpty()) return Falla(mercancia + QStringLiteral(": ") + fuera, combo, true);
  }
  const Documento d{ObtenerClaveComboEspacio(*CmbTipoDocumento), DTPFecha->date(), ObtenerClaveComboEspacio(*txtAduana),
                    txtPatente->currentText(), txtPedimentos->text(), TxtRFCImpo->text(), TxtIdentDocAduanero->text()};
  const Rechazo r = Revisa(d, mercancia, Importacion());
  if (r.texto.isEmpty()) return true;
  QWidget* campos[] = {nullptr, CmbTipoDocumento, txtAduana, txtPatente, txtPedimentos, TxtRFCImpo, TxtIdentDocAduanero};
  return Falla(r.texto, campos[static_cast<int>(r.campo)], true);
}

// The pedimentos of a goods row copied from an earlier Carta Porte become
// customs documents of type 01, so that the list shows and edits them.
void frmComplementoCartaPorteMercancia::TraePedimentos() {
  const QString pedimentos = QStringLiteral("TEMP_CP2_M_MERCANCIAPEDIMENTOS");
  const auto filas = SubformasCP::Lee(sesion_, pedimentos, Clave(), FiltroPartida(), QStringLiteral("PARTIDAMERCPEDIMENTO"));
  if (filas.empty()) return;
  const DefHija& d = Def(Hija::Documentos);
  int n = SubformasCP::SiguientePartida(sesion_, QString::fromLatin1(d.tabla), QString::fromLatin1(d.numero), Clave(),
                                        FiltroPartida());
  std::vector<SubformasCP::Insercion> inserciones;
  for (const FilaCP& f : filas) {
    const QString numero = f.value(QStringLiteral("PEDIMENTO")).toString().trimmed();
    if (numero.isEmpty()) continue;
    inserciones.push_back({QString::fromLatin1(d.tabla),
                           FilaCP{{"PARTIDAMERCANCIA", Partida},
                                  {QString::fromLatin1(d.numero), n++},
                                  {"TIPODOCUMENTO", DocumentosAduanerosCP::kPedimento},
                                  {"NUMPEDIMENTO", numero}}});
  }
  try {
    SubformasCP::Reemplaza(sesion_, Clave(), {{pedimentos, FiltroPartida()}}, inserciones);
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
  }
}

bool frmComplementoCartaPorteMercancia::ValidaCantidadTrasporta() {
  Chequeo prueba{*sesion_.mensajes};
  auto esUbicacion = [this](const QString& tipo, const QString& id) {
    return !id.trimmed().isEmpty() &&
           SubformasCP::Cuenta(sesion_, kUbicaciones, Clave(),
                               {{QStringLiteral("TIPOUBICACION"), tipo}, {QStringLiteral("IDUBICACION"), id.trimmed()}}) > 0;
  };
  prueba(!Positivo(TxtCantidadCantidadTrasporta), TxtCantidadCantidadTrasporta,
         QStringLiteral("El campo \"Cantidad\" es requerido."));
  prueba(!esUbicacion(QStringLiteral("Origen"), TxtIdOrigenCantidadTrasporta->text()), TxtIdOrigenCantidadTrasporta,
         QString::fromUtf8("El campo \"Id Origen\" debe ser el ID de una Ubicación de tipo \"Origen\"."));
  prueba(!esUbicacion(QStringLiteral("Destino"), TxtIdDestinoCantidadTrasporta->text()), TxtIdDestinoCantidadTrasporta,
         QString::fromUtf8("El campo \"Id Destino\" debe ser el ID de una Ubicación de tipo \"Destino\"."));
  const QString clave = SubformaCP::ClaveFueraDeCatalogo(sesion_, *CmbClaveTrasporteCantidadTrasporta);
  prueba(!clave.isEmpty(), CmbClaveTrasporteCantidadTrasporta, clave);
  return prueba.pasa;
}

void frmComplementoCartaPorteMercancia::Agrega(Hija h) {
  // A box of the row holding a character no database stores is named by its
  // caption before any check or write.
  QString aviso;
  if (auto* marco = findChild<QWidget*>(QString::fromLatin1(kMarcosHijas[static_cast<int>(h)])))
    if (QWidget* campo = PrimerCampoNoGuardable(*marco, &aviso)) {
      Falla(aviso, campo, true);
      return;
    }
  if (h == Hija::Documentos && !ValidaDocumento()) return;
  if (h == Hija::Cantidades && !ValidaCantidadTrasporta()) return;
  const DefHija& d = Def(h);
  const QString tabla = QString::fromLatin1(d.tabla), numero = QString::fromLatin1(d.numero);
  int& actual = Actual(h);
  const int n = actual != 0 ? actual : SubformasCP::SiguientePartida(sesion_, tabla, numero, Clave(), FiltroPartida());
  FilaCP fila{{"PARTIDAMERCANCIA", Partida}, {numero, n}};
  switch (h) {
    case Hija::Documentos: {
      const DocumentosAduanerosCP::Documento doc{ObtenerClaveComboEspacio(*CmbTipoDocumento), DTPFecha->date(),
                                                 ObtenerClaveComboEspacio(*txtAduana), txtPatente->currentText(),
                                                 txtPedimentos->text(), TxtRFCImpo->text().trimmed(),
                                                 TxtIdentDocAduanero->text()};
      const bool pedimento = doc.tipo == DocumentosAduanerosCP::kPedimento;
      fila.insert(QStringLiteral("TIPODOCUMENTO"), doc.tipo);
      fila.insert(QStringLiteral("NUMPEDIMENTO"), pedimento ? DocumentosAduanerosCP::NumPedimento(doc) : QString());
      fila.insert(QStringLiteral("RFCIMPO"), pedimento ? doc.rfcImpo : QString());
      fila.insert(QStringLiteral("IDENTDOCADUANERO"), pedimento ? QString() : DocumentosAduanerosCP::Identificador(doc));
      break;
    }
    case Hija::Guias:
      fila.insert(QStringLiteral("NUMEROGUIAIDENTIFICACION"), txtNumGuia->text());
      fila.insert(QStringLiteral("DESCRIPGUIAIDENTIFICACION"), txtDescripGuia->text());
      fila.insert(QStringLiteral("PESOGUIAIDENTIFICACION"),
                  QVariant::fromValue(txtPesoGuiaIdentificacion->Valor().Redondea(3)));
      break;
    case Hija::Cantidades:
      fila.insert(QStringLiteral("CANTIDAD"), QVariant::fromValue(TxtCantidadCantidadTrasporta->Valor().Redondea(6)));
      fila.insert(QStringLiteral("IDORIGEN"), TxtIdOrigenCantidadTrasporta->text());
      fila.insert(QStringLiteral("IDDESTINO"), TxtIdDestinoCantidadTrasporta->text());
      fila.insert(QStringLiteral("CVETRANSPORTE"), ObtenerClaveComboEspacio(*CmbClaveTrasporteCantidadTrasporta));
      break;
  }
  SubformasCP::FiltroCP filtro = FiltroPartida();
  filtro.push_back({numero, n});
  try {
    SubformasCP::Reemplaza(sesion_, Clave(), {{tabla, filtro}}, {{tabla, fila}});
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  LlenaGrid(h);
  BotonAgregar(h)->setText(QStringLiteral("Agregar"));
  actual = 0;
  switch (h) {
    case Hija::Documentos:
      txtPedimentos->clear();
      TxtRFCImpo->clear();
      TxtIdentDocAduanero->clear();
      break;
    case Hija::Guias:
      txtNumGuia->clear();
      txtDescripGuia->clear();
      txtPesoGuiaIdentificacion->setValor(Decimal());
      break;
    case Hija::Cantidades:
      TxtCantidadCantidadTrasporta->setValor(Decimal());
      TxtIdOrigenCantidadTrasporta->clear();
      TxtIdDestinoCantidadTrasporta->clear();
      CmbClaveTrasporteCantidadTrasporta->setCurrentIndex(CmbClaveTrasporteCantidadTrasporta->count() > 0 ? 0 : -1);
      break;
  }
}

void frmComplementoCartaPorteMercancia::Modifica(Hija h) {
  QTableWidget* g = Grid(h);
  if (EsGridVacio(*g->model())) return;
  const int filaGrid = g->currentRow();
  if (filaGrid < 0) return;
  const DefHija& d = Def(h);
  int& actual = Actual(h);
  actual = Celda(*g, filaGrid, 0).toInt();
  SubformasCP::FiltroCP filtro = FiltroPartida();
  filtro.push_back({QString::fromLatin1(d.numero), actual});
  const auto fila = SubformasCP::LeeUna(sesion_, QString::fromLatin1(d.tabla), Clave(), filtro);
  if (!fila) return;
  auto t = [&fila](const char* c) { return fila->value(QString::fromLatin1(c)).toString(); };
  switch (h) {
    case Hija::Documentos: {
      SeleccionaItemPorClaveEspacio(*CmbTipoDocumento, t("TIPODOCUMENTO"));
      CmbTipoDocumento_Change();
      TxtRFCImpo->setText(t("RFCIMPO"));
      TxtIdentDocAduanero->setText(t("IDENTDOCADUANERO"));
      const QStringList partes = t("NUMPEDIMENTO").split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
      const QString anio = partes.value(0), aduana = partes.value(1);
      txtPedimentos->setText(partes.value(3));
      txtPatente->setEditText(partes.value(2));
      const auto descripcion = aduana.isEmpty() ? std::nullopt : SubformasCP::DescripcionAduana(sesion_, aduana);
      txtAduana->setEditText(descripcion ? aduana + u' ' + *descripcion : aduana);
      // The stored year goes back into the picker, so that a save keeps it.
      bool ok = false;
      const int yy = anio.toInt(&ok);
      if (ok && anio.size() == 2) {
        const QDate hoy = DTPFecha->date();
        DTPFecha->setDate(hoy.addYears(2000 + yy - hoy.year()));
      }
      break;
    }
    case Hija::Guias:
      txtNumGuia->setText(t("NUMEROGUIAIDENTIFICACION"));
      txtDescripGuia->setText(t("DESCRIPGUIAIDENTIFICACION"));
      txtPesoGuiaIdentificacion->setValor(Decimal::DeVariant(fila->value(QStringLiteral("PESOGUIAIDENTIFICACION"))));
      break;
    case Hija::Cantidades:
      TxtCantidadCantidadTrasporta->setValor(Decimal::DeVariant(fila->value(QStringLiteral("CANTIDAD"))));
      TxtIdOrigenCantidadTrasporta->setText(t("IDORIGEN"));
      TxtIdDestinoCantidadTrasporta->setText(t("IDDESTINO"));
      SubformaCP::SeleccionaClave(*CmbClaveTrasporteCantidadTrasporta, t("CVETRANSPORTE"));
      break;
  }
  BotonAgregar(h)->setText(QStringLiteral("Guardar"));
}

void frmComplementoCartaPorteMercancia::Elimina(Hija h) {
  QTableWidget* g = Grid(h);
  if (EsGridVacio(*g->model())) return;
  const int filaGrid = g->currentRow();
  if (filaGrid < 0) return;
  const DefHija& d = Def(h);
  const QString numero = Celda(*g, filaGrid, 0);
  if (!sesion_.mensajes->Pregunta(QString::fromUtf8("¿Seguro de eliminar partida ") + numero +
                                      QString::fromUtf8(d.finPregunta),
                                  QString::fromUtf8("Confirmación"), Icono::Ninguno))
    return;
  SubformasCP::FiltroCP filtro = FiltroPartida();
  filtro.push_back({QString::fromLatin1(d.numero), numero.toInt()});
  try {
    SubformasCP::Reemplaza(sesion_, Clave(), {{QString::fromLatin1(d.tabla), filtro}}, {});
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  LlenaGrid(h);
}

void frmComplementoCartaPorteMercancia::LlenaGrid(Hija h) {
  const DefHija& d = Def(h);
  std::vector<QStringList> filas;
  if (h == Hija::Cantidades) {
    filas = SubformasCP::FilasCantidadTransporta(sesion_, Clave(), Partida);
  } else {
    for (const FilaCP& f :
         SubformasCP::Lee(sesion_, QString::fromLatin1(d.tabla), Clave(), FiltroPartida(), QString::fromLatin1(d.numero))) {
      if (h == Hija::Documentos) {
        const QString tipo = f.value(QStringLiteral("TIPODOCUMENTO")).toString();
        const QString numero = tipo == DocumentosAduanerosCP::kPedimento ? f.value(QStringLiteral("NUMPEDIMENTO")).toString()
                                                                          : f.value(QStringLiteral("IDENTDOCADUANERO")).toString();
        filas.push_back({f.value(QStringLiteral("PARTIDAMERCDOCADUANERA")).toString(), TextoDeClave(*CmbTipoDocumento, tipo), numero,
                         f.value(QStringLiteral("RFCIMPO")).toString()});
      } else {
        filas.push_back({f.value(QStringLiteral("PARTIDAMERCGUIA")).toString(),
                         f.value(QStringLiteral("NUMEROGUIAIDENTIFICACION")).toString(),
                         f.value(QStringLiteral("DESCRIPGUIAIDENTIFICACION")).toString(),
                         Decimal::DeVariant(f.value(QStringLiteral("PESOGUIAIDENTIFICACION"))).Texto(3)});
      }
    }
  }
  QTableWidget* g = Grid(h);
  g->clearContents();
  g->setRowCount(filas.empty() ? 1 : int(filas.size()));
  for (int i = 0; i < int(filas.size()); ++i)
    for (int c = 0; c < filas[i].size() && c < g->columnCount(); ++c) g->setItem(i, c, new QTableWidgetItem(filas[i][c]));
}
