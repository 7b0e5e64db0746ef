/*
 * Shows a searchable grid of keys and descriptions for one of two catalogs and writes the chosen
 * key into a text box of the calling form. The catalog name selects a row of a constant table,
 * which supplies the table and column names, the headings, the way descriptions are matched and
 * the name of the box to fill. The constructor lists the whole catalog; afterwards each change of
 * the search text queries the database and reloads the grid.
 */
#include "catalogs/forms/frmCatalogoClaves33.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "catalogs/AlmacenMaestros.h"
#include "catalogs/forms/ControlesMaestros.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"

namespace {

// Describes one searchable catalog. Supporting another takes a new row in kCatalogos, plus a
// QLineEdit on the calling form whose object name equals caja.
struct DefClaves {
  const char* catalogo;  // in capitals
  const char* tabla;
  const char* clave;
  const char* descripcion;
  const char* tituloClave;
  const char* tituloDescripcion;
  bool descripcionContiene;  // description search: anywhere (else: begins with)
  // May be null, as for CLAVEPRODSERV; it is handed to BuscaEnCatalogo as it is and used for
  // description searches only.
  const char* ordenDescripcion;
  const char* caja;  // box of the calling form that takes the key
};
constexpr DefClaves kCatalogos[] = {
    {"CLAVEPRODSERV", "CAT_CLAVEPRODSERV", "C_CLAVEPRODSERV", "DESCRIPCION", "ClaveProdServ", "Descripción", true, nullptr,
     "txtClaveProdServ"},
    {"CLAVEUNIDAD", "CAT_CLAVEUNIDAD", "C_CLAVEUNIDAD", "NOMBRE", "ClaveUnidad", "Nombre", false, "NOMBRE", "txtClaveUnidad"},
};
const QString kPorDescripcion = QStringLiteral("Buscar por Descripción");

// Ignores the case of the requested name and returns null for an unknown catalog, which callers
// must test. The pointer refers to the constant table, so it never dangles.
const DefClaves* Definicion(const QString& catalogo) {
  for (const auto& d : kCatalogos)
    if (catalogo.toUpper() == QLatin1String(d.catalogo)) return &d;
  return nullptr;
}

}  // namespace

frmCatalogoClaves33::frmCatalogoClaves33(Sesion& sesion, const QString& catalogo, QWidget* formulario, QWidget* padre)
    : QWidget(padre, Qt::Window), CATALOGO(catalogo), FORMULARIO(formulario), sesion_(sesion),
      modelo_(new QStandardItemModel(this)) {
  setObjectName(QStringLiteral("frmCatalogoClaves33"));
  setWindowTitle(QStringLiteral("Catálogo de Claves"));
  setFixedSize(TwipsAPixeles(7020), TwipsAPixeles(6810));
  cmbBuscarPor = new QComboBox(this);
  cmbBuscarPor->setObjectName(QStringLiteral("cmbBuscarPor"));
  cmbBuscarPor->setEditable(true);
  cmbBuscarPor->addItems({QStringLiteral("Buscar por Clave"), kPorDescripcion});
  // Changes only the visible text; the current index stays on the first entry. Busca compares
  // currentText, so the search starts out by description all the same.
  cmbBuscarPor->setEditText(kPorDescripcion);
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  DataGrid1 = new QTableView(this);
  DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
  DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
  cmdCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
  cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
  auto* busqueda = new QHBoxLayout;
  busqueda->addWidget(cmbBuscarPor);
  busqueda->addWidget(Text1, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(cmdAceptar);
  botones->addWidget(cmdCerrar);
  auto* principal = new QVBoxLayout(this);
  principal->addLayout(busqueda);
  principal->addWidget(DataGrid1, 1);
  principal->addLayout(botones);

  connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) { Busca(t, false); });
  connect(DataGrid1, &QTableView::doubleClicked, this, &frmCatalogoClaves33::cmdAceptar_Click);
  connect(cmdAceptar, &QPushButton::clicked, this, &frmCatalogoClaves33::cmdAceptar_Click);
  connect(cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
  // Has to run after the grid and the combo exist, since Busca uses both.
  Busca(QString(), true);
  OrdenTabulador::SigueLaPantalla(*this);
}

void frmCatalogoClaves33::Busca(const QString& texto, bool todo) {
  const DefClaves* d = Definicion(CATALOGO);
  if (!d) return;
  const std::vector<ColumnaGrid> columnas = {{d->tituloClave, 1500}, {d->tituloDescripcion, 4800}};
  std::vector<QStringList> filas;
  try {
    AlmacenMaestros a(*sesion_.oConexion);
    std::vector<FilaCatalogo> encontradas;
    if (todo) {
      encontradas = a.LeeCatalogo({d->tabla, d->clave, d->descripcion, nullptr});
    } else {
      // The text is escaped before the wildcards are added, so the added % signs keep their
      // meaning. Typing abc searches descriptions with %abc% in CLAVEPRODSERV and abc% in
      // CLAVEUNIDAD; a key search uses abc% in both.
      const QString escapado = Conexion::EscapaLike(texto);
      const bool porDescripcion = cmbBuscarPor->currentText() == kPorDescripcion;
      if (porDescripcion)
        encontradas = a.BuscaEnCatalogo(d->tabla, d->clave, d->descripcion, d->descripcion,
                                        (d->descripcionContiene ? QStringLiteral("%") : QString()) + escapado + QStringLiteral("%"),
                                        d->ordenDescripcion);
      else
        encontradas = a.BuscaEnCatalogo(d->tabla, d->clave, d->descripcion, d->clave, escapado + QStringLiteral("%"), nullptr);
    }
    for (const auto& f : encontradas) filas.push_back({f.clave, f.descripcion});
  } catch (const ErrorBD&) {
    // A catalog that cannot be read shows an empty grid.
  }
  CargaGrid(*DataGrid1, *modelo_, columnas, filas);
}

void frmCatalogoClaves33::cmdAceptar_Click() {
  const DefClaves* d = Definicion(CATALOGO);
  // FORMULARIO is a QPointer and turns null if the calling form is destroyed while this window is
  // open. With no rows, no form or no matching box, nothing is written and the window still
  // closes.
  if (d && FORMULARIO && modelo_->rowCount() > 0)
    if (auto* caja = FORMULARIO->findChild<QLineEdit*>(QString::fromLatin1(d->caja))) caja->setText(CeldaActual(*DataGrid1, 0));
  close();
}
