#include "capture/cartaporte/forms/SubformasTransporteCP.h"

#include "capture/cartaporte/forms/ControlesSubformaCP.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "capture/cartaporte/forms/frmComplementoCartaPorte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteFerroviarioCarro.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteFerroviarioDerechosPaso.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteMaritimoContenedores.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/forms/GuardiaCambios.h"

SubformaTransporteCP::SubformaTransporteCP(Sesion& sesion, QWidget* padre, const QString& titulo)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      sesion_(sesion) {
  GuardiaCambios::Protege(*this, sesion_.mensajes);
  setWindowTitle(titulo);
  setModal(true);
  auto* v = new QVBoxLayout(this);
  campos_ = new QGridLayout;
  v->addLayout(campos_);
  auto* botones = new QHBoxLayout;
  cmdAgregar = Nuevo<QPushButton>(this, "cmdAgregar");
  cmdAgregar->setText(QStringLiteral("Agregar"));
  CmdCancelar = Nuevo<QPushButton>(this, "CmdCancelar");
  CmdCancelar->setText(QStringLiteral("Cancelar"));
  botones->addStretch(1);
  botones->addWidget(cmdAgregar);
  botones->addWidget(CmdCancelar);
  v->addLayout(botones);
  connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
  OrdenTabulador::SigueLaPantalla(*this);
}

void SubformaTransporteCP::LlenaLista(ComboCaptura& combo, ListaComplemento lista) {
  SubformaCP::FijaListaClaves(&combo, lista);
  const QStringList items = CargaLista(*sesion_.oConexion, lista).items;
  if (items.isEmpty()) return;
  LlenaSinElegir(combo, items);
}

bool SubformaTransporteCP::Aviso(const QString& mensaje, const QString& titulo) {
  sesion_.mensajes->Muestra(mensaje, titulo, Icono::Exclamacion);
  return false;
}

void SubformaTransporteCP::Guardado() {
  if (alGuardar) alGuardar();
  accept();
}

void AbreSubformaTransporte(frmComplementoCartaPorte& f, CapturaCartaPorte::ListaCP lista, int partida) {
  using CapturaCartaPorte::ListaCP;
  SubformaTransporteCP* d = nullptr;
  Sesion& s = f.SesionCP();
  switch (lista) {
    case ListaCP::CarroFerroviario:
      d = new frmComplementoCartaPorteFerroviarioCarro(s, &f);
      d->alGuardar = [&f] { f.LLenarGridCarroFerroviario(); };
      break;
    case ListaCP::DerechosDePaso:
      d = new frmComplementoCartaPorteFerroviarioDerechosPaso(s, f.Selector(), &f);
      d->alGuardar = [&f] { f.LLenarGridDerechosDePasoFerroviario(); };
      break;
    case ListaCP::ContenedoresMaritimo:
      d = new frmComplementoCartaPorteMaritimoContenedores(s, &f);
      d->alGuardar = [&f] { f.LLenarGridContenedoresMaritimo(); };
      break;
    default: return;
  }
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->sucursal = QString();
  d->SERIECP = QString();
  d->FOLIOCP = f.FOLIOCP;
  d->Partida = partida;
  try {
    d->Form_Load();
  } catch (const ErrorBD& e) {
    s.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    delete d;
    return;
  }
  d->exec();
}
