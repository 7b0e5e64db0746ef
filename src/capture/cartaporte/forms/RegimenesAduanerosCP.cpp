#include "capture/cartaporte/forms/RegimenesAduanerosCP.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "capture/cartaporte/CatalogosCP.h"
#include "capture/cartaporte/forms/ControlesSubformaCP.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

RegimenesAduanerosCP::RegimenesAduanerosCP(Sesion& sesion, QWidget* padre)
    : QGroupBox(padre), sesion_(sesion) {
  setObjectName(QStringLiteral("FrameRegimenesAduaneros"));
  CmbRegimenAduanero = Combo(this, "CmbRegimenAduanero", false);
  CmdAgregarRegimen = Nuevo<QPushButton>(this, "CmdAgregarRegimen");
  CmdAgregarRegimen->setText(QString::fromUtf8("Agregar Régimen"));
  CmdEliminarRegimen = Nuevo<QPushButton>(this, "CmdEliminarRegimen");
  CmdEliminarRegimen->setText(QString::fromUtf8("Eliminar Régimen"));
  GridRegimenes = Rejilla(this, "GridRegimenes", 1300);
  GridRegimenes->setColumnCount(2);
  GridRegimenes->setHorizontalHeaderLabels({QStringLiteral("Clave"), QString::fromUtf8("Descripción")});
  GridRegimenes->horizontalHeader()->setStretchLastSection(true);
  GridRegimenes->verticalHeader()->setVisible(false);
  GridRegimenes->setSelectionMode(QAbstractItemView::SingleSelection);
  // Four rows in sight; the list scrolls up to its ten.
  GridRegimenes->setMaximumHeight(GridRegimenes->horizontalHeader()->sizeHint().height() +
                                  4 * GridRegimenes->verticalHeader()->defaultSectionSize() + 4);
  auto* v = new QVBoxLayout(this);
  auto* fila = new QHBoxLayout;
  fila->addWidget(CmbRegimenAduanero, 1);
  fila->addWidget(CmdAgregarRegimen);
  fila->addWidget(CmdEliminarRegimen);
  v->addLayout(fila);
  v->addWidget(GridRegimenes);
  SubformaCP::FijaListaClaves(CmbRegimenAduanero, ListaComplemento::RegimenAduaneroCP);
  connect(CmdAgregarRegimen, &QPushButton::clicked, this, [this] { Agrega(); });
  connect(CmdEliminarRegimen, &QPushButton::clicked, this, [this] { Elimina(); });
}

void RegimenesAduanerosCP::LlenaCatalogo() {
  const QStringList items = CargaLista(*sesion_.oConexion, ListaComplemento::RegimenAduaneroCP).items;
  if (!items.isEmpty()) LlenaSinElegir(*CmbRegimenAduanero, QStringList{QString()} + items);
}

QStringList RegimenesAduanerosCP::Claves() const {
  QStringList claves;
  for (int i = 0; i < GridRegimenes->rowCount(); ++i)
    if (const QTableWidgetItem* c = GridRegimenes->item(i, 0)) claves << c->text();
  return claves;
}

void RegimenesAduanerosCP::PonClaves(const QStringList& claves) {
  GridRegimenes->setRowCount(0);
  for (const QString& clave : claves) {
    const int i = GridRegimenes->rowCount();
    GridRegimenes->insertRow(i);
    const QString descripcion = CatalogosCP::DescripcionRegimenAduanero(sesion_, clave);
    GridRegimenes->setItem(i, 0, new QTableWidgetItem(clave));
    GridRegimenes->setItem(i, 1, new QTableWidgetItem(descripcion));
  }
}

void RegimenesAduanerosCP::Muestra(const QString& texto) const {
  sesion_.mensajes->Muestra(texto, QString::fromUtf8("Regímenes Aduaneros"), Icono::Exclamacion);
}

bool RegimenesAduanerosCP::Agrega() {
  const QString fuera = SubformaCP::ClaveFueraDeCatalogo(sesion_, *CmbRegimenAduanero);
  if (!fuera.isEmpty()) {
    Muestra(fuera);
    return false;
  }
  const QString clave = ObtenerClaveComboEspacio(*CmbRegimenAduanero);
  QStringList claves = Claves();
  if (clave.isEmpty()) {
    Muestra(QString::fromUtf8("Elija un Régimen Aduanero de la lista antes de dar click en \"Agregar Régimen\"."));
    return false;
  }
  if (claves.size() >= kMaximo) {
    Muestra(QString::fromUtf8("Se pueden capturar a lo más %1 Regímenes Aduaneros; elimine uno para agregar %2.")
                .arg(kMaximo)
                .arg(clave));
    return false;
  }
  if (claves.contains(clave)) {
    Muestra(QString::fromUtf8("El Régimen Aduanero %1 ya está en la lista; cada régimen se captura una sola vez.").arg(clave));
    return false;
  }
  PonClaves(claves << clave);
  CmbRegimenAduanero->setCurrentIndex(CmbRegimenAduanero->count() > 0 ? 0 : -1);
  return true;
}

void RegimenesAduanerosCP::Elimina() {
  const int fila = GridRegimenes->currentRow();
  if (fila < 0 || fila >= GridRegimenes->rowCount()) {
    Muestra(QString::fromUtf8("Seleccione en la lista el Régimen Aduanero que desea eliminar."));
    return;
  }
  GridRegimenes->removeRow(fila);
}

QString RegimenesAduanerosCP::RegimenQueNoCorresponde(const QString& entradaSalida) const {
  if (entradaSalida.isEmpty()) return {};
  for (const QString& clave : Claves()) {
    const QString operacion = CatalogosCP::OperacionRegimenAduanero(sesion_, clave);
    if (operacion.isEmpty() || operacion.split(u',').contains(entradaSalida)) continue;
    return QString::fromUtf8("El Régimen Aduanero %1 es de %2 y no corresponde a la %3 de Mercancías; elimínelo de la lista "
                             "\"Regímenes Aduaneros\" o cambie \"Entrada o salida de Mercancías\".")
        .arg(clave, operacion, entradaSalida);
  }
  return {};
}
