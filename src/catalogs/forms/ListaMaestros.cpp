/*
 * Builds a searchable list window around a grid model that the derived class fills. Typing calls
 * Carga with the chosen column and the text, while showing or activating the window goes through
 * CargaCompleta for all rows. The buttons end in AbreEditor with mode 1 to add, 2 to modify or 3
 * to delete.
 */
#include "catalogs/forms/ListaMaestros.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "catalogs/Maestros.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "catalogs/forms/ControlesMaestros.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"

ListaMaestros::ListaMaestros(Sesion& sesion, const QStringList& columnasBusqueda, QWidget* padre)
    : QWidget(padre, Qt::Window), sesion_(sesion), modelo_(new QStandardItemModel(this)) {
  Label1 = new QLabel(QStringLiteral("Buscar por:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont negrita = Label1->font();
  negrita.setBold(true);
  Label1->setFont(negrita);
  cmbBuscar = new QComboBox(this);
  cmbBuscar->setObjectName(QStringLiteral("cmbBuscar"));
  cmbBuscar->addItems(columnasBusqueda);
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  DataGrid1 = new QTableView(this);
  DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
  DataGrid1->setModel(modelo_);
  DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto boton = [this](const char* nombre, const char* texto) {
    auto* b = new QPushButton(QString::fromUtf8(texto), this);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
  };
  cmdAgregar = boton("cmdAgregar", "&Agregar");
  cmdModificar = boton("cmdModificar", "&Modificar");
  cmdEliminar = boton("cmdEliminar", "&Eliminar");
  Command1 = boton("Command1", "Salir");
  Command1->hide();  // below the visible area: Esc closes the list
  new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });

  auto* busqueda = new QHBoxLayout;
  busqueda->addWidget(Label1);
  busqueda->addWidget(cmbBuscar);
  busqueda->addWidget(Text1, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  for (QPushButton* b : {cmdAgregar, cmdModificar, cmdEliminar, Command1}) botones->addWidget(b);
  auto* principal = new QVBoxLayout(this);
  principal->addLayout(busqueda);
  principal->addWidget(DataGrid1, 1);
  principal->addLayout(botones);

  // Typed letters go in as capitals; every change of the text searches again.
  FiltraTeclas(Text1, nullptr, true);
  // Only a change of the text starts a search; another choice in cmbBuscar counts from the next
  // change on, because the column is read at that moment.
  connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) {
    try {
      Carga(cmbBuscar->currentText(), t, false);
    } catch (const ErrorBD&) {
      // A failing search leaves the grid as it was.
    }
  });
  // Adding needs a permission but no rows; the next two handlers stop at an empty grid, which has
  // no record to open.
  connect(cmdAgregar, &QPushButton::clicked, this, [this] {
    if (VerificaPermiso(sesion_, PermisoAgregar())) AbreEditor(1);
  });
  connect(cmdModificar, &QPushButton::clicked, this, [this] {
    if (!GridVacio()) AbreEditor(2);
  });
  connect(cmdEliminar, &QPushButton::clicked, this, [this] {
    if (!GridVacio()) AbreEditor(3);
  });
  connect(Command1, &QPushButton::clicked, this, &QWidget::close);
  OrdenTabulador::SigueLaPantalla(*this);
}

bool ListaMaestros::GridVacio() const { return EsGridVacio(*modelo_); }

void ListaMaestros::CargaCompleta() {
  try {
    Carga(QString(), QString(), true);
  } catch (const ErrorBD& e) {
    // The session may come without a message service, in which case a failed load passes silently.
    if (sesion_.mensajes) sesion_.mensajes->Muestra(QStringLiteral("No se pudo leer la lista: ") + e.texto, kTituloAplicacion, Icono::Critico);
  }
  // Reached after a failed load too. It starts no search, since nothing here is connected to the
  // combo.
  cmbBuscar->setCurrentIndex(0);
}

// The first load hangs on these events and not on the constructor, where the derived class does
// not exist yet and the pure virtual Carga could not be called. A window that is shown and
// activated loads twice.
bool ListaMaestros::event(QEvent* e) {
  // Filled when shown as well: inside the main window's area a form is not
  // activated while the main window already is.
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) CargaCompleta();
  // The base class must still get the event, or the window would lose its normal handling of it.
  return QWidget::event(e);
}
