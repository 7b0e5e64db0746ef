#include "shell/forms/CajasGiratorias.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "platform/numeros/LecturaNumero.h"
#include "shell/forms/CamposNoGuardables.h"

namespace {

QString SinAdornos(const QString& prefijo, const QString& sufijo, QString texto) {
  if (!prefijo.isEmpty() && texto.startsWith(prefijo)) texto = texto.mid(prefijo.size());
  if (!sufijo.isEmpty() && texto.endsWith(sufijo)) texto.chop(sufijo.size());
  return texto.trimmed();
}

// The value a text gives in a box of `decimales` decimals between `minimo` and
// `maximo`; with no value, `motivo` says why (nothing for an emptied box).
struct LecturaGiratoria {
  std::optional<Decimal> valor;
  QString motivo;
};
LecturaGiratoria Lee(const QString& texto, int decimales, double minimo, double maximo) {
  const LecturaNumero l = LeeNumero(texto);
  if (!l.valor) return {std::nullopt, l.motivo};
  if (decimales == 0 && !(l.valor->Redondea(0) == *l.valor))
    return {std::nullopt, QStringLiteral("el campo lleva números enteros, sin decimales")};
  const double v = l.valor->ADouble();
  if (v < minimo || v > maximo)
    return {std::nullopt, QStringLiteral("el campo admite de %1 a %2")
                              .arg(QLocale::c().toString(minimo, 'f', decimales), QLocale::c().toString(maximo, 'f', decimales))};
  return {l.valor, {}};
}

QValidator::State Estado(const QString& texto, int decimales, double minimo, double maximo) {
  // What cannot be the value yet stays in view, to be told when the box is left.
  return Lee(texto, decimales, minimo, maximo).valor ? QValidator::Acceptable : QValidator::Intermediate;
}

// True when the box was left holding a text that is no value of it: told, the
// focus sent back to the box, and the text kept.
bool RechazaAlSalir(QAbstractSpinBox& caja, const QString& texto, int decimales, double minimo, double maximo,
                    const QFocusEvent& e) {
  const LecturaGiratoria l = Lee(texto, decimales, minimo, maximo);
  if (l.valor || l.motivo.isEmpty()) return false;
  if (SaleDeLaCaja(e.reason())) RechazaNumero(caja, texto, l.motivo);
  return true;
}

}  // namespace

CajaDecimalGiratoria::CajaDecimalGiratoria(QWidget* padre) : QDoubleSpinBox(padre) {
  // A value typed in part ("0" of "0,5") is not the value while it is typed.
  setKeyboardTracking(false);
}

QValidator::State CajaDecimalGiratoria::validate(QString& texto, int&) const {
  return Estado(SinAdornos(prefix(), suffix(), texto), decimals(), minimum(), maximum());
}

double CajaDecimalGiratoria::valueFromText(const QString& texto) const {
  const LecturaNumero l = LeeNumero(SinAdornos(prefix(), suffix(), texto));
  return l.valor ? l.valor->ADouble() : value();
}

QString CajaDecimalGiratoria::textFromValue(double valor) const { return QLocale::c().toString(valor, 'f', decimals()); }

void CajaDecimalGiratoria::fixup(QString&) const {
  // A text that is no value is not rewritten: it is told, and stays to be corrected.
}

void CajaDecimalGiratoria::focusOutEvent(QFocusEvent* e) {
  // The text stays as typed when refused: the spin box would put back its value unseen.
  if (RechazaAlSalir(*this, SinAdornos(prefix(), suffix(), lineEdit()->text()), decimals(), minimum(), maximum(), *e))
    return QWidget::focusOutEvent(e);
  QDoubleSpinBox::focusOutEvent(e);
}

CajaEnteraGiratoria::CajaEnteraGiratoria(QWidget* padre) : QSpinBox(padre) { setKeyboardTracking(false); }

QValidator::State CajaEnteraGiratoria::validate(QString& texto, int&) const {
  return Estado(SinAdornos(prefix(), suffix(), texto), 0, minimum(), maximum());
}

int CajaEnteraGiratoria::valueFromText(const QString& texto) const {
  const LecturaNumero l = LeeNumero(SinAdornos(prefix(), suffix(), texto));
  return l.valor ? static_cast<int>(l.valor->Redondea(0).ParteEntera()) : value();
}

QString CajaEnteraGiratoria::textFromValue(int valor) const { return QString::number(valor); }

void CajaEnteraGiratoria::fixup(QString&) const {}

void CajaEnteraGiratoria::focusOutEvent(QFocusEvent* e) {
  if (RechazaAlSalir(*this, SinAdornos(prefix(), suffix(), lineEdit()->text()), 0, minimum(), maximum(), *e))
    return QWidget::focusOutEvent(e);
  QSpinBox::focusOutEvent(e);
}
