/*
 * Runs the one modal picker shared by the SAT catalogs of this capture. A caller sets CATALOGO,
 * Target and the parent values, then calls exec, which loads the column names through Form_Load
 * and fills the grid through Busca; typing or changing a search box runs Busca again. Accepting
 * writes the first cell of the current row into Target. Closing goes through done, which blanks
 * the parent values, so they have to be set again before each opening. SetComboDisplayValue uses
 * the same values to fill a combo without showing the dialog.
 */
#include "capture/cartaporte/forms/frmSeleccionCatalogoCP.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "capture/cartaporte/CatalogosCP.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"

namespace {

template <typename T>
T* ControlCP(QWidget* padre, const char* nombre) {
  auto* w = new T(padre);
  w->setObjectName(QString::fromLatin1(nombre));
  return w;
}

}  // namespace

frmSeleccionCatalogoCP::frmSeleccionCatalogoCP(Sesion& sesion, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      sesion_(sesion) {
  setObjectName(QStringLiteral("frmSeleccionCatalogoCP"));
  setWindowTitle(QStringLiteral("Selección Catálogo Complemento Carta Porte"));
  // Sizes are in twips, 1440 to the inch: at 96 dpi a width of 7275 comes to 485 pixels.
  setFixedSize(TwipsAPixeles(7275), TwipsAPixeles(7035));
  Label1 = ControlCP<QLabel>(this, "Label1");
  QFont negrita = Label1->font();
  negrita.setBold(true);
  Label1->setFont(negrita);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  Label2 = ControlCP<QLabel>(this, "Label2");
  Label2->setText(QStringLiteral("Buscar Por:"));
  CmbBuscarPor = ControlCP<QComboBox>(this, "CmbBuscarPor");
  CmbBuscarPor->setEditable(true);
  TxtValor = ControlCP<QLineEdit>(this, "TxtValor");
  CmbCondiciones = ControlCP<QComboBox>(this, "CmbCondiciones");
  // Busca casts this combo's index straight to CatalogosCP::Condicion, so the list has to keep the
  // order of that enum.
  CmbCondiciones->addItems(CatalogosCP::kCondiciones);
  DataGrid = ControlCP<QTableWidget>(this, "DataGrid");
  DataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DataGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  DataGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  DataGrid->verticalHeader()->setVisible(false);
  cmdAceptar = ControlCP<QPushButton>(this, "cmdAceptar");
  cmdAceptar->setText(QStringLiteral("Aceptar"));
  cmdCerrar = ControlCP<QPushButton>(this, "cmdCerrar");
  cmdCerrar->setText(QStringLiteral("Cerrar"));

  auto* columna = new QVBoxLayout(this);
  columna->addWidget(Label1);
  columna->addWidget(Label2);
  auto* busqueda = new QHBoxLayout;
  busqueda->addWidget(CmbBuscarPor, 2);
  busqueda->addWidget(TxtValor, 3);
  busqueda->addWidget(CmbCondiciones, 2);
  columna->addLayout(busqueda);
  columna->addWidget(DataGrid, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(cmdAceptar);
  botones->addWidget(cmdCerrar);
  columna->addLayout(botones);

  // textChanged also fires when code sets the text, which is why Form_Load lowers cargado_ first;
  // activated fires only on a choice by the user.
  connect(TxtValor, &QLineEdit::textChanged, this, [this] { Busca(); });
  connect(CmbBuscarPor, &QComboBox::activated, this, [this] { Busca(); });
  connect(CmbCondiciones, &QComboBox::activated, this, [this] { Busca(); });
  connect(DataGrid, &QTableWidget::cellDoubleClicked, this, [this] { cmdAceptar_Click(); });
  connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
  connect(cmdCerrar, &QPushButton::clicked, this, [this] { reject(); });
  OrdenTabulador::SigueLaPantalla(*this);
}

// Loading happens here and not in the constructor because CATALOGO and the parent values change
// between openings.
int frmSeleccionCatalogoCP::exec() {
  Form_Load();
  return QDialog::exec();
}

void frmSeleccionCatalogoCP::Form_Load() {
  // While this is false Busca returns at once, so the resets below cause no queries; the single
  // search runs at the end.
  cargado_ = false;
  // One dialog serves every catalog: the last catalog's search must not filter this one.
  TxtValor->clear();
  const CatalogosCP::Catalogo* c = CatalogosCP::Busca(CATALOGO);
  Label1->setText(QStringLiteral("Seleccionar valor del catálogo ") + (c ? QString::fromUtf8(c->titulo) : QString()));
  CmbCondiciones->setCurrentIndex(0);
  CmbBuscarPor->clear();
  if (c)
    for (const auto& col : c->columnas) CmbBuscarPor->addItem(QString::fromUtf8(col.titulo));
  CmbBuscarPor->setCurrentIndex(0);
  // Needs a second column, since index 1 is taken as the description. The dialog then opens with
  // that column, the Contiene condition and the text already in place.
  if (!DescripcionBuscada.isEmpty() && CmbBuscarPor->count() > 1) {
    CmbBuscarPor->setCurrentIndex(1);
    CmbCondiciones->setCurrentIndex(int(CatalogosCP::Condicion::Contiene));
    TxtValor->setText(DescripcionBuscada);
  }
  cargado_ = true;
  Busca();
}

void frmSeleccionCatalogoCP::Busca() {
  if (!cargado_) return;
  const CatalogosCP::Catalogo* c = CatalogosCP::Busca(CATALOGO);
  if (!c) return;
  // A column box text that names none of its entries searches nothing.
  const int columna = CmbBuscarPor->findText(CmbBuscarPor->currentText());
  const auto filas = CatalogosCP::Lista(sesion_, CATALOGO,
                                        {ParameterTipoTransporte, ParameterPais, ParameterEstado, ParameterCodigoPostal},
                                        columna, static_cast<CatalogosCP::Condicion>(CmbCondiciones->currentIndex()),
                                        TxtValor->text());
  // clear drops the headers along with the cells, so the titles are set again on every search.
  DataGrid->clear();
  DataGrid->setColumnCount(int(c->columnas.size()));
  QStringList titulos;
  for (const auto& col : c->columnas) titulos << QString::fromUtf8(col.titulo);
  DataGrid->setHorizontalHeaderLabels(titulos);
  DataGrid->setRowCount(int(filas.size()));
  for (int f = 0; f < int(filas.size()); ++f)
    for (int k = 0; k < filas[f].size(); ++k) DataGrid->setItem(f, k, new QTableWidgetItem(filas[f][k]));
  for (int k = 0; k < DataGrid->columnCount(); ++k)
    DataGrid->setColumnWidth(k, TwipsAPixeles(k == 0 ? 1500 : k == 1 ? 4800 : 4000));
  // With the first row current, "Aceptar" works without a click in the grid.
  if (!filas.empty()) DataGrid->setCurrentCell(0, 0);
  // Nothing under the parent value: the picker says so, and "Aceptar" empties the box.
  sinValores_ = filas.empty() && TxtValor->text().trimmed().isEmpty();
  const QString titulo = QStringLiteral("Seleccionar valor del catálogo ") + QString::fromUtf8(c->titulo);
  Label1->setText(sinValores_ ? CatalogosCP::SinValores(CATALOGO, {ParameterTipoTransporte, ParameterPais, ParameterEstado,
                                                                    ParameterCodigoPostal}) +
                                    QStringLiteral(" \"Aceptar\" deja el campo vacío.")
                              : titulo);
}

void frmSeleccionCatalogoCP::cmdAceptar_Click() {
  // A catalog with nothing to list empties Target, whereas a typed search without matches leaves
  // it as it was.
  if (sinValores_ && Target) {
    if (auto* combo = qobject_cast<QComboBox*>(Target))
      combo->setEditText(QString());
    else if (auto* caja = qobject_cast<QLineEdit*>(Target))
      caja->clear();
  }
  const int fila = DataGrid->currentRow();
  if (DataGrid->rowCount() > 0 && fila >= 0 && Target) {
    // A cell has no item when its row came back short, hence the null check before reading the
    // key.
    const QString clave = DataGrid->item(fila, 0) ? DataGrid->item(fila, 0)->text() : QString();
    if (auto* combo = qobject_cast<QComboBox*>(Target))
      combo->setEditText(clave);
    else if (auto* caja = qobject_cast<QLineEdit*>(Target))
      caja->setText(clave);
  }
  accept();
}

// accept, reject and the window's close button all end here, so the parent values of one opening
// cannot narrow the next. CATALOGO and Target keep their values.
void frmSeleccionCatalogoCP::done(int r) {
  ParameterTipoTransporte.clear();
  ParameterPais.clear();
  ParameterEstado.clear();
  ParameterCodigoPostal.clear();
  DescripcionBuscada.clear();
  QDialog::done(r);
}

void frmSeleccionCatalogoCP::SetComboDisplayValue(QComboBox* combo, int catalogo, const QString& clave) {
  if (catalogo == 6 || !combo || !combo->isEditable()) return;
  CATALOGO = short(catalogo);
  const auto fila = CatalogosCP::PorClave(
      sesion_, catalogo, {ParameterTipoTransporte, ParameterPais, ParameterEstado, ParameterCodigoPostal}, clave);
  // The row needs both a key and a description: key 01 described as Caja shows as "01 Caja".
  if (fila && fila->size() > 1) combo->setEditText(fila->at(0) + u' ' + fila->at(1));
  // Called for the clearing that done performs, not to close a visible window.
  done(QDialog::Rejected);
}
