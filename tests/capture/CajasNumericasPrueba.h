#pragma once
// Typing over the value a numeric box of a capture window shows.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "capture/forms/CajaNumero.h"
#include "capture/partidas/forms/CajaNumerica.h"
#include "common/TecladoPrueba.h"

// The numeric boxes of `ventana` that take typing: number boxes, line boxes
// with a number validator and spin boxes other than dates; shown, enabled,
// editable and of that window (not of one opened over it).
inline QList<QWidget*> CajasNumericas(QWidget& ventana) {
  QList<QWidget*> cajas;
  for (QWidget* w : ventana.findChildren<QWidget*>()) {
    if (w->window() != &ventana || !w->isVisibleTo(&ventana) || !w->isEnabled()) continue;
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
      if (!qobject_cast<QDateTimeEdit*>(s) && !s->isReadOnly() && s->focusPolicy() != Qt::NoFocus) cajas << w;
    } else if (auto* l = qobject_cast<QLineEdit*>(w)) {
      if (l->isReadOnly() || qobject_cast<QAbstractSpinBox*>(l->parentWidget())) continue;
      if (qobject_cast<CajaNumero*>(l) || qobject_cast<CajaNumerica*>(l) || l->validator()) cajas << w;
    }
  }
  return cajas;
}

// Another window taken to the front and left again, as a person switches
// windows: the window comes back with its box still holding the focus.
inline void VaYVuelve(QWidget& ventana) {
  QWidget otra;
  otra.setObjectName(QStringLiteral("otraVentana"));
  otra.resize(200, 100);
  ActivaVentana(otra);
  if (::testing::Test::HasFatalFailure()) return;
  otra.hide();
  ActivaVentana(ventana);
  QApplication::processEvents();
}

// Each numeric box, holding 15,000 and then 0, entered by a click as a hand
// gives it and by Tab, and clicked once more after its window was left and
// come back to with the box holding the focus, has its whole text selected, so
// that what is typed replaces it: "7" typed into a line box leaves "7".
// Returns how many boxes.
inline int RevisaCajasNumericas(QWidget& ventana) {
  const QList<QWidget*> cajas = CajasNumericas(ventana);
  enum Entrada { Clic, Tab, VueltaYClic };
  for (QWidget* caja : cajas) {
    for (const char* antes : {"15000", "0"}) {
      for (const Entrada entrada : {Clic, Tab, VueltaYClic}) {
        const bool clic = entrada != Tab;
        SCOPED_TRACE(caja->objectName().toStdString() + " " + antes +
                     (entrada == Clic ? " clic" : entrada == Tab ? " Tab" : " vuelta a la ventana y clic"));
        caja->clearFocus();
        if (auto* entero = qobject_cast<QSpinBox*>(caja)) entero->setValue(QByteArray(antes).toInt());
        else if (qobject_cast<CajaNumero*>(caja) || qobject_cast<CajaNumerica*>(caja) || qobject_cast<QDoubleSpinBox*>(caja))
          FijaValorDe(caja, Decimal::De(QString::fromLatin1(antes)));
        else qobject_cast<QLineEdit*>(caja)->setText(QString::fromLatin1(antes));
        QApplication::processEvents();
        if (entrada == VueltaYClic) {
          caja->setFocus(Qt::TabFocusReason);
          QApplication::processEvents();
          VaYVuelve(*caja->window());
          if (::testing::Test::HasFatalFailure()) return 0;
        }
        if (clic) {
          ClicTemblorosoYEscribe(caja, {});
        } else {
          caja->setFocus(Qt::TabFocusReason);
          QApplication::processEvents();
        }
        if (::testing::Test::HasFatalFailure()) return 0;
        auto* linea = qobject_cast<QLineEdit*>(caja);
        if (!linea) linea = caja->findChild<QLineEdit*>();
        if (!linea) {
          ADD_FAILURE() << "no line box";
          continue;
        }
        EXPECT_FALSE(linea->text().isEmpty());
        EXPECT_EQ(linea->selectedText(), linea->text());
        if (caja == linea) {
          QTest::keyClicks(caja, QStringLiteral("7"));
          EXPECT_EQ(linea->text(), QStringLiteral("7"));
        }
        caja->clearFocus();
      }
    }
  }
  return static_cast<int>(cajas.size());
}
