#include "shell/forms/CamposNoGuardables.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include "platform/db/CamposSentencia.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/numeros/LecturaNumero.h"
#include "platform/ui/EntradasPersona.h"
#include "shell/forms/UtileriasControles.h"

namespace {

// A label's text as a caption: without its accelerator mark, its colon and what
// follows it (a hint such as "(Dias)") with a full stop before it ("Transp.:"),
// and a leading "*" of a required field.
QString Limpia(QString texto) {
  texto.remove(u'&');
  if (const qsizetype dos = texto.indexOf(u':'); dos >= 0) {
    texto.truncate(dos);
    texto = texto.trimmed();
    if (texto.endsWith(u'.')) texto.chop(1);
  }
  texto = texto.trimmed();
  while (texto.startsWith(u'*')) texto = texto.mid(1).trimmed();
  return texto;
}

// The label that names `campo` in the grid or form layout that holds it
// (searched through the nested layouts of its parent).
QLabel* EtiquetaEnRejilla(QLayout* layout, const QWidget& campo) {
  if (!layout) return nullptr;
  if (auto* forma = qobject_cast<QFormLayout*>(layout))
    if (QWidget* e = forma->labelForField(const_cast<QWidget*>(&campo))) return qobject_cast<QLabel*>(e);
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == &campo) {
      auto* rejilla = qobject_cast<QGridLayout*>(layout);
      if (!rejilla) return nullptr;
      int fila = 0, columna = 0, filas = 0, columnas = 0;
      rejilla->getItemPosition(i, &fila, &columna, &filas, &columnas);
      // The label to its left, else the one above it (a row of boxes under a row of captions).
      for (const auto& [f, c] : {std::pair{fila, columna - 1}, std::pair{fila - 1, columna}}) {
        QLayoutItem* vecino = f >= 0 && c >= 0 ? rejilla->itemAtPosition(f, c) : nullptr;
        if (auto* e = vecino ? qobject_cast<QLabel*>(vecino->widget()) : nullptr) return e;
      }
      return nullptr;
    }
    if (QLabel* e = EtiquetaEnRejilla(item->layout(), campo)) return e;
  }
  return nullptr;
}

// The box a person types into: a line edit of its own (not the one inside a
// combo or a number box, which is told as that control), an editable combo, a
// text editor.
bool EsCaja(const QWidget& w) {
  if (auto* linea = qobject_cast<const QLineEdit*>(&w)) {
    const QWidget* padre = linea->parentWidget();
    return !linea->isReadOnly() && !qobject_cast<const QComboBox*>(padre) && !qobject_cast<const QAbstractSpinBox*>(padre);
  }
  if (auto* combo = qobject_cast<const QComboBox*>(&w)) return combo->isEditable();
  return qobject_cast<const QTextEdit*>(&w) || qobject_cast<const QPlainTextEdit*>(&w);
}

// Colours the box, brings its tab forward, tells `aviso` and, with `enfoca`,
// puts the focus back into it.
void Avisa(Mensajes& mensajes, QWidget& campo, const QString& aviso, bool enfoca) {
  ColoreaControl(campo, kColorAviso);
  for (QWidget* w = &campo; enfoca && w && !w->isWindow(); w = w->parentWidget())
    if (auto* pestanas = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
        pestanas && pestanas->indexOf(w) >= 0)
      pestanas->setCurrentWidget(w);
  mensajes.Muestra(aviso, QStringLiteral("TRAMELOX (Validando el campo %1)").arg(EtiquetaDeCampo(campo)),
                   Icono::Exclamacion);
  if (enfoca) campo.setFocus();
}

}  // namespace

QString EtiquetaDeCampo(const QWidget& campo) {
  const QString visible = EtiquetaVisible(campo);
  return visible.isEmpty() ? campo.objectName().mid(3) : visible;
}

QString EtiquetaVisible(const QWidget& campo) {
  if (!campo.accessibleName().isEmpty()) return campo.accessibleName();
  if (const QWidget* ventana = campo.window())
    for (const QLabel* e : ventana->findChildren<QLabel*>())
      if (e->buddy() == &campo && !Limpia(e->text()).isEmpty()) return Limpia(e->text());
  // The box's own cell, else the cell of the row that holds it with its button.
  const QWidget* celda = &campo;
  for (int nivel = 0; nivel < 2 && celda->parentWidget() && !celda->isWindow(); ++nivel, celda = celda->parentWidget())
    if (const QLabel* e = EtiquetaEnRejilla(celda->parentWidget()->layout(), *celda); e && !Limpia(e->text()).isEmpty())
      return Limpia(e->text());
  return {};
}

QString AvisoNoGuardable(const QWidget& campo) {
  const QString texto = TextoDeControl(campo);
  const auto* p = reinterpret_cast<const char16_t*>(texto.constData());
  if (PrimeraUnidadRechazada(p, 0, texto.size()) >= texto.size()) return {};
  return TextoConControl(EtiquetaDeCampo(campo), texto);
}

bool AvisaNoGuardable(Mensajes& mensajes, QWidget& campo, bool enfoca) {
  const QString aviso = AvisoNoGuardable(campo);
  if (aviso.isEmpty()) return false;
  Avisa(mensajes, campo, aviso, enfoca);
  return true;
}

bool AvisaCampoDemasiadoLargo(Mensajes& mensajes, QWidget& campo, int largo) {
  const QString texto = TextoDeControl(campo);
  const qsizetype caracteres = CaracteresDe(texto);
  if (largo <= 0 || caracteres <= largo) return false;
  Avisa(mensajes, campo, TextoDemasiadoLargo(EtiquetaDeCampo(campo), largo, caracteres), true);
  return true;
}

QWidget* PrimerCampoNoGuardable(QWidget& forma, QString* aviso) {
  // The tab order first, then any box outside it.
  QList<QWidget*> cajas;
  QSet<QWidget*> vistas;
  // The ring of the whole window, once round.
  for (QWidget* w = forma.nextInFocusChain(); w && w != &forma && !vistas.contains(w); w = w->nextInFocusChain()) {
    vistas.insert(w);
    if (forma.isAncestorOf(w)) cajas << w;
  }
  for (QWidget* h : forma.findChildren<QWidget*>())
    if (!vistas.contains(h)) cajas << h;
  for (QWidget* caja : cajas) {
    if (!caja->isEnabled() || !EsCaja(*caja)) continue;
    const QString texto = AvisoNoGuardable(*caja);
    if (texto.isEmpty()) continue;
    if (aviso) *aviso = texto;
    return caja;
  }
  return nullptr;
}

bool AvisaCampoNoGuardable(Mensajes& mensajes, std::initializer_list<QWidget*> cajas) {
  for (QWidget* caja : cajas)
    if (caja && AvisaNoGuardable(mensajes, *caja, true)) return true;
  return false;
}

bool AvisaCampoNoGuardable(Mensajes& mensajes, QWidget& forma) {
  QWidget* campo = PrimerCampoNoGuardable(forma, nullptr);
  return campo && AvisaNoGuardable(mensajes, *campo, true);
}

bool SaleDeLaCaja(Qt::FocusReason razon) {
  return razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason;
}

void RechazaNumero(QWidget& caja, const QString& texto, const QString& motivo) {
  EntradasPersona::Avisa(AvisoNumeroRechazado(EtiquetaDeCampo(caja), texto, motivo));
  QTimer::singleShot(0, &caja, [c = QPointer<QWidget>(&caja)] {
    if (!c || !c->isVisible() || !c->isEnabled()) return;
    c->setFocus(Qt::OtherFocusReason);
    if (auto* linea = qobject_cast<QLineEdit*>(c.data())) linea->selectAll();
    else if (auto* giratoria = qobject_cast<QAbstractSpinBox*>(c.data())) giratoria->selectAll();
  });
}
