/*
 * Keeps the invoice lines in c.oPartidas in step with their tax and customs rows in the scratch
 * tables. Adding or changing a line first draws the folios it lacks, then writes the rows, then
 * updates the buffer, and last gives back a folio left without rows. The control number ties a
 * buffer line to its rows; the position in the buffer cannot, since it shifts when an earlier line
 * is deleted. The lines of a capture share one folio per table, and 0 means that none is drawn.
 */
#include "capture/partidas/LineasFactura.h"

#include <algorithm>

#include "catalogs/ItemsCatalogo.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

namespace {

const Decimal kLimiteDocumento = Decimal::De(QStringLiteral("9999999999999.99"));
const QString kObjetoConImpuestos = QStringLiteral("02");

// The user name is trimmed here for all scratch work, so rows are written and looked up under the
// same QUIEN even if the session's name carries outer spaces.
AlmacenPartidas Almacen(Sesion& s) { return AlmacenPartidas(*s.oConexion, s.sUsuario.trimmed()); }

// Works on a copy, so the dialog's own row keeps its full precision while the stored one has six
// decimals.
ImpuestoPartida Redondeado(ImpuestoPartida i) {
  i.base = i.base.Redondea(6);
  i.tasa = i.tasa.Redondea(6);
  i.importe = i.importe.Redondea(6);
  return i;
}

// Customs office key and concatenated number of a row; an office that is not in
// the catalog gives an empty key.
QString Concatenado(AlmacenPartidas& a, const AduanaPartida& r) {
  const QString clave = a.ClaveAduana(r.aduana.trimmed()).value_or(QString());
  return PedimentoConcatenado(r.fecha, clave, r.patente, r.numero);
}

// The folios a line needs, drawn before its transaction starts.
void PreparaFolios(Sesion& s, CapturaPartidas& c, bool conImpuestos, bool conAduanas) {
  // A folio already drawn is kept: replacing it would lose the number under which the rows of
  // earlier lines are stored.
  if (conImpuestos && c.FolioTempImpuestos == 0) c.FolioTempImpuestos = TomaFolioTemp(s, TablaTemporal::Impuestos);
  if (conAduanas && c.FolioTempAduanas == 0) c.FolioTempAduanas = TomaFolioTemp(s, TablaTemporal::Aduanas);
}

void DevuelveFolios(Sesion& s, CapturaPartidas& c) {
  DevuelveFolioSiVacio(s, TablaTemporal::Impuestos, c.FolioTempImpuestos);
  DevuelveFolioSiVacio(s, TablaTemporal::Aduanas, c.FolioTempAduanas);
}

// Stored PARTIDA numbers of the line that the dialog no longer lists.
template <typename Fila>
std::vector<int> Quitadas(const std::vector<Fila>& guardadas, const std::vector<Fila>& actuales,
                          const std::vector<int>& eliminadas) {
  // Starts from the rows the dialog reports as removed and adds the stored ones it no longer
  // lists, each once. With 1, 2 and 3 stored, 1 and a new row listed and 2 reported, the result is
  // 2, 3.
  std::vector<int> v = eliminadas;
  for (const auto& g : guardadas) {
    const bool sigue = std::any_of(actuales.begin(), actuales.end(), [&](const Fila& a) { return a.partida == g.partida; });
    if (!sigue && std::find(v.begin(), v.end(), g.partida) == v.end()) v.push_back(g.partida);
  }
  return v;
}

}  // namespace

int TomaFolioTemp(Sesion& s, TablaTemporal t) { return Almacen(s).ReservaFolio(t); }

void DevuelveFolioSiVacio(Sesion& s, TablaTemporal t, int& folio) {
  if (folio == 0) return;
  AlmacenPartidas a = Almacen(s);
  if (a.TieneFilas(t, folio)) return;
  a.LiberaFolio(t, folio);
  folio = 0;
}

bool AgregaPartida(Sesion& s, CapturaPartidas& c, const PartidaCapturada& p, const QString& documento,
                   const Decimal& totalActual) {
  // A sum of exactly 9999999999999.99 still passes; one cent more is refused.
  if (totalActual + p.linea.importe > kLimiteDocumento) {
    s.mensajes->Muestra(kMensajeMontoExcedido, QStringLiteral("YOQFAC"), Icono::Informacion);
    return false;
  }
  LineaPartida linea = p.linea;
  linea.control = c.partidaID + 1;
  linea.descripcion = DescripcionLineaAgregada(p.linea.descripcion, p.porcentajeDescuento, p.linea.descuento,
                                               documento == kFacturaGlobal);
  const bool conImpuestos = linea.objetoImp == kObjetoConImpuestos && !p.impuestos.empty();
  PreparaFolios(s, c, conImpuestos, !p.aduanas.empty());
  {
    AlmacenPartidas a = Almacen(s);
    Transaccion t(*s.oConexion);
    if (conImpuestos) {
      // The control number is new and has no rows yet, so numbering starts at 1 and ignores any
      // PARTIDA the dialog's rows carry.
      int n = 0;
      for (const auto& i : p.impuestos) a.InsertaImpuesto(c.FolioTempImpuestos, linea.control, ++n, Redondeado(i));
    }
    int n = 0;
    for (const auto& r : p.aduanas) a.InsertaAduana(c.FolioTempAduanas, linea.control, ++n, r, Concatenado(a, r));
    t.Confirma();
  }
  c.partidaID = linea.control;
  c.oPartidas.push_back(linea);
  DevuelveFolios(s, c);
  return true;
}

void ModificaPartida(Sesion& s, CapturaPartidas& c, int fila, const PartidaCapturada& p) {
  LineaPartida linea = p.linea;
  // The control number comes from the buffer, not from the dialog's line, so the stored rows stay
  // attached to the line.
  const int control = c.oPartidas.at(fila).control;
  linea.control = control;
  const bool conImpuestos = linea.objetoImp == kObjetoConImpuestos;
  PreparaFolios(s, c, conImpuestos && !p.impuestos.empty(), !p.aduanas.empty());
  {
    AlmacenPartidas a = Almacen(s);
    Transaccion t(*s.oConexion);
    if (c.FolioTempImpuestos != 0) {
      // Has to be read before the inserts below. New rows still carry partida 0 in the dialog's
      // list, so if they were read back as stored they would count as dropped and be deleted.
      const auto guardados = a.ImpuestosDeLinea(c.FolioTempImpuestos, control);
      // Without the key "02" the list is empty, which makes Quitadas return all the stored taxes
      // of the line.
      const std::vector<ImpuestoPartida> actuales = conImpuestos ? p.impuestos : std::vector<ImpuestoPartida>{};
      for (const auto& i : actuales) {
        // A number other than 0 marks a row that came from the table; 0 marks one added in the
        // dialog.
        if (i.partida != 0) {
          a.ActualizaImpuesto(c.FolioTempImpuestos, control, i.partida, Redondeado(i));
        } else {
          // Asked again for each new row, because the insert before it has raised the highest
          // number.
          const int n = a.SiguientePartida(TablaTemporal::Impuestos, c.FolioTempImpuestos, control);
          a.InsertaImpuesto(c.FolioTempImpuestos, control, n, Redondeado(i));
        }
      }
      for (int q : Quitadas(guardados, actuales, conImpuestos ? p.impuestosEliminados : std::vector<int>{}))
        a.BorraFila(TablaTemporal::Impuestos, c.FolioTempImpuestos, control, q);
    }
    if (c.FolioTempAduanas != 0) {
      const auto guardadas = a.AduanasDeLinea(c.FolioTempAduanas, control);
      for (const auto& r : p.aduanas) {
        if (r.partida != 0) {
          a.ActualizaAduana(c.FolioTempAduanas, control, r.partida, r, Concatenado(a, r));
        } else {
          const int n = a.SiguientePartida(TablaTemporal::Aduanas, c.FolioTempAduanas, control);
          a.InsertaAduana(c.FolioTempAduanas, control, n, r, Concatenado(a, r));
        }
      }
      for (int q : Quitadas(guardadas, p.aduanas, p.aduanasEliminadas))
        a.BorraFila(TablaTemporal::Aduanas, c.FolioTempAduanas, control, q);
    }
    t.Confirma();
  }
  c.oPartidas.at(fila) = linea;
  DevuelveFolios(s, c);
}

void EliminaPartida(Sesion& s, CapturaPartidas& c, int fila) {
  const int antes = c.Partida();
  // An index outside the buffer deletes nothing.
  if (antes > 0 && fila >= 0 && fila < antes) {
    const int control = c.oPartidas.at(fila).control;
    AlmacenPartidas a = Almacen(s);
    {
      Transaccion t(*s.oConexion);
      if (c.FolioTempImpuestos != 0) a.BorraLinea(TablaTemporal::Impuestos, c.FolioTempImpuestos, control);
      if (c.FolioTempAduanas != 0) a.BorraLinea(TablaTemporal::Aduanas, c.FolioTempAduanas, control);
      t.Confirma();
    }
    c.oPartidas.erase(c.oPartidas.begin() + fila);
    DevuelveFolios(s, c);
  }
  // Tests the count from before the deletion: 1 means that the last line has just gone, while 2
  // leaves one line and shows nothing.
  if (antes < 2)
    s.mensajes->Muestra(QStringLiteral("No existen partidas en la factura"), QStringLiteral("YOQFAC (validando partidas)"),
                        Icono::Informacion);
}

// The rows keep their PARTIDA, which has to come back unchanged for ModificaPartida to update them
// instead of inserting them anew. With a folio of 0 the list stays empty and no query runs.
PartidaGuardada LeePartida(Sesion& s, const CapturaPartidas& c, int fila) {
  PartidaGuardada g;
  g.linea = c.oPartidas.at(fila);
  AlmacenPartidas a = Almacen(s);
  if (c.FolioTempImpuestos != 0) g.impuestos = a.ImpuestosDeLinea(c.FolioTempImpuestos, g.linea.control);
  if (c.FolioTempAduanas != 0) g.aduanas = a.AduanasDeLinea(c.FolioTempAduanas, g.linea.control);
  return g;
}
