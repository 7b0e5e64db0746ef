#include "capture/partidas/forms/PartidasEnFacturar.h"

#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "PartidasPrueba.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/frmFacturar.h"
#include "capture/partidas/forms/CajaNumerica.h"
#include "capture/partidas/forms/PartidasFacturar.h"
#include "schema/CreaBaseDatos.h"

namespace {

// The whole schema with the SAT catalogs the invoice form and the line dialog read.
struct BaseFactura {
  BaseDatosPrueba bd;
  std::unique_ptr<Conexion> con;
  MensajesGrabados mensajes;
  Sesion sesion;
  BaseFactura() {
    con = bd.Abre();
    CreaEsquemaCompleto(*con, QStringLiteral("ADMIN"), QStringLiteral("clave"));
    for (const auto& t : CatalogosFixture()) CargaCatalogo(*con, t);
    sesion.oConexion = con.get();
    sesion.mensajes = &mensajes;
    sesion.sUsuario = QStringLiteral("CAPTURISTA");
  }
};

int FilasImpuestos(Conexion& c) { return c.Escalar(QStringLiteral("SELECT COUNT(*) FROM TEMP_IMPUESTOS")).toInt(); }

TEST(PartidasEnFacturar, LineaAgregadaModificadaYBorradaEnLaFormaDeFactura) {
  BaseFactura b;
  frmFacturar f(b.sesion);
  f.Form_Load();
  f.cmbDocumento->setCurrentIndex(f.cmbDocumento->findText(QStringLiteral("Factura")));
  ASSERT_NE(f.partidas, nullptr);
  b.mensajes.mensajes.clear();

  f.cmdAgregar->click();
  frmDetFactura* d = f.partidas->Dialogo();
  ASSERT_NE(d, nullptr);
  d->txtDescripcion->setPlainText(QStringLiteral("SERVICIO"));
  d->tdbCantidad->FijaValor(Decimal(1));
  d->tdbPrecio->FijaValor(D("1000"));
  d->txtClaveProdServ->setText(QStringLiteral("01010101"));
  d->txtClaveUnidad->setText(QStringLiteral("E48"));
  EligeTextoCombo(d->txtTipoImpuesto, QStringLiteral("Traslado"));
  d->txtImpuesto->setEditText(QStringLiteral("IVA"));
  d->txtTipoFactor->setEditText(QStringLiteral("Tasa"));
  EligeTextoCombo(d->txtTasaOCuota, QStringLiteral("0.160000"));
  d->cmdAgregaImpuesto->click();
  d->cmdAceptar->click();
  ASSERT_TRUE(b.mensajes.mensajes.empty()) << b.mensajes.Textos().join(QLatin1Char('|')).toStdString();

  EXPECT_EQ(f.Partida, 1);
  EXPECT_EQ(f.partidaID, 1);
  EXPECT_EQ(f.FolioTempImpuestos, 1);
  EXPECT_EQ(f.partidaImpuesto, 1);
  EXPECT_EQ(f.MSFGfactura->item(0, 1)->text(), QStringLiteral("SERVICIO"));
  EXPECT_EQ(f.MSFGImpuestos->item(0, 3)->text(), QStringLiteral("IVA"));
  EXPECT_EQ(f.tdbSubtotal->Valor(), D("1000"));
  EXPECT_EQ(f.TDBTotalImpuestosTraslados->Valor(), D("160"));
  EXPECT_EQ(f.tdbTotal->Valor(), D("1160"));
  EXPECT_EQ(f.txtImporteLetra->text(), QStringLiteral("(UN MIL CIENTO SESENTA PESOS 00/100 M.N.)"));
  EXPECT_EQ(FilasImpuestos(*b.con), 1);
  f.TabControl->setCurrentIndex(f.TabControl->count() - 1);
  const QString captura = CarpetaTemporal() + QStringLiteral("/frmFacturar.png");
  f.grab().save(captura);
  GuardaArtefacto(captura, QStringLiteral("frmFacturar.png"));

  // Double-click: the dialog opens on the line; a second tax is added.
  d->close();
  emit f.MSFGfactura->cellDoubleClicked(0, 0);
  d = f.partidas->Dialogo();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->partidaDetImpuesto(), 1);
  EligeTextoCombo(d->txtTipoImpuesto, QStringLiteral("Retencion"));
  d->txtImpuesto->setEditText(QStringLiteral("ISR"));
  d->txtTipoFactor->setEditText(QStringLiteral("Tasa"));
  EligeTextoCombo(d->txtTasaOCuota, QStringLiteral("Rango"));
  d->tdbRangoTasaOCuota->setValue(0.1);
  d->cmdAgregaImpuesto->click();
  d->cmdAceptar->click();
  EXPECT_EQ(FilasImpuestos(*b.con), 2);
  EXPECT_EQ(f.partidaImpuesto, 2);
  EXPECT_EQ(f.TDBTotalImpuestosRetenidos->Valor(), D("100"));
  EXPECT_EQ(f.tdbTotal->Valor(), D("1060"));

  // A currency without decimals recomputes the totals and the words.
  f.txtMoneda->setCurrentIndex(f.txtMoneda->findText(QStringLiteral("JPY"), Qt::MatchStartsWith));
  EXPECT_EQ(f.txtImporteLetra->text(), QStringLiteral("UN MIL SESENTA 00/100 JPY"));

  f.MSFGfactura->setCurrentCell(0, 0);
  f.cmdEliminar->click();
  EXPECT_EQ(f.Partida, 0);
  EXPECT_EQ(f.FolioTempImpuestos, 0);
  EXPECT_EQ(FilasImpuestos(*b.con), 0);
  EXPECT_EQ(f.tdbTotal->Valor(), Decimal(0));
  EXPECT_EQ(b.mensajes.Textos(), QStringList{QStringLiteral("No existen partidas en la factura")});
}

}  // namespace
