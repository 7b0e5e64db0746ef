#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

#include "common/Pruebas.h"
#include "platform/numeros/Decimal.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"

// A test database with the document tables, a session on it, the SAT test
// certificate EKU9003173C9 in the session's data folder and the catalog rows the
// fixtures use.
class EntornoCfdi {
public:
  EntornoCfdi();
  Sesion sesion;
  MensajesGrabados mensajes;
  Conexion& con() { return *con_; }
  // A series with the test key and certificate (key password kept encrypted).
  void AgregaSerie(const QString& serie, const QString& tipoDocumento, const QString& noCertificado,
                   const QString& passwordLlave = QStringLiteral("12345678a"));

private:
  BaseDatosPrueba bd_;
  std::unique_ptr<Conexion> con_;
  std::unique_ptr<ConfiguracionInstalacion> instalacion_;
};

using Columnas = std::vector<std::pair<QString, QVariant>>;
// Inserts one row naming its columns.
void Fila(Conexion& con, const QString& tabla, const Columnas& columnas);
// A decimal parameter.
QVariant D(const char* texto);
QDateTime F(const char* isoTexto);

// The rows of the edited real documents (see tests/data/cfdi/README.md).
void CargaFacturaReal(EntornoCfdi& e);      // series "O", folio 52375239
void CargaFacturaValida(EntornoCfdi& e);    // series "", folio 1087
void CargaPago20(EntornoCfdi& e);           // series "P", folio 15

// The SAT's CFDI 4.0 original-string transform applied to an XML text (libxslt).
QString CadenaSat(const QByteArray& xml);
// Validation against cfdv40.xsd and Pagos20.xsd (libxml2); "" when valid, else the errors.
QString ErroresEsquema(const QByteArray& xml);
QByteArray LeeDato(const QString& relativo);
