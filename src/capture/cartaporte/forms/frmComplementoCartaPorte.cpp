/*
 * Builds the Carta Porte capture window, fills it from the rows stored under one folio and writes
 * its header back when the user saves. InstalaCartaPorte creates the form, hands it the folio and
 * its callbacks and runs Form_Load, which lays out the grids, fills the combos and ends in
 * RefrescaCartaPorte. The lists and the transport section are written by their own sub-forms and
 * callbacks while the window is open, so the grids are reread from storage after a change.
 * TipoCartaPorte, the saved section, steers totals, checks and what is stored. Three flags tell
 * closeEvent whether the capture must be deleted on leaving.
 */
#include "capture/cartaporte/forms/frmComplementoCartaPorte.h"

#include "platform/ui/OrdenTabulador.h"
#include "shell/forms/GuardiaCambios.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QRegularExpressionValidator>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "capture/cartaporte/CatalogosCP.h"
#include "capture/cartaporte/SeccionesTransporte.h"
#include "capture/cartaporte/forms/AbreSubformasCP.h"
#include "capture/cartaporte/forms/ControlesSubformaCP.h"
#include "capture/cartaporte/forms/RegimenesAduanerosCP.h"
#include "capture/cartaporte/forms/TransporteCartaPorte.h"
#include "capture/cartaporte/forms/frmSeleccionCatalogoCP.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "capture/forms/frmFacturar.h"
#include "capture/partidas/forms/PartidasFacturar.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "catalogs/importacion/forms/frmImportaCatalogosCartaPorte.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "shell/MantenimientoInicio.h"

using CapturaCartaPorte::ListaCP;

namespace {

// Window caption shared by the messages of cmdGuardar_Click.
const QString kValidando = QStringLiteral("Validando Complemento Carta Porte");

// Each list: its grid, buttons, captions, the grid's columns and widths (twips),
// the end of the delete question and the name of its capture for the user.
struct DefGridCP {
  // The key DefDe searches by.
  ListaCP lista;
  // ConjuntoLista gives the grid this object name and Grid finds it again by the same text, so it
  // must be unique within the form.
  const char* grid;
  const char* agregar;
  const char* modificar;
  const char* eliminar;
  // In the order add, modify, delete: ConjuntoLista pairs them by index with the three button
  // names and with the action of each click.
  const char* textos[3];
  // The number of entries becomes the grid's column count, and LlenaGrid drops cells beyond it.
  // The first column must stay the partida number, because Modifica and Elimina read it from
  // column 0.
  std::vector<std::pair<const char*, int>> columnas;
  // Starts with a space, as it is joined straight to the number: partida 3 of the goods asks
  // "¿Seguro de eliminar partida 3 de Mercancías?".
  const char* finPregunta;
  const char* modulo;
};
// Captions hold accented letters in narrow strings, so they are read with fromUtf8 wherever they
// are shown. Form_Load walks the whole table to set up the grids, so a row added here also needs
// its ConjuntoLista call, or Grid returns null for it.
const DefGridCP kGridsCP[] = {
    {ListaCP::Ubicaciones, "GridUbicaciones", "CmdAgregarUbicacion", "CmdModificarUbicacion", "CmdEliminarUbicacion",
     {"Agregar Ubicación", "Modificar Ubicación", "Eliminar Ubicación"},
     {{"Partida", 1067}, {"Tipo Ubicación", 1500}, {"ID Ubicación", 1250}, {"Distancia Recorrida", 1600},
      {"Tipo Estación", 1200}, {"Domicilio", 9000}},
     " de Ubicaciones?", "Ubicación"},
    {ListaCP::Mercancias, "GridMercancias", "CmdAgregarMercancia", "CmdModificarMercancia", "CmdEliminarMercancia",
     {"Agregar Mercancía", "Modificar Mercancía", "Eliminar Mercancía"},
     {{"Partida", 1100}, {"Cantidad", 1400}, {"Unidad", 1400}, {"Descripción", 2600}, {"Clave Unidad", 1800},
      {"Clave STCC", 1800}, {"Peso En KG.", 1400}, {"Valor Mercancía", 1800}},
     " de Mercancías?", "Mercancía"},
    {ListaCP::ContenedoresMaritimo, "GridContenedoresMaritimo", "CmdAgregarContenedoresMaritimo",
     "CmdModificarContenedorMaritimo", "CmdEliminarContenedorMaritimo", {"Agregar", "Modificar", "Eliminar"},
     {{"Partida", 1100}, {"Matrícula Contenedor", 1400}, {"Tipo Contenedor", 1400}, {"Número Precinto", 1400}},
     " de contenedor marítimo?", "Contenedor Marítimo"},
    {ListaCP::DerechosDePaso, "GridDerechosDePasoFerroviario", "CmdAgregarDerechosDePasoFerroviario",
     "CmdModificarDerechosDePasoFerroviario", "CmdEliminarDerechosDePasoFerroviario", {"Agregar", "Modificar", "Eliminar"},
     {{"Partida", 1100}, {"Tipo Derecho de Paso", 1800}, {"Kilometraje Pagado", 1800}},
     " de Derechos de paso de Transporte Ferroviario?", "Derechos de Paso"},
    {ListaCP::CarroFerroviario, "GridCarroFerroviario", "CmdAgregarCarroFerroviario", "CmdModificarCarroFerroviario",
     "CmdEliminarCarroFerroviario", {"Agregar", "Modificar", "Eliminar"},
     {{"Partida", 1100}, {"Tipo Carro", 1800}, {"Matrícula Carro", 1800}, {"Toneladas Netas", 1800}},
     " de Carro de Transporte Ferroviario?", "Carro Ferroviario"},
    {ListaCP::TiposFigura, "GridTiposFigura", "cmdAgregarTiposFigura", "cmdModificarTiposFigura", "cmdEliminarTiposFigura",
     {"Agregar", "Modificar", "Eliminar"},
     {{"Partida", 1067}, {"Tipo Figura", 1500}, {"Partes Figura", 1500}, {"Domicilio", 9000}},
     " de Tipos Figura?", "Figura Transporte"},
};

// Returns a reference into the constant table, so callers may keep it for as long as they like.
const DefGridCP& DefDe(ListaCP l) {
  for (const DefGridCP& d : kGridsCP)
    if (d.lista == l) return d;
  // A list without a row gets the first one, the locations, instead of a null. A new list value
  // therefore needs its own row before it is used with Grid or ConjuntoLista.
  return kGridsCP[0];
}

QLabel* EtiquetaCP(QWidget* padre, const QString& texto) { return new QLabel(texto, padre); }

// The parent may be null: the transport fields are created loose and get their parent when they
// are placed on a page.
CajaNumero* NumeroCP(QWidget* padre, const char* nombre, const char* formato) {
  auto* c = Nuevo<CajaNumero>(padre, nombre);
  c->setFormato(QString::fromLatin1(formato));
  return c;
}

QPushButton* BotonCP(QWidget* padre, const char* nombre, const QString& texto) {
  auto* b = Nuevo<QPushButton>(padre, nombre);
  b->setText(texto);
  return b;
}

}  // namespace

// Creates the controls and their connections but reads nothing of the capture: the caller sets the
// folio and the callbacks afterwards and then runs Form_Load. Qt::Window makes it a window of its
// own although it has a parent, which still owns it.
frmComplementoCartaPorte::frmComplementoCartaPorte(Sesion& sesion, QWidget* padre)
    : QWidget(padre, Qt::Window), sesion_(sesion) {
  setObjectName(QStringLiteral("frmComplementoCartaPorte"));
  setWindowTitle(QStringLiteral("Complemento Carta Porte "));
  // The close button asks before dropping what was typed since the load.
  guardia_ = GuardiaCambios::ProtegeSalida(*this, sesion_.mensajes);
  // One picker serves all the search buttons and the completion of typed keys. Busqueda points it
  // at a combo and a catalog before each use.
  selector_ = new frmSeleccionCatalogoCP(sesion_, this);
  // Kept as a replaceable function, and called by Form_Load with the address of the workbook.
  abreDireccion = [](const QUrl& u) { QDesktopServices::openUrl(u); };
  // Opened once this form is on screen (Form_Load runs before it is shown, and
  // its messages run their own event loops), as its own window above it and
  // active, so that it is never left behind.
  abreImportacionCatalogos = [this] {
    // The flag is set before visibility is tested: a hidden form leaves it for showEvent to find,
    // a visible one queues the opening at once. Both ways end in AbreImportacionPendiente, which
    // clears it.
    importacionPendiente_ = true;
    if (isVisible()) QTimer::singleShot(0, this, [this] { AbreImportacionPendiente(); });
  };
  // The location, goods and figure lists open their sub-forms.
  abreSubforma = [this](frmComplementoCartaPorte& f, ListaCP lista, int partida) {
    // This opener is set in the constructor, before InstalaTransporteCartaPorte runs, so it is the
    // one that receives the lists the transport opener passes on. A false result is answered with
    // the name of the module that cannot be opened.
    if (!AbreSubformaCP(f, sesion_, lista, partida))
      sesion_.mensajes->Muestra(QStringLiteral("El módulo ") + QString::fromUtf8(DefDe(lista).modulo) +
                                    QStringLiteral(" aún no está disponible."),
                                sesion_.sNombreProyecto, Icono::Informacion);
  };

  // The order of the tabs counts, because other methods switch to them by number: 0 is the header,
  // where the missing international answer is marked, and 2 is the locations, where the date
  // question leads.
  SSCartaPorte = Nuevo<QTabWidget>(this, "SSCartaPorte");
  SSCartaPorte->addTab(ConstruyeEncabezado(), QStringLiteral("Carta Porte "));
  SSCartaPorte->addTab(ConstruyeTransporte(), QStringLiteral("Tipo De Transporte (1)"));
  // Created without a parent; addTab takes ownership of the page.
  auto* ubicaciones = new QWidget;
  auto* u = new QVBoxLayout(ubicaciones);
  auto* marcoUbic = new QGroupBox(QStringLiteral("Ubicaciones"), ubicaciones);
  marcoUbic->setToolTip(QStringLiteral("Orden de llenado sugerido: Llenar Segundo"));
  (new QVBoxLayout(marcoUbic))->addWidget(ConjuntoLista(marcoUbic, ListaCP::Ubicaciones));
  u->addWidget(marcoUbic);
  SSCartaPorte->addTab(ubicaciones, QStringLiteral("Ubicaciones (2)"));
  SSCartaPorte->addTab(ConstruyeMercancias(), QStringLiteral("Mercancías (3)"));
  auto* figuras = new QWidget;
  (new QVBoxLayout(figuras))->addWidget(ConjuntoLista(figuras, ListaCP::TiposFigura));
  SSCartaPorte->addTab(figuras, QStringLiteral("Figura Transporte (4)"));

  cmdGuardar = BotonCP(this, "cmdGuardar", QStringLiteral("Guardar"));
  cmdCancelar = BotonCP(this, "cmdCancelar", QStringLiteral("Cancelar"));
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(SSCartaPorte, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(cmdGuardar);
  botones->addWidget(cmdCancelar);
  columna->addLayout(botones);

  connect(cmdGuardar, &QPushButton::clicked, this, [this] { cmdGuardar_Click(); });
  connect(cmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
  resize(TwipsAPixeles(16000), TwipsAPixeles(9500));
  OrdenTabulador::SigueLaPantalla(*this);
}

// ~QWidget deletes the children after this body has run and the form's own members are gone. A
// living import form would emit destroyed at that moment, and the lambda connected in
// AbreImportacionPendiente would run HabilitaSiHayCatalogos on a form that no longer has them.
frmComplementoCartaPorte::~frmComplementoCartaPorte() {
  // The import form, a child, outlives this part of the form: it must not call back.
  if (importacion_) importacion_->disconnect(this);
}

// Lays the header controls out as label and control pairs, one row each, and puts the template box
// below them. The row counter f runs on from the pairs to the box and then to the stretching row.
QWidget* frmComplementoCartaPorte::ConstruyeEncabezado() {
  auto* p = new QWidget;
  auto* g = new QGridLayout(p);
  CmbTrasporteInternacional = Combo(p, "CmbTrasporteInternacional", false);
  CmbTrasporteInternacional->addItems({QStringLiteral("Sí"), QStringLiteral("No")});
  // Adding items to an empty combo selects the first, which would count as the answer "Sí".
  // Agrega, Modifica and the road transport option all test for an empty text to know that the
  // user has not answered yet.
  CmbTrasporteInternacional->setCurrentIndex(-1);
  CmbTrasporteInternacional->Sincroniza();
  CmbEntradaOSalidaMercancia = Combo(p, "CmbEntradaOSalidaMercancia", false);
  // The first item is blank so that the reset to index 0 in CmbTrasporteInternacional_Click means
  // nothing chosen.
  CmbEntradaOSalidaMercancia->addItems({QString(), QStringLiteral("Entrada"), QStringLiteral("Salida")});
  CmbViaEntradaOSalida = Combo(p, "CmbViaEntradaOSalida", false);
  cmbPaisOrigenDestino = Combo(p, "cmbPaisOrigenDestino", false);
  Regimenes = new RegimenesAduanerosCP(sesion_, p);
  // A second pointer to the combo inside the regimes control, so that
  // CmbTrasporteInternacional_Click can enable and reset it in one loop with the others.
  CmbRegimenAduanero = Regimenes->CmbRegimenAduanero;
  TxtTotalDistanciaRecorrida = NumeroCP(p, "TxtTotalDistanciaRecorrida", "#,##0.00");
  CmbRegistroISTMO = Combo(p, "CmbRegistroISTMO", false);
  // "No" is the attribute left out; the schema knows "Sí" alone.
  CmbRegistroISTMO->addItems({QStringLiteral("No"), QStringLiteral("Sí")});
  CmbRegistroISTMO->setToolTip(QStringLiteral("\"Sí\" cuando el traslado se realiza al interior de los Polos de Desarrollo "
                                              "para el Bienestar del istmo de Tehuantepec."));
  CmbUbicacionPoloOrigen = Combo(p, "CmbUbicacionPoloOrigen", false);
  CmbUbicacionPoloDestino = Combo(p, "CmbUbicacionPoloDestino", false);
  const std::pair<const char*, QWidget*> filas[] = {
      {"*Transporte Internacional:", CmbTrasporteInternacional},
      {"Entrada o salida de Mercancías:", CmbEntradaOSalidaMercancia},
      {"Vía de Entrada o Salida:", CmbViaEntradaOSalida},
      {"País Origen Destino", cmbPaisOrigenDestino},
      {"Regímenes Aduaneros:", Regimenes},
      {"Total Distancia Recorrida:", TxtTotalDistanciaRecorrida},
      {"Registro ISTMO:", CmbRegistroISTMO},
      {"Ubicación Polo Origen:", CmbUbicacionPoloOrigen},
      {"Ubicación Polo Destino:", CmbUbicacionPoloDestino},
  };
  int f = 0;
  for (const auto& [texto, control] : filas) {
    g->addWidget(EtiquetaCP(p, QString::fromUtf8(texto)), f, 0);
    g->addWidget(control, f++, 1);
  }
  connect(CmbTrasporteInternacional, &ComboCaptura::clic, this, [this] { CmbTrasporteInternacional_Click(); });
  connect(CmbRegistroISTMO, &ComboCaptura::clic, this, [this] { CmbRegistroISTMO_Click(); });
  // Run once by hand so that the two polo combos start out matching the ISTMO answer, without
  // waiting for a click.
  CmbRegistroISTMO_Click();

  auto* plantilla = new QGroupBox(QStringLiteral("Prellenado"), p);
  auto* pg = new QGridLayout(plantilla);
  auto* nota = EtiquetaCP(plantilla, QStringLiteral(" Si cuenta con un comprobante en el sistema ya generado y desea generar este "
                                                  "a partir de dicho complemento, ingrese Serie y Folio y de click en Cargar."));
  nota->setWordWrap(true);
  TxtSeriePlantilla = Nuevo<QLineEdit>(plantilla, "TxtSeriePlantilla");
  TxtFolioPlantilla = NumeroCP(plantilla, "TxtFolioPlantilla", "0");
  CmdCargarPlantilla = BotonCP(plantilla, "CmdCargarPlantilla", QStringLiteral("Cargar"));
  pg->addWidget(nota, 0, 0, 1, 5);
  pg->addWidget(EtiquetaCP(plantilla, QStringLiteral("Serie:")), 1, 0);
  pg->addWidget(TxtSeriePlantilla, 1, 1);
  pg->addWidget(EtiquetaCP(plantilla, QStringLiteral("Folio:")), 1, 2);
  pg->addWidget(TxtFolioPlantilla, 1, 3);
  pg->addWidget(CmdCargarPlantilla, 1, 4);
  g->addWidget(plantilla, f++, 0, 1, 2);
  g->setRowStretch(f, 1);
  g->setColumnStretch(1, 1);
  // The serie is typed in capitals.
  connect(TxtSeriePlantilla, &QLineEdit::textEdited, this, [this](const QString& t) {
    // setText moves the cursor to the end, so the position is kept and put back: typing "b"
    // between the letters of "AC" gives "ABC" with the cursor still after the B. textEdited is
    // emitted for the user's edits and not for setText, so this does not call itself again.
    const int pos = TxtSeriePlantilla->cursorPosition();
    TxtSeriePlantilla->setText(t.toUpper());
    TxtSeriePlantilla->setCursorPosition(pos);
  });
  connect(CmdCargarPlantilla, &QPushButton::clicked, this, [this] { CmdCargarPlantilla_Click(); });
  return p;
}

// Builds the inner tabs in a fixed order: 0 General, 1 road, 2 maritime, 3 air, 4 rail. The
// options below, MuestraSeccion and Form_Load use these numbers, so a page moved or inserted here
// must be changed there too.
QWidget* frmComplementoCartaPorte::ConstruyeTransporte() {
  auto* marco = new QGroupBox(QStringLiteral("Tipo De Transporte"));
  marco->setToolTip(QStringLiteral("Orden de llenado sugerido: Llenar Primero"));
  auto* v = new QVBoxLayout(marco);
  TabTipoDeTransporte = Nuevo<QTabWidget>(marco, "TabTipoDeTransporte");
  v->addWidget(TabTipoDeTransporte);

  auto* general = new QWidget;
  auto* gv = new QVBoxLayout(general);
  auto* nota = EtiquetaCP(general, QStringLiteral(
                                     "Seleccione el tipo de transporte mediante el cual transporta sus mercancías y llene "
                                     "los datos correspondientes, cuando los llene, vuelva a esta pestaña para guardar los "
                                     "datos y continuar con la siguente sección (Ubicaciones)."));
  nota->setWordWrap(true);
  gv->addWidget(nota);
  // The four options share one parent, which is what makes them exclude each other.
  OptAutotrasportefederal = Nuevo<QRadioButton>(general, "OptAutotrasportefederal");
  OptAutotrasportefederal->setText(QStringLiteral("Autotransporte Federal"));
  OptTrasporteMaritimo = Nuevo<QRadioButton>(general, "OptTrasporteMaritimo");
  OptTrasporteMaritimo->setText(QStringLiteral("Transporte Marítimo"));
  OptTrasporteAereo = Nuevo<QRadioButton>(general, "OptTrasporteAereo");
  OptTrasporteAereo->setText(QStringLiteral("Transporte Aéreo"));
  OptTrasporteFerroviario = Nuevo<QRadioButton>(general, "OptTrasporteFerroviario");
  OptTrasporteFerroviario->setText(QStringLiteral("Transporte Ferroviario."));
  for (QRadioButton* o : {OptAutotrasportefederal, OptTrasporteMaritimo, OptTrasporteAereo, OptTrasporteFerroviario})
    gv->addWidget(o);
  CmdGuardarTipoDeTransporte =
      BotonCP(general, "CmdGuardarTipoDeTransporte", QStringLiteral("Guardar Sección Tipo De Transporte"));
  gv->addWidget(CmdGuardarTipoDeTransporte, 0, Qt::AlignLeft);
  gv->addStretch(1);
  TabTipoDeTransporte->addTab(general, QStringLiteral("General"));

  // The fields of each section with their labels, in pairs of columns; a
  // catalog combo gets a search button that opens the picker on its catalog.
  struct Entrada {
    const char* etiqueta;
    QWidget* control;
    // Number of the catalog for the search button, or -1 for a field without one; 0 is a valid
    // number, hence the test for >= 0.
    int catalogo;
  };
  // Object names for the search buttons, found through the name of their combo. A catalog combo
  // missing here still gets its button, but without a name.
  static const std::pair<const char*, const char*> kBotones[] = {
      {"CmbConfiguracionVehicular", "CmdBuscarConfigAutotransporte"},
      {"CmbNacionalidadEmbarcacionMaritimo", "CmdBuscarNacionalidadEmbarcacion"},
      {"CmbNumAutorizacionNavieroMaritimo", "CmdBuscarNumAutorizacionNaviero"},
      {"CmbCodigoTransportistaAereo", "CmbBuscarCodigoTransporteAereo"},
      {"CmbResidenciaFiscalEmbarcador", "CmdBuscarResidenciaFiscalEmbarcador"}};
  // Places the fields on the grid of p and returns how many rows they took, so that the caller can
  // go on below them.
  auto coloca = [this](QWidget* p, QGridLayout* g, const std::vector<Entrada>& entradas, int pares) {
    int i = 0;
    for (const Entrada& e : entradas) {
      // Each pair takes three columns: label, control and search button. With two pairs per row,
      // entry 3 falls in row 3 / 2 = 1 and column (3 % 2) * 3 = 3, so its control is in column 4
      // and its button in column 5.
      const int f = i / pares, c = (i % pares) * 3;
      // The fields come without a parent. Caja and Numero look them up by name through the
      // children of the form, so a field must hang from a page to be found.
      e.control->setParent(p);
      g->addWidget(EtiquetaCP(p, QString::fromUtf8(e.etiqueta)), f, c);
      g->addWidget(e.control, f, c + 1);
      g->setColumnStretch(c + 1, 1);
      if (e.catalogo >= 0) {
        // The cast is unchecked: an entry may carry a catalog number only if its control is a
        // ComboCaptura.
        auto* combo = static_cast<ComboCaptura*>(e.control);
        auto* b = new QPushButton(QStringLiteral("..."), p);
        g->addWidget(b, f, c + 2);
        // The number is copied into the lambda because the entry belongs to a temporary list that
        // is gone by the time of the click.
        connect(b, &QPushButton::clicked, this, [this, combo, n = e.catalogo] { Busqueda(combo, n); });
        SubformaCP::FijaCatalogoClaves(combo, e.catalogo);
        for (const auto& [combo, boton] : kBotones)
          if (e.control->objectName() == QLatin1String(combo)) b->setObjectName(QString::fromLatin1(boton));
      }
      ++i;
    }
    // Rounds up to whole rows: the five rail fields in two pairs give (5 + 1) / 2 = 3, rows 0 to
    // 2, and the rail lists go into row 3.
    return (i + pares - 1) / pares;
  };
  auto grupo = [&coloca](const QString& titulo, const std::vector<Entrada>& entradas, int pares) {
    auto* m = new QGroupBox(titulo);
    coloca(m, new QGridLayout(m), entradas, pares);
    return m;
  };
  // Adds a complete page as the next tab, so the order of the calls decides the tab number. The
  // extra widget spans six columns, the width of two pairs.
  auto seccion = [this, &coloca](const QString& titulo, const std::vector<Entrada>& entradas, QWidget* extra = nullptr) {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    int f = coloca(p, g, entradas, 2);
    if (extra) g->addWidget(extra, f++, 0, 1, 6);
    g->setRowStretch(f, 1);
    TabTipoDeTransporte->addTab(p, titulo);
    return p;
  };
  // Makes a loose text box whose length limit holds for typed and for set text alike; the layout
  // it is added to gives it a parent.
  auto texto = [](const char* nombre, int largo) {
    auto* t = Nuevo<QLineEdit>(nullptr, nombre);
    t->setMaxLength(largo);
    return t;
  };
  auto numero = [](const char* nombre, const char* formato) { return NumeroCP(nullptr, nombre, formato); };

  CmbPermisoSCTFederal = Combo(nullptr, "CmbPermisoSCTFederal", false);
  CmbConfiguracionVehicular = Combo(nullptr, "CmbConfiguracionVehicular");
  CmbSubtipoRemolque1 = Combo(nullptr, "CmbSubtipoRemolque1", false);
  CmbSubtipoRemolque2 = Combo(nullptr, "CmbSubtipoRemolque2", false);
  // The road page is built by hand, since its fields are split into framed groups: permit and
  // vehicle on the left, the insurance group beside them over two rows and the trailers across the
  // bottom.
  auto* federal = new QWidget;
  auto* fg = new QGridLayout(federal);
  fg->addWidget(grupo(QStringLiteral("Autotransporte *"),
                      {{"Permiso SCT:", CmbPermisoSCTFederal, -1},
                       {"Número Permiso SCT:", texto("TxtNumeroPermisoSCTFederal", 50), -1}},
                      1),
                0, 0);
  fg->addWidget(grupo(QStringLiteral("Identificacion Vehicular *"),
                      {{"Configuración Vehicular:", CmbConfiguracionVehicular, 5},
                       {"Placa Vehículo Motor:", texto("TxtPlacaVehiculoMotor", 100), -1},
                       {"Año Modelo:", numero("TxtAñoModeloFederal", "0"), -1},
                       {"Peso Bruto Vehicular (t):", numero("TxtPesoBrutoVehicular", "#,##0.00"), -1}},
                      1),
                1, 0);
  fg->addWidget(grupo(QStringLiteral("Seguros *"),
                      {{"Nombre Aseguradora:", texto("TxtNombreAseguradoraFederal", 50), -1},
                       {"Num Poliza Seguro:", texto("TxtNumPolizaSeguroFederal", 30), -1},
                       {"Asegura Med Ambiente:", texto("txtAseguraMedAmbiente", 50), -1},
                       {"Poliza Med Ambiente:", texto("txtPolizaMedAmbiente", 30), -1},
                       {"Asegura Carga:", texto("txtAseguraCarga", 50), -1},
                       {"Poliza Carga:", texto("txtPolizaCarga", 30), -1},
                       {"Prima Seguro:", numero("tdbPrimaSeguro", "#,##0.00"), -1}},
                      1),
                0, 1, 2, 1);
  // Kept as a member because ConfiguracionVehicular enables or disables the whole frame according
  // to the chosen vehicle.
  FrameRemolques = new QGroupBox(QStringLiteral("Remolques"));
  FrameRemolques->setObjectName(QStringLiteral("FrameRemolques"));
  auto* rg = new QGridLayout(FrameRemolques);
  // Each trailer takes two columns: trailer 1 uses 0 and 1, trailer 2 uses 2 and 3.
  for (int n = 1; n <= 2; ++n) {
    auto* chk = new QCheckBox(QStringLiteral("Considerar Remolque %1").arg(n), FrameRemolques);
    chk->setObjectName(QStringLiteral("ChkConsiderarRemolque%1").arg(n));
    rg->addWidget(chk, 0, (n - 1) * 2, 1, 2);
    rg->addWidget(EtiquetaCP(FrameRemolques, QStringLiteral("Subtipo Remolque:")), 1, (n - 1) * 2);
    ComboCaptura* sub = n == 1 ? CmbSubtipoRemolque1 : CmbSubtipoRemolque2;
    sub->setParent(FrameRemolques);
    rg->addWidget(sub, 1, (n - 1) * 2 + 1);
    rg->addWidget(EtiquetaCP(FrameRemolques, QStringLiteral("Placa Remolque:")), 2, (n - 1) * 2);
    rg->addWidget(texto(n == 1 ? "TxtPlacaRemolque1" : "TxtPlacaRemolque2", 20), 2, (n - 1) * 2 + 1);
    rg->setColumnStretch((n - 1) * 2 + 1, 1);
  }
  fg->addWidget(FrameRemolques, 2, 0, 1, 2);
  fg->setRowStretch(3, 1);
  // Must be added before the calls of seccion below, as road transport is tab 1.
  TabTipoDeTransporte->addTab(federal, QStringLiteral("Autotransporte Federal"));

  CmbPermisoSCTMaritimo = Combo(nullptr, "CmbPermisoSCTMaritimo", false);
  CmbTipoEmbarcacionMaritimo = Combo(nullptr, "CmbTipoEmbarcacionMaritimo", false);
  CmbNacionalidadEmbarcacionMaritimo = Combo(nullptr, "CmbNacionalidadEmbarcacionMaritimo");
  CmbTipoCargaMaritimo = Combo(nullptr, "CmbTipoCargaMaritimo", false);
  CmbNumAutorizacionNavieroMaritimo = Combo(nullptr, "CmbNumAutorizacionNavieroMaritimo");
  // Stored whole, so typed at most as wide as its column; the other combos
  // store only their key and show it with its description.
  LimitaLargo(CmbNumAutorizacionNavieroMaritimo, 100);
  auto* anio = texto("TxtAñoEmbarcacionMaritimo", 4);
  // A text box and not a number box, so the validator does the filtering: nothing but digits, at
  // most four, and the box may be left empty.
  anio->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), anio));
  auto* contenedores = new QGroupBox(QStringLiteral("Contenedores*"));
  (new QVBoxLayout(contenedores))->addWidget(ConjuntoLista(contenedores, ListaCP::ContenedoresMaritimo));
  seccion(QStringLiteral("Transporte Marítimo"),
          {{"Permiso SCT:", CmbPermisoSCTMaritimo, -1},
           {"Número Permiso SCT:", texto("TxtNumeroPermisoSCTMaritimo", 30), -1},
           {"Nombre Aseguradora:", texto("TxtNombreAseguradoraMaritimo", 50), -1},
           {"Num Poliza Seguro:", texto("TxtNumPolizaSeguroMaritimo", 30), -1},
           {"* Tipo Embarcación:", CmbTipoEmbarcacionMaritimo, -1},
           {"* Matrícula:", texto("TxtMatriculaMaritimo", 30), -1},
           {"* Número OMI:", texto("TxtNumeroOMIMaritimo", 30), -1},
           {"Año Embarcación:", anio, -1},
           {"Nombre Embarcación:", texto("TxtNombreEmbarcacionMaritimo", 50), -1},
           {"* Nacionalidad Embarcación:", CmbNacionalidadEmbarcacionMaritimo, 10},
           {"* Unidades Arqueo Bruto:", numero("TxtUnidadesArqueoBrutoMaritimo", "#,##0.000"), -1},
           {"* Tipo Carga:", CmbTipoCargaMaritimo, -1},
           {"Eslora:", numero("TxtEsloraMaritimo", "#,##0.00"), -1},
           {"Manga:", numero("TxtMangaMaritimo", "#,##0.00"), -1},
           {"Calado:", numero("TxtCaladoMaritimo", "#,##0.00"), -1},
           {"Puntal:", numero("TxtPuntalMaritimo", "#,##0.00"), -1},
           {"Línea Naviera:", texto("TxtLineaNavieraMaritimo", 50), -1},
           {"* Nombre Agente Naviero:", texto("TxtNombreAgenteNaviero", 100), -1},
           {"* Núm. Autorización Naviero:", CmbNumAutorizacionNavieroMaritimo, 6},
           {"Núm. Viaje:", texto("TxtNumViajeMaritimo", 30), -1},
           {"Núm. Conocimiento Embarque:", texto("TxtNumConocEmbarque", 30), -1},
           {"Permiso Temporal Navegación:", texto("TxtPermisoTempNavegacion", 19), -1}},
          contenedores);
  CmbPermisoSCTAereo = Combo(nullptr, "CmbPermisoSCTAereo", false);
  CmbCodigoTransportistaAereo = Combo(nullptr, "CmbCodigoTransportistaAereo");
  CmbResidenciaFiscalEmbarcador = Combo(nullptr, "CmbResidenciaFiscalEmbarcador");
  seccion(QStringLiteral(" Transporte Aéreo"),
          {{"* Permiso SCT:", CmbPermisoSCTAereo, -1},
           {"* Número Permiso SCT:", texto("TxtNumeroPermisoSCTAereo", 50), -1},
           {"* Matrícula Aeronave:", texto("TxtMatriculaAereonaveAereo", 10), -1},
           {"Nombre Aseguradora:", texto("TxtNombreAseguradoraAereo", 50), -1},
           {"Num Poliza Seguro:", texto("TxtNumPolizaSeguroAereo", 30), -1},
           {"* Número Guía:", texto("TxtNumeroGuiaAereo", 15), -1},
           {"Lugar Contrato:", texto("TxtLugarContratoAereo", 120), -1},
           {"* Código Transportista:", CmbCodigoTransportistaAereo, 7},
           {"RFC Embarcador:", texto("TxtRFCEmbarcador", 15), -1},
           {"Num Reg Id Trib Embarcador:", texto("TxtNumRegIdtTribEmbarcador", 40), -1},
           {"Residencia Fiscal Embarcador:", CmbResidenciaFiscalEmbarcador, 10},
           {"Nombre Embarcador:", texto("TxtNombreEmbarcador", 260), -1}});
  CmbTipoDeServicio = Combo(nullptr, "CmbTipoDeServicio", false);
  CmbTipoDeTrafico = Combo(nullptr, "CmbTipoDeTrafico", false);
  // Holds both rail lists side by side, so that seccion can place them as one extra widget below
  // the fields.
  auto* ferro = new QWidget;
  auto* fv = new QHBoxLayout(ferro);
  fv->setContentsMargins(0, 0, 0, 0);
  auto* derechos = new QGroupBox(QStringLiteral("Derechos De Paso"), ferro);
  (new QVBoxLayout(derechos))->addWidget(ConjuntoLista(derechos, ListaCP::DerechosDePaso));
  auto* carros = new QGroupBox(QStringLiteral("* Carro"), ferro);
  (new QVBoxLayout(carros))->addWidget(ConjuntoLista(carros, ListaCP::CarroFerroviario));
  fv->addWidget(derechos);
  fv->addWidget(carros);
  seccion(QStringLiteral("Transporte Ferroviario"),
          {{"* Tipo De Servicio:", CmbTipoDeServicio, -1},
           {"* Tipo De Tráfico:", CmbTipoDeTrafico, -1},
           {"Nombre Aseguradora:", texto("TxtNombreAseguradoraFerroviario", 50), -1},
           {"Num Poliza Seguro:", texto("TxtNumPolizaSeguroFerroviario", 30), -1},
           {"Concesionario:", texto("TxtConcesionarioFerroviario", 15), -1}},
          ferro);

  // White again once chosen (a check may have marked them).
  for (ComboCaptura* c : {CmbPermisoSCTFederal, CmbSubtipoRemolque1, CmbSubtipoRemolque2})
    connect(c, &ComboCaptura::clic, this, [c] { c->setStyleSheet(QString()); });
  // Both signals lead to the same handler, so the trailer frame and the full text follow the
  // vehicle key however it was entered.
  connect(CmbConfiguracionVehicular, &ComboCaptura::cambio, this, [this] { ConfiguracionVehicular(); });
  connect(CmbConfiguracionVehicular, &ComboCaptura::clic, this, [this] { ConfiguracionVehicular(); });
  // The vehicle configuration is not in this list because its own handler completes it, and the
  // shipping agent authorization is not because it is kept as typed.
  const std::pair<ComboCaptura*, int> completados[] = {
      {CmbCodigoTransportistaAereo, 7}, {CmbNacionalidadEmbarcacionMaritimo, 10}, {CmbResidenciaFiscalEmbarcador, 10}};
  for (const auto& [c, n] : completados) {
    // Structured bindings are copied into named captures, since they cannot be captured directly
    // before C++20 and the array they refer to ends with this method.
    connect(c, &ComboCaptura::cambio, this, [this, c = c, n = n] { Completa(c, n); });
    SubformaCP::FijaCatalogoClaves(c, n);
  }

  const std::pair<QRadioButton*, int> opciones[] = {
      {OptAutotrasportefederal, 1}, {OptTrasporteMaritimo, 2}, {OptTrasporteAereo, 3}, {OptTrasporteFerroviario, 4}};
  // Pairs each option with its tab number; a click shows that tab and hides the other three
  // sections.
  for (const auto& [o, pestana] : opciones)
    connect(o, &QRadioButton::clicked, this, [this, o = o, pestana = pestana] {
      // Only road transport asks for the international answer first. The refusal marks the combo
      // and moves to the header tab where it stands; CmbTrasporteInternacional_Click takes the
      // mark away.
      if (o == OptAutotrasportefederal && CmbTrasporteInternacional->currentText().isEmpty()) {
        CmbTrasporteInternacional->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 128);"));
        SSCartaPorte->setCurrentIndex(0);
        sesion_.mensajes->Muestra(QStringLiteral("Primero debe definir el Transporte Internacional"), kTituloAplicacion,
                                  Icono::Ninguno);
        // Qt does not let the checked button of an exclusive group be unchecked, so the exclusion
        // is lifted for a moment. The click had already unchecked the previous option, so after
        // this none is selected, while the section tab on view stays as it was.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
        return;
      }
      MuestraSeccion(pestana);
    });
  connect(CmdGuardarTipoDeTransporte, &QPushButton::clicked, this, [this] { CmdGuardarTipoDeTransporte_Click(); });
  return marco;
}

// The weight and count boxes of this page are refilled by UpdateHeadersMercancias each time the
// goods grid is reread, so a total typed by hand lasts until the next change in the list.
QWidget* frmComplementoCartaPorte::ConstruyeMercancias() {
  auto* p = new QWidget;
  auto* v = new QVBoxLayout(p);
  auto* marco = new QGroupBox(QStringLiteral("Mercancías"), p);
  marco->setToolTip(QStringLiteral("Orden de llenado sugerido: Llenar Tercero"));
  auto* g = new QGridLayout(marco);
  CmbUnidadPesoMercancias = Combo(marco, "CmbUnidadPesoMercancias");
  auto* buscar = BotonCP(marco, "CmdAbrirUnidadPeso", QStringLiteral("..."));
  TxtPesoBrutoTotalMercancias = NumeroCP(marco, "TxtPesoBrutoTotalMercancias", "#,##0.000");
  TxtPesoNetoTotalMercancias = NumeroCP(marco, "TxtPesoNetoTotalMercancias", "#,##0.000");
  TxtNumTotalMercancias = NumeroCP(marco, "TxtNumTotalMercancias", "0");
  TxtCargoPorTasacionMercancias = NumeroCP(marco, "TxtCargoPorTasacionMercancias", "#,##0.00");
  g->addWidget(EtiquetaCP(marco, QStringLiteral("Unidad Peso:")), 0, 0);
  g->addWidget(CmbUnidadPesoMercancias, 0, 1);
  g->addWidget(buscar, 0, 2);
  g->addWidget(EtiquetaCP(marco, QStringLiteral("Peso Bruto Total:")), 1, 0);
  g->addWidget(TxtPesoBrutoTotalMercancias, 1, 1);
  g->addWidget(EtiquetaCP(marco, QStringLiteral("Peso Neto Total:")), 1, 3);
  g->addWidget(TxtPesoNetoTotalMercancias, 1, 4);
  g->addWidget(EtiquetaCP(marco, QStringLiteral("Num. Total Mercancías:")), 2, 0);
  g->addWidget(TxtNumTotalMercancias, 2, 1);
  g->addWidget(EtiquetaCP(marco, QStringLiteral("Cargo Por Tasación:")), 2, 3);
  g->addWidget(TxtCargoPorTasacionMercancias, 2, 4);
  // Road transport only: the goods move back to their sender (reverse logistics, collection or return).
  ChkLogisticaInversa = new QCheckBox(QStringLiteral("Logística Inversa, Recolección o Devolución"), marco);
  ChkLogisticaInversa->setObjectName(QStringLiteral("ChkLogisticaInversa"));
  g->addWidget(ChkLogisticaInversa, 3, 0, 1, 3);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(4, 1);
  v->addWidget(marco);
  v->addWidget(ConjuntoLista(p, ListaCP::Mercancias), 1);
  connect(buscar, &QPushButton::clicked, this, [this] {
    // The mark that a check may have left is removed before the picker opens, whether or not a
    // unit is then chosen.
    CmbUnidadPesoMercancias->setStyleSheet(QString());
    Busqueda(CmbUnidadPesoMercancias, 0);
  });
  connect(CmbUnidadPesoMercancias, &ComboCaptura::cambio, this, [this] { Completa(CmbUnidadPesoMercancias, 0); });
  SubformaCP::FijaCatalogoClaves(CmbUnidadPesoMercancias, 0);
  return p;
}

// Builds the three buttons and the grid of one list from its row in the table. The grid has no
// columns yet; Form_Load gives it those and the captions.
QWidget* frmComplementoCartaPorte::ConjuntoLista(QWidget* padre, ListaCP lista) {
  const DefGridCP& d = DefDe(lista);
  auto* w = new QWidget(padre);
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  auto* botones = new QHBoxLayout;
  // Same order as textos; index 0 adds, 1 modifies and 2 deletes.
  const char* nombres[] = {d.agregar, d.modificar, d.eliminar};
  for (int i = 0; i < 3; ++i) {
    auto* b = BotonCP(w, nombres[i], QString::fromUtf8(d.textos[i]));
    botones->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, lista, i] {
      if (i == 0) Agrega(lista);
      else if (i == 1) Modifica(lista);
      else Elimina(lista);
    });
  }
  botones->addStretch(1);
  v->addLayout(botones);
  auto* grid = Rejilla(w, d.grid, 1500);
  // One row at a time, because Modifica and Elimina act on the current row alone.
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->setVisible(false);
  v->addWidget(grid, 1);
  return w;
}

// Null when no text box has the name. Names are read as UTF-8 because some carry an ñ, such as
// TxtAñoEmbarcacionMaritimo.
QLineEdit* frmComplementoCartaPorte::Caja(const char* nombre) const {
  return findChild<QLineEdit*>(QString::fromUtf8(nombre));
}

CajaNumero* frmComplementoCartaPorte::Numero(const char* nombre) const {
  return findChild<CajaNumero*>(QString::fromUtf8(nombre));
}

// Searches the whole form at each call. It is valid once the constructor has run, and the callers
// use the result without a null test.
QTableWidget* frmComplementoCartaPorte::Grid(ListaCP lista) const {
  return findChild<QTableWidget*>(QString::fromLatin1(DefDe(lista).grid));
}

// ---- Opening ----

void frmComplementoCartaPorte::Form_Load() {
  // Starts the three flags that closeEvent reads as a capture not saved, not cancelled and not yet
  // closed.
  guardado_ = false;
  descartada_ = false;
  cerrada_ = false;
  // Emptied so that SeccionElegida cannot answer with an earlier section; RefrescaCartaPorte fills
  // it again if a header is stored.
  TipoCartaPorte.clear();
  sRemolque.clear();
  sesion_.sErrorInsercion.clear();
  // Zero means that the document has no capture yet and a new folio is taken; another number
  // reopens the capture under it. It must be settled here, as everything below reads by folio.
  if (FOLIOCP == 0) FOLIOCP = CapturaCartaPorte::TomaFolio(sesion_);
  // Read before the goods are prefilled, so that it tells whether the capture existed before this
  // opening. closeEvent keeps an existing one even if nothing is saved now.
  almacenada_ = CapturaCartaPorte::CapturaGuardada(sesion_, FOLIOCP);
  // The columns must exist before RefrescaCartaPorte fills the grids, since LlenaGrid writes no
  // cell beyond the column count.
  for (const DefGridCP& d : kGridsCP) {
    QTableWidget* g = Grid(d.lista);
    g->setColumnCount(int(d.columnas.size()));
    QStringList titulos;
    for (const auto& [titulo, ancho] : d.columnas) titulos << QString::fromUtf8(titulo);
    g->setHorizontalHeaderLabels(titulos);
    // The given widths, or the caption's when it needs more (no caption shows cut).
    for (int c = 0; c < int(d.columnas.size()); ++c)
      g->setColumnWidth(c, std::max(TwipsAPixeles(d.columnas[c].second), g->horizontalHeader()->sectionSizeHint(c)));
  }
  // The four section tabs stay hidden until an option is clicked or a stored section is loaded;
  // General, tab 0, is always there.
  for (int t = 1; t <= 4; ++t) TabTipoDeTransporte->setTabVisible(t, false);
  // Clears the options with the exclusion lifted, as a checked one could not be unchecked
  // otherwise.
  for (QRadioButton* o : {OptAutotrasportefederal, OptTrasporteMaritimo, OptTrasporteAereo, OptTrasporteFerroviario}) {
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(true);
  }
  // Before RefrescaCartaPorte, which selects the stored keys among the items filled here.
  LlenaCombosCartaPorte();
  // The callback is optional: without it no goods are taken from the document. It comes before the
  // refresh so that goods it stores already show in the grid and count in the totals.
  if (lineasDocumento)
    CantConceptos = CapturaCartaPorte::PrellenaMercanciasCP(sesion_, FOLIOCP, TipoComprobante, lineasDocumento());
  RefrescaCartaPorte();
  // Without catalogs the form ends up disabled whatever the user answers; the branches differ in
  // the help they offer, which is the import form, the download or just the notice.
  if (!HayCatalogos()) {
    if (sesion_.mensajes->Pregunta(QStringLiteral("Para continuar con el Complemento de Carta Porte es necesario Importar "
                                                  "la Plantilla del SAT de Carta Porte, ¿Desea descargarla?"),
                                   kTituloAplicacion, Icono::Pregunta)) {
      if (!HayServidorPlantillas(sesion_)) {
        // Nothing to download from: the user imports the SAT's own workbook.
        abreImportacionCatalogos();
        sesion_.mensajes->Muestra(GuiaLibroCatalogosSat(kLibroSatCartaPorte), QStringLiteral("Descargar Plantilla"),
                                  Icono::Informacion);
        Deshabilita();
        return;
      }
      // Without installation settings the server is an empty text. The address built from it then
      // has neither scheme nor host, so it fails the https test below and the user gets the
      // message instead of a download.
      const QString servidor =
          sesion_.instalacion ? sesion_.instalacion->Valor(QStringLiteral("ServidorPlantillas")).trimmed() : QString();
      const QUrl url(servidor + QStringLiteral("/templates/Plantilla_CatCartaPorteSAT.xls"));
      // The workbook is downloaded only over a verified connection.
      if (url.scheme() == QLatin1String("https") && !url.host().isEmpty())
        abreDireccion(url);
      else
        sesion_.mensajes->Muestra(QStringLiteral("No está configurada una dirección https del servidor de plantillas "
                                                 "(ServidorPlantillas)."),
                                  kTituloAplicacion, Icono::Exclamacion);
    } else {
      sesion_.mensajes->Muestra(QStringLiteral("Para poder hacer uso del complemento de Carta Porte es necesario contar "
                                               "con la Importación de los Catálogos del SAT Carta Porte"),
                                kTituloAplicacion, Icono::Ninguno);
    }
    // Reached after an accepted download too, because the workbook still has to be imported before
    // anything can be captured.
    Deshabilita();
  }
  // Last, so that the values placed by the load and the prefill are the starting point and do not
  // count as typed changes.
  if (guardia_) guardia_->Marca();
}

// The SAT's Carta Porte catalogs are imported (their transport list is the first filled).
bool frmComplementoCartaPorte::HayCatalogos() const {
  return CatalogosCP::Importados(sesion_);
}

// Without catalogs nothing can be captured; "Cancelar" stays, to leave.
void frmComplementoCartaPorte::Deshabilita() {
  cmdGuardar->setEnabled(false);
  // Disabling the tab widget disables the controls on all its pages with it.
  SSCartaPorte->setEnabled(false);
}

// The catalogs imported from this form's first use: the capture opens as if
// they had been there when it was loaded.
void frmComplementoCartaPorte::HabilitaSiHayCatalogos() {
  // Runs when the import form is destroyed, also after an import that was given up; without
  // catalogs the capture stays disabled.
  if (!HayCatalogos()) return;
  // The combos were left without items when their catalogs were empty, so they are filled before
  // the controls are enabled.
  LlenaCombosCartaPorte();
  cmdGuardar->setEnabled(true);
  SSCartaPorte->setEnabled(true);
}

void frmComplementoCartaPorte::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Queued instead of opened here, so that the show event finishes first. Later shows find the
  // flag cleared and do nothing.
  if (importacionPendiente_) QTimer::singleShot(0, this, [this] { AbreImportacionPendiente(); });
}

void frmComplementoCartaPorte::AbreImportacionPendiente() {
  // Two calls may be queued, one by the opener and one by showEvent; the flag, cleared before the
  // form is created, lets the first through and stops the second. If the window was hidden
  // meanwhile, the flag stays set for its next show.
  if (!importacionPendiente_ || !isVisible()) return;
  importacionPendiente_ = false;
  auto* f = new frmImportaCatalogosCartaPorte(sesion_, this);
  // Kept so that the destructor can cut the connection if the import form is still alive.
  importacion_ = f;
  // Tied to the destruction of the import form, not to its being hidden.
  connect(f, &QObject::destroyed, this, [this] { HabilitaSiHayCatalogos(); });
  f->setWindowFlag(Qt::Window);
  f->show();
  f->raise();
  f->activateWindow();
}

// Runs in Form_Load and again once the catalogs have been imported, so it must bear being
// repeated.
void frmComplementoCartaPorte::LlenaCombosCartaPorte() {
  using L = ListaComplemento;
  // Combos that show the same list share one entry, and the list is read once for them.
  struct Llenado {
    std::vector<ComboCaptura*> combos;
    L lista;
  };
  // The vehicle configuration, the shipping agent authorization, the air carrier code and the
  // shipper's tax residence are not filled here; their search buttons open the picker on the
  // catalog.
  const Llenado llenados[] = {
      {{CmbViaEntradaOSalida}, L::ViaEntradaSalidaCP},
      {{cmbPaisOrigenDestino}, L::PaisCP},
      {{CmbUnidadPesoMercancias}, L::UnidadPesoCP},
      {{CmbUbicacionPoloOrigen, CmbUbicacionPoloDestino}, L::RegistroIstmoCP},
      {{CmbPermisoSCTFederal}, L::PermisoAutotransporteCP},
      {{CmbSubtipoRemolque1, CmbSubtipoRemolque2}, L::SubtipoRemolqueCP},
      {{CmbPermisoSCTMaritimo}, L::PermisoMaritimoCP},
      {{CmbTipoEmbarcacionMaritimo}, L::ConfigMaritimaCP},
      {{CmbNacionalidadEmbarcacionMaritimo}, L::NacionalidadEmbarcacionCP},
      {{CmbTipoCargaMaritimo}, L::TipoCargaCP},
      {{CmbPermisoSCTAereo}, L::PermisoAereoCP},
      {{CmbTipoDeServicio}, L::TipoServicioCP},
      {{CmbTipoDeTrafico}, L::TipoTraficoCP},
  };
  for (const Llenado& l : llenados) {
    // Done before the test for an empty catalog, so the combo is tied to its list even when no
    // items come.
    for (ComboCaptura* c : l.combos) SubformaCP::FijaListaClaves(c, l.lista);
    const QStringList items = CargaLista(*sesion_.oConexion, l.lista).items;
    if (items.isEmpty()) continue;  // an empty catalog leaves the list as it was
    // A blank item goes first, which makes index 0 mean nothing chosen; the click handlers rely on
    // it when they reset a combo.
    for (ComboCaptura* c : l.combos) LlenaSinElegir(*c, QStringList{QString()} + items);
  }
  Regimenes->LlenaCatalogo();
}

// Puts the stored capture of the folio on screen, on loading and after a template has been copied.
// Without a stored header the header controls keep what they show, but the section and the grids
// are still refreshed.
void frmComplementoCartaPorte::RefrescaCartaPorte() {
  if (const auto e = CapturaCartaPorte::LeeEncabezado(sesion_, FOLIOCP)) {
    // Comes first because its click handler sets the route, direction, country and regime combos
    // back to their first item and could wipe the values restored below.
    SeleccionaItemPorTexto(*CmbTrasporteInternacional, e->transpInternac);
    SeleccionaItemPorTexto(*CmbEntradaOSalidaMercancia, e->entradaSalidaMerc);
    SubformaCP::SeleccionaClave(*cmbPaisOrigenDestino, e->paisOrigenDestino);
    SubformaCP::SeleccionaClave(*CmbViaEntradaOSalida, e->viaEntradaSalida);
    Regimenes->PonClaves(e->regimenesAduaneros);
    TxtTotalDistanciaRecorrida->setValor(e->totalDistRec);
    // An empty value or any text other than "Sí" shows as "No", since "No" is stored by leaving
    // the field out.
    CmbRegistroISTMO->setCurrentIndex(e->registroISTMO == QStringLiteral("Sí") ? 1 : 0);
    // Called before the polo keys are selected: with "No" it resets both combos, so running it
    // afterwards would lose them.
    CmbRegistroISTMO_Click();
    SubformaCP::SeleccionaClave(*CmbUbicacionPoloOrigen, e->ubicacionPoloOrigen);
    SubformaCP::SeleccionaClave(*CmbUbicacionPoloDestino, e->ubicacionPoloDestino);
    // Needed before the grids are filled, because the distance and the goods totals depend on the
    // section.
    TipoCartaPorte = e->tipoCartaPorte;
  }
  // Before the locations grid, which falls back on the selected option when no section is saved.
  if (cargaSeccion) cargaSeccion(*this);
  // Also computes the total distance again, so the result replaces the stored figure put in the
  // box above.
  LLenarGridUbicaciones();
  LLenarGridContenedoresMaritimo();
  LLenarGridDerechosDePasoFerroviario();
  LLenarGridCarroFerroviario();
  LLenarGridMercancias();
  LlenarGridTiposFigura();
}

// ---- Lists ----

void frmComplementoCartaPorte::LlenaGrid(ListaCP lista) {
  QTableWidget* g = Grid(lista);
  // Read before the grid is touched: if the query throws, the old rows stay on view.
  const auto filas = CapturaCartaPorte::FilasLista(sesion_, lista, FOLIOCP);
  // Removes the cells but keeps the captions set by Form_Load.
  g->clearContents();
  // Without rows the grid shows one blank row.
  g->setRowCount(filas.empty() ? 1 : int(filas.size()));
  // Stops at the shorter of the two: extra values in a row are dropped, and missing ones leave
  // their cells blank.
  for (int f = 0; f < int(filas.size()); ++f)
    for (int c = 0; c < filas[f].size() && c < g->columnCount(); ++c) g->setItem(f, c, new QTableWidgetItem(filas[f][c]));
}

void frmComplementoCartaPorte::LLenarGridUbicaciones() {
  LlenaGrid(ListaCP::Ubicaciones);
  const QString seccion = SeccionElegida();
  // Only road and rail take the sum of the destinations; with another section, or none, the box
  // goes to zero.
  TxtTotalDistanciaRecorrida->setValor(seccion == QLatin1String("Federal") || seccion == QLatin1String("Ferroviario")
                                           ? CapturaCartaPorte::DistanciaDestinos(sesion_, FOLIOCP)
                                           : Decimal());
}

// Grid and totals are refreshed together, so the header boxes match the rows shown.
void frmComplementoCartaPorte::LLenarGridMercancias() {
  LlenaGrid(ListaCP::Mercancias);
  UpdateHeadersMercancias();
}

void frmComplementoCartaPorte::LlenarGridTiposFigura() { LlenaGrid(ListaCP::TiposFigura); }
void frmComplementoCartaPorte::LLenarGridCarroFerroviario() { LlenaGrid(ListaCP::CarroFerroviario); }
void frmComplementoCartaPorte::LLenarGridDerechosDePasoFerroviario() { LlenaGrid(ListaCP::DerechosDePaso); }
void frmComplementoCartaPorte::LLenarGridContenedoresMaritimo() { LlenaGrid(ListaCP::ContenedoresMaritimo); }

void frmComplementoCartaPorte::UpdateHeadersMercancias() {
  // Uses the saved section and not the selected option, so a choice that has not been saved does
  // not affect the totals.
  const CapturaCartaPorte::Totales t = CapturaCartaPorte::TotalesMercancias(sesion_, FOLIOCP, TipoCartaPorte);
  TxtNumTotalMercancias->setValor(Decimal(t.numTotal));
  TxtPesoBrutoTotalMercancias->setValor(t.pesoBruto);
  TxtPesoNetoTotalMercancias->setValor(t.pesoNeto);
  // The stored unit fills an empty box only, so a unit the user has just chosen is not overwritten
  // when the goods are reread.
  if (CmbUnidadPesoMercancias->currentText().isEmpty() && t.unidadGuardada)
    CmbUnidadPesoMercancias->setEditText(*t.unidadGuardada);
  // Without a stored unit the box keeps what the user ticked; with one it follows the stored
  // answer, where anything but "Sí" clears it.
  if (t.unidadGuardada) ChkLogisticaInversa->setChecked(t.logisticaInversa == QStringLiteral("Sí"));
}

// The saved section wins over the option on screen: with "Federal" saved and the air option
// clicked but not saved, the answer is still "Federal". With neither, it is an empty text.
QString frmComplementoCartaPorte::SeccionElegida() const {
  if (!TipoCartaPorte.isEmpty()) return TipoCartaPorte;
  if (OptAutotrasportefederal->isChecked()) return QStringLiteral("Federal");
  if (OptTrasporteMaritimo->isChecked()) return QStringLiteral("Maritimo");
  if (OptTrasporteAereo->isChecked()) return QStringLiteral("Aereo");
  if (OptTrasporteFerroviario->isChecked()) return QStringLiteral("Ferroviario");
  return {};
}

// Goods need the international answer and locations need a saved section; the other lists open
// without conditions.
void frmComplementoCartaPorte::Agrega(ListaCP lista) {
  if (lista == ListaCP::Mercancias && CmbTrasporteInternacional->currentText().isEmpty()) {
    CmbTrasporteInternacional->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 128);"));
    sesion_.mensajes->Muestra(QStringLiteral("Primero debe definir el Transporte Internacional"), kTituloAplicacion,
                              Icono::Ninguno);
    CmbTrasporteInternacional->setFocus();
    return;
  }
  // Tests the saved section, so choosing an option without saving it is not enough.
  if (lista == ListaCP::Ubicaciones && TipoCartaPorte.isEmpty()) {
    sesion_.mensajes->Muestra(
        QStringLiteral("Para agregar Ubicaciones primero seleccione, llene y guarde el Tipo De Transporte"),
        QStringLiteral("Agregar Ubicaciones"), Icono::Exclamacion);
    return;
  }
  if (!abreSubforma) {
    sesion_.mensajes->Muestra(QStringLiteral("El módulo ") + QString::fromUtf8(DefDe(lista).modulo) +
                                  QStringLiteral(" aún no está disponible."),
                              sesion_.sNombreProyecto, Icono::Informacion);
    return;
  }
  // Partida 0 asks the sub-form for a new entry; Modifica passes the number of an existing one.
  abreSubforma(*this, lista, 0);
}

// Does nothing, and says nothing, when the grid is empty or no row is current.
void frmComplementoCartaPorte::Modifica(ListaCP lista) {
  QTableWidget* g = Grid(lista);
  // The blank row that LlenaGrid leaves in an empty list makes the row count 1, so the content is
  // tested and not the count.
  if (EsGridVacio(*g->model())) return;
  if (lista == ListaCP::Mercancias && CmbTrasporteInternacional->currentText().isEmpty()) {
    CmbTrasporteInternacional->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 128);"));
    sesion_.mensajes->Muestra(QStringLiteral("Primero debe definir el Transporte Internacional"), kTituloAplicacion,
                              Icono::Ninguno);
    CmbTrasporteInternacional->setFocus();
    return;
  }
  const int fila = g->currentRow();
  if (fila < 0) return;
  if (!abreSubforma) {
    sesion_.mensajes->Muestra(QStringLiteral("El módulo ") + QString::fromUtf8(DefDe(lista).modulo) +
                                  QStringLiteral(" aún no está disponible."),
                              sesion_.sNombreProyecto, Icono::Informacion);
    return;
  }
  // Passes the partida number from column 0 and not the position of the row, since storage knows
  // the entry by that number.
  abreSubforma(*this, lista, Celda(*g, fila, 0).toInt());
}

void frmComplementoCartaPorte::Elimina(ListaCP lista) {
  QTableWidget* g = Grid(lista);
  if (EsGridVacio(*g->model())) return;
  const int fila = g->currentRow();
  if (fila < 0) return;
  // Kept as text for the question and turned into a number for the deletion.
  const QString partida = Celda(*g, fila, 0);
  if (!sesion_.mensajes->Pregunta(QStringLiteral("¿Seguro de eliminar partida ") + partida +
                                      QString::fromUtf8(DefDe(lista).finPregunta),
                                  QStringLiteral("Confirmación"), Icono::Ninguno))
    return;
  // After a failed deletion the message is shown and the list is reread all the same, so the grid
  // shows what is really stored.
  try {
    CapturaCartaPorte::BorraPartida(sesion_, lista, FOLIOCP, partida.toInt());
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
  }
  // Locations and goods have their own methods because the total distance and the goods totals
  // must be computed again; for the others the grid is enough.
  switch (lista) {
    case ListaCP::Ubicaciones: LLenarGridUbicaciones(); break;
    case ListaCP::Mercancias: LLenarGridMercancias(); break;
    default: LlenaGrid(lista);
  }
}

// ---- Header, section, combos ----

void frmComplementoCartaPorte::CmbTrasporteInternacional_Click() {
  CmbTrasporteInternacional->setStyleSheet(QString());
  // False for "No" and also while there is no answer.
  const bool si = CmbTrasporteInternacional->currentText() == QStringLiteral("Sí");
  for (ComboCaptura* c : {CmbViaEntradaOSalida, CmbEntradaOSalidaMercancia, cmbPaisOrigenDestino, CmbRegimenAduanero}) {
    c->setEnabled(si);
    // Reset with both answers, so changing to "Sí" also starts from the first item. A combo
    // without items is left alone.
    if (c->count() > 0) c->setCurrentIndex(0);
  }
  // Customs regimes go only with international transport.
  Regimenes->setEnabled(si);
  // Drops the regimes already added; with "Sí" they are kept.
  if (!si) Regimenes->PonClaves({});
}

void frmComplementoCartaPorte::CmbRegistroISTMO_Click() {
  const bool si = CmbRegistroISTMO->currentText() == QStringLiteral("Sí");
  for (ComboCaptura* c : {CmbUbicacionPoloOrigen, CmbUbicacionPoloDestino}) {
    c->setEnabled(si);
    // Only an answer other than "Sí" clears the polo regions; choosing "Sí" again leaves the
    // combos as they are. RefrescaCartaPorte counts on this when it restores the keys.
    if (!si && c->count() > 0) c->setCurrentIndex(0);
  }
}

// Expects a number from 1 to 4. General is not touched, so the user can always go back to it to
// save.
void frmComplementoCartaPorte::MuestraSeccion(int pestana) {
  for (int t = 1; t <= 4; ++t) TabTipoDeTransporte->setTabVisible(t, t == pestana);
  TabTipoDeTransporte->setCurrentIndex(pestana);
}

// Saves the section of the option now selected, which may differ from the one saved before.
void frmComplementoCartaPorte::CmdGuardarTipoDeTransporte_Click() {
  const std::pair<QRadioButton*, const char*> opciones[] = {{OptAutotrasportefederal, "Federal"},
                                                           {OptTrasporteMaritimo, "Maritimo"},
                                                           {OptTrasporteAereo, "Aereo"},
                                                           {OptTrasporteFerroviario, "Ferroviario"}};
  QString seccion;
  for (const auto& [o, nombre] : opciones)
    if (o->isChecked()) {
      seccion = QString::fromLatin1(nombre);
      break;
    }
  // Possible because Form_Load starts with no option selected and a refused road transport click
  // clears them all.
  if (seccion.isEmpty()) {
    sesion_.mensajes->Muestra(QStringLiteral("Seleccione un tipo de transporte"), QStringLiteral("No se puede guardar"),
                              Icono::Exclamacion);
    return;
  }
  if (!guardaSeccion) {
    sesion_.mensajes->Muestra(QStringLiteral("El módulo Tipo De Transporte aún no está disponible."),
                              sesion_.sNombreProyecto, Icono::Informacion);
    return;
  }
  // An ErrorBD leaves before the confirmation, so the success message appears only when the
  // callback returned normally.
  try {
    guardaSeccion(*this, seccion);
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(QStringLiteral("Ha ocurrido un error: ") + e.texto,
                              QStringLiteral("Error guardando los datos de Tipo De Transporte"), Icono::Exclamacion);
    return;
  }
  sesion_.mensajes->Muestra(QStringLiteral("Datos de Tipo De Transporte Guardados"), QStringLiteral("Guardando Datos"),
                            Icono::Informacion);
}

// Catalog and target must be set before exec, which does not return until the picker closes. The
// combo receives the choice through Target.
void frmComplementoCartaPorte::Busqueda(ComboCaptura* combo, int catalogo) {
  selector_->CATALOGO = short(catalogo);
  selector_->Target = combo;
  selector_->exec();
}

void frmComplementoCartaPorte::Completa(ComboCaptura* combo, int catalogo) {
  const QString texto = combo->currentText();
  // A space inside the trimmed text is taken as key plus description and left alone, so only a
  // bare key is looked up. "ABC" is completed, "ABC texto" is not, and a blank after the key does
  // not prevent the lookup.
  if (texto.trimmed().contains(u' ')) return;
  selector_->SetComboDisplayValue(combo, catalogo, texto);
}

// Answers each change of the vehicle: removes the mark, sets the trailer frame and completes the
// key.
void frmComplementoCartaPorte::ConfiguracionVehicular() {
  CmbConfiguracionVehicular->setStyleSheet(QString());
  const QString clave = ObtenerClaveComboEspacio(*CmbConfiguracionVehicular);
  // When the key yields no value, sRemolque keeps the last one, and the trailer frame keeps its
  // state with it.
  if (const auto remolque = SeccionesTransporte::RemolqueDeConfiguracion(sesion_, clave)) sRemolque = *remolque;
  // The text is compared whole: "1" and "0, 1" open the trailer boxes, while any other value, such
  // as "0" or an empty text, closes them.
  FrameRemolques->setEnabled(sRemolque == QLatin1String("1") || sRemolque == QLatin1String("0, 1"));
  // Remembered to tell whether Completa changed the text; if it did not, the cursor must stay
  // where the user is typing.
  const QString antes = CmbConfiguracionVehicular->currentText();
  Completa(CmbConfiguracionVehicular, 5);
  // A completed key shows from its start when the description is longer than the box.
  if (CmbConfiguracionVehicular->currentText() != antes && CmbConfiguracionVehicular->lineEdit())
    CmbConfiguracionVehicular->lineEdit()->setCursorPosition(0);
}

// ---- Template ----

void frmComplementoCartaPorte::CmdCargarPlantilla_Click() {
  // Only the whole part counts, and zero is taken as no folio given.
  const int folio = int(TxtFolioPlantilla->Valor().ParteEntera());
  if (folio == 0) {
    sesion_.mensajes->Muestra(
        QStringLiteral("Ingrese un Folio de Factura o Traslado que contiene el complemento de carta porte"),
        QStringLiteral("Cargando Prellenado"), Icono::Exclamacion);
    return;
  }
  const QString serie = TxtSeriePlantilla->text().trimmed();
  try {
    // On success the template is already stored under this form's folio, so the refresh reads it
    // back like any stored capture.
    if (CapturaCartaPorte::CargaPlantillaCartaPorte(sesion_, TipoComprobante, serie, folio, QString(), FOLIOCP)) {
      RefrescaCartaPorte();
      sesion_.mensajes->Muestra(
          QStringLiteral("Datos del complemento cargados, ahora puede modificar o revisar según sus necesidades"),
          QStringLiteral("Prellendado de datos"), Icono::Informacion);
      return;
    }
    // Asked only after a failed load, to pick the message: 0 says that the document has no Carta
    // Porte, a positive number that it could not be copied. A negative one ends without a further
    // message.
    const int documentos = CapturaCartaPorte::DocumentosCartaPorte(sesion_, TipoComprobante, serie, folio);
    if (documentos < 0) return;
    // Serie and folio are joined without a separator: "A" and 125 give "A125".
    const QString clave = serie + QString::number(folio);
    sesion_.mensajes->Muestra(
        documentos == 0 ? QStringLiteral("El comprobante ") + clave +
                              QStringLiteral(" a cargar, no cuenta con Complemento Carta Porte. Verifique y vuelva a intentarlo")
                        : QStringLiteral("No se pudo cargar el Complemento a partir del comprobante ") + clave +
                              QStringLiteral(", Verifique y vuelva a intentarlo"),
        QStringLiteral("Error al cargar datos precargados"), Icono::Exclamacion);
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, QStringLiteral("Error al cargar datos precargados"), Icono::Exclamacion);
  }
}

// ---- Guardar, Cancelar, closing ----

void frmComplementoCartaPorte::cmdGuardar_Click() {
  // The checks run one after another and the first refusal stops the save, so nothing is written
  // until the last one has passed. The callback shows its own message, hence the silent return.
  if (validaCartaPorte && !validaCartaPorte(*this)) return;
  // The times a carrier states: an arrival before its departure is most likely a slip.
  if (const QString aviso = CapturaCartaPorte::LlegadaNoPosteriorASalida(sesion_, FOLIOCP);
      !aviso.isEmpty() && !sesion_.mensajes->Pregunta(aviso + QStringLiteral(" ¿Desea guardar la Carta Porte con esas fechas?"),
                                                      kValidando, Icono::Exclamacion)) {
    SSCartaPorte->setCurrentIndex(2);  // the locations
    return;
  }
  // Filled by the check with the text to show when it returns a combo; a null result means that
  // the keys are accepted.
  QString rechazo;
  if (QComboBox* c = SubformaCP::PrimeraClaveFueraDeCatalogo(
          sesion_, {cmbPaisOrigenDestino, CmbViaEntradaOSalida, CmbUnidadPesoMercancias, CmbUbicacionPoloOrigen,
                    CmbUbicacionPoloDestino},
          &rechazo)) {
    sesion_.mensajes->Muestra(rechazo, kValidando, Icono::Exclamacion);
    c->setFocus();
    return;
  }
  // Used twice: to require both polo regions and, further down, to decide whether they are stored.
  const bool istmo = CmbRegistroISTMO->currentText() == QStringLiteral("Sí");
  for (const auto& [c, campo] : {std::pair{CmbUbicacionPoloOrigen, "Ubicación Polo Origen"},
                                 std::pair{CmbUbicacionPoloDestino, "Ubicación Polo Destino"}})
    if (istmo && ObtenerClaveComboEspacio(*c).isEmpty()) {
      // Names the first region missing: for the origin the text ends in "inicia el traslado", for
      // the destination in "termina el traslado".
      sesion_.mensajes->Muestra(QStringLiteral("El campo \"%1\" es requerido cuando Registro ISTMO es \"Sí\": elija la "
                                               "región del polo en donde %2 el traslado.")
                                    .arg(QString::fromUtf8(campo),
                                         c == CmbUbicacionPoloOrigen ? QStringLiteral("inicia") : QStringLiteral("termina")),
                                kValidando, Icono::Exclamacion);
      SubformaCP::Marca(c);
      c->setFocus();
      return;
    }

  // The maritime and air sections carry no total distance; only air carries
  // the appraisal charge.
  if (TipoCartaPorte == QLatin1String("Maritimo") || TipoCartaPorte == QLatin1String("Aereo"))
    TxtTotalDistanciaRecorrida->setValor(Decimal());
  // An empty section counts as not air too, so the charge is zeroed. The box itself is changed,
  // and what the user sees is what gets stored.
  if (TipoCartaPorte != QLatin1String("Aereo")) TxtCargoPorTasacionMercancias->setValor(Decimal());
  // Collects the header from the controls. Fields that do not apply are not assigned and keep the
  // default of the structure, as with the regimes, the reverse logistics and the ISTMO data.
  CapturaCartaPorte::Guardado g;
  g.transpInternac = CmbTrasporteInternacional->currentText();
  g.entradaSalidaMerc = CmbEntradaOSalidaMercancia->currentText();
  // Of the catalog combos only the key is stored, not the description shown beside it.
  g.paisOrigenDestino = ObtenerClaveComboEspacio(*cmbPaisOrigenDestino);
  g.viaEntradaSalida = ObtenerClaveComboEspacio(*CmbViaEntradaOSalida);
  // Regimes are taken with international transport only, even if the control still held some.
  if (g.transpInternac == QStringLiteral("Sí")) g.regimenesAduaneros = Regimenes->Claves();
  g.totalDistRec = TxtTotalDistanciaRecorrida->Valor();
  g.tipoCartaPorte = TipoCartaPorte;
  g.pesoBrutoTotal = TxtPesoBrutoTotalMercancias->Valor();
  g.unidadPeso = ObtenerClaveComboEspacio(*CmbUnidadPesoMercancias);
  g.pesoNetoTotal = TxtPesoNetoTotalMercancias->Valor();
  g.numTotalMercancias = int(TxtNumTotalMercancias->Valor().ParteEntera());
  g.cargoPorTasacion = TxtCargoPorTasacionMercancias->Valor();
  // The SAT takes it with road transport only.
  if (TipoCartaPorte == QLatin1String("Federal") && ChkLogisticaInversa->isChecked())
    g.logisticaInversa = QStringLiteral("Sí");
  if (istmo) {
    g.registroISTMO = CmbRegistroISTMO->currentText();
    g.ubicacionPoloOrigen = ObtenerClaveComboEspacio(*CmbUbicacionPoloOrigen);
    g.ubicacionPoloDestino = ObtenerClaveComboEspacio(*CmbUbicacionPoloDestino);
  }
  // A failure leaves the window open with its contents and guardado_ still false, so the user can
  // correct and try again.
  try {
    CapturaCartaPorte::GuardaEncabezados(sesion_, FOLIOCP, g);
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kValidando, Icono::Exclamacion);
    return;
  }
  // The document learns the folio after the header has been written, so it does not point to a
  // capture whose saving failed.
  if (fijaFolioTempCP) fijaFolioTempCP(FOLIOCP);
  // Set before close, because closeEvent runs inside it and would delete a capture that is neither
  // saved nor stored before.
  guardado_ = true;
  close();
}

void frmComplementoCartaPorte::CmdCancelar_Click() {
  if (!sesion_.mensajes->Pregunta(QStringLiteral("Al dar Click en Cancelar se borrará la información del Complemento Carta "
                                                 "Porte, ¿Seguro que quiere continuar y salir del Formulario?"),
                                  QStringLiteral("Confirmación"), Icono::Ninguno))
    return;
  // Deletes the pending rows first and then releases the folio. If either fails, the window stays
  // open and the document keeps its folio.
  try {
    CapturaCartaPorte::BorraTempPendientesCartaPorte(sesion_, FOLIOCP);
    CapturaCartaPorte::SueltaFolio(sesion_, FOLIOCP);
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  // Zero tells the document that it has no capture, so the next opening takes a new folio in
  // Form_Load.
  if (fijaFolioTempCP) fijaFolioTempCP(0);
  // Tells closeEvent that the rows and the folio have already been dealt with.
  descartada_ = true;
  close();
}

void frmComplementoCartaPorte::closeEvent(QCloseEvent* e) {
  // The clean-up runs once for each load, even if the window receives more than one close event.
  if (!cerrada_) {
    cerrada_ = true;
    // A capture that was never stored goes with the form; a stored one stays for
    // its document, whatever this opening did not save.
    if (!guardado_ && !descartada_ && !almacenada_) {
      // Reached when the user leaves a new capture without saving or cancelling. A saved one, a
      // cancelled one and one stored before this opening do not get here.
      try {
        CapturaCartaPorte::BorraTempCartaPorte(sesion_, QString(), FOLIOCP);
        CapturaCartaPorte::SueltaFolio(sesion_, FOLIOCP);
      } catch (const ErrorBD& error) {
        // The failure is reported, but the window closes all the same.
        sesion_.mensajes->Muestra(error.texto, kTituloAplicacion, Icono::Exclamacion);
      }
    }
  }
  QWidget::closeEvent(e);
}

// Registers the function that opens the complement from the invoicing form. It returns the window
// already open, a new one that has been loaded but not shown, or null when the load failed.
void InstalaCartaPorte(frmFacturar& forma) {
  forma.formasComplemento[QStringLiteral("CARTA PORTE")] = [](frmFacturar& f, QWidget* abierta) -> QWidget* {
    // Chosen again while open: the open form comes to the front as it is.
    if (abierta) return abierta;
    // The invoicing form is the parent, so it owns the window and outlives the callbacks below,
    // which hold a reference to it.
    auto* cp = new frmComplementoCartaPorte(f.SesionCaptura(), &f);
    // Closing deletes the form, so nothing typed survives in it; a later opening rebuilds
    // everything from the folio kept in the document.
    cp->setAttribute(Qt::WA_DeleteOnClose);
    // The folio, the document type and the callbacks must be in place before Form_Load, which uses
    // them. Zero makes it take a new folio.
    cp->FOLIOCP = f.FolioTempCP;
    cp->TipoComprobante = ObtenerClaveCombo(*f.txtTipoDeComprobante);
    cp->fijaFolioTempCP = [&f](int folio) { f.FolioTempCP = folio; };
    // Evaluated when Form_Load calls it, so it gives the lines the document has at that moment;
    // without a lines control the list is empty.
    cp->lineasDocumento = [&f] {
      std::vector<CapturaCartaPorte::LineaDocumento> lineas;
      if (f.partidas)
        for (const LineaPartida& l : f.partidas->Captura().oPartidas)
          lineas.push_back({l.descripcion, l.unidad, l.claveProdServ, l.claveUnidad, l.cantidad, l.importe});
      return lineas;
    };
    // After the constructor, whose opener it builds on, and before Form_Load, which already calls
    // the section load.
    InstalaTransporteCartaPorte(*cp);
    try {
      cp->Form_Load();
    } catch (const ErrorBD& e) {
      f.SesionCaptura().mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
      // The window has not been shown yet, so it is deleted directly and closeEvent does not run.
      // Null tells the caller that there is no window to show.
      delete cp;
      return nullptr;
    }
    return cp;
  };
}
