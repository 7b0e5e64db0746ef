#include "capture/FoliosTemp.h"

#include <algorithm>

#include "platform/db/Conexion.h"

namespace {

const QString kMaximoReservado = QStringLiteral("SELECT MAX(FOLIO_TEMP) FROM FOLIOS_TEMP WHERE TABLA = ? AND QUIEN = ?");
const QString kLibera = QStringLiteral("DELETE FROM FOLIOS_TEMP WHERE TABLA = ? AND QUIEN = ? AND FOLIO_TEMP = ?");
// Numbers another program of the same login takes first, each a try.
constexpr int kIntentos = 50;

}  // namespace

namespace FoliosTemp {

int Reserva(Conexion& con, const QString& quien, const QString& reserva, const QString& maximoEnTabla,
            const QString& fallo) {
  for (int intento = 0; intento < kIntentos; ++intento) {
    int maximo = con.Escalar(kMaximoReservado, {reserva, quien}).toInt();
    if (!maximoEnTabla.isEmpty()) maximo = std::max(maximo, con.Escalar(maximoEnTabla, {quien}).toInt());
    try {
      con.Inserta(QStringLiteral("FOLIOS_TEMP"), {"TABLA", "QUIEN", "FOLIO_TEMP", "CUANDO"},
                  {reserva, quien, maximo + 1, con.Ahora()});
      return maximo + 1;
    } catch (const ErrorBD&) {
      // The unique key refused it: another program of this login took the number.
    }
  }
  throw ErrorBD{fallo, QString()};
}

void Libera(Conexion& con, const QString& quien, const QString& reserva, int folio) {
  con.Ejecuta(kLibera, {reserva, quien, folio});
}

}  // namespace FoliosTemp
