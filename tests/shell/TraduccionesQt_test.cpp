// Qt's own Spanish translations: the standard buttons of the program's message
// boxes and the file dialogs speak Spanish.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "ArranquePrueba.h"
#include "shell/forms/TraduccionesQt.h"

namespace {
// Drops the & that marks a shortcut letter in a button or label, so that "&Open" compares equal to
// "Open".
QString Visible(QString texto) { return texto.remove(QLatin1Char('&')); }
}  // namespace

TEST(TraduccionesQt, BotonesEstandarYDialogosDeArchivoEnEspanol) {
  // Installed before either dialog is built, so that both take their texts from the translation;
  // the ASSERT stops here because the Spanish texts expected below depend on it.
  ASSERT_TRUE(InstalaTraduccionesQt()) << "qtbase_es (qt6-translations-l10n) no está instalado";
  QMessageBox caja(QMessageBox::Question, QStringLiteral("TRAMELOX"), QStringLiteral("¿Desea continuar?"),
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
  const std::pair<QMessageBox::StandardButton, const char*> botones[] = {
      {QMessageBox::Yes, "Sí"}, {QMessageBox::No, "No"}, {QMessageBox::Ok, "Aceptar"}, {QMessageBox::Cancel, "Cancelar"}};
  // Buttons are looked up by their standard value, since their order on screen depends on the
  // platform.
  for (const auto& [boton, texto] : botones)
    EXPECT_EQ(Visible(caja.button(boton)->text()), QString::fromUtf8(texto));
  caja.show();
  GuardaCaptura(caja, QStringLiteral("QMessageBox.png"));

  // Qt's own file dialog (the one the program gets without a desktop's portal).
  QFileDialog dialogo(nullptr, QStringLiteral("Libro de catálogos"), CarpetaTemporal(),
                      QStringLiteral("Libros de Excel (*.xls *.xlsx)"));
  // A native dialog is drawn by the platform and offers no Qt labels or buttons to read, so the
  // search below needs Qt's own widgets.
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setFileMode(QFileDialog::ExistingFile);
  dialogo.resize(800, 500);
  dialogo.show();
  QStringList textos;
  for (QLabel* l : dialogo.findChildren<QLabel*>()) textos << Visible(l->text());
  for (QPushButton* b : dialogo.findChildren<QDialogButtonBox*>().value(0)->findChildren<QPushButton*>())
    textos << Visible(b->text());
  for (const char* ingles : {"Look in:", "File name:", "Files of type:", "Open", "Cancel"})
    EXPECT_FALSE(textos.contains(QString::fromLatin1(ingles))) << ingles << ": " << textos.join('|').toStdString();
  // The checks above only ask for absent texts and would pass on an empty list; this one proves
  // that button texts were collected.
  EXPECT_TRUE(textos.contains(QStringLiteral("Cancelar"))) << textos.join('|').toStdString();
  GuardaCaptura(dialogo, QStringLiteral("QFileDialog.png"));
}
