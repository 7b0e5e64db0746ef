/*
 * Runs the cycle common to the addenda forms: search a document, check the capture, store the
 * lines, report and close. The constructor lays out the search frame, the empty `cuerpo` for the
 * derived form and the buttons. cmdBuscar_Click fills documento_, which the checks and the store
 * then work on, and the virtual methods are the points where a derived form joins in. Storing
 * needs an earlier search that found a document and was accepted by TrasBuscar.
 */
#include "addenda/forms/FormaAddenda.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/ControlesShell.h"
#include "shell/forms/CuerpoDesplazable.h"

namespace {

// The parent is passed last, after the other arguments, so T needs a constructor of that shape.
// The parent owns the result.
template <typename T, typename... A>
T* Control(QWidget* padre, const char* nombre, A&&... a) {
  auto* w = new T(std::forward<A>(a)..., padre);
  w->setObjectName(QLatin1String(nombre));
  return w;
}

}  // namespace

// Qt::Window makes the form a window of its own even with a parent, which still owns it. No
// virtual method is called here, as the derived part does not exist yet; derived constructors fill
// `cuerpo` afterwards.
FormaAddenda::FormaAddenda(Sesion& sesion, const char* objeto, const QString& titulo, const QString& tituloBusqueda,
                           QWidget* padre)
    : QWidget(padre, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      sesion_(sesion) {
  setObjectName(QLatin1String(objeto));
  OrdenTabulador::SigueLaPantalla(*this);
  setWindowTitle(titulo);
  auto* columna = new QVBoxLayout(this);
  // The search and the company's controls scroll; the buttons stay in view.
  auto* desplazable = new CuerpoDesplazable(this, "desplazableAddenda");
  QWidget* hoja = desplazable->widget();
  auto* interior = new QVBoxLayout(hoja);
  interior->setContentsMargins(0, 0, 0, 0);
  marcoBusqueda = Control<QGroupBox>(hoja, "marcoBusqueda", tituloBusqueda);
  auto* fila = new QHBoxLayout(marcoBusqueda);
  txtSerie = Control<QLineEdit>(marcoBusqueda, "txtSerie");
  txtFolio = Control<QLineEdit>(marcoBusqueda, "txtFolio");
  cmdBuscar = Control<QPushButton>(marcoBusqueda, "cmdBuscar", QStringLiteral("Buscar"));
  fila->addWidget(new QLabel(QStringLiteral("Serie"), marcoBusqueda));
  fila->addWidget(txtSerie);
  fila->addWidget(new QLabel(QStringLiteral("Folio:"), marcoBusqueda));
  fila->addWidget(txtFolio);
  fila->addWidget(cmdBuscar);
  interior->addWidget(marcoBusqueda);
  cuerpo = new QVBoxLayout;
  interior->addLayout(cuerpo, 1);
  columna->addWidget(desplazable, 1);
  auto* botones = new QHBoxLayout;
  cmdAlmacenar = Control<QPushButton>(this, "cmdAlmacenar", QStringLiteral("Guardar Addenda"));
  cmdSalir = Control<QPushButton>(this, "cmdSalir", QStringLiteral("&Salir"));
  botones->addStretch(1);
  botones->addWidget(cmdAlmacenar);
  botones->addWidget(cmdSalir);
  columna->addLayout(botones);

  AplicaReglaTeclas(txtFolio, {false, FiltraNumeros});
  AplicaReglaTeclas(txtSerie, {true, {}});
  connect(cmdBuscar, &QPushButton::clicked, this, &FormaAddenda::cmdBuscar_Click);
  connect(cmdAlmacenar, &QPushButton::clicked, this, &FormaAddenda::cmdAlmacenar_Click);
  connect(cmdSalir, &QPushButton::clicked, this, &FormaAddenda::cmdSalir_Click);
}

void FormaAddenda::Avisa(const QString& texto) {
  sesion_.mensajes->Muestra(texto, TextosAddenda::kValidando, Icono::Exclamacion);
}

bool FormaAddenda::Requerido(const QString& texto, const QString& nombre) {
  if (!texto.isEmpty()) return true;
  Avisa(QStringLiteral("El campo \"%1\" es requerido").arg(nombre));
  return false;
}

// Takes the boxes as they stand, and Existencia() tells which kind of document the form asks for.
DocumentoAddenda FormaAddenda::BuscaDocumento() {
  return MarcoAddenda::Busca(sesion_, txtSerie->text(), txtFolio->text(), Existencia());
}

void FormaAddenda::cmdBuscar_Click() {
  if (txtFolio->text().isEmpty()) {
    sesion_.mensajes->Muestra(MensajeSinFolio(), kTituloAplicacion, Icono::Ninguno);
    return;
  }
  // The last document is forgotten before the hook and the search run, so a search that fails
  // cannot leave the former one ready to be stored.
  documento_ = {};
  AntesDeBuscar();
  documento_ = BuscaDocumento();
  // TrasBuscar is asked only about a found document. Going past this line means that the form
  // refused it.
  if (!documento_.Encontrado() || TrasBuscar()) return;
  // The notice takes the document, so it must come before documento_ is cleared.
  MarcoAddenda::AvisaNoExiste(sesion_, documento_);
  documento_ = {};
}

// The folio is checked again because the box may have been emptied since the search. What gets
// stored is still documento_, not whatever the boxes say now.
bool FormaAddenda::ValidaCamposAddenda() {
  if (!documento_.Encontrado()) {
    Avisa(TextosAddenda::kBusque);
    return false;
  }
  if (txtFolio->text().isEmpty()) {
    Avisa(TextosAddenda::kFolioRequerido);
    return false;
  }
  return ValidaPropios();
}

void FormaAddenda::cmdAlmacenar_Click() {
  if (!ValidaCamposAddenda()) return;
  const QStringList lineas = Lineas();
  // An empty list ends the store without a message here; FormaCampos::Lineas, for one, returns it
  // after telling of a database error.
  if (lineas.isEmpty()) return;
  if (!MarcoAddenda::Almacena(sesion_, documento_, NombreAddenda(), lineas, trasBorrar)) return;
  // The rows are already stored at this point, so a false only holds back the success message and
  // the closing.
  if (!TrasAlmacenar()) return;
  sesion_.mensajes->Muestra(MensajeExito(), kTituloAplicacion, Icono::Ninguno);
  // Matters to a form that stays open: the table names go, while the rest of documento_ is kept.
  documento_.sTablaDoc.clear();
  documento_.sTablaDetalle.clear();
  if (CierraTrasAlmacenar()) close();
}
