/*
 * Turns field definitions into Qt inputs and moves their values as text, so callers never deal
 * with the widget classes. CreaCampo builds the widget and ends in ReiniciaCampo, so a new field
 * and a reset one start alike. TextoCampo and FijaTextoCampo are the two directions of one text
 * form: "1" or "0" for a check box, yyyy-MM-dd for a date, and the shown text for boxes and lists.
 * ConMascara gives numbers their mask on leaving the box, on reset and on reading.
 */
#include "addenda/forms/CamposAddenda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "platform/numeros/Formato.h"
#include "platform/numeros/LecturaNumero.h"
#include "platform/ui/EntradasPersona.h"
#include "shell/forms/CamposNoGuardables.h"

namespace {

using Tipo = CampoFormaAddenda::Tipo;

// A number box's text as its mask writes it; grouping commas are read back. A
// text that is no number ("1,5") stays as typed, to be told and corrected.
QString ConMascara(const QString& texto, const char* mascara) {
  if (!mascara) return texto;
  const LecturaNumero l = LeeNumero(texto);
  return l.valor ? FormatoMascara(*l.valor, QLatin1String(mascara)) : texto;
}

}  // namespace

// The parent given owns the widget. A grid check makes none, so callers must be ready for null.
QWidget* CreaCampo(const CampoFormaAddenda& c, QWidget* padre) {
  QWidget* w = nullptr;
  switch (c.tipo) {
    case Tipo::Rejilla:
      return nullptr;
    case Tipo::Lista:
    case Tipo::ListaFija: {
      auto* combo = new QComboBox(padre);
      combo->setEditable(c.tipo == Tipo::Lista);
      combo->addItems(c.lista);
      w = combo;
      break;
    }
    case Tipo::Casilla:
      w = new QCheckBox(padre);
      break;
    case Tipo::Fecha: {
      auto* f = new QDateEdit(padre);
      f->setCalendarPopup(true);
      f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
      w = f;
      break;
    }
    case Tipo::Numero: {
      auto* l = new QLineEdit(padre);
      // The pattern only limits the keys: an empty box, "-" or "1,5" match it too. Whether the
      // text is a number is decided by LeeNumero when the box is left.
      l->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[\\d,]*\\.?\\d*")), l));
      l->setAlignment(Qt::AlignRight);
      // The box shows its number as its mask writes it once the user leaves it;
      // a text that is no number is told there and kept.
      QObject::connect(l, &QLineEdit::editingFinished, l, [l, m = c.mascara] {
        if (const QString aviso = AvisoNumeroIlegible(*l); !aviso.isEmpty()) return EntradasPersona::Avisa(aviso);
        l->setText(ConMascara(l->text(), m));
      });
      w = l;
      break;
    }
    case Tipo::Texto: {
      auto* l = new QLineEdit(padre);
      // A length of 0 sets no limit of its own.
      if (c.largo > 0) l->setMaxLength(c.largo);
      w = l;
      break;
    }
  }
  w->setObjectName(QLatin1String(c.objeto));
  if (c.tip) w->setToolTip(QString::fromUtf8(c.tip));
  ReiniciaCampo(c, w);
  return w;
}

QString AvisoNumeroIlegible(const QLineEdit& caja) {
  const LecturaNumero l = LeeNumero(caja.text());
  return l.motivo.isEmpty() ? QString() : AvisoNumeroRechazado(EtiquetaDeCampo(caja), caja.text(), l.motivo);
}

// The mask is applied here again because a text set by code never passes through editingFinished.
// A null widget matches no cast and gives an empty text.
QString TextoCampo(const CampoFormaAddenda& c, const QWidget* w) {
  if (auto* l = qobject_cast<const QLineEdit*>(w))
    return c.tipo == Tipo::Numero ? ConMascara(l->text(), c.mascara) : l->text();
  if (auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText();
  if (auto* k = qobject_cast<const QCheckBox*>(w)) return k->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (auto* f = qobject_cast<const QDateEdit*>(w)) return f->date().toString(QStringLiteral("yyyy-MM-dd"));
  return {};
}

// A null widget is left alone. In a fixed list, a value that is not among its entries leaves
// nothing chosen, since findText gives -1; a text that is no yyyy-MM-dd date leaves the date box
// as it was.
void FijaTextoCampo(QWidget* w, const QString& valor) {
  if (auto* l = qobject_cast<QLineEdit*>(w)) l->setText(valor);
  else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->isEditable()) c->setEditText(valor);
    else c->setCurrentIndex(c->findText(valor));
  } else if (auto* k = qobject_cast<QCheckBox*>(w)) k->setChecked(valor == QLatin1String("1"));
  else if (auto* f = qobject_cast<QDateEdit*>(w)) f->setDate(QDate::fromString(valor, QStringLiteral("yyyy-MM-dd")));
}

void ReiniciaCampo(const CampoFormaAddenda& c, QWidget* w) {
  const QString inicial = QString::fromUtf8(c.inicial);
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // A filled combo box would otherwise start on its first entry; at -1 a fixed list reads as "",
    // which lets a required field be noticed as missing.
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(inicial);
  } else if (auto* f = qobject_cast<QDateEdit*>(w)) {
    f->setDate(inicial.isEmpty() ? QDate::currentDate() : QDate::fromString(inicial, QStringLiteral("yyyy-MM-dd")));
  } else if (auto* l = qobject_cast<QLineEdit*>(w)) {
    l->setText(c.tipo == Tipo::Numero ? ConMascara(inicial, c.mascara) : inicial);
  } else {
    FijaTextoCampo(w, inicial);
  }
}

void DisponCampos(QWidget* padre, QGridLayout* rejilla, const std::vector<std::pair<QString, QWidget*>>& campos, int columnas) {
  // Rounded up, so the last column may be shorter. With 10 fields in 2 columns there are 5 rows,
  // and field 7 goes to row 2, with its label in grid column 2 and its input in column 3.
  // `columnas` must be at least 1; without fields the loop never divides by the 0 rows.
  const int filas = (int(campos.size()) + columnas - 1) / columnas;
  for (int i = 0; i < int(campos.size()); ++i) {
    const int fila = i % filas, columna = 2 * (i / filas);
    auto* etiqueta = new QLabel(campos[i].first, padre);
    etiqueta->setBuddy(campos[i].second);
    rejilla->addWidget(etiqueta, fila, columna);
    rejilla->addWidget(campos[i].second, fila, columna + 1);
    rejilla->setColumnStretch(columna + 1, 1);
  }
}
