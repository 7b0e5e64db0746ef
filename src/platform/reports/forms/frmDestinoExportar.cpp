/*
 * Builds the modeless dialog that exports the pages of a finished report to RTF, PDF, HTML, Excel,
 * TIFF or text. One table of formats drives the list, the option panels and the extension forced
 * on the file name. The panels are all built at the start and only shown or hidden afterwards, and
 * their controls are found again by object name, so those names tie the code that builds them to
 * the code that reads them. Accepting gathers the chosen panel's values into an options struct,
 * calls the matching export function, and closes the dialog only on success.
 */
#include "platform/reports/forms/frmDestinoExportar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include <optional>

#include "platform/mensajes/Mensajes.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/Reporte.h"
#include "platform/ui/EnCurso.h"
#include "platform/ui/OrdenTabulador.h"

namespace {
// The single open dialog. It deletes itself on closing, and a QPointer then reads null by itself,
// so Abre and Abierto need no notice of it.
QPointer<frmDestinoExportar> gAbierto;

// The formats offered: list text, forced extension, filter of the save dialog,
// tooltip of the browse button.
struct DefFormato {
  // Identity of the format: it is the data of the list entry, the number in the panel's object
  // names and the value btnOK_Click branches on. The position in the table plays no part in that.
  int indice;
  const char* texto;
  // Without the dot. Null leaves the typed name as it is, which HTML needs because its name is a
  // prefix.
  const char* extension;
  // Description and pattern parted by a bar. btnBrowse_Click hands over only the description, so
  // the pattern must also stand there in parentheses.
  const char* filtro;
  // Null only where the panel has no browse button; CreaPanel reads it for the other formats.
  const char* tooltipBuscar;
};
// The order here is the order of the list on screen. A new entry also needs its own branch in
// btnOK_Click, whose last branch treats whatever is left as text.
constexpr DefFormato kFormatos[] = {
    {frmDestinoExportar::kRtf, "Rich Text Format (RTF)", "rtf", "Rich Text Format (*.RTF)|*.rtf", "Seleccionar el Archivo"},
    {frmDestinoExportar::kPdf, "Portable Document Format (PDF)", "pdf", "Portable Document Format (*.pdf)|*.pdf",
     "Seleccionar el Archivo"},
    // Workbooks are written in the format of today's Excel (.xlsx).
    {frmDestinoExportar::kHtml, "HTML", nullptr, nullptr, nullptr},
    {frmDestinoExportar::kExcel, "Microsoft Excel Worksheet (XLSX)", "xlsx", "Microsoft Excel Document (*.xlsx)|*.xlsx",
     "Seleccionar Archivo"},
    {frmDestinoExportar::kTiff, "Tagged Image Format (TIF)", "tif", "Tagged Image Format (*.tif)|*.tif", "Seleccionar el Archivo"},
    {frmDestinoExportar::kTexto, "Text", "txt", "Documento de Texto (*.txt)|*.txt", "Seleccionar Archivo"},
};

// Null for an index outside the table. The callers use the result unchecked, so they may pass only
// indexes that came from kFormatos.
const DefFormato* DefDe(int indice) {
  for (const auto& f : kFormatos)
    if (f.indice == indice) return &f;
  return nullptr;
}

// Gives each panel its own copy of a control name: Nombre("txtFilename", 2) is "txtFilename(2)".
// Creation and lookup must both go through here to agree.
QString Nombre(const char* control, int indice) { return QStringLiteral("%1(%2)").arg(QLatin1String(control)).arg(indice); }

// Excel options: the size boxes (twips) and the switches, with their captions and values at open.
struct DefTamano {
  // Object name, which btnOK_Click repeats as a literal when it reads the box; change both
  // together.
  const char* nombre;
  const char* etiqueta;
  const char* valor;
};
constexpr DefTamano kTamanosExcel[] = {{"txtXLSMinColWidth", "Ancho Mín Columna:", "1011"},
                                       {"txtXLSMinRowHeight", "Altura Mín Renglón:", "128"}};
struct DefCasilla {
  const char* nombre;
  const char* caption;
};
// CreaPanel ticks all of these at the start. The names are the ones btnOK_Click asks Marcada for.
constexpr DefCasilla kCasillasExcel[] = {{"chkXLSAutoRowHeight", "Altura de Renglón Automática"},
                                         {"chkXLSGenPageBreaks", "Generar Saltos de Página"},
                                         {"chkXLSMultisheet", "Generar Múltiples Hojas"},
                                         {"chkXLSShowMarginSpace", "Mostrar Margen"},
                                         {"chkXLSTrimEmptySpace", "Quitar Espacios Vacíos"}};
}  // namespace

// Shows the one dialog, creating it if needed. An open dialog is reused: it gets the new report
// but keeps the format and options already entered, and also the `mensajes` of its first call. The
// parameter type is written ::Reporte because inside the class the plain name is the member.
frmDestinoExportar* frmDestinoExportar::Abre(std::shared_ptr<::Reporte> reporte, Mensajes* mensajes) {
  if (!gAbierto) gAbierto = new frmDestinoExportar(mensajes);
  gAbierto->Reporte = std::move(reporte);
  gAbierto->show();
  gAbierto->raise();
  gAbierto->activateWindow();
  return gAbierto;
}

frmDestinoExportar* frmDestinoExportar::Abierto() { return gAbierto; }

frmDestinoExportar::frmDestinoExportar(Mensajes* mensajes) : QDialog(nullptr), mensajes_(mensajes) {
  setObjectName(QStringLiteral("frmDestinoExportar"));
  setWindowTitle(QStringLiteral("Exportar"));
  // Deletion on close is what empties gAbierto, and it requires the dialog to be created with new,
  // as Abre does.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  auto* capas = new QVBoxLayout(this);

  auto* titulo = new QLabel(QStringLiteral("Exportar el Reporte"), this);
  QFont negrita = titulo->font();
  negrita.setBold(true);
  negrita.setPointSizeF(negrita.pointSizeF() * 1.2);
  titulo->setFont(negrita);
  capas->addWidget(titulo);
  capas->addWidget(new QLabel(QStringLiteral("Seleccionar las opciones del archivo a exportar"), this));

  auto* forma = new QFormLayout;
  cboExportFormat_ = new QComboBox(this);
  cboExportFormat_->setObjectName(QStringLiteral("cboExportFormat"));
  for (const auto& f : kFormatos) cboExportFormat_->addItem(QString::fromUtf8(f.texto), f.indice);
  // Qt selects the first entry as soon as one is added to an empty list; this takes the choice
  // back, so the user has to pick a format before accepting does anything.
  cboExportFormat_->setCurrentIndex(-1);
  auto* lblFormato = new QLabel(QStringLiteral("&Formato Destino:"), this);
  lblFormato->setBuddy(cboExportFormat_);
  forma->addRow(lblFormato, cboExportFormat_);
  areaOpciones_ = new QWidget(this);
  auto* pila = new QVBoxLayout(areaOpciones_);
  pila->setContentsMargins(0, 0, 0, 0);
  // Each panel is made a child of areaOpciones_, which must therefore exist by now. Since the
  // panels live as long as the dialog, what was typed for one format is still there after a look
  // at another.
  for (const auto& f : kFormatos) pila->addWidget(CreaPanel(f.indice));
  // Alt+O goes to the options of the chosen format (the format list while there is none).
  lblOpciones_ = new QLabel(QStringLiteral("&Opciones:"), this);
  lblOpciones_->setBuddy(cboExportFormat_);
  forma->addRow(lblOpciones_, areaOpciones_);
  capas->addLayout(forma, 1);

  auto* botones = new QHBoxLayout;
  botones->addStretch();
  auto* btnOK = new QPushButton(QStringLiteral("&Aceptar"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setToolTip(QStringLiteral("Aceptar los datos"));
  btnOK->setDefault(true);
  auto* btnCancel = new QPushButton(QStringLiteral("&Cancelar"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setToolTip(QStringLiteral("Cancelar la acción"));
  botones->addWidget(btnOK);
  botones->addWidget(btnCancel);
  capas->addLayout(botones);

  // The activated signal comes only from a choice by the user, not from setCurrentIndex. Code that
  // changes the format itself has to call cboExportFormat_Click afterwards.
  connect(cboExportFormat_, &QComboBox::activated, this, &frmDestinoExportar::cboExportFormat_Click);
  connect(btnOK, &QPushButton::clicked, this, &frmDestinoExportar::btnOK_Click);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);  // Escape closes it as well
  // Hides all the panels at the start, as no format is chosen yet.
  cboExportFormat_Click();
  OrdenTabulador::SigueLaPantalla(*this);
}

// Builds the options of one format: the file name row common to all, then the controls of that
// format. RTF and TIFF have nothing beyond the first row.
QWidget* frmDestinoExportar::CreaPanel(int indice) {
  auto* panel = new QWidget(areaOpciones_);
  panel->setObjectName(Nombre("picOptions", indice));
  auto* forma = new QFormLayout(panel);
  auto* archivo = new QLineEdit(panel);
  archivo->setObjectName(Nombre("txtFilename", indice));
  archivo->setMinimumWidth(260);  // room for a path
  if (indice == kHtml) {
    // The HTML files are named by a prefix in a folder of their own: no browse button.
    forma->addRow(QStringLiteral("Prefijo  Archivo:"), archivo);
  } else {
    auto* buscar = new QPushButton(QStringLiteral("..."), panel);
    buscar->setFixedWidth(buscar->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    buscar->setObjectName(Nombre("btnBrowse", indice));
    buscar->setToolTip(QString::fromUtf8(DefDe(indice)->tooltipBuscar));
    // The index is captured by value, since the button is pressed long after this call has
    // returned.
    connect(buscar, &QPushButton::clicked, this, [this, indice] { btnBrowse_Click(indice); });
    auto* fila = new QHBoxLayout;
    fila->addWidget(archivo, 1);
    fila->addWidget(buscar);
    forma->addRow(QStringLiteral("Archivo:"), fila);
  }

  if (indice == kPdf) {
    auto* version = new QComboBox(panel);
    version->setObjectName(QStringLiteral("cboAcrobatVersion"));
    // The position in this list is what goes into versionAcrobat, so the entries must keep their
    // order.
    version->addItems({QStringLiteral("0 - Acrobat 2.1"), QStringLiteral("1 - Acrobat 3.x"), QStringLiteral("2 - Acrobat 4.x")});
    version->setCurrentIndex(1);
    forma->addRow(QStringLiteral("Versión de Acrobat:"), version);
    auto* calidad = new QComboBox(panel);
    calidad->setObjectName(QStringLiteral("cboPDFJPGQuality"));
    // Same values and order as kCalidades in btnOK_Click, which looks the quality up by position;
    // the starting position 2 is 75.
    calidad->addItems({QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"), QStringLiteral("100")});
    calidad->setCurrentIndex(2);
    forma->addRow(QStringLiteral("Calidad del JPG:"), calidad);
    auto* fuentes = new QListWidget(panel);
    fuentes->setObjectName(QStringLiteral("lstPDFFonts"));
    fuentes->setSelectionMode(QAbstractItemView::MultiSelection);
    fuentes->addItems(QFontDatabase::families());
    fuentes->setMaximumHeight(90);
    // The PDF writer cannot leave a font out and keep its texts as text: it
    // embeds the subset each font uses, so the list takes no marks, and says why.
    fuentes->setEnabled(false);
    forma->addRow(QStringLiteral("Fuentes No Incorporadas:"), fuentes);
    auto* nota = new QLabel(QStringLiteral("Ninguna fuente se deja fuera: el PDF incorpora sólo los caracteres que usa de cada "
                                           "fuente, y el texto se puede buscar y copiar."),
                            panel);
    nota->setObjectName(QStringLiteral("lblPDFFontsNota"));
    nota->setWordWrap(true);
    forma->addRow(QString(), nota);
  } else if (indice == kHtml) {
    forma->addRow(QStringLiteral("Carpeta HTML:"),
                  FilaCarpeta(panel, "txtHTMLFolder", "btnHTMLFolder", QStringLiteral("Seleccionar la carpeta de las páginas HTML")));
    forma->addRow(QStringLiteral("Carpeta Imágenes:"),
                  FilaCarpeta(panel, "txtAuxFolder", "btnAuxFolder", QStringLiteral("Seleccione la carpeta de imágenes de HTML")));
    for (const auto& [nombre, etiqueta] : {std::pair{"txtHTMLCharset", "Set de Caracteres:"}, std::pair{"txtHTMLTitle", "Título:"}}) {
      auto* caja = new QLineEdit(panel);
      caja->setObjectName(QLatin1String(nombre));
      forma->addRow(QString::fromUtf8(etiqueta), caja);
    }
    auto* version = new QComboBox(panel);
    version->setObjectName(QStringLiteral("cboHTMLVersion"));
    // Position 1 is what btnOK_Click reads as dynamic HTML.
    version->addItems({QStringLiteral("0 - HTML 3.2"), QStringLiteral("1 - Dynamic HTML")});
    version->setCurrentIndex(1);
    forma->addRow(QStringLiteral("Formato HTML:"), version);
    auto* indiceToc = new QComboBox(panel);
    indiceToc->setObjectName(QStringLiteral("cboTOCFormat"));
    indiceToc->setToolTip(QStringLiteral("Formato de la Tabla de Contenido"));
    // The position itself is passed to the export as its `indice` option, so an entry inserted in
    // the middle would shift the meaning of those after it.
    indiceToc->addItems({QStringLiteral("0 - None"), QStringLiteral("1 - Simple HTML"), QStringLiteral("2 - Dynamic HTML"), QStringLiteral("3 - XML")});
    indiceToc->setCurrentIndex(0);
    forma->addRow(QStringLiteral("Formato TOC:"), indiceToc);
    for (const auto& [nombre, caption] : {std::pair{"chkCreateCSS", "Crear CSS"}, std::pair{"chkCreateFrameset", "Crear Frames"},
                                          std::pair{"chkMHTArchive", "Crear Archivo MIME"}, std::pair{"chkSinglePage", "Una Sola Página"}}) {
      auto* casilla = new QCheckBox(QString::fromUtf8(caption), panel);
      casilla->setObjectName(QLatin1String(nombre));
      forma->addRow(casilla);
    }
  } else if (indice == kExcel) {
    for (const auto& t : kTamanosExcel) {
      auto* caja = new QLineEdit(QString::fromUtf8(t.valor), panel);
      caja->setObjectName(QLatin1String(t.nombre));
      auto* fila = new QHBoxLayout;
      fila->addWidget(caja, 1);
      fila->addWidget(new QLabel(QStringLiteral("Twips"), panel));
      forma->addRow(QString::fromUtf8(t.etiqueta), fila);
    }
    for (const auto& c : kCasillasExcel) {
      auto* casilla = new QCheckBox(QString::fromUtf8(c.caption), panel);
      casilla->setObjectName(QLatin1String(c.nombre));
      casilla->setChecked(true);
      forma->addRow(casilla);
    }
  } else if (indice == kTexto) {
    auto* delimitador = new QLineEdit(QStringLiteral(","), panel);
    delimitador->setObjectName(QStringLiteral("txtTXTTextDelimiter"));
    forma->addRow(QStringLiteral("Delimitador de Texto:"), delimitador);
    auto* unicode = new QCheckBox(QStringLiteral("Unicode"), panel);
    unicode->setObjectName(QStringLiteral("chkTXTUnicode"));
    forma->addRow(unicode);
    auto* vacias = new QCheckBox(QStringLiteral("Quitar Líneas Vacías"), panel);
    vacias->setObjectName(QStringLiteral("chkTXTSupressEmptyLines"));
    forma->addRow(vacias);
  }
  return panel;
}

// The search goes down through all descendants, so the nesting of panels and rows does not matter.
QLineEdit* frmDestinoExportar::Archivo(int indice) const { return findChild<QLineEdit*>(Nombre("txtFilename", indice)); }
QLineEdit* frmDestinoExportar::Caja(const char* nombre) const { return findChild<QLineEdit*>(QLatin1String(nombre)); }
// The name must be that of a check box made by CreaPanel, because the result of the search is used
// without a test.
bool frmDestinoExportar::Marcada(const char* nombre) const { return findChild<QCheckBox*>(QLatin1String(nombre))->isChecked(); }

// Makes a folder box with its browse button as a single widget, so it can fill one row of the
// form. `titulo` heads the folder dialog, while the button's tooltip is the same for every row.
QWidget* frmDestinoExportar::FilaCarpeta(QWidget* panel, const char* caja, const char* boton, const QString& titulo) {
  auto* fila = new QWidget(panel);
  auto* capas = new QHBoxLayout(fila);
  capas->setContentsMargins(0, 0, 0, 0);
  auto* texto = new QLineEdit(fila);
  texto->setObjectName(QLatin1String(caja));
  auto* buscar = new QPushButton(QStringLiteral("..."), fila);
  buscar->setObjectName(QLatin1String(boton));
  buscar->setFixedWidth(buscar->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
  buscar->setToolTip(QStringLiteral("Seleccionar la Carpeta"));
  connect(buscar, &QPushButton::clicked, this, [this, texto, titulo] { btnCarpeta_Click(texto, titulo); });
  capas->addWidget(texto, 1);
  capas->addWidget(buscar);
  return fila;
}

void frmDestinoExportar::btnCarpeta_Click(QLineEdit* caja, const QString& titulo) {
  const QString carpeta = QFileDialog::getExistingDirectory(this, titulo, caja->text());
  // A cancelled dialog returns an empty string; the folder already in the box then stays.
  if (!carpeta.isEmpty()) caja->setText(carpeta);
}

// Replaces what follows the last dot of the file name, searching from the end and stopping at a
// folder or drive separator, so a dot in a folder name is not taken for an extension. With "pdf",
// "ventas.v1" becomes "ventas.pdf" and "C:\a.b\ventas" becomes "C:\a.b\ventas.pdf". `extension`
// comes without its dot. Without `addIfMissing`, a name that has no extension is returned
// unchanged.
QString frmDestinoExportar::ChangeFileExtension(const QString& fileName, const QString& extension, bool addIfMissing) {
  for (int i = fileName.size() - 1; i >= 0; --i) {
    const QChar c = fileName[i];
    if (c == QLatin1Char('.')) return fileName.left(i + 1) + extension;
    // "/" separates folders here as well as "\" does.
    if (c == QLatin1Char(':') || c == QLatin1Char('\\') || c == QLatin1Char('/')) break;
  }
  return addIfMissing ? fileName + QLatin1Char('.') + extension : fileName;
}

// Reads the number at the start of a text and ignores the rest: "128 twips" gives 128, "1,011"
// gives 1, "2.5" gives 2 and "3.5" gives 4. Text with no number at its start, or an empty one,
// gives 0 with `cabe` true, so only a number too large for the type counts as a failure. `cabe`
// may be null.
int frmDestinoExportar::NumeroDeCaja(const QString& texto, bool* cabe) {
  if (cabe) *cabe = true;
  int i = 0;
  while (i < texto.size() && texto[i] == QLatin1Char(' ')) ++i;
  const int inicio = i;
  if (i < texto.size() && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) ++i;
  while (i < texto.size() && texto[i].isDigit() && texto[i].unicode() < 128) ++i;
  if (i < texto.size() && texto[i] == QLatin1Char('.')) {
    ++i;
    while (i < texto.size() && texto[i].isDigit() && texto[i].unicode() < 128) ++i;
  }
  bool ok = false;
  const double valor = texto.mid(inicio, i - inicio).toDouble(&ok);
  if (!ok) return 0;
  const double redondo = std::nearbyint(valor);  // the default rounding mode takes halves to the even neighbour
  // The range is tested after rounding and before the cast, because converting a double that does
  // not fit in an int is undefined. 2147483647.4 still passes; 2147483648 does not.
  if (redondo > std::numeric_limits<qint32>::max() || redondo < std::numeric_limits<qint32>::min()) {
    if (cabe) *cabe = false;
    return 0;
  }
  return static_cast<int>(redondo);
}

void frmDestinoExportar::cboExportFormat_Click() {
  // -1 stands for no choice and matches no panel, so all are hidden.
  const int elegido = cboExportFormat_->currentIndex() < 0 ? -1 : cboExportFormat_->currentData().toInt();
  for (const auto& f : kFormatos)
    if (auto* panel = findChild<QWidget*>(Nombre("picOptions", f.indice))) panel->setVisible(f.indice == elegido);
  // Moves the Alt+O shortcut to the file name box of the panel now showing.
  if (elegido >= 0) lblOpciones_->setBuddy(Archivo(elegido));
}

void frmDestinoExportar::btnBrowse_Click(int indice) {
  // Qt takes the patterns from the parentheses in the description: "Documento de Texto
  // (*.txt)|*.txt" is cut at the bar and its first part is enough.
  const QStringList filtro = QString::fromUtf8(DefDe(indice)->filtro).split(QLatin1Char('|'));
  const QString nombre = QFileDialog::getSaveFileName(this, QString(), Archivo(indice)->text(),
                                                      QStringLiteral("%1").arg(filtro.value(0)));
  // An empty name means the dialog was cancelled, and the box keeps its text.
  if (!nombre.isEmpty()) Archivo(indice)->setText(nombre);
}

// Without generated pages, a chosen format or a file name it returns silently and the dialog stays
// open. After a failed export it also stays open, with the entries intact for another try.
void frmDestinoExportar::btnOK_Click() {
  const Paginas* paginas = Reporte ? Reporte->PaginasGeneradas() : nullptr;
  if (!paginas || cboExportFormat_->currentIndex() < 0) return;
  const DefFormato* f = DefDe(cboExportFormat_->currentData().toInt());
  const QString archivo = Archivo(f->indice)->text();
  if (archivo.isEmpty()) return;
  // The extension of the format wins over a typed one: "ventas.doc" exported as PDF is written to
  // "ventas.pdf".
  const QString destino = f->extension ? ChangeFileExtension(archivo, QString::fromUtf8(f->extension), true) : archivo;
  // The wait cursor goes back however the export ends, before its word is shown.
  std::optional<EnCurso> espera(std::in_place, nullptr, std::initializer_list<QWidget*>{}, true);
  ResultadoExportacion r;
  if (f->indice == kPdf) {
    static constexpr int kCalidades[] = {25, 50, 75, 100};
    OpcionesPdf o;
    o.versionAcrobat = findChild<QComboBox*>(QStringLiteral("cboAcrobatVersion"))->currentIndex();
    // The clamp keeps the position inside the table even when the list has no selection, where
    // currentIndex is -1.
    o.calidadJpg = kCalidades[std::clamp(findChild<QComboBox*>(QStringLiteral("cboPDFJPGQuality"))->currentIndex(), 0, 3)];
    r = ExportaPdf(*paginas, destino, Reporte->caption, o);
  } else if (f->indice == kTiff) {
    r = ExportaTiff(*paginas, destino);
  } else if (f->indice == kHtml) {
    OpcionesHtml o;
    o.carpeta = Caja("txtHTMLFolder")->text();
    o.carpetaImagenes = Caja("txtAuxFolder")->text();
    o.juegoCaracteres = Caja("txtHTMLCharset")->text().trimmed();
    // An empty title box falls back to the caption of the report.
    o.titulo = Caja("txtHTMLTitle")->text().isEmpty() ? Reporte->caption : Caja("txtHTMLTitle")->text();
    o.dinamico = findChild<QComboBox*>(QStringLiteral("cboHTMLVersion"))->currentIndex() == 1;
    o.indice = findChild<QComboBox*>(QStringLiteral("cboTOCFormat"))->currentIndex();
    o.hojaEstilos = Marcada("chkCreateCSS");
    o.marcos = Marcada("chkCreateFrameset");
    o.archivoMime = Marcada("chkMHTArchive");
    o.unaPagina = Marcada("chkSinglePage");
    r = ExportaHtml(*paginas, destino, o);
  } else if (f->indice == kRtf) {
    r = ExportaRtf(*paginas, destino);
  } else if (f->indice == kExcel) {
    OpcionesExcel o;
    o.altoAutomatico = Marcada("chkXLSAutoRowHeight");
    o.saltosPagina = Marcada("chkXLSGenPageBreaks");
    o.variasHojas = Marcada("chkXLSMultisheet");
    o.muestraMargen = Marcada("chkXLSShowMarginSpace");
    o.quitaEspacios = Marcada("chkXLSTrimEmptySpace");
    // One flag for each box: with a shared one, a good height read second would erase the overflow
    // of the width, as NumeroDeCaja begins by setting it to true.
    bool cabeAncho = true, cabeAlto = true;
    o.anchoMinimoColumna = NumeroDeCaja(findChild<QLineEdit*>(QStringLiteral("txtXLSMinColWidth"))->text(), &cabeAncho);
    o.altoMinimoRenglon = NumeroDeCaja(findChild<QLineEdit*>(QStringLiteral("txtXLSMinRowHeight"))->text(), &cabeAlto);
    // If either size overflows nothing is exported; a failed result is made up instead, so it
    // reaches the user by the same path as an error from the export itself.
    if (cabeAncho && cabeAlto) r = ExportaExcel(*paginas, destino, o);
    else r = {false, 6, QStringLiteral("Desbordamiento: un tamaño no cabe en un número entero.")};
  } else {
    OpcionesTexto o;
    o.delimitador = Caja("txtTXTTextDelimiter")->text();
    o.unicode = Marcada("chkTXTUnicode");
    o.quitaLineasVacias = Marcada("chkTXTSupressEmptyLines");
    r = ExportaTexto(*paginas, destino, o);
  }
  // Ending the wait here rather than at the end of the method matters because the message below
  // may stay on screen until the user answers it.
  espera.reset();
  if (!r.ok) {
    const QString texto = QStringLiteral("%1 - %2").arg(r.codigo).arg(r.texto);
    const QString titulo = QStringLiteral("Error al Exportar el Documento");
    // `mensajes_` may be null, in which case a temporary MensajesQt shows the text. When given, it
    // must still exist at this point, as the dialog keeps using the one it was created with.
    if (mensajes_) mensajes_->Muestra(texto, titulo, Icono::Exclamacion);
    else MensajesQt().Muestra(texto, titulo, Icono::Exclamacion);
    return;
  }
  close();
}
