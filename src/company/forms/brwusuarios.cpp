#include "company/forms/brwusuarios.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "company/Permisos.h"
#include "company/Usuarios.h"
#include "company/forms/FiltroTeclas.h"
#include "company/forms/FrmUsuarios.h"
#include "company/forms/Rejillas.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"

brwusuarios::brwusuarios(Sesion& sesion, QWidget* padre) : QWidget(padre, Qt::Window), sesion_(sesion) {
  setObjectName("brwusuarios");
  setWindowTitle("Usuarios");
  setFixedSize(TwipsAPixeles(5535), TwipsAPixeles(4845));

  auto* Label1 = new QLabel("Búsqueda");
  Label1->setObjectName("Label1");
  QFont negrita = Label1->font();
  negrita.setBold(true);
  Label1->setFont(negrita);
  Text1 = new QLineEdit;
  Text1->setObjectName("Text1");
  InstalaFiltro(Text1, {}, true);
  Combo1 = new QComboBox;
  Combo1->setObjectName("Combo1");
  Combo1->setEditable(true);
  Combo1->addItems({"Login", "Nombre"});
  DGRIDCLIENTE = NuevaRejilla("DGRIDCLIENTE", "U S U A R I O S   R E G I S T R A D O S", {"Login", "Nombre"});

  auto* rejilla = new QGridLayout(this);
  rejilla->addWidget(Label1, 0, 0);
  rejilla->addWidget(Text1, 0, 1, 1, 2);
  rejilla->addWidget(Combo1, 0, 3);
  rejilla->addWidget(DGRIDCLIENTE, 1, 0, 1, 4);
  const char* botones[][2] = {{"Command1", "&Agregar"}, {"Command2", "&Modificar"}, {"Command3", "&Eliminar"}, {"Command4", "&Salir"}};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(botones[i][1]);
    b->setObjectName(botones[i][0]);
    rejilla->addWidget(b, 2, i);
    connect(b, &QPushButton::clicked, this, [this, i] {
      if (i == 0) {
        if (PermiteOMuestraNegativa(sesion_, "p_agregar_usuarios")) AbreEditor(1);
      } else if (i < 3) {
        if (DGRIDCLIENTE->rowCount() > 0) AbreEditor(i + 1);
      } else {
        close();
      }
    });
  }
  connect(Combo1, &QComboBox::activated, this, [this] { Consulta(Combo1->currentText()); });
  connect(Text1, &QLineEdit::textChanged, this, [this] { Consulta(Combo1->currentText()); });
  OrdenTabulador::SigueLaPantalla(*this);
}

bool brwusuarios::event(QEvent* evento) {
  // Filled when shown as well: inside the main window's area a form is not
  // activated while the main window already is.
  if (evento->type() == QEvent::WindowActivate || evento->type() == QEvent::Show) Activa();
  return QWidget::event(evento);
}

void brwusuarios::Activa() {
  Combo1->setCurrentText("Nombre");
  Consulta("Nombre");
  DGRIDCLIENTE->setColumnWidth(1, TwipsAPixeles(4800));
}

void brwusuarios::Consulta(const QString& columna) {
  QList<QStringList> filas;
  for (const auto& [login, nombre] : BuscaUsuarios(sesion_, columna, Text1->text())) filas.append({login, nombre});
  LlenaRejilla(*DGRIDCLIENTE, filas);
}

void brwusuarios::AbreEditor(int accion) {
  if (!editor_) {
    editor_ = new FrmUsuarios(sesion_, this);
    connect(editor_, &FrmUsuarios::Cerrado, this, &brwusuarios::Activa);
  }
  editor_->Accion = accion;
  const int fila = DGRIDCLIENTE->currentRow();
  editor_->USUARIO = accion == 1 || fila < 0 ? QString() : DGRIDCLIENTE->item(fila, 0)->text();
  editor_->Carga();
  editor_->show();
  editor_->raise();
}
