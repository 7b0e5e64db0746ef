#include "addenda/forms/FormaCampos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>

#include "platform/db/Conexion.h"
#include "platform/numeros/Formato.h"
#include "platform/ui/Twips.h"

namespace {

QString TextoDe(const QWidget* w) {
  if (auto* l = qobject_cast<const QLineEdit*>(w)) return l->text();
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
  if (auto* k = qobject_cast<const QCheckBox*>(w)) return k->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  return {};
}

}  // namespace

FormaCampos::FormaCampos(Sesion& sesion, const DefinicionAddenda& definicion, QWidget* padre)
    : FormaAddenda(sesion, definicion.objeto, QString::fromUtf8(definicion.titulo), QStringLiteral("Datos Serie - Folio "),
                   padre),
      def_(definicion) {
  auto* marco = new QGroupBox(QString::fromUtf8(def_.marco), this);
  marco->setObjectName(QStringLiteral("marcoAddenda"));
  QFont negrita = marco->font();
  negrita.setBold(true);
  marco->setFont(negrita);
  auto* f = new QFormLayout(marco);
  for (const CampoFormaAddenda& c : def_.campos) {
    QWidget* w = nullptr;
    switch (c.tipo) {
      case CampoFormaAddenda::Tipo::Lista: {
        auto* combo = new QComboBox(marco);
        combo->setEditable(true);
        combo->addItems(c.lista);
        combo->setCurrentIndex(-1);
        combo->setEditText(QString::fromUtf8(c.inicial));
        w = combo;
        break;
      }
      case CampoFormaAddenda::Tipo::Casilla:
        w = new QCheckBox(marco);
        break;
      case CampoFormaAddenda::Tipo::Numero: {
        auto* l = new QLineEdit(QString::fromUtf8(c.inicial), marco);
        l->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*\\.?\\d*")), l));
        w = l;
        break;
      }
      case CampoFormaAddenda::Tipo::Texto:
        w = new QLineEdit(QString::fromUtf8(c.inicial), marco);
        break;
    }
    w->setObjectName(QLatin1String(c.objeto));
    w->setFont(font());
    if (c.tip) w->setToolTip(QString::fromUtf8(c.tip));
    w->setMinimumWidth(260);
    f->addRow(QString::fromUtf8(c.etiqueta), w);
    controles_[QLatin1String(c.objeto)] = w;
  }
  cuerpo->addWidget(marco);
  if (def_.muestraLineas) {
    MSFGFactura = new QTableWidget(1, 6, this);
    MSFGFactura->setObjectName(QStringLiteral("MSFGFactura"));
    MSFGFactura->setHorizontalHeaderLabels({QStringLiteral("Artículo"), QStringLiteral("Descripción"),
                                            QStringLiteral("Cantidad"), QStringLiteral("Unidad"),
                                            QStringLiteral("PrecioSinIva"), QStringLiteral("ImporteSinIva")});
    const int anchos[] = {1200, 2500, 800, 800, 1200, 1200};
    for (int i = 0; i < 6; ++i) MSFGFactura->setColumnWidth(i, TwipsAPixeles(anchos[i]));
    MSFGFactura->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFGFactura->setMinimumHeight(140);
    cuerpo->addWidget(MSFGFactura);
  }
}

QWidget* FormaCampos::Control(const QString& objeto) const {
  const auto i = controles_.find(objeto);
  return i == controles_.end() ? nullptr : i->second;
}

void FormaCampos::FijaValor(const QString& objeto, const QString& valor) {
  QWidget* w = Control(objeto);
  if (auto* l = qobject_cast<QLineEdit*>(w)) l->setText(valor);
  else if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(valor);
  else if (auto* k = qobject_cast<QCheckBox*>(w)) k->setChecked(valor == QLatin1String("1"));
}

ValoresAddenda FormaCampos::Valores() const {
  ValoresAddenda v;
  for (const auto& [objeto, w] : controles_) v[objeto] = TextoDe(w);
  return v;
}

void FormaCampos::AntesDeBuscar() {
  if (MSFGFactura) {
    MSFGFactura->clearContents();
    MSFGFactura->setRowCount(1);
  }
}

bool FormaCampos::TrasBuscar() {
  if (def_.carga) {
    const auto valores = def_.carga(sesion_, documento_);
    if (!valores) return false;
    for (auto i = valores->begin(); i != valores->end(); ++i) FijaValor(i.key(), i.value());
  }
  if (MSFGFactura) {
    const auto lineas = LineasDocumento(sesion_, documento_);
    MSFGFactura->setRowCount(std::max<int>(1, int(lineas.size())));
    int fila = 0;
    for (const LineaDocumentoAddenda& l : lineas) {
      const QString celdas[] = {l.articulo,
                                l.descripcion,
                                l.cantidad.TextoMinimo(),
                                l.unidad,
                                FormatoMascara(l.precio, QStringLiteral("#0.000000")),
                                FormatoMascara(l.importe, QStringLiteral("#0.000000"))};
      for (int c = 0; c < 6; ++c) MSFGFactura->setItem(fila, c, new QTableWidgetItem(celdas[c]));
      ++fila;
    }
  }
  return true;
}

bool FormaCampos::ValidaPropios() {
  for (const CampoFormaAddenda& c : def_.campos) {
    if (!c.requerido) continue;
    const QString texto = TextoDe(Control(QLatin1String(c.objeto)));
    const bool vacio = c.tipo == CampoFormaAddenda::Tipo::Numero
                           ? Decimal::Analiza(texto.trimmed()).value_or(Decimal()).EsCero()
                           : texto.isEmpty();
    if (vacio) {
      Avisa(QString::fromUtf8(c.requerido));
      return false;
    }
  }
  return true;
}

QStringList FormaCampos::Lineas() {
  try {
    return def_.lineas(sesion_, documento_, Valores());
  } catch (const ErrorBD& e) {
    Avisa(e.texto);
    return {};
  }
}
