#include "capture/complementos/forms/frmImpLocales.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "capture/forms/CajaNumero.h"
#include "catalogs/ItemsCatalogo.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"
#include "shell/ImporteLetra.h"

namespace {

const QString kTraslados = QStringLiteral("Traslados");
const QString kRetenciones = QStringLiteral("Retenciones");
const QString kEnEdicion =
    QStringLiteral("Está modificando una partida, asegurese de guardar la partida y vuelva a intentarlo");
const QString kFormatoImporte = QStringLiteral("$###,###,##0.00");

CajaNumero* Numero(QWidget* padre, const char* nombre, const QString& formato) {
  auto* c = new CajaNumero(padre);
  c->setObjectName(QString::fromLatin1(nombre));
  c->setFormato(formato);
  return c;
}

void Fija(CajaNumero* c, const Decimal& v) {
  const QSignalBlocker b(c);
  c->setValor(v);
}

}  // namespace

frmImpLocales::frmImpLocales(Sesion& sesion, int claveCaptura, FacturaImpLocales factura, QWidget* padre)
    : QWidget(padre, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), sesion_(sesion), clave_(claveCaptura),
      factura_(std::move(factura)) {
  setObjectName(QStringLiteral("frmImpLocales"));
  setWindowTitle(QStringLiteral("Impuestos Locales"));
  txtVersion = new QLineEdit(QStringLiteral("1.0"), this);
  txtVersion->setObjectName(QStringLiteral("txtVersion"));
  txtVersion->setToolTip(QStringLiteral("Dato fijo, debe ser el valor: 1"));
  txtVersion->setMaxLength(50);
  auto descripcion = [this](const char* nombre) {
    auto* t = new QLineEdit(QStringLiteral("_"), this);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setMaxLength(45);
    return t;
  };
  txtDescTraslados = descripcion("txtDescTraslados");
  TDBNTasaTraslados = Numero(this, "TDBNTasaTraslados", QStringLiteral("##0.00"));
  TDBNImporteTraslado = Numero(this, "TDBNImporteTraslado", QStringLiteral("###,###,##0.00"));
  cmdAgregarTraslados = new QPushButton(QStringLiteral("Agregar"), this);
  cmdAgregarTraslados->setObjectName(QStringLiteral("cmdAgregarTraslados"));
  txtDescRetencion = descripcion("txtDescRetencion");
  TDBNTasaRetencion = Numero(this, "TDBNTasaRetencion", QStringLiteral("##0.00####"));
  TDBNImporteRetencion = Numero(this, "TDBNImporteRetencion", QStringLiteral("###,###,##0.00"));
  cmdAgregarRetenciones = new QPushButton(QStringLiteral("Agregar"), this);
  cmdAgregarRetenciones->setObjectName(QStringLiteral("cmdAgregarRetenciones"));
  MSFGImpLocales = new QTableWidget(1, 5, this);
  MSFGImpLocales->setObjectName(QStringLiteral("MSFGImpLocales"));
  MSFGImpLocales->setHorizontalHeaderLabels({QString(), QStringLiteral("Tipo"), QStringLiteral("Descripcion"),
                                             QStringLiteral("Tasa"), QStringLiteral("Importe")});
  MSFGImpLocales->setColumnHidden(0, true);
  MSFGImpLocales->setColumnWidth(1, TwipsAPixeles(1380));
  for (int c = 2; c <= 4; ++c) MSFGImpLocales->setColumnWidth(c, TwipsAPixeles(1413));
  MSFGImpLocales->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFGImpLocales->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSFGImpLocales->verticalHeader()->hide();
  MSFGImpLocales->setMinimumWidth(TwipsAPixeles(1380 + 3 * 1413 + 400));
  TDBNTotalTraslados = Numero(this, "TDBNTotalTraslados", QStringLiteral("###,###,##0.00"));
  TDBNTotalRetencion = Numero(this, "TDBNTotalRetencion", QStringLiteral("###,###,##0.00"));
  for (CajaNumero* c : {TDBNTotalTraslados, TDBNTotalRetencion}) c->setReadOnly(true);
  cmdModificarPartida = new QPushButton(QStringLiteral("Modificar Partida"), this);
  cmdModificarPartida->setObjectName(QStringLiteral("cmdModificarPartida"));
  cmdEliminaParitda = new QPushButton(QStringLiteral("Eliminar Partida"), this);
  cmdEliminaParitda->setObjectName(QStringLiteral("cmdEliminaParitda"));
  cmdAlmacenar = new QPushButton(QStringLiteral("Guardar"), this);
  cmdAlmacenar->setObjectName(QStringLiteral("cmdAlmacenar"));
  cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
  cmdSalir->setObjectName(QStringLiteral("cmdSalir"));

  auto marco = [this](const QString& titulo, QLineEdit* d, CajaNumero* tasa, CajaNumero* importe, QPushButton* b) {
    auto* g = new QGroupBox(titulo, this);
    QFont f = g->font();
    f.setBold(true);
    g->setFont(f);
    auto* l = new QGridLayout(g);
    const std::pair<const char*, QWidget*> filas[] = {
        {"Descripcion: Traslados", d}, {"Tasa:", tasa}, {"Importe:", importe}};
    int i = 0;
    for (const auto& [etiqueta, control] : filas) {
      auto* e = new QLabel(QString::fromUtf8(etiqueta), g);
      e->setFont(QFont());
      control->setFont(QFont());
      l->addWidget(e, i, 0);
      l->addWidget(control, i++, 1);
    }
    b->setFont(QFont());
    l->addWidget(b, i, 1);
    return g;
  };
  auto* rejilla = new QGridLayout(this);
  rejilla->addWidget(new QLabel(QStringLiteral("Versión:"), this), 0, 0);
  rejilla->addWidget(txtVersion, 0, 1);
  rejilla->addWidget(marco(kTraslados, txtDescTraslados, TDBNTasaTraslados, TDBNImporteTraslado, cmdAgregarTraslados), 1,
                     0, 1, 2);
  rejilla->addWidget(
      marco(kRetenciones, txtDescRetencion, TDBNTasaRetencion, TDBNImporteRetencion, cmdAgregarRetenciones), 1, 2, 1, 2);
  auto* agregados = new QGroupBox(QStringLiteral("Agregados"), this);
  auto* a = new QGridLayout(agregados);
  a->addWidget(MSFGImpLocales, 0, 0, 1, 4);
  a->addWidget(new QLabel(QStringLiteral("Total Trasladados:"), agregados), 1, 0);
  a->addWidget(TDBNTotalTraslados, 1, 1);
  a->addWidget(new QLabel(QStringLiteral("Total Retenidos:"), agregados), 1, 2);
  a->addWidget(TDBNTotalRetencion, 1, 3);
  a->addWidget(cmdModificarPartida, 2, 2);
  a->addWidget(cmdEliminaParitda, 2, 3);
  rejilla->addWidget(agregados, 2, 0, 1, 4);
  rejilla->addWidget(cmdAlmacenar, 3, 2);
  rejilla->addWidget(cmdSalir, 3, 3);

  connect(cmdAgregarTraslados, &QPushButton::clicked, this, [this] { cmdAgregar_Click(true); });
  connect(cmdAgregarRetenciones, &QPushButton::clicked, this, [this] { cmdAgregar_Click(false); });
  connect(cmdModificarPartida, &QPushButton::clicked, this, &frmImpLocales::cmdModificarPartida_Click);
  connect(cmdEliminaParitda, &QPushButton::clicked, this, &frmImpLocales::cmdEliminaParitda_Click);
  connect(cmdAlmacenar, &QPushButton::clicked, this, &frmImpLocales::cmdAlmacenar_Click);
  connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
  // The rate box, once left, sets the amount; an amount typed sets the local total.
  connect(TDBNTasaTraslados, &QLineEdit::editingFinished, this,
          [this] { QMetaObject::invokeMethod(this, [this] { TasaPierdeFoco(true); }, Qt::QueuedConnection); });
  connect(TDBNTasaRetencion, &QLineEdit::editingFinished, this,
          [this] { QMetaObject::invokeMethod(this, [this] { TasaPierdeFoco(false); }, Qt::QueuedConnection); });
  connect(TDBNImporteTraslado, &CajaNumero::valorCambiado, this,
          [this] { dTrasladosLocales = TDBNImporteTraslado->Valor() + TDBNTotalTraslados->Valor(); });
  connect(TDBNImporteRetencion, &CajaNumero::valorCambiado, this,
          [this] { dRetencionesLocales = TDBNImporteRetencion->Valor() + TDBNTotalRetencion->Valor(); });

  try {
    for (const auto& l : AlmacenComplementos::CargaImpLocales(sesion_, clave_)) {
      AgregaLinea(l);
      CajaNumero* total = l.tipo == kTraslados ? TDBNTotalTraslados : TDBNTotalRetencion;
      Fija(total, total->Valor() + l.importe);
    }
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
  }
  dTrasladosLocales = TDBNTotalTraslados->Valor();
  dRetencionesLocales = TDBNTotalRetencion->Valor();
  OrdenTabulador::SigueLaPantalla(*this);
}

void frmImpLocales::MuestraLinea(int fila, const AlmacenComplementos::LineaLocal& l) {
  const QString celdas[] = {l.tipo, l.descripcion, l.tasa.TextoMinimo(), CajaNumero::Formatea(l.importe, kFormatoImporte)};
  for (int c = 0; c < 4; ++c) MSFGImpLocales->setItem(fila, c + 1, new QTableWidgetItem(celdas[c]));
}

void frmImpLocales::AgregaLinea(const AlmacenComplementos::LineaLocal& l) {
  if (iNumPartidas > 0) MSFGImpLocales->insertRow(MSFGImpLocales->rowCount());
  ++iNumPartidas;
  MuestraLinea(iNumPartidas - 1, l);
  oPartidasLocales.push_back(l);
}

// The base is the invoice subtotal, before discount.
Decimal frmImpLocales::Base() const {
  return factura_.valor ? factura_.valor(QStringLiteral("tdbSubtotal")) : Decimal();
}

Decimal frmImpLocales::ImporteDeTasa(const Decimal& tasa) const {
  return AlmacenComplementos::ImporteImpLocal(Base(), tasa);
}

void frmImpLocales::TasaPierdeFoco(bool traslados) {
  CajaNumero* tasa = traslados ? TDBNTasaTraslados : TDBNTasaRetencion;
  CajaNumero* importe = traslados ? TDBNImporteTraslado : TDBNImporteRetencion;
  CajaNumero* total = traslados ? TDBNTotalTraslados : TDBNTotalRetencion;
  Fija(importe, ImporteDeTasa(tasa->Valor()));
  (traslados ? dTrasladosLocales : dRetencionesLocales) = total->Valor() + importe->Valor();
}

// While a line is taken for modification only the Agregar of its own frame runs.
bool frmImpLocales::RehusaEnEdicion() {
  if (iPartidaEnEdicion == 0) return false;
  sesion_.mensajes->Muestra(kEnEdicion, QString(), Icono::Exclamacion);
  return true;
}

void frmImpLocales::cmdAgregar_Click(bool traslados) {
  const QString tipo = traslados ? kTraslados : kRetenciones;
  if (iPartidaEnEdicion != 0 && oPartidasLocales[size_t(iPartidaEnEdicion - 1)].tipo != tipo && RehusaEnEdicion())
    return;
  QLineEdit* desc = traslados ? txtDescTraslados : txtDescRetencion;
  CajaNumero* tasa = traslados ? TDBNTasaTraslados : TDBNTasaRetencion;
  CajaNumero* importe = traslados ? TDBNImporteTraslado : TDBNImporteRetencion;
  CajaNumero* total = traslados ? TDBNTotalTraslados : TDBNTotalRetencion;
  // The complement carries a rate with two decimals at most: a rate with more
  // would be written other than the one its amount was computed with.
  if (tasa->Valor() != tasa->Valor().Redondea(2)) {
    sesion_.mensajes->Muestra(QStringLiteral("La tasa del impuesto local admite hasta dos decimales (%1)")
                                  .arg(tasa->Valor().TextoMinimo()),
                              QStringLiteral("TRAMELOX (validando partidas)"), Icono::Exclamacion);
    tasa->setFocus();
    return;
  }
  // The amount is its rate of the base, as the complement states both: a typed
  // amount that says otherwise is refused.
  if (const Decimal debido = ImporteDeTasa(tasa->Valor()); importe->Valor().Redondea(2) != debido) {
    sesion_.mensajes->Muestra(QStringLiteral("El Importe del impuesto local (%1) no corresponde a su tasa: el %2% del "
                                             "subtotal (%3) es %4.")
                                  .arg(importe->Valor().Texto(2), tasa->Valor().Texto(2), Base().Texto(2),
                                       debido.Texto(2)),
                              QStringLiteral("TRAMELOX (validando partidas)"), Icono::Exclamacion);
    importe->setFocus();
    return;
  }
  const AlmacenComplementos::LineaLocal linea{tipo, desc->text(), tasa->Valor(), importe->Valor()};
  if (iPartidaEnEdicion == 0) {
    AgregaLinea(linea);
  } else {
    const int m = iPartidaEnEdicion;
    oPartidasLocales[size_t(m - 1)] = linea;
    MuestraLinea(m - 1, linea);
    iPartidaEnEdicion = 0;
  }
  Fija(total, total->Valor() + importe->Valor());
  desc->clear();
  Fija(tasa, Decimal());
  Fija(importe, Decimal());
}

void frmImpLocales::cmdModificarPartida_Click() {
  const int m = MSFGImpLocales->currentRow() + 1;
  if (m < 1 || m > iNumPartidas) return;  // the empty row holds no line
  if (RehusaEnEdicion()) return;
  iPartidaEnEdicion = short(m);
  const auto& l = oPartidasLocales[size_t(m - 1)];
  const bool traslado = l.tipo == kTraslados;
  (traslado ? txtDescTraslados : txtDescRetencion)->setText(l.descripcion);
  Fija(traslado ? TDBNTasaTraslados : TDBNTasaRetencion, l.tasa);
  Fija(traslado ? TDBNImporteTraslado : TDBNImporteRetencion, l.importe);
  CajaNumero* total = traslado ? TDBNTotalTraslados : TDBNTotalRetencion;
  Fija(total, total->Valor() - l.importe);
}

void frmImpLocales::cmdEliminaParitda_Click() {
  if (RehusaEnEdicion()) return;
  const int fila = std::max(0, MSFGImpLocales->currentRow());
  if (iNumPartidas >= 2) {
    if (fila >= iNumPartidas) return;
    oPartidasLocales.erase(oPartidasLocales.begin() + fila);
    MSFGImpLocales->removeRow(fila);
  } else {
    if (!oPartidasLocales.empty()) oPartidasLocales.erase(oPartidasLocales.begin());
    MSFGImpLocales->insertRow(MSFGImpLocales->rowCount());
    MSFGImpLocales->removeRow(std::min(fila, MSFGImpLocales->rowCount() - 1));
    sesion_.mensajes->Muestra(QStringLiteral("No existen partidas de Impuestos Locales"),
                              QStringLiteral("TRAMELOX (validando partidas)"), Icono::Informacion);
  }
  Decimal trasladados, retenidos;
  for (const auto& l : oPartidasLocales) (l.tipo == kTraslados ? trasladados : retenidos) += l.importe;
  Fija(TDBNTotalTraslados, trasladados);
  Fija(TDBNTotalRetencion, retenidos);
  dTrasladosLocales = trasladados;
  dRetencionesLocales = retenidos;
  if (iNumPartidas > 0) --iNumPartidas;
}

void frmImpLocales::cmdAlmacenar_Click() {
  if (RehusaEnEdicion()) return;
  // The invoice's lines may have changed since a tax was added: each is stored at
  // its rate of the subtotal it has now.
  for (size_t i = 0; i < oPartidasLocales.size(); ++i) {
    oPartidasLocales[i].importe = ImporteDeTasa(oPartidasLocales[i].tasa);
    MuestraLinea(int(i), oPartidasLocales[i]);
  }
  try {
    AlmacenComplementos::GuardaImpLocales(sesion_, clave_, txtVersion->text(), oPartidasLocales);
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  // The invoice total takes the local taxes as stored: the lines' amounts.
  Decimal trasladados, retenidos;
  for (const auto& l : oPartidasLocales) (l.tipo == kTraslados ? trasladados : retenidos) += l.importe.Redondea(2);
  dTrasladosLocales = trasladados;
  dRetencionesLocales = retenidos;
  if (factura_.valor)
    CalculaTotal(factura_.valor(QStringLiteral("tdbSubtotal")), factura_.valor(QStringLiteral("tdbDescuento")),
                 factura_.valor(QStringLiteral("TDBTotalImpuestosTraslados")),
                 factura_.valor(QStringLiteral("TDBTotalImpuestosRetenidos")), dTrasladosLocales, dRetencionesLocales);
  sesion_.mensajes->Muestra(QStringLiteral("Información de Impuestos Locales Almacenada."), kTituloAplicacion,
                            Icono::Ninguno);
  close();
}

void frmImpLocales::CalculaTotal(const Decimal& subtotal, const Decimal& descuento, const Decimal& traslados,
                                 const Decimal& retenidos, const Decimal& localesTrasladados,
                                 const Decimal& localesRetenidos) {
  const Decimal total = subtotal - descuento + traslados - retenidos + localesTrasladados - localesRetenidos;
  QString letra;
  if (total <= Decimal::De(QStringLiteral("999999999.99"))) {
    const QString clave = ObtenerClaveTexto(factura_.moneda ? factura_.moneda() : QString(), QStringLiteral("-"), -1);
    const std::pair<const char*, const char*> palabras[] = {{"MXN", "PESOS"}, {"USD", "DOLARES"}, {"EUR", "EUROS"}};
    for (const auto& [k, p] : palabras)
      if (clave == QLatin1String(k)) letra = ConvierteImporteALetra(total, QString::fromLatin1(p));
  }
  if (factura_.fijaTotal) factura_.fijaTotal(total, letra);
}
