#include "catalogs/forms/CombosCatalogo.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

#include "catalogs/CatalogosSat.h"
#include "catalogs/ItemsCatalogo.h"
#include "platform/sesion/Sesion.h"

namespace {

QStringList Items(const QComboBox& combo) {
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  return items;
}

void Selecciona(QComboBox& combo, int indice) {
  if (indice >= 0) combo.setCurrentIndex(indice);
}

void Vacia(QComboBox& combo) {
  combo.clear();
  if (combo.isEditable()) combo.setEditText(QString());
}

// Appends items without making a choice: a combo that had none keeps none (Qt
// would select the first item added to an empty combo).
void Agrega(QComboBox& combo, const QStringList& items) {
  const QSignalBlocker bloqueo(combo);
  const int previo = combo.currentIndex();
  const QString texto = combo.currentText();
  combo.addItems(items);
  combo.setCurrentIndex(previo);
  if (combo.isEditable()) combo.setEditText(texto);
}

void Rellena(QComboBox& combo, const QStringList& items) {
  Vacia(combo);
  Agrega(combo, items);
}

// Writes a shown text without selecting anything.
void MuestraTexto(QComboBox& combo, const QString& texto) {
  if (combo.isEditable()) {
    combo.setCurrentIndex(-1);
    combo.setEditText(texto);
  } else {
    combo.setCurrentIndex(combo.findText(texto));
  }
}

// The list narrowed by another box keeps the value it shows (filled from a client,
// chosen or typed): the item where the new list holds it, else the text as it
// stood, which the SAT's rules judge at "Generar". Nothing shown is dropped.
void RellenaConservando(QComboBox& combo, const QStringList& items) {
  const QString mostrado = combo.currentText();
  Rellena(combo, items);
  if (mostrado.isEmpty()) return;
  // What the box showed comes back without a new choice: no handler runs again.
  const QSignalBlocker bloqueo(combo);
  const int i = combo.findText(mostrado);
  if (i >= 0) combo.setCurrentIndex(i);
  else MuestraTexto(combo, mostrado);
}

// A remembered key that is no catalog key leaves its box as typed: the box's own
// check names it, and nothing typed goes without a word.
void ReMuestraClaves(Sesion& s, QComboBox& uso, QComboBox& regimen) {
  const auto muestra = [](QComboBox& combo, const QString& texto) {
    if (!texto.isEmpty()) MuestraTexto(combo, texto);
  };
  if (!s.sClaveUsoCFDI.isEmpty()) muestra(uso, TraeTextoUsoCFDI(*s.oConexion, s.sClaveUsoCFDI));
  if (!s.sClaveRegimenReceptor.isEmpty()) muestra(regimen, TraeTextoRegimenFiscal(*s.oConexion, s.sClaveRegimenReceptor));
}

}  // namespace

QString ObtenerClaveCombo(const QComboBox& combo, const QString& delimitador, int ancho) {
  return ObtenerClaveTexto(combo.currentText(), delimitador, ancho);
}

void SeleccionaItemPorClaveODescripcion(QComboBox& combo, const QString& valor, const QString& delimitador, int ancho) {
  if (ancho != -1) return;
  Selecciona(combo, IndicePorClaveODescripcion(Items(combo), valor, delimitador));
}

void SeleccionaItemPorClaveGuion(const QString& clave, QComboBox& combo) {
  for (int i : IndicesPorClaveGuion(Items(combo), clave)) combo.setCurrentIndex(i);
}

QString ObtenerClaveComboEspacio(const QComboBox& combo, int ancho) { return ClaveEspacio(combo.currentText(), ancho); }

QString ObtenerDescripcionComboEspacio(const QComboBox& combo, int) { return DescripcionEspacio(combo.currentText()); }

void SeleccionaItemPorClaveEspacio(QComboBox& combo, const QString& valor, int) {
  if (combo.count() == 0) {
    if (combo.isEditable()) combo.setEditText(valor);
    return;
  }
  Selecciona(combo, IndicePorClaveEspacio(Items(combo), valor));
}

void SeleccionaItemPorTexto(QComboBox& combo, const QString& texto) { Selecciona(combo, IndicePorTexto(Items(combo), texto)); }

bool EsGridVacio(const QAbstractItemModel& m) {
  if (m.rowCount() > 1) return false;
  if (m.rowCount() == 0) return true;
  for (int col = 0; col < m.columnCount(); ++col)
    if (!m.index(0, col).data().toString().trimmed().isEmpty()) return false;
  return true;
}

void LlenaCombo(Conexion& c, QComboBox& combo, Lista lista) {
  const ListaCatalogo l = CargaLista(c, lista);
  if (l.vaciaPrimero) Vacia(combo);
  Agrega(combo, l.items);
  if (l.defecto >= 0) combo.setCurrentIndex(combo.count() - int(l.items.size()) + l.defecto);
}

#define TRAMELOX_RELLENO(nombre, lista) \
  void nombre(Sesion& s, QComboBox& combo) { LlenaCombo(*s.oConexion, combo, Lista::lista); }
TRAMELOX_RELLENO(LlenaComboFormaPagoP, FormaPagoP)
TRAMELOX_RELLENO(LlenaComboMonedaP, MonedaP)
TRAMELOX_RELLENO(LlenaComboAduanaPartida, AduanaPartida)
TRAMELOX_RELLENO(LlenaComboPatentePartida, PatentePartida)
TRAMELOX_RELLENO(LlenaComboRegimenReceptorFactura, RegimenReceptorFactura)
TRAMELOX_RELLENO(LlenaComboExportacionFactura, ExportacionFactura)
TRAMELOX_RELLENO(LlenaComboPeriodicidadFactura, PeriodicidadFactura)
TRAMELOX_RELLENO(LlenaComboMesesFactura, MesesFactura)
TRAMELOX_RELLENO(LlenaComboFormaPagoFactura, FormaPagoFactura)
TRAMELOX_RELLENO(LlenaComboMonedaFactura, MonedaFactura)
TRAMELOX_RELLENO(LlenaComboMetodoPagoFactura, MetodoPagoFactura)
TRAMELOX_RELLENO(LlenaComboTipoRelacionFactura, TipoRelacion)
TRAMELOX_RELLENO(LlenaComboTipoRelacionPago, TipoRelacion)
TRAMELOX_RELLENO(LlenaComboUsoCFDIFactura, UsoCFDIFactura)
TRAMELOX_RELLENO(LlenaComboObjetoImpPartida, ObjetoImpPartida)
TRAMELOX_RELLENO(LlenaComboTasaOCuotaPartida, TasaOCuotaPartida)
TRAMELOX_RELLENO(LlenaComboTipoFactorPartida, TipoFactorPartida)
TRAMELOX_RELLENO(LlenaComboImpuestoPartida, ImpuestoPartida)
TRAMELOX_RELLENO(LlenaComboTipoCadenaPago, TipoCadenaPago)
TRAMELOX_RELLENO(LlenaComboExportacion, Exportacion)
TRAMELOX_RELLENO(LlenaComboImpuesto, Impuesto)
TRAMELOX_RELLENO(LlenaComboMoneda, Moneda)
TRAMELOX_RELLENO(LlenaComboMetodoPago, MetodoPago)
TRAMELOX_RELLENO(LlenaComboObjetoImp, ObjetoImp)
#undef TRAMELOX_RELLENO

// Both country combos get the same items; the default is set in the country combo
// first, then in the fiscal-residence combo.
static void LlenaDosPaises(Sesion& s, QComboBox& pais, QComboBox& residencia, Lista lista) {
  const ListaCatalogo l = CargaLista(*s.oConexion, lista);
  for (QComboBox* c : {&residencia, &pais}) Agrega(*c, l.items);
  if (l.defecto < 0) return;
  pais.setCurrentIndex(pais.count() - int(l.items.size()) + l.defecto);
  residencia.setCurrentIndex(residencia.count() - int(l.items.size()) + l.defecto);
}

void LlenaCombosPaisFactura(Sesion& s, QComboBox& txtResidenciaFiscal, QComboBox& txtPais) {
  LlenaDosPaises(s, txtPais, txtResidenciaFiscal, Lista::PaisFactura);
}

void LlenaCombosPais(Sesion& s, QComboBox& pais, QComboBox& residenciaFiscal) {
  LlenaDosPaises(s, pais, residenciaFiscal, Lista::Pais);
}

void LlenaComboTipoComprobanteFactura(Sesion& s, QComboBox& txtTipoDeComprobante, const QComboBox& cmbDocumento) {
  Vacia(txtTipoDeComprobante);
  for (const QString& item : TiposComprobante(*s.oConexion, cmbDocumento.currentText(), VarianteTipoComprobante::Factura)) {
    MuestraTexto(txtTipoDeComprobante, item);
    Agrega(txtTipoDeComprobante, {item});
  }
}

void LlenaComboTipoComprobante(Sesion& s, QComboBox& tipoComprobante, const QComboBox& documento) {
  Rellena(tipoComprobante, TiposComprobante(*s.oConexion, documento.currentText(), VarianteTipoComprobante::Carga));
}

void LlenaComboTipoComprobantePorDocumento(Sesion& s, const QComboBox& documento, QComboBox& tipoComprobante) {
  Vacia(tipoComprobante);
  for (const QString& item : TiposComprobante(*s.oConexion, documento.currentText(), VarianteTipoComprobante::PorDocumento)) {
    Agrega(tipoComprobante, {item});
    MuestraTexto(tipoComprobante, item);
  }
}

void LlenaComboMesesPorPeriodicidad(Sesion& s, QComboBox& txtMeses, const QString& periodicidad) {
  Rellena(txtMeses, MesesPorPeriodicidad(*s.oConexion, periodicidad));
}

void LlenaComboRegimenFiscal(Sesion& s, QComboBox& combo, const QString& regimenes) {
  QStringList items = CargaLista(*s.oConexion, Lista::RegimenFiscal).items;
  if (!regimenes.trimmed().isEmpty()) {
    QStringList claves;
    for (const auto& k : regimenes.split(QLatin1Char(','))) claves << k.trimmed();
    QStringList filtrados;
    for (const auto& i : items)
      if (claves.contains(ObtenerClaveTexto(i))) filtrados << i;
    items = filtrados;
  }
  Rellena(combo, items);
}

void LlenaComboUsoCFDI(Sesion& s, QComboBox& combo, const QString& regimen) {
  Rellena(combo, UsosPorRegimen(*s.oConexion, regimen.trimmed()));
}

void FiltraUsoCFDIPorRegimen(Sesion& s, QComboBox& txtUsoCFDI, QComboBox& txtRegimenFiscalReceptor, const QString& regimen) {
  if (!s.sClaveRegimenReceptor.isEmpty() || txtRegimenFiscalReceptor.currentText().isEmpty())
    RellenaConservando(txtUsoCFDI, UsosPorRegimen(*s.oConexion, regimen));
  ReMuestraClaves(s, txtUsoCFDI, txtRegimenFiscalReceptor);
}

void FiltraRegimenPorUsoCFDI(Sesion& s, QComboBox& txtUsoCFDI, QComboBox& txtRegimenFiscalReceptor, const QString& uso) {
  if (!s.sClaveUsoCFDI.isEmpty() || txtUsoCFDI.currentText().isEmpty())
    RellenaConservando(txtRegimenFiscalReceptor, RegimenesPorUso(*s.oConexion, uso));
  ReMuestraClaves(s, txtUsoCFDI, txtRegimenFiscalReceptor);
}
