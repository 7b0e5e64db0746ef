#include "capture/cartaporte/forms/ControlesSubformaCP.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "capture/cartaporte/CatalogosCP.h"
#include "capture/cartaporte/forms/frmSeleccionCatalogoCP.h"
#include "capture/forms/ControlesCaptura.h"
#include "catalogs/ItemsCatalogo.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "shell/forms/CamposNoGuardables.h"

namespace {

class FiltroClic : public QObject {
public:
  FiltroClic(QObject* padre, QEvent::Type tipo, std::function<void()> accion)
      : QObject(padre), tipo_(tipo), accion_(std::move(accion)) {}

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == tipo_ &&
        (tipo_ != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton))
      accion_();
    return QObject::eventFilter(o, e);
  }

private:
  QEvent::Type tipo_;
  std::function<void()> accion_;
};

const char* const kListaClaves = "listaClavesCP";
const char* const kCatalogoClaves = "catalogoClavesCP";

// Whether `clave` is a key where the combo's keys come from; false when the
// combo names no source.
bool EnSuCatalogo(Sesion& s, const QComboBox& combo, const QString& clave) {
  if (const QVariant lista = combo.property(kListaClaves); lista.isValid())
    return CargaLista(*s.oConexion, static_cast<ListaComplemento>(lista.toInt())).claves.contains(clave);
  const QVariant numero = combo.property(kCatalogoClaves);
  return numero.isValid() && CatalogosCP::ExisteClave(s, numero.toInt(), clave);
}

}  // namespace

namespace SubformaCP {

void AlClic(QWidget* control, std::function<void()> accion) {
  auto* filtro = new FiltroClic(control, QEvent::MouseButtonPress, std::move(accion));
  control->installEventFilter(filtro);
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
    combo->lineEdit()->installEventFilter(filtro);
}

void AlSalir(QWidget* control, std::function<void()> accion) {
  control->installEventFilter(new FiltroClic(control, QEvent::FocusOut, std::move(accion)));
}

void Mayusculas(QLineEdit* caja) {
  QObject::connect(caja, &QLineEdit::textEdited, caja, [caja](const QString& t) {
    const QString mayus = t.toUpper();
    if (mayus == t) return;
    const int pos = caja->cursorPosition();
    caja->setText(mayus);
    caja->setCursorPosition(pos);
  });
}

void AbreSelector(frmSeleccionCatalogoCP& selector, const MuestraSelector& muestra, int catalogo, QWidget* target,
                  const QString& parametro) {
  selector.CATALOGO = short(catalogo);
  selector.Target = target;
  switch (catalogo) {
    case 2: selector.ParameterTipoTransporte = parametro; break;
    case 13: selector.ParameterPais = parametro; break;
    case 14:
    case 15:
    case 16: selector.ParameterEstado = parametro; break;
    case 17: selector.ParameterCodigoPostal = parametro; break;
    default: break;
  }
  if (muestra)
    muestra(selector);
  else
    selector.exec();
}

void SeleccionaClave(QComboBox& combo, const QString& clave) {
  if (clave.isEmpty() || (combo.count() == 0 && combo.isEditable())) {
    SeleccionaItemPorClaveEspacio(combo, clave);
    return;
  }
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  int indice = IndicePorClaveEspacio(items, clave);
  if (indice < 0) {
    // "key " reads back as the key (the text before the first blank).
    combo.addItem(clave + u' ');
    indice = combo.count() - 1;
    combo.setItemData(indice, QStringLiteral("La clave %1 no está en el catálogo de este equipo").arg(clave),
                      Qt::ToolTipRole);
  }
  combo.setCurrentIndex(indice);
}

void Largo(QWidget* control, int largo) { LimitaLargo(control, largo); }

void Chequeo::operator()(bool falla, QWidget* campo, const QString& texto) {
  if (!falla) return;
  Marca(campo);
  mensajes.Muestra(texto, kTituloAplicacion, Icono::Exclamacion);
  pasa = false;
}

void DescartaHijas(Sesion& s, const SubformasCP::ClaveCP& k, const std::vector<SubformasCP::Borrado>& borrados) {
  try {
    SubformasCP::Reemplaza(s, k, borrados, {});
  } catch (const ErrorBD& e) {
    s.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
  }
}

void FijaListaClaves(QComboBox* combo, ListaComplemento lista) { combo->setProperty(kListaClaves, static_cast<int>(lista)); }

void FijaCatalogoClaves(QComboBox* combo, int numero) { combo->setProperty(kCatalogoClaves, numero); }

QString ClaveFueraDeCatalogo(Sesion& sesion, QComboBox& combo) {
  const QString texto = combo.currentText().trimmed();
  if (texto.isEmpty()) return {};
  if (const QString aviso = AvisoNoGuardable(combo); !aviso.isEmpty()) return aviso;
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  const QString clave = ObtenerClaveComboEspacio(combo);
  if (!clave.isEmpty()) {
    try {
      if (items.isEmpty() ? EnSuCatalogo(sesion, combo, clave) : IndicePorClaveEspacio(items, clave) >= 0) return {};
    } catch (const ErrorBD& e) {
      return e.texto;
    }
  }
  if (const int i = IndiceItemCatalogo(items, texto, QStringLiteral(" ")); i >= 0) {
    combo.setCurrentIndex(i);
    return {};
  }
  const QString campo = EtiquetaVisible(combo);
  if (campo.isEmpty())
    return QStringLiteral("El valor \"%1\" no es una clave de su catálogo; elija un valor de la lista").arg(texto);
  return QStringLiteral("El valor \"%1\" del campo \"%2\" no es una clave de su catálogo; elija un valor de la lista")
      .arg(texto, campo);
}

QComboBox* PrimeraClaveFueraDeCatalogo(Sesion& sesion, std::initializer_list<QComboBox*> combos, QString* rechazo) {
  for (QComboBox* c : combos) {
    *rechazo = ClaveFueraDeCatalogo(sesion, *c);
    if (rechazo->isEmpty()) continue;
    Marca(c);
    return c;
  }
  return nullptr;
}

}  // namespace SubformaCP
