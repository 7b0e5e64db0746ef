#include "pac/forms/frmGridPacs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "catalogs/forms/ControlesMaestros.h"
#include "company/Secretos.h"
#include "pac/AlmacenPac.h"
#include "pac/forms/frmPacs.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/Twips.h"

namespace {

enum ColPacs { kID, kPac, kPartida, kPrincipal, kURLSoap, kPasswordPacs = 13 };
enum ColUsuarios { kRFC, kPacUsuario, kUsuario, kPassword, kContrato };

const std::vector<ColumnaGrid> kColumnasPacs = {
    {"ID", 700},         {"Pac", 1000},       {"Partida", 700},    {"Principal", 700},      {"URLSoap", 0},
    {"URLPost", 0},      {"URLSoapCan", 0},   {"URLPostCan", 0},   {"URLSoapRet", -1},      {"URLPostRet", -1},
    {"URLSoapRetCan", -1}, {"URLPostRetCan", -1}, {"UsuarioPac", -1}, {"PasswordPac", -1}};
const std::vector<ColumnaGrid> kColumnasUsuarios = {
    {"RFC", 1500}, {"Pac", 1500}, {"UsuarioPac", 1500}, {"PasswordPac", 1800}, {"Contrato", 2200}};

// The rows as the grid shows them: the password column masked.
std::vector<QStringList> Enmascaradas(std::vector<QStringList> filas, int columna) {
  for (QStringList& f : filas) f[columna] = PasswordEnLista(f[columna]);
  return filas;
}

int FilaActual(const QTableView& grid) {
  return grid.currentIndex().isValid() ? grid.currentIndex().row() : 0;
}

// The one editor window of a list: created on first use, then brought forward.
template <typename Editor>
Editor& EditorUnico(QPointer<Editor>& editor, Sesion& sesion, QWidget* lista) {
  // A window that was closed is gone (its deletion may still be pending).
  if (!editor || !editor->isVisible()) {
    editor = new Editor(sesion, lista->parentWidget());
    editor->setAttribute(Qt::WA_DeleteOnClose);
  }
  return *editor;
}

template <typename Editor>
void MuestraEditor(Editor& e) {
  e.show();
  e.raise();
  e.activateWindow();
}

}  // namespace

QString PasswordEnLista(const QString& guardado) {
  return guardado.isEmpty() ? QString() : QString(8, QLatin1Char('*'));
}

frmGridPacs::frmGridPacs(Sesion& sesion, QWidget* padre)
    : ListaMaestros(sesion, {QStringLiteral("PAC"), QStringLiteral("USUARIOPAC")}, padre) {
  setObjectName(QStringLiteral("frmGridPacs"));
  setWindowTitle(QStringLiteral("Consulta Pacs"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setFixedSize(TwipsAPixeles(12000), TwipsAPixeles(6000));
  cmdEliminar->hide();
  connect(DataGrid1, &QTableView::doubleClicked, this, [this] {
    if (Accion != 5) return;
    if (!filas_.empty()) CopiaFila(EditorUnico(editor_, sesion_, this));
    close();
  });
  CargaCompleta();
}

void frmGridPacs::showEvent(QShowEvent* e) {
  if (Accion == 5)
    for (QPushButton* b : {cmdAgregar, cmdModificar}) b->hide();
  ListaMaestros::showEvent(e);
}

void frmGridPacs::Carga(const QString& columna, const QString& texto, bool completa) {
  filas_ = completa ? AlmacenPac::FilasPacs(*sesion_.oConexion) : AlmacenPac::FilasPacs(*sesion_.oConexion, columna, texto);
  CargaGrid(*DataGrid1, *modelo_, kColumnasPacs, Enmascaradas(filas_, kPasswordPacs));
}

void frmGridPacs::CopiaFila(frmPacs& f) const {
  const QStringList& r = filas_.at(size_t(FilaActual(*DataGrid1)));
  f.TDBNID->setValue(r[kID].toInt());
  f.cmbPac->setEditText(r[kPac]);
  f.TDBNPartida->setValue(r[kPartida].toInt());
  f.TDBNPrincipal->setValue(r[kPrincipal].toInt());
  QLineEdit* const urls[] = {f.txtURLSoap,    f.txtUrlPost,    f.txtUrlSoapCancelacion,    f.txtUrlPostCancelacion,
                             f.txtUrlSoapRet, f.txtUrlPostRet, f.txtUrlSoapRetCancelacion, f.txtUrlPostRetCancelacion};
  for (int i = 0; i < 8; ++i) urls[i]->setText(r[kURLSoap + i]);
}

void frmGridPacs::AbreEditor(int modo) {
  if (modo == 3) return;
  frmPacs& f = EditorUnico(editor_, sesion_, this);
  f.Accion = modo;
  if (modo == 2) CopiaFila(f);
  MuestraEditor(f);
}

frmGridUsuariosPac::frmGridUsuariosPac(Sesion& sesion, QWidget* padre)
    : ListaMaestros(sesion, {QStringLiteral("PAC"), QStringLiteral("USUARIOPAC")}, padre) {
  setObjectName(QStringLiteral("frmGridUsuariosPac"));
  setWindowTitle(QStringLiteral("Consulta Usuarios PAC"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setFixedSize(TwipsAPixeles(9600), TwipsAPixeles(5400));
  for (QPushButton* b : {cmdAgregar, cmdEliminar}) b->hide();
  CargaCompleta();
}

void frmGridUsuariosPac::Carga(const QString& columna, const QString& texto, bool completa) {
  filas_ = completa ? AlmacenPac::FilasUsuariosPacs(*sesion_.oConexion)
                    : AlmacenPac::FilasUsuariosPacs(*sesion_.oConexion, columna, texto);
  CargaGrid(*DataGrid1, *modelo_, kColumnasUsuarios, Enmascaradas(filas_, kPassword));
}

void frmGridUsuariosPac::AbreEditor(int modo) {
  if (modo != 2) return;
  frmUsuariosPacs& f = EditorUnico(editor_, sesion_, this);
  const QStringList& r = filas_.at(size_t(FilaActual(*DataGrid1)));
  f.Accion = 2;
  f.cmbPac->setEditText(r[kPacUsuario]);
  f.txtUserPac->setText(r[kUsuario]);
  // The stored password is opened only to fill the masked box.
  f.txtPasswordPac->setText(DescifraSecreto(sesion_, r[kPassword], FormaAnterior::TextoPlano));
  f.txtContrato->setText(r[kContrato]);
  MuestraEditor(f);
}
