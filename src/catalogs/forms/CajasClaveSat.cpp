#include "catalogs/forms/CajasClaveSat.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <functional>

#include "catalogs/CatalogosSat.h"
#include "catalogs/ItemsCatalogo.h"
#include "platform/mensajes/Mensajes.h"
#include "shell/forms/CamposNoGuardables.h"

namespace {

// Runs `toma` when the focus leaves the watched box for another control: not
// into its own drop-down list or completer, nor when another window takes it.
class AlSalir : public QObject {
public:
  AlSalir(QWidget* caja, std::function<void(Qt::FocusReason)> toma) : QObject(caja), toma_(std::move(toma)) {
    caja->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusOut) {
      const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
      if (razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason) toma_(razon);
    }
    return false;
  }

private:
  std::function<void(Qt::FocusReason)> toma_;
};

void Refusa(Mensajes& m, const QString& texto) { m.Muestra(texto, kTituloAplicacion, Icono::Exclamacion); }

void TomaDeLista(QComboBox& combo, Mensajes& m, const QString& nombre, Conexion* c, int indice,
                 const QString& separador) {
  const QString texto = combo.currentText();
  if (texto.trimmed().isEmpty() || combo.findText(texto, Qt::MatchExactly) >= 0) return;
  if (!AvisoNoGuardable(combo).isEmpty()) return;  // the form's own check names the character
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  const int elegido = IndiceItemCatalogo(items, texto, separador);
  if (elegido < 0) {
    const QString item = c ? ItemDeCatalogo(*c, texto.trimmed(), indice) : QString();
    if (item.isEmpty()) return Refusa(m, TextoNoEsClaveDeLista(texto.trimmed(), nombre));
    combo.setEditText(item);
    return;
  }
  if (combo.currentIndex() == elegido) {
    // The item stays chosen: only its text comes back, as the list writes it.
    const QSignalBlocker bloqueo(combo);
    combo.setCurrentIndex(-1);
  }
  combo.setCurrentIndex(elegido);
}

void TomaDeCatalogo(QLineEdit& caja, Conexion& c, int indice, Mensajes& m, const QString& nombre) {
  const QString texto = caja.text();
  if (texto.trimmed().isEmpty() || !AvisoNoGuardable(caja).isEmpty()) return;
  const QString clave = ObtenerClaveCatalogo(c, texto.trimmed(), indice);
  if (clave.isEmpty()) return Refusa(m, TextoNoEsClaveDeCatalogo(texto.trimmed(), nombre));
  if (clave != texto) caja.setText(clave);
}

}  // namespace

QString TextoNoEsClaveDeLista(const QString& texto, const QString& nombre) {
  return QStringLiteral("\"%1\" no es una clave de la lista %2: escriba una de sus claves, con o sin su descripción, "
                        "o elíjala de la lista.")
      .arg(texto, nombre);
}

QString TextoNoEsClaveDeCatalogo(const QString& texto, const QString& nombre) {
  return QStringLiteral("\"%1\" no es una clave del catálogo %2 del SAT: escriba la clave o su descripción, o búsquela.")
      .arg(texto, nombre);
}

void TomaClaveDeLista(QComboBox& combo, Mensajes& m, const QString& nombre, Conexion* c, int indice,
                      const QString& separador) {
  new AlSalir(&combo, [&combo, &m, nombre, c, indice, separador](Qt::FocusReason) {
    TomaDeLista(combo, m, nombre, c, indice, separador);
  });
}

void TomaClaveDeCatalogo(QLineEdit& caja, Conexion& c, int indice, Mensajes& m, const QString& nombre,
                         const QWidget* buscar) {
  new AlSalir(&caja, [&caja, &c, indice, &m, nombre, buscar](Qt::FocusReason razon) {
    if (buscar && razon == Qt::MouseFocusReason && QApplication::focusWidget() == buscar) return;
    TomaDeCatalogo(caja, c, indice, m, nombre);
  });
}
