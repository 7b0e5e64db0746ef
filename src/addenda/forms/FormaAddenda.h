#pragma once
#include <QWidget>
#include <functional>

#include "addenda/MarcoAddenda.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
struct Sesion;

// What every addenda form of a stamped document shares: the series and folio
// boxes with their key filters, "Buscar", "Guardar Addenda" and "&Salir", the
// found document, the frame's checks and the store with the file rewrite. Each
// company's form adds its controls to `cuerpo` and gives its lines.
class FormaAddenda : public QWidget {
  Q_OBJECT
public:
  FormaAddenda(Sesion& sesion, const char* objeto, const QString& titulo, const QString& tituloBusqueda, QWidget* padre);

  QGroupBox* marcoBusqueda;
  QLineEdit* txtSerie;
  QLineEdit* txtFolio;
  QPushButton* cmdBuscar;
  QPushButton* cmdAlmacenar;
  QPushButton* cmdSalir;

  void cmdBuscar_Click();
  void cmdAlmacenar_Click();
  void cmdSalir_Click() { close(); }

  const DocumentoAddenda& Documento() const { return documento_; }
  // Runs right after the store's delete (tests make the store fail there).
  std::function<void()> trasBorrar;

protected:
  virtual QString NombreAddenda() const = 0;
  virtual QString MensajeExito() const = 0;
  virtual ExistenciaAddenda Existencia() const { return ExistenciaAddenda::Timbrado; }
  // The search behind "Buscar" once the folio box holds something.
  virtual DocumentoAddenda BuscaDocumento();
  virtual QString MensajeSinFolio() const { return QStringLiteral("Ingrese el Folio."); }
  // Before the search: the form forgets what it loaded of the last document.
  virtual void AntesDeBuscar() {}
  // After a search that found the document: the form loads what it shows of it;
  // false when the document is not one the form takes (the search then fails).
  virtual bool TrasBuscar() { return true; }
  // The company's own required fields, after the frame's; false after its message.
  virtual bool ValidaPropios() { return true; }
  // The company's lines, in printing order.
  virtual QStringList Lineas() = 0;
  // After the rows are stored and the file rewritten; false stops before the success message.
  virtual bool TrasAlmacenar() { return true; }
  virtual bool CierraTrasAlmacenar() const { return true; }

  // A required box: false, after "El campo "<nombre>" es requerido", when it is empty.
  bool Requerido(const QString& texto, const QString& nombre);
  void Avisa(const QString& texto);

  Sesion& sesion_;
  QVBoxLayout* cuerpo;
  DocumentoAddenda documento_;

private:
  bool ValidaCamposAddenda();
};
