#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/numeros/Decimal.h"

class Conexion;

// The statements of the document import: the window's lists, the series check
// and the catalog reads of the row checks. Values are bound parameters; table and
// column names come only from the constants of this area.
class AlmacenImportacion {
public:
  explicit AlmacenImportacion(Conexion& c) : c_(c) {}

  // The "sucursal" of every SUCURSALES row, in the database's order.
  QStringList Sucursales();
  // SERIE (NULL as empty text) of the CLAFIEL rows of the branch (untrimmed) and kind.
  QStringList Series(const QString& sucursal, const QString& tipoDocumento);
  // The series of the CLAFIEL row of branch, kind and series (NULLs as empty text).
  std::optional<QString> SerieValida(const QString& sucursal, const QString& tipoDocumento, const QString& serie);

  // The extra elements of the company record.
  struct Extras {
    struct Elemento {
      std::optional<bool> activo;  // null flag: nothing set
      QString texto;
    };
    Elemento garantia, servicio, promocion, cupon, pagare;
    std::optional<int> desgloce;
  };
  Extras LeeExtras();

  // The key column of the first row whose `columnas` (any of them) equals the
  // value, case and accents aside; nothing when none.
  std::optional<QString> BuscaClave(const char* tabla, const char* clave, std::initializer_list<const char*> columnas,
                                    const QString& valor);

  struct Tasa {
    QString rangoOFijo, traslado, retencion;
    Decimal maximo;
  };
  // The rate rows of a tax and factor type.
  std::vector<Tasa> Tasas(const QString& impuesto, const QString& factor);
  // The UUID of the stored document (NULL as empty text); nothing when there is none.
  std::optional<QString> UUIDDocumento(const QString& serie, qint64 folio);

private:
  Conexion& c_;
};
