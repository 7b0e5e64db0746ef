#pragma once
#include <QString>

class QComboBox;
class QAbstractItemModel;
class Conexion;
struct Sesion;
enum class Lista;

// The catalog helpers that work on a combo box. Selecting an item by its index
// (setCurrentIndex: currentIndexChanged, the combo's "click") counts as the user's
// choice; writing the shown text of an editable combo (setEditText) selects nothing.

QString ObtenerClaveCombo(const QComboBox& combo, const QString& delimitador = QStringLiteral("-"), int ancho = -1);
void SeleccionaItemPorClaveODescripcion(QComboBox& combo, const QString& valor,
                                        const QString& delimitador = QStringLiteral("-"), int ancho = -1);
void SeleccionaItemPorClaveGuion(const QString& clave, QComboBox& combo);
QString ObtenerClaveComboEspacio(const QComboBox& combo, int ancho = -1);
QString ObtenerDescripcionComboEspacio(const QComboBox& combo, int ancho = -1);
void SeleccionaItemPorClaveEspacio(QComboBox& combo, const QString& valor, int ancho = -1);
void SeleccionaItemPorTexto(QComboBox& combo, const QString& texto);
// True when the list holds no record: no row, or one row whose cells are blank.
bool EsGridVacio(const QAbstractItemModel& modelo);

// Fills a combo with a catalog list (emptied first where the list says so) and
// selects its default item.
void LlenaCombo(Conexion& c, QComboBox& combo, Lista lista);

// The named fillers. Each takes the combo its form owns.
void LlenaComboFormaPagoP(Sesion& s, QComboBox& txtFormaDePagoP);
void LlenaComboMonedaP(Sesion& s, QComboBox& txtMonedaP);
void LlenaComboAduanaPartida(Sesion& s, QComboBox& txtAduana);
void LlenaComboPatentePartida(Sesion& s, QComboBox& txtPatente);
void LlenaComboRegimenReceptorFactura(Sesion& s, QComboBox& txtRegimenFiscalReceptor);
void LlenaComboExportacionFactura(Sesion& s, QComboBox& txtExportacion);
void LlenaComboPeriodicidadFactura(Sesion& s, QComboBox& txtPeriodicidad);
void LlenaComboMesesFactura(Sesion& s, QComboBox& txtMeses);
void LlenaComboFormaPagoFactura(Sesion& s, QComboBox& txtFormaPago);
void LlenaComboMonedaFactura(Sesion& s, QComboBox& txtMoneda);
void LlenaComboMetodoPagoFactura(Sesion& s, QComboBox& txtMetodoPago);
void LlenaComboTipoRelacionFactura(Sesion& s, QComboBox& txtTipoRelacion);
void LlenaComboTipoRelacionPago(Sesion& s, QComboBox& txtTipoRelacion);
void LlenaCombosPaisFactura(Sesion& s, QComboBox& txtResidenciaFiscal, QComboBox& txtPais);
void LlenaComboUsoCFDIFactura(Sesion& s, QComboBox& txtUsoCFDI);
void LlenaComboTipoComprobanteFactura(Sesion& s, QComboBox& txtTipoDeComprobante, const QComboBox& cmbDocumento);
void LlenaComboMesesPorPeriodicidad(Sesion& s, QComboBox& txtMeses, const QString& periodicidad);
void LlenaComboObjetoImpPartida(Sesion& s, QComboBox& txtObjetoImp);
void LlenaComboTasaOCuotaPartida(Sesion& s, QComboBox& txtTasaOCuota);
void LlenaComboTipoFactorPartida(Sesion& s, QComboBox& txtTipoFactor);
void LlenaComboImpuestoPartida(Sesion& s, QComboBox& txtImpuesto);

void LlenaCombosPais(Sesion& s, QComboBox& pais, QComboBox& residenciaFiscal);
void LlenaComboTipoCadenaPago(Sesion& s, QComboBox& combo);
void LlenaComboRegimenFiscal(Sesion& s, QComboBox& combo, const QString& regimenes);
void LlenaComboExportacion(Sesion& s, QComboBox& combo);
void LlenaComboTipoComprobante(Sesion& s, QComboBox& tipoComprobante, const QComboBox& documento);
void LlenaComboUsoCFDI(Sesion& s, QComboBox& combo, const QString& regimen);
void LlenaComboTipoComprobantePorDocumento(Sesion& s, const QComboBox& documento, QComboBox& tipoComprobante);
void LlenaComboImpuesto(Sesion& s, QComboBox& combo);
void LlenaComboMoneda(Sesion& s, QComboBox& combo);
void LlenaComboMetodoPago(Sesion& s, QComboBox& combo);
void LlenaComboObjetoImp(Sesion& s, QComboBox& combo);

// The regime and use filters of the invoice form: refill one list from the other
// and show again the remembered keys (sesion.sClaveRegimenReceptor,
// sesion.sClaveUsoCFDI) as shown texts.
void FiltraUsoCFDIPorRegimen(Sesion& s, QComboBox& txtUsoCFDI, QComboBox& txtRegimenFiscalReceptor, const QString& regimen);
void FiltraRegimenPorUsoCFDI(Sesion& s, QComboBox& txtUsoCFDI, QComboBox& txtRegimenFiscalReceptor, const QString& uso);
