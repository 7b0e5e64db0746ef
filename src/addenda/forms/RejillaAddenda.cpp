/*
 * A capture grid: inputs above, a table of lines below, and buttons that move data between them.
 * Agregar checks the inputs and writes them as a new line, or over the line that Modificar took
 * up; Carga fills the table from outside and Filas reads it back. iNumPartidas counts the real
 * lines, because the table keeps one blank row when it has none. iModoModifica and
 * iRenglonModifica remember a line being changed, and whatever adds, removes or clears lines must
 * drop them.
 */
#include "addenda/forms/RejillaAddenda.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "addenda/forms/CamposAddenda.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/Twips.h"

RejillaAddenda::RejillaAddenda(Sesion& sesion, const DefinicionRejilla& definicion,
                               std::function<ValoresAddenda()> forma, QWidget* padre)
    : QGroupBox(QString::fromUtf8(definicion.marco), padre), sesion_(sesion), def_(definicion), forma_(std::move(forma)) {
  auto* columna = new QVBoxLayout(this);
  auto* fila = new QHBoxLayout;
  auto* f = new QGridLayout;
  std::vector<std::pair<QString, QWidget*>> pares;
  for (const CampoFormaAddenda& c : def_.campos) {
    QWidget* w = CreaCampo(c, this);
    w->setMinimumWidth(120);
    pares.push_back({QString::fromUtf8(c.etiqueta), w});
    entradas_[QLatin1String(c.objeto)] = w;
  }
  fila->addLayout(f, 1);
  DisponCampos(this, f, pares, pares.size() > 6 ? 2 : 1);
  auto* botones = new QVBoxLayout;
  // A definition without an object name for a button leaves that button out, and its pointer is
  // then null.
  auto boton = [&](const DefinicionRejilla::Boton& b, void (RejillaAddenda::*accion)()) -> QPushButton* {
    if (!b.objeto) return nullptr;
    auto* p = new QPushButton(QString::fromUtf8(b.texto), this);
    p->setObjectName(QLatin1String(b.objeto));
    connect(p, &QPushButton::clicked, this, accion);
    botones->addWidget(p);
    return p;
  };
  cmdAgregar = boton(def_.agregar, &RejillaAddenda::Agregar);
  cmdModificar = boton(def_.modificar, &RejillaAddenda::Modificar);
  cmdEliminar = boton(def_.eliminar, &RejillaAddenda::Eliminar);
  botones->addStretch(1);
  fila->addLayout(botones);
  columna->addLayout(fila);

  // The row made here is the blank one that the first added line will take.
  tabla = new QTableWidget(1, int(def_.columnas.size()), this);
  tabla->setObjectName(QLatin1String(def_.objeto));
  QStringList encabezados;
  int ancho = 0;
  for (int i = 0; i < int(def_.columnas.size()); ++i) {
    encabezados << QString::fromUtf8(def_.columnas[i].first);
    tabla->setColumnWidth(i, TwipsAPixeles(def_.columnas[i].second));
    ancho += TwipsAPixeles(def_.columnas[i].second);
  }
  tabla->setHorizontalHeaderLabels(encabezados);
  tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabla->setSelectionMode(QAbstractItemView::SingleSelection);
  // The width follows the columns up to a limit: columns of 600 pixels in all ask for 640, columns
  // of 900 for 760.
  tabla->setMinimumSize(std::min(ancho + 40, 760), 110);
  columna->addWidget(tabla);
  for (const QString& nota : def_.notas) {
    auto* l = new QLabel(nota, this);
    l->setWordWrap(true);
    columna->addWidget(l);
  }
}

QWidget* RejillaAddenda::Entrada(const QString& objeto) const {
  const auto i = entradas_.find(objeto);
  return i == entradas_.end() ? nullptr : i->second;
}

void RejillaAddenda::FijaEntrada(const QString& objeto, const QString& valor) { FijaTextoCampo(Entrada(objeto), valor); }

ValoresAddenda RejillaAddenda::Entradas() const {
  ValoresAddenda v;
  for (const CampoFormaAddenda& c : def_.campos) v[QLatin1String(c.objeto)] = TextoCampo(c, Entrada(QLatin1String(c.objeto)));
  return v;
}

// `numero` is the line's number counted from 1, for definitions that build their own cells.
// Otherwise there is one cell per field, in field order.
QStringList RejillaAddenda::CeldasDe(const ValoresAddenda& entradas, int numero) const {
  if (def_.celdas) return def_.celdas(entradas, numero);
  QStringList l;
  for (const CampoFormaAddenda& c : def_.campos) l << entradas.value(QLatin1String(c.objeto));
  return l;
}

// Rows count from 1, as iNumPartidas does, and columns from 0. A cell never written has no item
// and reads as empty.
QString RejillaAddenda::Celda(int fila, int columna) const {
  const QTableWidgetItem* i = tabla->item(fila - 1, columna);
  return i ? i->text() : QString();
}

void RejillaAddenda::FijaCelda(int fila, int columna, const QString& texto) {
  tabla->setItem(fila - 1, columna, new QTableWidgetItem(texto));
}

void RejillaAddenda::LimpiaEntradas() {
  for (const CampoFormaAddenda& c : def_.campos) ReiniciaCampo(c, Entrada(QLatin1String(c.objeto)));
}

void RejillaAddenda::Agregar() {
  const ValoresAddenda entradas = Entradas();
  if (def_.revisa) {
    ValoresAddenda todo = forma_ ? forma_() : ValoresAddenda();
    // The grid's inputs go in last, so where the form has a field of the same name, the grid's
    // text is the one checked.
    todo.insert(entradas);
    if (const auto falta = def_.revisa(todo)) {
      sesion_.mensajes->Muestra(falta->first, kTituloAplicacion, Icono::Critico);
      // The named input may belong to the grid or, since the check sees the form's values too, to
      // any other part of the window.
      if (QWidget* w = Entrada(falta->second)) w->setFocus();
      else if (QWidget* w = window()->findChild<QWidget*>(falta->second)) w->setFocus();
      return;
    }
  }
  // The row is checked against the present count, so a stale number leads to a new line instead of
  // a write outside the lines.
  if (iModoModifica == 1 && iRenglonModifica >= 1 && iRenglonModifica <= iNumPartidas) {
    const QStringList celdas = CeldasDe(entradas, iRenglonModifica);
    for (int c = def_.primeraCelda; c < celdas.size(); ++c) FijaCelda(iRenglonModifica, c, celdas[c]);
  } else {
    // The first line takes the blank row, so the table grows only from the second on: one line
    // leaves 1 row, two lines make 2.
    if (iNumPartidas > 0) tabla->setRowCount(tabla->rowCount() + 1);
    ++iNumPartidas;
    const QStringList celdas = CeldasDe(entradas, iNumPartidas);
    for (int c = 0; c < celdas.size(); ++c) FijaCelda(iNumPartidas, c, celdas[c]);
  }
  SueltaModificacion();
  if (def_.limpiaTrasAgregar) LimpiaEntradas();
  AjustaColumnas(tabla);
}

// Field i is read from column primeraCelda + i, so a definition whose lines can be changed must
// lay its cells out in that order. The line stays in the table until Agregar writes over it.
void RejillaAddenda::Modificar() {
  SueltaModificacion();
  // Without lines the upper bound below would be -1, and std::clamp is undefined when the bounds
  // are crossed.
  if (iNumPartidas <= 0) return;
  const int fila = std::clamp(tabla->currentRow(), 0, iNumPartidas - 1) + 1;
  for (int i = 0; i < int(def_.campos.size()); ++i)
    FijaEntrada(QLatin1String(def_.campos[i].objeto), Celda(fila, def_.primeraCelda + i));
  iModoModifica = 1;
  iRenglonModifica = fila;
}

void RejillaAddenda::Eliminar() {
  // Removing a row shifts the ones below it, so a remembered line number could point to another
  // line.
  SueltaModificacion();
  // The last line is cleared rather than removed, which keeps the blank row. The same message
  // appears whether there was one line or none.
  if (iNumPartidas < 2) {
    Vacia();
    sesion_.mensajes->Muestra(QString::fromUtf8(def_.sinLineas), QString::fromUtf8(def_.tituloSinLineas),
                              Icono::Informacion);
    return;
  }
  tabla->removeRow(std::clamp(tabla->currentRow(), 0, iNumPartidas - 1));
  --iNumPartidas;
}

void RejillaAddenda::Vacia() {
  SueltaModificacion();
  tabla->clearContents();
  tabla->setRowCount(1);
  iNumPartidas = 0;
}

// Replaces the lines instead of adding to them. Cells go in from column 0, without the
// definition's check or its cell builder.
void RejillaAddenda::Carga(const FilasAddenda& filas) {
  Vacia();
  for (const QStringList& f : filas) {
    if (iNumPartidas > 0) tabla->setRowCount(tabla->rowCount() + 1);
    ++iNumPartidas;
    for (int c = 0; c < f.size(); ++c) FijaCelda(iNumPartidas, c, f[c]);
  }
  AjustaColumnas(tabla);
}

// Reads up to iNumPartidas, not the table's row count, so the blank row of an empty grid never
// reaches the builders.
FilasAddenda RejillaAddenda::Filas() const {
  FilasAddenda f;
  for (int r = 1; r <= iNumPartidas; ++r) {
    QStringList celdas;
    for (int c = 0; c < tabla->columnCount(); ++c) celdas << Celda(r, c);
    f.push_back(celdas);
  }
  return f;
}

// A single line whose cells are all blank counts as empty too; with two or more, their contents
// are not looked at.
bool RejillaAddenda::EsVacia() const {
  if (iNumPartidas == 0) return true;
  if (iNumPartidas > 1) return false;
  for (int c = 0; c < tabla->columnCount(); ++c)
    if (!Celda(1, c).trimmed().isEmpty()) return false;
  return true;
}

// Columns only widen: one of 80 pixels whose contents need 60 goes back to 80, and one whose
// contents need 120 stays at 120.
void AjustaColumnas(QTableWidget* tabla) {
  for (int c = 0; c < tabla->columnCount(); ++c) {
    const int ancho = tabla->columnWidth(c);
    tabla->resizeColumnToContents(c);
    if (tabla->columnWidth(c) < ancho) tabla->setColumnWidth(c, ancho);
  }
  // The grid grows with its columns, up to a width that fits the screen.
  int total = tabla->verticalHeader()->width() + 4;
  for (int c = 0; c < tabla->columnCount(); ++c) total += tabla->columnWidth(c);
  // The minimum never shrinks. From 640, a total of 1100 raises it to 900, and a later total of
  // 500 leaves it there.
  tabla->setMinimumWidth(std::max(tabla->minimumWidth(), std::min(total, 900)));
  // Makes the window's layout take up the new minimum at once instead of at the next event.
  if (QLayout* l = tabla->window()->layout()) l->activate();
}
