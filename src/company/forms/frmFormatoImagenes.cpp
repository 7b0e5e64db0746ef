/*
 * Builds a small tool window of fixed text labels with a close button, and lets Muestra reuse one
 * instance through a guarded static pointer. The button and the loss of activation both end in
 * close(), which also destroys the window, so a later Muestra builds a fresh one.
 */
#include "company/forms/frmFormatoImagenes.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

frmFormatoImagenes::frmFormatoImagenes(QWidget* padre) : QWidget(padre, Qt::Tool) {
  setObjectName("frmFormatoImagenes");
  setWindowTitle("Guía de Imagenes");
  setAttribute(Qt::WA_DeleteOnClose);
  auto* l = new QVBoxLayout(this);
  for (const char* texto :
       {"Dimensiones para la Imagen de Logotipo:", "Los Formatos de Imagenes aceptadas son: JPG y Gif",
        "Las Dimensiones para el Logotipo son:", "Ancho: 115 Pixeles (4.06cm)", "Alto: 72 Pixeles (2.54cm)",
        "Resolución: 72 Pixeles/Pulgada", "Tamaño Maximo: 50 Kbytes",
        "Dimensiones para la Imagen de Promoción y para la imagen de  Cupones:",
        "Las Dimensiones para las imagenes de Promomociones y Cupones son:", "Ancho: 576 Pixeles (20.32cm)",
        "Alto: 72 Pixeles (2.54cm)", "Resolución: 72 Pixeles/Pulgada", "Tamaño Maximo: 100 Kbytes"})
    l->addWidget(new QLabel(QString::fromUtf8(texto)));
  auto* cmdCerrar = new QPushButton("Cerrar");
  cmdCerrar->setObjectName("cmdCerrar");
  connect(cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
  l->addWidget(cmdCerrar);
}

void frmFormatoImagenes::Muestra(QWidget* padre) {
  // QPointer turns null when WA_DeleteOnClose destroys the window; a plain pointer would dangle
  // after the first close. While the guide lives, the padre of a later call is ignored.
  static QPointer<frmFormatoImagenes> guia;
  if (!guia) guia = new frmFormatoImagenes(padre);
  guia->show();
  guia->raise();
}

// The isVisible() test keeps an activation change from closing a guide that is not shown yet or is
// already hidden.
void frmFormatoImagenes::changeEvent(QEvent* evento) {
  // The guide closes when it loses the focus.
  if (evento->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) close();
  QWidget::changeEvent(evento);
}
