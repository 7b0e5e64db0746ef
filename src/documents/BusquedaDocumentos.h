#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <vector>

class Conexion;
struct TipoDocumento;

// The filters of the documents browser as the user left them.
struct FiltrosDocumentos {
  QString sucursal;           // cmbSucursal; empty: none chosen (every branch)
  const TipoDocumento* tipo = nullptr;  // cmbDocumento; null: none chosen
  QString nombre, rfc, serie; // txtNombreCliente, txtRFC, txtSerie (a blank " " entry is the empty series)
  int folio = 0;              // TDBFolio; 0 means any folio
  bool conFecha = false;      // CHKFECHA
  QDate desde, hasta;         // dtpfecha, dtpfechafin
};

// The columns of one listed document, in grid order.
enum ColumnaDocumentos {
  kColSerie, kColFolio, kColSerieReferencia, kColFolioReferencia, kColFecha, kColNombre, kColStatus, kColCorreo,
  kColSucursal, kColTotal, kColUUID, kColRFCReceptor, kColumnasDocumentos
};
struct ColumnaGridDocumentos {
  const char* titulo;
  int ancho;  // twips; 0 hides the column
};
const ColumnaGridDocumentos* ColumnasGridDocumentos();  // kColumnasDocumentos entries

// Which filter failed (ValidaFiltrosBusqueda), first failure wins.
enum class FallaFiltros { Ninguna, Sucursal, Tipo, SucursalYTipo, Fechas };
FallaFiltros ValidaFiltrosBusqueda(const FiltrosDocumentos& f);
QString TextoFallaFiltros(FallaFiltros falla);

// The rows a search found, each kept as one text holding its cells side by side
// and where each lies in it: a row costs one allocation instead of one per cell,
// to read and to let go, however long the list.
class FilasDocumentos {
public:
  size_t size() const { return filas_.size(); }
  bool empty() const { return filas_.empty(); }
  void clear() { filas_.clear(); }
  void Reserva(size_t filas) { filas_.reserve(filas); }
  // One cell of a row in range.
  QStringView Celda(size_t fila, int columna) const { return CeldaDe(filas_[fila], columna); }
  QStringList Celdas(size_t fila) const;  // the row's kColumnasDocumentos cells
  QStringList operator[](size_t fila) const { return Celdas(fila); }
  // The rows walked as lists of cells.
  class Iterador {
  public:
    Iterador(const FilasDocumentos* filas, size_t fila) : filas_(filas), fila_(fila) {}
    QStringList operator*() const { return filas_->Celdas(fila_); }
    Iterador& operator++() {
      ++fila_;
      return *this;
    }
    bool operator!=(const Iterador& otro) const { return fila_ != otro.fila_; }

  private:
    const FilasDocumentos* filas_;
    size_t fila_;
  };
  Iterador begin() const { return {this, 0}; }
  Iterador end() const { return {this, size()}; }
  void Agrega(const QStringList& celdas);  // a row of kColumnasDocumentos cells (fewer: the rest empty)

  // A row built cell by cell, in any column order: Empieza, then each cell's
  // text appended to Texto() between Abre and Cierra, then Termina.
  void Empieza(qsizetype capacidad);
  QString& Texto() { return nueva_.texto; }
  void Abre(int columna) { nueva_.inicio[size_t(columna)] = int(nueva_.texto.size()); }
  void Cierra(int columna) {
    nueva_.largo[size_t(columna)] = int(nueva_.texto.size()) - nueva_.inicio[size_t(columna)];
  }
  // A cell of the row being built, once closed.
  QStringView CeldaNueva(int columna) const { return CeldaDe(nueva_, columna); }
  void Termina() { filas_.push_back(std::move(nueva_)); }

private:
  struct Fila {
    QString texto;
    std::array<int, kColumnasDocumentos> inicio{}, largo{};
  };
  static QStringView CeldaDe(const Fila& f, int columna) {
    return QStringView(f.texto).mid(f.inicio[size_t(columna)], f.largo[size_t(columna)]);
  }
  std::vector<Fila> filas_;
  Fila nueva_;
};

// The documents of the branch and kind that pass the filters, each as its twelve
// cells, with the status word. Only documents with an electronic-data row are
// listed. Without optional filters they come by series and folio, with any of them
// by folio alone. Dates take the whole days: from the start of `desde` up to, not
// including, the start of the day after `hasta`. Throws ErrorBD.
FilasDocumentos BuscaDocumentos(Conexion& con, const FiltrosDocumentos& f);
