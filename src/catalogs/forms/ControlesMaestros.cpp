#include "catalogs/forms/ControlesMaestros.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>

#include "catalogs/ItemsCatalogo.h"
#include "catalogs/Maestros.h"
#include "platform/numeros/Formato.h"
#include "platform/ui/LetrasEspanol.h"
#include "platform/ui/Twips.h"

FiltroTeclasCatalogo::FiltroTeclasCatalogo(QWidget* caja, std::function<int(int)> filtro, bool mayusculas)
    : QObject(caja), filtro_(std::move(filtro)), mayusculas_(mayusculas) {}

bool FiltroTeclasCatalogo::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() != QEvent::KeyPress) return false;
  auto* tecla = static_cast<QKeyEvent*>(evento);
  const QString texto = tecla->text();
  if (texto.size() != 1 || texto[0].unicode() < 0x20 || (tecla->modifiers() & Qt::ControlModifier)) return false;
  int codigo = texto[0].unicode();
  if (mayusculas_) codigo = MayusculaTecla(codigo);
  codigo = FiltraConLetrasEspanol(filtro_, codigo);
  if (codigo == 0) return true;  // dropped
  if (codigo == texto[0].unicode()) return false;
  const QString nuevo{QChar(char16_t(codigo))};
  // An editable list takes the keys itself and hands them to its box.
  if (auto* combo = qobject_cast<QComboBox*>(objeto); combo && combo->lineEdit()) objeto = combo->lineEdit();
  if (auto* l = qobject_cast<QLineEdit*>(objeto)) l->insert(nuevo);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(objeto)) p->insertPlainText(nuevo);
  else return false;
  return true;
}

void FiltraTeclas(QWidget* caja, std::function<int(int)> filtro, bool mayusculas) {
  QWidget* destino = caja;
  if (auto* combo = qobject_cast<QComboBox*>(caja); combo && combo->lineEdit()) destino = combo->lineEdit();
  auto* f = new FiltroTeclasCatalogo(destino, std::move(filtro), mayusculas);
  destino->installEventFilter(f);
  // The keys typed into an editable list reach the list, not its box.
  if (destino != caja) caja->installEventFilter(f);
}

void CargaGrid(QTableView& grid, QStandardItemModel& modelo, const std::vector<ColumnaGrid>& columnas,
               const std::vector<QStringList>& filas) {
  modelo.clear();
  QStringList titulos;
  for (const auto& c : columnas) titulos << QString::fromUtf8(c.titulo);
  modelo.setHorizontalHeaderLabels(titulos);
  for (const QStringList& fila : filas) {
    QList<QStandardItem*> celdas;
    for (int i = 0; i < fila.size(); ++i) {
      const char* mascara = i < int(columnas.size()) ? columnas[i].mascara : nullptr;
      auto* item = new QStandardItem(mascara ? FormatoMascara(Decimal::De(fila[i]), QString::fromLatin1(mascara)) : fila[i]);
      item->setData(fila[i], Qt::UserRole);
      if (mascara) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      item->setEditable(false);
      celdas << item;
    }
    modelo.appendRow(celdas);
  }
  if (grid.model() != &modelo) grid.setModel(&modelo);
  for (int i = 0; i < int(columnas.size()); ++i) {
    grid.setColumnHidden(i, columnas[i].anchoTwips == 0);
    // The laid-out width, or what the caption and the values on screen need
    // when that is more: nothing shows cut.
    if (columnas[i].anchoTwips > 0) {
      const int valores = static_cast<const QAbstractItemView&>(grid).sizeHintForColumn(i);
      grid.setColumnWidth(i, std::max({TwipsAPixeles(columnas[i].anchoTwips), valores,
                                       grid.horizontalHeader()->sectionSizeHint(i)}));
    }
  }
  if (!filas.empty()) grid.setCurrentIndex(modelo.index(0, 0));
}

QString CeldaActual(const QTableView& grid, int columna) {
  if (!grid.model() || grid.model()->rowCount() == 0) return {};
  const int fila = grid.currentIndex().isValid() ? grid.currentIndex().row() : 0;
  return grid.model()->index(fila, columna).data(Qt::UserRole).toString();
}

void AgregaFila(QGridLayout& rejilla, const QString& etiqueta, QWidget* control) {
  const int fila = rejilla.rowCount();
  // A row without caption takes no room of its own while its control is hidden.
  if (!etiqueta.isEmpty()) rejilla.addWidget(new QLabel(etiqueta), fila, 0);
  rejilla.addWidget(control, fila, 1);
}

void VaciaComboSinEventos(QComboBox& combo) {
  const QSignalBlocker b(&combo);
  combo.clear();
  combo.setEditText(QString());
}

void AgregaFactoresSinEventos(Conexion& c, QComboBox& txtTipoFactor, const QString& tipoImpuesto) {
  const QSignalBlocker b(&txtTipoFactor);
  txtTipoFactor.addItems(FactoresPorTipo(c, tipoImpuesto));
  txtTipoFactor.setCurrentIndex(-1);
  txtTipoFactor.setEditText(QString());
}
