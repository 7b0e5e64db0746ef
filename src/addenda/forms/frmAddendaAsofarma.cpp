#include "addenda/forms/frmAddendaAsofarma.h"

#include <QLineEdit>

#include "addenda/AddendasRejilla.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

frmAddendaAsofarma::frmAddendaAsofarma(Sesion& sesion, QWidget* padre) : FormaCampos(sesion, DefinicionAsofarma(), padre) {}

DocumentoAddenda frmAddendaAsofarma::BuscaDocumento() {
  auto muestra = [&](const QString& texto) { sesion_.mensajes->Muestra(texto, kTituloAplicacion, Icono::Ninguno); };
  const QString serie = txtSerie->text().trimmed();
  DocumentoAddenda d;
  try {
    const auto tablas = AddendaAsofarma::TablasDeSerie(*sesion_.oConexion, serie);
    if (!tablas) {
      muestra(QStringLiteral("No existe esa serie"));
      return {};
    }
    d.sTablaDoc = tablas->encabezado;
    d.sTablaDetalle = tablas->detalle;
    if (!d.Encontrado()) {
      muestra(QStringLiteral("La Addenda ASOFARMA solo se agrega a Facturas y Notas de Crédito."));
      return {};
    }
    if (!MarcoAddenda::LeeFolio(sesion_, txtFolio->text(), &d.lFolioDoc)) return {};
    d.sSerieDoc = serie;
    if (!MarcoAddenda::Existe(sesion_, d, ExistenciaAddenda::TimbradoVigente)) {
      MarcoAddenda::AvisaNoExiste(sesion_, d);
      return {};
    }
  } catch (const ErrorBD& e) {
    Avisa(e.texto);
    return {};
  }
  return d;
}
