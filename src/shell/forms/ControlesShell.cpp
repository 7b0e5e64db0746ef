#include "shell/forms/ControlesShell.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/ui/LetrasEspanol.h"

EtiquetaBoton::EtiquetaBoton(const QString& nombre, const QString& texto, QWidget* padre) : QLabel(padre) {
  setObjectName(nombre);
  setText(QStringLiteral("<b><u>") + texto.toHtmlEscaped() + QStringLiteral("</u></b>"));
  setStyleSheet(QStringLiteral("color: #000080;"));
  setCursor(Qt::PointingHandCursor);
}

void EtiquetaBoton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
  QLabel::mouseReleaseEvent(e);
}

void EtiquetaBoton::enterEvent(QEnterEvent* e) {
  emit apuntado();
  QLabel::enterEvent(e);
}

namespace {
class FiltroTeclas : public QObject {
public:
  FiltroTeclas(QLineEdit* caja, ReglaTeclas regla) : QObject(caja), caja_(caja), regla_(std::move(regla)) {}

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() != QEvent::KeyPress) return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const QString texto = tecla->text();
    if (texto.size() != 1 || texto.at(0).unicode() < 32) return false;  // Enter, Backspace, moves
    QChar c = texto.at(0);
    if (regla_.mayusculas) c = c.toUpper();
    int codigo = c.unicode();
    codigo = FiltraConLetrasEspanol(regla_.filtro, codigo);
    if (codigo == 0) return true;
    if (codigo == texto.at(0).unicode()) return false;
    caja_->insert(QString(QChar(static_cast<char16_t>(codigo))));
    Q_UNUSED(objeto);
    return true;
  }

private:
  QLineEdit* caja_;
  ReglaTeclas regla_;
};
}  // namespace

void AplicaReglaTeclas(QLineEdit* caja, ReglaTeclas regla) {
  caja->installEventFilter(new FiltroTeclas(caja, std::move(regla)));
}
