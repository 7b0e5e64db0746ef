#include "capture/emision/EscrituraConFolio.h"

FolioEscrito EscribeConFolio(Conexion& con, const EscrituraConFolio& e) {
  for (int intento = 1;; ++intento) {
    int folio = 0;
    bool encabezado = false;
    try {
      Transaccion t(con);
      folio = e.reserva();
      QString rechazo = e.escribe(folio, &encabezado);
      if (!rechazo.isEmpty()) return FolioEscrito{0, std::move(rechazo), std::nullopt};
      t.Confirma();
      return FolioEscrito{folio, {}, std::nullopt};
    } catch (const ErrorBD& error) {
      bool ocupado = false;
      try {
        ocupado = !encabezado && folio > 0 && intento < e.intentos && e.existe(folio);
      } catch (const ErrorBD&) {
      }
      if (!ocupado) return FolioEscrito{0, {}, error};
    }
  }
}
