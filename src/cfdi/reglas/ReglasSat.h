#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "cfdi/reglas/CatalogosReglas.h"
#include "platform/xml/DocumentoXml.h"

// A SAT rule a document breaks: the SAT's code, the SAT's own text (what a PAC
// answers), what a person reads (the field and what to do) and where it broke
// (the line, the good, the value found).
struct FallaRegla {
  QString codigo;
  QString textoSat;
  QString aviso;
  QString detalle;
};

class RevisionReglas;

// One published rule of the SAT (its matrices of errors and its standards): its
// code, its text as the SAT publishes it, the text a person reads (naming the
// field and what to do), and its check over the document's tree and the stored
// catalogs, which reports each place the rule breaks through RevisionReglas::Falla.
struct ReglaSat {
  const char* codigo;
  const char* textoSat;
  const char* aviso;
  void (*revisa)(RevisionReglas& r);
};

// The rules of one standard and the documents they apply to (the root of a CFDI
// or of a withholding document; a complement's rules find their complement in it).
struct ConjuntoReglas {
  const char* nombre;
  bool (*aplica)(const NodoXml& raiz);
  std::span<const ReglaSat> reglas;
};

// One document's check: its tree, the catalogs, the clock, and what broke. It
// keeps every catalog row it reads (and every key it found none for) for the
// rest of the check: the one store of them.
class RevisionReglas {
public:
  RevisionReglas(NodoXml raiz, CatalogosReglas& catalogos, QDateTime ahora)
      : raiz_(raiz), catalogos_(catalogos), ahora_(std::move(ahora)) {}

  const NodoXml& Raiz() const { return raiz_; }
  // The clock the document is checked against, in the issuer's local time as
  // the document writes its dates (the program's, or the PAC's at stamping).
  const QDateTime& Ahora() const { return ahora_; }
  // A date of the document ("AAAA-MM-DDThh:mm:ss", local time) on the clock's time zone; invalid when it is not one.
  QDateTime Fecha(const QString& texto) const;

  // The rule under way is broken at `detalle`.
  void Falla(const QString& detalle = {});

  // The row of `catalogo` keyed `clave`; nullopt when there is none. A catalog
  // with no rows at all is reported under the rule under way as one to import
  // (once per catalog), never taken as a pass.
  std::optional<FilaCatalogo> Fila(const CatalogoRegla& catalogo, const QString& clave);
  // Whether `clave` is a key of `catalogo`; true when the catalog has no rows,
  // which is reported as one to import.
  bool EnCatalogo(const CatalogoRegla& catalogo, const QString& clave);
  // Every row of `catalogo`; nullptr, reported, when it has none.
  const std::vector<FilaCatalogo>* Filas(const CatalogoRegla& catalogo);
  // Whether `catalogo` holds rows (with the columns its availability is told by filled); reported when not.
  bool Importado(const CatalogoRegla& catalogo) { return Disponible(catalogo, nullptr); }

  // What several rules read of the one document (its concepts, their sums), made
  // by `haz` the first time it is asked for under `clave` (the address of a
  // static of the caller's) and kept for the rest of the check.
  template <typename T, typename F>
  const T& Una(const void* clave, F&& haz) const {
    auto i = memo_.find(clave);
    if (i == memo_.end()) i = memo_.emplace(clave, std::make_shared<T>(haz())).first;
    return *static_cast<const T*>(i->second.get());
  }

  void Empieza(const ReglaSat& regla) { regla_ = &regla; }
  std::vector<FallaRegla>& Fallas() { return fallas_; }

private:
  struct Consultas;
  Consultas& Cache();
  // Whether `catalogo` holds rows, told by `fila` (a row it read, when it has
  // the columns the availability is told by) or else asked once; a catalog
  // without them is reported under the rule under way, once.
  bool Disponible(const CatalogoRegla& catalogo, const FilaCatalogo* fila);
  bool SabidoSinFilas(const CatalogoRegla& catalogo);
  void ReportaSinFilas(const CatalogoRegla& catalogo);
  // The row of `clave`, from the rows this check has read: a key of the document
  // asked for the first time brings in, in blocks, every value written in the
  // same attribute of the same element, so that a document's keys cost a few
  // statements, not one each.
  const std::optional<FilaCatalogo>& FilaLeida(const CatalogoRegla& catalogo, const QString& clave);
  NodoXml raiz_;
  CatalogosReglas& catalogos_;
  QDateTime ahora_;
  const ReglaSat* regla_ = nullptr;
  QSet<QString> sinCatalogo_;
  std::vector<FallaRegla> fallas_;
  mutable std::map<const void*, std::shared_ptr<void>> memo_;
  std::shared_ptr<Consultas> consultas_;
};

// The code under which a missing catalog is reported to a person (with the
// rule's code in its detail): no PAC answers it.
inline constexpr const char* kCodigoFaltaCatalogo = "CATALOGO";

// Every SAT rule that the document `xml` breaks (a CFDI 4.0 with Pagos 2.0,
// Comercio Exterior 2.0 and Carta Porte 3.1; a withholding 2.0 document),
// checked against `catalogos` at the clock `ahora`, in the tables' order. Empty
// when it breaks none or is no document these rules know; the addenda are the
// customer's and not checked.
std::vector<FallaRegla> RevisaReglasSat(const QByteArray& xml, CatalogosReglas& catalogos, const QDateTime& ahora);
std::vector<FallaRegla> RevisaReglasSat(const NodoXml& raiz, CatalogosReglas& catalogos, const QDateTime& ahora);

// Every table of rules the program runs, for the list of what they hold.
std::span<const ConjuntoReglas> ConjuntosReglasSat();

// One message for a person listing every broken rule with its code, where it
// broke and what to do; "" when none broke. `documento` names it ("el documento A 12").
QString MensajeReglasSat(const std::vector<FallaRegla>& fallas, const QString& documento);

class Conexion;
// The program's check of the bytes it is about to seal or send: the rules
// against the catalogs stored in `con`, at its clock; the message of
// MensajeReglasSat, or "" when the document breaks none.
QString RechazoReglasSat(Conexion& con, const QByteArray& xml, const QString& documento);
// The same of the document's tree `raiz`, already parsed.
QString RechazoReglasSat(Conexion& con, const NodoXml& raiz, const QString& documento);
// What goes before a document is sealed or sent: the SAT schemas (RevisaEsquemasSat),
// then, when they pass, the rules on the tree that check read the document into
// (the bytes are parsed once). Its message, or "" when the document passes both.
QString RechazoEsquemasYReglasSat(Conexion& con, const QByteArray& xml, const QString& documento);
