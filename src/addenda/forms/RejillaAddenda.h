#pragma once
#include <QGroupBox>
#include <functional>
#include <map>

#include "addenda/DefinicionAddenda.h"

class QPushButton;
class QTableWidget;

// A capture grid of an addenda form with its line inputs and its "Agregar",
// "Modificar" and "Eliminar" buttons. An empty grid holds one blank row; a line
// taken by "Modificar" waits for the next "Agregar" and belongs to this grid only.
class RejillaAddenda : public QGroupBox {
  Q_OBJECT
public:
  // `forma` gives the form's own inputs for the definition's check before adding.
  RejillaAddenda(Sesion& sesion, const DefinicionRejilla& definicion, std::function<ValoresAddenda()> forma,
                 QWidget* padre);

  QTableWidget* tabla;
  QPushButton* cmdAgregar = nullptr;
  QPushButton* cmdModificar = nullptr;
  QPushButton* cmdEliminar = nullptr;
  int iNumPartidas = 0;
  int iModoModifica = 0;
  int iRenglonModifica = 0;  // from 1; 0 when none

  QWidget* Entrada(const QString& objeto) const;
  void FijaEntrada(const QString& objeto, const QString& valor);
  ValoresAddenda Entradas() const;

  void Agregar();
  void Modificar();
  void Eliminar();
  // Forgets a line taken by "Modificar".
  void SueltaModificacion() { iModoModifica = iRenglonModifica = 0; }
  // Leaves the blank row only (a taken line is forgotten too).
  void Vacia();
  void Carga(const FilasAddenda& filas);
  FilasAddenda Filas() const;
  // No line, or one whose cells are all blank.
  bool EsVacia() const;
  QString Celda(int fila, int columna) const;  // rows from 1
  void FijaCelda(int fila, int columna, const QString& texto);

private:
  void LimpiaEntradas();
  QStringList CeldasDe(const ValoresAddenda& entradas, int numero) const;

  Sesion& sesion_;
  const DefinicionRejilla& def_;
  std::function<ValoresAddenda()> forma_;
  std::map<QString, QWidget*> entradas_;
};

// Widens the columns whose texts or header do not fit.
void AjustaColumnas(QTableWidget* tabla);
