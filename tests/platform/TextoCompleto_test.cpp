#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ui/TextoCompleto.h"

// Fixed-position controls of a form are widened (or, when they wrap, lengthened)
// until their whole text shows; controls placed by a layout are left to it.
TEST(TextoCompleto, CadaControlMuestraSuTextoEntero) {
  QWidget forma;
  forma.resize(600, 400);
  const QString largo = QStringLiteral("La importación de algunos catálogos puede demorar varios minutos. Por favor no interrumpa el proceso.");
  auto* corta = new QLabel(largo, &forma);
  corta->setGeometry(0, 0, 40, 10);
  auto* envuelta = new QLabel(largo, &forma);
  envuelta->setWordWrap(true);
  envuelta->setGeometry(0, 50, 200, 20);
  auto* boton = new QPushButton(QStringLiteral("Descargar Plantilla"), &forma);
  boton->setGeometry(0, 200, 30, 25);
  auto* marco = new QWidget(&forma);
  auto* capa = new QVBoxLayout(marco);
  auto* enCapa = new QLabel(largo, marco);
  capa->addWidget(enCapa);
  marco->setGeometry(300, 0, 100, 50);

  const QSize antesEnCapa = enCapa->size();
  MuestraTextosCompletos(&forma);

  EXPECT_GE(corta->width(), corta->sizeHint().width());
  EXPECT_EQ(envuelta->width(), 200);
  EXPECT_GE(envuelta->height(), envuelta->heightForWidth(200));
  EXPECT_GT(envuelta->height(), envuelta->fontMetrics().lineSpacing() * 2);
  EXPECT_GE(boton->width(), boton->fontMetrics().horizontalAdvance(boton->text()));
  EXPECT_EQ(enCapa->size(), antesEnCapa);
}
