/*
 * Builds a whole addenda form from a DefinicionAddenda and answers the hooks of FormaAddenda with
 * the functions and data found there. The constructor creates the inputs, the optional line table
 * and the capture grids. A search passes through AntesDeBuscar, which clears, and TrasBuscar,
 * which loads; a store passes through ValidaPropios and then Lineas, which hands the captured
 * values and grid rows to the definition's builder. Inputs are found by object name through
 * controles_, so the names in a definition tie its fields, loaders and checks together.
 */
#include "addenda/forms/FormaCampos.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>

#include <QLineEdit>

#include "addenda/forms/CamposAddenda.h"
#include "addenda/forms/RejillaAddenda.h"
#include "addenda/forms/frmAddendaAsofarma.h"
#include "addenda/forms/frmAddendaSanofi.h"
#include "addenda/TextoAddenda.h"
#include "platform/db/Conexion.h"
#include "platform/numeros/Formato.h"
#include "platform/ui/Twips.h"

// The definition is kept by reference and must outlive the form.
FormaCampos::FormaCampos(Sesion& sesion, const DefinicionAddenda& definicion, QWidget* padre)
    : FormaAddenda(sesion, definicion.objeto, QString::fromUtf8(definicion.titulo), QStringLiteral("Datos Serie - Folio "),
                   padre),
      def_(definicion) {
  // The fields go in boxes: the form's first one, then one per group named; a
  // box of many fields lays them in two columns, and several boxes stand in two columns.
  std::vector<std::pair<QString, std::vector<const CampoFormaAddenda*>>> cajas;
  // The first field opens the form's own box even if it names a group. A field without a group
  // joins the latest box, and a group named again after another one opens a second box. Groups
  // none, A, A, none, B give three boxes: the first field, the next three under A, and the last
  // under B.
  for (const CampoFormaAddenda& c : def_.campos) {
    if (c.tipo == CampoFormaAddenda::Tipo::Rejilla) continue;
    const QString grupo = c.grupo ? QString::fromUtf8(c.grupo) : QString();
    if (cajas.empty()) cajas.push_back({QString::fromUtf8(def_.marco), {}});
    else if (c.grupo && (cajas.size() == 1 || cajas.back().first != grupo)) cajas.push_back({grupo, {}});
    cajas.back().second.push_back(&c);
  }
  auto* columnas = new QHBoxLayout;
  // Both columns are made without a parent. They must end up either in `columnas` or deleted, as
  // happens below.
  QVBoxLayout* lados[2] = {new QVBoxLayout, new QVBoxLayout};
  int alto[2] = {0, 0};
  for (size_t i = 0; i < cajas.size(); ++i) {
    auto* marco = new QGroupBox(cajas[i].first, this);
    marco->setObjectName(i == 0 ? QStringLiteral("marcoAddenda") : QStringLiteral("marco%1").arg(i));
    if (i == 0) {
      QFont n = marco->font();
      n.setBold(true);
      marco->setFont(n);
    }
    std::vector<std::pair<QString, QWidget*>> pares;
    for (const CampoFormaAddenda* c : cajas[i].second) {
      QWidget* w = CreaCampo(*c, marco);
      w->setFont(font());
      w->setMinimumWidth(cajas.size() == 1 && cajas[0].second.size() <= 8 ? 260 : 180);
      controles_[QLatin1String(c->objeto)] = w;
      pares.push_back({QString::fromUtf8(c->etiqueta), w});
    }
    const int n = int(pares.size());
    DisponCampos(marco, new QGridLayout(marco), pares, n > 8 ? 2 : 1);
    if (cajas.size() == 1) {
      cuerpo->addWidget(marco);
      break;
    }
    // Each box goes to the shorter side, the left one on a tie, counting its fields plus one for
    // the frame. Boxes of 5, 3, 2 and 4 fields go left (6), right (4), right (7) and left (11).
    const int lado = alto[1] < alto[0] ? 1 : 0;
    lados[lado]->addWidget(marco);
    alto[lado] += n + 1;
  }
  if (cajas.size() > 1) {
    for (QVBoxLayout* l : lados) {
      l->addStretch(1);
      columnas->addLayout(l, 1);
    }
    cuerpo->addLayout(columnas);
  } else {
    // With a single box, already in `cuerpo`, or with none, these layouts were given to no one, so
    // nothing else would free them.
    delete columnas;
    delete lados[0];
    delete lados[1];
  }
  // MSFGFactura stays null in forms that don't show the lines, which is why the other methods test
  // it first.
  if (def_.muestraLineas) {
    MSFGFactura = new QTableWidget(1, 6, this);
    MSFGFactura->setObjectName(QStringLiteral("MSFGFactura"));
    MSFGFactura->setHorizontalHeaderLabels({QStringLiteral("Artículo"), QStringLiteral("Descripción"),
                                            QStringLiteral("Cantidad"), QStringLiteral("Unidad"),
                                            QStringLiteral("PrecioSinIva"), QStringLiteral("ImporteSinIva")});
    const int anchos[] = {1200, 2500, 800, 800, 1200, 1200};
    for (int i = 0; i < 6; ++i) MSFGFactura->setColumnWidth(i, TwipsAPixeles(anchos[i]));
    MSFGFactura->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFGFactura->setMinimumHeight(140);
    cuerpo->addWidget(MSFGFactura);
  }
  // Two grids stand side by side.
  auto* filaRejillas = new QHBoxLayout;
  for (const DefinicionRejilla& r : def_.rejillas) {
    // The grid gets a function rather than the values, so its own checks read the form's inputs as
    // they are when a line is added.
    rejillas.push_back(new RejillaAddenda(sesion_, r, [this] { return Valores(); }, this));
    filaRejillas->addWidget(rejillas.back());
  }
  cuerpo->addLayout(filaRejillas);
}

// Gives null for an unknown name and also for a grid check, which has no input of its own.
QWidget* FormaCampos::Control(const QString& objeto) const {
  const auto i = controles_.find(objeto);
  return i == controles_.end() ? nullptr : i->second;
}

RejillaAddenda* FormaCampos::Rejilla(const QString& objeto) const {
  for (RejillaAddenda* r : rejillas)
    if (r->tabla->objectName() == objeto) return r;
  return nullptr;
}

void FormaCampos::FijaValor(const QString& objeto, const QString& valor) { FijaTextoCampo(Control(objeto), valor); }

// Fields without an input are left out of the result rather than given as empty.
ValoresAddenda FormaCampos::Valores() const {
  ValoresAddenda v;
  for (const CampoFormaAddenda& c : def_.campos)
    if (QWidget* w = Control(QLatin1String(c.objeto))) v[QLatin1String(c.objeto)] = TextoCampo(c, w);
  return v;
}

void FormaCampos::AntesDeBuscar() {
  if (MSFGFactura) {
    MSFGFactura->clearContents();
    MSFGFactura->setRowCount(1);
  }
  // A search drops a line taken by "Modificar"; the grid it loads starts empty.
  for (RejillaAddenda* r : rejillas) r->SueltaModificacion();
  // Only the first grid is loaded by a search, so only that one is emptied; lines captured in the
  // others outlast it.
  if (def_.cargaRejilla && !rejillas.empty()) rejillas.front()->Vacia();
}

// Loads in three steps: the inputs, the line table, the first grid. A loader without a value
// refuses the document before any input is touched. A database error is shown and also gives
// false, which makes cmdBuscar_Click drop the document, though what was filled before the error
// stays on screen.
bool FormaCampos::TrasBuscar() {
  try {
    if (def_.carga) {
      const auto valores = def_.carga(sesion_, documento_);
      if (!valores) return false;
      for (auto i = valores->begin(); i != valores->end(); ++i) FijaValor(i.key(), i.value());
    }
    if (MSFGFactura) {
      const auto lineas = def_.lineasMostradas ? def_.lineasMostradas(sesion_, documento_) : LineasDocumento(sesion_, documento_);
      // At least one row is kept, blank when the document has no lines; ValidaPropios relies on
      // this when it judges a single row.
      MSFGFactura->setRowCount(std::max<int>(1, int(lineas.size())));
      int fila = 0;
      for (const LineaDocumentoAddenda& l : lineas) {
        const QString celdas[] = {l.articulo,
                                  l.descripcion,
                                  l.cantidad.TextoMinimo(),
                                  l.unidad,
                                  FormatoMascara(l.precio, QStringLiteral("#0.000000")),
                                  FormatoMascara(l.importe, QStringLiteral("#0.000000"))};
        // The table owns the new item and deletes the one it replaces.
        for (int c = 0; c < 6; ++c) MSFGFactura->setItem(fila, c, new QTableWidgetItem(celdas[c]));
        ++fila;
      }
      AjustaColumnas(MSFGFactura);
    }
    if (def_.cargaRejilla && !rejillas.empty()) rejillas.front()->Carga(def_.cargaRejilla(sesion_, documento_));
  } catch (const ErrorBD& e) {
    Avisa(e.texto);
    return false;
  }
  return true;
}

// Goes through the fields in the order of the definition and stops at the first problem, so the
// user gets one message at a time. Unreadable numbers are refused even in fields that aren't
// required.
bool FormaCampos::ValidaPropios() {
  using Tipo = CampoFormaAddenda::Tipo;
  for (const CampoFormaAddenda& c : def_.campos) {
    if (c.tipo == Tipo::Numero)
      if (auto* l = qobject_cast<QLineEdit*>(Control(QLatin1String(c.objeto))))
        if (const QString aviso = AvisoNumeroIlegible(*l); !aviso.isEmpty()) {
          Avisa(aviso);
          l->setFocus();
          return false;
        }
    if (!c.requerido) continue;
    bool vacio = false;
    if (c.tipo == Tipo::Rejilla) {
      // The name is looked for among the capture grids first. If it is none of them, the check
      // falls to the line table, and without that table the field passes.
      if (RejillaAddenda* r = Rejilla(QLatin1String(c.objeto))) vacio = r->EsVacia();
      else if (MSFGFactura) {
        // Two rows or more can only come from real lines. A single row may be the blank one, so
        // its cells decide.
        vacio = MSFGFactura->rowCount() <= 1;
        for (int k = 0; vacio && k < MSFGFactura->columnCount(); ++k)
          if (auto* i = MSFGFactura->item(0, k); i && !i->text().trimmed().isEmpty()) vacio = false;
      }
    } else {
      // A text that Analiza can't read counts as zero here, and so as missing when the field has
      // no mask.
      const QString texto = TextoCampo(c, Control(QLatin1String(c.objeto)));
      // A number without mask counts as missing at zero; with one, only when emptied.
      vacio = c.tipo == Tipo::Numero && !c.mascara ? Decimal::Analiza(texto.trimmed()).value_or(Decimal()).EsCero()
                                                    : texto.isEmpty();
    }
    if (vacio) {
      Avisa(QString::fromUtf8(c.requerido));
      return false;
    }
  }
  return true;
}

// The rows go to the builder grid by grid in the order of def_.rejillas, so that order is part of
// what the builder depends on. After a database error the empty list stops the store.
QStringList FormaCampos::Lineas() {
  std::vector<FilasAddenda> filas;
  for (RejillaAddenda* r : rejillas) filas.push_back(r->Filas());
  try {
    return def_.lineas(sesion_, documento_, Valores(), filas);
  } catch (const ErrorBD& e) {
    Avisa(e.texto);
    return {};
  }
}

// Definitions are told apart by address, not by content, so a copy of one would get the generic
// form. The forms with a class of their own are given no definition here.
FormaCampos* CreaFormaAddenda(Sesion& sesion, const DefinicionAddenda& definicion, QWidget* padre) {
  if (&definicion == &DefinicionSanofi()) return new frmAddendaSanofi(sesion, padre);
  if (&definicion == &DefinicionAsofarma()) return new frmAddendaAsofarma(sesion, padre);
  auto* f = new FormaCampos(sesion, definicion, padre);
  if (&definicion == &DefinicionPilgrims()) {
    // The supplier number starts as the installation's; the reference is the document's own.
    f->FijaValor(QStringLiteral("txtProveedor"), AjusteAddenda(sesion, "ProveedorPilgrims"));
    // Both lookups depend on these exact names being in the definition; a rename there has to be
    // made here too. The disabled input can't be typed in, but code still sets and reads it.
    f->Rejilla(QStringLiteral("MSFGAddendaPilGrims"))->Entrada(QStringLiteral("txtReferencia"))->setEnabled(false);
  }
  return f;
}
